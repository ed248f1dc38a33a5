// Locks taken by two users at the same moment: exactly one wins, in the
// process table of temporary locks and in the table "Locks" of the store.
// Every expiry is decided by the application server's clock.
#include "kernel/server/AscFixture.h"

#include "kernel/server/LockFile.h"
#include "kernel/server/LockMgr.h"
#include "support/AscDouble.h"
#include "support/EmptyRegistry.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <latch>
#include <ostream>
#include <thread>

namespace lockatomictest {

using namespace asctest;

namespace {

const QString Tbl = QStringLiteral("Objekty");

// Only the number varies, so two records of these tests differ by it alone.
TGrfIdt Idt(int32_t Number) { return TGrfIdt::Make(1, 2, 0, Number); }

QString Name(uint32_t User) { return User == 1 ? QStringLiteral("Eva") : QStringLiteral("Petr"); }

// Stands in for the program's registry, through which the lock code finds the database manager and
// the server client. Both members are public and start null, so a test can leave one out or swap
// the clock in the middle.
class TRegistry : public TEmptyRegistry
{
public:
    std::shared_ptr<IidaManager> Ida;
    IAscPtr Asc;
    std::shared_ptr<IidaManager> GetIda() const override { return Ida; }
    IAscPtr GetAsc() const override { return Asc; }
};

// The server's clock, pinned.
class TPinnedAsc : public karbo::test::TAscDouble
{
public:
    // Sets the double's own time, which stands still until a test assigns Time again.
    explicit TPinnedAsc(TDateTime At) { Time = At; }
};

} // namespace

TEST(LockAtomic, TwoUsersAcquiringAtOnceNeverBothWin)
{
    // The one thing the two threads share. Locks of earlier rounds stay in it, which does no harm
    // because each round locks a new record, Idt(round).
    auto table = std::make_shared<TLockTable>();
    constexpr int Rounds = 200;
    std::atomic<int> wins[2] = {0, 0};
    int doubleWins = 0;
    int wrongHolder = 0;
    for (int round = 1; round <= Rounds; ++round) {
        // Holds both threads back until each has built its manager, so that the two calls of
        // Acquire fall as close together as possible. Without it the first thread would often be
        // done before the second starts.
        std::latch start(2);
        // Each thread writes only its own element, and both are read after the joins, so plain
        // bools suffice.
        bool won[2] = {false, false};
        auto run = [&](int Who) {
            const uint32_t user = uint32_t(Who + 1);
            // A manager for each thread, as two programs would have: user 1 in session 11, user 2
            // in session 12. The exclusion must therefore come from the table, not from anything
            // inside a manager.
            TLockMgr mgr(table, [user] { return user; }, Name, [user] { return int32_t(10 + user); });
            start.arrive_and_wait();
            won[Who] = mgr.Acquire(QStringLiteral("DB"), Tbl, Idt(round), QStringLiteral("editace"), false);
        };
        std::thread a(run, 0);
        std::thread b(run, 1);
        a.join();
        b.join();
        // Equal flags mean that both won or that neither did, so a round without a winner is
        // counted here as well.
        if (won[0] == won[1])
            ++doubleWins;
        for (int who = 0; who < 2; ++who)
            if (won[who])
                ++wins[who];
        // The stored lock is the winner's.
        TLockMgr look(table, [] { return 3u; }, Name, [] { return 13; });
        TLockRec rec;
        // Index 0 is user 1. When won[0] is false the holder has to be user 2, so a round that
        // nobody won is also counted as wrong.
        if (look.Info(QStringLiteral("DB"), Tbl, Idt(round), rec) != ltTemporary ||
            rec.LockUser != (won[0] ? 1u : 2u))
            ++wrongHolder;
    }
    EXPECT_EQ(doubleWins, 0);
    EXPECT_EQ(wrongHolder, 0);
    EXPECT_EQ(wins[0] + wins[1], Rounds);
}

// The conditional write of both stores: a lock in force stays unless it
// is the taker's own; an expired one is replaced.
struct TPutCase
{
    const char* Name;
    uint32_t HeldBy;
    // A negative value is a lock already expired: -0.001 of a day is about 86 seconds before
    // "now", 0.5 is twelve hours after it.
    double HeldUntil; // days after "now"
    // Whether user 1 is expected to get the lock.
    bool Taken;
};
void PrintTo(const TPutCase& c, std::ostream* os) { *os << c.Name; }

class LockPutIfFree : public AscFixture, public testing::WithParamInterface<TPutCase>
{
protected:
    // Logs in a client and publishes its database manager and connection through Map. Map has to
    // be set before a test attaches a lock file, since the short form of Attach is given neither
    // of the two. Each assertion here stops the set-up, as the tests cannot work without a login
    // or a lock database.
    void SetUp() override
    {
        AscFixture::SetUp();
        TAsc& asc = NewClient();
        ASSERT_NE(LoginAdmin(asc), 0u);
        Registry->Ida = Clients[0].Ida;
        Registry->Asc = Clients[0].Asc;
        Map = Registry;
        Db = asc.GetDbProxy(ltGrf);
        ASSERT_FALSE(Db.isEmpty());
    }
    // Map lets go of this registry before the base teardown runs, so nothing called there finds
    // the test's client through it.
    void TearDown() override
    {
        Map.reset();
        AscFixture::TearDown();
    }
    // Builds a lock on the same record 4 each time, so that two of them compete. The user's number
    // in the description tells later whose text was stored.
    TLockRec Lock(uint32_t User, TDateTime Until) const
    {
        return TLockRec{Db, Tbl, Idt(4), User, 0, At - 0.1, Until, QStringLiteral("důvod %1").arg(User)};
    }
    // The test of ownership given to both stores. The taker is user 1 in every case.
    static bool Own(const TLockRec& Held) { return Held.LockUser == 1; }

    // The fixed "now" from which the lock times are counted. It is passed to the stores as an
    // argument or pinned as the server's time.
    const TDateTime At = 46080.5;
    std::shared_ptr<TRegistry> Registry = std::make_shared<TRegistry>();
    QString Db;
};

TEST_P(LockPutIfFree, TheStoreTableAndTheProcessTableDecideAlike)
{
    const ILockFilePtr file = TLockFile::Attach(Db, cLocksTable, true);
    ASSERT_TRUE(file);
    TLockTable table;
    // The first lock is stored with the unconditional Write and Put, so that even an expired one
    // gets into both stores as the starting state.
    const TLockRec held = Lock(GetParam().HeldBy, At + GetParam().HeldUntil);
    ASSERT_TRUE(file->Write(held));
    ASSERT_TRUE(table.Put(held));

    const TLockRec mine = Lock(1, At + 1);
    // Filled only on a refusal, with the lock that stood in the way. After a successful write they
    // have to stay empty.
    std::optional<TLockRec> fileHolder;
    std::optional<TLockRec> tableHolder;
    EXPECT_EQ(file->WriteIfFree(mine, At, Own, fileHolder), GetParam().Taken);
    EXPECT_EQ(table.PutIfFree(mine, At, Own, tableHolder), GetParam().Taken);
    EXPECT_EQ(fileHolder.has_value(), !GetParam().Taken);
    EXPECT_EQ(tableHolder.has_value(), !GetParam().Taken);
    TLockRec stored;
    ASSERT_TRUE(file->Read(Tbl, Idt(4), stored));
    // With another's lock until At + 0.5 the record still names user 2; with one until At - 0.001
    // it names user 1. For the taker's own lock the user is 1 either way, so there only the return
    // value and the empty holder tell the outcome.
    EXPECT_EQ(stored.LockUser, GetParam().Taken ? 1u : GetParam().HeldBy);
    // A refusal hands back the stored lock itself, its description included, so the caller can say
    // who holds the record and why without a second read.
    if (fileHolder) {
        EXPECT_EQ(fileHolder->LockUser, GetParam().HeldBy);
        EXPECT_EQ(fileHolder->Description, held.Description);
    }
    // Find is given "now" as well. One lock is in force in every case, the held one until At + 0.5
    // or the new one until At + 1, so it must find something.
    const auto inTable = table.Find(Db, Tbl, Idt(4), At);
    ASSERT_TRUE(inTable);
    EXPECT_EQ(inTable->LockUser, GetParam().Taken ? 1u : GetParam().HeldBy);
}

// The last argument names the instances after the cases. GoogleTest accepts only letters, digits
// and underscores there, and each name once.
INSTANTIATE_TEST_SUITE_P(Cases, LockPutIfFree,
                         testing::Values(TPutCase{"AnothersLockInForce", 2, 0.5, false},
                                         TPutCase{"AnothersLockExpired", 2, -0.001, true},
                                         TPutCase{"OwnLock", 1, 0.5, true}),
                         [](const testing::TestParamInfo<TPutCase>& i) { return std::string(i.param.Name); });

// Gives the plain tests a suite of their own with the same set-up, because GoogleTest does not let
// TEST_F and TEST_P share one suite. They have no parameter, so GetParam must not be called in
// them.
class LockServerClock : public LockPutIfFree
{
};

TEST_F(LockServerClock, ThePinnedServerClockDecidesExpiryNotTheMachines)
{
    // Replaces the logged-in client after SetUp has used it to get Db. From here on the lock code
    // finds the pinned clock in the registry.
    Registry->Asc = std::make_shared<TPinnedAsc>(At);
    const TScopedClock machine(QDateTime(QDate(2026, 3, 1), QTime(8, 30), QTimeZone::utc()));
    TLockTable temporary;
    // In force by the server's clock until At + 0.3, but long over by the machine's, which is past
    // At + 1.
    ASSERT_TRUE(temporary.Put(TLockRec{Db, Tbl, Idt(1), 2, 12, At - 0.2, At + 0.3, QString()}));
    // The deleter does nothing because the table lives on the stack. It is declared before the
    // manager and so outlives it.
    auto eva = std::make_shared<TLockMgr>(std::shared_ptr<TLockTable>(&temporary, [](TLockTable*) {}),
                                          [] { return 1u; }, Name, [] { return 11; }, nullptr);
    // The machine's clock stands a day and more after the server's.
    ASSERT_GT(Now(), At + 1);
    // By the machine's clock Petr's lock would be over and both calls would succeed.
    EXPECT_FALSE(eva->Unlocked(Db, Tbl, Idt(1), false));
    EXPECT_FALSE(eva->Acquire(Db, Tbl, Idt(1), QString(), false));
    EXPECT_TRUE(eva->LastMsg().startsWith(QStringLiteral("dočasně uzamčeno uživatelem Petr"))) << eva->LastMsg().toStdString();
    // A lock taken now expires half a day after the server's time.
    ASSERT_TRUE(eva->Acquire(Db, Tbl, Idt(2), QString(), false));
    TLockRec rec;
    ASSERT_EQ(eva->Info(Db, Tbl, Idt(2), rec), ltTemporary);
    EXPECT_EQ(rec.LockTime, At);
    EXPECT_EQ(rec.ExpireTime, At + 0.5);

    const ILockFilePtr file = TLockFile::Attach(Db, cLocksTable, true);
    ASSERT_TRUE(file);
    const double minute = 1.0 / 24 / 60;
    // Record 7 expired a minute before the server's time, and record 8 runs a day past it. The
    // machine's clock is beyond both, so clearing by that clock would remove record 8 too.
    ASSERT_TRUE(file->Write(TLockRec{Db, Tbl, Idt(7), 2, 0, At - 1, At - minute, QString()}));
    ASSERT_TRUE(file->Write(TLockRec{Db, Tbl, Idt(8), 2, 0, At - 1, At + 1, QString()}));
    ASSERT_TRUE(file->ClearExpired());
    EXPECT_FALSE(file->Read(Tbl, Idt(7), rec));
    EXPECT_TRUE(file->Read(Tbl, Idt(8), rec)) << "the machine's clock is past it, the server's is not";
}

// The server's clock, pinned, counting how often it is asked.
class TCountingAsc : public TPinnedAsc
{
public:
    using TPinnedAsc::TPinnedAsc;
    // Counts at the virtual call, so a request made through the interface is counted whichever
    // part of the lock code makes it.
    TDateTime ServerTime() override
    {
        ++Asked;
        return TPinnedAsc::ServerTime();
    }
    // Public, so that a test can set it back to zero between two steps.
    int Asked = 0;
};

// A list asks for the lock of every row it shows or exports: the rows
// without a lock in the store's table "Locks" cost no request for the
// server's time, while a lock in force, one another user takes meanwhile and
// one that has expired are told as before.
TEST_F(LockServerClock, TheServerIsAskedItsTimeOnlyForARecordThatHasALock)
{
    const ILockFilePtr file = TLockFile::Attach(Db, cLocksTable, true);
    ASSERT_TRUE(file);
    const double minute = 1.0 / 24 / 60;
    ASSERT_TRUE(file->Write(TLockRec{Db, Tbl, Idt(7), 2, 0, At - 1, At - minute, QString()}));
    ASSERT_TRUE(file->Write(TLockRec{Db, Tbl, Idt(8), 2, 0, At - 1, At + 1, QStringLiteral("oprava")}));
    // The temporary table is empty, so the locks told below can come only from the store.
    TLockMgr eva(std::make_shared<TLockTable>(), [] { return 1u; }, Name, [] { return 11; });
    eva.Activate();
    const auto clock = std::make_shared<TCountingAsc>(At);
    // Swapped in after Activate on purpose: the manager has to look up the client when it needs
    // the time, not keep the one it started with.
    Registry->Asc = clock;
    TLockRec rec;
    // Fifty records without a lock, 100 to 149. Asking the time before looking for the lock would
    // cost fifty requests.
    for (int number = 100; number < 150; ++number)
        ASSERT_EQ(eva.Info(Db, Tbl, Idt(number), rec), ltUnlocked);
    EXPECT_EQ(clock->Asked, 0) << "no row of these has a lock";
    ASSERT_EQ(eva.Info(Db, Tbl, Idt(8), rec), ltPermanent);
    EXPECT_EQ(rec.LockUser, 2u);
    EXPECT_EQ(rec.Description, QStringLiteral("oprava"));
    EXPECT_EQ(clock->Asked, 1);
    EXPECT_EQ(eva.Info(Db, Tbl, Idt(7), rec), ltUnlocked) << "a lock that has expired by the server's time";
    // Record 120 was among those answered as unlocked above. An answer remembered from then would
    // now hide Petr's lock.
    ASSERT_TRUE(file->Write(TLockRec{Db, Tbl, Idt(120), 2, 0, At - minute, At + 1, QString()}));
    EXPECT_EQ(eva.Info(Db, Tbl, Idt(120), rec), ltPermanent) << "a lock taken meanwhile";
    // Record 8 was told as locked a moment ago. Its lock ends at At + 1, so moving the clock to At
    // + 2 is enough to free it, though its row is still in the table.
    clock->Time = At + 2;
    EXPECT_EQ(eva.Info(Db, Tbl, Idt(8), rec), ltUnlocked) << "the server's time has passed it";
    eva.Deactivate();
}

// A list's export reads the locks of its table at once where it asked
// record by record: the same answer for every record (a lock in force, an
// expired one, a temporary one over a permanent one, another table's and
// another database's), also for a lock that another store on the same data
// wrote meanwhile, and one that has expired since by the server's time.
TEST_F(LockServerClock, TheLocksOfATableReadAtOnceAreThoseInfoTellsRecordByRecord)
{
    const ILockFilePtr file = TLockFile::Attach(Db, cLocksTable, true);
    ASSERT_TRUE(file);
    const double minute = 1.0 / 24 / 60;
    // Record 1 has an expired permanent lock, 2 one in force, 3 a permanent one under a temporary
    // one, 4 a lock in another table, 5 an expired temporary one and 6 a temporary one in another
    // database. Record 7 gets its lock later and 8 has none.
    ASSERT_TRUE(file->Write(TLockRec{Db, Tbl, Idt(1), 2, 0, At - 1, At - minute, QString()}));
    ASSERT_TRUE(file->Write(TLockRec{Db, Tbl, Idt(2), 2, 0, At - 1, At + 1, QStringLiteral("oprava")}));
    ASSERT_TRUE(file->Write(TLockRec{Db, Tbl, Idt(3), 2, 0, At - 1, At + 1, QStringLiteral("trvalý")}));
    ASSERT_TRUE(file->Write(TLockRec{Db, QStringLiteral("Jiná"), Idt(4), 2, 0, At - 1, At + 1, QString()}));
    auto temporary = std::make_shared<TLockTable>();
    ASSERT_TRUE(temporary->Put(TLockRec{Db, Tbl, Idt(3), 3, 13, At - 0.1, At + 0.4, QStringLiteral("editace")}));
    ASSERT_TRUE(temporary->Put(TLockRec{Db, Tbl, Idt(5), 3, 13, At - 0.1, At - minute, QString()}));
    ASSERT_TRUE(temporary->Put(TLockRec{QStringLiteral("Jinde"), Tbl, Idt(6), 3, 13, At - 0.1, At + 0.4, QString()}));
    TLockMgr eva(temporary, [] { return 1u; }, Name, [] { return 11; });
    eva.Activate();
    const auto clock = std::make_shared<TCountingAsc>(At);
    Registry->Asc = clock;
    // Each record's answer from the locks read at once, against Info's.
    const auto locked = [&] {
        QList<std::pair<TLockType, TLockRec>> all;
        // The lambda returns a value, so it can use only the EXPECT forms and ADD_FAILURE: a
        // failing ASSERT returns without one.
        EXPECT_TRUE(eva.TableInfo(Db, Tbl, all));
        QStringList said;
        for (int number = 1; number <= 8; ++number) {
            TLockRec one;
            const TLockType type = eva.Info(Db, Tbl, Idt(number), one);
            // The identifier is enough to match by, as the list was asked for one database and one
            // table.
            const auto it = std::find_if(all.cbegin(), all.cend(), [&](const auto& L) { return L.second.Idt == Idt(number); });
            if (type == ltUnlocked) {
                // An expired lock, or one of another table or database, has to be left out of the
                // list, not returned as unlocked.
                EXPECT_EQ(it, all.cend()) << number;
                continue;
            }
            if (it == all.cend()) {
                ADD_FAILURE() << "no lock of " << number << " read at once";
                continue;
            }
            EXPECT_EQ(it->first, type) << number;
            EXPECT_EQ(it->second.LockUser, one.LockUser) << number;
            EXPECT_EQ(it->second.ExpireTime, one.ExpireTime) << number;
            EXPECT_EQ(it->second.Description, one.Description) << number;
            EXPECT_EQ(it->second.DatabaseName, one.DatabaseName) << number;
            said << QStringLiteral("%1:%2:%3").arg(number).arg(int(type)).arg(one.Description);
        }
        // Catches what the search above cannot see: a second entry for the same record, such as
        // the permanent lock of record 3 listed beside its temporary one, or a lock of a record
        // outside 1 to 8.
        EXPECT_EQ(all.size(), said.size());
        return said;
    };
    const QString temporaryLock = QString::number(int(ltTemporary)), permanentLock = QString::number(int(ltPermanent));
    // The texts stand in the order of the loop, so the order in which TableInfo lists the locks
    // does not matter.
    EXPECT_EQ(locked(), (QStringList{u"2:" + permanentLock + u":oprava", u"3:" + temporaryLock + u":editace"}));
    // Another store on the same data, as another program has it, locks record 7.
    const std::shared_ptr<TidaManager> tool = ToolStore();
    ASSERT_TRUE(tool);
    // Attached through the tool's own session, so the write below does not pass through the store
    // that the manager reads from.
    const ILockFilePtr other =
        TLockFile::Attach(tool->GetSession(QStringLiteral("tool")), Db, cLocksTable, false, 0, QString());
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->Write(TLockRec{Db, Tbl, Idt(7), 4, 0, At - minute, At + 0.2, QStringLiteral("jinde")}));
    EXPECT_EQ(locked(), (QStringList{u"2:" + permanentLock + u":oprava", u"3:" + temporaryLock + u":editace",
                                     u"7:" + permanentLock + u":jinde"}));
    // A table without a lock reads nothing more and asks no clock.
    clock->Asked = 0;
    QList<std::pair<TLockType, TLockRec>> none;
    // No locks is an answer, not a failure: the call returns true with an empty list.
    ASSERT_TRUE(eva.TableInfo(Db, QStringLiteral("Prázdná"), none));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(clock->Asked, 0);
    // The lock of record 7 ended at At + 0.2. The temporary one of record 3 runs until At + 0.4
    // and that of record 2 until At + 1, so only record 7 drops out.
    clock->Time = At + 0.3;
    EXPECT_EQ(locked(), (QStringList{u"2:" + permanentLock + u":oprava", u"3:" + temporaryLock + u":editace"}));
    eva.Deactivate();
}

// Tries each lack in turn: neither part, a client alone, a database manager alone. Attach needs
// both and answers with a null pointer otherwise.
TEST(LockFileAttach, WithoutAClientOrADatabaseManagerThereIsNoTable)
{
    auto registry = std::make_shared<TRegistry>();
    Map = registry;
    EXPECT_FALSE(TLockFile::Attach(QStringLiteral("Data"), cLocksTable, true));
    registry->Asc = std::make_shared<TPinnedAsc>(1);
    EXPECT_FALSE(TLockFile::Attach(QStringLiteral("Data"), cLocksTable, true));
    registry->Asc.reset();
    registry->Ida = std::make_shared<TidaManager>();
    EXPECT_FALSE(TLockFile::Attach(QStringLiteral("Data"), cLocksTable, true));
    // The lock manager then keeps no permanent locks and refuses them.
    TLockMgr mgr(std::make_shared<TLockTable>(), [] { return 1u; }, Name, [] { return 11; });
    // Activate has to get by without a lock table. The lack shows only when a permanent lock is
    // asked for, as a refusal with a message.
    mgr.Activate();
    EXPECT_FALSE(mgr.AcquirePermanent(QStringLiteral("Data"), Tbl, Idt(1), QString(), 47000));
    EXPECT_EQ(mgr.LastMsg(), QStringLiteral("chyba při zápisu trvalého zámku"));
    // This test has no fixture to clear Map, so it does so itself, or later tests would find its
    // registry. The checks above are EXPECTs, which do not return early, so this line is reached.
    Map.reset();
}

TEST_F(LockServerClock, TheLockTableIsLaidOutAsDeclared)
{
    const ILockFilePtr file = TLockFile::Attach(Db, cLocksTable, true);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->RecordCount(), 0);
    const TidaTableInfo info = file->GetTableInfo();
    EXPECT_EQ(info.FileType, ftLock);
    EXPECT_EQ(info.Version.ToWord(), TVersion::Make(1, 3).ToWord());
    EXPECT_EQ(info.RecordSize, 39);
    // Opened with empty lists of fields and indices, so the layout compared below is the one the
    // table itself reports, not one handed in here.
    const IidaTablePtr table = Clients[0].Ida->TableOpen(Clients[0].Ida->GetDefaultSession(), Db, cLocksTable,
                                                          QString(), TidaFields(), TidaIndices(), TidaTableInfo(), {},
                                                          nullptr, nullptr);
    ASSERT_TRUE(table);
    QStringList columns;
    // One text for each column, with name, type, size and caption, so that a failure shows which
    // column differs and in what.
    for (const TidaField& f : table->GetFieldList())
        columns << f.Name + u':' + QString::number(f.DataType) + u':' + QString::number(f.DataSize) + u':' +
                       f.Caption;
    QStringList expected;
    // Fields of other modes are declared too but are not expected among the table's columns.
    for (const TidaField& f : TLockFile::Fields())
        if (f.Mode == fmData)
            expected << f.Name + u':' + QString::number(f.DataType) + u':' + QString::number(f.DataSize) + u':' +
                            f.Caption;
    EXPECT_EQ(columns, expected);
    EXPECT_EQ(expected.size(), 9);
    EXPECT_EQ(table->GetIndexList(), TLockFile::Indices());
    table->Close();
    QStringList wizards;
    for (const TWizardField& w : TLockFile::Wizards())
        wizards << w.Name;
    EXPECT_EQ(wizards, (QStringList{"TableName", "Kind", "Level", "Specif", "Number", "LockUser", "LockTime",
                                    "ExpireTime", "Description", "Select", "ObjName"}));
    // The checks go by position in the list above: 9 is Select, 10 is ObjName, 0 is TableName. A
    // field inserted before them shifts these numbers.
    EXPECT_EQ(TLockFile::Wizards()[9].Position, 1);
    EXPECT_TRUE(TLockFile::Wizards()[10].ReadOnly);
    EXPECT_EQ(TLockFile::Wizards()[0].Visible, wvNever);
}

} // namespace lockatomictest
