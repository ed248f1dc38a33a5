/*
 * Converts and compares loosely typed QVariant values by one set of rules. Numeric conversions and
 * comparisons pass through toNumber, which yields an exact integer where it can and a double
 * otherwise. The public functions then add their own policy: the conversions and VarCompareValue
 * raise when a value has no numeric form, while VarSameValue just answers false.
 */
#include "kernel/base/Variants.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"

#include <cfenv>
#include <cmath>

namespace {

bool isIntegral(const QVariant& v)
{
    switch (v.metaType().id()) {
    // Booleans count as integers here, so code that treats them differently has to test for Bool
    // before calling this.
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isFloat(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool isText(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

QString typeName(const QVariant& v)
{
    if (VarIsEmpty(v))
        return QStringLiteral("Empty");
    if (isText(v))
        return QStringLiteral("String");
    if (v.metaType().id() == QMetaType::Bool)
        return QStringLiteral("Boolean");
    if (isFloat(v))
        return QStringLiteral("Double");
    if (isIntegral(v))
        return QStringLiteral("Int64");
    return QString::fromUtf8(v.metaType().name());
}

[[noreturn]] void castError(const QVariant& v, const QString& target)
{
    throw EVariantTypeCastError(
        QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(typeName(v), target));
}

[[noreturn]] void overflowError(const QVariant& v, const QString& target)
{
    throw EVariantOverflowError(
        QStringLiteral("Overflow while converting variant of type (%1) into type (%2)").arg(typeName(v), target));
}

QString textOf(const QVariant& v)
{
    // Byte arrays hold ANSI text; QVariant's own toString would read them as UTF-8.
    if (v.metaType().id() == QMetaType::QByteArray)
        return AnsiDecode(v.toByteArray());
    return v.toString();
}

// The value as a number for comparing: an integer when it is one exactly.
struct TNumber
{
    // Float may stay 0 while IsInt is set, so read the value through AsFloat when the kind is not
    // known.
    bool IsInt = false;
    qint64 Int = 0;
    double Float = 0;
    double AsFloat() const { return IsInt ? static_cast<double>(Int) : Float; }
};

bool toNumber(const QVariant& v, TNumber& n)
{
    // Must precede the integer branch, where True would come out as 1 instead of -1.
    if (v.metaType().id() == QMetaType::Bool) {
        n.IsInt = true;
        n.Int = v.toBool() ? -1 : 0;
        return true;
    }
    // Such a value would turn negative as qint64, so it goes on as a double, at the price of its
    // lowest digits.
    if (v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > quint64(INT64_MAX)) {
        n.Float = static_cast<double>(v.toULongLong());
        return true;
    }
    if (isIntegral(v)) {
        n.IsInt = true;
        n.Int = v.toLongLong();
        return true;
    }
    if (isFloat(v)) {
        n.Float = v.toDouble();
        return true;
    }
    if (VarIsEmpty(v)) {
        n.IsInt = true;
        return true;
    }
    if (isText(v)) {
        const QString t = textOf(v);
        // Decides whether the text is a number at all; the integer reading below only refines the
        // result.
        if (!TryTextToFloat(t, n.Float, FormatSettings().DecimalSeparator))
            return false;
        bool whole = false;
        // A second reading keeps long integers exact: "9007199254740993" would end in 2 as a
        // double. A text such as "12,0" fails here and stays a float.
        const qint64 i = t.trimmed().toLongLong(&whole);
        if (whole) {
            n.IsInt = true;
            n.Int = i;
        }
        return true;
    }
    return false;
}

int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

int compareNumbers(const TNumber& a, const TNumber& b)
{
    // Two integers are compared without a subtraction, which could overflow, and without the
    // rounding of a double. A mixed pair is compared as doubles.
    if (a.IsInt && b.IsInt)
        return a.Int < b.Int ? -1 : (a.Int > b.Int ? 1 : 0);
    return sign(a.AsFloat() - b.AsFloat());
}

} // namespace

bool VarIsEmpty(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool VarIsNumeric(const QVariant& v)
{
    return isIntegral(v) || isFloat(v);
}

QString VarToStr(const QVariant& v)
{
    if (VarIsEmpty(v))
        return QString();
    // QVariant would write Booleans in lower case, and floats with a point rather than the
    // regional separator, so both are handled before textOf.
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isFloat(v))
        return FloatToStr(v.toDouble());
    return textOf(v);
}

qint64 VarToInt64(const QVariant& v, qint64 min, qint64 max, const char* targetType)
{
    const QString target = QString::fromLatin1(targetType);
    TNumber n;
    if (!toNumber(v, n))
        castError(v, target);
    if (!n.IsInt) {
        const double f = n.Float;
        if (!std::isfinite(f) || std::fabs(f) >= 9.3e18)
            overflowError(v, target);
        // The default rounding mode: halves go to the even neighbour.
        n.Int = static_cast<qint64>(std::nearbyint(f));
    }
    // The range applies to the rounded number: with max 255, 255.4 passes as 255, while 255.5
    // rounds to 256 and raises.
    if (n.Int < min || n.Int > max)
        overflowError(v, target);
    return n.Int;
}

double VarToFloat(const QVariant& v)
{
    TNumber n;
    if (!toNumber(v, n))
        castError(v, QStringLiteral("Double"));
    return n.AsFloat();
}

bool VarToBool(const QVariant& v)
{
    // The words are tried first because toNumber does not know them. Other texts go on as numbers,
    // so "0" is False, "2" is True and "abc" raises.
    if (isText(v)) {
        const QString t = textOf(v).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    TNumber n;
    if (!toNumber(v, n))
        castError(v, QStringLiteral("Boolean"));
    // A float is tested without rounding, so 0.5 is True.
    return n.IsInt ? n.Int != 0 : n.Float != 0;
}

int VarCompareValue(const QVariant& a, const QVariant& b)
{
    const bool ea = VarIsEmpty(a), eb = VarIsEmpty(b);
    // Empty values sort before all others and equal each other. Without this step toNumber would
    // turn them into 0 and make them equal to the number 0.
    if (ea || eb)
        return ea == eb ? 0 : (ea ? -1 : 1);
    // One number is enough to make the comparison numeric: 9 against "10" gives -1 by value, while
    // "9" against "10" is left to the collation. A Boolean counts too, so True, being -1, sorts
    // before 0.
    if (VarIsNumeric(a) || VarIsNumeric(b)) {
        TNumber na, nb;
        if (!toNumber(a, na))
            castError(a, QStringLiteral("Double"));
        if (!toNumber(b, nb))
            castError(b, QStringLiteral("Double"));
        return compareNumbers(na, nb);
    }
    return AnsiCompareStr(VarToStr(a), VarToStr(b));
}

bool VarSameValue(const QVariant& a, const QVariant& b)
{
    const bool ea = VarIsEmpty(a), eb = VarIsEmpty(b);
    if (ea || eb)
        return ea == eb;
    if (VarIsNumeric(a) || VarIsNumeric(b)) {
        TNumber na, nb;
        // A side that does not convert ends the test with false, so a search through mixed values
        // is not broken off by an exception.
        return toNumber(a, na) && toNumber(b, nb) && compareNumbers(na, nb) == 0;
    }
    // Texts must match character for character, without the collation: "1" and "1,0" differ here,
    // though the number 1 equals either of them.
    return VarToStr(a) == VarToStr(b);
}
