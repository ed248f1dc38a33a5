#pragma once
// TLayerDspActions: the DSPS commands of the main menu. The submenu "DSPS"
// of the tools menu holds the action list, the palette, the levels, the
// code list of the kinds of survey and the documentation store; the
// location menu holds the search of one action's drawing. Each command is
// shown with its right and enabled while no tracked long process runs (the
// search keeps its own state). The DSPS layer brings the module in at its
// activation; every command reaches the layer through the layer manager.
// Main thread only.
#include "kernel/gui/MapGUI.h"

class TLayerDspActions : public TMapActionModule
{
public:
    explicit TLayerDspActions(QObject* Owner = nullptr);

    static inline const QString ClassName = QStringLiteral("TLayerDspActions");
    // The action list; the list and the search are disabled without it.
    static inline const QString ActionListClass = QStringLiteral("TfrmBrDsps");
    // The rights of the DSPS actions, "Tools\Dsp\Action\<Operation>".
    static QString ActionRight(const QString& Operation);

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    void A_DspBrowserExecute();
    void A_DspPaletteExecute();
    void A_DspLevelsExecute();
    void A_DspFindExecute();
    void A_DspCodeFileExecute();
    void A_DspDocumentationExecute();

    QAction* A_DspBrowser = nullptr;
    QAction* A_DspPalette = nullptr;
    QAction* A_DspLevels = nullptr;
    QAction* A_DspFind = nullptr;
    QAction* A_DspCodeFile = nullptr;
    QAction* A_DspDocumentation = nullptr;
};

// The DSPS database: the application-server client's database of ltDsp.
QString DspsDatabase();

// Registers the module's creator by class name, for the layer's activation.
void RegisterLayerDspActions();
