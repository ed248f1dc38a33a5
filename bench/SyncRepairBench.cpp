// The synchronisation test's repair (TSyncTestRepair.Run, the work of
// "Synchronizovat") taking 10 000 records that only the server has into the
// client's empty table: each rebuilt from its server image and added under
// its own save point of the repair's one transaction. Against one
// INSERT INTO ... SELECT * FROM the server's copy of the table, attached to
// the client's store file, through SQLite's C API. Three rounds each, the
// client's table emptied before every round; the medians and their ratio.
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/tools/SyncTestRepair.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

const int Records = BenchSize(10000, 100);
constexpr int Rounds = 3;
const QString ClientDb = QStringLiteral("Klient");
const QString ServerDb = QStringLiteral("Server");
const QString Table = QStringLiteral("Mapa");

// Built once, on the first call, and used for both tables. INSERT ... SELECT * pairs columns by
// position, so the client's and the server's table must come from this one list.
const TidaFields& Fields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Name", "", idaUniString, 40, fmData, "Název"),
        TidaField::Make("Value", "", idaInt32, 0, fmData, "Hodnota"),
        TidaField::Make("Note", "", idaUniString, 80, fmData, "Poznámka"),
    });
    return f;
}
const TidaIndices& Indices()
{
    static const TidaIndices i = MakeIdaIndices({TidaIndex::Make("Id", "Id", "Číslo", true, true, false, false)});
    return i;
}

// Answers -1 when the statement does not prepare or gives no row. No caller expects -1, so a
// failed count reads as a wrong count and ends the run, never as an empty table.
long long Count(sqlite3* Raw, const char* Sql)
{
    sqlite3_stmt* s = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(Raw, Sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

// The destructor's body closes Raw before the members are destroyed, so the raw connection is gone
// before ServerDir removes its folder and before Store goes.
struct TBench
{
    grfbench::TStore Store{ClientDb};
    QTemporaryDir ServerDir;
    QList<TSyncTestNodeData> Nodes;
    sqlite3* Raw = nullptr;

    TBench()
    {
        const QString session = grfbench::TStore::SessionName;
        // The server's database is opened in the client's session but lies in a folder of its own,
        // so it has its own store file; that is why the raw connection has to attach it.
        Store.Ida->SessionOpen(session)->DatabaseCreate(ServerDb, {ServerDir.path()});
        for (const QString& db : {ClientDb, ServerDb})
            if (!Store.Ida->TableCreate(session, db, Table, QString(), Fields(), Indices(), TidaTableInfo(), false,
                                        QString())) {
                std::fprintf(stderr, "table not made: %s\n", qPrintable(Store.Ida->GetLastErrorText()));
                std::exit(1);
            }
        // The server's records and, as the comparison leaves them, one
        // difference per record with the server's image.
        const IidaTablePtr server = Store.Ida->TableOpen(session, ServerDb, Table, QString());
        // One transaction spans the whole fill, so the records are not committed one at a time. It
        // must be committed before the raw connection reads srv, because another connection sees
        // committed rows only.
        server->GetDatabase()->TransactionStart(false);
        TidaRecordBuffer rec(server);
        // The group node stands before its records, so Nodes holds Records + 1 entries: 10 001 for
        // 10 000 records. The check in main expects exactly Records true answers, one for each
        // record node.
        TSyncTestNodeData group;
        group.Kind = sdkGroup;
        group.TableName = Table;
        group.ClientText = Table;
        Nodes << group;
        for (int i = 1; i <= Records; ++i) {
            // The one buffer serves all records. Each pass sets all four fields again, so nothing
            // is carried over from the record before.
            rec.Set(QStringLiteral("Id"), i);
            rec.Set(QStringLiteral("Name"), QStringLiteral("záznam serveru %1").arg(i));
            rec.Set(QStringLiteral("Value"), i * 7);
            rec.Set(QStringLiteral("Note"), QStringLiteral("poznámka k záznamu"));
            server->RecordAdd(rec.Data());
            TSyncTestNodeData node;
            node.Kind = sdkRecord;
            node.TableName = Table;
            node.ServerText = QString::number(i);
            node.Action = sraDownload;
            // The image is taken from the buffer just added, so the node carries the same values
            // as the server's row with that Id.
            node.ServerData = server->RecordToStream(rec.Data(), true);
            Nodes << node;
        }
        server->GetDatabase()->TransactionCommit();
        // Opened for writing, since this connection empties the client's table and runs the
        // baseline INSERT. The client's store is "main" here and the server's is "srv".
        Raw = OpenRawStore(Store.Dir.path(), SQLITE_OPEN_READWRITE);
        const QByteArray attach = QStringLiteral("ATTACH DATABASE '%1/%2' AS srv")
                                      .arg(ServerDir.path(), EngineStoreFileName)
                                      .toUtf8();
        if (!Raw || !ExecRawSql(Raw, attach.constData()))
            std::exit(1);
    }
    ~TBench() { sqlite3_close(Raw); }

    // Counted through the raw connection, not the engine's, so after a repair it proves that the
    // records were committed to the store.
    long long ClientCount() { return Count(Raw, "SELECT COUNT(*) FROM main.\"Mapa\""); }
    bool Empty() { return ExecRawSql(Raw, "DELETE FROM main.\"Mapa\"") && ClientCount() == 0; }
    int Repair()
    {
        TSyncTestRepair repair(ClientDb);
        const QList<bool> done = repair.Run(Nodes);
        return int(done.count(true));
    }
    // No BEGIN is sent here: SQLite commits as the statement ends, so the commit falls within the
    // measured time.
    bool Insert() { return ExecRawSql(Raw, "INSERT INTO main.\"Mapa\" SELECT * FROM srv.\"Mapa\""); }
};

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is constructed, which picks its platform plugin then; with
    // "offscreen" the bench needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBench bench;
    std::vector<double> mine, base;
    for (int round = 0; round < Rounds; ++round) {
        if (!bench.Empty())
            return 1;
        int done = 0;
        // The lambda assigns the count as well as returning it, so the result can be checked after
        // the clock has stopped.
        mine.push_back(Millis([&] { return done = bench.Repair(); }));
        // Both the repair's own answers and the rows in the store must agree, so a round that
        // skipped work never gets a printed time.
        if (done != Records || bench.ClientCount() != Records) {
            std::fprintf(stderr, "the repair took %d differences, the client holds %lld records\n", done,
                         bench.ClientCount());
            return 1;
        }
        // The repair has just filled the table. Without this the INSERT would meet the same
        // records again and the count after it could not be Records.
        if (!bench.Empty())
            return 1;
        base.push_back(Millis([&] { return bench.Insert(); }));
        if (bench.ClientCount() != Records) {
            std::fprintf(stderr, "the INSERT left %lld records\n", bench.ClientCount());
            return 1;
        }
        std::printf("round %d: repair %.1f ms, INSERT ... SELECT %.1f ms\n", round + 1, mine.back(), base.back());
    }
    // The median of three rounds is the middle one, so a single slow round does not move the
    // result. The time per record turns milliseconds into microseconds: 500 ms over 10 000 records
    // is 50 us.
    const double m = Median(mine), b = Median(base);
    std::printf("TSyncTestRepair.Run, %d downloads: median %.1f ms (%.1f us per record); "
                "INSERT INTO client SELECT * FROM server: median %.1f ms; ratio %.2f\n",
                Records, m, 1000.0 * m / Records, b, m / b);
    return 0;
}
