#include "GrfFixture.h"

#include "kernel/forms/cfg/Progress.h"

#include <QRandomGenerator>

#include <ostream>
#include <string>

namespace grfidentrecstest {

using namespace grftest;

namespace {

// The records an identification's read hands on, in their order, and how
// the read ended.
struct TRead
{
    std::vector<std::string> Recs;
    TReadResult Result = lrOK;
};

struct TCase
{
    const char* Name;
    TGrfKinds Kinds;
    QList<uint16_t> Levels;
    TGrfReadingOrder Order;
    TidaTableReadingDirection Direction;
    TMapRectF Rect;
    TMapSpread Spread;
    const char* Filter;
    // The read is broken off after this many records; 0 for never.
    int BreakAfter;
};

void PrintTo(const TCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// Metres of the map: 1 is 1000 in the stored rectangle.
TMapRectF Area(double Y1, double X1, double Y2, double X2)
{
    return TMapRectF{TMapCoordF(Y1, X1), TMapCoordF(Y2, X2), 0};
}

class GrfIdentRecs : public GrfFixture, public testing::WithParamInterface<TCase>
{
protected:
    // Rows of the kinds 1 to 9 (groups among them) on the levels 1 to 3,
    // spread over 100 m square, some with the same lower Y, some expired,
    // some objects' bytes missing; and rows lying exactly on the edges of
    // the rectangle 30-60 m (the margin cases of the table).
    void Fill(const IGrfFilePtr& File, int Count)
    {
        QRandomGenerator rnd(138);
        const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource())->GetDatabase();
        ASSERT_TRUE(db->TransactionStart(false));
        int number = 0;
        for (int i = 1; i <= Count; ++i) {
            // Lower Y on whole metres: many rows of a pair share it, so
            // that the record key decides their order.
            const uint32_t y = rnd.bounded(100) * 1000, x = rnd.bounded(100000);
            TGrfFileRec r = Row(TGrfIdt::Make(uint8_t(1 + rnd.bounded(9)), uint16_t(1 + rnd.bounded(3)),
                                              rnd.bounded(50) - 25, ++number),
                                y, x, y + rnd.bounded(5000), x + rnd.bounded(5000));
            r.History.CreationTime = 40000 + rnd.bounded(1000) / 7.0;
            r.History.UpdateUser = rnd.bounded(9);
            r.ExpireTime = i % 5 ? 0 : 50000.25;
            r.Store1 = rnd.bounded(3) - 1;
            QByteArray bytes(int(rnd.bounded(40)), '\0');
            for (char& c : bytes)
                c = char(rnd.bounded(256));
            r.Data = i % 11 == 0 ? nullptr : NewMemoryIStream(bytes);
            PutRow(File, r);
        }
        // On the margin: touching each edge of 30-60 m from outside and
        // from inside, and a row of no area on the corner.
        const uint32_t lo = 30000, hi = 60000;
        const std::vector<std::array<uint32_t, 4>> edges{
            {lo - 2000, 40000, lo, 41000}, {hi, 40000, hi + 2000, 41000}, {40000, lo - 2000, 41000, lo},
            {40000, hi, 41000, hi + 2000}, {lo - 2000, 40000, lo - 1, 41000}, {hi + 1, 40000, hi + 2000, 41000},
            {lo, lo, lo, lo},              {hi, hi, hi, hi}};
        for (const auto& e : edges)
            for (uint8_t kind : {uint8_t(2), uint8_t(3)})
                PutRow(File, Row(TGrfIdt::Make(kind, 2, 0, ++number), e[0], e[1], e[2], e[3]));
        ASSERT_TRUE(db->TransactionCommit());
        File->CalcSystemInfo();
    }

    // The read pair by pair that identification used, its rows as records.
    static TRead ByPairs(const IGrfFilePtr& File, const TCase& C)
    {
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
        TRead read;
        read.Result = File->ReadRecordsRect(pmNone, QString(), C.Kinds, C.Levels, C.Order, C.Rect,
                                            QString::fromLatin1(C.Filter), C.Spread, C.Direction, [&](void* Row) {
                                                read.Recs.push_back(RecText(TGrfFile::RowToRec(*table, Row)));
                                                if (int(read.Recs.size()) == C.BreakAfter)
                                                    ProgressBreak();
                                            });
        return read;
    }

    // The identification's read.
    static TRead Ident(const IGrfFilePtr& File, const TCase& C)
    {
        TRead read;
        read.Result = File->ReadIdentRecsRect(C.Kinds, C.Levels, C.Order, C.Rect, QString::fromLatin1(C.Filter),
                                              C.Spread, C.Direction, [&](const TGrfFileRec& Rec) {
                                                  read.Recs.push_back(RecText(Rec));
                                                  if (int(read.Recs.size()) == C.BreakAfter)
                                                      ProgressBreak();
                                              });
        return read;
    }
};

TEST_P(GrfIdentRecs, HandsOnTheRecordsOfTheReadPairByPairInItsOrder)
{
    const TCase& c = GetParam();
    IGrfFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    Fill(file, 4000);
    const TRead old = ByPairs(file, c);
    ASSERT_FALSE(ProgressInterrupted());
    const TRead now = Ident(file, c);
    EXPECT_EQ(now.Result, old.Result);
    EXPECT_EQ(now.Recs, old.Recs);
    // The read leaves the table as it found it, and no run of progress.
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    EXPECT_EQ(table->GetActiveIndex(), table->GetPrimaryIndexName());
    EXPECT_EQ(table->GetFilterCount(), 0);
    EXPECT_EQ(ProgressDepth(), 0);
    EXPECT_FALSE(ProgressInterrupted());
}

const TGrfKinds AllKinds{1, 2, 3, 4, 5, 6, 7, 8, 9};

INSTANTIATE_TEST_SUITE_P(
    Reads, GrfIdentRecs,
    testing::Values(
        // A rectangle over every pair, the order of identification.
        TCase{"ManyPairs", AllKinds, {3, 2, 1}, roLevel, rdBackward, Area(20, 20, 70, 70), {1, 2, 1.5}, "", 0},
        TCase{"ManyPairsByKind", AllKinds, {1, 2, 3}, roKind, rdForward, Area(20, 20, 70, 70), {0, 0, 0}, "", 0},
        // Objects whose rectangle only touches the edge count; those a
        // thousandth away do not.
        TCase{"OnTheMargin", {2, 3}, {2}, roLevel, rdBackward, Area(30, 30, 60, 60), {0, 0, 0}, "", 0},
        // Levels without any rows, and kinds without any on a level.
        TCase{"EmptyPairs", {3, 8}, {7, 2, 9}, roLevel, rdBackward, Area(0, 0, 100, 100), {0, 0, 0}, "", 0},
        // A pair named twice is read twice.
        TCase{"PairTwice", {2, 9}, {1, 2, 1}, roLevel, rdBackward, Area(0, 0, 80, 80), {0, 0, 0}, "", 0},
        // Expired objects left out by the file's filter.
        TCase{"Expiry", AllKinds, {1, 2, 3}, roLevel, rdBackward, Area(20, 20, 70, 70), {0, 0, 0},
              "ExpireTime = 0", 0},
        // A click: few rows over several pairs.
        TCase{"Click", AllKinds, {1, 2, 3}, roLevel, rdBackward, Area(45, 45, 45.5, 45.5), {0.5, 1, 0.5}, "", 0},
        // The whole file: no narrow search.
        TCase{"Whole", AllKinds, {1, 2, 3}, roLevel, rdBackward, Area(-10, -10, 200, 200), {0, 0, 0}, "", 0},
        // Nothing there.
        TCase{"Outside", AllKinds, {1, 2, 3}, roLevel, rdBackward, Area(300, 300, 400, 400), {0, 0, 0}, "", 0},
        // Broken off by the process control within a pair.
        TCase{"Abort", AllKinds, {3, 2, 1}, roLevel, rdBackward, Area(20, 20, 70, 70), {0, 0, 0}, "", 150}),
    [](const testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

} // namespace

} // namespace grfidentrecstest
