/*
 * Carries out the shared part of a canvas: style records, colour and size rules, and the reduction
 * of compound drawing calls to a few basic ones. Outlines end in DrawLine or DrawPolygon, fills in
 * FillPolygons with float coordinates, and pictures in DrawImage with three corners; those are
 * left to the derived canvas. Integer coordinates are converted on the way, and arcs become point
 * lists whose computation takes the projection's pixel size. The projection must therefore be
 * valid before curves are drawn or sizes converted.
 */
#include "kernel/display/MapCanvas.h"

#include "kernel/base/EllipticArc.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/Transformation.h"
#include "kernel/display/MapProjection.h"

namespace {

// Colours carry alpha in the top byte and RGB in the lower three, so 0x80FF0000 is
// half-transparent red.
constexpr uint32_t RgbMask = 0x00FFFFFF;
constexpr uint32_t AlphaMask = 0xFF000000;
// Alpha at or below this counts as transparent for saturated and monochrome output.
constexpr uint32_t SaturationAlpha = 32;

uint32_t AlphaOf(uint32_t Color)
{
    return Color >> 24;
}

} // namespace

void TMCPen::Assign(TMCDashStyle aDashStyle, const TMapSize& aWidth, uint32_t aColor, TMCLineCapStyle aStartCap,
                    TMCLineCapWidth aStartCapWidth, TMCLineCapHeight aStartCapHeight,
                    TMcLineCapShift aStartCapShift, TMCLineCapStyle aEndCap, TMCLineCapWidth aEndCapWidth,
                    TMCLineCapHeight aEndCapHeight, TMcLineCapShift aEndCapShift, TMCDashCapStyle aDashCap)
{
    FData.DashStyle = aDashStyle;
    FData.Width = aWidth;
    FData.Color = aColor;
    FData.StartCap = aStartCap;
    FData.StartCapZoom = {aStartCapWidth, aStartCapHeight};
    FData.StartCapShift = aStartCapShift;
    FData.EndCap = aEndCap;
    FData.EndCapZoom = {aEndCapWidth, aEndCapHeight};
    FData.EndCapShift = aEndCapShift;
    FData.DashCap = aDashCap;
}

void TMCBrush::Assign(TMCHatchStyle aHatchStyle, const TMapSize& aSizeY, const TMapSize& aSizeX,
                      const TMapSize& aMoveY, const TMapSize& aMoveX, float aAngle, uint32_t aFgColor,
                      uint32_t aBgColor)
{
    // Filled by position, so the order must match the members of the brush record.
    FData = {aHatchStyle, aSizeY, aSizeX, aMoveY, aMoveX, aAngle, aFgColor, aBgColor};
}

// Sizes, shifts and angle are reset too, so nothing of an earlier hatch remains in the record.
void TMCBrush::AssignSolid(uint32_t aFgColor)
{
    Assign(hsSolid, TMapSize(), TMapSize(), TMapSize(), TMapSize(), 0, aFgColor, clNoColor);
}

void TMCFont::Assign(const QString& aName, const TMapSize& aHeight, TMapFontStyles aFontStyles,
                     const TJustification& aJustification, const TMapSize& aOutlineWidth, uint32_t aOutlineColor,
                     uint32_t aFillingColor)
{
    FData.Name = aName;
    FData.Height = aHeight;
    FData.FontStyles = aFontStyles;
    FData.Justify = aJustification;
    FData.OutlineWidth = aOutlineWidth;
    FData.OutlineColor = aOutlineColor;
    // The filling colour lives in the record's HatchColor, the field that FillingColor reads.
    FData.HatchColor = aFillingColor;
}

void TMCFont::Assign(const QString& aName, const TMapSize& aHeight, TMapFontStyles aFontStyles,
                     const TJustification& aJustification, uint32_t aFillingColor)
{
    // Overwrites an outline set earlier: the width becomes an empty size and the colour clNoColor.
    Assign(aName, aHeight, aFontStyles, aJustification, TMapSize(), clNoColor, aFillingColor);
}

// The style objects receive this while the canvas is still being built; they only store the
// pointer.
TMapCanvas::TMapCanvas(int ClientWidth, int ClientHeight)
    : FPr(TMapProjection::Create(ClientWidth, ClientHeight)),
      FPen(std::make_unique<TMCPen>(this)),
      FBrush(std::make_unique<TMCBrush>(this)),
      FFont(std::make_unique<TMCFont>(this))
{
    FOwnPr = dynamic_cast<const TMapProjection*>(FPr.get());
}

TMapCanvas::~TMapCanvas() = default;

void TMapCanvas::SetProjectionObject(const IMapProjectionPtr& Projection)
{
    FPr = Projection;
    // Renewed together with FPr, since the old pointer may refer to a projection that has just
    // been released. It becomes null for a projection of another class.
    FOwnPr = dynamic_cast<const TMapProjection*>(FPr.get());
}

bool TMapCanvas::TestIdent(const TMapRectF&)
{
    return false;
}

bool TMapCanvas::PaintsPixels() const
{
    return false;
}

// The rules build on each other's result. With a white background, conflict colour 0xFF000000 and
// the conflict and saturated rules on, 0x80FFFFFF first becomes 0x80000000 and then 0xFF000000.
uint32_t TMapCanvas::FilterColor(uint32_t Color) const
{
    // Only RGB is compared and replaced; the colour keeps its own alpha.
    if (FResolveConflict && (Color & RgbMask) == (FBkColor & RgbMask))
        Color = (FConflictColor & RgbMask) | (Color & AlphaMask);
    // The limit itself counts as transparent: 0x20FF0000 (alpha 32) becomes 0x00FF0000, 0x21FF0000
    // (alpha 33) becomes 0xFFFF0000.
    if (FSaturated)
        Color = (Color & RgbMask) | (AlphaOf(Color) > SaturationAlpha ? AlphaMask : 0);
    if (FMonochrome) {
        // Tested before the black rule, or background-coloured shapes would turn black: on white,
        // 0xFFFFFFFF stays white while 0xFFFFFF00 becomes 0xFF000000.
        if ((Color & RgbMask) == (FBkColor & RgbMask))
            Color = FBkColor;
        else
            Color = AlphaOf(Color) > SaturationAlpha ? 0xFF000000 : clNoColor;
    }
    return Color;
}

// The zooms touch only sizes given in points or pixels: 4 pixels at PixelZoom 2 give 8, while a
// size in another unit keeps the projection's value.
double TMapCanvas::SizeToPixels(const TMapSize& Size) const
{
    const double pixels = FPr->PixelSize(Size);
    switch (Size.Units) {
    case muPoint:
        return pixels * FPointZoom;
    case muPixel:
        return pixels * FPixelZoom;
    default:
        return pixels;
    }
}

void TMapCanvas::Clear()
{
    Clear(FBkColor);
}

// Does nothing here; the parameterless Clear calls it virtually, so a canvas overrides this one
// alone to support both.
void TMapCanvas::Clear(uint32_t) {}

void TMapCanvas::ClipArea(const TLines&) {}

void TMapCanvas::ClipRestore() {}

void TMapCanvas::DrawLine(const TMapCoordF& P1, const TMapCoordF& P2)
{
    DrawLine(TDynCoordFArray{P1, P2});
}

void TMapCanvas::DrawLine(const TDynCoordIArray& Line)
{
    // The default transformation changes no values; the call serves to turn integer points into
    // the float list of the basic DrawLine.
    DrawLine(TransformCoordsI(Line, TTransformation()));
}

void TMapCanvas::DrawLines(const TLines& Lines)
{
    for (const TDynCoordFArray& line : Lines)
        DrawLine(line);
}

void TMapCanvas::DrawPolygons(const TLines& Lines)
{
    for (const TDynCoordFArray& line : Lines)
        DrawPolygon(line);
}

void TMapCanvas::FillPolygon(const TDynCoordFArray& Line)
{
    // Fewer than three points enclose no area, so the basic fill is not called for them.
    if (Line.size() < 3)
        return;
    FillPolygons(TLines{Line});
}

void TMapCanvas::FillPolygon(const TDynCoordIArray& Line)
{
    if (Line.size() < 3)
        return;
    FillPolygons(TLinesI{Line});
}

void TMapCanvas::FillPolygons(const TLinesI& Lines)
{
    // The list goes on as a whole, unlike in DrawPolygons, so the derived canvas sees all outlines
    // of one fill together.
    FillPolygons(TransformLinesI(Lines, TTransformation()));
}

void TMapCanvas::DrawCircle(const TMapCoordF& Origin, double Radius)
{
    // Equal start and end angles stand for the full circle here and in FillCircle.
    DrawArc(Origin, Radius, Radius, 0, 0, 0, 0);
}

void TMapCanvas::FillCircle(const TMapCoordF& Origin, double Radius)
{
    FillEllipse(Origin, Radius, Radius, 0, 0, 0, 0);
}

void TMapCanvas::DrawArc(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation, double StartAngle,
                         double EndAngle, int Density)
{
    TDynCoordFArray coords;
    ArcToCoords(Origin, Density, coords, AxisB, AxisA, Rotation, StartAngle, EndAngle, FPr->OnePixelSize());
    // Drawn as an open line; a partial arc is not joined to its centre, unlike in DrawEllipse.
    DrawLine(coords);
}

// Outline and fill both take their points from here, so for the same arguments they coincide.
TDynCoordFArray TMapCanvas::SectorCoords(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation,
                                         double StartAngle, double EndAngle, int Density) const
{
    TDynCoordFArray coords;
    EllipseSectorToCoords(Origin, Density, coords, AxisB, AxisA, Rotation, StartAngle, EndAngle,
                          FPr->OnePixelSize());
    return coords;
}

void TMapCanvas::DrawEllipse(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation,
                             double StartAngle, double EndAngle, int Density)
{
    DrawPolygon(SectorCoords(Origin, AxisB, AxisA, Rotation, StartAngle, EndAngle, Density));
}

void TMapCanvas::FillEllipse(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation,
                             double StartAngle, double EndAngle, int Density)
{
    FillPolygon(SectorCoords(Origin, AxisB, AxisA, Rotation, StartAngle, EndAngle, Density));
}

TDynCoordFArray TMapCanvas::StringBoundPolygon(const TMapCoordF&, float, float, float, const QString&)
{
    // A canvas without text measurement reports no extent; one that measures text overrides this
    // and the methods below.
    return {};
}

float TMapCanvas::StringWidth(const QString&)
{
    return 0;
}

float TMapCanvas::StringHeight(const QString&)
{
    return 0;
}

float TMapCanvas::StringAscent()
{
    return 1;
}

void TMapCanvas::DrawPoint(const TMapCoordF&, uint32_t, TPointType, TPointSize, int, int) {}

void TMapCanvas::DrawPoints(const TDynCoordFArray& Points, uint32_t Color, TPointType PointType,
                            TPointSize PointSize, int DX, int DY)
{
    // Goes through the virtual DrawPoint, so overriding that is enough for lists too.
    for (const TMapCoordF& p : Points)
        DrawPoint(p, Color, PointType, PointSize, DX, DY);
}

void TMapCanvas::DrawPicture(const IPicturePtr& Picture, const TMapCoordF& Origin, double Width, double Height,
                             double Skew, double Rotation, uint32_t MonoColor, float Brightness, float Contrast,
                             float Gamma, uint8_t Alpha)
{
    // The picture is placed first, then scaled, skewed and rotated about its own origin, so the
    // origin stays its centre. Rotation comes last so that the skew acts on the unrotated picture.
    TTransformation t;
    t.Move(Origin);
    t.Zoom(Origin, Width, Height);
    t.Skew(Origin, Skew);
    t.Rotation(Origin, Rotation);
    // The unit square about the origin; in the national grid (Y west, X
    // south) these are the upper-left, upper-right and lower-left corners.
    const TMapCoordF p1 = t.T(0.5, -0.5);
    const TMapCoordF p2 = t.T(-0.5, -0.5);
    const TMapCoordF p3 = t.T(0.5, 0.5);
    // Three corners fix the parallelogram; the fourth is p2 + p3 - p1, here (950, 2025).
    DrawImage(Picture, p1, p2, p3, MonoColor, Brightness, Contrast, Gamma, Alpha);
}
