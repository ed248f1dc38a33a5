/*
 * Paints a line chart with grid, axis numbers, titles and a zoom about the middle of the axes. The
 * zoom methods change FZoom and request a repaint; paintEvent then derives the visible ranges from
 * the axes and FZoom and maps all points through them, so nothing is cached between paints.
 */
#include "kernel/layers/streets/gui/ProfileChart.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Zoom 2 on an axis from 0 to 100 gives middle 50 and half 25, so 25 to 75 is visible. Zoom must
// not be zero; ZoomPercent ignores factors that would make it so.
void visible(const TChartAxis& Axis, double Zoom, double& Min, double& Max)
{
    const double middle = (Axis.Minimum + Axis.Maximum) / 2;
    const double half = (Axis.Maximum - Axis.Minimum) / 2 / Zoom;
    Min = middle - half;
    Max = middle + half;
}

// About five round steps over the range.
double tickStep(double Range)
{
    // Written as a negation so that NaN is caught too.
    if (!(Range > 0))
        return 1;
    // For a range of 730, raw is 146 and power 100; 1 * 100 is too small, so the step is 200.
    const double raw = Range / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

} // namespace

TProfileChart::TProfileChart(QWidget* Parent) : QWidget(Parent)
{
    setMinimumSize(240, 160);
    setAutoFillBackground(true);
}

// Zooms add up: 200 percent twice gives a factor of 4.
void TProfileChart::ZoomPercent(double Percent)
{
    if (Percent > 0) {
        FZoom *= Percent / 100;
        update();
    }
}

// Returns to the full axes, not just one zoom back.
void TProfileChart::UndoZoom()
{
    FZoom = 1;
    update();
}

void TProfileChart::VisibleBottom(double& Min, double& Max) const { visible(BottomAxis, FZoom, Min, Max); }

void TProfileChart::VisibleLeft(double& Min, double& Max) const { visible(LeftAxis, FZoom, Min, Max); }

void TProfileChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    const QFontMetrics fm = fontMetrics();
    const int left = fm.height() * 2 + fm.horizontalAdvance(QStringLiteral("00000")) + 8;
    const int bottom = fm.height() * 3 + 8;
    // The lower limit of 10 keeps the plot's size positive in a tiny widget.
    const QRect plot(left, fm.height() + 8, std::max(10, width() - left - 16),
                     std::max(10, height() - bottom - fm.height() - 8));
    double x0, x1, y0, y1;
    VisibleBottom(x0, x1);
    VisibleLeft(y0, y1);
    // Empty, reversed or NaN ranges stop here, since toScreen divides by both spans.
    if (!(x1 > x0) || !(y1 > y0))
        return;
    // Screen y grows downwards, so values are subtracted from the bottom edge.
    auto toScreen = [&](const QPointF& v) {
        return QPointF(plot.left() + (v.x() - x0) / (x1 - x0) * plot.width(),
                       plot.bottom() - (v.y() - y0) / (y1 - y0) * plot.height());
    };
    // Grid and ticks.
    p.setPen(QPen(palette().mid().color(), 0, Qt::DotLine));
    const double sx = tickStep(x1 - x0), sy = tickStep(y1 - y0);
    // Starts at the first multiple of the step inside the range: 130 with step 50 gives 150. The
    // small tolerance keeps a last tick that rounding pushed past the end.
    for (double x = std::ceil(x0 / sx) * sx; x <= x1 + 1e-9; x += sx) {
        const QPointF s = toScreen(QPointF(x, y0));
        p.drawLine(QPointF(s.x(), plot.top()), QPointF(s.x(), plot.bottom()));
        p.drawText(QRectF(s.x() - 40, plot.bottom() + 2, 80, fm.height()), Qt::AlignHCenter,
                   QString::number(x, 'g', 6));
    }
    for (double y = std::ceil(y0 / sy) * sy; y <= y1 + 1e-9; y += sy) {
        const QPointF s = toScreen(QPointF(x0, y));
        p.drawLine(QPointF(plot.left(), s.y()), QPointF(plot.right(), s.y()));
        p.drawText(QRectF(plot.left() - left + fm.height() + 2, s.y() - fm.height() / 2.0, left - fm.height() - 6,
                          fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(y, 'g', 6));
    }
    p.setPen(palette().text().color());
    p.drawRect(plot);
    // Titles: the bottom one under its numbers, the left one turned.
    p.drawText(QRect(plot.left(), plot.bottom() + fm.height() + 4, plot.width(), fm.height()), Qt::AlignHCenter,
               BottomAxis.Title);
    p.save();
    // After the turn the plot's height is the text's width, centred on the moved origin.
    p.translate(fm.height(), plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-plot.height() / 2, -fm.height(), plot.height(), fm.height()), Qt::AlignHCenter, LeftAxis.Title);
    p.restore();
    p.drawText(QRect(plot.left(), 2, plot.width(), fm.height()), Qt::AlignRight, SeriesTitle);
    // The series, clipped to the plot.
    if (Points.size() > 1) {
        // Clipping comes last, because the numbers and titles lie outside the plot.
        p.setClipRect(plot);
        QPainterPath path(toScreen(Points.first()));
        for (int i = 1; i < Points.size(); ++i)
            path.lineTo(toScreen(Points[i]));
        p.setPen(QPen(QColor(200, 30, 30), 2));
        p.drawPath(path);
    }
}
