#pragma once
// One row as a table's store holds it, handed by the stored-row read of a
// table (IidaTable::RecordsReadStored): its fields by their physical number
// (a field's PhyIndex), read without a record buffer or a value between.
// Valid only within the call it is handed to; the reader copies what it
// keeps.
#include <QVariant>
#include <QtGlobal>

struct TidaFieldInfo;

class IidaStoredRow
{
public:
    virtual ~IidaStoredRow() = default;
    // How many fields the row holds.
    virtual int FieldCount() const = 0;
    virtual bool IsNull(int Field) const = 0;
    // A NULL field reads as 0 in Int, Ints and Float.
    virtual qint64 Int(int Field) const = 0;
    // Int of Count fields at once, into Out.
    virtual void Ints(const int* Fields, int Count, qint64* Out) const = 0;
    virtual double Float(int Field) const = 0;
    // A blob or text field's bytes without a copy (null, size 0, for NULL).
    virtual const char* Bytes(int Field, int& Size) const = 0;
    // Whether the store holds the field as text (not NULL, a number or bytes).
    virtual bool IsText(int Field) const = 0;
    // The row's identity in its store.
    virtual qint64 Rid() const = 0;
};

// Whether IdaStoredFieldValue reads a field of this kind: the numbers, dates
// and times, characters and the short texts; not the blobs, memos, byte
// arrays or extended floats, which a reader takes through the records.
bool IdaStoredFieldReadable(const TidaFieldInfo& Field);
// The value of Field (its PhyIndex the row's field) as GetIdaFieldValue gives
// it from the record that a read of the same row without blobs fills: a
// number cut to the field's width, a text cut to its length, NULL as the
// empty record's value. An invalid variant for a field it does not read.
QVariant IdaStoredFieldValue(const TidaFieldInfo& Field, const IidaStoredRow& Row);
// GetIdaFieldInt and GetIdaFieldFloat of that record, without a variant:
// false, Out untouched, for a field of another type.
bool IdaStoredFieldInt(const TidaFieldInfo& Field, const IidaStoredRow& Row, int& Out);
bool IdaStoredFieldFloat(const TidaFieldInfo& Field, const IidaStoredRow& Row, double& Out);
