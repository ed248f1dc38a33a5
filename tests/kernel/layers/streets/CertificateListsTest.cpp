// The decree and approval lists of street sections on a real store: a list
// read, replaced and deleted as one range of the table, in its order; a
// replacement whose add fails keeps the old list and records
// nothing; the changes in the stand-in archive; the decree table's clearing
// by types.
#include "StreetLapFixture.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/streets/DecreeFile.h"
#include "kernel/server/StandInServer.h"

#include <functional>
#include <ostream>

namespace certificateliststest {

namespace {

// The two sections differ only in the last part of their identifiers, 10 and 11. Stored selects
// rows by that number alone, so a further section used here needs a number of its own, or its rows
// would mix with another's.
const TGrfIdt LapA = TGrfIdt::Make(2, 1, 0, 10);
const TGrfIdt LapB = TGrfIdt::Make(2, 1, 0, 11);

// One list table as the tests use it: the list of a section (of the decree
// type dtCategory for decrees), and the other decree type's list in the same
// table (for approvals there is none).
struct TLists
{
    // The four functions hold shared pointers to this same table object. It therefore lives until
    // the whole struct is dropped; resetting File alone would not release it.
    IidaFilePtr File;
    std::function<void(bool)> FailAdds;
    std::function<bool(const TGrfIdt&, TCertificateIds&)> Read;
    std::function<bool(const TGrfIdt&, const TCertificateIds&)> Write;
    std::function<bool(const TGrfIdt&)> Delete;
};

// The parameters are built when the tests are registered, before any store exists. A case
// therefore carries a function that opens its table, and the fixture calls it in SetUp.
struct ListCase
{
    const char* Name;
    QString Table;
    TLists (*Open)(const QString& Table);
    // The columns in the order of the table's records after the section.
    QString Columns;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.Name; }

// A list table whose adds report failure after they added: what they
// added must not outlive the failure.
template <class TBase>
class TFailingAdds : public TBase
{
public:
    using TBase::TBase;
    bool FailAdds = false;

protected:
    // The base's add stands first in the condition, so the records really go into the table before
    // false is reported. With the operands swapped, FailAdds would skip the add and no test would
    // check that added records are taken back.
    bool AddRecords(const void* Recs, int Count) override { return TBase::AddRecords(Recs, Count) && !FailAdds; }
};

// The table is opened as TFailingAdds<TFile>, so the inherited operations run with the overridden
// AddRecords. A failed open is only reported here and gives back an empty pointer, which the
// functions built around it would capture. The fixture's check of File stops the test before one
// of them is called.
template <class TFile>
std::shared_ptr<TFailingAdds<TFile>> OpenFailing(const QString& Table, const TidaFields& Fields,
                                                 const TidaIndices& Indices)
{
    TIdaError e;
    auto f = TIdaFile::Open<TFailingAdds<TFile>>(Map->GetIda()->GetSession(Session), Db, Table, QString(), Fields,
                                                 Indices, TFile::TableInfo(7, QStringLiteral("Karbolinex")),
                                                 IdaTableChecks({ooCanCreate, ooCanRestructure}), e);
    EXPECT_TRUE(f) << IdaErrorToStr(e).toStdString();
    return f;
}

// The decree type is fixed to dtCategory here, which gives decrees the same calls as approvals: a
// section and its identifiers, no type. The tests of CertificateLists can then run unchanged on
// both tables.
TLists OpenDecrees(const QString& Table)
{
    const auto f = OpenFailing<TDecreeFile>(Table, DecreeFields(), DecreeIndices());
    return {f, [f](bool Fail) { f->FailAdds = Fail; },
            [f](const TGrfIdt& i, TCertificateIds& ids) { return f->RecordsRead(i, dtCategory, ids); },
            [f](const TGrfIdt& i, const TCertificateIds& ids) { return f->RecordsWrite(i, dtCategory, ids); },
            [f](const TGrfIdt& i) { return f->RecordsDelete(i, dtCategory); }};
}

TLists OpenApprovals(const QString& Table)
{
    const auto f = OpenFailing<TApprovalFile>(Table, ApprovalFields(), ApprovalIndices());
    return {f, [f](bool Fail) { f->FailAdds = Fail; },
            [f](const TGrfIdt& i, TCertificateIds& ids) { return f->RecordsRead(i, ids); },
            [f](const TGrfIdt& i, const TCertificateIds& ids) { return f->RecordsWrite(i, ids); },
            [f](const TGrfIdt& i) { return f->RecordsDelete(i); }};
}

class CertificateListStore : public StreetLapStore
{
protected:
    // The fixture keeps its own pointer to the archive besides the one given to Map. A test can so
    // take the archive out of Map and still read which steps reached it.
    void SetUp() override
    {
        StreetLapStore::SetUp();
        Archive = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Archive);
    }
    void TearDown() override
    {
        Archive.reset();
        StreetLapStore::TearDown();
    }

    // The rows of a statement's answer, each its values joined by "/".
    QStringList Query(const QString& Sql)
    {
        // A statement that fails is reported as a test failure and gives no rows, so a test
        // expecting an empty answer does not pass by mistake. Two columns holding 0 and 7 come
        // back as "0/7".
        QStringList rows;
        const IidaQueryPtr q = Ida->ExecQuery(Session, Db, QString(), Sql, 10000);
        EXPECT_TRUE(q) << Ida->GetLastErrorText().toStdString();
        if (!q)
            return rows;
        // An empty answer stands on no record to read.
        for (bool more = q->First(); more; more = q->Next()) {
            TidaRecordBuffer rec(q);
            // A record that cannot be read ends the loop, and the rows gathered so far are
            // returned without a failure of their own; the caller's comparison has to notice the
            // missing ones.
            if (!q->RecordRead(rec.Data(), false))
                break;
            QStringList values;
            // The values come from GetTrueValue because the expected rows are written with stored
            // numbers, such as 0 for the decree type, not with display texts.
            for (int i = 0; i < q->GetFieldCount(); ++i)
                values << q->GetTrueValue(rec.Data(), i).toString();
            rows << values.join(u'/');
        }
        return rows;
    }

    // The archive's steps as "db:<old>|<new>" with "-" for a missing record
    // and "+" for a given one.
    QStringList ArchiveSteps() const
    {
        QStringList steps;
        for (const TStandInArchiveStep& s : Archive->Steps())
            steps << QStringLiteral("db:") + QChar(s.OldRec.isEmpty() ? u'-' : u'+') + u'|' +
                         QChar(s.NewRec.isEmpty() ? u'-' : u'+');
        return steps;
    }

    std::shared_ptr<TStandInArchiveMgr> Archive;
};

class CertificateLists : public CertificateListStore, public testing::WithParamInterface<ListCase>
{
protected:
    void SetUp() override
    {
        CertificateListStore::SetUp();
        L = GetParam().Open(GetParam().Table);
        ASSERT_TRUE(L.File);
    }
    void TearDown() override
    {
        // The table and the functions that hold it are let go before the base fixture takes the
        // store down. In the opposite order the table object would outlive its store.
        L = TLists();
        CertificateListStore::TearDown();
    }
    QStringList Stored(const TGrfIdt& Lap)
    {
        // The rows are read by a plain statement, not through the list class, so an error made
        // alike in writing and reading still shows. Only the section's number is compared: in the
        // decree table the answer would cover both types, told apart by the first column. The
        // sorting by "Order" makes the expected lists definite.
        return Query(QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"Number\" = %3 ORDER BY \"Order\"")
                         .arg(GetParam().Columns, GetParam().Table)
                         .arg(Lap.Number));
    }
    TLists L;
};

// The list starts with 99 in it, so the test passes only if reading empties what the caller handed
// over. Having no list counts as success, not as an error.
TEST_P(CertificateLists, ASectionWithoutAListReadsAsEmptyAndTrue)
{
    TCertificateIds ids{99};
    EXPECT_TRUE(L.Read(LapA, ids));
    EXPECT_TRUE(ids.isEmpty());
}

// The identifiers 7, 3, 9 are unsorted on purpose of the check: a list returned by value instead
// of by position would fail. Positions count from 0, so approvals store "0/7", "1/3", "2/9", and
// decrees store "0/0/7" and so on, with the type in front.
TEST_P(CertificateLists, WrittenIdentifiersAreStoredInOrderAndReadBackSo)
{
    ASSERT_TRUE(L.Write(LapA, {7, 3, 9}));
    ASSERT_TRUE(L.Write(LapB, {5}));
    const QString head = GetParam().Columns.startsWith(QStringLiteral("\"DecreeType\"")) ? QStringLiteral("0/")
                                                                                          : QString();
    EXPECT_EQ(Stored(LapA), (QStringList{head + "0/7", head + "1/3", head + "2/9"}));
    TCertificateIds ids;
    ASSERT_TRUE(L.Read(LapA, ids));
    EXPECT_EQ(ids, (TCertificateIds{7, 3, 9}));
    // A second write replaces the list whole.
    ASSERT_TRUE(L.Write(LapA, {4, 7}));
    // The variable still holds 7, 3, 9 from the first reading, so this also shows that a reading
    // replaces the caller's list and does not append to it.
    ASSERT_TRUE(L.Read(LapA, ids));
    EXPECT_EQ(ids, (TCertificateIds{4, 7}));
    ASSERT_TRUE(L.Read(LapB, ids));
    EXPECT_EQ(ids, (TCertificateIds{5}));
}

// LapB's single record is the neighbour that must survive: of three records one remains, so the
// deletion ends at the section's own range.
TEST_P(CertificateLists, WritingNoIdentifiersDeletesTheList)
{
    ASSERT_TRUE(L.Write(LapA, {7, 3}));
    ASSERT_TRUE(L.Write(LapB, {5}));
    ASSERT_TRUE(L.Write(LapA, {}));
    EXPECT_TRUE(Stored(LapA).isEmpty());
    EXPECT_EQ(L.File->RecordCount(), 1);
}

// The failing write has one identifier more than the old list. Records left over from it would
// raise the count above 2, and old ones not restored would change the list read back. The number
// of archive steps is taken before the failure, since the first write has already recorded its
// own.
TEST_P(CertificateLists, AFailedAddKeepsTheOldListAndRecordsNothing)
{
    ASSERT_TRUE(L.Write(LapA, {7, 3}));
    const int recorded = int(Archive->Steps().size());
    L.FailAdds(true);
    EXPECT_FALSE(L.Write(LapA, {1, 666, 2}));
    TCertificateIds ids;
    ASSERT_TRUE(L.Read(LapA, ids));
    EXPECT_EQ(ids, (TCertificateIds{7, 3}));
    EXPECT_EQ(int(Archive->Steps().size()), recorded);
    EXPECT_EQ(L.File->RecordCount(), 2);
    // The table works on afterwards.
    L.FailAdds(false);
    EXPECT_TRUE(L.Write(LapA, {8}));
    ASSERT_TRUE(L.Read(LapA, ids));
    EXPECT_EQ(ids, (TCertificateIds{8}));
}

// Replacing 7, 3 by 4 records two deletions and then one addition, which brings the steps from 2
// to 5; the deletion of 4 is the sixth. The order matters: the old records leave before the new
// ones come.
TEST_P(CertificateLists, ChangesGoIntoTheArchiveRecordByRecord)
{
    ASSERT_TRUE(L.Write(LapA, {7, 3}));
    EXPECT_EQ(ArchiveSteps(), (QStringList{"db:-|+", "db:-|+"}));
    ASSERT_TRUE(L.Write(LapA, {4}));
    EXPECT_EQ(ArchiveSteps(), (QStringList{"db:-|+", "db:-|+", "db:+|-", "db:+|-", "db:-|+"}));
    ASSERT_TRUE(L.Delete(LapA));
    EXPECT_EQ(ArchiveSteps().size(), 6);
    EXPECT_EQ(ArchiveSteps().last(), QStringLiteral("db:+|-"));
    const TStandInArchiveStep& deleted = Archive->Steps().last();
    EXPECT_EQ(deleted.TableName, GetParam().Table);
    // The step carries an empty object identifier, although the list belongs to LapA; what was
    // deleted can be told only from the table's name and the old record.
    EXPECT_EQ(deleted.Idt, TGrfIdt());
    EXPECT_TRUE(deleted.OldRec.contains(QStringLiteral("4"))) << deleted.OldRec.toStdString();
    // Nothing to delete records nothing.
    ASSERT_TRUE(L.Delete(LapA));
    EXPECT_EQ(ArchiveSteps().size(), 6);
}

// Only Map loses the archive. The fixture's pointer stays valid, and its empty list of steps
// proves that neither the write nor the deletion reached it by another way.
TEST_P(CertificateLists, WithoutAnArchiveTheListsAreWrittenAllTheSame)
{
    Map->SetArchive(nullptr);
    ASSERT_TRUE(L.Write(LapA, {7, 3}));
    ASSERT_TRUE(L.Delete(LapA));
    TCertificateIds ids{1};
    ASSERT_TRUE(L.Read(LapA, ids));
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

// The name of a case becomes the end of the test's name, so it must be unique and made of letters
// and digits. The columns must begin with the decree type for decrees, because the test of the
// stored order looks there to decide whether rows start with "0/".
INSTANTIATE_TEST_SUITE_P(Tables, CertificateLists,
                         testing::Values(ListCase{"Decrees", DecreeTableName, OpenDecrees,
                                                  QStringLiteral("\"DecreeType\", \"Order\", \"Id\"")},
                                         ListCase{"Approvals", ApprovalTableName, OpenApprovals,
                                                  QStringLiteral("\"Order\", \"Id\"")}),
                         [](const testing::TestParamInfo<ListCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- decrees by type

class DecreeTypes : public CertificateListStore
{
protected:
    // Three of the four combinations of section and type get a list. LapB has none for dtCategory,
    // so the tests also meet an empty list between filled ones.
    void SetUp() override
    {
        CertificateListStore::SetUp();
        TIdaError e;
        Decrees = TDecreeFile::Open(Db, DecreeTableName, e);
        ASSERT_TRUE(Decrees) << IdaErrorToStr(e).toStdString();
        ASSERT_TRUE(Decrees->RecordsWrite(LapA, dtCategory, {1, 2}));
        ASSERT_TRUE(Decrees->RecordsWrite(LapA, dtClass, {3}));
        ASSERT_TRUE(Decrees->RecordsWrite(LapB, dtClass, {4, 5}));
    }
    void TearDown() override
    {
        Decrees.reset();
        CertificateListStore::TearDown();
    }
    // The order is fixed: LapA's category and class, then LapB's category and class. The starting
    // lists give "1,2|3||4,5", where the empty third place is LapB's category. The three
    // separators stay even when all lists are gone.
    QString Lists()
    {
        QStringList out;
        for (const TGrfIdt& lap : {LapA, LapB})
            for (TDecreeType t : {dtCategory, dtClass}) {
                TCertificateIds ids;
                EXPECT_TRUE(Decrees->RecordsRead(lap, t, ids));
                QStringList numbers;
                for (uint32_t id : ids)
                    numbers << QString::number(id);
                out << numbers.join(u',');
            }
        return out.join(u'|');
    }
    IDecreeFilePtr Decrees;
};

TEST_F(DecreeTypes, EachTypeHasAListOfItsOwn)
{
    EXPECT_EQ(Lists(), QStringLiteral("1,2|3||4,5"));
    EXPECT_TRUE(Decrees->RecordExists(LapA, dtCategory));
    EXPECT_TRUE(Decrees->RecordExists(LapA, dtClass));
    EXPECT_FALSE(Decrees->RecordExists(LapB, dtCategory));
    ASSERT_TRUE(Decrees->RecordsDelete(LapA, dtClass));
    EXPECT_EQ(Lists(), QStringLiteral("1,2|||4,5"));
    EXPECT_FALSE(Decrees->RecordExists(LapA, dtClass));
}

// The position may be negative: 8 at -3 comes before 9 at 0, though it was added later. The
// refused record has a different identifier, 7, so the identifier is no part of the key. LapA's
// lists already use position 0, so section and type must be.
TEST_F(DecreeTypes, ARecordAddedAloneJoinsItsList)
{
    ASSERT_TRUE(Decrees->RecordAdd(TDecreeRec{LapB, dtCategory, 0, 9}));
    ASSERT_TRUE(Decrees->RecordAdd(TDecreeRec{LapB, dtCategory, -3, 8}));
    EXPECT_EQ(Lists(), QStringLiteral("1,2|3|8,9|4,5"));
    // The key refuses a second record at the same place.
    EXPECT_FALSE(Decrees->RecordAdd(TDecreeRec{LapB, dtCategory, 0, 7}));
}

struct ClearCase
{
    const char* Name;
    TDecreeTypes Types;
    // The lists expected to remain, in the form Lists gives them.
    const char* Left;
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.Name; }

class DecreeClear : public DecreeTypes, public testing::WithParamInterface<ClearCase>
{
};

// The filter count is checked because a filter left on the table after clearing would hide records
// from later readings.
TEST_P(DecreeClear, DeletesTheListsOfTheTypesGiven)
{
    EXPECT_TRUE(Decrees->Clear(GetParam().Types));
    EXPECT_EQ(Lists(), QString::fromLatin1(GetParam().Left));
    EXPECT_EQ(Decrees->GetDataSource()->GetFilterCount(), 0);
}

// The empty set is the case to watch: it must delete nothing, and must not be taken as "no
// restriction", which would empty the table.
INSTANTIATE_TEST_SUITE_P(Types, DecreeClear,
                         testing::Values(ClearCase{"Both", TDecreeTypes{dtCategory, dtClass}, "|||"},
                                         ClearCase{"Category", TDecreeTypes{dtCategory}, "|3||4,5"},
                                         ClearCase{"Class", TDecreeTypes{dtClass}, "1,2|||"},
                                         ClearCase{"None", TDecreeTypes{}, "1,2|3||4,5"}),
                         [](const testing::TestParamInfo<ClearCase>& i) { return std::string(i.param.Name); });

// A record added alone at position 0 reads back as a list of one. Clearing takes no type here and
// must remove the lists of both sections, three records in all.
TEST_F(CertificateListStore, TheApprovalTableClearsWhole)
{
    TIdaError e;
    const IApprovalFilePtr approvals = TApprovalFile::Open(Db, ApprovalTableName, e);
    ASSERT_TRUE(approvals) << IdaErrorToStr(e).toStdString();
    ASSERT_TRUE(approvals->RecordAdd(TApprovalRec{LapA, 0, 4}));
    ASSERT_TRUE(approvals->RecordsWrite(LapB, {6, 7}));
    TCertificateIds ids;
    ASSERT_TRUE(approvals->RecordsRead(LapA, ids));
    EXPECT_EQ(ids, (TCertificateIds{4}));
    EXPECT_TRUE(approvals->Clear());
    EXPECT_EQ(approvals->RecordCount(), 0);
}

} // namespace

} // namespace certificateliststest
