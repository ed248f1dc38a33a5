#pragma once
// TLayerRefActions: the reference layer's command in the tools menu,
// "Referenční soubory ...", which opens the table of attached reference
// files; it gives the localisation menu's reference item its caption and
// entries, and registers the rights of the reference files (the table, the
// three imports, deleting, the external databases, the palette, renewing a
// file's statistics). The command is shown with the right "Tools\Ref\Table"
// and enabled while no tracked long process runs. The reference layer
// brings the module in at its activation. Main thread only.
#include "kernel/layers/ToolsCommandModule.h"

class TLayerRefActions : public TToolsCommandModule
{
public:
    explicit TLayerRefActions(QObject* Owner = nullptr);

    static inline const QString ClassName = QStringLiteral("TLayerRefActions");
    // The place of the command among the tools menu's items.
    static constexpr double MenuPosition = 1;

    void Activate() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void A_RefTableExecute();

    QAction* A_RefTable = nullptr;
};

// Registers the module's creator by class name, for the layer's activation.
void RegisterLayerRefActions();
