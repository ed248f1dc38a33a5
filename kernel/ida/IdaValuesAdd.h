#pragma once
// Rows added as values: a fill of many rows that holds each row as the values
// of its stored fields hands them to the table as they are, where writing
// each into a record buffer first costs a conversion into the record and
// another out of it for every value.
#include "kernel/ida/IdaIntf.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <variant>
#include <vector>

// One value of a row given by its kind: none, an integer or a text without
// a variant around it, or any other value as its variant. A row of figures
// is nearly all integers, which then go to the store without a variant made,
// read and freed for each. Each is taken as the variant of the same value
// (ToVariant) would be.
class TidaAddValue
{
public:
    TidaAddValue() = default;
    static TidaAddValue Int(qint64 V)
    {
        TidaAddValue r;
        r.FV = V;
        return r;
    }
    static TidaAddValue Text(QString V)
    {
        TidaAddValue r;
        r.FV = std::move(V);
        return r;
    }
    static TidaAddValue Of(QVariant V)
    {
        TidaAddValue r;
        r.FV = std::move(V);
        return r;
    }
    // A text given as the bytes AnsiDecode reads it from, one character a
    // byte (an archive's XML document): a long text of a text field goes to
    // the store as its UTF-8 without the text made between.
    static TidaAddValue AnsiBytes(QByteArray V)
    {
        TidaAddValue r;
        r.FV = TAnsiBytes{std::move(V)};
        return r;
    }

    bool IsNull() const { return FV.index() == 0; }
    const qint64* IfInt() const { return std::get_if<qint64>(&FV); }
    const QString* IfText() const { return std::get_if<QString>(&FV); }
    const QVariant* IfVariant() const { return std::get_if<QVariant>(&FV); }
    const QByteArray* IfAnsiBytes() const
    {
        const TAnsiBytes* b = std::get_if<TAnsiBytes>(&FV);
        return b ? &b->Bytes : nullptr;
    }
    // The variant this value stands for: an integer as a qlonglong.
    QVariant ToVariant() const;

private:
    struct TAnsiBytes
    {
        QByteArray Bytes;
    };
    std::variant<std::monostate, qint64, QString, QVariant, TAnsiBytes> FV;
};
using TidaAddRow = std::vector<TidaAddValue>;

// A table whose store takes the values of a row into its statement without
// a record between.
class IidaValuesAddTarget
{
public:
    virtual ~IidaValuesAddTarget() = default;
    // RecordsAdd of Rows given as values; see IdaRecordsAddValues.
    virtual bool RecordsAddValues(const QList<QVariantList>& Rows) = 0;
    // RecordsAdd of Rows given as values by their kind; see IdaRecordsAddRows.
    virtual bool RecordsAddRows(const std::vector<TidaAddRow>& Rows) = 0;
};

// RecordsAdd of rows given as values instead of records: each row the values
// of the table's stored fields (every field but the calculated ones, in
// order), each value taken as SetValue takes it (a null value leaves its
// field empty). The rows stored are those that records written from the same
// values would give; a table of another store is written through records.
// False when a row's count of values differs (nothing added) or the store
// refused the rows, as RecordsAdd answers.
bool IdaRecordsAddValues(IidaTable& Table, const QList<QVariantList>& Rows);
// IdaRecordsAddValues of rows whose values are given by their kind: the rows
// stored are those of the same rows given as the values' variants.
bool IdaRecordsAddRows(IidaTable& Table, const std::vector<TidaAddRow>& Rows);
