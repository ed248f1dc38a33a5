// Drawing a map window through the paint manager against drawing the same
// objects on the same canvas directly, in the same run: a layer of 100 000
// polylines of 8 points, drawn by DrawMap while the process control runs
// (the layer counts every object with Increment, as real layers do), and
// the same polylines drawn straight onto the canvas with the same pen and
// quality, without the manager and without a process.
// Prints the ratio (medians of five rounds); the target is within 1.1.
#include "BenchImage.h"
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <random>

namespace {

const int LineCount = BenchSize(100000, 100);
constexpr int LinePoints = 8;
// Rounds alternate which drawing goes first, so that neither gains from
// the other's warm caches.
constexpr int Rounds = 5;

void AssignPen(IMCPen& Pen, uint32_t Color)
{
    Pen.Assign(dsSolid, TMapSize{1, muPixel}, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone,
               lcwStandard, lchStandard, lcsCenter, dcFlat);
}

const uint32_t Colors[] = {0xFF0000FF, 0xFF00A000, 0xFFC00000};

// The polylines drawn with the pen of their colour; Count: the process
// control that the layer reports every object to, or null.
void DrawLines(const TLines& Lines, IMapCanvas& Canvas, IProcessControlMgr* Count)
{
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        AssignPen(*Canvas.Pen(), Colors[i % 3]);
        Canvas.DrawLine(Lines[i]);
        if (Count)
            Count->Increment(1);
    }
}

class TLinesLayer : public ILayerComm
{
public:
    explicit TLinesLayer(const TLines& Lines) : FLines(Lines) {}
    TReadResult Draw(TTarget, TWinID, IMapCanvas& MapCanvas) override
    {
        DrawLines(FLines, MapCanvas, Map->GetProcessControl().get());
        return lrOK;
    }

private:
    const TLines& FLines;
};

class TOneLayerMgr : public ILayerMgr
{
public:
    explicit TOneLayerMgr(const TLines& Lines) : FLayer(std::make_shared<TLinesLayer>(Lines)) {}
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? FLayer : nullptr; }
    TLayerArray GetDrawOrder(TWinID) override { return {ltGrf}; }

private:
    std::shared_ptr<ILayerComm> FLayer;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::mt19937 random(61);
    std::uniform_real_distribution<double> at(0, 1000), step(-8, 8);
    TLines lines;
    lines.reserve(LineCount);
    for (int i = 0; i < LineCount; ++i) {
        TDynCoordFArray points;
        TMapCoordF p(at(random), at(random));
        for (int k = 0; k < LinePoints; ++k) {
            points.append(p);
            p = TMapCoordF(p.Y + step(random), p.X + step(random));
        }
        lines.append(points);
    }

    Map = TMapInterface::Create();
    const auto paint = TPaintMgr::Create(nullptr);
    paint->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Paint"));
    const auto process = std::make_shared<TProcessControlMgr>();
    Map->SetPaint(paint);
    Map->SetProcessControl(process);
    Map->SetLayers(std::make_shared<TOneLayerMgr>(lines));

    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    auto canvas = TMapCanvasGdi::CreateFromImage(&image);
    canvas->Projection()->SetProjection(0.0254, {500, 500}, 1, 0);
    std::vector<double> managed, direct;
    const auto throughManager = [&] {
        image.fill(Qt::white);
        managed.push_back(Millis([&] {
            process->Start(QStringLiteral("Kreslení - okno č. 1"));
            paint->DrawMap(0, *canvas);
            process->Stop();
            return process->GetTotalCount();
        }));
        BenchCheck(BenchPainted(image), "the map drew nothing");
    };
    const auto straight = [&] {
        image.fill(Qt::white);
        direct.push_back(Millis([&] {
            canvas->SetQuality(paint->GetRenderQuality());
            DrawLines(lines, *canvas, nullptr);
            return 0;
        }));
    };
    for (int round = 0; round < Rounds; ++round) {
        if (round % 2 == 0) {
            throughManager();
            straight();
        } else {
            straight();
            throughManager();
        }
    }
    std::printf("Draw %d polylines of %d points: directly %8.1f ms  DrawMap with process control %8.1f ms  "
                "ratio %.2f (target 1.10)\n",
                LineCount, LinePoints, Median(direct), Median(managed), Median(managed) / Median(direct));
    canvas.reset();
    Map.reset();
    return 0;
}
