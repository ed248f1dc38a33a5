#include "kernel/base/Rounding.h"

#include <cmath>

namespace {

// Powers of ten that a double holds exactly (up to 10^22); 15 decimals are
// the most a double's 53 bits carry.
constexpr double cPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int cMaxDecimals = 15;
// From 2^52 up every double is a whole number: nothing is left to round.
constexpr double cWholeFrom = 4503599627370496.0;

} // namespace

int64_t RoundHalfAwayFromZero(double Value)
{
    // std::round rounds halves away from zero on the exact value.
    const double r = std::round(Value);
    if (!(std::fabs(r) < 9.2e18))
        return 0;
    return int64_t(r);
}

double RoundDecimalsHalfEven(double Value, int Decimals)
{
    if (!std::isfinite(Value) || Decimals < 0 || Decimals > cMaxDecimals)
        return Value;
    const double scale = cPowersOfTen[Decimals];
    // The exact product Value * scale is Product + Error: the fused
    // multiply-add gives the part that the rounded product lost.
    const double product = Value * scale;
    if (!(std::fabs(product) < cWholeFrom))
        return Value;
    const double error = std::fma(Value, scale, -product);
    double lower = std::floor(product);
    if (product == lower && error < 0)
        lower -= 1;
    // How far the exact product lies above the half between lower and the
    // next whole number, with its true sign: near the half the difference
    // of the two doubles is exact (Sterbenz), away from it the small error
    // cannot turn the sign, and adding it rounds without changing a sign.
    const double aboveHalf = (product - (lower + 0.5)) + error;
    double digits = lower;
    if (aboveHalf > 0 || (aboveHalf == 0 && std::fmod(lower, 2.0) != 0))
        digits = lower + 1;
    return digits / scale;
}
