#pragma once
// TMapCanvasGdi: the map canvas that really paints, with a QPainter on a
// 32-bit image, a widget, a printer, a PDF writer, a picture (metafile) or a
// painter that it does not own. Map coordinates become device pixels through
// the projection; the Qt pen and font are rebuilt only when the canvas's pen
// and font records changed, and the pixel buffer of polylines is reused, so
// that thousands of objects draw without allocating per object.
//
// Qt has no custom line caps: arrow, circle, bar, diamond and flag caps, and
// the triangle cap of dcTriangle, are stroked as figures in pen widths along
// the end segment after the line itself.
#include "kernel/display/MapCanvas.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QTransform>
#include <memory>
#include <utility>

class QPaintDevice;
class QPainter;
class TStrokeWorker;

class TMapCanvasGdi : public TMapCanvas
{
public:
    using Ptr = std::shared_ptr<TMapCanvasGdi>;

    // A canvas over an image, which the caller keeps and frees after the
    // canvas; hit tests (TestIdent) read it. The size is the image's.
    static Ptr CreateFromImage(QImage* Bitmap);
    // A canvas over any paint device: a widget, QPrinter, QPdfWriter, QPicture.
    static Ptr CreateFromDevice(QPaintDevice* Device, int Width, int Height);
    // A canvas over a painter that stays the caller's.
    static Ptr CreateFromPainter(QPainter* Painter, int Width, int Height);
    // The same, drawing in the caller's projection (a canvas of 100 x 100).
    static Ptr CreateFromPainter(QPainter* Painter, const IMapProjectionPtr& Projection);

    ~TMapCanvasGdi() override;

    using TMapCanvas::Clear;
    using TMapCanvas::DrawImage;
    using TMapCanvas::DrawLine;
    using TMapCanvas::FillPolygon;
    using TMapCanvas::FillPolygons;

    bool PaintsPixels() const override { return true; }
    // A monochrome canvas always draws as rqStandard.
    void SetQuality(TRenderQuality Value) override;
    // Hit test on the image the canvas was made over: true when a painted
    // pixel lies in Rect, turned by its angle; the pixels of the rectangle's
    // bounding box are then cleared to transparent for the next test.
    bool TestIdent(const TMapRectF& Rect) override;

    void Clear(uint32_t Color) override;
    void ClipArea(const TLines& Area) override;
    void ClipRestore() override;
    void DrawLine(const TDynCoordFArray& Line) override;
    void DrawPolygon(const TDynCoordFArray& Line) override;
    void FillPolygons(const TLines& Lines) override;
    void DrawCircle(const TMapCoordF& Origin, double Radius) override;
    void FillCircle(const TMapCoordF& Origin, double Radius) override;
    void DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew, const QString& Text) override;
    TDynCoordFArray StringBoundPolygon(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew,
                                       const QString& Text) override;
    float StringWidth(const QString& Text) override;
    float StringHeight(const QString& Text) override;
    float StringAscent() override;
    void DrawPoint(const TMapCoordF& Pos, uint32_t Color, TPointType PointType, TPointSize PointSize, int DX,
                   int DY) override;
    void DrawImage(const IPicturePtr& Picture, const TMapCoordF& P1, const TMapCoordF& P2, const TMapCoordF& P3,
                   uint32_t MonoColor, float Brightness, float Contrast, float Gamma, uint8_t Alpha) override;
    void DrawImage(const IPicturePtr& Picture, const TMapCoordF& S) override;

    // One line of text with the top-left of its box at P.
    virtual void DrawStringLine(const TMapCoordF& P, const QString& Text, float Rotation, float Proportion,
                                float Skew);
    // The whole image onto the parallelogram of the pixels P1 (upper left),
    // P2 (upper right) and P3 (lower left).
    virtual void DrawImagePoints(const QImage& Image, const QPointF& P1, const QPointF& P2, const QPointF& P3);

    // The painter, with every stroke the canvas holds drawn.
    QPainter* Painter() const { return Gr(); }

    // Consecutive thin solid smoothed polylines of one pen are drawn as a
    // run: the painter is set up for the run's pen once (again when the pen,
    // anything else drawn, the clip or the painter changes, and after
    // FlushStrokes), not for every line of a map of many small lines. For a
    // canvas over its own raster painter only; the picture is the same. On
    // an image, long runs are rasterised on a thread of their own while the
    // caller goes on (TStrokeWorker); whatever else uses the painter or the
    // image waits for them first.
    void SetBatchStrokes(bool Value);
    // How many strokes make a run that goes to the drawing thread.
    void SetStrokeRunSize(int Value);
    // Ends the run of strokes, every held stroke drawn: the next one sets
    // the painter up again.
    void FlushStrokes() const;
    // Runs of strokes handed to the drawing thread so far.
    int StrokeRunsHanded() const;

    // The image with the colour matrix and gamma of a picture drawing applied:
    // MonoColor $FFFFFFFF keeps the colours, any other tints a grey image.
    static QImage AdjustedImage(const QImage& Image, uint32_t MonoColor, float Brightness, float Contrast,
                                float Gamma, uint8_t Alpha);

protected:
    TMapCanvasGdi(int Width, int Height);
    void ColorRulesChanged() override { FPenValid = FFontValid = false; }
    // Takes the painter (Owned: the canvas ends it) and sets it up.
    void Attach(QPainter* Painter, bool Owned);

    // Brings the Qt pen up to the canvas's pen record, changing only what differs.
    void PreparePen();
    void PrepareFont();
    QColor FontFillColor() const;
    // Map points as device pixels, into the reused buffer.
    const QList<QPoint>& ToPixels(const TDynCoordFArray& Line);
    // The same unrounded, into a buffer of their own: antialiased drawing
    // places them between pixels, which whole pixels would snap to a few
    // positions (and a map of fine lines to a few shades).
    const QList<QPointF>& ToPixelsF(const TDynCoordFArray& Line);
    // Whether the painter antialiases, so that points go unrounded.
    bool Smooth() const;
    QPoint ToPixel(const TMapCoordF& P) const;
    // Strokes the points with the prepared pen; false for fewer than two.
    // The pixels stay in the reused buffer.
    bool StrokePixels(const TDynCoordFArray& Line, bool Closed);
    // The figures of the line caps at both ends of a drawn polyline.
    void DrawCaps(const TDynCoordFArray& Line);
    // Whether the prepared pen has figures at its ends.
    bool HasCaps() const;
    QPainterPath AreaPath(const TLines& Rings);

    // For a canvas that paints a second picture beside its own (the window
    // canvas's identification picture).
    // The painter that the drawing goes through; returns the one before.
    QPainter* SwapGraphics(QPainter* Painter)
    {
        FlushStrokes();
        return std::exchange(FGraphics, Painter);
    }
    void SetAssocBmp(QImage* Bitmap) { FAssocBmp = Bitmap; }
    // The Qt pen of the last stroke and the pixels of the last polyline.
    const QPen& PreparedPen() const { return FGPPen; }
    // The last stroke, when it is held for the drawing thread, goes as a
    // hairline in Color onto Image there too (HairlinePolyline at whole
    // pixels); false, nothing held, when it is not.
    bool DeferHairline(QImage& Image, uint32_t Color);
    // The same through Painter with Pen in Color, at whole pixels (LastPixels).
    bool DeferPixelStroke(QPainter& Painter, const QPen& Pen, uint32_t Color);
    const QList<QPoint>& LastPixels() const;
    // HairlineOpen of LastPixels, without turning every point of a line
    // drawn at fractions of a pixel into whole ones.
    bool LastPixelsOpen() const;
    // Tells the Qt pens of two strokes apart: the same number, the same pen.
    quint64 PenVersion() const { return FPenVersion; }
    // The line caps of Line drawn with Painter in Color.
    void DrawCapsOn(QPainter* Painter, const QColor& Color, const TDynCoordFArray& Line);
    // Fills the rings joined into one outline, alternately, with Color.
    void FillJoined(const TLines& Rings, uint32_t Color);
    // One line of text as DrawStringLine paints it, with Painter; with
    // Override every part of it is that colour and its glyphs are not
    // smoothed, so that every pixel keeps that colour exactly.
    void PaintStringLine(QPainter* Painter, const TMapCoordF& P, const QString& Text, float Rotation, float Proportion,
                         float Skew, const QColor* Override);

private:
    struct TClipEntry
    {
        bool HasRegion = false;
        bool HadClip = false;
        QPainterPath Saved;
    };
    struct TAdjustedCache
    {
        qint64 Key = 0;
        uint32_t MonoColor = 0;
        float Brightness = 0, Contrast = 0, Gamma = 0;
        uint8_t Alpha = 0;
        QImage Image;
    };

    // The painter for any drawing but a stroke of the run: the run ends,
    // as the caller may set the painter up otherwise.
    QPainter* Gr() const;
    // The prepared pen is one that a run of strokes keeps.
    bool Batchable() const;
    // The painter draws runs of strokes as it is set up now: smoothed, in
    // the plain composition and without a transformation. Read from the
    // painter only while no stroke is out on the drawing thread.
    bool PainterTakesRuns() const;

    // Fills the pixels of Area with Color, alpha included, within the clip.
    void FillPixels(const QRect& Area, uint32_t Color);
    void PaintMarker(int X, int Y, uint32_t Color, TPointType PointType, TPointSize PointSize);
    void StrokeCap(const QPointF& End, const QPointF& Outward, TMCLineCapStyle Style, const TMCLineCapZoom& Zoom,
                   TMcLineCapShift Shift);
    void FillTriangleCap(const QPointF& End, const QPointF& Outward);

    QPen FGPPen;
    TMCPenData FPenData;
    bool FPenValid = false;
    QFont FGpFont;
    QPen FGpFontPen;
    TMCFontData FFontData;
    bool FFontValid = false;
    bool FFreeGraphics = false;
    QImage* FAssocBmp = nullptr;
    QPainter* FGraphics = nullptr;
    // The painter's transformation when it was attached: the canvas's pixel
    // origin on a painter that its caller moved (a report component's).
    QTransform FBaseTransform;
    const QPainter* FBasePainter = nullptr;
    mutable QList<QPoint> FLC;
    QList<QPointF> FLCF;
    // FLC is yet to be rounded from FLCF (the last stroke went unrounded).
    mutable bool FLCFromF = false;
    QList<TClipEntry> FClip;
    // Whether strokes go in runs, whether the painter holds the pen of one
    // now, and the version of that pen.
    bool FBatchStrokes = false;
    // Runs go to the drawing thread (a painter over an image).
    bool FDeferStrokes = false;
    int FStrokeRunSize = 2048;
    mutable std::unique_ptr<TStrokeWorker> FStrokeWorker;
    // The last stroke is held for the drawing thread.
    mutable bool FLastStrokeHeld = false;
    // PainterTakesRuns as last read from the painter; -1 unread.
    mutable int FPainterRuns = -1;
    mutable bool FStrokesRun = false;
    quint64 FPenVersion = 0;
    // Batchable of the pen of FBatchablePen: asked for every stroke, the
    // pen changes with its version only.
    mutable quint64 FBatchablePen = ~quint64(0);
    mutable bool FBatchable = false;
    quint64 FStrokesPen = 0;
    TAdjustedCache FAdjusted;
};
