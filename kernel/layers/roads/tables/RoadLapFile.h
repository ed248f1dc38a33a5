#pragma once
// The table of road laps of the road network: the stretch of one road
// between two junctions, each at the same time a line object of the
// road-network layer. TRoadLapFile defines and opens the table, maps its
// record onto TRoadLapRec, reads laps by object, by junction pair, by road
// and by junction, writes them with their history stamps, and turns coded
// and calculated columns into the texts the browsers show (the road- and
// street-network layers, the system administration and the documents
// linked to a lap).
//
// Main thread only: it reads the thread's service registry and an attached
// table closes itself on a timer of that thread.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/UserRecords.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/layers/streets/StreetNetTables.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// One road lap. RoadDirection holds a TTrafficDirection; RoadNumber keeps
// at most 7 characters and RoadChar one when stored.
struct TRoadLapRec
{
    TGrfIdt Idt;
    TRoadLap RoadLap;
    QString RoadNumber;
    QString RoadChar;
    uint8_t RoadDirection = tdTwoWay;
    TRoadClass RoadClass = rcUnknown;
    TRoadLapInter Inter{};
    int32_t RoadOrder = 0;
    bool StatInclude = false;
    TStationing Stat;
    double MapLength = 0;
    double Length = 0;
    QString Comment;
    THistoryRec History;

    bool operator==(const TRoadLapRec&) const = default;
};
using TRoadLapRecs = QList<TRoadLapRec>;

// The tables of the road network and the documents-link table they share.
inline const QString RoadLapTableName = QStringLiteral("RoadNet_Lap");
inline const QString JunctionTableName = QStringLiteral("RoadNet_Jun");
inline const QString RoadTableName = QStringLiteral("RoadNet_Roa");
inline const QString RoadNetDocTableName = QStringLiteral("RoadNet_Doc");

const TidaFields& RoadLapFields();
const TidaIndices& RoadLapIndices();
const TWizardFields& RoadLapWizards();
constexpr TVersion RoadLapTableVersion{1, 2}; // 2.1 (Minor first)
constexpr int32_t RoadLapRecordSize = 95;

class IRoadLapFile : public virtual IidaFile
{
public:
    // Rec is zero but for the key when the lap does not exist.
    virtual bool ReadRoadLap(const TGrfIdt& Idt, TRoadLapRec& Rec) = 0;
    // Only the pair in its stored order finds the lap.
    virtual bool ReadRoadLap(const TRoadLap& RoadLap, TRoadLapRec& Rec) = 0;
    // The laps of a road in their road order; none for an empty number.
    virtual void RoadLaps(const QString& RoadNumber, TRoadLapsInfo& Laps) = 0;
    // The laps that start at the junction, then those that end there: a lap
    // from the junction to itself comes twice. None for junction 0.
    virtual void JunctionShoulder(int32_t JunctionNumber, TRoadLapsInfo& Laps) = 0;
    // Modifies the lap of Rec's junctions or adds it. SetHistory stamps the
    // update with the logged-in user and the server's time, and a new lap's
    // creation with the same.
    virtual bool WriteRoadLap(const TRoadLapRec& Rec, bool SetHistory) = 0;
    // Adds without looking for the lap first.
    virtual bool AddRoadLap(const TRoadLapRec& Rec, bool SetHistory) = 0;
    virtual bool DeleteRoadLap(const TRoadLap& RoadLap) = 0;
};
using IRoadLapFilePtr = std::shared_ptr<IRoadLapFile>;

// Attach and the Opens (streetnet::TStreetNetFile) each need the registry's
// database manager: without it null (and idaNotImplemented from the Opens).
// All three attach the documents-link table "RoadNet_Doc" of the same
// database, whatever the table's own name.
class TRoadLapFile : public streetnet::TStreetNetFile<TRoadLapFile, IRoadLapFile>
{
public:
    using TStreetNetFile::TStreetNetFile;

    static constexpr streetnet::TTableKind Kind{ftRdnRoadLap, RoadLapTableVersion, RoadLapRecordSize, true};
    static QString RegistryCaller() { return QStringLiteral("TRoadLapFile.Open"); }
    static QString DocTableName() { return RoadNetDocTableName; }
    static const TidaFields& Fields() { return RoadLapFields(); }
    static const TidaIndices& Indices() { return RoadLapIndices(); }

    bool ReadRoadLap(const TGrfIdt& Idt, TRoadLapRec& Rec) override;
    bool ReadRoadLap(const TRoadLap& RoadLap, TRoadLapRec& Rec) override;
    void RoadLaps(const QString& RoadNumber, TRoadLapsInfo& Laps) override;
    void JunctionShoulder(int32_t JunctionNumber, TRoadLapsInfo& Laps) override;
    bool WriteRoadLap(const TRoadLapRec& Rec, bool SetHistory) override;
    bool AddRoadLap(const TRoadLapRec& Rec, bool SetHistory) override;
    bool DeleteRoadLap(const TRoadLap& RoadLap) override;

    void RecToRecord(const TRoadLapRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TRoadLapRec& Rec) const;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    // The laps of the current range of the active index, appended to Laps.
    void AppendRange(const QVariantList& From, const QVariantList& To, TRoadLapsInfo& Laps);
};

// The text of the international routes of a lap record: RoadLapInterToStr
// of its four numbers.
QString RoadLapInterToStr(const TRoadLapRec& Rec);
