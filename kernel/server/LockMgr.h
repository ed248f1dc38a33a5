#pragma once
// The lock manager: locks of single records for the logged-in user, kept in
// tables of the process that the clients of the server inside the program
// share. A temporary lock belongs to the user and the session that took it
// and lasts half a day, until its owner releases it, or until its session
// disconnects. A permanent lock belongs to the user alone and lasts until its
// expiry or until it is released. A temporary lock is looked at before a
// permanent one of the same record.
#include "kernel/base/DateTime.h"
#include "kernel/base/LockTypes.h"
#include "kernel/base/MapServices.h"

#include <QList>
#include <QMutex>
#include <functional>
#include <memory>
#include <optional>


// Where a lock manager keeps one kind of its locks.
class TLockStore
{
public:
    virtual ~TLockStore() = default;
    // The lock of the record, when one is in force at Now.
    virtual std::optional<TLockRec> Find(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                         TDateTime Now) = 0;
    // The same at the time Clock gives; a store that can tell a record
    // without a lock cheaply asks Clock only for one it holds a lock of.
    virtual std::optional<TLockRec> FindInForce(const QString& DatabaseName, const QString& TableName,
                                                const TGrfIdt& Idt, const std::function<TDateTime()>& Clock)
    {
        return Find(DatabaseName, TableName, Idt, Clock());
    }
    // Adds the lock, or replaces the lock of the same record.
    virtual bool Put(const TLockRec& Lock) = 0;
    // Whether a lock in force may be replaced by the caller's (its own).
    using TMayReplace = std::function<bool(const TLockRec& Held)>;
    // Adds the lock, or replaces one of the same record that expired by Now
    // or that MayReplace allows, in one step that no other taker can come
    // between. False when another lock is in force: Holder receives it
    // (and stays empty when the write itself failed).
    virtual bool PutIfFree(const TLockRec& Lock, TDateTime Now, const TMayReplace& MayReplace,
                           std::optional<TLockRec>& Holder) = 0;
    virtual bool Remove(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt) = 0;
    // Drops every lock of the table whose identifier lies from MinIdt to
    // MaxIdt, compared field by field in key order.
    virtual bool Clear(const QString& DatabaseName, const QString& TableName, const TGrfIdt& MinIdt,
                       const TGrfIdt& MaxIdt) = 0;
    // Every lock of the table that the store keeps, in force or not, read
    // at once; false when the store cannot list them.
    virtual bool List(const QString& DatabaseName, const QString& TableName, QList<TLockRec>& Locks)
    {
        return (void)DatabaseName, (void)TableName, (void)Locks, false;
    }
    // False when the store surely keeps no lock of the table (expired or
    // not), so that a test of one of its records needs no look and no clock.
    // A store that cannot tell cheaply answers true.
    virtual bool MayHold(const QString& DatabaseName, const QString& TableName)
    {
        return (void)DatabaseName, (void)TableName, true;
    }
};
using TLockStorePtr = std::shared_ptr<TLockStore>;

// The identifiers from MinIdt to MaxIdt, compared field by field.
bool IdtInRange(const TGrfIdt& Idt, const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt);

// A guarded table of locks in memory; expired locks are dropped as they are met.
class TLockTable : public TLockStore
{
public:
    std::optional<TLockRec> Find(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                 TDateTime Now) override;
    bool Put(const TLockRec& Lock) override;
    bool PutIfFree(const TLockRec& Lock, TDateTime Now, const TMayReplace& MayReplace,
                   std::optional<TLockRec>& Holder) override;
    bool Remove(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt) override;
    bool Clear(const QString& DatabaseName, const QString& TableName, const TGrfIdt& MinIdt,
               const TGrfIdt& MaxIdt) override;
    bool MayHold(const QString& DatabaseName, const QString& TableName) override;
    bool List(const QString& DatabaseName, const QString& TableName, QList<TLockRec>& Locks) override;
    // Drops every lock of the session.
    void RemoveSession(int32_t Owner);
    int Count();

private:
    int IndexOf(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt) const;
    QMutex FLock;
    QList<TLockRec> FLocks;
};
using TLockTablePtr = std::shared_ptr<TLockTable>;

// The temporary locks of the server inside the program.
TLockTablePtr ProcessLockTable();

// A database server that keeps the temporary locks of all its clients in
// one place of its own registers here, under the address its clients
// connect to; the maker answers the store of the client with identifier
// Cid, or null when it has no such client.
using TSharedLockStoreMaker = std::function<TLockStorePtr(int32_t Cid)>;
void RegisterSharedLockStores(const QString& ServerAddress, TSharedLockStoreMaker Maker);
// The store of the client's temporary locks on that server; null when the
// server registered none (the server inside the program: the process's
// table).
TLockStorePtr SharedLockStore(const QString& ServerAddress, int32_t Cid);

class TLockMgr : public ILockMgr
{
public:
    using TActiveUserProc = std::function<uint32_t()>;
    using TUserNameProc = std::function<QString(uint32_t UserID)>;
    using TOwnerProc = std::function<int32_t()>;
    // Without procedures the logged-in user and the users' names come from
    // the thread's system administration, the session from its
    // application-server client. Without a store of permanent locks the
    // manager keeps them in the table "Locks" of the lock database (the
    // graphic-file layer's database of the server client), attached by
    // Activate and released by Deactivate; while there is none it refuses
    // to write them. Without a store of temporary locks the manager keeps
    // them where the server of its session does: on a server that shares
    // them among its clients (RegisterSharedLockStores) from Activate to
    // Deactivate, else in the process's table.
    explicit TLockMgr(TLockStorePtr Table = {}, TActiveUserProc ActiveUser = {},
                      TUserNameProc UserName = {}, TOwnerProc Owner = {}, TLockStorePtr Permanent = {});

    void Activate() override;
    void Deactivate() override;
    void Clear(const QString& DatabaseName, const QString& TableName, const TGrfIdt& MinIdt,
               const TGrfIdt& MaxIdt) override;

    bool Acquire(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                 const QString& Description, bool IgnoreOwnLock) override;
    QString LastMsg() override { return FLastMsg; }
    bool Release(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt) override;
    bool Unlocked(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                  bool IgnoreOwnLock) override;
    TLockType Info(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                   TLockRec& Rec) override;
    bool TableInfo(const QString& DatabaseName, const QString& TableName,
                   QList<std::pair<TLockType, TLockRec>>& Locks) override;
    bool AcquirePermanent(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                          const QString& Description, TDateTime ExpireTime) override;
    bool AcquirePermanent(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                          const QString& Description, TDateTime ExpireTime, uint32_t LockUser) override;
    bool ReleasePermanent(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                          bool AllUsers) override;

private:
    // A temporary lock is the user's own in the session that took it.
    bool IsOwn(const TLockRec& Lock) const;
    // How a refusal names the holder: " uzamčeno uživatelem " ... with the
    // time and the reason.
    QString HolderText(const TLockRec& Lock) const;
    // The refusal of a lock in force, as Unlocked words it.
    QString RefusalText(const TLockRec& Lock, bool Temporary) const;
    // The application server's time, which decides every expiry; the
    // machine's own clock only without a server client.
    TDateTime serverNow() const;
    uint32_t activeUser() const;
    int32_t owner() const;
    QString userName(uint32_t UserID) const;

    TLockStorePtr FTable;
    // The temporary store was chosen by the manager, not given.
    bool FTableChosen = false;
    TLockStorePtr FPermanent;
    // The permanent store was attached by Activate, not given.
    bool FPermanentAttached = false;
    TActiveUserProc FActiveUser;
    TUserNameProc FUserName;
    TOwnerProc FOwner;
    QString FLastMsg;
};
