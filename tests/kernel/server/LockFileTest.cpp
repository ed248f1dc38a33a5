// Permanent locks kept in the table "Locks" of the lock database of the
// embedded server: they outlive the manager that took them, their writes go
// into the archive's open step, and they are cleared by range and by expiry.
#include "kernel/server/AscFixture.h"

#include "kernel/server/LockFile.h"
#include "kernel/server/LockMgr.h"
#include "kernel/server/StandInServer.h"
#include "support/EmptyRegistry.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace lockfiletest {

using namespace asctest;

namespace {

const QString Tbl = QStringLiteral("Objekty");
const QString Other = QStringLiteral("Jiné");

// The level counts when identifiers are ordered, and Clear works on a range of them, so a test can
// put a record outside a range by its level.
TGrfIdt Idt(int32_t Number, uint16_t Level = 2)
{
    return TGrfIdt::Make(1, Level, 0, Number);
}

// Hands the lock code the database manager, the server client and the archive. The members can be
// changed during a test; one test takes the client away.
class TLocksRegistry : public TEmptyRegistry
{
public:
    std::shared_ptr<IidaManager> Ida;
    IAscPtr Asc;
    IArchiveMgrPtr Archive;
    std::shared_ptr<IidaManager> GetIda() const override { return Ida; }
    IAscPtr GetAsc() const override { return Asc; }
    IArchiveMgrPtr GetArchive() const override { return Archive; }
};

} // namespace

class LockTable : public AscFixture
{
protected:
    // Fills the registry from the logged-in client before Map publishes it, so that lock code
    // never meets it half filled. Db is the lock database as the server names it, and the tests
    // use it for every lock meant to be stored.
    void SetUp() override
    {
        AscFixture::SetUp();
        TAsc& asc = NewClient();
        ASSERT_NE(LoginAdmin(asc), 0u);
        Registry->Ida = Clients[0].Ida;
        Registry->Asc = Clients[0].Asc;
        Registry->Archive = Archive;
        Map = Registry;
        Db = asc.GetDbProxy(ltGrf);
        ASSERT_FALSE(Db.isEmpty());
    }
    // Map is cleared first, so that the base teardown runs without this registry.
    void TearDown() override
    {
        Map.reset();
        AscFixture::TearDown();
    }
    // User 1 (Eva) and user 2 (Petr), each in a session of its own.
    std::unique_ptr<TLockMgr> Manager(uint32_t User)
    {
        // Sessions are 11 for Eva and 12 for Petr. The managers share the table Temporary, while
        // permanent locks pass between them only through the store. User is captured by value,
        // since the manager outlives this call.
        auto mgr = std::make_unique<TLockMgr>(
            Temporary, [User] { return User; },
            [](uint32_t Id) { return Id == 1 ? QStringLiteral("Eva") : QStringLiteral("Petr"); },
            [User] { return int32_t(10 + User); });
        mgr->Activate();
        return mgr;
    }
    // Steps of other kinds are left out, so the counts in the tests are of database writes alone.
    QList<TStandInArchiveStep> DbSteps() const { return Archive->StepsOf(TStandInArchiveStep::skDb); }

    // Holds the time still for the whole test, which lets lock times be compared for exact
    // equality with Now().
    const TScopedClock Clock{QDateTime(QDate(2026, 3, 1), QTime(8, 30), QTimeZone::utc())};
    std::shared_ptr<TLocksRegistry> Registry = std::make_shared<TLocksRegistry>();
    // Kept under its own type, because the registry's pointer to the interface does not offer the
    // recorded steps.
    std::shared_ptr<TStandInArchiveMgr> Archive = std::make_shared<TStandInArchiveMgr>();
    TLockTablePtr Temporary = std::make_shared<TLockTable>();
    QString Db;
};

TEST_F(LockTable, APermanentLockOutlivesTheManagerThatTookIt)
{
    {
        // The block destroys Eva's manager, so the lock can reach Petr's only through the table.
        auto eva = Manager(1);
        ASSERT_TRUE(eva->AcquirePermanent(Db, Tbl, Idt(7), QStringLiteral("oprava"), PermanentLockNoExpiry))
            << eva->LastMsg().toStdString();
        eva->Deactivate();
    }
    // A manager of the next start of the program reads it from the table.
    auto petr = Manager(2);
    TLockRec rec;
    // The letter case of the database and the table is changed on purpose: a lock is found under
    // either spelling.
    ASSERT_EQ(petr->Info(Db.toLower(), Tbl.toUpper(), Idt(7), rec), ltPermanent);
    EXPECT_EQ(rec.LockUser, 1u);
    EXPECT_EQ(rec.ExpireTime, PermanentLockNoExpiry);
    EXPECT_EQ(rec.Description, QStringLiteral("oprava"));
    EXPECT_EQ(rec.LockTime, Now());
    EXPECT_FALSE(petr->Unlocked(Db, Tbl, Idt(7), true));
    EXPECT_TRUE(petr->LastMsg().startsWith(QStringLiteral("trvale uzamčeno uživatelem Eva")))
        << petr->LastMsg().toStdString();
    // The last argument decides about another user's lock: with false Petr is refused, with true
    // he releases Eva's.
    EXPECT_FALSE(petr->ReleasePermanent(Db, Tbl, Idt(7), false));
    EXPECT_TRUE(petr->ReleasePermanent(Db, Tbl, Idt(7), true));
    EXPECT_EQ(Manager(1)->Info(Db, Tbl, Idt(7), rec), ltUnlocked);

    const ILockFilePtr file = TLockFile::Attach(Db, cLocksTable, false);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetTableInfo().FileType, ftLock);
    // A release removes the record; it does not just mark the lock as ended.
    EXPECT_EQ(file->RecordCount(), 0);
}

TEST_F(LockTable, LockWritesGoIntoTheArchiveTemporaryOnesDoNot)
{
    auto eva = Manager(1);
    ASSERT_TRUE(eva->Acquire(Db, Tbl, Idt(1), QStringLiteral("editace"), false));
    ASSERT_TRUE(eva->Release(Db, Tbl, Idt(1)));
    EXPECT_TRUE(DbSteps().isEmpty());

    ASSERT_TRUE(eva->AcquirePermanent(Db, Tbl, Idt(2), QString(), 46200.0));
    ASSERT_TRUE(eva->ReleasePermanent(Db, Tbl, Idt(2), false));
    const QList<TStandInArchiveStep> steps = DbSteps();
    // One step for the taking and one for the release; the temporary lock before them left none.
    // The taking has no old record and the release no new one, which is how the archive tells an
    // insertion from a deletion.
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].TableName, cLocksTable);
    EXPECT_EQ(steps[0].Idt, Idt(2));
    EXPECT_TRUE(steps[0].OldRec.isEmpty());
    EXPECT_FALSE(steps[0].NewRec.isEmpty());
    EXPECT_FALSE(steps[1].OldRec.isEmpty());
    EXPECT_TRUE(steps[1].NewRec.isEmpty());
}

TEST_F(LockTable, ClearTakesTheLocksOfOneTableInTheRangeAndNoOthers)
{
    auto eva = Manager(1);
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(eva->AcquirePermanent(Db, Tbl, Idt(n), QString(), PermanentLockNoExpiry));
    // The same number as the first lock but at level 9, so it is a record of its own.
    ASSERT_TRUE(eva->AcquirePermanent(Db, Tbl, Idt(1, 9), QString(), PermanentLockNoExpiry));
    ASSERT_TRUE(eva->AcquirePermanent(Db, Other, Idt(2), QString(), PermanentLockNoExpiry));
    ASSERT_TRUE(eva->Acquire(Db, Tbl, Idt(5), QString(), false));
    ASSERT_TRUE(eva->Acquire(Db, Tbl, Idt(50, 9), QString(), false));

    // Both ends belong to the range: of the numbers 1 to 5 at level 2, 2 and 5 go and 1 stays.
    eva->Clear(Db, Tbl, Idt(2), Idt(5));
    TLockRec rec;
    EXPECT_EQ(eva->Info(Db, Tbl, Idt(1), rec), ltPermanent);
    EXPECT_EQ(eva->Info(Db, Tbl, Idt(2), rec), ltUnlocked);
    EXPECT_EQ(eva->Info(Db, Tbl, Idt(4), rec), ltUnlocked);
    EXPECT_EQ(eva->Info(Db, Tbl, Idt(5), rec), ltUnlocked) << "the temporary lock goes too";
    EXPECT_EQ(eva->Info(Db, Tbl, Idt(1, 9), rec), ltPermanent) << "a higher level lies beyond the range";
    EXPECT_EQ(eva->Info(Db, Other, Idt(2), rec), ltPermanent);

    // The whole identifier range, as when the graphic file is deleted.
    eva->Clear(Db, Tbl, TGrfIdt::Make(0, 0, INT32_MIN, INT32_MIN), TGrfIdt::Make(255, 65535, INT32_MAX, INT32_MAX));
    EXPECT_EQ(eva->Info(Db, Tbl, Idt(1), rec), ltUnlocked);
    EXPECT_EQ(eva->Info(Db, Tbl, Idt(1, 9), rec), ltUnlocked);
    EXPECT_EQ(eva->Info(Db, Tbl, Idt(50, 9), rec), ltUnlocked);
    EXPECT_EQ(eva->Info(Db, Other, Idt(2), rec), ltPermanent);
}

TEST_F(LockTable, ClearExpiredKeepsTheLocksStillInForce)
{
    auto eva = Manager(1);
    const TDateTime minute = 1.0 / 1440;
    // At 8:30 the first lock gets until 8:31 and the second until the same time the next day.
    ASSERT_TRUE(eva->AcquirePermanent(Db, Tbl, Idt(1), QString(), Now() + minute));
    ASSERT_TRUE(eva->AcquirePermanent(Db, Tbl, Idt(2), QString(), Now() + 1.0));
    const ILockFilePtr file = TLockFile::Attach(Db, cLocksTable, false);
    ASSERT_TRUE(file);
    {
        // Moves the clock to 8:32 for this block only. Afterwards it is 8:30 again, when the first
        // lock would still be in force, so the failed Read below shows that its record is gone and
        // not merely expired.
        const TScopedClock later{QDateTime(QDate(2026, 3, 1), QTime(8, 32), QTimeZone::utc())};
        TLockRec rec;
        EXPECT_EQ(eva->Info(Db, Tbl, Idt(1), rec), ltUnlocked) << "expired a minute ago";
        EXPECT_EQ(file->RecordCount(), 2) << "an expired lock stays until it is cleared";
        ASSERT_TRUE(file->ClearExpired());
    }
    EXPECT_EQ(file->RecordCount(), 1);
    TLockRec rec;
    EXPECT_FALSE(file->Read(Tbl, Idt(1), rec));
    ASSERT_TRUE(file->Read(Tbl, Idt(2), rec));
    // Read is given no database, so the lock's database name has to come from the file.
    EXPECT_EQ(rec.DatabaseName, file->GetDatabaseName());
}

TEST_F(LockTable, APermanentLockOfAnotherDatabaseIsRefusedNotStoredUnderTheLockDatabase)
{
    auto eva = Manager(1);
    EXPECT_FALSE(eva->AcquirePermanent(QStringLiteral("JINADB"), Tbl, Idt(3), QString(), PermanentLockNoExpiry));
    EXPECT_EQ(eva->LastMsg(), QStringLiteral("chyba při zápisu trvalého zámku"));
    TLockRec rec;
    // Stored under the lock database, the lock would wrongly block the record with the same table
    // and identifier there.
    EXPECT_EQ(eva->Info(Db, Tbl, Idt(3), rec), ltUnlocked);
    EXPECT_EQ(eva->Info(QStringLiteral("JINADB"), Tbl, Idt(3), rec), ltUnlocked);
}

// The lock table keeps the locks of its own database only: a record of
// another database is answered without a look into it, while the lock
// database's own locks hold under any letter case of its name.
TEST_F(LockTable, OnlyTheLockDatabaseIsLookedIntoAndItsLocksStillHold)
{
    auto eva = Manager(1);
    ASSERT_TRUE(eva->AcquirePermanent(Db, Tbl, Idt(4), QString(), PermanentLockNoExpiry));
    auto petr = Manager(2);
    TLockRec rec;
    // Upper case here and lower case below, so at least one differs from the name as the server
    // spells it.
    EXPECT_EQ(petr->Info(Db.toUpper(), Tbl, Idt(4), rec), ltPermanent);
    EXPECT_EQ(rec.LockUser, 1u);
    EXPECT_FALSE(petr->Unlocked(Db.toLower(), Tbl, Idt(4), false));
    // Same table and identifier, only another database: Eva's lock must not be told for it.
    EXPECT_EQ(petr->Info(QStringLiteral("JINADB"), Tbl, Idt(4), rec), ltUnlocked);
    EXPECT_TRUE(petr->Unlocked(QStringLiteral("JINADB"), Tbl, Idt(4), false));
    // LastMsg is set on success too, so no text of an earlier refusal is left in it.
    EXPECT_EQ(petr->LastMsg(), QStringLiteral("bez zámku"));
}

TEST_F(LockTable, WithoutTheServerClientPermanentLocksAreRefused)
{
    // Taken away after SetUp, which needed the client for Db, and before the manager is activated.
    Registry->Asc.reset();
    auto eva = Manager(1);
    EXPECT_FALSE(eva->AcquirePermanent(Db, Tbl, Idt(3), QString(), PermanentLockNoExpiry));
    EXPECT_EQ(eva->LastMsg(), QStringLiteral("chyba při zápisu trvalého zámku"));
    EXPECT_TRUE(eva->Acquire(Db, Tbl, Idt(3), QString(), false)) << "temporary locks need no table";
}

} // namespace lockfiletest
