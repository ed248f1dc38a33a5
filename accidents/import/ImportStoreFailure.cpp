/*
 * Sorts an engine result code by a fixed list and keeps no state.
 */
#include "accidents/import/ImportStoreFailure.h"

#include "platform/engine/EngineTypes.h"

bool IsStoreFailure(int32_t DbResult)
{
    switch (DbResult) {
    case nxeDiskFull:
    case nxeIoError:
    case nxeCorruptFile:
    case nxeReadOnly:
    case nxeTimeout:
    case nxeRecordLocked:
    case nxeTableLocked:
    case nxeNoTransaction:
    case nxeTransactionCorrupted:
    case nxeAborted:
        return true;
    // Any unlisted code counts as a refused record, after which TPolDetailBatch::Flush retries row
    // by row.
    default:
        return false;
    }
}
