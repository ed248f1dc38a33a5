/*
 * Decides who may lock and unlock a record, and answers whether a record is locked and by whom.
 * Temporary locks live in FTable and permanent ones in FPermanent, both behind the TLockStore
 * interface: TLockTable keeps them in memory under a mutex, TLockFileStore in the lock table of
 * one database. TLockMgr asks both stores through Info, and the calls that take or release a lock
 * start from that answer; when taking one, the store's PutIfFree has the last word, as it tests
 * and writes in one step. Activate connects the stores that depend on the server client and
 * Deactivate lets them go. FLastMsg carries the outcome of the last test, taking or release as
 * text for the user.
 */
#include "kernel/server/LockMgr.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/server/LockFile.h"
#include "kernel/users/ServerMakers.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace {

// A temporary lock holds for half a day.
constexpr TDateTime cTemporaryLock = 0.5;
// A permanent lock expiring after 30 December 2999 00:00 has no end.
constexpr TDateTime cEndlessAfter = PermanentLockNoExpiry - 1.0;

// Tuples compare field by field from the left, which is the key order of the "Idt" index: (1, 0,
// 0, 9) comes before (1, 0, 1, 0).
auto KeyTuple(const TGrfIdt& Idt)
{
    return std::make_tuple(Idt.Kind, Idt.Level, Idt.Specif, Idt.Number);
}

// Permanent locks of one database in its lock table; other databases have
// none.
class TLockFileStore : public TLockStore
{
public:
    // File must not be null, because the methods use it without a test; Activate builds a store
    // only from a table it managed to attach.
    TLockFileStore(QString DatabaseName, ILockFilePtr File)
        : FDatabaseName(std::move(DatabaseName)), FFile(std::move(File))
    {
    }

    std::optional<TLockRec> Find(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                 TDateTime Now) override
    {
        return FindInForce(DatabaseName, TableName, Idt, [Now] { return Now; });
    }
    std::optional<TLockRec> FindInForce(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                        const std::function<TDateTime()>& Clock) override
    {
        TLockRec rec;
        // The order of the tests matters: the clock is asked last, only once a record has been
        // found. An expired record counts as no lock but stays in the table.
        if (!SameText(DatabaseName, FDatabaseName) || !FFile->Read(TableName, Idt, rec) || rec.ExpireTime <= Clock())
            return std::nullopt;
        // Gives back the caller's spelling of the name, which may differ from the file's where
        // SameText takes them as equal.
        rec.DatabaseName = DatabaseName;
        return rec;
    }
    bool Put(const TLockRec& Lock) override { return SameText(Lock.DatabaseName, FDatabaseName) && FFile->Write(Lock); }
    bool PutIfFree(const TLockRec& Lock, TDateTime Now, const TMayReplace& MayReplace,
                   std::optional<TLockRec>& Holder) override
    {
        // Needed here as well as in WriteIfFree, which is not reached when the database is another
        // one.
        Holder.reset();
        if (!SameText(Lock.DatabaseName, FDatabaseName) || !FFile->WriteIfFree(Lock, Now, MayReplace, Holder)) {
            if (Holder)
                Holder->DatabaseName = Lock.DatabaseName;
            return false;
        }
        return true;
    }
    bool Remove(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt) override
    {
        return SameText(DatabaseName, FDatabaseName) && FFile->Delete(TableName, Idt);
    }
    bool Clear(const QString& DatabaseName, const QString& TableName, const TGrfIdt& MinIdt,
               const TGrfIdt& MaxIdt) override
    {
        // Another database has nothing to clear here, so that counts as success, whereas Put and
        // Remove answer false for it.
        return !SameText(DatabaseName, FDatabaseName) || FFile->Clear(TableName, MinIdt, MaxIdt);
    }
    bool List(const QString& DatabaseName, const QString& TableName, QList<TLockRec>& Locks) override
    {
        if (!SameText(DatabaseName, FDatabaseName))
            return true;
        // The caller's list may already have entries; ReadTable appends, so the database name is
        // set only from this position on.
        const qsizetype from = Locks.size();
        if (!FFile->ReadTable(TableName, Locks))
            return false;
        for (qsizetype i = from; i < Locks.size(); ++i)
            Locks[i].DatabaseName = DatabaseName;
        return true;
    }
    // The locks of another database are surely not here: their records need
    // no look into the lock table.
    bool MayHold(const QString& DatabaseName, const QString&) override
    {
        return SameText(DatabaseName, FDatabaseName);
    }

private:
    QString FDatabaseName;
    ILockFilePtr FFile;
};

} // namespace

// Both ends belong to the range, and whole keys are compared rather than single fields: (1, 5, 0,
// 0) lies between (1, 0, 0, 0) and (2, 0, 0, 0), although its Level exceeds both. If MinIdt is
// greater than MaxIdt, nothing matches.
bool IdtInRange(const TGrfIdt& Idt, const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt)
{
    return KeyTuple(MinIdt) <= KeyTuple(Idt) && KeyTuple(Idt) <= KeyTuple(MaxIdt);
}

// Does not lock FLock itself: the caller must hold it, and the index is good only until the list
// changes or the mutex is released. The numbers are compared before the texts because that is
// cheaper in a linear search.
int TLockTable::IndexOf(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt) const
{
    for (int i = 0; i < FLocks.size(); ++i) {
        const TLockRec& l = FLocks.at(i);
        if (l.Idt == Idt && SameText(l.DatabaseName, DatabaseName) && SameText(l.TableName, TableName))
            return i;
    }
    return -1;
}

std::optional<TLockRec> TLockTable::Find(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                         TDateTime Now)
{
    QMutexLocker lock(&FLock);
    const int i = IndexOf(DatabaseName, TableName, Idt);
    if (i < 0)
        return std::nullopt;
    // An expired lock is dropped when a lookup meets it. A lock ending exactly at Now has expired.
    if (FLocks.at(i).ExpireTime <= Now) {
        FLocks.removeAt(i);
        return std::nullopt;
    }
    // The copy is made before the mutex is released, so the caller never refers into the shared
    // list.
    return FLocks.at(i);
}

// Overwrites whatever lock the record has, whoever holds it. Replacing in place keeps one entry
// per record, which IndexOf relies on as it stops at the first match.
bool TLockTable::Put(const TLockRec& Lock)
{
    QMutexLocker lock(&FLock);
    const int i = IndexOf(Lock.DatabaseName, Lock.TableName, Lock.Idt);
    if (i >= 0)
        FLocks[i] = Lock;
    else
        FLocks.append(Lock);
    return true;
}

bool TLockTable::PutIfFree(const TLockRec& Lock, TDateTime Now, const TMayReplace& MayReplace,
                           std::optional<TLockRec>& Holder)
{
    Holder.reset();
    // Held over both the test and the write, so two threads cannot both find the record free.
    QMutexLocker lock(&FLock);
    const int i = IndexOf(Lock.DatabaseName, Lock.TableName, Lock.Idt);
    if (i < 0) {
        FLocks.append(Lock);
        return true;
    }
    // A reference into the list, and MayReplace runs while it is in use with the mutex held; the
    // callback must therefore not change this table.
    const TLockRec& held = FLocks.at(i);
    if (held.ExpireTime > Now && !(MayReplace && MayReplace(held))) {
        Holder = held;
        return false;
    }
    // Here the old lock has expired or may be replaced, so the new one takes its place.
    FLocks[i] = Lock;
    return true;
}

// True even when no lock matched, unlike Remove, which reports a missing lock as false.
bool TLockTable::Clear(const QString& DatabaseName, const QString& TableName, const TGrfIdt& MinIdt,
                       const TGrfIdt& MaxIdt)
{
    QMutexLocker lock(&FLock);
    FLocks.removeIf([&](const TLockRec& l) {
        return SameText(l.DatabaseName, DatabaseName) && SameText(l.TableName, TableName) &&
               IdtInRange(l.Idt, MinIdt, MaxIdt);
    });
    return true;
}

bool TLockTable::Remove(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt)
{
    QMutexLocker lock(&FLock);
    const int i = IndexOf(DatabaseName, TableName, Idt);
    if (i < 0)
        return false;
    FLocks.removeAt(i);
    return true;
}

// Expired locks count too, so true only means that a lookup is worthwhile, while false means the
// table has no entry at that moment.
bool TLockTable::MayHold(const QString& DatabaseName, const QString& TableName)
{
    QMutexLocker lock(&FLock);
    return std::any_of(FLocks.cbegin(), FLocks.cend(), [&](const TLockRec& l) {
        return SameText(l.TableName, TableName) && SameText(l.DatabaseName, DatabaseName);
    });
}

// Appends expired locks as well; TLockMgr::TableInfo sorts them out by the server's clock.
bool TLockTable::List(const QString& DatabaseName, const QString& TableName, QList<TLockRec>& Locks)
{
    QMutexLocker lock(&FLock);
    for (const TLockRec& l : std::as_const(FLocks))
        if (SameText(l.TableName, TableName) && SameText(l.DatabaseName, DatabaseName))
            Locks.append(l);
    return true;
}

// Goes by the session alone, across databases, tables and users.
void TLockTable::RemoveSession(int32_t Owner)
{
    QMutexLocker lock(&FLock);
    FLocks.removeIf([Owner](const TLockRec& l) { return l.Owner == Owner; });
}

// Includes expired locks that no lookup has met yet.
int TLockTable::Count()
{
    QMutexLocker lock(&FLock);
    return int(FLocks.size());
}

// Created on the first call and shared by the managers that were given no table, so that they see
// one another's temporary locks within the process.
TLockTablePtr ProcessLockTable()
{
    static const TLockTablePtr table = std::make_shared<TLockTable>();
    return table;
}

namespace {

// A static inside the function is constructed on first use, so registering works even while other
// files' globals are still being initialised.
TServerMakers<TLockStore>& SharedStores()
{
    static TServerMakers<TLockStore> makers;
    return makers;
}

} // namespace

void RegisterSharedLockStores(const QString& ServerAddress, TSharedLockStoreMaker Maker)
{
    SharedStores().Register(ServerAddress, std::move(Maker));
}

TLockStorePtr SharedLockStore(const QString& ServerAddress, int32_t Cid)
{
    return SharedStores().Find(ServerAddress, Cid);
}

// FTableChosen reads the member FTable, not the parameter, so FTable has to be declared before it
// in the class. It is true when no table was passed in, and then Activate and Deactivate may
// exchange the table.
TLockMgr::TLockMgr(TLockStorePtr Table, TActiveUserProc ActiveUser, TUserNameProc UserName, TOwnerProc Owner,
                   TLockStorePtr Permanent)
    : FTable(std::move(Table)), FTableChosen(!FTable), FPermanent(std::move(Permanent)),
      FActiveUser(std::move(ActiveUser)), FUserName(std::move(UserName)), FOwner(std::move(Owner))
{
    // Fills the gap only after FTableChosen has recorded that nothing was given.
    if (!FTable)
        FTable = ProcessLockTable();
}

void TLockMgr::Activate()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // A server shared by several machines keeps the temporary locks where
    // every client sees them; the process's table would keep them apart.
    if (FTableChosen && asc)
        if (TLockStorePtr shared = SharedLockStore(asc->ServerAddress(), asc->OwnCID()))
            FTable = std::move(shared);
    // Keeps a store given to the constructor, and one attached by an earlier call, so activating
    // twice attaches once.
    if (FPermanent)
        return;
    // Without a server client there is no database name, and the manager goes on with temporary
    // locks only.
    const QString database = asc ? asc->GetDbProxy(ltGrf) : QString();
    if (database.isEmpty())
        return;
    if (ILockFilePtr file = TLockFile::Attach(database, cLocksTable, true)) {
        FPermanent = std::make_shared<TLockFileStore>(database, std::move(file));
        // Set only for a store made here; it tells Deactivate what it may drop.
        FPermanentAttached = true;
    }
}

void TLockMgr::Deactivate()
{
    // Returns to the process's table; locks already placed in a shared store are not moved over.
    if (FTableChosen)
        FTable = ProcessLockTable();
    // A permanent store given to the constructor stays in use.
    if (!FPermanentAttached)
        return;
    FPermanent.reset();
    FPermanentAttached = false;
}

// Clears both kinds of lock in the range, without asking who holds them.
void TLockMgr::Clear(const QString& DatabaseName, const QString& TableName, const TGrfIdt& MinIdt,
                     const TGrfIdt& MaxIdt)
{
    FTable->Clear(DatabaseName, TableName, MinIdt, MaxIdt);
    if (FPermanent)
        FPermanent->Clear(DatabaseName, TableName, MinIdt, MaxIdt);
}

// A function given to the constructor takes precedence over the service from Map; owner and
// userName follow the same pattern. Without either the user is 0.
uint32_t TLockMgr::activeUser() const
{
    if (FActiveUser)
        return FActiveUser();
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    return sysAdmin ? sysAdmin->ActiveUser() : 0;
}

int32_t TLockMgr::owner() const
{
    if (FOwner)
        return FOwner();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->OwnCID() : 0;
}

// With no source of names the number itself is shown, so user 17 appears as "17".
QString TLockMgr::userName(uint32_t UserID) const
{
    if (FUserName)
        return FUserName(UserID);
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    return sysAdmin ? sysAdmin->GetUserName(UserID) : QString::number(UserID);
}

TDateTime TLockMgr::serverNow() const
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->ServerTime() : Now();
}

// User and session must both match: the same user in a second session counts as a stranger. This
// suits temporary locks only, because the lock table does not store the session of a permanent
// one.
bool TLockMgr::IsOwn(const TLockRec& Lock) const
{
    return Lock.LockUser == activeUser() && Lock.Owner == owner();
}

QString TLockMgr::HolderText(const TLockRec& Lock) const
{
    QString text = QStringLiteral("uzamčeno uživatelem ") + userName(Lock.LockUser) + QStringLiteral(" (od ") +
                   DateTimeToStr(Lock.LockTime) + QLatin1Char(')');
    if (!Lock.Description.isEmpty())
        text += QStringLiteral(" z důvodu ") + Lock.Description;
    return text;
}

// The limit lies one day before PermanentLockNoExpiry, so a lock with that value reads "trvale",
// while one ending exactly at the limit still reads "do" with its date.
QString TLockMgr::RefusalText(const TLockRec& Lock, bool Temporary) const
{
    if (Temporary)
        return QStringLiteral("dočasně ") + HolderText(Lock);
    return (Lock.ExpireTime > cEndlessAfter ? QStringLiteral("trvale")
                                            : QStringLiteral("do ") + DateTimeToStr(Lock.ExpireTime)) +
           QLatin1Char(' ') + HolderText(Lock);
}

// Rec is filled only when a lock is reported. The temporary store is asked first, so a record with
// both locks answers ltTemporary and its permanent lock shows only once the temporary one is gone.
TLockType TLockMgr::Info(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                         TLockRec& Rec)
{
    // Most tables hold no lock at all: their records are answered without
    // a look at each store and without reading the clock.
    // The server's clock is a request of its own, and a list asks for the
    // lock of every row it shows or exports, most of them unlocked: it is
    // read once, and only by a store that has a lock to compare with it.
    std::optional<TDateTime> now;
    // Both stores get this same function, so they compare with one moment. It captures local
    // variables by reference and must not be kept beyond this call.
    const std::function<TDateTime()> clock = [&] {
        if (!now)
            now = serverNow();
        return *now;
    };
    if (FTable->MayHold(DatabaseName, TableName))
        if (const auto lock = FTable->FindInForce(DatabaseName, TableName, Idt, clock)) {
            Rec = *lock;
            return ltTemporary;
        }
    if (FPermanent && FPermanent->MayHold(DatabaseName, TableName))
        if (const auto lock = FPermanent->FindInForce(DatabaseName, TableName, Idt, clock)) {
            Rec = *lock;
            return ltPermanent;
        }
    return ltUnlocked;
}

bool TLockMgr::TableInfo(const QString& DatabaseName, const QString& TableName,
                         QList<std::pair<TLockType, TLockRec>>& Locks)
{
    // As Info answers record by record: a temporary lock before a permanent
    // one of the same record, each only while in force by the server's
    // clock, read once and only when there is a lock to compare with it.
    QList<TLockRec> temporary, permanent;
    if (FTable->MayHold(DatabaseName, TableName) && !FTable->List(DatabaseName, TableName, temporary))
        return false;
    if (FPermanent && FPermanent->MayHold(DatabaseName, TableName) &&
        !FPermanent->List(DatabaseName, TableName, permanent))
        return false;
    // Cleared only after both reads succeeded, so a failure leaves the caller's list as it was.
    Locks.clear();
    if (temporary.isEmpty() && permanent.isEmpty())
        return true;
    const TDateTime now = serverNow();
    const auto inForce = [now](const TLockRec& L) { return L.ExpireTime > now; };
    // The identifier is enough as a key, since all locks here belong to the same database and
    // table.
    std::set<decltype(KeyTuple(TGrfIdt()))> temporaryKeys;
    for (const TLockRec& l : std::as_const(temporary))
        if (inForce(l)) {
            Locks.append({ltTemporary, l});
            // Only temporary locks in force are noted; an expired one must not hide a permanent
            // lock of the same record.
            temporaryKeys.insert(KeyTuple(l.Idt));
        }
    for (const TLockRec& l : std::as_const(permanent))
        if (inForce(l) && !temporaryKeys.count(KeyTuple(l.Idt)))
            Locks.append({ltPermanent, l});
    return true;
}

bool TLockMgr::Unlocked(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                        bool IgnoreOwnLock)
{
    FLastMsg = QStringLiteral("bez zámku");
    TLockRec lock;
    switch (Info(DatabaseName, TableName, Idt, lock)) {
    case ltUnlocked:
        return true;
    case ltTemporary:
        // One's own temporary lock never stands in one's way.
        if (IsOwn(lock))
            return true;
        FLastMsg = RefusalText(lock, true);
        return false;
    case ltPermanent:
        // The user alone is compared, so the lock is ignored from whichever session the user asks.
        // IgnoreOwnLock has no effect on temporary locks.
        if (IgnoreOwnLock && lock.LockUser == activeUser())
            return true;
        FLastMsg = RefusalText(lock, false);
        return false;
    }
    return true;
}

bool TLockMgr::Acquire(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                       const QString& Description, bool IgnoreOwnLock)
{
    if (!Unlocked(DatabaseName, TableName, Idt, IgnoreOwnLock))
        return false;
    // The user's own permanent lock, ignored above, already keeps others
    // out. Only that lock is let through here: a lock that another user took
    // since the test above is the write's to refuse.
    if (TLockRec own; IgnoreOwnLock && Info(DatabaseName, TableName, Idt, own) == ltPermanent &&
                      own.LockUser == activeUser()) {
        // Succeeds without writing a temporary lock, and the message describes the permanent one.
        // The matching Release finds that same lock and answers true.
        FLastMsg = RefusalText(own, false);
        return true;
    }
    // The test above and the write are apart: the write itself takes the
    // lock only while no other user's lock has come in between.
    const TDateTime now = serverNow();
    std::optional<TLockRec> holder;
    // The session's own lock may be replaced, so taking it again renews it: taken at 100.0 it ends
    // at 100.5, and taken again at 100.3 it ends at 100.8.
    const bool written = FTable->PutIfFree(
        TLockRec{DatabaseName, TableName, Idt, activeUser(), owner(), now, now + cTemporaryLock, Description}, now,
        [this](const TLockRec& Held) { return IsOwn(Held); }, holder);
    // Tested before the result, because a false result has two meanings: another holder, whose
    // text is shown, or a write that failed.
    if (holder) {
        FLastMsg = RefusalText(*holder, true);
        return false;
    }
    FLastMsg = written ? QStringLiteral("zamknuto Ok") : QStringLiteral("chyba při zápisu zámku");
    return written;
}

// Relies on Info, so a temporary lock that has run out counts as unlocked and releasing it answers
// false.
bool TLockMgr::Release(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt)
{
    TLockRec lock;
    switch (Info(DatabaseName, TableName, Idt, lock)) {
    case ltUnlocked:
        FLastMsg = QStringLiteral("pokus o odemknutí nezamčeného");
        return false;
    case ltPermanent:
        // Not an error: Acquire also succeeds on the user's own permanent lock, and a release that
        // follows must not remove it.
        FLastMsg = QStringLiteral("zůstává trvalý zámek");
        return true;
    case ltTemporary:
        break;
    }
    if (!IsOwn(lock)) {
        FLastMsg = QStringLiteral("uzamčeno uživatelem ") + userName(lock.LockUser);
        return false;
    }
    // False if the lock has disappeared since Info saw it.
    const bool removed = FTable->Remove(DatabaseName, TableName, Idt);
    FLastMsg = removed ? QStringLiteral("odemknuto Ok") : QStringLiteral("chyba při výmazu zámku");
    return removed;
}

bool TLockMgr::AcquirePermanent(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                const QString& Description, TDateTime ExpireTime)
{
    return AcquirePermanent(DatabaseName, TableName, Idt, Description, ExpireTime, activeUser());
}

bool TLockMgr::AcquirePermanent(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                const QString& Description, TDateTime ExpireTime, uint32_t LockUser)
{
    // Passing false makes any permanent lock in force refuse, even the taker's own, so extending
    // one means releasing it first. The active user's own temporary lock does not hinder.
    if (!Unlocked(DatabaseName, TableName, Idt, false))
        return false;
    // Stands after the test, so that an existing temporary lock is named as the reason before the
    // missing store is.
    if (!FPermanent) {
        FLastMsg = QStringLiteral("chyba při zápisu trvalého zámku");
        return false;
    }
    // A permanent lock is the user's, whichever session took it; the write
    // replaces only an expired lock or the taker's own.
    const TDateTime now = serverNow();
    std::optional<TLockRec> holder;
    // The session is written as 0, and ownership is judged by LockUser, who may be someone other
    // than the active user.
    const bool written = FPermanent->PutIfFree(
        TLockRec{DatabaseName, TableName, Idt, LockUser, 0, now, ExpireTime, Description}, now,
        [LockUser](const TLockRec& Held) { return Held.LockUser == LockUser; }, holder);
    // A holder appears here when its lock came in after the test above.
    if (holder) {
        FLastMsg = RefusalText(*holder, false);
        return false;
    }
    FLastMsg = written ? QStringLiteral("zamknuto Ok") : QStringLiteral("chyba při zápisu trvalého zámku");
    return written;
}

bool TLockMgr::ReleasePermanent(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                bool AllUsers)
{
    TLockRec lock;
    switch (Info(DatabaseName, TableName, Idt, lock)) {
    case ltUnlocked:
        FLastMsg = QStringLiteral("pokus o odemknutí nezamčeného");
        return false;
    // A temporary lock hides the permanent one from Info, so it has to go first, even if it is the
    // caller's own.
    case ltTemporary:
        FLastMsg = QStringLiteral("pokus o odemknutí dočasného zámku");
        return false;
    case ltPermanent:
        break;
    }
    // AllUsers lifts only this comparison of users; a temporary lock still prevents the release.
    if (!AllUsers && lock.LockUser != activeUser()) {
        FLastMsg = QStringLiteral("uzamčeno uživatelem ") + userName(lock.LockUser);
        return false;
    }
    // FPermanent cannot be null here, since Info reports ltPermanent only from that store.
    const bool removed = FPermanent->Remove(DatabaseName, TableName, Idt);
    FLastMsg = removed ? QStringLiteral("odemknuto Ok") : QStringLiteral("chyba při výmazu zámku");
    return removed;
}
