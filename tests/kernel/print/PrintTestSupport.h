#pragma once
// Shared by the report engine's tests: mouse events delivered straight to a
// widget, the stored expected files, a PDF printer pinned as the report
// printer, and questions about the pixels of a drawing.
#include "kernel/print/CustomReport.h"
#include "support/MouseGestures.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>
#include <memory>

namespace printtest {

using karbo::test::Drag;
using karbo::test::MoveHeld;
using karbo::test::Press;
using karbo::test::Release;

// A stored file of the tests' resources.
inline QByteArray Resource(const QString& Name)
{
    QFile f(QStringLiteral(":/print_tests/") + Name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A PDF printer with the paper, orientation and margins given, pinned as
// the report printer for the object's lifetime.
class TPinnedPrinter
{
public:
    explicit TPinnedPrinter(QPageSize::PageSizeId Paper = QPageSize::A4,
                            QPageLayout::Orientation Orientation = QPageLayout::Portrait,
                            QMarginsF Margins = QMarginsF(0, 0, 0, 0), int Resolution = 600)
        : Printer(QPrinter::HighResolution)
    {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setResolution(Resolution);
        Printer.setPageLayout(QPageLayout(QPageSize(Paper), Orientation, Margins, QPageLayout::Millimeter));
        SetReportPrinter(&Printer);
    }
    ~TPinnedPrinter() { SetReportPrinter(nullptr); }
    QPrinter Printer;
};

inline QImage WhiteImage(int W, int H, double Dpi)
{
    QImage image(W, H, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const int dpm = int(Dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

// How many pixels of the rectangle satisfy the predicate.
template <class F>
int CountPixels(const QImage& Image, const QRect& Area, F Pred)
{
    int n = 0;
    const QRect r = Area.intersected(Image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Pred(Image.pixelColor(x, y)))
                ++n;
    return n;
}
inline bool IsWhite(const QColor& c) { return c.red() > 245 && c.green() > 245 && c.blue() > 245; }
inline bool IsDark(const QColor& c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; }
inline bool IsGrey(const QColor& c) { return std::abs(c.red() - c.green()) <= 2 && std::abs(c.green() - c.blue()) <= 2; }

} // namespace printtest
