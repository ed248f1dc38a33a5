#pragma once
// Locks of single records: the kinds of lock and the record of one lock, as
// the lock manager hands them to those who show lock states (browsers, the
// calculated columns of graphic and attribute tables) and keeps them itself.
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfIdt.h"

#include <QString>
#include <cstdint>

// Temporary locks last for an edit; permanent ones until their expiry time.
enum TLockType { ltUnlocked, ltTemporary, ltPermanent };

// The expiry of a permanent lock taken without a date: 31 December 2999, which
// the lock manager and the lock browser show as a lock without end.
inline constexpr TDateTime PermanentLockNoExpiry = 401768.0;

struct TLockRec
{
    QString DatabaseName;
    QString TableName;
    TGrfIdt Idt;
    uint32_t LockUser = 0;
    // The session (client identifier) that holds the lock; 0 for none.
    int32_t Owner = 0;
    TDateTime LockTime = 0;
    TDateTime ExpireTime = 0;
    QString Description;
};
