#pragma once
// TCarryRec: the location values that a graphic object's position implies
// (section length, district, cadastre, street lap and street, the reduced
// network's nodes), handed from the application interface to a level's
// record dialog and carried from one record to the next.
#include "kernel/base/SmallRecords.h"

#include <cstdint>

// All 0 is the empty one.
struct TCarryRec
{
    int32_t Length = 0;
    int32_t District = 0;
    int32_t Cadaster = 0;
    TStreetLap Lap;
    int32_t Street = 0;
    int32_t Red1 = 0;
    int32_t Red2 = 0;

    bool operator==(const TCarryRec&) const = default;
};
