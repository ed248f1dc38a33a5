#pragma once
// One row as a table's store holds it, handed by the stored-row read of a
// table (IidaTable::RecordsReadStored): its fields by their physical number
// (a field's PhyIndex), read without a record buffer or a value between.
// Valid only within the call it is handed to; the reader copies what it
// keeps.
#include <QtGlobal>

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
    // The row's identity in its store.
    virtual qint64 Rid() const = 0;
};
