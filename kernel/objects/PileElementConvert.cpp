// Pile elements turned back into whole graphic objects: layers that keep
// piles use them when the user takes pile content over into a graphic file.
// Every conversion ends with AssignToGrfObject (level, specif, number and
// the element's description in the application data).
#include "kernel/objects/PileElementConvert.h"

#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"

#include <numbers>

namespace {

// The line display of a stroked element: its plain pen.
TLineDisplay PenDisplay(const IPileDraw& Elm)
{
    TLineDisplay d = DefaultLineDisplay();
    d.LineMode = dmStandard;
    d.LineDashStyle = Elm.GetDashStyle();
    d.LineWidth = Elm.GetWidth();
    d.LineColor = Elm.GetColor();
    d.LineOpacity = Elm.GetOpacity();
    return d;
}

// Final step of the conversions: callers set display and geometry first, then this passes the
// object to AssignToGrfObject. A new conversion has to end here too, or its object lacks the
// element's level, specif and number.
template <typename T>
IMapObjectPtr Finished(const std::shared_ptr<T>& Obj, const TPileElement& From)
{
    From.AssignToGrfObject(*Obj);
    return Obj;
}

// Arc and circle share this and differ only in the description passed, so D must be complete
// before the call.
std::shared_ptr<tObjArc> ArcWithPen(const IPileDraw& Elm, const TArcDescription& D)
{
    auto Arc = NewMapObject<tObjArc>();
    Arc->SetDisplay(PenDisplay(Elm));
    Arc->SetArcDescription(D);
    return Arc;
}

} // namespace

// Replaces the whole record: anything the caller had put in Display beforehand is lost.
void LineStyleToDisplay(const TLineCfg& Line, TLineDisplay& Display)
{
    Display = DefaultLineDisplay();
    Display.LineMode = dmStandard;
    Display.LineDashStyle = Line.DashStyle;
    Display.LineWidth = Line.Width;
    Display.LineColor = Line.Color;
    Display.LineOpacity = Line.Opacity;
}

void LineStyleToDisplay2(const TPileAttr& Attr, TLineDisplay& Display)
{
    // The braces fill TLineCfg by position, so this line depends on the order of its members.
    LineStyleToDisplay(TLineCfg{Attr.LineStyle, Attr.LineWidth, Attr.LineColor, Attr.LineOpacity}, Display);
}

void TextCfgToTextDisplay(const TTextCfg& Cfg, TTextDisplay& Display)
{
    // Starts from zeros, not from DefaultTextDisplay as TPileText does, so Proportion must be set
    // below or it would stay 0.
    Display = TTextDisplay{QString(), TMapSize{0, muMeter}, 0, 0, TMapFontStyles(), TJustification(),
                           TMapSize{0, muMeter}, 0, 0, 0, 0};
    Display.FontName = Cfg.FontName;
    Display.Height = Cfg.Height;
    Display.FontStyles = Cfg.FontStyles;
    Display.Justification = Cfg.Justification;
    Display.Proportion = 1.0f;
    Display.FillingColor = Cfg.Color;
    Display.FillingOpacity = Cfg.Opacity;
}

IMapObjectPtr TPileLine::AsGrfObject() const
{
    auto Line = NewMapObject<TObjLine>();
    Line->SetDisplay(PenDisplay(*this));
    Line->ElementAdd(GetDescription());
    return Finished(Line, *this);
}

IMapObjectPtr TPileArc::AsGrfObject() const
{
    TArcDescription D;
    D.Origin = GetOrigin();
    // The stored axes are compared directly, without a tolerance: the axes are locked only if both
    // hold equal values.
    D.LockAxes = FDesc.AxisB == FDesc.AxisA;
    D.AxisB = GetAxisB();
    D.AxisA = GetAxisA();
    D.Rotation = GetRotation();
    D.StartAngle = GetStartAngle();
    D.EndAngle = GetEndAngle();
    return Finished(ArcWithPen(*this, D), *this);
}

// A circle becomes an arc with both axes equal to the radius and an end angle of one full turn in
// radians. StartAngle and Rotation are not set, so the result rests on the defaults of
// TArcDescription.
IMapObjectPtr TPileCircle::AsGrfObject() const
{
    TArcDescription D;
    D.Origin = GetOrigin();
    D.LockAxes = true;
    D.AxisB = D.AxisA = GetRadius();
    D.EndAngle = 2 * std::numbers::pi;
    return Finished(ArcWithPen(*this, D), *this);
}

IMapObjectPtr TPileArea::AsGrfObject() const
{
    auto Area = NewMapObject<tObjArea>();
    TAreaDisplay d = DefaultAreaDisplay();
    // The element supplies only fill settings, so the outline is switched off explicitly.
    d.OutlineMode = dmNone;
    d.FillingMode = dmStandard;
    d.FillingHatchStyle = GetHatchStyle();
    d.FillingHatchSize = GetHatchSize();
    d.FillingHatchAngle = GetHatchAngle();
    d.FillingFgColor = GetFgColor();
    d.FillingFgOpacity = GetFgOpacity();
    d.FillingBgColor = GetBgColor();
    d.FillingBgOpacity = GetBgOpacity();
    Area->SetDisplay(d);
    Area->SetElements(GetDescription());
    return Finished(Area, *this);
}

IMapObjectPtr TPileText::AsGrfObject() const
{
    auto Text = NewMapObject<TObjText>();
    TTextDisplay d = DefaultTextDisplay();
    d.FontName = GetFontName();
    d.Height = GetHeight();
    d.Proportion = float(GetProportion());
    d.Skew = float(GetSkew());
    d.FontStyles = GetFontStyle();
    d.Justification = GetJustification();
    d.FillingColor = GetColor();
    d.FillingOpacity = GetOpacity();
    Text->SetDisplay(d);
    Text->SetDescription(tTextDescription{GetOrigin(), GetRotation(), GetText()});
    return Finished(Text, *this);
}

// Hands over the definition's number and the placement, not the symbol's drawing; AsGrfGroup is
// the variant that copies the parts.
IMapObjectPtr TPilePoint::AsGrfObject() const
{
    auto Point = NewMapObject<TObjPoint>();
    Point->SetDefNumber(GetDefNumber());
    Point->SetYZoom(float(GetYZoom()));
    Point->SetXZoom(float(GetXZoom()));
    Point->SetSkew(float(GetSkew()));
    Point->SetOrigin(GetOrigin());
    Point->SetRotation(GetRotation());
    return Finished(Point, *this);
}

// Breaks the symbol up into separate objects. Each part is converted by its own AsGrfObject and
// the new object is moved into place, so the definition's elements stay unchanged. A definition
// without usable parts gives an empty group; the cross appears only when no definition is found.
IMapObjectPtr TPilePoint::AsGrfGroup(const IMapProjection& Projection) const
{
    auto Group = NewMapObject<tObjGroup>();
    if (const IPilePointDefPtr Def = FindDef()) {
        const TTransformation T = Placement(&Projection);
        for (const IPileElementPtr& Part : Def->GetElements()) {
            // The cast gives null for a part that is not an IGrfObject; such a part is left out
            // and the rest still convert.
            const auto Obj = std::dynamic_pointer_cast<IGrfObject>(Part->AsGrfObject());
            if (!Obj)
                continue;
            Obj->Transformation(T);
            Group->ObjectAdd(Obj);
        }
    } else {
        // A cross of 5 pixels marks a point whose symbol is unknown.
        const double Half = 2.5 * Projection.OnePixelSize();
        const TMapCoordF O = GetOrigin();
        auto Cross = NewMapObject<TObjLine>();
        // With a pixel size of 2, Half is 5: at O.Y = 100 this stroke runs from 105 to 95, which
        // is 5 pixels. The size is fixed at conversion.
        Cross->ElementAdd({TMapCoordF(O.Y + Half, O.X), TMapCoordF(O.Y - Half, O.X)});
        Cross->ElementAdd({TMapCoordF(O.Y, O.X + Half), TMapCoordF(O.Y, O.X - Half)});
        Group->ObjectAdd(Cross);
    }
    // The group receives the point's own attributes; the parts already got theirs from their own
    // conversions.
    return Finished(Group, *this);
}
