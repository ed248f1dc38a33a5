// The road-network layer on a pile of 20 000 road laps (a grid of 101 × 101
// junctions 1 km apart, each lap its line, its label and its direction
// arrow, each junction its symbol), in the same run: TLayerRdn::Draw of the
// network into a 1000 × 800 image at 1 : 100 000, against ReadRect of the
// same pile with the same levels, kinds, pixel size and rectangle and an
// empty element callback. Three rounds, the two sides one after the other so
// that they meet the same load; prints the medians and their ratio, and once
// what each side reads and how many pixels the layer paints.
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/roads/layer/LayerRdn.h"
#include "kernel/layers/roads/layer/RoadNetWriter.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "support/StandInWorld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

const int Laps = BenchSize(20000, 200);
constexpr int Side = 101; // junctions along each side of the grid
constexpr double Spacing = 1000;
constexpr int Width = 1000;
constexpr int Height = 800;
constexpr double DrawScale = 100000;
constexpr int Rounds = 3;
// Whole draws within one measured round, so that a round lasts long enough
// to be timed on a loaded machine.
constexpr int DrawsPerRound = 5;

const QString Db = QStringLiteral("RoadNet");
const TMapCoordF Middle(rdntest::Origin.Y + (Side - 1) * Spacing / 2, rdntest::Origin.X + (Side - 1) * Spacing / 2);

TMapCoordF JunctionAt(int Row, int Column)
{
    return TMapCoordF(rdntest::Origin.Y + Row * Spacing, rdntest::Origin.X + Column * Spacing);
}

// The laps of the grid: each row's laps along X, then each column's along
// Y, Laps of them; a road and a class per row or column.
QList<IPileElementPtr> GridElements()
{
    struct TLap
    {
        int Road;
        TMapCoordF From, To;
        bool AlongX;
    };
    std::vector<TLap> laps;
    for (int r = 0; r < Side; ++r)
        for (int c = 0; c + 1 < Side; ++c)
            laps.push_back({r + 1, JunctionAt(r, c), JunctionAt(r, c + 1), true});
    for (int c = 0; c < Side; ++c)
        for (int r = 0; r + 1 < Side; ++r)
            laps.push_back({Side + c + 1, JunctionAt(r, c), JunctionAt(r + 1, c), false});
    laps.resize(Laps);
    QList<IPileElementPtr> elements;
    for (size_t i = 0; i < laps.size(); ++i) {
        const TLap& l = laps[i];
        const TGrfIdt idt = TGrfIdt::Make(2, TLayerRdn::RoadLapLevel, 0, int32_t(i + 1));
        const int32_t cls = l.Road % RdnRoadClassCount;
        const TMapCoordF middle((l.From.Y + l.To.Y) / 2, (l.From.X + l.To.X) / 2);
        auto line = std::make_shared<TPileLine>();
        line->SetIdt(idt);
        line->SetDescription({l.From, l.To});
        line->SetTemp1(cls);
        auto label = std::make_shared<TPileText>();
        label->SetIdt(idt);
        label->SetOrigin(middle);
        label->SetText(QString::number(l.Road));
        label->SetRotation(l.AlongX ? float(std::numbers::pi / 2) : 0.0f);
        label->SetTemp1(int32_t(Spacing / 1000));
        auto arrow = std::make_shared<TPilePoint>();
        arrow->SetIdt(idt);
        arrow->SetOrigin(middle);
        arrow->SetDefNumber(rdntest::ArrowDef);
        arrow->SetTemp1(cls);
        elements << line << label << arrow;
    }
    for (int r = 0; r < Side; ++r)
        for (int c = 0; c < Side; ++c) {
            auto symbol = std::make_shared<TPilePoint>();
            symbol->SetIdt(TGrfIdt::Make(1, TLayerRdn::JunctionLevel, 0, r * Side + c + 1));
            symbol->SetOrigin(JunctionAt(r, c));
            symbol->SetDefNumber((r + c) % JunctionCharacterCount);
            elements << symbol;
        }
    return elements;
}

struct TBench
{
    karbo::test::TStandInWorld<> World{QStringLiteral("Karbolinex"), QStringLiteral("KarboCfg")};
    std::shared_ptr<TLayerMgr> Layers;
    std::shared_ptr<TLayerRdn> Rdn;
    IPileFilePtr Pile;
    QImage Image{Width, Height, QImage::Format_ARGB32};
    TMapCanvasGdi::Ptr Canvas = TMapCanvasGdi::CreateFromImage(&Image);

    bool Start()
    {
        World.App.AppDbName = Db;
        if (!World.Start({Db}) || !World.LogIn({{7, QStringLiteral("user7")}}, 7))
            return false;
        World.Install();
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        QElapsedTimer t;
        t.start();
        const QList<IPileElementPtr> elements = GridElements();
        if (!rdntest::WriteObjects(Db) || !rdntest::WritePile(World.Ida->GetSession(World.Session), Db, elements))
            return false;
        std::printf("pile of %d laps (%lld elements) written in %.1f s\n", Laps, static_cast<long long>(elements.size()),
                    t.elapsed() / 1000.0);
        RegisterLayerRdnClass();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
        TLayerSet set;
        set.Include(ltRdn);
        Layers->CreateLayers(set, nullptr);
        Layers->InitLayers();
        Rdn = std::dynamic_pointer_cast<TLayerRdn>(Layers->GetRdn());
        const auto cfg = Rdn ? std::dynamic_pointer_cast<TLayerRdnCfg>(Rdn->GetCfg()) : nullptr;
        if (!cfg)
            return false;
        // The configuration's defaults, as a first login loads them.
        cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\RDN"));
        Pile = TPileFile::Attach(World.Ida->GetSession(TLayerRdn::PileSessionName), Db, TLayerRdn::PileTableName,
                                 QString(), false);
        Canvas->Projection()->SetProjection(25.4, Middle, DrawScale, 0);
        return Pile != nullptr;
    }
    ~TBench()
    {
        Pile.reset();
        if (Layers)
            Layers->FreeLayers();
        if (Map)
            Map->SetLayers(nullptr);
    }

    double Draw()
    {
        Image.fill(Qt::white);
        return Rdn->Draw(twPaint, 0, *Canvas) == lrOK ? 1 : 0;
    }

    // The layer's read of the same pile with Proc for each element.
    double ReadPile(const TPileElementProc& Proc)
    {
        const IMapProjectionPtr projection = Canvas->Projection();
        const TReadResult result = Pile->ReadRect(
            pmNone, QString(), Rdn->DrawLevels(0), MakePileKindArray({8, 2, 5}), projection->OnePixelSize(),
            projection->BoundingRect(), [](uint16_t, uint8_t, bool&) {}, Proc, [](uint16_t, uint8_t, bool&) {}, true);
        return result == lrOK ? 1 : 0;
    }
    int DrawnPixels() const
    {
        int drawn = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                drawn += Image.pixel(x, y) != QColor(Qt::white).rgb();
        return drawn;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietMode = true;
    TBench bench;
    if (!bench.Start()) {
        std::fprintf(stderr, "the road network was not set up\n");
        return 1;
    }
    // Once: what each side reads, and that the caches are warm.
    {
        long elements = 0;
        bench.ReadPile([&elements](const IPileElementPtr&) { ++elements; });
        bench.Draw();
        std::printf("pile: %ld elements in the view, %d pixels drawn by the layer\n", elements, bench.DrawnPixels());
    }
    std::vector<double> draw, read;
    const auto repeated = [](auto&& Once) {
        return Millis([&] {
            double ok = 0;
            for (int i = 0; i < DrawsPerRound; ++i)
                ok += Once();
            return ok;
        });
    };
    for (int round = 0; round < Rounds; ++round) {
        read.push_back(repeated([&] { return bench.ReadPile([](const IPileElementPtr&) {}); }));
        draw.push_back(repeated([&] { return bench.Draw(); }));
        std::printf("round %d: draw %.1f / read %.1f ms\n", round + 1, draw.back(), read.back());
    }
    std::printf("%d laps, %dx%d at 1:%.0f, %d draws per round\n", Laps, Width, Height, DrawScale, DrawsPerRound);
    std::printf("TLayerRdn.Draw %9.1f ms against ReadRect %9.1f ms: %.2fx\n", Median(draw), Median(read),
                Median(draw) / Median(read));
    return 0;
}
