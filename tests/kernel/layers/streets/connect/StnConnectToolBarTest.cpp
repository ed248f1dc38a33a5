// The street connect tool bar registered with the real GUI registry over the
// running mode: the target shown as a lap (" Úsek ", both numbers) or a
// crossing (" Křižovatka", one number), the street's name, the global id
// grouped by three, the crossing list only where crossings are allowed, the
// edits emptied without the mode, the lists choosing the mode's target, and
// the bar hidden where the application offers no street connection.
#include "StnConnectWorld.h"

#include "kernel/app/MapKernelActions.h"
#include "kernel/layers/streets/layer/LayerStn.h"
#include "kernel/layers/streets/layer/TbStnConnect.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace stnconnecttoolbartest {

using namespace stnconnectworld;

class StnConnectBar : public StnConnectWorld
{
protected:
    // The commands and the bar are registered before the configuration is loaded and the registry
    // activated, so both take part in those steps. A failed ASSERT in the base leaves only the
    // base's SetUp, hence the check before going on.
    void SetUp() override
    {
        StnConnectWorld::SetUp();
        if (HasFatalFailure())
            return;
        // The application's clear, accept and cancel commands are the
        // kernel's own.
        Commands = Gui2->RegisterActionModule<TMapKernelActions>();
        Bar = Gui2->RegisterToolBar<TTbStnConnect>();
        ASSERT_TRUE(Bar);
        Gui2->LoadConfiguration(TMapCfgStorage::Create());
        Gui2->Activate();
        // The pickers sit in one static set shared by the whole layer class. Tests put their own
        // in place, so the set is kept here and put back in TearDown. Otherwise a lambda holding a
        // finished test's locals would stay behind.
        FDialogs = TLayerStn::Dialogs();
    }
    void TearDown() override
    {
        TLayerStn::Dialogs() = FDialogs;
        StnConnectWorld::TearDown();
    }

    // No event loop runs in these tests, so the registry's idle work is done by hand: refresh
    // first, then the update of the controls. Tests call it before they read whether a command is
    // enabled.
    void Idle()
    {
        Gui2->RefreshControls();
        Gui2->UpdateControls();
    }

    TTbStnConnect* Bar = nullptr;
    TMapKernelActions* Commands = nullptr;

private:
    TLayerStn::TDialogs FDialogs;
};

TEST_F(StnConnectBar, TheBarIsSetUpAsTheStreetConnectBar)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Připojení úseku uliční sítě"));
    EXPECT_EQ(Bar->ImageIndex, 152);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_EQ(Bar->DependentModes, TOperatingModeTypes{omStnConnect});
    EXPECT_EQ(Bar->UsekLab->text(), u(" Úsek "));
    EXPECT_EQ(Bar->CrossLab->text(), u(" Křižovatka"));
    EXPECT_EQ(Bar->DotLab->text(), u(" · "));
    EXPECT_EQ(Bar->GIDLab->text(), u(" GID"));
    EXPECT_EQ(Bar->LapMnu->text(), u("Úsek ..."));
    EXPECT_EQ(Bar->LapMnu->toolTip(), u("Vyhledat úsek uliční sítě v seznamu"));
    EXPECT_EQ(Bar->CrossMnu->text(), u("Křižovatku ..."));
    EXPECT_EQ(Bar->CrossMnu->toolTip(), u("Vyhledat křižovatku uliční sítě v seznamu"));
    EXPECT_EQ(Bar->StnConnectBtn->text(), u("Připojit k úseku uliční sítě"));
    EXPECT_EQ(Bar->ClearBtn->text(), u("Vymazat připojení k úseku"));
    EXPECT_EQ(Bar->AcceptBtn->text(), u("Potvrzení úseku"));
    EXPECT_EQ(Bar->AcceptBtn->toolTip(), u("Potvrzení úseku"));
    EXPECT_EQ(Bar->ClearBtn->toolTip(), u("Vymazat připojení k úseku"));
    EXPECT_EQ(Bar->DockPlaces(), int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    // The items in their order.
    QStringList order;
    // A plain action on a Qt tool bar gets a QToolButton made for it, which is no use for naming
    // it. Such items go by the action's name, labels and edits by the widget's own name, and
    // separators are written as a bar.
    for (QAction* a : Bar->ToolBar()->actions()) {
        if (a->isSeparator())
            order << QStringLiteral("|");
        else if (QWidget* w = Bar->ToolBar()->widgetForAction(a); w && !w->objectName().isEmpty() &&
                                                                    !qobject_cast<QToolButton*>(w))
            order << w->objectName();
        else
            order << a->objectName();
    }
    EXPECT_EQ(order, (QStringList{"StnConnectBtn", "|", "UsekLab", "CrossLab", "Crossing1Edi", "DotLab", "Crossing2Edi",
                                  "StreetLab", "LapNameEdi", "GIDLab", "GidEdi", "FindBtn", "ClearBtn", "|",
                                  "AcceptBtn", "CancelBtn"}));
}

TEST_F(StnConnectBar, ALapTargetShowsBothNumbersTheStreetAndTheGroupedGid)
{
    // Lap 30-31 is the one with a global id; the laps of the small network proper would leave the
    // id hidden.
    const auto mode = Start(GidLap, true, false);
    ASSERT_TRUE(mode);
    // The bar takes its content from the running mode only when it is updated, so each check of
    // texts or shown items follows such a call.
    Bar->UpdateControls();
    EXPECT_TRUE(Bar->Shown(Bar->UsekLab));
    EXPECT_FALSE(Bar->Shown(Bar->CrossLab));
    EXPECT_TRUE(Bar->Shown(Bar->DotLab));
    EXPECT_TRUE(Bar->Shown(Bar->Crossing2Edi));
    EXPECT_EQ(Bar->Crossing1Edi->text(), QStringLiteral("30"));
    EXPECT_EQ(Bar->Crossing2Edi->text(), QStringLiteral("31"));
    EXPECT_EQ(Bar->LapNameEdi->text(), u("Školní"));
    EXPECT_TRUE(Bar->Shown(Bar->GIDLab));
    EXPECT_TRUE(Bar->Shown(Bar->GidEdi));
    QString grouped = Bar->GidEdi->text();
    // The digits are grouped with non-breaking blanks. They are turned into plain ones to keep the
    // expected text readable, so 123456789012 is compared as 123 456 789 012.
    grouped.replace(QChar(0x00A0), u' ');
    EXPECT_EQ(grouped, QStringLiteral("123 456 789 012"));
    EXPECT_TRUE(Bar->A_StreetLapSelect->isEnabled());
    EXPECT_TRUE(Bar->Crossing1Edi->isEnabled());
    EXPECT_TRUE(Bar->AcceptBtn->isEnabled());
    EXPECT_TRUE(Bar->ClearBtn->isEnabled());
}

TEST_F(StnConnectBar, ACrossingTargetShowsKrizovatkaAndOneNumber)
{
    // First number 0 means a crossing, here number 2. The bar leaves out the 0 and shows the 2 in
    // the first edit, with the second edit and the dot hidden.
    const auto mode = Start({0, 2}, true, false);
    ASSERT_TRUE(mode);
    ASSERT_EQ(mode->GetStreetLap(), (TStreetLap{0, 2}));
    Bar->UpdateControls();
    EXPECT_TRUE(Bar->Shown(Bar->CrossLab));
    EXPECT_FALSE(Bar->Shown(Bar->UsekLab));
    EXPECT_FALSE(Bar->Shown(Bar->DotLab));
    EXPECT_FALSE(Bar->Shown(Bar->Crossing2Edi));
    EXPECT_TRUE(Bar->Shown(Bar->Crossing1Edi));
    EXPECT_EQ(Bar->Crossing1Edi->text(), QStringLiteral("2"));
    EXPECT_EQ(Bar->LapNameEdi->text(), u("Husova")) << "the crossing's main street";
    // Crossing 2 has no global id, so label and edit disappear together and no lone caption or
    // zero is left.
    EXPECT_FALSE(Bar->Shown(Bar->GidEdi)) << "no global id";
    EXPECT_FALSE(Bar->Shown(Bar->GIDLab));
}

TEST_F(StnConnectBar, TheCrossingListIsOfferedOnlyWhereCrossingsAreAllowed)
{
    auto mode = Start({1, 2}, false, false);
    ASSERT_TRUE(mode);
    Bar->UpdateControls();
    EXPECT_FALSE(Bar->A_StreetCrossSelect->isVisible());
    EXPECT_FALSE(Bar->CrossMnu->isVisible());
    EXPECT_TRUE(Bar->LapMnu->isVisible());
    // The permission is changed on the running mode, and the next update of the bar must follow it
    // without a restart.
    mode->SetAllowCrossings(true);
    Bar->UpdateControls();
    EXPECT_TRUE(Bar->A_StreetCrossSelect->isVisible());
    EXPECT_TRUE(Bar->CrossMnu->isVisible());
}

TEST_F(StnConnectBar, WithoutTheModeTheEditsAreEmptyAndTheCommandsOff)
{
    {
        // The inner block lets go of the test's own pointer to the mode before the click ends it.
        // The edit is checked to be filled first, since empty edits later would otherwise prove
        // nothing.
        const auto mode = Start(GidLap, false, false);
        ASSERT_TRUE(mode);
        Bar->UpdateControls();
        ASSERT_FALSE(Bar->Crossing1Edi->text().isEmpty());
    }
    // The target is still the one given at the start, so this click ends the mode without a
    // question.
    Click(Nowhere(), Qt::ShiftModifier);
    ASSERT_EQ(Omd->ActiveMode(), omNone);
    Bar->UpdateControls();
    for (QLineEdit* edit : {Bar->Crossing1Edi, Bar->Crossing2Edi, Bar->LapNameEdi}) {
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
        EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
    }
    EXPECT_FALSE(Bar->A_StreetLapSelect->isEnabled());
    EXPECT_FALSE(Bar->AcceptBtn->isEnabled());
    EXPECT_FALSE(Bar->CancelBtn->isEnabled());
    EXPECT_FALSE(Bar->ClearBtn->isEnabled());
    // No graphic-file layer offers the connection here.
    EXPECT_TRUE(Bar->Hidden);
    EXPECT_FALSE(Bar->ToolVisible());
}

TEST_F(StnConnectBar, TheBarsCommandsAreTheApplicationsAndEndTheMode)
{
    const auto mode = Start({1, 2}, false, false);
    ASSERT_TRUE(mode);
    // The enabled states follow the idle pass, not the change itself. Every step of this test
    // therefore runs the pass before it looks at the buttons.
    Idle();
    ASSERT_TRUE(Bar->ClearBtn->isEnabled());
    Bar->ClearBtn->trigger();
    EXPECT_EQ(mode->Target(), nullptr);
    Idle();
    EXPECT_FALSE(Bar->ClearBtn->isEnabled());
    EXPECT_FALSE(Bar->AcceptBtn->isEnabled()) << "nothing to accept";
    // A new target brings the accept command back after clearing had switched it off. The first
    // crossing written at the end is 2, from lap 2-3, and not the 1 of the object's old
    // connection.
    Click(LapMiddle(2, 3));
    Idle();
    ASSERT_TRUE(Bar->AcceptBtn->isEnabled());
    Bar->AcceptBtn->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_TRUE(Finished.Ok);
    EXPECT_EQ(Finished.Obj->GetAppData(QStringLiteral("Crossing1")), QStringLiteral("2"));
}

TEST_F(StnConnectBar, TheListsChooseTheModesTarget)
{
    const auto mode = Start({1, 2}, true, false);
    ASSERT_TRUE(mode);
    Bar->UpdateControls();
    TStreetLap offeredLap;
    TLayerStn::Dialogs().PickStreetLap = [&](TStreetLapRec& Rec) {
        offeredLap = Rec.StreetLap;
        Rec.StreetLap = TStreetLap{6, 3};
        Rec.StreetNumber = 9;
        return true;
    };
    Bar->LapMnu->trigger();
    EXPECT_EQ(offeredLap, (TStreetLap{1, 2})) << "the list starts at the current target";
    EXPECT_EQ(mode->GetStreetLap(), (TStreetLap{6, 3}));
    // Starts at -1 so that the last check can tell whether the crossing picker was called at all.
    int32_t offeredCrossing = -1;
    TLayerStn::Dialogs().PickCrossing = [&](int32_t& Crossing) {
        offeredCrossing = Crossing;
        Crossing = 4;
        return true;
    };
    Bar->CrossMnu->trigger();
    // The picker returns a bare crossing number, and the mode's target must become 0 and that
    // number, 0-4. The first number of the lap chosen before, 6, must not survive.
    EXPECT_EQ(mode->GetStreetLap(), (TStreetLap{0, 4}));
    Bar->UpdateControls();
    EXPECT_TRUE(Bar->Shown(Bar->CrossLab));
    EXPECT_EQ(Bar->Crossing1Edi->text(), QStringLiteral("4"));
    // A cancelled list keeps the target.
    TLayerStn::Dialogs().PickCrossing = [](int32_t&) { return false; };
    Bar->CrossMnu->trigger();
    EXPECT_EQ(mode->GetStreetLap(), (TStreetLap{0, 4}));
    EXPECT_NE(offeredCrossing, -1);
}

} // namespace stnconnecttoolbartest
