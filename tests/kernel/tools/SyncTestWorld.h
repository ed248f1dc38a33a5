/*
 * Sets up a client and a server database in one engine session and lets the comparison read the
 * client's copy directly and the server's through a double. A test fills the stores with Put,
 * PutBoth and Stream, then calls Compare, which opens a progress run and returns the finished
 * comparison with its lines collected for Log. The double opens a table when its head is requested
 * and cuts the record blocks from that same open table, so a head has to come before its blocks.
 * Tests can queue refusals or replace the bytes sent to reach the failure paths. The dialog
 * fixture reuses the stores and adds layers, user information and a presenter that records
 * messages.
 */
#pragma once
// The synchronisation test's comparison over two real stores: the client's
// database and the server's copy, the server reached through a client double
// that builds the table head and the compressed record blocks from the
// server's store as the synchronisation server sends them.
#include "kernel/tools/SyncTestCompare.h"
#include "kernel/tools/SyncTestDlg.h"

#include "kernel/attributes/SelectWorld.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/CrTreeView.h"
#include "support/SysAdminDouble.h"

#include "kernel/base/MapInterface.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaStreams.h"
#include "support/AscDouble.h"
#include "support/EngineSession.h"
#include "support/ProgressLines.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

namespace synctesttest {

const QString Ses = QStringLiteral("SyncSes");
const QString ClientDb = QStringLiteral("Klient");
const QString ServerDb = QStringLiteral("Server");
const QString Tbl = QStringLiteral("Mapa");
const QString DocP = QStringLiteral("Mapa_DocP");

// Built at the first call, so it does not depend on the order in which static objects of different
// source files are initialised. SetUp creates the tables of both stores from this one list.
inline const TidaFields& Fields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Name", "", idaUniString, 40, fmData, "Název"),
        TidaField::Make("Value", "", idaInt32, 0, fmData, "Hodnota"),
    });
    return f;
}
// HeadBytes writes this list into the head instead of asking the open table for its indices, so a
// table created with other indices would not match its own head.
inline const TidaIndices& Indices()
{
    static const TidaIndices i = MakeIdaIndices({TidaIndex::Make("Id", "Id", "Číslo", true, true, false, false)});
    return i;
}

// Writes a table head in the layout the server sends.
inline QByteArray HeadBytes(const TidaTableInfo& Info, const TidaFields& F, const TIdaStreams& Streams, uint32_t Count)
{
    // The head is, in order: a text preceded by its length (5 for "hlava"), the table info, the
    // fields, the indices, the length of the packed table streams, those streams, a zero and the
    // record count. The writer and the WriteIda functions append to the same stream, so the order
    // of the statements is the layout.
    const IStreamPtr s = NewMemoryIStream();
    TStreamWriter w = IdaStreamWriter(*s);
    const QByteArray text("hlava");
    w.U32(uint32_t(text.size()));
    w.Bytes(text);
    WriteIdaTableInfo(*s, Info);
    WriteIdaFields(*s, F);
    WriteIdaIndices(*s, Indices());
    // The streams are packed on their own first, because their size in bytes has to be written in
    // front of them.
    const IStreamPtr packed = NewMemoryIStream();
    WriteIdaStreams(*packed, Streams);
    const QByteArray streams = IdaStreamContent(packed);
    w.I64(streams.size());
    w.Bytes(streams);
    w.U32(0);
    w.U32(Count);
    return IdaStreamContent(s);
}

// The server's side: heads and blocks of its store's tables, or, where a
// test sets them, bytes of its own.
class TSyncServer : public karbo::test::TAscDouble
{
public:
    std::shared_ptr<TidaManager> Ida;
    // The largest number of records in one block. With 2, a table of five records goes out as
    // blocks of 2, 2 and 1, and a further request gets a block with the count 0.
    int BlockSize = 2;
    // Replaces the head or every block when not null.
    std::optional<QByteArray> RawHead;
    // Sent exactly as given, without the compression that real blocks get, and without moving the
    // table's cursor.
    std::optional<QByteArray> RawBlock;
    // Replies of these kinds come first, one per request.
    QList<int> Replies;
    // Takes effect only together with OverrideInfo. The separate flag lets a test send even a
    // default-constructed info in place of the table's own.
    TidaTableInfo InfoOverride;
    bool OverrideInfo = false;
    // The synchronisation state it reports.
    TSyncInfoState InfoResult = sisProjectOk;
    TSyncProjectState State = psRun;
    TSyncOnlineInfo Online{{0, 9}};
    uint32_t OwnId = 3;
    // SetUp creates the first two tables in fresh stores but not the third, which is a name
    // without a table behind it.
    TSyncProjectTables Tables{{Tbl, QString()}, {DocP, QString()}, {QStringLiteral("Jina_Doc"), QString()}};

    QString GetDbProxy(TLayerType) override { return ClientDb; }
    QString ServerName() const override { return QStringLiteral("Pobočka"); }
    uint32_t ServerId() const override { return OwnId; }
    // Hands out the preset members unchanged and leaves the statistics argument as the caller
    // passed it.
    TSyncInfoState SyncInfo(const QString&, TSyncProjectState& S, QString& Msg, TSyncProjectTables& T,
                            TSyncOnlineInfo& O, TSyncProjectStat&) override
    {
        S = State;
        Msg = QStringLiteral("stav projektu");
        T = Tables;
        O = Online;
        return InfoResult;
    }

    // Starts a download: opens the table, puts the cursor on the first record and describes the
    // table in the head. A new head replaces FTable, so blocks left over from an earlier table can
    // no longer be fetched.
    bool SyncDownloadTableHead(const QString& TableName, IStreamPtr& Data, TMsgType& MsgType, QString& Msg) override
    {
        // A queued refusal is answered before the table is touched, so the cursor of a running
        // download stays where it was. With two queued replies the first two requests fail and the
        // third is served.
        if (Refused(MsgType, Msg))
            return false;
        FTable = Ida->TableOpen(Ses, ServerDb, TableName, QString());
        if (!FTable) {
            MsgType = mtErr;
            Msg = QStringLiteral("Tabulka neexistuje");
            return false;
        }
        // The blocks read on from the cursor, so it must stand on the first record here. FMore
        // comes from the record count, which keeps an empty table from being read at all.
        FTable->First();
        FMore = FTable->GetRecordCount() > 0;
        // The pointer is null when the table has no streams, hence the test before the rewind.
        // Without the rewind, reading would begin wherever the stream's position happens to be.
        const IStreamPtr old = FTable->GetTableStreams();
        if (old)
            old->Seek(0, IStream::STREAM_SEEK_SET);
        const TIdaStreams streams = ReadIdaStreams(old);
        // RawHead replaces only the bytes. The table is already open and rewound, so the blocks
        // after such a head are still the real ones.
        Data = NewMemoryIStream(RawHead ? *RawHead
                                        : HeadBytes(OverrideInfo ? InfoOverride : FTable->GetTableInfo(),
                                                    FTable->GetFieldList(), streams,
                                                    uint32_t(FTable->GetRecordCount())));
        return true;
    }
    bool SyncDownloadTableRecs(IStreamPtr& Data, TMsgType& MsgType, QString& Msg) override
    {
        if (Refused(MsgType, Msg))
            return false;
        if (RawBlock) {
            Data = NewMemoryIStream(*RawBlock);
            return true;
        }
        QByteArray block;
        const IStreamPtr s = NewMemoryIStream();
        TStreamWriter w = IdaStreamWriter(*s);
        uint32_t n = 0;
        // The records are collected in a stream of their own, since their number precedes them in
        // the block and is known only after the loop.
        const IStreamPtr recs = NewMemoryIStream();
        // The buffer is made for FTable, which is set by the head request, so blocks cannot be
        // asked for first.
        TidaRecordBuffer rec(FTable);
        // The record under the cursor is written before Next moves on. FMore keeps its value
        // between calls, so the next block continues with the first record not yet sent.
        while (FMore && int(n) < BlockSize) {
            FTable->RecordRead(rec.Data(), true);
            FTable->RecordToStream(rec.Data(), recs, true);
            ++n;
            FMore = FTable->Next();
        }
        w.U32(n);
        w.Bytes(IdaStreamContent(recs));
        block = IdaStreamContent(s);
        // The whole block is compressed, its leading count included, whereas the head goes out
        // uncompressed.
        EXPECT_TRUE(CompressStreamInPlace(block));
        Data = NewMemoryIStream(block);
        return true;
    }

private:
    // Takes one reply from the front of the queue per request. Heads and blocks share the queue,
    // so to refuse a block the queue must be filled after the head has been served. The message
    // ends in the number of the kind, so a test can tell which reply reached the log.
    bool Refused(TMsgType& MsgType, QString& Msg)
    {
        if (Replies.isEmpty())
            return false;
        MsgType = TMsgType(Replies.takeFirst());
        Msg = QStringLiteral("odpověď ") + QString::number(int(MsgType));
        return true;
    }
    IidaTablePtr FTable;
    // True while the cursor stands on a record that has not been sent.
    bool FMore = false;
};

// SetUp uses existing stores only when both variables are set and not empty. With just one of them
// it falls back to the temporary folders and creates the tables there.
inline const char* const ClientStoreVariable = "KARBO_SYNCREPAIR_CLIENT_STORE";
inline const char* const ServerStoreVariable = "KARBO_SYNCREPAIR_SERVER_STORE";

class SyncTestCompareTest : public testing::Test
{
public:
    void SetUp() override
    {
        Ida = std::make_shared<TidaManager>();
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, where
        // resetting the empty pointers does nothing.
        ASSERT_TRUE(AddEngineSession(*Ida, Ses, QStringLiteral("MaxRAM=64")));
        Ida->SetDefaultSession(Ses);
        // A second process works on the stores of the first one, whose
        // folders it is given.
        const QString client = qEnvironmentVariable(ClientStoreVariable);
        const QString server = qEnvironmentVariable(ServerStoreVariable);
        const bool existing = !client.isEmpty() && !server.isEmpty();
        ASSERT_TRUE(Ida->SessionOpen(Ses)->DatabaseCreate(ClientDb, {existing ? client : ClientDir.path()}));
        ASSERT_TRUE(Ida->SessionOpen(Ses)->DatabaseCreate(ServerDb, {existing ? server : ServerDir.path()}));
        if (!existing) {
            for (const QString& db : {ClientDb, ServerDb})
                for (const QString& t : {Tbl, DocP}) {
                    ASSERT_TRUE(Ida->TableCreate(Ses, db, t, QString(), Fields(), Indices(), TidaTableInfo(),
                                                 false, QString()));
                }
        }
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        // The double works on the same engine manager as the client side. The two sides are kept
        // apart by the database name alone.
        Server->Ida = Ida;
        Map->SetAsc(Server);
        Scope = std::make_unique<TProgressPresenterScope>(Lines);
    }
    void TearDown() override
    {
        Scope.reset();
        Map.reset();
    }

    // Opens the table anew for each record. A failed ASSERT ends this helper and marks the test as
    // failed, but the calling test runs on.
    void Put(const QString& Db, const QString& Table, int Id, const QString& Name, int Value)
    {
        const IidaTablePtr t = Ida->TableOpen(Ses, Db, Table, QString());
        ASSERT_TRUE(t);
        TidaRecordBuffer rec(t);
        rec.Set(QStringLiteral("Id"), Id);
        rec.Set(QStringLiteral("Name"), Name);
        rec.Set(QStringLiteral("Value"), Value);
        ASSERT_TRUE(t->RecordAdd(rec.Data()));
    }
    void PutBoth(const QString& Table, int Id, const QString& Name, int Value)
    {
        Put(ClientDb, Table, Id, Name, Value);
        Put(ServerDb, Table, Id, Name, Value);
    }
    // Table streams are replaced as a whole, so the existing ones are read first and written back
    // with the new one at the end. A name used twice gives two entries.
    void Stream(const QString& Db, const QString& Name, const QByteArray& Content)
    {
        const IidaTablePtr t = Ida->TableOpen(Ses, Db, Tbl, QString());
        ASSERT_TRUE(t);
        const IStreamPtr old = t->GetTableStreams();
        if (old)
            old->Seek(0, IStream::STREAM_SEEK_SET);
        TIdaStreams streams = ReadIdaStreams(old);
        streams.append(TIdaStream{Name, NewMemoryIStream(Content)});
        const IStreamPtr s = NewMemoryIStream();
        WriteIdaStreams(*s, streams);
        // Writing has left the position behind the last byte, so the stream is rewound before the
        // table gets it.
        s->Seek(0, IStream::STREAM_SEEK_SET);
        t->SetTableStreams(s);
    }
    TSyncTestCompare Compare(const QString& Table = Tbl)
    {
        TSyncTestCompare c(*Server, ClientDb);
        // Counts how often the comparison asks and answers false each time. The lambda refers to
        // the fixture, so the returned comparison must not outlive it.
        c.WaitBusy = [this] {
            ++Waits;
            return false;
        };
        // As the dialog does: the comparison inside a run of its own, so
        // that its messages go to the run's log.
        ProgressInit(pmProgress, 1, QStringLiteral("Porovnat soubory"));
        // Ends the run when Compare is left, also when CompareTable throws. It is created after
        // ProgressInit so that it has an open run to end.
        const TProgressDoneGuard done;
        c.CompareTable(Table, QString());
        return c;
    }
    // The log's lines with their icon tags taken off.
    QStringList Log() const
    {
        QStringList r;
        // Each line is copied because remove changes the string in place. "<icon=3> Text" becomes
        // "Text", and a line without a tag stays as it is.
        for (QString l : Lines->Lines)
            r << l.remove(QRegularExpression(QStringLiteral("^<icon=\\d+> ")));
        return r;
    }
    // Counts lines that contain Part anywhere, a line with two occurrences once, while Has wants
    // the whole line to match.
    int Count(const QString& Part) const { return int(Log().filter(Part).size()); }
    bool Has(const QString& Line) const { return Log().contains(Line); }
    // Searches for the stem without regard to case, so "Chyba" and "chybí" both count as errors.
    QStringList Errors() const { return Log().filter(QStringLiteral("chyb"), Qt::CaseInsensitive); }

    // Declared first and therefore destroyed last: the folders are removed after the fixture has
    // given up its references to the engine.
    QTemporaryDir ClientDir, ServerDir;
    std::shared_ptr<TidaManager> Ida;
    std::shared_ptr<TSyncServer> Server = std::make_shared<TSyncServer>();
    std::shared_ptr<karbo::test::TProgressLines> Lines = std::make_shared<karbo::test::TProgressLines>();
    std::unique_ptr<TProgressPresenterScope> Scope;
    int Waits = 0;
};

class TAdmin : public karbo::test::TSysAdminDouble
{
public:
    TUserInfoRec GetInfo(TUserInfoKind Kind, uint32_t ID) override
    {
        // Only the server with the number 9 gets a name. Other numbers, and 9 under another kind,
        // stay unknown.
        TUserInfoRec rec = UnknownUserInfo(Kind, ID);
        if (Kind == uikServer && ID == 9)
            rec.Name = QStringLiteral("Centrála");
        return rec;
    }
};

class SyncTestDlgTest : public SyncTestCompareTest
{
public:
    void SetUp() override
    {
        // The base class creates Map, so it has to run before layers and user information are
        // given to it.
        SyncTestCompareTest::SetUp();
        Map->SetLayers(Layers);
        Map->SetSysAdmin(std::make_shared<TAdmin>());
    }
    std::shared_ptr<seltest::TLayersDouble> Layers = std::make_shared<seltest::TLayersDouble>();
    QStringList Messages;
    // Answers each message with true, so no window waits for a user. Messages is declared before
    // it because the lambda writes into that list and must not outlive it.
    TMessagePresenterScope Presenter{[this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool,
                                            bool, bool&) {
        Messages << Msg;
        return true;
    }};
};

} // namespace synctesttest
