/*
 * Holds one view of the map on a raster and converts points and sizes between map metres and
 * pixels. The first SetProjection checks the view and derives from it the extent, the factors and
 * the sine and cosine that the conversions read; the other two overloads end in it, so it is also
 * the one place that drops the cached bounding rectangle. A view must be set before the
 * conversions mean anything. Loading the file also registers the creators of the outline and
 * measuring canvases.
 */
#include "kernel/display/MapProjection.h"

#include "kernel/base/Log.h"
#include "kernel/base/MeasureCanvas.h"
#include "kernel/base/OutlineCanvas.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Xml.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapCanvasOutline.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The map objects ask for their outlines through a creator (they sit below
// the canvases). Every such question comes with a projection, and this
// library's is the only one there is, so any program that can ask links this
// file: its creator is in place before the first question, with no start-up
// step to forget in a program or a test.
const bool OutlineCanvasCreatorInPlace = [] {
    // Only the creator is stored at start-up; a canvas is built when one is asked for.
    SetOutlineCanvasCreator([](int ClientWidth, int ClientHeight) -> std::unique_ptr<IMapCanvas> {
        return std::make_unique<TMapCanvasOutline>(ClientWidth, ClientHeight);
    });
    return true;
}();

// Texts are measured on a painting canvas over a small image for the same
// reason, and with the same projection in hand. The canvas owns its image:
// the image goes after the canvas that paints on it.
const bool MeasureCanvasCreatorInPlace = [] {
    SetMeasureCanvasCreator([](int Width, int Height) -> std::shared_ptr<IMapCanvas> {
        auto Image = std::make_shared<QImage>(Width, Height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels until it is filled.
        Image->fill(Qt::transparent);
        TMapCanvasGdi::Ptr Canvas = TMapCanvasGdi::CreateFromImage(Image.get());
        IMapCanvas* Raw = Canvas.get();
        // The returned pointer owns nothing directly: its deleter holds the canvas and the image
        // and lets them go in that order. The lambda is mutable because it resets its own
        // captures.
        return std::shared_ptr<IMapCanvas>(Raw, [Canvas, Image](IMapCanvas*) mutable {
            Canvas.reset();
            Image.reset();
        });
    });
    return true;
}();

// Metres per inch.
constexpr double MetresPerInch = 0.0254;
// Below this many pixels per metre the view cannot be inverted.
constexpr double MinInvertibleK = 0.00001;

bool PositiveFinite(double v)
{
    return std::isfinite(v) && v > 0;
}

// Rounds half to even and holds the result to the range of an int, so that a
// point far outside the raster lands far outside it instead of wrapping.
int RoundClamped(double v)
{
    // NaN passes through the clamp unchanged, and converting it to an int would be undefined.
    if (std::isnan(v))
        return 0;
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. Clamping comes first so that
    // the conversion to int cannot overflow.
    const double r = std::nearbyint(std::clamp(v, double(INT_MIN), double(INT_MAX)));
    return static_cast<int>(r);
}

} // namespace

// The raster size is taken unchecked here; SetProjection refuses to work with a size of 0 or less.
TMapProjection::TMapProjection(int ClientWidth, int ClientHeight) : FclW(ClientWidth), FclH(ClientHeight) {}

void TMapProjection::SetProjection(double ClientDpi, const TMapCoordF& Center, double Scale, float Rotation)
{
    // A refused view is logged and changes nothing: the previous view and its cached bounds remain
    // in force.
    if (!PositiveFinite(ClientDpi) || FclW <= 0 || FclH <= 0 || !PositiveFinite(Scale) ||
        !std::isfinite(Rotation)) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Unknown exception (%s)"),
                        {QStringLiteral("TMapProjection"),
                         QStringLiteral("Invalid view: resolution %1, raster %2 x %3, scale %4, rotation %5")
                             .arg(ClientDpi)
                             .arg(FclW)
                             .arg(FclH)
                             .arg(Scale)
                             .arg(Rotation)});
        return;
    }
    FBoundsValid = false;
    FDpi = ClientDpi;
    FCenter = Center;
    FScale = Scale;
    FRot = Rotation;
    // The extent of the raster in map metres. With 1000 pixels at 100 dpi and scale 10000 this is
    // 10000 * 1000 / 100 * 0.0254 = 2540 m, so Fkx is about 0.394 pixels per metre and Fps 2.54
    // metres per pixel.
    FprW = FScale * FclW / FDpi * MetresPerInch;
    FprH = FScale * FclH / FDpi * MetresPerInch;
    Fkx = FclW / FprW;
    Fky = FclH / FprH;
    FkS = std::sin(FRot);
    FkC = std::cos(FRot);
    Fps = FprW / FclW;
}

// Chooses the smallest scale at which the whole rectangle fits the raster. On 800 x 600 pixels a
// rectangle of 2000 x 1000 m is relatively wider (2 against 1.33), so the width decides: 2.5 m per
// pixel, and the height shows 1500 m. A rectangle without extent gets scale 1, and the test for h
// == 0 comes before the division by h.
void TMapProjection::SetProjection(double ClientDpi, const TMapRectF& Rect, const TMapScaleRange& ScaleRange)
{
    if (ClientDpi == 0)
        return;
    TMapRectF r = Rect;
    r.Angle = -Rect.Angle;
    r = RotateRect(r, RectCentre(r), 0);
    const double w = std::fabs(r.P2.Y - r.P1.Y);
    const double h = std::fabs(r.P2.X - r.P1.X);
    double scale;
    if (w == 0 && h == 0)
        scale = 1;
    else if (h == 0 || w / h > double(FclW) / FclH)
        scale = ClientDpi * (w / FclW) / MetresPerInch;
    else
        scale = ClientDpi * (h / FclH) / MetresPerInch;
    // A limit of 0 or less means no limit. Raising the scale to Min shows more than the rectangle,
    // lowering it to Max shows less. Max is applied last and wins if the two contradict each
    // other.
    if (ScaleRange.Min > 0 && scale <= ScaleRange.Min)
        scale = ScaleRange.Min;
    if (ScaleRange.Max > 0 && scale >= ScaleRange.Max)
        scale = ScaleRange.Max;
    // The midpoint of two opposite corners does not depend on the rotation, so the original
    // rectangle serves.
    const TMapCoordF centre((Rect.P1.Y + Rect.P2.Y) / 2, (Rect.P1.X + Rect.P2.X) / 2);
    SetProjection(ClientDpi, centre, scale, Rect.Angle);
}

// The raster size is not taken over: with a different raster the same centre and scale show a
// different extent.
void TMapProjection::SetProjection(const IMapProjection& Projection)
{
    SetProjection(Projection.ClientDpi(), Projection.Center(), Projection.Scale(), Projection.Rotation());
}

TPointF TMapProjection::TransformR2WF(const TMapCoordF& P) const
{
    double u, v;
    MapToWindow(P, u, v);
    return {static_cast<float>(u), static_cast<float>(v)};
}

QPoint TMapProjection::TransformR2W(const TMapCoordF& P) const
{
    double u, v;
    MapToWindow(P, u, v);
    return {RoundClamped(u), RoundClamped(v)};
}

void TMapProjection::WindowToMap(double U, double V, TMapCoordF& Result) const
{
    // The factors are divisors below. For a view this small every window point yields the zero
    // coordinate.
    if (Fkx <= MinInvertibleK) {
        Result = TMapCoordF();
        return;
    }
    // The added half pixel makes a whole number stand for the middle of its pixel: on a raster 801
    // wide, U = 400 gives 400 - 400.5 + 0.5 = 0, the view's centre. Dividing by 2.0 keeps the half
    // of an odd size.
    U = U - FclW / 2.0 + 0.5;
    V = V - FclH / 2.0 + 0.5;
    Result.Y = FCenter.Y - V * FkS / Fkx - U * FkC / Fkx;
    Result.X = FCenter.X + V * FkC / Fky - U * FkS / Fky;
}

TMapCoordF TMapProjection::TransformW2R(const QPoint& P) const
{
    TMapCoordF result;
    WindowToMap(P.x(), P.y(), result);
    return result;
}

TMapCoordF TMapProjection::TransformWF2R(const TPointF& P) const
{
    TMapCoordF result;
    WindowToMap(P.X, P.Y, result);
    return result;
}

TMapRectF TMapProjection::BoundingRect() const
{
    // The method is const but fills the cache, which stays valid until the next accepted
    // SetProjection.
    if (FBoundsValid)
        return FBounds;
    // In a rotated view any corner can hold an extreme, so all four are compared. The result is
    // parallel to the axes and has P1 at the minimum of both coordinates.
    const QPoint corners[4] = {{0, 0}, {FclW, 0}, {FclW, FclH}, {0, FclH}};
    TMapRectF result;
    for (int i = 0; i < 4; ++i) {
        const TMapCoordF c = TransformW2R(corners[i]);
        if (i == 0) {
            result.P1 = result.P2 = c;
            continue;
        }
        result.P1.Y = std::min(result.P1.Y, c.Y);
        result.P1.X = std::min(result.P1.X, c.X);
        result.P2.Y = std::max(result.P2.Y, c.Y);
        result.P2.X = std::max(result.P2.X, c.X);
    }
    result.Angle = 0;
    FBounds = result;
    FBoundsValid = true;
    return result;
}

// The view's own rectangle, turned with it, unlike BoundingRect, which encloses the view parallel
// to the axes.
TMapRectF TMapProjection::Rect() const
{
    const TMapRectF r{{FCenter.Y - FprW / 2, FCenter.X - FprH / 2}, {FCenter.Y + FprW / 2, FCenter.X + FprH / 2}, 0};
    return RotateRect(r, FCenter, -FRot);
}

// Converts a size to metres. Points become pixels and then metres: 72 points at 100 dpi are 100
// pixels, which at 2.54 m per pixel make 254 m. A dynamic size grows with the root of the scale:
// at 4000 it is doubled.
double TMapProjection::MapSize(double Size, TMapUnit Units) const
{
    switch (Units) {
    case muMeter:
        return Size;
    case muPoint:
        return Size / 72 * FDpi * Fps;
    case muPixel:
        return Size * Fps;
    case muDynamic:
        return Size * std::sqrt(FScale / 1000);
    }
    return Size;
}

// The counterpart of MapSize: each case is that result divided by Fps. A unit outside the cases
// gives 0 here but the unchanged number there, so a new unit needs a case in both.
double TMapProjection::PixelSize(const TMapSize& Size) const
{
    switch (Size.Units) {
    case muMeter:
        return Size.Size / Fps;
    case muPoint:
        return Size.Size * FDpi / 72;
    case muPixel:
        return Size.Size;
    case muDynamic:
        return Size.Size * std::sqrt(FScale / 1000) / Fps;
    }
    return 0;
}

std::shared_ptr<IXmlDocument> TMapProjection::SaveAsXML() const
{
    auto doc = std::make_shared<TXmlDocument>(QStringLiteral("projection"));
    const IXmlNodePtr root = doc->DocumentElement();
    root->Write(QStringLiteral("prj-width"), double(FprW));
    root->Write(QStringLiteral("prj-height"), double(FprH));
    root->Write(QStringLiteral("img-width"), FclW);
    root->Write(QStringLiteral("img-height"), FclH);
    root->Write(QStringLiteral("rotation"), double(FRot));
    root->Write(QStringLiteral("center-y"), double(FCenter.Y));
    root->Write(QStringLiteral("center-x"), double(FCenter.X));
    root->Write(QStringLiteral("scale"), double(FScale));
    root->Write(QStringLiteral("pixsize-y"), double(Fps));
    // Pixels are square, so both directions carry the same value.
    root->Write(QStringLiteral("pixsize-x"), double(Fps));
    root->Write(QStringLiteral("ks"), double(FkS));
    root->Write(QStringLiteral("kc"), double(FkC));
    root->Write(QStringLiteral("k-y"), double(Fky));
    root->Write(QStringLiteral("k-x"), double(Fkx));
    // Taken through the cache, so saving may compute and store the bounds. The empty value makes
    // the node a mere parent for the four coordinates.
    const TMapRectF b = BoundingRect();
    const IXmlNodePtr rect = root->Write(QStringLiteral("bounding-rect"), QVariant());
    rect->Write(QStringLiteral("y1"), double(b.P1.Y));
    rect->Write(QStringLiteral("x1"), double(b.P1.X));
    rect->Write(QStringLiteral("y2"), double(b.P2.Y));
    rect->Write(QStringLiteral("x2"), double(b.P2.X));
    return doc;
}
