#pragma once
// What the configuration dialogs and pages ask of the thread's service
// registry and the configuration manager, as plain calls: the pages include
// this small header instead of the registry's, the manager's and the
// dialog's. A call whose service is missing does nothing or answers a
// neutral value (no right, no window, 96 dots per inch).
#include "kernel/base/MapTypes.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"

#include <QStringList>

class QWidget;
class TCustomIniFile;

namespace CfgServices {

// The INI view of the logged-in user's desktop storage; null without one.
TCustomIniFile* DesktopIni();
// The main window, the owner of the dialogs; null without one.
QWidget* MainWindow();
// The configuration manager saves the logged-in user's configuration
// (without the desktop), so that the table holds what the program runs with.
void SaveRunning();
// The configuration manager registers every page into Reg.
void RegisterPages(const ICfgRegPtr& Reg);
// Whether the logged-in user holds the right of that name.
bool HasRight(const QStringList& Parts);
// After edits: the configuration is loaded again without the desktop, every
// service takes it and every open map window redraws. An error is shown.
void ReloadAfterEdit();
// The number of the active map window; -1 when none is active.
int ActiveWindow();
// The screen resolution of the painting settings, in dots per inch.
double ScreenResolution();

} // namespace CfgServices
