#pragma once
// Change stamps that readers compare to learn whether something changed since they last looked.

#include "kernel/base/DateTime.h"

// Now(), or a millisecond after Previous when the clock has not moved past it: the stamp must advance for
// every change, even for two within one tick of the clock.
inline TDateTime NowAfter(TDateTime Previous)
{
    constexpr TDateTime OneMillisecond = 1.0 / MSecsPerDay;
    const TDateTime now = Now();
    return now > Previous ? now : Previous + OneMillisecond;
}
