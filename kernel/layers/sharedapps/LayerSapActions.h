#pragma once
// TLayerSapActions: the shared-application-files layer's commands: the
// table of shared application files under the tools menu, and the submenu
// of the find menu that offers, per attached file in use, the other
// application's own ways of finding objects (its graphic-object chooser, its
// named searches and its levels), rebuilt each time it opens. The layer
// brings the module in at its activation, by class name. Main thread.
#include "kernel/gui/MapGUI.h"

#include <QStringList>

class QMenu;

class TLayerSapActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TLayerSapActions(QObject* Owner = nullptr);

    static inline const QString ClassName = QStringLiteral("TLayerSapActions");
    static const QStringList TableRight;         // "Tools", "Sap", "Table"
    static const QStringList TableRightCaption;  // "Nástroje", "Sdílené aplikace", "Tabulka připojených souborů"
    static const QStringList LocalizeRight;      // "Localization", "Sap"
    static const QStringList LocalizeRightCaption;
    static const QStringList GrfObjectRight;     // "Localization", "Grf", "Object"
    static inline const QString NoFilesCaption = QStringLiteral("Nejsou připojeny žádné soubory");
    static inline const QString GrfObjectsCaption = QStringLiteral("Grafické objekty ...");
    // A tag of an item that acts: the file's index times this, plus the
    // level number or the search's position.
    static constexpr int TagFactor = 1000000;

    void Activate() override;
    void UpdateActions() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    // The submenu "Sdílené aplikace" as it opens: one submenu per file in use.
    static void BuildLocalizeMenu(QMenu* Menu);
    // A file's submenu as it opens; left as it was when the server knows no
    // application for the file's database.
    static void BuildFileMenu(QMenu* Menu, int FileIndex);
    // The item handlers by tag: the other application's chooser of graphic
    // objects (Tag: the file index), its chooser of a level's objects, and
    // its search; what is found is shown on the map.
    static void ChooseGraphicObject(int FileIndex);
    static void ChooseLevelObject(int Tag);
    static void RunSearch(int Tag);

    QAction* A_SapTable = nullptr;
    QAction* A_SapLocalize = nullptr;
};

// Registers the module's creator by class name, for the layer's activation.
void RegisterLayerSapActions();
