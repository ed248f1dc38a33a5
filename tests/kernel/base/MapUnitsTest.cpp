// Map units to whole thousandths: the one rounding that every stored form
// and the spatial index use.
#include "kernel/base/MapUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace mapunitstest {

namespace {

struct ThousandthsCase
{
    const char* Name;
    double Value;
    bool Ok;
    int64_t Expected;
};

void PrintTo(const ThousandthsCase& c, std::ostream* os) { *os << c.Name; }

class ThousandthsTable : public ::testing::TestWithParam<ThousandthsCase>
{
};

TEST_P(ThousandthsTable, RoundsHalvesToEvenWithinRange)
{
    const ThousandthsCase& c = GetParam();
    int64_t r = -1;
    EXPECT_EQ(Thousandths(c.Value, r), c.Ok);
    EXPECT_EQ(r, c.Expected);
}

// The halves below are exact in binary (0.0025 × 1000 is 2.5 exactly), so
// that the cases test the rule and not the representation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThousandthsTable,
    ::testing::Values(ThousandthsCase{"Zero", 0.0, true, 0},
                      ThousandthsCase{"WholeMetres", -742123.0, true, -742123000},
                      ThousandthsCase{"BelowHalfDown", 1.2344, true, 1234},
                      ThousandthsCase{"AboveHalfUp", 1.2346, true, 1235},
                      ThousandthsCase{"HalfToEvenDown", 0.0025, true, 2},
                      ThousandthsCase{"HalfToEvenUp", 0.0035, true, 4},
                      ThousandthsCase{"NegativeHalfToEven", -0.0025, true, -2},
                      ThousandthsCase{"HalfAtWholeMetre", 1.0005, true, 1000},
                      ThousandthsCase{"Beyond32Bits", 4294967.2955, true, 4294967296},
                      ThousandthsCase{"LargestHeld", 8.9e15, true, 8900000000000000000},
                      ThousandthsCase{"BeyondHeld", 9.0e15, false, 0},
                      ThousandthsCase{"NegativeBeyondHeld", -1.0e300, false, 0},
                      ThousandthsCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), false, 0},
                      ThousandthsCase{"Infinity", std::numeric_limits<double>::infinity(), false, 0}),
    [](const ::testing::TestParamInfo<ThousandthsCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace mapunitstest
