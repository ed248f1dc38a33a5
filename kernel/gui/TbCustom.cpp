/*
 * Turns one XML element into a tool bar whose buttons stand in for actions registered elsewhere in
 * the program. CreateActions sets the name, caption and image, and BuildItems then walks the child
 * elements recursively, hands buttons, groups and texts to AddItem and records what it builds in
 * FItems. A button is a QAction of its own that copies the state of the registered action and
 * triggers it, so the registered action stays the one source of truth. UpdateControls later
 * applies the two check items of the menu and the process state to what was built, and the
 * configuration methods load and store those check items.
 */
#include "kernel/gui/TbCustom.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/base/Log.h"

#include "kernel/base/MapInterface.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ToolScale.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The lookup goes through the map, its GUI and the GUI's action list, and gives null when one of
// them is absent or, as callers expect, when the name is unknown. Callers test the result before
// they use it.
QAction* RegisteredAction(const QString& Name)
{
    if (Map)
        if (const IMapGUIPtr gui = Map->GetGUI())
            if (IMapActions* actions = gui->GetActions())
                return actions->Find(Name);
    return nullptr;
}

void SetHint(QAction* Item, const QString& Hint)
{
    SetHintMarkup(*Item, Hint);
}

// A negative index means no image. BuildItems passes -1 as the default, so an item without a
// usable ImageIndex keeps no icon.
void SetImage(QAction* Item, int Image)
{
    if (Image >= 0)
        SetActionImage(Item, Image);
}

// The button follows the state of the action it runs.
void Follow(QAction* Item, QAction* Target)
{
    Item->setEnabled(Target->isEnabled());
    // Checkable is set before checked, because a check mark has a meaning only on a checkable
    // action.
    Item->setCheckable(Target->isCheckable());
    Item->setChecked(Target->isChecked());
}

} // namespace

QString CustomBarAttribute(const IXmlNodePtr& Node, const QString& Name, const QString& Default)
{
    return Node->GetAttributesDef(Name, Default).toString();
}

int CustomBarImageAttribute(const IXmlNodePtr& Node, int Default)
{
    // The whole text must be a number: "12" gives 12, while "12a" or an empty text gives Default.
    // A negative number is returned as it is.
    bool ok = false;
    const int value = Node->GetAttributesDef(QStringLiteral("ImageIndex"), Default).toString().toInt(&ok);
    return ok ? value : Default;
}

const QString TTbCustom::SettingsActionName = QStringLiteral("A_CustomToolBarsEdit");

TTbCustom::TTbCustom(QWidget* Owner) : TMapToolBar(Owner)
{
    QMenu* popup = PopupMenu();
    popup->addSeparator();
    mniVisible = popup->addMenu(QStringLiteral("Zobrazovat"));
    mniVisible->setObjectName(QStringLiteral("mniVisible"));
    VisibleLabelsBtn = mniVisible->addAction(QStringLiteral("Popisky"));
    VisibleLabelsBtn->setObjectName(QStringLiteral("VisibleLabelsBtn"));
    VisibleSettingsButton = mniVisible->addAction(QStringLiteral("Tlačítko nastavení"));
    VisibleSettingsButton->setObjectName(QStringLiteral("VisibleSettingsButton"));
    for (QAction* check : {VisibleLabelsBtn, VisibleSettingsButton}) {
        check->setCheckable(true);
        // The signal is triggered, not toggled, so a user's click refreshes the bar at once while
        // setChecked in LoadConfiguration does not run UpdateControls.
        connect(check, &QAction::triggered, this, [this] { UpdateControls(); });
    }
    SettingsMnu = popup->addAction(QStringLiteral("Nastavení"));
    SettingsMnu->setObjectName(QStringLiteral("SettingsMnu"));
    connect(SettingsMnu, &QAction::triggered, this, &TTbCustom::RunSettings);
    // The bar has an action separate from the menu's SettingsMnu, so hiding the button leaves the
    // menu entry in place. It stays hidden until UpdateControls finds VisibleSettingsButton
    // checked.
    SettingsBtn = new QAction(QStringLiteral("Nastavení"), this);
    SettingsBtn->setObjectName(QStringLiteral("SettingsBtn"));
    connect(SettingsBtn, &QAction::triggered, this, &TTbCustom::RunSettings);
    SettingsBtn->setVisible(false);
}

TTbCustom::~TTbCustom() = default;

void TTbCustom::RunSettings()
{
    // The action is looked up at each click, so it may be registered after the bar was made.
    // Without it the click does nothing.
    if (QAction* edit = RegisteredAction(SettingsActionName))
        edit->trigger();
}

// A null Xml is allowed and gives a bar with the default name, caption and image and no items of
// its own.
void TTbCustom::CreateActions(const IXmlNodePtr& Xml)
{
    const QString className = QString::fromLatin1(metaObject()->className());
    QString name = Xml ? CustomBarAttribute(Xml, QStringLiteral("Name"), className) : className;
    // An element whose Name is present but empty falls back to the class name too. The name is set
    // before BuildItems, whose warnings quote it.
    setObjectName(name.isEmpty() ? className : name);
    ToolBar()->setWindowTitle(Xml ? CustomBarAttribute(Xml, QStringLiteral("Caption"), QStringLiteral("Nový panel"))
                                  : QStringLiteral("Nový panel"));
    ImageIndex = Xml ? CustomBarImageAttribute(Xml, CustomToolBarImage) : CustomToolBarImage;
    FDepthCut = false;
    FCountCut = false;
    if (Xml)
        BuildItems(Xml, nullptr);
    // This separator and the settings button do not enter FItems, so they do not count towards
    // MaxItems and the loop in UpdateControls passes them by.
    AddSeparator();
    if (QAction* edit = RegisteredAction(SettingsActionName)) {
        SettingsBtn->setIcon(edit->icon());
        SettingsMnu->setIcon(edit->icon());
        SetHint(SettingsBtn, edit->toolTip());
    }
    AddItem(SettingsBtn, nullptr);
    RefreshCfg();
}

// Puts an item into Menu, or on the bar itself when Menu is null. The font size is derived from
// the configured control size and set on the action for menus; a button on the bar gets it
// separately.
void TTbCustom::AddItem(QAction* Item, QMenu* Menu)
{
    QFont font = ToolBar()->font();
    font.setPointSize(ToolFontPointSize(ConfiguredControlSize()));
    Item->setFont(font);
    if (Menu) {
        Menu->addAction(Item);
        return;
    }
    ToolBar()->addAction(Item);
    // The widget exists only after addAction. For a text item it is the label, not a tool button,
    // so the cast gives null and BuildItems sets the label's font itself.
    if (auto* button = qobject_cast<QToolButton*>(ToolBar()->widgetForAction(Item))) {
        button->setFont(font);
        // A group has no command of its own, so a click anywhere on its button opens the menu.
        if (Item->menu())
            button->setPopupMode(QToolButton::InstantPopup);
    }
}

void TTbCustom::BuildItems(const IXmlNodePtr& Xml, QMenu* Menu, int Depth)
{
    for (int i = 0; i < Xml->ChildCount(); ++i) {
        const IXmlNodePtr child = Xml->GetChildNodes(i);
        if (!child)
            continue;
        const QString kind = child->Name();
        const bool known = kind == QLatin1String("submenu") || kind == QLatin1String("action") ||
                           kind == QLatin1String("separator") || kind == QLatin1String("text");
        // FItems is shared by all levels, so the limit covers the whole bar. The return leaves
        // only this level; the outer loops go on but stop at their next known element, and
        // FCountCut keeps them from warning again. Elements of unknown kinds neither count nor
        // stop the walk.
        if (known && FItems.size() >= MaxItems) {
            if (!FCountCut)
                WriteLogLineFmt(mtWrn, QStringLiteral("%s: více než %d položek panelu %s, zbytek vynechán"),
                                {QStringLiteral("TTbCustom"), MaxItems, objectName()});
            FCountCut = true;
            return;
        }
        // The bar's own children are at Depth 0, so with MaxDepth 16 submenus met at depths 0 to
        // 15 are built. One met at depth 16 is left out with all it holds, while its siblings of
        // other kinds still come in.
        if (kind == QLatin1String("submenu") && Depth >= MaxDepth) {
            if (!FDepthCut)
                WriteLogLineFmt(mtWrn, QStringLiteral("%s: vnoření podnabídek panelu %s hlubší než %d vynecháno"),
                                {QStringLiteral("TTbCustom"), objectName(), MaxDepth});
            FDepthCut = true;
            continue;
        }
        if (kind == QLatin1String("submenu")) {
            auto* sub = new QMenu(CustomBarAttribute(child, QStringLiteral("Caption"), QString()), ToolBar());
            QAction* item = sub->menuAction();
            SetHint(item, CustomBarAttribute(child, QStringLiteral("Hint"), QString()));
            SetImage(item, CustomBarImageAttribute(child, -1));
            // A QMenu shows no tool tips by default, so the hints of the items inside would stay
            // unseen.
            sub->setToolTipsVisible(true);
            AddItem(item, Menu);
            // The group is recorded before its children are built, which keeps FItems in document
            // order.
            FItems.append({ikSubmenu, item, nullptr});
            BuildItems(child, sub, Depth + 1);
        } else if (kind == QLatin1String("action")) {
            auto* item = new QAction(this);
            QAction* target = RegisteredAction(CustomBarAttribute(child, QStringLiteral("Name"), QString()));
            if (target) {
                item->setText(CustomBarAttribute(child, QStringLiteral("Caption"), QString()));
                // The registered action's status tip, or its tool tip when that is empty, serves
                // only where the element has no Hint.
                const QString hint = target->statusTip().isEmpty() ? target->toolTip() : target->statusTip();
                SetHint(item, CustomBarAttribute(child, QStringLiteral("Hint"), hint));
                SetImage(item, CustomBarImageAttribute(child, -1));
                Follow(item, target);
                // Item is the context object, so the connection ends with either action and the
                // lambda never runs on a deleted one. The next connection uses target in the same
                // way.
                connect(target, &QAction::changed, item, [item, target] { Follow(item, target); });
                connect(item, &QAction::triggered, target, [target] { target->trigger(); });
            } else {
                // The text keeps the name; the button says what is wrong.
                item->setText(QStringLiteral("Akce nenalezena"));
                SetImage(item, MissingActionImage);
                item->setEnabled(false);
            }
            AddItem(item, Menu);
            FItems.append({ikAction, item, target});
        } else if (kind == QLatin1String("separator")) {
            // Separators skip AddItem, since they need neither a font nor a popup mode.
            QAction* item = Menu ? Menu->addSeparator() : AddSeparator();
            FItems.append({ikSeparator, item, nullptr});
        } else if (kind == QLatin1String("text")) {
            auto* item = new QWidgetAction(this);
            auto* label = new QLabel(CustomBarAttribute(child, QStringLiteral("Caption"), QString()));
            label->setObjectName(QStringLiteral("TextItem"));
            // The widget action takes ownership of the label.
            item->setDefaultWidget(label);
            item->setText(label->text());
            AddItem(item, Menu);
            label->setFont(item->font());
            FItems.append({ikText, item, nullptr});
        }
    }
}

void TTbCustom::SetProperties()
{
    TMapToolBar::SetProperties();
    DefaultVisible = true;
    SetDockPlaces(Qt::AllToolBarAreas);
}

void TTbCustom::UpdateControls()
{
    TMapToolBar::UpdateControls();
    // The registry disables bars while a long process runs; this one stays
    // usable and lets its buttons follow their actions.
    ToolBar()->setEnabled(true);
    ToolBar()->setToolButtonStyle(VisibleLabelsBtn->isChecked() ? Qt::ToolButtonTextBesideIcon
                                                                 : Qt::ToolButtonIconOnly);
    // Groups and texts have no registered action to follow, so their enabled state is set here;
    // action buttons are left to Follow.
    const bool free = !IsAppState(asProcess);
    for (const TItem& item : FItems)
        if (item.Kind == ikSubmenu || item.Kind == ikText)
            item.Item->setEnabled(free);
    SettingsBtn->setVisible(VisibleSettingsButton->isChecked());
}

void TTbCustom::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    // Both choices are off when the configuration has no value. The new states reach the bar at
    // the next UpdateControls.
    VisibleLabelsBtn->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("VisibleLabels"), false));
    VisibleSettingsButton->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("VisibleSettings"), false));
}

void TTbCustom::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    Cfg->WriteBoolean(Section, QStringLiteral("VisibleLabels"), VisibleLabelsBtn->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("VisibleSettings"), VisibleSettingsButton->isChecked());
}
