/*
 * Looks up the Czech name of a file type in a table filled once, during static initialization.
 */
#include "kernel/ida/IdaTypes.h"

namespace {
std::array<QString, IdaFileTypeCount> makeNames()
{
    std::array<QString, IdaFileTypeCount> n;
    n[ftGrf] = QStringLiteral("Grafický soubor");
    n[ftConfig] = QStringLiteral("Konfigurační soubor mapy");
    n[ftCodeBook] = QStringLiteral("Číselník aplikační databáze");
    n[ftCodeChanges] = QStringLiteral("Číselníkové změny");
    return n;
}
} // namespace

const std::array<QString, IdaFileTypeCount> IdaFileTypeNames = makeNames();

QString IdaFileTypeName(TidaFileType t)
{
    // Values from IdaFileTypeCount up give an empty string instead of indexing past the array.
    return int(t) < IdaFileTypeCount ? IdaFileTypeNames[t] : QString();
}
