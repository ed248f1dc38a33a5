// The editors and tools of the active file, the styles file and the code
// books run from the graphic-file layer's commands: each guarded command
// refuses at the first check that fails (the user's right, the
// application's tool or action, the synchronisation access) with that
// check's warning and nothing else, and otherwise opens its editor with the
// active file; the palette's access follows the work file; the code changes
// ask no tool; the synchronisation test and the fast delete ask whether the
// table is shared; the document-store list is written inside one archive
// step; a company code book opens read-only when it is so marked.
#include "LayerGrfActionsWorld.h"

#include "kernel/base/Messages.h"
#include "kernel/browsers/gui/BrwCompanyFile.h"
#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/server/StandInServer.h"

#include <QApplication>
#include <QTimer>

#include <ostream>
#include <vector>

namespace layergrfactionstoolstest {

using namespace grfactions_world;

namespace {

// The warnings of the checks in this world.
const QString ToolRefusal = QStringLiteral("Nástroj je pro soubor ROADS zakázán");
// This text and its two neighbours differ from one another, so the warning a test reads back tells
// which check stopped the command.
const QString ActionRefusal = QStringLiteral("Akce je pro soubor ROADS zakázána");
const QString AccessRefusal = QStringLiteral("Tabulku právě mění jiný klient");

// One guarded command: the right it asks, the warning without it, what the
// application must allow (a tool, an action, or nothing: -1), the table key
// whose access it asks, and what it runs once everything is allowed ("$DB"
// stands for the database of graphic files).
struct TGuard
{
    // Object name of the QAction, as Trigger looks it up among the module's actions.
    const char* Action;
    // Only the segments after "Tools\Grf\ActiveFile\", which ActiveRight puts in front;
    // "SyncTest\Show" therefore stands for two of them.
    const char* Right;
    const char* Refusal;
    // Key into the application's RefusedTools; -1 means that no ToolRefused case is made for the
    // command.
    int Tool;
    // Key into RefusedAnyActions, with -1 for none, as for the tool.
    int AnyAction;
    // Spelled as TActionsAsc builds its key: the table name, plus " control" when the control
    // access is asked. Null leaves out the AccessRefused case.
    const char* AccessKey;
    // Compared as a whole with the line that Observed writes, so the parameters must stand sorted
    // by name. Null leaves out the Passes case: the document stores, the code changes and the
    // synchronisation test have tests of their own further down.
    const char* Runs;
};

// The warnings are compared letter for letter with what the module shows. The synchronisation test
// has no access key here because a refused access does not stop it but only takes the repair away,
// which SharedTables checks.
const TGuard Guards[] = {
    {"A_EditObjFileAccess", "EditObjFileAccess", "Nemáte oprávnění k editaci přístupu k aplikačnímu souboru", -1, -1,
     "ROADS control", "dialog TObjFileAccessDlg DatabaseName=$DB Password=tajne"
     " Right=Tools\\Grf\\ActiveFile\\EditObjFileAccess TableName=ROADS"},
    {"A_EditObjLevels", "EditObjLevels", "Nemáte oprávnění k editaci vrstev aplikačního souboru", fanLevels, -1,
     "ROADS", "dialog TObjLevelsDlg DatabaseName=$DB Password=tajne"
     " Right=Tools\\Grf\\ActiveFile\\EditObjLevels TableName=ROADS"},
    {"A_EditObjPalette", "EditObjPalette", "Nemáte oprávnění k editaci palety aplikačního souboru", fanPalette, -1,
     "ROADS", "dialog TfrmObjPalette DatabaseName=$DB LayerType=6 Password=tajne"
     " Right=Tools\\Grf\\ActiveFile\\EditObjPalette TableName=ROADS"},
    {"A_EditObjLinkTable", "EditObjLinkTable",
     "Nemáte oprávnění k editaci tabulky připojených souborů aplikačního souboru", fanLinkTable, -1, "ROADS",
     "dialog TfrmObjLinkTable DatabaseName=$DB LinkType=linDef Password=tajne"
     " Right=Tools\\Grf\\ActiveFile\\EditObjLinkTable TableName=ROADS"},
    {"A_EditObjLinkDbTable", "EditObjLinkDbTable",
     "Nemáte oprávnění k editaci tabulky externích databází aplikačního souboru", fanLinkDbTable, -1, "ROADS",
     "dialog TfrmObjLinkTable DatabaseName=$DB LinkType=linDb Password=tajne"
     " Right=Tools\\Grf\\ActiveFile\\EditObjLinkDbTable TableName=ROADS"},
    {"A_EditObjLinkDocSite", "EditObjLinkDocSite",
     "Nemáte oprávnění k editaci tabulky úložišť dokumentace aplikačního souboru", fanLinkDocSite, -1, "ROADS",
     nullptr},
    {"A_EditDefs", "EditDefs", "Nemáte oprávnění k editaci definic aplikačního souboru", fanDef, -1, "ROADS",
     "dialog TDefsDlg DatabaseName=$DB Password=tajne"
     " Right=Tools\\Grf\\ActiveFile\\EditDefs TableName=ROADS"},
    {"A_EditGrfAttributes", "EditGrfAttributes", "Nemáte oprávnění k hromadné editaci grqafických atributů", -1,
     dbaGrfEdit, "ROADS", "dialog TfrmGrfAttributes DatabaseName=$DB Password=tajne"
     " Right=Tools\\Grf\\ActiveFile\\EditGrfAttributes TableName=ROADS"},
    {"A_GrfUpdateDb", "GrfUpdateDb", "Nemáte oprávnění k hromadné editaci databází", -1, dbaDbEdit, "ROADS",
     "dialog TDbUpdateDlg"},
    {"A_CodeChanges", "CodeChanges", "Nemáte oprávnění k aplikování číselníkových změn", -1, -1, "ROADS", nullptr},
    {"A_CrossTest", "CrossTest", "Nemáte oprávnění k provádění křížového testu", fanCrossTest, -1, "ROADS",
     "dialog TCrossTestDlg"},
    {"A_SyncTest", "SyncTest\\Show", "Nemáte oprávnění k provádění testu synchronizace", fanSyncTest, -1, nullptr,
     nullptr},
    {"A_FastDelete", "FastDelete", "Nemáte oprávnění k rychlému mazání objektů", -1, dbaDelete, nullptr,
     "dialog TFastDeleteDlg DatabaseName=$DB Password=tajne TableName=ROADS"},
};

const char* const EditorClasses[] = {"TObjFileAccessDlg", "TObjLevelsDlg", "TfrmObjPalette", "TfrmObjLinkTable",
                                     "TDefsDlg", "TfrmGrfAttributes", "TDbUpdateDlg", "TCrossTestDlg",
                                     "TSyncTestDlg", "TFastDeleteDlg", "TObjStyleThemesDlg", "TObjLabelThemesDlg",
                                     "TfrmObjStyles", "TCodeBookBrw"};

// Where a guarded command is stopped, or that it passes.
enum TStage { sNoRight, sToolRefused, sActionRefused, sAccessRefused, sPasses };
// Indexed by TStage, so both lists must keep the same order. The names become parts of test names,
// where GoogleTest accepts only letters, digits and underscores.
const char* const StageNames[] = {"NoRight", "ToolRefused", "ActionRefused", "AccessRefused", "Passes"};

// One guard stopped at one stage. The pointer leads into the static Guards table, so the cases can
// be copied freely and stay valid for the whole run.
struct TChainCase
{
    const TGuard* Guard;
    TStage Stage;
};

// GoogleTest finds this by its name and uses it when it prints a parameter, which would otherwise
// come out as raw bytes.
void PrintTo(const TChainCase& c, std::ostream* os) { *os << c.Guard->Action << '_' << StageNames[c.Stage]; }

// Builds only the stages that a guard can reach. A_EditObjLevels has a tool, an access key and a
// run, which gives NoRight, ToolRefused, AccessRefused and Passes; A_CodeChanges has only an
// access key, which gives NoRight and AccessRefused.
std::vector<TChainCase> ChainCases()
{
    std::vector<TChainCase> out;
    for (const TGuard& g : Guards) {
        // Unconditional, because every row of Guards names a right.
        out.push_back({&g, sNoRight});
        if (g.Tool >= 0)
            out.push_back({&g, sToolRefused});
        if (g.AnyAction >= 0)
            out.push_back({&g, sActionRefused});
        if (g.AccessKey)
            out.push_back({&g, sAccessRefused});
        if (g.Runs)
            out.push_back({&g, sPasses});
    }
    return out;
}

// The module's world with the server client that refuses by table, the
// active file ROADS under a password, and the editors recorded.
class ToolsWorld : public LayerGrfActionsMenuWorld
{
public:
    void SetUp() override
    {
        LayerGrfActionsMenuWorld::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the lines below would go on with members that were never made.
        if (HasFatalFailure())
            return;
        // The menu world has just granted every right; from here on a right counts only when a
        // test grants it by name.
        Rights->All = false;
        // The base world attached ROADS without a password. It is attached again with one, so that
        // the expected "Password=tajne" proves that the editors receive the file's own password.
        Cfg->FileClear();
        Cfg->FileAdd(true, u("ROADS"), u("tajne"));
        Cfg->SetActiveFileIndex(0);
        // These tests do not call Start, which would otherwise make this base entry. The work file
        // has to follow the active file here because the palette asks the access of the work file.
        Grf->WorkActivate(SelectWorkName, QString(), QString(), TGrfIdt());
        for (const char* name : EditorClasses)
            Record(u(name));
        // The active-level tool bar's refreshes are counted here, apart
        // from what the commands run.
        LayerGrfToolBarHooks().ActiveLevelUpdateData = [this] { ++LevelBarUpdates; };
    }
    // Counted in place of the base world's LevelUpdates, which Observed would report as an extra
    // "layer InfoBrowse" line and so spoil the comparison with a single expected run.
    int LevelBarUpdates = 0;
    // The ASSERT ends only this helper: with an unknown name the test is marked as failed but its
    // body runs on.
    void Trigger(const char* Name)
    {
        QAction* a = Action(u(Name));
        ASSERT_TRUE(a) << Name;
        a->trigger();
    }
    void Grant(const QString& Right) { Rights->Granted.insert(Right); }
    static QString ActiveRight(const char* Segments) { return u("Tools\\Grf\\ActiveFile\\") + u(Segments); }
};

class CheckChains : public ToolsWorld, public testing::WithParamInterface<TChainCase>
{
};

// Exactly one check refuses in a case and the others allow. The command therefore has to come past
// the earlier checks to show the expected warning, and must not reach the editor afterwards.
TEST_P(CheckChains, StopAtTheFirstRefusalWithItsWarningAlone)
{
    const TGuard& g = *GetParam().Guard;
    const TStage stage = GetParam().Stage;
    // The later stages need the right, otherwise the command would stop with the right's warning
    // before their own check.
    if (stage != sNoRight)
        Grant(ActiveRight(g.Right));
    if (stage == sToolRefused)
        App->RefusedTools.insert(g.Tool, ToolRefusal);
    if (stage == sActionRefused)
        App->RefusedAnyActions.insert(g.AnyAction, ActionRefusal);
    if (stage == sAccessRefused)
        ActionsAsc->Refusals.insert(u(g.AccessKey), AccessRefusal);
    // Made before the command runs, so that a log line about a class nobody registered is caught
    // and shows up in Observed as "missing".
    LogCapture log;
    Trigger(g.Action);
    // In the order of TStage, so that the stage is the index. There is no entry for sPasses, which
    // is why that branch has to return before expected[stage] is read.
    const QString expected[] = {u(g.Refusal), ToolRefusal, ActionRefusal, AccessRefusal};
    if (stage == sPasses) {
        EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
        EXPECT_EQ(Observed(log), QStringList{u(g.Runs).replace(u("$DB"), grftest::Db)});
        return;
    }
    EXPECT_EQ(ShownOf(dtWRN), QStringList{expected[stage]});
    // Together with the line above this rules out a second message of another kind, such as an
    // error beside the warning.
    EXPECT_EQ(ShownTexts().size(), 1);
    EXPECT_TRUE(Observed(log).isEmpty()) << Observed(log).join(u("|")).toStdString();
    // A refusal before the access check asks the server nothing.
    if (stage != sAccessRefused) {
        EXPECT_TRUE(ActionsAsc->AccessAsked.isEmpty()) << ActionsAsc->AccessAsked.join(u("|")).toStdString();
    }
    // A refused right asks the application nothing either.
    if (stage == sNoRight) {
        EXPECT_TRUE(App->ToolsAsked.isEmpty());
        EXPECT_TRUE(App->TablesAsked.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Guards, CheckChains, testing::ValuesIn(ChainCases()),
                         [](const testing::TestParamInfo<TChainCase>& i) {
                             // Gives names such as A_EditObjLevels_ToolRefused; they must be
                             // unique within the suite, which holds because a guard gets a stage
                             // at most once.
                             return std::string(i.param.Guard->Action) + '_' + StageNames[i.param.Stage];
                         });

// ---- edges of the chains ----------------------------------------------------------------------

TEST_F(ToolsWorld, ThePaletteChecksTheAccessOfTheWorkFileAndEditsTheActiveOne)
{
    IGrfFilePtr signs = OpenFile(u("SIGNS"));
    ASSERT_TRUE(signs);
    signs->Close();
    Grant(ActiveRight("EditObjPalette"));
    // A label placed in SIGNS makes it the work file.
    Grf->WorkActivate(u("label"), u("SIGNS"), QString(), TGrfIdt::Make(4, 1, 0, 7));
    ASSERT_EQ(Grf->WorkTableName(), u("SIGNS"));
    // ROADS is refused on purpose: had the command asked the access of the active file, it would
    // stop here instead of opening the editor.
    ActionsAsc->Refusals.insert(u("ROADS"), AccessRefusal);
    LogCapture log;
    Trigger("A_EditObjPalette");
    // The access was asked for the work file SIGNS, while the next check shows the tool asked for
    // the active file ROADS.
    EXPECT_EQ(ActionsAsc->AccessAsked, QStringList{grftest::Db + u("/SIGNS")});
    EXPECT_EQ(App->TablesAsked, QStringList{u("ROADS")});
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_EQ(Observed(log), QStringList{u("dialog TfrmObjPalette DatabaseName=") + grftest::Db +
                                         u(" LayerType=6 Password=tajne"
                                           " Right=Tools\\Grf\\ActiveFile\\EditObjPalette TableName=ROADS")});

    // A refusal of the work file stops it, whatever the active file allows.
    Runs.clear();
    // Replaces the whole map, so ROADS is allowed again and only SIGNS is refused.
    ActionsAsc->Refusals = {{u("SIGNS"), AccessRefusal}};
    Trigger("A_EditObjPalette");
    EXPECT_EQ(ShownOf(dtWRN), QStringList{AccessRefusal});
    EXPECT_TRUE(Runs.isEmpty());
}

TEST_F(ToolsWorld, CodeChangesAskNoToolAndOpenTheirDialog)
{
    Grant(ActiveRight("CodeChanges"));
    // Refuses the tools from fanLevels to fanSyncTest, so that asking one of them would stop the
    // command with a warning, besides leaving a trace in ToolsAsked.
    for (int tool = fanLevels; tool <= fanSyncTest; ++tool)
        App->RefusedTools.insert(tool, ToolRefusal);
    QString opened;
    // Queued before the command runs, because the dialog's modal loop holds Trigger until it ends.
    // The timer fires inside that loop, notes the dialog's name and closes it; without this the
    // test would hang.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = dialog->objectName();
            dialog->close();
        }
    });
    Trigger("A_CodeChanges");
    // The name stays empty when no modal dialog was up, so this also proves that one opened.
    EXPECT_EQ(opened, u("CodeChangesDlg"));
    EXPECT_TRUE(App->ToolsAsked.isEmpty());
    EXPECT_EQ(ActionsAsc->AccessAsked, QStringList{grftest::Db + u("/ROADS")});
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
}

// ---- the synchronisation test and the fast delete ---------------------------------------------

struct TSharedCase
{
    const char* Name;
    const char* Action;
    // The question whether the table is shared fails as such, which is not the same as the answer
    // "not shared".
    bool QueryFails;
    bool Synchronised;
    // Asked only for the synchronisation test: whether the user also holds "SyncTest\Repair"
    // beside the right to show it.
    bool RepairRight;
    bool AccessRefused;
    QStringList Warnings;
    // The expected line of Observed; null when the command must open nothing.
    const char* Runs;
};

void PrintTo(const TSharedCase& c, std::ostream* os) { *os << c.Name; }

class SharedTables : public ToolsWorld, public testing::WithParamInterface<TSharedCase>
{
};

// Covers what follows once the right and the tool or action are allowed. With a shared table, the
// repair right and a refused access, for example, the test still opens but with Repair=false and
// no warning.
TEST_P(SharedTables, DecideBySharingOfTheActiveTable)
{
    const TSharedCase& c = GetParam();
    // Both commands get their basic right whichever of them the case runs, so a refusal can only
    // come from the later questions.
    Grant(ActiveRight("SyncTest\\Show"));
    Grant(ActiveRight("FastDelete"));
    if (c.RepairRight)
        Grant(ActiveRight("SyncTest\\Repair"));
    ActionsAsc->SyncRequestFails = c.QueryFails;
    ActionsAsc->Synchronised = c.Synchronised;
    if (c.AccessRefused)
        ActionsAsc->Refusals.insert(u("ROADS"), AccessRefusal);
    LogCapture log;
    Trigger(c.Action);
    // The server is asked about the sharing once, also in the cases where the question fails.
    EXPECT_EQ(ActionsAsc->ExistsAsked, 1);
    EXPECT_EQ(ShownOf(dtWRN), c.Warnings);
    const QStringList runs = c.Runs ? QStringList{u(c.Runs).replace(u("$DB"), grftest::Db)} : QStringList();
    EXPECT_EQ(Observed(log), runs);
}

// The fast delete of a table that is not shared is missing here because the Passes case of its
// guard already covers it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharedTables,
    testing::Values(
        TSharedCase{"SyncQueryFails", "A_SyncTest", true, false, true, false, {u("server neodpovídá")}, nullptr},
        TSharedCase{"SyncNotShared",
                    "A_SyncTest",
                    false,
                    false,
                    true,
                    false,
                    {u("Tabulka ROADS není předmětem sdílení")},
                    nullptr},
        TSharedCase{"SyncRepair", "A_SyncTest", false, true, true, false, {}, "dialog TSyncTestDlg Repair=true"},
        TSharedCase{"SyncNoRepairRight", "A_SyncTest", false, true, false, false, {},
                    "dialog TSyncTestDlg Repair=false"},
        // A refused access takes only the repair away, without a warning.
        TSharedCase{"SyncAccessRefused", "A_SyncTest", false, true, true, true, {},
                    "dialog TSyncTestDlg Repair=false"},
        TSharedCase{"DeleteQueryFails", "A_FastDelete", true, false, false, false, {u("server neodpovídá")}, nullptr},
        TSharedCase{"DeleteShared",
                    "A_FastDelete",
                    false,
                    true,
                    false,
                    false,
                    {u("Rychlé mazání objektů není možné u synchronizované tabulky")},
                    nullptr}),
    [](const testing::TestParamInfo<TSharedCase>& i) { return std::string(i.param.Name); });

// ---- the styles file, the themes and the code books ---------------------------------------------

struct TFreeCase
{
    const char* Name;
    const char* Action;
    const char* AccessKey; // refused in the second run; null: none asked
    const char* Runs;
};

void PrintTo(const TFreeCase& c, std::ostream* os) { *os << c.Name; }

class StylesAndCodeBooks : public ToolsWorld, public testing::WithParamInterface<TFreeCase>
{
};

// No right is granted, so a command that asked for one would be stopped in the first run. The
// second run repeats the command with its access refused.
TEST_P(StylesAndCodeBooks, NeedNoRightAndStopOnlyAtTheirAccess)
{
    const TFreeCase& c = GetParam();
    // The styles editor must receive the active theme, which its expected line shows as
    // StyleTheme=3.
    Cfg->SetActiveStyleTheme(3);
    LogCapture log;
    Trigger(c.Action);
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_EQ(Observed(log), QStringList{u(c.Runs).replace(u("$DB"), grftest::Db)});
    if (!c.AccessKey) {
        EXPECT_TRUE(ActionsAsc->AccessAsked.isEmpty());
        return;
    }
    // Runs gathers everything since the start of the test, so the first run has to be dropped
    // before the second can be checked for opening nothing.
    Runs.clear();
    ActionsAsc->Refusals.insert(u(c.AccessKey), AccessRefusal);
    Trigger(c.Action);
    // The first run showed no text, so this single warning belongs to the second.
    EXPECT_EQ(ShownOf(dtWRN), QStringList{AccessRefusal});
    EXPECT_TRUE(Runs.isEmpty());
}

// The styles file is opened without a password, hence the empty "Password=", although the active
// file ROADS has one in this world.
INSTANTIATE_TEST_SUITE_P(
    Cases, StylesAndCodeBooks,
    testing::Values(
        TFreeCase{"StyleThemes", "A_EditObjStyleThemes", nullptr, "dialog TObjStyleThemesDlg"},
        TFreeCase{"LabelThemes", "A_EditObjLabelThemes", nullptr, "dialog TObjLabelThemesDlg"},
        TFreeCase{"Styles", "A_EditObjStyles", nullptr,
                  "dialog TfrmObjStyles DatabaseName=$DB Password= StyleTheme=3 TableName=Styles"},
        TFreeCase{"StylePalette", "A_EditStyleObjPalette", "Styles",
                  "dialog TfrmObjPalette DatabaseName=$DB LayerType=6"
                  " Password= Right=Tools\\Grf\\Styles\\EditStyleObjPalette TableName=Styles"},
        TFreeCase{"StyleLinkTable", "A_EditStyleObjLinkTable", "Styles",
                  "dialog TfrmObjLinkTable DatabaseName=$DB LinkType=linDef"
                  " Password= Right=Tools\\Grf\\Styles\\EditStyleObjLinkTable TableName=Styles"},
        TFreeCase{"StyleDefs", "A_EditStyleDefs", "Styles",
                  "dialog TDefsDlg DatabaseName=$DB"
                  " Password= Right=Tools\\Grf\\Styles\\EditStyleDefs TableName=Styles"},
        TFreeCase{"CodeBook", "A_EditCodeBook", "CodeBook", "dialog TCodeBookBrw"}),
    [](const testing::TestParamInfo<TFreeCase>& i) { return std::string(i.param.Name); });

TEST_F(ToolsWorld, ACodeBookWithoutItsManagerSaysSo)
{
    // GetCodeBook now returns null, which the command has to notice before it opens the browser.
    Tools->CodeBook.reset();
    Trigger("A_EditCodeBook");
    EXPECT_EQ(ShownOf(dtWRN), QStringList{u("Databázový číselník neincializován")});
    EXPECT_TRUE(Runs.isEmpty());
}

TEST_F(ToolsWorld, AThemesEditorThatChangedSomethingRefreshesTheThemesToolBar)
{
    // The hooks hold references to these locals; the world's TearDown sets fresh hooks, so the
    // references do not reach the next test.
    int styleUpdates = 0, labelUpdates = 0;
    LayerGrfToolBarHooks().ActiveStyleThemeUpdateData = [&styleUpdates] { ++styleUpdates; };
    LayerGrfToolBarHooks().ActiveLabelThemeUpdateData = [&labelUpdates] { ++labelUpdates; };
    // The recorder from SetUp answers that something changed, which is what makes the tool bar
    // refresh.
    Trigger("A_EditObjStyleThemes");
    EXPECT_EQ(styleUpdates, 1);
    EXPECT_EQ(labelUpdates, 0);
    // An editor that changed nothing refreshes nothing.
    Record(u("TObjLabelThemesDlg"), false);
    Trigger("A_EditObjLabelThemes");
    EXPECT_EQ(labelUpdates, 0);
    Record(u("TObjLabelThemesDlg"), true);
    Trigger("A_EditObjLabelThemes");
    EXPECT_EQ(labelUpdates, 1);
    EXPECT_EQ(styleUpdates, 1);
}

TEST_F(ToolsWorld, NewLevelsRefreshTheActiveLevelToolBarOnlyWhenTheEditorChangedThem)
{
    Grant(ActiveRight("EditObjLevels"));
    Record(u("TObjLevelsDlg"), false);
    Trigger("A_EditObjLevels");
    EXPECT_EQ(LevelBarUpdates, 0);
    Record(u("TObjLevelsDlg"), true);
    Trigger("A_EditObjLevels");
    EXPECT_EQ(LevelBarUpdates, 1);
    // The editor opened both times, so the missing refresh of the first run comes from its answer
    // and not from a refused command.
    EXPECT_EQ(Runs.size(), 2);
}

// ---- the document stores of the active file --------------------------------------------------

// The link file of the test: its list of stores, what writing does, and
// what happened.
class TSitesLinkFile : public IDocumentLinkFile
{
public:
    // The three ways a write can end: it returns true, it returns false, or it throws.
    enum TWrite { wOk, wFails, wRaises };
    TWrite Write = wOk;
    // ReadLinkTable hands out this very object, so a test can compare pointers to see that the
    // list read is the one edited and written.
    IObjLinkTablePtr Sites = NewMapObject<TObjLinkDocSite>();
    QList<IObjLinkTablePtr> Written;
    // Set by the fixture; without it the depth is noted as -1.
    std::shared_ptr<TStandInArchiveMgr> Archive;
    // The archive's depth at the write.
    int DepthAtWrite = -1;

    // The document queries answer empty; only the table of links matters to these tests.
    int CountDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return 0; }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
    std::shared_ptr<IObjLinkTable> ReadLinkTable() override { return Sites; }
    bool WriteLinkTable(const std::shared_ptr<IObjLinkTable>& Value) override
    {
        Written << Value;
        // Noted before the outcome is decided, so the depth is known for a write that fails or
        // throws as well.
        DepthAtWrite = Archive ? Archive->Depth() : -1;
        if (Write == wRaises)
            throw EMsg(u("Disk je plný"), {});
        return Write == wOk;
    }
};

struct TOpenCall
{
    QString Session, Database, Table, Password;
    bool CanCreate = false;
};

class DocSites : public ToolsWorld
{
public:
    void SetUp() override
    {
        ToolsWorld::SetUp();
        if (HasFatalFailure())
            return;
        Grant(ActiveRight("EditObjLinkDocSite"));
        Archive = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Archive);
        Links = std::make_shared<TSitesLinkFile>();
        Links->Archive = Archive;
        // Replaces the procedure that opens link files and keeps the previous one for TearDown.
        // The replacement writes its arguments down first, so a call that is then made to fail is
        // recorded too.
        FPrevious = TDocumentLinkFile::SetOpen([this](const QString& Session, const QString& Database,
                                                      const QString& Table, const QString& Password, bool CanCreate,
                                                      TIdaError& Error) -> IDocumentLinkFilePtr {
            Opened << TOpenCall{Session, Database, Table, Password, CanCreate};
            if (OpenFails) {
                Error = TIdaError(idaTblUnknown);
                return nullptr;
            }
            return Links;
        });
    }
    void TearDown() override
    {
        // The replacement captures this fixture, so it has to be taken out before the fixture is
        // destroyed.
        TDocumentLinkFile::SetOpen(FPrevious);
        Map->SetArchive(nullptr);
        ToolsWorld::TearDown();
    }
    std::shared_ptr<TStandInArchiveMgr> Archive;
    std::shared_ptr<TSitesLinkFile> Links;
    QList<TOpenCall> Opened;
    bool OpenFails = false;

private:
    TDocumentLinkFile::TOpenProc FPrevious;
};

TEST_F(DocSites, TheEditedListIsWrittenInsideOneArchiveStep)
{
    Links->Sites->SetLinkCount(1);
    Links->Sites->SetLinkName(0, u("FOTO"));
    Trigger("A_EditObjLinkDocSite");
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened.first().Session, u("applic"));
    EXPECT_EQ(Opened.first().Database, grftest::Db);
    // The stores live in a table of their own, named after the active one: ROADS gives ROADS_Doc.
    // It is opened with the active file's password.
    EXPECT_EQ(Opened.first().Table, u("ROADS_Doc"));
    EXPECT_EQ(Opened.first().Password, u("tajne"));
    EXPECT_TRUE(Opened.first().CanCreate);
    // The editor was handed the list that was read, and that list is written.
    ASSERT_EQ(Runs.size(), 1);
    EXPECT_EQ(Runs.first().ClassName, u("TfrmObjLinkTable"));
    EXPECT_EQ(Runs.first().Params.value(u("LinkType")).toString(), u("linDocSite"));
    EXPECT_EQ(Runs.first().Params.value(u("DatabaseName")).toString(), grftest::Db);
    // Compares the shared pointers, not the contents: the editor works on the list itself and not
    // on a copy.
    EXPECT_EQ(Runs.first().Params.value(u("LinkTable")).value<IObjLinkTablePtr>(), Links->Sites);
    // The editor is given the list in memory, so the password stays with the opening of the file.
    EXPECT_FALSE(Runs.first().Params.contains(u("Password")));
    EXPECT_EQ(Runs.first().Params.value(u("Right")).toString(), u("Tools\\Grf\\ActiveFile\\EditObjLinkDocSite"));
    ASSERT_EQ(Links->Written.size(), 1);
    EXPECT_EQ(Links->Written.first(), Links->Sites);
    // A depth of 1 means that the write happened with a step open; 0 would be outside it and 2
    // inside a nested one.
    EXPECT_EQ(Links->DepthAtWrite, 1);
    const auto& steps = Archive->Steps();
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps.first().Kind, TStandInArchiveStep::skBegin);
    EXPECT_EQ(steps.first().Caption, u("změna tabulky připojené dokumentace"));
    EXPECT_EQ(steps.first().DatabaseNames, QStringList{grftest::Db});
    EXPECT_EQ(steps.last().Kind, TStandInArchiveStep::skEnd);
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
}

TEST_F(DocSites, AFailedWriteIsReportedAndTheArchiveStepStillCloses)
{
    Links->Write = TSitesLinkFile::wFails;
    Trigger("A_EditObjLinkDocSite");
    EXPECT_EQ(Links->DepthAtWrite, 1);
    EXPECT_EQ(ShownOf(dtERR), QStringList{u("Chyba při zápisu tabulky připojené dokumentace")});
    EXPECT_EQ(Archive->Depth(), 0);
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skBegin).size(), 1);
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skEnd).size(), 1);
}

TEST_F(DocSites, AWriteThatRaisesPassesOnAndTheArchiveStepStillCloses)
{
    Links->Write = TSitesLinkFile::wRaises;
    // Called directly and not through Trigger, so that the exception reaches EXPECT_THROW without
    // passing through Qt's signal delivery, which does not support exceptions.
    EXPECT_THROW(Module->A_EditObjLinkDocSiteExecute(Module->A_EditObjLinkDocSite), EMsg);
    EXPECT_EQ(Links->DepthAtWrite, 1);
    // Back at 0 although the write threw: the step has to be closed on the way out of the
    // exception too.
    EXPECT_EQ(Archive->Depth(), 0);
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skEnd).size(), 1);
}

TEST_F(DocSites, AnUnchangedListIsNotWritten)
{
    // The editor answers that nothing changed, so neither a write nor an archive step may follow.
    Record(u("TfrmObjLinkTable"), false);
    Trigger("A_EditObjLinkDocSite");
    EXPECT_EQ(Runs.size(), 1);
    EXPECT_TRUE(Links->Written.isEmpty());
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

TEST_F(DocSites, ATableThatCannotBeOpenedIsReportedAndNoEditorOpens)
{
    OpenFails = true;
    Trigger("A_EditObjLinkDocSite");
    const QStringList errors = ShownOf(dtERR);
    // One error that names both the table and the database; the rest of its wording is left open.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(u("ROADS_Doc"))) << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(grftest::Db)) << errors.first().toStdString();
    EXPECT_TRUE(Runs.isEmpty());
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

// ---- the company code books -------------------------------------------------------------------

struct TCompanyCase
{
    const char* Name;
    // Position in App->Companies and in the module's FCompany alike: 0 is FIRMY, which may be
    // edited, 1 is DODAV, marked read-only.
    int Index;
    bool EditRight;
    bool Editable;
};

void PrintTo(const TCompanyCase& c, std::ostream* os) { *os << c.Name; }

class Companies : public ToolsWorld, public testing::WithParamInterface<TCompanyCase>
{
};

TEST_P(Companies, OpenEditableOnlyWhenNotReadOnlyAndTheUserMayEdit)
{
    const TCompanyCase& c = GetParam();
    // Both books may be shown in every case, so that both actions exist and the cases differ only
    // in the edit right.
    Grant(u("Tools\\Grf\\Companies\\Show\\FIRMY"));
    Grant(u("Tools\\Grf\\Companies\\Show\\DODAV"));
    if (c.EditRight) {
        Grant(u("Tools\\Grf\\Companies\\Edit\\FIRMY"));
        Grant(u("Tools\\Grf\\Companies\\Edit\\DODAV"));
    }
    // Comes after the grants, so that the module sees them when it sets up the company actions.
    // The size is asserted next because at() below needs both entries.
    Module->SetProperties();
    ASSERT_EQ(Module->FCompany.size(), 2);
    QString book;
    // Starts as the opposite of the expected value, so the test cannot pass by chance when the
    // browser never opened.
    bool editable = !c.Editable;
    int opened = 0;
    // The browser runs its own modal loop: it is looked at and closed from
    // inside that loop.
    QTimer look;
    // A repeating timer, because the browser need not be the active modal widget at the first
    // tick; earlier ticks find nothing and change nothing.
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (auto* browser = qobject_cast<TBrwCompanyFile*>(QApplication::activeModalWidget())) {
            ++opened;
            book = browser->CodeBookName();
            editable = browser->Editable();
            browser->reject();
        }
    });
    // Has to run before the action is triggered, since trigger() returns only after the browser
    // has been closed from inside its loop.
    look.start();
    Module->FCompany.at(c.Index)->trigger();
    look.stop();
    EXPECT_EQ(opened, 1) << ShownTexts().join(u("|")).toStdString();
    EXPECT_EQ(book, App->Companies.at(c.Index).Name);
    EXPECT_EQ(editable, c.Editable);
}

// The four combinations of the edit right and the read-only mark. Only FIRMY with the right opens
// editable; for DODAV the mark wins even when the right is granted.
INSTANTIATE_TEST_SUITE_P(Cases, Companies,
                         testing::Values(TCompanyCase{"EditableWithRight", 0, true, true},
                                         TCompanyCase{"EditableWithoutRight", 0, false, false},
                                         TCompanyCase{"ReadOnlyWithRight", 1, true, false},
                                         TCompanyCase{"ReadOnlyWithoutRight", 1, false, false}),
                         [](const testing::TestParamInfo<TCompanyCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace layergrfactionstoolstest
