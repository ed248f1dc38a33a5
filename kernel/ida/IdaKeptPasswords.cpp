/*
 * Keeps one process-wide hash from an upper-case database and graphic table key to a password;
 * storing, finding and listing all work on it until it is cleared.
 */
#include "kernel/ida/IdaKeptPasswords.h"
#include "kernel/base/Paths.h"

#include <QHash>

namespace {

QHash<QString, QString>& Kept()
{
    static QHash<QString, QString> kept;
    return kept;
}

QString KeyOf(const QString& Database, const QString& Table)
{
    // The zero character keeps the two names apart: without it database AB with table C_1 would
    // share the key ABC with database A and table BC_1.
    return Database.toUpper() + QChar(0) + NamePartBeforeUnderscore(Table).toUpper();
}

} // namespace

void TidaKeptPasswords::Keep(const QString& Database, const QString& Table, const QString& Password)
{
    if (!Password.isEmpty())
        Kept().insert(KeyOf(Database, Table), Password);
}

QString TidaKeptPasswords::Find(const QString& Database, const QString& Table)
{
    return Kept().value(KeyOf(Database, Table));
}

QString TidaKeptPasswords::All()
{
    QStringList all;
    for (const QString& p : std::as_const(Kept()))
        // A comma would split the password in two in the query's list.
        if (!p.contains(QLatin1Char(',')) && !all.contains(p))
            all << p;
    return all.join(QLatin1Char(','));
}

void TidaKeptPasswords::Clear()
{
    Kept().clear();
}
