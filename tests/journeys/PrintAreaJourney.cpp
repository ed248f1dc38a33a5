// A user prints the map by area: the print mode from the "Režimy" menu shows
// the print area over the map with its tool bar; a drag inside the area
// moves it, the tool bar cuts it into sheets, the preview shows a page for
// the overview and for every sheet, and the menu ends the mode again.
#include "journeys/Journey.h"
#include "journeys/PrintSteps.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/print/PrintPreview.h"
#include "kernel/print/PrintWizard.h"
#include "kernel/print/ReportComponents.h"
#include "kernel/print/WizardReport.h"
#include "kernel/print/area/OmPrint.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <gtest/gtest.h>

namespace printareajourney {

using journey::TJourney;
using journey::TScript;

TMapWindow* ActiveMap()
{
    return TJourney::ActiveMapWindow();
}

std::shared_ptr<TOmPrint> PrintMode()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? std::dynamic_pointer_cast<TOmPrint>(omd->GetRunningMode(omPrint)) : nullptr;
}

QToolBar* PrintBar()
{
    TMapMainForm* main = TJourney::MainWindow();
    if (!main)
        return nullptr;
    for (QToolBar* bar : main->findChildren<QToolBar*>())
        if (bar->windowTitle() == QStringLiteral("Tiskový výstup mapy") && bar->isVisible())
            return bar;
    return nullptr;
}

QWidget* BarButton(const QString& Name)
{
    QToolBar* bar = PrintBar();
    if (!bar)
        return nullptr;
    for (QAction* a : bar->actions())
        if (a->objectName() == Name && a->isEnabled())
            return bar->widgetForAction(a);
    return nullptr;
}

TEST(PrintAreaJourney, TheAreaIsMovedCutIntoSheetsAndPreviewed)
{
    TJourney j;
    TMapCoordF before, after;
    int pages = 0;
    bool ended = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.Until(QStringLiteral("the first map window"), [] { return static_cast<QWidget*>(ActiveMap()); });
        co_await mapUp;
        auto settled = J.Pause(300);
        co_await settled;

        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Tisk")});
        auto printing = J.UntilTrue(QStringLiteral("the print mode"), [] { return PrintMode() != nullptr; }, 5000);
        co_await printing;
        auto bar = J.Until(QStringLiteral("the print tool bar"), [] { return static_cast<QWidget*>(PrintBar()); });
        co_await bar;

        // A drag inside the area moves it.
        before = PrintMode()->Data().StretchOrigin;
        const double px = ActiveMap()->GetProjection()->OnePixelSize();
        J.MapDrag(before, before + TMapCoordF(40 * px, 25 * px));
        auto moved = J.UntilTrue(QStringLiteral("the area moved"), [&] {
            const auto mode = PrintMode();
            return mode && !(mode->Data().StretchOrigin == before);
        }, 5000);
        co_await moved;
        after = PrintMode()->Data().StretchOrigin;

        // Sheets over the area, then the preview of their pages.
        auto tiles = J.Until(QStringLiteral("the tiles button"), [] { return BarButton(QStringLiteral("A_PrintTiles")); });
        J.Click(co_await tiles);
        auto cut = J.UntilTrue(QStringLiteral("the tiles cut mode"), [] {
            const auto mode = PrintMode();
            return mode && mode->GetCutMode() == pcmTiles;
        }, 5000);
        co_await cut;
        {
            // Two sheets across the area at the scale chosen.
            const auto mode = PrintMode();
            const double across = (mode->GetPageWidth() - 10) / 1000;
            mode->SetScale(std::ceil(mode->GetTileWidth() / 2 / across));
        }
        auto preview = J.Until(QStringLiteral("the preview button"), [] { return BarButton(QStringLiteral("A_PrintPreview")); });
        J.Click(co_await preview);
        auto shown = J.Window(QStringLiteral("Náhled tiskové sestavy"), 20000);
        QWidget* window = co_await shown;
        QWidget* close = window;
        if (auto* form = qobject_cast<TfrmPrintPreview*>(window)) {
            pages = form->Report() ? form->Report()->PageCount() : 0;
            for (QToolBar* bar : form->findChildren<QToolBar*>())
                if (QWidget* button = bar->widgetForAction(form->actClose))
                    close = button;
        }
        J.Click(close);
        auto closed = J.Gone(QStringLiteral("Náhled tiskové sestavy"));
        co_await closed;

        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Tisk")});
        auto off = J.UntilTrue(QStringLiteral("the print mode ended"), [] { return PrintMode() == nullptr; }, 5000);
        co_await off;
        ended = true;

        auto quit = J.CloseProgram();
        co_await quit;
    });
    EXPECT_EQ(code, 0);
    EXPECT_GT(std::abs(after.Y - before.Y) + std::abs(after.X - before.X), 0.0);
    EXPECT_GT(pages, 1) << "the overview and the sheets";
    EXPECT_TRUE(ended);
}

// ---- the print template designer ----

// Chooses the item Caption of the print bar's template drop-down as the
// drop-down fills it when it opens; posted, for an item may open a dialog.
bool ChooseTemplateItem(const QString& Caption)
{
    QToolBar* bar = PrintBar();
    auto* menu = bar ? bar->findChild<QMenu*>(QStringLiteral("mnTemplate")) : nullptr;
    if (!menu)
        return false;
    Q_EMIT menu->aboutToShow();
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled() && TJourney::Plain(a->text()) == Caption) {
            QTimer::singleShot(0, qApp, [q = QPointer<QAction>(a)] {
                if (q)
                    q->trigger();
            });
            return true;
        }
    return false;
}

TEST(PrintAreaJourney, TheChosenTemplateOpensInTheDesigner)
{
    TJourney j;
    bool chosen = false, editOffered = false;
    QString title;
    QStringList canvases;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.Until(QStringLiteral("the first map window"), [] { return static_cast<QWidget*>(ActiveMap()); });
        co_await mapUp;
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Tisk")});
        auto bar = J.Until(QStringLiteral("the print tool bar"), [] { return static_cast<QWidget*>(PrintBar()); });
        co_await bar;
        // First no template, then the factory one with the scale and the rose.
        chosen = ChooseTemplateItem(QStringLiteral("Bez předlohy"));
        auto none = J.UntilTrue(QStringLiteral("no template"), [] { return PrintMode() && PrintMode()->IsTemplateEmpty(); }, 5000);
        co_await none;
        chosen = chosen && ChooseTemplateItem(QStringLiteral("měřítko, růžice"));
        auto factory = J.UntilTrue(QStringLiteral("the factory template"), [] {
            return PrintMode() && PrintMode()->Template().Name == QStringLiteral("měřítko, růžice");
        }, 5000);
        co_await factory;
        editOffered = ChooseTemplateItem(QStringLiteral("Úprava předlohy ..."));
        auto designer = J.Until(QStringLiteral("the template designer"), []() -> QWidget* {
            return qobject_cast<TfrmPrintWizard*>(QApplication::activeModalWidget());
        }, 20000);
        auto* wizard = qobject_cast<TfrmPrintWizard*>(co_await designer);
        auto laidOut = J.Pause(300);
        co_await laidOut;
        title = wizard->windowTitle();
        if (TcrWizardReport* report = wizard->Report())
            for (int i = 0; i < report->ReportComponentCount(); ++i)
                if (auto* canvas = dynamic_cast<TrCanvas*>(report->GetReportComponent(i)))
                    canvases << canvas->CanvasName();
        J.Click(wizard->CancelBtn);
        auto gone = J.UntilTrue(QStringLiteral("the designer closed"), [q = QPointer<QWidget>(wizard)] { return !q || !q->isVisible(); });
        co_await gone;
        auto quit = J.CloseProgram();
        co_await quit;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(editOffered);
    // The designer holds the chosen template, not a new empty one.
    canvases.sort();
    EXPECT_EQ(canvases, (QStringList{QStringLiteral("Map"), QStringLiteral("Rose"), QStringLiteral("Scale")}))
        << title.toStdString();
}

// ---- the map window to a printer ----

struct TPrinterSeen
{
    QString FailureMessage;
    QStringList Printers;
    QByteArray Pdf;
};

// "Systém → Obsah mapového okna → na tiskárnu ...": the PDF file chosen in
// the print dialog, first a name in a folder that is not there (the dialog
// refuses it; its message is kept), then File; ends when the dialog closed.
TScript PrintMapWindowTo(TJourney& J, QString Missing, QString File, TPrinterSeen& S)
{
    QPointer<QWidget> guard;
    auto opened = journey::OpenMapWindowPrint(J, guard, &S.Printers);
    co_await opened;
    QWidget* dialog = guard;
    J.Type(dialog, QStringLiteral("filename"), Missing);
    // The dialog's default button prints.
    J.Key(dialog, Qt::Key_Return);
    auto told = J.Until(QStringLiteral("the dialog's refusal"), [dialog] () -> QWidget* {
        QWidget* front = QApplication::activeModalWidget();
        return front && front != dialog && !TJourney::MessageText(front).isEmpty() ? front : nullptr;
    });
    QWidget* box = co_await told;
    S.FailureMessage = TJourney::MessageText(box);
    J.Key(box, Qt::Key_Return);
    auto read = J.UntilTrue(QStringLiteral("the message read"), [q = QPointer<QWidget>(box)] { return !q || !q->isVisible(); });
    co_await read;
    J.Type(dialog, QStringLiteral("filename"), File);
    J.Key(dialog, Qt::Key_Return);
    auto closed = J.Gone(QStringLiteral("Tisk mapového okna"));
    co_await closed;
}

TScript PrintToPdf(TJourney& J, TPrinterSeen& S, QString Folder)
{
    auto loggedIn = J.LogIn(TJourney::FirstPassword);
    co_await loggedIn;
    auto mapWindowUp = J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
    co_await mapWindowUp;
    auto drawn = J.Pause(500);
    co_await drawn;
    const QString pdf = Folder + QStringLiteral("/mapa.pdf");
    auto printed = PrintMapWindowTo(J, Folder + QStringLiteral("/neni/mapa.pdf"), pdf, S);
    co_await printed;
    auto written = J.UntilTrue(QStringLiteral("the PDF written"), [pdf] { return QFile(pdf).size() > 0; }, 10000);
    co_await written;
    QFile f(pdf);
    if (f.open(QIODevice::ReadOnly))
        S.Pdf = f.readAll();
    auto programClosed = J.CloseProgram();
    co_await programClosed;
}

TEST(PrintAreaJourney, TheMapWindowIsPrintedToAPdfChosenInThePrintDialog)
{
    TJourney journey;
    const QString folder = journey.File(QStringLiteral("tisk"));
    ASSERT_TRUE(QDir().mkpath(folder));
    TPrinterSeen seen;
    const int code = journey.Run([&](TJourney& J) { return PrintToPdf(J, seen, folder); });
    EXPECT_EQ(code, 0);
    // The dialog lists the printers Qt finds, the PDF file among them.
    EXPECT_TRUE(seen.Printers.filter(QStringLiteral("PDF")).size() == 1) << seen.Printers.join(u'|').toStdString();
    // A file that cannot be written is refused before anything is printed;
    // the dialog stays for another name.
    EXPECT_TRUE(seen.FailureMessage.contains(QStringLiteral("neni/mapa.pdf"))) << seen.FailureMessage.toStdString();
    EXPECT_TRUE(seen.Pdf.startsWith("%PDF"));
    EXPECT_TRUE(seen.Pdf.contains("/Subtype /Image"));
    EXPECT_TRUE(seen.Pdf.contains("/MediaBox [0 0 595")) << "A4: 595 by 842 points";
}

} // namespace printareajourney
