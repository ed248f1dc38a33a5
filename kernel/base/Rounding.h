#pragma once
// Rounding of computed figures to whole numbers and to decimal places, on
// the exact value of the double that comes in: a double such as 0.0005 lies
// a little above the decimal it was written as, and is rounded as what it
// is, not as what its scaled product happens to round to. Any thread.
#include <cstdint>

// The nearest whole number, halves away from zero (2.5 gives 3, -2.5 gives
// -3). A value beyond the 64-bit range, or not a number, gives 0.
int64_t RoundHalfAwayFromZero(double Value);

// The nearest multiple of 10^-Decimals (0 to 15), ties to the even last
// digit, as the nearest double to that decimal. Infinities and not-a-number
// come back unchanged, and so does a value too large to have decimals.
double RoundDecimalsHalfEven(double Value, int Decimals);
