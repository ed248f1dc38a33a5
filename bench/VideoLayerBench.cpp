// Drawing of the video passport layer: TLayerVID::Draw of a track file of
// 20 000 section lines into a 1000 × 800 image, in line style and then in
// point style (two direction marks per section), against the bare
// ReadRecordsRect of the same file, rectangle, levels, kinds and spread
// with an empty record callback, in the same run. Three rounds; prints the
// median times and the ratios of both styles to the bare read.
#include "BenchTiming.h"
#include "GrfBenchStore.h"

#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>

#include <cstdio>
#include <vector>

namespace {

const int Tracks = BenchSize(20000, 200);
constexpr int Width = 1000, Height = 800;
// Two metres per pixel: the view spans 2000 × 1600 m.
constexpr double Scale = 2000;
// TMapCoordF takes Y before X, so the centre lies at Y 1000000 and X 700000.
const TMapCoordF Centre{1000000, 700000};
const QString Manager = QStringLiteral("Praha1");

// Each section starts inside the view, Y within 1000 m and X within 800 m of the centre, and ends
// less than about 43 m away, so a few cross the edge. Y spans the image's width. Every call draws
// four numbers from the shared generator, so the order of calls decides the geometry.
IGrfObjectPtr Track(int I, QRandomGenerator& Random)
{
    const double y = Centre.Y - 1000 + Random.bounded(2000.0), x = Centre.X - 800 + Random.bounded(1600.0);
    const double dy = Random.bounded(60.0) - 30, dx = Random.bounded(60.0) - 30;
    auto line = NewMapObject<TObjVideoLine>();
    // The leading 2 and 1 are the level and kind that Read asks for; if they change here, Read has
    // to follow or it finds nothing.
    line->SetIdt(TGrfIdt::Make(2, 1, 0, I + 1));
    line->SetElements({{TMapCoordF(y, x), TMapCoordF(y + dy, x + dx)}});
    line->SetStore1(I + 1);
    line->SetStore2(I + 2);
    // Two directions are stored so that point style has two marks to draw for each section.
    SetTrackVideoDirects(*line, tVideoDirects{vdForward, vdBack});
    return line;
}

// Members are initialised in the order of declaration and destroyed in reverse: the store comes
// first and goes last, and Image exists before Canvas, which draws into it through a pointer.
struct TBench
{
    grfbench::TStore Store{QStringLiteral("Video")};
    std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
    std::shared_ptr<TLayerVID> Layer = std::make_shared<TLayerVID>();
    TLayerVidCfgPtr Cfg = TLayerVidCfg::Create();
    IVidObjFilePtr TrackFile;
    QImage Image{Width, Height, QImage::Format_ARGB32};
    TMapCanvasGdi::Ptr Canvas = TMapCanvasGdi::CreateFromImage(&Image);

    TBench()
    {
        // The classes are registered before objects of these kinds are made, written or read back.
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        RegisterObjVideoClasses();
        Map->SetGRFCache(Cache);
        const IGrfFilePtr def = Store.Open(VideoDefTableName);
        auto palette = NewMapObject<TObjPalette>();
        palette->LoadDefault();
        palette->SetIdt(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0));
        def->ObjectWrite(palette, false);
        // The mark has an extent of 2 on every side, and its shape is a filled square of 2 by 2
        // centred on PointDefOrigin, from o - 1 to o + 1 on both axes. It is fully opaque.
        auto mark = NewMapObject<tObjPointDef>();
        mark->SetIdt(TGrfIdt::Make(tObjPointDef::Kind, 0, 0, 1));
        mark->SetDefName(QStringLiteral("Šipka"));
        mark->SetLeft(2);
        mark->SetRight(2);
        mark->SetTop(2);
        mark->SetBottom(2);
        auto square = NewMapObject<tObjArea>();
        const double o = PointDefOrigin;
        square->SetElements({{TMapCoordF(o - 1, o - 1), TMapCoordF(o - 1, o + 1), TMapCoordF(o + 1, o + 1),
                              TMapCoordF(o + 1, o - 1)}});
        square->SetFillingMode(dmStandard);
        square->SetFillingFgColor(4);
        square->SetFillingFgOpacity(255);
        mark->ObjectAdd(square);
        def->ObjectWrite(mark, false);
        // The definitions are complete and the table closed before the layer is configured and
        // first draws.
        def->Close();
        TIdaError error;
        // The video table is created but stays empty; only the track file gets records. Its name
        // must be the manager's name with _OBJ, here Praha1_OBJ, since the layer is given just the
        // manager's name.
        TVidFile::Open(Store.Ida->GetSession(grfbench::TStore::SessionName), Store.Db, Manager, QString(), error, true)->Close();
        TrackFile = TVidObjFile::Open(Store.Db, Manager + QStringLiteral("_OBJ"), true, error);
        if (!TrackFile) {
            std::fprintf(stderr, "the track file did not open: %s\n", qPrintable(IdaErrorToStr(error)));
            std::exit(1);
        }
        // The fixed seed gives the same tracks in every run, so results of different runs can be
        // compared.
        QRandomGenerator random(290);
        grfbench::TStore::Fill(TrackFile, Tracks, [&random](int I) { return Track(I, random); });
        Layer->SetCfg(Cfg);
        Cfg->SetActVidMgrName(Manager);
        Cfg->SetScaleRange(TMapScaleRange{0, 0});
        // At 25.4 dots per inch a pixel is one millimetre, which at 1:2000 stands for two metres.
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
    }
    // The body runs before any member is destroyed, so the track file is closed, the layer
    // deactivated and the cache withdrawn from Map while the store still exists.
    ~TBench()
    {
        TrackFile->Close();
        Layer->Deactivate();
        Map->SetGRFCache(nullptr);
    }

    // The attribute is read, changed and written back, so its other settings keep their values.
    void Style(tVideoStyle Value)
    {
        tVideoAttribute a = Cfg->GetVideoAttribute();
        a.Style = Value;
        Cfg->SetVideoAttribute(a);
    }
    // Clearing the image belongs to the measured time of a draw, and the bare read has no such
    // part. The result is 1 only when the layer reports lrOK.
    double Draw()
    {
        Image.fill(Qt::white);
        return Layer->Draw(twPaint, 0, *Canvas) == lrOK ? 1 : 0;
    }
    // The layer's read with nothing done per record.
    double Read(long& Rows)
    {
        // The counter starts again at each read, so the number printed at the end is that of the
        // last round and not a sum.
        Rows = 0;
        // The rectangle comes from the canvas the layer draws on and the spread from TLayerVID
        // itself, so a change of view or spread reaches both sides of the comparison.
        return TrackFile->ReadRecordsRect(pmNone, QString(), {2}, {1}, roLevel,
                                          Canvas->Projection()->BoundingRect(), QString(), TLayerVID::Spread,
                                          rdForward, [&Rows](void*) { ++Rows; }) == lrOK
                   ? 1
                   : 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const QApplication app(argc, argv);
    TBench bench;
    constexpr int Rounds = 3;
    std::vector<double> read, lines, points;
    long rows = 0;
    // One draw of each before the rounds: the cache and the store warm up.
    bench.Style(vsLine);
    bench.Draw();
    bench.Style(vsPoint);
    bench.Draw();
    for (int round = 0; round < Rounds; ++round) {
        read.push_back(Millis([&] { return bench.Read(rows); }));
        // The style is switched outside the timed call, so the cost of changing the configuration
        // itself is not measured.
        bench.Style(vsLine);
        lines.push_back(Millis([&] { return bench.Draw(); }));
        bench.Style(vsPoint);
        points.push_back(Millis([&] { return bench.Draw(); }));
        std::printf("round %d: read %.1f ms, lines %.1f ms, marks %.1f ms\n", round + 1, read.back(), lines.back(),
                    points.back());
    }
    std::printf("%d tracks, %ld read in the view, %dx%d at 1:%.0f\n", Tracks, rows, Width, Height, Scale);
    // Each median is taken on its own and then divided, so the ratio need not match that of any
    // single round printed above. Both styles share the same median read.
    std::printf("%-32s %9.1f ms against %9.1f ms bare read: %.2fx\n", "TLayerVID.Draw, line style", Median(lines),
                Median(read), Median(lines) / Median(read));
    std::printf("%-32s %9.1f ms against %9.1f ms bare read: %.2fx\n", "TLayerVID.Draw, point style", Median(points),
                Median(read), Median(points) / Median(read));
    return 0;
}
