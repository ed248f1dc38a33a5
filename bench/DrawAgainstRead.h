#pragma once
// The benchmarks of a layer drawn from a pile: the layer's drawing of a
// view against the bare read of the same pile elements, each painted with
// one fixed look, in the same run over the tests' stand-in world and a
// 1920 × 1080 offscreen image. Each view: once each to warm the caches,
// then Rounds rounds of PerRound calls of each side, one after the other so
// that they meet the same load; prints every round, the medians and their
// ratio.
#include "BenchImage.h"
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerMgr.h"
#include "support/ImageWindowCanvas.h"
#include "support/StandInWorld.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <memory>
#include <vector>

struct TBenchView
{
    const char* Name;
    TMapCoordF Centre;
    double Across; // map metres across the image
};

class TPileLayerBench
{
public:
    static constexpr int Width = 1920;
    static constexpr int Height = 1080;
    static inline const QString CfgDb = QStringLiteral("KarboCfg");

    virtual ~TPileLayerBench() = default;
    virtual bool Start() = 0;
    // The layer's drawing of the view; its result.
    virtual int Draw() = 0;
    // The same reads painted with the fixed look; the number of elements.
    virtual long ReadAndPaint() = 0;

    // True when the last draw or read left a pixel that is not white.
    bool Painted() const { return BenchPainted(Image); }

    void View(const TMapCoordF& Centre, double MetresAcross)
    {
        // Scale: map metres per paper metre at the canvas's 96 dpi.
        Canvas->Projection()->SetProjection(96, Centre, MetresAcross / (Width * 0.0254 / 96), 0);
    }

protected:
    // Logs the user in over the stand-in world with Db as the application's
    // database and makes the layer manager.
    bool LogIn(const QString& Db)
    {
        World.App.AppDbName = Db;
        if (!World.Start({CfgDb, Db}) || !World.LogIn({{7, QStringLiteral("user7")}}, 7))
            return false;
        World.Install();
        Canvas = std::make_unique<karbo::test::TImageWindowCanvas>(&Image);
        return true;
    }
    // The layer of Kind, created and activated as at a login.
    std::shared_ptr<ILayerComm> CreateLayer(TLayerType Kind)
    {
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
        TLayerSet layers;
        layers.Include(Kind);
        Layers->CreateLayers(layers, nullptr);
        Layers->InitLayers();
        return Layers->GetLayer(Kind);
    }
    // The written pile's header brought up to date, and the pile closed.
    static bool FinishPile(IPileFile& Pile)
    {
        const bool ok = Pile.Flush() && Pile.RecalcGlobalInfo(pmNone, QString()) == lrOK;
        Pile.Close();
        return ok;
    }
    int DrawLayer(ILayerComm& Layer)
    {
        Image.fill(0xFFFFFFFFu);
        return int(Layer.Draw(twPaint, 0, *Canvas));
    }
    // Every element of the levels and kinds over the view draws itself into
    // the blank image with the canvas's look as the caller set it.
    long ReadAndPaint(IPileFile& Pile, const QList<uint16_t>& Levels, std::initializer_list<uint8_t> Kinds)
    {
        Image.fill(0xFFFFFFFFu);
        const IMapProjectionPtr projection = Canvas->Projection();
        long count = 0;
        Pile.ReadRect(
            pmNone, QString(), Levels, MakePileKindArray(Kinds), projection->OnePixelSize(),
            projection->BoundingRect(), nullptr,
            [this, &count](const IPileElementPtr& E) {
                ++count;
                E->DrawDescription(*Canvas);
            },
            nullptr, true);
        return count;
    }

    karbo::test::TStandInWorld<> World{QStringLiteral("Karbolinex"), CfgDb};
    std::shared_ptr<TLayerMgr> Layers;
    QImage Image{Width, Height, QImage::Format_ARGB32};
    std::unique_ptr<karbo::test::TImageWindowCanvas> Canvas;
};

// The benchmark's whole run: Sides names the two sides in the summary line.
inline int RunDrawAgainstRead(int argc, char** argv, TPileLayerBench& Bench, const char* What,
                              const std::vector<TBenchView>& Views, const char* Sides, int Rounds, int PerRound)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietMode = true;
    if (!Bench.Start()) {
        std::fprintf(stderr, "%s were not set up\n", What);
        return 1;
    }
    const auto repeated = [PerRound](auto&& Once) {
        return Millis([&] {
            double ok = 0;
            for (int i = 0; i < PerRound; ++i)
                ok += double(Once());
            return ok;
        });
    };
    for (const TBenchView& v : Views) {
        Bench.View(v.Centre, v.Across);
        const long elements = Bench.ReadAndPaint();
        std::printf("%s: read and painted once: %ld elements\n", v.Name, elements);
        BenchCheck(elements > 0 && Bench.Painted(), "%s: the view read and painted no element", v.Name);
        Bench.Draw();
        BenchCheck(Bench.Painted(), "%s: the layer drew nothing", v.Name);
        std::vector<double> draw, read;
        for (int round = 0; round < Rounds; ++round) {
            read.push_back(repeated([&] { return Bench.ReadAndPaint(); }));
            draw.push_back(repeated([&] { return Bench.Draw(); }));
            std::printf("  round %d: draw %.1f / read and paint %.1f ms\n", round + 1, draw.back(), read.back());
        }
        std::printf("%s (%dx%d, %d draws per round): %s: %9.1f ms against %9.1f ms: %.2fx\n", v.Name,
                    TPileLayerBench::Width, TPileLayerBench::Height, PerRound, Sides, Median(draw), Median(read),
                    Median(draw) / Median(read));
    }
    return 0;
}
