// The configuration dialogs over a real configuration table of the embedded
// engine, with the real configuration manager registering its pages and the
// test's own pages (through the manager's registration hook), run modally
// as the program runs them and driven from inside their event loop.
#include "kernel/base/Messages.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/CfgUniFrm.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/controls/ValueState.h"
#include "kernel/forms/cfgdlg/CfgDlg.h"
#include "kernel/forms/cfgdlg/CfgDrawIdentTreeFrm.h"
#include "kernel/forms/cfgdlg/CfgReg.h"
#include "kernel/forms/cfgmgr/CfgMgr.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"
#include "support/StoreFile.h"
#include "support/StandInWorld.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace cfgdlgtest {

namespace {

// Checks how registered pages become a tree, how pages load from and save to a storage, and what
// the user dialog writes to the records of the edited users. The plain tests hand a registration
// list straight to the registry or the universal dialog; the fixture tests start the engine, log
// users in and leave the registering to the manager. A modal dialog blocks its caller, so the
// driving code is queued on a zero timer before the dialog is executed and then runs inside its
// loop. Records are stored before a run and read back after it, so a result is judged by what was
// written.
const QString AppName = QStringLiteral("Karbolinex");
const QString CfgDb = QStringLiteral("CfgData");

// A page of one text item "Value" (default "def") in cell 0, 0, and for a
// range page a scale range in row 1.
void TextPage(ICfgUniFrame& Frame)
{
    // The tests find this control as ED0. Value is also the key its text is stored under, and
    // "def" is what the page shows when the storage lacks that key.
    Frame.Text(0, 0, QStringLiteral("Value"), QStringLiteral("Hodnota"), QString(), 20, 100, false,
               QStringLiteral("def"));
}
void RangePage(ICfgUniFrame& Frame)
{
    TextPage(Frame);
    // The validation test finds the two limits of this item as ED2 and ED2b, so adding or moving
    // items on this page may call for other names there.
    Frame.ScaleRange(1, 0, QStringLiteral("Range"), QStringLiteral("Rozsah"), QString(), TMapScaleRange{});
}

// The test's pages: "T" (Test), "T\A" (its child), "T\A\B", "U" (another
// chapter) and "V" whose scale range can be made invalid.
void RegisterTestPages(const ICfgRegPtr& Reg, const QString&, const QString&)
{
    // The description also serves as the caption, so a page's caption is the whole path, such as
    // Test\Áčko, while its tree node shows just the last part.
    const auto page = [&Reg](const char* Section, const char* Description, TOnActivateCfgUniFrame Fill) {
        Reg->RegisterFrame(QString::fromUtf8(Section), QString::fromUtf8(Description), Fill,
                           QString::fromUtf8(Description));
    };
    // Section and description are parallel paths split at the backslash, so both need the same
    // number of parts: in T\A the part A goes with Áčko.
    page("T", "Test", TextPage);
    page("T\\A", "Test\\Áčko", TextPage);
    page("T\\A\\B", "Test\\Áčko\\Béčko", TextPage);
    page("U", "Úplně jiná", TextPage);
    page("V", "Vadná", RangePage);
}

// Gives each test its own running engine, log-in and manager, so records stored by one test are
// not what the next one starts from. The helpers cover the usual course of a test: Store prepares
// records, RunDialog runs the modal dialog with the test's code inside it, and Stored reads the
// outcome.
class CfgDlgTest : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    CfgDlgTest() : TStandInWorld(AppName, CfgDb) {}

    void SetUp() override
    {
        // The engine has to run before anyone can log in or open the configuration. A failed
        // ASSERT here makes the framework skip the test body, but TearDown still runs.
        ASSERT_TRUE(Start({CfgDb}));
        ASSERT_TRUE(ServerLogIn({6, 7, 8, 9}, 6));
        // The logged-in user's record is rebuilt from the services when the
        // dialog opens; the edited users are others.
        ASSERT_TRUE(LogIn({{6, QStringLiteral("user6")},
                           {7, QStringLiteral("user7")},
                           {8, QStringLiteral("user8")},
                           {9, QStringLiteral("user9")}},
                          6, {8}));
        Install();
        Mgr = std::make_shared<TCfgMgr>();
        // The hook may still be replaced after SetUp, as the tree page test does, because the
        // pages are gathered no earlier than the dialog run.
        Mgr->SetOnRegister(&RegisterTestPages);
        Mgr->RegisterRights(SysAdmin->RightsReg());
        Map->SetCfg(Mgr);
    }

    void TearDown() override
    {
        // Map and the manager are let go while the engine still runs; Stop comes after them.
        Map.reset();
        Mgr.reset();
        Stop();
        // This hook is static in TCfgMgr and so outlives the fixture. Without clearing it, a
        // dialog installed by one test would stay in place for the next.
        TCfgMgr::SetDialogExecute(nullptr);
    }

    // Opens the configuration anew on each call, so a value read back after a dialog run does not
    // come from an object the test held before it.
    IMapCfgFilePtr File()
    {
        IMapCfgFilePtr file;
        TMapCfgFile::Open(false, file);
        return file;
    }
    // Stores a user's configuration of "Section|Key=Value" lines.
    void Store(uint32_t User, const QStringList& Lines)
    {
        auto s = TMapCfgStorage::Create();
        for (const QString& line : Lines) {
            // For "T\A|Value=seven" bar is 3 and eq is 9, so the section is the first 3
            // characters, the key the 9 - 3 - 1 = 5 characters after the bar, and the value the
            // rest. The first equals sign counts, so a value may contain more of them. A line
            // needs both separators.
            const qsizetype bar = line.indexOf(QLatin1Char('|')), eq = line.indexOf(QLatin1Char('='));
            s->WriteString(line.left(bar), line.mid(bar + 1, eq - bar - 1), line.mid(eq + 1));
        }
        // A failed ASSERT leaves just this helper, not the test that called it; the test is marked
        // as failed and goes on.
        ASSERT_TRUE(File()->Write(User, s, nullptr));
    }
    // The stored value of a key, "absent" when the key or the record is.
    QString Stored(uint32_t User, const QString& Section, const QString& Key = QStringLiteral("Value"))
    {
        // Two kinds of missing value can be told apart: a user whose record cannot be read gives
        // "no record", while a record that lacks the key gives "absent". Tests rely on this to
        // show that nothing at all was written.
        auto cfg = TMapCfgStorage::Create();
        if (!File()->Read(User, cfg, nullptr))
            return QStringLiteral("no record");
        return cfg->ReadString(Section, Key, QStringLiteral("absent"));
    }
    // Refuses every write of the record of User: a trigger made beside the
    // engine, since user SQL makes none.
    void RefuseWritesOf(uint32_t User)
    {
        // Both events are refused because a user without a record gets an insert and a user with
        // one may get an update. The event and the user go into the trigger's name, for example
        // NoUPDATE9, so the two triggers do not collide. Call this after storing any record of the
        // same user, as it refuses the test's own writes too.
        for (const char* event : {"UPDATE", "INSERT"})
            karbo::test::StoreFileExec(DatabaseDir(CfgDb),
                                       QStringLiteral("CREATE TRIGGER \"No%1%2\" BEFORE %1 ON \"Config\" WHEN "
                                                      "NEW.\"UserId\" = %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                           .arg(QLatin1String(event))
                                           .arg(User));
    }

    // Runs the user dialog; Drive runs inside its modal loop once it is
    // shown, and ends it (the dialog is rejected when Drive leaves it open).
    bool RunDialog(const TCardinalDynArray& Users, const QString& Start, const std::function<void(TCfgDlg&)>& Drive)
    {
        bool driven = false;
        // Queued before Execute, which does not return until the dialog is closed. The shot fires
        // once the modal loop runs, and the captured locals are alive then because this function
        // is still waiting in Execute.
        QTimer::singleShot(0, [&] {
            // The cast gives null when no user dialog is the active modal widget; driven then
            // stays false and the check after the run reports it.
            auto* dlg = qobject_cast<TCfgDlg*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            driven = true;
            Drive(*dlg);
            // An accepted dialog is hidden by now. One kept open by a validation failure, or by an
            // ASSERT that left Drive early, is still visible, and without this reject Execute
            // would never return.
            if (dlg->isVisible())
                dlg->reject();
        });
        const bool result = TCfgDlg::Execute(Users, Start);
        // The expectations live inside Drive, so if it never ran they would all pass by not being
        // checked.
        EXPECT_TRUE(driven);
        return result;
    }

    static QLineEdit* ValueEdit(TCfgFrame* Frame)
    {
        // Yields null for a page of another kind, and also for a universal page whose ED0 is
        // missing or is no line edit, so callers that cannot be sure must test the result.
        auto* uni = qobject_cast<TCfgUniFrm*>(Frame);
        return uni ? qobject_cast<QLineEdit*>(uni->FindControl(QStringLiteral("ED0"))) : nullptr;
    }
    // Types Text into the value of the page of Section, which is shown.
    static void Type(TCfgDlg& Dlg, const QString& Section, const QString& Text)
    {
        const PVirtualNode node = Dlg.FindNode(Section);
        ASSERT_TRUE(node);
        // A page is made when it is first shown, so the node has to be selected before its edit
        // can be looked up.
        Dlg.SelectNode(node);
        QLineEdit* edit = ValueEdit(Dlg.ShownFrame());
        ASSERT_TRUE(edit);
        // Setting the text by code is enough to mark the item as changed; the tests that type here
        // and click OK find the text in the record.
        edit->setText(Text);
    }

    // Kept beside the reference that Map holds, so that a test can change the hook or call EditCfg
    // directly.
    std::shared_ptr<TCfgMgr> Mgr;
};

// The children of a node as "description[section]" texts.
QStringList Children(TCfgTreeDlg& Dlg, PVirtualNode Parent)
{
    // A null Parent stands for the root and gives the top-level chapters. Both texts go into one
    // arg call, so a percent sign in a description could not be taken for a second placeholder.
    QStringList texts;
    for (const PVirtualNode n : Dlg.ChildNodes(Parent)) {
        const TCfgNodeData* d = Dlg.NodeData(n);
        texts << QStringLiteral("%1[%2]").arg(d->Description, d->Section);
    }
    return texts;
}

// Goes through the real registry, so the frames have the same form as those a program registers.
// The registry gets no storage, since these tests hand the storage to the dialog, and each page is
// a TextPage.
TRegisterFrames Registrations(std::initializer_list<std::pair<const char*, const char*>> List)
{
    auto reg = TCfgReg::Create(nullptr);
    for (const auto& [section, description] : List)
        reg->RegisterFrame(QString::fromUtf8(section), QString::fromUtf8(description),
                           TOnActivateCfgUniFrame(&TextPage), QString::fromUtf8(description));
    return reg->GetRegFrames();
}

} // namespace

// ---- the registry ---------------------------------------------------------------------------

TEST(CfgReg, KeepsRegistrationsInOrderAndGrowsByDoubling)
{
    auto cfg = TMapCfgStorage::Create();
    TCfgReg reg(cfg);
    EXPECT_EQ(reg.GetCfg(), cfg);
    EXPECT_EQ(reg.Capacity(), 0);
    // The type runs through 0 to 3 over and over, so entry 3 gets type 3, which is checked below
    // as cftAttrList.
    for (int i = 0; i < 17; ++i)
        reg.RegisterFrame(QStringLiteral("S%1").arg(i), QStringLiteral("D%1").arg(i), TOnActivateCfgFrame(),
                          TCfgFrameType(i % 4), QStringLiteral("C%1").arg(i));
    // Seventeen entries are one more than 16, so doubling has to end at 32, while the list handed
    // out has just the 17 entries in use.
    EXPECT_EQ(reg.Capacity(), 32);
    const TRegisterFrames frames = reg.GetRegFrames();
    ASSERT_EQ(frames.size(), 17);
    EXPECT_EQ(frames[16].Section, QStringLiteral("S16"));
    EXPECT_EQ(frames[16].Description, QStringLiteral("D16"));
    EXPECT_EQ(frames[16].Caption, QStringLiteral("C16"));
    EXPECT_EQ(frames[3].FrameType, cftAttrList);
    reg.Clear();
    EXPECT_TRUE(reg.GetRegFrames().isEmpty());
}

TEST(CfgReg, TypedRegistrationsReachOnlyTheirKindOfPage)
{
    TCfgReg reg(nullptr);
    int uniCalls = 0;
    // The registry stores a handler that accepts a page of any kind, and the typed one is wrapped
    // inside it. That is why the test may call OnActivate on both pages below.
    reg.RegisterFrame(QStringLiteral("S"), QStringLiteral("D"),
                      TOnActivateCfgUniFrame([&](ICfgUniFrame&) { ++uniCalls; }), QStringLiteral("C"));
    // An empty handler is accepted as well; the overload alone decides the frame type.
    reg.RegisterFrame(QStringLiteral("S2"), QStringLiteral("D2"), TOnActivateDrawIdentTreeFrame(),
                      QStringLiteral("C2"));
    const TRegisterFrames frames = reg.GetRegFrames();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].FrameType, cftUni);
    EXPECT_EQ(frames[1].FrameType, cftDrawIdentTree);
    QWidget owner;
    TCfgFrame* uni = TCfgTreeDlg::CreateFrame(cftUni, &owner);
    frames[0].OnActivate(*uni);
    EXPECT_EQ(uniCalls, 1);
    TCfgFrame* tree = TCfgTreeDlg::CreateFrame(cftDrawIdentTree, &owner);
    // The handler of the universal page meets a tree page here and must do nothing, so the count
    // stays at 1.
    frames[0].OnActivate(*tree);
    EXPECT_EQ(uniCalls, 1);
}

// ---- the tree -------------------------------------------------------------------------------

TEST(CfgTree, ASectionAndItsSubsectionGiveOneNodeWithAChild)
{
    TUniCfgDlg dlg;
    // The child is registered ahead of its parent. A chapter node is needed for the child anyway,
    // and the registration of Modes must end up on that same node, not on a second one.
    dlg.Setup(Registrations({{"Modes\\Print", "Režimy\\Tisk"}, {"Modes", "Režimy"}}), TMapCfgStorage::Create());
    EXPECT_EQ(Children(dlg, nullptr), QStringList{QStringLiteral("Režimy[Modes]")});
    const PVirtualNode modes = dlg.ChildNodes(nullptr).value(0);
    EXPECT_EQ(Children(dlg, modes), QStringList{QStringLiteral("Tisk[Modes\\Print]")});
    EXPECT_EQ(dlg.NodeData(modes)->Caption, QStringLiteral("Režimy"));
}

TEST(CfgTree, DescriptionsSortCzechAndAnUnnamedInnerNodeGetsAnEmptyPage)
{
    TUniCfgDlg dlg;
    karbo::test::LogCapture log;
    // C\X is registered but C is not, so the chapter Chyby exists merely because its child needs a
    // parent.
    dlg.Setup(Registrations({{"Z", "Zvuky"}, {"C\\X", "Chyby\\Xy"}, {"H", "hodiny"}, {"A", "Čas"}}),
              TMapCfgStorage::Create());
    // "ch" after "h", "č" after "c", case ignored.
    EXPECT_EQ(Children(dlg, nullptr), (QStringList{QStringLiteral("Čas[A]"), QStringLiteral("hodiny[H]"),
                                                   QStringLiteral("Chyby[C\\X]"), QStringLiteral("Zvuky[Z]")}));
    // The inner node of the universal dialog edits its registration's section;
    // it has no caption and an empty page.
    const PVirtualNode inner = dlg.FindNode(QStringLiteral("C\\X"));
    // The chapter and its child Xy both carry the section C\X. The description checked next shows
    // that FindNode returns the chapter, the outer of the two.
    ASSERT_TRUE(inner);
    EXPECT_EQ(dlg.NodeData(inner)->Description, QStringLiteral("Chyby"));
    EXPECT_TRUE(log.Lines(mtWrn).isEmpty());
}

TEST(CfgTree, ADifferingDescriptionOfOneSectionIsLoggedAndTheFirstKept)
{
    TUniCfgDlg dlg;
    karbo::test::LogCapture log;
    // Both paths begin with the section Modes but describe it differently, as Režimy and as Ryby.
    // The section decides which node is meant, so there is one chapter under the first
    // description.
    dlg.Setup(Registrations({{"Modes", "Režimy"}, {"Modes\\Snap", "Ryby\\Příchyt"}}), TMapCfgStorage::Create());
    EXPECT_EQ(Children(dlg, nullptr), QStringList{QStringLiteral("Režimy[Modes]")});
    // The message names the description that was turned down, not the section it stands in.
    EXPECT_EQ(log.Lines(mtWrn), QStringList{QStringLiteral("TUniCfgDlg: duplicate desctription in section Ryby")});
}

// ---- the universal dialog ---------------------------------------------------------------------

TEST(UniCfgDlg, OkMergesThePagesIntoTheCallersStorage)
{
    auto cfg = TMapCfgStorage::Create();
    cfg->WriteString(QStringLiteral("T"), QStringLiteral("Value"), QStringLiteral("stored"));
    // No page edits this key. It is here to show that OK merges into the storage and does not
    // replace its content.
    cfg->WriteString(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("kept"));
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TUniCfgDlg*>(QApplication::activeModalWidget());
        // An ASSERT inside the lambda leaves the lambda alone, so driven is set after it and tells
        // the test whether the dialog was found.
        ASSERT_TRUE(dlg);
        driven = true;
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Nastavení"));
        dlg->SelectNode(dlg->FindNode(QStringLiteral("T")));
        QLineEdit* edit =
            qobject_cast<QLineEdit*>(qobject_cast<TCfgUniFrm*>(dlg->ShownFrame())->FindControl(QStringLiteral("ED0")));
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), QStringLiteral("stored"));
        edit->setText(QStringLiteral("edited"));
        dlg->OKBtn->click();
    });
    // The window title checked above is Nastavení, not the text passed as the first argument.
    EXPECT_TRUE(TUniCfgDlg::Execute(QStringLiteral("ignored"), Registrations({{"T", "Test"}, {"U", "Jiná"}}), cfg));
    EXPECT_TRUE(driven);
    EXPECT_EQ(cfg->ReadString(QStringLiteral("T"), QStringLiteral("Value"), QString()), QStringLiteral("edited"));
    EXPECT_EQ(cfg->ReadString(QStringLiteral("Other"), QStringLiteral("Key"), QString()), QStringLiteral("kept"));
    // The page never opened wrote nothing.
    EXPECT_FALSE(cfg->KeyExists(QStringLiteral("U"), QStringLiteral("Value")));
}

TEST(UniCfgDlg, TheExpandedChaptersAreKeptInTheDesktop)
{
    auto desktop = TMapCfgStorage::Create();
    // DesktopIniFile is a global pointer, so the former value is remembered. The storage owns the
    // object now put there and has to outlive both dialogs.
    TCustomIniFile* before = DesktopIniFile;
    DesktopIniFile = desktop->GetIniFileObject();
    const TRegisterFrames frames = Registrations({{"Modes", "Režimy"},
                                                  {"Modes\\Print", "Režimy\\Tisk"},
                                                  {"Env", "Prostředí"},
                                                  {"Env\\Doc", "Prostředí\\Dokumenty"}});
    {
        TUniCfgDlg dlg;
        dlg.Setup(frames, TMapCfgStorage::Create());
        // The two chapters get opposite states, so no single default for a fresh tree could
        // satisfy both checks of the second dialog.
        dlg.SetExpanded(dlg.FindNode(QStringLiteral("Modes")), true);
        dlg.SetExpanded(dlg.FindNode(QStringLiteral("Env")), false);
    }
    // Looked at after the inner scope has ended, when the first dialog is destroyed and its state
    // has been written.
    EXPECT_GT(desktop->GetCount(), 0);
    {
        TUniCfgDlg dlg;
        dlg.Setup(frames, TMapCfgStorage::Create());
        EXPECT_TRUE(dlg.Expanded(dlg.FindNode(QStringLiteral("Modes"))));
        EXPECT_FALSE(dlg.Expanded(dlg.FindNode(QStringLiteral("Env"))));
    }
    // Put back before desktop is released at the end of the test, or the global would point to a
    // dead object. The checks above are EXPECTs, which do not return early, so this line is
    // reached even when one fails.
    DesktopIniFile = before;
}

// ---- the user dialog ----------------------------------------------------------------------------

TEST_F(CfgDlgTest, AnEmptyUserListIsLoggedAndOpensNothing)
{
    karbo::test::LogCapture log;
    // No timer is queued here, because Execute is to return without entering a modal loop; if it
    // did open a dialog, the test would hang.
    EXPECT_FALSE(TCfgDlg::Execute({}, QStringLiteral("T")));
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral("TCfgDlg: array of users is empty")});
}

TEST_F(CfgDlgTest, OpensAtTheStartPageWithTheServicesPagesAndTheStoredValues)
{
    Store(7, {QStringLiteral("T\\A|Value=seven")});
    // The start section is given in lower case on purpose: it is matched without regard to case,
    // and the page then reports its registered spelling T\A.
    RunDialog({7}, QStringLiteral("t\\a"), [&](TCfgDlg& Dlg) {
        EXPECT_EQ(Dlg.windowTitle(), QStringLiteral("Nastavení uživatele"));
        TCfgFrame* shown = Dlg.ShownFrame();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->GetSection(), QStringLiteral("T\\A"));
        EXPECT_EQ(shown->GetCaption(), QStringLiteral("Test\\Áčko"));
        EXPECT_EQ(ValueEdit(shown)->text(), QStringLiteral("seven"));
        // The manager's own pages are there too.
        EXPECT_TRUE(Dlg.FindNode(QStringLiteral("Environment\\Documents\\Collisions")));
        // Pages are made only when shown.
        EXPECT_EQ(Dlg.NodeData(Dlg.FindNode(QStringLiteral("U")))->Frame, nullptr);
        // One user, no right to save the standard.
        EXPECT_TRUE(Dlg.StandardBtn->isEnabled());
        EXPECT_FALSE(Dlg.SaveDefaultChk->isVisible());
    });
}

TEST_F(CfgDlgTest, TwoUsersShowTheirIntersectionAndAnUntouchedKeyIsNotWritten)
{
    Store(7, {QStringLiteral("T|Value=seven"), QStringLiteral("U|Value=same")});
    Store(9, {QStringLiteral("T|Value=nine"), QStringLiteral("U|Value=same")});
    EXPECT_TRUE(RunDialog({7, 9}, QStringLiteral("T"), [&](TCfgDlg& Dlg) {
        // The differing key is not in the intersection: its default shows.
        EXPECT_EQ(ValueEdit(Dlg.ShownFrame())->text(), QStringLiteral("def"));
        Dlg.SelectNode(Dlg.FindNode(QStringLiteral("U")));
        EXPECT_EQ(ValueEdit(Dlg.ShownFrame())->text(), QStringLiteral("same"));
        // Neither user has a value here, and typing marks this one item, so OK writes it to both
        // records.
        Type(Dlg, QStringLiteral("T\\A"), QStringLiteral("both"));
        // With two users the button is off; the test with a single user finds it enabled.
        EXPECT_FALSE(Dlg.StandardBtn->isEnabled());
        Dlg.OKBtn->click();
    }));
    // The page of T showed "def", yet nobody touched it. Writing what was shown, not what was
    // marked, would have replaced both users' own values.
    EXPECT_EQ(Stored(7, QStringLiteral("T")), QStringLiteral("seven"));
    EXPECT_EQ(Stored(9, QStringLiteral("T")), QStringLiteral("nine"));
    EXPECT_EQ(Stored(7, QStringLiteral("T\\A")), QStringLiteral("both"));
    EXPECT_EQ(Stored(9, QStringLiteral("T\\A")), QStringLiteral("both"));
}

TEST_F(CfgDlgTest, AValidationFailureKeepsTheDialogOpenOnThatPage)
{
    TShownMessages shown;
    bool stayedOpen = false;
    const bool result = RunDialog({7}, QStringLiteral("V"), [&](TCfgDlg& Dlg) {
        auto* page = qobject_cast<TCfgUniFrm*>(Dlg.ShownFrame());
        ASSERT_TRUE(page);
        // A lower limit above the upper one.
        auto* lower = dynamic_cast<TcrNumericEdit*>(page->FindControl(QStringLiteral("ED2")));
        auto* upper = dynamic_cast<TcrNumericEdit*>(page->FindControl(QStringLiteral("ED2b")));
        ASSERT_TRUE(lower && upper);
        lower->SetValue(5000);
        upper->SetValue(1000);
        // Moves to a valid page, so V is no longer shown when OK is clicked and the dialog has to
        // find its way back to it.
        Type(Dlg, QStringLiteral("T"), QStringLiteral("typed"));
        Dlg.OKBtn->click();
        // Recorded here because RunDialog rejects a dialog that is left open, so its state after
        // the run would tell nothing.
        stayedOpen = Dlg.isVisible();
        EXPECT_EQ(Dlg.ShownFrame(), page);
        EXPECT_EQ(Dlg.FocusedNode(), Dlg.FindNode(QStringLiteral("V")));
        // Asks the dialog for its focus child, not the application for the focused widget, so the
        // check holds even if the window is not active.
        EXPECT_EQ(Dlg.focusWidget(), lower);
    });
    EXPECT_FALSE(result);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(shown.Texts.size(), 1);
    // The text typed on T was valid but was not written either: the pages are validated before a
    // record is touched.
    EXPECT_EQ(Stored(7, QStringLiteral("T")), QStringLiteral("no record"));
}

TEST_F(CfgDlgTest, SavingTheStandardNeedsItsRight)
{
    // User 8 stands in the last list that SetUp passes to LogIn and gets the box for saving the
    // standard. User 6, active otherwise, does not.
    ASSERT_TRUE(SysAdmin->SetActiveUser(8));
    EXPECT_TRUE(RunDialog({9}, QStringLiteral("T"), [&](TCfgDlg& Dlg) {
        EXPECT_TRUE(Dlg.SaveDefaultChk->isVisible());
        Type(Dlg, QStringLiteral("T"), QStringLiteral("for all"));
        Dlg.SaveDefaultChk->setChecked(true);
        Dlg.OKBtn->click();
    }));
    EXPECT_EQ(Stored(9, QStringLiteral("T")), QStringLiteral("for all"));
    // Record 0 holds the standard, so a single OK wrote two records.
    EXPECT_EQ(Stored(0, QStringLiteral("T")), QStringLiteral("for all"));
}

// Which pages a command touches: "T" is focused, "T\A" and "T\A\B" below it,
// "U" elsewhere. Each case runs a command and tells the values then saved.
struct CommandCase
{
    const char* Name;
    // Runs inside the modal loop with T focused; the test clicks OK afterwards, so a command must
    // leave the dialog open.
    std::function<void(TCfgDlg&)> Run;
    // The four expected texts are what user 9's record holds after OK, with "absent" for a page
    // the command must not mark.
    const char* T;
    const char* A;
    const char* B;
    const char* U;
};
// The test framework finds this through the namespace of its argument, so it has to stay beside
// the struct; without it a failure would print the raw bytes of the case.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.Name; }

class CfgDlgCommands : public CfgDlgTest, public testing::WithParamInterface<CommandCase>
{
};

TEST_P(CfgDlgCommands, TouchTheirRangeOfPages)
{
    const CommandCase& c = GetParam();
    // Each source has its own texts: std from the standard, own from user 7 and def from the page.
    // The stored text therefore tells where a value came from.
    Store(0, {QStringLiteral("T|Value=std"), QStringLiteral("T\\A|Value=stdA"), QStringLiteral("T\\A\\B|Value=stdB"),
              QStringLiteral("U|Value=stdU")});
    // User 7 is not edited, so no text beginning with "own" may turn up in the results.
    Store(7, {QStringLiteral("T|Value=own"), QStringLiteral("T\\A|Value=ownA"), QStringLiteral("T\\A\\B|Value=ownB"),
              QStringLiteral("U|Value=ownU")});
    // What a page saves lands in a fresh record of user 9, so that only the
    // marked items appear there.
    EXPECT_TRUE(RunDialog({9}, QStringLiteral("T"), [&](TCfgDlg& Dlg) {
        c.Run(Dlg);
        Dlg.OKBtn->click();
    }));
    EXPECT_EQ(Stored(9, QStringLiteral("T")), QString::fromUtf8(c.T));
    EXPECT_EQ(Stored(9, QStringLiteral("T\\A")), QString::fromUtf8(c.A));
    EXPECT_EQ(Stored(9, QStringLiteral("T\\A\\B")), QString::fromUtf8(c.B));
    EXPECT_EQ(Stored(9, QStringLiteral("U")), QString::fromUtf8(c.U));
}

// In the three action arrays index 0 is the focused page, 1 the page with its subtree and 2 all
// pages. Standard actions take the values of record 0, factory actions the defaults, and mark
// actions keep what is shown, here "def" as user 9 has no record. The button does the same as the
// standard action for the subtree.
INSTANTIATE_TEST_SUITE_P(
    AllRanges, CfgDlgCommands,
    testing::Values(
        CommandCase{"StandardPage", [](TCfgDlg& d) { d.LoadStandardActs[0]->trigger(); }, "std", "absent", "absent",
                    "absent"},
        CommandCase{"StandardSubtree", [](TCfgDlg& d) { d.LoadStandardActs[1]->trigger(); }, "std", "stdA", "stdB",
                    "absent"},
        CommandCase{"StandardAll", [](TCfgDlg& d) { d.LoadStandardActs[2]->trigger(); }, "std", "stdA", "stdB", "stdU"},
        CommandCase{"StandardButton", [](TCfgDlg& d) { d.StandardBtn->click(); }, "std", "stdA", "stdB", "absent"},
        CommandCase{"FactoryPage", [](TCfgDlg& d) { d.FactoryActs[0]->trigger(); }, "def", "absent", "absent",
                    "absent"},
        CommandCase{"FactorySubtree", [](TCfgDlg& d) { d.FactoryActs[1]->trigger(); }, "def", "def", "def", "absent"},
        CommandCase{"FactoryAll", [](TCfgDlg& d) { d.FactoryActs[2]->trigger(); }, "def", "def", "def", "def"},
        CommandCase{"MarkPage", [](TCfgDlg& d) { d.MarkActs[0]->trigger(); }, "def", "absent", "absent", "absent"},
        CommandCase{"MarkSubtree", [](TCfgDlg& d) { d.MarkActs[1]->trigger(); }, "def", "def", "def", "absent"},
        CommandCase{"MarkAll", [](TCfgDlg& d) { d.MarkActs[2]->trigger(); }, "def", "def", "def", "def"}),
    [](const testing::TestParamInfo<CommandCase>& Info) { return std::string(Info.param.Name); });

TEST_F(CfgDlgTest, MarkingShowsTheEditedUsersOwnValues)
{
    Store(9, {QStringLiteral("T|Value=nine")});
    EXPECT_TRUE(RunDialog({9}, QStringLiteral("T"), [&](TCfgDlg& Dlg) {
        // Marks T and the pages below it without changing them. T then saves the stored "nine",
        // and T\A saves the default it showed, because the record had no value for it.
        Dlg.MarkActs[1]->trigger();
        Dlg.OKBtn->click();
    }));
    EXPECT_EQ(Stored(9, QStringLiteral("T")), QStringLiteral("nine"));
    EXPECT_EQ(Stored(9, QStringLiteral("T\\A")), QStringLiteral("def"));
}

TEST_F(CfgDlgTest, AFailedWriteNamesItsUserAndTheOthersAreStillWritten)
{
    // With a record already there, Stored later gives "absent" and not "no record", which shows
    // that the old record survived the refused write. It has to be stored before the trigger is
    // made.
    Store(9, {QStringLiteral("T|Value=nine")});
    RefuseWritesOf(9);
    TShownMessages shown;
    // User 9 comes first, so finding the edit in the record of 7 proves that the loop went on
    // after the failure. Execute still returns true.
    EXPECT_TRUE(RunDialog({9, 7}, QStringLiteral("T"), [&](TCfgDlg& Dlg) {
        Type(Dlg, QStringLiteral("U"), QStringLiteral("edited"));
        Dlg.OKBtn->click();
    }));
    EXPECT_TRUE(shown.Texts.contains(QStringLiteral("Chyba při zápisu záznamu konfigurace uživatele 9")))
        << shown.Texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Stored(7, QStringLiteral("U")), QStringLiteral("edited"));
    EXPECT_EQ(Stored(9, QStringLiteral("U")), QStringLiteral("absent"));
}

TEST_F(CfgDlgTest, AFailedWriteOfTheStandardHasItsOwnMessage)
{
    ASSERT_TRUE(SysAdmin->SetActiveUser(8));
    Store(9, {QStringLiteral("T|Value=nine")});
    // Record 0 alone is refused, so user 9's own write can succeed within the same OK.
    RefuseWritesOf(0);
    TShownMessages shown;
    EXPECT_TRUE(RunDialog({9}, QStringLiteral("T"), [&](TCfgDlg& Dlg) {
        Type(Dlg, QStringLiteral("T"), QStringLiteral("x"));
        Dlg.SaveDefaultChk->setChecked(true);
        Dlg.OKBtn->click();
    }));
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Chyba při zápisu záznamu výchozí konfigurace")});
    EXPECT_EQ(Stored(9, QStringLiteral("T")), QStringLiteral("x"));
    EXPECT_EQ(Stored(0, QStringLiteral("T")), QStringLiteral("no record"));
}

TEST_F(CfgDlgTest, EditCfgOpensTheDialogAndTheRunningProgramTakesTheEdits)
{
    // Connects the manager with the dialog, which EditCfg needs in order to open one; TearDown
    // takes the connection away.
    InstallCfgDialog();
    bool driven = false;
    // RunDialog would call TCfgDlg::Execute itself, while this test needs to come in through the
    // manager, so it queues its own shot.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TCfgDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        driven = true;
        dlg->SelectNode(dlg->FindNode(QStringLiteral("Environment")));
        auto* page = qobject_cast<TCfgUniFrm*>(dlg->ShownFrame());
        ASSERT_TRUE(page);
        auto* size = dynamic_cast<TcrNumericEdit*>(page->FindControl(QStringLiteral("ED10")));
        ASSERT_TRUE(size);
        size->SetValue(150);
        dlg->OKBtn->click();
    });
    // User 6 is the one logged in, so this edits the configuration the running manager uses, and
    // the new size must be in effect straight after the call.
    EXPECT_TRUE(Mgr->EditCfg(6, QStringLiteral("Environment")));
    EXPECT_TRUE(driven);
    EXPECT_EQ(Stored(6, QStringLiteral("Environment"), QStringLiteral("ControlSize")), QStringLiteral("150"));
    // Reloaded after OK.
    EXPECT_EQ(Mgr->GetControlSize(), 150);
}

// ---- the draw tree page in the running program ------------------------------------------------

namespace {

// Map window 2 is active; every window counts its redraws.
class TestWindow : public IMapWindow
{
public:
    explicit TestWindow(TWinID Id) : FId(Id) {}
    TWinID GetWinID() const override { return FId; }
    IMapProjectionPtr GetProjection() const override { return nullptr; }
    // Only counts, so the test can tell that OK asked for a redraw without any map being drawn.
    void RedrawMap() override { ++Redraws; }
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
    int Redraws = 0;

private:
    TWinID FId;
};
class TestWindows : public IMapWindows
{
public:
    std::shared_ptr<TestWindow> Active = std::make_shared<TestWindow>(TWinID(2));
    // Window 2 is the one that exists; the other numbers give null, as closed windows would.
    IMapWindowPtr GetWindow(TWinID Id) const override { return Id == 2 ? Active : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
};
class TestGUI : public IMapGUI
{
public:
    std::shared_ptr<TestWindows> Windows = std::make_shared<TestWindows>();
    void RefreshCfg() override {}
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
};

} // namespace

TEST_F(CfgDlgTest, TheTreePageTakesTheOrderOfTheActiveWindowAndOkRedrawsTheWindows)
{
    auto gui = std::make_shared<TestGUI>();
    Map->SetGUI(gui);
    // Replaces the hook from SetUp, so of the test's pages just this one is registered.
    Mgr->SetOnRegister([](const ICfgRegPtr& Reg, const QString&, const QString&) {
        Reg->RegisterFrame(QStringLiteral("Layers\\Grf"), QStringLiteral("Vrstvy\\Grafika"),
                           TOnActivateDrawIdentTreeFrame([](ICfgDrawIdentTreeFrame& F) {
                               F.SetItems({QStringLiteral("1=A"), QStringLiteral("2=B"), QStringLiteral("3=C")});
                               F.SetOrderEnabled(true);
                           }),
                           QStringLiteral("Grafika"));
    });
    // The two stored orders differ, so the order shown tells which key was read: window 2 is
    // active, so it must be 3;1;2 from Order2.
    Store(7, {QStringLiteral("Layers\\Grf|Order0=1;2;3"), QStringLiteral("Layers\\Grf|Order2=3;1;2")});
    EXPECT_TRUE(RunDialog({7}, QStringLiteral("Layers\\Grf"), [&](TCfgDlg& Dlg) {
        auto* page = qobject_cast<TCfgDrawIdentTreeFrm*>(Dlg.ShownFrame());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->TreeOrder(), (QList<int32_t>{3, 1, 2}));
        EXPECT_TRUE(page->OrderChg->Equivalent());
        page->SortByNumberAct->trigger();
        Dlg.OKBtn->click();
    }));
    // The page holds one order and writes it for windows 0 to 3 alike. Order2 is overwritten, and
    // Order1 and Order3, which were not stored before, appear.
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(Stored(7, QStringLiteral("Layers\\Grf"), QStringLiteral("Order%1").arg(w)), QStringLiteral("1;2;3"));
    EXPECT_EQ(gui->Windows->Active->Redraws, 1);
}

} // namespace cfgdlgtest
