#pragma once
// The three commands of the System menu that belong to the administration
// of users: the administration dialog (administrators only), the change of
// the logged-in user's password, and the users log.
#include "kernel/gui/MapGUI.h"

#include <functional>

class TSysAdminActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TSysAdminActions(QObject* Owner = nullptr);

    QAction* actShowSysAdmin = nullptr;
    QAction* actChangePassword = nullptr;
    QAction* actUsersLog = nullptr;

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    void actShowSysAdminExecute();
    void actChangePasswordExecute();
    void actUsersLogExecute();

    static const QStringList UsersLogRight;
};

// Logs the user out and runs the login again once the command has returned,
// ending the program when that login does not succeed. Start-up installs it
// (the login lives above this library).
extern std::function<void()> SysAdminLoginAgain;

// Registers "TSysAdminActions", made in the registry's GUI at login.
void RegisterSysAdminActions();
