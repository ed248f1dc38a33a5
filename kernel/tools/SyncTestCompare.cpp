/*
 * Compares a local table with the server's copy and collects what differs in Nodes, grouped by
 * table. CompareTable reports exceptions from CompareTableInside, which parses the server's table
 * head, gives up when type, version or record size disagree, compares the named streams and then
 * merges the records of both sides in index order. Server records come through TServerRecords,
 * which fetches a block only when the last one is used up. Requests go through Ask, which decides
 * whether to repeat, wait or stop. The head must come before the blocks, because its record count
 * bounds them. NextSyncAction and PopupSyncAction only choose a repair; they carry nothing out.
 */
#include "kernel/tools/SyncTestCompare.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/base/services/Asc.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/objects/GrfRoutines.h"

#include <QThread>

#include <vector>

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

QString Grouped(int64_t Value) { return FloatToStrGrouped(0, false, double(Value)); }

// Skips a text of a 32-bit byte length, checked against what is left.
void SkipText(TStreamReader& Rd)
{
    // Widened to 64 bits before the comparison: a length above 2147483647 held in a signed 32-bit
    // number would turn negative and pass the check.
    const int64_t n = int64_t(Rd.U32());
    if (n > Rd.Left())
        throw EidaException(idaTblCannotReadBlob);
    Rd.Skip(n);
}

// The next Count bytes as a stream of their own, checked against what is left.
IStreamPtr Part(TStreamReader& Rd, int64_t Count)
{
    // The count comes from a signed 64-bit field of the data, so a negative one has to be refused
    // separately; it would pass the test against what is left.
    if (Count < 0 || Count > Rd.Left())
        throw EidaException(idaTblCannotReadBlob);
    return NewMemoryIStream(Rd.Bytes(Count));
}

// The key text of a record: the object identifier of a graphic file, else the
// values of the active index's fields joined by "/".
QString KeyText(IidaTable& Table, void* Rec)
{
    if (Table.GetTableInfo().FileType == ftGrf) {
        const int kind = Table.FieldIndex(QStringLiteral("Kind"));
        const int level = Table.FieldIndex(QStringLiteral("Level"));
        const int specif = Table.FieldIndex(QStringLiteral("Specif"));
        const int number = Table.FieldIndex(QStringLiteral("Number"));
        // A missing field gives a negative position. If one of the four is missing, the identifier
        // cannot be built and the text falls back to the index fields below.
        if (kind >= 0 && level >= 0 && specif >= 0 && number >= 0)
            return GrfIdtToStr(TGrfIdt::Make(uint8_t(Table.GetTrueValue(Rec, kind).toInt()), uint16_t(Table.GetTrueValue(Rec, level).toInt()),
                                             Table.GetTrueValue(Rec, specif).toInt(),
                                             Table.GetTrueValue(Rec, number).toInt()));
    }
    // With no index found the text stays empty. Otherwise two index fields holding 12 and A give
    // "12/A".
    const int index = Table.IndexIndex(Table.GetActiveIndex());
    QStringList parts;
    if (index >= 0)
        for (int i = 0; i < Table.GetIndexFieldCount(index); ++i)
            parts << Table.GetValueAsString(Rec, Table.GetIndexFields(index, i));
    return parts.join(QLatin1Char('/'));
}

// One line per field: caption, "=" and value.
QString RecordText(IidaTable& Table, void* Rec)
{
    QStringList lines;
    const TidaFields fields = Table.GetFieldList();
    for (int i = 0; i < fields.size(); ++i)
        lines << Table.GetFieldCaption(i) + QLatin1Char('=') + Table.GetValueAsString(Rec, i);
    return lines.join(QLatin1Char('\r'));
}

// The server's records block by block, each block checked before it is read.
class TServerRecords
{
public:
    // Keeps a plain reference to the table, so the table must outlive this object. Announced
    // limits how many records all blocks together may deliver.
    TServerRecords(const IidaTablePtr& Table, uint32_t Announced, std::function<bool(IStreamPtr&)> Download)
        : FTable(*Table), FLeft(Announced), FDownload(std::move(Download)), FRec(Table)
    {
    }
    // Reads the next record into Rec(); false at the end or on a failure
    // (logged), which ends the server's side.
    bool Next()
    {
        // Once ended, the server's side stays ended, and further calls send no request.
        if (FEnded)
            return false;
        while (FInBlock == 0) {
            // FLeft is tested first, so a table announced with no records causes no request at
            // all.
            if (FLeft == 0 || !FDownload(FBlock)) {
                FEnded = true;
                return false;
            }
            QString error;
            uint32_t count = 0;
            // FLeft has already been lowered by the records read, so the limit shrinks with each
            // block: with 1000 announced and 400 read, the next block may hold at most 600.
            if (!FBlock || !OpenSyncRecordBlock(FBlock, FLeft, count, error)) {
                ProgressError(FBlock ? error : QStringLiteral("chyba při dekompresi záznamu"));
                FEnded = true;
                return false;
            }
            if (count == 0) {
                // An empty block ends the records the server has.
                FEnded = true;
                return false;
            }
            FInBlock = count;
        }
        FTable.RecordNull(FRec.Data());
        if (!FTable.RecordFromStream(FRec.Data(), FBlock)) {
            ProgressError(QStringLiteral("chyba při čtení záznamu ze serveru"));
            FEnded = true;
            return false;
        }
        --FInBlock;
        --FLeft;
        return true;
    }
    // One buffer serves all records, so whatever is needed from it must be taken before Next is
    // called again.
    void* Rec() { return FRec.Data(); }

private:
    IidaTable& FTable;
    uint32_t FLeft;
    uint32_t FInBlock = 0;
    bool FEnded = false;
    IStreamPtr FBlock;
    std::function<bool(IStreamPtr&)> FDownload;
    TidaRecordBuffer FRec;
};

} // namespace

// Reads the parts strictly in stored order, since each starts where the previous one ends. Damaged
// or short data ends in one general message; Head may then be partly filled and must not be used.
bool ReadSyncTableHead(const IStreamPtr& Data, TSyncTableHead& Head, QString& Error)
{
    if (!Data) {
        Error = QStringLiteral("Prázdná hlavička tabulky");
        return false;
    }
    try {
        Data->Seek(0, IStream::STREAM_SEEK_SET);
        TStreamReader rd = IdaStreamReader(*Data);
        SkipText(rd);
        // The readers of the definitions read from the current position and
        // leave the stream after what they read.
        Head.Info = ReadIdaTableInfo(Data);
        Head.Fields = ReadIdaFields(Data);
        // Read only to move the stream past the index definitions; without this the size below
        // would be taken from the middle of them.
        ReadIdaIndices(Data);
        // Relies on rd and Data sharing one position, so that rd goes on where the definition
        // readers stopped.
        const int64_t size = rd.I64();
        // The named streams get a stream of their own, so their reader cannot run into the data
        // behind them, and rd continues after them however much of it was read.
        const IStreamPtr streams = Part(rd, size);
        Head.Streams = ReadIdaStreams(streams);
        SkipText(rd);
        Head.RecordCount = rd.U32();
        return true;
    } catch (const std::exception&) {
        Error = QStringLiteral("Poškozená hlavička tabulky ze serveru");
        return false;
    }
}

// Decompresses Data in place and reads the count, leaving the stream at the first record for the
// caller to read on. When the count is too high, Count still holds the refused number, so callers
// must go by the result.
bool OpenSyncRecordBlock(const IStreamPtr& Data, uint32_t MaxCount, uint32_t& Count, QString& Error,
                         qsizetype Limit)
{
    Count = 0;
    if (!DecompressWholeStream(Data, Limit)) {
        Error = QStringLiteral("chyba při dekompresi záznamu");
        return false;
    }
    try {
        TStreamReader rd = IdaStreamReader(*Data);
        Count = rd.U32();
    } catch (const std::exception&) {
        Error = QStringLiteral("chyba při dekompresi záznamu");
        return false;
    }
    if (Count > MaxCount) {
        Error = QStringLiteral("Blok záznamů ze serveru obsahuje více záznamů, než ohlásila hlavička tabulky");
        return false;
    }
    return true;
}

// Steps through the four actions in a circle, skipping those whose data is missing. The order of
// the tests matters: a download without server data becomes an upload, which is then tested itself
// and becomes a delete if the client has no data either.
TSyncRepairAction NextSyncAction(const TSyncTestNodeData& Node)
{
    auto next = TSyncRepairAction((int(Node.Action) + 1) % 4);
    if (next == sraDownload && !Node.ServerData)
        next = sraUpload;
    if (next == sraUpload && !Node.ClientData)
        next = sraDelete;
    return next;
}

// Taking over the state of a side that lacks the item means deleting it on the other: tag 1 on a
// record the server does not have gives sraDelete.
TSyncRepairAction PopupSyncAction(const TSyncTestNodeData& Node, int Tag)
{
    switch (Tag) {
    case 1:
        return Node.ServerData ? sraDownload : sraDelete;
    case 2:
        return Node.ClientData ? sraUpload : sraDelete;
    case 3:
        return sraDelete;
    default:
        return sraNone;
    }
}

TSyncTestCompare::TSyncTestCompare(IAsc& Asc, const QString& DatabaseName) : FAsc(Asc), FDatabaseName(DatabaseName)
{
    // Waits about two seconds in 20 steps of 100 ms, so that an interruption is noticed quickly.
    // True means interrupted, false means ask again.
    WaitBusy = [] {
        for (int i = 0; i < 20; ++i) {
            ProgressIncrement(0);
            if (ProgressInterrupted())
                return true;
            QThread::msleep(100);
        }
        // Catches an interruption that came during the last sleep.
        return ProgressInterrupted();
    };
}

int TSyncTestCompare::DifferenceCount() const
{
    int n = 0;
    // Group nodes are only headings and are left out: one group with three records under it counts
    // as 3.
    for (const TSyncTestNodeData& node : Nodes)
        n += node.Kind != sdkGroup;
    return n;
}

void TSyncTestCompare::AddDifference(TSyncDiffKind Kind, const QString& TableName, const QString& Password,
                                     const QString& ClientText, const QString& ClientHint,
                                     const IStreamPtr& ClientData, const QString& ServerText,
                                     const QString& ServerHint, const IStreamPtr& ServerData)
{
    // The system information is kept by each side for itself.
    if (Kind == sdkStream && (ClientText == QLatin1String("SystemInfo") || ServerText == QLatin1String("SystemInfo")))
        return;
    // Only the latest group is looked at, so the differences of one table must be added in a row;
    // coming back to an earlier table would open a second group for it. A node belongs to its
    // group only by standing after it.
    if (FParent < 0 || Nodes[FParent].ClientText.compare(TableName, Qt::CaseInsensitive) != 0) {
        TSyncTestNodeData group;
        group.Kind = sdkGroup;
        group.TableName = TableName;
        group.Password = Password;
        group.ClientText = TableName;
        Nodes.append(group);
        FParent = int(Nodes.size()) - 1;
    }
    // Filled by position: both texts come first, then both hints, unlike the parameters, which go
    // side by side. A change in the order of the members must be followed here.
    TSyncTestNodeData node{Kind, TableName, Password, ClientText, ServerText, ClientHint, ServerHint, sraNone,
                           ClientData, ServerData};
    Nodes.append(node);
}

// Repeats Request until it delivers data or a final answer. Kinds 1 and 2 are reported here and
// end the request, so callers need not report them again; kind 4 means busy and is repeated
// without limit until the user interrupts.
TSyncTestCompare::TReply TSyncTestCompare::Ask(const std::function<bool(IStreamPtr&, TMsgType&, QString&)>& Request,
                                               IStreamPtr& Data, const QString& TableName)
{
    // Counts over the whole call; a busy answer in between does not reset it.
    int unknown = 0;
    for (;;) {
        TMsgType kind = mtErr;
        QString message;
        if (Request(Data, kind, message))
            return TReply::Data;
        switch (int(kind)) {
        case 1:
            ProgressError(message);
            return TReply::Error;
        case 2:
            ProgressWarning(message);
            return TReply::Warning;
        case 4:
            if (WaitBusy())
                return TReply::Interrupted;
            break;
        default:
            // The Part's loop would ask for ever; a server that keeps
            // answering nonsense ends this table instead.
            if (++unknown > UnknownRetries) {
                ProgressError(TableName + QStringLiteral(" - server neodpovídá: ") + message);
                return TReply::Error;
            }
        }
    }
}

// An exception ends only this table, so the caller can go on with the next one. Differences added
// before it stay in Nodes.
void TSyncTestCompare::CompareTable(const QString& TableName, const QString& Password)
{
    try {
        CompareTableInside(TableName, Password);
    } catch (const std::exception& e) {
        ProgressError(QString::fromLocal8Bit(e.what()));
    }
}

void TSyncTestCompare::CompareTableInside(const QString& TableName, const QString& Password)
{
    // Without a map or manager the table is null too, so all these cases end in the one error
    // below, with an empty reason when there is no manager.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaTablePtr table = ida ? ida->TableOpen(ida->GetDefaultSession(), FDatabaseName, TableName, Password)
                                   : nullptr;
    if (!table) {
        ProgressError(QStringLiteral("Chyab při otevření tabulky ") + TableName + QStringLiteral(" - ") +
                      (ida ? ida->GetLastErrorText() : QString()));
        return;
    }
    IStreamPtr headData;
    if (Ask([&](IStreamPtr& D, TMsgType& K, QString& M) { return FAsc.SyncDownloadTableHead(TableName, D, K, M); },
            headData, TableName) != TReply::Data)
        return;
    TSyncTableHead head;
    QString error;
    if (!ReadSyncTableHead(headData, head, error)) {
        ProgressError(TableName + QStringLiteral(" - ") + error);
        return;
    }
    const TidaTableInfo info = table->GetTableInfo();
    if (info.FileType != head.Info.FileType) {
        ProgressError(QStringLiteral("Neodpovídá typ souboru (klient: ") + IdaFileTypeName(info.FileType) +
                      QStringLiteral(" server: ") + IdaFileTypeName(head.Info.FileType));
        return;
    }
    if (info.Version.Major != head.Info.Version.Major || info.Version.Minor != head.Info.Version.Minor) {
        ProgressError(QStringLiteral("Neodpovídá verze souboru (klient: ") +
                      QString::asprintf("%d.%d", info.Version.Major, info.Version.Minor) + QStringLiteral(" server: ") +
                      QString::asprintf("%d.%d", head.Info.Version.Major, head.Info.Version.Minor));
        return;
    }
    // Server records are read into buffers laid out by the local table, so the size computed from
    // the server's fields must equal the local one.
    const int64_t serverSize = IdaRecordSize(head.Fields);
    if (int64_t(table->GetRecordSize()) != serverSize) {
        ProgressError(QStringLiteral("Neodpovídá velikost záznamu (klient: ") + QString::number(table->GetRecordSize()) +
                      QStringLiteral(" server: ") + QString::number(serverSize));
        return;
    }
    // Application name and comment do not affect how records are read, so a difference only warns
    // and the comparison goes on.
    if (info.AppName != head.Info.AppName)
        ProgressWarning(QStringLiteral("Neodpovídá aplikace (klient: ") + info.AppName + QStringLiteral(" server: ") +
                        head.Info.AppName);
    if (info.Comment != head.Info.Comment)
        ProgressWarning(QStringLiteral("Neodpovídá komentář (klient: ") + info.Comment + QStringLiteral(" server: ") +
                        head.Info.Comment);

    // Named streams.
    const IStreamPtr clientStreams = table->GetTableStreams();
    if (clientStreams)
        clientStreams->Seek(0, IStream::STREAM_SEEK_SET);
    const TIdaStreams client = ReadIdaStreams(clientStreams);
    auto side = [](const TIdaStream& S) -> QString {
        const int64_t size = S.Data ? int64_t(IdaStreamContent(S.Data).size()) : 0;
        return QStringLiteral("stream ") + Grouped(size) + QStringLiteral(" B");
    };
    auto findStream = [](const TIdaStreams& In, const QString& Name) {
        for (int i = 0; i < In.size(); ++i)
            if (In[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const TIdaStreams& serverStreams = head.Streams;
    for (const TIdaStream& c : client) {
        const int at = findStream(serverStreams, c.Name);
        const QString clientHint = side(c);
        // The missing side gets empty texts and null data; the null is what the choice of repair
        // action tests later.
        if (at < 0) {
            AddDifference(sdkStream, TableName, Password, c.Name, clientHint, c.Data, QString(), QString(), nullptr);
        } else if (CompareIStreams(c.Data, serverStreams[at].Data) != 0) {
            const TIdaStream& s = serverStreams[at];
            const QString serverHint = side(s);
            AddDifference(sdkStream, TableName, Password, c.Name, clientHint, c.Data, s.Name, serverHint, s.Data);
        }
    }
    // Streams present on both sides were compared above, so this pass adds only those the client
    // lacks.
    for (const TIdaStream& s : serverStreams)
        if (findStream(client, s.Name) < 0) {
            const QString serverHint = side(s);
            AddDifference(sdkStream, TableName, Password, QString(), QString(), nullptr, s.Name, serverHint, s.Data);
        }

    // Records: a merge of both sides in the local table's index order.
    const QString index = table->GetActiveIndex();
    TServerRecords server(table, head.RecordCount, [&](IStreamPtr& Block) {
        return Ask([&](IStreamPtr& D, TMsgType& K, QString& M) { return FAsc.SyncDownloadTableRecs(D, K, M); }, Block,
                   TableName) == TReply::Data;
    });
    // The total is the sum of both sides because a pair advances the progress by 2 and a single
    // record by 1. The server's count is capped at 1073741823 so that it fits an int with room for
    // the local count.
    ProgressInit(pmProgress, table->GetRecordCount() + int(std::min<uint32_t>(head.RecordCount, INT32_MAX / 2)),
                 TableName, AbortQuestion);
    const TProgressDoneGuard progressDone;
    ProgressInfo(QStringLiteral("Porovnávám ") + TableName);
    TidaRecordBuffer clientRec(table);
    auto readClient = [&](bool Advance) {
        table->RecordNullDynFields(clientRec.Data());
        if (Advance ? !table->Next() : !table->First())
            return false;
        return table->RecordRead(clientRec.Data(), true);
    };
    bool haveClient = readClient(false);
    bool haveServer = server.Next();
    int differences = 0;
    // Copies the record out as key, text and stream; this must happen before that side moves on,
    // because its buffer is then overwritten.
    auto sideOf = [&](void* Rec, QString& Text, QString& Hint) {
        Text = KeyText(*table, Rec);
        Hint = RecordText(*table, Rec);
        return table->RecordToStream(Rec, true);
    };
    // With client keys 1, 2, 4 and server keys 2, 3, 4, key 1 is client only, 2 and 4 are pairs
    // and 3 is server only; the progress moves by 1+2+1+2 = 6, the sum of both counts. An
    // interruption keeps the differences found so far.
    while ((haveClient || haveServer) && !ProgressInterrupted()) {
        int order = 0; // <0 client only, >0 server only, 0 both
        if (haveClient && haveServer) {
            const TValueRelationship r = table->RecordCompareIndexFields(clientRec.Data(), server.Rec(), index);
            order = r < 0 ? -1 : (r > 0 ? 1 : 0);
        } else
            order = haveClient ? -1 : 1;
        QString ct, ch, st, sh;
        if (order < 0) {
            const IStreamPtr cd = sideOf(clientRec.Data(), ct, ch);
            AddDifference(sdkRecord, TableName, Password, ct, ch, cd, QString(), QString(), nullptr);
            ++differences;
            haveClient = readClient(true);
            ProgressIncrement(1);
        } else if (order > 0) {
            const IStreamPtr sd = sideOf(server.Rec(), st, sh);
            AddDifference(sdkRecord, TableName, Password, QString(), QString(), nullptr, st, sh, sd);
            ++differences;
            haveServer = server.Next();
            ProgressIncrement(1);
        } else {
            // Equal keys only pair the records; the contents decide whether there is a difference,
            // and equal pairs leave no node.
            if (table->RecordCompare(clientRec.Data(), server.Rec(), false) != 0) {
                const IStreamPtr cd = sideOf(clientRec.Data(), ct, ch);
                const IStreamPtr sd = sideOf(server.Rec(), st, sh);
                AddDifference(sdkRecord, TableName, Password, ct, ch, cd, st, sh, sd);
                ++differences;
            }
            haveClient = readClient(true);
            haveServer = server.Next();
            ProgressIncrement(2);
        }
    }
    // Counts record differences only; differing streams are in Nodes but not in this number.
    if (differences > 0)
        ProgressWarning(QStringLiteral("Nalezeno ") + Grouped(differences) + QStringLiteral(" rozdílů"));
}
