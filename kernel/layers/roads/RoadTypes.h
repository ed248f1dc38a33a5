#pragma once
// The types of the road network and the small routines on them: a road lap
// (the section of a road between two road junctions) named by the numbers of
// its junctions, the stationing of a street section within a road lap, the
// international road numbers of a road-lap record as text, and a road number
// packed into a graphic identifier and back. The road network's tables add
// their records here. Pure functions; any thread.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfIdt.h"

#include <QList>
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

// A whole decimal number of a road-network object's application data;
// EConvertError for a text that is none.
int32_t RoadDataInt(const QString& Text);

// The class of a road of the road network, stored as one byte.
enum TRoadClass : uint8_t { rcUnknown, rcHighWay, rcSpeedWay, rcMotorWay1, rcMotorWay2, rcMotorWay3 };
inline constexpr int RdnRoadClassCount = rcMotorWay3 + 1;
// The short codes and the captions of the classes; the caption of the third
// class begins with a blank, as the stored code lists have it.
extern const std::array<QString, RdnRoadClassCount> RdnRoadClassCodes;
extern const std::array<QString, RdnRoadClassCount> RdnRoadClassNames;

// What a junction (node) of the road network is, stored as one byte.
enum TJunctionCharacter : uint8_t {
    jcUnknown, jcLevelCrossing, jcLevelNocross, jsFlyowerCrossing, jsFlyowerNocossing, jcOver, jcFerry, jcUnbuild,
    jcMilitary, jcStateBorder, jcSplit, jcUnicity, jcChange, jcOther, jcBorder
};
inline constexpr int JunctionCharacterCount = jcBorder + 1;
extern const std::array<QString, JunctionCharacterCount> JunctionCharacterCodes;
extern const std::array<QString, JunctionCharacterCount> JunctionCharacterNames;

// The kinds of road length the road-network layer sums: the laps counted
// into the stationing, all laps, their map lengths.
enum TRoadLengthType : uint8_t { rlStationing, rlTotal, rlMap };

// A road lap in lists: its road, class, junctions and map object.
struct TRoadLapInfo
{
    QString RoadNumber;
    TRoadClass RoadClass = rcUnknown;
    TRoadLap RoadLap;
    TGrfIdt Idt;

    bool operator==(const TRoadLapInfo&) const = default;
};
using TRoadLapsInfo = QList<TRoadLapInfo>;
