// A classic guard rather than #pragma once, as in TestSupport.h: test
// headers of several folders include this one.
#ifndef KARBO_TESTS_SUPPORT_IMAGEWINDOWCANVAS_H
#define KARBO_TESTS_SUPPORT_IMAGEWINDOWCANVAS_H
// A GDI canvas painting into an image that is also a map window's canvas and
// takes the window's calls without doing anything; a test's canvas overrides
// the calls it records. Header only: the including test binary links the
// display library.
#include "kernel/display/MapCanvasGdi.h"

#include <QImage>
#include <QPainter>

namespace karbo::test {

class TImageWindowCanvas : public TMapCanvasGdi, public IMapCanvasWindow
{
public:
    explicit TImageWindowCanvas(QImage* Image) : TMapCanvasGdi(Image->width(), Image->height())
    {
        Attach(new QPainter(Image), true);
    }
    void ObjectBegin(TLayerType, const QString&, const TGrfIdt&, const TMapCoordF&) override {}
    void ObjectEnd() override {}
    void ObjectErase(TLayerType, const QString&, const TGrfIdt&) override {}
    void CustomBegin(uint8_t) override {}
    void CustomEnd() override {}
    void SnapPoint(const TMapCoordI&) override {}
    void Flush() override {}
    void VerticesBegin(TPointType, TPointSize, uint32_t) override {}
    void VerticesEnd() override {}
};

} // namespace karbo::test

#endif // KARBO_TESTS_SUPPORT_IMAGEWINDOWCANVAS_H
