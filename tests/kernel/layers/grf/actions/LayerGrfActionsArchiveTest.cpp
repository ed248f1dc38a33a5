// The documentation archive's submenu over a real register of storages on
// the embedded engine: the storages of the running application and the
// creation of a new one with its reason hint, the rights, the names a new
// storage may not take, and the read-only opening that a refused
// synchronisation gives.
#include "LayerGrfActionsWorld.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/documents/store/PelmoInfoFile.h"
#include "kernel/forms/InputEditDlg.h"
#include "platform/engine/SqlLiterals.h"
#include "support/EngineSession.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <ostream>

namespace layergrfactionsarchivetest {

using namespace grfactions_world;

namespace {

// Answers the request for the archive's database: only amPelmo gets ArchiveDb, another module gets
// an empty string. A test changes the answer by changing the field before it calls Popup or Item.
class TArchiveAsc : public TActionsAsc
{
public:
    QString ArchiveDb = Db;
    QString GetAppModuleProxy(TAppModule Module) override { return Module == amPelmo ? ArchiveDb : QString(); }
};

class LayerGrfActionsArchive : public LayerGrfActionsMenuWorld
{
public:
    // The order matters: the session and the register with its rows must exist, and ArchiveAsc
    // must be set on the map, before Start runs.
    void SetUp() override
    {
        LayerGrfActionsMenuWorld::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so it has to be asked about
        // here before Store is used.
        if (HasFatalFailure())
            return;
        // The register is opened by this session name below and in Storages, and the site browser
        // is expected to receive the same name.
        ASSERT_TRUE(AddEngineSession(*Store->Ida, u("applic"), u("MaxRAM=64")));
        ArchiveAsc = std::make_shared<TArchiveAsc>();
        ArchiveAsc->AppName = u("Karbolinex");
        Map->SetAsc(ArchiveAsc);
        TIdaError error;
        const IPelmoInfoFilePtr info = TPelmoInfoFile::Open(u("applic"), Db, u("PelmoInfo"), true, error);
        ASSERT_TRUE(info) << IdaErrorToStr(error).toStdString();
        // Two rows carry the AppName set above and one belongs to another application. Cizi
        // therefore must not turn up in the submenu or in Storages.
        for (const auto& [table, app] : {std::pair{"Mosty", "Karbolinex"}, std::pair{"Silnice", "Karbolinex"},
                                         std::pair{"Cizi", "Jiná aplikace"}})
            ASSERT_TRUE(info->Write(u(table), u(app)));
        info->Close();
        Record(u("TBrwDocumentSite"), true);
        Start();
    }
    void TearDown() override
    {
        // The hook is static and its lambda holds this fixture's pointer. Left in place it would
        // reach into a destroyed fixture when a later test shows the dialog.
        TInputEditDlg::OnShownForTest = nullptr;
        LayerGrfActionsMenuWorld::TearDown();
    }
    // Fills the submenu by calling its popup handler directly, without showing it. The handler
    // runs again on each call, so changes to the register, the refusals or ArchiveDb made in
    // between can be seen.
    QMenu* Popup()
    {
        QMenu* menu = Module->PelmoMenu();
        Module->PelmoMenuPopup(menu);
        return menu;
    }
    // Popup runs first, so enabled states are those of the moment of this call. The caption must
    // match exactly, and the result is null when no item has it.
    QAction* Item(const QString& Caption)
    {
        for (QAction* a : Popup()->actions())
            if (a->text() == Caption)
                return a;
        return nullptr;
    }
    // The name dialog answered with Name (empty: cancelled).
    void AnswerName(const QString& Name)
    {
        // Install this before triggering the command, since it acts when the dialog is shown. Name
        // is captured by value because the lambda outlives the call. Asked gets one title per
        // dialog shown, so it also tells whether there was a dialog.
        TInputEditDlg::OnShownForTest = [this, Name](TInputEditDlg& d) {
            Asked << d.windowTitle();
            auto* edit = qobject_cast<QLineEdit*>(d.RowControl(0));
            // A first row that is no line edit is cancelled too, so the test fails on its
            // expectations instead of on a null pointer.
            if (Name.isEmpty() || !edit) {
                QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
                return;
            }
            edit->setText(Name);
            QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
        };
    }
    // Reads the register through a handle of its own, so the result is what was really written,
    // not what the module remembers. If the register cannot be opened, the expectation fails and
    // the list is empty.
    QStringList Storages()
    {
        TIdaError error;
        const IPelmoInfoFilePtr info = TPelmoInfoFile::Open(u("applic"), Db, u("PelmoInfo"), false, error);
        EXPECT_TRUE(info);
        QStringList tables = info ? info->Tables(u("Karbolinex")) : QStringList();
        if (info)
            info->Close();
        return tables;
    }
    // Only the table's name matters to the callers; the single integer column is there to give the
    // table a structure.
    void MakeTable(const QString& Name)
    {
        const IidaDatabasePtr db = Store->Session->DatabaseOpen(Db);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->TableCreate(Name, QString(),
                                    {TidaField::Make(u("a"), QString(), idaInt32, 0, fmData, QString())},
                                    TidaIndices(), TidaTableInfo(), true, QString()));
    }

    std::shared_ptr<TArchiveAsc> ArchiveAsc;
    QStringList Asked;
};

TEST_F(LayerGrfActionsArchive, TheSubmenuListsTheApplicationsStoragesThenTheCreation)
{
    // The refusal is keyed by the register's table, so it switches off the creation while the
    // storages stay enabled.
    ArchiveAsc->Refusals.insert(u("PelmoInfo"), u("Databáze je synchronizována"));
    QStringList lines;
    // An item becomes caption, tag and state, parted by spaces. Mosty with tag 1 gives "Mosty 1
    // on"; the creation has no tag, which leaves two spaces before "off".
    for (QAction* a : Popup()->actions())
        lines << (a->isSeparator() ? u("-")
                                   : a->text() + u(" ") + a->property("Tag").toString() + u(" ") +
                                         (a->isEnabled() ? u("on") : u("off")));
    EXPECT_EQ(lines, (QStringList{u("Mosty 1 on"), u("Silnice 1 on"), u("-"), u("Založit nové úložiště ...  off")}));
    QAction* create = Item(u("Založit nové úložiště ..."));
    ASSERT_TRUE(create);
    EXPECT_EQ(HintMarkup(*create), u("%LOGTEXT:Databáze je synchronizována\\Založit"));
    // The archive action itself opens the submenu.
    EXPECT_EQ(Module->A_Pelmo->menu(), Module->PelmoMenu());
}

TEST_F(LayerGrfActionsArchive, AServerWithoutAnArchiveListsNothingAndShowsNoError)
{
    // With no archive database the storages vanish, but the separator and a disabled creation item
    // remain.
    ArchiveAsc->ArchiveDb.clear();
    QStringList lines;
    for (QAction* a : Popup()->actions())
        lines << (a->isSeparator() ? u("-") : a->text() + (a->isEnabled() ? u(" on") : u(" off")));
    EXPECT_EQ(lines, (QStringList{u("-"), u("Založit nové úložiště ... off")}));
    EXPECT_TRUE(ShownOf(dtERR).isEmpty());
}

TEST_F(LayerGrfActionsArchive, AStorageOpensInTheSiteBrowserEditableByTheRights)
{
    Item(u("Silnice"))->trigger();
    // The assertion also guards the next line, because last() must not be called on an empty list.
    ASSERT_EQ(RunNames(), QStringList{u("TBrwDocumentSite")});
    const QVariantMap p = Runs.last().Params;
    EXPECT_EQ(p.value(u("SessionName")).toString(), u("applic"));
    EXPECT_EQ(p.value(u("DatabaseName")).toString(), Db);
    EXPECT_EQ(p.value(u("TableName")).toString(), u("Silnice"));
    EXPECT_TRUE(p.value(u("Editable")).toBool());
    EXPECT_TRUE(p.value(u("Password")).toString().isEmpty());
    EXPECT_TRUE(ShownOf(dtWRN).isEmpty());
}

TEST_F(LayerGrfActionsArchive, ARefusedSynchronisationOpensReadOnlyWithTheWarning)
{
    // Here the refusal is keyed by the storage's own table. It does not stop the opening: one
    // warning is shown and the browser still runs, with Editable false.
    ArchiveAsc->Refusals.insert(u("Mosty"), u("Tabulka je jen pro čtení"));
    Item(u("Mosty"))->trigger();
    EXPECT_EQ(ShownOf(dtWRN), QStringList{u("Dokumenty nelze editovat<br>Tabulka je jen pro čtení")});
    ASSERT_EQ(Runs.size(), 1);
    EXPECT_FALSE(Runs.last().Params.value(u("Editable")).toBool());
}

TEST_F(LayerGrfActionsArchive, WithoutTheEditRightTheStorageOpensReadOnly)
{
    // All is switched off so that the outcome rests on the Granted list, which holds the right to
    // show but not to edit.
    Rights->All = false;
    Rights->Granted = {u("Tools\\Grf\\Pelmo\\Show")};
    Item(u("Mosty"))->trigger();
    ASSERT_EQ(Runs.size(), 1);
    EXPECT_FALSE(Runs.last().Params.value(u("Editable")).toBool());
}

// Name becomes the end of the test's name, Item is the caption looked up in the submenu, and
// Refusal is the whole text of the expected warning.
struct TRightCase
{
    const char* Name;
    const char* Item;
    const char* Refusal;
};

// GoogleTest finds this by the argument's namespace and prints the name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const TRightCase& C, std::ostream* Os) { *Os << C.Name; }

class LayerGrfActionsArchiveRights : public LayerGrfActionsArchive, public testing::WithParamInterface<TRightCase>
{
};

TEST_P(LayerGrfActionsArchiveRights, WithoutTheRightTheCommandWarnsAndOpensNothing)
{
    // The item is fetched while the rights are still granted, so the refusal must come from the
    // command itself when it runs, not from the state of the menu.
    QAction* item = Item(u(GetParam().Item));
    ASSERT_TRUE(item);
    Rights->All = false;
    // No dialog is expected, yet an answer is ready: a dialog shown by mistake would be closed and
    // leave its title in Asked.
    AnswerName(u("Nove"));
    item->trigger();
    EXPECT_EQ(ShownOf(dtWRN), QStringList{u(GetParam().Refusal)});
    EXPECT_TRUE(Runs.isEmpty());
    EXPECT_TRUE(Asked.isEmpty());
}

const TRightCase RightCases[] = {
    {"Show", "Mosty", "Nemáte právo prohlížet úložiště archivu dokumentů"},
    {"Create", "Založit nové úložiště ...", "Nemáte právo zakládat úložiště archivu dokumentů"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayerGrfActionsArchiveRights, testing::ValuesIn(RightCases),
                         [](const testing::TestParamInfo<TRightCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfActionsArchive, ANewStorageIsRegisteredAndOpened)
{
    AnswerName(u("Lavky"));
    Item(u("Založit nové úložiště ..."))->trigger();
    EXPECT_EQ(Asked, QStringList{u("Založit nové úložiště")});
    EXPECT_TRUE(ShownOf(dtWRN).isEmpty()) << ShownOf(dtWRN).join(u"|").toStdString();
    EXPECT_TRUE(ShownOf(dtERR).isEmpty()) << ShownOf(dtERR).join(u"|").toStdString();
    // The new name comes first because the list is expected in alphabetical order, not in order of
    // creation.
    EXPECT_EQ(Storages(), (QStringList{u("Lavky"), u("Mosty"), u("Silnice")}));
    ASSERT_EQ(Runs.size(), 1);
    EXPECT_EQ(Runs.last().Params.value(u("TableName")).toString(), u("Lavky"));
    EXPECT_TRUE(Runs.last().Params.value(u("Editable")).toBool());
    // The new storage is an item of the submenu now.
    EXPECT_TRUE(Item(u("Lavky")));
}

TEST_F(LayerGrfActionsArchive, CancellingTheNameCreatesNothing)
{
    AnswerName(QString());
    Item(u("Založit nové úložiště ..."))->trigger();
    // One title proves that the dialog appeared and was cancelled, so the unchanged register is
    // not just the result of a command that did nothing.
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_EQ(Storages(), (QStringList{u("Mosty"), u("Silnice")}));
    EXPECT_TRUE(Runs.isEmpty());
}

// One refused name. Existing and Given differ where a table with a suffix is enough to block the
// plain name.
struct TNameCase
{
    const char* Name;
    const char* Existing; // a table made first, empty for none
    const char* Given;
    const char* Warning;  // empty: any warning
};

void PrintTo(const TNameCase& C, std::ostream* Os) { *Os << C.Name; }

class LayerGrfActionsArchiveNames : public LayerGrfActionsArchive, public testing::WithParamInterface<TNameCase>
{
};

TEST_P(LayerGrfActionsArchiveNames, ARefusedNameWarnsAndRegistersNothing)
{
    const TNameCase& c = GetParam();
    // Tests the first character, so the empty string means that no table is made.
    if (*c.Existing)
        MakeTable(u(c.Existing));
    AnswerName(u(c.Given));
    Item(u("Založit nové úložiště ..."))->trigger();
    ASSERT_EQ(ShownOf(dtWRN).size(), 1);
    // Where the row gives no text, only the number of warnings is checked, which the line above
    // has done.
    if (*c.Warning) {
        EXPECT_EQ(ShownOf(dtWRN).at(0), u(c.Warning));
    }
    EXPECT_EQ(Storages(), (QStringList{u("Mosty"), u("Silnice")}));
    EXPECT_TRUE(Runs.isEmpty());
}

// A taken name with P or T added blocks the name as well. In the second row LavkyP exists and
// Lavky is asked for, and the warning speaks of Lavky, not of the table found.
const TNameCase NameCases[] = {
    {"TableExists", "Lavky", "Lavky", "Tabulka Lavky již existuje!"},
    {"TableWithPExists", "LavkyP", "Lavky", "Tabulka Lavky již existuje!"},
    {"TableWithTExists", "LavkyT", "Lavky", "Tabulka Lavky již existuje!"},
    {"InvalidTableName", "", "a\"b;c", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayerGrfActionsArchiveNames, testing::ValuesIn(NameCases),
                         [](const testing::TestParamInfo<TNameCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfActionsArchive, ARefusedRegisterWarnsWithItsMessage)
{
    AnswerName(u("Lavky"));
    // The item must be fetched before the refusal is set. The other way round the popup would
    // disable it, and trigger() on a disabled QAction does nothing, so the warning would never be
    // reached.
    QAction* create = Item(u("Založit nové úložiště ..."));
    ArchiveAsc->Refusals.insert(u("PelmoInfo"), u("Registr je synchronizován"));
    create->trigger();
    EXPECT_EQ(ShownOf(dtWRN), QStringList{u("Registr je synchronizován")});
    EXPECT_EQ(Storages(), (QStringList{u("Mosty"), u("Silnice")}));
}

} // namespace

} // namespace layergrfactionsarchivetest
