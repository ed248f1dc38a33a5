/*
 * Supplies the default behaviour of an operating mode and the geometry for dragging a frame by its
 * handles. Edit questions and commands pass through AskInherited and TellInherited to the mode
 * that ran before, which the dispatcher finds on each call, provided the inherited flag is set.
 * The frame helpers convert map points into frame coordinates with FrameMap, change the corners
 * there and let MoveFrame turn the result into a map transformation. The static helpers take Trim
 * as an argument; the member versions read it from the dispatcher. Window calls do nothing while
 * the registry, the GUI or the windows are missing.
 */
#include "kernel/display/MapOperatingMode.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Below this an edge counts as length 0 and a coordinate as zero.
constexpr double MinEdge = 0.0001;

// The frame's map T from frame coordinates and its inverse, with the
// tolerances along its two edges (0: no snapping along that edge).
struct TFrameMap
{
    // Stays false when the frame cannot be inverted; the other fields then keep their defaults and
    // must not be used.
    bool Ok = false;
    TTransformation T;
    TTransformation Inv;
    double TolY = 0; // along F0–F1
    double TolX = 0; // along F0–F3
};

// Converts a map distance into a share of an edge: a sensitivity of 5 on an edge of length 100
// gives 0.05. The result 0 switches snapping off in Snaps.
double Tolerance(double Sensitivity, double Length)
{
    return Length < MinEdge || !std::isfinite(Length) ? 0 : std::fabs(Sensitivity) / Length;
}

// Corner F2 is not read: three corners fix the map, and F2 is taken to complete the parallelogram.
TFrameMap FrameMap(const TOperatingMode::TFrame& F, double Sensitivity)
{
    TFrameMap m;
    const TMapCoordF u = F[1] - F[0], v = F[3] - F[0];
    // Twice the signed area of the triangle F0, F1, F3, hence 0 when they lie on one line.
    const double det = v.X * u.Y - u.X * v.Y;
    // A frame whose corners F0, F1, F3 lie on one line has no frame coordinates.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return m;
    // The coordinates are given as Y, X: F1 lies at Y +½ and F3 at X +½. Swapping the arguments
    // would exchange the two axes of every handle.
    m.T.Match(TMapCoordF(-0.5, -0.5), TMapCoordF(0.5, -0.5), TMapCoordF(-0.5, 0.5), F[0], F[1], F[3]);
    m.Inv = m.T;
    m.Inv.Inversion();
    m.TolY = Tolerance(Sensitivity, CoordDistance(F[0], F[1]));
    m.TolX = Tolerance(Sensitivity, CoordDistance(F[0], F[3]));
    m.Ok = true;
    return m;
}

// The transformation that takes F0, F1, F3 to the frame points N0, N1, N3.
TTransformation MoveFrame(const TFrameMap& M, const TOperatingMode::TFrame& F, const TMapCoordF& N0,
                          const TMapCoordF& N1, const TMapCoordF& N3)
{
    TTransformation r;
    // The new corners arrive in frame coordinates and go through T first, so the result maps old
    // map points directly onto new ones.
    r.Match(F[0], F[1], F[3], M.T.T(N0), M.T.T(N1), M.T.T(N3));
    // One NaN or infinite coefficient would spoil every point transformed later, so the default
    // transformation is returned instead.
    for (const auto& row : r.K)
        for (double k : row)
            if (!std::isfinite(k))
                return {};
    if (!std::isfinite(r.B[0]) || !std::isfinite(r.B[1]))
        return {};
    return r;
}

// The foot of the perpendicular from P onto the line through A and B.
TMapCoordF Foot(const TMapCoordF& P, const TMapCoordF& A, const TMapCoordF& B)
{
    const TMapCoordF d = B - A;
    const double l2 = d.X * d.X + d.Y * d.Y;
    // With A and B practically equal there is no line to project onto, and the division by l2
    // below would blow up.
    if (l2 < MinEdge * MinEdge)
        return A;
    const double t = ((P.X - A.X) * d.X + (P.Y - A.Y) * d.Y) / l2;
    return {A.Y + t * d.Y, A.X + t * d.X};
}

// The comparison is strict, and a NaN in Value or Tolerance makes it false, so bad input leaves
// the value unsnapped.
bool Snaps(double Value, double Preferred, double Tolerance)
{
    return Tolerance > 0 && std::isfinite(Preferred) && std::fabs(Value - Preferred) < Tolerance;
}

// Read anew on each call, so a change of the option takes effect in the middle of a drag.
bool TrimOption()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? omd->GetTrim() : true;
}

} // namespace

TOperatingMode::TOperatingMode(TOperatingModeType ModeType, TDBAction Action) : FModeType(ModeType), FAction(Action)
{
}

// The base has no settings of its own: it neither reads nor writes the section.
void TOperatingMode::LoadConfiguration(const IMapCfgStoragePtr&, const QString&) {}

void TOperatingMode::SaveConfiguration(const IMapCfgStoragePtr&, const QString&) {}

IOperatingModePtr TOperatingMode::PreviousMode() const
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? omd->GetRunningPreviousMode(this) : nullptr;
}

// The single place where the inherited flag is tested. ActiveRect and IsActiveRect call
// PreviousMode directly and so pass the flag by.
IOperatingModePtr TOperatingMode::Inherited() const
{
    return FInheritedActions ? PreviousMode() : nullptr;
}

// The call through the member pointer is virtual, so the previous mode's own override answers. If
// that mode keeps the base version, it asks its own predecessor in turn, under its own flag. The
// local pointer keeps the mode alive during the call.
template <class R>
R TOperatingMode::AskInherited(R (IOperatingMode::*Question)(), R Default) const
{
    const IOperatingModePtr previous = Inherited();
    return previous ? ((*previous).*Question)() : Default;
}

void TOperatingMode::TellInherited(const std::function<void(IOperatingMode&)>& Command) const
{
    if (const IOperatingModePtr previous = Inherited())
        Command(*previous);
}

TMapRectF TOperatingMode::ActiveRect(float Angle)
{
    TMapRectF rect{{}, {}, Angle};
    if (const IOperatingModePtr previous = PreviousMode())
        rect = previous->ActiveRect(Angle);
    return rect;
}

bool TOperatingMode::IsActiveRect()
{
    const IOperatingModePtr previous = PreviousMode();
    return previous && previous->IsActiveRect();
}

// False is the answer at the end of the chain, so an edit command stays disabled unless some mode
// beneath claims it.
bool TOperatingMode::CanDeleteSelect() { return AskInherited(&IOperatingMode::CanDeleteSelect, false); }
bool TOperatingMode::CanCutSelect() { return AskInherited(&IOperatingMode::CanCutSelect, false); }
bool TOperatingMode::CanCopySelect() { return AskInherited(&IOperatingMode::CanCopySelect, false); }
bool TOperatingMode::CanPasteSelect() { return AskInherited(&IOperatingMode::CanPasteSelect, false); }
bool TOperatingMode::CanUndo() { return AskInherited(&IOperatingMode::CanUndo, false); }
bool TOperatingMode::CanRedo() { return AskInherited(&IOperatingMode::CanRedo, false); }
bool TOperatingMode::CanSelectAll() { return AskInherited(&IOperatingMode::CanSelectAll, false); }
bool TOperatingMode::CanUnselectAll() { return AskInherited(&IOperatingMode::CanUnselectAll, false); }
bool TOperatingMode::CanInvertSelect() { return AskInherited(&IOperatingMode::CanInvertSelect, false); }
QString TOperatingMode::UndoCaption() { return AskInherited(&IOperatingMode::UndoCaption, QString()); }
QString TOperatingMode::RedoCaption() { return AskInherited(&IOperatingMode::RedoCaption, QString()); }

// The command is passed on without asking CanDeleteSelect first; the same goes for the other
// commands and their questions.
void TOperatingMode::DeleteSelect()
{
    TellInherited([](IOperatingMode& M) { M.DeleteSelect(); });
}

// Capturing ClipBoard by reference is enough, because TellInherited runs the command before it
// returns and does not store it.
void TOperatingMode::CutSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    TellInherited([&](IOperatingMode& M) { M.CutSelect(ClipBoard); });
}

void TOperatingMode::CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    TellInherited([&](IOperatingMode& M) { M.CopySelect(ClipBoard); });
}

void TOperatingMode::PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    TellInherited([&](IOperatingMode& M) { M.PasteSelect(ClipBoard); });
}

void TOperatingMode::Undo()
{
    TellInherited([](IOperatingMode& M) { M.Undo(); });
}

void TOperatingMode::Redo()
{
    TellInherited([](IOperatingMode& M) { M.Redo(); });
}

void TOperatingMode::SelectAll()
{
    TellInherited([](IOperatingMode& M) { M.SelectAll(); });
}

void TOperatingMode::UnselectAll()
{
    TellInherited([](IOperatingMode& M) { M.UnselectAll(); });
}

void TOperatingMode::InvertSelect()
{
    TellInherited([](IOperatingMode& M) { M.InvertSelect(); });
}

// ---- windows -------------------------------------------------------------------------

namespace {

IMapWindowsPtr MapWindows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}

} // namespace

void TOperatingMode::SetWindowsCursor(int16_t Cursor, bool Immediately)
{
    if (const IMapWindowsPtr windows = MapWindows())
        windows->SetCursor(Cursor, Immediately);
}

// The two steps are independent: a GUI without map windows still refreshes its controls.
void TOperatingMode::RedrawModesAndControls()
{
    if (const IMapWindowsPtr windows = MapWindows())
        windows->RedrawModes();
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

void TOperatingMode::RedrawActiveWindowModes()
{
    if (const IMapWindowsPtr windows = MapWindows())
        if (const IMapWindowPtr active = windows->GetActiveWindow())
            active->RedrawModes();
}

// ---- frame helpers ----------------------------------------------------------------------

double TOperatingMode::TrimAngle(bool Trim, const TMapCoordF& A, const TMapCoordF& B, double Sensitivity,
                                 const TMapCoordF& C, double R)
{
    // The turn from A to C about B is added to the starting rotation, so the result is the new
    // absolute rotation and not the change.
    double angle = NormalizeAngle(AngleOf3Points(A, B, C, true) + R);
    if (!Trim)
        return angle;
    double d = CoordDistance(B, C);
    // Written as a negation so that a NaN distance also becomes 0. The tolerance is then 0 and the
    // start rotation does not attract.
    if (!(d >= MinEdge))
        d = 0;
    // The angle under which a sideways offset of one sensitivity is seen
    // from distance d.
    const double t = d > 0 ? std::atan2(std::fabs(Sensitivity), d) : 0;
    // Near its start the drag returns to the exact rotation it began with. With a sensitivity of 5
    // at a distance of 100, t is about 0.05 radians, or 2.9 degrees; farther out the pull gets
    // weaker. The quarter-turn step below works on the result of this test.
    if (std::fabs(R - angle) < t)
        angle = R;
    return SnapAngle(angle, std::numbers::pi / 2, t);
}

// The start point is not used: the dragged side goes to the pointer itself, not by the distance
// the pointer has moved.
TTransformation TOperatingMode::ScaleByHandle(bool Trim, int Handle, bool Proportional, double ZoomY, double ZoomX,
                                              const TFrame& F, const TMapCoordF&, const TMapCoordF& Current,
                                              double Sensitivity)
{
    const TFrameMap m = FrameMap(F, Sensitivity);
    if (!m.Ok || Handle < 0 || Handle > 7)
        return {};
    const TMapCoordF p = m.Inv.T(Current);
    double y = p.Y, x = p.X;
    if (!std::isfinite(y) || !std::isfinite(x))
        return {};
    // The side that the handle drags: low is −½, high is +½.
    const bool movesX = Handle != 3 && Handle != 7;
    // Handles 1 and 5 sit on the edges of constant X, so they leave Y alone; 3 and 7 leave X
    // alone. Corners move both.
    const bool movesY = Handle != 1 && Handle != 5;
    const bool lowX = Handle <= 2;
    const bool lowY = Handle == 0 || Handle >= 6;
    if (Trim) {
        // Where the frame has its natural size, measured from the fixed side.
        if (movesX && ZoomX != 0) {
            // The frame is 1 wide in its own coordinates, so its natural width is 1 / ZoomX. With
            // ZoomX 2 and handle 5 the preferred side is -0.5 + 0.5 = 0, which halves the frame.
            const double preferred = lowX ? 0.5 - 1 / ZoomX : -0.5 + 1 / ZoomX;
            if (Snaps(x, preferred, m.TolX))
                x = preferred;
        }
        if (movesY && ZoomY != 0) {
            const double preferred = lowY ? 0.5 - 1 / ZoomY : -0.5 + 1 / ZoomY;
            if (Snaps(y, preferred, m.TolY))
                y = preferred;
        }
    }
    double y0 = -0.5, y1 = 0.5, x0 = -0.5, x1 = 0.5;
    // Handle 4 dragged to x 1.0 and y 0.7 gives the sizes 1.5 and 1.2; 1.5 wins and both high
    // sides go to 1.0. The opposite corner stays fixed.
    if (Handle % 2 == 0) {
        // Corners keep the proportions: the larger size wins on both axes.
        const double s = std::max(lowX ? 0.5 - x : x + 0.5, lowY ? 0.5 - y : y + 0.5);
        (lowX ? x0 : x1) = lowX ? 0.5 - s : -0.5 + s;
        (lowY ? y0 : y1) = lowY ? 0.5 - s : -0.5 + s;
    } else {
        // The growth of the dragged axis over its old size 1: handle 1 at x = -1 gives a size of
        // 1.5 and a delta of 0.5.
        double delta = 0;
        switch (Handle) {
        case 1:
            x0 = x;
            delta = 0.5 - x - 1;
            break;
        case 5:
            x1 = x;
            delta = x + 0.5 - 1;
            break;
        case 3:
            y1 = y;
            delta = y + 0.5 - 1;
            break;
        default: // 7
            y0 = y;
            delta = 0.5 - y - 1;
            break;
        }
        // Half the growth goes to each side of the other axis: a delta of 0.5 gives -0.75 to 0.75,
        // again a size of 1.5, so both axes scale alike.
        if (Proportional) {
            (movesX ? y0 : x0) = -0.5 - delta / 2;
            (movesX ? y1 : x1) = 0.5 + delta / 2;
        }
    }
    return MoveFrame(m, F, TMapCoordF(y0, x0), TMapCoordF(y1, x0), TMapCoordF(y0, x1));
}

TTransformation TOperatingMode::SkewByHandle(bool Trim, int Handle, const TFrame& F, const TMapCoordF& Origin,
                                             const TMapCoordF& Start, const TMapCoordF& Current, double Sensitivity)
{
    const TFrameMap m = FrameMap(F, Sensitivity);
    if (!m.Ok)
        return {};
    const TMapCoordF s = m.Inv.T(Start), c = m.Inv.T(Current), o = m.Inv.T(Origin);
    // An index outside 0 to 7 is also treated as a corner here, whereas ScaleByHandle answers it
    // with the default transformation. Trim has no influence on this branch.
    if (Handle % 2 == 0 || Handle < 0 || Handle > 7) {
        // Corners scale evenly about the origin.
        const auto reach = [&o](const TMapCoordF& P) { return std::max(std::fabs(P.X - o.X), std::fabs(P.Y - o.Y)); };
        // The factor is the ratio of the two reaches: from 0.5 to 1.0 doubles the frame. Reaches
        // are not negative, so a drag across the origin does not mirror. A start on the origin has
        // no ratio and is refused, as is NaN.
        const double from = reach(s), to = reach(c);
        if (!(from > 1e-12) || !std::isfinite(to))
            return {};
        TTransformation r;
        r.Zoom(Origin, to / from, to / from);
        return r;
    }
    // The edge slides along itself; Trim brings it back square to its
    // neighbour when the movement comes near.
    const bool alongY = Handle == 1 || Handle == 5;
    // Only the movement counts, so the edge does not jump to the pointer when it is grabbed away
    // from its middle.
    double d = alongY ? c.Y - s.Y : c.X - s.X;
    if (!std::isfinite(d))
        return {};
    // The foot is where the edge's first corner must lie for a right angle with the fixed
    // neighbour. That corner starts at -0.5, so a foot at -0.2 asks for d = 0.3. In a frame that
    // is already square the foot is the corner itself, and d snaps to 0.
    if (Trim) {
        TMapCoordF foot;
        switch (Handle) {
        case 1:
            foot = Foot(F[3], F[0], F[1]);
            break;
        case 5:
            foot = Foot(F[0], F[3], F[2]);
            break;
        case 3:
            foot = Foot(F[0], F[1], F[2]);
            break;
        default: // 7
            foot = Foot(F[1], F[3], F[0]);
            break;
        }
        const TMapCoordF ff = m.Inv.T(foot);
        const double f = alongY ? ff.Y : ff.X;
        if (Snaps(d, f + 0.5, alongY ? m.TolY : m.TolX))
            d = f + 0.5;
    }
    TMapCoordF n0(-0.5, -0.5), n1(0.5, -0.5), n3(-0.5, 0.5);
    // Only three corners are moved; F2 follows from them. Handles 5 and 3 therefore shift one
    // point, while 1 and 7 must shift F0 together with its partner so that the opposite edge stays
    // in place.
    switch (Handle) {
    case 1:
        n0.Y += d;
        n1.Y += d;
        break;
    case 5:
        n3.Y += d;
        break;
    case 3:
        n1.X += d;
        break;
    default: // 7
        n0.X += d;
        n3.X += d;
        break;
    }
    return MoveFrame(m, F, n0, n1, n3);
}

double TOperatingMode::TrimAngle(const TMapCoordF& A, const TMapCoordF& B, double Sensitivity, const TMapCoordF& C,
                                 double R) const
{
    return TrimAngle(TrimOption(), A, B, Sensitivity, C, R);
}

TTransformation TOperatingMode::ScaleByHandle(int Handle, bool Proportional, double ZoomY, double ZoomX,
                                              const TFrame& F, const TMapCoordF& Start, const TMapCoordF& Current,
                                              double Sensitivity) const
{
    return ScaleByHandle(TrimOption(), Handle, Proportional, ZoomY, ZoomX, F, Start, Current, Sensitivity);
}

TTransformation TOperatingMode::SkewByHandle(int Handle, const TFrame& F, const TMapCoordF& Origin,
                                             const TMapCoordF& Start, const TMapCoordF& Current,
                                             double Sensitivity) const
{
    return SkewByHandle(TrimOption(), Handle, F, Origin, Start, Current, Sensitivity);
}
