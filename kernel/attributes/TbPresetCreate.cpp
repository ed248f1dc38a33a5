/*
 * Builds a tool bar from an XML template in which modes, groups and separators are nested nodes,
 * and starts the creation of an object from the mode clicked. SetTemplate parses the template into
 * FDocument, and RebuildPresetToolBar then turns that tree into actions, each carrying the index
 * path of its node. PresetModeClick follows the path back to the node, ends running modes, sets
 * kind and level in the layer configuration, stores the attributes and starts the creation. Paths
 * fit only the document they were built from, so a new template needs SetTemplate first and the
 * rebuild after it.
 */
#include "kernel/attributes/TbPresetCreate.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/attributes/PresetCreateDlg.h"
#include "kernel/attributes/PresetItems.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/objects/ObjectFactory.h"

#include <QMenu>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

// Path of the right, outermost part first. RegisterRights registers it in parts, while
// HasUserRight joins it with backslashes into "Settings\PresetCreate"; both must use this one
// list.
const QStringList TTbPresetCreate::SettingRight = {QStringLiteral("Settings"), QStringLiteral("PresetCreate")};

// A replaceable hook with the editor dialog as its default. It changes the template passed in and
// returns true to accept it; actPresetCreateSettingExecute treats false, or an empty function, as
// no change.
std::function<bool(TTemplateCfg&)> TTbPresetCreate::ExecuteEditor = [](TTemplateCfg& Template) {
    return TfrmPresetCreate::Execute(Template);
};

namespace {

// The section takes the last caption and last kind; attributes go to a subsection named after the
// object's kind.
const QString cCreationSection = QStringLiteral("GrfCreationAttribs\\Map");
const QString cMode = QStringLiteral("mode");

// The modes that a click ends before it starts a creation: the view modes
// and those that would hold the objects in hand.
const TOperatingModeTypes cViewModes = {omGrfSelect,      omZoom,       omMoveView,       omRotateView,
                                        omScaleView,      omSkewView,   omMeasureDistance, omIdent,
                                        omEquidistantLine, omFollowContour, omGeodetic,    omGrfTran,
                                        omGrfAlign,       omVideo,      omStreetView};

// An editing, street-network creation or area-selection mode: a creation
// started from the bar runs as one of them.
bool CreationMode(TOperatingModeType Mode)
{
    // The range test relies on the editing modes standing together in the enumeration, from
    // omEditPoint to omEditGroup. A mode inserted between them counts as a creation mode here.
    return (Mode >= omEditPoint && Mode <= omEditGroup) || Mode == omCreateByStn || Mode == omSelectArea;
}

// Returns null when there is no map or no configuration, so callers must test the result before
// writing.
IMapCfgStoragePtr UserStorage()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

QString KindName(qint64 Kind)
{
    // The range is tested on the 64-bit value before it becomes an index: 300 or -1 gives the name
    // at index 0 instead of reading outside the table.
    return Kind >= 0 && Kind <= 255 ? GrfKindNames[size_t(Kind)] : GrfKindNames[0];
}

bool HasUserRight(const IRightsMgrPtr& Rights, const QStringList& Path)
{
    return Rights && Rights->HasRight(Path.join(u'\\'));
}

// Walks the menu depth first and keeps the display order. Separators have no "PresetMode"
// property, which reads as false, so they drop out without a test of their own.
void CollectModes(QMenu* Menu, QList<QAction*>& Out)
{
    if (!Menu)
        return;
    for (QAction* a : Menu->actions()) {
        if (a->menu())
            CollectModes(a->menu(), Out);
        else if (a->property("PresetMode").toBool())
            Out << a;
    }
}

} // namespace

TTbPresetCreate::TTbPresetCreate(QWidget* Owner) : TMapToolBar(Owner)
{
    actPresetCreateSetting = NewItem(TBActions, "actPresetCreateSetting",
                                     QStringLiteral("Nastavení přednastavené tvorby..."),
                                     QStringLiteral("Nastavení přednastavené tvorby"), -1);
    actPresetCreateSetting->setProperty("Category", QStringLiteral("Nastavení"));
    connect(actPresetCreateSetting, &QAction::triggered, this, [this] { actPresetCreateSettingExecute(); });

    QMenu* popup = PopupMenu();
    const QList<QAction*> baseItems = popup->actions();
    // With a null position the insert calls below append to the end of the menu, so the items are
    // added even when mniCfg is not in it.
    QAction* before = mniCfg && baseItems.contains(mniCfg) ? mniCfg : nullptr;
    mniDisplaySettings = new QMenu(QStringLiteral("Zobrazovat"), popup);
    mniDisplaySettings->setObjectName(QStringLiteral("mniDisplaySettings"));
    mniVisibleModeCaption = mniDisplaySettings->addAction(QStringLiteral("Název režimu"));
    mniVisibleModeCaption->setObjectName(QStringLiteral("mniVisibleModeCaption"));
    mniVisibleModeCaption->setCheckable(true);
    mniVisibleSettingItem = mniDisplaySettings->addAction(QStringLiteral("Výběr šablon"));
    mniVisibleSettingItem->setObjectName(QStringLiteral("mniVisibleSettingItem"));
    mniVisibleSettingItem->setCheckable(true);
    mniVisibleSettingItem->setChecked(true);
    // The toggled signal, unlike triggered, also fires when LoadConfiguration changes the check
    // from code, so a loaded option reaches buttons that already exist.
    connect(mniVisibleModeCaption, &QAction::toggled, this, [this] { ApplyDisplayMode(); });
    connect(mniVisibleSettingItem, &QAction::toggled, this, [this](bool Checked) {
        // The template item does not exist before the first rebuild; AddTemplateMenu reads this
        // option itself when it creates one.
        if (FTemplateItem)
            FTemplateItem->setVisible(Checked);
    });
    // A separate action that forwards to actPresetCreateSetting, because its text carries the
    // template's name while the shared action keeps its general caption.
    mniSettingItem = new QAction(actPresetCreateSetting->text(), popup);
    mniSettingItem->setObjectName(QStringLiteral("mniSettingItem"));
    connect(mniSettingItem, &QAction::triggered, actPresetCreateSetting, &QAction::trigger);
    popup->insertSeparator(before);
    popup->insertMenu(before, mniDisplaySettings);
    popup->insertAction(before, mniSettingItem);
    popup->insertSeparator(before);
    // Name, enabled state and visibility are copied at each opening, since the template and the
    // rights can change between two openings.
    connect(popup, &QMenu::aboutToShow, this, [this] {
        mniSettingItem->setText(Format(QStringLiteral("Upravit šablonu %s ..."), {FTemplate.Name}));
        mniSettingItem->setEnabled(actPresetCreateSetting->isEnabled());
        mniSettingItem->setVisible(actPresetCreateSetting->isVisible());
    });
    FDocument = TXmlDocument::CreateFromXml(QString());
}

void TTbPresetCreate::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Přednastavená tvorba"));
    SetCurrentDock(0);
    FDockRow = 2;
    FDockPos = 2;
    SetShrinkable(true);
    ImageIndex = Image;
}

// Adds the settings item to the main menu only if it is not there yet, so a repeated activation
// makes no duplicate. LoadConfiguration merely stores the template; the rebuild here makes its
// buttons.
void TTbPresetCreate::Activate()
{
    TMapToolBar::Activate();
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr settings = menu ? menu->GetItem(QStringLiteral("SettingsMnu")) : nullptr;
    if (settings && !settings->GetItem(QStringLiteral("PresetCreationSetting")))
        settings->Add(mikItem, QStringLiteral("PresetCreationSetting"), -1)->SetAction(actPresetCreateSetting);
    RebuildPresetToolBar();
}

// While a creation mode is active the checks stay as PresetModeClick left them. In any other mode
// all of them are cleared, which is how a button comes up after its creation ends elsewhere.
void TTbPresetCreate::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const TOperatingModeType active = omd ? omd->ActiveMode() : omNone;
    // Every mode at any depth: a mode inside a group left checked would only
    // be unchecked by its next click.
    if (!CreationMode(active))
        for (QAction* a : ModeItems())
            a->setChecked(false);
    // Visibility stands for the right set in RefreshRights, so a user without it gets the action
    // both hidden and disabled.
    actPresetCreateSetting->setEnabled(actPresetCreateSetting->isVisible() && !IsAppState(asProcess));
}

void TTbPresetCreate::RegisterRights(const IRightsRegPtr& Rights)
{
    TMapToolBar::RegisterRights(Rights);
    if (Rights)
        Rights->RegisterRight(SettingRight, sgUsers,
                              {QStringLiteral("Nastavení"), QStringLiteral("Přednastavená tvorba")});
}

// Without a rights manager the right counts as missing and the setup action is hidden.
void TTbPresetCreate::RefreshRights(const IRightsMgrPtr& Rights)
{
    TMapToolBar::RefreshRights(Rights);
    FMayEdit = HasUserRight(Rights, SettingRight);
    actPresetCreateSetting->setVisible(FMayEdit);
}

// A null storage leaves the options and the template as they are. The template lives in the
// "Modes" subsection, apart from the bar's own values, and SaveConfiguration must use the same
// names.
void TTbPresetCreate::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    mniVisibleModeCaption->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("VisibleModeCaption"), false));
    mniVisibleSettingItem->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("VisibleSettingItem"), true));
    SetTemplate(TTemplateDlg::LoadCfg(Cfg, Section + QStringLiteral("\\Modes"), tmPresetCreate, QString()));
}

void TTbPresetCreate::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteBoolean(Section, QStringLiteral("VisibleModeCaption"), mniVisibleModeCaption->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("VisibleSettingItem"), mniVisibleSettingItem->isChecked());
    TTemplateDlg::SaveCfg(Cfg, Section + QStringLiteral("\\Modes"), FTemplate);
}

// Keeps the template and its parsed document in step. It does not touch the buttons: their paths
// still refer to the previous document until RebuildPresetToolBar runs, so callers that change a
// shown template call that next.
void TTbPresetCreate::SetTemplate(const TTemplateCfg& Value)
{
    FTemplate = Value;
    FDocument = TXmlDocument::CreateFromXml(FTemplate.Data);
}

// Collects the modes at every depth, top level and groups alike. The template menu is left out
// because its entries are template names, not modes.
QList<QAction*> TTbPresetCreate::ModeItems() const
{
    QList<QAction*> out;
    for (QAction* a : FItems) {
        if (a == FTemplateItem)
            continue;
        if (a->menu())
            CollectModes(a->menu(), out);
        else if (a->property("PresetMode").toBool())
            out << a;
    }
    return out;
}

// Drops the old items and builds new ones from FDocument, with painting switched off in between so
// that the bar does not flicker.
void TTbPresetCreate::RebuildPresetToolBar()
{
    QToolBar* bar = ToolBar();
    bar->setUpdatesEnabled(false);
    // FItems is emptied before the deletion starts, so it holds no pointers to deleted actions.
    for (QAction* a : std::exchange(FItems, {})) {
        bar->removeAction(a);
        // The menu is deleted later, not at once: TemplateClick gets here from an action of the
        // template menu, whose signal is still being handled.
        if (QMenu* m = a->menu())
            m->deleteLater();
        delete a;
    }
    FTemplateItem = nullptr;
    FTemplateMenu = nullptr;
    const IXmlNodePtr root = FDocument ? FDocument->DocumentElement() : nullptr;
    BuildPresetItems(root, nullptr, {});
    AddTemplateMenu();
    // Must follow the adding of items, since the bar has a tool button for an action only after
    // the action is added.
    ApplyDisplayMode();
    bar->setUpdatesEnabled(true);
}

// Works in recursion with NewPresetItem, which calls back here for a group's children. Path holds
// the indexes from the root down: the third entry of a group standing second on the bar gets {1,
// 2}. Separators take an index too, so the numbers match those used by FindPresetNode.
void TTbPresetCreate::BuildPresetItems(const IXmlNodePtr& Node, QMenu* Parent, const QList<int>& Path)
{
    const int count = PresetModeCount(Node);
    for (int i = 0; i < count; ++i) {
        const IXmlNodePtr mode = PresetModeChild(Node, i);
        QAction* item = NewPresetItem(mode, Parent, Path + QList<int>{i});
        if (!item)
            continue;
        if (Parent) {
            Parent->addAction(item);
        } else {
            ToolBar()->addAction(item);
            // Only top-level items are listed; those inside a group belong to its menu and go with
            // it.
            FItems << item;
        }
    }
}

QAction* TTbPresetCreate::NewPresetItem(const IXmlNodePtr& Mode, QMenu* Parent, const QList<int>& Path)
{
    // An item in a group is owned by the group's menu. A top-level one is owned by the bar object
    // and deleted by the rebuild.
    QObject* owner = Parent ? static_cast<QObject*>(Parent) : static_cast<QObject*>(this);
    const qint64 type = Mode->ReadInteger(QStringLiteral("item-type"), 0, pitSeparator);
    const QString caption = Mode->ReadUniStr(QStringLiteral("caption"), 0, QString());
    QVariantList path;
    for (int p : Path)
        path << p;
    QAction* item = nullptr;
    if (type == pitGroup) {
        auto* menu = new QMenu(caption, Parent ? static_cast<QWidget*>(Parent) : ToolBar());
        item = menu->menuAction();
        // A group keeps its children under a "modes" node, while the root holds them directly.
        // FindPresetNode depends on this difference.
        BuildPresetItems(Mode->Find(QStringLiteral("modes")), menu, Path);
    } else if (type == pitMode) {
        item = new QAction(caption, owner);
        item->setCheckable(true);
        item->setProperty("PresetMode", true);
        connect(item, &QAction::triggered, this, [this, item] { PresetModeClick(item); });
    } else {
        // Any type other than group or mode ends up here, also a node without a type, as the
        // default is pitSeparator. It returns early because a separator needs no caption, image or
        // hint.
        item = new QAction(owner);
        item->setSeparator(true);
        item->setProperty("Tag", Path.last());
        item->setProperty("PresetPath", path);
        return item;
    }
    item->setText(caption);
    item->setProperty("Tag", Path.last());
    item->setProperty("PresetPath", path);
    QFont f = item->font();
    f.setPointSize(ToolFontPointSize(ConfiguredControlSize()));
    item->setFont(f);

    // The image: the stored icon, scaled down to fit the bar's image place
    // (the document takes the smaller icon; the stored template does not
    // change), else the kind's image.
    const IXmlNodePtr obj = Mode->Find(QStringLiteral("grf-object"));
    const qint64 kind = obj ? obj->ReadInteger(QStringLiteral("kind"), 0, 0) : 0;
    const IXmlNodePtr glyphNode = Mode->Find(QStringLiteral("glyph"));
    const IGdiPicturePtr glyph = PresetGlyphFromBase64(Mode->ReadStr(QStringLiteral("glyph"), 0, QString()));
    if (glyph && glyph->Image()) {
        if (FitPresetGlyph(glyph) && glyphNode)
            glyphNode->SetValue(glyph->SaveToBase64());
        item->setIcon(QIcon(QPixmap::fromImage(*glyph->Image())));
        item->setProperty("ImageIndex", 0);
    } else {
        // The clamp keeps the cast from wrapping: a kind of 300 becomes 255, where a bare cast
        // would give 44.
        SetItemImage(item, PresetItemImage(TPresetItemType(type), uint8_t(std::clamp<qint64>(kind, 0, 255))));
    }
    // Groups are finished here and stay enabled; the checks of object and level below concern
    // modes only.
    if (type != pitMode)
        return item;

    const qint64 level = obj ? obj->ReadInteger(QStringLiteral("level"), 0, 0) : 0;
    QString hint;
    // A mode read without an object has nothing to create until the editor
    // gives it a kind.
    bool enabled = obj != nullptr;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const std::shared_ptr<IObjLevels> levels = layer ? layer->ActiveLevelObj() : nullptr;
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    // Without an object there is no warning to show: the mode is just disabled and gets the plain
    // summary, with kind and level 0.
    if (!obj) {
    } else if (levels && level >= 0 && level <= 65535 && levels->GetLevelExists(uint16_t(level))) {
        const TGrfAppLevelRec rec = app ? app->GetLevel(uint16_t(level)) : GrfAppDefaultLevelRec(uint16_t(level));
        // The bounds come before the cast, so that a kind such as 257 is not looked up as kind 1.
        // The test uses the levels as they are when the item is built; PresetModeClick checks the
        // outcome again.
        if (kind < 0 || kind > 15 || !rec.Kinds.Contains(uint8_t(kind))) {
            hint = QStringLiteral("%LOGTEXT:Vrstva č. ") + QString::number(level) +
                   QStringLiteral(" nedovoluje tvorbu objektu druhu ") + KindName(kind) + u'!';
            enabled = false;
        }
    } else {
        // A missing layer or level table also leads here, so modes with an object are disabled
        // then, as they are for a level number outside 0 to 65535.
        hint = QStringLiteral("%LOGTEXT:Vrstva č. ") + QString::number(level) +
               QStringLiteral(" neexistuje ve vybraném aktivním souboru!");
        enabled = false;
    }
    const TVarRecs args{caption, KindName(kind), level};
    // With a warning the summary follows it after a backslash and breaks lines with <BR>; alone it
    // uses carriage returns.
    if (!hint.isEmpty())
        hint += u'\\' + Format(QStringLiteral("Název: %s<BR>Druh: %s<BR>Vrstva: %d"), args);
    else
        hint = Format(QStringLiteral("Název: %s\rDruh: %s\rVrstva: %d"), args);
    SetHintMarkup(*item, hint);
    item->setEnabled(enabled);
    return item;
}

// Closes the bar with a separator and the template button. Both go into FItems, so the next
// rebuild removes them with the modes.
void TTbPresetCreate::AddTemplateMenu()
{
    QToolBar* bar = ToolBar();
    FItems << bar->addSeparator();
    FTemplateMenu = new QMenu(FTemplate.Name.isEmpty() ? QStringLiteral("Bez názvu") : FTemplate.Name, bar);
    FTemplateMenu->setObjectName(QStringLiteral("TemplateMnu"));
    FTemplateItem = FTemplateMenu->menuAction();
    FTemplateItem->setObjectName(QStringLiteral("TemplateItem"));
    QFont f = FTemplateItem->font();
    f.setPointSize(ToolFontPointSize(ConfiguredControlSize()));
    FTemplateItem->setFont(f);
    // The entries are made when the menu opens, so templates added or removed meanwhile show up
    // without a rebuild.
    connect(FTemplateMenu, &QMenu::aboutToShow, this, [this] { TemplateMenuPopup(FTemplateMenu); });
    bar->addAction(FTemplateItem);
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(FTemplateItem))) {
        b->setPopupMode(QToolButton::InstantPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    // Each rebuild creates a new action, which has to take over the visibility option again.
    FTemplateItem->setVisible(mniVisibleSettingItem->isChecked());
    FItems << FTemplateItem;
}

// Sets caption and icon style on the top-level buttons. The template button is skipped because it
// shows text only, whatever the option says; group buttons open their menu on a plain click.
void TTbPresetCreate::ApplyDisplayMode()
{
    const Qt::ToolButtonStyle style =
        mniVisibleModeCaption->isChecked() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
    for (QAction* a : FItems) {
        if (a == FTemplateItem || a->isSeparator())
            continue;
        if (auto* b = qobject_cast<QToolButton*>(ToolBar()->widgetForAction(a))) {
            b->setToolButtonStyle(style);
            if (a->menu())
                b->setPopupMode(QToolButton::InstantPopup);
        }
    }
}

// Refills the menu from scratch: common templates, private ones, then the edit entry. Without a
// template manager both lists stay empty and the edit entry is still added.
void TTbPresetCreate::TemplateMenuPopup(QMenu* Menu)
{
    if (!Menu)
        return;
    Menu->clear();
    const ITemplateMgrPtr mgr = TemplateManager();
    QStringList common;
    QStringList own;
    if (mgr) {
        mgr->ListNames(tmPresetCreate, QString(), tacCommon, common);
        mgr->ListNames(tmPresetCreate, QString(), tacPrivate, own);
    }
    const int fontSize = ToolFontPointSize(ConfiguredControlSize());
    const auto add = [&](const QString& Name, TTemplateAccess Access, int Image) {
        QAction* a = Menu->addAction(Name);
        // The access kind in the tag and the name in the text together identify the template;
        // TemplateClick reads both back, so neither may be changed for display.
        a->setProperty("Tag", int(Access));
        SetItemImage(a, Image);
        QFont f = a->font();
        f.setPointSize(fontSize);
        a->setFont(f);
        connect(a, &QAction::triggered, this, [this, a] { TemplateClick(a); });
    };
    for (const QString& name : common)
        add(name, tacCommon, 127);
    Menu->addSeparator();
    for (const QString& name : own)
        add(name, tacPrivate, 126);
    Menu->addSeparator();
    QAction* edit = Menu->addAction(Format(QStringLiteral("Upravit šablonu %s ..."), {FTemplate.Name}));
    edit->setObjectName(QStringLiteral("EditTemplateItem"));
    edit->setEnabled(actPresetCreateSetting->isEnabled());
    edit->setVisible(actPresetCreateSetting->isVisible());
    connect(edit, &QAction::triggered, actPresetCreateSetting, &QAction::trigger);
}

// Reads the chosen template into a local copy first. If there is no manager or the reading fails,
// the current template and its buttons remain.
void TTbPresetCreate::TemplateClick(QAction* Item)
{
    if (!Item)
        return;
    TTemplateCfg chosen;
    chosen.Make(TTemplateAccess(Item->property("Tag").toInt()), Item->text(), QString());
    const ITemplateMgrPtr mgr = TemplateManager();
    if (!mgr || !mgr->Read(tmPresetCreate, QString(), chosen))
        return;
    SetTemplate(chosen);
    RebuildPresetToolBar();
}

// Follows the item's index path down the document. For {1, 2} it takes child 1 of the root, then
// child 2 of that group's "modes" node.
IXmlNodePtr TTbPresetCreate::FindPresetNode(QAction* Item) const
{
    if (!Item || !FDocument)
        return nullptr;
    const QVariantList path = Item->property("PresetPath").toList();
    IXmlNodePtr node = FDocument->DocumentElement();
    for (int i = 0; node && i < path.size(); ++i) {
        if (i > 0)
            node = node->Find(QStringLiteral("modes"));
        node = PresetModeChild(node, path.at(i).toInt());
    }
    // An item without a path would otherwise yield the root, which is no mode.
    return path.isEmpty() ? nullptr : node;
}

// Ends the view modes first and then a running creation. False means that a mode would not end,
// and callers must then start nothing; with no map or mode manager there is nothing to end and the
// result is true.
bool TTbPresetCreate::EndRunningModes()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd)
        return true;
    if (!omd->ModesDeactivate(cViewModes))
        return false;
    // Read only now, because ending the view modes may have changed the active mode.
    const TOperatingModeType active = omd->ActiveMode();
    if (CreationMode(active))
        omd->ModeDeactivate(active);
    // Asks for the active mode again instead of relying on the deactivation, which a mode may not
    // have followed.
    return !CreationMode(omd->ActiveMode());
}

// Starts the creation for a clicked mode, or just ends it if the mode was already checked. The
// button is checked early, so each later exit that starts nothing has to uncheck it.
void TTbPresetCreate::PresetModeClick(QAction* Item)
{
    if (!Item)
        return;
    // The click has toggled the check already; the steps decide.
    const bool wasChecked = !Item->isChecked();
    Item->setChecked(wasChecked);
    if (!EndRunningModes())
        return;
    if (wasChecked) {
        Item->setChecked(false);
        return;
    }
    // Makes the choice exclusive across the bar and all groups, which separate menus would not do
    // by themselves.
    for (QAction* a : ModeItems())
        a->setChecked(a == Item);

    const IXmlNodePtr mode = FindPresetNode(Item);
    const IXmlNodePtr obj = mode ? mode->Find(QStringLiteral("grf-object")) : nullptr;
    const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg();
    if (!obj || !cfg) {
        Item->setChecked(false);
        return;
    }
    const qint64 kind = obj->ReadInteger(QStringLiteral("kind"), 0, 0);
    const qint64 level = obj->ReadInteger(QStringLiteral("level"), 0, 0);
    // Tested before the casts to 8 and 16 bits, which would turn level 65536 into level 0. Kind 0,
    // the default for a missing value, is refused too.
    if (kind < 1 || kind > 255 || level < 0 || level > 65535) {
        Item->setChecked(false);
        return;
    }
    cfg->SetActiveKind(uint8_t(kind));
    cfg->SetActiveLevel(uint16_t(level));
    // The level may offer another kind first; the mode's kind is set again
    // under its own level.
    if (cfg->GetActiveKind() != kind)
        cfg->SetActiveKind(uint8_t(kind));
    TTwLayerDisplay::UpdateData();
    // A mode that keeps the configuration's kind or level (its notice is
    // shown) would otherwise get an object of another kind with this
    // mode's attributes.
    if (cfg->GetActiveKind() != kind || cfg->GetActiveLevel() != level) {
        Item->setChecked(false);
        return;
    }
    const IMapCfgStoragePtr storage = UserStorage();
    if (storage)
        storage->WriteString(cCreationSection, QStringLiteral("LastPresetCaption"), EncodeUniStrToText(Item->text()));
    auto* actions = dynamic_cast<ILayerGRFActions*>(GrfLayer().get());
    // Creation by street network leaves here, before any attributes are loaded or stored; the
    // button stays checked while it runs.
    if (mode->ReadInteger(QStringLiteral("create-type"), 0, pctGraphic) != pctGraphic) {
        if (actions)
            actions->CreationByStn();
        return;
    }
    // This object only carries the attributes from the template's XML to the user's storage and is
    // dropped at the end of the method.
    const auto grf = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(uint8_t(kind)));
    if (!grf) {
        Item->setChecked(false);
        return;
    }
    grf->LoadAttributesXML(obj);
    if (storage) {
        // Written before GrfCreation is called, so the stored attributes are already this mode's
        // when the creation starts.
        grf->SaveAttributes(*storage, cCreationSection + u'\\' + KindName(kind));
        storage->WriteInteger(cCreationSection, QStringLiteral("LastKind"), kind);
    }
    if (actions)
        actions->GrfCreation(dbaPresetCreate);
}

// The editor works on a copy, so a cancelled dialog leaves the template and the buttons untouched.
// If a running mode refuses to end, the editor does not open.
void TTbPresetCreate::actPresetCreateSettingExecute()
{
    if (!EndRunningModes())
        return;
    TTemplateCfg edited = FTemplate;
    if (!ExecuteEditor || !ExecuteEditor(edited))
        return;
    SetTemplate(edited);
    RebuildPresetToolBar();
}

// Only stores a creator under the class name; the bar is registered when that creator is called.
// The creator reports false without a GUI, and a repeated call finds the existing bar and adds no
// second one.
void TTbPresetCreate::Register()
{
    RegisterClassCreator(QStringLiteral("TTbPresetCreate"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        if (!gui->FindToolBar(TTbPresetCreate::staticMetaObject))
            gui->RegisterToolBar<TTbPresetCreate>();
        return true;
    });
}
