#pragma once
// Translation of the system's SQL dialect into SQLite's (or PostgreSQL's).
//
// Statements throughout the system are written in the dialect of the original
// database engine: SELECT TOP n, LIKE ... IGNORE CASE, DATE/TIME/TIMESTAMP
// literals, Current_Date/Time/Timestamp with intervals, CAST to unsigned types,
// SYSTEM_ROW#, database prefixes, SUBSTRING(x FROM a FOR b), POSITION(a IN b),
// Char_Length, "+" joining strings, mod() and a bare Rand. The translator works
// on tokens (string literals, quoted names and comments are never looked
// into), so a value inside a literal can never change the statement.
//
// The SQL it produces calls functions of its own; RegisterDialectFunctions
// (SqlFunctions.h) must have run on the connection. Dates are stored numbers:
// days since 30 December 1899 with the time of day as the fraction.
#include "platform/engine/SqlTokenizer.h"

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

// What a result column holds where SQLite would only see a plain number or
// text: the query gives such columns this type instead of guessing.
enum class TSqlResultType { Unknown, Boolean, Word, DWord, Int32, Int64, Float, Text, Date, Time, DateTime };

struct TSqlResultColumn
{
    int Index = -1;  // position among the result columns; -1 when a "*" comes before it
    QString Name;    // the column's name in the result (its alias); empty when it has none
    TSqlResultType Type = TSqlResultType::Unknown;
};

struct TSqlTranslation
{
    // In: the SQL is for the database server (PostgreSQL) instead of the
    // embedded store: the same statement in that server's forms. Names in
    // quotes there are written as the server folds names without quotes, so
    // that they find their tables in any case of their letters, as SQLite's do.
    bool Postgres = false;
    // In: the name of the database the statement runs in; a prefix naming it
    // becomes SQLite's "main".
    QString OwnDatabase;
    // In: the columns a client sees of a table (database empty for the own
    // one); an empty list when unknown. When given, "*" and "q.*" of select
    // lists and the missing column list of INSERT INTO t SELECT/VALUES are
    // written out, so that columns the store keeps for itself stay out.
    std::function<QStringList(const QString& database, const QString& table)> TableColumns;
    // In: whether a table name is one of those a database holds in memory,
    // and the schema of the own database's tables in memory. A prefixed
    // name of such a table is the memory table of that database: the own
    // one's under MemorySchema, another's under MemorySchemaOf(db). Unset:
    // every table is taken to be in the database's file.
    std::function<bool(const QString& table)> InMemory;
    QString MemorySchema;
    // Out: the other databases named as prefixes ("db"."table"), each once, as
    // written. The caller attaches each under this name before running.
    QStringList Databases;
    // Out: the other databases whose tables in memory are named, each once,
    // as written. The caller attaches each one's memory store under
    // MemorySchemaOf(db) before running.
    QStringList MemoryDatabases;
    QString MemorySchemaOf(const QString& database) const { return MemorySchema + u'$' + database; }
    // Out: the tables of the own database that the statement names, each once.
    QStringList Tables;
    // Out: the result columns of the outermost SELECT whose type SQLite loses.
    QList<TSqlResultColumn> Columns;
    // Out: the names of the outermost SELECT's columns as written, in order:
    // the alias, or the column's own name (empty for an expression without
    // an alias); empty when a "*" stays in its list. The server gives them
    // in the case it folds names to; these are the names a user wrote.
    QStringList ResultNames;

    // The recorded type of a result column, by name first, then by position.
    TSqlResultType ColumnType(const QString& name, int index) const;
};

// One statement of the dialect as SQLite's SQL. A trailing ";" is dropped; a
// second statement after it raises ESqlDialect, as do unterminated literals,
// unbalanced parentheses and malformed date or interval literals.
QString TranslateSql(const QString& dialectSql, TSqlTranslation& info);
// Whether the text holds a second statement that TranslateSql refuses (after
// a ";", or a ";" inside parentheses); false for one statement and for text
// that fails for any other reason.
bool SqlHoldsMoreStatements(const QString& dialectSql);

// A condition of the dialect (a filter: the text after WHERE) as SQLite's.
// The result is balanced, holds no ";" and no comment, and can therefore be
// put between parentheses after WHERE without changing anything around it.
QString TranslateSqlCondition(const QString& dialectCondition, TSqlTranslation& info);
