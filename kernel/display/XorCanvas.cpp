/*
 * Turns map coordinates into window pixels through the projection and XORs outlines and point
 * marks onto the overlay picture. The constructor opens the painter on that picture and the
 * destructor closes it, so all figures share one painter and one pen. Each drawing method also
 * widens the touched rectangle, which the destructor hands to the window for repainting. Colour
 * and width apply to the figures drawn after they are set, and a figure is erased only when both
 * are the same as at its first drawing.
 */
#include "kernel/display/XorCanvas.h"

#include <QImage>
#include <QPolygon>
#include <QWidget>
#include <cmath>

namespace {

// The pen the canvas starts with draws opaque red.
constexpr uint32_t InitialColor = 0xFFFF0000;
constexpr uint32_t XorMask = 0xE8E8E8;

} // namespace

// For example the starting colour 0xFFFF0000 has red 0xFF and no green or blue, which swaps to
// 0x0000FF and, after the mask, gives 0xE8E817.
uint32_t TXorCanvas::DeviceColor(uint32_t Color)
{
    const uint32_t r = (Color >> 16) & 0xFF, g = (Color >> 8) & 0xFF, b = Color & 0xFF;
    return ((b << 16) | (g << 8) | r) ^ XorMask;
}

TXorCanvas::TXorCanvas(QImage* Overlay, const IMapProjectionPtr& Prj, QWidget* Window)
    : FPr(Prj), FWindow(Window)
{
    FDC.begin(Overlay);
    // Smoothed edge pixels would be blended instead of plainly XORed, and a second drawing would
    // not restore them.
    FDC.setRenderHint(QPainter::Antialiasing, false);
    FDC.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Figures are never filled.
    FDC.setBrush(Qt::NoBrush);
    // A device line leaves out its end pixel.
    FPen = QPen(QColor(), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    SetColor(InitialColor);
}

TXorCanvas::~TXorCanvas()
{
    // The painter lets go of the picture before the window is asked to repaint. The window is held
    // by a QPointer, which reads as null once the widget is destroyed.
    if (FDC.isActive())
        FDC.end();
    if (FWindow && !FTouched.isEmpty())
        FWindow->update(FTouched);
}

void TXorCanvas::SetColor(uint32_t Color)
{
    FDeviceColor = DeviceColor(Color);
    FPen.setColor(QColor::fromRgb(QRgb(0xFF000000 | FDeviceColor)));
    FDC.setPen(FPen);
}

void TXorCanvas::SetWidth(int Width)
{
    FPen.setWidth(std::max(1, Width));
    // The painter keeps its own copy of the pen, so a change to FPen has no effect until it is set
    // again.
    FDC.setPen(FPen);
}

QPoint TXorCanvas::Pixel(const TMapCoordF& P) const { return FPr->TransformR2W(P); }

void TXorCanvas::Touch(const QRect& R)
{
    // The margin covers the thickness of the pen: a width of 3 adds 4 pixels on each side.
    // Normalizing comes first because the two corners may arrive in any order.
    const int m = FPen.width() + 1;
    FTouched |= R.normalized().adjusted(-m, -m, m, m);
}

void TXorCanvas::Segment(const QPoint& A, const QPoint& B)
{
    FDC.drawLine(A, B);
    Touch(QRect(A, B));
}

void TXorCanvas::DrawLine(const TMapCoordF& P1, const TMapCoordF& P2) { Segment(Pixel(P1), Pixel(P2)); }

void TXorCanvas::DrawLine(const TMapCoordF* Points, int PointNum, bool AutoClose)
{
    if (!Points || PointNum <= 1)
        return;
    QPolygon pixels;
    pixels.reserve(PointNum + 1);
    for (int i = 0; i < PointNum; ++i)
        pixels << Pixel(Points[i]);
    if (AutoClose)
        pixels << pixels.first();
    // One polyline, so that the joints are XORed once.
    FDC.drawPolyline(pixels);
    Touch(pixels.boundingRect());
}

void TXorCanvas::DrawLine(const TDynCoordFArray& Points, bool AutoClose)
{
    if (Points.isEmpty())
        return;
    DrawLine(Points.constData(), int(Points.size()), AutoClose);
}

void TXorCanvas::DrawRectangle(const TMapCoordF& R1, const TMapCoordF& R2)
{
    // Only two corners go through the projection. The other two are combined from their pixels, so
    // the sides stay parallel to the window's edges.
    const QPoint a = Pixel(R1), b = Pixel(R2);
    const QPolygon outline{a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y()), a};
    FDC.drawPolyline(outline);
    Touch(QRect(a, b));
}

void TXorCanvas::DrawCircle(const TMapCoordF& P, double R)
{
    const QPoint c = Pixel(P);
    const double size = FPr->OnePixelSize();
    if (!(size > 0) || !std::isfinite(R))
        return;
    // With a pixel of 0.5 map units, R = 1.25 gives 2.5 and so a radius of 2, while 1.75 gives 3.5
    // and so 4.
    const int r = int(std::nearbyint(R / size));
    FDC.drawEllipse(c, r, r);
    Touch(QRect(c.x() - r, c.y() - r, 2 * r + 1, 2 * r + 1));
}

void TXorCanvas::DrawPoint(const TMapCoordF& P, TPointType PointType, TPointSize PointSize)
{
    const QPoint p = Pixel(P);
    const int x = p.x(), y = p.y();
    const int b = int(PointSize);
    // Marks are one pixel wide whatever the pen.
    const QPen saved = FPen;
    QPen thin = FPen;
    thin.setWidth(1);
    FDC.setPen(thin);
    Touch(QRect(x - b, y - b, 2 * b + 1, 2 * b + 1));
    if (b == 0) {
        FDC.drawPoint(p);
    } else {
        switch (PointType) {
        case ptRect:
            FDC.drawPolyline(QPolygon{{x - b, y - b}, {x + b, y - b}, {x + b, y + b}, {x - b, y + b}, {x - b, y - b}});
            break;
        case ptFullRect:
            for (int c = -b; c <= b; ++c)
                FDC.drawLine(x + c, y - b, x + c, y + b);
            break;
        case ptCross:
            FDC.drawLine(x - b, y, x + b, y);
            FDC.drawLine(x, y - b, x, y + b);
            break;
        case ptStar:
            FDC.drawLine(x - b, y - b, x + b, y + b);
            FDC.drawLine(x + b, y - b, x - b, y + b);
            break;
        case ptRhomb:
        case ptDiamond:
            FDC.drawPolyline(QPolygon{{x - b, y}, {x, y + b}, {x + b, y}, {x, y - b}, {x - b, y}});
            break;
        case ptCircle:
            FDC.drawEllipse(p, b, b);
            break;
        case ptFullCircle:
            // The columns of the full square that lie within the circle.
            for (int c = -b; c <= b; ++c) {
                // For b = 3 the half-heights are 3 in the middle column, 2 at one and two columns
                // from it, and 0 at the outermost.
                const int h = int(std::floor(std::sqrt(double(b * b - c * c))));
                FDC.drawLine(x + c, y - h, x + c, y + h);
            }
            break;
        }
    }
    FDC.setPen(saved);
}
