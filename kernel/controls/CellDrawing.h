#pragma once
// The marks that tree cells paint in place of text: a check box and a colour
// swatch, in the frame colours of the controls' colour profile.
#include "kernel/controls/ColorProfile.h"

#include <QRect>

class QPainter;

// Fills Rect with the painter's brush and draws a check box on the text's
// base line; the tick only for State 1 (green, grey when disabled).
void DrawCellCheckBox(QPainter& Canvas, const QRect& Rect, int State, bool Enabled);
// Fills Rect with the painter's brush and draws a 15 x 12 swatch of Color,
// 3 pixels from the left, centred vertically.
void DrawCellColor(QPainter& Canvas, const QRect& Rect, TColor Color);
