/*
 * Puts the arc's measures and conversions on top of the shape held in FDescription. Length, the
 * share inside an area and overlap are worked out on polylines made from the curve, so they are
 * approximations whose fineness follows Density. AsPileElements instead hands over the exact
 * parameters, and LineOf is the shared end of both AsLine conversions.
 */
#include "kernel/objects/ObjArc.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/Polyline.h"
#include "kernel/objects/ObjectCast.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/PileElement.h"

#include <cmath>

namespace {
// The arc's points that lie on another arc: closer than this to its curve.
constexpr double OnCurveDistance = 0.01;
constexpr double Tolerance = 1e-4;
} // namespace

void tObjArc::Clear()
{
    TGrfObject::Clear();
    // Set after the base Clear so that the kind ends as 9 whatever the base leaves in FIdt; it
    // must match the number in RegisterObjArc.
    FIdt.Kind = 9;
}

void tObjArc::Assign(const IMapObject& Source)
{
    TObjLineDisplay::Assign(Source);
    FDescription = ObjectAs<IObjArc>(Source, "the source is no arc").GetArcDescription();
}

TGrfAttrKinds tObjArc::GetAttrKinds() const
{
    TGrfAttrKinds k = TObjArcShape::GetAttrKinds();
    // Walks the enumerators by value, so a kind inserted between these two would be excluded too.
    for (int i = akLineStartCapStyle; i <= akLineEndCapShift; ++i)
        k.Exclude(TGrfAttrKind(i));
    return k;
}

void tObjArc::InfoDescription(QStringList& Info)
{
    Info << QStringLiteral("Délka: ") + FloatToStrGrouped(3, false, LineLength()) + QStringLiteral(" m");
    ArcInfo(Info, "ano (kružnice)", "ne (elipsa)");
}

// ---- geometry -------------------------------------------------------------------------

double tObjArc::LineLength() { return LinesLength(BasicContour()); }

double tObjArc::InArea(const TLines& Area)
{
    const double Length = LineLength();
    if (Length <= Tolerance)
        return 0;
    // BasicContour also holds the centre as a one-point line, which adds no length. An arc of 20 m
    // with 5 m inside gives 0.25.
    return LinesLength(IntersectLinesWithAreas(BasicContour(), Area, iloIntersection)) / Length;
}

double tObjArc::Overlap(IGrfObject& GrfObj)
{
    const IObjArc& Other = ObjectAs<IObjArc>(GrfObj, "the object is no arc");
    const TArcDescription O = Other.GetArcDescription();
    const TArcDescription& D = FDescription;
    // Rotation is not compared: turning a circle leaves its curve the same, and for ellipses the
    // distance test below decides.
    if (std::fabs(O.Origin.Y - D.Origin.Y) > Tolerance || std::fabs(O.Origin.X - D.Origin.X) > Tolerance
        || std::fabs(O.AxisB - D.AxisB) > Tolerance || std::fabs(O.AxisA - D.AxisA) > Tolerance)
        return 0;
    const TDynCoordFArray Points = Coords();
    const double Length = PolylineLength(Points);
    if (Length < Tolerance)
        return 0;
    const TDynCoordFArray OtherPoints = Other.Coords();
    double On = 0;
    for (qsizetype i = 0; i + 1 < Points.size(); ++i) {
        const double Segment = CoordDistance(Points[i], Points[i + 1]);
        // The start point decides for the whole segment: of four 2 m segments with three starts on
        // the other curve, 6 / 8 = 0.75 is returned.
        if (Segment >= Tolerance && DistanceToLine(Points[i], OtherPoints) < OnCurveDistance)
            On += Segment;
    }
    return On / Length;
}

TPileElements tObjArc::AsPileElements()
{
    auto Pile = std::make_shared<TPileArc>();
    Pile->SetLevel(GetLevel());
    Pile->SetOrigin(FDescription.Origin);
    Pile->SetAxisB(FDescription.AxisB);
    Pile->SetAxisA(FDescription.AxisA);
    Pile->SetRotation(FDescription.Rotation);
    Pile->SetStartAngle(FDescription.StartAngle);
    Pile->SetEndAngle(FDescription.EndAngle);
    Pile->SetDashStyle(FDisplay.LineDashStyle);
    Pile->SetWidth(FDisplay.LineWidth);
    Pile->SetColor(FDisplay.LineColor);
    Pile->SetOpacity(FDisplay.LineOpacity);
    return {Pile};
}

IObjLinePtr tObjArc::LineOf(const TDynCoordFArray& Points) const
{
    auto Line = NewMapObject<TObjLine>();
    Line->SetLayerType(GetLayerType());
    Line->SetTable(GetTable());
    Line->SetDisplay(FDisplay);
    Line->ElementAdd(Points);
    return Line;
}

IObjLinePtr tObjArc::AsLine() { return LineOf(Coords()); }

// The step is the projection's pixel size, so the number of points can change with the scale; the
// overload above uses step 0 and does not depend on the view.
IObjLinePtr tObjArc::AsLine(const IMapProjection& Projection) { return LineOf(Coords(Projection)); }

void RegisterObjArc() { RegisterMapObjectClass<tObjArc>(9); }
