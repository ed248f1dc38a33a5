/*
 * Builds pieces of SQL text from strings, dates and whole numbers, holding no state between calls.
 * Strings and names are made to fit by doubling the quote that encloses them. A LIKE text passes
 * two layers: SqlLikeLiteral escapes the wildcards first, then SqlLikeNoCase quotes the finished
 * pattern. Dates and times are split into fields once and padded with zeros to a fixed width.
 */
#include "platform/engine/SqlLiterals.h"


namespace {

QString TwoDigits(int v)
{
    // Pads but never cuts: 7 gives "07", 12 stays "12".
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString DatePart(const TDateTimeParts& p)
{
    return QStringLiteral("%1-%2-%3").arg(p.Year, 4, 10, QLatin1Char('0')).arg(TwoDigits(p.Month), TwoDigits(p.Day));
}

QString TimePart(const TDateTimeParts& p)
{
    return TwoDigits(p.Hour) + u':' + TwoDigits(p.Minute) + u':' + TwoDigits(p.Second);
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

namespace {
// Makes the next character of a LIKE pattern stand for itself.
constexpr char16_t LikeEscape = u'\\';
} // namespace

QString SqlLikeLiteral(const QString& Text)
{
    QString out;
    out.reserve(Text.size() + 4);
    for (const QChar c : Text) {
        // The escape character needs escaping too, or a backslash in the text would swallow the
        // character after it: 5%\a becomes 5\%\\a.
        if (c == u'%' || c == u'_' || c == LikeEscape)
            out += LikeEscape;
        out += c;
    }
    return out;
}

QString SqlLikeNoCase(const QString& Column, const QString& Pattern)
{
    // Pattern must come unquoted, since its apostrophes are doubled here; quoting it beforehand
    // would double them twice.
    return SqlQuotedIdent(Column) + QStringLiteral(" like ") + SqlQuotedStr(Pattern) + QStringLiteral(" escape ") +
           SqlQuotedStr(QString(QChar(LikeEscape))) + QStringLiteral(" ignore case");
}

QString SqlSelectTopFrom(int Limit, const QString& Alias, const QString& Table, const QString& Rest)
{
    // Without a limit the blank of the TOP part stays, so that the text is
    // the same whichever reader built it.
    const QString top = Limit >= 1 ? QStringLiteral("TOP ") + QString::number(Limit) : QString();
    // Only Table is quoted; Alias goes in as it stands, so it must be a valid plain identifier.
    return QStringLiteral("SELECT ") + top + u' ' + Alias + QStringLiteral(".* FROM ") + SqlQuotedIdent(Table) +
           QStringLiteral(" AS ") + Alias + u' ' + Rest;
}

QString DateToSqlStr(TDateTime date)
{
    // The time of day is dropped, not rounded.
    return QStringLiteral("DATE '") + DatePart(DecodeDateTime(date)) + u'\'';
}

QString TimeToSqlStr(TDateTime time)
{
    return QStringLiteral("TIME '") + TimePart(DecodeDateTime(time)) + u'\'';
}

QString DateTimeToSqlStr(TDateTime dateTime)
{
    const TDateTimeParts p = DecodeDateTime(dateTime);
    return QStringLiteral("TIMESTAMP '") + DatePart(p) + u' ' + TimePart(p) + u'\'';
}

QString StrArrayToSqlList(const QStringList& strings)
{
    QStringList quoted;
    quoted.reserve(strings.size());
    for (const QString& s : strings)
        quoted.append(SqlQuotedStr(s));
    // An empty list gives an empty text, not ''.
    return quoted.join(QLatin1Char(','));
}
