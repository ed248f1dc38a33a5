// The background record counter over a database server of the test's own:
// the requester's session is one of the server, and the worker's session,
// a copy of its reach, logs in on a connection of the worker's thread. The
// server stopped while a count runs on it, or refusing the worker's login:
// the count reads "err", its worker ends, and the next count after the
// server is back is right.
#include "kernel/browsers/RecordCounter.h"
#include "RecordCounterProbe.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "support/LogCapture.h"
#include "support/PgCluster.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace recordcounterpgtest {

namespace {

const QString Db = QStringLiteral("CountData");
const QString Table = QStringLiteral("Accidents");
constexpr int cRecords = 1000000;

const TidaFields& Fields = karbo::test::CounterFields();
const TidaIndices Indices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
});

TidaFilter Filter(const QString& Name, const QString& Definition)
{
    return karbo::test::CounterFilter(Name, Definition);
}

class RecordCounterOnAServer : public testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG();
        TPgCluster& pg = TPgCluster::Get();
        static int made = 0;
        Database = QStringLiteral("karbo_rc%1_%2").arg(getpid()).arg(++made);
        pg.Psql(QStringLiteral("CREATE DATABASE ") + Database, QStringLiteral("postgres"));
        const TPgConnectInfo info = pg.Info(Database);
        TidaNexusSession::RegisterDriver();
        Ida = std::make_shared<TidaManager>();
        TidaSessionConfig cfg;
        cfg.Name = QStringLiteral("applic");
        cfg.DBType = stNexus4;
        cfg.ConnType = ctTCP;
        cfg.Host = info.Host;
        cfg.Port = uint16_t(info.Port);
        cfg.User = info.User;
        cfg.Password = info.Password;
        cfg.Params = QStringLiteral("Database=") + Database;
        ASSERT_TRUE(Ida->SessionAdd(cfg)) << Ida->GetLastErrorText().toStdString();
        ASSERT_TRUE(Ida->SessionOpen(cfg.Name)) << Ida->GetLastErrorText().toStdString();
        Ida->SetDefaultSession(cfg.Name);
        ASSERT_TRUE(Ida->GetSession(cfg.Name)->DatabaseCreate(Db, {Dir.path()}))
            << Ida->GetSession(cfg.Name)->GetLastErrorText().toStdString();
        TidaTableInfo tableInfo;
        tableInfo.FileType = ftUsers;
        tableInfo.Version = TVersion::Make(1, 0);
        IidaTablePtr t = Ida->TableOpen(cfg.Name, Db, Table, QString(), Fields, Indices, tableInfo, {ooCanCreate},
                                        nullptr, nullptr);
        ASSERT_TRUE(t) << Ida->GetLastErrorText().toStdString();
        CloseAndNil(t);
        const IidaQueryPtr fill = Ida->ExecQuery(
            cfg.Name, Db, QString(),
            QStringLiteral("INSERT INTO Accidents (Num, Name) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                           "FROM c WHERE x < %1) SELECT x, 'Nehoda ' || x FROM c")
                .arg(cRecords),
            0);
        ASSERT_TRUE(fill) << Ida->GetLastErrorText().toStdString();
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        TRecordCounter::TServices services;
        services.NewRegistry = [] { return IMapInterfacePtr(TMapInterface::Create()); };
        Counter = std::make_unique<TRecordCounter>(services);
    }

    void TearDown() override
    {
        Counter.reset();
        Map.reset();
        Ida.reset();
        if (!Database.isEmpty())
            TPgCluster::Get().Psql(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Database),
                                   QStringLiteral("postgres"));
    }

    int Activate(const TidaFilters& Filters)
    {
        int id = -1;
        Counter->Activate(id, Db, Table, QString(), QStringLiteral("ById"), Filters, nullptr);
        return id;
    }

    bool WaitForWorkers(int Ms = 60000) { return karbo::test::WaitForCounterWorkers(*Counter, Ms); }
    std::pair<QString, QString> Texts(int Id) { return karbo::test::CounterTexts(*Counter, Id); }

    karbo::test::TempDir Dir;
    QString Database;
    std::shared_ptr<TidaManager> Ida;
    std::unique_ptr<TRecordCounter> Counter;
};

const std::pair<QString, QString> Counted(QStringLiteral("1 000 000"), QStringLiteral("111 112"));

TEST_F(RecordCounterOnAServer, CountsOnItsOwnLoginAndSaysErrWhenTheServerStopsMidCount)
{
    // Names "Nehoda 1…", of which 1, 10-19, …, 100000-199999 and 1000000
    // begin with a 1: 111 112 of them.
    const TidaFilters filters{Filter(QStringLiteral("BrBase"), QStringLiteral("Name like 'nehoda 1%' ignore case"))};
    karbo::test::LogCapture log;
    const int first = Activate(filters);
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(Texts(first), Counted);
    Counter->Deactivate(first);

    // A count of every record that the user's filter cannot use an index
    // for, struck by the server's restart while it runs.
    const int struck = Activate({Filter(QStringLiteral("BrBase"), QStringLiteral("Name like '%xyz%' ignore case"))});
    QElapsedTimer timer;
    timer.start();
    while (Texts(struck).second != QStringLiteral("???") && timer.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Texts(struck).second, QStringLiteral("???"));
    ASSERT_TRUE(TPgCluster::Get().Restart());
    // The worker ends by itself, its count said to have failed.
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(Texts(struck), std::make_pair(Counted.first, QStringLiteral("err")));
    Counter->Deactivate(struck);
    // Back up, a new count logs in anew and is right.
    const int again = Activate(filters);
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(Texts(again), Counted);
    Counter->Deactivate(again);
    // The server's login never reaches the log.
    const QString password = TPgCluster::Get().Info().Password;
    ASSERT_FALSE(password.isEmpty());
    EXPECT_FALSE(log.Raw().contains(password));
}

TEST_F(RecordCounterOnAServer, ACountWhoseServerRefusesItsLoginReadsErr)
{
    // The server takes no new connection to the database: the worker's own
    // login fails, while the requester's connection stays.
    TPgCluster::Get().Psql(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(Database),
                           QStringLiteral("postgres"));
    const int refused = Activate({});
    ASSERT_TRUE(WaitForWorkers());
    const std::pair<QString, QString> texts = Texts(refused);
    TPgCluster::Get().Psql(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(Database),
                           QStringLiteral("postgres"));
    EXPECT_EQ(texts, std::make_pair(QStringLiteral("err"), QString()));
    Counter->Deactivate(refused);
    const int again = Activate({});
    ASSERT_TRUE(WaitForWorkers());
    EXPECT_EQ(Texts(again), std::make_pair(Counted.first, QString()));
}

} // namespace

} // namespace recordcounterpgtest
