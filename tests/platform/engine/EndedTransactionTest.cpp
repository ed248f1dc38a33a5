// A write that the store's file system refuses in the middle of a
// transaction (a full disk, a file that may not grow) can make SQLite undo
// the whole transaction at once. Whatever the program does next in what it
// still takes for its transaction must not be stored on its own: only the
// rollback is taken, and afterwards the store holds what it held before.
#include "EngineTestSupport.h"
#include "support/FileSizeLimit.h"

#include <ostream>

namespace endedtransactiontest {

namespace {

using karbo::test::TFileSizeLimit;

enum class TNext { Write, Commit, Level, Nothing };

struct TEndedCase
{
    const char* name;
    int Levels;  // transaction levels open when the write fails
    TNext Next;  // what the program tries once the disk has room again
};

void PrintTo(const TEndedCase& c, std::ostream* os)
{
    *os << c.name;
}

class EndedTransaction : public ::testing::TestWithParam<TEndedCase>
{
};

qint64 Rows(TEngineCursor& C)
{
    qint64 n = -1;
    EXPECT_EQ(C.RecordCount(n), nxOK);
    return n;
}

} // namespace

TEST_P(EndedTransaction, NothingAfterTheFailureIsStoredAndTheRollbackLeavesTheStoreAsItWas)
{
    const TEndedCase& tc = GetParam();
    karbo::test::TempDir dir;
    auto db = OpenDb(dir.path());
    ASSERT_TRUE(db);
    TnxDictionary d;
    d.Fields = {Fld("Data", nxtBlob)};
    ASSERT_EQ(db->TableBuild(false, "F", "", d), nxOK);
    auto c = OpenCursor(*db, "F");
    TnxValues small{TnxValue::Bytes(QByteArray(100, 'a'))};
    ASSERT_EQ(c->Insert(small), nxOK);
    // A small page cache, as a large transaction outgrows any.
    ASSERT_EQ(db->SetCacheSize(512), nxOK);

    for (int level = 0; level < tc.Levels; ++level)
        ASSERT_EQ(db->TransactionStart(false), nxOK);
    TnxResult failed = nxOK;
    {
        // More than the page cache holds: its pages go to the file before
        // the commit, and the file may not take them.
        TFileSizeLimit limit(256 * 1024);
        ASSERT_TRUE(limit.Set());
        TnxValues big{TnxValue::Bytes(QByteArray(64 * 1024, 'b'))};
        for (int i = 0; i < 400 && failed == nxOK; ++i)
            failed = c->Insert(big);
    }
    ASSERT_NE(failed, nxOK) << "the store took every write past the limit";
    EXPECT_TRUE(failed == nxeIoError || failed == nxeDiskFull) << failed << " " << LastEngineMessage().toStdString();

    // The disk has room again; what the program tries next is refused, for
    // the failure that ended the transaction.
    switch (tc.Next) {
    case TNext::Write:
        EXPECT_EQ(c->Insert(small), failed) << LastEngineMessage().toStdString();
        break;
    case TNext::Commit:
        EXPECT_EQ(db->TransactionCommit(), failed) << LastEngineMessage().toStdString();
        break;
    case TNext::Level:
        EXPECT_EQ(db->TransactionStart(false), failed) << LastEngineMessage().toStdString();
        break;
    case TNext::Nothing:
        break;
    }
    if (tc.Next != TNext::Nothing) {
        EXPECT_TRUE(LastEngineMessage().contains(QStringLiteral("transakce byla po chybě zrušena")))
            << LastEngineMessage().toStdString();
    }
    int level = -2;
    ASSERT_EQ(db->TransactionGetLevel(level), nxOK);
    EXPECT_EQ(level, tc.Levels - 1) << "the levels stand until they are rolled back";
    for (int i = 0; i < tc.Levels; ++i)
        EXPECT_EQ(db->TransactionRollback(), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(db->TransactionGetLevel(level), nxeNoTransaction);
    EXPECT_EQ(Rows(*c), 1);

    // The connection works as before: a transaction of its own commits.
    ASSERT_EQ(db->TransactionStart(false), nxOK);
    EXPECT_EQ(c->Insert(small), nxOK);
    EXPECT_EQ(db->TransactionCommit(), nxOK) << LastEngineMessage().toStdString();
    c.reset();
    db.reset();
    auto again = OpenDb(dir.path());
    ASSERT_TRUE(again);
    auto fresh = OpenCursor(*again, "F");
    EXPECT_EQ(Rows(*fresh), 2);
}

INSTANTIATE_TEST_SUITE_P(Store, EndedTransaction,
                         ::testing::Values(TEndedCase{"WriteAfter", 1, TNext::Write},
                                           TEndedCase{"CommitAfter", 1, TNext::Commit},
                                           TEndedCase{"NestedWriteAfter", 2, TNext::Write},
                                           TEndedCase{"NestedLevelAfter", 2, TNext::Level},
                                           TEndedCase{"RollbackAtOnce", 3, TNext::Nothing}),
                         karbo::test::CaseName());

} // namespace endedtransactiontest
