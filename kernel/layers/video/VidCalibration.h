#pragma once
// A video's calibration in the forms the video passport keeps it: the blob
// of a video record (16 bytes a point: the distance, then the time, as
// little-endian doubles; no header), a table of its own beside the video
// file (TCalibrationFile, session "local": the folder is the database, the
// video's name without extension the table), and the older frame table
// (TCalibrationFileFFD, session "FFSession") whose points are a frame
// number and whole metres. The document form (a direction byte first) is
// read by CalibrationRecsFromStream of the document store.
//
// Main thread only, as the tables.
#include "kernel/base/IStream.h"
#include "kernel/documents/store/CalibrationRecs.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// Form 1: Recs from the stream's start, (size div 16) points; empty for a
// null stream, one shorter than a point, or a read that falls short.
void CalibrationRecsFromBlob(const IStreamPtr& Stream, TCalibrationRecs& Recs);
// A new memory stream of count x 16 bytes; null for an empty array. False
// when fewer bytes were written.
bool CalibrationRecsToBlob(const TCalibrationRecs& Recs, IStreamPtr& Stream);
// Keeps the first of every point that repeats an earlier one byte for byte.
void CalibrationRecsUnique(TCalibrationRecs& Recs);
// Same count and every pair equal byte for byte (so 0.0 and -0.0 differ).
bool CalibrationRecsEqual(const TCalibrationRecs& A, const TCalibrationRecs& B);

// ---- the tables of points --------------------------------------------------

// A table of calibration points TRec served through TIntf: TPoint tells
// how a point fills a record, the key its table's primary index seeks it
// by, and the point a read record holds.
template <class TIntf, class TRec, class TPoint>
class TCalibrationTableOf : public TIdaFile, public virtual TIntf
{
public:
    using TIdaFile::TIdaFile;
    using TIntf::Clear;
    using TIntf::RecordDelete;

    bool RecordAdd(const TRec& aRec) override
    {
        const auto work = Work();
        if (!FTable)
            return false;
        TidaRecordBuffer record(FTable);
        TPoint::Fill(record, aRec);
        return FTable->RecordAdd(record.Data());
    }
    bool RecordDelete(const TRec& aRec) override
    {
        const auto work = Work();
        return RecordExist(aRec) && FTable->RecordDelete();
    }
    bool RecordExist(const TRec& aRec) override
    {
        const auto work = Work();
        if (!FTable)
            return false;
        FTable->ActivatePrimaryIndex();
        return FTable->SeekF(TPoint::Key(aRec), true);
    }
    bool RecordsRead(QList<TRec>& aRecs) override
    {
        aRecs.clear();
        const auto work = Work();
        if (!FTable)
            return false;
        FTable->ActivatePrimaryIndex();
        const int count = FTable->GetRecordCount();
        if (count <= 0)
            return count == 0;
        QList<TRec> recs;
        const bool ok = ReadCountedRecords(count, [&](const void* Rec) { recs << TPoint::Read(*FTable, Rec); });
        if (!ok || recs.size() != count)
            return false;
        aRecs = recs;
        return true;
    }
    bool RecordsAdd(const QList<TRec>& aRecs) override
    {
        const auto work = Work();
        return FTable && AddAll(aRecs);
    }
    // The table emptied and filled within one transaction of its database:
    // a refused point leaves the table as it was.
    bool RecordsReplace(const QList<TRec>& aRecs) override
    {
        const auto work = Work();
        if (!FTable)
            return false;
        TWriteTransaction transaction(FTable);
        return transaction.Started() && FTable->Clear() && AddAll(aRecs) && transaction.Commit();
    }
    bool Clear() override
    {
        const auto work = Work();
        return FTable && FTable->Clear();
    }

protected:
    // Adds in order, the table held by the caller; false at the first
    // point refused.
    bool AddAll(const QList<TRec>& aRecs)
    {
        for (const TRec& r : aRecs)
            if (!RecordAdd(r))
                return false;
        return true;
    }
};

// ---- the calibration table -------------------------------------------------

const TidaFields& CalibrationFileFields();
const TidaIndices& CalibrationFileIndices();
inline const QString CalibrationLocalSession = QStringLiteral("local");
// Whether the local session may hold calibration tables in Folder: false for
// a folder of its own files that has no store file of the session, where
// asking for a table would make the store there, in the user's folder of
// videos.
bool CalibrationStoreMayHold(const QString& Folder);
inline const QString CalibrationVideoParam = QStringLiteral("VideoParam");

class ICalibrationFile : public virtual IidaFile
{
public:
    using IidaFile::Clear;
    using IidaFile::RecordDelete;

    virtual bool RecordAdd(const TCalibrationRec& aRec) = 0;
    virtual bool RecordDelete(const TCalibrationRec& aRec) = 0;
    virtual bool RecordExist(const TCalibrationRec& aRec) = 0;
    // Every point in index order (distance, then time); an empty table gives
    // an empty array and true.
    virtual bool RecordsRead(TCalibrationRecs& aRecs) = 0;
    // Adds in order; false at the first point refused.
    virtual bool RecordsAdd(const TCalibrationRecs& aRecs) = 0;
    // As above; when every point was added, the stream "VideoParam" holds
    // the section's length and the video's duration.
    virtual bool RecordsAdd(const TCalibrationRecs& aRecs, double DistanceLap, double VideoTime) = 0;
    // The table emptied and filled with aRecs in one transaction: when a
    // point is refused the previous calibration stays.
    virtual bool RecordsReplace(const TCalibrationRecs& aRecs) = 0;
};
using ICalibrationFilePtr = std::shared_ptr<ICalibrationFile>;

// A point as the distance and the time, its whole key.
struct TCalibrationPoint
{
    static void Fill(TidaRecordBuffer& Record, const TCalibrationRec& Rec);
    static QVariantList Key(const TCalibrationRec& Rec);
    static TCalibrationRec Read(IidaTable& Table, const void* Rec);
};

class TCalibrationFile : public TCalibrationTableOf<ICalibrationFile, TCalibrationRec, TCalibrationPoint>
{
public:
    using TCalibrationTableOf::TCalibrationTableOf;
    using TCalibrationTableOf::RecordsAdd;

    // Opens (creating or restructuring) the table aTableName of the folder
    // aDatabaseName in the session aSession; RO opens it read only. Null
    // with aError on failure.
    static ICalibrationFilePtr Open(const QString& aSession, const QString& aDatabaseName, const QString& aTableName,
                                    bool RO, TIdaError& aError);
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);

    bool RecordsAdd(const TCalibrationRecs& aRecs, double DistanceLap, double VideoTime) override;

    // The stream "VideoParam": false when the table has none.
    bool ReadVideoParam(double& DistanceLap, double& VideoTime);
};

// ---- the older frame table -------------------------------------------------

struct TCalibrationRecFFD
{
    int32_t Frame = 0;      // the video's frame number
    int32_t Vzdalenost = 0; // whole metres
    bool operator==(const TCalibrationRecFFD&) const = default;
};
using TCalibrationRecFFDs = QList<TCalibrationRecFFD>;

const TidaFields& CalibrationFileFFDFields();
const TidaIndices& CalibrationFileFFDIndices();
inline const QString CalibrationFFSession = QStringLiteral("FFSession");
// The store file the frame tables of a folder share: apart from the
// engine's own, so that a video's two tables of one name stay two tables.
inline const QString CalibrationFF1StoreFileName = QStringLiteral("karbolinex_ff1.sqlite");

// The session "FFSession" (type stFF1, local server, started at once) made
// when it does not exist, with the engine serving the type when no other
// driver does; false with the manager's error when it cannot be made.
bool EnsureCalibrationFFSession(IidaManager& Ida);

// The points at FrameRate frames a second: the frame is the time times the
// rate, the distance whole metres, both rounded halves to even; then one
// pass moves each later point of an earlier one's frame to the next frame.
// A collision that the pass leaves is for the table to refuse.
TCalibrationRecFFDs CalibrationRecsToFFD(const TCalibrationRecs& Recs, double FrameRate);

class ICalibrationFileFFD : public virtual IidaFile
{
public:
    using IidaFile::Clear;
    using IidaFile::RecordDelete;

    virtual bool RecordAdd(const TCalibrationRecFFD& aRec) = 0;
    virtual bool RecordDelete(const TCalibrationRecFFD& aRec) = 0;
    virtual bool RecordExist(const TCalibrationRecFFD& aRec) = 0;
    virtual bool RecordsRead(TCalibrationRecFFDs& aRecs) = 0;
    virtual bool RecordsAdd(const TCalibrationRecFFDs& aRecs) = 0;
    // As ICalibrationFile::RecordsReplace.
    virtual bool RecordsReplace(const TCalibrationRecFFDs& aRecs) = 0;
};
using ICalibrationFileFFDPtr = std::shared_ptr<ICalibrationFileFFD>;

// A point as the frame, its whole key, and the distance.
struct TCalibrationFramePoint
{
    static void Fill(TidaRecordBuffer& Record, const TCalibrationRecFFD& Rec);
    static QVariantList Key(const TCalibrationRecFFD& Rec);
    static TCalibrationRecFFD Read(IidaTable& Table, const void* Rec);
};

class TCalibrationFileFFD
    : public TCalibrationTableOf<ICalibrationFileFFD, TCalibrationRecFFD, TCalibrationFramePoint>
{
public:
    using TCalibrationTableOf::TCalibrationTableOf;

    static ICalibrationFileFFDPtr Open(const QString& aSession, const QString& aDatabaseName,
                                       const QString& aTableName, TIdaError& aError);
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);
};

// The calibration written as the frame table of the folder at FrameRate:
// converted, then the table replaced as one whole.
bool CalibrationWriteFFD(ICalibrationFileFFD& File, const TCalibrationRecs& Recs, double FrameRate);
