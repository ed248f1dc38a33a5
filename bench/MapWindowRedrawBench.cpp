// A full redraw of the map window (RedrawMap) over a graphic file of
// 1 000 000 short lines (two to five points, steps of up to 60 m, in a
// square of 50 km, one palette colour, one level), written through the
// graphic-file API, drawn through the real graphic-file layer, layer
// manager, paint manager and process control with the antialiased quality,
// at 1 024 × 768 and at 1 920 × 1 080 pixels.
//
// Against a floor measured in the same run: the same rows read from the
// same store file through the SQLite C API (a plain scan of the table at the
// whole extent, the R*Tree query for a small view), their points decoded
// from the stored bytes and drawn with a bare antialiased QPainter onto a
// QImage of the same size, and against the bare filling of such an image
// (the least that any redraw costs).
//
// Views per size: the whole extent, and street-level views of 1 km ×
// 0.75 km at 1 024 × 768 (about 350 lines; the same scale at the larger
// size shows more). The file is made once per run (the time is printed);
// GRFBENCH_OBJECTS runs a smaller file of the same density. Three rounds; in
// each, the floor and the window of every view run one after the other.
// Prints the medians, the ratios, and the pixels in which the window's
// picture and the floor's differ.
#include "BenchTiming.h"
#include "GrfBenchObjects.h"
#include "ShpBenchLines.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/display/ProcessControl.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

const QString Table = QStringLiteral("Ulice");
constexpr uint16_t LineLevel = 1;
constexpr TPaletteColor LineColour = TPaletteColor(1);
const int Objects = grfbench::ObjectCount();
const double Side = grfbench::StreetSide(Objects);
constexpr double Origin = grfbench::StreetOrigin;
// At 25.4 dpi a pixel is a millimetre of the scale: 1 024 pixels over 1 km.
constexpr double StreetScale = 1000.0 * 1000 / 1024;
constexpr int Streets = 20;

// The dispatcher as the window asks it: no mode runs.
class TIdleOmd : public IMapOMD
{
public:
    void RefreshCfg() override {}
};

// The store of the lines, with one level and the default palette.
struct TLineStore : grfbench::TStore
{
    TLineStore() : TStore(QStringLiteral("Bench"))
    {
        RegisterDefinitionClasses();
        RegisterGrfObjectClasses();
        IGrfFilePtr file = Open(Table);
        grfbench::WriteLevelsAndPalette(file, LineLevel);
        if (qEnvironmentVariableIsSet("GRFBENCH_BY_SHP_IMPORT")) {
            // The same lines, brought in from a shapefile through the
            // import: the redraw right after an import.
            const QString shp = Dir.filePath(QStringLiteral("ulice.shp"));
            QElapsedTimer clock;
            clock.start();
            const int written = grfbench::WriteStreetShapefile(shp, Objects, Side, 89)
                                    ? grfbench::ImportStreetShapefile(shp, file, Db, LineLevel)
                                    : -1;
            if (written != Objects) {
                std::fprintf(stderr, "the shapefile import wrote %d of %d lines\n", written, Objects);
                std::exit(1);
            }
            std::printf("the lines imported from a shapefile in %.0f ms\n", double(clock.elapsed()));
        } else {
            QRandomGenerator rnd(89);
            Fill(file, Objects, [&](int I) { return grfbench::MakeStreetLine(I, Side, rnd); });
        }
        file->Close();
    }
};

// Map point to pixel of a view without rotation, taken from the projection.
struct TAffine
{
    double X0 = 0, Y0 = 0, Px = 0, Py = 0, PxX = 0, PyX = 0, PxY = 0, PyY = 0;
    explicit TAffine(const IMapProjection& Pr)
    {
        const TMapCoordF c = Pr.Center();
        const TPointF o = Pr.TransformR2WF(c);
        const TPointF ox = Pr.TransformR2WF(TMapCoordF(c.Y, c.X + 1000));
        const TPointF oy = Pr.TransformR2WF(TMapCoordF(c.Y + 1000, c.X));
        X0 = c.X, Y0 = c.Y, Px = o.X, Py = o.Y;
        PxX = (ox.X - o.X) / 1000, PyX = (ox.Y - o.Y) / 1000;
        PxY = (oy.X - o.X) / 1000, PyY = (oy.Y - o.Y) / 1000;
    }
    // Y and X in stored millimetres.
    QPointF At(uint32_t Y, uint32_t X) const
    {
        const double dx = X / 1000.0 - X0, dy = Y / 1000.0 - Y0;
        return {Px + dx * PxX + dy * PxY, Py + dx * PyX + dy * PyY};
    }
};

// The points of a stored line: the description section comes first, as
// these objects carry no other data before it.
bool DecodeLine(const uint8_t* Data, int Size, const TAffine& A, QPolygonF& Shape)
{
    const uint8_t* p = Data;
    const uint8_t* end = Data + Size;
    Shape.clear();
    if (end - p < 4 || p[0] != 241)
        return false;
    uint16_t elements = 0;
    std::memcpy(&elements, p + 2, 2);
    p += 4;
    for (int e = 0; e < elements; ++e) {
        uint16_t points = 0;
        if (end - p < 2)
            return false;
        std::memcpy(&points, p, 2);
        p += 2;
        if (end - p < ptrdiff_t(points) * 8)
            return false;
        for (int i = 0; i < points; ++i, p += 8) {
            uint32_t y = 0, x = 0;
            std::memcpy(&y, p, 4);
            std::memcpy(&x, p + 4, 4);
            Shape.append(A.At(y, x));
        }
    }
    return true;
}

// The floor: the store file through the C API.
struct TFloor : grfbench::TRawStore
{
    sqlite3_stmt* Scan = nullptr;
    sqlite3_stmt* Query = nullptr;
    int DataColumn = -1;

    explicit TFloor(const QString& Folder) : TRawStore(Folder)
    {
        const QByteArray scan = "SELECT Kind, Level, Data FROM \"" + Table + "\"";
        if (Table.isEmpty() || sqlite3_prepare_v2(Db, scan.constData(), -1, &Scan, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(Db, RectQuery().constData(), -1, &Query, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "the store's table was not found: %s\n", sqlite3_errmsg(Db));
            std::exit(1);
        }
        for (int k = 0; k < sqlite3_column_count(Query); ++k)
            if (std::strcmp(sqlite3_column_name(Query, k), "Data") == 0)
                DataColumn = k;
    }
    ~TFloor()
    {
        sqlite3_finalize(Scan);
        sqlite3_finalize(Query);
    }
};

struct TBench
{
    TLineStore Store;
    grfbench::TDrawnLayer Layer{Table, true};
    TFloor Floor{Store.Dir.path()};
    std::shared_ptr<TPaintMgr> Paint = TPaintMgr::Create(nullptr);
    std::unique_ptr<TMapWindow> Window;
    QImage Bare;
    QColor Colour;
    long Undecoded = 0;

    TBench()
    {
        Map->SetProcessControl(std::make_shared<TProcessControlMgr>());
        Paint->SetBackgroundColor(0xFFFFFFFF);
        Paint->SetRenderQuality(rqBest);
        Map->SetPaint(Paint);
        Map->SetOMD(std::make_shared<TIdleOmd>());
        TPalette palette;
        SetDefaultPalette(palette);
        QImage probeImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        const TMapCanvasGdi::Ptr probe = TMapCanvasGdi::CreateFromImage(&probeImage);
        Colour = QColor::fromRgba(PaletteIndexToColor(*probe, palette, LineColour, 255));
        Window = std::make_unique<TMapWindow>(nullptr, 0);
        Window->show();
    }
    ~TBench()
    {
        SetAppState(1);
        Window.reset();
        Map->SetPaint(nullptr);
        Map->SetOMD(nullptr);
        Map->SetProcessControl(nullptr);
    }
    TBench(const TBench&) = delete;
    TBench& operator=(const TBench&) = delete;

    void Size(int Width, int Height)
    {
        Window->resize(Width, Height);
        QCoreApplication::processEvents();
        Bare = QImage(Width, Height, QImage::Format_ARGB32_Premultiplied);
    }
    void View(const TMapCoordF& Centre, double Scale)
    {
        const IMapProjectionPtr pr = Window->GetProjection();
        pr->SetClientWidth(Bare.width());
        pr->SetClientHeight(Bare.height());
        pr->SetProjection(25.4, Centre, Scale, 0);
    }

    double WindowDraw()
    {
        Window->RedrawMap();
        return Window->QuickCount();
    }

    // The rows of the view, by a plain scan of the table (Whole) or by the
    // R*Tree query, drawn antialiased with the lines' pen.
    double FloorDraw(bool Whole, long& Rows)
    {
        const IMapProjectionPtr pr = Window->GetProjection();
        const TAffine affine(*pr);
        Bare.fill(0xFFFFFFFFu);
        QPainter p(&Bare);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Colour, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        QPolygonF shape;
        const auto draw = [&](sqlite3_stmt* S, int Column) {
            const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(S, Column));
            if (!data || !DecodeLine(data, sqlite3_column_bytes(S, Column), affine, shape)) {
                ++Undecoded;
                return;
            }
            p.drawPolyline(shape);
            ++Rows;
        };
        if (Whole) {
            sqlite3_stmt* s = Floor.Scan;
            while (sqlite3_step(s) == SQLITE_ROW)
                if (sqlite3_column_int(s, 0) == 2 && sqlite3_column_int(s, 1) == LineLevel)
                    draw(s, 2);
            sqlite3_reset(s);
        } else {
            sqlite3_stmt* s = Floor.Query;
            TFloor::BindRect(s, 2, LineLevel, pr->BoundingRect());
            while (sqlite3_step(s) == SQLITE_ROW)
                draw(s, Floor.DataColumn);
            sqlite3_reset(s);
        }
        return double(Rows);
    }

    double Fill()
    {
        Bare.fill(0xFFFFFFFFu);
        return Bare.pixel(0, 0);
    }
};

// Pixels of the window's map picture that differ from the floor's picture
// by more than Tolerance in a channel.
long Differing(const QImage& A, const QImage& B, int Tolerance)
{
    long n = 0;
    for (int y = 0; y < std::min(A.height(), B.height()); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(A.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(B.constScanLine(y));
        for (int x = 0; x < std::min(A.width(), B.width()); ++x)
            n += std::abs(qRed(a[x]) - qRed(b[x])) > Tolerance || std::abs(qGreen(a[x]) - qGreen(b[x])) > Tolerance ||
                 std::abs(qBlue(a[x]) - qBlue(b[x])) > Tolerance;
    }
    return n;
}

// Distinct colours of a picture.
size_t Colours(const QImage& A)
{
    std::vector<QRgb> all;
    for (int y = 0; y < A.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(A.constScanLine(y));
        all.insert(all.end(), a, a + A.width());
    }
    std::sort(all.begin(), all.end());
    return size_t(std::unique(all.begin(), all.end()) - all.begin());
}

// The processor time of the calling thread alone, in milliseconds.
double ThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

std::vector<TMapCoordF> StreetCentres()
{
    QRandomGenerator rnd(7);
    std::vector<TMapCoordF> centres;
    for (int i = 0; i < Streets; ++i)
        centres.emplace_back(Origin + 1000 + rnd.bounded(Side - 2000), Origin + 1000 + rnd.bounded(Side - 2000));
    return centres;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBench bench;
    const std::vector<TMapCoordF> centres = StreetCentres();
    const TMapCoordF middle{Origin + Side / 2, Origin + Side / 2};
    constexpr int Rounds = 3;

    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        bench.Size(size.width(), size.height());
        const double wholeScale = Side * 1000 / size.height() * 1.05;

        // Once: the lines each side draws and the pixels in which they differ.
        long floorRows = 0, windowRows = 0, differ = 0;
        for (const TMapCoordF& c : centres) {
            bench.View(c, StreetScale);
            windowRows += long(bench.WindowDraw());
            bench.FloorDraw(false, floorRows);
            differ += Differing(bench.Window->MapBmp(), bench.Bare, 64);
        }
        bench.View(middle, wholeScale);
        long wholeRows = 0;
        const long windowWhole = long(bench.WindowDraw());
        bench.FloorDraw(true, wholeRows);
        const long differWhole = Differing(bench.Window->MapBmp(), bench.Bare, 64);
        std::printf("%dx%d: lines per street view: floor %ld, window %ld (pixels differing by more than a quarter: "
                    "%ld per view); whole extent: floor %ld, window %ld (pixels differing: %ld of %d; colours %zu "
                    "in the window, %zu in the floor); rows not decoded %ld\n",
                    size.width(), size.height(), floorRows / Streets, windowRows / Streets, differ / Streets,
                    wholeRows, windowWhole, differWhole, size.width() * size.height(),
                    Colours(bench.Window->MapBmp()), Colours(bench.Bare), bench.Undecoded);
        // The window draws the floor's lines and picture, else its time says nothing.
        BenchCheck(windowWhole == wholeRows && wholeRows == Objects && differWhole == 0,
                   "the whole extent drew %ld of %ld lines, %ld pixels other than the floor's", windowWhole, wholeRows,
                   differWhole);
        // A view's edge may cut a line the window reads with its spread and
        // the floor's query leaves out: a stray pixel per view says nothing.
        BenchCheck(floorRows > 0 && differ <= Streets, "the street views drew %ld pixels other than the floor's",
                   differ);

        std::vector<double> floorStreet, windowStreet, floorWhole, windowWholeMs, fill;
        for (int round = 0; round < Rounds; ++round) {
            long rows = 0;
            std::vector<double> f, w, b;
            for (const TMapCoordF& c : centres) {
                bench.View(c, StreetScale);
                f.push_back(Millis([&] { return bench.FloorDraw(false, rows); }));
                bench.View(c, StreetScale);
                w.push_back(Millis([&] { return bench.WindowDraw(); }));
                b.push_back(Millis([&] { return bench.Fill(); }));
            }
            floorStreet.push_back(Median(f));
            windowStreet.push_back(Median(w));
            fill.push_back(Median(b));
            // The processor time of the whole extent beside the elapsed
            // time: on a loaded machine the two tell waiting from working.
            bench.View(middle, wholeScale);
            const std::clock_t c0 = std::clock();
            floorWhole.push_back(Millis([&] { return bench.FloorDraw(true, rows); }));
            const std::clock_t c1 = std::clock();
            bench.View(middle, wholeScale);
            const std::clock_t c2 = std::clock();
            const double t2 = ThreadMs();
            windowWholeMs.push_back(Millis([&] { return bench.WindowDraw(); }));
            const double t3 = ThreadMs();
            const std::clock_t c3 = std::clock();
            const auto cpuMs = [](std::clock_t From, std::clock_t To) {
                return 1000.0 * double(To - From) / CLOCKS_PER_SEC;
            };
            std::printf("  round %d: street view %.2f / %.2f ms, whole extent %.1f / %.1f ms (floor / window; "
                        "processor time %.1f / %.1f ms, of which the window's own thread %.1f ms)\n",
                        round + 1, floorStreet.back(), windowStreet.back(), floorWhole.back(), windowWholeMs.back(),
                        cpuMs(c0, c1), cpuMs(c2, c3), t3 - t2);
        }
        const double fillMs = Median(fill);
        std::printf("%dx%d, %d lines in %.0f km square\n", size.width(), size.height(), Objects, Side / 1000);
        std::printf("  whole extent   %9.1f ms against the floor's %9.1f ms: %.2fx (target 2x)\n",
                    Median(windowWholeMs), Median(floorWhole), Median(windowWholeMs) / Median(floorWhole));
        const double target = 2 * Median(floorStreet) + fillMs;
        std::printf("  street view    %9.2f ms against the floor's %9.2f ms: %.2fx; target 2x the floor plus one "
                    "image fill = %.2f ms: %s\n",
                    Median(windowStreet), Median(floorStreet), Median(windowStreet) / Median(floorStreet), target,
                    Median(windowStreet) <= target ? "met" : "not met");
        std::printf("  street view    %9.2f ms absolute; a bare QImage fill of %dx%d: %.2f ms\n", Median(windowStreet),
                    size.width(), size.height(), fillMs);
    }
    return 0;
}
