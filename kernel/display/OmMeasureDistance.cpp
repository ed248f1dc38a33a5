/*
 * Lets the user build a polyline by pressing, dragging and snapping, and paints it with segment
 * lengths and running totals. The line is FPoints; FSelect holds indices into it in the order of
 * picking, so code that inserts or removes points must keep the two in step. A press asks HitTest
 * what lies under the pointer and sets FMovingMode, moves update M2 and the temporary marks, and
 * the release applies the result. StoreStep keeps whole copies of points and selection, which Undo
 * and Redo put back. A finished deactivation passes the points to the callback as a line object.
 */
#include "kernel/display/OmMeasureDistance.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/ObjLine.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

const QString KeyShowSize = QStringLiteral("ShowSize");

// The hints double as undo captions: the release of a drag stores its step under the FHint set by
// the press.
const QString HintMovePoint = QStringLiteral("posunout bod");
const QString HintMovePoints = QStringLiteral("posunout vybrané body");
const QString HintSelectPoint = QStringLiteral("vybrat bod");
const QString HintInsertPoint = QStringLiteral("vložit bod");
const QString HintAddPoint = QStringLiteral("přidat nový bod");
const QString StepDeleteLast = QStringLiteral("smazat poslední bod");
const QString StepDeleteSelect = QStringLiteral("vymazat vybrané body");
const QString StepClear = QStringLiteral("vymazat celou čáru");
const QString StepFollow = QStringLiteral("následovat linii");

// Mark sizes by sensitivity, most precise first: the points, the first point
// and the frames of selected points.
constexpr std::array<TPointSize, SensitivityCount> PointSizes = {ps3, ps3, ps3, ps5, ps7};
constexpr std::array<TPointSize, SensitivityCount> FirstPointSizes = {ps5, ps5, ps5, ps7, ps11};
// Larger than both point marks at each sensitivity (9 against 3 and 5, 17 against 7 and 11), so a
// frame stays visible around its point. The XOR mark of a drop target uses these sizes too.
constexpr std::array<TPointSize, SensitivityCount> SelectSizes = {ps9, ps9, ps9, ps13, ps17};

// The label fonts of ssSmall, ssMedium and ssLarge, in points.
constexpr std::array<double, ShowSizeCount> LabelPoints = {0, 7, 10, 14};

// The line's width, in points.
constexpr double LineWidthPoints = 0.6;

// Below this a length counts as 0 and two coordinates as equal.
constexpr double Zero = 0.0001;

// The XOR colour of the drag marks.
constexpr uint32_t XorColor = 0xFF000000;

// The result indexes the mark size tables, so a value outside them falls back to isNormal, as does
// a missing map or dispatcher.
TSensitivity Sensitivity()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const TSensitivity s = omd ? omd->Sensitivity() : isNormal;
    return unsigned(s) < SensitivityCount ? s : isNormal;
}

void Beep(TBeepType Type)
{
    if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
        sound->Beep(Type);
}

int16_t Cursor(const char* Name)
{
    return MapCursor(QString::fromLatin1(Name));
}

// Gives null for a null window or one that is not a TMapWindow; the XOR drawing is then skipped.
std::shared_ptr<IXORCanvas> XorCanvasOf(const std::shared_ptr<IMapWindow>& MapWin)
{
    auto* window = dynamic_cast<TMapWindow*>(MapWin.get());
    return window ? window->GetXorCanvas() : nullptr;
}

// The direction of the way from A to B, from +X towards +Y, 0 to 2π.
double Direction(const TMapCoordF& A, const TMapCoordF& B)
{
    // Two equal points give direction 0, because atan2(0, 0) is 0.
    return NormalizeAngle(std::atan2(B.Y - A.Y, B.X - A.X));
}

// Radians within which a label counts as standing on end.
constexpr double UprightSlack = 1e-3;

QString LengthText(double Length)
{
    return FloatToStrGrouped(1, true, Length) + QStringLiteral(" m");
}

} // namespace

// Counts milliseconds, the unit of MT and ClickMs, which are compared with it to tell a click from
// a held press.
std::function<qint64()> TOmMeasureDistance::Clock = [] { return QDateTime::currentMSecsSinceEpoch(); };

TOmMeasureDistance::TOmMeasureDistance(TOperatingModeType ModeType, TDBAction Action)
    : TOperatingMode(ModeType, Action)
{
}

void TOmMeasureDistance::DoOnCreate()
{
    // The memory starts with one empty record, so FMemoryIndex points at a valid record from the
    // start and UndoCaption can read it unchecked.
    FPoints.clear();
    FSelect.clear();
    FMemory = {TMemoryRec()};
    FMemoryIndex = 0;
    SPI = -1;
    FAllowAccept = false;
    FHint = HintAddPoint;
}

// The texts serve SnapTo as undo captions. A value without a case of its own ends at the text
// below the switch.
QString TOmMeasureDistance::SnapTypeCaption(TSnapType Type)
{
    switch (Type) {
    case stClick:
        return QStringLiteral("kliknutím");
    case stGrid:
        return QStringLiteral("na mřížku");
    case stPrecissionInput:
        return QStringLiteral("přesné zadání");
    case stGpsNmea:
        return QStringLiteral("GPS pozice");
    case stGpsInput:
        return QStringLiteral("GPS zadání");
    case stGeodetic:
        return QStringLiteral("Geodetická funkce");
    case stLocation:
        return QStringLiteral("Senzor pozice");
    case stUnknown:
        break;
    }
    return QStringLiteral("neznámý");
}

// ---- configuration ---------------------------------------------------------------------

void TOmMeasureDistance::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const uint8_t size = Cfg->ReadByte(Section, KeyShowSize, ssMedium);
    if (size < ShowSizeCount)
        FShowSize = TShowSize(size);
    else {
        // A larger value would reach past the table of label fonts.
        WriteLogLine(mtWrn, QStringLiteral("TOmMeasureDistance.LoadConfiguration: neplatná velikost rozměrů %1, "
                                           "použita střední")
                                .arg(size));
        FShowSize = ssMedium;
    }
}

void TOmMeasureDistance::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (Cfg)
        Cfg->WriteByte(Section, KeyShowSize, FShowSize);
}

void TOmMeasureDistance::SetShowSize(TShowSize Value)
{
    // The range check protects WindowPaint, which indexes LabelPoints with this value.
    if (Value == FShowSize || unsigned(Value) >= ShowSizeCount)
        return;
    FShowSize = Value;
    RedrawModesAndControls();
}

// ---- life ---------------------------------------------------------------------------------

void TOmMeasureDistance::SignalActivate(bool Started)
{
    (void)Started;
    FActive = true;
    SetWindowsCursor(Cursor("CUR_CROSS"), true);
}

void TOmMeasureDistance::SignalDeactivate(bool Finished)
{
    FActive = false;
    // Without a finished run or a callback the points are not delivered. FOk does not decide that;
    // it is only passed on with the line.
    if (!Finished || !FCallBack)
        return;
    auto line = NewMapObject<TObjLine>();
    line->ElementAdd(FPoints);
    // A copy: the callback may free the caller that holds this mode.
    const TModeCallBack callBack = FCallBack;
    // Has to stay the last statement: this object may be gone when the call returns, so no member
    // may be touched after it.
    callBack(FAction, FOk, line);
}

TMapCoordF TOmMeasureDistance::ActiveCoord()
{
    // The last entry of FSelect is the point picked most recently, which is why a press moves the
    // pressed index to the end of the list.
    if (!FSelect.isEmpty())
        return FPoints[FSelect.last()];
    if (!FPoints.isEmpty())
        return FPoints.last();
    return {};
}

TMapRectF TOmMeasureDistance::ActiveRect(float Angle)
{
    if (FPoints.isEmpty())
        return {{}, {}, Angle};
    if (FSelect.isEmpty())
        return CoordsRect(FPoints, Angle);
    TDynCoordFArray selected;
    for (int32_t i : FSelect)
        selected << FPoints[i];
    return CoordsRect(selected, Angle);
}

TSnapTypes TOmMeasureDistance::CanSnap()
{
    TSnapTypes types;
    // stGrid is left out, although SnapTypeCaption has a text for it.
    for (TSnapType t : {stClick, stPrecissionInput, stGpsNmea, stGpsInput, stGeodetic, stLocation})
        types.Include(t);
    return types;
}

TLines TOmMeasureDistance::SnapOutline()
{
    if (FPoints.isEmpty())
        return {};
    return TLines{FPoints};
}

// ---- undo memory ----------------------------------------------------------------------

void TOmMeasureDistance::StoreStep(const QString& Caption)
{
    // Drops the steps that could still be redone, then appends the state after the change. With 5
    // records and index 2, records 3 and 4 go and the new one becomes record 3. Callers must
    // therefore change FPoints and FSelect first and store afterwards.
    FMemory.resize(FMemoryIndex + 1);
    FMemory.append({FPoints, FSelect, Caption});
    ++FMemoryIndex;
}

void TOmMeasureDistance::Restore()
{
    // Points and selection come back together, since the indices of one state need not fit the
    // points of another.
    FPoints = FMemory[FMemoryIndex].Points;
    FSelect = FMemory[FMemoryIndex].Select;
}

void TOmMeasureDistance::Undo()
{
    if (!CanUndo())
        return;
    --FMemoryIndex;
    Restore();
    RedrawModesAndControls();
}

void TOmMeasureDistance::Redo()
{
    if (!CanRedo())
        return;
    ++FMemoryIndex;
    Restore();
    RedrawModesAndControls();
}

QString TOmMeasureDistance::UndoCaption()
{
    // A caption names the step that led to its record. With index 1, undo shows the caption of
    // record 1 and redo that of record 2.
    return FMemory[FMemoryIndex].Caption;
}

QString TOmMeasureDistance::RedoCaption()
{
    return CanRedo() ? FMemory[FMemoryIndex + 1].Caption : QString();
}

void TOmMeasureDistance::SetPoints(const TDynCoordFArray& Value)
{
    // Starts a new history whose first record is the given line, so undo cannot go back behind it.
    // SetFollowContour also replaces all points, but as a step that can be undone.
    FPoints = Value;
    FSelect.clear();
    FMemory = {TMemoryRec{Value, {}, QString()}};
    FMemoryIndex = 0;
}

// ---- commands -----------------------------------------------------------------------------

void TOmMeasureDistance::SetFollowContour(const TDynCoordFArray& Value)
{
    FPoints = Value;
    FSelect.clear();
    StoreStep(StepFollow);
    RedrawModesAndControls();
}

void TOmMeasureDistance::DeleteLastPoint()
{
    if (FPoints.isEmpty())
        return;
    // The index must leave the selection while FPoints still has its old size. With 4 points,
    // index 3 is dropped first and then point 3; otherwise the selection would point past the end.
    FSelect.removeAll(int32_t(FPoints.size() - 1));
    FPoints.removeLast();
    StoreStep(StepDeleteLast);
    Beep(btDeletePoint);
    RedrawModesAndControls();
}

void TOmMeasureDistance::DeleteSelect()
{
    if (FSelect.isEmpty())
        return;
    QList<int32_t> order = FSelect;
    // From the highest index down, so that no removal shifts one still to come.
    std::sort(order.begin(), order.end(), std::greater<>());
    // With points 1 and 3 selected, 3 goes first and then 1. The other way round, removing 1 would
    // turn the old point 4 into point 3, and the wrong point would be deleted.
    for (int32_t i : order)
        if (i >= 0 && i < FPoints.size())
            FPoints.removeAt(i);
    FSelect.clear();
    StoreStep(StepDeleteSelect);
    Beep(btDeletePoint);
    RedrawModesAndControls();
}

void TOmMeasureDistance::Clear()
{
    // An already empty line stores no step, so undo gets no entry that changes nothing.
    if (FPoints.isEmpty() && FSelect.isEmpty())
        return;
    FPoints.clear();
    FSelect.clear();
    StoreStep(StepClear);
    Beep(btDeletePoint);
    RedrawModesAndControls();
}

// A change of selection alone is not a step of its own; it enters the undo memory with the next
// stored step. The indices are added in ascending order, which makes the line's last point the
// active one.
void TOmMeasureDistance::SelectAll()
{
    FSelect.clear();
    for (int32_t i = 0; i < FPoints.size(); ++i)
        FSelect << i;
    RedrawModesAndControls();
}

void TOmMeasureDistance::UnselectAll()
{
    FSelect.clear();
    RedrawModesAndControls();
}

void TOmMeasureDistance::InvertSelect()
{
    QList<int32_t> inverted;
    for (int32_t i = 0; i < FPoints.size(); ++i)
        if (!FSelect.contains(i))
            inverted << i;
    FSelect = inverted;
    RedrawModesAndControls();
}

// Changes FPoints only; storing and redrawing are left to the caller. FSelect must hold no index
// twice, or that point would move by twice the delta.
void TOmMeasureDistance::MoveSelected(const TMapCoordF& Delta)
{
    for (int32_t i : FSelect)
        if (i >= 0 && i < FPoints.size())
            FPoints[i] = FPoints[i] + Delta;
}

// ---- pointer ------------------------------------------------------------------------------

double TOmMeasureDistance::Tolerance(const std::shared_ptr<IMapWindow>& MapWin) const
{
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    // Turns pixels into map units: 5 pixels at 2 m per pixel give 10 m. Without a projection the
    // result is 0, and as HitTest compares strictly, every press then counts as mmCreate.
    return SensitivityGridPixels(Sensitivity()) * (pr ? pr->OnePixelSize() : 0);
}

TOmMeasureDistance::THit TOmMeasureDistance::HitTest(const std::shared_ptr<IMapWindow>& MapWin,
                                                     const TMapCoordF& RP) const
{
    // Points are tested before segments, as the ends of a segment lie within its tolerance too and
    // could otherwise never be grabbed. The search runs backwards, so of overlapping points the
    // later one wins. For mmInsert the index is that of the segment's start.
    const double tol = Tolerance(MapWin);
    for (int i = int(FPoints.size()) - 1; i >= 0; --i) {
        if (CoordDistance(FPoints[i], RP) >= tol)
            continue;
        if (IsSelected(i))
            return {mmMove, i, FSelect.size() == 1 ? HintMovePoint : HintMovePoints};
        return {mmSelect, i, HintSelectPoint};
    }
    for (int i = 0; i + 1 < FPoints.size(); ++i)
        if (DistanceToAbscissa(RP, FPoints[i], FPoints[i + 1]) < tol)
            return {mmInsert, i, HintInsertPoint};
    return {mmCreate, -1, HintAddPoint};
}

// Drawing the same mark twice with XOR erases it. FCandidateAt must therefore stay unchanged while
// FCandidateShown is set, and each drawing has to be paired with one erasing.
void TOmMeasureDistance::XorCandidate(const std::shared_ptr<IMapWindow>& MapWin)
{
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->DrawPoint(FCandidateAt, ptRect, SelectSizes[Sensitivity()]);
    }
}

// Works in pairs like XorCandidate, here on M1 and M2: the old band has to be erased before M2
// takes a new value.
void TOmMeasureDistance::XorBand(const std::shared_ptr<IMapWindow>& MapWin)
{
    if (const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin)) {
        xc->SetColor(XorColor);
        xc->SetWidth(1);
        xc->DrawRectangle(M1, M2);
    }
}

void TOmMeasureDistance::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                            bool Shift)
{
    (void)Shift;
    MM = true;
    switch (FMovingMode) {
    case mmNone: {
        const THit hit = HitTest(MapWin, RP);
        FHint = hit.Hint;
        const char* cursor = "CUR_CROSS";
        if (hit.Mode == mmInsert)
            cursor = "CUR_CROSSINSERT";
        else if (hit.Mode == mmMove)
            cursor = "CUR_CROSSMOVE";
        else if (hit.Mode == mmSelect)
            cursor = "CUR_CROSSSELECT";
        SetWindowsCursor(Cursor(cursor), true);
        break;
    }
    case mmMove: {
        // The old mark goes before the repaint below, and the new one is drawn after it.
        if (FCandidateShown) {
            XorCandidate(MapWin);
            FCandidateShown = false;
        }
        const double tol = Tolerance(MapWin);
        // Looks for an unselected point near the pointer as a drop target. If there is one, M2
        // takes its exact position, so the dragged point lands precisely on it instead of merely
        // close by.
        SPI = -1;
        for (int i = 0; i < FPoints.size(); ++i)
            if (!IsSelected(i) && CoordDistance(FPoints[i], RP) < tol) {
                SPI = i;
                break;
            }
        SetWindowsCursor(Cursor(SPI >= 0 ? "CUR_CROSSSELECT" : "CUR_CROSSMOVE"), true);
        M2 = SPI >= 0 ? FPoints[SPI] : RP;
        // The selected points show moved for this one repaint only.
        const TDynCoordFArray kept = FPoints;
        // M2 - M1 is the whole way since the press, not the way since the last move. From M1 (10,
        // 10) to M2 (14, 13) the points show shifted by (4, 3), always counted from their places
        // at the press. Putting the copy back afterwards keeps successive moves from adding up.
        MoveSelected(M2 - M1);
        RedrawActiveWindowModes();
        FPoints = kept;
        if (SPI >= 0) {
            FCandidateAt = FPoints[SPI];
            XorCandidate(MapWin);
            FCandidateShown = true;
        }
        break;
    }
    case mmSelect:
        // Until ClickMs has passed the press may still be a click, so no band is drawn yet.
        if (Clock() - MT < ClickMs)
            break;
        SetWindowsCursor(Cursor("CUR_CROSSSELECT"), true);
        if (FBandShown)
            XorBand(MapWin);
        M2 = RP;
        XorBand(MapWin);
        FBandShown = true;
        break;
    default:
        break;
    }
}

void TOmMeasureDistance::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                            bool Shift)
{
    MM = false;
    if (FMovingMode != mmNone)
        return;
    const THit hit = HitTest(MapWin, RP);
    FHint = hit.Hint;
    SPI = -1;
    switch (hit.Mode) {
    case mmInsert: {
        // The new point is placed on the segment itself, so inserting it does not bend the line. A
        // hit on segment 2 makes it point 3, and the old point 3 becomes 4. The step is stored
        // only at the release, so insertion and drag are undone together.
        const TMapCoordF p = ProjectCoordOnLine(RP, FPoints[hit.Index], FPoints[hit.Index + 1]);
        InsertCoord(FPoints, hit.Index + 1, p);
        M1 = M2 = p;
        MPI = hit.Index + 1;
        Beep(btInsertPoint);
        // Replacing the selection also discards indices that the insertion has shifted.
        FSelect = {MPI};
        FMovingMode = mmMove;
        break;
    }
    case mmCreate:
        // Must be read before the selection is cleared. A click beside the line while something is
        // selected only ends the selection; without one it adds a point.
        MS = !FSelect.isEmpty();
        if (!Shift)
            FSelect.clear();
        FMovingMode = mmSelect;
        MT = Clock();
        M1 = M2 = RP;
        FBandShown = false;
        break;
    case mmMove:
        // Shift on a selected point takes it out of the selection, but only at the release, so
        // that it still moves along if the press becomes a drag.
        if (Shift)
            MDel = true;
        FSelect.removeAll(hit.Index);
        FSelect << hit.Index;
        FMovingMode = mmMove;
        // The drag starts from the point's own position, not from the pointer's. With M2 equal to
        // M1, a release without a move shifts nothing.
        M1 = M2 = FPoints[hit.Index];
        MPI = hit.Index;
        break;
    case mmSelect: {
        if (!Shift)
            FSelect = {hit.Index};
        else if (!FSelect.contains(hit.Index))
            FSelect << hit.Index;
        RedrawModesAndControls();
        // The point is selected by now, so the second test yields the hint for moving, which
        // becomes the caption of the step stored at the release.
        FHint = HitTest(MapWin, RP).Hint;
        FMovingMode = mmMove;
        M1 = M2 = FPoints[hit.Index];
        MPI = hit.Index;
        break;
    }
    default:
        break;
    }
}

void TOmMeasureDistance::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                          bool Shift)
{
    (void)RP;
    switch (FMovingMode) {
    case mmMove:
        if (FCandidateShown) {
            XorCandidate(MapWin);
            FCandidateShown = false;
        }
        // Applies the shift for good, by the M2 of the last move; the position given to the
        // release is not used.
        MoveSelected(M2 - M1);
        if (MDel) {
            MDel = false;
            FSelect.removeAll(MPI);
        }
        FMovingMode = mmNone;
        // A press and release without a move stores a step as well, and PointingDeviceDblClick
        // relies on that.
        StoreStep(FHint);
        RedrawModesAndControls();
        break;
    case mmSelect:
        if (FBandShown) {
            XorBand(MapWin);
            FBandShown = false;
        }
        // A press that was held and moved selects by the band; a short or motionless one is a
        // click.
        if (MM && Clock() - MT >= ClickMs) {
            const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
            if (pr) {
                // Corners and points are compared after the same transform to the window, so the
                // test also fits a rotated view. The minimum and maximum allow the band to be
                // drawn in any direction.
                const TPointF a = pr->TransformR2WF(M1), b = pr->TransformR2WF(M2);
                const double x0 = std::min(a.X, b.X), x1 = std::max(a.X, b.X);
                const double y0 = std::min(a.Y, b.Y), y1 = std::max(a.Y, b.Y);
                for (int32_t i = 0; i < FPoints.size(); ++i) {
                    const TPointF p = pr->TransformR2WF(FPoints[i]);
                    if (p.X < x0 || p.X > x1 || p.Y < y0 || p.Y > y1)
                        continue;
                    // Points inside the band are added; with Shift, those already selected are
                    // taken out instead.
                    if (!FSelect.contains(i))
                        FSelect << i;
                    else if (Shift)
                        FSelect.removeAll(i);
                }
            }
        } else if (!MS) {
            AddCoord(FPoints, M1);
            Beep(btInsertPoint);
            StoreStep(HintAddPoint);
        }
        FMovingMode = mmNone;
        RedrawModesAndControls();
        break;
    default:
        FMovingMode = mmNone;
        break;
    }
}

void TOmMeasureDistance::PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                                bool Shift)
{
    (void)MapWin, (void)RP, (void)Shift;
    // The second click stored a step of its own; the initial state has
    // none to take back.
    if (FMemoryIndex > 0)
        --FMemoryIndex;
    DeleteSelect();
}

void TOmMeasureDistance::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                                const TSnapInfo& SnapInfo)
{
    (void)SnapInfo;
    // The move has to come first: it sets M2 to the snapped position, which the release of a drag
    // then uses.
    if (FMovingMode != mmNone) {
        PointingDeviceMove(MapWin, RP, false);
        PointingDeviceUp(MapWin, RP, false);
        return;
    }
    // Without a selection the snapped point extends the line, unless it lies within Zero of the
    // last point in both coordinates. With one, the whole selection shifts so that the point
    // picked last lands on RP: from (10, 20) to (13, 24) all move by (3, 4).
    if (FSelect.isEmpty()) {
        Beep(btInsertPoint);
        const bool same =
            !FPoints.isEmpty() && std::fabs(FPoints.last().Y - RP.Y) < Zero && std::fabs(FPoints.last().X - RP.X) < Zero;
        if (!same)
            AddCoord(FPoints, RP);
    } else
        MoveSelected(RP - FPoints[FSelect.last()]);
    RedrawModesAndControls();
    StoreStep(SnapTypeCaption(SnapType));
}

// ---- painting -----------------------------------------------------------------------------

QList<TMeasureLabel> TOmMeasureDistance::Labels(const TDynCoordFArray& Points, double PixelSize, float ViewRotation,
                                                const std::function<double(const QString&)>& TextWidth)
{
    QList<TMeasureLabel> labels;
    // Written as a negation so that NaN is rejected too; the division by PixelSize below needs a
    // positive value.
    if (!(PixelSize > 0))
        return labels;
    const double pi = std::numbers::pi;
    double total = 0;
    uint32_t color = LabelColor;
    const int n = int(Points.size());
    for (int i = 0; i + 1 < n; ++i) {
        const TMapCoordF a = Points[i], b = Points[i + 1];
        double length = CoordDistance(a, b);
        if (length < Zero)
            length = 0;
        // Summed for each segment, also where no label fits, so a later total still covers the
        // whole way.
        total += length;
        const double onScreen = length / PixelSize;
        const double direction = Direction(a, b);
        const QString text = LengthText(length);
        // The length label is drawn in the colour left by the segment before.
        if (onScreen > TextWidth(text) + LabelMarginPixels) {
            // Makes the text read the same whichever way the segment was drawn. With an unrotated
            // view, direction 0 gives 0 + 3π/2 and direction π gives π + π/2, both 3π/2.
            const double angle =
                direction + (NormalizeAngle(direction + ViewRotation) < pi ? 3 * pi / 2 : pi / 2);
            labels << TMeasureLabel{text, InterpolateCoord(a, b, 0.5), float(angle), color, false, i};
        }
        // Only the total at the end of the line gets LastLabelColor: with 3 points that is i = 1,
        // where i + 2 equals 3.
        color = i + 2 == n ? LastLabelColor : LabelColor;
        if (onScreen > TotalMinPixels) {
            const QString totalText = LengthText(total);
            // Half the text width plus the margin, turned from pixels into map units, so the
            // label's centre stands clear of the line's end at any scale.
            const double offset = (TextWidth(totalText) / 2 + LabelMarginPixels) * PixelSize;
            // The angle to the next segment picks the side of the label. The last segment has no
            // next point, so it takes the negative side, and the test of i keeps Points[i + 2]
            // within the list.
            const bool positive = i + 2 < n && AngleOf3Points(a, b, Points[i + 2], true) >= pi;
            const TMapCoordF at = CoordFromAbscissa(a, b, length, positive ? offset : -offset);
            // Across the segment's end, turned half round where it would
            // read upside down in the window; a label standing on end reads
            // from the bottom up, also where rounding leaves it a hair short
            // of standing.
            const double across = direction + pi;
            const double onWindow = NormalizeAngle(across + ViewRotation);
            const bool downward = onWindow > pi / 2 - UprightSlack && onWindow < 3 * pi / 2 - UprightSlack;
            // With an unrotated view, direction 0 gives across = π, which is downward and turns to
            // a whole turn, while direction π gives a whole turn at once, so both read alike.
            // Directions π/2 and 3π/2 both end at 3π/2. The view's rotation only decides the
            // turning and is not part of the stored angle.
            const double upright = downward ? across + pi : across;
            labels << TMeasureLabel{totalText, at, float(NormalizeAngle(upright)), color, true, i};
        }
    }
    return labels;
}

void TOmMeasureDistance::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    if (FPoints.isEmpty())
        return;
    const TSensitivity s = Sensitivity();
    // The active state replaces the alpha of the line and point colours; the frames of selected
    // points keep SelectColor unchanged.
    const uint32_t alpha = (FActive ? 0xFFu : InactiveAlpha) << 24;
    const uint32_t line = alpha | (LineColor & 0x00FFFFFF);
    const uint32_t point = alpha | (PointColor & 0x00FFFFFF);
    if (FPoints.size() > 1) {
        MC.Pen()->SetDashStyle(dsSolid);
        MC.Pen()->SetWidth(TMapSize{LineWidthPoints, muPoint});
        MC.Pen()->SetColor(line);
        MC.DrawLine(FPoints);
    }
    MC.DrawPoints(FPoints, point, ptFullRect, PointSizes[s], 0, 0);
    MC.DrawPoint(FPoints.first(), point, ptFullRect, FirstPointSizes[s], 0, 0);
    for (int32_t i : FSelect)
        if (i >= 0 && i < FPoints.size())
            MC.DrawPoint(FPoints[i], SelectColor, ptRect, SelectSizes[s], 0, 0);
    // Leaving here on ssNone means the font size 0 in LabelPoints is never used.
    if (FShowSize == ssNone || FPoints.size() < 2)
        return;
    const IMapProjectionPtr pr = MC.Projection();
    if (!pr)
        return;
    MC.Brush()->AssignSolid(MC.BkColor());
    // The font has to be set before Labels runs, because the widths that decide which labels fit
    // are measured on this canvas.
    MC.Font()->Assign(QStringLiteral("Tahoma"), TMapSize{LabelPoints[FShowSize], muPoint}, TMapFontStyles(),
                      TJustification{jhCenter, jvCenter}, LabelColor);
    const QList<TMeasureLabel> labels = Labels(FPoints, pr->OnePixelSize(), pr->Rotation(),
                                               [&MC](const QString& Text) { return double(MC.StringWidth(Text)); });
    for (const TMeasureLabel& l : labels) {
        MC.Font()->SetFillingColor(l.Color);
        // The background is filled under each text first, so the line does not run through the
        // digits.
        MC.FillPolygon(MC.StringBoundPolygon(l.Pos, l.Angle, 1, 0, l.Text));
        MC.DrawString(l.Pos, l.Angle, 1, 0, l.Text);
    }
}

// ---- registration -------------------------------------------------------------------------

void RegisterMeasureDistanceModeClass()
{
    // This only stores a creator under the class name; the dispatcher learns of the mode when the
    // creator is called. It fails while there is no map or dispatcher. A missing "Mode" parameter
    // reads as 0.
    RegisterClassCreator(QStringLiteral("TOmMeasureDistance"), [](QVariantMap& Params) {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        if (!omd)
            return false;
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode")).toInt()),
                          QStringLiteral("TOmMeasureDistance"),
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<TOmMeasureDistance>(Mode, Action);
                          });
        return true;
    });
}
