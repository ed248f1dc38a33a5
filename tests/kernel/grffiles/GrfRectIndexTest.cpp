/*
 * Checks the spatial index of a graphic file and the reads by rectangle. The index tests compare
 * the stored index with one worked out from the table's rows after different writes. The larger
 * read tests keep a list, Placed, beside the table: a row must go into both, since the expected
 * result is a plain scan over that list. Reads in index order must match the scan row for row.
 * Reads for drawing must keep the order of pairs, a pair being one kind and one level, while rows
 * within a pair may come in any order. Coordinates are stored in thousandths of a window's units.
 */
#include "GrfFixture.h"

#include "kernel/grffiles/GrfSpatialIndex.h"
#include "support/GrfIndexRows.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <tuple>

namespace grfrectindextest {

using namespace grftest;

namespace {

using TIndexRows = karbo::test::TGrfIndexRows;

// Sets two accounts of the index side by side: FromTable works the entries out from the rows,
// FromIndex gives them as stored. A test writes through the file or straight into the table and
// then expects the two to be equal.
class GrfRectIndex : public GrfFixture
{
protected:
    static TIndexRows FromTable(const IGrfFilePtr& File) { return karbo::test::GrfIndexByTheRows(File); }
    static TIndexRows FromIndex(const IGrfFilePtr& File) { return karbo::test::GrfIndexAsStored(File); }
};

TEST_F(GrfRectIndex, MatchesTheTableAfterAddsReplacesDeletesAndARolledBackWrite)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    EXPECT_TRUE(FromIndex(file).empty());
    ASSERT_TRUE(file->ObjectAdd(Point(5, 0, 0, 1000, 2000, 1), false));
    ASSERT_TRUE(file->ObjectAdd(Point(7, 0, 0, 3000, 1000, 0), false)); // zero size
    ASSERT_TRUE(file->ObjectAdd(Point(65535, 3, 0, 10, 10, 5), false));
    PutRow(file, Row(TGrfIdt::Make(2, 1, 0, 1), 0, 0, 0, 0));
    PutRow(file, Row(TGrfIdt::Make(9, 1, 0, 1), 4294967295u, 4294967295u, 4294967295u, 4294967295u));
    PutRow(file, Row(TGrfIdt::Make(3, 2, 0, 1), 500, 900, 100, 300)); // corners swapped
    PutRow(file, Row(TGrfIdt::Make(130, 0, 0, 0), 0, 0, 0, 0));
    // Three objects and four raw rows. Rows of zero size and the row of kind 130 must have entries
    // as well, so the index leaves none of them out.
    EXPECT_EQ(FromIndex(file).size(), 7u);
    EXPECT_EQ(FromIndex(file), FromTable(file));

    // The 1 is the object's number, which makes this the first object added. The replace moves its
    // rectangle, so its entry has to move with it rather than a second one appear.
    auto moved = Point(5, 0, 1, 50000, 60000, 2);
    ASSERT_TRUE(file->ObjectReplace(moved, false));
    EXPECT_EQ(FromIndex(file), FromTable(file));

    ASSERT_TRUE(file->ObjectDelete(TGrfIdt::Make(1, 7, 0, 1)));
    EXPECT_EQ(FromIndex(file).size(), 6u);
    EXPECT_EQ(FromIndex(file), FromTable(file));

    const TIndexRows before = FromTable(file);
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
    // The index is compared inside the open transaction too: it must follow the uncommitted add
    // and delete, and the rollback must take both back in the table and the index alike.
    ASSERT_TRUE(db->TransactionStart(false));
    ASSERT_TRUE(file->ObjectAdd(Point(8, 0, 0, 70000, 70000, 1), false));
    ASSERT_TRUE(file->ObjectDelete(TGrfIdt::Make(1, 5, 0, 1)));
    EXPECT_EQ(FromIndex(file), FromTable(file));
    db->TransactionRollback();
    EXPECT_EQ(FromTable(file), before);
    EXPECT_EQ(FromIndex(file), before);

    // Another opening of the same table finds the index complete and keeps it.
    IGrfFilePtr second = OpenFile();
    ASSERT_TRUE(second);
    EXPECT_EQ(FromIndex(second), before);
}

} // namespace

namespace {

using TPlaced = TPlacedRow;

// Fills a file with random rows and keeps a copy of each in Placed, from which the expected result
// of a read is worked out. The numbers made by Fill run from 1 over all pairs together, so among
// its rows a number alone names a row.
class GrfRectRead : public GrfRectIndex
{
protected:
    // Rows of three kinds and three levels; with Crowded most of them of
    // kind 2 and level 1.
    void Fill(const IGrfFilePtr& File, int Count, bool Crowded = false)
    {
        QRandomGenerator rnd(45);
        const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource())->GetDatabase();
        ASSERT_TRUE(db->TransactionStart(false));
        for (int i = 1; i <= Count; ++i) {
            TPlaced p{uint8_t(1 + rnd.bounded(3)), uint16_t(1 + rnd.bounded(3)), i, 0, 0, 0, 0};
            // About eight of ten rows are moved to the crowded pair. The number is drawn only when
            // Crowded is set, so the two fills also differ in the coordinates drawn after it.
            if (Crowded && rnd.bounded(10) < 8)
                p.Kind = 2, p.Level = 1;
            p.Y1 = rnd.bounded(100) * 1000;
            p.X1 = rnd.bounded(100) * 1000;
            // About one row in ten has no size and one in ten spans 80 by 90 units, which makes it
            // meet windows far from its lower corner; the rest measure 0 to 4 units a side. The
            // upper corner thus reaches at most 179 in Y and 189 in X.
            const int shape = rnd.bounded(10);
            const qint64 h = shape == 0 ? 0 : shape == 1 ? 80000 : rnd.bounded(5) * 1000;
            const qint64 w = shape == 0 ? 0 : shape == 1 ? 90000 : rnd.bounded(5) * 1000;
            p.Y2 = p.Y1 + h;
            p.X2 = p.X1 + w;
            Placed.push_back(p);
            PutRow(File, Row(TGrfIdt::Make(p.Kind, p.Level, 0, p.Number), uint32_t(p.Y1), uint32_t(p.X1),
                             uint32_t(p.Y2), uint32_t(p.X2)));
        }
        ASSERT_TRUE(db->TransactionCommit());
        // Raw rows bypass the file's writes: the statistics are made afresh.
        File->CalcSystemInfo();
    }
    // The numbers a full scan with the read's comparisons selects, pair by
    // pair in level order, each pair by lower Y and then by the order added.
    std::vector<int32_t> Expected(const TGrfKinds& Kinds, const QList<uint16_t>& Levels, const TMapRectF& R,
                                  const TMapSpread& S, bool Backward) const
    {
        // Levels are the outer loop, so the result fits reads in roLevel order only.
        std::vector<int32_t> out;
        for (uint16_t level : Levels)
            for (uint8_t kind : Kinds) {
                std::vector<TPlaced> hit;
                for (const TPlaced& p : Placed)
                    if (p.Kind == kind && p.Level == level && PlacedMeets(p, R, S))
                        hit.push_back(p);
                // The sort must be stable, so that rows with equal lower Y keep the order they
                // were added in. Lower Y of 3000, 1000 and 3000 for rows 4, 7 and 9 gives 7, 4, 9
                // forward and 9, 4, 7 backward: the rows of a pair are reversed while the order of
                // pairs stays.
                std::stable_sort(hit.begin(), hit.end(),
                                 [](const TPlaced& a, const TPlaced& b) { return a.Y1 < b.Y1; });
                if (Backward)
                    std::reverse(hit.begin(), hit.end());
                for (const TPlaced& p : hit)
                    out.push_back(p.Number);
            }
        return out;
    }
    // A read for drawing gives the same rows as the read in index order,
    // pair by pair in the same order of pairs, each pair's rows in any order.
    void ExpectDrawRead(const IGrfFilePtr& File, const TMapRectF& R, const char* Name)
    {
        SCOPED_TRACE(Name);
        const TGrfKinds kinds{1, 2, 3};
        const QList<uint16_t> levels{1, 2, 3};
        const TMapSpread spread{1, 0, 1.5};
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
        std::vector<int32_t> got;
        ASSERT_EQ(File->ReadRecordsRectToDraw(kinds, levels, roLevel, R, QString(), spread, [&](void* Row) {
            got.push_back(TGrfFile::RowToRec(*table, Row).Idt.Number);
        }),
                  lrOK);
        // The rank of a row's pair in level order: level 2 and kind 3 give 1 * 3 + 2 = 5. The
        // lookup by number less one holds only for rows made by Fill.
        const auto pairOf = [&](int32_t Number) {
            const TPlaced& p = Placed[size_t(Number - 1)];
            return int(levels.indexOf(p.Level)) * 3 + int(kinds.indexOf(p.Kind));
        };
        // Ranks that never fall from one row to the next mean that no pair is split or out of
        // turn. This has to be checked before the sort below removes the delivered order.
        for (size_t i = 1; i < got.size(); ++i)
            ASSERT_LE(pairOf(got[i - 1]), pairOf(got[i])) << "row " << i;
        std::vector<int32_t> expected = Expected(kinds, levels, R, spread, false);
        const auto byPair = [&](int32_t a, int32_t b) { return std::pair(pairOf(a), a) < std::pair(pairOf(b), b); };
        std::sort(got.begin(), got.end(), byPair);
        std::sort(expected.begin(), expected.end(), byPair);
        EXPECT_EQ(got, expected);
        // Two empty lists would be equal as well, so a view without rows must not pass.
        EXPECT_FALSE(got.empty());
    }
    std::vector<TPlaced> Placed;
};

TEST_F(GrfRectRead, ReadsByAreaExactlyWhatAFullScanSelectsInIndexOrder)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    Fill(file, 20000);
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    QRandomGenerator rnd(7);
    const TGrfKinds kinds{1, 2, 3};
    const QList<uint16_t> levels{1, 2, 3};
    size_t total = 0;
    for (int i = 0; i < 200; ++i) {
        const double y = rnd.bounded(100), x = rnd.bounded(100);
        const TMapRectF r{TMapCoordF(y, x), TMapCoordF(y + rnd.bounded(20), x + rnd.bounded(20))};
        const TMapSpread spread{double(rnd.bounded(3)), 0, i % 2 ? 1.5 : 0};
        for (const bool backward : {false, true}) {
            std::vector<int32_t> got;
            const TReadResult res = file->ReadRecordsRect(
                pmNone, QString(), kinds, levels, roLevel, r, QString(), spread, backward ? rdBackward : rdForward,
                [&](void* Row) { got.push_back(TGrfFile::RowToRec(*table, Row).Idt.Number); });
            ASSERT_EQ(res, lrOK);
            ASSERT_EQ(got, Expected(kinds, levels, r, spread, backward)) << "rectangle " << i << " " << backward;
            total += got.size();
        }
    }
    EXPECT_GT(total, 20000u); // the windows do find rows
    // Rectangles over most of the extent, which the store reads along the
    // index Rect rather than from the spatial index: the same rows, in the same order.
    for (int i = 0; i < 10; ++i) {
        // The lower corner lies from -20 to 9 and the sides measure 70 to 129, so a window covers
        // at least 50 of the 100 units over which Fill spreads the lower corners, in both
        // directions.
        const double y = rnd.bounded(30) - 20, x = rnd.bounded(30) - 20;
        const TMapRectF r{TMapCoordF(y, x), TMapCoordF(y + 70 + rnd.bounded(60), x + 70 + rnd.bounded(60))};
        const TMapSpread spread{double(rnd.bounded(3)), 0, i % 2 ? 1.5 : 0};
        for (const bool backward : {false, true}) {
            std::vector<int32_t> got;
            ASSERT_EQ(file->ReadRecordsRect(
                          pmNone, QString(), kinds, levels, roLevel, r, QString(), spread,
                          backward ? rdBackward : rdForward,
                          [&](void* Row) { got.push_back(TGrfFile::RowToRec(*table, Row).Idt.Number); }),
                      lrOK);
            ASSERT_EQ(got, Expected(kinds, levels, r, spread, backward)) << "large rectangle " << i << " " << backward;
            EXPECT_GT(got.size(), 1000u);
        }
    }
    // Nothing read for empty kinds, empty levels, a zero rectangle or one outside the extent.
    int calls = 0;
    auto count = [&](void*) { ++calls; };
    const TMapRectF all{TMapCoordF(0.001, 0.001), TMapCoordF(200, 200)};
    EXPECT_EQ(file->ReadRecordsRect(pmNone, {}, {}, levels, roLevel, all, {}, {}, rdForward, count), lrOK);
    EXPECT_EQ(file->ReadRecordsRect(pmNone, {}, kinds, {}, roLevel, all, {}, {}, rdForward, count), lrOK);
    EXPECT_EQ(file->ReadRecordsRect(pmNone, {}, kinds, levels, roLevel, TMapRectF{}, {}, {}, rdForward, count), lrOK);
    const TMapRectF outside{TMapCoordF(5000, 5000), TMapCoordF(6000, 6000)};
    EXPECT_EQ(file->ReadRecordsRect(pmNone, {}, kinds, levels, roLevel, outside, {}, {}, rdForward, count), lrOK);
    EXPECT_EQ(calls, 0);
    // The primary index is active again and no filter remains.
    EXPECT_EQ(table->GetRecordCount(), 20000);

    // Graphic objects: the same rows of the graphic kinds, kind 130 skipped.
    PutRow(file, Row(TGrfIdt::Make(130, 0, 0, 0), 1000, 1000, 2000, 2000));
    file->CalcSystemInfo();
    int objects = 0;
    EXPECT_EQ(file->ReadObjectsRect(pmNone, {}, TGrfKinds{1, 130}, levels, roLevel, all, {}, {},
                                    [&](const IGrfObjectPtr& o) {
                                        ++objects;
                                        EXPECT_EQ(o->GetIdt().Kind, 1);
                                    }),
              lrOK);
    EXPECT_EQ(objects, int(Expected({1}, levels, all, {}, false).size()));
}

// Small reads over many pairs are taken in one statement: each pair's rows
// still come as the pair read alone gives them, in the order of the pairs.
TEST_F(GrfRectRead, ASmallReadOverManyPairsGivesEachPairsRowsInThePairsOrder)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    Fill(file, 20000);
    // A spot that holds far more rows than the even spread lets expect.
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
    ASSERT_TRUE(db->TransactionStart(false));
    for (int i = 0; i < 1200; ++i) {
        // The rows go round the nine pairs: i = 5 gives kind 3, level 2 and number 30005. They
        // share one lower Y, so among them only the order of adding decides the sequence within a
        // pair, while the upper Y varies and would give another sequence if it were sorted by.
        const TPlaced p{uint8_t(1 + i % 3), uint16_t(1 + i / 3 % 3), 30000 + i, 50500, 50500, 50500 + i % 7, 50500};
        Placed.push_back(p);
        PutRow(file, Row(TGrfIdt::Make(p.Kind, p.Level, 0, p.Number), uint32_t(p.Y1), uint32_t(p.X1), uint32_t(p.Y2),
                         uint32_t(p.X2)));
    }
    // A spot more crowded than a read in one statement holds.
    for (int i = 0; i < 8500; ++i) {
        // About 944 rows for each of the nine pairs, at a spot between the whole units that Fill
        // uses for corners. The numbers from 40000 stay clear of those of the first spot, which
        // end at 31199.
        const TPlaced p{uint8_t(1 + i % 3), uint16_t(1 + i / 3 % 3), 40000 + i, 70500, 70500, 70500 + i % 5, 70500};
        Placed.push_back(p);
        PutRow(file, Row(TGrfIdt::Make(p.Kind, p.Level, 0, p.Number), uint32_t(p.Y1), uint32_t(p.X1), uint32_t(p.Y2),
                         uint32_t(p.X2)));
    }
    ASSERT_TRUE(db->TransactionCommit());
    file->CalcSystemInfo();
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    // Does one read and returns the numbers delivered. The check is an EXPECT because a failed
    // ASSERT returns without a value, which a lambda that returns a list can't do.
    const auto read = [&](const TGrfKinds& Kinds, const QList<uint16_t>& Levels, TGrfReadingOrder Order,
                          const TMapRectF& R, const QString& Filter, const TMapSpread& Spread, bool Backward) {
        std::vector<int32_t> got;
        EXPECT_EQ(file->ReadRecordsRect(pmNone, QString(), Kinds, Levels, Order, R, Filter, Spread,
                                        Backward ? rdBackward : rdForward,
                                        [&](void* Row) { got.push_back(TGrfFile::RowToRec(*table, Row).Idt.Number); }),
                  lrOK);
        return got;
    };
    // The pairs one by one, in the order asked.
    const auto pairByPair = [&](const TGrfKinds& Kinds, const QList<uint16_t>& Levels, TGrfReadingOrder Order,
                                const TMapRectF& R, const QString& Filter, const TMapSpread& Spread, bool Backward) {
        std::vector<int32_t> out;
        // A read of a single kind and level has no other pair to be combined with, so its result
        // is the measure for the read over many pairs.
        const auto one = [&](uint8_t Kind, uint16_t Level) {
            const std::vector<int32_t> got =
                read(TGrfKinds{Kind}, QList<uint16_t>{Level}, Order, R, Filter, Spread, Backward);
            out.insert(out.end(), got.begin(), got.end());
        };
        if (Order == roLevel) {
            for (uint16_t level : Levels)
                for (uint8_t kind : Kinds)
                    one(kind, level);
        } else {
            for (uint8_t kind : Kinds)
                for (uint16_t level : Levels)
                    one(kind, level);
        }
        return out;
    };
    QRandomGenerator rnd(11);
    // Neither list is ascending: in level order, level 2 comes first with kinds 3, 1, 2. A read
    // that went through the pairs by value would fail here.
    const TGrfKinds kinds{3, 1, 2};
    const QList<uint16_t> levels{2, 3, 1};
    size_t total = 0;
    for (int i = 0; i < 60; ++i) {
        const double y = rnd.bounded(100), x = rnd.bounded(100);
        const TMapRectF r{TMapCoordF(y, x), TMapCoordF(y + rnd.bounded(3), x + rnd.bounded(3))};
        const TMapSpread spread{double(rnd.bounded(3)), 0, i % 2 ? 1.5 : 0};
        // Every third rectangle is read in kind order and every fourth with a filter, so both come
        // together at i = 0, 12, 24 and so on.
        const TGrfReadingOrder order = i % 3 ? roLevel : roKind;
        const QString filter = i % 4 == 0 ? QStringLiteral("Number > 5000") : QString();
        for (const bool backward : {false, true}) {
            const std::vector<int32_t> got = read(kinds, levels, order, r, filter, spread, backward);
            ASSERT_EQ(got, pairByPair(kinds, levels, order, r, filter, spread, backward))
                << "rectangle " << i << " " << backward;
            // Expected knows neither a filter nor an order by kind, so it serves only for the
            // other rectangles, such as i = 1. The rest rely on the comparison with the pair by
            // pair reads alone.
            if (order == roLevel && filter.isEmpty()) {
                ASSERT_EQ(got, Expected(kinds, levels, r, spread, backward)) << "rectangle " << i;
            }
            total += got.size();
        }
    }
    EXPECT_GT(total, 50u); // the windows do find rows
    // The crowded spots: more rows than one block, and more than one
    // statement takes; the same rows and order.
    for (const double at : {50.5, 70.5}) {
        const TMapRectF spot{TMapCoordF(at - 0.1, at - 0.1), TMapCoordF(at + 0.1, at + 0.1)};
        for (const bool backward : {false, true}) {
            const std::vector<int32_t> got = read(kinds, levels, roLevel, spot, QString(), {}, backward);
            // A lower bound, since rows made by Fill may stretch over the spot as well.
            EXPECT_GE(got.size(), at < 60 ? 1200u : 8500u);
            EXPECT_EQ(got, Expected(kinds, levels, spot, {}, backward)) << at << " " << backward;
        }
    }
    // No filter remains and the primary index is active again.
    EXPECT_EQ(table->GetRecordCount(), 29700);
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(1, 1, 0, 30000)));
}

} // namespace

namespace {

struct TSpreadCase
{
    double Point;
    bool Delivered;
};
void PrintTo(const TSpreadCase& c, std::ostream* os)
{
    *os << "point" << c.Point;
}

class GrfRectSpread : public GrfFixture, public testing::WithParamInterface<TSpreadCase>
{
};

// A point whose rectangle lies 2 m left of the window reaches it when its
// drawing may reach 3 m beyond, not when 1 m.
TEST_P(GrfRectSpread, APointTwoMetresAwayCountsByItsSpread)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // The stored X of 998000 is 998 units and the window starts at 1000. Reaching 3 further gives
    // 1001, inside; reaching 1 further gives 999, still outside. Y does not decide, as 1000 lies
    // in the middle of 990 to 1010.
    PutRow(file, Row(TGrfIdt::Make(1, 1, 0, 1), 1000000, 998000, 1000000, 998000));
    file->CalcSystemInfo();
    int n = 0;
    const TMapRectF window{TMapCoordF(990, 1000), TMapCoordF(1010, 1020)};
    ASSERT_EQ(file->ReadRecordsRect(pmNone, {}, TGrfKinds{1}, {1}, roLevel, window, {},
                                    TMapSpread{GetParam().Point, 0, 0}, rdForward, [&](void*) { ++n; }),
              lrOK);
    EXPECT_EQ(n, GetParam().Delivered ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Spreads, GrfRectSpread, testing::Values(TSpreadCase{3, true}, TSpreadCase{1, false}));

TEST_F(GrfRectRead, ANewObjectOutsideTheOldExtentIsReadAtOnceByBothFiles)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->ObjectAdd(Point(1, 0, 0, 100, 100, 1), false));
    IGrfFilePtr second = OpenFile();
    ASSERT_TRUE(second);
    const TMapRectF far{TMapCoordF(5000, 5000), TMapCoordF(5100, 5100)};
    // Both files read the far window once while it is empty, so anything they keep from this read
    // dates from before the next write and must not hide the new object.
    for (const IGrfFilePtr& f : {file, second}) {
        int n = 0;
        ASSERT_EQ(f->ReadRecordsRect(pmNone, {}, TGrfKinds{1}, {1}, roLevel, far, {}, {}, rdForward, [&](void*) { ++n; }),
                  lrOK);
        EXPECT_EQ(n, 0);
    }
    ASSERT_TRUE(file->ObjectAdd(Point(9, 0, 0, 5050, 5050, 1), false)); // a new level, outside the old extent
    for (const IGrfFilePtr& f : {file, second}) {
        int n = 0;
        ASSERT_EQ(f->ReadRecordsRect(pmNone, {}, TGrfKinds{1}, {1, 9}, roLevel, far, {}, {}, rdForward,
                                     [&](void*) { ++n; }),
                  lrOK);
        EXPECT_EQ(n, 1);
    }
}

TEST_F(GrfRectRead, AFailingPairStopsTheReadWithAnError)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    for (uint16_t level : {1, 2, 3})
        ASSERT_TRUE(file->ObjectAdd(Point(level, 0, 0, 100, 100, 1), false));
    std::vector<int> levels;
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    testing::internal::CaptureStderr();
    const TReadResult r = file->ReadRecordsRect(
        pmNone, {}, TGrfKinds{1}, {1, 2, 3}, roLevel, TMapRectF{TMapCoordF(1, 1), TMapCoordF(200, 200)},
        QStringLiteral("NoSuchColumn = 1"), {}, rdForward,
        [&](void* Row) { levels.push_back(TGrfFile::RowToRec(*table, Row).Idt.Level); });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, lrError);
    // The three objects lie in the window, so an empty list shows that the error ended the read
    // before a row was delivered.
    EXPECT_TRUE(levels.empty());
    // Nothing of the failed read remains: the next read by area works.
    int n = 0;
    EXPECT_EQ(file->ReadRecordsRect(pmNone, {}, TGrfKinds{1}, {1, 2, 3}, roLevel,
                                    TMapRectF{TMapCoordF(1, 1), TMapCoordF(200, 200)}, {}, {}, rdForward,
                                    [&](void*) { ++n; }),
              lrOK);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(1, 2, 0, 1)));
}

// The lower corners made by Fill lie from 0 to 99, so the first window meets all 5000 rows. The
// other two narrow the view to 80 by 50 and then 5 by 8 units, with the same checks.
TEST_F(GrfRectRead, ReadsToDrawTheSameRowsPairByPairAsInIndexOrder)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    Fill(file, 5000);
    ExpectDrawRead(file, TMapRectF{TMapCoordF(-10, -10), TMapCoordF(120, 120)}, "whole extent");
    ExpectDrawRead(file, TMapRectF{TMapCoordF(10, 20), TMapCoordF(90, 70)}, "most of the extent");
    ExpectDrawRead(file, TMapRectF{TMapCoordF(40, 40), TMapCoordF(45, 48)}, "small view");
}

TEST_F(GrfRectRead, ReadsToDrawAPairThatHoldsMostOfTheFileByAScan)
{
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    // With Crowded set, about 82 of 100 rows belong to kind 2 and level 1, and the other eight
    // pairs share the rest. The views are those of the test above, so only the spread of rows over
    // the pairs differs.
    Fill(file, 5000, true);
    ExpectDrawRead(file, TMapRectF{TMapCoordF(-10, -10), TMapCoordF(120, 120)}, "whole extent");
    ExpectDrawRead(file, TMapRectF{TMapCoordF(10, 20), TMapCoordF(90, 70)}, "most of the extent");
    ExpectDrawRead(file, TMapRectF{TMapCoordF(40, 40), TMapCoordF(45, 48)}, "small view");
}

// A view of the file filled with or without one crowded pair: the draw read
// takes each pair by a plain scan, through the spatial index or along the
// order index, whichever the rows the pair and the file are expected to
// hold in the view make cheapest.
struct TDrawReadCase
{
    // Becomes part of the test's name as well, so it must be unique and hold only letters, digits
    // and underscores.
    const char* Name;
    bool Crowded;
    TMapRectF View;
};

void PrintTo(const TDrawReadCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// Adds to the filled rows some that the file numbers itself. Such a number may also occur in
// another pair, so rows are told apart here by kind, level and number together rather than by
// number alone.
class GrfDrawRead : public GrfRectRead, public testing::WithParamInterface<TDrawReadCase>
{
protected:
    using TIdt = std::tuple<int, int, int32_t>;

    // Adds a point of level 1 around (Y, X) through the file's own writes,
    // which number it.
    void AddPoint(const IGrfFilePtr& File, double Y, double X)
    {
        const std::shared_ptr<TTestPoint> point = Point(1, 0, 0, Y, X, 1);
        ASSERT_TRUE(File->ObjectAdd(point, false));
        const auto stored = [](double V) { return qint64(std::llround(V * 1000)); };
        // The number is read after the add, which assigns it. The size of 1 reaches one unit to
        // each side, so a point at Y 42.5 is kept as 41500 to 43500.
        Placed.push_back({1, 1, point->GetIdt().Number, stored(Y - 1), stored(X - 1), stored(Y + 1), stored(X + 1)});
    }
    // Both reads to draw (rows, and records straight from the store's rows)
    // give the rows that meet the view, pair after pair in level order; each
    // record is the row's own.
    void ExpectViewRead(const IGrfFilePtr& File, const TMapRectF& R, const char* Name)
    {
        SCOPED_TRACE(Name);
        const TGrfKinds kinds{1, 2, 3};
        const QList<uint16_t> levels{1, 2, 3};
        const TMapSpread spread{1, 0, 1.5};
        std::map<TIdt, TPlaced> placed;
        std::vector<TIdt> expected;
        for (const TPlaced& p : Placed) {
            placed[{p.Kind, p.Level, p.Number}] = p;
            // Kind 0 marks a row that the test has deleted; it stays in Placed but is no longer
            // expected.
            if (p.Kind != 0 && PlacedMeets(p, R, spread))
                expected.emplace_back(p.Kind, p.Level, p.Number);
        }
        const auto pairOf = [&](const TIdt& I) {
            return int(levels.indexOf(uint16_t(std::get<1>(I)))) * 3 + int(kinds.indexOf(uint8_t(std::get<0>(I))));
        };
        const auto inPairOrder = [&](const std::vector<TIdt>& Got) {
            for (size_t i = 1; i < Got.size(); ++i)
                if (pairOf(Got[i - 1]) > pairOf(Got[i]))
                    return false;
            return true;
        };
        // Sorted by kind, then level, then number. The delivered lists are sorted the same way
        // below, but only after their order of pairs has been checked, which the sort destroys.
        std::sort(expected.begin(), expected.end());
        ASSERT_FALSE(expected.empty());

        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
        std::vector<TIdt> rows;
        ASSERT_EQ(File->ReadRecordsRectToDraw(kinds, levels, roLevel, R, QString(), spread, [&](void* Row) {
            const TGrfIdt idt = TGrfFile::RowToRec(*table, Row).Idt;
            rows.emplace_back(idt.Kind, idt.Level, idt.Number);
        }),
                  lrOK);
        EXPECT_TRUE(inPairOrder(rows));
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, expected);

        std::vector<TIdt> recs;
        ASSERT_EQ(File->ReadFileRecsRectToDraw(kinds, levels, roLevel, R, QString(), spread,
                                               [&](const TGrfFileRec& Rec) {
                                                   const TIdt idt{Rec.Idt.Kind, Rec.Idt.Level, Rec.Idt.Number};
                                                   // An identity that is not in the map gets a blank
                                                   // entry here. It is then missing from expected too,
                                                   // so the comparison of the lists fails.
                                                   const TPlaced& p = placed[idt];
                                                   EXPECT_EQ(qint64(Rec.Rect.P1.Y), p.Y1);
                                                   EXPECT_EQ(qint64(Rec.Rect.P1.X), p.X1);
                                                   EXPECT_EQ(qint64(Rec.Rect.P2.Y), p.Y2);
                                                   EXPECT_EQ(qint64(Rec.Rect.P2.X), p.X2);
                                                   recs.push_back(idt);
                                               }),
                  lrOK);
        EXPECT_TRUE(inPairOrder(recs));
        std::sort(recs.begin(), recs.end());
        EXPECT_EQ(recs, expected);
    }
};

TEST_P(GrfDrawRead, TheReadToDrawGivesTheRowsOfTheIndexReadAndSeesTheNextWrite)
{
    const TDrawReadCase& c = GetParam();
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    Fill(file, 3000, c.Crowded);
    // Opened before the writes below, so its read at the end shows whether it takes up changes
    // made through the first file.
    IGrfFilePtr second = OpenFile();
    ASSERT_TRUE(second);
    ExpectViewRead(file, c.View, "as filled");

    // A point added inside the view, one far outside it, and a row of the
    // view deleted, all through the file's writes.
    AddPoint(file, (c.View.P1.Y + c.View.P2.Y) / 2, (c.View.P1.X + c.View.P2.X) / 2);
    // No view reaches beyond 200, so this point must not be delivered, though it widens the extent
    // of the file's rows from at most 189 to 901.
    AddPoint(file, 900, 900);
    // The same spread as ExpectViewRead uses, so the row chosen below is one that the read before
    // the writes had to deliver.
    const TMapSpread spread{1, 0, 1.5};
    const auto gone = std::find_if(Placed.begin(), Placed.end(), [&](const TPlaced& p) {
        return p.Kind == 2 && p.Level == 1 && PlacedMeets(p, c.View, spread);
    });
    ASSERT_NE(gone, Placed.end());
    ASSERT_TRUE(file->ObjectDelete(TGrfIdt::Make(gone->Kind, gone->Level, 0, gone->Number)));
    // Set only after the delete, which needs the row's real kind. Fill and AddPoint give no row
    // kind 0, so the value can mark this one as gone.
    gone->Kind = 0;
    ExpectViewRead(file, c.View, "after the writes");
    ExpectViewRead(second, c.View, "after the writes, another reader");
}

// Fill spreads the lower corners over 100 by 100 units, and the names go by that: 32 by 32 is
// about a tenth, 50 by 50 a quarter. The last view, 5 by 8, covers only 40 of the 10000 square
// units.
INSTANTIATE_TEST_SUITE_P(
    Views, GrfDrawRead,
    testing::Values(TDrawReadCase{"WholeSpread", false, TMapRectF{TMapCoordF(-10, -10), TMapCoordF(200, 200)}},
                    TDrawReadCase{"WholeCrowded", true, TMapRectF{TMapCoordF(-10, -10), TMapCoordF(200, 200)}},
                    TDrawReadCase{"TenthCrowded", true, TMapRectF{TMapCoordF(30, 30), TMapCoordF(62, 62)}},
                    TDrawReadCase{"QuarterSpread", false, TMapRectF{TMapCoordF(25, 25), TMapCoordF(75, 75)}},
                    TDrawReadCase{"StreetCrowded", true, TMapRectF{TMapCoordF(40, 40), TMapCoordF(45, 48)}}),
    [](const testing::TestParamInfo<TDrawReadCase>& Info) { return Info.param.Name; });

} // namespace

} // namespace grfrectindextest
