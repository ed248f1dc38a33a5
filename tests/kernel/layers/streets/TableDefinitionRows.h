#pragma once
// The street-network tables' definitions as rows of text, to be compared
// with fixtures written down by hand from the tables' descriptions: each
// fixture a "|"-separated file with a header line, each enumeration value
// by its declared name.
#include "kernel/base/IdaDefs.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace table_definition_rows {

// The rows of a fixture, split at "|", without its header line.
inline QList<QStringList> Rows(const QString& Resource)
{
    QFile file(Resource);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Resource.toStdString();
    QList<QStringList> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows << lines[i].split(u'|');
    return rows;
}

// The declared names of the enumeration values the fixtures use.
template <typename T>
inline QString NameOf(T Value, std::initializer_list<std::pair<T, const char*>> Names)
{
    for (const auto& [v, n] : Names)
        if (v == Value)
            return QString::fromLatin1(n);
    return QStringLiteral("?%1").arg(int(Value));
}

inline QString ModeName(TidaFieldMode m) { return NameOf(m, {{fmData, "fmData"}, {fmCalculated, "fmCalculated"}}); }
inline QString VisibleName(TWizardVisible v)
{
    return NameOf(v, {{wvShow, "wvShow"}, {wvHide, "wvHide"}, {wvNever, "wvNever"}});
}
inline QString AlignmentName(TWizardAlignment a)
{
    return NameOf(a, {{waDefault, "waDefault"}, {waLeftJustify, "waLeftJustify"}, {waRightJustify, "waRightJustify"},
                      {waCenter, "waCenter"}});
}
inline QString AgregationName(TAgregationType a)
{
    return NameOf(a, {{agList, "agList"}, {agSum, "agSum"}, {agCase, "agCase"}, {agMin, "agMin"}, {agMax, "agMax"},
                      {agAve, "agAve"}, {agInterval, "agInterval"}});
}
inline QString FindName(TWizardFind f)
{
    return NameOf(f, {{wfNone, "wfNone"}, {wfEqualNumber, "wfEqualNumber"}, {wfEqualText, "wfEqualText"},
                      {wfStartText, "wfStartText"}, {wfContainText, "wfContainText"}});
}
inline QString WizardTypeName(TWizardDataType t)
{
    return NameOf(t, {{wtUnchanged, "wtUnchanged"},
                      {wtGrfKind, "wtGrfKind"},
                      {wtGrfLevel, "wtGrfLevel"},
                      {wtGrfSpecif, "wtGrfSpecif"},
                      {wtGrfNumber, "wtGrfNumber"},
                      {wtStreet, "wtStreet"},
                      {wtStnCommunicationClass, "wtStnCommunicationClass"},
                      {wtStnCommunicationType, "wtStnCommunicationType"},
                      {wtStnStreetState, "wtStnStreetState"},
                      {wtStnFunctionalClass, "wtStnFunctionalClass"},
                      {wtStnProvider, "wtStnProvider"},
                      {wtTrafficDirection, "wtTrafficDirection"},
                      {wtStnStreetNetType, "wtStnStreetNetType"},
                      {wtStnBuildingType, "wtStnBuildingType"},
                      {wtCadaster, "wtCadaster"},
                      {wtDistrict, "wtDistrict"},
                      {wtCreationTime, "wtCreationTime"},
                      {wtUpdateTime, "wtUpdateTime"},
                      {wtCreationUser, "wtCreationUser"},
                      {wtUpdateUser, "wtUpdateUser"},
                      {wtItems, "wtItems"},
                      {wtSelect, "wtSelect"},
                      {wtStnAuthority, "wtStnAuthority"},
                      {wtStnDivision, "wtStnDivision"},
                      {wtDocuments, "wtDocuments"},
                      {wtRdnRoadClass, "wtRdnRoadClass"},
                      {wtRdnJunctionCharacter, "wtRdnJunctionCharacter"}});
}
inline QString YesNo(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }


// A field as its fixture row: name, old name, type, size (empty for none),
// mode and caption.
inline QStringList FieldRow(const TidaField& f)
{
    return {f.Name, f.OldName, FieldTypeName(f.DataType), f.DataSize ? QString::number(f.DataSize) : QString(),
            ModeName(f.Mode), f.Caption};
}

// An index as its fixture row: name, fields, caption, primary and unique.
inline QStringList IndexRow(const TidaIndex& x)
{
    return {x.Name, x.Definition, x.Caption, YesNo(x.Primary), YesNo(x.Unique)};
}

// A browser column as its fixture row, its items last.
inline QStringList ColumnRow(const TWizardField& c)
{
    return {c.Name,
            WizardTypeName(c.DataType),
            VisibleName(c.Visible),
            c.LinkIndex,
            QString::number(c.Width),
            AlignmentName(c.Alignment),
            AgregationName(c.Agregation),
            c.DefaultIndex ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(c.Position),
            c.ReadOnly ? QStringLiteral("1") : QStringLiteral("0"),
            FindName(c.Find),
            c.Params};
}

} // namespace table_definition_rows
using namespace table_definition_rows;
