/*
 * Draws the owner-drawn rows of lists in which a user picks a line, cap or hatch style.
 * TStyleSampleDelegate::paint puts the row's colours into the painter's brush and pen and calls
 * its sample function, which reads them back as background and foreground, so the painter state is
 * a hidden argument. The line and cap samples are drawn on an off-screen image through
 * DrawSampleFrame, while the hatch and attribute samples draw through a map canvas laid directly
 * over the item. All of them use map canvas pens and brushes.
 */
#include "kernel/display/StyleSamples.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/VclCanvas.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Left of the sample: the number at 4 pixels, the sample from 20, and 25
// pixels of the width are not the sample's.
constexpr int NumberLeft = 4;
constexpr int SampleLeft = 20;
constexpr int SampleWidthLoss = 25;
// Room at both ends of a line for caps.
constexpr int LineMargin = 10;
// About a quarter opaque (64 of 255), so that an opaque axis or dash drawn over the wide line
// stands out.
constexpr uint8_t SampleAlpha = 64;
constexpr int HatchLeft = 30;
constexpr double HatchPixels = 15;
constexpr uint32_t ErrorRed = 0xFFFF0000;

// Keeps the brush's alpha, unlike OpaquePenColor, which drops the pen's; samples that want
// translucency apply SampleAlpha to the opaque colour themselves.
uint32_t BrushColor(const QPainter* Canvas) { return Canvas->brush().color().rgba(); }
uint32_t OpaquePenColor(const QPainter* Canvas) { return ColorWithAlpha(Canvas->pen().color().rgb(), 0xFF); }

void WriteNumber(QPainter* Canvas, const QRect& Rect, int Index)
{
    const QFontMetrics metrics(Canvas->font());
    // drawText takes the baseline, so the font's ascent is added to bring the top of the text to
    // the top of the item.
    Canvas->drawText(QPoint(Rect.left() + NumberLeft, Rect.top() + metrics.ascent()),
                     QString::number(Index) + QLatin1Char('.'));
}

// X and Y count from the top left corner of the map canvas, not of the list; callers therefore
// never add Rect.left() or Rect.top().
TMapCoordF PixelToMap(const IMapCanvas& Canvas, double X, double Y)
{
    return Canvas.Projection()->TransformWF2R({static_cast<float>(X), static_cast<float>(Y)});
}

// The map points of a horizontal line across the middle of a W x H canvas.
TMapCoordF LineStart(const IMapCanvas& Canvas, int H, int Margin) { return PixelToMap(Canvas, Margin, H / 2.0); }
TMapCoordF LineEnd(const IMapCanvas& Canvas, int W, int H, int Margin)
{
    return PixelToMap(Canvas, W - Margin, H / 2.0);
}

// The shared frame: the item in the list's brush, its number, and the
// sample drawn on a map canvas whose map units are the sample's pixels.
void DrawSampleFrame(QPainter* Canvas, const QRect& Rect, int Index,
                     const std::function<void(IMapCanvas& Map, int W, int H, uint32_t Color)>& Draw)
{
    const uint32_t background = BrushColor(Canvas);
    Canvas->fillRect(Rect, Canvas->brush());
    WriteNumber(Canvas, Rect, Index);
    // An item 125 pixels wide gives a sample of 100, placed at 20 to 120, which leaves 5 pixels
    // free on the right. An item of 25 pixels or less shows its number only.
    const int w = Rect.width() - SampleWidthLoss;
    const int h = Rect.height();
    if (w <= 0 || h <= 0)
        return;
    QImage bmp(w, h, QImage::Format_ARGB32_Premultiplied);
    // The image starts in the item's background, so translucent strokes blend with the same colour
    // they would meet in the list.
    bmp.fill(QColor::fromRgba(background));
    {
        const TMapCanvasGdi::Ptr map = TMapCanvasGdi::CreateFromImage(&bmp);
        // The map rectangle has the image's own size, 0 to w and 0 to h, which makes one map unit
        // one pixel.
        map->Projection()->SetProjection(ScreenDpi(), TMapRectF{{0, 0}, {double(w), double(h)}, 0},
                                         TMapScaleRange{});
        Draw(*map, w, h, OpaquePenColor(Canvas));
    }
    Canvas->drawImage(QPoint(Rect.left() + SampleLeft, Rect.top()), bmp);
}

// Zoom and Shift go to both ends alike; an end without a cap is given lcNone.
void AssignPen(IMapCanvas& Map, TMCDashStyle Dash, const TMapSize& Width, uint32_t Color, TMCLineCapStyle StartCap,
               TMCLineCapStyle EndCap, const TMCLineCapZoom& Zoom, TMcLineCapShift Shift, TMCDashCapStyle DashCap)
{
    Map.Pen()->Assign(Dash, Width, Color, StartCap, Zoom.Width, Zoom.Height, Shift, EndCap, Zoom.Width, Zoom.Height,
                      Shift, DashCap);
}

// A translucent line of 1.2 points with the cap at one end, then its axis.
void DrawCapLine(IMapCanvas& Map, int W, int H, uint32_t Color, TMCLineCapStyle Cap, bool AtStart,
                 const TMCLineCapZoom& Zoom, TMcLineCapShift Shift)
{
    const TMapCoordF a = LineStart(Map, H, LineMargin);
    const TMapCoordF b = LineEnd(Map, W, H, LineMargin);
    AssignPen(Map, dsSolid, {1.2, muPoint}, ColorWithAlpha(Color, SampleAlpha), AtStart ? Cap : lcNone,
              AtStart ? lcNone : Cap, Zoom, Shift, dcFlat);
    Map.DrawLine(a, b);
    // The axis has the same end points but no caps and is drawn second, so it shows on top where
    // the line really ends and how far the cap reaches from there.
    AssignPen(Map, dsSolid, {1, muPixel}, Color, lcNone, lcNone, {lcwStandard, lchStandard}, lcsCenter, dcFlat);
    Map.DrawLine(a, b);
}

void DrawArrowCapSample(QPainter* Canvas, const QRect& Rect, int Index, const TMCLineCapZoom& Zoom,
                        TMcLineCapShift Shift)
{
    DrawSampleFrame(Canvas, Rect, Index, [&](IMapCanvas& Map, int W, int H, uint32_t Color) {
        DrawCapLine(Map, W, H, Color, lcArrow, false, Zoom, Shift);
    });
}

} // namespace

void DrawDashStyleSample(QPainter* Canvas, const QRect& Rect, int Index)
{
    DrawSampleFrame(Canvas, Rect, Index, [Index](IMapCanvas& Map, int W, int H, uint32_t Color) {
        // Index is cast straight to the enum, here and in the other samples, so the numbers a list
        // supplies must be the enum's values.
        AssignPen(Map, static_cast<TMCDashStyle>(Index), {1.8, muPoint}, Color, lcNone, lcNone,
                  {lcwStandard, lchStandard}, lcsCenter, dcFlat);
        Map.DrawLine(LineStart(Map, H, 0), LineEnd(Map, W, H, 0));
    });
}

void DrawCapStyleSample(QPainter* Canvas, const QRect& Rect, int Index, bool AtStart)
{
    DrawSampleFrame(Canvas, Rect, Index, [Index, AtStart](IMapCanvas& Map, int W, int H, uint32_t Color) {
        DrawCapLine(Map, W, H, Color, static_cast<TMCLineCapStyle>(Index), AtStart, {lcwStandard, lchStandard},
                    lcsCenter);
    });
}

void DrawCapZoomWidthSample(QPainter* Canvas, const QRect& Rect, int Index)
{
    // The width varies while height and shift stay fixed, so rows differ in one property only; the
    // next two samples do the same with height and shift.
    DrawArrowCapSample(Canvas, Rect, Index, {static_cast<TMCLineCapWidth>(Index), lchStandard}, lcsInner);
}

void DrawCapZoomHeightSample(QPainter* Canvas, const QRect& Rect, int Index)
{
    DrawArrowCapSample(Canvas, Rect, Index, {lcwStandard, static_cast<TMCLineCapHeight>(Index)}, lcsInner);
}

void DrawCapShiftSample(QPainter* Canvas, const QRect& Rect, int Index)
{
    DrawArrowCapSample(Canvas, Rect, Index, {lcwStandard, lchStandard}, static_cast<TMcLineCapShift>(Index));
}

void DrawDashCapSample(QPainter* Canvas, const QRect& Rect, int Index)
{
    DrawSampleFrame(Canvas, Rect, Index, [Index](IMapCanvas& Map, int W, int H, uint32_t Color) {
        const TMapSize width{5, muPoint};
        const TMCLineCapZoom zoom{lcwStandard, lchStandard};
        AssignPen(Map, dsSolid, width, ColorWithAlpha(Color, SampleAlpha), lcNone, lcNone, zoom, lcsCenter, dcFlat);
        Map.DrawLine(LineStart(Map, H, LineMargin), LineEnd(Map, W, H, LineMargin));
        // The dash ends a few widths before the line's end, so that its cap
        // shows against the translucent line.
        const double px = Map.Projection()->PixelSize(width);
        AssignPen(Map, dsSolid, width, Color, lcNone, lcNone, zoom, lcsCenter, static_cast<TMCDashCapStyle>(Index));
        // With px = 6 and W = 100 the dash runs from 60 to 78, three line widths long, and the
        // translucent line goes on to 90.
        Map.DrawLine(PixelToMap(Map, W - LineMargin - 5 * px, H / 2.0), PixelToMap(Map, W - LineMargin - 2 * px, H / 2.0));
    });
}

void DrawHatchStyleSample(QPainter* Canvas, const QRect& Rect, int Index)
{
    const int h = Rect.height();
    const uint32_t background = ColorWithAlpha(BrushColor(Canvas), 0xFF);
    const uint32_t color = OpaquePenColor(Canvas);
    {
        const TMapCanvasVcl::Ptr map = TMapCanvasVcl::CreateFromCanvas(Canvas, Rect, 1000, 0xFF);
        // Clear paints the background here, which is why the number is written only after the map
        // canvas is gone; written earlier it would be covered.
        map->Clear(background);
        const double x1 = HatchLeft, y1 = h / 10.0;
        const double x2 = Rect.width() - h / 10.0, y2 = Rect.height() - h / 10.0;
        // For an item of 200 x 20 the area spans 30 to 198 across and 2 to 18 down. An item too
        // narrow for it keeps just the background and number.
        if (x2 > x1 && y2 > y1) {
            const TMapCoordF corner = PixelToMap(*map, x1, y1);
            // The corner's map coordinates go in with Y before X.
            map->Brush()->Assign(static_cast<TMCHatchStyle>(Index), {HatchPixels, muPixel}, {HatchPixels, muPixel},
                                 {corner.Y, muMeter}, {corner.X, muMeter}, 0, color, clNoColor);
            map->FillPolygon(TDynCoordFArray{corner, PixelToMap(*map, x2, y1), PixelToMap(*map, x2, y2),
                                             PixelToMap(*map, x1, y2)});
        }
    }
    WriteNumber(Canvas, Rect, Index);
}

// Unlike the numbered samples, this one neither fills the background nor writes a number.
// ForceArea without FillingUse gives a bare outline; with neither, the sample is a single line
// across the middle.
void DrawAttrSample(QPainter* Canvas, const QRect& Rect, const TPileAttr& Attr, bool ForceArea,
                    const TPalette& Palette)
{
    if (Rect.isEmpty())
        return;
    const TMapCanvasVcl::Ptr map = TMapCanvasVcl::CreateFromCanvas(Canvas, Rect, 1000, 0xFF);
    IMapCanvas& c = *map;
    c.SetErrorColor(ErrorRed);
    c.Brush()->Assign(Attr.FillingStyle, Attr.FillingSize, Attr.FillingSize, {}, {}, Attr.FillingAngle,
                      PaletteIndexToColor(c, Palette, Attr.FillingFgColor, Attr.FillingFgOpacity),
                      PaletteIndexToColor(c, Palette, Attr.FillingBgColor, Attr.FillingBgOpacity));
    AssignPen(c, Attr.LineStyle, Attr.LineWidth, PaletteIndexToColor(c, Palette, Attr.LineColor, Attr.LineOpacity),
              lcNone, lcNone, {lcwStandard, lchStandard}, lcsCenter, dcFlat);
    const int w = Rect.width(), h = Rect.height();
    if (Attr.FillingUse || ForceArea) {
        // Two pixels in, so that the outline stays inside the item.
        const TDynCoordFArray area{PixelToMap(c, 2, 2), PixelToMap(c, w - 2, 2), PixelToMap(c, w - 2, h - 2),
                                   PixelToMap(c, 2, h - 2)};
        if (Attr.FillingUse)
            c.FillPolygon(area);
        // The outline follows the fill so that it lies on top; a width of zero leaves it out.
        if (Attr.LineWidth.Size > 0)
            c.DrawPolygon(area);
    } else {
        c.DrawLine(PixelToMap(c, 2, h / 2.0), PixelToMap(c, w - 2, h / 2.0));
    }
}

TStyleSampleDelegate::TStyleSampleDelegate(TPainter Painter, int RowHeight, QObject* Parent)
    : QStyledItemDelegate(Parent), FPainter(std::move(Painter)), FRowHeight(RowHeight)
{
}

// The base class's paint is not called, so the item's own text and icon do not appear.
void TStyleSampleDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                 const QModelIndex& Index) const
{
    const bool selected = Option.state & QStyle::State_Selected;
    const QPalette& palette = Option.palette;
    // Sample functions change the painter freely; save and restore keep that from reaching the
    // next item.
    Painter->save();
    Painter->setFont(Option.font);
    Painter->setBrush(palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    Painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QVariant number = Index.data(Qt::UserRole);
    // A number under Qt::UserRole takes precedence over the row, so row 0 holding 3 draws style 3.
    // Without one the row itself is the index, and the rows must then follow the order of the
    // enum.
    FPainter(Painter, Option.rect, number.canConvert<int>() && number.isValid() ? number.toInt() : Index.row());
    Painter->restore();
}

QSize TStyleSampleDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    // FRowHeight is a minimum: with 20, a base height of 17 becomes 20 and one of 24 stays.
    size.setHeight(std::max(size.height(), FRowHeight));
    return size;
}
