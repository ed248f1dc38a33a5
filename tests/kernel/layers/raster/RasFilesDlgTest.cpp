// The table of attached raster files over a real raster database shown
// offscreen: raster table A opens, B needs a password, G is a table of
// another kind and the configured table D is gone. Its rows, the size
// column, the rebuild from the database, attaching by hand, the password
// asked on focus, the use flags, the settings of one file, the report, and
// the raster command's right, visibility and state.
#include "RasterFixture.h"

#include "kernel/base/services/RightsMgr.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/raster/LayerRasActions.h"
#include "kernel/layers/raster/RasFilesDlg.h"
#include "support/ProgressLines.h"
#include "support/ShownMessages.h"
#include "support/SysAdminDouble.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

namespace rasfilesdlgtest {

using namespace rastertest;
using rastertest::PrintTo;

// Answers from a plain set of names, so a right not listed is denied. Tests change Granted while
// the object is in use and the next question sees it.
class TRights : public IRightsMgr
{
public:
    QSet<QString> Granted;
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    TDateTime GetUpdateTime() override { return 1; }
};

class RasFilesDialog : public RasterWorld
{
protected:
    // The order matters: the base class prepares the database and the map, then come the user and
    // the rights, the tables, the configuration naming them, and last the dialog built on that
    // configuration.
    void SetUp() override
    {
        RasterWorld::SetUp();
        Admin->UserNames.insert(7, u("user7"));
        Admin->UserRights = Rights;
        Rights->Granted = {TRasFilesDlg::RightName};
        Map->SetSysAdmin(Admin);
        Create(u("A"), {{0, 0.25, 100}}, {{1000, 2000}, {3000, 4000}, 0});
        Create(u("B"), {{0, 0.5, 100}}, {{0, 0}, {10, 10}, 0}, u("heslo"));
        // A table in the same database that is never configured; the rebuild has to pass over it
        // because of its kind.
        MakeOtherTable(u("G"));
        Cfg = TLayerConfig::Create<TLayerRasCfg>();
        Cfg->LoadConfiguration(TMapCfgStorage::Create(), u("Layers\\RAS"));
        // The arguments are the use flag, the table and its password. A is in use, B is hidden and
        // lacks the password it needs, and D is in use although no such table was created.
        Cfg->FileAdd(true, u("A"), QString());
        Cfg->FileAdd(false, u("B"), QString());
        Cfg->FileAdd(true, u("D"), QString());
        Dlg = std::make_unique<TRasFilesDlg>(Cfg);
    }
    void TearDown() override
    {
        // These hooks are static and hold lambdas that refer to local variables of the finished
        // test. Left set, they would be called in a later test with dangling references.
        TInputEditDlg::OnShownForTest = nullptr;
        TRasFilesDlg::ChooseTable = nullptr;
        TRasFilesDlg::EditSettings = nullptr;
        TRasFilesDlg::ReportShown = nullptr;
        // The dialog goes before the configuration it works on, and both before the base class
        // takes the database down.
        Dlg.reset();
        Cfg.reset();
        RasterWorld::TearDown();
    }

    // The version is the current one and the columns are those of a raster table, so nothing but
    // the file kind sets this table apart.
    void MakeOtherTable(const QString& Table)
    {
        TIdaError error;
        // The tile table's columns under another kind: a graphic file.
        const auto file = TIdaFile::Open<TIdaFile>(
            World.Ida->GetSession(World.Session), RasDb, Table, QString(), TRasFile::Fields(), TRasFile::Indices(),
            TidaTableInfo::Make(ftGrf, TRasFile::TableVersion, TRasFile::TableRecordSize),
            IdaTableChecks({ooCanCreate}), error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        file->Close();
    }
    QStringList Order() const
    {
        QStringList out;
        for (int i = 0; i < Dlg->Tree->topLevelItemCount(); ++i)
            out << Dlg->Tree->topLevelItem(i)->text(0);
        return out;
    }
    QTreeWidgetItem* Row(const QString& Table) const { return Dlg->FindNode(Table); }
    // Every named table must already have a row, so FillTree() has to run first. UpdateState() is
    // called at the end so that the commands and the status bar follow the new selection.
    void Select(const QStringList& Tables)
    {
        Dlg->Tree->clearSelection();
        for (const QString& t : Tables)
            Row(t)->setSelected(true);
        Dlg->UpdateState();
    }

    std::shared_ptr<karbo::test::TSysAdminDouble> Admin = std::make_shared<karbo::test::TSysAdminDouble>(7);
    std::shared_ptr<TRights> Rights = std::make_shared<TRights>();
    TLayerRasCfgPtr Cfg;
    std::unique_ptr<TRasFilesDlg> Dlg;
};

TEST_F(RasFilesDialog, WithoutTheRightAWarningAndNoDialog)
{
    Rights->Granted.clear();
    TShownMessages shown;
    // SetUp granted the right and this test took it away. The check has to come before any dialog
    // is shown, so the call ends with just the message.
    TRasFilesDlg::Execute();
    EXPECT_EQ(shown.Texts, QStringList{u("Nemáte oprávnění editovat tabulku připojených rastrových snímků!")});
}

TEST_F(RasFilesDialog, OneRowPerConfiguredFileWithItsState)
{
    // Set directly, as if the user had stood on this row before the rebuild; FillTree() uses the
    // name to find the row again, since the old items are gone.
    Dlg->FFocusedTable = u("B");
    Dlg->FillTree();
    EXPECT_EQ(Order(), (QStringList{u("A"), u("B"), u("D")}));
    QTreeWidgetItem* a = Row(u("A"));
    EXPECT_EQ(a->checkState(0), Qt::Checked);
    EXPECT_EQ(a->text(TRasFilesDlg::colState), IdaErrorMessage(idaNone));
    EXPECT_EQ(a->foreground(TRasFilesDlg::colState).color(), QColor(Qt::darkGreen));
    EXPECT_EQ(a->text(TRasFilesDlg::colResolution), u("0,25 m/px"));
    // Compared with the formatted size of the row's own record, because the real size of the table
    // on disk is not fixed.
    EXPECT_EQ(a->text(TRasFilesDlg::colSize), RasFileSizeText(Dlg->Rec(a)->Size));
    EXPECT_FALSE(a->text(TRasFilesDlg::colExtent).isEmpty());
    QTreeWidgetItem* b = Row(u("B"));
    EXPECT_EQ(b->checkState(0), Qt::Unchecked);
    EXPECT_EQ(b->text(TRasFilesDlg::colState), IdaErrorMessage(idaTblInvalidPassword));
    EXPECT_EQ(b->foreground(TRasFilesDlg::colState).color(), QColor(Qt::red));
    // B could not be opened, so nothing is known about its levels or size and the cells stay empty
    // instead of showing zeros.
    EXPECT_TRUE(b->text(TRasFilesDlg::colResolution).isEmpty());
    EXPECT_TRUE(b->text(TRasFilesDlg::colSize).isEmpty());
    // A configured file whose table is gone keeps its row and shows the reason; only the rebuild
    // removes it.
    EXPECT_EQ(Row(u("D"))->text(TRasFilesDlg::colState), IdaErrorMessage(idaTblUnknown));
    EXPECT_EQ(Dlg->Tree->currentItem(), b) << "the focused table is kept across rebuilds";
    Dlg->UpdateState();
    EXPECT_EQ(Dlg->StatusBar->currentMessage(), u(" 3 souborů"));
}

struct TSizeCase
{
    const char* Name;
    int64_t Bytes;
    const char* Text;
};

class RasFileSize : public testing::TestWithParam<TSizeCase>
{
};

TEST_P(RasFileSize, SizesInKilobytesMegabytesAndGigabytes)
{
    // The unit changes at powers of 1000 but the division uses powers of 1024, with at most one
    // decimal. 999999 / 1024 gives 976,6 kB; 1000000 / 1048576 is about 0.954 and shows as 1 MB;
    // 1000000000 / 1073741824 is about 0.93 and shows as 0,9 GB. A size of -1 means unknown and
    // gives no text.
    EXPECT_EQ(RasFileSizeText(GetParam().Bytes), u(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RasFileSize,
                         testing::Values(TSizeCase{"kb_999999", 999999, "976,6 kB"},
                                         TSizeCase{"mb_1000000", 1000000, "1 MB"},
                                         TSizeCase{"gb_1000000000", 1000000000, "0,9 GB"},
                                         TSizeCase{"unknown", -1, ""}),
                         CaseName<TSizeCase>);

TEST_F(RasFilesDialog, RebuildingDropsTheGoneAttachesNewTablesHiddenAndWarnsOfProtectedOnes)
{
    Create(u("E"), {{0, 1.0, 10}});
    Create(u("F"), {{0, 1.0, 10}}, {{0, 0}, {1, 1}, 0}, u("jine"));
    Dlg->FillTree();
    auto runs = std::make_shared<karbo::test::TProgressLines>();
    TProgressPresenterScope scope(runs);
    // Compares the configuration with the tables in the database. D has no table and is dropped, G
    // is of another kind, E is new and opens, and F is new but protected, so it is only reported.
    // B stays although its password is unknown, because it was configured already.
    Dlg->A_RefreshExecute();
    EXPECT_EQ(Order(), (QStringList{u("A"), u("B"), u("E")}));
    EXPECT_FALSE(Cfg->FileExists(u("D")));
    EXPECT_FALSE(Cfg->FileExists(u("G")));
    EXPECT_FALSE(Cfg->FileExists(u("F")));
    ASSERT_TRUE(Cfg->FileExists(u("E")));
    // A table found by the rebuild is attached switched off, so it does not appear in the map
    // until the user turns it on.
    EXPECT_FALSE(Cfg->GetFileUse(Cfg->GetFileIndex(u("E"))));
    EXPECT_EQ(Row(u("E"))->checkState(0), Qt::Unchecked);
    // Blue marks the rows added by this rebuild; A, which was there before, keeps its colour.
    EXPECT_EQ(Row(u("E"))->foreground(0).color(), QColor(Qt::blue));
    EXPECT_NE(Row(u("A"))->foreground(0).color(), QColor(Qt::blue));
    ASSERT_EQ(runs->Lines.filter(u("F - neznámé heslo (připojte ručně)")).size(), 1) << runs->Lines.join(u("\n")).toStdString();
    EXPECT_EQ(Row(u("E"))->text(TRasFilesDlg::colState), IdaErrorMessage(idaNone));
    EXPECT_EQ(Cfg->GetFileCount(), 3);
}

TEST_F(RasFilesDialog, AttachingByHandRefusesATableAttachedAlready)
{
    Dlg->FillTree();
    // Lower case on purpose: the table is configured as A, so the check for a duplicate must
    // ignore case.
    QString answer = u("a");
    // Stands in for the table chooser. It reads the answer by reference, so the second run picks
    // another table without a new hook.
    TRasFilesDlg::ChooseTable = [&](QString& Table, QString& Password) {
        Table = answer;
        Password.clear();
        return true;
    };
    TShownMessages shown;
    Dlg->A_InsertExecute();
    EXPECT_EQ(shown.Texts, QStringList{u("Soubor a je již připojen!")});
    EXPECT_EQ(Cfg->GetFileCount(), 3);
    Create(u("E"), {{0, 1.0, 10}});
    answer = u("E");
    Dlg->A_InsertExecute();
    ASSERT_TRUE(Cfg->FileExists(u("E")));
    // Attached by hand means in use at once, unlike a table found by the rebuild.
    EXPECT_TRUE(Cfg->GetFileUse(Cfg->GetFileIndex(u("E"))));
    EXPECT_EQ(Order(), (QStringList{u("A"), u("B"), u("D"), u("E")}));
}

TEST_F(RasFilesDialog, FocusingAProtectedRowAsksForThePasswordAndOpensTheFile)
{
    Dlg->FillTree();
    QString title;
    QLineEdit* field = nullptr;
    // Runs while the password dialog is open, types into its first field and confirms it. Without
    // the click the dialog would keep waiting for a user.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        title = D.windowTitle();
        field = qobject_cast<QLineEdit*>(D.RowControl(0));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        field->setText(u("heslo"));
        D.OkBtn()->click();
    };
    // Making the row current is enough to raise the question. The whole dialog runs inside this
    // call, so the checks below see its outcome.
    Dlg->Tree->setCurrentItem(Row(u("B")));
    EXPECT_EQ(title, u("Zadejte heslo k souboru B"));
    // The accepted password is kept in the configuration, and the row is refreshed from the file
    // that now opens.
    EXPECT_EQ(Cfg->FilePassword(u("B")), u("heslo"));
    EXPECT_EQ(Row(u("B"))->text(TRasFilesDlg::colState), IdaErrorMessage(idaNone));
    EXPECT_EQ(Row(u("B"))->text(TRasFilesDlg::colResolution), u("0,5 m/px"));
}

TEST_F(RasFilesDialog, CheckBoxesAndVisibilityCommandsChangeTheSelectedRowsOnly)
{
    Dlg->FillTree();
    // Changing the check box of an item writes the use flag straight into the configuration.
    Row(u("A"))->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(Cfg->GetFileUse(Cfg->GetFileIndex(u("A"))));
    Select({u("B"), u("D")});
    // 1 switches the selected files on, 0 switches them off and -1 reverses each by itself.
    Dlg->VisibilityOfSelected(1);
    EXPECT_FALSE(Cfg->GetFileUse(Cfg->GetFileIndex(u("A"))));
    EXPECT_TRUE(Cfg->GetFileUse(Cfg->GetFileIndex(u("B"))));
    EXPECT_TRUE(Cfg->GetFileUse(Cfg->GetFileIndex(u("D"))));
    EXPECT_EQ(Row(u("B"))->checkState(0), Qt::Checked);
    Select({u("A"), u("B")});
    Dlg->VisibilityOfSelected(-1);
    // A was off and B on, so reversing swaps them; the rows are not brought to one common state.
    EXPECT_TRUE(Cfg->GetFileUse(Cfg->GetFileIndex(u("A"))));
    EXPECT_FALSE(Cfg->GetFileUse(Cfg->GetFileIndex(u("B"))));
    Dlg->VisibilityOfSelected(0);
    EXPECT_FALSE(Cfg->GetFileUse(Cfg->GetFileIndex(u("A"))));
    // D was not selected in the last two commands and keeps the state it got from the first.
    EXPECT_TRUE(Cfg->GetFileUse(Cfg->GetFileIndex(u("D"))));
}

TEST_F(RasFilesDialog, RemoveNeedsASelectionAndSettingsExactlyOneRow)
{
    Dlg->FillTree();
    Select({});
    EXPECT_FALSE(Dlg->A_Remove->isEnabled());
    EXPECT_FALSE(Dlg->A_Cfg->isEnabled());
    Select({u("A")});
    EXPECT_TRUE(Dlg->A_Remove->isEnabled());
    EXPECT_TRUE(Dlg->A_Cfg->isEnabled());
    Select({u("A"), u("D")});
    EXPECT_TRUE(Dlg->A_Remove->isEnabled());
    // Two rows can be removed together, but settings belong to a single file, so that command goes
    // off again.
    EXPECT_FALSE(Dlg->A_Cfg->isEnabled());
    Dlg->A_RemoveExecute();
    EXPECT_EQ(Order(), QStringList{u("B")});
    EXPECT_EQ(Cfg->GetFileCount(), 1);
    // The command refreshes the status bar itself; the test does not call UpdateState() after it.
    EXPECT_EQ(Dlg->StatusBar->currentMessage(), u(" 1 souborů"));
}

TEST_F(RasFilesDialog, SettingsOfOneFileAreEditedInTheUniversalDialog)
{
    Dlg->FillTree();
    Select({u("A")});
    TRegisterFrames frames;
    bool confirm = false;
    // Replaces the settings dialog: it writes an opacity into the store it is given and answers
    // with confirm, taken by reference, so the same hook plays first Cancel and then OK.
    TRasFilesDlg::EditSettings = [&](const TRegisterFrames& Frames, const IMapCfgStoragePtr& Store) {
        frames = Frames;
        Store->WriteInteger(u("RasFile"), u("Opacity"), 40);
        return confirm;
    };
    Dlg->A_CfgExecute();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].Section, u("RasFile"));
    EXPECT_EQ(frames[0].Description, u("Soubor A"));
    // The hook wrote 40 into the store in this run too. The file's settings may be loaded from the
    // store only after the dialog was confirmed.
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetOpacity(), 255) << "cancelled: nothing changes";
    confirm = true;
    Dlg->A_CfgExecute();
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetOpacity(), 40);
}

TEST_F(RasFilesDialog, TheReportIsTheHeadingAndTheTable)
{
    Dlg->FillTree();
    QStringList body;
    TRasFilesDlg::ReportShown = [&](const QStringList& Body) { body = Body; };
    Dlg->A_ReportExecute();
    // Makes sure the fixed positions read below exist before they are used.
    ASSERT_GE(body.size(), 6);
    EXPECT_EQ(body[0], u("<h1>Rastrové snímky</h1>"));
    EXPECT_TRUE(body[1].startsWith(u("<table")));
    EXPECT_TRUE(body[2].contains(u("<th>Soubor</th>")));
    EXPECT_TRUE(body[3].startsWith(u("<tr><td>A</td>")));
    EXPECT_EQ(body.last(), u("</table>"));
}

// ---- the raster command ---------------------------------------------------------------------------

class TRightsRecorder : public IRightsReg
{
public:
    // Keeps each registration as one line of name, description and default groups, so a test can
    // compare them as text. The using declaration below brings back the base class overloads that
    // this override would otherwise hide.
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        Lines << Name.join(u("\\")) + u(" | ") + Description.join(u("\\")) + u(" | ") + QString::number(DefaultGroups);
    }
    using IRightsReg::RegisterRight;
    QStringList Lines;
};

TEST(RasActions, TheRightItsVisibilityAndTheCommandsState)
{
    TLayerRasActions module;
    ASSERT_TRUE(module.A_RasTable);
    EXPECT_EQ(module.A_RasTable->text(), u("Rastrové snímky ..."));
    auto reg = std::make_shared<TRightsRecorder>();
    module.RegisterRights(reg);
    EXPECT_EQ(reg->Lines,
              QStringList{u("Tools\\Ras\\Table | Nástroje\\Rastrové snímky\\Tabulka připojených souborů | 1")});
    auto rights = std::make_shared<TRights>();
    // Refreshing the rights decides whether the command is visible and UpdateActions() whether it
    // is enabled, so a change of rights needs both calls.
    module.RefreshRights(rights);
    EXPECT_FALSE(module.A_RasTable->isVisible());
    module.UpdateActions();
    EXPECT_FALSE(module.A_RasTable->isEnabled());
    // The same path the module registered above, its parts joined by backslashes; any other
    // spelling would leave the command hidden.
    rights->Granted = {u("Tools\\Ras\\Table")};
    module.RefreshRights(rights);
    module.UpdateActions();
    EXPECT_TRUE(module.A_RasTable->isVisible());
    EXPECT_TRUE(module.A_RasTable->isEnabled());
}

} // namespace rasfilesdlgtest
