// The two archive tables of a database on the embedded engine's store files
// (and the same pair kept in the engine's memory): their layout as the
// dictionary and SQL see it, the older action layout, numbering, history,
// range deletion, batched reads and the move of an action between tables
// that never loses or doubles a record.
#include "kernel/server/ArchiveFiles.h"

#include "kernel/base/AnsiText.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "platform/engine/SqlLiterals.h"
#include "support/EngineSession.h"
#include "support/StoreFile.h"
#include "support/TestSupport.h"

#include <QSettings>
#include <gtest/gtest.h>
#include <ostream>

namespace archivefilestest {

namespace {

// The names below are shared by all the fixtures. Db is where every pair is opened, while Db2
// stands empty except when the move test picks it as the destination.
const QString Ses = QStringLiteral("Local");
const QString Db = QStringLiteral("Data");
const QString Db2 = QStringLiteral("Other");
const QString App = QStringLiteral("Karbolinex");
// TProgressSteps::TDialog has a member of the same name that hides this one, so inside the dialog
// Owner means the presenter and not 77.
constexpr uint32_t Owner = 77;

// A progress display that keeps the steps it was moved by, and interrupts
// the run after the step numbered InterruptAt (0: never).
struct TProgressSteps : TProgressPresenter
{
    // One entry for each ProgressIncrement call, holding the step it was given, so a test can
    // check both the number of batches and the size of each.
    QList<int> Steps;
    int InterruptAt = 0;
    struct TDialog : IProgressDialog
    {
        // A plain reference: the presenter has to outlive its dialogs. The tests see to that by
        // holding it in a shared_ptr of their own.
        TProgressSteps& Owner;
        explicit TDialog(TProgressSteps& O) : Owner(O) {}
        void ProgressInit(TProgressMode, int, const QString&, const QString&) override {}
        void ProgressDone() override {}
        void ProgressMessage(const QString&) override {}
        bool ProgressMessagesExists() const override { return false; }
        void ProgressMessagesClear() override {}
        void ProgressIncrement(int Step) override
        {
            // The step is noted before the comparison, so InterruptAt counts from 1: with 1 the
            // run is interrupted inside the very first increment. As the test is for equality,
            // later increments ask for no second interruption.
            Owner.Steps << Step;
            if (Owner.InterruptAt > 0 && Owner.Steps.size() == Owner.InterruptAt)
                ProgressInterrupt();
        }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}
    };
    // Every dialog writes to the same Steps list, so the steps of several runs under one presenter
    // add up unless a test takes a new presenter.
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(*this); }
};

// Builds a change whose content follows from its arguments, so that a test can rebuild the
// expected record instead of keeping a copy. A created object has no old text and a deleted one no
// new text.
TArchiveDbRec Change(int32_t GroupId, int32_t Id, const QString& Table, int32_t Number,
                     TArchiveState State = asEdit)
{
    TArchiveDbRec r;
    r.GroupId = GroupId;
    r.Id = Id;
    r.TableName = Table;
    r.Idt = TGrfIdt::Make(1, 3, 0, Number);
    r.GrfObject = true;
    r.State = State;
    r.OldRec = State == asCreate ? QString() : QStringLiteral("<Rec><Number>%1</Number></Rec>").arg(Number);
    // The extra element makes the new text differ from the old one, so exchanged columns would
    // show, and its letter lies outside ASCII, so a lossy text conversion would show too.
    r.NewRec = State == asDelete ? QString() : QStringLiteral("<Rec><Number>%1</Number><Ž/></Rec>").arg(Number);
    return r;
}

// Builds an action with values chosen to expose a wrong column type: User and the first
// coordinates exceed the signed 32-bit range, Street is negative and the texts hold Czech letters.
TArchiveActRec Action(int32_t GroupId, const QString& Caption = QStringLiteral("posun objektu"))
{
    TArchiveActRec a;
    a.GroupId = GroupId;
    a.OriginalServerId = 5;
    // The original number follows the group number, which the searches rely on: action 7 is found
    // as number 1007 of server 5.
    a.OriginalId = 1000u + uint32_t(GroupId);
    a.DeviceId = QStringLiteral("MW-0123456789");
    a.User = 0xFFFFFF01u;
    a.Lock = 0;
    a.GrfTableName = QStringLiteral("Grf_Lv1");
    a.GroupName = Caption;
    a.ObjectName = QStringLiteral("3 obj., 2 zázn.");
    a.Street = -7;
    // Halves and quarters are exact in a double, so the tests may compare such times with
    // EXPECT_EQ after a trip through the table.
    a.UpdateTime = 46000.5;
    // The first argument is Y and the second X, as the reading test shows: it expects 4000000000
    // in P1.Y and 20 in P2.X.
    a.Rect.P1 = TMapCoordI(4000000000u, 10);
    a.Rect.P2 = TMapCoordI(4000000100u, 20);
    a.GrfCount = 3;
    a.DbCount = 2;
    return a;
}

// A store-file pair ("Archive") or a pair in the engine's memory ("<Arch…>").
struct TPairCase
{
    const char* Name;
    const char* Acts;
    const char* Recs;
    // The table that ActMove fills in the batch test. It is of the same kind as Recs, so a move
    // stays within store files or within memory.
    const char* Moved;
};
// GoogleTest finds this function by the argument's type and prints the case by its name; without
// it a failure would show the raw bytes of the structure.
void PrintTo(const TPairCase& c, std::ostream* os) { *os << c.Name; }

// Gives each test its own manager, session and two empty databases in temporary directories, so no
// test sees another's rows and group numbers start from 1.
class ArchiveFilesBase : public testing::Test
{
protected:
    void SetUp() override
    {
        // Qt applies a new path only to QSettings objects made afterwards, so this has to come
        // before the manager is created.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
        Mgr = std::make_shared<TidaManager>();
        // The session must be known to the manager before it can be opened by name, and the
        // databases are then created through the opened session.
        ASSERT_TRUE(AddEngineSession(*Mgr, Ses, QStringLiteral("MaxRAM=64")));
        Session = Mgr->SessionOpen(Ses);
        ASSERT_TRUE(Session);
        ASSERT_TRUE(Session->DatabaseCreate(Db, {Dir.path()}));
        ASSERT_TRUE(Session->DatabaseCreate(Db2, {Dir2.path()}));
    }
    // Releases from the inside out: first the table handles, then the databases they lie in, then
    // the session and last the manager. Tables opened by a test body in local variables are
    // already gone by now.
    void TearDown() override
    {
        Acts.reset();
        Recs.reset();
        Session->DatabaseDelete(Db);
        Session->DatabaseDelete(Db2);
        Session.reset();
        Mgr.reset();
    }
    // The ASSERT macros return from the function they stand in without a value, so a helper that
    // uses them has to return void.
    void OpenPair(const QString& ActTable, const QString& DbTable)
    {
        Acts = TArchiveActFile::Open(Session, Db, ActTable, App, Owner, false);
        Recs = TArchiveDbFile::Open(Session, Db, DbTable, App, Owner, false);
        ASSERT_TRUE(Acts && Recs);
    }
    // Runs SQL through the manager, past the archive classes, so a test can see what a table
    // really holds and not only what those classes report.
    IidaQueryPtr Sql(const QString& Text, const QString& Database = Db)
    {
        return Mgr->ExecQuery(Ses, Database, QString(), Text, 0);
    }
    // Counts by reading the whole action through the callback. The result of the read is not
    // looked at, so a read that breaks off counts what it delivered until then.
    int Count(const IArchiveDbFilePtr& F, int32_t GroupId)
    {
        int n = 0;
        F->ReadActionRecs(pmNone, QString(), GroupId, rdForward, [&](const TArchiveDbRec&) { ++n; });
        return n;
    }
    // Numbers the records 1 to N and gives each its own Id as the object number, so record 6 of an
    // action can be told from its neighbours by content as well as by key.
    void AddChanges(const IArchiveDbFilePtr& F, int32_t GroupId, int N, const QString& Table = QStringLiteral("Grf"))
    {
        TArchiveDbRecs recs;
        for (int i = 1; i <= N; ++i)
            recs << Change(GroupId, i, Table, i);
        ASSERT_TRUE(F->RecordsAdd(recs, int(recs.size())));
    }

    // Members are destroyed in reverse order, so with the directories declared first the files'
    // place still exists while the tables, session and manager are being released.
    karbo::test::TempDir SettingsDir;
    karbo::test::TempDir Dir;
    karbo::test::TempDir Dir2;
    std::shared_ptr<TidaManager> Mgr;
    IidaSessionPtr Session;
    IArchiveActFilePtr Acts;
    IArchiveDbFilePtr Recs;
};

// Every test of this fixture runs once for each entry of PairCases, which holds the two kinds of
// table to the same behaviour.
class ArchivePair : public ArchiveFilesBase, public testing::WithParamInterface<TPairCase>
{
protected:
    void SetUp() override
    {
        ArchiveFilesBase::SetUp();
        OpenPair(QString::fromUtf8(GetParam().Acts), QString::fromUtf8(GetParam().Recs));
    }
};

} // namespace

TEST_P(ArchivePair, ActionsAreWrittenReadFoundAndNumbered)
{
    // An empty table answers 1; otherwise the answer is one above the highest number, not above
    // the last one written: after 41 and then 7 it is 42.
    EXPECT_EQ(Acts->FreeGroupId(), 1);
    ASSERT_TRUE(Acts->Write(Action(41)));
    ASSERT_TRUE(Acts->Write(Action(7)));
    EXPECT_EQ(Acts->FreeGroupId(), 42);

    TArchiveActRec r;
    ASSERT_TRUE(Acts->Read(41, r));
    const TArchiveActRec a = Action(41);
    EXPECT_EQ(r.OriginalServerId, a.OriginalServerId);
    EXPECT_EQ(r.OriginalId, a.OriginalId);
    EXPECT_EQ(r.DeviceId, a.DeviceId);
    EXPECT_EQ(r.User, a.User);
    EXPECT_EQ(r.GrfTableName, a.GrfTableName);
    EXPECT_EQ(r.GroupName, a.GroupName);
    EXPECT_EQ(r.ObjectName, a.ObjectName);
    EXPECT_EQ(r.Street, -7);
    EXPECT_EQ(r.UpdateTime, a.UpdateTime);
    EXPECT_EQ(r.Rect.P1.Y, 4000000000u);
    EXPECT_EQ(r.Rect.P2.X, 20u);
    EXPECT_EQ(r.GrfCount, 3);
    EXPECT_EQ(r.DbCount, 2);

    // Write modifies an existing number and adds a new one.
    TArchiveActRec changed = Action(41, QStringLiteral("smazání"));
    // Lock was 0 in the first version of the row, so reading 46000.25 back proves that the
    // modification reaches more than the caption.
    changed.Lock = 46000.25;
    ASSERT_TRUE(Acts->Write(changed));
    ASSERT_TRUE(Acts->Read(41, r));
    EXPECT_EQ(r.GroupName, QStringLiteral("smazání"));
    EXPECT_EQ(r.Lock, 46000.25);
    // Three writes have been made but two of them had number 41, so two rows are right; a third
    // would mean that the second write of 41 added a row instead of changing it.
    EXPECT_EQ(Acts->RecordCount(), 2);

    // Looks an action up by server and original number together. Number 1007 belongs to action 7
    // of server 5, so the same number under server 6 must not be found.
    ASSERT_TRUE(Acts->Find(5, 1007, r));
    EXPECT_EQ(r.GroupId, 7);
    EXPECT_FALSE(Acts->Find(5, 1008, r));
    // A failed search also empties the output record: r still held action 7 from the search
    // before, and its GroupId must now be 0.
    EXPECT_EQ(r.GroupId, 0);
    EXPECT_FALSE(Acts->Find(6, 1007, r));

    EXPECT_TRUE(Acts->Delete(7));
    EXPECT_FALSE(Acts->Read(7, r));
    // Deleting reports whether there was something to delete, so the second attempt on the same
    // number answers false.
    EXPECT_FALSE(Acts->Delete(7));
}

TEST_P(ArchivePair, UniqueOriginalIdDrawsAgainWhileTheNumberIsUsed)
{
    ASSERT_TRUE(Acts->Write(Action(1)));
    ASSERT_TRUE(Acts->Write(Action(2)));
    ASSERT_TRUE(Acts->Write(Action(3)));
    // Numbers 1001 to 1003 are used by server 5; 0 is never answered.
    QList<uint32_t> draws = {1001, 0, 1002, 1003, 1004, 9};
    // The lambda refers to a local list, so the source has to be replaced before this test ends.
    // The list must also be long enough, since takeFirst needs an element to take.
    SetArchiveRandom([&draws] { return draws.takeFirst(); });
    EXPECT_EQ(Acts->UniqueOriginalId(5), 1004u);
    // 1001 is used, 0 is refused, 1002 and 1003 are used and 1004 is free. The 9 left over proves
    // that drawing stops at the first free number.
    EXPECT_EQ(draws, QList<uint32_t>{9});
    // Another server's numbers are its own.
    draws = {1001};
    EXPECT_EQ(Acts->UniqueOriginalId(6), 1001u);
    // An empty function takes the test's source away, and the next call must still draw by itself.
    // The limits checked below keep the number positive in a signed 32-bit column as well.
    SetArchiveRandom({});
    const uint32_t drawn = Acts->UniqueOriginalId(5);
    EXPECT_GT(drawn, 0u);
    EXPECT_LT(drawn, 2147483647u);
}

TEST_P(ArchivePair, RecordsAreAddedFoundAndDeletedByRange)
{
    AddChanges(Recs, 3, 8);
    AddChanges(Recs, 4, 2);
    // Adding nothing counts as success, so a caller need not treat an empty batch as a special
    // case.
    EXPECT_TRUE(Recs->RecordsAdd({}, 0));
    // A count above the array's length adds what the array holds.
    ASSERT_TRUE(Recs->RecordsAdd({Change(9, 1, QStringLiteral("Grf"), 1)}, 5));
    EXPECT_EQ(Count(Recs, 9), 1);

    TArchiveDbRec r;
    ASSERT_TRUE(Recs->Find(3, 6, r));
    // Compares the whole record, so every column written by RecordsAdd must come back, not only
    // the key.
    EXPECT_EQ(r, Change(3, 6, QStringLiteral("Grf"), 6));
    EXPECT_FALSE(Recs->Find(3, 9, r));

    // Deletes from the given Id to the end of the action: of records 1 to 8, those from 5 up go
    // and 1 to 4 stay. Action 4 shows that the range ends with the action.
    ASSERT_TRUE(Recs->Delete(3, 5));
    QList<int> left;
    Recs->ReadActionRecs(pmNone, QString(), 3, rdForward, [&](const TArchiveDbRec& R) { left << R.Id; });
    EXPECT_EQ(left, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(Count(Recs, 4), 2);
}

TEST_P(ArchivePair, ActionRecordsAreReadForwardBackwardAndInBatches)
{
    AddChanges(Recs, 2, 25);
    // Action 1 sorts before action 2, so its three records would turn up in the backward read if
    // that ran past the start of action 2.
    AddChanges(Recs, 1, 3);
    QList<int> ids;
    EXPECT_EQ(Recs->ReadActionRecs(pmNone, QString(), 2, rdBackward, [&](const TArchiveDbRec& R) { ids << R.Id; }),
              lrOK);
    ASSERT_EQ(ids.size(), 25);
    EXPECT_EQ(ids.first(), 25);
    EXPECT_EQ(ids.last(), 1);

    QList<int> batches;
    QList<int> first;
    // Starts at Id 5 and delivers at most 10 records a time. Records 5 to 25 are 21, so the
    // batches hold 10, 10 and 1 and begin at 5, 15 and 25; the short last batch must not be lost.
    EXPECT_EQ(Recs->ReadActionRecs(pmNone, QString(), 2, 5, 10,
                                   [&](const TArchiveDbRecs& B) {
                                       batches << int(B.size());
                                       first << B.first().Id;
                                   }),
              lrOK);
    EXPECT_EQ(batches, (QList<int>{10, 10, 1}));
    EXPECT_EQ(first, (QList<int>{5, 15, 25}));

    // The user interrupts after the first batch.
    auto steps = std::make_shared<TProgressSteps>();
    steps->InterruptAt = 1;
    TProgressPresenterScope presenter(steps);
    batches.clear();
    // The interruption comes with the progress step of the first batch. That batch has already
    // been handed over and stays so; the caller learns from lrAbort that the rest is missing.
    EXPECT_EQ(Recs->ReadActionRecs(pmProgress, QStringLiteral("čtení"), 2, 1, 10,
                                   [&](const TArchiveDbRecs& B) { batches << int(B.size()); }),
              lrAbort);
    EXPECT_EQ(batches, QList<int>{10});
}

TEST_P(ArchivePair, HistoryOfObjectsComparesWholeTableNamesWithoutCase)
{
    // In an SQL LIKE pattern an underscore matches any character, so Grf_Lv1 would also match
    // GrfXLv1. The third name holds an apostrophe, which would end an SQL string too early if it
    // were not escaped.
    const QString names[] = {QStringLiteral("Grf_Lv1"), QStringLiteral("GrfXLv1"), QStringLiteral("O'Brien_Db")};
    int id = 0;
    for (const QString& name : names)
        for (int k = 0; k < 2; ++k)
            ASSERT_TRUE(Recs->RecordsAdd({Change(1, ++id, name, 4)}, 1));
    // The loops have stored object 4 twice under each name, as Ids 1 to 6. This seventh record
    // belongs to object 5 and must stay out of the history of object 4.
    ASSERT_TRUE(Recs->RecordsAdd({Change(1, ++id, QStringLiteral("Grf_Lv1"), 5)}, 1));

    for (const QString& name : names) {
        // Asks in capitals for names stored in mixed case. Two records are right; four for the
        // first name would mean that the underscore had matched as a wildcard.
        const TArchiveDbRecs h = Recs->DbHistory({TGrfIdt::Make(1, 3, 0, 4)}, name.toUpper());
        ASSERT_EQ(h.size(), 2) << name.toStdString();
        for (const TArchiveDbRec& r : h)
            EXPECT_EQ(r.TableName, name);
    }
    // Identifiers in turn; one without changes adds nothing.
    const TArchiveDbRecs h = Recs->DbHistory(
        {TGrfIdt::Make(1, 3, 0, 5), TGrfIdt::Make(1, 3, 0, 99), TGrfIdt::Make(1, 3, 0, 4)}, QStringLiteral("grf_lv1"));
    // One record of object 5, none of object 99 and two of object 4. The order is that of the
    // question: object 5 comes first although its record was stored last.
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(h[0].Idt.Number, 5);
    EXPECT_EQ(h[1].Idt.Number, 4);
    EXPECT_TRUE(Recs->DbHistory({TGrfIdt::Make(1, 3, 0, 99)}, QStringLiteral("Grf_Lv1")).isEmpty());

    // Joined with the actions: a missing action leaves its fields empty.
    ASSERT_TRUE(Acts->Write(Action(1)));
    // The second change names action 8, which was never written. It must stay in the result with
    // its own fields kept, so that a history loses no change for want of its action.
    const TArchiveDbHistoryRecs joined = Acts->DbHistory({h[0], Change(8, 1, QStringLiteral("Grf"), 1)});
    ASSERT_EQ(joined.size(), 2);
    EXPECT_EQ(joined[0].GroupName, QStringLiteral("posun objektu"));
    EXPECT_EQ(joined[0].User, 0xFFFFFF01u);
    EXPECT_EQ(joined[0].OriginalId, 1001);
    EXPECT_EQ(joined[0].Id, h[0].Id);
    EXPECT_EQ(joined[0].NewRec, h[0].NewRec);
    EXPECT_EQ(joined[1].GroupId, 8u);
    EXPECT_TRUE(joined[1].GroupName.isEmpty());
    EXPECT_EQ(joined[1].UpdateTime, 0);
    EXPECT_EQ(joined[1].State, asEdit);
}

TEST_P(ArchivePair, AnActionOfManyRecordsMovesInBatchesAndLeavesNone)
{
    AddChanges(Recs, 6, 2500);
    // A second action beside the moved one, which has to remain in the source untouched.
    AddChanges(Recs, 7, 2);
    const IArchiveDbFilePtr dest =
        TArchiveDbFile::Open(Session, Db, QString::fromUtf8(GetParam().Moved), App, Owner, false);
    ASSERT_TRUE(dest);
    auto steps = std::make_shared<TProgressSteps>();
    {
        TProgressPresenterScope presenter(steps);
        ASSERT_TRUE(Recs->ActMove(6, 60, dest));
    }
    // The move reports a step for each batch, equal to the records in it: 2500 records give 1000,
    // 1000 and 500.
    EXPECT_EQ(steps->Steps, (QList<int>{1000, 1000, 500}));
    EXPECT_EQ(Count(Recs, 6), 0);
    EXPECT_EQ(Count(Recs, 7), 2);
    // The move gives the records the new group number but keeps their Ids, so the last one is
    // found below as 60, 2500.
    EXPECT_EQ(Count(dest, 60), 2500);
    TArchiveDbRec r;
    ASSERT_TRUE(dest->Find(60, 2500, r));
    EXPECT_EQ(r.NewRec, Change(6, 2500, QStringLiteral("Grf"), 2500).NewRec);
}

TEST_P(ArchivePair, ATableThatIsNotOpenAnswersNothing)
{
    Acts->Close();
    Recs->Close();
    // Closed tables reopen at the next operation: only a table that cannot
    // be opened stays silent.
    const IArchiveActFilePtr missing = TArchiveActFile::Open(Session, QStringLiteral("Nikde"),
                                                             QStringLiteral("Archive_Act"), App, Owner, false);
    // Opening in a database that does not exist answers an empty pointer, which callers have to
    // test before use.
    EXPECT_FALSE(missing);
    EXPECT_EQ(Acts->FreeGroupId(), 1);
}

const TPairCase PairCases[] = {{"StoreFiles", "Archive_Act", "Archive_Db", "ArchiveOld_Db"},
                               {"EngineMemory", "<ArchAct>", "<ArchDb>", "<ArchOld>"}};
// GoogleTest accepts only letters, digits and underscores in a case's name, so the plain Name is
// used and not the table names with their angle brackets.
INSTANTIATE_TEST_SUITE_P(Tables, ArchivePair, testing::ValuesIn(PairCases),
                         [](const testing::TestParamInfo<TPairCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- the rows' values

// Rows of every kind an archive holds, added in one batch as their values,
// stored as the same rows written field by field into a record of the
// table give them, and read back as they were given.
struct TRowCase
{
    const char* Name;
    TArchiveDbRec Row;
};
void PrintTo(const TRowCase& c, std::ostream* os) { *os << c.Name; }

// Leaves GroupId and Id unset, because the tests give the same row under several keys.
TArchiveDbRec Row(const QString& Table, TGrfIdt Idt, bool Grf, TArchiveState State, const QString& Old,
                  const QString& New)
{
    TArchiveDbRec r;
    r.TableName = Table;
    r.Idt = Idt;
    r.GrfObject = Grf;
    r.State = State;
    r.OldRec = Old;
    r.NewRec = New;
    return r;
}

// An archive text as the archive keeps it: the UTF-8 bytes of the document
// one character each.
QString StoredXml(const char* Utf8) { return AnsiDecode(QByteArray(Utf8)); }

// The rows reach for the limits of the columns: the greatest Level and Number, the smallest
// Specif, a missing old or new text, and one of 5000 characters. StoredXml gives one character for
// each byte, so the five letters of "Název" become six characters, as its second letter takes two
// bytes in UTF-8.
std::vector<TRowCase> RowCases()
{
    return {
        {"EditedRecordCzech",
         Row(QStringLiteral("MAPA_L1"), TGrfIdt::Make(1, 1, 0, 17), false, asEdit,
             StoredXml("<?xml version=\"1.0\"?><record><nazev caption=\"Název\">úsek Žďár</nazev></record>"),
             StoredXml("<?xml version=\"1.0\"?><record><nazev caption=\"Název\">řeka Ohře</nazev></record>"))},
        {"CreatedObject",
         Row(QStringLiteral("MAPA"), TGrfIdt::Make(2, 65535, -5, 2147483647), true, asCreate, QString(),
             StoredXml("<?xml version=\"1.0\"?><record><kind>2</kind></record>"))},
        {"DeletedObject",
         Row(QStringLiteral("Mapa_Lv12"), TGrfIdt::Make(255, 12, -2147483647 - 1, -1), true, asDelete,
             StoredXml("<?xml version=\"1.0\"?><record><kind>255</kind></record>"), QString())},
        {"RecordOfNoObject",
         Row(QStringLiteral("Ciselnik"), TGrfIdt(), false, asEdit, QStringLiteral("a"), QStringLiteral("€‰„“"))},
        {"TableNameLongerThanItsField",
         Row(QString(70, QChar(u'Ř')), TGrfIdt::Make(1, 1, 1, 2), false, asCreate, QString(), QStringLiteral("n"))},
        {"TextsWithQuotesAndLines",
         Row(QStringLiteral("T'x"), TGrfIdt::Make(1, 1, 1, 1), false, asEdit, QStringLiteral("'\"\r\n\t;"),
             QString(5000, QLatin1Char('x')))},
    };
}

class ArchiveRowValues : public ArchiveFilesBase, public testing::WithParamInterface<TRowCase>
{
};

TEST_P(ArchiveRowValues, RowsAddedAsValuesStoreAndReadAsWrittenThroughARecord)
{
    OpenPair(cArchiveActTable, cArchiveDbTable);
    TArchiveDbRec given = GetParam().Row;
    given.GroupId = 1;
    given.Id = 1;
    // The table's name keeps what its field holds, either way.
    const QString storedName = given.TableName.left(64);
    // The expected name is cut to 64 characters, so the case with 70 letters must come back with
    // 64 of them while the shorter names stay whole. Three rows go in at once, alike but for their
    // Id, so values must also arrive in the rows after the first.
    TArchiveDbRecs batch{given};
    for (int i = 2; i <= 3; ++i) {
        TArchiveDbRec more = given;
        more.Id = i;
        batch << more;
    }
    ASSERT_TRUE(Recs->RecordsAdd(batch, int(batch.size())));
    // The same row written field by field into a record of the table.
    const IidaDataSourcePtr ds = Recs->GetDataSource();
    // The data source has to be seen as a table here, as the record is added through the table
    // itself and not through the archive's RecordsAdd.
    const auto table = std::dynamic_pointer_cast<IidaTable>(ds);
    ASSERT_TRUE(table);
    {
        std::vector<char> rec(size_t(ds->GetRecordSize()), 0);
        // This array and names below are matched by position, so a column added to one must be
        // added to the other at the same place. The row goes to action 2, beside the batch in
        // action 1.
        const QVariant values[] = {2, 1, given.TableName, uint(given.Idt.Kind), uint(given.Idt.Level),
                                   given.Idt.Specif, given.Idt.Number, given.GrfObject, uint(given.State),
                                   given.OldRec, given.NewRec};
        const char* names[] = {"GroupId", "Id", "TableName", "Kind", "Level", "Specif",
                               "Number", "GrfObject", "State", "OldRec", "NewRec"};
        for (size_t i = 0; i < std::size(names); ++i)
            ds->SetValue(rec.data(), QString::fromLatin1(names[i]), values[i]);
        ASSERT_TRUE(table->RecordAdd(rec.data()));
        // The vector frees only its raw bytes and knows nothing of values set in them, so the
        // record is cleared before the buffer goes.
        ds->RecordNull(rec.data());
    }
    for (int i = 1; i <= 3; ++i) {
        TArchiveDbRec read;
        ASSERT_TRUE(Recs->Find(1, i, read));
        TArchiveDbRec expected = given;
        expected.Id = i;
        expected.TableName = storedName;
        EXPECT_EQ(read, expected);
    }
    TArchiveDbRec throughRecord;
    ASSERT_TRUE(Recs->Find(2, 1, throughRecord));
    // The given row is changed in place to what the other way of writing should yield. That is
    // possible only here, after the loop above has finished with it as action 1.
    given.GroupId = 2;
    given.TableName = storedName;
    EXPECT_EQ(throughRecord, given);
    // What the store holds, column by column, is the same for both.
    const QString columns = QStringLiteral("TableName, Kind, Level, Specif, Number, GrfObject, State, "
                                           "quote(OldRec), quote(NewRec), typeof(OldRec), typeof(NewRec)");
    // The columns were chosen so that equal-looking values cannot hide a difference: quote()
    // writes a text and a blob differently and typeof() names the stored type. The table is named
    // literally, so the text must follow cArchiveDbTable.
    IidaQueryPtr a = Sql(QStringLiteral("SELECT %1 FROM Archive_Db WHERE GroupId = 1 AND Id = 1").arg(columns));
    IidaQueryPtr b = Sql(QStringLiteral("SELECT %1 FROM Archive_Db WHERE GroupId = 2 AND Id = 1").arg(columns));
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->First() && b->First());
    ASSERT_EQ(a->GetFieldCount(), 11);
    // At least one byte, because data() of an empty vector may be a null pointer.
    std::vector<char> ra(size_t(std::max(a->GetRecordSize(), 1)), 0), rb(size_t(std::max(b->GetRecordSize(), 1)), 0);
    ASSERT_TRUE(a->RecordRead(ra.data(), true) && b->RecordRead(rb.data(), true));
    for (int f = 0; f < a->GetFieldCount(); ++f)
        EXPECT_EQ(a->GetTrueValue(ra.data(), f), b->GetTrueValue(rb.data(), f)) << "column " << f;
    a->RecordNull(ra.data());
    b->RecordNull(rb.data());
}

INSTANTIATE_TEST_SUITE_P(Rows, ArchiveRowValues, testing::ValuesIn(RowCases()),
                         [](const testing::TestParamInfo<TRowCase>& i) { return std::string(i.param.Name); });

// An action's rows given as the bytes of their documents, as the archive of
// an import writes them, store the very column bytes of the same rows given
// as the documents' texts, and read back as those texts.
using ArchiveRowBytes = ArchiveFilesBase;

// Stores the same documents twice, as bytes in action 1 and as decoded texts in action 2, and then
// compares the two actions as the store holds them.
TEST_F(ArchiveRowBytes, RowsGivenAsTheirDocumentsBytesStoreTheBytesOfTheirTexts)
{
    OpenPair(cArchiveActTable, cArchiveDbTable);
    // Holds every byte value but zero. In this order the upper half is not valid UTF-8, so the
    // bytes survive only if nobody tries to decode them as such on the way.
    QByteArray every;
    for (int b = 1; b < 256; ++b)
        every.append(char(b));
    const QByteArray documents[] = {
        QByteArray("<?xml version=\"1.0\"?><record caption=\"Nehody\"><nazev caption=\"Název\" "
                   "desc=\"úsek Žďár &amp; &quot;x&quot;\">17</nazev></record>"),
        QByteArray("<?xml version=\"1.0\"?><record><g code=\"3to4\">") + QByteArray(6000, 'Q') +
            QByteArray("</g></record>"),
        every,
        QByteArray(),
    };
    const int n = int(std::size(documents));
    TArchiveDbRecs asBytes, asTexts;
    for (int i = 0; i < n; ++i) {
        TArchiveDbRec r = Row(QStringLiteral("NEHODY"), TGrfIdt::Make(1, 3, 0, i), false, asEdit, QString(), QString());
        r.GroupId = 1;
        r.Id = i + 1;
        r.OldXml = documents[i];
        // The new document is the next one in the list, going round at the end, so each serves
        // once as old and once as new. Row 3 thus has an empty new text and row 4 an empty old
        // one.
        r.NewXml = documents[(i + 1) % n];
        TArchiveDbRec t = r;
        t.GroupId = 2;
        // Works on a copy of the byte row, so the texts have to be decoded before the byte fields
        // are cleared; otherwise both forms would be empty.
        t.OldRec = AnsiDecode(r.OldXml);
        t.NewRec = AnsiDecode(r.NewXml);
        t.OldXml.clear();
        t.NewXml.clear();
        asBytes << r;
        asTexts << t;
    }
    ASSERT_TRUE(Recs->RecordsAdd(asBytes, n));
    ASSERT_TRUE(Recs->RecordsAdd(asTexts, n));
    // Gives each row of an action as one line, with the texts in hexadecimal so that single bytes
    // can be compared. The Id is included but the GroupId is left out, since it is the one key
    // that differs between the two actions.
    const auto stored = [&](int32_t GroupId) {
        QStringList rows;
        IidaQueryPtr q = Sql(QStringLiteral("SELECT Id, hex(OldRec), hex(NewRec), typeof(OldRec), typeof(NewRec) "
                                            "FROM Archive_Db WHERE GroupId = %1 ORDER BY Id")
                                 .arg(GroupId));
        EXPECT_TRUE(q);
        if (!q || !q->First())
            return rows;
        std::vector<char> rec(size_t(std::max(q->GetRecordSize(), 1)), 0);
        // First has already moved to the first row, so the row is read before Next is called; a
        // plain while on Next would skip it.
        do {
            if (!q->RecordRead(rec.data(), true))
                break;
            QStringList fields;
            for (int f = 0; f < q->GetFieldCount(); ++f)
                fields << q->GetTrueValue(rec.data(), f).toString();
            rows << fields.join(u'|');
            q->RecordNull(rec.data());
        } while (q->Next());
        return rows;
    };
    const QStringList bytesRows = stored(1);
    // Checked before the comparison, because a failed query gives an empty list and two empty
    // lists would pass as equal.
    EXPECT_EQ(bytesRows.size(), n);
    EXPECT_EQ(bytesRows, stored(2));
    for (int i = 0; i < n; ++i) {
        TArchiveDbRec read;
        ASSERT_TRUE(Recs->Find(1, i + 1, read));
        EXPECT_EQ(read.OldRec, asTexts[i].OldRec) << i;
        EXPECT_EQ(read.NewRec, asTexts[i].NewRec) << i;
        // Reading fills only the text fields, whichever form the row was written in.
        EXPECT_TRUE(read.OldXml.isEmpty() && read.NewXml.isEmpty());
    }
}

// ---------------------------------------------------------------- store files only

using ArchiveTables = ArchiveFilesBase;

TEST_F(ArchiveTables, BothTablesAreCreatedExactlyAsDeclared)
{
    OpenPair(cArchiveActTable, cArchiveDbTable);
    struct TTable
    {
        IidaFilePtr File;
        TidaFields Fields;
        TidaIndices Indices;
        TidaTableInfo Info;
    };
    // TableInfo takes the owner before the application name, the reverse of the order in Open.
    const TTable tables[] = {
        {Acts, TArchiveActFile::Fields(), TArchiveActFile::Indices(), TArchiveActFile::TableInfo(Owner, App)},
        {Recs, TArchiveDbFile::Fields(), TArchiveDbFile::Indices(), TArchiveDbFile::TableInfo(Owner, App)},
    };
    for (const TTable& t : tables) {
        SCOPED_TRACE(t.File->GetTableName().toStdString());
        // Read back through a table opened without definitions.
        const IidaTablePtr table = Mgr->TableOpen(Ses, Db, t.File->GetTableName(), QString(), TidaFields(),
                                                  TidaIndices(), TidaTableInfo(), {}, nullptr, nullptr);
        // No fields or indices were passed to this open, so the lists compared below come from the
        // stored table and not from the declaration itself.
        ASSERT_TRUE(table);
        const TidaFields stored = table->GetFieldList();
        QStringList expected;
        int i = 0;
        for (const TidaField& f : t.Fields) {
            // Only data fields are stored. The others are passed over without advancing i, so i
            // stays the position in the stored list while the loop walks the declared one.
            if (f.Mode != fmData)
                continue;
            expected << f.Name;
            ASSERT_LT(i, stored.size());
            EXPECT_EQ(stored[i].Name, f.Name);
            EXPECT_EQ(stored[i].DataType, f.DataType) << f.Name.toStdString();
            EXPECT_EQ(stored[i].DataSize, f.DataSize) << f.Name.toStdString();
            EXPECT_EQ(stored[i].Caption, f.Caption) << f.Name.toStdString();
            ++i;
        }
        // The loop only proves that the declared columns are there; this finds a stored column too
        // many.
        EXPECT_EQ(stored.size(), expected.size());
        const TidaIndices indices = table->GetIndexList();
        ASSERT_EQ(indices.size(), t.Indices.size());
        for (qsizetype k = 0; k < indices.size(); ++k)
            EXPECT_EQ(indices[k], t.Indices[k]) << indices[k].Name.toStdString();
        const TidaTableInfo info = table->GetTableInfo();
        EXPECT_EQ(info.FileType, t.Info.FileType);
        EXPECT_EQ(info.Version.ToWord(), t.Info.Version.ToWord());
        EXPECT_EQ(info.RecordSize, t.Info.RecordSize);
        EXPECT_EQ(info.Owner, Owner);
        EXPECT_EQ(info.AppName, App);
        table->Close();

        // SQL sees the stored columns in order and none of the calculated.
        const IidaQueryPtr q = Sql(QStringLiteral("SELECT * FROM ") + SqlQuotedIdent(t.File->GetTableName()));
        // Expected holds the data fields in declared order, so this check fails if a column is
        // missing, misplaced or added.
        ASSERT_TRUE(q);
        QStringList columns;
        for (const TidaField& f : q->GetFieldList())
            columns << f.Name;
        EXPECT_EQ(columns, expected);
    }
    // The primary index of the actions runs downward.
    for (int g : {3, 12, 5})
        ASSERT_TRUE(Acts->Write(Action(g)));
    // The rows were written as 3, 12, 5, so a forward read that gives 12, 5, 3 follows the index
    // and neither the order of writing nor an upward one.
    QList<int> order;
    Acts->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* Rec) {
        order << Acts->GetDataSource()->GetValue(Rec, QStringLiteral("GroupId")).toInt();
    });
    EXPECT_EQ(order, (QList<int>{12, 5, 3}));
    // The browser columns follow the tables' columns.
    EXPECT_EQ(TArchiveActFile::Wizards().size(), 17);
    // Columns are picked here by position, so a new column in either list changes the counts and
    // may shift the places checked below.
    EXPECT_EQ(TArchiveDbFile::Wizards().size(), 15);
    EXPECT_EQ(TArchiveActFile::Wizards()[5].Name, QStringLiteral("Lock"));
    EXPECT_EQ(TArchiveActFile::Wizards()[5].Position, 1);
    EXPECT_EQ(TArchiveDbFile::Wizards()[13].Visible, wvNever);
}

// An action table of version 2.4, as older programs made it.
class OlderActions : public ArchiveFilesBase
{
protected:
    // Derives the older layout from today's declaration by leaving out DeviceId and Lock. Only the
    // version mark depends on Minor, so tables of other minor versions have this same layout.
    void MakeTable(uint8_t Minor)
    {
        TidaFields fields;
        for (const TidaField& f : TArchiveActFile::Fields())
            if (f.Name != QStringLiteral("DeviceId") && f.Name != QStringLiteral("Lock"))
                fields << f;
        // Relies on OriginalId being the third field left after the filter; a field placed before
        // it would move the change of type to the wrong column.
        fields[2].DataType = idaInt32; // OriginalId was signed
        ASSERT_TRUE(Mgr->TableCreate(Ses, Db, cArchiveActTable, QString(), fields, TArchiveActFile::Indices(),
                                     TidaTableInfo::Make(ftArchiveAct, TVersion::Make(2, Minor), 64, Owner, App),
                                     false, QString()));
        // Written by SQL because Write belongs to an opened action file, and opening one is what
        // the tests examine. Columns not named here, such as Street, are given no value.
        ASSERT_TRUE(Sql(QStringLiteral("INSERT INTO \"Archive_Act\" (\"GroupId\", \"OriginalServerId\", "
                                       "\"OriginalId\", \"User\", \"GroupName\", \"ObjectName\", \"GrfCount\") "
                                       "VALUES (4, 5, 1004, 2, 'posun', 'Most', 1)")));
    }
};

TEST_F(OlderActions, OpenConvertsTheTableAndKeepsItsRows)
{
    MakeTable(4);
    const IArchiveActFilePtr acts =
        TArchiveActFile::Open(Session, Db, cArchiveActTable, App, Owner, false);
    ASSERT_TRUE(acts);
    // Open brings the stored version to 2.5 itself, so the row written under 2.4 must be readable
    // through today's record, with the signed original number now unsigned.
    EXPECT_EQ(acts->GetTableInfo().Version.ToWord(), TVersion::Make(2, 5).ToWord());
    TArchiveActRec r;
    ASSERT_TRUE(acts->Read(4, r));
    EXPECT_EQ(r.OriginalId, 1004u);
    EXPECT_EQ(r.GroupName, QStringLiteral("posun"));
    EXPECT_EQ(r.ObjectName, QStringLiteral("Most"));
    // The two columns the older table lacked start out empty after the conversion.
    EXPECT_TRUE(r.DeviceId.isEmpty());
    EXPECT_EQ(r.Lock, 0);
}

TEST_F(OlderActions, ServerOpenKeepsVersionTwoFourAndWritesItsLayout)
{
    MakeTable(4);
    TIdaError error;
    const IArchiveActFilePtr acts =
        TArchiveActFile::ServerOpen(Session, Db, cArchiveActTable, App, Owner, error);
    ASSERT_TRUE(acts) << error.Number;
    // Unlike Open, ServerOpen leaves the table at 2.4, so everything below runs against a layout
    // without DeviceId and Lock.
    EXPECT_EQ(acts->GetTableInfo().Version.ToWord(), TVersion::Make(2, 4).ToWord());
    EXPECT_EQ(acts->FreeGroupId(), 5);
    TArchiveActRec r;
    ASSERT_TRUE(acts->Read(4, r));
    EXPECT_EQ(r.GroupName, QStringLiteral("posun"));
    ASSERT_TRUE(acts->Find(5, 1004, r));
    EXPECT_EQ(r.GroupId, 4);

    TArchiveActRec open = Action(5);
    // The older layout has no place for a lock, so a locked action is written with a fixed
    // caption, Czech for an unfinished action, in place of its own. It reads back with Lock 0 and
    // its other texts kept.
    open.Lock = 46000.1;
    ASSERT_TRUE(acts->Write(open));
    ASSERT_TRUE(acts->Write(Action(6)));
    ASSERT_TRUE(acts->Read(5, r));
    EXPECT_EQ(r.GroupName, QStringLiteral("nedokončená akce"));
    EXPECT_EQ(r.Lock, 0);
    EXPECT_EQ(r.ObjectName, open.ObjectName);
    ASSERT_TRUE(acts->Read(6, r));
    // Action 6 is not locked, so it keeps its caption: the replacement depends on Lock and not on
    // the table's version alone.
    EXPECT_EQ(r.GroupName, QStringLiteral("posun objektu"));
    EXPECT_EQ(r.User, 0xFFFFFF01u);
    EXPECT_EQ(acts->FreeGroupId(), 7);
}

struct TVersionCase
{
    uint8_t Minor;
    TidaErrorNumber Error;
};
// Printed as an int, because a stream would write a uint8_t as a character.
void PrintTo(const TVersionCase& c, std::ostream* os) { *os << "2." << int(c.Minor); }

class OlderActionVersions : public OlderActions, public testing::WithParamInterface<TVersionCase>
{
};

TEST_P(OlderActionVersions, ServerOpenRefusesVersionsOutsideTwoFourToTwoFive)
{
    MakeTable(GetParam().Minor);
    TIdaError error;
    EXPECT_FALSE(TArchiveActFile::ServerOpen(Session, Db, cArchiveActTable, App, Owner, error));
    // The error number tells the direction: 2.3 lies below the accepted range and 2.6 above it,
    // and each has its own number.
    EXPECT_EQ(error.Number, GetParam().Error);
}

INSTANTIATE_TEST_SUITE_P(Versions, OlderActionVersions,
                         testing::Values(TVersionCase{3, idaTblTestVersionDataFailed},
                                         TVersionCase{6, idaTblTestVersionProgramFailed}),
                         [](const testing::TestParamInfo<TVersionCase>& i) {
                             return "V2_" + std::to_string(i.param.Minor);
                         });

struct TMoveCase
{
    const char* Name;
    // Moves into a second database involve two separate stores, so undoing a failed move has to be
    // proved there apart from the case within one.
    bool OtherDatabase;
};
void PrintTo(const TMoveCase& c, std::ostream* os) { *os << c.Name; }

class ArchiveMove : public ArchiveFilesBase, public testing::WithParamInterface<TMoveCase>
{
};

TEST_P(ArchiveMove, AFailedBatchMovesNothing)
{
    OpenPair(cArchiveActTable, cArchiveDbTable);
    AddChanges(Recs, 6, 2500);
    const QString destDb = GetParam().OtherDatabase ? Db2 : Db;
    const IArchiveDbFilePtr dest =
        TArchiveDbFile::Open(Session, destDb, QStringLiteral("Moved_Db"), App, Owner, false);
    ASSERT_TRUE(dest);
    // A record that belongs to the destination from before, to show that taking back a failed move
    // removes only what the move had added.
    ASSERT_TRUE(dest->RecordsAdd({Change(1, 1, QStringLiteral("Grf"), 1)}, 1));
    // The store file is changed from outside the engine next, so the table is closed first; it
    // opens again at its next operation and then meets the trigger.
    dest->Close();
    // The store refuses a record of the second batch, beside the engine.
    karbo::test::StoreFileExec(GetParam().OtherDatabase ? Dir2.path() : Dir.path(),
                               QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON \"Moved_Db\" WHEN "
                                              "NEW.\"Id\" = 1500 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // With batches of 1000, record 1500 falls into the second one. The first 1000 have been
    // accepted by then, so the counts below hold only if that whole batch is taken back and the
    // source keeps all 2500.
    EXPECT_FALSE(Recs->ActMove(6, 60, dest));
    EXPECT_EQ(Count(Recs, 6), 2500);
    EXPECT_EQ(Count(dest, 60), 0);
    EXPECT_EQ(Count(dest, 1), 1);
    // Without the refusal the same move goes through.
    karbo::test::StoreFileExec(GetParam().OtherDatabase ? Dir2.path() : Dir.path(),
                               QStringLiteral("DROP TRIGGER refuse_row"));
    // The same call succeeds once the trigger is gone, which proves that the refusal alone caused
    // the failure and that the failed attempt left nothing in the way of a second one.
    EXPECT_TRUE(Recs->ActMove(6, 60, dest));
    EXPECT_EQ(Count(Recs, 6), 0);
    EXPECT_EQ(Count(dest, 60), 2500);
}

INSTANTIATE_TEST_SUITE_P(Databases, ArchiveMove,
                         testing::Values(TMoveCase{"SameDatabase", false}, TMoveCase{"OtherDatabase", true}),
                         [](const testing::TestParamInfo<TMoveCase>& i) { return std::string(i.param.Name); });

} // namespace archivefilestest
