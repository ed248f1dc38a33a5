// The equidistant-line tool bar in the application's GUI registry over the
// real mode: its properties, the values and enabled states that follow the
// mode (and zeros without one), values typed into it, the handlers ignored
// while the bar writes, the copies truncated, and the accept button bound
// to the kernel's command, which accepts and ends the mode. Then the whole
// command as the layer runs it: a stored line, two copies 5 m to the left,
// accepted, stored as one new line.
#include "EquidistantWorld.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapKernelActions.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/modes/TbEquidistantLine.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace equidistantlinetoolbartest {

using namespace equidistantworld;

// Puts a real main form and GUI registry over the equidistant world. The tests change the mode or
// the layer, call Idle() and then read the bar, because the controls are brought up to date by
// those two passes.
class EquidistantBar : public EquidistantWorld
{
public:
    void SetUp() override
    {
        EquidistantWorld::SetUp();
        Main = std::make_unique<TMapMainForm>();
        AppGui = std::make_shared<TMapGUI>(Main.get());
        Window = Gui->Windows->Active;
        Map->SetGUI(AppGui);
        Commands = AppGui->RegisterActionModule<TMapKernelActions>();
        Command = new QAction(cz("Ekvidistanta"), Main.get());
        Command->setObjectName(QStringLiteral("A_Equidistant"));
        Command->setToolTip(cz("Vytvořit ekvidistantu objektu"));
        connect(Command);
        // Registered under its object name before the bar is created; the bar's mniEquidistantLine
        // is later expected to carry this action's caption and tool tip and to raise Commanded
        // when triggered.
        AppGui->GetActions()->RegisterAction(Command);
        Bar = AppGui->RegisterToolBar<TTbEquidistantLine>();
        AppGui->LoadConfiguration(TMapCfgStorage::Create());
        AppGui->Activate();
        Idle();
    }
    void TearDown() override
    {
        // The base ends the modes still running while the GUI is alive. AppGui then goes before
        // Main, because it was built on the raw pointer Main.get().
        EquidistantWorld::TearDown();
        AppGui.reset();
        Main.reset();
    }
    // Counts the runs of the command in Commanded. The lambda captures the fixture, which outlives
    // the action: Command is a child of Main, and TearDown destroys Main.
    void connect(QAction* A)
    {
        QObject::connect(A, &QAction::triggered, [this] { ++Commanded; });
    }
    // Runs by hand the two passes that refresh values and enabled states, so a test decides
    // exactly when the bar catches up with the mode.
    void Idle()
    {
        AppGui->RefreshControls();
        AppGui->UpdateControls();
    }
    struct TShown
    {
        int Position;
        double Distance;
        double Width;
        double Copies;
        // Compares the doubles exactly, which holds because the tests use values with an exact
        // binary form, such as 2.5 and 1.5.
        bool operator==(const TShown&) const = default;
    };
    TShown Shown() const
    {
        return {Bar->cbiPosition->currentIndex(), Bar->seiDistance->AsDouble(), Bar->seiWidth->AsDouble(),
                Bar->mniNumberOfCopies->AsDouble()};
    }
    // Same order as TShown: position, distance, width, copies. So {true, false, true, false} means
    // that only the position and the width can be edited.
    std::array<bool, 4> Enabled() const
    {
        return {Bar->cbiPosition->isEnabled(), Bar->seiDistance->isEnabled(), Bar->seiWidth->isEnabled(),
                Bar->mniNumberOfCopies->isEnabled()};
    }

    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> AppGui;
    IMapWindowPtr Window;
    TMapKernelActions* Commands = nullptr;
    QAction* Command = nullptr;
    int Commanded = 0;
    TTbEquidistantLine* Bar = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EquidistantBar. A failed comparison then prints for example "3 2.5 0 3".
void PrintTo(const EquidistantBar::TShown& S, std::ostream* os)
{
    *os << S.Position << " " << S.Distance << " " << S.Width << " " << S.Copies;
}

TEST_F(EquidistantBar, PropertiesAndItems)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), cz("Tvorba ekvidistanty"));
    EXPECT_EQ(Bar->ImageIndex, 250);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_TRUE(Bar->DependentModes.Contains(omEquidistantLine));
    QStringList captions;
    for (int i = 0; i < Bar->cbiPosition->count(); ++i)
        captions << Bar->cbiPosition->itemText(i);
    EXPECT_EQ(captions, QStringList({cz("středová"), cz("vlevo"), cz("vpravo"), cz("vlevo a vpravo")}));
    EXPECT_EQ(Bar->lbiPosition->text(), cz("Pozice"));
    EXPECT_EQ(Bar->lbiDistance->text(), cz("Odstup"));
    EXPECT_EQ(Bar->lbiDistanceUnit->text(), cz("[m]"));
    EXPECT_EQ(Bar->lbiWidth->text(), cz("Šířka"));
    EXPECT_EQ(Bar->lbiNumberOfCopies->text(), cz("Počet kopií"));
    // The command item shows the application's command and runs it.
    EXPECT_EQ(Bar->mniEquidistantLine->text(), cz("Ekvidistanta"));
    EXPECT_EQ(Bar->mniEquidistantLine->toolTip(), cz("Vytvořit ekvidistantu objektu"));
    Bar->mniEquidistantLine->trigger();
    EXPECT_EQ(Commanded, 1);
}

TEST_F(EquidistantBar, WithoutTheModeTheBarShowsTheDefaultsDisabled)
{
    // The number of copies rests at 1, not 0, when there is no mode.
    EXPECT_EQ(Shown(), (TShown{0, 0, 0, 1}));
    EXPECT_EQ(Enabled(), (std::array<bool, 4>{false, false, false, false}));
    EXPECT_FALSE(Bar->AcceptBtn->isEnabled());
    EXPECT_FALSE(Bar->CancelBtn->isEnabled());
    EXPECT_FALSE(Bar->ClearBtn->isEnabled());
}

TEST_F(EquidistantBar, TheControlsFollowTheModeAndItsPosition)
{
    auto mode = Start(Source());
    ASSERT_TRUE(mode);
    Idle();
    EXPECT_EQ(Shown(), (TShown{0, 0, 0, 1}));
    // At the centre only the position and the width.
    EXPECT_EQ(Enabled(), (std::array<bool, 4>{true, false, true, false}));
    EXPECT_TRUE(Bar->AcceptBtn->isEnabled());
    EXPECT_TRUE(Bar->CancelBtn->isEnabled());
    // Nothing has been set yet, so there is nothing to clear; after the three setters below the
    // button is expected to be enabled.
    EXPECT_FALSE(Bar->ClearBtn->isEnabled());
    mode->SetPosition(epLeftAndRight);
    mode->SetDistance(2.5);
    mode->SetNumberOfCopies(3);
    Idle();
    EXPECT_EQ(Shown(), (TShown{3, 2.5, 0, 3}));
    EXPECT_EQ(Enabled(), (std::array<bool, 4>{true, true, true, true}));
    EXPECT_TRUE(Bar->ClearBtn->isEnabled());
    // A mode above it leaves the values but takes the controls.
    Omd->ModeActivate(omZoom, dbaNone);
    Idle();
    EXPECT_EQ(Shown(), (TShown{3, 2.5, 0, 3}));
    EXPECT_EQ(Enabled(), (std::array<bool, 4>{false, false, false, false}));
    EXPECT_FALSE(Bar->AcceptBtn->isEnabled());
}

TEST_F(EquidistantBar, TheWidthNeedsAFirstLevelThatAllowsAreasAndNoLineEditing)
{
    // The working set's first object lies on level 2, which holds no areas.
    Layer->SelectFile()->Make({TGrfIdt::Make(2, 2, 0, 21)});
    // Makes sure the working set really starts on level 2, or the disabled width below would prove
    // nothing.
    ASSERT_EQ(Layer->WorkFirstIdt().Level, 2);
    // The source is a level 1 line throughout, so the changes in the width's state come from the
    // layer's working set and not from the source object.
    auto mode = Start(Source());
    ASSERT_TRUE(mode);
    Idle();
    EXPECT_FALSE(Bar->seiWidth->isEnabled());
    Layer->SelectFile()->Make({TGrfIdt::Make(2, 1, 0, 21)});
    Idle();
    EXPECT_TRUE(Bar->seiWidth->isEnabled());
    // A level the application does not describe.
    Layer->SelectFile()->Make({TGrfIdt::Make(2, 9, 0, 21)});
    Idle();
    EXPECT_TRUE(Bar->seiWidth->isEnabled());
    // The mode has to end here so that the next Start puts it above the line editing mode.
    ASSERT_TRUE(Omd->ModeDeactivate(omEquidistantLine));

    Omd->ModeActivate(omEditLine, dbaCreate);
    mode = Start(Source());
    ASSERT_TRUE(mode);
    Idle();
    // The working set is still the level 9 object that allowed the width a moment ago, so it is
    // the line editing underneath that takes it away.
    EXPECT_FALSE(Bar->seiWidth->isEnabled());
    EXPECT_TRUE(Bar->cbiPosition->isEnabled());
}

TEST_F(EquidistantBar, ChangesReachTheModeAsUndoSteps)
{
    auto mode = Start(Source());
    ASSERT_TRUE(mode);
    Idle();
    // Goes through the combo box's own change signal, while the numeric values below are handed
    // straight to their handlers.
    Bar->cbiPosition->setCurrentIndex(1);
    EXPECT_EQ(mode->GetPosition(), epLeft);
    EXPECT_EQ(mode->UndoCaption(), cz("změnit pozici"));
    Bar->seiDistanceValueChange(4);
    EXPECT_EQ(mode->GetDistance(), 4);
    Bar->seiWidthValueChange(1.5);
    EXPECT_EQ(mode->GetWidth(), 1.5);
    // The spin value is cut to a whole number of copies.
    Bar->mniNumberOfCopiesValueChange(3.7);
    EXPECT_EQ(mode->GetNumberOfCopies(), 3);
    // One step each for position, distance, width and copies.
    EXPECT_EQ(mode->MemoryIndex(), 4);
    EXPECT_EQ(Shown(), (TShown{1, 4, 1.5, 3}));

    // What the bar writes itself is no change.
    Bar->FUpdating = true;
    Bar->seiDistanceValueChange(9);
    Bar->cbiPositionChange(2);
    Bar->mniNumberOfCopiesValueChange(5);
    Bar->FUpdating = false;
    EXPECT_EQ(mode->GetDistance(), 4);
    EXPECT_EQ(mode->GetPosition(), epLeft);
    EXPECT_EQ(mode->MemoryIndex(), 4);
    // Idle updates write the mode's own values without a step.
    Idle();
    Idle();
    EXPECT_EQ(mode->MemoryIndex(), 4);
}

TEST_F(EquidistantBar, AValueTypedIntoTheDistanceCountsOnEnter)
{
    auto mode = Start(Source());
    ASSERT_TRUE(mode);
    // At the centre the distance is disabled and would take no keys, so a side is chosen first.
    mode->SetPosition(epRight);
    Idle();
    Bar->ToolBar()->show();
    Bar->seiDistance->setFocus();
    // With the old text selected, the typed 6 replaces it instead of being added to it.
    Bar->seiDistance->selectAll();
    QTest::keyClicks(Bar->seiDistance, QStringLiteral("6"));
    QTest::keyClick(Bar->seiDistance, Qt::Key_Return);
    EXPECT_EQ(mode->GetDistance(), 6);
    EXPECT_EQ(Elements(mode->DestObject()).size(), 1);
}

TEST_F(EquidistantBar, TheAcceptButtonAcceptsAndEndsTheMode)
{
    // Accepting is allowed here, and the callback that Start installs records the end of the mode
    // in Ended.
    auto mode = Start(Source(), true);
    ASSERT_TRUE(mode);
    mode->SetPosition(epLeft);
    mode->SetDistance(5);
    Idle();
    ASSERT_TRUE(Bar->AcceptBtn->isEnabled());
    Bar->AcceptBtn->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    ASSERT_EQ(Ended.size(), 1);
    EXPECT_TRUE(Ended[0].Ok);
    EXPECT_TRUE(Msgs().Texts.isEmpty());
}

TEST_F(EquidistantBar, TheAcceptHandlerAcceptsWithoutEnding)
{
    auto mode = Start(Source());
    ASSERT_TRUE(mode);
    // Calling the handler directly sets Ok but leaves the mode active and Ended empty; in the test
    // above, the button's action also ends the mode.
    Bar->actEndEquidistantLineExecute();
    EXPECT_TRUE(mode->Ok());
    EXPECT_EQ(Omd->ActiveMode(), omEquidistantLine);
    EXPECT_TRUE(Ended.isEmpty());
}

// ---- the layer's command -------------------------------------------------------------------------

TEST_F(EquidistantWorld, TheLayersCommandStoresTwoCopiesFiveMetresToTheLeft)
{
    {
        // The block lets go of the file and the line before the layer's command opens the stored
        // object itself.
        const IGrfFilePtr file = OpenFile(Tbl);
        auto line = MakeLine({{A, TMapCoordF(1020, 2020), B}});
        line->SetNumber(21);
        ASSERT_TRUE(file->ObjectWrite(line, false));
    }
    Layer->SelectFile()->Make({TGrfIdt::Make(2, 1, 0, 21)});
    // Numbers present before the command; the new line is recognised below as the one missing from
    // this list.
    const QList<int32_t> before = Stored(Tbl);
    // The layer starts the mode and supplies the source and callback itself, so Start() is not
    // used and nothing arrives in Ended.
    Layer->Equidistant();
    auto mode = std::dynamic_pointer_cast<TOmEquidistantLine>(Omd->RunningActiveMode());
    ASSERT_TRUE(mode) << Msgs().Texts.join(cz(" / ")).toStdString();
    ASSERT_TRUE(mode->GetSourceObject());
    EXPECT_EQ(mode->GetSourceObject()->GetIdt().Number, 21);
    EXPECT_TRUE(mode->GetAllowAcceptObject());
    mode->SetPosition(epLeft);
    mode->SetDistance(5);
    mode->SetNumberOfCopies(2);
    mode->Accept();
    ASSERT_TRUE(mode->Ok()) << Msgs().Texts.join(cz(" / ")).toStdString();
    // Accept() only marks the result as valid. The stored numbers are read after the mode has
    // ended, since that is when the layer has received the result.
    ASSERT_TRUE(Omd->ModeDeactivate(omEquidistantLine));
    const QList<int32_t> after = Stored(Tbl);
    ASSERT_EQ(after.size(), before.size() + 1) << Msgs().Texts.join(cz(" / ")).toStdString();
    // Zero stands for "not found", so the check after the loop fails if no number is new.
    int32_t number = 0;
    for (int32_t n : after)
        if (!before.contains(n))
            number = n;
    ASSERT_NE(number, 0);
    ASSERT_NE(number, 21);
    QString msg;
    const IGrfObjectPtr stored = OpenFile(Tbl)->ObjectReadGrf(TGrfIdt::Make(2, 1, 0, number), msg);
    ASSERT_TRUE(stored) << msg.toStdString();
    const TLines elements = Elements(stored);
    ASSERT_EQ(elements.size(), 2);
    // Left counts as positive: element 0 lies at 5.0 * 1 = 5 m and element 1 at 5.0 * 2 = 10 m
    // from the source, each point within a millimetre.
    for (int e = 0; e < 2; ++e)
        for (const TMapCoordF& p : elements[e])
            EXPECT_NEAR(Signed(p), 5.0 * (e + 1), 1e-3) << "element " << e;
    // The source stays as it was.
    EXPECT_TRUE(OpenFile(Tbl)->ObjectExists(TGrfIdt::Make(2, 1, 0, 21)));
}

} // namespace equidistantlinetoolbartest
