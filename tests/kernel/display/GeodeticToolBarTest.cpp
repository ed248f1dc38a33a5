// The geodetic tool bar in the application's GUI registry over the real
// dispatcher (see MeasureWorld.h): the construction buttons starting,
// switching and ending the mode, their state and images, the spin edits'
// captions, hints, values and docks, the kept construction and the main
// menu's and main tool bar's item repeating it.
#include "MeasureWorld.h"

#include "kernel/app/MapKernelActions.h"
#include "kernel/app/TbMain.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/display/OmGeodetic.h"
#include "kernel/display/TbGeodetic.h"

#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace geodetictoolbartest {

using namespace karbo::test;

QString u(const char* Text) { return QString::fromUtf8(Text); }

// Registers the bar with the main menu, the commands and the main tool bar, so that their shared
// actions can be checked together. The geodetic mode does not run at the start; the tests start it
// through the buttons or the dispatcher.
class GeodeticBar : public TMeasureWorld
{
protected:
    void SetUp() override
    {
        TMeasureWorld::SetUp();
        // Saved before the registration below replaces it, and put back in TearDown after the
        // world is gone.
        FSaved = FindClassCreator(QStringLiteral("TOMGeodetic"));
        RegisterGeodeticModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omGeodetic)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMGeodetic"), params, QStringLiteral("test")));
        Menu = Gui->RegisterToolBar<TTbMainMenu>();
        Commands = Gui->RegisterActionModule<TMapKernelActions>();
        Bar = Gui->RegisterToolBar<TtbGeodetic>();
        MainBar = Gui->RegisterToolBar<TTbMain>();
        // All bars and modules are registered by now, so loading the empty configuration and
        // activating reach each of them.
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        Idle();
    }
    void TearDown() override
    {
        TMeasureWorld::TearDown();
        RegisterClassCreator(QStringLiteral("TOMGeodetic"), FSaved);
    }
    // Stands in for the application's idle update. Buttons, captions and edits take over the state
    // of the mode here, so a test calls it after a change and before looking at the controls.
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    // A mode beneath that takes geodetic points.
    void StartReceiver()
    {
        // Started before the geodetic mode so that it lies beneath; taking geodetic points is what
        // makes the construction buttons available.
        auto other = StartOther(omEditLine);
        other->Snaps.Include(stGeodetic);
        Idle();
    }
    // Asked anew from the dispatcher at each call. It is null when the mode is not running, which
    // the tests use to see that it ended.
    std::shared_ptr<TOMGeodetic> G() const
    {
        return std::dynamic_pointer_cast<TOMGeodetic>(Omd->GetRunningMode(omGeodetic));
    }
    // The image number is kept as a dynamic property of the action; a missing property reads as 0.
    static int ImageOf(const QAction* A) { return A->property("ImageIndex").toInt(); }

    TTbMainMenu* Menu = nullptr;
    TMapKernelActions* Commands = nullptr;
    TtbGeodetic* Bar = nullptr;
    TTbMain* MainBar = nullptr;

private:
    TClassCreator FSaved;
};

TEST_F(GeodeticBar, PropertiesAndCaptions)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Geodetické funkce"));
    EXPECT_EQ(Bar->ImageIndex, 59);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_TRUE(Bar->DependentModes.Contains(omGeodetic));
    EXPECT_EQ(Bar->DockPlaces(), int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    EXPECT_EQ(Bar->A_Geodetic[0]->text(), u("Průnik dvou kružnic"));
    EXPECT_EQ(Bar->A_Geodetic[3]->toolTip(), u("Výpočet bodu průnikem dvou rovnoběžek se zadanými přímkami"));
    EXPECT_EQ(Bar->AcceptBtn->text(), u("Přijmout řešení"));
    EXPECT_EQ(Bar->AcceptBtn->toolTip(), u("Přijmout řešení a přenést výsledek"));
    EXPECT_EQ(Bar->CancelBtn->toolTip(), u("Zrušit geodetické funkce"));
    EXPECT_EQ(Bar->ClearBtn->text(), u("Celé znovu"));
    // The registered names count from 1 and the array from 0, so A_Geodetic2 is the action at
    // index 1.
    EXPECT_EQ(Gui->GetActions()->Find(QStringLiteral("A_Geodetic2")), Bar->A_Geodetic[1]);
    const IMapMenuItemPtr modes = Menu->GetItem(QStringLiteral("OperatingModesMnu"));
    ASSERT_NE(modes, nullptr);
    ASSERT_NE(modes->GetItem(QStringLiteral("Geodetic")), nullptr);
    EXPECT_NE(modes->GetItem(QStringLiteral("GeodeticDone")), nullptr);
}

TEST_F(GeodeticBar, WithoutAModeThatTakesGeodeticPointsTheButtonsAreOff)
{
    for (QAction* a : Bar->A_Geodetic) {
        EXPECT_FALSE(a->isEnabled());
        EXPECT_FALSE(a->isChecked());
    }
    // The image of the unchecked state; once checked, the same button shows 288.
    EXPECT_EQ(ImageOf(Bar->A_Geodetic[2]), 61);
    StartReceiver();
    for (QAction* a : Bar->A_Geodetic)
        EXPECT_TRUE(a->isEnabled());
}

TEST_F(GeodeticBar, TheButtonsStartSwitchAndEndTheMode)
{
    StartReceiver();
    Bar->A_Geodetic[0]->trigger();
    Idle();
    ASSERT_NE(G(), nullptr);
    EXPECT_EQ(G()->GetGeodeticMode(), gmCirclesIntersection);
    EXPECT_TRUE(Bar->A_Geodetic[0]->isChecked());
    // The checked button changes its image while its neighbour keeps the plain one, so the image
    // follows the state of each button.
    EXPECT_EQ(ImageOf(Bar->A_Geodetic[0]), 286);
    EXPECT_EQ(ImageOf(Bar->A_Geodetic[1]), 60);
    EXPECT_EQ(Bar->LblRA->text(), u("Ra"));
    EXPECT_EQ(Bar->EdRB->toolTip(), u("Poloměr druhékružnice"));
    EXPECT_TRUE(Bar->EdRA->isEnabled());

    // Another construction switches without ending the mode.
    Bar->A_Geodetic[2]->trigger();
    Idle();
    ASSERT_NE(G(), nullptr);
    EXPECT_EQ(G()->GetGeodeticMode(), gmVerticalLine);
    EXPECT_EQ(ImageOf(Bar->A_Geodetic[2]), 288);
    EXPECT_FALSE(Bar->A_Geodetic[0]->isChecked());
    EXPECT_EQ(Bar->LblRA->text(), u("S"));
    EXPECT_EQ(Bar->EdRA->toolTip(), u("Staničení na přímce"));
    EXPECT_EQ(Bar->LblRB->text(), u("V"));
    // The checked one ends it.
    Bar->A_Geodetic[2]->trigger();
    Idle();
    EXPECT_EQ(G(), nullptr);
    EXPECT_FALSE(Bar->A_Geodetic[2]->isChecked());
    EXPECT_EQ(Bar->LblRA->text(), QString());
    // The bar remembers the construction after the mode has ended, although captions and check
    // marks are cleared.
    EXPECT_EQ(Bar->Mode(), gmVerticalLine);
}

TEST_F(GeodeticBar, TheSpinEditsCarryTheValuesAndAreOffWithoutAConstruction)
{
    StartReceiver();
    // Started through the dispatcher and not by a button, so the mode runs without a construction
    // and the edits have nothing to set.
    Omd->ModeActivate(omGeodetic, dbaNone);
    Idle();
    ASSERT_NE(G(), nullptr);
    EXPECT_EQ(G()->GetGeodeticMode(), gmNone);
    EXPECT_FALSE(Bar->EdRA->isEnabled());
    EXPECT_FALSE(Bar->EdRB->isEnabled());
    G()->SetGeodeticMode(gmParalelLinesIntersection);
    Idle();
    EXPECT_TRUE(Bar->EdRA->isEnabled());
    EXPECT_EQ(Bar->LblRB->text(), u("V2"));
    // Calls the edit's handler directly with a negative offset, which a line construction accepts.
    // The idle update then has to bring the value from the mode back into the edit.
    Bar->EdRAValueChange(-2.5);
    Idle();
    EXPECT_DOUBLE_EQ(G()->GetRA(), -2.5);
    EXPECT_DOUBLE_EQ(Bar->EdRA->AsDouble(), -2.5);
    EXPECT_EQ(G()->UndoCaption(), u("zadání vzdálenosti od první přímky"));
    // A value typed and confirmed with Enter counts once.
    const int steps = G()->MemoryIndex();
    Bar->EdRB->setFocus();
    Bar->EdRB->SetText(QStringLiteral("7"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack.
    // The value is checked without an idle update, because Enter must hand it over by itself.
    QCoreApplication::sendEvent(Bar->EdRB, &enter);
    EXPECT_DOUBLE_EQ(G()->GetRB(), 7);
    // The typed text and its confirmation must not set the value separately, or one entry would
    // need two undos.
    EXPECT_EQ(G()->MemoryIndex(), steps + 1);
    // Distances shown and hidden.
    Idle();
    EXPECT_TRUE(Bar->A_GeodeticShow->isChecked());
    Bar->A_GeodeticShow->trigger();
    // The mode changes at the click itself; no idle update is needed.
    EXPECT_FALSE(G()->GetShowDistances());
}

TEST_F(GeodeticBar, AtASideDockTheSpinEditsHide)
{
    Main->addToolBar(Qt::TopToolBarArea, Bar->ToolBar());
    // By default the bar allows the top and bottom docks alone, so the side dock has to be allowed
    // before it can be chosen.
    Bar->SetDockPlaces(DockAreaBit(0) | DockAreaBit(1) | DockAreaBit(2));
    Bar->SetCurrentDock(0);
    QApplication::processEvents();
    EXPECT_TRUE(Bar->ValueEditsShown());
    Bar->SetCurrentDock(2);
    QApplication::processEvents();
    EXPECT_FALSE(Bar->ValueEditsShown());
    Bar->SetCurrentDock(1);
    QApplication::processEvents();
    // Back at a dock along the width, the edits must return, so hiding them is not final.
    EXPECT_TRUE(Bar->ValueEditsShown());
}

TEST_F(GeodeticBar, TheLastConstructionIsKeptAndRepeatedByTheMainMenuAndBar)
{
    StartReceiver();
    Bar->A_Geodetic[3]->trigger();
    Idle();
    const IMapMenuItemPtr item = Menu->GetItem(QStringLiteral("OperatingModesMnu"))->GetItem(QStringLiteral("Geodetic"));
    EXPECT_EQ(item->Action(), Bar->A_Geodetic[3]);
    // The main tool bar's geodetic button stands for the same construction.
    int repeated = 0, first = 0;
    for (QToolButton* button : MainBar->ToolBar()->findChildren<QToolButton*>()) {
        // The comparison adds 1 or 0, so this counts the buttons that carry the action.
        repeated += button->defaultAction() == Bar->A_Geodetic[3];
        first += button->defaultAction() == Bar->A_Geodetic[0];
    }
    EXPECT_EQ(repeated, 1);
    // No button still carries the first construction: the existing button was given the other
    // action, and none was added beside it.
    EXPECT_EQ(first, 0);

    const QString section = QStringLiteral("ToolBars\\Map\\TtbGeodetic");
    Bar->SaveConfiguration(TMapCfgStorage::Create(), section);
    // The value is read from Cfg->Dyn, not from the configuration passed to the call. It counts
    // from 1, so index 3 is stored as 4; the default of 0 would expose a missing key.
    EXPECT_EQ(Cfg->Dyn->ReadInteger(section, TtbGeodetic::KeyGeodeticMode, 0), 4);
    // Written by hand so that loading has to change the construction; 2 stands for the second one.
    Cfg->Dyn->WriteInteger(section, TtbGeodetic::KeyGeodeticMode, 2);
    Bar->LoadConfiguration(TMapCfgStorage::Create(), section);
    EXPECT_EQ(Bar->Mode(), gmCircleLineIntersection);
    // A stored value outside the four constructions reads as the first.
    for (int bad : {0, 5, 200}) {
        // 0 lies just below the valid range of 1 to 4, 5 just above it and 200 far outside. The
        // bar stood at the second construction before the first pass, so the 0 has to change it.
        Cfg->Dyn->WriteInteger(section, TtbGeodetic::KeyGeodeticMode, bad);
        Bar->LoadConfiguration(TMapCfgStorage::Create(), section);
        EXPECT_EQ(Bar->Mode(), gmCirclesIntersection) << bad;
    }
}

} // namespace geodetictoolbartest
