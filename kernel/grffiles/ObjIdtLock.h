#pragma once
// The identifier-lock record of a graphic file (kind 129, level 0,
// specif code 0, number 0): per kind, level and specif code the last
// object number handed out by UniqueIdtNumber, so that a number once given
// is not given again after its object was deleted. Its class belongs to the
// object definitions (TObjIdtLock) and registers in the object factory under
// kind 129; graphic files reach it through this interface only.
#include "kernel/base/GrfIdt.h"
#include "kernel/objects/NVObject.h"

#include <cstdint>

// The kind of the identifier-lock record.
inline constexpr uint8_t IdtLockKind = 129;

class IObjIdtLock : public virtual INVObject
{
public:
    // A copy of every entry, in the order they were first set: Kind, Level
    // and Specif the key, Number the last number used. The table answers it;
    // the body serves the graphic files' test double, which keeps no order.
    virtual TGrfIdts UsedGrfIdts() const { return {}; }
    // The last number handed out for the kind, level and specif code; 0
    // when none was.
    virtual uint32_t GetLastUsedNumber(uint8_t Kind, uint16_t Level, int32_t Specif) const = 0;
    // Stored as given, also when lower than before.
    virtual void SetLastUsedNumber(uint8_t Kind, uint16_t Level, int32_t Specif, uint32_t Number) = 0;
};
using IObjIdtLockPtr = std::shared_ptr<IObjIdtLock>;
