/*
 * Works out where a print lies on the map and how it splits into paper sheets. The paper step,
 * which is the page less the overlap on both sides times the scale, is the base of the sheet
 * counts, the sheet rectangles and the lookup of a sheet under a point. A page size that leaves no
 * positive step is refused with a text for the user, and the counts are then meant to be 0, which
 * leaves the sheet list empty. The free functions at the end supply the inputs: a default area
 * from a view, and the page size from the template or, failing that, the printer.
 */
#include "kernel/print/area/PrintArea.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Transformation.h"
#include "kernel/base/services/PrintMgr.h"
#include "kernel/print/CustomReport.h"
#include "kernel/print/PrintPreview.h"
#include <QHash>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Serves both as the limit below which a coordinate counts as 0 and as the slack, in fractions of
// a sheet, that absorbs rounding at sheet borders.
constexpr double Zero = 1e-4;

const QString MapCanvas = QStringLiteral("Map");

double Trunc(double Value)
{
    return std::trunc(Value);
}

// Rounds to thousandths: 209.9996 becomes 210.
double RoundMicro(double Value)
{
    return std::round(Value * 1000) / 1000;
}

} // namespace

QString CutModeText(int CutMode)
{
    switch (CutMode) {
    case pcmStretch:
        return QStringLiteral("Přizpůsobené měřítko tiskové oblasti");
    case pcmFloat:
        return QStringLiteral("Plovoucí stránka");
    case pcmTiles:
        return QStringLiteral("Tisk více stránek");
    default:
        return QString();
    }
}

// A point counts as not placed only when both coordinates are within the limit of 0; one larger
// coordinate is enough.
bool PrintCoordPlaced(const TMapCoordF& P)
{
    return std::fabs(P.Y) >= Zero || std::fabs(P.X) >= Zero;
}

// The corners are turned about 0,0 before the move to Centre; the other order would swing the area
// around the map's origin. The result is two opposite corners plus the angle.
TMapRectF PrintAreaRect(const TMapCoordF& Centre, double Width, double Height, double Rotation)
{
    TTransformation t;
    t.Rotation(TMapCoordF(), Rotation);
    t.Move(Centre);
    return {t.T(-Width / 2, -Height / 2), t.T(Width / 2, Height / 2), float(Rotation)};
}

// ---- geometry -------------------------------------------------------------------------------

TPrintAreaGeometry::TPrintAreaGeometry(const tOMPrintRec& Data, double TileOverSize)
    : FData(Data), FOverSize(TileOverSize)
{
}

TPrintAreaGeometry::TPrintAreaGeometry(const tOMPrintRec& Data) : TPrintAreaGeometry(Data, CurrentTileOverSize()) {}

// Without a map or a print manager the overlap is the one a default-constructed configuration
// holds.
double TPrintAreaGeometry::CurrentTileOverSize()
{
    const IPrintMgrPtr print = Map ? Map->GetPrint() : nullptr;
    return print ? print->GetTileOverSize() : TPrintCfgRec().TileOverSize;
}

// Millimetres of paper become map units: a page of 190 with an overlap of 5 at scale 500 gives
// (190 - 10) * 500 / 1000 = 90.
double TPrintAreaGeometry::StepWidth() const
{
    return (FData.PageWidth - 2 * FOverSize) * FData.Scale / 1000;
}

double TPrintAreaGeometry::StepHeight() const
{
    return (FData.PageHeight - 2 * FOverSize) * FData.Scale / 1000;
}

// An empty result means no objection.
QString TPrintAreaGeometry::Refusal() const
{
    const double sw = StepWidth(), sh = StepHeight();
    // The negated comparisons also catch NaN. This test has to come first, as the counts below
    // divide by both steps.
    if (!(sw > 0) || !(sh > 0) || !std::isfinite(sw) || !std::isfinite(sh))
        return QStringLiteral("Stránka tisku %1 × %2 mm není větší než dvojnásobek překryvu listů (%3 mm), "
                              "tiskovou oblast nelze rozdělit na listy!")
            .arg(FloatToStr(FData.PageWidth), FloatToStr(FData.PageHeight), FloatToStr(FOverSize));
    if (FData.CutMode != pcmTiles)
        return QString();
    // Counted in double, so that a huge area is refused before anything is converted to int.
    const double cols = Trunc(FData.TileWidth / sw - Zero) + 1, rows = Trunc(FData.TileHeight / sh - Zero) + 1;
    if (!std::isfinite(rows) || rows >= MaxRows)
        return QStringLiteral("Tisková oblast by měla %1 řad listů, nejvýše jich může být %2!")
            .arg(FloatToStr(rows))
            .arg(MaxRows - 1);
    if (!std::isfinite(cols) || cols > double(INT_MAX / 1000))
        return QStringLiteral("Tisková oblast by měla %1 sloupců listů, to je příliš mnoho!").arg(FloatToStr(cols));
    return QString();
}

int TPrintAreaGeometry::Columns() const
{
    if (!Sound())
        return 0;
    // The slack keeps an exact fit from gaining an empty column: width 270 with step 90 gives
    // Trunc(2.9999) + 1 = 3, while 200 gives Trunc(2.2221) + 1 = 3 with a narrower last column.
    return int(Trunc(FData.TileWidth / StepWidth() - Zero)) + 1;
}

int TPrintAreaGeometry::Rows() const
{
    if (!Sound())
        return 0;
    return int(Trunc(FData.TileHeight / StepHeight() - Zero)) + 1;
}

bool TPrintAreaGeometry::IsDisabled(int Column, int Row) const
{
    return FData.TileDisable.contains(SheetId(Column, Row));
}

double TPrintAreaGeometry::SheetWidth(int Column) const
{
    const double sw = StepWidth();
    // The last column gets only what is left: with width 200 and step 90, column 2 is min(270,
    // 200) - 180 = 20 wide.
    return std::min((Column + 1) * sw, FData.TileWidth) - Column * sw;
}

double TPrintAreaGeometry::SheetHeight(int Row) const
{
    const double sh = StepHeight();
    return std::min((Row + 1) * sh, FData.TileHeight) - Row * sh;
}

TMapRectF TPrintAreaGeometry::SheetRect(int Column, int Row) const
{
    const double y1 = Column * StepWidth(), x1 = Row * StepHeight();
    const double y2 = y1 + SheetWidth(Column), x2 = x1 + SheetHeight(Row);
    TTransformation t;
    // Sheet offsets count from the area's corner, so the area is first centred on 0,0, then
    // turned, then moved to its place.
    t.Move(-FData.TileWidth / 2, -FData.TileHeight / 2);
    t.Rotation(TMapCoordF(), FData.Rotation);
    t.Move(FData.TileOrigin);
    return {t.T(y1, x1), t.T(y2, x2), FData.Rotation};
}

// Undoes the steps of SheetRect in reverse order. Both steps must be positive, and the result is
// not checked against the number of columns and rows.
void TPrintAreaGeometry::SheetAt(const TMapCoordF& P, int& Column, int& Row) const
{
    TTransformation t;
    t.Move(-FData.TileOrigin);
    t.Rotation(TMapCoordF(), -FData.Rotation);
    t.Move(FData.TileWidth / 2, FData.TileHeight / 2);
    const TMapCoordF q = t.T(P);
    // Here the slack is added, so a point on a border that computes as 1.99999 falls into column
    // 2.
    Column = int(Trunc(q.Y / StepWidth() + Zero));
    Row = int(Trunc(q.X / StepHeight() + Zero));
}

QList<TPrintSheet> TPrintAreaGeometry::Sheets() const
{
    QList<TPrintSheet> sheets;
    const int cols = Columns(), rows = Rows();
    if (cols <= 0 || rows <= 0)
        return sheets;
    // The numbers first: a neighbour's number is known before its sheet.
    QHash<int, int> numbers;
    int next = 0;
    // Numbers run row by row, from the highest column down, and skip disabled sheets. With 3
    // columns, 2 rows and column 1 of row 0 disabled, row 0 gets 1 and 2 and row 1 gets 3, 4 and
    // 5.
    for (int r = 0; r < rows; ++r)
        for (int c = cols - 1; c >= 0; --c)
            if (!IsDisabled(c, r))
                numbers.insert(SheetId(c, r), ++next);
    // Gives 0 for a disabled sheet and for a place outside the grid, so 0 means no neighbour to
    // refer to.
    const auto number = [&](int c, int r) {
        return c < 0 || c >= cols || r < 0 || r >= rows ? 0 : numbers.value(SheetId(c, r), 0);
    };
    sheets.reserve(qsizetype(cols) * rows);
    for (int r = 0; r < rows; ++r)
        for (int c = cols - 1; c >= 0; --c) {
            // Disabled sheets are listed too, with Number 0.
            TPrintSheet s;
            s.Column = c;
            s.Row = r;
            s.Number = number(c, r);
            s.Up = number(c, r - 1);
            s.Down = number(c, r + 1);
            // Higher columns lie to the left, hence column + 1 here and the descending loops.
            s.Left = number(c + 1, r);
            s.Right = number(c - 1, r);
            s.Rect = SheetRect(c, r);
            sheets << s;
        }
    return sheets;
}

TMapCoordF TPrintAreaGeometry::Centre() const
{
    switch (FData.CutMode) {
    case pcmFloat:
        return FData.FloatOrigin;
    case pcmTiles:
        return FData.TileOrigin;
    default:
        return FData.StretchOrigin;
    }
}

TMapRectF TPrintAreaGeometry::AreaRect() const
{
    switch (FData.CutMode) {
    case pcmFloat:
        // A floating page covers exactly one step, so its size follows page and scale and is not
        // stored.
        return PrintAreaRect(FData.FloatOrigin, StepWidth(), StepHeight(), FData.Rotation);
    case pcmTiles:
        return PrintAreaRect(FData.TileOrigin, FData.TileWidth, FData.TileHeight, FData.Rotation);
    default:
        return PrintAreaRect(FData.StretchOrigin, FData.StretchWidth, FData.StretchHeight, FData.Rotation);
    }
}

// ---- default area and page size -------------------------------------------------------------

void ResetPrintAreaFromView(tOMPrintRec& Data, const TMapCoordF& ViewCentre, double ViewWidth, double ViewHeight,
                            double ViewRotation)
{
    Data.Rotation = float(NormalizeAngle(-ViewRotation));
    Data.TileOrigin = ViewCentre;
    Data.TileWidth = 0.95 * ViewWidth;
    Data.TileHeight = 0.95 * ViewHeight;
    Data.TileDisable.clear();
    Data.StretchOrigin = ViewCentre;
    // The stretched area is the largest one with the page's proportions inside the 95 % rectangle.
    // A view of 1000 × 800 gives 950 × 760; a page of 190 × 277 is relatively narrower, so the
    // height 760 stays and the width becomes about 521.
    if (Data.PageWidth > 0 && Data.PageHeight > 0 && Data.TileHeight > 0
        && Data.PageWidth / Data.PageHeight < Data.TileWidth / Data.TileHeight) {
        Data.StretchHeight = Data.TileHeight;
        Data.StretchWidth = Data.TileHeight * Data.PageWidth / Data.PageHeight;
    } else {
        // Also without a page: the 95 % rectangle itself rather than sizes
        // divided by 0.
        Data.StretchWidth = Data.TileWidth;
        Data.StretchHeight = Data.PageWidth > 0 ? Data.TileWidth * Data.PageHeight / Data.PageWidth : Data.TileHeight;
    }
    Data.FloatOrigin = ViewCentre;
    Data.ClipArea.reset();
}

void PrinterPageSize(double& Width, double& Height)
{
    TrPrinterSettings device;
    GetPrinterDevMode(device);
    // The device reports tenths of a millimetre: 2100 becomes 210.
    Width = device.PaperWidth / 10;
    Height = device.PaperLength / 10;
    if (device.Orientation != 1)
        std::swap(Width, Height);
}

void PrintPageSize(const TTemplateCfg& Template, bool Warn, double& Width, double& Height)
{
    double w = 0, h = 0;
    // The size of the template's map component wins; the printer's page is only the fallback, and
    // Warn decides whether the user hears of it.
    if (!TfrmPrintPreview::GetCanvasSize(Template, MapCanvas, w, h)) {
        PrinterPageSize(w, h);
        if (Warn)
            MessageWarning(QStringLiteral("Předloha ") + Template.Name.toHtmlEscaped()
                           + QStringLiteral(" neobsahuje komponentu pro tisk mapy!"));
    }
    Width = RoundMicro(w);
    Height = RoundMicro(h);
}

bool PageValueSame(double A, double B)
{
    // The tolerance is relative to A: 210 and 210.00001 are the same, 210 and 210.001 are not. The
    // test for 0 avoids the division, so 0 equals only 0.
    return A == B || (A != 0 && std::fabs(1 - B / A) <= 1e-7);
}
