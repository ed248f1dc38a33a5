#pragma once
#include "platform/engine/Engine.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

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
