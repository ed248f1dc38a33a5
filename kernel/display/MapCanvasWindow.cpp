#include "kernel/display/MapCanvasWindow.h"

#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/display/HairlineStroke.h"

namespace {

constexpr uint32_t OpaqueBlack = 0xFF000000;

TDynCoordIArray ToThousandths(const TDynCoordFArray& Line)
{
    TDynCoordIArray r;
    r.reserve(Line.size());
    for (const TMapCoordF& p : Line)
        r.append(CoordFToI(p));
    return r;
}

} // namespace

TMapCanvasWindow::TMapCanvasWindow(const TTargetID& TargetId, QImage* Bmp, QImage* Ident,
                                   const TAddQuickProc& AddQuick)
    : TMapCanvasGdi(Bmp->width(), Bmp->height()), FTargetId(TargetId), FIdent(Ident), FAddQuick(AddQuick)
{
    Attach(new QPainter(Bmp), true);
    SetAssocBmp(Bmp);
    FIdentGraphics.begin(Ident);
    // Every pixel of the identification picture keeps its exact colour.
    FIdentGraphics.setRenderHint(QPainter::Antialiasing, false);
    FIdentGraphics.setRenderHint(QPainter::TextAntialiasing, false);
    FIdentGraphics.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

TMapCanvasWindow::~TMapCanvasWindow()
{
    // Hairlines held for the drawing thread go into the picture first.
    FlushStrokes();
    if (FIdentGraphics.isActive())
        FIdentGraphics.end();
}

TMapCanvasWindow::Ptr TMapCanvasWindow::Create(const TTargetID& TargetId, QImage* Bmp, QImage* Ident,
                                               const TAddQuickProc& AddQuick)
{
    return Ptr(new TMapCanvasWindow(TargetId, Bmp, Ident, AddQuick));
}

// ---- objects ------------------------------------------------------------------------

void TMapCanvasWindow::ObjectBegin(TLayerType Layer, const QString& TableName, const TGrfIdt& Idt,
                                   const TMapCoordF& Origin)
{
    FBegin = true;
    const TSnapInfo info{Layer, TableName, Idt, Origin};
    bool enter = Layer == ltGrf || FTargetId.Target == twPreview;
    if (!enter) {
        const TMapScaleRange range = Map && Map->GetIdent() ? Map->GetIdent()->GetQuickInfoRange() : TMapScaleRange{};
        const double scale = Projection()->Scale();
        enter = scale >= range.Min && (range.Max == 0 || scale <= range.Max);
    }
    // Without an entry the object hides what lies beneath it on the map
    // window; elsewhere it leaves the picture as it was.
    FInfoColor = FTargetId.Target == twPaint ? OpaqueBlack : clNoColor;
    if (enter && FAddQuick) {
        const int index = FAddQuick(info);
        if (index >= 0)
            FInfoColor = IdentColor(index);
    }
    if (FTargetId.Target == twPaint)
        if (const ISnapMgrPtr& snap = Snap())
            snap->ObjectAdd(FTargetId.WinID, info);
}

void TMapCanvasWindow::ObjectErase(TLayerType Layer, const QString& TableName, const TGrfIdt& Idt)
{
    FBegin = true;
    FInfoColor = OpaqueBlack;
    if (FTargetId.Target == twPaint)
        if (const ISnapMgrPtr& snap = Snap())
            snap->ObjectDelete(FTargetId.WinID, TSnapInfo{Layer, TableName, Idt, {}});
}

void TMapCanvasWindow::CustomBegin(uint8_t Def)
{
    if (FDefCount >= MaxCustomBlocks) {
        ++FRefusedBlocks;
        WriteLogLineFmt(mtErr, QStringLiteral("TMapCanvasWindow.CustomBegin: více než %d vnořených definic (%d)"),
                        {MaxCustomBlocks, int(Def)});
        return;
    }
    FDef[size_t(++FDefCount)] = Def;
}

void TMapCanvasWindow::CustomEnd()
{
    if (FRefusedBlocks > 0)
        --FRefusedBlocks;
    else if (FDefCount > 0)
        --FDefCount;
}

void TMapCanvasWindow::VerticesBegin(TPointType Symbol, TPointSize Size, uint32_t Color)
{
    FVertices = {true, Symbol, Size, Color};
}

const ISnapMgrPtr& TMapCanvasWindow::Snap() const
{
    if (!FSnapAsked) {
        FSnap = Map ? Map->GetSnap() : nullptr;
        FSnapAsked = true;
    }
    return FSnap;
}

bool TMapCanvasWindow::Snaps() const
{
    if (!FBegin || FTargetId.Target != twPaint)
        return false;
    const ISnapMgrPtr& snap = Snap();
    if (!snap)
        return false;
    for (int i = 1; i <= FDefCount; ++i)
        if (!snap->GetDismountDef(FDef[size_t(i)]))
            return false;
    return true;
}

void TMapCanvasWindow::AddOutline(const TDynCoordIArray& Line, bool Closed)
{
    if (const ISnapMgrPtr& snap = Snap())
        snap->OutlineAdd(FTargetId.WinID, Line, Closed);
}

void TMapCanvasWindow::AddOutline(const TDynCoordFArray& Line, bool Closed)
{
    AddOutline(ToThousandths(Line), Closed);
}

void TMapCanvasWindow::MarkVertices(const TDynCoordFArray& Points)
{
    if (FVertices.Draw)
        DrawPoints(Points, FVertices.Color, FVertices.Symbol, FVertices.Size, 0, 0);
}

void TMapCanvasWindow::SnapPoint(const TMapCoordI& Point)
{
    if (!Snaps())
        return;
    AddOutline(TDynCoordIArray{Point}, false);
    MarkVertices(TDynCoordFArray{CoordIToF(Point)});
}

// ---- drawing ------------------------------------------------------------------------

bool TMapCanvasWindow::HairlineTakesPen()
{
    if (FHairlinePen != PenVersion()) {
        FHairlineTakes = HairlineServes(*FIdent, FIdentGraphics, PreparedPen());
        FHairlinePen = PenVersion();
    }
    return FHairlineTakes;
}

void TMapCanvasWindow::StrokeIdent(bool Closed)
{
    // A hairline goes straight into the picture, each object's stroke in
    // its own colour: at full extent the painter's set-up per polyline would
    // cost more than its pixels.
    if (!Closed && (FInfoColor >> 24) == 0xFF && LastPixelsOpen() && HairlineTakesPen()) {
        // With the stroke on the drawing thread, there.
        if (DeferHairline(*FIdent, FInfoColor))
            return;
        FlushStrokes();
        const QList<QPoint>& pixels = LastPixels();
        HairlinePolyline(*FIdent, pixels.constData(), int(pixels.size()), FInfoColor);
        return;
    }
    // A line held for the drawing thread goes there as it is (one that
    // comes back to its first pixel, a line of less than a pixel), so that
    // it does not call the thread's runs back to this one; the thread gives
    // the pen the object's colour and takes the line's whole pixels.
    if (!Closed && DeferPixelStroke(FIdentGraphics, PreparedPen(), FInfoColor))
        return;
    // The pixels and the pen of the stroke just drawn, in the object's colour.
    const QList<QPoint>& pixels = LastPixels();
    QPen pen = PreparedPen();
    pen.setColor(QColor::fromRgba(FInfoColor));
    IdentPainter();
    FIdentGraphics.setPen(pen);
    // Asked for every object: the painter keeps a brush that is none already.
    if (FIdentGraphics.brush().style() != Qt::NoBrush)
        FIdentGraphics.setBrush(Qt::NoBrush);
    if (Closed)
        FIdentGraphics.drawPolygon(pixels.constData(), int(pixels.size()));
    else
        FIdentGraphics.drawPolyline(pixels.constData(), int(pixels.size()));
}

void TMapCanvasWindow::DrawLine(const TDynCoordFArray& Line)
{
    TMapCanvasGdi::DrawLine(Line);
    if (!FBegin || Line.size() < 2)
        return;
    if (Identifies()) {
        StrokeIdent(false);
        // The colour is made only for a pen with caps: most lines have none.
        if (HasCaps())
            DrawCapsOn(&IdentPainter(), QColor::fromRgba(FInfoColor), Line);
    }
    if (Snaps()) {
        if (FIntLine)
            AddOutline(*FIntLine, false);
        else
            AddOutline(Line, false);
        MarkVertices(Line);
    }
}

void TMapCanvasWindow::DrawLine(const TDynCoordIArray& Line)
{
    FIntLine = &Line;
    TMapCanvasGdi::DrawLine(Line);
    FIntLine = nullptr;
}

void TMapCanvasWindow::DrawPolygon(const TDynCoordFArray& Line)
{
    TMapCanvasGdi::DrawPolygon(Line);
    if (!FBegin || Line.size() < 2)
        return;
    if (Identifies())
        StrokeIdent(true);
    if (Snaps()) {
        AddOutline(Line, false);
        MarkVertices(Line);
    }
}

void TMapCanvasWindow::FillPolygons(const TLines& Lines)
{
    TMapCanvasGdi::FillPolygons(Lines);
    if (!FBegin)
        return;
    if (Identifies()) {
        QPainter* own = SwapGraphics(&IdentPainter());
        FillJoined(Lines, FInfoColor);
        SwapGraphics(own);
    }
    if (Snaps())
        for (const TDynCoordFArray& ring : Lines)
            if (ring.size() >= 2) {
                AddOutline(ring, true);
                MarkVertices(ring);
            }
}

void TMapCanvasWindow::DrawStringLine(const TMapCoordF& P, const QString& Text, float Rotation, float Proportion,
                                      float Skew)
{
    TMapCanvasGdi::DrawStringLine(P, Text, Rotation, Proportion, Skew);
    if (Identifies()) {
        const QColor color = QColor::fromRgba(FInfoColor);
        PaintStringLine(&IdentPainter(), P, Text, Rotation, Proportion, Skew, &color);
    }
}

void TMapCanvasWindow::DrawImage(const IPicturePtr& Picture, const TMapCoordF& P1, const TMapCoordF& P2,
                                 const TMapCoordF& P3, uint32_t MonoColor, float Brightness, float Contrast,
                                 float Gamma, uint8_t Alpha)
{
    const std::array<TMapCoordF, 3> corners = {P1, P2, P3};
    FImageCorners = &corners;
    TMapCanvasGdi::DrawImage(Picture, P1, P2, P3, MonoColor, Brightness, Contrast, Gamma, Alpha);
    FImageCorners = nullptr;
}

void TMapCanvasWindow::DrawImagePoints(const QImage& Image, const QPointF& P1, const QPointF& P2, const QPointF& P3)
{
    TMapCanvasGdi::DrawImagePoints(Image, P1, P2, P3);
    if (!FBegin)
        return;
    if (Identifies()) {
        const QPointF corners[4] = {P1, P2, P2 + P3 - P1, P3};
        IdentPainter();
        FIdentGraphics.setPen(Qt::NoPen);
        FIdentGraphics.setBrush(QColor::fromRgba(FInfoColor));
        FIdentGraphics.drawPolygon(corners, 4);
    }
    if (FImageCorners && Snaps()) {
        const std::array<TMapCoordF, 3>& c = *FImageCorners;
        const TDynCoordFArray outline{c[0], c[1], c[1] + c[2] - c[0], c[2]};
        AddOutline(outline, true);
        MarkVertices(outline);
    }
}
