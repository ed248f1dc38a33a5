#include "kernel/display/StrokeWorker.h"

#include "kernel/display/HairlineStroke.h"

#include <QPainter>

#include <algorithm>
#include <utility>

void TStrokeWorker::TRun::Clear()
{
    Points.clear();
    Counts.clear();
    Pens.clear();
    Seconds.clear();
    PixelPens.clear();
}

TStrokeWorker::TStrokeWorker(QPainter& Painter, int RunSize) : FPainter(Painter), FRunSize(std::max(RunSize, 1)) {}

TStrokeWorker::~TStrokeWorker()
{
    Drain();
    if (FThread.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FStop = true;
        }
        FChanged.notify_all();
        FThread.join();
    }
}

void TStrokeWorker::Add(const QPointF* Points, int Count, const QPen& Pen, quint64 PenVersion)
{
    if (Count <= 0)
        return;
    // A full run is handed on before the next polyline, not after the last,
    // so that a hairline can still join the polyline added last.
    if (int(FFilling.Counts.size()) >= FRunSize)
        Hand();
    // Every run starts with its pen, so that a run drawn on its own needs
    // nothing of the one before.
    if (FFilling.Counts.empty() || PenVersion != FLastPen)
        FFilling.Pens.emplace_back(int(FFilling.Counts.size()), Pen);
    FLastPen = PenVersion;
    FFilling.Points.insert(FFilling.Points.end(), Points, Points + Count);
    FFilling.Counts.push_back(Count);
}

bool TStrokeWorker::AddHairline(QImage& Image, uint32_t Color)
{
    if (FFilling.Counts.empty())
        return false;
    FHairlineImage = &Image;
    FFilling.Seconds.push_back({int(FFilling.Counts.size()) - 1, Color, nullptr, -1});
    return true;
}

bool TStrokeWorker::AddPixelStroke(QPainter& Painter, const QPen& Pen, uint32_t Color)
{
    if (FFilling.Counts.empty())
        return false;
    if (FFilling.PixelPens.empty() || FFilling.PixelPens.back() != Pen)
        FFilling.PixelPens.push_back(Pen);
    FFilling.Seconds.push_back({int(FFilling.Counts.size()) - 1, Color, &Painter, int(FFilling.PixelPens.size()) - 1});
    return true;
}

void TStrokeWorker::Drain()
{
    {
        std::unique_lock<std::mutex> lock(FMutex);
        WaitIdle(lock);
    }
    // What is gathered since goes after the thread's runs, on this thread.
    if (!FFilling.Counts.empty()) {
        Draw(FFilling);
        FFilling.Clear();
    }
}

void TStrokeWorker::Draw(const TRun& Run)
{
    FPainter.setBrush(Qt::NoBrush);
    size_t pen = 0;
    std::vector<size_t> starts;
    if (!Run.Seconds.empty())
        starts.reserve(Run.Counts.size());
    size_t at = 0;
    for (size_t i = 0; i < Run.Counts.size(); ++i) {
        if (pen < Run.Pens.size() && size_t(Run.Pens[pen].first) == i)
            FPainter.setPen(Run.Pens[pen++].second);
        FPainter.drawPolyline(Run.Points.data() + at, Run.Counts[i]);
        if (!Run.Seconds.empty())
            starts.push_back(at);
        at += size_t(Run.Counts[i]);
    }
    // The second image's strokes go onto it, which nothing above touched.
    std::vector<QPoint> pixels;
    QPen coloured;
    for (const TRun::TSecond& s : Run.Seconds) {
        const QPointF* p = Run.Points.data() + starts[size_t(s.Index)];
        pixels.resize(size_t(Run.Counts[size_t(s.Index)]));
        for (size_t k = 0; k < pixels.size(); ++k)
            pixels[k] = p[k].toPoint();
        if (!s.Painter) {
            HairlinePolyline(*FHairlineImage, pixels.data(), int(pixels.size()), s.Color);
            continue;
        }
        coloured = Run.PixelPens[size_t(s.Pen)];
        coloured.setColor(QColor::fromRgba(s.Color));
        s.Painter->setPen(coloured);
        if (s.Painter->brush().style() != Qt::NoBrush)
            s.Painter->setBrush(Qt::NoBrush);
        s.Painter->drawPolyline(pixels.data(), int(pixels.size()));
    }
}

void TStrokeWorker::WaitIdle(std::unique_lock<std::mutex>& Lock)
{
    FChanged.wait(Lock, [this] { return FHanded.empty(); });
}

void TStrokeWorker::Hand()
{
    {
        std::unique_lock<std::mutex> lock(FMutex);
        FChanged.wait(lock, [this] { return FHanded.size() < QueuedRuns; });
        FHanded.push_back(std::move(FFilling));
        // A run drawn before gives its buffers to the next one gathered.
        if (FSpare.empty())
            FFilling = TRun();
        else {
            FFilling = std::move(FSpare.back());
            FSpare.pop_back();
        }
    }
    FFilling.Clear();
    ++FRunsHanded;
    if (!FThread.joinable())
        FThread = std::thread([this] { Loop(); });
    FChanged.notify_all();
}

void TStrokeWorker::Loop()
{
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        FChanged.wait(lock, [this] { return !FHanded.empty() || FStop; });
        if (FHanded.empty())
            return;
        // The caller only appends behind the first run: it stays in place.
        const TRun& run = FHanded.front();
        lock.unlock();
        Draw(run);
        lock.lock();
        FSpare.push_back(std::move(FHanded.front()));
        FHanded.pop_front();
        FChanged.notify_all();
    }
}
