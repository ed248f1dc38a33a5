#pragma once
// TLayerStnActions: the street-network layer's commands in the main menu:
// the browsers of streets, laps, crossings and documents under the tools
// menu, the find dialogs under the find menu and the selections of graphic
// objects by the network under the selection menu. Each command asks the
// layer manager for the street-network layer and runs its operation; each is
// shown by its right (the selections also only when the application's
// databases have street or crossing columns) and enabled while no tracked
// long process runs. The street-network layer brings the module in at its
// activation, by class name. Main thread only.
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/networks/NetActions.h"

class TLayerStnActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TLayerStnActions(QObject* Owner = nullptr);

    static inline const QString ClassName = QStringLiteral("TLayerStnActions");

    using TRightDef = netactions::TRightDef<TLayerStnActions>;
    // In the order they are registered.
    static const QList<TRightDef>& RightDefs();

    // Which of the three selections the application's databases allow: the
    // street selection needs a street or street-number column, the lap and
    // crossing selections both crossing columns.
    enum TSelectionKind { skStreet, skLap, skCrossing };
    static bool SelectionAllowed(TSelectionKind Kind);

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    QAction* A_StnFindStreet = nullptr;
    QAction* A_StnFindLap = nullptr;
    QAction* A_StnFindCrossing = nullptr;
    QAction* A_StnBrwStreet = nullptr;
    QAction* A_StnBrwLap = nullptr;
    QAction* A_StnBrwCrossing = nullptr;
    QAction* A_StnBrwDocuments = nullptr;
    QAction* A_SelectByStreet = nullptr;
    QAction* A_SelectByLap = nullptr;
    QAction* A_SelectByCrossing = nullptr;

private:
    // The selection a right's action belongs to; -1 for the other actions.
    int SelectionOf(QAction* TLayerStnActions::*Action) const;
    // Whether the right's action is not a selection the databases do not allow.
    bool RightAllowed(const TRightDef& Right) const;
};

// Registers the module's creator by class name, for the layer's activation.
void RegisterLayerStnActions();
