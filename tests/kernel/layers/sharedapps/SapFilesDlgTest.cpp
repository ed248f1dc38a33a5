// The table of shared application files, the layer's localisation submenu
// and its identification frame, offscreen, over real graphic files and real
// stand-in sharing libraries, with the dialogs' and presenter's seams.
#include "SapFixture.h"

#include "kernel/forms/InputEditDlg.h"
#include "kernel/layers/sharedapps/LayerSapActions.h"
#include "kernel/layers/sharedapps/SapFilesDlg.h"
#include "kernel/layers/sharedapps/SapIdentFrame.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTreeWidget>

#include <ostream>

namespace sapfilesdlgtest {

using namespace saptest;

namespace {

// Grants each right that is not listed in Denied. The using declaration brings back the base
// overloads of HasRight, which the override would otherwise hide.
class TRights : public IRightsMgr
{
public:
    QSet<QString> Denied;
    bool HasRight(const QString& RightName) override { return !Denied.contains(RightName); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
};

// Answers ltSap with the layer under test and leaves other layer types to the base double. It
// shares ownership of the layer, so Sap has to be reset before the fixture is taken down.
class TSapLayers : public TGrfLayerMgrDouble
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        return Layer == ltSap ? std::static_pointer_cast<ILayerComm>(Sap) : TGrfLayerMgrDouble::GetLayer(Layer);
    }
    std::shared_ptr<TLayerSap> Sap;
};

// Collects the objects handed over for localisation, so that a test can check which ones would
// have been shown, and how many.
class TLocalized : public ILocalizationMgr
{
public:
    QList<IGrfObjectPtr> Shown;
    void Localize(const std::shared_ptr<IGrfObject>& GrfObj) override { Shown << GrfObj; }
};

// Extends the layer fixture with rights, a layer manager and a localisation recorder, and adds
// helpers that read trees and menus as plain texts.
class SapFiles : public LayerSap
{
public:
    void SetUp() override
    {
        // The base goes first, because the lines below use its Layer, Map and Admin.
        LayerSap::SetUp();
        SapLayers->Sap = Layer;
        Map->SetLayers(SapLayers);
        Admin->UserRights = Rights;
        Map->SetLocalization(Localized);
        TIdaError error;
        // Leaves a password-protected table in the store for the password test. It is closed at
        // once, so that the dialog opens it by itself with the password from its own settings.
        const IGrfFilePtr locked = TGrfFile::Open(Db, u("LOCKED"), u("tajné"), true, error);
        ASSERT_TRUE(locked) << IdaErrorToStr(error).toStdString();
        locked->Close();
    }
    void TearDown() override
    {
        // The seams are static and outlive a single test. Several of the lambdas capture local
        // variables by reference, so one left in place would reach into a finished test.
        TSapFilesDlg::PickApplication = nullptr;
        TSapFilesDlg::ChooseTable = nullptr;
        TSapFilesDlg::ReportShown = nullptr;
        TSapFilesDlg::EditSettings = nullptr;
        TInputEditDlg::OnShownForTest = nullptr;
        Map->SetLocalization(nullptr);
        // Puts back the layer manager of the base fixture, then drops the extra reference to the
        // layer, all before the base tears the layer and map down.
        Map->SetLayers(Layers);
        SapLayers->Sap.reset();
        LayerSap::TearDown();
    }
    // Reads one column in the order shown, which is the sorted order and not the order in which
    // the files were attached.
    QStringList Column(const TSapFilesDlg& D, int C) const
    {
        QStringList r;
        for (int i = 0; i < D.Tree->topLevelItemCount(); ++i)
            r << D.Tree->topLevelItem(i)->text(C);
        return r;
    }
    // The texts of a menu's actions, separators as "-".
    static QStringList Items(QMenu* M)
    {
        QStringList r;
        for (QAction* a : M->actions())
            r << (a->isSeparator() ? u("-") : a->text());
        return r;
    }
    // Looks only at the direct actions of the menu, by exact text, and gives null when there is
    // none. Nested items need one call per submenu.
    static QAction* Item(QMenu* M, const QString& Text)
    {
        for (QAction* a : M->actions())
            if (a->text() == Text)
                return a;
        return nullptr;
    }

    std::shared_ptr<TSapLayers> SapLayers = std::make_shared<TSapLayers>();
    std::shared_ptr<TRights> Rights = std::make_shared<TRights>();
    std::shared_ptr<TLocalized> Localized = std::make_shared<TLocalized>();
};

TEST_F(SapFiles, WithoutTheRightTheTableDoesNotOpen)
{
    Rights->Denied << u("Tools\\Sap\\Table");
    // Has to exist before the dialog code runs: it takes the messages that would otherwise be
    // shown and keeps their texts.
    TScriptedMessages messages;
    TSapFilesDlg::Execute();
    EXPECT_EQ(messages.Texts, QStringList({u("Nemáte oprávnění editovat tabulku sdílených aplikačních souborů!")}));
}

TEST_F(SapFiles, AttachingThroughThePickerAndTheTableDialogFocusesTheNewFile)
{
    QStringList offered;
    TSapFilesDlg::PickApplication = [&](const QStringList& Names, const QStringList& Titles, QString& Chosen) {
        offered = Names;
        EXPECT_EQ(Titles, QStringList({u("Vodovodní síť")}));
        // value(0) gives an empty string for an empty list, where indexing would assert, so a
        // wrong offer shows up as a failed expectation below.
        Chosen = Names.value(0);
        return true;
    };
    QString askedDb;
    TSapFilesDlg::ChooseTable = [&](QString& Database, QString& Table, QString& Password) {
        // The database arrives already filled in from the chosen application. The user of the
        // dialog only has to add the table.
        askedDb = Database;
        Table = u("BLUE");
        Password.clear();
        return true;
    };
    TSapFilesDlg dlg(Layer);
    dlg.FillTree();
    dlg.A_InsertExecute();
    // This program's own entry is not offered.
    EXPECT_EQ(offered, QStringList({u("APP-V10")}));
    EXPECT_EQ(askedDb, Db);
    ASSERT_EQ(Sap->GetFilesCount(), 1);
    // A newly attached file is in use from the start, and the check box in its row says the same.
    EXPECT_TRUE(Sap->GetFileUse(0));
    ASSERT_TRUE(dlg.Tree->currentItem());
    EXPECT_EQ(dlg.Tree->currentItem()->text(TSapFilesDlg::colFile), u("BLUE"));
    EXPECT_EQ(dlg.Tree->currentItem()->checkState(TSapFilesDlg::colApp), Qt::Checked);

    // The same file in another letter case is refused.
    TSapFilesDlg::ChooseTable = [](QString& Database, QString& Table, QString&) {
        // Both parts change their letter case, so the refusal has to compare database and table
        // without regard to it. The message repeats the spelling as entered.
        Database = Database.toLower();
        Table = u("blue");
        return true;
    };
    {
        TScriptedMessages messages;
        dlg.A_InsertExecute();
        EXPECT_EQ(messages.Texts, QStringList({u("Soubor ") + Db.toLower() + u("\\blue je již připojen!")}));
    }
    EXPECT_EQ(Sap->GetFilesCount(), 1);
    // Cancelling either step attaches nothing.
    TSapFilesDlg::ChooseTable = [](QString&, QString& Table, QString&) {
        // The table is filled in although the step is cancelled, so the returned false alone has
        // to stop the attaching.
        Table = u("RED");
        return false;
    };
    dlg.A_InsertExecute();
    TSapFilesDlg::PickApplication = [](const QStringList&, const QStringList&, QString&) { return false; };
    dlg.A_InsertExecute();
    EXPECT_EQ(Sap->GetFilesCount(), 1);
}

TEST_F(SapFiles, AnEmptyListOfApplicationsWarns)
{
    // The list holds nothing but this program's own entry. It is left out of the offer, so the
    // list counts as empty and the picker is never needed.
    SapAsc->List = u("Karbolinex");
    TSapFilesDlg dlg(Layer);
    TScriptedMessages messages;
    dlg.A_InsertExecute();
    EXPECT_EQ(messages.Texts, QStringList({u("Na serveru není k dispozici žádná aplikace!")}));
    EXPECT_EQ(Sap->GetFilesCount(), 0);
}

// A byte count with its expected text. The cases sit on both sides of the limits where the unit
// changes.
struct TSizeCase
{
    const char* Name;
    int64_t Bytes;
    const char* Text;
};

void PrintTo(const TSizeCase& c, std::ostream* os) { *os << c.Name; }

class SapSizes : public ::testing::TestWithParam<TSizeCase>
{
};

TEST_P(SapSizes, KiloMegaGiga)
{
    // The unit changes at powers of 1000, but the division uses powers of 1024. So 999999 / 1024
    // gives 976,6 kB, while 1000000 / 1048576 is 0.954, which rounds to one decimal place as 1 MB,
    // without a trailing zero. In the same way 1000000000 bytes become 0,9 GB.
    EXPECT_EQ(SapSizeText(GetParam().Bytes), u(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(Table, SapSizes,
                         ::testing::Values(TSizeCase{"BelowAMillion", 999999, "976,6 kB"},
                                           TSizeCase{"AMillion", 1000000, "1 MB"},
                                           TSizeCase{"BelowAMilliard", 999999999, "953,7 MB"},
                                           TSizeCase{"AMilliard", 1000000000, "0,9 GB"},
                                           TSizeCase{"Nothing", 0, "0 kB"}),
                         [](const ::testing::TestParamInfo<TSizeCase>& i) { return std::string(i.param.Name); });

TEST_F(SapFiles, TheGridShowsEachFileAndSortsByDatabaseThenTable)
{
    SapAsc->Sizes.insert(u("BLUE"), 1000000);
    // The files are added as RED, BLUE, ALPHA, an order that differs from the expected rows, so
    // the sorting is really put to the test.
    Sap->FileAdd(true, Db, u("RED"), QString());
    Sap->FileAdd(false, Db, u("BLUE"), QString());
    Sap->FileAdd(true, OtherDb, u("ALPHA"), QString());
    TSapFilesDlg dlg(Layer);
    dlg.FillTree();
    // The other database has no application: its name in red, and it sorts
    // by database name, as do the rows of one database by table.
    EXPECT_EQ(Column(dlg, TSapFilesDlg::colFile), QStringList({u("ALPHA"), u("BLUE"), u("RED")}));
    QTreeWidgetItem* alpha = dlg.Tree->topLevelItem(0);
    EXPECT_EQ(alpha->text(TSapFilesDlg::colApp), OtherDb);
    EXPECT_EQ(alpha->foreground(TSapFilesDlg::colApp).color(), QColor(Qt::red));
    EXPECT_EQ(alpha->foreground(TSapFilesDlg::colState).color(), QColor(Qt::red));
    EXPECT_TRUE(alpha->text(TSapFilesDlg::colObjects).isEmpty());
    QTreeWidgetItem* blue = dlg.Tree->topLevelItem(1);
    EXPECT_EQ(blue->text(TSapFilesDlg::colApp), u("Vodovodní síť"));
    // BLUE was added with its use switched off, and the box follows that flag. The file is read
    // all the same, as its state, counts and size below show.
    EXPECT_EQ(blue->checkState(TSapFilesDlg::colApp), Qt::Unchecked);
    EXPECT_EQ(blue->text(TSapFilesDlg::colState), IdaErrorMessage(idaNone));
    EXPECT_EQ(blue->foreground(TSapFilesDlg::colState).color(), QColor(Qt::darkGreen));
    EXPECT_EQ(blue->text(TSapFilesDlg::colObjects), u("2"));
    EXPECT_FALSE(blue->text(TSapFilesDlg::colKinds).isEmpty());
    EXPECT_EQ(blue->text(TSapFilesDlg::colLevels), u("1"));
    EXPECT_EQ(blue->text(TSapFilesDlg::colSize), u("1 MB"));
    EXPECT_FALSE(blue->text(TSapFilesDlg::colVersions).isEmpty());
    dlg.UpdateControls();
    EXPECT_EQ(dlg.StatusBar->currentMessage(), u(" 3 souborů"));
    // Whatever the sort column, database then table.
    dlg.Tree->sortItems(TSapFilesDlg::colState, Qt::AscendingOrder);
    EXPECT_EQ(Column(dlg, TSapFilesDlg::colFile), QStringList({u("ALPHA"), u("BLUE"), u("RED")}));
}

TEST_F(SapFiles, AWrongPasswordIsAskedForOnFocusAndTheFileOpensWithTheAnswer)
{
    // Attaching does not check the password. The wrong one shows up only when the tree is filled,
    // as the error kept with the row.
    Sap->FileAdd(true, Db, u("LOCKED"), u("spatne"));
    TSapFilesDlg dlg(Layer);
    dlg.FillTree();
    QTreeWidgetItem* row = dlg.Tree->topLevelItem(0);
    ASSERT_EQ(dlg.Rec(row)->Error.Number, idaTblInvalidPassword);
    QString title;
    // Has to be set before the row gets the focus, since the focus change itself opens the input
    // dialog and waits for it. Clicking OK here is what lets setCurrentItem return.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& D) {
        title = D.windowTitle();
        if (auto* edit = dynamic_cast<QLineEdit*>(D.RowControl(0)))
            edit->setText(u("tajné"));
        D.OkBtn()->click();
    };
    dlg.Tree->setCurrentItem(row);
    EXPECT_EQ(title, u("Zadejte heslo k souboru LOCKED"));
    EXPECT_EQ(Sap->GetFileCfg(0)->GetPassword(), u("tajné"));
    ASSERT_EQ(dlg.Tree->topLevelItemCount(), 1);
    // The row is fetched anew instead of using the earlier pointer, so the check holds even if the
    // tree was rebuilt after the file opened.
    EXPECT_EQ(dlg.Rec(dlg.Tree->topLevelItem(0))->Error.Number, idaNone);
    // The focus stays on the file the password was given for.
    EXPECT_EQ(dlg.FFocusedTable, u("LOCKED"));
}

TEST_F(SapFiles, CheckBoxesVisibilityItemsDetachingAndSettings)
{
    // RED gets file index 0 and BLUE index 1, while the tree shows BLUE above RED. The checks on
    // Sap below use the file index, not the row.
    Sap->FileAdd(true, Db, u("RED"), QString());
    Sap->FileAdd(true, Db, u("BLUE"), QString());
    TSapFilesDlg dlg(Layer);
    dlg.FillTree();
    QTreeWidgetItem* blue = dlg.FindNode(Db, u("BLUE"));
    ASSERT_TRUE(blue);
    // Changing the box in code takes the same path as a click: the item change is carried over to
    // the use flag of the file.
    blue->setCheckState(TSapFilesDlg::colApp, Qt::Unchecked);
    EXPECT_FALSE(Sap->GetFileUse(1));
    dlg.Tree->selectAll();
    // The argument 1 switches the selected files on and -1 switches them off. With both off, 0
    // leaves RED off.
    dlg.VisibilityOfSelected(1);
    EXPECT_TRUE(Sap->GetFileUse(0) && Sap->GetFileUse(1));
    dlg.VisibilityOfSelected(-1);
    EXPECT_FALSE(Sap->GetFileUse(0) || Sap->GetFileUse(1));
    // The item found at the start is still used here, so switching visibility has to update the
    // rows in place and not refill the tree.
    EXPECT_EQ(blue->checkState(TSapFilesDlg::colApp), Qt::Unchecked);
    dlg.VisibilityOfSelected(0);
    EXPECT_FALSE(Sap->GetFileUse(0));

    // The settings of the one selected file, confirmed.
    dlg.Tree->clearSelection();
    // The settings belong to a single file, so exactly one row is selected before the action is
    // checked.
    dlg.FindNode(Db, u("RED"))->setSelected(true);
    dlg.UpdateControls();
    EXPECT_TRUE(dlg.A_Cfg->isEnabled());
    QString caption;
    // Stands in for the settings dialog: it writes into the storage it is given and confirms. The
    // returned true makes the caller carry the stored values over to the file.
    TSapFilesDlg::EditSettings = [&](const TRegisterFrames& Frames, const IMapCfgStoragePtr& Cfg) {
        for (const TRegisterFrame& f : Frames)
            caption += f.Description + u("|") + f.Caption + u("|");
        Cfg->WriteBoolean(u("SapFile"), u("AcceptExpiried"), true);
        return true;
    };
    // Starts from false, so the true found afterwards can only come from what the seam wrote.
    Sap->GetFileCfg(0)->SetAcceptExpiried(false);
    dlg.A_CfgExecute();
    EXPECT_TRUE(caption.contains(u("Soubor RED"))) << caption.toStdString();
    EXPECT_TRUE(Sap->GetFileCfg(0)->GetAcceptExpiried());

    // Detaching asks nothing.
    dlg.Tree->selectAll();
    TScriptedMessages messages;
    dlg.A_RemoveExecute();
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_EQ(Sap->GetFilesCount(), 0);
    EXPECT_EQ(dlg.Tree->topLevelItemCount(), 0);
    // With the last row gone nothing is selected, so the action has to switch itself off.
    EXPECT_FALSE(dlg.A_Remove->isEnabled());
}

TEST_F(SapFiles, TheReportEscapesTheTextsOfTheRows)
{
    // The table name contains a character with a meaning in HTML. Written out as it is, the text
    // after it would be taken for a tag and vanish from the report.
    Sap->FileAdd(true, OtherDb, u("A<B"), QString());
    TSapFilesDlg dlg(Layer);
    dlg.FillTree();
    QStringList body;
    TSapFilesDlg::ReportShown = [&](const QStringList& Body) { body = Body; };
    dlg.A_ReportExecute();
    const QString html = body.join(u("\n"));
    EXPECT_TRUE(html.contains(u("<h1>Sdílené aplikační soubory</h1>")));
    EXPECT_TRUE(html.contains(u("A&lt;B")));
    EXPECT_FALSE(html.contains(u("A<B")));
}

TEST_F(SapFiles, TestingTheLibraryLoadsItAfreshAndShowsItsVersion)
{
    Sap->FileAdd(true, Db, u("RED"), QString());
    TSapFilesDlg dlg(Layer);
    dlg.FillTree();
    dlg.Tree->topLevelItem(0)->setSelected(true);
    TScriptedMessages messages;
    dlg.A_TestDllExecute();
    // The second run must not reuse the library loaded by the first. The two "init" calls counted
    // below prove that each run loads it again.
    dlg.A_TestDllExecute();
    EXPECT_EQ(messages.Texts, QStringList({u("2.7.1"), u("2.7.1")}));
    EXPECT_EQ(Calls().count(u("init")), 2);
}

// ---- the localisation submenu ----------------------------------------------------

TEST_F(SapFiles, WithoutFilesInUseTheSubmenuSaysSo)
{
    QMenu menu;
    // The same menu is filled three times in this test. Each list below holds a single entry, so
    // the builder has to clear the earlier items first.
    TLayerSapActions::BuildLocalizeMenu(&menu);
    EXPECT_EQ(Items(&menu), QStringList({TLayerSapActions::NoFilesCaption}));
    EXPECT_FALSE(menu.actions().first()->isEnabled());
    const int red = Attach(u("RED"));
    // An attached file that is not in use counts the same as none at all.
    Sap->SetFileUse(red, false);
    TLayerSapActions::BuildLocalizeMenu(&menu);
    EXPECT_EQ(Items(&menu), QStringList({TLayerSapActions::NoFilesCaption}));
    Sap->SetFileUse(red, true);
    TLayerSapActions::BuildLocalizeMenu(&menu);
    EXPECT_EQ(Items(&menu), QStringList({u("RED")}));
    EXPECT_TRUE(menu.actions().first()->menu());
}

TEST_F(SapFiles, AFileOfAnUnknownDatabaseWarnsAndKeepsItsSubmenu)
{
    Attach(u("RED"));
    SapAsc->Entry.clear();
    QMenu menu;
    menu.addAction(u("dříve"));
    TScriptedMessages messages;
    // The failed lookup ends the call before the menu is cleared, so the item from before
    // survives. A library that fails to load is treated differently: it replaces the contents with
    // one disabled item.
    TLayerSapActions::BuildFileMenu(&menu, 0);
    EXPECT_EQ(messages.Texts, QStringList({u("Na serveru nenalezena aplikace pro databázi ") + Db}));
    EXPECT_EQ(Items(&menu), QStringList({u("dříve")}));
}

TEST_F(SapFiles, ALibraryAllowingOnlyLevelZeroOffersObjectsAndSearchesButNoLevels)
{
    Attach(u("RED"));
    SapAsc->Entry = u("APP-Level0");
    QMenu menu;
    TLayerSapActions::BuildFileMenu(&menu, 0);
    EXPECT_EQ(Items(&menu), QStringList({TLayerSapActions::GrfObjectsCaption, u("-"), u("Podle cisla"),
                                         u("Podle nazvu"), u("-")}));
    EXPECT_TRUE(Item(&menu, TLayerSapActions::GrfObjectsCaption)->isEnabled());
    // The data of a search item is the file index times TagFactor plus the place of the search,
    // here 0 + 1 for the second search of file 0.
    EXPECT_EQ(Item(&menu, u("Podle nazvu"))->data().toInt(), 0 * TLayerSapActions::TagFactor + 1);
}

// An empty part of the library's answer offers nothing but keeps the places
// of the searches after it: "B" of "A;;B" runs the library's search 2.
TEST_F(SapFiles, EachSearchKeepsItsPlaceInTheLibrarysAnswer)
{
    qputenv("KARBO_SHARE_SEARCHES", "Podle cisla;;Podle nazvu");
    const auto restore = qScopeGuard([] { qunsetenv("KARBO_SHARE_SEARCHES"); });
    Attach(u("RED"));
    SapAsc->Entry = u("APP-Level0");
    QMenu menu;
    TLayerSapActions::BuildFileMenu(&menu, 0);
    EXPECT_EQ(Items(&menu), QStringList({TLayerSapActions::GrfObjectsCaption, u("-"), u("Podle cisla"),
                                         u("Podle nazvu"), u("-")}));
    EXPECT_EQ(Item(&menu, u("Podle cisla"))->data().toInt(), 0 * TLayerSapActions::TagFactor + 0);
    // The item is the second one visible but carries 2, because the empty part between the
    // semicolons uses up place 1.
    EXPECT_EQ(Item(&menu, u("Podle nazvu"))->data().toInt(), 0 * TLayerSapActions::TagFactor + 2);
}

TEST_F(SapFiles, ALibraryForbiddingLevelZeroDisablesTheObjects)
{
    // BLUE takes file index 0, so RED is file 1. With RED alone, a wrong index of zero would go
    // unnoticed.
    Attach(u("BLUE"));
    Attach(u("RED"));
    SapAsc->Entry = u("APP-NoLevel0");
    QMenu menu;
    TLayerSapActions::BuildFileMenu(&menu, 1);
    ASSERT_TRUE(Item(&menu, TLayerSapActions::GrfObjectsCaption));
    EXPECT_FALSE(Item(&menu, TLayerSapActions::GrfObjectsCaption)->isEnabled());
    // The item for graphic objects carries the bare file index, without TagFactor, in the form
    // that ChooseGraphicObject takes.
    EXPECT_EQ(Item(&menu, TLayerSapActions::GrfObjectsCaption)->data().toInt(), 1);
}

TEST_F(SapFiles, AFailingLibraryGivesOneDisabledItemWithItsError)
{
    Attach(u("RED"));
    SapAsc->Entry = u("APP-Missing");
    QMenu menu;
    TLayerSapActions::BuildFileMenu(&menu, 0);
    EXPECT_EQ(Items(&menu), QStringList({u("Dynamická knihovna sdílení MissingShare.dll nenalezena")}));
    EXPECT_FALSE(menu.actions().first()->isEnabled());
}

TEST_F(SapFiles, LevelNamesNestIntoSubmenusAndTheItemCarriesFileAndLevel)
{
    // A backslash in a level name opens a submenu. Both names begin with the same part in
    // different letter case, so they share one submenu, which keeps the first spelling.
    MakeFile(u("NESTED"), {{7, u("Sítě\\Voda\\Řady")}, {8, u("sítě\\Plyn")}});
    Attach(u("RED"));
    Attach(u("NESTED"));
    QMenu menu;
    TLayerSapActions::BuildFileMenu(&menu, 1);
    QAction* nets = Item(&menu, u("Sítě"));
    ASSERT_TRUE(nets && nets->menu());
    // "Voda" leads on to a submenu and stays plain, while "Plyn..." is an end item that opens a
    // chooser and gets the dots.
    EXPECT_EQ(Items(nets->menu()), QStringList({u("Voda"), u("Plyn...")}));
    QAction* water = Item(nets->menu(), u("Voda"));
    ASSERT_TRUE(water && water->menu());
    QAction* mains = Item(water->menu(), u("Řady..."));
    ASSERT_TRUE(mains);
    // File 1 and level 7 give 1 * TagFactor + 7, from which both can be recovered when the item is
    // chosen.
    EXPECT_EQ(mains->data().toInt(), 1 * TLayerSapActions::TagFactor + 7);
}

TEST_F(SapFiles, ChoosingAnObjectShowsItAndAMissingOneIsNamed)
{
    // The stand-in chooses line 2/1/0/7 in the graphic-object chooser and
    // kind 1 number 42 for a level; BLUE holds neither, so MakeLines adds 7.
    MakeLines(u("SEVEN"), {Line(TGrfIdt::Make(2, 1, 0, 7), 1000, RedColor)});
    Attach(u("SEVEN"));
    TLayerSapActions::ChooseGraphicObject(0);
    ASSERT_EQ(Localized->Shown.size(), 1);
    EXPECT_EQ(Localized->Shown[0]->GetIdt().Number, 7);
    EXPECT_EQ(Localized->Shown[0]->GetLayerType(), ltSap);
    TScriptedMessages messages;
    // The argument is taken apart into file 0 and level 1. The chooser of the library answers with
    // number 42, which the file does not hold, so the object is named in a message and not shown.
    TLayerSapActions::ChooseLevelObject(0 * TLayerSapActions::TagFactor + 1);
    EXPECT_EQ(messages.Texts, QStringList({u("Objekt ") + GrfIdtToStr(TGrfIdt::Make(1, 1, 0, 42)) + u(" nenalezen")}));
    // The count is still the one from the first choice, so the missing object was not passed on to
    // the localisation.
    EXPECT_EQ(Localized->Shown.size(), 1);
    EXPECT_TRUE(Calls().contains(u("dbselect")));
}

// ---- the identification frame ------------------------------------------------------

TEST_F(SapFiles, TheFrameShowsTheObjectAndItsApplication)
{
    TSapIdentFrame frame;
    // The third and fourth parts of the identifier, 5 and 2, differ so that the checks below can
    // tell the two fields apart.
    auto obj = Line(TGrfIdt::Make(2, 1, 5, 2), 1000, RedColor);
    obj->SetTable(TIdaFullName{Db, u("BLUE"), QString()});
    frame.Update(obj);
    EXPECT_EQ(frame.TableNameEdi->text(), u("BLUE"));
    EXPECT_EQ(frame.AppTitileEdi->text(), u("Vodovodní síť"));
    EXPECT_EQ(frame.LevelNameEdi->text(), u("Osy"));
    EXPECT_EQ(frame.SpecifEdi->text(), u("5"));
    EXPECT_EQ(frame.NumberEdi->text(), u("2"));
    EXPECT_TRUE(frame.A_DbShow->isEnabled());
    // No document-link table: nothing to show.
    EXPECT_FALSE(frame.A_DocumentsShow->isEnabled());
    frame.DbShow();
    // The library receives the object number, here 2, which the call log shows after the name of
    // the call.
    EXPECT_TRUE(Calls().contains(u("dbshow 2")));

    // The same object gets another database. The frame has to be updated again, and this second
    // update must undo what the first one enabled: with no application there is no library to show
    // the record or name the level.
    obj->SetTable(TIdaFullName{OtherDb, u("BLUE"), QString()});
    frame.Update(obj);
    EXPECT_FALSE(frame.A_DbShow->isEnabled());
    EXPECT_EQ(frame.AppTitileEdi->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(frame.LevelNameEdi->text(), TSgfIdentFrame::UnknownLevelName);
}

} // namespace

} // namespace sapfilesdlgtest
