#pragma once
// Reading a logical cadastre record from a record buffer field by field, by
// the table fields' names: a field the stored table lacks leaves its member
// zero or empty, since older exchange formats lack later fields.
//
// On the thread that owns the table.
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/parcels/IsknTables.h"

#include <QChar>
#include <QString>
#include <QVariant>
#include <functional>
#include <type_traits>
#include <vector>

namespace iskn {

class TFieldReader
{
public:
    TFieldReader(IidaDataSource& Table, const void* Rec) : FTable(Table), FRec(Rec) {}

    // The stored value of field i; false, with nothing read, when the table
    // has no such field.
    bool ValueAt(int i, QVariant& Value) const
    {
        if (i < 0 || i >= FTable.GetFieldCount())
            return false;
        Value = FTable.GetTrueValue(FRec, i);
        return true;
    }
    bool Value(const char* Name, QVariant& Value) const { return ValueAt(Index(Name), Value); }

    // By name: the member stays as it is without the field.
    template <typename M>
    void Read(const char* Name, M& Member) const
    {
        ReadAt(Index(Name), Member);
    }
    // A stored double as currency.
    void ReadCurrency(const char* Name, TCurrency& Member) const
    {
        QVariant v;
        if (Value(Name, v) && !v.isNull())
            Member = DoubleToCurrency(v.toDouble());
    }

    // The seven fields that lead the records of every block with a
    // history: the identifier and the history.
    void ReadLeading(QString& Id, tHistory& Rec) const
    {
        Read("ID", Id);
        Read("STAV_DAT", Rec.Stav_Dat);
        Read("DATUM_VZNIKU", Rec.Datum_Vzniku);
        Read("DATUM_ZANIKU", Rec.Datum_Zaniku);
        Read("PRIZNAK_KONTEXTU", Rec.Priznak_Kontextu);
        Read("RIZENI_ID_VZNIKU", Rec.Rizeni_ID_Vzniku);
        Read("RIZENI_ID_ZANIKU", Rec.Rizeni_ID_Zaniku);
    }

    // By field position.
    void ReadAt(int i, QString& Member) const
    {
        QVariant v;
        if (ValueAt(i, v) && !v.isNull())
            Member = v.toString();
    }
    // The first character of a one-character field, when it holds one.
    void ReadAt(int i, QChar& Member) const
    {
        QVariant v;
        if (ValueAt(i, v) && !v.isNull()) {
            const QString s = v.toString();
            if (!s.isEmpty())
                Member = s.front();
        }
    }
    void ReadAt(int i, double& Member) const
    {
        QVariant v;
        if (ValueAt(i, v) && !v.isNull())
            Member = v.toDouble();
    }
    template <typename T>
        requires std::is_integral_v<T>
    void ReadAt(int i, T& Member) const
    {
        QVariant v;
        if (!ValueAt(i, v) || v.isNull())
            return;
        if constexpr (std::is_signed_v<T>)
            Member = static_cast<T>(v.toLongLong());
        else
            Member = static_cast<T>(v.toULongLong());
    }

private:
    int Index(const char* Name) const { return FTable.FieldIndex(QString::fromLatin1(Name)); }

    IidaDataSource& FTable;
    const void* FRec;
};

// Takes the range off the table when the scope ends, on every way out.
class TRangeScope
{
public:
    explicit TRangeScope(IidaDataSource& Table) : FTable(Table) {}
    ~TRangeScope() { FTable.RangeClear(); }
    TRangeScope(const TRangeScope&) = delete;
    TRangeScope& operator=(const TRangeScope&) = delete;

private:
    IidaDataSource& FTable;
};

// The first record of Key on Index, read into Rec; false, without a search,
// when the table lacks the index, and false with a message in the log when
// the stored table keys the index with a field of another type (a table
// from elsewhere, or damaged).
inline bool FindFirst(IidaDataSource& Table, const QString& Index, const QVariant& Key, void* Rec)
{
    if (Table.IndexIndex(Index) < 0)
        return false;
    Table.SetActiveIndex(Index);
    try {
        return Table.RecordFindF({Key}, Rec, true);
    } catch (const EConvertError& e) {
        WriteLogLine(mtErr, QStringLiteral("Tabulka %1 katastru má jiný slovník, než program čeká (index %2): %3")
                                .arg(Table.GetName(), Index, e.Message()));
        return false;
    }
}

// Count records from the table's current position read at once into one
// buffer, each handed to Each only when all of them were read; false, with
// nothing handed, when the read was not whole.
inline bool ReadWhole(IidaDataSource& Table, int Count, const std::function<void(const void*)>& Each)
{
    if (Count <= 0)
        return false;
    const size_t size = size_t(Table.GetRecordSize());
    std::vector<char> buffer(size * size_t(Count), 0);
    int read = 0;
    const bool whole = Table.RecordsRead(buffer.data(), Count, read, false, rdForward) && read == Count;
    for (int i = 0; i < read; ++i) {
        void* rec = buffer.data() + size * size_t(i);
        if (whole)
            Each(rec);
        Table.RecordNull(rec);
    }
    return whole;
}

} // namespace iskn
