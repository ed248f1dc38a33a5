// Which of the graphic-file layer's commands the idle update of the real
// GUI registry enables: a table over the program's states (an active file
// at rest, no active file, a running line edit, a tracked process) for
// every group of commands; the synchronised table; the reason of each
// access check written into the hints and cleared after a passing check;
// checks asked of visible commands only; the database commands shown by
// the levels of the work file; the scheduled graphic selection.
#include "LayerGrfActionsWorld.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/documents/DocumentLinkTable.h"

#include <ostream>
#include <tuple>

namespace layergrfactionsenablingtest {

using namespace grfactions_world;

enum TState { stReady, stNoFile, stEditing, stBusy };
const char* const StateNames[] = {"Ready", "NoFile", "Editing", "Busy"};

class LayerGrfActionsEnabling : public LayerGrfActionsMenuWorld
{
public:
    void SetUp() override
    {
        LayerGrfActionsMenuWorld::SetUp();
        if (HasFatalFailure())
            return;
        // Level 1 is in the work file of ROADS, level 5 is not.
        App->Levels = {LevelRec(1, u("Silnice")), LevelRec(5, u("Mosty"))};
        App->DatabaseRecs = {Database(1, u("SI")), Database(5, u("MO"))};
        // ROADS has documents linked: its store's link table exists.
        if (LinkDocuments) {
            TIdaError error;
            ASSERT_TRUE(TDocumentLinkTable::Open(Map->GetIda()->GetDefaultSession(), Db, u("ROADS_Doc"), QString(), true,
                                                 error))
                << IdaErrorToStr(error).toStdString();
        }
    }
    bool LinkDocuments = true;
    void Enter(TState State)
    {
        if (State == stNoFile)
            Cfg->SetActiveFileIndex(-1);
        if (State == stEditing)
            Modes->Running = TOperatingModeTypes{omEditLine};
        if (State == stBusy)
            SetAppState(asProcess);
    }
    QAction* Find(const QString& Name) const { return Gui->Actions().Find(Name); }
};

// ---- enabled states over the program's states ----------------------------------------

// Actions and whether each is enabled in Ready, NoFile, Editing and Busy.
struct TGroupCase
{
    const char* Name;
    QStringList Actions;
    const char* Enabled;
};

void PrintTo(const TGroupCase& C, std::ostream* Os) { *Os << C.Name; }

class LayerGrfActionsStates : public LayerGrfActionsEnabling,
                              public testing::WithParamInterface<std::tuple<TGroupCase, int>>
{
};

TEST_P(LayerGrfActionsStates, EnabledByTheProgramsState)
{
    const auto& [c, s] = GetParam();
    Start();
    Enter(TState(s));
    Idle();
    for (const QString& name : c.Actions) {
        QAction* a = Find(name);
        ASSERT_TRUE(a) << name.toStdString();
        // Hidden actions are disabled as well: without an active file the
        // database actions hide with the work file's levels.
        EXPECT_EQ(a->isEnabled(), c.Enabled[s] == '1') << name.toStdString();
    }
}

// Before the first document is linked to the file the selections by
// documents have nothing to read: disabled, and the hint says so.
class LayerGrfActionsWithoutDocuments : public LayerGrfActionsEnabling
{
public:
    void SetUp() override
    {
        LinkDocuments = false;
        LayerGrfActionsEnabling::SetUp();
    }
};

TEST_F(LayerGrfActionsWithoutDocuments, TheSelectionsByDocumentsSayTheFileHasNoLinksYet)
{
    Start();
    Enter(stReady);
    Idle();
    for (const QString& name : {u("A_GrfSelectByDocuments"), u("A_GrfSelectByDocLinks")}) {
        QAction* a = Find(name);
        ASSERT_TRUE(a) << name.toStdString();
        EXPECT_FALSE(a->isEnabled()) << name.toStdString();
        EXPECT_TRUE(a->statusTip().contains(u("Vazba aktivního souboru na dokumenty nemá zatím data")))
            << a->statusTip().toStdString();
    }
    EXPECT_TRUE(Find(u("A_GrfSelectBasic"))->isEnabled());
}

const TGroupCase GroupCases[] = {
    {"Selections",
     {u("A_GrfSelectBasic"), u("A_GrfSelectGraphic"), u("A_GrfSelectBySize"), u("A_GrfSelectByPlot"),
      u("A_GrfSelectByGrfAttr"), u("A_GrfSelectInternalDb"), u("A_GrfSelectByDocuments"), u("A_GrfSelectByDocLinks"),
      u("A_GrfSelectLoad")},
     "1000"},
    // The archive's submenu opens whenever the layer is not busy.
    {"Archive", {u("A_Pelmo")}, "1100"},
    {"FileTable", {u("A_GrfInfoTable")}, "1100"},
    {"Imports",
     {u("A_GrfImportFromApp"), u("A_GrfImportFromGrf"), u("A_GrfImportFromDGN"), u("A_GrfImportFromShp"),
      u("A_GrfImportPointArray")},
     "1111"},
    {"Exports", {u("A_GrfExportToGrf"), u("A_GrfExportToDGN"), u("A_GrfExportToShp")}, "1000"},
    {"FileTools",
     {u("A_FastDelete"), u("A_EditObjFileAccess"), u("A_EditObjLevels"), u("A_EditObjPalette"),
      u("A_EditObjLinkTable"), u("A_EditObjLinkDbTable"), u("A_EditObjLinkDocSite"), u("A_EditDefs"),
      u("A_CrossTest"), u("A_ShowFileInfo"), u("A_EditGrfAttributes"), u("A_GrfUpdateDb"), u("A_CodeChanges")},
     "1000"},
    {"Styles",
     {u("A_EditObjStyleThemes"), u("A_EditObjLabelThemes"), u("A_EditObjStyles"), u("A_EditStyleObjPalette"),
      u("A_EditStyleObjLinkTable"), u("A_EditStyleDefs")},
     "1100"},
    {"CodeBooks", {u("A_EditCodeBook")}, "1100"},
    {"Companies", {u("A_Company_FIRMY"), u("A_Company_DODAV")}, "1111"},
    {"Lists", {u("A_GrfBrwObject"), u("A_GrfBrwDocuments"), u("A_GrfBrwLock"), u("A_GrfBrwSql"), u("B1")}, "1000"},
    {"Searches", {u("A_GrfFindObject"), u("A_GrfFindDocument")}, "1000"},
    {"DatabaseSearch", {u("L1")}, "1010"},
};

INSTANTIATE_TEST_SUITE_P(Groups, LayerGrfActionsStates,
                         testing::Combine(testing::ValuesIn(GroupCases), testing::Range(int(stReady), int(stBusy) + 1)),
                         [](const testing::TestParamInfo<std::tuple<TGroupCase, int>>& Info) {
                             return std::string(std::get<0>(Info.param).Name) + "_" +
                                    StateNames[std::get<1>(Info.param)];
                         });

// ---- single conditions ---------------------------------------------------------------

TEST_F(LayerGrfActionsEnabling, ImportsRefusedByTheApplicationStayDisabledWithTheReason)
{
    App->NotAccepted.insert(int(dbaShpImport), u("Import není povolen"));
    Start();
    Enter(stEditing);
    Idle();
    EXPECT_TRUE(Module->A_GrfImportFromDGN->isEnabled());
    EXPECT_FALSE(Module->A_GrfImportFromShp->isEnabled());
    EXPECT_EQ(HintMarkup(*Module->A_GrfImportFromShp),
              u("%LOGTEXT:Import není povolen\\Import grafiky ze souboru ve formátu Shapefile"));
    EXPECT_EQ(Module->A_GrfImportFromShp->statusTip(), Module->A_GrfImportFromShp->toolTip());
}

// Whether the server reports the table synchronised, or cannot tell.
struct TSyncCase
{
    const char* Name;
    bool Synchronised;
    bool Fails;
    bool FastDelete;
    bool SyncTest;
    const char* FastDeleteReason;
    const char* SyncTestReason;
};

void PrintTo(const TSyncCase& C, std::ostream* Os) { *Os << C.Name; }

class LayerGrfActionsSync : public LayerGrfActionsEnabling, public testing::WithParamInterface<TSyncCase>
{
};

TEST_P(LayerGrfActionsSync, TheSynchronisedTableDecidesBetweenFastDeleteAndSyncTest)
{
    const TSyncCase& c = GetParam();
    ActionsAsc->Synchronised = c.Synchronised;
    ActionsAsc->SyncRequestFails = c.Fails;
    Start();
    Idle();
    EXPECT_EQ(Module->A_FastDelete->isEnabled(), c.FastDelete);
    EXPECT_EQ(Module->A_SyncTest->isEnabled(), c.SyncTest);
    EXPECT_EQ(HintMarkup(*Module->A_FastDelete),
              u("%LOGTEXT:") + u(c.FastDeleteReason) +
                  u("\\Rychlé odstranění objektů podle druhů a vrstev bez moznosti obnovy a archivace"));
    // A command that cannot run says why in its hint.
    EXPECT_EQ(HintMarkup(*Module->A_SyncTest), u("%LOGTEXT:") + u(c.SyncTestReason) + u("\\"));
    // Each run asks the server once before the fast delete and once before
    // the synchronisation test.
    const int before = ActionsAsc->ExistsAsked;
    Idle();
    EXPECT_EQ(ActionsAsc->ExistsAsked - before, 2);
}

const TSyncCase SyncCases[] = {
    {"Synchronised", true, false, false, true, "Rychlé mazání objektů není možné u synchronizované tabulky", ""},
    {"NotSynchronised", false, false, true, false, "", "Tabulka ROADS není předmětem sdílení"},
    {"ServerSilent", true, true, false, false, "server neodpovídá", "server neodpovídá"},
};

INSTANTIATE_TEST_SUITE_P(Tables, LayerGrfActionsSync, testing::ValuesIn(SyncCases),
                         [](const testing::TestParamInfo<TSyncCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfActionsEnabling, TheSelectionSaveAndFindSelectedWaitForASelection)
{
    Start();
    Idle();
    EXPECT_FALSE(Module->A_GrfSelectSave->isEnabled());
    EXPECT_FALSE(Module->A_GrfFindSelected->isEnabled());
}

// ---- reason hints ---------------------------------------------------------------------

TEST_F(LayerGrfActionsEnabling, TheReasonOfARefusedToolIsWrittenAndClearedAgain)
{
    App->RefusedTools.insert(fanLevels, u("Soubor je zamčen"));
    Start();
    Idle();
    EXPECT_FALSE(Module->A_EditObjLevels->isEnabled());
    EXPECT_EQ(HintMarkup(*Module->A_EditObjLevels),
              u("%LOGTEXT:Soubor je zamčen\\Nastavení vrstev aktivního souboru"));
    // What a person and a screen reader read has no markup.
    EXPECT_EQ(Module->A_EditObjLevels->toolTip(), u("Nastavení vrstev aktivního souboru (Soubor je zamčen)"));
    EXPECT_EQ(Module->A_EditObjLevels->statusTip(), Module->A_EditObjLevels->toolTip());
    EXPECT_TRUE(Module->A_EditObjPalette->isEnabled());
    // A hint of no text of its own keeps none.
    EXPECT_EQ(HintMarkup(*Module->A_EditObjPalette), u("%LOGTEXT:\\"));

    App->RefusedTools.clear();
    for (int i = 0; i < 3; ++i)
        Idle();
    EXPECT_TRUE(Module->A_EditObjLevels->isEnabled());
    EXPECT_EQ(HintMarkup(*Module->A_EditObjLevels), u("%LOGTEXT:\\Nastavení vrstev aktivního souboru"));
    EXPECT_EQ(Module->A_EditObjLevels->statusTip(), u("Nastavení vrstev aktivního souboru"));
    // Every check asked about the active file.
    for (const QString& t : std::as_const(App->TablesAsked))
        EXPECT_EQ(t, u("ROADS"));
}

TEST_F(LayerGrfActionsEnabling, ABackslashOfTheReasonIsWrittenAsASlash)
{
    ActionsAsc->Refusals.insert(u("ROADS control"), u("a\\b"));
    Start();
    Idle();
    Idle();
    EXPECT_FALSE(Module->A_EditObjFileAccess->isEnabled());
    EXPECT_EQ(HintMarkup(*Module->A_EditObjFileAccess), u("%LOGTEXT:a/b\\Nastavení přístupových práv k souboru"));
    EXPECT_EQ(TLayerGrfActions::ReasonHint(u("x\\y\\z"), u("%LOGTEXT:old\\Hint")), u("%LOGTEXT:x/y/z\\Hint"));
}

TEST_F(LayerGrfActionsEnabling, AStylesRefusalDisablesTheStyleToolsButNotTheStyleDefinitions)
{
    ActionsAsc->Refusals.insert(u("Styles"), u("Styly synchronizuje jiný klient"));
    Start();
    Idle();
    EXPECT_FALSE(Module->A_EditObjStyleThemes->isEnabled());
    EXPECT_FALSE(Module->A_EditStyleDefs->isEnabled());
    EXPECT_TRUE(Module->A_EditObjStyles->isEnabled());
    EXPECT_EQ(HintMarkup(*Module->A_EditStyleDefs),
              u("%LOGTEXT:Styly synchronizuje jiný klient\\Definice bodových objektů, uživatelských čar a šraf"));
    EXPECT_TRUE(ActionsAsc->AccessAsked.contains(Db + u("/Styles")));
}

TEST_F(LayerGrfActionsEnabling, ChecksAreAskedOnlyOfVisibleActions)
{
    Start();
    App->ToolsAsked.clear();
    App->AcceptAsked.clear();
    Idle();
    EXPECT_EQ(App->ToolsAsked.count(fanLevels), 1);
    EXPECT_EQ(App->AcceptAsked.count(int(dbaShpImport)), 1);
    Rights->All = false;
    Rights->Granted = {u("Tools\\Grf\\ActiveFile\\EditObjPalette")};
    Gui->RefreshRights();
    App->ToolsAsked.clear();
    App->AcceptAsked.clear();
    ActionsAsc->AccessAsked.clear();
    Idle();
    EXPECT_EQ(App->ToolsAsked, QList<int>{fanPalette});
    EXPECT_TRUE(App->AcceptAsked.isEmpty());
    EXPECT_FALSE(Module->A_EditObjLevels->isEnabled());
    // The code-book table is asked only while its action shows.
    for (const QString& asked : std::as_const(ActionsAsc->AccessAsked))
        EXPECT_FALSE(asked.endsWith(u("/CodeBook"))) << asked.toStdString();
}

TEST_F(LayerGrfActionsEnabling, DatabaseActionsShowOnlyForLevelsOfTheWorkFile)
{
    Start();
    Idle();
    ASSERT_EQ(Module->FBrw.size(), 2);
    EXPECT_TRUE(Module->FBrw.at(0).HasRight);
    ASSERT_TRUE(Grf->WorkLevelObj());
    EXPECT_TRUE(Grf->WorkLevelObj()->GetLevelExists(1));
    EXPECT_TRUE(Find(u("B1"))->isVisible());
    EXPECT_TRUE(Find(u("L1"))->isVisible());
    EXPECT_FALSE(Find(u("B5"))->isVisible());
    EXPECT_FALSE(Find(u("L5"))->isVisible());
    EXPECT_FALSE(Find(u("B5"))->isEnabled());
    // Without the right neither shows.
    Rights->All = false;
    Gui->RefreshRights();
    Idle();
    EXPECT_FALSE(Find(u("B1"))->isVisible());
    EXPECT_FALSE(Find(u("L1"))->isVisible());
}

TEST_F(LayerGrfActionsEnabling, AScheduledGraphicSelectionRunsOnce)
{
    Record(u("TSelectGraphicDlg"));
    Start();
    Module->FSelectGraphicAutoRun = true;
    Idle();
    Idle();
    EXPECT_EQ(RunNames(), QStringList{u("TSelectGraphicDlg")});
    EXPECT_FALSE(Module->FSelectGraphicAutoRun);
    EXPECT_FALSE(Module->FSelectGraphicArea);
}

} // namespace layergrfactionsenablingtest
