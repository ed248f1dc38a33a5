#pragma once
// The two stores behind the engine layer's seam, opened alike for tests that
// run the same cases on both.
#include "platform/engine/PgBackend.h"
#include "support/PgCluster.h"
#include "support/TestSupport.h"

#include <QDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

namespace karbo::test::pgbackends {

enum TKind { bkSqlite, bkPostgres };

inline const char* KindName(TKind k) { return k == bkSqlite ? "Sqlite" : "Postgres"; }

// Opens stores by alias name: a SQLite file per alias in one folder, or a
// schema per alias in the fixture's database. Each test gets names of its
// own (Prefix), so that the cases of one program never meet.
class TStores
{
public:
    explicit TStores(TKind kind) : FKind(kind)
    {
        static std::atomic<int> serial{0};
        FPrefix = QStringLiteral("t%1_%2_").arg(getpid()).arg(++serial);
    }
    TKind Kind() const { return FKind; }
    QString Alias(const QString& name) const { return FPrefix + name; }
    std::unique_ptr<IBackendConnection> Open(const QString& name = QStringLiteral("a"),
                                             const TBackendOptions& o = TBackendOptions()) const
    {
        if (FKind == bkSqlite)
            return OpenSqliteBackend(FDir.file(Alias(name) + QStringLiteral(".db")), o);
        return OpenPgBackend(TPgCluster::Get().Info(), Alias(name), o);
    }
    // What another store of the installation is called when it is attached.
    QString StoreRef(const QString& name) const
    {
        return FKind == bkSqlite ? FDir.file(Alias(name) + QStringLiteral(".db")) : Alias(name);
    }

private:
    TKind FKind;
    QString FPrefix;
    TempDir FDir;
};

// The rows of a statement, each as its values.
inline QVector<TnxValues> Rows(IBackendConnection& c, const QString& sql, const TnxValues& args = {})
{
    auto s = c.PrepareOnce(sql);
    for (int i = 0; i < args.size(); ++i)
        s->Bind(i + 1, args[i]);
    QVector<TnxValues> rows;
    while (s->Step()) {
        TnxValues row;
        for (int i = 0; i < s->ColumnCount(); ++i)
            row << s->Column(i);
        rows << row;
    }
    return rows;
}

inline void RunSql(IBackendConnection& c, const QString& sql, const TnxValues& args = {})
{
    auto s = c.PrepareOnce(sql);
    for (int i = 0; i < args.size(); ++i)
        s->Bind(i + 1, args[i]);
    while (s->Step()) {
    }
}

inline qint64 Count(IBackendConnection& c, const QString& table)
{
    auto s = c.PrepareOnce(QStringLiteral("SELECT count(*) FROM ") + c.QuoteIdent(table));
    return s->Step() ? s->ColumnInt(0) : -1;
}

// What a statement gives on each store, as text rows.
inline QStringList Answer(IBackendConnection& c, const QString& sql, const TnxValues& args = {})
{
    QStringList out;
    for (const TnxValues& row : Rows(c, sql, args)) {
        QStringList cells;
        for (const TnxValue& v : row)
            cells << (v.IsNull() ? QStringLiteral("∅") : v.AsText());
        out << cells.join(u'|');
    }
    return out;
}

// The engine's result code of what F raises; nxOK when it raises nothing.
inline TnxResult CodeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EEngineError& e) {
        return e.Code();
    }
    return nxOK;
}

} // namespace karbo::test::pgbackends

// Requires the server for the PostgreSQL cases.
#define KARBO_REQUIRE_KIND(kind)                          \
    if ((kind) == karbo::test::pgbackends::bkPostgres) {  \
        KARBO_REQUIRE_PG();                               \
    }
