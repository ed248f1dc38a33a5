/*
 * Takes a report from the browser's menu to a PDF and reads its text back for comparison.
 * PrintTemplate runs ExportPreview while the preview is still open, then closes it. The caller
 * fills in Template and File first; the counts come back in the same record, which must outlive
 * the coroutine.
 */
#include "journeys/ReportSteps.h"

#include "kernel/controls/CommonDialogs.h"
#include "kernel/print/dbreport/DbReport.h"
#include "kernel/print/dbreport/FastReportDlg.h"
#include "support/PdfTools.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace journey {

TScript ExportPreview(TJourney& J, QWidget* Viewer, QString File)
{
    QAction* exportAction = Viewer->findChild<QAction*>(QStringLiteral("actExport"));
    // Triggered from the event loop, because a modal save dialog would otherwise hold up this
    // coroutine before it starts waiting for it.
    QTimer::singleShot(0, Viewer, [exportAction] {
        if (exportAction)
            exportAction->trigger();
    });
    auto asked = J.Until(QStringLiteral("the save dialog"),
                         [] { return qobject_cast<TFileDialog*>(QApplication::activeModalWidget()); });
    QWidget* dialog = co_await asked;
    J.Type(dialog, QStringLiteral("fileNameEdit"), File);
    J.Key(TJourney::Control(dialog, QStringLiteral("fileNameEdit")), Qt::Key_Return);
    // The name's completion list, filled while the folder is read, can take
    // the first Return: a person closes it and presses Return again.
    const QPointer<QWidget> asking(dialog);
    // Polls for about 10 s (50 times 200 ms) and stops once the dialog is no longer the active
    // modal window. Every tenth round retries, giving each Return about 2 s to work.
    for (int i = 1; i <= 50 && asking && QApplication::activeModalWidget() == asking; ++i) {
        if (i % 10 == 0) {
            if (QWidget* popup = QApplication::activePopupWidget())
                J.Key(popup, Qt::Key_Escape);
            if (QWidget* edit = TJourney::Control(asking, QStringLiteral("fileNameEdit")))
                J.Key(edit, Qt::Key_Return);
        }
        auto looked = J.Pause(200);
        co_await looked;
    }
    auto written = J.UntilTrue(QStringLiteral("the PDF written"), [File] {
        return !qobject_cast<TFileDialog*>(QApplication::activeModalWidget()) && QFileInfo(File).size() > 0;
    }, 20000);
    co_await written;
}

TScript PrintTemplate(TJourney& J, QWidget* Browser, TPrinted& Printed)
{
    auto chosen = ChooseToolMenu(J, Browser, QStringLiteral("mniFastReport"), Printed.Template);
    co_await chosen;
    auto shown = J.Window(QStringLiteral("Náhled sestavy"));
    QWidget* viewer = co_await shown;
    auto* v = qobject_cast<TFastReportViewer*>(viewer);
    // Read before the preview closes; without a report, 0 pages and -1 records remain.
    Printed.Pages = v && v->Report() ? v->Report()->PageCount() : 0;
    Printed.Records = v && v->Report() ? v->Report()->RecordCount() : -1;
    auto exported = ExportPreview(J, viewer, Printed.File);
    co_await exported;
    J.Key(viewer, Qt::Key_Escape);
    auto gone = J.Gone(QStringLiteral("Náhled sestavy"));
    co_await gone;
}

QString PdfWords(const QString& File)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Normalising first also turns no-break spaces into plain ones and "m²" into "m2"; each run of
    // blanks then becomes one space, so phrases match across line breaks.
    return karbo::test::Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), File, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC)
        .replace(blanks, QStringLiteral(" "));
}

} // namespace journey
