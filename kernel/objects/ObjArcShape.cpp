/*
 * Does the work behind TObjArcShape on a TArcDescription handed in by the caller, and keeps no
 * state between calls. Points come from the exact parameters through ArcShapeCoords, which the
 * bounding box also uses unless the shape is a whole circle. The binary writer and reader must
 * agree field by field in order and size, while the XML pair shares its angle names through one
 * table. Routines that change the description do so in place, and both the binary and the XML
 * reader bound the density they read.
 */
#include "kernel/objects/ObjArcShape.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Variants.h"
#include "kernel/objects/ObjSectionIO.h"

#include <algorithm>
#include <numbers>

namespace {

// LoadArcShape refuses greater numbers, so a new layout needs this raised together with a branch
// there.
constexpr uint8_t ArcDescriptionVersion = 1;
// Below this, lengths and angle differences count as none.
constexpr double Tolerance = 1e-4;

QString DegreesText(double Angle) { return FormatAngle(afDeg, 1, true, Angle); }

// The semi-axes are stored in whole millimetres (halves to even).
uint32_t Millimetres(double Metres) { return uint32_t(int64_t(std::nearbyint(Metres * 1000))); }

// Ties a stored XML name and its caption to a member, so that saving and loading run over the same
// list. Name is the key in stored documents: after a change the loader would no longer find older
// values and would take the default.
struct TAngleField
{
    const char* Name;
    const char* Caption;
    double TArcDescription::*Field;
};
constexpr TAngleField AngleFields[] = {
    {"rotation", "natočení", &TArcDescription::Rotation},
    {"start-angle", "počáteční úhel", &TArcDescription::StartAngle},
    {"end-angle", "koncový úhel", &TArcDescription::EndAngle},
};

} // namespace

// Takes 64 bits so that a large value is bounded before it is narrowed: 70000 becomes 3600 and -5
// becomes 0.
int32_t BoundedArcDensity(int64_t Value) { return int32_t(std::clamp<int64_t>(Value, 0, MaxArcDensity)); }

// Unlocking only clears the flag. Locking makes a circle, where a rotation merely shifts the
// angles, so it is added to both ends and they keep their directions. Semi-axes 2 and 4 become 3;
// with rotation 30° a start of 350° becomes 20°.
void LockArcAxes(TArcDescription& D, bool Value)
{
    D.LockAxes = Value;
    if (!Value)
        return;
    D.AxisB = D.AxisA = (D.AxisB + D.AxisA) / 2;
    D.StartAngle = NormalizeAngle(D.StartAngle + D.Rotation);
    D.EndAngle = NormalizeAngle(D.EndAngle + D.Rotation);
    // Cleared last, as both angles above still need it.
    D.Rotation = 0;
}

TDynCoordFArray ArcShapeCoords(const TArcDescription& D, double Step, bool Sector)
{
    TDynCoordFArray r;
    if (Sector)
        EllipseSectorToCoords(D.Origin, D.Density, r, D.AxisB, D.AxisA, D.Rotation, D.StartAngle, D.EndAngle, Step);
    else
        ArcToCoords(D.Origin, D.Density, r, D.AxisB, D.AxisA, D.Rotation, D.StartAngle, D.EndAngle, Step);
    return r;
}

TMapCoordF ArcShapeFocus(const TArcDescription& D, bool Second)
{
    // The absolute value lets either semi-axis be the longer one: 3 and 5 give 4. A circle gives
    // 0, which puts both foci in the centre.
    const double Focus = std::sqrt(std::fabs(D.AxisB * D.AxisB - D.AxisA * D.AxisA));
    // The vertex on the major axis.
    const TMapCoordF V =
        EllipsePoint(D.Origin, D.AxisB, D.AxisA, D.Rotation, D.AxisA >= D.AxisB ? 0 : std::numbers::pi / 2);
    // Measured from the centre towards the vertex V; the negative distance gives the focus on the
    // opposite side.
    return CoordFromAbscissa(D.Origin, V, Second ? -Focus : Focus, 0);
}

bool ArcShapeCircle(TArcDescription& D, const TMapCoordF& A, const TMapCoordF& B, const TMapCoordF& C)
{
    // The centre is where the perpendicular bisectors of AB and AC meet;
    // without a chord or with C on the line AB there is no such point.
    const double AB = CoordDistance(A, B), AC = CoordDistance(A, C);
    // Tested before D is touched, which keeps it unchanged on failure. B and C on one spot are
    // caught by the last test, as C then lies on the line AB.
    if (AB < Tolerance || AC < Tolerance || DistanceToLineAbs(C, A, B) < Tolerance)
        return false;
    // Gives the bisector as two points: the chord's middle M, and a point beside it at a right
    // angle to the chord, half a chord away.
    const auto Bisector = [](const TMapCoordF& P, const TMapCoordF& Q, double Chord) {
        const TMapCoordF M((P.Y + Q.Y) / 2, (P.X + Q.X) / 2);
        return MakeAbscissa(M, CoordFromAbscissa(M, Q, 0, Chord / 2));
    };
    const TMapCoordF Centre = StraightLinesIntersection(Bisector(A, B, AB), Bisector(A, C, AC));
    D.Origin = Centre;
    // Folds the old rotation into the angles, so a partial arc keeps its directions; the mean
    // semi-axis set here is replaced by the radius next. Points (0, 0), (0, 6) and (8, 0) give the
    // centre (4, 3) and radius 5.
    LockArcAxes(D, true);
    D.AxisB = D.AxisA = CoordDistance(Centre, A);
    return true;
}

TMapRectF ArcShapeRect(const TArcDescription& D, float Angle, bool Sector)
{
    // Equal angles mean the whole curve, and a circle's extent is the same in each direction, so
    // the box follows from the radius without the small loss that a polyline's chords would bring.
    if (std::fabs(D.StartAngle - D.EndAngle) < Tolerance && std::fabs(D.AxisB - D.AxisA) < Tolerance) {
        TMapRectF r{TMapCoordF(D.Origin.Y - D.AxisB, D.Origin.X - D.AxisA),
                    TMapCoordF(D.Origin.Y + D.AxisB, D.Origin.X + D.AxisA), Angle};
        return r;
    }
    return CoordsRect(ArcShapeCoords(D, 0, Sector), Angle);
}

void TransformArcShape(TArcDescription& D, const TTransformation& Tran)
{
    TransformEllipse(D.Origin, D.AxisB, D.AxisA, D.Rotation, D.StartAngle, D.EndAngle, Tran);
    // The lock follows the result: after a scaling that makes the semi-axes unequal, a lock left
    // on would make the next SetAxisB or SetAxisA force a circle again.
    D.LockAxes = D.AxisA == D.AxisB;
}

// The order and sizes here are the stored format that LoadArcShape reads back. The semi-axes lose
// what is finer than a millimetre: 2.0625 m is 2062.5 mm, stored as 2062 and read as 2.062.
void WriteArcShape(TStreamWriter& W, const TArcDescription& D)
{
    W.U8(ArcDescriptionVersion);
    TGrfObject::WriteCoord(W, D.Origin);
    W.U32(Millimetres(D.AxisB));
    W.U32(Millimetres(D.AxisA));
    W.F64(D.Rotation);
    W.F64(D.StartAngle);
    W.F64(D.EndAngle);
    W.U8(D.LockAxes ? 1 : 0);
    W.U16(uint16_t(D.Density));
}

void LoadArcShape(IStream& Data, const TGrfObject& Owner, TArcDescription& D)
{
    TSectionReader R(Data, Owner);
    // An owner of null version has no version byte, so none may be read, or all later fields would
    // shift by one byte.
    const uint8_t Version = Owner.GetVersion().IsNull() ? 0 : R.U8();
    if (Version > ArcDescriptionVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze popisu tvaru (%1)").arg(Version));
    D.Origin = R.Coord();
    // The old layout holds 32-bit floats, with the semi-axes unscaled, and no density, so
    // D.Density stays as the caller had it.
    if (Version == 0) {
        D.AxisB = R.F32();
        D.AxisA = R.F32();
        D.Rotation = R.F32();
        D.StartAngle = R.F32();
        D.EndAngle = R.F32();
        D.LockAxes = R.Bool();
        R.Skip(1);
        return;
    }
    // The writer stored unsigned numbers, so the cast restores values above the signed range; 1234
    // becomes 1.234 m.
    D.AxisB = uint32_t(R.I32()) / 1000.0;
    D.AxisA = uint32_t(R.I32()) / 1000.0;
    D.Rotation = R.F64();
    D.StartAngle = R.F64();
    D.EndAngle = R.F64();
    D.LockAxes = R.Bool();
    // Sixteen bits can hold up to 65535, hence the bound on reading too.
    D.Density = BoundedArcDensity(R.U16());
}

void SaveArcShapeXml(const IXmlNodePtr& ObjNode, const TArcDescription& D)
{
    const IXmlNodePtr Desc = ObjNode->Write(QStringLiteral("description"), QVariant(), QStringLiteral("grafický popis"));
    XmlWriteCoord(Desc, QStringLiteral("origin"), D.Origin, QStringLiteral("střed"));
    Desc->WriteFloat(QStringLiteral("axis-b"), D.AxisB, QStringLiteral("poloosa B"));
    Desc->WriteFloat(QStringLiteral("axis-a"), D.AxisA, QStringLiteral("poloosa A"));
    for (const TAngleField& F : AngleFields)
        Desc->WriteFloat(QString::fromUtf8(F.Name), D.*F.Field, QString::fromUtf8(F.Caption),
                         DegreesText(D.*F.Field));
    Desc->WriteBoolean(QStringLiteral("lock-axes"), D.LockAxes, QStringLiteral("zámek os"));
    Desc->WriteInteger(QStringLiteral("density"), D.Density, QStringLiteral("hustota"));
}

void LoadArcShapeXml(const IXmlNodePtr& ObjNode, TArcDescription& D)
{
    const IXmlNodePtr Desc = ObjNode ? ObjNode->Find(QStringLiteral("description")) : nullptr;
    // Without the node D stays untouched, whereas a value missing inside it falls back to that of
    // a fresh description.
    if (!Desc)
        return;
    const TArcDescription Default;
    D.Origin = XmlReadCoord(Desc, QStringLiteral("origin"), 0, Default.Origin);
    D.AxisB = Desc->ReadFloat(QStringLiteral("axis-b"), 0, Default.AxisB);
    D.AxisA = Desc->ReadFloat(QStringLiteral("axis-a"), 0, Default.AxisA);
    for (const TAngleField& F : AngleFields)
        D.*F.Field = Desc->ReadFloat(QString::fromUtf8(F.Name), 0, Default.*F.Field);
    D.LockAxes = Desc->ReadBoolean(QStringLiteral("lock-axes"), 0, Default.LockAxes);
    D.Density = BoundedArcDensity(Desc->ReadInteger(QStringLiteral("density"), 0, Default.Density));
}

// The caller passes the centre as text because formatting it needs the object's CoordText.
void ArcShapeInfo(QStringList& Info, const TArcDescription& D, const QString& CentreText, const char* LockedText,
                  const char* FreeText)
{
    const auto Metres = [](double v) -> QString { return FloatToStrGrouped(3, false, v) + QStringLiteral(" m"); };
    const QString Density =
        D.Density == 0 ? QStringLiteral("automaticky") : QString::number(D.Density) + QStringLiteral(" vrcholů/360°");
    Info.append(QStringLiteral("Střed: ") + CentreText);
    Info.append(QStringLiteral("Poloosa B: ") + Metres(D.AxisB));
    Info.append(QStringLiteral("Poloosa A: ") + Metres(D.AxisA));
    Info.append(QStringLiteral("Natočení: ") + DegreesText(D.Rotation));
    Info.append(QStringLiteral("Počáteční úhel: ") + DegreesText(D.StartAngle));
    Info.append(QStringLiteral("Koncový úhel: ") + DegreesText(D.EndAngle));
    Info.append(QStringLiteral("Zámek os: ") + QString::fromUtf8(D.LockAxes ? LockedText : FreeText));
    Info.append(QStringLiteral("Hustota: ") + Density);
}

// Relies on the five arc kinds being consecutive enumerators, as does the loop in
// TObjArcShape::GetAttrKinds.
bool IsArcShapeAttr(TGrfAttrKind Kind) { return Kind >= akArcAxisB && Kind <= akArcEndAngle; }

namespace {
// Any kind not named ends at EndAngle, so callers must ask IsArcShapeAttr first, as TObjArcShape
// does.
double& ArcShapeField(TArcDescription& D, TGrfAttrKind Kind)
{
    switch (Kind) {
    case akArcAxisB: return D.AxisB;
    case akArcAxisA: return D.AxisA;
    case akArcRotation: return D.Rotation;
    case akArcStartAngle: return D.StartAngle;
    default: return D.EndAngle;
    }
}
} // namespace

QVariant ArcShapeAttr(const TArcDescription& D, TGrfAttrKind Kind)
{
    // ArcShapeField returns a writable reference and so cannot take the const D.
    TArcDescription Copy = D;
    return ArcShapeField(Copy, Kind);
}

void SetArcShapeAttr(TArcDescription& D, TGrfAttrKind Kind, const QVariant& Value)
{
    double& Field = ArcShapeField(D, Kind);
    // The value goes through text, and the present field is the fallback, so text that is no
    // number changes nothing.
    Field = StrToFloatDefDot(VarToStr(Value), Field);
}

// Sets the whole pen, so changes of colour or highlight must come after it. DashCap shapes the
// dashes and is separate from the line ends, which are lcNone.
void AssignCaplessPen(IMCPen& Pen, TMCDashStyle Dash, const TMapSize& Width, uint32_t Color, TMCDashCapStyle DashCap)
{
    Pen.Assign(Dash, Width, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard, lchStandard,
               lcsCenter, DashCap);
}

