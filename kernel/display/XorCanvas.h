#pragma once
// The XOR canvas: transient marks of the interactive modes over a map
// window (rubber-band lines, a selection rectangle, a circle of a radius
// being chosen, point marks) drawn without redrawing the map. Every figure
// is XORed onto the window's opaque overlay picture, so that drawing it a
// second time with the same colour, width and coordinates restores every
// pixel. Coordinates are map coordinates of the window's projection.
//
// Made for one burst of marks (one pointer move, one paint of the mode's
// marks) and freed right after, which asks the window to repaint what was
// touched. Main thread only; must not outlive the picture or the window.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/MapTypes.h"

#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QRect>
#include <memory>

class QImage;
class QWidget;

class IXORCanvas
{
public:
    virtual ~IXORCanvas() = default;
    // ARGB; alpha is not used.
    virtual void SetColor(uint32_t Color) = 0;
    // Pixels.
    virtual void SetWidth(int Width) = 0;
    virtual void DrawLine(const TMapCoordF& P1, const TMapCoordF& P2) = 0;
    // Nothing for fewer than two points; AutoClose repeats the first at the end.
    virtual void DrawLine(const TMapCoordF* Points, int PointNum, bool AutoClose) = 0;
    virtual void DrawLine(const TDynCoordFArray& Points, bool AutoClose) = 0;
    // A mark of fixed pixel size at the pixel of P, always one pixel wide.
    virtual void DrawPoint(const TMapCoordF& P, TPointType PointType, TPointSize PointSize) = 0;
    // The outline between two corners.
    virtual void DrawRectangle(const TMapCoordF& R1, const TMapCoordF& R2) = 0;
    // The outline of radius R map units (rounded to whole pixels, halves to even).
    virtual void DrawCircle(const TMapCoordF& P, double R) = 0;
};
using IXORCanvasPtr = std::shared_ptr<IXORCanvas>;

class TXorCanvas : public IXORCanvas
{
public:
    // Overlay: the window's opaque picture (32-bit RGB) over which its
    // marks are shown; Window, when given, repaints what was touched when
    // the canvas goes.
    TXorCanvas(QImage* Overlay, const IMapProjectionPtr& Prj, QWidget* Window = nullptr);
    ~TXorCanvas() override;
    TXorCanvas(const TXorCanvas&) = delete;
    TXorCanvas& operator=(const TXorCanvas&) = delete;

    // The colour that XORs the pixels for an ARGB colour: its blue, green
    // and red as 0xBBGGRR, XOR $E8E8E8.
    static uint32_t DeviceColor(uint32_t Color);

    void SetColor(uint32_t Color) override;
    void SetWidth(int Width) override;
    void DrawLine(const TMapCoordF& P1, const TMapCoordF& P2) override;
    void DrawLine(const TMapCoordF* Points, int PointNum, bool AutoClose) override;
    void DrawLine(const TDynCoordFArray& Points, bool AutoClose) override;
    void DrawPoint(const TMapCoordF& P, TPointType PointType, TPointSize PointSize) override;
    void DrawRectangle(const TMapCoordF& R1, const TMapCoordF& R2) override;
    void DrawCircle(const TMapCoordF& P, double R) override;

    // The device colour of the pen in use.
    uint32_t PenDeviceColor() const { return FDeviceColor; }
    int PenWidth() const { return FPen.width(); }
    // The pixels touched so far.
    QRect Touched() const { return FTouched; }

private:
    QPoint Pixel(const TMapCoordF& P) const;
    void Touch(const QRect& R);
    void Segment(const QPoint& A, const QPoint& B);

    IMapProjectionPtr FPr;
    QPainter FDC;
    QPen FPen;
    uint32_t FDeviceColor = 0;
    QPointer<QWidget> FWindow;
    QRect FTouched;
};
