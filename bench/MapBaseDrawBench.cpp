// The map base drawing 100 000 elements of three pile tables (lines, areas
// and texts over 30 levels) into a 1000 × 800 offscreen image at 1 : 2000,
// against ReadRect of the same tables with the same levels, kinds, pixel
// size and rectangle and a callback that draws each element with one fixed
// pen and brush: what the layer's sequences, styles, skips and progress
// cost over reading and painting alone. Three rounds, the two sides one
// after the other so that they meet the same load; prints the medians and
// their ratio (the aim is within 1.2x).
#include "BenchTiming.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/mapbase/LayerDig.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"
#include "support/StandInWorld.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <random>
#include <vector>

namespace {

const int Elements = BenchSize(100000, 100);
constexpr int Tables = 3;
constexpr int LevelCount = 30;
constexpr int Width = 1000;
constexpr int Height = 800;
constexpr double Scale = 2000;
constexpr int Rounds = 3;
constexpr int DrawsPerRound = 3;
const QString CfgDb = QStringLiteral("KarboCfg");
const QString DigDb = QStringLiteral("MapBase");
// Centre of the 0 to 2000 square in which WriteTables scatters the starting points, so the view
// lies inside the data.
const TMapCoordF Middle(1000, 1000);

// A canvas painting into an image, not a map window's.
class TImageCanvas : public TMapCanvasGdi
{
public:
    explicit TImageCanvas(QImage* Image) : TMapCanvasGdi(Image->width(), Image->height())
    {
        Attach(new QPainter(Image), true);
    }
};

class TBench
{
public:
    // The order matters: the world is installed and the classes registered before the tables are
    // written, and the tables exist before the layer manager creates the layer. A failure at a
    // checked step returns false, and main then stops.
    bool Start()
    {
        World.App.AppDbName = DigDb;
        if (!World.Start({CfgDb, DigDb}) || !World.LogIn({{7, QStringLiteral("user7")}}, 7))
            return false;
        World.Install();
        RegisterGrfObjectClasses();
        RegisterLayerDigClass();
        if (!WriteCodes() || !WriteTables())
            return false;
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
        // Only the map base is created, so no other layer adds to the set-up or the drawing.
        TLayerSet layers;
        layers.Include(ltDig);
        Layers->CreateLayers(layers, nullptr);
        Layers->InitLayers();
        Dig = std::dynamic_pointer_cast<TLayerDIG>(Layers->GetDig());
        // The layer must have picked up one info for each table written; any other number would
        // mean that Draw works on different data than intended.
        if (!Dig || Dig->InfoCount() != Tables)
            return false;
        Dig->GetCfg()->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\DIG"));
        Canvas = std::make_unique<TImageCanvas>(&Image);
        Canvas->Projection()->SetProjection(25.4, Middle, Scale, 0);
        return true;
    }

    bool WriteCodes()
    {
        TIdaError error;
        const ICodeFilePtr codes = TCodeFile::Open(ftDigCodeFile, DigDb, TLayerDigCfg::CodeTableName, true, error);
        if (!codes)
            return false;
        // The backslash separates the group from the level name, and l % 3 picks one of the three
        // groups: level 4 becomes "Skupina 1\Vrstva 4". The loop below gives codes 0 to 2 the same
        // group names.
        for (int l = 1; l <= LevelCount; ++l)
            codes->Add(TLayerDigCfg::LevelsCodeName, QStringLiteral("Vrstvy"), l,
                       QStringLiteral("Skupina %1\\Vrstva %2").arg(l % 3).arg(l));
        for (int g = 0; g < 3; ++g)
            codes->Add(TLayerDigCfg::GroupsCodeName, QStringLiteral("Skupiny"), g, QStringLiteral("Skupina %1").arg(g));
        codes->Close();
        return true;
    }

    bool WriteTables()
    {
        // The fixed seed repeats the same sequence in every run, so results of separate runs can
        // be compared.
        std::mt19937 random(226);
        std::uniform_real_distribution<double> at(0, 2000);
        std::uniform_real_distribution<double> step(-15, 15);
        std::uniform_int_distribution<int> level(1, LevelCount);
        TIdaError error;
        const IidaSessionPtr session = World.Ida->GetSession(World.Session);
        QList<TDigInfoRow> rows;
        // Each pile is written, summed up and closed in turn; its info row is kept in rows and
        // stored after the last pile is done.
        for (int t = 0; t < Tables; ++t) {
            const QString name = QStringLiteral("Mapa%1").arg(t);
            const IPileFilePtr pile = TPileFile::Open(session, DigDb, name, QString(), true, error);
            if (!pile)
                return false;
            // Deals the elements out in turn: table 1 takes i = 1, 4, 7 and so on. With 100000
            // elements the tables get 33334, 33333 and 33333.
            for (int i = t; i < Elements; i += Tables) {
                const TMapCoordF p(at(random), at(random));
                const uint16_t l = uint16_t(level(random));
                IPileElementPtr e;
                // One element in five is an area, one a text and three are lines. The table step
                // of 3 and this cycle of 5 have no common factor, so every table gets all three
                // kinds: table 1 starts with line, text, line, area, line.
                switch (i % 5) {
                case 0: {
                    auto area = std::make_shared<TPileArea>();
                    // An 8 by 8 square whose ring is closed by repeating its first point.
                    area->SetDescription({{p, p + TMapCoordF(8, 0), p + TMapCoordF(8, 8), p + TMapCoordF(0, 8), p}});
                    e = area;
                    break;
                }
                case 4: {
                    auto text = std::make_shared<TPileText>();
                    text->SetOrigin(p);
                    text->SetText(QStringLiteral("Č.%1").arg(i));
                    e = text;
                    break;
                }
                default: {
                    auto line = std::make_shared<TPileLine>();
                    // Both further points are offset from p itself, not from each other, by at
                    // most 15 on each axis.
                    line->SetDescription({p, p + TMapCoordF(step(random), step(random)),
                                          p + TMapCoordF(step(random), step(random))});
                    e = line;
                }
                }
                // The kind comes from the element just built, so the identifier matches its class.
                // i + 1 runs on across the tables, so no two elements share a number and none has
                // 0.
                e->SetIdt(TGrfIdt::Make(e->GetKind(), l, 0, i + 1));
                if (!pile->Write(e))
                    return false;
            }
            // The elements are flushed before the totals are recalculated, because the info row
            // below is filled from those totals.
            if (!pile->Flush() || pile->RecalcGlobalInfo(pmNone, QString()) != lrOK)
                return false;
            const TPileFileGlobalInfo info = pile->GetGlobalInfo();
            pile->Close();
            TDigInfoRow row;
            row.TableName = name;
            row.Id = uint16_t(t + 1);
            row.Use = true;
            row.RectY1 = uint32_t(info.Rect.P1.Y * 1000);
            row.RectX1 = uint32_t(info.Rect.P1.X * 1000);
            row.RectY2 = uint32_t(info.Rect.P2.Y * 1000);
            row.RectX2 = uint32_t(info.Rect.P2.X * 1000);
            row.Kinds = PileKindsToLetters(info.Kinds);
            // Levels are stored as one text separated by semicolons: 1, 2 and 30 become "1;2;30".
            QStringList levels;
            for (uint16_t v : info.Levels)
                levels << QString::number(v);
            row.Levels = levels.join(QLatin1Char(';'));
            row.Count = info.Count;
            rows << row;
        }
        const TDigInfoFilePtr table = TDigInfoFile::Open(error);
        if (!table)
            return false;
        for (const TDigInfoRow& r : rows)
            if (!table->WriteRow(r))
                return false;
        table->Close();
        return true;
    }

    int Draw()
    {
        // Starts from a white image, so nothing of the previous call remains; ReadAndPaint does
        // the same, which leaves the cost of clearing on both sides.
        Image.fill(0xFFFFFFFFu);
        return int(Dig->Draw(twPaint, 0, *Canvas));
    }

    // The same reads with one fixed pen and brush for every element.
    long ReadAndPaint()
    {
        Image.fill(0xFFFFFFFFu);
        const ILayerDigCfgPtr cfg = Dig->GetCfg();
        // Levels and kinds are taken from the layer's own draw sequences, so that the direct read
        // asks for what the layer is configured to draw.
        const QList<uint16_t> levels = cfg->GetLevelDrawSequence(0);
        const QList<uint8_t> kinds = cfg->GetKindDrawSequence(0);
        const IMapProjectionPtr projection = Canvas->Projection();
        // Set again on each call, since the layer's Draw works on the same canvas and may leave
        // its own attributes there. They are set once before the loop, so their cost does not grow
        // with the number of elements.
        Canvas->Pen()->SetDashStyle(dsSolid);
        Canvas->Pen()->SetWidth(TMapSize{0.2, muPoint});
        Canvas->Pen()->SetColor(0xFF112233u);
        Canvas->Brush()->AssignSolid(0x40112233u);
        const TPalette palette = Dig->Palette();
        long count = 0;
        // Reads through the ReadCache the layer already holds for each table, so neither side
        // opens a pile of its own.
        for (int i = 0; i < Dig->InfoCount(); ++i)
            Dig->GetInfo(i).ReadCache->ReadRect(
                pmNone, QString(), levels, kinds, projection->OnePixelSize(), projection->BoundingRect(), nullptr,
                [this, &count, &palette](const IPileElementPtr& E) {
                    ++count;
                    // The mask drops the top bit of the kind, so 5 and 133 both match. Such
                    // elements draw their display part first and then, like the rest, their
                    // description.
                    if ((E->GetKind() & 127) == 5)
                        E->DrawDisplay(*Canvas, palette);
                    E->DrawDescription(*Canvas);
                },
                nullptr, true);
        return count;
    }

    // Declared first and therefore destroyed last, after the layers and the canvas that were set
    // up within it.
    karbo::test::TStandInWorld<> World{QStringLiteral("Karbolinex"), CfgDb};
    std::shared_ptr<TLayerMgr> Layers;
    std::shared_ptr<TLayerDIG> Dig;
    QImage Image{Width, Height, QImage::Format_ARGB32};
    // Declared after Image, so the canvas, whose painter works on that image, is destroyed before
    // it.
    std::unique_ptr<TImageCanvas> Canvas;
};

} // namespace

int main(int argc, char** argv)
{
    // A platform chosen in the environment is kept; offscreen is only the fallback, and it must be
    // set before QApplication is constructed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietMode = true;
    // Declared after app, so the image and the canvas are gone before the application object is.
    TBench bench;
    if (!bench.Start()) {
        std::fprintf(stderr, "the map base was not set up\n");
        return 1;
    }
    // This read and the draw after it are not timed; they take first-use costs, such as filling
    // caches, out of round one.
    std::printf("read and painted once: %ld elements in the view\n", bench.ReadAndPaint());
    bench.Draw();
    std::vector<double> draw, read;
    // Times DrawsPerRound calls as one sample. The results are summed and returned so that the
    // calls' values are used; converting to double lets one lambda serve both return types.
    const auto repeated = [](auto&& Once) {
        return Millis([&] {
            double ok = 0;
            for (int i = 0; i < DrawsPerRound; ++i)
                ok += double(Once());
            return ok;
        });
    };
    for (int round = 0; round < Rounds; ++round) {
        read.push_back(repeated([&] { return bench.ReadAndPaint(); }));
        draw.push_back(repeated([&] { return bench.Draw(); }));
        std::printf("round %d: draw %.1f / read and paint %.1f ms\n", round + 1, draw.back(), read.back());
    }
    std::printf("%d elements in %d tables, %dx%d at 1:%.0f, %d draws per round\n", Elements, Tables, Width, Height,
                Scale, DrawsPerRound);
    // Each median covers a whole round of three calls, which cancels out in the ratio: 120 ms
    // against 100 ms prints 1.20x.
    std::printf("TLayerDIG.Draw %9.1f ms against ReadRect + fixed pen %9.1f ms: %.2fx\n", Median(draw), Median(read),
                Median(draw) / Median(read));
    return 0;
}
