#pragma once
// The archive wrappers live beside the archive's interface.
#include "kernel/base/services/ArchiveMemory.h"
