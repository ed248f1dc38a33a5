#pragma once
// Saved selections: selection-set tables in the database of a graphic file,
// named "_SAVE_" + the graphic table's name + "_" + the name the user gave
// them. The prefix of "ROADS" also begins the saved selections of
// "ROADS_OLD", so a saved table records its graphic table's name in its
// table information's comment, and a table whose comment names another
// graphic table belongs to that one. Tables saved without a comment keep the
// prefix alone. Main thread only; uses the thread's service registry.
#include <QString>
#include <QStringList>

// "_SAVE_" + GrfTableName + "_".
QString SavedSelectionPrefix(const QString& GrfTableName);
// The saved selection MaskName of GrfTableName as a table name.
QString SavedSelectionTable(const QString& GrfTableName, const QString& Name);
// Whether Table, as listed by the database, is a saved selection of
// GrfTableName (prefix without regard to case, a name after it) and Comment,
// the comment of its table information, does not give it to another table.
bool IsSavedSelectionOf(const QString& Table, const QString& Comment, const QString& GrfTableName);
// The full table names of GrfTableName's saved selections in the order of
// the database's table list; nothing without the database manager.
QStringList SavedSelectionTables(const QString& Session, const QString& Database, const QString& GrfTableName);
