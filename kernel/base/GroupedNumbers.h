#pragma once
// The grouped form of whole numbers, apart from CommonRoutines.h, which
// nearly everything includes.
#include <QString>

// A whole number below 10^9 in size as FloatToStrGrouped shows it (with no
// padded zeros): its digits with a blank left of each third from the right.
QString IntToStrGrouped(qint64 Value);
