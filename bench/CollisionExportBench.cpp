// The collision-place export: 50 000 collision places (points of level 11
// and their records) exported by the controller into the package the RZV
// import reads, packed with libzip, beside the bare work in the same run:
// SQLite copying the same two tables into a new store file and libzip
// packing it. Prints the median times of three rounds and their ratio
// (target: within 3 times). The environment variable MSBENCH_PLACES runs
// fewer places.
//
// Then the floor of the package's own form: bare SQLite making a store of
// the same schema as the package the export wrote (its tables, indexes,
// triggers and spatial index, read from that package), the places copied into
// it by INSERT ... SELECT with the indexes made after the rows, the spatial
// index filled in one statement, the export dates set in the source by one
// UPDATE, and the store packed by the same libzip packing. Prints its time and
// the export's ratio to it: how close the export is to what its package's
// form costs.
//
// "controller", "raw" and "package FOLDER" run one side once in a process of
// their own over a store of their own (CollisionExportDialogBench's sides
// beside the export through its dialog): the export, the copy and zip, and
// the export into FOLDER untimed; each prints "<side> <ms> <places>", the
// places counted in what it wrote.
#include "BenchTiming.h"
#include "CollisionPackage.h"
#include "GrfBenchStore.h"
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RzvPackage.h"
#include "accidents/export/ExportMSController.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPoint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SqlFunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

const int Places = CollisionPlaces();

void Fail(const char* What)
{
    std::fprintf(stderr, "%s\n", What);
    std::exit(1);
}

// The bare work: the two tables copied by SQLite into a new store, zipped.
double RawCopy(const QString& Store, const QString& Folder)
{
    return Millis([&] {
        const QString target = Folder + QStringLiteral("/raw.sqlite");
        QFile::remove(target);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(Store).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            Fail("the store does not open");
        const QByteArray sql = "ATTACH DATABASE '" + QFile::encodeName(target) +
                               "' AS out; CREATE TABLE out.g AS SELECT * FROM main.\"MAPA\" WHERE \"Level\" = 11;"
                               "CREATE TABLE out.r AS SELECT * FROM main.\"MAPA_NehRzv\"; DETACH DATABASE out;";
        char* err = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK)
            Fail(err ? err : "the copy failed");
        sqlite3_close(db);
        QString why;
        if (!RzvPack(Folder + QStringLiteral("/raw.zip"), {target}, why))
            Fail("the raw archive was not written");
        return 1;
    });
}

// The floor's time by the head of its statements, over all rounds.
std::map<std::string, double> FloorSteps;

bool Exec(sqlite3* Db, const QByteArray& Sql)
{
    char* err = nullptr;
    QElapsedTimer clock;
    clock.start();
    const int rc = sqlite3_exec(Db, Sql.constData(), nullptr, nullptr, &err);
    FloorSteps[Sql.left(Sql.startsWith("CREATE") ? 12 : 40).toStdString()] += double(clock.nsecsElapsed()) / 1e6;
    if (rc == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s (%d)\n", Sql.left(200).constData(), err ? err : "?", sqlite3_extended_errcode(Db));
    sqlite3_free(err);
    return false;
}

QList<QStringList> Rows(sqlite3* Db, const QByteArray& Sql)
{
    QList<QStringList> rows;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(Db, Sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        Fail(sqlite3_errmsg(Db));
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
        rows << row;
    }
    sqlite3_finalize(s);
    return rows;
}

// The package's schema, read from a package the export wrote: what is made
// before the rows and after them, and the tables whose rows are small
// (dictionary, definitions) or derived (the spatial index).
struct TPackageForm
{
    QStringList Tables;
    QStringList After;
    QStringList Copied;
    QStringList Spatial;
    QStringList Columns(const QString& Table) const { return FColumns.value(Table); }
    QHash<QString, QStringList> FColumns;
};

TPackageForm ReadPackageForm(const QString& Package)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(Package).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        Fail("the package's store does not open");
    TPackageForm form;
    const QList<QStringList> schema =
        Rows(db, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
                 "ORDER BY rowid");
    QStringList virtuals;
    for (const QStringList& r : schema)
        if (r[0] == QLatin1String("table") && r[2].startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            virtuals << r[1];
    const auto shadow = [&](const QString& Name) {
        for (const QString& v : virtuals)
            for (const char* suffix : {"_node", "_rowid", "_parent"})
                if (Name == v + QLatin1String(suffix))
                    return true;
        return false;
    };
    for (const QStringList& r : schema) {
        if (r[0] == QLatin1String("table")) {
            if (shadow(r[1]))
                continue;
            form.Tables << r[2];
            if (virtuals.contains(r[1]))
                form.Spatial << r[1];
            else if (r[1] != QLatin1String("NEHODY") && r[1] != QLatin1String("NEHODY_NehRzv"))
                form.Copied << r[1];
            QStringList columns;
            for (const QStringList& c : Rows(db, "SELECT name FROM pragma_table_info('" + r[1].toUtf8() + "')"))
                columns << QStringLiteral("\"%1\"").arg(c[0]);
            form.FColumns.insert(r[1], columns);
        } else {
            form.After << r[2];
        }
    }
    sqlite3_close(db);
    return form;
}

// The floor of the package's form: see the head of the file.
double PackageFloor(const QString& Store, const QString& Folder, const QString& Package, const TPackageForm& Form)
{
    return Millis([&] {
        const QString target = Folder + QStringLiteral("/floor.sqlite");
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(target + QLatin1String(suffix));
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(Store).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            Fail("the store does not open");
        const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(target) + "' AS out; ATTACH DATABASE '" +
                                  QFile::encodeName(Package) + "' AS pkg;";
        RegisterStoreCollations(db);
        RegisterDialectFunctions(db);
        ApplyStoreSettings(db);
        if (!Exec(db, "PRAGMA main.busy_timeout = 5000") || !Exec(db, attach) ||
            !Exec(db, "PRAGMA out.journal_mode = WAL; PRAGMA out.synchronous = OFF; BEGIN"))
            Fail("the floor's store was not made");
        // Each made in the attached store.
        const QRegularExpression head(
            QStringLiteral("^(CREATE\\s+(UNIQUE\\s+|VIRTUAL\\s+)?(TABLE|INDEX|TRIGGER)\\s+(IF\\s+NOT\\s+EXISTS\\s+)?)"),
            QRegularExpression::CaseInsensitiveOption);
        const auto inOut = [&](QString Sql) {
            const QRegularExpressionMatch m = head.match(Sql);
            if (!m.hasMatch())
                Fail("a statement of the package's schema is of another kind");
            return Sql.insert(m.capturedLength(1), QStringLiteral("out.")).toUtf8();
        };
        for (const QString& create : Form.Tables)
            if (!Exec(db, inOut(create)))
                Fail("a table of the package was not made");
        const auto cols = [&](const QString& T, const QString& Prefix) {
            QStringList c = Form.Columns(T);
            for (QString& x : c)
                x = Prefix + x;
            return c.join(QLatin1Char(',')).toUtf8();
        };
        const QByteArray key = "\"Kind\", \"Level\", \"Specif\", \"Number\"";
        const QByteArray same = "r.\"Kind\" = o.\"Kind\" AND r.\"Level\" = o.\"Level\" AND r.\"Specif\" = "
                                "o.\"Specif\" AND r.\"Number\" = o.\"Number\"";
        for (const QString& t : Form.Copied)
            if (!Exec(db, "INSERT INTO out.\"" + t.toUtf8() + "\" SELECT * FROM pkg.\"" + t.toUtf8() + "\""))
                Fail("a small table was not copied");
        if (!Exec(db, "INSERT INTO out.\"NEHODY\" SELECT * FROM pkg.\"NEHODY\" WHERE \"Kind\" >= 128") ||
            !Exec(db, "INSERT INTO out.\"NEHODY\" (" + cols("NEHODY", QString()) + ") SELECT " +
                          cols("NEHODY", QStringLiteral("o.")) +
                          " FROM main.\"MAPA\" o WHERE o.\"Kind\" = 1 AND o.\"Level\" = 11 AND EXISTS (SELECT 1 FROM "
                          "main.\"MAPA_NehRzv\" r WHERE " + same + ") ORDER BY " + key) ||
            !Exec(db, "INSERT INTO out.\"NEHODY_NehRzv\" (" + cols("NEHODY_NehRzv", QString()) + ") SELECT " +
                          cols("NEHODY_NehRzv", QStringLiteral("r.")) +
                          " FROM main.\"MAPA_NehRzv\" r WHERE r.\"Kind\" = 1 AND r.\"Level\" = 11 AND EXISTS (SELECT 1 "
                          "FROM main.\"MAPA\" o WHERE " + same + ") ORDER BY " + key))
            Fail("the places were not copied");
        // The spatial index stored as the package stores it: its tree's
        // nodes written as they are, where an insert of every entry would
        // split and rewrite them again and again.
        for (const QString& t : Form.Spatial)
            for (const char* part : {"_node", "_rowid", "_parent"}) {
                const QByteArray shadow = "\"" + t.toUtf8() + part + "\"";
                if (!Exec(db, "DELETE FROM out." + shadow + "; INSERT INTO out." + shadow + " SELECT * FROM pkg." + shadow))
                    Fail("the spatial index was not filled");
            }
        for (const QString& after : Form.After)
            if (!Exec(db, inOut(after)))
                Fail("an index or trigger of the package was not made");
        // The export dates in one statement, the source's triggers held
        // while it runs as the export holds them.
        const QList<QStringList> triggers =
            Rows(db, "SELECT name, sql FROM main.sqlite_master WHERE type = 'trigger' AND tbl_name = 'MAPA_NehRzv'");
        QByteArray drop, make;
        for (const QStringList& t : triggers) {
            drop += "DROP TRIGGER main.\"" + t[0].toUtf8() + "\";";
            make += t[1].toUtf8() + ";";
        }
        if (!Exec(db, "COMMIT") || !Exec(db, "BEGIN") || (!drop.isEmpty() && !Exec(db, drop)) ||
            !Exec(db, "UPDATE main.\"MAPA_NehRzv\" SET Dat_Export = julianday('now') - 2415018.5 WHERE \"Kind\" = 1 "
                      "AND \"Level\" = 11") ||
            (!make.isEmpty() && !Exec(db, make)) || !Exec(db, "COMMIT") ||
            !Exec(db, "DETACH DATABASE out; DETACH DATABASE pkg"))
            Fail("the floor's run failed");
        sqlite3_close(db);
        QString why;
        if (!RzvPack(Folder + QStringLiteral("/floor.zip"), {target}, why))
            Fail("the floor's archive was not written");
        return 1;
    });
}

// The source: Places points of level 11 with their records in the file MAPA.
void FillPlaces(grfbench::TStore& store)
{
    const IGrfFilePtr file = store.Open(QStringLiteral("MAPA"));
    TIdaError error;
    const INehodaRZVPtr places = TNehodaRZV::Open(store.Ida->GetSession(grfbench::TStore::SessionName), store.Db,
                                                  QStringLiteral("MAPA_NehRzv"), true, error);
    if (!places)
        Fail("the collision-place table does not open");
    TWriteTransaction transaction(std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase());
    for (int i = 1; i <= Places; ++i) {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(TGrfIdt::Make(1, 11, 0, i));
        p->SetOrigin(TMapCoordF(1000 + (i % 300) * 10, 1000 + (i / 300) * 10));
        if (!file->ObjectInsert(p, false))
            Fail("a point was not written");
        TNehodaRzvRec r;
        r.Idt = p->GetIdt();
        r.IdNeh = QStringLiteral("KRPA-%1/2024").arg(i);
        r.ObjNeh = QStringLiteral("strom");
        r.Vina = QStringLiteral("řidič");
        r.DatumNeh = 45000 + i % 365;
        if (!places->RecordAdd(r))
            Fail("a record was not written");
    }
    if (!transaction.Commit())
        Fail("the fill was not committed");
    places->Close();
    file->Close();
}

// One export of every place into Folder, packed.
void ExportInto(grfbench::TStore& store, const QString& Folder)
{
    TExportMSController c(store.Db, QStringLiteral("MAPA"), QString());
    c.SetExportSet(ExportDefBit(edMS));
    c.SetExportSrc(esAll);
    c.SetComp(true);
    c.SetAllCount(Places);
    c.SetDestFileName(Folder);
    if (!c.PerformProcessing())
        Fail("the export did not complete");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterGrfObjectClasses();
    grfbench::TStore store(QStringLiteral("Bench"));
    TidaSessionConfig local;
    local.Name = TExportMSController::LocalSession;
    local.DBType = stNexus4;
    local.ConnType = ctLocalServer;
    store.Ida->SessionAdd(local);
    const TMessagePresenterScope quiet(
        [](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool&) { return true; });

    FillPlaces(store);

    QTemporaryDir out;
    const QString storeFile = QDir(store.Dir.path()).filePath(EngineStoreFileName);
    const QByteArray side = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    if (side == "controller" || (side == "package" && argc == 3)) {
        const QString folder = side == "package" ? QString::fromLocal8Bit(argv[2]) : out.path();
        const double ms = Millis([&] {
            ExportInto(store, folder);
            return 1;
        });
        std::printf("%s %.1f %lld\n", side.constData(), ms,
                    PackagePlaces(QDir(folder).filePath(TExportMSController::ArchiveMS)));
        return 0;
    }
    if (side == "raw") {
        const double ms = RawCopy(storeFile, out.path());
        sqlite3* db = nullptr;
        long long rows = -1;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(out.path() + QStringLiteral("/raw.sqlite")).constData(), &db,
                            SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM r", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        std::printf("raw %.1f %lld\n", ms, rows);
        return 0;
    }
    std::vector<double> exported, raw, floor;
    TPackageForm form;
    QTemporaryDir unpacked;
    QString package;
    for (int round = 0; round < 3; ++round) {
        exported.push_back(Millis([&] {
            ExportInto(store, out.path());
            return 1;
        }));
        raw.push_back(RawCopy(storeFile, out.path()));
        if (round == 0) {
            // The form of the package the export wrote.
            QString why;
            if (!RzvUnpack(QDir(out.path()).filePath(TExportMSController::ArchiveMS), unpacked.path(), why))
                Fail("the package does not unpack");
            package = QDir(unpacked.path()).filePath(EngineStoreFileName);
            form = ReadPackageForm(package);
        }
        floor.push_back(PackageFloor(storeFile, out.path(), package, form));
    }
    const QStringList entries = RzvEntries(QDir(out.path()).filePath(TExportMSController::ArchiveMS));
    const auto kib = [&](const QString& Name) { return QFileInfo(QDir(out.path()).filePath(Name)).size() / 1024; };
    std::printf("%d collision places: exported and packed %.0f ms, SQLite copy and zip %.0f ms (entries: %s; "
                "archives %lld KiB and %lld KiB), ratio %.2f\n",
                Places, Median(exported), Median(raw), qPrintable(entries.join(QLatin1Char(','))),
                kib(TExportMSController::ArchiveMS), kib(QStringLiteral("raw.zip")), Median(exported) / Median(raw));
    std::printf("the package's form by bare SQLite (%lld tables, %lld indexes and triggers, %lld spatial): %.0f ms "
                "(archive %lld KiB), ratio of the export to it %.2f, of it to the copy and zip %.2f\n",
                (long long)form.Tables.size(), (long long)form.After.size(), (long long)form.Spatial.size(),
                Median(floor), kib(QStringLiteral("floor.zip")), Median(exported) / Median(floor),
                Median(floor) / Median(raw));
    {
        // The floor stored what the package stores: its rows and the spatial
        // index's entries, and every export date set.
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(QDir(out.path()).filePath(QStringLiteral("floor.sqlite"))).constData(), &db,
                        SQLITE_OPEN_READWRITE, nullptr);
        QByteArray same = "ATTACH DATABASE '" + QFile::encodeName(package) + "' AS pkg; ATTACH DATABASE '" +
                          QFile::encodeName(storeFile) + "' AS src; SELECT 1";
        for (const QString& t : QStringList{QStringLiteral("NEHODY"), QStringLiteral("NEHODY_NehRzv")} + form.Spatial)
            same += " AND (SELECT count(*) FROM main.\"" + t.toUtf8() + "\") = (SELECT count(*) FROM pkg.\"" +
                    t.toUtf8() + "\")";
        same += " AND (SELECT count(*) FROM main.\"NEHODY_NehRzv\") = " + QByteArray::number(Places) +
                " AND NOT EXISTS (SELECT 1 FROM src.\"MAPA_NehRzv\" WHERE Dat_Export IS NULL OR Dat_Export = 0)";
        RegisterStoreCollations(db);
        char* err = nullptr;
        bool held = false;
        sqlite3_exec(db, same.constData(), [](void* Held, int, char** Values, char**) {
            *static_cast<bool*>(Held) = Values[0] && Values[0][0] == '1';
            return 0;
        }, &held, &err);
        sqlite3_close(db);
        if (!held)
            Fail(err ? err : "the floor's store differs from the package in its rows");
    }
    std::vector<std::pair<double, std::string>> steps;
    for (const auto& [head, ms] : FloorSteps)
        steps.push_back({ms / 3, head});
    std::sort(steps.rbegin(), steps.rend());
    std::printf("the floor's steps (ms a round):");
    for (size_t i = 0; i < steps.size() && i < 8; ++i)
        std::printf(" [%s] %.0f;", steps[i].second.c_str(), steps[i].first);
    std::printf("\n");
    return 0;
}
