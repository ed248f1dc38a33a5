// The buttons of a maximised map window on the main menu bar: shown while the
// current window is maximised, following the window switched to, doing what
// they say, and absent from the definition editor's menu.
#include "kernel/app/MdiMenuButtons.h"

#include "kernel/app/MapWindows.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include "GuiRegistryFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace mdimenubuttonstest {

namespace {

// The registry of the definition editor's user interface.
class TEditorGui : public TMapGUI
{
public:
    using TMapGUI::TMapGUI;
    // The kind returned here is what sets this registry apart; Start(true) puts it in place of the
    // normal one, and the last test then expects Buttons() to be null.
    int GUIKind() const override { return 1; }
};

class MdiMenuButtons : public TGuiRegistryTest
{
protected:
    void Start(bool Editor = false)
    {
        // The swap comes before the main menu is registered, so the menu is created through the
        // editor's registry and not the one set up earlier.
        if (Editor) {
            Map->SetGUI(nullptr);
            Gui = std::make_shared<TEditorGui>(Main.get());
            Map->SetGUI(Gui);
        }
        Gui->SetMapWindows(std::make_shared<TMapWindows>(nullptr));
        Menu = Gui->RegisterToolBar<TTbMainMenu>();
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        Main->resize(900, 600);
        // The main window has to be shown, since isVisible() of a button is true only when its
        // ancestors are visible too.
        Main->show();
        for (const char* title : {"Mapa 1", "Mapa 2"}) {
            QMdiSubWindow* w = Main->MdiArea()->addSubWindow(new QLabel(QString::fromLatin1(title)));
            w->setWindowTitle(QString::fromLatin1(title));
            // A close then deletes the window instead of hiding it, which turns its QPointer in
            // Windows null.
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->show();
            Windows << w;
        }
        Settle();
    }
    void TearDown() override
    {
        // subWindowList() returns its own list, so deleting a window, which takes it out of the
        // area, does not disturb the loop.
        for (QMdiSubWindow* w : Main->MdiArea()->subWindowList())
            delete w;
        TGuiRegistryTest::TearDown();
    }
    static void Settle()
    {
        // processEvents() alone leaves deferred deletions waiting when no event loop runs, so they
        // are sent explicitly. The rounds repeat because handling one event may post another.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Null while no widget is set in that corner, which is how the tests recognise that the
    // buttons are gone.
    QWidget* Left() const { return Menu->MenuBar()->cornerWidget(Qt::TopLeftCorner); }
    QWidget* Right() const { return Menu->MenuBar()->cornerWidget(Qt::TopRightCorner); }
    TMdiMenuButtons* Buttons() const { return Menu->MdiButtons(); }
    void Maximise(int Index)
    {
        // Activated first, so the window being maximised is also the current one.
        Main->MdiArea()->setActiveSubWindow(Windows[Index]);
        Windows[Index]->showMaximized();
        Settle();
    }

    TTbMainMenu* Menu = nullptr;
    QList<QPointer<QMdiSubWindow>> Windows;
};

} // namespace

TEST_F(MdiMenuButtons, MaximisingShowsTheSystemMenuAndTheThreeButtons)
{
    Start();
    ASSERT_NE(Buttons(), nullptr);
    // Both windows are open but neither is maximised, so the buttons object exists while the
    // corners stay empty.
    EXPECT_EQ(Left(), nullptr);
    EXPECT_EQ(Right(), nullptr);
    Maximise(0);
    EXPECT_EQ(Buttons()->Shown(), Windows[0]);
    ASSERT_NE(Left(), nullptr);
    ASSERT_NE(Right(), nullptr);
    EXPECT_EQ(Left(), Buttons()->SystemButton());
    // Compares pointers: the button must offer the window's own menu, not a copy.
    EXPECT_EQ(Buttons()->SystemButton()->menu(), Windows[0]->systemMenu());
    EXPECT_TRUE(Left()->isVisible());
    for (QToolButton* b : {Buttons()->MinimiseButton(), Buttons()->RestoreButton(), Buttons()->CloseButton()})
        EXPECT_TRUE(b && b->isVisible());
}

TEST_F(MdiMenuButtons, RestoreByTheButtonRestoresTheWindowAndRemovesThem)
{
    Start();
    Maximise(0);
    ASSERT_NE(Buttons()->RestoreButton(), nullptr);
    Buttons()->RestoreButton()->click();
    Settle();
    EXPECT_FALSE(Windows[0]->isMaximized());
    EXPECT_EQ(Left(), nullptr);
    EXPECT_EQ(Right(), nullptr);
    EXPECT_EQ(Buttons()->Shown(), nullptr);
}

TEST_F(MdiMenuButtons, CloseByTheButtonClosesThatWindowOnly)
{
    Start();
    Maximise(1);
    ASSERT_NE(Buttons()->CloseButton(), nullptr);
    Buttons()->CloseButton()->click();
    Settle();
    // Null only because Settle() has delivered the deferred deletion that the close posted.
    EXPECT_TRUE(Windows[1].isNull());
    ASSERT_FALSE(Windows[0].isNull());
    EXPECT_EQ(Main->MdiArea()->subWindowList(), QList<QMdiSubWindow*>{Windows[0].data()});
}

TEST_F(MdiMenuButtons, SwitchingToTheOtherMaximisedWindowFollowsIt)
{
    Start();
    Maximise(0);
    // Only activated, not maximised by the test.
    Main->MdiArea()->setActiveSubWindow(Windows[1]);
    Settle();
    // The area maximises the window switched to in place of the other.
    ASSERT_TRUE(Windows[1]->isMaximized());
    EXPECT_EQ(Buttons()->Shown(), Windows[1]);
    EXPECT_EQ(Buttons()->SystemButton()->menu(), Windows[1]->systemMenu());
    // Must reach window 1, though the buttons were first shown for window 0.
    Buttons()->MinimiseButton()->click();
    Settle();
    EXPECT_TRUE(Windows[1]->isMinimized());
}

TEST_F(MdiMenuButtons, TheDefinitionEditorsMenuShowsNone)
{
    Start(true);
    EXPECT_EQ(Buttons(), nullptr);
    // Without a maximised window the empty corners below would prove nothing.
    Maximise(0);
    EXPECT_EQ(Left(), nullptr);
    EXPECT_EQ(Right(), nullptr);
}

} // namespace mdimenubuttonstest
