// The line edit mode on a line of 100 000 vertices in 10 elements, against
// plain work on the same coordinates, in the same run:
// - one hover (the hit test at a point away from the line) against a loop of
//   DistanceToAbscissa over the same segments;
// - one repaint of the mode's overlay against a QPainter polyline of the
//   same points on an image of the same size;
// - one undo step (Memory) against copying the coordinate arrays.
// Prints the three ratios (medians of seven rounds); the aims are 2, 2 and 3.
// The self-crossings of the elements are found by a sweep once per change
// of the elements, not per repaint: the first repaint after a change is
// printed apart, against the same polyline.
#include "BenchDrawServices.h"
#include "BenchTiming.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"
#include "kernel/modes/EditLineMode.h"
#include "kernel/objects/ObjLine.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <cstdio>

namespace {

constexpr int Elements = 10;
const int PerElement = BenchSize(10000, 100);
constexpr int Rounds = 7;
// Hovers per measurement: one is too short to time on a busy machine.
constexpr int Hovers = 20;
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

// Ten wavy rows across a square of 1000 m.
TLines BenchLines()
{
    TLines lines;
    for (int e = 0; e < Elements; ++e) {
        TDynCoordFArray line;
        line.reserve(PerElement);
        for (int k = 0; k < PerElement; ++k) {
            const double x = 1000.0 * k / PerElement;
            line.append(TMapCoordF(50 + 100 * e + 20 * std::sin(x / 7), x));
        }
        lines.append(line);
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QGuiApplication app(argc, argv);
    StartDrawServices();
    const TLines lines = BenchLines();
    auto mode = TOperatingMode::Create<TOMEditLine>(omEditLine, dbaCreate);
    std::dynamic_pointer_cast<IObjLine>(mode->GetGrfObject())->SetElements(lines);
    mode->StartMemory();
    auto pr = TMapProjection::Create(Size, Size);
    pr->SetProjection(25.4, TMapCoordF(500, 500), 1000, 0);
    const auto window = std::make_shared<TBenchWindow>(pr);
    // Away from every vertex and segment: the whole scan runs.
    const TMapCoordF away(-200, -200);
    const double tolerance = 5 * pr->OnePixelSize();

    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const double first = Millis([&] {
        auto canvas = TMapCanvasGdi::CreateFromImage(&image);
        canvas->Projection()->SetProjection(*pr);
        mode->WindowPaint(window, *canvas);
        return 0;
    });
    std::vector<double> hover, distances, paint, polyline, memory, copies;
    for (int round = 0; round < Rounds; ++round) {
        hover.push_back(Millis([&] {
            qsizetype n = 0;
            for (int h = 0; h < Hovers; ++h) {
                mode->PointingDeviceMove(window, away, false);
                n += mode->Hint().size();
            }
            return n;
        }) / Hovers);
        distances.push_back(Millis([&] {
            int near = 0;
            for (int h = 0; h < Hovers; ++h)
                for (const TDynCoordFArray& e : lines)
                    for (int k = 0; k + 1 < e.size(); ++k)
                        near += DistanceToAbscissa(away, e[k], e[k + 1]) < tolerance;
            return near;
        }) / Hovers);
        image.fill(Qt::white);
        paint.push_back(Millis([&] {
            auto canvas = TMapCanvasGdi::CreateFromImage(&image);
            canvas->Projection()->SetProjection(*pr);
            mode->WindowPaint(window, *canvas);
            return 0;
        }));
        image.fill(Qt::white);
        polyline.push_back(Millis([&] {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(0, 0, 255), 1));
            for (const TDynCoordFArray& e : lines) {
                QPolygonF poly;
                poly.reserve(e.size());
                for (const TMapCoordF& p : e) {
                    const TPointF w = pr->TransformR2WF(p);
                    poly.append(QPointF(w.X, w.Y));
                }
                painter.drawPolyline(poly);
            }
            return 0;
        }));
        memory.push_back(Millis([&] {
            mode->Memory(QStringLiteral("krok"));
            return mode->MemoryIndex();
        }));
        copies.push_back(Millis([&] {
            TLines copy;
            for (const TDynCoordFArray& e : lines)
                copy.append(TDynCoordFArray(e.begin(), e.end()));
            return copy.size();
        }));
    }
    std::printf("Hover over %d vertices: DistanceToAbscissa loop %8.2f ms  hit test %8.2f ms  ratio %.2f (aim 2)\n",
                Elements * PerElement, Median(distances), Median(hover), Median(hover) / Median(distances));
    std::printf("Overlay repaint: QPainter polyline %8.2f ms  mode %8.2f ms  ratio %.2f (aim 2)\n", Median(polyline),
                Median(paint), Median(paint) / Median(polyline));
    std::printf("First repaint after a change (the crossings' sweep): mode %8.2f ms  ratio %.2f\n", first,
                first / Median(polyline));
    std::printf("Undo step: copying the coordinates %8.2f ms  Memory %8.2f ms  ratio %.2f (aim 3)\n", Median(copies),
                Median(memory), Median(memory) / Median(copies));
    mode.reset();
    Map.reset();
    return 0;
}
