#pragma once
// TLayerDigActions: the map base's commands in the tools menu, under the
// submenu "Mapový podklad": the table of attached files, the palette and the
// levels. Each is shown to users with its right and enabled while no tracked
// process runs. The module also registers the rights of the map-base file
// commands for the rights administration, and deletes map-base files on
// request. The map-base layer brings it in at its activation. Main thread
// only.
#include "kernel/gui/MapGUI.h"

#include <QList>
#include <functional>

struct TIdaFullName;

class TLayerDigActions : public TMapActionModule
{
public:
    explicit TLayerDigActions(QObject* Owner = nullptr);

    static inline const QString ClassName = QStringLiteral("TLayerDigActions");
    // The place of the submenu among the tools menu's items.
    static constexpr double MenuPosition = 17;
    static inline const QString RightInfo = QStringLiteral("Tools\\Dig\\Info");
    static inline const QString RightPalette = QStringLiteral("Tools\\Dig\\Palette");
    static inline const QString RightLevels = QStringLiteral("Tools\\Dig\\Levels");
    static inline const QString RightImport = QStringLiteral("Tools\\Dig\\Files\\Import");
    static inline const QString RightExport = QStringLiteral("Tools\\Dig\\Files\\Export");
    static inline const QString RightDelete = QStringLiteral("Tools\\Dig\\Files\\Delete");
    static inline const QString DeleteQuestionKey = QStringLiteral("Soubory mapového podkladu\\Smazat");

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    void A_DigInfoExecute();
    void A_DigLevelsExecute();
    void A_DigPaletteExecute();
    void A_DigDeleteExecute();

    // The choice of map-base tables for deleting, replaced in tests; empty:
    // the table-selection dialog of the map-base database.
    static std::function<bool(QList<TIdaFullName>& Tables)> ChooseTables;

    QAction* A_DigPalette = nullptr;
    QAction* A_DigLevels = nullptr;
    QAction* A_DigInfo = nullptr;
};

// Registers the module's creator by class name, for the layer's activation.
void RegisterLayerDigActions();
