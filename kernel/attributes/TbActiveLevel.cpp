/*
 * Offers the active file's levels as check buttons on a tool bar and as items in a main-menu
 * submenu. UpdateControls drives the bar: it compares the active table's name with the remembered
 * one, lets RebuildItems recreate the buttons when they differ, then sets marks and enabled states
 * from the layer configuration. A click in either place ends in LevelClick, which stores the level
 * in that configuration, and both views read their marks back from there. Option actions also lead
 * to RebuildItems, except while FLoading is set. The free functions for rights, locking and button
 * colour serve the theme bars too.
 */
#include "kernel/attributes/TbActiveLevel.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

// JoinPath turns these parts into one name before ActiveFileToolRight asks for it. The right
// decides whether SetupMnu and ShowSetupMnu are visible and is one condition for the settings
// button at the end of the bar.
const QStringList TTbActiveLevel::EditLevelsRight = {QStringLiteral("Tools"), QStringLiteral("Grf"),
                                                     QStringLiteral("ActiveFile"), QStringLiteral("EditObjLevels")};

namespace {

// Name of the application action behind both the SetupMnu entry and the settings button. It is
// looked up through AppAction at the time of use; when the lookup gives null, the entry does
// nothing and the button is not built.
const QString cEditLevels = QStringLiteral("A_EditObjLevels");
// Buttons and menu items are named by this prefix and the level number, such as Level12.
// LevelButtons selects by it and UpdateControls cuts it off to get 12 back, so another button on
// the bar needs a name that starts differently, as EditLevels does.
const QString cLevelPrefix = QStringLiteral("Level");

// The modes during which the active level stays as it is.
const QList<TOperatingModeType> LockingModes = {
    omEditPoint, omEditLine,   omEditArea,    omEditText,    omEditArc,     omEditEllipse,  omEditDimension,
    omEditPicture, omGrfTran,  omGrfAlign,    omStnConnect,  omAdrConnect,  omRdnConnect,   omLgtConnect,
    omGrfLabel,  omCreateByStn, omConnect,    omJumper,      omContent,     omMonitoring,   omQxuLap,
    omSelectArea, omDbUpdate};

IObjLevelsPtr ActiveLevels(const std::shared_ptr<ILayerGRF>& Layer)
{
    return Layer ? Layer->ActiveLevelObj() : nullptr;
}

// Bold and underline are written on each call, so leaving the arguments out switches both off
// instead of keeping what the widget had.
void SetFontSize(QWidget* W, int PointSize, bool Bold = false, bool Underline = false)
{
    QFont f = W->font();
    f.setPointSize(PointSize);
    f.setBold(Bold);
    f.setUnderline(Underline);
    W->setFont(f);
}

} // namespace

bool ActiveFileToolRight(const QString& Name)
{
    // A missing map, administration or rights manager passes down the chain as null and ends as a
    // refusal, so callers need no checks of their own.
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Name);
}

void PaintActiveFileButton(QWidget* Button, bool Enabled, const QWidget* Bar)
{
    // Changes one colour in a copy of the button's own palette, leaving its other colours alone.
    // The disabled colour is taken from the bar at the time of the call, so a changed bar palette
    // is picked up at the next idle update.
    QPalette p = Button->palette();
    p.setColor(QPalette::ButtonText, Enabled ? QColor(0, 0, 128) : Bar->palette().color(QPalette::ButtonText));
    Button->setPalette(p);
}

bool ActiveFileToolsLocked()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd)
        return false;
    // The running modes are fetched once and then tested against the list; one match is enough to
    // lock. Without a map or its mode object nothing counts as running and the tools stay
    // unlocked.
    const TOperatingModeTypes running = omd->RunningModes();
    for (TOperatingModeType m : LockingModes)
        if (running.Contains(m))
            return true;
    return false;
}

TTbActiveLevel::TTbActiveLevel(QWidget* Owner) : TMapToolBar(Owner)
{
    A_GrfActiveLevel = NewItem(TBActions, "A_GrfActiveLevel", QStringLiteral("Aktivní vrstva"), QString(), -1);
    // Its items do the work; the action only carries the enabled state.
    connect(A_GrfActiveLevel, &QAction::triggered, this, [] {});

    QMenu* popup = PopupMenu();
    const QList<QAction*> baseItems = popup->actions();
    // New entries go in front of the base class's configuration entry when the popup really holds
    // it. Otherwise before stays null, and Qt's insert calls then append at the end, so the order
    // of the entries is the same in both cases.
    QAction* before = mniCfg && baseItems.contains(mniCfg) ? mniCfg : nullptr;
    SetupMnu = new QAction(QStringLiteral("Nastavení vrstev"), popup);
    SetupMnu->setObjectName(QStringLiteral("SetupMnu"));
    SetupMnu->setToolTip(QStringLiteral("Nastavení vrstev aktivního souboru"));
    SetupMnu->setStatusTip(SetupMnu->toolTip());
    SetItemImage(SetupMnu, Image);
    connect(SetupMnu, &QAction::triggered, this, [] {
        if (QAction* a = AppAction(cEditLevels))
            a->trigger();
    });

    ShowMnu = new QMenu(QStringLiteral("Zobrazovat"), popup);
    ShowMnu->setObjectName(QStringLiteral("TBXSubmenuItem1"));
    ShowGroupesMnu = NewOption(ShowMnu, "ShowGroupesMnu", QStringLiteral("Popis skupin"), false);
    ShowLevelsMnu = NewOption(ShowMnu, "ShowLevelsMnu", QStringLiteral("Popis vrstev"), false);
    ShowSetupMnu = NewOption(ShowMnu, "ShowSetupMnu", QStringLiteral("Tlačítko \"Nastavení\""), false);
    SortMnu = new QMenu(QStringLiteral("Třídit podle"), popup);
    SortMnu->setObjectName(QStringLiteral("TBXSubmenuItem2"));
    SortByNamesMnu = NewOption(SortMnu, "SortByNamesMnu", QStringLiteral("Názvů"), true);
    SortByLevelsMnu = NewOption(SortMnu, "SortByLevelsMnu", QStringLiteral("Vrstev"), true);
    SortByGroupeAndNamesMnu = NewOption(SortMnu, "SortByGroupeAndNamesMnu", QStringLiteral("Skupin a názvů"), true);
    SortByGroupeAndLevelsMnu = NewOption(SortMnu, "SortByGroupeAndLevelsMnu", QStringLiteral("Skupin a vrstev"), true);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (QAction* a : {SortByNamesMnu, SortByLevelsMnu, SortByGroupeAndNamesMnu, SortByGroupeAndLevelsMnu})
        group->addAction(a);
    // The group must hear every check to keep one checked.
    FLoading = true;
    // setChecked emits toggled, which would run RebuildItems in the middle of construction.
    // FLoading holds that back while the signals still reach the action group. These three
    // defaults match those LoadConfiguration uses for keys that are not stored.
    ShowGroupesMnu->setChecked(true);
    ShowSetupMnu->setChecked(true);
    SortByGroupeAndLevelsMnu->setChecked(true);
    FLoading = false;

    popup->insertSeparator(before);
    popup->insertAction(before, SetupMnu);
    popup->insertSeparator(before);
    popup->insertMenu(before, ShowMnu);
    popup->insertMenu(before, SortMnu);
    popup->insertSeparator(before);

    // Placeholder until the first RebuildItems. It is entered in FItems so that the rebuild
    // removes it like any other item.
    auto* error = new QLabel(QStringLiteral(" Vrstvy nenalezeny "), ToolBar());
    error->setObjectName(QStringLiteral("ErrorLb"));
    FItems << ToolBar()->addWidget(error);
}

QAction* TTbActiveLevel::NewOption(QMenu* Menu, const char* Name, const QString& Caption, bool Exclusive)
{
    QAction* a = Menu->addAction(Caption);
    a->setObjectName(QString::fromLatin1(Name));
    a->setCheckable(true);
    // toggled fires for a user's choice and for setChecked from code alike, which is why code that
    // sets several options must raise FLoading first. Moving the sort from names to levels gives
    // two signals, and just the one from the newly checked action gets through.
    connect(a, &QAction::toggled, this, [this, Exclusive](bool Checked) {
        // An exclusive group unchecks one and checks another: one rebuild.
        if (FLoading || (Exclusive && !Checked))
            return;
        RebuildItems();
    });
    return a;
}

void TTbActiveLevel::SetProperties()
{
    TMapToolBar::SetProperties();
    // These values are set after the base call, so they hold over whatever it assigned.
    ToolBar()->setWindowTitle(QStringLiteral("Aktivní vrstva"));
    SetCurrentDock(0);
    FDockPos = 1;
    FDockRow = 3;
    Hidden = true;
    DefaultVisible = false;
    ImageIndex = Image;
    SetShrinkable(true);
}

void TTbActiveLevel::Activate()
{
    TMapToolBar::Activate();
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr tools = menu ? menu->GetItem(QStringLiteral("ToolsMnu")) : nullptr;
    const IMapMenuItemPtr active = tools ? tools->GetItem(QStringLiteral("GrfActiveFile")) : nullptr;
    // The menu item is added once: a second activation finds GrfActiveLevel already there and
    // leaves it alone. If the menu path does not exist, the bar works without a menu item.
    if (!active || active->GetItem(QStringLiteral("GrfActiveLevel")))
        return;
    const IMapMenuItemPtr item = active->Add(mikItem, QStringLiteral("GrfActiveLevel"), 2);
    item->SetCaption(QStringLiteral("Aktivní vrstva"));
    // The handler keeps a pointer to this bar, so the bar has to be alive whenever the submenu
    // opens.
    item->SetOnPopup([this](QMenu* Menu) { LevelMenuPopup(Menu); });
    item->SetAction(A_GrfActiveLevel);
}

void TTbActiveLevel::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const QString table = layer ? layer->ActiveTableName() : QString();
    // FBuilt forces the first build even when no file is active, since the empty table name would
    // equal the initial FActiveTableName. Later a rebuild happens here on a change of name alone;
    // a changed set of levels in the same file has to come through UpdateData.
    if (!FBuilt || table != FActiveTableName) {
        FActiveTableName = table;
        RebuildItems();
    }
    const bool enabled = !IsAppState(asProcess) && !FActiveTableName.isEmpty() && !ActiveFileToolsLocked();
    A_GrfActiveLevel->setEnabled(enabled);
    const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg();
    // Without a configuration the value is -1, which matches no button because level numbers below
    // 1 are skipped in the loop.
    const int active = cfg ? cfg->GetActiveLevel() : -1;
    ToolBar()->setUpdatesEnabled(false);
    for (QToolButton* b : LevelButtons()) {
        // Level12 gives 12. Text that is no number gives 0 and is passed over.
        const int number = b->objectName().mid(cLevelPrefix.size()).toInt();
        if (number <= 0)
            continue;
        b->setEnabled(enabled);
        // The mark is set from the configuration and not from the click. A checkable button flips
        // itself when clicked, so clicking the active level unchecks it until this line restores
        // it.
        b->setChecked(number == active);
        PaintActiveFileButton(b, enabled, ToolBar());
    }
    ToolBar()->setUpdatesEnabled(true);
}

void TTbActiveLevel::RefreshCfg()
{
    TMapToolBar::RefreshCfg();
    UpdateData();
}

void TTbActiveLevel::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    {
        FLoading = true;
        // The guard lowers FLoading at the end of this block, on an early exit too, so the rebuild
        // after the block and later user choices are not swallowed.
        const auto loaded = qScopeGuard([this] { FLoading = false; });
        ShowGroupesMnu->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("ShowGroupes"), true));
        ShowLevelsMnu->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("ShowLevels"), false));
        ShowSetupMnu->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("ShowSetup"), true));
        // One of the exclusive four, in the order the bar reads them; none
        // stored checked means by numbers.
        const auto stored = [&](const char* Key, bool Default) {
            return Cfg->ReadBoolean(Section, QString::fromLatin1(Key), Default);
        };
        // An empty section ends at SortByGroupeAndLevelsMnu, because that key reads as true when
        // absent. With both group keys stored false and SortByNames true the result is by names;
        // with the three read as false this starting value stays.
        QAction* sort = SortByLevelsMnu;
        if (stored("SortByGroupeAndNames", false))
            sort = SortByGroupeAndNamesMnu;
        else if (stored("SortByGroupeAndLevels", true))
            sort = SortByGroupeAndLevelsMnu;
        else if (stored("SortByNames", false))
            sort = SortByNamesMnu;
        // Checking one action is enough, as the exclusive group unchecks the previous one.
        sort->setChecked(true);
    }
    // Before the first build there is nothing to refresh; UpdateControls will build with the
    // options just loaded.
    if (FBuilt)
        RebuildItems();
}

void TTbActiveLevel::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    // The unchecked options are written as well. SortByGroupeAndLevels reads as true when its key
    // is absent, so without a stored false the choice of names or levels would be lost at the next
    // load.
    Cfg->WriteBoolean(Section, QStringLiteral("ShowGroupes"), ShowGroupesMnu->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("ShowLevels"), ShowLevelsMnu->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("SortByNames"), SortByNamesMnu->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("SortByLevels"), SortByLevelsMnu->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("SortByGroupeAndNames"), SortByGroupeAndNamesMnu->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("SortByGroupeAndLevels"), SortByGroupeAndLevelsMnu->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("ShowSetup"), ShowSetupMnu->isChecked());
}

void TTbActiveLevel::UpdateData()
{
    if (!FormPlacementInCfg)
        return;
    TMapGUI* gui = MapGUI();
    if (!gui)
        return;
    // Looks up the registered bar by its meta object, so callers such as the layer hook need no
    // pointer to it. The cast gives null when no bar is registered, and the call then does
    // nothing.
    if (auto* bar = qobject_cast<TTbActiveLevel*>(gui->FindToolBar(TTbActiveLevel::staticMetaObject)))
        bar->RebuildItems();
}

// Recreates the bar's items from the current file, options and rights. The new level buttons start
// unchecked; their marks, enabled state and colour come from the next UpdateControls.
// FActiveTableName is left to UpdateControls as well.
void TTbActiveLevel::RebuildItems()
{
    FBuilt = true;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const bool hasFile = layer && layer->IsActiveFile();
    // For a table named roads the frame is Layers\Grf\file-roads\Levels; without an active file it
    // is empty.
    SetCfgFrame(hasFile ? QStringList{QStringLiteral("Layers"), QStringLiteral("Grf"),
                                      QStringLiteral("file-") + layer->ActiveTableName(), QStringLiteral("Levels")}
                              .join(u'\\')
                        : QString());
    const TGrfLevelSorting order = SortByGroupeAndNamesMnu->isChecked()    ? lsGroupeName
                                   : SortByGroupeAndLevelsMnu->isChecked() ? lsGroupeNumber
                                   : SortByNamesMnu->isChecked()           ? lsName
                                                                           : lsNumber;
    const IObjLevelsPtr levels = hasFile ? ActiveLevels(layer) : nullptr;
    // Without levels the list is empty, so the loop below, which uses levels without a check, does
    // not run.
    const TWordDynArray numbers = levels ? levels->LevelOrder(order) : TWordDynArray();
    const int fontSize = ToolFontPointSize(ConfiguredControlSize());

    QToolBar* bar = ToolBar();
    bar->setUpdatesEnabled(false);
    // The bar's own items are taken out before they are deleted. For items made by addWidget,
    // deleting the action also deletes the label or button it carries, so pointers from an earlier
    // LevelButtons call are invalid after this.
    for (QAction* a : FItems) {
        bar->removeAction(a);
        delete a;
    }
    FItems.clear();
    if (numbers.isEmpty()) {
        auto* error = new QLabel(QStringLiteral(" Vrstvy nenalezeny "), bar);
        error->setObjectName(QStringLiteral("ErrorLb"));
        SetFontSize(error, fontSize);
        FItems << bar->addWidget(error);
    }
    QString current;
    const bool grouped = order == lsGroupeName || order == lsGroupeNumber;
    for (uint16_t n : numbers) {
        const QString shortName = levels->GetLevelShortName(n, QString(), false);
        // The long name carries the folders, and the text before the first backslash is the group:
        // Roads\Main\Axis belongs to Roads. In the ungrouped orders the short name is used
        // instead.
        const QString display = grouped ? levels->GetLevelLongName(n, QString(), false, QStringLiteral("\\")) : shortName;
        const qsizetype at = display.indexOf(u'\\');
        const QString groupName = at < 0 ? QString() : display.left(at);
        // A heading is due when the group changes from the previous level's. Levels without a
        // group at the start add none, because current starts empty too. The test looks just one
        // level back, so it relies on the group orders keeping a group's levels together.
        const bool differs = groupName.isEmpty() != current.isEmpty() || !SameText(groupName, current);
        if (differs) {
            current = groupName;
            // The separator marks the change of group even when the group captions are switched
            // off.
            FItems << bar->addSeparator();
            if (!groupName.isEmpty() && ShowGroupesMnu->isChecked()) {
                auto* label = new QLabel(groupName, bar);
                label->setObjectName(QStringLiteral("GroupLb"));
                SetFontSize(label, fontSize, true);
                FItems << bar->addWidget(label);
            }
        }
        auto* button = new QToolButton(bar);
        button->setObjectName(cLevelPrefix + QString::number(n));
        button->setCheckable(true);
        button->setAutoRaise(true);
        // With descriptions on, level 5 named Axis reads "5 Axis", otherwise "5"; the tool tip
        // carries the full form in both cases.
        button->setText(ShowLevelsMnu->isChecked() ? QString::number(n) + u' ' + shortName : QString::number(n));
        button->setToolTip(QString::number(n) + u' ' + shortName);
        // LevelClick reads the number from this property, which lets it serve buttons and menu
        // items alike.
        button->setProperty("Tag", int(n));
        SetFontSize(button, fontSize, false, true);
        connect(button, &QToolButton::clicked, this, [this, button] { LevelClick(button); });
        FItems << bar->addWidget(button);
    }
    // The right is asked again at each rebuild. Without it the option to show the settings button
    // is hidden too, as it would have no effect.
    const bool may = hasFile && ActiveFileToolRight(JoinPath(EditLevelsRight));
    SetupMnu->setVisible(may);
    ShowSetupMnu->setVisible(may);
    if (may && ShowSetupMnu->isChecked()) {
        if (QAction* edit = AppAction(cEditLevels)) {
            FItems << bar->addSeparator();
            auto* button = new QToolButton(bar);
            button->setObjectName(QStringLiteral("EditLevels"));
            button->setDefaultAction(edit);
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            // setDefaultAction has already copied the action's text to the button, so the shorter
            // caption must be set after it. An empty caption leaves the icon alone.
            button->setText(ShowLevelsMnu->isChecked() ? QStringLiteral("Nastavení") : QString());
            SetFontSize(button, fontSize);
            FItems << bar->addWidget(button);
        }
    }
    bar->setUpdatesEnabled(true);
}

void TTbActiveLevel::LevelClick(QObject* Item)
{
    if (!Item)
        return;
    // An item without the property gives 0 and is turned away below.
    const int number = Item->property("Tag").toInt();
    const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg();
    if (!cfg || number <= 0)
        return;
    // Choosing the level that is already active does not write the configuration again, but the
    // display window is told to update either way.
    if (cfg->GetActiveLevel() != number)
        cfg->SetActiveLevel(uint16_t(number));
    TTwLayerDisplay::UpdateData();
}

void TTbActiveLevel::LevelMenuPopup(QMenu* Menu)
{
    if (!Menu)
        return;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IObjLevelsPtr levels = layer && layer->IsActiveFile() ? ActiveLevels(layer) : nullptr;
    const TWordDynArray numbers = levels ? levels->LevelOrder(lsGroupeNumber) : TWordDynArray();
    const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg();
    const int active = cfg ? cfg->GetActiveLevel() : -1;
    // The same levels as at the last opening keep their items, only the
    // check mark follows: an item in hand stays valid while the menu is open.
    QStringList key{QString::number(ConfiguredControlSize())};
    for (uint16_t n : numbers)
        key << QString::number(n) + u' ' + levels->GetLevelLongName(n, QString(), false, QStringLiteral("\\"));
    // The key holds at least the control size, so it cannot equal the empty list of a menu that
    // was never filled. A changed size, number, name or order gives another key and a full
    // rebuild.
    if (Menu->property("LevelsKey").toStringList() == key && !Menu->actions().isEmpty()) {
        MarkActiveItems(Menu, active);
        return;
    }
    Menu->clear();
    Menu->setProperty("LevelsKey", key);
    const int fontSize = ToolFontPointSize(ConfiguredControlSize());
    const auto sized = [fontSize](QAction* A) {
        QFont f = A->font();
        f.setPointSize(fontSize);
        A->setFont(f);
    };
    if (numbers.isEmpty()) {
        QAction* none = Menu->addAction(QStringLiteral("Vrstvy nenalezeny"));
        none->setObjectName(QStringLiteral("NoLevelsItem"));
        none->setEnabled(false);
        none->setData(QColor(Qt::red));
        sized(none);
        return;
    }
    for (uint16_t n : numbers) {
        // The last part is the level's own name and the parts before it are folders.
        // Roads\Main\Axis gives submenu Roads with submenu Main inside; a name without a backslash
        // gives no folders, and its item goes straight into Menu.
        QStringList parts = levels->GetLevelLongName(n, QString(), false, QStringLiteral("\\")).split(u'\\');
        parts.removeLast();
        QMenu* current = Menu;
        for (const QString& part : parts) {
            QMenu* found = nullptr;
            // Looks for a submenu made for an earlier level with the same folder, so that levels
            // sharing a folder share one submenu. Titles are compared exactly, so a difference in
            // case makes a second one.
            for (QAction* a : current->actions())
                if (a->menu() && a->menu()->title() == part) {
                    found = a->menu();
                    break;
                }
            if (!found) {
                found = current->addMenu(part);
                sized(found->menuAction());
            }
            current = found;
        }
        QAction* item = current->addAction(QString::number(n) + u' ' + levels->GetLevelShortName(n, QString(), false));
        item->setObjectName(cLevelPrefix + QString::number(n));
        item->setProperty("Tag", int(n));
        sized(item);
        // The marks are redone from the configuration after the click and from the top menu,
        // because the previously active item may sit in another submenu.
        connect(item, &QAction::triggered, this, [this, item, Menu] {
            LevelClick(item);
            const std::shared_ptr<ILayerGrfCfg> now = GrfAppLayerCfg();
            MarkActiveItems(Menu, now ? now->GetActiveLevel() : -1);
        });
    }
    MarkActiveItems(Menu, active);
}

void TTbActiveLevel::MarkActiveItems(QMenu* Menu, int Active)
{
    // The active level's item carries the menus' check mark; choosing it
    // again could change nothing, so it is greyed.
    for (QAction* a : Menu->actions()) {
        if (a->menu()) {
            MarkActiveItems(a->menu(), Active);
            continue;
        }
        // Items without a tag, such as the one saying that no levels were found, keep their state.
        // Submenus were handled above by recursion, so levels at any depth are reached.
        const QVariant tag = a->property("Tag");
        if (!tag.isValid())
            continue;
        const bool isActive = tag.toInt() == Active;
        a->setProperty("Active", isActive);
        a->setEnabled(!isActive);
        const QString hint = isActive ? QStringLiteral("Tato vrstva je aktivní") : QStringLiteral("Nastaví aktivní vrstvu");
        a->setToolTip(hint);
        a->setStatusTip(hint);
        if (isActive)
            SetItemImage(a, CheckedMenuImage);
        else
            a->setIcon(QIcon());
    }
}

QList<QToolButton*> TTbActiveLevel::LevelButtons() const
{
    QList<QToolButton*> out;
    for (QAction* a : FItems)
        if (auto* b = qobject_cast<QToolButton*>(ToolBar()->widgetForAction(a)))
            if (b->objectName().startsWith(cLevelPrefix))
                out << b;
    return out;
}

QStringList TTbActiveLevel::Items() const
{
    QStringList out;
    for (QAction* a : FItems) {
        if (a->isSeparator()) {
            out << QStringLiteral("|");
            continue;
        }
        QWidget* w = ToolBar()->widgetForAction(a);
        // Group headings are made bold by RebuildItems and the message about missing levels is
        // not, which is how the two kinds of label are told apart.
        if (auto* l = qobject_cast<QLabel*>(w))
            out << (l->font().bold() ? u'[' + l->text() + u']' : l->text());
        else if (auto* b = qobject_cast<QToolButton*>(w))
            out << u'#' + b->objectName() + u' ' + b->text();
    }
    return out;
}

void TTbActiveLevel::Register()
{
    // Reports false without the main window's GUI object and true when the bar exists afterwards,
    // whether it was just registered or had been there before.
    RegisterClassCreator(QStringLiteral("TTbActiveLevel"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // One bar however often the layer is activated.
        if (!gui->FindToolBar(TTbActiveLevel::staticMetaObject))
            gui->RegisterToolBar<TTbActiveLevel>();
        return true;
    });
    RegisterClassCreator(QStringLiteral("TTbActiveLevel.UpdateData"), [](QVariantMap&) {
        UpdateData();
        return true;
    });
    // Lets the layer configuration ask for a rebuild through a plain callback, without knowing
    // this class.
    LayerGrfToolBarHooks().ActiveLevelUpdateData = [] { UpdateData(); };
}
