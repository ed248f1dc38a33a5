/*
 * Lets the user change the view of a map window with the pointer: zoom, shift, scale, rotation,
 * and a tilted picture of the map. In the first four modes a press keeps the start point in map
 * coordinates, a move shows the outcome as an XORed band or a stretched picture, and the release
 * sets the window's projection, redraws the map and records the step in the window's memory. The
 * tilted view leaves the projection alone and paints a transformed bitmap over the window.
 * Settings come through the global Map, which can be null, so the helpers at the top supply
 * fallbacks. The registration at the end has to run before the modes can be created by name.
 */
#include "kernel/display/OmViewModes.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Transformation.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/ClassCreators.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// One tolerance serves map distances, scale differences and angles in radians alike, so it has no
// unit of its own.
constexpr double Zero = 0.0001;

IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

// Without a dispatcher trimming counts as on.
bool TrimOn()
{
    const IMapOMDPtr omd = Omd();
    return omd ? omd->GetTrim() : true;
}

// N pixels of the window, N the grid snap distance of the sensitivity.
double SensitivityDistance(const IMapProjection& Pr)
{
    const IMapOMDPtr omd = Omd();
    TSensitivity s = omd ? omd->Sensitivity() : isNormal;
    // The cast to unsigned turns a negative value into a huge one, so a single comparison rejects
    // both ends of the range.
    if (unsigned(s) >= SensitivityCount)
        s = isNormal;
    // Pixels times the map size of one pixel gives a map distance that looks equally long on
    // screen at every scale: 5 pixels of 0.2 units each make 1 unit.
    return SensitivityGridPixels(s) * Pr.OnePixelSize();
}

// The result is a valid index even when the dispatcher holds an odd value; the rotation mark adds
// it to a point size.
TSensitivity SensitivityIndex()
{
    const IMapOMDPtr omd = Omd();
    const TSensitivity s = omd ? omd->Sensitivity() : isNormal;
    return unsigned(s) < SensitivityCount ? s : isNormal;
}

double MonitorDpi()
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    return paint ? paint->GetMonitorResolution() : 96;
}

uint32_t BackgroundColor()
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    return paint ? paint->GetBackgroundColor() : 0xFFFFFFFF;
}

IViewControlMgrPtr ViewControl()
{
    return Map ? Map->GetViewControl() : nullptr;
}

TMapAngleFormat UserAngleFormat()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetAngleFormat() : afDeg;
}

void Status(const QString& Text)
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (IMapMainForm* form = gui->GetMainForm())
            form->StatusMessage(Text);
}

int16_t Cursor(const char* Name)
{
    return MapCursor(QString::fromLatin1(Name));
}

// Null for a null window and for any other implementation of the interface, so callers test the
// result before using it.
TMapWindow* Window(const std::shared_ptr<IMapWindow>& MapWin)
{
    return dynamic_cast<TMapWindow*>(MapWin.get());
}

// The move mode uses the origin as its mark for "no press" and "no shift"; both coordinates must
// lie within the tolerance.
bool IsOrigin(const TMapCoordF& P)
{
    return std::fabs(P.Y) < Zero && std::fabs(P.X) < Zero;
}

// Distances below the tolerance become exactly 0, which the scale preview relies on to recognise a
// pointer at the centre.
double Distance(const TMapCoordF& A, const TMapCoordF& B)
{
    const double d = CoordDistance(A, B);
    return d < Zero ? 0 : d;
}

// The view set and drawn anew; the window's memory records it.
void SetView(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& Center, double Scale, float Rotation,
             const QString& Caption, int Icon, TWindowZoom Zoom)
{
    const IMapProjectionPtr pr = MapWin->GetProjection();
    // The projection is changed in place, so the order matters: it is set before the map is drawn,
    // and the memory entry comes last, when the new view is in force. Callers have already checked
    // that the window and its projection exist.
    pr->SetProjection(MonitorDpi(), Center, Scale, Rotation);
    MapWin->RedrawMap();
    MapWin->Memory(Caption, Icon, Zoom);
    // The controls updated while the map was drawn saw the drawing's
    // process and greyed themselves.
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

// Callers pass the whole change since the press, not the step since the last move, because the
// projection keeps its old values until the release.
void StretchPreview(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& Move, double Rotation, double Zoom)
{
    if (TMapWindow* w = Window(MapWin))
        w->StretchRefresh(Move, Rotation, Zoom);
}

QString KoefText(double Koef)
{
    return FloatToStr(Koef);
}

} // namespace

// ---- zoom -----------------------------------------------------------------------------------

TOMZoom::TOMZoom(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

void TOMZoom::SignalActivate(bool Started)
{
    (void)Started;
    SetWindowsCursor(Cursor("CUR_ZOOM"), false);
    // A mode that becomes active again starts idle, so a half-finished gesture or a pending choice
    // of the target window is forgotten.
    FMovingMode = TZMovingMode::mmNone;
    FInheritedActions = true;
}

void TOMZoom::SignalDeactivate(bool Finished)
{
    (void)Finished;
    // The band is XORed into the window's picture: drawn once more it is gone.
    if (FBandShown)
        ToggleBand();
    FBandShown = false;
}

// Drawing the band twice with the same corners erases it, so a visible band must be toggled before
// P1 or P2 changes. The window is held weakly: if it is gone, nothing is drawn.
void TOMZoom::ToggleBand()
{
    const std::shared_ptr<IMapWindow> w = FBandWindow.lock();
    TMapWindow* window = Window(w);
    const std::shared_ptr<IXORCanvas> xor_ = window ? window->GetXorCanvas() : nullptr;
    if (xor_)
        xor_->DrawRectangle(P1, P2);
}

void TOMZoom::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    // While the mode waits for the target window, a press changes nothing: the corners and the
    // band stay as they are until the release in that window.
    if (FMovingMode != TZMovingMode::mmNone)
        return;
    // Shift counts only at the press; moves and the release go by the mode chosen here.
    if (Shift) {
        SetWindowsCursor(Cursor("CUR_ZOOMOUT"), true);
        FMovingMode = TZMovingMode::mmZoomOut;
        return;
    }
    SetWindowsCursor(Cursor("CUR_ZOOMIN"), true);
    FMovingMode = TZMovingMode::mmZoomIn;
    // Equal corners make a press without any move a distance of 0, which the release treats as a
    // click.
    P1 = P2 = RP;
    FBandWindow = MapWin;
    FBandShown = false;
}

void TOMZoom::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin, (void)Shift;
    switch (FMovingMode) {
    case TZMovingMode::mmNone:
        FHint = QStringLiteral("kliknutím nebo tažením myši určit výřez; pravým tl. zvětšit");
        SetWindowsCursor(Cursor("CUR_ZOOM"), false);
        break;
    case TZMovingMode::mmZoomIn:
        SetWindowsCursor(Cursor("CUR_ZOOMIN"), false);
        // The old band is erased with the old P2 first. If P2 were changed before that, the
        // erasing pass would draw a second rectangle and leave the first one behind.
        if (FBandShown)
            ToggleBand();
        P2 = RP;
        ToggleBand();
        FBandShown = true;
        break;
    case TZMovingMode::mmDestination:
        FHint = QStringLiteral("určit mapové okno pro aplikaci výřezu");
        break;
    case TZMovingMode::mmZoomOut:
        SetWindowsCursor(Cursor("CUR_ZOOMOUT"), false);
        FHint = QStringLiteral("zvětšit výřez");
        break;
    }
}

void TOMZoom::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!pr)
        return;
    const IViewControlMgrPtr vc = ViewControl();
    // The factor divides or multiplies the scale, so zero and negative settings are replaced by 2.
    const double koef = vc && vc->GetZoomKoef() > 0 ? vc->GetZoomKoef() : 2;
    switch (FMovingMode) {
    case TZMovingMode::mmNone:
        break;
    case TZMovingMode::mmZoomIn:
        // A drag shorter than the sensitivity distance is taken for a click with an unsteady hand,
        // and the view zooms by the factor around P2 instead of to a tiny rectangle.
        if (Distance(P1, P2) < SensitivityDistance(*pr)) {
            if (FBandShown)
                ToggleBand();
            FBandShown = false;
            FMovingMode = TZMovingMode::mmNone;
            // The scale is a denominator, so zooming in divides it: 10000 with a factor of 2 gives
            // 5000, which is then held within the configured range.
            const double scale = LimitToScaleRange(vc ? vc->GetZoomScaleRange() : TMapScaleRange{}, pr->Scale() / koef);
            SetView(MapWin, P2, scale, pr->Rotation(), QStringLiteral("zvěšit lupou ") + KoefText(koef) + QStringLiteral(" x "),
                    ZoomInIcon, wzClear);
        } else {
            P2 = RP;
            // The rotation is taken from the window where the rectangle was drawn; the target
            // window may be rotated differently.
            R = pr->Rotation();
            // With this setting the first release only keeps the rectangle and its band, and the
            // next release applies it to the window it happens in. Returning here leaves the
            // zoom-in cursor as it is.
            if (vc && vc->GetZoomDestination()) {
                FMovingMode = TZMovingMode::mmDestination;
                MapWin->RedrawModes();
                return;
            }
            ApplyRect(MapWin);
        }
        break;
    case TZMovingMode::mmDestination:
        ApplyRect(MapWin);
        break;
    case TZMovingMode::mmZoomOut:
        FMovingMode = TZMovingMode::mmNone;
        // Index 0 means there is no earlier zoom to return to. Otherwise the recorded view is
        // restored instead of a new one being computed from the factor.
        if (vc && vc->GetIntelligentUnzoom() && MapWin->LastZoomIndex() != 0) {
            MapWin->ViewTo(MapWin->LastZoomIndex());
        } else {
            SetView(MapWin, RP, pr->Scale() * koef, pr->Rotation(),
                    QStringLiteral("zmenšit lupou ") + KoefText(koef) + QStringLiteral(" x "), ZoomOutIcon, wzClear);
        }
        break;
    }
    SetWindowsCursor(Cursor("CUR_ZOOM"), false);
}

void TOMZoom::ApplyRect(const std::shared_ptr<IMapWindow>& MapWin)
{
    FMovingMode = TZMovingMode::mmNone;
    // The band goes from the window it was drawn in, which need not be the
    // one that receives the view.
    if (FBandShown)
        ToggleBand();
    FBandShown = false;
    const IViewControlMgrPtr vc = ViewControl();
    const IMapProjectionPtr pr = MapWin->GetProjection();
    // This overload takes the rotated rectangle in place of a centre and a scale, which is why the
    // step does not go through SetView.
    pr->SetProjection(MonitorDpi(), TMapRectF{P1, P2, R}, vc ? vc->GetZoomScaleRange() : TMapScaleRange{});
    MapWin->RedrawMap();
    MapWin->Memory(QStringLiteral("zvětšit lupou"), RectIcon, wzMark);
}

// ---- move -----------------------------------------------------------------------------------

TOMMoveView::TOMMoveView(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

void TOMMoveView::SignalActivate(bool Started)
{
    (void)Started;
    SetWindowsCursor(crHandPoint, true);
    FInheritedActions = true;
}

void TOMMoveView::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin, (void)Shift;
    FDown = RP;
    // A press and release without a move leaves the shift at zero, and the release then keeps the
    // view.
    FMove = TMapCoordF();
}

void TOMMoveView::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    FHint = QStringLiteral("tažením myši posunout výřez");
    SetWindowsCursor(crHandPoint, false);
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    // With no button down only the hint and the cursor are updated.
    if (IsOrigin(FDown) || !pr)
        return;
    // With trimming on, the pointer goes through the axis lock with twice the sensitivity distance
    // as its tolerance; otherwise it is used as it comes.
    const TMapCoordF p = TrimOn() ? LockToViewAxes(*pr, FDown, RP, 2 * SensitivityDistance(*pr)) : RP;
    FMove = p - FDown;
    StretchPreview(MapWin, FMove, 0, 1.0);
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    Status(QStringLiteral("posunout výřez o ") +
           FormatCoord(FMove, cfg ? cfg->GetCoordFormat() : cfJTSKmm, QStringLiteral("[%s, %s]")));
}

void TOMMoveView::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)RP, (void)Shift;
    const bool dragged = !IsOrigin(FDown);
    // Cleared before the other checks, so the drag ends even if no view can be set.
    FDown = TMapCoordF();
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!dragged || !pr || IsOrigin(FMove))
        return;
    // The centre moves against the drag so that the map follows the pointer: a centre of (1000,
    // 1000) and a shift of (10, 5) give (990, 995).
    SetView(MapWin, pr->Center() - FMove, pr->Scale(), pr->Rotation(), QStringLiteral("posun myší"), MoveIcon,
            wzIgnore);
}

// ---- scale ----------------------------------------------------------------------------------

TOMScaleView::TOMScaleView(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

void TOMScaleView::SignalActivate(bool Started)
{
    (void)Started;
    SetWindowsCursor(crHandPoint, true);
    FInheritedActions = true;
}

void TOMScaleView::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    // A press at the centre gives no ratio to drag by.
    if (!pr || !(CoordDistance(pr->Center(), RP) > Zero))
        return;
    FP1 = FP2 = RP;
    FDown = true;
    // Starting from the current scale means a release without a move finds no difference and does
    // nothing.
    FScale = pr->Scale();
}

// The scale changes by the ratio of the pointer's distances from the centre. Pressing 50 units
// away and dragging to 100 gives a ratio of 2, so 10000 becomes 5000. Last is returned when the
// pointer reaches the centre.
double TOMScaleView::PreviewScale(const TMapCoordF& Center, const TMapCoordF& P1, const TMapCoordF& P2, double Scale,
                                  bool Trim, double Last)
{
    const double from = Distance(Center, P1);
    const double to = Distance(Center, P2);
    const double ratio = from > Zero ? to / from : 1;
    // At the centre itself the ratio is 0 and the scale would be infinite.
    if (!(ratio > Zero))
        return Last;
    double scale = Scale / ratio;
    if (Trim) {
        // The quotient equals the ratio, so a drag that changes the distance by less than 5
        // percent keeps the starting scale: with a ratio of 1.04, 9615 goes back to 10000.
        if (std::fabs(Scale / scale - 1) < 0.05)
            scale = Scale;
        scale = RoundToStandardScale(0.05, scale);
    }
    return scale;
}

void TOMScaleView::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    FHint = QStringLiteral("tažením myši změnit měřítko");
    SetWindowsCursor(crHandPoint, false);
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!FDown || !pr)
        return;
    FP2 = RP;
    // Each move starts again from the pressed point and the projection's unchanged scale, so
    // rounding does not add up during a drag.
    FScale = PreviewScale(pr->Center(), FP1, FP2, pr->Scale(), TrimOn(), FScale);
    Status(QStringLiteral("změnit měřítko na ") + ScaleToStr(FScale));
    // The picture's zoom is the inverse of the change of scale: going from 10000 to 5000 enlarges
    // it 2 times.
    StretchPreview(MapWin, TMapCoordF(), 0, pr->Scale() / FScale);
}

void TOMScaleView::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)RP, (void)Shift;
    if (!FDown)
        return;
    FDown = false;
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    // An unchanged scale causes no redraw and no entry in the window's memory.
    if (!pr || !(std::fabs(FScale - pr->Scale()) > Zero))
        return;
    SetView(MapWin, pr->Center(), FScale, pr->Rotation(), QStringLiteral("měřítko myší"), ScaleIcon, wzIgnore);
}

// ---- rotate ---------------------------------------------------------------------------------

TOMRotateView::TOMRotateView(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

void TOMRotateView::SignalActivate(bool Started)
{
    (void)Started;
    SetWindowsCursor(crHandPoint, true);
    FInheritedActions = true;
}

void TOMRotateView::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin, (void)Shift;
    FP1 = FP2 = RP;
    FDown = true;
}

void TOMRotateView::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    FHint = QStringLiteral("tažením myši natočit výřez");
    SetWindowsCursor(crHandPoint, false);
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!FDown || !pr)
        return;
    FP2 = RP;
    // The result is the new rotation of the view, not the turn since the press; the preview
    // therefore subtracts the current rotation.
    FAngle = TrimAngle(FP1, pr->Center(), 2 * SensitivityDistance(*pr), FP2, pr->Rotation());
    Status(QStringLiteral("natočit na ") + FormatAngle(UserAngleFormat(), 1, true, FAngle));
    StretchPreview(MapWin, TMapCoordF(), FAngle - pr->Rotation(), 1.0);
}

void TOMRotateView::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)RP, (void)Shift;
    if (!FDown)
        return;
    FDown = false;
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!pr || !(std::fabs(FAngle - pr->Rotation()) > Zero))
        return;
    SetView(MapWin, pr->Center(), pr->Scale(), float(FAngle), QStringLiteral("natočení myší"), RotateIcon, wzIgnore);
}

// Marks the centre of the view, the point the rotation turns about. Later shapes cover earlier
// ones, so the background-coloured underlay of the circle and of the cross must come before its
// dark shape.
void TOMRotateView::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!pr)
        return;
    const TMapCoordF c = pr->Center();
    const int s = int(SensitivityIndex());
    // The alpha is forced to opaque so that the underlay hides the map whatever alpha the canvas
    // colour has.
    const uint32_t bk = MC.BkColor() | 0xFF000000u;
    MC.DrawPoint(c, bk, ptCircle, TPointSize(ps9 + s), 1, 1);
    MC.DrawPoint(c, 0xFF000000, ptCircle, TPointSize(ps9 + s), 0, 0);
    MC.DrawPoint(c, 0xFF808080, ptCircle, TPointSize(ps7 + s), 0, 0);
    MC.DrawPoint(c, bk, ptCross, ps3, 1, 1);
    MC.DrawPoint(c, 0xFF000000, ptCross, ps3, 0, 0);
}

// ---- skew -----------------------------------------------------------------------------------

TOMSkewView::TOMSkewView(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

void TOMSkewView::DoOnCreate()
{
    FTimer.setInterval(AnimationInterval);
    // The lambda keeps this, and the connection ends together with the timer, which is a member of
    // the mode.
    QObject::connect(&FTimer, &QTimer::timeout, [this] { AnimationStep(); });
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    // The picture is taken once, from the active window, and every window this mode paints shows
    // it. Without such a window it stays null, and only the walls and the outline are drawn.
    if (TMapWindow* w = Window(windows ? windows->GetActiveWindow() : nullptr))
        FBmp = w->CreateCachedBitmap();
}

void TOMSkewView::DoOnDestroy()
{
    FTimer.stop();
    FBmp = QImage();
}

void TOMSkewView::SignalActivate(bool Started)
{
    (void)Started;
    SetWindowsCursor(crHandPoint, true);
    FInheritedActions = true;
    // The view starts flat and at full size; the timer then tilts it step by step.
    FAngle = 0;
    FZenit = 0;
    FScale = 1.0;
    FTimer.start();
}

void TOMSkewView::AnimationStep()
{
    ++FAnimation;
    // The values are set from the share of steps done, not added up. Halfway, x is 0.5: a rotation
    // of 15 degrees, a tilt of 35 and a scale of 0.925. The last step gives 30, 70 and 0.85. A
    // tick also replaces whatever a drag has set meanwhile.
    const double x = FAnimation / double(AnimationSteps);
    FAngle = x * 0.5235988;
    FZenit = x * 1.2217305;
    FScale = 1 - x * 0.15;
    RedrawModesAndControls();
    // A resumed mode has counted past the last step already: its first tick
    // ends the animation too.
    if (FAnimation >= AnimationSteps)
        FTimer.stop();
}

void TOMSkewView::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin, (void)Shift;
    FP = RP;
    FDown = true;
}

void TOMSkewView::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin, (void)RP, (void)Shift;
    FDown = false;
}

void TOMSkewView::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    FHint = QStringLiteral("tažením myši natočit, naklopit nebo zvětšit");
    SetWindowsCursor(crHandPoint, false);
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!FDown || !pr)
        return;
    // The drag is measured in window pixels, so it has the same effect at every map scale.
    const QPoint old = pr->TransformR2W(FP), now = pr->TransformR2W(RP);
    const double dx = old.x() - now.x(), dy = old.y() - now.y();
    // Each move adds only its own step, unlike in the scale and rotation modes, so the start point
    // has to move along.
    FP = RP;
    if (Shift) {
        // Moving 15 pixels towards smaller y enlarges by a tenth. A single step of 150 pixels the
        // other way would give 0 or less, so the lower bound keeps the scale positive.
        FScale = std::max(0.001, (dy / 150 + 1) * FScale);
    } else {
        FAngle = NormalizeAngle(dx / 150 + FAngle);
        // 150 pixels make one radian, so 30 pixels tilt by 0.2. The limits run from a view
        // straight from above to one edge-on.
        FZenit = std::clamp(dy / 150 + FZenit, 0.0, std::numbers::pi / 2);
    }
    const TMapAngleFormat deg = afDeg;
    FHint = QStringLiteral("natočení ") + FormatAngle(deg, 1, true, FAngle) + QStringLiteral(", naklonění ") +
            FormatAngle(deg, 1, true, FZenit) + QStringLiteral(", zvětšení ") +
            QString::number(qRound64(FScale * 100)) + QStringLiteral(" %");
    RedrawModesAndControls();
}

void TOMSkewView::WheelUp()
{
    // The wheel works without a pressed button, and a step up followed by a step down returns to
    // the same scale, apart from rounding.
    FScale *= 1.2;
    RedrawModesAndControls();
}

void TOMSkewView::WheelDown()
{
    FScale /= 1.2;
    RedrawModesAndControls();
}

// Draws the map picture as a tilted slab: rotated, shortened by the tilt, with walls below its
// near edges. Parallel edges stay parallel, so three corners are enough to place the picture.
QImage TOMSkewView::Perspective(const QImage& Bmp, int Width, int Height, uint32_t Background, double Angle,
                                double Zenit, double Scale)
{
    // At least one pixel each way, because an image of zero size is null and cannot be painted on.
    QImage image(std::max(1, Width), std::max(1, Height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Background);
    // Pixels as (Y down, X right) coordinates of the transformation.
    const TMapCoordF centre{Height / 2.0, Width / 2.0};
    TTransformation t;
    t.Rotation(centre, -Angle);
    // The cosine shortens one direction only: a tilt of 0 keeps its full length, and 70 degrees
    // leave about a third.
    t.Zoom(centre, std::cos(Zenit) * Scale, Scale);
    // The transformation takes and returns Y first, while Qt takes x first, so the order is
    // swapped both ways. Rounding once here makes the walls, the picture and the outline meet at
    // the same pixels.
    auto corner = [&t](double x, double y) {
        const TMapCoordF p = t.T(y, x);
        return QPointF(std::round(p.X), std::round(p.Y));
    };
    const QPointF A = corner(0, 0), B = corner(Width, 0), C = corner(0, Height), D = corner(Width, Height);
    // The walls have no height when seen from above and grow with the tilt: 30 degrees at scale 1
    // give 50 pixels.
    const double depth = std::sin(Zenit) * Scale * 100;
    QPainter p(&image);
    const QColor outline = QColor::fromRgba(LightWall);
    struct TEdge
    {
        QPointF From, To;
        uint32_t Color;
    };
    // The edges run round the slab in one direction, so an edge going left is a near one. Without
    // rotation A to B goes right and is skipped, while D to C goes left and gets the visible wall.
    for (const TEdge& e : {TEdge{A, B, LightWall}, TEdge{B, D, DarkWall}, TEdge{D, C, LightWall},
                           TEdge{C, A, DarkWall}}) {
        // Only the edges that face the viewer have a wall under them.
        if (e.From.x() < e.To.x())
            continue;
        const QPointF down(0, depth);
        const QPolygonF wall({e.From, e.To, e.To + down, e.From + down});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(e.Color));
        p.drawPolygon(wall);
        p.setPen(QPen(outline, 1));
        p.drawLine(e.To, e.To + down);
        p.drawLine(e.To + down, e.From + down);
        p.drawLine(e.From + down, e.From);
    }
    // The width and the height are divisors below, so an empty picture is skipped.
    if (!Bmp.isNull() && Bmp.width() > 0 && Bmp.height() > 0) {
        // The picture onto the parallelogram A, B, C.
        const double w = Bmp.width(), h = Bmp.height();
        // Maps the picture's corner (0, 0) to A, (w, 0) to B and (0, h) to C; the fourth corner
        // then falls on D. The picture is drawn after the walls and covers them where they
        // overlap.
        const QTransform tr((B.x() - A.x()) / w, (B.y() - A.y()) / w, (C.x() - A.x()) / h, (C.y() - A.y()) / h, A.x(),
                            A.y());
        // The outline below is given in image pixels, so the picture's transform must be undone
        // before it is drawn.
        p.save();
        p.setTransform(tr);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QPointF(0, 0), Bmp);
        p.restore();
    }
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::NoBrush);
    // The corners follow the rim; the order A, B, C, D would draw crossing lines.
    p.drawPolygon(QPolygonF({A, B, D, C}));
    return image;
}

void TOMSkewView::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!pr)
        return;
    const int w = pr->ClientWidth(), h = pr->ClientHeight();
    if (w <= 0 || h <= 0)
        return;
    const IGdiPicturePtr picture = TGdiPicture::Create();
    picture->LoadFromImage(Perspective(FBmp, w, h, BackgroundColor(), FAngle, FZenit, FScale));
    // The canvas takes map coordinates, so three window corners are converted back. The picture
    // then fills the window exactly, whatever the rotation of the view.
    MC.DrawImage(picture, pr->TransformW2R(QPoint(0, 0)), pr->TransformW2R(QPoint(w, 0)),
                 pr->TransformW2R(QPoint(0, h)), 0xFFFFFFFF, 0, 0, 1, 255);
}

// ---- registration ---------------------------------------------------------------------------

namespace {

// Registration has two stages: this call only stores a creator under the name, and running that
// creator makes the mode known to the dispatcher.
template <class T>
void RegisterViewMode(const QString& Name)
{
    // The name is captured by value because the creator outlives this call.
    RegisterClassCreator(Name, [Name](QVariantMap& Params) {
        const IMapOMDPtr omd = Omd();
        // The dispatcher is looked up when the creator runs, so it need not exist yet at
        // registration; if it is still absent then, the creator reports failure.
        if (!omd)
            return false;
        // A missing "Mode" parameter reads as 0, the mode type with that number.
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode")).toInt()), Name,
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<T>(Mode, Action);
                          });
        return true;
    });
}

} // namespace

// The strings are the keys under which the creators are found. Nothing ties them to the class in
// the angle brackets, so renaming a class needs care with both.
void RegisterViewModeClasses()
{
    RegisterViewMode<TOMZoom>(QStringLiteral("TOMZoom"));
    RegisterViewMode<TOMMoveView>(QStringLiteral("TOMMoveView"));
    RegisterViewMode<TOMScaleView>(QStringLiteral("TOMScaleView"));
    RegisterViewMode<TOMRotateView>(QStringLiteral("TOMRotateView"));
    RegisterViewMode<TOMSkewView>(QStringLiteral("TOMSkewView"));
}
