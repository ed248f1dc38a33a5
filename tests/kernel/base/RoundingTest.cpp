// Rounding on the exact value of a double: the expected digits come from the
// decimal expansion of each double (0.0005 is stored a little above, 0.0055
// a little below, 0.0625 exactly), not from its scaled product.
#include "kernel/base/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace roundingtest {

namespace {

// One row of the decimal rounding table: Value rounded to Decimals places must give Expected, and
// Name doubles as the test's name, so it has to be unique and made of letters and digits.
struct TDecimalsCase
{
    const char* Name;
    double Value;
    int Decimals;
    double Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const TDecimalsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RoundDecimals : public testing::TestWithParam<TDecimalsCase>
{
};

TEST_P(RoundDecimals, GivesTheNearestDecimalTiesToEven)
{
    const TDecimalsCase& c = GetParam();
    // EXPECT_EQ compares the doubles exactly, so the result must be the very double that the
    // literal in the table denotes, for example 0.062 and not a neighbour of it.
    EXPECT_EQ(RoundDecimalsHalfEven(c.Value, c.Decimals), c.Expected) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundDecimals,
    testing::Values(TDecimalsCase{"StoredAboveTheHalfGoesUp", 0.0005, 3, 0.001},
                    TDecimalsCase{"StoredAboveTheHalfOddBelow", 0.0025, 3, 0.003},
                    TDecimalsCase{"StoredBelowTheHalfGoesDown", 0.0055, 3, 0.005},
                    TDecimalsCase{"StoredBelowTheHalfEvenAbove", 0.0095, 3, 0.009},
                    TDecimalsCase{"ExactTieToEvenBelow", 0.0625, 3, 0.062},
                    TDecimalsCase{"ExactTieToEvenAbove", 0.1875, 3, 0.188},
                    TDecimalsCase{"NegativeExactTie", -0.0625, 3, -0.062},
                    TDecimalsCase{"NegativeStoredBeyondTheHalf", -0.0005, 3, -0.001},
                    TDecimalsCase{"AlreadyThreeDecimals", 9.525, 3, 9.525},
                    TDecimalsCase{"ThirdOfTen", 10.0 / 3, 3, 3.333},
                    TDecimalsCase{"WholeTieToEvenDown", 2.5, 0, 2.0},
                    TDecimalsCase{"WholeTieToEvenUp", 3.5, 0, 4.0},
                    TDecimalsCase{"Zero", 0.0, 3, 0.0},
                    TDecimalsCase{"TooLargeForDecimals", 1e300, 3, 1e300},
                    TDecimalsCase{"DecimalsOutOfRange", 1.23456, 16, 1.23456}),
    [](const testing::TestParamInfo<TDecimalsCase>& i) { return std::string(i.param.Name); });

// NaN is unequal even to itself, so it cannot be a row of the table above, which compares with
// EXPECT_EQ.
TEST(RoundDecimals, LeavesInfinityAndNotANumber)
{
    EXPECT_TRUE(std::isinf(RoundDecimalsHalfEven(std::numeric_limits<double>::infinity(), 3)));
    EXPECT_TRUE(std::isnan(RoundDecimalsHalfEven(std::numeric_limits<double>::quiet_NaN(), 3)));
}

struct TWholeCase
{
    const char* Name;
    double Value;
    int64_t Expected;
};

void PrintTo(const TWholeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RoundWhole : public testing::TestWithParam<TWholeCase>
{
};

TEST_P(RoundWhole, GivesTheNearestWholeNumberHalvesAwayFromZero)
{
    const TWholeCase& c = GetParam();
    EXPECT_EQ(RoundHalfAwayFromZero(c.Value), c.Expected) << c.Name;
}

// Ties leave zero here, so 2.5 gives 3 and -2.5 gives -3, unlike the ties to even above. NaN and
// 1e19, which is beyond the int64_t maximum of about 9.22e18, both give 0.
INSTANTIATE_TEST_SUITE_P(Cases, RoundWhole,
                         testing::Values(TWholeCase{"HalfUp", 2.5, 3}, TWholeCase{"HalfDownNegative", -2.5, -3},
                                         TWholeCase{"JustBelowHalf", 72.49999999999999, 72},
                                         TWholeCase{"TwoThirds", 530.0 / 3, 177}, TWholeCase{"Exact", 72.0, 72},
                                         TWholeCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0},
                                         TWholeCase{"BeyondRange", 1e19, 0}),
                         [](const testing::TestParamInfo<TWholeCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace roundingtest
