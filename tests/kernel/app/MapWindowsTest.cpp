// The map-window list and the window switcher: windows reopened from the
// user's desktop storage under their own numbers, the next free number, the
// view given for the first window, the active window kept, the switcher's
// toggles. Windows here are doubles that record what the list asks of them;
// the real map window shows closing, activation and arrangement.
#include "GuiRegistryFixture.h"

#include "kernel/app/MapWindows.h"
#include "kernel/app/TbWinSwitch.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/UserSettings.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace mapwindowstest {

namespace {

// Decodes the literal as UTF-8, so the Czech titles further down compare correctly whatever the
// local encoding is.
QString u(const char* Text) { return QString::fromUtf8(Text); }

// The configuration manager as far as the list uses it: the user's desktop.
class TDesktopCfg : public ICfgMgr
{
public:
    // Kept under its concrete type so a test can fill it directly, while GetDyn hands the same
    // object to the list. What a test writes here is what the list reads, and the other way round.
    std::shared_ptr<TMapCfgStorage> Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

// A map window that writes into a journal what it is asked. Its view is a
// text kept under its own section, as the real window keeps its projection.
class TRecordingWindow : public IMapWindow
{
public:
    // The journal is not owned and must outlive the calls made to the window. All windows of a
    // test share one, which is how the order of calls between different windows can be checked.
    TRecordingWindow(TWinID WinID, QStringList* Journal) : FWinID(WinID), FJournal(Journal) {}
    TWinID GetWinID() const override { return FWinID; }
    IMapProjectionPtr GetProjection() const override { return nullptr; }
    // Leaves no entry, so the tests that compare the whole journal say nothing about map redraws.
    void RedrawMap() override {}
    void RedrawModes() override { Log(u("modes")); }
    void Memory(const QString&, int, TWindowZoom) override {}
    // A given rectangle wins over the stored view: with P1.X of 5 the view becomes "given 5" and
    // the storage is not read. Without one the view comes from the window's own section, or is
    // "none" if the storage is null or has no such value.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, bool SetProjection,
                           const TMapRectF* InitRect) override
    {
        // Kept as a bare address, used to check which storage the window was loaded from. It does
        // not keep the storage alive.
        LoadedFrom = Cfg.get();
        if (InitRect)
            View = u("given %1").arg(InitRect->P1.X);
        else
            View = Cfg ? Cfg->ReadString(TMapWindows::Section(FWinID), u("View"), u("none")) : u("none");
        Log(SetProjection ? u("load view") : u("load size"));
    }
    // Needs a real storage, unlike LoadConfiguration, which accepts null.
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg) override
    {
        Cfg->WriteString(TMapWindows::Section(FWinID), u("View"), View);
        Log(u("save"));
    }
    void RefreshCfg() override { Log(u("refresh")); }
    void RedrawSelect() override { Log(u("select")); }
    void SetCursor(int16_t Cursor, bool Refresh) override { Log(u("cursor %1 %2").arg(Cursor).arg(Refresh)); }
    void FocusWindow() override { Log(u("focus")); }
    void DrawObject(const TObjectDraw&, TObjectCanvas Canvas, TLayerRenderQuality Quality, bool Refresh) override
    {
        // The enumerators are written as their numbers, so an expected entry such as "canvas 1
        // quality 2" depends on the order in which they are declared.
        Log(u("draw canvas %1 quality %2 refresh %3").arg(Canvas).arg(Quality).arg(Refresh));
    }
    // The entry is written before OnClose runs, because OnClose makes the list drop its reference
    // to this window. The window survives the call only if somebody else still holds it, as the
    // fixture does in Made.
    void Close() override
    {
        Log(u("close"));
        if (OnClose)
            OnClose(*this);
    }

    QString View;
    const IMapCfgStorage* LoadedFrom = nullptr;
    // May be empty, as in a window built by hand in a test. Closing such a window only leaves a
    // journal entry, and the list keeps it.
    std::function<void(TRecordingWindow&)> OnClose;

private:
    // An entry is the window number, a space and the text, for example "2 close". The tests search
    // for these exact strings, so a change of the format has to be made in them too.
    void Log(const QString& What) { *FJournal << QString::number(FWinID) + QLatin1Char(' ') + What; }

    TWinID FWinID;
    QStringList* FJournal;
};

// A GUI registry over a main window with the switcher, the user's desktop
// storage and a list that makes recording windows.
class TMapWindowsWorld : public TGuiRegistryTest
{
public:
    void SetUp() override
    {
        // The state is global and outlasts a test, so it is cleared before the base fixture builds
        // anything that might look at it.
        AppState = 0;
        TGuiRegistryTest::SetUp();
        Map->SetCfg(Cfg);
        // The tests need the concrete class for SetWindowMaker, SetInitRect and Section. If the
        // registry held another kind of list the cast would give null and the setup would stop
        // here.
        Windows = std::dynamic_pointer_cast<TMapWindows>(Gui->GetMapWindows());
        ASSERT_NE(Windows, nullptr);
        // Must be set before a test calls Activate, since that is when the first windows open. The
        // second fixture below sets no maker and so gets real map windows.
        Windows->SetWindowMaker([this](TWinID WinID) {
            auto w = std::make_shared<TRecordingWindow>(WinID, &Journal);
            // What a map window does when the user closes it and it goes:
            // it leaves the list and keeps its view in the desktop.
            w->OnClose = [this](TRecordingWindow& W) {
                W.SaveConfiguration(Cfg->Dyn);
                Cfg->Dyn->WriteBoolean(TMapWindows::Section(W.GetWinID()), u("Visible"), false);
                Windows->SetWindow(W.GetWinID(), nullptr);
            };
            // Holding every window made here has two uses: the size of Made tells how many windows
            // were ever created, and a closed window stays alive, so its pointer remains valid and
            // its address cannot be reused by a later one.
            Made << w;
            return w;
        });
        Switch = Gui->RegisterToolBar<TTBWinSwitch>();
    }
    void TearDown() override
    {
        TGuiRegistryTest::TearDown();
        AppState = 0;
    }

    // The numbers of the open windows.
    QList<int> Open() const
    {
        // Going through the numbers 0 to 3 in order gives an ascending list, so expected lists
        // must be ascending as well.
        QList<int> open;
        for (int n = 0; n < 4; ++n)
            if (Windows->GetWindow(TWinID(n)))
                open << n;
        return open;
    }
    // The cast is unchecked and holds only because the maker or the test itself supplies recording
    // windows. A free number gives null, so a caller must know that the window is open before
    // using the result.
    TRecordingWindow* Window(int WinID) const
    {
        return static_cast<TRecordingWindow*>(Windows->GetWindow(TWinID(WinID)).get());
    }
    // The desktop as the last run left it: these windows open with their views.
    void Store(const QList<int>& Visible)
    {
        // All four windows are written, the hidden ones too. A window that was not marked open
        // therefore still has a view to find when it is opened later, such as "stored 0".
        for (int n = 0; n < 4; ++n) {
            Cfg->Dyn->WriteBoolean(TMapWindows::Section(TWinID(n)), u("Visible"), Visible.contains(n));
            Cfg->Dyn->WriteString(TMapWindows::Section(TWinID(n)), u("View"), u("stored %1").arg(n));
        }
    }
    // Position n in the result belongs to window n, so {false, true, false, false} means that only
    // window 1 is ticked. Enabled uses the same order.
    QList<bool> Checked() const
    {
        QList<bool> r;
        for (QAction* a : Switch->A_WinSwitch)
            r << a->isChecked();
        return r;
    }
    QList<bool> Enabled() const
    {
        QList<bool> r;
        for (QAction* a : Switch->A_WinSwitch)
            r << a->isEnabled();
        return r;
    }
    // Stands for one idle moment of the program. The refresh comes first, so that events it posts
    // are handled before the test looks at the controls.
    void Idle()
    {
        Gui->RefreshControls();
        QCoreApplication::processEvents();
    }

    std::shared_ptr<TDesktopCfg> Cfg = std::make_shared<TDesktopCfg>();
    std::shared_ptr<TMapWindows> Windows;
    TTBWinSwitch* Switch = nullptr;
    QStringList Journal;
    QList<std::shared_ptr<TRecordingWindow>> Made;
};

// ---- what reopens at the login and what follows ---------------------------------------

struct TListCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores only, as GoogleTest requires.
    const char* Name;
    // Whether a desktop is stored at all, and which windows it marks open.
    bool Stored;
    // Used only when Stored is true. The order does not matter, as Store merely asks whether a
    // number is contained.
    QList<int> Visible;
    // "Windows" / "Active", when stored (-1: not written).
    int Active;
    // A view given before the login (its P1.X; 0: none).
    double InitX;
    // Not always the same as Visible: when no window is marked open, window 0 opens anyway, so the
    // expected list is then {0}.
    QList<int> Reopened;
    // Runs after the checks common to all cases. It is a plain lambda outside the fixture class,
    // which is why the fixture's members are public.
    std::function<void(TMapWindowsWorld&)> Then;
};

// GoogleTest finds this by the argument's namespace, so it must stay in the same one as TListCase.
// Without it a failed case would be printed as raw bytes.
void PrintTo(const TListCase& c, std::ostream* os) { *os << c.Name; }

class MapWindowsAtLogin : public TMapWindowsWorld, public testing::WithParamInterface<TListCase>
{
};

// The stored desktop, the active number and the given view all have to be in place before
// Activate, which reads them and opens the windows.
TEST_P(MapWindowsAtLogin, Case)
{
    const TListCase& c = GetParam();
    if (c.Stored)
        Store(c.Visible);
    if (c.Active >= 0)
        Cfg->Dyn->WriteInteger(u("Windows"), u("Active"), c.Active);
    // Y stands before X in the braces: an InitX of 5 gives P1 with Y 1 and X 5, and P2 with Y 2
    // and X 6. As zero means no view, a rectangle starting at X 0 cannot be asked for here.
    if (c.InitX != 0) {
        TMapRectF r;
        r.P1 = {1, c.InitX};
        r.P2 = {2, c.InitX + 1};
        Windows->SetInitRect(r);
    }
    Gui->Activate();
    EXPECT_EQ(Open(), c.Reopened);
    // Each window opens on the desktop with its view, then takes the settings.
    for (int n : c.Reopened) {
        EXPECT_EQ(Window(n)->GetWinID(), n);
        EXPECT_EQ(Window(n)->LoadedFrom, Cfg->Dyn.get()) << n;
        // indexOf gives -1 for a missing entry. The check against 0 is needed because a refresh
        // without any load would otherwise pass the comparison that follows.
        const int load = int(Journal.indexOf(u("%1 load view").arg(n)));
        EXPECT_GE(load, 0) << n;
        EXPECT_GT(Journal.indexOf(u("%1 refresh").arg(n)), load) << n;
    }
    // An ASSERT that fails inside the lambda leaves only the lambda, so nothing that relies on its
    // success should be added after this call.
    c.Then(*this);
}

const TListCase ListCases[] = {
    {"NothingStored", false, {}, -1, 0, {0},
     [](TMapWindowsWorld& W) {
         EXPECT_EQ(W.Window(0)->View, u("none"));
         // Exactly one window was made, so none was opened and then thrown away on the way.
         EXPECT_EQ(W.Made.size(), 1);
     }},
    {"AllStoredHidden", true, {}, -1, 0, {0},
     [](TMapWindowsWorld& W) {
         // Window 0 was opened as a new one, on its stored view.
         EXPECT_EQ(W.Window(0)->View, u("stored 0"));
         EXPECT_EQ(W.Made.size(), 1);
     }},
    {"OneAndThreeThenNewOnesFillTheGaps", true, {1, 3}, -1, 0, {1, 3},
     [](TMapWindowsWorld& W) {
         EXPECT_EQ(W.Window(1)->View, u("stored 1"));
         EXPECT_EQ(W.Window(3)->View, u("stored 3"));
         // With 1 and 3 open the lowest free number is 0, and once that is taken the next is 2.
         const IMapWindowPtr first = W.Windows->CreateNew(true);
         ASSERT_NE(first, nullptr);
         EXPECT_EQ(first->GetWinID(), 0);
         const IMapWindowPtr second = W.Windows->CreateNew(true);
         ASSERT_NE(second, nullptr);
         EXPECT_EQ(second->GetWinID(), 2);
         EXPECT_EQ(W.Open(), (QList<int>{0, 1, 2, 3}));
         EXPECT_EQ(W.Windows->Count(), 4);
     }},
    {"AGivenViewGoesToTheFirstWindowOnly", true, {0, 2}, -1, 5, {0, 2},
     [](TMapWindowsWorld& W) {
         EXPECT_EQ(W.Window(0)->View, u("given 5"));
         EXPECT_EQ(W.Window(2)->View, u("stored 2"));
         // The given view is used up by the first window and reset to zeros, so a window opened
         // later does not take it again.
         EXPECT_EQ(W.Windows->InitRect().P1.X, 0);
         EXPECT_EQ(W.Windows->InitRect().P2.Y, 0);
     }},
    {"TwoClosedAndReopenedFromTheSwitcherKeepsItsNumberAndView", true, {0, 2}, -1, 0, {0, 2},
     [](TMapWindowsWorld& W) {
         TRecordingWindow* before = W.Window(2);
         // The change exists only in the window. It reaches the reopened one by way of the
         // storage: OnClose saves it under section 2, and the new window reads it back from there.
         before->View = u("moved");
         // trigger flips the tick first and then reports it, just as a click does. The first one
         // unticks and closes window 2, the second ticks and opens it again.
         W.Switch->A_WinSwitch[2]->trigger();
         EXPECT_TRUE(W.Journal.contains(u("2 close")));
         EXPECT_EQ(W.Open(), (QList<int>{0}));
         EXPECT_FALSE(W.Switch->A_WinSwitch[2]->isChecked());
         W.Switch->A_WinSwitch[2]->trigger();
         EXPECT_EQ(W.Open(), (QList<int>{0, 2}));
         EXPECT_NE(W.Window(2), before);
         EXPECT_EQ(W.Window(2)->GetWinID(), 2);
         EXPECT_EQ(W.Window(2)->View, u("moved"));
         EXPECT_TRUE(W.Switch->A_WinSwitch[2]->isChecked());
     }},
    {"NoActiveWindowSavesZero", true, {1, 3}, -1, 0, {1, 3},
     [](TMapWindowsWorld& W) {
         // A fresh storage, so the values read back come from this save and not from what Store
         // wrote to the desktop.
         const auto saved = TMapCfgStorage::Create();
         W.Windows->SaveConfiguration(saved);
         EXPECT_EQ(W.Windows->GetActiveWindow(), nullptr);
         // The default of -1 tells a stored zero from a value that was not written.
         EXPECT_EQ(saved->ReadInteger(u("Windows"), u("Active"), -1), 0);
         // For windows 0, 1 and 3 the default is the opposite of the expected value, so the check
         // passes only if the flag was really written, the false one of window 0 included.
         for (int n = 0; n < 4; ++n)
             EXPECT_EQ(saved->ReadBoolean(TMapWindows::Section(TWinID(n)), u("Visible"), n == 0), n == 1 || n == 3)
                 << n;
         // The section is spelled out here instead of being built by Section, which pins the
         // stored name that existing desktops depend on.
         EXPECT_EQ(saved->ReadString(u("Windows\\3"), u("View"), QString()), u("stored 3"));
         // Once window 3 is the active one, its number is kept.
         W.Windows->SetActive(3);
         W.Windows->SaveConfiguration(saved);
         EXPECT_EQ(saved->ReadInteger(u("Windows"), u("Active"), -1), 3);
     }},
    {"FourOpenLeaveNoNumberForANewOne", true, {0, 1, 2, 3}, -1, 0, {0, 1, 2, 3},
     [](TMapWindowsWorld& W) {
         EXPECT_EQ(W.Windows->CreateNew(true), nullptr);
         // Still four, so the list refused before asking the maker for a window.
         EXPECT_EQ(W.Made.size(), 4);
         EXPECT_EQ(W.Windows->Count(), 4);
     }},
    {"TheStoredActiveWindowGetsTheFocus", true, {1, 3}, 3, 0, {1, 3},
     [](TMapWindowsWorld& W) {
         EXPECT_TRUE(W.Journal.contains(u("3 focus")));
         EXPECT_FALSE(W.Journal.contains(u("1 focus")));
     }},
    {"AStoredActiveWindowThatDidNotReopenFocusesNone", true, {1, 3}, 2, 0, {1, 3},
     [](TMapWindowsWorld& W) { EXPECT_TRUE(W.Journal.filter(u("focus")).isEmpty()); }},
};

// The names come out as Cases/MapWindowsAtLogin.Case/NothingStored and so on, which is the form to
// use for running a single case.
INSTANTIATE_TEST_SUITE_P(Cases, MapWindowsAtLogin, testing::ValuesIn(ListCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- the list's other commands -------------------------------------------------------------

using MapWindowsList = TMapWindowsWorld;

TEST_F(MapWindowsList, CommandsForEveryWindowReachTheOpenOnesInTheOrderOfTheirNumbers)
{
    Store({3, 1});
    Gui->Activate();
    // Drops the entries from opening the windows, so that the comparison below can cover the whole
    // journal.
    Journal.clear();
    Windows->RedrawModes();
    Windows->RedrawSelect();
    Windows->SetCursor(-21, true);
    Windows->RefreshCfg();
    // Each command reaches all open windows before the next begins, and lower numbers come first
    // although the desktop was stored as {3, 1}.
    EXPECT_EQ(Journal, (QStringList{u("1 modes"), u("3 modes"), u("1 select"), u("3 select"), u("1 cursor -21 1"),
                                    u("3 cursor -21 1"), u("1 refresh"), u("3 refresh")}));
}

TEST_F(MapWindowsList, OneObjectIsDrawnIntoEveryOpenWindowAsAsked)
{
    Store({2, 0, 3});
    Gui->Activate();
    Journal.clear();
    // The drawing function can be empty, since the recording windows note the other arguments and
    // do not call it.
    Windows->DrawObject([](IMapCanvas&) {}, ocErase, lrqBest, false);
    Windows->DrawObject([](IMapCanvas&) {}, ocIdentifiable, lrqCommon, true);
    EXPECT_EQ(Journal, (QStringList{u("0 draw canvas 1 quality 2 refresh 0"), u("2 draw canvas 1 quality 2 refresh 0"),
                                    u("3 draw canvas 1 quality 2 refresh 0"), u("0 draw canvas 0 quality 0 refresh 1"),
                                    u("2 draw canvas 0 quality 0 refresh 1"), u("3 draw canvas 0 quality 0 refresh 1")}));
}

TEST_F(MapWindowsList, TheRegistrySavesTheWindowsWithItsConfigurationAndClosesThemAtTheEnd)
{
    Store({0, 2});
    Gui->Activate();
    // Changed in the window only, while the desktop still says "stored 2". Finding "moved" in the
    // saved copy shows that the window itself was asked to save.
    Window(2)->View = u("moved");
    const auto saved = TMapCfgStorage::Create();
    Gui->SaveConfiguration(saved);
    EXPECT_TRUE(saved->ReadBoolean(u("Windows\\2"), u("Visible"), false));
    EXPECT_FALSE(saved->ReadBoolean(u("Windows\\1"), u("Visible"), true));
    EXPECT_EQ(saved->ReadString(u("Windows\\2"), u("View"), QString()), u("moved"));
    Journal.clear();
    Gui->CloseMapWindows();
    EXPECT_EQ(Journal.filter(u("close")), (QStringList{u("0 close"), u("2 close")}));
    // The list becomes empty through OnClose, which takes each closing window out by setting its
    // number to null.
    EXPECT_EQ(Windows->Count(), 0);
}

TEST_F(MapWindowsList, AWindowUnderAnotherNumberOrANumberBeyondFourIsRefused)
{
    Gui->Activate();
    // Built by hand and numbered 2, so it is accepted only under that number: 1 is free but does
    // not match, and 7 is out of range.
    const auto stray = std::make_shared<TRecordingWindow>(TWinID(2), &Journal);
    Windows->SetWindow(1, stray);
    Windows->SetWindow(7, stray);
    EXPECT_EQ(Open(), (QList<int>{0}));
    // Bit 128 names the same window.
    Windows->SetWindow(TWinID(130), stray);
    // 130 is 128 + 2, so it stands for window 2, which matches the window's own number.
    EXPECT_EQ(Windows->GetWindow(2), stray);
    EXPECT_EQ(Windows->GetWindow(TWinID(130)), stray);
    EXPECT_EQ(Windows->GetWindow(9), nullptr);
}

// ---- the window switcher -------------------------------------------------------------------

TEST_F(MapWindowsList, TheSwitcherIsASmallHiddenBarWithOneToggleAWindow)
{
    EXPECT_EQ(Gui->FindToolBar(TTBWinSwitch::staticMetaObject), Switch);
    Switch->SetProperties();
    EXPECT_EQ(Switch->ToolBar()->windowTitle(), u("Mapová okna"));
    EXPECT_EQ(Switch->ImageIndex, 52);
    EXPECT_FALSE(Switch->DefaultVisible);
    for (int n = 0; n < 4; ++n) {
        QAction* a = Gui->Actions().Find(u("A_WinSwitch%1").arg(n));
        ASSERT_EQ(a, Switch->A_WinSwitch[size_t(n)]) << n;
        // Windows are numbered from 0 inside the program and from 1 for the user, so window 0 is
        // shown as number 1.
        EXPECT_EQ(a->text(), u("Viditelnost okna č. %1").arg(n + 1));
        EXPECT_EQ(a->toolTip(), u("Zobrazit / skrýt mopové okno č. %1").arg(n + 1));
        EXPECT_EQ(a->property("Category").toString(), u("Okna\\Zobrazit, skrýt"));
        EXPECT_EQ(a->property("ImageIndex").toInt(), 52 + n);
        EXPECT_EQ(a->data().toInt(), n);
        EXPECT_TRUE(Switch->ToolBar()->actions().contains(a));
    }
}

TEST_F(MapWindowsList, TheSwitcherFollowsTheOpenWindowsAtTheNextIdleUpdate)
{
    Store({1});
    Gui->Activate();
    Idle();
    EXPECT_EQ(Checked(), (QList<bool>{false, true, false, false}));
    EXPECT_EQ(Enabled(), (QList<bool>{true, true, true, true}));
    // A window that opens or goes by other ways shows at the next idle update.
    Windows->CreateNew(true);
    // Closed directly and not through its toggle, so the switcher has to learn of it from the
    // list.
    Windows->GetWindow(1)->Close();
    // setChecked does not emit triggered, so window 0 stays open and its toggle is now wrong. The
    // idle update has to restore the tick from the list.
    Switch->A_WinSwitch[0]->setChecked(false);
    Idle();
    EXPECT_EQ(Checked(), (QList<bool>{true, false, false, false}));
    // While a tracked process runs nothing opens or closes from the switcher.
    SetAppState(2);
    Idle();
    EXPECT_EQ(Enabled(), (QList<bool>{false, false, false, false}));
    ResetAppState(2);
    Idle();
    EXPECT_EQ(Enabled(), (QList<bool>{true, true, true, true}));
    // The switcher opens window 3 under its number.
    Switch->A_WinSwitch[3]->trigger();
    EXPECT_EQ(Open(), (QList<int>{0, 3}));
    // Read without an idle update: the trigger itself has already set the tick of window 3.
    EXPECT_EQ(Checked(), (QList<bool>{true, false, false, true}));
}

// ---- the real map window in the main window -----------------------------------------------

class MapWindowsInMainWindow : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        AppState = 0;
        // The windows' placement goes into the user's settings, here in a
        // folder of the test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.file(u("config")));
        TGuiRegistryTest::SetUp();
        Map->SetCfg(Cfg);
        Main->resize(900, 700);
        // The main window has to be visible, or a child window inside it would never count as
        // visible in the checks below.
        Main->show();
        Windows = std::dynamic_pointer_cast<TMapWindows>(Gui->GetMapWindows());
    }
    void TearDown() override
    {
        // The windows go with the main window without writing anything more.
        SetAppState(1);
        TGuiRegistryTest::TearDown();
        AppState = 0;
        // The path is set for the whole process, so it is put back; later tests would otherwise
        // use the folder that belonged to this one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    // Gives null for a free number or for a window of another class, so the result is checked
    // where a test cannot be sure of it.
    TMapWindow* Real(int WinID) const
    {
        return dynamic_cast<TMapWindow*>(Windows->GetWindow(TWinID(WinID)).get());
    }
    // A real map window sits directly inside its MDI frame. Closing, moving and maximizing are
    // done on the frame, as the user would do them.
    static QMdiSubWindow* Frame(TMapWindow* W) { return qobject_cast<QMdiSubWindow*>(W->parentWidget()); }

    karbo::test::TempDir Dir;
    std::shared_ptr<TDesktopCfg> Cfg = std::make_shared<TDesktopCfg>();
    std::shared_ptr<TMapWindows> Windows;
};

TEST_F(MapWindowsInMainWindow, AClosingWindowRefusesWhileAProcessRunsElseLeavesItsPlaceWithOneRefresh)
{
    Gui->Activate();
    TMapWindow* window = Real(0);
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* frame = Frame(window);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Main->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(window->windowTitle(), u("Mapové okno č.1"));

    SetAppState(2);
    // close returns false when the window ignores the request, and the window must then stay both
    // in the list and on the screen.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(Real(0), window);
    EXPECT_TRUE(frame->isVisible());
    ResetAppState(2);
    QCoreApplication::processEvents();

    window->GetProjection()->SetProjection(96, TMapCoordF(-740000, -1045000), 4000, 0);
    // Read after the waiting events were handled, so that only the refresh caused by the closing
    // is counted.
    const int updates = Gui->UpdateCount();
    // Turns null by itself when the window is destroyed, whereas the plain pointer would then
    // dangle.
    const QPointer<TMapWindow> watch(window);
    EXPECT_TRUE(frame->close());
    // The number is free as soon as close returns, even before the events that finish the removal
    // have run.
    EXPECT_EQ(Windows->GetWindow(0), nullptr);
    QCoreApplication::processEvents();
    // Deferred deletions are not carried out by a plain processEvents here, so they are delivered
    // explicitly before the test looks whether the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Gui->UpdateCount(), updates + 1);
    // The window went and left its view and its closed state in the desktop.
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(Cfg->Dyn->ReadBoolean(u("Windows\\0"), u("Visible"), true));
    EXPECT_EQ(Cfg->Dyn->ReadFloat(u("Windows\\0"), u("Proj\\Scale"), 0), 4000);
}

TEST_F(MapWindowsInMainWindow, WindowsThatCloseWithTheProgramReopenWhereTheyWere)
{
    Gui->Activate();
    ASSERT_NE(Real(0), nullptr);
    // Nothing stored: the only window fills the client area.
    EXPECT_TRUE(Frame(Real(0))->isMaximized());
    ASSERT_NE(Windows->CreateNew(true), nullptr);
    // Both windows leave the maximized state first, so that the geometry given next is their
    // normal one.
    Frame(Real(0))->showNormal();
    Frame(Real(1))->showNormal();
    const QRect first(10, 20, 300, 200);
    Frame(Real(0))->setGeometry(first);
    Frame(Real(1))->setGeometry(200, 150, 320, 240);
    Frame(Real(1))->showMaximized();
    QCoreApplication::processEvents();
    // Saved while both windows are open, so the desktop marks them as visible for the reload
    // below.
    Gui->SaveConfiguration(Cfg->Dyn);

    // State 1 makes the closing count as the end of the program. The windows then write their
    // placement to the user's settings and stay marked open in the desktop, unlike when the user
    // closes one.
    SetAppState(1);
    Gui->CloseMapWindows();
    ResetAppState(1);
    ASSERT_TRUE(Main->MdiArea()->subWindowList().isEmpty());
    const QString file = Dir.file(u("config"));
    const std::unique_ptr<const QSettings> store = OpenUserSettings();
    // Makes sure that the values read below come from the test's own folder and not from the real
    // settings of whoever runs it.
    EXPECT_TRUE(store->fileName().startsWith(file)) << store->fileName().toStdString();
    // Window 0 was left normal and is stored as 1, window 1 was left maximized and is stored as 3.
    EXPECT_EQ(store->value(u("Windows/0/ShowCmd")).toInt(), 1);
    EXPECT_EQ(store->value(u("Windows/1/ShowCmd")).toInt(), 3);
    EXPECT_EQ(store->value(u("Windows/0/Width")).toInt(), 300);

    // Two sources meet here: the desktop says which windows open, and the user's settings say
    // where they lie.
    Windows->LoadConfiguration(Cfg->Dyn);
    QCoreApplication::processEvents();
    ASSERT_NE(Real(0), nullptr);
    ASSERT_NE(Real(1), nullptr);
    EXPECT_FALSE(Frame(Real(0))->isMaximized());
    EXPECT_EQ(Frame(Real(0))->geometry(), first);
    EXPECT_TRUE(Frame(Real(1))->isMaximized());
}

TEST_F(MapWindowsInMainWindow, AWindowTheUserClosesKeepsNoPlacement)
{
    Gui->Activate();
    ASSERT_NE(Windows->CreateNew(true), nullptr);
    Frame(Real(1))->showNormal();
    Frame(Real(1))->setGeometry(30, 40, 250, 180);
    // The state is 0, so this is a closing by the user, and nothing about the window's place may
    // remain in the settings.
    EXPECT_TRUE(Frame(Real(1))->close());
    EXPECT_FALSE(OpenUserSettings()->contains(u("Windows/1/ShowCmd")));
}

TEST_F(MapWindowsInMainWindow, TheActivatedWindowBecomesTheActiveOne)
{
    Gui->Activate();
    ASSERT_NE(Windows->CreateNew(true), nullptr);
    QMdiArea* area = Main->MdiArea();
    area->setActiveSubWindow(Frame(Real(1)));
    QCoreApplication::processEvents();
    EXPECT_EQ(Windows->Active(), 1);
    // The list knows windows by their interface, so the widget pointer is converted to that base
    // before the addresses are compared.
    EXPECT_EQ(Windows->GetActiveWindow().get(), static_cast<IMapWindow*>(Real(1)));
    area->setActiveSubWindow(Frame(Real(0)));
    QCoreApplication::processEvents();
    EXPECT_EQ(Windows->Active(), 0);
    // Not while the program closes.
    SetAppState(1);
    area->setActiveSubWindow(Frame(Real(1)));
    QCoreApplication::processEvents();
    // Still 0 although the frame of window 1 was activated. The number to be saved is thus not
    // changed by windows gaining focus as others close.
    EXPECT_EQ(Windows->Active(), 0);
}

TEST_F(MapWindowsInMainWindow, AnObjectDrawnThroughTheListShowsInEachWindowAtItsOwnScale)
{
    Gui->Activate();
    ASSERT_NE(Windows->CreateNew(true), nullptr);
    // Side by side, settled before the maps are drawn at the windows' sizes.
    Frame(Real(0))->showNormal();
    Frame(Real(1))->showNormal();
    Frame(Real(0))->setGeometry(0, 0, 420, 320);
    Frame(Real(1))->setGeometry(430, 0, 420, 320);
    QCoreApplication::processEvents();
    const TMapCoordF centre(-740000, -1045000);
    Real(0)->GetProjection()->SetProjection(96, centre, 1000, 0);
    Real(1)->GetProjection()->SetProjection(96, centre, 4000, 0);
    for (int n = 0; n < 2; ++n)
        Real(n)->RedrawMap();
    QCoreApplication::processEvents();
    // The map bitmap must already have the final window size. A late resize would cause another
    // redraw and spoil the counts taken next.
    for (int n = 0; n < 2; ++n)
        ASSERT_EQ(Real(n)->MapBmp().size(), Real(n)->CreateCachedBitmap().size()) << n;
    const int draws0 = Real(0)->RedrawCount(), draws1 = Real(1)->RedrawCount();

    // A square 20 m wide about the centre: about 76 pixels at 1:1 000 and
    // 19 at 1:4 000.
    constexpr uint32_t green = 0xFF00FF00;
    // Y comes before X in each point, and the fifth point repeats the first to close the ring.
    const TDynCoordFArray ring{{centre.Y - 10, centre.X - 10},
                               {centre.Y + 10, centre.X - 10},
                               {centre.Y + 10, centre.X + 10},
                               {centre.Y - 10, centre.X + 10},
                               {centre.Y - 10, centre.X - 10}};
    Windows->DrawObject(
        [&](IMapCanvas& Canvas) {
            Canvas.Brush()->AssignSolid(green);
            Canvas.FillPolygons(TLines{ring});
        },
        ocPlain, lrqStandard, true);

    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        // The same ground point is converted by each window's own projection, so the expected
        // pixel is right for its scale and size.
        const TPointF pixel = Real(n)->GetProjection()->TransformR2WF(centre);
        const QPointF mid(pixel.X, pixel.Y);
        const QImage shown = Real(n)->CreateCachedBitmap();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixel(mid.toPoint()), green);
        // 25 pixels off the centre lies inside the square only at the larger scale.
        const QPoint off = (mid + QPointF(25, 0)).toPoint();
        // Half the square is about 38 pixels in window 0 and between 9 and 10 in window 1, so 25
        // pixels off the centre is green in the first only. This shows that each window drew at
        // its own scale.
        EXPECT_EQ(shown.pixel(off) == green, n == 0);
        // The object is in the kept map bitmap as well as in the picture shown.
        EXPECT_EQ(Real(n)->MapBmp().pixel(mid.toPoint()), green);
    }
    // The layers were not drawn again.
    EXPECT_EQ(Real(0)->RedrawCount(), draws0);
    EXPECT_EQ(Real(1)->RedrawCount(), draws1);
}

TEST_F(MapWindowsInMainWindow, TilesLieSideBySideOrOneUnderAnotherAndCloseAllEndsEveryWindowAtOnce)
{
    Gui->Activate();
    ASSERT_NE(Windows->CreateNew(true), nullptr);
    const QRect client = Main->MdiArea()->viewport()->rect();
    Windows->ArrangeTileVertical();
    const QRect a = Frame(Real(0))->geometry(), b = Frame(Real(1))->geometry();
    EXPECT_EQ(a.height(), client.height());
    EXPECT_EQ(b.height(), client.height());
    // The widths must add up exactly, with no gap or overlap. An odd width therefore has to be
    // split unevenly, for example 881 into 440 and 441.
    EXPECT_EQ(a.width() + b.width(), client.width());
    EXPECT_EQ(a.top(), b.top());
    EXPECT_NE(a.left(), b.left());
    Windows->ArrangeTileHorizontal();
    const QRect c = Frame(Real(0))->geometry(), d = Frame(Real(1))->geometry();
    EXPECT_EQ(c.width(), client.width());
    EXPECT_EQ(c.height() + d.height(), client.height());
    EXPECT_EQ(c.left(), d.left());
    EXPECT_NE(c.top(), d.top());
    Windows->ArrangeCascade();
    EXPECT_NE(Frame(Real(0))->geometry().topLeft(), Frame(Real(1))->geometry().topLeft());

    SetAppState(1);
    Windows->CloseAll();
    // No events are run between CloseAll and this check, so the frames must already be gone when
    // the call returns.
    EXPECT_TRUE(Main->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(Windows->Count(), 0);
}

} // namespace

} // namespace mapwindowstest
