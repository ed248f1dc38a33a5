#include "kernel/base/XmlSupport.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"

#include <QDate>
#include <QDateTime>
#include <QLoggingCategory>
#include <QTime>

#include <cmath>

Q_LOGGING_CATEGORY(lcXml, "karbo.xml")

namespace karbo::xmlsupport {

namespace {

const double cMsPerDay = 86400000.0;

QString two(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

QString isoDate(const TDateTimeParts& p)
{
    return QString::number(p.Year).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') + two(p.Month) +
           QLatin1Char('-') + two(p.Day);
}

struct IsoParser
{
    explicit IsoParser(const QString& t) : text(t) {}
    const QString& text;
    int pos = 0;
    QString error;

    bool number(int width, int& value)
    {
        if (pos + width > text.size()) {
            error = QStringLiteral("Unexpacted end");
            return false;
        }
        bool ok = false;
        value = text.mid(pos, width).toInt(&ok);
        if (!ok) {
            error = QStringLiteral("'%1' is not a valid integer value").arg(text.mid(pos, width));
            return false;
        }
        pos += width;
        return true;
    }
    bool separator(QChar c)
    {
        if (pos >= text.size()) {
            error = QStringLiteral("Unexpacted end");
            return false;
        }
        if (text.at(pos) != c) {
            error = QStringLiteral("Unknown terminator ") + text.at(pos);
            return false;
        }
        ++pos;
        return true;
    }
};

double encodeDate(int y, int m, int d, QString& error)
{
    TDateTime date = 0;
    if (!TryEncodeDate(y, m, d, date))
        error = QStringLiteral("Invalid argument to date encode");
    return date;
}

} // namespace

void XmlLogError(const QString& Text)
{
    qCWarning(lcXml).noquote() << Text;
}

QString EncodeStrToText(const QString& S)
{
    return QString::fromLatin1(::StrToAnsiBytes(S).toBase64());
}

QString DecodeTextToStr(const QString& Text)
{
    if (Text.isEmpty())
        return {};
    QByteArray bytes = QByteArray::fromBase64(Text.toLatin1());
    return ::AnsiBytesToStr(bytes);
}

QString EncodeUniStrToText(const QString& S)
{
    QByteArray bytes;
    bytes.reserve(S.size() * 2);
    for (const QChar c : S) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return QString::fromLatin1(bytes.toBase64());
}

QString DecodeTextToUniStr(const QString& Text)
{
    const QByteArray bytes = QByteArray::fromBase64(Text.toLatin1());
    QString out;
    out.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes.at(i)) |
                                           (static_cast<unsigned char>(bytes.at(i + 1)) << 8)));
    return out;
}

QString FloatToStrDot(int Decimals, double Value)
{
    const double scale = std::pow(10.0, Decimals);
    double rounded = Value;
    if (std::isfinite(Value) && std::fabs(Value * scale) < 1e18)
        rounded = std::nearbyint(Value * scale) / scale;
    return FloatToStr(rounded, InvariantFormatSettings());
}

double StrToFloatDefDot(const QString& Text, double Default)
{
    QString t = Text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t = t.trimmed();
    if (t.isEmpty())
        return Default;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : Default;
}

QString DateTimeToIso(double Value)
{
    if (std::fabs(Value) < 1.0 / cMsPerDay)
        return {};
    const TDateTimeParts p = DecodeDateTime(Value);
    const int bias = CurrentUtcOffsetSeconds() / 60;
    const int absBias = std::abs(bias);
    return isoDate(p) + QLatin1Char('T') + two(p.Hour) + QLatin1Char(':') + two(p.Minute) + QLatin1Char(':') +
           two(p.Second) +
           (bias < 0 ? QLatin1Char('-') : QLatin1Char('+')) + two(absBias / 60) + QLatin1Char(':') +
           two(absBias % 60);
}

QString DateToIso(double Value)
{
    if (std::trunc(Value) == 0)
        return {};
    return isoDate(DecodeDateTime(Value));
}

double IsoToDateTime(const QString& Text)
{
    if (Text.isEmpty())
        return 0;
    IsoParser p(Text);
    int y, m, d, h, n, s;
    QString error;
    if (p.number(4, y) && p.separator(QLatin1Char('-')) && p.number(2, m) && p.separator(QLatin1Char('-')) &&
        p.number(2, d) && p.separator(QLatin1Char('T')) && p.number(2, h) && p.separator(QLatin1Char(':')) &&
        p.number(2, n) && p.separator(QLatin1Char(':')) && p.number(2, s)) {
        double date = encodeDate(y, m, d, error);
        if (error.isEmpty() && (h > 23 || n > 59 || s > 59))
            error = QStringLiteral("Invalid argument to time encode");
        if (error.isEmpty()) {
            const double time = (h * 3600 + n * 60 + s) / 86400.0;
            return date < 0 ? date - time : date + time;
        }
    } else {
        error = p.error;
    }
    XmlLogError(QStringLiteral("IsoToDateTime: ") + error);
    return 0;
}

double IsoToDate(const QString& Text)
{
    if (Text.isEmpty())
        return 0;
    IsoParser p(Text);
    int y, m, d;
    QString error;
    if (p.number(4, y) && p.separator(QLatin1Char('-')) && p.number(2, m) && p.separator(QLatin1Char('-')) &&
        p.number(2, d)) {
        const double date = encodeDate(y, m, d, error);
        if (error.isEmpty())
            return date;
    } else {
        error = p.error;
    }
    XmlLogError(QStringLiteral("IsoToDate: ") + error);
    return 0;
}

} // namespace karbo::xmlsupport
