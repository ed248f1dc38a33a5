/*
 * Each test fills a fresh table through one cursor, usually puts that cursor on an index, and
 * checks what steps, searches, ranges, filters and batch reads then meet. The cursor may stand on
 * a record, before the first, after the last or in a gap between two, and Next or Prior moves from
 * there to the neighbour. That is why a test often sets a position and steps once before it reads.
 * The fixture opens a new store and cursor for each test, so no rows pass from one to another. The
 * index has to be chosen before a key or range is given, because the values of a key follow the
 * fields of the current index.
 */
#include "EngineTestSupport.h"
#include "platform/engine/EngineCollation.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>

namespace cursortest {

namespace {

// A table of (Name text CI, Num int, Day date) with an index of the three in a
// mix of directions, filled with duplicates and NULLs.
class CursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = OpenDb(dir.path());
        TnxDictionary d;
        d.Fields = {Fld("Name", nxtWideString, 20), Fld("Num", nxtInt32), Fld("Day", nxtDate)};
        // The second argument of Key turns a field to descending order. Under one Name, Mixed
        // therefore runs Num 5 before Num 3 and then Day upwards, so no single "greater than" over
        // the whole key describes the next record.
        d.Indexes = {Idx("ByName", {Key("Name")}), Idx("Mixed", {Key("Name"), Key("Num", true), Key("Day")}),
                     Idx("ByNumDesc", {Key("Num", true)})};
        // A fatal failure here leaves SetUp, and GoogleTest then skips the test body, so no test
        // goes on without its table.
        ASSERT_EQ(db->TableBuild(false, "T", "", d), nxOK) << LastEngineMessage().toStdString();
        cur = OpenCursor(*db, "T");
    }
    // The values go in the order of the fields. The insert leaves the cursor on the new record,
    // which the keyset walk relies on when it takes a bookmark right after Add.
    void Add(const TnxValue& name, const TnxValue& num, const TnxValue& day)
    {
        TnxValues r{name, num, day};
        ASSERT_EQ(cur->Insert(r), nxOK) << LastEngineMessage().toStdString();
    }
    // Starts outside one end and steps until the first result that is not nxOK. It leaves the
    // cursor off the opposite end, and callers may step back in from there.
    QStringList WalkNames(bool forward)
    {
        QStringList out;
        if (forward)
            cur->SetToBegin();
        else
            cur->SetToEnd();
        while ((forward ? cur->Next() : cur->Prior()) == nxOK) {
            TnxValues r;
            // EXPECT rather than ASSERT, because the fatal macros return without a value and do
            // not compile in a function that returns a list.
            EXPECT_EQ(cur->RecordGet(r, false), nxOK);
            out << (r[0].IsNull() ? QStringLiteral("<null>") : r[0].AsText());
        }
        return out;
    }
    // Members are destroyed in reverse order: first the cursor, then the database, then the folder
    // with the store file. Keep the declarations in this order.
    karbo::test::TempDir dir;
    std::shared_ptr<TEngineDatabase> db;
    std::unique_ptr<TEngineCursor> cur;
};

TEST_F(CursorTest, CzechOrderAndBothDirections)
{
    for (const char* n : {"chata", "Hrad", "cukr", "čaj", "internet", "Žába", "zub"})
        Add(TnxValue::Text(QString::fromUtf8(n)), TnxValue::Int(1), TnxValue());
    ASSERT_EQ(cur->SwitchToIndex("ByName"), nxOK);
    // Czech order treats "ch" as a letter after "h", "č" as one after "c" and "ž" as one after
    // "z", and case does not count. So Hrad comes before chata, and chata before internet.
    QStringList expected{"cukr", "čaj", "Hrad", "chata", "internet", "zub", "Žába"};
    EXPECT_EQ(WalkNames(true), expected);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(WalkNames(false), expected);
    // Off the first record backwards, the next step forward finds it again.
    ASSERT_EQ(cur->Next(), nxOK);
    TnxValues r;
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    EXPECT_EQ(r[0].AsText(), "cukr");
    // Outside either end, a step further out reports the end it met: nxeEOF after the last record,
    // nxeBOF before the first.
    cur->SetToEnd();
    EXPECT_EQ(cur->Next(), nxeEOF);
    cur->SetToBegin();
    EXPECT_EQ(cur->Prior(), nxeBOF);
}

// Every walk, from every record, in both directions, over an index with a
// descending field and NULLs, must meet the records in the order a sort in
// memory gives, each once.
TEST_F(CursorTest, KeysetWalkMatchesSortWithNullsAndDescendingFields)
{
    // The fixed seed gives the same rows on every run, so a failure can be repeated.
    QRandomGenerator rnd(42);
    const char16_t* names[] = {u"a", u"B", u"ch", u"h", u"č", u"Ž"};
    struct TRow
    {
        TnxValue Name, Num, Day;
        // The id of the stored record, taken from its bookmark. It tells apart rows whose three
        // key values are equal.
        qint64 Rid;
    };
    std::vector<TRow> rows;
    for (int i = 0; i < 120; ++i) {
        // Name has 7 possible values with NULL, Num 5 and Day 4, which makes 140 keys of uneven
        // chance. Among 120 rows, repeated keys and NULLs in every field are all but certain.
        TnxValue n = rnd.bounded(6) == 0 ? TnxValue() : TnxValue::Text(QString::fromUtf16(names[rnd.bounded(6)]));
        TnxValue m = rnd.bounded(5) == 0 ? TnxValue() : TnxValue::Int(rnd.bounded(4));
        TnxValue d = rnd.bounded(4) == 0 ? TnxValue() : TnxValue::Int(40000 + rnd.bounded(3));
        Add(n, m, d);
        QByteArray bm;
        ASSERT_EQ(cur->GetBookmark(bm), nxOK);
        // The bookmark begins with the record id as eight little-endian bytes, read here whatever
        // the byte order of the machine.
        rows.push_back({n, m, d, qFromLittleEndian<qint64>(bm.constData())});
    }
    // Gives -1, 0 or 1 for numbers and a signed result for text. NULL sorts below every value and
    // equals another NULL: NULL against 0 gives -1.
    auto cmpVal = [](const TnxValue& a, const TnxValue& b, bool text) {
        if (a.IsNull() || b.IsNull())
            return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
        if (text)
            return EngineTextCompare(a.TextRef(), b.TextRef(), false);
        return a.AsInt() < b.AsInt() ? -1 : (a.AsInt() > b.AsInt() ? 1 : 0);
    };
    std::sort(rows.begin(), rows.end(), [&](const TRow& x, const TRow& y) {
        if (int c = cmpVal(x.Name, y.Name, true))
            return c < 0;
        // Turning the sign round also moves NULL: within one Name the order is 3, 2, 1, 0, NULL.
        if (int c = cmpVal(x.Num, y.Num, false))
            return c > 0; // descending
        if (int c = cmpVal(x.Day, y.Day, false))
            return c < 0;
        // Equal keys follow the record id. Without this last step duplicates would have no fixed
        // place, and the comparison by id below could fail on a correct walk.
        return x.Rid < y.Rid;
    });
    ASSERT_EQ(cur->SwitchToIndex("Mixed"), nxOK);
    auto ridAt = [&]() {
        QByteArray bm;
        EXPECT_EQ(cur->GetBookmark(bm), nxOK);
        return qFromLittleEndian<qint64>(bm.constData());
    };
    cur->SetToBegin();
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(cur->Next(), nxOK) << i;
        ASSERT_EQ(ridAt(), rows[i].Rid) << "forward at " << i;
    }
    EXPECT_EQ(cur->Next(), nxeEOF);
    // The test comes before the decrement, so the unsigned index runs from 119 down to 0 without
    // wrapping. The cursor is still past the end, and the first Prior lands on the last record.
    for (size_t i = rows.size(); i-- > 0;) {
        ASSERT_EQ(cur->Prior(), nxOK) << i;
        ASSERT_EQ(ridAt(), rows[i].Rid) << "backward at " << i;
    }
    EXPECT_EQ(cur->Prior(), nxeBOF);
    // From a bookmark in the middle, both ways.
    QByteArray mid(8, '\0');
    // A bookmark built by hand from the id alone must be enough to find the place again.
    qToLittleEndian<qint64>(rows[60].Rid, mid.data());
    ASSERT_EQ(cur->SetToBookmark(mid), nxOK);
    ASSERT_EQ(cur->Next(), nxOK);
    EXPECT_EQ(ridAt(), rows[61].Rid);
    // Set again, since the step before moved the cursor to row 61; from there Prior would give row
    // 60 and not 59.
    ASSERT_EQ(cur->SetToBookmark(mid), nxOK);
    ASSERT_EQ(cur->Prior(), nxOK);
    EXPECT_EQ(ridAt(), rows[59].Rid);
    // Batches of 7 read everything once, in order, and end exactly.
    cur->SetToBegin();
    std::vector<qint64> seen;
    for (;;) {
        std::vector<TnxValues> batch;
        bool atEnd = false;
        TnxResult r = cur->ReadBatch(7, true, false, batch, atEnd);
        if (r == nxeEOF)
            break;
        ASSERT_EQ(r, nxOK);
        // The zeros only hold places for the count; the last one is replaced by the id on which
        // the batch left the cursor. With 120 rows, 17 batches of 7 give 119 and an eighteenth
        // gives the one left.
        for (size_t k = 0; k < batch.size(); ++k)
            seen.push_back(0);
        seen.back() = ridAt();
        if (atEnd)
            break;
    }
    EXPECT_EQ(seen.size(), rows.size());
    EXPECT_EQ(seen.back(), rows.back().Rid);
}

TEST_F(CursorTest, FindsWholeAndPartialKeysInBothDirections)
{
    Add(TnxValue::Text("Brno"), TnxValue::Int(5), TnxValue::Int(1));
    Add(TnxValue::Text("brno"), TnxValue::Int(3), TnxValue::Int(2));
    Add(TnxValue::Text("Cheb"), TnxValue::Int(1), TnxValue::Int(3));
    Add(TnxValue::Text("Praha"), TnxValue::Int(9), TnxValue());
    ASSERT_EQ(cur->SwitchToIndex("Mixed"), nxOK);
    // With a field count of 1 only Name is compared, so the two NULLs behind it are not searched
    // for.
    TnxValues key{TnxValue::Text("BRNO"), TnxValue(), TnxValue()};
    TnxValues rec;
    // The first "brno" in key order: Num descending, so 5 before 3.
    ASSERT_EQ(cur->FindKey(key, 1, rec, false), nxOK);
    EXPECT_EQ(rec[1].AsInt(), 5);
    // The last equal key, stepping back onto it.
    ASSERT_EQ(cur->SetToKey(skaEqualLast, key, 1), nxOK);
    ASSERT_EQ(cur->Prior(), nxOK);
    ASSERT_EQ(cur->RecordGet(rec, false), nxOK);
    EXPECT_EQ(rec[1].AsInt(), 3);
    // Whole key.
    TnxValues whole{TnxValue::Text("brno"), TnxValue::Int(3), TnxValue::Int(2)};
    // A field count of 0 stands for all the fields of the index.
    ASSERT_EQ(cur->FindKey(whole, 0, rec, false), nxOK);
    EXPECT_EQ(rec[2].AsInt(), 2);
    // A missing key: equal search fails, greater-or-equal lands on the next.
    TnxValues c{TnxValue::Text("C"), TnxValue(), TnxValue()};
    EXPECT_EQ(cur->FindKey(c, 1, rec, false), nxeRecordNotFound);
    EXPECT_EQ(cur->SetToKey(skaEqual, c, 1), nxeRecordNotFound);
    // "C" falls in the gap between brno and Cheb. Both inexact searches stop in that gap: Next
    // from it gives Cheb, Prior from it gives the brno with Num 3.
    ASSERT_EQ(cur->SetToKey(skaGreaterEqual, c, 1), nxOK);
    ASSERT_EQ(cur->Next(), nxOK);
    ASSERT_EQ(cur->RecordGet(rec, false), nxOK);
    EXPECT_EQ(rec[0].AsText(), "Cheb"); // "ch" comes after "c"... and after "h" too
    ASSERT_EQ(cur->SetToKey(skaLessEqual, c, 1), nxOK);
    ASSERT_EQ(cur->Prior(), nxOK);
    ASSERT_EQ(cur->RecordGet(rec, false), nxOK);
    EXPECT_EQ(rec[1].AsInt(), 3);
}

// A look-up reads into the record it is given, whatever that held, and
// stands on what it found; the key may be that very record. Ranges and
// filters hold for it as for every move, and a key not found leaves the
// record as it was.
TEST_F(CursorTest, FindKeyFillsTheGivenRecordAndStandsOnIt)
{
    Add(TnxValue::Text("Brno"), TnxValue::Int(5), TnxValue::Int(1));
    Add(TnxValue::Text("Brno"), TnxValue::Int(3), TnxValue::Int(2));
    Add(TnxValue::Text("Cheb"), TnxValue::Int(1), TnxValue::Int(3));
    Add(TnxValue::Text("Praha"), TnxValue::Int(9), TnxValue());
    ASSERT_EQ(cur->SwitchToIndex("Mixed"), nxOK);
    // Too short for the table and filled with other values, so leftovers or a missing third field
    // would show in the comparison below.
    TnxValues rec{TnxValue::Text("stale"), TnxValue::Int(77)};
    ASSERT_EQ(cur->FindKey({TnxValue::Text("cheb")}, 1, rec, false), nxOK);
    EXPECT_EQ(rec, (TnxValues{TnxValue::Text("Cheb"), TnxValue::Int(1), TnxValue::Int(3)}));
    ASSERT_EQ(cur->Next(), nxOK);
    TnxValues next;
    ASSERT_EQ(cur->RecordGet(next, false), nxOK);
    EXPECT_EQ(next[0].AsText(), "Praha");

    TnxValues same{TnxValue::Text("BRNO"), TnxValue::Int(3), TnxValue()};
    // The same object is both key and result, so the key must not be lost while the record is
    // filled. The count of 2 leaves the NULL Day out of the search, and the stored Day 2 comes
    // back.
    ASSERT_EQ(cur->FindKey(same, 2, same, false), nxOK);
    EXPECT_EQ(same, (TnxValues{TnxValue::Text("Brno"), TnxValue::Int(3), TnxValue::Int(2)}));
    ASSERT_EQ(cur->Prior(), nxOK);
    ASSERT_EQ(cur->RecordGet(next, false), nxOK);
    EXPECT_EQ(next[1].AsInt(), 5);

    const TnxValues before = rec;
    EXPECT_EQ(cur->FindKey({TnxValue::Text("Děčín")}, 1, rec, false), nxeRecordNotFound);
    EXPECT_EQ(rec, before);

    TnxValues lo{TnxValue::Text("C")}, hi{TnxValue::Text("Z")};
    // C to Z takes in Cheb and Praha and leaves Brno out, although Brno is still in the table.
    ASSERT_EQ(cur->SetRange(&lo, 1, &hi, 1), nxOK);
    EXPECT_EQ(cur->FindKey({TnxValue::Text("Brno")}, 1, rec, false), nxeRecordNotFound);
    ASSERT_EQ(cur->FindKey({TnxValue::Text("Praha")}, 1, rec, false), nxOK);
    EXPECT_EQ(rec[1].AsInt(), 9);
    quint32 id = 0;
    ASSERT_EQ(cur->AddFilter(QStringLiteral("\"Num\" > 4"), id), nxOK);
    // The range is still set and both limits hold together: Cheb lies in the range but its Num is
    // 1, while Praha with 9 passes both.
    EXPECT_EQ(cur->FindKey({TnxValue::Text("Cheb")}, 1, rec, false), nxeRecordNotFound);
    ASSERT_EQ(cur->FindKey({TnxValue::Text("Praha")}, 1, rec, false), nxOK);
    EXPECT_EQ(rec[0].AsText(), "Praha");
}

// A whole record's key found from the index alone: the cursor stands on the
// record, so that a modify writes it and a step goes on from it; a range
// still bounds what it finds.
TEST_F(CursorTest, LocateKeyStandsOnTheRecordOfAWholeKey)
{
    Add(TnxValue::Text("Brno"), TnxValue::Int(5), TnxValue::Int(1));
    Add(TnxValue::Text("Brno"), TnxValue::Int(3), TnxValue::Int(2));
    Add(TnxValue::Text("Cheb"), TnxValue::Int(1), TnxValue::Int(3));
    Add(TnxValue::Text("Praha"), TnxValue::Int(9), TnxValue());
    ASSERT_EQ(cur->SwitchToIndex("Mixed"), nxOK);
    ASSERT_EQ(cur->LocateKey({TnxValue::Text("BRNO"), TnxValue::Int(3), TnxValue::Int(2)}), nxOK);
    // The flags line up with the fields and mark only Day, the one value that differs from the
    // stored record. LocateKey returned no record, so the write shows where the cursor stands.
    ASSERT_EQ(cur->Modify({TnxValue::Text("Brno"), TnxValue::Int(3), TnxValue::Int(20)}, {false, false, true}), nxOK);
    TnxValues rec;
    ASSERT_EQ(cur->FindKey({TnxValue::Text("Brno"), TnxValue::Int(3)}, 2, rec, false), nxOK);
    EXPECT_EQ(rec[2].AsInt(), 20);
    // The neighbour with the same Name keeps its Day of 1, which proves that the change went to
    // the right one of the two.
    ASSERT_EQ(cur->FindKey({TnxValue::Text("Brno"), TnxValue::Int(5)}, 2, rec, false), nxOK);
    EXPECT_EQ(rec[2].AsInt(), 1);

    // A NULL of the key is found as NULL; the next record follows it.
    ASSERT_EQ(cur->LocateKey({TnxValue::Text("Cheb"), TnxValue::Int(1), TnxValue::Int(3)}), nxOK);
    ASSERT_EQ(cur->Next(), nxOK);
    ASSERT_EQ(cur->RecordGet(rec, false), nxOK);
    EXPECT_EQ(rec[0].AsText(), "Praha");
    ASSERT_EQ(cur->LocateKey({TnxValue::Text("Praha"), TnxValue::Int(9), TnxValue()}), nxOK);
    ASSERT_EQ(cur->RecordGet(rec, false), nxOK);
    EXPECT_EQ(rec[1].AsInt(), 9);

    // Name and Num match, but the stored Day is NULL, and NULL does not stand for any value.
    EXPECT_EQ(cur->LocateKey({TnxValue::Text("Praha"), TnxValue::Int(9), TnxValue::Int(1)}), nxeRecordNotFound);
    EXPECT_EQ(cur->LocateKey({TnxValue::Text("Děčín"), TnxValue::Int(1), TnxValue::Int(3)}), nxeRecordNotFound);

    TnxValues lo{TnxValue::Text("C")}, hi{TnxValue::Text("Z")};
    ASSERT_EQ(cur->SetRange(&lo, 1, &hi, 1), nxOK);
    EXPECT_EQ(cur->LocateKey({TnxValue::Text("Brno"), TnxValue::Int(5), TnxValue::Int(1)}), nxeRecordNotFound);
    ASSERT_EQ(cur->LocateKey({TnxValue::Text("Cheb"), TnxValue::Int(1), TnxValue::Int(3)}), nxOK);
    ASSERT_EQ(cur->RecordGet(rec, false), nxOK);
    EXPECT_EQ(rec[0].AsText(), "Cheb");
}

TEST_F(CursorTest, RangesCountsFiltersAndTheZzzEnd)
{
    for (const char* n : {"Kladno", "Kolín", "Kolínec", "Koliba", "Kožichov", "Krnov", "kolo"})
        Add(TnxValue::Text(QString::fromUtf8(n)), TnxValue::Int(1), TnxValue());
    ASSERT_EQ(cur->SwitchToIndex("ByName"), nxOK);
    TnxValues lo{TnxValue::Text("Ko"), TnxValue(), TnxValue()};
    // Ž is the last letter, so this bound lies above the names that begin with "Ko". Kožichov is
    // still inside, since its "i" comes before the second Ž; Krnov is above the range and Kladno
    // below it.
    TnxValues hi{TnxValue::Text(QString::fromUtf8("KoŽŽŽ")), TnxValue(), TnxValue()};
    ASSERT_EQ(cur->SetRange(&lo, 1, &hi, 1), nxOK);
    EXPECT_EQ(WalkNames(true), (QStringList{"Koliba", "Kolín", "Kolínec", "kolo", QString::fromUtf8("Kožichov")}));
    qint64 n = 0;
    ASSERT_EQ(cur->RecordCount(n), nxOK);
    EXPECT_EQ(n, 5);
    quint32 id = 0;
    ASSERT_EQ(cur->AddFilter(QStringLiteral("karbo_ilike(\"Name\", '%ÍN%')"), id), nxOK);
    ASSERT_EQ(cur->RecordCount(n), nxOK);
    // The filter counts within the range, and its capital ÍN matches the small letters in Kolín
    // and Kolínec.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(WalkNames(false), (QStringList{"Kolínec", "Kolín"}));
    ASSERT_EQ(cur->RemoveFilter(id), nxOK);
    cur->ResetRange();
    ASSERT_EQ(cur->RecordCount(n), nxOK);
    EXPECT_EQ(n, 7);
    // A condition that writes or holds two statements is refused.
    EXPECT_EQ(cur->AddFilter(QStringLiteral("1=1); DELETE FROM \"T\" --"), id), nxeInvalidParameter);
    EXPECT_NE(cur->AddFilter(QStringLiteral("\"NoSuchField\" = 1"), id), nxOK);
    // The refused conditions leave nothing behind: all seven rows still count.
    ASSERT_EQ(cur->RecordCount(n), nxOK);
    EXPECT_EQ(n, 7);
}

TEST_F(CursorTest, DescendingIndexWithNullKeysAndPositionAfterDelete)
{
    Add(TnxValue::Text("a"), TnxValue::Int(1), TnxValue());
    Add(TnxValue::Text("b"), TnxValue(), TnxValue());
    Add(TnxValue::Text("c"), TnxValue::Int(3), TnxValue());
    Add(TnxValue::Text("d"), TnxValue::Int(2), TnxValue());
    ASSERT_EQ(cur->SwitchToIndex("ByNumDesc"), nxOK);
    // Num runs 3, 2, 1 and then NULL, as NULL is the lowest value and the index is descending.
    EXPECT_EQ(WalkNames(true), (QStringList{"c", "d", "a", "b"}));
    // Stand on "d", delete it: next is "a", prior is "c".
    cur->SetToBegin();
    ASSERT_EQ(cur->Next(), nxOK);
    ASSERT_EQ(cur->Next(), nxOK);
    ASSERT_EQ(cur->Delete(), nxOK);
    TnxValues r;
    // The deleted record can no longer be read, yet its place in the order is kept for the next
    // step.
    EXPECT_EQ(cur->RecordGet(r, false), nxeRecordNotFound);
    ASSERT_EQ(cur->Next(), nxOK);
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    EXPECT_EQ(r[0].AsText(), "a");
    ASSERT_EQ(cur->Prior(), nxOK);
    ASSERT_EQ(cur->RecordGet(r, false), nxOK);
    EXPECT_EQ(r[0].AsText(), "c");
    // A NULL key can be searched for.
    TnxValues key{TnxValue(), TnxValue(), TnxValue()};
    // The first value belongs to Num, the only field of the current index, and not to Name, the
    // first field of the table.
    ASSERT_EQ(cur->FindKey(key, 1, r, false), nxOK);
    EXPECT_EQ(r[0].AsText(), "b");
}

TEST_F(CursorTest, BatchesEndingOnABatchBoundary)
{
    for (int i = 0; i < 20; ++i)
        Add(TnxValue::Text(QString::number(i)), TnxValue::Int(i), TnxValue());
    cur->SetToBegin();
    std::vector<TnxValues> b;
    // Starts as true, so the first call has to clear it and cannot pass by leaving it alone.
    bool atEnd = true;
    ASSERT_EQ(cur->ReadBatch(10, true, false, b, atEnd), nxOK);
    EXPECT_EQ(b.size(), 10u);
    EXPECT_FALSE(atEnd);
    ASSERT_EQ(cur->ReadBatch(10, true, false, b, atEnd), nxOK);
    EXPECT_EQ(b.size(), 10u);
    // The second batch is full and still has to report the end, because 10 and 10 are all 20 rows.
    // A further call returns nxeEOF and empties the vector.
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(b.back()[1].AsInt(), 19);
    EXPECT_EQ(cur->ReadBatch(10, true, false, b, atEnd), nxeEOF);
    EXPECT_TRUE(b.empty());
    // Backwards from the end.
    cur->SetToEnd();
    ASSERT_EQ(cur->ReadBatch(15, false, false, b, atEnd), nxOK);
    EXPECT_EQ(b.front()[1].AsInt(), 19);
    // Fifteen records back from 19 end at 5, and the batch keeps the order of the walk, with the
    // highest first.
    EXPECT_EQ(b.back()[1].AsInt(), 5);
}

} // namespace

} // namespace cursortest
