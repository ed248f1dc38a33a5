/*
 * Fills palettes from the built-in table, finds entries by index or by nearest colour, names
 * colours, and computes drawing angles, spreads and scales. The functions keep no state: each
 * works from its arguments and constant tables, and the canvas or projection passed in supplies
 * the rotation, error colour and unit conversion.
 */
#include "kernel/base/PaletteRoutines.h"

#include "kernel/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int BasicColorCount = 16;
constexpr double ZeroAngle = 0.0001;

// Count must not exceed the length of BasicPalette, which is read without a check.
void SetFirstEntries(TPalette& Palette, int Count)
{
    Palette.clear();
    Palette.reserve(Count);
    for (int i = 0; i < Count; ++i)
        Palette.append(BasicPalette[i]);
}

int Square(int v) { return v * v; }

} // namespace

void SetDefaultPalette(TPalette& Palette)
{
    SetFirstEntries(Palette, BasicPaletteCount);
}

void SetBasicPalette(TPalette& Palette)
{
    SetFirstEntries(Palette, BasicColorCount);
}

uint32_t PaletteIndexToColor(const IMapCanvas& Canvas, const TPalette& Palette, TPaletteColor Index, uint8_t Alpha)
{
    const uint32_t color = Index < Palette.size() ? Palette[Index].Color : Canvas.ErrorColor();
    return ColorWithAlpha(color, Alpha);
}

TPaletteColor NearestPaletteIndex(uint32_t Color, const TPalette& Palette)
{
    TPaletteColor best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    // Entries past the largest TPaletteColor are left out, so the cast of i below cannot wrap.
    const qsizetype count = std::min<qsizetype>(Palette.size(), std::numeric_limits<TPaletteColor>::max() + 1);
    for (qsizetype i = 0; i < count; ++i) {
        const uint32_t c = Palette[i].Color;
        // The uint8_t channels are promoted to int, so differences may be negative; the sum is at
        // most 3 * 255 * 255 = 195075.
        const int distance = Square(ColorRed(c) - ColorRed(Color)) + Square(ColorGreen(c) - ColorGreen(Color)) +
                             Square(ColorBlue(c) - ColorBlue(Color));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<TPaletteColor>(i);
        }
    }
    return best;
}

QString ColorToName(uint32_t Color)
{
    for (const TPaletteRec& rec : WebColorPalette)
        if (SameColorRGB(rec.Color, Color))
            return rec.Name;
    return QString();
}

double SymbolRotationAngle(const IMapCanvas& Canvas, TSymbolRotation Rotation, double Angle)
{
    // Negated so that it cancels the rotation of the projection.
    const double upright = -static_cast<double>(Canvas.Projection()->Rotation());
    switch (Rotation) {
    case srObject:
        return Angle;
    case srNonZeroAngle:
        // The normalized angle serves the test alone; a nonzero Angle is returned as it was given.
        return std::fabs(NormalizeAngle(Angle)) < ZeroAngle ? upright : Angle;
    case srNone:
        return upright;
    }
    return Angle;
}

TMapSpread SpreadToMapUnits(const TSpreadCfg& Spread, const IMapProjection& Projection)
{
    // Metres and points compare only after both are converted to map units.
    const auto larger = [&Projection](const TSpread& s) {
        return std::max(Projection.MapSize(s.Meters, muMeter), Projection.MapSize(s.Points, muPoint));
    };
    TMapSpread result;
    result.Point = larger(Spread.Point);
    result.Text = larger(Spread.Text);
    result.LineStyle = larger(Spread.LineStyle);
    return result;
}

TMapScale ScaleToFit(const TDynCoordFArray& Polygon, double Width, double Height, double Factor, TMapScale Minimum)
{
    // Guards the divisions below and the read of Polygon[0].
    if (Width < 0.0001 || Height < 0.0001 || Polygon.isEmpty())
        return Minimum;
    double minY = Polygon[0].Y, maxY = minY, minX = Polygon[0].X, maxX = minX;
    for (const TMapCoordF& p : Polygon) {
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
    }
    // Y spans 200 and X spans 100 with Width 50, Height 20 and Factor 1.1: max(4, 5) * 1.1 = 5.5.
    const double scale = std::max((maxY - minY) / Width, (maxX - minX) / Height) * Factor;
    return std::max(scale, Minimum);
}
