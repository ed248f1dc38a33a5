/*
 * Implements list operations on typed arrays whose element type is also named at run time by a
 * kind code. Each operation first asks TElem<T>::Fits whether the code denotes T; on a mismatch it
 * changes nothing and returns an empty or "not found" result. TElem also converts between elements
 * and Variants and supplies the equality for searching and the order for sorting. The templates
 * are defined here and instantiated at the end for a fixed list of types, so a new element type
 * needs both a TElem specialisation and an instantiation.
 */
#include "kernel/base/DynArrays.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/HeapSort.h"

namespace {

// What each element type needs: the kind codes that denote it, how a Variant
// becomes an element and back, equality for searching and order for sorting.
template <typename T>
struct TElem;

// Shared behaviour of the integer types. The specialisations below hide From to supply the type
// name passed on to VarToInt64.
template <typename T, qint64 Min, qint64 Max, uint8_t Code>
struct TIntElem
{
    static bool Fits(uint8_t kind) { return kind == Code; }
    static T From(const QVariant& v, const char* name) { return static_cast<T>(VarToInt64(v, Min, Max, name)); }
    // Widening to qint64 keeps the full range of each integer type used here, including 4294967295
    // of uint32_t.
    static QVariant To(T x) { return QVariant::fromValue(static_cast<qint64>(x)); }
    // The element is widened rather than the sought value narrowed, so 300 sought among bytes is
    // not cut down to 44.
    static bool Equal(T x, const QVariant& v) { return VarSameValue(To(x), v); }
    // Compares instead of subtracting, since a difference could overflow for values far apart.
    static int Compare(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }
};

template <>
struct TElem<int16_t> : TIntElem<int16_t, INT16_MIN, INT16_MAX, dakSmallInt>
{
    static int16_t From(const QVariant& v) { return TIntElem::From(v, "SmallInt"); }
};
template <>
struct TElem<int32_t> : TIntElem<int32_t, INT32_MIN, INT32_MAX, dakInteger>
{
    // Two kind codes share this element type, so the single-code test of the base is hidden.
    static bool Fits(uint8_t kind) { return kind == dakInteger || kind == dakLongint; }
    static int32_t From(const QVariant& v) { return TIntElem::From(v, "Integer"); }
};
template <>
struct TElem<qint64> : TIntElem<qint64, INT64_MIN, INT64_MAX, dakInt64>
{
    static qint64 From(const QVariant& v) { return TIntElem::From(v, "Int64"); }
};
template <>
struct TElem<uint8_t> : TIntElem<uint8_t, 0, UINT8_MAX, dakByte>
{
    static uint8_t From(const QVariant& v) { return TIntElem::From(v, "Byte"); }
};
template <>
struct TElem<uint16_t> : TIntElem<uint16_t, 0, UINT16_MAX, dakWord>
{
    static uint16_t From(const QVariant& v) { return TIntElem::From(v, "Word"); }
};
template <>
struct TElem<uint32_t> : TIntElem<uint32_t, 0, UINT32_MAX, dakCardinal>
{
    static uint32_t From(const QVariant& v) { return TIntElem::From(v, "LongWord"); }
};

template <>
struct TElem<double>
{
    static bool Fits(uint8_t kind) { return kind == dakDouble; }
    static double From(const QVariant& v) { return VarToFloat(v); }
    static QVariant To(double x) { return x; }
    static bool Equal(double x, const QVariant& v) { return VarSameValue(To(x), v); }
    // A NaN compares as equal to any number here, so an array holding one has no dependable sorted
    // order.
    static int Compare(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }
};

template <>
struct TElem<bool>
{
    static bool Fits(uint8_t kind) { return kind == dakBoolean; }
    static bool From(const QVariant& v) { return VarToBool(v); }
    static QVariant To(bool x) { return x; }
    // An empty Variant matches neither true nor false, and a value that cannot be read as a
    // boolean counts as no match instead of ending the search with an exception.
    static bool Equal(bool x, const QVariant& v)
    {
        if (VarIsEmpty(v))
            return false;
        try {
            return VarToBool(v) == x;
        } catch (const EVariantError&) {
            return false;
        }
    }
    static int Compare(bool a, bool b) { return int(a) - int(b); }
};

template <>
struct TElem<QString>
{
    static bool Fits(uint8_t kind) { return kind == dakString; }
    static QString From(const QVariant& v) { return VarToStr(v); }
    static QVariant To(const QString& x) { return x; }
    // Only ASCII letters fold: names and keys here are ASCII by nature.
    static bool Equal(const QString& x, const QVariant& v) { return SameText(x, VarToStr(v)); }
    // Sorting uses a different comparison from searching, so the place of a text in a sorted array
    // says nothing certain about which texts Equal treats as the same.
    static int Compare(const QString& a, const QString& b) { return AnsiCompareStr(a, b); }
};

// Elements are bytes in the ANSI encoding. They are decoded before being compared or handed out,
// so comparisons work on characters and not on byte values.
template <>
struct TElem<QByteArray>
{
    static bool Fits(uint8_t kind) { return kind == dakAnsiString; }
    static QByteArray From(const QVariant& v) { return AnsiEncode(VarToStr(v)); }
    static QVariant To(const QByteArray& x) { return AnsiDecode(x); }
    static bool Equal(const QByteArray& x, const QVariant& v) { return AnsiSameText(AnsiDecode(x), VarToStr(v)); }
    static int Compare(const QByteArray& a, const QByteArray& b) { return AnsiCompareStr(AnsiDecode(a), AnsiDecode(b)); }
};

// Called after the kind test, so a wrong kind never raises a range error, even with a bad index.
template <typename T>
void checkIndex(const QList<T>& arr, int index)
{
    if (index < 0 || index >= arr.size())
        throw ERangeError(QStringLiteral("Range check error"));
}

// Linear search for the first match; it needs no sorted order.
template <typename T>
int indexOf(const QList<T>& arr, const QVariant& value)
{
    for (int i = 0; i < arr.size(); ++i)
        if (TElem<T>::Equal(arr[i], value))
            return i;
    return -1;
}

// Goes through the Variant form so that the set operations use the same equality as a search from
// outside, including the case folding of texts.
template <typename T>
int indexOfElem(const QList<T>& arr, const T& x)
{
    return indexOf(arr, TElem<T>::To(x));
}

} // namespace

template <typename T>
QVariant DynArrayGetItem(uint8_t Kind, const QList<T>& Arr, int Index)
{
    if (!TElem<T>::Fits(Kind))
        return {};
    checkIndex(Arr, Index);
    return TElem<T>::To(Arr[Index]);
}

// The index is checked and the value converted before the element is assigned, so a failed
// conversion leaves the old element in place.
template <typename T>
void DynArraySetItem(uint8_t Kind, QList<T>& Arr, int Index, const QVariant& Value)
{
    if (!TElem<T>::Fits(Kind))
        return;
    checkIndex(Arr, Index);
    Arr[Index] = TElem<T>::From(Value);
}

template <typename T>
int DynArrayGetLength(uint8_t Kind, const QList<T>& Arr)
{
    return TElem<T>::Fits(Kind) ? static_cast<int>(Arr.size()) : 0;
}

template <typename T>
void DynArrayResize(uint8_t Kind, QList<T>& Arr, int NewLength)
{
    // A negative length empties the array; elements added by growing are zero, false or empty
    // text.
    if (TElem<T>::Fits(Kind))
        Arr.resize(std::max(0, NewLength));
}

template <typename T>
int DynArrayIndexOf(uint8_t Kind, const QList<T>& Arr, const QVariant& Value)
{
    return TElem<T>::Fits(Kind) ? indexOf(Arr, Value) : -1;
}

template <typename T>
bool DynArrayContains(uint8_t Kind, const QList<T>& Arr, const QVariant& Value)
{
    return DynArrayIndexOf(Kind, Arr, Value) >= 0;
}

// Returns the index of the element found or appended. A match keeps its stored form: adding "abc"
// to an array holding "ABC" returns the index of "ABC" and changes nothing.
template <typename T>
int DynArrayAddUnique(uint8_t Kind, QList<T>& Arr, const QVariant& Value)
{
    if (!TElem<T>::Fits(Kind))
        return -1;
    const int i = indexOf(Arr, Value);
    if (i >= 0)
        return i;
    Arr.append(TElem<T>::From(Value));
    return static_cast<int>(Arr.size()) - 1;
}

// Removes the first match only; later duplicates stay.
template <typename T>
void DynArrayRemove(uint8_t Kind, QList<T>& Arr, const QVariant& Value)
{
    if (!TElem<T>::Fits(Kind))
        return;
    const int i = indexOf(Arr, Value);
    if (i >= 0)
        Arr.removeAt(i);
}

// Removes the first match or, if there is none, appends the value. With duplicates the value can
// still be present afterwards: toggling 5 in [5, 5] leaves [5].
template <typename T>
void DynArrayToggle(uint8_t Kind, QList<T>& Arr, const QVariant& Value)
{
    if (!TElem<T>::Fits(Kind))
        return;
    const int i = indexOf(Arr, Value);
    if (i >= 0)
        Arr.removeAt(i);
    else
        Arr.append(TElem<T>::From(Value));
}

// Keeps the order and the duplicates of A: [3, 1, 3] with [3] gives [3, 3]. B is searched once for
// each element of A, so the time grows with the product of the lengths.
template <typename T>
void DynArrayIntersect(uint8_t Kind, const QList<T>& A, const QList<T>& B, QList<T>& Result)
{
    if (!TElem<T>::Fits(Kind))
        return;
    // Collected separately because Result may be the same list as A or B, which must stay
    // unchanged while they are read.
    QList<T> r;
    for (const T& x : A)
        if (indexOfElem(B, x) >= 0)
            r.append(x);
    Result = r;
}

// Keeps the elements of A that have no match in B, in their order and with their duplicates: [1,
// 2, 2, 3] less [3] gives [1, 2, 2].
template <typename T>
void DynArraySubtract(uint8_t Kind, const QList<T>& A, const QList<T>& B, QList<T>& Result)
{
    if (!TElem<T>::Fits(Kind))
        return;
    QList<T> r;
    for (const T& x : A)
        if (indexOfElem(B, x) < 0)
            r.append(x);
    Result = r;
}

template <typename T>
void DynArrayUnion(uint8_t Kind, const QList<T>& A, const QList<T>& B, QList<T>& Result)
{
    if (!TElem<T>::Fits(Kind))
        return;
    QList<T> r = A;
    // Elements of B are tested against A, not against the growing result, so duplicates within B
    // are kept: [1] and [2, 2] give [1, 2, 2].
    for (const T& x : B)
        if (indexOfElem(A, x) < 0)
            r.append(x);
    Result = r;
}

// Sorts in place through index callbacks; descending order only flips the sign of the comparison.
// Heap sort is not stable, so elements that compare equal may change their relative order.
template <typename T>
void DynArraySort(uint8_t Kind, QList<T>& Arr, bool Ascending)
{
    if (!TElem<T>::Fits(Kind))
        return;
    const int direction = Ascending ? 1 : -1;
    HeapSort(
        static_cast<int>(Arr.size()), [&](int i, int j) { Arr.swapItemsAt(i, j); },
        [&](int i, int j) { return direction * TElem<T>::Compare(Arr[i], Arr[j]); });
}

template <typename T>
void DynArrayReverse(uint8_t Kind, QList<T>& Arr)
{
    if (TElem<T>::Fits(Kind))
        std::reverse(Arr.begin(), Arr.end());
}

// A wrong kind, an empty array and an array of one empty text give the same empty result.
template <typename T>
QString DynArrayToStr(uint8_t Kind, const QList<T>& Arr, const QString& Separator)
{
    QString r;
    if (!TElem<T>::Fits(Kind))
        return r;
    for (int i = 0; i < Arr.size(); ++i) {
        if (i > 0)
            r += Separator;
        r += VarToStr(TElem<T>::To(Arr[i]));
    }
    return r;
}

// Reads the separated form back. Blanks around each part are trimmed, so texts with outer blanks
// do not survive a round trip, nor do texts that contain the separator.
template <typename T>
void StrToDynArray(uint8_t Kind, const QString& Text, QList<T>& Arr, const QString& Separator)
{
    if (!TElem<T>::Fits(Kind))
        return;
    QList<T> r;
    // An empty text means no elements, not one empty element.
    if (!Text.isEmpty()) {
        const QStringList parts =
            Separator.isEmpty() ? QStringList{Text} : Text.split(Separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
        r.reserve(parts.size());
        for (const QString& part : parts)
            r.append(TElem<T>::From(QVariant(Trim(part))));
    }
    // Assigned only once each part is converted, so an exception from a conversion leaves the
    // caller's array as it was.
    Arr = r;
}

void MakeStringArray(std::initializer_list<QString> Strings, TStringDynArray& Result)
{
    Result = QStringList(Strings);
}

void MakeStringArray(const QStringList& Strings, TStringDynArray& Result)
{
    Result = Strings;
}

// The array must already be in ascending order. The callback tells how element i lies relative to
// V: -1 below, 1 above, 0 equal.
int ArraySortedIndexOfInteger(const TIntegerDynArray& A, int32_t V)
{
    return SortedIndexOf(static_cast<int>(A.size()), [&](int i) { return A[i] < V ? -1 : (A[i] > V ? 1 : 0); });
}

int ArraySortedIndexOfWord(const TWordDynArray& A, uint16_t V)
{
    return SortedIndexOf(static_cast<int>(A.size()), [&](int i) { return A[i] < V ? -1 : (A[i] > V ? 1 : 0); });
}

// Explicit instantiations let other source files link against templates whose bodies are visible
// only here. A template added above needs its line in this macro, with a matching signature.
#define KARBO_DYNARRAY_INSTANTIATE(T)                                                                        \
    template QVariant DynArrayGetItem(uint8_t, const QList<T>&, int);                                         \
    template void DynArraySetItem(uint8_t, QList<T>&, int, const QVariant&);                                  \
    template int DynArrayGetLength(uint8_t, const QList<T>&);                                                 \
    template void DynArrayResize(uint8_t, QList<T>&, int);                                                    \
    template int DynArrayIndexOf(uint8_t, const QList<T>&, const QVariant&);                                  \
    template bool DynArrayContains(uint8_t, const QList<T>&, const QVariant&);                                \
    template int DynArrayAddUnique(uint8_t, QList<T>&, const QVariant&);                                      \
    template void DynArrayRemove(uint8_t, QList<T>&, const QVariant&);                                        \
    template void DynArrayToggle(uint8_t, QList<T>&, const QVariant&);                                        \
    template void DynArrayIntersect(uint8_t, const QList<T>&, const QList<T>&, QList<T>&);                    \
    template void DynArraySubtract(uint8_t, const QList<T>&, const QList<T>&, QList<T>&);                     \
    template void DynArrayUnion(uint8_t, const QList<T>&, const QList<T>&, QList<T>&);                        \
    template void DynArraySort(uint8_t, QList<T>&, bool);                                                     \
    template void DynArrayReverse(uint8_t, QList<T>&);                                                        \
    template QString DynArrayToStr(uint8_t, const QList<T>&, const QString&);                                 \
    template void StrToDynArray(uint8_t, const QString&, QList<T>&, const QString&);

KARBO_DYNARRAY_INSTANTIATE(int16_t)
KARBO_DYNARRAY_INSTANTIATE(int32_t)
KARBO_DYNARRAY_INSTANTIATE(qint64)
KARBO_DYNARRAY_INSTANTIATE(uint8_t)
KARBO_DYNARRAY_INSTANTIATE(uint16_t)
KARBO_DYNARRAY_INSTANTIATE(uint32_t)
KARBO_DYNARRAY_INSTANTIATE(double)
KARBO_DYNARRAY_INSTANTIATE(bool)
KARBO_DYNARRAY_INSTANTIATE(QString)
KARBO_DYNARRAY_INSTANTIATE(QByteArray)
