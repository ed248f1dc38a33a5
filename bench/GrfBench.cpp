// Reads by area of a graphic file of 1 000 000 objects: ReadRecordsRect of
// windows of about 2 000 rows and of the whole extent, against the same rows
// fetched by the raw SQLite R*Tree query through the C API from the same
// store file in the same run; ReadObjectsRect reported beside it. The file is
// made once per run by the graphic file's own writes in large transactions,
// in a temporary folder. Prints each ratio of the median times. The
// environment variable GRFBENCH_OBJECTS runs a smaller file of the same
// density (for trying changes quickly); the measured size is the default.
// Checks once that both sides read the same rows.
#include "../tests/kernel/objects/TestObjects.h"
#include "BenchTiming.h"
#include "GrfBenchStore.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/ObjectFactory.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Kind, level, Specif and number of a row.
using TIdtKey = std::array<int, 4>;

const int Objects = grfbench::ObjectCount();
constexpr int Kinds = 3;
constexpr int Levels = 10;
// Metres of the square the objects lie in: 100 km for a million objects.
const double Side = grfbench::SideFor(Objects);
constexpr double Window = 4500; // a window of about 2 000 objects
// Where the square begins: the largest objects, 500 m from their position
// each way, stay at positive coordinates, which are all the file stores
// (a negative one wraps round in its unsigned columns).
constexpr double Margin = 600;
constexpr int Windows = 20;
const QString Tbl = QStringLiteral("Mapa");

// The graphic file of test objects of three kinds at random places, in its
// store, made once.
struct TFile
{
    grfbench::TStore Store{QStringLiteral("Bench")};
    const QTemporaryDir& Dir = Store.Dir;
    IGrfFilePtr File;

    TFile()
    {
        RegisterMapObjectClass<TTestObj<1>>(1);
        RegisterMapObjectClass<TTestObj<2>>(2);
        RegisterMapObjectClass<TTestObj<3>>(3);
        File = Store.Open(Tbl);
        QRandomGenerator rnd(45);
        grfbench::TStore::Fill(File, Objects, [&rnd](int I) {
            const uint8_t kind = uint8_t(1 + rnd.bounded(Kinds));
            const IMapObjectPtr obj = CreateMapObjectByKind(kind);
            auto* o = dynamic_cast<TTestObj<1>*>(obj.get());
            auto* l = dynamic_cast<TTestObj<2>*>(obj.get());
            auto* a = dynamic_cast<TTestObj<3>*>(obj.get());
            const TMapCoordF at(Margin + rnd.bounded(Side), Margin + rnd.bounded(Side));
            const double size = rnd.bounded(100) == 0 ? 500 : rnd.bounded(25.0);
            if (o) { o->Position = at; o->Size = size; }
            if (l) { l->Position = at; l->Size = size; }
            if (a) { a->Position = at; a->Size = size; }
            obj->SetIdt(TGrfIdt::Make(kind, uint16_t(1 + rnd.bounded(Levels)), 0, I + 1));
            return std::dynamic_pointer_cast<IGrfObject>(obj);
        });
    }
};

// The same store file through the C API.
using TRaw = grfbench::TRawStore;

// One pair's rows meeting the window, every column, by lower Y as the file
// hands them on; Seen, when given, gets each row's identifier.
[[gnu::noinline]] double RawRead(TRaw& raw, const TMapRectF& R, std::vector<TIdtKey>* Seen = nullptr)
{
    sqlite3_stmt* s;
    sqlite3_prepare_v2(raw.Db, raw.RectQuery().constData(), -1, &s, nullptr);
    int specif = 0, number = 0;
    for (int k = 0; k < sqlite3_column_count(s); ++k) {
        const QByteArray name(sqlite3_column_name(s, k));
        specif = name == "Specif" ? k : specif;
        number = name == "Number" ? k : number;
    }
    double sum = 0;
    for (int level = 1; level <= Levels; ++level)
        for (int kind = 1; kind <= Kinds; ++kind) {
            TRaw::BindRect(s, kind, level, R);
            const int n = sqlite3_column_count(s);
            while (sqlite3_step(s) == SQLITE_ROW) {
                for (int k = 0; k < n; ++k)
                    sum += sqlite3_column_type(s, k) == SQLITE_BLOB ? sqlite3_column_bytes(s, k)
                                                                     : sqlite3_column_double(s, k);
                if (Seen)
                    Seen->push_back({kind, level, sqlite3_column_int(s, specif),
                                     sqlite3_column_int(s, number)});
            }
            sqlite3_reset(s);
        }
    sqlite3_finalize(s);
    return sum;
}

TGrfKinds AllKinds()
{
    TGrfKinds k;
    for (int i = 1; i <= Kinds; ++i)
        k.append(uint8_t(i));
    return k;
}

QList<uint16_t> AllLevels()
{
    QList<uint16_t> l;
    for (int i = 1; i <= Levels; ++i)
        l.append(uint16_t(i));
    return l;
}

[[gnu::noinline]] double FileRead(TFile& f, const TMapRectF& R, long& Rows, std::vector<TIdtKey>* Seen = nullptr)
{
    const IidaDataSourcePtr table = f.File->GetDataSource();
    double sum = 0;
    f.File->ReadRecordsRect(pmNone, QString(), AllKinds(), AllLevels(), roLevel, R, QString(), TMapSpread(),
                            rdForward, [&](void* Row) {
                                sum += table->GetValue(Row, 4).toDouble();
                                ++Rows;
                                if (Seen) {
                                    const TGrfIdt idt = TGrfFile::RowToRec(*table, Row).Idt;
                                    Seen->push_back({idt.Kind, idt.Level, idt.Specif, idt.Number});
                                }
                            });
    return sum;
}

// Whether both sides read the same rows, by their identifiers, adding the
// numbers of rows each read to FileRows and RawRows.
bool SameRows(TFile& f, TRaw& raw, const TMapRectF& R, long& FileRows, long& RawRows)
{
    std::vector<TIdtKey> file, base;
    long rows = 0;
    FileRead(f, R, rows, &file);
    RawRead(raw, R, &base);
    FileRows += long(file.size());
    RawRows += long(base.size());
    std::sort(file.begin(), file.end());
    std::sort(base.begin(), base.end());
    return file == base;
}

[[gnu::noinline]] double ObjectRead(TFile& f, const TMapRectF& R)
{
    double sum = 0;
    f.File->ReadObjectsRect(pmNone, QString(), AllKinds(), AllLevels(), roLevel, R, QString(), TMapSpread(),
                            [&](const IGrfObjectPtr& o) { sum += o->GetNumber(); });
    return sum;
}

} // namespace

// Three rounds; in each the raw and the file's side of every task run one
// after the other, so that both meet the same load of the machine.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TFile file;
    TRaw raw(file.Dir.path());
    if (raw.Table.isEmpty()) {
        std::fprintf(stderr, "no spatial index in the store\n");
        return 1;
    }
    QRandomGenerator rnd(7);
    std::vector<TMapRectF> windows;
    for (int i = 0; i < Windows; ++i) {
        const double y = Margin + rnd.bounded(Side - Window), x = Margin + rnd.bounded(Side - Window);
        windows.push_back(TMapRectF{TMapCoordF(y, x), TMapCoordF(y + Window, x + Window)});
    }
    const TMapRectF whole{TMapCoordF(1, 1), TMapCoordF(Side + 2 * Margin, Side + 2 * Margin)};

    // Once: both sides read the same rows, else the ratio means nothing.
    {
        long fileRows = 0, rawRows = 0, allFile = 0, allRaw = 0;
        bool same = true;
        for (const TMapRectF& w : windows)
            same = SameRows(file, raw, w, fileRows, rawRows) && same;
        const bool sameAll = SameRows(file, raw, whole, allFile, allRaw);
        std::printf("rows per window: file %.1f, raw %.1f; whole extent: file %ld, raw %ld; the same rows: %s\n",
                    double(fileRows) / Windows, double(rawRows) / Windows, allFile, allRaw,
                    same && sameAll ? "yes" : "NO");
        if (!same || !sameAll || rawRows == 0)
            return 1;
    }
    constexpr int Rounds = 3;
    std::vector<double> rawWin, fileWin, objWin, rawAll, fileAll, objAll;
    long rows = 0;
    for (int round = 0; round < Rounds; ++round) {
        rows = 0;
        rawWin.push_back(Millis([&] {
            double s = 0;
            for (const TMapRectF& w : windows)
                s += RawRead(raw, w);
            return s;
        }));
        fileWin.push_back(Millis([&] {
            double s = 0;
            for (const TMapRectF& w : windows)
                s += FileRead(file, w, rows);
            return s;
        }));
        objWin.push_back(Millis([&] {
            double s = 0;
            for (const TMapRectF& w : windows)
                s += ObjectRead(file, w);
            return s;
        }));
        rawAll.push_back(Millis([&] { return RawRead(raw, whole); }));
        long all = 0;
        fileAll.push_back(Millis([&] { return FileRead(file, whole, all); }));
        objAll.push_back(Millis([&] { return ObjectRead(file, whole); }));
        if (round == 0)
            std::printf("%ld rows per window on average; %ld in the whole extent\n", rows / Windows, all);
    }
    auto report = [](const char* what, const std::vector<double>& side, const std::vector<double>& base) {
        std::printf("%-34s %9.1f ms against %9.1f ms raw: %.2fx\n", what, Median(side), Median(base),
                    Median(side) / Median(base));
    };
    report("ReadRecordsRect, windows", fileWin, rawWin);
    report("ReadObjectsRect, windows", objWin, rawWin);
    report("ReadRecordsRect, whole extent", fileAll, rawAll);
    report("ReadObjectsRect, whole extent", objAll, rawAll);
    file.File.reset();
    Map.reset();
    return 0;
}
