#pragma once
// The small routines with which the street network layer, its editing
// modes, the export of slopes, the video passport and the database update
// tool build and read street-section records: a section ("lap") is named by
// the numbers of its two end crossings. Pure functions; any thread.
#include "kernel/base/SmallRecords.h"

#include <QString>
#include <cstdint>

TStreetLap MakeStreetLap(int32_t Crossing1, int32_t Crossing2);
// The record with the empty identifier.
TStreetLapInfo MakeStreetLapInfo(int32_t StreetNumber, const TStreetLap& Lap, int64_t GID);
TStreetLapsInfo StreetLapInfoToArray(const TStreetLapInfo& Info);
// "crossing1-crossing2": each side of the first "-" trimmed and read as a
// decimal integer, 0 when it is not one; the empty section without "-".
TStreetLap StrToStreetLap(const QString& Text);

// The bits of the label-content flags.
inline constexpr uint8_t LabelText = 1;   // the object's own label text
inline constexpr uint8_t LabelNumber = 2; // the crossing or section number, grouped by three
inline constexpr uint8_t LabelText2 = 4;  // the second text (shoulders, road number)
// The parts the flags choose, in that order, one carriage return between
// two non-empty parts.
QString ComposeCrossingLabel(uint8_t Flags, const QString& Text, int32_t Number, const QString& Text2);
QString ComposeStreetLapLabel(uint8_t Flags, const QString& Text, int32_t Number, const QString& Text2);

// The road classes, their categories and RoadClassCategory are the class
// tables of kernel/base (SmallRecords.h).
