#pragma once
// Record memory of the database layer. A record is plain caller-owned memory:
// fields in definition order, each at the sum of the sizes before it, with the
// sizes of IdaFieldSize. Strings and streams are held as 32-bit handles of
// owned references (0 = empty); whoever fills a record releases them
// (NullIdaField, RecordNull) or hands them on by moving the bytes.
#include "kernel/ida/IdaTypes.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <cstring>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "records are laid out little endian");

// ---- owned references held in records -------------------------------------
namespace IdaRefs {
// A new reference holding S; 0 for the empty text.
uint32_t NewString(const QString& S);
// A new reference holding the stream; 0 for none.
uint32_t NewStream(const IStreamPtr& S);
// The text of a reference (empty for 0 or a stale handle). No copy of the
// characters is made: the text is shared.
QString String(uint32_t Handle);
IStreamPtr Stream(uint32_t Handle);
// Releases a reference; 0 and stale handles are ignored.
void Release(uint32_t Handle);
// References alive now (for leak checks).
int LiveCount();
} // namespace IdaRefs

// Typed member of a record layout that code declares for a table: a string or
// stream field. Copying the bytes copies the handle, not the reference.
struct TidaStr
{
    uint32_t Handle = 0;
    QString Get() const { return IdaRefs::String(Handle); }
    void Set(const QString& S)
    {
        IdaRefs::Release(Handle);
        Handle = IdaRefs::NewString(S);
    }
};
static_assert(sizeof(TidaStr) == 4);

// ---- 80-bit extended floats -----------------------------------------------
void DoubleToExtended(double Value, uint8_t* Dest10);
double ExtendedToDouble(const uint8_t* Src10);

// ---- sizes and layout ------------------------------------------------------
// These run for every field of every record a read or write passes, so
// they are defined here, where the compiler sees them at each use.
// Bytes of a field of the given type in a record (DataSize for byte arrays).
inline int IdaTypeSize(TidaFieldType Type, uint16_t DataSize)
{
    switch (Type) {
    case idaUnknown: case idaUnused2: return 0;
    case idaBoolean: case idaByte: case idaInt8: case idaUnused1: return 1;
    case idaWord16: case idaInt16: case idaUniChar: case idaAnsiChar: return 2;
    case idaAutoInc: case idaWord32: case idaInt32: case idaSingle: return 4;
    case idaInt64: case idaDouble: case idaDate: case idaTime: case idaDateTime: return 8;
    case idaExtended: return 10;
    case idaByteArray: return DataSize;
    case idaBlob: case idaPicture: case idaUnused3: return 4;
    case idaUniString: case idaUniText: case idaAnsiString: case idaAnsiText: return 4;
    }
    return 0;
}
// Bytes of the field in a record; 0 for a calculated field.
inline int IdaFieldSize(const TidaField& Field)
{
    return Field.Mode == fmCalculated ? 0 : IdaTypeSize(Field.DataType, Field.DataSize);
}
int IdaRecordSize(const TidaFields& Fields);
// The four string types.
inline bool IdaIsTextType(TidaFieldType t)
{
    return t == idaUniString || t == idaUniText || t == idaAnsiString || t == idaAnsiText;
}
inline bool IdaIsStreamType(TidaFieldType t) { return t == idaBlob || t == idaPicture; }
// True for the types held as references (strings and streams).
inline bool IdaIsRefType(TidaFieldType t) { return IdaIsTextType(t) || IdaIsStreamType(t); }
// Blob-like fields that reads without blobs leave empty.
bool IdaIsBlobType(TidaFieldType Type);
// The field information a driver fills when it opens a data source: logical
// sizes and running offsets, Ignore for calculated fields, XML names.
TidaFieldsInfo IdaMakeFieldsInfo(const TidaFields& Fields);

// ---- values ----------------------------------------------------------------
// The stored value of a field at Place as a variant (Null for empty streams).
// Date types give the TDateTime double; idaDate is clamped to years 100..9999.
QVariant GetIdaFieldValue(const TidaField& Field, const void* Place);
// The value of an integer field of up to 32 bits that fits an int, or of a
// boolean, at Place without a variant: what GetIdaFieldValue's toInt() gives.
// False, Out untouched, for a field of another type.
bool GetIdaFieldInt(const TidaField& Field, const void* Place, int& Out);
// Likewise the value of a float or date-time field (not idaDate) as
// GetIdaFieldValue's toDouble() gives it.
bool GetIdaFieldFloat(const TidaField& Field, const void* Place, double& Out);
// Stores Value at Place by the rules of the data sources' SetValue; a Null
// value clears the field. Raises EidaConvert-free plain exceptions only for a
// non-stream blob value.
void SetIdaFieldValue(const TidaField& Field, void* Place, const QVariant& Value);
// Clears one field: releases its reference, zeroes other bytes.
void NullIdaField(const TidaField& Field, void* Place);
// Releases only a reference field's content.
void NullIdaDynField(const TidaField& Field, void* Place);
// -1, 0, 1 of the values at two places.
int CompareIdaFieldValues(const TidaField& Field, const void* Value1, const void* Value2,
                          bool CaseSensitive);
int CompareIdaRecords(const TidaFields& Fields, const void* Rec1, const void* Rec2,
                      bool CaseSensitive);
// Variant to TDateTime for the date fields (double, QDateTime, QDate, QTime).
double IdaVariantToDateTime(const QVariant& V);
