// The graphic-file layer's commands against the catalogue written down by
// hand: each action's place in the module's list, name, category, caption,
// hint, image, key and what running it does; the module made once however
// often the layer activates; the external-database selection registered
// but placed nowhere and running nothing; every action owned by the module
// and gone with it; the SQL query template in the user's desktop.
#include "LayerGrfActionsWorld.h"

#include "kernel/controls/ShortCuts.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <ostream>
#include <vector>

namespace layergrfactionscataloguetest {

using namespace grfactions_world;

namespace {

const QString CatalogueFile = QStringLiteral(":/grfactions/Actions.csv");

// Index is the row's position in the table and is used as the position in Module->Actions, so the
// order of the rows is part of what is tested.
struct TCatalogueRow
{
    int Index = 0;
    QStringList Cells; // name, category, caption, hint, image, key, runs
};

void PrintTo(const TCatalogueRow& R, std::ostream* Os) { *Os << R.Cells.value(0).toStdString(); }

// Called while GoogleTest sets up the parameterised tests, before a fixture exists, so it may use
// nothing but the resource file.
std::vector<TCatalogueRow> CatalogueRows()
{
    std::vector<TCatalogueRow> rows;
    const QList<QStringList> table = ReadTable(CatalogueFile, 7);
    for (int i = 0; i < table.size(); ++i)
        rows.push_back({i, table.at(i)});
    return rows;
}

// The class names that the catalogue's dialogs are run by.
QStringList DialogClasses()
{
    // Takes the second word of the last cell: "dialog TSelectGraphicDlg" gives
    // "TSelectGraphicDlg". Rows that start otherwise are passed over.
    QStringList names;
    for (const QStringList& row : ReadTable(CatalogueFile, 7))
        if (row.at(6).startsWith(QStringLiteral("dialog ")))
            names << row.at(6).section(QLatin1Char(' '), 1, 1);
    return names;
}

TEST(LayerGrfActionsTable, HoldsTheFortyNineDesignTimeActions)
{
    const QList<QStringList> rows = ReadTable(CatalogueFile, 7);
    ASSERT_EQ(rows.size(), 49);
    // The set drops duplicates, so 49 entries left from 49 rows mean that no name occurs twice.
    // The names serve as registry keys and as test names, and both need them distinct.
    QSet<QString> names;
    for (const QStringList& r : rows)
        names.insert(r.at(0));
    EXPECT_EQ(names.size(), 49);
}

class LayerGrfActionsCatalogue : public LayerGrfActionsWorld, public testing::WithParamInterface<TCatalogueRow>
{
};

TEST_P(LayerGrfActionsCatalogue, ActionEqualsItsRowFieldByField)
{
    const QStringList& c = GetParam().Cells;
    // Must be an assertion that stops the test: at() with an index past the end of a shorter list
    // is not allowed.
    ASSERT_EQ(Module->Actions.size(), 49);
    QAction* a = Module->Actions.at(GetParam().Index);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->objectName(), c.at(0));
    EXPECT_EQ(a->property("Category").toString(), c.at(1));
    EXPECT_EQ(a->text(), c.at(2));
    // The table writes a line break as the four characters \r\n, which are turned into a real
    // carriage return and line feed before comparing.
    const QString hint = QString(c.at(3)).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(a->statusTip(), hint);
    // A missing property is written as "-", which keeps an action without an image apart from one
    // with image index 0.
    const QVariant image = a->property("ImageIndex");
    EXPECT_EQ(image.isValid() ? QString::number(image.toInt()) : QStringLiteral("-"), c.at(4));
    // The portable form does not change with the platform or the language, so the table can hold
    // one spelling of a key.
    const QString key = a->shortcut().toString(QKeySequence::PortableText);
    EXPECT_EQ(key.isEmpty() ? QStringLiteral("-") : key, c.at(5));
    // Registered with the GUI registry under its name.
    EXPECT_EQ(Gui->Actions().Find(c.at(0)), a);
}

TEST_P(LayerGrfActionsCatalogue, RunningTheActionDoesWhatItsRowSays)
{
    const QStringList& c = GetParam().Cells;
    // Classes from the whole table are recorded, not just this row's, so an action that opens the
    // wrong dialog is noticed too.
    for (const QString& name : DialogClasses())
        Record(name);
    QAction* a = Action(c.at(0));
    ASSERT_TRUE(a);
    // Capturing starts right before the trigger, which keeps messages from setting up the world
    // out of the result.
    LogCapture log;
    a->trigger();
    // A row whose handler comes with the search and list commands, and the
    // rows that run nothing, do nothing yet; a guarded row stops at the
    // user's right, which this world grants nobody, with its one warning.
    const QString runs = c.at(6);
    const bool acts = runs.startsWith(QStringLiteral("dialog ")) || runs.startsWith(QStringLiteral("layer "));
    // The whole list is compared, so a second effect beside the expected one fails the test, as
    // does an effect of a row that should have none.
    EXPECT_EQ(Observed(log), acts ? QStringList{runs} : QStringList());
    if (runs.startsWith(QStringLiteral("guarded "))) {
        EXPECT_EQ(ShownOf(dtWRN).size(), 1) << ShownTexts().join(u("|")).toStdString();
    }
}

// The action's name ends the test's name, so GoogleTest needs it to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, LayerGrfActionsCatalogue, testing::ValuesIn(CatalogueRows()),
                         [](const testing::TestParamInfo<TCatalogueRow>& Info) {
                             return Info.param.Cells.value(0).toStdString();
                         });

using LayerGrfActions = LayerGrfActionsWorld;

TEST_F(LayerGrfActions, ALayerActivatedAgainMakesNoSecondModule)
{
    QVariantMap params;
    // The creator reports success although the module is already there; the counts below show that
    // it added neither a module nor actions.
    ASSERT_TRUE(RunClassCreator(u("TLayerGrfActions"), params, u("test")));
    int modules = 0;
    // Only direct children are looked at, and a child counts as one when the cast succeeds.
    for (QObject* child : Gui->children())
        modules += qobject_cast<TLayerGrfActions*>(child) != nullptr;
    EXPECT_EQ(modules, 1);
    EXPECT_EQ(Gui->Actions().Count(), 49);
}

TEST_F(LayerGrfActions, WithoutAGuiRegistryNothingIsMade)
{
    Map->SetGUI(nullptr);
    QVariantMap params;
    EXPECT_FALSE(RunClassCreator(u("TLayerGrfActions"), params, u("test")));
    // Put back so that the map has its registry again when the fixture is torn down.
    Map->SetGUI(Gui);
}

TEST_F(LayerGrfActions, ExternalDatabaseSelectionIsRegisteredButPlacedNowhereAndRunsNothing)
{
    QAction* a = Gui->Actions().Find(u("A_GrfSelectExternalDb"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, Module->A_GrfSelectExternalDb);
    EXPECT_EQ(a->text(), u("Výběr podle externích databází ..."));
    // Only menus and toolbars are ruled out; another kind of object may hold the action.
    for (QObject* holder : a->associatedObjects()) {
        EXPECT_FALSE(qobject_cast<QMenu*>(holder)) << holder->objectName().toStdString();
        EXPECT_FALSE(qobject_cast<QToolBar*>(holder)) << holder->objectName().toStdString();
    }
    // Without the recording a dialog opened by mistake would not show in Observed.
    for (const QString& name : DialogClasses())
        Record(name);
    LogCapture log;
    a->trigger();
    EXPECT_TRUE(Observed(log).isEmpty()) << Observed(log).join(u("|")).toStdString();
    EXPECT_TRUE(ShownTexts().isEmpty());
}

TEST_F(LayerGrfActions, EveryActionIsOwnedByTheModuleAndGoesWithIt)
{
    // A run-time action goes into the same list and goes the same way.
    QAction* extra = Module->AddAction(u("B12"), u("Nehody ..."));
    // The list of database actions refers to the extra action as well, so the module is destroyed
    // while it still holds that pointer.
    Module->FBrw = {{extra, false}};
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // module is gone. A plain pointer would dangle.
    QList<QPointer<QAction>> actions;
    for (QAction* a : Module->Actions) {
        EXPECT_EQ(a->parent(), Module) << a->objectName().toStdString();
        actions << a;
    }
    // The 49 actions of the catalogue and the one added above.
    ASSERT_EQ(actions.size(), 50);
    delete Module;
    // The fixture's pointer is cleared at once so that nothing later uses or deletes the module
    // again.
    Module = nullptr;
    for (const QPointer<QAction>& a : actions)
        EXPECT_TRUE(a.isNull());
    EXPECT_EQ(Gui->Actions().Count(), 0);
    EXPECT_FALSE(Gui->FindActionModule(u("LayerGrfActions")));
}

TEST_F(LayerGrfActions, InfoTableWithItsRightOpensTheAttachedFilesDialogAndFindsTheActiveFileAgain)
{
    Rights->Granted = {u("Tools\\Grf\\Files\\InfoTable")};
    QString shown;
    // Has to be scheduled before the trigger, which does not return while the modal dialog is
    // open. The timer fires in the dialog's own event loop, notes the title and closes it. If no
    // dialog is active, shown stays empty and the comparison fails.
    QTimer::singleShot(0, [&shown] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            shown = dialog->windowTitle();
            dialog->close();
        }
    });
    Module->A_GrfInfoTable->trigger();
    EXPECT_EQ(shown, u("Tabulka připojených aplikačních souborů"));
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
    EXPECT_EQ(LevelUpdates, 1);
    EXPECT_EQ(Grf->ActiveTableName(), u("ROADS"));
}

TEST_F(LayerGrfActions, InfoTableWithoutItsRightWarnsAndStillReleasesWhatAnOperationHeld)
{
    // Puts an open file where a running operation would keep it. The command must let go of it and
    // update the levels once even though the missing right stops the dialog.
    Grf->TranGrf = OpenFile(u("ROADS"));
    ASSERT_TRUE(Grf->TranGrf);
    Module->A_GrfInfoTable->trigger();
    EXPECT_EQ(ShownTexts(), QStringList{u("Nemáte oprávnění editovat tabulku připojených aplikačních souborů!")});
    EXPECT_FALSE(Grf->TranGrf);
    EXPECT_EQ(LevelUpdates, 1);
}

TEST_F(LayerGrfActions, FileInfoReportsTheActiveFile)
{
    // ROADS is already configured, so the added file comes second and is made active below with
    // index 1.
    Cfg->FileAdd(true, u("SIGNS"), QString());
    IGrfFilePtr signs = OpenFile(u("SIGNS"));
    ASSERT_TRUE(signs);
    auto levels = NewMapObject<TObjLevels>();
    ASSERT_TRUE(signs->ObjectWrite(levels, false));
    // The test's own handle is closed before the file becomes the active one and the report is
    // asked for.
    signs->Close();
    Cfg->SetActiveFileIndex(1);
    Module->A_ShowFileInfo->trigger();
    EXPECT_EQ(Reports, QStringList{u("Informace o souboru SIGNS")});
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
}

TEST_F(LayerGrfActions, BulkAttributeEditingAndGroupEditingHoldTheirSharedKeyOneAtATime)
{
    // A second module whose action asks for the same Ctrl+H. Qt treats a key shared by two enabled
    // actions as ambiguous and triggers neither, so only one of them may hold it at a time.
    auto* group = new TMapActionModule;
    group->setObjectName(u("GroupEditActions"));
    QAction* groupEdit = group->AddAction(u("A_GroupEdit"), u("Editace skupiny"), TShortCut(scCtrl | 'H'));
    Gui->RegisterActionModule(group);
    const QKeySequence ctrlH = ShortCutToKeySequence(TShortCut(scCtrl | 'H'));
    Rights->All = true;
    Gui->Activate();
    Gui->RefreshControls();
    Gui->UpdateControls();
    // While both commands are permitted the bulk editing has the key and the group editing has
    // none.
    EXPECT_EQ(Module->A_EditGrfAttributes->shortcuts(), QList<QKeySequence>{ctrlH});
    EXPECT_TRUE(groupEdit->shortcuts().isEmpty());
    // Without its right the bulk editing is hidden and gives the key away.
    Rights->All = false;
    // The changed rights must be read first; the two calls after it then hide the action and hand
    // the key over.
    Gui->RefreshRights();
    Gui->RefreshControls();
    Gui->UpdateControls();
    EXPECT_TRUE(Module->A_EditGrfAttributes->shortcuts().isEmpty());
    EXPECT_EQ(groupEdit->shortcuts(), QList<QKeySequence>{ctrlH});
    Gui->Deactivate();
}

// ---- the SQL query template ----------------------------------------------------------

const QString SqlSection = QStringLiteral("ActionModules\\Map\\TLayerGrfActions\\SqlQuery");

TEST_F(LayerGrfActions, SqlQueryTemplateGoesThroughTheDesktopUnderTheModulesKey)
{
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    Module->FSqlQuery.Make(tacPrivate, u("Nehody v obci"), u("<Sql><Where>Obec = 'Čáslav'</Where></Sql>"));
    Gui->SaveConfiguration(cfg);
    EXPECT_EQ(cfg->ReadString(SqlSection, u("Name"), u("?")), u("Nehody v obci"));
    // The defaults passed to the reads differ from the expected values: a missing Access would
    // give 9 and a missing Name "?", so neither can pass for a stored one.
    EXPECT_EQ(cfg->ReadByte(SqlSection, u("Access"), 9), 0);
    EXPECT_FALSE(cfg->ReadString(SqlSection, u("Data"), QString()).isEmpty());

    // Emptied before loading, so what is compared afterwards can only have come from the storage.
    Module->FSqlQuery = TTemplateCfg();
    Gui->LoadConfiguration(cfg);
    EXPECT_EQ(Module->FSqlQuery.Access, tacPrivate);
    EXPECT_EQ(Module->FSqlQuery.Name, u("Nehody v obci"));
    EXPECT_EQ(Module->FSqlQuery.Data, u("<Sql><Where>Obec = 'Čáslav'</Where></Sql>"));
    EXPECT_TRUE(Module->SqlQueryDefined());
}

TEST_F(LayerGrfActions, AnEmptyTemplateMeansNoQuery)
{
    // An old query is set first to show that loading from a storage with no template clears it
    // instead of leaving it in force.
    Module->FSqlQuery.Make(tacPrivate, u("stará"), u("<Sql/>"));
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    Gui->LoadConfiguration(cfg);
    EXPECT_TRUE(Module->FSqlQuery.Data.isEmpty());
    EXPECT_TRUE(Module->FSqlQuery.Name.isEmpty());
    EXPECT_FALSE(Module->SqlQueryDefined());

    // A stored unnamed template without data is no query either.
    Module->FSqlQuery.Make(tacPrivate, QString(), QString());
    // Now the section has been written, but with empty values. The old query is set again before
    // loading, so the result must come from the stored template and not from what was in memory.
    Gui->SaveConfiguration(cfg);
    Module->FSqlQuery.Make(tacPrivate, u("stará"), u("<Sql/>"));
    Gui->LoadConfiguration(cfg);
    EXPECT_FALSE(Module->SqlQueryDefined());
}

} // namespace

} // namespace layergrfactionscataloguetest
