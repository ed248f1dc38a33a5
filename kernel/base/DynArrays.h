#pragma once
// Dynamic arrays of plain values (identifiers of users, groups, levels, object
// indexes, layer codes, names) handled generically by an element kind code:
// item access, search, set operations, sorting, and the text form joined by a
// separator. Values travel as QVariant under the Variant rules of Variants.h.
//
// A routine given a kind code that does not denote the array's element type
// (or an unknown code) does nothing: length 0, index -1, empty results.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Variants.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <initializer_list>

// Element kind codes.
enum TDynArrayKind : uint8_t {
    dakSmallInt = 0,   // 16-bit signed
    dakInteger = 1,    // 32-bit signed
    dakInt64 = 2,      // 64-bit signed
    dakByte = 3,       // 8-bit unsigned
    dakWord = 4,       // 16-bit unsigned
    dakCardinal = 5,   // 32-bit unsigned
    dakDouble = 6,     // double
    dakAnsiString = 7, // 8-bit string in the ANSI code page
    dakString = 8,     // string
    dakBoolean = 9,    // Boolean
    dakLongint = 10    // 32-bit signed, the second code of dakInteger
};

using TSmallIntDynArray = QList<int16_t>;
using TIntegerDynArray = QList<int32_t>;
using TInt64DynArray = QList<qint64>;
using TByteDynArray = QList<uint8_t>;
using TWordDynArray = QList<uint16_t>;
using TCardinalDynArray = QList<uint32_t>;
using TDoubleDynArray = QList<double>;
using TStringDynArray = QStringList;
using TBooleanDynArray = QList<bool>;
// TAnsiStringDynArray (QList<QByteArray>) comes from CommonTypes.h.

// The generic routines exist for the element types above. Element access
// raises ERangeError for an index outside the array; storing a value that has
// no form of the element type raises EVariantTypeCastError or
// EVariantOverflowError (a number that does not fit the element type).
template <typename T>
QVariant DynArrayGetItem(uint8_t Kind, const QList<T>& Arr, int Index);
template <typename T>
void DynArraySetItem(uint8_t Kind, QList<T>& Arr, int Index, const QVariant& Value);
template <typename T>
int DynArrayGetLength(uint8_t Kind, const QList<T>& Arr);
// New elements are zero, False or empty.
template <typename T>
void DynArrayResize(uint8_t Kind, QList<T>& Arr, int NewLength);
// The first index whose element equals Value, else -1. Strings compare
// without regard to ASCII case, ANSI strings without regard to any case,
// everything else by Variant equality.
template <typename T>
int DynArrayIndexOf(uint8_t Kind, const QList<T>& Arr, const QVariant& Value);
template <typename T>
bool DynArrayContains(uint8_t Kind, const QList<T>& Arr, const QVariant& Value);
// The index of Value, appending it first when absent.
template <typename T>
int DynArrayAddUnique(uint8_t Kind, QList<T>& Arr, const QVariant& Value);
// Deletes the first occurrence; nothing when absent.
template <typename T>
void DynArrayRemove(uint8_t Kind, QList<T>& Arr, const QVariant& Value);
// Deletes the first occurrence when present, appends Value when absent.
template <typename T>
void DynArrayToggle(uint8_t Kind, QList<T>& Arr, const QVariant& Value);
// Result := the elements of A (repetitions and order kept) that B contains.
template <typename T>
void DynArrayIntersect(uint8_t Kind, const QList<T>& A, const QList<T>& B, QList<T>& Result);
// Result := the elements of A that B does not contain.
template <typename T>
void DynArraySubtract(uint8_t Kind, const QList<T>& A, const QList<T>& B, QList<T>& Result);
// Result := all of A, then each element of B that A does not contain (in B's
// order; repetitions inside B stay).
template <typename T>
void DynArrayUnion(uint8_t Kind, const QList<T>& A, const QList<T>& B, QList<T>& Result);
// Sorts in place by Variant order (numbers numerically, texts by the Czech
// collation with case), ascending or descending. Not stable.
template <typename T>
void DynArraySort(uint8_t Kind, QList<T>& Arr, bool Ascending);
template <typename T>
void DynArrayReverse(uint8_t Kind, QList<T>& Arr);
// The elements as text (doubles with the Czech decimal comma, Booleans
// "True"/"False") joined by Separator.
template <typename T>
QString DynArrayToStr(uint8_t Kind, const QList<T>& Arr, const QString& Separator);
// Text split at every Separator, each part trimmed of blanks and control
// characters and converted to the element type; N separators give N + 1
// elements and an empty text an empty array. A part that does not convert
// raises, and Arr is then left as it was.
template <typename T>
void StrToDynArray(uint8_t Kind, const QString& Text, QList<T>& Arr, const QString& Separator);

void MakeStringArray(std::initializer_list<QString> Strings, TStringDynArray& Result);
void MakeStringArray(const QStringList& Strings, TStringDynArray& Result);

// ---- typed shorthands ------------------------------------------------------

inline int ArrayIndexOfInteger(const TIntegerDynArray& A, int32_t V) { return DynArrayIndexOf(dakInteger, A, V); }
inline int ArrayIndexOfCardinal(const TCardinalDynArray& A, uint32_t V) { return DynArrayIndexOf(dakCardinal, A, V); }
inline int ArrayIndexOfString(const TStringDynArray& A, const QString& V) { return DynArrayIndexOf(dakString, A, V); }

// Binary search in an ascending array: a position holding V, or -1.
int ArraySortedIndexOfInteger(const TIntegerDynArray& A, int32_t V);
int ArraySortedIndexOfWord(const TWordDynArray& A, uint16_t V);

inline bool ArrayContainsInteger(const TIntegerDynArray& A, int32_t V) { return DynArrayContains(dakInteger, A, V); }
inline bool ArrayContainsInt64(const TInt64DynArray& A, qint64 V) { return DynArrayContains(dakInt64, A, V); }
inline bool ArrayContainsByte(const TByteDynArray& A, uint8_t V) { return DynArrayContains(dakByte, A, V); }
inline bool ArrayContainsWord(const TWordDynArray& A, uint16_t V) { return DynArrayContains(dakWord, A, V); }
inline bool ArrayContainsCardinal(const TCardinalDynArray& A, uint32_t V) { return DynArrayContains(dakCardinal, A, V); }
inline bool ArrayContainsString(const TStringDynArray& A, const QString& V) { return DynArrayContains(dakString, A, V); }

inline int ArrayAddUniqueInteger(TIntegerDynArray& A, int32_t V) { return DynArrayAddUnique(dakInteger, A, V); }
inline int ArrayAddUniqueInt64(TInt64DynArray& A, qint64 V) { return DynArrayAddUnique(dakInt64, A, V); }
inline int ArrayAddUniqueByte(TByteDynArray& A, uint8_t V) { return DynArrayAddUnique(dakByte, A, V); }
inline int ArrayAddUniqueWord(TWordDynArray& A, uint16_t V) { return DynArrayAddUnique(dakWord, A, V); }
inline int ArrayAddUniqueCardinal(TCardinalDynArray& A, uint32_t V) { return DynArrayAddUnique(dakCardinal, A, V); }
inline int ArrayAddUniqueString(TStringDynArray& A, const QString& V) { return DynArrayAddUnique(dakString, A, V); }

inline void ArrayIntersectByte(const TByteDynArray& A, const TByteDynArray& B, TByteDynArray& R) { DynArrayIntersect(dakByte, A, B, R); }
inline void ArrayIntersectWord(const TWordDynArray& A, const TWordDynArray& B, TWordDynArray& R) { DynArrayIntersect(dakWord, A, B, R); }

inline void ArrayUnionByte(const TByteDynArray& A, const TByteDynArray& B, TByteDynArray& R) { DynArrayUnion(dakByte, A, B, R); }
inline void ArrayUnionWord(const TWordDynArray& A, const TWordDynArray& B, TWordDynArray& R) { DynArrayUnion(dakWord, A, B, R); }
inline void ArrayUnionCardinal(const TCardinalDynArray& A, const TCardinalDynArray& B, TCardinalDynArray& R) { DynArrayUnion(dakCardinal, A, B, R); }

inline void ArraySubtractInteger(const TIntegerDynArray& A, const TIntegerDynArray& B, TIntegerDynArray& R) { DynArraySubtract(dakInteger, A, B, R); }
inline void ArraySubtractCardinal(const TCardinalDynArray& A, const TCardinalDynArray& B, TCardinalDynArray& R) { DynArraySubtract(dakCardinal, A, B, R); }

inline void ArrayRemoveInteger(TIntegerDynArray& A, int32_t V) { DynArrayRemove(dakInteger, A, V); }
inline void ArrayRemoveInt64(TInt64DynArray& A, qint64 V) { DynArrayRemove(dakInt64, A, V); }
inline void ArrayRemoveWord(TWordDynArray& A, uint16_t V) { DynArrayRemove(dakWord, A, V); }
inline void ArrayRemoveCardinal(TCardinalDynArray& A, uint32_t V) { DynArrayRemove(dakCardinal, A, V); }
inline void ArrayRemoveString(TStringDynArray& A, const QString& V) { DynArrayRemove(dakString, A, V); }

inline void ArrayToggleInteger(TIntegerDynArray& A, int32_t V) { DynArrayToggle(dakInteger, A, V); }

inline void ArraySortInteger(TIntegerDynArray& A, bool Ascending = true) { DynArraySort(dakInteger, A, Ascending); }
inline void ArraySortByte(TByteDynArray& A, bool Ascending = true) { DynArraySort(dakByte, A, Ascending); }
inline void ArraySortWord(TWordDynArray& A, bool Ascending = true) { DynArraySort(dakWord, A, Ascending); }
inline void ArraySortString(TStringDynArray& A, bool Ascending = true) { DynArraySort(dakString, A, Ascending); }

inline QString ArrayToStrSmallInt(const TSmallIntDynArray& A, const QString& Sep) { return DynArrayToStr(dakSmallInt, A, Sep); }
inline QString ArrayToStrInteger(const TIntegerDynArray& A, const QString& Sep) { return DynArrayToStr(dakInteger, A, Sep); }
inline QString ArrayToStrInt64(const TInt64DynArray& A, const QString& Sep) { return DynArrayToStr(dakInt64, A, Sep); }
inline QString ArrayToStrByte(const TByteDynArray& A, const QString& Sep) { return DynArrayToStr(dakByte, A, Sep); }
inline QString ArrayToStrWord(const TWordDynArray& A, const QString& Sep) { return DynArrayToStr(dakWord, A, Sep); }
inline QString ArrayToStrCardinal(const TCardinalDynArray& A, const QString& Sep) { return DynArrayToStr(dakCardinal, A, Sep); }
inline QString ArrayToStrDouble(const TDoubleDynArray& A, const QString& Sep) { return DynArrayToStr(dakDouble, A, Sep); }
inline QString ArrayToStrString(const TStringDynArray& A, const QString& Sep) { return DynArrayToStr(dakString, A, Sep); }

inline void StrToArraySmallInt(const QString& T, TSmallIntDynArray& A, const QString& Sep) { StrToDynArray(dakSmallInt, T, A, Sep); }
inline void StrToArrayInteger(const QString& T, TIntegerDynArray& A, const QString& Sep) { StrToDynArray(dakInteger, T, A, Sep); }
inline void StrToArrayByte(const QString& T, TByteDynArray& A, const QString& Sep) { StrToDynArray(dakByte, T, A, Sep); }
inline void StrToArrayWord(const QString& T, TWordDynArray& A, const QString& Sep) { StrToDynArray(dakWord, T, A, Sep); }
inline void StrToArrayCardinal(const QString& T, TCardinalDynArray& A, const QString& Sep) { StrToDynArray(dakCardinal, T, A, Sep); }
inline void StrToArrayDouble(const QString& T, TDoubleDynArray& A, const QString& Sep) { StrToDynArray(dakDouble, T, A, Sep); }
inline void StrToArrayString(const QString& T, TStringDynArray& A, const QString& Sep) { StrToDynArray(dakString, T, A, Sep); }

inline void ArrayReverseByte(TByteDynArray& A) { DynArrayReverse(dakByte, A); }
inline void ArrayReverseWord(TWordDynArray& A) { DynArrayReverse(dakWord, A); }
