/*
 * Reads application variables from the client that Map gives and compares them through AppVarIs,
 * while AppServerInProcess tests that client's address instead.
 */
#include "accidents/data/AppVariants.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"

const QString cAppVarRzv = QStringLiteral("rzv");
const QString cAppVarZefu = QStringLiteral("zefu");
const QString cAppVarExport = QStringLiteral("export");

bool AppVarIs(const QString& Name, const QString& Value)
{
    // Either pointer may be null, and then the answer is false, just as for a variable with
    // another value.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc || Value.isEmpty())
        return false;
    const QString value = asc->GetAppvar(Name);
    return !value.isEmpty() && AnsiSameText(value, Value);
}

bool AppVariantZefu()
{
    return AppVarIs(cAppVarZefu, QStringLiteral("true"));
}

bool AppVariantRzv()
{
    return AppVarIs(cAppVarRzv, QStringLiteral("true"));
}

bool AppVariantSlopeExport()
{
    return AppVarIs(cAppVarExport, QStringLiteral("slope"));
}

bool AppServerInProcess()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc && AnsiSameText(asc->ServerAddress(), QStringLiteral("<dll>"));
}
