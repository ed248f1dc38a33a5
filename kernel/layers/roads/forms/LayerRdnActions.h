#pragma once
// TLayerRdnActions: the road-network layer's commands in the main menu: the
// browsers of roads, laps, junctions and documents under the tools menu and
// the find commands under the find menu. Each command asks the layer
// manager for the road-network layer and runs its operation; each is shown
// by its right and enabled while no tracked long process runs and the
// tables it needs are there. The road-network layer brings the module in at
// its activation, by class name. Main thread only.
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/networks/NetActions.h"

class TLayerRdnActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TLayerRdnActions(QObject* Owner = nullptr);

    static inline const QString ClassName = QStringLiteral("TLayerRdnActions");

    using TRightDef = netactions::TRightDef<TLayerRdnActions>;
    // In the order they are registered.
    static const QList<TRightDef>& RightDefs();

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    QAction* A_RdnFindRoad = nullptr;
    QAction* A_RdnBrwRoad = nullptr;
    QAction* A_RdnFindRoadLap = nullptr;
    QAction* A_RdnBrwRoadLap = nullptr;
    QAction* A_RdnFindJunction = nullptr;
    QAction* A_RdnBrwJunction = nullptr;
    QAction* A_RdnBrwDocuments = nullptr;
};

// Registers the module's creator by class name, for the layer's activation.
void RegisterLayerRdnActions();
