// The map window at 1920 x 1080 over a layer of 20 000 small squares:
// - StretchRefresh (the preview of a pending wheel zoom, drag or turn)
//   against one QPainter::drawImage of the same composed picture through the
//   same QTransform onto a picture of the same size (aim 1.3x);
// - QuickInfo at the coarsest sensitivity (a square of 31 x 31 pixels)
//   against a constScanLine scan of the same pixels that keeps the nearest
//   entry (aim 1.5x).
// Prints the ratios (medians of three rounds).
#include "BenchTiming.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Transformation.h"
#include "kernel/display/MapCanvasWindow.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/PaintMgr.h"

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

constexpr int Width = 1920, Height = 1080;
const int Squares = BenchSize(20000, 200);
constexpr int Previews = 20;
const int Infos = BenchSize(2000, 20);
constexpr int Rounds = 3;

// Places its squares in window pixels and converts each corner to map coordinates, so a square
// covers about 6 x 6 pixels whatever the scale and rotation of the projection.
class TSquares : public ILayerComm
{
public:
    TLayerType GetLayerType() override { return ltGrf; }
    bool IsIdent(TWinID, const TSnapInfo&) override { return true; }
    TReadResult Draw(TTarget, TWinID, IMapCanvas& MapCanvas) override
    {
        auto* window = dynamic_cast<IMapCanvasWindow*>(&MapCanvas);
        const IMapProjectionPtr pr = MapCanvas.Projection();
        // Seeded anew on each call, so every redraw gives the same squares in the same order.
        std::mt19937 rnd(3);
        // The margin of 8 exceeds the square's side of 6, so no square crosses the right or bottom
        // edge.
        std::uniform_real_distribution<double> x(0, Width - 8), y(0, Height - 8);
        for (int i = 0; i < Squares; ++i) {
            const double u = x(rnd), v = y(rnd);
            auto at = [&](double du, double dv) { return pr->TransformWF2R(TPointF{float(u + du), float(v + dv)}); };
            const TDynCoordFArray ring{at(0, 0), at(6, 0), at(6, 6), at(0, 6), at(0, 0)};
            // Numbers start at 1 and follow the drawing order, which lets the two QuickInfo sums
            // in main be compared. The cast gives null for a canvas that is not a window, and then
            // only the fill is done.
            if (window)
                window->ObjectBegin(ltGrf, QStringLiteral("Mapa"), TGrfIdt::Make(3, 1, 0, i + 1), ring[0]);
            // The product wraps at 32 bits and the shift leaves 24, so the alpha stays 0xFF: i = 1
            // gives 0x9E3779B1, shifted 0x9E3779, colour 0xFF9E3779.
            MapCanvas.Brush()->AssignSolid(0xFF000000u | uint32_t(i * 2654435761u >> 8));
            MapCanvas.FillPolygons(TLines{ring});
            if (window)
                window->ObjectEnd();
        }
        return lrOK;
    }
};

class TOneLayer : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> Layer = std::make_shared<TSquares>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override { return Type == ltGrf ? Layer : nullptr; }
    TLayerArray GetDrawOrder(TWinID) override { return {ltGrf}; }
};

// The sensitivity set here is what the scan's radius r in main has to match.
class TCoarseOmd : public IMapOMD
{
public:
    void RefreshCfg() override {}
    TSensitivity Sensitivity() override { return isMostImprecisse; }
};

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Map = TMapInterface::Create();
    Map->SetLayers(std::make_shared<TOneLayer>());
    Map->SetPaint(TPaintMgr::Create(nullptr));
    Map->SetOMD(std::make_shared<TCoarseOmd>());
    TMapWindow window(nullptr, 0);
    window.resize(Width, Height);
    window.show();
    // The projection has to be complete before RedrawMap, as TSquares::Draw converts its corners
    // through it.
    window.GetProjection()->SetClientWidth(Width);
    window.GetProjection()->SetClientHeight(Height);
    window.GetProjection()->SetProjection(96, TMapCoordF(-740000, -1045000), 1000, 0.3f);
    window.RedrawMap();
    if (window.QuickCount() != Squares) {
        std::printf("fixture not built: %d entries\n", window.QuickCount());
        return 1;
    }
    const IMapProjectionPtr pr = window.GetProjection();
    const QImage cache = window.CreateCachedBitmap();
    const TMapCoordF move(12.5, -7.25);
    const double turn = 0.1, zoom = 1.44;

    // The same transformation as the preview: the three mapped corners.
    TTransformation t;
    t.Zoom(pr->Center(), zoom, zoom);
    t.Rotation(pr->Center(), turn);
    t.Move(move);
    // Pixel to map, through the pending change, and back to a pixel of the unchanged projection.
    auto target = [&](double x, double y) {
        const TPointF p = pr->TransformR2WF(t.T(pr->TransformWF2R(TPointF{float(x), float(y)})));
        return QPointF(p.X, p.Y);
    };
    const QPointF p0 = target(0, 0), p1 = target(Width, 0), p2 = target(0, Height);
    // Three points fix an affine map: the first two pairs are the target steps per source pixel
    // along x and y, the last is the image of (0, 0). Source (Width, 0) thus lands on p0 + (p1 -
    // p0) = p1.
    const QTransform tr((p1.x() - p0.x()) / Width, (p1.y() - p0.y()) / Width, (p2.x() - p0.x()) / Height,
                        (p2.y() - p0.y()) / Height, p0.x(), p0.y());
    const auto bareStretch = [&] {
        int sum = 0;
        for (int i = 0; i < Previews; ++i) {
            QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
            image.fill(0xFFFFFFFFu);
            QPainter p(&image);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setTransform(tr);
            p.drawImage(QPointF(0, 0), cache);
            p.end();
            // Reading a pixel makes the returned sum depend on what was drawn.
            sum += int(image.pixel(Width / 2, Height / 2) & 1);
        }
        return sum;
    };
    const auto stretch = [&] {
        for (int i = 0; i < Previews; ++i)
            window.StretchRefresh(move, turn, zoom);
        return 0;
    };

    std::mt19937 rnd(11);
    // With 20 pixels of margin the scanned square is never cut by the window's edge: 20 - 15 = 5
    // at the left, 1900 + 15 = 1915 at the right.
    std::uniform_int_distribution<int> px(20, Width - 20), py(20, Height - 20);
    std::vector<QPoint> points;
    for (int i = 0; i < Infos; ++i)
        points.push_back({px(rnd), py(rnd)});
    // Converted beforehand, so that both sides get identical input and this step stays out of the
    // times.
    std::vector<TMapCoordF> coords;
    for (const QPoint& p : points)
        coords.push_back(pr->TransformWF2R(TPointF{float(p.x()), float(p.y())}));
    const QImage& ident = window.IdentBmp();
    const int count = window.QuickCount();
    // 2 * 15 + 1 = 31 pixels a side.
    constexpr int r = 15;
    const auto bareScan = [&] {
        // The sum fits an int: 2 000 points times a highest number of 20 000 is 40 million.
        int found = 0;
        for (const TMapCoordF& c : coords) {
            const TPointF w = pr->TransformR2WF(c);
            const int x = int(std::lround(w.X)), y = int(std::lround(w.Y));
            double best = 1e300;
            int hit = 0;
            for (int yy = std::max(0, y - r); yy <= std::min(ident.height() - 1, y + r); ++yy) {
                const auto* line = reinterpret_cast<const QRgb*>(ident.constScanLine(yy));
                for (int xx = std::max(0, x - r); xx <= std::min(ident.width() - 1, x + r); ++xx) {
                    // The low 24 bits hold the entry's number; the alpha is masked off, and 0 or a
                    // value above count is no entry.
                    const int v = int(line[xx] & 0xFFFFFF);
                    if (v < 1 || v > count)
                        continue;
                    const double d = std::hypot(xx - x, yy - y);
                    // Strictly less, so of equally near pixels the first in row order wins; a
                    // point with no entry in reach adds 0.
                    if (d < best) {
                        best = d;
                        hit = v;
                    }
                }
            }
            found += hit;
        }
        return found;
    };
    const auto quick = [&] {
        int found = 0;
        for (const TMapCoordF& c : coords)
            found += window.QuickInfo(c, {ltGrf}).Idt.Number;
        return found;
    };
    // Times are comparable only if both sides find the same squares, so this runs before any
    // timing.
    if (quick() != bareScan()) {
        std::printf("QuickInfo and the plain scan disagree\n");
        return 1;
    }
    std::vector<double> s, sb, q, qb;
    for (int round = 0; round < Rounds; ++round) {
        // Each baseline runs right beside its counterpart, so a change in the machine's load tends
        // to touch both.
        sb.push_back(Millis(bareStretch));
        s.push_back(Millis(stretch));
        qb.push_back(Millis(bareScan));
        q.push_back(Millis(quick));
    }
    std::printf("StretchRefresh %dx%d (x%d): drawImage %8.1f ms  window %8.1f ms  ratio %.2f (aim 1.3)\n", Width,
                Height, Previews, Median(sb), Median(s), Median(s) / Median(sb));
    std::printf("QuickInfo at 31x31 pixels (x%d): scan %8.1f ms  window %8.1f ms  ratio %.2f (aim 1.5)\n", Infos,
                Median(qb), Median(q), Median(q) / Median(qb));
    window.hide();
    SetAppState(1);
    return 0;
}
