/*
 * Turns numbers and format strings into text without consulting the process locale for separators
 * or names. A double first goes through FloatToDecimal, which yields a rounded digit string and a
 * decimal exponent; the layout helpers then place separators, exponent and currency sign around
 * those digits. FloatToStrF picks the layout, FormatFloat derives it from a picture, and Format
 * parses % specifiers and hands its float arguments to FloatToStrF. The shared state is two
 * constant settings tables, and input that does not fit raises EConvertError.
 */
#include "kernel/base/Format.h"
#include "kernel/base/FloatPicture.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

namespace {

TFormatSettings makeCzech()
{
    TFormatSettings s;
    s.DecimalSeparator = QLatin1Char(',');
    // A non-breaking space, so a grouped number is not split at a line end; text compared with
    // this output must use the same character, not a plain space.
    s.ThousandSeparator = QChar(0x00A0);
    s.CurrencyString = QStringLiteral("Kč");
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    s.CurrencyDecimals = 2;
    s.DateSeparator = QLatin1Char('.');
    s.TimeSeparator = QLatin1Char(':');
    s.ListSeparator = QLatin1Char(';');
    s.ShortDateFormat = QStringLiteral("d.M.yyyy");
    s.LongDateFormat = QStringLiteral("d. MMMM yyyy");
    s.ShortTimeFormat = QStringLiteral("H:mm");
    s.LongTimeFormat = QStringLiteral("H:mm:ss");
    s.TimeAMString = QStringLiteral("dop.");
    s.TimePMString = QStringLiteral("odp.");
    // The names are narrow literals decoded by fromUtf8 below, so their bytes must be UTF-8 in the
    // compiled program.
    const char* longMonths[12] = {"leden", "únor", "březen", "duben", "květen", "červen",
                                  "červenec", "srpen", "září", "říjen", "listopad", "prosinec"};
    const char* shortMonths[12] = {"led", "úno", "bře", "dub", "kvě", "čvn",
                                   "čvc", "srp", "zář", "říj", "lis", "pro"};
    const char* longDays[7] = {"neděle", "pondělí", "úterý", "středa", "čtvrtek", "pátek", "sobota"};
    const char* shortDays[7] = {"ne", "po", "út", "st", "čt", "pá", "so"};
    for (int i = 0; i < 12; ++i) {
        s.LongMonthNames[i] = QString::fromUtf8(longMonths[i]);
        s.ShortMonthNames[i] = QString::fromUtf8(shortMonths[i]);
    }
    for (int i = 0; i < 7; ++i) {
        s.LongDayNames[i] = QString::fromUtf8(longDays[i]);
        s.ShortDayNames[i] = QString::fromUtf8(shortDays[i]);
    }
    return s;
}

TFormatSettings makeInvariant()
{
    // Starts from the Czech set, so a field not assigned below keeps its Czech value, for instance
    // the month and day names and the time formats.
    TFormatSettings s = makeCzech();
    s.DecimalSeparator = QLatin1Char('.');
    s.ThousandSeparator = QLatin1Char(',');
    s.CurrencyString = QStringLiteral("¤");
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 1;
    s.DateSeparator = QLatin1Char('-');
    s.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    s.ListSeparator = QLatin1Char(',');
    return s;
}

// The first 41 significant digits of a >= 0, truncated (never rounded), and the
// exponent such that a = 0.digits x 10^exp.
void truncatedDigits(double a, QByteArray& digits, int& exp)
{
    // A whole number below 2^53 is exact: its digits are those of the
    // integer, the rest zeros, as the printed expansion gives them, without
    // printing 41 digits under another rounding mode (the records of a
    // database are mostly such numbers).
    if (a >= 1 && a < 9007199254740992.0 && a == std::floor(a)) {
        // At most 16 digits here, so the zero padding has a positive length. 1234 gives "1234"
        // followed by 37 zeros and exp 4.
        digits = QByteArray::number(qulonglong(a));
        exp = int(digits.size());
        digits.append(QByteArray(41 - digits.size(), '0'));
        return;
    }
    char buf[96];
    const int saved = std::fegetround();
    // Cutting instead of rounding keeps the caller's half test exact: a tail of 4999... must not
    // be carried up to 5 before the caller looks at it. The mode affects the whole thread's
    // arithmetic, so it is restored right after the call.
    std::fesetround(FE_TOWARDZERO);
    std::snprintf(buf, sizeof buf, "%.40e", a);
    std::fesetround(saved);
    // buf: d.dddd...e[+-]xx
    digits.clear();
    const char* p = buf;
    digits.append(*p++);
    if (*p == '.')
        ++p;
    while (*p >= '0' && *p <= '9')
        digits.append(*p++);
    // The printed exponent counts from one digit before the point, while 0.digits needs one more:
    // 0.05 prints as 5.0...e-02 and gives exp -1, that is 0.5 x 10^-1.
    exp = (*p == 'e') ? std::atoi(p + 1) + 1 : 1;
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference; the
// language makes this first construction thread-safe.
const TFormatSettings& FormatSettings()
{
    static const TFormatSettings s = makeCzech();
    return s;
}

const TFormatSettings& InvariantFormatSettings()
{
    static const TFormatSettings s = makeInvariant();
    return s;
}

// Cuts the digit string at the tighter of the two limits and rounds on the first dropped digit
// alone, which suffices because the digits are truncated. 2.675 with two decimals is stored as
// 2.67499..., so it becomes 2.67. NaN, infinity and zero return early with empty Digits, so
// callers must test the flags before they lay out digits.
TFloatDigits FloatToDecimal(double value, int significant, int decimals)
{
    TFloatDigits r;
    if (std::isnan(value)) {
        r.Nan = true;
        return r;
    }
    r.Negative = std::signbit(value);
    if (std::isinf(value)) {
        r.Infinite = true;
        return r;
    }
    const double a = std::fabs(value);
    if (a == 0) {
        // Drops the sign of -0.0, so that zero is not shown with a minus.
        r.Negative = false;
        return r;
    }
    significant = std::clamp(significant, 1, 18);
    QByteArray d;
    int exp = 0;
    truncatedDigits(a, d, exp);
    int keep = significant;
    // exp + decimals is the number of digits down to the last wanted place: 123.456 with two
    // decimals has exp 3 and keeps 5.
    if (decimals >= 0)
        keep = std::min(keep, exp + decimals);
    // The first digit lies beyond the place that could round up: 0.0004 with two decimals has exp
    // -3 and keep -1, hence zero. A keep of 0 must go on, since 0.005 still rounds to 0.01.
    if (keep < 0) {
        r.Negative = false;
        return r;
    }
    QByteArray kept = d.left(keep);
    if (keep < d.size() && d.at(keep) >= '5') {
        // Carries the increment leftwards through nines; i ends at -1 when all kept digits were
        // nines or none was kept.
        int i = keep - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i >= 0) {
            kept[i] = char(kept[i] + 1);
        } else {
            // The carry adds a leading digit, so the exponent grows and the last digit goes. 9.996
            // with two decimals turns "999" into "100" with exponent 2, which is 10. With keep 0
            // the chop removes the new digit too, so it is put back below.
            kept.prepend('1');
            kept.chop(kept.size() > keep ? 1 : 0);
            ++exp;
            if (keep == 0)
                kept = "1";
        }
    }
    while (!kept.isEmpty() && kept.endsWith('0'))
        kept.chop(1);
    if (kept.isEmpty()) {
        // A negative value rounded to nothing loses its sign: -0.001 with two decimals shows as
        // 0,00.
        r.Negative = false;
        return r;
    }
    r.Digits = QString::fromLatin1(kept);
    r.Exponent = exp;
    return r;
}

namespace {

// Positions outside the stored digits read as zero, on both sides. This restores stripped trailing
// zeros and supplies those between the point and the first digit: 0.05 is "5" with exponent -1, so
// its decimals read indexes -1 and 0, giving "05".
QString digitAt(const TFloatDigits& d, int i)
{
    return (i >= 0 && i < d.Digits.size()) ? QString(d.Digits.at(i)) : QStringLiteral("0");
}

// minDigits pads the exponent without its sign: 4 with minDigits 3 and forcePlus gives "+004".
QString exponentText(int e, int minDigits, bool forcePlus)
{
    QString s = QString::number(std::abs(e));
    if (s.size() < minDigits)
        s = QString(minDigits - s.size(), QLatin1Char('0')) + s;
    if (e < 0)
        return QLatin1Char('-') + s;
    return forcePlus ? QLatin1Char('+') + s : s;
}

// Integer and fraction digits of a rounded value in fixed notation.
QString fixedText(const TFloatDigits& d, int decimals, QChar decSep, QChar thouSep, bool group)
{
    QString intPart;
    if (d.Digits.isEmpty() || d.Exponent <= 0) {
        intPart = QStringLiteral("0");
    } else {
        // An exponent larger than the digit count fills up with zeros: "12" with exponent 4 gives
        // 1200.
        for (int i = 0; i < d.Exponent; ++i)
            intPart += digitAt(d, i);
    }
    if (group && !thouSep.isNull()) {
        QString g;
        const int n = intPart.size();
        for (int i = 0; i < n; ++i) {
            // Counts from the right end, so that the leading group takes the remainder: seven
            // digits get separators before indexes 1 and 4, as in 1 234 567.
            if (i > 0 && (n - i) % 3 == 0)
                g += thouSep;
            g += intPart.at(i);
        }
        intPart = g;
    }
    if (decimals <= 0)
        return intPart;
    QString frac;
    for (int i = 0; i < decimals; ++i)
        frac += d.Digits.isEmpty() ? QStringLiteral("0") : digitAt(d, d.Exponent + i);
    return intPart + decSep + frac;
}

// Puts one digit before the separator, so the shown exponent is Exponent - 1: "1234" with Exponent
// 4 becomes 1,234E3. padDigits fills the mantissa up to precision digits.
QString exponentForm(const TFloatDigits& d, int precision, int minExpDigits, bool padDigits,
                     bool forcePlus, QChar decSep)
{
    QString mant = d.Digits.isEmpty() ? QStringLiteral("0") : d.Digits;
    if (padDigits && mant.size() < precision)
        mant += QString(precision - mant.size(), QLatin1Char('0'));
    QString s = mant.left(1);
    if (mant.size() > 1)
        s += decSep + mant.mid(1);
    const int e = d.Digits.isEmpty() ? 0 : d.Exponent - 1;
    return s + QLatin1Char('E') + exponentText(e, minExpDigits, forcePlus);
}

// num must come without a sign, because the pattern decides where the minus or the parentheses go.
// The Czech patterns 3 and 8 give "5,00 Kč" and "-5,00 Kč".
QString currencyText(const QString& num, bool negative, const TFormatSettings& fs)
{
    const QString& c = fs.CurrencyString;
    if (!negative) {
        switch (fs.CurrencyFormat) {
        case 0: return c + num;
        case 1: return num + c;
        case 2: return c + QLatin1Char(' ') + num;
        default: return num + QLatin1Char(' ') + c;
        }
    }
    switch (fs.NegCurrFormat) {
    case 0: return QLatin1Char('(') + c + num + QLatin1Char(')');
    case 1: return QLatin1Char('-') + c + num;
    case 2: return c + QLatin1Char('-') + num;
    case 3: return c + num + QLatin1Char('-');
    case 4: return QLatin1Char('(') + num + c + QLatin1Char(')');
    case 5: return QLatin1Char('-') + num + c;
    case 6: return num + QLatin1Char('-') + c;
    case 7: return num + c + QLatin1Char('-');
    case 8: return QLatin1Char('-') + num + QLatin1Char(' ') + c;
    case 9: return QLatin1Char('-') + c + QLatin1Char(' ') + num;
    case 10: return num + QLatin1Char(' ') + c + QLatin1Char('-');
    case 11: return c + QLatin1Char(' ') + num + QLatin1Char('-');
    case 12: return c + QStringLiteral(" -") + num;
    case 13: return num + QStringLiteral("- ") + c;
    case 14: return QStringLiteral("(") + c + QLatin1Char(' ') + num + QLatin1Char(')');
    default: return QLatin1Char('(') + num + QLatin1Char(' ') + c + QLatin1Char(')');
    }
}

} // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& fs)
{
    precision = std::clamp(precision, 1, 18);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    // Both special values must leave here: their digit string is empty and would be laid out as
    // zero.
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    switch (format) {
    case ffExponent: {
        const TFloatDigits d = FloatToDecimal(value, precision);
        const QString s = exponentForm(d, precision, std::clamp(digits, 0, 4), true, true,
                                       fs.DecimalSeparator);
        return d.Negative ? QLatin1Char('-') + s : s;
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = std::clamp(digits, 0, 18);
        // Rounds to precision alone to see whether the whole part fits. If it needs more places
        // than there are digits, the general form takes over, so no invented zeros are shown:
        // 12345 with precision 3 becomes 1,23E4. That form does not recurse again.
        const TFloatDigits probe = FloatToDecimal(value, precision);
        if (probe.Exponent > precision)
            return FloatToStrF(value, ffGeneral, precision, digits, fs);
        const TFloatDigits d = FloatToDecimal(value, precision, digits);
        const QString num = fixedText(d, digits, fs.DecimalSeparator, fs.ThousandSeparator,
                                      format != ffFixed);
        if (format == ffCurrency)
            return currencyText(num, d.Negative, fs);
        return d.Negative ? QLatin1Char('-') + num : num;
    }
    case ffGeneral:
    default: {
        const TFloatDigits d = FloatToDecimal(value, precision);
        if (d.Digits.isEmpty())
            return QStringLiteral("0");
        QString s;
        // Fixed notation covers exponents from -3 up to precision: 0.0001 has Exponent -3 and
        // shows as 0,0001, while 0.00001 shows as 1E-5.
        if (d.Exponent > precision || d.Exponent < -3) {
            s = exponentForm(d, precision, 0, false, false, fs.DecimalSeparator);
        } else {
            // Just enough decimals for the stored digits: "125" with exponent 1 needs two, and
            // "12" with exponent 4 needs none.
            const int decimals = std::max(0, int(d.Digits.size()) - d.Exponent);
            s = fixedText(d, decimals, fs.DecimalSeparator, QChar(), false);
        }
        return d.Negative ? QLatin1Char('-') + s : s;
    }
    }
}

// Scans the picture into place counts, rounds in decimal, lays out all maxDec places and then
// trims the optional ones. A second point, or a comma after the point, raises EConvertError.
QString FormatFloat(const QString& picture, double value, const TFormatSettings& fs)
{
    int minInt = 0, minDec = 0, maxDec = 0;
    bool group = false, point = false;
    for (const QChar c : picture) {
        if (c == u'.') {
            if (point)
                throw EConvertError(QStringLiteral("Invalid number picture '%1'").arg(picture));
            point = true;
        } else if (c == u',' && !point) {
            group = true;
        } else if (c == u'0') {
            ++(point ? minDec : minInt);
            if (point)
                ++maxDec;
        } else if (c == u'#') {
            if (point)
                ++maxDec;
        } else {
            throw EConvertError(QStringLiteral("Invalid number picture '%1'").arg(picture));
        }
    }
    // As the run time does: 15 significant digits first, then those rounded
    // to the picture's decimals, so 1.2345 (1.23449999... in binary) gives
    // 1,235 with three decimals.
    TFloatDigits d = FloatToDecimal(value, 15);
    // The number of digits down to the last decimal place of the picture. NaN and infinity have no
    // digits, so they skip the rounding and are answered after it.
    const int keep = d.Exponent + maxDec;
    if (!d.Digits.isEmpty() && keep < d.Digits.size()) {
        if (keep < 0) {
            d.Digits.clear();
        } else {
            const bool up = d.Digits.at(keep) >= u'5';
            d.Digits.truncate(keep);
            int i = keep - 1;
            if (up) {
                while (i >= 0 && d.Digits.at(i) == u'9')
                    d.Digits[i--] = u'0';
                if (i >= 0) {
                    d.Digits[i] = QChar(d.Digits.at(i).unicode() + 1);
                } else {
                    // All kept digits were nines, or none was kept: 999.96 with one decimal goes
                    // from "9999" to "10000" with exponent 4, shown as 1000,0. The surplus zeros
                    // are stripped below.
                    d.Digits.prepend(u'1');
                    ++d.Exponent;
                }
            }
            while (d.Digits.endsWith(u'0'))
                d.Digits.chop(1);
        }
    }
    if (d.Nan)
        return QStringLiteral("NAN");
    if (d.Infinite)
        return d.Negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString text = fixedText(d, maxDec, fs.DecimalSeparator, fs.ThousandSeparator, group);
    if (maxDec > 0) {
        // Optional decimal places drop their trailing zeros.
        int drop = 0;
        // The bound leaves the minDec places and stops before the whole part. With "#,##0.###",
        // 1234.5 is laid out with 500 after the separator and loses two zeros; 1234 loses all
        // three, then the separator as well.
        while (drop < maxDec - minDec && text.at(text.size() - 1 - drop) == u'0')
            ++drop;
        text.chop(drop);
        if (text.endsWith(fs.DecimalSeparator))
            text.chop(1);
    }
    // A picture without a "0" before the point shows no lone zero there.
    if (minInt == 0 && text.startsWith(u'0')) {
        // With "#.##", 0.5 becomes ",5"; a zero value would end up empty and therefore keeps its
        // single 0.
        text.remove(0, 1);
        if (text.isEmpty())
            text = QStringLiteral("0");
    }
    // The digits are tested too, because a negative value may have been rounded away after
    // FloatToDecimal set the sign.
    return d.Negative && !d.Digits.isEmpty() ? QLatin1Char('-') + text : text;
}

QString FloatToStr(double value, const TFormatSettings& fs)
{
    return FloatToStrF(value, ffGeneral, 15, 0, fs);
}

namespace {

[[noreturn]] void formatError(const QString& fmt)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
}

[[noreturn]] void argumentMissing(const QString& fmt)
{
    throw EConvertError(QStringLiteral("No argument for format '%1'").arg(fmt));
}

// A minDigits of -1, meaning no precision given, leaves the digits as they are. Signs must be
// added afterwards, or the zeros would land before them.
QString zeroPadded(QString digits, int minDigits)
{
    if (digits.size() < minDigits)
        digits.prepend(QString(minDigits - digits.size(), QLatin1Char('0')));
    return digits;
}

} // namespace

// Walks the string with i and the arguments with argIndex, both shared with the two lambdas. A
// specifier takes its arguments in the order width, precision, value: "%*.*f" with 8, 2 and
// 3.14159 gives 3,14 padded to eight characters. Surplus arguments are ignored.
QString Format(const QString& fmt, const TVarRecs& args, const TFormatSettings& fs)
{
    QString out;
    out.reserve(fmt.size() + 16);
    const qsizetype n = fmt.size();
    qsizetype i = 0;
    qsizetype argIndex = 0;

    auto nextArg = [&]() -> const TVarRec& {
        if (argIndex >= args.size())
            argumentMissing(fmt);
        return args.at(argIndex++);
    };
    // Reads digits or takes the next argument for "*", moving i past what it read. Returns false
    // with i and value untouched when neither is there, which lets the caller keep its default.
    auto readNumber = [&](int& value) -> bool {
        if (i < n && fmt.at(i) == QLatin1Char('*')) {
            const TVarRec& a = nextArg();
            if (a.kind() != TVarRec::vtInteger && a.kind() != TVarRec::vtInt64)
                formatError(fmt);
            value = static_cast<int>(a.asInt());
            ++i;
            return true;
        }
        if (i < n && fmt.at(i).isDigit() && fmt.at(i).unicode() < 128) {
            value = 0;
            while (i < n && fmt.at(i).unicode() >= '0' && fmt.at(i).unicode() <= '9') {
                value = value * 10 + (fmt.at(i).unicode() - '0');
                // Checked after each digit, so the int cannot overflow however long the number is.
                if (value > 1000000)
                    formatError(fmt);
                ++i;
            }
            return true;
        }
        return false;
    };

    while (i < n) {
        const QChar c = fmt.at(i);
        if (c != QLatin1Char('%')) {
            const qsizetype next = fmt.indexOf(QLatin1Char('%'), i);
            const qsizetype end = next < 0 ? n : next;
            out += QStringView(fmt).mid(i, end - i);
            i = end;
            continue;
        }
        ++i;
        if (i >= n)
            formatError(fmt);
        if (fmt.at(i) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        bool left = false;
        int width = -1;
        int prec = -1;
        int number = 0;
        // index, then '-', then width
        {
            // An index is digits or "*" followed by ':'; look ahead before
            // reading, so that a "*" width does not consume its argument twice.
            qsizetype j = i;
            if (j < n && fmt.at(j) == QLatin1Char('*'))
                ++j;
            else
                while (j < n && fmt.at(j).unicode() >= '0' && fmt.at(j).unicode() <= '9')
                    ++j;
            if (j > i && j < n && fmt.at(j) == QLatin1Char(':')) {
                readNumber(number);
                // Indexes count from 0 and move the cursor for good: in "%1:s %s" the first
                // specifier takes the second argument and the next one takes the third.
                argIndex = number;
                ++i;
            }
        }
        if (i < n && fmt.at(i) == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        if (readNumber(number))
            width = number;
        if (i < n && fmt.at(i) == QLatin1Char('.')) {
            ++i;
            // A point without a number means precision 0, which differs from no point at all,
            // where prec stays -1 and the type's default applies.
            if (!readNumber(number))
                number = 0;
            prec = number;
        }
        if (i >= n)
            formatError(fmt);
        const QChar type = fmt.at(i).toUpper();
        ++i;
        const TVarRec& a = nextArg();
        const bool isInt = a.kind() == TVarRec::vtInteger || a.kind() == TVarRec::vtInt64;
        QString s;
        // The argument's kind must match the type letter exactly, with no conversion: an integer
        // for %f raises, and a vtBoolean argument fits none of the types.
        switch (type.unicode()) {
        case 'D': {
            if (!isInt)
                formatError(fmt);
            const int64_t v = a.asInt();
            // Negating in unsigned arithmetic also covers the lowest int64_t, whose positive
            // counterpart does not fit the signed type. The minus follows the padding, so -42 with
            // "%.5d" gives -00042.
            const uint64_t mag = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
            s = zeroPadded(QString::number(mag), prec);
            if (v < 0)
                s.prepend(QLatin1Char('-'));
            break;
        }
        case 'U': {
            if (!isInt)
                formatError(fmt);
            uint64_t v = static_cast<uint64_t>(a.asInt());
            // A 32-bit argument was widened with its sign, so it is cut back first: -1 gives
            // 4294967295 rather than the 64-bit maximum.
            if (a.kind() == TVarRec::vtInteger)
                v = static_cast<uint32_t>(a.asInt());
            s = zeroPadded(QString::number(v), prec);
            break;
        }
        case 'X': {
            if (!isInt)
                formatError(fmt);
            uint64_t v = static_cast<uint64_t>(a.asInt());
            // The same narrowing as for U: an int of -1 shows as FFFFFFFF, a 64-bit -1 as sixteen
            // F.
            if (a.kind() == TVarRec::vtInteger)
                v = static_cast<uint32_t>(a.asInt());
            s = zeroPadded(QString::number(v, 16).toUpper(), prec);
            break;
        }
        case 'E':
        case 'F':
        case 'G':
        case 'N':
        case 'M': {
            if (a.kind() != TVarRec::vtExtended)
                formatError(fmt);
            const double v = a.asFloat();
            switch (type.unicode()) {
            case 'E': s = FloatToStrF(v, ffExponent, prec < 0 ? 15 : prec, 3, fs); break;
            // F, N and M pass the full 18 digits and use the precision as decimal places, while E
            // and G use it as significant digits.
            case 'F': s = FloatToStrF(v, ffFixed, 18, prec < 0 ? 2 : prec, fs); break;
            case 'G': s = FloatToStrF(v, ffGeneral, prec < 0 ? 15 : prec, 3, fs); break;
            case 'N': s = FloatToStrF(v, ffNumber, 18, prec < 0 ? 2 : prec, fs); break;
            default:
                s = FloatToStrF(v, ffCurrency, 18, prec < 0 ? fs.CurrencyDecimals : prec, fs);
                break;
            }
            break;
        }
        case 'P': {
            if (a.kind() != TVarRec::vtPointer)
                formatError(fmt);
            // Padded to the full pointer width, two hex digits per byte, so a null pointer is a
            // row of zeros.
            s = zeroPadded(QString::number(static_cast<quint64>(a.asInt()), 16).toUpper(),
                           int(sizeof(void*) * 2));
            break;
        }
        case 'S': {
            if (a.kind() != TVarRec::vtString && a.kind() != TVarRec::vtChar)
                formatError(fmt);
            s = a.asString();
            // For text the precision is a maximum length: "%.3s" with "abcdef" gives "abc".
            if (prec >= 0 && s.size() > prec)
                s.truncate(prec);
            break;
        }
        default:
            formatError(fmt);
        }
        // The width is only a minimum, so longer text stays whole; the default of -1 adds nothing.
        if (width > s.size()) {
            const QString pad(width - s.size(), QLatin1Char(' '));
            s = left ? s + pad : pad + s;
        }
        out += s;
    }
    return out;
}
