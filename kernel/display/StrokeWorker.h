#pragma once
// TStrokeWorker: draws long runs of thin polylines onto a raster painter on a
// thread of its own, so that a map of many small lines is read, loaded and
// laid out on the caller's thread while the lines before are rasterised.
//
// Polylines are drawn exactly as the caller would draw them one by one with
// their pens, in the order added; a polyline may also go as a hairline of one
// colour, at whole pixels, onto a second image (the identification picture),
// those hairlines too in the order added. They are gathered; a run reaching RunSize
// polylines is handed to the thread, while the caller gathers the next. A few
// runs may wait for the thread (QueuedRuns): on a busy machine the thread is
// now and then put aside for a while, and the caller then goes on instead of
// waiting for it with every run. Drain
// hands on nothing short: what it finds gathered it draws itself, after the
// thread has finished, so that a caller who alternates lines with other
// drawing never waits for a thread to wake. Between Drain and the next Add
// the painter is the caller's alone; while runs are out, the caller must
// neither use the painter nor read or change its device.
#include <QImage>
#include <QPen>
#include <QPointF>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class QPainter;

class TStrokeWorker
{
public:
    TStrokeWorker(QPainter& Painter, int RunSize);
    // Drains, then ends the thread.
    ~TStrokeWorker();
    TStrokeWorker(const TStrokeWorker&) = delete;
    TStrokeWorker& operator=(const TStrokeWorker&) = delete;

    // One polyline of Count points with Pen; PenVersion tells pens apart
    // (the same version is the same pen).
    void Add(const QPointF* Points, int Count, const QPen& Pen, quint64 PenVersion);
    // The polyline added last goes as a hairline in Color onto Image too
    // (HairlinePolyline over its points rounded to whole pixels). Image must
    // be the same for every hairline of the worker.
    // False, nothing added, when the polyline added last is drawn already.
    bool AddHairline(QImage& Image, uint32_t Color);
    // The polyline added last goes, at whole pixels, with Pen in Color
    // through Painter too (a painter over the hairline image), in turn with
    // the hairlines; false as above. The pen takes its colour on the
    // thread: every object of a map has a colour of its own there, and a
    // pen coloured here would be copied and allocated for each of them.
    bool AddPixelStroke(QPainter& Painter, const QPen& Pen, uint32_t Color);
    // Every polyline added is drawn when it returns.
    void Drain();
    // Whether it draws with Painter.
    bool Serves(const QPainter& Painter) const { return &FPainter == &Painter; }
    // Polylines gathered and not drawn, and runs handed to the thread so far.
    int Gathered() const { return int(FFilling.Counts.size()); }
    int RunsHanded() const { return FRunsHanded; }

private:
    struct TRun
    {
        std::vector<QPointF> Points;
        std::vector<int> Counts;
        // The pen from the polyline of that index on.
        std::vector<std::pair<int, QPen>> Pens;
        // Polylines that go onto the hairline image too: as hairlines of
        // their colours, or through the second painter with the pen of
        // PixelPens at Pen in their colour (a run of strokes with one pen
        // shares its entry). A pen in every entry would be made and freed
        // for every hairline too (nearly every line of a map), each time
        // counting a reference to Qt's one shared default pen.
        struct TSecond
        {
            int Index;
            uint32_t Color;
            QPainter* Painter;
            int Pen;
        };
        std::vector<TSecond> Seconds;
        std::vector<QPen> PixelPens;
        void Clear();
    };

    // Draws Run with the painter, on whichever thread calls it.
    void Draw(const TRun& Run);
    // Waits until the thread holds no run.
    void WaitIdle(std::unique_lock<std::mutex>& Lock);
    // Runs handed to the thread and not drawn, at most.
    static constexpr size_t QueuedRuns = 4;
    void Hand();
    void Loop();

    QPainter& FPainter;
    QImage* FHairlineImage = nullptr;
    int FRunSize;
    TRun FFilling;
    // The runs handed, the first of them the one the thread draws, and runs
    // drawn kept for their buffers.
    std::deque<TRun> FHanded;
    std::vector<TRun> FSpare;
    quint64 FLastPen = 0;
    int FRunsHanded = 0;
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FStop = false;
    std::thread FThread;
};
