// Identification by the graphic-file layer on a graphic file of 1 000 000
// lines and areas: TLayerGRF::Ident of a search square of 15 pixels (the
// least precise sensitivity) at 1:1 000 over a dense spot, a junction that
// 1 000 of the file's objects cross, against the raw SQLite query of the
// file's R*Tree for the same rectangle through the C API, every fetched row
// made into its object and tested with InArea against the square, in the
// same run. Measured also through the identification manager (which makes
// its hidden canvas of the window's size on every call). Three rounds of
// 200 clicks on spots around the junction; in each round both sides click
// the same spots one after the other. Prints the median times and their
// ratios, and checks once that both sides find the same objects.
#include "BenchTiming.h"
#include "GrfBenchObjects.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/ident/IdentMgr.h"
#include "kernel/grffiles/GrfSpatialIndex.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjectFactory.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <tuple>
#include <vector>

namespace {

const int Objects = grfbench::ObjectCount();
const double Side = grfbench::SideFor(Objects);
// Every Cluster-th object crosses the junction.
const int Cluster = BenchSize(1000, 10);
constexpr int Clicks = 200;
constexpr int Width = 1920, Height = 1080;
// At 25.4 dpi a pixel is a millimetre of the scale: 1 m per pixel.
constexpr double ViewScale = 1000;
constexpr double SearchPixels = 15;
const QString Table = QStringLiteral("Mapa");
const TMapCoordF Junction(10 + Side / 2, 10 + Side / 2);

// A line or area 10 to 50 m across that crosses the junction, moved by up
// to 4 m.
IGrfObjectPtr ClusterObject(int I, const TGrfIdt& Idt, QRandomGenerator& Rnd)
{
    if (I % Cluster != 0)
        return nullptr;
    const double size = 10 + Rnd.bounded(40.0), t = 0.1 + Rnd.bounded(0.8);
    const double y = Junction.Y - 4 + Rnd.bounded(8.0) - t * size, x = Junction.X - 4 + Rnd.bounded(8.0) - t * size / 2;
    return grfbench::MakeDrawnObject(Idt, y, x, size, Rnd);
}

struct TBench
{
    grfbench::TDrawnStore Store{Table, 10, Objects, 71, ClusterObject};
    grfbench::TDrawnLayer Layer{Table, true};
    TLayerGRFPtr Grf = Layer.Grf;
    TLayerGrfCfgPtr Cfg = Layer.Cfg;
    QImage Image{Width, Height, QImage::Format_ARGB32};
    TMapCanvasGdi::Ptr Canvas;
    grfbench::TRawStore Raw{Store.Dir.path()};
    TIdentMgr IdentMgr;
    sqlite3_stmt* Query = nullptr;

    TBench()
    {
        Canvas = TMapCanvasGdi::CreateFromImage(&Image);
        Canvas->Projection()->SetProjection(25.4, Junction, ViewScale, 0);
        Canvas->SetErrorColor(0xFFFFFFFF);
        Image.fill(Qt::transparent);
        const QByteArray sql =
            "SELECT t.Kind, t.Level, t.Specif, t.Number, t.RectY1, t.RectX1, t.RectY2, t.RectX2, t.ExpireTime, "
            "t.Version, t.Data FROM \"" + Raw.Table + "\" AS t JOIN \"" + Raw.Index +
            "\" AS r ON t.\"nx$rid\" = r.id WHERE r.x2 >= ?1 AND r.x1 <= ?2 AND r.y2 >= ?3 AND r.y1 <= ?4";
        if (sqlite3_prepare_v2(Raw.Db, sql.constData(), -1, &Query, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "the raw query was not prepared: %s\n", sqlite3_errmsg(Raw.Db));
            std::exit(1);
        }
    }
    ~TBench()
    {
        sqlite3_finalize(Query);
        Canvas.reset();
    }

    static TMapRectF Square(const TMapCoordF& P)
    {
        const double half = SearchPixels * ViewScale / 1000 / 2;
        return TMapRectF{TMapCoordF(P.Y - half, P.X - half), TMapCoordF(P.Y + half, P.X + half), 0};
    }

    // The layer's identification on the window's hidden canvas.
    double LayerIdent(const TMapCoordF& P, IMapObjects& Found)
    {
        return Grf->Ident(0, *Canvas, Square(P), Found) == lrOK ? Found.GetCount() : -1;
    }
    double ManagerIdent(const TMapCoordF& P, std::shared_ptr<IMapObjects>& Found)
    {
        TLayerSet layers;
        layers.Include(ltGrf);
        Found = IdentMgr.Ident(0, Canvas->Projection(), Square(P), layers);
        return Found ? Found->GetCount() : -1;
    }

    // The rows the R*Tree gives for the square widened by the file's spread
    // of lines and areas (as the layer reads them), each made into the
    // object of its kind and tested against the square.
    double RawIdent(const TMapCoordF& P, std::vector<TGrfIdt>* Hits = nullptr)
    {
        const TMapRectF square = Square(P);
        const TMapSpread spread = SpreadToMapUnits(Cfg->GetFileCfg(0)->GetSpread(), *Canvas->Projection());
        const TMapRectF read = InflateRectF(square, spread.LineStyle, spread.LineStyle);
        const auto corners = MapRectToCoords(square);
        TDynCoordFArray outline(corners.begin(), corners.end());
        outline.append(corners[0]);
        const TLines area{outline};
        auto c = [](double v) { return qint64(std::nearbyint(v * 1000)) - GrfRectIndexOffset; };
        sqlite3_bind_int64(Query, 1, c(read.P1.X));
        sqlite3_bind_int64(Query, 2, c(read.P2.X));
        sqlite3_bind_int64(Query, 3, c(read.P1.Y));
        sqlite3_bind_int64(Query, 4, c(read.P2.Y));
        std::array<IGrfObjectPtr, 10> objects;
        QString problem;
        int hits = 0;
        while (sqlite3_step(Query) == SQLITE_ROW) {
            TGrfFileRec rec;
            rec.Idt = TGrfIdt::Make(uint8_t(sqlite3_column_int(Query, 0)), uint16_t(sqlite3_column_int(Query, 1)),
                                    sqlite3_column_int(Query, 2), sqlite3_column_int(Query, 3));
            if (rec.Idt.Kind < 1 || rec.Idt.Kind > 9)
                continue;
            rec.Rect.P1.Y = int32_t(sqlite3_column_int64(Query, 4));
            rec.Rect.P1.X = int32_t(sqlite3_column_int64(Query, 5));
            rec.Rect.P2.Y = int32_t(sqlite3_column_int64(Query, 6));
            rec.Rect.P2.X = int32_t(sqlite3_column_int64(Query, 7));
            rec.ExpireTime = sqlite3_column_double(Query, 8);
            rec.Version = TVersion::FromWord(uint16_t(sqlite3_column_int(Query, 9)));
            rec.Data = NewMemoryIStream(QByteArray(static_cast<const char*>(sqlite3_column_blob(Query, 10)),
                                                   sqlite3_column_bytes(Query, 10)));
            IGrfObjectPtr& o = objects[rec.Idt.Kind];
            if (!o)
                o = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(rec.Idt.Kind));
            if (!o->LoadFromData(rec, problem))
                continue;
            if (o->InArea(area) > 1e-4) {
                ++hits;
                if (Hits)
                    Hits->push_back(rec.Idt);
            }
        }
        sqlite3_reset(Query);
        return hits;
    }
};

using TIdtKey = std::tuple<int, int, int, int>;
TIdtKey KeyOf(const TGrfIdt& Idt)
{
    return {Idt.Kind, Idt.Level, Idt.Specif, Idt.Number};
}
std::set<TIdtKey> IdtsOf(const IMapObjects& Objects)
{
    std::set<TIdtKey> out;
    for (int i = 0; i < Objects.GetCount(); ++i)
        out.insert(KeyOf(Objects.GetObject(i)->GetIdt()));
    return out;
}
std::set<TIdtKey> IdtsOf(const std::vector<TGrfIdt>& Idts)
{
    std::set<TIdtKey> out;
    for (const TGrfIdt& idt : Idts)
        out.insert(KeyOf(idt));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TBench bench;
    QRandomGenerator rnd(7);
    std::vector<TMapCoordF> spots;
    for (int i = 0; i < Clicks; ++i)
        spots.emplace_back(Junction.Y - 3 + rnd.bounded(6.0), Junction.X - 3 + rnd.bounded(6.0));

    // Once: both sides find the same objects at every spot.
    {
        long layerHits = 0, rawHits = 0;
        bool same = true;
        for (const TMapCoordF& p : spots) {
            TMapObjects found;
            bench.LayerIdent(p, found);
            std::vector<TGrfIdt> raw;
            bench.RawIdent(p, &raw);
            layerHits += found.GetCount();
            rawHits += long(raw.size());
            same = same && IdtsOf(found) == IdtsOf(raw) &&
                   size_t(found.GetCount()) == raw.size();
        }
        std::printf("objects found per click: layer %.1f, raw %.1f; the same objects: %s\n",
                    double(layerHits) / Clicks, double(rawHits) / Clicks, same ? "yes" : "NO");
    }

    constexpr int Rounds = 3;
    std::vector<double> raw, layer, manager;
    for (int round = 0; round < Rounds; ++round) {
        double r = 0, l = 0, m = 0;
        for (const TMapCoordF& p : spots) {
            r += Millis([&] { return bench.RawIdent(p); });
            TMapObjects found;
            l += Millis([&] { return bench.LayerIdent(p, found); });
            std::shared_ptr<IMapObjects> viaManager;
            m += Millis([&] { return bench.ManagerIdent(p, viaManager); });
        }
        raw.push_back(r);
        layer.push_back(l);
        manager.push_back(m);
        std::printf("round %d: %d clicks raw %.1f ms, layer %.1f ms, manager %.1f ms\n", round + 1, Clicks, r, l, m);
    }
    auto report = [](const char* what, const std::vector<double>& side, const std::vector<double>& base) {
        std::printf("%-44s %8.1f ms against %8.1f ms raw: %.2fx\n", what, Median(side), Median(base),
                    Median(side) / Median(base));
    };
    std::printf("%d objects, %d clicks on a junction of %d objects at 1:%.0f, search square %.0f px\n", Objects,
                Clicks, Objects / Cluster, ViewScale, SearchPixels);
    report("TLayerGRF.Ident", layer, raw);
    report("TIdentMgr.Ident over the layer", manager, raw);
    return 0;
}
