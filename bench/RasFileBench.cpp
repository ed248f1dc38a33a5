// The tiled raster store reading a window of 20 × 20 tiles of a table of
// 10 000 tiles (100 × 100 PNG tiles of 10 m) cold, through a freshly opened
// file whose read cache is empty, against the same 400 key look-ups done
// with SQLite's C API on the store file, and the warm pass of the same
// window again through the same file. Five rounds, the two sides taking
// turns to go first; prints the medians and the ratio of the cold read to the raw
// look-ups (the aim is within 1.5x). The ring of 64 cached keys holds only
// the last part of a 400-tile window, so the warm pass reads most keys again.
#include "BenchRawStore.h"
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/layers/raster/RasFile.h"
#include "support/StandInWorld.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {

constexpr int Side = 100;
constexpr uint32_t TileSize = 10;
constexpr int Window = 20;
constexpr int Rounds = 5;
const QString CfgDb = QStringLiteral("KarboCfg");
const QString RasDb = QStringLiteral("RasDb");
const QString Table = QStringLiteral("Ortofoto");

IStreamPtr Picture(int I)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(I % 360, 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::make_shared<TMemoryIStream>(bytes);
}

TRasFilePtr OpenFile(karbo::test::TStandInWorld<>& World)
{
    TIdaError error;
    return TRasFile::Open(World.Ida, TIdaFullName::Make(RasDb, Table, QString()), false, error);
}

// The window's keys looked up one by one on the store file.
int RawLookups(sqlite3* Raw, int Found = 0)
{
    sqlite3_stmt* s = nullptr;
    const QByteArray sql =
        QStringLiteral("SELECT \"Tile\" FROM \"%1\" WHERE \"Level\" = ? AND \"Y\" = ? AND \"X\" = ?").arg(Table).toUtf8();
    if (sqlite3_prepare_v2(Raw, sql.constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "the raw look-up cannot be prepared: %s\n", sqlite3_errmsg(Raw));
        return -1;
    }
    for (int r = 0; r < Window; ++r)
        for (int c = 0; c < Window; ++c) {
            sqlite3_bind_int(s, 1, 0);
            sqlite3_bind_int64(s, 2, int64_t(40 + r) * TileSize);
            sqlite3_bind_int64(s, 3, int64_t(40 + c) * TileSize);
            if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_bytes(s, 0) > 0)
                ++Found;
            sqlite3_reset(s);
        }
    sqlite3_finalize(s);
    return Found;
}

int ReadWindow(const TRasFilePtr& File)
{
    int found = 0;
    // Just inside the window's outer tiles, so that exactly 20 x 20 meet it.
    const TMapRectF rect{TMapCoordF(40 * TileSize + 0.5, 40 * TileSize + 0.5),
                         TMapCoordF((40 + Window) * TileSize - 0.5, (40 + Window) * TileSize - 0.5), 0};
    File->ReadRect(pmNone, QString(), 0, TileSize, rect, [&found](const TRasFileRec& T) {
        if (T.Tile)
            ++found;
    });
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    karbo::test::TStandInWorld<> world(QStringLiteral("Karbolinex"), CfgDb);
    world.App.AppDbName = RasDb;
    if (!world.Start({CfgDb, RasDb}))
        return 1;
    world.Install();
    {
        TIdaError error;
        const TRasFilePtr file = TRasFile::Open(world.Ida, TIdaFullName::Make(RasDb, Table, QString()), true, error);
        if (!file) {
            std::fprintf(stderr, "the raster table cannot be made\n");
            return 1;
        }
        file->SetLevels({{0, 0.625, TileSize}});
        file->SetRect({TMapCoordF(0, 0), TMapCoordF(Side * TileSize, Side * TileSize), 0});
        for (int r = 0; r < Side; ++r)
            for (int c = 0; c < Side; ++c) {
                TRasFileRec t;
                t.Y = int32_t(r * TileSize);
                t.X = int32_t(c * TileSize);
                t.Tile = Picture(r * Side + c);
                if (!file->WriteTile(t)) {
                    std::fprintf(stderr, "a tile cannot be written\n");
                    return 1;
                }
            }
    }
    sqlite3* raw = OpenRawStore(world.DatabaseDir(RasDb));
    if (!raw)
        return 1;
    std::vector<double> coldMs, rawMs, warmMs;
    int cold = 0, looked = 0, warm = 0;
    for (int round = 0; round < Rounds; ++round) {
        const TRasFilePtr file = OpenFile(world);
        if (!file)
            return 1;
        // The side that goes first meets the colder pages: they take turns.
        if (round % 2 == 0) {
            coldMs.push_back(Millis([&] { return cold = ReadWindow(file); }));
            rawMs.push_back(Millis([&] { return looked = RawLookups(raw); }));
        } else {
            rawMs.push_back(Millis([&] { return looked = RawLookups(raw); }));
            coldMs.push_back(Millis([&] { return cold = ReadWindow(file); }));
        }
        warmMs.push_back(Millis([&] { return warm = ReadWindow(file); }));
        file->Close();
    }
    sqlite3_close(raw);
    if (cold != Window * Window || looked != cold || warm != cold) {
        std::fprintf(stderr, "the sides disagree: cold %d, raw %d, warm %d tiles\n", cold, looked, warm);
        return 1;
    }
    const double c = Median(coldMs), r = Median(rawMs), w = Median(warmMs);
    std::printf("ReadRect of %d x %d tiles of a %d-tile table: cold %.2f ms, raw SQLite look-ups %.2f ms "
                "(ratio %.2fx, aim 1.5x), warm %.2f ms\n",
                Window, Window, Side * Side, c, r, r > 0 ? c / r : 0.0, w);
    world.Stop();
    return 0;
}
