/*
 * Converts dates, numbers, lengths, durations, Booleans, GUIDs and binary data to text and back,
 * and adds small helpers for paths, timing and errors. The display formatters build on
 * roundToDecimals and FloatToStrGrouped, and the Base64 decoders all go through DecodeTextToBytes.
 * Failure is answered in different ways: the number and Boolean readers return the caller's
 * default, the ISO readers write a log line and return 0, and the decoders that fill a buffer or a
 * stream throw. The one value that changes between calls is the time kept in IntervalElapsed.
 */
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GroupedNumbers.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

QString two(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// Zero stands for "no date". The ISO writers turn it into an empty text and the ISO readers turn
// an empty text back into 0. The tolerance lets a value that arithmetic left a hair off zero count
// as empty too.
bool withinAMillisecondOfZero(TDateTime v)
{
    return std::fabs(v) < 1.0 / MSecsPerDay;
}

// Reads the fixed-width fields of an ISO date-time, remembering the first error.
class TIsoReader
{
public:
    explicit TIsoReader(const QString& text) : FText(text) {}

    // Takes up to width characters. At the end of the text mid returns fewer, and a shorter run of
    // digits still counts, so final seconds of "5" are read as 5. Elsewhere a short field takes in
    // the separator and fails. On failure value is left alone.
    bool Number(int width, int& value)
    {
        const QString part = FText.mid(FPos, width);
        FPos += static_cast<int>(part.size());
        bool ok = !part.isEmpty();
        for (int i = 0; ok && i < part.size(); ++i)
            ok = part[i].unicode() >= '0' && part[i].unicode() <= '9';
        if (!ok) {
            Error = QStringLiteral("'%1' is not a valid integer value").arg(part);
            return false;
        }
        value = part.toInt();
        return true;
    }

    bool Separator(char16_t c)
    {
        if (FPos >= FText.size()) {
            Error = QStringLiteral("Unexpacted end");
            return false;
        }
        if (FText[FPos] != QChar(c)) {
            Error = QStringLiteral("Unknown terminator ") + FText[FPos];
            return false;
        }
        ++FPos;
        return true;
    }

    // The chain stops at the first part that fails, so Error keeps the message of that part and is
    // not overwritten by later ones.
    bool Date(int& y, int& m, int& d)
    {
        return Number(4, y) && Separator(u'-') && Number(2, m) && Separator(u'-') && Number(2, d);
    }

    QString Error;

private:
    // A reference, not a copy: the text must outlive the reader, so a temporary must not be passed
    // to the constructor.
    const QString& FText;
    int FPos = 0;
};

// Value rounded to Decimals places, halves to even; the value itself when the
// places lie beyond what a double holds.
double roundToDecimals(double value, int decimals)
{
    // 10^22 is the largest power of ten that a double holds exactly. Within this limit p carries
    // no error of its own.
    if (!std::isfinite(value) || decimals > 22 || decimals < -22)
        return value;
    double p = 1;
    for (int i = 0; i < std::abs(decimals); ++i)
        p *= 10;
    const double scaled = decimals >= 0 ? value * p : value / p;
    // From 2^52 upwards a double has no fractional part, so there is nothing to round, and
    // returning the value itself avoids the error of scaling it there and back.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return value;
    // In the default rounding mode nearbyint sends halves to the even neighbour: 0.125 to two
    // places is 12.5, then 12, then 0.12.
    const double r = std::nearbyint(scaled);
    const double result = decimals >= 0 ? r / p : r * p;
    return result == 0 ? 0.0 : result; // no "-0"
}

// Whole-number text of a decimal integer: an optional sign and digits only.
template <typename T>
bool decimalInteger(const QString& text, T& value)
{
    QString t = text;
    // Leading blanks are allowed, as the run time's integer reading allows them.
    int i = 0;
    while (i < t.size() && t[i] == QLatin1Char(' '))
        ++i;
    t = t.mid(i);
    if (t.isEmpty())
        return false;
    int k = (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ? 1 : 0;
    if (k == t.size())
        return false;
    // The characters are checked here because toLongLong is more lenient and would accept blanks
    // after the digits. "12 " is refused, " 12" is not.
    for (int j = k; j < t.size(); ++j)
        if (t[j].unicode() < '0' || t[j].unicode() > '9')
            return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // ok is false beyond 64 bits; the comparison then narrows to T, so 2147483648 fails for a
    // 32-bit value instead of wrapping to a negative one.
    if (!ok || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        return false;
    value = static_cast<T>(v);
    return true;
}

bool hasHexMark(const QString& text)
{
    return text.contains(QLatin1Char('$')) || text.contains(QLatin1Char('x')) || text.contains(QLatin1Char('X'));
}

// Whole milliseconds of a duration given in days.
qint64 durationMSecs(double days)
{
    // llround has no defined result for an infinity or NaN, so they count as no duration. The sign
    // is dropped below; the callers put it back only when some milliseconds remain, so a tiny
    // negative duration never shows as "-0 sec".
    if (!std::isfinite(days))
        return 0;
    return std::llround(std::fabs(days) * MSecsPerDay);
}

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

// ---- dates ---------------------------------------------------------------------

QString DateTimeToIso(TDateTime Value)
{
    if (withinAMillisecondOfZero(Value))
        return QString();
    const int offsetMinutes = CurrentUtcOffsetSeconds() / 60;
    // The sign is split off before dividing because / and % both keep it: -210 minutes would give
    // -3 and -30. With 210 the parts are 3 and 30, and the text ends in "-03:30".
    const int a = std::abs(offsetMinutes);
    return FormatDateTime(QStringLiteral("yyyy-mm-dd\"T\"hh\":\"nn\":\"ss"), Value) +
           (offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+')) + two(a / 60) + QLatin1Char(':') + two(a % 60);
}

QString DateToIso(TDateTime Value)
{
    if (withinAMillisecondOfZero(Value))
        return QString();
    return FormatDateTime(QStringLiteral("yyyy-mm-dd"), Value);
}

// Reading stops after the seconds. An offset such as "+02:00" is not looked at, so the clock time
// comes back as written, which is also what DateTimeToIso put there. Bad text gives 0 just as
// empty text does; only the log tells them apart.
TDateTime IsoToDateTime(const QString& Text)
{
    if (Text.isEmpty())
        return 0;
    TIsoReader r(Text);
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0;
    if (r.Date(y, m, d) && r.Separator(u'T') && r.Number(2, h) && r.Separator(u':') && r.Number(2, n) &&
        r.Separator(u':') && r.Number(2, s)) {
        // Example for a date before day 0: day -1 at 06:00 is -1 - 0.25 = -1.25, not -0.75.
        TDateTime date = 0, time = 0;
        if (!TryEncodeDate(y, m, d, date))
            r.Error = QStringLiteral("Invalid argument to date encode");
        else if (!TryEncodeTime(h, n, s, 0, time))
            r.Error = QStringLiteral("Invalid argument to time encode");
        else // before day 0 the time of day counts the other way
            return date >= 0 ? date + time : date - time;
    }
    WriteLogLine(mtErr, QStringLiteral("IsoToDateTime: ") + r.Error);
    return 0;
}

// Reads the first ten characters only, so a full date-time text is accepted and its time ignored.
TDateTime IsoToDate(const QString& Text)
{
    if (Text.isEmpty())
        return 0;
    TIsoReader r(Text);
    int y = 0, m = 0, d = 0;
    if (r.Date(y, m, d)) {
        TDateTime date = 0;
        if (TryEncodeDate(y, m, d, date))
            return date;
        r.Error = QStringLiteral("Invalid argument to date encode");
    }
    WriteLogLine(mtErr, QStringLiteral("IsoToDate: ") + r.Error);
    return 0;
}

// ---- numbers ---------------------------------------------------------------------

bool TryTextToFloat(QStringView Text, double& Value, QChar DecimalSeparator)
{
    const QStringView s = Text.trimmed();
    QString ascii;
    int i = 0;
    const int n = static_cast<int>(s.size());
    auto digit = [&](int k) { return k < n && s[k].unicode() >= '0' && s[k].unicode() <= '9'; };
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ascii += s[i++];
    int digits = 0;
    for (; digit(i); ++i, ++digits)
        ascii += s[i];
    if (i < n && s[i] == DecimalSeparator) {
        ascii += u'.';
        for (++i; digit(i); ++i, ++digits)
            ascii += s[i];
    }
    // Digits on both sides of the separator are counted together: ".5" and "5." are numbers, while
    // "." or a lone sign is not.
    if (digits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ascii += u'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ascii += s[i++];
        if (!digit(i))
            return false;
        for (; digit(i); ++i)
            ascii += s[i];
    }
    // Anything left over refuses the whole text, so "12 m" and "1 234" fail. Text written by
    // FloatToStrGrouped therefore has to lose its group blanks before it can be read here.
    if (i != n)
        return false;
    bool ok = false;
    const double v = ascii.toDouble(&ok);
    // Also false when the number is too large for a double, as in "1e999". Value then keeps what
    // it had.
    if (!ok)
        return false;
    Value = v;
    return true;
}

QString FloatToStrDot(uint8_t Decimals, double Value)
{
    return FloatToStr(roundToDecimals(Value, Decimals), InvariantFormatSettings());
}

// Accepts a comma or a dot as the decimal mark. Since a comma becomes a dot, "1,5" is 1.5, but
// "1,234.5" ends up with two dots and gives Default.
double StrToFloatDefDot(const QString& Text, double Default)
{
    QString t = Text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    double v = 0;
    return TryTextToFloat(t, v, QLatin1Char('.')) ? v : Default;
}

namespace {
// Blanks left of the 3rd, 6th, 9th and 12th digit from the right of the
// whole part of Text, which ends at WholeEnd.
void insertGroupBlanks(QString& Text, int WholeEnd)
{
    int firstDigit = 0;
    while (firstDigit < WholeEnd && !Text[firstDigit].isDigit())
        ++firstDigit;
    // Works from the right, so the positions still to come are not moved by the blanks already
    // inserted. In "-123456" the first digit is at 1 and WholeEnd is 7: a blank goes in at 4, and
    // the next place, 1, is not beyond the first digit, so the result is "-123 456" with no blank
    // after the sign.
    for (int group = 1; group <= 4; ++group) {
        const int at = WholeEnd - 3 * group;
        if (at <= firstDigit)
            break;
        Text.insert(at, QLatin1Char(' '));
    }
}
} // namespace

QString IntToStrGrouped(qint64 Value)
{
    QString text = QString::number(Value);
    insertGroupBlanks(text, static_cast<int>(text.size()));
    return text;
}

QString FloatToStrGrouped(int Decimals, bool PadZeros, double Value)
{
    const TFormatSettings& fs = FormatSettings();
    // A whole number (most of what is shown) is its digits: neither the
    // rounding nor the general float form changes it.
    const bool whole = Value == std::trunc(Value) && std::fabs(Value) < 1e9 && !(Value == 0 && std::signbit(Value));
    const double r = whole ? Value : roundToDecimals(Value, Decimals);
    QString text = whole ? QString::number(qint64(Value)) : FloatToStr(r, fs);
    if (text.contains(QLatin1Char('E')) && std::fabs(r) < 1 && Decimals > 0) {
        // A small value keeps its places instead of turning into 1E-5.
        text = FloatToStrF(r, ffFixed, 18, Decimals, fs);
        // Fixed notation fills every place, so the closing zeros go first and then a separator
        // left with nothing behind it.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(fs.DecimalSeparator))
            text.chop(1);
    }
    int sep = static_cast<int>(text.indexOf(fs.DecimalSeparator));
    insertGroupBlanks(text, sep < 0 ? static_cast<int>(text.size()) : sep);
    // Padding comes after grouping, and the separator is looked up again because the blanks have
    // moved it. With a comma as separator and two places, 1234.5 goes from "1234,5" through "1
    // 234,5" to "1 234,50", and 1234 from "1 234" to "1 234,00".
    if (PadZeros && Decimals > 0) {
        sep = static_cast<int>(text.indexOf(fs.DecimalSeparator));
        if (sep < 0) {
            text += fs.DecimalSeparator;
            sep = static_cast<int>(text.size()) - 1;
        }
        const int have = static_cast<int>(text.size()) - sep - 1;
        if (have < Decimals)
            text += QString(Decimals - have, QLatin1Char('0'));
    }
    return text;
}

QString FloatToHtml(double Value)
{
    return FloatToStrGrouped(3, false, Value).replace(QLatin1Char(' '), QStringLiteral("&nbsp"));
}

int32_t StrToIntDefDec(const QString& Text, int32_t Default)
{
    int32_t v = 0;
    if (Text.isEmpty() || hasHexMark(Text) || !decimalInteger(Text, v))
        return Default;
    return v;
}

int64_t StrToInt64DefDec(const QString& Text, int64_t Default)
{
    qint64 v = 0;
    if (Text.isEmpty() || hasHexMark(Text) || !decimalInteger(Text, v))
        return Default;
    return v;
}

// Epsilon must be positive: with 0 even equal values do not pass the test and give 1. Equality
// within a tolerance does not carry over (with Epsilon 1, 0 equals 0.6 and 0.6 equals 1.2, but 0
// is below 1.2), so this is no valid ordering for a sort.
int CompareFloat(double A, double B, double Epsilon)
{
    if (std::fabs(A - B) < Epsilon)
        return 0;
    return A < B ? -1 : 1;
}

QString PercentToStr(double Fraction)
{
    // Halves go to the even number, so 0.125 shows as 12%. A small negative fraction rounds to
    // minus zero, which the next line replaces to avoid "-0%".
    const double p = std::nearbyint(Fraction * 100);
    return FloatToStr(p == 0 ? 0.0 : p) + QLatin1Char('%');
}

QString SignToStr(const QString& ZeroText, const QString& PositiveText, const QString& NegativeText, double Value)
{
    if (std::fabs(Value) < 1e-8)
        return ZeroText;
    return Value > 0 ? PositiveText : NegativeText;
}

// ---- lengths and durations ----------------------------------------------------------

QString LengthToStr(double Metres)
{
    // The unit and the places are chosen from the unrounded length: 12345 gives 12 km, 1234 gives
    // 1.2 km with the local decimal separator, and 0.123 gives 12 cm. 999.7 is still in the metre
    // range and shows as "1 000 m".
    const double l = Metres;
    if (l >= 10000)
        return FloatToStrGrouped(0, false, l / 1000) + QStringLiteral(" km");
    if (l >= 1000)
        return FloatToStrGrouped(1, false, l / 1000) + QStringLiteral(" km");
    if (l >= 10)
        return FloatToStrGrouped(0, false, l) + QStringLiteral(" m");
    if (l >= 1)
        return FloatToStrGrouped(1, false, l) + QStringLiteral(" m");
    if (l >= 0.1)
        return FloatToStrGrouped(0, false, l * 100) + QStringLiteral(" cm");
    return FloatToStrGrouped(1, false, l * 100) + QStringLiteral(" cm");
}

QString DurationToStr(int Precision, double Days)
{
    // The units come from whole milliseconds, so that 2 minutes never shows
    // as 1 min 60 sec through the binary fractions of a day.
    const int p = std::clamp(Precision, 0, 4);
    // Precision names the smallest unit shown, from 4 for days down to 1 for whole seconds and 0
    // for hundredths. Larger units appear only when they are not zero, but the smallest one is
    // written even as 0. A result that stops at minutes or above keeps its closing blank.
    qint64 rest = durationMSecs(Days);
    QString out = Days < 0 && rest > 0 ? QStringLiteral("-") : QString();
    const qint64 days = rest / MSecsPerDay;
    rest %= MSecsPerDay;
    if (days >= 1 || p == 4)
        out += QString::number(days) + QStringLiteral(" d ");
    if (p == 4)
        return out;
    const qint64 hours = rest / 3600000;
    rest %= 3600000;
    if (hours >= 1 || p == 3)
        out += QString::number(hours) + QStringLiteral(" hod ");
    if (p == 3)
        return out;
    const qint64 minutes = rest / 60000;
    rest %= 60000;
    if (minutes >= 1 || p == 2)
        out += QString::number(minutes) + QStringLiteral(" min ");
    if (p == 2)
        return out;
    if (p == 1)
        return out + QString::number(rest / 1000) + QStringLiteral(" sec");
    const qint64 hundredths = (rest + 5) / 10;
    QString seconds = QString::number(hundredths / 100);
    if (hundredths % 100 != 0) {
        // Two digits are needed so that 5 hundredths read as "05": 1050 ms gives 105 hundredths
        // and "1,05", while 1200 ms gives 120, "20" and, without the closing zero, "1,2".
        QString frac = two(static_cast<int>(hundredths % 100));
        if (frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
        seconds += FormatSettings().DecimalSeparator + frac;
    }
    return out + seconds + QStringLiteral(" sec");
}

// Shows the largest whole unit and cuts off the rest: 47 hours are "1 d".
QString DurationToShortStr(double Days)
{
    const qint64 ms = durationMSecs(Days);
    const QString sign = Days < 0 && ms > 0 ? QStringLiteral("-") : QString();
    if (ms >= MSecsPerDay)
        return sign + QString::number(ms / MSecsPerDay) + QStringLiteral(" d");
    if (ms >= 3600000)
        return sign + QString::number(ms / 3600000) + QStringLiteral(" hod");
    if (ms >= 60000)
        return sign + QString::number(ms / 60000) + QStringLiteral(" min");
    return sign + QString::number(ms / 1000) + QStringLiteral(" sec");
}

// ---- Booleans ---------------------------------------------------------------------------

QString BoolToAnoNe(bool Value)
{
    return BoolNamesCz[Value ? 1 : 0];
}

bool AnoNeToBool(const QString& Text, bool Default)
{
    if (AnsiSameText(Text, BoolNamesCz[1]))
        return true;
    if (AnsiSameText(Text, BoolNamesCz[0]))
        return false;
    return Default;
}

QString BoolToXmlStr(bool Value)
{
    return BoolNamesEn[Value ? 1 : 0];
}

// Takes the names in any letter case and the numeric forms as well, although BoolToXmlStr writes
// only the names. Any other text gives Default.
bool XmlStrToBool(const QString& Text, bool Default)
{
    if (SameText(Text, BoolNamesEn[1]) || Text == BoolNamesNum[1])
        return true;
    if (SameText(Text, BoolNamesEn[0]) || Text == BoolNamesNum[0])
        return false;
    return Default;
}

// ---- Base64 ----------------------------------------------------------------------------

QString EncodeBinToText(const void* Buffer, int Length)
{
    if (Length <= 0 || Buffer == nullptr)
        return QString();
    // fromRawData does not copy. That holds here because the encoded text is complete before the
    // call returns and nothing keeps a pointer to Buffer.
    return base64(QByteArray::fromRawData(static_cast<const char*>(Buffer), Length));
}

QString EncodeBinToText(const QByteArray& Bytes)
{
    return base64(Bytes);
}

QString EncodeStreamToText(QIODevice& Stream)
{
    // A sequential device cannot seek, so its content is taken from where it stands; any other is
    // encoded from its start, wherever the caller left it.
    if (!Stream.isSequential())
        Stream.seek(0);
    return base64(Stream.readAll());
}

QByteArray IStreamToBytes(const IStreamPtr& Stream)
{
    QByteArray all;
    if (!Stream)
        return all;
    // Reads from the start whatever the current position, and leaves the stream where the reading
    // ended. A count of zero or less ends the loop, and the bytes gathered until then are the
    // result.
    Stream->Seek(0, IStream::STREAM_SEEK_SET);
    char chunk[65536];
    for (;;) {
        const int64_t n = Stream->Read(chunk, sizeof chunk);
        if (n <= 0)
            break;
        all.append(chunk, static_cast<qsizetype>(n));
    }
    return all;
}

QString EncodeIStreamToText(const IStreamPtr& Stream)
{
    if (!Stream)
        return QString();
    return base64(IStreamToBytes(Stream));
}

QString EncodeUniStrToText(const QString& Text)
{
    QByteArray bytes;
    bytes.reserve(Text.size() * 2);
    // The low byte goes first, whatever the machine's byte order: U+010D becomes 0D 01.
    // DecodeTextToUniStr puts the pairs together in the same order.
    for (const QChar c : Text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return base64(bytes);
}

QString EncodeStrToText(const QString& Text)
{
    return base64(StrToAnsiBytes(Text));
}

namespace {
// The six bits of each ASCII Base64 digit, -1 for every other character.
struct TBase64Digits
{
    int8_t Of[128];
};
constexpr TBase64Digits makeBase64Digits()
{
    TBase64Digits t{};
    for (int c = 0; c < 128; ++c)
        t.Of[c] = -1;
    for (int c = 0; c < 26; ++c) {
        t.Of['A' + c] = int8_t(c);
        t.Of['a' + c] = int8_t(26 + c);
    }
    for (int c = 0; c < 10; ++c)
        t.Of['0' + c] = int8_t(52 + c);
    t.Of[int('+')] = 62;
    t.Of[int('/')] = 63;
    return t;
}
constexpr TBase64Digits base64Digits = makeBase64Digits();
// The bound must be tested before the lookup, since the table covers only the first 128
// characters.
int base64Digit(char16_t C) { return C < 128 ? base64Digits.Of[C] : -1; }
} // namespace

QByteArray DecodeTextToBytes(const QString& Text)
{
    if (Text.isEmpty())
        return QByteArray();
    // QByteArray::fromBase64's reading of the text's Latin-1 bytes, four
    // digits at a time where nothing else comes between them: any other
    // character (the padding too) is passed over and the bits run on across
    // it. A blob's digits are the most of an archived image.
    const qsizetype n = Text.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(Text.constData());
    // An upper bound for n digits: 7 digits carry 42 bits, 5 whole bytes, and 7 / 4 * 3 + 3 is 6.
    // The excess is cut off at the end.
    QByteArray out(n / 4 * 3 + 3, Qt::Uninitialized);
    char* o = out.data();
    uint32_t bits = 0;
    int held = 0;
    for (qsizetype i = 0; i < n;) {
        // The fast path may run only with no bits held, as those belong in front of the next
        // digits. In "QUJD", a line break and "REVG", the first four digits give "ABC", the break
        // is passed over one character at a time, and the last four give "DEF" at full speed
        // again.
        if (held == 0 && i + 4 <= n) {
            const int a = base64Digit(s[i]), b = base64Digit(s[i + 1]), c = base64Digit(s[i + 2]),
                      d = base64Digit(s[i + 3]);
            // A -1 has its sign bit set, so a single non-digit makes the combined value negative
            // and sends the group to the slow path.
            if ((a | b | c | d) >= 0) {
                const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
                o[0] = char(v >> 16);
                o[1] = char(v >> 8);
                o[2] = char(v);
                o += 3;
                i += 4;
                continue;
            }
        }
        const int d = base64Digit(s[i++]);
        if (d < 0)
            continue;
        bits = bits << 6 | uint32_t(d);
        held += 6;
        if (held >= 8) {
            held -= 8;
            *o++ = char(bits >> held);
            // Keeps only the bits not yet written. For "QQ==" the two digits hold 12 bits: the
            // upper 8 are written as "A" and the 4 left over are dropped when the text ends.
            bits &= (1u << held) - 1;
        }
    }
    out.truncate(o - out.constData());
    return out;
}

void DecodeTextToBin(const QString& Text, void* Buffer, int& Size)
{
    const QByteArray bytes = DecodeTextToBytes(Text);
    // Size comes in as the capacity of Buffer and goes out as the number of bytes written. The
    // check precedes the copy, so on the exception both are unchanged.
    if (bytes.size() > Size)
        throw Exception(QStringLiteral("Data too small in DecodeTextToBin"));
    if (!bytes.isEmpty())
        std::memcpy(Buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
    Size = static_cast<int>(bytes.size());
}

void DecodeTextToStream(const QString& Text, QIODevice& Stream)
{
    // Writes at the stream's current position, without the rewinding that EncodeStreamToText does.
    // A partial write raises an error but is not undone.
    const QByteArray bytes = DecodeTextToBytes(Text);
    if (!bytes.isEmpty() && Stream.write(bytes) != bytes.size())
        throw EInOutError(QStringLiteral("Stream write error"));
}

void DecodeTextToIStream(const QString& Text, const IStreamPtr& Stream)
{
    const QByteArray bytes = DecodeTextToBytes(Text);
    if (bytes.isEmpty() || !Stream)
        return;
    if (Stream->Write(bytes.constData(), bytes.size()) != bytes.size())
        throw EInOutError(QStringLiteral("Stream write error"));
}

QString DecodeTextToUniStr(const QString& Text)
{
    const QByteArray bytes = DecodeTextToBytes(Text);
    QString out;
    out.reserve(bytes.size() / 2);
    // Takes whole pairs only; an odd last byte is ignored.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return out;
}

QString DecodeTextToStr(const QString& Text)
{
    QByteArray bytes = DecodeTextToBytes(Text);
    return AnsiBytesToStr(bytes);
}

// ---- sets -----------------------------------------------------------------------------

QList<int> NamePositions(const QString& Text, const QStringList& Names, const QString& Separator)
{
    QList<int> found;
    if (Text.isEmpty())
        return found;
    const QStringList parts =
        Separator.isEmpty() ? QStringList{Text} : Text.split(Separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    // The result follows the order of the parts in Text, not that of Names, and a name given twice
    // is listed twice. Parts that match nothing are passed over silently.
    for (const QString& raw : parts) {
        const QString part = Trim(raw);
        for (int i = 0; i < Names.size(); ++i)
            if (SameText(Names[i], part))
                found.append(i);
    }
    return found;
}

// ---- other ----------------------------------------------------------------------------

QString Trim(const QString& S)
{
    int b = 0, e = static_cast<int>(S.size());
    // Removes every character up to code 32, so tabs, line ends and zero characters go too, but a
    // no-break space (160) stays.
    while (b < e && S[b].unicode() <= 32)
        ++b;
    while (e > b && S[e - 1].unicode() <= 32)
        --e;
    return S.mid(b, e - b);
}

QString JoinPath(const QStringList& Parts)
{
    QString r;
    for (const QString& p : Parts) {
        // Tests the path built so far, not the part, so empty parts at the front add no leading
        // backslash.
        if (!r.isEmpty())
            r += QLatin1Char('\\');
        r += p;
    }
    return r;
}

bool IntervalElapsed(int Milliseconds)
{
    // No call has returned True yet: the next one does.
    static std::atomic<qint64> last{std::numeric_limits<qint64>::min()};
    // The stored time is shared by all callers: a True given to one restarts the interval for the
    // others. The interval has to be exceeded, so exactly Milliseconds is not enough. The first
    // comparison below also keeps the subtraction away from the starting value, where it would
    // overflow.
    const qint64 now = CurrentMSecs();
    const qint64 before = last.load();
    // A clock set back counts as elapsed: otherwise nothing would pass until
    // the clock caught up with the last time again.
    if (before != std::numeric_limits<qint64>::min() && now >= before && now - before <= Milliseconds)
        return false;
    last.store(now);
    return true;
}

uint32_t GetUniqueNumber(uint32_t Previous)
{
    // With a pinned clock this needs one that steps, or it waits for ever.
    for (;;) {
        // The digits read as hour, minute, second and millisecond: 14:05:06.789 gives 2140506789.
        // The base drops at 15 hours because 2150000000 would exceed the signed 32-bit maximum of
        // 2147483647. The number differs from Previous only, as the same time on another day gives
        // it again; 0 means there is no previous one. Until the millisecond changes the loop
        // spins.
        const TDateTimeParts t = DecodeDateTime(Now());
        const uint32_t n = (t.Hour < 15 ? 2000000000u : 1000000000u) + uint32_t(t.Hour) * 10000000u +
                           uint32_t(t.Minute) * 100000u + uint32_t(t.Second) * 1000u + uint32_t(t.MilliSecond);
        if (Previous == 0 || n != Previous)
            return n;
    }
}

TTextType StrToTextMimeType(const QString& Text)
{
    // The position found is cast to TTextType, so TextTypeMimeTypes must keep the order of that
    // enumeration. The comparison is case-sensitive.
    for (int i = 0; i < static_cast<int>(TextTypeMimeTypes.size()); ++i)
        if (TextTypeMimeTypes[i] == Text)
            return static_cast<TTextType>(i);
    return ttUnknown;
}

bool IsTextMimeType(const QString& Text)
{
    for (const QString& m : TextTypeMimeTypes)
        if (m == Text)
            return true;
    return false;
}

QUuid StrToGUIDDef(const QString& Text)
{
    // 38 is the 36 characters of a GUID and its two braces. The test is needed because
    // QUuid::fromString also accepts the form without braces; it returns a null QUuid itself when
    // the inside is malformed.
    if (Text.size() != 38 || !Text.startsWith(QLatin1Char('{')) || !Text.endsWith(QLatin1Char('}')))
        return QUuid();
    return QUuid::fromString(Text);
}

void RaiseErrorMsg(const QString& Msg)
{
    throw Exception(Msg);
}

void RaiseErrorMsgFmt(const QString& Fmt, const TVarRecs& Args)
{
    throw Exception(Format(Fmt, Args));
}
