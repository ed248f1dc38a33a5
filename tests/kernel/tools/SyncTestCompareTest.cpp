// The synchronisation test's comparison and its dialog over the two real
// stores of SyncTestWorld.h.
#include "SyncTestWorld.h"

#include <ostream>

namespace synctesttest {


// Each record pair that matches adds no node, so of the three server records just number 3 shows
// up. The expected size of 2 is the table's group node plus that one record node. The group comes
// first, which is why the record is read from index 1.
TEST_F(SyncTestCompareTest, ServerRecordMissingOnClientGivesOneNodeWithEmptyClientColumn)
{
    PutBoth(Tbl, 1, QStringLiteral("Praha"), 10);
    PutBoth(Tbl, 2, QStringLiteral("Brno"), 20);
    Put(ServerDb, Tbl, 3, QStringLiteral("Opava"), 30);
    const TSyncTestCompare c = Compare();
    ASSERT_EQ(c.Nodes.size(), 2);
    EXPECT_EQ(c.Nodes[0].Kind, sdkGroup);
    EXPECT_EQ(c.Nodes[0].ClientText, Tbl);
    const TSyncTestNodeData& n = c.Nodes[1];
    EXPECT_EQ(n.Kind, sdkRecord);
    EXPECT_TRUE(n.ClientText.isEmpty());
    // ClientData and ServerData tell which sides hold the record. The action helpers tested below
    // depend on them, not on the texts.
    EXPECT_FALSE(n.ClientData);
    EXPECT_EQ(n.ServerText, QStringLiteral("3"));
    EXPECT_TRUE(n.ServerHint.contains(QStringLiteral("Název=Opava")));
    ASSERT_TRUE(n.ServerData);
    EXPECT_TRUE(Has(QStringLiteral("Nalezeno 1 rozdílů"))) << Lines->Lines.join('|').toStdString();

    // Stepping the action skips what the node cannot do.
    TSyncTestNodeData step = n;
    // NextSyncAction returns the following action and leaves the node alone, so each result has to
    // be stored back before the next step. Without ClientData the upload drops out of the cycle,
    // which leaves download, delete and then none again.
    step.Action = NextSyncAction(step);
    EXPECT_EQ(step.Action, sraDownload);
    step.Action = NextSyncAction(step);
    EXPECT_EQ(step.Action, sraDelete);
    step.Action = NextSyncAction(step);
    EXPECT_EQ(step.Action, sraNone);
    EXPECT_EQ(PopupSyncAction(n, 1), sraDownload);
    // Tag 2 asks for an upload, but the client has nothing to send. Making the server like the
    // client then means removing the server's record, so the answer is sraDelete, the same as for
    // tag 3.
    EXPECT_EQ(PopupSyncAction(n, 2), sraDelete);
    EXPECT_EQ(PopupSyncAction(n, 3), sraDelete);
    EXPECT_EQ(PopupSyncAction(n, 0), sraNone);
}

// Record 1 differs in letter case alone and gives no node. Record 2 differs by 20 against 21, and
// record 5 exists on the client alone. That makes two differences behind the group node, at
// indices 1 and 2 in the order of their Ids.
TEST_F(SyncTestCompareTest, LetterCaseIsNoDifferenceANumberIs)
{
    Put(ClientDb, Tbl, 1, QStringLiteral("Praha"), 10);
    Put(ServerDb, Tbl, 1, QStringLiteral("PRAHA"), 10);
    Put(ClientDb, Tbl, 2, QStringLiteral("Brno"), 20);
    Put(ServerDb, Tbl, 2, QStringLiteral("Brno"), 21);
    Put(ClientDb, Tbl, 5, QStringLiteral("Kladno"), 50);
    const TSyncTestCompare c = Compare();
    ASSERT_EQ(c.DifferenceCount(), 2);
    const TSyncTestNodeData& both = c.Nodes[1];
    EXPECT_EQ(both.ClientText, QStringLiteral("2"));
    EXPECT_EQ(both.ServerText, QStringLiteral("2"));
    EXPECT_TRUE(both.ClientHint.contains(QStringLiteral("Hodnota=20")));
    EXPECT_TRUE(both.ServerHint.contains(QStringLiteral("Hodnota=21")));
    EXPECT_TRUE(both.ClientData && both.ServerData);
    const TSyncTestNodeData& clientOnly = c.Nodes[2];
    EXPECT_EQ(clientOnly.ClientText, QStringLiteral("5"));
    EXPECT_FALSE(clientOnly.ServerData);
    // This is the mirror of the server-only case: with no ServerData the download is skipped, so
    // the first step from no action lands on the upload.
    TSyncTestNodeData step = clientOnly;
    step.Action = NextSyncAction(step);
    EXPECT_EQ(step.Action, sraUpload);
    EXPECT_TRUE(Has(QStringLiteral("Nalezeno 2 rozdílů")));
}

// SystemInfo differs in content on the two sides and still must give no node. Paleta and PALETA
// are paired regardless of case, yet each column keeps its own side's spelling. With the stream
// found on the server alone this makes three nodes: the group and two streams.
TEST_F(SyncTestCompareTest, StreamsDifferSystemInfoNever)
{
    Stream(ClientDb, QStringLiteral("SystemInfo"), "a");
    Stream(ServerDb, QStringLiteral("SystemInfo"), "b");
    Stream(ClientDb, QStringLiteral("Paleta"), "1234");
    Stream(ServerDb, QStringLiteral("PALETA"), "12345");
    Stream(ServerDb, QStringLiteral("Jen server"), "x");
    const TSyncTestCompare c = Compare();
    ASSERT_EQ(c.Nodes.size(), 3);
    EXPECT_EQ(c.Nodes[1].Kind, sdkStream);
    EXPECT_EQ(c.Nodes[1].ClientText, QStringLiteral("Paleta"));
    EXPECT_EQ(c.Nodes[1].ServerText, QStringLiteral("PALETA"));
    // The hint gives the content's length in bytes: "1234" is 4 B and "12345" is 5 B.
    EXPECT_EQ(c.Nodes[1].ClientHint, QStringLiteral("stream 4 B"));
    EXPECT_EQ(c.Nodes[1].ServerHint, QStringLiteral("stream 5 B"));
    EXPECT_TRUE(c.Nodes[2].ClientText.isEmpty());
    EXPECT_EQ(c.Nodes[2].ServerText, QStringLiteral("Jen server"));
    // Stream differences are not counted.
    EXPECT_TRUE(Count(QStringLiteral("Nalezeno")) == 0);
}

// One way in which the server's table head disagrees with the client's, with the message it must
// cause and whether the table's comparison ends there.
struct THeadMismatch
{
    // Also becomes the suffix of the generated test's name, so it must be unique among the cases
    // and hold only letters, digits and underscores.
    const char* Name;
    std::function<void(TidaTableInfo&)> Change;
    // The message up to the point where the differing values begin, so that the cases needn't
    // spell the values out.
    QString Line;
    bool Stops;
};
// GoogleTest finds this through the namespace of its argument. Without it a failing case would be
// printed as the raw bytes of the structure.
void PrintTo(const THeadMismatch& C, std::ostream* Os) { *Os << C.Name; }

class SyncTestHeadMismatch : public SyncTestCompareTest, public testing::WithParamInterface<THeadMismatch>
{
};

TEST_P(SyncTestHeadMismatch, StopsOrWarns)
{
    // A single record that only the server has makes the outcome readable from the count: 1 when
    // the comparison goes on past the head, 0 when it stops.
    Put(ServerDb, Tbl, 1, QStringLiteral("Praha"), 10);
    // The info is taken from the real table and then changed in one place by the case, so nothing
    // else in it can cause the expected message.
    const IidaTablePtr t = Ida->TableOpen(Ses, ServerDb, Tbl, QString());
    Server->InfoOverride = t->GetTableInfo();
    t->Close();
    GetParam().Change(Server->InfoOverride);
    Server->OverrideInfo = true;
    const TSyncTestCompare c = Compare();
    EXPECT_EQ(c.DifferenceCount(), GetParam().Stops ? 0 : 1);
    EXPECT_EQ(Count(GetParam().Line), 1) << Lines->Lines.join('|').toStdString();
}

// A different file type or version ends the table's comparison. A different application name or
// comment is reported, and the records are compared all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncTestHeadMismatch,
    testing::Values(THeadMismatch{"FileType", [](TidaTableInfo& I) { I.FileType = ftConfig; },
                                  QStringLiteral("Neodpovídá typ souboru (klient: "), true},
                    THeadMismatch{"Version", [](TidaTableInfo& I) { I.Version.Minor += 1; },
                                  QStringLiteral("Neodpovídá verze souboru (klient: "), true},
                    THeadMismatch{"AppName", [](TidaTableInfo& I) { I.AppName = QStringLiteral("Jiná"); },
                                  QStringLiteral("Neodpovídá aplikace (klient: "), false},
                    THeadMismatch{"Comment", [](TidaTableInfo& I) { I.Comment = QStringLiteral("Jiný"); },
                                  QStringLiteral("Neodpovídá komentář (klient: "), false}),
    [](const testing::TestParamInfo<THeadMismatch>& I) { return std::string(I.param.Name); });

TEST_F(SyncTestCompareTest, RecordSizeMismatchListsNothing)
{
    Put(ServerDb, Tbl, 1, QStringLiteral("Praha"), 10);
    // The fourth field makes the server's record longer than the client's, so the records can't be
    // compared byte position by byte position.
    const TidaFields more = MakeIdaFields({
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Name", "", idaUniString, 40, fmData, "Název"),
        TidaField::Make("Value", "", idaInt32, 0, fmData, "Hodnota"),
        TidaField::Make("Extra", "", idaInt32, 0, fmData, "Navíc"),
    });
    // The replaced head announces one record, so the count of 0 below comes from the refusal and
    // not from an empty table.
    Server->RawHead = HeadBytes(TidaTableInfo(), more, {}, 1);
    const TSyncTestCompare c = Compare();
    EXPECT_EQ(c.DifferenceCount(), 0);
    EXPECT_EQ(Count(QStringLiteral("Neodpovídá velikost záznamu (klient: ")), 1);
}

// Tries each proper prefix of a valid head, from zero bytes to one byte short. No length may leave
// a node behind, not even the group, and each must give exactly one message.
TEST_F(SyncTestCompareTest, HeadCutAtEveryLengthEndsTheTableWithAMessage)
{
    Put(ServerDb, Tbl, 1, QStringLiteral("Praha"), 10);
    Stream(ServerDb, QStringLiteral("Paleta"), "1234");
    // The head carries a stream as well, so that some of the cuts fall inside the stream's part
    // and not just in the texts and fields.
    const QByteArray whole = HeadBytes(TidaTableInfo(), Fields(), {TIdaStream{"Paleta", NewMemoryIStream("12")}}, 1);
    for (int len = 0; len < whole.size(); ++len) {
        // The messages pile up from one comparison to the next; without clearing them the count of
        // 1 would hold for the first length alone.
        Lines->Lines.clear();
        Server->RawHead = whole.left(len);
        const TSyncTestCompare c = Compare();
        EXPECT_EQ(c.Nodes.size(), 0) << len;
        EXPECT_EQ(Lines->Lines.size(), 1) << len;
    }
    // The whole head reads.
    TSyncTableHead head;
    QString error;
    // Shows that the uncut bytes are valid, so the failures in the loop came from the cutting.
    EXPECT_TRUE(ReadSyncTableHead(NewMemoryIStream(whole), head, error));
    EXPECT_EQ(head.RecordCount, 1u);
    ASSERT_EQ(head.Streams.size(), 1);
}

TEST_F(SyncTestCompareTest, LengthsLargerThanTheStreamAreRefused)
{
    QByteArray head = HeadBytes(TidaTableInfo(), Fields(), {}, 0);
    // The first text's length.
    QByteArray bad = head;
    // Read with the low byte first, these four bytes are 0x7fffffff, or 2147483647, far beyond
    // what the head contains. The write detaches the copy, so head itself stays intact for the
    // second part.
    bad[0] = char(0xff), bad[1] = char(0xff), bad[2] = char(0xff), bad[3] = char(0x7f);
    TSyncTableHead h;
    QString error;
    EXPECT_FALSE(ReadSyncTableHead(NewMemoryIStream(bad), h, error));
    // The streams' 64-bit length sits 12 bytes before the end (8 + empty
    // text's 4 + count's 4 after the package of 2 bytes).
    bad = head;
    // The terms add up to 18, so the loop overwrites the bytes from size - 18 to size - 11.
    const qsizetype at = head.size() - 4 - 4 - 2 - 8;
    // The result is the largest signed 64-bit number. A bounds check that added a position to it
    // would overflow, so the value tests more than a length that is merely too big.
    for (int i = 0; i < 8; ++i)
        bad[at + i] = char(i == 7 ? 0x7f : 0xff);
    EXPECT_FALSE(ReadSyncTableHead(NewMemoryIStream(bad), h, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SyncTestCompareTest, DamagedBlocksEndTheServerSide)
{
    PutBoth(Tbl, 1, QStringLiteral("Praha"), 10);
    // Not compressed at all.
    Server->RawBlock = QByteArray("nic z toho");
    Compare();
    EXPECT_TRUE(Has(QStringLiteral("chyba při dekompresi záznamu")));

    // More records than announced.
    Lines->Lines.clear();
    // A block's inflated content begins with its record count in four bytes. Here the count is 16,
    // while the server's table holds one record.
    QByteArray many(4, '\0');
    many[0] = char(0x10);
    ASSERT_TRUE(CompressStreamInPlace(many));
    Server->RawBlock = many;
    Compare();
    EXPECT_EQ(Count(QStringLiteral("více záznamů")), 1) << Lines->Lines.join('|').toStdString();

    // A block cut inside its record reads nothing wrong and stops.
    Lines->Lines.clear();
    // The count says one record, but only four bytes follow it, which is less than a whole record.
    QByteArray cut(8, '\0');
    cut[0] = 1;
    ASSERT_TRUE(CompressStreamInPlace(cut));
    Server->RawBlock = cut;
    const TSyncTestCompare c = Compare();
    EXPECT_EQ(Errors().size(), 1) << Lines->Lines.join('|').toStdString();
    // The client's record has no partner any more.
    EXPECT_EQ(c.DifferenceCount(), 1);
}

// A megabyte made almost wholly of zeros packs into very few bytes, so the packed size gives no
// hint of the danger. The same block is refused under a limit of 1024 bytes and accepted under 2
// MiB, which shows that the limit on the inflated size decides.
TEST_F(SyncTestCompareTest, OverLargeInflatedBlockIsRefused)
{
    QByteArray big(1024 * 1024, '\0');
    big[0] = 1;
    ASSERT_TRUE(CompressStreamInPlace(big));
    uint32_t count = 0;
    QString error;
    EXPECT_FALSE(OpenSyncRecordBlock(NewMemoryIStream(big), 10, count, error, 1024));
    EXPECT_EQ(error, QStringLiteral("chyba při dekompresi záznamu"));
    EXPECT_TRUE(OpenSyncRecordBlock(NewMemoryIStream(big), 10, count, error, 2 * 1024 * 1024));
    EXPECT_EQ(count, 1u);
}

TEST_F(SyncTestCompareTest, BusyWaitsUnknownKindsAskAgainBounded)
{
    PutBoth(Tbl, 1, QStringLiteral("Praha"), 10);
    Put(ServerDb, Tbl, 2, QStringLiteral("Brno"), 20);
    // The server's answers are scripted by their kind. Two busy answers of kind 4 must cost one
    // wait each, and the 0 after them lets the comparison run normally and find record 2.
    Server->Replies = {4, 4, 0};
    const TSyncTestCompare c = Compare();
    EXPECT_EQ(Waits, 2);
    EXPECT_EQ(c.DifferenceCount(), 1);

    // Thirty answers of an unknown kind outlast the repeated requests, so the client has to give
    // up with a message and not ask for ever.
    Server->Replies = QList<int>(30, 3);
    Lines->Lines.clear();
    const TSyncTestCompare d = Compare();
    EXPECT_EQ(d.DifferenceCount(), 0);
    EXPECT_EQ(Count(QStringLiteral("server neodpovídá")), 1);

    // This kind is not asked again until the limit: its number is put into the message.
    Server->Replies = {2};
    Lines->Lines.clear();
    Compare();
    EXPECT_TRUE(Has(QStringLiteral("odpověď 2")));
}

TEST_F(SyncTestCompareTest, UnopenableTableIsReported)
{
    const TSyncTestCompare c = Compare(QStringLiteral("Chybí"));
    EXPECT_TRUE(c.Nodes.isEmpty());
    // An assertion that ends the test here, because the next line indexes the first entry.
    ASSERT_EQ(Log().size(), 1);
    EXPECT_TRUE(Log()[0].startsWith(QStringLiteral("Chyab při otevření tabulky Chybí - ")));
}

TEST_F(SyncTestCompareTest, TwoTablesGetTwoGroups)
{
    Put(ServerDb, Tbl, 1, QStringLiteral("Praha"), 10);
    Put(ClientDb, DocP, 1, QStringLiteral("Dokument"), 1);
    // One object compares both tables in turn and appends to the same list. The nodes are
    // therefore group, record, group, record, and the difference count leaves out the two groups.
    TSyncTestCompare c(*Server, ClientDb);
    c.CompareTable(Tbl, QString());
    c.CompareTable(DocP, QString());
    ASSERT_EQ(c.Nodes.size(), 4);
    EXPECT_EQ(c.Nodes[2].Kind, sdkGroup);
    EXPECT_EQ(c.Nodes[2].TableName, DocP);
    EXPECT_EQ(c.DifferenceCount(), 2);
}



// One state of the server in which the dialog must refuse to open, with the full text of the
// single message expected.
struct TRefusal
{
    const char* Name;
    std::function<void(TSyncServer&)> Set;
    QString Message;
};
void PrintTo(const TRefusal& C, std::ostream* Os) { *Os << C.Name; }

class SyncTestRefusal : public SyncTestDlgTest, public testing::WithParamInterface<TRefusal>
{
};

TEST_P(SyncTestRefusal, NoDialog)
{
    // The state has to be set before Prepare, which is where the dialog examines the server and
    // refuses.
    GetParam().Set(*Server);
    TSyncTestDlg dialog;
    EXPECT_FALSE(dialog.Prepare(true));
    EXPECT_EQ(Messages, QStringList{GetParam().Message});
}

// Stopped and Starting share the same state text and differ in the icon tag alone, so the tag is
// what proves that the two states are told apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncTestRefusal,
    testing::Values(
        TRefusal{"NotFound", [](TSyncServer& S) { S.InfoResult = sisProjectNotFound; },
                 QStringLiteral("Synchronizace: stav projektu")},
        TRefusal{"Stopped", [](TSyncServer& S) { S.State = psStop; },
                 QStringLiteral("Synchronizace: <icon=200>stav projektu")},
        TRefusal{"Starting", [](TSyncServer& S) { S.State = psStarting; },
                 QStringLiteral("Synchronizace: <icon=29>stav projektu")},
        TRefusal{"NoServer", [](TSyncServer& S) { S.Online = {{9, 4}}; },
                 QStringLiteral("Synchronizace: Nepřipoojen žádný server")},
        TRefusal{"ServerMode", [](TSyncServer& S) { S.OwnId = 9; },
                 QStringLiteral("Synchronizace: Projekt je v módu server")}),
    [](const testing::TestParamInfo<TRefusal>& I) { return std::string(I.param.Name); });

TEST_F(SyncTestDlgTest, ComparesTheActiveFilesTablesWithoutDocP)
{
    TSyncTestDlg dialog;
    ASSERT_TRUE(dialog.Prepare(true));
    EXPECT_TRUE(Messages.isEmpty());
    // The other file's table is left out.
    ASSERT_EQ(dialog.FilesEdi->count(), 4);
    // The two collective entries come before the tables. The indices 1 and 0 chosen further down
    // rely on this order.
    EXPECT_EQ(dialog.FilesEdi->itemText(0), QStringLiteral("Všechny soubory"));
    EXPECT_EQ(dialog.FilesEdi->itemText(1), QStringLiteral("Všechny bez DocP"));
    EXPECT_EQ(dialog.FilesEdi->itemText(2), Tbl);
    EXPECT_EQ(dialog.FilesEdi->itemText(3), DocP);
    EXPECT_EQ(dialog.Tree->Header().Columns().Items(0)->Text(), QStringLiteral("Klient Pobočka"));
    EXPECT_EQ(dialog.Tree->Header().Columns().Items(1)->Text(), QStringLiteral("Server Centrála"));

    // The records are added after Prepare, so they are found only because the button's handler
    // reads the stores at the time of the click.
    Put(ServerDb, Tbl, 1, QStringLiteral("Praha"), 10);
    Put(ClientDb, DocP, 1, QStringLiteral("Dokument"), 1);
    dialog.FilesEdi->setCurrentIndex(1);
    dialog.CompareBtnClick();
    // The client's DocP record is a difference too, but this choice leaves its table out, so just
    // one group and one record remain.
    ASSERT_EQ(dialog.Nodes().size(), 2);
    EXPECT_EQ(dialog.Nodes()[0].TableName, Tbl);
    EXPECT_EQ(dialog.CountLbl->text(), QStringLiteral("Vybráno: 0 / 1"));

    dialog.FilesEdi->setCurrentIndex(0);
    dialog.CompareBtnClick();
    // The second run replaces the first result: four nodes for the two tables, not six.
    ASSERT_EQ(dialog.Nodes().size(), 4);
    EXPECT_EQ(dialog.CountLbl->text(), QStringLiteral("Vybráno: 0 / 2"));
    // The popup's "Stáhnout ze serveru" on every node: the server-only
    // record downloads, the client-only one (no server data) is deleted.
    dialog.Tree->findChild<QAction*>(QStringLiteral("SelectAllMnu"))->trigger();
    // The popup acts on the selected nodes, so the selection has to be made first.
    dialog.PopupClick(1);
    EXPECT_EQ(dialog.Nodes()[1].Action, sraDownload);
    EXPECT_EQ(dialog.Nodes()[3].Action, sraDelete);
    // A group takes no action and isn't counted in the label, which therefore shows 2 / 2 although
    // the tree has four nodes.
    EXPECT_EQ(dialog.Nodes()[0].Action, sraNone);
    EXPECT_EQ(dialog.CountLbl->text(), QStringLiteral("Vybráno: 2 / 2"));
    // Differences are listed and the user may repair.
    EXPECT_TRUE(dialog.SynchronizeBtn->isEnabled());
}

} // namespace synctesttest
