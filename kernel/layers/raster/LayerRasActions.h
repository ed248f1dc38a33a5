#pragma once
// TLayerRasActions: the raster layer's command in the tools menu, "Rastrové
// snímky ...", which opens the table of attached raster files; it is shown
// to users with the right "Tools\Ras\Table" and enabled while no tracked
// long process runs. The raster layer brings it in at its activation.
#include "kernel/layers/ToolsCommandModule.h"

class TLayerRasActions : public TToolsCommandModule
{
public:
    explicit TLayerRasActions(QObject* Owner = nullptr);

    static inline const QString ClassName = QStringLiteral("TLayerRasActions");
    // The place of the command among the tools menu's items.
    static constexpr double MenuPosition = 2.5;

    void RegisterRights(const IRightsRegPtr& Rights) override;
    void A_RasTableExecute();

    QAction* A_RasTable = nullptr;
};

// Registers the module's creator by class name, for the layer's activation.
void RegisterLayerRasActions();
