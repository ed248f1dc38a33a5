#pragma once
// SQL run straight on the store file of an engine database, beside the
// engine, as another program on the machine could: for tests that need the
// store in a state that the engine's own operations never make (a trigger
// that refuses writes, or one that tries what user SQL may not).
#include "platform/engine/Engine.h"

#include <QDir>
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

} // namespace karbo::test
