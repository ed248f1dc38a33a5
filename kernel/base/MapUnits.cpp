#include "kernel/base/MapUnits.h"

#include <cmath>

namespace {

// Below 2^63 with room to spare, so that the conversion is always defined.
constexpr double ThousandthsLimit = 9.0e18;

} // namespace

bool Thousandths(double Value, int64_t& Result)
{
    // nearbyint under the default rounding mode rounds halves to even.
    const double r = std::nearbyint(Value * 1000);
    if (!(std::fabs(r) < ThousandthsLimit)) {
        Result = 0;
        return false;
    }
    Result = static_cast<int64_t>(r);
    return true;
}
