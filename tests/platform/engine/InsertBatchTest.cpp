// A batch of added records, of any length, on the store file and in memory,
// with few fields or many (statements beyond 999 parameters where the store
// takes them): every record lands in its stored form, the cursor
// stands on the last one, and a refused record leaves nothing of the batch.
#include "EngineTestSupport.h"

namespace insertbatchtest {

namespace {

struct TBatchCase
{
    const char* Name;
    int Count;
    bool Memory;
    int Extra; // further integer fields beyond the five
};

void PrintTo(const TBatchCase& c, std::ostream* os) { *os << c.Name; }

class InsertBatchTest : public ::testing::TestWithParam<TBatchCase>
{
protected:
    void SetUp() override
    {
        db = OpenDb(dir.path());
        TnxDictionary d;
        d.Fields = {Fld("Id", nxtInt32), Fld("Name", nxtWideString, 8), Fld("Flag", nxtBoolean),
                    Fld("Num", nxtInt32), Fld("Ratio", nxtDouble)};
        for (int i = 0; i < GetParam().Extra; ++i)
            d.Fields.append(Fld(QStringLiteral("E%1").arg(i), nxtInt32));
        d.Indexes = {Idx("ById", {Key("Id")}, true)};
        name = GetParam().Memory ? QStringLiteral("<Batch>") : QStringLiteral("Batch");
        ASSERT_EQ(db->TableBuild(true, name, "", d), nxOK) << LastEngineMessage().toStdString();
        cur = OpenCursor(*db, name);
        ASSERT_EQ(cur->SwitchToIndex(QStringLiteral("ById")), nxOK);
    }
    void TearDown() override
    {
        cur.reset();
        if (db && GetParam().Memory)
            db->TableDelete(name, QString());
    }
    // Record Id given in forms the store converts: a long text (every other
    // one as its UTF-8), a number for the boolean, a float for the integer,
    // an integer for the float.
    TnxValues given(int Id) const
    {
        const QString text = QStringLiteral("Záznam číslo %1").arg(Id);
        TnxValues r{TnxValue::Int(Id), Id % 2 ? TnxValue::Text(text) : TnxValue::TextUtf8(text.toUtf8()),
                    TnxValue::Int(Id % 3 == 0 ? 0 : 7), TnxValue::Float(Id * 2.0), TnxValue::Int(Id)};
        for (int i = 0; i < GetParam().Extra; ++i)
            r.append(TnxValue::Int(Id * 100 + i));
        return r;
    }
    std::vector<TnxValues> batch(int From, int Count) const
    {
        std::vector<TnxValues> recs;
        for (int i = 0; i < Count; ++i)
            recs.push_back(given(From + i));
        return recs;
    }
    qint64 count()
    {
        qint64 n = -1;
        EXPECT_EQ(cur->RecordCount(n), nxOK);
        return n;
    }

    karbo::test::TempDir dir;
    std::shared_ptr<TEngineDatabase> db;
    std::unique_ptr<TEngineCursor> cur;
    QString name;
};

TEST_P(InsertBatchTest, EveryRecordLandsInItsStoredFormAndTheCursorOnTheLast)
{
    const int n = GetParam().Count;
    std::vector<TnxValues> recs = batch(1, n);
    ASSERT_EQ(cur->InsertBatch(recs), nxOK) << LastEngineMessage().toStdString();
    TnxValues here;
    ASSERT_EQ(cur->RecordGet(here, false), nxOK);
    EXPECT_EQ(here[0].AsInt(), n);
    EXPECT_EQ(count(), n);
    cur->SetToBegin();
    int id = 0;
    while (cur->Next() == nxOK) {
        TnxValues r;
        ASSERT_EQ(cur->RecordGet(r, false), nxOK);
        ++id;
        ASSERT_EQ(r.size(), 5 + GetParam().Extra);
        EXPECT_EQ(r[0].AsInt(), id);
        EXPECT_EQ(r[1].AsText(), QStringLiteral("Záznam číslo %1").arg(id).left(8)) << id;
        EXPECT_EQ(r[2].AsInt(), id % 3 == 0 ? 0 : 1) << id;
        EXPECT_TRUE(r[3].IsInt()) << id;
        EXPECT_EQ(r[3].AsInt(), id * 2) << id;
        EXPECT_DOUBLE_EQ(r[4].AsFloat(), id) << id;
        for (int i = 0; i < GetParam().Extra; ++i)
            EXPECT_EQ(r[5 + i].AsInt(), id * 100 + i) << id;
    }
    EXPECT_EQ(id, n);
}

TEST_P(InsertBatchTest, ARefusedRecordLeavesNothingOfTheBatch)
{
    const int n = GetParam().Count;
    std::vector<TnxValues> first = batch(1, 3);
    ASSERT_EQ(cur->InsertBatch(first), nxOK) << LastEngineMessage().toStdString();
    // The batch's record past the middle takes a key that is there already.
    std::vector<TnxValues> recs = batch(10, n);
    recs[size_t(n / 2 + n / 4)][0] = TnxValue::Int(2);
    EXPECT_EQ(cur->InsertBatch(recs), nxeKeyViolation);
    EXPECT_EQ(count(), 3);
    // The table takes the batch once the clash is gone.
    recs = batch(10, n);
    ASSERT_EQ(cur->InsertBatch(recs), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(count(), 3 + n);
}

INSTANTIATE_TEST_SUITE_P(Engine, InsertBatchTest,
                         ::testing::Values(TBatchCase{"one", 1, false, 0}, TBatchCase{"fortynine", 49, false, 0},
                                           TBatchCase{"fifty", 50, false, 0}, TBatchCase{"fiftyone", 51, false, 0},
                                           TBatchCase{"hundredone", 101, false, 0},
                                           TBatchCase{"oddlength", 237, false, 0},
                                           TBatchCase{"memory", 237, true, 0},
                                           TBatchCase{"manyfields", 150, false, 40},
                                           TBatchCase{"manyfieldsmemory", 150, true, 40},
                                           // Rows as wide as an analysis row: a statement of many of
                                           // them carries more parameters than the old limit of 999.
                                           TBatchCase{"widerows", 237, false, 165},
                                           TBatchCase{"widerowsmemory", 120, true, 165}),
                         [](const ::testing::TestParamInfo<TBatchCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace insertbatchtest
