// The main window's status bar: its settings and page, the panels it fills
// by them, the hint codes, messages that stay for their time, and the
// sizes that follow the user's control size.
#include "kernel/display/StatusBarMgr.h"

#include "kernel/base/MapInterface.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/CfgRegRecorder.h"
#include "support/StandInWorld.h"
#include "support/SysAdminDouble.h"

#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace statusbarmgrtest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A control size the tests can change while the manager lives; the bar takes it over when
// RefreshCfg is called.
class TSizeCfg : public ICfgMgr
{
public:
    int32_t GetControlSize() override { return Size; }
    int Size = 100;
};

class StatusBar : public testing::Test
{
protected:
    // The map interface gets its user administration and size settings before the manager is
    // built. The clock is read through the fixture, so a test moves time by assigning to Clock.
    // The bar belongs to the window and the labels to the bar, all by Qt parentage.
    void SetUp() override
    {
        FSavedMap = Map;
        FSavedNow = TStatusBarMgr::Now;
        Map = std::make_shared<TMapInterface>();
        auto admin = std::make_shared<karbo::test::TSysAdminDouble>(3);
        admin->UserNames.insert(3, u("dvořák"));
        Map->SetSysAdmin(admin);
        Cfg = std::make_shared<TSizeCfg>();
        Map->SetCfg(Cfg);
        TStatusBarMgr::Now = [this] { return Clock; };
        Bar = new QStatusBar(&Window);
        Window.setStatusBar(Bar);
        for (int i = 0; i < 16; ++i) {
            auto* panel = new QLabel(Bar);
            Bar->addWidget(panel);
            Panels << panel;
        }
        Mgr = std::make_unique<TStatusBarMgr>(Bar, Panels);
        Window.resize(1200, 300);
        Window.show();
    }
    // Now holds a lambda pointing to this fixture and Map is shared by the whole program, so both
    // go back to what they were before the next test.
    void TearDown() override
    {
        TStatusBarMgr::Now = FSavedNow;
        Map = FSavedMap;
    }
    // Only the named flags on.
    void Only(const QStringList& Keys)
    {
        // Every flag in the list is written, also the false ones, because several are on by
        // default and would otherwise add panels. Visible and MessageInterval are not written and
        // keep their defaults: a visible bar and 2 seconds. Loading does not stand in for Update,
        // which most tests call next.
        auto cfg = TMapCfgStorage::Create();
        for (const QString& key : {u("Hints"), u("Coord"), u("MeridianConvergency"), u("RelCoord"), u("CylRelCoord"),
                                   u("Scale"), u("Rotation"), u("ActiveUserName"), u("ActiveTableName"), u("Modes"),
                                   u("UsedMemory")})
            cfg->WriteBoolean(u("S"), key, Keys.contains(key));
        Mgr->LoadConfiguration(cfg, u("S"));
    }
    QStringList Texts() const
    {
        // Reads just the panels in use, in their order on the bar. The manager puts a space before
        // each text, which is why the expected strings begin with one.
        QStringList texts;
        for (QLabel* panel : Mgr->ShownPanels())
            texts << panel->text();
        return texts;
    }

    QMainWindow Window;
    QStatusBar* Bar = nullptr;
    QList<QLabel*> Panels;
    // Declared after Window, so it is destroyed first, while the bar and the labels it works with
    // still exist.
    std::unique_ptr<TStatusBarMgr> Mgr;
    std::shared_ptr<TSizeCfg> Cfg;
    QDateTime Clock = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

private:
    IMapInterfacePtr FSavedMap;
    std::function<QDateTime()> FSavedNow;
};

} // namespace

TEST_F(StatusBar, SettingsHaveTheirDefaultsAndRoundTrip)
{
    // An empty storage makes every setting fall back to its default.
    Mgr->LoadConfiguration(TMapCfgStorage::Create(), u("Environment\\StatusBar"));
    const TStatusBarCfg& c = Mgr->Cfg();
    EXPECT_TRUE(c.Visible && c.Hints && c.Coord && c.CylRelCoord && c.Scale && c.Rotation && c.ActiveUserName &&
                c.ActiveTableName);
    EXPECT_FALSE(c.MeridianConvergency || c.RelCoord || c.Project || c.Modes || c.UsedMemory);
    EXPECT_EQ(c.AngleFormat, safCommon);
    EXPECT_DOUBLE_EQ(c.MessageInterval, 2.0);

    auto cfg = TMapCfgStorage::Create();
    // The four values written here all differ from their defaults, so a setting that was not
    // loaded cannot pass unnoticed.
    cfg->WriteBoolean(u("S"), u("Modes"), true);
    cfg->WriteBoolean(u("S"), u("Coord"), false);
    cfg->WriteMapAngleFormat(u("S"), u("AngleFormat"), safGrad);
    cfg->WriteFloat(u("S"), u("MessageInterval"), 3.5);
    Mgr->LoadConfiguration(cfg, u("S"));
    auto saved = TMapCfgStorage::Create();
    Mgr->SaveConfiguration(saved, u("T"));
    // Each fallback differs from the expected value, so a key missing from the saved section fails
    // its check. Visible was never written to the source section: its default has to be saved too.
    EXPECT_TRUE(saved->ReadBoolean(u("T"), u("Modes"), false));
    EXPECT_FALSE(saved->ReadBoolean(u("T"), u("Coord"), true));
    EXPECT_TRUE(saved->ReadBoolean(u("T"), u("Visible"), false));
    EXPECT_EQ(saved->ReadMapAngleFormat(u("T"), u("AngleFormat"), safCommon), safGrad);
    EXPECT_DOUBLE_EQ(saved->ReadFloat(u("T"), u("MessageInterval"), 0), 3.5);
}

TEST_F(StatusBar, RegistersItsPage)
{
    auto reg = std::make_shared<TCfgRegRecorder>();
    Mgr->RegisterConfiguration(reg, u("Environment\\StatusBar"), u("Prostředí\\Stavový řádek"));
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].Section, u("Environment\\StatusBar"));
    EXPECT_EQ(frames[0].Caption, u("Stavový řádek"));
    // A record gives the kind of field, its row and column, the key, the caption and, at the end,
    // the default. The defaults must agree with those an empty storage loads, or the page would
    // offer something other than what the bar does.
    EXPECT_EQ(RecordPage(frames[0]),
              QStringList({u("Check 0,0 | Visible | Zobrazovat stavový řádek |  | true"),
                           u("Check 1,0 | Hints | Rychlá nápověda |  | true"),
                           u("Check 2,0 | Coord | Souřadnice kurzoru |  | true"),
                           u("Check 3,0 | RelCoord | Relativní souřadnice kurzoru |  | false"),
                           u("Check 4,0 | CylRelCoord | Cylindrické relativní souřadnice kurzoru |  | true"),
                           u("Check 5,0 | MeridianConvergency | Meridiánová konvergence |  | false"),
                           u("Check 6,0 | Scale | Měřítko aktivního mapového okna |  | true"),
                           u("Check 1,1 | Rotation | Natočení aktivního mapového okna |  | true"),
                           u("Check 2,1 | ActiveUserName | Jméno aktivního uživatele |  | true"),
                           u("Check 3,1 | ActiveTableName | Jméno aktivního aplikačního souboru |  | true"),
                           u("Check 4,1 | UsedMemory | Použitá paměť |  | false"),
                           u("Check 5,1 | Modes | Řetězení režimů |  | false"),
                           u("Combo 7,0 | AngleFormat | Formát úhlů |  | společný/ve stupních/v radiánech/v gradech "
                             "| w100 | 0"),
                           u("Float 8,0 | MessageInterval | Trvání zprávy |  | 0.5..10 | step 1 | 1 dec | w60 | [s] | "
                             "2")}));
}

TEST_F(StatusBar, OnlyTheHintPanelTakesTheWholeBar)
{
    Only({u("Hints")});
    // A hint may have a short and a long part, divided by "|". The panel takes the long one, and
    // its line break becomes a single space.
    Mgr->SetHint(u("Posun pohledu|Posune pohled\r\nmyší"));
    Mgr->Update();
    // The long part of the hint, on one line.
    EXPECT_EQ(Texts(), QStringList{u(" Posune pohled myší")});
    // The last panel shown gets this wide maximum so that it can fill the rest of the bar; here
    // the hint panel is also the last.
    EXPECT_EQ(Mgr->ShownPanels().first()->maximumWidth(), TStatusBarMgr::LastPanelWidth);
    EXPECT_EQ(Mgr->ShownPanels().first()->toolTip(), u("Rychlá nápověda"));
    EXPECT_FALSE(Panels[1]->isVisible());
}

TEST_F(StatusBar, PanelsFollowTheirFlagsInOrderWithTheirMinimumWidths)
{
    // The list names six flags, and the indexes below rely on the panels standing in this same
    // order.
    Only({u("Hints"), u("RelCoord"), u("CylRelCoord"), u("Scale"), u("ActiveUserName"), u("UsedMemory")});
    Mgr->Update();
    const QStringList texts = Texts();
    ASSERT_EQ(texts.size(), 6);
    // Without a running mode the relative panels show zeros; without an
    // active window the scale has no value.
    EXPECT_EQ(texts[1], u(" dy: 0 m, dx: 0 m"));
    EXPECT_EQ(texts[2], u(" dist: 0 m, úhel: 0°"));
    EXPECT_EQ(texts[3], u(" M: "));
    EXPECT_EQ(texts[4], u(" dvořák"));
    // The amount of memory differs from run to run, so just its unit is checked.
    EXPECT_TRUE(texts[5].endsWith(u(" B")));
    // The minimum belongs to the kind of panel, 250 for the hint and 75 for the scale, while the
    // wide maximum goes to whichever panel is last.
    EXPECT_EQ(Mgr->ShownPanels()[0]->minimumWidth(), 250);
    EXPECT_EQ(Mgr->ShownPanels()[3]->minimumWidth(), 75);
    EXPECT_EQ(Mgr->ShownPanels()[5]->maximumWidth(), TStatusBarMgr::LastPanelWidth);
    EXPECT_EQ(Mgr->ShownPanels()[5]->toolTip(), u("Paměť použitá programem"));
}

// What the scale leaves undrawn stands in a panel of its own beside the
// scale: hints and messages come and go in theirs, and only another note (or
// none) changes it.
TEST_F(StatusBar, TheScaleNoteStaysThroughHintsAndMessagesUntilItIsTakenAway)
{
    Only({u("Hints"), u("Scale"), u("ActiveUserName")});
    const QString note = u("V tomto měřítku se nekreslí: SOUBOR (grafické soubory se kreslí v měřítku 1 : 0 až 1 : 20 000)");
    Mgr->SetScaleNote(note);
    // Three flags give four panels, as the note adds its own. No Update came before this:
    // SetScaleNote refreshes the bar itself.
    ASSERT_EQ(Texts().size(), 4);
    EXPECT_EQ(Texts()[1], u(" M: "));
    EXPECT_EQ(Texts()[2], u(" ") + note);
    EXPECT_EQ(Mgr->ShownPanels()[2]->toolTip(), u("Co měřítko aktivního mapového okna nekreslí"));
    // The panel of hints changes three times here, and the note beside the scale must come through
    // unchanged.
    Mgr->SetHint(u("Nápověda pod ukazatelem"));
    Mgr->ShowMessage(u("Zpráva"));
    Mgr->SetHint(u("Jiná nápověda"));
    Mgr->Update();
    ASSERT_EQ(Texts().size(), 4);
    EXPECT_EQ(Texts()[2], u(" ") + note);
    // An empty note removes its panel altogether, so the user's name moves from index 3 to 2.
    Mgr->SetScaleNote(QString());
    EXPECT_EQ(Texts().size(), 3);
    EXPECT_EQ(Texts()[2], u(" dvořák"));
}

TEST_F(StatusBar, ALongMessageWidensItsPanelButNotTheBarsMinimum)
{
    Only({u("Hints"), u("Scale"), u("ActiveUserName")});
    Mgr->Update();
    // Measured before the message as the value to compare with. If the minimum grew with the text,
    // a long message would force the whole window wider.
    const int before = Bar->minimumSizeHint().width();
    Mgr->ShowMessage(u("V tomto měřítku se nekreslí: ") + u("SOUBOR, ").repeated(60));
    EXPECT_TRUE(Texts().first().startsWith(u(" V tomto měřítku")));
    EXPECT_EQ(Mgr->ShownPanels()[0]->minimumWidth(), 250);
    EXPECT_EQ(Bar->minimumSizeHint().width(), before);
    // The scale panel after it keeps the width of its text.
    EXPECT_EQ(Mgr->ShownPanels()[1]->maximumWidth(),
              qMax(QFontMetrics(Mgr->ShownPanels()[1]->font()).horizontalAdvance(Texts()[1]) + 15, 75));
}

TEST_F(StatusBar, EveryPanelOnANarrowScreenFitsTheScreenEachKeepingSomeWidth)
{
    // Together the panels' widths are far wider than the test's screen.
    Only({u("Hints"), u("Coord"), u("MeridianConvergency"), u("RelCoord"), u("CylRelCoord"), u("Scale"),
          u("Rotation"), u("ActiveUserName"), u("UsedMemory"), u("Modes")});
    Mgr->ShowMessage(u("V tomto měřítku se nekreslí: ") + u("SOUBOR, ").repeated(60));
    const QRect screen = Bar->screen()->availableGeometry();
    // The usual minimum widths of the ten panels add up to 1195. The test means something only
    // where the screen is narrower than that, so a wider one stops it here.
    ASSERT_GT(250 + 210 + 50 + 100 + 100 + 75 + 50 + 80 + 80 + 200, screen.width());
    ASSERT_EQ(Mgr->ShownPanels().size(), 10);
    // The difference between the frame and the window is the width of the side borders, which have
    // to fit on the screen as well.
    EXPECT_LE(Window.minimumSizeHint().width(), screen.width() - (Window.frameGeometry().width() - Window.width()));
    // At its smallest width the window gives the panels the least room they can get, and even then
    // none may fall below cNarrowestPanel.
    Window.resize(Window.minimumSizeHint().width(), 300);
    for (QLabel* panel : Mgr->ShownPanels())
        EXPECT_GE(panel->width(), TStatusBarMgr::cNarrowestPanel) << panel->text().toStdString();
    // Each gave up width in proportion: the hint stays wider than the scale.
    EXPECT_GT(Mgr->ShownPanels()[0]->minimumWidth(), Mgr->ShownPanels()[5]->minimumWidth());
    EXPECT_TRUE(Texts().first().startsWith(u(" V tomto měřítku")));
    // Back to a few panels, each has its own width again.
    Only({u("Hints"), u("Scale"), u("ActiveUserName")});
    Mgr->Update();
    // The minimums are worked out afresh from the panels now shown, so nothing of the earlier
    // narrowing remains.
    EXPECT_EQ(Mgr->ShownPanels()[0]->minimumWidth(), 250);
    EXPECT_EQ(Mgr->ShownPanels()[1]->minimumWidth(), 75);
}

TEST_F(StatusBar, AMessageStaysForItsIntervalThenTheHintComesBack)
{
    Only({u("Hints")});
    Mgr->SetHint(u("Kreslení"));
    Mgr->ShowMessage(u("A"));
    // The interval is the default 2 seconds. At 1900 ms the message still holds against a new
    // hint; the 200 ms added below make 2100 ms, and it is over.
    Clock = Clock.addMSecs(1900);
    Mgr->SetHint(u("Tisk"));
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList{u(" A")});
    Clock = Clock.addMSecs(200);
    Mgr->Update();
    // The hint that returns is the latest one, given during the message, not "Kreslení" from
    // before it.
    EXPECT_EQ(Texts(), QStringList{u(" Tisk")});
}

// The pointer rested on a command while a message showed: when the message
// is over, the command's hint shows without the pointer moving again.
TEST_F(StatusBar, AHintGivenDuringAMessageShowsWhenTheMessageIsOver)
{
    Only({u("Hints")});
    Mgr->ShowMessage(u("A"));
    Mgr->SetHint(u("Tisk"));
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList{u(" A")});
    // Two kinds of time have to pass. Clock tells the manager that the message is over, and the
    // real wait lets the event loop run long enough for the bar to refresh by itself. There is no
    // Update after the wait, which is the point of the test.
    Clock = Clock.addMSecs(2100);
    QTest::qWait(2300);
    EXPECT_EQ(Texts(), QStringList{u(" Tisk")});
}

struct THintCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    const char* Hint;
    const char* Shown;
};

// Names the case in the test output; without it googletest would print the bytes of the struct.
void PrintTo(const THintCase& C, std::ostream* Os) { *Os << C.Name; }

// The fixture is already a testing::Test, so the parameter comes in through WithParamInterface and
// not through TestWithParam, which would bring in a second Test base.
class HintCodes : public StatusBar, public testing::WithParamInterface<THintCase>
{
};

TEST_P(HintCodes, BecomeText)
{
    Only({u("Hints")});
    Mgr->SetHint(u(GetParam().Hint));
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList{u(GetParam().Shown)});
}

// Of a log path the last part is shown, with the first in brackets: "a\b\c" gives "c (a)". Without
// a backslash both are the same text. A "<br>" turns into "; ", and a vehicle code is cut off
// together with its number.
INSTANTIATE_TEST_SUITE_P(StatusBar, HintCodes,
                         testing::Values(THintCase{"sample", "%GRFSAMPLE:Silnice I. třídy", " Ukázka: Silnice I. třídy"},
                                         THintCase{"logNoPath", "%LOGTEXT:Uloženo", " Uloženo (Uloženo)"},
                                         THintCase{"logPath", "%LOGTEXT:a\\b\\c", " c (a)"},
                                         THintCase{"logLines", "%LOGTEXT:Chyba<br>čtení", " Chyba; čtení (Chyba; čtení)"},
                                         THintCase{"vehicle", "Vozidlo 3%VEHICLE:17", " Vozidlo 3"}),
                         [](const testing::TestParamInfo<THintCase>& I) { return std::string(I.param.Name); });

TEST_F(StatusBar, AHintWithCoordinatesShowsThemInThePositionPanel)
{
    Only({u("Hints"), u("Coord"), u("MeridianConvergency")});
    // The code follows the text, with a semicolon between the coordinates and decimal commas. The
    // hint panel keeps what stands before the code; the numbers feed the position and convergence
    // panels.
    Mgr->SetHint(u("Posun pohledu%COORD:-742100,5;-1043200,25"));
    Mgr->Update();
    const QStringList texts = Texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], u(" Posun pohledu"));
    EXPECT_TRUE(texts[1].startsWith(u(" pos: ["))) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains(u("742"))) << texts[1].toStdString();
    // Both ways of writing the thousands are accepted, with and without spaces.
    EXPECT_TRUE(texts[1].contains(u("1 043 200")) || texts[1].contains(u("1043200"))) << texts[1].toStdString();
    EXPECT_TRUE(texts[2].startsWith(u(" V: ")));
    // The label " V: " has four characters, so more than five means that a value of at least two
    // follows it.
    EXPECT_GT(texts[2].size(), 5);
}

TEST_F(StatusBar, AViewHintWithoutTheViewsLeavesTheBarAsItWas)
{
    Only({u("Hints")});
    Mgr->SetHint(u("Kreslení"));
    Mgr->Update();
    // A view hint takes its words from the GUI, and this map interface was given none. Such a hint
    // must neither blank the panel nor show its raw code.
    Mgr->SetHint(u("%VIEW:2"));
    Mgr->Update();
    Mgr->SetHint(u("%VIEWTO:-2"));
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList{u(" Kreslení")});
}

TEST_F(StatusBar, AHiddenBarFillsNothingAndSizesFollowTheControlSize)
{
    auto cfg = TMapCfgStorage::Create();
    // The panels' flags keep their defaults, many of them on, so it is Visible alone that leaves
    // the bar without panels.
    cfg->WriteBoolean(u("S"), u("Visible"), false);
    Mgr->LoadConfiguration(cfg, u("S"));
    Mgr->Update();
    EXPECT_FALSE(Bar->isVisible());
    EXPECT_TRUE(Mgr->ShownPanels().isEmpty());
    // The figures fit a bar 20 high with an 8 point font at size 100: 150 gives 30 and 12, 110
    // gives 22 and 8.8, rounded to 9. The font reaches the labels even though none is shown now.
    Cfg->Size = 150;
    Mgr->RefreshCfg();
    EXPECT_EQ(Bar->height(), 30);
    EXPECT_EQ(Panels[0]->font().pointSize(), 12);
    Cfg->Size = 110;
    Mgr->RefreshCfg();
    EXPECT_EQ(Bar->maximumHeight(), 22);
    EXPECT_EQ(Panels[3]->font().pointSize(), 9);
}

namespace {

class TModesOmd : public IMapOMD
{
public:
    void RefreshCfg() override {}
    // An empty chain stands for no running mode; the panel then stays, with nothing but its
    // leading space.
    QString RunningModesStr() override { return Chain; }
    QString Chain;
};

class TActiveFileGrf : public ILayerGRF
{
public:
    // An empty name stands for no active file, which removes the panel instead of emptying it.
    QString ActiveTableName() override { return Table; }
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    QString Table;
};

class TGrfLayers : public ILayerMgr
{
public:
    // Both ways to the layer give the same object, so the result does not depend on which one the
    // manager uses.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
    std::shared_ptr<ILayerGRF> Grf;
};

} // namespace

TEST_F(StatusBar, TheApplicationFileAndTheRunningModesHaveTheirPanels)
{
    Only({u("ActiveUserName"), u("ActiveTableName"), u("Modes")});
    // Without the layer, its active file or a dispatcher: the file's panel is
    // left out and the modes' panel is empty.
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList({u(" dvořák"), u(" ")}));

    auto omd = std::make_shared<TModesOmd>();
    omd->Chain = u("Posun pohledu -> Měření vzdálenosti");
    Map->SetOMD(omd);
    auto layers = std::make_shared<TGrfLayers>();
    layers->Grf = std::make_shared<TActiveFileGrf>();
    Map->SetLayers(layers);
    Mgr->Update();
    // The layer exists now, but its file name is still empty, so the panel of the file stays away.
    EXPECT_EQ(Texts(), QStringList({u(" dvořák"), u(" Posun pohledu -> Měření vzdálenosti")}));

    std::static_pointer_cast<TActiveFileGrf>(layers->Grf)->Table = u("NEHODY_2026");
    Mgr->Update();
    // The file's panel comes in between the two others and moves the modes from index 1 to 2.
    EXPECT_EQ(Texts(), QStringList({u(" dvořák"), u(" NEHODY_2026"), u(" Posun pohledu -> Měření vzdálenosti")}));
    EXPECT_EQ(Mgr->ShownPanels()[1]->toolTip(), u("Jméno aktivního aplikačního souboru"));
    EXPECT_GE(Mgr->ShownPanels()[1]->minimumWidth(), 80);
    EXPECT_EQ(Mgr->ShownPanels()[2]->toolTip(), u("Řetěz vyvolaných módů mapy"));

    // Switched off, the file's panel goes even with an active file.
    Only({u("ActiveUserName"), u("Modes")});
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList({u(" dvořák"), u(" Posun pohledu -> Měření vzdálenosti")}));
}

namespace {

// The tool bar of saved views as the GUI registry holds it.
class TSavedViewsBar : public QObject, public ISavedViews
{
public:
    // Answers for view 2 alone. Any other index gets no uses and an empty caption, so the expected
    // text also proves that the number in the hint was passed on.
    TViewUses GetViewUse(int Index) override { return Index == Index_ ? Uses : TViewUses(); }
    QString GetViewCaption(int Index) override { return Index == Index_ ? Caption : QString(); }
    int Index_ = 2;
    TViewUses Uses;
    QString Caption;
};

class TViewsGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    QObject* FindToolBar(const QMetaObject& Class) override
    {
        // Compares the exact class, not its bases. TSavedViewsBar has no Q_OBJECT, so its
        // metaObject() is that of QObject, and a test has to register QObject to find it.
        return Bar && Bar->metaObject() == &Class ? Bar.get() : nullptr;
    }
    std::unique_ptr<TSavedViewsBar> Bar;
    std::shared_ptr<IMapWindows> Windows;
};

class TOneWindow : public IMapWindows
{
public:
    // Whatever the id, the answer is the one window; an empty Active stands for no active window.
    IMapWindowPtr GetWindow(TWinID) const override { return Active; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
    IMapWindowPtr Active;
};

class TStepsView : public IViewControlMgr
{
public:
    TMapScaleRange GetZoomScaleRange() override { return {}; }
    TMapScaleRange GetViewScaleRange() override { return {}; }
    // Ten steps are more than the three views the test stores.
    int32_t GetMemorySteps() override { return 10; }
    bool GetMemoryPictures() override { return false; }
};

// The saved-views tool bar's class stays registered for one test.
struct TViewManagerScope
{
    explicit TViewManagerScope(const QMetaObject* Class) : Saved(TStatusBarMgr::ViewManagerClass)
    {
        TStatusBarMgr::ViewManagerClass = Class;
    }
    // The registered class is a static of the manager. Putting it back in a destructor works even
    // when a failed ASSERT leaves the test early.
    ~TViewManagerScope() { TStatusBarMgr::ViewManagerClass = Saved; }
    const QMetaObject* Saved;
};

struct TViewCase
{
    const char* Name;
    TViewUses Uses;
    const char* Shown;
};

void PrintTo(const TViewCase& C, std::ostream* Os) { *Os << C.Name; }

class SavedViewHint : public StatusBar, public testing::WithParamInterface<TViewCase>
{
};

} // namespace

TEST_P(SavedViewHint, NamesTheUsesAndTheCaptionOfTheView)
{
    auto gui = std::make_shared<TViewsGui>();
    gui->Bar = std::make_unique<TSavedViewsBar>();
    gui->Bar->Uses = GetParam().Uses;
    gui->Bar->Caption = u("Centrum města");
    Map->SetGUI(gui);
    // QObject is the class that TSavedViewsBar reports, so FindToolBar finds the bar.
    TViewManagerScope scope(&QObject::staticMetaObject);
    Only({u("Hints")});
    Mgr->SetHint(u("%VIEW:2"));
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList{u(GetParam().Shown)});
}

// The uses are joined with "a" in a fixed order, extent, visibility, tools, and the caption
// follows in quotes.
INSTANTIATE_TEST_SUITE_P(
    StatusBar, SavedViewHint,
    testing::Values(TViewCase{"extent", TViewUses{vuExtent}, " Nastavit výřez \"Centrum města\""},
                    TViewCase{"visibilityTools", TViewUses{vuVisibility, vuTools},
                              " Nastavit viditelnost a nástroje \"Centrum města\""},
                    TViewCase{"all", TViewUses{vuExtent, vuVisibility, vuTools},
                              " Nastavit výřez a viditelnost a nástroje \"Centrum města\""}),
    [](const testing::TestParamInfo<TViewCase>& I) { return std::string(I.param.Name); });

TEST_F(StatusBar, AViewHintWithTheBarOfAnotherClassLeavesTheBar)
{
    // A bar does exist, but it reports QObject while QStatusBar is registered below, so
    // FindToolBar returns null and the earlier hint has to stay.
    auto gui = std::make_shared<TViewsGui>();
    gui->Bar = std::make_unique<TSavedViewsBar>();
    Map->SetGUI(gui);
    // The registry holds no tool bar of the registered class.
    TViewManagerScope scope(&QStatusBar::staticMetaObject);
    Only({u("Hints")});
    Mgr->SetHint(u("Kreslení"));
    Mgr->Update();
    Mgr->SetHint(u("%VIEW:2"));
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList{u(" Kreslení")});
}

TEST_F(StatusBar, AViewStepNamesTheViewOfTheActiveWindowsMemory)
{
    Map->SetViewControl(std::make_shared<TStepsView>());
    TMapWindow window(nullptr, 0);
    window.GetProjection()->SetProjection(96, TMapCoordF{-740000, -1045000}, 1000, 0);
    // Stored from the oldest to the newest, which is the current view. Steps count the current
    // view as 1, so from "posun" the step -2 is "lupa" and -3 is "zapamatovaný výřez".
    window.Memory(u("zapamatovaný výřez"), 0, wzClear);
    window.Memory(u("lupa"), 0, wzMark);
    window.Memory(u("posun"), 0, wzIgnore);
    auto gui = std::make_shared<TViewsGui>();
    auto windows = std::make_shared<TOneWindow>();
    gui->Windows = windows;
    Map->SetGUI(gui);
    Only({u("Hints")});

    // Without an active window the bar keeps what it shows.
    Mgr->SetHint(u("Kreslení"));
    Mgr->Update();
    Mgr->SetHint(u("%VIEWTO:-2"));
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList{u(" Kreslení")});

    windows->Active = window.Intf();
    // The hint was not set again: Update works out its text anew, so the view appears as soon as
    // there is an active window.
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList{u(" 2. Zpět lupa")});
    Mgr->SetHint(u("%VIEWTO:-3"));
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList{u(" 3. Zpět zapamatovaný výřez")});
    // Goes back to "lupa", which makes it the current view, so that "posun" can be reached
    // forwards as step 2.
    window.ViewTo(-2);
    Mgr->SetHint(u("%VIEWTO:2"));
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList{u(" 2. Znovu posun")});
    // Map would otherwise keep the GUI, and through it the interface of the local window, after
    // that window is gone.
    Map->SetGUI(nullptr);
}

namespace {

// A running mode working from a point.
class TPointMode : public TOperatingMode
{
public:
    TPointMode() : TOperatingMode(omMeasureDistance, dbaNone) {}
    // A default Point counts as no active point: the case "noPoint" expects the same zeros as with
    // no mode at all.
    TMapCoordF ActiveCoord() override { return Point; }
    TMapCoordF Point;
};

class TTopModeOmd : public IMapOMD
{
public:
    void RefreshCfg() override {}
    // An empty Top stands for a dispatcher in which no mode runs.
    std::shared_ptr<IOperatingMode> RunningActiveMode() override { return Top; }
    std::shared_ptr<IOperatingMode> Top;
};

struct TRelativeCase
{
    const char* Name;
    bool Running;     // a mode runs
    TMapCoordF Point; // its active point
    const char* Hint;
    const char* Relative;
    const char* Cylindrical;
};

void PrintTo(const TRelativeCase& C, std::ostream* Os) { *Os << C.Name; }

class RelativePanels : public StatusBar, public testing::WithParamInterface<TRelativeCase>
{
};

} // namespace

TEST_P(RelativePanels, MeasureFromTheRunningModesActivePoint)
{
    const TRelativeCase& c = GetParam();
    auto omd = std::make_shared<TTopModeOmd>();
    if (c.Running) {
        auto mode = TOperatingMode::Create<TPointMode>();
        mode->Point = c.Point;
        omd->Top = mode;
    }
    // The dispatcher is set even when no mode runs, so "noMode" tests an empty answer from it and
    // not its absence.
    Map->SetOMD(omd);
    auto cfg = TMapCfgStorage::Create();
    // These are the panels that are on by default. The rest are off already, so just the two
    // relative ones remain.
    for (const QString& key : {u("Hints"), u("Coord"), u("Scale"), u("Rotation"), u("ActiveUserName"),
                               u("ActiveTableName")})
        cfg->WriteBoolean(u("S"), key, false);
    cfg->WriteBoolean(u("S"), u("RelCoord"), true);
    cfg->WriteBoolean(u("S"), u("CylRelCoord"), true);
    // Degrees are set outright, so that the expected angles do not hang on the common format.
    cfg->WriteMapAngleFormat(u("S"), u("AngleFormat"), safDeg);
    Mgr->LoadConfiguration(cfg, u("S"));
    // The hint's own panel is off, yet the coordinates in the hint still serve as the position of
    // the cursor.
    Mgr->SetHint(u(c.Hint));
    Mgr->Update();
    // In "ahead" the cursor is 3 in Y and 4 in X from the point: the distance is 5 and the angle
    // atan(3/4), 36.9 degrees. "behind" is the opposite direction, 180 more. Values that cannot be
    // measured show as "0 m", a measured zero as "0,000 m".
    EXPECT_EQ(Texts(), QStringList({u(c.Relative), u(c.Cylindrical)}));
}

// 3-4-5 triangles: the bearing is measured from the X axis towards the Y axis.
INSTANTIATE_TEST_SUITE_P(
    StatusBar, RelativePanels,
    testing::Values(TRelativeCase{"noMode", false, {}, "Měření%COORD:-741997;-1042996", " dy: 0 m, dx: 0 m",
                                  " dist: 0 m, úhel: 0°"},
                    TRelativeCase{"noPoint", true, {}, "Měření%COORD:-741997;-1042996", " dy: 0 m, dx: 0 m",
                                  " dist: 0 m, úhel: 0°"},
                    TRelativeCase{"noCoordinates", true, {-742000, -1043000}, "Měření", " dy: 0 m, dx: 0 m",
                                  " dist: 0 m, úhel: 0°"},
                    TRelativeCase{"ahead", true, {-742000, -1043000}, "Měření%COORD:-741997;-1042996",
                                  " dy: 3,000 m, dx: 4,000 m", " dist: 5,000 m, úhel: 36,9 °"},
                    TRelativeCase{"behind", true, {-742000, -1043000}, "Měření%COORD:-742003;-1043004",
                                  " dy: -3,000 m, dx: -4,000 m", " dist: 5,000 m, úhel: 216,9 °"},
                    TRelativeCase{"samePoint", true, {-742000, -1043000}, "Měření%COORD:-742000;-1043000",
                                  " dy: 0,000 m, dx: 0,000 m", " dist: 0,000 m, úhel: 0 °"}),
    [](const testing::TestParamInfo<TRelativeCase>& I) { return std::string(I.param.Name); });

namespace {

class TCodeBookTools : public IDbToolsMgr
{
public:
    // Books is empty until a test fills it, which stands for tools without code books.
    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return Books; }
    std::shared_ptr<ICodeBookMgr> Books;
};

} // namespace

TEST_F(StatusBar, ACodeHintNamesTheCodeThroughTheCodeBooks)
{
    Only({u("Hints")});
    // Without the code books the caption and the text are empty.
    Mgr->SetHint(u("%CODEBOOK:Kraje: 6"));
    Mgr->Update();
    // The code is still shown, read without the space that stands before it in the hint.
    EXPECT_EQ(Texts(), QStringList{u(" : , kód: 6")});

    karbo::test::TStandInWorld<> world(u("Karbolinex"), u("AppData"));
    ASSERT_TRUE(world.Start({u("AppData")}));
    world.Install();
    Map->SetCfg(Cfg);
    TIdaError e;
    const ICodeBookMgrPtr books = TCodeBookMgr::Open(u("AppData"), u("CodeBook"), QString(), true, e);
    // On failure the message gives the reason that Open left in e.
    ASSERT_TRUE(books) << IdaErrorToStr(e).toStdString();
    TCodeBookRec rec;
    // The hint finds the book by this name; what the panel shows is the caption set below, not the
    // name.
    rec.CodeBookName = u("Kraje");
    rec.CodeBookCaption = u("Kraje ČR");
    rec.Code = 6;
    rec.Text = u("Vysočina");
    ASSERT_TRUE(books->Write(rec));
    auto tools = std::make_shared<TCodeBookTools>();
    tools->Books = books;
    Map->SetDbTools(tools);
    // The same hint gets its words now, because the code is looked up at each Update and not when
    // the hint is set.
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList{u(" Kraje ČR: Vysočina, kód: 6")});
    // A code the book lacks keeps the caption.
    Mgr->SetHint(u("%CODEBOOK:Kraje:7"));
    Mgr->Update();
    EXPECT_EQ(Texts(), QStringList{u(" Kraje ČR: , kód: 7")});
    // Map still holds the tools when the test ends. Emptying them here keeps the books from living
    // on through Map after the local world is gone.
    tools->Books.reset();
}

} // namespace statusbarmgrtest
