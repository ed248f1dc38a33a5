// The cut-out tool bar in the application's GUI registry: its properties, the
// standard scales and rotations, the typed scale and rotation with their
// refusals, the captions in the bar's angle format, the captions and hints
// that follow the running mode and the application's commands that are
// enabled only while the cut-out mode is on top.
#include "CutOutWorld.h"

#include "kernel/app/MapKernelActions.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/display/TbCutOut.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>

namespace cutouttoolbartest {

using namespace karbo::test;

// The literals hold Czech letters and the degree sign, so they are decoded as UTF-8 explicitly.
QString u(const char* Text) { return QString::fromUtf8(Text); }

constexpr double Pi = std::numbers::pi;

// Fixture with the bar, its commands and the cut-out mode in one registry. No mode is started
// here: a test that needs the frame calls StartPlaced, and one that reads the bar without a mode
// just leaves that out.
class CutOutBar : public TCutOutWorld
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it provides Gui and registers the cut-out mode that
        // the bar follows.
        TCutOutWorld::SetUp();
        // The application's clear, accept and cancel commands and its undo
        // and redo are the kernel's own.
        Commands = Gui->RegisterActionModule<TMapKernelActions>();
        Bar = Gui->RegisterToolBar<TtbCutOut>();
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        Idle();
    }
    // One refresh pass over the registry's controls. Tests run it after the mode or the command
    // state has changed and before they read captions or enabled states of the actions.
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    // Text typed into an edit and confirmed with Enter.
    static void Type(QLineEdit* Edit, const QString& Text)
    {
        // setText does not emit textEdited, so the Return key press is what submits the value.
        Edit->setText(Text);
        QTest::keyClick(Edit, Qt::Key_Return);
    }

    TMapKernelActions* Commands = nullptr;
    TtbCutOut* Bar = nullptr;
};

TEST_F(CutOutBar, PropertiesItemsAndTexts)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Mapový výřez"));
    EXPECT_EQ(Bar->ImageIndex, 121);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_TRUE(Bar->DependentModes.Contains(omCutOut));
    // The flags are compared as integers: the bar may dock at the top and at the bottom, not at
    // the sides.
    EXPECT_EQ(Bar->DockPlaces(), int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    EXPECT_EQ(Bar->A_CutOutScale->property("Category").toString(), u("Režimy\\Výřez"));
    EXPECT_EQ(Bar->A_CutOutScale->property("ImageIndex").toInt(), 392);
    EXPECT_EQ(Bar->A_CutOutRotation->property("ImageIndex").toInt(), 27);
    // The lookup by name must give the very same action objects that the bar holds, not just
    // actions with equal texts.
    EXPECT_EQ(Gui->GetActions()->Find(QStringLiteral("A_CutOutScale")), Bar->A_CutOutScale);
    EXPECT_EQ(Gui->GetActions()->Find(QStringLiteral("A_CutOutRotation")), Bar->A_CutOutRotation);
    QStringList scales;
    for (QAction* a : Bar->ScaleItems)
        scales << a->text();
    // The order counts as well as the texts, because the scale cases below address the items by
    // index: 0 is 1:20000 and 9 is 1:50.
    EXPECT_EQ(scales, QStringList({u("1:20000"), u("1:10000"), u("1:5000"), u("1:2880"), u("1:2000"), u("1:1000"),
                                   u("1:500"), u("1:200"), u("1:100"), u("1:50")}));
    EXPECT_EQ(Bar->ScaleItems[0]->toolTip(), u("Tisk mapy v měřítku"));
    // Item i stands for i × 45 degrees, so R[3] is 135 and R[7] is 315. These first captions have
    // no space before the degree sign; after a call of SetAngleFormat they do, and the hint is
    // worded differently too.
    EXPECT_EQ(Bar->R[0]->text(), u("0°"));
    EXPECT_EQ(Bar->R[7]->text(), u("315°"));
    EXPECT_EQ(Bar->R[3]->toolTip(), u("Natočit mapu pod úhlem 135°"));
    EXPECT_EQ(Bar->TBEditItem1->text(), u("Vlastní"));
    EXPECT_EQ(Bar->TBEditItem2->toolTip(), u("Natočit mapu podle zadaného úhlu"));
    EXPECT_EQ(Bar->ClearBtn->text(), u("Nastavení tiskového výřezu podle pohledu"));
    EXPECT_EQ(Bar->ClearBtn->toolTip(), u("Nastavení výřezu podle pohledu"));
    EXPECT_EQ(Bar->AcceptBtn->text(), u("Tisk"));
    EXPECT_EQ(Bar->AcceptBtn->toolTip(), u("Provést"));
    // Enter is the bound accept command's key; the item claiming it too
    // would leave the key to neither.
    EXPECT_EQ(Commands->A_AcceptMode->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_TRUE(Bar->AcceptBtn->shortcut().isEmpty());
    EXPECT_EQ(Bar->CancelBtn->toolTip(), u("Zrušit"));
}

// ---- standard scales -------------------------------------------------------------------------

struct TScaleCase
{
    const char* Name;
    // Index into the bar's ScaleItems, which run from the largest denominator to the smallest.
    size_t Item;
    double Scale;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the structure.
void PrintTo(const TScaleCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class CutOutBarScales : public CutOutBar, public ::testing::WithParamInterface<TScaleCase>
{
};

TEST_P(CutOutBarScales, ItemSetsTheModesScale)
{
    const TScaleCase& c = GetParam();
    const auto mode = StartPlaced();
    ASSERT_NE(mode, nullptr);
    Bar->ScaleItems[c.Item]->trigger();
    EXPECT_EQ(mode->GetScale(), c.Scale);
    // The undo step is named after the new scale in the same form as the caption: for 20000 that
    // gives "měřítko 1 : 20 000".
    EXPECT_EQ(mode->UndoCaption(), u("měřítko ") + ScaleToStr(c.Scale));
}

INSTANTIATE_TEST_SUITE_P(Cases, CutOutBarScales,
                         ::testing::Values(TScaleCase{"S20000", 0, 20000}, TScaleCase{"S10000", 1, 10000},
                                           TScaleCase{"S5000", 2, 5000}, TScaleCase{"S2880", 3, 2880},
                                           TScaleCase{"S2000", 4, 2000}, TScaleCase{"S1000", 5, 1000},
                                           TScaleCase{"S500", 6, 500}, TScaleCase{"S200", 7, 200},
                                           TScaleCase{"S100", 8, 100}, TScaleCase{"S50", 9, 50}));

TEST_F(CutOutBar, RotationItemsTurnByTheirDegrees)
{
    const auto mode = StartPlaced();
    Bar->R[2]->trigger();
    // The item's degrees reach the mode as radians: 2 × 45 = 90 degrees, which is π/2. The mode
    // keeps a float, hence the cast and the comparison by float precision.
    EXPECT_FLOAT_EQ(mode->GetRotation(), float(Pi / 2));
    EXPECT_EQ(mode->UndoCaption(), u("natočit o 90 °"));
    // The second item replaces the rotation and does not add to it: after 90 degrees, 315 must
    // give 7π/4, while a sum of 405 would come out as 45.
    Bar->R[7]->trigger();
    EXPECT_FLOAT_EQ(mode->GetRotation(), float(7 * Pi / 4));
}

// ---- typed scale -------------------------------------------------------------------------------

struct TTypedCase
{
    const char* Name;
    // Used by the rotation cases. The scale test does not read it, so its cases just carry
    // safCommon.
    TSettingMapAngleFormat Format;
    const char* Typed;
    // Refused: a beep, the previous text back and the frame unchanged.
    bool Refused;
    // The mode's value after the typing: a scale denominator or an angle in radians. For a refused
    // text it is the value set beforehand, 1500 or 0.5.
    double Value;
    // The edit's text afterwards. The rotation test ignores it for refused cases and compares with
    // the text read before typing.
    const char* Shown;
};

void PrintTo(const TTypedCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class CutOutBarScaleEdit : public CutOutBar, public ::testing::WithParamInterface<TTypedCase>
{
};

TEST_P(CutOutBarScaleEdit, TypedScaleIsSetOrRefused)
{
    const TTypedCase& c = GetParam();
    auto view = std::make_shared<TViewControlMgr>();
    auto cfg = TMapCfgStorage::Create();
    // The range gives the limits that the cases run into: 100000 ends at 50000 and 20 ends at 100.
    cfg->WriteMapScaleRange(QStringLiteral("V"), QStringLiteral("ZoomScaleRange"), TMapScaleRange{100, 50000});
    view->LoadConfiguration(cfg, QStringLiteral("V"));
    Map->SetViewControl(view);
    const auto mode = StartPlaced();
    ASSERT_NE(mode, nullptr);
    // A known accepted value comes first. No accepted case ends at 1500, so finding it afterwards
    // means that the typed text changed nothing.
    Type(Bar->ScaleEdit, QStringLiteral("1500"));
    ASSERT_EQ(mode->GetScale(), 1500);
    // Forgets earlier sounds, so that the list compared below holds just what the case itself
    // caused.
    Sound->Beeps.clear();

    Type(Bar->ScaleEdit, QString::fromUtf8(c.Typed));
    EXPECT_EQ(Sound->Beeps, c.Refused ? QList<TBeepType>{btError} : QList<TBeepType>{});
    EXPECT_EQ(mode->GetScale(), c.Value);
    EXPECT_EQ(Bar->ScaleEdit->text(), u(c.Shown));
}

// A positive number outside the range is moved to the nearer limit without a beep, whereas zero, a
// negative number and text that is no number are refused. Spaces around the number are accepted
// and the decimal separator is the comma, so "1250,5" is read and "1250.5" is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutOutBarScaleEdit,
    ::testing::Values(TTypedCase{"Whole", safCommon, "2500", false, 2500, "2500"},
                      TTypedCase{"DecimalComma", safCommon, " 1250,5 ", false, 1250.5, "1250,5"},
                      TTypedCase{"AboveTheRange", safCommon, "100000", false, 50000, "50000"},
                      TTypedCase{"BelowTheRange", safCommon, "20", false, 100, "100"},
                      TTypedCase{"Letters", safCommon, "abc", true, 1500, "1500"},
                      TTypedCase{"Zero", safCommon, "0", true, 1500, "1500"},
                      TTypedCase{"Negative", safCommon, "-200", true, 1500, "1500"},
                      TTypedCase{"DecimalPoint", safCommon, "1250.5", true, 1500, "1500"}));

// ---- typed rotation ------------------------------------------------------------------------

class CutOutBarRotationEdit : public CutOutBar, public ::testing::WithParamInterface<TTypedCase>
{
};

TEST_P(CutOutBarRotationEdit, TypedAngleIsReadInTheBarsFormat)
{
    const TTypedCase& c = GetParam();
    const auto mode = StartPlaced();
    ASSERT_NE(mode, nullptr);
    Bar->SetAngleFormat(c.Format);
    // Half a radian is the value that the refused cases expect to find unchanged.
    mode->SetRotation(0.5f);
    // Read after both the format and the rotation are set, since the text depends on both. Half a
    // radian is no round number in degrees or grads, so the text is taken from the edit and not
    // spelled out in the cases.
    const QString before = Bar->RotationEdit->text();
    Sound->Beeps.clear();

    Type(Bar->RotationEdit, QString::fromUtf8(c.Typed));
    EXPECT_EQ(Sound->Beeps, c.Refused ? QList<TBeepType>{btError} : QList<TBeepType>{});
    // The mode holds a float, whose rounding near 3π/2 is about 2e-7, so the tolerance leaves room
    // for it.
    EXPECT_NEAR(mode->GetRotation(), c.Value, 1e-6);
    EXPECT_EQ(Bar->RotationEdit->text(), c.Refused ? before : u(c.Shown));
}

// Accepted angles are brought into one turn, in the mode and in the edit alike: 450 - 360 = 90 and
// -90 + 360 = 270. In grads a full turn is 400, so 100 is the same quarter turn as 90 degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutOutBarRotationEdit,
    ::testing::Values(TTypedCase{"Degrees", safDeg, "90", false, Pi / 2, "90"},
                      TTypedCase{"DegreesBeyondAFullTurn", safDeg, "450", false, Pi / 2, "90"},
                      TTypedCase{"NegativeDegrees", safDeg, "-90", false, 3 * Pi / 2, "270"},
                      TTypedCase{"DegreeFraction", safDeg, "22,5", false, Pi / 8, "22,5"},
                      TTypedCase{"Grads", safGrad, "100", false, Pi / 2, "100"},
                      TTypedCase{"Radians", safRad, "1,5", false, 1.5, "1,5"},
                      TTypedCase{"LettersInDegrees", safDeg, "abc", true, 0.5, ""},
                      TTypedCase{"LettersInGrads", safGrad, "sever", true, 0.5, ""}));

TEST_F(CutOutBar, AChangedAngleFormatRecaptionsTheRotations)
{
    const auto mode = StartPlaced();
    mode->SetRotation(float(Pi / 2));
    Bar->SetAngleFormat(safGrad);
    // The same eight angles in grads: 45 degrees × 400 / 360 = 50 and 315 degrees give 350.
    EXPECT_EQ(Bar->R[0]->text(), u("0 g"));
    EXPECT_EQ(Bar->R[1]->text(), u("50 g"));
    EXPECT_EQ(Bar->R[7]->text(), u("350 g"));
    EXPECT_EQ(Bar->R[1]->toolTip(), u("Natočit mapu o 50 g"));
    // The edit shows the bare number without the unit and is read right after the format change;
    // the action's caption, which carries the unit, is read after an idle pass.
    EXPECT_EQ(Bar->RotationEdit->text(), u("100"));
    Idle();
    EXPECT_EQ(Bar->A_CutOutRotation->text(), u("100 g"));
    EXPECT_EQ(Bar->A_CutOutRotation->toolTip(), u("Natočit výřez o 100 g"));

    Bar->SetAngleFormat(safRad);
    // Captions in radians are rounded to one decimal, π/4 = 0.785 to 0,8, while the edit keeps
    // three, π/2 = 1.5708 to 1,571.
    EXPECT_EQ(Bar->R[1]->text(), u("0,8 rad"));
    EXPECT_EQ(Bar->RotationEdit->text(), u("1,571"));
    Bar->SetAngleFormat(safDeg);
    EXPECT_EQ(Bar->R[5]->text(), u("225 °"));
    EXPECT_EQ(Bar->R[5]->toolTip(), u("Natočit mapu o 225 °"));
    EXPECT_EQ(Bar->RotationEdit->text(), u("90"));
}

// No mode is started, so there is no rotation to show and the edit must fall back to zero.
TEST_F(CutOutBar, WithoutTheModeTheRotationEditShowsZero)
{
    Bar->SetAngleFormat(safGrad);
    EXPECT_EQ(Bar->RotationEdit->text(), u("0"));
}

// ---- following the mode ----------------------------------------------------------------------

TEST_F(CutOutBar, CaptionsAndHintsFollowTheModesScaleAndRotation)
{
    // Before the mode runs, the captions show a scale of 500 and no rotation.
    EXPECT_EQ(Bar->A_CutOutScale->text(), u("1 : 500"));
    EXPECT_EQ(Bar->A_CutOutScale->toolTip(), u("Výřez v měřítku 1 : 500"));
    EXPECT_EQ(Bar->A_CutOutRotation->toolTip(), u("Natočit výřez o 0 °"));
    const auto mode = StartPlaced();
    mode->SetScale(2880);
    // A negative rotation is shown as its equal within one turn: -90 + 360 = 270. The scale's
    // caption groups thousands, unlike the text 1:2880 of the menu item.
    mode->SetRotation(float(-Pi / 2));
    Idle();
    EXPECT_EQ(Bar->A_CutOutScale->text(), u("1 : 2 880"));
    EXPECT_EQ(Bar->A_CutOutScale->toolTip(), u("Výřez v měřítku 1 : 2 880"));
    EXPECT_EQ(Bar->A_CutOutRotation->text(), u("270 °"));
    EXPECT_EQ(Bar->A_CutOutRotation->toolTip(), u("Natočit výřez o 270 °"));
}

TEST_F(CutOutBar, ControlsAreEnabledOnlyWhileTheModeIsOnTop)
{
    const std::array<QAction*, 5> all = {Bar->A_CutOutScale, Bar->A_CutOutRotation, Bar->ClearBtn, Bar->AcceptBtn,
                                         Bar->CancelBtn};
    for (QAction* a : all)
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString() << " without the mode";
    const auto mode = StartPlaced();
    Idle();
    for (QAction* a : all)
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString() << " on top";
    // The cut-out mode stays running below the zoom. Once the zoom ends, the accept button is
    // enabled again without a new start of the mode.
    StartOther(omZoom);
    Idle();
    for (QAction* a : all)
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString() << " below another mode";
    Omd->ModeDeactivate(omZoom);
    Idle();
    EXPECT_TRUE(Bar->AcceptBtn->isEnabled());
    // A bound command that is off keeps its item off.
    Commands->A_AcceptMode->setEnabled(false);
    // The bar is updated directly and not through Idle, so no refresh of the whole registry comes
    // between the switch above and the checks.
    Bar->UpdateControls();
    EXPECT_FALSE(Bar->AcceptBtn->isEnabled());
    EXPECT_TRUE(Bar->ClearBtn->isEnabled());
    // A long process keeps the scale and the rotation off.
    SetAppState(asProcess);
    Bar->UpdateControls();
    EXPECT_FALSE(Bar->A_CutOutScale->isEnabled());
    EXPECT_FALSE(Bar->A_CutOutRotation->isEnabled());
    // Pairs with SetAppState above, so that the process state ends with the test.
    ResetAppState(asProcess);
}

TEST_F(CutOutBar, TheButtonsRunTheBoundCommands)
{
    const auto mode = StartPlaced();
    // A copy of the frame as StartPlaced left it, which is also the default frame that it gave to
    // the mode.
    const tOMCutOutRec placed = mode->Data();
    // Two flags, because ok alone could not tell a callback that reported false from one that
    // never came.
    bool ok = false, called = false;
    mode->SetCallBack([&](bool Ok, const TMapCoordF&, TMapScale, float) {
        called = true;
        ok = Ok;
    });
    Bar->ScaleItems[0]->trigger();
    Idle();
    QAction* undo = Gui->Actions().Find(u("A_Undo"));
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), u("Zpět měřítko 1 : 20 000"));
    // Clearing goes back to the default frame, so the scale of 20000 set above is gone. It is an
    // undo step of its own.
    Bar->ClearBtn->trigger();
    EXPECT_EQ(mode->Data(), placed);
    EXPECT_EQ(mode->UndoCaption(), u("Podle objektu"));
    Idle();
    EXPECT_EQ(undo->text(), u("Zpět Podle objektu"));
    undo->trigger();
    // Undo takes back the clearing alone and returns to the chosen scale, not to the frame before
    // it.
    EXPECT_EQ(mode->GetScale(), 20000);
    Idle();
    Bar->AcceptBtn->trigger();
    EXPECT_FALSE(Omd->GetIsRunning(omCutOut));
    EXPECT_TRUE(called);
    EXPECT_TRUE(ok);

    // Accepting has ended the mode, so cancelling needs a new run.
    StartPlaced();
    Idle();
    Bar->CancelBtn->trigger();
    EXPECT_FALSE(Omd->GetIsRunning(omCutOut));
}

} // namespace cutouttoolbartest
