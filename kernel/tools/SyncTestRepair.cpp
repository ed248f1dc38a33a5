/*
 * Carries out the actions chosen in the synchronisation test: Run walks the nodes, opens the table
 * a record difference names and hands both to RepairRecord, which rebuilds the two sides from
 * their streams through TSideRecord and writes to the table, the archive or both. One transaction,
 * begun with the first opened table, spans the walk. The order at its end matters: the archive
 * step closes, the transaction commits, and then the flags are returned. SyncNodesLeft turns those
 * flags into the list that stays.
 */
#include "kernel/tools/SyncTestRepair.h"
#include "kernel/tools/MarkedSavePoint.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/ArchiveMarks.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"

#include <memory>

const QString SyncRepairRight = QStringLiteral("Tools\\Grf\\ActiveFile\\SyncTest\\Repair");

namespace {

const QString Caption = QStringLiteral("Oprava synchonizace");
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

// One side of a difference rebuilt as a record of the table; Present is
// false when the side has no data.
class TSideRecord
{
public:
    TSideRecord(const IidaTablePtr& Table, const IStreamPtr& Data) : FTable(Table), FBuffer(Table)
    {
        if (!Data)
            return;
        // A stream keeps its position between uses, so it is rewound before the record is read
        // from it.
        Data->Seek(0, IStream::STREAM_SEEK_SET);
        FPresent = true;
        FRead = FTable->RecordFromStream(FBuffer.Data(), Data);
    }
    TSideRecord(const TSideRecord&) = delete;
    TSideRecord& operator=(const TSideRecord&) = delete;

    bool Present() const { return FPresent; }
    // False when the side's image did not read back as a record.
    bool Read() const { return !FPresent || FRead; }
    // Null stands for an absent side; RepairRecord passes it on to the archive as a missing old or
    // new record.
    void* Data() { return FPresent ? FBuffer.Data() : nullptr; }

private:
    IidaTablePtr FTable;
    TidaRecordBuffer FBuffer;
    bool FPresent = false;
    bool FRead = false;
};

} // namespace

TSyncTestRepair::TSyncTestRepair(const QString& DatabaseName) : FDatabaseName(DatabaseName) {}

bool TSyncTestRepair::RepairRecord(const IidaTablePtr& Table, const TSyncTestNodeData& Node)
{
    const QString name = Table->GetName();
    TSideRecord client(Table, Node.ClientData);
    TSideRecord server(Table, Node.ServerData);
    // Both sides are checked before the first write, so an unreadable image leaves the table and
    // the archive untouched.
    if (!client.Read() || !server.Read()) {
        ProgressError(name + QStringLiteral(" - chyba při čtení záznamu ") +
                      (Node.ClientText.isEmpty() ? Node.ServerText : Node.ClientText));
        return false;
    }
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    switch (Node.Action) {
    case sraDownload:
        if (!server.Present())
            return true;
        if (client.Present()) {
            // Seek finds the row by the client's record and RecordModify then overwrites that row,
            // so the seek must come first. Without a client record there is no row to find and the
            // server's record is added instead.
            if (!Table->Seek(client.Data(), true, 0, rdForward) || !Table->RecordModify(server.Data(), true)) {
                ProgressError(name + QStringLiteral(" - chyba při změně záznamu ") + Node.ClientText);
                return false;
            }
        } else if (!Table->RecordAdd(server.Data())) {
            ProgressError(name + QStringLiteral(" - chyba při přidání záznamu ") + Node.ServerText);
            return false;
        }
        return true;
    case sraUpload:
        // The client's table already holds the wanted version, so only the archive is written: the
        // server's record as the old state, the client's as the new one. The old state is null
        // when the server has no such record.
        if (archive && client.Present())
            archive->MemoryDb(Table, TGrfIdt(), server.Data(), client.Data());
        return true;
    case sraDelete:
        // A record on both sides is deleted from the table and then noted in the archive; one only
        // the client has needs just the deletion, one only the server has just the archive record.
        if (client.Present() && (!Table->Seek(client.Data(), true, 0, rdForward) || !Table->RecordDelete())) {
            ProgressError(name + QStringLiteral(" - chyba při mazání záznamu ") + Node.ClientText);
            return false;
        }
        if (archive && server.Present())
            archive->MemoryDb(Table, TGrfIdt(), server.Data(), nullptr);
        return true;
    case sraNone:
        break;
    }
    return true;
}

QList<bool> TSyncTestRepair::Run(const QList<TSyncTestNodeData>& Nodes)
{
    // Every flag starts as false, so nodes the walk never reaches stay on the list.
    QList<bool> done(Nodes.size(), false);
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    ProgressInit(pmProgress, int(Nodes.size()), Caption, AbortQuestion);
    const TProgressDoneGuard progressDone;
    // The repair's transaction, begun with the first table: every shared
    // table of the file lives in the client's one database. The archive
    // step is closed before it commits, so that its records are stored with
    // the changes they describe.
    std::unique_ptr<TWriteTransaction> transaction;
    IidaTablePtr table;
    bool broken = false;
    {
        const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        const TArchiveMemoryBlock step(Caption, {FDatabaseName}, admin ? admin->ActiveUser() : 0,
                                       asc ? asc->ServerTime() : 0);
        try {
            for (int i = 0; i < Nodes.size(); ++i) {
                const TSyncTestNodeData& node = Nodes[i];
                if (node.Kind == sdkRecord) {
                    // The open table is reused while the name stays the same apart from case, so
                    // nodes sorted by table open each table once.
                    if (!table || table->GetName().compare(node.TableName, Qt::CaseInsensitive) != 0) {
                        table = ida ? ida->TableOpen(ida->GetDefaultSession(), FDatabaseName, node.TableName,
                                                     node.Password)
                                    : nullptr;
                        if (!table) {
                            ProgressError(QStringLiteral("Chyba při otevření tabulky ") + node.TableName +
                                          QStringLiteral(" - ") + (ida ? ida->GetLastErrorText() : QString()));
                            break;
                        }
                        if (!transaction) {
                            transaction = std::make_unique<TWriteTransaction>(table);
                            if (!transaction->Started()) {
                                const IidaDatabasePtr db = table->GetDatabase();
                                ProgressError(Caption + QStringLiteral(" - databáze ") + FDatabaseName +
                                              QStringLiteral(" nepřijímá zápis - ") +
                                              (db ? db->GetLastErrorText() : QString()));
                                break;
                            }
                        }
                    }
                    // A record difference without an action keeps its false flag and so remains
                    // listed.
                    if (node.Action != sraNone) {
                        TMarkedSavePoint writes(table->GetDatabase(), archive);
                        // The order is the rule here: no change without a save point, and Keep
                        // only after the change succeeded. A false from any of the three leaves
                        // the difference on the list.
                        done[i] = writes.Started() && RepairRecord(table, node) && writes.Keep();
                    }
                } else if (node.Kind == sdkStream) {
                    // Nothing is carried out for a stream; with an action it
                    // leaves the list all the same.
                    done[i] = node.Action != sraNone;
                }
                if (OnNodeDone)
                    OnNodeDone(i);
                ProgressIncrement(1);
                // The interrupt is looked at only after a node is finished, so it never splits a
                // difference; what was done before it is still committed.
                if (ProgressInterrupted())
                    break;
            }
        } catch (const std::exception& e) {
            // Nothing of a walk that broke off this way is kept.
            ProgressError(Caption + QStringLiteral(" - ") + QString::fromLocal8Bit(e.what()));
            broken = true;
        }
    }
    if (broken) {
        // Dropped without Commit, and all flags are returned as false, those of stream differences
        // included.
        transaction.reset();
        return QList<bool>(Nodes.size(), false);
    }
    if (transaction && !transaction->Commit()) {
        const IidaDatabasePtr db = table ? table->GetDatabase() : nullptr;
        ProgressError(Caption + QStringLiteral(" - změny nelze uložit - ") +
                      (db ? db->GetLastErrorText() : QString()));
        // A failed commit stored no record change, so the record flags are taken back. Stream
        // flags stay, since they never depended on the database.
        for (int i = 0; i < Nodes.size(); ++i)
            if (Nodes[i].Kind == sdkRecord)
                done[i] = false;
    }
    return done;
}

QList<TSyncTestNodeData> SyncNodesLeft(const QList<TSyncTestNodeData>& Nodes, const QList<bool>& Done)
{
    QList<TSyncTestNodeData> left;
    // Index in left of the last group appended, -1 before the first. If it is also the last
    // element, the group is still empty. For G1, a (done), G2, b (not done): at G2 the index 0
    // equals size - 1, so G1 goes; b then follows G2 and both stay.
    int group = -1;
    for (int i = 0; i < Nodes.size(); ++i) {
        if (Nodes[i].Kind == sdkGroup) {
            // A group is dropped again when no difference follows it.
            if (group >= 0 && group == left.size() - 1)
                left.removeLast();
            left.append(Nodes[i]);
            group = int(left.size()) - 1;
            continue;
        }
        // value() answers false beyond the end of Done, so a node without a flag is kept.
        if (!Done.value(i))
            left.append(Nodes[i]);
    }
    // The last group has no successor to trigger the check in the loop, so it is made once more
    // here.
    if (group >= 0 && group == left.size() - 1)
        left.removeLast();
    return left;
}
