/*
 * Runs two short picking modes on the map window. The first keeps a segment, paints it over the
 * long line through it and ends at the next press. The second keeps a point and follows the
 * pointer with an XOR cross at the midpoint; a press takes the cross off, ends the mode and hands
 * the midpoint to the mode that is active then. Registration stores a creator under each class
 * name, which gives the mode manager a factory once it runs.
 */
#include "kernel/display/OmConstruction.h"

#include "kernel/base/CanvasTypes.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/ClassCreators.h"

#include <cmath>

namespace {

// A tolerance in map units: segments shorter than this are not painted, and points this close on
// both axes count as equal.
constexpr double Zero = 0.0001;
constexpr uint32_t XorColor = 0xFF000000;

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

TSnapTypes ClickOnly()
{
    TSnapTypes r;
    r.Include(stClick);
    return r;
}

bool Equal(const TMapCoordF& A, const TMapCoordF& B)
{
    return std::abs(A.Y - B.Y) <= Zero && std::abs(A.X - B.X) <= Zero;
}

} // namespace

// ---- intersection ------------------------------------------------------------------------

void TOMIntersection::SetAbcissa(const TAbscissa& Value)
{
    FAbscissa = Value;
    RedrawModesAndControls();
}

TSnapTypes TOMIntersection::CanSnap() { return ClickOnly(); }

void TOMIntersection::PointingDeviceMove(const std::shared_ptr<IMapWindow>&, const TMapCoordF&, bool)
{
    SetWindowsCursor(MapCursor(QStringLiteral("CUR_CROSSSELECT")), true);
}

void TOMIntersection::PointingDeviceDown(const std::shared_ptr<IMapWindow>&, const TMapCoordF&, bool)
{
    if (const IMapOMDPtr omd = Omd())
        omd->ModeDeactivate(omIntersection);
}

void TOMIntersection::WindowPaint(const std::shared_ptr<IMapWindow>&, IMapCanvas& MC)
{
    const TMapCoordF &a = FAbscissa.P1, &b = FAbscissa.P2;
    // Two coinciding ends give no direction to extend, so nothing is painted.
    if (CoordDistance(a, b) < Zero)
        return;
    MC.Pen()->SetDashStyle(dsSolid);
    MC.Pen()->SetStartCap(lcNone);
    MC.Pen()->SetEndCap(lcNone);
    MC.Pen()->SetWidth(TMapSize{0.6, muPoint});
    MC.Pen()->SetColor(LineColor);
    MC.DrawLine(CoordFromAbscissa(a, b, -LineReach, 0), CoordFromAbscissa(a, b, LineReach, 0));
    // The segment lies on the long line, so it must be drawn second to stay visible.
    MC.Pen()->SetWidth(TMapSize{1.8, muPoint});
    MC.Pen()->SetColor(SegmentColor);
    MC.DrawLine(a, b);
}

// ---- interpolation --------------------------------------------------------------------------

void TOMInterpolation::SetPoint(const TMapCoordF& Value)
{
    FPoint = Value;
    // With both points equal, no cross is drawn until the pointer has moved away from the first
    // point.
    FM = Value;
    RedrawModesAndControls();
}

TSnapTypes TOMInterpolation::CanSnap() { return ClickOnly(); }

// Drawing the same lines twice in XOR restores the picture, so this one method both shows and
// removes the cross, and the flag flips at each call. The place follows from FPoint and FM: for
// (0, 0) and (10, 0) the centre is (5, 0).
void TOMInterpolation::DrawCross(const std::shared_ptr<IMapWindow>& MapWin)
{
    FCrossShown = !FCrossShown;
    auto* window = dynamic_cast<TMapWindow*>(MapWin.get());
    const std::shared_ptr<IXORCanvas> xc = window ? window->GetXorCanvas() : nullptr;
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!xc || !pr)
        return;
    const TMapCoordF m = InterpolateCoord(FPoint, FM, 0.5);
    const double l = CrossPixels * pr->OnePixelSize();
    xc->SetColor(XorColor);
    xc->SetWidth(1);
    xc->DrawLine(CoordFromAbscissa(m, FM, -l, 0), CoordFromAbscissa(m, FM, l, 0));
    xc->DrawLine(CoordFromAbscissa(m, FM, 0, -l), CoordFromAbscissa(m, FM, 0, l));
}

void TOMInterpolation::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool)
{
    SetWindowsCursor(MapCursor(QStringLiteral("CUR_CROSSSELECT")), true);
    // The old cross must go before FM changes, as its lines are worked out from FM again; with the
    // new position they would miss the old ones and leave them on the window.
    if (FCrossShown)
        DrawCross(MapWin);
    FM = RP;
    if (!Equal(FM, FPoint))
        DrawCross(MapWin);
}

void TOMInterpolation::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool)
{
    if (FCrossShown)
        DrawCross(MapWin);
    const TMapCoordF m = InterpolateCoord(FPoint, RP, 0.5);
    const IMapOMDPtr omd = Omd();
    if (!omd)
        return;
    // Ending the mode frees it: what is needed afterwards is held here.
    omd->ModeDeactivate(omInterpolation);
    if (const IOperatingModePtr below = omd->GetRunningMode(omd->ActiveMode()))
        below->SnapTo(MapWin, m, stClick, TSnapInfo());
}

// ---- registration -------------------------------------------------------------------------

namespace {

template <class T>
void RegisterModeClass(const char* Name, TOperatingModeType Default)
{
    const QString name = QString::fromLatin1(Name);
    RegisterClassCreator(name, [name, Default](QVariantMap& Params) {
        // Looked up when the creator runs, so registering needs no map yet; without one the
        // creator returns false.
        const IMapOMDPtr omd = Omd();
        if (!omd)
            return false;
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode"), int(Default)).toInt()), name,
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<T>(Mode, Action);
                          });
        return true;
    });
}

} // namespace

void RegisterConstructionModeClasses()
{
    RegisterModeClass<TOMIntersection>("TOMIntersection", omIntersection);
    RegisterModeClass<TOMInterpolation>("TOMInterpolation", omInterpolation);
}
