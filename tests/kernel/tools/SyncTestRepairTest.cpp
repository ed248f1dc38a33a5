// The synchronisation test's repair over the two real stores of
// SyncTestWorld.h: the differences compared through the dialog, their
// actions chosen, "Synchronizovat" pressed, and the client's store and its
// archive tables read back. A second process is killed in the middle of a
// repair to show that none of it reaches the store.
#include "StoreProcess.h"
#include "SyncTestWorld.h"

#include "kernel/base/services/RightsMgr.h"
#include "kernel/server/ArchiveFiles.h"
#include "kernel/server/ArchiveMgr.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <ostream>
#include <sqlite3.h>
#include <sys/types.h>

namespace synctesttest {

namespace {

QString u(const char* Text) { return QString::fromUtf8(Text); }

// Rights: the repair right is held or not.
class TRepairRights : public IRightsMgr
{
public:
    bool Repair = true;
    bool HasRight(const QString& RightName) override
    {
        return RightName == u("Tools\\Grf\\ActiveFile\\SyncTest\\Repair") && Repair;
    }
    TDateTime GetUpdateTime() override { return 0; }
};

// One change of the repair's archived action.
struct TArchived
{
    QString Table;
    TArchiveState State;
    QString OldRec;
    QString NewRec;
};

} // namespace

class SyncTestRepair : public SyncTestDlgTest
{
public:
    void SetUp() override
    {
        SyncTestDlgTest::SetUp();
        Server->AppName = u("Karbo");
        Server->AppOwner = 7;
        Admin->UserRights = Rights;
        Map->SetSysAdmin(Admin);
        Archive = std::make_shared<TArchiveMgr>();
        Map->SetArchive(Archive);
        Archive->Activate();
    }
    void TearDown() override
    {
        Map->SetArchive(nullptr);
        SyncTestDlgTest::TearDown();
    }

    // The dialog prepared and shown, every table compared.
    std::unique_ptr<TSyncTestDlg> Compared(bool Edit = true)
    {
        auto dialog = std::make_unique<TSyncTestDlg>();
        if (!dialog->Prepare(Edit))
            return nullptr;
        dialog->show();
        dialog->FilesEdi->setCurrentIndex(0);
        dialog->CompareBtnClick();
        Lines->Lines.clear();
        return dialog;
    }
    // Gives every difference of the table the action through the popup.
    static void Choose(TSyncTestDlg& Dialog, int Tag, const QString& Table = QString())
    {
        Dialog.Tree->ClearSelection();
        for (PVirtualNode n = Dialog.Tree->GetFirst(); n; n = Dialog.Tree->GetNext(n)) {
            const int at = *Dialog.Tree->GetNodeData<int>(n);
            const TSyncTestNodeData& node = Dialog.Nodes()[at];
            if (node.Kind != sdkGroup && (Table.isEmpty() || node.TableName == Table))
                Dialog.Tree->SetSelected(n, true);
        }
        Dialog.PopupClick(Tag);
    }
    // Selects the nodes of these indices in Nodes() alone.
    static void Select(TSyncTestDlg& Dialog, const QList<int>& Indices)
    {
        Dialog.Tree->ClearSelection();
        for (PVirtualNode n = Dialog.Tree->GetFirst(); n; n = Dialog.Tree->GetNext(n))
            if (Indices.contains(*Dialog.Tree->GetNodeData<int>(n)))
                Dialog.Tree->SetSelected(n, true);
    }
    // The client's records of the table: Id -> "Name/Value".
    QMap<int, QString> Client(const QString& Table = Tbl)
    {
        QMap<int, QString> out;
        const IidaTablePtr t = Ida->TableOpen(Ses, ClientDb, Table, QString());
        if (!t)
            return out;
        TidaRecordBuffer rec(t);
        for (bool ok = t->First(); ok && t->RecordRead(rec.Data(), true); ok = t->Next()) {
            out.insert(rec.Get(u("Id")).toInt(), rec.Get(u("Name")).toString() + u("/") +
                                                     rec.Get(u("Value")).toString());
        }
        return out;
    }
    // The archived actions of the client's database and their changes.
    QList<TArchiveActRec> Acts()
    {
        QList<TArchiveActRec> out;
        const IArchiveActFilePtr acts = TArchiveActFile::Open(Ida->SessionOpen(Ses), ClientDb, cArchiveActTable,
                                                              Server->AppName, Server->AppOwner, false);
        for (int32_t g = 1; acts && g < 10; ++g) {
            TArchiveActRec act;
            if (acts->Read(g, act))
                out << act;
        }
        return out;
    }
    QList<TArchived> Changes(int32_t Group = 1)
    {
        QList<TArchived> out;
        const IArchiveDbFilePtr recs = TArchiveDbFile::Open(Ida->SessionOpen(Ses), ClientDb, cArchiveDbTable,
                                                            Server->AppName, Server->AppOwner, false);
        if (recs)
            recs->ReadActionRecs(pmNone, QString(), Group, rdForward, [&out](const TArchiveDbRec& R) {
                out << TArchived{R.TableName, R.State, R.OldRec, R.NewRec};
            });
        return out;
    }
    // The texts of the differences still listed.
    static QStringList Listed(const TSyncTestDlg& Dialog)
    {
        QStringList out;
        for (const TSyncTestNodeData& n : Dialog.Nodes())
            out << (n.Kind == sdkGroup ? QString(u("#") + n.TableName) : QString(n.ClientText + u("|") + n.ServerText));
        return out;
    }
    // Runs one statement straight on the client's store file.
    void Sql(const QString& Statement) { ASSERT_TRUE(StoreSql(ClientDir.path(), Statement)); }

    std::shared_ptr<TAdmin> Admin = std::make_shared<TAdmin>();
    std::shared_ptr<TRepairRights> Rights = std::make_shared<TRepairRights>();
    std::shared_ptr<TArchiveMgr> Archive;
};

// ---------------------------------------------------------------- one difference by its action

struct TActionCase
{
    const char* Name;
    // The record 1 on the client and on the server ("" for none).
    const char* ClientName;
    const char* ServerName;
    int Tag;
    // The client's record afterwards ("" for none).
    const char* ClientAfter;
    // The archived change: none, or its state with which images it holds.
    bool Archived;
    TArchiveState State;
    bool OldImage;
    bool NewImage;
};
void PrintTo(const TActionCase& C, std::ostream* Os) { *Os << C.Name; }

class SyncTestRepairAction : public SyncTestRepair, public testing::WithParamInterface<TActionCase>
{
};

TEST_P(SyncTestRepairAction, ChangesTheClientOrArchivesTheChangeAndTakesTheDifferenceOff)
{
    const TActionCase& c = GetParam();
    if (*c.ClientName)
        Put(ClientDb, Tbl, 1, u(c.ClientName), 10);
    if (*c.ServerName)
        Put(ServerDb, Tbl, 1, u(c.ServerName), 20);
    auto dialog = Compared();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->Nodes().size(), 2);
    Choose(*dialog, c.Tag);
    ASSERT_TRUE(dialog->SynchronizeBtn->isEnabled());
    dialog->SynchronizeBtn->click();

    const QMap<int, QString> client = Client();
    if (*c.ClientAfter) {
        EXPECT_EQ(client.value(1), u(c.ClientAfter));
    } else {
        EXPECT_FALSE(client.contains(1));
    }
    const QList<TArchived> changes = Changes();
    if (c.Archived) {
        ASSERT_EQ(changes.size(), 1);
        EXPECT_EQ(changes[0].Table, Tbl);
        EXPECT_EQ(changes[0].State, c.State);
        EXPECT_EQ(!changes[0].OldRec.isEmpty(), c.OldImage);
        EXPECT_EQ(!changes[0].NewRec.isEmpty(), c.NewImage);
        // The images are the sides' records: the server's holds the value
        // 20, the client's 10.
        if (c.OldImage) {
            EXPECT_TRUE(changes[0].OldRec.contains(u(">20<"))) << changes[0].OldRec.toStdString();
        }
        if (c.NewImage) {
            EXPECT_TRUE(changes[0].NewRec.contains(u(">10<"))) << changes[0].NewRec.toStdString();
        }
        const QList<TArchiveActRec> acts = Acts();
        ASSERT_EQ(acts.size(), 1);
        EXPECT_EQ(acts[0].GroupName, u("Oprava synchonizace"));
    } else {
        EXPECT_TRUE(changes.isEmpty());
    }
    // The difference and, the last of its table, its group are gone.
    EXPECT_TRUE(dialog->Nodes().isEmpty());
    EXPECT_EQ(dialog->CountLbl->text(), u("Vybráno: 0 / 0"));
    EXPECT_FALSE(dialog->SynchronizeBtn->isEnabled());
    EXPECT_TRUE(Errors().isEmpty()) << Lines->Lines.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyncTestRepairAction,
    testing::Values(
        TActionCase{"DownloadServerOnly", "", "Opava", 1, "Opava/20", false, asNone, false, false},
        TActionCase{"DownloadBoth", "Praha", "Plzeň", 1, "Plzeň/20", false, asNone, false, false},
        TActionCase{"UploadClientOnly", "Kladno", "", 2, "Kladno/10", true, asCreate, false, true},
        TActionCase{"UploadBoth", "Praha", "Plzeň", 2, "Praha/10", true, asEdit, true, true},
        TActionCase{"DeleteBoth", "Praha", "Plzeň", 3, "", true, asDelete, true, false},
        TActionCase{"DeleteClientOnly", "Kladno", "", 3, "", false, asNone, false, false},
        TActionCase{"DeleteServerOnly", "", "Opava", 3, "", true, asDelete, true, false}),
    [](const testing::TestParamInfo<TActionCase>& I) { return std::string(I.param.Name); });

// ---------------------------------------------------------------- the walk

TEST_F(SyncTestRepair, WithoutTheRightNothingIsRepaired)
{
    Put(ServerDb, Tbl, 1, u("Opava"), 20);
    auto dialog = Compared();
    ASSERT_TRUE(dialog);
    Choose(*dialog, 1);
    Rights->Repair = false;
    dialog->SynchronizeBtnClick();
    EXPECT_EQ(Messages, QStringList{u("Nemáte právo opravovat synchronizaci")});
    EXPECT_TRUE(Client().isEmpty());
    EXPECT_EQ(dialog->Nodes().size(), 2);

    // A dialog opened without the repair offers no repair at all.
    auto viewOnly = Compared(false);
    ASSERT_TRUE(viewOnly);
    EXPECT_EQ(viewOnly->Nodes().size(), 2);
    EXPECT_FALSE(viewOnly->SynchronizeBtn->isEnabled());
}

TEST_F(SyncTestRepair, BothTablesAreRepairedAndOnlyTheDifferencesWithAnActionLeave)
{
    Put(ServerDb, Tbl, 1, u("Opava"), 20);
    Put(ServerDb, Tbl, 2, u("Brno"), 21);
    Put(ClientDb, DocP, 5, u("Dokument"), 1);
    Put(ServerDb, DocP, 6, u("Příloha"), 2);
    auto dialog = Compared();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(Listed(*dialog), (QStringList{u("#Mapa"), u("|1"), u("|2"), u("#Mapa_DocP"), u("5|"), u("|6")}));
    // Record 2 of the first table keeps no action.
    Select(*dialog, {1});
    dialog->PopupClick(1);
    Choose(*dialog, 2, DocP);
    // An upload of a record the client does not have becomes a deletion.
    EXPECT_EQ(dialog->Nodes()[5].Action, sraDelete);
    dialog->SynchronizeBtnClick();

    EXPECT_EQ(Client(), (QMap<int, QString>{{1, u("Opava/20")}}));
    EXPECT_EQ(Client(DocP), (QMap<int, QString>{{5, u("Dokument/1")}}));
    const QList<TArchived> changes = Changes();
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].Table, DocP);
    EXPECT_EQ(changes[0].State, asCreate);
    EXPECT_EQ(changes[1].Table, DocP);
    EXPECT_EQ(changes[1].State, asDelete);
    // The second table's group went with its last difference.
    EXPECT_EQ(Listed(*dialog), (QStringList{u("#Mapa"), u("|2")}));
    EXPECT_EQ(dialog->CountLbl->text(), u("Vybráno: 0 / 1"));
    EXPECT_TRUE(dialog->SynchronizeBtn->isEnabled());
}

TEST_F(SyncTestRepair, AnInterruptKeepsTheDifferencesDoneBeforeItWholeAndListsTheOthers)
{
    constexpr int n = 6;
    constexpr int k = 2;
    for (int i = 1; i <= n; ++i) {
        Put(ClientDb, Tbl, i, u("klient"), i);
        Put(ServerDb, Tbl, i, u("server"), 100 + i);
    }
    auto dialog = Compared();
    ASSERT_TRUE(dialog);
    Choose(*dialog, 3);
    // The user answers Yes after the group and k differences.
    auto interrupting = std::make_shared<karbo::test::TInterruptingLines>(1 + k);
    {
        const TProgressPresenterScope scope(interrupting);
        dialog->SynchronizeBtnClick();
    }
    const QMap<int, QString> client = Client();
    for (int i = 1; i <= n; ++i)
        EXPECT_EQ(client.contains(i), i > k) << i;
    const QList<TArchived> changes = Changes();
    ASSERT_EQ(changes.size(), k);
    for (const TArchived& c : changes) {
        EXPECT_EQ(c.State, asDelete);
        EXPECT_TRUE(c.OldRec.contains(u(">server<"))) << c.OldRec.toStdString();
    }
    QStringList left{u("#Mapa")};
    for (int i = k + 1; i <= n; ++i)
        left << QString::number(i) + u("|") + QString::number(i);
    EXPECT_EQ(Listed(*dialog), left);
    EXPECT_EQ(dialog->CountLbl->text(), u("Vybráno: 0 / 4"));
}

TEST_F(SyncTestRepair, ATableThatDoesNotOpenEndsTheRepairAndWritesNothingOfIt)
{
    Put(ServerDb, Tbl, 1, u("Opava"), 20);
    Put(ClientDb, Tbl, 2, u("Kladno"), 22);
    Put(ClientDb, DocP, 5, u("Dokument"), 1);
    auto dialog = Compared();
    ASSERT_TRUE(dialog);
    Choose(*dialog, 1, Tbl);
    Choose(*dialog, 2, DocP);
    // The client's second table is gone before the repair reaches it.
    ASSERT_TRUE(Ida->TableDelete(Ses, ClientDb, DocP));
    dialog->SynchronizeBtnClick();

    // Record 1 downloaded; record 2 (no server data) deleted.
    EXPECT_EQ(Client(), (QMap<int, QString>{{1, u("Opava/20")}}));
    ASSERT_EQ(Errors().size(), 1) << Lines->Lines.join('|').toStdString();
    EXPECT_TRUE(Errors()[0].startsWith(u("Chyba při otevření tabulky Mapa_DocP - "))) << Errors()[0].toStdString();
    EXPECT_EQ(Listed(*dialog), (QStringList{u("#Mapa_DocP"), u("5|")}));
    EXPECT_TRUE(Changes().isEmpty());
}

TEST_F(SyncTestRepair, ADownloadThatCannotBeWrittenStaysListedAndTheOthersAreRepaired)
{
    for (int i = 1; i <= 3; ++i)
        Put(ServerDb, Tbl, i, u("server"), i);
    Put(ClientDb, Tbl, 4, u("klient"), 4);
    auto dialog = Compared();
    ASSERT_TRUE(dialog);
    Choose(*dialog, 1);
    // Record 4, the client's only, is uploaded: its archive record stands
    // beside the downloads.
    Select(*dialog, {4});
    dialog->PopupClick(2);
    ASSERT_EQ(dialog->Nodes()[4].Action, sraUpload);
    Sql(u("CREATE TRIGGER NoTwo BEFORE INSERT ON \"Mapa\" WHEN NEW.Id = 2 "
          "BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    dialog->SynchronizeBtnClick();

    EXPECT_EQ(Client(), (QMap<int, QString>{{1, u("server/1")}, {3, u("server/3")}, {4, u("klient/4")}}));
    EXPECT_EQ(Errors(), QStringList{u("Mapa - chyba při přidání záznamu 2")}) << Lines->Lines.join('|').toStdString();
    EXPECT_EQ(Listed(*dialog), (QStringList{u("#Mapa"), u("|2")}));
    ASSERT_EQ(Changes().size(), 1);
    EXPECT_EQ(Changes()[0].State, asCreate);
}

// ---------------------------------------------------------------- choosing the actions

TEST_F(SyncTestRepair, AClickOnTheStateImageOrADoubleClickStepsTheAction)
{
    Put(ServerDb, Tbl, 1, u("Opava"), 20);
    auto dialog = Compared();
    ASSERT_TRUE(dialog);
    dialog->resize(600, 400);
    QCoreApplication::processEvents();
    const PVirtualNode node = dialog->Tree->GetNext(dialog->Tree->GetFirst());
    ASSERT_TRUE(node);
    const QRect cell = dialog->Tree->visualRect(dialog->Tree->IndexOf(node, 0));
    ASSERT_TRUE(cell.isValid());
    const QPoint image(cell.left() + 3, cell.center().y());
    ASSERT_EQ(dialog->StateImageNodeAt(image), node);
    // The group has no image to click.
    const QRect groupCell = dialog->Tree->visualRect(dialog->Tree->IndexOf(dialog->Tree->GetFirst(), 0));
    EXPECT_EQ(dialog->StateImageNodeAt(QPoint(groupCell.left() + 3, groupCell.center().y())), nullptr);

    QTest::mouseClick(dialog->Tree->viewport(), Qt::LeftButton, {}, image);
    EXPECT_EQ(dialog->Nodes()[1].Action, sraDownload);
    // No client data: the upload is skipped.
    QTest::mouseClick(dialog->Tree->viewport(), Qt::LeftButton, {}, image);
    EXPECT_EQ(dialog->Nodes()[1].Action, sraDelete);
    // A double click on the text of the focused node steps it on once.
    const QPoint text(cell.right() - 5, cell.center().y());
    QTest::mouseClick(dialog->Tree->viewport(), Qt::LeftButton, {}, text);
    ASSERT_EQ(dialog->Tree->FocusedNode(), node);
    EXPECT_EQ(dialog->Nodes()[1].Action, sraDelete) << "a click beside the image changes nothing";
    QTest::mouseDClick(dialog->Tree->viewport(), Qt::LeftButton, {}, text);
    EXPECT_EQ(dialog->Nodes()[1].Action, sraNone);
}

TEST_F(SyncTestRepair, TheSelectionItemsCountWhatTheySelect)
{
    for (int i = 1; i <= 3; ++i)
        Put(ServerDb, Tbl, i, u("server"), i);
    auto dialog = Compared();
    ASSERT_TRUE(dialog);
    auto item = [&](const char* Name) { dialog->Tree->findChild<QAction*>(u(Name))->trigger(); };
    item("SelectAllMnu");
    EXPECT_EQ(dialog->CountLbl->text(), u("Vybráno: 3 / 3"));
    item("DeselectAllMnu");
    EXPECT_EQ(dialog->CountLbl->text(), u("Vybráno: 0 / 3"));
    dialog->Tree->SetSelected(dialog->Tree->GetNext(dialog->Tree->GetFirst()), true);
    item("InvertSelectMnu");
    EXPECT_EQ(dialog->CountLbl->text(), u("Vybráno: 2 / 3"));
    EXPECT_EQ(dialog->Tree->findChild<QAction*>(u("DeselectAllMnu"))->text(), u("Zrušit výběr"));
}

// ---------------------------------------------------------------- a killed repair

constexpr int KilledRecords = 10000;

// The second process's part: compares the stores named by the environment,
// downloads every server record, says "half" half way and waits there to be
// killed. Run only by KilledHalfWayNothingOfTheRepairIsStored.
TEST_F(SyncTestRepair, DISABLED_RepairsUntilKilled)
{
    ASSERT_FALSE(qEnvironmentVariable(ClientStoreVariable).isEmpty());
    auto dialog = Compared();
    ASSERT_TRUE(dialog);
    // The server's records, and the client's one of the second table.
    ASSERT_EQ(dialog->Nodes().size(), KilledRecords + 3);
    dialog->Tree->findChild<QAction*>(u("SelectAllMnu"))->trigger();
    dialog->PopupClick(1);
    dialog->OnRepairNode = [](int Index) {
        if (Index != KilledRecords / 2)
            return;
        std::fputs("half\n", stdout);
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    dialog->SynchronizeBtnClick();
    FAIL() << "the repair was to be killed half way";
}

TEST_F(SyncTestRepair, KilledHalfWayNothingOfTheRepairIsStored)
{
    {
        const IidaTablePtr server = Ida->TableOpen(Ses, ServerDb, Tbl, QString());
        ASSERT_TRUE(server->GetDatabase()->TransactionStart(false));
        TidaRecordBuffer rec(server);
        for (int i = 1; i <= KilledRecords; ++i) {
            rec.Set(u("Id"), i);
            rec.Set(u("Name"), u("server"));
            rec.Set(u("Value"), i);
            ASSERT_TRUE(server->RecordAdd(rec.Data()));
        }
        ASSERT_TRUE(server->GetDatabase()->TransactionCommit());
    }
    Put(ClientDb, DocP, 1, u("zůstává"), 1);
    const QMap<int, QString> before = Client(DocP);
    // The stores are handed over closed.
    Map->SetArchive(nullptr);
    Archive.reset();

    ASSERT_TRUE(KillHalfWay(u("SyncTestRepair.DISABLED_RepairsUntilKilled"),
                            {{ClientStoreVariable, ClientDir.path()}, {ServerStoreVariable, ServerDir.path()}}));

    sqlite3* db = nullptr;
    const QByteArray path = (ClientDir.path() + u("/karbolinex.sqlite")).toUtf8();
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
    EXPECT_TRUE(Client().isEmpty()) << Client().size() << " downloaded records were stored";
    EXPECT_EQ(Client(DocP), before);
}

} // namespace synctesttest
