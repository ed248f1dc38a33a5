#pragma once
// The system menu's two commands on the application server: the connected
// sessions and the server's plug-in modules, each behind a right of the
// administrators.
#include "kernel/app/MapGUI.h"

class TASCActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TASCActions(QObject* Owner = nullptr);

    QAction* actConnectedClients = nullptr;
    QAction* actPluginInfo = nullptr;

    void Activate() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    void UpdateActions() override;

    static const QStringList ShowClientsRight;
    static const QStringList PluginInfoRight;
};

// Registers "TASCActions", made in the registry's GUI at login.
void RegisterAscActions();
