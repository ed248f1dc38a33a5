// The label tool bar in the application's GUI registry over the label mode
// on the layer's labelled line: its properties and bound items, its
// controls enabled only with the mode on top (the values still shown), the
// offsets rounded to two decimals and read in the Czech form (a text that
// is no number refused), the rotation normalised, the text box that records
// one step per change the user makes and none for what the bar writes, the
// larger text box behind its button, the show switch, and the start button
// that has the layer start the mode and ends it.
#include "GrfLabelWorld.h"
#include "support/ScriptedMessages.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapKernelActions.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/modes/TbGrfLabel.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>
#include <numbers>

namespace grflabeltoolbartest {

using namespace grflabelworld;

// Drives the real tool bar against a running label mode and checks both directions between them. A
// value entered through a widget or handler of the bar goes into the mode, which records it as an
// undoable step; a value changed in the mode reaches the widgets when Idle refreshes them. So the
// tests read Mode for what was taken and Bar for what is shown, with an Idle in between where the
// mode changed first. The mode is normally started through the layer by StartShown, and TearDown
// must end it before the GUI is taken apart.
constexpr double Pi = std::numbers::pi;

// Puts the application's GUI in place of the recording one that the world gives to Map. Both share
// one collection of map windows, so the mode still finds the world's window 0.
class GrfLabelBar : public GrfLabelWorld
{
public:
    void SetUp() override
    {
        // Must come first: it creates Map's dispatcher Omd and the Gui whose windows are handed
        // over below.
        GrfLabelWorld::SetUp();
        ResetOptionalMsgs();
        Main = std::make_unique<TMapMainForm>();
        AppGui = std::make_shared<TMapGUI>(Main.get());
        // The map window of the world stays the active one.
        AppGui->SetMapWindows(Gui->Windows);
        Map->SetGUI(AppGui);
        Commands = AppGui->RegisterActionModule<TMapKernelActions>();
        // A zoom that can run above the label mode.
        Omd->RegisterMode(omZoom, u("TZoomStandIn"), [](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
            return TOperatingMode::Create<TOperatingMode>(M, A);
        });
        // The application's command, whose caption the start button shows.
        auto* place = new QAction(u("Editace textové popisky"), Main.get());
        place->setObjectName(u("A_PlaceLabel"));
        AppGui->GetActions()->RegisterAction(place);
        Bar = AppGui->RegisterToolBar<TTBGrfLabel>();
        AppGui->LoadConfiguration(TMapCfgStorage::Create());
        AppGui->Activate();
        Messages = std::make_unique<TScriptedMessages>();
        Idle();
    }
    void TearDown() override
    {
        // The hook is static and may hold a lambda with references to a test's locals, so it must
        // not outlive the test.
        TInputEditDlg::OnShownForTest = nullptr;
        // A test may finish with the label mode still running and steps recorded, even with the
        // zoom above it. Ending a changed label can raise a question, so answers are scripted
        // beforehand.
        if (Omd && Omd->ActiveMode() != omNone) {
            Messages->Script = {'Y', 'Y'};
            // Ends the top mode, then the one below it, until none is left. A refused deactivation
            // also stops the loop, which would otherwise never finish.
            while (Omd->ActiveMode() != omNone && Omd->ModeDeactivate(Omd->ActiveMode())) {
            }
        }
        Messages.reset();
        // The world's GUI goes back before the world's own TearDown, so Map no longer refers to
        // AppGui when that is released.
        Map->SetGUI(Gui);
        GrfLabelWorld::TearDown();
        // AppGui was built on a raw pointer to Main, so it has to go before the form.
        AppGui.reset();
        Main.reset();
        ResetOptionalMsgs();
    }
    // Stands in for the program's idle pass. Call it after changing Mode directly and before
    // reading the widgets, or they may still show the earlier state.
    void Idle()
    {
        AppGui->RefreshControls();
        AppGui->UpdateControls();
    }
    void StartShown()
    {
        StartOnTheLine();
        Idle();
    }

    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> AppGui;
    TMapKernelActions* Commands = nullptr;
    // Handed out by RegisterToolBar and not deleted here; not to be used once TearDown has
    // released the GUI and the form.
    TTBGrfLabel* Bar = nullptr;
    std::unique_ptr<TScriptedMessages> Messages;
};

TEST_F(GrfLabelBar, PropertiesAndItems)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Editace textové popisky"));
    EXPECT_EQ(Bar->ImageIndex, 151);
    // Hidden by default, which is why the tests that need a visible bar call show() themselves.
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_TRUE(Bar->DependentModes.Contains(omGrfLabel));
    EXPECT_EQ(Bar->A_GrfLabelShow->text(), u("Zobrazovat"));
    EXPECT_EQ(Bar->A_GrfLabelShow->toolTip(), u("Zobrazovat/skrýt popisku"));
    EXPECT_EQ(AppGui->GetActions()->Find(u("A_GrfLabelShow")), Bar->A_GrfLabelShow);
    EXPECT_EQ(Bar->AcceptBtn->toolTip(), u("Potvrzení zadání popisky"));
    EXPECT_EQ(Bar->ClearBtn->toolTip(), u("Přesune popisku zpět do středu objektu"));
    // The start button shows the application's command.
    EXPECT_EQ(Bar->PlaceLabelBtn->text(), u("Editace textové popisky"));
    // The caption labels stand in the bar's order.
    const QStringList order = {u("TextLbl"), u("TextCmb"), u("TBXLabelItem1"), u("DYEdi"),
                               u("TBXLabelItem2"), u("DXEdi"), u("TBXLabelItem3"), u("RotEdi")};
    // Collects the named widgets in the sequence the bar holds them and passes over its other
    // items, so a missing, doubled or swapped one makes the lists differ.
    QStringList seen;
    for (QAction* a : Bar->ToolBar()->actions())
        if (QWidget* w = Bar->ToolBar()->widgetForAction(a); w && order.contains(w->objectName()))
            seen << w->objectName();
    EXPECT_EQ(seen, order);
}

TEST_F(GrfLabelBar, WithoutAModeTheBarIsEmptyAndDisabled)
{
    EXPECT_TRUE(Bar->TextCmb->text().isEmpty());
    EXPECT_TRUE(Bar->DYEdi->text().isEmpty());
    EXPECT_TRUE(Bar->DXEdi->text().isEmpty());
    EXPECT_EQ(Bar->RotEdi->AsDouble(), 0);
    for (QWidget* w : std::initializer_list<QWidget*>{Bar->TextCmb, Bar->DYEdi, Bar->DXEdi, Bar->RotEdi})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(Bar->A_GrfLabelShow->isEnabled());
    EXPECT_FALSE(Bar->AcceptBtn->isEnabled());
    // Handlers reached without a mode do nothing.
    EXPECT_FALSE(Bar->DYEdiAcceptText(u("2")));
    // A valid value on purpose: what stops these calls is the absent mode, not the input.
    Bar->RotEdiValueChange(10);
    Bar->A_GrfLabelShowExecute();
    Bar->A_GrfLabelClearExecute();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
}

TEST_F(GrfLabelBar, TheControlsWorkOnlyWithTheModeOnTopAndStillShowItsValues)
{
    StartShown();
    Mode->SetAllowEditText(true);
    Mode->SetMoveY(1.234);
    // Half of the last shown decimal: it must appear as "-0,01" and not vanish to zero.
    Mode->SetMoveX(-0.005);
    Mode->SetRotation(float(Pi / 2));
    Idle();
    for (QWidget* w : std::initializer_list<QWidget*>{Bar->TextCmb, Bar->DYEdi, Bar->DXEdi, Bar->RotEdi})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(Bar->A_GrfLabelShow->isEnabled());
    EXPECT_EQ(Bar->DYEdi->text(), u("1,23"));
    EXPECT_EQ(Bar->DXEdi->text(), u("-0,01"));
    EXPECT_NEAR(Bar->RotEdi->AsDouble(), 90, 1e-3);
    EXPECT_EQ(Bar->TextCmb->text(), u("NNNNNNNN"));
    // The zoom goes on top while the label mode stays started below. Enabling follows the top
    // mode, the shown values follow the label mode, so the texts must survive the Idle.
    Omd->ModeActivate(omZoom, dbaNone);
    ASSERT_EQ(Omd->ActiveMode(), omZoom);
    Idle();
    for (QWidget* w : std::initializer_list<QWidget*>{Bar->TextCmb, Bar->DYEdi, Bar->DXEdi, Bar->RotEdi})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(Bar->A_GrfLabelShow->isEnabled());
    EXPECT_FALSE(Bar->AcceptBtn->isEnabled());
    EXPECT_EQ(Bar->DYEdi->text(), u("1,23"));
    EXPECT_EQ(Bar->TextCmb->text(), u("NNNNNNNN"));
}

TEST_F(GrfLabelBar, AnOffsetIsReadInTheCzechFormAndATextThatIsNoNumberIsRefused)
{
    StartShown();
    EXPECT_TRUE(Bar->DYEdiAcceptText(u("2,5")));
    EXPECT_NEAR(Mode->GetMoveY(), 2.5, 1e-12);
    EXPECT_EQ(Mode->UndoCaption(), u("posunout Y na 2,5"));
    const int steps = Mode->MemoryCount();
    // The bad text is put into the box as well, since the handler gets its text as an argument.
    // With no Idle before the check, the handler itself has to write "2,5" back.
    Bar->DYEdi->setText(u("abc"));
    EXPECT_FALSE(Bar->DYEdiAcceptText(u("abc")));
    EXPECT_NEAR(Mode->GetMoveY(), 2.5, 1e-12);
    EXPECT_EQ(Mode->MemoryCount(), steps);
    EXPECT_EQ(Bar->DYEdi->text(), u("2,5")) << "the refused text gives way to the value";
    EXPECT_TRUE(Bar->DXEdiAcceptText(u("-3")));
    EXPECT_NEAR(Mode->GetMoveX(), -3, 1e-12);
    // Typed and confirmed as the user does.
    Bar->DXEdi->setFocus();
    Bar->DXEdi->setText(u("7,25"));
    // Must follow setText, which clears the modified flag; typing by the user would leave it set.
    Bar->DXEdi->setModified(true);
    Q_EMIT Bar->DXEdi->editingFinished();
    EXPECT_NEAR(Mode->GetMoveX(), 7.25, 1e-12);
}

TEST_F(GrfLabelBar, EnterInAnOffsetConfirmsItAndLeavesTheModeRunning)
{
    Main->show();
    Bar->ToolBar()->show();
    Main->activateWindow();
    QApplication::setActiveWindow(Main.get());
    StartShown();
    Bar->DYEdi->setFocus();
    // The typed characters then replace the shown offset instead of being added to it.
    Bar->DYEdi->selectAll();
    QTest::keyClicks(Bar->DYEdi, u("4,5"));
    QTest::keyClick(Bar->DYEdi, Qt::Key_Return);
    EXPECT_NEAR(Mode->GetMoveY(), 4.5, 1e-12);
    EXPECT_EQ(Omd->ActiveMode(), omGrfLabel);
    // Return must stop at the edit box: had it reached the accept button, the mode would be
    // confirmed.
    EXPECT_FALSE(Mode->Ok());
}

TEST_F(GrfLabelBar, TheRotationIsTakenInDegreesAndNormalised)
{
    StartShown();
    // 370 − 360 = 10 degrees; below, −90 + 360 = 270. The mode keeps radians, and the undo caption
    // shows the normalised degrees.
    Bar->RotEdiValueChange(370);
    EXPECT_NEAR(Mode->GetRotation(), 10 * Pi / 180, 1e-6);
    Bar->RotEdiValueChange(-90);
    EXPECT_NEAR(Mode->GetRotation(), 270 * Pi / 180, 1e-5);
    EXPECT_EQ(Mode->UndoCaption(), u("natočit na 270 °"));
}

TEST_F(GrfLabelBar, TypingRecordsOneStepPerChangeAndTheBarsOwnWritesNone)
{
    StartShown();
    Mode->SetAllowEditText(true);
    Idle();
    ASSERT_TRUE(Bar->TextCmb->isEnabled());
    const int steps = Mode->MemoryCount();
    Bar->TextCmb->setText(u("A"));
    Bar->TextCmb->setText(u("AB"));
    EXPECT_EQ(Mode->GetText(), u("AB"));
    EXPECT_EQ(Mode->MemoryCount(), steps + 2);
    EXPECT_EQ(Mode->UndoCaption(), u("změnit text na AB"));
    // An undo changes the text the bar shows; showing it records nothing.
    Mode->Undo();
    Idle();
    EXPECT_EQ(Bar->TextCmb->text(), u("A"));
    EXPECT_EQ(Mode->MemoryCount(), steps + 2);
    // The undone step stays in memory for a redo, so the count is unchanged and only the index
    // goes back, to the step that set "A". Had the Idle recorded its own write of "A", the index
    // would have moved on again.
    EXPECT_EQ(Mode->MemoryIndex(), steps);
}

TEST_F(GrfLabelBar, ATextChangedElsewhereIsShownSelectedInTheVisibleBar)
{
    Main->show();
    Bar->ToolBar()->show();
    StartShown();
    Mode->SetAllowEditText(true);
    Idle();
    Mode->SetText(u("Nový text"));
    Idle();
    EXPECT_EQ(Bar->TextCmb->text(), u("Nový text"));
    EXPECT_EQ(Bar->TextCmb->selectedText(), u("Nový text"));
}

TEST_F(GrfLabelBar, TheButtonOfTheTextBoxEditsTheTextInALargerBox)
{
    StartShown();
    Mode->SetAllowEditText(true);
    QString title, prefilled;
    // Plays the user inside the dialog, so it has to be set before the button is clicked. It notes
    // what the box was filled with, enters two lines and presses OK.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        title = D.windowTitle();
        // Either kind of multi-line editor is accepted; with another widget, prefilled stays empty
        // and the check below fails.
        QWidget* row = D.RowControl(0);
        if (auto* p = qobject_cast<QPlainTextEdit*>(row)) {
            prefilled = p->toPlainText();
            p->setPlainText(u("první\ndruhá"));
        } else if (auto* t = qobject_cast<QTextEdit*>(row)) {
            prefilled = t->toPlainText();
            t->setPlainText(u("první\ndruhá"));
        }
        D.OkBtn()->click();
    };
    Bar->TextCmbButtonClick();
    EXPECT_EQ(title, u("Parametry"));
    EXPECT_EQ(prefilled, u("NNNNNNNN"));
    EXPECT_EQ(Mode->GetText(), u("první\ndruhá"));
}

TEST_F(GrfLabelBar, TheShowSwitchHidesTheLabelAndShowsItsState)
{
    StartShown();
    EXPECT_EQ(Bar->A_GrfLabelShow->property("ImageIndex").toInt(), 15);
    Bar->A_GrfLabelShow->trigger();
    EXPECT_FALSE(Mode->GetShow());
    EXPECT_EQ(Mode->UndoCaption(), u("skrýt popisku"));
    // The image follows the state on the refresh: 15 while the label is shown, 19 once it is
    // hidden.
    Idle();
    EXPECT_EQ(Bar->A_GrfLabelShow->property("ImageIndex").toInt(), 19);
}

TEST_F(GrfLabelBar, TheStartButtonHasTheLayerStartTheModeAndEndsIt)
{
    // PlaceLabel works on the layer's selection, so the line is selected first, as StartOnTheLine
    // does.
    Grf->SelectFile()->Make({LineIdt});
    Bar->PlaceLabelBtn->trigger();
    ASSERT_EQ(Omd->ActiveMode(), omGrfLabel) << Messages->Texts.join(u(" / ")).toStdString();
    // Mode is filled by the creator the world registered, so this shows that the layer went
    // through the dispatcher.
    ASSERT_TRUE(Mode);
    Idle();
    EXPECT_EQ(Bar->TextCmb->text(), u("NNNNNNNN"));
    // Nothing changed: it ends without a question.
    Bar->PlaceLabelBtn->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_TRUE(Messages->Texts.isEmpty());
    EXPECT_FALSE(Grf->IsStepPending());
}

TEST_F(GrfLabelBar, RegisteredByNameOnceHoweverOftenTheLayerActivates)
{
    // Class creators are registered globally by name, so the earlier one is kept and put back at
    // the end. The checks between are EXPECTs, so a failing one still reaches the restore.
    const TClassCreator saved = FindClassCreator(u("TTBGrfLabel"));
    RegisterGrfLabelToolBarClass();
    // SetUp has already registered the bar, so even the first run must find it and add none.
    const int before = int(AppGui->ToolBars().size());
    QVariantMap params;
    EXPECT_TRUE(RunClassCreator(u("TTBGrfLabel"), params, u("test")));
    EXPECT_TRUE(RunClassCreator(u("TTBGrfLabel"), params, u("test")));
    EXPECT_EQ(int(AppGui->ToolBars().size()), before);
    RegisterClassCreator(u("TTBGrfLabel"), saved);
}

} // namespace grflabeltoolbartest
