#pragma once
// The locks of single records.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/LockTypes.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

// Locks of single records, taken for the logged-in user (reached through the
// database tools).
class ILockMgr
{
public:
    virtual ~ILockMgr() = default;
    // Begin and end the work for the logged-in user.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Takes the lock of the record; false when another user holds it.
    virtual bool Acquire(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                         const QString& Description, bool IgnoreOwnLock) = 0;
    // The text of the last decision, shown when one was refused.
    virtual QString LastMsg() = 0;
    // Gives the user's lock of the record back.
    virtual bool Release(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt) = 0;
    // True when nobody else holds a lock on the record.
    virtual bool Unlocked(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                          bool IgnoreOwnLock) = 0;
    // Takes a permanent lock of the record for the logged-in user (or for
    // LockUser) until ExpireTime, after the test of Unlocked with own locks
    // not ignored. Managers without permanent locks refuse.
    virtual bool AcquirePermanent(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                  const QString& Description, TDateTime ExpireTime)
    {
        return (void)DatabaseName, (void)TableName, (void)Idt, (void)Description, (void)ExpireTime, false;
    }
    virtual bool AcquirePermanent(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                  const QString& Description, TDateTime ExpireTime, uint32_t LockUser)
    {
        (void)LockUser;
        return AcquirePermanent(DatabaseName, TableName, Idt, Description, ExpireTime);
    }
    // Removes the permanent lock of the record: the user's own, or anyone's
    // with AllUsers. An unlocked record and one under a temporary lock are
    // refused.
    virtual bool ReleasePermanent(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                                  bool AllUsers)
    {
        return (void)DatabaseName, (void)TableName, (void)Idt, (void)AllUsers, false;
    }
    // Drops every lock of the table whose identifier lies from MinIdt to
    // MaxIdt (a graphic file deleted takes its locks with it).
    virtual void Clear(const QString& DatabaseName, const QString& TableName, const TGrfIdt& MinIdt,
                       const TGrfIdt& MaxIdt)
    {
        (void)DatabaseName, (void)TableName, (void)MinIdt, (void)MaxIdt;
    }
    // The kind of the lock in force on the record, whoever holds it, with
    // the lock in Rec; ltUnlocked (Rec untouched) when there is none.
    virtual TLockType Info(const QString& DatabaseName, const QString& TableName, const TGrfIdt& Idt,
                           TLockRec& Rec) = 0;
    // The locks in force of every record of the table, read at once for one
    // who asks Info of many of its records in a row (a list's export): Info's
    // answer for each record that has one. False when the manager cannot
    // read them at once: the caller asks Info record by record.
    virtual bool TableInfo(const QString& DatabaseName, const QString& TableName,
                           QList<std::pair<TLockType, TLockRec>>& Locks)
    {
        return (void)DatabaseName, (void)TableName, (void)Locks, false;
    }
};
using ILockMgrPtr = std::shared_ptr<ILockMgr>;
