#pragma once
// The map coordinates that a graphic file can store, for the imports that
// read coordinates from outside: each is tested before an object is made,
// so that the reader names the input's value instead of the store refusing
// the object without it.
#include "kernel/base/MapTypes.h"

// The largest map coordinate a graphic file stores: its rectangle columns
// hold unsigned 32-bit millimetres.
inline constexpr double MaxStoredMapCoord = 4294967.295;

// Both coordinates from 0 to MaxStoredMapCoord; false also for a
// coordinate that is no number.
inline bool StorableMapCoord(const TMapCoordF& P)
{
    return P.Y >= 0 && P.Y <= MaxStoredMapCoord && P.X >= 0 && P.X <= MaxStoredMapCoord;
}
