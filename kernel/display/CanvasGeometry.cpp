/*
 * Turns hatches, dash styles, polygons of several rings and multi-line text into plain geometry,
 * most of it handed out piece by piece through sinks the caller supplies. A hatch is laid out in a
 * grid whose pattern cell is 1 by 1: the areas are taken into that grid to find the cells they
 * span, then each pattern element is repeated over those cells and clipped to the areas. Dashes
 * are measured by length along each line, and text lines are measured with the canvas's current
 * font and placed around an anchor. Limits on hatch cells and dash repetitions bound the work when
 * a tiny pattern meets a huge shape.
 */
#include "kernel/display/CanvasGeometry.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/DrawingProblems.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/Transformation.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Hatch elements in the unit cell of the grid.
enum THatchKind : uint8_t {
    hkNone,
    hkBandX,  // the strip xa..xb of every column (an area)
    hkBandY,  // the strip ya..yb of every row (an area)
    hkLineX,  // the line x = x0 of every column
    hkLineY,  // the line y = y0 of every row
    hkDashX,  // dashes ya..yb of every row on the line x = x0 of every column
    hkDashY,  // dashes xa..xb of every column on the line y = y0 of every row
};

// Kind decides which fields count: x0 or y0 fixes a line, xa..xb or ya..yb bounds a strip or dash,
// all as fractions of a cell. The helpers below fill the fields by position, so reordering them
// here means changing every helper.
struct THatchElement
{
    THatchKind Kind = hkNone;
    double x0 = 0, y0 = 0, xa = 0, ya = 0, xb = 0, yb = 0;
};

using THatchPattern = std::array<THatchElement, 4>;

constexpr THatchElement LineX(double x0)
{
    return {hkLineX, x0, 0, 0, 0, 0, 0};
}
constexpr THatchElement LineY(double y0)
{
    return {hkLineY, 0, y0, 0, 0, 0, 0};
}
constexpr THatchElement BandX(double xa, double xb)
{
    return {hkBandX, 0, 0, xa, 0, xb, 0};
}
constexpr THatchElement BandY(double ya, double yb)
{
    return {hkBandY, 0, 0, 0, ya, 0, yb};
}
constexpr THatchElement DashX(double x0, double ya, double yb)
{
    return {hkDashX, x0, 0, 0, ya, 0, yb};
}
constexpr THatchElement DashY(double y0, double xa, double xb)
{
    return {hkDashY, 0, y0, xa, 0, xb, 0};
}

const THatchPattern HatchPatterns[hsBrick + 1] = {
    /* hsSolid */ {},
    /* hsSimple */ {LineX(0)},
    /* hsDouble */ {LineX(0), LineX(0.125)},
    /* hsSimpleDouble */ {LineX(0), LineX(0.4375), LineX(0.5625)},
    /* hsDoubleDouble */ {LineX(0), LineX(0.125), LineX(0.5), LineX(0.625)},
    /* hsSimpleCross */ {LineX(0), LineY(0)},
    /* hsDoubleCross */ {LineX(0), LineX(0.125), LineY(0), LineY(0.125)},
    /* hsSimpleDoubleCross */ {LineX(0), LineY(0), LineY(0.125)},
    /* hs06Width */ {BandX(0, 0.0625)},
    /* hs12Width */ {BandX(0, 0.125)},
    /* hs25Width */ {BandX(0, 0.25)},
    /* hs50Width */ {BandX(0, 0.5)},
    /* hs06WidthCross */ {BandX(0, 0.0625), BandY(0, 0.0625)},
    /* hs12WidthCross */ {BandX(0, 0.125), BandY(0, 0.125)},
    /* hs25WidthCross */ {BandX(0, 0.25), BandY(0, 0.25)},
    /* hs50WidthCross */ {BandX(0, 0.5), BandY(0, 0.5)},
    /* hsDash */ {DashX(0, 0, 0.5), DashX(0.5, 0.5, 1)},
    /* hsSimpleDash */ {LineX(0), DashX(0.5, 0.5, 1)},
    /* hsWave */ {DashX(0, 0, 0.5), DashX(0.5, 0.5, 1), DashY(0.5, 0, 0.5), DashY(1, 0.5, 1)},
    /* hsSnake */ {DashX(0, 0, 0.5), DashY(0.5, 0, 0.5), DashX(0.5, 0.5, 1), DashY(1, 0, 0.5)},
    /* hsPlus */ {DashX(0.5, 0.25, 0.75), DashY(0.5, 0.25, 0.75)},
    /* hsNet */ {DashX(0, 0.25, 0.75), DashY(0, 0.25, 0.75)},
    /* hsRect */ {DashX(0.25, 0.25, 0.75), DashX(0.75, 0.25, 0.75), DashY(0.25, 0.25, 0.75), DashY(0.75, 0.25, 0.75)},
    /* hsBrick */ {LineX(0), LineX(0.5), DashY(0, 0, 0.5), DashY(0.5, 0.5, 1)},
};

// The cell index of a grid value: the truncated value, one less at or below 0.
qint64 CellIndex(double v)
{
    // The result never exceeds v and the result plus one is never below v, so a range built from
    // two indexes covers the extent at both ends. 2.3 gives 2 and -0.5 gives -1, while 0 gives -1
    // and -1 gives -2.
    const double t = std::trunc(v);
    return static_cast<qint64>(v > 0 ? t : t - 1);
}

// Grid point (x, y): the grid's x runs along the map's X, its y along Y.
TMapCoordF G(double x, double y)
{
    return TMapCoordF(y, x);
}

// Draws the elements of one pattern. Measure must have returned true before Element is called,
// because it sets the cell range and the grid copy of the areas. The areas and both sinks are held
// by reference and must outlive the object.
class THatcher
{
public:
    THatcher(const TLines& Areas, const TTransformation& Grid, const TLinesSink& LineSink,
             const TLinesSink& AreaSink)
        : FAreas(Areas), FGrid(Grid), FLineSink(LineSink), FAreaSink(AreaSink)
    {
        // The inverse takes map coordinates to cell positions. HatchFill refuses sizes near zero
        // beforehand, as a grid of zero size has no inverse.
        FToGrid = Grid;
        FToGrid.Inversion();
    }

    // False when the areas hold no point.
    bool Measure()
    {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool any = false;
        FGridAreas = TransformLines(FAreas, FToGrid);
        for (const TDynCoordFArray& ring : FGridAreas)
            for (const TMapCoordF& p : ring) {
                // A single NaN or infinite coordinate ends the whole hatch, since it has no cell
                // index. No sink has been called yet, so nothing is left half drawn.
                if (!std::isfinite(p.X) || !std::isfinite(p.Y))
                    throw Exception(QStringLiteral("Neplatná souřadnice plochy"));
                if (!any) {
                    minX = maxX = p.X;
                    minY = maxY = p.Y;
                    any = true;
                    continue;
                }
                minX = std::min(minX, p.X);
                maxX = std::max(maxX, p.X);
                minY = std::min(minY, p.Y);
                maxY = std::max(maxY, p.Y);
            }
        if (!any)
            return false;
        // The extents are compared as doubles first, which bounds both side counts before they are
        // multiplied as integers. The product still needs its own check, because two sides that
        // pass separately can make far too many cells together.
        const double span = double(MaxHatchCells);
        if (maxX - minX > span || maxY - minY > span)
            throw TooManyCells(maxX - minX, maxY - minY);
        c0 = CellIndex(minX);
        r0 = CellIndex(minY);
        c1 = CellIndex(maxX);
        r1 = CellIndex(maxY);
        const qint64 cells = (c1 - c0 + 1) * (r1 - r0 + 1);
        if (cells > MaxHatchCells)
            throw TooManyCells(double(c1 - c0 + 1), double(r1 - r0 + 1));
        return true;
    }

    // Lines and bands run to r1 + 1 or c1 + 1 because the last cell is included in full: with rows
    // 0 to 4, a column line goes from y = 0 to y = 5.
    void Element(const THatchElement& e)
    {
        switch (e.Kind) {
        case hkNone:
            return;
        case hkBandX:
            for (qint64 n = c0; n <= c1; ++n)
                Band({G(n + e.xa, r0), G(n + e.xa, r1 + 1), G(n + e.xb, r1 + 1), G(n + e.xb, r0)});
            return;
        case hkBandY:
            for (qint64 m = r0; m <= r1; ++m)
                Band({G(c0, m + e.ya), G(c1 + 1, m + e.ya), G(c1 + 1, m + e.yb), G(c0, m + e.yb)});
            return;
        case hkLineX:
            for (qint64 n = c0; n <= c1; ++n)
                Line({G(n + e.x0, r0), G(n + e.x0, r1 + 1)});
            return;
        case hkLineY:
            for (qint64 m = r0; m <= r1; ++m)
                Line({G(c0, m + e.y0), G(c1 + 1, m + e.y0)});
            return;
        case hkDashX:
            for (qint64 n = c0; n <= c1; ++n)
                Dashes(true, n + e.x0, r0, r1, e.ya, e.yb);
            return;
        case hkDashY:
            for (qint64 m = r0; m <= r1; ++m)
                Dashes(false, m + e.y0, c0, c1, e.xa, e.xb);
            return;
        }
    }

private:
    static Exception TooManyCells(double Columns, double Rows)
    {
        return Exception(QStringLiteral("Příliš mnoho buněk šrafy (%1 × %2)").arg(Columns).arg(Rows));
    }

    void Band(const TDynCoordFArray& GridRect)
    {
        // Clipped in map coordinates, after the strip is transformed. All parts of one strip reach
        // the sink in one call, and a strip that misses the areas makes no call.
        const TLines piece = IntersectAreas(TLines{TransformCoords(GridRect, FGrid)}, FAreas, iaoIntersection);
        if (!piece.isEmpty())
            FAreaSink(piece);
    }

    void Line(const TDynCoordFArray& GridLine)
    {
        const TLines piece =
            IntersectLinesWithAreas(TLines{TransformCoords(GridLine, FGrid)}, FAreas, iloIntersection);
        if (!piece.isEmpty())
            FLineSink(piece);
    }

    // Dashes on the grid line at Fixed (x for AlongY, else y), running from
    // Lo to Hi + 1 cells; in every cell the dash covers From..To of it.
    void Dashes(bool AlongY, double Fixed, qint64 Lo, qint64 Hi, double From, double To)
    {
        // Unlike Line, this clips in grid coordinates, so a position along a piece reads directly
        // as a cell number. The long line is clipped once and then divided into dashes, which
        // avoids an area intersection for each dash.
        const TDynCoordFArray gridLine = AlongY ? TDynCoordFArray{G(Fixed, Lo), G(Fixed, Hi + 1)}
                                                : TDynCoordFArray{G(Lo, Fixed), G(Hi + 1, Fixed)};
        const TLines pieces = IntersectLinesWithAreas(TLines{gridLine}, FGridAreas, iloIntersection);
        for (const TDynCoordFArray& piece : pieces) {
            if (piece.size() < 2)
                continue;
            const auto along = [AlongY](const TMapCoordF& p) { return AlongY ? p.Y : p.X; };
            // The ends of a clipped piece may come in either order.
            const double a = std::min(along(piece.first()), along(piece.last()));
            const double b = std::max(along(piece.first()), along(piece.last()));
            // Only the cells that the piece reaches can hold a part of it.
            const qint64 first = std::max(Lo, static_cast<qint64>(std::floor(a)) - 1);
            const qint64 last = std::min(Hi, static_cast<qint64>(std::floor(b)));
            for (qint64 k = first; k <= last; ++k) {
                // For a piece 2.3..4.2 and a dash 0.5..1, cell 2 gives 2.5..3 and cell 3 gives
                // 3.5..4. Cell 4 would start at 4.5, beyond the piece, so it is dropped by the
                // test below.
                const double s = std::max(a, k + From);
                const double e = std::min(b, k + To);
                if (!(e > s))
                    continue;
                const TDynCoordFArray dash =
                    AlongY ? TDynCoordFArray{G(Fixed, s), G(Fixed, e)} : TDynCoordFArray{G(s, Fixed), G(e, Fixed)};
                FLineSink(TLines{TransformCoords(dash, FGrid)});
            }
        }
    }

    const TLines& FAreas;
    // The areas in grid coordinates, filled by Measure and used to clip dashes.
    TLines FGridAreas;
    TTransformation FGrid;
    TTransformation FToGrid;
    const TLinesSink& FLineSink;
    const TLinesSink& FAreaSink;
    // First and last column and row, both inclusive.
    qint64 c0 = 0, r0 = 0, c1 = 0, r1 = 0;
};

} // namespace

void HatchFill(const TLines& Areas, TMCHatchStyle Style, const TLinesSink& LineSink, double SizeY, double SizeX,
               double MoveY, double MoveX, float Angle, const TLinesSink& AreaSink)
{
    // Values outside the table are treated as solid, which also keeps the index into HatchPatterns
    // in range. This path lies before the try block, so an exception from AreaSink reaches the
    // caller.
    if (Style == hsSolid || Style < hsSolid || Style > hsBrick) {
        AreaSink(Areas);
        return;
    }
    // The negated comparisons turn away NaN as well. Such a size draws nothing and reports
    // nothing.
    if (!(SizeY >= 0.0001) || !(SizeX >= 0.0001))
        return;
    try {
        TTransformation grid;
        grid.Zoom(TMapCoordF(), SizeY, SizeX);
        grid.Move(MoveY, MoveX);
        grid.Rotation(TMapCoordF(), Angle);
        THatcher hatcher(Areas, grid, LineSink, AreaSink);
        if (!hatcher.Measure())
            return;
        for (const THatchElement& e : HatchPatterns[Style])
            hatcher.Element(e);
    } catch (const Exception& e) {
        // The sinks run inside the try block, so their exceptions are reported here too instead of
        // reaching the caller. Pieces already sent are not taken back.
        ReportDrawingProblem(QStringLiteral("Hatch: ") + e.Message());
    } catch (const std::exception& e) {
        ReportDrawingProblem(QStringLiteral("Hatch: ") + QString::fromUtf8(e.what()));
    }
}

// Lengths alternate dash and gap, in multiples of the unit given to SplitDashes. The count must
// stay even because SplitDashes reads them in pairs. An empty list means an unbroken line.
QList<float> DashPattern(TMCDashStyle Style)
{
    switch (Style) {
    case dsSolid:
        return {};
    case dsThickDash:
        return {3, 1};
    case dsDash:
        return {3, 2};
    case dsThinDash:
        return {3, 4};
    case dsThinestDash:
        return {3, 6};
    case dsThickDot:
        return {1, 1};
    case dsDot:
        return {1, 2};
    case dsThinDot:
        return {1, 4};
    case dsThinestDot:
        return {1, 6};
    case dsThickDashDot:
        return {4, 1, 1, 1};
    case dsDashDot:
        return {4, 2, 1, 2};
    case dsThinDashDot:
        return {4, 4, 1, 4};
    case dsThinestDashDot:
        return {4, 6, 1, 6};
    case dsThickDashDotDot:
        return {4, 1, 1, 1, 1, 1};
    case dsDashDotDot:
        return {4, 2, 1, 2, 1, 2};
    case dsThinDashDotDot:
        return {4, 4, 1, 4, 1, 4};
    case dsThinestDashDotDot:
        return {4, 6, 1, 6, 1, 6};
    }
    return {};
}

void SplitDashes(const TLines& Lines, TMCDashStyle Style, const TLinesSink& Sink, double Unit)
{
    const QList<float> pattern = DashPattern(Style);
    // A unit that is zero, negative, NaN or infinite also gives unbroken lines.
    if (pattern.isEmpty() || !(Unit > 0) || !std::isfinite(Unit)) {
        for (const TDynCoordFArray& line : Lines)
            Sink(TLines{line});
        return;
    }
    double sum = 0;
    for (float l : pattern)
        sum += l;
    for (const TDynCoordFArray& line : Lines) {
        if (line.isEmpty())
            continue;
        // Adding one covers the repetition begun at the end. A length of 12 with dsDash and Unit 1
        // gives trunc(12 / 5) + 1 = 3 repetitions, with dashes 0..3, 5..8 and 10..13, so the range
        // passed to CutPolyline can run past the end of the line.
        const double reps = std::trunc(PolylineLength(line) / (Unit * sum)) + 1;
        // Negated so that a NaN count is caught too. The line is still drawn, unbroken, and the
        // remaining lines go on.
        if (!(reps <= double(MaxDashRepetitions))) {
            WriteLogLine(mtErr, QStringLiteral("SplitDashes: Příliš mnoho opakování čárkování (%1)").arg(reps));
            Sink(TLines{line});
            continue;
        }
        // The distance restarts for each line, so every line begins with a dash.
        double e = 0;
        for (qint64 r = 0; r < qint64(reps); ++r)
            for (qsizetype k = 0; k + 1 < pattern.size(); k += 2) {
                Sink(TLines{CutPolyline(line, e, e + Unit * pattern[k])});
                e += Unit * (pattern[k] + pattern[k + 1]);
            }
    }
}

// Makes one outline out of several rings. A single ring is returned as it is, without a closing
// point; with more, each ring is closed and rings of two points or fewer are left out.
TDynCoordFArray JoinPolygonRings(const TLines& Rings)
{
    if (Rings.isEmpty())
        return {};
    if (Rings.size() == 1)
        return Rings.first();
    TDynCoordFArray result;
    for (const TDynCoordFArray& ring : Rings) {
        if (ring.size() <= 2)
            continue;
        result = JoinCoords(result, ring);
        result.append(ring.first());
    }
    // Walks back through the starting points, so each link between rings is travelled once in each
    // direction and encloses no area. Rings A, B, C end as ... C0, B0, A0, where 0 marks a ring's
    // first point.
    for (qsizetype i = Rings.size() - 2; i >= 0; --i)
        if (Rings[i].size() > 2)
            result.append(Rings[i].first());
    return result;
}

QStringList TextLines(const QString& Text)
{
    // The two-character break comes first in the pattern; otherwise it would count as two breaks
    // and add an empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return Text.split(breaks);
}

void LayoutTextLines(IMapCanvas& Canvas, const TMapCoordF& Anchor, const QString& Text, float Rotation,
                     float Proportion, float Skew, const TTextLineSink& Sink)
{
    const IMapProjectionPtr pr = Canvas.Projection();
    const QStringList lines = TextLines(Text);
    QList<double> widths;
    double W = 0;
    for (const QString& line : lines) {
        // Measured with the font the canvas has now, so the caller must set it beforehand.
        widths.append(pr->MapSize(Canvas.StringWidth(line), muPixel));
        W = std::max(W, widths.last());
    }
    const TJustification justify = Canvas.Font()->Justify();
    double across = 0;
    if (justify.Horz == jhCenter)
        across = W / 2;
    else if (justify.Horz == jhRight)
        across = W;
    // One height, taken from "M", serves as the step for every line.
    const double h = pr->MapSize(Canvas.StringHeight(QStringLiteral("M")), muPixel);
    const double n = lines.size();
    double along = 0;
    switch (justify.Vert) {
    case jvTop:
        along = 0;
        break;
    case jvCenter:
        along = -n * h / 2;
        break;
    case jvBaseLine:
        // Only a single line is placed by its baseline; several lines are centred as with
        // jvCenter. With 3 lines of height 2 that gives -3, so the lines start at -3, -1 and 1.
        along = lines.size() == 1 ? -Canvas.StringAscent() * h : -n * h / 2;
        break;
    case jvBottom:
        along = -n * h;
        break;
    }
    TTransformation t;
    t.Make(Anchor, Proportion, 1, Skew, Rotation);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // An empty line is not sent, but its index still counts, so the gap remains.
        if (lines[i].isEmpty())
            continue;
        // Corrects the block offset to the line's own width. With W = 10 and a line of 6, centring
        // gives 5 - 2 = 3 and right justification 10 - 4 = 6.
        double own = 0;
        if (justify.Horz == jhCenter)
            own = (widths[i] - W) / 2;
        else if (justify.Horz == jhRight)
            own = widths[i] - W;
        Sink(t.T(TMapCoordF(across + own, i * h + along)), lines[i]);
    }
}
