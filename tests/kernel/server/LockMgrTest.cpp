/*
 * Plays two users, or two sessions of one user, against each other through lock managers that
 * share a table, and reads the outcome from return values, LastMsg and the table itself. A manager
 * learns its user and session from callbacks, so a test gets another identity by building another
 * manager. Locks end here by a release, by time on a clock the test moves forward, or by the
 * disconnect of their session. A store that counts lookups shows when the managers skip the
 * records altogether. The session test works on the table of the whole process instead of one of
 * its own.
 */
#include "AscFixture.h"

#include "kernel/server/LockMgr.h"

#include <QTimeZone>

namespace lockmgrtest {

using namespace asctest;

namespace {

TGrfIdt Idt(int32_t Number)
{
    TGrfIdt i;
    i.Kind = 1;
    i.Level = 2;
    i.Number = Number;
    return i;
}

QString Name(uint32_t User)
{
    return User == 1 ? QStringLiteral("Eva") : QStringLiteral("Petr");
}

// A lock manager of User in session Owner over Table.
TLockMgr Manager(const TLockTablePtr& Table, uint32_t User, int32_t Owner)
{
    // User and session are given separately, so a test can put one user into two sessions.
    return TLockMgr(Table, [User] { return User; }, Name, [Owner] { return Owner; });
}

} // namespace

TEST(LockMgr, AnotherUsersLockRefusesWithItsUserTimeAndReason)
{
    auto table = std::make_shared<TLockTable>();
    const TScopedClock clock(QDateTime(QDate(2026, 3, 1), QTime(8, 30), QTimeZone::utc()));
    TLockMgr eva = Manager(table, 1, 11);
    TLockMgr petr = Manager(table, 2, 12);
    ASSERT_TRUE(eva.Acquire("DB", "Objekty", Idt(5), QStringLiteral("editace"), false));
    EXPECT_EQ(eva.LastMsg(), QStringLiteral("zamknuto Ok"));
    EXPECT_FALSE(petr.Unlocked("db", "OBJEKTY", Idt(5), false));
    EXPECT_TRUE(petr.LastMsg().startsWith(QStringLiteral("dočasně uzamčeno uživatelem Eva (od ")))
        << petr.LastMsg().toStdString();
    EXPECT_TRUE(petr.LastMsg().endsWith(QStringLiteral(") z důvodu editace"))) << petr.LastMsg().toStdString();
    EXPECT_FALSE(petr.Acquire("DB", "Objekty", Idt(5), QString(), true));
    EXPECT_TRUE(petr.Acquire("DB", "Objekty", Idt(6), QString(), false)) << "another record is free";
    EXPECT_TRUE(eva.Unlocked("DB", "Objekty", Idt(5), false)) << "one's own lock is no obstacle";
    // The holder may take the lock again; it stays a single lock, since one release below frees
    // the record.
    EXPECT_TRUE(eva.Acquire("DB", "Objekty", Idt(5), QStringLiteral("znovu"), false));
    // A refused release leaves the lock in place, which is why Eva's own release still succeeds
    // after it.
    EXPECT_FALSE(petr.Release("DB", "Objekty", Idt(5)));
    EXPECT_EQ(petr.LastMsg(), QStringLiteral("uzamčeno uživatelem Eva"));
    EXPECT_TRUE(eva.Release("DB", "Objekty", Idt(5)));
    EXPECT_EQ(eva.LastMsg(), QStringLiteral("odemknuto Ok"));
    EXPECT_FALSE(eva.Release("DB", "Objekty", Idt(5)));
    EXPECT_EQ(eva.LastMsg(), QStringLiteral("pokus o odemknutí nezamčeného"));
    EXPECT_TRUE(petr.Acquire("DB", "Objekty", Idt(5), QString(), false));
}

TEST(LockMgr, TheSameUserInAnotherSessionIsRefused)
{
    auto table = std::make_shared<TLockTable>();
    TLockMgr first = Manager(table, 1, 11);
    // Same user 1, but session 12 instead of 11: a lock is one's own only if the session matches
    // too.
    TLockMgr second = Manager(table, 1, 12);
    ASSERT_TRUE(first.Acquire("DB", "T", Idt(1), QString(), false));
    EXPECT_FALSE(second.Acquire("DB", "T", Idt(1), QString(), false));
}

TEST(LockMgr, ALockLastsHalfADay)
{
    auto table = std::make_shared<TLockTable>();
    auto clock = std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc()));
    const TScopedClock pinned(clock);
    TLockMgr eva = Manager(table, 1, 11);
    TLockMgr petr = Manager(table, 2, 12);
    ASSERT_TRUE(eva.Acquire("DB", "T", Idt(1), QString(), false));
    // The clock counts milliseconds. After 11 hours the lock still holds; 2 more make 13, past the
    // 12 hours of half a day.
    clock->Advance(11 * 3600 * 1000);
    EXPECT_FALSE(petr.Unlocked("DB", "T", Idt(1), false));
    clock->Advance(2 * 3600 * 1000);
    EXPECT_TRUE(petr.Unlocked("DB", "T", Idt(1), false));
    // The record goes during the lookup just above, so the count has to be read after it.
    EXPECT_EQ(table->Count(), 0) << "an expired lock is dropped";
}

TEST(LockMgr, InfoGivesTheTemporaryLockOfAnyHolder)
{
    auto table = std::make_shared<TLockTable>();
    const TScopedClock clock(QDateTime(QDate(2026, 3, 1), QTime(8, 30), QTimeZone::utc()));
    TLockMgr eva = Manager(table, 1, 11);
    TLockMgr petr = Manager(table, 2, 12);
    ASSERT_TRUE(eva.Acquire("DB", "Objekty", Idt(5), QStringLiteral("editace"), false));
    TLockRec rec;
    // Filled beforehand to show that Info leaves the record untouched when it finds no lock.
    rec.Description = QStringLiteral("nezměněno");
    EXPECT_EQ(petr.Info("DB", "Objekty", Idt(6), rec), ltUnlocked);
    EXPECT_EQ(rec.Description, QStringLiteral("nezměněno"));
    for (TLockMgr* m : {&eva, &petr}) {
        ASSERT_EQ(m->Info("db", "OBJEKTY", Idt(5), rec), ltTemporary);
        EXPECT_EQ(rec.LockUser, 1u);
        EXPECT_EQ(rec.Description, QStringLiteral("editace"));
        EXPECT_EQ(rec.Idt, Idt(5));
    }
    ASSERT_TRUE(eva.Release("DB", "Objekty", Idt(5)));
    EXPECT_EQ(petr.Info("DB", "Objekty", Idt(5), rec), ltUnlocked);
}

// A store that counts the records it is asked for.
class TCountingStore : public TLockTable
{
public:
    // Grows with each Find that reaches this store; the answer itself still comes from TLockTable.
    int Finds = 0;
    std::optional<TLockRec> Find(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                 TDateTime Now) override
    {
        ++Finds;
        return TLockTable::Find(DatabaseName, TableName, Idt, Now);
    }
};

TEST(LockMgr, ATableWithoutLocksIsAnsweredWithoutALookAtItsRecords)
{
    auto temporary = std::make_shared<TCountingStore>();
    auto permanent = std::make_shared<TCountingStore>();
    auto clock = std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc()));
    const TScopedClock pinned(clock);
    TLockMgr eva(temporary, [] { return 1u; }, Name, [] { return 11; }, permanent);
    TLockMgr petr(temporary, [] { return 2u; }, Name, [] { return 12; }, permanent);
    EXPECT_TRUE(petr.Unlocked("DB", "Objekty", Idt(5), false));
    EXPECT_EQ(petr.LastMsg(), QStringLiteral("bez zámku"));
    EXPECT_EQ(temporary->Finds + permanent->Finds, 0) << "no store holds a lock at all";

    // Each of these two locks shares one name with DB and Objekty but not the other, so a check of
    // the table name or the database name alone would be caught.
    ASSERT_TRUE(eva.Acquire("DB", "Jine", Idt(5), QString(), false));
    ASSERT_TRUE(eva.AcquirePermanent("Jina", "Objekty", Idt(5), QString(), PermanentLockNoExpiry));
    // Taking the locks may have searched the stores, so the counts start afresh here.
    temporary->Finds = permanent->Finds = 0;
    EXPECT_TRUE(petr.Unlocked("DB", "Objekty", Idt(5), false)) << "locks of other tables do not count";
    EXPECT_EQ(temporary->Finds + permanent->Finds, 0);
    EXPECT_FALSE(petr.Unlocked("db", "JINE", Idt(5), false)) << "a lock of the table in other letter case counts";
    EXPECT_FALSE(petr.Unlocked("JINA", "objekty", Idt(5), false));

    // An expired lock still makes its table looked at, and goes when met.
    ASSERT_TRUE(eva.Acquire("DB", "Objekty", Idt(7), QString(), false));
    clock->Advance(13 * 3600 * 1000);
    temporary->Finds = 0;
    EXPECT_TRUE(petr.Unlocked("DB", "Objekty", Idt(7), false));
    EXPECT_EQ(temporary->Finds, 1);
    EXPECT_FALSE(temporary->MayHold("DB", "Objekty"));
    // The lock in Jine is 13 hours old as well, but nobody has looked it up since it expired.
    // MayHold therefore speaks of records still stored, not of locks still valid.
    EXPECT_TRUE(temporary->MayHold("db", "jine"));
}

class LockMgrSessions : public AscFixture
{
};

TEST_F(LockMgrSessions, TheLocksOfASessionGoWhenItDisconnects)
{
    TAsc& a = NewClient();
    TAsc& b = NewClient();
    // The session number is asked from the client by callback, so the lock belongs to the very
    // connection that ends below.
    TLockMgr ma(ProcessLockTable(), [] { return 1u; }, Name, [&a] { return a.OwnCID(); });
    TLockMgr mb(ProcessLockTable(), [] { return 2u; }, Name, [&b] { return b.OwnCID(); });
    ASSERT_TRUE(ma.Acquire("DB", "T", Idt(9), QString(), false));
    EXPECT_FALSE(mb.Acquire("DB", "T", Idt(9), QString(), false));
    a.Disconnect();
    EXPECT_TRUE(mb.Acquire("DB", "T", Idt(9), QString(), false));
    // The table outlives this test, so the lock is taken out of it again.
    EXPECT_TRUE(mb.Release("DB", "T", Idt(9)));
}

} // namespace lockmgrtest
