/*
 * Builds the world the drawing tests run in and turns what was painted into values they can
 * compare. SetUp wires the process control, painting service and layer manager into the shared
 * Map, takes the layer and its configuration from the manager, and stores ROADS and COPY; neither
 * is attached until AttachAll or ShowRoadsAlone is called. DrawWindow then paints Image and keeps
 * the projection it used, which PixelAt needs to turn a map point into a pixel, so a drawing must
 * come before a pixel is read. TDrawApp and TProcess let a test steer filters, vetoes and aborts.
 */
#pragma once
// The graphic-file layer over real graphic files with real lines and areas in
// a store of the embedded engine, the layer's real configuration, the layer
// manager and the painting service, drawing window 0 on a map canvas over an
// offscreen image at 1 m per pixel, or in an offscreen map window; what was
// drawn is read back from the pixels.
#include "LayerGrfFixture.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "support/ImageWindowCanvas.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace grftest {


inline QString u(const char* s) { return QString::fromUtf8(s); }

inline const TMapCoordF Centre(1000, 1000);
// Where each object lies, and a place where nothing does.
inline const TMapCoordF OnLine(1000, 950);
// Midpoint of the line that COPY holds at 960, 40 m beside the one in ROADS, so a pixel tells
// which of the two files was drawn.
inline const TMapCoordF OnCopy(960, 950);
// Middle of the square from 1040 to 1080 that Area builds, 20 m from each edge.
inline const TMapCoordF OnArea(1060, 1060);
// Hit only when a test stores a line at 1060 itself; neither ROADS nor COPY has one there.
inline const TMapCoordF OnThird(1060, 950);
inline const TMapCoordF Nowhere(930, 1060);
// Opaque white. PixelAt forces the alpha byte to FF, so an unpainted pixel compares equal to this
// value.
inline constexpr uint32_t Background = 0xFFFFFFFFu;
// Indexes into the palette, not colours. They all differ, so a pixel shows which object or style
// painted it.
inline constexpr TPaletteColor LineColor = 1, AreaColor = 2, ThirdColor = 5, MonoColor = 4;

// ROADS and COPY both store their line under this identity, which lets a test tell a rule bound to
// one file from a rule bound to the identity alone.
inline const TGrfIdt LineIdt = TGrfIdt::Make(2, 1, 0, 1);
inline const TGrfIdt AreaIdt = TGrfIdt::Make(3, 1, 0, 2);
inline const TGrfIdt ThirdIdt = TGrfIdt::Make(2, 1, 0, 3);

class TProcess : public IProcessControlMgr
{
public:
    // Adds up over every drawing of a test; nothing here sets it back.
    int Steps = 0;
    // A negative value means no abort. With 3, GetAbort turns true as soon as Steps has reached 3.
    int AbortAt = -1;
    void Increment(int32_t Step) override { Steps += Step; }
    bool GetAbort() override { return AbortAt >= 0 && Steps >= AbortAt; }
};

// A window canvas over an image that records the vertex marking.
class TWindowCanvas : public karbo::test::TImageWindowCanvas
{
public:
    explicit TWindowCanvas(QImage* Image) : TImageWindowCanvas(Image)
    {
    }
    void VerticesBegin(TPointType Symbol, TPointSize Size, uint32_t Color) override
    {
        // The colour is written as eight hexadecimal digits padded with zeros; a test that
        // compares Marks must format its expected text the same way.
        Marks << QStringLiteral("begin %1 %2 %3").arg(int(Symbol)).arg(int(Size)).arg(Color, 8, 16, QLatin1Char('0'));
    }
    void VerticesEnd() override { Marks << QStringLiteral("end"); }
    QStringList Marks;
};

// The application as drawing asks it.
class TDrawApp : public TGrfAppInterface
{
public:
    QString Filter;
    // Empty lets Filter apply to every table; otherwise only the table of exactly this name gets
    // it and the others get an empty filter.
    QString FilterTable;
    bool Stationing = false;
    bool VetoIdent = false;
    QStringList Asked;

    QString GetDrawIdentFilter(const QString& GrfTableName, TWinID WinID, int SequenceType) override
    {
        // Logged before the answer is chosen, so Asked also holds the questions that got an empty
        // filter.
        Asked << QStringLiteral("filter %1 %2 %3").arg(GrfTableName).arg(WinID).arg(SequenceType);
        return FilterTable.isEmpty() || FilterTable == GrfTableName ? Filter : QString();
    }
    bool GetDrawIdentObject(const std::shared_ptr<IGrfObject>&, TWinID, int SequenceType) override
    {
        // The veto covers identification alone; a drawing sequence gets true even while VetoIdent
        // is set.
        return !(VetoIdent && SequenceType == stIdent);
    }
    bool UseStationing() override { return Stationing; }
    void StyleList(int32_t Theme, QStringList& List, uint8_t Kind) override
    {
        Asked << QStringLiteral("StyleList %1 %2").arg(Theme).arg(Kind);
        List = {u("A=a")};
    }
    void StyleApply(int32_t Theme, const QString& StyleName, const std::shared_ptr<IMapObject>&) override
    {
        Asked << QStringLiteral("StyleApply %1 %2").arg(Theme).arg(StyleName);
    }
    bool StyleFind(int32_t Theme, const QString& StyleName, uint8_t Kind, TStyleRec* Style) override
    {
        Asked << QStringLiteral("StyleFind %1 %2 %3").arg(Theme).arg(StyleName).arg(Kind);
        // A caller that passes no record still learns that the style was found.
        if (Style)
            *Style = TStyleRec{StyleName, u("nalezen"), nullptr};
        return true;
    }
    bool StyleExists(int32_t Theme, const QString& StyleName, uint8_t Kind) override
    {
        Asked << QStringLiteral("StyleExists %1 %2 %3").arg(Theme).arg(StyleName).arg(Kind);
        return true;
    }
    bool StyleDefined(int32_t Theme, const QString& StyleName, uint8_t Kind) override
    {
        Asked << QStringLiteral("StyleDefined %1 %2 %3").arg(Theme).arg(StyleName).arg(Kind);
        return false;
    }
};

inline std::shared_ptr<TObjLine> Line(const TGrfIdt& Idt, double Y, TPaletteColor Color)
{
    auto o = NewMapObject<TObjLine>();
    o->SetIdt(Idt);
    o->ElementAdd(TDynCoordFArray{TMapCoordF(Y, 920), TMapCoordF(Y, 980)});
    o->SetLineColor(Color);
    // Five pixels leave two on either side of the axis, so the pixel read at the midpoint hits the
    // line even if rounding moves it by one.
    o->SetLineWidth({5, muPixel});
    return o;
}

inline std::shared_ptr<tObjArea> Area(const TGrfIdt& Idt, TPaletteColor Color)
{
    auto o = NewMapObject<tObjArea>();
    o->SetIdt(Idt);
    // The first corner is repeated at the end to close the ring.
    o->ElementAdd(TDynCoordFArray{TMapCoordF(1040, 1040), TMapCoordF(1040, 1080), TMapCoordF(1080, 1080),
                                  TMapCoordF(1080, 1040), TMapCoordF(1040, 1040)});
    o->SetFillingMode(dmStandard);
    o->SetFillingFgColor(Color);
    // Full opacity keeps the background from mixing into the fill, so the pixel equals the palette
    // colour.
    o->SetFillingFgOpacity(255);
    return o;
}

class LayerGrfDraw : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        // The object and layer classes are registered before the manager creates the layer and
        // before objects are written.
        RegisterGrfObjectClasses();
        RegisterLayerGrfClass();
        Process = std::make_shared<TProcess>();
        Map->SetProcessControl(Process);
        Paint = TPaintMgr::Create(nullptr);
        Map->SetPaint(Paint);
        Mgr = std::make_shared<TLayerMgr>();
        Map->SetLayers(Mgr);
        TLayerSet layers;
        layers.Include(ltGrf);
        Mgr->CreateLayers(layers, nullptr);
        Grf = std::dynamic_pointer_cast<TLayerGRF>(Mgr->GetGrf());
        ASSERT_TRUE(Grf);
        App = std::make_shared<TDrawApp>();
        Grf->SetApp(App);
        Cfg = std::dynamic_pointer_cast<TLayerGrfCfg>(Grf->Cfg());
        ASSERT_TRUE(Cfg);
        Cfg->SetDraw(0, true);
        Cfg->SetIdent(0, true);
        MakeFile(u("ROADS"), {Line(LineIdt, 1000, LineColor), Area(AreaIdt, AreaColor)});
        MakeFile(u("COPY"), {Line(LineIdt, 960, LineColor)});
        SetDefaultPalette(Palette);
    }
    void TearDown() override
    {
        // A fatal assertion can end SetUp early and GoogleTest still calls TearDown, so the
        // manager may not exist yet.
        if (Mgr)
            Mgr->FreeLayers();
        Grf.reset();
        Cfg.reset();
        Map->SetLayers(nullptr);
        Map->SetPaint(nullptr);
        Mgr.reset();
        // Takes back the layer class registered in SetUp.
        RegisterLayerClass(ltGrf, nullptr);
        LayerGrfFixture::TearDown();
    }

    // A graphic file with levels 1 and 2, the default palette and Objects.
    void MakeFile(const QString& Table, const QList<IGrfObjectPtr>& Objects)
    {
        IGrfFilePtr file = OpenFile(Table);
        ASSERT_TRUE(file);
        auto levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        levels->SectionAdd(u("Silnice"));
        levels->AddLevel(1, u("Osy"));
        levels->AddLevel(2, u("Plochy"));
        ASSERT_TRUE(file->ObjectWrite(levels, false));
        auto palette = NewMapObject<TObjPalette>();
        palette->SetLayerType(ltGrf);
        palette->LoadDefault();
        ASSERT_TRUE(file->ObjectWrite(palette, false));
        for (const IGrfObjectPtr& o : Objects)
            ASSERT_TRUE(file->ObjectInsert(o, false)) << file->GetLastErrorStr().toStdString();
        file->Close();
    }
    // Attaches the files in order; the first is active.
    void AttachAll(const QStringList& Tables = {u("ROADS"), u("COPY")})
    {
        for (const QString& t : Tables) {
            Cfg->FileAdd(true, t, QString());
            Cfg->GetFileCfg(Cfg->GetFileIndex(t))->SetDraw(0, true);
        }
        Cfg->SetActiveFileIndex(0);
    }
    IGrfFileCfgPtr FileCfg(const QString& Table) { return Cfg->GetFileCfg(Cfg->GetFileIndex(Table)); }
    // ROADS alone, drawn and identifiable in window 0, which paints only the
    // graphic-file layer over a white background.
    void ShowRoadsAlone()
    {
        AttachAll({u("ROADS")});
        FileCfg(u("ROADS"))->SetIdent(0, true);
        Mgr->SetDrawOrder(0, {ltGrf});
        Paint->SetBackgroundColor(Background);
    }
    // Map window 0 offscreen, 400 × 300 pixels, showing the objects' rectangle.
    static std::unique_ptr<TMapWindow> OpenWindow()
    {
        auto window = std::make_unique<TMapWindow>(nullptr, 0);
        window->resize(400, 300);
        window->show();
        const TMapRectF rect{{900, 900}, {1100, 1100}, 0};
        window->LoadConfiguration(TMapCfgStorage::Create(), true, &rect);
        return window;
    }

    // Draws window 0 through the painting service (or the layer alone) at
    // Scale; the image starts white.
    TReadResult DrawWindow(double Scale = 1000, bool ThroughPaint = true)
    {
        Image.fill(Background);
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&Image);
        // Scale 1000 gives 1 m per pixel, so the 200-pixel image spans 200 m; at 400 it spans 80 m
        // and parts of the objects fall outside.
        canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
        // Kept beyond the life of the canvas so that PixelAt can still convert map points.
        Projection = canvas->Projection();
        TReadResult result = lrOK;
        // No result is taken from the painting service, so this path answers lrOK whatever
        // happened; pass false for ThroughPaint to test the layer's own result.
        if (ThroughPaint)
            Paint->DrawMap(0, *canvas);
        else
            result = Grf->Draw(twPaint, 0, *canvas);
        // The canvas is let go before the caller reads pixels, so it no longer works on Image.
        canvas.reset();
        return result;
    }
    uint32_t PixelAt(const TMapCoordF& P) const
    {
        const QPoint w = Projection->TransformR2W(P);
        return Image.pixel(w) | 0xFF000000u;
    }
    uint32_t Colour(TPaletteColor Index) const
    {
        // The canvas over Probe serves the colour conversion only and nothing is painted on it.
        // The cast is needed because this method is const while the canvas takes a writable image.
        TMapCanvasGdi::Ptr probe = TMapCanvasGdi::CreateFromImage(const_cast<QImage*>(&Probe));
        return PaletteIndexToColor(*probe, Palette, Index, 255) | 0xFF000000u;
    }
    QStringList Report() const { return Paint->DrawingReport()->Rows(); }

    std::shared_ptr<TProcess> Process;
    std::shared_ptr<TPaintMgr> Paint;
    std::shared_ptr<TLayerMgr> Mgr;
    TLayerGRFPtr Grf;
    TLayerGrfCfgPtr Cfg;
    std::shared_ptr<TDrawApp> App;
    TPalette Palette;
    QImage Image{200, 200, QImage::Format_ARGB32};
    QImage Probe{4, 4, QImage::Format_ARGB32};
    IMapProjectionPtr Projection;
};

} // namespace grftest
