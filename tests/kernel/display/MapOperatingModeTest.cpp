// The operating-mode base: its neutral answers, the edit commands and the
// active rectangle handed to the mode beneath it through a dispatcher
// double, and the frame helpers of the transforming modes.
#include "kernel/display/MapOperatingMode.h"

#include "kernel/base/Geometry.h"
#include "kernel/display/OverlayDoubles.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <vector>

namespace mapoperatingmodetest {

namespace {

using namespace karbo::test;

constexpr double Pi = std::numbers::pi;

// A dispatcher whose chain of running modes the test sets, bottom first.
class TOmdDouble : public IMapOMD
{
public:
    void RefreshCfg() override {}
    // The top of the chain is its last element; an empty chain answers omNone.
    TOperatingModeType ActiveMode() override { return Chain.empty() ? omNone : Chain.back()->GetModeType(); }
    IOperatingModePtr GetRunningMode(TOperatingModeType ModeType) override
    {
        for (const auto& m : Chain)
            if (m->GetModeType() == ModeType)
                return m;
        return nullptr;
    }
    IOperatingModePtr GetRunningPreviousMode(const IOperatingMode* Mode) override
    {
        // Starts at 1 because the bottom mode has nothing beneath it. That mode, like one that is
        // not in the chain at all, gets null.
        for (size_t i = 1; i < Chain.size(); ++i)
            if (Chain[i].get() == Mode)
                return Chain[i - 1];
        return nullptr;
    }
    bool GetTrim() override { return Trim; }

    // Holds shared ownership, so a mode stays alive for as long as it is listed here.
    std::vector<IOperatingModePtr> Chain;
    bool Trim = true;
};

// An editing mode that answers every edit question alike and counts the
// commands that reach it.
class TEditModeDouble : public TOperatingMode
{
public:
    // Allow drives the nine Can questions and nothing else. The commands are recorded even when it
    // is false, which lets a test tell a refused question from a command that was not passed on.
    TEditModeDouble(bool Allow) : TOperatingMode(omEditLine, dbaGrfEdit), FAllow(Allow) {}
    bool CanDeleteSelect() override { return FAllow; }
    bool CanCutSelect() override { return FAllow; }
    bool CanCopySelect() override { return FAllow; }
    bool CanPasteSelect() override { return FAllow; }
    bool CanUndo() override { return FAllow; }
    bool CanRedo() override { return FAllow; }
    bool CanSelectAll() override { return FAllow; }
    bool CanUnselectAll() override { return FAllow; }
    bool CanInvertSelect() override { return FAllow; }
    void DeleteSelect() override { Commands << QStringLiteral("DeleteSelect"); }
    // The objects argument is ignored, so the tests may pass null to the three clipboard commands.
    void CutSelect(const std::shared_ptr<IMapObjects>&) override { Commands << QStringLiteral("CutSelect"); }
    void CopySelect(const std::shared_ptr<IMapObjects>&) override { Commands << QStringLiteral("CopySelect"); }
    void PasteSelect(const std::shared_ptr<IMapObjects>&) override { Commands << QStringLiteral("PasteSelect"); }
    void Undo() override { Commands << QStringLiteral("Undo"); }
    void Redo() override { Commands << QStringLiteral("Redo"); }
    QString UndoCaption() override { return QStringLiteral("Posun vrcholu"); }
    QString RedoCaption() override { return QStringLiteral("Smazání vrcholu"); }
    void SelectAll() override { Commands << QStringLiteral("SelectAll"); }
    void UnselectAll() override { Commands << QStringLiteral("UnselectAll"); }
    void InvertSelect() override { Commands << QStringLiteral("InvertSelect"); }
    bool IsActiveRect() override { return true; }
    TMapRectF ActiveRect(float Angle) override
    {
        // Adding 1 to the angle shows that the caller's value came through and that this mode's
        // answer came back: 0.25 in gives 1.25 out.
        return {TMapCoordF(-740100, -1045200), TMapCoordF(-740000, -1045000), Angle + 1};
    }

    QStringList Commands;

private:
    bool FAllow;
};

// The order of the members matters. The constructor body uses Map, so the registry has to be built
// before it runs, and being declared first it is also destroyed after Omd.
struct TModeFixture
{
    TOverlayRegistry Registry;
    std::shared_ptr<TOmdDouble> Omd = std::make_shared<TOmdDouble>();
    TModeFixture() { Map->SetOMD(Omd); }
};

// True only if all nine questions give Expected. With false it therefore means that nothing is
// allowed, not merely that something is refused.
bool AllCanQuestions(IOperatingMode& M, bool Expected)
{
    return M.CanDeleteSelect() == Expected && M.CanCutSelect() == Expected && M.CanCopySelect() == Expected &&
           M.CanPasteSelect() == Expected && M.CanUndo() == Expected && M.CanRedo() == Expected &&
           M.CanSelectAll() == Expected && M.CanUnselectAll() == Expected && M.CanInvertSelect() == Expected;
}

// Issues each of the nine edit commands once, without asking the matching Can question first. The
// table test below counts on that number.
void AllCommands(IOperatingMode& M)
{
    M.DeleteSelect();
    M.CutSelect(nullptr);
    M.CopySelect(nullptr);
    M.PasteSelect(nullptr);
    M.Undo();
    M.Redo();
    M.SelectAll();
    M.UnselectAll();
    M.InvertSelect();
}

TEST(OperatingMode, AModeWithoutOverridesAllowsNothingAndIgnoresThePointer)
{
    TModeFixture f;
    const auto window = f.Registry.Windows().Place(1);
    const auto mode = TOperatingMode::Create<TOperatingMode>(omZoom, dbaNone);
    // The mode stands alone in the chain, so the answers that follow are its own and cannot come
    // from a mode beneath it.
    f.Omd->Chain = {mode};
    EXPECT_EQ(mode->GetModeType(), omZoom);
    EXPECT_EQ(mode->GetAction(), dbaNone);
    EXPECT_FALSE(mode->GetInheritedActions());
    EXPECT_FALSE(mode->GetShift());
    EXPECT_TRUE(mode->Hint().isEmpty());
    EXPECT_TRUE(AllCanQuestions(*mode, false));
    EXPECT_FALSE(mode->CanPopup());
    EXPECT_FALSE(mode->CanAccept());
    EXPECT_FALSE(mode->CanClear());
    // The one Can question that a bare mode answers with yes.
    EXPECT_TRUE(mode->CanFinish());
    EXPECT_TRUE(mode->CanSnap().IsEmpty());
    EXPECT_TRUE(mode->ActiveCoord().IsNull());
    EXPECT_TRUE(mode->SnapOutline().isEmpty());
    EXPECT_TRUE(mode->UndoCaption().isEmpty());
    EXPECT_TRUE(mode->RedoCaption().isEmpty());
    const TMapCoordF p(-740000, -1045000);
    mode->PointingDeviceMove(window, p, true);
    mode->PointingDeviceDown(window, p, false);
    mode->PointingDeviceUp(window, p, false);
    mode->PointingDeviceClick(window, p, false);
    mode->PointingDeviceDblClick(window, p, false);
    mode->PointingDeviceEnter(window);
    mode->PointingDeviceLeave(window);
    mode->SnapTo(window, p, stClick, {});
    mode->Popup(window, p);
    TRecordingCanvas canvas;
    mode->WindowPaint(window, canvas);
    EXPECT_TRUE(canvas.Empty());
    // Neither the pointer events nor the snap and popup calls above may have asked for a redraw of
    // the map or of the modes.
    EXPECT_EQ(window->MapRedraws + window->ModeRedraws, 0);
    EXPECT_TRUE(window->Memories.isEmpty());
    EXPECT_TRUE(window->GetProjection()->Center() == TMapCoordF(-740000, -1045000));
}

// The hooks of creation and destruction reach the class that was made.
class THookedMode : public TOperatingMode
{
public:
    // The log is not owned and is written to during destruction, so it must outlive the mode.
    THookedMode(QStringList* Log) : TOperatingMode(omMoveView, dbaNone), FLog(Log) {}

protected:
    // A virtual call made from the base constructor would still run the base version. The hook
    // reaches this class only if it is called once the object is complete, which is why modes are
    // made through Create.
    void DoOnCreate() override
    {
        *FLog << QStringLiteral("create");
        FHint = QStringLiteral("Posun pohledu");
    }
    void DoOnDestroy() override { *FLog << QStringLiteral("destroy"); }

private:
    QStringList* FLog;
};

TEST(OperatingMode, TheCreationAndDestructionHooksReachTheSubclass)
{
    QStringList log;
    {
        // The only owner lives in this block, so the mode ends at the closing brace while the log
        // is still there to be read.
        const auto mode = TOperatingMode::Create<THookedMode>(&log);
        EXPECT_EQ(log, QStringList{QStringLiteral("create")});
        EXPECT_EQ(mode->Hint(), QStringLiteral("Posun pohledu"));
    }
    EXPECT_EQ(log, (QStringList{QStringLiteral("create"), QStringLiteral("destroy")}));
}

// The fields answers and reaches are separate because they can differ. With the flag on and a
// refusing mode beneath, the Can questions say no, yet commands sent anyway still arrive.
struct TInheritCase
{
    const char* name;
    bool inherited;
    int previous; // 0 none, 1 allowing, 2 refusing
    bool answers;
    bool reaches;
};
void PrintTo(const TInheritCase& c, std::ostream* os) { *os << c.name; }

class OperatingModeInherits : public ::testing::TestWithParam<TInheritCase>
{
};

TEST_P(OperatingModeInherits, EditCommandsPassToThePreviousModeOnlyWithTheFlag)
{
    const TInheritCase& c = GetParam();
    TModeFixture f;
    const auto top = TOperatingMode::Create<TOperatingMode>(omZoom, dbaNone);
    top->SetInheritedActions(c.inherited);
    std::shared_ptr<TEditModeDouble> edit;
    if (c.previous != 0) {
        edit = TOperatingMode::Create<TEditModeDouble>(c.previous == 1);
        // Pushed before the top mode, as the chain runs from the bottom up and the previous mode
        // is the element just before.
        f.Omd->Chain.push_back(edit);
    }
    f.Omd->Chain.push_back(top);
    // Asked of the top mode, which has no edit answers of its own, so a yes can come only from the
    // mode beneath.
    EXPECT_TRUE(AllCanQuestions(*top, c.answers));
    AllCommands(*top);
    if (edit) {
        // All nine commands or none. Without a previous mode there is nothing to count, and the
        // case shows only that the calls do no harm.
        EXPECT_EQ(edit->Commands.size(), c.reaches ? 9 : 0);
    }
    // Captions depend on the flag and on there being a previous mode, not on its permission: the
    // refusing mode still supplies "Posun vrcholu".
    const bool captions = c.inherited && c.previous != 0;
    EXPECT_EQ(top->UndoCaption(), captions ? QStringLiteral("Posun vrcholu") : QString());
    EXPECT_EQ(top->RedoCaption(), captions ? QStringLiteral("Smazání vrcholu") : QString());
}

// Covers the full product of the flag, on or off, with no previous mode, an allowing one and a
// refusing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, OperatingModeInherits,
    ::testing::Values(TInheritCase{"FlagOnNoPrevious", true, 0, false, false},
                      TInheritCase{"FlagOnPreviousAllows", true, 1, true, true},
                      TInheritCase{"FlagOnPreviousRefuses", true, 2, false, true},
                      TInheritCase{"FlagOffNoPrevious", false, 0, false, false},
                      TInheritCase{"FlagOffPreviousAllows", false, 1, false, false},
                      TInheritCase{"FlagOffPreviousRefuses", false, 2, false, false}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST(OperatingMode, UndoReachesTheEditingModeBeneathATemporaryMode)
{
    TModeFixture f;
    const auto edit = TOperatingMode::Create<TEditModeDouble>(true);
    const auto zoom = TOperatingMode::Create<TOperatingMode>(omZoom, dbaNone);
    // Without this flag the zoom mode would keep Undo to itself, even with the editing mode
    // directly beneath it.
    zoom->SetInheritedActions(true);
    f.Omd->Chain = {edit, zoom};
    ASSERT_TRUE(zoom->CanUndo());
    zoom->Undo();
    EXPECT_EQ(edit->Commands, QStringList{QStringLiteral("Undo")});
    // Without a dispatcher nothing is passed on.
    Map->SetOMD(nullptr);
    EXPECT_FALSE(zoom->CanUndo());
    zoom->Undo();
    // Still the single Undo from before; the second call found no dispatcher and went nowhere.
    EXPECT_EQ(edit->Commands.size(), 1);
}

TEST(OperatingMode, TheActiveRectangleComesFromThePreviousModeWhateverTheFlag)
{
    TModeFixture f;
    const auto view = TOperatingMode::Create<TOperatingMode>(omMoveView, dbaNone);
    f.Omd->Chain = {view};
    EXPECT_FALSE(view->IsActiveRect());
    // With no mode beneath, the result has null corners, but the angle passed in is kept.
    const TMapRectF none = view->ActiveRect(0.25f);
    EXPECT_TRUE(none.P1.IsNull());
    EXPECT_TRUE(none.P2.IsNull());
    EXPECT_FLOAT_EQ(none.Angle, 0.25f);

    const auto edit = TOperatingMode::Create<TEditModeDouble>(true);
    f.Omd->Chain = {edit, view};
    // Guards the point of the test: the flag is off, so the rectangle below is handed through
    // where the edit commands would not be.
    ASSERT_FALSE(view->GetInheritedActions());
    EXPECT_TRUE(view->IsActiveRect());
    const TMapRectF r = view->ActiveRect(0.25f);
    EXPECT_TRUE(r.P1 == TMapCoordF(-740100, -1045200));
    EXPECT_TRUE(r.P2 == TMapCoordF(-740000, -1045000));
    EXPECT_FLOAT_EQ(r.Angle, 1.25f);
}

// Brings the static window helpers into the public part so that the test can call them without
// creating a mode.
class TRedrawingMode : public TOperatingMode
{
public:
    TRedrawingMode() : TOperatingMode(omGrfSelect, dbaNone) {}
    using TOperatingMode::RedrawActiveWindowModes;
    using TOperatingMode::RedrawModesAndControls;
    using TOperatingMode::SetWindowsCursor;
};

TEST(OperatingMode, WindowHelpersReachTheWindowsAndTheTools)
{
    TModeFixture f;
    const auto w0 = f.Registry.Windows().Place(0);
    // Windows are placed at 0 and 2 and none at 1, so the helper has to reach both across the gap.
    const auto w2 = f.Registry.Windows().Place(2);
    f.Registry.Windows().Active = w2;
    TRedrawingMode::RedrawModesAndControls();
    EXPECT_EQ(w0->ModeRedraws, 1);
    EXPECT_EQ(w2->ModeRedraws, 1);
    EXPECT_EQ(f.Registry.Gui->ControlRefreshes, 1);
    TRedrawingMode::RedrawActiveWindowModes();
    // Only the active window w2 is redrawn this time; w0 keeps its count from the call before.
    EXPECT_EQ(w0->ModeRedraws, 1);
    EXPECT_EQ(w2->ModeRedraws, 2);
    TRedrawingMode::SetWindowsCursor(-3, true);
    // The whole list is compared, so the cursor must have been set exactly once, with the number
    // and the immediate flag unchanged.
    EXPECT_EQ(f.Registry.Windows().Cursors, QList<int16_t>{-3});
    EXPECT_EQ(f.Registry.Windows().CursorsImmediately, QList<bool>{true});
    // Without a GUI nothing is asked.
    Map->SetGUI(nullptr);
    TRedrawingMode::RedrawModesAndControls();
    TRedrawingMode::SetWindowsCursor(-3, false);
    // Still 1, so the calls made without a GUI neither failed nor reached a window.
    EXPECT_EQ(w0->ModeRedraws, 1);
}

// ---- frame helpers -------------------------------------------------------------------

// A rectangle 10 m along Y and 20 m along X: frame y runs along map Y,
// frame x along map X.
const TOperatingMode::TFrame Rect10x20 = {TMapCoordF(0, 0), TMapCoordF(10, 0), TMapCoordF(10, 20), TMapCoordF(0, 20)};
// Its parallelogram whose edges F0–F3 and F1–F2 lean by 2 m along Y.
const TOperatingMode::TFrame Leaning = {TMapCoordF(0, 0), TMapCoordF(10, 0), TMapCoordF(12, 20), TMapCoordF(2, 20)};
// All four corners lie on one point, so both edges have zero length and dividing by an edge would
// give infinity or NaN. The helpers must return the identity instead.
const TOperatingMode::TFrame Collapsed = {TMapCoordF(5, 5), TMapCoordF(5, 5), TMapCoordF(5, 5), TMapCoordF(5, 5)};

// The map point of frame coordinates (y, x) of the rectangle.
TMapCoordF InRect(double y, double x) { return TMapCoordF((y + 0.5) * 10, (x + 0.5) * 20); }

// Looks at all six coefficients, since an infinity or NaN may sit in one that the corner checks
// would report only as a wrong position.
bool Finite(const TTransformation& T)
{
    return std::isfinite(T.K[0][0]) && std::isfinite(T.K[0][1]) && std::isfinite(T.K[1][0]) &&
           std::isfinite(T.K[1][1]) && std::isfinite(T.B[0]) && std::isfinite(T.B[1]);
}

::testing::AssertionResult Maps(const TTransformation& T, const TOperatingMode::TFrame& F,
                                const std::array<TMapCoordF, 3>& Expected)
{
    // An affine map is fixed by three corners that are not in line, and F2 follows from them as F1
    // + F3 - F0. That is why the tables leave F2 out; the third entry is F3 and is reported as
    // corner 3.
    const std::array<TMapCoordF, 3> from = {F[0], F[1], F[3]};
    for (size_t i = 0; i < 3; ++i) {
        const TMapCoordF got = T.T(from[i]);
        // Written as a negated "less than" so that a NaN, for which every comparison is false,
        // counts as a failure too.
        if (!(std::fabs(got.Y - Expected[i].Y) < 1e-9 && std::fabs(got.X - Expected[i].X) < 1e-9))
            return ::testing::AssertionFailure() << "corner " << (i == 2 ? 3 : i) << " went to (" << got.Y << ", "
                                                 << got.X << "), expected (" << Expected[i].Y << ", " << Expected[i].X
                                                 << ")";
    }
    return ::testing::AssertionSuccess();
}

struct TScaleCase
{
    const char* name;
    bool trim;
    // Handles run round the frame. Of those used here, 0 and 4 are the corners F0 and F2, while 1,
    // 3, 5 and 7 are the edges F0–F1, F1–F2, F2–F3 and F3–F0.
    int handle;
    bool proportional;
    // The natural size is the present one divided by the zoom: at zoom 2 the 10 m edge snaps to 5
    // m, at zoom 0.5 to 20 m.
    double zoomY, zoomX;
    TOperatingMode::TFrame frame;
    TMapCoordF current;
    // Measured in metres on the map. With 1, a pointer 0.8 m past the natural edge snaps back and
    // one 1.2 m past it does not.
    double sensitivity;
    std::array<TMapCoordF, 3> expected; // where F0, F1, F3 go
};
void PrintTo(const TScaleCase& c, std::ostream* os) { *os << c.name; }

class ScaleByHandleTable : public ::testing::TestWithParam<TScaleCase>
{
};

TEST_P(ScaleByHandleTable, MapsTheFrameOntoItsNewCorners)
{
    const TScaleCase& c = GetParam();
    const TTransformation t = TOperatingMode::ScaleByHandle(c.trim, c.handle, c.proportional, c.zoomY, c.zoomX,
                                                            c.frame, c.frame[0], c.current, c.sensitivity);
    // Checked first and fatally, as comparing corners makes no sense for a transformation with an
    // infinity or NaN in it.
    ASSERT_TRUE(Finite(t));
    EXPECT_TRUE(Maps(t, c.frame, c.expected));
}

// InRect counts from the centre, so the edges lie at -0.5 and 0.5. Corner0: the pointer at (-0.6,
// -0.8) is 1.1 and 1.3 frame sizes from the opposite corner F2. The larger, 1.3, goes to both
// axes, giving 13 by 26 m with F2 fixed at (10, 20), so F0 lands on (-3, -6). Edge7 proportional:
// the width grows by 0.1, so the height gains 0.05 at each end, 1 m of 20, and runs from -1 to 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleByHandleTable,
    ::testing::Values(
        // Corner 4 at (0.9, 0.7): the larger size 1.4 on both axes, about F0.
        TScaleCase{"Corner4KeepsProportions", false, 4, false, 1, 1, Rect10x20, InRect(0.9, 0.7), 0.01,
                   {TMapCoordF(0, 0), TMapCoordF(14, 0), TMapCoordF(0, 28)}},
        TScaleCase{"Corner0FromTheOppositeCorner", false, 0, false, 1, 1, Rect10x20, InRect(-0.6, -0.8), 0.01,
                   {TMapCoordF(-3, -6), TMapCoordF(10, -6), TMapCoordF(-3, 20)}},
        TScaleCase{"Edge5ChangesXOnly", false, 5, false, 1, 1, Rect10x20, InRect(0.1, 0.8), 0.01,
                   {TMapCoordF(0, 0), TMapCoordF(10, 0), TMapCoordF(0, 26)}},
        TScaleCase{"Edge3ChangesYOnly", false, 3, false, 1, 1, Rect10x20, InRect(0.2, -0.3), 0.01,
                   {TMapCoordF(0, 0), TMapCoordF(7, 0), TMapCoordF(0, 20)}},
        // Growing by 0.3 along X spreads 0.15 to each side along Y.
        TScaleCase{"Edge5ProportionalSpreadsY", false, 5, true, 1, 1, Rect10x20, InRect(0.1, 0.8), 0.01,
                   {TMapCoordF(-1.5, 0), TMapCoordF(11.5, 0), TMapCoordF(-1.5, 26)}},
        TScaleCase{"Edge1ProportionalSpreadsY", false, 1, true, 1, 1, Rect10x20, InRect(0, -0.7), 0.01,
                   {TMapCoordF(-1, -4), TMapCoordF(11, -4), TMapCoordF(-1, 20)}},
        TScaleCase{"Edge7ProportionalSpreadsX", false, 7, true, 1, 1, Rect10x20, InRect(-0.6, 0), 0.01,
                   {TMapCoordF(-1, -1), TMapCoordF(10, -1), TMapCoordF(-1, 21)}},
        // With zooms 2 the natural size is half: the pointer near it snaps there.
        TScaleCase{"SnapsBackWithZoom2", true, 4, false, 2, 2, Rect10x20, InRect(0.02, 0.01), 1,
                   {TMapCoordF(0, 0), TMapCoordF(5, 0), TMapCoordF(0, 10)}},
        TScaleCase{"SnapsBackWithZoomHalf", true, 4, false, 0.5, 0.5, Rect10x20, InRect(1.52, 1.47), 1,
                   {TMapCoordF(0, 0), TMapCoordF(20, 0), TMapCoordF(0, 40)}},
        TScaleCase{"NoSnapWithoutTrim", false, 4, false, 2, 2, Rect10x20, InRect(0.02, 0.01), 1,
                   {TMapCoordF(0, 0), TMapCoordF(5.2, 0), TMapCoordF(0, 10.4)}},
        TScaleCase{"NoSnapBeyondTheTolerance", true, 5, false, 1, 1, Rect10x20, InRect(0, 0.56), 1,
                   {TMapCoordF(0, 0), TMapCoordF(10, 0), TMapCoordF(0, 21.2)}},
        TScaleCase{"SnapsWithinTheTolerance", true, 5, false, 1, 1, Rect10x20, InRect(0, 0.54), 1,
                   {TMapCoordF(0, 0), TMapCoordF(10, 0), TMapCoordF(0, 20)}},
        // A zoom of 0 has no natural size: no snapping, and no infinity.
        TScaleCase{"ZeroZoomsDoNotSnap", true, 4, false, 0, 0, Rect10x20, InRect(0.02, 0.01), 1,
                   {TMapCoordF(0, 0), TMapCoordF(5.2, 0), TMapCoordF(0, 10.4)}},
        TScaleCase{"ACollapsedFrameGivesTheIdentity", true, 4, false, 1, 1, Collapsed, TMapCoordF(9, 9), 1,
                   {TMapCoordF(5, 5), TMapCoordF(5, 5), TMapCoordF(5, 5)}},
        // An edge of 0.00005 m gets no tolerance: the pointer is taken as it is.
        TScaleCase{"AShortEdgeDoesNotSnap", true, 3, false, 1, 1,
                   {TMapCoordF(0, 0), TMapCoordF(0.00005, 0), TMapCoordF(0.00005, 20), TMapCoordF(0, 20)},
                   TMapCoordF(0.00007, 3), 1, {TMapCoordF(0, 0), TMapCoordF(0.00007, 0), TMapCoordF(0, 20)}}),
    [](const auto& Info) { return std::string(Info.param.name); });

struct TSkewCase
{
    const char* name;
    bool trim;
    int handle;
    TOperatingMode::TFrame frame;
    // An edge handle moves by the difference between current and start, along the edge. A corner
    // handle uses the distances of both points from origin, and the ratio of the two is the scale.
    TMapCoordF origin, start, current;
    double sensitivity;
    std::array<TMapCoordF, 3> expected;
};
void PrintTo(const TSkewCase& c, std::ostream* os) { *os << c.name; }

class SkewByHandleTable : public ::testing::TestWithParam<TSkewCase>
{
};

TEST_P(SkewByHandleTable, MapsTheFrameOntoItsNewCorners)
{
    const TSkewCase& c = GetParam();
    const TTransformation t =
        TOperatingMode::SkewByHandle(c.trim, c.handle, c.frame, c.origin, c.start, c.current, c.sensitivity);
    // Matters most for the case that starts on the origin, where the ratio would divide by a reach
    // of zero, and for the collapsed frame.
    ASSERT_TRUE(Finite(t));
    EXPECT_TRUE(Maps(t, c.frame, c.expected));
}

// Edge 5 dragged by 0.2 of the 10 m width moves F3 by 2 m, and the opposite edge stays. In the
// leaning frame the drag of 2.1 m brings F0 to Y 2.1; F3 lies at Y 2, so the square position is
// 0.1 m away, within the tolerance of 1, and F0 goes to exactly 2. For the corner, 0.75 / 0.5 =
// 1.5: half the width grows from 5 to 7.5 m about the centre at Y 5, so F0 moves to Y -2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkewByHandleTable,
    ::testing::Values(
        // Moved back within the tolerance of the start: no skew at all.
        TSkewCase{"Edge1BackWithinToleranceIsIdentity", true, 1, Rect10x20, InRect(0, 0), InRect(0, -0.5),
                  InRect(0.01, -0.5), 1, {TMapCoordF(0, 0), TMapCoordF(10, 0), TMapCoordF(0, 20)}},
        TSkewCase{"Edge1WithoutTrimSlides", false, 1, Rect10x20, InRect(0, 0), InRect(0, -0.5), InRect(0.01, -0.5),
                  1, {TMapCoordF(0.1, 0), TMapCoordF(10.1, 0), TMapCoordF(0, 20)}},
        TSkewCase{"Edge5SlidesF3", true, 5, Rect10x20, InRect(0, 0), InRect(0, 0.5), InRect(0.2, 0.5), 0.01,
                  {TMapCoordF(0, 0), TMapCoordF(10, 0), TMapCoordF(2, 20)}},
        TSkewCase{"Edge3SlidesF1", true, 3, Rect10x20, InRect(0, 0), InRect(0.5, 0), InRect(0.5, 0.25), 0.01,
                  {TMapCoordF(0, 0), TMapCoordF(10, 5), TMapCoordF(0, 20)}},
        TSkewCase{"Edge7SlidesF0AndF3", true, 7, Rect10x20, InRect(0, 0), InRect(-0.5, 0), InRect(-0.5, 0.25), 0.01,
                  {TMapCoordF(0, 5), TMapCoordF(10, 0), TMapCoordF(0, 25)}},
        // A leaning frame: dragging edge 1 near square to F3 snaps it square.
        TSkewCase{"LeaningFrameSnapsSquare", true, 1, Leaning, TMapCoordF(6, 10), TMapCoordF(5, 0),
                  TMapCoordF(7.1, 0), 1, {TMapCoordF(2, 0), TMapCoordF(12, 0), TMapCoordF(2, 20)}},
        // Corners scale evenly about the origin: from reach 0.5 to 0.75.
        TSkewCase{"CornerScalesAboutTheOrigin", true, 4, Rect10x20, InRect(0, 0), InRect(0.5, 0.5),
                  InRect(0.75, 0.75), 1, {TMapCoordF(-2.5, -5), TMapCoordF(12.5, -5), TMapCoordF(-2.5, 25)}},
        TSkewCase{"CornerFromTheOriginIsIdentity", true, 2, Rect10x20, InRect(0, 0), InRect(0, 0), InRect(0.5, 0.5),
                  1, {TMapCoordF(0, 0), TMapCoordF(10, 0), TMapCoordF(0, 20)}},
        TSkewCase{"ACollapsedFrameGivesTheIdentity", true, 1, Collapsed, TMapCoordF(5, 5), TMapCoordF(5, 5),
                  TMapCoordF(8, 5), 1, {TMapCoordF(5, 5), TMapCoordF(5, 5), TMapCoordF(5, 5)}}),
    [](const auto& Info) { return std::string(Info.param.name); });

// Drags about B = (0, 0) from A on the X axis 100 m out.
const TMapCoordF B(0, 0);
// The direction from B to A is the zero from which TrimAngle measures the drag.
const TMapCoordF A(0, 100);
// At(0) is A and At(90) is (100, 0), so a drag from A to At(d) turns by d degrees. The points stay
// 100 m from B, the distance for which Sens5Degrees means 5 degrees.
TMapCoordF At(double Degrees)
{
    const double r = Degrees * Pi / 180;
    return TMapCoordF(100 * std::sin(r), 100 * std::cos(r));
}
// A sideways offset seen under 5 degrees at 100 m.
const double Sens5Degrees = 100 * std::tan(5 * Pi / 180);

// A snapped result must be the exact constant, hence the plain equality, while an angle passed
// through is compared with a small margin. 88 and 272 degrees are 2 degrees from a right angle and
// snap; 83 is 7 degrees away and stays.
TEST(OperatingModeFrame, TrimAngleSnapsToTheRightAngleWithinTheTolerance)
{
    EXPECT_EQ(TOperatingMode::TrimAngle(true, A, B, Sens5Degrees, At(88), 0), Pi / 2);
    EXPECT_EQ(TOperatingMode::TrimAngle(true, A, B, Sens5Degrees, At(272), 0), 3 * Pi / 2);
    // 356 degrees lies near a full turn, which is 0.
    EXPECT_EQ(TOperatingMode::TrimAngle(true, A, B, Sens5Degrees, At(356), 0), 0);
    // 7 degrees off is beyond the tolerance.
    EXPECT_NEAR(TOperatingMode::TrimAngle(true, A, B, Sens5Degrees, At(83), 0), 83 * Pi / 180, 1e-6);
}

// Without snapping the sum would be about 0.535 rad. The drag itself is within 5 degrees of zero,
// so the earlier rotation comes back unchanged, although 0.5 rad is no multiple of a right angle.
TEST(OperatingModeFrame, TrimAngleKeepsTheRotationNearIt)
{
    // Two degrees of drag from rotation 0.5 rad keep 0.5 exactly.
    EXPECT_EQ(TOperatingMode::TrimAngle(true, A, B, Sens5Degrees, At(2), 0.5), 0.5);
}

TEST(OperatingModeFrame, TrimAngleWithoutTrimIsTheRawAnglePlusTheRotation)
{
    // The same 88 degrees snap to 90 when trim is on; here they stay as they are.
    EXPECT_NEAR(TOperatingMode::TrimAngle(false, A, B, Sens5Degrees, At(88), 0), 88 * Pi / 180, 1e-6);
    EXPECT_NEAR(TOperatingMode::TrimAngle(false, A, B, Sens5Degrees, At(88), 0.25), 88 * Pi / 180 + 0.25, 1e-6);
    // Brought back into one turn.
    EXPECT_NEAR(TOperatingMode::TrimAngle(false, A, B, Sens5Degrees, At(300), Pi), 120 * Pi / 180, 1e-6);
}

TEST(OperatingModeFrame, TrimAngleAtTheCentreHasNoTolerance)
{
    // The current point on the centre: no distance, no snapping, no NaN.
    const double a = TOperatingMode::TrimAngle(true, A, B, Sens5Degrees, TMapCoordF(0.00001, 0), 0.3);
    // The point lies 0.00001 m from B, so an angle still exists but a tolerance derived from the
    // distance would be meaningless. Only a finite result is asked for; its value is left open.
    EXPECT_TRUE(std::isfinite(a));
}

TEST(OperatingModeFrame, TheMemberHelpersFollowTheDispatchersTrim)
{
    TModeFixture f;
    // Calls the member versions, which have the same names as the static helpers but no trim
    // argument. The inputs repeat cases from the tests above, so each result is known both with
    // trim and without it.
    class TProbe : public TOperatingMode
    {
    public:
        TProbe() : TOperatingMode(omGrfTran, dbaTran) {}
        double Angle() const { return TrimAngle(A, B, Sens5Degrees, At(88), 0); }
        TTransformation Skew() const
        {
            return SkewByHandle(1, Rect10x20, InRect(0, 0), InRect(0, -0.5), InRect(0.01, -0.5), 1);
        }
        TTransformation Scale() const
        {
            return ScaleByHandle(4, false, 2, 2, Rect10x20, Rect10x20[0], InRect(0.02, 0.01), 1);
        }
    };
    const auto probe = TOperatingMode::Create<TProbe>();
    // Trim is on by default in the dispatcher double. The probe is not in its chain, so the
    // setting applies whether or not the mode is running.
    EXPECT_EQ(probe->Angle(), Pi / 2);
    EXPECT_TRUE(probe->Skew().Same(TTransformation()));
    // F2 starts at Y 10 and zoom 2 halves it to the natural 5. The pointer would have given 0.52
    // of the width, which is the 5.2 seen below once trim is off.
    EXPECT_NEAR(probe->Scale().T(Rect10x20[2]).Y, 5, 1e-9);
    // Changed under the same probe, so the helpers must ask the dispatcher at each call and not
    // remember the answer from creation.
    f.Omd->Trim = false;
    EXPECT_NEAR(probe->Angle(), 88 * Pi / 180, 1e-6);
    EXPECT_NEAR(probe->Skew().T(Rect10x20[0]).Y, 0.1, 1e-9);
    EXPECT_NEAR(probe->Scale().T(Rect10x20[2]).Y, 5.2, 1e-9);
}

} // namespace

} // namespace mapoperatingmodetest
