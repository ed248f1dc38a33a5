#pragma once
// The GUI registry: the one object through which the program reaches the
// user interface of the main window. It owns the action modules, keeps every
// action by name, and drives them through one life cycle: registration,
// configuration, activation, idle updates, rights and configuration
// refreshes, saving, deactivation.
//
// Idle updates are coalesced: RefreshControls only asks for one, and a single
// zero-time timer runs UpdateControls once however many requests came before
// it. Main thread only.
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/MapServices.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/base/Xml.h"
#include "kernel/controls/ShortCuts.h"
#include "kernel/forms/MapToolBar.h"
#include "kernel/forms/MapToolWindow.h"
#include "kernel/gui/MainFrame.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QAction;

// The actions of the program by their object names, unique across all
// modules and tools without regard to case.
class TMapActions : public IMapActions
{
public:
    TMapActions() = default;
    // Actions may outlive the registry (a dialog's own): they stop telling it.
    ~TMapActions() override;
    TMapActions(const TMapActions&) = delete;
    TMapActions& operator=(const TMapActions&) = delete;
    // Raises EStringListError "Duplicates not allowed" for a name that is
    // taken (in any case); an action without a name is refused the same way.
    // A freed action leaves the registry by itself.
    void RegisterAction(QAction* Action) override;
    // Null when absent.
    QAction* Find(const QString& Name) override;
    int Count() const { return int(FNames.size()); }
    // The actions in the order of their names (without regard to case).
    QAction* Action(int Index) const;
    // Name and shortcut of every action that has one, in that order.
    std::vector<std::pair<QString, TShortCut>> ShortCuts() const;
    // The live actions in the order they were registered.
    QList<QAction*> InRegistrationOrder() const;

private:
    // Case-folded name -> action, and the sorted folded names. Plain
    // pointers: each entry leaves when its action announces its end, which
    // every action does; a guarded pointer would be made and dropped inside
    // that announcement, where Qt no longer keeps its guard alive.
    QHash<QString, QAction*> FByName;
    QStringList FNames;
    QList<QAction*> FOrder;
    QList<QMetaObject::Connection> FConnections;
};

// The base of every action module: a set of actions with the module's steps.
class TMapActionModule : public QObject
{
    Q_OBJECT

public:
    explicit TMapActionModule(QObject* Owner = nullptr);
    ~TMapActionModule() override;

    // The module's actions.
    QList<QAction*> Actions;

    // Makes an action of the module with an object name, a caption and a
    // default shortcut.
    QAction* AddAction(const QString& Name, const QString& Caption, TShortCut ShortCut = 0);
    // The same with the action's category, its hint (tool tip and status
    // tip) and its image of the GUI images (none below 0).
    QAction* AddAction(const QString& Name, const QString& Category, const QString& Caption, const QString& Hint,
                       int Image, TShortCut ShortCut);

    virtual void SetProperties() {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    virtual void UpdateActions() {}
    virtual void RefreshCfg() {}
    virtual void RegisterRights(const IRightsRegPtr& Rights);
    virtual void RefreshRights(const IRightsMgrPtr& Rights);

    // Registers every action of Actions with the registry's GUI, in order;
    // the registry's GUI must be installed before a module is made.
    void RegisterActions();

    // The action runs the piece registered under ClassName (ClassCreators):
    // while no piece has that name the action stays disabled, whatever
    // UpdateActions decided, and its hint says why.
    void RequireClass(QAction* Action, const QString& ClassName);
    // The same for any piece: the action stays disabled with Reason in its
    // hint while Available says no.
    void RequirePiece(QAction* Action, std::function<bool()> Available, const QString& Reason);
    // The action reads data that a fresh installation does not have yet
    // (What names them): while HasData says no it stays disabled, its hint
    // saying "What nemá zatím data"; once they are there it takes its own
    // hint back.
    void RequireData(QAction* Action, std::function<bool()> HasData, const QString& What);
    // Whether the table exists in the database, for RequireData.
    static bool TableHasData(const QString& Database, const QString& Table);
    // An action whose command this program does not have yet.
    void MarkNotBuilt(QAction* Action);
    // The reason such an action gives.
    static const QString NotBuiltReason;
    // Disables the actions whose piece is missing, and names a running
    // process in the hint of an action it disabled without a reason; the GUI
    // calls it after each UpdateActions.
    void DisableMissingPieces();
    // The reason of an action disabled while a process runs.
    static const QString BusyReason;
    // The reason of an action that works on the active file while none is chosen.
    static const QString NoActiveFileReason;
    // The reason of an action that cannot start while the modes Modes run.
    static QString ModesRunningReason(const QString& Modes);

    // The hint "%LOGTEXT:" + Reason + "\" + the plain hint of Hint (what
    // follows its last backslash). A backslash of the reason would move the
    // split, so it becomes "/".
    static QString ReasonHint(const QString& Reason, const QString& Hint);
    // Gives the action the reason hint of its current hint: kept as its
    // hint markup, its tool tip and status tip the readable text.
    static void SetReasonHint(QAction& Action, const QString& Reason);

private:
    struct TRequiredPiece
    {
        QPointer<QAction> Action;
        std::function<bool()> Available;
        QString Reason;
    };
    QList<TRequiredPiece> FRequiredPieces;
};

class TMapGUI : public QObject, public IMapGUI, public IMapMainMenuSource
{
    Q_OBJECT

public:
    explicit TMapGUI(IMapMainFrame* MainForm);
    ~TMapGUI() override;

    TMapActions& Actions() { return FActions; }
    // The window the registry serves; null for none and once it is gone.
    IMapMainFrame* MainForm() const { return FMainWidget ? FMainFrame : nullptr; }
    IMapActions* GetActions() override { return &FActions; }
    IMapMainForm* GetMainForm() override;
    // The list of the open map windows, in the main window's client area.
    std::shared_ptr<IMapWindows> GetMapWindows() override { return FMapWindows; }
    void CloseMapWindows() override;
    void SetMapWindows(const std::shared_ptr<IMapWindows>& Value) { FMapWindows = Value; }
    // 0: the application's user interface.
    int GUIKind() const override { return 0; }
    // The registered main menu; null when none.
    IMapMainMenu* MainMenu() const override;

    // Makes a module of class T, registers its actions and appends it.
    template <class T>
    T* RegisterActionModule()
    {
        auto* m = new T(this);
        RegisterActionModule(m);
        return m;
    }
    // Takes Module over (a failing registration frees it and raises).
    void RegisterActionModule(TMapActionModule* Module);
    // The first module whose object name equals Name without regard to case.
    TMapActionModule* FindActionModule(const QString& Name) const;

    // Makes a tool bar (window) of class T owned by the main window and
    // appends it. A class that is no tool bar (window) raises "Not a
    // TMapToolBar descendant!" ("Not a TMapToolWindow descendant!") and
    // nothing is made.
    template <class T>
    T* RegisterToolBar()
    {
        return static_cast<T*>(RegisterToolBar(T::staticMetaObject, [](QWidget* Owner) -> TMapToolBar* {
            if constexpr (std::is_base_of_v<TMapToolBar, T>)
                return TMapToolBar::Create<T>(Owner);
            else
                return nullptr;
        }));
    }
    template <class T>
    T* RegisterToolWindow()
    {
        return static_cast<T*>(RegisterToolWindow(T::staticMetaObject, [](QWidget* Owner) -> TMapToolWindow* {
            if constexpr (std::is_base_of_v<TMapToolWindow, T>)
                return TMapToolWindow::Create<T>(Owner);
            else
                return nullptr;
        }));
    }
    QObject* RegisterToolBar(const QMetaObject& Class, const std::function<TMapToolBar*(QWidget*)>& Make);
    QObject* RegisterToolWindow(const QMetaObject& Class, const std::function<TMapToolWindow*(QWidget*)>& Make);
    // The last registered tool of exactly that class (a descendant does not
    // count); null when there is none.
    QObject* FindToolBar(const QMetaObject& Class) override;
    TMapToolWindow* FindToolWindow(const QMetaObject& Class) const override;
    // The registered tools in their order.
    QList<TMapToolBar*> ToolBars() const;
    QList<TMapToolWindow*> ToolWindows() const;
    // The registered action modules in their order.
    const QList<TMapActionModule*>& ActionModules() const { return FActionMd; }
    // The widget that owns the registered tool bars and tool windows: the
    // main window's client here; a registry of another window names its own.
    virtual QWidget* ToolOwner() const;

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg);
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg);
    void LoadDesktop(const IMapCfgStoragePtr& Dyn) override { LoadConfiguration(Dyn); }
    void SaveDesktop(const IMapCfgStoragePtr& Dyn) override { SaveConfiguration(Dyn); }
    void Activate() override;
    void Deactivate() override;
    void UpdateControls();
    void RefreshControls() override;
    void RefreshRights();
    void RefreshCfg() override;
    void RegisterRights(const IRightsRegPtr& Rights);

    // A mode starts or ends: the tools that follow it are told, and shown
    // (AutoShow) or hidden (AutoHide).
    void ShowDependedTools(TOperatingModeType Mode) override;
    void HideDependedTools(TOperatingModeType Mode) override;
    // Whether a control of a tool window has the input focus.
    bool IsFocusedToolWindow() const override;

    // Fills Items with one show/hide item per tool that the user may close
    // and that is not hidden, sorted by caption, and the item that locks the
    // tools in their docks.
    void CreateMenuVisibilityItems(QMenu* Items) override;
    // Which tools are shown, as the saved views keep it: "tools" with the
    // groups "ToolBars" and "ToolWins" of "ld-item" entries.
    IXmlDocumentPtr GetToolVisibility() const override;
    void SetToolVisibility(const IXmlDocumentPtr& Value) override;

    // The shortcut an action carried before the user's were applied; 0 for
    // an unknown name, an action without one, and before the activation.
    TShortCut DefaultShortCut(const QString& ActionName) const;
    // Applies a shortcut document ("ShortCuts" with one element per action
    // whose shortcut differs from its default).
    void ApplyShortCuts(const QString& Data);
    // The user's settings templates: the custom tool bars (their text is the
    // "CustomToolbars" document) and the shortcuts (the "ShortCuts"
    // document); read and written under "CustomToolBars" and "ShortCuts".
    TTemplateCfg CustomToolBarsTemplate;
    TTemplateCfg ShortCutsTemplate;
    // Frees the custom tool bars and builds them anew from their template,
    // after the registered ones.
    void BuildCustomToolBars();
    // Runs the custom tool bar editor on the template; when confirmed the
    // bars are built anew, those that existed before in their places.
    void CustomToolBarsEdit();
    // Runs the shortcut editor on the template; when confirmed the
    // shortcuts apply at once.
    void ShortCutsEdit();

    bool LockTools() const { return FLockTools; }
    void SetLockTools(bool Value);

    // How many idle updates ran (for the check that requests are coalesced).
    int UpdateCount() const { return FUpdateCount; }

    // One key, one action: of the registered actions assigned the same key,
    // only the first that is enabled and visible (module actions before
    // the tools' actions, each in registration order) holds it live; the
    // others hold it back until they win it. Runs after every idle update and
    // after the shortcuts are applied; the assigned keys stay what
    // DefaultShortCut and the shortcut editor show. An enabled, visible
    // action whose KeyPriorityProperty is true goes before all others.
    void ShareShortCuts();
    // The keys the action holds back for another holder now.
    QList<QKeySequence> HeldBackKeys(QAction* Action) const;

private:
    void ApplyLockTools();
    // Adds the tools' show/hide submenu to the settings menu and builds the
    // main menu.
    void BuildMainMenu();

    TMapActions FActions;
    std::shared_ptr<IMapWindows> FMapWindows;
    IMapMainFrame* FMainFrame = nullptr;
    // The window as a widget: the registry sees when it is gone.
    QPointer<QWidget> FMainWidget;
    QList<QPointer<TMapToolBar>> FToolBars;
    QList<QPointer<TMapToolWindow>> FToolWins;
    QList<TMapActionModule*> FActionMd;
    bool FActivated = false;
    bool FLockTools = false;
    bool FRefreshControls = false;
    bool FUpdatePosted = false;
    int FUpdateCount = 0;
    std::vector<std::pair<QString, TShortCut>> FDefaultShortCuts;
};

// Runs Step with the widget's updates held, so that it lays out once; a
// null widget runs Step alone.
template <class F>
void WithinUpdate(QWidget* Widget, F&& Step)
{
    const bool held = Widget && Widget->updatesEnabled();
    if (held)
        Widget->setUpdatesEnabled(false);
    try {
        Step();
    } catch (...) {
        if (held)
            Widget->setUpdatesEnabled(true);
        throw;
    }
    if (held)
        Widget->setUpdatesEnabled(true);
}

// The image of the item that locks the tools in their docks.
constexpr int LockToolsImage = 279;

// The size of the tools' images at a control size in percent: 16 pixels at
// 100, rounded to the nearest.
int GuiImageSize(int ControlSize);

// The registry's GUI as the GUI registry; null when none or another kind.
TMapGUI* MapGUI();

// The dynamic property by which a tool claims its actions' keys while its
// work is on top (see TMapGUI::ShareShortCuts).
inline constexpr const char* KeyPriorityProperty = "karboKeyPriority";
