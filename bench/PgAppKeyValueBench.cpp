// The remote application server's round trip: 1000 GetKeyValue requests of a
// logged-in client (request handling, one server function each) beside 1000
// "SELECT 1" on a connection of the same user to the same server, the
// baseline of one bare round trip. Prints the ratio (median of three).
// The server is a throwaway cluster of the benchmark's own (tests/support).
#include "BenchTiming.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/server/Asc.h"
#include "platform/appserver/PgAppLink.h"
#include "platform/appserver/PgAppServer.h"
#include "tests/support/PgCluster.h"

#include <cstdio>

namespace {

constexpr int Count = 1000;

void BM_PgAppKeyValue(benchmark::State& state)
{
    TPgCluster& cluster = TPgCluster::Get();
    if (!cluster.Ok()) {
        state.SkipWithError(cluster.Error().toUtf8().constData());
        return;
    }
    TidaNexusSession::RegisterDriver();
    const QString first = QStringLiteral("první-heslo-1"), admin = QStringLiteral("heslo-správce-2");
    qputenv(cAdminPasswordEnv, first.toUtf8());
    TPgAppSetup setup;
    setup.Owner = cluster.Info();
    setup.ConnectPassword = QStringLiteral("spojení-3");
    QString error;
    if (!PgAppServerProvision(setup, {}, error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    TPgConnectInfo connect = cluster.Info();
    connect.User = cPgAppConnectRole;
    connect.Password = setup.ConnectPassword;
    InstallPgAppServer(connect.Host, connect);
    auto ida = std::make_shared<TidaManager>();
    TAsc asc(ida);
    uint32_t id = 0;
    TMsgType type = mtDbg;
    bool change = false;
    if (!asc.Connect(apMap, QStringLiteral("applic"), QString(), connect.Host, uint16_t(connect.Port),
                     QStringLiteral("Karbolinex"), QStringLiteral("Karbolinex"), QStringLiteral("127.0.0.1"), error) ||
        !asc.Login(QStringLiteral("ADMIN"), first, admin, id, type, error, change)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    asc.SetKeyValue(QStringLiteral("Karbolinex\\Bench"), QStringLiteral("hodnota"));
    TPgConnectInfo as = cluster.Info();
    as.User = QStringLiteral("ADMIN");
    as.Password = admin;
    TPgAppLink link(as);
    for (auto _ : state) {
        std::vector<double> keys, bare;
        for (int round = 0; round < 3; ++round) {
            keys.push_back(Millis([&] {
                qsizetype n = 0;
                for (int i = 0; i < Count; ++i)
                    n += asc.GetKeyValue(QStringLiteral("Karbolinex\\Bench")).size();
                return n;
            }));
            bare.push_back(Millis([&] {
                qsizetype n = 0;
                for (int i = 0; i < Count; ++i)
                    n += link.Query(QStringLiteral("SELECT 1")).size();
                return n;
            }));
        }
        std::printf("%d GetKeyValue: %.1f ms; %d SELECT 1: %.1f ms; ratio %.2f\n", Count, Median(keys), Count,
                    Median(bare), Median(keys) / Median(bare));
    }
    asc.Disconnect();
}
BENCHMARK(BM_PgAppKeyValue)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
