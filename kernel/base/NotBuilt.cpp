#include "kernel/base/NotBuilt.h"

// Its debug lines are off unless switched on: they are for a developer who asks.
Q_LOGGING_CATEGORY(lcNotBuilt, "karbo.notbuilt", QtInfoMsg)

void ReportNotBuilt(std::atomic_flag& Reported, const char* What, const char* Where)
{
    if (Reported.test_and_set())
        return;
    qCDebug(lcNotBuilt, "%s: not built yet: %s", Where, What);
}
