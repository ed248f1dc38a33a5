#pragma once
// TLayerWmsActions: the web map service layer's command in the tools menu,
// "WMS ...", which opens the configuration dialog of the services and then
// rebuilds the layer display's tree. It is shown to users with the right
// "Tools\WMS\Config" and enabled while no tracked long process runs. The
// layer brings it in at its activation.
#include "kernel/layers/ToolsCommandModule.h"

class TLayerWmsActions : public TToolsCommandModule
{
public:
    explicit TLayerWmsActions(QObject* Owner = nullptr);

    static inline const QString ClassName = QStringLiteral("TLayerWmsActions");
    static inline const QString RightName = QStringLiteral("Tools\\WMS\\Config");
    // The place of the command among the tools menu's items.
    static constexpr double MenuPosition = 3;

    void RegisterRights(const IRightsRegPtr& Rights) override;
    void actWmsConfigExecute();

    QAction* actWmsConfig = nullptr;
};

// Registers the module's creator by class name, for the layer's activation.
void RegisterLayerWmsActions();
