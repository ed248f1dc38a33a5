// Copying batches of records from table to table inside the store: the
// records copied, their order, the counts and the end of each batch are
// those of batch reads from the same position (by every index, both ways,
// within a range, under a filter); the cursor stands where the read leaves
// it; a refused copy changes neither table nor position.
#include "EngineTestSupport.h"

namespace copybatchtest {

namespace {

// Dictionary: Grp, Name, Num, Note.
enum { fGrp, fName, fNum, fNote, FieldCount };

struct TCopyCase
{
    const char* Name;
    const char* Index; // empty: by record number
    bool Forward;
    int Batch;
    bool Range = false;         // Grp "Skupina 2" alone
    const char* Filter = "";    // a filter of the source
    const char* Target = "<C>"; // in memory or in the store file
};

void PrintTo(const TCopyCase& c, std::ostream* os) { *os << c.Name; }

const TCopyCase CopyCases[] = {
    {"by_group_and_name", "ByGrpName", true, 7},
    {"by_group_and_name_backward", "ByGrpName", false, 5},
    {"by_descending_number", "ByNumDesc", true, 10},
    {"within_a_range", "ByGrpName", true, 4, true},
    {"within_a_range_backward", "ByGrpName", false, 4, true},
    {"under_a_filter", "ByGrpName", true, 6, false, "\"Num\" % 3 <> 0"},
    {"by_record_number", "", true, 8},
    {"one_record_per_batch", "ByNumDesc", false, 1},
    {"whole_table_in_one_batch", "ByGrpName", true, 500},
    {"into_a_table_of_the_store_file", "ByGrpName", true, 9, false, "", "Copy"},
};

TnxDictionary PeopleDict()
{
    TnxDictionary d;
    d.Fields = {Fld("Grp", nxtWideString, 20), Fld("Name", nxtWideString, 20), Fld("Num", nxtInt32),
                Fld("Note", nxtWideString, 40)};
    d.Indexes = {Idx("ByGrpName", {Key("Grp"), Key("Name")}), Idx("ByNumDesc", {Key("Num", true)})};
    return d;
}

// Each field of the target from the field of the same number.
std::vector<TnxCopyField> SameFields()
{
    return {{fGrp, cfText, 64, false, 20}, {fName, cfText, 64, false, 20}, {fNum, cfInteger, 32, false, 0},
            {fNote, cfText, 64, false, 40}};
}

// Rows as lines, for readable comparisons; NULL shows as "-".
std::vector<std::string> Lines(const std::vector<TnxValues>& rows)
{
    std::vector<std::string> out;
    for (const TnxValues& r : rows) {
        QStringList l;
        for (const TnxValue& v : r)
            l << (v.IsNull() ? QStringLiteral("-") : v.IsInt() ? QStringLiteral("i") + v.AsText() : v.AsText());
        out.push_back(l.join(u'|').toStdString());
    }
    return out;
}

class CopyBatchTest : public ::testing::TestWithParam<TCopyCase>
{
protected:
    void SetUp() override
    {
        db = OpenDb(dir.path());
        ASSERT_EQ(db->TableBuild(true, QStringLiteral("People"), "", PeopleDict()), nxOK)
            << LastEngineMessage().toStdString();
        cur = OpenCursor(*db, QStringLiteral("People"));
        // Groups and names repeat, so that the record number breaks ties.
        for (int i = 0; i < 57; ++i) {
            TnxValues r{TnxValue::Text(QStringLiteral("Skupina %1").arg(i % 4)),
                        TnxValue::Text(QStringLiteral("Jméno %1").arg(i % 10)), TnxValue::Int(i),
                        i % 5 ? TnxValue::Text(QStringLiteral("Poznámka č. %1").arg(i)) : TnxValue()};
            ASSERT_EQ(cur->Insert(r), nxOK) << LastEngineMessage().toStdString();
        }
        const TCopyCase& c = GetParam();
        ASSERT_EQ(*c.Index ? cur->SwitchToIndex(QString::fromLatin1(c.Index)) : cur->SwitchToIndex(0), nxOK);
        if (c.Range) {
            TnxValues bound{TnxValue::Text(QStringLiteral("Skupina 2")), TnxValue(), TnxValue(), TnxValue()};
            ASSERT_EQ(cur->SetRange(&bound, 1, &bound, 1), nxOK) << LastEngineMessage().toStdString();
        }
        if (*c.Filter) {
            quint32 id = 0;
            ASSERT_EQ(cur->AddFilter(QString::fromUtf8(c.Filter), id), nxOK) << LastEngineMessage().toStdString();
        }
        TnxDictionary t = PeopleDict();
        t.Indexes.clear();
        ASSERT_EQ(db->TableBuild(true, QString::fromLatin1(c.Target), "", t), nxOK)
            << LastEngineMessage().toStdString();
        target = OpenCursor(*db, QString::fromLatin1(c.Target));
    }
    void FromStart() { GetParam().Forward ? cur->SetToBegin() : cur->SetToEnd(); }
    // Every record in batches from the case's end, with the size and end
    // flag of each batch.
    std::vector<TnxValues> Walk(std::vector<std::pair<int, bool>>& batches)
    {
        const TCopyCase& c = GetParam();
        FromStart();
        std::vector<TnxValues> all, batch;
        for (int guard = 0; guard < 100; ++guard) {
            bool atEnd = false;
            const TnxResult r = cur->ReadBatch(c.Batch, c.Forward, false, batch, atEnd);
            if (r != nxOK) {
                EXPECT_EQ(r, c.Forward ? nxeEOF : nxeBOF) << LastEngineMessage().toStdString();
                break;
            }
            batches.emplace_back(int(batch.size()), atEnd);
            all.insert(all.end(), batch.begin(), batch.end());
        }
        return all;
    }
    // The target's records in the order they were added.
    std::vector<TnxValues> Copied()
    {
        std::vector<TnxValues> all, batch;
        EXPECT_EQ(target->SwitchToIndex(0), nxOK);
        target->SetToBegin();
        bool atEnd = false;
        while (!atEnd && target->ReadBatch(1000, true, false, batch, atEnd) == nxOK)
            all.insert(all.end(), batch.begin(), batch.end());
        return all;
    }

    karbo::test::TempDir dir;
    std::shared_ptr<TEngineDatabase> db;
    std::unique_ptr<TEngineCursor> cur, target;
};

TEST_P(CopyBatchTest, CopiesWhatBatchReadsGiveInTheirOrder)
{
    const TCopyCase& c = GetParam();
    std::vector<std::pair<int, bool>> readBatches, copyBatches;
    const std::vector<TnxValues> read = Walk(readBatches);
    ASSERT_FALSE(read.empty());
    FromStart();
    for (int guard = 0; guard < 100; ++guard) {
        int copied = -1;
        bool atEnd = false;
        const TnxResult r = cur->CopyBatch(*target, c.Batch, c.Forward, SameFields(), copied, atEnd);
        if (r != nxOK) {
            EXPECT_EQ(r, c.Forward ? nxeEOF : nxeBOF) << LastEngineMessage().toStdString();
            break;
        }
        copyBatches.emplace_back(copied, atEnd);
    }
    EXPECT_EQ(copyBatches, readBatches);
    // A missing note becomes an empty text, as its form asks.
    std::vector<TnxValues> expected = read;
    for (TnxValues& r : expected)
        if (r[fNote].IsNull())
            r[fNote] = TnxValue::Text(QString());
    EXPECT_EQ(Lines(Copied()), Lines(expected));
}

TEST_P(CopyBatchTest, StandsWhereABatchReadLeavesIt)
{
    const TCopyCase& c = GetParam();
    std::vector<std::pair<int, bool>> batches;
    const std::vector<TnxValues> read = Walk(batches);
    const size_t n = std::min(read.size(), size_t(c.Batch));
    FromStart();
    int copied = 0;
    bool atEnd = false;
    ASSERT_EQ(cur->CopyBatch(*target, c.Batch, c.Forward, SameFields(), copied, atEnd), nxOK)
        << LastEngineMessage().toStdString();
    ASSERT_EQ(size_t(copied), n);
    EXPECT_EQ(atEnd, n == read.size());
    TnxValues here;
    ASSERT_EQ(cur->RecordGet(here, false), nxOK);
    EXPECT_EQ(here, read[n - 1]);
    if (n == read.size()) {
        EXPECT_EQ(cur->Step(c.Forward), c.Forward ? nxeEOF : nxeBOF);
        return;
    }
    std::vector<TnxValues> batch;
    ASSERT_EQ(cur->ReadBatch(2, c.Forward, false, batch, atEnd), nxOK);
    ASSERT_FALSE(batch.empty());
    EXPECT_EQ(batch[0], read[n]);
}

INSTANTIATE_TEST_SUITE_P(Copies, CopyBatchTest, ::testing::ValuesIn(CopyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A copy that the target refuses (a key it holds already) adds nothing and
// leaves the source where it stood; targets and fields the copy cannot
// serve are refused before anything moves.
TEST(CopyBatch, ARefusedCopyChangesNothing)
{
    karbo::test::TempDir dir;
    const std::shared_ptr<TEngineDatabase> db = OpenDb(dir.path());
    TnxDictionary d;
    d.Fields = {Fld("Id", nxtInt32), Fld("Name", nxtWideString, 20)};
    d.Indexes = {Idx("ById", {Key("Id")}, true)};
    ASSERT_EQ(db->TableBuild(true, QStringLiteral("Src"), "", d), nxOK);
    ASSERT_EQ(db->TableBuild(true, QStringLiteral("<Sel>"), "", d), nxOK);
    const auto src = OpenCursor(*db, QStringLiteral("Src"));
    const auto sel = OpenCursor(*db, QStringLiteral("<Sel>"));
    ASSERT_EQ(src->SwitchToIndex(QStringLiteral("ById")), nxOK);
    for (int i = 1; i <= 10; ++i) {
        TnxValues r{TnxValue::Int(i), TnxValue::Text(QStringLiteral("n%1").arg(i))};
        ASSERT_EQ(src->Insert(r), nxOK);
    }
    TnxValues taken{TnxValue::Int(4), TnxValue::Text(QStringLiteral("jiný"))};
    ASSERT_EQ(sel->Insert(taken), nxOK);
    const std::vector<TnxCopyField> fields{{0, cfInteger, 32, false, 0}, {1, cfText, 64, false, 20}};

    src->SetToBegin();
    int copied = -1;
    bool atEnd = false;
    ASSERT_EQ(src->CopyBatch(*sel, 3, true, fields, copied, atEnd), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(copied, 3);
    EXPECT_NE(src->CopyBatch(*sel, 3, true, fields, copied, atEnd), nxOK);
    EXPECT_EQ(copied, 0);
    qint64 count = 0;
    ASSERT_EQ(sel->RecordCount(count), nxOK);
    EXPECT_EQ(count, 4);
    // The source goes on after the third record.
    std::vector<TnxValues> batch;
    ASSERT_EQ(src->ReadBatch(1, true, false, batch, atEnd), nxOK);
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0][0].AsInt(), 4);

    // A field count that is not the target's, a source field out of range,
    // a blob, a target with a counter and the table itself are refused.
    src->SetToBegin();
    EXPECT_EQ(src->CopyBatch(*sel, 3, true, {fields[0]}, copied, atEnd), nxeInvalidParameter);
    EXPECT_EQ(src->CopyBatch(*sel, 3, true, {fields[0], {5, cfText, 64, false, 0}}, copied, atEnd),
              nxeInvalidParameter);
    EXPECT_EQ(src->CopyBatch(*sel, 3, true, {fields[0], {-1, cfText, 64, false, 0}}, copied, atEnd),
              nxeInvalidParameter);
    TnxDictionary withBlob = d;
    withBlob.Fields.append(Fld("Photo", nxtBlob));
    withBlob.Indexes.clear();
    ASSERT_EQ(db->TableBuild(true, QStringLiteral("<Blob>"), "", withBlob), nxOK);
    const auto blob = OpenCursor(*db, QStringLiteral("<Blob>"));
    EXPECT_EQ(blob->CopyBatch(*sel, 3, true, {fields[0], {2, cfText, 64, false, 0}}, copied, atEnd),
              nxeInvalidParameter);
    TnxDictionary counted = d;
    counted.Fields[0].Type = nxtAutoInc;
    counted.Indexes.clear();
    ASSERT_EQ(db->TableBuild(true, QStringLiteral("<Counted>"), "", counted), nxOK);
    const auto withCounter = OpenCursor(*db, QStringLiteral("<Counted>"));
    EXPECT_EQ(src->CopyBatch(*withCounter, 3, true, fields, copied, atEnd), nxeInvalidParameter);
    const auto again = OpenCursor(*db, QStringLiteral("Src"));
    EXPECT_EQ(src->CopyBatch(*again, 3, true, fields, copied, atEnd), nxeInvalidParameter);
    ASSERT_EQ(sel->RecordCount(count), nxOK);
    EXPECT_EQ(count, 4);
    ASSERT_EQ(src->ReadBatch(1, true, false, batch, atEnd), nxOK);
    EXPECT_EQ(batch[0][0].AsInt(), 1);
    ASSERT_EQ(again->RecordCount(count), nxOK);
    EXPECT_EQ(count, 10);
}

} // namespace

} // namespace copybatchtest
