// User patterns drawn by objects on a 1000 x 800 GDI canvas, each against a
// baseline of the same run:
// - a line 10 km long with a user line pattern at 1:500 against a line of
//   only its part near the view (the enlarged view rectangle) with the same
//   pattern: the pattern is laid out along the whole line, so this shows
//   what the sections outside the view cost;
// - an area of 100 km² with a user hatch at 1:1000 against an area that is
//   only the enlarged view rectangle with the same hatch.
// Prints the two ratios (medians of three rounds); the targets are 3x.
#include "BenchImage.h"
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/CustomPatterns.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "tests/kernel/objects/PatternFakes.h"
#include "tests/support/StandInGrfCache.h"

#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <cstdio>

namespace {

constexpr int Rounds = 3;
constexpr int LineDraws = 50;
constexpr int HatchDraws = 5;
const TMapCoordF Centre(50000, 50000);

class TBenchCache : public TStandInGrfCache
{
public:
    std::shared_ptr<INVObject> CreateDefinition(TLayerType, const TIdaFullName&, uint8_t Kind, int32_t, int32_t,
                                                bool) override
    {
        return Kind == 135 ? LineDef : Kind == 136 ? HatchDef : nullptr;
    }
    std::shared_ptr<INVObject> LineDef, HatchDef;
};

class TBenchPaint : public IPaintMgr
{};

std::shared_ptr<TMapCanvasGdi> NewCanvas(QImage& Image, double Scale)
{
    auto MC = TMapCanvasGdi::CreateFromImage(&Image);
    MC->Projection()->SetProjection(96, Centre, Scale, 0);
    return MC;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Map = TMapInterface::Create();
    Map->SetIda(std::make_shared<TidaManager>());
    Map->SetPaint(std::make_shared<TBenchPaint>());
    auto cache = std::make_shared<TBenchCache>();
    Map->SetGRFCache(cache);

    // A road pattern: a stroke along each section, a tick across it, a small
    // filled box; start and end sections with a bar across.
    using namespace patterns;
    auto lineDef = std::make_shared<TFakeLineDef>();
    lineDef->Rec = TLineDefRec{QString(), 2, 6, 3, 3};
    auto box = LocalBox(1, -0.5, 2, 0.5);
    box->SetFillingMode(dmStandard);
    lineDef->Add(lopNormal, LocalLine({{0, 0}, {2, 0.3}, {4, -0.3}, {6, 0}}));
    lineDef->Add(lopNormal, LocalLine({{3, -1}, {3, 1}}));
    lineDef->Add(lopNormal, box, false, 2);
    lineDef->Add(lopStart, LocalLine({{1.5, -1}, {1.5, 1}}));
    lineDef->Add(lopEnd, LocalLine({{1.5, -1}, {1.5, 1}}));
    cache->LineDef = lineDef;
    // A hatch cell of 10 m: a diagonal, a short stroke and a small box.
    auto hatchDef = std::make_shared<TFakeHatchDef>();
    hatchDef->Rec = THatchDefRec{QString(), 10, 10, 0.5f};
    auto cellBox = LocalBox(6, 1, 8, 3);
    cellBox->SetFillingMode(dmStandard);
    hatchDef->Add(LocalLine({{0, 0}, {10, 10}}));
    hatchDef->Add(LocalLine({{2, 7}, {4, 7}}));
    hatchDef->Add(cellBox);
    cache->HatchDef = hatchDef;

    TGrfDrawCfg cfg;
    cfg.Obj.LineZoom = 1;
    cfg.Obj.HatchZoom = 1;
    cfg.Table = TIdaFullName::Make(QStringLiteral("db"), QStringLiteral("defs"), QString());

    QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied), hatchImage(image.size(), image.format());

    // A gently winding line of 10 km through the centre, 500 points.
    TDynCoordFArray road;
    for (int k = 0; k <= 500; ++k) {
        const double x = Centre.X - 5000 + 20.0 * k;
        road.append(TMapCoordF(Centre.Y + 30 * std::sin(k * 0.05), x));
    }
    auto longLine = NewMapObject<TObjLine>();
    longLine->ElementAdd(road);
    longLine->SetLineMode(dmCustom);
    longLine->SetCustomDefNumber(1);
    auto lineCanvas = NewCanvas(image, 500);
    auto nearLine = std::dynamic_pointer_cast<TObjLine>(longLine->Duplicate());
    nearLine->SetElements(ClipLinesToRect({road}, TGrfObject::DrawClipRect(*lineCanvas)));

    // 10 x 10 km, and the enlarged view at 1:1000.
    auto hatchCanvas = NewCanvas(hatchImage, 1000);
    const TMapRectF clip = TGrfObject::DrawClipRect(*hatchCanvas);
    auto bigArea = NewMapObject<tObjArea>();
    bigArea->SetElements({{TMapCoordF(Centre.Y - 5000, Centre.X - 5000), TMapCoordF(Centre.Y - 5000, Centre.X + 5000),
                           TMapCoordF(Centre.Y + 5000, Centre.X + 5000), TMapCoordF(Centre.Y + 5000, Centre.X - 5000)}});
    bigArea->SetFillingMode(dmCustom);
    bigArea->SetCustomFillingDefNumber(1);
    bigArea->SetOutlineMode(dmNone);
    auto viewArea = std::dynamic_pointer_cast<tObjArea>(bigArea->Duplicate());
    viewArea->SetElements({{clip.P1, TMapCoordF(clip.P1.Y, clip.P2.X), clip.P2, TMapCoordF(clip.P2.Y, clip.P1.X)}});

    std::vector<double> lineFull, lineNear, hatchFull, hatchView;
    for (int round = 0; round < Rounds; ++round) {
        image.fill(Qt::white);
        hatchImage.fill(Qt::white);
        lineFull.push_back(Millis([&] {
            for (int i = 0; i < LineDraws; ++i)
                longLine->Draw(*lineCanvas, cfg, dmNormal);
            return 0;
        }));
        BenchCheck(BenchPainted(image), "the patterned lines drew nothing");
        lineNear.push_back(Millis([&] {
            for (int i = 0; i < LineDraws; ++i)
                nearLine->Draw(*lineCanvas, cfg, dmNormal);
            return 0;
        }));
        hatchFull.push_back(Millis([&] {
            for (int i = 0; i < HatchDraws; ++i)
                bigArea->Draw(*hatchCanvas, cfg, dmNormal);
            return 0;
        }));
        BenchCheck(BenchPainted(hatchImage), "the hatched areas drew nothing");
        hatchView.push_back(Millis([&] {
            for (int i = 0; i < HatchDraws; ++i)
                viewArea->Draw(*hatchCanvas, cfg, dmNormal);
            return 0;
        }));
    }
    std::printf("User line 10 km at 1:500 (x%d): near the view only %8.1f ms  whole line %8.1f ms  ratio %.2f\n",
                LineDraws, Median(lineNear), Median(lineFull), Median(lineFull) / Median(lineNear));
    std::printf("User hatch 100 km2 at 1:1000 (x%d): enlarged view only %8.1f ms  whole area %8.1f ms  ratio %.2f\n",
                HatchDraws, Median(hatchView), Median(hatchFull), Median(hatchFull) / Median(hatchView));
    Map.reset();
    return 0;
}
