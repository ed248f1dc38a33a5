#include "platform/engine/SqlLiterals.h"

#include <cmath>

namespace {

const QDate& DateBase()
{
    static const QDate base(1899, 12, 30);
    return base;
}

constexpr qint64 MSecsPerDay = 86400000;

QString TwoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString DatePart(const QDate& d)
{
    return QStringLiteral("%1-%2-%3").arg(d.year(), 4, 10, QLatin1Char('0')).arg(TwoDigits(d.month()), TwoDigits(d.day()));
}

QString TimePart(int msecOfDay)
{
    const int s = msecOfDay / 1000;
    return TwoDigits(s / 3600) + u':' + TwoDigits(s / 60 % 60) + u':' + TwoDigits(s % 60);
}

} // namespace

QString SqlEscapeStr(const QString& s)
{
    QString r = s;
    r.replace(QLatin1Char('\''), QLatin1StringView("''"));
    return r;
}

QString SqlQuotedStr(const QString& s)
{
    return u'\'' + SqlEscapeStr(s) + u'\'';
}

QString SqlQuotedIdent(const QString& name)
{
    QString r = name;
    r.replace(QLatin1Char('"'), QLatin1StringView("\"\""));
    return u'"' + r + u'"';
}

double SqlEncodeDateTime(const QDate& date, int hour, int minute, int second, int msec)
{
    const double days = double(DateBase().daysTo(date));
    const double frac = double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / double(MSecsPerDay);
    // Before the base date the fraction counts away from zero, as the stored form has it.
    return days < 0 ? days - frac : days + frac;
}

void SqlDecodeDateTime(double dateTime, QDate& date, int& msecOfDay)
{
    double whole = std::trunc(dateTime);
    qint64 ms = qint64(std::llround(std::fabs(dateTime - whole) * double(MSecsPerDay)));
    if (ms >= MSecsPerDay) {
        ms -= MSecsPerDay;
        whole += dateTime < 0 ? -1 : 1;
    }
    date = DateBase().addDays(qint64(whole));
    msecOfDay = int(ms);
}

QString DateToSqlStr(double date)
{
    QDate d;
    int ms = 0;
    SqlDecodeDateTime(date, d, ms);
    return QStringLiteral("DATE '") + DatePart(d) + u'\'';
}

QString TimeToSqlStr(double time)
{
    QDate d;
    int ms = 0;
    SqlDecodeDateTime(time, d, ms);
    return QStringLiteral("TIME '") + TimePart(ms) + u'\'';
}

QString DateTimeToSqlStr(double dateTime)
{
    QDate d;
    int ms = 0;
    SqlDecodeDateTime(dateTime, d, ms);
    return QStringLiteral("TIMESTAMP '") + DatePart(d) + u' ' + TimePart(ms) + u'\'';
}

QString StrArrayToSqlList(const QStringList& strings)
{
    QStringList quoted;
    quoted.reserve(strings.size());
    for (const QString& s : strings)
        quoted.append(SqlQuotedStr(s));
    return quoted.join(QLatin1Char(','));
}
