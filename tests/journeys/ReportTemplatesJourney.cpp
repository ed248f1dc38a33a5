// A user prints the code books of the internal databases through the
// program's own report templates on a fresh installation: "Nástroje →
// Číselníky interních databází ...", the first code book in the tree, then
// in the report menu "standardní výpis A4" and "výpis s obrázky A4", each
// previewed and exported to a PDF file with "Export ...". The PDF's text,
// read by pdftotext, holds the list's headings, its items and its page
// numbers; no message about an unreadable template comes.
//
// The lists a fresh file fills as the user works print the same way: a node
// of the network and an area of influence drawn on the map give the graphic objects' list ("Seznamy → Grafické
// objekty ..."), the list of areas ("Nástroje → Oblasti vlivu → Seznam
// oblastí...") and the archive's actions and changes ("Nástroje → Archiv →
// Archiv akcí ..." and "Archiv změn ...") rows to print; each of their
// factory templates prints its rows, headings and page numbers to PDF.
#include "journeys/Journey.h"
#include "journeys/ReportSteps.h"

#include "kernel/browsers/gui/CodeBookBrw.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/display/MapWindow.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/print/dbreport/DbReport.h"
#include "kernel/print/dbreport/FastReportDlg.h"
#include "support/PdfTools.h"

#include <QAbstractItemModel>
#include <QTreeView>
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
using journey::PrintTemplate;
using journey::TPrinted;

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
        const QString text = journey::PdfWords(p.File);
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

// One list of the program and the factory templates of its report menu.
struct TListCase
{
    QStringList Menu;
    QString Title;
    QStringList Templates;
    // The column whose first row the printed list must show.
    QString Column;
    // Headings the printed list shows.
    QStringList Headings;
};

struct TListSeen
{
    int Rows = 0;
    QStringList Headings;
    QString FirstValue;
    QList<TPrinted> Printed;
    QStringList Messages;
};

QTreeView* Grid(QWidget* Window)
{
    for (QTreeView* view : Window->findChildren<QTreeView*>())
        if (view->model() && view->model()->columnCount() >= 2)
            return view;
    return nullptr;
}

// Opens the list, picks its first row, prints each template to PDF and
// closes the list with Escape.
TScript PrintList(TJourney& J, const TListCase& L, int Index, TListSeen& S)
{
    J.ChooseMenu(L.Menu);
    auto shown = J.Window(L.Title);
    QWidget* list = co_await shown;
    QPointer<QWidget> guard(list);
    auto filled = J.UntilTrue(QStringLiteral("the rows of %1").arg(L.Title), [guard] {
        QTreeView* grid = guard ? Grid(guard) : nullptr;
        return grid && grid->model()->rowCount() > 0;
    }, 10000);
    co_await filled;
    QTreeView* grid = Grid(list);
    S.Rows = grid->model()->rowCount();
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        S.Headings << grid->model()->headerData(c, Qt::Horizontal).toString().trimmed();
        if (S.Headings.last() == L.Column)
            S.FirstValue = grid->model()->index(0, c).data().toString().trimmed();
    }
    PostClick(grid->viewport(), grid->visualRect(grid->model()->index(0, 0)).center());
    auto picked = J.Pause(300);
    co_await picked;
    for (int i = 0; i < L.Templates.size(); ++i) {
        TPrinted p;
        p.Template = L.Templates[i];
        p.File = J.File(QStringLiteral("seznam%1_%2.pdf").arg(Index).arg(i + 1));
        auto done = PrintTemplate(J, list, p);
        co_await done;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != guard)
            S.Messages << TJourney::MessageText(modal);
        S.Printed << p;
    }
    J.Key(list, Qt::Key_Escape);
    auto gone = J.UntilTrue(QStringLiteral("%1 to close").arg(L.Title), [guard] { return !guard || !guard->isVisible(); });
    co_await gone;
}

const QList<TListCase>& ListCases()
{
    static const QList<TListCase> cases = {
        {{QStringLiteral("Seznamy"), QStringLiteral("Grafické objekty ...")},
         QStringLiteral("Grafický soubor"),
         {QStringLiteral("standardní výpis")},
         QStringLiteral("Číslo"),
         {QStringLiteral("Druh"), QStringLiteral("Vrstva"), QStringLiteral("Specifikace")}},
        {{QStringLiteral("Nástroje"), QStringLiteral("Oblasti vlivu"), QStringLiteral("Seznam oblastí...")},
         QStringLiteral("Oblasti vlivu"),
         {QStringLiteral("starndardní výpis A4")},
         QStringLiteral("Název"),
         {QStringLiteral("Název"), QStringLiteral("Výměra [m2]")}},
        {{QStringLiteral("Nástroje"), QStringLiteral("Archiv"), QStringLiteral("Archiv akcí ...")},
         QStringLiteral("Archiv akcí"),
         {QStringLiteral("standardní výpis A4")},
         QStringLiteral("Název operace"),
         {QStringLiteral("Číslo akce"), QStringLiteral("Název operace"), QStringLiteral("Datum a čas provedení")}},
        {{QStringLiteral("Nástroje"), QStringLiteral("Archiv"), QStringLiteral("Archiv změn ...")},
         QStringLiteral("Archiv změn"),
         {QStringLiteral("výpis akce A4 na výšku"), QStringLiteral("standardní výpis A4 na šířku")},
         QStringLiteral("Tabulka"),
         {QStringLiteral("Tabulka"), QStringLiteral("Stav záznamu"), QStringLiteral("Název operace")}},
    };
    return cases;
}

TEST(ReportTemplatesJourney, TheListsAFileFillsPrintThroughTheirFactoryTemplatesToPdf)
{
    TJourney j;
    QList<TListSeen> seen(ListCases().size());
    QStringList madeSeen;
    QStringList problems;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        // The area drawn in a square left of the middle of the view, a tenth
        // of it across.
        auto sectors = J.UntilTrue(QStringLiteral("the commands of the areas of influence"), [] {
            return TJourney::MenuItem({QStringLiteral("Nástroje"), QStringLiteral("Oblasti vlivu"),
                                       QStringLiteral("Nová oblast")}) != nullptr;
        });
        co_await sectors;
        const TMapRectF view = TJourney::ActiveMapWindow()->GetProjection()->Rect();
        const double side = std::abs(view.P2.Y - view.P1.Y) / 10;
        const double y = (view.P1.Y + view.P2.Y) / 2 - side, x = (view.P1.X + view.P2.X) / 2;
        auto area = journey::CreateAreaOfInfluence(
            J, QStringLiteral("Sever"),
            {TMapCoordF(y + side * 0.1, x + side * 0.1), TMapCoordF(y + side * 0.9, x + side * 0.1),
             TMapCoordF(y + side * 0.9, x + side * 0.9), TMapCoordF(y + side * 0.1, x + side * 0.9)});
        co_await area;
        // A node of the network drawn by hand, its record confirmed.
        auto nodeLevel =
            journey::MakeAccidentLevelActive(J, {QStringLiteral("Liniová síť QXU"), QStringLiteral("1 Uzly")}, 1);
        co_await nodeLevel;
        auto node = journey::CreateObjectByHand(J, {TMapCoordF(740100, 1045300)},
                                                {{QStringLiteral("NumberEdi"), QStringLiteral("1")}}, madeSeen);
        co_await node;
        auto drawn = J.UntilTrue(QStringLiteral("the node in the file"),
                                 [] { return journey::ActiveObjectCount() > 0; }, 10000);
        co_await drawn;
        for (int i = 0; i < ListCases().size(); ++i) {
            auto printed = PrintList(J, ListCases()[i], i + 1, seen[i]);
            co_await printed;
        }
        problems = J.LogProblems();
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    for (int i = 0; i < ListCases().size(); ++i) {
        const TListCase& l = ListCases()[i];
        const TListSeen& s = seen[i];
        SCOPED_TRACE(l.Title.toStdString());
        ASSERT_GT(s.Rows, 0) << madeSeen.join(u'|').toStdString();
        EXPECT_FALSE(s.FirstValue.isEmpty()) << "no column " << l.Column.toStdString() << " in "
                                             << s.Headings.join(u'|').toStdString();
        EXPECT_TRUE(s.Messages.join(QString()).trimmed().isEmpty()) << s.Messages.join(u'\n').toStdString();
        ASSERT_EQ(s.Printed.size(), l.Templates.size());
        for (const TPrinted& p : s.Printed) {
            SCOPED_TRACE(p.Template.toStdString());
            ASSERT_TRUE(QFileInfo(p.File).size() > 0);
            EXPECT_EQ(karbo::test::PdfPages(p.File), p.Pages);
            const QString text = journey::PdfWords(p.File);
            EXPECT_TRUE(text.contains(l.Title)) << text.left(300).toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Strana 1 z %1").arg(p.Pages))) << text.left(300).toStdString();
            EXPECT_EQ(p.Records, s.Rows);
            EXPECT_TRUE(text.contains(s.FirstValue)) << s.FirstValue.toStdString() << " in " << text.left(300).toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("[Název seznamu]")));
            for (const QString& h : l.Headings)
                EXPECT_TRUE(text.contains(QLatin1Char(' ') + h + QLatin1Char(' '))) << h.toStdString();
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace reporttemplatesjourney
