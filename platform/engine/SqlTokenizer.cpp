/*
 * Cuts SQL text into tokens in one left-to-right pass. SqlTokenize picks a branch from the current
 * character and the one after it, and each branch moves an end index that becomes the next start.
 * Nothing is dropped or normalised, so doubled quotes stay in the token text until Unquoted is
 * called.
 */
#include "platform/engine/SqlTokenizer.h"

namespace {

bool IsIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Digits, # and $ may continue a word but not start one: a#1 is one Ident, while #a gives the
// Symbol # and the Ident a.
bool IsIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$';
}

// The end of a literal quoted by q starting at i (which holds q); a doubled
// quote inside stands for the character itself. -1 when it never closes.
qsizetype QuotedEnd(const QString& s, qsizetype i, QChar q)
{
    // For 'a''b' with i = 0, the quote at 2 is followed by another, so both are skipped; the one
    // at 5 closes and 6 is returned.
    const qsizetype n = s.size();
    for (qsizetype j = i + 1; j < n; ++j) {
        if (s[j] != q)
            continue;
        if (j + 1 < n && s[j + 1] == q) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return -1;
}

} // namespace

QString TSqlToken::Unquoted() const
{
    if ((Kind != TSqlTokenKind::String && Kind != TSqlTokenKind::QuotedIdent) || Text.size() < 2)
        return Text;
    const QChar q = Text[0];
    QString body = Text.mid(1, Text.size() - 2);
    body.replace(QString(2, q), QString(q));
    return body;
}

QList<TSqlToken> SqlTokenize(const QString& sql)
{
    QList<TSqlToken> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto push = [&](TSqlTokenKind kind, qsizetype from, qsizetype to) {
        out.append(TSqlToken{kind, sql.mid(from, to - from), int(from)});
    };
    while (i < n) {
        const QChar c = sql[i];
        // A null character at the end of the text matches no two-character test below.
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        qsizetype j = i + 1;
        if (c.isSpace()) {
            while (j < n && sql[j].isSpace())
                ++j;
            push(TSqlTokenKind::Space, i, j);
        } else if (c == u'-' && next == u'-') {
            while (j < n && sql[j] != u'\n' && sql[j] != u'\r')
                ++j;
            push(TSqlTokenKind::Comment, i, j);
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QLatin1StringView("*/"), i + 2);
            if (end < 0)
                throw ESqlDialect(QStringLiteral("Neukončený komentář v dotazu (pozice %1)").arg(i + 1));
            j = end + 2;
            push(TSqlTokenKind::Comment, i, j);
        } else if (c == u'\'' || c == u'"') {
            j = QuotedEnd(sql, i, c);
            if (j < 0)
                throw ESqlDialect(c == u'\''
                                      ? QStringLiteral("Neukončený řetězec v dotazu (pozice %1)").arg(i + 1)
                                      : QStringLiteral("Neukončený název v uvozovkách (pozice %1)").arg(i + 1));
            push(c == u'\'' ? TSqlTokenKind::String : TSqlTokenKind::QuotedIdent, i, j);
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            // Starts again at i because the number may begin with its point, as in .5.
            j = i;
            while (j < n && sql[j].isDigit())
                ++j;
            if (j < n && sql[j] == u'.') {
                ++j;
                while (j < n && sql[j].isDigit())
                    ++j;
            }
            if (j < n && (sql[j] == u'e' || sql[j] == u'E')) {
                // k looks ahead, and j follows only if a digit is found: 1e3 is one Number, but
                // 1em gives the Number 1 and the Ident em.
                qsizetype k = j + 1;
                if (k < n && (sql[k] == u'+' || sql[k] == u'-'))
                    ++k;
                if (k < n && sql[k].isDigit()) {
                    while (k < n && sql[k].isDigit())
                        ++k;
                    j = k;
                }
            }
            push(TSqlTokenKind::Number, i, j);
        } else if (IsIdentStart(c)) {
            while (j < n && IsIdentPart(sql[j]))
                ++j;
            push(TSqlTokenKind::Ident, i, j);
        } else {
            static const char* const pairs[] = {"<=", ">=", "<>", "!=", "||", "=="};
            for (const char* p : pairs) {
                if (c == QLatin1Char(p[0]) && next == QLatin1Char(p[1])) {
                    j = i + 2;
                    break;
                }
            }
            push(TSqlTokenKind::Symbol, i, j);
        }
        // Every branch leaves j beyond i, which guarantees that the loop ends.
        i = j;
    }
    return out;
}
