#pragma once
// The video-section table of a video manager: one record per video file
// taken along one section of the street or the road network, in one
// direction, in one lane, on one date. TVidFile opens (creates, upgrades)
// the table and reads, writes, tests and deletes its videos by record
// number, by the identifier of the section's track object and by section
// key, and turns coded columns into the texts the browsers show.
//
// Main thread only: it reads the thread's service registry.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IStream.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/UserRecords.h"
#include "kernel/documents/store/CalibrationRecs.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/layers/video/VideoTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

// One video. LayerType says which network the section belongs to: ltStn
// keys it by StreetLap with the street's number and names, ltRdn by RoadLap
// with the road's number and the lap's name; the other network's fields
// stay 0 or empty. Idt is the section's track object: all videos of one
// section share it. The streams are those a read delivered (null when the
// read left the blob out or it is empty).
struct tVidFileRec
{
    uint32_t ID = 0;
    TGrfIdt Idt;
    TStreetLap StreetLap;
    QString StreetLapName;
    int32_t StreetNumber = 0;
    QString StreetName;
    TRoadLap RoadLap;
    QString RoadLapName;
    QString RoadNumber;
    TLayerType LayerType = ltNone;
    double LapLength = 0; // metres
    tSavedVideo SavedVideo = svBlob;
    QString ReferVideo;
    IStreamPtr VideoFile;
    tVideoDirect VideoDirect = vdForward;
    uint8_t LaneNumber = 0;
    double ProvideDate = 0; // TDateTime
    IStreamPtr Calibration;
    THistoryRec History;
};
using pVidFileRec = tVidFileRec*;
using tVidFileRecs = QList<tVidFileRec>;

// A section of either network as two node numbers: the crossings of a
// street section, the junctions of a road section.
struct tVidLap
{
    int32_t Node1 = 0;
    int32_t Node2 = 0;

    static tVidLap Of(const TStreetLap& Lap) { return tVidLap{Lap.Crossing1, Lap.Crossing2}; }
    static tVidLap Of(const TRoadLap& Lap) { return tVidLap{Lap.Junction1, Lap.Junction2}; }
    bool operator==(const tVidLap&) const = default;
};

const TidaFields& VidFileFields();
const TidaIndices& VidFileIndices();
constexpr TVersion VidFileTableVersion{5, 1}; // 1.5 (Minor first)
constexpr int32_t VidFileRecordSize = 107;
// The largest video the store keeps in one blob: SQLite's default length
// limit of a value. A longer file is refused before it is read: it would be
// cut or overflow the binding.
constexpr int64_t VideoBlobMaxSize = 1000000000;
// The names of the two blob fields, as reads with named blobs take them.
inline const QString VidBlobVideoFile = QStringLiteral("VideoFile");
inline const QString VidBlobCalibration = QStringLiteral("Calibration");

class IVidFile : public virtual IidaFile
{
public:
    using IidaFile::RecordDelete;
    using IidaFile::RecordNull;
    using IidaFile::RecordRead;
    using IidaFile::RecordWrite;

    // Every write looks the video up by its form's key: absent, Rec is
    // added; present and WithBlobs, the found record is replaced by Rec (a
    // new record number) within one transaction, so that a refused add
    // keeps the old record; present without blobs, its fields are changed
    // from Rec and its number and blobs stay.
    virtual bool RecordWrite(uint32_t Id, const tVidFileRec& aRec, bool WithBlobs) = 0;
    virtual bool RecordWrite(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                             const tVidFileRec& aRec, bool WithBlobs) = 0;
    virtual bool RecordWrite(const TRoadLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                             const tVidFileRec& aRec, bool WithBlobs) = 0;
    virtual bool RecordWrite(const TGrfIdt& Idt, const tVidFileRec& aRec, bool WithBlobs) = 0;
    virtual bool RecordExist(const TGrfIdt& Idt) = 0;
    // On aTbl (another handle of the table) when given, else on the table.
    virtual bool RecordExist(uint32_t Id, const IidaTablePtr& aTbl = nullptr) = 0;
    virtual bool RecordExist(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate) = 0;
    virtual bool RecordExist(const TRoadLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate) = 0;
    virtual bool RecordFind(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                            tVidFileRec& aRec, bool WithBlobs) = 0;
    virtual bool RecordFind(const TRoadLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                            tVidFileRec& aRec, bool WithBlobs) = 0;
    virtual bool RecordFind(const TGrfIdt& Idt, tVidFileRec& aRec, bool WithBlobs) = 0;
    virtual bool RecordFind(uint32_t Id, tVidFileRec& aRec, const QStringList& BlobFields,
                            const IidaTablePtr& aTbl) = 0;
    virtual bool RecordFind(uint32_t Id, tVidFileRec& aRec, bool WithBlobs) = 0;
    virtual bool RecordDelete(const TGrfIdt& Idt) = 0;
    virtual bool RecordDelete(uint32_t Id) = 0;
    virtual bool RecordDelete(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate) = 0;
    // The videos of a section in key order (direction, lane, date); aDir
    // empty or both: every direction. All or none. WithBlobs reads the
    // calibration with each; the video's bytes are never read here.
    virtual void RecordsRead(const tVidLap& Lap, TLayerType aLayer, const tVideoDirects& aDir, tVidFileRecs& aRecs,
                             const QString& aFilter, bool WithBlobs) = 0;
    virtual void RecordsRead(const TGrfIdt& Idt, tVidFileRecs& aRecs, const QString& aFilter, bool WithBlobs) = 0;
    // The current record.
    virtual bool RecordRead(tVidFileRec& aRec, bool WithBlob) = 0;
    virtual bool RecordReadBlobs(tVidFileRec& aRec, const QStringList& Blobs) = 0;
    virtual void RecordNull(tVidFileRec& aRec) = 0;
    virtual bool FilterApply(const QString& Definition) = 0;
    // Replaces the calibration of the record with aRec's ID; an empty Cal
    // removes it.
    virtual bool CalibrationWrite(const tVidFileRec& aRec, const TCalibrationRecs& Cal) = 0;
    virtual bool First() = 0;
    virtual bool Next() = 0;
    virtual void GetLapDir(const tVidLap& Lap, TLayerType aLayer, tVideoDirects& aDir) = 0;
    virtual TGrfIdt GetLapIdt(const tVidLap& Lap, TLayerType aLayer) = 0;
    virtual bool ExistLap(const tVidLap& Lap, TLayerType aLayer, tVideoDirect aDir) = 0;
    virtual bool ExistLap(const tVidLap& Lap, TLayerType aLayer) = 0;
};
using IVidFilePtr = std::shared_ptr<IVidFile>;

class TVidFile : public TIdaFile, public virtual IVidFile
{
public:
    using TIdaFile::TIdaFile;
    ~TVidFile() override;

    // The table Table of Database in Session, created with Desc as its
    // comment when missing and CanCreate, upgraded from version 1.4. Null
    // with Error on failure: idaSessNotFound without a session, idaTblOpened
    // for a missing table without CanCreate, idaTblCreate when it cannot be
    // made; failures are logged at WRN.
    static IVidFilePtr Open(const IidaSessionPtr& Session, const QString& Database, const QString& Table,
                            const QString& Desc, TIdaError& Error, bool CanCreate);
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);

    using IVidFile::RecordDelete;
    using IVidFile::RecordNull;
    using IVidFile::RecordRead;
    using IVidFile::RecordWrite;

    bool RecordWrite(uint32_t Id, const tVidFileRec& aRec, bool WithBlobs) override;
    bool RecordWrite(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                     const tVidFileRec& aRec, bool WithBlobs) override;
    bool RecordWrite(const TRoadLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                     const tVidFileRec& aRec, bool WithBlobs) override;
    bool RecordWrite(const TGrfIdt& Idt, const tVidFileRec& aRec, bool WithBlobs) override;
    bool RecordExist(const TGrfIdt& Idt) override;
    bool RecordExist(uint32_t Id, const IidaTablePtr& aTbl = nullptr) override;
    bool RecordExist(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate) override;
    bool RecordExist(const TRoadLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate) override;
    bool RecordFind(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                    tVidFileRec& aRec, bool WithBlobs) override;
    // The same with only the named blob fields read.
    bool RecordFind(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                    tVidFileRec& aRec, const QStringList& BlobFields);
    bool RecordFind(const TRoadLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                    tVidFileRec& aRec, bool WithBlobs) override;
    bool RecordFind(const TGrfIdt& Idt, tVidFileRec& aRec, bool WithBlobs) override;
    bool RecordFind(uint32_t Id, tVidFileRec& aRec, const QStringList& BlobFields, const IidaTablePtr& aTbl) override;
    bool RecordFind(uint32_t Id, tVidFileRec& aRec, bool WithBlobs) override;
    bool RecordDelete(const TGrfIdt& Idt) override;
    bool RecordDelete(uint32_t Id) override;
    bool RecordDelete(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate) override;
    void RecordsRead(const tVidLap& Lap, TLayerType aLayer, const tVideoDirects& aDir, tVidFileRecs& aRecs,
                     const QString& aFilter, bool WithBlobs) override;
    void RecordsRead(const TGrfIdt& Idt, tVidFileRecs& aRecs, const QString& aFilter, bool WithBlobs) override;
    bool RecordRead(tVidFileRec& aRec, bool WithBlob) override;
    bool RecordReadBlobs(tVidFileRec& aRec, const QStringList& Blobs) override;
    void RecordNull(tVidFileRec& aRec) override;
    bool FilterApply(const QString& Definition) override;
    bool CalibrationWrite(const tVidFileRec& aRec, const TCalibrationRecs& Cal) override;
    bool First() override;
    bool Next() override;
    void GetLapDir(const tVidLap& Lap, TLayerType aLayer, tVideoDirects& aDir) override;
    TGrfIdt GetLapIdt(const tVidLap& Lap, TLayerType aLayer) override;
    bool ExistLap(const tVidLap& Lap, TLayerType aLayer, tVideoDirect aDir) override;
    bool ExistLap(const tVidLap& Lap, TLayerType aLayer) override;
    void Close() override;

    // Record memory of the table and back, field by field.
    void RecToRecord(const tVidFileRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, tVidFileRec& Rec) const;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    // The found record of the active index (positioned by the caller)
    // replaced or changed from aRec; Rec added when Found is false.
    bool WriteFound(bool Found, const tVidFileRec& aRec, bool WithBlobs);
    bool AddRec(const tVidFileRec& aRec);
    bool SeekKey(const QString& Index, const QVariantList& Key);
    // Positions the index of the section's network at the video of the
    // section, direction, lane and date; false when there is none.
    bool SeekLap(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate);
    bool SeekLap(const TRoadLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate);
    bool FindInto(tVidFileRec& aRec, bool WithBlobs, const QStringList& BlobFields = {});
    // Positions the section's index at the first record not below Key and
    // reads it without blobs; false when there is none.
    bool FirstNotBelow(const QString& Index, const QVariantList& Key, tVidFileRec& aRec);
    // Within one unit of work whose range goes after: Read run on the range
    // Low-High of Index; nothing without the index (empty), the table or
    // the range.
    void InRange(const QString& Index, const QVariantList& Low, const QVariantList& High,
                 const std::function<void()>& Read);
    // The same where the records of the range that pass Filter (all of them
    // when it is empty) are counted and, when there are any, handed to Read
    // by their count; the filter goes after. Nothing when it is refused.
    void ReadRange(const QString& Index, const QVariantList& Low, const QVariantList& High, const QString& Filter,
                   const std::function<void(int Count)>& Read);
    // The upgrade of a table of version 1.4: street names and network kind
    // in one statement, then the sections' names from the street network.
    static void UpgradeFrom14(const IidaSessionPtr& Session, const QString& Database, const QString& Table);
    void FillStreetLapNames();
    bool IsCalibration(const void* Rec);

    IidaTablePtr FTmpTable;
    bool FTmpTableTried = false;
};
