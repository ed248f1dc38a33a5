// A bulk fill with its indexes deferred: the indexes that admit duplicates
// go for the fill and come back from the dictionary, as they were made with
// the table; the unique ones stay and refuse a breaking row at once; a
// rollback gives back the indexes with the old rows; outside a transaction
// nothing is dropped.
#include "EngineTestSupport.h"

namespace deferindexestest {

namespace {

class DeferIndexesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = OpenDb(dir.path());
        TnxDictionary d;
        d.Fields = {Fld("Id", nxtInt32), Fld("Name", nxtWideString, 20), Fld("Num", nxtInt32)};
        d.Indexes = {Idx("ById", {Key("Id")}, true), Idx("ByName", {Key("Name")}),
                     Idx("ByNumDesc", {Key("Num", true)})};
        ASSERT_EQ(db->TableBuild(true, QStringLiteral("T"), "", d), nxOK) << LastEngineMessage().toStdString();
        cur = OpenCursor(*db, QStringLiteral("T"));
        created = Indexes();
        ASSERT_FALSE(created.isEmpty());
    }
    // The declarations of the table's indexes in the store file, by name.
    QString Indexes() const
    {
        return StoreFileText(dir.path(), "SELECT group_concat(sql, ' | ') FROM (SELECT sql FROM sqlite_master WHERE "
                                         "type = 'index' AND tbl_name = ?1 ORDER BY name)",
                             "T");
    }
    std::vector<TnxValues> batch(int From, int Count) const
    {
        std::vector<TnxValues> recs;
        for (int i = From; i < From + Count; ++i)
            recs.push_back({TnxValue::Int(i), TnxValue::Text(QStringLiteral("Jméno %1").arg(1000 - i)),
                            TnxValue::Int(i % 17)});
        return recs;
    }
    qint64 count()
    {
        qint64 n = -1;
        EXPECT_EQ(cur->RecordCount(n), nxOK);
        return n;
    }
    // The first record's field by the index.
    TnxValue first(const QString& Index, int Field)
    {
        EXPECT_EQ(cur->SwitchToIndex(Index), nxOK);
        cur->SetToBegin();
        EXPECT_EQ(cur->Next(), nxOK);
        TnxValues rec;
        EXPECT_EQ(cur->RecordGet(rec, false), nxOK);
        return rec.value(Field);
    }

    karbo::test::TempDir dir;
    std::shared_ptr<TEngineDatabase> db;
    std::unique_ptr<TEngineCursor> cur;
    QString created;
};

TEST_F(DeferIndexesTest, OutsideATransactionNothingIsDropped)
{
    EXPECT_EQ(cur->DeferIndexes(), nxeInvalidParameter);
    EXPECT_EQ(cur->RebuildIndexes(), nxeInvalidParameter);
    EXPECT_EQ(Indexes(), created);
}

TEST_F(DeferIndexesTest, ACommittedFillHasEveryIndexAsTheTableWasMade)
{
    ASSERT_EQ(db->TransactionStart(false), nxOK);
    ASSERT_EQ(cur->DeferIndexes(), nxOK) << LastEngineMessage().toStdString();
    std::vector<TnxValues> recs = batch(1, 300);
    ASSERT_EQ(cur->InsertBatch(recs), nxOK) << LastEngineMessage().toStdString();
    // The unique index stayed: a row with a taken Id is refused alone.
    std::vector<TnxValues> taken = batch(7, 1);
    EXPECT_NE(cur->InsertBatch(taken), nxOK);
    ASSERT_EQ(cur->RebuildIndexes(), nxOK) << LastEngineMessage().toStdString();
    ASSERT_EQ(db->TransactionCommit(), nxOK);
    EXPECT_EQ(Indexes(), created);
    EXPECT_EQ(count(), 300);
    EXPECT_EQ(first(QStringLiteral("ByName"), 1).AsText(), QStringLiteral("Jméno 700"));
    EXPECT_EQ(first(QStringLiteral("ByNumDesc"), 2).AsInt(), 16);
    EXPECT_EQ(first(QStringLiteral("ById"), 0).AsInt(), 1);
}

TEST_F(DeferIndexesTest, ARollbackGivesBackTheIndexesWithTheOldRows)
{
    std::vector<TnxValues> old = batch(1, 10);
    ASSERT_EQ(cur->InsertBatch(old), nxOK);
    ASSERT_EQ(db->TransactionStart(false), nxOK);
    ASSERT_EQ(cur->DeferIndexes(), nxOK) << LastEngineMessage().toStdString();
    std::vector<TnxValues> recs = batch(11, 200);
    ASSERT_EQ(cur->InsertBatch(recs), nxOK);
    ASSERT_EQ(db->TransactionRollback(), nxOK);
    EXPECT_EQ(Indexes(), created);
    EXPECT_EQ(count(), 10);
    EXPECT_EQ(first(QStringLiteral("ByName"), 1).AsText(), QStringLiteral("Jméno 990"));
}

} // namespace

} // namespace deferindexestest
