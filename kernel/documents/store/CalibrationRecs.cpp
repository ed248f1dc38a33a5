/*
 * Decodes stored calibration records from a stream, with the header byte handled apart from the
 * records so that other readers can share the record loop.
 */
#include "kernel/documents/store/CalibrationRecs.h"

#include <QtEndian>
#include <cstring>

namespace {

// One record's stored size: two doubles.
constexpr int64_t CalibrationRecSize = 16;

double DoubleAt(const unsigned char* Bytes)
{
    const quint64 bits = qFromLittleEndian<quint64>(Bytes);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

void CalibrationRecsFromStream(const IStreamPtr& Stream, int& Kind, TCalibrationRecs& Recs)
{
    Kind = 0;
    Recs.clear();
    if (!Stream)
        return;
    const int64_t size = Stream->Seek(0, IStream::STREAM_SEEK_END);
    Stream->Seek(0, IStream::STREAM_SEEK_SET);
    unsigned char kind = 0;
    if (size < 1 || Stream->Read(&kind, 1) != 1)
        return;
    Kind = kind == 1 ? 1 : 0;
    // A size of 40 gives 39 / 16 = 2 records; the 7 bytes left over are not read. Recs is already
    // empty, so a failed read leaves it so.
    CalibrationRecsRead(*Stream, (size - 1) / CalibrationRecSize, Recs);
}

bool CalibrationRecsRead(IStream& Stream, int64_t Count, TCalibrationRecs& Recs)
{
    // Filled apart from Recs, which changes only after the last record came.
    TCalibrationRecs recs;
    recs.reserve(qsizetype(Count));
    unsigned char rec[CalibrationRecSize];
    for (int64_t i = 0; i < Count; ++i) {
        if (Stream.Read(rec, CalibrationRecSize) != CalibrationRecSize)
            return false;
        recs << TCalibrationRec{DoubleAt(rec), DoubleAt(rec + 8)};
    }
    Recs = recs;
    return true;
}
