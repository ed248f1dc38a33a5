// The background record counter's count of a 1 000 000-record table under a
// "like ... ignore case" filter, from the request to the shown text (worker
// start, connection, table open and count), against SELECT COUNT(*) with the
// same condition through raw SQLite on the same store file. Prints the ratio.
#include "kernel/browsers/RecordCounter.h"
#include "BenchTiming.h"
#include "BenchRawStore.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/server/StandInServer.h"
#include "platform/engine/Engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Row count shared by the fill and the printed summary. The recursive INSERT numbers the rows 1 to
// Count, so this also decides how many names match the filter.
const int Count = BenchSize(1000000, 1000);
const QString AppName = QStringLiteral("Karbolinex");
const QString Session = QStringLiteral("applic");
const QString Db = QStringLiteral("CountData");
const QString Table = QStringLiteral("Accidents");

// The SQL texts and the filter in main spell out these column names and the table name, so a
// rename here has to be made there too. Id is auto-incremented, which is why the INSERT lists only
// Num and Name.
const TidaFields Fields = MakeIdaFields({
    TidaField::Make("Id", "", idaAutoInc, 0, fmData, "Číslo"),
    TidaField::Make("Num", "", idaInt32, 0, fmData, "Pořadí"),
    TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
});
const TidaIndices Indices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "", true, true, false, false)});

} // namespace

// Builds the table through the database manager, then counts the same rows in two ways: rawCount
// steps one SQLite statement on its own handle, while counterCount activates the counter and polls
// it for a text.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TidaNexusSession::RegisterDriver();
    const auto ida = std::make_shared<TidaManager>();
    TStandInApplication application;
    application.AppName = AppName;
    application.Session.DBType = stNexus4;
    application.Session.ConnType = ctLocalServer;
    const auto server = std::make_shared<TStandInServer>(application);
    const auto asc = std::make_shared<TStandInAsc>(ida, server);
    QString error;
    // The session is looked up only after Connect succeeds, because || stops at the first failure.
    if (!asc->Connect(apMap, Session, QString(), QStringLiteral("<dll>"), 0, AppName, AppName,
                      QStringLiteral("127.0.0.1"), error) ||
        !ida->GetSession(Session)->DatabaseCreate(Db, {dir.path()})) {
        std::fprintf(stderr, "cannot set up: %s\n", qPrintable(error));
        return 1;
    }
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    Map->SetAsc(asc);
    TidaTableInfo info;
    info.FileType = ftUsers;
    info.Version = TVersion::Make(1, 0);
    // Opening with ooCanCreate is what makes the table. It is closed at once, since the rows
    // arrive by SQL and not through this object.
    IidaTablePtr t = ida->TableOpen(Session, Db, Table, QString(), Fields, Indices, info, {ooCanCreate}, nullptr, nullptr);
    CloseAndNil(t);
    if (!ida->ExecQuery(Session, Db, QString(),
                        QStringLiteral("INSERT INTO Accidents (Num, Name) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                                       "SELECT x + 1 FROM c WHERE x < %1) SELECT x, 'Nehoda číslo ' || x FROM c")
                            .arg(Count),
                        0)) {
        std::fprintf(stderr, "cannot fill: %s\n", qPrintable(ida->GetLastErrorText()));
        return 1;
    }

    TRecordCounter::TServices services;
    services.NewRegistry = [] { return IMapInterfacePtr(TMapInterface::Create()); };
    TRecordCounter counter(services);
    TidaFilter filter;
    filter.Name = QStringLiteral("Base");
    // The upper-case pattern makes the filter fold Č and Í too. With 1 000 000 rows it matches
    // numbers beginning with 99: 1 + 10 + 100 + 1 000 + 10 000 = 11 111.
    filter.Definition = QStringLiteral("Name like '%ČÍSLO 99%' ignore case");

    sqlite3* raw = nullptr;
    raw = OpenRawStore(dir.path());
    // The handle is captured by value, so the store must be opened before this lambda is created.
    const auto rawCount = [raw] {
        sqlite3_stmt* s = nullptr;
        // SQLite's built-in LIKE folds ASCII letters only, so the pattern has č and í in the case
        // in which they are stored.
        sqlite3_prepare_v2(raw, "SELECT COUNT(*) FROM Accidents WHERE Name LIKE '%číslo 99%'", -1, &s, nullptr);
        // Stays -1 when no row comes back, which keeps a failed query apart from a count of zero.
        qint64 n = -1;
        if (sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return n;
    };
    QString text;
    const auto counterCount = [&] {
        int id = 0;
        counter.Activate(id, Db, Table, QString(), QStringLiteral("ById"), {filter}, nullptr);
        QString filtered;
        for (;;) {
            counter.Result(id, text, filtered);
            if (!text.isEmpty() && text != QStringLiteral("???"))
                break;
            // The pause falls inside the measured time, so a longer one would add to the counter's
            // result.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        counter.Deactivate(id);
        return text.size();
    };

    constexpr int Rounds = 5;
    std::vector<double> rawTimes, counterTimes;
    qint64 rawN = 0;
    for (int round = 0; round < Rounds; ++round) {
        rawTimes.push_back(Millis([&] { return rawN = rawCount(); }));
        counterTimes.push_back(Millis(counterCount));
    }
    std::printf("raw SQLite count %lld, counter \"%s\"\n", rawN, qPrintable(text));
    std::printf("count of %d records like ... ignore case: raw SQLite %8.1f ms  counter %8.1f ms  ratio %.2f\n",
                Count, Median(rawTimes), Median(counterTimes), Median(counterTimes) / Median(rawTimes));
    // Each rawCount finalizes its statement, so none is left open to make this close fail.
    sqlite3_close(raw);
    // Map is global; resetting it here releases the interface while the application object and the
    // local services still exist.
    Map.reset();
    return 0;
}
