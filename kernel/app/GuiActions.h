#pragma once
// The settings commands of the user interface itself: the editors of the
// custom tool bars and of the keyboard shortcuts, each guarded by a right
// of its own, and the web-map key for administrators, all idle while a
// tracked long process runs.
#include "kernel/app/MapGUI.h"

class TGuiActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TGuiActions(QObject* Owner = nullptr);

    QAction* A_CustomToolBarsEdit = nullptr;
    QAction* A_ShortCuts = nullptr;
    // The web-map key dialog: an administrator's, while the Street View
    // piece has registered its dialog, and not while the Street View mode
    // runs.
    QAction* actStreetViewApiKey = nullptr;
    static const QString ApiKeyDialogClass;

    // Puts the commands into the main menu's settings menu, after its
    // positioned items, between two separators.
    void Activate() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    void UpdateActions() override;

    static const QStringList CustomToolBarsRight;
    static const QStringList ShortCutsRight;
};
