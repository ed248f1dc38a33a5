#pragma once
// What the registers of areas share (the administrative areas' districts and
// municipalities, the cadastral areas and the city districts): one record per
// area, keyed by the number of its area object, named, read in name order
// and replaced or added by its number. TTraits gives the record type (with
// Number and Name), Def() (FileType, Version, RecordSize), FromRecord and
// ToRecord; each register's file keeps its own opening, guards and checks
// around these steps.
//
// On the thread that owns the table.
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace arearegister {

template <class TTraits>
TidaTableInfo TableInfo()
{
    const auto& d = TTraits::Def();
    return TidaTableInfo::Make(d.FileType, d.Version, d.RecordSize);
}

// The record of Key on Index into Rec; false, Rec as it was, when there is none.
template <class TTraits>
bool FindRecord(const IidaTablePtr& Table, const QString& Index, const QVariant& Key, typename TTraits::Rec& Rec)
{
    Table->SetActiveIndex(Index);
    TidaRecordBuffer record(Table);
    if (!Table->RecordFindF({Key}, record.Data(), false))
        return false;
    Rec = TTraits::FromRecord(*Table, record.Data());
    return true;
}

// Every record in the order of Index; false when the records cannot be read.
template <class TTraits>
bool ReadInOrder(const IidaTablePtr& Table, const QString& Index,
                 const std::function<void(const typename TTraits::Rec&)>& Each)
{
    Table->SetActiveIndex(Index);
    IidaDataSource& table = *Table;
    return TIdaFile::ReadRecords(pmNone, QString(), Table, QString(), false, rdForward, [&](void* Record) {
               Each(TTraits::FromRecord(table, Record));
           }) == lrOK;
}

// The line of a name list: the name, as "number=name" with WithNumber.
template <class TRec>
QString NameLine(const TRec& R, bool WithNumber)
{
    return WithNumber ? QString::number(R.Number) + QLatin1Char('=') + R.Name : R.Name;
}

// Rec in place of the record of its number on NumberIndex, or added.
template <class TTraits>
bool WriteByNumber(const IidaTablePtr& Table, const QString& NumberIndex, const typename TTraits::Rec& Rec)
{
    Table->SetActiveIndex(NumberIndex);
    TidaRecordBuffer record(Table);
    TTraits::ToRecord(*Table, Rec, record.Data());
    if (Table->SeekF({Rec.Number}, true))
        return Table->RecordModify(record.Data(), false);
    return Table->RecordAdd(record.Data());
}

// The browsers' columns the registers share: the number, sorted and searched
// as a number; the name, sorted (the default order with DefaultIndex) and
// searched by its start; the area, hidden and summed; and last the mark of a
// chosen record.
// A column of the defaults but for what Set changes.
inline TWizardField Column(const char* Name, const std::function<void(TWizardField&)>& Set)
{
    TWizardField w;
    w.Name = QString::fromLatin1(Name);
    Set(w);
    return w;
}

inline TWizardField NumberColumn()
{
    return Column("Number", [](TWizardField& w) {
        w.LinkIndex = QStringLiteral("Number");
        w.Width = 100;
        w.Alignment = waRightJustify;
        w.Find = wfEqualNumber;
    });
}

inline TWizardField NameColumn(bool DefaultIndex)
{
    return Column("Name", [DefaultIndex](TWizardField& w) {
        w.LinkIndex = QStringLiteral("Name");
        w.DefaultIndex = DefaultIndex;
        w.Width = 200;
        w.Alignment = waLeftJustify;
        w.Find = wfStartText;
    });
}

inline TWizardField AreaColumn(int Width)
{
    return Column("Area", [Width](TWizardField& w) {
        w.Visible = wvHide;
        w.Width = Width;
        w.Alignment = waRightJustify;
        w.Agregation = agSum;
    });
}

inline TWizardField SelectColumn()
{
    return Column("Select", [](TWizardField& w) {
        w.DataType = wtSelect;
        w.Visible = wvNever;
        w.Width = 20;
        w.Position = 1;
        w.ReadOnly = true;
    });
}

} // namespace arearegister
