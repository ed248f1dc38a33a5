/*
 * Constructs a point from clicked, typed or snapped input: two circles, a circle and a shifted
 * line, a distance along and off a line, or two shifted lines. FData holds the whole state;
 * HitTest reads from it the next missing step or, once nothing is missing, the part under the
 * pointer. A press fills the missing step through CreationPress or begins a drag, which moves
 * update and the release writes back. Finished changes are copied into FMemory for Undo and Redo.
 * Solution recomputes the result on demand, and Accept passes it to the mode beneath.
 */
#include "kernel/display/OmGeodetic.h"

#include "kernel/base/CanvasTypes.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <array>
#include <cmath>

namespace {

const QString KeyShowDistances = QStringLiteral("ShowDistances");
// Serves as the smallest difference between coordinates that counts, and also as the limit under
// which a coordinate pair counts as not placed.
constexpr double Zero = 0.0001;
// The XOR colour of the drag feedback.
constexpr uint32_t XorColor = 0xFF000000;
constexpr double PenPoints = 0.6;
// Indexed by the value of Sensitivity(), so it needs one entry for each level, in the order of the
// enumeration.
constexpr std::array<TPointSize, SensitivityCount> SolutionSizes = {ps11, ps11, ps11, ps15, ps19};

// The captions hold Czech letters in UTF-8; reading them as Latin-1 would garble them.
QString u(const char* Text) { return QString::fromUtf8(Text); }

TSensitivity Sensitivity()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const TSensitivity s = omd ? omd->Sensitivity() : isNormal;
    // The unsigned cast turns a negative value into a huge one, so one comparison rejects both
    // ends. WindowPaint relies on this when it indexes SolutionSizes.
    return unsigned(s) < SensitivityCount ? s : isNormal;
}

bool Trim()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    // Without a map or a dispatcher trimming counts as switched on.
    return omd ? omd->GetTrim() : true;
}

std::shared_ptr<IXORCanvas> XorCanvasOf(const std::shared_ptr<IMapWindow>& MapWin)
{
    // Only a TMapWindow has the XOR canvas; for a null window or another implementation the result
    // is null and the caller draws nothing.
    auto* window = dynamic_cast<TMapWindow*>(MapWin.get());
    return window ? window->GetXorCanvas() : nullptr;
}

bool Equal(const TMapCoordF& A, const TMapCoordF& B)
{
    return std::abs(A.Y - B.Y) <= Zero && std::abs(A.X - B.X) <= Zero;
}

// The parallel to A->B at Offset, from L before A to L after it.
TAbscissa Parallel(const TMapCoordF& A, const TMapCoordF& B, double Offset, double L)
{
    // The segment is centred beside A, not halfway between A and B: with L = 1000 it runs from
    // station -1000 to station 1000, however far away B is. B gives only the direction.
    return {CoordFromAbscissa(A, B, -L, Offset), CoordFromAbscissa(A, B, L, Offset)};
}

// The perpendicular to A->B at Station, L either side of the line.
TAbscissa Perpendicular(const TMapCoordF& A, const TMapCoordF& B, double Station, double L)
{
    // The station is measured from A towards B, so the perpendicular moves along with A when A is
    // dragged.
    return {CoordFromAbscissa(A, B, Station, L), CoordFromAbscissa(A, B, Station, -L)};
}

double DistanceToStraight(const TMapCoordF& P, const TAbscissa& L) { return DistanceToLineAbs(P, L.P1, L.P2); }

// A value whose size is below Tolerance becomes exactly 0.
double TrimToZero(double Value, double Tolerance)
{
    // Rounding noise is removed even with trimming off. With a tolerance of 0.5, a value of 0.3
    // becomes 0 only when trimming is on, while 0.00005 becomes 0 in both cases.
    if (std::abs(Value) < Zero)
        return 0;
    return Trim() && std::abs(Value) < Tolerance ? 0 : Value;
}

} // namespace

TOMGeodetic::TOMGeodetic(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

void TOMGeodetic::DoOnCreate()
{
    FData = TGeodeticRec();
    // The memory starts with one blank step, so FMemoryIndex points to an existing entry from the
    // beginning and the first change can be undone back to the empty construction.
    FMemory = {TMemoryRec()};
    FMemoryIndex = 0;
}

// The origin stands for "no point": one coordinate of at least Zero in size is enough to count as
// placed. Solution uses the same convention to report that there is no result.
bool TOMGeodetic::Placed(const TMapCoordF& P) { return std::abs(P.Y) >= Zero || std::abs(P.X) >= Zero; }

// The text doubles as the undo caption of the step that SetGeodeticMode stores; gmNone has none
// and gives an empty string.
QString TOMGeodetic::ModeCaption(TGeodeticMode Mode)
{
    switch (Mode) {
    case gmCirclesIntersection:
        return u("průnik kružnic");
    case gmCircleLineIntersection:
        return u("průnik kužnice a přímky");
    case gmVerticalLine:
        return u("trasování po přímce");
    case gmParalelLinesIntersection:
        return u("průnik posunutých přímek");
    case gmNone:
        break;
    }
    return {};
}

QString TOMGeodetic::ValueLabel(double Value, double PixelSize)
{
    int d = 0;
    // The number of decimals follows what one pixel can show: a pixel of 0.05 m gives -log10 =
    // 1.3, so one decimal, 0.002 m gives 2.7, so three, and 10 m gives -1, which the clamp raises
    // to 0. A size of zero or less, or one that is not finite, has no usable logarithm and leaves
    // 0 decimals.
    if (PixelSize > 0 && std::isfinite(PixelSize))
        d = int(std::nearbyint(-std::log10(PixelSize)));
    d = std::clamp(d, 0, 3);
    return Format(QStringLiteral("%0.") + QString::number(d) + QStringLiteral("f m"), {Value});
}

// ---- memory ------------------------------------------------------------------------------

void TOMGeodetic::SaveToMemory(const QString& Caption)
{
    // Cuts off the steps that could still be redone, then appends. With five steps and the index
    // at 2, the index becomes 3, entries 3 and 4 are dropped and the new step becomes entry 3.
    // Afterwards the index names the last entry, so nothing is left to redo. FData must be
    // complete before the call, because it is copied as it stands.
    ++FMemoryIndex;
    while (FMemory.size() > FMemoryIndex)
        FMemory.removeLast();
    FMemory.append({FData, Caption});
}

void TOMGeodetic::Undo()
{
    if (!CanUndo())
        return;
    --FMemoryIndex;
    // The whole record comes back, including the kind of construction and the active point, so
    // undoing can also return to the previous construction.
    FData = FMemory[FMemoryIndex].Data;
    RedrawModesAndControls();
}

void TOMGeodetic::Redo()
{
    if (!CanRedo())
        return;
    ++FMemoryIndex;
    FData = FMemory[FMemoryIndex].Data;
    RedrawModesAndControls();
}

// A step's caption names the change that led to it. Undo therefore shows the caption of the
// current entry, Redo that of the entry after it.
QString TOMGeodetic::UndoCaption() { return CanUndo() ? FMemory[FMemoryIndex].Caption : QString(); }

QString TOMGeodetic::RedoCaption() { return CanRedo() ? FMemory[FMemoryIndex + 1].Caption : QString(); }

// ---- the construction -----------------------------------------------------------------------

void TOMGeodetic::ResetConstruction()
{
    // GeodeticMode is left alone, so the same construction starts again from its first step. C and
    // D are cleared in all kinds, since they hold the radius handles where they are not points of
    // a line.
    FData.MovingMode = mmNone;
    FData.A = FData.B = FData.C = FData.D = TMapCoordF();
    FData.Ra = FData.Rb = 0;
    FData.Ia = FData.Ib = FData.SC = false;
    FData.ActiveCoord = TMapCoordF();
    FData.ActiveMode = mmNone;
}

void TOMGeodetic::SetGeodeticMode(TGeodeticMode Value)
{
    if (Value == FData.GeodeticMode)
        return;
    FData.GeodeticMode = Value;
    // Switching to gmNone ends here: the points stay in the record and no step is stored. Choosing
    // a construction afterwards clears them.
    if (Value == gmNone)
        return;
    ResetConstruction();
    SaveToMemory(ModeCaption(Value));
    RedrawModesAndControls();
}

void TOMGeodetic::Clear()
{
    // Clearing is itself a step, so Undo brings the removed construction back.
    ResetConstruction();
    SaveToMemory(u("odebrat celé řešení"));
    RedrawModesAndControls();
}

void TOMGeodetic::SetShowDistances(bool Value)
{
    if (Value == FShowDistances)
        return;
    // A matter of display, kept outside FData: Undo and Redo do not change it, and it is saved
    // with the configuration instead.
    FShowDistances = Value;
    RedrawModesAndControls();
}

void TOMGeodetic::SetRA(double Value)
{
    const TGeodeticMode m = FData.GeodeticMode;
    // In the two circle constructions Ra is a radius and must be positive; written as a negated
    // comparison, the test also refuses NaN. In the others it is a signed shift, for which 0 and
    // negative values are valid, so only values that are not finite are refused.
    if (!(Value > 0) && (m == gmCirclesIntersection || m == gmCircleLineIntersection))
        return;
    if (!std::isfinite(Value))
        return;
    FData.Ra = Value;
    FData.Ia = true;
    // A typed value may be the last thing missing, as a clicked one may.
    SettleActiveMode();
    // Indexed by the construction's enumerator, with the empty first entry for gmNone; the texts
    // must keep the order of the enumeration. The step is stored after SettleActiveMode so that it
    // contains the settled active point.
    static const QString captions[] = {QString(), u("zadání prvního poloměru"), u("zadání poloměru"),
                                       u("zadání posunu po přímce"), u("zadání vzdálenosti od první přímky")};
    if (m != gmNone)
        SaveToMemory(captions[m]);
    RedrawModesAndControls();
}

void TOMGeodetic::SetRB(double Value)
{
    const TGeodeticMode m = FData.GeodeticMode;
    // Rb is a radius only between two circles. Elsewhere it is a signed distance from a line,
    // where 0 means on the line itself.
    if (!(Value > 0) && m == gmCirclesIntersection)
        return;
    if (!std::isfinite(Value))
        return;
    FData.Rb = Value;
    FData.Ib = true;
    SettleActiveMode();
    static const QString captions[] = {QString(), u("zadání druhého poloměru"), u("zadání vzdálenosti od přímky"),
                                       u("zadání vzdálenosti od přímky"), u("zadání vzdálenosti od druhé přímky")};
    if (m != gmNone)
        SaveToMemory(captions[m]);
    RedrawModesAndControls();
}

TMapCoordF TOMGeodetic::Solution(const TGeodeticRec& D)
{
    // An incomplete construction falls out of the switch and returns the default coordinate, which
    // Placed reports as no solution. Callers have to test for that before they use the point.
    switch (D.GeodeticMode) {
    case gmCirclesIntersection:
        if (Placed(D.A) && Placed(D.B))
            return CirclesIntersection(D.A, D.B, D.SC, D.Ra, D.Rb);
        break;
    case gmCircleLineIntersection:
        if (Placed(D.A) && Placed(D.B) && Placed(D.C))
            return CircleLineIntersection(D.A, Parallel(D.B, D.C, D.Rb, 1000), D.SC, D.Ra);
        break;
    case gmVerticalLine:
        // Two coinciding points give no direction, so the result stays empty. Otherwise Ra is the
        // distance from A along the line and Rb the distance off it: Ra = 30 and Rb = 5 give the
        // point 30 m towards B and 5 m to the side.
        if (Placed(D.A) && Placed(D.B) && CoordDistance(D.A, D.B) >= Zero)
            return CoordFromAbscissa(D.A, D.B, D.Ra, D.Rb);
        break;
    case gmParalelLinesIntersection:
        // Each line is replaced by its parallel at its own signed shift before the two are
        // intersected, and each needs two distinct points to have a direction. The 1000 sets how
        // far apart the two points describing a parallel lie.
        if (Placed(D.A) && Placed(D.B) && Placed(D.C) && Placed(D.D) && CoordDistance(D.A, D.B) >= Zero &&
            CoordDistance(D.C, D.D) >= Zero)
            return StraightLinesIntersection(Parallel(D.A, D.B, D.Ra, 1000), Parallel(D.C, D.D, D.Rb, 1000));
        break;
    case gmNone:
        break;
    }
    return {};
}

TMapCoordF TOMGeodetic::SecondSolution(const TGeodeticRec& Data)
{
    // Works on a copy, so asking for the other solution does not switch to it. The constructions
    // that do not read SC return the same point as Solution.
    TGeodeticRec other = Data;
    other.SC = !other.SC;
    return Solution(other);
}

// ---- the mode's answers ----------------------------------------------------------------------

void TOMGeodetic::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TOperatingMode::LoadConfiguration(Cfg, Section);
    // Distances are shown unless the configuration says otherwise; without a storage the current
    // setting stays.
    if (Cfg)
        FShowDistances = Cfg->ReadBoolean(Section, KeyShowDistances, true);
}

void TOMGeodetic::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TOperatingMode::SaveConfiguration(Cfg, Section);
    if (Cfg)
        Cfg->WriteBoolean(Section, KeyShowDistances, FShowDistances);
}

void TOMGeodetic::SignalActivate(bool Started)
{
    (void)Started;
    // The flag only chooses the colours in WindowPaint. The construction itself stays as it is
    // while the mode is suspended.
    FActive = true;
}

void TOMGeodetic::SignalDeactivate(bool Finished)
{
    (void)Finished;
    FActive = false;
}

TSnapTypes TOMGeodetic::CanSnap()
{
    TSnapTypes r;
    for (TSnapType t : {stClick, stPrecissionInput, stGpsNmea, stGpsInput, stLocation})
        r.Include(t);
    return r;
}

TMapCoordF TOMGeodetic::ActiveCoord()
{
    // During creation this is the last point given; afterwards it is read from the live record, so
    // it follows a dragged point.
    switch (FData.ActiveMode) {
    case mmCreation:
        return FData.ActiveCoord;
    case mmA:
        return FData.A;
    case mmB:
        return FData.B;
    case mmC:
    case mmRA:
        return FData.C;
    case mmD:
    case mmRB:
        return FData.D;
    default:
        return {};
    }
}

TMapRectF TOMGeodetic::ActiveRect(float Angle)
{
    TMapRectF r;
    r.Angle = Angle;
    for (const TMapCoordF& p : {FData.A, FData.B, FData.C, FData.D, GetSolution(), SecondSolution(FData)})
        if (Placed(p))
            r = ExtendRectByCoord(r, p);
    return r;
}

void TOMGeodetic::Accept()
{
    const TMapCoordF solution = GetSolution();
    // An incomplete or impossible construction hands nothing over.
    if (!Placed(solution))
        return;
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const IOperatingModePtr beneath = omd ? omd->GetRunningPreviousMode(this) : nullptr;
    if (!beneath)
        return;
    // Map needs no test here: a mode beneath was found, and that was possible only through Map.
    const IMapGUIPtr gui = Map->GetGUI();
    const auto windows = gui ? gui->GetMapWindows() : nullptr;
    const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr;
    // The receiving modes read the window's projection: without a window
    // the point has nowhere to go.
    if (!window)
        return;
    // The receiving mode gets the result as a snapped point of type stGeodetic, with an empty
    // TSnapInfo because no map object stands behind it.
    beneath->SnapTo(window, solution, stGeodetic, TSnapInfo());
}

// ---- hit tests ---------------------------------------------------------------------------------

double TOMGeodetic::Tolerance(const std::shared_ptr<IMapWindow>& MapWin) const
{
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    // Converts a distance in pixels into ground units, so the catch range looks the same at every
    // scale: 5 pixels of 0.2 m make 1 m. Without a projection it is 0, and since the hit tests ask
    // for a distance below it, no point, circle or line can then be hit.
    return SensitivityGridPixels(Sensitivity()) * (pr ? pr->OnePixelSize() : 0);
}

TOMGeodetic::THit TOMGeodetic::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P) const
{
    const TGeodeticRec& d = FData;
    const double t = Tolerance(MapWin);
    THit r;
    // Each call overwrites the previous hit, so the order of the tests below is their priority,
    // the last match winning. The hint also becomes the undo caption of the change.
    const auto set = [&r](TGMovingMode Mode, const char* Hint) {
        r.Mode = Mode;
        r.Hint = u(Hint);
    };
    const auto nearPoint = [&](const TMapCoordF& X) { return CoordDistance(P, X) < t; };
    const auto nearCircle = [&](const TMapCoordF& X, double R) { return std::abs(CoordDistance(P, X) - R) < t; };
    const auto nearLine = [&](const TAbscissa& L) { return DistanceToStraight(P, L) < t; };
    // Each construction first walks through its steps in order and reports the first missing one
    // as mmCreation, wherever the pointer is. The order must agree with CreationPress, which fills
    // the same step. Radii count as given when positive, shifts by their flags Ia and Ib, because
    // a shift of 0 is a valid entry.
    switch (d.GeodeticMode) {
    case gmCirclesIntersection:
        if (!Placed(d.A))
            set(mmCreation, "umístění prvního středu");
        else if (!(d.Ra > 0))
            set(mmCreation, "zadání prvního poloměru");
        else if (!Placed(d.B))
            set(mmCreation, "umístění druhého středu");
        else if (!(d.Rb > 0))
            set(mmCreation, "zadání druhého poloměru");
        else {
            // Circles are tested before points, so a centre or a solution lying on a circle is
            // still caught as the point.
            if (nearCircle(d.A, d.Ra))
                set(mmRA, "změna prvního poloměru");
            if (nearCircle(d.B, d.Rb))
                set(mmRB, "změna druhého poloměru");
            if (nearPoint(d.A))
                set(mmA, "posun prvního středu");
            if (nearPoint(d.B))
                set(mmB, "posun druhého středu");
            const TMapCoordF second = SecondSolution(d);
            if (Placed(second) && nearPoint(second))
                set(mmSolution2, "druhé řešení");
        }
        break;
    case gmCircleLineIntersection:
        if (!Placed(d.A))
            set(mmCreation, "umístění středu kružnice");
        else if (!(d.Ra > 0))
            set(mmCreation, "zadání poloměru kružnice");
        else if (!Placed(d.B))
            set(mmCreation, "umístění prvního bodu přímky");
        else if (!Placed(d.C))
            set(mmCreation, "umístění druhého bodu přímky");
        else if (!d.Ib)
            set(mmCreation, "zadáná vzdálenost od přímky");
        else {
            if (nearCircle(d.A, d.Ra))
                set(mmRA, "změna poloměru");
            // Compared with its sign, so only the parallel on its own side is hit: for Rb = 5 a
            // pointer at distance -5 is 10 away from it.
            if (std::abs(SignedDistanceToLine(P, d.B, d.C) - d.Rb) < t)
                set(mmRB, "změna zdálenosti od první přímky");
            if (nearPoint(d.A))
                set(mmA, "posun středu kružnice");
            if (nearPoint(d.B))
                set(mmB, "posun prvního bodu přímky");
            if (nearPoint(d.C))
                set(mmC, "posun druhého bodu přímky");
            const TMapCoordF second = SecondSolution(d);
            if (Placed(second) && nearPoint(second))
                set(mmSolution2, "druhé řešení");
        }
        break;
    case gmVerticalLine:
        if (!Placed(d.A))
            set(mmCreation, "umístění prvního bodu přímky");
        else if (!Placed(d.B))
            set(mmCreation, "umístění druhého bodu přímky");
        else if (!d.Ia)
            set(mmCreation, "zadání posunu po přímce");
        else if (!d.Ib)
            set(mmCreation, "zadání vzdálenosti od přímky");
        else {
            // Ra is caught on the perpendicular at that station and Rb on the parallel at that
            // distance, the same two lines that WindowPaint draws.
            if (nearLine(Perpendicular(d.A, d.B, d.Ra, 1000)))
                set(mmRA, "změna posunu po přímce");
            if (nearLine(Parallel(d.A, d.B, d.Rb, 1000)))
                set(mmRB, "změna vzdálenosti od přímky");
            if (nearPoint(d.A))
                set(mmA, "posun prvního bodu přímky");
            if (nearPoint(d.B))
                set(mmB, "posun druhého bodu přímky");
        }
        break;
    case gmParalelLinesIntersection:
        if (!Placed(d.A))
            set(mmCreation, "umístění prvního bodu první přímky");
        else if (!Placed(d.B))
            set(mmCreation, "umístění druhého bodu první přímky");
        else if (!d.Ia)
            set(mmCreation, "zadání vzdálenosti od první přímky");
        else if (!Placed(d.C))
            set(mmCreation, "umístění prvního bodu druhé přímky");
        else if (!Placed(d.D))
            set(mmCreation, "umístění druhého bodu druhé přímky");
        else if (!d.Ib)
            set(mmCreation, "zadání vzdálenosti od druhé přímky");
        else {
            if (nearLine(Parallel(d.A, d.B, d.Ra, 1000)))
                set(mmRA, "změna vzdálenosti od první přímky");
            if (nearLine(Parallel(d.C, d.D, d.Rb, 1000)))
                set(mmRB, "změna vzdálenosti od druhé přímky");
            if (nearPoint(d.A))
                set(mmA, "posun prvního bodu první přímky");
            if (nearPoint(d.B))
                set(mmB, "posun druhého bodu první přímky");
            if (nearPoint(d.C))
                set(mmC, "posun prvního bodu druhé přímky");
            if (nearPoint(d.D))
                set(mmD, "posun druhého bodu druhé přímky");
        }
        break;
    case gmNone:
        break;
    }
    // Tested last and for every construction, so the solution wins over a point or line that
    // passes through it, for example a shift line that always contains it.
    const TMapCoordF solution = Solution(d);
    if (Placed(solution) && nearPoint(solution))
        set(mmSolution, "přijmout řešení");
    return r;
}

// ---- the pointer ----------------------------------------------------------------------------

void TOMGeodetic::CreationPress(const TMapCoordF& P)
{
    TGeodeticRec& d = FData;
    switch (d.GeodeticMode) {
    case gmCirclesIntersection:
        if (!Placed(d.A))
            d.A = P;
        else if (d.Ra == 0) {
            // The press is kept as the handle of the radius line. With A at (100, 100), a press at
            // (103, 104) gives Ra = 5 and C = (103, 104). A press exactly on the centre gives 0,
            // and the radius remains the missing step.
            d.C = P;
            d.Ra = CoordDistance(P, d.A);
            d.Ia = true;
        } else if (!Placed(d.B))
            d.B = P;
        else if (d.Rb == 0) {
            d.D = P;
            d.Rb = CoordDistance(P, d.B);
            d.Ib = true;
        }
        break;
    case gmCircleLineIntersection:
        if (!Placed(d.A))
            d.A = P;
        else if (d.Ra == 0) {
            // C is a point of the line in this construction, so the radius handle goes to D, which
            // is otherwise free.
            d.D = P;
            d.Ra = CoordDistance(P, d.A);
            d.Ia = true;
        } else if (!Placed(d.B))
            d.B = P;
        else if (!Placed(d.C))
            d.C = P;
        else if (!d.Ib) {
            // The sign keeps the side of the line on which the user clicked.
            d.Rb = SignedDistanceToLine(P, d.B, d.C);
            d.Ib = true;
        }
        break;
    case gmVerticalLine:
        if (!Placed(d.A))
            d.A = P;
        else if (!Placed(d.B))
            d.B = P;
        else if (!d.Ia) {
            // Two clicks give the two values separately: this one takes only the position along
            // the line, the next one only the distance from it.
            d.Ra = StationOnAbscissa(P, d.A, d.B);
            d.Ia = true;
        } else if (!d.Ib) {
            d.Rb = SignedDistanceToLine(P, d.A, d.B);
            d.Ib = true;
        }
        break;
    case gmParalelLinesIntersection:
        if (!Placed(d.A))
            d.A = P;
        else if (!Placed(d.B))
            d.B = P;
        else if (!d.Ia) {
            // The flag, not the value, marks the step as done; a press on the line itself gives a
            // shift of 0, which is accepted.
            d.Ra = SignedDistanceToLine(P, d.A, d.B);
            d.Ia = true;
        } else if (!Placed(d.C))
            d.C = P;
        else if (!Placed(d.D))
            d.D = P;
        else if (!d.Ib) {
            d.Rb = SignedDistanceToLine(P, d.C, d.D);
            d.Ib = true;
        }
        break;
    case gmNone:
        break;
    }
    d.ActiveCoord = P;
    d.ActiveMode = mmCreation;
    SettleActiveMode();
    // Reset before the step is stored, because SaveToMemory copies the whole record and Undo would
    // otherwise bring the unfinished gesture back.
    d.MovingMode = mmNone;
    SaveToMemory(FHint);
    RedrawModesAndControls();
}

void TOMGeodetic::SettleActiveMode()
{
    // HitTest without a window has a tolerance of 0, so no part can be hit; it then answers only
    // whether a step is still missing. Nothing changes until the construction is complete.
    if (FData.ActiveMode != mmCreation || HitTest(nullptr, TMapCoordF()).Mode == mmCreation)
        return;
    // Indexed by the construction: the point placed last becomes the active one, which is what a
    // later SnapTo moves. For two shifted lines, for example, it is D.
    static const TGMovingMode last[] = {mmNone, mmB, mmC, mmB, mmD};
    FData.ActiveMode = last[FData.GeodeticMode];
}

void TOMGeodetic::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    TGeodeticRec& d = FData;
    // A press during a drag is ignored, so the start values of that drag survive.
    if (d.MovingMode != mmNone)
        return;
    const THit hit = HitTest(MapWin, RP);
    FHint = hit.Hint;
    d.MovingMode = hit.Mode;
    switch (hit.Mode) {
    case mmCreation:
        CreationPress(RP);
        break;
    case mmA:
    case mmB:
    case mmC:
    case mmD: {
        // The index relies on mmA to mmD being consecutive enumerators in this order. The drag
        // starts from the point's own position, not from the press, which may be a few pixels
        // away.
        const TMapCoordF* points[] = {&d.A, &d.B, &d.C, &d.D};
        d.MP1 = *points[hit.Mode - mmA];
        d.ActiveMode = hit.Mode;
        break;
    }
    case mmRA:
    case mmRB:
        d.MR1 = hit.Mode == mmRA ? d.Ra : d.Rb;
        // Where the handle goes when the value is released without a move.
        d.MP1 = hit.Mode == mmRA ? (d.GeodeticMode == gmCirclesIntersection ? d.C : d.D) : d.D;
        break;
    case mmSolution:
        // A press on the solution begins no drag, and the mode must be free again for the next
        // press; accepting happens on the double click.
        d.MovingMode = mmNone;
        break;
    case mmSolution2:
        d.SC = !d.SC;
        SaveToMemory(u("druhé řešení"));
        RedrawModesAndControls();
        d.MovingMode = mmNone;
        break;
    case mmNone:
        break;
    }
    // The release writes MP2 or MR2 back, so they start at the old values: a press and release
    // without a move leaves the part exactly where it was.
    d.MP2 = d.MP1;
    d.MR2 = d.MR1;
}

double TOMGeodetic::DraggedValue(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P) const
{
    const TGeodeticRec& d = FData;
    const double t = Tolerance(MapWin);
    const bool ra = d.MovingMode == mmRA;
    switch (d.GeodeticMode) {
    case gmCirclesIntersection:
        // A radius is the plain distance from its own centre, never negative and not trimmed to
        // zero.
        return CoordDistance(P, ra ? d.A : d.B);
    case gmCircleLineIntersection:
        return ra ? CoordDistance(P, d.A) : TrimToZero(SignedDistanceToLine(P, d.B, d.C), t);
    case gmVerticalLine: {
        if (!ra)
            return TrimToZero(SignedDistanceToLine(P, d.A, d.B), t);
        const double length = CoordDistance(d.A, d.B);
        const double station = TrimToZero(StationOnAbscissa(P, d.A, d.B), t);
        // The station catches both ends of the base line. With A and B 50 m apart and a tolerance
        // of 0.5 m, 0.3 becomes 0 and 49.7 becomes the exact length. With trimming off it keeps
        // the measured value.
        return Trim() && std::abs(station - length) < t ? length : station;
    }
    case gmParalelLinesIntersection:
        // Each shift is measured from its own line, Ra from A-B and Rb from C-D.
        return ra ? TrimToZero(SignedDistanceToLine(P, d.A, d.B), t)
                  : TrimToZero(SignedDistanceToLine(P, d.C, d.D), t);
    case gmNone:
        break;
    }
    return 0;
}

void TOMGeodetic::StatusMessage(const QString& Text) const
{
    // Does nothing without a map, a GUI or a main form, so a drag works without a status line.
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    if (IMapMainForm* form = gui ? gui->GetMainForm() : nullptr)
        form->StatusMessage(Text);
}

void TOMGeodetic::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    TGeodeticRec& d = FData;
    switch (d.MovingMode) {
    case mmNone: {
        const THit hit = HitTest(MapWin, RP);
        // Stored on every hover and press; whatever finishes the gesture passes it to SaveToMemory
        // as the caption.
        FHint = hit.Hint;
        switch (hit.Mode) {
        case mmCreation:
            SetWindowsCursor(MapCursor(QStringLiteral("CUR_CROSS")), true);
            break;
        case mmA:
        case mmB:
        case mmC:
        case mmD:
            SetWindowsCursor(MapCursor(QStringLiteral("CUR_CROSSMOVE")), true);
            break;
        case mmRA:
        case mmRB:
            SetWindowsCursor(MapCursor(QStringLiteral("CUR_CROSSLR")), true);
            break;
        case mmSolution:
        case mmSolution2:
            SetWindowsCursor(MapCursor(QStringLiteral("CUR_CROSSSELECT")), true);
            break;
        case mmNone:
            SetWindowsCursor(0, true);
            break;
        }
        break;
    }
    case mmCreation:
        SetWindowsCursor(MapCursor(QStringLiteral("CUR_CROSS")), true);
        break;
    case mmRA:
    case mmRB: {
        // XOR drawing erases by drawing the same figure again. This must happen while MR2 and MP2
        // still hold the previous values; changed first, they would leave the old figure on the
        // screen and add another.
        if (FFeedbackShown)
            DrawDragFeedback(MapWin);
        d.MR2 = DraggedValue(MapWin, RP);
        d.MP2 = RP;
        TCoordFormat format = cfJTSKmm;
        if (const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr)
            format = cfg->GetCoordFormat();
        // A radius is announced as a size, the other values as a shift. The number shown is the
        // new value itself, not its difference from the start.
        const bool radius = d.GeodeticMode == gmCirclesIntersection ||
                            (d.GeodeticMode == gmCircleLineIntersection && d.MovingMode == mmRA);
        StatusMessage((radius ? u("poloměr na ") : u("posunout o ")) + FormatDistance(format, d.MR2));
        // Nothing is drawn while the value equals the starting one. FFeedbackShown then stays
        // false, and neither the next move nor the release tries to erase.
        if (std::abs(d.MR2 - d.MR1) >= Zero)
            DrawDragFeedback(MapWin);
        break;
    }
    case mmA:
    case mmB:
    case mmC:
    case mmD:
        if (FFeedbackShown)
            DrawDragFeedback(MapWin);
        d.MP2 = RP;
        // Here the message shows the difference from the start: from (100, 200) to (103, 198) it
        // is 3 and -2.
        StatusMessage(u("posunout o ") + FormatCoordM(d.MP2 - d.MP1, QStringLiteral("dY=%s, dX=%s")));
        if (!Equal(d.MP2, d.MP1))
            DrawDragFeedback(MapWin);
        break;
    case mmSolution:
    case mmSolution2:
        break;
    }
}

void TOMGeodetic::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)RP;
    (void)Shift;
    TGeodeticRec& d = FData;
    // The last figure is erased while MovingMode still names the dragged part. DrawDragFeedback
    // chooses the figure by it and would draw nothing after the reset below. The release position
    // is not used: the result comes from the last move.
    if (FFeedbackShown)
        DrawDragFeedback(MapWin);
    switch (d.MovingMode) {
    case mmA:
        d.A = d.MP2;
        break;
    case mmB:
        d.B = d.MP2;
        break;
    case mmC:
        d.C = d.MP2;
        break;
    case mmD:
        d.D = d.MP2;
        break;
    case mmRA:
        d.Ra = d.MR2;
        // The handle follows the pointer so that the radius line points to where the user let go.
        // It is C for two circles and D for a circle and a line. In the remaining constructions
        // the handle is not written, since C and D may be points of the second line.
        if (d.GeodeticMode == gmCirclesIntersection)
            d.C = d.MP2;
        else if (d.GeodeticMode == gmCircleLineIntersection)
            d.D = d.MP2;
        break;
    case mmRB:
        d.Rb = d.MR2;
        // Only two circles have a handle for Rb. With a circle and a line, D belongs to Ra and
        // must stay.
        if (d.GeodeticMode == gmCirclesIntersection)
            d.D = d.MP2;
        break;
    default:
        break;
    }
    // Without a drag there is nothing to store; a release after a creation press also ends here,
    // its step having been stored by the press.
    if (d.MovingMode == mmNone || d.MovingMode == mmSolution || d.MovingMode == mmSolution2)
        return;
    d.MovingMode = mmNone;
    SaveToMemory(FHint);
    RedrawModesAndControls();
}

void TOMGeodetic::SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                         const TSnapInfo& SnapInfo)
{
    (void)SnapType;
    (void)SnapInfo;
    TGeodeticRec& d = FData;
    switch (d.MovingMode) {
    case mmNone:
        // The question is only whether a step is missing, which does not depend on the pointer, so
        // the origin is passed. The snapped point then enters as an ordinary press.
        if (HitTest(MapWin, TMapCoordF()).Mode == mmCreation) {
            d.ActiveCoord = RP;
            PointingDeviceDown(MapWin, RP, false);
            return;
        }
        // Only a point or a value can jump; a step still being created has
        // nothing to move.
        if (d.ActiveMode < mmA || d.ActiveMode > mmRB)
            return;
        // From here a drag of the active part is imitated: the start values are set as a press
        // would set them, then one move and one release follow.
        d.MovingMode = d.ActiveMode;
        // The active point jumps from where it is; no drag began with a press.
        switch (d.ActiveMode) {
        case mmA:
            d.MP1 = d.A;
            break;
        case mmB:
            d.MP1 = d.B;
            break;
        case mmC:
            d.MP1 = d.C;
            break;
        case mmD:
            d.MP1 = d.D;
            break;
        default:
            break;
        }
        d.MP2 = d.MP1;
        d.MR1 = d.MR2 = d.ActiveMode == mmRA ? d.Ra : d.Rb;
        // The order matters: the move computes MP2 and MR2 from the snapped point, and the release
        // takes them over, erases the feedback and stores one undo step.
        PointingDeviceMove(MapWin, RP, false);
        PointingDeviceUp(MapWin, RP, false);
        break;
    case mmA:
    case mmB:
    case mmC:
    case mmD:
    case mmRA:
    case mmRB:
        // A point snapped during a real drag ends it there; the start values come from the press
        // that began it.
        PointingDeviceMove(MapWin, RP, false);
        PointingDeviceUp(MapWin, RP, false);
        break;
    default:
        break;
    }
}

void TOMGeodetic::PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                         bool Shift)
{
    (void)Shift;
    if (HitTest(MapWin, RP).Mode != mmSolution)
        return;
    // The result is handed over before the mode is deactivated, because Accept finds the receiver
    // as the running mode beneath this one.
    Accept();
    if (const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr)
        omd->ModeDeactivate(omGeodetic);
}

// ---- painting ----------------------------------------------------------------------------------

void TOMGeodetic::DrawDragFeedback(const std::shared_ptr<IMapWindow>& MapWin)
{
    const std::shared_ptr<IXORCanvas> xc = XorCanvasOf(MapWin);
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    // Each call switches the figure on or off. The flag is flipped even when there is no canvas or
    // projection, so calls for showing and erasing stay paired.
    FFeedbackShown = !FFeedbackShown;
    if (!xc || !pr)
        return;
    const TGeodeticRec& d = FData;
    // The reach of the lines is set in pixels and converted to the ground, so they look equally
    // long at every zoom.
    const double l = LinePixels * pr->OnePixelSize();
    xc->SetColor(XorColor);
    xc->SetWidth(1);
    const TPointSize mark = SensitivityMarkSize(Sensitivity());
    const auto line = [&](const TAbscissa& S) { xc->DrawLine(S.P1, S.P2); };
    const auto point = [&] { xc->DrawPoint(d.MP2, ptFullRect, mark); };
    switch (d.GeodeticMode) {
    case gmCirclesIntersection:
        // The figures use MP2 or MR2 in place of the dragged part and the stored values for the
        // rest, so FData's own points and values stay unchanged until the release.
        if (d.MovingMode == mmA || d.MovingMode == mmB) {
            xc->DrawCircle(d.MP2, d.MovingMode == mmA ? d.Ra : d.Rb);
            point();
        } else if (d.MovingMode == mmRA || d.MovingMode == mmRB)
            xc->DrawCircle(d.MovingMode == mmRA ? d.A : d.B, d.MR2);
        break;
    case gmCircleLineIntersection:
        switch (d.MovingMode) {
        case mmA:
            xc->DrawCircle(d.MP2, d.Ra);
            point();
            break;
        case mmB:
            line(Parallel(d.MP2, d.C, d.Rb, l));
            point();
            break;
        case mmC:
            line(Parallel(d.B, d.MP2, d.Rb, l));
            point();
            break;
        case mmRA:
            xc->DrawCircle(d.A, d.MR2);
            break;
        case mmRB:
            line(Parallel(d.B, d.C, d.MR2, l));
            break;
        default:
            break;
        }
        break;
    case gmVerticalLine:
        switch (d.MovingMode) {
        // Moving either base point turns the line, so both the parallel and the perpendicular are
        // shown. A change of one value shows just the line it shifts.
        case mmA:
            line(Parallel(d.MP2, d.B, d.Rb, l));
            line(Perpendicular(d.MP2, d.B, d.Ra, l));
            point();
            break;
        case mmB:
            line(Parallel(d.A, d.MP2, d.Rb, l));
            line(Perpendicular(d.A, d.MP2, d.Ra, l));
            point();
            break;
        case mmRA:
            line(Perpendicular(d.A, d.B, d.MR2, l));
            break;
        case mmRB:
            line(Parallel(d.A, d.B, d.MR2, l));
            break;
        default:
            break;
        }
        break;
    // Each drag affects only its own line: A, B and Ra the first, C, D and Rb the second.
    case gmParalelLinesIntersection:
        switch (d.MovingMode) {
        case mmA:
            line(Parallel(d.MP2, d.B, d.Ra, l));
            point();
            break;
        case mmB:
            line(Parallel(d.A, d.MP2, d.Ra, l));
            point();
            break;
        case mmC:
            line(Parallel(d.MP2, d.D, d.Rb, l));
            point();
            break;
        case mmD:
            line(Parallel(d.C, d.MP2, d.Rb, l));
            point();
            break;
        case mmRA:
            line(Parallel(d.A, d.B, d.MR2, l));
            break;
        case mmRB:
            line(Parallel(d.C, d.D, d.MR2, l));
            break;
        default:
            break;
        }
        break;
    case gmNone:
        break;
    }
}

void TOMGeodetic::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    const IMapProjectionPtr pr = MC.Projection();
    if (!pr)
        return;
    const TGeodeticRec& d = FData;
    const double pixel = pr->OnePixelSize();
    const double l = LinePixels * pixel;
    // A suspended mode paints its lines, marks and texts in a single colour, so each of them takes
    // its colour through this function.
    const auto colour = [this](uint32_t C) { return FActive ? C : SuspendedColor; };
    MC.Pen()->SetDashStyle(dsSolid);
    MC.Pen()->SetWidth(TMapSize{PenPoints, muPoint});
    MC.Pen()->SetStartCap(lcNone);
    MC.Pen()->SetEndCap(lcNone);
    TMapFontStyles bold;
    bold.Include(fsBold);
    MC.Font()->Assign(QStringLiteral("Arial"), TMapSize{8, muPoint}, bold, TJustification{jhCenter, jvCenter},
                      TMapSize{6, muPoint}, 0x00FFFFFF, colour(0xFF000000));
    const TPointSize mark = SensitivityMarkSize(Sensitivity());
    const auto line = [&](const TAbscissa& S, uint32_t C) {
        MC.Pen()->SetColor(colour(C));
        MC.DrawLine(S.P1, S.P2);
    };
    const auto segment = [&](const TMapCoordF& P, const TMapCoordF& Q, uint32_t C) { line({P, Q}, C); };
    const auto label = [&](const TMapCoordF& At, double Value) {
        // Short distances get no label, since the text would cover them: 2 m at 0.5 m per pixel is
        // 4 pixels and is labelled only if LabelMinPixels is below 4. The absolute value lets
        // negative shifts be labelled too.
        if (pixel > 0 && std::abs(Value) / pixel > LabelMinPixels)
            MC.DrawString(At, -pr->Rotation(), 1, 0, ValueLabel(Value, pixel));
    };
    const auto pointMark = [&](const TMapCoordF& P) {
        if (Placed(P))
            MC.DrawPoint(P, colour(PointColor), ptFullRect, mark, 0, 0);
    };
    const auto middle = [](const TMapCoordF& P, const TMapCoordF& Q) { return InterpolateCoord(P, Q, 0.5); };
    // A circle with its radius line towards the handle (0, 0 when none).
    const auto circle = [&](const TMapCoordF& Centre, double R, const TMapCoordF& Handle) {
        if (!Placed(Centre))
            return;
        // Until the radius is given, only the centre is marked.
        if (R > 0) {
            MC.Pen()->SetColor(colour(CircleColor));
            MC.DrawCircle(Centre, R);
            if (FShowDistances) {
                const TMapCoordF towards = Placed(Handle) ? Handle : TMapCoordF();
                const double len = CoordDistance(Centre, towards);
                if (len >= Zero) {
                    // The line ends on the circle even if the handle does not lie on it, as after
                    // a typed radius. For centre (100, 100), handle (103, 104) and R = 10 the
                    // length is 5, the factor 2 and the end (106, 108). The test above prevents
                    // division by zero.
                    const TMapCoordF end = InterpolateCoord(Centre, towards, R / len);
                    segment(Centre, end, LineColor);
                    label(middle(Centre, end), R);
                }
            }
        }
        pointMark(Centre);
    };
    // The line through P and Q, its parallel at Offset and, with distances,
    // the perpendicular from P to the parallel with its label.
    const auto shiftedLine = [&](const TMapCoordF& P, const TMapCoordF& Q, double Offset) {
        if (!Placed(P) || !Placed(Q))
            return;
        // An offset of 0 gives the line itself; the second line drawn is the shifted one that
        // enters the intersection.
        line(Parallel(P, Q, 0, l), LineColor);
        line(Parallel(P, Q, Offset, l), CircleColor);
        if (FShowDistances) {
            // Station 0 puts the foot level with P, so the segment is perpendicular to the line
            // and its length is the shift.
            const TMapCoordF foot = CoordFromAbscissa(P, Q, 0, Offset);
            segment(P, foot, LineColor);
            label(middle(P, foot), Offset);
        }
    };
    switch (d.GeodeticMode) {
    case gmCirclesIntersection:
        circle(d.A, d.Ra, d.C);
        circle(d.B, d.Rb, d.D);
        break;
    case gmCircleLineIntersection:
        circle(d.A, d.Ra, d.D);
        shiftedLine(d.B, d.C, d.Rb);
        pointMark(d.B);
        pointMark(d.C);
        break;
    case gmVerticalLine:
        // Painted as soon as both points exist. While Ra and Rb are still 0, the parallel lies on
        // the base line and the perpendicular passes through A.
        if (Placed(d.A) && Placed(d.B)) {
            line(Parallel(d.A, d.B, 0, l), LineColor);
            line(Parallel(d.A, d.B, d.Rb, l), CircleColor);
            line(Perpendicular(d.A, d.B, d.Ra, l), LineColor);
            if (FShowDistances) {
                const TMapCoordF station = CoordFromAbscissa(d.A, d.B, d.Ra, 0);
                // The first label stands halfway along the distance from A, the second halfway
                // along the perpendicular that leads to the solution.
                label(middle(d.A, station), d.Ra);
                label(middle(station, CoordFromAbscissa(d.A, d.B, d.Ra, d.Rb)), d.Rb);
            }
        }
        pointMark(d.A);
        pointMark(d.B);
        break;
    case gmParalelLinesIntersection:
        shiftedLine(d.A, d.B, d.Ra);
        shiftedLine(d.C, d.D, d.Rb);
        for (const TMapCoordF& p : {d.A, d.B, d.C, d.D})
            pointMark(p);
        break;
    case gmNone:
        break;
    }
    // Drawn last, so the mark lies over the lines that meet in it. Only the chosen solution gets a
    // mark.
    const TMapCoordF solution = GetSolution();
    if (Placed(solution))
        MC.DrawPoint(solution, colour(SolutionColor), ptFullCircle, SolutionSizes[Sensitivity()], 0, 0);
}

// ---- registration -------------------------------------------------------------------------

void RegisterGeodeticModeClass()
{
    RegisterClassCreator(QStringLiteral("TOMGeodetic"), [](QVariantMap& Params) {
        // Map is looked up when the creator is called, not when it is registered, so this function
        // may run before the map exists. False reports that no dispatcher was there to take the
        // mode.
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        if (!omd)
            return false;
        // Without the parameter "Mode" the class is registered for omGeodetic.
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode"), int(omGeodetic)).toInt()),
                          QStringLiteral("TOMGeodetic"),
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<TOMGeodetic>(Mode, Action);
                          });
        return true;
    });
}
