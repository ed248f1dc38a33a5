/*
 * Paints a check box or a colour swatch straight into a tree cell. Both functions first fill the
 * cell with the brush the caller has set, so that brush must be read before their own replaces it,
 * and the saved painter state is restored at the end.
 */
#include "kernel/controls/CellDrawing.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// A rectangle from (X1, Y1) to (X2, Y2), right and bottom edges excluded,
// outlined with the pen and filled with the brush.
void DrawRectangle(QPainter& Canvas, int X1, int Y1, int X2, int Y2)
{
    // QPainter's one-pixel outline reaches one pixel beyond the rectangle's width and height,
    // hence the extra 1: from 0 to 15 the width passed is 14 and 15 pixels are covered.
    Canvas.drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

// A 45-degree line from P1 up to, but not including, P2.
void DrawSegment(QPainter& Canvas, QPoint P1, QPoint P2)
{
    // The sign of each difference is one pixel towards P2. From (2,4) to (6,8) the step is (1,1),
    // and the line ends on (5,7).
    const QPoint step((P2.x() > P1.x()) - (P2.x() < P1.x()), (P2.y() > P1.y()) - (P2.y() < P1.y()));
    Canvas.drawLine(P1, P2 - step);
}

} // namespace

void DrawCellCheckBox(QPainter& Canvas, const QRect& Rect, int State, bool Enabled)
{
    Canvas.save();
    Canvas.fillRect(Rect, Canvas.brush());
    Canvas.setBrush(TColorToQColor(Enabled ? ColorProfile.EditColor : ColorProfile.EditDisabledColor));
    Canvas.setPen(QPen(TColorToQColor(Enabled ? ColorProfile.FrameColor : ColorProfile.FrameDisabledColor), 0));
    const QFontMetrics metrics(Canvas.font());
    // The base line of text centred in the cell: with a cell height of 20, a font height of 14 and
    // an ascent of 11 it lies 3 + 11 = 14 below the top. The box is 11 by 11 pixels, and its
    // lowest row lies on that line.
    const int base = Rect.top() + (Rect.height() - metrics.height()) / 2 + metrics.ascent();
    const int left = Rect.left() - 3;
    const int top = base - 10;
    DrawRectangle(Canvas, left, top, Rect.left() + 8, base + 1);
    if (State == 1) {
        Canvas.setPen(QPen(Enabled ? QColor(0, 128, 0) : QColor(128, 128, 128), 0));
        const QPoint o(left, top);
        // Three strokes fall to the right and three rise from there, which makes the tick three
        // pixels thick.
        DrawSegment(Canvas, o + QPoint(2, 4), o + QPoint(6, 8));
        DrawSegment(Canvas, o + QPoint(2, 5), o + QPoint(5, 8));
        DrawSegment(Canvas, o + QPoint(2, 6), o + QPoint(5, 9));
        DrawSegment(Canvas, o + QPoint(8, 2), o + QPoint(4, 6));
        DrawSegment(Canvas, o + QPoint(8, 3), o + QPoint(4, 7));
        DrawSegment(Canvas, o + QPoint(8, 4), o + QPoint(5, 7));
    }
    Canvas.restore();
}

void DrawCellColor(QPainter& Canvas, const QRect& Rect, TColor Color)
{
    Canvas.save();
    Canvas.fillRect(Rect, Canvas.brush());
    Canvas.setPen(QPen(TColorToQColor(ColorProfile.FrameColor), 0));
    Canvas.setBrush(TColorToQColor(Color));
    const int left = Rect.left() + 3;
    // A cell 20 pixels high puts the swatch 4 below its top.
    const int top = Rect.top() + (Rect.height() - 12) / 2;
    DrawRectangle(Canvas, left, top, left + 15, top + 12);
    Canvas.restore();
}
