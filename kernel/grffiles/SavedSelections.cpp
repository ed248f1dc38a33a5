/*
 * Builds the table names of a graphic table's saved selections and picks those tables out of a
 * database's list. The list is narrowed by name first, and table information is read just for the
 * names that pass. The comment found there then settles whether the graphic table really owns the
 * saved table.
 */
#include "kernel/grffiles/SavedSelections.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaIntf.h"

QString SavedSelectionPrefix(const QString& GrfTableName)
{
    return QStringLiteral("_SAVE_") + GrfTableName + QLatin1Char('_');
}

QString SavedSelectionTable(const QString& GrfTableName, const QString& Name)
{
    return SavedSelectionPrefix(GrfTableName) + Name;
}

bool IsSavedSelectionOf(const QString& Table, const QString& Comment, const QString& GrfTableName)
{
    const QString prefix = SavedSelectionPrefix(GrfTableName);
    // The name must be longer than the prefix: for ROADS the prefix has 12 characters, so a table
    // name needs at least 13.
    if (Table.size() <= prefix.size() || !SameText(Table.left(prefix.size()), prefix))
        return false;
    const QString owner = Comment.trimmed();
    return owner.isEmpty() || SameText(owner, GrfTableName);
}

QStringList SavedSelectionTables(const QString& Session, const QString& Database, const QString& GrfTableName)
{
    QStringList result;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida || Database.isEmpty() || GrfTableName.isEmpty())
        return result;
    QStringList tables;
    ida->TableList(Session, Database, tables);
    const QString prefix = SavedSelectionPrefix(GrfTableName);
    const IidaSessionPtr session = ida->SessionOpen(Session);
    // If the session or database does not open, db stays null and the tables are judged by name
    // with an empty comment.
    const IidaDatabasePtr db = session ? session->DatabaseOpen(Database) : nullptr;
    for (const QString& table : tables) {
        if (table.size() <= prefix.size() || !SameText(table.left(prefix.size()), prefix))
            continue;
        // A table whose information cannot be read shows in the list with
        // its error, as one without a comment.
        TidaTableInfo info;
        if (db)
            db->TableInfo(table, QString(), info);
        if (IsSavedSelectionOf(table, info.Comment, GrfTableName))
            result << table;
    }
    return result;
}
