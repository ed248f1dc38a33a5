#pragma once
// The main window as everything below the application frame sees it: the
// GUI registry, the modes, the tool bars and the action modules. They reach
// its parent widget, menus, docks and status line through this interface
// (and IMapMainForm, its part that tool windows use); only the application
// frame knows the concrete window and implements it. So a change of the
// window rebuilds none of them, and its teardown cannot reach into code that
// holds its class.
//
// Main thread only.
#include "kernel/base/services/MapGUI.h"

#include <memory>

class IMapWindows;

// The edges of the main window that tool bars dock at.
enum TDockPosition { dkpTop, dkpBottom, dkpLeft, dkpRight };

class IMapMainFrame : public IMapMainForm
{
public:
    // The list of the map windows of the window's client area, made once
    // for the GUI registry that serves the window.
    virtual std::shared_ptr<IMapWindows> MakeMapWindows() = 0;
    // The window's own controls follow the state: run after every idle
    // update of the tools.
    virtual void UpdateControls() = 0;
    // Takes over the user's changed configuration (the control size).
    virtual void RefreshCfg() = 0;
};
