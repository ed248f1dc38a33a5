#pragma once
// The page "Informační soubor" of the administration dialog: the shared
// users information (users, groups, servers, owners and operators by
// identifier and name), refreshed from the current users, groups and
// server, edited record by record and exchanged with other installations
// as ".uif" files. None of its actions marks the dialog changed: no other
// page depends on this table.
//
// Main thread only.
#include "kernel/base/UserRecords.h"
#include "kernel/users/UsersInfoFile.h"
#include "kernel/users/gui/AdminFrame.h"

class QAction;
class QMenu;
class QToolBar;
class TidaBrowser;

class TUsersInfoAdminFrame : public TAdminFrame
{
    Q_OBJECT

public:
    explicit TUsersInfoAdminFrame(QWidget* Owner = nullptr);

    QString Caption() const override;
    QString StatusText() const override;
    bool Activate() override;
    void Update() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void DoOnShow() override;
    void DoOnHide() override;

    void UpdateActions();
    void A_RefreshUserInfoExecute();
    void A_ImportUserInfoExecute();
    void A_ExportUserInfoExecute();
    void A_InsertUserInfoExecute();
    void A_EditUserInfoExecute();
    void A_DeleteUserInfoExecute();

    // The question asked before Rec is deleted.
    static QString DeleteQuestion(const TUserInfoRec& Rec);
    // The selected record; false when none is selected or it cannot be read.
    bool SelectedRec(TUserInfoRec& Rec);

    TidaBrowser* brwUsersInfo = nullptr;
    QToolBar* tlbTools = nullptr;
    QMenu* pmnUsersInfoAdmin = nullptr;
    QAction* A_RefreshUserInfo = nullptr;
    QAction* A_ImportUserInfo = nullptr;
    QAction* A_ExportUserInfo = nullptr;
    QAction* A_InsertUserInfo = nullptr;
    QAction* A_EditUserInfo = nullptr;
    QAction* A_DeleteUserInfo = nullptr;

private:
    void Reposition(TUserInfoKind Kind, uint32_t ID);

    IUsersInfoFilePtr FUsersInfo;
};
