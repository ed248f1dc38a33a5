// The street-network layer on a network of 20 000 laps (a grid of 101 × 101
// crossings 38 m apart, each lap a line of three points with its label), in
// the same run:
// - TLayerStn::Draw of the whole network into a 1000 × 800 image at
//   1 : 5000, against ReadRect of the same pile with the same levels, kinds,
//   pixel size and rectangle and empty callbacks, and against the same read
//   with each lap line painting its stored description as it is (what the
//   painting alone costs, without the layer's pens and label checks);
// - 1 000 NearStreetLap calls at random points within 10 m, against
//   ReadObjectsRect of the same rectangles (the point enlarged by the
//   distance) over the same lap lines with an empty callback.
// Three rounds, the sides of each measure one after the other so that they
// meet the same load; prints the medians and their ratios, and once what each
// side reads and how many pixels each paints.
#include "BenchTiming.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/streets/cfg/LayerStnCfg.h"
#include "kernel/layers/streets/layer/LayerStn.h"
#include "support/StreetNetWorld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

namespace {

using karbo::test::TStreetNetWorld;

const int Laps = BenchSize(20000, 200);
constexpr int Side = 101; // crossings along each side of the grid
constexpr double Spacing = 38;
constexpr int Width = 1000;
constexpr int Height = 800;
constexpr double DrawScale = 5000;
const int Searches = BenchSize(1000, 10);
constexpr double SearchDist = 10;
constexpr int Rounds = 3;
// Whole draws within one measured round, so that a round lasts long enough
// to be timed on a loaded machine.
constexpr int DrawsPerRound = 5;

const TMapCoordF Origin(TStreetNetWorld::OriginY, TStreetNetWorld::OriginX);
const TMapCoordF Middle(TStreetNetWorld::OriginY + (Side - 1) * Spacing / 2,
                        TStreetNetWorld::OriginX + (Side - 1) * Spacing / 2);

struct TLap
{
    int32_t Street, Number;
    TStreetLap Ends;
    TMapCoordF From, To;
    bool AlongX;
};

TMapCoordF CrossingAt(int Row, int Column)
{
    return TMapCoordF(Origin.Y + Row * Spacing, Origin.X + Column * Spacing);
}

int32_t CrossingNumber(int Row, int Column)
{
    return Row * Side + Column + 1;
}

// The laps of the grid: the rows' laps along X (a street per row), then the
// columns' laps along Y (a street per column), Laps of them.
std::vector<TLap> GridLaps()
{
    std::vector<TLap> laps;
    for (int r = 0; r < Side; ++r)
        for (int c = 0; c + 1 < Side; ++c)
            laps.push_back({r + 1, 0, {CrossingNumber(r, c), CrossingNumber(r, c + 1)}, CrossingAt(r, c),
                            CrossingAt(r, c + 1), true});
    for (int c = 0; c < Side; ++c)
        for (int r = 0; r + 1 < Side; ++r)
            laps.push_back({Side + c + 1, 0, {CrossingNumber(r, c), CrossingNumber(r + 1, c)}, CrossingAt(r, c),
                            CrossingAt(r + 1, c), false});
    laps.resize(Laps);
    for (size_t i = 0; i < laps.size(); ++i)
        laps[i].Number = int32_t(i + 1);
    return laps;
}

// Three points, the middle one a little off the straight line.
TDynCoordFArray LapPoints(const TLap& L)
{
    const TMapCoordF mid((L.From.Y + L.To.Y) / 2 + (L.AlongX ? 1.5 : 0), (L.From.X + L.To.X) / 2 + (L.AlongX ? 0 : 1.5));
    return {L.From, mid, L.To};
}

QString StreetName(int32_t Street)
{
    return QStringLiteral("Ulice %1").arg(Street);
}

std::shared_ptr<IStream> Data(const QByteArray& Bytes)
{
    return std::make_shared<TMemoryIStream>(Bytes);
}

// The lap line's communication class and type, and the label's map length
// in millimetres with its communication number, as the pile stores them.
QByteArray ClassAndType(uint8_t Class, int32_t Type)
{
    QByteArray data(5, '\0');
    data[0] = char(Class);
    qToLittleEndian<int32_t>(Type, data.data() + 1);
    return data;
}
QByteArray LabelData(uint32_t LengthMm, const QByteArray& Number)
{
    QByteArray data(8, '\0');
    qToLittleEndian<uint32_t>(LengthMm, data.data());
    qToLittleEndian<int32_t>(int32_t(Number.size()), data.data() + 4);
    return data + Number;
}

// The lap lines of the object file, in transactions of 10 000.
bool WriteObjects(TStreetNetWorld& Net, const std::vector<TLap>& Grid)
{
    TIdaError error;
    const IGrfFilePtr file =
        TGrfFile::FreeOpen(ltStn, Net.World.Session, TStreetNetWorld::Db, TStreetNetWorld::ObjTable, QString(),
                           Net.World.App.AppOwner, TStreetNetWorld::AppName, {ooCanCreate, ooCanRestructure}, error);
    if (!file) {
        std::fprintf(stderr, "the object file did not open: %s\n", qPrintable(IdaErrorToStr(error)));
        return false;
    }
    const IidaDatabasePtr db = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource())->GetDatabase();
    for (size_t i = 0; i < Grid.size(); ++i) {
        const TLap& l = Grid[i];
        if (i % 10000 == 0)
            db->TransactionStart(false);
        const auto line = TStreetNetWorld::LapLine(l.Number, l.Street, l.Ends, {LapPoints(l)});
        line->SetAppData(QStringLiteral("CommunicationClass"), QString::number(int(l.Street % 14)));
        line->SetAppData(QStringLiteral("CommunicationType"), QStringLiteral("0"));
        if (!file->ObjectWrite(line, false)) {
            std::fprintf(stderr, "lap line %d was not written: %s\n", l.Number, qPrintable(file->GetLastErrorStr()));
            return false;
        }
        if (i % 10000 == 9999 || i + 1 == Grid.size())
            db->TransactionCommit();
    }
    file->CalcSystemInfo();
    file->Close();
    return true;
}

// The pile: every lap's line and label.
bool WritePile(TStreetNetWorld& Net, const std::vector<TLap>& Grid)
{
    QList<IPileElementPtr> elements;
    for (const TLap& l : Grid) {
        const TGrfIdt idt = TGrfIdt::Make(2, TLayerStn::StreetLapLevel, l.Street, l.Number);
        auto line = std::make_shared<TPileLine>();
        line->SetIdt(idt);
        line->SetDescription(LapPoints(l));
        line->SetAppData(Data(ClassAndType(uint8_t(l.Street % 14), 0)));
        elements << line;
        auto label = std::make_shared<TPileText>();
        label->SetIdt(idt);
        label->SetOrigin(TMapCoordF((l.From.Y + l.To.Y) / 2, (l.From.X + l.To.X) / 2));
        label->SetText(StreetName(l.Street));
        label->SetRotation(l.AlongX ? 0.0 : std::numbers::pi / 2);
        label->SetAppData(Data(LabelData(uint32_t(Spacing * 1000), QByteArray::number(l.Street))));
        elements << label;
    }
    TPalette palette;
    SetDefaultPalette(palette);
    return Net.AddPileElements(elements, &palette);
}

struct TBench
{
    TStreetNetWorld Net;
    std::shared_ptr<TLayerMgr> Layers;
    std::shared_ptr<TLayerStn> Stn;
    IPileFilePtr Pile;
    IGrfFilePtr Objects;
    QImage Image{Width, Height, QImage::Format_ARGB32};
    TMapCanvasGdi::Ptr Canvas = TMapCanvasGdi::CreateFromImage(&Image);

    bool Start()
    {
        if (!Net.Start() || !Net.WriteTables())
            return false;
        const std::vector<TLap> grid = GridLaps();
        QElapsedTimer t;
        t.start();
        if (!WriteObjects(Net, grid) || !WritePile(Net, grid))
            return false;
        std::printf("network of %d laps written in %.1f s\n", Laps, t.elapsed() / 1000.0);
        RegisterLayerStnClass();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
        TLayerSet set;
        set.Include(ltStn);
        Layers->CreateLayers(set, nullptr);
        Layers->InitLayers();
        Stn = std::dynamic_pointer_cast<TLayerStn>(Layers->GetStn());
        if (!Stn)
            return false;
        // The configuration's defaults, as a first login loads them.
        const auto cfg = std::dynamic_pointer_cast<TLayerStnCfg>(Stn->GetCfg());
        if (!cfg)
            return false;
        cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\STN"));
        Pile = TPileFile::Attach(Net.World.Ida->GetSession(TLayerStn::PileSessionName), TStreetNetWorld::Db,
                                 TLayerStn::PileTableName, QString(), false);
        Objects = TGrfFile::PublicAttach(ltStn, TStreetNetWorld::Db, TLayerStn::ObjTableName, QString());
        Canvas->Projection()->SetProjection(25.4, Middle, DrawScale, 0);
        return Pile && Objects;
    }
    ~TBench()
    {
        if (Layers)
            Layers->FreeLayers();
        if (Map)
            Map->SetLayers(nullptr);
    }

    double Draw()
    {
        Image.fill(Qt::white);
        return Stn->Draw(twPaint, 0, *Canvas) == lrOK ? 1 : 0;
    }

    // The layer's read of the same pile with Proc for each element.
    double ReadPile(const TPileElementProc& Proc)
    {
        const IMapProjectionPtr projection = Canvas->Projection();
        const TReadResult result = Pile->ReadRect(
            pmNone, QString(), Stn->DrawLevels(0, projection->Scale()), MakePileKindArray({8, 2, 5}),
            projection->OnePixelSize(), projection->BoundingRect(), [](uint16_t, uint8_t, bool&) {}, Proc,
            [](uint16_t, uint8_t, bool&) {}, true);
        return result == lrOK ? 1 : 0;
    }
    // The same read with each lap line drawing its stored description on
    // the canvas as it is, without the layer's pens and label checks: what
    // painting the lines alone costs. (At this scale every label is longer
    // than its lap, so the layer draws lines only.)
    double PaintLines()
    {
        Image.fill(Qt::white);
        return ReadPile([this](const IPileElementPtr& E) {
            if ((E->GetKind() & 127) == 2)
                E->DrawDescription(*Canvas);
        });
    }
    int DrawnPixels() const
    {
        int drawn = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                drawn += Image.pixel(x, y) != QColor(Qt::white).rgb();
        return drawn;
    }

    static TMapRectF Around(const TMapCoordF& P)
    {
        return InflateRectF(TMapRectF{P, P, 0}, SearchDist, SearchDist);
    }

    long Near(const std::vector<TMapCoordF>& Points)
    {
        long found = 0;
        TStreetLapInfo info;
        for (const TMapCoordF& p : Points)
            found += Stn->NearStreetLap(p, SearchDist, info);
        return found;
    }

    // The lap lines the searches read, with nothing done per object.
    long ReadLaps(const std::vector<TMapCoordF>& Points)
    {
        long rows = 0;
        for (const TMapCoordF& p : Points)
            Objects->ReadObjectsRect(pmNone, QString(), TGrfKinds{2}, {TLayerStn::StreetLapLevel}, roLevel, Around(p),
                                     QString(), TMapSpread(), [&rows](const IGrfObjectPtr&) { ++rows; });
        return rows;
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
        std::fprintf(stderr, "the street network was not set up\n");
        return 1;
    }
    std::mt19937 random(151);
    std::uniform_real_distribution<double> along(0, (Side - 1) * Spacing);
    std::vector<TMapCoordF> points;
    for (int i = 0; i < Searches; ++i)
        points.emplace_back(Origin.Y + along(random), Origin.X + along(random));

    // Once: what each side reads, and that the caches are warm.
    {
        long elements = 0;
        bench.ReadPile([&elements](const IPileElementPtr&) { ++elements; });
        bench.PaintLines();
        const int lines = bench.DrawnPixels();
        bench.Draw();
        std::printf("pile: %ld elements in the view, %d pixels drawn by the layer, %d by the lines alone; near: %ld of "
                    "%d points found, %ld lap lines read\n",
                    elements, bench.DrawnPixels(), lines, bench.Near(points), Searches, bench.ReadLaps(points));
    }

    std::vector<double> draw, read, paint, near, rect;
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
        paint.push_back(repeated([&] { return bench.PaintLines(); }));
        draw.push_back(repeated([&] { return bench.Draw(); }));
        rect.push_back(Millis([&] { return bench.ReadLaps(points); }));
        near.push_back(Millis([&] { return bench.Near(points); }));
        std::printf("round %d: draw %.1f / read %.1f / lines %.1f ms, near %.1f / read %.1f ms\n", round + 1,
                    draw.back(), read.back(), paint.back(), near.back(), rect.back());
    }
    std::printf("%d laps, %dx%d at 1:%.0f, %d draws per round; %d searches within %.0f m\n", Laps, Width, Height,
                DrawScale, DrawsPerRound, Searches, SearchDist);
    std::printf("TLayerStn.Draw          %9.1f ms against ReadRect        %9.1f ms: %.2fx\n", Median(draw), Median(read),
                Median(draw) / Median(read));
    std::printf("TLayerStn.Draw          %9.1f ms against ReadRect + lines %9.1f ms: %.2fx\n", Median(draw),
                Median(paint), Median(draw) / Median(paint));
    std::printf("TLayerStn.NearStreetLap %9.1f ms against ReadObjectsRect %9.1f ms: %.2fx\n", Median(near),
                Median(rect), Median(near) / Median(rect));
    return 0;
}
