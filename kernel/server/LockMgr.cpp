#include "kernel/server/LockMgr.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"

namespace {

// A temporary lock holds for half a day.
constexpr TDateTime cTemporaryLock = 0.5;

} // namespace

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
    if (FLocks.at(i).ExpireTime <= Now) {
        FLocks.removeAt(i);
        return std::nullopt;
    }
    return FLocks.at(i);
}

void TLockTable::Put(const TLockRec& Lock)
{
    QMutexLocker lock(&FLock);
    const int i = IndexOf(Lock.DatabaseName, Lock.TableName, Lock.Idt);
    if (i >= 0)
        FLocks[i] = Lock;
    else
        FLocks.append(Lock);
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

void TLockTable::RemoveSession(int32_t Owner)
{
    QMutexLocker lock(&FLock);
    FLocks.removeIf([Owner](const TLockRec& l) { return l.Owner == Owner; });
}

int TLockTable::Count()
{
    QMutexLocker lock(&FLock);
    return int(FLocks.size());
}

TLockTablePtr ProcessLockTable()
{
    static const TLockTablePtr table = std::make_shared<TLockTable>();
    return table;
}

TLockMgr::TLockMgr(TLockTablePtr Table, TActiveUserProc ActiveUser, TUserNameProc UserName, TOwnerProc Owner)
    : FTable(std::move(Table)), FActiveUser(std::move(ActiveUser)), FUserName(std::move(UserName)),
      FOwner(std::move(Owner))
{
}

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

QString TLockMgr::userName(uint32_t UserID) const
{
    if (FUserName)
        return FUserName(UserID);
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    return sysAdmin ? sysAdmin->GetUserName(UserID) : QString::number(UserID);
}

bool TLockMgr::IsOwn(const TLockRec& Lock) const
{
    return Lock.LockUser == activeUser() && Lock.Owner == owner();
}

TLockType TLockMgr::Info(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                         TLockRec& Rec)
{
    // Only temporary locks are kept here.
    const auto lock = FTable->Find(DatabaseName, TableName, Idt, Now());
    if (!lock)
        return ltUnlocked;
    Rec = *lock;
    return ltTemporary;
}

bool TLockMgr::Unlocked(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                        bool IgnoreOwnLock)
{
    // Only temporary locks exist here, and one's own temporary lock never
    // stands in one's way, so IgnoreOwnLock changes nothing.
    (void)IgnoreOwnLock;
    FLastMsg = QStringLiteral("bez zámku");
    const auto lock = FTable->Find(DatabaseName, TableName, Idt, Now());
    if (!lock || IsOwn(*lock))
        return true;
    FLastMsg = QStringLiteral("dočasně uzamčeno uživatelem ") + userName(lock->LockUser) + QStringLiteral(" (od ")
               + DateTimeToStr(lock->LockTime) + QLatin1Char(')');
    if (!lock->Description.isEmpty())
        FLastMsg += QStringLiteral(" z důvodu ") + lock->Description;
    return false;
}

bool TLockMgr::Acquire(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                       const QString& Description, bool IgnoreOwnLock)
{
    if (!Unlocked(DatabaseName, TableName, Idt, IgnoreOwnLock))
        return false;
    const TDateTime now = Now();
    FTable->Put(TLockRec{DatabaseName, TableName, Idt, activeUser(), owner(), now, now + cTemporaryLock, Description});
    FLastMsg = QStringLiteral("zamknuto Ok");
    return true;
}

bool TLockMgr::Release(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt)
{
    const auto lock = FTable->Find(DatabaseName, TableName, Idt, Now());
    if (!lock) {
        FLastMsg = QStringLiteral("pokus o odemknutí nezamčeného");
        return false;
    }
    if (!IsOwn(*lock)) {
        FLastMsg = QStringLiteral("uzamčeno uživatelem ") + userName(lock->LockUser);
        return false;
    }
    FTable->Remove(DatabaseName, TableName, Idt);
    FLastMsg = QStringLiteral("odemknuto Ok");
    return true;
}
