// The GUI registry's tool bars and tool windows: registration and look-up,
// their life cycle beside the action modules, idle updates, operating modes,
// settings, the visibility menu, the tool visibility of saved views, the
// image size and the lock of the docks.
#include "kernel/app/MapGUI.h"
#include "kernel/app/MapWindows.h"
#include "kernel/app/MapMainForm.h"

#include "kernel/base/MapInterface.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/LogCapture.h"
#include "support/SysAdminDouble.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// One journal for all tools and modules, because what the tests compare is the order of steps
// across different objects. It is global since the registry creates those objects itself.
QStringList Journal;

// Takes the run-time class from the meta-object, so code in a base class names the registered
// class. Each test class needs its own Q_OBJECT, or it would appear under the name of its base.
QString ClassName(const QObject* O) { return QString::fromLatin1(O->metaObject()->className()); }

// A tool that writes its steps into the journal.
template <class Tool>
class TJournaled : public Tool
{
public:
    using Tool::Tool;
    void SetProperties() override { Note("SetProperties"); }
    void Activate() override { Note("Activate"); }
    void Deactivate() override { Note("Deactivate"); }
    void ActivateDependentMode() override { Note("ModeOn"); }
    void DeactivateDependentMode() override { Note("ModeOff"); }
    void RegisterRights(const IRightsRegPtr&) override { Note("Rights"); }
    void UpdateControls() override
    {
        // Written before the exception is thrown, so a raising tool still appears in the journal.
        Note("Update");
        if (Raise)
            throw Exception(QStringLiteral("nástroj nejde obnovit"));
        // The real update has to run as well, since the tests check that it enables and disables
        // the tools.
        Tool::UpdateControls();
    }
    // Set by a test to make the next update of this one tool throw.
    bool Raise = false;

private:
    // An entry is the class and the step joined by a dot, for example "TTbLupa.Update".
    void Note(const char* Step) { Journal << ClassName(this) + QLatin1Char('.') + QLatin1String(Step); }
};

// Qt's meta-object compiler does not take class templates, so Q_OBJECT goes into this plain class
// between the template and the bars used in the tests.
class TTbJournal : public TJournaled<TMapToolBar>
{
    Q_OBJECT

public:
    explicit TTbJournal(QWidget* Owner) : TJournaled<TMapToolBar>(Owner) {}
};

class TTbLupa : public TTbJournal
{
    Q_OBJECT

public:
    explicit TTbLupa(QWidget* Owner) : TTbJournal(Owner) { ToolBar()->setWindowTitle(QStringLiteral("Lupa")); }
};

class TTbAtributy : public TTbJournal
{
    Q_OBJECT

public:
    explicit TTbAtributy(QWidget* Owner) : TTbJournal(Owner)
    {
        // The small initial letter is there for the sorting test: compared by character code it
        // would come after "Bod" and "Lupa", without regard to case it comes first.
        ToolBar()->setWindowTitle(QStringLiteral("atributy"));
    }
};

// A bar the user cannot close, as the main menu.
class TTbMenu : public TTbJournal
{
    Q_OBJECT

public:
    explicit TTbMenu(QWidget* Owner) : TTbJournal(Owner)
    {
        ToolBar()->setWindowTitle(QStringLiteral("Hlavní nabídka"));
        // This flag is what keeps the bar out of the visibility menu and out of the tool
        // visibility of saved views.
        CloseButton = false;
    }
};

class TTwJournal : public TJournaled<TMapToolWindow>
{
    Q_OBJECT

public:
    explicit TTwJournal(QWidget* Owner) : TJournaled<TMapToolWindow>(Owner) {}
};

class TTwBod : public TTwJournal
{
    Q_OBJECT

public:
    explicit TTwBod(QWidget* Owner) : TTwJournal(Owner)
    {
        ToolWin()->setWindowTitle(QStringLiteral("Bod"));
        // A control inside the tool window that can take the keyboard focus, used by the focus
        // test.
        Edit = new QLineEdit(this);
    }
    QLineEdit* Edit;
};

// Puts the steps of an action module into the same journal as those of the tools. Being neither a
// bar nor a window, it also serves as a class that both kinds of tool registration must refuse.
class TModuleJournal : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TModuleJournal(QObject* Owner = nullptr) : TMapActionModule(Owner)
    {
        setObjectName(QStringLiteral("ModuleJournal"));
    }
    void SetProperties() override { Journal << QStringLiteral("Module.SetProperties"); }
    void Activate() override { Journal << QStringLiteral("Module.Activate"); }
    void Deactivate() override { Journal << QStringLiteral("Module.Deactivate"); }
    void RegisterRights(const IRightsRegPtr&) override { Journal << QStringLiteral("Module.Rights"); }
};

// Lets a test choose the control size that fonts and images are derived from, and notes each
// request to open the settings editor.
class TSizeCfgMgr : public ICfgMgr
{
public:
    int32_t GetControlSize() override { return Size; }
    bool EditCfg(uint32_t UserID, const QString& StartFrame) override
    {
        // Holds the user number and the page in one string, so one comparison covers both
        // arguments.
        Edits << QStringLiteral("%1 %2").arg(UserID).arg(StartFrame);
        return true;
    }
    int Size = 100;
    QStringList Edits;
};

// Builds a main window and a registry over it for each test and connects both to a fresh Map,
// which is put back afterwards.
class ToolRegistry : public testing::Test
{
protected:
    void SetUp() override
    {
        Journal.clear();
        // Takes the chance out of any choice the tools make: the result is a third of the bound,
        // for instance 100 for a bound of 300.
        TMapGUITool::RandomBelow = [](int Bound) { return Bound / 3; };
        FSaved = Map;
        Map = std::make_shared<TMapInterface>();
        Cfg = std::make_shared<TSizeCfgMgr>();
        Map->SetCfg(Cfg);
        // The number 4 comes back as the user in the test that opens the settings editor.
        Map->SetSysAdmin(std::make_shared<karbo::test::TSysAdminDouble>(4));
        // The window is made before the registry, which gets its address and places the tools on
        // it.
        Main = std::make_unique<TMapMainForm>();
        Gui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(Gui);
        // The registry's own steps are watched here; the map windows that
        // open at its activation (and ask for updates) are tested apart.
        Gui->SetMapWindows(std::make_shared<TMapWindows>(nullptr));
    }
    void TearDown() override
    {
        // Map shares ownership of the registry, so its reference goes first and the reset after it
        // is what destroys the registry. The main window goes last, because the registry works on
        // it while it lives.
        Map->SetGUI(nullptr);
        Gui.reset();
        Main.reset();
        Map = FSaved;
        AppState = 0;
    }
    // The captions of a menu's items, separators as "-".
    static QStringList Captions(const QMenu& Menu)
    {
        QStringList result;
        for (QAction* a : Menu.actions())
            result << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return result;
    }
    std::shared_ptr<TSizeCfgMgr> Cfg;
    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> Gui;

private:
    IMapInterfacePtr FSaved;
};

} // namespace

TEST_F(ToolRegistry, ToolsOfTheWrongKindAreRefusedAndTheListsStayAsTheyWere)
{
    Gui->RegisterToolBar<TTbLupa>();
    Gui->RegisterToolWindow<TTwBod>();
    try {
        // Caught by hand rather than with EXPECT_THROW, because the message has to be compared
        // too.
        Gui->RegisterToolBar<TTwBod>();
        FAIL() << "a tool window taken for a bar";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Not a TMapToolBar descendant!"));
    }
    try {
        Gui->RegisterToolWindow<TTbLupa>();
        FAIL() << "a bar taken for a tool window";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Not a TMapToolWindow descendant!"));
    }
    EXPECT_THROW(Gui->RegisterToolBar<TModuleJournal>(), Exception);
    // The refused classes left no entry behind: one bar and one window, as before the attempts.
    EXPECT_EQ(Gui->ToolBars().size(), 1);
    EXPECT_EQ(Gui->ToolWindows().size(), 1);
    // Only the two registered tools were made.
    EXPECT_EQ(Main->findChildren<TToolWinHost*>().size(), 1);
}

TEST_F(ToolRegistry, ToolsAreFoundByTheirExactClassAndTheLastInstanceWins)
{
    auto* first = Gui->RegisterToolBar<TTbLupa>();
    // Registering a class twice is allowed and makes a second instance. A look-up by class then
    // returns the later one.
    auto* second = Gui->RegisterToolBar<TTbLupa>();
    auto* other = Gui->RegisterToolBar<TTbAtributy>();
    auto* window = Gui->RegisterToolWindow<TTwBod>();
    EXPECT_NE(first, second);
    EXPECT_EQ(Gui->FindToolBar(TTbLupa::staticMetaObject), second);
    EXPECT_EQ(Gui->FindToolBar(TTbAtributy::staticMetaObject), other);
    // Every bar descends from these, none is of exactly that class.
    EXPECT_EQ(Gui->FindToolBar(TTbJournal::staticMetaObject), nullptr);
    EXPECT_EQ(Gui->FindToolBar(TMapToolBar::staticMetaObject), nullptr);
    EXPECT_EQ(Gui->FindToolWindow(TTwBod::staticMetaObject), window);
    EXPECT_EQ(Gui->FindToolWindow(TMapToolWindow::staticMetaObject), nullptr);
    // The bars are the main window's and named after their class.
    EXPECT_EQ(second->ToolBar()->parentWidget(), Main.get());
    EXPECT_EQ(second->objectName(), QStringLiteral("TTbLupa"));
    // A bar of the class a tool bar asks to be refreshed.
    Journal.clear();
    // The call names only a class; the instance is found through the registry. A single entry in
    // the journal shows that the other bars were not refreshed.
    TMapToolBar::UpdateControlls<TTbAtributy>();
    EXPECT_EQ(Journal, QStringList{QStringLiteral("TTbAtributy.Update")});
}

TEST_F(ToolRegistry, ToolsAndModulesGoThroughTheirStepsInOrder)
{
    Gui->RegisterActionModule<TModuleJournal>();
    Gui->RegisterToolWindow<TTwBod>();
    Gui->RegisterToolBar<TTbLupa>();
    // A null registrar is enough here, since the journal classes only note the call and do not use
    // it.
    Gui->RegisterRights(nullptr);
    Gui->LoadConfiguration(TMapCfgStorage::Create());
    Gui->Activate();
    Gui->Deactivate();
    // Registration ran module, window, bar, yet the steps run bars, windows, modules, so the order
    // follows the kind and not the time of registration. Activation is the exception: the modules
    // go first, before the tools. SetProperties comes from LoadConfiguration.
    EXPECT_EQ(Journal, (QStringList{"TTbLupa.Rights", "TTwBod.Rights", "Module.Rights",
                                    "TTbLupa.SetProperties", "TTwBod.SetProperties", "Module.SetProperties",
                                    "Module.Activate", "TTbLupa.Activate", "TTwBod.Activate",
                                    "TTbLupa.Deactivate", "TTwBod.Deactivate", "Module.Deactivate"}));
    // The registry frees what it owns.
    QPointer<QToolBar> bar = qobject_cast<TMapToolBar*>(Gui->FindToolBar(TTbLupa::staticMetaObject))->ToolBar();
    // QPointer turns null when its object is deleted, so it can be asked after the registry is
    // gone, where a plain pointer would dangle.
    QPointer<TMapToolWindow> window = Gui->FindToolWindow(TTwBod::staticMetaObject);
    // Map holds a reference too; with it left in place the reset below would not destroy the
    // registry.
    Map->SetGUI(nullptr);
    Gui.reset();
    EXPECT_TRUE(bar.isNull());
    EXPECT_TRUE(window.isNull());
}

TEST_F(ToolRegistry, ABusyProgramDisablesEveryToolAndItsMenuAndARaisingToolIsLogged)
{
    karbo::test::LogCapture log;
    auto* lupa = Gui->RegisterToolBar<TTbLupa>();
    auto* atributy = Gui->RegisterToolBar<TTbAtributy>();
    auto* bod = Gui->RegisterToolWindow<TTwBod>();
    Gui->Activate();
    SetAppState(2);
    // The refresh is asked for here and the results are checked after the events have been
    // processed, so both calls are needed before looking at the tools.
    Gui->RefreshControls();
    QCoreApplication::processEvents();
    EXPECT_FALSE(lupa->ToolBar()->isEnabled());
    EXPECT_FALSE(atributy->ToolBar()->isEnabled());
    EXPECT_FALSE(bod->ToolWin()->isEnabled());
    EXPECT_FALSE(Main->ToolMenuEnabled());
    // The same state number has to be taken back, or the tools would stay disabled in the second
    // half.
    ResetAppState(2);
    lupa->Raise = true;
    Journal.clear();
    Gui->RefreshControls();
    QCoreApplication::processEvents();
    // The first tool throws, and the two after it are updated all the same: each tool's failure is
    // handled by itself.
    EXPECT_EQ(Journal, (QStringList{"TTbLupa.Update", "TTbAtributy.Update", "TTwBod.Update"}));
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral("TTbLupa.UpdateControls: nástroj nejde obnovit")});
    EXPECT_TRUE(atributy->ToolBar()->isEnabled());
    EXPECT_TRUE(bod->ToolWin()->isEnabled());
    EXPECT_TRUE(Main->ToolMenuEnabled());
}

TEST_F(ToolRegistry, ModesShowAndHideTheToolsThatFollowThemAndOthersAreLeftAlone)
{
    auto* lupa = Gui->RegisterToolBar<TTbLupa>();
    auto* bod = Gui->RegisterToolWindow<TTwBod>();
    auto* atributy = Gui->RegisterToolBar<TTbAtributy>();
    lupa->DependentModes.Include(omIdent);
    bod->DependentModes.Include(omIdent);
    // With AutoHide off a mode still shows the window but does not take it away again.
    bod->AutoHide = false;
    Gui->ShowDependedTools(omIdent);
    EXPECT_TRUE(lupa->ToolVisible());
    EXPECT_TRUE(bod->ToolVisible());
    EXPECT_FALSE(atributy->ToolVisible());
    Gui->HideDependedTools(omIdent);
    EXPECT_FALSE(lupa->ToolVisible());
    // The window stays, although the journal shows that its ModeOff step was called like that of
    // the bar.
    EXPECT_TRUE(bod->ToolVisible());
    EXPECT_EQ(Journal, (QStringList{"TTbLupa.ModeOn", "TTwBod.ModeOn", "TTbLupa.ModeOff", "TTwBod.ModeOff"}));
    // A mode no tool follows, and a number beyond the modes, touch nothing.
    Journal.clear();
    Gui->ShowDependedTools(omZoom);
    // The number is cast to the mode type only to reach past the known modes. The look-up has to
    // treat it as a mode that no tool follows.
    Gui->HideDependedTools(TOperatingModeType(56));
    EXPECT_TRUE(Journal.isEmpty());
    EXPECT_TRUE(bod->ToolVisible());
    EXPECT_FALSE(atributy->ToolVisible());
}

TEST_F(ToolRegistry, TheRegistryInterfaceReachesTheToolsThatFollowAMode)
{
    auto* lupa = Gui->RegisterToolBar<TTbLupa>();
    lupa->DependentModes.Include(omIdent);
    // The calls go through the interface pointer, as from code that knows the registry only as
    // IMapGUI.
    const IMapGUIPtr gui = Gui;
    gui->ShowDependedTools(omIdent);
    EXPECT_TRUE(lupa->ToolVisible());
    EXPECT_FALSE(gui->IsFocusedToolWindow());
    gui->HideDependedTools(omIdent);
    EXPECT_FALSE(lupa->ToolVisible());
    EXPECT_EQ(Journal, (QStringList{"TTbLupa.ModeOn", "TTbLupa.ModeOff"}));
}

TEST_F(ToolRegistry, PlacesVisibilityAndTheLockRoundTripThroughTheDesktopStorage)
{
    auto* lupa = Gui->RegisterToolBar<TTbLupa>();
    auto* bod = Gui->RegisterToolWindow<TTwBod>();
    Gui->LoadConfiguration(TMapCfgStorage::Create());
    // Dock 2 is the left one and dock 3 the right one, as the areas checked after loading show.
    lupa->SetCurrentDock(2);
    lupa->SetToolVisible(true);
    // The right dock is made one of the window's permitted places before the window is put there.
    bod->SetDockPlaces(DockAreaBit(3));
    bod->SetCurrentDock(3);
    bod->SetToolVisible(true);
    // Locked before saving, so the lock is part of what is stored along with the places.
    Gui->SetLockTools(true);
    EXPECT_FALSE(lupa->ToolBar()->isMovable());
    EXPECT_FALSE(bod->ToolWin()->features() & QDockWidget::DockWidgetMovable);
    // Locked tools can still be closed.
    EXPECT_TRUE(bod->ToolWin()->features() & QDockWidget::DockWidgetClosable);
    const auto saved = TMapCfgStorage::Create();
    Gui->SaveConfiguration(saved);
    // The default of -9 is no dock, so it cannot be mistaken for a stored value.
    EXPECT_EQ(saved->ReadInteger(QStringLiteral("ToolBars\\Map\\TTbLupa"), QStringLiteral("CurrentDock"), -9), 2);
    EXPECT_TRUE(saved->ReadBoolean(QStringLiteral("ToolBars\\Map\\TTbLupa"), QStringLiteral("Visible"), false));
    EXPECT_EQ(saved->ReadInteger(QStringLiteral("ToolWins\\Map\\TTwBod"), QStringLiteral("CurrentDock"), -9), 3);
    EXPECT_TRUE(saved->ReadBoolean(QStringLiteral("Docks\\Map"), QStringLiteral("LockTools"), false));

    // The next run's registry takes the places back.
    Map->SetGUI(nullptr);
    // The old registry has to go before its main window is replaced in the next line, since it
    // points to that window.
    Gui.reset();
    Main = std::make_unique<TMapMainForm>();
    Gui = std::make_shared<TMapGUI>(Main.get());
    Map->SetGUI(Gui);
    lupa = Gui->RegisterToolBar<TTbLupa>();
    bod = Gui->RegisterToolWindow<TTwBod>();
    auto* atributy = Gui->RegisterToolBar<TTbAtributy>();
    // The tools are registered first, because loading hands the stored places to the tools that
    // are in the registry at that time.
    Gui->LoadConfiguration(saved);
    EXPECT_EQ(lupa->CurrentDock(), 2);
    EXPECT_EQ(Main->toolBarArea(lupa->ToolBar()), Qt::LeftToolBarArea);
    EXPECT_TRUE(lupa->ToolVisible());
    EXPECT_EQ(bod->CurrentDock(), 3);
    EXPECT_EQ(Main->dockWidgetArea(bod->ToolWin()), Qt::RightDockWidgetArea);
    EXPECT_TRUE(bod->ToolVisible());
    EXPECT_TRUE(Gui->LockTools());
    EXPECT_FALSE(lupa->ToolBar()->isMovable());
    // The lock belongs to the registry and not to single tools, so it also holds for a bar that
    // has no stored settings.
    EXPECT_FALSE(atributy->ToolBar()->isMovable());
    EXPECT_FALSE(bod->ToolWin()->features() & QDockWidget::DockWidgetMovable);
    // A bar without stored settings keeps its defaults: top, hidden.
    EXPECT_EQ(atributy->CurrentDock(), 0);
    EXPECT_FALSE(atributy->ToolVisible());
}

TEST_F(ToolRegistry, TheVisibilityMenuListsTheToolsTheUserMayCloseSortedByCaption)
{
    TAplikRes res;
    // Set before the menu is built, because the font of the items is worked out from it while they
    // are created.
    Cfg->Size = 150;
    auto* lupa = Gui->RegisterToolBar<TTbLupa>();
    auto* atributy = Gui->RegisterToolBar<TTbAtributy>();
    Gui->RegisterToolBar<TTbMenu>();
    auto* bod = Gui->RegisterToolWindow<TTwBod>();
    atributy->SetToolVisible(true);
    // An image index of its own replaces the checked or unchecked image that the other items
    // carry.
    bod->ImageIndex = 42;
    QMenu menu;
    // An item that was there before must be gone after the filling, which shows that the menu is
    // emptied first.
    menu.addAction(QStringLiteral("stará položka"));
    Gui->CreateMenuVisibilityItems(&menu);
    // Without regard to case; no main menu bar.
    EXPECT_EQ(Captions(menu), (QStringList{"atributy", "Bod", "Lupa", "-", "Uzamknout panely nástrojů"}));
    const QList<QAction*> items = menu.actions();
    EXPECT_EQ(items[0]->toolTip(), QStringLiteral("Zobrazí/skryje nástroj \"atributy\""));
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[0]->property("ImageIndex").toInt(), CheckedMenuImage);
    EXPECT_FALSE(items[2]->isChecked());
    EXPECT_EQ(items[2]->property("ImageIndex").toInt(), UncheckedMenuImage);
    // A tool with an image of its own shows it.
    EXPECT_EQ(items[1]->property("ImageIndex").toInt(), 42);
    EXPECT_FALSE(items[1]->icon().isNull());
    // The font of the user's control size (8 points at 100).
    EXPECT_EQ(items[0]->font().pointSize(), 12);
    EXPECT_EQ(items[4]->property("ImageIndex").toInt(), LockToolsImage);
    EXPECT_FALSE(items[4]->isChecked());

    // The items show and hide their tools; the last one locks them.
    items[2]->trigger();
    EXPECT_TRUE(lupa->ToolVisible());
    // The item was checked, so triggering it hides the bar; the item for "Lupa" above was
    // unchecked and showed its bar.
    items[0]->trigger();
    EXPECT_FALSE(atributy->ToolVisible());
    items[4]->trigger();
    EXPECT_TRUE(Gui->LockTools());
    EXPECT_FALSE(lupa->ToolBar()->isMovable());

    // A hidden tool is not offered; the lock item shows the lock.
    bod->Hidden = true;
    // The second filling replaces the first one. The actions in items belong to the old content
    // and are not used from here on.
    Gui->CreateMenuVisibilityItems(&menu);
    EXPECT_EQ(Captions(menu), (QStringList{"atributy", "Lupa", "-", "Uzamknout panely nástrojů"}));
    EXPECT_TRUE(menu.actions().last()->isChecked());
}

TEST_F(ToolRegistry, TheToolsMenusAndTheDocksMenuAreFilledByTheRegistry)
{
    // Qt calls createPopupMenu by itself and it is not public, so this local class opens it to the
    // test. It adds nothing else.
    class TMenuMainForm : public TMapMainForm
    {
    public:
        using TMapMainForm::createPopupMenu;
    };
    // The fixture's window is of the plain class, so window and registry are built anew, in the
    // same order as in TearDown and SetUp.
    Map->SetGUI(nullptr);
    Gui.reset();
    Main = std::make_unique<TMenuMainForm>();
    Gui = std::make_shared<TMapGUI>(Main.get());
    Map->SetGUI(Gui);
    auto* lupa = Gui->RegisterToolBar<TTbLupa>();
    Gui->RegisterToolWindow<TTwBod>();
    auto* form = static_cast<TMenuMainForm*>(Main.get());
    // The caller owns the menu that createPopupMenu returns, hence the unique_ptr.
    std::unique_ptr<QMenu> docks(form->createPopupMenu());
    ASSERT_NE(docks, nullptr);
    EXPECT_EQ(Captions(*docks), (QStringList{"Bod", "Lupa", "-", "Uzamknout panely nástrojů"}));
    // A tool's own "Zobrazit nástroje" is filled the same way as it opens.
    Q_EMIT lupa->mniShowTools->aboutToShow();
    EXPECT_EQ(Captions(*lupa->mniShowTools), (QStringList{"Bod", "Lupa", "-", "Uzamknout panely nástrojů"}));
    // While a tracked process runs the docks offer no menu.
    Gui->Activate();
    SetAppState(2);
    Gui->RefreshControls();
    QCoreApplication::processEvents();
    // Null means that no menu is shown. It is the state that decides: the tools are still
    // registered.
    EXPECT_EQ(form->createPopupMenu(), nullptr);
}

TEST_F(ToolRegistry, SavedViewsKeepWhichToolsAreShown)
{
    auto* lupa = Gui->RegisterToolBar<TTbLupa>();
    auto* menuBar = Gui->RegisterToolBar<TTbMenu>();
    auto* bod = Gui->RegisterToolWindow<TTwBod>();
    // The bar is shown and the window left hidden, so the document holds one true and one false
    // value to tell apart.
    lupa->SetToolVisible(true);
    menuBar->SetToolVisible(true);
    const IXmlDocumentPtr doc = Gui->GetToolVisibility();
    const IXmlNodePtr root = doc->DocumentElement();
    ASSERT_EQ(root->Name(), QStringLiteral("tools"));
    // The two groups come in a fixed order, bars first and windows second, even if a group has a
    // single tool.
    ASSERT_EQ(root->ChildCount(), 2);
    const IXmlNodePtr bars = root->GetChildNodes(0);
    const IXmlNodePtr wins = root->GetChildNodes(1);
    EXPECT_EQ(bars->Name(), QStringLiteral("ld-item"));
    EXPECT_EQ(bars->ReadStr(QStringLiteral("name"), 0, {}), QStringLiteral("ToolBars"));
    EXPECT_EQ(bars->ReadStr(QStringLiteral("caption"), 0, {}), QStringLiteral("Nástrojové panely"));
    EXPECT_EQ(wins->ReadStr(QStringLiteral("name"), 0, {}), QStringLiteral("ToolWins"));
    EXPECT_EQ(wins->ReadStr(QStringLiteral("caption"), 0, {}), QStringLiteral("Nástrojová okna"));
    // Only the bar the user may close; its values in the order name,
    // caption, draw.
    ASSERT_EQ(bars->NameCount(QStringLiteral("ld-item")), 1);
    const IXmlNodePtr item = bars->Find(QStringLiteral("ld-item"));
    ASSERT_EQ(item->ChildCount(), 3);
    EXPECT_EQ(item->GetChildNodes(0)->Name(), QStringLiteral("name"));
    EXPECT_EQ(item->GetChildNodes(1)->Name(), QStringLiteral("caption"));
    EXPECT_EQ(item->GetChildNodes(2)->Name(), QStringLiteral("draw"));
    EXPECT_EQ(item->ReadStr(QStringLiteral("name"), 0, {}), QStringLiteral("TTbLupa"));
    EXPECT_EQ(item->ReadStr(QStringLiteral("caption"), 0, {}), QStringLiteral("Lupa"));
    EXPECT_TRUE(item->ReadBoolean(QStringLiteral("draw"), 0, false));
    // The default is true, so a false result has to come from the document.
    EXPECT_FALSE(wins->Find(QStringLiteral("ld-item"))->ReadBoolean(QStringLiteral("draw"), 0, true));

    // The document read back from its text sets the tools again; names
    // compare without regard to case, and tools it does not name are left.
    QString text;
    doc->SaveToXml(text);
    // Both tools are set to the opposite of what was saved, so the restore has to change each of
    // them.
    lupa->SetToolVisible(false);
    bod->SetToolVisible(true);
    Gui->SetToolVisibility(TXmlDocument::CreateFromXml(text));
    EXPECT_TRUE(lupa->ToolVisible());
    EXPECT_FALSE(bod->ToolVisible());
    const IXmlDocumentPtr other = TXmlDocument::CreateFromXml(QStringLiteral(
        "<tools><ld-item><name>toolbars</name><ld-item><name>ttblupa</name><draw>false</draw></ld-item>"
        "<ld-item><name>TTbMenu</name><draw>false</draw></ld-item></ld-item></tools>"));
    // Stops here if the text above was not read as a document, since the calls below need one.
    ASSERT_NE(other, nullptr);
    bod->SetToolVisible(true);
    Gui->SetToolVisibility(other);
    EXPECT_FALSE(lupa->ToolVisible());
    // The document asks to hide this bar, but a bar the user may not close is not touched by a
    // saved view.
    EXPECT_TRUE(menuBar->ToolVisible());
    // There is no group of windows in this document, so the window keeps the state it was given
    // just before.
    EXPECT_TRUE(bod->ToolVisible());
}

struct ImageSizeCase
{
    int ControlSize;
    int Pixels;
};

void PrintTo(const ImageSizeCase& c, std::ostream* os) { *os << "size" << c.ControlSize; }

// The fixture already brings testing::Test as a base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class ToolImageSize : public ToolRegistry, public testing::WithParamInterface<ImageSizeCase>
{
};

TEST_P(ToolImageSize, TheGuiImagesFollowTheControlSize)
{
    TAplikRes res;
    Cfg->Size = GetParam().ControlSize;
    // The size was changed after the registry had been built, so it has to be told to read the
    // setting again.
    Gui->RefreshCfg();
    EXPECT_EQ(res.ImagesGUI.Width(), GetParam().Pixels);
    EXPECT_EQ(res.ImagesGUI.Height(), GetParam().Pixels);
    EXPECT_TRUE(res.ImagesGUI.Loaded());
    // The status bar's menu follows the same size.
    EXPECT_EQ(Main->StatusBarCfgMnu()->font().pointSize(), ToolFontPointSize(GetParam().ControlSize));
}

// The images are 16 pixels at size 100 and grow in proportion, rounded to the nearest pixel: 150
// gives 24, 110 gives 17.6 and so 18, 80 gives 12.8 and so 13.
INSTANTIATE_TEST_SUITE_P(Sizes, ToolImageSize,
                         testing::Values(ImageSizeCase{100, 16}, ImageSizeCase{150, 24}, ImageSizeCase{110, 18},
                                         ImageSizeCase{80, 13}),
                         [](const testing::TestParamInfo<ImageSizeCase>& Info) {
                             // gtest allows no spaces or signs in a test name, so the case is
                             // named like "size110".
                             return "size" + std::to_string(Info.param.ControlSize);
                         });

TEST_F(ToolRegistry, RefreshesReachTheToolsOfTheRegistry)
{
    auto* lupa = Gui->RegisterToolBar<TTbLupa>();
    // A plain control that knows nothing of the control size itself; its font can only change
    // because the bar passes the size on.
    auto* edit = new QLineEdit(lupa->ToolBar());
    edit->setObjectName(QStringLiteral("edit"));
    lupa->ToolBar()->addWidget(edit);
    Cfg->Size = 150;
    Gui->RefreshCfg();
    EXPECT_EQ(lupa->CurrentControlSize, 150);
    // The same rule as for the menu: 8 * 150 / 100 = 12 points.
    EXPECT_EQ(edit->font().pointSize(), 12);
}

TEST_F(ToolRegistry, AFocusedControlOfAToolWindowIsKnown)
{
    auto* bod = Gui->RegisterToolWindow<TTwBod>();
    Main->show();
    bod->SetToolVisible(true);
    // A widget gets the focus only in the active window, so the tool window is activated before
    // the focus is set.
    QApplication::setActiveWindow(bod->ToolWin());
    bod->Edit->setFocus();
    QCoreApplication::processEvents();
    // Some platforms without a real window system give no focus at all. The test is then skipped,
    // since the registry would have nothing to recognise.
    if (QApplication::focusWidget() != bod->Edit)
        GTEST_SKIP() << "the platform gives no focus";
    EXPECT_TRUE(Gui->IsFocusedToolWindow());
    // A control outside every tool window: focus somewhere in the program must not be enough for a
    // positive answer.
    QLineEdit outside;
    outside.show();
    QApplication::setActiveWindow(&outside);
    outside.setFocus();
    QCoreApplication::processEvents();
    // Confirms that the focus really moved; otherwise the last check would still be looking at the
    // tool window's own control.
    ASSERT_EQ(QApplication::focusWidget(), &outside);
    EXPECT_FALSE(Gui->IsFocusedToolWindow());
}

TEST_F(ToolRegistry, TheStatusBarPropertiesOpenTheEditorAtTheStatusBarPage)
{
    EXPECT_EQ(Main->StatusBarCfgMnu()->text(), QStringLiteral("Vlastnosti"));
    EXPECT_EQ(Main->StatusBarCfgMnu()->toolTip(), QStringLiteral("Nastavení vlastností stavového řádku"));
    Main->StatusBarCfgMnu()->trigger();
    // The leading 4 is the user number given to the administration in SetUp; the rest is the page
    // at which the editor opens.
    EXPECT_EQ(Cfg->Edits, QStringList{QStringLiteral("4 Environment\\Statusbar")});
}

#include "MapToolRegistryTest.moc"
