// The align tool bar in the application's GUI registry over the align mode:
// its properties and the texts of its items, the twelve rule actions
// enabled only while the mode is on top and checked by its rules, the
// drawing setting it cycles, the bound buttons' hints, the mode button that
// has the layer start the mode for its working set and ends it, and its
// registration by name.
#include "GrfAlignWorld.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapKernelActions.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/modes/TbGrfAlign.h"

#include <QAction>
#include <QToolBar>
#include <gtest/gtest.h>
#include <ostream>

namespace grfaligntoolbartest {

using namespace grfalignworld;

// Puts a real main window, GUI registry and align tool bar on top of the align mode's world. Tests
// change the mode or the configuration, call Idle where the bar has to catch up, and then compare
// the bar's actions with the mode.
class GrfAlignBar : public GrfAlignWorld
{
public:
    void SetUp() override
    {
        // The base goes first: it registers the align mode's creator, which StartThreeAligned and
        // the mode button need later.
        GrfAlignWorld::SetUp();
        Main = std::make_unique<TMapMainForm>();
        AppGui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(AppGui);
        Commands = AppGui->RegisterActionModule<TMapKernelActions>();
        // The application's align command, which the bar's button shows.
        auto* align = new QAction(cz("Zarovnání objektů"), Main.get());
        // The name belonging to dbaAlign ties this action to the command. It is registered before
        // the bar, and PropertiesAndTexts expects its text on AlignBtn.
        align->setObjectName(DbActionName(dbaAlign));
        AppGui->GetActions()->RegisterAction(align);
        Bar = AppGui->RegisterToolBar<TTBGrfAlign>();
        AppGui->LoadConfiguration(TMapCfgStorage::Create());
        AppGui->Activate();
        Idle();
    }
    void TearDown() override
    {
        // The base ends its world while the GUI and the main window still exist. AppGui then goes
        // before Main, because it was built on a plain pointer to that window.
        GrfAlignWorld::TearDown();
        AppGui.reset();
        Main.reset();
    }
    // Does by hand the refresh that brings the controls up to date. Call it after a change of mode
    // or rule and before reading isEnabled or isChecked.
    void Idle()
    {
        AppGui->RefreshControls();
        AppGui->UpdateControls();
    }
    // The first six act horizontally and the last six vertically; in both halves three aligning
    // rules precede three arranging ones. The pointers come from Bar, so this works after SetUp.
    std::array<QAction*, 12> Rules() const
    {
        return {Bar->A_GrfAlignLeftEdges,   Bar->A_GrfAlignHorzCenters,   Bar->A_GrfAlignRightEdges,
                Bar->A_GrfArrangeLeftEdges, Bar->A_GrfArrangeHorzCenters, Bar->A_GrfArrangeRightEdges,
                Bar->A_GrfAlignTopEdges,    Bar->A_GrfAlignVertCenters,   Bar->A_GrfAlignBottomEdges,
                Bar->A_GrfArrangeTopEdges,  Bar->A_GrfArrangeVertCenters, Bar->A_GrfArrangeBottomEdges};
    }

    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> AppGui;
    TMapKernelActions* Commands = nullptr;
    TTBGrfAlign* Bar = nullptr;
};

TEST_F(GrfAlignBar, PropertiesAndTexts)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), cz("Zarovnání / rozmístění"));
    EXPECT_EQ(Bar->ImageIndex, 56);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_TRUE(Bar->DependentModes.Contains(omGrfAlign));
    EXPECT_EQ(Bar->A_GrfAlignLeftEdges->text(), cz("Zarovnat levé okraje"));
    // Texts are compared letter by letter, spacing included, so an edited caption or hint in the
    // bar has to be repeated here.
    EXPECT_EQ(Bar->A_GrfAlignLeftEdges->toolTip(), cz("Zarovlat levé okraje podle naposledy vybraného objektu"));
    EXPECT_EQ(Bar->A_GrfAlignRightEdges->text(), cz("Zarovan pravé okraje"));
    EXPECT_EQ(Bar->A_GrfAlignTopEdges->toolTip(),
              cz("Zarovnat horní okraje objektů podle  naposledy vybraného objektu"));
    EXPECT_EQ(Bar->A_GrfArrangeBottomEdges->text(), cz("Rozmístit spodní okraje"));
    EXPECT_EQ(Bar->A_GrfArrangeVertCenters->toolTip(),
              cz("Rozmístit středy objektů svisle mezi prvním a posledním vybraným objektem"));
    // The registry must return the very same action under its object name, hence the comparison of
    // pointers.
    EXPECT_EQ(AppGui->GetActions()->Find(QStringLiteral("A_GrfArrangeHorzCenters")), Bar->A_GrfArrangeHorzCenters);
    EXPECT_EQ(Bar->AcceptBtn->toolTip(), cz("Provede připravené změny na grafických objektech"));
    EXPECT_EQ(Bar->CancelBtn->toolTip(), cz("Zrušit režim zarovnání / rozmístění"));
    EXPECT_EQ(Bar->ClearBtn->toolTip(), cz("Vymazat všechny změny"));
    EXPECT_EQ(Bar->AlignBtn->toolTip(), cz("Režim zarovnání/rozmístění grafických objektů"));
    // The button shows the application's command.
    EXPECT_EQ(Bar->AlignBtn->text(), cz("Zarovnání objektů"));
}

TEST_F(GrfAlignBar, TheRulesAreEnabledWithTheModeOnTopAndCheckedByItsRules)
{
    // SetUp ended with Idle, so this is the bar's current state with no align mode running.
    for (QAction* rule : Rules())
        EXPECT_FALSE(rule->isEnabled()) << rule->objectName().toStdString();
    const auto mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    Idle();
    for (QAction* rule : Rules()) {
        EXPECT_TRUE(rule->isEnabled()) << rule->objectName().toStdString();
        EXPECT_FALSE(rule->isChecked()) << rule->objectName().toStdString();
    }
    EXPECT_FALSE(Bar->AcceptBtn->isEnabled());
    // One rule for each direction: the second must not replace the first, as the two expectations
    // on the mode show.
    Bar->A_GrfArrangeHorzCenters->trigger();
    Bar->A_GrfAlignBottomEdges->trigger();
    Idle();
    EXPECT_EQ(mode->GetHorzAlign(), haArrangeCenter);
    EXPECT_EQ(mode->GetVertAlign(), vaAlignBottom);
    // Compares all twelve with the expected pair, so a wrongly checked rule fails as well as a
    // missing check.
    for (QAction* rule : Rules())
        EXPECT_EQ(rule->isChecked(), rule == Bar->A_GrfArrangeHorzCenters || rule == Bar->A_GrfAlignBottomEdges)
            << rule->objectName().toStdString();
    EXPECT_TRUE(Bar->ClearBtn->isEnabled());
    // The same rule again switches it off.
    Bar->A_GrfArrangeHorzCenters->trigger();
    Idle();
    EXPECT_EQ(mode->GetHorzAlign(), haNone);
    EXPECT_FALSE(Bar->A_GrfArrangeHorzCenters->isChecked());
    // A mode above it: the rules are disabled and unchecked, and a rule
    // that slips through changes nothing.
    Omd->ModeActivate(omZoom, dbaNone);
    Idle();
    for (QAction* rule : Rules()) {
        EXPECT_FALSE(rule->isEnabled()) << rule->objectName().toStdString();
        EXPECT_FALSE(rule->isChecked()) << rule->objectName().toStdString();
    }
    // Called directly because a disabled QAction ignores trigger(). The horizontal rule was
    // switched off above, so haNone must remain although the mode still exists below the zoom.
    Bar->SetHorz(haAlignLeft);
    EXPECT_EQ(mode->GetHorzAlign(), haNone);
}

TEST_F(GrfAlignBar, ClearOfTheBarResetsTheRules)
{
    const auto mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    Idle();
    Bar->A_GrfAlignLeftEdges->trigger();
    Bar->A_GrfArrangeTopEdges->trigger();
    Idle();
    // Asserted because trigger() on a disabled action does nothing, and the checks below would
    // then fail for a misleading reason.
    ASSERT_TRUE(Bar->ClearBtn->isEnabled());
    Bar->ClearBtn->trigger();
    EXPECT_EQ(mode->GetHorzAlign(), haNone);
    EXPECT_EQ(mode->GetVertAlign(), vaNone);
}

TEST_F(GrfAlignBar, TheDrawingSettingCyclesThroughItsThreeLooks)
{
    const auto mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    // A fixed starting look makes the cycle independent of the configuration loaded before.
    Cfg->SetDrawEditedObject(deoBasic);
    Idle();
    EXPECT_TRUE(Bar->A_GrfAlignDrawObject->isEnabled());
    EXPECT_EQ(Bar->A_GrfAlignDrawObject->property("ImageIndex").toInt(), 639);
    EXPECT_EQ(Bar->A_GrfAlignDrawObject->toolTip(), cz("plná kresba"));
    // What three triggers lead to from deoBasic: contour with image 640, hide with 641, then basic
    // with 639 again. The hints below use the same index.
    const std::array<std::pair<TDrawEditedObject, int>, 3> cycle = {
        std::pair{deoContour, 640}, std::pair{deoHide, 641}, std::pair{deoBasic, 639}};
    const std::array<const char*, 3> hints = {"průhledná kresba", "kreslit pouze tvar", "plná kresba"};
    for (size_t i = 0; i < cycle.size(); ++i) {
        // No Idle follows: the trigger itself must change the setting, the image and the hint.
        Bar->A_GrfAlignDrawObject->trigger();
        EXPECT_EQ(Cfg->GetDrawEditedObject(), cycle[i].first) << i;
        EXPECT_EQ(Bar->A_GrfAlignDrawObject->property("ImageIndex").toInt(), cycle[i].second) << i;
        EXPECT_EQ(Bar->A_GrfAlignDrawObject->toolTip(), cz(hints[i])) << i;
    }
}

TEST_F(GrfAlignBar, TheModeButtonStartsTheAlignmentOfTheWorkingSetAndEndsIt)
{
    // The button gets no objects from the test, so the working set has to exist before it is
    // pressed.
    StoreThree();
    Bar->AlignBtn->trigger();
    const auto mode = std::dynamic_pointer_cast<TOmGrfAlign>(Omd->GetRunningMode(omGrfAlign));
    ASSERT_TRUE(mode) << Msgs().Texts.join(QLatin1Char('|')).toStdString();
    // One lock for each of the three stored squares; ending the mode has to bring the count back
    // to zero.
    EXPECT_EQ(LockTable->Count(), 3);
    Idle();
    EXPECT_TRUE(Bar->A_GrfAlignLeftEdges->isEnabled());
    // Nothing chosen: the button ends it without a question.
    Bar->AlignBtn->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_TRUE(Msgs().Texts.isEmpty());
    EXPECT_EQ(LockTable->Count(), 0);
}

TEST_F(GrfAlignBar, RegisteredByNameOnceHoweverOftenTheLayerActivates)
{
    // Creators are kept by name beyond this test, so the earlier one is remembered and put back at
    // the end.
    const TClassCreator saved = FindClassCreator(QStringLiteral("TTBGrfAlign"));
    RegisterGrfAlignToolBarClass();
    // SetUp has already registered the bar, so neither of the two runs of the creator may raise
    // this count.
    const int before = int(AppGui->ToolBars().size());
    QVariantMap params;
    EXPECT_TRUE(RunClassCreator(QStringLiteral("TTBGrfAlign"), params, QStringLiteral("test")));
    EXPECT_TRUE(RunClassCreator(QStringLiteral("TTBGrfAlign"), params, QStringLiteral("test")));
    EXPECT_EQ(int(AppGui->ToolBars().size()), before);
    // Reached even after a failed check, since EXPECT goes on; an ASSERT above would leave the
    // test before this line.
    RegisterClassCreator(QStringLiteral("TTBGrfAlign"), saved);
}

} // namespace grfaligntoolbartest
