// The tools menu's archive commands over archive tables of the embedded
// engine: when they are available, which tables count as deferred archives
// and which browser each opens, the move of old actions into a deferred
// archive (also when it fails midway), packing, deleting, the refused names
// and the warnings for missing rights.
#include "kernel/app/ArchiveActions.h"

#include "kernel/app/TbMainMenu.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "support/AscDouble.h"
#include "support/EngineSession.h"
#include "support/ScriptedMessages.h"
#include "support/SysAdminDouble.h"
#include "support/TestSupport.h"

#include "GuiRegistryFixture.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <gtest/gtest.h>
#include <ostream>

namespace archiveactionstest {

namespace {

const QString Db = QStringLiteral("Aplikace");
const QString App = QStringLiteral("Karbolinex");
constexpr uint32_t Owner = 77;

// Grants exactly the rights whose names are in the list, so an empty list is a user without any
// right.
class TGranted : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    TDateTime GetUpdateTime() override { return 0; }
    QStringList Granted;
};

// Only the ltGrf layer has a database here, the one SetUp creates; for other layers the name is
// empty.
class TArchiveAsc : public karbo::test::TAscDouble
{
public:
    QString GetDbProxy(TLayerType Layer) override { return Layer == ltGrf ? Db : QString(); }
};

class TModes : public IMapOMD
{
public:
    void RefreshCfg() override {}
    TOperatingModeTypes Running;
    TOperatingModeTypes RunningModes() override { return Running; }
};

// Interrupts the run at its first step; keeps the lines it was given.
struct TInterrupting : TProgressPresenter
{
    // When set, the first progress step asks for the interruption, so the work stops in the middle
    // of a table and not before it starts.
    bool Interrupt = false;
    QStringList Lines;
    // Levels opened and closed.
    int Opened = 0;
    // Must end equal to Opened: a level that is opened and not closed would leave the progress
    // display hanging.
    int Closed = 0;
    struct TDialog : IProgressDialog
    {
        TInterrupting& Owner;
        // Each dialog writes into the presenter that created it, so the presenter has to outlive
        // its dialogs.
        explicit TDialog(TInterrupting& O) : Owner(O) {}
        void ProgressInit(TProgressMode, int, const QString&, const QString&) override { ++Owner.Opened; }
        void ProgressDone() override { ++Owner.Closed; }
        void ProgressMessage(const QString& Text) override { Owner.Lines << Text; }
        bool ProgressMessagesExists() const override { return !Owner.Lines.isEmpty(); }
        void ProgressMessagesClear() override {}
        void ProgressIncrement(int) override
        {
            if (Owner.Interrupt)
                ProgressInterrupt();
        }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(*this); }
};

// Builds an action whose fields follow from its number. The original server 5 and the original id,
// 1000 plus the number, go with the action into a deferred archive, where GroupId is given anew;
// tests find a moved action by that pair, for example action 2 by 5 and 1002.
TArchiveActRec Action(int32_t GroupId, TDateTime UpdateTime)
{
    TArchiveActRec a;
    a.GroupId = GroupId;
    a.OriginalServerId = 5;
    a.OriginalId = 1000u + uint32_t(GroupId);
    a.User = 3;
    a.GrfTableName = QStringLiteral("Grf_Lv1");
    a.GroupName = QStringLiteral("posun objektu %1").arg(GroupId);
    a.ObjectName = QStringLiteral("1 obj.");
    a.UpdateTime = UpdateTime;
    a.GrfCount = 1;
    // Agrees with FillLive, which stores as many changes as the action's number.
    a.DbCount = GroupId;
    return a;
}

// Builds Count changes of one action, with ids running from 1 within the action. The ids repeat
// between actions, so a change is told apart by GroupId and Id together.
TArchiveDbRecs Changes(int32_t GroupId, int Count)
{
    TArchiveDbRecs recs;
    for (int i = 1; i <= Count; ++i) {
        TArchiveDbRec r;
        r.GroupId = GroupId;
        r.Id = i;
        r.TableName = QStringLiteral("Grf");
        // The last part differs between actions while an action has fewer than ten changes: the
        // second change of action 2 gets 22.
        r.Idt = TGrfIdt::Make(1, 3, 0, GroupId * 10 + i);
        r.GrfObject = true;
        r.State = asEdit;
        r.OldRec = QStringLiteral("<Rec><N>%1</N></Rec>").arg(i);
        r.NewRec = QStringLiteral("<Rec><N>%1</N><X/></Rec>").arg(i);
        recs << r;
    }
    return recs;
}

class ArchiveActionsBase : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        // Points the user's settings at a temporary directory, to keep the tests apart from the
        // settings of whoever runs them.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
        Ida = std::make_shared<TidaManager>();
        // The session has to carry the module's own session name, since the tests and the commands
        // must meet in the same database.
        ASSERT_TRUE(AddEngineSession(*Ida, TArchiveActions::ArchiveSession, QStringLiteral("MaxRAM=64")));
        Session = Ida->SessionOpen(TArchiveActions::ArchiveSession);
        ASSERT_TRUE(Session && Session->DatabaseCreate(Db, {Dir.path()}));
        Map->SetIda(Ida);
        auto asc = std::make_shared<TArchiveAsc>();
        asc->AppName = App;
        asc->AppOwner = Owner;
        Map->SetAsc(asc);
        Modes = std::make_shared<TModes>();
        Map->SetOMD(Modes);
        Rights = std::make_shared<TGranted>();
        auto admin = std::make_shared<karbo::test::TSysAdminDouble>(3);
        admin->UserRights = Rights;
        Map->SetSysAdmin(admin);
        for (const QString& browser : {TArchiveActions::ActBrowserClass, TArchiveActions::DbBrowserClass})
            RegisterClassCreator(browser, [this, browser](QVariantMap& Params) {
                Opened << browser + QLatin1Char(':') + Params.value(QStringLiteral("TableName")).toString() +
                              QLatin1Char(':') + Params.value(QStringLiteral("DatabaseName")).toString() +
                              (Params.contains(QStringLiteral("GroupId"))
                                   ? QLatin1Char(':') + Params.value(QStringLiteral("GroupId")).toString()
                                   : QString());
                return true;
            });
        // Registered last, when the services and both browser creators are already in place.
        Module = Gui->RegisterActionModule<TArchiveActions>();
    }
    void TearDown() override
    {
        // The creators hold a pointer to this fixture. Registering empty ones drops them before
        // the fixture is destroyed, so a later test cannot call into a dead object.
        RegisterClassCreator(TArchiveActions::ActBrowserClass, {});
        RegisterClassCreator(TArchiveActions::DbBrowserClass, {});
        // The database is deleted while its session is still open; then the session is let go
        // before the manager it came from, and the base fixture is taken down last.
        Session->DatabaseDelete(Db);
        Session.reset();
        Ida.reset();
        TGuiRegistryTest::TearDown();
    }
    // Replaces the rights of an earlier call instead of adding to them, then passes them to the
    // module and recomputes the actions' states, so a test can check visibility right after it.
    void Grant(bool Show, bool Admin)
    {
        Rights->Granted.clear();
        if (Show)
            Rights->Granted << QStringLiteral("Tools\\DbArchive\\Show");
        if (Admin)
            Rights->Granted << QStringLiteral("Tools\\DbArchive\\Admin");
        Module->RefreshRights(Rights);
        Update();
    }
    void Update()
    {
        // The order matters: the states follow from rights, mode and process first, then commands
        // whose browser has no creator are disabled on top of that. The other way round the first
        // pass could enable them again.
        Module->UpdateActions();
        Module->DisableMissingPieces();
    }
    // Opening also creates the table when it does not exist yet; tests use this to set up empty
    // archives as well as to read results.
    IArchiveActFilePtr ActFile(const QString& Table)
    {
        return TArchiveActFile::Open(Session, Db, Table, App, Owner, false);
    }
    IArchiveDbFilePtr DbFile(const QString& Table)
    {
        return TArchiveDbFile::Open(Session, Db, Table, App, Owner, false);
    }
    // Counts by reading, not from the DbCount stored with the action, so it shows what is really
    // in the table of changes.
    int ChangeCount(const IArchiveDbFilePtr& F, int32_t GroupId)
    {
        int n = 0;
        F->ReadActionRecs(pmNone, QString(), GroupId, rdForward, [&](const TArchiveDbRec&) { ++n; });
        return n;
    }
    // The live archive with actions 1..Times.size(), action N holding N
    // changes and updated at Times[N-1].
    void FillLive(const QList<TDateTime>& Times)
    {
        // Both tables are created here if needed. With two times given, the archive ends up with
        // two actions and 1 + 2 = 3 changes.
        const IArchiveActFilePtr acts = ActFile(cArchiveActTable);
        const IArchiveDbFilePtr recs = DbFile(cArchiveDbTable);
        ASSERT_TRUE(acts && recs);
        for (int g = 1; g <= Times.size(); ++g) {
            ASSERT_TRUE(acts->Write(Action(g, Times[g - 1])));
            const TArchiveDbRecs c = Changes(g, g);
            ASSERT_TRUE(recs->RecordsAdd(c, int(c.size())));
        }
    }
    // Answers the move dialog with Name and today's date, once; a second
    // showing is cancelled.
    void AnswerMove(const QString& Name)
    {
        // The hook is shared by all dialogs of this class, so it stays in force until replaced.
        // The counter sits behind a shared pointer so that copies of the lambda count together and
        // a lambda that is not mutable can still raise it.
        TInputEditDlg::OnShownForTest = [Name, shown = std::make_shared<int>(0)](TInputEditDlg& d) {
            if ((*shown)++ > 0) {
                // A refused name brings the dialog up again; without the cancel here the test
                // would answer with the same name endlessly.
                d.CancelBtn()->click();
                return;
            }
            // Only the name's row is filled in; the date keeps the value the dialog offers.
            qobject_cast<QLineEdit*>(d.RowControl(0))->setText(Name);
            d.OkBtn()->click();
        };
    }

    karbo::test::TempDir SettingsDir;
    karbo::test::TempDir Dir;
    std::shared_ptr<TidaManager> Ida;
    IidaSessionPtr Session;
    std::shared_ptr<TModes> Modes;
    std::shared_ptr<TGranted> Rights;
    TArchiveActions* Module = nullptr;
    QStringList Opened;
};

class ArchiveActions : public ArchiveActionsBase
{
};

} // namespace

TEST_F(ArchiveActions, BuildTheArchiveSubmenuOfTheToolsMenu)
{
    // The main menu has to be registered before the module is activated, since the module adds its
    // submenu to it.
    Gui->RegisterToolBar<TTbMainMenu>();
    Module->Activate();
    const IMapMenuItemPtr tools = Gui->MainMenu()->GetItem(QStringLiteral("ToolsMnu"));
    ASSERT_NE(tools, nullptr);
    const IMapMenuItemPtr archive = tools->FindItemByCaption(QStringLiteral("Archiv"));
    ASSERT_NE(archive, nullptr);
    EXPECT_DOUBLE_EQ(archive->Position(), 0.8);
    // The commands in the order they appear; a null entry stands for the separator between
    // browsing and administration.
    const QList<QAction*> expected = {Module->A_ArchiveAct,  Module->A_ArchiveDb,    Module->A_OldArchives, nullptr,
                                      Module->A_ArchiveMove, Module->A_ArchiveClear, Module->A_ArchivePack};
    // Stops the test on a wrong count, because the loop below reads one menu item for each
    // expected entry.
    ASSERT_EQ(archive->ItemCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(archive->GetItem(i)->Action(), expected[i]) << i;
        EXPECT_EQ(archive->GetItem(i)->Kind(), expected[i] ? mikItem : mikSeparator) << i;
    }
    EXPECT_EQ(Module->A_ArchiveAct->text(), QStringLiteral("Archiv akcí ..."));
    EXPECT_EQ(Module->A_ArchiveAct->property("ImageIndex").toInt(), 467);
    EXPECT_EQ(Module->A_ArchiveMove->property("Category").toString(), QStringLiteral("Nástroje"));
}

namespace {

struct TStateCase
{
    const char* Name;
    bool Busy;
    TOperatingModeTypes Modes;
    bool Enabled;
};
void PrintTo(const TStateCase& c, std::ostream* os) { *os << c.Name; }

class ArchiveActionsState : public ArchiveActionsBase, public testing::WithParamInterface<TStateCase>
{
};

} // namespace

TEST_P(ArchiveActionsState, FiveCommandsWaitForLongProcessesAndEditingTheSubmenuNever)
{
    Grant(true, true);
    // The process state is global, not part of the fixture, which is why it is reset further down
    // in every case, also where it was not set.
    if (GetParam().Busy)
        SetAppState(asProcess);
    Modes->Running = GetParam().Modes;
    Update();
    for (QAction* a : {Module->A_ArchiveAct, Module->A_ArchiveDb, Module->A_ArchiveMove, Module->A_ArchiveClear,
                       Module->A_ArchivePack})
        EXPECT_EQ(a->isEnabled(), GetParam().Enabled) << a->objectName().toStdString();
    // The submenu of deferred archives stays enabled in all the cases, also during a long process
    // or an edit.
    EXPECT_TRUE(Module->A_OldArchives->isEnabled());
    // They come back once the mode ends and the process is over.
    ResetAppState(asProcess);
    Modes->Running = {};
    Update();
    EXPECT_TRUE(Module->A_ArchivePack->isEnabled());
}

// Zooming shows that a running mode alone does not block the commands; editing a point and the
// database update do. The last case blocks them by the process state with no mode running.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveActionsState,
    testing::Values(TStateCase{"Free", false, {}, true}, TStateCase{"Zooming", false, {omZoom}, true},
                    TStateCase{"PointEditing", false, {omEditPoint}, false},
                    TStateCase{"DbUpdate", false, {omDbUpdate}, false},
                    TStateCase{"LongProcess", true, {}, false}),
    [](const testing::TestParamInfo<TStateCase>& Info) { return std::string(Info.param.Name); });

TEST_F(ArchiveActions, RightsDecideWhatIsSeen)
{
    // The right to show brings the browsing commands, the right to administer the changing ones.
    // Neither includes the other, as the second grant shows.
    Grant(true, false);
    EXPECT_TRUE(Module->A_ArchiveAct->isVisible());
    EXPECT_TRUE(Module->A_OldArchives->isVisible());
    EXPECT_FALSE(Module->A_ArchivePack->isVisible());
    EXPECT_FALSE(Module->A_ArchivePack->isEnabled());
    Grant(false, true);
    EXPECT_FALSE(Module->A_ArchiveDb->isVisible());
    EXPECT_TRUE(Module->A_ArchiveMove->isVisible());
}

TEST_F(ArchiveActions, BrowsersWithoutTheirPieceStayDisabledWithTheReason)
{
    // An empty creator counts as none. It has to be set before Grant, which recomputes the states.
    RegisterClassCreator(TArchiveActions::ActBrowserClass, {});
    Grant(true, true);
    EXPECT_FALSE(Module->A_ArchiveAct->isEnabled());
    EXPECT_TRUE(Module->A_ArchiveAct->toolTip().contains(QStringLiteral("TArchiveActDlg")))
        << Module->A_ArchiveAct->toolTip().toStdString();
    // The missing piece is looked up per command: the browser of changes still has its creator and
    // stays usable.
    EXPECT_TRUE(Module->A_ArchiveDb->isEnabled());
}

TEST_F(ArchiveActions, BrowseTheLiveArchive)
{
    Grant(true, false);
    Module->A_ArchiveAct->trigger();
    Module->A_ArchiveDb->trigger();
    // The browsers get the table name without its ending, and the browser of changes gets group 0
    // in addition when it is opened from the menu.
    EXPECT_EQ(Opened, (QStringList{QStringLiteral("TArchiveActDlg:Archive:Aplikace"),
                                   QStringLiteral("TArchiveDbDlg:Archive:Aplikace:0")}));
}

TEST(ArchiveActionsTables, DeferredArchivesAreTheOtherActAndDbTables)
{
    // The live tables are left out whatever their case, here "archive_db". Other names count by
    // their ending: "Old2019_Idx" and "Grf_Lv1" drop out, while a bare "Act" stays in. The result
    // keeps the order of the input.
    const QStringList tables = {QStringLiteral("Archive_Act"), QStringLiteral("archive_db"),
                                QStringLiteral("Old2019_Act"), QStringLiteral("Old2019_Db"),
                                QStringLiteral("Old2019_Idx"), QStringLiteral("Act"),
                                QStringLiteral("X_Y_Db"),      QStringLiteral("Grf_Lv1")};
    EXPECT_EQ(TArchiveActions::DeferredArchiveTables(tables),
              (QStringList{QStringLiteral("Old2019_Act"), QStringLiteral("Old2019_Db"), QStringLiteral("Act"),
                           QStringLiteral("X_Y_Db")}));
}

TEST_F(ArchiveActions, TheDeferredSubmenuListsTheStoredTablesAndOpensTheirBrowsers)
{
    for (const QString& t : {QStringLiteral("Old2019_Act"), QStringLiteral("X_Y_Act")})
        ASSERT_TRUE(ActFile(t));
    for (const QString& t : {cArchiveDbTable, QStringLiteral("Old2019_Db"), QStringLiteral("X_Y_Db")})
        ASSERT_TRUE(DbFile(t));
    ASSERT_TRUE(ActFile(cArchiveActTable));
    QMenu menu;
    // An item left from an earlier opening; the popup handler has to clear the menu before it
    // fills it.
    menu.addAction(QStringLiteral("stale"));
    Module->OnOldArchivePopup(&menu);
    QStringList shown;
    for (QAction* a : menu.actions())
        shown << a->text();
    // Sorted because the test does not depend on the order in which the engine lists its tables;
    // Opened is sorted below for the same reason.
    shown.sort(Qt::CaseInsensitive);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Old2019_Act"), QStringLiteral("Old2019_Db"),
                                  QStringLiteral("X_Y_Act"), QStringLiteral("X_Y_Db")}));
    for (QAction* a : menu.actions())
        if (a->text() == QStringLiteral("Old2019_Act") || a->text() == QStringLiteral("X_Y_Db"))
            a->trigger();
    Opened.sort();
    // Only the last part of the name is cut off, so "X_Y_Db" opens as "X_Y" and not as "X". The
    // ending also picks the browser.
    EXPECT_EQ(Opened, (QStringList{QStringLiteral("TArchiveActDlg:Old2019:Aplikace"),
                                   QStringLiteral("TArchiveDbDlg:X_Y:Aplikace:0")}));
}

TEST_F(ArchiveActions, DeferredItemsWithoutTheirBrowserAreDisabled)
{
    ASSERT_TRUE(ActFile(QStringLiteral("Old2019_Act")));
    // The table exists, so its item is still listed; what is missing is the browser to open it.
    RegisterClassCreator(TArchiveActions::ActBrowserClass, {});
    QMenu menu;
    Module->OnOldArchivePopup(&menu);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_FALSE(menu.actions().first()->isEnabled());
    EXPECT_FALSE(menu.actions().first()->toolTip().isEmpty());
}

TEST_F(ArchiveActions, MovingWithTodaysDateMovesEveryActionNotAfterNow)
{
    const TDateTime now = Now();
    // Times are in days, so 1.0 / 24 is an hour. The actions are two days old, an hour old and an
    // hour ahead: the first two are to move, the third has to stay.
    FillLive({now - 2, now - 1.0 / 24, now + 1.0 / 24});
    {
        const IArchiveActFilePtr dst = ActFile(QStringLiteral("Old2019_Act"));
        // The destination already holds action 5, which pushes the numbers given to the moved
        // actions beyond it.
        ASSERT_TRUE(dst && dst->Write(Action(5, now - 100)));
    }
    Grant(true, true);
    TScriptedMessages messages;
    AnswerMove(QStringLiteral("Old2019"));
    Module->A_ArchiveMove->trigger();
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_EQ(messages.Texts.last(), QStringLiteral("Přesunuto akcí: 2"));

    const IArchiveActFilePtr src = ActFile(cArchiveActTable);
    const IArchiveDbFilePtr srcDb = DbFile(cArchiveDbTable);
    const IArchiveActFilePtr dst = ActFile(QStringLiteral("Old2019_Act"));
    const IArchiveDbFilePtr dstDb = DbFile(QStringLiteral("Old2019_Db"));
    TArchiveActRec rec;
    EXPECT_FALSE(src->Read(1, rec));
    EXPECT_FALSE(src->Read(2, rec));
    ASSERT_TRUE(src->Read(3, rec));
    // The action that stays must keep all its changes, while those of the moved ones are gone from
    // the live table.
    EXPECT_EQ(ChangeCount(srcDb, 3), 3);
    EXPECT_EQ(ChangeCount(srcDb, 1) + ChangeCount(srcDb, 2), 0);
    QList<int32_t> given;
    for (int32_t g : {1, 2}) {
        TArchiveActRec moved;
        // Searched by origin, since the number in the destination is not known in advance.
        ASSERT_TRUE(dst->Find(5, 1000u + uint32_t(g), moved)) << g;
        given << moved.GroupId;
        // The expected action is built from the old number, because its texts and counts must
        // survive the move; only the group number is taken over from what was found.
        TArchiveActRec expected = Action(g, moved.UpdateTime);
        expected.GroupId = moved.GroupId;
        EXPECT_EQ(moved.GroupName, expected.GroupName);
        EXPECT_EQ(moved.DbCount, expected.DbCount);
        EXPECT_DOUBLE_EQ(moved.UpdateTime, g == 1 ? now - 2 : now - 1.0 / 24);
        // The changes have to follow their action to its new number, or the action would be stored
        // without them.
        EXPECT_EQ(ChangeCount(dstDb, moved.GroupId), g) << g;
    }
    std::sort(given.begin(), given.end());
    // New numbers go on from the highest one there: 5 is taken, so 6 and 7. Sorting leaves open
    // which of the two actions moved first.
    EXPECT_EQ(given, (QList<int32_t>{6, 7}));
}

TEST_F(ArchiveActions, AFailureMidwayLeavesEveryActionInExactlyOnePlace)
{
    const TDateTime now = Now();
    FillLive({now - 3, now - 2, now - 1});
    {
        // A stray change under the number the second moved action will get
        // makes that move fail on the table's key.
        const IArchiveDbFilePtr dstDb = DbFile(QStringLiteral("Old_Db"));
        // The destination has no actions yet, so the moved ones get 1 and 2. This change already
        // occupies group 2 with id 1, the same key as the first change of the second action to be
        // moved.
        const TArchiveDbRecs stray = Changes(2, 1);
        ASSERT_TRUE(dstDb && dstDb->RecordsAdd(stray, 1));
        ASSERT_TRUE(ActFile(QStringLiteral("Old_Act")));
    }
    Grant(true, true);
    TScriptedMessages messages;
    AnswerMove(QStringLiteral("Old"));
    Module->A_ArchiveMove->trigger();
    ASSERT_FALSE(messages.Texts.isEmpty());
    // The failure has to reach the user as the last message, not a count of moved actions.
    EXPECT_TRUE(messages.Texts.last().contains(QStringLiteral("nelze přesunout"))) << messages.Texts.last().toStdString();

    const IArchiveActFilePtr src = ActFile(cArchiveActTable);
    const IArchiveDbFilePtr srcDb = DbFile(cArchiveDbTable);
    const IArchiveActFilePtr dst = ActFile(QStringLiteral("Old_Act"));
    const IArchiveDbFilePtr dstDb = DbFile(QStringLiteral("Old_Db"));
    int inSource = 0;
    for (int32_t g : {1, 2, 3}) {
        TArchiveActRec there;
        const bool atSource = src->Read(g, there);
        const bool atDest = dst->Find(5, 1000u + uint32_t(g), there);
        // Both true would mean a duplicate, both false a lost action; only a difference leaves the
        // action in exactly one archive.
        EXPECT_NE(atSource, atDest) << g;
        if (atSource) {
            ++inSource;
            EXPECT_EQ(ChangeCount(srcDb, g), g) << g;
        } else {
            EXPECT_EQ(ChangeCount(srcDb, g), 0) << g;
            // Here the action was found in the destination, so the record holds the number it was
            // given there.
            EXPECT_EQ(ChangeCount(dstDb, there.GroupId), g) << g;
        }
    }
    // Of three actions one was moved before the failure. The second was kept, and the third was
    // not tried or not moved either.
    EXPECT_EQ(inSource, 2);
    // The stray change is untouched.
    EXPECT_EQ(ChangeCount(dstDb, 2), 1);
}

namespace {

struct TNameCase
{
    const char* Name;
    const char* Text;
    bool Accepted;
};
void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.Name; }

class ArchiveActionsNames : public testing::TestWithParam<TNameCase>
{
};

} // namespace

TEST_P(ArchiveActionsNames, OnlyLettersDigitsAndUnderscoreAndNeverTheLiveArchive)
{
    // The function returns the text of the error, so an empty result means the name is accepted.
    EXPECT_EQ(TArchiveActions::DeferredNameError(QString::fromUtf8(GetParam().Text)).isEmpty(), GetParam().Accepted);
}

// Names starting with the live archive's name are refused in any case, so "ARCHIVE_2019" fails
// although its characters are allowed. Letters with diacritics are refused too, and so is the
// empty name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveActionsNames,
    testing::Values(TNameCase{"Plain", "Old2019", true}, TNameCase{"Underscore", "Old_2019", true},
                    TNameCase{"Dash", "Old-2019", false}, TNameCase{"Dots", "..", false},
                    TNameCase{"PathUp", "../x", false}, TNameCase{"Space", "Old 2019", false},
                    TNameCase{"Quote", "Old'2019", false}, TNameCase{"Live", "Archive", false},
                    TNameCase{"LiveLower", "archive", false}, TNameCase{"LivePrefix", "ARCHIVE_2019", false},
                    TNameCase{"Diacritics", "Starý", false}, TNameCase{"Empty", "", false}),
    [](const testing::TestParamInfo<TNameCase>& Info) { return std::string(Info.param.Name); });

TEST_F(ArchiveActions, ARefusedNameIsAskedAgainAndNothingMoves)
{
    FillLive({Now() - 1});
    Grant(true, true);
    TScriptedMessages messages;
    AnswerMove(QStringLiteral("Archive"));
    Module->A_ArchiveMove->trigger();
    // One message for the refusal; the dialog's second showing is cancelled and adds none.
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.first().contains(QStringLiteral("Archive")));
    TArchiveActRec rec;
    EXPECT_TRUE(ActFile(cArchiveActTable)->Read(1, rec));
}

TEST(ArchiveActionsLimit, TodayMeansNowAnotherDayItsStart)
{
    const TDateTime now = 46000.75;
    // 46000.75 is six in the evening of day 46000. Choosing that day moves everything up to this
    // moment, while choosing day 45990 gives its midnight, so actions made during that day stay.
    EXPECT_DOUBLE_EQ(TArchiveActions::MoveLimit(46000, now), now);
    EXPECT_DOUBLE_EQ(TArchiveActions::MoveLimit(45990, now), 45990);
}

namespace {

struct TPackCase
{
    const char* Name;
    bool Interrupt;
    int Errors;
};
void PrintTo(const TPackCase& c, std::ostream* os) { *os << c.Name; }

class ArchiveActionsPack : public ArchiveActionsBase, public testing::WithParamInterface<TPackCase>
{
};

} // namespace

TEST_P(ArchiveActionsPack, AnInterruptDuringTheFirstTableSkipsTheSecond)
{
    // Neither table exists: each pack that runs reports its error.
    auto progress = std::make_shared<TInterrupting>();
    progress->Interrupt = GetParam().Interrupt;
    // The presenter is in force while this object lives, so it has to be created before the
    // command is triggered.
    TProgressPresenterScope scope(progress);
    Grant(true, true);
    Module->A_ArchivePack->trigger();
    // Without an interruption both missing tables report an error, two lines. With it only the
    // first table is tried, one line. The count is checked first because the lines are then read
    // by position.
    ASSERT_EQ(progress->Lines.size(), GetParam().Errors) << progress->Lines.join(u'|').toStdString();
    EXPECT_TRUE(progress->Lines.first().contains(QStringLiteral("Chyba při stlačení Archive_Act - ")));
    if (GetParam().Errors == 2) {
        EXPECT_TRUE(progress->Lines.last().contains(QStringLiteral("Chyba při stlačení Archive_Db - ")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveActionsPack,
                         testing::Values(TPackCase{"Whole", false, 2}, TPackCase{"Interrupted", true, 1}),
                         [](const testing::TestParamInfo<TPackCase>& Info) { return std::string(Info.param.Name); });

TEST_F(ArchiveActions, PackingKeepsEveryAction)
{
    FillLive({Now() - 1, Now() - 2});
    Grant(true, true);
    auto progress = std::make_shared<TInterrupting>();
    TProgressPresenterScope scope(progress);
    TScriptedMessages messages;
    Module->A_ArchivePack->trigger();
    // Makes sure that progress was shown at all; otherwise the next check would hold with zero on
    // both sides.
    EXPECT_GT(progress->Opened, 0);
    EXPECT_EQ(progress->Opened, progress->Closed);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Archiv byl stlačen.")});
    EXPECT_EQ(ActFile(cArchiveActTable)->RecordCount(), 2);
    // The two actions hold 1 + 2 changes, and packing must keep all three.
    EXPECT_EQ(DbFile(cArchiveDbTable)->RecordCount(), 3);
}

TEST_F(ArchiveActions, DeletingAsksFirst)
{
    FillLive({Now() - 1});
    Grant(true, true);
    TScriptedMessages messages;
    // One answer for each question: the first run is refused and must leave the table, the second
    // is confirmed and removes both tables.
    messages.Script = {'N', 'Y'};
    Module->A_ArchiveClear->trigger();
    EXPECT_TRUE(Ida->TableExists(TArchiveActions::ArchiveSession, Db, cArchiveActTable));
    Module->A_ArchiveClear->trigger();
    EXPECT_FALSE(Ida->TableExists(TArchiveActions::ArchiveSession, Db, cArchiveActTable));
    EXPECT_FALSE(Ida->TableExists(TArchiveActions::ArchiveSession, Db, cArchiveDbTable));
    // Two questions and nothing more: the deletion itself reports no message.
    EXPECT_EQ(messages.Texts.size(), 2);
}

namespace {

struct TRightCase
{
    const char* Name;
    // A pointer to a member, because the module does not exist yet when the cases are listed; the
    // test resolves it on its own module.
    QAction* TArchiveActions::*Action;
    const char* Warning;
};
void PrintTo(const TRightCase& c, std::ostream* os) { *os << c.Name; }

class ArchiveActionsRights : public ArchiveActionsBase, public testing::WithParamInterface<TRightCase>
{
};

} // namespace

TEST_P(ArchiveActionsRights, AMissingRightWarnsAndDoesNothing)
{
    FillLive({Now() - 1});
    Grant(false, false);
    TScriptedMessages messages;
    // A yes and a filled dialog are at hand on purpose: if a command went on without the right,
    // nothing would hold it up and the checks below would notice.
    messages.Script = {'Y'};
    AnswerMove(QStringLiteral("Old"));
    QAction* a = Module->*GetParam().Action;
    // Run as the shortcut or a tool bar could, past the hidden item.
    Q_EMIT a->triggered();
    // Exactly one message means that the right was checked before any question was put to the
    // user.
    EXPECT_EQ(messages.Texts, QStringList{QString::fromUtf8(GetParam().Warning)});
    EXPECT_TRUE(Opened.isEmpty());
    TArchiveActRec rec;
    // The action is still in the live archive, so neither clearing nor moving took place.
    EXPECT_TRUE(ActFile(cArchiveActTable)->Read(1, rec));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveActionsRights,
    testing::Values(TRightCase{"Act", &TArchiveActions::A_ArchiveAct, "Nemáte právo prohlížet archiv akcí"},
                    TRightCase{"Db", &TArchiveActions::A_ArchiveDb, "Nemáte právo prohlížet archiv změn"},
                    TRightCase{"Pack", &TArchiveActions::A_ArchivePack,
                               "Nemáte právo provádět administraci archivu akcí"},
                    TRightCase{"Clear", &TArchiveActions::A_ArchiveClear,
                               "Nemáte právo provádět administraci archivu akcí"},
                    TRightCase{"Move", &TArchiveActions::A_ArchiveMove,
                               "Nemáte právo provádět administraci archivu akcí"}),
    [](const testing::TestParamInfo<TRightCase>& Info) { return std::string(Info.param.Name); });

} // namespace archiveactionstest
