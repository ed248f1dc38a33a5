// The remote application server's round trip: 1000 GetKeyValue requests of a
// logged-in client (request handling, one server function each) beside 1000
// "SELECT 1" on a connection of the same user to the same server, the
// baseline of one bare round trip. Prints the ratio (median of three).
// Beside it the temporary locks on the server's shared store against as
// many bare round trips.
// Then the remote server beside the server inside the program, in the same
// run: 1000 GetKeyValue requests, and a browser of 10 000 rows opened (its
// first window shown) and run to its last row; prints the ratios remote to
// embedded.
// The server is a throwaway cluster of the benchmark's own (tests/support).
#include "BenchTiming.h"
#include "kernel/base/AppServerTypes.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "platform/appserver/AppServerLibrary.h"
#include "kernel/server/Asc.h"
#include "kernel/server/LockMgr.h"
#include "platform/appserver/PgAppLink.h"
#include "platform/appserver/PgAppServer.h"
#include "tests/support/PgCluster.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>

namespace {

const int Count = BenchSize(1000, 10);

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


// A client of the server inside the program on a data folder of its own,
// its administrator logged in.
struct TBenchEmbedded
{
    QTemporaryDir Dir;
    std::shared_ptr<TidaManager> Ida = std::make_shared<TidaManager>();
    TAsc Asc{Ida};
    QString Error;

    bool Start()
    {
        qputenv(cAdminPasswordEnv, "první-heslo-1");
        AppServerConfigure(Dir.filePath(QStringLiteral("data")), {});
        InstallAppServerLibrary();
        uint32_t id = 0;
        TMsgType type = mtDbg;
        bool change = false;
        return Asc.Connect(apMap, QStringLiteral("applic"), QString(), cAscDllAddress, 0, QStringLiteral("Karbolinex"),
                           QStringLiteral("Karbolinex"), QStringLiteral("127.0.0.1"), Error) &&
               Asc.Login(QStringLiteral("ADMIN"), QStringLiteral("první-heslo-1"), QStringLiteral("heslo-správce-2"),
                         id, type, Error, change);
    }
};

void ReportPair(const char* What, double Remote, double Embedded)
{
    std::printf("%-34s remote %9.1f ms  embedded %9.1f ms  ratio %.2f\n", What, Remote, Embedded, Remote / Embedded);
}

void BM_RemoteBesideEmbeddedKeyValue(benchmark::State& state)
{
    TBenchServer remote;
    TBenchEmbedded embedded;
    if (!remote.Start() || !embedded.Start()) {
        state.SkipWithError((remote.Error + embedded.Error).toUtf8().constData());
        return;
    }
    const QString key = QStringLiteral("Karbolinex\\Bench");
    for (TAsc* asc : {&remote.Asc, &embedded.Asc})
        asc->SetKeyValue(key, QStringLiteral("hodnota"));
    const auto requests = [&key](TAsc& Asc) {
        qsizetype n = 0;
        for (int i = 0; i < Count; ++i)
            n += Asc.GetKeyValue(key).size();
        return n;
    };
    for (auto _ : state) {
        std::vector<double> far, near;
        for (int round = 0; round < 3; ++round) {
            far.push_back(Millis([&] { return requests(remote.Asc); }));
            near.push_back(Millis([&] { return requests(embedded.Asc); }));
        }
        std::printf("values: remote \"%s\", embedded \"%s\"\n", qPrintable(remote.Asc.GetKeyValue(key)),
                    qPrintable(embedded.Asc.GetKeyValue(key)));
        ReportPair("1000 GetKeyValue", Median(far), Median(near));
    }
    remote.Asc.Disconnect();
    embedded.Asc.Disconnect();
    SetAscServerLibrary({});
}
BENCHMARK(BM_RemoteBesideEmbeddedKeyValue)->Iterations(1)->Unit(benchmark::kMillisecond);

const int BrowserRows = BenchSize(10000, 100);
int LastShown = 0;

// The rows of the browser's table in the graphic database of the client's
// server: made (once) and filled by one statement.
IidaTablePtr BrowserTable(TAsc& Asc, TidaManager& Ida, QString& Error)
{
    const TidaFields fields = MakeIdaFields({
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
        TidaField::Make("Born", "", idaDate, 0, fmData, "Datum"),
    });
    const TidaIndices indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false)});
    const QString db = Asc.GetDbProxy(ltGrf);
    IidaTablePtr t = Ida.TableOpen(QStringLiteral("applic"), db, QStringLiteral("BenchRows"), QString(), fields,
                                   indices, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    if (!t) {
        Error = Ida.GetLastErrorText();
        return nullptr;
    }
    if (t->GetRecordCount() == BrowserRows)
        return t;
    if (!Ida.ExecQuery(QStringLiteral("applic"), db, QString(),
                       QStringLiteral("INSERT INTO BenchRows (Id, Name, Born) WITH RECURSIVE c(x) AS (SELECT 1 UNION "
                                      "ALL SELECT x + 1 FROM c WHERE x < %1) SELECT x, 'Řádek číslo ' || x, "
                                      "40000 + x % 3000 FROM c")
                           .arg(BrowserRows),
                       0)) {
        Error = Ida.GetLastErrorText();
        return nullptr;
    }
    return t;
}

void BrowserKey(QWidget* W, int K)
{
    QKeyEvent e(QEvent::KeyPress, K, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

void BM_RemoteBesideEmbeddedBrowser(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "PgAppKeyValueBench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at the program's exit it would go after the statics
    // its widgets' styles and fonts still use, and end the run in a crash.
    static QApplication* const app = new QApplication(argc, argv);
    Q_UNUSED(app);
    TBenchServer remote;
    TBenchEmbedded embedded;
    if (!remote.Start() || !embedded.Start()) {
        state.SkipWithError((remote.Error + embedded.Error).toUtf8().constData());
        return;
    }
    QString error;
    const IidaTablePtr far = BrowserTable(remote.Asc, *remote.Ida, error);
    const IidaTablePtr near = far ? BrowserTable(embedded.Asc, *embedded.Ida, error) : nullptr;
    if (!far || !near) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.resize(800, 600);
    window.show();
    // The browser opened on Table until its first window of rows is shown,
    // and run to its last row; the times of both.
    const auto browse = [&window, layout](const IidaTablePtr& Table, double& Open, double& End) {
        auto* browser = new TidaBrowser(&window);
        layout->addWidget(browser);
        Open = Millis([&] {
            browser->Activate(Table, {}, true);
            browser->RestoreDefaultHeaderLayout();
            browser->ChangeIndex(QString());
            QApplication::processEvents();
            return browser->RootNodeCount();
        });
        End = Millis([&] {
            BrowserKey(browser, Qt::Key_End);
            QApplication::processEvents();
            return browser->RootNodeCount();
        });
        // The row it shows last, to see that it went there.
        std::vector<char> rec(size_t(browser->RecordSize()), 0);
        browser->GetSelected(rec.data());
        LastShown = Table->GetValue(rec.data(), 0).toInt();
        Table->RecordNullDynFields(rec.data());
        browser->Deactivate();
        delete browser;
    };
    for (auto _ : state) {
        std::vector<double> farOpen, nearOpen, farEnd, nearEnd;
        for (int round = 0; round < 3; ++round) {
            double open = 0, end = 0;
            browse(far, open, end);
            farOpen.push_back(open);
            farEnd.push_back(end);
            browse(near, open, end);
            nearOpen.push_back(open);
            nearEnd.push_back(end);
        }
        if (LastShown != BrowserRows || far->GetRecordCount() != BrowserRows ||
            near->GetRecordCount() != BrowserRows) {
            state.SkipWithError("the browsers did not show their last row");
            break;
        }
        std::printf("last row shown %d; ", LastShown);
        std::printf("%lld rows remote, %lld rows embedded\n", static_cast<long long>(far->GetRecordCount()),
                    static_cast<long long>(near->GetRecordCount()));
        ReportPair("browser of 10 000 rows opened", Median(farOpen), Median(nearOpen));
        ReportPair("browser run to its last row", Median(farEnd), Median(nearEnd));
    }
    far->Close();
    near->Close();
    remote.Asc.Disconnect();
    embedded.Asc.Disconnect();
    SetAscServerLibrary({});
}
BENCHMARK(BM_RemoteBesideEmbeddedBrowser)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
