// The area edit mode on an area of 50 000 vertices in 100 rings, against
// plain work on the same coordinates, in the same run: one repaint of the
// mode's overlay (fills, crossings, rings, vertex marks) against QPainter
// filling the same polygons with the odd-even rule and outlining them, plus
// one sweep line over the rings for their crossings. Prints the ratio of
// the medians of seven rounds (aim 1.5); the first repaint after a change,
// which runs the crossings' sweep, is printed apart.
#include "BenchDrawServices.h"
#include "BenchTiming.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/SweepLine.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"
#include "kernel/modes/EditAreaMode.h"
#include "kernel/objects/ObjArea.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int Rings = 100;
const int PerRing = BenchSize(500, 10);
constexpr int Rounds = 7;
constexpr int Size = 1000;

class TBenchWindow : public IMapWindow
{
public:
    explicit TBenchWindow(const IMapProjectionPtr& Pr) : FPr(Pr) {}
    TWinID GetWinID() const override { return 1; }
    IMapProjectionPtr GetProjection() const override { return FPr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}

private:
    IMapProjectionPtr FPr;
};

// Wavy rings on a 10 × 10 grid over a square of 1000 m, every other one
// with a ring inside it, so that holes are filled around.
TLines BenchRings()
{
    TLines rings;
    for (int r = 0; r < Rings; ++r) {
        const int cell = r / 2 * 2;
        const double cy = 50 + 100 * (cell / 10 % 10), cx = 50 + 100 * (cell % 10);
        const double radius = r % 2 ? 20 : 45;
        TDynCoordFArray ring;
        ring.reserve(PerRing);
        for (int k = 0; k < PerRing; ++k) {
            const double a = 2 * std::numbers::pi * k / PerRing;
            const double rr = radius + 2 * std::sin(12 * a);
            ring.append(TMapCoordF(cy + rr * std::sin(a), cx + rr * std::cos(a)));
        }
        rings.append(ring);
    }
    return rings;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QGuiApplication app(argc, argv);
    StartDrawServices();
    const TLines rings = BenchRings();
    auto mode = TOperatingMode::Create<TOMEditArea>(omEditArea, dbaCreate);
    std::dynamic_pointer_cast<IObjArea>(mode->GetGrfObject())->SetElements(rings);
    mode->StartMemory();
    auto pr = TMapProjection::Create(Size, Size);
    pr->SetProjection(25.4, TMapCoordF(500, 500), 1000, 0);
    const auto window = std::make_shared<TBenchWindow>(pr);

    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    const auto repaint = [&] {
        image.fill(Qt::white);
        auto canvas = TMapCanvasGdi::CreateFromImage(&image);
        canvas->Projection()->SetProjection(*pr);
        mode->WindowPaint(window, *canvas);
        return 0;
    };
    const double first = Millis(repaint);
    std::vector<double> paint, plain;
    for (int round = 0; round < Rounds; ++round) {
        paint.push_back(Millis(repaint));
        plain.push_back(Millis([&] {
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            QList<QPolygonF> polygons;
            for (const TDynCoordFArray& r : rings) {
                QPolygonF poly;
                poly.reserve(r.size());
                for (const TMapCoordF& p : r) {
                    const TPointF w = pr->TransformR2WF(p);
                    poly.append(QPointF(w.X, w.Y));
                }
                path.addPolygon(poly);
                polygons.append(poly);
            }
            painter.fillPath(path, QColor(128, 128, 128, 32));
            painter.setPen(QPen(QColor(0, 0, 255), 1));
            for (const QPolygonF& poly : polygons)
                painter.drawPolygon(poly);
            TSweepLine sweep;
            sweep.AddContour(rings, true);
            sweep.MakeSweep();
            return int(sweep.Crossing().size());
        }));
    }
    std::printf("Overlay repaint of %d vertices in %d rings: QPainter odd-even fill and outlines with one sweep "
                "%8.2f ms  mode %8.2f ms  ratio %.2f (aim 1.5)\n",
                Rings * PerRing, Rings, Median(plain), Median(paint), Median(paint) / Median(plain));
    std::printf("First repaint after a change (the crossings' sweep): mode %8.2f ms  ratio %.2f\n", first,
                first / Median(plain));
    return 0;
}
