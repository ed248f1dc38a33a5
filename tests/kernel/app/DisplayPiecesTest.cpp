// The map display's services and progress window as the start-up and the
// login find them by name.
#include "kernel/app/DisplayPieces.h"

#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapInit.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/display/SoundMgr.h"
#include "kernel/display/SnapMgr.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/display/TwProcessControl.h"
#include "kernel/display/TwPrecissionInput.h"
#include "kernel/display/ViewControlMgr.h"
#include "kernel/display/ident/IdentMgr.h"
#include "kernel/print/PrintMgr.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/display/TbGrid.h"
#include "kernel/display/TbMeasureDistance.h"
#include "kernel/display/TbSnap.h"
#include "kernel/forms/ClassCreators.h"

#include <gtest/gtest.h>

namespace displaypiecestest {

namespace {

// SetUp registers creators for these names, the first test runs them in this order, and TearDown
// clears them again. A name missing here would be neither tested nor cleared.
const char* const Services[] = {"TIdentMgr", "TPaintMgr", "TProcessControlMgr", "TViewControlMgr", "TSoundMgr", "TSnapMgr",
                                "TPrintMgr"};

class DisplayPieces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Map is shared by the whole program, so the fixture puts a fresh interface there and
        // keeps the earlier one for TearDown.
        FSaved = Map;
        Map = TMapInterface::Create();
        RegisterDisplayStartupPieces();
    }
    void TearDown() override
    {
        // Nothing registered here stays for the next test of this program.
        for (const char* name : Services)
            RegisterServiceCreator(QLatin1String(name), {});
        RegisterLoginGuiPiece(QStringLiteral("TTwProcessControl"), {});
        RegisterLoginGuiPiece(QStringLiteral("TTwPrecissionInput"), {});
        RegisterClassCreator(QStringLiteral("TOmMeasureDistance"), {});
        for (const char* name : {"TtbMeasureDistance", "TTbSnap", "TTbGrid"})
            RegisterLoginGuiPiece(QLatin1String(name), {});
        // Put back last, so that the clearing above still runs with the test's own interface in
        // Map.
        Map = FSaved;
    }

private:
    IMapInterfacePtr FSaved;
};

TEST_F(DisplayPieces, TheStartUpCreatesTheFiveServicesByName)
{
    for (const char* name : Services) {
        // An empty creator must not be called, so the ASSERT below ends the test before create is
        // reached.
        const TServiceCreator create = FindServiceCreator(QLatin1String(name));
        ASSERT_TRUE(bool(create)) << name;
        // Every name is one the start-up asks for.
        EXPECT_NE(std::find_if(std::begin(StartupServices), std::end(StartupServices),
                               [name](const char* s) { return QLatin1String(s) == QLatin1String(name); }),
                  std::end(StartupServices))
            << name;
        // The creator returns nothing the test uses: it leaves the service in the interface it is
        // given, and the checks below fetch it from there.
        create(*Map);
    }
    // The cast gives null for a missing service as well as for one of another class, so one check
    // covers both.
    EXPECT_NE(std::dynamic_pointer_cast<TIdentMgr>(Map->GetIdent()), nullptr);
    const auto paint = std::dynamic_pointer_cast<TPaintMgr>(Map->GetPaint());
    // ASSERT and not EXPECT, because the next lines go through this pointer.
    ASSERT_NE(paint, nullptr);
    // The paint manager owns its overlays from the start.
    EXPECT_NE(paint->GetGrid(), nullptr);
    EXPECT_NE(paint->GetDrawingReport(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TProcessControlMgr>(Map->GetProcessControl()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TViewControlMgr>(Map->GetViewControl()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TSoundMgr>(Map->GetSound()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TSnapMgr>(Map->GetSnap()), nullptr);
    // The situation pictures read the user's print settings of this manager.
    EXPECT_NE(std::dynamic_pointer_cast<IPrintSettings>(Map->GetPrint()), nullptr);
}

TEST_F(DisplayPieces, TheLoginPutsTheProgressWindowIntoTheGuiRegistry)
{
    // The process control is created before the window's registrar runs, because the window hooks
    // itself into its OnRefreshWindow. The local pointer keeps the manager alive for the check
    // after the GUI is gone.
    FindServiceCreator(QStringLiteral("TProcessControlMgr"))(*Map);
    const auto process = std::dynamic_pointer_cast<TProcessControlMgr>(Map->GetProcessControl());
    auto main = std::make_unique<TMapMainForm>();
    // The GUI gets a plain pointer to the main form and does not own it, so the form has to
    // outlive the GUI.
    auto gui = std::make_shared<TMapGUI>(main.get());
    // The registrars take no arguments and reach the GUI through Map, so it has to be set before
    // any of them is called.
    Map->SetGUI(gui);
    const TLoginGuiRegistrar registrar = FindLoginGuiPiece(QStringLiteral("TTwProcessControl"));
    ASSERT_TRUE(bool(registrar));
    registrar();
    auto* window = qobject_cast<TTwProcessControl*>(gui->FindToolWindow(TTwProcessControl::staticMetaObject));
    ASSERT_NE(window, nullptr);
    // The window's actions are the program's, and the process control
    // brings the window up to date.
    EXPECT_EQ(gui->GetActions()->Find(QStringLiteral("A_ProcessAbort")), window->A_ProcessAbort);
    // A filled callback shows that the window has connected itself. From here the test speaks only
    // to the process control, and the abort action follows: enabled after Start and StartLayer,
    // disabled after Stop.
    ASSERT_TRUE(bool(process->OnRefreshWindow));
    process->Start(QStringLiteral("Kreslení"));
    process->StartLayer(QStringLiteral("Ulice"));
    EXPECT_TRUE(window->A_ProcessAbort->isEnabled());
    process->Stop();
    EXPECT_FALSE(window->A_ProcessAbort->isEnabled());
    // Map gives up its reference first, so that the reset of gui can destroy the registry and its
    // windows while the main form still exists. A callback left behind would then refer to a
    // destroyed window.
    Map->SetGUI(nullptr);
    gui.reset();
    main.reset();
    // The window went with the registry and let the process control go.
    EXPECT_FALSE(bool(process->OnRefreshWindow));
}

TEST_F(DisplayPieces, TheLoginAndTheDefinitionEditorFindThePreciseInputWindowByName)
{
    auto main = std::make_unique<TMapMainForm>();
    auto gui = std::make_shared<TMapGUI>(main.get());
    Map->SetGUI(gui);
    // The login's list names it, and the definition editor creates its
    // tools by the same class creator.
    EXPECT_TRUE(std::any_of(std::begin(LoginGuiPieces), std::end(LoginGuiPieces),
                            [](const char* s) { return QLatin1String(s) == QLatin1String("TTwPrecissionInput"); }));
    QVariantMap params;
    // Here the creator is run by name in one step, where the progress window's test first fetches
    // a registrar and then calls it. The window still ends up in the same GUI registry, where
    // FindToolWindow looks for it.
    ASSERT_TRUE(RunClassCreator(QStringLiteral("TTwPrecissionInput"), params, QStringLiteral("TObjDefDlg")));
    auto* window = qobject_cast<TTwPrecissionInput*>(gui->FindToolWindow(TTwPrecissionInput::staticMetaObject));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(gui->GetActions()->Find(QStringLiteral("A_PIMake")), window->A_PIMake);
    EXPECT_EQ(gui->GetActions()->Find(QStringLiteral("A_PiShow")), window->A_PiShow);
    Map->SetGUI(nullptr);
    gui.reset();
    main.reset();
}

TEST_F(DisplayPieces, TheLoginPutsTheLayerDisplayIntoTheGuiRegistryWhereItsClassOperationsFindIt)
{
    auto main = std::make_unique<TMapMainForm>();
    auto gui = std::make_shared<TMapGUI>(main.get());
    Map->SetGUI(gui);
    // Instance answers null as long as the GUI holds no layer display, and the static SetWinId has
    // to cope with that.
    EXPECT_EQ(TTwLayerDisplay::Instance(), nullptr);
    TTwLayerDisplay::SetWinId(2); // nothing to do without the window
    const TLoginGuiRegistrar registrar = FindLoginGuiPiece(QStringLiteral("TTwLayerDisplay"));
    ASSERT_TRUE(bool(registrar));
    registrar();
    auto* window = qobject_cast<TTwLayerDisplay*>(gui->FindToolWindow(TTwLayerDisplay::staticMetaObject));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TTwLayerDisplay::Instance(), window);
    EXPECT_EQ(gui->GetActions()->Find(QStringLiteral("A_LDApplyToAllWnd")), window->A_LDApplyToAllWnd);
    // The same static call as above now reaches the registered window: 2 goes in and WinID gives 2
    // back.
    TTwLayerDisplay::SetWinId(2);
    EXPECT_EQ(window->WinID(), 2);
    Map->SetGUI(nullptr);
    gui.reset();
    main.reset();
}

} // namespace

// This test stands outside the unnamed namespace but still sees the fixture, since names from
// there are visible in the rest of the enclosing namespace.
TEST_F(DisplayPieces, TheLoginFindsTheMeasuringModeAndTheSnapBarsByName)
{
    const auto omd = std::make_shared<TMapOMD>();
    Map->SetOMD(omd);
    const TLoginModeRegistrar mode = FindLoginMode(QStringLiteral("TOmMeasureDistance"));
    ASSERT_TRUE(bool(mode));
    // The name selects the mode's class, and the caller passes the number it is registered under.
    // The mode goes into the TMapOMD set in Map above, which is why that comes first.
    mode(omMeasureDistance);
    EXPECT_TRUE(omd->IsModeRegistered(omMeasureDistance));
    auto main = std::make_unique<TMapMainForm>();
    auto gui = std::make_shared<TMapGUI>(main.get());
    Map->SetGUI(gui);
    for (const char* name : {"TtbMeasureDistance", "TTbSnap", "TTbGrid"}) {
        const TLoginGuiRegistrar piece = FindLoginGuiPiece(QLatin1String(name));
        ASSERT_TRUE(bool(piece)) << name;
        piece();
    }
    EXPECT_NE(gui->FindToolBar(TtbMeasureDistance::staticMetaObject), nullptr);
    EXPECT_NE(gui->FindToolBar(TTbSnap::staticMetaObject), nullptr);
    EXPECT_NE(gui->FindToolBar(TTbGrid::staticMetaObject), nullptr);
    // No resets are needed here: locals are destroyed in reverse order, so gui goes before the
    // main form it points to.
    Map->SetGUI(nullptr);
}

} // namespace displaypiecestest
