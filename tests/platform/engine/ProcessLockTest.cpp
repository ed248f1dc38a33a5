// Opens and locks against a real second process on the same store.
#include "EngineTestSupport.h"
#include "platform/engine/peer/EnginePeer.h"

namespace processlocktest {

namespace {

QString Err(TnxResult code)
{
    return QStringLiteral("err %1").arg(code);
}

class ProcessLockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Db = OpenDb(Dir.path());
        TnxDictionary d;
        d.Fields = {Fld("V", nxtInt32)};
        ASSERT_EQ(Db->TableBuild(false, "L", "", d), nxOK);
        auto c = OpenCursor(*Db, "L");
        for (int v : {1, 2}) {
            TnxValues r{TnxValue::Int(v)};
            ASSERT_EQ(c->Insert(r), nxOK);
        }
    }
    // A cursor standing on the first record.
    std::unique_ptr<TEngineCursor> OnFirst()
    {
        auto c = OpenCursor(*Db, "L");
        c->SetToBegin();
        EXPECT_EQ(c->Next(), nxOK);
        return c;
    }
    void PeerOnFirst(TEnginePeer& peer)
    {
        ASSERT_TRUE(peer.Started());
        ASSERT_EQ(peer.Ask({"open", Dir.path(), "L", "shared"}), "ok");
        ASSERT_EQ(peer.Ask({"first"}), "ok");
    }

    karbo::test::TempDir Dir;
    std::shared_ptr<TEngineDatabase> Db;
};

TEST_F(ProcessLockTest, ARecordLockOfOneProcessHoldsInTheOther)
{
    auto a = OnFirst();
    TEnginePeer peer;
    PeerOnFirst(peer);
    ASSERT_EQ(a->RecordLockAcquire(), nxOK);
    EXPECT_EQ(peer.Ask({"reclocked"}), QString::number(lpYesByAnother));
    EXPECT_EQ(peer.Ask({"reclock"}), Err(nxeRecordLocked));
    EXPECT_EQ(peer.Ask({"rewrite"}), Err(nxeRecordLocked));
    EXPECT_EQ(peer.Ask({"tablelock", "write"}), Err(nxeRecordLocked));
    ASSERT_EQ(a->RecordLockReleaseAll(), nxOK);
    // The other way round.
    ASSERT_EQ(peer.Ask({"reclock"}), "ok");
    EXPECT_EQ(a->RecordLockPresent(), lpYesByAnother);
    TnxValues r{TnxValue::Int(5)};
    EXPECT_EQ(a->Modify(r), nxeRecordLocked);
    EXPECT_EQ(a->Delete(), nxeRecordLocked);
    EXPECT_EQ(a->RecordLockAcquire(), nxeRecordLocked);
    EXPECT_EQ(a->TableLockAcquire(nxltWriteLock), nxeRecordLocked);
    // Another record is free.
    ASSERT_EQ(a->Next(), nxOK);
    EXPECT_EQ(a->RecordLockAcquire(), nxOK);
    ASSERT_EQ(a->RecordLockReleaseAll(), nxOK);
    // A process that dies leaves no lock behind.
    peer.Kill();
    a->SetToBegin();
    ASSERT_EQ(a->Next(), nxOK);
    EXPECT_EQ(a->RecordLockPresent(), lpNotAtAll);
    EXPECT_EQ(a->Modify(r), nxOK);
    EXPECT_EQ(a->RecordLockAcquire(), nxOK);
}

TEST_F(ProcessLockTest, ATableLockOfOneProcessHoldsInTheOther)
{
    auto a = OnFirst();
    TEnginePeer peer;
    PeerOnFirst(peer);
    // Two readers share the table; a reader keeps writes of others out.
    ASSERT_EQ(peer.Ask({"tablelock", "read"}), "ok");
    ASSERT_EQ(a->TableLockAcquire(nxltReadLock), nxOK);
    EXPECT_EQ(a->TableLockPresent(nxltReadLock), lpYesByAnother);
    EXPECT_EQ(a->TableLockPresent(nxltWriteLock), lpNotAtAll);
    EXPECT_EQ(a->TableLockAcquire(nxltWriteLock), nxeTableLocked);
    TnxValues r{TnxValue::Int(3)};
    EXPECT_EQ(a->Insert(r), nxeTableLocked);
    EXPECT_EQ(a->RecordLockAcquire(), nxeTableLocked);
    ASSERT_EQ(a->TableLockReleaseAll(), nxOK);
    ASSERT_EQ(peer.Ask({"tableunlock"}), "ok");
    EXPECT_EQ(a->TableLockPresent(nxltReadLock), lpNotAtAll);
    // A write lock keeps everything of the other process out.
    ASSERT_EQ(a->TableLockAcquire(nxltWriteLock), nxOK);
    EXPECT_EQ(peer.Ask({"tablelocked", "write"}), QString::number(lpYesByAnother));
    EXPECT_EQ(peer.Ask({"tablelock", "read"}), Err(nxeTableLocked));
    EXPECT_EQ(peer.Ask({"reclock"}), Err(nxeTableLocked));
    EXPECT_EQ(peer.Ask({"insert"}), Err(nxeTableLocked));
    EXPECT_EQ(a->Insert(r), nxOK) << "the holder itself writes";
    a.reset(); // closing the cursor frees its locks
    EXPECT_EQ(peer.Ask({"insert"}), "ok");
    EXPECT_EQ(peer.Ask({"reclock"}), "ok");
}

TEST_F(ProcessLockTest, ValuesAreReplacedAtOnceOnlyWhileTheOtherProcessLocksNothing)
{
    auto a = OnFirst();
    TEnginePeer peer;
    PeerOnFirst(peer);
    const std::vector<std::pair<TnxValue, TnxValue>> map{{TnxValue::Int(2), TnxValue::Int(4)}};
    qint64 changed = -1;
    // A record lock of the other process, on a record the mapping does not
    // even meet, keeps the replacing out.
    ASSERT_EQ(peer.Ask({"reclock"}), "ok");
    EXPECT_EQ(a->ReplaceValues(0, map, changed), nxeRecordLocked);
    // The record it did not lock is still written on its own; the locked one is not.
    ASSERT_EQ(a->Next(), nxOK);
    TnxValues r{TnxValue::Int(3)};
    EXPECT_EQ(a->Modify(r), nxOK);
    a->SetToBegin();
    ASSERT_EQ(a->Next(), nxOK);
    EXPECT_EQ(a->Modify(r), nxeRecordLocked);
    ASSERT_EQ(peer.Ask({"recunlock"}), "ok");
    // A table lock of the other process.
    ASSERT_EQ(peer.Ask({"tablelock", "read"}), "ok");
    EXPECT_EQ(a->ReplaceValues(0, map, changed), nxeTableLocked);
    ASSERT_EQ(peer.Ask({"tableunlock"}), "ok");
    // Nothing locked: every record holding 3 goes at once.
    ASSERT_EQ(a->ReplaceValues(0, {{TnxValue::Int(3), TnxValue::Int(4)}}, changed), nxOK)
        << LastEngineMessage().toStdString();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(a->ReplaceValues(0, {{TnxValue::Int(1), TnxValue::Int(4)}}, changed), nxOK);
    EXPECT_EQ(changed, 1);
}

// More writes in one transaction than a user's save makes.
constexpr int ManyWrites = 100;

TEST_F(ProcessLockTest, ATransactionOfManyWritesStillMeetsTheLocksTheOtherProcessHeldBefore)
{
    auto a = OnFirst();
    TEnginePeer peer;
    PeerOnFirst(peer);
    ASSERT_EQ(Db->TransactionStart(false), nxOK);
    ASSERT_EQ(peer.Ask({"reclock"}), "ok");
    ASSERT_EQ(a->Next(), nxOK);
    TnxValues r{TnxValue::Int(7)};
    for (int i = 0; i < ManyWrites; ++i)
        ASSERT_EQ(a->Modify(r), nxOK) << "write " << i;
    a->SetToBegin();
    ASSERT_EQ(a->Next(), nxOK);
    EXPECT_EQ(a->Modify(r), nxeRecordLocked) << "the locked record, after many writes of another";
    EXPECT_EQ(a->Delete(), nxeRecordLocked);
    // A lock the other process lets go of and takes again meanwhile.
    ASSERT_EQ(peer.Ask({"recunlock"}), "ok");
    EXPECT_EQ(a->Modify(r), nxOK);
    ASSERT_EQ(peer.Ask({"reclock"}), "ok");
    EXPECT_EQ(a->Modify(r), nxeRecordLocked);
    ASSERT_EQ(peer.Ask({"recunlock"}), "ok");
    // A table lock keeps every write of the transaction out, inserts too.
    ASSERT_EQ(peer.Ask({"tablelock", "read"}), "ok");
    TnxValues n{TnxValue::Int(9)};
    for (int i = 0; i < ManyWrites; ++i)
        ASSERT_EQ(a->Insert(n), nxeTableLocked) << "insert " << i;
    EXPECT_EQ(a->Modify(r), nxeTableLocked);
    ASSERT_EQ(Db->TransactionCommit(), nxOK);
}

TEST_F(ProcessLockTest, ATransactionOfManyWritesHoldsTheTableAgainstTheOtherProcessUntilItEnds)
{
    auto a = OnFirst();
    TEnginePeer peer;
    PeerOnFirst(peer);
    TnxValues r{TnxValue::Int(7)};
    for (const bool commit : {true, false}) {
        ASSERT_EQ(Db->TransactionStart(false), nxOK);
        // A few writes leave the other process free to lock.
        ASSERT_EQ(a->Modify(r), nxOK);
        ASSERT_EQ(peer.Ask({"reclock"}), "ok");
        EXPECT_EQ(a->Modify(r), nxeRecordLocked);
        ASSERT_EQ(peer.Ask({"recunlock"}), "ok");
        // After many the table is held: the other process's locks are
        // refused, never granted beside a write that goes on.
        for (int i = 0; i < ManyWrites; ++i)
            ASSERT_EQ(a->Modify(r), nxOK) << "write " << i;
        EXPECT_EQ(peer.Ask({"reclock"}), Err(nxeTableLocked));
        EXPECT_EQ(peer.Ask({"tablelock", "read"}), Err(nxeTableLocked));
        EXPECT_EQ(peer.Ask({"tablelocked", "write"}), QString::number(lpYesByAnother));
        EXPECT_EQ(a->Modify(r), nxOK);
        ASSERT_EQ(commit ? Db->TransactionCommit() : Db->TransactionRollback(), nxOK);
        // The end of the transaction lets the table go.
        EXPECT_EQ(peer.Ask({"tablelocked", "write"}), QString::number(lpNotAtAll));
        ASSERT_EQ(peer.Ask({"reclock"}), "ok") << (commit ? "after the commit" : "after the rollback");
        EXPECT_EQ(a->Modify(r), nxeRecordLocked);
        ASSERT_EQ(peer.Ask({"recunlock"}), "ok");
    }
    // Writes outside a transaction hold nothing, however many.
    for (int i = 0; i < ManyWrites; ++i)
        ASSERT_EQ(a->Modify(r), nxOK) << "write " << i;
    ASSERT_EQ(peer.Ask({"tablelock", "read"}), "ok");
    EXPECT_EQ(a->Modify(r), nxeTableLocked);
}

TEST_F(ProcessLockTest, ExclusiveOpensHoldInTheOtherProcess)
{
    TEnginePeer peer;
    ASSERT_TRUE(peer.Started());
    {
        std::unique_ptr<TEngineCursor> x;
        ASSERT_EQ(Db->CursorOpen("L", "", omReadWrite, smExclusive, 2000, x), nxOK);
        EXPECT_EQ(peer.Ask({"open", Dir.path(), "L", "shared"}), Err(nxeTableNotExclusive));
    }
    ASSERT_EQ(peer.Ask({"open", Dir.path(), "L", "shared"}), "ok");
    std::unique_ptr<TEngineCursor> c;
    EXPECT_EQ(Db->CursorOpen("L", "", omReadWrite, smExclusive, 2000, c), nxeTableNotExclusive);
    // A table open elsewhere is neither deleted, emptied, renamed nor restructured.
    EXPECT_EQ(Db->TableDelete("L", ""), nxeTableOpen);
    EXPECT_EQ(Db->TableEmpty("L", ""), nxeTableOpen);
    EXPECT_EQ(Db->TableRename("L", "M", ""), nxeTableOpen);
    ASSERT_EQ(peer.Ask({"close"}), "ok");
    ASSERT_EQ(peer.Ask({"open", Dir.path(), "L", "exclusive"}), "ok");
    EXPECT_EQ(Db->CursorOpen("L", "", omReadOnly, smShared, 2000, c), nxeTableNotExclusive);
    peer.Kill();
    EXPECT_EQ(Db->CursorOpen("L", "", omReadWrite, smExclusive, 2000, c), nxOK);
    c.reset();
    EXPECT_EQ(Db->TableDelete("L", ""), nxOK);
}

} // namespace

} // namespace processlocktest
