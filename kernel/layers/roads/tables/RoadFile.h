#pragma once
// The table of roads of the road network, one record per road number; a
// road's lengths are not stored but summed over its laps by the
// road-network layer. Built as the road-lap table is (RoadLapFile.h), with a
// temporary in-memory form for the layer's selections of roads.
//
// Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/UserRecords.h"
#include "kernel/base/Xml.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/layers/roads/tables/RoadLapFile.h"
#include "kernel/layers/streets/StreetNetTables.h"

#include <QString>
#include <memory>

// One road; RoadNumber keeps at most 7 characters when stored.
struct TRoadRec
{
    QString RoadNumber;
    TRoadClass RoadClass = rcUnknown;
    QString Comment;
    THistoryRec History;

    bool operator==(const TRoadRec&) const = default;
};

const TidaFields& RoadFields();
const TidaIndices& RoadIndices();
const TWizardFields& RoadWizards();
constexpr TVersion RoadTableVersion{0, 1}; // 1.0 (Minor first)
constexpr int32_t RoadRecordSize = 33;

class IRoadFile : public virtual IidaFile
{
public:
    virtual bool ReadRoad(const QString& RoadNumber, TRoadRec& Rec) = 0;
    virtual bool WriteRoad(const TRoadRec& Rec, bool SetHistory) = 0;
    virtual bool AddRoad(const TRoadRec& Rec, bool SetHistory) = 0;
    virtual bool DeleteRoad(const QString& RoadNumber) = 0;
    // The road numbers as KeyName elements of Node, each with a "name"
    // element. With mmStartsWith and a pattern only the numbers that begin
    // with it, without regard to case and with its wildcards taken as
    // themselves; otherwise every road.
    virtual void FindNames(const QString& Pattern, TMatchMode FindMode, const QString& KeyName,
                           const IXmlNodePtr& Node) = 0;
};
using IRoadFilePtr = std::shared_ptr<IRoadFile>;

class TRoadFile : public streetnet::TStreetNetFile<TRoadFile, IRoadFile>
{
public:
    using TStreetNetFile::TStreetNetFile;

    static constexpr streetnet::TTableKind Kind{ftRdnRoad, RoadTableVersion, RoadRecordSize, true};
    static QString RegistryCaller() { return QStringLiteral("TRoadFile.Open"); }
    static QString DocTableName() { return RoadNetDocTableName; }
    static const TidaFields& Fields() { return RoadFields(); }
    static const TidaIndices& Indices() { return RoadIndices(); }
    // An empty road table in memory, named by the database for "<" +
    // TablePrefix + ">": null and the failure in Error when it cannot be made.
    static IRoadFilePtr OpenTemp(const QString& DatabaseName, const QString& TablePrefix, TIdaError& Error);

    bool ReadRoad(const QString& RoadNumber, TRoadRec& Rec) override;
    bool WriteRoad(const TRoadRec& Rec, bool SetHistory) override;
    bool AddRoad(const TRoadRec& Rec, bool SetHistory) override;
    bool DeleteRoad(const QString& RoadNumber) override;
    void FindNames(const QString& Pattern, TMatchMode FindMode, const QString& KeyName,
                   const IXmlNodePtr& Node) override;

    void RecToRecord(const TRoadRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TRoadRec& Rec) const;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
};
