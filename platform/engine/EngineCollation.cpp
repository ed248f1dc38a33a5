#include "platform/engine/EngineCollation.h"

#include "kernel/base/AnsiText.h"

int EngineTextCompare(QStringView a, QStringView b, bool caseSensitive)
{
    if (a == b)
        return 0;
    if (int r = CzechCompare(a, b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive))
        return r;
    // Texts the collation cannot tell apart are still ordered, so that equal
    // keys are exactly the texts that differ in case only (or not at all).
    int r = a.compare(b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

