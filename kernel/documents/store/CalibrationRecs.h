#pragma once
// The records of a video calibration document: the direction it was taken
// in (0 along the section, 1 against it) and pairs of a distance along the
// section in metres and a time in the video in seconds. The stored form is
// one byte of the kind, then 16 bytes per record: the distance and the
// time as little-endian doubles. The video subsystem and the document
// preview read it from here.
#include "kernel/base/IStream.h"

#include <QList>

struct TCalibrationRec
{
    double Distance = 0;
    double Time = 0;
    bool operator==(const TCalibrationRec&) const = default;
};
using TCalibrationRecs = QList<TCalibrationRec>;

// Reads the stream from its start: Kind 0 or 1 (any other byte gives 0)
// and (size - 1) div 16 records. Recs is emptied when fewer bytes than the
// size promises could be read.
void CalibrationRecsFromStream(const IStreamPtr& Stream, int& Kind, TCalibrationRecs& Recs);
// Count records from the stream's position into Recs; false, with Recs as
// it came, when fewer bytes could be read. The readers of every stored form
// of the records share it.
bool CalibrationRecsRead(IStream& Stream, int64_t Count, TCalibrationRecs& Recs);
