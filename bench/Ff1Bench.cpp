// Reading an older graphic file: ReadObjects over 100 000 entities (lines of
// one or three data rows), against a raw scan of the same data rows in key
// order through the SQLite C API on the same store file, in the same run.
// The conversion of the entities into graphic objects is timed on its own
// over entities read beforehand, and taken off ReadObjects' time to give
// the read part. Three rounds; prints the medians and the ratio of the read
// part to the raw scan (aim: within 2x).
#include "BenchDatabase.h"
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/display/MapInterface.h"
#include "kernel/grffiles/FF1GrfFile.h"
#include "kernel/objects/GrfObjectClasses.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

const int Entities = BenchSize(100000, 100);
constexpr int Rounds = 3;
const QString Session = QStringLiteral("Bench");
const QString Db = QStringLiteral("Ff1");
const QString Table = QStringLiteral("Mapa");

// Every tenth line has 60 points in the 8-byte form (three rows), the rest
// 15 points packed into one row.
tObjectVarRec lineOf(int I)
{
    tObjectVarRec e;
    e.Id = {255, uint8_t(1 + I % 5), QStringLiteral("L"), I};
    const int points = I % 10 == 0 ? 60 : 15;
    const int32_t step = I % 10 == 0 ? 400000 : 50;
    QList<SourType> p;
    const int32_t x0 = 60000000 + (I % 1000) * 1000, y0 = 110000000 + (I / 1000) * 1000;
    for (int k = 0; k < points; ++k)
        p << SourType{x0 + k * step, y0 + (k % 2) * step};
    e.Meze = {x0 + (points - 1) * step, y0 + step, x0, y0};
    e.DispHdr = {0x21, uint8_t(I % 16), 1};
    e.TextPopis = QByteArrayLiteral("Hranice");
    e.DTime = 0x5A2B6000;
    e.SetPoints(p);
    return e;
}

long long rawScan(sqlite3* Raw)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(Raw,
                       "SELECT * FROM Mapa ORDER BY ID_DRUH, ID_VRSTVA, ID_SPECIF COLLATE CZ, ID_CISLO, PORADI",
                       -1, &s, nullptr);
    long long touched = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        touched += TouchColumns(s) + 1;
    sqlite3_finalize(s);
    return touched;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QuietMode = true;
    RegisterGrfObjectClasses();
    RegisterDefinitionClasses();
    QTemporaryDir dir;
    const auto ida = NewBenchDatabase(Session, Db, dir.path());
    if (!ida)
        return 1;
    ida->SetDefaultSession(Session);
    Map = TMapInterface::Create();
    Map->SetIda(ida);
    tFF1Error error = ffOK;
    auto file = std::dynamic_pointer_cast<TFF1GrfFile>(TFF1GrfFile::Open(Session, Db, Table, true, error));
    if (!file) {
        std::fprintf(stderr, "cannot create the file: %s\n", qPrintable(FF1ErrorText(error)));
        return 1;
    }
    for (int i = 1; i <= Entities; ++i)
        if (!file->ObjectInsert(lineOf(i))) {
            std::fprintf(stderr, "cannot write entity %d\n", i);
            return 1;
        }
    file.reset();
    file = std::dynamic_pointer_cast<TFF1GrfFile>(TFF1GrfFile::Open(Session, Db, Table, false, error));
    sqlite3* raw = OpenRawStore(dir.path());
    if (!file || !raw)
        return 1;

    // The entities as read, for timing their conversion alone.
    std::vector<tObjectVarRec> read(Entities);
    for (int i = 1; i <= Entities; ++i)
        if (!file->ObjectRead(lineOf(i).Id, read[size_t(i - 1)])) {
            std::fprintf(stderr, "cannot read entity %d\n", i);
            return 1;
        }

    std::vector<double> readMs, convertMs, rawMs;
    for (int round = 0; round < Rounds; ++round) {
        rawMs.push_back(Millis([&] { return rawScan(raw); }));
        long long objects = 0;
        readMs.push_back(Millis([&] {
            return file->ReadObjects([&](const IMapObjectPtr& Obj) { objects += Obj != nullptr; }, nullptr, pmNone,
                                     QString(), QString(), true);
        }));
        if (objects != Entities) {
            std::fprintf(stderr, "ReadObjects gave %lld objects\n", objects);
            return 1;
        }
        convertMs.push_back(Millis([&] {
            long long n = 0;
            for (const tObjectVarRec& e : read)
                n += file->GetGrfObj(&e) != nullptr;
            return n;
        }));
        std::printf("  round %d: ReadObjects %.1f ms (conversion %.1f ms) / raw SQLite %.1f ms\n", round + 1,
                    readMs.back(), convertMs.back(), rawMs.back());
    }
    const double readPart = Median(readMs) - Median(convertMs);
    std::printf("ReadObjects over %d entities: %.1f ms, of which conversion %.1f ms; read part %.1f ms; raw SQLite "
                "scan of the data rows %.1f ms; ratio %.2f (target 2)\n",
                Entities, Median(readMs), Median(convertMs), readPart, Median(rawMs), readPart / Median(rawMs));
    sqlite3_close(raw);
    file.reset();
    Map.reset();
    return 0;
}
