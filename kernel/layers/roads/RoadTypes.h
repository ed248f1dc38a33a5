#pragma once
// The types of the road network and the small routines on them: a road lap
// (the section of a road between two road junctions) named by the numbers of
// its junctions, the stationing of a street section within a road lap, the
// international road numbers of a road-lap record as text, and a road number
// packed into a graphic identifier and back. The road network's tables add
// their records here. Pure functions; any thread.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfIdt.h"

#include <QString>
#include <array>
#include <cstdint>

// A road lap: the numbers of its two end junctions. The empty one is 0, 0.
struct TRoadLap
{
    int32_t Junction1 = 0;
    int32_t Junction2 = 0;

    friend bool operator==(const TRoadLap&, const TRoadLap&) = default;
};

// How many international road numbers a road-lap record carries.
inline constexpr int RoadLapInterCount = 4;
using TRoadLapInter = std::array<int16_t, RoadLapInterCount>;

TRoadLap MakeRoadLap(int32_t Junction1, int32_t Junction2);
// Both numbers equal, in the same order.
bool SameRoadLap(const TRoadLap& Lap, int32_t Junction1, int32_t Junction2);
// "Junction1 - Junction2".
QString RoadLapToStr(const TRoadLap& Lap);
// Each side of the first "-", trimmed, read as a decimal integer (0 when it
// is not one); the empty road lap for a text without "-".
TRoadLap StrToRoadLap(const QString& Text);
bool RoadLapIsEmpty(const TRoadLap& Lap);
bool RoadLapAssigned(const TRoadLap& Lap);
// The positive international road numbers in order, each as "E" and the
// number, joined by ", "; empty when none is positive.
QString RoadLapInterToStr(const TRoadLapInter& Inter);

// The identifier that carries a road number: kind 2, level 2, and in Specif
// and Number (little endian) the bytes of a short string: the length, then
// at most 7 characters of the number in the ANSI code page, then zeros.
TGrfIdt RoadNumberToIdt(const QString& RoadNumber);
// The road number held by RoadNumberToIdt's identifier.
QString IdtToRoadNumber(const TGrfIdt& Idt);
