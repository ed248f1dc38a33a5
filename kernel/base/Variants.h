#pragma once
// The run time's Variant rules on QVariant, for the places that move plain
// values through one generic slot: conversions to text and numbers, equality
// and order. Numbers are written and read with the Czech regional settings.
#include "kernel/base/Exceptions.h"

#include <QString>
#include <QVariant>

KARBO_DECLARE_EXCEPTION(EVariantError, Exception)
// A value that has no form of the requested type ("abc" as a number).
KARBO_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError)
// A number outside the range of the requested type.
KARBO_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError)

// True for null and invalid values.
bool VarIsEmpty(const QVariant& v);
// True for integers, floating-point numbers and Booleans.
bool VarIsNumeric(const QVariant& v);

// Text: numbers in decimal (floats as FloatToStr with the Czech settings),
// Booleans "True"/"False", an empty value "".
QString VarToStr(const QVariant& v);
// Whole numbers: floats and numeric texts round half to even, True is -1,
// an empty value 0. Texts may carry blanks around and use "," as decimal
// separator. Raise EVariantTypeCastError or EVariantOverflowError (with the
// target type's name in the message) when there is no such number.
qint64 VarToInt64(const QVariant& v, qint64 min = INT64_MIN, qint64 max = INT64_MAX,
                  const char* typeName = "Int64");
double VarToFloat(const QVariant& v);
// "True"/"False" in any case, or any number (non-zero is True).
bool VarToBool(const QVariant& v);

// Order of two values: numerically when either is a number (the other then
// converted, which may raise), else texts by the Czech collation with case.
// -1, 0 or 1.
int VarCompareValue(const QVariant& a, const QVariant& b);
// Equality by the same rules; a text that is no number never equals a number.
bool VarSameValue(const QVariant& a, const QVariant& b);
