// The parcel commands as a user meets them over the real parcel store: the
// menus the activation builds and the search entry that follows the
// definition-point switch, the rights in their order and what they show,
// the idle update, the tool bar, clearing the selection, the linking of the
// cadastral parcels with their area objects, the definition points and the
// export of the selected parcels; the long runs broken off leave the data
// as it was.
#include "PlotActionsWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/grffiles/GrfFile.h"
#include "support/AscDouble.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/ParFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/definitions/ObjLevels.h"

#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

namespace plotactionstest {
namespace {

// Server double that answers SysDb for whatever layer type it is asked about. The linking test
// enters a time for Plot_Pile in TableTimes under the key SysDb, backslash, table name, and
// expects to read the same time from PAR after the run.
class TTimedAsc : public karbo::test::TAscDouble
{
public:
    QString GetDbProxy(TLayerType) override { return SysDb; }
};

// Adds to the world the preparations and the readers that the tests below share. The readers open
// the stored table afresh on each call and close it again, so the tests compare what a run has
// left in the store and not what the module remembers.
class PlotActions : public PlotActionsWorld
{
protected:
    // Stand-ins of the graphic-file layer's two parcel searches.
    void LotsActions()
    {
        // The Qt parent Main owns the new actions. They are registered before Start(), so that the
        // activation finds them when it builds the menu; the test without the tool bar leaves this
        // call out and expects no A_Lots entry.
        for (const char* name : {"A_Lots", "A_ListLots"}) {
            auto* a = new QAction(u(name), Main.get());
            a->setObjectName(u(name));
            RealGui->Actions().RegisterAction(a);
        }
    }
    // The tool bar as the layer brings it beside a graphic-file layer.
    void WithToolBar()
    {
        QVariantMap none;
        // A failing ASSERT returns from this helper only, the calling test runs on. The tests that
        // need the bar therefore also assert that TTbParTool::Registered() gives one.
        ASSERT_TRUE(RunClassCreator(TLayerPar::ToolBarClass, none, u("test")));
    }
    // The "ID_ENT" of the cadastral parcel records by their "ID".
    QMap<QString, int> Links()
    {
        QMap<QString, int> out;
        const IidaTablePtr t = World.Ida->TableOpen(Ses(), SysDb, u("PAR"), QString());
        // A table that does not open gives an empty map, which cannot pass for the four expected
        // links.
        if (!t)
            return out;
        // One buffer of the table's record size serves the whole walk; each read overwrites the
        // row before it.
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        for (bool more = t->First(); more; more = t->Next()) {
            if (!t->RecordRead(rec.data(), false))
                break;
            // The identifier is trimmed so that the keys compare with plain texts such as "1001".
            // Should an identifier occur twice, the later row wins.
            out.insert(t->GetTrueValue(rec.data(), u("ID")).toString().trimmed(),
                       t->GetTrueValue(rec.data(), u("ID_ENT")).toInt());
        }
        t->Close();
        return out;
    }
    // Gives every parcel the same link before a run. The tests use 99, which is neither the 0 of a
    // reset link nor the number of an area object they expect, so an untouched, a reset and a new
    // link can be told apart.
    void SetAllLinks(int Value)
    {
        World.Ida->ExecQuery(Ses(), SysDb, QString(), u("UPDATE \"PAR\" SET ID_ENT=") + QString::number(Value), 0);
        ASSERT_EQ(World.Ida->GetLastError().Number, idaNone) << World.Ida->GetLastErrorText().toStdString();
    }
    // "GRF-INFO" of PAR; -1 without one.
    double GrfInfo()
    {
        const IidaTablePtr t = World.Ida->TableOpen(Ses(), SysDb, u("PAR"), QString());
        // -2 keeps a table that does not open apart from a table without the stamp, which gives
        // -1.
        if (!t)
            return -2;
        TDateTime v = 0;
        const bool ok = ReadGrfInfo(*t, v);
        t->Close();
        return ok ? double(v) : -1;
    }
    // The labels of "Plot_Lst" as "cad/tribe/sap:isknid@y,x".
    QStringList Labels()
    {
        // The labels are sorted at the end, so the tests may index them without depending on the
        // order in which the list was written. A list that does not open gives the single entry
        // "missing", which fails every count or prefix check on it.
        QStringList out;
        TIdaError e;
        const IPARFilePtr f = TParFile::Open(SysDb, PlotLstTableName, e, {});
        if (!f)
            return {u("missing")};
        const int n = f->RecordCount();
        f->First();
        for (int i = 0; i < n; ++i) {
            tPlotRec r;
            if (!f->RecordRead(r))
                break;
            // Parcel 12/3 of cadastre 11 with the identifier 1001 becomes "11/12/3:1001@" followed
            // by Y and then X, both as stored, in thousandths of the unit in which the areas are
            // drawn.
            out << QStringLiteral("%1/%2/%3:%4@%5,%6")
                       .arg(r.PlotID.CadNumber)
                       .arg(r.PlotID.PlotNumber.Tribe)
                       .arg(r.PlotID.PlotNumber.Sap)
                       .arg(r.ISKN_ID.trimmed())
                       .arg(r.Point.Y)
                       .arg(r.Point.X);
            f->Next();
        }
        f->Close();
        out.sort();
        return out;
    }
    // Held by the fixture as well as by the presenter, so that the caption, the question, the
    // messages and the count can still be read after the run. A test that breaks a run off sets
    // Limit before it starts the command.
    std::shared_ptr<TInterruptingProgress> Progress = std::make_shared<TInterruptingProgress>();
};

// ---------------------------------------------------------------- menus, rights, updates

TEST_F(PlotActions, TheToolsMenuHoldsTheParcelCommandsInOrder)
{
    // Both calls come before Start(): the activation builds the menu from what is registered by
    // then.
    LotsActions();
    WithToolBar();
    Start();
    const IMapMenuItemPtr par = Item({u("ToolsMnu"), u("Par")});
    ASSERT_TRUE(par);
    EXPECT_EQ(par->Caption(), u("Parcely"));
    // Children() gives a command by its object name, a submenu as "name(caption)" and a separator
    // as "-". The comparison covers the order and the separators too.
    EXPECT_EQ(Children(par),
              (QStringList{u("A_PlotBrw"), u("A_SubBrw"), u("A_TelBrw"), u("JPV(Listiny a právní vztahy)"), u("-"),
                           u("A_Lots"), u("A_ListLots"), u("-"), u("A_LoadSelePlot"),
                           u("SavePlot(Uložení vybraných parcel)"), u("-"), u("A_ShowSelected"),
                           u("A_ClearSelectPar"), u("A_ConnectInfoGr"), u("A_FindingDefPoint")}));
    EXPECT_EQ(Children(Item({u("ToolsMnu"), u("Par"), u("JPV")})),
              (QStringList{u("A_JpvBrw_Par"), u("A_JpvBrw_Bud"), u("A_JpvBrw_Jed")}));
    EXPECT_EQ(Children(Item({u("ToolsMnu"), u("Par"), u("SavePlot")})),
              (QStringList{u("A_SaveSelePlot"), u("A_SaveSelePlotGrf")}));
    // The action behind the submenu is A_SavePlot, which belongs to the tool bar and not to the
    // module. This is why the submenu is missing when there is no tool bar.
    EXPECT_EQ(Item({u("ToolsMnu"), u("Par"), u("SavePlot")})->Action()->objectName(), u("A_SavePlot"));
    // The texts and the deed browsers' kinds.
    EXPECT_EQ(Module->A_TelBrw->text(), u("Seznam listů vlastnictví .."));
    EXPECT_EQ(Module->A_FindingDefPoint->toolTip(), u("K ploše parcele se vyhledá umístění definičního bodu"));
    EXPECT_EQ(Module->A_JpvBrw_Par->data().toInt(), int(joPAR));
    EXPECT_EQ(Module->A_JpvBrw_Bud->data().toInt(), int(joBUD));
    EXPECT_EQ(Module->A_JpvBrw_Jed->data().toInt(), int(joJED));
}

TEST_F(PlotActions, WithoutTheToolBarNoSaveSubmenuIsMade)
{
    Start();
    const QStringList children = Children(Item({u("ToolsMnu"), u("Par")}));
    // The names are joined before the search because a submenu is listed with its caption,
    // "SavePlot(...)"; looking for an equal list entry would never find it. "A_LoadSelePlot" does
    // not contain the searched text.
    EXPECT_FALSE(children.join(u(",")).contains(u("SavePlot"))) << children.join(u(",")).toStdString();
    EXPECT_TRUE(children.contains(u("A_LoadSelePlot")));
    EXPECT_FALSE(children.contains(u("A_Lots")));
}

TEST_F(PlotActions, TheSearchEntryFollowsTheDefinitionPointSwitchAcrossConfigurationLoads)
{
    // With the switch off the entry is itself the command A_ParFindPlot and has no children. With
    // it on, the entry becomes a submenu of two, the definition points first, and the text of
    // A_ParFindPlot changes to name the boundaries.
    Start();
    const IMapMenuItemPtr par = Item({u("LocalizationMnu"), u("PAR")});
    ASSERT_TRUE(par);
    EXPECT_EQ(par->Position(), 10);
    EXPECT_EQ(par->ItemCount(), 0);
    ASSERT_TRUE(par->Action());
    EXPECT_EQ(par->Action()->objectName(), u("A_ParFindPlot"));
    EXPECT_EQ(Module->A_ParFindPlot->text(), u("Parcely"));

    const auto storage = TMapCfgStorage::Create();
    const QString section = u("Layers\\PAR");
    // Saves the present configuration first and then overwrites the one switch, so that loading it
    // back changes nothing but ShowLstBrw.
    const auto load = [&](bool On) {
        ParCfg()->SaveConfiguration(storage, section);
        storage->WriteBoolean(section, u("ShowLstBrw"), On);
        ParCfg()->LoadConfiguration(storage, section);
    };
    load(true);
    EXPECT_EQ(Children(par), (QStringList{u("A_ParFindPoint"), u("A_ParFindPlot")}));
    EXPECT_EQ(par->Caption(), u("Parcely"));
    EXPECT_EQ(Module->A_ParFindPlot->text(), u("Hranice parcel ..."));
    // Loading the same value again must rebuild the submenu or leave it alone; entries merely
    // appended would make four.
    load(true);
    EXPECT_EQ(par->ItemCount(), 2);
    // The way back must restore the whole first state: no children, the action on the entry itself
    // and the short text.
    load(false);
    EXPECT_EQ(par->ItemCount(), 0);
    ASSERT_TRUE(par->Action());
    EXPECT_EQ(par->Action()->objectName(), u("A_ParFindPlot"));
    EXPECT_EQ(Module->A_ParFindPlot->text(), u("Parcely"));
}

TEST_F(PlotActions, TheRightsAreRegisteredInOrderWithTheirCaptionsAndGroups)
{
    Start();
    TRightsRecorder rec;
    // The recorder lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would delete a local variable.
    Module->RegisterRights(std::shared_ptr<IRightsReg>(&rec, [](IRightsReg*) {}));
    // Asserted and not just expected, because the fixed indexes below need the full list. Each
    // line reads "key | caption | group", the group being the one given as the default for the
    // right.
    ASSERT_EQ(rec.Lines.size(), 15);
    EXPECT_EQ(rec.Lines.first(), u("Tools\\Par\\Plot | Nástroje\\Parcely\\Seznam parcel | ") +
                                     QString::number(sgUsers));
    EXPECT_EQ(rec.Lines[3], u("Tools\\Par\\Jpv | Nástroje\\Parcely\\Seznam listin a právních vztahů | ") +
                                QString::number(sgAdministrators));
    EXPECT_EQ(rec.Lines[9], u("Tools\\Par\\Select | Nástroje\\Parcely\\Provádět výběr parcel | ") +
                                QString::number(sgGuests));
    EXPECT_EQ(rec.Lines[10], u("Tools\\Par\\Info\\RC | Nástroje\\Parcely\\Informace o parcele\\RČ ve výpisu "
                               "parcely | ") + QString::number(sgAdministrators));
    EXPECT_EQ(rec.Lines.last(), u("Localization\\Par\\Point | Vyhledat\\Parcely\\Definiční body | ") +
                                    QString::number(sgUsers));
}

// One right taken away and the commands that must vanish with it. The object names in "hidden"
// have to stand in alphabetical order, as the test sorts what it finds before comparing.
struct TRightCase
{
    const char* name;
    const char* right;
    QStringList hidden;
};
// Found by Google Test through the argument type; a failing case is then printed by its name and
// not as raw bytes.
void PrintTo(const TRightCase& c, std::ostream* os) { *os << c.name; }

class PlotRights : public PlotActions, public testing::WithParamInterface<TRightCase>
{
};

TEST_P(PlotRights, EachRightShowsItsCommands)
{
    const TRightCase& c = GetParam();
    WithToolBar();
    Start();
    // Only this one right is withdrawn and the others stay as the world granted them. The exact
    // comparison therefore also catches a command that vanishes with a right that is not its own.
    Rights->Granted.remove(u(c.right));
    RealGui->RefreshRights();
    QStringList hidden;
    for (QAction* a : Module->Actions)
        if (!a->isVisible())
            hidden << a->objectName();
    hidden.sort();
    EXPECT_EQ(hidden, c.hidden);
    const TTbParTool* bar = TTbParTool::Registered();
    ASSERT_TRUE(bar);
    // A_SavePlot is a member of the tool bar, so the walk over the module's actions does not show
    // it. It must go with the selection right and stay with the nine others.
    EXPECT_EQ(bar->A_SavePlot->isVisible(), QString::fromUtf8(c.right) != TLayerPlotActions::SelectRight);
}

// The last case expects an empty list: the right Tools\Par\PrintPar is registered, but withdrawing
// it hides none of the module's commands.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotRights,
    testing::Values(TRightCase{"plot", "Tools\\Par\\Plot", {u("A_PlotBrw")}},
                    TRightCase{"sub", "Tools\\Par\\Sub", {u("A_SubBrw")}},
                    TRightCase{"tel", "Tools\\Par\\Tel", {u("A_TelBrw")}},
                    TRightCase{"jpv", "Tools\\Par\\Jpv", {u("A_JpvBrw")}},
                    TRightCase{"select",
                               "Tools\\Par\\Select",
                               {u("A_ClearSelectPar"), u("A_LoadSelePlot"), u("A_SaveSelePlot"), u("A_SaveSelePlotGrf"),
                                u("A_ShowSelected")}},
                    TRightCase{"point", "Localization\\Par\\Point", {u("A_ParFindPoint")}},
                    TRightCase{"find_plot", "Localization\\Par\\Plot", {u("A_ParFindPlot")}},
                    TRightCase{"area", "Tools\\Par\\Area", {u("A_ConnectInfoGr")}},
                    TRightCase{"def_point", "Tools\\Par\\DefPoint", {u("A_FindingDefPoint")}},
                    TRightCase{"print_only_registered", "Tools\\Par\\PrintPar", {}}),
    [](const testing::TestParamInfo<TRightCase>& i) { return std::string(i.param.name); });

TEST_F(PlotActions, TheSelectionCommandsFollowTheSelectionAndARunningProcess)
{
    // A stopped clock: the selection changes faster than the clock ticks.
    TScopedClock clock(QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC));
    WithToolBar();
    Start();
    // Start() only activates; the enabled states are settled by these calls, and so the test
    // repeats UpdateActions() after every change before it looks at them.
    RealGui->UpdateControls();
    Module->UpdateActions();
    EXPECT_TRUE(Module->A_PlotBrw->isEnabled());
    EXPECT_TRUE(Module->A_ConnectInfoGr->isEnabled());
    // A_SubBrw depends on the owners' table, as the case "owners" of PlotTables shows, and stays
    // disabled although the parcel commands are enabled.
    EXPECT_FALSE(Module->A_SubBrw->isEnabled());
    EXPECT_FALSE(Module->A_ClearSelectPar->isEnabled());
    EXPECT_FALSE(Module->A_SaveSelePlotGrf->isEnabled());
    EXPECT_TRUE(Module->A_LoadSelePlot->isEnabled());
    TTbParTool* bar = TTbParTool::Registered();
    ASSERT_TRUE(bar);
    // The tool bar updates its own A_SavePlot. UpdateActions() of the module does not stand in for
    // this call, so the test makes both.
    bar->UpdateControls();
    EXPECT_FALSE(bar->A_SavePlot->isEnabled());

    Select({1});
    Module->UpdateActions();
    EXPECT_TRUE(Module->A_ClearSelectPar->isEnabled());
    EXPECT_TRUE(Module->A_SaveSelePlot->isEnabled());
    bar->UpdateControls();
    EXPECT_TRUE(bar->A_SavePlot->isEnabled());

    // A running process disables the commands whatever the selection is: A_ClearSelectPar with a
    // parcel selected, and A_PlotBrw, which needs no selection at all.
    SetAppState(asProcess);
    Module->UpdateActions();
    EXPECT_FALSE(Module->A_ClearSelectPar->isEnabled());
    EXPECT_FALSE(Module->A_PlotBrw->isEnabled());
    // The state is put back before the command is triggered, so that the clearing runs in an idle
    // application.
    AppState = 0;
    Module->UpdateActions();
    EXPECT_TRUE(Module->A_PlotBrw->isEnabled());

    Module->A_ClearSelectPar->trigger();
    // The drawing notes of the layer must hold this one entry and nothing more: the selection is
    // erased from the map as a whole and not parcel by parcel.
    EXPECT_EQ(TNotingPar::Drawn, QStringList{u("all:erase")});
    EXPECT_EQ(Par()->SelectPlotFile()->Count(), 0);
    Module->UpdateActions();
    EXPECT_FALSE(Module->A_ClearSelectPar->isEnabled());
}

// The cadastral tables that exist in a case and the commands that are then enabled. The tables are
// created without rows, so it is their existence that counts and not their content.
struct TTablesCase
{
    const char* name;
    QList<tBlockType> blocks;
    bool showList;
    // In the order of the action list in the test, as this result is not sorted.
    QStringList enabled; // of the commands that follow the tables
};
void PrintTo(const TTablesCase& c, std::ostream* os) { *os << c.name; }

class PlotTables : public PlotActions, public testing::WithParamInterface<TTablesCase>
{
};

TEST_P(PlotTables, TheCommandsFollowTheCadastralTablesThatExist)
{
    const TTablesCase& c = GetParam();
    // The world is built step by step here instead of by Start(), so that the cadastral tables are
    // exactly those of the case. They have to exist before the login and the activation.
    WriteCadasters();
    WriteObj();
    WritePile();
    WriteList();
    for (const tBlockType b : c.blocks)
        Builder.CreateBlock(b);
    LogInPar({ltPar});
    // The switch is set through a saved and reloaded configuration before the activation, so the
    // entries are built with it already in force.
    if (c.showList) {
        const auto storage = TMapCfgStorage::Create();
        ParCfg()->SaveConfiguration(storage, u("Layers\\PAR"));
        storage->WriteBoolean(u("Layers\\PAR"), u("ShowLstBrw"), true);
        ParCfg()->LoadConfiguration(storage, u("Layers\\PAR"));
    }
    Map->SetSysAdmin(Admin);
    RealGui->Activate();
    Module = qobject_cast<TLayerPlotActions*>(RealGui->FindActionModule(u("LayerPlotActions")));
    // Asserted because everything below works through this pointer; it is null when the module is
    // not found or is of another class.
    ASSERT_TRUE(Module);
    RealGui->UpdateControls();
    Module->UpdateActions();
    // Called last, on states that UpdateActions() has already set. A command must be disabled in
    // the result if either of the two finds its table missing.
    Module->DisableMissingPieces();
    QStringList enabled;
    for (QAction* a : {Module->A_PlotBrw, Module->A_ParFindPlot, Module->A_ConnectInfoGr, Module->A_FindingDefPoint,
                       Module->A_SubBrw, Module->A_TelBrw, Module->A_JpvBrw, Module->A_JpvBrw_Par,
                       Module->A_LoadSelePlot, Module->A_ParFindPoint})
        if (a->isEnabled())
            enabled << a->objectName();
    EXPECT_EQ(enabled, c.enabled);
    // A disabled command has to tell why: without the parcel table the tool tip names PAR.
    if (!c.blocks.contains(btPAR)) {
        EXPECT_TRUE(Module->A_LoadSelePlot->toolTip().contains(u("PAR")))
            << Module->A_LoadSelePlot->toolTip().toStdString();
    }
}

// A_ParFindPoint is expected in every case, as it needs none of the cadastral tables. "list_shown"
// has the same result as "none": the switch alone does not enable the search by parcel boundaries
// while the parcel table is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotTables,
    testing::Values(
        TTablesCase{"none", {}, false, {u("A_ParFindPoint")}},
        TTablesCase{"parcels", {btPAR}, false,
                    {u("A_PlotBrw"), u("A_ParFindPlot"), u("A_ConnectInfoGr"), u("A_FindingDefPoint"), u("A_LoadSelePlot"),
                     u("A_ParFindPoint")}},
        TTablesCase{"owners", {btOPSUB}, false, {u("A_SubBrw"), u("A_ParFindPoint")}},
        TTablesCase{"sheets", {btTEL}, false, {u("A_TelBrw"), u("A_ParFindPoint")}},
        TTablesCase{"deeds", {btJPV}, false, {u("A_JpvBrw"), u("A_JpvBrw_Par"), u("A_ParFindPoint")}},
        TTablesCase{"list_shown", {}, true, {u("A_ParFindPoint")}}),
    [](const testing::TestParamInfo<TTablesCase>& i) { return std::string(i.param.name); });

TEST_F(PlotActions, TheToolBarShowsItsCommandsInOrderAndRebuildsItsDropDown)
{
    LotsActions();
    WithToolBar();
    Start();
    TTbParTool* bar = TTbParTool::Registered();
    ASSERT_TRUE(bar);
    // The configuration is loaded, here without a storage, before the bar's title, default
    // visibility and content are read.
    RealGui->LoadConfiguration(nullptr);
    EXPECT_EQ(bar->ToolBar()->windowTitle(), u("Nástroje pro parcely"));
    EXPECT_FALSE(bar->DefaultVisible);
    QStringList items;
    for (QAction* a : bar->ToolBar()->actions()) {
        // A command may sit on the bar directly or in a button of its own, whose wrapping action
        // does not carry the command's name. The default action of the tool button gives the
        // command in both cases; the plain object name is only the last resort.
        if (a->isSeparator())
            items << u("-");
        else if (auto* b = qobject_cast<QToolButton*>(bar->ToolBar()->widgetForAction(a)); b && b->defaultAction())
            items << b->defaultAction()->objectName();
        else
            items << a->objectName();
    }
    EXPECT_EQ(items, (QStringList{u("A_PlotBrw"), u("A_SubBrw"), u("A_TelBrw"), u("-"), u("A_Lots"), u("A_ListLots"),
                                  u("-"), u("A_LoadSelePlot"), u("A_SavePlot"), u("-"), u("A_ShowSelected"),
                                  u("A_ClearSelectPar")}));
    EXPECT_EQ(bar->FActSaveToSele.data(), Module->A_SaveSelePlot);
    // The menu starts with a leftover entry that has no object name. Had SavePlotPopup() only
    // appended its commands, the list would begin with an empty text and the comparison would
    // fail.
    QMenu menu;
    menu.addAction(u("zbytek"));
    bar->SavePlotPopup(&menu);
    QStringList drop;
    for (QAction* a : menu.actions())
        drop << a->objectName();
    EXPECT_EQ(drop, (QStringList{u("A_SaveSelePlot"), u("A_SaveSelePlotGrf")}));
    EXPECT_EQ(TfrmBrIsknPar::ParToolBarClass, &TTbParTool::staticMetaObject);
}

// ---------------------------------------------------------------- linking

TEST_F(PlotActions, LinkingResetsEveryLinkAndLinksEachParcelOnce)
{
    Start();
    SetAllLinks(99);
    SetProgressPresenter(Progress);
    // Start() may have left messages behind; from here on they belong to the linking run alone, so
    // that they can be counted.
    Messages.clear();
    // A server that knows the pile's time.
    const IAscPtr server = Map->GetAsc();
    const auto timed = std::make_shared<TTimedAsc>();
    timed->TableTimes.insert(SysDb + u("\\Plot_Pile"), 46012.25);
    Map->SetAsc(timed);
    const bool done = Module->ConnectInfoGr();
    Map->SetAsc(server);
    EXPECT_TRUE(done);
    // The link is the number of the area object: 1001 leads to object 1 and 2003 to object 3. No
    // 99 may remain.
    EXPECT_EQ(Links(), (QMap<QString, int>{{u("1001"), 1}, {u("1002"), 2}, {u("2003"), 3}, {u("1004"), 4}}));
    // FRed counts the area objects that were gone through, FRep the links that were written. Five
    // objects stand against four links because a parcel that already has its link is not written
    // again.
    EXPECT_EQ(Module->FRed, 5u);
    EXPECT_EQ(Module->FRep, 4u);
    // The first message is the question before the run, the second the result with the same 5 and
    // 4 as the counters above.
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_TRUE(Messages[0].startsWith(u("Proběhne dohledání a propojení")));
    EXPECT_EQ(Messages[1], u("Nalezen grafický popis parcel: 5<br>Zapsán odkaz na grafický popis parcel: 4"));
    // The time of the pile as the server gave it is stored with PAR. The value has an exact binary
    // form, so the doubles may be compared for equality.
    EXPECT_EQ(GrfInfo(), 46012.25);
    EXPECT_EQ(Progress->Caption, u("Hledání grafického popisu parcel"));
}

TEST_F(PlotActions, ALinkingRunBrokenOffLeavesEveryLinkAsItWas)
{
    Start();
    SetAllLinks(99);
    const double before = GrfInfo();
    // The presenter breaks the run off at this limit, before the parcels are through.
    Progress->Limit = 2;
    SetProgressPresenter(Progress);
    Messages.clear();
    EXPECT_FALSE(Module->ConnectInfoGr());
    // All four must be 99 again. A 0 would mean that the reset at the start of the run had stayed,
    // a number from 1 to 4 that a link written before the break had.
    EXPECT_EQ(Links(), (QMap<QString, int>{{u("1001"), 99}, {u("1002"), 99}, {u("2003"), 99}, {u("1004"), 99}}));
    EXPECT_EQ(GrfInfo(), before);
    // Only the question was shown; a run broken off gives no closing count.
    EXPECT_EQ(Messages.size(), 1) << Messages.join(u("; ")).toStdString();
}

TEST_F(PlotActions, LinkingRefusedAtTheQuestionChangesNothing)
{
    Start();
    SetAllLinks(99);
    // The one prepared answer is a refusal, given to the question that precedes the run.
    Answers = {false};
    EXPECT_FALSE(Module->ConnectInfoGr());
    EXPECT_EQ(Links().value(u("1001")), 99);
}

// One area object of the linking run: its application data.
struct TLinkObject
{
    int32_t Number;
    QMap<QString, QString> Data;
};

// One parcel record, the area objects offered to it and the outcome. "red" is compared with FRed,
// the objects counted, and "rep" with FRep, the links written. A "link" of 0 means that the old
// link was reset and no new one found.
struct TLinkCase
{
    const char* name;
    int parKind;              // the numbering kind of parcel 12/3 ("1001") in PAR
    QList<TLinkObject> objects;
    int link;                 // its "ID_ENT" afterwards
    uint32_t red, rep;
};
void PrintTo(const TLinkCase& c, std::ostream* os) { *os << c.name; }

class PlotLinking : public PlotActions, public testing::WithParamInterface<TLinkCase>
{
};

// Application data of parcel 12/3, part 0, in cadastre 11, the same numbers as the PAR record of
// the test. Without a kind the key "KindNumber" is left out altogether, which is a case of its own
// and not the same as an empty or zero kind.
QMap<QString, QString> Numbers(const char* Kind = nullptr)
{
    QMap<QString, QString> d{{u("CadNumber"), u("11")}, {u("Tribe"), u("12")}, {u("Sap"), u("3")}, {u("Part"), u("0")}};
    if (Kind)
        d.insert(u("KindNumber"), u(Kind));
    return d;
}

TEST_P(PlotLinking, TheKindsAreTriedInTheirOrderAndAParcelIsLinkedOnce)
{
    const TLinkCase& c = GetParam();
    WriteCadasters();
    {
        TIdaError error;
        // The object table is made here from the objects of the case alone, without WriteObj(),
        // hence the true; the test of the reported parcels adds to a table already written and
        // passes false.
        const IGrfFilePtr file = TGrfFile::Open(SysDb, TLayerPar::ObjTableName, QString(), true, error);
        ASSERT_TRUE(file);
        for (const TLinkObject& o : c.objects) {
            auto area = NewMapObject<tObjArea>();
            area->SetIdt(TGrfIdt::Make(3, 3, 0, o.Number));
            // All objects get the same square. The linking goes by the application data, so the
            // place plays no part in the result.
            area->SetElements({admintest::Ring(admintest::TSquare{700000, 1040000, 700100, 1040100})});
            for (auto i = o.Data.cbegin(); i != o.Data.cend(); ++i)
                area->SetAppData(i.key(), i.value());
            ASSERT_TRUE(file->ObjectInsert(area, false));
        }
        file->Close();
    }
    WritePile();
    WriteList();
    Builder.CreateBlock(btPAR);
    // The old link 77 is neither 0 nor the number of an object in the cases, so a link left alone
    // would show as a failure.
    Builder.Insert(u("PAR"), {{"ID", "1001"}, {"PAR_TYPE", "PKN"}, {"KATUZE_KOD", ParCad}, {"KMENOVE_CISLO_PAR", 12},
                              {"PODDELENI_CISLA_PAR", 3}, {"DIL_PARCELY", 0}, {"DRUH_CISLOVANI_PAR", c.parKind},
                              {"ID_ENT", 77}});
    LogInPar({ltPar});
    Map->SetSysAdmin(Admin);
    RealGui->Activate();
    Module = qobject_cast<TLayerPlotActions*>(RealGui->FindActionModule(u("LayerPlotActions")));
    ASSERT_TRUE(Module);
    EXPECT_TRUE(Module->ConnectInfoGr());
    EXPECT_EQ(Links().value(u("1001")), c.link);
    EXPECT_EQ(Module->FRed, c.red);
    EXPECT_EQ(Module->FRep, c.rep);
}

// The first five cases are named by the order in which the numbering kinds are tried: an object of
// kind 7 and a parcel of kind dcStavebni still meet, giving link 6 and the counts 1 and 1. When
// objects 6 and 7 both name parcel 1001, both are counted, 6 is linked first and 7 writes nothing:
// link 6, counts 2 and 1. With tribe and sap zero, or with the unknown tribe 99, the object is
// counted but the old 77 ends as 0, with the counts 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotLinking,
    testing::Values(
        TLinkCase{"kind1_then_2", dcPozemkova, {{6, Numbers("1")}}, 6, 1, 1},
        TLinkCase{"kind2_then_1", dcStavebni, {{6, Numbers("2")}}, 6, 1, 1},
        TLinkCase{"none_is_2_then_1", dcStavebni, {{6, Numbers()}}, 6, 1, 1},
        TLinkCase{"kind7_then_2_then_1", dcStavebni, {{6, Numbers("7")}}, 6, 1, 1},
        TLinkCase{"kind7_then_2", dcPozemkova, {{6, Numbers("7")}}, 6, 1, 1},
        TLinkCase{"by_register_id", dcPozemkova, {{6, {{u("ID_ISKN"), u("1001")}}}}, 6, 1, 1},
        TLinkCase{"already_linked_counted_not_written",
                  dcPozemkova,
                  {{6, {{u("ID_ISKN"), u("1001")}}}, {7, {{u("ID_ISKN"), u("1001")}}}},
                  6,
                  2,
                  1},
        TLinkCase{"same_number_twice", dcPozemkova, {{6, Numbers()}, {7, Numbers()}}, 6, 2, 1},
        TLinkCase{"zero_numbers_counted_not_searched",
                  dcPozemkova,
                  {{6, {{u("CadNumber"), u("11")}, {u("Tribe"), u("0")}, {u("Sap"), u("0")}, {u("Part"), u("0")}}}},
                  0,
                  1,
                  0},
        TLinkCase{"not_found_reset", dcPozemkova, {{6, {{u("CadNumber"), u("11")}, {u("Tribe"), u("99")}}}}, 0, 1, 0}),
    [](const testing::TestParamInfo<TLinkCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- definition points

// A text search keeps the browse copy open for the next one; the rebuild of
// the definition points still drops it, and the next search builds it anew.
TEST_F(PlotActions, DefinitionPointsRebuiltAfterATextSearchDropItsBrowseCopy)
{
    Start();
    TMapObjects found;
    // The search by text builds the browse copy, which the next line confirms; without it the
    // later check for its absence would prove nothing.
    ASSERT_EQ(Par()->FindText(u("X 12"), found), lrOK);
    ASSERT_TRUE(Exists(u("_Plot_Brw")));
    SetProgressPresenter(Progress);
    EXPECT_TRUE(Module->FindingDefPoint());
    EXPECT_FALSE(Exists(u("_Plot_Brw")));
    EXPECT_EQ(Par()->FindText(u("X 12"), found), lrOK);
    EXPECT_TRUE(Exists(u("_Plot_Brw")));
}

TEST_F(PlotActions, DefinitionPointsAreRebuiltInsideTheParcelAreas)
{
    Start();
    // Builds the browse copy beforehand, so that its absence after the run shows that the run
    // dropped it.
    ASSERT_TRUE(Par()->BrowserTable());
    ASSERT_TRUE(Exists(u("_Plot_Brw")));
    SetProgressPresenter(Progress);
    EXPECT_TRUE(Module->FindingDefPoint());
    const QStringList labels = Labels();
    // Asserted because the four labels are indexed below. Being sorted, index 0 is parcel 12/3 and
    // index 2 parcel 13.
    ASSERT_EQ(labels.size(), 4) << labels.join(u("; ")).toStdString();
    EXPECT_TRUE(labels[0].startsWith(u("11/12/3:1001@")));
    EXPECT_TRUE(labels[1].startsWith(u("11/12/4:1002@")));
    EXPECT_TRUE(labels[2].startsWith(u("11/13/0:2003@")));
    EXPECT_TRUE(labels[3].startsWith(u("11/14/0:1004@")));
    // Each point inside its parcel (the hole of 13 excluded), in millimetres.
    const auto point = [](const QString& L) {
        const QString p = L.section(QLatin1Char('@'), 1);
        return std::pair<double, double>(p.section(QLatin1Char(','), 0, 0).toDouble() / 1000,
                                         p.section(QLatin1Char(','), 1, 1).toDouble() / 1000);
    };
    const auto [y1, x1] = point(labels[0]);
    EXPECT_TRUE(y1 > 700000 && y1 < 700100 && x1 > 1040000 && x1 < 1040100) << labels[0].toStdString();
    const auto [y3, x3] = point(labels[2]);
    EXPECT_TRUE(y3 > 700200 && y3 < 700400 && x3 > 1040000 && x3 < 1040200) << labels[2].toStdString();
    // The middle of the outer square, 700300 and 1040100, lies in the hole, so a run that simply
    // took the centre would fail here.
    EXPECT_FALSE(y3 > 700250 && y3 < 700350 && x3 > 1040050 && x3 < 1040150) << labels[2].toStdString();
    EXPECT_FALSE(Exists(u("_Plot_Brw")));
    // The old copy still carried the previous points. The next request has to build a new one from
    // the rebuilt list.
    EXPECT_TRUE(Par()->BrowserTable());
    EXPECT_TRUE(Exists(u("_Plot_Brw")));
    EXPECT_EQ(Progress->Caption, u("Umístění definičního bodu parcel"));
}

TEST_F(PlotActions, DefinitionPointsBrokenOffLeaveTheOldListAndItsBrowseCopy)
{
    Start();
    ASSERT_TRUE(Par()->BrowserTable());
    const QStringList before = Labels();
    Progress->Limit = 2;
    SetProgressPresenter(Progress);
    EXPECT_FALSE(Module->FindingDefPoint());
    // Compares whole labels with their coordinates, so even a single point moved before the break
    // would show.
    EXPECT_EQ(Labels(), before);
    EXPECT_TRUE(Exists(u("_Plot_Brw")));
    // The copy must be complete as well as present: one row for each label of the old list.
    EXPECT_EQ(RowCount(u("_Plot_Brw")), before.size());
}

TEST_F(PlotActions, ParcelsWithoutNumberOrRegisterIdentifierAreReported)
{
    WriteCadasters();
    QList<TParcel> list = Parcels();
    WriteObj(list);
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(SysDb, TLayerPar::ObjTableName, QString(), false, error);
        ASSERT_TRUE(file);
        // An area without any application data, hence without a parcel number. The report can name
        // it only by its object identifier.
        auto bare = NewMapObject<tObjArea>();
        bare->SetIdt(TGrfIdt::Make(3, 3, 0, 20));
        bare->SetElements({admintest::Ring(admintest::TSquare{701000, 1041000, 701100, 1041100})});
        ASSERT_TRUE(file->ObjectInsert(bare, false));
        // Carries the number 99, for which no register identifier is found. The report writes it
        // as "(11) 99", without a "/0", while 12/3 keeps its second part.
        TParcel stranger{21, 99, 0, 2, {admintest::Ring(admintest::TSquare{702000, 1042000, 702100, 1042100})}, "9"};
        ASSERT_TRUE(file->ObjectInsert(ParcelObject(stranger), false));
        // Parcel 12/3 once more, drawn as a speck at the origin: its inner
        // point is (0, 0).
        TParcel speck{22, 12, 3, 2, {admintest::Ring(admintest::TSquare{-0.00002, -0.00002, 0.00002, 0.00002})}, "1001"};
        ASSERT_TRUE(file->ObjectInsert(ParcelObject(speck), false));
        file->Close();
    }
    WritePile();
    WriteList();
    WriteIskn();
    LogInPar({ltPar});
    Map->SetSysAdmin(Admin);
    RealGui->Activate();
    Module = qobject_cast<TLayerPlotActions*>(RealGui->FindActionModule(u("LayerPlotActions")));
    ASSERT_TRUE(Module);
    SetProgressPresenter(Progress);
    // The run succeeds in spite of the three areas it cannot place; they are reported through the
    // progress presenter and passed over.
    EXPECT_TRUE(Module->FindingDefPoint());
    EXPECT_TRUE(Progress->Messages.contains(u("V objektu parcely nenalezeno číslo: ") +
                                            GrfIdtToStr(TGrfIdt::Make(3, 3, 0, 20))))
        << Progress->Messages.join(u("; ")).toStdString();
    EXPECT_TRUE(Progress->Messages.contains(u("K parcele nenalezeno ID ISKN: (11) 99")))
        << Progress->Messages.join(u("; ")).toStdString();
    EXPECT_TRUE(Progress->Messages.contains(u("K parcele nanalezeno umístění: (11) 12/3")))
        << Progress->Messages.join(u("; ")).toStdString();
    // The four ordinary parcels keep their labels and the three added areas bring none. Parcel
    // 12/3 has its label from its proper area, not from the speck.
    EXPECT_EQ(Labels().size(), 4);
}

// ---------------------------------------------------------------- export

class PlotExport : public PlotActions
{
protected:
    void SetUp() override
    {
        PlotActions::SetUp();
        // A failed assertion in the base SetUp() leaves only that function. Without this check
        // Start() would run on a world that is half built.
        if (HasFatalFailure())
            return;
        Start();
        // Acts for the user in the dialog: chooses the graphic file as the target, enters
        // "database->table" and confirms. The name behind the arrow is the one Exported() opens.
        OnSave = [](TfrmSeleSave& D) {
            D.rbtSit->setEnabled(true);
            D.rbtSit->setChecked(true);
            D.cbeSourceFileName->setText(SysDb + u("->Vystup"));
            D.OkBtnClick();
            return D.result();
        };
    }
    // The objects of the export as "kind/level/number".
    QStringList Exported()
    {
        QStringList out;
        TIdaError error;
        const IGrfFilePtr f = TGrfFile::FreeOpen(ltGrf, Ses(), SysDb, u("Vystup"), QString(), 7, u("Karbolinex"), {},
                                                 error);
        if (!f)
            return {u("missing")};
        // The callback notes each object by its identifier; a parcel comes out as "3/3/" and its
        // number.
        f->ReadObjects(pmNone, QString(), [&](const IMapObjectPtr& O) {
            out << QStringLiteral("%1/%2/%3").arg(O->GetIdt().Kind).arg(O->GetIdt().Level).arg(O->GetIdt().Number);
        });
        // The palette and the levels are definitions, which the read skips.
        if (f->ObjectExists(130, 0, 0, 0))
            out << u("palette");
        // Level 3 is the one on which the parcels lie, so its name must travel with them. A level
        // object that exists but cannot be read gives "levels:?" and is thus told apart from a
        // missing one.
        if (f->ObjectExists(128, 0, 0, 0)) {
            auto levels = NewMapObject<TObjLevels>();
            const bool read = f->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels);
            out << u("levels:") + (read ? levels->GetLevelName(3) : u("?"));
        }
        f->Close();
        out.sort();
        return out;
    }
};

TEST_F(PlotExport, TheSelectedParcelsGoWithThePaletteAndTheLevelIntoANewFile)
{
    Select({1, 3});
    SetProgressPresenter(Progress);
    EXPECT_TRUE(Module->SaveSelePlotGrf());
    const QStringList objects = Exported();
    // The pattern keeps the parcel areas only, kind 3 on level 3, and leaves out the palette and
    // the levels entry.
    EXPECT_EQ(objects.filter(QRegularExpression(u("^3/3/"))).size(), 2) << objects.join(u("; ")).toStdString();
    EXPECT_TRUE(objects.contains(u("palette"))) << objects.join(u("; ")).toStdString();
    EXPECT_TRUE(objects.contains(u("levels:Hranice parcel"))) << objects.join(u("; ")).toStdString();
    EXPECT_EQ(Progress->Caption, u("Výstup parcel do grafického souboru"));
    EXPECT_EQ(Progress->Question, u("Chcete skutečně přerušit průběh?"));
    EXPECT_EQ(Progress->Count, 2);
    // Again with one parcel: the file is replaced.
    Select({2});
    EXPECT_TRUE(Module->SaveSelePlotGrf());
    // One and not three: the two parcels of the first export must be gone.
    EXPECT_EQ(Exported().filter(QRegularExpression(u("^3/3/"))).size(), 1);
}

TEST_F(PlotExport, NoSelectedParcelGivesThePaletteAndTheLevelOnly)
{
    Par()->SelectPlotFile()->Clear();
    EXPECT_TRUE(Module->SaveSelePlotGrf());
    // An empty selection is no error. The file is still made and holds just the definitions,
    // listed in sorted order.
    EXPECT_EQ(Exported(), (QStringList{u("levels:Hranice parcel"), u("palette")}));
}

TEST_F(PlotExport, ABrokenOffExportKeepsTheParcelsWrittenBeforeIt)
{
    Select({1, 2, 3, 4});
    Progress->Limit = 2;
    SetProgressPresenter(Progress);
    // Unlike the linking and the definition points, a broken-off export reports success: with the
    // limit of 2 the first two of the four parcels stay in the file.
    EXPECT_TRUE(Module->SaveSelePlotGrf());
    EXPECT_EQ(Exported().filter(QRegularExpression(u("^3/3/"))).size(), 2);
}

TEST_F(PlotExport, ATargetThatDoesNotOpenIsReportedAndLeavesTheOldFile)
{
    Select({1});
    ASSERT_TRUE(Module->SaveSelePlotGrf());
    const QStringList before = Exported();
    // The selection differs from that of the first export, so a file that was rewritten after all
    // would show two parcels in place of one.
    Select({1, 2});
    // A target name the store refuses: the output does not open.
    OnSave = [](TfrmSeleSave& D) {
        D.rbtSit->setEnabled(true);
        D.rbtSit->setChecked(true);
        D.cbeSourceFileName->setText(SysDb + u("->Vy:stup"));
        D.OkBtnClick();
        return D.result();
    };
    Messages.clear();
    EXPECT_FALSE(Module->SaveSelePlotGrf());
    // A single message reports the failure, and the table of the earlier export still reads
    // exactly as before.
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(Exported(), before);
}

TEST_F(PlotExport, AnOutputThatFailsToOpenLeavesTheExistingTableAsItWas)
{
    Select({1});
    ASSERT_TRUE(Module->SaveSelePlotGrf());
    const QStringList before = Exported();
    // Makes sure that the table to be preserved really holds its one parcel, so that the last
    // comparison is not between two empty results.
    ASSERT_EQ(before.filter(QRegularExpression(u("^3/3/"))).size(), 1);
    Select({1, 2, 3});
    Messages.clear();
    // Here the target name is a good one and the opening itself is made to fail. The existing
    // table may therefore not be removed or emptied before the new output is open; otherwise the
    // comparison at the end would find the one parcel gone.
    TLayerPlotActions::FailNextOpen = true;
    EXPECT_FALSE(Module->SaveSelePlotGrf());
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(Exported(), before);
}

} // namespace
} // namespace plotactionstest
