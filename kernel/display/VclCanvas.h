#pragma once
// TMapCanvasVcl: a map canvas for one painting into a rectangle of a widget's
// or an image's painter. Everything is drawn into an image of its own, which
// the target painter receives, at the rectangle's top-left corner, only when
// the canvas is freed; so a partly drawn map never shows.
#include "kernel/display/MapCanvasGdi.h"

#include <QImage>
#include <QRect>
#include <memory>

class QPainter;

// The resolution that the kernel keeps for the screen: the primary screen's
// logical dots per inch, 96 without a screen.
double ScreenDpi();

class TMapCanvasVcl : public TMapCanvasGdi
{
public:
    using Ptr = std::shared_ptr<TMapCanvasVcl>;

    // A canvas of the rectangle's size at Scale, centred on (0, 0) without
    // rotation, at the screen's resolution. Its image starts in the target
    // painter's brush colour with BackgroundAlpha; the error and conflict
    // colours, the conflict rule and the quality come from the paint service
    // when there is one. Canvas must outlive the canvas object.
    static Ptr CreateFromCanvas(QPainter* Canvas, const QRect& Rect, double Scale, uint8_t BackgroundAlpha);

    // Draws the picture onto the target painter.
    ~TMapCanvasVcl() override;

private:
    TMapCanvasVcl(QPainter* Canvas, const QRect& Rect);

    QPainter* FCanvas;
    QRect FRect;
    QImage FBmp;
    std::unique_ptr<QPainter> FBmpPainter;
};
