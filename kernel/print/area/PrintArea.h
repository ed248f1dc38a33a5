#pragma once
// The print area: the part of the map that a printout shows, kept by the
// print-area mode in one record, and the geometry that the mode, its drawing,
// the sheet table and the sheet painting share: the sheet step, the extent of
// each cut mode, the grid of sheets with its numbering and neighbours, the
// sheet under a point, the page size taken from a template or the printer,
// and the default area taken from a view. Paper lengths are millimetres, map
// lengths metres, a scale the denominator n of 1 : n; angles are radians.
// Nothing here needs a mode or a window. Main thread only (the page size
// reads the template and the printer).
#include "kernel/base/MapTypes.h"
#include "kernel/base/TemplateIntf.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class IObjArea;

// The three ways of cutting the map: a free rectangle fitted onto one page,
// one page at the chosen scale, a rectangle cut into sheets at that scale.
enum TOmPrintCutMode : uint8_t { pcmStretch, pcmFloat, pcmTiles };

struct tOMPrintRec
{
    TOmPrintCutMode CutMode = pcmStretch;
    double Scale = 1000;
    float Rotation = 0;
    double PageWidth = 0;
    double PageHeight = 0;
    std::shared_ptr<IObjArea> ClipArea;
    double TileWidth = 0;
    double TileHeight = 0;
    TMapCoordF TileOrigin;
    // Identifiers (column × 1000 + row) of the sheets left out.
    QList<int32_t> TileDisable;
    TMapCoordF StretchOrigin;
    double StretchWidth = 0;
    double StretchHeight = 0;
    TMapCoordF FloatOrigin;
};

// "Přizpůsobené měřítko tiskové oblasti", "Plovoucí stránka", "Tisk více
// stránek"; empty for other values.
QString CutModeText(int CutMode);

// Within 1e-4 of the zero coordinate in both components: not placed.
bool PrintCoordPlaced(const TMapCoordF& P);

// The rectangle of that centre, width along Y and height along X, turned by
// Rotation about its centre.
TMapRectF PrintAreaRect(const TMapCoordF& Centre, double Width, double Height, double Rotation);

// One sheet of the grid in numbering order.
struct TPrintSheet
{
    int Column = 0;
    int Row = 0;
    // 0 for a sheet left out.
    int Number = 0;
    int Up = 0;
    int Down = 0;
    int Left = 0;
    int Right = 0;
    TMapRectF Rect;
};

class TPrintAreaGeometry
{
public:
    // The grid supports at most this many rows: the row is the identifier's
    // last three digits.
    static constexpr int MaxRows = 1000;

    // TileOverSize in millimetres, as the print manager keeps it.
    TPrintAreaGeometry(const tOMPrintRec& Data, double TileOverSize);
    // With the print manager's TileOverSize (its default without one).
    explicit TPrintAreaGeometry(const tOMPrintRec& Data);

    static double CurrentTileOverSize();
    static int SheetId(int Column, int Row) { return Column * 1000 + Row; }

    // The part of one page that belongs to one sheet alone, metres.
    double StepWidth() const;
    double StepHeight() const;
    // The page with its overlap, metres.
    double PageMapWidth() const { return FData.PageWidth * FData.Scale / 1000; }
    double PageMapHeight() const { return FData.PageHeight * FData.Scale / 1000; }
    // Empty when the area can be printed; else why not: a page no larger
    // than twice the overlap, a grid of too many rows or columns.
    QString Refusal() const;
    bool Sound() const { return Refusal().isEmpty(); }

    // The grid of pcmTiles; 0 when the area is not sound.
    int Columns() const;
    int Rows() const;
    bool IsDisabled(int Column, int Row) const;
    // The sides of a sheet of that column or row in the area's own frame:
    // the last ones are cut at the area's edge.
    double SheetWidth(int Column) const;
    double SheetHeight(int Row) const;
    // The map rectangle of sheet (Column, Row), cut at the area's edge.
    TMapRectF SheetRect(int Column, int Row) const;
    // The sheet under a map point; not clamped to the grid.
    void SheetAt(const TMapCoordF& P, int& Column, int& Row) const;
    // Every sheet of the grid in numbering order (rows upwards, columns from
    // the last down to 0), left-out sheets with number 0; empty when the
    // area is not sound.
    QList<TPrintSheet> Sheets() const;

    // The centre and the rectangle of the current cut mode.
    TMapCoordF Centre() const;
    bool Placed() const { return PrintCoordPlaced(Centre()); }
    TMapRectF AreaRect() const;

    const tOMPrintRec& Data() const { return FData; }

private:
    tOMPrintRec FData;
    double FOverSize = 0;
};

// The area reset from a view of that centre, sizes (metres) and rotation:
// the rotation negated, 95 % of the view for tiles, the largest rectangle of
// the page's proportions inside it for stretch, the floating page at the
// centre; the clip cleared. CutMode and Scale stay.
void ResetPrintAreaFromView(tOMPrintRec& Data, const TMapCoordF& ViewCentre, double ViewWidth, double ViewHeight,
                            double ViewRotation);

// The page size for Template: the size of its canvas "Map", else the
// printer's paper with the warning that the template has no map component
// (no warning with Warn false). Rounded to 0.001 mm.
void PrintPageSize(const TTemplateCfg& Template, bool Warn, double& Width, double& Height);
// The printer's paper in mm, width and length swapped for landscape; 0 × 0
// without a printer.
void PrinterPageSize(double& Width, double& Height);
// Equal within a relative tolerance of 1e-7.
bool PageValueSame(double A, double B);
