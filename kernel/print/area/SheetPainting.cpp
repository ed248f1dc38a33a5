// The sheet painting of the print-area mode: what the report engine gets
// for the canvas components "Map", "Rose" and "Scale" of a page of the sheet
// table. The map is drawn by the print manager on a map canvas over the
// component's painter, in the projection of the page's record; the area's
// marks (sheet frames and numbers, the area's outline) go over it.
#include "kernel/base/MapInterface.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/PrintMgr.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapFurniture.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/NavigationMgr.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/print/ReportComponents.h"
#include "kernel/print/area/OmPrint.h"

#include <QPainter>
#include <cmath>

namespace {

// The component names PaintCanvas answers to; a canvas with another name is left undrawn.
const QString CanvasMap = QStringLiteral("Map"), CanvasRose = QStringLiteral("Rose"),
              CanvasScale = QStringLiteral("Scale");

// The painter as it was, back on every path out, also when a layer raises.
class TPainterState
{
public:
    // The saved state includes the transform and the clip, which PaintMap changes; without the
    // restore the next component on the painter would be drawn shifted and cut.
    explicit TPainterState(QPainter& Painter) : FPainter(Painter) { FPainter.save(); }
    ~TPainterState() { FPainter.restore(); }
    // One save needs one restore, so a copy, whose destructor would restore a second time, is
    // ruled out.
    TPainterState(const TPainterState&) = delete;
    TPainterState& operator=(const TPainterState&) = delete;

private:
    QPainter& FPainter;
};

// Without a map or a print manager a default record comes back, so callers read its fields without
// a null check.
TPrintCfgRec PrintCfg()
{
    const IPrintMgrPtr print = Map ? Map->GetPrint() : nullptr;
    return print ? print->Cfg() : TPrintCfgRec();
}

// A map canvas of W × H pixels on the painter, centred on Centre, turned by
// Rotation, at Scale and Dpi.
TMapCanvasGdi::Ptr SheetCanvas(QPainter& Painter, int W, int H, double Dpi, const TMapCoordF& Centre, double Scale,
                               double Rotation)
{
    TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromPainter(&Painter, W, H);
    canvas->Projection()->SetProjection(Dpi, Centre, Scale, float(Rotation));
    return canvas;
}

// The furniture's canvases take the print colours and the paint manager's
// render quality.
void FurnitureColours(IMapCanvas& MC)
{
    const TPrintCfgRec cfg = PrintCfg();
    MC.SetBkColor(cfg.BackgroundColor);
    MC.SetErrorColor(cfg.ErrorColor);
    MC.SetMonochrome(cfg.Monochrome);
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    MC.SetQuality(paint ? paint->GetRenderQuality() : rqBest);
}

TNavigationCfgRec Navigation()
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    // Cfg is read from TNavigationMgr itself; if GetNavigation returns another kind of object, the
    // cast gives null and the defaults apply.
    const auto nav = paint ? std::dynamic_pointer_cast<TNavigationMgr>(paint->GetNavigation()) : nullptr;
    return nav ? nav->Cfg() : NavigationCfgDefault;
}

TDynCoordFArray Closed(const TMapRectF& R)
{
    // Corner 0 is repeated as the fifth point, so the fourth side of the frame is part of the
    // line.
    const std::array<TMapCoordF, 4> c = MapRectToCoords(R);
    return {c[0], c[1], c[2], c[3], c[0]};
}

} // namespace

// A null pointer is allowed in either of the two: PaintRose and PaintScale test them and then draw
// nothing.
TOmPrint::TRoseDraw TOmPrint::RoseDraw = &DrawNorthArrow;
TOmPrint::TScaleDraw TOmPrint::ScaleDraw = &DrawScale;

void TOmPrint::PaintCanvas(TcrCustomReport* Report, TrCustomBranch* Branch, TrCustomComponent* Component,
                           const void* Rec)
{
    (void)Report, (void)Branch;
    auto* canvas = dynamic_cast<TrCanvas*>(Component);
    QPainter* painter = canvas ? canvas->DrawHDC() : nullptr;
    if (!painter || !Rec || !FMemTable)
        return;
    const QString name = canvas->CanvasName();
    if (name != CanvasMap && name != CanvasRose && name != CanvasScale)
        return;
    // Rec is a raw record buffer of the sheet table, so the table has to decode it; that is why
    // FMemTable is tested above together with the painter.
    const TPrintSheetRec rec = FMemTable->FromRecord(Rec);
    const int w = canvas->width(), h = canvas->height();
    const double dpi = canvas->Dpi().X;
    // Declared after the early returns and before the painting, so it spans whichever of the three
    // methods runs.
    const TPainterState state(*painter);
    if (name == CanvasMap)
        PaintMap(*painter, w, h, dpi, rec);
    else if (name == CanvasRose)
        PaintRose(*painter, w, h, dpi, rec);
    else
        PaintScale(*painter, w, h, dpi, rec);
}

// A record numbered above 0 gets a canvas of the sheet's own size, which for a sheet cut at the
// area's edge is smaller than the component. Number 0 is the overview and fills the component.
void TOmPrint::PaintMap(QPainter& Painter, int W, int H, double Dpi, const TPrintSheetRec& Rec)
{
    const TMapCoordF centre(Rec.Y, Rec.X);
    int w = W, h = H;
    if (Rec.PageNumber > 0) {
        // A trial projection over the whole component, used just to learn how many metres one
        // pixel covers at this dpi and scale.
        const auto pr = TMapProjection::Create(W, H);
        pr->SetProjection(Dpi, centre, Rec.Scale, float(-Rec.Rotation));
        const double px = pr->OnePixelSize();
        // For floating and tiled pages the record's size leaves out the overlap, so it is added
        // back for both sides: 5 mm at 1 : 1000 gives 2 × 5 × 1000 / 1000 = 10 m.
        const double over = Rec.CutMode == pcmStretch ? 0 : 2 * PrintCfg().TileOverSize * Rec.Scale / 1000;
        if (px > 0) {
            // A sheet 190 m wide with 10 m of overlap, at 0.1 m per pixel, becomes 2000 pixels.
            w = int(std::lround((Rec.Width + over) / px));
            h = int(std::lround((Rec.Height + over) / px));
        }
    }
    // A stretched area is centred in the component. A tile narrower than the component goes to its
    // right edge: with W 2000 and w 1500 it moves by 500 pixels. A floating page stays at the
    // origin. The overview has cut mode 0, equal to pcmStretch, but its w and h are still W and H,
    // so its shift is 0.
    if (Rec.CutMode == pcmStretch)
        Painter.translate((W - w) / 2, (H - h) / 2);
    else if (Rec.CutMode == pcmTiles)
        Painter.translate(W - w, 0);
    // Set after the translation, because the rectangle is in the shifted coordinates; intersecting
    // keeps a clip the painter already had.
    Painter.setClipRect(0, 0, w, h, Qt::IntersectClip);
    const TMapCanvasGdi::Ptr mc = SheetCanvas(Painter, w, h, Dpi, centre, Rec.Scale, -Rec.Rotation);
    const IPrintMgrPtr print = Map ? Map->GetPrint() : nullptr;
    if (Rec.PageNumber == 0) {
        if (print)
            print->PrintMap(*mc);
        PaintSheetOverlay(*mc, true);
        return;
    }
    // The clip area comes from the mode's live data, not from the record; one without elements
    // counts as no clip.
    const bool clip = FData.ClipArea && FData.ClipArea->GetElementCount() > 0;
    if (clip)
        mc->ClipArea(FData.ClipArea->GetElements());
    if (print)
        print->PrintMap(*mc);
    // Drawn before ClipRestore, so the marks fall under the same clip as the map.
    PaintSheetOverlay(*mc, false);
    if (clip)
        mc->ClipRestore();
}

// Works from FData and not from a record, so a single page also gets the frames of neighbouring
// sheets where they reach into its overlap.
void TOmPrint::PaintSheetOverlay(IMapCanvas& MC, bool Numbers)
{
    const TPrintCfgRec cfg = PrintCfg();
    const TPrintAreaGeometry g(FData);
    if (FData.CutMode == pcmTiles && cfg.TileBorderSize.Size > 0) {
        TMCPenData pen;
        pen.Width = cfg.TileBorderSize;
        pen.Color = cfg.TileBorderColor;
        MC.Pen()->SetData(pen);
        // The text height is a quarter of the sheet step in map metres, so it follows the scale: a
        // step of 200 m gives digits 50 m high.
        MC.Font()->Assign(QStringLiteral("Tahoma"), {g.StepHeight() / 4, muMeter}, {}, {jhCenter, jvCenter},
                          cfg.TileBorderColor);
        for (const TPrintSheet& s : g.Sheets()) {
            if (s.Number == 0)
                continue;
            MC.DrawPolygon(Closed(s.Rect));
            if (!Numbers)
                continue;
            const QString text = QString::number(s.Number);
            const TMapCoordF at = RectCentre(s.Rect);
            // The background of the number is filled before the text is drawn, so the digits stay
            // readable over the map.
            MC.Brush()->AssignSolid(0xFFFFFFFF);
            MC.FillPolygon(MC.StringBoundPolygon(at, FData.Rotation, 1, 0, text));
            MC.DrawString(at, FData.Rotation, 1, 0, text);
        }
    }
    if (cfg.BorderSize.Size > 0) {
        if (FBorder.isEmpty())
            Layout();
        TMCPenData pen;
        pen.Width = cfg.BorderSize;
        pen.Color = cfg.BorderColor;
        MC.Pen()->SetData(pen);
        // A copy, because the closing point must not be added to FBorder, which is kept between
        // paintings. FBorder can still be empty after Layout, hence the test before first().
        TDynCoordFArray border = FBorder;
        if (!border.isEmpty())
            border << border.first();
        MC.DrawPolygon(border);
    }
}

void TOmPrint::PaintRose(QPainter& Painter, int W, int H, double Dpi, const TPrintSheetRec& Rec)
{
    const TMapCoordF centre(Rec.Y, Rec.X);
    const TMapCanvasGdi::Ptr mc = SheetCanvas(Painter, W, H, Dpi, centre, Rec.Scale, -Rec.Rotation);
    FurnitureColours(*mc);
    const TNavigationCfgRec nav = Navigation();
    const IMapProjectionPtr& pr = mc->Projection();
    // The rose takes nine tenths of the shorter side: a view of 40 × 30 m gives 27 m, which leaves
    // a margin all round.
    const TMapSize size{0.9 * std::min(pr->ViewWidth(), pr->ViewHeight()), muMeter};
    if (RoseDraw)
        RoseDraw(*mc, centre, TRoseNorth(nav.RoseNorth), size, nav.RosePenWidth, nav.RoseShadeOpacity);
}

void TOmPrint::PaintScale(QPainter& Painter, int W, int H, double Dpi, const TPrintSheetRec& Rec)
{
    // The canvas is centred on the zero coordinate and not turned, so the offsets from half the
    // view size below are positions within the component. With vw = 210 m the bar starts at -100
    // m, 5 m inside the left edge.
    const TMapCanvasGdi::Ptr mc = SheetCanvas(Painter, W, H, Dpi, TMapCoordF(), Rec.Scale, 0);
    FurnitureColours(*mc);
    const TNavigationCfgRec nav = Navigation();
    const IMapProjectionPtr& pr = mc->Projection();
    const double vw = pr->ViewWidth(), vh = pr->ViewHeight();
    if (ScaleDraw)
        ScaleDraw(*mc, muMeter, TMapCoordF(-vw / 2.1, -vh / 2), {vw, muMeter}, {vh, muMeter}, nav.ScalePenWidth,
                  nav.ScaleFontSize, nav.ScaleShadeOpacity);
}
