#include "kernel/base/XmlSupport.h"

#include "kernel/base/Format.h"

#include <QDate>
#include <QDateTime>
#include <QLoggingCategory>
#include <QTime>

#include <cmath>

Q_LOGGING_CATEGORY(lcXml, "karbo.xml")

namespace karbo::xmlsupport {

namespace {

// windows-1250, bytes 0x80..0xFF; the five bytes Windows leaves undefined map
// to the C1 control of the same number.
const char16_t cAnsiHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

char toAnsi(char16_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    for (int i = 0; i < 128; ++i)
        if (cAnsiHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

const double cMsPerDay = 86400000.0;

QDate baseDate()
{
    return QDate(1899, 12, 30);
}

// Date and milliseconds of the day of a date-time, as the run time splits it.
void splitDateTime(double value, QDate& date, qint64& ms)
{
    double days = std::trunc(value);
    ms = std::llround(std::fabs(value - days) * cMsPerDay);
    if (ms >= static_cast<qint64>(cMsPerDay)) {
        ms -= static_cast<qint64>(cMsPerDay);
        days += value < 0 ? -1 : 1;
    }
    date = baseDate().addDays(static_cast<qint64>(days));
}

QString two(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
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
    const QDate date(y, m, d);
    if (!date.isValid()) {
        error = QStringLiteral("Invalid argument to date encode");
        return 0;
    }
    return static_cast<double>(baseDate().daysTo(date));
}

} // namespace

void XmlLogError(const QString& Text)
{
    qCWarning(lcXml).noquote() << Text;
}

QByteArray StrToAnsiBytes(const QString& S)
{
    QByteArray out(S.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < S.size(); ++i)
        out[i] = toAnsi(S.at(i).unicode());
    return out;
}

QString AnsiBytesToStr(QByteArray Bytes)
{
    QString out(Bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(Bytes.at(i));
        if (b == 0 && i + 1 < Bytes.size())
            b = 13;
        d[i] = b < 0x80 ? QChar(b) : QChar(cAnsiHigh[b - 0x80]);
    }
    return out;
}

QString EncodeStrToText(const QString& S)
{
    return QString::fromLatin1(StrToAnsiBytes(S).toBase64());
}

QString DecodeTextToStr(const QString& Text)
{
    if (Text.isEmpty())
        return {};
    return AnsiBytesToStr(QByteArray::fromBase64(Text.toLatin1()));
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
    QDate date;
    qint64 ms;
    splitDateTime(Value, date, ms);
    const qint64 secs = ms / 1000;
    const int bias = QDateTime::currentDateTime().offsetFromUtc() / 60;
    const int absBias = std::abs(bias);
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + two(int(secs / 3600)) +
           QLatin1Char(':') + two(int(secs / 60 % 60)) + QLatin1Char(':') + two(int(secs % 60)) +
           (bias < 0 ? QLatin1Char('-') : QLatin1Char('+')) + two(absBias / 60) + QLatin1Char(':') +
           two(absBias % 60);
}

QString DateToIso(double Value)
{
    if (std::trunc(Value) == 0)
        return {};
    QDate date;
    qint64 ms;
    splitDateTime(Value, date, ms);
    return date.toString(QStringLiteral("yyyy-MM-dd"));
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
