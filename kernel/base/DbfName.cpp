#include "kernel/base/DbfName.h"

namespace {

// The longest field name a dBase table holds.
constexpr qsizetype DbfFieldNameLength = 10;

} // namespace

QString MakeDbfName(const QString& Name, int Index)
{
    const QString upper = Name.toUpper();
    if (upper.size() <= DbfFieldNameLength)
        return upper;
    const QString digits = QString::number(Index).rightJustified(2, QLatin1Char('0'));
    return upper.left(DbfFieldNameLength - digits.size()) + digits;
}
