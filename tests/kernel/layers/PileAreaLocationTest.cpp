// Area location over a real pile file: the area whose outline holds a
// point, holes counting, the last in reading order where areas overlap.
#include "kernel/grffiles/PileFixture.h"
#include "kernel/layers/LayerComm.h"

namespace pilearealocationtest {

using namespace piletest;

namespace {

constexpr uint16_t Districts = 50;

struct LocateCase
{
    const char* Name;
    TMapCoordF Point;
    uint16_t Level;
    int32_t Expected;
};

void PrintTo(const LocateCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PileAreaLocation : public PileFixture, public testing::WithParamInterface<LocateCase>
{
};

// Area 1: 100 × 100 m at (100, 100) with a 20 m hole at (120, 120); area 2:
// 100 × 100 m at (150, 150), overlapping the first; area 3 on another level
// over both. Written in the order 2, 3, 1.
TEST_P(PileAreaLocation, GivesTheAreaHoldingThePoint)
{
    const LocateCase& c = GetParam();
    IPileFilePtr file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(Area({Square(150, 150, 100)}, Districts, 2)));
    ASSERT_TRUE(file->Write(Area({Square(90, 90, 200)}, Districts + 1, 3)));
    ASSERT_TRUE(file->Write(Area({Square(100, 100, 100), Square(120, 120, 20)}, Districts, 1)));
    ASSERT_TRUE(file->Flush());
    EXPECT_EQ(TLayerComm::LocateArea2(*file, c.Level, c.Point), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PileAreaLocation,
    testing::Values(LocateCase{"InFirstOnly", {110, 180}, Districts, 1},
                    LocateCase{"InSecondOnly", {230, 230}, Districts, 2},
                    // Both hold it; area 2 is read after area 1.
                    LocateCase{"OnBothOverlapping", {170, 170}, Districts, 2},
                    LocateCase{"InHole", {130, 130}, Districts, 0},
                    LocateCase{"Outside", {50, 50}, Districts, 0},
                    LocateCase{"OtherLevel", {130, 130}, Districts + 1, 3},
                    LocateCase{"LevelWithoutAreas", {170, 170}, 7, 0}),
    [](const testing::TestParamInfo<LocateCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace pilearealocationtest
