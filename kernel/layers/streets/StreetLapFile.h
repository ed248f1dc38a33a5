#pragma once
// The table of street sections ("laps") of the street network: the sections
// between two crossings with their road-administration data. TStreetLapFile
// defines and opens the table, maps its record onto TStreetLapRec, reads
// sections by key, by street, by crossing and by road lap, writes them with
// their history stamps, and turns coded and calculated columns into the
// texts the browsers show (the street-network, cadastre and district layers,
// the system administration and the documents linked to a section).
//
// Main thread only: it reads the thread's service registry and an attached
// table closes itself on a timer of that thread.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/UserRecords.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/layers/streets/StreetNetTables.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// The administrators or owners of a section's three parts: codes of the code
// list "Provider".
struct TStreetLapSides
{
    int32_t LeftSidewalk = 0;
    int32_t Drive = 0;
    int32_t RightSidewalk = 0;

    bool operator==(const TStreetLapSides&) const = default;
};

// One section. StreetLapState is an index into the state list the login
// chose (StreetLapStateTexts); TrafficDirection holds a TTrafficDirection;
// StreetNetType has bit k set for the type with code k of the code list
// "StreetNetType". CommunicationNumber keeps at most 7 characters when stored.
struct TStreetLapRec
{
    TGrfIdt Idt;
    int32_t StreetNumber = 0;
    TStreetLap StreetLap;
    TCommunicationClass CommunicationClass = ccUnknown;
    QString CommunicationNumber;
    int32_t CommunicationType = 0;
    uint8_t StreetLapState = 0;
    TFunctionalClass FunctionalClass = fcUnknown;
    bool StreetInventory = false;
    TRoadLap RoadLap;
    int32_t RoadLapOrder = 0;
    bool StatInclude = false;
    TStationing Stationing;
    TStreetLapSides Provider;
    TStreetLapSides Owner;
    float MapLength = 0;
    float Length = 0;
    float MaxSlope = 0;
    float MinHeight = 0;
    float MaxHeight = 0;
    uint8_t TrafficDirection = tdTwoWay;
    float SurfaceRoad = 0;
    float SurfaceWalk = 0;
    uint32_t StreetNetType = 0;
    int32_t BuildingType = 0;
    int32_t Cadaster = 0;
    int32_t District = 0;
    QString Comment;
    THistoryRec History;

    bool operator==(const TStreetLapRec&) const = default;
};
using TStreetLapRecs = QList<TStreetLapRec>;

// The table's name in the street-network database and its documents-link table.
inline const QString StreetLapTableName = QStringLiteral("StreetNet_Lap");
inline const QString StreetNetDocTableName = QStringLiteral("StreetNet_Doc");

const TidaFields& StreetLapFields();
const TidaIndices& StreetLapIndices();
const TWizardFields& StreetLapWizards();
constexpr TVersion StreetLapTableVersion{6, 2}; // 2.6 (Minor first)
constexpr int32_t StreetLapRecordSize = 154;

class IStreetLapFile : public virtual IidaFile
{
public:
    // Rec is zero but its StreetLap when the section does not exist.
    virtual bool ReadStreetlap(const TStreetLap& Lap, TStreetLapRec& Rec) = 0;
    virtual bool StreetLapExist(const TStreetLap& Lap) = 0;
    // The sections of a street by their crossings; none for street 0.
    virtual void Streetlaps(int32_t StreetNumber, TStreetLapsInfo& Laps) = 0;
    // The sections on a road lap in their order there; none for the empty lap.
    virtual void RoadLapLaps(const TRoadLap& RoadLap, TStreetLapsInfo& Laps) = 0;
    // The sections that start at the crossing, then those that end there: a
    // section from the crossing to itself comes twice.
    virtual void CrossingShoulder(int32_t Crossing, TStreetLapsInfo& Laps) = 0;
    virtual uint16_t CrossingShoulderCount(int32_t Crossing) = 0;
    // Modifies the section of Rec's crossings or adds it. SetHistory stamps
    // the update with the logged-in user and the server's time, and a new
    // section's creation with the same.
    virtual bool WriteStreetlap(const TStreetLapRec& Rec, bool SetHistory) = 0;
    // Adds without looking for the section first.
    virtual bool AddStreetlap(const TStreetLapRec& Rec, bool SetHistory) = 0;
    virtual bool DeleteStreetlap(const TStreetLap& Lap) = 0;
    virtual bool AnyRecord() = 0;
};
using IStreetLapFilePtr = std::shared_ptr<IStreetLapFile>;

// Attach and the Opens (streetnet::TStreetNetFile) each need the registry's
// database manager: without it null (and idaNotImplemented from the Opens).
// All three attach the documents-link table of the same database. Attach
// opens at the first operation and gives the table back after 10 s without
// work; an exception of the database layer passes to its caller. The Opens
// open at once and report a failure through Error; the second adds
// ooCanRestructure to Options.
class TStreetLapFile : public streetnet::TStreetNetFile<TStreetLapFile, IStreetLapFile>
{
public:
    using TStreetNetFile::TStreetNetFile;

    static constexpr streetnet::TTableKind Kind{ftStnStreetLap, StreetLapTableVersion, StreetLapRecordSize, true};
    static QString RegistryCaller() { return QStringLiteral("TStreetlapFile.Open"); }
    static const TidaFields& Fields() { return StreetLapFields(); }
    static const TidaIndices& Indices() { return StreetLapIndices(); }

    bool ReadStreetlap(const TStreetLap& Lap, TStreetLapRec& Rec) override;
    bool StreetLapExist(const TStreetLap& Lap) override;
    void Streetlaps(int32_t StreetNumber, TStreetLapsInfo& Laps) override;
    void RoadLapLaps(const TRoadLap& RoadLap, TStreetLapsInfo& Laps) override;
    void CrossingShoulder(int32_t Crossing, TStreetLapsInfo& Laps) override;
    uint16_t CrossingShoulderCount(int32_t Crossing) override;
    bool WriteStreetlap(const TStreetLapRec& Rec, bool SetHistory) override;
    bool AddStreetlap(const TStreetLapRec& Rec, bool SetHistory) override;
    bool DeleteStreetlap(const TStreetLap& Lap) override;
    bool AnyRecord() override { return FirstRecordRead(); }

    // Record memory of the table and back, field by field.
    void RecToRecord(const TStreetLapRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TStreetLapRec& Rec) const;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    // The sections of the current range of the active index, appended to Laps.
    void AppendRange(const QVariantList& From, const QVariantList& To, TStreetLapsInfo& Laps);
    int RangeCount(const QString& Index, const QVariantList& From, const QVariantList& To);
};
