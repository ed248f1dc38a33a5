#pragma once
// A baseline's own connection to the engine's store file: SQLite's C API on
// the same file, with the engine's collations of text keys, its SQL
// functions and its mapping and page cache, as every connection of the
// engine has, so that both sides of a comparison read alike.
#include "platform/engine/Engine.h"
#include "platform/engine/SqlFunctions.h"

#include <QString>
#include <sqlite3.h>

#include <cstdio>

// The store file of the database in Folder, opened with Flags; null, with
// SQLite's message on stderr, when it cannot be opened.
inline sqlite3* OpenRawStore(const QString& Folder, int Flags = SQLITE_OPEN_READONLY)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((Folder + u'/' + EngineStoreFileName).toUtf8().constData(), &db, Flags, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "cannot open the store: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    RegisterStoreCollations(db);
    RegisterDialectFunctions(db);
    ApplyStoreSettings(db);
    return db;
}

// Every column of the statement's current row read, as a reader that uses
// the whole row reads it; the result only keeps the reads from being cut.
inline long long TouchColumns(sqlite3_stmt* S)
{
    long long touched = 0;
    for (int i = 0, c = sqlite3_column_count(S); i < c; ++i)
        touched += sqlite3_column_type(S, i) == SQLITE_TEXT ? sqlite3_column_bytes(S, i) : sqlite3_column_int64(S, i) & 1;
    return touched;
}

// Runs one statement without results; false, with SQLite's message on
// stderr, when it fails.
inline bool ExecRawSql(sqlite3* Raw, const char* Sql)
{
    char* err = nullptr;
    if (sqlite3_exec(Raw, Sql, nullptr, nullptr, &err) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", Sql, err ? err : "?");
    sqlite3_free(err);
    return false;
}
