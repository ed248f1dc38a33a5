// One frame of the tilted 2.5 D view at 1920 x 1080: the perspective picture
// built from the window's cached picture (background, walls, the picture
// through its parallelogram, the outline) and put on the window, against a
// bare QPainter that draws the same picture through the same parallelogram
// onto a cleared image, in the same run. The counter "ratio" is our time
// over the baseline's (aim: within 1.5), median of the rounds.
#include "BenchImage.h"
#include "BenchRun.h"
#include "BenchTiming.h"

#include "kernel/display/OmViewModes.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int Width = 1920, Height = 1080;
constexpr double Angle = std::numbers::pi / 6, Zenit = 70 * std::numbers::pi / 180, Enlarge = 0.85;

QImage MapPicture()
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int i = 0; i < 2000; ++i)
        p.drawLine((i * 37) % Width, (i * 91) % Height, (i * 53) % Width, (i * 17) % Height);
    return image;
}

void SkewFrame(benchmark::State& st)
{
    const QImage map = MapPicture();
    QImage window(Width, Height, QImage::Format_ARGB32_Premultiplied);
    // A parallelogram of the same turn, tilt and size as the mode's.
    const QTransform tr = QTransform()
                              .translate(Width / 2.0, Height / 2.0)
                              .scale(Enlarge, std::cos(Zenit) * Enlarge)
                              .rotateRadians(-Angle)
                              .translate(-Width / 2.0, -Height / 2.0);
    std::vector<double> ours, base;
    for (auto _ : st) {
        window.fill(Qt::white);
        ours.push_back(Millis([&] {
            const QImage frame = TOMSkewView::Perspective(map, Width, Height, 0xFFFFFFFF, Angle, Zenit, Enlarge);
            QPainter p(&window);
            p.drawImage(0, 0, frame);
            return frame.width();
        }));
        if (!BenchPainted(window)) {
            st.SkipWithError("the skew view drew nothing of the map");
            break;
        }
        base.push_back(Millis([&] {
            window.fill(Qt::white);
            QPainter p(&window);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setTransform(tr);
            p.drawImage(0, 0, map);
            return window.width();
        }));
    }
    st.counters["ours_ms"] = Median(ours);
    st.counters["qpainter_ms"] = Median(base);
    st.counters["ratio"] = Median(ours) / Median(base);
}

BENCHMARK(SkewFrame)->Iterations(BenchSize(9, 1))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    return RunBenchmarksChecked(argc, argv);
}
