#pragma once
// A span of days in its largest whole unit, cut not rounded ("3 d", "22 hod",
// "5 min", "59 sec"): the form the login's warnings use for "how long since"
// and "how long left".
#include "kernel/base/CommonRoutines.h"

inline QString TimeSpanText(double Days)
{
    return DurationToShortStr(Days);
}
