/*
 * Lets the user place, turn and scale a page-shaped frame over the map and reports the result
 * through a callback. FData holds the current frame as centre, scale and rotation; corners and
 * handles are worked out from it and the page size when needed. A press picks the kind of drag,
 * moves show a preview, and the release applies the last transformation and stores an undo step.
 * The value setters store a step too, through Change, while SetFrame and SetPageSize do not.
 * Starting the mode resets the frame to the default and the undo memory to one entry.
 */
#include "kernel/display/OmCutOut.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/GrfObject.h"

#include <cmath>
#include <numbers>

namespace {

const QString KeyScale = QStringLiteral("Scale");

// The hint of a press is also kept as the caption of the undo step that the release stores.
const QString HintResize = QStringLiteral("změna velikosti výřezu");
const QString HintMove = QStringLiteral("posun výřezu");
const QString HintRotation = QStringLiteral("natočení výřezu");
const QString StepOrigin = QStringLiteral("umístění výřezu");
const QString StepClear = QStringLiteral("Podle objektu");

// Below this a coordinate counts as 0: a frame at the origin is not placed.
constexpr double Zero = 0.0001;

// The handle marks by sensitivity, most precise first.
constexpr std::array<TPointSize, SensitivityCount> HandleSizes = {ps5, ps5, ps5, ps7, ps11};

// The cursors of the handles, by handle: the corners turn diagonally, the
// edge middles straight across their edge.
constexpr std::array<const char*, 8> HandleCursors = {"CUR_TRANNESW", "CUR_TRANNS",   "CUR_TRANNWSE", "CUR_TRANWE",
                                                      "CUR_TRANNESW", "CUR_TRANNS",   "CUR_TRANNWSE", "CUR_TRANWE"};

// The result indexes HandleSizes, so a value outside the table, a negative one included, falls
// back to normal.
TSensitivity Sensitivity()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const TSensitivity s = omd ? omd->Sensitivity() : isNormal;
    return unsigned(s) < SensitivityCount ? s : isNormal;
}

TMapAngleFormat UserAngleFormat()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetAngleFormat() : afDeg;
}

QString AngleText(double Angle)
{
    return FormatAngle(UserAngleFormat(), 1, true, Angle);
}

void Status(const QString& Text)
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (IMapMainForm* form = gui->GetMainForm())
            form->StatusMessage(Text);
}

// The turn of a transformation in (−π, π]: no turn at all is 0, not the full
// turn that TTransformation::Angle calls it.
double TurnOf(const TTransformation& Tran)
{
    // For instance 3π/2 becomes −π/2 and 2π becomes 0, while π stays as it is.
    const double a = Tran.Angle();
    return a > std::numbers::pi ? a - 2 * std::numbers::pi : a;
}

} // namespace

// One coordinate away from zero is enough: (0, 5) is placed, (0, 0) is not. An unplaced frame is
// not painted, and ResetMemory replaces it with the default.
bool tOMCutOutRec::Placed() const
{
    return std::fabs(Origin.Y) >= Zero || std::fabs(Origin.X) >= Zero;
}

TOmCutOut::TOmCutOut(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

void TOmCutOut::DoOnCreate()
{
    FTran = TTransformation();
    // The memory holds at least one entry from here on, so that FMemory[FMemoryIndex] can be read
    // without a check.
    FMemory = {TMemoryRec()};
    FMemoryIndex = 0;
}

// ---- geometry ---------------------------------------------------------------------------

TOperatingMode::TFrame TOmCutOut::Corners(const tOMCutOutRec& Frame, double PageWidth, double PageHeight)
{
    // Width runs along Y and height along X, both halved about the centre: a page of 0.2 × 0.3 at
    // scale 1000 gives hy = 100 and hx = 150. The corners are listed round the frame, which
    // Handles relies on to pair neighbours.
    const double hy = PageWidth * Frame.Scale / 2, hx = PageHeight * Frame.Scale / 2;
    const TMapCoordF& o = Frame.Origin;
    TTransformation turn;
    turn.Rotation(o, Frame.Rotation);
    return {turn.T(o.Y - hy, o.X - hx), turn.T(o.Y + hy, o.X - hx), turn.T(o.Y + hy, o.X + hx),
            turn.T(o.Y - hy, o.X + hx)};
}

// Even indexes are corners and odd ones the middles of the edges that follow them; handle 7 lies
// between corners 3 and 0, hence the modulo. HandleCursors and HitTest use the same numbering.
std::array<TMapCoordF, 8> TOmCutOut::Handles(const TOperatingMode::TFrame& Corners)
{
    std::array<TMapCoordF, 8> h;
    for (size_t k = 0; k < 4; ++k) {
        h[2 * k] = Corners[k];
        h[2 * k + 1] = InterpolateCoord(Corners[k], Corners[(k + 1) % 4], 0.5);
    }
    return h;
}

TMapRectF TOmCutOut::ActiveRect(float Angle)
{
    const TFrame c = Corners(FData, FPageWidth, FPageHeight);
    return CoordsRect(TDynCoordFArray(c.begin(), c.end()), Angle);
}

tOMCutOutRec TOmCutOut::Transformed(const tOMCutOutRec& Frame, const TTransformation& Tran,
                                     TOmCutOutMovingMode Moving)
{
    // Each drag changes only what it is about: read back from a matrix at
    // map coordinates of a million metres, a resize would also turn the
    // frame by a ten-millionth of a radian and a turn would move its centre.
    tOMCutOutRec r = Frame;
    if (Moving != TOmCutOutMovingMode::mmRotation)
        r.Origin = Tran.T(Frame.Origin);
    if (Moving == TOmCutOutMovingMode::mmRotation)
        r.Rotation = float(Frame.Rotation + TurnOf(Tran));
    // The zoom is relative to the frame before the drag: scale 1000 with a zoom of 1.5 gives 1500.
    // One axis is enough, since the page keeps its proportions.
    if (Moving == TOmCutOutMovingMode::mmResize)
        r.Scale = Frame.Scale * Tran.ZoomY();
    return r;
}

// ---- configuration ---------------------------------------------------------------------

void TOmCutOut::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const double scale = Cfg->ReadFloat(Section, KeyScale, DefaultScale);
    if (std::isfinite(scale) && scale > 0) {
        // FCfgScale is kept apart from FData as the fallback for a mode started with a default
        // that has no scale.
        FData.Scale = FCfgScale = scale;
        return;
    }
    // A frame at scale 0 has no size: no handle could ever make it larger.
    WriteLogLine(mtWrn, QStringLiteral("TOmCutOut.LoadConfiguration: neplatné měřítko výřezu, použito 1 : %1")
                            .arg(DefaultScale));
    FData.Scale = FCfgScale = DefaultScale;
}

void TOmCutOut::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (Cfg)
        Cfg->WriteFloat(Section, KeyScale, FData.Scale);
}

// ---- life ---------------------------------------------------------------------------------

void TOmCutOut::SignalActivate(bool Started)
{
    FActive = true;
    if (Started) {
        // With Started false, the frame and its undo steps stay as they were.
        FData = FDefault;
        // A caller that gives no scale gets the one the user worked at last.
        if (!(FData.Scale > 0))
            FData.Scale = FCfgScale;
        FMemory = {TMemoryRec{FData, QString()}};
        FMemoryIndex = 0;
    }
    RedrawModesAndControls();
}

void TOmCutOut::SignalDeactivate(bool Finished)
{
    // Cleared before the redraw, so that the frame is painted in its inactive colour.
    FActive = false;
    RedrawModesAndControls();
    if (!Finished || !FCallBack)
        return;
    // A copy: the callback may free the caller that holds this mode.
    const TCutOutCallBack callBack = FCallBack;
    callBack(FOk, FData.Origin, FData.Scale, FData.Rotation);
}

// ---- values ---------------------------------------------------------------------------

void TOmCutOut::Change(const tOMCutOutRec& Frame, const QString& Caption)
{
    FData = Frame;
    StoreStep(Caption);
    RedrawModesAndControls();
}

void TOmCutOut::SetRotation(float Value)
{
    tOMCutOutRec r = FData;
    r.Rotation = Value;
    Change(r, QStringLiteral("natočit o ") + AngleText(Value));
}

void TOmCutOut::SetScale(TMapScale Value)
{
    tOMCutOutRec r = FData;
    r.Scale = Value;
    Change(r, QStringLiteral("měřítko ") + ScaleToStr(Value));
}

void TOmCutOut::SetFrameHeight(double Value)
{
    // Written so that NaN is refused along with zero and negative sizes, before the division. With
    // a page height of 0.3, a frame height of 300 gives scale 1000.
    if (!(FPageHeight > 0)) {
        WriteLogLine(mtWrn, QStringLiteral("TOmCutOut.FrameHeight: stránka nemá velikost, výška nezměněna"));
        return;
    }
    tOMCutOutRec r = FData;
    r.Scale = Value / FPageHeight;
    Change(r, QStringLiteral("výška výřezu ") + FloatToStrGrouped(3, true, Value) + QStringLiteral(" m"));
}

void TOmCutOut::SetFrameWidth(double Value)
{
    if (!(FPageWidth > 0)) {
        WriteLogLine(mtWrn, QStringLiteral("TOmCutOut.FrameWidth: stránka nemá velikost, šířka nezměněna"));
        return;
    }
    tOMCutOutRec r = FData;
    r.Scale = Value / FPageWidth;
    Change(r, QStringLiteral("šířka výřezu ") + FloatToStrGrouped(3, true, Value) + QStringLiteral(" m"));
}

void TOmCutOut::SetOrigin(const TMapCoordF& Value)
{
    tOMCutOutRec r = FData;
    r.Origin = Value;
    Change(r, StepOrigin);
}

// A refused size leaves the former one in force. An accepted one changes the frame's corners
// without an undo step or a redraw.
void TOmCutOut::SetPageSize(double Width, double Height)
{
    // The frame's sizes are divided by the page's.
    if (!(Width > 0) || !(Height > 0)) {
        WriteLogLine(mtWrn, QStringLiteral("TOmCutOut.SetPageSize: neplatná velikost stránky %1 × %2")
                                .arg(FloatToStr(Width), FloatToStr(Height)));
        return;
    }
    FPageWidth = Width;
    FPageHeight = Height;
}

// The current frame stays as it is; the default is taken over by a started mode, by Clear, by
// ResetMemory for an unplaced frame and by SetFrame without a positive scale.
void TOmCutOut::SetDefault(const TMapCoordF& Origin, TMapScale Scale, float Rotation)
{
    FDefault = tOMCutOutRec{Scale, Rotation, Origin};
}

void TOmCutOut::SetFrame(const TMapCoordF& Origin, TMapScale Scale, float Rotation)
{
    // A scale that is not positive drops the given origin and rotation too, as the whole default
    // is taken.
    FData = Scale > 0 ? tOMCutOutRec{Scale, Rotation, Origin} : FDefault;
    RedrawModesAndControls();
}

void TOmCutOut::ResetMemory()
{
    if (!FData.Placed())
        FData = FDefault;
    FMemory = {TMemoryRec{FData, QString()}};
    FMemoryIndex = 0;
}

void TOmCutOut::Clear()
{
    // Goes through Change, so that returning to the default can itself be undone.
    Change(FDefault, StepClear);
}

// ---- undo memory ----------------------------------------------------------------------

void TOmCutOut::StoreStep(const QString& Caption)
{
    // Cuts off the steps that could still be redone, as they no longer follow from the new frame.
    // With four entries and index 1, two remain, the new one becomes the third and the index 2.
    FMemory.resize(FMemoryIndex + 1);
    FMemory.append({FData, Caption});
    ++FMemoryIndex;
}

void TOmCutOut::Undo()
{
    if (!CanUndo())
        return;
    // Each entry holds the frame after its step, so going back one entry gives the frame before
    // it.
    --FMemoryIndex;
    FData = FMemory[FMemoryIndex].Data;
    RedrawModesAndControls();
}

void TOmCutOut::Redo()
{
    if (!CanRedo())
        return;
    ++FMemoryIndex;
    FData = FMemory[FMemoryIndex].Data;
    RedrawModesAndControls();
}

QString TOmCutOut::UndoCaption()
{
    // The current entry's caption names the step that led to it, which is the one Undo takes back;
    // the first entry has none.
    return FMemory[FMemoryIndex].Caption;
}

QString TOmCutOut::RedoCaption()
{
    return CanRedo() ? FMemory[FMemoryIndex + 1].Caption : QString();
}

// ---- pointer ------------------------------------------------------------------------------

double TOmCutOut::Tolerance(const std::shared_ptr<IMapWindow>& MapWin) const
{
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    // Turns a reach in pixels into map units. Without a projection it is 0, and no handle can be
    // hit, as HitTest asks for a distance below it.
    return SensitivityGridPixels(Sensitivity()) * (pr ? pr->OnePixelSize() : 0);
}

// Handles win over the inside, and everything else means rotation, so a press starts a drag
// wherever it lands.
TOmCutOut::THit TOmCutOut::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) const
{
    const double tol = Tolerance(MapWin);
    const TFrame corners = Corners(FData, FPageWidth, FPageHeight);
    const std::array<TMapCoordF, 8> handles = Handles(corners);
    // Corners before edge middles: where both are near, the corner wins.
    for (int k = 0; k < 4; ++k)
        if (CoordDistance(handles[size_t(2 * k)], RP) < tol)
            return {TOmCutOutMovingMode::mmResize, 2 * k, HintResize};
    for (int k = 0; k < 4; ++k)
        if (CoordDistance(handles[size_t(2 * k + 1)], RP) < tol)
            return {TOmCutOutMovingMode::mmResize, 2 * k + 1, HintResize};
    const double hy = FPageWidth * FData.Scale / 2, hx = FPageHeight * FData.Scale / 2;
    const TMapRectF unturned{{FData.Origin.Y - hy, FData.Origin.X - hx}, {FData.Origin.Y + hy, FData.Origin.X + hx}, 0};
    TTransformation back;
    // The pointer is turned back by the frame's rotation instead of turning the rectangle, so a
    // plain rectangle test is enough.
    back.Rotation(FData.Origin, -FData.Rotation);
    if (CoordInRect(back.T(RP), unturned))
        return {TOmCutOutMovingMode::mmMove, -1, HintMove};
    return {TOmCutOutMovingMode::mmRotation, -1, HintRotation};
}

TTransformation TOmCutOut::DragTransformation(const std::shared_ptr<IMapWindow>& MapWin) const
{
    TTransformation t;
    switch (FMovingMode) {
    case TOmCutOutMovingMode::mmMove:
        t.Move(M2 - M1);
        break;
    case TOmCutOutMovingMode::mmRotation:
        // TrimAngle's result less the present rotation leaves only the change, which Transformed
        // adds to the rotation again.
        t.Rotation(FData.Origin,
                   TrimAngle(M1, FData.Origin, Tolerance(MapWin), M2, FData.Rotation) - FData.Rotation);
        break;
    case TOmCutOutMovingMode::mmResize:
        // The page keeps its proportions: an edge moves the other axis evenly.
        t = ScaleByHandle(PI, true, 1, 1, Corners(FData, FPageWidth, FPageHeight), M1, M2, Tolerance(MapWin));
        break;
    case TOmCutOutMovingMode::mmNone:
        break;
    }
    return t;
}

void TOmCutOut::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    if (FMovingMode == TOmCutOutMovingMode::mmNone) {
        const THit hit = HitTest(MapWin, RP);
        FHint = hit.Hint;
        const char* cursor = "CUR_CROSSROT";
        if (hit.Mode == TOmCutOutMovingMode::mmMove)
            cursor = "CUR_CROSSMOVE";
        else if (hit.Mode == TOmCutOutMovingMode::mmResize)
            cursor = HandleCursors[size_t(hit.Handle)];
        SetWindowsCursor(MapCursor(QString::fromLatin1(cursor)), true);
        return;
    }
    // Each move is measured from the press point and the unchanged frame, so rounding does not add
    // up over a long drag.
    M2 = RP;
    FTran = DragTransformation(MapWin);
    // The frame shows transformed for this one repaint only.
    const tOMCutOutRec kept = FData;
    // WindowPaint reads FData, so the preview is put there for the redraw and the status text.
    FData = Transformed(kept, FTran, FMovingMode);
    RedrawActiveWindowModes();
    switch (FMovingMode) {
    case TOmCutOutMovingMode::mmMove:
        Status(QStringLiteral("posunout o ") + FormatCoordM(M2 - M1, QStringLiteral("dY=%s, dX=%s")));
        break;
    case TOmCutOutMovingMode::mmRotation:
        Status(QStringLiteral("natočit na ") + AngleText(NormalizeAngle(FData.Rotation)));
        break;
    default:
        Status(QStringLiteral("měřítko na ") + ScaleToStr(FData.Scale));
        break;
    }
    // The original must come back, or the next move and the release would apply the transformation
    // on top of the preview.
    FData = kept;
}

void TOmCutOut::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    if (FMovingMode != TOmCutOutMovingMode::mmNone)
        return;
    const THit hit = HitTest(MapWin, RP);
    FHint = hit.Hint;
    FMovingMode = hit.Mode;
    PI = hit.Handle;
    M1 = M2 = RP;
    FTran = TTransformation();
}

void TOmCutOut::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin, (void)RP, (void)Shift;
    if (FMovingMode == TOmCutOutMovingMode::mmNone)
        return;
    // Applies the transformation of the last move; the release position itself is not used. This
    // must come before FTran and FMovingMode are cleared.
    FData = Transformed(FData, FTran, FMovingMode);
    FTran = TTransformation();
    FMovingMode = TOmCutOutMovingMode::mmNone;
    StoreStep(FHint);
    RedrawModesAndControls();
}

// ---- painting -----------------------------------------------------------------------------

void TOmCutOut::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    // The selected object is drawn even when the frame has no place yet.
    if (FSelectObject)
        FSelectObject->Draw(MC, dmSelect);
    if (!FData.Placed())
        return;
    const TFrame corners = Corners(FData, FPageWidth, FPageHeight);
    TDynCoordFArray closed(corners.begin(), corners.end());
    closed << corners[0];
    MC.Brush()->AssignSolid(FActive ? ActiveColor : InactiveColor);
    MC.FillPolygon(closed);
    const TPointSize size = HandleSizes[Sensitivity()];
    const uint32_t color = FActive ? HandleColor : InactiveColor;
    for (const TMapCoordF& h : Handles(corners)) {
        // A shadow in the background colour keeps the mark visible on any map.
        MC.DrawPoint(h, MC.BkColor(), ptFullRect, size, 1, 1);
        MC.DrawPoint(h, color, ptFullRect, size, 0, 0);
    }
}

// ---- registration -------------------------------------------------------------------------

void RegisterCutOutModeClass()
{
    RegisterClassCreator(QStringLiteral("TOmCutOut"), [](QVariantMap& Params) {
        // Without a map or its mode manager the creator registers nothing and returns false.
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        if (!omd)
            return false;
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode")).toInt()), QStringLiteral("TOmCutOut"),
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<TOmCutOut>(Mode, Action);
                          });
        return true;
    });
}
