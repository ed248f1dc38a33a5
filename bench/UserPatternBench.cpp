// User patterns drawn by objects on a 1000 x 800 GDI canvas, each against a
// baseline of the same run:
// - a line 10 km long with a user line pattern at 1:500 against a line of
//   only its part near the view (the enlarged view rectangle) with the same
//   pattern: the pattern is laid out along the whole line, so this shows
//   what the sections outside the view cost;
// - an area of 100 km² with a user hatch at 1:1000 against an area that is
//   only the enlarged view rectangle with the same hatch.
// Prints the two ratios (medians of three rounds); the targets are 3x.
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
#include "tests/support/StandInGrfCache.h"

#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <cstdio>

namespace {

constexpr int Rounds = 3;
constexpr int LineDraws = 50;
constexpr int HatchDraws = 5;
constexpr double O = DefFrameOrigin;
const TMapCoordF Centre(50000, 50000);

// The stored forms of the definitions are not used here.
class TBenchDefBase : public TMapObject, public virtual INVObject
{
public:
    void LoadFromDataDyn(IStream&) override {}
    void SaveToDataDyn(IStream&) override {}
    bool LoadFromData(const TGrfFileRec&, QString&) override { return false; }
    void SaveToData(TGrfFileRec&) override {}
    bool LoadFromStream(IStream&, QString&) override { return false; }
    void SaveToStream(IStream&) override {}

protected:
    IMapObjectPtr NewInstance() const override { return nullptr; }
};

class TBenchLineDef : public TBenchDefBase, public IObjLineDef
{
public:
    QString ClassName() const override { return QStringLiteral("TBenchLineDef"); }
    float GetWidth() const override { return 2; }
    float GetLength() const override { return 6; }
    float GetStartLength() const override { return 3; }
    float GetEndLength() const override { return 3; }
    int ObjectCount() const override { return int(Objects.size()); }
    IGrfObjectPtr GetObjects(int Index) const override { return Objects[Index].Obj; }
    TLineObjPlacement GetObjectPlacement(int Index) const override { return Objects[Index].Placement; }
    uint16_t GetObjectPeriode(int Index) const override { return Objects[Index].Periode; }
    uint16_t GetObjectShift(int Index) const override { return Objects[Index].Shift; }
    bool GetObjectInstant(int Index) const override { return Objects[Index].Instant; }
    QList<tLineDefObject> Objects;
};

class TBenchHatchDef : public TBenchDefBase, public IObjHatchDef
{
public:
    QString ClassName() const override { return QStringLiteral("TBenchHatchDef"); }
    float GetWidth() const override { return 10; }
    float GetHeight() const override { return 10; }
    float GetAngle() const override { return 0.5f; }
    int ObjectCount() const override { return int(Objects.size()); }
    IGrfObjectPtr GetObjects(int Index) const override { return Objects[Index].Obj; }
    bool GetObjectXInfinity(int Index) const override { return Objects[Index].XInfinity; }
    bool GetObjectYInfinity(int Index) const override { return Objects[Index].YInfinity; }
    QList<THatchDefObject> Objects;
};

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

std::shared_ptr<TObjLine> LocalLine(std::initializer_list<TMapCoordF> Offsets)
{
    auto o = NewMapObject<TObjLine>();
    TDynCoordFArray Points;
    for (const TMapCoordF& d : Offsets)
        Points.append(TMapCoordF(O + d.Y, O + d.X));
    o->ElementAdd(Points);
    return o;
}

std::shared_ptr<tObjArea> LocalBox(double Y0, double X0, double Y1, double X1)
{
    auto o = NewMapObject<tObjArea>();
    o->ElementAdd({TMapCoordF(O + Y0, O + X0), TMapCoordF(O + Y0, O + X1), TMapCoordF(O + Y1, O + X1),
                   TMapCoordF(O + Y1, O + X0)});
    o->SetFillingMode(dmStandard);
    return o;
}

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
    auto lineDef = std::make_shared<TBenchLineDef>();
    lineDef->Objects = {{lopNormal, 0, 0, false, LocalLine({{0, 0}, {2, 0.3}, {4, -0.3}, {6, 0}})},
                        {lopNormal, 0, 0, false, LocalLine({{3, -1}, {3, 1}})},
                        {lopNormal, 2, 0, false, LocalBox(1, -0.5, 2, 0.5)},
                        {lopStart, 0, 0, false, LocalLine({{1.5, -1}, {1.5, 1}})},
                        {lopEnd, 0, 0, false, LocalLine({{1.5, -1}, {1.5, 1}})}};
    cache->LineDef = lineDef;
    // A hatch cell of 10 m: a diagonal, a short stroke and a small box.
    auto hatchDef = std::make_shared<TBenchHatchDef>();
    hatchDef->Objects = {{false, false, LocalLine({{0, 0}, {10, 10}})},
                         {false, false, LocalLine({{2, 7}, {4, 7}})},
                         {false, false, LocalBox(6, 1, 8, 3)}};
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
