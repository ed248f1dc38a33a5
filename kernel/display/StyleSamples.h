#pragma once
// The samples of line and fill styles in the lists of style pickers. Each
// painter draws one list item into a rectangle of the list's painter, in the
// painter's brush (background) and pen colour (the sample's colour), and
// mostly writes the item's number "n." at its left; TStyleSampleDelegate
// calls them for the rows of an item view.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DisplayTypes.h"

#include <QRect>
#include <QStyledItemDelegate>
#include <functional>

class QPainter;

// A line of dash style Index.
void DrawDashStyleSample(QPainter* Canvas, const QRect& Rect, int Index);
// A translucent line with the cap Index at its start or end and its axis.
void DrawCapStyleSample(QPainter* Canvas, const QRect& Rect, int Index, bool AtStart);
// An arrow cap of width Index (TMCLineCapWidth).
void DrawCapZoomWidthSample(QPainter* Canvas, const QRect& Rect, int Index);
// An arrow cap of height Index (TMCLineCapHeight).
void DrawCapZoomHeightSample(QPainter* Canvas, const QRect& Rect, int Index);
// An arrow cap shifted by Index (TMcLineCapShift).
void DrawCapShiftSample(QPainter* Canvas, const QRect& Rect, int Index);
// A short dash with the dash cap Index over a wide translucent line.
void DrawDashCapSample(QPainter* Canvas, const QRect& Rect, int Index);
// A rectangle filled with the hatch Index, 15 pixels apart.
void DrawHatchStyleSample(QPainter* Canvas, const QRect& Rect, int Index);
// The display of a pile-file element: a filled and outlined rectangle for
// filled records (or whenever ForceArea), else a line.
void DrawAttrSample(QPainter* Canvas, const QRect& Rect, const TPileAttr& Attr, bool ForceArea,
                    const TPalette& Palette);

// Paints the rows of an item view with a sample painter: the item's number
// is the row's Qt::UserRole value when it holds one, else the row.
class TStyleSampleDelegate : public QStyledItemDelegate
{
public:
    using TPainter = std::function<void(QPainter* Canvas, const QRect& Rect, int Index)>;

    TStyleSampleDelegate(TPainter Painter, int RowHeight, QObject* Parent = nullptr);

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
    TPainter FPainter;
    int FRowHeight;
};
