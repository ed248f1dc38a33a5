#include "kernel/app/TbMainMenu.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/forms/ToolScale.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QScopeGuard>
#include <QShortcut>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <array>

namespace {

// The menu bar and the submenus of the main menu count the events they are
// handling. A command chosen from a menu runs inside the menu's key or mouse
// handler, and that command may rebuild the main menu (a configuration load,
// a new localisation action) or end the session, even while it lets events
// through; what frees the menus waits until none of them is inside a handler.
int MainMenuHandling = 0;

// A greyed entry is highlighted under the pointer as an enabled one is, so
// that the pointer resting on it shows why it is greyed.
class TGreyedEntriesStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override
    {
        if (Hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
};

QStyle* GreyedEntriesStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new TGreyedEntriesStyle;
        style->setParent(qApp);
    }
    return style;
}

template <class Base>
class TCountingMenu final : public Base
{
public:
    template <class... TArgs>
    explicit TCountingMenu(TArgs&&... Args) : Base(std::forward<TArgs>(Args)...)
    {
        if constexpr (std::is_same_v<Base, QMenu>)
            this->setStyle(GreyedEntriesStyle());
    }

protected:
    bool event(QEvent* Event) override
    {
        ++MainMenuHandling;
        const auto done = qScopeGuard([] { --MainMenuHandling; });
        if constexpr (std::is_same_v<Base, QMenu>)
            if (GreyedEntryEvent(Event))
                return true;
        return Base::event(Event);
    }

private:
    // The pointer on an entry gives its hint to the status bar, and on a
    // greyed one also a tool tip: the entry's own hint, which says why it is
    // greyed. The status tip goes to the menu bar below the menus, whatever
    // opened them: a menu is a window of its own, where it would stop. A
    // tip stands for the entry pointed at when it came: it goes as soon as
    // the pointer leaves that entry or the menu closes.
    bool GreyedEntryEvent(QEvent* Event)
    {
        switch (Event->type()) {
        case QEvent::MouseMove: {
            QAction* entry = this->actionAt(static_cast<QMouseEvent*>(Event)->position().toPoint());
            if (entry && entry->isSeparator())
                entry = nullptr;
            if (entry != FPointed) {
                HideOwnTip();
                FPointed = entry;
                QWidget* below = this;
                while (qobject_cast<QMenu*>(below) && below->parentWidget())
                    below = below->parentWidget();
                if (FPointed)
                    FPointed->showStatusText(below);
            }
            return false;
        }
        case QEvent::Hide:
        case QEvent::Leave:
            HideOwnTip();
            FPointed = nullptr;
            return false;
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(Event);
            QAction* entry = this->actionAt(help->pos());
            // The tip waits for the pointer to rest; where it rests now is
            // the entry it stands for, not one it crossed on its way.
            if (!entry || entry != FPointed || entry->isEnabled()) {
                HideOwnTip();
                return false;
            }
            QToolTip::showText(help->globalPos(), entry->toolTip(), this, this->actionGeometry(entry));
            FTipShown = true;
            return true;
        }
        default:
            return false;
        }
    }
    // Takes away at once the tip this menu showed: Qt lets a tip fade for a
    // while, and meanwhile it would speak for the entry under the pointer.
    void HideOwnTip()
    {
        if (!std::exchange(FTipShown, false) || !QToolTip::isVisible())
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowType() == Qt::ToolTip && w->inherits("QTipLabel") && w->isVisible())
                w->close();
    }
    bool FTipShown = false;
    QPointer<QAction> FPointed;
};
using TMainMenuPopup = TCountingMenu<QMenu>;
using TMainMenuBar = TCountingMenu<QMenuBar>;

// The entries and menus the main menu no longer shows: a command chosen
// from one of them may rebuild the menu or rebind its own entry from within
// a dialog it opened, while the entry's menu still waits on the stack for
// the command to return and Qt goes on using the menu and the entry then.
// They are freed once no menu of the main menu handles an event and no
// dialog or popup opened from one runs.
QList<QPointer<QObject>>& RetiredEntries()
{
    static QList<QPointer<QObject>> retired;
    return retired;
}

void DeleteRetired()
{
    static bool waiting = false;
    if (RetiredEntries().isEmpty() || waiting)
        return;
    if (MainMenuHandling > 0 || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        waiting = true;
        QTimer::singleShot(100, qApp, [] {
            waiting = false;
            DeleteRetired();
        });
        return;
    }
    const QList<QPointer<QObject>> retired = std::exchange(RetiredEntries(), {});
    for (const QPointer<QObject>& entry : retired)
        delete entry.data();
}

// The property that marks the entries the menu made itself.
const char* const cBuiltProperty = "MainMenuEntry";

// Takes an entry the menu made itself out of its builds; DeleteRetired
// frees it once no menu may still use it.
void Retire(QObject* Entry)
{
    Entry->setProperty(cBuiltProperty, false);
    if (auto* menu = qobject_cast<QMenu*>(Entry))
        menu->hide();
    RetiredEntries() << Entry;
}

// Unpositioned children sort after every positioned one, in the order added.
constexpr double cUnpositioned = 1000000.0;

// The font of entries at a control size.
QFont EntryFont(const QFont& Base, int ControlSize)
{
    QFont font = Base;
    font.setPointSize(ToolFontPointSize(ControlSize));
    return font;
}

// Keeps an entry's check mark on whether a control is shown.
class TShownFollower : public QObject
{
public:
    TShownFollower(QWidget* Control, QAction* Entry) : QObject(Entry), FControl(Control), FEntry(Entry)
    {
        Control->installEventFilter(this);
    }
    ~TShownFollower() override
    {
        if (FControl)
            FControl->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override
    {
        if (Watched == FControl && (e->type() == QEvent::Show || e->type() == QEvent::Hide ||
                                    e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent))
            if (FEntry)
                FEntry->setChecked(!FControl->isHidden());
        return QObject::eventFilter(Watched, e);
    }

private:
    QPointer<QWidget> FControl;
    QPointer<QAction> FEntry;
};

// The main window's area of the map windows; null without one.
QMdiArea* MainMdiArea()
{
    if (!Map)
        return nullptr;
    const IMapGUIPtr gui = Map->GetGUI();
    IMapMainForm* form = gui ? gui->GetMainForm() : nullptr;
    QMainWindow* main = form ? form->GetForm() : nullptr;
    return main ? main->findChild<QMdiArea*>() : nullptr;
}

// The secondary shortcuts of the actions that have some.
QHash<const QAction*, QList<QPointer<QShortcut>>>& SecondaryKeys()
{
    static QHash<const QAction*, QList<QPointer<QShortcut>>> keys;
    return keys;
}

} // namespace

bool MainMenuBusy() { return MainMenuHandling > 0; }

// ---- secondary shortcuts ----------------------------------------------------

void AddSecondaryShortCut(QAction* Action, const QKeySequence& Key, QWidget* Host)
{
    if (!Action || !Host || Key.isEmpty())
        return;
    auto& keys = SecondaryKeys();
    if (!keys.contains(Action))
        QObject::connect(Action, &QObject::destroyed, [Action] {
            for (const QPointer<QShortcut>& s : SecondaryKeys().take(Action))
                delete s.data();
        });
    auto* shortcut = new QShortcut(Key, Host);
    shortcut->setContext(Qt::WindowShortcut);
    QPointer<QAction> target(Action);
    QObject::connect(shortcut, &QShortcut::activated, Action, [target] {
        if (target && target->isEnabled())
            target->trigger();
    });
    keys[Action] << shortcut;
}

void ClearSecondaryShortCuts(QAction* Action)
{
    auto& keys = SecondaryKeys();
    const auto it = keys.find(Action);
    if (it == keys.end())
        return;
    for (const QPointer<QShortcut>& s : *it)
        delete s.data();
    it->clear();
}

QList<QKeySequence> SecondaryShortCuts(const QAction* Action)
{
    QList<QKeySequence> result;
    for (const QPointer<QShortcut>& s : SecondaryKeys().value(Action))
        if (s)
            result << s->key();
    return result;
}

// ---- TMapMenuItem -----------------------------------------------------------

TMapMenuItem::TMapMenuItem(TmnuItemKind Kind, const QString& TagName, double Position)
    : FKind(Kind), FTagName(TagName), FPosition(Position)
{
}

TMapMenuItem::~TMapMenuItem() { QObject::disconnect(FFollow); }

std::shared_ptr<TMapMenuItem> TMapMenuItem::Create(TmnuItemKind Kind, const QString& TagName, double Position)
{
    switch (Kind) {
    case mikSeparator:
        return std::make_shared<TSeparatorMenuItem>(Kind, TagName, Position);
    case mikVisibilityToggle:
        return std::make_shared<TVisibilityToggleMenuItem>(Kind, TagName, Position);
    case mikMDIWindowList:
        return std::make_shared<TMDIWindowMenuItem>(Kind, TagName, Position);
    case mikItem:
        break;
    }
    return std::make_shared<TMapMenuItem>(mikItem, TagName, Position);
}

QString TMapMenuItem::Caption() const
{
    if (!FCaption.isEmpty())
        return FCaption;
    return FTBItem ? FTBItem->text() : QString();
}

IMapMenuItemPtr TMapMenuItem::GetItem(const QString& TagName) const
{
    for (const IMapMenuItemPtr& item : FSubItems)
        if (SameText(item->TagName(), TagName))
            return item;
    return nullptr;
}

IMapMenuItemPtr TMapMenuItem::GetItem(int Ind) const
{
    return Ind >= 0 && Ind < ItemCount() ? FSubItems[size_t(Ind)] : nullptr;
}

IMapMenuItemPtr TMapMenuItem::FindItemByCaption(const QString& aCaption) const
{
    for (const IMapMenuItemPtr& item : FSubItems)
        if (AnsiSameText(item->Caption(), aCaption))
            return item;
    return nullptr;
}

IMapMenuItemPtr TMapMenuItem::Add(TmnuItemKind Kind, const QString& TagName, double Position)
{
    // Only plain items hold others; the leaves name their own class.
    static const std::array<const char*, 4> leaves = {nullptr, "TSeparatorMenuItem", "TVisibilityToggleMenuItem",
                                                      "TMDIWindowMenuItem"};
    if (const char* leaf = leaves[size_t(FKind)])
        throw Exception(QString::fromLatin1(leaf) + QStringLiteral(".Add: cannot have subitems"));
    IMapMenuItemPtr item = Create(Kind, TagName, Position);
    FSubItems.push_back(item);
    return item;
}

void TMapMenuItem::SetCaption(const QString& Value)
{
    FCaption = Value;
    // An entry that is a module's own action keeps the action's caption:
    // renaming it here would rename it in every tool bar too.
    if (FTBItem && FTBItem != FAction)
        FTBItem->setText(Value);
}

void TMapMenuItem::SetAction(QAction* Value)
{
    if (!FSubItems.empty())
        throw Exception(QStringLiteral("TMapMenuItem.SetAction: SumenuItem cannot have an action."));
    FAction = Value;
    if (!FTBItem)
        return;
    if (FMenu) {
        FollowAction(Value);
        return;
    }
    QWidget* owner = nullptr;
    for (QObject* o : FTBItem->associatedObjects())
        if ((owner = qobject_cast<QWidget*>(o)))
            break;
    if (Value) {
        ReplaceTBItem(Value);
    } else if (owner) {
        auto* entry = new QAction(FCaption, owner);
        MarkBuilt(entry);
        ReplaceTBItem(entry);
    }
}

void TMapMenuItem::ReplaceTBItem(QAction* Entry)
{
    QAction* old = FTBItem;
    if (!old || old == Entry)
        return;
    for (QObject* o : old->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o)) {
            w->insertAction(old, Entry);
            w->removeAction(old);
        }
    FTBItem = Entry;
    if (old->property(cBuiltProperty).toBool()) {
        Retire(old);
        DeleteRetired();
    }
}

void TMapMenuItem::SetOnPopup(const TMenuPopupEvent& Value)
{
    FOnPopUp = Value;
    // A built submenu asks for the handler as it opens, so nothing more.
}

void TMapMenuItem::MarkBuilt(QObject* Entry) { Entry->setProperty(cBuiltProperty, true); }

void TMapMenuItem::FollowAction(QAction* Source)
{
    QObject::disconnect(FFollow);
    if (!FMenu || !Source)
        return;
    QAction* entry = FMenu->menuAction();
    const QString own = FCaption;
    auto copy = [entry, Source, own] {
        entry->setText(Source->text().isEmpty() ? own : Source->text());
        entry->setIcon(Source->icon());
        entry->setEnabled(Source->isEnabled());
        CopyHint(*Source, *entry);
    };
    copy();
    FFollow = QObject::connect(Source, &QAction::changed, entry, copy);
}

QAction* TMapMenuItem::CreateTBItem(QWidget* Owner)
{
    const QFont font = EntryFont(Owner->font(), ConfiguredControlSize());
    if (!FSubItems.empty() || FOnPopUp) {
        auto* menu = new TMainMenuPopup(FCaption, Owner);
        MarkBuilt(menu);
        menu->setFont(font);
        menu->menuAction()->setFont(font);
        // The handler in force when the menu opens fills it.
        std::weak_ptr<TMapMenuItem> self = weak_from_this();
        QObject::connect(menu, &QMenu::aboutToShow, menu, [self, menu] {
            if (const auto item = self.lock())
                if (item->FOnPopUp)
                    item->FOnPopUp(menu);
            // Data may have come from outside since the last update (another
            // program imported them): the commands are looked at again.
            if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
                gui->RefreshControls();
        });
        FMenu = menu;
        if (FSubItems.empty() && FAction)
            FollowAction(FAction);
        return menu->menuAction();
    }
    FMenu = nullptr;
    if (FAction)
        return FAction;
    auto* entry = new QAction(FCaption, Owner);
    MarkBuilt(entry);
    entry->setFont(font);
    return entry;
}

void TMapMenuItem::Build(QWidget* Parent, int Level)
{
    if (!Parent)
        return;
    QWidget* container = Parent;
    if (Level > 0) {
        QObject::disconnect(FFollow);
        QAction* entry = CreateTBItem(Parent);
        FTBItem = entry;
        Parent->addAction(entry);
        container = FMenu;
    }
    if (!container)
        return;
    std::vector<std::pair<double, IMapMenuItemPtr>> order;
    order.reserve(FSubItems.size());
    for (size_t i = 0; i < FSubItems.size(); ++i) {
        const double position = FSubItems[i]->Position();
        order.emplace_back(position >= 0 ? position : cUnpositioned + double(i), FSubItems[i]);
    }
    // Equal positions keep the order in which they were added.
    std::stable_sort(order.begin(), order.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (const auto& [key, child] : order)
        child->Build(container, Level + 1);
}

bool TMapMenuItem::UpdateVisibility(int ControlSize)
{
    const bool own = FTBItem && FTBItem != FAction;
    if (own && FKind != mikSeparator && FKind != mikVisibilityToggle) {
        const QFont font = EntryFont(FTBItem->font(), ControlSize);
        FTBItem->setFont(font);
        if (FMenu)
            FMenu->setFont(font);
    }
    if (FKind == mikSeparator)
        return false;
    if (FKind == mikVisibilityToggle)
        return true;
    bool visible = false;
    if (FAction) {
        visible = FAction->isVisible();
    } else if (FOnVisible) {
        visible = FOnVisible();
    } else if (FSubItems.empty() && FOnPopUp) {
        // Its entries exist only once it opens, so they cannot decide.
        visible = true;
    } else {
        for (const IMapMenuItemPtr& child : FSubItems)
            if (child->UpdateVisibility(ControlSize))
                visible = true;
    }
    if (own)
        FTBItem->setVisible(visible);
    return visible;
}

// ---- the leaf items ---------------------------------------------------------

QAction* TSeparatorMenuItem::CreateTBItem(QWidget* Owner)
{
    FMenu = nullptr;
    auto* entry = new QAction(Owner);
    MarkBuilt(entry);
    entry->setSeparator(true);
    return entry;
}

QAction* TVisibilityToggleMenuItem::CreateTBItem(QWidget* Owner)
{
    FMenu = nullptr;
    auto* entry = new QAction(FCaption, Owner);
    MarkBuilt(entry);
    entry->setCheckable(true);
    entry->setToolTip(FHint);
    entry->setStatusTip(FHint);
    std::weak_ptr<TMapMenuItem> self = weak_from_this();
    QObject::connect(entry, &QAction::triggered, entry, [self](bool Checked) {
        if (const auto item = std::static_pointer_cast<TVisibilityToggleMenuItem>(self.lock()))
            if (item->FControl)
                item->FControl->setVisible(Checked);
    });
    FTBItem = entry;
    Follow();
    return entry;
}

void TVisibilityToggleMenuItem::Follow()
{
    if (!FTBItem)
        return;
    for (QObject* child : FTBItem->children())
        if (dynamic_cast<TShownFollower*>(child))
            delete child;
    FTBItem->setChecked(FControl && !FControl->isHidden());
    FTBItem->setEnabled(FControl);
    if (FControl)
        new TShownFollower(FControl, FTBItem);
}

void TVisibilityToggleMenuItem::SetControl(QWidget* Value)
{
    FControl = Value;
    Follow();
}

void TVisibilityToggleMenuItem::SetHint(const QString& Value)
{
    FHint = Value;
    if (FTBItem) {
        FTBItem->setToolTip(Value);
        FTBItem->setStatusTip(Value);
    }
}

QAction* TMDIWindowMenuItem::CreateTBItem(QWidget* Owner)
{
    FMenu = nullptr;
    FEntries.clear();
    // A mark where the windows' entries go; it never shows itself.
    auto* mark = new QAction(Owner);
    MarkBuilt(mark);
    mark->setFont(EntryFont(Owner->font(), 200));
    mark->setVisible(false);
    if (auto* menu = qobject_cast<QMenu*>(Owner)) {
        std::weak_ptr<TMapMenuItem> self = weak_from_this();
        QObject::connect(menu, &QMenu::aboutToShow, mark, [self, menu] {
            if (const auto item = std::static_pointer_cast<TMDIWindowMenuItem>(self.lock()))
                item->Fill(menu);
        });
    }
    return mark;
}

void TMDIWindowMenuItem::Fill(QMenu* Menu)
{
    // The entries of the last opening go out of the menu at once and are
    // freed once no menu may still hold one of them.
    for (const QPointer<QAction>& e : FEntries)
        if (e) {
            Menu->removeAction(e);
            Retire(e);
        }
    FEntries.clear();
    DeleteRetired();
    QMdiArea* area = MainMdiArea();
    if (!area || !FTBItem)
        return;
    QMdiSubWindow* active = area->activeSubWindow();
    int number = 0;
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) {
        ++number;
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle()), Menu);
        entry->setCheckable(true);
        entry->setChecked(window == active);
        entry->setFont(FTBItem->font());
        QPointer<QMdiSubWindow> target(window);
        QObject::connect(entry, &QAction::triggered, area, [area, target] {
            if (target)
                area->setActiveSubWindow(target);
        });
        Menu->insertAction(FTBItem, entry);
        FEntries << entry;
    }
}

bool TMDIWindowMenuItem::UpdateVisibility(int ControlSize)
{
    if (FTBItem) {
        FTBItem->setFont(EntryFont(FTBItem->font(), ControlSize));
        FTBItem->setVisible(false);
    }
    // The list is live: the menu that holds it stays to list the windows.
    return true;
}

QList<QAction*> TMDIWindowMenuItem::WindowEntries() const
{
    QList<QAction*> result;
    for (const QPointer<QAction>& e : FEntries)
        if (e)
            result << e.data();
    return result;
}

// ---- TTbMainMenu ------------------------------------------------------------

namespace {

struct TTopMenu
{
    const char* TagName;
    const char* Caption;
};

const std::array<TTopMenu, 12> cTopMenus = {{
    {"SystemMnu", "&Systém"},
    {"LocalizationMnu", "&Vyhledat"},
    {"SelectMnu", "Vý&běr"},
    {"EditMnu", "&Úpravy"},
    {"ObjectActionsMnu", "&Objekt"},
    {"OperatingModesMnu", "&Režimy"},
    {"BrowsersMnu", "S&eznamy"},
    {"ToolsMnu", "&Nástroje"},
    {"SettingsMnu", "N&astavení"},
    {"WindowsMnu", "O&kna"},
    {"ShowMnu", "&Zobrazit"},
    {"HelpMnu", "Nápo&věda"},
}};

} // namespace

TTbMainMenu::TTbMainMenu(QWidget* Owner) : TMapToolBar(Owner)
{
    FMenuBar = new TMainMenuBar(ToolBar());
    FMenuBar->setObjectName(QStringLiteral("MainMenuBar"));
    // Inside a tool bar the menu bar is an ordinary widget, never the
    // platform's global menu.
    FMenuBar->setNativeMenuBar(false);
    // On a screen narrower than all the menu titles the bar gives up width:
    // the titles that do not fit are offered by its extension button, and
    // the main window stays within the screen.
    FMenuBar->setSizePolicy(QSizePolicy::Preferred, FMenuBar->sizePolicy().verticalPolicy());
    ToolBar()->addWidget(FMenuBar);
}

TTbMainMenu::~TTbMainMenu() = default;

void TTbMainMenu::DoOnCreate()
{
    TMapToolBar::DoOnCreate();
    FRootItem = TMapMenuItem::Create(mikItem, QStringLiteral("root"), -1);
    for (size_t i = 0; i < cTopMenus.size(); ++i)
        FRootItem->Add(mikItem, QString::fromUtf8(cTopMenus[i].TagName), double(i))
            ->SetCaption(QString::fromUtf8(cTopMenus[i].Caption));
    FActiveBrowser = nullptr;
    FActiveFind = nullptr;
}

void TTbMainMenu::DoOnDestroy()
{
    SetActiveBrowser(nullptr);
    if (FRootItem)
        FRootItem->Clear();
    FRootItem.reset();
    TMapToolBar::DoOnDestroy();
}

void TTbMainMenu::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Hlavní nabídka"));
    DefaultVisible = true;
    SetToolVisible(true);
    SetDockPlaces(Qt::AllToolBarAreas);
    FDockRow = 0;
    FDockPos = 0;
    SetCurrentDock(0);
    // The user cannot close the menu, so it is never offered among the
    // tools to show or hide.
    CloseButton = false;
    ToolBar()->toggleViewAction()->setVisible(false);
    ToolBar()->toggleViewAction()->setEnabled(false);
    SetShrinkMode(tbsmWrap);
}

void TTbMainMenu::Activate()
{
    TMapToolBar::Activate();
    // A maximised map window's buttons go onto this bar (the main window has
    // no menu bar of its own for Qt to move them into); the other kinds of
    // user interface have no map windows.
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    if (FMdiButtons || !FMenuBar || !gui || gui->GUIKind() != 0)
        return;
    TMapMainForm* main = MapMainForm();
    QMdiArea* area = main ? main->MdiArea() : nullptr;
    if (!area && ToolBar()->window())
        area = ToolBar()->window()->findChild<QMdiArea*>();
    if (area)
        FMdiButtons = new TMdiMenuButtons(FMenuBar, area);
}

namespace {

// The index of the letter a caption's "&" marks; -1 without one ("&&" is
// the character itself).
qsizetype MnemonicIndex(const QString& Caption)
{
    for (qsizetype i = 0; i + 1 < Caption.size(); ++i)
        if (Caption[i] == u'&') {
            if (Caption[i + 1] != u'&')
                return i + 1;
            ++i;
        }
    return -1;
}

} // namespace

QStringList DistinctMnemonics(const QStringList& Captions)
{
    QStringList result;
    QSet<QChar> held;
    for (const QString& caption : Captions) {
        const qsizetype at = MnemonicIndex(caption);
        if (at < 0) {
            result << caption;
            continue;
        }
        const QChar own = caption[at].toLower();
        if (!held.contains(own)) {
            held.insert(own);
            result << caption;
            continue;
        }
        QString plain = caption;
        plain.remove(at - 1, 1);
        qsizetype free = -1;
        for (const bool latin : {true, false}) {
            for (qsizetype i = 0; i < plain.size() && free < 0; ++i) {
                const QChar c = plain[i];
                if (c.isLetter() && (!latin || c.unicode() < 128) && !held.contains(c.toLower()) &&
                    (i == 0 || plain[i - 1] != u'&'))
                    free = i;
            }
            if (free >= 0)
                break;
        }
        if (free >= 0) {
            held.insert(plain[free].toLower());
            plain.insert(free, u'&');
        }
        result << plain;
    }
    return result;
}

void TTbMainMenu::Build()
{
    if (!FMenuBar || !FRootItem)
        return;
    FMenuBar->setUpdatesEnabled(false);
    FMenuBar->clear();
    for (QObject* child : FMenuBar->children())
        if (child->property(cBuiltProperty).toBool())
            Retire(child);
    DeleteRetired();
    FMenuBar->setFont(EntryFont(FMenuBar->font(), ConfiguredControlSize()));
    FRootItem->Build(FMenuBar, 0);
    // Alt and a letter opens one menu, not each in turn: the kernel's
    // titles keep their letters first, a module's title takes a free one.
    QList<QAction*> titles;
    for (const TTopMenu& m : cTopMenus)
        if (const IMapMenuItemPtr item = FRootItem->GetItem(QString::fromUtf8(m.TagName)))
            if (QAction* a = item->TBItem(); a && FMenuBar->actions().contains(a))
                titles << a;
    for (QAction* a : FMenuBar->actions())
        if (!a->isSeparator() && !titles.contains(a))
            titles << a;
    QStringList captions;
    for (const QAction* a : titles)
        captions << a->text();
    const QStringList distinct = DistinctMnemonics(captions);
    // Only the menu's own entries: an action bound to a title keeps its text.
    for (qsizetype i = 0; i < titles.size(); ++i)
        if (distinct[i] != captions[i] && titles[i]->menu())
            titles[i]->setText(distinct[i]);
    FMenuBar->setUpdatesEnabled(true);
    RefreshCfg();
}

void TTbMainMenu::RefreshCfg()
{
    TMapToolBar::RefreshCfg();
    UpdateVisibility();
}

void TTbMainMenu::UpdateVisibility()
{
    FUpdateVisibility = true;
    if (Map)
        if (const IMapGUIPtr gui = Map->GetGUI())
            gui->RefreshControls();
}

void TTbMainMenu::UpdateControls()
{
    TMapToolBar::UpdateControls();
    if (!FABName.isEmpty()) {
        IMapActions* actions = Map && Map->GetGUI() ? Map->GetGUI()->GetActions() : nullptr;
        if (QAction* action = actions ? actions->Find(FABName) : nullptr)
            SetActiveBrowser(action);
        FABName.clear();
    }
    if (!FAFName.isEmpty()) {
        IMapActions* actions = Map && Map->GetGUI() ? Map->GetGUI()->GetActions() : nullptr;
        if (QAction* action = actions ? actions->Find(FAFName) : nullptr)
            SetActiveFind(action);
        FAFName.clear();
    }
    if (FUpdateVisibility && FRootItem) {
        FUpdateVisibility = false;
        const int size = ConfiguredControlSize();
        FMenuBar->setFont(EntryFont(FMenuBar->font(), size));
        FRootItem->UpdateVisibility(size);
    }
}

void TTbMainMenu::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    // Resolved at the next idle update, when every action exists.
    FABName = Cfg->ReadString(Section, QStringLiteral("ActiveBrowser"), QString());
    FAFName = Cfg->ReadString(Section, QStringLiteral("ActiveFind"), QString());
}

void TTbMainMenu::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    Cfg->WriteString(Section, QStringLiteral("ActiveBrowser"), FActiveBrowser ? FActiveBrowser->objectName() : QString());
    Cfg->WriteString(Section, QStringLiteral("ActiveFind"), FActiveFind ? FActiveFind->objectName() : QString());
}

IMapMenuItemPtr TTbMainMenu::GetItem(const QString& TagName) const
{
    return FRootItem ? FRootItem->GetItem(TagName) : nullptr;
}

void TTbMainMenu::SetActiveBrowser(QAction* Value)
{
    if (FActiveBrowser) {
        ClearSecondaryShortCuts(FActiveBrowser);
        if (FActiveBrowser->shortcut() == ActiveBrowserKey)
            FActiveBrowser->setShortcut(QKeySequence());
    }
    FActiveBrowser = Value;
    if (!Value)
        return;
    // F12 belongs to the main window, wherever the menu is docked.
    QWidget* host = ToolBar();
    if (Map)
        if (const IMapGUIPtr gui = Map->GetGUI())
            if (IMapMainForm* form = gui->GetMainForm(); form && form->Control())
                host = form->Control();
    if (!Value->shortcut().isEmpty())
        AddSecondaryShortCut(Value, ActiveBrowserKey, host);
    else
        Value->setShortcut(ActiveBrowserKey);
}

void TTbMainMenu::SetActiveFind(QAction* Value) { (void)Value; }

IMapMenuItemPtr TTbMainMenu::Add(const QString& TagName, const QString& Caption, double Position)
{
    if (!FRootItem)
        return nullptr;
    IMapMenuItemPtr item = FRootItem->Add(mikItem, TagName, Position);
    item->SetCaption(Caption);
    return item;
}
