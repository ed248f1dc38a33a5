#pragma once
// The registry of the user interface, with the action list and the main
// window as the tool windows see them.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/NotBuilt.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/services/MapCfgService.h"

#include <QString>
#include <cstdint>
#include <memory>

class ICfgReg;
class IXmlDocument;
class IRightsReg;
class IMapWindows;
class QAction;
class QMainWindow;
class QMenu;
class QObject;
class QWidget;
struct QMetaObject;
enum TOperatingModeType : uint8_t;

// The actions of the program's tool bars, tool windows and action modules.
class IMapActions
{
public:
    virtual ~IMapActions() = default;
    // Makes the action known to the program under its object name.
    virtual void RegisterAction(QAction* Action) = 0;
    // The registered action of that name; null when there is none.
    virtual QAction* Find(const QString& Name) = 0;
};

// The main window as tool windows and tool bars see it: its four docks are
// its edges, numbered 0 top, 1 bottom, 2 left, 3 right. Its own settings
// are in the section "Environment".
class IMapMainForm : public IMapCfgService
{
public:
    virtual ~IMapMainForm() = default;
    virtual QMainWindow* GetForm() = 0;
    // The client control (the area of the map windows).
    virtual QWidget* Control() = 0;
    // A message on the status line.
    virtual void StatusMessage(const QString& Text) { (void)Text; }
    // What the active map window's scale leaves undrawn, shown until a
    // drawing tells otherwise; empty when it draws everything.
    virtual void StatusScaleNote(const QString& Text) { (void)Text; }
    // The status bar shows the current hint and state anew.
    virtual void UpdateStatus() {}
    // Another tool's hint is showing (a map window then hides its own).
    virtual bool ToolHintShowing() { return false; }
};

// Registry of the user interface: main form, menus, tool bars, tool windows
// and map windows.

enum TOperatingModeType : uint8_t;

class IMapGUI
{
public:
    virtual ~IMapGUI() = default;
    // Takes over a changed configuration or changed rights.
    virtual void RefreshCfg() = 0;
    // Brings the registered modules, tool bars and tool windows to work after
    // the login, and ends their work before the logout.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Closes every open map window.
    virtual void CloseMapWindows() {}
    // The list of the map windows; null from a registry without map windows.
    virtual std::shared_ptr<IMapWindows> GetMapWindows() { return nullptr; }
    // 0 in the application; the kind of the edited definition in the
    // definition editor, where views are not limited.
    virtual int GUIKind() const { return 0; }
    // Asks for one update of the controls of tool bars and windows.
    virtual void RefreshControls() {}
    // The registered actions; null before the main window exists.
    virtual IMapActions* GetActions() { return nullptr; }
    virtual IMapMainForm* GetMainForm() { return nullptr; }
    // Fills Menu with one show/hide item per tool bar and tool window.
    virtual void CreateMenuVisibilityItems(QMenu* Menu) { (void)Menu; }
    // The registered tool bar of that class; null when there is none.
    virtual QObject* FindToolBar(const QMetaObject& Class)
    {
        (void)Class;
        return nullptr;
    }
    // The registered tool window of that class; null when there is none.
    virtual QObject* FindToolWindow(const QMetaObject& Class) const
    {
        (void)Class;
        return nullptr;
    }
    // The tool bars and tool windows in the user's desktop storage.
    virtual void LoadDesktop(const IMapCfgStoragePtr& Dyn) { (void)Dyn; }
    virtual void SaveDesktop(const IMapCfgStoragePtr& Dyn) { (void)Dyn; }
    // The tool bars that keep settings in the configuration proper (the
    // photo-document bar): loaded, saved and registered with the services.
    virtual void LoadCfgToolBars(const IMapCfgStoragePtr& Cfg)
    {
        (void)Cfg;
        KARBO_NOT_BUILT("the photo-document tool bar");
    }
    virtual void SaveCfgToolBars(const IMapCfgStoragePtr& Cfg)
    {
        (void)Cfg;
        KARBO_NOT_BUILT("the photo-document tool bar");
    }
    virtual void RegisterCfgToolBars(const std::shared_ptr<ICfgReg>& Reg)
    {
        (void)Reg;
        KARBO_NOT_BUILT("the photo-document tool bar");
    }
    // A mode starts or ends: the tools that follow it are shown or hidden.
    virtual void ShowDependedTools(TOperatingModeType Mode) { (void)Mode; }
    virtual void HideDependedTools(TOperatingModeType Mode) { (void)Mode; }
    // Whether a control of a tool window has the input focus.
    virtual bool IsFocusedToolWindow() const { return false; }
    // The rights of every tool bar, tool window and action module.
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
    // Which tool bars and tool windows are shown, as the saved views keep it
    // ("tools" of "ld-item" entries); null from a registry without tools.
    virtual std::shared_ptr<IXmlDocument> GetToolVisibility() const { return nullptr; }
    // Shows and hides the tools that such a document names.
    virtual void SetToolVisibility(const std::shared_ptr<IXmlDocument>& Value) { (void)Value; }
};
using IMapGUIPtr = std::shared_ptr<IMapGUI>;
