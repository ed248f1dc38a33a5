/*
 * Converts map values to the integers of the stored records and moves those records field by field
 * through a stream. The fields carry no tags or lengths, so each Write and its Read must keep the
 * same order and widths and change together. Integers go out lowest byte first on any machine, and
 * enumeration bytes are passed through PileEnum with a default when read.
 */
#include "kernel/objects/PileTypes.h"

#include "kernel/base/Geometry.h"

#include <cmath>
#include <cstring>

namespace {

// A whole number of the rounded value's low bits; nothing sensible for a
// value beyond 64 bits, which gives 0.
int64_t RoundedLow(double Value)
{
    // The limit is tested before the cast, as casting a double beyond the integer's range is
    // undefined. NaN fails the comparison too and gives 0. In the default rounding mode halves go
    // to the even number, so 2.5 gives 2.
    const double r = std::nearbyint(Value);
    return std::fabs(r) < 9.0e18 ? static_cast<int64_t>(r) : 0;
}

} // namespace

uint32_t PileCoordToI(double Value)
{
    // The value is kept in thousandths modulo 2^32: 1.5 gives 1500, and -1 gives 4294966296.
    return static_cast<uint32_t>(RoundedLow(Value * 1000));
}

TMapCoordI PileCoordI(const TMapCoordF& P)
{
    return CoordFToI(P);
}

TMapSizeI PileSizeI(const TMapSize& Size)
{
    // The value is kept in hundredths, of which just the low 16 bits stay: 2.5 gives 250, but 700
    // gives 70000 - 65536 = 4464, which reads as 44.64.
    return {static_cast<uint16_t>(RoundedLow(Size.Size * 100)), Size.Units};
}

uint16_t PileAngleI(double Angle)
{
    // Normalizing first is what makes 16 bits enough: a full turn of 2 pi radians is about 62832.
    return static_cast<uint16_t>(RoundedLow(NormalizeAngle(Angle) * 10000));
}

// ---- reading and writing -----------------------------------------------------------

TMapCoordI TPileReader::CoordI()
{
    TMapCoordI p;
    // Separate statements fix the order, Y before X; as arguments of one call the two reads could
    // run in either order.
    p.Y = U32();
    p.X = U32();
    return p;
}

TMapSizeI TPileReader::SizeI()
{
    TMapSizeI s;
    s.Size = U16();
    s.Units = PileEnum(U8(), muDynamic + 1, muMeter);
    return s;
}

void TPileWriter::Bytes(const void* Data, int64_t Count)
{
    if (Count > 0)
        FStream.Write(Data, Count);
}

void TPileWriter::U16(uint16_t V)
{
    const uint8_t b[2] = {uint8_t(V), uint8_t(V >> 8)};
    Bytes(b, 2);
}

void TPileWriter::U32(uint32_t V)
{
    const uint8_t b[4] = {uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16), uint8_t(V >> 24)};
    Bytes(b, 4);
}

void TPileWriter::F64(double V)
{
    // Copies the bit pattern, so the double comes back exactly; the shifts below then fix the byte
    // order.
    uint64_t v;
    std::memcpy(&v, &V, 8);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = uint8_t(v >> (8 * i));
    Bytes(b, 8);
}

void TPileWriter::CoordI(const TMapCoordI& P)
{
    U32(P.Y);
    U32(P.X);
}

void TPileWriter::SizeI(const TMapSizeI& S)
{
    U16(S.Size);
    U8(S.Units);
}

// ---- the records ---------------------------------------------------------------------

void TPileDrawDisplay::Write(TPileWriter& W) const
{
    W.U8(DashStyle);
    W.U8(Wc);
    W.SizeI(Width);
    W.U16(Color);
    W.U8(Opacity);
}

void TPileDrawDisplay::Read(TPileReader& R)
{
    DashStyle = PileEnum(R.U8(), dsThinestDashDotDot + 1, dsSolid);
    Wc = R.U8();
    Width = R.SizeI();
    Color = R.U16();
    Opacity = R.U8();
}

void TPileFillDisplay::Write(TPileWriter& W) const
{
    W.U8(HatchStyle);
    W.SizeI(HatchSize);
    W.U16(HatchAngle);
    W.U16(FgColor);
    W.U8(FgOpacity);
    W.U16(BgColor);
    W.U8(BgOpacity);
}

void TPileFillDisplay::Read(TPileReader& R)
{
    HatchStyle = PileEnum(R.U8(), hsBrick + 1, hsSolid);
    HatchSize = R.SizeI();
    HatchAngle = R.U16();
    FgColor = R.U16();
    FgOpacity = R.U8();
    BgColor = R.U16();
    BgOpacity = R.U8();
}

void TPileArcDescription::Write(TPileWriter& W) const
{
    W.CoordI(Origin);
    W.U32(AxisB);
    W.U32(AxisA);
    // Angles of an arc are full doubles, unlike the 16-bit rotation of texts and points, which
    // makes the record 40 bytes long.
    W.F64(Rotation);
    W.F64(StartAngle);
    W.F64(EndAngle);
}

void TPileArcDescription::Read(TPileReader& R)
{
    Origin = R.CoordI();
    AxisB = R.U32();
    AxisA = R.U32();
    Rotation = R.F64();
    StartAngle = R.F64();
    EndAngle = R.F64();
}

void TPileCircleDescription::Write(TPileWriter& W) const
{
    W.CoordI(Origin);
    W.U32(Radius);
}

void TPileCircleDescription::Read(TPileReader& R)
{
    Origin = R.CoordI();
    Radius = R.U32();
}

void TPileTextDisplay::WriteFixed(TPileWriter& W) const
{
    // These 17 bytes follow the font name, whose length varies and which TPileText::WriteDisplay
    // writes first.
    W.SizeI(Height);
    W.I32(Proportion);
    W.I32(Skew);
    W.U8(uint8_t(FontStyle.ToMask()));
    W.U8(Justification.Horz);
    W.U8(Justification.Vert);
    W.U16(Color);
    W.U8(Opacity);
}

void TPileTextDisplay::ReadFixed(TPileReader& R)
{
    Height = R.SizeI();
    Proportion = R.I32();
    Skew = R.I32();
    // Four style bits are defined; the mask drops the others before they reach the set.
    FontStyle = TMapFontStyles::FromMask(R.U8() & 0x0F);
    Justification.Horz = PileEnum(R.U8(), jhRight + 1, jhLeft);
    Justification.Vert = PileEnum(R.U8(), jvBottom + 1, jvTop);
    Color = R.U16();
    Opacity = R.U8();
}

void TPilePointDescription::Write(TPileWriter& W) const
{
    W.CoordI(Origin);
    W.U16(Rotation);
}

void TPilePointDescription::Read(TPileReader& R)
{
    Origin = R.CoordI();
    Rotation = R.U16();
}

void TPilePointDisplay::Write(TPileWriter& W) const
{
    W.I32(DefNumber);
    W.I32(YZoom);
    W.I32(XZoom);
    W.I32(Skew);
    W.U8(Units);
}

void TPilePointDisplay::Read(TPileReader& R)
{
    DefNumber = R.I32();
    YZoom = R.I32();
    XZoom = R.I32();
    Skew = R.I32();
    Units = PileEnum(R.U8(), muDynamic + 1, muMeter);
}

// ---- kinds -------------------------------------------------------------------------

const std::array<QString, 3> PileTypeNames = {QStringLiteral("Výplň"), QStringLiteral("Obrys"),
                                              QStringLiteral("Popis")};
// Indexed by the kind number, with entry 0 standing for no known kind. A new kind needs its entry
// here and in PileKindTypes at the same position.
const std::array<QString, PileKindCount> PileKindNames = {
    QStringLiteral("???"),  QStringLiteral("Plocha"),  QStringLiteral("Linie"),
    QStringLiteral("Oblouk"), QStringLiteral("Kružnice"), QStringLiteral("Text"),
    QStringLiteral("Popiska"), QStringLiteral("Popiska v čáře"), QStringLiteral("Bod")};
// With fewer entries than PileKindCount this would still compile, the rest being zero-initialized.
const std::array<TPileType, PileKindCount> PileKindTypes = {ptFill, ptFill, ptDraw, ptDraw, ptDraw,
                                                            ptText, ptText, ptText, ptDraw};
