#pragma once
// Table definitions as one text per element, so that a comparison with a
// documented table names the element and the property that differ.
#include "kernel/base/IdaDefs.h"

#include <QList>
#include <QString>
#include <QStringList>

// "Name|type|size|data or calc|Caption|OldName".
inline QString FieldLine(const TidaField& f)
{
    return QStringList{f.Name, FieldTypeName(f.DataType), QString::number(f.DataSize),
                       f.Mode == fmData ? QStringLiteral("data") : QStringLiteral("calc"), f.Caption, f.OldName}
        .join(u'|');
}

// "Name|Definition|Caption|P|U|C|D", a "-" for each flag not set.
inline QString IndexLine(const TidaIndex& i)
{
    return QStringList{i.Name,
                       i.Definition,
                       i.Caption,
                       i.Primary ? QStringLiteral("P") : QStringLiteral("-"),
                       i.Unique ? QStringLiteral("U") : QStringLiteral("-"),
                       i.CaseSensitive ? QStringLiteral("C") : QStringLiteral("-"),
                       i.Descending ? QStringLiteral("D") : QStringLiteral("-")}
        .join(u'|');
}

// The short name of a column type.
inline QString WizardTypeName(TWizardDataType t)
{
    switch (t) {
    case wtUnchanged: return QStringLiteral("Unchanged");
    case wtGrfKind: return QStringLiteral("GrfKind");
    case wtGrfLevel: return QStringLiteral("GrfLevel");
    case wtGrfSpecif: return QStringLiteral("GrfSpecif");
    case wtGrfNumber: return QStringLiteral("GrfNumber");
    case wtCreationTime: return QStringLiteral("CreationTime");
    case wtCreationUser: return QStringLiteral("CreationUser");
    case wtUpdateTime: return QStringLiteral("UpdateTime");
    case wtUpdateUser: return QStringLiteral("UpdateUser");
    case wtSelect: return QStringLiteral("Select");
    case wtLock: return QStringLiteral("Lock");
    case wtDocuments: return QStringLiteral("Documents");
    case wtDistrict: return QStringLiteral("District");
    case wtCadaster: return QStringLiteral("Cadaster");
    case wtCrossing1: return QStringLiteral("Crossing1");
    case wtCrossing2: return QStringLiteral("Crossing2");
    case wtStreet: return QStringLiteral("Street");
    case wtCodeBook: return QStringLiteral("CodeBook");
    case wtSpecial: return QStringLiteral("Special");
    default: return QStringLiteral("wt#%1").arg(int(t));
    }
}

// "Name|Type|[Params|]visible|sort index|width|align|aggregation|ro or rw|
// position|search", followed by "|+other settings" when the column uses the
// default index, the find modes, clipping or a table prefix (or, without
// WithParams, parameters): none of the accident tables does.
inline QString WizardColumnLine(const TWizardField& w, bool WithParams)
{
    static const char* const visible[] = {"show", "hide", "never"};
    static const char* const align[] = {"default", "left", "right", "center"};
    static const char* const agg[] = {"List", "Sum", "Case", "Min", "Max", "Ave", "Interval"};
    QStringList parts{w.Name, WizardTypeName(w.DataType)};
    if (WithParams)
        parts << w.Params;
    parts << QLatin1String(visible[w.Visible]) << w.LinkIndex << QString::number(w.Width)
          << QLatin1String(align[w.Alignment]) << QLatin1String(agg[w.Agregation])
          << (w.ReadOnly ? QStringLiteral("ro") : QStringLiteral("rw")) << QString::number(w.Position)
          << w.SearchConst;
    QString line = parts.join(u'|');
    if ((!WithParams && !w.Params.isEmpty()) || w.DefaultIndex || w.Find != wfNone || w.Clip
        || !w.TablePrefix.isEmpty())
        line += QStringLiteral("|+other settings");
    return line;
}

template <class T>
QStringList Lines(const QList<T>& Defs, QString (*Line)(const T&))
{
    QStringList l;
    for (const T& d : Defs)
        l << Line(d);
    return l;
}
