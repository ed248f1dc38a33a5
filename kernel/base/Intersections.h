#pragma once
// What the area layers answer when asked which of their areas a line runs
// through: one piece per area, with the length of the line inside it. Plain
// data; any thread.
#include "kernel/base/MapTypes.h"

#include <QList>
#include <cstdint>

// One piece of a line inside an area: the area's number, the length inside
// it and those parts of the line.
struct TIntersection
{
    int32_t Number = 0;
    double Size = 0;
    TLines Lines;
};
using TIntersections = QList<TIntersection>;
