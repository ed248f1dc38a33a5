// A user prints the code books of the internal databases through the
// program's own report templates on a fresh installation: "Nástroje →
// Číselníky interních databází ...", the first code book in the tree, then
// in the report menu "standardní výpis A4" and "výpis s obrázky A4", each
// previewed and exported to a PDF file with "Export ...". The PDF's text,
// read by pdftotext, holds the list's headings, its items and its page
// numbers; no message about an unreadable template comes.
#include "journeys/Journey.h"

#include "kernel/browsers/gui/CodeBookBrw.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/print/dbreport/DbReport.h"
#include "kernel/print/dbreport/FastReportDlg.h"
#include "support/PdfTools.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace reporttemplatesjourney {

using journey::ChooseToolMenu;
using journey::PostClick;
using journey::TJourney;
using journey::TScript;

struct TPrinted
{
    QString Template;
    QString File;
    int Pages = 0;
    int Records = -1;
};

// The report Template of the browser's report menu, previewed and exported
// into File as a person does it; ends when the preview has closed.
TScript PrintTemplate(TJourney& J, QWidget* Browser, TPrinted& Printed)
{
    auto chosen = ChooseToolMenu(J, Browser, QStringLiteral("mniFastReport"), Printed.Template);
    co_await chosen;
    auto shown = J.Window(QStringLiteral("Náhled sestavy"));
    QWidget* viewer = co_await shown;
    auto* v = qobject_cast<TFastReportViewer*>(viewer);
    Printed.Pages = v && v->Report() ? v->Report()->PageCount() : 0;
    Printed.Records = v && v->Report() ? v->Report()->RecordCount() : -1;
    QAction* exportAction = viewer->findChild<QAction*>(QStringLiteral("actExport"));
    QTimer::singleShot(0, viewer, [exportAction] {
        if (exportAction)
            exportAction->trigger();
    });
    auto asked = J.Until(QStringLiteral("the save dialog"),
                         [] { return qobject_cast<TFileDialog*>(QApplication::activeModalWidget()); });
    QWidget* dialog = co_await asked;
    J.Type(dialog, QStringLiteral("fileNameEdit"), Printed.File);
    J.Key(TJourney::Control(dialog, QStringLiteral("fileNameEdit")), Qt::Key_Return);
    auto written = J.UntilTrue(QStringLiteral("the PDF written"), [file = Printed.File] {
        return !qobject_cast<TFileDialog*>(QApplication::activeModalWidget()) && QFileInfo(file).size() > 0;
    }, 20000);
    co_await written;
    J.Key(viewer, Qt::Key_Escape);
    auto gone = J.Gone(QStringLiteral("Náhled sestavy"));
    co_await gone;
}

TEST(ReportTemplatesJourney, TheCodeBooksPrintThroughTheProgramsOwnTemplatesToPdf)
{
    TJourney j;
    QList<TPrinted> printed(2);
    printed[0].Template = QStringLiteral("standardní výpis A4");
    printed[1].Template = QStringLiteral("výpis s obrázky A4");
    QString firstItem;
    int gridRows = 0;
    QStringList messages;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Číselníky interních databází ...")});
        auto shown = J.Window(QStringLiteral("Číselníky interních databází"));
        QWidget* books = co_await shown;
        // The first code book of the tree that has items, clicked.
        auto* f = qobject_cast<TCodeBookBrw*>(books);
        QList<QTreeWidgetItem*> leaves;
        for (QTreeWidgetItemIterator it(f ? f->Tree : nullptr); f && *it; ++it)
            if ((*it)->childCount() == 0)
                leaves << *it;
        for (QTreeWidgetItem* leaf : leaves) {
            for (QTreeWidgetItem* up = leaf->parent(); up; up = up->parent())
                f->Tree->expandItem(up);
            f->Tree->scrollToItem(leaf);
            PostClick(f->Tree->viewport(), f->Tree->visualItemRect(leaf).center());
            auto filled = J.Pause(300);
            co_await filled;
            QAbstractItemModel* grid = f->IdaBrowser ? f->IdaBrowser->model() : nullptr;
            if (!grid || grid->rowCount() == 0)
                continue;
            gridRows = grid->rowCount();
            for (int c = 0; c < grid->columnCount(); ++c)
                if (grid->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Text"))
                    firstItem = grid->index(0, c).data().toString();
            break;
        }
        for (int i = 0; i < printed.size(); ++i) {
            printed[i].File = J.File(QStringLiteral("sestava%1.pdf").arg(i + 1));
            auto done = PrintTemplate(J, books, printed[i]);
            co_await done;
            if (QWidget* modal = QApplication::activeModalWidget())
                messages << TJourney::MessageText(modal);
        }
        J.Click(books, QStringLiteral("Návrat"));
        auto gone = J.Gone(QStringLiteral("Číselníky interních databází"));
        co_await gone;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    ASSERT_GT(gridRows, 0) << "no code book with items";
    ASSERT_FALSE(firstItem.isEmpty());
    EXPECT_TRUE(messages.join(QString()).trimmed().isEmpty()) << messages.join(u'\n').toStdString();
    for (TPrinted& p : printed) {
        SCOPED_TRACE(p.Template.toStdString());
        ASSERT_TRUE(QFileInfo(p.File).size() > 0);
        EXPECT_EQ(karbo::test::PdfPages(p.File), p.Pages);
        // Read in the order the page draws it, line breaks as blanks, ligatures as letters.
        const QString text = karbo::test::Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), p.File,
                                                                                QStringLiteral("-")})
                                 .normalized(QString::NormalizationForm_KC)
                                 .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        EXPECT_TRUE(text.contains(QStringLiteral("Číselníky interních databází"))) << text.left(300).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Kód"))) << text.left(300).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Text"))) << text.left(300).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Strana 1 z %1").arg(p.Pages))) << text.left(300).toStdString();
        // Every item the browser lists, and the first of them on the page.
        EXPECT_EQ(p.Records, gridRows);
        EXPECT_TRUE(text.contains(firstItem)) << firstItem.toStdString() << " in " << text.left(300).toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("[Název seznamu]")));
    }
}

} // namespace reporttemplatesjourney
