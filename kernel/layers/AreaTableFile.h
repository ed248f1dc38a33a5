#pragma once
// What the data tables of the area layers share (the administrative
// registers "Township" and "Village", the cadastral areas "Cadaster" and the
// city districts "District"): a record is found through an index, read in
// name order, replaced by its number or added, and the calculated browser
// columns are answered by the layer's traits.
//
// A record lies on the first fields of its table in the order its traits
// name the members (TFieldMap); the traits also give the definitions (Def()
// with FileType, Version and RecordSize) and Calculated. A traits class that
// sets ClearsRange drops a range left on the table before each search, and
// one with Accepts(Rec) may refuse a record before it is written.
//
// Main thread only: the tables read the thread's service registry.
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <type_traits>

namespace areatable {

inline const QString NameIndex = QStringLiteral("Name");

template <class T>
T FromVariant(const QVariant& Value)
{
    if constexpr (std::is_same_v<T, QString>)
        return Value.toString();
    else if constexpr (std::is_same_v<T, bool>)
        return Value.toBool();
    else {
        static_assert(std::is_integral_v<T>, "a record member of a kind the tables do not store");
        return T(Value.toInt());
    }
}

template <class TClass, class TMember>
TClass ClassOf(TMember TClass::*);

} // namespace areatable

// The members of a record in the order of the table's first fields.
template <auto First, auto... Rest>
struct TFieldMap
{
    using Rec = decltype(areatable::ClassOf(First));

    static void ToRecord(IidaDataSource& Table, const Rec& R, void* Record)
    {
        int field = 0;
        Table.SetValue(Record, field++, R.*First);
        (Table.SetValue(Record, field++, R.*Rest), ...);
    }

    static Rec FromRecord(IidaDataSource& Table, const void* Record)
    {
        Rec r;
        int field = 0;
        Read<First>(Table, Record, field++, r);
        (Read<Rest>(Table, Record, field++, r), ...);
        return r;
    }

private:
    template <auto Member>
    static void Read(IidaDataSource& Table, const void* Record, int Field, Rec& R)
    {
        using T = std::remove_cvref_t<decltype(R.*Member)>;
        R.*Member = areatable::FromVariant<T>(Table.GetTrueValue(Record, Field));
    }
};

template <class TTraits>
class TAreaTableFile : public TIdaFile, public virtual TTraits::Intf
{
public:
    using TRec = typename TTraits::Rec;
    using TIdaFile::TIdaFile;
    using TIdaFile::Clear;

    static TidaTableInfo TableInfo()
    {
        const auto& d = TTraits::Def();
        return TidaTableInfo::Make(d.FileType, d.Version, d.RecordSize);
    }

protected:
    // False, with Rec emptied, when the table is not open or has no record of that key.
    bool ReadBy(const QString& Index, const QVariant& Key, TRec& Rec)
    {
        Rec = TRec();
        const auto work = Work();
        if (!FTable)
            return false;
        ClearRange();
        FTable->SetActiveIndex(Index);
        TidaRecordBuffer record(FTable);
        if (!FTable->RecordFindF({Key}, record.Data(), false))
            return false;
        Rec = TTraits::Map::FromRecord(*FTable, record.Data());
        return true;
    }

    // Every record in name order; false when the table is not open or cannot be read.
    bool ReadByName(const std::function<void(const TRec&)>& Each)
    {
        const auto work = Work();
        if (!FTable)
            return false;
        ClearRange();
        FTable->SetActiveIndex(areatable::NameIndex);
        IidaDataSource& table = *FTable;
        return TIdaFile::ReadRecords(pmNone, QString(), FTable, QString(), false, rdForward, [&](void* Record) {
                   Each(TTraits::Map::FromRecord(table, Record));
               }) == lrOK;
    }

    // Every name in name order, "number=name" with WithNumbers; the list is emptied first.
    void ReadNames(QStringList& Names, bool WithNumbers)
    {
        Names.clear();
        ReadByName([&](const TRec& R) {
            Names << (WithNumbers ? QString::number(R.Number) + QLatin1Char('=') + R.Name : R.Name);
        });
    }

    // Replaces the record of Rec's number (found through NumberIndex) or adds Rec.
    bool WriteRecord(const QString& NumberIndex, const TRec& Rec)
    {
        const auto work = Work();
        if (!FTable)
            return false;
        if constexpr (requires { TTraits::Accepts(Rec); }) {
            if (!TTraits::Accepts(Rec))
                return false;
        }
        ClearRange();
        FTable->SetActiveIndex(NumberIndex);
        TidaRecordBuffer record(FTable);
        TTraits::Map::ToRecord(*FTable, Rec, record.Data());
        if (FTable->SeekF({Rec.Number}, true))
            return FTable->RecordModify(record.Data(), false);
        return FTable->RecordAdd(record.Data());
    }

    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override
    {
        (void)FieldIndex;
        if (FTable)
            TTraits::Calculated(Rec, *FTable, FieldName, Value);
    }

private:
    void ClearRange()
    {
        if constexpr (requires { requires TTraits::ClearsRange; })
            FTable->RangeClear();
    }
};
