// A full redraw of the map window (RedrawMap) at 1920×1080 over a graphic
// file of 1 000 000 lines and areas, through the real graphic-file layer,
// layer manager, paint manager and process control, at the whole extent and
// at small views (about 2 000 objects each). The bare cost in the same run:
// the same rows fetched by the same R*Tree rectangle query through the
// SQLite C API from the same store file, their shapes and palette colours
// taken from the stored bytes and drawn with a plain QPainter (the same
// polylines and polygons, without anti-aliasing as the window's standard
// quality) onto a QImage of the same size. The bare side draws only the
// map: the window also draws its identification picture, fills its quick
// table, composes the shown picture and runs the process control.
//
// The file is made once per run (the time is printed); GRFBENCH_OBJECTS
// runs a smaller file of the same density. Three rounds; in each, the
// bare side and the window of every view and of the whole extent run one
// after the other. Prints the medians, the whole extent over its bare cost,
// a small view over the whole extent, and checks once that both sides
// draw the same objects and how many pixels of the map differ.
#include "BenchTiming.h"
#include "GrfBenchViews.h"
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

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using grfbench::Height;
using grfbench::ViewScale;
using grfbench::Width;

const grfbench::TDrawnViews Drawn;
const int Objects = Drawn.Objects;
constexpr int Views = grfbench::TDrawnViews::Views;

// The dispatcher as the window asks it: no mode runs.
class TIdleOmd : public IMapOMD
{
public:
    void RefreshCfg() override {}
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

// Little-endian fields of a stored object, read by hand.
struct TBytes
{
    const uint8_t* P;
    const uint8_t* End;
    bool Ok = true;
    bool Has(size_t N) { return Ok = Ok && size_t(End - P) >= N; }
    uint8_t U8() { return Has(1) ? *P++ : 0; }
    uint16_t U16()
    {
        uint16_t v = 0;
        if (Has(2))
            std::memcpy(&v, P, 2), P += 2;
        return v;
    }
    uint32_t U32()
    {
        uint32_t v = 0;
        if (Has(4))
            std::memcpy(&v, P, 4), P += 4;
        return v;
    }
    void Skip(size_t N)
    {
        if (Has(N))
            P += N;
    }
};

// The shape and the colours of a stored line (kind 2) or area (kind 3):
// the description section (the first, as these objects carry no other
// data before it) and the display section's line or outline and filling
// colours.
bool Decode(const uint8_t* Data, int Size, int Kind, const TAffine& A, QPolygonF& Shape, uint16_t& Line,
            uint16_t& Fill)
{
    TBytes b{Data, Data + Size};
    Shape.clear();
    if (b.U8() != 241)
        return false;
    b.U8();
    const int elements = b.U16();
    for (int e = 0; e < elements; ++e) {
        const int points = b.U16();
        if (!b.Has(size_t(points) * 8))
            return false;
        for (int i = 0; i < points; ++i) {
            const uint32_t y = b.U32();
            Shape.append(A.At(y, b.U32()));
        }
    }
    if (Kind == 2) {
        b.U8();
        if (b.U8() != 0)
            b.Skip(9);
    }
    if (b.U8() != 240)
        return false;
    b.Skip(12);
    Line = b.U16();
    if (Kind == 3) {
        b.Skip(2);
        const uint32_t text = b.U32();
        b.Skip(size_t(text) * 2 + 4 + 8 + 2 + 21 + 2 + 9 + 4);
        Fill = b.U16();
    }
    return b.Ok;
}

// The same store file through the C API, with the R*Tree query of the
// graphic file's reads by area.
struct TRaw : grfbench::TRawStore
{
    sqlite3_stmt* Query = nullptr;
    int DataColumn = -1;

    explicit TRaw(const QString& Folder) : TRawStore(Folder)
    {
        if (Table.isEmpty() || sqlite3_prepare_v2(Db, RectQuery().constData(), -1, &Query, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "the store's table was not found: %s\n", sqlite3_errmsg(Db));
            std::exit(1);
        }
        for (int k = 0; k < sqlite3_column_count(Query); ++k)
            if (std::strcmp(sqlite3_column_name(Query, k), "Data") == 0)
                DataColumn = k;
    }
    ~TRaw() { sqlite3_finalize(Query); }
};

struct TBench
{
    grfbench::TDrawnStore Store{grfbench::DrawnTable, grfbench::DrawnLevels, Objects, 75};
    grfbench::TDrawnLayer Layer{grfbench::DrawnTable, true};
    TRaw Raw{Store.Dir.path()};
    std::shared_ptr<TPaintMgr> Paint = TPaintMgr::Create(nullptr);
    std::unique_ptr<TMapWindow> Window;
    QImage Bare{Width, Height, QImage::Format_ARGB32_Premultiplied};
    std::array<QColor, 9> Colours;
    long Undecoded = 0;

    TBench()
    {
        Map->SetProcessControl(std::make_shared<TProcessControlMgr>());
        Paint->SetBackgroundColor(0xFFFFFFFF);
        Map->SetPaint(Paint);
        Map->SetOMD(std::make_shared<TIdleOmd>());
        TPalette palette;
        SetDefaultPalette(palette);
        const TMapCanvasGdi::Ptr probe = TMapCanvasGdi::CreateFromImage(&Bare);
        for (size_t i = 0; i < Colours.size(); ++i)
            Colours[i] = QColor::fromRgba(PaletteIndexToColor(*probe, palette, TPaletteColor(i), 255));
        Window = std::make_unique<TMapWindow>(nullptr, 0);
        Window->resize(Width, Height);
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

    void View(const TMapCoordF& Centre, double Scale)
    {
        const IMapProjectionPtr pr = Window->GetProjection();
        pr->SetClientWidth(Width);
        pr->SetClientHeight(Height);
        pr->SetProjection(25.4, Centre, Scale, 0);
    }

    double WindowDraw()
    {
        Window->RedrawMap();
        return Window->QuickCount();
    }

    // Every level, lines then areas, each by lower Y, as the layer reads.
    double BareDraw(long& Rows)
    {
        const IMapProjectionPtr pr = Window->GetProjection();
        const TAffine affine(*pr);
        const TMapRectF r = pr->BoundingRect();
        Bare.fill(0xFFFFFFFFu);
        QPainter p(&Bare);
        QPolygonF shape;
        uint16_t line = 0, fill = 0;
        sqlite3_stmt* s = Raw.Query;
        for (int level = 1; level <= grfbench::DrawnLevels; ++level)
            for (int kind = 2; kind <= 3; ++kind) {
                TRaw::BindRect(s, kind, level, r);
                while (sqlite3_step(s) == SQLITE_ROW) {
                    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(s, Raw.DataColumn));
                    if (!data ||
                        !Decode(data, sqlite3_column_bytes(s, Raw.DataColumn), kind, affine, shape, line, fill)) {
                        ++Undecoded;
                        continue;
                    }
                    if (kind == 2) {
                        p.setPen(QPen(Colours[line % Colours.size()], 0));
                        p.drawPolyline(shape);
                    } else {
                        p.setPen(QPen(Colours[line % Colours.size()], 0));
                        p.setBrush(Colours[fill % Colours.size()]);
                        p.drawPolygon(shape);
                    }
                    ++Rows;
                }
                sqlite3_reset(s);
            }
        return double(Rows);
    }
};

// Pixels of the window's map picture that differ from the bare picture.
long Differing(const QImage& A, const QImage& B)
{
    long n = 0;
    for (int y = 0; y < std::min(A.height(), B.height()); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(A.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(B.constScanLine(y));
        for (int x = 0; x < std::min(A.width(), B.width()); ++x)
            n += (a[x] | 0xFF000000u) != (b[x] | 0xFF000000u);
    }
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBench bench;
    const std::vector<TMapCoordF>& centres = Drawn.Centres;
    const TMapCoordF middle = Drawn.Middle;

    // Once: the objects each side draws and the pixels in which they differ.
    {
        long bareRows = 0, windowRows = 0, differ = 0;
        for (const TMapCoordF& c : centres) {
            bench.View(c, ViewScale);
            windowRows += long(bench.WindowDraw());
            bench.BareDraw(bareRows);
            differ += Differing(bench.Window->MapBmp(), bench.Bare);
        }
        bench.View(middle, Drawn.WholeScale);
        long wholeRows = 0;
        const long windowWhole = long(bench.WindowDraw());
        bench.BareDraw(wholeRows);
        const long differWhole = Differing(bench.Window->MapBmp(), bench.Bare);
        std::printf("objects per view: bare %ld, window %ld (pixels differing %.2f %%); whole extent: bare %ld, "
                    "window %ld (pixels differing %.2f %%); rows not decoded %ld\n",
                    bareRows / Views, windowRows / Views, 100.0 * differ / Views / (Width * Height), wholeRows,
                    windowWhole, 100.0 * differWhole / (Width * Height), bench.Undecoded);
    }

    constexpr int Rounds = 3;
    std::vector<double> bareView, windowView, bareAll, windowAll, oneView;
    for (int round = 0; round < Rounds; ++round) {
        long rows = 0;
        double bare = 0, window = 0;
        std::vector<double> each;
        for (const TMapCoordF& c : centres) {
            bench.View(c, ViewScale);
            bare += Millis([&] { return bench.BareDraw(rows); });
            bench.View(c, ViewScale);
            const double t = Millis([&] { return bench.WindowDraw(); });
            window += t;
            each.push_back(t);
        }
        bareView.push_back(bare);
        windowView.push_back(window);
        oneView.push_back(Median(each));
        bench.View(middle, Drawn.WholeScale);
        bareAll.push_back(Millis([&] { return bench.BareDraw(rows); }));
        bench.View(middle, Drawn.WholeScale);
        windowAll.push_back(Millis([&] { return bench.WindowDraw(); }));
        std::printf("round %d: %d views %.1f / %.1f ms, whole extent %.1f / %.1f ms (bare / window)\n", round + 1,
                    Views, bareView.back(), windowView.back(), bareAll.back(), windowAll.back());
    }
    std::printf("%d objects, %d views at 1:%.0f, whole extent at 1:%.0f, %dx%d\n", Objects, Views, ViewScale,
                Drawn.WholeScale, Width, Height);
    std::printf("RedrawMap, whole extent      %9.1f ms against %9.1f ms bare: %.2fx\n", Median(windowAll),
                Median(bareAll), Median(windowAll) / Median(bareAll));
    std::printf("RedrawMap, %d small views    %9.1f ms against %9.1f ms bare: %.2fx\n", Views, Median(windowView),
                Median(bareView), Median(windowView) / Median(bareView));
    std::printf("RedrawMap, one small view    %9.1f ms over the whole extent's %9.1f ms: %.4fx\n", Median(oneView),
                Median(windowAll), Median(oneView) / Median(windowAll));
    return 0;
}
