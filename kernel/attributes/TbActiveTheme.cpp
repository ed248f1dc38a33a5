/*
 * Provides a tool bar and a menu for choosing the active theme of the active file, once for styles
 * and once for labels. TTbActiveThemeBar does the shared work: UpdateControls notices a change of
 * file, RebuildThemeItems recreates the theme actions, and ThemeClick stores the choice and
 * refreshes the marks. The two derived classes supply the list of themes and read or write the
 * active number in the layer configuration, through Themes, ActiveTheme and SetActiveTheme. What
 * else differs, such as captions, rights and the styles button, comes in the TThemeKind given to
 * the constructor.
 */
#include "kernel/attributes/TbActiveTheme.h"

#include "kernel/attributes/TbActiveLevel.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"

#include <QActionGroup>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

// Starts the object name of each theme action, such as Theme3. ThemeNumberOf recognises theme
// items by it, so the bar's other items must be named differently; EditThemes and EditStyles are.
const QString TTbActiveThemeBar::ThemePrefix = QStringLiteral("Theme");
// The right needed for the button that opens the styles, separate from the right in
// FKind.SetupRight that governs the themes' settings button.
const QStringList TTbActiveThemeBar::StylesRight = {QStringLiteral("Tools"), QStringLiteral("Grf"),
                                                    QStringLiteral("Styles"), QStringLiteral("EditObjStyles"),
                                                    QStringLiteral("Edit")};

namespace {

void SetPointSize(QAction* A, int PointSize, bool Underline)
{
    QFont f = A->font();
    f.setPointSize(PointSize);
    f.setUnderline(Underline);
    A->setFont(f);
}

// The theme number of a button's name ("Theme" and a number); -1 for any
// other name.
int ThemeNumberOf(const QString& Name)
{
    if (!Name.startsWith(TTbActiveThemeBar::ThemePrefix))
        return -1;
    bool ok = false;
    // Zero is accepted as a theme number, so Theme0 gives 0. The ok flag is needed because toInt
    // also returns 0 for text that is no number; a bare Theme gives -1.
    const int n = Name.mid(TTbActiveThemeBar::ThemePrefix.size()).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

QStringList ThemesRight(const char* Name)
{
    return {QStringLiteral("Tools"), QStringLiteral("Grf"), QStringLiteral("Styles"), QString::fromLatin1(Name)};
}

} // namespace

// Builds the parts common to both bars. No theme items are made here: they need Themes and
// ActiveTheme of the derived class, whose overrides are not reachable while the base constructor
// runs.
TTbActiveThemeBar::TTbActiveThemeBar(QWidget* Owner, const TThemeKind& Kind) : TMapToolBar(Owner), FKind(Kind)
{
    A_ActiveTheme = NewItem(TBActions, Kind.ActionName, Kind.ActionCaption, QString(), -1);
    // Its menu item's submenu does the work; the action only carries the
    // enabled state.
    connect(A_ActiveTheme, &QAction::triggered, this, [] {});

    QMenu* popup = PopupMenu();
    const QList<QAction*> baseItems = popup->actions();
    // Null when the popup does not hold the configuration entry; Qt's insert calls then append the
    // new entries at the end.
    QAction* before = mniCfg && baseItems.contains(mniCfg) ? mniCfg : nullptr;
    ShowMnu = new QMenu(QStringLiteral("Zobrazovat"), popup);
    ShowMnu->setObjectName(QStringLiteral("TBXSubmenuItem1"));
    ShowThemesMnu = NewOption(ShowMnu, "ShowThemesMnu", QStringLiteral("Popis témat"), false);
    ShowSetupMnu = NewOption(ShowMnu, "ShowSetupMnu", QStringLiteral("Tlačítko \"Nastavení\""), false);
    // ShowStylesMnu stays null for a kind without the styles button, and the other methods test
    // the pointer instead of asking for the kind again.
    if (Kind.Styles)
        ShowStylesMnu = NewOption(ShowMnu, "ShowStylesMnu", QStringLiteral("Tlačítko \"Styly\""), false);
    SortMnu = new QMenu(QStringLiteral("Třídit podle"), popup);
    SortMnu->setObjectName(QStringLiteral("TBXSubmenuItem2"));
    SortByNamesMnu = NewOption(SortMnu, "SortByNamesMnu", QStringLiteral("Názvů"), true);
    SortByNumbersMnu = NewOption(SortMnu, "SortByNumbersMnu", QStringLiteral("Čísel"), true);
    auto* group = new QActionGroup(this);
    // Neither checked sorts by names, as the stored defaults say.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    group->addAction(SortByNamesMnu);
    group->addAction(SortByNumbersMnu);
    // setChecked emits toggled, and without this flag the handler in NewOption would start a
    // rebuild during construction.
    FLoading = true;
    ShowThemesMnu->setChecked(true);
    ShowSetupMnu->setChecked(true);
    if (ShowStylesMnu)
        ShowStylesMnu->setChecked(true);
    FLoading = false;

    popup->insertSeparator(before);
    popup->insertMenu(before, ShowMnu);
    popup->insertMenu(before, SortMnu);
    popup->insertSeparator(before);
}

QAction* TTbActiveThemeBar::NewOption(QMenu* Menu, const char* Name, const QString& Caption, bool Exclusive)
{
    QAction* a = Menu->addAction(Caption);
    a->setObjectName(QString::fromLatin1(Name));
    a->setCheckable(true);
    // Unchecking one sort option is ignored when the other has taken over, because the newly
    // checked one reports its own change. When the user unchecks the current one and neither is
    // left, no second signal follows, so this one has to cause the rebuild.
    connect(a, &QAction::toggled, this, [this, Exclusive](bool Checked) {
        // An exclusive group unchecks one and checks another: one rebuild.
        if (FLoading || (Exclusive && !Checked && (SortByNamesMnu->isChecked() || SortByNumbersMnu->isChecked())))
            return;
        RebuildThemeItems();
    });
    return a;
}

void TTbActiveThemeBar::SetProperties()
{
    TMapToolBar::SetProperties();
    // Set after the base call, so these values hold over whatever it assigned. Caption and image
    // come from the kind; the dock position is the same for both bars.
    ToolBar()->setWindowTitle(FKind.Caption);
    SetCurrentDock(0);
    FDockRow = 4;
    FDockPos = 1;
    Hidden = true;
    DefaultVisible = false;
    ImageIndex = FKind.Image;
    SetShrinkable(true);
}

void TTbActiveThemeBar::Activate()
{
    TMapToolBar::Activate();
    // The bar is filled at once here, without waiting for UpdateControls to notice a file.
    // FActiveTableName is not touched, so the next update may build again if the name differs.
    RebuildThemeItems();
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr tools = menu ? menu->GetItem(QStringLiteral("ToolsMnu")) : nullptr;
    const IMapMenuItemPtr styles = tools ? tools->GetItem(QStringLiteral("GrfStyles")) : nullptr;
    // Drops the leading A_ of the action name: A_ActiveStyleTheme gives the menu tag
    // ActiveStyleTheme. The two bars thus get separate items under the same parent, and a repeated
    // activation finds its own item and adds nothing.
    const QString tag = QString::fromLatin1(FKind.ActionName).mid(2);
    if (!styles || styles->GetItem(tag))
        return;
    const IMapMenuItemPtr item = styles->Add(mikItem, tag, 2);
    item->SetCaption(FKind.ActionCaption);
    // The handler holds a pointer to this bar, so the bar has to exist whenever the submenu opens.
    item->SetOnPopup([this](QMenu* Menu) { ThemeMenuPopup(Menu); });
    item->SetAction(A_ActiveTheme);
}

void TTbActiveThemeBar::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    // The name counts just while a file is active, so closing the file turns it empty, which
    // triggers a rebuild and disables the items.
    const QString table = layer && layer->IsActiveFile() ? layer->ActiveTableName() : QString();
    // The first pass builds even without a file, when the empty name would equal the initial one.
    // After that a change of table is the trigger here; changed themes within one file arrive
    // through UpdateData.
    if (!FBuilt || table != FActiveTableName) {
        FActiveTableName = table;
        RebuildThemeItems();
    }
    // Set at each update, after the name is current. A table named roads gives
    // Layers\Grf\file-roads\Style, and no file gives an empty frame.
    SetCfgFrame(FActiveTableName.isEmpty()
                    ? QString()
                    : QStringList{QStringLiteral("Layers"), QStringLiteral("Grf"),
                                  QStringLiteral("file-") + FActiveTableName, QStringLiteral("Style")}
                          .join(u'\\'));
    const bool enabled = !IsAppState(asProcess) && !FActiveTableName.isEmpty() && !ActiveFileToolsLocked();
    A_ActiveTheme->setEnabled(enabled);
    const int active = ActiveTheme();
    ToolBar()->setUpdatesEnabled(false);
    for (QAction* a : FItems) {
        // FItems also holds separators and the settings buttons; their names give -1 and they keep
        // their own state.
        const int number = ThemeNumberOf(a->objectName());
        if (number < 0)
            continue;
        a->setEnabled(enabled);
        a->setChecked(number == active);
        // The colour belongs to the widget the tool bar made for the action, not to the action, so
        // it has to be fetched from the bar.
        if (QWidget* w = ToolBar()->widgetForAction(a))
            PaintActiveFileButton(w, enabled, ToolBar());
    }
    ToolBar()->setUpdatesEnabled(true);
}

void TTbActiveThemeBar::RefreshCfg()
{
    TMapToolBar::RefreshCfg();
    RebuildThemeItems();
}

void TTbActiveThemeBar::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    {
        FLoading = true;
        // Lowers FLoading at the end of the block, so the handlers stay quiet during the loading
        // and the single rebuild below sees the final options.
        const auto loaded = qScopeGuard([this] { FLoading = false; });
        ShowThemesMnu->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("ShowThemes"), true));
        // Both keys are read before either action is changed, and numbers win if both are stored
        // as true. With neither stored both actions end unchecked, which RebuildThemeItems treats
        // as sorting by names.
        const bool byNumbers = Cfg->ReadBoolean(Section, QStringLiteral("SortByNumbers"), false);
        const bool byNames = Cfg->ReadBoolean(Section, QStringLiteral("SortByNames"), false);
        SortByNumbersMnu->setChecked(byNumbers);
        SortByNamesMnu->setChecked(byNames && !byNumbers);
        ShowSetupMnu->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("ShowSetup"), true));
        if (ShowStylesMnu)
            ShowStylesMnu->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("ShowStyles"), true));
    }
    if (FBuilt)
        RebuildThemeItems();
}

void TTbActiveThemeBar::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteBoolean(Section, QStringLiteral("ShowThemes"), ShowThemesMnu->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("SortByNames"), SortByNamesMnu->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("SortByNumbers"), SortByNumbersMnu->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("ShowSetup"), ShowSetupMnu->isChecked());
    // The key is written just by the bar that has the option; the other bar's section does not get
    // it.
    if (ShowStylesMnu)
        Cfg->WriteBoolean(Section, QStringLiteral("ShowStyles"), ShowStylesMnu->isChecked());
}

QAction* TTbActiveThemeBar::AddActionButton(const QString& Name, const QString& ActionName, const QString& Caption)
{
    // The lookup comes first so that an unknown action leaves nothing behind, not even a
    // separator. Callers may ignore the null result.
    QAction* action = AppAction(ActionName);
    if (!action)
        return nullptr;
    QToolBar* bar = ToolBar();
    FItems << bar->addSeparator();
    auto* button = new QToolButton(bar);
    button->setObjectName(Name);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Has to follow setDefaultAction, which puts the action's own text on the button. An empty
    // caption leaves the icon alone.
    button->setText(Caption);
    QFont f = button->font();
    f.setPointSize(ToolFontPointSize(ConfiguredControlSize()));
    button->setFont(f);
    QAction* item = bar->addWidget(button);
    // The name is given to the item as well as to the button, because ThemeNumberOf and Items look
    // at the actions in FItems and not at their widgets.
    item->setObjectName(Name);
    FItems << item;
    return item;
}

// Replaces the bar's items with the themes of the current file, followed by the settings buttons
// the user may see. The new theme actions are unchecked until UpdateControls marks the active one.
// The bar's painting is held back meanwhile so that the half-built state does not show.
void TTbActiveThemeBar::RebuildThemeItems()
{
    FBuilt = true;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const bool hasFile = layer && layer->IsActiveFile();
    const std::shared_ptr<IObjStyleThemes> themes = hasFile ? Themes() : nullptr;
    QStringList list;
    // The second argument chooses the order: 0 by numbers, 1 by names. Names are also the result
    // when neither sort option is checked.
    if (themes)
        themes->ThemesToList(list, SortByNumbersMnu->isChecked() ? 0 : 1);
    const int fontSize = ToolFontPointSize(ConfiguredControlSize());
    const bool described = ShowThemesMnu->isChecked();

    QToolBar* bar = ToolBar();
    bar->setUpdatesEnabled(false);
    // The theme actions are deleted outright. Deleting an item made by addWidget also deletes its
    // button, so neither ThemeItems results nor widget pointers may be kept across a rebuild.
    for (QAction* a : FItems) {
        bar->removeAction(a);
        delete a;
    }
    FItems.clear();
    for (const QString& line : list) {
        // A line has the form number=name: "3=Main" has eq 1, number 3 and name Main. A further
        // equals sign stays in the name, as the first one splits. Without any, eq is -1 and both
        // calls return the whole line, so "7" becomes theme 7 named 7.
        const qsizetype eq = line.indexOf(u'=');
        const int number = line.left(eq).toInt();
        const QString name = line.mid(eq + 1);
        // With descriptions off the text is just the number and a space; the tool tip set below
        // still gives the name.
        auto* a = new QAction(QString::number(number) + u' ' + (described ? name : QString()), this);
        a->setObjectName(ThemePrefix + QString::number(number));
        a->setToolTip(QString::number(number) + u' ' + name);
        a->setStatusTip(a->toolTip());
        a->setCheckable(true);
        a->setProperty("Tag", number);
        SetPointSize(a, fontSize, true);
        connect(a, &QAction::triggered, this, [this, a] { ThemeClick(a); });
        bar->addAction(a);
        // The bar creates the button during addAction, so it can be asked for only after that
        // call. The font is handed to it directly so that size and underline show on the button.
        if (QWidget* w = bar->widgetForAction(a))
            w->setFont(a->font());
        FItems << a;
    }
    // Rights are read anew at each rebuild. Without the right the option is hidden along with the
    // button, since switching it would change nothing.
    const bool maySetup = ActiveFileToolRight(JoinPath(FKind.SetupRight));
    ShowSetupMnu->setVisible(maySetup);
    if (maySetup && ShowSetupMnu->isChecked())
        AddActionButton(QStringLiteral("EditThemes"), FKind.SetupAction,
                        described ? QStringLiteral("Nastavení") : QString());
    if (ShowStylesMnu) {
        const bool mayStyles = ActiveFileToolRight(JoinPath(StylesRight));
        ShowStylesMnu->setVisible(mayStyles);
        if (mayStyles && ShowStylesMnu->isChecked())
            AddActionButton(QStringLiteral("EditStyles"), QStringLiteral("A_EditObjStyles"),
                            described ? QStringLiteral("Styly") : QString());
    }
    bar->setUpdatesEnabled(true);
}

void TTbActiveThemeBar::ThemeClick(QObject* Item)
{
    if (!Item)
        return;
    // The number goes to the derived class, which writes it to the layer configuration. No lower
    // limit is tested, as 0 is a valid theme number.
    SetActiveTheme(Item->property("Tag").toInt());
    TTwLayerDisplay::UpdateData();
    // A checkable action flips when clicked, so choosing the active theme again would leave it
    // unchecked. Updating at once sets the marks from the configuration without waiting for the
    // next idle pass.
    UpdateControls();
}

void TTbActiveThemeBar::ThemeMenuPopup(QMenu* Menu)
{
    if (!Menu)
        return;
    // Filled afresh at each opening, so changed themes or a changed active one show without
    // further notice. Without a file or themes the menu is left empty.
    Menu->clear();
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const std::shared_ptr<IObjStyleThemes> themes = layer && layer->IsActiveFile() ? Themes() : nullptr;
    if (!themes)
        return;
    QStringList list;
    // The menu lists by numbers whatever order is chosen for the bar.
    themes->ThemesToList(list, 0);
    const int active = ActiveTheme();
    const int fontSize = ToolFontPointSize(ConfiguredControlSize());
    for (const QString& line : list) {
        const qsizetype eq = line.indexOf(u'=');
        const int number = line.left(eq).toInt();
        QAction* item = Menu->addAction(QString::number(number) + u' ' + line.mid(eq + 1));
        item->setObjectName(ThemePrefix + QString::number(number));
        item->setProperty("Tag", number);
        item->setCheckable(true);
        item->setChecked(number == active);
        // Choosing the active theme again could change nothing.
        item->setEnabled(number != active);
        const QString hint = number == active ? QStringLiteral("Toto téma je aktivní") : QStringLiteral("Nastaví aktivní téma");
        item->setToolTip(hint);
        item->setStatusTip(hint);
        SetPointSize(item, fontSize, false);
        connect(item, &QAction::triggered, this, [this, item] { ThemeClick(item); });
    }
}

QList<QAction*> TTbActiveThemeBar::ThemeItems() const
{
    QList<QAction*> out;
    for (QAction* a : FItems)
        if (ThemeNumberOf(a->objectName()) >= 0)
            out << a;
    return out;
}

QStringList TTbActiveThemeBar::Items() const
{
    QStringList out;
    for (QAction* a : FItems) {
        if (a->isSeparator()) {
            out << QStringLiteral("|");
            continue;
        }
        QString text = a->text();
        // For the settings buttons the caption was set on the button, not on the item that carries
        // it, so the widget's text is preferred where there is a tool button.
        if (auto* b = qobject_cast<QToolButton*>(ToolBar()->widgetForAction(a)))
            text = b->text();
        out << a->objectName() + u' ' + text;
    }
    return out;
}

// ---- the style bar ------------------------------------------------------------------------------

TTbActiveStyleTheme::TTbActiveStyleTheme(QWidget* Owner)
    : TTbActiveThemeBar(Owner, {"A_ActiveStyleTheme", QStringLiteral("Aktivní téma stylů"),
                                QStringLiteral("Aktivní téma stylů"), Image, QStringLiteral("A_EditObjStyleThemes"),
                                ThemesRight("EditObjStyleThemes"), true})
{
    // The same action as the base's member under a second name, not another object.
    A_ActiveStyleTheme = A_ActiveTheme;
}

std::shared_ptr<IObjStyleThemes> TTbActiveStyleTheme::Themes() const
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    return layer ? layer->StyleThemeObj() : nullptr;
}

int32_t TTbActiveStyleTheme::ActiveTheme() const
{
    const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg();
    // Without a configuration the result is -1, which no item matches, so nothing is shown as
    // active.
    return cfg ? cfg->GetActiveStyleTheme() : -1;
}

void TTbActiveStyleTheme::SetActiveTheme(int32_t Value)
{
    if (const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg())
        cfg->SetActiveStyleTheme(Value);
}

void TTbActiveStyleTheme::UpdateData()
{
    TMapGUI* gui = MapGUI();
    // Looks up the registered style bar; without the GUI or the bar the call does nothing. Inside
    // this class staticMetaObject is its own, so the label bar is not touched.
    if (auto* bar = gui ? qobject_cast<TTbActiveStyleTheme*>(gui->FindToolBar(staticMetaObject)) : nullptr)
        bar->RebuildThemeItems();
}

void TTbActiveStyleTheme::Register()
{
    RegisterClassCreator(QStringLiteral("TTbActiveStyleTheme"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        if (!gui->FindToolBar(staticMetaObject))
            gui->RegisterToolBar<TTbActiveStyleTheme>();
        return true;
    });
    // The layer configuration reaches the bar through these two callbacks: one recreates the items
    // when the themes have changed, the other just refreshes states and marks.
    LayerGrfToolBarHooks().ActiveStyleThemeUpdateData = [] { UpdateData(); };
    LayerGrfToolBarHooks().ActiveStyleThemeUpdateControls = [] { UpdateControllsOf(staticMetaObject); };
}

// ---- the label bar ------------------------------------------------------------------------------

TTbActiveLabelTheme::TTbActiveLabelTheme(QWidget* Owner)
    : TTbActiveThemeBar(Owner, {"A_ActiveLabelTheme", QStringLiteral("Aktivní  téma popisek"),
                                QStringLiteral("Aktivní téma popisek"), Image, QStringLiteral("A_EditObjLabelThemes"),
                                ThemesRight("EditObjLabelThemes"), false})
{
    // The label bar differs from the style bar in its kind, with no styles button and thus a null
    // ShowStylesMnu, and in the label themes and label number used below.
    A_ActiveLabelTheme = A_ActiveTheme;
}

std::shared_ptr<IObjStyleThemes> TTbActiveLabelTheme::Themes() const
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    return layer ? layer->LabelThemeObj() : nullptr;
}

int32_t TTbActiveLabelTheme::ActiveTheme() const
{
    const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg();
    // Read apart from the style theme, so the two bars can have different active numbers for the
    // same file.
    return cfg ? cfg->GetActiveLabelTheme() : -1;
}

void TTbActiveLabelTheme::SetActiveTheme(int32_t Value)
{
    if (const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg())
        cfg->SetActiveLabelTheme(Value);
}

void TTbActiveLabelTheme::UpdateData()
{
    TMapGUI* gui = MapGUI();
    if (auto* bar = gui ? qobject_cast<TTbActiveLabelTheme*>(gui->FindToolBar(staticMetaObject)) : nullptr)
        bar->RebuildThemeItems();
}

void TTbActiveLabelTheme::Register()
{
    RegisterClassCreator(QStringLiteral("TTbActiveLabelTheme"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // A bar that is already registered is kept, and the creator still reports true. False
        // means there is no GUI object to register with.
        if (!gui->FindToolBar(staticMetaObject))
            gui->RegisterToolBar<TTbActiveLabelTheme>();
        return true;
    });
    // Set apart from the style bar's hooks, so a change of label themes rebuilds this bar alone.
    LayerGrfToolBarHooks().ActiveLabelThemeUpdateData = [] { UpdateData(); };
    LayerGrfToolBarHooks().ActiveLabelThemeUpdateControls = [] { UpdateControllsOf(staticMetaObject); };
}
