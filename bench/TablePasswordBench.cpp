// Statements of query SQL over a password-protected table against the same
// statements over an open table, in one store: every statement has the
// passwords of the tables it reaches checked, and the password's slow form
// costs tens of milliseconds to derive. Prints the ratio protected / open,
// which stays near 1 while a connection remembers the checks it made.
#include "BenchTiming.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SqlQuery.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int Statements = 200;

struct TStore
{
    QTemporaryDir Dir;
    std::shared_ptr<TEngineSession> Session = std::make_shared<TEngineSession>();
    std::shared_ptr<TEngineDatabase> Db;
    TStore()
    {
        TEngineDatabase::Open(Session, akPath, Dir.path(), omReadWrite, 2000, Db);
        TnxDictionary d;
        TnxFieldDesc f;
        f.Name = QStringLiteral("V");
        f.Type = nxtInt32;
        d.Fields = {f};
        Db->TableBuild(false, QStringLiteral("Open"), QString(), d);
        Db->TableBuild(false, QStringLiteral("Secret"), QStringLiteral("tajné heslo"), d);
        Session->PasswordAdd(QStringLiteral("tajné heslo"));
    }
    // Statements prepared, run and read to their single row.
    qint64 Run(const QString& Table)
    {
        qint64 sum = 0;
        for (int i = 0; i < Statements; ++i) {
            std::unique_ptr<TEngineSqlQuery> q;
            if (TEngineSqlQuery::Prepare(Db, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(Table), 60000, q) != nxOK
                || q->Execute() != nxOK || q->Next() != nxOK)
                return -1;
            TnxValues rec;
            q->RecordGet(rec);
            sum += rec.value(0).AsInt() + 1;
        }
        return sum;
    }
};

void BM_ProtectedTableStatements(benchmark::State& state)
{
    TStore store;
    if (store.Run(QStringLiteral("Secret")) != Statements || store.Run(QStringLiteral("Open")) != Statements) {
        state.SkipWithError("the statements do not run");
        return;
    }
    std::vector<double> open, secret;
    for (auto _ : state) {
        open.push_back(Millis([&] { return store.Run(QStringLiteral("Open")); }));
        secret.push_back(Millis([&] { return store.Run(QStringLiteral("Secret")); }));
    }
    const double ratio = Median(secret) / Median(open);
    state.counters["ratio"] = ratio;
    std::printf("%d statements: open table %8.2f ms  protected table %8.2f ms  ratio %.2f\n", Statements,
                Median(open), Median(secret), ratio);
}
BENCHMARK(BM_ProtectedTableStatements)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace
