// The raster layer drawing a 1920 × 1080 window of a 16 384 × 16 384 pixel
// image kept as a raster store of 256-pixel JPEG tiles in four levels (1, 2,
// 4 and 8 m a pixel), onto an offscreen image at level 0, cold (a fresh
// configuration and store, nothing cached) and warm (the same window again),
// against gdal_translate cutting the same window (-srcwin) out of the same
// image kept as a tiled, JPEG-compressed GeoTIFF with 256-pixel blocks into
// an uncompressed BMP. The image is a pattern computed per pixel, so that
// neither side ever holds it whole: the store's tiles are rendered one by
// one, and gdal_translate reads it from a PPM file written row by row (its
// conversion to the GeoTIFF is not timed). Three rounds; prints the medians
// and the ratios (the aim: the cold draw within 1.5x of gdal_translate).
// gdal_translate comes with gdal-bin (scripts/setup.sh); without it the
// bench says so and stops. With --out FILE the drawn window is saved as PNG.
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/raster/LayerRas.h"
#include "support/StandInWorld.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <vector>

namespace {

const int ImageSide = BenchSize(16384, 2048);
constexpr int TilePixels = 256;
constexpr int Levels = 4;
constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int Rounds = 3;
const QString CfgDb = QStringLiteral("KarboCfg");
const QString RasDb = QStringLiteral("RasDb");
const QString Table = QStringLiteral("Ortofoto");

// The image's pixel at column X, row Y (row 0 at the top, which is the
// largest map Y).
QRgb Pixel(int X, int Y)
{
    const int r = (X * 7 + Y * 3) & 255;
    const int g = ((X >> 4) ^ (Y >> 4)) & 1 ? 200 : 60;
    const int b = (X / 64 + Y / 64) * 37 & 255;
    return qRgb(r, g, b);
}

class TImageCanvas : public TMapCanvasGdi
{
public:
    explicit TImageCanvas(QImage* Image) : TMapCanvasGdi(Image->width(), Image->height())
    {
        Attach(new QPainter(Image), true);
    }
};

bool WriteStore(karbo::test::TStandInWorld<>& World)
{
    TIdaError error;
    const TRasFilePtr file = TRasFile::Open(World.Ida, TIdaFullName::Make(RasDb, Table, QString()), true, error);
    if (!file)
        return false;
    TRasLevels levels;
    for (int l = 0; l < Levels; ++l)
        levels << TRasLevel{uint8_t(l), double(1 << l), uint32_t(TilePixels << l)};
    file->SetLevels(levels);
    file->SetRect({TMapCoordF(0, 0), TMapCoordF(ImageSide, ImageSide), 0});
    QImage tile(TilePixels, TilePixels, QImage::Format_RGB32);
    for (int l = 0; l < Levels; ++l) {
        const int step = 1 << l;
        const int tiles = ImageSide / (TilePixels << l);
        for (int ty = 0; ty < tiles; ++ty)
            for (int tx = 0; tx < tiles; ++tx) {
                // Tile (ty, tx) covers map Y from ty * T; its top row is the
                // highest Y, that is the image row nearest the top.
                for (int i = 0; i < TilePixels; ++i) {
                    const int imageRow = ImageSide - 1 - (ty * TilePixels + (TilePixels - 1 - i)) * step;
                    auto* line = reinterpret_cast<QRgb*>(tile.scanLine(i));
                    for (int j = 0; j < TilePixels; ++j)
                        line[j] = Pixel((tx * TilePixels + j) * step, imageRow);
                }
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                tile.save(&buffer, "JPG", 85);
                TRasFileRec rec;
                rec.Level = uint8_t(l);
                rec.Y = ty * (TilePixels << l);
                rec.X = tx * (TilePixels << l);
                rec.Tile = std::make_shared<TMemoryIStream>(bytes);
                if (!file->WriteTile(rec))
                    return false;
            }
    }
    return true;
}

bool WritePpm(const QString& Name)
{
    QFile f(Name);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("P6\n%1 %1\n255\n").arg(ImageSide).toLatin1());
    QByteArray row(ImageSide * 3, 0);
    for (int y = 0; y < ImageSide; ++y) {
        for (int x = 0; x < ImageSide; ++x) {
            const QRgb p = Pixel(x, y);
            row[3 * x] = char(qRed(p));
            row[3 * x + 1] = char(qGreen(p));
            row[3 * x + 2] = char(qBlue(p));
        }
        if (f.write(row) != row.size())
            return false;
    }
    return true;
}

bool Run(const QString& Program, const QStringList& Arguments)
{
    QProcess p;
    p.start(Program, Arguments);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(Program), p.readAllStandardError().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString out;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QStringLiteral("--out"))
            out = QString::fromLocal8Bit(argv[i + 1]);
    const QString gdal = QStandardPaths::findExecutable(QStringLiteral("gdal_translate"));
    if (gdal.isEmpty()) {
        std::printf("gdal_translate is missing (gdal-bin, installed by scripts/setup.sh): nothing to compare with\n");
        return 0;
    }
    karbo::test::TStandInWorld<> world(QStringLiteral("Karbolinex"), CfgDb);
    world.App.AppDbName = RasDb;
    if (!world.Start({CfgDb, RasDb}) || !world.LogIn({{7, QStringLiteral("user7")}}, 7))
        return 1;
    world.Install();
    karbo::test::TempDir dir;
    const QString ppm = dir.file(QStringLiteral("image.ppm")), tif = dir.file(QStringLiteral("image.tif"));
    if (!WriteStore(world) || !WritePpm(ppm) ||
        !Run(gdal, {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("GTiff"), QStringLiteral("-co"),
                    QStringLiteral("TILED=YES"), QStringLiteral("-co"), QStringLiteral("BLOCKXSIZE=256"),
                    QStringLiteral("-co"), QStringLiteral("BLOCKYSIZE=256"), QStringLiteral("-co"),
                    QStringLiteral("COMPRESS=JPEG"), QStringLiteral("-co"), QStringLiteral("JPEG_QUALITY=85"), ppm,
                    tif}))
        return 1;
    QFile::remove(ppm);
    // The window about the image's middle: 1 m a pixel, level 0.
    const TMapCoordF centre(ImageSide / 2 + 100.5, ImageSide / 2 + 300.5);
    const int col = ImageSide / 2 + 300 - Width / 2, row = ImageSide / 2 - 100 - Height / 2;
    const QString bmp = dir.file(QStringLiteral("window.bmp"));
    std::vector<double> coldMs, warmMs, gdalMs;
    QImage image(Width, Height, QImage::Format_ARGB32);
    for (int round = 0; round < Rounds; ++round) {
        auto layer = std::make_shared<TLayerRAS>();
        const TLayerRasCfgPtr cfg = TLayerConfig::Create<TLayerRasCfg>();
        layer->SetCfg(cfg);
        cfg->FileAdd(true, Table, QString());
        const auto store = TMapCfgStorage::Create();
        store->WriteMapWindowCheck(QStringLiteral("S"), QStringLiteral("Draw"), {true, true, true, true});
        store->WriteBoolean(QStringLiteral("S\\File-") + Table, QStringLiteral("Use"), true);
        cfg->LoadConfiguration(store, QStringLiteral("S"));
        const auto draw = [&] {
            image.fill(Qt::white);
            TImageCanvas canvas(&image);
            canvas.Projection()->SetProjection(25.4, centre, 1000, 0);
            return layer->Draw(twPaint, 0, canvas);
        };
        coldMs.push_back(Millis(draw));
        warmMs.push_back(Millis(draw));
        gdalMs.push_back(Millis([&] {
            return Run(gdal, {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("BMP"),
                              QStringLiteral("-srcwin"), QString::number(col), QString::number(row),
                              QString::number(Width), QString::number(Height), tif, bmp});
        }));
    }
    if (!out.isEmpty())
        image.save(out, "PNG");
    const double c = Median(coldMs), w = Median(warmMs), g = Median(gdalMs);
    std::printf("raster layer draw of %d x %d at level 0: cold %.1f ms, warm %.1f ms; gdal_translate -srcwin to BMP "
                "%.1f ms; cold/gdal %.2fx (aim 1.5x), warm/gdal %.2fx\n",
                Width, Height, c, w, g, g > 0 ? c / g : 0.0, g > 0 ? w / g : 0.0);
    world.Stop();
    return 0;
}
