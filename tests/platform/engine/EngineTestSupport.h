#pragma once
#include "platform/engine/Engine.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

inline std::shared_ptr<TEngineDatabase> OpenDb(const QString& folder, TnxOpenMode mode = omReadWrite,
                                               std::shared_ptr<TEngineSession> session = {})
{
    std::shared_ptr<TEngineDatabase> db;
    TnxResult r = TEngineDatabase::Open(session ? session : std::make_shared<TEngineSession>(), akPath, folder, mode,
                                        2000, db);
    EXPECT_EQ(r, nxOK) << LastEngineMessage().toStdString();
    return db;
}

inline TnxFieldDesc Fld(const QString& name, TnxFieldType t, int units = 0)
{
    TnxFieldDesc f;
    f.Name = name;
    f.Type = t;
    f.Units = units;
    return f;
}

inline TnxIndexDesc Idx(const QString& name, std::initializer_list<TnxKeyField> keys, bool unique = false)
{
    TnxIndexDesc i;
    i.Name = name;
    i.AllowDups = !unique;
    for (const TnxKeyField& k : keys)
        i.Fields.append(k);
    return i;
}

inline TnxKeyField Key(const QString& field, bool desc = false, bool ignoreCase = true)
{
    TnxKeyField k;
    k.Field = field;
    k.Descending = desc;
    k.IgnoreCase = ignoreCase;
    k.LocaleId = 5;
    return k;
}

inline std::unique_ptr<TEngineCursor> OpenCursor(TEngineDatabase& db, const QString& name,
                                                 TnxShareMode share = smShared, const QString& pw = QString())
{
    std::unique_ptr<TEngineCursor> c;
    TnxResult r = db.CursorOpen(name, pw, omReadWrite, share, 2000, c);
    EXPECT_EQ(r, nxOK) << LastEngineMessage().toStdString();
    return c;
}

// The text of the first column of the first row that Sql (with Arg bound to
// ?1, when given) gives, read from the store file of Folder itself, past the
// engine: what the file holds, not what the engine says it holds.
inline QString StoreFileText(const QString& folder, const char* sql, const char* arg = nullptr)
{
    sqlite3* raw = nullptr;
    sqlite3_open_v2((folder + u'/' + EngineStoreFileName).toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw, sql, -1, &s, nullptr);
    if (arg)
        sqlite3_bind_text(s, 1, arg, -1, SQLITE_STATIC);
    QString out;
    if (sqlite3_step(s) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(raw);
    return out;
}

// Runs SQL on the store file of Folder through a connection of its own,
// past the engine: as another program writing the store would.
inline bool StoreFileExec(const QString& folder, const char* sql)
{
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2((folder + u'/' + EngineStoreFileName).toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return false;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(raw, sql, nullptr, nullptr, &error);
    if (error) {
        ADD_FAILURE() << error;
        sqlite3_free(error);
    }
    sqlite3_close(raw);
    return rc == SQLITE_OK;
}
