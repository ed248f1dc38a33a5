// Batches handed on as the store holds them: every record and field a whole
// batch with blobs gives, in the same order, by every index, both ways,
// within a range and in batches of every size; the cursor stands where a
// whole batch leaves it. (Linked blobs and batch sizes: BlobTest.)
#include "EngineTestSupport.h"

namespace readstoredtest {

namespace {

// Dictionary: Grp, Num, Weight, Photo (Id counts).
enum { fId, fGrp, fNum, fWeight, fPhoto, FieldCount };

// A record as TnxStoredRow gives it, in the values a whole read makes.
TnxValues Values(const TnxStoredRow& Row)
{
    TnxValues v(FieldCount);
    for (const int f : {fId, fNum})
        v[f] = Row.IsNull(f) ? TnxValue() : TnxValue::Int(Row.Int(f));
    v[fWeight] = Row.IsNull(fWeight) ? TnxValue() : TnxValue::Float(Row.Float(fWeight));
    for (const int f : {fGrp, fPhoto}) {
        int size = -1;
        const char* p = Row.Bytes(f, size);
        if (Row.IsNull(f))
            v[f] = TnxValue();
        else if (f == fGrp)
            v[f] = TnxValue::Text(QString::fromUtf8(p, size));
        else
            v[f] = TnxValue::Bytes(QByteArray(p, size));
    }
    return v;
}

struct TStoredCase
{
    const char* Name;
    const char* Index; // empty: by record number
    bool Forward;
    int Batch;
    bool Range = false; // Grp "Skupina 2" alone
};

void PrintTo(const TStoredCase& c, std::ostream* os) { *os << c.Name; }

const TStoredCase StoredCases[] = {
    {"by_record_number", "", true, 8},
    {"by_record_number_backward", "", false, 8},
    {"by_group_and_number", "ByGrpNum", true, 7},
    {"by_descending_weight_backward", "ByWeightDesc", false, 5},
    {"within_a_range", "ByGrpNum", true, 4, true},
    {"within_a_range_backward", "ByGrpNum", false, 3, true},
    {"one_record_per_batch", "ByGrpNum", true, 1},
    {"one_batch_for_all", "", true, 500},
};

class ReadStoredTest : public ::testing::TestWithParam<TStoredCase>
{
protected:
    void SetUp() override
    {
        db = OpenDb(dir.path());
        TnxDictionary d;
        d.Fields = {Fld("Id", nxtAutoInc), Fld("Grp", nxtWideString, 20), Fld("Num", nxtInt32),
                    Fld("Weight", nxtDouble), Fld("Photo", nxtBlob)};
        d.Indexes = {Idx("PK", {Key("Id")}, true), Idx("ByGrpNum", {Key("Grp"), Key("Num")}),
                     Idx("ByWeightDesc", {Key("Weight", true)})};
        d.DefaultIndex = 1;
        ASSERT_EQ(db->TableBuild(true, QStringLiteral("Items"), "", d), nxOK) << LastEngineMessage().toStdString();
        cur = OpenCursor(*db, QStringLiteral("Items"));
        // Groups and numbers repeat, some values are NULL, the blobs differ
        // in length and one holds zero bytes.
        for (int i = 0; i < 61; ++i) {
            TnxValues r{TnxValue(), TnxValue::Text(QStringLiteral("Skupina %1").arg(i % 4)),
                        i % 7 ? TnxValue::Int(i % 9) : TnxValue(), TnxValue::Float(i * 0.25 - 3),
                        i % 3 ? TnxValue::Bytes(QByteArray(i, char('a' + i % 26))) : TnxValue()};
            ASSERT_EQ(cur->Insert(r), nxOK) << LastEngineMessage().toStdString();
        }
        const TStoredCase& c = GetParam();
        ASSERT_EQ(*c.Index ? cur->SwitchToIndex(QString::fromLatin1(c.Index)) : cur->SwitchToIndex(0), nxOK);
        if (c.Range) {
            TnxValues bound{TnxValue(), TnxValue::Text(QStringLiteral("Skupina 2")), TnxValue(), TnxValue(),
                            TnxValue()};
            ASSERT_EQ(cur->SetRange(&bound, 1, &bound, 1), nxOK) << LastEngineMessage().toStdString();
        }
    }
    // Every record in batches from the case's end, whole or as stored (only
    // the fields flagged in Only, when given).
    std::vector<TnxValues> Walk(bool Stored, const QVector<bool>* Only = nullptr)
    {
        const TStoredCase& c = GetParam();
        c.Forward ? cur->SetToBegin() : cur->SetToEnd();
        std::vector<TnxValues> all, batch;
        for (int guard = 0; guard < 200; ++guard) {
            bool atEnd = false;
            int count = -1;
            const size_t before = all.size();
            const auto take = [&](const TnxStoredRow& Row) { all.push_back(Values(Row)); };
            const TnxResult r = !Stored ? cur->ReadBatch(c.Batch, c.Forward, true, batch, atEnd)
                                : Only  ? cur->ReadBatchStoredFields(c.Batch, c.Forward, *Only, take, count, atEnd)
                                        : cur->ReadBatchStored(c.Batch, c.Forward, take, count, atEnd);
            if (r != nxOK) {
                EXPECT_EQ(r, c.Forward ? nxeEOF : nxeBOF) << LastEngineMessage().toStdString();
                EXPECT_EQ(all.size(), before) << "a failed batch hands nothing";
                break;
            }
            if (Stored)
                EXPECT_EQ(count, int(all.size() - before));
            else
                all.insert(all.end(), batch.begin(), batch.end());
            EXPECT_LE(int(all.size() - before), c.Batch);
            EXPECT_GT(all.size(), before);
        }
        return all;
    }

    karbo::test::TempDir dir;
    std::shared_ptr<TEngineDatabase> db;
    std::unique_ptr<TEngineCursor> cur;
};

TEST_P(ReadStoredTest, HandsOnEveryRecordAndFieldOfAWholeRead)
{
    const std::vector<TnxValues> whole = Walk(false);
    ASSERT_EQ(whole.size(), GetParam().Range ? 15u : 61u);
    const std::vector<TnxValues> stored = Walk(true);
    ASSERT_EQ(stored.size(), whole.size());
    for (size_t r = 0; r < whole.size(); ++r)
        for (int f = 0; f < FieldCount; ++f)
            EXPECT_EQ(stored[r][f], whole[r][f]) << "record " << r << ", field " << f;
}

TEST_P(ReadStoredTest, StandsOnTheLastRecordHandedAndGoesOnFromIt)
{
    const TStoredCase& c = GetParam();
    const std::vector<TnxValues> whole = Walk(false);
    if (whole.size() <= size_t(c.Batch) + 1)
        GTEST_SKIP() << "one batch takes every record";
    c.Forward ? cur->SetToBegin() : cur->SetToEnd();
    int count = 0;
    bool atEnd = true;
    ASSERT_EQ(cur->ReadBatchStored(c.Batch, c.Forward, [](const TnxStoredRow&) {}, count, atEnd), nxOK);
    EXPECT_EQ(count, c.Batch);
    EXPECT_FALSE(atEnd);
    TnxValues here;
    ASSERT_EQ(cur->RecordGet(here, true), nxOK);
    EXPECT_EQ(here, whole[size_t(c.Batch) - 1]);
    ASSERT_EQ(c.Forward ? cur->Next() : cur->Prior(), nxOK);
    ASSERT_EQ(cur->RecordGet(here, true), nxOK);
    EXPECT_EQ(here, whole[size_t(c.Batch)]);
}

// A read of a few fields hands the same records in the same order with the
// same values of those fields and of the index's key (which the cursor
// stands on between batches); every other field is NULL, the blob too.
TEST_P(ReadStoredTest, AReadOfAFewFieldsHandsTheirValuesAndTheKeysAlone)
{
    const TStoredCase& c = GetParam();
    const std::vector<TnxValues> whole = Walk(false);
    QVector<bool> only(FieldCount, false);
    only[fWeight] = true;
    const std::vector<TnxValues> stored = Walk(true, &only);
    ASSERT_EQ(stored.size(), whole.size());
    ASSERT_GT(stored.size(), 10u);
    const QString index = QString::fromLatin1(c.Index);
    for (size_t r = 0; r < whole.size(); ++r)
        for (int f = 0; f < FieldCount; ++f) {
            const bool key = (index == u"ByGrpNum" && (f == fGrp || f == fNum));
            if (f == fWeight || key)
                EXPECT_EQ(stored[r][f], whole[r][f]) << "record " << r << ", field " << f;
            else
                EXPECT_TRUE(stored[r][f].IsNull()) << "record " << r << ", field " << f;
        }
    // A flag for each field of the dictionary, or nothing is read.
    int count = -1;
    bool atEnd = false;
    EXPECT_EQ(cur->ReadBatchStoredFields(c.Batch, c.Forward, QVector<bool>(2, true), [](const TnxStoredRow&) {},
                                         count, atEnd),
              nxeInvalidParameter);
    EXPECT_EQ(count, 0);
}

// A reader takes a number not set as 0 without asking whether it is set,
// and several numbers at once as it takes them one by one.
TEST_P(ReadStoredTest, ANumberNotSetReadsAsZeroAndNumbersAtOnceAsOneByOne)
{
    const TStoredCase& c = GetParam();
    TnxValues r{TnxValue(), TnxValue::Text(QStringLiteral("Skupina 2")), TnxValue(), TnxValue(),
                TnxValue::Bytes(QByteArray("x", 1))};
    ASSERT_EQ(cur->Insert(r), nxOK) << LastEngineMessage().toStdString();
    c.Forward ? cur->SetToBegin() : cur->SetToEnd();
    int nullNums = 0, nullWeights = 0, wrong = 0, rows = 0;
    for (int guard = 0; guard < 200; ++guard) {
        int count = 0;
        bool atEnd = false;
        const TnxResult res = cur->ReadBatchStored(
            c.Batch, c.Forward,
            [&](const TnxStoredRow& Row) {
                ++rows;
                const int fields[] = {fNum, fId, fNum};
                qint64 atOnce[] = {-7, -7, -7};
                Row.Ints(fields, 3, atOnce);
                wrong += atOnce[0] != Row.Int(fNum) || atOnce[1] != Row.Int(fId) || atOnce[2] != atOnce[0];
                if (Row.IsNull(fNum)) {
                    ++nullNums;
                    wrong += Row.Int(fNum) != 0 || Row.Float(fNum) != 0.0;
                }
                if (Row.IsNull(fWeight)) {
                    ++nullWeights;
                    wrong += Row.Float(fWeight) != 0.0 || Row.Int(fWeight) != 0;
                }
            },
            count, atEnd);
        if (res != nxOK)
            break;
    }
    EXPECT_EQ(rows, c.Range ? 16 : 62);
    EXPECT_GT(nullNums, 1);
    EXPECT_EQ(nullWeights, 1);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Batches, ReadStoredTest, ::testing::ValuesIn(StoredCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace readstoredtest
