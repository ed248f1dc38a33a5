/*
 * Fills the registries from which the start-up and the login create the parts of the map display
 * by class name. The service creators and GUI pieces are stored as closures and build nothing
 * until they are asked for; only the calls that register mode classes and the assignment to the
 * status bar take effect at once. A service creator receives the registry it has to fill, while a
 * GUI piece looks up the running TMapGUI itself. So this function has to run before the login asks
 * for the names.
 */
#include "kernel/app/DisplayPieces.h"

#include "kernel/app/GuiActions.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/MapInit.h"
#include "kernel/app/TbFind.h"
#include "kernel/app/TbMain.h"
#include "kernel/app/TbWinSwitch.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/display/SoundMgr.h"
#include "kernel/display/SnapMgr.h"
#include "kernel/display/OmMeasureDistance.h"
#include "kernel/display/OmConstruction.h"
#include "kernel/display/OmCutOut.h"
#include "kernel/display/OmGeodetic.h"
#include "kernel/display/OmViewModes.h"
#include "kernel/display/TbCutOut.h"
#include "kernel/display/TbGeodetic.h"
#include "kernel/display/TbGrid.h"
#include "kernel/display/TbMeasureDistance.h"
#include "kernel/display/TbSnap.h"
#include "kernel/display/StatusBarMgr.h"
#include "kernel/display/TbView.h"
#include "kernel/display/TbViewManager.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/display/TwPreview.h"
#include "kernel/display/TwProcessControl.h"
#include "kernel/display/TwPrecissionInput.h"
#include "kernel/display/ViewControlMgr.h"
#include "kernel/display/ident/IdentMgr.h"
#include "kernel/print/PrintMgr.h"

void RegisterDisplayStartupPieces()
{
    // Each service creator works on the registry passed in and not on the global Map, so it does
    // not depend on Map being set yet.
    RegisterServiceCreator(QStringLiteral("TIdentMgr"),
                           [](IMapInterface& Registry) { Registry.SetIdent(std::make_shared<TIdentMgr>()); });
    // No position sensor is asked for: where no location service runs, the
    // platform's default source can block the start-up.
    RegisterServiceCreator(QStringLiteral("TPaintMgr"),
                           [](IMapInterface& Registry) { Registry.SetPaint(TPaintMgr::Create(nullptr)); });
    RegisterServiceCreator(QStringLiteral("TProcessControlMgr"), [](IMapInterface& Registry) {
        Registry.SetProcessControl(std::make_shared<TProcessControlMgr>());
    });
    RegisterServiceCreator(QStringLiteral("TViewControlMgr"),
                           [](IMapInterface& Registry) { Registry.SetViewControl(std::make_shared<TViewControlMgr>()); });
    RegisterServiceCreator(QStringLiteral("TSoundMgr"),
                           [](IMapInterface& Registry) { Registry.SetSound(std::make_shared<TSoundMgr>()); });
    RegisterServiceCreator(QStringLiteral("TSnapMgr"),
                           [](IMapInterface& Registry) { Registry.SetSnap(std::make_shared<TSnapMgr>()); });
    RegisterServiceCreator(QStringLiteral("TPrintMgr"),
                           [](IMapInterface& Registry) { Registry.SetPrint(std::make_shared<TPrintMgr>()); });
    // From here on the pieces are for the login. The name is the key under which LoginGuiPieces
    // asks for the piece, so both spellings have to be kept in step.
    RegisterLoginGuiPiece(QStringLiteral("TTwProcessControl"), [] {
        // Does by hand what MapGUI() does: without a Map, or with a GUI that is not a TMapGUI, the
        // result is null and no window is registered. The creator around this closure returns true
        // even then.
        if (auto* gui = Map ? dynamic_cast<TMapGUI*>(Map->GetGUI().get()) : nullptr)
            gui->RegisterToolWindow<TTwProcessControl>();
    });
    // The GUI is looked up when the closure runs, not here, because the pieces may be registered
    // before there is any GUI.
    RegisterLoginGuiPiece(QStringLiteral("TTwPreview"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolWindow<TTwPreview>();
    });
    RegisterLoginGuiPiece(QStringLiteral("TTwPrecissionInput"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolWindow<TTwPrecissionInput>();
    });
    RegisterLoginGuiPiece(QStringLiteral("TTbMainMenu"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TTbMainMenu>();
    });
    RegisterLoginGuiPiece(QStringLiteral("TGuiActions"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterActionModule<TGuiActions>();
    });
    RegisterLoginGuiPiece(QStringLiteral("TTBWinSwitch"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TTBWinSwitch>();
    });
    RegisterLoginGuiPiece(QStringLiteral("TTbMain"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TTbMain>();
    });
    RegisterLoginGuiPiece(QStringLiteral("TTbFind"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TTbFind>();
    });
    // A direct call, not a closure: the mode's class is registered now, while its tool bar below
    // waits for the login.
    RegisterMeasureDistanceModeClass();
    RegisterLoginGuiPiece(QStringLiteral("TtbMeasureDistance"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TtbMeasureDistance>();
    });
    RegisterCutOutModeClass();
    RegisterGeodeticModeClass();
    RegisterConstructionModeClasses();
    // The order of these calls does not set the order of the tool bars. The login follows its own
    // table, where TtbGeodetic comes before TtbMeasureDistance although it is registered after it
    // here.
    RegisterLoginGuiPiece(QStringLiteral("TtbGeodetic"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TtbGeodetic>();
    });
    RegisterViewModeClasses();
    RegisterLoginGuiPiece(QStringLiteral("TtbCutOut"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TtbCutOut>();
    });
    RegisterLoginGuiPiece(QStringLiteral("TTbSnap"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TTbSnap>();
    });
    RegisterLoginGuiPiece(QStringLiteral("TTbGrid"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TTbGrid>();
    });
    // The status bar names saved views through their tool bar.
    TStatusBarMgr::ViewManagerClass = &TTBViewManager::staticMetaObject;
    RegisterLoginGuiPiece(QStringLiteral("TTBView"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TTBView>();
    });
    // Needs the same class as the meta object given to the status bar above; if this tool bar is
    // ever replaced by another class, change both.
    RegisterLoginGuiPiece(QStringLiteral("TTBViewManager"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterToolBar<TTBViewManager>();
    });
    RegisterLoginGuiPiece(QStringLiteral("TTwLayerDisplay"), [] {
        if (auto* gui = Map ? dynamic_cast<TMapGUI*>(Map->GetGUI().get()) : nullptr)
            gui->RegisterToolWindow<TTwLayerDisplay>();
    });
    // The graphic-file layer asks for this by name after it activates an
    // application or creates a file, so the window shows the new levels.
    RegisterClassCreator(QStringLiteral("TTwLayerDisplay.UpdateData"), [](QVariantMap&) {
        // A static call, so the caller needs neither the window's type nor an instance of it, just
        // the registered name. The parameters are not read.
        TTwLayerDisplay::UpdateData();
        // Says that the request was carried out; it tells nothing about whether the window had
        // anything to show.
        return true;
    });
}
