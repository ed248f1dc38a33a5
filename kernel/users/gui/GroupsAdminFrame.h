#pragma once
// The groups page of the system administration dialog: every group of
// users in a record browser, added, edited and removed through the group
// dialog, the configuration editor for a group's members and a printable
// list of the groups.
//
// Main thread only.
#include "kernel/users/gui/AdminFrame.h"

#include <memory>

class QAction;
class QMenu;
class QToolBar;
class TidaBrowser;
class IGroupsFile;

class TGroupsAdminFrame : public TAdminFrame
{
    Q_OBJECT

public:
    explicit TGroupsAdminFrame(QWidget* Owner = nullptr);
    ~TGroupsAdminFrame() override;

    QString Caption() const override;
    QString StatusText() const override;
    void Update() override;
    bool Activate() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    void DoOnShow() override;
    void DoOnHide() override;

    // The enabled state of every action from the browser's selection.
    void UpdateActions();
    // The edit, add and remove actions: the mode is the action's tag.
    void actGroupExecute(QAction* Action);
    void actConfigureGroupExecute();
    void actReportGroupsExecute();

    TidaBrowser* brwGroups = nullptr;
    QMenu* pmnGroupsAdmin = nullptr;
    QToolBar* tlbTools = nullptr;
    QAction* actEditGroup = nullptr;
    QAction* actAddGroup = nullptr;
    QAction* actRemoveGroup = nullptr;
    QAction* actConfigureGroup = nullptr;
    QAction* actReportGroups = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void InstallShortcuts(bool On);
    // The selected group's identifier; 0 without one.
    uint32_t SelectedGroup() const;
    void Reposition(uint32_t GroupID, const QString& Name);

    std::shared_ptr<IGroupsFile> FGroupsFile;
};
