#pragma once
// The command of the settings menu that opens the logged-in user's
// configuration editor, seen only with the right to edit the configuration.
#include "kernel/app/MapGUI.h"

class TCfgActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TCfgActions(QObject* Owner = nullptr);

    QAction* aEditCfg = nullptr;

    // Puts the command first into the settings menu.
    void Activate() override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    void UpdateActions() override;

    // Opens the configuration editor for the logged-in user, then has the
    // user interface show what changed.
    void aEditCfgExecute();

    static const QStringList EditRight;
};

// Registers "TCfgActions", made in the registry's GUI at login.
void RegisterCfgActions();
