// The table of attached reference files over real reference files of a
// store of the embedded engine and the layer's real configuration, shown
// offscreen: the columns of each state, the size texts, the rebuild from
// the database, the password asked on focus, attaching, detaching and
// deleting, the commands by rights and selection, a file's settings and
// the editors opened by class name.
#include "RefFixture.h"

#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/reference/RefFilesDlg.h"
#include "support/ProgressLines.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <ostream>

namespace reffilesdlgtest {

using namespace reftest;

namespace {

// Texts and names in this test are UTF-8 literals; a plain conversion from Latin-1 would spoil the
// Czech accents in the expected messages.
QString u(const char* s) { return QString::fromUtf8(s); }

// Rights that a test can change while the dialog is open. The using declaration keeps the base's
// other HasRight overloads visible, which the override would otherwise hide.
class TGranted : public IRightsMgr
{
public:
    // Searches one by one because QSet::contains would compare the case exactly, while a right has
    // to match in whatever case it is asked for.
    bool HasRight(const QString& RightName) override
    {
        for (const QString& g : Granted)
            if (g.compare(RightName, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
    QSet<QString> Granted;
};

class TRefLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltRef ? Ref : nullptr; }
    std::shared_ptr<TLayerRef> Ref;
};

// The fixture grants all of these, so a test starts with full rights and takes away just what it
// is about.
const QStringList AllRights = {u("Tools\\Ref\\Table"),         u("Tools\\Ref\\Delete"),
                               u("Tools\\Ref\\Import\\Grf"),   u("Tools\\Ref\\Import\\DGN"),
                               u("Tools\\Ref\\Import\\Shp"),   u("Tools\\Ref\\EditObjLinkDbTable"),
                               u("Tools\\Ref\\EditObjPalette"), u("Tools\\Ref\\RenewFileInfo")};

// Attaches real files to the configuration, then builds the dialog over the layer with Open. The
// dialog is driven through its tree, actions and handlers, and results are read back from the
// tree, the configuration or the store.
class RefFilesDlg : public RefFixture
{
public:
    void SetUp() override
    {
        RefFixture::SetUp();
        Rights = std::make_shared<TGranted>();
        for (const QString& r : AllRights)
            Rights->Granted.insert(r);
        // The object is shared, so later changes to Rights->Granted reach the dialog without
        // another assignment; it needs only UpdateControls to show them.
        Admin->UserRights = Rights;
        Layers = std::make_shared<TRefLayers>();
        Layers->Ref = std::make_shared<TLayerRef>();
        Layers->Ref->SetCfg(Cfg);
        Map->SetLayers(Layers);
        Cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\REF"));
        // Sizes come from the test's own table. A table with no entry gives -1, the unknown size,
        // which is shown as an empty text.
        TRefFilesDlg::TableSize = [this](const QString&, const QString& Table) { return Sizes.value(Table, -1); };
        // Collects the lines of progress reports for as long as RunsScope lives, so a test can
        // read what a rebuild reported.
        Runs = std::make_shared<karbo::test::TProgressLines>();
        RunsScope = std::make_unique<TProgressPresenterScope>(Runs);
    }
    void TearDown() override
    {
        // These hooks are static and their lambdas hold the fixture or locals of a test, so none
        // of them may survive into the next one.
        TInputEditDlg::OnShownForTest = nullptr;
        TRefFilesDlg::TableSize = nullptr;
        TRefFilesDlg::ChooseTable = nullptr;
        TAttachedFilesDlg::EditSettings = nullptr;
        ClearClassCreators();
        // The dialog goes before the layer it was built over, and both go before the base fixture
        // is torn down.
        Dlg.reset();
        RunsScope.reset();
        Layers->Ref.reset();
        RefFixture::TearDown();
    }
    // The tree is filled from the configuration as it stands now, so files must be attached before
    // this call for a test to find their rows.
    void Open()
    {
        Dlg = std::make_unique<TRefFilesDlg>(Layers->Ref);
        Dlg->FillTree();
        Dlg->UpdateControls();
    }
    // Raw object rows of the kinds and levels given, one each, all of Version.
    void Rows(const QString& Table, const QList<std::pair<uint8_t, uint16_t>>& KindLevels,
              const QList<TVersion>& Versions)
    {
        const IGrfFilePtr file = OpenFile(Table);
        ASSERT_TRUE(file);
        int n = 0;
        for (const auto& [kind, level] : KindLevels) {
            // Versions are dealt in turn, taken with n before it grows. With two versions, objects
            // 1, 3 and 5 get the first and objects 2, 4 and 6 the second.
            const TVersion version = Versions.at(n % Versions.size());
            ++n;
            PutRow(file, Row(TGrfIdt::Make(kind, level, 0, n), 10, 10, 20, 20, version));
        }
        // Rows put in raw do not touch the stored statistics, so these are computed here;
        // otherwise the dialog would show old numbers.
        file->CalcSystemInfo();
        file->Close();
    }
    // Joins the columns with a bar, so an empty one shows as two bars side by side. A missing row
    // yields a readable mark and not a crash on null.
    QString RowText(const QString& Table) const
    {
        QTreeWidgetItem* item = Dlg->FindNode(Table);
        if (!item)
            return u("<none>");
        QStringList texts;
        for (int c = 0; c < Dlg->Tree->columnCount(); ++c)
            texts << item->text(c);
        return texts.join(QLatin1Char('|'));
    }
    // The row must exist, since the result of FindNode is used without a check.
    QColor Colour(const QString& Table, int Column) const { return Dlg->FindNode(Table)->foreground(Column).color(); }
    // The order of rows on the screen, which differs from the order of attaching that Attached
    // returns.
    QStringList Order() const
    {
        QStringList out;
        for (int i = 0; i < Dlg->Tree->topLevelItemCount(); ++i)
            out << Dlg->Tree->topLevelItem(i)->text(0);
        return out;
    }
    // Replaces the whole selection; an empty list selects nothing. The commands depend on the
    // selection, hence the update at the end. The tables named must have rows.
    void Select(const QStringList& Tables)
    {
        Dlg->Tree->clearSelection();
        for (const QString& t : Tables)
            Dlg->FindNode(t)->setSelected(true);
        Dlg->UpdateControls();
    }
    // Table, password and use of every attached file, in list order.
    QStringList Attached() const
    {
        QStringList out;
        // One entry reads table:password:use, so a shown file without a password comes out as
        // "plan::on".
        for (int i = 0; i < Cfg->GetFileCount(); ++i)
            out << Cfg->GetFileCfg(i)->GetTableName() + u(":") + Cfg->GetFileCfg(i)->GetPassword() +
                       (Cfg->GetFileUse(i) ? u(":on") : u(":off"));
        return out;
    }
    // Asks the store itself, which tells a file that was only detached from one whose table was
    // deleted.
    QStringList Tables()
    {
        QStringList list;
        Store->Ida->TableList(QStringLiteral("Local"), Db, list);
        return list;
    }

    std::shared_ptr<TGranted> Rights;
    std::shared_ptr<TRefLayers> Layers = std::make_shared<TRefLayers>();
    std::unique_ptr<TRefFilesDlg> Dlg;
    // Bytes by table name, matched exactly.
    QHash<QString, int64_t> Sizes;
    std::shared_ptr<karbo::test::TProgressLines> Runs;
    std::unique_ptr<TProgressPresenterScope> RunsScope;
};

// ---- the size column -----------------------------------------------------------------------

struct TSizeCase
{
    const char* Name;
    // A negative number means that the size is unknown.
    int64_t Bytes;
    const char* Text;
};

// Found by googletest through the namespace of its argument, so it must stay beside the type. A
// failure then prints the case's name instead of its raw bytes.
void PrintTo(const TSizeCase& C, std::ostream* Os) { *Os << C.Name; }

class RefFileSize : public testing::TestWithParam<TSizeCase>
{
};

TEST_P(RefFileSize, IsWrittenInTheUnitOfItsMagnitudeWithoutPaddedDecimals)
{
    EXPECT_EQ(RefFileSizeText(GetParam().Bytes), u(GetParam().Text));
}

// Divisors are powers of 1024: 999999 / 1024 is 976.56, written 976,6 kB, and 1500000 / 1048576 is
// 1.43, written 1,4 MB. The GB unit starts already at 1000000000, below 1024 cubed, hence 0,9 GB.
// Zero still has a unit; unknown has no text.
INSTANTIATE_TEST_SUITE_P(Sizes, RefFileSize,
                         testing::Values(TSizeCase{"kB_below_a_million", 999999, "976,6 kB"},
                                         TSizeCase{"MB_rounded_to_one_decimal", 1500000, "1,4 MB"},
                                         TSizeCase{"MB_whole_without_zero", 2097152, "2 MB"},
                                         TSizeCase{"GB_from_a_billion", 1000000000, "0,9 GB"},
                                         TSizeCase{"zero", 0, "0 kB"},
                                         TSizeCase{"unknown", -1, ""}),
                         [](const testing::TestParamInfo<TSizeCase>& I) { return std::string(I.param.Name); });

// ---- the rows ------------------------------------------------------------------------------

TEST_F(RefFilesDlg, ExecuteWithoutTheRightOnlyWarns)
{
    Rights->Granted.clear();
    // Execute must return at once with the warning. Nothing is armed here to close a dialog, so
    // one that opened would block the test.
    TRefFilesDlg::Execute();
    EXPECT_EQ(ShownTexts(), QStringList{u("Nemáte oprávnění editovat tabulku připojených referenčních souborů!")});
}

TEST_F(RefFilesDlg, ExecuteShowsTheTableOfTheLayersFilesUntilItIsCancelled)
{
    MakeFile(u("plan"), {});
    Cfg->FileAdd(true, u("plan"), QString());
    QStringList seen;
    QTimer answer;
    // Execute blocks until the dialog closes, so the timer is started first and fires inside the
    // dialog's own event loop.
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // Null until the dialog is up; the timer then simply tries again 10 ms later.
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // Stopped before anything else, so that the answer is given only once.
        answer.stop();
        seen << dlg->windowTitle();
        if (auto* tree = dlg->findChild<QTreeWidget*>(u("Tree")))
            seen << QString::number(tree->topLevelItemCount());
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    answer.start();
    TRefFilesDlg::Execute();
    EXPECT_EQ(seen, (QStringList{u("Tabulka připojených referenčních souborů"), u("1")}));
    // Opening and cancelling brings up no message.
    EXPECT_TRUE(Shown.isEmpty()) << ShownTexts().join(u("\n")).toStdString();
}

TEST_F(RefFilesDlg, EachRowShowsTheStatisticsOfItsFileAndItsState)
{
    // The images of the shared strip.
    TAplikRes res;
    MakeFile(u("plan"), {});
    // Six objects of kinds 1, 2 and 3 on levels 1, 2, 3, 4, 5 and 7. The row shortens the levels
    // to "1..5,7" and, as the versions alternate, gives them as the span "1.1 - 1.2".
    Rows(u("plan"), {{1, 1}, {2, 2}, {3, 3}, {1, 4}, {2, 5}, {3, 7}}, {TVersion::Make(1, 1), TVersion::Make(1, 2)});
    MakeFile(u("single"), {});
    Rows(u("single"), {{1, 1}}, {TVersion::Make(1, 1)});
    MakeFile(u("newer"), {});
    // One minor version above the current one, which is what turns the versions column red.
    Rows(u("newer"), {{1, 1}}, {TVersion::Make(CurrentObjectVersion.Major, CurrentObjectVersion.Minor + 1)});
    MakeFile(u("locked"), {}, u("tajne"));
    Cfg->FileAdd(true, u("plan"), QString());
    Cfg->FileAdd(true, u("single"), QString());
    Cfg->FileAdd(false, u("newer"), QString());
    Cfg->FileAdd(true, u("locked"), u("tajne"));
    // Attached without a table behind it: the row stays in the list, with an error in place of the
    // statistics.
    Cfg->FileAdd(true, u("gone"), QString());
    Sizes.insert(u("plan"), 1500000);
    Sizes.insert(u("single"), 2097152);
    Open();
    const QString opened = IdaErrorMessage(idaNone);
    // The rows are sorted by name, although the files were attached in another order.
    EXPECT_EQ(Order(), (QStringList{u("gone"), u("locked"), u("newer"), u("plan"), u("single")}));
    // The gap after the name is the password column, which shows an icon and has no text. The rest
    // is state, objects, kinds, levels, size and versions.
    EXPECT_EQ(RowText(u("plan")), u("plan||") + opened + u("|6|BLP|1..5,7|1,4 MB|1.1 - 1.2"));
    EXPECT_EQ(RowText(u("single")), u("single||") + opened + u("|1|B|1|2 MB|1.1"));
    // The state text is followed by five empty columns: with no table there is nothing to count or
    // measure.
    EXPECT_EQ(RowText(u("gone")), u("gone||") + IdaErrorMessage(idaTblUnknown) + u("|||||"));
    EXPECT_EQ(Colour(u("plan"), TRefFilesDlg::colState), QColor(Qt::darkGreen));
    EXPECT_EQ(Colour(u("gone"), TRefFilesDlg::colState), QColor(Qt::red));
    EXPECT_EQ(Colour(u("newer"), TRefFilesDlg::colVersions), QColor(Qt::red));
    EXPECT_NE(Colour(u("plan"), TRefFilesDlg::colVersions), QColor(Qt::red));
    // Blue belongs to files found by a rebuild, so a file attached beforehand must not have it.
    EXPECT_NE(Colour(u("plan"), TRefFilesDlg::colFile), QColor(Qt::blue));
    // The password mark only for the file stored with one.
    EXPECT_FALSE(Dlg->FindNode(u("locked"))->icon(TRefFilesDlg::colPassword).isNull());
    EXPECT_TRUE(Dlg->FindNode(u("plan"))->icon(TRefFilesDlg::colPassword).isNull());
    const QIcon ok = Dlg->FindNode(u("plan"))->icon(TRefFilesDlg::colState);
    const QIcon failed = Dlg->FindNode(u("gone"))->icon(TRefFilesDlg::colState);
    // QIcon has no comparison of its own, so both icons are drawn at the same size and their
    // images compared.
    EXPECT_EQ(ok.pixmap(16).toImage(), res.Images.GetIcon(159).pixmap(16).toImage());
    EXPECT_FALSE(ok.isNull() || failed.isNull());
    EXPECT_NE(ok.pixmap(16).toImage(), failed.pixmap(16).toImage());
    // The box mirrors the use flag given to FileAdd: false for "newer", true for "plan".
    EXPECT_EQ(Dlg->FindNode(u("newer"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Dlg->FindNode(u("plan"))->checkState(0), Qt::Checked);
    // Files that fail to open count too: five rows, "gone" among them.
    EXPECT_EQ(Dlg->StatusBar->currentMessage(), u(" 5 souborů"));
}

TEST_F(RefFilesDlg, UncheckingARowHidesTheFileAtOnce)
{
    MakeFile(u("plan"), {});
    Cfg->FileAdd(true, u("plan"), QString());
    Open();
    // Setting the box raises the tree's change signal, and the configuration must follow at once,
    // with no confirmation in between.
    Dlg->FindNode(u("plan"))->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(Cfg->GetFileUse(0));
}

TEST_F(RefFilesDlg, RebuildDropsGoneFilesAndAttachesOnlyOpenableGraphicFilesHidden)
{
    MakeFile(u("plan"), {});
    MakeFile(u("novy"), {});
    MakeFile(u("tajny"), {}, u("heslo"));
    // Companion tables of a file: never reference files themselves.
    MakeFile(u("plan_x"), {});
    {
        TidaTableInfo info;
        info.FileType = ftExternalDatabase;
        info.Version = TVersion::Make(1, 0);
        // A table named after "plan" but of another file type. Together with "plan_x", which is a
        // graphic file by type, it shows that neither the type nor the name alone lets a companion
        // in.
        ASSERT_TRUE(Store->Ida->TableCreate(
            QStringLiteral("Local"), Db, u("plan_Doc"), QString(),
            {TidaField::Make(QStringLiteral("ID"), QString(), idaInt32, 0, fmData, QString())},
            {TidaIndex::Make(QStringLiteral("Primary"), QStringLiteral("ID"), QString(), true, true, false, false)},
            info, false, QString()));
    }
    Cfg->FileAdd(true, u("plan"), QString());
    Cfg->FileAdd(true, u("gone"), QString());
    Open();
    Dlg->A_RefreshExecute();
    // The protected file cannot be opened without its password, so it is reported once and left
    // out, to be attached by hand.
    EXPECT_EQ(Runs->Lines.filter(u("tajny - neznámé heslo (připojte ručně)")).size(), 1)
        << Runs->Lines.join(u("\n")).toStdString();
    // The kept file stays shown, the one without a table is gone, and the found one is added at
    // the end as hidden, so a rebuild does not change what the map draws.
    EXPECT_EQ(Attached(), (QStringList{u("plan::on"), u("novy::off")}));
    EXPECT_EQ(Order(), (QStringList{u("novy"), u("plan")}));
    EXPECT_EQ(Colour(u("novy"), TRefFilesDlg::colFile), QColor(Qt::blue));
    EXPECT_EQ(Dlg->FindNode(u("novy"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Dlg->FindNode(u("novy"))->text(TRefFilesDlg::colState), IdaErrorMessage(idaNone));
}

TEST_F(RefFilesDlg, FocusingAProtectedRowAsksForThePasswordAndOpensItWithTheConfirmedOne)
{
    MakeFile(u("tajny"), {}, u("heslo"));
    // Attached with no password although the file has one, so the row starts in the invalid
    // password state.
    Cfg->FileAdd(true, u("tajny"), QString());
    Open();
    ASSERT_EQ(Dlg->FindNode(u("tajny"))->text(TRefFilesDlg::colState), IdaErrorMessage(idaTblInvalidPassword));
    QString title;
    // Fills in and confirms the prompt as soon as it appears. It must be in place before the row
    // is focused, because focusing is what brings the prompt up.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        title = D.windowTitle();
        qobject_cast<QLineEdit*>(D.RowControl(0))->setText(u("heslo"));
        D.OkBtn()->click();
    };
    Dlg->Tree->setCurrentItem(Dlg->FindNode(u("tajny")));
    EXPECT_EQ(title, u("Zadejte heslo k souboru tajny"));
    // The confirmed password is kept in the configuration, and the row is opened again with it:
    // its state changes without refilling the tree.
    EXPECT_EQ(Cfg->FilePassword(u("tajny")), u("heslo"));
    EXPECT_EQ(Dlg->FindNode(u("tajny"))->text(TRefFilesDlg::colState), IdaErrorMessage(idaNone));
}

// ---- attaching, detaching, deleting -------------------------------------------------------------

TEST_F(RefFilesDlg, AttachingAnAttachedFileWarnsAndANewOneIsAttachedShown)
{
    MakeFile(u("plan"), {});
    MakeFile(u("novy"), {});
    Cfg->FileAdd(true, u("plan"), QString());
    Open();
    // Differs from the attached name only in case, so the check for a file already attached must
    // ignore case.
    QString chosen = u("PLAN");
    // Stands for the choice of a table. It refers to the variable, so changing the name later
    // changes the next answer; true means the choice was confirmed.
    TRefFilesDlg::ChooseTable = [&](QString& Table, QString& Password) {
        Table = chosen;
        Password.clear();
        return true;
    };
    Dlg->A_InsertExecute();
    EXPECT_EQ(ShownTexts(), QStringList{u("Soubor PLAN je již připojen!")});
    chosen = u("novy");
    Dlg->A_InsertExecute();
    // A file attached by hand is shown straight away, unlike one found by a rebuild, which comes
    // in hidden.
    EXPECT_EQ(Attached(), (QStringList{u("plan::on"), u("novy::on")}));
    EXPECT_EQ(Order(), (QStringList{u("novy"), u("plan")}));
}

TEST_F(RefFilesDlg, DetachingAsksNothingAndKeepsTheTables)
{
    MakeFile(u("plan"), {});
    MakeFile(u("novy"), {});
    MakeFile(u("dalsi"), {});
    for (const QString& t : {u("plan"), u("novy"), u("dalsi")})
        Cfg->FileAdd(true, t, QString());
    Open();
    // Two of three rows, which shows that detaching takes the whole selection and leaves the rest
    // alone.
    Select({u("plan"), u("dalsi")});
    Dlg->A_RemoveExecute();
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(Attached(), QStringList{u("novy::on")});
    EXPECT_EQ(Order(), QStringList{u("novy")});
    // Only the configuration forgets the file; its table remains in the store.
    EXPECT_TRUE(Tables().contains(u("plan")));
}

TEST_F(RefFilesDlg, DeletingAsksAndOnYesDeletesTheFileThroughTheLayer)
{
    MakeFile(u("plan"), {});
    Cfg->FileAdd(true, u("plan"), QString());
    Open();
    Select({u("plan")});
    // The question is answered with no, so the first run must leave the table where it is.
    Answer = false;
    Dlg->A_DeleteExecute();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Kind, dtQST);
    EXPECT_EQ(Shown[0].Msg, u("Skutečně odstranit referenční soubor plan?"));
    EXPECT_TRUE(Tables().contains(u("plan")));
    Answer = true;
    // The same command with the answer yes removes all three: the table in the store, the entry in
    // the configuration and the row.
    Dlg->A_DeleteExecute();
    EXPECT_FALSE(Tables().contains(u("plan")));
    EXPECT_TRUE(Attached().isEmpty());
    EXPECT_EQ(Dlg->Tree->topLevelItemCount(), 0);
}

// ---- commands by rights and selection --------------------------------------------------------

struct TRightCase
{
    const char* Name;
    const char* Missing; // the right taken away
    const char* Hidden;  // the command it hides
};

void PrintTo(const TRightCase& C, std::ostream* Os) { *Os << C.Name; }

// Joins the dialog fixture with a parameter, so each case runs through the full SetUp with every
// right granted.
class RefFilesDlgRights : public RefFilesDlg, public testing::WithParamInterface<TRightCase>
{
};

TEST_P(RefFilesDlgRights, EachCommandIsShownOnlyWithItsRight)
{
    MakeFile(u("plan"), {});
    Cfg->FileAdd(true, u("plan"), QString());
    // Taken away before the dialog is built, so the commands are judged without it from the start.
    Rights->Granted.remove(u(GetParam().Missing));
    Open();
    Select({u("plan")});
    const QStringList commands = {u("A_Delete"), u("A_ImportGrf"), u("A_ImportDgn"), u("A_ImportShp"),
                                  u("ExternalDbMnu"), u("mniPalette"), u("RenewInfoMnu")};
    for (const QString& name : commands) {
        auto* a = Dlg->findChild<QAction*>(name);
        ASSERT_TRUE(a) << name.toStdString();
        // Expects false just for the command of the missing right and true for the others, so
        // hiding too much fails as well as hiding too little.
        EXPECT_EQ(a->isVisible(), name != u(GetParam().Hidden)) << name.toStdString();
    }
    // This import stays hidden even with all the other rights granted.
    EXPECT_FALSE(Dlg->A_ImportFF->isVisible());
    // Each menu still has another visible command when one is missing, so it stays enabled.
    EXPECT_TRUE(Dlg->FileMenu->isEnabled());
    EXPECT_TRUE(Dlg->EditMenu->isEnabled());
}

// Each entry pairs a right with the object name of its action, by which findChild looks it up;
// renaming an action breaks the lookup.
INSTANTIATE_TEST_SUITE_P(
    Table, RefFilesDlgRights,
    testing::Values(TRightCase{"delete", "Tools\\Ref\\Delete", "A_Delete"},
                    TRightCase{"import_grf", "Tools\\Ref\\Import\\Grf", "A_ImportGrf"},
                    TRightCase{"import_dgn_registered_upper_case", "Tools\\Ref\\Import\\DGN", "A_ImportDgn"},
                    TRightCase{"import_shp", "Tools\\Ref\\Import\\Shp", "A_ImportShp"},
                    TRightCase{"external_databases", "Tools\\Ref\\EditObjLinkDbTable", "ExternalDbMnu"},
                    TRightCase{"palette", "Tools\\Ref\\EditObjPalette", "mniPalette"},
                    TRightCase{"renew", "Tools\\Ref\\RenewFileInfo", "RenewInfoMnu"}),
    [](const testing::TestParamInfo<TRightCase>& I) { return std::string(I.param.Name); });

TEST_F(RefFilesDlg, MenusAreEnabledOnlyWithAVisibleCommandAndFileCommandsWithExactlyOneRow)
{
    MakeFile(u("plan"), {});
    MakeFile(u("novy"), {});
    Cfg->FileAdd(true, u("plan"), QString());
    Cfg->FileAdd(true, u("novy"), QString());
    Open();
    // With no row selected, even detaching is off, since all three commands need a file to work
    // on.
    Select({});
    EXPECT_FALSE(Dlg->A_Remove->isEnabled());
    EXPECT_FALSE(Dlg->A_Cfg->isEnabled());
    EXPECT_FALSE(Dlg->A_Delete->isEnabled());
    // Two rows leave detaching on, but the commands that work on a single file go off.
    Select({u("plan"), u("novy")});
    EXPECT_TRUE(Dlg->A_Remove->isEnabled());
    for (QAction* a : {Dlg->A_Cfg, Dlg->A_Delete, Dlg->ExternalDbMnu, Dlg->mniPalette, Dlg->RenewInfoMnu, Dlg->InfoMnu})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    Select({u("plan")});
    for (QAction* a : {Dlg->A_Cfg, Dlg->A_Delete, Dlg->ExternalDbMnu, Dlg->mniPalette, Dlg->RenewInfoMnu, Dlg->InfoMnu})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(Dlg->A_Refresh->isEnabled() && Dlg->A_Insert->isEnabled() && Dlg->A_Report->isEnabled());

    // The two rights left give neither menu a visible command, so both menus are disabled although
    // a row is selected.
    Rights->Granted = {u("Tools\\Ref\\Table"), u("Tools\\Ref\\RenewFileInfo")};
    Dlg->UpdateControls();
    EXPECT_FALSE(Dlg->FileMenu->isEnabled());
    EXPECT_FALSE(Dlg->EditMenu->isEnabled());
    Rights->Granted.insert(u("Tools\\Ref\\Import\\Shp"));
    Rights->Granted.insert(u("Tools\\Ref\\EditObjPalette"));
    // Rights are asked again on each update, so the two added ones bring both menus back without
    // building the dialog anew.
    Dlg->UpdateControls();
    EXPECT_TRUE(Dlg->FileMenu->isEnabled());
    EXPECT_TRUE(Dlg->EditMenu->isEnabled());
}

TEST_F(RefFilesDlg, AnImportWhoseWizardIsNotBuiltIsDisabledWithTheReason)
{
    // Only this wizard is registered. That is enough to enable its command; the creator's own
    // result, false here, plays no part until it is called.
    RegisterClassCreator(u("TfrmImportShpToRef"), [](QVariantMap&) { return false; });
    Open();
    EXPECT_TRUE(Dlg->A_ImportShp->isEnabled());
    // The right decides whether a command is visible, the registered class whether it is enabled.
    // These two have the right but no class.
    for (QAction* a : {Dlg->A_ImportDgn, Dlg->A_ImportGrf}) {
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    }
    EXPECT_EQ(Dlg->A_ImportDgn->statusTip(), MissingClassReason(u("TfrmImportDgnToRef")));
}

// ---- settings and editors ---------------------------------------------------------------------

TEST_F(RefFilesDlg, TheSettingsOfAFileGoThroughTheSectionRefFileAndComeBackOnConfirm)
{
    MakeFile(u("plan"), {});
    Cfg->FileAdd(true, u("plan"), QString());
    Open();
    Select({u("plan")});
    TRegisterFrames frames;
    bool confirm = false;
    const TMapScaleRange range{100, 5000};
    // Takes the place of the settings window. It writes the new range on each call, confirmed or
    // not, and returns the current value of confirm. Its parameter Store hides the fixture's
    // member of the same name.
    TAttachedFilesDlg::EditSettings = [&](const TRegisterFrames& Frames, const IMapCfgStoragePtr& Store) {
        frames = Frames;
        Store->WriteMapScaleRange(u("RefFile"), u("ScaleRange"), range);
        return confirm;
    };
    Dlg->A_CfgExecute();
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames[0].Section, u("RefFile"));
    EXPECT_EQ(frames[0].Description, u("Soubor plan"));
    // The range was written to the storage passed to the window, yet the file keeps its own:
    // values are taken over only after true comes back.
    EXPECT_NE(Cfg->GetFileCfg(0)->GetScaleRange(), range) << "cancelled: nothing changes";
    confirm = true;
    Dlg->A_CfgExecute();
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetScaleRange(), range);
}

TEST_F(RefFilesDlg, TheEditorsOpenWithTheFilesDatabasePasswordAndTableOrWarnWithoutTheRight)
{
    MakeFile(u("tajny"), {}, u("heslo"));
    Cfg->FileAdd(true, u("tajny"), u("heslo"));
    QList<QVariantMap> asked;
    // The name is captured by value because the loop variable is gone by the time the creator is
    // called.
    for (const QString& cls : {u("TfrmObjLinkTable"), u("TfrmObjPalette")})
        RegisterClassCreator(cls, [&asked, cls](QVariantMap& P) {
            // Added to the parameters so that the checks can tell which of the two editors was
            // asked for.
            P.insert(u("Class"), cls);
            asked << P;
            return true;
        });
    Open();
    Select({u("tajny")});
    Dlg->ExternalDbMnuClick();
    Dlg->mniPaletteClick();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].value(u("Class")).toString(), u("TfrmObjLinkTable"));
    EXPECT_EQ(asked[0].value(u("LinkType")).toString(), u("linDb"));
    EXPECT_EQ(asked[0].value(u("Right")).toString(), u("Tools\\Ref\\EditObjLinkDbTable"));
    EXPECT_EQ(asked[1].value(u("Class")).toString(), u("TfrmObjPalette"));
    EXPECT_EQ(asked[1].value(u("LayerType")).toInt(), int(ltRef));
    EXPECT_EQ(asked[1].value(u("Right")).toString(), u("Tools\\Ref\\EditObjPalette"));
    // Both editors must get the same database, table and password, so that they open the protected
    // file without asking again.
    for (const QVariantMap& p : asked) {
        EXPECT_EQ(p.value(u("DatabaseName")).toString(), Db);
        EXPECT_EQ(p.value(u("TableName")).toString(), u("tajny"));
        EXPECT_EQ(p.value(u("Password")).toString(), u("heslo"));
    }
    // The handlers are called directly, past the hidden commands, so they must check the right
    // themselves: the count stays at two and each gives its own warning.
    Rights->Granted.remove(u("Tools\\Ref\\EditObjLinkDbTable"));
    Rights->Granted.remove(u("Tools\\Ref\\EditObjPalette"));
    Dlg->ExternalDbMnuClick();
    Dlg->mniPaletteClick();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(ShownTexts(), (QStringList{u("Nemáte oprávnění k editaci tabulky externích databází"),
                                         u("Nemáte oprávnění k editaci palety")}));
}

TEST_F(RefFilesDlg, RenewingRecomputesTheStatisticsOfTheFile)
{
    MakeFile(u("plan"), {});
    Cfg->FileAdd(true, u("plan"), QString());
    Open();
    // The starting point: the stored statistics know of no object.
    EXPECT_EQ(Dlg->FindNode(u("plan"))->text(TRefFilesDlg::colObjects), u("0"));
    {
        const IGrfFilePtr file = OpenFile(u("plan"));
        ASSERT_TRUE(file);
        // Written behind the statistics' back.
        PutRow(file, Row(TGrfIdt::Make(1, 3, 0, 1), 10, 10, 20, 20));
        // Closed before the renewal, which then has to find the new row in the table itself.
        file->Close();
    }
    Select({u("plan")});
    // Only now are the statistics computed again: one object, on level 3.
    Dlg->RenewInfoMnuClick();
    EXPECT_EQ(Dlg->FindNode(u("plan"))->text(TRefFilesDlg::colObjects), u("1"));
    EXPECT_EQ(Dlg->FindNode(u("plan"))->text(TRefFilesDlg::colLevels), u("3"));
}

} // namespace

} // namespace reffilesdlgtest
