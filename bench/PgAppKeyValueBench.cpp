// The remote application server's round trip: 1000 GetKeyValue requests of a
// logged-in client (request handling, one server function each) beside 1000
// "SELECT 1" on a connection of the same user to the same server, the
// baseline of one bare round trip. Prints the ratio (median of three).
// Beside it the temporary locks on the server's shared store against as
// many bare round trips.
// The server is a throwaway cluster of the benchmark's own (tests/support).
#include "BenchTiming.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/server/Asc.h"
#include "kernel/server/LockMgr.h"
#include "platform/appserver/PgAppLink.h"
#include "platform/appserver/PgAppServer.h"
#include "tests/support/PgCluster.h"

#include <cstdio>

namespace {

constexpr int Count = 1000;

// The provisioned server of the benchmark's cluster, its administrator
// logged in once through a client, and a bare connection of the same user.
struct TBenchServer
{
    std::shared_ptr<TidaManager> Ida = std::make_shared<TidaManager>();
    TAsc Asc{Ida};
    std::unique_ptr<TPgAppLink> Link;
    uint32_t UserID = 0;
    QString Error;

    bool Start()
    {
        static bool provisioned = false;
        TPgCluster& cluster = TPgCluster::Get();
        if (!cluster.Ok()) {
            Error = cluster.Error();
            return false;
        }
        TidaNexusSession::RegisterDriver();
        const QString first = QStringLiteral("první-heslo-1"), admin = QStringLiteral("heslo-správce-2");
        TPgAppSetup setup;
        setup.Owner = cluster.Info();
        setup.ConnectPassword = QStringLiteral("spojení-3");
        qputenv(cAdminPasswordEnv, first.toUtf8());
        if (!provisioned && !PgAppServerProvision(setup, {}, Error))
            return false;
        TPgConnectInfo connect = cluster.Info();
        connect.User = cPgAppConnectRole;
        connect.Password = setup.ConnectPassword;
        InstallPgAppServer(connect.Host, connect);
        TMsgType type = mtDbg;
        bool change = false;
        if (!Asc.Connect(apMap, QStringLiteral("applic"), QString(), connect.Host, uint16_t(connect.Port),
                         QStringLiteral("Karbolinex"), QStringLiteral("Karbolinex"), QStringLiteral("127.0.0.1"),
                         Error) ||
            !Asc.Login(QStringLiteral("ADMIN"), provisioned ? admin : first, provisioned ? QString() : admin, UserID,
                       type, Error, change))
            return false;
        provisioned = true;
        TPgConnectInfo as = cluster.Info();
        as.User = QStringLiteral("ADMIN");
        as.Password = admin;
        Link = std::make_unique<TPgAppLink>(as);
        return true;
    }
    // Count bare round trips of the same user, the baseline.
    qsizetype Bare(int Count)
    {
        qsizetype n = 0;
        for (int i = 0; i < Count; ++i)
            n += Link->Query(QStringLiteral("SELECT 1")).size();
        return n;
    }
};

void BM_PgAppKeyValue(benchmark::State& state)
{
    TBenchServer server;
    if (!server.Start()) {
        state.SkipWithError(server.Error.toUtf8().constData());
        return;
    }
    TAsc& asc = server.Asc;
    asc.SetKeyValue(QStringLiteral("Karbolinex\\Bench"), QStringLiteral("hodnota"));
    for (auto _ : state) {
        std::vector<double> keys, bare;
        for (int round = 0; round < 3; ++round) {
            keys.push_back(Millis([&] {
                qsizetype n = 0;
                for (int i = 0; i < Count; ++i)
                    n += asc.GetKeyValue(QStringLiteral("Karbolinex\\Bench")).size();
                return n;
            }));
            bare.push_back(Millis([&] { return server.Bare(Count); }));
        }
        std::printf("%d GetKeyValue: %.1f ms; %d SELECT 1: %.1f ms; ratio %.2f\n", Count, Median(keys), Count,
                    Median(bare), Median(keys) / Median(bare));
    }
    asc.Disconnect();
}
BENCHMARK(BM_PgAppKeyValue)->Iterations(1)->Unit(benchmark::kMillisecond);

// 1000 temporary locks taken and released through the lock manager on the
// server's shared store (a look, the one-statement put, a look and the
// removal each) beside 4000 "SELECT 1", as many bare round trips.
void BM_PgAppTemporaryLock(benchmark::State& state)
{
    TBenchServer server;
    if (!server.Start()) {
        state.SkipWithError(server.Error.toUtf8().constData());
        return;
    }
    TAsc& asc = server.Asc;
    const uint32_t user = server.UserID;
    TLockMgr locks(SharedLockStore(asc.ServerAddress(), asc.OwnCID()), [user] { return user; },
                   [](uint32_t) { return QStringLiteral("ADMIN"); }, [&asc] { return asc.OwnCID(); });
    for (auto _ : state) {
        std::vector<double> taken, bare;
        for (int round = 0; round < 3; ++round) {
            taken.push_back(Millis([&] {
                int n = 0;
                for (int i = 0; i < Count; ++i) {
                    TGrfIdt idt;
                    idt.Number = i;
                    n += locks.Acquire(QStringLiteral("KarbolinexGrf"), QStringLiteral("Bench"), idt, QString(), false);
                    n += locks.Release(QStringLiteral("KarbolinexGrf"), QStringLiteral("Bench"), idt);
                }
                return n;
            }));
            bare.push_back(Millis([&] { return server.Bare(4 * Count); }));
        }
        std::printf("%d temporary locks taken and released: %.1f ms; %d SELECT 1: %.1f ms; ratio %.2f\n", Count,
                    Median(taken), 4 * Count, Median(bare), Median(taken) / Median(bare));
    }
    asc.Disconnect();
}
BENCHMARK(BM_PgAppTemporaryLock)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
