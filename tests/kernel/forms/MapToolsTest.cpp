/*
 * Exercises the dockable tool window and tool bar bases through two small probe classes, with
 * fakes in place of the services that the tools reach through the global Map. The fixture builds
 * the fakes, publishes them in a Registry and creates each probe on first use, so a test can
 * adjust the fakes before the tool exists. Tests then change a fake or trigger a menu item and
 * look at the tool's state, its stored settings or what the fake recorded. The probes declare
 * Q_OBJECT in a source file, which is why the moc file is included at the end.
 */
#include "kernel/base/MapInterface.h"
#include "kernel/forms/MapToolBar.h"
#include "kernel/forms/MapToolWindow.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/EmptyRegistry.h"
#include "support/SysAdminDouble.h"
#include "ToolTreeProbe.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// ---- doubles of the services the tools call -----------------------------------

class FakeActions : public IMapActions
{
public:
    void RegisterAction(QAction* Action) override { Registered << Action; }
    // Returns the first action whose object name matches exactly, or null when there is none;
    // AddActionItem is tested against both outcomes.
    QAction* Find(const QString& Name) override
    {
        for (QAction* a : Registered)
            if (a->objectName() == Name)
                return a;
        return nullptr;
    }
    QList<QAction*> Registered;
};

class FakeMainForm : public IMapMainForm
{
public:
    QMainWindow Window;
    // Initialised from the address of Window, so it must be declared after it. Window owns the
    // widget as its parent, so nothing here deletes it.
    QWidget* Client = new QWidget(&Window);
    FakeMainForm()
    {
        Window.setCentralWidget(Client);
        Window.resize(800, 600);
    }
    QMainWindow* GetForm() override { return &Window; }
    QWidget* Control() override { return Client; }
};

class FakeGUI : public IMapGUI
{
public:
    FakeActions Actions;
    FakeMainForm Main;
    QObject* Bar = nullptr;
    int VisibilityFills = 0;
    void RefreshCfg() override {}
    IMapActions* GetActions() override { return &Actions; }
    IMapMainForm* GetMainForm() override { return &Main; }
    void CreateMenuVisibilityItems(QMenu* Menu) override
    {
        ++VisibilityFills;
        Menu->addAction(QStringLiteral("Nástroje"));
    }
    QObject* FindToolBar(const QMetaObject& Class) override
    {
        // Passes the bar on only if its class is Class or derives from it; a missing bar and a bar
        // of another class both give null.
        return Bar && Bar->metaObject()->inherits(&Class) ? Bar : nullptr;
    }
};

class FakeCfgMgr : public ICfgMgr
{
public:
    TMapAngleFormat Angle = afDeg;
    // Control size in percent: 150 makes a 60 pixel wide edit 90 pixels wide.
    int Size = 100;
    QList<std::pair<uint32_t, QString>> Edits;
    TMapAngleFormat GetAngleFormat() override { return Angle; }
    int32_t GetControlSize() override { return Size; }
    bool EditCfg(uint32_t UserID, const QString& StartFrame) override
    {
        Edits.append({UserID, StartFrame});
        return true;
    }
};

class FakeRights : public IRightsMgr
{
public:
    QStringList Held;
    bool HasRight(const QString& Name) override { return Held.contains(Name); }
    TDateTime GetUpdateTime() override { return 1; }
};

class FakeProcess : public IProcessControlMgr
{
public:
    bool Running = false;
    bool Abort = false;
    bool GetRunning() override { return Running; }
    // A set Abort flag counts only while a process is running.
    bool Aborted() override { return Running && Abort; }
    void SetAbort(bool Value) override { Abort = Value; }
};

class Registry : public TEmptyRegistry
{
public:
    // The service pointers are public and the getters read them on each call, so a test can swap
    // or clear a service after the tools have been created.
    IMapGUIPtr Gui;
    ICfgMgrPtr Cfg;
    ISysAdminMgrPtr Admin;
    IProcessControlMgrPtr Process;
    IMapGUIPtr GetGUI() const override { return Gui; }
    ICfgMgrPtr GetCfg() const override { return Cfg; }
    ISysAdminMgrPtr GetSysAdmin() const override { return Admin; }
    IProcessControlMgrPtr GetProcessControl() const override { return Process; }
};

// ---- the tools under test ---------------------------------------------------------

class TTwProbe : public TMapToolWindow
{
    Q_OBJECT
public:
    explicit TTwProbe(QWidget* Owner) : TMapToolWindow(Owner) {}
    void DoOnCreate() override
    {
        auto* a = new QAction(QStringLiteral("Akce"), TWActions);
        a->setObjectName(QStringLiteral("actProbe"));
        Edit = new QLineEdit(this);
        // The width of 60 is the starting value for the scaling test, which expects 90 at 150
        // percent.
        Edit->resize(60, 20);
        Tree = NewProbeTree(this);
    }
    // Records each old and new pair, so tests can check both the values and how often the hook
    // ran.
    void AngleFormatChanged(TMapAngleFormat Old, TMapAngleFormat New) override { Changes.append({Old, New}); }
    QList<std::pair<TMapAngleFormat, TMapAngleFormat>> Changes;
    QLineEdit* Edit = nullptr;
    QWidget* Tree = nullptr;
};

class TTbProbe : public TMapToolBar
{
    Q_OBJECT
public:
    explicit TTbProbe(QWidget* Owner) : TMapToolBar(Owner) {}
    void DoOnCreate() override
    {
        TMapToolBar::DoOnCreate();
        auto* a = new QAction(QStringLiteral("Lupa"), TBActions);
        a->setObjectName(QStringLiteral("actZoom"));
        Combo = new QComboBox(ToolBar());
        // Starting value for the scaling test: 200 becomes 160 at 80 percent.
        Combo->view()->setMinimumWidth(200);
        ToolBar()->addWidget(Combo);
    }
    void UpdateControls() override
    {
        // Counts the call before handing it to the base class, so the bar still refreshes as
        // usual.
        ++Updates;
        TMapToolBar::UpdateControls();
    }
    int Updates = 0;
    QComboBox* Combo = nullptr;
};

class MapTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Replaces chance with the middle of the range, so that floating places are repeatable.
        // The hook is static; setting it here before each test also replaces one that an earlier
        // test of this fixture installed.
        TMapGUITool::RandomBelow = [](int Bound) { return Bound / 2; };
        registry = std::make_shared<Registry>();
        gui = std::make_shared<FakeGUI>();
        cfg = std::make_shared<FakeCfgMgr>();
        process = std::make_shared<FakeProcess>();
        registry->Gui = gui;
        registry->Cfg = cfg;
        registry->Admin = std::make_shared<karbo::test::TSysAdminDouble>(7);
        registry->Process = process;
        Map = registry;
        main = &gui->Main.Window;
    }
    void TearDown() override
    {
        // The tools go first, while Map still leads to the services and the main window that owns
        // them is alive. Deleting a null pointer does nothing, so a test that never created a tool
        // needs no special case.
        delete window;
        delete bar;
        Map.reset();
    }
    // Creates the window on the first call and returns the same one afterwards. The moment of that
    // call matters: creation draws the floating place and registers the probe's action.
    TTwProbe* Window()
    {
        if (!window)
            window = TMapToolWindow::Create<TTwProbe>(main);
        return window;
    }
    TTbProbe* Bar()
    {
        if (!bar)
            bar = TMapToolBar::Create<TTbProbe>(main);
        return bar;
    }
    // Looks a menu item up by object name at any depth. A submenu carries its name on the QMenu
    // but its caption and hint on the menu's action, hence the second search, which returns
    // menuAction().
    static QAction* Item(QMenu* Menu, const QString& Name)
    {
        for (QAction* a : Menu->findChildren<QAction*>())
            if (a->objectName() == Name)
                return a;
        for (QMenu* m : Menu->findChildren<QMenu*>())
            if (m->objectName() == Name)
                return m->menuAction();
        return nullptr;
    }
    std::shared_ptr<Registry> registry;
    std::shared_ptr<FakeGUI> gui;
    std::shared_ptr<FakeCfgMgr> cfg;
    std::shared_ptr<FakeProcess> process;
    QMainWindow* main = nullptr;
    TTwProbe* window = nullptr;
    TTbProbe* bar = nullptr;
};

// ---- menus --------------------------------------------------------------------

struct MenuText
{
    const char* item;
    const char* caption;
    const char* hint;
};

TEST_F(MapTools, MenusCarryTheirCaptionsAndHints)
{
    const MenuText windowItems[] = {
        {"mniShowTools", "Zobrazit nástroje", "Zobrazit / skrýt panely nástrojů"},
        {"AutoShowMnu", "Automaticky zobrazovat okno", "Automaticky zobrazovat panel s nástroji při zahájení režimu"},
        {"AutoHideMnu", "Automaticky skrývat okno", "Automaticky skrývat panel s nástroji při ukončení režimu"},
        {"mniDockableTo", "Přichytávat okno", ""},
        {"mniTopDockable", "Nahoře", ""},
        {"mniBottomDockable", "Dole", ""},
        {"mniLeftDockable", "Vlevo", ""},
        {"mniRightDockable", "Vpravo", ""},
        {"mniStretch", "Dynamická velikost", ""},
        {"mniAngleFormat", "Formát úhlů", ""},
        {"mniCfg", "Vlastnosti", "Nastavení vlastností"}};
    for (const MenuText& m : windowItems) {
        QAction* a = Item(Window()->TWXPopupMenu(), QString::fromLatin1(m.item));
        ASSERT_NE(a, nullptr) << m.item;
        EXPECT_EQ(a->text(), QString::fromUtf8(m.caption)) << m.item;
        // An empty hint in the table means that the tooltip is not checked. QAction answers with
        // its own text when no tooltip was set, so comparing with an empty string would fail.
        if (*m.hint) {
            EXPECT_EQ(a->toolTip(), QString::fromUtf8(m.hint)) << m.item;
        }
    }
    const MenuText barItems[] = {
        {"MniShowTools", "Zobrazit nástroje", "Zobrazit / skrýt panely nástrojů"},
        {"AutoShowMnu", "Automaticky zobrazovat panel", "Automaticky zobrazovat panel s nástroji při zahájení režimu"},
        {"AutoHideMnu", "Automaticky skrývat panel", "Automaticky skrývat panel s nástroji při ukončení režimu"},
        {"mniDockableTo", "Přichytávat panel", "Povolí přichytávání panelu k okrajům hlavního okna"},
        {"mniShrinkMode", "Víceřádkový panel",
         "Zobrazují se vždy všechny položky v panelu za cenu zvýšení počtu řádků panelu"},
        {"mniAngleFormat", "Formát úhlů", "Formát zadávaných úhlů"},
        {"CfgMnu", "Vlastnosti", "Nastavení vlastností"}};
    for (const MenuText& m : barItems) {
        QAction* a = Item(Bar()->TBXPopupMenu(), QString::fromLatin1(m.item));
        ASSERT_NE(a, nullptr) << m.item;
        EXPECT_EQ(a->text(), QString::fromUtf8(m.caption)) << m.item;
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(m.hint)) << m.item;
    }
    QStringList formats;
    // The order matters to other tests, which address AngleFormatItems by index: 0 is the common
    // format and 2 is radians.
    for (QAction* a : Window()->mniAngleFormat->actions())
        formats << a->text();
    EXPECT_EQ(formats, (QStringList{QStringLiteral("společný"), QStringLiteral("ve stupních"),
                                    QStringLiteral("v radiánech"), QStringLiteral("v gradech")}));
    EXPECT_EQ(Window()->mniCfg->property("ImageIndex").toInt(), 72);
    EXPECT_FALSE(Window()->mniAngleFormat->menuAction()->isVisible());
    EXPECT_FALSE(Bar()->mniShrinkMode->isVisible());
}

TEST_F(MapTools, AutoItemsOnlyWithDependentModesAndCheckImages)
{
    TTwProbe* w = Window();
    // MenuPopup brings the items up to date with the tool's state, so it is called again after the
    // changes below. Without a dependent mode the two automatic items have nothing to act on and
    // stay hidden.
    w->MenuPopup();
    EXPECT_FALSE(w->AutoShowMnu->isVisible());
    EXPECT_FALSE(w->AutoHideMnu->isVisible());
    w->DependentModes.Include(omIdent);
    w->AutoHide = false;
    w->SetDockPlaces(DockAreaBit(2));
    w->MenuPopup();
    EXPECT_TRUE(w->AutoShowMnu->isVisible());
    EXPECT_TRUE(w->AutoShowMnu->isChecked());
    EXPECT_FALSE(w->AutoHideMnu->isChecked());
    // Checked items carry image 521 and unchecked ones 0, here for place 2 against place 0 and for
    // the common angle format.
    EXPECT_EQ(w->AutoShowMnu->property("ImageIndex").toInt(), 521);
    EXPECT_EQ(w->AutoHideMnu->property("ImageIndex").toInt(), 0);
    EXPECT_EQ(w->DockableItems[2]->property("ImageIndex").toInt(), 521);
    EXPECT_EQ(w->DockableItems[0]->property("ImageIndex").toInt(), 0);
    EXPECT_EQ(w->AngleFormatItems[0]->property("ImageIndex").toInt(), 521);
    // AutoHide was set to false above, so one trigger turns it to true.
    w->AutoHideMnu->trigger();
    EXPECT_TRUE(w->AutoHide);
}

TEST_F(MapTools, ShowToolsIsFilledByTheGuiRegistry)
{
    // The signal is sent by hand, as opening the submenu would do; its content is requested from
    // the GUI service only at that moment.
    Q_EMIT Window()->mniShowTools->aboutToShow();
    EXPECT_EQ(gui->VisibilityFills, 1);
    EXPECT_EQ(Window()->mniShowTools->actions().size(), 1);
}

// What the user sees of a floating tool window: its host as the screen
// gets it, with the frame's own texts painted.
TEST_F(MapTools, AFloatingWindowPaintsItsContents)
{
    main->resize(600, 400);
    main->show();
    TTwProbe* w = Window();
    auto* text = new QLabel(QStringLiteral("IDENTIFIKACE"), w);
    QFont big = text->font();
    big.setPointSize(16);
    big.setBold(true);
    text->setFont(big);
    // Fixed black on white keeps the pixel count below independent of the desktop's palette.
    text->setStyleSheet(QStringLiteral("color: black; background: white"));
    text->setGeometry(0, 0, 200, 40);
    w->SetToolVisible(true);
    QApplication::processEvents();
    QWidget* host = w->FloatingWidget();
    ASSERT_TRUE(host && host->isVisible());
    EXPECT_TRUE(w->isVisible()) << "the frame inside the host is shown";
    EXPECT_TRUE(text->isVisible());
    // The host may put a title or border around the frame, so the label's area is looked for at
    // the frame's position inside the host picture.
    const QPoint at = w->mapTo(host, QPoint(0, 0));
    // Counts pixels darker than grey level 100 in the 200 by 40 area of the label, cut off at the
    // picture's edges. A null image has no height and gives 0.
    const auto darkIn = [&](const QImage& Shot) {
        int dark = 0;
        for (int y = at.y(); y < std::min(Shot.height(), at.y() + 40); ++y)
            for (int x = at.x(); x < std::min(Shot.width(), at.x() + 200); ++x)
                dark += qGray(Shot.pixel(x, y)) < 100;
        return dark;
    };
    EXPECT_GT(darkIn(host->grab().toImage()), 100) << "the label's text is not in the host's picture";
    // On a real display also the pixels the X server holds for the window.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QImage screen;
        // The window system may paint late, so the screen is polled up to 50 times with a 20 ms
        // sleep, about a second of sleeping at most. The image starts out null, which counts as 0
        // dark pixels, so the first round always runs.
        for (int i = 0; i < 50 && darkIn(screen) <= 100; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(20);
            screen = host->screen()->grabWindow(host->winId()).toImage();
        }
        EXPECT_GT(darkIn(screen), 100) << "the screen shows no text in the window";
    }
}

TEST_F(MapTools, ModesShowAndHideByAutoShowAndAutoHide)
{
    TTbProbe* b = Bar();
    b->DependentModes.Include(omEditLine);
    b->SetToolVisible(false);
    // omZoom is not among the dependent modes, so starting it must leave the hidden bar alone.
    b->ModeStarted(omZoom);
    EXPECT_FALSE(b->ToolVisible());
    b->ModeStarted(omEditLine);
    EXPECT_TRUE(b->ToolVisible());
    b->AutoHide = false;
    b->ModeEnded(omEditLine);
    EXPECT_TRUE(b->ToolVisible());
    b->AutoHide = true;
    // The same mode end as before, now with AutoHide on: only the flag makes the difference
    // between staying and hiding.
    b->ModeEnded(omEditLine);
    EXPECT_FALSE(b->ToolVisible());
    b->AutoShow = false;
    b->ModeStarted(omEditLine);
    EXPECT_FALSE(b->ToolVisible());
}

TEST_F(MapTools, ABarShownByAModeIsMarkedSoUntilTheModeHidesIt)
{
    TTbProbe* b = Bar();
    // The mark is a dynamic property on the floating widget, not on the tool object; toBool()
    // gives false when it was never set.
    const auto marked = [b] { return b->FloatingWidget()->property(cShownWithModeProperty).toBool(); };
    b->DependentModes.Include(omEditLine);
    b->SetToolVisible(false);
    b->ModeStarted(omEditLine);
    EXPECT_TRUE(b->ToolVisible());
    EXPECT_TRUE(marked());
    b->ModeEnded(omEditLine);
    EXPECT_FALSE(b->ToolVisible());
    EXPECT_FALSE(marked());
    // Shown by the user before the mode: the bar is his, not the mode's.
    b->SetToolVisible(true);
    b->ModeStarted(omEditLine);
    EXPECT_FALSE(marked());
}

TEST_F(MapTools, RemovingTheDockPlaceInUseFloatsAtOnce)
{
    TTwProbe* w = Window();
    // Places are bits of a mask indexed 0 top, 1 bottom, 2 left, 3 right; a current dock of -1
    // means floating.
    w->SetDockPlaces(DockAreaBit(2) | DockAreaBit(3));
    w->SetCurrentDock(2);
    EXPECT_EQ(w->CurrentDock(), 2);
    w->DockableItems[3]->trigger(); // not in use: only the place goes
    EXPECT_EQ(w->CurrentDock(), 2);
    EXPECT_EQ(w->DockPlaces(), DockAreaBit(2));
    w->DockableItems[2]->trigger();
    EXPECT_EQ(w->CurrentDock(), -1);
    EXPECT_EQ(w->DockPlaces(), 0);
    w->DockableItems[0]->trigger(); // added again
    EXPECT_EQ(w->DockPlaces(), DockAreaBit(0));

    TTbProbe* b = Bar();
    EXPECT_EQ(b->CurrentDock(), 0);
    EXPECT_EQ(b->DockPlaces(), int(Qt::AllToolBarAreas));
    // Place 0 is where a new bar sits, so taking it away must turn the docked bar into a window of
    // its own. Place 1 is still allowed and accepts it afterwards.
    b->DockableItems[0]->trigger();
    EXPECT_EQ(b->CurrentDock(), -1);
    EXPECT_TRUE(b->ToolBar()->isWindow());
    b->SetCurrentDock(1);
    EXPECT_EQ(b->CurrentDock(), 1);
}

TEST_F(MapTools, CommonAngleFormatFollowsTheManagerAtTheNextUpdate)
{
    TTwProbe* w = Window();
    EXPECT_EQ(w->AngleFormat(), afDeg);
    cfg->Angle = afGrad;
    // The tool keeps the format it last took over; a change in the manager is noticed only by
    // UpdateControls, which then reports the old and new values to AngleFormatChanged.
    EXPECT_EQ(w->AngleFormat(), afDeg);
    w->UpdateControls();
    EXPECT_EQ(w->AngleFormat(), afGrad);
    ASSERT_EQ(w->Changes.size(), 1);
    EXPECT_EQ(w->Changes[0], std::make_pair(afDeg, afGrad));
    w->AngleFormatItems[2]->trigger(); // radians of its own
    EXPECT_EQ(w->SettingAngleFormat(), safRad);
    EXPECT_EQ(w->AngleFormat(), afRad);
    EXPECT_FALSE(w->AngleFormatItems[0]->isChecked());
    EXPECT_TRUE(w->AngleFormatItems[2]->isChecked());
    cfg->Angle = afDeg;
    w->UpdateControls();
    EXPECT_EQ(w->AngleFormat(), afRad);
    // The two changes are degrees to grads and grads to the tool's own radians. The manager's
    // return to degrees adds none, because the tool no longer uses the common format.
    EXPECT_EQ(w->Changes.size(), 2);
    // Without a manager the common format is degrees.
    registry->Cfg = nullptr;
    w->SetAngleFormat(safCommon);
    EXPECT_EQ(w->AngleFormat(), afDeg);
}

// ---- settings ---------------------------------------------------------------------

const QString TwSection = QStringLiteral("ToolWins\\Map\\TTwProbe");
const QString TbSection = QStringLiteral("ToolBars\\Map\\TTbProbe");

TEST_F(MapTools, WindowSettingsRoundTripThroughTheStore)
{
    TTwProbe* w = Window();
    auto stored = TMapCfgStorage::Create();
    // The values are chosen to be recognisable after loading, for example bottom and right allowed
    // but top and left not, which must give bits 1 and 3.
    stored->WriteInteger(TwSection, QStringLiteral("CurrentDock"), 3);
    stored->WriteInteger(TwSection, QStringLiteral("LastDock"), 3);
    stored->WriteInteger(TwSection, QStringLiteral("DockRow"), 1);
    stored->WriteInteger(TwSection, QStringLiteral("DockPos"), 2);
    stored->WriteBoolean(TwSection, QStringLiteral("AutoShow"), false);
    stored->WriteBoolean(TwSection, QStringLiteral("AutoHide"), true);
    stored->WriteMapAngleFormat(TwSection, QStringLiteral("AngleFormat"), safGrad);
    stored->WriteBoolean(TwSection, QStringLiteral("DockableTo\\Top"), false);
    stored->WriteBoolean(TwSection, QStringLiteral("DockableTo\\Bottom"), true);
    stored->WriteBoolean(TwSection, QStringLiteral("DockableTo\\Left"), false);
    stored->WriteBoolean(TwSection, QStringLiteral("DockableTo\\Right"), true);
    stored->WriteBoolean(TwSection, QStringLiteral("Stretch"), true);
    stored->WriteBoolean(TwSection, QStringLiteral("Visible"), true);
    w->LoadConfiguration(stored, TwSection);
    EXPECT_EQ(w->CurrentDock(), 3);
    EXPECT_FALSE(w->AutoShow);
    EXPECT_EQ(w->AngleFormat(), afGrad);
    EXPECT_EQ(w->DockPlaces(), DockAreaBit(1) | DockAreaBit(3));
    EXPECT_TRUE(w->ToolWin()->Stretch);
    EXPECT_TRUE(w->ToolVisible());
    auto saved = TMapCfgStorage::Create();
    w->SaveConfiguration(saved, TwSection);
    // The floating place is written too; the host is not resizeable, so
    // its size is not.
    EXPECT_TRUE(saved->KeyExists(TwSection, QStringLiteral("FloatPos\\X")) ||
                saved->KeyExists(TwSection, QStringLiteral("FloatPos")));
    EXPECT_FALSE(saved->KeyExists(TwSection, QStringLiteral("ClientWidth")));
    EXPECT_FALSE(saved->KeyExists(TwSection, QStringLiteral("ClientHeight")));
    for (const char* key : {"CurrentDock", "LastDock", "DockRow", "DockPos", "AutoShow", "AutoHide", "AngleFormat",
                            "DockableTo\\Top", "DockableTo\\Bottom", "DockableTo\\Left", "DockableTo\\Right",
                            "Stretch", "Visible"})
        EXPECT_EQ(saved->ReadString(TwSection, QString::fromLatin1(key), QStringLiteral("?")),
                  stored->ReadString(TwSection, QString::fromLatin1(key), QStringLiteral("!")))
            << key;
    // A resizeable host keeps its size.
    w->ToolWin()->Resizeable = true;
    w->ToolWin()->resize(300, 180);
    auto sized = TMapCfgStorage::Create();
    w->SaveConfiguration(sized, TwSection);
    EXPECT_EQ(sized->ReadInteger(TwSection, QStringLiteral("ClientWidth"), 0), 300);
    EXPECT_EQ(sized->ReadInteger(TwSection, QStringLiteral("ClientHeight"), 0), 180);
}

TEST_F(MapTools, CurrentDockMinusOneFloatsAndAMissingKeyKeepsTheState)
{
    TTwProbe* w = Window();
    w->SetCurrentDock(2);
    // An empty store has no CurrentDock key, so the window stays at place 2, whereas a missing
    // Visible key falls back to DefaultVisible, which is false here.
    w->LoadConfiguration(TMapCfgStorage::Create(), TwSection);
    EXPECT_EQ(w->CurrentDock(), 2);
    EXPECT_FALSE(w->ToolVisible()); // DefaultVisible
    auto stored = TMapCfgStorage::Create();
    stored->WriteInteger(TwSection, QStringLiteral("CurrentDock"), -1);
    w->DefaultVisible = true;
    w->LoadConfiguration(stored, TwSection);
    EXPECT_EQ(w->CurrentDock(), -1);
    EXPECT_TRUE(w->ToolWin()->isFloating());
    EXPECT_TRUE(w->ToolVisible());
}

TEST_F(MapTools, BarSettingsRoundTripAndShrinkModeDefaults)
{
    TTbProbe* b = Bar();
    b->LoadConfiguration(TMapCfgStorage::Create(), TbSection);
    EXPECT_EQ(b->ShrinkMode(), tbsmChevron); // not shrinkable: kept
    EXPECT_TRUE(b->ToolBar()->objectName().startsWith(QStringLiteral("ToolBar")));
    // For a shrinkable bar a missing ShrinkMode key means wrapping, where the unshrinkable bar
    // above kept its chevron. Triggering the menu item then switches from wrap back to chevron.
    b->SetShrinkable(true);
    b->LoadConfiguration(TMapCfgStorage::Create(), TbSection);
    EXPECT_EQ(b->ShrinkMode(), tbsmWrap);
    EXPECT_TRUE(b->mniShrinkMode->isChecked());
    b->mniShrinkMode->trigger();
    EXPECT_EQ(b->ShrinkMode(), tbsmChevron);
    auto stored = TMapCfgStorage::Create();
    stored->WriteInteger(TbSection, QStringLiteral("CurrentDock"), 2);
    // 0 is read back as tbsmNone, a value different from both the chevron just set and the wrap
    // default, so it can only come from the store.
    stored->WriteByte(TbSection, QStringLiteral("ShrinkMode"), 0);
    stored->WriteBoolean(TbSection, QStringLiteral("Visible"), true);
    stored->WriteMapAngleFormat(TbSection, QStringLiteral("AngleFormat"), safRad);
    stored->WriteBoolean(TbSection, QStringLiteral("DockableTo\\Bottom"), false);
    b->LoadConfiguration(stored, TbSection);
    EXPECT_EQ(b->CurrentDock(), 2);
    EXPECT_EQ(b->ShrinkMode(), tbsmNone);
    EXPECT_EQ(b->AngleFormat(), afRad);
    EXPECT_EQ(b->DockPlaces(), int(Qt::AllToolBarAreas) & ~DockAreaBit(1));
    auto saved = TMapCfgStorage::Create();
    b->SaveConfiguration(saved, TbSection);
    for (const char* key : {"CurrentDock", "ShrinkMode", "Visible", "AngleFormat", "DockableTo\\Bottom"})
        EXPECT_EQ(saved->ReadString(TbSection, QString::fromLatin1(key), QStringLiteral("?")),
                  stored->ReadString(TbSection, QString::fromLatin1(key), QStringLiteral("!")))
            << key;
    for (const char* key : {"DockRow", "DockPos", "LastDock", "FloatingWidth", "AutoShow", "AutoHide",
                            "DockableTo\\Top", "DockableTo\\Left", "DockableTo\\Right"})
        EXPECT_TRUE(saved->KeyExists(TbSection, QString::fromLatin1(key))) << key;
    // A stored mode outside the three keeps the present one.
    auto odd = TMapCfgStorage::Create();
    // 7 is no known mode. The result must be the tbsmNone loaded before and not the wrap default
    // that a missing key would give.
    odd->WriteByte(TbSection, QStringLiteral("ShrinkMode"), 7);
    b->LoadConfiguration(odd, TbSection);
    EXPECT_EQ(b->ShrinkMode(), tbsmNone);
}

// ---- control size ---------------------------------------------------------------

TEST_F(MapTools, ControlSizeScalesFontsWidthsAndNodeHeights)
{
    TTwProbe* w = Window();
    cfg->Size = 150;
    w->RefreshCfg();
    EXPECT_EQ(w->Edit->width(), 90);
    EXPECT_EQ(w->Edit->font().pointSize(), 12);
    EXPECT_EQ(w->Tree->font().pointSize(), 12);
    EXPECT_EQ(ProbeTreeNodeHeight(w->Tree), 28); // 28.5 to even
    EXPECT_EQ(w->CurrentControlSize, 150);
    // CurrentControlSize already equals 150, so nothing may change; scaling a second time would
    // turn 90 into 135.
    w->RefreshCfg(); // unchanged size: nothing scales again
    EXPECT_EQ(w->Edit->width(), 90);

    TTbProbe* b = Bar();
    // The bar was created while the size was 150, yet its list must end up at 80 percent of the
    // original 200, that is 160.
    cfg->Size = 80;
    b->RefreshCfg();
    EXPECT_EQ(b->Combo->view()->minimumWidth(), 160);
    EXPECT_EQ(b->CurrentControlSize, 80);
}

// ---- rights, properties, keys, items ---------------------------------------------

TEST_F(MapTools, CfgMenuNeedsTheEditRightAndOpensTheEditorForTheUser)
{
    TTbProbe* b = Bar();
    b->SetCfgFrame(QStringLiteral("Modes\\Zoom"));
    // The frame name alone is not enough: the item appears only after RefreshRights has been given
    // a manager that holds the edit right.
    EXPECT_FALSE(b->mniCfg->isVisible());
    auto rights = std::make_shared<FakeRights>();
    b->RefreshRights(rights);
    EXPECT_FALSE(b->mniCfg->isVisible());
    rights->Held << QStringLiteral("Settings\\Cfg\\Edit");
    b->RefreshRights(rights);
    EXPECT_TRUE(b->mniCfg->isVisible());
    b->mniCfg->trigger();
    ASSERT_EQ(cfg->Edits.size(), 1);
    // The 7 is the number given to TSysAdminDouble in SetUp, so the editor opens for the current
    // user with the bar's own frame.
    EXPECT_EQ(cfg->Edits[0], std::make_pair(uint32_t(7), QStringLiteral("Modes\\Zoom")));

    TTwProbe* w = Window();
    EXPECT_FALSE(w->mniCfg->isVisible());
    w->SetCfgFrame(QStringLiteral("Okno"));
    // The window's item was hidden while it had no frame; here it is UpdateControls, not a
    // RefreshRights call, that follows the change.
    w->UpdateControls();
    EXPECT_TRUE(w->mniCfg->isVisible());
}

TEST_F(MapTools, EscapeAbortsARunningProcessOtherwisePassesOn)
{
    TTbProbe* b = Bar();
    QKeyEvent idle(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(b->ToolBar(), &idle);
    EXPECT_FALSE(idle.isAccepted());
    EXPECT_FALSE(process->Abort);
    process->Running = true;
    // A fresh event for each key press, since delivery changes the accepted flag that is being
    // checked.
    QKeyEvent running(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(b->ToolBar(), &running);
    EXPECT_TRUE(running.isAccepted());
    EXPECT_TRUE(process->Abort);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // Cleared so that the earlier abort cannot be mistaken for a new one. The process is still
    // running, so only the key differs from the case above.
    process->Abort = false;
    QApplication::sendEvent(b->ToolBar(), &other);
    EXPECT_FALSE(other.isAccepted());
    EXPECT_FALSE(process->Abort);
}

TEST_F(MapTools, ActionsAreRegisteredAndItemsAddedByName)
{
    // The bar is created before the window on purpose: the checks below rely on actZoom being
    // registered first and actProbe second.
    TTbProbe* b = Bar();
    TTwProbe* w = Window();
    ASSERT_EQ(gui->Actions.Registered.size(), 2);
    EXPECT_EQ(gui->Actions.Registered[0]->objectName(), QStringLiteral("actZoom"));
    EXPECT_EQ(gui->Actions.Registered[1]->objectName(), QStringLiteral("actProbe"));
    EXPECT_EQ(w->objectName(), QStringLiteral("TTwProbe"));
    EXPECT_EQ(b->objectName(), QStringLiteral("TTbProbe"));
    EXPECT_TRUE(w->ToolWin()->objectName().startsWith(QStringLiteral("ToolWin")));
    const int before = int(b->ToolBar()->actions().size());
    EXPECT_EQ(b->AddActionItem(QStringLiteral("actNone")), nullptr);
    EXPECT_EQ(int(b->ToolBar()->actions().size()), before);
    // The size changes after the bar was created and RefreshCfg is not called, so the new item has
    // to pick up its scaled font while it is being added.
    cfg->Size = 150;
    QToolButton* item = b->AddActionItem(QStringLiteral("actZoom"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->font().pointSize(), 12);
    EXPECT_EQ(item->defaultAction()->objectName(), QStringLiteral("actZoom"));
    int filled = 0;
    // The bar can use an action that the window registered, because names are looked up in the
    // shared action list. The filler runs when the submenu is about to show.
    QToolButton* sub = b->AddActionSubmenu(QStringLiteral("actProbe"), [&](QMenu*) { ++filled; });
    ASSERT_NE(sub, nullptr);
    Q_EMIT sub->menu()->aboutToShow();
    EXPECT_EQ(filled, 1);
    EXPECT_TRUE(b->AddSeparator()->isSeparator());
}

TEST_F(MapTools, UpdateControllsFindsTheBarOfItsClass)
{
    TTbProbe* b = Bar();
    TMapToolBar::UpdateControlls<TTbProbe>();
    // The count of 0 shows two things: creating the bar did not count an update, and no bar known
    // to the GUI means that nothing is called.
    EXPECT_EQ(b->Updates, 0);
    gui->Bar = b;
    TMapToolBar::UpdateControlls<TTbProbe>();
    EXPECT_EQ(b->Updates, 1);
    TMapToolBar::UpdateControlls<TTwProbe>(); // no bar of that class
    EXPECT_EQ(b->Updates, 1);
    // Without a GUI service the call must end quietly and leave the counter at 1.
    registry->Gui = nullptr;
    TMapToolBar::UpdateControlls<TTbProbe>();
    EXPECT_EQ(b->Updates, 1);
}

TEST_F(MapTools, TheFloatingPlaceIsDrawnWithinTheMainFormsClient)
{
    QList<int> bounds;
    // Installed before the first tool is created, because the place is drawn during creation. Each
    // tool asks twice, for width and then height.
    TMapGUITool::RandomBelow = [&](int Bound) {
        bounds << Bound;
        return 0;
    };
    gui->Main.Client->resize(640, 480);
    TTwProbe* w = Window();
    // The limits are the client's 640 by 480 and not the form's 800 by 600.
    EXPECT_EQ(bounds, (QList<int>{640, 480}));
    EXPECT_EQ(w->OrigSize(), QSize(218, 100));
    TTbProbe* b = Bar();
    (void)b;
    EXPECT_EQ(bounds, (QList<int>{640, 480, 640, 480}));
}

TEST_F(MapTools, TheFirstBarRegistersTheDragCopyCursor)
{
    // Called only for its effect: creating a bar registers the cursor image that is looked up
    // next.
    Bar();
    const QCursor cursor = Screen::CursorImage(crDragCopy);
    EXPECT_EQ(crDragCopy, -23);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
}

TEST_F(MapTools, DestroyingTheWindowRunsItsHookAndFreesTheHost)
{
    struct Hooked : TMapToolWindow
    {
        explicit Hooked(QWidget* Owner) : TMapToolWindow(Owner) {}
        // A virtual call made from a base class destructor would not reach this override, so the
        // log entry shows that the hook ran while the Hooked part still existed.
        void DoOnDestroy() override { *Log << QStringLiteral("destroy"); }
        QStringList* Log = nullptr;
    };
    QStringList log;
    auto* w = TMapToolWindow::Create<Hooked>(main);
    w->Log = &log;
    // QPointer turns null when its object is destroyed, so it can be tested safely after the
    // delete.
    QPointer<QDockWidget> host = w->ToolWin();
    delete w;
    EXPECT_EQ(log, QStringList{QStringLiteral("destroy")});
    EXPECT_TRUE(host.isNull());
    // A host freed with the main window takes the window with it once.
    auto* w2 = TMapToolWindow::Create<TTwProbe>(main);
    QPointer<TTwProbe> guard = w2;
    delete w2->ToolWin();
    EXPECT_TRUE(guard.isNull());
}

} // namespace

#include "MapToolsTest.moc"
