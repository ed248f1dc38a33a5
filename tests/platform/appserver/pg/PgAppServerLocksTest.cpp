// The remote application server's temporary locks: kept on the server for
// every client, taken in one statement, always in the caller's own name.
#include "tests/platform/appserver/pg/PgAppWorld.h"


#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <thread>

namespace karbo::test::pgapp {

namespace {

const QString cDb = QStringLiteral("KarbolinexGrf");

// Kind, Level and Specif are fixed, so two records of these tests differ by Number alone, and a
// range such as Idt(0) to Idt(100) is a plain range of numbers.
TGrfIdt Idt(int32_t Number)
{
    TGrfIdt i;
    i.Kind = 3;
    i.Level = 7;
    i.Specif = 11;
    i.Number = Number;
    return i;
}

} // namespace

// Gives each test two clients, A and B, logged in as two new users without administrator's rights,
// and a table name of its own. A and B are members, so they live until the test's object is
// destroyed.
class PgAppLocksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG_APP();
        FLoginA = NewUser(QStringLiteral("heslo-A-3"), FIdA, false);
        FLoginB = NewUser(QStringLiteral("heslo-B-3"), FIdB, false);
        QString error;
        ASSERT_TRUE(A.Connect(error)) << error.toStdString();
        ASSERT_TRUE(B.Connect(error)) << error.toStdString();
        // The login must return the very id the user was made with, because the tests compare it
        // with the holder the server writes into the locks. A failed ASSERT in SetUp also keeps
        // the test's body from running.
        ASSERT_EQ(A.Login(FLoginA, QStringLiteral("heslo-A-3"), error), FIdA) << error.toStdString();
        ASSERT_EQ(B.Login(FLoginB, QStringLiteral("heslo-B-3"), error), FIdB) << error.toStdString();
        // Locks are counted and listed by table name, so a drawn name keeps the rows of the other
        // tests out. The table itself need not exist to be named in a lock.
        FTable = QStringLiteral("Objekty%1").arg(QRandomGenerator::global()->bounded(1000000));
    }
    void TearDown() override { Map.reset(); }
    static QString NewUser(const QString& Password, uint32_t& Id, bool Admin)
    {
        return TPgAppWorld::Get().NewUser(QStringLiteral("L"), Password, Id, Admin);
    }
    // The manager works through this client's session, so what it acquires is held in that
    // session's name.
    std::shared_ptr<TLockMgr> Manager(TPgClient& C, uint32_t UserID) { return ClientLockManager(C.Asc, UserID); }
    // Counts the rows in the server's own table, past the functions the clients use. tbl_key holds
    // the name in lower case, so the name is lowered for the comparison.
    int CountRows() const
    {
        return TPgCluster::Get()
            .Psql(QStringLiteral("SELECT count(*) FROM karbo_srv.\"<TempLocks>\" WHERE tbl_key = lower('%1')")
                      .arg(FTable))
            .toInt();
    }

    TPgClient A, B;
    QString FLoginA, FLoginB, FTable;
    uint32_t FIdA = 0, FIdB = 0;
};

// Follows one record through both managers: taken by A, refused to B with the holder's name,
// released by A and taken by B.
TEST_F(PgAppLocksTest, OneClientsTemporaryLockStopsTheOthersAcquireWithItsName)
{
    const auto a = Manager(A, FIdA);
    const auto b = Manager(B, FIdB);
    ASSERT_TRUE(a->Acquire(cDb, FTable, Idt(1), QStringLiteral("oprava"), false)) << a->LastMsg().toStdString();
    EXPECT_EQ(CountRows(), 1) << "the lock is on the server, not in the process";
    // The table of locks inside this process knows nothing of the record, though A's client lives
    // in this very process.
    EXPECT_TRUE(ProcessLockTable()->Find(cDb, FTable, Idt(1), Now()) == std::nullopt);

    EXPECT_FALSE(b->Acquire(cDb, FTable, Idt(1), QStringLiteral("jiná"), false));
    // The message begins with the holder's login and ends with the reason he gave; what stands
    // between them is not compared.
    EXPECT_TRUE(b->LastMsg().startsWith(QStringLiteral("dočasně uzamčeno uživatelem ") + FLoginA))
        << b->LastMsg().toStdString();
    EXPECT_TRUE(b->LastMsg().endsWith(QStringLiteral(" z důvodu oprava"))) << b->LastMsg().toStdString();
    TLockRec rec;
    EXPECT_EQ(b->Info(cDb, FTable, Idt(1), rec), ltTemporary);
    EXPECT_EQ(rec.LockUser, FIdA);
    // LockUser is the user and Owner the session that holds the lock, so two programs of one user
    // can be told apart.
    EXPECT_EQ(rec.Owner, A.Asc->OwnCID());
    // Times are counted in days, so 0.5 is twelve hours and the tolerance of 1e-6 is less than a
    // tenth of a second.
    EXPECT_NEAR(rec.ExpireTime - rec.LockTime, 0.5, 1e-6);

    // Another record is free; the own lock is taken again.
    EXPECT_TRUE(b->Acquire(cDb, FTable, Idt(2), QString(), false)) << b->LastMsg().toStdString();
    // The holder may acquire his record again, here with another reason, without releasing it
    // first.
    EXPECT_TRUE(a->Acquire(cDb, FTable, Idt(1), QStringLiteral("znovu"), false)) << a->LastMsg().toStdString();
    // B cannot release A's lock; A can, and then B takes it.
    EXPECT_FALSE(b->Release(cDb, FTable, Idt(1)));
    EXPECT_TRUE(a->Release(cDb, FTable, Idt(1))) << a->LastMsg().toStdString();
    EXPECT_TRUE(b->Acquire(cDb, FTable, Idt(1), QString(), false)) << b->LastMsg().toStdString();
    // Seen from A the record is locked now, as B is another holder.
    EXPECT_FALSE(a->Unlocked(cDb, FTable, Idt(1), false));
}

// A list runs over a table's records with one listing of its locks, not a
// request for each record; the listing answers what Info answers record by
// record: the locks in force of the table, with their holders.
TEST_F(PgAppLocksTest, ATablesLocksAreListedAtOnceAsEachRecordsInfoAnswersThem)
{
    const auto a = Manager(A, FIdA);
    const auto b = Manager(B, FIdB);
    QList<std::pair<TLockType, TLockRec>> locks;
    // True means that the listing was answered, not that it holds anything: a table without locks
    // gives true and an empty list.
    ASSERT_TRUE(b->TableInfo(cDb, FTable, locks));
    EXPECT_TRUE(locks.isEmpty());
    ASSERT_TRUE(a->Acquire(cDb, FTable, Idt(1), QStringLiteral("oprava"), false)) << a->LastMsg().toStdString();
    // 70000 does not fit into 16 bits. Cut to them it would come back as 4464, and the comparison
    // with Info would fail.
    ASSERT_TRUE(a->Acquire(cDb, FTable, Idt(70000), QString(), false)) << a->LastMsg().toStdString();
    // The other table's name begins with FTable, so a comparison by prefix would list three locks
    // instead of two.
    ASSERT_TRUE(b->Acquire(cDb, FTable + QStringLiteral("x"), Idt(2), QString(), false)) << "another table's";
    // Asked for in upper case, as the name of a table counts without regard to case.
    ASSERT_TRUE(b->TableInfo(cDb, FTable.toUpper(), locks)) << "the server lists the table's locks at once";
    ASSERT_EQ(locks.size(), 2);
    for (const auto& [type, lock] : std::as_const(locks)) {
        TLockRec each;
        EXPECT_EQ(type, ltTemporary);
        // Asks for the same record singly; the two answers must agree in identity, reason and time
        // of expiry.
        ASSERT_EQ(b->Info(cDb, FTable, lock.Idt, each), ltTemporary) << lock.Idt.Number;
        EXPECT_EQ(lock.Idt, each.Idt);
        EXPECT_EQ(lock.LockUser, FIdA);
        EXPECT_EQ(lock.Owner, A.Asc->OwnCID());
        EXPECT_EQ(lock.Description, each.Description);
        // Both values come from the same stored lock, so the tolerance is far below a millisecond.
        EXPECT_NEAR(lock.ExpireTime, each.ExpireTime, 1e-9);
    }
    // A released lock is gone from the listing, as from the record's Info.
    ASSERT_TRUE(a->Release(cDb, FTable, Idt(1)));
    // The list still holds two entries from the call before. One entry afterwards shows that
    // TableInfo replaces the content and does not append to it.
    ASSERT_TRUE(b->TableInfo(cDb, FTable, locks));
    ASSERT_EQ(locks.size(), 1);
    EXPECT_EQ(locks[0].second.Idt, Idt(70000));
}

// Goes below the managers to the stores themselves, where the caller fills in the whole lock
// record and could name any user and session in it.
TEST_F(PgAppLocksTest, TheServerNamesTheHolderAndReleasesOnlyTheCallersOwn)
{
    // One store for each session: the host and the session's number choose it, so the two act on
    // the same server in different names.
    const TLockStorePtr storeA = SharedLockStore(TPgAppWorld::Get().Host(), A.Asc->OwnCID());
    const TLockStorePtr storeB = SharedLockStore(TPgAppWorld::Get().Host(), B.Asc->OwnCID());
    ASSERT_TRUE(storeA && storeB);
    // B's request says that A holds the lock; the server writes B.
    const TDateTime now = Now();
    std::optional<TLockRec> holder;
    ASSERT_TRUE(storeB->PutIfFree(TLockRec{cDb, FTable, Idt(5), FIdA, A.Asc->OwnCID(), now, now + 0.5, QString()},
                                  now, {}, holder));
    // Read through A's store, so the answer is the server's record and not B's own copy of what it
    // sent.
    const auto held = storeA->Find(cDb, FTable, Idt(5), now);
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->LockUser, FIdB);
    EXPECT_EQ(held->Owner, B.Asc->OwnCID());
    // A's unconditional put or removal does not take B's lock away.
    EXPECT_FALSE(storeA->Put(TLockRec{cDb, FTable, Idt(5), FIdA, A.Asc->OwnCID(), now, now + 0.5, QString()}));
    EXPECT_FALSE(storeA->Remove(cDb, FTable, Idt(5)));
    // The range from 0 to 100 takes in record 5. No result of Clear is looked at, so the next
    // lookup shows whether B's lock survived.
    storeA->Clear(cDb, FTable, Idt(0), Idt(100));
    ASSERT_TRUE(storeA->Find(cDb, FTable, Idt(5), now).has_value());
    EXPECT_EQ(storeA->Find(cDb, FTable, Idt(5), now)->LockUser, FIdB);
    // A lock longer than half a day is cut to half a day.
    ASSERT_TRUE(storeB->PutIfFree(TLockRec{cDb, FTable, Idt(6), FIdB, 0, now, now + 30, QString()}, now, {}, holder));
    // The request asked for thirty days; the server keeps the lock and shortens it to 0.5.
    const auto cut = storeB->Find(cDb, FTable, Idt(6), now);
    ASSERT_TRUE(cut.has_value());
    EXPECT_NEAR(cut->ExpireTime - cut->LockTime, 0.5, 1e-6);
    // The holder himself may remove it, and A's store sees the record free at once.
    EXPECT_TRUE(storeB->Remove(cDb, FTable, Idt(5)));
    EXPECT_FALSE(storeA->Find(cDb, FTable, Idt(5), now).has_value());
}

// Shows two ways in which a session ends, cut off by the server and by its own disconnect, and
// counts the rows left after each.
TEST_F(PgAppLocksTest, ALeavingOrVanishedClientsLocksHoldNothing)
{
    const auto a = Manager(A, FIdA);
    ASSERT_TRUE(a->Acquire(cDb, FTable, Idt(1), QString(), false));
    {
        // The inner block ends this client's life before the rows are counted below.
        TPgClient c;
        QString error;
        uint32_t id = 0;
        const QString login = NewUser(QStringLiteral("heslo-C-3"), id, false);
        ASSERT_TRUE(c.Connect(error)) << error.toStdString();
        ASSERT_EQ(c.Login(login, QStringLiteral("heslo-C-3"), error), id) << error.toStdString();
        const auto m = Manager(c, id);
        ASSERT_TRUE(m->Acquire(cDb, FTable, Idt(2), QString(), false));
        // Its backends are cut off: the lock of a client that has gone
        // holds nothing, and the next client table drops it.
        TPgCluster::Get().Psql(QStringLiteral("SELECT pg_terminate_backend(conn_pid), pg_terminate_backend(user_pid) "
                                              "FROM karbo_srv.clients WHERE cid = %1")
                                   .arg(c.Asc->OwnCID()));
        const auto b = Manager(B, FIdB);
        // pg_terminate_backend only sends a signal and does not wait, so this asks again for up to
        // 50 times 100 ms. In each round the comma operator refreshes the client table first and
        // looks at the lock after it.
        for (int i = 0; i < 50 && (B.Asc->UpdateClients(), !b->Unlocked(cDb, FTable, Idt(2), false)); ++i)
            QThread::msleep(100);
        // If the loop ran out without the lock becoming free, it is this check that fails.
        EXPECT_TRUE(b->Acquire(cDb, FTable, Idt(2), QString(), false)) << b->LastMsg().toStdString();
    }
    // A's lock on record 1 and B's on record 2; the row of the vanished client on record 2 is no
    // longer there beside B's.
    EXPECT_EQ(CountRows(), 2);
    A.Asc->Disconnect();
    // Only B's row is left.
    EXPECT_EQ(CountRows(), 1) << "a disconnect drops the session's locks";
    const auto b = Manager(B, FIdB);
    EXPECT_TRUE(b->Acquire(cDb, FTable, Idt(1), QString(), false)) << b->LastMsg().toStdString();
}

// A program that dies (killed, crashed) asks nothing of the server any
// more: its lock is free to every other client at once, without anybody
// reading the client table first, whichever function looks at it.
TEST_F(PgAppLocksTest, ADeadClientsLockIsFreeAtOnceWithoutAClientTableRead)
{
    TPgClient c;
    QString error;
    uint32_t id = 0;
    const QString login = NewUser(QStringLiteral("heslo-D-3"), id, false);
    ASSERT_TRUE(c.Connect(error)) << error.toStdString();
    ASSERT_EQ(c.Login(login, QStringLiteral("heslo-D-3"), error), id) << error.toStdString();
    const auto m = Manager(c, id);
    ASSERT_TRUE(m->Acquire(cDb, FTable, Idt(5), QStringLiteral("posun"), false));
    ASSERT_TRUE(m->Acquire(cDb, FTable, Idt(6), QStringLiteral("posun"), false));
    // A client has two backends, conn_pid and user_pid. They are read while its row is still there
    // and joined by a comma to fit the array literal: 41 and 42 become '{41,42}'.
    const QString pids = TPgCluster::Get().Psql(
        QStringLiteral("SELECT conn_pid || ',' || user_pid FROM karbo_srv.clients WHERE cid = %1").arg(c.Asc->OwnCID()));
    TPgCluster::Get().Psql(QStringLiteral("SELECT pg_terminate_backend(p) FROM unnest('{%1}'::integer[]) p").arg(pids));
    // Waits at most five seconds until both backends have left pg_stat_activity. Only this system
    // view is read, since reading the client table would itself drop the session and spoil what
    // the test is to show.
    for (int i = 0; i < 50 && TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid "
                                                                     "= ANY('{%1}'::integer[])").arg(pids)) != u'0';
         ++i)
        QThread::msleep(100);
    const auto b = Manager(B, FIdB);
    TLockRec rec;
    EXPECT_EQ(b->Info(cDb, FTable, Idt(5), rec), ltUnlocked) << "the dead holder's lock is not shown";
    EXPECT_TRUE(b->Acquire(cDb, FTable, Idt(5), QString(), false)) << b->LastMsg().toStdString();
    EXPECT_EQ(b->Info(cDb, FTable, Idt(5), rec), ltTemporary);
    EXPECT_EQ(rec.LockUser, FIdB) << "the lock is B's now";
    // Record 6 is acquired without Info before it, so Acquire has to notice the dead holder by
    // itself.
    EXPECT_TRUE(b->Acquire(cDb, FTable, Idt(6), QString(), false)) << b->LastMsg().toStdString();
    // The session is gone from the client table too.
    B.Asc->UpdateClients();
    // A user without a session is answered by a record with an empty name.
    EXPECT_EQ(B.Asc->FindClient(id).UserName, QString());
}

// The memory store of a user whose programs all died goes with whichever
// program comes next, another user's too, who may not drop it himself; a
// user of whom any program runs keeps his.
TEST_F(PgAppLocksTest, TheMemoryStoresOfAUserWhoseProgramsDiedGoWithAnotherUsersProgram)
{
    uint32_t id = 0;
    const QString dead = NewUser(QStringLiteral("heslo-E-3"), id, false);
    // Each half is 40 random bits written as ten hexadecimal digits and padded with zeros, so 0x1f
    // becomes 000000001f. Both together give a name of fixed length.
    const auto store = [] {
        return QStringLiteral("nx_client_%1%2")
            .arg(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 10, 16, QLatin1Char('0'))
            .arg(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 10, 16, QLatin1Char('0'));
    };
    const QString deadStore = store(), liveStore = store();
    // SET ROLE makes the schema and its table the property of Owner. His name is in double quotes,
    // because PostgreSQL would otherwise fold it to lower case.
    const auto made = [](const QString& Owner, const QString& Store) {
        TPgCluster::Get().Psql(QStringLiteral("SET ROLE \"%1\"; CREATE SCHEMA %2; CREATE TABLE %2.t (x integer)")
                                   .arg(Owner, Store));
        return TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = '%1'").arg(Store)) ==
               u'1';
    };
    ASSERT_TRUE(made(dead, deadStore));
    ASSERT_TRUE(made(FLoginA, liveStore)) << "A's program runs";
    const auto exists = [](const QString& Store) {
        return TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = '%1'").arg(Store)) ==
               u'1';
    };
    TPgAppLink b(TPgAppWorld::Get().As(FLoginB, QStringLiteral("heslo-B-3")));
    // The direct drop must fail, so that the success of the next call is due to the server's
    // function and not to B's own rights.
    EXPECT_THROW(b.Exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(deadStore)), EPgAppError) << "not his to drop";
    EXPECT_TRUE(exists(deadStore));
    const TPgAppRows dropped = b.Query(QStringLiteral("SELECT karbo_srv.drop_dead_stores()"));
    // At least one, not exactly one: the cluster may hold stores of other users whose programs
    // have ended.
    EXPECT_GE(dropped.value(0).value(0).toInt(), 1);
    EXPECT_FALSE(exists(deadStore)) << "the dead user's store is gone";
    EXPECT_TRUE(exists(liveStore)) << "the store of a user whose program runs stays";
    // The cleaning spares this store while A's client runs, so the test removes what it made by
    // hand.
    TPgCluster::Get().Psql(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(liveStore));
}

// Two threads, each with the store of its own client, walk over the same 200 records and count
// what they got and what was refused with a holder's name.
TEST_F(PgAppLocksTest, TwoClientsTakingTheSameRecordsAtOnceGetEachExactlyOnce)
{
    const TLockStorePtr stores[2] = {SharedLockStore(TPgAppWorld::Get().Host(), A.Asc->OwnCID()),
                                     SharedLockStore(TPgAppWorld::Get().Host(), B.Asc->OwnCID())};
    ASSERT_TRUE(stores[0] && stores[1]);
    constexpr int cRecords = 200;
    std::atomic<int> taken[2] = {0, 0};
    std::atomic<int> refused[2] = {0, 0};
    // Holds both threads back until both are made, so that neither finishes its walk before the
    // other begins.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            const TDateTime now = Now();
            for (int i = 0; i < cRecords; ++i) {
                // Made anew for each record, so a holder left from an earlier one cannot be
                // counted as this one's refusal.
                std::optional<TLockRec> holder;
                // User and session are left at 0 because the server writes the caller's own. A
                // refusal without a holder is not counted, so it would show up in the sum below.
                if (stores[t]->PutIfFree(TLockRec{cDb, FTable, Idt(i), 0, 0, now, now + 0.5, QString()}, now, {},
                                         holder))
                    ++taken[t];
                else if (holder)
                    ++refused[t];
            }
        });
    go = true;
    for (std::thread& t : threads)
        t.join();
    // If one client gets 120 records, the other must get the remaining 80, and the refusals are
    // then 80 and 120. More than 200 taken would mean a record given to both.
    EXPECT_EQ(taken[0] + taken[1], cRecords);
    EXPECT_EQ(refused[0] + refused[1], cRecords) << "each refusal names the holder";
    EXPECT_EQ(CountRows(), cRecords);
}

} // namespace karbo::test::pgapp
