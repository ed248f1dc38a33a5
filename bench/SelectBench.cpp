// Selection sets: union, intersection, difference and symmetric difference of
// two sets of 100 000 objects (half of them shared), each against the same
// INSERT ... SELECT run through the raw SQLite C API on tables of the same
// shape in memory in the same run. Then ReadObjectsRect of a 10 000-object
// selection against the graphic file's own ReadObjectsRect of the same
// rectangle, which holds exactly those objects. Three rounds; prints the
// medians and each ratio.
#include "../tests/kernel/objects/TestObjects.h"
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/ObjectFactory.h"

#include <QCoreApplication>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int SetSize = BenchSize(100000, 100);
const int FileObjects = BenchSize(20000, 200);
// The file's points stand in rows of this many, 10 m apart, so that the
// first SelectionObjects of them fill a square of rows on their own.
constexpr int Columns = 100;
const int SelectionObjects = BenchSize(10000, 100);
constexpr int Rounds = 3;
const QString Database = QStringLiteral("Bench");
const QString Tbl = QStringLiteral("Mapa");

TGrfIdts Idts(int From, int Count)
{
    TGrfIdts idts;
    idts.reserve(Count);
    for (int i = 0; i < Count; ++i)
        idts.append(TGrfIdt::Make(1, uint16_t(1 + (From + i) % 7), 0, From + i));
    return idts;
}

// The graphic file of FileObjects points in its store. A selection opens
// its graphic file as the application does, which asks the application
// server's client for the application: the store's unconnected stand-in
// will do.
struct TStore : grfbench::TStore
{
    IGrfFilePtr File;

    TStore() : grfbench::TStore(Database)
    {
        RegisterMapObjectClass<TTestObj<1>>(1);
        File = Open(Tbl);
        Fill(File, FileObjects, [](int I) {
            const int i = I + 1;
            auto p = NewMapObject<TTestObj<1>>();
            p->SetIdt(TGrfIdt::Make(1, uint16_t(1 + i % 7), 0, i));
            p->Position = TMapCoordF(1000 + ((i - 1) % Columns) * 10.0, 2000 + ((i - 1) / Columns) * 10.0);
            p->Size = 2;
            return p;
        });
    }

    TSelectFilePtr Set(const TGrfIdts& Content)
    {
        const TSelectFilePtr set = TSelectFile::Create();
        set->Assign(SessionName, Db, Tbl, QString(), true);
        set->Make(Content);
        return set;
    }
};

// The same tables in a database of the C API in memory: the stored columns,
// the unique key and the order index.
struct TRaw
{
    sqlite3* Db = nullptr;
    TRaw()
    {
        sqlite3_open(":memory:", &Db);
        for (const char* t : {"a", "b"})
            Create(t);
        Fill("a", Idts(1, SetSize));
        Fill("b", Idts(SetSize / 2 + 1, SetSize));
    }
    ~TRaw() { sqlite3_close(Db); }
    void Exec(const QByteArray& Sql) { sqlite3_exec(Db, Sql.constData(), nullptr, nullptr, nullptr); }
    void Exec(const char* Sql) { sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr); }
    void Create(const QByteArray& T)
    {
        Exec("DROP TABLE IF EXISTS " + T);
        Exec("CREATE TABLE " + T +
             " (rid INTEGER PRIMARY KEY, Id INTEGER, Kind INTEGER, Level INTEGER, Specif INTEGER, Number INTEGER, "
             "Clip REAL)");
        Exec("CREATE UNIQUE INDEX " + T + "_idt ON " + T + " (Kind, Level, Specif, Number)");
        Exec("CREATE INDEX " + T + "_id ON " + T + " (Id)");
    }
    void Fill(const QByteArray& T, const TGrfIdts& Content)
    {
        Exec("BEGIN");
        sqlite3_stmt* s;
        const QByteArray sql =
            "INSERT INTO " + T + " (Id, Kind, Level, Specif, Number, Clip) VALUES (?, ?, ?, ?, ?, 1)";
        sqlite3_prepare_v2(Db, sql.constData(), -1, &s, nullptr);
        int id = 0;
        for (const TGrfIdt& i : Content) {
            sqlite3_bind_int(s, 1, ++id);
            sqlite3_bind_int(s, 2, i.Kind);
            sqlite3_bind_int(s, 3, i.Level);
            sqlite3_bind_int(s, 4, i.Specif);
            sqlite3_bind_int(s, 5, i.Number);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        Exec("COMMIT");
    }
};

const char* const SameIdt = "(A.Kind=B.Kind)AND(A.Level=B.Level)AND(A.Specif=B.Specif)AND(A.Number=B.Number)";

struct TOp
{
    const char* Name;
    std::function<void(ISelectFile&, const ISelectFilePtr&)> Set;
    // Prepares the raw tables (not timed) and answers the timed statements.
    std::function<void(TRaw&)> RawPrepare;
    QList<QByteArray> RawSql;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TStore store;
    TRaw raw;
    const TGrfIdts a = Idts(1, SetSize), b = Idts(SetSize / 2 + 1, SetSize);
    const QByteArray sameIdt(SameIdt);

    const std::vector<TOp> ops = {
        {"union (Disjunction)", [](ISelectFile& S, const ISelectFilePtr& B) { S.Disjunction(B); },
         [](TRaw& r) {
             r.Create("s");
             r.Exec("INSERT INTO s SELECT * FROM a");
         },
         {"INSERT INTO s (Id, Kind, Level, Specif, Number, Clip) SELECT 0, A.Kind, A.Level, A.Specif, A.Number, 1 "
          "FROM b as A LEFT JOIN s as B ON (" + sameIdt + ") WHERE B.Kind is null ORDER BY A.Id"}},
        {"intersection (Conjunction)", [](ISelectFile& S, const ISelectFilePtr& B) { S.Conjunction(B); },
         [](TRaw& r) { r.Create("n"); },
         {"INSERT INTO n (Id, Kind, Level, Specif, Number, Clip) SELECT O.Id, Kind, Level, Specif, Number, 1 FROM a "
          "AS O INNER JOIN b AS B USING (Kind, Level, Specif, Number)"}},
        {"difference (Supplement)", [](ISelectFile& S, const ISelectFilePtr& B) { S.Supplement(B); },
         [](TRaw& r) { r.Create("n"); },
         {"INSERT INTO n (Id, Kind, Level, Specif, Number, Clip) SELECT A.Id, A.Kind, A.Level, A.Specif, A.Number, "
          "A.Clip FROM a AS A LEFT JOIN b AS B ON " + sameIdt + " WHERE B.Kind is null"}},
        {"symmetric difference (Negate)", [](ISelectFile& S, const ISelectFilePtr& B) { S.Negate(B); },
         [](TRaw& r) { r.Create("n"); },
         {"INSERT INTO n (Id, Kind, Level, Specif, Number, Clip) SELECT A.Id, A.Kind, A.Level, A.Specif, A.Number, "
          "A.Clip FROM a AS A LEFT JOIN b AS B ON " + sameIdt + " WHERE B.Kind is null",
          "INSERT INTO n (Id, Kind, Level, Specif, Number, Clip) SELECT 0, B.Kind, B.Level, B.Specif, B.Number, "
          "B.Clip FROM a AS A RIGHT JOIN b AS B ON " + sameIdt + " WHERE A.Kind is null ORDER BY B.Id"}},
    };

    const TSelectFilePtr setB = store.Set(b);
    for (const TOp& op : ops) {
        std::vector<double> mine, base;
        int count = 0;
        for (int round = 0; round < Rounds; ++round) {
            const TSelectFilePtr s = store.Set(a);
            mine.push_back(Millis([&] {
                op.Set(*s, setB);
                return 0;
            }));
            count = s->Count();
            op.RawPrepare(raw);
            base.push_back(Millis([&] {
                for (const QByteArray& sql : op.RawSql)
                    raw.Exec(sql);
                return 0;
            }));
        }
        const double m = Median(mine), r = Median(base);
        std::printf("%-32s %6d objects: set %8.1f ms, raw SQLite %8.1f ms, ratio %.2f (target 1.2)\n", op.Name,
                    count, m, r, m / r);
    }

    // The rectangle around the first SelectionObjects points (each 2 m wide):
    // the rows after them start 5 m beyond its edge.
    const TMapRectF rect{TMapCoordF(995, 1995), TMapCoordF(1000 + (Columns - 1) * 10.0 + 5,
                                                           2000 + (SelectionObjects / Columns - 1) * 10.0 + 5)};
    const QList<uint16_t> levels = {1, 2, 3, 4, 5, 6, 7};
    const TSelectFilePtr selection = store.Set(Idts(1, SelectionObjects));
    std::vector<double> mine, base;
    int fromSet = 0, fromFile = 0;
    for (int round = 0; round < Rounds; ++round) {
        fromSet = fromFile = 0;
        mine.push_back(Millis([&] {
            return selection->ReadObjectsRect(pmNone, QString(), {1}, levels, rect, TMapSpread(),
                                              [&](const IGrfObjectPtr&) { ++fromSet; });
        }));
        base.push_back(Millis([&] {
            return store.File->ReadObjectsRect(pmNone, QString(), {1}, levels, roLevel, rect, QString(), TMapSpread(),
                                               [&](const IGrfObjectPtr&) { ++fromFile; });
        }));
    }
    if (fromSet != SelectionObjects || fromFile != SelectionObjects) {
        std::fprintf(stderr, "ReadObjectsRect read %d objects of the selection and %d of the file, not %d\n", fromSet,
                     fromFile, SelectionObjects);
        return 1;
    }
    const double m = Median(mine), r = Median(base);
    std::printf("%-32s %6d objects: set %8.1f ms, graphic file %8.1f ms, ratio %.2f\n", "ReadObjectsRect", fromSet, m,
                r, m / r);

    return 0;
}
