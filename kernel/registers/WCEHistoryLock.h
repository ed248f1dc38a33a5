#pragma once
// The identifier under which an event of the register is locked for editing
// or deleting: a pseudo-object of the history table (kind, level and
// specification 0) numbered by the ELF hash of the event's key.
#include "kernel/base/GrfIdt.h"

#include <cstdint>

TGrfIdt WCEHistoryLockIdt(uint8_t WCEType, const TGrfIdt& Idt, int32_t Order);
