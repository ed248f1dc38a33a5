/*
 * Draws three figures through the canvas and its projection, which turns paper or screen sizes
 * into map units. The north arrow and the scale bar compute their corners in a unit frame and
 * carry them over with a transformation; the location mark works straight from radii and angles
 * about its position. Within each figure the order of calls matters, because later drawing covers
 * earlier: shading first, then fills, then the lines and dots that lie on them. Pen, brush and
 * font are set just before use and not restored, so a caller that draws on must set its own.
 */
#include "kernel/display/MapFurniture.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/base/DrawingProblems.h"
#include "kernel/base/EllipticArc.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/base/Transformation.h"

#include <cmath>
#include <numbers>
#include <span>

namespace {

constexpr uint32_t Black = 0xFF000000;
constexpr uint32_t White = 0xFFFFFFFF;
const QString FurnitureFont = QStringLiteral("Tahoma");

// 1, 2, 2.5 and 5 times each power of ten from 1 mm to 5000 km; the steps
// with leading digit 2 have four parts.
const TScaleRec MeterSteps[] = {
    {0.001f, 5, "1 mm"},      {0.002f, 4, "2 mm"},      {0.0025f, 5, "2.5 mm"},   {0.005f, 5, "5 mm"},
    {0.01f, 5, "10 mm"},      {0.02f, 4, "20 mm"},      {0.025f, 5, "25 mm"},     {0.05f, 5, "50 mm"},
    {0.1f, 5, "10 cm"},       {0.2f, 4, "20 cm"},       {0.25f, 5, "25 cm"},      {0.5f, 5, "50 cm"},
    {1, 5, "1 m"},            {2, 4, "2 m"},            {2.5f, 5, "2.5 m"},       {5, 5, "5 m"},
    {10, 5, "10 m"},          {20, 4, "20 m"},          {25, 5, "25 m"},          {50, 5, "50 m"},
    {100, 5, "100 m"},        {200, 4, "200 m"},        {250, 5, "250 m"},        {500, 5, "500 m"},
    {1000, 5, "1 km"},        {2000, 4, "2 km"},        {2500, 5, "2.5 km"},      {5000, 5, "5 km"},
    {10000, 5, "10 km"},      {20000, 4, "20 km"},      {25000, 5, "25 km"},      {50000, 5, "50 km"},
    {100000, 5, "100 km"},    {200000, 4, "200 km"},    {250000, 5, "250 km"},    {500000, 5, "500 km"},
    {1000000, 5, "1000 km"},  {2000000, 4, "2000 km"},  {2500000, 5, "2500 km"},  {5000000, 5, "5000 km"},
};
// The part counts keep each division a whole number of units: 20 px in four parts gives 5 px each,
// 50 px in five gives 10 px. Entries must stay in ascending order, since DrawScale searches from
// the end for the first one that fits.
const TScaleRec PixelSteps[] = {{10, 5, "10 px"},   {20, 4, "20 px"},   {50, 5, "50 px"},
                                {100, 5, "100 px"}, {200, 4, "200 px"}, {500, 5, "500 px"}};
const TScaleRec PointSteps[] = {{10, 5, "10 pt"},   {20, 4, "20 pt"},   {50, 5, "50 pt"},
                                {100, 5, "100 pt"}, {200, 4, "200 pt"}, {500, 5, "500 pt"}};
// The short steps have as many parts as units, so no part is smaller than one unit.
const TScaleRec DynamicSteps[] = {{1, 1, "1 dyn"},   {2, 2, "2 dyn"},   {5, 5, "5 dyn"},
                                  {10, 5, "10 dyn"}, {20, 4, "20 dyn"}, {50, 5, "50 dyn"}};

void AssignBlackPen(IMapCanvas& Canvas, const TMapSize& Width, uint32_t Color)
{
    Canvas.Pen()->Assign(dsSolid, Width, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard,
                         lchStandard, lcsCenter, dcFlat);
}

// The frame's polygon through T; each point is (y, x) of the frame.
TDynCoordFArray Figure(const TTransformation& T, std::initializer_list<TMapCoordF> Points)
{
    // The first point is not repeated at the end; closing the ring is left to the polygon calls of
    // the canvas.
    TDynCoordFArray result;
    result.reserve(static_cast<qsizetype>(Points.size()));
    for (const TMapCoordF& p : Points)
        result.append(T.T(p));
    return result;
}

// The rectangle A1..A2 along the bar, B1..B2 across it.
TDynCoordFArray BarRect(const TTransformation& T, double A1, double A2, double B1, double B2)
{
    // The corners run round the rectangle; swapping two of them would make the outline cross
    // itself.
    return Figure(T, {{A1, B1}, {A2, B1}, {A2, B2}, {A1, B2}});
}

void SetJustify(IMapCanvas& Canvas, THorzJustification Horz, TVertJustification Vert)
{
    Canvas.Font()->SetJustify({Horz, Vert});
}

} // namespace

void DrawNorthArrow(IMapCanvas& Canvas, const TMapCoordF& Center, TRoseNorth North, const TMapSize& Size,
                    const TMapSize& PenWidth, uint8_t Opacity)
{
    const IMapProjection& pr = *Canvas.Projection();
    // The size in map units depends on the projection, so it is worked out anew at each call.
    const double s = pr.MapSize(Size);
    // The frame: u (x) points north, v (y) west, one unit is the arrow size.
    TTransformation t;
    t.Move(Center);
    float textRotation = 0;
    if (North == rnAstronomical) {
        // The convergence is taken at the centre of the view, not at the arrow, so the arrow
        // points the same way wherever in the view it is placed.
        const float g = GetMeridianConvergence(pr.Center());
        t.Rotation(Center, -g);
        textRotation = g;
    }
    // The minus sign turns the x axis over, so that positive frame x leads north.
    t.Zoom(Center, s, -s);

    if (Opacity > 0) {
        Canvas.Brush()->AssignSolid(ColorWithAlpha(White, Opacity));
        Canvas.FillCircle(Center, s / 2);
    }
    AssignBlackPen(Canvas, PenWidth, Black);
    Canvas.DrawCircle(Center, s / 2);

    const TMapCoordF tip = t.T(0, 0.5);
    Canvas.Brush()->AssignSolid(Black);
    // With y pointing west, the half at y = -0.1 is the eastern one, filled black; the white half
    // lies west of the axis.
    Canvas.FillPolygon(Figure(t, {{-0.1, 0}, {0, 0}, {0, 0.5}}));
    Canvas.Brush()->AssignSolid(White);
    Canvas.FillPolygon(Figure(t, {{0.1, 0}, {0, 0}, {0, 0.5}}));

    Canvas.DrawLine(t.T(0.1, 0), tip);
    Canvas.DrawLine(t.T(-0.1, 0), tip);
    // The arms reach 0.6 from the centre while the circle's radius is 0.5, so each sticks out by a
    // tenth of the arrow size.
    Canvas.DrawLine(t.T(-0.6, 0), t.T(0.6, 0));
    Canvas.DrawLine(t.T(0, -0.6), t.T(0, 0.6));

    IMCFont& font = *Canvas.Font();
    font.Assign(FurnitureFont, Size * 0.2, {}, {jhCenter, jvCenter}, TMapSize{0, Size.Units}, clNoColor, Black);
    Canvas.DrawString(t.T(0.2, -0.2), textRotation, 1, 0, QStringLiteral("S"));
    font.SetHeight(Size * 0.15);
    Canvas.DrawString(t.T(-0.225, -0.2), textRotation, 1, 0,
                      North == rnAstronomical ? QStringLiteral("astr.") : QStringLiteral("JTSK"));
}

void DrawScale(IMapCanvas& Canvas, TMapUnit Units, const TMapCoordF& Position, const TMapSize& Width,
               const TMapSize& Height, const TMapSize& PenWidth, const TMapSize& FontSize, uint8_t Opacity)
{
    const IMapProjection& pr = *Canvas.Projection();
    const double w = pr.MapSize(Width);
    const double h = pr.MapSize(Height);

    std::span<const TScaleRec> steps;
    switch (Units) {
    case muMeter:
        steps = MeterSteps;
        break;
    case muPoint:
        steps = PointSteps;
        break;
    case muPixel:
        steps = PixelSteps;
        break;
    case muDynamic:
        steps = DynamicSteps;
        break;
    // Leaving here is also what protects the search below: steps is still empty, and an empty span
    // has no front element.
    default:
        // A damaged stored byte: drawing goes on without the bar and without
        // a dialog in the middle of painting.
        ReportDrawingProblem(QStringLiteral("DrawScale: neznámé jednotky"));
        return;
    }
    // Metre steps are already lengths on the map; steps in other units must pass through the
    // projection to be compared with w.
    const auto lengthOf = [&](const TScaleRec& r) {
        return Units == muMeter ? double(r.M) : pr.MapSize(double(r.M), Units);
    };
    // The shortest step is the fallback. When even that one is not below w, the bar comes out as
    // long as Width or longer.
    const TScaleRec* step = &steps.front();
    // Going from the longest step down, the first one strictly below w wins. With w = 1200 m that
    // is 1 km; with w exactly 1000 m it is 500 m.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (lengthOf(*it) < w) {
            step = &*it;
            break;
        }
    const double l = lengthOf(*step);

    // The frame: a along the bar from its right end (0) to its left end (1),
    // b across it from the top (0) to the bottom (1).
    TTransformation t;
    t.Move(Position);
    t.Zoom(Position, l, h);
    // Turning by the negative view rotation cancels the turn of the map, and the labels below take
    // the same angle.
    t.Rotation(Position, -pr.Rotation());

    if (Opacity > 0) {
        Canvas.Brush()->AssignSolid(ColorWithAlpha(White, Opacity));
        // The shading reaches 5 % of the bar's length past each end, so it also goes beyond
        // Position.
        Canvas.FillPolygon(BarRect(t, -0.05, 1.05, 0.1, 0.9));
    }
    Canvas.Brush()->AssignSolid(White);
    const TDynCoordFArray band = BarRect(t, 0, 1, 0.4, 0.6);
    Canvas.FillPolygon(band);
    AssignBlackPen(Canvas, PenWidth, Black);
    Canvas.DrawPolygon(band);
    Canvas.DrawLine(t.T(0, 0.4), t.T(0, 0.3));
    Canvas.DrawLine(t.T(1, 0.4), t.T(1, 0.3));

    Canvas.Brush()->AssignSolid(Black);
    const int parts = step->P;
    for (int i = 0; i < parts; ++i) {
        // Parts alternate between the upper half of the band (0.4 to 0.5) and the lower (0.5 to
        // 0.6). For a 1 km bar in five parts, i = 1 covers a from 0.2 to 0.4 in the lower half,
        // 200 m long.
        const double b = 0.4 + 0.1 * (i % 2);
        const TDynCoordFArray part = BarRect(t, double(i) / parts, double(i + 1) / parts, b, b + 0.1);
        Canvas.FillPolygon(part);
        Canvas.DrawPolygon(part);
    }

    const float rotation = -pr.Rotation();
    Canvas.Font()->Assign(FurnitureFont, FontSize, {}, {jhCenter, jvTop}, TMapSize{0, FontSize.Units}, clNoColor,
                          Black);
    QString middle;
    if (Units == muMeter)
        middle = ScaleToStr(pr.Scale());
    else if (Units == muPoint)
        middle = QStringLiteral("tisk. body");
    else if (Units == muPixel)
        middle = QStringLiteral("pixely");
    // Dynamic units leave the text empty, and the bar then carries only its end labels.
    if (!middle.isEmpty())
        Canvas.DrawString(t.T(0.5, 0.6), rotation, 1, 0, middle);
    SetJustify(Canvas, jhLeft, jvBottom);
    // Because a runs from right to left, zero belongs at a = 1 and the step's label at a = 0.
    Canvas.DrawString(t.T(1, 0.4), rotation, 1, 0, QStringLiteral("0"));
    SetJustify(Canvas, jhRight, jvBottom);
    Canvas.DrawString(t.T(0, 0.4), rotation, 1, 0, QString::fromUtf8(step->S));
}

void DrawLocationMark(IMapCanvas& Canvas, const TMapCoordF& Position, const TMapSize& Size, float Direction,
                      double Distance, uint32_t Color, bool ShowLabel)
{
    // Both coordinates must be near zero; a position on just one of the axes is still drawn.
    if (std::fabs(Position.Y) < 0.0001 && std::fabs(Position.X) < 0.0001)
        return;
    const IMapProjection& pr = *Canvas.Projection();
    Canvas.Pen()->Assign(dsSolid, Size / 10, Color, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone,
                         lcwStandard, lchStandard, lcsCenter, dcFlat);
    // The body gets half the alpha of Color, 255 becoming 127, so the full-colour dot drawn last
    // stands out on it.
    Canvas.Brush()->AssignSolid(ColorWithAlpha(Color, ColorAlpha(Color) / 2));
    const double r = pr.MapSize(Size) / 2;
    constexpr double pi = std::numbers::pi;

    if (Distance > 0.0001) {
        // A pin: the circle open towards the direction, closed by the tip.
        TDynCoordFArray pin;
        // The arc leaves out 60 degrees on either side of Direction. The tip, at 1.5 r, fills that
        // gap and reaches half a radius beyond the circle.
        ArcToCoords(Position, 16, pin, r, r, Direction, pi / 3, 5 * pi / 3, 0);
        pin.append(EllipsePoint(Position, 1.5 * r, 1.5 * r, Direction, 0));
        Canvas.FillPolygon(pin);
        Canvas.DrawPolygon(pin);
        if (ShowLabel) {
            // The label is centred at 2 r on the side away from the tip, so it does not cover the
            // point.
            const TMapCoordF at = EllipsePoint(Position, 2 * r, 2 * r, Direction + pi, 0);
            // The view's rotation counts as well as Direction. In an unrotated view Direction 0
            // gives pi / 2 and stays, while Direction pi gives 3 pi / 2 and is turned.
            float rotation = Direction;
            // Turned half round where it would read upside down on the screen.
            if (NormalizeAngle(pr.Rotation() + pi / 2 + Direction) > pi)
                rotation = float(Direction + pi);
            Canvas.Font()->Assign(QStringLiteral("tahoma"), Size * 2, {}, {jhCenter, jvCenter}, Color);
            Canvas.DrawString(at, rotation, 1, 0, DistanceToStr(Distance));
        }
    } else {
        Canvas.FillCircle(Position, r);
        Canvas.DrawCircle(Position, r);
    }
    Canvas.Brush()->AssignSolid(Color);
    Canvas.FillCircle(Position, r / 2);
}
