#pragma once
// The identifier-lock record of a graphic file (kind 129, level 0,
// specif code 0, number 0): per kind, level and specif code the last
// object number handed out by UniqueIdtNumber. Its class belongs to the
// object definitions and registers in the object factory under kind 129;
// graphic files reach it through this interface only.
#include "kernel/objects/MapObject.h"

#include <cstdint>

// The kind of the identifier-lock record.
inline constexpr uint8_t IdtLockKind = 129;

class IObjIdtLock : public virtual IMapObject
{
public:
    // The last number handed out for the kind, level and specif code; 0
    // when none was.
    virtual uint32_t GetLastUsedNumber(uint8_t Kind, uint16_t Level, int32_t Specif) const = 0;
    virtual void SetLastUsedNumber(uint8_t Kind, uint16_t Level, int32_t Specif, uint32_t Number) = 0;
};
using IObjIdtLockPtr = std::shared_ptr<IObjIdtLock>;
