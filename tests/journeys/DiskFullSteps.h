#pragma once
// The journeys whose program works on a disk that fills up: a small memory
// file system in a mount namespace of the program's own, filled by a file
// of somebody else's and emptied again.
#include "journeys/Journey.h"

#include <QString>

namespace journey {

// The program on the small disk is a second process of this test binary, in
// a mount namespace of its own: the disk is a small memory file system there,
// which goes with the process whatever way it ends.
inline constexpr const char* cDiskVariable = "KARBO_JOURNEY_SMALL_DISK";
// The free bytes of the file system Path lies on; -1 when it cannot be told.
qint64 FreeBytes(const QString& Path);

// Fills the disk up to Left free bytes with a file of somebody else's
// ("zaloha-fotografii.bin"), which the user may delete to make room.
bool FillDisk(const QString& Disk, qint64 Left);

// The same file grown until not one byte more goes onto the disk: a store
// then cannot add a page to its files, whatever room its own pages still
// have. Grows it anew when called again (after a store gave space back).
bool FillDiskToTheLastByte(const QString& Disk);

// The small disk, mounted or its size changed (Options "remount,size=…").
bool Mount(const QString& Disk, const QString& Options);

// The small disk that the journey running this case names, mounted with
// Options, and the journey's connection file naming a data folder on it;
// empty where either fails.
QString DataOnASmallDisk(TJourney& J, const QString& Options);

// Runs the case Test of this binary as a program whose disk is its own, and
// expects it passed; skips where the machine makes no namespace.
void RunOnASmallDisk(const char* Test);

} // namespace journey
