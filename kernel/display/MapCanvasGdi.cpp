/*
 * Draws map geometry, texts, markers and pictures through a QPainter, which the canvas either owns
 * (over an image or a device) or borrows from a caller. A drawing method projects its map points
 * into shared pixel buffers, brings the Qt pen or font up to date with the canvas's data, and
 * paints through Gr(). Thin open lines can go a faster way: they share one pen setting, or wait in
 * a stroke worker that paints them as runs. Gr() flushes such strokes first, so that the drawing
 * order holds and the painter's state can be changed. On an image canvas, TestIdent reads the
 * drawn pixels back to tell whether something lies in a rectangle.
 */
#include "kernel/display/MapCanvasGdi.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Transformation.h"
#include "kernel/base/gui/PictureCodec.h"
#include "kernel/display/CanvasGeometry.h"
#include "kernel/display/HairlineStroke.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/StrokeWorker.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>

namespace {

// Colours are 0xAARRGGBB throughout, so the top byte is the opacity: 255 is solid, 0 is clear.
constexpr uint32_t OpaqueBlack = 0xFF000000;
// Hatch lines closer than this many pixels would merge into a fill.
constexpr double MinHatchPixels = 4.0;
// Text lower than this many pixels is drawn as a faint line.
constexpr double MinTextPixels = 4.0;
constexpr int TinyTextAlpha = 64;
// Qt counts this limit in pen widths; a corner whose point would reach farther is cut off.
constexpr qreal PenMiterLimit = 5.0;
// How far from the window a point's marker may lie and still be drawn: far
// beyond any window, and near enough that its corners stay ints.
constexpr qint64 MarkerReach = qint64(1) << 28;

QColor Argb(uint32_t Color)
{
    // fromRgba keeps the opacity byte; the QColor constructor that takes a QRgb would drop it and
    // make each colour solid.
    return QColor::fromRgba(Color);
}

uint32_t AlphaOf(uint32_t Color)
{
    return Color >> 24;
}

// The program draws its default font "Arial" with the metric-compatible
// Liberation Sans, so that text measures the same on every machine.
void SubstituteFonts()
{
    static std::once_flag once;
    // Qt's substitution table belongs to the whole process, so one insertion serves all canvases,
    // and call_once holds even when canvases are built on several threads.
    std::call_once(once, [] { QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans")); });
}

// Figures of a line cap in pen widths: across the line, then along it
// (positive away from the line's end).
enum TFigureKind { fkOpen, fkClosed, fkEllipse };
struct TCapFigure
{
    TFigureKind Kind;
    QList<QPointF> Points; // for fkEllipse: one point (k, 0), the radius factor
};

// StrokeCap only strokes these figures, so a filled cap is a nest of outlines whose strokes touch.
// With the largest zoom, 4, the rings of the filled bar lie 0.25 * 4 = 1 pen width apart, which a
// stroke of one pen width just closes. Wider steps would leave gaps.
QList<TCapFigure> CapFigures(TMCLineCapStyle Style)
{
    const auto scaled = [](const QList<QPointF>& pts, qreal k) {
        QList<QPointF> r;
        for (const QPointF& p : pts)
            r.append(p * k);
        return r;
    };
    // Takes the list by value and flips the sign along the line, which turns a cap that points
    // outward into one that points back.
    const auto negated = [](QList<TCapFigure> figs) {
        for (TCapFigure& f : figs)
            for (QPointF& p : f.Points)
                p.setY(-p.y());
        return figs;
    };
    // Covers the middle of the filled caps. At zoom 4 the smallest bar ring runs 1 pen width from
    // the centre, and its stroke covers 0.5 to 1.5, so a hole 1 pen width wide is left, just the
    // width of this stroked stem.
    const TCapFigure stem{fkOpen, {{0, -0.5}, {0, 0.5}}};
    const QList<QPointF> bar = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const QList<QPointF> diamond = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    const QList<QPointF> leftFlag = {{-1, 0}, {0, 1}, {0, -1}};
    const QList<QPointF> rightFlag = {{1, 0}, {0, 1}, {0, -1}};
    switch (Style) {
    case lcNone:
        return {};
    case lcArrow:
        return {{fkOpen, {{-1, -1}, {0, 1}, {1, -1}}}};
    case lcBackArrow:
        return {{fkOpen, {{-1, 1}, {0, -1}, {1, 1}}}};
    case lcFillArrow:
        return {{fkClosed, {{-1, -1}, {0, 1}, {1, -1}, {0, 0}}},
                {fkClosed, {{-0.5, -0.25}, {0, 0.25}, {0.5, -0.25}, {0, 0.75}}}};
    case lcBackFillArrow:
        return {{fkClosed, {{-1, 1}, {0, -1}, {1, 1}, {0, 0}}},
                {fkClosed, {{-0.5, 0.25}, {0, -0.25}, {0.5, 0.25}, {0, -0.75}}}};
    case lcTriangleArrow:
        return {{fkClosed, {{-1, -1}, {0, 1}, {1, -1}}},
                {fkClosed, {{-0.7, -0.8}, {0, 0.6}, {0.7, -0.8}}},
                {fkClosed, {{-0.4, -0.6}, {0, 0.2}, {0.4, -0.6}}},
                {fkClosed, {{-0.1, -0.4}, {0, -0.2}, {0.1, -0.4}}}};
    case lcBackTriangleArrow:
        return negated(CapFigures(lcTriangleArrow));
    case lcDoubleArrow:
        // The tip is repeated as the fourth point, so closing the figure runs back along an arm
        // instead of drawing a base line between the two ends.
        return {{fkClosed, {{-1, -1}, {0, 0}, {1, -1}, {0, 0}}}, {fkClosed, {{-1, 0}, {0, 1}, {1, 0}, {0, 1}}}};
    case lcBackDoubleArrow:
        return {{fkClosed, {{-1, 1}, {0, 0}, {1, 1}, {0, 0}}}, {fkClosed, {{-1, 0}, {0, -1}, {1, 0}, {0, -1}}}};
    case lcCircle:
        return {{fkEllipse, {{1, 0}}}};
    case lcFillCircle:
        return {{fkEllipse, {{1, 0}}}, {fkEllipse, {{0.8, 0}}}, {fkEllipse, {{0.6, 0}}},
                {fkEllipse, {{0.4, 0}}}, {fkEllipse, {{0.2, 0}}}, stem};
    case lcBar:
        return {{fkClosed, bar}};
    case lcFillBar:
        return {{fkClosed, bar}, {fkClosed, scaled(bar, 0.75)}, {fkClosed, scaled(bar, 0.5)},
                {fkClosed, scaled(bar, 0.25)}, stem};
    case lcDiamond:
        return {{fkClosed, diamond}};
    case lcFillDiamond:
        return {{fkClosed, diamond}, {fkClosed, scaled(diamond, 0.65)}, {fkClosed, scaled(diamond, 0.3)}, stem};
    case lcLeftFlag:
        return {{fkClosed, leftFlag}};
    case lcFillLeftFlag:
        return {{fkClosed, leftFlag}, {fkClosed, scaled(leftFlag, 0.65)}, {fkClosed, scaled(leftFlag, 0.3)}};
    case lcRightFlag:
        return {{fkClosed, rightFlag}};
    case lcFillRightFlag:
        return {{fkClosed, rightFlag}, {fkClosed, scaled(rightFlag, 0.65)}, {fkClosed, scaled(rightFlag, 0.3)}};
    }
    // Reached for a value outside the enumeration, which then gets no cap.
    return {};
}

// Turns a zoom ordinal into a factor: 0, 1, 2 give 1, 2, 4. Ordinals outside the table take the
// nearest end, so 5 gives 4 and -1 gives 1.
double CapFactor(int Ordinal)
{
    static const double factors[] = {1, 2, 4};
    return factors[std::clamp(Ordinal, 0, 2)];
}

// The unit direction from A to B; null when they coincide.
QPointF Direction(const QPointF& A, const QPointF& B)
{
    const QPointF d = B - A;
    const qreal len = std::hypot(d.x(), d.y());
    // The threshold keeps the division away from zero. DrawCaps takes the null result as a sign to
    // look at the next point of the line.
    return len > 1e-9 ? d / len : QPointF();
}

// Keeps the fraction of a pixel, unlike ToPixel, so that smoothed lines and the directions of caps
// are not disturbed by rounding.
QPointF PixelF(const IMapProjection& Pr, const TMapCoordF& P)
{
    const TPointF p = Pr.TransformR2WF(P);
    return {p.X, p.Y};
}

} // namespace

// Sets up the pen, brush and font data but no painter. The Create methods call Attach right after,
// and nothing may be drawn before that.
TMapCanvasGdi::TMapCanvasGdi(int Width, int Height) : TMapCanvas(Width, Height)
{
    SubstituteFonts();
    TMCPenData pen;
    pen.DashStyle = dsSolid;
    pen.Width = {1.0, muPixel};
    pen.Color = OpaqueBlack;
    pen.DashCap = dcFlat;
    Pen()->SetData(pen);
    TMCBrushData brush;
    brush.HatchStyle = hsSolid;
    brush.SizeY = brush.SizeX = {6.0, muPoint};
    brush.FgColor = OpaqueBlack;
    brush.BgColor = 0xFFFFFFFF;
    Brush()->SetData(brush);
    TMCFontData font;
    font.Name = QStringLiteral("Arial");
    font.Height = {8.0, muPixel};
    font.Justify = {jhRight, jvTop};
    font.OutlineColor = OpaqueBlack;
    font.HatchColor = OpaqueBlack;
    Font()->SetData(font);
    FGpFont = QFont(QStringLiteral("Arial"));
    FGpFont.setPointSizeF(8);
}

TMapCanvasGdi::~TMapCanvasGdi()
{
    // The order matters: strokes still held are painted, then the worker that refers to the
    // painter goes, and the painter is ended and deleted last. A borrowed painter is left active
    // for its owner.
    if (FGraphics)
        FlushStrokes();
    FStrokeWorker.reset();
    if (FFreeGraphics && FGraphics) {
        FGraphics->end();
        delete FGraphics;
    }
}

void TMapCanvasGdi::Attach(QPainter* Painter, bool Owned)
{
    // Strokes held for the former painter must reach it before the painter changes, and the worker
    // is bound to that painter, so it goes too.
    FlushStrokes();
    FStrokeWorker.reset();
    FGraphics = Painter;
    FFreeGraphics = Owned;
    // Remembers where a borrowed painter had its origin. FillPixels, PaintStringLine and
    // DrawImagePoints replace the transformation and need this one to land in the canvas's own
    // pixels.
    FBaseTransform = Painter ? Painter->transform() : QTransform();
    FBasePainter = Painter;
    // Starts without smoothing whatever the caller had set; SetQuality turns these hints on.
    FGraphics->setRenderHint(QPainter::Antialiasing, false);
    FGraphics->setRenderHint(QPainter::TextAntialiasing, false);
    FGraphics->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// The canvas owns the painter but not the image. The image must outlive the canvas, since the
// painter is ended on it in the destructor and TestIdent reads it through FAssocBmp.
TMapCanvasGdi::Ptr TMapCanvasGdi::CreateFromImage(QImage* Bitmap)
{
    Ptr canvas(new TMapCanvasGdi(Bitmap->width(), Bitmap->height()));
    canvas->Attach(new QPainter(Bitmap), true);
    canvas->FAssocBmp = Bitmap;
    return canvas;
}

TMapCanvasGdi::Ptr TMapCanvasGdi::CreateFromDevice(QPaintDevice* Device, int Width, int Height)
{
    Ptr canvas(new TMapCanvasGdi(Width, Height));
    canvas->Attach(new QPainter(Device), true);
    return canvas;
}

// The painter stays the caller's: the canvas neither ends nor deletes it, but does change its
// render hints.
TMapCanvasGdi::Ptr TMapCanvasGdi::CreateFromPainter(QPainter* Painter, int Width, int Height)
{
    Ptr canvas(new TMapCanvasGdi(Width, Height));
    canvas->Attach(Painter, false);
    return canvas;
}

TMapCanvasGdi::Ptr TMapCanvasGdi::CreateFromPainter(QPainter* Painter, const IMapProjectionPtr& Projection)
{
    // The size only serves to build the canvas; the projection set next is the one that places the
    // drawing.
    Ptr canvas = CreateFromPainter(Painter, 100, 100);
    canvas->SetProjectionObject(Projection);
    return canvas;
}

void TMapCanvasGdi::SetQuality(TRenderQuality Value)
{
    TMapCanvas::SetQuality(Value);
    // Smoothing would bring in blended shades, so a monochrome canvas goes without it even at the
    // best quality.
    const bool best = !Monochrome() && Value == rqBest;
    // Gr() flushes first, so strokes held are painted under the old hints, and PainterTakesRuns
    // will read the new hints at the next stroke.
    Gr()->setRenderHint(QPainter::Antialiasing, best);
    Gr()->setRenderHint(QPainter::TextAntialiasing, best);
    Gr()->setRenderHint(QPainter::SmoothPixmapTransform, best);
    FGpFont.setStyleStrategy(TextRenderingStyleStrategy(TextRenderingHints(best ? rqBest : rqStandard)));
}

QPoint TMapCanvasGdi::ToPixel(const TMapCoordF& P) const
{
    return Projection()->TransformR2W(P);
}

// Projects into the shared buffer FLC and returns a reference to it, which the next call
// overwrites. Clearing FLCFromF tells LastPixels that FLC is already the latest line.
const QList<QPoint>& TMapCanvasGdi::ToPixels(const TDynCoordFArray& Line)
{
    const IMapProjection& pr = *Projection();
    FLCFromF = false;
    FLC.resize(Line.size());
    QPoint* out = FLC.data();
    for (const TMapCoordF& p : Line)
        *out++ = pr.TransformR2W(p);
    return FLC;
}

// Fills the shared buffer FLCF, so the result holds until the next call. FLCFromF is left alone
// here; StrokePixels sets it when the line is a stroke.
const QList<QPointF>& TMapCanvasGdi::ToPixelsF(const TDynCoordFArray& Line)
{
    FLCF.resize(Line.size());
    QPointF* out = FLCF.data();
    // The program's own projection turns the points inline, to the same
    // pixels as through its interface.
    if (const TMapProjection* own = OwnProjection()) {
        for (const TMapCoordF& p : Line) {
            double u, v;
            own->MapToWindow(p, u, v);
            *out++ = QPointF(static_cast<float>(u), static_cast<float>(v));
        }
        return FLCF;
    }
    const IMapProjection& pr = *Projection();
    for (const TMapCoordF& p : Line)
        *out++ = PixelF(pr, p);
    return FLCF;
}

bool TMapCanvasGdi::Smooth() const
{
    // Asks FGraphics directly, because Gr() would flush and break up a run of held strokes just to
    // read a hint.
    return FGraphics->testRenderHint(QPainter::Antialiasing);
}

const QList<QPoint>& TMapCanvasGdi::LastPixels() const
{
    // A smoothed stroke leaves its pixels as fractions. They are rounded when first asked for, and
    // the flag is then cleared so that a second call does no work.
    if (FLCFromF) {
        FLC.resize(FLCF.size());
        for (qsizetype i = 0; i < FLCF.size(); ++i)
            FLC[i] = FLCF[i].toPoint();
        FLCFromF = false;
    }
    return FLC;
}

bool TMapCanvasGdi::LastPixelsOpen() const
{
    if (!FLCFromF)
        return HairlineOpen(FLC.constData(), int(FLC.size()));
    // Compares the rounded ends without converting the whole line. Ends at (10.2, 5) and (10.4, 5)
    // both round to (10, 5), so that line counts as closed.
    return FLCF.size() >= 2 && FLCF.front().toPoint() != FLCF.back().toPoint();
}

// Compares the canvas's pen data with the copy from the last call and changes just the parts of
// the Qt pen that differ. Code that reads FGPPen or FPenData, such as Batchable, HasCaps and the
// cap methods, relies on this having run first.
void TMapCanvasGdi::PreparePen()
{
    const TMCPenData d = Pen()->Data();
    const bool all = !FPenValid;
    if (all || d.DashStyle != FPenData.DashStyle) {
        const QList<float> pattern = DashPattern(d.DashStyle);
        if (pattern.isEmpty()) {
            FGPPen.setStyle(Qt::SolidLine);
        } else {
            // Qt counts dash lengths in pen widths, and setting a pattern also switches the pen to
            // a custom dash style. That is why an empty pattern has to set the solid style itself.
            QList<qreal> dashes;
            for (float l : pattern)
                dashes.append(l);
            FGPPen.setDashPattern(dashes);
        }
        FGPPen.setMiterLimit(PenMiterLimit);
    }
    if (all || d.Color != FPenData.Color)
        FGPPen.setColor(Argb(FilterColor(d.Color)));
    if (all || !(d.Width == FPenData.Width))
        FGPPen.setWidthF(SizeToPixels(d.Width));
    if (all || d.DashCap != FPenData.DashCap) {
        switch (d.DashCap) {
        case dcFlat:
            FGPPen.setCapStyle(Qt::FlatCap);
            FGPPen.setJoinStyle(Qt::MiterJoin);
            break;
        case dcRound:
            FGPPen.setCapStyle(Qt::RoundCap);
            FGPPen.setJoinStyle(Qt::RoundJoin);
            break;
        case dcTriangle:
            // The triangle ends are figures of their own; dashes stay flat.
            FGPPen.setCapStyle(Qt::FlatCap);
            FGPPen.setJoinStyle(Qt::BevelJoin);
            break;
        }
    }
    // The Qt pen changes only with these; a run of joined strokes ends
    // when it does.
    if (all || d.DashStyle != FPenData.DashStyle || d.Color != FPenData.Color || !(d.Width == FPenData.Width) ||
        d.DashCap != FPenData.DashCap)
        ++FPenVersion;
    // Stored last, since the comparisons above need the former data.
    FPenData = d;
    FPenValid = true;
}

void TMapCanvasGdi::Clear(uint32_t Color)
{
    FillPixels(QRect(0, 0, Projection()->ClientWidth(), Projection()->ClientHeight()), Color);
}

void TMapCanvasGdi::FillPixels(const QRect& Area, uint32_t Color)
{
    Gr()->save();
    // Area is in canvas pixels: a borrowed painter goes back to the frame it came with, and a
    // painter put in its place for a while draws in plain device pixels.
    Gr()->setTransform(Gr() == FBasePainter ? FBaseTransform : QTransform());
    // Source mode replaces the pixels together with their opacity. With ordinary blending, a clear
    // colour would change nothing and could not erase.
    Gr()->setCompositionMode(QPainter::CompositionMode_Source);
    Gr()->fillRect(Area, Argb(Color));
    Gr()->restore();
}

// Strokes a line in one of three ways: handed to the worker, drawn at once under a pen kept from
// the stroke before, or drawn plainly with pen and brush set anew. Returns false for fewer than
// two points, when nothing is drawn.
bool TMapCanvasGdi::StrokePixels(const TDynCoordFArray& Line, bool Closed)
{
    // Cleared before any early return, so that DeferHairline or DeferPixelStroke cannot attach
    // itself to an earlier stroke when this one is refused or drawn directly.
    FLastStrokeHeld = false;
    if (Line.size() < 2)
        return false;
    PreparePen();
    // PreparePen must come first, because Batchable judges the Qt pen and its version. Closed
    // figures and thick or dashed pens take the plain way below.
    if (!Closed && FBatchStrokes && Batchable() && PainterTakesRuns()) {
        const QList<QPointF>& pts = ToPixelsF(Line);
        FLCFromF = true;
        if (FDeferStrokes) {
            // A worker paints on one painter; if the canvas has another by now, a new worker is
            // made for it.
            if (!FStrokeWorker || !FStrokeWorker->Serves(*FGraphics))
                FStrokeWorker = std::make_unique<TStrokeWorker>(*FGraphics, FStrokeRunSize);
            // The pen version goes along so that the worker can tell where a run of strokes with
            // the same pen ends.
            FStrokeWorker->Add(pts.constData(), int(pts.size()), FGPPen, FPenVersion);
            FLastStrokeHeld = true;
            return true;
        }
        // The painter keeps the pen of the run: it is set again only when
        // the pen changed or something else used the painter in between.
        if (!FStrokesRun || FStrokesPen != FPenVersion) {
            FGraphics->setPen(FGPPen);
            FGraphics->setBrush(Qt::NoBrush);
            FStrokesPen = FPenVersion;
            FStrokesRun = true;
        }
        // Goes to FGraphics directly: Gr() would flush and clear FStrokesRun, and the pen would be
        // set again for each line.
        FGraphics->drawPolyline(pts.constData(), int(pts.size()));
        return true;
    }
    // Fetching the painter through Gr() paints what is held and ends the run, since the pen and
    // brush are now set for this stroke alone.
    QPainter* g = Gr();
    g->setPen(FGPPen);
    g->setBrush(Qt::NoBrush);
    if (Smooth()) {
        const QList<QPointF>& pts = ToPixelsF(Line);
        FLCFromF = true;
        if (Closed)
            g->drawPolygon(pts.constData(), int(pts.size()));
        else
            g->drawPolyline(pts.constData(), int(pts.size()));
        return true;
    }
    // Without smoothing, the line is drawn between whole pixels, and FLC then holds exactly what
    // was drawn.
    const QList<QPoint>& pts = ToPixels(Line);
    if (Closed)
        g->drawPolygon(pts.constData(), int(pts.size()));
    else
        g->drawPolyline(pts.constData(), int(pts.size()));
    return true;
}

void TMapCanvasGdi::SetBatchStrokes(bool Value)
{
    // Strokes held under the former setting are painted before the flags that govern them change.
    FlushStrokes();
    // Only a raster painter of the canvas's own keeps a run's pen: a
    // caller's painter may be set up otherwise between the canvas's calls.
    FBatchStrokes = Value && FGraphics && FFreeGraphics && FGraphics->paintEngine() &&
                    FGraphics->paintEngine()->type() == QPaintEngine::Raster;
    // Only an image may be painted away from the user interface's thread.
    FDeferStrokes = FBatchStrokes && FGraphics->device() && FGraphics->device()->devType() == QInternal::Image;
}

void TMapCanvasGdi::SetStrokeRunSize(int Value)
{
    FlushStrokes();
    // The run size is given to a worker when it is made, so the old one is dropped and the next
    // held stroke builds another. Sizes below 1 count as 1.
    FStrokeWorker.reset();
    FStrokeRunSize = std::max(Value, 1);
}

// Paints what the worker holds and forgets what was assumed about the painter: the pen has to be
// set again, and the hints and transformation are looked up anew (-1 means not known). It is const
// so that readers such as Gr() can call it.
void TMapCanvasGdi::FlushStrokes() const
{
    if (FStrokeWorker)
        FStrokeWorker->Drain();
    FStrokesRun = false;
    FPainterRuns = -1;
    FLastStrokeHeld = false;
}

// Works only directly after a stroke that went to the worker; any flush in between clears
// FLastStrokeHeld. On false the caller has to draw the hairline itself.
bool TMapCanvasGdi::DeferHairline(QImage& Image, uint32_t Color)
{
    return FLastStrokeHeld && FStrokeWorker && FStrokeWorker->AddHairline(Image, Color);
}

bool TMapCanvasGdi::DeferPixelStroke(QPainter& Painter, const QPen& Pen, uint32_t Color)
{
    return FLastStrokeHeld && FStrokeWorker && FStrokeWorker->AddPixelStroke(Painter, Pen, Color);
}

int TMapCanvasGdi::StrokeRunsHanded() const
{
    return FStrokeWorker ? FStrokeWorker->RunsHanded() : 0;
}

// Keeps its answer in FPainterRuns: -1 not asked yet, 0 no, 1 yes. Each flush resets it, so the
// painter is queried once per run rather than for each line.
bool TMapCanvasGdi::PainterTakesRuns() const
{
    if (FPainterRuns < 0)
        FPainterRuns = FGraphics->testRenderHint(QPainter::Antialiasing) && FGraphics->worldTransform().isIdentity() &&
                       FGraphics->compositionMode() == QPainter::CompositionMode_SourceOver;
    return FPainterRuns > 0;
}

// The way to the painter for all drawing outside a run. What was held is painted first, so later
// drawing lies above it; using FGraphics directly would put the two in the wrong order.
QPainter* TMapCanvasGdi::Gr() const
{
    FlushStrokes();
    return FGraphics;
}

bool TMapCanvasGdi::Batchable() const
{
    // A solid pen of at most one pixel: the thin lines of a map.
    if (FBatchablePen != FPenVersion) {
        // The answer is kept until FPenVersion moves. A solid pen of exactly 1 pixel passes, one
        // of 1.5 does not.
        FBatchable = FGPPen.style() == Qt::SolidLine && FGPPen.widthF() <= 1;
        FBatchablePen = FPenVersion;
    }
    return FBatchable;
}

void TMapCanvasGdi::DrawLine(const TDynCoordFArray& Line)
{
    // A line of fewer than two points stops here, which keeps DrawCaps from indexing an empty
    // line. Caps come second and so lie on top of the stroke.
    if (StrokePixels(Line, false))
        DrawCaps(Line);
}

void TMapCanvasGdi::DrawPolygon(const TDynCoordFArray& Line)
{
    StrokePixels(Line, true);
}

// Reads the pen data that PreparePen last stored, not the canvas's current pen. Triangular dash
// ends count as caps because Qt has no such cap style.
bool TMapCanvasGdi::HasCaps() const
{
    return FPenData.StartCap != lcNone || FPenData.EndCap != lcNone || FPenData.DashCap == dcTriangle;
}

void TMapCanvasGdi::DrawCaps(const TDynCoordFArray& Line)
{
    const bool triangle = FPenData.DashCap == dcTriangle;
    if (!HasCaps())
        return;
    const IMapProjection& pr = *Projection();
    // The end segment's direction, from the last point that differs.
    const auto outward = [&](qsizetype End, int Step, QPointF& Point) {
        Point = PixelF(pr, Line[End]);
        // Step points off the line's end, so subtracting it walks inward: from point 0 with Step
        // -1 the loop reads points 1, 2, 3, and from the last point with Step 1 it reads
        // backwards. Points that coincide with the end are passed over, as they give no direction.
        for (qsizetype i = End - Step; i >= 0 && i < Line.size(); i -= Step) {
            const QPointF d = Direction(PixelF(pr, Line[i]), Point);
            if (!d.isNull())
                return d;
        }
        // All points coincide, so the end has no direction and gets no cap.
        return QPointF();
    };
    QPointF end;
    QPointF d = outward(0, -1, end);
    if (!d.isNull()) {
        // A cap style of its own takes the place of the triangular end; the two are never drawn
        // together at one end.
        if (FPenData.StartCap != lcNone)
            StrokeCap(end, d, FPenData.StartCap, FPenData.StartCapZoom, FPenData.StartCapShift);
        else if (triangle)
            FillTriangleCap(end, d);
    }
    d = outward(Line.size() - 1, 1, end);
    if (!d.isNull()) {
        if (FPenData.EndCap != lcNone)
            StrokeCap(end, d, FPenData.EndCap, FPenData.EndCapZoom, FPenData.EndCapShift);
        else if (triangle)
            FillTriangleCap(end, d);
    }
}

void TMapCanvasGdi::StrokeCap(const QPointF& End, const QPointF& Outward, TMCLineCapStyle Style,
                              const TMCLineCapZoom& Zoom, TMcLineCapShift Shift)
{
    // A pen thinner than a pixel still gets caps sized for one pixel, or they would shrink to
    // nothing.
    const qreal w = std::max<qreal>(1, FGPPen.widthF());
    const qreal wf = CapFactor(Zoom.Width) * w;
    const qreal hf = CapFactor(Zoom.Height) * w;
    // Ordinals 0, 1, 2 become -1, 0, 1 cap units along the line. With a 2 pixel pen and a height
    // factor of 2, hf is 4, so ordinal 2 moves the cap 4 pixels outward and ordinal 0 moves it 4
    // pixels inward.
    const qreal s = qreal(int(Shift) - 1);
    // The outward direction turned by a right angle. The transformation below sends a figure's x
    // along this vector and its y along Outward.
    const QPointF across(-Outward.y(), Outward.x());
    // (c, a) in pen widths to pixels.
    const QTransform t(across.x() * wf, across.y() * wf, Outward.x() * hf, Outward.y() * hf,
                       End.x() + Outward.x() * hf * s, End.y() + Outward.y() * hf * s);
    QPainterPath path;
    for (const TCapFigure& f : CapFigures(Style)) {
        switch (f.Kind) {
        case fkOpen:
            path.moveTo(f.Points.first());
            for (qsizetype i = 1; i < f.Points.size(); ++i)
                path.lineTo(f.Points[i]);
            break;
        case fkClosed:
            path.addPolygon(QPolygonF(f.Points));
            path.closeSubpath();
            break;
        case fkEllipse: {
            // One factor serves both radii; unequal zooms for width and height stretch the circle
            // into an ellipse later, in the transformation.
            const qreal k = f.Points.first().x();
            path.addEllipse(QPointF(0, 0), k, k);
            break;
        }
        }
    }
    // A pen of its own, so that the line's dashes do not break up the cap.
    QPen pen(FGPPen.color(), FGPPen.widthF(), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(PenMiterLimit);
    // The path is mapped to pixels before it is stroked. Stroking under a painter transformation
    // would scale the pen with the zoom as well.
    Gr()->strokePath(t.map(path), pen);
}

void TMapCanvasGdi::FillTriangleCap(const QPointF& End, const QPointF& Outward)
{
    // The triangle's base is as wide as the pen and its tip lies half a width beyond the end: a 6
    // pixel pen gets a base of 6 and a tip 3 pixels out.
    const qreal half = std::max<qreal>(1, FGPPen.widthF()) / 2;
    const QPointF across(-Outward.y() * half, Outward.x() * half);
    const QPointF tri[3] = {End + across, End + Outward * half, End - across};
    Gr()->setPen(Qt::NoPen);
    Gr()->setBrush(FGPPen.color());
    Gr()->drawPolygon(tri, 3);
}

void TMapCanvasGdi::FillJoined(const TLines& Rings, uint32_t Color)
{
    // All rings become one outline, and the odd-even rule then leaves the inner rings open as
    // holes. Fewer than three points enclose nothing.
    const TDynCoordFArray joined = JoinPolygonRings(Rings);
    if (joined.size() < 3)
        return;
    Gr()->setPen(Qt::NoPen);
    Gr()->setBrush(Argb(Color));
    if (Smooth()) {
        const QList<QPointF>& pts = ToPixelsF(joined);
        Gr()->drawPolygon(pts.constData(), int(pts.size()), Qt::OddEvenFill);
        return;
    }
    const QList<QPoint>& pts = ToPixels(joined);
    Gr()->drawPolygon(pts.constData(), int(pts.size()), Qt::OddEvenFill);
}

// Paints the background first, unless it is wholly clear, and lays the hatch over it. A wholly
// clear background still gets its hatch.
void TMapCanvasGdi::FillPolygons(const TLines& Lines)
{
    // Brush colours go unfiltered.
    const TMCBrushData b = Brush()->Data();
    if (AlphaOf(b.BgColor) != 0) {
        // Ends the whole method, hatch included, when the rings enclose no area.
        if (JoinPolygonRings(Lines).size() < 3)
            return;
        FillJoined(Lines, b.BgColor);
    }
    const QPen linePen(Argb(b.FgColor), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Hatch distances are wanted in map units, so sizes go to pixels first and are then multiplied
    // by the map size of a pixel. A spacing of 2 pixels is raised to 4, which at 0.5 units per
    // pixel gives 2 units.
    const double ps = Projection()->OnePixelSize();
    const auto spacing = [this, ps](const TMapSize& Size) {
        return std::max(SizeToPixels(Size), MinHatchPixels) * ps;
    };
    // HatchFill is given two ways to draw: the first callback strokes open pieces of hatch line,
    // the second fills whole rings with the foreground colour.
    HatchFill(
        Lines, b.HatchStyle,
        [this, &linePen](const TLines& Pieces) {
            Gr()->setPen(linePen);
            Gr()->setBrush(Qt::NoBrush);
            for (const TDynCoordFArray& l : Pieces)
                if (l.size() > 1 && Smooth()) {
                    const QList<QPointF>& pts = ToPixelsF(l);
                    Gr()->drawPolyline(pts.constData(), int(pts.size()));
                } else if (l.size() > 1) {
                    const QList<QPoint>& pts = ToPixels(l);
                    Gr()->drawPolyline(pts.constData(), int(pts.size()));
                }
        },
        spacing(b.SizeY), spacing(b.SizeX), SizeToPixels(b.MoveY) * ps, SizeToPixels(b.MoveX) * ps, b.Angle,
        [this, &b](const TLines& Rings) { FillJoined(Rings, b.FgColor); });
}

void TMapCanvasGdi::DrawCircle(const TMapCoordF& Origin, double Radius)
{
    PreparePen();
    // Radius is in map units: 50 units at 2 units per pixel make 25 pixels. The centre is rounded
    // to a whole pixel, the radius is not.
    const double r = Radius / Projection()->OnePixelSize();
    Gr()->save();
    Gr()->translate(ToPixel(Origin));
    Gr()->setPen(FGPPen);
    Gr()->setBrush(Qt::NoBrush);
    Gr()->drawEllipse(QRectF(-r, -r, 2 * r, 2 * r));
    Gr()->restore();
}

void TMapCanvasGdi::FillCircle(const TMapCoordF& Origin, double Radius)
{
    const double r = Radius / Projection()->OnePixelSize();
    Gr()->save();
    Gr()->translate(ToPixel(Origin));
    Gr()->setPen(Qt::NoPen);
    // The brush colour goes unfiltered, as in FillPolygons.
    Gr()->setBrush(Argb(Brush()->FgColor()));
    Gr()->drawEllipse(QRectF(-r, -r, 2 * r, 2 * r));
    Gr()->restore();
}

namespace {

// The vertical resolution of the painter's device. A painter that could not
// begin (its device is being painted by another one) has no device: it draws
// nothing, and its texts are measured at the usual screen resolution.
int DeviceDpiY(const QPainter& Painter)
{
    const QPaintDevice* device = Painter.device();
    // At least 1, because the callers divide by the result.
    return device ? std::max(1, device->logicalDpiY()) : 96;
}

} // namespace

// Brings the Qt font and the outline pen up to date separately, so that a change of outline colour
// does not rebuild the font. Measuring and painting both call it before they use FGpFont.
void TMapCanvasGdi::PrepareFont()
{
    const TMCFontData d = Font()->Data();
    if (!FFontValid || d.Name != FFontData.Name || !(d.Height == FFontData.Height) ||
        !(d.FontStyles == FFontData.FontStyles)) {
        FGpFont.setFamily(d.Name);
        FGpFont.setBold(d.FontStyles.Contains(fsBold));
        FGpFont.setItalic(d.FontStyles.Contains(fsItalic));
        FGpFont.setUnderline(d.FontStyles.Contains(fsUnderline));
        FGpFont.setStrikeOut(d.FontStyles.Contains(fsStrikeOut));
        // Points of the device's resolution, so that a fraction of a pixel stays.
        const double px = std::max(SizeToPixels(d.Height), 0.01);
        // A point is 1/72 inch, so 12 pixels at 96 dots per inch are 12 * 72 / 96 = 9 points. The
        // floor of 0.01 pixel keeps the size positive, as Qt refuses a point size of zero.
        FGpFont.setPointSizeF(px * 72.0 / DeviceDpiY(*Gr()));
    }
    if (!FFontValid || d.OutlineColor != FFontData.OutlineColor || !(d.OutlineWidth == FFontData.OutlineWidth)) {
        FGpFontPen = QPen(Argb(FilterColor(d.OutlineColor)), SizeToPixels(d.OutlineWidth), Qt::SolidLine,
                          Qt::FlatCap, Qt::MiterJoin);
    }
    FFontData = d;
    FFontValid = true;
}

QColor TMapCanvasGdi::FontFillColor() const
{
    return Argb(FilterColor(Font()->FillingColor()));
}

void TMapCanvasGdi::DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew,
                               const QString& Text)
{
    // The layout splits the text into lines and calls back with the place of each one, so rotation
    // and skew are applied line by line.
    LayoutTextLines(*this, Pos, Text, Rotation, Proportion, Skew,
                    [&](const TMapCoordF& P, const QString& Line) { DrawStringLine(P, Line, Rotation, Proportion, Skew); });
}

void TMapCanvasGdi::DrawStringLine(const TMapCoordF& P, const QString& Text, float Rotation, float Proportion,
                                   float Skew)
{
    PaintStringLine(Gr(), P, Text, Rotation, Proportion, Skew, nullptr);
}

// Paints one line of text in one of three forms: a faint bar when it is too low to read, a filled
// and outlined path when the font has an outline, and plain text otherwise. An Override colour
// replaces the fill, outline and bar colours alike.
void TMapCanvasGdi::PaintStringLine(QPainter* Painter, const TMapCoordF& P, const QString& Text, float Rotation,
                                    float Proportion, float Skew, const QColor* Override)
{
    const IMapProjection& pr = *Projection();
    const double h = pr.PixelSize(Font()->Height());
    PrepareFont();
    QFont gpFont = FGpFont;
    // Painting in one given colour must not leave blended edge pixels, so glyph smoothing is
    // turned off.
    if (Override)
        gpFont.setStyleStrategy(QFont::NoAntialias);
    Painter->save();
    // Starts from the canvas's own frame. Each later step applies in the frame set before it, so
    // the glyphs are stretched and skewed first, then turned, and moved to P last.
    Painter->setTransform(Painter == FBasePainter ? FBaseTransform : QTransform());
    Painter->translate(ToPixel(P));
    // The view's rotation and the text's own are in radians and add up; Qt wants degrees.
    Painter->rotate((pr.Rotation() + Rotation) * 180.0 / std::numbers::pi);
    Painter->setTransform(QTransform(Proportion, 0, -Skew, 1, 0, 0), true);
    const TMCFontData& d = FFontData;
    // The bar is as thick as the text is high and as long as the text is wide, which keeps the
    // look of a small label without laying out glyphs.
    if (h < MinTextPixels) {
        uint32_t color = d.OutlineWidth.Size != 0 ? d.OutlineColor : d.HatchColor;
        // Replaces the colour's own opacity with the faint one and keeps its red, green and blue.
        color = (color & 0x00FFFFFF) | (uint32_t(TinyTextAlpha) << 24);
        QPen pen(Override ? *Override : Argb(color), h, Qt::SolidLine, Qt::FlatCap);
        Painter->setPen(pen);
        Painter->drawLine(QPointF(0, 0), QPointF(StringWidth(Text), 0));
    } else if (d.OutlineWidth.Size > 0) {
        QFont font = gpFont;
        font.setPointSizeF(h * 72.0 / DeviceDpiY(*Painter));
        QPainterPath path;
        // With the winding rule, overlapping strokes within a glyph stay filled; the odd-even rule
        // would punch holes where they cross.
        path.setFillRule(Qt::WindingFill);
        path.addText(QPointF(0, QFontMetricsF(font, Painter->device()).ascent()), font, Text);
        QPen glyphPen = FGpFontPen;
        if (Override)
            glyphPen.setColor(*Override);
        // Filled before it is stroked, so the inner half of the outline lies over the fill and
        // keeps its full width.
        Painter->fillPath(path, Override ? *Override : FontFillColor());
        Painter->strokePath(path, glyphPen);
    } else {
        Painter->setFont(gpFont);
        Painter->setPen(Override ? *Override : FontFillColor());
        // Qt places text by its baseline. Adding the ascent makes P the top of the line, as in the
        // outlined form above.
        Painter->drawText(QPointF(0, QFontMetricsF(gpFont, Painter->device()).ascent()), Text);
    }
    Painter->restore();
}

void TMapCanvasGdi::DrawCapsOn(QPainter* Painter, const QColor& Color, const TDynCoordFArray& Line)
{
    // Without caps nothing is drawn, and the strokes held stay joined.
    if (!HasCaps())
        return;
    // StrokeCap and FillTriangleCap paint through Gr(), so the other painter is put in its place
    // for the time of the call and the former one is put back at the end.
    QPainter* own = SwapGraphics(Painter);
    const QColor color = FGPPen.color();
    // Changes the Qt pen behind PreparePen's back, without a new FPenVersion. The colour must
    // therefore be put back before the next stroke, which would otherwise take the pen as
    // unchanged.
    FGPPen.setColor(Color);
    DrawCaps(Line);
    FGPPen.setColor(color);
    SwapGraphics(own);
}

// Width in pixels of a single line, before Proportion is applied.
float TMapCanvasGdi::StringWidth(const QString& Text)
{
    PrepareFont();
    return float(QFontMetricsF(FGpFont, Gr()->device()).horizontalAdvance(Text));
}

// The height of a line depends on the font alone, so the text is ignored.
float TMapCanvasGdi::StringHeight(const QString&)
{
    PrepareFont();
    return float(QFontMetricsF(FGpFont, Gr()->device()).height());
}

float TMapCanvasGdi::StringAscent()
{
    PrepareFont();
    const QFontMetricsF fm(FGpFont, Gr()->device());
    const qreal cell = fm.ascent() + fm.descent();
    // The share of a line's height that lies above the baseline: an ascent of 9 and a descent of 3
    // give 0.75. A font without height gives 1.
    return cell > 0 ? float(fm.ascent() / cell) : 1.0f;
}

// Builds the text's box around Pos in map units, with the widest line as its width, then
// stretches, skews and turns it about Pos as PaintStringLine does with the glyphs.
TDynCoordFArray TMapCanvasGdi::StringBoundPolygon(const TMapCoordF& Pos, float Rotation, float Proportion,
                                                  float Skew, const QString& Text)
{
    const double ps = Projection()->OnePixelSize();
    const QStringList lines = TextLines(Text);
    double W = 0;
    for (const QString& l : lines)
        W = std::max(W, double(StringWidth(l)) * ps);
    const double L = StringHeight(QStringLiteral("M")) * ps;
    const double n = lines.size();
    const TJustification j = Font()->Justify();
    // The box runs from hs - W to hs, so jhRight gives 0 to W: the text lies to the right of Pos.
    // With centring it runs from -W/2 to W/2, otherwise from -W to 0.
    const double hs = j.Horz == jhCenter ? W / 2 : j.Horz == jhRight ? W : 0;
    double v = 0;
    // The box runs from v - n * L to v. Two lines of height 10 give 0 to 20 for the top, -10 to 10
    // for the centre and -20 to 0 for the bottom.
    switch (j.Vert) {
    case jvTop:
        v = n * L;
        break;
    case jvCenter:
        v = n * L / 2;
        break;
    case jvBaseLine:
        // A single line hangs below the baseline by its descent: L = 12 with an ascent share of
        // 0.75 gives v = 3, so the box runs from -9 to 3. Several lines are centred instead.
        v = lines.size() == 1 ? L * (1 - StringAscent()) : n * L / 2;
        break;
    case jvBottom:
        v = 0;
        break;
    }
    TTransformation t;
    t.Move(Pos);
    t.Zoom(Pos, Proportion, 1.0);
    t.Skew(Pos, Skew);
    t.Rotation(Pos, Rotation);
    return {t.T(hs - W, v - n * L), t.T(hs, v - n * L), t.T(hs, v), t.T(hs - W, v)};
}

void TMapCanvasGdi::DrawPoint(const TMapCoordF& Pos, uint32_t Color, TPointType PointType, TPointSize PointSize,
                              int DX, int DY)
{
    const QPoint p = ToPixel(Pos);
    // The projection saturates a point far outside the window at the ends of
    // the int range; such a point shows nothing, and its marker's corners
    // would overflow.
    const qint64 x = qint64(p.x()) + DX;
    // Summed in 64 bits, as a saturated coordinate plus the offset would overflow an int.
    const qint64 y = qint64(p.y()) + DY;
    if (std::abs(x) > MarkerReach || std::abs(y) > MarkerReach)
        return;
    // The colour is filtered here; PaintMarker uses what it is given.
    PaintMarker(int(x), int(y), FilterColor(Color), PointType, PointSize);
}

void TMapCanvasGdi::PaintMarker(int X, int Y, uint32_t Color, TPointType PointType, TPointSize PointSize)
{
    // The size's ordinal is the marker's half width b. At 0 each type of marker comes down to a
    // single pixel.
    const int b = int(PointSize);
    const QColor color = Argb(Color);
    if (b == 0) {
        Gr()->fillRect(X, Y, 1, 1, color);
        return;
    }
    // A marker covers 2b + 1 pixels on each side, centred on its pixel.
    const int s = 2 * b + 1;
    // The square cap makes a line cover its end pixels too, so crosses reach the full width.
    const QPen pen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    Gr()->setPen(pen);
    Gr()->setBrush(Qt::NoBrush);
    const QPoint rhomb[4] = {{X - b, Y}, {X, Y + b}, {X + b, Y}, {X, Y - b}};
    switch (PointType) {
    case ptRect:
        // An outline drawn with a one pixel pen covers one pixel more than its stated size, hence
        // s - 1 here and s for the fill below. With b = 2 both cover 5 pixels.
        Gr()->drawRect(X - b, Y - b, s - 1, s - 1);
        break;
    case ptFullRect:
        Gr()->fillRect(X - b, Y - b, s, s, color);
        break;
    case ptCross:
        Gr()->drawLine(X - b, Y, X + b, Y);
        Gr()->drawLine(X, Y - b, X, Y + b);
        break;
    case ptStar:
        Gr()->drawLine(X - b, Y - b, X + b, Y + b);
        Gr()->drawLine(X + b, Y - b, X - b, Y + b);
        break;
    case ptRhomb:
        Gr()->drawPolygon(rhomb, 4);
        break;
    case ptDiamond:
        Gr()->setBrush(color);
        Gr()->drawPolygon(rhomb, 4);
        break;
    case ptCircle:
        Gr()->drawEllipse(QRect(X - b, Y - b, s - 1, s - 1));
        break;
    case ptFullCircle:
        Gr()->setBrush(color);
        Gr()->drawEllipse(QRect(X - b, Y - b, s - 1, s - 1));
        break;
    }
}

// Returns a recoloured copy, or the image itself when the settings change nothing. MonoColor
// 0xFFFFFFFF stands for no recolouring.
QImage TMapCanvasGdi::AdjustedImage(const QImage& Image, uint32_t MonoColor, float Brightness, float Contrast,
                                    float Gamma, uint8_t Alpha)
{
    // Half the contrast is taken off so that middle grey stays put: with Contrast 0.4 and no
    // brightness, 0.5 becomes 0.5 * 1.4 - 0.2 = 0.5, while darker values fall and lighter ones
    // rise.
    const float shift = std::clamp(Brightness - Contrast / 2, -1.0f, 1.0f) + 0.0001f;
    if (MonoColor == 0xFFFFFFFF && Contrast == 0 && std::fabs(shift) < 0.001f && Gamma == 1 && Alpha == 255)
        return Image;
    // The 5 x 5 colour matrix, rows applied to (r, g, b, a, 1).
    float m[5][5] = {};
    if (MonoColor == 0xFFFFFFFF) {
        for (int i = 0; i < 5; ++i)
            m[i][i] = 1;
    } else {
        // Each output channel gets a third of red, green and blue, that is the grey value, and
        // MonoColor is added through the last row. With a red MonoColor, black turns red and white
        // stays nearly white.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] = 0.33f;
        m[3][3] = 1;
        m[4][4] = 1;
        m[4][0] = ((MonoColor >> 16) & 0xFF) / 255.0f;
        m[4][1] = ((MonoColor >> 8) & 0xFF) / 255.0f;
        m[4][2] = (MonoColor & 0xFF) / 255.0f;
    }
    m[3][3] *= Alpha / 255.0f;
    for (int i = 0; i < 3; ++i) {
        m[i][i] += Contrast;
        // The shift sits in the opacity row, so it is multiplied by the pixel's opacity: full for
        // a solid pixel, none for a clear one.
        m[3][i] += shift;
    }
    // Gamma 2 raises to the power 0.5, so 0.25 becomes 0.5. Zero or a negative gamma leaves the
    // values as they are.
    const float g = Gamma > 0 ? 1 / Gamma : 1;
    // This format keeps colour and opacity apart, so the channels can be computed independently.
    // Writing to out leaves the source image unchanged.
    QImage out = Image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const float in[5] = {qRed(line[x]) / 255.0f, qGreen(line[x]) / 255.0f, qBlue(line[x]) / 255.0f,
                                 qAlpha(line[x]) / 255.0f, 1};
            int res[4];
            for (int c = 0; c < 4; ++c) {
                float v = 0;
                for (int r = 0; r < 5; ++r)
                    v += in[r] * m[r][c];
                // Clamped before the power, which has no real result for a negative base.
                v = std::clamp(v, 0.0f, 1.0f);
                if (c < 3 && g != 1)
                    v = std::pow(v, g);
                res[c] = int(std::lround(v * 255));
            }
            line[x] = qRgba(res[0], res[1], res[2], res[3]);
        }
    }
    return out;
}

void TMapCanvasGdi::DrawImage(const IPicturePtr& Picture, const TMapCoordF& P1, const TMapCoordF& P2,
                              const TMapCoordF& P3, uint32_t MonoColor, float Brightness, float Contrast, float Gamma,
                              uint8_t Alpha)
{
    // A picture of another kind, or one without an image, is passed over without a message.
    const auto* picture = dynamic_cast<const IGdiPicture*>(Picture.get());
    if (!picture || !picture->Image())
        return;
    if (Saturated()) {
        // A saturated canvas knows no half-clear pixels: an opacity of 33 becomes solid, 32
        // becomes nothing. MonoColor keeps its meaning of no recolouring, since 0xFFFFFFFF comes
        // out unchanged.
        Alpha = Alpha > 32 ? 255 : 0;
        MonoColor = (MonoColor & 0x00FFFFFF) | (AlphaOf(MonoColor) > 32 ? 0xFF000000 : 0);
    }
    if (Alpha == 0)
        return;
    const QImage& image = *picture->Image();
    TAdjustedCache& c = FAdjusted;
    // Holds one adjusted picture, so drawing the same one again skips the pixel loop. Qt gives an
    // image a new cacheKey when its content changes, which makes the stored copy outdated by
    // itself.
    if (c.Image.isNull() || c.Key != image.cacheKey() || c.MonoColor != MonoColor || c.Brightness != Brightness ||
        c.Contrast != Contrast || c.Gamma != Gamma || c.Alpha != Alpha) {
        c = {image.cacheKey(), MonoColor, Brightness, Contrast, Gamma, Alpha,
             AdjustedImage(image, MonoColor, Brightness, Contrast, Gamma, Alpha)};
    }
    DrawImagePoints(c.Image, ToPixel(P1), ToPixel(P2), ToPixel(P3));
}

void TMapCanvasGdi::DrawImagePoints(const QImage& Image, const QPointF& P1, const QPointF& P2, const QPointF& P3)
{
    if (Image.isNull())
        return;
    const qreal w = Image.width(), h = Image.height();
    // The canvas steps for one image pixel to the right and one down. P1 is the top left corner,
    // P2 the top right and P3 the bottom left; an image 100 wide with P2 200 pixels to the right
    // gives across = (2, 0). The null check above keeps the sizes from being zero.
    const QPointF across = (P2 - P1) / w, down = (P3 - P1) / h;
    Gr()->save();
    // The picture's corners are pixels of the canvas: on a painter that was
    // moved before the canvas took it (a page's margin, a sheet's place on
    // it) they stay in that frame.
    Gr()->setTransform(Gr() == FBasePainter ? FBaseTransform : QTransform());
    Gr()->setTransform(QTransform(across.x(), across.y(), down.x(), down.y(), P1.x(), P1.y()), true);
    Gr()->drawImage(QPointF(0, 0), Image);
    Gr()->restore();
}

void TMapCanvasGdi::DrawImage(const IPicturePtr& Picture, const TMapCoordF& S)
{
    const auto* picture = dynamic_cast<const IGdiPicture*>(Picture.get());
    if (!picture || !picture->Image())
        return;
    const QImage& image = *picture->Image();
    // The image is drawn at its own size with its centre on S, whatever the map scale. Halves
    // round down, so 5 pixels put 2 to the left of the point.
    const QPoint p = ToPixel(S) - QPoint(image.width() / 2, image.height() / 2);
    Gr()->drawImage(p, image);
}

namespace {

// The pixels a quadrilateral of pixel corners touches, row by row: a pixel
// counts when its square (half a pixel about its centre) meets the figure,
// so that an upright rectangle covers exactly the rows and columns from one
// corner to the other. Rows and columns are clipped to Size.
struct TPixelSpans
{
    // Row i of Columns lies at Top + i. Rows that miss the image are kept as empty spans (last
    // below first), or this count would slip.
    int Top = 0;
    QList<std::pair<int, int>> Columns; // first and last column of each row
    QRect Bounds;
};

// Cuts the figure's edges to the band of each row and takes the outermost columns. A row gets one
// span, which fits a convex figure such as a turned rectangle; Corners must go round the figure,
// as neighbours form its edges.
TPixelSpans QuadPixelSpans(const std::array<QPoint, 4>& Corners, const QSize& Size)
{
    TPixelSpans spans;
    int yMin = Corners[0].y(), yMax = yMin;
    for (const QPoint& c : Corners) {
        yMin = std::min(yMin, c.y());
        yMax = std::max(yMax, c.y());
    }
    spans.Top = std::max(0, yMin);
    const int bottom = std::min(Size.height() - 1, yMax);
    for (int y = spans.Top; y <= bottom; ++y) {
        // The figure's slice within this row's band.
        const double lo = std::max(y - 0.5, double(yMin)), hi = std::min(y + 0.5, double(yMax));
        double xMin = std::numeric_limits<double>::max(), xMax = std::numeric_limits<double>::lowest();
        const auto take = [&](double x) {
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
        };
        for (size_t i = 0; i < Corners.size(); ++i) {
            const QPoint a = Corners[i], b = Corners[(i + 1) % Corners.size()];
            if (a.y() == b.y()) {
                if (a.y() >= lo && a.y() <= hi) {
                    take(a.x());
                    take(b.x());
                }
                // Level edges end here, because the slope below divides by the difference in y.
                continue;
            }
            const double from = std::max(lo, double(std::min(a.y(), b.y())));
            const double to = std::min(hi, double(std::max(a.y(), b.y())));
            if (from > to)
                continue;
            const double k = (double(b.x()) - a.x()) / (double(b.y()) - a.y());
            // Along a straight edge, the outermost columns within the band lie at its two ends, so
            // these two points are enough.
            take(a.x() + (from - a.y()) * k);
            take(a.x() + (to - a.y()) * k);
        }
        int first = 0, last = -1;
        if (xMin <= xMax) {
            // Corners at 3 and 7 give ceil(2.5) = 3 and floor(7.5) = 7, so both end columns count.
            // The clamp comes before the cast to int and turns a figure beside the image into an
            // empty span: width to width - 1 on the right, 0 to -1 on the left.
            first = int(std::clamp(std::ceil(xMin - 0.5), 0.0, double(Size.width())));
            last = int(std::clamp(std::floor(xMax + 0.5), -1.0, double(Size.width() - 1)));
        }
        spans.Columns.append({first, last});
        if (first <= last)
            spans.Bounds |= QRect(QPoint(first, y), QPoint(last, y));
    }
    return spans;
}

// Whether a pixel of Line from First to Last is not wholly transparent.
// The row is folded whole with one or, which the compiler makes into wide
// steps, instead of a test and a branch for every pixel: a hit test over a
// large rectangle mostly reads clear rows.
bool AnyOpaque(const QRgb* Line, int First, int Last)
{
    // An empty span skips the loop and counts as clear.
    QRgb any = 0;
    for (int x = First; x <= Last; ++x)
        any |= Line[x];
    return qAlpha(any) != 0;
}

} // namespace

// Tells whether a pixel within Rect is not wholly clear and, if so, fills the bounds of the tested
// area with clNoColor, ready for the next test. It needs a canvas made from an image and answers
// false otherwise.
bool TMapCanvasGdi::TestIdent(const TMapRectF& Rect)
{
    // Strokes still held are not in the image yet and would be missed.
    FlushStrokes();
    if (!FAssocBmp || FAssocBmp->isNull())
        return false;
    // A search rectangle turned against the view (an upright square of the
    // map in a turned window) is a turned figure on the image.
    std::array<TMapCoordF, 4> corners;
    // The corners must go round the rectangle, since QuadPixelSpans joins neighbours into edges.
    // TMapCoordF takes Y before X here.
    if (AngleIsNull(Rect.Angle))
        corners = {Rect.P1, TMapCoordF(Rect.P2.Y, Rect.P1.X), Rect.P2, TMapCoordF(Rect.P1.Y, Rect.P2.X)};
    else
        corners = MapRectToCoords(Rect);
    std::array<QPoint, 4> pixels;
    for (size_t i = 0; i < corners.size(); ++i)
        pixels[i] = ToPixel(corners[i]);
    const TPixelSpans spans = QuadPixelSpans(pixels, FAssocBmp->size());
    // In these two formats a row is an array of QRgb with the opacity in the top byte, so it can
    // be read directly. Other formats go pixel by pixel through QImage, which is slower.
    const bool direct = FAssocBmp->format() == QImage::Format_ARGB32 ||
                        FAssocBmp->format() == QImage::Format_ARGB32_Premultiplied;
    bool found = false;
    for (qsizetype row = 0; row < spans.Columns.size() && !found; ++row) {
        const int y = spans.Top + int(row);
        const auto [first, last] = spans.Columns[row];
        if (direct) {
            // constScanLine reads without detaching; the non-const scanLine could copy the image
            // while a painter is at work on it.
            found = AnyOpaque(reinterpret_cast<const QRgb*>(FAssocBmp->constScanLine(y)), first, last);
            continue;
        }
        for (int x = first; x <= last && !found; ++x)
            found = qAlpha(FAssocBmp->pixel(x, y)) != 0;
    }
    // Only what a later test of the rectangle reads needs clearing; clearing
    // the whole image for every hit costs the most of an identification
    // over a large window.
    if (found)
        FillPixels(spans.Bounds, clNoColor);
    return found;
}

QPainterPath TMapCanvasGdi::AreaPath(const TLines& Rings)
{
    const auto polygon = [this](const TDynCoordFArray& Ring) {
        // Uses the same rounding as FillJoined, so that a clip edge and the edge of a fill over
        // the same ring fall on the same pixels.
        return Smooth() ? QPolygonF(ToPixelsF(Ring)) : QPolygonF(QPolygon(ToPixels(Ring)));
    };
    QPainterPath path;
    if (Rings.size() == 1) {
        // A lone ring has no holes, so the winding rule applies and keeps a loop filled where the
        // ring turns round it twice.
        path.setFillRule(Qt::WindingFill);
        path.addPolygon(polygon(Rings.first()));
        path.closeSubpath();
        return path;
    }
    // With several rings the odd-even rule makes the inner ones holes. Later rings of a single
    // point are left out.
    path.setFillRule(Qt::OddEvenFill);
    for (qsizetype i = 0; i < Rings.size(); ++i)
        if (i == 0 || Rings[i].size() > 1) {
            path.addPolygon(polygon(Rings[i]));
            path.closeSubpath();
        }
    return path;
}

// Limits drawing to Area until the matching ClipRestore. Calls may nest, and an inner clip narrows
// the outer one.
void TMapCanvasGdi::ClipArea(const TLines& Area)
{
    TClipEntry entry;
    if (!Area.isEmpty()) {
        entry.HasRegion = true;
        // Gr() paints the held strokes before the clip changes, so they keep the clip they were
        // drawn under.
        entry.HadClip = Gr()->hasClipping();
        if (entry.HadClip)
            entry.Saved = Gr()->clipPath();
        Gr()->setClipPath(AreaPath(Area), entry.HadClip ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    // An empty Area is recorded as well, so that its ClipRestore takes this entry and not that of
    // an outer clip.
    FClip.append(entry);
}

void TMapCanvasGdi::ClipRestore()
{
    // A call without a matching ClipArea is logged and leaves the painter as it is.
    if (FClip.isEmpty()) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Neodpovídá počet ClipArea a ClipRestore"),
                        {QStringLiteral("TMapCanvasGdi")});
        return;
    }
    const TClipEntry entry = FClip.takeLast();
    if (!entry.HasRegion)
        return;
    // Intersecting cannot be undone, so the outer clip is put back from its saved path. Without an
    // outer clip, clipping is switched off.
    if (entry.HadClip)
        Gr()->setClipPath(entry.Saved, Qt::ReplaceClip);
    else
        Gr()->setClipping(false);
}
