#pragma once
// The pieces every definition table's NV data are read with. Stored data are
// not trusted: a count or a length is checked against the bytes left before
// anything is allocated, and a bad one fails the load with EObjectReadError.
#include "kernel/base/StreamValues.h"

#include <QString>

// Count items of at least ItemSize bytes each; a negative count or more
// items than the bytes left can hold fails.
int32_t CheckedCount(TStreamReader& R, int64_t Count, int64_t ItemSize);
// Texts of the older data versions in the ANSI code page: a byte length
// (short) or a 32-bit length (long), then the bytes.
QString ReadShortAnsi(TStreamReader& R);
QString ReadLongAnsi(TStreamReader& R);
// Fails the load with "neznámá verze dat (7)".
[[noreturn]] void RaiseUnknownDataVersion(int Version);
