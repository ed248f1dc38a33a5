#pragma once
// TLayerSgfActions: the sharing layer's commands in the main menu: the
// administration of the sharings under the tools menu, shown by its right
// and enabled while no tracked long process runs, and the sharings' item of
// the find menu, which the layer fills with one entry per shared file. The
// layer brings the module in at its activation, by class name. Main thread.
#include "kernel/gui/MapGUI.h"

#include <QStringList>

class TLayerSgfActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TLayerSgfActions(QObject* Owner = nullptr);

    static inline const QString ClassName = QStringLiteral("TLayerSgfActions");
    static const QStringList RightPath;    // "Tools", "Sgf", "EditSharing"
    static const QStringList RightCaption; // "Nástroje", "Sdílené soubory", "Editovat sdílení"

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    QAction* A_EditSharing = nullptr;
};

// Registers the module's creator by class name, for the layer's activation.
void RegisterLayerSgfActions();
