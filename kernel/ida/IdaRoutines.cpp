#include "kernel/ida/IdaRoutines.h"

#include "kernel/base/Log.h"

#include <QDate>
#include <QTime>
#include <cmath>

void CheckIdaError(TidaErrorNumber Number, int32_t DbResult, const QString& Info)
{
    if (Number != idaNone)
        throw EidaException(Number, DbResult, Info);
}

void CheckIdaErrorRec(const TIdaError& Error) { CheckIdaError(Error.Number, Error.DbResult, Error.Info); }

TIdaError ExceptionToIdaError(const std::exception& E)
{
    if (auto* ida = dynamic_cast<const EidaException*>(&E))
        return ida->Error;
    return TIdaError(idaError);
}

TIdaError CurrentExceptionToIdaError()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return ExceptionToIdaError(e);
    } catch (...) {
        return TIdaError(idaError);
    }
}

TIdaFullName MakeIdaFullName(const QString& DatabaseName, const QString& TableName,
                             const QString& Password)
{
    return TIdaFullName::Make(DatabaseName, TableName, Password);
}

QString FormatIdaName(const QString& DatabaseName, const QString& TableName)
{
    return DatabaseName + QStringLiteral("->") + TableName;
}

QString IdaFullNameToStr(const TIdaFullName& Name)
{
    return FormatIdaName(Name.DatabaseName, Name.TableName);
}

TIdaFullName StrToIdaFullName(const QString& S)
{
    const int p = S.indexOf(QStringLiteral("->"));
    if (p < 0)
        return TIdaFullName::Make(QString(), S, QString());
    return TIdaFullName::Make(S.left(p), S.mid(p + 2), QString());
}

namespace {
// Date and time parts of a TDateTime, without any locale.
void decode(double dt, QDate& date, int& h, int& n, int& s)
{
    double days = std::trunc(dt);
    // Milliseconds of the day rounded, so 14:07:09 is never 14:07:08.999.
    qint64 ms = qint64(std::llround(std::fabs(dt - days) * 86400000.0));
    if (ms >= 86400000) {
        ms -= 86400000;
        days += dt < 0 ? -1 : 1;
    }
    date = QDate(1899, 12, 30).addDays(qint64(days));
    const qint64 secs = ms / 1000;
    h = int(secs / 3600);
    n = int(secs / 60 % 60);
    s = int(secs % 60);
}
QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }
QString ymd(const QDate& d)
{
    return QString::number(d.year()).rightJustified(4, u'0') + u'-' + two(d.month()) + u'-'
           + two(d.day());
}
} // namespace

QString DateToSqlStr(double Date)
{
    QDate d;
    int h, n, s;
    decode(Date, d, h, n, s);
    return QStringLiteral("DATE '") + ymd(d) + u'\'';
}

QString TimeToSqlStr(double Time)
{
    QDate d;
    int h, n, s;
    decode(Time, d, h, n, s);
    return QStringLiteral("TIME '") + two(h) + u':' + two(n) + u':' + two(s) + u'\'';
}

QString DateTimeToSqlStr(double DateTime)
{
    QDate d;
    int h, n, s;
    decode(DateTime, d, h, n, s);
    return QStringLiteral("TIMESTAMP '") + ymd(d) + u' ' + two(h) + u':' + two(n) + u':' + two(s)
           + u'\'';
}

QString IdaQuoteStr(const QString& Value)
{
    QString r = Value;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

QString IdaQuoteIdent(const QString& Name)
{
    QString r = Name;
    r.replace(u'"', QStringLiteral("\"\""));
    return u'"' + r + u'"';
}

QString StrArrayToSqlList(const QStringList& Strings)
{
    QStringList parts;
    parts.reserve(Strings.size());
    for (const QString& s : Strings)
        parts.append(IdaQuoteStr(s));
    return parts.join(u',');
}

QString AliasedFieldList(const TidaFields& Fields, const QString& Alias)
{
    QStringList parts;
    for (const TidaField& f : Fields)
        if (f.Mode == fmData)
            parts.append(Alias + u'.' + f.Name);
    return parts.join(QStringLiteral(", "));
}

QString StrToXmlName(const QString& Name)
{
    QString r = Name.toLower();
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            continue;
        if (u == u'_')
            c = u'-';
        else if (!(u >= u'a' && u <= u'z'))
            c = u'_';
    }
    return r;
}

QString StrToSafeAscii(const QString& S)
{
    static const QString from = QStringLiteral("ÁÄÉĚÍÓÔÖÚÜŮÝČĎĹĽŇŔŘŠŤŽáäéěíóôöúüůýčďĺľňŕřšťž");
    static const QString to = QStringLiteral("AAEEIOOOUUUYCDLLNRRSTZaaeeiooouuuycdllnrrstz");
    static const QString keep = QStringLiteral(" @!#$%&()+-[]^_{}~");
    QString r;
    r.reserve(S.size());
    for (QChar c : S) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
            || keep.contains(c)) {
            r.append(c);
            continue;
        }
        const int i = from.indexOf(c);
        r.append(i >= 0 ? to.at(i) : QChar(u'x'));
    }
    return r;
}

QString StripAngleBrackets(const QString& S)
{
    if (S.size() >= 2 && S.startsWith(u'<') && S.endsWith(u'>'))
        return S.mid(1, S.size() - 2);
    return S;
}

void CloseAndNilObject(const std::shared_ptr<void>&, TidaDataObject* Object)
{
    if (Object)
        Object->Close();
    else
        WriteLogLine(mtErr, QStringLiteral("CloseAndNil: Source není potomek TidaDataObject"));
}
