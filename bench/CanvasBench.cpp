// 100 000 polylines of 10 points and 100 000 filled polygons drawn on a
// 1920 x 1080 image through the map canvas, against the same primitives on a
// bare QPainter in the same run (the baseline turns the same map coordinates
// into pixels with the same formula and draws them). Both render qualities.
// The counter "ratio" is our time over the baseline's; the target is 1.3.
#include "BenchImage.h"
#include "BenchRun.h"
#include "BenchSize.h"
#include "kernel/display/MapCanvasGdi.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

// Draws one generated set of shapes twice in every iteration, first with a bare painter and then
// through the canvas, on the same image wiped in between. Both benchmarks go through Run, which
// differs for them only in filling or stroking, and takes the quality from the benchmark's
// argument. Each side's clock covers the making of its painter or canvas, the settings, the
// drawing and the release. Only the canvas's time is reported as the iteration's time; the
// baseline appears in the counters.
const int Count = BenchSize(100000, 100);
constexpr int Points = 10;
constexpr int Width = 1920, Height = 1080;
const TMapCoordF Centre(-740000, -1045000);
constexpr double Scale = 5000;
constexpr double Dpi = 96;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Small zig-zags spread over the view, the same every run.
TLines MakeLines()
{
    // An inch is 0.0254 m, so at 1:5000 and 96 dpi one pixel covers 5000 * 0.0254 / 96, about 1.32
    // m of the map.
    const double metresPerPixel = Scale * 0.0254 / Dpi;
    TLines lines;
    lines.reserve(Count);
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The shift drops the 8
    // lowest, least random bits, and the 24 left, divided by 2^24, give a value from 0 up to but
    // not including 1.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    for (int i = 0; i < Count; ++i) {
        // Y runs across the image and X down it, hence Width goes with Y and Height with X. The
        // middle of each shape falls within the view.
        const double y = Centre.Y + (next() - 0.5) * Width * metresPerPixel;
        const double x = Centre.X + (next() - 0.5) * Height * metresPerPixel;
        TDynCoordFArray line;
        line.reserve(Points);
        // The points lie up to 20 pixels from the middle in each direction, so shapes near the
        // border may reach outside the image. The values inside the braces are evaluated left to
        // right, which keeps the sequence fixed.
        for (int k = 0; k < Points; ++k)
            line.append({y + (next() - 0.5) * 40 * metresPerPixel, x + (next() - 0.5) * 40 * metresPerPixel});
        lines.append(line);
    }
    return lines;
}

// The projection's map-to-pixel formula without rotation, as a plain Qt
// program would write it.
struct TBaselineView
{
    // Pixels per metre for the Y and the X difference; with the constants above both are about
    // 0.756.
    double kx, ky;
    QPoint Pixel(const TMapCoordF& p) const
    {
        // A greater Y moves the pixel left, a greater X moves it down. The centre itself gives
        // 959.5 and 539.5, rounded to 960 and 540; a point with Y greater by 100 m lands at 883.9,
        // so 884.
        return {int(std::nearbyint(Width / 2.0 - 0.5 - (p.Y - Centre.Y) * kx)),
                int(std::nearbyint(Height / 2.0 - 0.5 + (p.X - Centre.X) * ky))};
    }
};

void Run(benchmark::State& st, bool Fill)
{
    const TRenderQuality quality = st.range(0) ? rqBest : rqStandard;
    const TLines lines = MakeLines();
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    const double k = Dpi / (0.0254 * Scale);
    const TBaselineView view{k, k};
    double ours = 0, base = 0;
    for (auto _ : st) {
        image.fill(Qt::white);
        auto t0 = Clock::now();
        {
            // The inner block destroys the painter before t1 is read, so its finishing work is
            // timed, and the image has no active painter when the canvas takes it over.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, quality == rqBest);
            // One buffer serves all shapes, so it is not allocated anew for each. The conversion
            // to pixels is timed because the canvas is also given map coordinates.
            std::vector<QPoint> buffer;
            if (Fill) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgba(0xFF3060C0));
            } else {
                // The width of 2 pixels and the colour repeat what the canvas's pen is given
                // below; the two sides must be changed together.
                p.setPen(QPen(QColor::fromRgba(0xFFC03020), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
            }
            for (const TDynCoordFArray& line : lines) {
                buffer.resize(line.size());
                for (qsizetype i = 0; i < line.size(); ++i)
                    buffer[i] = view.Pixel(line[i]);
                if (Fill)
                    p.drawPolygon(buffer.data(), int(buffer.size()), Qt::OddEvenFill);
                else
                    p.drawPolyline(buffer.data(), int(buffer.size()));
            }
        }
        auto t1 = Clock::now();
        // Besides giving both sides the same background, this wipes the baseline's drawing, so the
        // check below judges what the canvas alone has painted. It falls between t1 and t2 and is
        // not timed.
        image.fill(Qt::white);
        auto t2 = Clock::now();
        {
            const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&image);
            canvas->Projection()->SetProjection(Dpi, Centre, Scale, 0);
            canvas->SetQuality(quality);
            canvas->Pen()->SetColor(0xFFC03020);
            canvas->Pen()->SetWidth({2, muPixel});
            canvas->Brush()->AssignSolid(0xFF3060C0);
            for (const TDynCoordFArray& line : lines) {
                if (Fill)
                    canvas->FillPolygon(line);
                else
                    canvas->DrawLine(line);
            }
        }
        auto t3 = Clock::now();
        // Checked after t3, so that reading the image costs neither side anything. A canvas that
        // drew nothing would otherwise look very fast.
        if (!BenchPainted(image)) {
            st.SkipWithError("the canvas drew nothing");
            break;
        }
        base += Seconds(t0, t1);
        ours += Seconds(t2, t3);
        st.SetIterationTime(Seconds(t2, t3));
    }
    // A ratio of the sums over all iterations, not a mean of ratios. The baseline is given per
    // iteration: 0.6 s over 3 iterations is 200 ms.
    st.counters["ratio"] = ours / base;
    st.counters["baseline_ms"] = base * 1000 / double(st.iterations());
}

void BM_Polylines(benchmark::State& st)
{
    Run(st, false);
}
// The arguments 0 and 1 reach Run as st.range(0), standard and best quality. Manual time makes the
// library use the value Run sets instead of its own clock, which would include the baseline.
BENCHMARK(BM_Polylines)->Arg(0)->Arg(1)->ArgName("best")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FilledPolygons(benchmark::State& st)
{
    Run(st, true);
}
BENCHMARK(BM_FilledPolygons)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("best")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A platform already chosen in the environment is kept. This has to come before the
    // application object, which loads the platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarksChecked(argc, argv);
}
