#pragma once
// Reading the synchronisation records out of a reply of the application
// server (little-endian numbers, 8-byte dates). Each reader raises
// EInOutError when the stream ends inside its data, or when a count promises
// more records than the rest of the stream can hold; nothing is allocated for
// such a count, and the output is left as it was.
#include "kernel/base/IStream.h"
#include "kernel/base/SyncTypes.h"

// A 32-bit count; per table Name and Password as wide texts, then Access,
// Controll, CompleteDoc and CompleteArchive, one byte each.
void ReadSyncProjectTables(IStream& Stream, TSyncProjectTables& Tables);
// A 32-bit count, then the pairs, 8 bytes each (first number first).
void ReadSyncOnlineInfo(IStream& Stream, TSyncOnlineInfo& Info);
// Seven 32-bit counters, Income and Outcome (8 bytes each), LastTime,
// StartTime and LastSyncTime.
void ReadSyncProjectStat(IStream& Stream, TSyncProjectStat& Stat);
// A 32-bit count; per record GroupName as byte text, User, UpdateTime,
// GroupId, OriginalServerId, OriginalId, Id, State (one byte), OldRec and
// NewRec as byte texts.
void ReadArchiveDbHistoryRecs(IStream& Stream, TArchiveDbHistoryRecs& Recs);
