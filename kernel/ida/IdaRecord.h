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
// Bytes of a field of the given type in a record (DataSize for byte arrays).
int IdaTypeSize(TidaFieldType Type, uint16_t DataSize);
// Bytes of the field in a record; 0 for a calculated field.
int IdaFieldSize(const TidaField& Field);
int IdaRecordSize(const TidaFields& Fields);
// True for the types held as references (strings and streams).
bool IdaIsRefType(TidaFieldType Type);
bool IdaIsStreamType(TidaFieldType Type);
bool IdaIsTextType(TidaFieldType Type); // the four string types
// Blob-like fields that reads without blobs leave empty.
bool IdaIsBlobType(TidaFieldType Type);
// The field information a driver fills when it opens a data source: logical
// sizes and running offsets, Ignore for calculated fields, XML names.
TidaFieldsInfo IdaMakeFieldsInfo(const TidaFields& Fields);

// ---- values ----------------------------------------------------------------
// The stored value of a field at Place as a variant (Null for empty streams).
// Date types give the TDateTime double; idaDate is clamped to years 100..9999.
QVariant GetIdaFieldValue(const TidaField& Field, const void* Place);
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
