// The PostgreSQL store behind the engine layer's seam beside raw libpq on the
// same server and the same prepared statements: 100 000 inserts in one
// transaction, 100 000 reads by key and a keyset scan of 100 000 rows in
// batches of 1000 (the baseline reads the same ordered SELECT whole).
// Prints each ratio of the seam's time to the raw time (median of three);
// for the inserts also to raw libpq with the save point per write that the
// seam sends, which shows what of the ratio is the server's own work.
// The server is a throwaway cluster of the benchmark's own (tests/support).
#include "BenchTiming.h"
#include "platform/engine/PgBackend.h"
#include "tests/support/PgCluster.h"

#include <cstdio>
#include <libpq-fe.h>

namespace {

const int Count = BenchSize(100000, 100);
const int Batch = BenchSize(1000, 10);

QString NameOf(int i) { return QStringLiteral("Záznam číslo %1").arg(i); }

PGconn* RawConnect(const TPgConnectInfo& info)
{
    return PgConnectParamsOpen(PgConnectParams(info, true));
}

// libpq hands each result to the caller, so it is freed here even though nothing reads it.
void RawExec(PGconn* c, const QByteArray& sql) { PQclear(PQexec(c, sql.constData())); }

struct TRound
{
    double Insert = 0, Read = 0, Scan = 0;
    // The same inserts, each under a save point of its own sent with it in
    // one round trip, as the seam must (the server's own cost of one).
    double GuardedInsert = 0;
};

// Reads every result of a pipeline up to its sync.
void ReadPipeline(PGconn* c)
{
    // In pipeline mode a null only ends the results of one statement, so it must not end the loop.
    // For the three statements sent per insert the calls give result, null, result, null, result,
    // null, then the sync.
    for (;;) {
        PGresult* res = PQgetResult(c);
        if (!res)
            continue;
        const bool sync = PQresultStatus(res) == PGRES_PIPELINE_SYNC;
        PQclear(res);
        if (sync)
            return;
    }
}

// Works in a schema of its own for the round, so the unqualified name t in each statement resolves
// there through search_path. The order matters: the statements are prepared once the table exists,
// and reading and scanning need the rows the first insert run commits.
TRound RawRound(const TPgConnectInfo& info, int round)
{
    TRound r;
    PGconn* c = RawConnect(info);
    const QByteArray schema = "raw_" + QByteArray::number(round);
    RawExec(c, "CREATE SCHEMA " + schema);
    RawExec(c, "SET search_path = " + schema);
    RawExec(c, "CREATE TABLE t (nr bigserial PRIMARY KEY, k integer, name text, v double precision)");
    RawExec(c, "CREATE UNIQUE INDEX t_k ON t (k)");
    PQclear(PQprepare(c, "ins", "INSERT INTO t (k, name, v) VALUES ($1, $2, $3)", 0, nullptr));
    PQclear(PQprepare(c, "get", "SELECT k, name, v FROM t WHERE k = $1", 0, nullptr));
    r.Insert = Millis([&] {
        RawExec(c, "BEGIN");
        for (int i = 0; i < Count; ++i) {
            // Parameters travel as text; 17 significant digits are enough to bring a double back
            // unchanged.
            const QByteArray k = QByteArray::number(i), n = NameOf(i).toUtf8(), v = QByteArray::number(i * 0.5, 'g', 17);
            const char* vals[] = {k.constData(), n.constData(), v.constData()};
            PQclear(PQexecPrepared(c, "ins", 3, vals, nullptr, nullptr, 0));
        }
        RawExec(c, "COMMIT");
        return 0;
    });
    PQclear(PQprepare(c, "sp", "SAVEPOINT s", 0, nullptr));
    PQclear(PQprepare(c, "rel", "RELEASE SAVEPOINT s", 0, nullptr));
    // The explicit BEGIN keeps all the inserts in one transaction, as a pipeline sync would
    // otherwise commit each group by itself.
    r.GuardedInsert = Millis([&] {
        RawExec(c, "BEGIN");
        for (int i = 0; i < Count; ++i) {
            // Keys start at Count, since 0 to Count - 1 are already committed and the unique index
            // on k would reject them again.
            const QByteArray k = QByteArray::number(Count + i), n = NameOf(i).toUtf8(),
                             v = QByteArray::number(i * 0.5, 'g', 17);
            const char* vals[] = {k.constData(), n.constData(), v.constData()};
            PQenterPipelineMode(c);
            PQsendQueryPrepared(c, "sp", 0, nullptr, nullptr, nullptr, 0);
            PQsendQueryPrepared(c, "ins", 3, vals, nullptr, nullptr, 0);
            PQsendQueryPrepared(c, "rel", 0, nullptr, nullptr, nullptr, 0);
            PQpipelineSync(c);
            // The results must be read up to the sync, or libpq refuses to leave pipeline mode,
            // and the plain ROLLBACK below can't be sent from inside it.
            ReadPipeline(c);
            PQexitPipelineMode(c);
        }
        // Takes the extra rows out again, so the reads and the scan see Count rows, as on the
        // seam's side.
        RawExec(c, "ROLLBACK");
        return 0;
    });
    r.Read = Millis([&] {
        qint64 sum = 0;
        for (int i = 0; i < Count; ++i) {
            // Jumps about the table instead of reading in order: i = 1 gives 7919, i = 13 gives
            // 102947 % 100000 = 2947. As 7919 shares no factor with Count, each key is read
            // exactly once.
            const QByteArray k = QByteArray::number((i * 7919) % Count);
            const char* vals[] = {k.constData()};
            PGresult* res = PQexecPrepared(c, "get", 1, vals, nullptr, nullptr, 0);
            sum += std::strtoll(PQgetvalue(res, 0, 0), nullptr, 10);
            PQclear(res);
        }
        return sum;
    });
    r.Scan = Millis([&] {
        qint64 sum = 0;
        PQsendQuery(c, "SELECT k, name, v FROM t ORDER BY k");
        // Has to come right after the send, before the first result is fetched; otherwise libpq
        // gathers the whole table in memory.
        PQsetSingleRowMode(c);
        while (PGresult* res = PQgetResult(c)) {
            // Each row arrives as a result of its own, and a last one without rows closes the
            // query. The loop must run on to the null before the connection takes another command.
            if (PQntuples(res) > 0)
                sum += std::strtoll(PQgetvalue(res, 0, 0), nullptr, 10) + PQgetlength(res, 0, 1);
            PQclear(res);
        }
        return sum;
    });
    RawExec(c, "RESET search_path");
    RawExec(c, "DROP SCHEMA " + schema + " CASCADE");
    PQfinish(c);
    return r;
}

// Repeats RawRound's table, index, values and key order through the backend, so the two times
// differ by the route taken and not by the data. The save point run has no counterpart here.
TRound SeamRound(const TPgConnectInfo& info, int round)
{
    TRound r;
    auto db = OpenPgBackend(info, QStringLiteral("seam_%1").arg(round), TBackendOptions());
    db->Exec(QStringLiteral("CREATE TABLE t (nr %1, k integer, name text, v double precision)").arg(db->KeyColumnType()));
    db->Exec(QStringLiteral("CREATE UNIQUE INDEX t_k ON t (k)"));
    r.Insert = Millis([&] {
        db->Begin();
        // Prepared once and bound anew for each row; the call itself falls inside the timed span,
        // while RawRound prepares before its clock starts.
        IBackendStatement& s = db->Prepare(QStringLiteral("INSERT INTO t (k, name, v) VALUES (?1, ?2, ?3)"));
        for (int i = 0; i < Count; ++i) {
            TStatementUse u(s);
            s.Bind(1, TnxValue::Int(i));
            s.Bind(2, TnxValue::Text(NameOf(i)));
            s.Bind(3, TnxValue::Float(i * 0.5));
            s.Step();
        }
        db->Commit();
        return 0;
    });
    r.Read = Millis([&] {
        qint64 sum = 0;
        IBackendStatement& s = db->Prepare(QStringLiteral("SELECT k, name, v FROM t WHERE k = ?1"));
        for (int i = 0; i < Count; ++i) {
            TStatementUse u(s);
            s.Bind(1, TnxValue::Int((i * 7919) % Count));
            if (s.Step())
                sum += s.ColumnInt(0);
        }
        return sum;
    });
    r.Scan = Millis([&] {
        // Keys begin at 0, so -1 lets the first batch in. Each batch then resumes after the last
        // key seen: 0 to 999, then k > 999, and so on. This needs k to be unique and the order to
        // be by k, or rows would be skipped.
        qint64 sum = 0, last = -1;
        IBackendStatement& s =
            db->Prepare(QStringLiteral("SELECT k, name, v FROM t WHERE k > ?1 ORDER BY k") + db->Limit(Batch));
        for (;;) {
            TStatementUse u(s);
            s.Bind(1, TnxValue::Int(last));
            int n = 0;
            while (s.Step()) {
                last = s.ColumnInt(0);
                int size = 0;
                s.ColumnBytes(1, size);
                sum += last + size;
                ++n;
            }
            // A short batch means the end. As 100000 divides evenly by 1000, the hundredth batch
            // is still full and one more, empty query ends the loop.
            if (n < Batch)
                break;
        }
        return sum;
    });
    db->Exec(QStringLiteral("DROP TABLE t"));
    return r;
}

// Raw and seam rounds alternate on one cluster, so both meet the same server state. The first
// letter of each list is the side (r raw, s seam), the second the work: insert, read, scan, and g
// for the guarded inserts.
void BM_PgBackend(benchmark::State& state)
{
    TPgCluster& cluster = TPgCluster::Get();
    if (!cluster.Ok()) {
        state.SkipWithError(cluster.Error().toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        std::vector<double> ri, rr, rs, si, sr, ss, rg;
        for (int round = 0; round < 3; ++round) {
            const TRound raw = RawRound(cluster.Info(), round);
            const TRound seam = SeamRound(cluster.Info(), round);
            ri.push_back(raw.Insert);
            rg.push_back(raw.GuardedInsert);
            rr.push_back(raw.Read);
            rs.push_back(raw.Scan);
            si.push_back(seam.Insert);
            sr.push_back(seam.Read);
            ss.push_back(seam.Scan);
        }
        std::printf("insert %d in one transaction: seam %.0f ms, raw libpq %.0f ms, ratio %.2f\n", Count, Median(si),
                    Median(ri), Median(si) / Median(ri));
        std::printf("  the same, raw libpq with a save point per insert %.0f ms: seam's ratio to it %.2f\n", Median(rg),
                    Median(si) / Median(rg));
        std::printf("read %d by key:               seam %.0f ms, raw libpq %.0f ms, ratio %.2f\n", Count, Median(sr),
                    Median(rr), Median(sr) / Median(rr));
        std::printf("keyset scan of %d:            seam %.0f ms, raw libpq %.0f ms, ratio %.2f\n", Count, Median(ss),
                    Median(rs), Median(ss) / Median(rs));
    }
}
// One iteration is enough because the three rounds are counted inside; the figures that matter are
// the printed medians, not the library's own time, which also covers the setup of each round.
BENCHMARK(BM_PgBackend)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
