// The print preview window offscreen over a template and the records of a
// real table: its page and zoom controls, the view kept on its middle point,
// the print dialog it prepares, its placement, and its class functions with
// what they write to the disk and show.
#include "kernel/print/PrintPreview.h"

#include "PrintTestSupport.h"
#include "ReportSourceWorld.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/services/MapGUI.h"
#include "support/EmptyRegistry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "support/ShownMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <utility>

namespace printpreviewtest {

using namespace printtest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// An A4 template with a record's name and a map area named "Map".
TTemplateCfg Template()
{
    TTemplateCfg t;
    // The margins of 10 leave a branch of 190 by 277 on the 210 by 297 page. The "Nazev" field
    // puts each record's name on its page, so printed text tells which record a page came from.
    // The "Map" area is 150 by 100, the size the last test expects back.
    t.Make(tacPrivate, u("Přehled"),
           u("<report_file version=\"4\"><size><width>210</width><height>297</height></size>"
             "<margins><left>10</left><top>10</top><right>10</right><bottom>10</bottom></margins>"
             "<paper-size>9</paper-size><orientation>1</orientation><branches>"
             "<branch type=\"2\"><size><width>190</width><height>277</height></size><components>"
             "<component type=\"3\"><position><left>5</left><top>5</top></position>"
             "<size><width>120</width><height>10</height></size><field_name>Nazev</field_name></component>"
             "<component type=\"4\"><position><left>5</left><top>30</top></position>"
             "<size><width>150</width><height>100</height></size><canvas_name>Map</canvas_name></component>"
             "</components></branch></branches></report_file>"));
    return t;
}

// Tests that need fewer records take the front of this list, so mid(0, 1) is just the first name,
// and pages come in this order.
const QStringList Three{u("Srážka Alfa"), u("Srážka Beta"), u("Srážka Gama")};

// The shared resources with their printer pinned as the report printer, and
// dialogs answered by the test.
struct TPreviewWorld
{
    // The printer belongs to Res and is only borrowed here. It writes PDF at a fixed resolution
    // and A4 layout, so page results don't depend on a printer installed on the machine.
    explicit TPreviewWorld(const QStringList& Names) : Source(Names)
    {
        Printer = Res.Printer();
        Printer->setOutputFormat(QPrinter::PdfFormat);
        Printer->setResolution(150);
        Printer->setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
        SetReportPrinter(Printer);
        // Answer is looked up at each dialog, not now, so a test can set it after building the
        // world. While it is empty every dialog counts as rejected. The handler holds this
        // object's address, so it must not outlive the world.
        TAplikRes::ExecDialog = [this](QDialog& D) { return Answer ? Answer(D) : int(QDialog::Rejected); };
    }
    // The body runs before the members are destroyed, so neither the static handler nor the report
    // printer still points into this world when Res and Answer go.
    ~TPreviewWorld()
    {
        TAplikRes::ExecDialog = FSavedExec;
        SetReportPrinter(nullptr);
    }
    // The form is sized and shown before the report is opened, so its scroll area already has real
    // dimensions. It works over this world's table, and tests declare it after the world so that
    // it is destroyed first.
    std::unique_ptr<TfrmPrintPreview> Open()
    {
        auto form = std::make_unique<TfrmPrintPreview>();
        form->resize(800, 600);
        form->show();
        form->Open(Template(), Source.Table, {});
        return form;
    }

    TAplikRes Res;
    QPrinter* Printer = nullptr;
    TReportSource Source;
    std::function<int(QDialog&)> Answer;

private:
    // This initializer runs before the constructor's body, so it holds the handler from before
    // line-up of the test's own one, and the destructor can put it back.
    std::function<int(QDialog&)> FSavedExec = TAplikRes::ExecDialog;
};

// Which of the four page commands are enabled: first, prior, next, last.
QString PageButtons(const TfrmPrintPreview& F)
{
    QString s;
    for (QAction* a : {F.actFirstPage, F.actPriorPage, F.actNextPage, F.actLastPage})
        s += a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

// Both class functions must return false and show the warning once each, hence the same text twice
// in one list, and the save must leave no file behind.
TEST(PrintPreview, AnEmptySourceIsRefusedWithAWarning)
{
    TPreviewWorld w({});
    TShownMessages shown;
    EXPECT_FALSE(TfrmPrintPreview::Execute(Template(), w.Source.Table, {}));
    const QString file = w.Source.Dir.file(u("prazdna.pdf"));
    EXPECT_FALSE(TfrmPrintPreview::SaveToFile(Template(), w.Source.Table, file, {}));
    EXPECT_EQ(shown.Texts, (QStringList{u("Sestava je prázdná"), u("Sestava je prázdná")}));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(PrintPreview, ThePageControlsFollowThePageShown)
{
    // Each record fills one page, so three records give a label counting to 3.
    TPreviewWorld w(Three);
    const auto form = w.Open();
    EXPECT_EQ(form->windowTitle(), u("Náhled tiskové sestavy Přehled"));
    EXPECT_EQ(form->PageLabel(), u("1/3"));
    EXPECT_EQ(PageButtons(*form), u("0011"));
    form->actNextPage->trigger();
    EXPECT_EQ(form->PageLabel(), u("2/3"));
    EXPECT_EQ(PageButtons(*form), u("1111"));
    form->actLastPage->trigger();
    EXPECT_EQ(form->PageLabel(), u("3/3"));
    EXPECT_EQ(PageButtons(*form), u("1100"));
    form->actFirstPage->trigger();
    EXPECT_EQ(form->PageLabel(), u("1/3"));
}

TEST(PrintPreview, TheZoomStopsAtItsEndSteps)
{
    TPreviewWorld w(Three.mid(0, 1));
    const auto form = w.Open();
    EXPECT_EQ(form->ZoomBox()->currentText(), u("100%"));
    // 1600 is the largest step and 10 the smallest. The neighbours reached from them are 1200 and
    // 25, so a move goes to the next step in the list and not by a fixed amount.
    form->SetZoomPercent(1600);
    EXPECT_FALSE(form->actZoomIn->isEnabled());
    EXPECT_TRUE(form->actZoomOut->isEnabled());
    // The wheel up over the page has no larger step to go to.
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the zoom can be checked on the next line, and the
    // event may live on the stack.
    QApplication::sendEvent(form->Report(), &up);
    EXPECT_EQ(form->ZoomPercent(), 1600);
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->Report(), &down);
    EXPECT_EQ(form->ZoomPercent(), 1200);
    form->SetZoomPercent(10);
    EXPECT_FALSE(form->actZoomOut->isEnabled());
    EXPECT_TRUE(form->actZoomIn->isEnabled());
    form->actZoomIn->trigger();
    EXPECT_EQ(form->ZoomPercent(), 25);
}

TEST(PrintPreview, ZoomingKeepsThePointInTheMiddle)
{
    TPreviewWorld w(Three.mid(0, 1));
    const auto form = w.Open();
    QScrollBar* h = form->ReportBox()->horizontalScrollBar();
    QScrollBar* v = form->ReportBox()->verticalScrollBar();
    const QSize client = form->ReportBox()->viewport()->size();
    // Finds the report point under the middle of the viewport in unzoomed units: scroll offset
    // plus half the viewport, less the report's own offset, divided by the zoom. With scroll 300,
    // height 580, offset 20 and zoom 1 that is (300 + 290 - 20) / 1 = 570.
    const auto middle = [&] {
        return QPointF(h->value() + client.width() / 2.0 - form->Report()->x(),
                       v->value() + client.height() / 2.0 - form->Report()->y()) /
               double(form->Report()->Zoom());
    };
    // A third of the way down keeps the view off both ends of the scroll bar, where clamping could
    // move the middle point.
    v->setValue(v->maximum() / 3);
    const QPointF before = middle();
    form->SetZoomPercent(150);
    // The tolerances below divide by 1.5, so they mean something only if this zoom was really
    // reached.
    ASSERT_EQ(form->ZoomPercent(), 150);
    const QPointF after = middle();
    // Within the percent the middle point is kept to.
    EXPECT_NEAR(after.y(), before.y(), (form->Report()->height() + 40) / 100.0 / 1.5 + 1);
    // One percent of the zoomed width plus 40, brought back to unzoomed units, plus one unit for
    // rounding: a width of 1200 allows 1240 / 100 / 1.5 + 1, about 9.3.
    EXPECT_NEAR(after.x(), before.x(), (form->Report()->width() + 40) / 100.0 / 1.5 + 1);
}

struct TDialogCase
{
    const char* name;
    int Records;
    bool Selection;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const TDialogCase& c, std::ostream* os) { *os << c.name; }

class PrintPreviewDialog : public testing::TestWithParam<TDialogCase>
{
};

TEST_P(PrintPreviewDialog, OffersTheRecordsPages)
{
    const TDialogCase& c = GetParam();
    TPreviewWorld w(Three.mid(0, c.Records));
    const auto form = w.Open();
    bool asked = false;
    w.Answer = [&](QDialog& D) {
        auto* dialog = qobject_cast<QPrintDialog*>(&D);
        // An ASSERT returns void and would not compile in a lambda returning int, so the null case
        // is checked and then left by hand.
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return int(QDialog::Rejected);
        asked = true;
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_EQ(dialog->testOption(QAbstractPrintDialog::PrintSelection), c.Selection);
        EXPECT_EQ(dialog->minPage(), 1);
        EXPECT_EQ(dialog->maxPage(), c.Records);
        EXPECT_EQ(dialog->printer()->fromPage(), 1);
        EXPECT_EQ(dialog->printer()->toPage(), c.Records);
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(form->PrintPages());
    // The checks sit inside the answer, so without this a dialog that never opened would pass
    // unnoticed.
    EXPECT_TRUE(asked);
}

INSTANTIATE_TEST_SUITE_P(Records, PrintPreviewDialog,
                         testing::Values(TDialogCase{"OneRecordNoSelection", 1, false},
                                         TDialogCase{"ThreeRecordsWithSelection", 3, true}));

TEST(PrintPreview, ThePrintDialogsRangeReachesThePaper)
{
    TPreviewWorld w(Three);
    const auto form = w.Open();
    const QString file = w.Source.Dir.file(u("rozsah.pdf"));
    w.Printer->setOutputFileName(file);
    w.Answer = [](QDialog& D) {
        auto* dialog = qobject_cast<QPrintDialog*>(&D);
        dialog->printer()->setPrintRange(QPrinter::PageRange);
        // Pages count from 1 while the list counts from 0, so pages 2 and 3 carry Three[1] and
        // Three[2].
        dialog->printer()->setFromTo(2, 3);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(form->PrintPages());
    const QStringList pages = PdfPageTexts(file);
    // Stops here on a wrong count, since the next lines index both pages.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(Three[1]));
    EXPECT_TRUE(pages[1].contains(Three[2]));
}

TEST(PrintPreview, ThePlacementKeysRoundTrip)
{
    TPreviewWorld w(Three.mid(0, 1));
    TMemIniFile ini;
    {
        const auto form = w.Open();
        // The zoom is set before the scroll positions because a scroll bar clamps values to its
        // range, and the range grows with the zoom.
        form->SetZoomPercent(250);
        form->ReportBox()->horizontalScrollBar()->setValue(120);
        form->ReportBox()->verticalScrollBar()->setValue(340);
        form->FormStorage.OnSavePlacement(ini, u("frmPrintPreview"));
    }
    // The defaults differ from the expected values, so a key that was not written fails the check.
    EXPECT_EQ(ini.ReadString(u("frmPrintPreview"), u("Report\\Zoom"), QString()), u("250"));
    EXPECT_EQ(ini.ReadInteger(u("frmPrintPreview"), u("Report\\HorzPosition"), 0), 120);
    EXPECT_EQ(ini.ReadInteger(u("frmPrintPreview"), u("Report\\VertPosition"), 0), 340);
    // The first form is already destroyed, so the settings can reach this one only through ini.
    const auto again = w.Open();
    again->FormStorage.OnRestorePlacement(ini, u("frmPrintPreview"));
    EXPECT_EQ(again->ZoomPercent(), 250);
    EXPECT_EQ(again->ReportBox()->horizontalScrollBar()->value(), 120);
    EXPECT_EQ(again->ReportBox()->verticalScrollBar()->value(), 340);
}

TEST(PrintPreview, AFailedPrintIsShownAndAnswersFalse)
{
    TPreviewWorld w(Three);
    const QString file = w.Source.Dir.file(u("chyba.pdf"));
    w.Printer->setOutputFileName(file);
    TShownMessages shown;
    // Throws at the first component the print hands over. The exception must end as one shown
    // message and a false result, with no file left.
    const TReportComponentDrawEvent raise = [](TcrCustomReport*, TrCustomBranch*, TrCustomComponent*, const void*) {
        throw Exception(u("Mapa nejde nakreslit"));
    };
    EXPECT_FALSE(TfrmPrintPreview::Print(Template(), w.Source.Table, raise));
    EXPECT_EQ(shown.Texts, QStringList{u("Mapa nejde nakreslit")});
    EXPECT_FALSE(QFileInfo::exists(file));
    // Without the failure the same call prints every page.
    EXPECT_TRUE(TfrmPrintPreview::Print(Template(), w.Source.Table, {}));
    EXPECT_EQ(PdfPages(file), 3);
}

namespace {

class TCountingGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    void RefreshControls() override { ++Refreshes; }
    int Refreshes = 0;
};

class TGuiRegistry : public TEmptyRegistry
{
public:
    // Returns the same object each time, so the count adds up over all calls made through the
    // registry.
    IMapGUIPtr GetGUI() const override { return Gui; }
    std::shared_ptr<TCountingGui> Gui = std::make_shared<TCountingGui>();
};

} // namespace

TEST(PrintPreview, TheMainWindowsCommandsAreJudgedAgainWhenThePreviewOrItsPrintEnds)
{
    TPreviewWorld w(Three);
    const auto registry = std::make_shared<TGuiRegistry>();
    const std::shared_ptr<TCountingGui> gui = registry->Gui;
    // Installs the test registry in the global and keeps the former one, which the guard puts back
    // however the test ends.
    const IMapInterfacePtr saved = std::exchange(Map, registry);
    const auto back = qScopeGuard([saved] { Map = saved; });
    // The preview closed by its user.
    QTimer close;
    // Execute blocks in its own event loop, so the closing has to come from a timer. It repeats
    // because a tick may come before the preview is the active modal window, and such a tick does
    // nothing.
    close.setInterval(20);
    QObject::connect(&close, &QTimer::timeout, [] {
        if (auto* preview = qobject_cast<TfrmPrintPreview*>(QApplication::activeModalWidget()))
            preview->reject();
    });
    close.start();
    TfrmPrintPreview::Execute(Template(), w.Source.Table, {});
    close.stop();
    EXPECT_EQ(gui->Refreshes, 1);
    w.Printer->setOutputFileName(w.Source.Dir.file(u("tisk.pdf")));
    EXPECT_TRUE(TfrmPrintPreview::Print(Template(), w.Source.Table, {}));
    // The count is never reset: closing the preview made it 1 and the print adds exactly one more.
    EXPECT_EQ(gui->Refreshes, 2);
}

TEST(PrintPreview, SavesThePagesOfAClassCall)
{
    TPreviewWorld w(Three.mid(0, 2));
    const QString file = w.Source.Dir.file(u("sestava.pdf"));
    int drawn = 0;
    const TReportComponentDrawEvent draw = [&drawn](TcrCustomReport*, TrCustomBranch*, TrCustomComponent* C,
                                                    const void* Rec) {
        // Counts only canvas components that come with a record. The template has one map area, so
        // two records give 2, and the name field adds nothing.
        drawn += C->ComponentType() == rctCanvas && Rec ? 1 : 0;
    };
    ASSERT_TRUE(TfrmPrintPreview::SaveToFile(Template(), w.Source.Table, file, draw));
    EXPECT_EQ(PdfPages(file), 2);
    EXPECT_EQ(drawn, 2);
    TShownMessages shown;
    // An extension with no matching format is refused with a single message that names the file.
    EXPECT_FALSE(TfrmPrintPreview::SaveToFile(Template(), w.Source.Table, w.Source.Dir.file(u("x.abc")), {}));
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(u("x.abc")));
}

TEST(PrintPreview, TheSaveFilterEndsWithPdf)
{
    TPreviewWorld w(Three.mid(0, 1));
    const auto form = w.Open();
    QString filter;
    // Reads the filter while the dialog is being asked, then rejects it, so SaveAs returns false.
    w.Answer = [&filter](QDialog& D) {
        if (auto* dialog = qobject_cast<TFileDialog*>(&D))
            filter = dialog->Filter();
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(form->SaveAs());
    EXPECT_TRUE(filter.endsWith(u("Soubor Adobe PDF|*.pdf|"))) << filter.toStdString();
    EXPECT_TRUE(filter.contains(u("*.emf"))) << filter.toStdString();
}

TEST(PrintPreview, GivesTheSizeOfTheMapArea)
{
    // The size comes from the template alone, so an empty table is enough. A name the template
    // lacks gives false.
    TPreviewWorld w({});
    double width = 0, height = 0;
    EXPECT_TRUE(TfrmPrintPreview::GetCanvasSize(Template(), u("Map"), width, height));
    EXPECT_DOUBLE_EQ(width, 150);
    EXPECT_DOUBLE_EQ(height, 100);
    EXPECT_FALSE(TfrmPrintPreview::GetCanvasSize(Template(), u("Legenda"), width, height));
}

} // namespace printpreviewtest
