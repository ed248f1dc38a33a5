#pragma once
// Map units (metres) as the stored forms and the spatial index keep them:
// whole thousandths. The rounding is decided here once; each stored form
// then applies its own field's range to the result. Any thread.
#include <cstdint>

// Value × 1000 to the nearest whole number, halves to even, in Result.
// False, with Result 0, for what is no number (NaN, infinity) and for a
// value whose thousandths a 64-bit integer does not hold (beyond ±9·10^18).
bool Thousandths(double Value, int64_t& Result);
