/*
 * Stores, places and draws strings and symbols at map points. Setters turn factors and angles into
 * the integers of the stored records, and drawing divides them back. A text drawn on its own goes
 * straight to the canvas; one inside a symbol has its frame multiplied by the symbol's
 * transformation and taken apart again into values a font understands. A point looks up its
 * definition by number, builds the placement and lets the definition draw its parts.
 */
#include "kernel/objects/PilePoint.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/HeapSort.h"
#include "kernel/base/MapUnits.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/MapObject.h"

#include <cmath>

namespace {

// The older text parts (versions 0 and 1) still read.
constexpr uint16_t OldTextVersion = 1;
// The system kind of point definitions, under which a map window groups what
// a symbol draws.
constexpr uint8_t PointDefKind = 134;

// The display fields keep thousandths in 32 signed bits; what lies beyond
// them is stored as 0.
int32_t DisplayThousandths(double Value)
{
    // Thousandths must succeed before r is looked at, and the limit then keeps the cast inside
    // int32_t. A value of 1.25 gives 1250; 3000000 would need 3000000000 and gives 0 rather than a
    // wrapped number.
    int64_t r = 0;
    return Thousandths(Value, r) && std::abs(r) < 2100000000 ? int32_t(r) : 0;
}


// A 32-bit byte count and the ANSI bytes of a text; false when the count
// lies beyond the data.
bool ReadAnsi(TPileReader& R, QString& Text)
{
    // The count is signed in the data, so a negative one is refused as well. On false Text is
    // unchanged, though the count itself has been consumed.
    const int32_t count = R.I32();
    if (count < 0 || count > R.Left())
        return false;
    Text = R.Ansi(count);
    return true;
}

} // namespace

// ---- text ---------------------------------------------------------------------------

void TPileText::SetProportion(double Value)
{
    FDisp.Proportion = DisplayThousandths(Value);
}

void TPileText::SetSkew(double Value)
{
    FDisp.Skew = DisplayThousandths(Value);
}

void TPileText::SetRotation(float Value)
{
    FDesc.Rotation = PileAngleI(NormalizeAngle(Value));
}

void TPileText::SymbolRotation(const IMapCanvas& MC, uint8_t Mode)
{
    const double angle =
        SymbolRotationAngle(MC, PileEnum(Mode, srNone + 1, srObject), PileAngleF(FDesc.Rotation));
    FDesc.Rotation = PileAngleI(angle);
}

void TPileText::MoveOrigin(const IMapCanvas& MC, TMapUnit Units, double DY, double DX)
{
    const IMapProjectionPtr projection = MC.Projection();
    const double dy = projection ? projection->MapSize(DY, Units) : DY;
    const double dx = projection ? projection->MapSize(DX, Units) : DX;
    const double rotation = PileAngleF(FDesc.Rotation);
    TTransformation t;
    // The first turn lays the text's axes along the map's, the shift is added there, and the
    // second turn restores the direction. At rotation 0, origin (10, 20) moved by (1, 2) becomes
    // (11, 22). Without a projection DY and DX count as they are, whatever Units says.
    t.Rotation(TMapCoordF(), -rotation);
    t.Move(dy, dx);
    t.Rotation(TMapCoordF(), rotation);
    SetOrigin(t.T(GetOrigin()));
}

void TPileText::Assign(const IPileElement& Elm)
{
    const IPileText& text = SameClass<IPileText>(Elm);
    TPileElement::Assign(Elm);
    FDisp = text.GetDisplay();
    FDesc = text.GetDescription();
}

// The extent is the bare origin; the space the letters take is not counted. InRect follows the
// same rule.
TMapRectF TPileText::Rect() const
{
    const TMapCoordF o = GetOrigin();
    return TMapRectF{o, o, 0};
}

void TPileText::DrawDisplay(IMapCanvas& MC, const TPalette& Palette) const
{
    MC.Font()->Assign(FDisp.FontName, PileSizeF(FDisp.Height), FDisp.FontStyle, FDisp.Justification,
                      PaletteColor(MC, Palette, FDisp.Opacity, FDisp.Color));
}

void TPileText::DrawDisplayDef(IMapCanvas& MC, const TPalette& Palette, const TMapSize&) const
{
    // Inside a symbol the height comes from the placement.
    DrawDisplay(MC, Palette);
}

void TPileText::DrawDescription(IMapCanvas& MC) const
{
    MC.DrawString(GetOrigin(), GetRotation(), float(FDisp.Proportion / 1000.0), float(FDisp.Skew / 1000.0),
                  FDesc.Text);
}

// Maps a unit text frame, Y along the line and X up its height, to the map and reads the font
// values back from its image. With an identity Tran, rotation 0, skew 0, height 2 and proportion
// 0.5, the unit along the line becomes 1 long and the unit of height 2, which gives height 2 and
// proportion 1 / 2 = 0.5.
void TPileText::DrawDescriptionDef(IMapCanvas& MC, const TTransformation& Tran) const
{
    const IMapProjectionPtr projection = MC.Projection();
    const TMapSize stored = PileSizeF(FDisp.Height);
    const double h = projection ? projection->MapSize(stored) : stored.Size;
    const TMapCoordF zero;
    TTransformation p;
    p.Move(GetOrigin());
    p.Zoom(GetOrigin(), h * FDisp.Proportion / 1000.0, h);
    p.Skew(GetOrigin(), FDisp.Skew / 1000.0);
    p.Rotation(GetOrigin(), PileAngleF(FDesc.Rotation));
    // Tran has to come last: the text is shaped and turned in the definition's coordinates and
    // only then placed with the symbol.
    p.Product(Tran);
    const TMapCoordF position = p.T(zero);
    p.Move(-position);
    double angle = NormalizeAngle(AngleOf3Points(TMapCoordF(1, 0), zero, p.T(1, 0) - p.T(zero), true));
    p.Rotation(zero, -angle);
    // A height that points down once the baseline is level comes from a mirroring placement. The
    // half turn puts it upright again, and the mirroring then shows as a negative proportion.
    if (p.T(0, 1).X < 0) {
        angle += M_PI;
        p.Rotation(zero, M_PI);
    }
    const TMapCoordF ax = p.T(0, 1);
    const double skew = ax.X != 0 ? ax.Y / ax.X : 0;
    // The shear has to go before lengths are measured, so that (0, 1) lies on the X axis and gives
    // the true height. A frame of no height falls back to skew 0 and proportion 1 instead of
    // dividing by zero.
    p.Skew(zero, -skew);
    const TMapCoordF ay = p.T(1, 0);
    const TMapCoordF ax2 = p.T(0, 1);
    const double proportion = ax2.X != 0 ? ay.Y / ax2.X : 1;
    const double height = ax2.X;
    // Font name, style and colour are not set here; they are whatever the canvas holds, normally
    // from DrawDisplayDef just before.
    MC.Font()->SetHeight(TMapSize{height, muMeter});
    MC.Font()->SetJustify(FDisp.Justification);
    MC.DrawString(position, float(angle), float(proportion), float(skew), FDesc.Text);
}

bool TPileText::InRect(const TMapRectF& Rect, const IMapProjection*) const
{
    return CoordInRect(GetOrigin(), Rect);
}

bool TPileText::ExistsDescription() const
{
    return !(FDesc == TPileTextDescription());
}

bool TPileText::ExistsDisplay() const
{
    // The name compares with regard to case: "arial" is written.
    return !(FDisp == TPileTextDisplay());
}

bool TPileText::ReadDescription(TPileReader& R, uint16_t Version)
{
    if (Version > PileElementVersion)
        return UnknownVersion("ReadDescription", Version);
    // Old descriptions also carry most of the display, and ReadDisplay then adds just colour and
    // opacity. FDisp must therefore not be cleared between the two calls.
    if (Version <= OldTextVersion) {
        // 21 bytes: position, rotation, proportion, skew, height, style and
        // justification in the older units, then the text and the font.
        FDesc.Origin = R.CoordI();
        // The older angle is in hundredths: 157 becomes 15700, which is 1.57 radians. The largest
        // one below a full turn, 628, becomes 62800 and still fits 16 bits.
        FDesc.Rotation = uint16_t(R.U16() * 100);
        FDisp.Proportion = R.U16() * 10;
        FDisp.Skew = R.U16() * 10;
        FDisp.Height = TMapSizeI{uint16_t(R.U32() / 10), muMeter};
        FDisp.FontStyle = TMapFontStyles::FromMask(R.U8() & 0x0F);
        FDisp.Justification.Horz = PileEnum(R.U8(), jhRight + 1, jhLeft);
        FDisp.Justification.Vert = PileEnum(R.U8(), jvBottom + 1, jvTop);
        if (!ReadAnsi(R, FDesc.Text) || !ReadAnsi(R, FDisp.FontName))
            return CountBeyondData("ReadDescription", 0);
        return true;
    }
    FDesc.Origin = R.CoordI();
    FDesc.Rotation = R.U16();
    const int32_t count = R.I32();
    // The count is in 16-bit units of two bytes; widening it before the multiplication keeps a
    // large count from overflowing the test.
    if (count < 0 || int64_t(count) * 2 > R.Left())
        return CountBeyondData("ReadDescription", count);
    FDesc.Text = R.Utf16(count);
    return true;
}

bool TPileText::ReadDisplay(TPileReader& R, uint16_t Version)
{
    if (Version > PileElementVersion)
        return UnknownVersion("ReadDisplay", Version);
    if (Version <= OldTextVersion) {
        FDisp.Color = R.U16();
        FDisp.Opacity = R.U8();
        return true;
    }
    if (!ReadAnsi(R, FDisp.FontName))
        return CountBeyondData("ReadDisplay", 0);
    FDisp.ReadFixed(R);
    return true;
}

void TPileText::WriteDescription(TPileWriter& W) const
{
    W.CoordI(FDesc.Origin);
    W.U16(FDesc.Rotation);
    W.I32(int32_t(FDesc.Text.size()));
    for (QChar c : FDesc.Text)
        W.U16(c.unicode());
}

void TPileText::WriteDisplay(TPileWriter& W) const
{
    const QByteArray name = StrToAnsiBytes(FDisp.FontName);
    // The count is taken after conversion, because the ANSI form need not have as many bytes as
    // the text has characters.
    W.I32(int32_t(name.size()));
    W.Bytes(name.constData(), name.size());
    FDisp.WriteFixed(W);
}

// ---- point definition -----------------------------------------------------------------

void TPilePointDef::Clear()
{
    FDefNumber = 0;
    FElements.clear();
    FUnits = muMeter;
}

bool TPilePointDef::ReadFromData(IStream& Data, uint16_t Version)
{
    if (Version > PileElementVersion) {
        MessageError(QStringLiteral("TPilePointDef.ReadFromData: neznámá verze elementů%1").arg(Version));
        return false;
    }
    TPileReader r(Data);
    FDefNumber = r.I32();
    const uint16_t count = r.U16();
    // Each part holds at least its kind byte and its end tag.
    if (int64_t(count) * 2 > r.Left()) {
        MessageError(QStringLiteral("TPilePointDef.ReadFromData: počet %1 přesahuje uložená data").arg(count));
        return false;
    }
    FElements.clear();
    for (int i = 0; i < count; ++i) {
        // The element reads on from Data itself, so this reader takes the kind byte and nothing
        // more. A kind that gives no element ends the reading, as the definition stores no part
        // length by which to skip it.
        const IPileElementPtr elm = PileElementCreate(TPileReader(Data).U8());
        if (!elm || !elm->ReadFromData(Data, Version))
            return false;
        FElements.append(elm);
    }
    TPileReader tail(Data);
    FUnits = PileEnum(tail.U8(), muDynamic + 1, muMeter);
    return true;
}

void TPilePointDef::WriteToData(IStream& Data) const
{
    if (FElements.size() > 65535)
        throw EPileWriteError(
            QStringLiteral("Definici bodu o %1 částech nelze uložit (nejvýše 65535)").arg(FElements.size()));
    // Nothing is written unless every part can be.
    TMemoryIStream parts;
    for (const IPileElementPtr& elm : FElements) {
        TPileWriter(parts).U8(elm->GetKind());
        elm->WriteToData(parts);
    }
    TPileWriter w(Data);
    w.I32(FDefNumber);
    w.U16(uint16_t(FElements.size()));
    w.Bytes(parts.Data().constData(), parts.Data().size());
    w.U8(FUnits);
}

void TPilePointDef::Draw(IMapCanvas& MC, const TPalette& Palette, const TMapSize& Zoom,
                         const TTransformation& Tran) const
{
    // The display goes right before the description of the same part, since the next part
    // overwrites the drawing settings of the canvas.
    for (const IPileElementPtr& elm : FElements) {
        elm->DrawDisplayDef(MC, Palette, Zoom);
        elm->DrawDescriptionDef(MC, Tran);
    }
}

void TPilePointDef::DrawDescription(IMapCanvas& MC, const TTransformation& Tran) const
{
    for (const IPileElementPtr& elm : FElements)
        elm->DrawDescriptionDef(MC, Tran);
}

// ---- point ------------------------------------------------------------------------------

void TPilePoint::SetYZoom(double Value)
{
    FDisp.YZoom = DisplayThousandths(Value);
}

void TPilePoint::SetXZoom(double Value)
{
    FDisp.XZoom = DisplayThousandths(Value);
}

void TPilePoint::SetSkew(double Value)
{
    FDisp.Skew = DisplayThousandths(Value);
}

void TPilePoint::SetSize(const TMapSize& Value)
{
    FDisp.YZoom = FDisp.XZoom = DisplayThousandths(Value.Size);
    FDisp.Units = Value.Units;
}

void TPilePoint::SymbolRotation(const IMapCanvas& MC, uint8_t Mode)
{
    FDesc.Rotation = PileAngleI(
        SymbolRotationAngle(MC, PileEnum(Mode, srNone + 1, srObject), PileAngleF(FDesc.Rotation)));
}

void TPilePoint::Assign(const IPileElement& Elm)
{
    // FDefs is not among what is copied here; the number taken over is looked up in the list this
    // point already has.
    const IPilePoint& point = SameClass<IPilePoint>(Elm);
    TPileElement::Assign(Elm);
    FDisp = point.GetDisplay();
    FDesc = point.GetDescription();
}

TMapRectF TPilePoint::Rect() const
{
    const TMapCoordF o = GetOrigin();
    return TMapRectF{o, o, 0};
}

IPilePointDefPtr TPilePoint::FindDef() const
{
    const int32_t number = FDisp.DefNumber;
    // The search relies on FDefs ascending by number and holding no null. Among 3, 7 and 12 the
    // number 7 gives index 1; a number not in the list gives null.
    const int at = SortedIndexOf(int(FDefs.size()), [this, number](int Index) {
        const int32_t n = FDefs[Index]->GetDefNumber();
        return n < number ? -1 : n > number ? 1 : 0;
    });
    return at >= 0 ? FDefs[at] : nullptr;
}

TTransformation TPilePoint::Placement(const IMapProjection* Projection) const
{
    const auto size = [&](int32_t Zoom) {
        return Projection ? Projection->MapSize(Zoom / 1000.0, FDisp.Units) : Zoom / 1000.0;
    };
    const TMapCoordF o = GetOrigin();
    TTransformation t;
    // Once the reference point lies on the origin, the later steps work about that origin and
    // leave it in place. Without a projection, with origin (500, 600), Y zoom 3, X zoom 2 and no
    // skew or rotation, the part point (1000002, 1000001) goes to (502, 601) and then to (506,
    // 602).
    t.Move(o - TMapCoordF(TPilePointDef::ReferenceCoord, TPilePointDef::ReferenceCoord));
    t.Zoom(o, size(FDisp.YZoom), size(FDisp.XZoom));
    t.Skew(o, FDisp.Skew / 1000.0);
    t.Rotation(o, PileAngleF(FDesc.Rotation));
    return t;
}

// The absolute value keeps one negative zoom from putting a negative number under the root. Zooms
// of 4 and 1 give 2.
TMapSize TPilePoint::DefZoom() const
{
    // The product of two 32-bit zooms is taken in floating point: no overflow.
    return TMapSize{std::sqrt(std::fabs(double(FDisp.YZoom) * double(FDisp.XZoom))) / 1000.0, FDisp.Units};
}

template <class F>
void TPilePoint::DrawPlaced(IMapCanvas& MC, F&& DrawDef) const
{
    // The local pointer keeps the definition alive while it draws. A point whose number is not
    // found still shows, as a cross in the error colour inside the same window group, and still
    // gives its snap point.
    const IPilePointDefPtr def = FindDef();
    auto* window = dynamic_cast<IMapCanvasWindow*>(&MC);
    if (window)
        window->CustomBegin(PointDefKind);
    if (!def)
        MC.DrawPoint(GetOrigin(), MC.ErrorColor(), ptCross, ps5, 0, 0);
    else
        DrawDef(*def, Placement(MC.Projection().get()));
    if (window) {
        window->CustomEnd();
        window->SnapPoint(FDesc.Origin);
    }
}

void TPilePoint::Draw(IMapCanvas& MC, const TPalette& Palette) const
{
    DrawPlaced(MC, [&](const IPilePointDef& Def, const TTransformation& T) { Def.Draw(MC, Palette, DefZoom(), T); });
}

void TPilePoint::DrawDescription(IMapCanvas& MC) const
{
    DrawPlaced(MC, [&](const IPilePointDef& Def, const TTransformation& T) { Def.DrawDescription(MC, T); });
}

bool TPilePoint::InRect(const TMapRectF& Rect, const IMapProjection*) const
{
    return CoordInRect(GetOrigin(), Rect);
}

bool TPilePoint::ReadDescription(TPileReader& R, uint16_t Version)
{
    if (Version > PileElementVersion)
        return UnknownVersion("ReadDescription", Version);
    // Versions up to PileElementVersion share this layout, so Version only decides whether to read
    // at all.
    FDesc.Read(R);
    return true;
}

bool TPilePoint::ReadDisplay(TPileReader& R, uint16_t Version)
{
    if (Version > PileElementVersion)
        return UnknownVersion("ReadDisplay", Version);
    FDisp.Read(R);
    return true;
}
