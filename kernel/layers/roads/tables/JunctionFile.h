#pragma once
// The table of junctions (nodes) of the road network, each at the same time
// a point object of the road-network layer and the key road laps use.
// Built as the road-lap table is (RoadLapFile.h): the same ways of being
// reached, history stamps and documents-link table.
//
// Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/UserRecords.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/layers/roads/tables/RoadLapFile.h"
#include "kernel/layers/streets/StreetNetTables.h"

#include <QString>
#include <cstdint>
#include <memory>

// One junction. JunctionNumRD keeps at most 10 characters and the road
// numbers 7 when stored.
struct TJunctionRec
{
    TGrfIdt Idt;
    int32_t JunctionNumber = 0;
    TJunctionCharacter JunctionCharacter = jcUnknown;
    QString JunctionNumRD;
    QString MainRoadNumber;
    QString SecondRoadNumber;
    QString Comment;
    THistoryRec History;

    bool operator==(const TJunctionRec&) const = default;
};

const TidaFields& JunctionFields();
const TidaIndices& JunctionIndices();
const TWizardFields& JunctionWizards();
constexpr TVersion JunctionTableVersion{0, 2}; // 2.0 (Minor first)
constexpr int32_t JunctionRecordSize = 56;

class IJunctionFile : public virtual IidaFile
{
public:
    // Rec is zero but for its number when the junction does not exist.
    virtual bool ReadJunction(int32_t JuncrtionNumber, TJunctionRec& Rec) = 0;
    // Modifies the junction of Rec's number or adds it; SetHistory stamps as
    // the road laps do.
    virtual bool WriteJunction(const TJunctionRec& Rec, bool SetHistory) = 0;
    virtual bool AddJunction(const TJunctionRec& Rec, bool SetHistory) = 0;
    // True only when the junction was there and is deleted.
    virtual bool DeleteJunction(int32_t JuncrtionNumber) = 0;
};
using IJunctionFilePtr = std::shared_ptr<IJunctionFile>;

class TJunctionFile : public streetnet::TStreetNetFile<TJunctionFile, IJunctionFile>
{
public:
    using TStreetNetFile::TStreetNetFile;

    static constexpr streetnet::TTableKind Kind{ftRdnJunction, JunctionTableVersion, JunctionRecordSize, true};
    static QString RegistryCaller() { return QStringLiteral("TJunctionFile.Open"); }
    static QString DocTableName() { return RoadNetDocTableName; }
    static const TidaFields& Fields() { return JunctionFields(); }
    static const TidaIndices& Indices() { return JunctionIndices(); }

    bool ReadJunction(int32_t JuncrtionNumber, TJunctionRec& Rec) override;
    bool WriteJunction(const TJunctionRec& Rec, bool SetHistory) override;
    bool AddJunction(const TJunctionRec& Rec, bool SetHistory) override;
    bool DeleteJunction(int32_t JuncrtionNumber) override;

    void RecToRecord(const TJunctionRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TJunctionRec& Rec) const;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
};
