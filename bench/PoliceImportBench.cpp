// The police accident import on a store in a temporary folder: a generated
// set of detail files (100 000 accidents without coordinates, 150 000
// vehicles, 40 000 pedestrians, 200 000 consequences) and a single file of
// 100 000 lines, each run through the controller (check pass, conversion,
// writes in one transaction), against the baseline of the same run: the same
// files read with a plain split and the same rows inserted with SQLite's
// prepared statements in one transaction. Prints the ratio of each road, and
// the detail road's time for 10 000 and 100 000 accidents, which should
// grow about linearly.
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/import/ImportNehodyPol.h"
#include "GrfBenchStore.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "ImportBenchLayer.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"
#include "kernel/layers/grf/GrfAppInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace {

const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Nehody");
const QString Grf = QStringLiteral("MAPA");

class TAccidentApp : public TGrfAppInterface
{
public:
    TAccidentApp()
    {
        CDbFile = TDaradDbFile::ClassDbFile();
        RegisterDatabase(10, cNehPolSuffix, cNehodaPolVersion, cNehodaPolRecordSize, tNehodaPolDef::Fields(),
                         tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(), QString());
    }
};

class TLayer : public ILayerGRF
{
public:
    IGrfFilePtr File;
    IGrfAppInterfacePtr App = std::make_shared<TAccidentApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
    std::shared_ptr<IGrfFile> ActiveFile(bool) override { return File; }
    bool IsActiveFile() override { return File != nullptr; }
    QString ActiveDatabaseName() override { return Db; }
    QString ActiveTableName() override { return Grf; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Grf; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TLayer> Grf = std::make_shared<TLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

class TBenchImport : public TImportNehodyPol
{
public:
    void DetailFiles() { ReadCSVFiles(); }
    void SingleFile() { ReadCSV(); }
};

// ---- the generated files

void writeFile(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Bytes) != Bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(Path));
}

struct TFiles
{
    QString Acc, Chod, Voz, Nasl, Single;
};

// Accident i has vehicle 1, every second one vehicle 2 as well; the first
// 40 000 odd accidents a pedestrian; each accident two persons in vehicle 1.
TFiles generate(const QString& Folder, int Accidents)
{
    const QByteArray preamble = "Policie CR\nobdobi\n-\n";
    QByteArray acc = preamble + "p1;p2a;p2b;p6;p7;p9;p13a;p14;p36\n";
    QByteArray voz = preamble + "p1;id_vozidla;p44;p45a;p47\n";
    QByteArray chod = preamble + "p1;p29;p30;p33d\n";
    QByteArray nasl = preamble + "p1;id_vozidla;p59a;p59b;p59d\n";
    // "čas" in code page 852.
    QByteArray single = "p1;p2a;\x9F" "as;p6;p7;p9;p13a;p14;p36;p44\n";
    int pedestrians = 0;
    for (int i = 1; i <= Accidents; ++i) {
        const QByteArray id = "N" + QByteArray::number(i);
        const QByteArray n = QByteArray::number(i % 9 + 1);
        acc += id + ";" + QByteArray::number(i % 28 + 1) + ".2.2024;" + QByteArray::number(i % 2400) + ";" + n + ";" +
               n + ";" + n + ";0;" + QByteArray::number(i % 500) + ";" + QByteArray::number(i % 8) + "\n";
        single += id + ";" + QByteArray::number(i % 28 + 1) + ".2.2024;1230;" + n + ";" + n + ";" + n + ";0;" +
                  QByteArray::number(i % 500) + ";" + QByteArray::number(i % 8) + ";" + n + "\n";
        voz += id + ";1;" + n + ";" + n + ";85\n";
        if (i % 2 == 0)
            voz += id + ";2;" + n + ";" + n + ";99\n";
        if (i % 2 == 1 && pedestrians < Accidents * 2 / 5) {
            chod += id + ";" + n + ";" + n + ";70\n";
            ++pedestrians;
        }
        nasl += id + ";1;1;" + n + ";66\n" + id + ";1;2;" + n + ";64\n";
    }
    QDir().mkpath(Folder);
    const QDir d(Folder);
    TFiles f{d.filePath(QStringLiteral("nehody.csv")), d.filePath(QStringLiteral("chodci.csv")),
             d.filePath(QStringLiteral("vozidla.csv")), d.filePath(QStringLiteral("nasledky.csv")),
             d.filePath(QStringLiteral("single.csv"))};
    writeFile(f.Acc, acc);
    writeFile(f.Chod, chod);
    writeFile(f.Voz, voz);
    writeFile(f.Nasl, nasl);
    writeFile(f.Single, single);
    return f;
}

// ---- a fresh store for each run

struct TStore
{
    grfbench::TStore Base{Db};
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    QString Folder() const { return Base.Dir.path(); }

    bool Open()
    {
        Map->SetLayers(Layers);
        Layers->Grf->File = Base.Open(Grf);
        // The tables the baseline writes into, as the engine makes them.
        TIdaError error;
        const IDbFilePtr acc = TDaradDbFile::Open(Db, Grf, Grf + cNehPolSuffix, QString(), tNehodaPolDef::Fields(),
                                                  tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(),
                                                  cNehodaPolVersion, cNehodaPolRecordSize, true, error);
        if (!acc) {
            std::fprintf(stderr, "cannot open the accidents: %s\n", qPrintable(IdaErrorToStr(error)));
            return false;
        }
        acc->Close();
        for (const tSouboryPol k : {spChodci, spVozidla, spNasledky})
            if (const INehodaPolPtr t = TNehodaPol::Open(k, true, error)) {
                t->Close();
            } else {
                std::fprintf(stderr, "cannot open a detail table: %s\n", qPrintable(IdaErrorToStr(error)));
                return false;
            }
        return true;
    }
    void Close()
    {
        if (Layers->Grf->File)
            Layers->Grf->File->Close();
        Layers->Grf->File.reset();
        Map->SetLayers(nullptr);
    }
};

// ---- the baseline

QList<QList<QByteArray>> plainSplit(const QString& Path, int Skip)
{
    QFile f(Path);
    QList<QList<QByteArray>> rows;
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (int i = Skip; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            rows.append(lines[i].split(';'));
    return rows;
}

// Inserts each row's values (Columns from the row's fields, Extra bound
// after them) with one prepared statement.
bool insertRows(sqlite3* S, const char* Sql, const QList<QList<QByteArray>>& Rows,
                const std::function<void(sqlite3_stmt*, const QList<QByteArray>&, int)>& Bind)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(S, Sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare %s: %s\n", Sql, sqlite3_errmsg(S));
        return false;
    }
    for (int r = 1; r < Rows.size(); ++r) {
        Bind(st, Rows[r], r);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "cannot insert: %s\n", sqlite3_errmsg(S));
            sqlite3_finalize(st);
            return false;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return true;
}

void bindText(sqlite3_stmt* St, int Index, const QByteArray& Text)
{
    sqlite3_bind_text(St, Index, Text.constData(), int(Text.size()), SQLITE_TRANSIENT);
}

bool rawDetailRun(const QString& Folder, const TFiles& F)
{
    const auto acc = plainSplit(F.Acc, 3);
    const auto chod = plainSplit(F.Chod, 3);
    const auto voz = plainSplit(F.Voz, 3);
    const auto nasl = plainSplit(F.Nasl, 3);
    sqlite3* s = OpenRawStore(Folder, SQLITE_OPEN_READWRITE);
    if (!s)
        return false;
    sqlite3_exec(s, "BEGIN", nullptr, nullptr, nullptr);
    const auto num = [](const QByteArray& B) { return B.trimmed().toInt(); };
    bool ok = insertRows(s,
                         "INSERT INTO MAPA_NehPol (Kind, Level, Specif, Number, Id, Cas, DruhNehody, DruhSrazky, "
                         "Charakter, Usmrceno, CelkovaSkoda, DruhKomunikace) VALUES (1, 10, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         acc, [&](sqlite3_stmt* st, const QList<QByteArray>& r, int n) {
                             sqlite3_bind_int(st, 1, n);
                             bindText(st, 2, r.value(0));
                             sqlite3_bind_double(st, 3, 45000 + num(r.value(1).left(2)));
                             for (int c = 3; c <= 8; ++c)
                                 sqlite3_bind_int(st, c + 1, num(r.value(c)) * (c == 7 ? 100 : 1));
                         });
    ok = ok && insertRows(s, "INSERT INTO MAPA_NehVoz (Id, Id_Vozidla, DruhVozidla, VyrobniZnacka, RokVyroby) "
                             "VALUES (?, ?, ?, ?, ?)",
                          voz, [&](sqlite3_stmt* st, const QList<QByteArray>& r, int) {
                              bindText(st, 1, r.value(0));
                              for (int c = 1; c <= 4; ++c)
                                  sqlite3_bind_int(st, c + 1, num(r.value(c)));
                          });
    ok = ok && insertRows(s, "INSERT INTO MAPA_NehChod (Id, Id_Chod, KategorieChod, StavChod, RokNarozeniChod) "
                             "VALUES (?, 1, ?, ?, ?)",
                          chod, [&](sqlite3_stmt* st, const QList<QByteArray>& r, int) {
                              bindText(st, 1, r.value(0));
                              for (int c = 1; c <= 3; ++c)
                                  sqlite3_bind_int(st, c + 1, num(r.value(c)));
                          });
    ok = ok && insertRows(s, "INSERT INTO MAPA_NehNasl (Id, Id_Vozidla, Id_Nasl, OznacOsoby, BlizsiOznacOsoby, "
                             "RokNarozeniOsoby) VALUES (?, ?, ?, ?, ?, ?)",
                          nasl, [&](sqlite3_stmt* st, const QList<QByteArray>& r, int) {
                              bindText(st, 1, r.value(0));
                              for (int c = 1; c <= 4; ++c)
                                  sqlite3_bind_int(st, c + 1, num(r.value(c)));
                              sqlite3_bind_int(st, 6, num(r.value(4)));
                          });
    sqlite3_exec(s, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(s);
    return ok;
}

bool rawSingleRun(const QString& Folder, const TFiles& F)
{
    const auto rows = plainSplit(F.Single, 0);
    sqlite3* s = OpenRawStore(Folder, SQLITE_OPEN_READWRITE);
    if (!s)
        return false;
    sqlite3_exec(s, "BEGIN", nullptr, nullptr, nullptr);
    const auto num = [](const QByteArray& B) { return B.trimmed().toInt(); };
    const bool ok = insertRows(
        s,
        "INSERT INTO MAPA_NehPol (Kind, Level, Specif, Number, Id, Cas, DruhNehody, DruhSrazky, Charakter, "
        "Usmrceno, CelkovaSkoda, DruhKomunikace, DruhVozidla) VALUES (1, 10, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        rows, [&](sqlite3_stmt* st, const QList<QByteArray>& r, int n) {
            sqlite3_bind_int(st, 1, n);
            bindText(st, 2, r.value(0));
            sqlite3_bind_double(st, 3, 45000 + num(r.value(1).left(2)) + 0.5);
            for (int c = 3; c <= 9; ++c)
                sqlite3_bind_int(st, c + 1, num(r.value(c)) * (c == 7 ? 100 : 1));
        });
    sqlite3_exec(s, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(s);
    return ok;
}

// ---- the runs

// The controller's run of a road on a fresh store; -1 when it failed.
double controllerRun(const TFiles& F, bool Single)
{
    TStore store;
    if (!store.Open())
        return -1;
    auto c = std::make_shared<TBenchImport>();
    c->SetSourceFileName(Single ? F.Single : F.Acc);
    c->SetChodciFile(F.Chod);
    c->SetVozidlaFile(F.Voz);
    c->SetNasledkyFile(F.Nasl);
    const double ms = Millis([&] {
        if (Single)
            c->SingleFile();
        else
            c->DetailFiles();
        return c->Counts().NewRecords;
    });
    const bool ok = c->Completed();
    if (!ok)
        std::fprintf(stderr, "the import did not complete\n");
    store.Close();
    return ok ? ms : -1;
}

double rawRun(const TFiles& F, bool Single)
{
    TStore store;
    if (!store.Open())
        return -1;
    const QString folder = store.Folder();
    if (store.Layers->Grf->File)
        store.Layers->Grf->File->Close();
    const double ms = Millis([&] { return Single ? rawSingleRun(folder, F) : rawDetailRun(folder, F); });
    store.Close();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QuietMode = true;
    TProgressPresenterScope progress(std::make_shared<grfbench::TQuietProgress>());
    QTemporaryDir files;
    const TFiles small = generate(files.path() + QStringLiteral("/10k"), 10000);
    const TFiles large = generate(files.path() + QStringLiteral("/100k"), 100000);
    // "small": only the detail road of 10 000 accidents, for a profiler.
    if (argc > 1 && QByteArray(argv[1]) == "small") {
        std::printf("detail files, 10000 accidents: import %9.1f ms\n", controllerRun(small, false));
        return 0;
    }

    const double detail = controllerRun(large, false);
    const double detailRaw = rawRun(large, false);
    const double single = controllerRun(large, true);
    const double singleRaw = rawRun(large, true);
    const double detailSmall = controllerRun(small, false);
    if (detail < 0 || detailRaw < 0 || single < 0 || singleRaw < 0 || detailSmall < 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("detail files, 100000 accidents: import %9.1f ms  raw %8.1f ms  ratio %.2f\n", detail, detailRaw,
                detail / detailRaw);
    std::printf("single file, 100000 lines:      import %9.1f ms  raw %8.1f ms  ratio %.2f\n", single, singleRaw,
                single / singleRaw);
    std::printf("detail files: 10000 accidents %9.1f ms, 100000 accidents %9.1f ms (x%.1f)\n", detailSmall, detail,
                detail / detailSmall);
    return 0;
}
