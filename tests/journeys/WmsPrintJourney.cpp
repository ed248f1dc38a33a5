// A user prints the map with a web map service under it: a service of the
// tests' own on 127.0.0.1 paints its whole picture yellow with a red square
// on every point of a grid of round map coordinates. The user connects it in
// "WMS ...", switches the layer on, starts the print mode, cuts the area
// into sheets at a scale where the last column is narrow, opens the preview
// and saves it as a PDF. Every page of the PDF is A4, and on every page the
// service's picture fills the map's place on paper and its squares lie where
// the grid's points are, within a millimetre.
#include "journeys/Journey.h"
#include "journeys/WmsJourneySupport.h"
#include "kernel/layers/wms/WmsTestServer.h"
#include "support/PdfTools.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/display/MapWindow.h"
#include "kernel/print/PrintPreview.h"
#include "kernel/print/area/OmPrint.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QToolBar>
#include <QUrlQuery>
#include <cmath>
#include <gtest/gtest.h>

namespace wmsprintjourney {

using journey::TJourney;
using journey::TScript;
using namespace wmstestserver;

constexpr int cDpi = 150;
const QColor cYellow(255, 255, 0), cRed(255, 0, 0);

std::shared_ptr<TOmPrint> PrintMode()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? std::dynamic_pointer_cast<TOmPrint>(omd->GetRunningMode(omPrint)) : nullptr;
}

using journey::MainBarButton;

// The button of Action on the preview's tool bar.
QWidget* PreviewButton(TfrmPrintPreview* Preview, QAction* Action)
{
    if (Preview)
        for (QToolBar* bar : Preview->findChildren<QToolBar*>())
            if (QWidget* button = bar->widgetForAction(Action))
                return button;
    return nullptr;
}

// "Režimy" → "Tisk" and the print mode's tool bar there.
TScript StartPrintMode(TJourney& J)
{
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Tisk")});
    auto printing = J.UntilTrue(QStringLiteral("the print mode"), [] { return PrintMode() != nullptr; }, 5000);
    co_await printing;
}

// The print tool bar's preview, shown.
TScript OpenPreview(TJourney& J, TfrmPrintPreview*& Preview)
{
    auto previewButton = J.Until(QStringLiteral("the preview button"),
                                 [] { return MainBarButton(QStringLiteral("A_PrintPreview")); });
    J.Click(co_await previewButton);
    auto previewShown = J.Window(QStringLiteral("Náhled tiskové sestavy"), 60000);
    Preview = qobject_cast<TfrmPrintPreview*>(co_await previewShown);
}

// Every page of the PDF is A4 (595.28 × 841.89 points), Pages of them.
void ExpectA4Pages(const QString& File, int Pages)
{
    const QList<QSizeF> sizes = karbo::test::PdfPageSizes(File);
    EXPECT_EQ(sizes.size(), Pages) << File.toStdString();
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        EXPECT_NEAR(std::min(sizes[i].width(), sizes[i].height()), 595.28, 1) << "page " << i + 1;
        EXPECT_NEAR(std::max(sizes[i].width(), sizes[i].height()), 841.89, 1) << "page " << i + 1;
    }
}

// The preview's "Zavřít", then "Režimy" → "Tisk" again ends the mode.
TScript EndPreviewAndPrintMode(TJourney& J, TfrmPrintPreview* Preview)
{
    J.Click(Preview ? PreviewButton(Preview, Preview->actClose) : nullptr);
    auto closed = J.Gone(QStringLiteral("Náhled tiskové sestavy"));
    co_await closed;
    J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Tisk")});
    auto off = J.UntilTrue(QStringLiteral("the print mode ended"), [] { return PrintMode() == nullptr; }, 5000);
    co_await off;
}

bool IsYellow(QRgb P)
{
    return qRed(P) > 200 && qGreen(P) > 200 && qBlue(P) < 120;
}
bool IsRed(QRgb P)
{
    return qRed(P) > 200 && qGreen(P) < 110 && qBlue(P) < 110;
}

double Mm(double Pixels)
{
    return Pixels * 25.4 / cDpi;
}

// A red square found on a page: its centre in millimetres from the page's
// top-left and its pixel rectangle.
struct TSquare
{
    QPointF Centre;
    QRect Pixels;
};

QList<TSquare> RedSquares(const QImage& Page)
{
    QList<TSquare> squares;
    QList<bool> seen(qsizetype(Page.width()) * Page.height(), false);
    for (int y0 = 0; y0 < Page.height(); ++y0)
        for (int x0 = 0; x0 < Page.width(); ++x0) {
            if (seen[y0 * Page.width() + x0] || !IsRed(Page.pixel(x0, y0)))
                continue;
            QList<QPoint> todo{{x0, y0}};
            seen[y0 * Page.width() + x0] = true;
            double sx = 0, sy = 0;
            QRect box(x0, y0, 1, 1);
            for (qsizetype i = 0; i < todo.size(); ++i) {
                const QPoint p = todo[i];
                sx += p.x(), sy += p.y();
                box = box.united(QRect(p, QSize(1, 1)));
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= Page.width() || q.y() >= Page.height() ||
                        seen[q.y() * Page.width() + q.x()] || !IsRed(Page.pixel(q)))
                        continue;
                    seen[q.y() * Page.width() + q.x()] = true;
                    todo << q;
                }
            }
            const double n = double(todo.size());
            squares << TSquare{QPointF(Mm(sx / n + 0.5), Mm(sy / n + 0.5)), box};
        }
    return squares;
}

// How the service's picture lies on one page against one GetMap request of
// it: the picture's place on paper is the yellow, its map box the request's.
struct TFit
{
    bool Sized = false;
    double WorstMm = 1e9;
    int Squares = 0;
    double WidthMm = 0;
    QString Text;
};

TFit Fit(const QRect& Yellow, const QList<TSquare>& Squares, const QUrlQuery& Map, double Scale, double Step,
         double Side)
{
    TFit fit;
    const QStringList box = Map.queryItemValue(QStringLiteral("bbox")).split(QLatin1Char(','));
    if (box.size() != 4)
        return fit;
    // East is -Y and North -X: the picture's left edge is the box's
    // greatest Y, its top edge the least X.
    const double left = -box[0].toDouble(), right = -box[2].toDouble();
    const double top = -box[3].toDouble(), bottom = -box[1].toDouble();
    const double width = Mm(Yellow.width()), height = Mm(Yellow.height());
    fit.WidthMm = width;
    // The overview's scale is its own: there the width gives it.
    const double scale = Scale > 0 ? Scale : (left - right) * 1000 / width;
    const double wantW = (left - right) * 1000 / scale, wantH = (bottom - top) * 1000 / scale;
    fit.Text = QStringLiteral("picture %1 × %2 mm on paper where the map box makes %3 × %4 mm")
                   .arg(width, 0, 'f', 1)
                   .arg(height, 0, 'f', 1)
                   .arg(wantW, 0, 'f', 1)
                   .arg(wantH, 0, 'f', 1);
    if (std::abs(width - wantW) > 1 || std::abs(height - wantH) > 1)
        return fit;
    fit.Sized = true;
    fit.WorstMm = 0;
    const QRect inner = Yellow.adjusted(2, 2, -2, -2);
    const double side = Side * 1000 / scale;
    for (const TSquare& s : Squares) {
        // A square cut by the picture's edge or by a line drawn over it has
        // no centre to measure.
        if (!inner.contains(s.Pixels) || std::abs(Mm(s.Pixels.width()) - side) > 0.5 ||
            std::abs(Mm(s.Pixels.height()) - side) > 0.5)
            continue;
        const double y = left - (s.Centre.x() - Mm(Yellow.left())) * scale / 1000;
        const double x = top + (s.Centre.y() - Mm(Yellow.top())) * scale / 1000;
        const double dy = y - std::round(y / Step) * Step, dx = x - std::round(x / Step) * Step;
        fit.WorstMm = std::max(fit.WorstMm, std::hypot(dx, dy) * 1000 / scale);
        ++fit.Squares;
    }
    if (fit.Squares == 0)
        fit.WorstMm = 1e9;
    fit.Text += QStringLiteral(", %1 squares, the farthest %2 mm off its grid point")
                    .arg(fit.Squares)
                    .arg(fit.WorstMm, 0, 'f', 2);
    return fit;
}

// The best of the requests for the page; Scale 0 for the overview.
TFit PageFit(const QImage& Page, const QList<QUrlQuery>& Maps, double Scale, double Step, double Side)
{
    QRect yellow;
    for (int y = 0; y < Page.height(); ++y)
        for (int x = 0; x < Page.width(); ++x)
            if (IsYellow(Page.pixel(x, y)))
                yellow = yellow.united(QRect(x, y, 1, 1));
    TFit best;
    best.Text = QStringLiteral("no picture of the service on the page");
    if (yellow.isEmpty())
        return best;
    const QList<TSquare> squares = RedSquares(Page);
    bool first = true;
    for (const QUrlQuery& q : Maps) {
        const TFit fit = Fit(yellow, squares, q, Scale, Step, Side);
        if (first || (fit.Sized && (!best.Sized || fit.WorstMm < best.WorstMm))) {
            best = fit;
            first = false;
        }
    }
    return best;
}

TEST(WmsPrintJourney, TheServicesPictureIsPrintedInPlaceOnEverySheetOfAnA4Pdf)
{
    TWmsTestServer server;
    TJourney j;
    const QString pdf = j.File(QStringLiteral("tisk.pdf"));
    int pages = 0;
    double scale = 0, step = 0;
    QString caption;
    bool drawn = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        auto settled = J.Pause(300);
        co_await settled;
        // The user zooms in on a town's few streets, so that a sheet holds a
        // few hundred metres.
        const TMapCoordF centre = TJourney::ActiveMapWindow()->GetProjection()->Center();
        auto zoomed = journey::ShowScale(J, 10000);
        co_await zoomed;
        const IMapProjectionPtr view = TJourney::ActiveMapWindow()->GetProjection();
        // A dozen squares across the window, whole metres apart.
        step = std::max(1.0, std::round(view->ClientWidth() * view->OnePixelSize() / 12));
        TService s;
        s.Title = QStringLiteral("Ortofoto testů");
        s.Background = cYellow;
        s.GridStep = step;
        s.GridSide = step / 5;
        s.GridColour = cRed;
        server.Services[QStringLiteral("orto")] = s;

        auto connected = journey::ConnectWmsService(J, server.Url(QStringLiteral("orto")), caption);
        co_await connected;
        auto switched = journey::SwitchWmsLayerOn(J);
        co_await switched;
        auto repainted = journey::Repaint(J);
        co_await repainted;
        auto shown = J.UntilTrue(QStringLiteral("the service's picture in the map window"), [centre] {
            TMapWindow* map = TJourney::ActiveMapWindow();
            const QPoint p = TJourney::MapPixel(centre);
            const QRgb c = map && map->MapBmp().rect().contains(p) ? map->MapBmp().pixel(p) : 0;
            return IsYellow(c) || IsRed(c);
        }, 15000);
        co_await shown;
        drawn = true;

        auto printing = StartPrintMode(J);
        co_await printing;
        auto tiles = J.Until(QStringLiteral("the tiles button"), [] { return MainBarButton(QStringLiteral("A_PrintTiles")); });
        J.Click(co_await tiles);
        auto cut = J.UntilTrue(QStringLiteral("the tiles cut mode"), [] {
            const auto mode = PrintMode();
            return mode && mode->GetCutMode() == pcmTiles;
        }, 5000);
        co_await cut;
        // A scale at which the area takes one sheet and a half across: the
        // second column's sheets are narrow.
        {
            const auto mode = PrintMode();
            const double across = (mode->GetPageWidth() - 10) / 1000;
            scale = std::ceil(mode->GetTileWidth() / 1.5 / across);
        }
        auto scaleButton = J.Until(QStringLiteral("the scale button"), [] { return MainBarButton(QStringLiteral("A_PrintScale")); });
        J.Click(co_await scaleButton);
        auto menu = J.Until(QStringLiteral("the scale menu"), [] { return journey::OpenMenu(QStringLiteral("mnScale")); });
        QWidget* scaleMenu = co_await menu;
        J.Type(scaleMenu, QStringLiteral("TBEditItem1Edit"), QString::number(scale, 'f', 0));
        J.Key(TJourney::Control(scaleMenu, QStringLiteral("TBEditItem1Edit")), Qt::Key_Return);
        auto scaled = J.UntilTrue(QStringLiteral("the print scale taken"), [&scale] {
            const auto mode = PrintMode();
            return mode && std::abs(mode->GetScale() - scale) < 0.5;
        }, 5000);
        co_await scaled;
        if (QApplication::activePopupWidget())
            J.Key(QApplication::activePopupWidget(), Qt::Key_Escape);

        TfrmPrintPreview* form = nullptr;
        auto previewShown = OpenPreview(J, form);
        co_await previewShown;
        pages = form && form->Report() ? form->Report()->PageCount() : 0;
        QWidget* save = PreviewButton(form, form ? form->actSave : nullptr);
        J.Click(save);
        auto fileAsked = J.Until(QStringLiteral("the save dialog"), [] {
            return qobject_cast<TFileDialog*>(QApplication::activeModalWidget());
        });
        QWidget* dialog = co_await fileAsked;
        J.Type(dialog, QStringLiteral("fileNameEdit"), pdf);
        J.Key(TJourney::Control(dialog, QStringLiteral("fileNameEdit")), Qt::Key_Return);
        auto saved = J.UntilTrue(QStringLiteral("the PDF written"), [&pdf] {
            return QFileInfo::exists(pdf);
        }, 30000);
        co_await saved;
        auto ended = EndPreviewAndPrintMode(J, form);
        co_await ended;
        auto quit = J.CloseProgram();
        co_await quit;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(caption, QStringLiteral("Ortofoto testů"));
    EXPECT_TRUE(drawn);
    ASSERT_GT(pages, 2) << "the overview and at least two sheets";

    ExpectA4Pages(pdf, pages);

    const QList<QUrlQuery> maps = server.Queries(QStringLiteral("orto"), QStringLiteral("GetMap"));
    const QList<QImage> images = karbo::test::PdfPageImages(pdf, cDpi);
    ASSERT_EQ(images.size(), pages);
    double narrowest = 1e9, widest = 0;
    for (qsizetype i = 0; i < images.size(); ++i) {
        // The first page is the overview of the sheets at a scale of its own.
        const TFit fit = PageFit(images[i], maps, i == 0 ? 0 : scale, step, step / 5);
        EXPECT_TRUE(fit.Sized) << "page " << i + 1 << ": " << fit.Text.toStdString();
        EXPECT_GE(fit.Squares, 2) << "page " << i + 1 << ": " << fit.Text.toStdString();
        EXPECT_LE(fit.WorstMm, 1.0) << "page " << i + 1 << ": " << fit.Text.toStdString();
        if (i > 0 && fit.Sized) {
            narrowest = std::min(narrowest, fit.WidthMm);
            widest = std::max(widest, fit.WidthMm);
        }
    }
    EXPECT_GT(widest - narrowest, 20) << "sheets of the narrow column among them";
}

// On a machine without any printer set up the print dialog offers the PDF
// printer: "Tisk" in the preview, the dialog confirmed, and the pages are in
// a PDF of A4 that the preview's status bar names.
TEST(PrintWithoutPrinterJourney, ThePreviewPrintsToAPdfOfA4ItNames)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer set up";
    TJourney j;
    int pages = 0;
    QString told;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        auto printing = StartPrintMode(J);
        co_await printing;
        TfrmPrintPreview* form = nullptr;
        auto previewShown = OpenPreview(J, form);
        co_await previewShown;
        pages = form && form->Report() ? form->Report()->PageCount() : 0;
        J.Click(PreviewButton(form, form ? form->actPrint : nullptr));
        auto dialogShown = J.Until(QStringLiteral("the print dialog"), [] {
            return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        });
        QWidget* dialog = co_await dialogShown;
        J.Key(dialog, Qt::Key_Return);
        auto printed = J.UntilTrue(QStringLiteral("the preview telling where the print went"), [form, &told] {
            const auto* bar = form ? form->findChild<QStatusBar*>(QStringLiteral("stbPrintPreview")) : nullptr;
            told = bar ? bar->currentMessage() : QString();
            return told.startsWith(QStringLiteral("Vytištěno do souboru "));
        }, 30000);
        co_await printed;
        auto ended = EndPreviewAndPrintMode(J, form);
        co_await ended;
        auto quit = J.CloseProgram();
        co_await quit;
    });
    EXPECT_EQ(code, 0);
    ASSERT_GT(pages, 0);
    const QString file = told.mid(QStringLiteral("Vytištěno do souboru ").size());
    EXPECT_TRUE(file.endsWith(QStringLiteral(".pdf"))) << told.toStdString();
    ExpectA4Pages(file, pages);
}

} // namespace wmsprintjourney
