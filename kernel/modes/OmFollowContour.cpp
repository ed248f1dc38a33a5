/*
 * Lets the user trace drawn lines by walking along the outlines that the snapping service holds
 * for a window. A press picks a starting segment, FollowLine extends FLine from junction to
 * junction, and FSol keeps the branches that lead on from its end, with FSolIndex as the chosen
 * one. The line is taken from the mode beneath when this mode starts and written back when it
 * finishes. Changes to the line go through SaveToMemory, so undo and redo step through whole
 * copies of it. Painting and the hint read the same state, which is why the commands end with a
 * redraw.
 */
#include "kernel/modes/OmFollowContour.h"

#include "kernel/base/CanvasTypes.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/SnapMgr.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/OmMeasureDistance.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/modes/EditElementMode.h"

#include <cmath>

const QString TOMFollowContour::ReducedWarningId = QStringLiteral("Následovat redukovanou kresbu");

namespace {

// Tolerance in map units, applied to Y and X separately in Equal and to the distance from a
// junction to the next segment in FollowLine.
constexpr double Zero = 0.0001;
const QString KeyGoFar = QStringLiteral("GoFar");

QString u(const char* Text) { return QString::fromUtf8(Text); }

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }
ISnapMgrPtr Snap() { return Map ? Map->GetSnap() : nullptr; }

bool Equal(const TMapCoordF& A, const TMapCoordF& B)
{
    return std::abs(A.Y - B.Y) <= Zero && std::abs(A.X - B.X) <= Zero;
}

// Replaces the alpha byte and keeps the colour: 0xFF0000FF becomes 0x500000FF while the mode is
// suspended.
uint32_t Colour(uint32_t C, bool Active)
{
    return Active ? C : (C & 0x00FFFFFFu) | (TOMFollowContour::SuspendedAlpha << 24);
}

} // namespace

TOMFollowContour::TOMFollowContour(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action)
{
    // One empty record from the start keeps FMemory[FMemoryIndex] valid even before the mode is
    // activated.
    FMemory = {TMemoryRec()};
}

// The id is 0 when no window is active, so callers have to test Found and not the returned value.
TWinID TOMFollowContour::ActiveWinId(bool& Found)
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const auto windows = gui ? gui->GetMapWindows() : nullptr;
    const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr;
    Found = window != nullptr;
    return window ? window->GetWinID() : TWinID(0);
}

// ---- configuration and the line beneath -------------------------------------------------------

void TOMFollowContour::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TOperatingMode::LoadConfiguration(Cfg, Section);
    if (Cfg)
        FGoFar = Cfg->ReadBoolean(Section, KeyGoFar, true);
}

void TOMFollowContour::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TOperatingMode::SaveConfiguration(Cfg, Section);
    if (Cfg)
        Cfg->WriteBoolean(Section, KeyGoFar, FGoFar);
}

void TOMFollowContour::SignalActivate(bool Started)
{
    FActive = true;
    SetWindowsCursor(MapCursor(QStringLiteral("CUR_CROSSSELECT")), false);
    // When the mode merely comes back to the top, the line and its undo steps must survive, so the
    // loading below is done at a real start alone.
    if (!Started)
        return;
    FLine.clear();
    const IMapOMDPtr omd = Omd();
    const IOperatingModePtr beneath = omd ? omd->GetRunningPreviousMode(this) : nullptr;
    const TOperatingModeType kind = beneath ? beneath->GetModeType() : omNone;
    if (kind == omMeasureDistance) {
        if (const auto m = std::dynamic_pointer_cast<IOMMeasureDistance>(beneath))
            FLine = m->GetFollowContour();
    } else if (kind == omEditLine || kind == omEditArea) {
        if (const auto m = std::dynamic_pointer_cast<IOMEditElements>(beneath))
            FLine = m->GetFollowContour();
    }
    // The line taken over becomes step 0, so undo can go back to it but not beyond it.
    FMemory = {TMemoryRec{FLine, QString()}};
    FMemoryIndex = 0;
}

void TOMFollowContour::SignalDeactivate(bool Finished)
{
    FActive = false;
    if (!Finished)
        return;
    // The dispatcher has taken this mode off its chain already: the line
    // goes to the mode that is on top now.
    const IMapOMDPtr omd = Omd();
    const IOperatingModePtr beneath = omd ? omd->RunningActiveMode() : nullptr;
    if (!beneath || beneath.get() == this)
        return;
    // Rounding has to come before the removal of duplicates, because it can create them: 1.0001
    // and 1.0004 both become 1.000.
    const TDynCoordFArray rounded = RoundCoordsToThousandths(FLine);
    switch (beneath->GetModeType()) {
    case omMeasureDistance:
        if (const auto m = std::dynamic_pointer_cast<IOMMeasureDistance>(beneath))
            m->SetFollowContour(RemoveDuplicateCoords(rounded));
        break;
    case omEditLine:
        if (const auto m = std::dynamic_pointer_cast<IOMEditElements>(beneath))
            m->SetFollowContour(RemoveDuplicateCoords(rounded));
        break;
    // An area's outline is closed, so it gets the ring variant of the duplicate removal, unlike
    // the open line of the two cases above.
    case omEditArea:
        if (const auto m = std::dynamic_pointer_cast<IOMEditElements>(beneath))
            m->SetFollowContour(RemoveDuplicateCoordsRing(rounded));
        break;
    default:
        break;
    }
}

TMapRectF TOMFollowContour::ActiveRect(float Angle)
{
    TMapRectF r = CoordsRect(FLine, Angle);
    // The candidates are painted beyond the end of the line, so the rectangle has to cover them
    // too.
    for (const TAbscissa& s : FSol) {
        r = ExtendRectByCoord(r, s.P1);
        r = ExtendRectByCoord(r, s.P2);
    }
    return r;
}

// ---- memory --------------------------------------------------------------------------------

void TOMFollowContour::SaveToMemory(const QString& Caption)
{
    ++FMemoryIndex;
    while (FMemory.size() > FMemoryIndex)
        FMemory.removeLast();
    FMemory.append({FLine, Caption});
}

void TOMFollowContour::Restore()
{
    FLine = FMemory[FMemoryIndex].Line;
    bool found = false;
    const TWinID id = ActiveWinId(found);
    // The records hold the line without its branches, so these are searched again from the
    // restored end, in the window that is active now.
    if (found)
        UpdateSolutions(id);
    RedrawModesAndControls();
}

void TOMFollowContour::Undo()
{
    if (!CanUndo())
        return;
    --FMemoryIndex;
    Restore();
}

void TOMFollowContour::Redo()
{
    if (!CanRedo())
        return;
    ++FMemoryIndex;
    Restore();
}

// A caption is stored with the state its change led to. Undo therefore names the current record,
// and redo the one after it.
QString TOMFollowContour::UndoCaption() { return CanUndo() ? FMemory[FMemoryIndex].Caption : QString(); }

QString TOMFollowContour::RedoCaption() { return CanRedo() ? FMemory[FMemoryIndex + 1].Caption : QString(); }

void TOMFollowContour::Clear()
{
    FLine.clear();
    FSol.clear();
    FSolIndex = 0;
    SaveToMemory(u("vymazat celou čáru"));
    RedrawModesAndControls();
}

// ---- following --------------------------------------------------------------------------------

bool TOMFollowContour::AddPoint(const TMapCoordF& P)
{
    const int n = int(FLine.size());
    if (n > 0)
        for (int i = 0; i + 1 < n; ++i)
            if (Equal(FLine[i], FLine[n - 1]) && Equal(FLine[i + 1], P))
                return false;
    FLine.append(P);
    return true;
}

void TOMFollowContour::UpdateSolutions(TWinID WinId)
{
    // Clearing comes first so that a line with fewer than two points, which has no direction to
    // continue in, is left without candidates.
    FSol.clear();
    const ISnapMgrPtr snap = Snap();
    if (FLine.size() < 2 || !snap)
        return;
    double length = 0;
    // The last segment is probed again; the branches found go to FSol, and the length is not
    // needed because the end point is already in the line.
    snap->FollowEdge(WinId, {FLine[FLine.size() - 2], FLine.last()}, FSol, length);
}

// Walks from A.P1 towards A.P2 and on, adding points until the outline ends, a junction needs a
// choice, a step repeats or the user interrupts. A is taken by value because callers pass an
// element of FSol, which the loop clears.
void TOMFollowContour::FollowLine(TWinID WinId, TAbscissa A)
{
    const ISnapMgrPtr snap = Snap();
    if (!snap)
        return;
    if (snap->GetOutlineReduced(WinId)) {
        OptionalWarningMsg(ReducedWarningId,
                           u("Následovaná linie nebude obsahovat všechny detaily.<br>Pro vykreslení byly použity "
                             "redukované vrstvy.<br>Zmenšete meřítko a překreslete mapový výřez."));
        // Resetting the flag keeps the warning from coming up again at the next follow, until the
        // flag is set anew.
        snap->SetOutlineReduced(WinId, false);
    }
    ProgressInit(pmProgress, 0,
                 u("Vyhledávám linii mezi ") + FloatToStrGrouped(3, false, snap->OutlineCount(WinId)) +
                     u(" úsečkami"),
                 u("Chcete skutečně přerušit průběh?"));
    {
        // The inner block limits the guard's life to the loop, so the progress is closed on
        // whichever break is taken.
        const TProgressDoneGuard done;
        for (;;) {
            double length = 0;
            FSol.clear();
            snap->FollowEdge(WinId, A, FSol, length);
            ProgressIncrement();
            if (ProgressInterrupted())
                break;
            // The point reached on A: FollowEdge reports how far along the segment it got, and
            // this turns that length into a coordinate.
            const TMapCoordF j = CoordFromAbscissa(A.P1, A.P2, length, 0);
            if (FSol.isEmpty()) {
                AddPoint(j);
                break;
            }
            // Here FSol is deliberately left filled: its entries are the branches offered to the
            // user. With FGoFar set, the walk goes on along the first one instead.
            if (FSol.size() > 1 && !FGoFar) {
                AddPoint(j);
                break;
            }
            // The next segment is copied out before the list is cleared. The clearing matters when
            // a repeated step ends the walk below, as no stale branches then stay on offer.
            A = FSol.first();
            FSol.clear();
            // The next segment may start slightly away from the point reached. Both points are
            // then added; within the tolerance its own start alone is enough.
            if (CoordDistance(j, A.P1) > Zero && !AddPoint(j))
                break;
            if (!AddPoint(A.P1))
                break;
        }
    }
    FSolIndex = 0;
}

void TOMFollowContour::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!MapWin)
        return;
    const TWinID id = MapWin->GetWinID();
    // With branches on offer a plain press follows the chosen one, wherever the pointer is. Shift,
    // or an empty list, makes the press look for a new starting segment.
    if (!Shift && !FSol.isEmpty()) {
        // An index that names no candidate (kept over an undo) does nothing.
        if (FSolIndex < 0 || FSolIndex >= FSol.size())
            return;
        FollowLine(id, FSol[FSolIndex]);
        SaveToMemory(u("následuj"));
        RedrawModesAndControls();
        return;
    }
    const ISnapMgrPtr snap = Snap();
    TAbscissa s;
    // A segment whose ends coincide has no direction to follow, so it is turned down just like a
    // miss.
    if (!snap || !snap->NearOutline(id, RP, s) || Equal(s.P1, s.P2)) {
        if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
            sound->Beep(btError);
        return;
    }
    // The side of the press decides the direction: the ends are swapped when the signed distance
    // is negative, so pressing on the other side of the same segment walks it the opposite way.
    if (SignedDistanceToLine(RP, s.P1, s.P2) < 0)
        std::swap(s.P1, s.P2);
    const TMapCoordF f = NearestCoordOnAbscissa(RP, s.P1, s.P2);
    if (Equal(f, s.P1))
        AddPoint(s.P1);
    else {
        // The start is sought backwards from the foot of the press. If another outline branches
        // off between there and P1, the line starts at that junction, otherwise at P1 itself.
        TAbscisses behind;
        double length = 0;
        snap->FollowEdge(id, {f, s.P1}, behind, length);
        AddPoint(behind.isEmpty() ? s.P1 : CoordFromAbscissa(f, s.P1, length, 0));
    }
    // FLine cannot be empty here, since AddPoint refuses a point only when the line already has
    // some. Points from earlier follows stay in front of the new start.
    FollowLine(id, {FLine.last(), s.P2});
    SaveToMemory(u("zahájit následování"));
    RedrawModesAndControls();
}

void TOMFollowContour::PointingDeviceMove(const std::shared_ptr<IMapWindow>&, const TMapCoordF& RP, bool)
{
    SetWindowsCursor(MapCursor(QStringLiteral("CUR_CROSSSELECT")), true);
    if (FLine.size() < 2 || FSol.isEmpty())
        return;
    const TMapCoordF last = FLine.last(), before = FLine[FLine.size() - 2];
    // The pointer and the candidates are measured as angles at the line's last point, against the
    // segment that leads to it; the candidate with the closest angle is chosen.
    const double pointer = NormalizeAngle(AngleOf3Points(before, last, RP, true));
    double best = 1000;
    int index = FSolIndex;
    for (int i = 0; i < FSol.size(); ++i) {
        const double d = std::abs(NormalizeAngle(AngleOf3Points(before, last, FSol[i].P2, true)) - pointer);
        if (d < best) {
            best = d;
            index = i;
        }
    }
    // Redrawing on a change alone avoids a repaint at every pointer move.
    if (index != FSolIndex) {
        FSolIndex = index;
        RedrawModesAndControls();
    }
}

void TOMFollowContour::Left()
{
    if (FSolIndex > 0) {
        --FSolIndex;
        RedrawModesAndControls();
    }
}

void TOMFollowContour::Right()
{
    // Without candidates the limit is -1, so an index of 0 stays where it is.
    if (FSolIndex < GetSolCount() - 1) {
        ++FSolIndex;
        RedrawModesAndControls();
    }
}

// Does what a plain press does, but has no window passed in and therefore searches in the active
// one.
void TOMFollowContour::Go()
{
    bool found = false;
    const TWinID id = ActiveWinId(found);
    if (!found || FSolIndex < 0 || FSolIndex >= FSol.size())
        return;
    FollowLine(id, FSol[FSolIndex]);
    SaveToMemory(u("následuj linii"));
    RedrawModesAndControls();
}

void TOMFollowContour::DeleteLastLine()
{
    // One or two points are removed together, because a single remaining point would give no
    // segment to continue from.
    if (FLine.size() < 3)
        FLine.clear();
    else
        FLine.removeLast();
    bool found = false;
    const TWinID id = ActiveWinId(found);
    if (found)
        UpdateSolutions(id);
    else
        FSol.clear();
    FSolIndex = 0;
    SaveToMemory(u("vymazat poslední bod"));
    RedrawModesAndControls();
}

// ---- painting ----------------------------------------------------------------------------------

QString TOMFollowContour::PaintHint() const
{
    if (FSol.isEmpty())
        return u("vybrat výchozí linii (klikněte vlevo od směru následování)");
    return u("následovat ") + QString::number(FSolIndex + 1) + u(" linii ze ") + QString::number(FSol.size()) +
           u(" (shift - nová výchozí linie)");
}

void TOMFollowContour::WindowPaint(const std::shared_ptr<IMapWindow>&, IMapCanvas& MC)
{
    MC.Pen()->SetDashStyle(dsSolid);
    MC.Pen()->SetStartCap(lcNone);
    MC.Pen()->SetEndCap(lcNone);
    if (!FLine.isEmpty()) {
        MC.Pen()->SetWidth(TMapSize{0.6, muPoint});
        MC.Pen()->SetColor(Colour(LineColor, FActive));
        MC.DrawLine(FLine);
        MC.DrawPoints(FLine, Colour(PointColor, FActive), ptFullRect, TPointSize(1), 0, 0);
        MC.DrawPoint(FLine.first(), Colour(PointColor, FActive), ptFullRect, TPointSize(2), 0, 0);
    }
    MC.Pen()->SetWidth(TMapSize{1.2, muPoint});
    MC.Pen()->SetColor(Colour(CandidateColor, FActive));
    for (const TAbscissa& s : FSol)
        MC.DrawLine(s.P1, s.P2);
    // The chosen branch is drawn once more, wider and with an arrow, over its candidate line. The
    // cap is reset afterwards so that the arrow does not stay on the pen.
    if (FSolIndex >= 0 && FSolIndex < FSol.size()) {
        MC.Pen()->SetWidth(TMapSize{1.8, muPoint});
        MC.Pen()->SetColor(Colour(SelectedColor, FActive));
        MC.Pen()->SetEndCap(lcArrow);
        MC.DrawLine(FSol[FSolIndex].P1, FSol[FSolIndex].P2);
        MC.Pen()->SetEndCap(lcNone);
    }
    FHint = PaintHint();
}

void RegisterFollowContourModeClass()
{
    // Registration has two stages: the creator stored under the class name runs later with its
    // parameters and then registers the factory with the dispatcher. It returns false when there
    // is no dispatcher yet.
    RegisterClassCreator(QStringLiteral("TOMFollowContour"), [](QVariantMap& Params) {
        const IMapOMDPtr omd = Omd();
        if (!omd)
            return false;
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode"), int(omFollowContour)).toInt()),
                          QStringLiteral("TOMFollowContour"),
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<TOMFollowContour>(Mode, Action);
                          });
        return true;
    });
}
