// The police accident import on a store in a temporary folder: a generated
// set of detail files (100 000 accidents without coordinates, 150 000
// vehicles, 40 000 pedestrians, 200 000 consequences) and a single file of
// 100 000 lines, each run through the controller (check pass, conversion,
// writes in one transaction), against the baseline of the same run: the same
// files read with a plain split and the same rows inserted with SQLite's
// prepared statements in one transaction. Prints the ratio of each road, and
// the detail road's time for 10 000 and 100 000 accidents, which should
// grow about linearly.
//
// The single file has the columns of a police export (every item the import
// reads, 45 of them) and every accident its point; its baseline inserts the
// rows the controller stored, points and spatial index included.
//
// Then the analyst's day: 20 000 accidents of the single file through the
// controller against the raw insert of the same rows, and the first screen
// of the accident analysis browser (its table up to date, the grid showing
// its first rows) over those 20 000 accidents against the same over 100, each
// the median of three runs. "day" as the argument runs only these.
#include "accidents/browsers/GrfAnalNeh.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/import/ImportNehodyPol.h"
#include "GrfBenchStore.h"
#include "BenchGrowth.h"
#include "BenchRawStore.h"
#include "BenchTableRows.h"
#include "BenchTiming.h"
#include "ImportBenchLayer.h"
#include "PoliceImportFiles.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/server/StandInServer.h"
#include "platform/engine/Engine.h"
#include "kernel/layers/grf/GrfAppInterface.h"

#include <QApplication>
#include <QDateTime>
#include <QTimeZone>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QScopeGuard>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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

// The detail files (PoliceImportFiles.h) and the single file of a police
// export of the same accidents.
TFiles generate(const QString& Folder, int Accidents)
{
    const policebench::TDetailFiles details = policebench::DetailFiles(Accidents);
    // The single file of a police export: every column the import reads,
    // the header in code page 852 as the police write it.
    const QByteArray single = policebench::SingleFile(Accidents);
    QDir().mkpath(Folder);
    const QDir d(Folder);
    TFiles f{d.filePath(QStringLiteral("nehody.csv")), d.filePath(QStringLiteral("chodci.csv")),
             d.filePath(QStringLiteral("vozidla.csv")), d.filePath(QStringLiteral("nasledky.csv")),
             d.filePath(QStringLiteral("single.csv"))};
    writeFile(f.Acc, details.Acc);
    writeFile(f.Chod, details.Chod);
    writeFile(f.Voz, details.Voz);
    writeFile(f.Nasl, details.Nasl);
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

// The rows a controller's run of the single file stored: the accidents'
// point objects and their records.
struct TStoredSingle
{
    grfbench::TStoredRows Objects;
    grfbench::TStoredRows Accidents;
};

TStoredSingle storedSingle(const QString& Folder)
{
    TStoredSingle stored;
    if (sqlite3* s = OpenRawStore(Folder)) {
        stored.Objects = grfbench::TStoredRows(s, Grf.toUtf8());
        stored.Accidents = grfbench::TStoredRows(s, (Grf + cNehPolSuffix).toUtf8());
        sqlite3_close(s);
    }
    return stored;
}

bool insertStored(sqlite3* S, const grfbench::TStoredRows& Rows)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(S, Rows.Insert.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare %s: %s\n", Rows.Insert.constData(), sqlite3_errmsg(S));
        return false;
    }
    bool ok = true;
    for (const grfbench::TStoredRow& row : Rows.Rows) {
        grfbench::BindStoredRow(st, row);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "cannot insert: %s\n", sqlite3_errmsg(S));
            ok = false;
            break;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return ok;
}

// The single file split plainly, and the rows the controller stored for it
// (its points with their spatial index, its records) inserted by prepared
// statements in one transaction.
bool rawSingleRun(const QString& Folder, const TFiles& F, const TStoredSingle& Stored)
{
    const auto rows = plainSplit(F.Single, 0);
    if (rows.size() != qsizetype(Stored.Accidents.Rows.size()) + 1) {
        std::fprintf(stderr, "the file has %lld lines, the controller stored %zu records\n",
                     static_cast<long long>(rows.size()), Stored.Accidents.Rows.size());
        return false;
    }
    sqlite3* s = OpenRawStore(Folder, SQLITE_OPEN_READWRITE);
    if (!s)
        return false;
    sqlite3_exec(s, "BEGIN", nullptr, nullptr, nullptr);
    const bool ok = insertStored(s, Stored.Objects) && insertStored(s, Stored.Accidents);
    sqlite3_exec(s, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(s);
    return ok;
}

// ---- the runs

// The controller's run of a road on a fresh store; -1 when it failed. The
// new records it wrote go to Written when given, the rows it stored to
// Stored, what the store holds after it to Counted, the process's peak of
// resident memory before those are read to Peak (kB). The single file's
// accidents all get their points.
double controllerRun(const TFiles& F, bool Single, int* Written = nullptr, TStoredSingle* Stored = nullptr,
                     policebench::TStoredAccidents* Counted = nullptr, long long* Peak = nullptr)
{
    TStore store;
    if (!store.Open())
        return -1;
    auto c = std::make_shared<TBenchImport>();
    c->SetSourceFileName(Single ? F.Single : F.Acc);
    c->SetChodciFile(F.Chod);
    c->SetVozidlaFile(F.Voz);
    c->SetNasledkyFile(F.Nasl);
    c->SetUzemi(Single);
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
    if (Written)
        *Written = ok ? c->Counts().NewRecords : 0;
    if (ok && Single && c->Counts().NewObjects != c->Counts().NewRecords) {
        std::fprintf(stderr, "the import made %d points for %d accidents\n", c->Counts().NewObjects,
                     c->Counts().NewRecords);
        return -1;
    }
    if (Peak)
        *Peak = karbo::test::PeakResidentKb();
    if (Stored)
        *Stored = storedSingle(store.Folder());
    if (Counted)
        *Counted = policebench::StoredAccidents(store.Folder());
    store.Close();
    return ok ? ms : -1;
}

// What the store holds after it goes to Counted when given.
double rawRun(const TFiles& F, bool Single, const TStoredSingle& Stored = {},
              policebench::TStoredAccidents* Counted = nullptr)
{
    TStore store;
    if (!store.Open())
        return -1;
    const QString folder = store.Folder();
    if (store.Layers->Grf->File)
        store.Layers->Grf->File->Close();
    bool ok = false;
    const double ms = Millis([&] { return ok = Single ? rawSingleRun(folder, F, Stored) : rawDetailRun(folder, F); });
    if (Counted)
        *Counted = policebench::StoredAccidents(folder);
    store.Close();
    return ok ? ms : -1;
}

// The server's answer to the time of a table's last change, from the store
// file itself as the application server gives it, so that the analysis
// browser finds its table up to date as it does in the program.
class TTimedAsc : public TStandInAsc
{
public:
    TTimedAsc(const std::shared_ptr<IidaManager>& Ida, const TStandInServerPtr& Server, const QString& Folder)
        : TStandInAsc(Ida, Server), FFolder(Folder)
    {
    }
    TDateTime GetTableTime(const QString&, const QString& TableName) override
    {
        std::shared_ptr<TEngineDatabase> store;
        qint64 msecs = 0;
        if (TEngineDatabase::Open(nullptr, akPath, FFolder, omReadOnly, EngineOpenTimeoutMs, store) ||
            store->TableChangeTime(TableName, msecs))
            return 0;
        return QDateTimeToDateTime(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()));
    }

private:
    QString FFolder;
};

// The single file imported into a fresh store that has the section and node
// tables the analysis needs; then the analysis browser opened once to build
// its table and Rounds times measured, each from its command until its grid
// shows rows, when it is closed. The median in ms (-1 when a run failed) and
// the rows of the first screen in Rows.
double analysisFirstScreen(const TFiles& F, int Rounds, int& Rows)
{
    TStore store;
    if (!store.Open())
        return -1;
    const auto done = qScopeGuard([&store] { store.Close(); });
    Map->SetAsc(std::make_shared<TTimedAsc>(store.Base.Ida, std::make_shared<TStandInServer>(store.Base.Application),
                                            store.Folder()));
    TIdaError error;
    for (const IDbFilePtr& t :
         {TDaradDbFile::Open(Db, Grf, Grf + cUsekSuffix, QString(), tUsekDef::UsekFieldDef(), tUsekDef::UsekIndexDef(),
                             tUsekDef::UsekWizardDef(), cUsekVersion, cUsekRecordSize, true, error),
          TDaradDbFile::Open(Db, Grf, Grf + cUzelSuffix, QString(), tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(),
                             tUzelDef::UzelWizardDef(), cUzelVersion, cUzelRecordSize, true, error)}) {
        if (!t) {
            std::fprintf(stderr, "cannot open a network table: %s\n", qPrintable(IdaErrorToStr(error)));
            return -1;
        }
        t->Close();
    }
    auto c = std::make_shared<TBenchImport>();
    c->SetSourceFileName(F.Single);
    c->SetUzemi(true);
    c->SingleFile();
    if (!c->Completed()) {
        std::fprintf(stderr, "the import did not complete\n");
        return -1;
    }
    std::vector<double> ms;
    for (int round = 0; round <= Rounds; ++round) {
        QElapsedTimer clock;
        double shown = -1;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* form = qobject_cast<TfrmBrwAnalNeh*>(QApplication::activeModalWidget());
            if (!form || !form->isVisible() || !form->IdaBrowser->model() ||
                form->IdaBrowser->model()->rowCount() == 0)
                return;
            shown = clock.nsecsElapsed() / 1e6;
            Rows = form->IdaBrowser->model()->rowCount();
            form->reject();
        });
        poll.start();
        clock.start();
        TfrmBrwAnalNeh::Execute();
        poll.stop();
        if (shown < 0) {
            std::fprintf(stderr, "the analysis browser showed no rows\n");
            return -1;
        }
        // The first opening builds the table; the measured ones find it up to date.
        if (round > 0)
            ms.push_back(shown);
    }
    return Median(ms);
}

// The analyst's day lines; false when a run failed.
bool analystDay(const QString& Folder)
{
    constexpr int rounds = 3;
    const TFiles day = generate(Folder + QStringLiteral("/20k"), 20000);
    const TFiles few = generate(Folder + QStringLiteral("/100"), 100);
    std::vector<double> import, raw;
    TStoredSingle stored;
    for (int round = 0; round < rounds; ++round) {
        import.push_back(controllerRun(day, true, nullptr, round == 0 ? &stored : nullptr));
        raw.push_back(rawRun(day, true, stored));
    }
    int rowsMany = 0, rowsFew = 0;
    const double many = analysisFirstScreen(day, rounds, rowsMany);
    const double small = analysisFirstScreen(few, rounds, rowsFew);
    if (*std::min_element(import.begin(), import.end()) < 0 || *std::min_element(raw.begin(), raw.end()) < 0 ||
        many < 0 || small < 0) {
        std::fprintf(stderr, "a run of the analyst's day failed\n");
        return false;
    }
    std::printf("single file with points, 20000 lines: import %9.1f ms  raw %8.1f ms  ratio %.2f (median of %d)\n",
                Median(import), Median(raw), Median(import) / Median(raw), rounds);
    std::printf("analysis browser, first screen:  20000 accidents %8.1f ms (%d rows)  100 accidents %8.1f ms (%d rows)  "
                "ratio %.2f (median of %d)\n",
                many, rowsMany, small, rowsFew, many / small, rounds);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietMode = true;
    TProgressPresenterScope progress(std::make_shared<grfbench::TQuietProgress>());
    QTemporaryDir files;
    if (argc > 1 && QByteArray(argv[1]) == "day")
        return analystDay(files.path()) ? 0 : 1;
    // "once N": the single file of N accidents with their points through
    // the controller alone, for the growth benchmark.
    if (argc > 2 && QByteArray(argv[1]) == grfbench::OnceArgument) {
        const int count = QByteArray(argv[2]).toInt();
        const TFiles once = generate(files.path() + QStringLiteral("/once"), count);
        return grfbench::RunOnce(count, [&] {
            int written = 0;
            controllerRun(once, true, &written);
            return written;
        });
    }
    // "controller FILE": the single file FILE through the controller alone
    // on a fresh store, for the dialog's benchmark: "controller <ms> <records
    // stored> <points stored> <peak kB>" (the process's peak before the
    // count, which reads the whole store).
    if (argc > 2 && QByteArray(argv[1]) == "controller") {
        TFiles given;
        given.Single = QString::fromLocal8Bit(argv[2]);
        policebench::TStoredAccidents counted{-1, -1};
        long long peak = -1;
        const double ms = controllerRun(given, true, nullptr, nullptr, &counted, &peak);
        if (ms < 0)
            return 1;
        std::printf("controller %.1f %lld %lld %lld\n", ms, counted.Records, counted.Points, peak);
        return 0;
    }
    // "detail-controller FOLDER" and "detail-raw FOLDER": the detail files
    // of FOLDER (nehody.csv, chodci.csv, vozidla.csv, nasledky.csv) through
    // the controller alone, or the baseline, on a fresh store, for the
    // dialog's benchmark: "detail-controller|detail-raw <ms> <records stored>
    // <detail rows stored>".
    if (argc > 2 && (QByteArray(argv[1]) == "detail-controller" || QByteArray(argv[1]) == "detail-raw")) {
        const bool raw = QByteArray(argv[1]) == "detail-raw";
        const QDir d(QString::fromLocal8Bit(argv[2]));
        const TFiles given{d.filePath(QStringLiteral("nehody.csv")), d.filePath(QStringLiteral("chodci.csv")),
                           d.filePath(QStringLiteral("vozidla.csv")), d.filePath(QStringLiteral("nasledky.csv")),
                           QString()};
        policebench::TStoredAccidents counted{-1, -1, -1};
        const double ms = raw ? rawRun(given, false, {}, &counted) : controllerRun(given, false, nullptr, nullptr, &counted);
        if (ms < 0)
            return 1;
        std::printf("%s %.1f %lld %lld\n", argv[1], ms, counted.Records, counted.Details);
        return 0;
    }
    // "small [N]": only the detail road of 10 000 (N) accidents, for a profiler.
    if (argc > 1 && QByteArray(argv[1]) == "small") {
        const int count = argc > 2 ? QByteArray(argv[2]).toInt() : 10000;
        const TFiles few = generate(files.path() + QStringLiteral("/small"), count);
        std::printf("detail files, %d accidents: import %9.1f ms\n", count, controllerRun(few, false));
        return 0;
    }
    const TFiles small = generate(files.path() + QStringLiteral("/10k"), 10000);
    const TFiles large = generate(files.path() + QStringLiteral("/100k"), 100000);

    const double detail = controllerRun(large, false);
    const double detailRaw = rawRun(large, false);
    TStoredSingle stored;
    const double single = controllerRun(large, true, nullptr, &stored);
    const double singleRaw = rawRun(large, true, stored);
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
    return analystDay(files.path()) ? 0 : 1;
}
