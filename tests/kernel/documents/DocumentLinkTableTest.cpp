// The link tables of the document stores on a real store: the database of
// the stand-in world in a temporary folder, the link table installed as the
// one every file attaches, with a recording archive of changes.
#include "kernel/base/MapInterface.h"
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/ida/IdaTypes.h"
#include "support/ArchiveRecorder.h"
#include "support/StandInWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace documentlinktabletest {

namespace {

using karbo::test::TArchiveRecorder;

const QString cDb = QStringLiteral("Dokumenty");
// The link table's own name is derived from this one by a suffix: MAPA_Doc gives MAPA_DocX.
const QString cBase = QStringLiteral("MAPA_Doc");

// Objects differ in Number alone, so a test that mixes up two objects can do so only through that
// member.
TGrfIdt Obj(int32_t Number)
{
    TGrfIdt i;
    i.Kind = 1;
    i.Level = 10;
    i.Specif = 0;
    i.Number = Number;
    return i;
}

// Puts back the attacher and opener that were installed before.
class TInstalledLinkTables
{
public:
    // The setters hand back the procedure they replace. The current ones are therefore read by
    // setting null and are put back at once, which leaves the installation as it was found.
    TInstalledLinkTables()
    {
        FAttach = TDocumentLinkFile::SetAttach(nullptr);
        FOpen = TDocumentLinkFile::SetOpen(nullptr);
        TDocumentLinkFile::SetAttach(FAttach);
        TDocumentLinkFile::SetOpen(FOpen);
    }
    // Tests here set a null attacher or install the link table. Both are process-wide, so without
    // this step the next test would start with whatever this one left.
    ~TInstalledLinkTables()
    {
        TDocumentLinkFile::SetAttach(FAttach);
        TDocumentLinkFile::SetOpen(FOpen);
    }
    // Each copy would restore the procedures again when destroyed, undoing whatever was installed
    // in between.
    TInstalledLinkTables(const TInstalledLinkTables&) = delete;
    TInstalledLinkTables& operator=(const TInstalledLinkTables&) = delete;

private:
    TDocumentLinkFile::TAttachProc FAttach;
    TDocumentLinkFile::TOpenProc FOpen;
};

class DocumentLinks : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a world
        // that did not start.
        ASSERT_TRUE(World.Start({cDb}));
        World.Install();
        Archive = std::make_shared<TArchiveRecorder>();
        // The recorder goes in after the world is installed, so that it is the archive in force
        // when a test changes links.
        Map->SetArchive(Archive);
    }
    void TearDown() override
    {
        // The direct handle is let go before the world stops, so the fixture holds no table of a
        // session that is ending.
        Links.reset();
        World.Stop();
    }

    // The link table opened directly, created when missing.
    std::shared_ptr<TDocumentLinkTable> OpenLinks()
    {
        TIdaError error;
        auto f = TDocumentLinkTable::Open(World.Session, cDb, cBase, QString(), true, error);
        // EXPECT is used because ASSERT cannot leave a function that returns a value. On failure
        // the caller gets null and has to check it itself.
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        return f;
    }
    // Three links of object 1 (two into the own store, one into a site) and
    // one link of object 2, each with a history of its own.
    void AddLinks()
    {
        Links = OpenLinks();
        ASSERT_TRUE(Links);
        int n = 0;
        // The own store's document 5 and Archiv's document 5 share a number, so only the site
        // tells them apart. The own store's 9 is linked to object 2 as well, which is what makes
        // moving or copying onto object 2 collide.
        for (const TDocumentLink& d : {TDocumentLink{QString(), 5}, TDocumentLink{QString(), 9},
                                       TDocumentLink{QStringLiteral("Archiv"), 5}}) {
            THistoryRec h;
            // The links get users 1, 2, 3 and times 40001, 40002, 40003. A history that ends up at
            // the wrong link is thus visible.
            h.CreationUser = uint32_t(++n);
            h.CreationTime = 40000 + n;
            ASSERT_TRUE(Links->AddLink(Obj(1), d, h));
        }
        ASSERT_TRUE(Links->AddLink(Obj(2), {QString(), 9}));
        // Whatever the preparation recorded is dropped, so the row counts checked later belong to
        // the tested command alone.
        Archive->Rows.clear();
    }
    // Every file's link table, as a graphic file attaches it.
    IDocumentLinkFilePtr Attached()
    {
        // Attaches anew at each call, so the result follows the attacher installed at that moment.
        return TDocumentLinkFile::Attach(World.Session, cDb, cBase, QString());
    }

    // Declared first, it is constructed before the world and destroyed after it. It therefore
    // saves the procedures before anything here can change them and restores them last.
    TInstalledLinkTables Installed;
    karbo::test::TStandInWorld<> World{QStringLiteral("Karbolinex"), QStringLiteral("Nehody")};
    std::shared_ptr<TArchiveRecorder> Archive;
    // The table opened directly, beside the attached one. Tests read through it what a command run
    // on the attached file really stored.
    std::shared_ptr<TDocumentLinkTable> Links;
};

TEST_F(DocumentLinks, TheLinkTableIsCreatedWithItsHeader)
{
    auto f = OpenLinks();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetTableName(), QStringLiteral("MAPA_DocX"));
    EXPECT_EQ(f->RecordSize(), 43);
    EXPECT_EQ(f->GetDataSource()->GetFieldCount(), 10);
    EXPECT_EQ(f->GetDataSource()->GetIndexCount(), 2);
    // Closed before the header is asked for, so the information below comes from the stored table
    // and not from this open handle.
    f->Close();
    TidaTableInfo info;
    const IidaDatabasePtr db = World.Ida->GetSession(World.Session)->DatabaseOpen(cDb);
    ASSERT_TRUE(db && db->TableInfo(QStringLiteral("MAPA_DocX"), QString(), info));
    EXPECT_EQ(info.FileType, ftDocumentLink);
    EXPECT_EQ(info.Version.ToWord(), TVersion::Make(3, 0).ToWord());
    // The header must give the same record size as the opened table did above.
    EXPECT_EQ(info.RecordSize, 43);
    EXPECT_EQ(info.Owner, World.Asc->GetAppOwner());
    EXPECT_EQ(info.AppName, World.Asc->GetAppName());
    // Not created when it may not be.
    TIdaError error;
    // With the create flag false a missing table gives a null result, and the error is filled in
    // to tell why.
    EXPECT_FALSE(TDocumentLinkTable::Open(World.Session, cDb, QStringLiteral("Jinde_Doc"), QString(), false, error));
    EXPECT_NE(error.Number, idaNone);
}

struct TNameCase
{
    const char* Name;
    const char* Base;
    const char* Expected;
};

void PrintTo(const TNameCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DocumentLinkNames : public testing::TestWithParam<TNameCase>
{
};

// For a name in angle brackets the suffix goes before the closing one: <Tmp_Doc> gives <Tmp_DocX>,
// not <Tmp_Doc>X, so the result is still a bracketed name.
TEST_P(DocumentLinkNames, TakeTheSuffixInsideBrackets)
{
    EXPECT_EQ(DocumentLinkTableName(QString::fromUtf8(GetParam().Base)), QString::fromUtf8(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentLinkNames,
                         testing::Values(TNameCase{"Plain", "MAPA_Doc", "MAPA_DocX"},
                                         TNameCase{"InMemory", "<Tmp_Doc>", "<Tmp_DocX>"}),
                         [](const testing::TestParamInfo<TNameCase>& i) { return std::string(i.param.Name); });

// Until the link table is installed a file attaches one without documents.
TEST_F(DocumentLinks, WithoutTheAttacherAFileSeesNoDocuments)
{
    // The links are written through the direct table and do exist. The count of 0 below therefore
    // comes from the attached file and not from empty data.
    AddLinks();
    TDocumentLinkFile::SetAttach(nullptr);
    EXPECT_EQ(Attached()->CountDocs(Obj(1), AllDocumentTypes, QStringLiteral("*")), 0);
    // The file is attached again after this, because the one attached before came from no attacher
    // and is not converted.
    TDocumentLinkTable::Install();
    EXPECT_EQ(Attached()->CountDocs(Obj(1), AllDocumentTypes, QStringLiteral("*")), 3);
}

// Count depends on the types and the topic. Any is the answer of AnyDoc, which takes the object
// alone, so the two may disagree.
struct TCountCase
{
    const char* Name;
    int32_t Object;
    TDocumentTypesMask Types;
    const char* Topic;
    int Count;
    bool Any;
};

void PrintTo(const TCountCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The fixture is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class DocumentLinkCounts : public DocumentLinks, public testing::WithParamInterface<TCountCase>
{
};

TEST_P(DocumentLinkCounts, CountEveryLinkOfTheObject)
{
    const TCountCase& c = GetParam();
    AddLinks();
    TDocumentLinkTable::Install();
    const IDocumentLinkFilePtr f = Attached();
    EXPECT_EQ(f->CountDocs(Obj(c.Object), c.Types, QString::fromUtf8(c.Topic)), c.Count);
    EXPECT_EQ(f->AnyDoc(Obj(c.Object)), c.Any);
}

// PicturesOnly shows the two answers apart: object 1 has three links, yet none is counted as a
// picture, while AnyDoc still says true.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentLinkCounts,
                         testing::Values(TCountCase{"ThreeLinks", 1, AllDocumentTypes, "*", 3, true},
                                         TCountCase{"OneLink", 2, AllDocumentTypes, "*", 1, true},
                                         TCountCase{"NoLinks", 3, AllDocumentTypes, "*", 0, false},
                                         // Types and topics are the stores' to tell.
                                         TCountCase{"PicturesOnly", 1, 1 << dtPicture, "*", 0, true}),
                         [](const testing::TestParamInfo<TCountCase>& i) { return std::string(i.param.Name); });

TEST_F(DocumentLinks, MovingReKeysEveryLinkWithItsHistory)
{
    AddLinks();
    TDocumentLinkTable::Install();
    // Read before the move, because afterwards nothing is left under object 1 to compare with.
    const TDocumentLinkRecs before = Links->ReadDocRecs(Obj(1));
    ASSERT_EQ(before.size(), 3);
    const IDocumentLinkFilePtr f = Attached();
    ASSERT_TRUE(f->MoveDocLinks(Obj(1), Obj(7))) << f->GetLastErrorStr().toStdString();
    EXPECT_TRUE(f->GetLastErrorStr().isEmpty());
    EXPECT_FALSE(f->AnyDoc(Obj(1)));
    EXPECT_EQ(f->CountDocs(Obj(7), AllDocumentTypes, QStringLiteral("*")), 3);
    const TDocumentLinkRecs after = Links->ReadDocRecs(Obj(7));
    ASSERT_EQ(after.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        // Comparing by index also requires that the links keep their relative order under the new
        // object.
        EXPECT_EQ(after[i].Doc, before[i].Doc) << i;
        EXPECT_EQ(after[i].History, before[i].History) << i;
    }
    // Three rows gone from the old object and three come to the new one.
    ASSERT_EQ(Archive->Rows.size(), 6);
    int gone = 0, come = 0;
    for (const auto& r : Archive->Rows) {
        // A removed row has an old record and no new one, and it must name the old object; the
        // line below is the mirror of it. With six rows in all, three of each kind leave no room
        // for a row that is a change in place.
        gone += r.OldRec && !r.NewRec && r.Idt == Obj(1);
        come += r.NewRec && !r.OldRec && r.Idt == Obj(7);
    }
    EXPECT_EQ(gone, 3);
    EXPECT_EQ(come, 3);
}

TEST_F(DocumentLinks, CopyingGivesTheLinksAndKeepsThem)
{
    AddLinks();
    TDocumentLinkTable::Install();
    const TDocumentLinkRecs before = Links->ReadDocRecs(Obj(1));
    ASSERT_EQ(before.size(), 3);
    const IDocumentLinkFilePtr f = Attached();
    ASSERT_TRUE(f->CopyDocLinks(Obj(1), Obj(7))) << f->GetLastErrorStr().toStdString();
    // Whole records are compared here, so the source keeps its histories as well as its links.
    EXPECT_EQ(Links->ReadDocRecs(Obj(1)), before);
    const TDocumentLinkRecs copied = Links->ReadDocRecs(Obj(7));
    ASSERT_EQ(copied.size(), 3);
    // For the copies only the document is compared, not the history, unlike in the move above.
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_EQ(copied[i].Doc, before[i].Doc) << i;
    // Only the three new rows are recorded.
    ASSERT_EQ(Archive->Rows.size(), 3);
    for (const auto& r : Archive->Rows)
        EXPECT_TRUE(r.NewRec && !r.OldRec && r.Idt == Obj(7));
    // Onto an object that has one of the documents already: nothing changes.
    const TDocumentLinkRecs second = Links->ReadDocRecs(Obj(2));
    // Object 1 has documents 5 and 9 of the own store and 5 of Archiv; object 2 has 9 already. The
    // one collision must refuse the whole copy, not just that link.
    EXPECT_FALSE(f->CopyDocLinks(Obj(1), Obj(2)));
    EXPECT_FALSE(f->GetLastErrorStr().isEmpty());
    // Object 2 must not have gained either document 5, although neither of them collides.
    EXPECT_EQ(Links->ReadDocRecs(Obj(2)), second);
}

// Object 2 already has the own store's document 9, which object 1 has too.
TEST_F(DocumentLinks, AMoveOntoALinkThatExistsLeavesAllLinks)
{
    AddLinks();
    TDocumentLinkTable::Install();
    const TDocumentLinkRecs first = Links->ReadDocRecs(Obj(1));
    const TDocumentLinkRecs second = Links->ReadDocRecs(Obj(2));
    const IDocumentLinkFilePtr f = Attached();
    // Only document 9 collides, but the other two links must stay with object 1 as well: the move
    // is all or nothing.
    EXPECT_FALSE(f->MoveDocLinks(Obj(1), Obj(2)));
    EXPECT_FALSE(f->GetLastErrorStr().isEmpty());
    EXPECT_EQ(Links->ReadDocRecs(Obj(1)), first);
    EXPECT_EQ(Links->ReadDocRecs(Obj(2)), second);
    // A refused move may not leave a trace in the archive, or the recorded changes would no longer
    // match the table.
    EXPECT_TRUE(Archive->Rows.isEmpty());
    // The table still works after the failure.
    EXPECT_TRUE(f->MoveDocLinks(Obj(1), Obj(3))) << f->GetLastErrorStr().toStdString();
    EXPECT_EQ(f->CountDocs(Obj(3), AllDocumentTypes, QStringLiteral("*")), 3);
}

} // namespace

} // namespace documentlinktabletest
