// Batches that read only some fields: the fields read hold what a whole read
// gives, the others are NULL, and the cursor walks the same records in the
// same order, by every index, both ways, within a range, with ties in the
// key, when the fields read leave out every key field.
#include "EngineTestSupport.h"

namespace readfieldstest {

namespace {

// Dictionary: Grp, Name, Num, Note, Photo.
enum { fGrp, fName, fNum, fNote, fPhoto, FieldCount };

struct TFieldsCase
{
    const char* Name;
    const char* Index; // empty: by record number
    bool Forward;
    int Batch;
    QVector<int> Read;
    bool Range = false; // Grp "Skupina 2" alone
};

void PrintTo(const TFieldsCase& c, std::ostream* os) { *os << c.Name; }

const TFieldsCase FieldsCases[] = {
    {"name_by_group_and_name", "ByGrpName", true, 7, {fName}},
    {"number_backward_without_key_fields", "ByGrpName", false, 5, {fNum}},
    {"note_by_descending_number", "ByNumDesc", true, 10, {fNote}},
    {"every_key_field", "ByGrpName", true, 3, {fGrp, fName}},
    {"name_within_a_range", "ByGrpName", true, 4, {fName}, true},
    {"name_within_a_range_backward", "ByGrpName", false, 4, {fNum}, true},
    {"blob_marker", "ByGrpName", true, 6, {fPhoto, fNum}},
    {"by_record_number", "", true, 8, {fNote}},
    {"one_record_per_batch", "ByGrpName", true, 1, {fNum}},
};

class ReadFieldsTest : public ::testing::TestWithParam<TFieldsCase>
{
protected:
    void SetUp() override
    {
        db = OpenDb(dir.path());
        TnxDictionary d;
        d.Fields = {Fld("Grp", nxtWideString, 20), Fld("Name", nxtWideString, 20), Fld("Num", nxtInt32),
                    Fld("Note", nxtWideString, 40), Fld("Photo", nxtBlob)};
        d.Indexes = {Idx("ByGrpName", {Key("Grp"), Key("Name")}), Idx("ByNumDesc", {Key("Num", true)})};
        ASSERT_EQ(db->TableBuild(true, QStringLiteral("People"), "", d), nxOK) << LastEngineMessage().toStdString();
        cur = OpenCursor(*db, QStringLiteral("People"));
        // Groups and names repeat, so that the record number breaks ties.
        for (int i = 0; i < 57; ++i) {
            TnxValues r{TnxValue::Text(QStringLiteral("Skupina %1").arg(i % 4)),
                        TnxValue::Text(QStringLiteral("Jméno %1").arg(i % 10)), TnxValue::Int(i),
                        TnxValue::Text(QStringLiteral("Poznámka č. %1").arg(i)),
                        i % 3 ? TnxValue::Bytes(QByteArray(10, char('a' + i % 26))) : TnxValue()};
            ASSERT_EQ(cur->Insert(r), nxOK) << LastEngineMessage().toStdString();
        }
        const TFieldsCase& c = GetParam();
        ASSERT_EQ(*c.Index ? cur->SwitchToIndex(QString::fromLatin1(c.Index)) : cur->SwitchToIndex(0), nxOK);
        if (c.Range) {
            TnxValues bound{TnxValue::Text(QStringLiteral("Skupina 2")), TnxValue(), TnxValue(), TnxValue(),
                            TnxValue()};
            ASSERT_EQ(cur->SetRange(&bound, 1, &bound, 1), nxOK) << LastEngineMessage().toStdString();
        }
    }
    QVector<bool> Flags() const
    {
        QVector<bool> f(FieldCount, false);
        for (const int i : GetParam().Read)
            f[i] = true;
        return f;
    }
    // Every record in batches from the case's end, whole or with the
    // case's fields only.
    std::vector<TnxValues> Walk(bool Partial)
    {
        const TFieldsCase& c = GetParam();
        c.Forward ? cur->SetToBegin() : cur->SetToEnd();
        const QVector<bool> flags = Flags();
        std::vector<TnxValues> all, batch;
        for (int guard = 0; guard < 100; ++guard) {
            bool atEnd = false;
            const TnxResult r = Partial ? cur->ReadBatchFields(c.Batch, c.Forward, flags, batch, atEnd)
                                        : cur->ReadBatch(c.Batch, c.Forward, false, batch, atEnd);
            if (r != nxOK) {
                EXPECT_EQ(r, c.Forward ? nxeEOF : nxeBOF) << LastEngineMessage().toStdString();
                break;
            }
            EXPECT_LE(int(batch.size()), c.Batch);
            all.insert(all.end(), batch.begin(), batch.end());
        }
        return all;
    }

    karbo::test::TempDir dir;
    std::shared_ptr<TEngineDatabase> db;
    std::unique_ptr<TEngineCursor> cur;
};

TEST_P(ReadFieldsTest, WalksTheSameRecordsWithOnlyTheFieldsRead)
{
    const std::vector<TnxValues> whole = Walk(false);
    ASSERT_EQ(whole.size(), GetParam().Range ? 14u : 57u);
    const std::vector<TnxValues> partial = Walk(true);
    ASSERT_EQ(partial.size(), whole.size());
    const QVector<bool> flags = Flags();
    for (size_t r = 0; r < whole.size(); ++r) {
        ASSERT_EQ(partial[r].size(), FieldCount);
        for (int f = 0; f < FieldCount; ++f) {
            if (flags[f])
                EXPECT_EQ(partial[r][f], whole[r][f]) << "record " << r << ", field " << f;
            else
                EXPECT_TRUE(partial[r][f].IsNull()) << "record " << r << ", field " << f;
        }
    }
}

TEST_P(ReadFieldsTest, StandsOnTheLastRecordReadAndGoesOnFromIt)
{
    const TFieldsCase& c = GetParam();
    const std::vector<TnxValues> whole = Walk(false);
    ASSERT_GT(whole.size(), size_t(c.Batch) + 1);
    c.Forward ? cur->SetToBegin() : cur->SetToEnd();
    std::vector<TnxValues> batch;
    bool atEnd = true;
    ASSERT_EQ(cur->ReadBatchFields(c.Batch, c.Forward, Flags(), batch, atEnd), nxOK);
    EXPECT_FALSE(atEnd);
    // The record stood on is read whole.
    TnxValues here;
    ASSERT_EQ(cur->RecordGet(here, false), nxOK);
    EXPECT_EQ(here, whole[size_t(c.Batch) - 1]);
    // A step and a whole batch go on from there.
    ASSERT_EQ(c.Forward ? cur->Next() : cur->Prior(), nxOK);
    ASSERT_EQ(cur->RecordGet(here, false), nxOK);
    EXPECT_EQ(here, whole[size_t(c.Batch)]);
    ASSERT_EQ(cur->ReadBatch(1, c.Forward, false, batch, atEnd), nxOK);
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0], whole[size_t(c.Batch) + 1]);
}

INSTANTIATE_TEST_SUITE_P(Fields, ReadFieldsTest, ::testing::ValuesIn(FieldsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Batches with other fields, or whole, one after the other on one cursor
// each read their own columns (the prepared reads of one set of fields must
// not serve another), and a set of flags of the wrong length is refused.
TEST(ReadFields, EachBatchReadsItsOwnFieldsAndAWrongLengthIsRefused)
{
    karbo::test::TempDir dir;
    const std::shared_ptr<TEngineDatabase> db = OpenDb(dir.path());
    TnxDictionary d;
    d.Fields = {Fld("Name", nxtWideString, 20), Fld("Num", nxtInt32)};
    d.Indexes = {Idx("ByName", {Key("Name")})};
    ASSERT_EQ(db->TableBuild(true, QStringLiteral("T"), "", d), nxOK);
    const std::unique_ptr<TEngineCursor> cur = OpenCursor(*db, QStringLiteral("T"));
    ASSERT_EQ(cur->SwitchToIndex(QStringLiteral("ByName")), nxOK);
    for (int i = 0; i < 12; ++i) {
        TnxValues r{TnxValue::Text(QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0'))), TnxValue::Int(i)};
        ASSERT_EQ(cur->Insert(r), nxOK);
    }
    cur->SetToBegin();
    std::vector<TnxValues> b;
    bool atEnd = false;
    const QVector<bool> nameOnly{true, false}, numOnly{false, true};
    ASSERT_EQ(cur->ReadBatchFields(3, true, nameOnly, b, atEnd), nxOK);
    EXPECT_EQ(b.back()[0].AsText(), "n02");
    EXPECT_TRUE(b.back()[1].IsNull());
    ASSERT_EQ(cur->ReadBatchFields(3, true, numOnly, b, atEnd), nxOK);
    EXPECT_TRUE(b.front()[0].IsNull());
    EXPECT_EQ(b.front()[1].AsInt(), 3);
    ASSERT_EQ(cur->ReadBatch(3, true, false, b, atEnd), nxOK);
    EXPECT_EQ(b.front()[0].AsText(), "n06");
    EXPECT_EQ(b.front()[1].AsInt(), 6);
    ASSERT_EQ(cur->ReadBatchFields(3, true, nameOnly, b, atEnd), nxOK);
    EXPECT_EQ(b.front()[0].AsText(), "n09");
    EXPECT_TRUE(b.front()[1].IsNull());
    EXPECT_TRUE(atEnd);

    cur->SetToBegin();
    EXPECT_EQ(cur->ReadBatchFields(3, true, QVector<bool>{true}, b, atEnd), nxeInvalidParameter);
    EXPECT_TRUE(b.empty());
    // The cursor did not move.
    ASSERT_EQ(cur->Next(), nxOK);
    TnxValues r;
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    EXPECT_EQ(r[0].AsText(), "n00");
}

} // namespace

} // namespace readfieldstest
