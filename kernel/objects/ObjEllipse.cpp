/*
 * Measures and converts an ellipse through the polygon that Coords() returns, so areas and shares
 * are those of its points, not of the exact curve. InArea and Overlap both end in InPolygons,
 * which intersects that polygon with the given rings. Both AsArea variants build their result in
 * AreaOf, while AsPileElements takes its outline from AsArc and assembles the filling itself.
 */
#include "kernel/objects/ObjEllipse.h"

#include "kernel/base/AreaOps.h"
#include "kernel/objects/ObjectCast.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/PileElement.h"

namespace {
// An ellipse whose area is no larger than this counts as empty in InPolygons.
constexpr double Tolerance = 1e-4;
} // namespace

void tObjEllipse::Clear()
{
    TGrfObject::Clear();
    FIdt.Kind = 5;
}

void tObjEllipse::Assign(const IMapObject& Source)
{
    tObjAreaDisplay::Assign(Source);
    FDescription = ObjectAs<IObjEllipse>(Source, "the source is no ellipse").GetArcDescription();
}

void tObjEllipse::InfoDescription(QStringList& Info)
{
    Info << QStringLiteral("Výměra: ") + FloatToStrGrouped(3, false, AreaSize()) + QStringLiteral(" m2")
         << QStringLiteral("Obvod: ") + FloatToStrGrouped(3, false, LineLength()) + QStringLiteral(" m");
    ArcInfo(Info, "ano (kruh)", "ne (ovál)");
}

// ---- geometry -------------------------------------------------------------------------

double tObjEllipse::AreaSize() { return GetAreaSize(Coords()); }

double tObjEllipse::InPolygons(const TLines& Area)
{
    // The result is a share of this ellipse: 50 m2 inside the rings out of 200 m2 gives 0.25. A
    // degenerate shape returns 0 here, before its size becomes the divisor.
    const double Size = AreaSize();
    if (Size <= Tolerance)
        return 0;
    return GetAreasSize(IntersectAreas({Coords()}, Area, iaoIntersection)) / Size;
}

double tObjEllipse::InArea(const TLines& Area) { return InPolygons(Area); }

double tObjEllipse::Overlap(IGrfObject& GrfObj)
{
    // Swapping the two ellipses changes the result: one of 10 m2 wholly inside one of 100 m2 gives
    // 1, the reverse 0.1.
    return InPolygons({ObjectAs<IObjEllipse>(GrfObj, "the object is no ellipse").Coords()});
}

TPileElements tObjEllipse::AsPileElements()
{
    TPileElements Result;
    const TAreaDisplay& d = FDisplay;
    if (d.OutlineMode != dmNone) {
        // A user line is kept as its plain pen.
        const TPileElements Arc = AsArc()->AsPileElements();
        Result << Arc;
    }
    if (d.FillingMode != dmNone) {
        auto Area = std::make_shared<TPileArea>();
        // The arc got its level with the identifier made in AsArc; this area has no identifier
        // set, so the level is passed on its own.
        Area->SetLevel(GetLevel());
        Area->SetDescription({Coords()});
        Area->SetHatchStyle(d.FillingHatchStyle);
        Area->SetHatchSize(d.FillingHatchSize);
        Area->SetHatchAngle(d.FillingHatchAngle);
        Area->SetFgColor(d.FillingFgColor);
        Area->SetFgOpacity(d.FillingFgOpacity);
        Area->SetBgColor(d.FillingBgColor);
        Area->SetBgOpacity(d.FillingBgOpacity);
        Result.append(Area);
    }
    return Result;
}

IObjAreaPtr tObjEllipse::AreaOf(const TDynCoordFArray& Points) const
{
    auto Area = NewMapObject<tObjArea>();
    Area->SetLayerType(GetLayerType());
    Area->SetTable(GetTable());
    Area->SetDisplay(FDisplay);
    Area->ElementAdd(Points);
    return Area;
}

IObjAreaPtr tObjEllipse::AsArea() { return AreaOf(Coords()); }

IObjAreaPtr tObjEllipse::AsArea(const IMapProjection& Projection) { return AreaOf(Coords(Projection)); }

IObjArcPtr tObjEllipse::AsArc()
{
    auto Arc = NewMapObject<tObjArc>();
    Arc->SetIdt(TGrfIdt::Make(9, GetLevel(), GetSpecif(), GetNumber()));
    Arc->SetLayerType(GetLayerType());
    Arc->SetTable(GetTable());
    // A copy is changed, so normalizing the angles and zeroing the density leave this ellipse's
    // own description as it was.
    TArcDescription D = FDescription;
    D.StartAngle = NormalizeAngle(D.StartAngle);
    D.EndAngle = NormalizeAngle(D.EndAngle);
    D.Density = 0;
    Arc->SetArcDescription(D);
    const TAreaDisplay& a = FDisplay;
    // Line fields that are not set below keep their defaults.
    TLineDisplay l = DefaultLineDisplay();
    l.LineMode = a.OutlineMode;
    l.CustomDefLink = a.CustomOutlineDefLink;
    l.CustomDefNumber = a.CustomOutlineDefNumber;
    l.CustomZoomWidth = a.CustomOutlineZoomWidth;
    l.CustomZoomLength = a.CustomOutlineZoomLength;
    l.CustomLayout = a.CustomOutlineLayout;
    l.LineDashStyle = a.OutlineDashStyle;
    l.LineWidth = a.OutlineWidth;
    l.LineColor = a.OutlineColor;
    l.LineOpacity = a.OutlineOpacity;
    l.LineDashCap = a.OutlineDashCap;
    Arc->SetDisplay(l);
    return Arc;
}

void RegisterObjEllipse() { RegisterMapObjectClass<tObjEllipse>(5); }
