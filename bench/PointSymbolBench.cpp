// Point objects drawing their symbols against the canvas drawing the same
// placed parts directly, in the same run: 100 000 points, each with a symbol
// of ten parts (six lines of three points, four filled and outlined squares)
// from one point definition of the graphic-file cache. The baseline places
// each part with the point's transformation and draws it with the same pen
// and brush. Prints the ratio (medians of three rounds).
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Polyline.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "tests/support/StandInGrfCache.h"

#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

const int PointCount = BenchSize(100000, 100);
constexpr int Rounds = 3;

// Map objects that are no graphic objects answer the stored forms with nothing.
template <typename Intf>
class TBenchNV : public TMapObject, public Intf
{
public:
    void LoadFromDataDyn(IStream&) override {}
    void SaveToDataDyn(IStream&) override {}
    bool LoadFromData(const TGrfFileRec&, QString&) override { return false; }
    void SaveToData(TGrfFileRec&) override {}
    bool LoadFromStream(IStream&, QString&) override { return false; }
    void SaveToStream(IStream&) override {}
};

// Index must stay within 0 to 2, which the parts keep by taking k % 3 as their colour. GetPalette
// answers an empty palette, so the colours come from GetColor alone.
class TPalette3 : public TBenchNV<IObjPalette>
{
public:
    QString ClassName() const override { return QStringLiteral("TPalette3"); }
    TPalette GetPalette() const override { return {}; }
    int GetColorCount() const override { return 3; }
    uint32_t GetColor(int Index) const override
    {
        static const uint32_t Colors[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
        return Colors[Index];
    }

protected:
    IMapObjectPtr NewInstance() const override { return std::make_shared<TPalette3>(); }
};

// A point definition held as a plain list of parts, which main fills. Its four extents are 1, the
// length of the star's rays; the squares reach no farther than 0.8 in Y and X.
class TSymbol : public TBenchNV<IObjPointDef>
{
public:
    QString ClassName() const override { return QStringLiteral("TSymbol"); }
    int GetObjectCount() const override { return int(Parts.size()); }
    IGrfObjectPtr GetObjects(int Ind) const override { return Parts.value(Ind); }
    void ParameterApply(const QString&, const QString&) override {}
    float GetLeft() const override { return 1; }
    float GetRight() const override { return 1; }
    float GetTop() const override { return 1; }
    float GetBottom() const override { return 1; }
    IMapObjectPtr Duplicate() const override
    {
        // The parts are duplicated one by one, so the copy does not take over the original's
        // pointers.
        auto Copy = std::make_shared<TSymbol>();
        for (const IGrfObjectPtr& P : Parts)
            Copy->Parts << P->DuplicateGrf();
        return Copy;
    }
    TGrfObjects Parts;

protected:
    IMapObjectPtr NewInstance() const override { return std::make_shared<TSymbol>(); }
};

// Every request of kind 134 gets the same symbol, whatever table or number is asked for; other
// kinds get null. The points thus share one definition, built before the timing starts.
class TSymbolCache : public TStandInGrfCache
{
public:
    std::shared_ptr<INVObject> CreateDefinition(TLayerType, const TIdaFullName&, uint8_t Kind, int32_t, int32_t,
                                                bool) override
    {
        return Kind == 134 ? Symbol : nullptr;
    }
    std::shared_ptr<TSymbol> Symbol = std::make_shared<TSymbol>();
};

class TBenchPaint : public IPaintMgr
{};

// Part coordinates are given relative to the definition's origin, Y first: D(0, 0) is the centre
// where the strokes cross.
TMapCoordF D(double Y, double X) { return TMapCoordF(PointDefOrigin + Y, PointDefOrigin + X); }

// A solid pen of one pixel, the same width as set on the symbol's lines and outlines. Change them
// together, or the two passes no longer draw equal strokes.
void AssignPen(IMCPen& Pen, uint32_t Color)
{
    Pen.Assign(dsSolid, TMapSize{1, muPixel}, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone,
               lcwStandard, lchStandard, lcsCenter, dcFlat);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Map = TMapInterface::Create();
    Map->SetIda(std::make_shared<TidaManager>());
    Map->SetPaint(std::make_shared<TBenchPaint>());
    // main keeps its own pointer to the cache, since the symbol's parts are added after
    // SetGRFCache and must be there before the first Draw.
    const auto cache = std::make_shared<TSymbolCache>();
    Map->SetGRFCache(cache);
    TGrfDrawCfg cfg;
    const auto palette = std::make_shared<TPalette3>();
    cfg.Palette = palette;
    cfg.Table = TIdaFullName::Make(QStringLiteral("DB"), QStringLiteral("Defs"), QString());
    cfg.Obj.LineZoom = 1;
    cfg.Obj.HatchZoom = 1;
    cfg.Obj.PointZoom = 1;

    // The symbol: six strokes of a star and four small squares round it.
    struct TPart
    {
        // Coords stay unplaced, in the definition's own coordinates. The same list builds the
        // symbol's objects and feeds the baseline, which keeps both passes on the same geometry.
        TDynCoordFArray Coords;
        bool Area;
        TPaletteColor Color;
    };
    std::vector<TPart> parts;
    for (int k = 0; k < 6; ++k) {
        // Each stroke is a whole diameter, so six steps of 30 degrees over a half turn give twelve
        // rays. For k = 3 the angle is 90 degrees: the stroke runs from Y -1 through the centre to
        // Y 1, with X practically 0.
        const double a = M_PI * k / 6;
        parts.push_back({{D(-std::sin(a), -std::cos(a)), D(0, 0), D(std::sin(a), std::cos(a))}, false,
                         TPaletteColor(k % 3)});
    }
    for (int k = 0; k < 4; ++k) {
        // The low bit of k chooses Y and the high bit X: k = 1 gives y = 0.6, x = -0.8, and k = 2
        // the reverse. With a side of 0.2 the squares lie between 0.6 and 0.8 on either side,
        // symmetric about the centre.
        const double y = k % 2 ? 0.6 : -0.8, x = k / 2 ? 0.6 : -0.8;
        parts.push_back({{D(y, x), D(y, x + 0.2), D(y + 0.2, x + 0.2), D(y + 0.2, x)}, true, TPaletteColor(k % 3)});
    }
    for (const TPart& part : parts) {
        if (part.Area) {
            auto area = NewMapObject<tObjArea>();
            area->SetElements({part.Coords});
            area->SetFillingMode(dmStandard);
            area->SetFillingFgColor(part.Color);
            // Fill and outline share the part's colour, as the baseline uses one colour for brush
            // and pen.
            area->SetOutlineColor(part.Color);
            area->SetOutlineWidth({1, muPixel});
            area->SetDefinition(gdPointDef);
            cache->Symbol->Parts << area;
        } else {
            auto line = NewMapObject<TObjLine>();
            line->SetElements({part.Coords});
            line->SetLineColor(part.Color);
            line->SetLineWidth({1, muPixel});
            line->SetDefinition(gdPointDef);
            cache->Symbol->Parts << line;
        }
    }

    std::mt19937 random(57);
    std::uniform_real_distribution<double> at(10, 990), angle(0, 2 * M_PI);
    std::vector<std::shared_ptr<TObjPoint>> points;
    for (int i = 0; i < PointCount; ++i) {
        auto point = NewMapObject<TObjPoint>();
        point->SetOrigin(TMapCoordF(at(random), at(random)));
        point->SetRotation(float(angle(random)));
        point->SetDefNumber(1);
        point->SetZoomWidth(5);
        point->SetZoomHeight(5);
        // The baseline draws only the parts, so a label would add work to the points' side alone.
        point->SetLabelDraw(false);
        points.push_back(point);
    }

    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> drawn, raw;
    for (int round = 0; round < Rounds; ++round) {
        image.fill(Qt::white);
        auto canvas = TMapCanvasGdi::CreateFromImage(&image);
        canvas->Projection()->SetProjection(0.0254, {500, 500}, 1, 0);
        drawn.push_back(Millis([&] {
            for (const auto& point : points)
                point->Draw(*canvas, cfg, dmNormal);
            return 0;
        }));
        raw.push_back(Millis([&] {
            for (const auto& point : points) {
                // The transformation is worked out once per point, inside the timed part, and
                // serves all ten parts.
                const TTransformation T = point->Placement(*canvas, cfg, point->GetDisplay());
                for (const TPart& part : parts) {
                    const TDynCoordFArray placed = TransformCoords(part.Coords, T);
                    const uint32_t color = palette->GetColor(part.Color);
                    if (part.Area) {
                        // The fill comes first; drawn after the outline, it would cover the
                        // outline's inner edge.
                        canvas->Brush()->AssignSolid(color);
                        canvas->FillPolygons({placed});
                        AssignPen(*canvas->Pen(), color);
                        canvas->DrawPolygons({placed});
                    } else {
                        AssignPen(*canvas->Pen(), color);
                        canvas->DrawLines({placed});
                    }
                }
            }
            return 0;
        }));
    }
    std::printf("Draw %d points of a %d-part symbol: parts placed and drawn %8.1f ms  points %8.1f ms  ratio %.2f\n",
                PointCount, int(parts.size()), Median(raw), Median(drawn), Median(drawn) / Median(raw));
    // Map is a shared variable that outlives main, so it is released here, while the
    // QCoreApplication still exists.
    Map.reset();
    return 0;
}
