#pragma once
// TTbActiveLevel: the tool bar of the active file's levels ("Aktivní
// vrstva"). One checkable button per level of the active file's levels
// table, optionally grouped by the first folder of the level's name, makes
// the clicked level the layer configuration's active level; the menu item
// "Aktivní vrstva" under Tools, Active file lists the same levels in
// submenus by their folders.
//
// The buttons are rebuilt when the active file changes (noticed at the next
// idle update), when an option changes and when UpdateData is called; their
// check marks and enabled states follow at every idle update. Main thread
// only.
#include "kernel/forms/MapToolBar.h"

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QToolButton;

// Whether one of the modes runs during which the tool bars of the active
// file (its level, its draw mask) keep what they show.
bool ActiveFileToolsLocked();
// Whether the logged-in user holds the right of that name (false without
// the system administration).
bool ActiveFileToolRight(const QString& Name);
// An enabled button of the active file's choices is written in navy, a
// disabled one in the bar's colour.
void PaintActiveFileButton(QWidget* Button, bool Enabled, const QWidget* Bar);

class TTbActiveLevel : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbActiveLevel(QWidget* Owner);

    static constexpr int Image = 26;
    // The right to edit the active file's levels.
    static const QStringList EditLevelsRight;

    QAction* A_GrfActiveLevel = nullptr;
    QAction* SetupMnu = nullptr;
    QMenu* ShowMnu = nullptr;
    QAction* ShowGroupesMnu = nullptr;
    QAction* ShowLevelsMnu = nullptr;
    QAction* ShowSetupMnu = nullptr;
    QMenu* SortMnu = nullptr;
    QAction* SortByNamesMnu = nullptr;
    QAction* SortByLevelsMnu = nullptr;
    QAction* SortByGroupeAndNamesMnu = nullptr;
    QAction* SortByGroupeAndLevelsMnu = nullptr;

    void SetProperties() override;
    void Activate() override;
    void UpdateControls() override;
    void RefreshCfg() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    // Rebuilds the registered bar; nothing while dialogs keep no placement
    // in the user's configuration or without the bar.
    static void UpdateData();
    // Registers "TTbActiveLevel" (the bar, once) and
    // "TTbActiveLevel.UpdateData" by class name, and the layer
    // configuration's hook.
    static void Register();

    void RebuildItems();
    // Makes the level of Item's tag the active one.
    void LevelClick(QObject* Item);
    // Fills the menu item's submenu as it opens.
    void LevelMenuPopup(QMenu* Menu);

    const QString& ActiveTableName() const { return FActiveTableName; }
    // The bar's level buttons in their order.
    QList<QToolButton*> LevelButtons() const;
    // The texts of the bar's items in order: "|" a separator, "[text]" a
    // bold label, "text" a label, "#name caption" a button.
    QStringList Items() const;

private:
    // The item of the active level checked and greyed, the others plain.
    static void MarkActiveItems(QMenu* Menu, int Active);
    QAction* NewOption(QMenu* Menu, const char* Name, const QString& Caption, bool Exclusive);

    QString FActiveTableName;
    bool FBuilt = false;
    // Options set while loading rebuild once, at the end.
    bool FLoading = false;
    QList<QAction*> FItems;
};
