/*
 * Decides whether a statement typed by a user may run, first by its opening word and then by the
 * store's own test, and gathers the protected tables that are still closed. The unlock loop sends
 * every typed password back through that same test, so a password is kept only after the store no
 * longer lists its table as locked.
 */
#include "kernel/ida/gui/UserSqlGate.h"

#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaKeptPasswords.h"

namespace {

// The first word of Query, up to a blank or a parenthesis.
QString FirstWord(const QString& Query)
{
    // Leading blanks are dropped first. An empty text, or one such as "(SELECT 1)", gives an empty
    // word, which the caller refuses.
    const QString t = Query.trimmed();
    qsizetype end = 0;
    while (end < t.size() && !t.at(end).isSpace() && t.at(end) != QLatin1Char('('))
        ++end;
    return t.left(end);
}

} // namespace

QString UserSqlRefusal(IidaDatabase& Db, const QString& Query, const QString& Passwords, QStringList& Locked)
{
    Locked.clear();
    const QString word = FirstWord(Query);
    if (word.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0 &&
        word.compare(QLatin1String("WITH"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("Dotaz musí začínat slovem SELECT");
    TidaQueryTest test;
    if (!Db.QueryTest(Passwords, Query, test))
        return Db.GetLastErrorText();
    if (!test.ReadOnly)
        return QStringLiteral("Dotaz smí data jen číst (jediný příkaz SELECT)");
    // Filled only for an accepted statement; after a refusal the list stays empty.
    Locked = test.LockedTables;
    return QString();
}

bool AskTablePassword(const QString& Table, QString& Password)
{
    return TInputEditDlg::Execute(QStringLiteral("Tabulka ") + Table, QStringLiteral("Heslo"), 100, Password, 0,
                                  ipRequired, QLatin1Char('*'));
}

bool UserSqlUnlock(IidaDatabase& Db, const QString& Database, const QString& Query, QStringList Locked,
                   QString& Passwords, QString& Error)
{
    Error.clear();
    Passwords = TidaKeptPasswords::All();
    while (!Locked.isEmpty()) {
        const QString table = Locked.first();
        QString password;
        if (!AskTablePassword(table, password))
            return false;
        QStringList still;
        QString given = Passwords;
        // A comma would split the password in the query's list; such a
        // password cannot open a table through a query.
        if (!password.contains(QLatin1Char(',')))
            given += (given.isEmpty() ? QString() : QStringLiteral(",")) + password;
        Error = UserSqlRefusal(Db, Query, given, still);
        if (!Error.isEmpty())
            return false;
        // Passwords is still unchanged here, so the rejected password is dropped and the same
        // table is asked for again.
        if (still.contains(table, Qt::CaseInsensitive))
            continue;
        TidaKeptPasswords::Keep(Database, table, password);
        Passwords = given;
        // The whole list is replaced because one password may open several tables: if it opens
        // both A and B, B is not asked for.
        Locked = still;
    }
    return true;
}
