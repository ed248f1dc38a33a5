#pragma once
// Column helpers of the users' tables: a calculated column, and a browser
// column with the defaults of the users' browsers (no search constant, list
// aggregation, no find, no clipping).
#include "kernel/base/IdaDefs.h"

#include <QString>

namespace userscolumns {

inline TidaField Calc(const char* Name, TidaFieldType Type, const char* Caption)
{
    return TidaField::Make(QString::fromLatin1(Name), QString(), Type, 0, fmCalculated, QString::fromUtf8(Caption));
}

inline TWizardField W(const char* Name, TWizardVisible Visible, int Width, TWizardDataType Type = wtUnchanged,
                      const char* LinkIndex = "", bool DefaultIndex = false, TWizardAlignment Alignment = waDefault,
                      int Position = 0, bool ReadOnly = false, const QString& Params = QString(),
                      TAgregationType Agregation = agList)
{
    return TWizardField::Make(QString::fromLatin1(Name), Type, Params, Visible, QString::fromLatin1(LinkIndex),
                              DefaultIndex, QString(), Width, Alignment, Agregation, Position, ReadOnly, wfNone,
                              false, QString());
}

// Names of columns compared as the table files do: without regard to case.
inline bool Same(const QString& A, const char* B)
{
    return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0;
}

} // namespace userscolumns
