#pragma once
// TTbPresetCreate: the tool bar "Přednastavená tvorba". It shows the
// current preset creation template as buttons (a mode a button, a group a
// drop-down submenu, a separator a separator) and, after them, the submenu
// of the templates to choose from and the item that opens the template
// editor. A click on a mode makes its kind and level the active ones,
// stores its attributes where object creation picks them up and starts the
// creation (graphic, or along the street network).
//
// The items of a node are its "mode" elements in order (PresetItems.h);
// each item keeps the path of those indexes down to its element. A mode
// whose level is missing in the active file, or does not allow its kind,
// and a mode without an object are shown disabled. Main thread only.
#include "kernel/base/TemplateIntf.h"
#include "kernel/base/Xml.h"
#include "kernel/forms/MapToolBar.h"

#include <QList>
#include <functional>

class QAction;
class QMenu;

class TTbPresetCreate : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbPresetCreate(QWidget* Owner);

    static constexpr int Image = 244;
    static const QStringList SettingRight;

    QAction* actPresetCreateSetting = nullptr;
    QMenu* mniDisplaySettings = nullptr;
    QAction* mniVisibleModeCaption = nullptr;
    QAction* mniVisibleSettingItem = nullptr;
    QAction* mniSettingItem = nullptr;

    void SetProperties() override;
    void Activate() override;
    void UpdateControls() override;
    void RegisterRights(const IRightsRegPtr& Rights) override;
    void RefreshRights(const IRightsMgrPtr& Rights) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    const TTemplateCfg& Template() const { return FTemplate; }
    const IXmlDocumentPtr& Document() const { return FDocument; }
    // The record becomes the current template, its data the document.
    void SetTemplate(const TTemplateCfg& Value);

    void RebuildPresetToolBar();
    // The "mode" element of an item of the bar; null when none.
    IXmlNodePtr FindPresetNode(QAction* Item) const;
    void PresetModeClick(QAction* Item);
    // Fills the template submenu as it opens.
    void TemplateMenuPopup(QMenu* Menu);
    void TemplateClick(QAction* Item);
    void actPresetCreateSettingExecute();

    // The top-level items in order (the template submenu last).
    QList<QAction*> TopItems() const { return FItems; }
    // Every mode item at any depth.
    QList<QAction*> ModeItems() const;
    // The template submenu's item; null before the first build.
    QAction* TemplateItem() const { return FTemplateItem; }

    // Runs the template editor on the record; true when confirmed. Tests
    // put their double here.
    static std::function<bool(TTemplateCfg&)> ExecuteEditor;
    // Registers "TTbPresetCreate" (the bar, once) by class name.
    static void Register();

private:
    void BuildPresetItems(const IXmlNodePtr& Node, QMenu* Parent, const QList<int>& Path);
    QAction* NewPresetItem(const IXmlNodePtr& Mode, QMenu* Parent, const QList<int>& Path);
    void AddTemplateMenu();
    void ApplyDisplayMode();
    // Steps 1 and 2 of a click: ends the view modes and an editing mode;
    // false when one stays.
    bool EndRunningModes();

    TTemplateCfg FTemplate;
    IXmlDocumentPtr FDocument;
    QList<QAction*> FItems;
    QAction* FTemplateItem = nullptr;
    QMenu* FTemplateMenu = nullptr;
    bool FMayEdit = true;
};
