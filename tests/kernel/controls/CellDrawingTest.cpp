/*
 * Draws a check box and a colour swatch into a small picture in memory and compares single pixels
 * with the expected colours. Positions are worked out from the cell and the font's metrics, so no
 * stored picture is needed.
 */
#include "kernel/controls/CellDrawing.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <ostream>

namespace celldrawingtest {

namespace {

// Ends at x 69 and y 23, which leaves a margin on every side of the 80 by 30 picture.
const QRect Cell(10, 4, 60, 20);

QImage Render(const std::function<void(QPainter&)>& Draw)
{
    QImage image(80, 30, QImage::Format_RGB32);
    // Black ground and a white brush: white found inside the cell shows that the routine filled it
    // with the painter's brush.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setBrush(Qt::white);
    Draw(p);
    // Painting has to be finished before the picture is handed back.
    p.end();
    return image;
}

// The top-left corner of the check box drawn into Cell.
QPoint BoxOrigin()
{
    // Nothing is drawn here; the picture just gives the painter a font to measure.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter p(&probe);
    const QFontMetrics m(p.font());
    // With a font height of 16 and an ascent of 12, base is 4 + 2 + 12 = 18 and the box starts at
    // (7, 8), 3 pixels left of the cell.
    const int base = Cell.top() + (Cell.height() - m.height()) / 2 + m.ascent();
    return QPoint(Cell.left() - 3, base - 10);
}

struct CheckCase {
    const char* name;
    int state;
    bool enabled;
    QColor tick; // invalid: no tick
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CellCheckBox : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CellCheckBox, TickOnlyForState1)
{
    const CheckCase& c = GetParam();
    const QImage image = Render([&](QPainter& p) { DrawCellCheckBox(p, Cell, c.state, c.enabled); });
    const QPoint o = BoxOrigin();
    const QColor frame = TColorToQColor(c.enabled ? ColorProfile.FrameColor : ColorProfile.FrameDisabledColor);
    const QColor fill = TColorToQColor(c.enabled ? ColorProfile.EditColor : ColorProfile.EditDisabledColor);
    EXPECT_EQ(image.pixelColor(o), frame);
    // The opposite corner, which makes the box 11 pixels wide and high, frame included.
    EXPECT_EQ(image.pixelColor(o + QPoint(10, 10)), frame);
    EXPECT_EQ(image.pixelColor(o + QPoint(1, 1)), fill);
    // Points on the first and the fourth segment, and the cell's own fill.
    const QColor expected = c.tick.isValid() ? c.tick : fill;
    EXPECT_EQ(image.pixelColor(o + QPoint(3, 5)), expected);
    EXPECT_EQ(image.pixelColor(o + QPoint(7, 3)), expected);
    EXPECT_EQ(image.pixelColor(Cell.right() - 2, Cell.top() + 2), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Cells, CellCheckBox,
                         ::testing::Values(CheckCase{"CheckedEnabled", 1, true, QColor(0, 128, 0)},
                                           CheckCase{"CheckedDisabled", 1, false, QColor(128, 128, 128)},
                                           CheckCase{"Unchecked", 0, true, QColor()},
                                           CheckCase{"Indeterminate", 2, true, QColor()}));

TEST(CellColor, SwatchIs15By12AtLeftPlus3)
{
    // TColor keeps red in the lowest byte, so this value is expected as QColor(255, 0, 0).
    const TColor red = 0x0000FF;
    const QImage image = Render([&](QPainter& p) { DrawCellColor(p, Cell, red); });
    const QColor frame = TColorToQColor(ColorProfile.FrameColor);
    const int left = Cell.left() + 3;
    // For this cell 4 + (20 - 12) / 2 = 8, so the swatch covers x 13 to 27 and y 8 to 19.
    const int top = Cell.top() + (Cell.height() - 12) / 2;
    EXPECT_EQ(image.pixelColor(left, top), frame);
    EXPECT_EQ(image.pixelColor(left + 14, top + 11), frame);
    EXPECT_EQ(image.pixelColor(left + 7, top + 6), QColor(255, 0, 0));
    // The first pixels beyond the right, lower and left edges must show the cell's fill, which
    // fixes the size exactly.
    EXPECT_EQ(image.pixelColor(left + 15, top + 6), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(left + 7, top + 12), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(left - 1, top + 6), QColor(Qt::white));
}

} // namespace

} // namespace celldrawingtest
