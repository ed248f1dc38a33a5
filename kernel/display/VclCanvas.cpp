#include "kernel/display/VclCanvas.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

constexpr double DefaultScreenDpi = 96;

} // namespace

double ScreenDpi()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return DefaultScreenDpi;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : DefaultScreenDpi;
}

TMapCanvasVcl::TMapCanvasVcl(QPainter* Canvas, const QRect& Rect)
    : TMapCanvasGdi(Rect.width(), Rect.height()),
      FCanvas(Canvas),
      FRect(Rect),
      FBmp(std::max(1, Rect.width()), std::max(1, Rect.height()), QImage::Format_ARGB32_Premultiplied)
{
}

TMapCanvasVcl::Ptr TMapCanvasVcl::CreateFromCanvas(QPainter* Canvas, const QRect& Rect, double Scale,
                                                   uint8_t BackgroundAlpha)
{
    Ptr canvas(new TMapCanvasVcl(Canvas, Rect));
    // The target's brush colour, made opaque and given the background alpha.
    const uint32_t brush = Canvas ? Canvas->brush().color().rgb() : 0xFFFFFFFF;
    canvas->FBmp.fill(QColor::fromRgba(ColorWithAlpha(brush, BackgroundAlpha)));
    canvas->FBmpPainter = std::make_unique<QPainter>(&canvas->FBmp);
    // The painter stays the object's: it must end before the image is handed
    // over, which is before the base class would end it.
    canvas->Attach(canvas->FBmpPainter.get(), false);
    canvas->Projection()->SetProjection(ScreenDpi(), TMapCoordF{0, 0}, Scale, 0);
    canvas->SetBkColor(0xFFFFFFFF);
    if (Map) {
        if (const IPaintMgrPtr paint = Map->GetPaint()) {
            canvas->SetErrorColor(paint->GetErrorColor());
            canvas->SetConflictColor(paint->GetConflictColor());
            canvas->SetResolveConflict(paint->GetResolveConflict());
            canvas->SetQuality(paint->GetRenderQuality());
        }
    }
    return canvas;
}

TMapCanvasVcl::~TMapCanvasVcl()
{
    if (FBmpPainter)
        FBmpPainter->end();
    FBmpPainter.reset();
    // An empty rectangle still has a one-pixel image; it is not shown.
    if (FCanvas && FCanvas->isActive() && !FRect.isEmpty())
        FCanvas->drawImage(FRect.topLeft(), FBmp);
}
