/*
 * Lets the user pick a place and a heading on the map and paints the marks for both. A pointer
 * move stores the position and whether it lies on a street, a click turns that into a place and a
 * heading and refreshes the tool window, and the setters take new values from outside. Input
 * handlers only change fields and ask for a repaint; WindowPaint derives the marks and the cursor
 * from those fields. The coordinate (0, 0) stands for "no point" throughout, so each consumer
 * tests it before use.
 */
#include "kernel/layers/streetview/OmStreetView.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/streetview/TwStreetView.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLine.h"

#include <cmath>
#include <numbers>

// Outside any namespace: the resource's routine is a global one.
static void InitStreetViewResources()
{
    Q_INIT_RESOURCE(streetview);
}

void EnsureStreetViewResources()
{
    // The comma expression runs the initialisation and yields true, and the static local makes
    // that happen on the first call only, so repeated calls cost nothing.
    static const bool done = (InitStreetViewResources(), true);
    (void)done;
}

namespace {

// Serves two tests: a coordinate this close to zero counts as null, and a segment shorter than
// this counts as a single point.
constexpr double cNullTolerance = 1e-4;
// The upper bounds of the sectors 0 to 15 of the direction pictures; an
// angle above the last one is in sector 0 again.
constexpr std::array<float, 16> cSectorBounds{0.196f, 0.589f, 0.982f, 1.374f, 1.767f, 2.16f,  2.553f, 2.945f,
                                              3.338f, 3.731f, 4.123f, 4.516f, 4.909f, 5.301f, 5.694f, 6.087f};
// The marks at the pointer, in pixels.
constexpr int cMarkFreeSquare = 20;
// These offsets are in pixels and are multiplied by the map size of one pixel when painting, so
// the pictures keep their distance from the pointer at every scale.
constexpr int cSnapPictureDY = 9;
constexpr int cSnapPictureDX = -42;
constexpr int cInfoPictureDX = -5;
constexpr uint32_t cBlack = 0xFF000000u;
constexpr uint32_t cGrey = 0xFF808080u;
constexpr uint32_t cWhite = 0xFFFFFFFFu;

const TMapCoordF cNull{0, 0};

// The street network to snap to: a street-network layer whose network has
// no table yet (a new installation) snaps to nothing, as no layer does.
std::shared_ptr<ILayerStn> Stn()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    return stn && stn->ExistsObjFile() ? stn : nullptr;
}

IMapWindowPtr ActiveWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetActiveWindow() : nullptr;
}

void RedrawActive()
{
    if (const IMapWindowPtr active = ActiveWindow())
        active->RedrawModes();
}

// The snapping distance in map units: with a pixel of 0.5 units it is 15 * 0.5 = 7.5. Without a
// window or projection it is 0.
double Tolerance(const std::shared_ptr<IMapWindow>& MapWin)
{
    const IMapProjectionPtr projection = MapWin ? MapWin->GetProjection() : nullptr;
    return TOmStreetView::TolerancePixels * (projection ? projection->OnePixelSize() : 0);
}

// A picture of the resource module; empty when the resource is missing.
std::shared_ptr<IPicture> ResourcePicture(const QString& Name)
{
    // The result is an object even when loading fails, so callers test IsEmpty and not just the
    // pointer.
    auto picture = std::make_shared<TGdiPicture>();
    QImage image;
    if (LoadResourceBitmap(Name, image) && !image.isNull())
        picture->LoadFromImage(image);
    return picture;
}

// The width is given in pixels, so the line stays one pixel thick whatever the map scale.
void AssignPen(IMapCanvas& MC, TMCDashStyle Style, uint32_t Color)
{
    MC.Pen()->Assign(Style, TMapSize{1, muPixel}, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone,
                     lcwStandard, lchStandard, lcsCenter, dcFlat);
}

// Exact comparison is right here: on a street FSnapCoord is a plain copy of FMoveCoord, so no
// rounding can separate them.
bool SamePoint(const TMapCoordF& A, const TMapCoordF& B)
{
    return A.Y == B.Y && A.X == B.X;
}

} // namespace

TOmStreetView::TOmStreetView(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

bool TOmStreetView::IsNullCoord(const TMapCoordF& C)
{
    return std::abs(C.Y) < cNullTolerance && std::abs(C.X) < cNullTolerance;
}

int TOmStreetView::InfoPictureIndex(float Angle)
{
    // Sector 0 straddles the zero direction, so it is tested from both ends: 0.1 and 6.2 both give
    // 0. In between, the first bound not exceeded wins: 1.571 (a quarter turn) is above 1.374 and
    // not above 1.767, which gives 4.
    if (Angle <= cSectorBounds[0] || Angle > cSectorBounds[15])
        return 0;
    for (int k = 1; k < PictureCount; ++k)
        if (Angle <= cSectorBounds[size_t(k)])
            return k;
    // Reached only by a NaN, for which every comparison above is false.
    return 0;
}

float TOmStreetView::SectionAngle(const TDynCoordFArray& Line, const TMapCoordF& P)
{
    if (Line.size() < 2)
        return 0;
    qsizetype best = 0;
    double bestDistance = 0;
    for (qsizetype i = 0; i + 1 < Line.size(); ++i) {
        const TMapCoordF& a = Line[i];
        const TMapCoordF& b = Line[i + 1];
        const double dy = b.Y - a.Y, dx = b.X - a.X;
        const double length = std::hypot(dy, dx);
        // The cross product divided by the length is the distance to the segment's straight line.
        // For a segment from X 0 to X 10 at Y 0 and a point at Y 3, X 4 it is |10 * 3 - 0 * 4| /
        // 10 = 3. A segment too short to divide by is measured as a point.
        const double distance = length < cNullTolerance
                                    ? std::hypot(P.Y - a.Y, P.X - a.X)
                                    : std::abs(dx * (P.Y - a.Y) - dy * (P.X - a.X)) / length;
        // The first segment seeds the search; the strict comparison keeps the earlier one on a
        // tie.
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    const TMapCoordF& a = Line[best];
    const TMapCoordF& b = Line[best + 1];
    const double dy = b.Y - a.Y, dx = b.X - a.X;
    if (dy == 0 && dx == 0)
        return 0;
    // θ from +X, 0 to π; the side of +Y decides the half turn.
    const double theta = std::atan2(std::abs(dy), dx);
    // With dy = 1, dx = 1 theta is π/4 and is returned as it is; with dy = -1, dx = 1 it is again
    // π/4 and becomes 7π/4. A segment along -X gives π by either formula.
    return float(b.Y > a.Y ? theta : 2 * std::numbers::pi - theta);
}

// A quarter turn gives 90. The result is not folded, so the 2π that SectionAngle returns for +X
// gives 360, not 0.
int TOmStreetView::HeadingDegrees(float Angle)
{
    // The default rounding mode rounds halves to the even neighbour.
    return int(std::nearbyint(double(Angle) * 180.0 / std::numbers::pi));
}

void TOmStreetView::DoOnCreate()
{
    TOperatingMode::DoOnCreate();
    EnsureStreetViewResources();
    FSnapPicture = ResourcePicture(QStringLiteral("STREETVIEWSNAP"));
    for (int k = 0; k < PictureCount; ++k)
        FInfoPictures[size_t(k)] = ResourcePicture(QStringLiteral("STREETVIEWINFO%1").arg(k));
    // The mode draws its own marks at the pointer; from here on WindowPaint switches between no
    // cursor and the arrow.
    SetWindowsCursor(crNone, false);
}

bool TOmStreetView::OnStreet(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) const
{
    const std::shared_ptr<ILayerStn> stn = Stn();
    // With no network to test against, the whole map accepts clicks.
    if (!stn)
        return true;
    TStreetLapInfo info;
    return stn->NearStreetLap(RP, Tolerance(MapWin), info);
}

void TOmStreetView::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    FMoveCoord = RP;
    // The snap coordinate is the pointer position itself, not a point moved onto the street. Its
    // equality with FMoveCoord is what tells WindowPaint to draw the target.
    FSnapCoord = OnStreet(MapWin, RP) ? RP : cNull;
    RedrawActive();
}

void TOmStreetView::PointingDeviceLeave(const std::shared_ptr<IMapWindow>& MapWin)
{
    (void)MapWin;
    // A null move coordinate is enough to remove the pointer marks, since WindowPaint tests it
    // first.
    FMoveCoord = cNull;
    RedrawActive();
}

void TOmStreetView::PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                        bool Shift)
{
    (void)Shift;
    // The last pointer move decided whether this is a street; off a street the click changes
    // nothing.
    if (IsNullCoord(FSnapCoord))
        return;
    FInfoCoord = RP;
    if (const std::shared_ptr<ILayerStn> stn = Stn()) {
        TStreetLapInfo near;
        if (stn->NearStreetLap(RP, Tolerance(MapWin), near)) {
            std::shared_ptr<IGrfObject> obj;
            // The section was just found, so its line is expected; a
            // network without it leaves the heading as it was.
            const auto line = stn->StreetLapObject(near.StreetLap, obj) ? std::dynamic_pointer_cast<IObjLine>(obj)
                                                                        : nullptr;
            // The heading comes from the first element of the line only; a line without elements
            // gives 0.
            if (line)
                FInfoAngle = line->GetElementCount() > 0 ? SectionAngle(line->GetElementCoords(0), RP) : 0;
        }
    } else {
        FInfoAngle = 0;
    }
    // The tool window is told last, when the place and the heading are both set.
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    if (auto* window = gui ? qobject_cast<TTwStreetView*>(gui->FindToolWindow(TTwStreetView::staticMetaObject))
                           : nullptr)
        window->Refresh();
}

void TOmStreetView::SetInfoCoord(const TMapCoordF& Value)
{
    // Stored before any test, so the place is kept even when no map window is active.
    FInfoCoord = Value;
    const IMapWindowPtr active = ActiveWindow();
    const IMapProjectionPtr projection = active ? active->GetProjection() : nullptr;
    if (!projection)
        return;
    // While the place is in view the map itself does not change, so repainting the mode's marks is
    // enough.
    if (CoordInRect(Value, projection->Rect())) {
        active->RedrawModes();
        return;
    }
    projection->SetProjection(projection->ClientDpi(), Value, projection->Scale(), projection->Rotation());
    active->RedrawMap();
}

void TOmStreetView::SetInfoAngle(float Value)
{
    FInfoAngle = Value;
    RedrawActive();
}

void TOmStreetView::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    const IMapProjectionPtr& projection = MC.Projection();
    const double px = projection ? projection->OnePixelSize() : 0;
    if (!IsNullCoord(FInfoCoord)) {
        // InfoPictureIndex returns 0 to 15 for any angle, so the index stays within the array.
        const std::shared_ptr<IPicture>& picture = FInfoPictures[size_t(InfoPictureIndex(FInfoAngle))];
        if (picture && !picture->IsEmpty())
            MC.DrawImage(picture, TMapCoordF(FInfoCoord.Y, FInfoCoord.X + cInfoPictureDX * px));
    }
    bool marks = !IsNullCoord(FMoveCoord);
    // Pointer marks would cover the direction picture, so they are dropped within a square around
    // the place. With a pixel of 0.5 units, half is 20 / 2 * 0.5 = 5 units on each axis.
    if (marks && !IsNullCoord(FInfoCoord)) {
        const double half = cMarkFreeSquare / 2.0 * px;
        marks = !(std::abs(FMoveCoord.Y - FInfoCoord.Y) <= half && std::abs(FMoveCoord.X - FInfoCoord.X) <= half);
    }
    if (!marks) {
        SetWindowsCursor(crArrow, false);
        return;
    }
    SetWindowsCursor(crNone, false);
    if (FSnapPicture && !FSnapPicture->IsEmpty())
        MC.DrawImage(FSnapPicture,
                     TMapCoordF(FMoveCoord.Y + cSnapPictureDY * px, FMoveCoord.X + cSnapPictureDX * px));
    if (!SamePoint(FMoveCoord, FSnapCoord)) {
        AssignPen(MC, dsDot, cBlack);
        MC.DrawCircle(FMoveCoord, 10 * px);
        return;
    }
    AssignPen(MC, dsSolid, cGrey);
    MC.DrawCircle(FSnapCoord, 15 * px);
    // The order matters: the smaller grey disc is filled last, leaving the white one visible as a
    // rim.
    MC.Brush()->AssignSolid(cWhite);
    MC.DrawCircle(FSnapCoord, 5 * px);
    MC.FillCircle(FSnapCoord, 5 * px);
    MC.Brush()->AssignSolid(cGrey);
    MC.FillCircle(FSnapCoord, 4 * px);
}

void RegisterStreetViewModeClass()
{
    // Registration has two stages: this call only stores the creator, and the mode reaches the
    // dispatcher when the creator runs. It reports false while there is no dispatcher. A missing
    // "Mode" parameter reads as 0.
    RegisterClassCreator(TOmStreetView::ClassName, [](QVariantMap& Params) {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        if (!omd)
            return false;
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode")).toInt()), TOmStreetView::ClassName,
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<TOmStreetView>(Mode, Action);
                          });
        return true;
    });
}
