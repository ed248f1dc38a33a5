#pragma once
// Reading a logical cadastre record from a record buffer field by field, by
// the table fields' names: a field the stored table lacks leaves its member
// zero or empty, since older exchange formats lack later fields.
//
// On the thread that owns the table.
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/parcels/IsknTables.h"

#include <QChar>
#include <QString>
#include <QVariant>
#include <type_traits>

namespace iskn {

class TFieldReader
{
public:
    TFieldReader(IidaDataSource& Table, const void* Rec) : FTable(Table), FRec(Rec) {}

    // The stored value of Name; false, with nothing read, when the table has
    // no such field.
    bool Value(const char* Name, QVariant& Value) const
    {
        const int i = FTable.FieldIndex(QString::fromLatin1(Name));
        if (i < 0)
            return false;
        Value = FTable.GetTrueValue(FRec, i);
        return true;
    }

    void Read(const char* Name, QString& Member) const
    {
        QVariant v;
        if (Value(Name, v) && !v.isNull())
            Member = v.toString();
    }
    // The first character of a one-character field, when it holds one.
    void Read(const char* Name, QChar& Member) const
    {
        QVariant v;
        if (Value(Name, v) && !v.isNull()) {
            const QString s = v.toString();
            if (!s.isEmpty())
                Member = s.front();
        }
    }
    void Read(const char* Name, double& Member) const
    {
        QVariant v;
        if (Value(Name, v) && !v.isNull())
            Member = v.toDouble();
    }
    template <typename T>
        requires std::is_integral_v<T>
    void Read(const char* Name, T& Member) const
    {
        QVariant v;
        if (!Value(Name, v) || v.isNull())
            return;
        if constexpr (std::is_signed_v<T>)
            Member = static_cast<T>(v.toLongLong());
        else
            Member = static_cast<T>(v.toULongLong());
    }
    // A stored double as currency.
    void ReadCurrency(const char* Name, TCurrency& Member) const
    {
        QVariant v;
        if (Value(Name, v) && !v.isNull())
            Member = DoubleToCurrency(v.toDouble());
    }

private:
    IidaDataSource& FTable;
    const void* FRec;
};

} // namespace iskn
