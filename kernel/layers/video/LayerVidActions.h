#pragma once
// TLayerVidActions: the video passport in the main menu. The submenu of
// the layer kind in the tools menu holds the browser of the active
// manager's sections with video and the browser of the video managers; the
// location menu holds the search for sections with video, shown on the
// map. The module registers the eleven rights of the video passport and
// shows each action by its right. The video layer brings the module in at
// its activation; every command reaches the layer through the layer
// manager. Main thread only.
#include "kernel/gui/MapGUI.h"

class TLayerVidActions : public TMapActionModule
{
public:
    explicit TLayerVidActions(QObject* Owner = nullptr);

    static inline const QString ClassName = QStringLiteral("TLayerVidActions");
    static inline const QString ModuleName = QStringLiteral("LayerVidActions");

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    void A_LapVidBrwExecute();
    void A_LapVidMgrExecute();
    void A_LapVidFindExecute();

    QAction* A_LapVidBrw = nullptr;
    QAction* A_LapVidMgr = nullptr;
    QAction* A_LapVidFind = nullptr;
};

// Registers the module's creator by class name, for the layer's activation.
void RegisterLayerVidActions();
