// The report service as the browsers reach it: the viewer printing a list
// on a PDF printer and exporting after printing, the drawing areas of
// database reports on the design surface and on the pages, and the
// templates offered for new reports from the real template table.
#include "kernel/base/AnsiText.h"
#include "kernel/controls/Resources.h"
#include "kernel/print/dbreport/DbReport.h"
#include "kernel/print/dbreport/DbReportExport.h"
#include "kernel/print/dbreport/FastReportDlg.h"
#include "kernel/print/dbreport/FrCanvas.h"

#include "DbReportWorld.h"
#include "../PrintTestSupport.h"
#include "../ReportSourceWorld.h"
#include "kernel/controls/CommonDialogs.h"
#include "support/ShownMessages.h"
#include "support/TemplateWorld.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

namespace fastreportdlgtest {

using namespace printtest;
using namespace dbreportworld;

// The name given here is the same literal as the value of the variable in Args, so an expectation
// on "Seznam nehod" in a page or an export cannot tell which of the two it came from.
TTemplateCfg Template(const QString& Data)
{
    TTemplateCfg t;
    t.Make(tacCommon, QStringLiteral("Seznam nehod"), Data);
    return t;
}

// Builds the smallest set of arguments a viewer needs: the data source and one application
// variable. The variable's second text is the name under which the designer test later finds it
// among the offered fields.
TfrReportArgs Args(const IidaDataSourcePtr& Source)
{
    TfrReportArgs a;
    a.DataSource = Source;
    a.AppVariables = {{QStringLiteral("Seznam"), QStringLiteral("Název seznamu"), QStringLiteral("Seznam nehod")}};
    return a;
}

// Stands in for the print dialog, so that PrintReport runs without a user, and counts how often
// the dialog was asked for.
class FastReportViewerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The hook is static while the lambda holds a pointer to this fixture, so it may not
        // outlive the test; TearDown takes it away again.
        TFastReportViewer::ExecPrintDialog = [this](QPrinter&) {
            ++PrintDialogs;
            return true;
        };
    }
    void TearDown() override
    {
        TFastReportViewer::ExecPrintDialog = nullptr;
        // The drawing callbacks are static as well, and a test's callbacks capture its locals by
        // reference. Clearing them here keeps a later report from calling into a finished test.
        TfrCanvasView::SetCallbacks(nullptr, nullptr);
    }
    int PrintDialogs = 0;
};

TEST_F(FastReportViewerTest, AListOfAHundredRecordsPrintsOnAPdfPrinterPageByPage)
{
    TReportSource source(Names(100));
    // The viewer is not handed this printer as an argument. The test relies on the printout
    // landing in the file named on it, so the printer is created and given its file name before
    // PrintReport runs.
    TPinnedPrinter printer;
    karbo::test::TempDir dir;
    const QString file = dir.path() + QStringLiteral("/seznam.pdf");
    printer.Printer.setOutputFileName(file);
    TFastReportViewer viewer(Template(ListTemplate()), Args(source.Table));
    viewer.Prepare();
    ASSERT_TRUE(viewer.PrintReport());
    EXPECT_EQ(PrintDialogs, 1);
    EXPECT_EQ(karbo::test::PdfPages(file), 5);
    const QStringList pages = karbo::test::PdfPageTexts(file);
    ASSERT_EQ(pages.size(), 5);
    // The title counts once over the whole printout, while the page header checked in the loop
    // below has to stand on each of the five pages.
    EXPECT_EQ(pages.join(QString()).count(QStringLiteral("Seznam nehod")), 1);
    // Starts below the first valid position, so a name found at position 0 would still pass.
    qsizetype last = -1;
    // The form feed between the pages keeps a name from being matched across a page break.
    const QString all = pages.join(QStringLiteral("\f"));
    for (const QString& name : Names(100)) {
        const qsizetype at = all.indexOf(name);
        // Strictly growing positions prove presence and order together. A missing name gives -1,
        // which is never greater than the previous position, so it fails here too.
        ASSERT_GT(at, last) << name.toStdString();
        last = at;
    }
    for (int p = 0; p < 5; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Hlavička sestavy"))) << p;
        const QStringList lines = pages[p].split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        // The page number is the last line of the page that is not blank, whatever empty lines the
        // text extraction adds after it. Page index 0 has to end with "1" and index 4 with "5".
        QString lastLine;
        for (const QString& l : lines)
            if (!l.trimmed().isEmpty())
                lastLine = l.trimmed();
        EXPECT_EQ(lastLine, QString::number(p + 1)) << p;
    }
}

TEST_F(FastReportViewerTest, APrintThatCannotStartSaysWhy)
{
    TReportSource source(Names(3));
    TPinnedPrinter printer;
    // The folder does not exist, so the PDF file cannot be created and the print has to fail at
    // its start.
    printer.Printer.setOutputFileName(QStringLiteral("/nonexistent-folder/seznam.pdf"));
    TFastReportViewer viewer(Template(ListTemplate()), Args(source.Table));
    viewer.Prepare();
    // The collector has to exist before PrintReport, because the message is shown inside that
    // call.
    TShownMessages shown;
    EXPECT_FALSE(viewer.PrintReport());
    ASSERT_EQ(shown.Texts.size(), 1);
    // Only the beginning and the reason are compared; what stands between them is left open.
    EXPECT_TRUE(shown.Texts[0].startsWith(QStringLiteral("Tisk na tiskárnu")));
    EXPECT_TRUE(shown.Texts[0].contains(QStringLiteral(": soubor /nonexistent-folder/seznam.pdf nelze zapsat.")))
        << shown.Texts[0].toStdString();
}

TEST_F(FastReportViewerTest, PrintingWithTheTextTypeHandsTheCallbackTheTextExport)
{
    TReportSource source(Names(5));
    TPinnedPrinter printer;
    karbo::test::TempDir dir;
    printer.Printer.setOutputFileName(dir.path() + QStringLiteral("/x.pdf"));
    TfrReportArgs args = Args(source.Table);
    QStringList names;
    QByteArray stream;
    // Both results are captured by reference, so they are declared before the viewer and outlive
    // it. The callback and the type are filled in before the viewer is built, because the viewer
    // gets the arguments in its constructor.
    args.ExportAfterPrint = [&](const QString& Name, const QByteArray& Stream) {
        names.append(Name);
        stream = Stream;
    };
    args.ExportType = fretTXT;
    TFastReportViewer viewer(Template(ListTemplate()), args);
    viewer.Prepare();
    ASSERT_TRUE(viewer.PrintReport());
    EXPECT_EQ(names, QStringList{QStringLiteral("Seznam nehod")});
    // The expected bytes come from exporting the viewer's own report directly, after printing. The
    // callback must therefore receive exactly what ExportDbReport gives for the same prepared
    // report.
    EXPECT_EQ(stream, ExportDbReport(*viewer.Report(), fretTXT));
    // The text export is in the ANSI code page and ends its lines with CR LF, so it is decoded
    // before the search.
    EXPECT_TRUE(AnsiDecode(stream).contains(QStringLiteral("Nehoda 005\r\n")));
}

TEST_F(FastReportViewerTest, AnExportThatFailsAfterPrintingIsReportedAndNotHandedOn)
{
    TReportSource source(Names(2));
    TPinnedPrinter printer;
    karbo::test::TempDir dir;
    const QString file = dir.path() + QStringLiteral("/tisk.pdf");
    printer.Printer.setOutputFileName(file);
    TfrReportArgs args = Args(source.Table);
    int exports = 0;
    args.ExportAfterPrint = [&](const QString&, const QByteArray&) { ++exports; };
    // A type no export knows makes the export raise.
    args.ExportType = TfrExportType(42);
    TShownMessages shown;
    TFastReportViewer viewer(Template(ListTemplate()), args);
    viewer.Prepare();
    // The result speaks of the printing only: it stays true although the export raised, and the
    // failure reaches the user as a message instead.
    EXPECT_TRUE(viewer.PrintReport());
    EXPECT_EQ(exports, 0);
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts.first().contains(QStringLiteral("Neznámý typ exportu sestavy")))
        << shown.Texts.first().toStdString();
    // The printout stands.
    EXPECT_EQ(karbo::test::PdfPages(file), 1);
}

TEST_F(FastReportViewerTest, ACancelledPrintDialogPrintsAndExportsNothing)
{
    TReportSource source(Names(2));
    TPinnedPrinter printer;
    // Replaces the hook set in SetUp for this test alone; TearDown clears whichever hook is in
    // place. The printer gets no file name, since nothing may be printed.
    TFastReportViewer::ExecPrintDialog = [](QPrinter&) { return false; };
    TfrReportArgs args = Args(source.Table);
    int exports = 0;
    args.ExportAfterPrint = [&](const QString&, const QByteArray&) { ++exports; };
    TFastReportViewer viewer(Template(ListTemplate()), args);
    viewer.Prepare();
    EXPECT_FALSE(viewer.PrintReport());
    EXPECT_EQ(exports, 0);
}

// One run of the viewer's export: the file chosen in the dialog, and either the first bytes of the
// written file or the message shown in its place.
struct TViewerExportCase
{
    // Becomes part of the test's name through PrintTo and PrintToStringParamName, so it has to be
    // unique and made of letters, digits or underscores.
    const char* Name;
    QString File;
    QByteArray Start; // what the written file starts with; empty: none written
    QString Message;
};
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of the struct.
void PrintTo(const TViewerExportCase& c, std::ostream* os) { *os << c.Name; }

class ViewerExports : public FastReportViewerTest, public testing::WithParamInterface<TViewerExportCase>
{
};

TEST_P(ViewerExports, TheViewersExportWritesTheTypeTheChosenExtensionNames)
{
    const TViewerExportCase& c = GetParam();
    TReportSource source(Names(3));
    karbo::test::TempDir dir;
    const QString file = dir.path() + u'/' + c.File;
    TAplikRes res;
    // ExecDialog is static and the fixture does not restore it, so the test keeps the old value
    // and puts it back itself.
    const auto previous = TAplikRes::ExecDialog;
    QStringList filters;
    // Plays the user in the file dialog: notes the offered filter, chooses the file and accepts.
    // The cast holds only as long as the export opens a TFileDialog; the check for exactly one
    // filter shows that no second dialog came up.
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TFileDialog&>(d);
        filters << dialog.Filter();
        dialog.selectFile(file);
        return int(QDialog::Accepted);
    };
    TShownMessages shown;
    TFastReportViewer viewer(Template(ListTemplate()), Args(source.Table));
    viewer.Prepare();
    viewer.ExportClick();
    // Restored before the first ASSERT, because a failing ASSERT leaves the test at once and would
    // leave behind a hook that refers to dead locals.
    TAplikRes::ExecDialog = previous;
    ASSERT_EQ(filters.size(), 1);
    for (const char* ext : {"*.pdf", "*.csv", "*.html", "*.rtf", "*.docx", "*.xlsx", "*.txt"})
        EXPECT_TRUE(filters.first().contains(QLatin1String(ext))) << ext;
    QFile written(file);
    // Without an expected start the export has to be refused: no file appears, and the message
    // compared below explains why. A successful export shows no message at all.
    if (c.Start.isEmpty()) {
        EXPECT_FALSE(written.exists());
    } else {
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith(c.Start));
    }
    EXPECT_EQ(shown.Texts, c.Message.isEmpty() ? QStringList() : QStringList{c.Message});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerExports,
    testing::Values(TViewerExportCase{"Pdf", QStringLiteral("seznam.pdf"), "%PDF", QString()},
                    TViewerExportCase{"XlsxInCapitals", QStringLiteral("seznam.XLSX"), "PK", QString()},
                    TViewerExportCase{"Rtf", QStringLiteral("seznam.rtf"), "{\\rtf1", QString()},
                    TViewerExportCase{"Unsupported", QStringLiteral("seznam.bmp"), QByteArray(),
                                      QStringLiteral("Nepodporovaný typ souboru (.bmp)!")}),
    testing::PrintToStringParamName());

TEST_F(FastReportViewerTest, ThePreviewShowsTheFirstPageAndPagesThrough)
{
    TReportSource source(Names(60));
    TFastReportViewer viewer(Template(ListTemplate()), Args(source.Table));
    viewer.Prepare();
    EXPECT_EQ(viewer.lblPage->text(), QStringLiteral(" Strana 1 z 3 "));
    // ShowPage clamps its argument to the existing pages. With three pages, 5 becomes index 2 and
    // -1 becomes index 0. The index counts from 0, the label from 1.
    viewer.ShowPage(5);
    EXPECT_EQ(viewer.PageIndex(), 2);
    viewer.ShowPage(-1);
    EXPECT_EQ(viewer.PageIndex(), 0);
}

// Counts the pixels whose grey value lies in the darker half. Printed text raises the count, so a
// blank page shows up as a count near zero without comparing whole images.
int darkPixels(const QImage& Image)
{
    int dark = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            dark += qGray(Image.pixel(x, y)) < 128;
    return dark;
}

// What the user sees of the page: the viewer's page as it paints on screen,
// at the zooms the tool bar offers.
TEST_F(FastReportViewerTest, ThePreviewPaintsThePagesTextAtEveryZoom)
{
    TReportSource source(Names(3));
    TFastReportViewer viewer(Template(ListTemplate()), Args(source.Table));
    viewer.Prepare();
    viewer.show();
    auto* page = viewer.findChild<QWidget*>(QStringLiteral("PageView"));
    ASSERT_NE(page, nullptr);
    const int shown = darkPixels(page->grab().toImage());
    EXPECT_GT(shown, 200) << "the page view is blank";
    // The steps add up on the same viewer: one out, one back in and one further in. The page is
    // grabbed again after each, with a lower bound than above, because a smaller page has fewer
    // dark pixels.
    for (const char* zoom : {"actZoomOut", "actZoomIn", "actZoomIn"}) {
        viewer.findChild<QAction*>(QString::fromLatin1(zoom))->trigger();
        EXPECT_GT(darkPixels(page->grab().toImage()), 100) << zoom;
    }
}

TEST_F(FastReportViewerTest, TheDrawingAreaCallsTheCallbackOncePerRecordWithThatRecordsCopy)
{
    TReportSource source(Names(4));
    TfrReportArgs args = Args(source.Table);
    QList<int> numbers;
    QStringList identifiers;
    QSizeF size;
    const IidaDataSourcePtr table = source.Table;
    // Rec is a raw record, not an object, so its fields are read through the table that knows the
    // layout. That works only for a record of the table's own size, which is checked first.
    args.CanvasDraw = [&](QPainter&, const QRectF& Rect, const QString& Identifier, const void* Rec, int RecSize) {
        EXPECT_EQ(RecSize, table->GetRecordSize());
        numbers.append(table->GetValue(Rec, QStringLiteral("Cislo")).toInt());
        identifiers.append(Identifier);
        size = Rect.size();
    };
    // Set before Prepare, because the drawing happens while the pages are prepared; the
    // expectations below hold without anything being printed or shown.
    TfrCanvasView::SetCallbacks(args.GetCanvasNames, args.CanvasDraw);
    TFastReportViewer viewer(Template(ListTemplate(QStringLiteral("Nazev"), true)), args);
    viewer.Prepare();
    // Four records give four calls in record order. A second drawing pass, or a callback always
    // given the same record, would change this list.
    EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(identifiers, QStringList(4, QStringLiteral("Mapa")));
    // The rectangle has the size of the area in the template, 40 by 8 mm, in pixels at the
    // resolution of the report's pages and not of the screen.
    EXPECT_EQ(size, QSizeF(MmToPixels(TdbReport::PageDpi, 40), MmToPixels(TdbReport::PageDpi, 8)));
}

// --- the drawing area ----------------------------------------------------------------

struct TLookCase
{
    const char* Name;
    QString Identifier;
    QSize Size; // pixels at 96 dpi
    // The font size the drawing should settle on. Fits is false where the text overflows the area
    // even at that size.
    int ExpectedSize;
    bool Fits;
};
void PrintTo(const TLookCase& c, std::ostream* os) { *os << c.Name; }

class CanvasLook : public testing::TestWithParam<TLookCase>
{
};

// Puts one drawing area of the given pixel size on a detail branch of 200 by 200 mm, about 756
// pixels each way at 96 dpi, so the sizes used here fit inside. Returns null when the added
// component is not a TfrCanvasView, which the callers assert.
TfrCanvasView* NewCanvas(TdbReport& Report, QSize Pixels)
{
    Report.SetDpi({96, 96});
    TrCustomBranch* b = Report.BranchAdd(rbtDetail);
    b->SetSizeMm(200, 200);
    auto* canvas = dynamic_cast<TfrCanvasView*>(b->ComponentAdd(rctCanvas));
    if (canvas) {
        // The size properties are in millimetres, so the pixels are converted at the resolution
        // set above: 500 pixels at 96 dpi are about 132.3 mm.
        canvas->SetProperties(pkWidth, PixelsToMm(Pixels.width(), 96));
        canvas->SetProperties(pkHeight, PixelsToMm(Pixels.height(), 96));
    }
    return canvas;
}

TEST_P(CanvasLook, TheDesignShowsTheIdentifierAtTheLargestSizeThatFits)
{
    const TLookCase& c = GetParam();
    TdbReport report;
    TfrCanvasView* canvas = NewCanvas(report, c.Size);
    ASSERT_NE(canvas, nullptr);
    canvas->SetProperties(pkCanvasName, c.Identifier);
    QImage image = WhiteImage(800, 800, 96);
    {
        QPainter p(&image);
        canvas->PrintTo(&p, rpmWizard);
    }
    // The Last values are recorded by PrintTo, so they can be read only after the drawing above.
    EXPECT_EQ(canvas->LastFontSize(), c.ExpectedSize);
    EXPECT_EQ(canvas->LastText(), c.Identifier.isEmpty() ? QStringLiteral("None") : c.Identifier);
    EXPECT_EQ(canvas->LastTextColor(),
              c.Identifier.isEmpty() ? QColor(0xF4, 0xE1, 0xBB) : QColor(0xE0, 0xA9, 0x30));
    const QRect text = canvas->LastTextRect();
    const QSize area = canvas->GetDrawSize();
    EXPECT_EQ(text.width() <= area.width() && text.height() <= area.height(), c.Fits);
    // Centred with whole halves.
    EXPECT_EQ(text.left(), area.width() - area.width() / 2 - text.width() / 2);
    // Each half is cut to a whole pixel by itself. An area 41 high with text 20 high gives 41 - 20
    // - 10 = 11, where halving the difference would give 10.
    EXPECT_EQ(text.top(), area.height() - area.height() / 2 - text.height() / 2);
}

// The sizes run from 48 down to 9. The long identifier does not fit into 60 by 20 pixels even at
// 9; the size then stays at 9 and the text overflows instead of shrinking on.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasLook,
    testing::Values(TLookCase{"EmptyShowsNone", QString(), QSize(500, 300), 48, true},
                    TLookCase{"ShortAtFullSize", QStringLiteral("M"), QSize(500, 300), 48, true},
                    TLookCase{"LongStaysAtNine", QStringLiteral("Velmi dlouhý identifikátor kreslící plochy"),
                              QSize(60, 20), 9, false}),
    testing::PrintToStringParamName());

TEST(CanvasView, InFortyPixelsTheSizeShrinksToTheFirstThatFits)
{
    TdbReport report;
    TfrCanvasView* canvas = NewCanvas(report, QSize(500, 40));
    ASSERT_NE(canvas, nullptr);
    canvas->SetProperties(pkCanvasName, QStringLiteral("Mapa"));
    QImage image = WhiteImage(800, 800, 96);
    QPainter p(&image);
    canvas->PrintTo(&p, rpmWizard);
    const int size = canvas->LastFontSize();
    // The exact size depends on the font's metrics, so the test asks only for a value strictly
    // between the two ends of the range and for a text that fits.
    EXPECT_LT(size, 48);
    EXPECT_GT(size, 9);
    EXPECT_LE(canvas->LastTextRect().height(), 40);
    EXPECT_LE(canvas->LastTextRect().width(), 500);
}

TEST(CanvasView, ANegativeHeightDrawsAsItsSize)
{
    TdbReport report;
    TfrCanvasView* canvas = NewCanvas(report, QSize(100, 100));
    ASSERT_NE(canvas, nullptr);
    // The negative height is stored as given and turns positive only when the area is drawn, so
    // PrintTo changes the component's own data. Before it MmData gives -30, after it 30.
    canvas->SetProperties(pkHeight, -30.0);
    EXPECT_FLOAT_EQ(canvas->MmData().Height, -30);
    QImage image = WhiteImage(800, 800, 96);
    QPainter p(&image);
    canvas->PrintTo(&p, rpmWizard);
    EXPECT_FLOAT_EQ(canvas->MmData().Height, 30);
    EXPECT_EQ(canvas->GetDrawSize().height(), MmToPixels(96, 30));
}

TEST(CanvasView, ACallbackThatRaisesLeavesThePainterAsItWas)
{
    TdbReport report;
    TfrCanvasView* canvas = NewCanvas(report, QSize(100, 100));
    ASSERT_NE(canvas, nullptr);
    int calls = 0;
    // Changes the transform, the pen and the clip before it raises, so each has to be restored on
    // the way out of PrintTo.
    TfrCanvasView::SetCallbacks(nullptr, [&calls](QPainter& P, const QRectF&, const QString&, const void*, int) {
        ++calls;
        P.translate(33, 44);
        P.setPen(Qt::red);
        P.setClipRect(QRect(1, 1, 2, 2));
        throw Exception(QStringLiteral("kreslení selhalo"));
    });
    QImage image = WhiteImage(400, 400, 96);
    QPainter p(&image);
    // The painter starts from a state that is not the default, which tells restoring apart from a
    // mere reset.
    p.translate(5, 6);
    p.setPen(Qt::blue);
    const QTransform before = p.worldTransform();
    EXPECT_THROW(canvas->PrintTo(&p, rpmPreview), Exception);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.worldTransform(), before);
    EXPECT_EQ(p.pen().color(), QColor(Qt::blue));
    EXPECT_FALSE(p.hasClipping());
    // This test has no fixture to clean up after it, and the callback refers to the local counter,
    // so it is removed here.
    TfrCanvasView::SetCallbacks(nullptr, nullptr);
}

TEST(CanvasView, TheCallbacksStayUntilTheNextRunSetsThem)
{
    int names = 0;
    // The comma joins both effects in one statement: the name is appended, then the call is
    // counted.
    TfrCanvasView::SetCallbacks([&names](QStringList& N) { N << QStringLiteral("Mapa"), ++names; }, nullptr);
    QStringList list;
    ASSERT_TRUE(TfrCanvasView::GetCanvasNamesCallback());
    TfrCanvasView::GetCanvasNamesCallback()(list);
    EXPECT_EQ(list, QStringList{QStringLiteral("Mapa")});
    EXPECT_FALSE(TfrCanvasView::CanvasDrawCallback());
    TfrCanvasView::SetCallbacks(nullptr, nullptr);
    EXPECT_FALSE(TfrCanvasView::GetCanvasNamesCallback());
    EXPECT_EQ(names, 1);
    EXPECT_EQ(TfrCanvasView::GetDescription(), QStringLiteral("Kreslící plocha"));
}

// --- templates and the service -------------------------------------------------------

TEST(FastReportTemplates, TheGroupsTemplatesAreOfferedCommonFirstAndReadByTheirEntry)
{
    karbo::test::TTemplateWorld world;
    const QString group = QStringLiteral("Nehody");
    // The same name is stored twice, once common and once private, so only the access tells the
    // two apart. The different texts show later which of them was read.
    ASSERT_TRUE(world.Mgr->Write(tmFastReport, group, tacCommon, QStringLiteral("Seznam"), QStringLiteral("společná"), false));
    ASSERT_TRUE(world.Mgr->Write(tmFastReport, group, tacPrivate, QStringLiteral("Seznam"), QStringLiteral("soukromá"), false));
    ASSERT_TRUE(world.Mgr->Write(tmFastReport, group, tacPrivate, QStringLiteral("Můj"), QStringLiteral("moje"), false));
    // Each entry is a prefix for the access, a backslash and the name. Common templates come
    // first, and within the private ones the order is by name: "Můj" was written last and still
    // precedes "Seznam".
    EXPECT_EQ(TfrmFastReport::TemplateEntries(group),
              (QStringList{QStringLiteral("EditCommon\\Seznam"), QStringLiteral("Edit\\Můj"),
                           QStringLiteral("Edit\\Seznam")}));
    TTemplateCfg t;
    // The prefix is matched without regard to case, and it alone decides which of the two
    // templates called "Seznam" is read.
    ASSERT_TRUE(TfrmFastReport::ReadTemplateEntry(group, QStringLiteral("EDITCOMMON\\Seznam"), t));
    EXPECT_EQ(t.Access, tacCommon);
    EXPECT_EQ(t.Data, QStringLiteral("společná"));
    ASSERT_TRUE(TfrmFastReport::ReadTemplateEntry(group, QStringLiteral("Edit\\Seznam"), t));
    EXPECT_EQ(t.Access, tacPrivate);
    EXPECT_EQ(t.Data, QStringLiteral("soukromá"));
    // An entry is refused when its template does not exist, and also when it has no backslash to
    // part the prefix from the name.
    EXPECT_FALSE(TfrmFastReport::ReadTemplateEntry(group, QStringLiteral("EditCommon\\Žádná"), t));
    EXPECT_FALSE(TfrmFastReport::ReadTemplateEntry(group, QStringLiteral("bez lomítka"), t));
}

TEST(FastReportService, RegisteringMakesTheServiceAvailable)
{
    // The service is one global pointer. The old one is taken out first, so that the check sees
    // what Register put there, and it is put back at the end.
    const IFastReportPtr old = SetFastReport(nullptr);
    TfrmFastReport::Register();
    EXPECT_NE(FastReport(), nullptr);
    SetFastReport(old);
}

TEST(FastReportService, TheDesignerOffersFurtherFieldsAndVariables)
{
    TReportSource source(Names(1));
    TfrReportArgs args = Args(source.Table);
    // The same table serves as a further source under another name, so its fields can only be told
    // apart by the prefix.
    args.OtherDataSources = {{QStringLiteral("Druhý"), source.Table}};
    const QStringList names = TfrmFastReport::ScopeFieldNames(args);
    // Entries have the form name=caption, and the fields of a further source carry its name and a
    // dot on both sides.
    EXPECT_TRUE(names.contains(QStringLiteral("Druhý.Nazev=Druhý.Název")));
    // This variable is not among the arguments, so the service offers it by itself, next to the
    // caller's own variable below.
    EXPECT_TRUE(names.contains(QStringLiteral("Název aplikace=Název aplikace")));
    EXPECT_TRUE(names.contains(QStringLiteral("Název seznamu=Název seznamu")));
    for (const QString& n : names)
        EXPECT_FALSE(n.startsWith(u' ')) << n.toStdString();
}

} // namespace fastreportdlgtest
