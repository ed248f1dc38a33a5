// Ranges of a cursor, with bounds that share their leading values (a key
// prefix, as the code books and templates read it) and bounds that do not:
// the records met are exactly those between the bounds in the index's order,
// with its collation, descending field and NULLs.
#include "EngineTestSupport.h"
#include "platform/engine/EngineCollation.h"

#include <algorithm>

namespace rangetest {

namespace {

// One value of a bound: NULL, a number or a text.
struct TB
{
    enum { Null, Int, Text } Kind = Null;
    qint64 I = 0;
    const char* S = "";
};
TB N() { return {}; }
TB I(qint64 v) { return {TB::Int, v, ""}; }
TB S(const char* v) { return {TB::Text, 0, v}; }

struct TRangeCase
{
    const char* Name;
    std::vector<TB> Low;   // empty: open
    std::vector<TB> High;  // empty: open
};

void PrintTo(const TRangeCase& c, std::ostream* os) { *os << c.Name; }

TnxValue ValueOf(const TB& b)
{
    switch (b.Kind) {
    case TB::Int:
        return TnxValue::Int(b.I);
    case TB::Text:
        return TnxValue::Text(QString::fromUtf8(b.S));
    default:
        return TnxValue();
    }
}

// The index Mixed: A text ignoring case, B descending, C ascending; NULL
// sorts before every value ascending, after every value descending.
int CompareColumn(int col, const TnxValue& x, const TnxValue& y)
{
    if (x.IsNull() || y.IsNull()) {
        const int nulls = x.IsNull() == y.IsNull() ? 0 : x.IsNull() ? -1 : 1;
        return col == 1 ? -nulls : nulls;
    }
    if (col == 0)
        return EngineTextCompare(x.TextRef(), y.TextRef(), false);
    const int c = x.AsInt() < y.AsInt() ? -1 : x.AsInt() > y.AsInt() ? 1 : 0;
    return col == 1 ? -c : c;
}

// Key against a bound of Count values.
int CompareKey(const TnxValues& key, const TnxValues& bound)
{
    for (int i = 0; i < bound.size(); ++i)
        if (int c = CompareColumn(i, key[i], bound[i]))
            return c;
    return 0;
}

class RangeTest : public ::testing::TestWithParam<TRangeCase>
{
protected:
    void SetUp() override
    {
        db = OpenDb(dir.path());
        TnxDictionary d;
        d.Fields = {Fld("A", nxtWideString, 10), Fld("B", nxtInt32), Fld("C", nxtInt32)};
        d.Indexes = {Idx("Mixed", {Key("A"), Key("B", true), Key("C")})};
        ASSERT_EQ(db->TableBuild(false, "T", "", d), nxOK) << LastEngineMessage().toStdString();
        cur = OpenCursor(*db, "T");
        const TnxValue as[] = {TnxValue::Text("a"), TnxValue::Text("A"), TnxValue::Text("B"),
                               TnxValue::Text(QStringLiteral("č")), TnxValue::Text("ch"), TnxValue()};
        const TnxValue bs[] = {TnxValue(), TnxValue::Int(1), TnxValue::Int(2), TnxValue::Int(3)};
        std::vector<TnxValues> recs;
        for (const TnxValue& a : as)
            for (const TnxValue& b : bs)
                for (int c : {1, 2, 2})
                    recs.push_back({a, b, TnxValue::Int(c)});
        rows = recs;
        ASSERT_EQ(cur->InsertBatch(recs), nxOK) << LastEngineMessage().toStdString();
        ASSERT_EQ(cur->SwitchToIndex("Mixed"), nxOK);
    }
    static QString Text(const TnxValues& r)
    {
        QStringList parts;
        for (const TnxValue& v : r)
            parts << (v.IsNull() ? QStringLiteral("-") : v.AsText());
        return parts.join(u'|');
    }
    QStringList Walk(bool forward)
    {
        QStringList out;
        forward ? cur->SetToBegin() : cur->SetToEnd();
        while ((forward ? cur->Next() : cur->Prior()) == nxOK) {
            TnxValues r;
            EXPECT_EQ(cur->RecordGet(r, false), nxOK);
            out << Text(r);
        }
        return out;
    }
    // Sets the case's range; Lo and Hi get its bounds' values.
    void ApplyRange(TnxValues& lo, TnxValues& hi) { ApplyRange(GetParam(), lo, hi); }
    void ApplyRange(const TRangeCase& c, TnxValues& lo, TnxValues& hi)
    {
        for (const TB& b : c.Low)
            lo << ValueOf(b);
        for (const TB& b : c.High)
            hi << ValueOf(b);
        // The bounds are whole records: the values beyond the count are ignored.
        TnxValues loRec = lo, hiRec = hi;
        while (loRec.size() < 3)
            loRec << TnxValue::Int(99);
        while (hiRec.size() < 3)
            hiRec << TnxValue::Int(-99);
        ASSERT_EQ(cur->SetRange(c.Low.empty() ? nullptr : &loRec, int(lo.size()), c.High.empty() ? nullptr : &hiRec,
                                int(hi.size())),
                  nxOK)
            << LastEngineMessage().toStdString();
    }
    // The records inside (or outside) the bounds in key order, by brute force.
    QStringList Expected(const TnxValues& lo, const TnxValues& hi, bool inside) const
    {
        QStringList expected;
        std::vector<TnxValues> sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(), [](const TnxValues& x, const TnxValues& y) {
            return CompareKey(x, y) < 0;
        });
        for (const TnxValues& r : sorted)
            if (((lo.isEmpty() || CompareKey(r, lo) >= 0) && (hi.isEmpty() || CompareKey(r, hi) <= 0)) == inside)
                expected << Text(r);
        return expected;
    }
    karbo::test::TempDir dir;
    std::shared_ptr<TEngineDatabase> db;
    std::unique_ptr<TEngineCursor> cur;
    std::vector<TnxValues> rows;
};

TEST_P(RangeTest, MeetsExactlyTheRecordsBetweenTheBounds)
{
    TnxValues lo, hi;
    ASSERT_NO_FATAL_FAILURE(ApplyRange(lo, hi));
    const QStringList expected = Expected(lo, hi, true);
    // Texts equal but for case come in the order they were added, as the
    // stable sort keeps them.
    const QStringList forward = Walk(true);
    EXPECT_EQ(forward, expected);
    QStringList backward = Walk(false);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
    qint64 count = -1;
    ASSERT_EQ(cur->RecordCount(count), nxOK);
    EXPECT_EQ(count, expected.size());
}

// Read two records at a time, each batch going on from the key of the last
// one: every statement after the first holds some leading columns equal
// beside the range's own bounds on them, and still meets the same records
// in the same order, both ways.
TEST_P(RangeTest, BatchesOfTwoMeetTheSameRecordsAsOneWalk)
{
    TnxValues lo, hi;
    ASSERT_NO_FATAL_FAILURE(ApplyRange(lo, hi));
    const QStringList expected = Expected(lo, hi, true);
    for (const bool forward : {true, false}) {
        forward ? cur->SetToBegin() : cur->SetToEnd();
        QStringList met;
        bool atEnd = false;
        for (int round = 0; !atEnd && round < 100; ++round) {
            std::vector<TnxValues> recs;
            const TnxResult r = cur->ReadBatch(2, forward, false, recs, atEnd);
            // Running off either end of an empty range.
            if (r == (forward ? nxeEOF : nxeBOF))
                break;
            ASSERT_EQ(r, nxOK) << LastEngineMessage().toStdString();
            for (const TnxValues& rec : recs)
                met << Text(rec);
        }
        if (!forward)
            std::reverse(met.begin(), met.end());
        EXPECT_EQ(met, expected) << (forward ? "forward" : "backward");
    }
}

TEST_P(RangeTest, DeleteAllRemovesOnlyTheRecordsOfTheRange)
{
    TnxValues lo, hi;
    ASSERT_NO_FATAL_FAILURE(ApplyRange(lo, hi));
    ASSERT_EQ(cur->DeleteAll(), nxOK) << LastEngineMessage().toStdString();
    EXPECT_EQ(Walk(true), QStringList());
    cur->ResetRange();
    EXPECT_EQ(Walk(true), Expected(lo, hi, false));
}

const TRangeCase RangeCases[] = {
    {"all_three_shared", {S("b"), I(2), I(2)}, {S("B"), I(2), I(2)}},
    {"identical_whole_key", {S("B"), I(2), I(2)}, {S("B"), I(2), I(2)}},
    {"two_shared_then_between", {S("a"), I(2), I(1)}, {S("a"), I(2), I(2)}},
    {"one_shared_descending_rest", {S("č"), I(3), I(2)}, {S("č"), I(1), I(1)}},
    {"one_shared_rest_reversed_empty", {S("č"), I(1), I(1)}, {S("č"), I(3), I(1)}},
    {"shared_null_first", {N()}, {N()}},
    {"shared_text_then_null", {S("ch"), N(), I(1)}, {S("ch"), N(), I(2)}},
    {"shared_then_null_to_value", {S("A"), N()}, {S("A"), I(2)}},
    {"bounds_of_different_length", {S("B")}, {S("B"), I(2)}},
    {"nothing_shared", {S("a"), I(1)}, {S("ch"), I(3)}},
    {"low_only", {S("B"), I(2)}, {}},
    {"high_only", {}, {S("č"), N()}},
    {"shared_prefix_without_records", {S("x")}, {S("x")}},
};

// One cursor moved from range to range, as a search narrows and widens its
// range: each range, after each other one and after none, meets its own
// records and not those of the range before.
TEST_P(RangeTest, MeetsItsOwnRecordsAfterEveryOtherRange)
{
    for (const TRangeCase& other : RangeCases) {
        TnxValues otherLo, otherHi;
        ASSERT_NO_FATAL_FAILURE(ApplyRange(other, otherLo, otherHi));
        ASSERT_EQ(Walk(true), Expected(otherLo, otherHi, true)) << other.Name;
        TnxValues lo, hi;
        ASSERT_NO_FATAL_FAILURE(ApplyRange(lo, hi));
        EXPECT_EQ(Walk(true), Expected(lo, hi, true)) << "after " << other.Name;
        QStringList backward = Walk(false);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, Expected(lo, hi, true)) << "after " << other.Name;
        cur->ResetRange();
        EXPECT_EQ(Walk(true).size(), qsizetype(rows.size())) << "after " << other.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, RangeTest, ::testing::ValuesIn(RangeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace

} // namespace rangetest
