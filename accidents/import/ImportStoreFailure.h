#pragma once
// Whether a write that the store refused failed for a reason of the store
// itself (a full disk, a lost lock, a broken transaction) rather than of the
// record: an import cannot go on after such a failure and rolls its run
// back, while a refused record is only warned about. Any thread.
#include <cstdint>

bool IsStoreFailure(int32_t DbResult);
