#include "kernel/forms/cfgdlg/CfgDlgServices.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/cfgdlg/CfgDlg.h"
#include "kernel/forms/cfgmgr/CfgMgr.h"

#include <QMainWindow>

namespace CfgServices {

TCustomIniFile* DesktopIni() { return DesktopIniFile; }

QWidget* MainWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    IMapMainForm* form = gui ? gui->GetMainForm() : nullptr;
    return form ? form->GetForm() : nullptr;
}

void SaveRunning()
{
    if (const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr)
        cfg->SaveConfiguration(false);
}

void RegisterPages(const ICfgRegPtr& Reg)
{
    if (const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr)
        cfg->RegisterConfiguration(Reg);
}

bool HasRight(const QStringList& Parts)
{
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = sysAdmin ? sysAdmin->Rights() : nullptr;
    return rights && rights->HasRight(Parts);
}

void ReloadAfterEdit()
{
    if (!Map)
        return;
    try {
        if (const ICfgMgrPtr cfg = Map->GetCfg())
            cfg->LoadConfiguration(false);
        Map->RefreshCfg();
    } catch (const Exception& e) {
        MessageError(e.Message());
    }
    if (const IMapGUIPtr gui = Map->GetGUI())
        if (const IMapWindowsPtr windows = gui->GetMapWindows())
            for (int id = 0; id < WinIDCount; ++id)
                if (const IMapWindowPtr w = windows->GetWindow(TWinID(id)))
                    w->RedrawMap();
}

int ActiveWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    const IMapWindowPtr w = windows ? windows->GetActiveWindow() : nullptr;
    return w ? int(w->GetWinID()) : -1;
}

double ScreenResolution()
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    return paint ? paint->GetMonitorResolution() : 96.0;
}

} // namespace CfgServices

void InstallCfgDialog() { TCfgMgr::SetDialogExecute(&TCfgDlg::Execute); }
