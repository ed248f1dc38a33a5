#pragma once
// SQL run straight on the store file of an engine database, beside the
// engine, as another program on the machine could: for tests that need the
// store in a state that the engine's own operations never make (a trigger
// that refuses writes, or one that tries what user SQL may not).
#include "platform/engine/Engine.h"
#include "platform/engine/SqlFunctions.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace karbo::test {

inline void StoreFileExec(const QString& Folder, const QString& Sql)
{
    sqlite3* db = nullptr;
    const QByteArray path = QDir(Folder).filePath(EngineStoreFileName).toUtf8();
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << path.constData();
    // The engine's connection may be reading just now.
    sqlite3_busy_timeout(db, 10000);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, Sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The rows of a statement on the store file, read by a connection of its
// own beside the engine's: each row's columns joined with "|".
inline QStringList StoreFileRows(const QString& Folder, const QString& Sql)
{
    sqlite3* db = nullptr;
    QStringList rows;
    const QByteArray path = QDir(Folder).filePath(EngineStoreFileName).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("no store")};
    }
    sqlite3_busy_timeout(db, 10000);
    // The engine's indexes and columns name collations of its own.
    RegisterStoreCollations(db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, Sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        rows << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cols;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            rows << cols.join(QLatin1Char('|'));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// What SQLite's full check of the store file says ("ok" when it finds
// nothing wrong), read beside the engine with the collations its indexes name.
inline QString StoreFileIntegrity(const QString& Folder)
{
    sqlite3* db = nullptr;
    const QByteArray path = QDir(Folder).filePath(EngineStoreFileName).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("no store");
    }
    sqlite3_busy_timeout(db, 10000);
    RegisterStoreCollations(db);
    QStringList lines;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        lines << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    else
        while (sqlite3_step(st) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return lines.join(QLatin1Char('\n'));
}

} // namespace karbo::test
