// Writing a new graphic file of 1 000 000 short lines (two to five points,
// steps of up to 60 m, in a square of 50 km) through the graphic-file API,
// object by object inside one transaction, against raw SQLite inserting the
// same rows into the same table with the same indexes and spatial-index
// entries (the store's own declarations, taken from the written file) in
// one transaction, with one prepared statement. The objects are made before
// either side's clock starts; the raw side binds the rows as the store holds
// them. GRFBENCH_OBJECTS runs a smaller file. Three rounds, each writing a
// new file on both sides; prints the medians and their ratio.
#include "BenchTableRows.h"
#include "BenchTiming.h"
#include "GrfBenchObjects.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const int Objects = grfbench::ObjectCount();
const double Side = grfbench::StreetSide(Objects);
constexpr int Rounds = 3;

void Check(int Rc, sqlite3* Db, const char* What)
{
    if (Rc != SQLITE_OK && Rc != SQLITE_DONE && Rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", What, sqlite3_errmsg(Db));
        std::exit(1);
    }
}

// The written table's rows and declarations, read from the store file.
struct TTableCopy
{
    std::vector<QByteArray> Schema; // the table, its indexes, the spatial index and its triggers
    grfbench::TStoredRows Rows;

    TTableCopy(const QString& Folder, const QString& Table)
    {
        sqlite3* db = nullptr;
        Check(sqlite3_open_v2((Folder + u'/' + EngineStoreFileName).toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr),
              db, "open");
        sqlite3_stmt* s = nullptr;
        // The table first, then the spatial index (a virtual table), then
        // the indexes and triggers that name them; not the store's stamping
        // of change times, which is no index entry and stays the store's cost.
        Check(sqlite3_prepare_v2(db,
                                 "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND (tbl_name = ?1 OR name IN "
                                 "(SELECT substr(name, 1, length(name) - 4) FROM sqlite_master WHERE type = 'trigger' "
                                 "AND tbl_name = ?1)) AND NOT (type = 'trigger' AND name LIKE 'nx$c%') ORDER BY type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL%' DESC, "
                                 "type = 'table' DESC, type",
                                 -1, &s, nullptr),
              db, "schema");
        const QByteArray name = Table.toUtf8();
        sqlite3_bind_text(s, 1, name.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW)
            Schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        Rows = grfbench::TStoredRows(db, name);
        sqlite3_close(db);
    }

    // Makes the table in a new store file of Folder and inserts the rows in
    // one transaction; the milliseconds of the inserts and the commit.
    double Write(const QString& Folder) const
    {
        sqlite3* db = nullptr;
        Check(sqlite3_open((Folder + QStringLiteral("/raw.db")).toUtf8().constData(), &db), db, "open");
        Check(sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr), db,
              "pragma");
        for (const QByteArray& sql : Schema)
            Check(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), db, sql.constData());
        sqlite3_stmt* s = nullptr;
        Check(sqlite3_prepare_v2(db, Rows.Insert.constData(), -1, &s, nullptr), db, "insert");
        const double ms = Millis([&] {
            Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
            for (const grfbench::TStoredRow& row : Rows.Rows) {
                grfbench::BindStoredRow(s, row);
                Check(sqlite3_step(s), db, "step");
                sqlite3_reset(s);
            }
            Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
            return 0;
        });
        sqlite3_finalize(s);
        sqlite3_close(db);
        return ms;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    grfbench::TStore store(QStringLiteral("Bench"));
    RegisterDefinitionClasses();
    RegisterGrfObjectClasses();
    QRandomGenerator rnd(89);
    std::vector<IGrfObjectPtr> lines;
    lines.reserve(size_t(Objects));
    for (int i = 0; i < Objects; ++i)
        lines.push_back(grfbench::MakeStreetLine(i, Side, rnd));

    std::vector<double> api, raw;
    for (int round = 0; round < Rounds; ++round) {
        const QString table = QStringLiteral("Ulice%1").arg(round + 1);
        IGrfFilePtr file = store.Open(table);
        const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
        api.push_back(Millis([&] {
            db->TransactionStart(false);
            for (const IGrfObjectPtr& o : lines)
                if (!file->ObjectInsert(o, false)) {
                    std::fprintf(stderr, "a line was not written: %s\n", qPrintable(file->GetLastErrorStr()));
                    std::exit(1);
                }
            return db->TransactionCommit();
        }));
        file->Close();
        const TTableCopy copy(store.Dir.path(), table);
        if (copy.Rows.Rows.size() != size_t(Objects)) {
            std::fprintf(stderr, "the file holds %zu rows, not %d\n", copy.Rows.Rows.size(), Objects);
            std::exit(1);
        }
        if (round == 0)
            for (const QByteArray& sql : copy.Schema)
                std::printf("  %s\n", sql.left(110).constData());
        QTemporaryDir rawDir;
        raw.push_back(copy.Write(rawDir.path()));
        std::printf("round %d: graphic-file API %.1f s, raw SQLite %.1f s (%zu declarations)\n", round + 1,
                    api.back() / 1000, raw.back() / 1000, copy.Schema.size());
    }
    std::printf("%d lines written into a new file: %.1f s against raw SQLite's %.1f s: %.2fx (target 2x)\n", Objects,
                Median(api) / 1000, Median(raw) / 1000, Median(api) / Median(raw));
    return 0;
}
