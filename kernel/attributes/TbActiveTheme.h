#pragma once
// The tool bars "Aktivní téma stylů" (TTbActiveStyleTheme) and "Aktivní
// téma popisek" (TTbActiveLabelTheme): one underlined button per theme of
// the active file's style or label theme table makes that theme the active
// one of the layer configuration; optional buttons open the theme dialog
// and (style bar) the style editor. The menu item under Tools, Styles lists
// the same themes, the active one checked.
//
// The buttons are rebuilt when the active file changes (noticed at the next
// idle update), when an option changes and when UpdateData is called; their
// check marks and enabled states follow at every idle update. Both bars
// share TTbActiveThemeBar, which is no bar of its own. Main thread only.
#include "kernel/forms/MapToolBar.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class IObjStyleThemes;
class QAction;
class QMenu;

class TTbActiveThemeBar : public TMapToolBar
{
    Q_OBJECT

public:
    // What tells the two bars apart.
    struct TThemeKind
    {
        const char* ActionName;    // "A_ActiveStyleTheme"
        QString ActionCaption;     // "Aktivní téma stylů"
        QString Caption;           // the bar's caption
        int Image;                 // the bar's image
        QString SetupAction;       // "A_EditObjStyleThemes"
        QStringList SetupRight;    // the right of the setup button
        bool Styles;               // the style bar's styles button
    };
    TTbActiveThemeBar(QWidget* Owner, const TThemeKind& Kind);

    static const QString ThemePrefix;
    static const QStringList StylesRight;

    QAction* A_ActiveTheme = nullptr;
    QMenu* ShowMnu = nullptr;
    QAction* ShowThemesMnu = nullptr;
    QAction* ShowSetupMnu = nullptr;
    QAction* ShowStylesMnu = nullptr; // null on the label bar
    QMenu* SortMnu = nullptr;
    QAction* SortByNamesMnu = nullptr;
    QAction* SortByNumbersMnu = nullptr;

    void SetProperties() override;
    void Activate() override;
    void UpdateControls() override;
    void RefreshCfg() override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    void RebuildThemeItems();
    // Makes the theme of Item's tag the active one.
    void ThemeClick(QObject* Item);
    // Fills the menu item's submenu as it opens.
    void ThemeMenuPopup(QMenu* Menu);

    const QString& ActiveTableName() const { return FActiveTableName; }
    // The bar's items in order: "|" a separator, else "name caption".
    QStringList Items() const;
    // The theme buttons' actions in their order.
    QList<QAction*> ThemeItems() const;

protected:
    // The theme table and the active theme of the kind.
    virtual std::shared_ptr<IObjStyleThemes> Themes() const = 0;
    virtual int32_t ActiveTheme() const = 0;
    virtual void SetActiveTheme(int32_t Value) = 0;

private:
    QAction* NewOption(QMenu* Menu, const char* Name, const QString& Caption, bool Exclusive);
    QAction* AddActionButton(const QString& Name, const QString& ActionName, const QString& Caption);

    TThemeKind FKind;
    QString FActiveTableName;
    bool FBuilt = false;
    bool FLoading = false;
    QList<QAction*> FItems;
};

class TTbActiveStyleTheme : public TTbActiveThemeBar
{
    Q_OBJECT

public:
    explicit TTbActiveStyleTheme(QWidget* Owner);
    static constexpr int Image = 506;
    QAction* A_ActiveStyleTheme = nullptr;

    // Rebuilds the registered bar; nothing without the bar.
    static void UpdateData();
    // Registers "TTbActiveStyleTheme" (the bar, once) and its update
    // hooks in the layer configuration.
    static void Register();

protected:
    std::shared_ptr<IObjStyleThemes> Themes() const override;
    int32_t ActiveTheme() const override;
    void SetActiveTheme(int32_t Value) override;
};

class TTbActiveLabelTheme : public TTbActiveThemeBar
{
    Q_OBJECT

public:
    explicit TTbActiveLabelTheme(QWidget* Owner);
    static constexpr int Image = 151;
    QAction* A_ActiveLabelTheme = nullptr;

    static void UpdateData();
    static void Register();

protected:
    std::shared_ptr<IObjStyleThemes> Themes() const override;
    int32_t ActiveTheme() const override;
    void SetActiveTheme(int32_t Value) override;
};
