#pragma once
// The video passport layer over real store files: the video database of
// VideoFixture.h with the shared definitions "VIDEO_DEF" (a palette and
// point definitions), the manager "Praha1" with its video-section table and
// track file "Praha1_OBJ", the real graphic-file cache, and the layer with
// its own configuration in the layer manager's double. A track runs along
// the Y axis through the centre of the view, one more beside it.
#include "VideoFixture.h"

#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjPointDefIntf.h"
#include "support/ImageWindowCanvas.h"

#include <QImage>

namespace vidlayer_fixture {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class TPaintDouble : public IPaintMgr
{
public:
    std::shared_ptr<TDrawingReportMgr> Report = std::make_shared<TDrawingReportMgr>();
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return Report; }
};

class TProcessDouble : public IProcessControlMgr
{
public:
    void Increment(int32_t Step) override { Steps += Step; }
    bool GetAbort() override { return Abort; }
    int Steps = 0;
    bool Abort = false;
};

class TCfgMgrDouble : public ICfgMgr
{
public:
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
};

// The canvas that counts the objects begun on it.
class TCountingCanvas : public karbo::test::TImageWindowCanvas
{
public:
    using TImageWindowCanvas::TImageWindowCanvas;
    void ObjectBegin(TLayerType Layer, const QString&, const TGrfIdt& Idt, const TMapCoordF&) override
    {
        Begun << Idt;
        Layers << Layer;
    }
    QList<TGrfIdt> Begun;
    QList<TLayerType> Layers;
};

inline const QString TrackTable = Manager + QStringLiteral("_OBJ");
// The view: 1 m per pixel at scale 1000 on a 400 x 400 image.
inline const TMapCoordF Centre{1000, 2000};

// One track object: a straight line from (Y1, X) to (Y2, X) about the
// centre, its section and its directions ("" leaves them out).
struct TTrackDef
{
    int32_t Number;
    double X;
    double Y1, Y2;
    int32_t Store1, Store2;
    const char* Dirs;
};

class VidLayerWorld : public VideoStore
{
protected:
    void SetUp() override
    {
        VideoStore::SetUp();
        if (HasFatalFailure())
            return;
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        RegisterObjVideoClasses();
        Map->SetGRFCache(Cache);
        Map->SetPaint(Paint);
        Map->SetProcessControl(Process);
        Map->SetCfg(CfgMgr);
        Cfg = TLayerVidCfg::Create();
        Layer = std::make_shared<TLayerVID>();
        Layer->SetCfg(Cfg);
        Layers->SetLayer(ltVid, Layer);
    }
    void TearDown() override
    {
        if (Layer)
            Layer->Deactivate();
        Layer.reset();
        Cfg.reset();
        Cache.reset();
        VideoStore::TearDown();
    }

    // "VIDEO_DEF" with the default palette and point definitions: 1 "Šipka",
    // 2 without a name, 3 "Kruh", 5 "Trojúhelník", each a filled square.
    void MakeVideoDef(bool WithDefinitions = true)
    {
        ASSERT_TRUE(Ida->TableCreate(VidSession, VidDb, VideoDefTableName, QString(), TGrfFile::Fields(),
                                     TGrfFile::Indices(), TGrfFile::TableInfo(7, QStringLiteral("Karbolinex")),
                                     false, QString()));
        TIdaError e;
        const IGrfFilePtr def = TGrfFile::PublicOpen(ltVid, VidDb, VideoDefTableName, QString(), e);
        ASSERT_TRUE(def) << IdaErrorToStr(e).toStdString();
        auto palette = NewMapObject<TObjPalette>();
        palette->LoadDefault();
        palette->SetIdt(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0));
        ASSERT_TRUE(def->ObjectInsert(palette, false));
        if (WithDefinitions)
            for (const auto& [number, name] :
                 std::initializer_list<std::pair<int32_t, const char*>>{{1, "Šipka"}, {2, ""}, {3, "Kruh"},
                                                                        {5, "Trojúhelník"}}) {
                ASSERT_TRUE(def->ObjectInsert(Square(number, u(name)), false));
            }
        def->Close();
    }
    static std::shared_ptr<tObjPointDef> Square(int32_t Number, const QString& Name)
    {
        auto def = NewMapObject<tObjPointDef>();
        def->SetIdt(TGrfIdt::Make(tObjPointDef::Kind, 0, 0, Number));
        def->SetDefName(Name);
        def->SetLeft(2);
        def->SetRight(2);
        def->SetTop(2);
        def->SetBottom(2);
        const double o = PointDefOrigin;
        auto square = NewMapObject<tObjArea>();
        square->SetElements({{TMapCoordF(o - 1, o - 1), TMapCoordF(o - 1, o + 1), TMapCoordF(o + 1, o + 1),
                              TMapCoordF(o + 1, o - 1)}});
        square->SetFillingMode(dmStandard);
        square->SetFillingFgColor(4);
        square->SetFillingFgOpacity(255);
        def->ObjectAdd(square);
        return def;
    }

    // The manager's section table with Recs and its track file with Tracks.
    void MakeManager(const tVidFileRecs& Recs, const QList<TTrackDef>& Tracks)
    {
        {
            const IVidFilePtr table = OpenVid(true);
            ASSERT_TRUE(table);
            for (const tVidFileRec& r : Recs) {
                const bool written =
                    r.LayerType == ltRdn
                        ? table->RecordWrite(r.RoadLap, r.VideoDirect, r.LaneNumber, r.ProvideDate, r, true)
                        : table->RecordWrite(r.StreetLap, r.VideoDirect, r.LaneNumber, r.ProvideDate, r, true);
                ASSERT_TRUE(written) << table->GetLastErrorStr().toStdString();
            }
            table->Close();
        }
        TIdaError e;
        const IVidObjFilePtr track = TVidObjFile::Open(VidDb, TrackTable, true, e);
        ASSERT_TRUE(track) << IdaErrorToStr(e).toStdString();
        for (const TTrackDef& t : Tracks)
            ASSERT_TRUE(track->ObjectInsert(TrackObject(t), false)) << track->GetLastErrorStr().toStdString();
        track->Close();
    }
    static IGrfObjectPtr TrackObject(const TTrackDef& T)
    {
        auto line = NewMapObject<TObjVideoLine>();
        line->SetIdt(TGrfIdt::Make(2, 1, 0, T.Number));
        line->SetElements({{TMapCoordF(Centre.Y + T.Y1, Centre.X + T.X), TMapCoordF(Centre.Y + T.Y2, Centre.X + T.X)}});
        line->SetStore1(T.Store1);
        line->SetStore2(T.Store2);
        if (*T.Dirs)
            line->SetAppData(VideoDirectAppData, QString::fromLatin1(T.Dirs));
        return line;
    }

    void Activate(const QString& ManagerName = Manager)
    {
        Cfg->SetActVidMgrName(ManagerName);
    }

    // Draws window Win at Scale onto a fresh white image.
    TReadResult DrawAt(double Scale, TWinID Win = 0, TTarget Target = twPaint)
    {
        Canvas.reset();
        Image.fill(0xFFFFFFFFu);
        Canvas = std::make_unique<TCountingCanvas>(&Image);
        Canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
        return Layer->Draw(Target, Win, *Canvas);
    }
    // The objects identified within Half metres of P in window 0.
    std::shared_ptr<TMapObjects> IdentAt(const TMapCoordF& P, double Half = 1.5, TReadResult* Result = nullptr)
    {
        IdentPicture.fill(Qt::transparent);
        const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&IdentPicture);
        canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
        auto found = std::make_shared<TMapObjects>();
        const TReadResult r = Layer->Ident(
            0, *canvas, TMapRectF{TMapCoordF(P.Y - Half, P.X - Half), TMapCoordF(P.Y + Half, P.X + Half), 0}, *found);
        if (Result)
            *Result = r;
        return found;
    }
    QRgb PixelAt(const TMapCoordF& P) const
    {
        return Image.pixel(Canvas->Projection()->TransformR2W(P)) & 0xFFFFFFu;
    }
    // The colour of palette index Index of "VIDEO_DEF".
    static QRgb PaletteColor(int Index)
    {
        auto palette = NewMapObject<TObjPalette>();
        palette->LoadDefault();
        return palette->GetPalette().value(Index).Color & 0xFFFFFFu;
    }

    std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TProcessDouble> Process = std::make_shared<TProcessDouble>();
    std::shared_ptr<TCfgMgrDouble> CfgMgr = std::make_shared<TCfgMgrDouble>();
    std::shared_ptr<TLayerVidCfg> Cfg;
    std::shared_ptr<TLayerVID> Layer;
    QImage Image{400, 400, QImage::Format_ARGB32};
    QImage IdentPicture{400, 400, QImage::Format_ARGB32};
    std::unique_ptr<TCountingCanvas> Canvas;
};

} // namespace vidlayer_fixture
