// Lines and areas drawing themselves against the canvas drawing the same
// points directly, in the same run:
// - 100 000 standard lines of 20 points: Draw of each line against the
//   canvas's DrawLines with the same pen;
// - 50 000 filled and outlined areas of two rings of 50 points: Draw of each
//   area against the canvas's FillPolygons and DrawPolygons of the same rings
//   with the same brush and pen.
// Prints the two ratios (medians of three rounds).
#include "BenchImage.h"
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapInterface.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Builds random lines and areas once, then in each round runs four timed passes on one canvas: the
// line objects, the same lines raw, the area objects and the same areas raw. The raw passes ask
// the objects for their points and colour indexes and turn the indexes into colours with the
// palette that cfg also holds, so both sides draw the same data. The service container Map is
// filled before any object is made and released after the results are printed.
const int LineCount = BenchSize(100000, 100);
constexpr int LinePoints = 20;
const int AreaCount = BenchSize(50000, 500);
constexpr int RingPoints = 50;
constexpr int Rounds = 3;

class TPalette3 : public TMapObject, public IObjPalette
{
public:
    QString ClassName() const override { return QStringLiteral("TPalette3"); }
    TPalette GetPalette() const override { return {}; }
    int GetColorCount() const override { return 3; }
    // Index has to be 0 to 2; the objects here get their colour indexes modulo 3.
    uint32_t GetColor(int Index) const override
    {
        static const uint32_t Colors[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
        return Colors[Index];
    }
    void LoadFromDataDyn(IStream&) override {}
    void SaveToDataDyn(IStream&) override {}
    bool LoadFromData(const TGrfFileRec&, QString&) override { return false; }
    void SaveToData(TGrfFileRec&) override {}
    bool LoadFromStream(IStream&, QString&) override { return false; }
    void SaveToStream(IStream&) override {}

protected:
    IMapObjectPtr NewInstance() const override { return std::make_shared<TPalette3>(); }
};

// IPaintMgr leaves no pure virtual function open, so an empty class is enough to give Map a paint
// manager.
class TBenchPaint : public IPaintMgr
{};

// Has to describe the same pen that a standard line and an area outline set for themselves; with
// another width or style the raw passes would time different drawing.
void AssignPen(IMCPen& Pen, uint32_t Color)
{
    Pen.Assign(dsSolid, TMapSize{0.6, muPoint}, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone,
               lcwStandard, lchStandard, lcsCenter, dcFlat);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Map = TMapInterface::Create();
    Map->SetIda(std::make_shared<TidaManager>());
    Map->SetPaint(std::make_shared<TBenchPaint>());
    Map->SetGRFCache(TGrfCache::Create());
    TGrfDrawCfg cfg;
    const auto palette = std::make_shared<TPalette3>();
    cfg.Palette = palette;
    cfg.Obj.LineZoom = 1;
    cfg.Obj.HatchZoom = 1;

    std::mt19937 random(55);
    std::uniform_real_distribution<double> at(0, 1000), step(-5, 5);
    std::vector<std::shared_ptr<TObjLine>> lines;
    for (int i = 0; i < LineCount; ++i) {
        TDynCoordFArray points;
        TMapCoordF p(at(random), at(random));
        // A random walk: each point is stored before the next step of at most 5 units along each
        // axis, so 20 points give 19 segments and the last step is not used.
        for (int k = 0; k < LinePoints; ++k) {
            points.append(p);
            p = TMapCoordF(p.Y + step(random), p.X + step(random));
        }
        auto line = NewMapObject<TObjLine>();
        line->ElementAdd(points);
        line->SetLineColor(TPaletteColor(i % 3));
        lines.push_back(line);
    }
    std::vector<std::shared_ptr<tObjArea>> areas;
    for (int i = 0; i < AreaCount; ++i) {
        const TMapCoordF c(at(random), at(random));
        TDynCoordFArray outer, inner;
        for (int k = 0; k < RingPoints; ++k) {
            // 2 * M_PI * k is a double, so nothing is lost to integer division. Point 0 is at
            // angle 0 and point 49 at 352.8 degrees; the first point is not repeated at the end.
            const double a = 2 * M_PI * k / RingPoints;
            // The rings share the centre and the direction and differ only in radius, 6 against 2,
            // so the inner one lies wholly inside.
            outer.append(TMapCoordF(c.Y + 6 * std::sin(a), c.X + 6 * std::cos(a)));
            inner.append(TMapCoordF(c.Y + 2 * std::sin(a), c.X + 2 * std::cos(a)));
        }
        auto area = NewMapObject<tObjArea>();
        area->SetElements({outer, inner});
        area->SetFillingMode(dmStandard);
        area->SetFillingFgColor(TPaletteColor(i % 3));
        area->SetOutlineColor(TPaletteColor((i + 1) % 3));
        areas.push_back(area);
    }

    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> lineDraw, lineRaw, areaDraw, areaRaw;
    for (int round = 0; round < Rounds; ++round) {
        image.fill(Qt::white);
        auto canvas = TMapCanvasGdi::CreateFromImage(&image);
        canvas->Projection()->SetProjection(25.4, {500, 500}, 1000, 0);
        lineDraw.push_back(Millis([&] {
            for (const auto& line : lines)
                line->Draw(*canvas, cfg, dmNormal);
            return 0;
        }));
        // Tests the line objects alone, since nothing else has painted on the image yet in this
        // round.
        BenchCheck(BenchPainted(image), "the lines drew nothing");
        lineRaw.push_back(Millis([&] {
            for (const auto& line : lines) {
                // The colour changes from line to line, so the pen is set inside the loop and its
                // cost belongs to the baseline, as does that of GetElements.
                AssignPen(*canvas->Pen(), palette->GetColor(line->GetLineColor()));
                canvas->DrawLines(line->GetElements());
            }
            return 0;
        }));
        areaDraw.push_back(Millis([&] {
            for (const auto& area : areas)
                area->Draw(*canvas, cfg, dmNormal);
            return 0;
        }));
        areaRaw.push_back(Millis([&] {
            for (const auto& area : areas) {
                const TLines rings = area->GetElements();
                canvas->Brush()->AssignSolid(palette->GetColor(area->GetFillingFgColor()));
                canvas->FillPolygons(rings);
                // The outline comes after the fill, so that the fill does not cover part of it.
                AssignPen(*canvas->Pen(), palette->GetColor(area->GetOutlineColor()));
                canvas->DrawPolygons(rings);
            }
            return 0;
        }));
    }
    std::printf("Draw %d lines of %d points: DrawLines %8.1f ms  objects %8.1f ms  ratio %.2f\n", LineCount,
                LinePoints, Median(lineRaw), Median(lineDraw), Median(lineDraw) / Median(lineRaw));
    std::printf("Draw %d areas of 2 x %d points: FillPolygons+DrawPolygons %8.1f ms  objects %8.1f ms  ratio %.2f\n",
                AreaCount, RingPoints, Median(areaRaw), Median(areaDraw), Median(areaDraw) / Median(areaRaw));
    Map.reset();
    return 0;
}
