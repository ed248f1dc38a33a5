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
#include "kernel/base/MapServices.h"
#include "kernel/controls/ShortCuts.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class TMapMainForm;

// The actions of the program by their object names, unique across all
// modules and tools without regard to case.
class TMapActions
{
public:
    // Raises EStringListError "Duplicates not allowed" for a name that is
    // taken (in any case); an action without a name is refused the same way.
    // A freed action leaves the registry by itself.
    void RegisterAction(QAction* Action);
    // Null when absent.
    QAction* Find(const QString& Name) const;
    int Count() const { return int(FNames.size()); }
    // The actions in the order of their names (without regard to case).
    QAction* Action(int Index) const;
    // Name and shortcut of every action that has one, in that order.
    std::vector<std::pair<QString, TShortCut>> ShortCuts() const;

private:
    void Remove(QAction* Action);
    // Case-folded name -> action, and the sorted folded names.
    QHash<QString, QPointer<QAction>> FByName;
    QStringList FNames;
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

    virtual void SetProperties() {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void LoadConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section);
    virtual void SaveConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg, const QString& Section);
    virtual void UpdateActions() {}
    virtual void RefreshCfg() {}
    virtual void RegisterRights(const IRightsRegPtr& Rights);
    virtual void RefreshRights(const IRightsMgrPtr& Rights);

    // Registers every action of Actions with the registry's GUI, in order;
    // the registry's GUI must be installed before a module is made.
    void RegisterActions();
};

class TMapGUI : public QObject, public IMapGUI
{
    Q_OBJECT

public:
    explicit TMapGUI(TMapMainForm* MainForm);
    ~TMapGUI() override;

    TMapActions& Actions() { return FActions; }
    TMapMainForm* MainForm() const { return FMainForm; }
    // 0: the application's user interface.
    int GUIKind() const { return 0; }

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

    void LoadConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg);
    void SaveConfiguration(const std::shared_ptr<IMapCfgStorage>& Cfg);
    void Activate() override;
    void Deactivate() override;
    void UpdateControls();
    void RefreshControls();
    void RefreshRights();
    void RefreshCfg() override;
    void RegisterRights(const IRightsRegPtr& Rights);

    // The shortcut an action carried before the user's were applied; 0 for
    // an unknown name, an action without one, and before the activation.
    TShortCut DefaultShortCut(const QString& ActionName) const;
    // Applies a shortcut document ("ShortCuts" with one element per action
    // whose shortcut differs from its default).
    void ApplyShortCuts(const QString& Data);
    // The shortcut document of the user (the "ShortCuts" template's data).
    QString ShortCutsData;

    bool LockTools() const { return FLockTools; }
    void SetLockTools(bool Value);

    // How many idle updates ran (for the check that requests are coalesced).
    int UpdateCount() const { return FUpdateCount; }

private:
    TMapActions FActions;
    QPointer<TMapMainForm> FMainForm;
    QList<TMapActionModule*> FActionMd;
    bool FActivated = false;
    bool FLockTools = false;
    bool FRefreshControls = false;
    bool FUpdatePosted = false;
    int FUpdateCount = 0;
    std::vector<std::pair<QString, TShortCut>> FDefaultShortCuts;
};

// The registry's GUI as the GUI registry; null when none or another kind.
TMapGUI* MapGUI();
