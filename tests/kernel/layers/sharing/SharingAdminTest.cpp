// The administration of the sharings over the real table, a second client of
// the same server and the real template manager: the lock, OK and "Návrat",
// the definition dialog's checks and the definition it writes, the buttons
// of its pages, and the identification frame and application interface.
#include "SharingFixture.h"

#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/sharing/LayerSgf.h"
#include "kernel/layers/sharing/SgfAppInterface.h"
#include "kernel/layers/sharing/SgfIdentFrame.h"
#include "kernel/layers/sharing/SharingDlg.h"
#include "kernel/layers/sharing/SharingTableDlg.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QComboBox>
#include <QStyleOptionViewItem>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <ostream>

using namespace sharingtest;

namespace sharingadmintest {

// Each test that opens tables here first creates the database with World.CreateDatabase.
const QString AdminDb = QStringLiteral("Mapy");

// Another client of the same server, logged in as user5 in a session of its
// own: a second administrator on another workstation.
class TSecondClient
{
public:
    // The client has its own TidaManager but connects to World.Server, so a message posted on one
    // side can reach the other. When Connect fails, login and the message handler are skipped and
    // Connected stays false; a test that expects updates therefore asserts Connected first.
    explicit TSecondClient(karbo::test::TTemplateWorld& World)
    {
        Ida = std::make_shared<TidaManager>();
        Asc = std::make_shared<TStandInAsc>(Ida, World.Server);
        QString message;
        Connected = Asc->Connect(apMap, QStringLiteral("applic"), QString(), QStringLiteral("<dll>"), 0,
                                 World.App.AppName, World.App.AppName, QStringLiteral("10.0.0.2"), message);
        uint32_t id = 0;
        TMsgType type = mtSec;
        bool change = false;
        if (Connected)
            Asc->Login(u("user5"), u("pwd"), QString(), id, type, message, change);
        if (Connected)
            Asc->SetReceiveMessage(mtUpdateSharing, [this](uint32_t, const QString&) { ++Updates; });
    }
    // The handler captures this, so it is taken off before the object goes. Left in place, a late
    // message would increment a counter that no longer exists.
    ~TSecondClient()
    {
        if (Connected)
            Asc->SetReceiveMessage(mtUpdateSharing, nullptr);
        Asc->Disconnect();
    }
    std::shared_ptr<TidaManager> Ida;
    std::shared_ptr<TStandInAsc> Asc;
    bool Connected = false;
    // Number of mtUpdateSharing messages received. The tests run processEvents before they read
    // it, so that pending messages are counted.
    int Updates = 0;
};

} // namespace sharingadmintest

using namespace sharingadmintest;

class SharingAdminTest : public SharingTest
{
protected:
    // The RunModal hooks are static and shared by all tests of the program, so they are cleared
    // here as well as in TearDown; a test starts with none but its own.
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        TSharingTableDlg::RunModal = nullptr;
        TSharingDlg::RunModal = nullptr;
    }
    // The hooks are static, while the lambdas put into them mostly capture locals of a test by
    // reference. A hook surviving its test would be called with dangling references by the next
    // one.
    void TearDown() override
    {
        TSharingTableDlg::RunModal = nullptr;
        TSharingTableDlg::ChooseFile = nullptr;
        TSharingTableDlg::AskImportName = nullptr;
        TSharingDlg::RunModal = nullptr;
        TSharingDlg::ChooseTables = nullptr;
        TSharingDlg::AskPassword = nullptr;
        TSharingDlg::RunPiece = nullptr;
        TSharingDlg::EditFileSettings = nullptr;
        TSgfAppInterface::RunPiece = nullptr;
    }
    // Probes the lock by taking it through a file of its own and giving it back at once, so the
    // probe leaves the lock as it found it. A table that cannot be opened also counts as not free.
    bool LockFree()
    {
        TIdaError error;
        const TSgfInfoFilePtr file = TSgfInfoFile::Open(true, error);
        const bool free = file && file->Lock();
        if (file) {
            file->Unlock();
            file->Close();
        }
        return free;
    }
};

// The lock is held by a separate file before Execute runs. Execute has to give up before it
// reaches RunModal, where the hook would set the flag, and the warning must be the single message
// shown.
TEST_F(SharingAdminTest, SecondAdministratorIsRefused)
{
    TIdaError error;
    const TSgfInfoFilePtr holder = TSgfInfoFile::Open(true, error);
    ASSERT_TRUE(holder && holder->Lock());
    bool shown = false;
    TSharingTableDlg::RunModal = [&](TSharingTableDlg&) { return shown = true; };
    TScriptedMessages messages;
    TSharingTableDlg::Execute();
    EXPECT_FALSE(shown);
    EXPECT_EQ(messages.Texts, QStringList({TSharingTableDlg::LockedWarning}));
    holder->Unlock();
    holder->Close();
}

// The hook plays the user inside Execute: one sharing is added, another is switched off, and
// OkClick supplies the result. What Execute leaves behind is checked afterwards: the rows, the
// freed lock and the message to the second client.
TEST_F(SharingAdminTest, OkWritesTheTreeAndTellsTheOtherWorkstations)
{
    ASSERT_TRUE(WriteRows({Row(u("Stará"), true)}));
    TSecondClient other(World);
    ASSERT_TRUE(other.Connected);
    TSharingTableDlg::RunModal = [&](TSharingTableDlg& D) {
        // The probe runs while the dialog is up, which shows that the lock covers the whole
        // editing and not just the final write.
        EXPECT_FALSE(LockFree());
        EXPECT_EQ(D.Names(), QStringList({u("Stará")}));
        auto def = TMapCfgStorage::Create();
        def->WriteInteger(u("Grf"), u("Count"), 0);
        D.AddNode(u("nová"), def, false);
        for (QTreeWidgetItem* item : D.Tree->findItems(u("Stará"), Qt::MatchExactly))
            item->setCheckState(0, Qt::Unchecked);
        return D.OkClick();
    };
    TSharingTableDlg::Execute();
    QCoreApplication::processEvents();
    EXPECT_TRUE(LockFree());
    const TSgfInfoArray rows = StoredRows();
    ASSERT_EQ(Names(rows), QStringList({u("nová"), u("Stará")}));
    EXPECT_FALSE(rows[0].Use);
    EXPECT_FALSE(rows[1].Use);
    // The default -1 tells a stored 0 from a missing key; with 0 as default a lost definition
    // would go unnoticed.
    EXPECT_EQ(TSgfInfoFile::DefinitionOf(rows[0])->ReadInteger(u("Grf"), u("Count"), -1), 0);
    // One OK sends one message, however many sharings were changed; here there were two changes.
    EXPECT_EQ(other.Updates, 1);
}

// False from RunModal stands for "Návrat". The tree is emptied beforehand, so if the edited state
// were written after all, the stored row would be gone.
TEST_F(SharingAdminTest, ReturnWritesNothingAndFreesTheLock)
{
    ASSERT_TRUE(WriteRows({Row(u("Stará"), true)}));
    TSecondClient other(World);
    TSharingTableDlg::RunModal = [&](TSharingTableDlg& D) {
        D.Tree->clear();
        return false;
    };
    TSharingTableDlg::Execute();
    QCoreApplication::processEvents();
    EXPECT_TRUE(LockFree());
    EXPECT_EQ(Names(StoredRows()), QStringList({u("Stará")}));
    EXPECT_EQ(other.Updates, 0);
}

// Deleting masks is not part of what OK confirms. The scripted 'Y' lets DeleteClick remove
// template "M1" immediately, and leaving with false afterwards keeps the row "S" but does not
// bring the mask back.
TEST_F(SharingAdminTest, DeleteTakesTheMasksAtOnce)
{
    ASSERT_TRUE(World.Mgr->Write(tmDbMask, u("SGF"), tacCommon, u("M1"), u("<Mask/>"), false));
    auto def = TMapCfgStorage::Create();
    def->SetStrings({u("[Dat]"), u("Count=1"), u("MaskName0=M1")});
    ASSERT_TRUE(WriteRows({Row(u("S"), true, def)}));
    TSharingTableDlg::RunModal = [&](TSharingTableDlg& D) {
        TScriptedMessages answers;
        answers.Script = {'Y'};
        D.Tree->setCurrentItem(D.Tree->topLevelItem(0));
        D.DeleteClick();
        EXPECT_EQ(D.Tree->topLevelItemCount(), 0);
        return false;
    };
    TSharingTableDlg::Execute();
    EXPECT_FALSE(World.Mgr->Exists(tmDbMask, u("SGF"), tacCommon, u("M1")));
    EXPECT_EQ(Names(StoredRows()), QStringList({u("S")}));
}

// Two imports of the same file run one after the other: the first under a name that counts as new,
// the second under one that matches an existing sharing and so needs the user's consent.
TEST_F(SharingAdminTest, ImportAsksBeforeReplacingASharingOfTheSameName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u("Řeky.sgf"));
    auto def = TMapCfgStorage::Create();
    def->SetStrings({u("[Grf]"), u("Count=0")});
    {
        // The block ends this message catcher before the next one is made, which keeps messages of
        // the export out of the texts compared at the end.
        TScriptedMessages quiet;
        ASSERT_TRUE(Sgf::ExportToFile(def, file, World.Mgr.get()));
    }
    QString proposed;
    TSharingTableDlg::ChooseFile = [&](bool Save, QString& Name) {
        EXPECT_FALSE(Save);
        Name = file;
        return true;
    };
    TSharingTableDlg::AskImportName = [&](QString& Name) {
        proposed = Name;
        Name = u("ŘEKY");
        return true;
    };
    TSharingTableDlg dialog;
    dialog.AddNode(u("řeky"), TMapCfgStorage::Create(), true);
    TScriptedMessages answers;
    // No question is expected in this import. If one were asked, the 'N' would refuse the import
    // and the tree would keep one node instead of two.
    answers.Script = {'N'};
    dialog.ImportClick();
    // The proposal is the file's name without directory and extension: "Řeky.sgf" gives "Řeky".
    EXPECT_EQ(proposed, u("Řeky"));
    // Only ASCII letters fold: "ŘEKY" is another name than "řeky".
    EXPECT_EQ(dialog.Tree->topLevelItemCount(), 2);
    dialog.Tree->clear();
    dialog.AddNode(u("reky"), TMapCfgStorage::Create(), true);
    TSharingTableDlg::AskImportName = [&](QString& Name) {
        Name = u("REKY");
        return true;
    };
    // The first import has left its messages here; without clearing them the exact comparison
    // below would fail.
    answers.Texts.clear();
    answers.Script = {'Y'};
    dialog.ImportClick();
    ASSERT_EQ(dialog.Tree->topLevelItemCount(), 1);
    // Replacing also takes over the spelling typed at import: "reky" becomes "REKY".
    EXPECT_EQ(dialog.Tree->topLevelItem(0)->text(0), u("REKY"));
    // The replaced definition was empty and would give -1; the 0 can come only from the imported
    // file.
    EXPECT_EQ(dialog.DefinitionOf(dialog.Tree->topLevelItem(0))->ReadInteger(u("Grf"), u("Count"), -1), 0);
    EXPECT_EQ(answers.Texts, QStringList({u("Sdílení tohoto jména již existuje.<BR>Přepsat?"),
                                          u("Import definice sdílení úspěšně dokončen.")}));
}

// ---- the definition dialog ---------------------------------------------------------

struct TNameCase
{
    const char* Name;
    // The name the sharing has when the dialog is loaded. It is "Alfa" in each case and is itself
    // in the list of existing names.
    const char* Title;
    const char* Typed;
    const char* Warning; // empty: accepted
};

// googletest finds this overload by the argument's type and uses it in its reports; otherwise it
// would dump the bytes of the struct, pointers included.
void PrintTo(const TNameCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SharingDlgName : public SharingAdminTest, public testing::WithParamInterface<TNameCase>
{
};

// A refused name shows just its warning; an accepted one shows nothing and ends up in Title.
// "Alfa" left as it was passes although it is in the list of names, while "ALFA" is refused, so a
// sharing cannot be renamed by case alone.
TEST_P(SharingDlgName, OkChecksTheName)
{
    const TNameCase& c = GetParam();
    TSharingDlg dialog;
    dialog.Load(u(c.Title), TMapCfgStorage::Create(), {u("Alfa"), u("Beta")});
    dialog.edtName->setText(u(c.Typed));
    TScriptedMessages shown;
    const bool ok = dialog.OkClick();
    EXPECT_EQ(ok, QString::fromUtf8(c.Warning).isEmpty());
    EXPECT_EQ(shown.Texts, QString::fromUtf8(c.Warning).isEmpty() ? QStringList() : QStringList({u(c.Warning)}));
    if (ok) {
        EXPECT_EQ(dialog.Title, u(c.Typed));
    }
}

// The lambda turns the case name into the test's suffix. googletest wants such suffixes unique and
// made of letters, digits and underscores, which limits what Name may hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharingDlgName,
    testing::Values(TNameCase{"Empty", "Alfa", "", "Sdílení musí být pojmenováno!"},
                    TNameCase{"RenameByCaseOnly", "Alfa", "ALFA", "Sdílení s tímto jménem již existuje!"},
                    TNameCase{"NameOfAnother", "Alfa", "beta", "Sdílení s tímto jménem již existuje!"},
                    TNameCase{"Unchanged", "Alfa", "Alfa", ""},
                    TNameCase{"NewName", "Alfa", "Gama", ""}),
    [](const testing::TestParamInfo<TNameCase>& i) { return std::string(i.param.Name); });

// OK builds the definition anew from what the dialog holds. A section the dialog does not know,
// like "Stale", is dropped, while the binding under "Dat" survives because it was loaded into a
// node. A new kind of setting must therefore be both loaded and written by the dialog, or editing
// a sharing loses it.
TEST_F(SharingAdminTest, OkRewritesTheDefinitionFromScratch)
{
    ASSERT_TRUE(World.CreateDatabase(AdminDb));
    TIdaError error;
    // The open creates the graphic file, which is closed at once; the dialog opens it again by its
    // name.
    IGrfFilePtr file = TGrfFile::Open(AdminDb, u("Silnice"), QString(), true, error);
    ASSERT_TRUE(file);
    file->Close();
    auto old = TMapCfgStorage::Create();
    old->SetStrings({u("[Stale]"), u("Key=1"), u("[Dat]"), u("Count=1"), u("TableName0=T"), u("MaskName0=M"),
                     u("Level0=3")});
    TSharingDlg dialog;
    dialog.Load(u("S"), old, {u("S")});
    QList<QPair<int, bool>> chosen;
    // One hook answers for both pages and tells them apart by Kind. It also records each request,
    // so that the kind and the choice of several tables can be compared later.
    TSharingDlg::ChooseTables = [&](TidaFileType Kind, bool Several, QList<TIdaFullName>& Tables) {
        chosen << qMakePair(int(Kind), Several);
        Tables = {MakeIdaFullName(AdminDb, Kind == ftGrf ? u("Silnice") : u("Kody"), QString())};
        return true;
    };
    dialog.AddFilesClick();
    ASSERT_EQ(dialog.GrfTree->topLevelItemCount(), 1);
    EXPECT_TRUE(dialog.FileNode(dialog.GrfTree->topLevelItem(0)).Opened);
    dialog.GrfTree->topLevelItem(0)->setSelected(true);
    QStringList captions;
    TSharingDlg::AskPassword = [&](const QString& Caption, QString& Password) {
        captions << Caption;
        Password = u("tajné");
        return true;
    };
    // A mark in the node's settings: the check after the password change sees by it whether they
    // were kept or replaced by fresh ones.
    dialog.FileNode(dialog.GrfTree->topLevelItem(0)).Cfg->SetDraw(2, true);
    dialog.FilePasswordClick();
    // The file has no password: with one given it no longer opens, and its
    // settings stay.
    EXPECT_TRUE(dialog.FileNode(dialog.GrfTree->topLevelItem(0)).Cfg->GetDraw(2));
    // The rows of the support tree stand in the order of the support kinds, so the constant serves
    // as the row index.
    dialog.SupportTree->topLevelItem(Sgf::skCodeBook)->setSelected(true);
    dialog.EditSupportClick();
    dialog.SupportPasswordClick();
    ASSERT_TRUE(dialog.OkClick());
    // Several graphic files, one code book.
    EXPECT_EQ(chosen, (QList<QPair<int, bool>>{qMakePair(int(ftGrf), true), qMakePair(int(ftCodeBook), false)}));
    EXPECT_EQ(captions, QStringList({u("Nastavit heslo sdílení"), u("Sdílení")}));
    const IMapCfgStoragePtr def = dialog.Definition;
    EXPECT_FALSE(def->ExistsSection(u("Stale")));
    EXPECT_EQ(def->ReadInteger(u("Grf"), u("Count"), -1), 1);
    // GraphicFile returns the password as it was typed, while the raw string under "BPassword0"
    // has to differ from it. The two checks together pin that the value is transformed on writing
    // and restored on reading.
    EXPECT_EQ(Sgf::GraphicFile(*def, 0), (Sgf::TSgfTableRef{AdminDb, u("Silnice"), u("tajné")}));
    EXPECT_NE(def->ReadString(u("Grf"), u("BPassword0"), QString()), u("tajné"));
    // The settings of a graphic file live in a section of their own nested under "Grf", numbered
    // like the file's keys.
    EXPECT_TRUE(def->ExistsSection(u("Grf\\File0")));
    EXPECT_EQ(def->ReadInteger(u("Dat"), u("Count"), -1), 1);
    EXPECT_EQ(def->ReadString(u("Dat"), u("MaskName0"), QString()), u("M"));
    EXPECT_EQ(def->ReadWord(u("Dat"), u("Level0"), 0), 3);
    EXPECT_EQ(def->ReadString(u("CodeBook"), u("TableName"), QString()), u("Kody"));
    // The password goes under "BPassword" alone; a key "Password" beside it would hold the
    // readable text.
    EXPECT_FALSE(def->KeyExists(u("CodeBook"), u("Password")));
    EXPECT_EQ(Sgf::SupportTable(*def, Sgf::skCodeBook).Password, u("tajné"));
    // The code book is the one support table chosen here, yet each support section must have the
    // key, also when no table is set.
    for (const QString& section : Sgf::SupportSections)
        EXPECT_TRUE(def->KeyExists(section, u("BPassword"))) << section.toStdString();
}

TEST_F(SharingAdminTest, WrongPasswordIsListedWithItsErrorAndCannotBeConfigured)
{
    ASSERT_TRUE(World.CreateDatabase(AdminDb));
    TIdaError error;
    IGrfFilePtr file = TGrfFile::Open(AdminDb, u("Chráněný"), QString(), true, error);
    ASSERT_TRUE(file);
    // The password is set on the table underneath the graphic file. The file is then closed, so
    // the dialog has to open it with the password from the definition.
    const auto table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    ASSERT_TRUE(table && table->TableChangePassword(u("správné")));
    file->Close();
    auto def = TMapCfgStorage::Create();
    def->WriteInteger(u("Grf"), u("Count"), 1);
    Sgf::WriteGraphicFile(*def, 0, {AdminDb, u("Chráněný"), u("špatné")});
    TSharingDlg dialog;
    // A file that fails to open still gets its node, with the error in column 2, so the user can
    // see it and give it another password.
    dialog.Load(u("S"), def, {});
    QTreeWidgetItem* item = dialog.GrfTree->topLevelItem(0);
    ASSERT_TRUE(item);
    EXPECT_FALSE(dialog.FileNode(item).Opened);
    EXPECT_FALSE(item->text(2).isEmpty());
    EXPECT_EQ(item->foreground(2).color(), QColor(Qt::red));
    item->setSelected(true);
    EXPECT_FALSE(dialog.btnGrfConfigure->isEnabled());
    TSharingDlg::AskPassword = [](const QString&, QString& Password) {
        Password = u("správné");
        return true;
    };
    // The file is opened again with the new password and the same tree item is updated, which is
    // why the item pointer is used further on.
    dialog.FilePasswordClick();
    EXPECT_TRUE(dialog.FileNode(item).Opened);
    EXPECT_TRUE(dialog.btnGrfConfigure->isEnabled());
    // "Konfigurovat" edits the settings under "GrfFile" and loads them back.
    TSharingDlg::EditFileSettings = [](const IMapCfgStoragePtr& Storage) {
        // The file's settings as they stand, under "GrfFile".
        EXPECT_GT(Storage->GetCount(), 0);
        // The flags are positional: the true one is the fourth, so afterwards GetDraw(3) is on and
        // GetDraw(0) is off.
        Storage->WriteMapWindowCheck(u("GrfFile"), u("Draw"), {false, false, false, true});
        return true;
    };
    dialog.ConfigureFileClick();
    EXPECT_TRUE(dialog.FileNode(item).Cfg->GetDraw(3));
    EXPECT_FALSE(dialog.FileNode(item).Cfg->GetDraw(0));
    // Removing asks first.
    TScriptedMessages answers;
    // One answer for each click: 'N' leaves the file in the tree, 'Y' removes it.
    answers.Script = {'N', 'Y'};
    dialog.DeleteFilesClick();
    EXPECT_EQ(dialog.GrfTree->topLevelItemCount(), 1);
    dialog.GrfTree->topLevelItem(0)->setSelected(true);
    dialog.DeleteFilesClick();
    EXPECT_EQ(dialog.GrfTree->topLevelItemCount(), 0);
    EXPECT_EQ(answers.Texts.first(), u("Skutečně odstranit soubory ze sdílení?"));
}

// The designer gets the binding completed from the selected graphic file. The binding has no
// database, so AdminDb is passed, and "*_db_*" with the file "Silnice" becomes "Silnice_db_*": the
// first star gives way to the file's name, the second stays.
TEST_F(SharingAdminTest, MaskButtonRunsTheDesignerWithTheCompletedBinding)
{
    ASSERT_TRUE(World.CreateDatabase(AdminDb));
    TIdaError error;
    IGrfFilePtr file = TGrfFile::Open(AdminDb, u("Silnice"), QString(), true, error);
    ASSERT_TRUE(file);
    file->Close();
    auto def = TMapCfgStorage::Create();
    def->SetStrings({u("[Grf]"), u("Count=1"), u("DatabaseName0=") + AdminDb, u("TableName0=Silnice"), u("[Dat]"),
                     u("Count=1"), u("TableName0=*_db_*"), u("MaskName0=Zmizí")});
    TSharingDlg dialog;
    dialog.Load(u("S"), def, {});
    // Qt keeps the current item apart from the selection, so both are cleared to get a state with
    // no graphic file chosen.
    dialog.GrfTree->clearSelection();
    dialog.GrfTree->setCurrentItem(nullptr);
    dialog.trvDat->topLevelItem(0)->setSelected(true);
    dialog.trvDat->setCurrentItem(dialog.trvDat->topLevelItem(0));
    dialog.UpdateButtons();
    // An empty database and no file selected: no mask can be edited.
    EXPECT_FALSE(dialog.btnDatMask->isEnabled());
    dialog.GrfTree->setCurrentItem(dialog.GrfTree->topLevelItem(0));
    dialog.GrfTree->topLevelItem(0)->setSelected(true);
    dialog.trvDat->setCurrentItem(dialog.trvDat->topLevelItem(0));
    dialog.trvDat->topLevelItem(0)->setSelected(true);
    dialog.UpdateButtons();
    EXPECT_TRUE(dialog.btnDatMask->isEnabled());
    const IDbToolsMgrPtr tools = Map->GetDbTools();
    QVariantMap seen;
    // Stands in for running the designer. The parameters are copied out, since they are checked
    // after the call, and false means the user cancelled.
    TSharingDlg::RunPiece = [&](const QString& ClassName, QVariantMap& Params) {
        EXPECT_EQ(ClassName, u("TfrmMaskWizard"));
        seen = Params;
        return false;
    };
    dialog.MaskClick();
    EXPECT_EQ(seen.value(u("Group")).toString(), u("SGF"));
    EXPECT_EQ(seen.value(u("Database")).toString(), AdminDb);
    EXPECT_EQ(seen.value(u("Table")).toString(), u("Silnice_db_*"));
    // Cancelled, and no template of that name: the name goes.
    EXPECT_TRUE(dialog.DatNode(dialog.trvDat->topLevelItem(0)).MaskName.isEmpty());
    // Column 3 shows the mask and column 2 the level; both read the same when nothing is chosen.
    EXPECT_EQ(dialog.trvDat->topLevelItem(0)->text(3), u("nevybrána"));
    EXPECT_EQ(dialog.trvDat->topLevelItem(0)->text(2), u("nevybrána"));
    EXPECT_TRUE(dialog.trvDat->topLevelItem(0)->text(0).startsWith(u("Databáze vybraného grafického souboru (")));
}

// ---- the application interface and the frame ------------------------------------------

TEST_F(SharingAdminTest, ObjectNamesAndTheInfoReport)
{
    TSgfAppInterface app;
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, 1, 0, 5));
    const QString idt = GrfIdtToStr(line->GetIdt());
    EXPECT_EQ(app.ObjectName(*line), idt);
    // Before this line the object is named by its identifier alone; with a sharing name set, that
    // name and a colon come in front.
    line->SetSharingName(u("Řeky"));
    EXPECT_EQ(app.ObjectName(*line), u("Řeky: ") + idt);
    const QStringList lines = app.InfoLines(u("Voda"), line);
    // A lower bound, because just the first two lines are fixed here; the report may go on with
    // more.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], u("<h1>Objekt Řeky: ") + idt + u("</h1>"));
    EXPECT_EQ(lines[1], u("<p>Soubor: Voda</p>"));
    TScriptedMessages shown;
    app.DocumentsShow(QString(), u("T"), 4095, line->GetIdt(), QString());
    EXPECT_EQ(shown.Texts, QStringList({u("Jméno dokumentačního souboru není zadáno!")}));
    // The two calls differ in the database alone: with "D" the view is possible, with an empty
    // name it is refused even though the table is given.
    EXPECT_TRUE(app.CanDbShow(u("S"), QString(), u("D"), u("T"), QString(), TGrfIdt()));
    EXPECT_FALSE(app.CanDbShow(u("S"), QString(), QString(), u("T"), QString(), TGrfIdt()));
}

struct TFrameCase
{
    const char* Name;
    // Lines of the sharing's definition in the text form SetStrings reads: sections in brackets,
    // then key=value.
    QStringList Definition;
    // Level of the graphic object, to be compared with the LevelN keys of the bindings.
    uint16_t Level;
    // Expected state of the database command; it also decides whether the test goes on to run the
    // viewer.
    bool DbEnabled;
    bool DocsVisible;
    const char* Table; // the table the viewer gets
};

// Reports the case by its name, as for the name cases above.
void PrintTo(const TFrameCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SgfIdentFrameCase : public SharingAdminTest, public testing::WithParamInterface<TFrameCase>
{
};

// The definition takes its real way: it is stored as a row, loaded by the sharing layer, and found
// by the frame through the object's sharing name. The row must be written before LoadInfoTable,
// and the layer has to be in Map's manager before the frame is updated.
TEST_P(SgfIdentFrameCase, CommandsFollowTheDefinition)
{
    const TFrameCase& c = GetParam();
    auto def = TMapCfgStorage::Create();
    def->SetStrings(c.Definition);
    ASSERT_TRUE(WriteRows({Row(u("Řeky"), true, def)}));
    auto layers = std::make_shared<TLayerMgr>();
    Map->SetLayers(layers);
    // Registered before CreateLayers, which needs the class to make a layer for ltSgf.
    RegisterLayerSgfClass();
    TLayerSet set;
    set.Include(ltSgf);
    layers->CreateLayers(set, nullptr);
    const auto layer = std::dynamic_pointer_cast<TLayerSgf>(layers->GetLayer(ltSgf));
    ASSERT_TRUE(layer);
    layer->LoadInfoTable();
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, c.Level, 0, 5));
    // Written with a small "ř" on purpose: the lookup must find the row "Řeky" all the same, and
    // the heading shows the stored spelling. The import dialog's comparison, in contrast, folds
    // ASCII letters only.
    line->SetSharingName(u("řeky"));
    // The object's own table supplies what the binding leaves open: "Voda" replaces the stars and
    // "p" is handed to the viewer as the password.
    line->SetTable(MakeIdaFullName(u("ObjDb"), u("Voda"), u("p")));
    TSgfIdentFrame frame;
    frame.Update(line);
    EXPECT_EQ(frame.HeadPnl->text(), u("Objekt sdílení Řeky"));
    EXPECT_EQ(frame.TableNameEdi->text(), u("Voda"));
    EXPECT_EQ(frame.LevelNameEdi->text(), u("neznámé jméno vrstvy"));
    EXPECT_EQ(frame.A_DbShow->isEnabled(), c.DbEnabled);
    EXPECT_EQ(frame.A_DocumentsShow->isVisible(), c.DocsVisible);
    if (c.DbEnabled) {
        QVariantMap seen;
        TSgfAppInterface::RunPiece = [&](const QString& ClassName, QVariantMap& Params) {
            EXPECT_EQ(ClassName, u("TfrmMaskViewer"));
            seen = Params;
            return true;
        };
        frame.DbShow();
        EXPECT_EQ(seen.value(u("Table")).toString(), u(c.Table));
        EXPECT_EQ(seen.value(u("Password")).toString(), u("p"));
        // None of the cases names a code book, so none may be left installed after the call.
        EXPECT_FALSE(Map->GetDbTools()->GetCodeBook());
    }
    // The layers are freed while the manager is still set, and the class is unregistered last, so
    // the next case starts with neither.
    layers->FreeLayers();
    Map->SetLayers(nullptr);
    RegisterLayerClass(ltSgf, nullptr);
}

// A binding with level 0 fits an object on any level, here 9, whereas Level0=2 does not fit it and
// leaves the command disabled. In a plain name each star is replaced, so "*_data*" gives
// "Voda_dataVoda". In a query only "%*%" is replaced, so the star after "select" survives. The
// binding without DatabaseName0 is still enabled. A "Documents" section with an empty table name
// hides the documents command just as a missing section does.
INSTANTIATE_TEST_SUITE_P(
    Cases, SgfIdentFrameCase,
    testing::Values(
        TFrameCase{"NoBindings", {u("[Grf]"), u("Count=0"), u("[Dat]"), u("Count=0")}, 3, false, false, ""},
        TFrameCase{"LevelZeroOnAnyLevel",
                   {u("[Dat]"), u("Count=1"), u("Level0=0"), u("TableName0=*_data*")},
                   9,
                   true,
                   false,
                   "Voda_dataVoda"},
        TFrameCase{"SqlEveryPercentStar",
                   {u("[Dat]"), u("Count=1"), u("Level0=9"), u("DatabaseName0=D"),
                    u("TableName0=select * from %*% where a='%*%'"), u("[Documents]"), u("TableName=*_doc"),
                    u("DatabaseName=Doc")},
                   9,
                   true,
                   true,
                   "select * from Voda where a='Voda'"},
        TFrameCase{"EmptyDocumentsTableHidden",
                   {u("[Dat]"), u("Count=1"), u("Level0=2"), u("TableName0=T"), u("[Documents]"), u("TableName=")},
                   9,
                   false,
                   false,
                   ""}),
    [](const testing::TestParamInfo<TFrameCase>& i) { return std::string(i.param.Name); });

// ---- the change message --------------------------------------------------------------

TEST_F(SharingAdminTest, ChangeMessageFromAnotherWorkstationReloadsTheLayer)
{
    ASSERT_TRUE(WriteRows({Row(u("Beta"), true)}));
    auto layer = std::make_shared<TLayerSgf>();
    // The configuration is given before Activate, which loads the table: the count is 1 right
    // after it.
    layer->SetCfg(layer->CreateLayerConfig());
    layer->Activate();
    ASSERT_EQ(layer->GetInfoCount(), 1);
    std::dynamic_pointer_cast<TLayerSgfCfg>(layer->Cfg())->SetSharingDraw(0, 1, true);
    TSecondClient other(World);
    ASSERT_TRUE(other.Connected);
    // WriteRows changes the table without telling anybody, which separates the write from the
    // message and shows that the layer reloads on the message.
    ASSERT_TRUE(WriteRows({Row(u("Alfa"), true), Row(u("Beta"), true)}));
    EXPECT_EQ(layer->GetInfoCount(), 1) << "nothing changes before the message";
    other.Asc->PostMessage(0, mtUpdateSharing, QString());
    QCoreApplication::processEvents();
    ASSERT_EQ(layer->GetInfoCount(), 2);
    // Beta moved to index 1 and kept its switch.
    EXPECT_TRUE(layer->GetSgfCfg()->GetSharingDraw(1, 1));
    // The switches follow the sharing's name and not its position: "Alfa", new at index 0, must
    // not inherit what "Beta" had there.
    EXPECT_FALSE(layer->GetSgfCfg()->GetSharingDraw(0, 1));
    // Once deactivated the layer no longer listens.
    layer->Deactivate();
    ASSERT_TRUE(WriteRows({Row(u("Alfa"), true)}));
    other.Asc->PostMessage(0, mtUpdateSharing, QString());
    QCoreApplication::processEvents();
    // The table has one row by now; the unchanged 2 shows that the message was not acted on.
    EXPECT_EQ(layer->GetInfoCount(), 2);
}

TEST_F(SharingAdminTest, BindingsAreEditedInPlaceThroughTheirDropDowns)
{
    ASSERT_TRUE(World.CreateDatabase(AdminDb));
    auto cache = std::make_shared<TGrfCache>();
    Map->SetGRFCache(cache);
    {
        TIdaError error;
        IGrfFilePtr file = TGrfFile::Open(AdminDb, u("Silnice"), QString(), true, error);
        ASSERT_TRUE(file);
        // Level names come from this object stored in the graphic file. Level 1 named "Osy" is
        // what the level column later offers as "1. Osy".
        auto levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        levels->SectionAdd(u("Sdílené"));
        levels->AddLevel(1, u("Osy"));
        ASSERT_TRUE(file->ObjectWrite(levels, false));
        file->Close();
    }
    ASSERT_TRUE(World.Mgr->Write(tmDbMask, u("SGF"), tacCommon, u("M1"), u("<Mask/>"), false));
    auto def = TMapCfgStorage::Create();
    def->SetStrings({u("[Grf]"), u("Count=1"), u("DatabaseName0=") + AdminDb, u("TableName0=Silnice"), u("[Dat]"),
                     u("Count=2"), u("DatabaseName0=D"), u("TableName0=T"), u("TableName1=U")});
    TSharingDlg dialog;
    dialog.Load(u("S"), def, {});
    // The current graphic file determines which database, levels and masks the drop-downs of the
    // bindings offer, so it is set before any editing.
    dialog.GrfTree->setCurrentItem(dialog.GrfTree->topLevelItem(0));
    QAbstractItemDelegate* delegate = dialog.trvDat->itemDelegate();
    QAbstractItemModel* model = dialog.trvDat->model();
    QWidget parent;
    // Plays an in-place edit without showing the view: the delegate creates the editor, Set
    // changes it, and setModelData commits it. False means the delegate gave no editor, which is
    // how it refuses to edit a cell.
    const auto edit = [&](int Row, int Column, const std::function<void(QWidget*)>& Set) {
        QWidget* editor = delegate->createEditor(&parent, QStyleOptionViewItem(), model->index(Row, Column));
        if (!editor)
            return false;
        Set(editor);
        delegate->setModelData(editor, model, model->index(Row, Column));
        delete editor;
        return true;
    };
    const auto pick = [](int Index) {
        return [Index](QWidget* E) { qobject_cast<QComboBox*>(E)->setCurrentIndex(Index); };
    };
    // A binding without a database is not edited in that column.
    EXPECT_FALSE(edit(1, 0, pick(0)));
    QStringList offered;
    // The list is collected inside the callback, because the editor exists only during the edit.
    ASSERT_TRUE(edit(0, 0, [&](QWidget* E) {
        auto* combo = qobject_cast<QComboBox*>(E);
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        combo->setCurrentIndex(0);
    }));
    EXPECT_EQ(offered, QStringList({u("Databáze vybraného grafického souboru (") + AdminDb + u(")"), u("D")}));
    // The first entry is stored as an empty name, which stands for the database of the selected
    // graphic file; the name "D" is gone from the binding.
    EXPECT_TRUE(dialog.DatNode(dialog.trvDat->topLevelItem(0)).DatabaseName.isEmpty());
    EXPECT_EQ(dialog.LevelItems(), QStringList({u("nevybrána"), u("1. Osy")}));
    // Entry 0 means no level, so index 1 is the first real one and gives Level 1.
    ASSERT_TRUE(edit(0, 2, pick(1)));
    EXPECT_EQ(dialog.DatNode(dialog.trvDat->topLevelItem(0)).Level, 1);
    EXPECT_EQ(dialog.trvDat->topLevelItem(0)->text(2), u("1. Osy"));
    EXPECT_EQ(dialog.MaskItems(), QStringList({u("Nová maska"), u("M1")}));
    ASSERT_TRUE(edit(0, 3, pick(1)));
    EXPECT_EQ(dialog.DatNode(dialog.trvDat->topLevelItem(0)).MaskName, u("M1"));
    // Choosing "Nová maska" clears the name; the binding then has no mask until one is made.
    ASSERT_TRUE(edit(0, 3, pick(0)));
    EXPECT_TRUE(dialog.DatNode(dialog.trvDat->topLevelItem(0)).MaskName.isEmpty());
    // The table text, with its SQL dialog.
    TSharingDlg::AskSql = [](QString& Query) {
        Query = u("select * from %*%");
        return true;
    };
    // The line edit carries an action that opens the SQL dialog. Triggering it puts the query from
    // the hook into the editor, and the normal commit then carries it to the binding.
    ASSERT_TRUE(edit(1, 1, [](QWidget* E) {
        auto* line = qobject_cast<QLineEdit*>(E);
        ASSERT_FALSE(line->actions().isEmpty());
        line->actions().first()->trigger();
    }));
    // TearDown does not reset this hook, so the test does it itself.
    TSharingDlg::AskSql = nullptr;
    EXPECT_EQ(dialog.DatNode(dialog.trvDat->topLevelItem(1)).TableName, u("select * from %*%"));
    ASSERT_TRUE(dialog.OkClick());
    EXPECT_EQ(dialog.Definition->ReadString(u("Dat"), u("TableName1"), QString()), u("select * from %*%"));
    // The default 9 differs from the expected 1, so a level that was not written would show.
    EXPECT_EQ(dialog.Definition->ReadWord(u("Dat"), u("Level0"), 9), 1);
    Map->SetGRFCache(nullptr);
}

namespace sharingadmintest {

// The database tools with a code book and company register slot that keep
// what is put in them, and the world's templates.
class TSlotTools : public IDbToolsMgr
{
public:
    // Set by the test to the world's template manager, so templates work as usual while these
    // tools are installed.
    ITemplateMgrPtr Templates;
    // Public so that the test can install its own book directly and look, from inside the viewer
    // hook, at which one is in the slot.
    ICodeBookMgrPtr CodeBook;
    ICompanyFilePtr Company;
    std::shared_ptr<ITemplateMgr> GetTemplate() override { return Templates; }
    ICodeBookMgrPtr GetCodeBook() override { return CodeBook; }
    void SetCodeBook(const ICodeBookMgrPtr& Value) override { CodeBook = Value; }
    ICompanyFilePtr GetCompanyFile() override { return Company; }
    void SetCompanyFile(const ICompanyFilePtr& Value) override { Company = Value; }
};

} // namespace sharingadmintest

// The viewer has to see the sharing's code book, while the rest of the program must find its own
// one afterwards. The slot is therefore observed at three moments: during the call, after a normal
// return and after an exception.
TEST_F(SharingAdminTest, DatabaseViewInstallsTheSharingsCodeBookOnlyForTheCall)
{
    ASSERT_TRUE(World.CreateDatabase(AdminDb));
    const auto tools = std::make_shared<TSlotTools>();
    tools->Templates = World.Mgr;
    Map->SetDbTools(tools);
    TIdaError error;
    const ICodeBookMgrPtr own = TCodeBookMgr::Open(AdminDb, u("Vlastní"), QString(), true, error);
    ASSERT_TRUE(own) << IdaErrorToStr(error).toStdString();
    const ICodeBookMgrPtr shared = TCodeBookMgr::Open(AdminDb, u("Sdílený"), QString(), true, error);
    ASSERT_TRUE(shared);
    // The shared book only has to exist; it is closed so that DbShow opens it itself from the
    // definition.
    shared->Close();
    tools->CodeBook = own;
    auto def = TMapCfgStorage::Create();
    // Level 0 lets the binding apply to the object, which lies on level 4.
    def->SetStrings({u("[Dat]"), u("Count=1"), u("Level0=0"), u("TableName0=*"), u("DatabaseName0=") + AdminDb});
    Sgf::WriteSupportTable(*def, Sgf::skCodeBook, {AdminDb, u("Sdílený"), QString()});
    ASSERT_TRUE(WriteRows({Row(u("S"), true, def)}));
    auto layers = std::make_shared<TLayerMgr>();
    Map->SetLayers(layers);
    RegisterLayerSgfClass();
    TLayerSet set;
    set.Include(ltSgf);
    layers->CreateLayers(set, nullptr);
    const auto layer = std::dynamic_pointer_cast<TLayerSgf>(layers->GetLayer(ltSgf));
    ASSERT_TRUE(layer);
    layer->LoadInfoTable();
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, 4, 0, 5));
    line->SetSharingName(u("S"));
    line->SetTable(MakeIdaFullName(AdminDb, u("Voda"), QString()));
    TSgfIdentFrame frame;
    frame.Update(line);
    ASSERT_TRUE(frame.A_DbShow->isEnabled());
    QString during;
    // Runs where the viewer would, so it reads the slot while the exchange is in effect.
    TSgfAppInterface::RunPiece = [&](const QString&, QVariantMap&) {
        const auto book = std::dynamic_pointer_cast<IidaFile>(tools->CodeBook);
        during = book ? book->GetTableName() : u("none");
        return true;
    };
    frame.DbShow();
    EXPECT_EQ(during, u("Sdílený"));
    // The pointers are compared: the very same open book must be back, not another one opened on
    // the same table.
    EXPECT_EQ(tools->CodeBook, own);
    // Also after an error in the viewer.
    TSgfAppInterface::RunPiece = [&](const QString&, QVariantMap&) -> bool { throw Exception(u("selhání")); };
    // The error has to reach the caller and the slot still has to be restored, so the restoring
    // must not depend on a normal return.
    EXPECT_THROW(frame.DbShow(), Exception);
    EXPECT_EQ(tools->CodeBook, own);
    layers->FreeLayers();
    Map->SetLayers(nullptr);
    // Puts the fixture's tools back before the local ones go out of use.
    Map->SetDbTools(World.Tools);
    RegisterLayerClass(ltSgf, nullptr);
    // DbShow merely swaps the book out and in, so it is still open here and the test that opened
    // it closes it.
    own->Close();
}

TEST_F(SharingAdminTest, DeletingEverySharingEmptiesTheTableAndStillTellsTheOthers)
{
    ASSERT_TRUE(WriteRows({Row(u("A"), true), Row(u("B"), false)}));
    TSecondClient other(World);
    ASSERT_TRUE(other.Connected);
    TSharingTableDlg::RunModal = [&](TSharingTableDlg& D) {
        TScriptedMessages answers;
        // One answer for each of the two deletions. 'N' does not keep the sharing: the loop ends
        // only because each click removes its node.
        answers.Script = {'N', 'N'};
        while (D.Tree->topLevelItemCount() > 0) {
            D.Tree->setCurrentItem(D.Tree->topLevelItem(0));
            D.DeleteClick();
        }
        // The commands that need a sharing go off with the last one, while adding stays possible
        // in an empty tree.
        EXPECT_FALSE(D.btnEdit->isEnabled());
        EXPECT_FALSE(D.btnExport->isEnabled());
        EXPECT_TRUE(D.btnAdd->isEnabled());
        return D.OkClick();
    };
    TSharingTableDlg::Execute();
    QCoreApplication::processEvents();
    EXPECT_TRUE(StoredRows().isEmpty());
    // An empty result is still a change, so the other workstations get their message as after any
    // other OK.
    EXPECT_EQ(other.Updates, 1);
}

TEST_F(SharingAdminTest, ExportProposesTheSharingsNameAsTheFile)
{
    QTemporaryDir dir;
    QString proposed;
    TSharingTableDlg::ChooseFile = [&](bool Save, QString& Name) {
        EXPECT_TRUE(Save);
        // The proposal is saved before the hook replaces it; the chosen path then sends the export
        // into the temporary directory.
        proposed = Name;
        Name = dir.filePath(u("out.sgf"));
        return true;
    };
    TSharingTableDlg dialog;
    auto def = TMapCfgStorage::Create();
    def->SetStrings({u("[Grf]"), u("Count=0")});
    // The export works on the current item, so the new node is made current first.
    dialog.Tree->setCurrentItem(dialog.AddNode(u("Řeky"), def, true));
    TScriptedMessages shown;
    dialog.ExportClick();
    EXPECT_EQ(proposed, u("Řeky.sgf"));
    EXPECT_TRUE(QFile::exists(dir.filePath(u("out.sgf"))));
    EXPECT_EQ(shown.Texts, QStringList({u("Export definice sdílení úspěšně dokončen.")}));
}
