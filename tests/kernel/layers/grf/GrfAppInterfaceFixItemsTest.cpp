// The fixed items that the application keeps in its code books, written
// into the real code-book table of the embedded engine: only what the table
// lacks or holds otherwise, as one archived change, nothing at all when a
// code book is not registered, and the warning of an item the table refuses.
#include "GrfAppInterfaceWorld.h"

#include "kernel/base/IStream.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/ida/IdaTypes.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/server/StandInServer.h"


namespace grfappinterfacefixitemstest {

namespace {

using namespace grfapp_world;

// The literals hold Czech letters in UTF-8, so they are converted explicitly as such.
QString u(const char* s) { return QString::fromUtf8(s); }

// A code-book table that refuses to write the code Refused.
class TRefusingBooks : public TCodeBookMgr
{
public:
    using TCodeBookMgr::TCodeBookMgr;
    // Only the code is compared, not the code book, so a test must pick a code that occurs once
    // among its items. With the initial -1 the codes used here all pass to the real table.
    bool Write(const TCodeBookRec& Rec) override { return Rec.Code != Refused && TCodeBookMgr::Write(Rec); }
    int64_t Refused = -1;
};

IStreamPtr Bytes(const QByteArray& Data)
{
    return NewMemoryIStream(Data);
}

// Without Data the item carries a null stream, which means that it says nothing about data, not
// that the stored data should be empty.
TGrfAppCodeFixedItemRec Item(const char* Book, int64_t Parent, int64_t Code, const char* Text,
                             IStreamPtr Data = nullptr)
{
    return TGrfAppCodeFixedItemRec{u(Book), Parent, Code, u(Text), std::move(Data)};
}

// The tests share two registered code books, one item made by the user, and an archive that
// records the steps of every change.
class FixItems : public GrfAppWorld
{
protected:
    void SetUp() override
    {
        GrfAppWorld::SetUp();
        // The history of written items names the logged-in user, so the tests expect 7 there.
        ASSERT_TRUE(LogIn({{7, u("novak")}}, 7));
        Map->SetSysAdmin(SysAdmin);
        App->RegisterCodeBooks({{u("Druh"), QString(), u("Druh nehody"), 0, 100, 2},
                                {u("Stav"), QString(), u("Stav vozovky"), 0, 100, 1}});
        // An item the user made, placed first.
        PutCodeBook(u("Druh"), u("Druh nehody"), {{50, 0, -5, "Vlastní"}});
        // The archive is set after the user's item is stored, so the steps counted in the tests
        // come from RegisterCodeFixItems alone.
        Archive = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Archive);
    }
    void TearDown() override
    {
        Archive.reset();
        GrfAppWorld::TearDown();
    }
    // A missing record fails the test but still returns an empty one, so the caller's checks go
    // on. Exists() asks the same without failing.
    TCodeBookRec Read(const char* Book, int64_t Code)
    {
        TCodeBookRec rec;
        EXPECT_TRUE(Tools->CodeBooks->Read(u(Book), Code, rec)) << Book << " " << Code;
        return rec;
    }
    bool Exists(const char* Book, int64_t Code)
    {
        TCodeBookRec rec;
        return Tools->CodeBooks->Read(u(Book), Code, rec);
    }
    // The second item is a child of the first, and only the third carries data. Code 1 occurs in
    // both books, so a record is found by book and code together.
    const QList<TGrfAppCodeFixedItemRec> Items{Item("Druh", 0, 1, "Srážka"), Item("Druh", 1, 2, "Čelní"),
                                               Item("Stav", 0, 1, "Suchá", Bytes("abc"))};
    std::shared_ptr<TStandInArchiveMgr> Archive;
};

TEST_F(FixItems, MissingItemsAreWrittenFixedAndActiveAsOneArchivedChange)
{
    // Taken before the call as the lower bound for the creation time, whose exact value is not
    // known.
    const TDateTime before = Now();
    App->RegisterCodeFixItems(Items);
    const TCodeBookRec crash = Read("Druh", 1);
    EXPECT_EQ(crash.Text, u("Srážka"));
    EXPECT_EQ(crash.CodeBookCaption, u("Druh nehody"));
    EXPECT_TRUE(crash.Fixed);
    EXPECT_TRUE(crash.Active);
    EXPECT_EQ(crash.History.CreationUser, 7u);
    EXPECT_EQ(crash.History.UpdateUser, 7u);
    EXPECT_GE(crash.History.CreationTime, before);
    EXPECT_EQ(crash.History.UpdateTime, crash.History.CreationTime);
    // From the last item to the first, each before the code book's root
    // items, whatever its own parent.
    const TCodeBookRec head = Read("Druh", 2);
    EXPECT_EQ(head.ParentCode, 1);
    EXPECT_EQ(head.Order, -6);
    EXPECT_EQ(crash.Order, -6);
    EXPECT_EQ(Read("Stav", 1).Order, 0);
    const TCodeBookRec dry = Read("Stav", 1);
    ASSERT_TRUE(dry.Data);
    EXPECT_EQ(CompareIStreams(dry.Data, Bytes("abc")), 0);
    // Three items in two code books make a single change with three database steps inside it.
    // Depth 0 at the end means that the change was also closed.
    const QList<TStandInArchiveStep> begins = Archive->StepsOf(TStandInArchiveStep::skBegin);
    ASSERT_EQ(begins.size(), 1);
    EXPECT_EQ(begins.first().Caption, u("Fixní položky číselníku"));
    EXPECT_EQ(begins.first().DatabaseNames, QStringList{Db});
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skDb).size(), 3);
    EXPECT_EQ(Archive->Depth(), 0);
    EXPECT_TRUE(Shown.isEmpty());
}

// When everything already matches, not even an empty change is opened, and the history keeps its
// first times.
TEST_F(FixItems, ASecondRunWritesNothing)
{
    App->RegisterCodeFixItems(Items);
    const qsizetype steps = Archive->Steps().size();
    const TCodeBookRec first = Read("Druh", 1);
    App->RegisterCodeFixItems(Items);
    EXPECT_EQ(Archive->Steps().size(), steps);
    EXPECT_EQ(Read("Druh", 1).History, first.History);
    EXPECT_TRUE(Shown.isEmpty());
}

struct TChangeCase
{
    const char* Name;
    TGrfAppCodeFixedItemRec Changed;
};
void PrintTo(const TChangeCase& c, std::ostream* os) { *os << c.Name; }

class FixItemChanges : public FixItems, public testing::WithParamInterface<TChangeCase>
{
};

TEST_P(FixItemChanges, AnItemHeldOtherwiseIsWrittenAgain)
{
    App->RegisterCodeFixItems(Items);
    const qsizetype steps = Archive->Steps().size();
    const TGrfAppCodeFixedItemRec& changed = GetParam().Changed;
    // The first two items match the table, so only the third may be written: one database step
    // more, 3 to 4, within three new archive steps.
    App->RegisterCodeFixItems({Items.at(0), Items.at(1), changed});
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skDb).size(), 4);
    EXPECT_EQ(Archive->Steps().size(), steps + 3);
    const TCodeBookRec rec = Read("Stav", 1);
    EXPECT_EQ(rec.Text, changed.Text);
    EXPECT_EQ(rec.ParentCode, changed.ParentCode);
    EXPECT_TRUE(rec.Fixed && rec.Active);
    ASSERT_TRUE(changed.Data);
    EXPECT_EQ(CompareIStreams(rec.Data, changed.Data), 0);
}

// Each case differs from the stored item in one property. Text is compared with regard to case,
// parent 7 is taken although no such item exists, and "abd" is as long as "abc", so the content of
// the data has to be compared.
INSTANTIATE_TEST_SUITE_P(
    Changes, FixItemChanges,
    testing::Values(TChangeCase{"TextInOtherCase", Item("Stav", 0, 1, "SUCHÁ", Bytes("abc"))},
                    TChangeCase{"OtherParent", Item("Stav", 7, 1, "Suchá", Bytes("abc"))},
                    TChangeCase{"OtherData", Item("Stav", 0, 1, "Suchá", Bytes("abd"))}),
    [](const testing::TestParamInfo<TChangeCase>& i) { return std::string(i.param.Name); });

// The stored item holds "abc". The null stream is not counted as a difference, so nothing is
// written.
TEST_F(FixItems, AnItemWithoutDataKeepsTheStoredData)
{
    App->RegisterCodeFixItems(Items);
    const qsizetype steps = Archive->Steps().size();
    App->RegisterCodeFixItems({Item("Stav", 0, 1, "Suchá")});
    EXPECT_EQ(Archive->Steps().size(), steps);
}

// Text and parent equal those of the user's item, so the one write is owed to its state and not to
// its content.
TEST_F(FixItems, AnItemTheUserMadeFreeIsFixedAgain)
{
    App->RegisterCodeFixItems({Item("Druh", 0, 50, "Vlastní")});
    EXPECT_TRUE(Read("Druh", 50).Fixed);
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skDb).size(), 1);
}

TEST_F(FixItems, AnUnregisteredCodeBookAnywhereWritesNothing)
{
    // The unknown book stands between two good items, and neither is written. The whole list is
    // therefore checked before the first write.
    App->RegisterCodeFixItems({Items.at(0), Item("Neznámý", 0, 9, "Cokoli"), Items.at(2)});
    EXPECT_EQ(Shown, QStringList{u("RegisterCodeFixItems: Neznámý není zaregistrovaný číselník!")});
    EXPECT_FALSE(Exists("Druh", 1));
    EXPECT_FALSE(Exists("Stav", 1));
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

// The name is not read as a format: its %s reaches the message unchanged.
TEST_F(FixItems, ANameWithAPercentSignIsShownAsItIs)
{
    App->RegisterCodeFixItems({Item("Sto %s procent", 0, 1, "x")});
    EXPECT_EQ(Shown, QStringList{u("RegisterCodeFixItems: Sto %s procent není zaregistrovaný číselník!")});
}

TEST_F(FixItems, AnItemTheTableRefusesIsReportedAndTheOthersWritten)
{
    TIdaError error;
    // A second table object is opened over the same CodeBook table and session, so what it writes
    // lands in the real table and Exists() reads it back through the same object.
    const auto refusing = TIdaFile::Open<TRefusingBooks>(
        Ida->GetSession(Session), Db, QStringLiteral("CodeBook"), QString(), TCodeBookMgr::Fields(),
        TCodeBookMgr::Indices(), TCodeBookMgr::TableInfo(), IdaTableChecks(TidaTableOpenOptions{ooCanRestructure, ooCanCreate}), error);
    ASSERT_TRUE(refusing) << IdaErrorToStr(error).toStdString();
    // Code 2 belongs to one item only. Going from the last item, it is the middle write, so the
    // checks cover an item written before the refusal and one written after it.
    refusing->Refused = 2;
    Tools->CodeBooks = refusing;
    App->RegisterCodeFixItems(Items);
    EXPECT_EQ(Shown, QStringList{u("Fixní položka číselníku Druh / 2 - Čelní nelze zapsat!")});
    EXPECT_TRUE(Exists("Druh", 1));
    EXPECT_FALSE(Exists("Druh", 2));
    EXPECT_TRUE(Exists("Stav", 1));
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    // The refused item must not leave the archived change open.
    EXPECT_EQ(Archive->Depth(), 0);
}

// Here the error is raised to the caller and not shown as a message, and it comes before any
// archived change is begun.
TEST_F(FixItems, WithoutACodeBookManagerTheCallerHearsWhy)
{
    Tools->CodeBooks.reset();
    try {
        App->RegisterCodeFixItems(Items);
        FAIL() << "no error raised";
    } catch (const EMsg& e) {
        EXPECT_EQ(e.Message(), u("Není otevřený databázový číselník"));
    }
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

} // namespace

} // namespace grfappinterfacefixitemstest
