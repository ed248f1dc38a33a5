#include "accidents/import/PolConversion.h"

#include "accidents/data/NehodaPolRecords.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"

#include <cmath>
#include <limits>

namespace {

// The police write "no value" as the greatest 32-bit number.
constexpr int32_t cPolNoValue = std::numeric_limits<int32_t>::max();
// The time item's value for an unknown time.
constexpr int cPolUnknownTime = 2560;
// Below this a coordinate counts as not given.
constexpr double cNoCoordinate = 0.0001;
// Node numbers above this lie outside the town.
constexpr int32_t cLastTownNode = 6999;

bool isNull(const QString& Text)
{
    return Text.trimmed().compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0;
}

// A decimal number with "," or "." as its separator, never in the process
// locale; false for a text that is no finite number.
bool readDecimal(const QString& Text, double& Value)
{
    const QChar separator = FormatSettings().DecimalSeparator;
    QString text = Text;
    text.replace(QLatin1Char(','), separator).replace(QLatin1Char('.'), separator);
    return TryTextToFloat(text, Value, separator) && std::isfinite(Value);
}

} // namespace

const double cPolMaxKilometre = std::numeric_limits<float>::max();

int32_t ParseInt(const QString& Text)
{
    const int64_t v = StrToInt64DefDec(Text.trimmed(), 0);
    if (v >= cPolNoValue || v < std::numeric_limits<int32_t>::min())
        return 0;
    return int32_t(v);
}

int16_t ParseInt16(const QString& Text)
{
    const int32_t v = ParseInt(Text);
    if (v > std::numeric_limits<int16_t>::max() || v < std::numeric_limits<int16_t>::min())
        return 0;
    return int16_t(v);
}

bool PolFitsInt16(const QString& Text)
{
    const int64_t v = StrToInt64DefDec(Text.trimmed(), 0);
    return v == cPolNoValue ||
           (v <= std::numeric_limits<int16_t>::max() && v >= std::numeric_limits<int16_t>::min());
}

int32_t ParseHundredths(const QString& Text)
{
    const int64_t v = int64_t(ParseInt(Text)) * 100;
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        return 0;
    return int32_t(v);
}

double ParseFloat(const QString& Text)
{
    double value = 0;
    if (isNull(Text) || !readDecimal(Text, value))
        return 0;
    return value;
}

bool PolDecimalFits(const QString& Text, double Limit)
{
    const QString text = Text.trimmed();
    double value = 0;
    return text.isEmpty() || isNull(text) || (readDecimal(text, value) && std::fabs(value) <= Limit);
}

int TwoDigitYear(int Value)
{
    const int current = YearOf(Date()) % 100;
    return Value > current ? 1900 + Value : 2000 + Value;
}

uint16_t PolYear(const QString& Text, bool EmptyIsZero)
{
    const QString text = Text.trimmed();
    int32_t value = 0;
    bool isInteger = false;
    {
        const int64_t v = StrToInt64DefDec(text, -1);
        isInteger = !(v == -1 && StrToInt64DefDec(text, 0) == 0);
        value = isInteger ? ParseInt(text) : 0;
    }
    if (!isInteger && EmptyIsZero)
        return 0;
    // A full year is stored as it is; a year of two digits gets its century.
    if (value >= 0 && value < 100)
        return uint16_t(TwoDigitYear(value));
    if (value > 0 && value <= std::numeric_limits<uint16_t>::max())
        return uint16_t(value);
    return 0;
}

double SingleFileTime(double Date, const QString& Text)
{
    const int32_t t = ParseInt(Text);
    // Read as the detail files' "p2b" is: hours beyond a day (2560 among
    // them) or below it leave the day alone, minutes beyond an hour the hour
    // alone; the sum would move the accident to another hour or day.
    if (t < 0 || t / 100 > 23)
        return Date;
    const int32_t minutes = t % 100 < 60 ? t % 100 : 0;
    return Date + double(t / 100) / 24 + double(minutes) / 24 / 60;
}

void ParseTime(const QString& Text, double& Cas, tCasPresnost& Precision)
{
    Precision = cpDen;
    if (Cas == 0 || isNull(Text))
        return;
    const QString text = Text.trimmed();
    const int64_t v = StrToInt64DefDec(text, -1);
    if (v < 0 || v > 9999)
        return;
    const QString digits = QString::number(v).rightJustified(4, QLatin1Char('0'));
    const int h = digits.left(2).toInt();
    int m = digits.right(2).toInt();
    if (h > 23)
        return;
    if (m >= 60) {
        Precision = cpHodina;
        m = 0;
    }
    Cas = std::floor(Cas) + double(h) / 24 + double(m) / 24 / 60;
    if (Precision != cpHodina)
        Precision = cpMinuta;
}

void ApplyNodeRule(TNehodaPolRec& R)
{
    if (R.DruhKomunikace == 4 && R.Red1 > 0 && R.Red2 == 0) {
        R.Red2 = R.Red1;
        R.Red1 = 0;
    }
}

void ApplyLocalityRule(TNehodaPolRec& R, bool HasP5a, int16_t P5a)
{
    if (R.Red1 != 0 || R.Red2 != 0) {
        const int32_t node = R.Red2 != 0 ? R.Red2 : R.Red1;
        R.Lokalita = node > cLastTownNode ? 2 : 1;
    } else if (HasP5a) {
        R.Lokalita = P5a;
    }
}

TMapCoordF PolDetailPoint(const std::function<QString(const char*)>& Value,
                          const std::function<bool(const char*)>& Has)
{
    double x = std::fabs(ParseFloat(Value("f")));
    double y = std::fabs(ParseFloat(Value("g")));
    for (const auto& [cx, cy] : {std::pair{"d", "e"}, std::pair{"a", "b"}}) {
        if (x != 0 && y != 0)
            break;
        if (Has(cx))
            x = std::fabs(ParseFloat(Value(cx)));
        if (Has(cy))
            y = std::fabs(ParseFloat(Value(cy)));
    }
    return TMapCoordF(y, x);
}

bool PolNoPoint(const TMapCoordF& P)
{
    return P.X < cNoCoordinate && P.Y < cNoCoordinate;
}
