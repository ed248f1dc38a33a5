#pragma once
// The display and description records of the pile elements as a pile file
// stores them: whole thousandths of a metre, hundredths of a size, ten-
// thousandths of a radian, palette indexes with an opacity byte. Each record
// is written and read field by field, little-endian, in its stored size.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DisplayTypes.h"
#include "kernel/base/IStream.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/StreamValues.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// ---- stored-value conversions ---------------------------------------------------

// Metres to thousandths (halves to even, the low 32 bits) and back (unsigned).
uint32_t PileCoordToI(double Value);
inline double PileCoordToF(uint32_t Value) { return Value / 1000.0; }
TMapCoordI PileCoordI(const TMapCoordF& P);
inline TMapCoordF PileCoordF(const TMapCoordI& P) { return {PileCoordToF(P.Y), PileCoordToF(P.X)}; }
// Sizes in hundredths (halves to even, the low 16 bits) and back.
TMapSizeI PileSizeI(const TMapSize& Size);
inline TMapSize PileSizeF(const TMapSizeI& Size) { return {Size.Size / 100.0, Size.Units}; }
// An angle brought into 0..2π, in ten-thousandths of a radian.
uint16_t PileAngleI(double Angle);
inline double PileAngleF(uint16_t Angle) { return Angle / 10000.0; }

// ---- reading and writing -------------------------------------------------------

// The one stream reader as the pile files use it: a value that the stream
// ends inside keeps the bytes there and reads the rest as zero; Left()
// bounds every count taken from the data.
class TPileReader : public TStreamReader
{
public:
    explicit TPileReader(IStream& Stream) : TStreamReader(Stream, nullptr, TEndOfData::ZeroFill) {}
    TMapCoordI CoordI();
    TMapSizeI SizeI();
};

class TPileWriter
{
public:
    explicit TPileWriter(IStream& Stream) : FStream(Stream) {}
    void Bytes(const void* Data, int64_t Count);
    void U8(uint8_t V) { Bytes(&V, 1); }
    void U16(uint16_t V);
    void U32(uint32_t V);
    void I32(int32_t V) { U32(uint32_t(V)); }
    void F64(double V);
    void CoordI(const TMapCoordI& P);
    void SizeI(const TMapSizeI& S);

private:
    IStream& FStream;
};

// An enumeration byte read from data: a value outside the type is its default.
template <class E>
E PileEnum(uint8_t Value, int Count, E Default)
{
    return Value < Count ? static_cast<E>(Value) : Default;
}

// ---- the records -----------------------------------------------------------------

struct TPileDrawDisplay // 8 bytes
{
    TMCDashStyle DashStyle = dsSolid;
    uint8_t Wc = 0; // carried unchanged
    TMapSizeI Width{30, muPoint};
    TPaletteColor Color = 0;
    TOpacity Opacity = 255;

    static constexpr int Size = 8;
    void Write(TPileWriter& W) const;
    void Read(TPileReader& R);
    bool operator==(const TPileDrawDisplay&) const = default;
};

struct TPileFillDisplay // 12 bytes
{
    TMCHatchStyle HatchStyle = hsSolid;
    TMapSizeI HatchSize{600, muPoint};
    uint16_t HatchAngle = 0;
    TPaletteColor FgColor = 0;
    TOpacity FgOpacity = 64;
    TPaletteColor BgColor = 0;
    TOpacity BgOpacity = 0;

    static constexpr int Size = 12;
    void Write(TPileWriter& W) const;
    void Read(TPileReader& R);
    bool operator==(const TPileFillDisplay&) const = default;
};

struct TPileArcDescription // 40 bytes
{
    TMapCoordI Origin;
    uint32_t AxisB = 0;
    uint32_t AxisA = 0;
    double Rotation = 0;
    double StartAngle = 0;
    double EndAngle = 0;

    static constexpr int Size = 40;
    void Write(TPileWriter& W) const;
    void Read(TPileReader& R);
};

struct TPileCircleDescription // 12 bytes
{
    TMapCoordI Origin;
    uint32_t Radius = 0;

    static constexpr int Size = 12;
    void Write(TPileWriter& W) const;
    void Read(TPileReader& R);
    bool operator==(const TPileCircleDescription&) const = default;
};

struct TPileTextDescription
{
    TMapCoordI Origin;
    uint16_t Rotation = 0;
    QString Text;

    static constexpr int FixedSize = 10;
    bool operator==(const TPileTextDescription&) const = default;
};

struct TPileTextDisplay
{
    QString FontName = QStringLiteral("Arial");
    TMapSizeI Height{200, muMeter};
    int32_t Proportion = 1000;
    int32_t Skew = 0;
    TMapFontStyles FontStyle;
    TJustification Justification;
    TPaletteColor Color = 0;
    TOpacity Opacity = 255;

    static constexpr int FixedSize = 17;
    // The 17 fixed bytes (without the font name).
    void WriteFixed(TPileWriter& W) const;
    void ReadFixed(TPileReader& R);
    bool operator==(const TPileTextDisplay&) const = default;
};

struct TPilePointDescription // 10 bytes
{
    TMapCoordI Origin;
    uint16_t Rotation = 0;

    static constexpr int Size = 10;
    void Write(TPileWriter& W) const;
    void Read(TPileReader& R);
    bool operator==(const TPilePointDescription&) const = default;
};

struct TPilePointDisplay // 17 bytes
{
    int32_t DefNumber = 0;
    int32_t YZoom = 1000;
    int32_t XZoom = 1000;
    int32_t Skew = 0;
    TMapUnit Units = muMeter;

    static constexpr int Size = 17;
    void Write(TPileWriter& W) const;
    void Read(TPileReader& R);
    bool operator==(const TPilePointDisplay&) const = default;
};

// The stored bytes of a record, for the tests of what is written.
template <class R>
QByteArray PileRecordBytes(const R& Rec)
{
    TMemoryIStream s;
    TPileWriter w(s);
    Rec.Write(w);
    return s.Data();
}

// ---- kinds -----------------------------------------------------------------------

extern const std::array<QString, 3> PileTypeNames; // "Výplň", "Obrys", "Popis"
constexpr int PileKindCount = 9;
// By element kind 0..8: the kind's name and its pile type.
extern const std::array<QString, PileKindCount> PileKindNames;
extern const std::array<TPileType, PileKindCount> PileKindTypes;
