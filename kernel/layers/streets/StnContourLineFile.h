#pragma once
// The table "StnContourLine": per section of a network (keyed by its two end
// nodes) the height profile built from contour lines and the figures derived
// from it. The profile builder writes it, the slope export and the profile
// window read it. The profile is kept in a blob of its own little-endian
// form (format 1, a 32-bit point count, 20 bytes a point).
//
// Main thread only, as every table of the database layer.
#include "kernel/base/MapTypes.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/streets/StreetNetTables.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <memory>

// One profile point: where the section meets a contour line (or a node),
// its station along the section and its altitude, both in whole metres.
struct tPointContourLineRec
{
    TMapCoordF Point;
    uint16_t Shift = 0;
    uint16_t Altitude = 0;

    friend bool operator==(const tPointContourLineRec&, const tPointContourLineRec&) = default;
};
using tPointContourLine = QList<tPointContourLineRec>;

struct tStnContourLineRec
{
    TStreetLap StreetLap;
    int32_t StreetNumber = 0;
    uint16_t MinAltitude = 0;
    uint16_t MaxAltitude = 0;
    uint8_t MaxGradient = 0;    // degrees
    uint8_t MaxDownGradien = 0; // degrees; the column is "MaxDownGradient"
    float Slope = 0;            // per cent
    uint8_t Slope15 = 0;        // per cent
    double Length3D = 0;        // metres
    IStreamPtr Profile;
};

// The working record of the profile builder.
struct tStreetLapContourLineRec
{
    TStreetLap StreetLap;
    int32_t StreetNumber = 0;
    tPointContourLine PointContourLine;
};

inline const QString StnContourLineTableName = QStringLiteral("StnContourLine");

const TidaFields& StnContourLineFields();
const TidaIndices& StnContourLineIndices();
constexpr TVersion StnContourLineTableVersion{0, 1}; // 1.0 (Minor first)
constexpr int32_t StnContourLineRecordSize = 35;
constexpr uint16_t StnContourLineProfileFormat = 1;

// The blob of a profile, and the profile of a blob. A blob of another
// format, one whose count does not match its length, or none at all reads
// as an empty profile: never past the blob's end.
QByteArray StnContourLineProfileBytes(const tPointContourLine& Profile);
tPointContourLine StnContourLineProfileFromBytes(const QByteArray& Bytes);

class IStnContourLineFile : public virtual IidaFile
{
public:
    virtual bool ReadRec(const TStreetLap& Lap, tStnContourLineRec& Rec, bool WithBlobs) = 0;
    virtual bool ReadProfile(const TStreetLap& Lap, tPointContourLine& Profile) = 0;
    virtual bool ReadRec_Profile(const TStreetLap& Lap, tStnContourLineRec& Rec, tPointContourLine& Profile) = 0;
    // False when refused, an existing key among others.
    virtual bool AddRec(const tStnContourLineRec& Rec) = 0;
    // Modifies the row of the record's key or adds it.
    virtual bool WriteRec(const tStnContourLineRec& Rec) = 0;
    // False when no row has the record's key.
    virtual bool DeleteRec(const tStnContourLineRec& Rec) = 0;
    virtual bool ExistLap(const TStreetLap& Lap) = 0;
    virtual bool ClearDb() = 0;
    virtual void RecordNull(tStnContourLineRec& Rec) = 0;
    virtual IStreamPtr SetProfile(const tPointContourLine& Profile) = 0;
    virtual tPointContourLine GetProfile(const IStreamPtr& Stream) = 0;
};
using IStnContourLineFilePtr = std::shared_ptr<IStnContourLineFile>;

class TStnContourLineFile : public TIdaFile, public virtual IStnContourLineFile
{
public:
    using TIdaFile::TIdaFile;

    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);
    static QString RegistryCaller() { return QStringLiteral("TStnContourLineFile.Open"); }

    // In the default session with the server client's owner and application
    // name, checking the stored definition; null with idaNotImplemented
    // without the map services, the client or the database manager.
    static IStnContourLineFilePtr Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error);
    // In the given session with the given owner, name and options (plus
    // ooCanRestructure).
    static IStnContourLineFilePtr Open(const QString& SessionName, const QString& DatabaseName, TIdaError& Error,
                                       TidaTableOpenOptions Options, const QString& AppName, uint32_t Owner,
                                       const QString& TableName);

    bool ReadRec(const TStreetLap& Lap, tStnContourLineRec& Rec, bool WithBlobs) override;
    bool ReadProfile(const TStreetLap& Lap, tPointContourLine& Profile) override;
    bool ReadRec_Profile(const TStreetLap& Lap, tStnContourLineRec& Rec, tPointContourLine& Profile) override;
    bool AddRec(const tStnContourLineRec& Rec) override;
    bool WriteRec(const tStnContourLineRec& Rec) override;
    bool DeleteRec(const tStnContourLineRec& Rec) override;
    bool ExistLap(const TStreetLap& Lap) override;
    bool ClearDb() override;
    void RecordNull(tStnContourLineRec& Rec) override;
    using TIdaFile::RecordNull;
    IStreamPtr SetProfile(const tPointContourLine& Profile) override;
    tPointContourLine GetProfile(const IStreamPtr& Stream) override;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    void RecToRecord(const tStnContourLineRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, tStnContourLineRec& Rec) const;
    // The row of the lap into Record, the key index active; false when none.
    bool Find(const TStreetLap& Lap, void* Record, bool WithBlobs);
};
