// Permanent locks of the lock manager beside its temporary ones: who they
// keep out, how a refusal names them, and what releases them. Each manager
// works over tables of its own test.
#include "kernel/server/LockMgr.h"

#include "kernel/base/DateTime.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace lockmgrpermanenttest {

namespace {

const QString Db = QStringLiteral("DB");
const QString Tbl = QStringLiteral("Objekty");

// Varies just the last part, so different numbers give different objects of one table.
TGrfIdt Idt(int32_t Number)
{
    return TGrfIdt::Make(1, 2, 0, Number);
}

struct TLocks
{
    // Managers made from one TLocks share these two tables, which is how Petr comes to see what
    // Eva locked.
    TLockTablePtr Temporary = std::make_shared<TLockTable>();
    TLockTablePtr Permanent = std::make_shared<TLockTable>();
    // User 1 (Eva) in session 11, user 2 (Petr) in session 12.
    TLockMgr Of(uint32_t User)
    {
        // User goes into the callbacks by value, so a manager keeps its identity after Of returns;
        // user 1 gives session 10 + 1 = 11.
        return TLockMgr(
            Temporary, [User] { return User; },
            [](uint32_t Id) { return Id == 1 ? QStringLiteral("Eva") : QStringLiteral("Petr"); },
            [User] { return int32_t(10 + User); }, Permanent);
    }
};

class LockMgrPermanent : public testing::Test
{
public:
    // The clock stands still, so a text built later from Now() shows the same time as the lock.
    const TScopedClock Clock{QDateTime(QDate(2026, 3, 1), QTime(8, 30), QTimeZone::utc())};
    // Has to stay above Eva and Petr: members are initialised in the order of declaration, and
    // both are made from it.
    TLocks Locks;
    TLockMgr Eva = Locks.Of(1);
    TLockMgr Petr = Locks.Of(2);
};

} // namespace

TEST_F(LockMgrPermanent, KeepsOthersOutAndNamesTheLockWithoutEnd)
{
    ASSERT_TRUE(Eva.AcquirePermanent(Db, Tbl, Idt(1), QStringLiteral("oprava"), PermanentLockNoExpiry));
    EXPECT_EQ(Eva.LastMsg(), QStringLiteral("zamknuto Ok"));
    TLockRec rec;
    // The lock taken as DB and Objekty is found as db and OBJEKTY: the letter case of the names
    // does not count.
    ASSERT_EQ(Petr.Info("db", "OBJEKTY", Idt(1), rec), ltPermanent);
    EXPECT_EQ(rec.LockUser, 1u);
    EXPECT_EQ(rec.ExpireTime, 401768.0);
    // Ignoring one's own locks does not help against a lock of another user.
    EXPECT_FALSE(Petr.Unlocked(Db, Tbl, Idt(1), true));
    EXPECT_EQ(Petr.LastMsg(), QStringLiteral("trvale uzamčeno uživatelem Eva (od ") + DateTimeToStr(Now()) +
                                  QStringLiteral(") z důvodu oprava"));
    EXPECT_FALSE(Petr.Acquire(Db, Tbl, Idt(1), QString(), true));
    // The holder herself is kept out unless she ignores her own locks.
    EXPECT_FALSE(Eva.Unlocked(Db, Tbl, Idt(1), false));
    EXPECT_TRUE(Eva.Unlocked(Db, Tbl, Idt(1), true));
    EXPECT_FALSE(Eva.AcquirePermanent(Db, Tbl, Idt(1), QString(), PermanentLockNoExpiry))
        << "a second permanent lock of the same object is refused";
}

TEST_F(LockMgrPermanent, ALockEndingBeforeTheLastDayIsNamedWithItsEnd)
{
    // One day less than the no-expiry value already counts as a real end, so the text opens with
    // "do" and the date instead of "trvale". The empty reason leaves out the "z důvodu" part.
    const TDateTime lastButOne = PermanentLockNoExpiry - 1.0;
    ASSERT_TRUE(Eva.AcquirePermanent(Db, Tbl, Idt(2), QString(), lastButOne));
    EXPECT_FALSE(Petr.Unlocked(Db, Tbl, Idt(2), false));
    EXPECT_EQ(Petr.LastMsg(), QStringLiteral("do ") + DateTimeToStr(lastButOne) +
                                  QStringLiteral(" uzamčeno uživatelem Eva (od ") + DateTimeToStr(Now()) +
                                  QLatin1Char(')'));
    EXPECT_TRUE(Petr.LastMsg().contains(QStringLiteral("2999")));
}

TEST_F(LockMgrPermanent, ALockWithADateInThePastHasNoEffect)
{
    // Taking the lock succeeds even with an end a day ago; it is the lookups below that treat it
    // as absent.
    EXPECT_TRUE(Eva.AcquirePermanent(Db, Tbl, Idt(3), QString(), Now() - 1.0));
    TLockRec rec;
    EXPECT_EQ(Petr.Info(Db, Tbl, Idt(3), rec), ltUnlocked);
    EXPECT_TRUE(Petr.Unlocked(Db, Tbl, Idt(3), false));
}

TEST_F(LockMgrPermanent, TemporaryLocksAndReleases)
{
    ASSERT_TRUE(Eva.AcquirePermanent(Db, Tbl, Idt(4), QString(), PermanentLockNoExpiry));
    // Her own permanent lock, ignored, already keeps the others out.
    EXPECT_TRUE(Eva.Acquire(Db, Tbl, Idt(4), QStringLiteral("editace"), true));
    EXPECT_EQ(Locks.Temporary->Count(), 0);
    // Nothing temporary was stored, yet the release reports success, and just the message tells
    // that the permanent lock stays.
    EXPECT_TRUE(Eva.Release(Db, Tbl, Idt(4)));
    EXPECT_EQ(Eva.LastMsg(), QStringLiteral("zůstává trvalý zámek"));
    TLockRec rec;
    EXPECT_EQ(Eva.Info(Db, Tbl, Idt(4), rec), ltPermanent);

    EXPECT_FALSE(Petr.ReleasePermanent(Db, Tbl, Idt(4), false));
    EXPECT_EQ(Petr.LastMsg(), QStringLiteral("uzamčeno uživatelem Eva"));
    EXPECT_FALSE(Petr.ReleasePermanent(Db, Tbl, Idt(5), false));
    EXPECT_EQ(Petr.LastMsg(), QStringLiteral("pokus o odemknutí nezamčeného"));
    ASSERT_TRUE(Petr.Acquire(Db, Tbl, Idt(5), QString(), false));
    // The right of all users does not turn this call into a release of temporary locks: the one on
    // object 5 survives, as Info shows.
    EXPECT_FALSE(Petr.ReleasePermanent(Db, Tbl, Idt(5), true));
    EXPECT_EQ(Petr.LastMsg(), QStringLiteral("pokus o odemknutí dočasného zámku"));
    EXPECT_EQ(Petr.Info(Db, Tbl, Idt(5), rec), ltTemporary);

    EXPECT_TRUE(Petr.ReleasePermanent(Db, Tbl, Idt(4), true)) << "with the right of all users";
    EXPECT_EQ(Petr.LastMsg(), QStringLiteral("odemknuto Ok"));
    EXPECT_EQ(Eva.Info(Db, Tbl, Idt(4), rec), ltUnlocked);
    ASSERT_TRUE(Eva.AcquirePermanent(Db, Tbl, Idt(6), QString(), PermanentLockNoExpiry));
    EXPECT_TRUE(Eva.ReleasePermanent(Db, Tbl, Idt(6), false)) << "her own";
}

} // namespace lockmgrpermanenttest
