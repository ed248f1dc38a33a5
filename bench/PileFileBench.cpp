// Reading a pile file by rectangle against fetching the same tile blocks by
// key with the raw SQLite C API, in the same run: a pile of 200 000 lines over
// 10 × 10 km, a window of 1920 × 1080 pixels at level 0 (0.25 m a pixel) and
// at the coarsest level (5 m a pixel), with the read cache emptied before
// each read (cold) and kept (warm).
//
// The fetch part is ReadRect asking for an object level that no part holds:
// the blocks are found, fetched and their part tables read, nothing decoded.
// Its ratio against the raw fetch is the figure to watch (target within
// 1.3×); the decoding of the same blocks is reported beside it. The raw
// fetch asks key by key, each statement in a read transaction of its own;
// ReadRect takes one for the tiles of a window, so a second ratio compares it
// with the raw fetch inside one read transaction too. Both
// connections read the store alike: mapped (1 GiB of address space) with a
// page cache of at most 64 MiB, the settings of every connection the engine
// opens (SqlFunctions.h); the engine's session is the program's, without a
// MaxRAM of its own.
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "kernel/grffiles/PileFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SqlFunctions.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// The pile's size; a first argument gives another (a quicker profile).
const int DefaultLines = BenchSize(200000, 200);
constexpr double Side = 10000;
// A read of the level-0 window takes a fraction of a millisecond, which a
// busy machine disturbs easily: the median of many rounds holds still.
constexpr int Rounds = 31;
constexpr int WindowW = 1920, WindowH = 1080;
const QString Db = QStringLiteral("PileBench");
const QString Tbl = QStringLiteral("Vodstvo");

std::shared_ptr<TPileLine> RandomLine(std::mt19937& Random, int Number)
{
    std::uniform_real_distribution<double> at(100, Side - 100), step(-15, 15);
    std::uniform_int_distribution<int> points(2, 6);
    TDynCoordFArray coords;
    TMapCoordF p(at(Random), at(Random));
    for (int k = points(Random); k > 0; --k) {
        coords.append(p);
        p = TMapCoordF(p.Y + step(Random), p.X + step(Random));
    }
    auto line = std::make_shared<TPileLine>();
    line->SetIdt(TGrfIdt::Make(2, uint16_t(1 + Number % 5), 0, Number));
    line->SetColor(TPaletteColor(Number % 7));
    line->SetDescription(coords);
    return line;
}

struct TWindow
{
    const char* Name;
    double PixelSize;
};

struct TTileKey
{
    uint32_t Y, X;
};

// The blocks of Keys at Level, fetched with the raw SQLite API. Kept out of
// line so that a profile shows it beside ReadRect.
[[gnu::noinline]] size_t FetchRaw(sqlite3_stmt* ByKey, int Level, const std::vector<TTileKey>& Keys,
                                  std::vector<QByteArray>& Blocks)
{
    Blocks.clear();
    for (const TTileKey& k : Keys) {
        sqlite3_bind_int(ByKey, 1, Level);
        sqlite3_bind_int64(ByKey, 2, k.Y);
        sqlite3_bind_int64(ByKey, 3, k.X);
        if (sqlite3_step(ByKey) == SQLITE_ROW)
            Blocks.emplace_back(static_cast<const char*>(sqlite3_column_blob(ByKey, 0)), sqlite3_column_bytes(ByKey, 0));
        else
            Blocks.emplace_back();
        sqlite3_reset(ByKey);
    }
    return Blocks.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int Lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultLines;
    QTemporaryDir dir;
    const auto ida = NewBenchDatabase(QStringLiteral("Local"), Db, dir.path());
    if (!ida)
        return 1;
    TIdaError error;
    IPileFilePtr file = TPileFile::Open(ida->SessionOpen(QStringLiteral("Local")), Db, Tbl, QString(), true, error);
    if (!file) {
        std::fprintf(stderr, "the pile file did not open: %s\n", qPrintable(IdaErrorToStr(error)));
        return 1;
    }
    auto& pile = dynamic_cast<TPileFile&>(*file);

    std::mt19937 random(17);
    const double writeMs = Millis([&] {
        bool ok = true;
        for (int i = 1; i <= Lines; ++i)
            ok = file->Write(RandomLine(random, i)) && ok;
        return ok && file->Flush();
    });
    std::printf("written: %d lines in %.0f ms, %lld pieces in %d blocks\n", Lines, writeMs,
                static_cast<long long>(file->GetGlobalInfo().Count), file->RecordCount());

    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(qPrintable(dir.filePath(EngineStoreFileName)), &raw,
                        SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "no raw connection: %s\n", sqlite3_errmsg(raw));
        return 1;
    }
    ApplyStoreSettings(raw);
    sqlite3_stmt* byKey = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT \"Data\" FROM \"Vodstvo\" WHERE \"Level\" = ?1 AND \"Y\" = ?2 AND \"X\" = ?3",
                           -1, &byKey, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "no raw statement: %s\n", sqlite3_errmsg(raw));
        return 1;
    }

    const TPileFileGlobalInfo info = file->GetGlobalInfo();
    const QList<uint16_t> allLevels{1, 2, 3, 4, 5};
    const QList<uint16_t> noLevel{999};
    const TPileKindArray kinds = MakePileKindArray({pkLine});
    for (const TWindow& w : {TWindow{"level 0", 0.25}, TWindow{"coarsest", 5.0}}) {
        const double h = WindowH * w.PixelSize, wd = WindowW * w.PixelSize;
        const TMapRectF rect{TMapCoordF(Side / 2 - h / 2, Side / 2 - wd / 2), TMapCoordF(Side / 2 + h / 2, Side / 2 + wd / 2), 0};
        const int level = TPileFile::ChooseLevel(info.ReducedLevels, w.PixelSize);
        const uint32_t t = info.ReducedLevels[level].TileSize;
        // The tile keys that ReadRect visits, for the raw fetch.
        std::vector<TTileKey> keys;
        for (int64_t yi = int64_t(rect.P1.Y * 1000) / (t * 1000); yi <= int64_t(rect.P2.Y * 1000) / (t * 1000); ++yi)
            for (int64_t xi = int64_t(rect.P1.X * 1000) / (t * 1000); xi <= int64_t(rect.P2.X * 1000) / (t * 1000); ++xi)
                keys.push_back({uint32_t(yi * t), uint32_t(xi * t)});
        std::vector<QByteArray> blocks;
        const auto rawFetch = [&] { return FetchRaw(byKey, level, keys, blocks); };
        // The same inside one read transaction, as ReadRect reads a window:
        // what is left of the ratio is the engine's own work per key.
        const auto rawFetchOneRead = [&] {
            sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
            const size_t n = FetchRaw(byKey, level, keys, blocks);
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            return n;
        };
        int64_t elements = 0;
        const auto count = [&](const IPileElementPtr&) { ++elements; };
        const auto read = [&](const QList<uint16_t>& Levels, bool Cold) {
            if (Cold)
                pile.ClearReadCache();
            return file->ReadRect(pmNone, QString(), Levels, kinds, w.PixelSize, rect, nullptr, count, nullptr, true);
        };
        const auto decodeOnly = [&] {
            for (const QByteArray& b : blocks)
                if (!b.isEmpty())
                    TPileFile::ReadBlock(b, &allLevels, kinds, nullptr, count, nullptr, {});
            return elements;
        };
        std::vector<double> rawMs, rawOneReadMs, coldFetch, warmFetch, coldFull, warmFull, decodeMs;
        for (int round = 0; round < Rounds; ++round) {
            rawMs.push_back(Millis(rawFetch));
            rawOneReadMs.push_back(Millis(rawFetchOneRead));
            decodeMs.push_back(Millis(decodeOnly));
            coldFetch.push_back(Millis([&] { return read(noLevel, true); }));
            read(noLevel, true);
            warmFetch.push_back(Millis([&] { return read(noLevel, false); }));
            coldFull.push_back(Millis([&] { return read(allLevels, true); }));
            read(allLevels, true);
            elements = 0;
            warmFull.push_back(Millis([&] { return read(allLevels, false); }));
        }
        int64_t bytes = 0;
        for (const QByteArray& b : blocks)
            bytes += b.size();
        std::printf("%s (level %d, %zu tiles, %lld block bytes, %lld elements):\n", w.Name, level, keys.size(),
                    static_cast<long long>(bytes), static_cast<long long>(elements));
        std::printf("  fetch cold: ReadRect %.2f ms, raw SQLite %.2f ms, %.2fx\n", Median(coldFetch), Median(rawMs),
                    Median(coldFetch) / Median(rawMs));
        std::printf("  fetch warm: ReadRect %.2f ms, raw SQLite %.2f ms, %.2fx\n", Median(warmFetch), Median(rawMs),
                    Median(warmFetch) / Median(rawMs));
        std::printf("  fetch cold against raw SQLite in one read transaction: %.2f ms, %.2fx\n", Median(rawOneReadMs),
                    Median(coldFetch) / Median(rawOneReadMs));
        std::printf("  decoding the blocks alone: %.2f ms; whole ReadRect cold %.2f ms, warm %.2f ms\n",
                    Median(decodeMs), Median(coldFull), Median(warmFull));
    }
    sqlite3_finalize(byKey);
    sqlite3_close(raw);
    file->Close();
    return 0;
}
