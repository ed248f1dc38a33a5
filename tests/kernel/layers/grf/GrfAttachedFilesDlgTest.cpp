// The attached graphic files dialog over real graphic files of a store of
// the embedded engine and the layer's real configuration, shown offscreen:
// the row of each state, the size and version columns, the password asked
// on focus, the rebuild from the database, detaching, the menus by rights
// and selection, and the old password's digest fallback.
#include "GrfAdminWorld.h"

#include "kernel/base/StoredPassword.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/layers/grf/GrfAttachedFilesDlg.h"
#include "kernel/objects/GrfRoutines.h"
#include "support/EngineSession.h"

#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTreeWidget>

#include <ostream>

namespace grfattachedfilesdlgtest {

using namespace grfadmin_world;

namespace {

// Four attached files cover the states a row can show, and the dialog works on the real
// configuration. SetUp does not fill the tree, so a test can change files, rights or configuration
// first and then call FillTree.
class GrfAttachedFilesDlg : public GrfAdminWorld
{
public:
    void SetUp() override
    {
        GrfAdminWorld::SetUp();
        // Replaces the size query by the table in Sizes, so the size column does not depend on how
        // large the engine's files turn out. A table without an entry, or one of another database,
        // gives -1, which is shown as an empty text.
        TGrfInfoDlg::TableSize = [this](const QString& Database, const QString& Table) {
            return Database == Db ? Sizes.value(Table, -1) : -1;
        };
        // ROADS opens; GHOST has no table; LOCKED opens with its stored
        // password; WRONG is stored with a wrong one.
        MakeFile(u("ROADS"), 2);
        MakeFile(u("LOCKED"), 1, u("tajne"));
        MakeFile(u("WRONG"), 1, u("pravé"));
        Cfg->FileAdd(true, u("ROADS"), QString());
        // The first argument is the use flag, which the row shows as its check box. GHOST is the
        // one file attached out of use.
        Cfg->FileAdd(false, u("GHOST"), QString());
        Cfg->FileAdd(true, u("LOCKED"), u("tajne"));
        Cfg->FileAdd(true, u("WRONG"), u("špatné"));
        Sizes.insert(u("ROADS"), 999999);
        Dlg = std::make_unique<TGrfInfoDlg>(Grf);
    }
    void TearDown() override
    {
        // Both hooks are static and would stay in force for later tests. The dialog is destroyed
        // before the base TearDown, as it was built on the layer that the fixture owns.
        TInputEditDlg::OnShownForTest = nullptr;
        TGrfInfoDlg::TableSize = nullptr;
        Dlg.reset();
        GrfAdminWorld::TearDown();
    }
    // The row's texts from column 0 on, joined by "|".
    QString RowText(const QString& Table) const
    {
        QTreeWidgetItem* item = Dlg->FindNode(Table);
        // A missing row gives a text that no real row has, so the comparison fails readably and no
        // null pointer is used.
        if (!item)
            return u("<none>");
        QStringList texts;
        for (int c = 0; c < Dlg->Tree->columnCount(); ++c)
            texts << item->text(c);
        return texts.join(QLatin1Char('|'));
    }
    QColor Colour(const QString& Table, int Column) const
    {
        // The row has to exist, as the result of FindNode is used unchecked.
        return Dlg->FindNode(Table)->foreground(Column).color();
    }
    void Select(const QStringList& Tables)
    {
        // The old selection is dropped first, so afterwards exactly the named rows are selected;
        // each name must have a row.
        Dlg->Tree->clearSelection();
        for (const QString& t : Tables)
            Dlg->FindNode(t)->setSelected(true);
        // Brings menus and actions in line with the new selection before a test reads them.
        Dlg->UpdateControls();
    }
    QStringList Order() const
    {
        QStringList out;
        for (int i = 0; i < Dlg->Tree->topLevelItemCount(); ++i)
            out << Dlg->Tree->topLevelItem(i)->text(0);
        return out;
    }

    QHash<QString, int64_t> Sizes;
    std::unique_ptr<TGrfInfoDlg> Dlg;
};

TEST_F(GrfAttachedFilesDlg, EachRowShowsItsStateAndTheStatisticsOfAFileThatOpened)
{
    Dlg->FillTree();
    // The files were attached as ROADS, GHOST, LOCKED, WRONG; the rows stand by name.
    EXPECT_EQ(Order(), (QStringList{u("GHOST"), u("LOCKED"), u("ROADS"), u("WRONG")}));
    const QString opened = IdaErrorMessage(idaNone);
    // The kinds of two points, as the file's own statistics give them.
    TIdaError error;
    IGrfFilePtr file = TGrfFile::Open(Db, u("ROADS"), QString(), false, error);
    ASSERT_TRUE(file && file->GetSystemInfo());
    // The expected letters are worked out from the file's own statistics, so the test does not fix
    // which letters stand for the kinds.
    const QString kinds = KindsToLetters(uint16_t(file->GetSystemInfo()->GetIncludedKinds().ToMask()));
    file->Close();
    ASSERT_FALSE(kinds.isEmpty());
    // Eight columns: the state is the third and the object count the fourth. A file that did not
    // open leaves the five columns after its state empty. The size is 999999 / 1024 = 976.56,
    // rounded to 976,6 kB.
    EXPECT_EQ(RowText(u("ROADS")), u("ROADS||") + opened + u("|2|") + kinds + u("|1|976,6 kB|1.4"));
    EXPECT_EQ(RowText(u("GHOST")), u("GHOST||") + IdaErrorMessage(idaTblUnknown) + u("|||||"));
    EXPECT_EQ(RowText(u("WRONG")), u("WRONG||") + IdaErrorMessage(idaTblInvalidPassword) + u("|||||"));
    // Sections 2 and 3 are the state and the object count; the other columns are of no interest
    // here.
    EXPECT_EQ(RowText(u("LOCKED")).section(QLatin1Char('|'), 2, 3), opened + u("|1"));
    EXPECT_EQ(Colour(u("ROADS"), TGrfInfoDlg::colState), QColor(Qt::darkGreen));
    EXPECT_EQ(Colour(u("GHOST"), TGrfInfoDlg::colState), QColor(Qt::red));
    EXPECT_EQ(Colour(u("WRONG"), TGrfInfoDlg::colState), QColor(Qt::red));
    // The check box shows the use flag of the configuration, while the colour of the state tells
    // whether the file opened.
    EXPECT_EQ(Dlg->FindNode(u("ROADS"))->checkState(0), Qt::Checked);
    EXPECT_EQ(Dlg->FindNode(u("GHOST"))->checkState(0), Qt::Unchecked);
    Dlg->UpdateControls();
    // The blank at the start belongs to the text.
    EXPECT_EQ(Dlg->StatusBar->currentMessage(), u(" 4 soubory"));
}

TEST_F(GrfAttachedFilesDlg, ObjectsNewerThanTheProgramTurnTheVersionsRed)
{
    TIdaError error;
    IGrfFilePtr file = TGrfFile::Open(Db, u("NEWER"), QString(), true, error);
    ASSERT_TRUE(file);
    PutRow(file, Row(TGrfIdt::Make(1, 1, 0, 1), 10, 10, 20, 20, TVersion::Make(1, 5)));
    PutRow(file, Row(TGrfIdt::Make(1, 1, 0, 2), 10, 10, 20, 20, TVersion::Make(1, 2)));
    // The dialog reads the versions from the file's statistics, which are therefore calculated
    // once both rows are in the file.
    file->CalcSystemInfo();
    file->Close();
    Cfg->FileAdd(true, u("NEWER"), QString());
    Dlg->FillTree();
    // The range runs from the lowest version to the highest, although the newer object was written
    // first. Version 1.5 turns it red because 1.4 is the newest that GrfInfoVersionTooNew accepts,
    // and ROADS with 1.4 keeps its colour.
    EXPECT_EQ(Dlg->FindNode(u("NEWER"))->text(TGrfInfoDlg::colVersions), u("1.2 - 1.5"));
    EXPECT_EQ(Colour(u("NEWER"), TGrfInfoDlg::colVersions), QColor(Qt::red));
    EXPECT_NE(Colour(u("ROADS"), TGrfInfoDlg::colVersions), QColor(Qt::red));
}

TEST_F(GrfAttachedFilesDlg, FocusingARowWithAWrongPasswordAsksForItAndStoresIt)
{
    Dlg->FillTree();
    QString title;
    // The hook answers the password dialog from inside: it fills in the first row and presses OK.
    // It must be set before the current row changes, because that change opens the dialog and
    // returns after it has closed.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        title = D.windowTitle();
        qobject_cast<QLineEdit*>(D.RowControl(0))->setText(u("pravé"));
        D.OkBtn()->click();
    };
    Dlg->Tree->setCurrentItem(Dlg->FindNode(u("WRONG")));
    EXPECT_EQ(title, u("Zadejte heslo k souboru WRONG"));
    EXPECT_EQ(Cfg->FilePassword(u("WRONG")), u("pravé"));
    EXPECT_EQ(Dlg->FFocusedTable, u("WRONG"));
    EXPECT_EQ(Dlg->FindNode(u("WRONG"))->text(TGrfInfoDlg::colState), IdaErrorMessage(idaNone));
    // The row is looked up again by name, and the focus must still be on it after the new password
    // was taken over.
    EXPECT_EQ(Dlg->Tree->currentItem(), Dlg->FindNode(u("WRONG")));
    // A cancel leaves the row and the password as they were.
    Cfg->FileSetTable(Cfg->GetFileIndex(u("WRONG")), u("WRONG"), u("jiné"));
    // The configuration was changed behind the dialog's back, so the tree is filled again and the
    // row shows the new failure.
    Dlg->FillTree();
    int asked = 0;
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        ++asked;
        D.CancelBtn()->click();
    };
    // Going to ROADS first makes the step to WRONG a real change of the current row. ROADS opens
    // without a password and must not ask, so the count below is 1.
    Dlg->Tree->setCurrentItem(Dlg->FindNode(u("ROADS")));
    Dlg->Tree->setCurrentItem(Dlg->FindNode(u("WRONG")));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Cfg->FilePassword(u("WRONG")), u("jiné"));
}

TEST_F(GrfAttachedFilesDlg, RebuildAttachesNewGraphicFilesAndReportsUnknownPasswords)
{
    // Three candidates for the rebuild: SIGNS opens without a password, SAFE has one the
    // configuration does not know, and ROADS_Doc is an internal table of ROADS by its name.
    MakeFile(u("SIGNS"));
    MakeFile(u("SAFE"), 1, u("heslo"));
    MakeFile(u("ROADS_Doc"));
    {
        // A table of another type.
        TIdaError error;
        const auto t = TIdaFile::Open(Store->Ida->SessionOpen(u("Local")), Db, u("PLAIN"), QString(),
                                      MakeIdaFields({TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo")}),
                                      MakeIdaIndices({TidaIndex::Make("Id", "Id", "Číslo", true, true, false, false)}),
                                      TidaTableInfo::Make(ftAppDatabase, TVersion::Make(1, 0), 0), {ooCanCreate},
                                      error);
        ASSERT_TRUE(t) << IdaErrorToStr(error).toStdString();
        // The table is closed again before the rebuild goes through the database.
        t->Close();
    }
    Dlg->FillTree();
    Dlg->A_RefreshExecute();
    // SAFE is the one table reported. ROADS_Doc and PLAIN are passed over without a word, since
    // they are no graphic files to attach.
    EXPECT_EQ(Runs->Marked(), QStringList{u("W: SAFE - neznámé heslo (připojte ručně)")});
    // GHOST has no table and is dropped. The files that stay keep their use flag and password,
    // even the wrong one of WRONG, and the new SIGNS joins at the end, out of use.
    EXPECT_EQ(Attached(), (QStringList{u("ROADS::on"), u("LOCKED:tajne:on"), u("WRONG:špatné:on"), u("SIGNS::off")}));
    EXPECT_EQ(Order(), (QStringList{u("LOCKED"), u("ROADS"), u("SIGNS"), u("WRONG")}));
    // Blue marks a file attached by this rebuild.
    EXPECT_EQ(Colour(u("SIGNS"), TGrfInfoDlg::colFile), QColor(Qt::blue));
    EXPECT_NE(Colour(u("ROADS"), TGrfInfoDlg::colFile), QColor(Qt::blue));
    EXPECT_EQ(Dlg->FindNode(u("SIGNS"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Dlg->FindNode(u("SIGNS"))->text(TGrfInfoDlg::colState), IdaErrorMessage(idaNone));
    EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
}

TEST_F(GrfAttachedFilesDlg, DetachingAPasswordedFileAsksFirstAndNeverDeletesTheTable)
{
    Dlg->FillTree();
    Select({u("ROADS"), u("LOCKED")});
    // Questions are answered with no from here on.
    Answer = false;
    Dlg->A_RemoveExecute();
    // The question concerns LOCKED alone: ROADS has no password and is detached unasked. The
    // refusal keeps LOCKED but does not hold back ROADS.
    EXPECT_EQ(ShownOf(dtQST), QStringList{u("Odpojit zaheslovaný soubor LOCKED?<br>Ztráta hesla může vést ke "
                                            "ZTÁTĚ VŠECH DAT v souboru bez možnosti obnovení!")});
    EXPECT_EQ(Attached(), (QStringList{u("GHOST::off"), u("LOCKED:tajne:on"), u("WRONG:špatné:on")}));
    EXPECT_EQ(Order(), (QStringList{u("GHOST"), u("LOCKED"), u("WRONG")}));
    EXPECT_EQ(Dlg->StatusBar->currentMessage(), u(" 3 soubory"));
    // Detaching removes the entry from the configuration; the table itself stays in the store, as
    // it does for LOCKED after the question is confirmed below.
    EXPECT_TRUE(Tables().contains(u("ROADS")));
    Answer = true;
    Select({u("LOCKED")});
    Dlg->A_RemoveExecute();
    EXPECT_FALSE(Cfg->FileExists(u("LOCKED")));
    EXPECT_TRUE(Tables().contains(u("LOCKED")));
}

TEST_F(GrfAttachedFilesDlg, TheCheckBoxAndTheVisibilityItemsSetTheUseFlags)
{
    Dlg->FillTree();
    // Setting the state in code reaches the configuration just as a click would.
    Dlg->FindNode(u("GHOST"))->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(Cfg->GetFileUse(Cfg->GetFileIndex(u("GHOST"))));
    Select({u("ROADS"), u("GHOST")});
    // Both files are in use at this point and -1 takes both out. The calls below show that 1 puts
    // the selected files in use and 0 takes them out.
    Dlg->VisibilityOfSelected(-1);
    EXPECT_EQ(Attached().mid(0, 2), (QStringList{u("ROADS::off"), u("GHOST::off")}));
    Dlg->VisibilityOfSelected(1);
    EXPECT_EQ(Attached().mid(0, 2), (QStringList{u("ROADS::on"), u("GHOST::on")}));
    // The check box has to follow a change made through the menu as well, not just cause one.
    EXPECT_EQ(Dlg->FindNode(u("GHOST"))->checkState(0), Qt::Checked);
    Dlg->VisibilityOfSelected(0);
    EXPECT_EQ(Attached().mid(0, 2), (QStringList{u("ROADS::off"), u("GHOST::off")}));
    // The files outside the selection keep their flags. The selected ones come first in the
    // configuration, hence the split after two entries.
    EXPECT_EQ(Attached().mid(2), (QStringList{u("LOCKED:tajne:on"), u("WRONG:špatné:on")}));
}

// --- menus ------------------------------------------------------------------------

struct TMenuCase
{
    const char* Name;
    QStringList Selected;
    const char* Revoked; // a right taken away, or ""
    bool FileItems;      // the "Soubor" items but create and internal databases
    // True in all the rows: creating a file needs no selection.
    bool Create;
    // True as soon as at least one file is selected.
    bool Db;
    // True when exactly one file is selected, as an editor works on a single file.
    bool EditItems;
    const char* Hidden; // the object name of an item the revoked right hides, or ""
};

void PrintTo(const TMenuCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class GrfAttachedFilesMenus : public GrfAttachedFilesDlg, public testing::WithParamInterface<TMenuCase>
{
};

TEST_P(GrfAttachedFilesMenus, FollowRightsAndSelection)
{
    const TMenuCase& c = GetParam();
    // Revoked before the tree is filled and the rows are selected, so that the update of the menus
    // already sees the missing right.
    if (*c.Revoked)
        Rights->Revoked.insert(u(c.Revoked));
    TGrfAppDatabaseRec rec;
    rec.SuffixName = u("_ACC");
    // One application database is needed here: without any, the items for internal databases and
    // code changes are hidden and the check of visibility at the end would fail.
    App->Databases = {rec};
    Dlg->FillTree();
    Select(c.Selected);
    for (QAction* a : {Dlg->DeleteMnu, Dlg->RenameMnu, Dlg->DuplicateMnu, Dlg->ChangePasswordMnu, Dlg->AdoptMnu,
                       Dlg->PackMnu, Dlg->CodeChangesMnu, Dlg->RenewInfoMnu, Dlg->InfoMnu}) {
        // A hidden action also counts as disabled.
        if (a->objectName() != u(c.Hidden)) {
            EXPECT_EQ(a->isEnabled(), c.FileItems) << a->objectName().toStdString();
        }
    }
    EXPECT_EQ(Dlg->CreateMnu->isEnabled(), c.Create);
    EXPECT_EQ(Dlg->DbMnu->isEnabled(), c.Db);
    for (QAction* a : Dlg->EditMnu->actions()) {
        if (a->objectName() != u(c.Hidden)) {
            EXPECT_EQ(a->isEnabled(), c.EditItems) << a->objectName().toStdString();
        }
    }
    // These follow the selection alone: the configuration needs exactly one file, while removal
    // and visibility take one or more.
    EXPECT_EQ(Dlg->A_Cfg->isEnabled(), c.Selected.size() == 1);
    EXPECT_EQ(Dlg->A_Remove->isEnabled(), !c.Selected.isEmpty());
    EXPECT_EQ(Dlg->SetVisibilityMnu->isEnabled(), !c.Selected.isEmpty());
    if (*c.Hidden) {
        EXPECT_FALSE(Dlg->findChild<QAction*>(u(c.Hidden))->isVisible());
    }
    // A revoked right may hide its own item and no other.
    for (QAction* a : Dlg->FileMenu->actions()) {
        if (a->objectName() != u(c.Hidden)) {
            EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrfAttachedFilesMenus,
    testing::Values(TMenuCase{"NoneSelected", {}, "", false, true, false, false, ""},
                    TMenuCase{"OneSelected", {u("ROADS")}, "", true, true, true, true, ""},
                    TMenuCase{"TwoSelected", {u("ROADS"), u("GHOST")}, "", false, true, true, false, ""},
                    TMenuCase{"RenameRevoked", {u("ROADS")}, "Tools\\Grf\\Files\\Rename", true, true, true, true,
                              "RenameMnu"},
                    TMenuCase{"CodeChangesRevoked", {u("ROADS")}, "Tools\\Grf\\Files\\CodeChanges", true, true, true,
                              true, "CodeChangesMnu"},
                    TMenuCase{"LevelsRevoked", {u("ROADS")}, "Tools\\Grf\\ActiveFile\\EditObjLevels", true, true,
                              true, true, "LevelsMnu"}),
    [](const testing::TestParamInfo<TMenuCase>& I) { return std::string(I.param.Name); });

TEST_F(GrfAttachedFilesDlg, WithoutApplicationDatabasesTheirItemsAreHidden)
{
    Dlg->FillTree();
    // App->Databases stays empty here. InfoMnu serves as the counterpart: with the same selection
    // an ordinary item remains visible.
    Select({u("ROADS")});
    EXPECT_FALSE(Dlg->DbMnu->isVisible());
    EXPECT_FALSE(Dlg->CodeChangesMnu->isVisible());
    EXPECT_TRUE(Dlg->InfoMnu->isVisible());
}

TEST_F(GrfAttachedFilesDlg, EditorsOpenByClassNameAfterTheRightAndTheToolCheck)
{
    Record(u("TObjLevelsDlg"));
    Dlg->FillTree();
    Select({u("LOCKED")});
    Dlg->EditMnuClick(Dlg->LevelsMnu);
    ASSERT_EQ(RunNames(), QStringList{u("TObjLevelsDlg")});
    // The qualified name reaches the fixture's list of opened classes; plain Runs is the member
    // whose Marked() the rebuild test reads.
    const QVariantMap& params = LayerGrfFixture::Runs.first().Params;
    EXPECT_EQ(params.value(u("TableName")).toString(), u("LOCKED"));
    // The stored password travels with the table name, so the editor can open the file without
    // asking.
    EXPECT_EQ(params.value(u("Password")).toString(), u("tajne"));
    EXPECT_EQ(params.value(u("DatabaseName")).toString(), Db);
    // The editor's entry asks the item's right again itself.
    EXPECT_EQ(params.value(u("Right")).toString(), u("Tools\\Grf\\ActiveFile\\EditObjLevels"));
    // The right is taken away while the item is still there from the last update. The click has to
    // check it again, warn and open nothing, so the number of runs stays 1.
    Rights->Revoked.insert(u("Tools\\Grf\\ActiveFile\\EditObjLevels"));
    Dlg->EditMnuClick(Dlg->LevelsMnu);
    EXPECT_EQ(Warnings(), QStringList{u("Nemáte oprávnění k editaci vrstev aplikačního souboru")});
    EXPECT_EQ(LayerGrfFixture::Runs.size(), 1);
}

// The levels editor opened for a file that is not the active one: the new
// level reaches that file's display configuration, so it is drawn and
// identified.
TEST_F(GrfAttachedFilesDlg, NewLevelsReachTheConfigurationOfTheEditedFile)
{
    // ROADS is made active so that a level given by mistake to the active file would leave LOCKED
    // without it and fail the test.
    Cfg->SetActiveFileIndex(Cfg->GetFileIndex(u("ROADS")));
    // Plays the part of the levels editor: it opens the file named in the parameters, writes a
    // levels object with level 100 and reports whether that worked.
    RegisterClassCreator(u("TObjLevelsDlg"), [this](QVariantMap& Params) {
        TIdaError error;
        IGrfFilePtr file = TGrfFile::Open(Db, Params.value(u("TableName")).toString(),
                                          Params.value(u("Password")).toString(), false, error);
        if (!file)
            return false;
        auto levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        levels->AddLevel(100, u("Místní data\\Silnice"));
        const bool written = file->ObjectWrite(levels, false);
        file->Close();
        // The levels were written straight into the file, so a copy held in the cache would be out
        // of date and is dropped.
        Cache->Clear();
        return written;
    });
    Registered << u("TObjLevelsDlg");
    // The configuration object is fetched before the edit and read again after it: the new level
    // has to arrive in this very object.
    const IGrfFileCfgPtr locked = Cfg->GetFileCfg(Cfg->GetFileIndex(u("LOCKED")));
    ASSERT_TRUE(locked);
    // Level 100 must be missing at first, otherwise the checks at the end would pass without any
    // edit.
    ASSERT_FALSE(locked->GetLevelSequence(stDraw, 0).contains(100));
    Dlg->FillTree();
    Select({u("LOCKED")});
    Dlg->EditMnuClick(Dlg->LevelsMnu);
    // Drawing and identification have separate level sequences, and the new level has to reach
    // both.
    EXPECT_TRUE(locked->GetLevelSequence(stDraw, 0).contains(100));
    EXPECT_TRUE(locked->GetLevelSequence(stIdent, 0).contains(100));
}

// --- passwords of the file operations -----------------------------------------------

TEST_F(GrfAttachedFilesDlg, CreationStopsWhenTheRepeatedPasswordDiffers)
{
    Dlg->FillTree();
    Dlg->Tree->clearSelection();
    // Neither a selected nor a current row remains, so the creation starts without reference to an
    // attached file.
    Dlg->Tree->setCurrentItem(nullptr);
    QString title;
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        title = D.windowTitle();
        // Row 0 takes the name, row 1 the password and row 2 its repetition; "abc" and "abd"
        // differ in the last letter.
        qobject_cast<QLineEdit*>(D.RowControl(0))->setText(u("NOVY"));
        qobject_cast<QLineEdit*>(D.RowControl(1))->setText(u("abc"));
        qobject_cast<QLineEdit*>(D.RowControl(2))->setText(u("abd"));
        D.OkBtn()->click();
    };
    Dlg->CreateMnuClick();
    EXPECT_EQ(title, u("Vytvořit nový aplikační soubor"));
    EXPECT_EQ(Warnings(), QStringList{u("Heslo není správně zopakováno!")});
    // The check comes before anything is created: neither a table nor an entry in the
    // configuration may be left behind.
    EXPECT_FALSE(Tables().contains(u("NOVY")));
    EXPECT_FALSE(Cfg->FileExists(u("NOVY")));
}

TEST_F(GrfAttachedFilesDlg, DuplicationFallsBackToTheDigestOfTheTypedPassword)
{
    // The file's password is the digest itself, while the user types the plain "heslo". Opening
    // with the typed text fails, and the digest of it then fits.
    MakeFile(u("SAFE"), 1, Md5LowerHex(u("heslo")));
    Cfg->FileAdd(true, u("SAFE"), Md5LowerHex(u("heslo")));
    Dlg->FillTree();
    Select({u("SAFE")});
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        // Four rows: the name of the copy, the old password, the new one and its repetition.
        qobject_cast<QLineEdit*>(D.RowControl(0))->setText(u("KOPIE"));
        qobject_cast<QLineEdit*>(D.RowControl(1))->setText(u("heslo"));
        qobject_cast<QLineEdit*>(D.RowControl(2))->setText(u("nove"));
        qobject_cast<QLineEdit*>(D.RowControl(3))->setText(u("nove"));
        D.OkBtn()->click();
    };
    Dlg->DuplicateMnuClick();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u("|")).toStdString();
    // The copy carries the new password as it was typed, not its digest.
    EXPECT_TRUE(OpensWith(u("KOPIE"), u("nove")));
    // A wrong password opens nothing: the open error, no copy.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        qobject_cast<QLineEdit*>(D.RowControl(0))->setText(u("KOPIE2"));
        // Neither "jine" nor its digest opens the file. The new password is left blank, as the
        // copy is not meant to get that far.
        qobject_cast<QLineEdit*>(D.RowControl(1))->setText(u("jine"));
        D.OkBtn()->click();
    };
    Select({u("SAFE")});
    Dlg->DuplicateMnuClick();
    // No error had been shown up to the first copy, so this one belongs to the second attempt.
    EXPECT_EQ(Errors().size(), 1);
    EXPECT_FALSE(Tables().contains(u("KOPIE2")));
}

// --- the column texts alone --------------------------------------------------------

struct TSizeCase
{
    const char* Name;
    int64_t Size;
    const char* Text;
};

void PrintTo(const TSizeCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// The size text is a plain function of the number, so these cases need no store and no dialog.
class GrfInfoSize : public testing::TestWithParam<TSizeCase>
{
};

TEST_P(GrfInfoSize, UsesTheUnitOfItsRange)
{
    EXPECT_EQ(GrfInfoSizeText(GetParam().Size), QString::fromUtf8(GetParam().Text));
}

// The unit changes at powers of 1000, but the value is divided by powers of 1024. So 1000000 is
// 1000000 / 1048576 = 0.95, shown as 1,0 MB, and 1000000000 is 0.93, shown as 0,9 GB. An unknown
// size of -1 gives an empty text, unlike a size of 0.
INSTANTIATE_TEST_SUITE_P(Sizes, GrfInfoSize,
                         testing::Values(TSizeCase{"Unknown", -1, ""}, TSizeCase{"Empty", 0, "0,0 kB"},
                                         TSizeCase{"JustUnderMegabytes", 999999, "976,6 kB"},
                                         TSizeCase{"Megabytes", 1000000, "1,0 MB"},
                                         TSizeCase{"JustUnderGigabytes", 999999999, "953,7 MB"},
                                         TSizeCase{"Gigabytes", 1000000000, "0,9 GB"}),
                         [](const testing::TestParamInfo<TSizeCase>& I) { return std::string(I.param.Name); });

TEST(GrfInfoVersion, ShowsTheRangeOnlyWhenItIsOne)
{
    // The first argument is the number of objects; without objects the versions mean nothing and
    // the text stays empty.
    EXPECT_EQ(GrfInfoVersionText(0, TVersion::Make(1, 2), TVersion::Make(1, 4)), QString());
    EXPECT_EQ(GrfInfoVersionText(3, TVersion::Make(1, 4), TVersion::Make(1, 4)), u("1.4"));
    EXPECT_EQ(GrfInfoVersionText(3, TVersion::Make(1, 2), TVersion::Make(1, 4)), u("1.2 - 1.4"));
    EXPECT_EQ(GrfInfoVersionText(3, TVersion::Make(0, 9), TVersion::Make(1, 0)), u("0.9 - 1.0"));
    // 1.4 is still accepted. The limit compares the major number as well, so 2.0 is too new
    // although its minor number is below 4.
    EXPECT_FALSE(GrfInfoVersionTooNew(TVersion::Make(1, 4)));
    EXPECT_TRUE(GrfInfoVersionTooNew(TVersion::Make(1, 5)));
    EXPECT_TRUE(GrfInfoVersionTooNew(TVersion::Make(2, 0)));
}

TEST(GrfInfoImages, TheConnectionAndPasswordPicturesAreDrawn)
{
    TAplikRes res;
    for (int index : {68, 158, 159, 160}) {
        const QImage picture = res.Images.GetPicture(index);
        ASSERT_FALSE(picture.isNull()) << index;
        int painted = 0;
        // Counts the pixels that are not fully transparent; the comparison adds 1 or 0.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                painted += qAlpha(picture.pixel(x, y)) > 0;
        // A picture may exist with the right size and still be blank, which isNull() does not
        // show; more than 20 visible pixels rule that out.
        EXPECT_GT(painted, 20) << index;
    }
    // The two pictures must differ, so that one was not loaded in place of the other.
    EXPECT_NE(res.Images.GetPicture(159), res.Images.GetPicture(160));
}

} // namespace
} // namespace grfattachedfilesdlgtest
