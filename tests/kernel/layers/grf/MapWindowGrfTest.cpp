// A map window over a real graphic file end to end: a line and an area in a
// store of the embedded engine, the graphic-file layer with its real
// configuration, the layer manager, the painting service and the process
// control; the window offscreen. What it shows is read from its pictures.
#include "LayerGrfFixture.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/display/PaletteRoutines.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <QApplication>
#include <QWheelEvent>
#include <cmath>

using namespace grftest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr TPaletteColor LineColor = 1, AreaColor = 2;
const TGrfIdt LineIdt = TGrfIdt::Make(2, 1, 0, 1);
const TGrfIdt AreaIdt = TGrfIdt::Make(3, 1, 0, 2);
const TMapCoordF OnLine(1000, 950);
const TMapCoordF OnArea(1060, 1060);
const TMapCoordF Nowhere(940, 1060);

// The dispatcher as the window asks it: no mode runs.
class TIdleOmd : public IMapOMD
{
public:
    void RefreshCfg() override {}
};

class MapWindowGrf : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        RegisterGrfObjectClasses();
        RegisterLayerGrfClass();
        Map->SetProcessControl(std::make_shared<TProcessControlMgr>());
        Paint = TPaintMgr::Create(nullptr);
        Paint->SetBackgroundColor(0xFFFFFFFF);
        Map->SetPaint(Paint);
        Map->SetOMD(std::make_shared<TIdleOmd>());
        Mgr = std::make_shared<TLayerMgr>();
        Map->SetLayers(Mgr);
        TLayerSet layers;
        layers.Include(ltGrf);
        Mgr->CreateLayers(layers, nullptr);
        Mgr->SetDrawOrder(0, {ltGrf});
        Grf = std::dynamic_pointer_cast<TLayerGRF>(Mgr->GetGrf());
        ASSERT_TRUE(Grf);
        Grf->SetApp(std::make_shared<TGrfAppInterface>());
        Cfg = std::dynamic_pointer_cast<TLayerGrfCfg>(Grf->Cfg());
        ASSERT_TRUE(Cfg);
        Cfg->SetDraw(0, true);
        Cfg->SetIdent(0, true);
        MakeFile();
        Cfg->FileAdd(true, u("ROADS"), QString());
        Cfg->GetFileCfg(Cfg->GetFileIndex(u("ROADS")))->SetDraw(0, true);
        Cfg->GetFileCfg(Cfg->GetFileIndex(u("ROADS")))->SetIdent(0, true);
        Cfg->SetActiveFileIndex(0);
        SetDefaultPalette(Palette);
        AppState = 0;
    }
    void TearDown() override
    {
        SetAppState(1);
        Window.reset();
        AppState = 0;
        if (Mgr)
            Mgr->FreeLayers();
        Grf.reset();
        Cfg.reset();
        Map->SetLayers(nullptr);
        Map->SetPaint(nullptr);
        Map->SetOMD(nullptr);
        Mgr.reset();
        RegisterLayerClass(ltGrf, nullptr);
        LayerGrfFixture::TearDown();
    }
    void MakeFile()
    {
        IGrfFilePtr file = OpenFile(u("ROADS"));
        ASSERT_TRUE(file);
        auto levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        levels->SectionAdd(u("Silnice"));
        levels->AddLevel(1, u("Osy"));
        ASSERT_TRUE(file->ObjectWrite(levels, false));
        auto palette = NewMapObject<TObjPalette>();
        palette->SetLayerType(ltGrf);
        palette->LoadDefault();
        ASSERT_TRUE(file->ObjectWrite(palette, false));
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(LineIdt);
        line->ElementAdd(TDynCoordFArray{TMapCoordF(1000, 920), TMapCoordF(1000, 980)});
        line->SetLineColor(LineColor);
        line->SetLineWidth({5, muPixel});
        ASSERT_TRUE(file->ObjectInsert(line, false)) << file->GetLastErrorStr().toStdString();
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(AreaIdt);
        area->ElementAdd(TDynCoordFArray{TMapCoordF(1040, 1040), TMapCoordF(1040, 1080), TMapCoordF(1080, 1080),
                                         TMapCoordF(1080, 1040), TMapCoordF(1040, 1040)});
        area->SetFillingMode(dmStandard);
        area->SetFillingFgColor(AreaColor);
        area->SetFillingFgOpacity(255);
        ASSERT_TRUE(file->ObjectInsert(area, false)) << file->GetLastErrorStr().toStdString();
        file->Close();
    }
    void Open()
    {
        Window = std::make_unique<TMapWindow>(nullptr, 0);
        Window->resize(400, 300);
        Window->show();
        // The objects' rectangle.
        const TMapRectF rect{{900, 900}, {1100, 1100}, 0};
        Window->LoadConfiguration(TMapCfgStorage::Create(), true, &rect);
    }
    QPointF Pixel(const TMapCoordF& P) const
    {
        const TPointF w = Window->GetProjection()->TransformR2WF(P);
        return {w.X, w.Y};
    }
    uint32_t Shown(const TMapCoordF& P) const
    {
        const QPointF w = Pixel(P);
        return Window->CreateCachedBitmap().pixel(int(w.x()), int(w.y())) | 0xFF000000u;
    }
    uint32_t Colour(TPaletteColor Index) const
    {
        QImage probe(4, 4, QImage::Format_ARGB32);
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&probe);
        return PaletteIndexToColor(*canvas, Palette, Index, 255) | 0xFF000000u;
    }

    std::shared_ptr<TPaintMgr> Paint;
    std::shared_ptr<TLayerMgr> Mgr;
    TLayerGRFPtr Grf;
    TLayerGrfCfgPtr Cfg;
    TPalette Palette;
    std::unique_ptr<TMapWindow> Window;
};

TEST_F(MapWindowGrf, ShowsIdentifiesAndZoomsOverTheRealFile)
{
    Open();
    EXPECT_EQ(Shown(OnLine), Colour(LineColor));
    EXPECT_EQ(Shown(OnArea), Colour(AreaColor));
    EXPECT_EQ(Shown(Nowhere), 0xFFFFFFFFu);

    const TSnapInfo info = Window->QuickInfo(OnLine, {ltGrf});
    EXPECT_EQ(info.Layer, ltGrf);
    EXPECT_EQ(info.TableName.toUpper(), u("ROADS"));
    EXPECT_TRUE(info.Idt == LineIdt);
    EXPECT_TRUE(Window->QuickInfo(OnArea, {ltGrf}).Idt == AreaIdt);
    EXPECT_EQ(Window->QuickInfo(Nowhere, {ltGrf}).Layer, ltNone);

    // Three wheel steps up over the line: one redraw when the timer fires.
    const QPointF at = Pixel(OnLine);
    const double scale = Window->GetProjection()->Scale();
    const int draws = Window->RedrawCount();
    for (int i = 0; i < 3; ++i) {
        QWheelEvent e(at, Window->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(Window.get(), &e);
    }
    EXPECT_EQ(Window->RedrawCount(), draws);
    TTimerEx::TimerProc(Window->WheelTimer().TimerID());
    EXPECT_EQ(Window->RedrawCount(), draws + 1);
    EXPECT_NEAR(Window->GetProjection()->Scale(), scale / std::pow(1.2, 3), 1e-9);
    const QPointF after = Pixel(OnLine);
    EXPECT_NEAR(after.x(), at.x(), 1e-3);
    EXPECT_NEAR(after.y(), at.y(), 1e-3);
    EXPECT_EQ(Shown(OnLine), Colour(LineColor));
    EXPECT_TRUE(Window->QuickInfo(OnLine, {ltGrf}).Idt == LineIdt);
}

} // namespace
