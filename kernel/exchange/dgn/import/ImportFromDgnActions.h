#pragma once
// TImportFromDgnActions: the tools menu's command "Import výkresu DGN s
// databázemi ...", which runs the design-file import with database linkage
// into a graphic file the user chooses (TfrmImportFromDGN, by its class
// name). It is shown to users with the right "Tools\Import\DgnDb" and
// enabled while no tracked long process runs and the wizard is there. The
// graphic-file layer brings it in at its activation, by its class name.
#include "kernel/gui/MapGUI.h"

class TImportFromDgnActions : public TMapActionModule
{
public:
    explicit TImportFromDgnActions(QObject* Owner = nullptr);

    static const QString ClassName; // "TImportFromDgnActions"
    static const QStringList RightName; // "Tools", "Import", "DgnDb"
    // The place of the command among the tools menu's items.
    static constexpr double MenuPosition = 2.6;

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    void A_ImportFromDgnDbExecute();

    QAction* A_ImportFromDgnDb = nullptr;

    // Registers the module's creator by class name, for the graphic-file
    // layer's activation, which brings the command in.
    static void Register();
};
