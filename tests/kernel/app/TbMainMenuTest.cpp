// The main menu: the tree that modules fill by tag name and position, the
// menu bar built from it, visibility that follows the actions, the active
// browser's F12, the settings menu that the registry and the GUI settings
// fill, and the active browser kept in the desktop storage.
#include "kernel/app/MapWindows.h"
#include "kernel/app/TbMainMenu.h"

#include "GuiRegistryFixture.h"

#include "kernel/app/GuiActions.h"
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/controls/ShortCuts.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

class TSizeCfgMgr : public ICfgMgr
{
public:
    int32_t GetControlSize() override { return Size; }
    // The start value behind the font expectations: built entries are compared with
    // ToolFontPointSize(100) until a test writes another size.
    int Size = 100;
};

// A module with browsers and plain commands for the menu to hold.
class TMenuModule : public TMapActionModule
{
    Q_OBJECT

public:
    // Creates three browsers and four commands and records each run. Roads and Streets come with a
    // Ctrl shortcut and Files with none, because the menu gives F12 out differently in the two
    // cases. The recorded names let a test check both which action ran and how often.
    explicit TMenuModule(QObject* Owner = nullptr) : TMapActionModule(Owner)
    {
        setObjectName(QStringLiteral("MenuModule"));
        Roads = AddAction(QStringLiteral("A_BrwRoads"), QStringLiteral("Silnice"), scCtrl | 'B');
        Files = AddAction(QStringLiteral("A_BrwFiles"), QStringLiteral("Soubory"));
        Streets = AddAction(QStringLiteral("A_BrwStreets"), QStringLiteral("Ulice"), scCtrl | 'U');
        // The object name keeps its prefix and the caption loses it: mid(2) turns "A_One" into
        // "One". Tests therefore expect "One" in menu entries but "A_One" in Triggered.
        for (const char* name : {"A_One", "A_Two", "A_Three", "A_Four"})
            Commands << AddAction(QString::fromLatin1(name), QString::fromLatin1(name).mid(2));
        // This loop has to follow the AddAction calls, since it connects just the actions that are
        // in the list by then. An action added later would run without leaving a name in
        // Triggered.
        for (QAction* a : Actions)
            connect(a, &QAction::triggered, this, [this, a] { Triggered << a->objectName(); });
    }
    QAction* Roads;
    QAction* Files;
    QAction* Streets;
    QList<QAction*> Commands;
    // Object names of the actions run so far, in the order of their runs. Nothing in the module
    // empties it, so a test with several phases clears it between them.
    QStringList Triggered;
};

// The fixture shared by the menu tests. SetUp leaves an activated registry with an otherwise
// unfilled menu and one module; a test then adds items through Menu, calls BuildAndShow and reads
// the resulting Qt menus back with TopMenu and Entries. The members are public because the cases
// of the table reach them from lambdas outside the class.
class MainMenuTest : public TGuiRegistryTest
{
public:
    // The configuration is in place before Start, so the registry built there activates and runs
    // its first idle update with a known control size.
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        Cfg = std::make_shared<TSizeCfgMgr>();
        Map->SetCfg(Cfg);
        Start();
    }
    // A registry with the menu and the module through registration (with
    // Register), the desktop configuration (Desktop, else an empty one) and
    // the activation; a former registry is freed first.
    void Start(const std::function<void()>& Register = {}, IMapCfgStoragePtr Desktop = nullptr)
    {
        // Map lets go of the registry before it is freed, so it does not go on referring to an
        // object on its way out. Menu and Module still hold their old values here and become
        // usable again with the registrations below.
        if (Gui) {
            Map->SetGUI(nullptr);
            Gui.reset();
        }
        Gui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(Gui);
        // The menu's window list is watched over windows the tests open
        // themselves, so the activation opens no map window of its own.
        Gui->SetMapWindows(std::make_shared<TMapWindows>(nullptr));
        // Menu is registered before Register runs, and so is Module, so a caller's function can
        // already use both of them along with the new Gui.
        Menu = Gui->RegisterToolBar<TTbMainMenu>();
        Module = Gui->RegisterActionModule<TMenuModule>();
        if (Register)
            Register();
        // The configuration is read before the activation, and the idle update comes last. A
        // browser name stored in Desktop is therefore known early but turned into an action only
        // in Idle, after the modules have registered theirs.
        Gui->LoadConfiguration(Desktop ? Desktop : TMapCfgStorage::Create());
        Gui->Activate();
        Idle();
    }
    // Runs the idle update that the menu asked for.
    void Idle()
    {
        Gui->RefreshControls();
        Gui->UpdateControls();
    }
    // Builds the menu and runs the visibility update that follows.
    void BuildAndShow()
    {
        // Build alone leaves the entries with their provisional font and without the computed
        // visibility; the idle update supplies both. Tests that look at the state in between call
        // Menu->Build() themselves.
        Menu->Build();
        Idle();
    }
    // The top-level menu of that tag name as built.
    QMenu* TopMenu(const QString& TagName) const
    {
        // An unknown tag name gives null, and so does an entry without a submenu. For a known tag
        // the menu must have been built, because the entry is dereferenced without a check.
        const IMapMenuItemPtr item = Menu->GetItem(TagName);
        return item ? item->TBItem()->menu() : nullptr;
    }
    // The entries of a menu as captions, separators as "-", hidden entries
    // left out unless asked for.
    static QStringList Entries(const QMenu* M, bool Hidden = false)
    {
        // A null menu yields an empty list, so a missing menu shows up as a failed comparison
        // instead of a crash. With Hidden set, the result tells what was built, whatever the
        // visibility update decided.
        QStringList result;
        if (!M)
            return result;
        for (QAction* a : M->actions())
            if (Hidden || a->isVisible())
                result << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return result;
    }
    // Opens a menu as the user would, so that its handlers fill it.
    static void Open(QMenu* M) { Q_EMIT M->aboutToShow(); }

    // The same object that Map holds, kept under its concrete type so that a test can write Size.
    std::shared_ptr<TSizeCfgMgr> Cfg;
    // Start replaces this pointer and Module together with the registry. Pointers to the menu, its
    // items or the module's actions taken before a second Start must not be used after it.
    TTbMainMenu* Menu = nullptr;
    TMenuModule* Module = nullptr;
};

// ---- the edge cases of the menu as one table -------------------------------

struct TMenuCase
{
    // Becomes the last part of the test's name through the generator given to the instantiation,
    // so it must be unique in the table and consist of letters, digits and underscores.
    const char* Name;
    // The body of the case, run on a freshly set up fixture. An ASSERT macro inside it leaves the
    // lambda only, which is enough because TEST_P does nothing after the call.
    std::function<void(MainMenuTest&)> Run;
};

// GoogleTest finds this overload by the argument's type and prints the name for the parameter;
// without it the report would show the raw bytes of the struct.
void PrintTo(const TMenuCase& c, std::ostream* os) { *os << c.Name; }

// Adds the parameter to the existing fixture. WithParamInterface is used because MainMenuTest
// already brings the test base class, which TestWithParam would bring a second time.
class MainMenuCases : public MainMenuTest, public testing::WithParamInterface<TMenuCase>
{
};

// Each entry builds its own small tree, so the cases depend neither on their order nor on one
// another. A new case needs just another entry here; the instantiation picks it up.
const TMenuCase cMenuCases[] = {
    {"positions_then_order_added",
     [](MainMenuTest& t) {
         const IMapMenuItemPtr tools = t.Menu->GetItem(QStringLiteral("ToolsMnu"));
         // Position -1 means "no place of its own". One gets 2, Two -1, Three 0 and Four -1, so
         // the placed items come first by number (Three, One) and the others follow in the order
         // they were added (Two, Four).
         const double positions[] = {2, -1, 0, -1};
         for (int i = 0; i < 4; ++i)
             tools->Add(mikItem, QString(), positions[i])->SetAction(t.Module->Commands[i]);
         t.BuildAndShow();
         EXPECT_EQ(t.Entries(t.TopMenu(QStringLiteral("ToolsMnu"))),
                   QStringList({"Three", "One", "Two", "Four"}));
     }},
    {"submenu_of_invisible_actions",
     [](MainMenuTest& t) {
         const IMapMenuItemPtr sub = t.Menu->GetItem(QStringLiteral("ToolsMnu"))->Add(mikItem, QStringLiteral("Sub"), 1);
         sub->SetCaption(QStringLiteral("Podnabídka"));
         sub->Add(mikItem)->SetAction(t.Module->Commands[0]);
         sub->Add(mikItem)->SetAction(t.Module->Commands[1]);
         // With both children hidden the submenu has nothing to offer, and since it is the only
         // item of ToolsMnu, the effect has to travel up two levels.
         t.Module->Commands[0]->setVisible(false);
         t.Module->Commands[1]->setVisible(false);
         t.BuildAndShow();
         EXPECT_FALSE(sub->TBItem()->isVisible());
         // The empty top-level menu goes with it.
         EXPECT_FALSE(t.Menu->GetItem(QStringLiteral("ToolsMnu"))->TBItem()->isVisible());
         // Showing the action again does not by itself bring its parents back. Their visibility is
         // computed in the update, so the submenu stays hidden until one is requested and the
         // events are processed.
         t.Module->Commands[1]->setVisible(true);
         EXPECT_FALSE(sub->TBItem()->isVisible()) << "before the next visibility update";
         t.Menu->UpdateVisibility();
         QCoreApplication::processEvents();
         EXPECT_TRUE(sub->TBItem()->isVisible());
         EXPECT_TRUE(t.Menu->GetItem(QStringLiteral("ToolsMnu"))->TBItem()->isVisible());
         // Only Two was shown again; One is still hidden, so Entries leaves it out although it
         // remains in the menu.
         EXPECT_EQ(t.Entries(sub->TBItem()->menu()), QStringList({"Two"}));
     }},
    {"separators_only_hidden_toggle_shown",
     [](MainMenuTest& t) {
         const IMapMenuItemPtr tools = t.Menu->GetItem(QStringLiteral("ToolsMnu"));
         const IMapMenuItemPtr bare = tools->Add(mikItem, QStringLiteral("Bare"), 1);
         // Separators do not count as content, however many there are, so this submenu has to stay
         // hidden.
         bare->Add(mikSeparator);
         bare->Add(mikSeparator);
         const IMapMenuItemPtr toggles = tools->Add(mikItem, QStringLiteral("Toggles"), 2);
         toggles->Add(mikSeparator);
         // The toggle has a caption but no control attached, and still counts as a visible entry.
         // It is what keeps its submenu shown beside a separator.
         const IMapMenuItemPtr toggle = toggles->Add(mikVisibilityToggle);
         toggle->SetCaption(QStringLiteral("Stavový řádek"));
         t.BuildAndShow();
         EXPECT_FALSE(bare->TBItem()->isVisible());
         EXPECT_TRUE(toggles->TBItem()->isVisible());
     }},
    {"popup_without_children_is_a_submenu",
     [](MainMenuTest& t) {
         const IMapMenuItemPtr item = t.Menu->GetItem(QStringLiteral("ToolsMnu"))->Add(mikItem, QStringLiteral("Old"), 1);
         item->SetCaption(QStringLiteral("Staré archivy"));
         int opened = 0;
         // The handler alone is what turns this childless item into a submenu. It clears the menu
         // first because it runs at each opening and would otherwise append to the entries of the
         // last one.
         item->SetOnPopup([&opened](QMenu* M) {
             ++opened;
             M->clear();
             M->addAction(QStringLiteral("Archiv %1").arg(opened));
         });
         t.BuildAndShow();
         QMenu* sub = item->TBItem()->menu();
         ASSERT_NE(sub, nullptr);
         EXPECT_TRUE(sub->actions().isEmpty());
         EXPECT_TRUE(item->TBItem()->isVisible()) << "its entries come only as it opens";
         // The first opening leaves "Archiv 1"; the second clears that and leaves "Archiv 2". A
         // single remaining entry with the number 2 proves both that the handler ran twice and
         // that the menu was not filled twice over.
         t.Open(sub);
         t.Open(sub);
         EXPECT_EQ(t.Entries(sub), QStringList({"Archiv 2"}));
     }},
    {"browser_with_ctrl_b",
     [](MainMenuTest& t) {
         QAction* roads = t.Module->Roads;
         // Roads already has Ctrl+B, which stays its primary shortcut, so F12 is added as a
         // secondary one.
         t.Menu->SetActiveBrowser(roads);
         EXPECT_EQ(roads->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
         EXPECT_EQ(SecondaryShortCuts(roads), QList<QKeySequence>({QKeySequence(Qt::Key_F12)}));
         // Handing the role on takes away only what it had given: Roads loses F12 and keeps
         // Ctrl+B, while Streets gains F12 beside its own Ctrl+U.
         t.Menu->SetActiveBrowser(t.Module->Streets);
         EXPECT_EQ(roads->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
         EXPECT_TRUE(SecondaryShortCuts(roads).isEmpty());
         EXPECT_EQ(SecondaryShortCuts(t.Module->Streets), QList<QKeySequence>({QKeySequence(Qt::Key_F12)}));
     }},
    {"browser_without_shortcut",
     [](MainMenuTest& t) {
         QAction* files = t.Module->Files;
         // Without a shortcut of its own the browser gets F12 as the primary one, and the
         // secondary list stays empty so the key is not held twice by the same action.
         t.Menu->SetActiveBrowser(files);
         EXPECT_EQ(files->shortcut(), QKeySequence(Qt::Key_F12));
         EXPECT_TRUE(SecondaryShortCuts(files).isEmpty());
         // F12 was the only shortcut of Files, so after the change the action must be back to
         // none.
         t.Menu->SetActiveBrowser(t.Module->Roads);
         EXPECT_TRUE(files->shortcut().isEmpty());
         EXPECT_EQ(t.Menu->ActiveBrowser(), t.Module->Roads);
     }},
    {"caption_from_the_built_action",
     [](MainMenuTest& t) {
         const IMapMenuItemPtr item = t.Menu->GetItem(QStringLiteral("BrowsersMnu"))->Add(mikItem);
         item->SetAction(t.Module->Roads);
         // The item has no caption of its own, and before the build it does not yet report the one
         // of its action.
         EXPECT_EQ(item->Caption(), QString());
         t.BuildAndShow();
         EXPECT_EQ(item->Caption(), QStringLiteral("Silnice"));
         // The search compares captions without regard to case and finds the item by the caption
         // it took from the action, not by one that was set on it.
         EXPECT_EQ(t.Menu->GetItem(QStringLiteral("BrowsersMnu"))->FindItemByCaption(QStringLiteral("SILNICE")), item);
     }},
    {"set_action_on_a_submenu_refused",
     [](MainMenuTest& t) {
         const IMapMenuItemPtr sub = t.Menu->GetItem(QStringLiteral("ToolsMnu"))->Add(mikItem, QStringLiteral("Sub"));
         sub->Add(mikItem)->SetAction(t.Module->Commands[0]);
         try {
             // An item is either a submenu or the carrier of an action. This one already has a
             // child, so the call has to throw, and the checks after the catch block confirm that
             // neither the action nor the child list changed.
             sub->SetAction(t.Module->Commands[1]);
             ADD_FAILURE() << "no exception";
         } catch (const Exception& e) {
             EXPECT_EQ(e.Message(), QStringLiteral("TMapMenuItem.SetAction: SumenuItem cannot have an action."));
         }
         EXPECT_EQ(sub->Action(), nullptr);
         EXPECT_EQ(sub->ItemCount(), 1);
     }},
    {"add_to_a_separator_refused",
     [](MainMenuTest& t) {
         const IMapMenuItemPtr tools = t.Menu->GetItem(QStringLiteral("ToolsMnu"));
         const IMapMenuItemPtr separator = tools->Add(mikSeparator);
         try {
             // A refused child must leave no trace: the separator still counts no items, while the
             // separator itself stays as the one item of its parent.
             separator->Add(mikItem, QStringLiteral("X"));
             ADD_FAILURE() << "no exception";
         } catch (const Exception& e) {
             EXPECT_EQ(e.Message(), QStringLiteral("TSeparatorMenuItem.Add: cannot have subitems"));
         }
         EXPECT_EQ(separator->ItemCount(), 0);
         EXPECT_EQ(tools->ItemCount(), 1);
     }},
};

TEST_P(MainMenuCases, BehavesAsTheMenuPromises)
{
    const TMenuCase& c = GetParam();
    c.Run(*this);
}

// The generator replaces GoogleTest's running numbers by the case names, so a single case can be
// picked with a filter on, for example, browser_without_shortcut.
INSTANTIATE_TEST_SUITE_P(Menu, MainMenuCases, testing::ValuesIn(cMenuCases),
                         [](const testing::TestParamInfo<TMenuCase>& Info) { return std::string(Info.param.Name); });

// ---- the tree ---------------------------------------------------------------

TEST_F(MainMenuTest, TheTwelveTopMenusComeInTheirOrderWithTheirCaptions)
{
    // Each top menu needs a visible entry to show.
    const QStringList tags = {"SystemMnu", "LocalizationMnu", "SelectMnu",   "EditMnu",
                              "ObjectActionsMnu", "OperatingModesMnu", "BrowsersMnu", "ToolsMnu",
                              "SettingsMnu", "WindowsMnu", "ShowMnu", "HelpMnu"};
    // Looking the tags up in lower case checks that GetItem ignores case. One action serves all
    // twelve menus, since an action may be in several menus at once and only has to make each of
    // them non-empty.
    for (const QString& tag : tags)
        Menu->GetItem(tag.toLower())->Add(mikItem)->SetAction(Module->Commands[0]);
    BuildAndShow();
    // The titles are read from the bar after the letters were sorted out. For the help menu N is
    // held by "&Nástroje" and the accented letter is passed over, which leaves p as the first free
    // Latin letter.
    QStringList captions;
    for (QAction* a : Menu->MenuBar()->actions())
        captions << a->text();
    // "Nápo&věda" would share Alt+V with "&Vyhledat": it takes the first free letter.
    EXPECT_EQ(captions, QStringList({"&Systém", "&Vyhledat", "Vý&běr", "&Úpravy", "&Objekt", "&Režimy", "S&eznamy",
                                     "&Nástroje", "N&astavení", "O&kna", "&Zobrazit", "Ná&pověda"}));
    EXPECT_EQ(Menu->RootItem()->TagName(), QStringLiteral("root"));
    EXPECT_EQ(Menu->GetItem(QStringLiteral("NoSuchMnu")), nullptr);
    // Twelve top items have the indexes 0 to 11, so 12 is the first one past the end. An index out
    // of range gives null, as an unknown tag name does.
    EXPECT_EQ(Menu->RootItem()->GetItem(12), nullptr);
    EXPECT_EQ(Menu->RootItem()->GetItem(-1), nullptr);
}

// Positions are fractional numbers, so a module can place a menu between two existing ones without
// renumbering them: 6.5 falls between BrowsersMnu and ToolsMnu.
TEST_F(MainMenuTest, ATopMenuAddedByAModuleTakesItsPosition)
{
    const IMapMenuItemPtr extra = Menu->Add(QStringLiteral("AccidentsMnu"), QStringLiteral("&Nehody"), 6.5);
    extra->Add(mikItem)->SetAction(Module->Commands[0]);
    Menu->GetItem(QStringLiteral("BrowsersMnu"))->Add(mikItem)->SetAction(Module->Roads);
    Menu->GetItem(QStringLiteral("ToolsMnu"))->Add(mikItem)->SetAction(Module->Commands[1]);
    BuildAndShow();
    // Only visible titles are collected, because the top menus without entries are still in the
    // bar, just hidden. The new title stands before "&Nástroje" and yet gives up N to it; e is
    // held by "S&eznamy", so h is the next free letter.
    QStringList shown;
    for (QAction* a : Menu->MenuBar()->actions())
        if (a->isVisible())
            shown << a->text();
    // The settings menu holds the tools' submenu from the activation.
    // Alt+N stays with "&Nástroje"; the module's title takes a letter of its own.
    EXPECT_EQ(shown, QStringList({"S&eznamy", "Ne&hody", "&Nástroje", "N&astavení"}));
    EXPECT_EQ(Menu->GetItem(QStringLiteral("accidentsmnu")), extra);
}

// The kinds are added in the order of their numbers, while the expected list follows
// LayerMenuPositions, so the test fails if items merely keep the order they were added in. A new
// layer kind needs its code and position in the two tables and its place in the list below.
TEST_F(MainMenuTest, LayerKindsTakeTheirPlacesFromTheLayerKindTable)
{
    // Every kind adds its item in the order of the kinds, as the search
    // commands do.
    const IMapMenuItemPtr search = Menu->GetItem(QStringLiteral("LocalizationMnu"));
    QList<QAction*> keep;
    for (int kind = 0; kind < LayerTypeCount; ++kind) {
        // The module is the parent of the new actions and frees them with itself. Their visible
        // state is what makes the entries appear.
        auto* action = new QAction(LayerTypeCodes[size_t(kind)], Module);
        keep << action;
        search->Add(mikItem, LayerTypeCodes[size_t(kind)], LayerMenuPositions[size_t(kind)])->SetAction(action);
    }
    BuildAndShow();
    EXPECT_EQ(Entries(TopMenu(QStringLiteral("LocalizationMnu"))),
              QStringList({"GRF", "REF", "SGF", "SAP", "RAS", "WMS", "VID", "STN", "RDN", "SEC", "ADR", "LGT", "PAR",
                           "MSH", "CAD", "DST", "REG", "WTR", "GRN", "TWS", "VLG", "DIG", "DSP", "XXX", "CNT"}));
}

// Toggles and window lists are leaves like separators, and each names its own class in the
// message. The texts are compared in full, so a reworded message has to be changed here too.
TEST_F(MainMenuTest, ItemsOfAllKindsRefuseChildrenWithTheirOwnTexts)
{
    const IMapMenuItemPtr windows = Menu->GetItem(QStringLiteral("WindowsMnu"));
    const struct
    {
        TmnuItemKind Kind;
        QString Text;
    } kinds[] = {{mikVisibilityToggle, QStringLiteral("TVisibilityToggleMenuItem.Add: cannot have subitems")},
                 {mikMDIWindowList, QStringLiteral("TMDIWindowMenuItem.Add: cannot have subitems")}};
    for (const auto& k : kinds) {
        const IMapMenuItemPtr leaf = windows->Add(k.Kind);
        EXPECT_EQ(leaf->Kind(), k.Kind);
        try {
            leaf->Add(mikItem);
            ADD_FAILURE() << k.Text.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), k.Text);
        }
        EXPECT_EQ(leaf->ItemCount(), 0);
    }
    // The two leaves were added in the loop and nothing was put into WindowsMnu before; a failed
    // Add on a leaf must not end up as an item of its parent.
    EXPECT_EQ(windows->ItemCount(), 2);
}

// The item has neither action nor children, so the handler alone decides. It is asked during the
// visibility update, which is why changing the variable needs an UpdateVisibility and processed
// events before the entry appears.
TEST_F(MainMenuTest, AnItemDecidedByItsHandlerFollowsIt)
{
    bool show = false;
    const IMapMenuItemPtr item = Menu->GetItem(QStringLiteral("ShowMnu"))->Add(mikItem, QStringLiteral("Grid"));
    item->SetCaption(QStringLiteral("Mřížka"));
    item->SetOnVisible([&show] { return show; });
    BuildAndShow();
    EXPECT_FALSE(item->TBItem()->isVisible());
    show = true;
    Menu->UpdateVisibility();
    QCoreApplication::processEvents();
    EXPECT_TRUE(item->TBItem()->isVisible());
    EXPECT_EQ(item->Caption(), QStringLiteral("Mřížka"));
}

TEST_F(MainMenuTest, ABuiltItemTakesANewCaptionAndAction)
{
    const IMapMenuItemPtr tools = Menu->GetItem(QStringLiteral("ToolsMnu"));
    const IMapMenuItemPtr item = tools->Add(mikItem, QStringLiteral("Later"));
    item->SetCaption(QStringLiteral("Později"));
    // A plain item without an action needs a handler that says yes in order to be shown.
    item->SetOnVisible([] { return true; });
    BuildAndShow();
    EXPECT_EQ(Entries(TopMenu(QStringLiteral("ToolsMnu"))), QStringList({"Později"}));
    // A new caption reaches the built entry at once; no rebuild and no idle update lie between
    // this call and the check.
    item->SetCaption(QStringLiteral("Nyní"));
    EXPECT_EQ(Entries(TopMenu(QStringLiteral("ToolsMnu"))), QStringList({"Nyní"}));
    // The item's own entry gives way to the module's action itself. The check compares pointers,
    // so a copy of the action with the same caption would not pass.
    item->SetAction(Module->Commands[2]);
    EXPECT_EQ(TopMenu(QStringLiteral("ToolsMnu"))->actions(), QList<QAction*>({Module->Commands[2]}));
    // Its own caption does not rename the module's action.
    item->SetCaption(QStringLiteral("Jinak"));
    EXPECT_EQ(Module->Commands[2]->text(), QStringLiteral("Three"));
    EXPECT_EQ(item->Caption(), QStringLiteral("Jinak"));
}

// Checks the ownership on a rebuild: the menus belong to the menu bar's build and are replaced,
// while the actions belong to the module and must outlive them.
TEST_F(MainMenuTest, BuildingAgainReplacesTheEntriesAndKeepsTheActions)
{
    const IMapMenuItemPtr tools = Menu->GetItem(QStringLiteral("ToolsMnu"));
    tools->Add(mikItem)->SetAction(Module->Commands[0]);
    tools->Add(mikSeparator);
    BuildAndShow();
    // A QPointer turns null when its object is deleted, which makes the end of the old menu
    // observable without touching freed memory.
    QPointer<QMenu> first = TopMenu(QStringLiteral("ToolsMnu"));
    tools->Add(mikItem)->SetAction(Module->Commands[1]);
    BuildAndShow();
    // The old menu is released by a deferred deletion. No event loop runs in the test body, so
    // these events are delivered explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(Entries(TopMenu(QStringLiteral("ToolsMnu")), true), QStringList({"One", "-", "Two"}));
    // Still twelve top entries: the second build must not add its menus beside those of the first.
    EXPECT_EQ(Menu->MenuBar()->actions().size(), 12);
    EXPECT_EQ(Module->Commands[0]->text(), QStringLiteral("One"));
}

TEST_F(MainMenuTest, EntriesTakeTheControlSizeAtTheVisibilityUpdate)
{
    const IMapMenuItemPtr tools = Menu->GetItem(QStringLiteral("ToolsMnu"));
    const IMapMenuItemPtr plain = tools->Add(mikItem, QStringLiteral("Plain"));
    plain->SetCaption(QStringLiteral("Prostá"));
    plain->SetOnVisible([] { return true; });
    BuildAndShow();
    EXPECT_EQ(TopMenu(QStringLiteral("ToolsMnu"))->font().pointSize(), ToolFontPointSize(100));
    // Changing the value alone tells nobody. RefreshCfg passes the change on and the processed
    // events let the visibility update apply it, to the menu and to the single entry alike.
    Cfg->Size = 150;
    Gui->RefreshCfg();
    QCoreApplication::processEvents();
    EXPECT_EQ(TopMenu(QStringLiteral("ToolsMnu"))->font().pointSize(), ToolFontPointSize(150));
    EXPECT_EQ(plain->TBItem()->font().pointSize(), ToolFontPointSize(150));
}

// ---- visibility toggles and the windows' list -------------------------------

TEST_F(MainMenuTest, AVisibilityToggleShowsAndHidesItsControl)
{
    auto* bar = new QToolBar(QStringLiteral("Měřítko"), Main.get());
    Main->addToolBar(bar);
    const IMapMenuItemPtr item = Menu->GetItem(QStringLiteral("ShowMnu"))->Add(mikVisibilityToggle);
    item->SetCaption(QStringLiteral("Měřítko"));
    // The control and the hint are set through the interface of the toggle kind, which Add does
    // not return directly.
    auto toggle = std::dynamic_pointer_cast<IVisibilityToggleMenuItem>(item);
    ASSERT_TRUE(toggle);
    toggle->SetControl(bar);
    toggle->SetHint(QStringLiteral("Zobrazí měřítko"));
    BuildAndShow();
    QAction* entry = item->TBItem();
    EXPECT_TRUE(entry->isCheckable());
    EXPECT_TRUE(entry->isChecked());
    EXPECT_EQ(entry->toolTip(), QStringLiteral("Zobrazí měřítko"));
    // The test asks for isHidden rather than isVisible because the main window is not shown here:
    // isVisible would be false for the bar in either state, while isHidden reflects the bar's own
    // setting.
    entry->trigger();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(entry->isChecked());
    bar->show();
    EXPECT_TRUE(entry->isChecked()) << "shown from elsewhere";
    EXPECT_TRUE(TopMenu(QStringLiteral("ShowMnu"))->menuAction()->isVisible());
}

// The list has no fixed entries. They are made from the sub-windows of the MDI area each time the
// menu is about to open, so each look at them below is preceded by Open.
TEST_F(MainMenuTest, TheWindowsListNamesTheOpenMapWindowsAsTheMenuOpens)
{
    QMdiArea* area = Main->MdiArea();
    QMdiSubWindow* first = area->addSubWindow(new QWidget);
    first->setWindowTitle(QStringLiteral("Mapové okno č.1"));
    QMdiSubWindow* second = area->addSubWindow(new QWidget);
    second->setWindowTitle(QStringLiteral("Mapové okno č.2"));
    first->show();
    second->show();
    area->setActiveSubWindow(first);
    const IMapMenuItemPtr windows = Menu->GetItem(QStringLiteral("WindowsMnu"));
    windows->Add(mikItem)->SetAction(Module->Commands[3]);
    windows->Add(mikSeparator);
    const IMapMenuItemPtr list = windows->Add(mikMDIWindowList);
    // Build is called without the idle update here, because the next check looks at the font an
    // entry has before that update sets the configured size.
    Menu->Build();
    EXPECT_EQ(list->TBItem()->font().pointSize(), ToolFontPointSize(200)) << "until the visibility update";
    Idle();
    EXPECT_EQ(list->TBItem()->font().pointSize(), ToolFontPointSize(100));
    QMenu* menu = TopMenu(QStringLiteral("WindowsMnu"));
    EXPECT_TRUE(menu->menuAction()->isVisible());
    Open(menu);
    EXPECT_EQ(Entries(menu), QStringList({"Four", "-", "&1 Mapové okno č.1", "&2 Mapové okno č.2"}));
    // Valid because the item was added with mikMDIWindowList. The concrete class is needed to
    // reach the window entries.
    auto* entries = static_cast<TMDIWindowMenuItem*>(list.get());
    ASSERT_EQ(entries->WindowEntries().size(), 2);
    // The entry of the active window carries the check mark; the first window was activated above,
    // so entry 0 has it.
    EXPECT_TRUE(entries->WindowEntries()[0]->isChecked());
    entries->WindowEntries()[1]->trigger();
    EXPECT_EQ(area->activeSubWindow(), second);
    // With the first window gone, the next opening rebuilds the list and the numbers start again:
    // the second window moves from "&2" to "&1".
    delete first;
    Open(menu);
    EXPECT_EQ(Entries(menu), QStringList({"Four", "-", "&1 Mapové okno č.2"}));
}

// ---- commands chosen by keys that change the menu they came from ----------

// Opens the top menu of that tag name, makes Entry its current entry and
// presses Return on it, as a person chooses a command by keys: Qt runs the
// command from within the menu's key handler and goes on using the menu and
// the entry after the command returns.
void ChooseByKeys(QMenu* Top, QAction* Entry)
{
    // A failure here leaves this helper only, not the calling test, which then goes on to its own
    // checks.
    ASSERT_TRUE(Top && Entry);
    // popup returns at once, unlike exec, so the test can go on to send the key itself.
    Top->popup(QPoint(10, 10));
    Top->setActiveAction(Entry);
    QTest::keyClick(Top, Qt::Key_Return);
}

// The command runs while the menu is still inside its key handler, so deleting the entry on the
// spot would leave Qt with a dangling pointer. The test checks both halves: the entry survives the
// handler and is freed later.
TEST_F(MainMenuTest, ACommandChosenByKeysThatReplacesItsOwnEntryLeavesTheMenuWhole)
{
    const IMapMenuItemPtr tools = Menu->GetItem(QStringLiteral("ToolsMnu"));
    const IMapMenuItemPtr item = tools->Add(mikItem, QStringLiteral("Later"));
    item->SetCaption(QStringLiteral("Později"));
    item->SetOnVisible([] { return true; });
    tools->Add(mikItem)->SetAction(Module->Commands[1]);
    BuildAndShow();
    QPointer<QAction> own = item->TBItem();
    // The entry's command binds the item to a module's action: the entry it
    // was chosen by gives way to that action, and lives on while the menu,
    // still inside its key handler, may use it.
    bool aliveInHandler = false;
    // The flag is taken inside the command, straight after SetAction, since that is the moment
    // when an immediate deletion would show. Module is the context object, so the connection ends
    // with it.
    QObject::connect(own, &QAction::triggered, Module, [&] {
        item->SetAction(Module->Commands[0]);
        aliveInHandler = !own.isNull();
    });
    ChooseByKeys(TopMenu(QStringLiteral("ToolsMnu")), own);
    EXPECT_TRUE(aliveInHandler);
    EXPECT_EQ(Entries(TopMenu(QStringLiteral("ToolsMnu"))), QStringList({"One", "Two"}));
    EXPECT_EQ(item->TBItem(), Module->Commands[0]);
    // qWaitFor runs the event loop, which lets the deferred deletion happen, and gives up after
    // 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return own.isNull(); }, 2000)) << "freed once the menu is done with it";
    // The new entry runs its command by keys too.
    ChooseByKeys(TopMenu(QStringLiteral("ToolsMnu")), Module->Commands[1]);
    // Only the second choice appears. The first ran the item's own entry, which the module does
    // not record, and binding Commands[0] to the item must not run it.
    EXPECT_EQ(Module->Triggered, QStringList({"A_Two"}));
}

// The harder variant: the command replaces the whole tree, including the submenu that is handling
// the key and the menu it hangs from. The old menus have to last until the handler returns, and
// the item must afterwards lead to the new submenu.
TEST_F(MainMenuTest, ACommandChosenByKeysThatRebuildsTheMenuLeavesTheMenuWhole)
{
    const IMapMenuItemPtr tools = Menu->GetItem(QStringLiteral("ToolsMnu"));
    const IMapMenuItemPtr sub = tools->Add(mikItem, QStringLiteral("Sub"));
    sub->SetCaption(QStringLiteral("Aktivní soubor"));
    sub->Add(mikItem)->SetAction(Module->Commands[0]);
    sub->Add(mikItem)->SetAction(Module->Commands[1]);
    BuildAndShow();
    QMenu* top = TopMenu(QStringLiteral("ToolsMnu"));
    // Taken before the rebuild, so it keeps watching the old submenu, whereas
    // sub->TBItem()->menu() gives the new one afterwards.
    QPointer<QMenu> submenu = sub->TBItem()->menu();
    bool aliveInHandler = false;
    QObject::connect(Module->Commands[1], &QAction::triggered, Module, [&] {
        BuildAndShow();
        aliveInHandler = !submenu.isNull();
    });
    top->popup(QPoint(10, 10));
    top->setActiveAction(sub->TBItem());
    // The Right key opens the submenu from its parent as a person would, so both menus are open
    // when the command rebuilds them.
    QTest::keyClick(top, Qt::Key_Right);
    ASSERT_TRUE(submenu);
    ChooseByKeys(submenu, Module->Commands[1]);
    EXPECT_EQ(Module->Triggered, QStringList({"A_Two"}));
    EXPECT_TRUE(aliveInHandler);
    // The old menus go once nothing handles an event in them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return submenu.isNull(); }, 2000));
    EXPECT_EQ(Entries(sub->TBItem()->menu()), QStringList({"One", "Two"}));
}

// ---- the registry, the settings menu and the stored active browser ---------

TEST_F(MainMenuTest, ActivationPutsTheToolsSubmenuAndTheGuiSettingsIntoTheSettingsMenu)
{
    // Filled inside the function given to Start, because the toolbar has to be registered with the
    // new registry before its activation fills the settings menu.
    TMapToolBar* tools = nullptr;
    // The editors' rights are granted to nobody here, so they stay hidden.
    Start([&] {
        Gui->RegisterActionModule<TGuiActions>();
        tools = Gui->RegisterToolBar<TMapToolBar>();
        tools->ToolBar()->setWindowTitle(QStringLiteral("Měření"));
    });
    const IMapMenuItemPtr settings = Menu->GetItem(QStringLiteral("SettingsMnu"));
    // The web-map key's item is there too, hidden without an administrator.
    ASSERT_EQ(settings->ItemCount(), 6);
    const IMapMenuItemPtr visibility = settings->GetItem(QStringLiteral("visibility"));
    ASSERT_TRUE(visibility);
    EXPECT_EQ(visibility->Position(), 0.0);
    EXPECT_EQ(visibility->Caption(), QStringLiteral("Zobrazit nástroje"));
    QMenu* menu = TopMenu(QStringLiteral("SettingsMnu"));
    // Hidden entries are listed as well, which gives the six items counted above, separators
    // included, whatever the user's rights are.
    EXPECT_EQ(Entries(menu, true), QStringList({"Zobrazit nástroje", "-", "Vlastní nástrojové panely",
                                                 "Horké klávesy", "Nastavení Google API Key ...", "-"}));
    EXPECT_TRUE(menu->menuAction()->isVisible());
    // The tools' submenu lists the tools the user may close, not the menu.
    QMenu* shown = visibility->TBItem()->menu();
    ASSERT_NE(shown, nullptr);
    // The list of tools is made when the submenu opens. The window title set during the
    // registration is what appears as the entry.
    Open(shown);
    EXPECT_EQ(Entries(shown), QStringList({"Měření", "-", "Uzamknout panely nástrojů"}));
    EXPECT_FALSE(Menu->CloseButton);
    EXPECT_EQ(Menu->ToolBar()->windowTitle(), QStringLiteral("Hlavní nabídka"));
    EXPECT_TRUE(Menu->ToolBar()->isMovable());
    // Nothing offers to close or hide it.
    EXPECT_FALSE(Menu->ToolBar()->toggleViewAction()->isVisible());
    EXPECT_FALSE(Menu->ToolBar()->toggleViewAction()->isEnabled());
    EXPECT_EQ(Main->toolBarArea(Menu->ToolBar()), Qt::TopToolBarArea);
    // The registry and the global function must both lead to the very toolbar that was registered.
    EXPECT_EQ(Gui->MainMenu(), static_cast<IMapMainMenu*>(Menu));
    EXPECT_EQ(MapMainMenu(), static_cast<IMapMainMenu*>(Menu));
}

TEST_F(MainMenuTest, TheActiveBrowserIsKeptInTheDesktopAndResolvedAtTheNextIdleUpdate)
{
    const IMapCfgStoragePtr desktop = TMapCfgStorage::Create();
    const QString section = QStringLiteral("ToolBars\\Map\\TTbMainMenu");
    Menu->SetActiveBrowser(Module->Streets);
    // Roads is no search command, so this choice is not kept: an empty name is stored. The read
    // below uses "?" as its default, so an empty result shows that the key was written empty and
    // is not merely absent.
    Menu->SetActiveFind(Module->Roads);
    Gui->SaveConfiguration(desktop);
    EXPECT_EQ(desktop->ReadString(section, QStringLiteral("ActiveBrowser"), QString()), QStringLiteral("A_BrwStreets"));
    EXPECT_EQ(desktop->ReadString(section, QStringLiteral("ActiveFind"), QStringLiteral("?")), QString());

    // The next start: the name waits until the idle update after the
    // activation, when every action exists.
    Start({}, desktop);
    EXPECT_EQ(Menu->ActiveBrowser(), Module->Streets);
    EXPECT_EQ(SecondaryShortCuts(Module->Streets), QList<QKeySequence>({QKeySequence(Qt::Key_F12)}));
    EXPECT_EQ(Menu->ActiveFind(), nullptr);
}

// A desktop may name an action that its module no longer offers. The start must then end without
// an active browser and without remembering the name.
TEST_F(MainMenuTest, AStoredBrowserThatNoLongerExistsIsDropped)
{
    const IMapCfgStoragePtr desktop = TMapCfgStorage::Create();
    desktop->WriteString(QStringLiteral("ToolBars\\Map\\TTbMainMenu"), QStringLiteral("ActiveBrowser"),
                         QStringLiteral("A_Gone"));
    Start({}, desktop);
    EXPECT_EQ(Menu->ActiveBrowser(), nullptr);
    // The name was dropped, not kept waiting for an action that comes later.
    auto* late = new TMapActionModule;
    late->AddAction(QStringLiteral("A_Gone"), QStringLiteral("Pozdě"));
    Gui->RegisterActionModule(late);
    // Were the name still waiting, this update would find the new action and make it the active
    // browser.
    Idle();
    EXPECT_EQ(Menu->ActiveBrowser(), nullptr);
}

// Applying shortcuts sets the keys of the actions anew, so the menu has to give F12 out again each
// time, by the same rule: secondary beside an own shortcut, primary where there is none.
TEST_F(MainMenuTest, TheActiveBrowserKeepsF12WhenTheUsersShortcutsApply)
{
    QAction* files = Module->Files;
    Menu->SetActiveBrowser(files);
    // The user gives the browser a shortcut of its own: F12 becomes its second.
    Gui->ApplyShortCuts(QStringLiteral("<ShortCuts><A_BrwFiles>%1</A_BrwFiles></ShortCuts>").arg(scCtrl | 'F'));
    EXPECT_EQ(files->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(SecondaryShortCuts(files), QList<QKeySequence>({QKeySequence(Qt::Key_F12)}));
    // Back to its default, none: F12 is its shortcut again, and only once.
    Gui->ApplyShortCuts(QString());
    EXPECT_EQ(files->shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_TRUE(SecondaryShortCuts(files).isEmpty());
    EXPECT_EQ(Menu->ActiveBrowser(), files);
}

TEST_F(MainMenuTest, F12InTheMainWindowRunsTheActiveBrowser)
{
    // Both actions are put into the built menu first: Qt reacts to an action's shortcut only if
    // the action belongs to a widget, and only in a suitable window.
    Menu->GetItem(QStringLiteral("BrowsersMnu"))->Add(mikItem)->SetAction(Module->Roads);
    Menu->GetItem(QStringLiteral("BrowsersMnu"))->Add(mikItem)->SetAction(Module->Files);
    BuildAndShow();
    Menu->SetActiveBrowser(Module->Roads);
    Main->show();
    Main->activateWindow();
    // Shortcuts of a window fire only while it is active, and activation comes asynchronously, so
    // the test waits for it before sending keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    QTest::keyClick(Main.get(), Qt::Key_F12);
    QTest::keyClick(Main.get(), Qt::Key_B, Qt::ControlModifier);
    // Two runs from two different keys: F12 as the secondary shortcut and Ctrl+B as the primary
    // one both lead to the same action.
    EXPECT_EQ(Module->Triggered, QStringList({"A_BrwRoads", "A_BrwRoads"}));
    Module->Triggered.clear();
    Menu->SetActiveBrowser(Module->Files);
    // If Roads still held F12 as well, the key would be ambiguous and Qt would run neither action,
    // so this also checks that the key was handed over.
    QTest::keyClick(Main.get(), Qt::Key_F12);
    EXPECT_EQ(Module->Triggered, QStringList({"A_BrwFiles"}));
    // A disabled browser is not run by its second key either.
    Module->Triggered.clear();
    Menu->SetActiveBrowser(Module->Roads);
    Module->Roads->setEnabled(false);
    QTest::keyClick(Main.get(), Qt::Key_F12);
    EXPECT_TRUE(Module->Triggered.isEmpty());
    Main->hide();
}

} // namespace

#include "TbMainMenuTest.moc"

namespace {

// Input and result of DistinctMnemonics: Expected has one title for each of Captions, in the same
// order.
struct TMnemonicCase
{
    const char* Name;
    QStringList Captions;
    QStringList Expected;
};

// The instantiation below gives no name generator, so the tests are numbered and this name shows
// only as the printed parameter.
void PrintTo(const TMnemonicCase& C, std::ostream* Os) { *Os << C.Name; }

// Needs no window or registry, since the function under test works on a list of strings alone.
class DistinctMnemonicCases : public testing::TestWithParam<TMnemonicCase>
{
};

} // namespace

TEST_P(DistinctMnemonicCases, EveryLetterOpensOneTitle)
{
    EXPECT_EQ(DistinctMnemonics(GetParam().Captions), GetParam().Expected);
}

// A title keeps its marked letter if it is free; otherwise it takes its first free Latin letter,
// then an accented one, and with none left it loses the mark. For "&N", "&Ná", "&Á": N is held, so
// the second becomes "N&á", and that holds Á for the third, which ends as "Á". A doubled ampersand
// marks nothing, so in "&&A &B" only B is held and "&Ab" keeps A.
INSTANTIATE_TEST_SUITE_P(
    Cases, DistinctMnemonicCases,
    testing::Values(
        TMnemonicCase{"DistinctOnesStay", {"&Systém", "S&eznamy", "N&astavení"}, {"&Systém", "S&eznamy", "N&astavení"}},
        TMnemonicCase{"CaseDoesNotMatter", {"&Vyhledat", "Nápo&věda"}, {"&Vyhledat", "&Nápověda"}},
        TMnemonicCase{"AccentedWhenNoLatinIsFree", {"&N", "&Ná", "&Á"}, {"&N", "N&á", "Á"}},
        TMnemonicCase{"LatinBeforeAccented", {"&N", "&Nár"}, {"&N", "Ná&r"}},
        TMnemonicCase{"AllHeldLosesIt", {"&Ab", "&Ba", "A&b"}, {"&Ab", "&Ba", "Ab"}},
        TMnemonicCase{"AnAmpersandItselfIsNoLetter", {"&&A &B", "&Ab"}, {"&&A &B", "&Ab"}},
        TMnemonicCase{"WithoutAmpersandUntouched", {"&Okna", "Okna"}, {"&Okna", "Okna"}}));
