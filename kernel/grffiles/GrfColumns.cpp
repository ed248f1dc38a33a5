/*
 * Supplies texts and look-ups about records of graphic files: their locks, the active selection,
 * linked documents and the levels table. During a run over many records, RowsRunBlock numbers the
 * current block, and the lock and selection answers are kept per thread for that block; outside a
 * run it gives 0 and the managers are asked each time. The services come from Map or the layer,
 * and where one is missing the functions for locks, selection and levels return an empty result.
 */
#include "kernel/grffiles/GrfColumns.h"
#include "kernel/grffiles/GrfLayerQuery.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/WizardDecode.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <map>
#include <tuple>

namespace {

// The kind of the levels table among the definitions of a graphic file.
constexpr uint8_t LevelsKind = 128;
// Every document type, under any topic.
const QString AnyTopic = QStringLiteral("*");

// The colon stands only between two texts that are both there: "a" and "b" give "a: b", "a" and an
// empty text give "a".
QString JoinNonEmpty(const QString& A, const QString& B)
{
    if (A.isEmpty())
        return B;
    return B.isEmpty() ? A : A + QStringLiteral(": ") + B;
}

} // namespace

IGrfLayerQueryPtr GrfLayerQuery() { return std::dynamic_pointer_cast<IGrfLayerQuery>(GrfLayer()); }

namespace {

// The locks of one table as a run over its records read them for its
// current block (TRowsRun): one read of the lock manager, then look-ups.
struct TBlockLocks
{
    uint64_t Block = 0;
    std::weak_ptr<ILockMgr> Manager;
    QString DatabaseName, TableName;
    bool Read = false;
    std::map<std::tuple<uint8_t, uint16_t, int32_t, int32_t>, std::pair<TLockType, TLockRec>> Locks;
};
thread_local TBlockLocks BlockLocks;

// Finds the lock of one record, from the block's map when there is one. Rec is filled from the map
// only when a lock is found, so it counts only for a result other than ltUnlocked.
TLockType LockInfo(const ILockMgrPtr& Locks, const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                   TLockRec& Rec)
{
    const uint64_t block = RowsRunBlock();
    if (block == 0)
        return Locks->Info(DatabaseName, TableName, Idt, Rec);
    TBlockLocks& b = BlockLocks;
    // Managers are compared by ownership: neither ordered before the other means the same one. The
    // weak pointer keeps the control block, so a new manager at the address of a deleted one is
    // not taken for it. Names are compared exactly; another case only costs a new read.
    if (b.Block != block || b.Manager.owner_before(Locks) || Locks.owner_before(b.Manager) || b.DatabaseName != DatabaseName || b.TableName != TableName) {
        b.Block = block;
        b.Manager = Locks;
        b.DatabaseName = DatabaseName;
        b.TableName = TableName;
        b.Locks.clear();
        QList<std::pair<TLockType, TLockRec>> all;
        // A failed read is remembered too. For the rest of the block each record then goes to Info
        // by itself, and TableInfo is not tried again.
        b.Read = Locks->TableInfo(DatabaseName, TableName, all);
        for (const auto& l : std::as_const(all))
            b.Locks.emplace(std::make_tuple(l.second.Idt.Kind, l.second.Idt.Level, l.second.Idt.Specif,
                                            l.second.Idt.Number),
                            l);
    }
    if (!b.Read)
        return Locks->Info(DatabaseName, TableName, Idt, Rec);
    const auto it = b.Locks.find(std::make_tuple(Idt.Kind, Idt.Level, Idt.Specif, Idt.Number));
    if (it == b.Locks.end())
        return ltUnlocked;
    Rec = it->second.second;
    return it->second.first;
}

} // namespace

// Gives no value when the record is not locked or there is no lock manager. For a permanent lock
// the text names the holder: "vlastní" for the active user, otherwise the user's name, or the
// number if there is no name. User 17 without a name and with the description "x" gives "17: x".
std::optional<QString> GrfLockText(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt)
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    const ILockMgrPtr locks = tools ? tools->GetLock() : nullptr;
    if (!locks)
        return std::nullopt;
    TLockRec lock;
    switch (LockInfo(locks, DatabaseName, TableName, Idt, lock)) {
    case ltTemporary:
        return QStringLiteral("dočasný");
    case ltPermanent: {
        const ISysAdminMgrPtr sysAdmin = Map->GetSysAdmin();
        QString holder;
        if (sysAdmin && lock.LockUser == sysAdmin->ActiveUser())
            holder = QStringLiteral("vlastní");
        else {
            holder = sysAdmin ? sysAdmin->GetUserName(lock.LockUser) : QString();
            if (holder.isEmpty())
                holder = QString::number(lock.LockUser);
        }
        return JoinNonEmpty(holder, lock.Description);
    }
    case ltUnlocked:
        break;
    }
    return std::nullopt;
}

namespace {

// The layer's active file and selection as a run over many records read them
// for its current block (TRowsRun): the layer is asked once a block.
struct TBlockSelection
{
    uint64_t Block = 0;
    QString ActiveTable;
    std::weak_ptr<ISelectFile> File;
};
thread_local TBlockSelection BlockSelection;

// Returns the thread's own record, which the next call may overwrite, so the reference is for
// immediate use. The weak pointer does not keep the selection alive after the run.
const TBlockSelection& activeSelection()
{
    const uint64_t block = RowsRunBlock();
    TBlockSelection& b = BlockSelection;
    // An expired pointer also covers a layer without a selection file, so in that case the layer
    // is asked again for each record. Block 0 is not a key and leads to a fresh read every time.
    if (block != 0 && b.Block == block && !b.File.expired())
        return b;
    const IGrfLayerQueryPtr layer = GrfLayerQuery();
    b.Block = block;
    b.ActiveTable = layer ? layer->GetActiveTableName() : QString();
    b.File = layer ? layer->GetSelectFile() : nullptr;
    return b;
}

} // namespace

ISelectFilePtr GrfActiveSelection() { return activeSelection().File.lock(); }

// Table and file were read from the layer together, so the selection is handed out only for the
// table it was read with. The names compare without regard to case.
ISelectFilePtr GrfActiveSelectionOf(const QString& TableName)
{
    const TBlockSelection& b = activeSelection();
    return SameText(TableName, b.ActiveTable) ? b.File.lock() : nullptr;
}

int GrfDocumentCount(IDocumentLinkFile& Docs, const TGrfIdt& Idt)
{
    return Docs.CountDocs(Idt, AllDocumentTypes, AnyTopic);
}

QString GrfDocumentNames(IDocumentLinkFile& Docs, const TGrfIdt& Idt)
{
    QStringList names;
    for (const TDocumentObjectRec& doc : Docs.ReadDocs(Idt, AllDocumentTypes, AnyTopic))
        names << doc.Head.SourceName;
    return names.join(QStringLiteral("; "));
}

std::shared_ptr<IObjLevels> GrfCachedLevels(TLayerType LayerType, const QString& DatabaseName,
                                            const QString& TableName, const QString& Password)
{
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    if (!cache)
        return nullptr;
    // With CanCreate set, a table without stored levels gets a new object, which the cache does
    // not keep. The result is null when there is no cache, when the request fails or when the
    // object is not an IObjLevels.
    return std::dynamic_pointer_cast<IObjLevels>(
        cache->CreateDefinition(LayerType, DatabaseName, TableName, Password, LevelsKind, 0, 0, true));
}
