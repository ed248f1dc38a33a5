// The transformation tool bar in the application's GUI registry over the
// transformation mode: its properties, the values it shows (also while a
// mode runs above the transformation, and zeros without one), the values
// typed into it, the switches of the way of working with their Ctrl+Space,
// the mode buttons that toggle the mode, the drawing setting it cycles and
// its handlers called without a running mode.
#include "GrfTranWorld.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapKernelActions.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/modes/TbGrfTran.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace grftrantoolbartest {

using namespace grftranworld;

constexpr double Pi = std::numbers::pi;

class GrfTranBar : public GrfTranWorld
{
public:
    // The base fixture comes first, because it creates the dispatcher, the configuration and the
    // registered transformation mode that the bar works on. The real application GUI then takes
    // the place of the recording one in the map. Gui still refers to the recording application, so
    // Win() keeps reading its windows from there.
    void SetUp() override
    {
        GrfTranWorld::SetUp();
        Main = std::make_unique<TMapMainForm>();
        AppGui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(AppGui);
        Commands = AppGui->RegisterActionModule<TMapKernelActions>();
        // The application's transformation command, which the bar's button
        // shows.
        Tran = new QAction(cz("Transformace objektů"), Main.get());
        // The bar is handed no pointer to this command. The two meet only through the action
        // registry, so the command gets its object name and is registered before the bar is made.
        Tran->setObjectName(QStringLiteral("A_Tran"));
        AppGui->GetActions()->RegisterAction(Tran);
        Bar = AppGui->RegisterToolBar<TTBGrfTran>();
        // Commands and bar are registered by now, so loading and activation cover them all. The
        // closing Idle brings the controls to their state without a mode, which the tests that
        // start none read directly.
        AppGui->LoadConfiguration(TMapCfgStorage::Create());
        AppGui->Activate();
        Idle();
    }
    void TearDown() override
    {
        // The base teardown ends the modes still running, so it has to come while the bar and its
        // GUI exist. AppGui goes before Main, since it was built on the raw pointer to that form.
        GrfTranWorld::TearDown();
        AppGui.reset();
        Main.reset();
    }
    // Runs the refresh of the controls at once instead of waiting for an event loop. A test that
    // changes the mode directly calls this before it reads the bar.
    void Idle()
    {
        AppGui->RefreshControls();
        AppGui->UpdateControls();
    }
    // The mode over the three squares, with the application's windows:
    // none is open, so nothing is moved into view.
    std::shared_ptr<TOmGrfTran> StartShown()
    {
        // A null mode is passed on when the start fails, so callers assert the result before using
        // it.
        const auto mode = StartThree();
        Idle();
        return mode;
    }
    // The order of these eight values is a contract shared with EditsEnabled, ExpectValues and
    // TTypedCase::Shown; a change here has to be made in all of them. Width stands beside ZoomY
    // and height beside ZoomX, because Y is the axis along which the width is measured.
    std::array<double, 8> Shown() const
    {
        return {Bar->MoveYEdi->AsDouble(), Bar->MoveXEdi->AsDouble(),    Bar->WidthEdi->AsDouble(),
                Bar->ZoomYEdi->AsDouble(), Bar->HeightEdi->AsDouble(),   Bar->ZoomXEdi->AsDouble(),
                Bar->RotationEdi->AsDouble(), Bar->SkewEdi->AsDouble()};
    }
    std::array<bool, 8> EditsEnabled() const
    {
        return {Bar->MoveYEdi->isEnabled(), Bar->MoveXEdi->isEnabled(),    Bar->WidthEdi->isEnabled(),
                Bar->ZoomYEdi->isEnabled(), Bar->HeightEdi->isEnabled(),   Bar->ZoomXEdi->isEnabled(),
                Bar->RotationEdi->isEnabled(), Bar->SkewEdi->isEnabled()};
    }

    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> AppGui;
    // These three pointers own nothing. Tran is a child of Main, and the other two come from
    // registering with AppGui, so none may be used after TearDown.
    TMapKernelActions* Commands = nullptr;
    QAction* Tran = nullptr;
    TTBGrfTran* Bar = nullptr;
};

// The edits show their values to 3 (positions and sizes) or 1 decimal.
void ExpectValues(const std::array<double, 8>& Got, const std::array<double, 8>& Want)
{
    static const char* const names[8] = {"MoveY", "MoveX", "Width", "ZoomY", "Height", "ZoomX", "Rotation", "Skew"};
    static const int decimals[8] = {3, 3, 3, 1, 3, 1, 1, 1};
    // The tolerance is half a unit of the last shown decimal: 0.0005 for three decimals, 0.05 for
    // one. A zoom of 0.0333 shown as 0.0 therefore passes. The extra 1e-9 admits exact ties, such
    // as 0.05 shown as either 0.0 or 0.1.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(Got[i], Want[i], 0.5 * std::pow(10, -decimals[i]) + 1e-9) << names[i];
}

TEST_F(GrfTranBar, PropertiesAndItems)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), cz("Grafická transformace"));
    EXPECT_EQ(Bar->ImageIndex, 56);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_TRUE(Bar->DependentModes.Contains(omGrfTran));
    EXPECT_TRUE(Bar->Shrinkable());
    EXPECT_EQ(Bar->A_GrfTranMove->property("Category").toString(), cz("Režimy\\Grafická transformace"));
    EXPECT_EQ(Bar->A_GrfTranMove->text(), cz("Posun, rozměry"));
    EXPECT_EQ(Bar->A_GrfTranMatch->toolTip(), cz("Sesouhlasení pomocí 3 bodů"));
    EXPECT_EQ(Bar->A_GrfTranLockAspect->property("ImageIndex").toInt(), 279);
    EXPECT_EQ(Bar->A_GrfTranMirrorVert->property("ImageIndex").toInt(), 74);
    // The lookup by object name must give the very same action, not a copy with equal properties.
    EXPECT_EQ(AppGui->GetActions()->Find(QStringLiteral("A_GrfTranMirrorHorz")), Bar->A_GrfTranMirrorHorz);
    EXPECT_EQ(Bar->CancelBtn->toolTip(), cz("Zrušit režim transformací"));
    EXPECT_EQ(Bar->ClearBtn->toolTip(), cz("Vymazat všechny transformace"));
    EXPECT_EQ(Bar->AcceptBtn->toolTip(), cz("Provede připravenou transformaci na grafických objektech"));
    // The button shows the application's command but keeps its own click.
    EXPECT_EQ(Bar->TranBtn->text(), cz("Transformace objektů"));
    EXPECT_EQ(Bar->DuplicateBtn->text(), cz("Duplikace"));
    EXPECT_EQ(Bar->DuplicateBtn->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
}

TEST_F(GrfTranBar, WithoutAModeEveryValueIsZeroAndEverythingDisabled)
{
    ExpectValues(Shown(), {0, 0, 0, 0, 0, 0, 0, 0});
    for (bool e : EditsEnabled())
        EXPECT_FALSE(e);
    EXPECT_FALSE(Bar->A_GrfTranMove->isEnabled());
    EXPECT_FALSE(Bar->A_GrfTranMirrorHorz->isEnabled());
    EXPECT_FALSE(Bar->AcceptBtn->isEnabled());
    EXPECT_FALSE(Bar->CancelBtn->isEnabled());
}

TEST_F(GrfTranBar, ShowsTheModesValuesAlsoWhileAZoomRunsAbove)
{
    const auto mode = StartShown();
    ASSERT_TRUE(mode);
    // The lock has to go first, as with locked proportions the height would follow the zoom.
    mode->SetLockAspect(false);
    mode->SetZoomY(1.5);
    mode->SetRotation(Pi / 2);
    mode->SetSkew(0.2);
    Idle();
    // The width is 30 × 1.5 = 45 at 150 %, while the height stays 20 at 100 %. Half of Pi shows as
    // 90 degrees and a skew of 0.2 as 20 percent. The origin is untouched.
    const std::array<double, 8> want = {1010, 2010, 45, 150, 20, 100, 90, 20};
    ExpectValues(Shown(), want);
    for (bool e : EditsEnabled())
        EXPECT_TRUE(e);
    EXPECT_TRUE(Bar->A_GrfTranMirrorVert->isEnabled());
    EXPECT_TRUE(Bar->CancelBtn->isEnabled());
    EXPECT_EQ(Bar->A_GrfTranLockAspect->property("ImageIndex").toInt(), 280);
    // The transformation keeps running beneath the zoom but is no longer the active mode. Its
    // values therefore stay on show, while the edits and buttons that would change it are
    // disabled.
    Omd->ModeActivate(omZoom, dbaNone);
    Idle();
    ExpectValues(Shown(), want);
    for (bool e : EditsEnabled())
        EXPECT_FALSE(e);
    EXPECT_FALSE(Bar->A_GrfTranMove->isEnabled());
    EXPECT_FALSE(Bar->A_GrfTranMove->isChecked());
    EXPECT_FALSE(Bar->CancelBtn->isEnabled());
}

// A value the arithmetic leaves with a long tail shows with the field's
// decimals, whole within the field.
TEST_F(GrfTranBar, AValueShowsWithItsFieldsDecimals)
{
    Bar->WidthEdi->SetValue(335.074999999953);
    EXPECT_EQ(Bar->WidthEdi->text(), cz("335,075"));
    Bar->ZoomYEdi->SetValue(1116.91666666665);
    EXPECT_EQ(Bar->ZoomYEdi->text(), cz("1116,9"));
}

// One value given to a handler of the bar, with the eight values the bar must show afterwards, in
// the order of GrfTranBar::Shown.
struct TTypedCase
{
    const char* Name;
    std::function<void(TTBGrfTran&)> Type;
    std::array<double, 8> Shown;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name; without
// it a failure would show the bytes of the structure.
void PrintTo(const TTypedCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class GrfTranBarTyped : public GrfTranBar, public testing::WithParamInterface<TTypedCase>
{
};

// The block: 30 m wide, 20 m high, origin (1010, 2010), proportions locked.
TEST_P(GrfTranBarTyped, TypedValueReachesTheModeAndTheBarShowsTheResult)
{
    const TTypedCase& c = GetParam();
    const auto mode = StartShown();
    ASSERT_TRUE(mode);
    c.Type(*Bar);
    // No Idle comes between the handler and this reading, so the handler itself has to leave the
    // edits up to date, including those that follow through the lock.
    ExpectValues(Shown(), c.Shown);
    // The mode holds the values themselves, not the edits' rounded forms.
    EXPECT_NEAR(mode->GetWidth(), c.Shown[2], 1e-9);
    // The mode keeps zooms as factors and the bar shows percent, hence the 100.
    EXPECT_NEAR(mode->GetZoomY() * 100, c.Shown[3], 1e-9);
    EXPECT_NEAR(mode->GetHeight(), c.Shown[4], 1e-9);
    EXPECT_NEAR(mode->GetZoomX() * 100, c.Shown[5], 1e-9);
    // The count is 1 for a freshly started mode, so 2 means that the typed value made exactly one
    // step, even where the lock changed several values.
    EXPECT_EQ(mode->MemoryCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrfTranBarTyped,
    testing::Values(
        TTypedCase{"MoveYOnly", [](TTBGrfTran& B) { B.MoveYEdiValueChange(1100); },
                   {1100, 2010, 30, 100, 20, 100, 0, 0}},
        TTypedCase{"MoveXOnly", [](TTBGrfTran& B) { B.MoveXEdiValueChange(1990); },
                   {1010, 1990, 30, 100, 20, 100, 0, 0}},
        TTypedCase{"ZeroWidthGivesOneCentimetre", [](TTBGrfTran& B) { B.WidthEdiValueChange(0); },
                   {1010, 2010, 0.01, 0.01 / 30 * 100, 0.01 / 30 * 20, 0.01 / 30 * 100, 0, 0}},
        TTypedCase{"ZeroHeightGivesOneCentimetre", [](TTBGrfTran& B) { B.HeightEdiValueChange(0); },
                   {1010, 2010, 0.015, 0.05, 0.01, 0.05, 0, 0}},
        TTypedCase{"ZeroZoomGivesATenthOfAPercent", [](TTBGrfTran& B) { B.ZoomYEdiValueChange(0); },
                   {1010, 2010, 0.03, 0.1, 0.02, 0.1, 0, 0}},
        TTypedCase{"ZoomX", [](TTBGrfTran& B) { B.ZoomXEdiValueChange(50); }, {1010, 2010, 15, 50, 10, 50, 0, 0}},
        TTypedCase{"Rotation", [](TTBGrfTran& B) { B.RotationEdiValueChange(90); },
                   {1010, 2010, 30, 100, 20, 100, 90, 0}},
        TTypedCase{"Skew", [](TTBGrfTran& B) { B.SkewEdiValueChange(-25); }, {1010, 2010, 30, 100, 20, 100, 0, -25}}),
    [](const testing::TestParamInfo<TTypedCase>& I) { return std::string(I.param.Name); });

TEST_F(GrfTranBar, ValueTypedIntoTheEditCountsOnEnter)
{
    const auto mode = StartShown();
    ASSERT_TRUE(mode);
    Bar->ToolBar()->show();
    Bar->RotationEdi->setFocus();
    // Selecting the shown text makes the typed digits replace it; otherwise they would be inserted
    // into it.
    Bar->RotationEdi->selectAll();
    QTest::keyClicks(Bar->RotationEdi, QStringLiteral("45"));
    QTest::keyClick(Bar->RotationEdi, Qt::Key_Return);
    EXPECT_NEAR(mode->GetRotation(), Pi / 4, 1e-9);
    EXPECT_EQ(mode->MemoryCount(), 2);
    // Leaving the edit with the value it shows is no further step.
    Bar->SkewEdi->setFocus();
    Bar->RotationEdi->clearFocus();
    Idle();
    EXPECT_EQ(mode->MemoryCount(), 2);
}

TEST_F(GrfTranBar, ValuesWrittenByTheBarItselfChangeNothing)
{
    const auto mode = StartShown();
    ASSERT_TRUE(mode);
    // Updated marks the time in which the bar writes its own edits. The handlers must then ignore
    // the change, or a refresh would come back as user input and add steps to the mode's memory.
    Bar->Updated = true;
    Bar->RotationEdiValueChange(90);
    Bar->MoveYEdiValueChange(0);
    Bar->Updated = false;
    EXPECT_EQ(mode->MemoryCount(), 1);
    EXPECT_TRUE(mode->Tran().IsNull());
}

TEST_F(GrfTranBar, WaysOfWorkingToggleAndCtrlSpaceGoesToTheOther)
{
    const auto mode = StartShown();
    ASSERT_TRUE(mode);
    // The shortcut belongs to whichever way of working is not checked, so the same keys go back
    // and forth. Only one of the two actions may hold it at a time, because Qt treats a shortcut
    // shared by two enabled actions as ambiguous and triggers neither.
    const QKeySequence ctrlSpace(Qt::CTRL | Qt::Key_Space);
    EXPECT_TRUE(Bar->A_GrfTranMove->isChecked());
    EXPECT_FALSE(Bar->A_GrfTranMatch->isChecked());
    EXPECT_EQ(Bar->A_GrfTranMatch->shortcut(), ctrlSpace);
    EXPECT_TRUE(Bar->A_GrfTranMove->shortcut().isEmpty());
    Bar->A_GrfTranMatch->trigger();
    Idle();
    EXPECT_EQ(mode->GetMode(), gtMatch);
    EXPECT_TRUE(Bar->A_GrfTranMatch->isChecked());
    EXPECT_EQ(Bar->A_GrfTranMove->shortcut(), ctrlSpace);
    EXPECT_TRUE(Bar->A_GrfTranMatch->shortcut().isEmpty());
    Bar->A_GrfTranMove->trigger();
    Idle();
    EXPECT_EQ(mode->GetMode(), gtMove);
    // Switching the way of working changes no transformation and is not remembered as a step.
    EXPECT_EQ(mode->MemoryCount(), 1);
}

TEST_F(GrfTranBar, MirrorsAndLockRunOnTheMode)
{
    const auto mode = StartShown();
    ASSERT_TRUE(mode);
    // Each mirror is a step of its own, and UndoCaption names the latest one, so the caption is
    // read after every trigger.
    Bar->A_GrfTranMirrorHorz->trigger();
    EXPECT_EQ(mode->UndoCaption(), cz("převrátit podle vodorovné osy"));
    Bar->A_GrfTranMirrorVert->trigger();
    EXPECT_EQ(mode->UndoCaption(), cz("převrátit podle svislé osy"));
    Bar->A_GrfTranLockAspect->trigger();
    EXPECT_FALSE(mode->GetLockAspect());
    Idle();
    EXPECT_EQ(Bar->A_GrfTranLockAspect->property("ImageIndex").toInt(), 280);
}

TEST_F(GrfTranBar, DrawingSettingCyclesThroughItsThreeLooks)
{
    const auto mode = StartShown();
    ASSERT_TRUE(mode);
    // The starting look is set explicitly, because the expected sequence below depends on it.
    Cfg->SetDrawEditedObject(deoBasic);
    Idle();
    EXPECT_EQ(Bar->A_GrfTranDrawObject->property("ImageIndex").toInt(), 639);
    const std::array<std::pair<TDrawEditedObject, int>, 3> cycle = {
        std::pair{deoContour, 640}, std::pair{deoHide, 641}, std::pair{deoBasic, 639}};
    const std::array<const char*, 3> hints = {"průhledná kresba", "kreslit pouze tvar", "plná kresba"};
    for (size_t i = 0; i < cycle.size(); ++i) {
        // Again without Idle: the icon and the hint have to follow by the time the trigger
        // returns.
        Bar->A_GrfTranDrawObject->trigger();
        EXPECT_EQ(Cfg->GetDrawEditedObject(), cycle[i].first) << i;
        EXPECT_EQ(Bar->A_GrfTranDrawObject->property("ImageIndex").toInt(), cycle[i].second) << i;
        EXPECT_EQ(Bar->A_GrfTranDrawObject->toolTip(), cz(hints[i])) << i;
    }
}

TEST_F(GrfTranBar, ModeButtonEndsTheRunningModeThroughItsQuestion)
{
    const auto mode = StartShown();
    ASSERT_TRUE(mode);
    mode->SetRotation(1);
    // A zoom above it is ended first.
    Omd->ModeActivate(omZoom, dbaNone);
    // Answering no still costs the zoom, which is ended before the question, but the
    // transformation stays and becomes the active mode again.
    Msgs().Script = {'N'};
    Bar->TranBtn->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omGrfTran);
    EXPECT_TRUE(Msgs().Texts.contains(cz("Přerušit akci \"Transformace\" ?")));
    Msgs().Script = {'Y'};
    Bar->TranBtn->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    // A single call after both attempts shows that the refused one did not reach the callback. Ok
    // is false because the transformation was abandoned.
    EXPECT_EQ(Ended.Calls, 1);
    EXPECT_FALSE(Ended.Ok);
}

TEST_F(GrfTranBar, AcceptAndClearRunThroughTheKernelsCommands)
{
    const auto mode = StartShown();
    ASSERT_TRUE(mode);
    mode->SetRotation(1);
    // Qt ignores a trigger on a disabled action, so the buttons are refreshed and asserted enabled
    // first; otherwise the later checks would fail without showing why.
    Idle();
    ASSERT_TRUE(Bar->ClearBtn->isEnabled());
    Bar->ClearBtn->trigger();
    EXPECT_EQ(mode->UndoCaption(), cz("odstranit všechny transformace"));
    EXPECT_TRUE(mode->Tran().IsNull());
    // Clearing is an undoable step that leaves the mode running, with a null transformation. The
    // skew gives the accepting something to carry out.
    mode->SetSkew(0.5);
    Idle();
    ASSERT_TRUE(Bar->AcceptBtn->isEnabled());
    Bar->AcceptBtn->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_EQ(Ended.Calls, 1);
    EXPECT_TRUE(Ended.Ok);
}

TEST_F(GrfTranBar, HandlersWithoutARunningModeDoNothing)
{
    const TDrawEditedObject look = Cfg->GetDrawEditedObject();
    // The handlers are called directly, since without a mode their actions are disabled and a
    // trigger would never reach them. Each one has to cope with finding no running mode.
    for (const auto& run : std::initializer_list<std::function<void()>>{
             [this] { Bar->A_GrfTranMoveExecute(); }, [this] { Bar->A_GrfTranMatchExecute(); },
             [this] { Bar->A_GrfTranLockAspectExecute(); }, [this] { Bar->A_GrfTranMirrorHorzExecute(); },
             [this] { Bar->A_GrfTranMirrorVertExecute(); }, [this] { Bar->MoveYEdiValueChange(5); },
             [this] { Bar->WidthEdiValueChange(5); }, [this] { Bar->RotationEdiValueChange(5); }})
        run();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_EQ(Cfg->GetDrawEditedObject(), look);
    ExpectValues(Shown(), {0, 0, 0, 0, 0, 0, 0, 0});
}

TEST_F(GrfTranBar, RegisteredByNameOnceHoweverOftenTheLayerActivates)
{
    // The class creators are kept outside the fixture and outlive it, so the earlier one is
    // remembered here and put back at the end.
    const TClassCreator saved = FindClassCreator(QStringLiteral("TTBGrfTran"));
    RegisterGrfTranToolBarClass();
    const int before = int(AppGui->ToolBars().size());
    QVariantMap params;
    EXPECT_TRUE(RunClassCreator(QStringLiteral("TTBGrfTran"), params, QStringLiteral("test")));
    EXPECT_TRUE(RunClassCreator(QStringLiteral("TTBGrfTran"), params, QStringLiteral("test")));
    // The bar registered in SetUp is that class already.
    EXPECT_EQ(int(AppGui->ToolBars().size()), before);
    // With the recording application as the map's GUI the creator has to report failure. The
    // application's GUI is set again right after, before the teardown runs.
    Map->SetGUI(Gui);
    EXPECT_FALSE(RunClassCreator(QStringLiteral("TTBGrfTran"), params, QStringLiteral("test")));
    Map->SetGUI(AppGui);
    RegisterClassCreator(QStringLiteral("TTBGrfTran"), saved);
}

} // namespace grftrantoolbartest
