#pragma once
// The store of the graphic-file benchmarks: a database of the embedded engine
// in a temporary folder, registered as the thread's services with a stand-in
// of the application server that names it as the database of graphic files,
// and graphic files filled by their own writes in large transactions.
//
// The measured size is a file of 1 000 000 objects over a square of 100 km;
// the environment variable GRFBENCH_OBJECTS runs a smaller file of the same
// density (for trying changes quickly).
#include "BenchSize.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/server/StandInServer.h"
#include "platform/engine/Engine.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace grfbench {

inline int ObjectCount()
{
    return qEnvironmentVariableIsSet("GRFBENCH_OBJECTS") ? qEnvironmentVariableIntValue("GRFBENCH_OBJECTS") : BenchSize(1000000, 1000);
}

// Metres of the side of the square that Objects fill at the measured density.
inline double SideFor(int Objects)
{
    return 100000 * std::sqrt(Objects / 1e6);
}

struct TStore
{
    // The session of the store's database.
    static inline const QString SessionName = QStringLiteral("Local");

    QTemporaryDir Dir;
    std::shared_ptr<TidaManager> Ida;
    TStandInApplication Application;
    QString Db;

    explicit TStore(const QString& Database) : Db(Database)
    {
        TidaNexusSession::RegisterDriver();
        Ida = std::make_shared<TidaManager>();
        TidaSessionConfig cfg;
        cfg.Name = SessionName;
        cfg.DBType = stNexus4;
        cfg.ConnType = ctLocalServer;
        Ida->SessionAdd(cfg);
        Ida->SetDefaultSession(cfg.Name);
        Ida->SessionOpen(cfg.Name)->DatabaseCreate(Db, {Dir.path()});
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        Application.AppName = QStringLiteral("Bench");
        Application.AppDbName = Db;
        Map->SetAsc(std::make_shared<TStandInAsc>(Ida, std::make_shared<TStandInServer>(Application)));
    }
    ~TStore() { Map.reset(); }
    TStore(const TStore&) = delete;
    TStore& operator=(const TStore&) = delete;

    // Opens Table, creating it; a file that does not open ends the run.
    IGrfFilePtr Open(const QString& Table) const
    {
        TIdaError error;
        IGrfFilePtr file = TGrfFile::FreeOpen(ltGrf, QString(), Db, Table, QString(), 0, QStringLiteral("Bench"),
                                              {ooCanCreate, ooCanRestructure}, error);
        if (!file) {
            std::fprintf(stderr, "the graphic file did not open: %s\n", qPrintable(IdaErrorToStr(error)));
            std::exit(1);
        }
        return file;
    }

    // Inserts the objects Make gives for 0 to Count - 1 in transactions of
    // 50 000, then works out the file's system information; an object that
    // is not written ends the run.
    static void Fill(const IGrfFilePtr& File, int Count, const std::function<IGrfObjectPtr(int)>& Make)
    {
        const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource())->GetDatabase();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < Count; ++i) {
            if (i % 50000 == 0)
                db->TransactionStart(false);
            if (!File->ObjectInsert(Make(i), false)) {
                std::fprintf(stderr, "object %d was not written: %s\n", i, qPrintable(File->GetLastErrorStr()));
                std::exit(1);
            }
            if (i % 50000 == 49999 || i == Count - 1)
                db->TransactionCommit();
        }
        File->CalcSystemInfo();
        std::printf("file of %d objects made in %.1f s\n", Count, t.elapsed() / 1000.0);
    }
};

// The store file of the embedded engine in Folder opened read-only through
// the SQLite C API, with the names of the graphic file's table and of its
// R*Tree taken from the schema (empty when there is none).
struct TRawStore
{
    sqlite3* Db = nullptr;
    QByteArray Table, Index;

    explicit TRawStore(const QString& Folder)
    {
        const QString path = Folder + QLatin1Char('/') + EngineStoreFileName;
        sqlite3_open_v2(path.toUtf8().constData(), &Db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s;
        sqlite3_prepare_v2(Db, "SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' AND name LIKE '%_ins'",
                           -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW) {
            Index = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            Index.chop(4);
            Table = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        }
        sqlite3_finalize(s);
    }
    ~TRawStore() { sqlite3_close(Db); }

    // Runs Sql; a statement that fails ends the run.
    void Exec(const QByteArray& Sql) const
    {
        char* error = nullptr;
        if (sqlite3_exec(Db, Sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", Sql.constData(), error);
            std::exit(1);
        }
    }
    // Drops the table of FillTempSet; outside the timed part.
    void DropTempSet() const { Exec("DROP TABLE IF EXISTS temp.s"); }
    // A temporary table temp.s of a selection set's shape, with the set's
    // indexes, made and filled by Insert; the rows inserted.
    int FillTempSet(const QByteArray& Insert) const
    {
        Exec("CREATE TEMP TABLE s (rid INTEGER PRIMARY KEY, Id INTEGER, Kind INTEGER, Level INTEGER, "
             "Specif INTEGER, Number INTEGER, Clip REAL)");
        Exec("CREATE UNIQUE INDEX temp.s_idt ON s (Kind, Level, Specif, Number)");
        Exec("CREATE INDEX temp.s_id ON s (Id)");
        Exec(Insert);
        return sqlite3_changes(Db);
    }
    TRawStore(const TRawStore&) = delete;
    TRawStore& operator=(const TRawStore&) = delete;

    // The R*Tree query of the file's reads by area: every column of one kind
    // and level pair's rows meeting a rectangle, by lower Y as the file hands
    // them on; its values are set by BindRect.
    QByteArray RectQuery() const
    {
        return "SELECT t.* FROM \"" + Table + "\" AS t JOIN \"" + Index +
               "\" AS r ON t.\"nx$rid\" = r.id WHERE r.g = ?1 AND r.x2 >= ?2 AND r.x1 <= ?3 AND "
               "r.y2 >= ?4 AND r.y1 <= ?5 ORDER BY t.RectY1, t.\"nx$rid\"";
    }
    // Sets the pair and the rectangle of a RectQuery statement, the
    // rectangle in the file's stored coordinates: millimetres less 2^31.
    static void BindRect(sqlite3_stmt* S, int Kind, int Level, const TMapRectF& R)
    {
        const qint64 off = qint64(1) << 31;
        auto c = [&](double v) { return qint64(std::nearbyint(v * 1000)) - off; };
        sqlite3_bind_int64(S, 1, qint64(Kind) * 65536 + Level);
        sqlite3_bind_int64(S, 2, c(R.P1.X));
        sqlite3_bind_int64(S, 3, c(R.P2.X));
        sqlite3_bind_int64(S, 4, c(R.P1.Y));
        sqlite3_bind_int64(S, 5, c(R.P2.Y));
    }
};

// The objects File holds, read one by one.
inline int ObjectsIn(const IGrfFilePtr& File)
{
    int n = 0;
    File->ReadObjects(pmNone, QString(), [&n](const IGrfObjectPtr&) { ++n; });
    return n;
}

} // namespace grfbench
