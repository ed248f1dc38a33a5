/*
 * Exercises TcrCustomReport against a printer that each test pins: templates saved to and loaded
 * from XML, sheet and canvas sizes, paper codes, branches with their components, and printing onto
 * images. Most tests start from a Sheet, which reads the printer and then builds an empty template
 * from it, and add branches before saving, loading or printing. Component values come from a real
 * table in Data and from state set on the report. The printer has to be in place before the report
 * is constructed, because the report takes its paper, orientation and unprintable margins from it.
 */
#include "kernel/print/CustomReport.h"

#include "PrintTestSupport.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Variants.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaSession.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <functional>
#include <memory>
#include <ostream>

namespace customreporttest {

using namespace printtest;

// An A4 portrait template with margins 10, 10, 10, 10 on a pinned A4
// printer, at 96 dpi.
struct Sheet
{
    // Declared before Report so that it is constructed first and destroyed last; the report reads
    // the printer already in its constructor.
    TPinnedPrinter Printer;
    TcrCustomReport Report;
    explicit Sheet(QPageSize::PageSizeId Paper = QPageSize::A4,
                   QPageLayout::Orientation Orientation = QPageLayout::Portrait)
        : Printer(Paper, Orientation)
    {
        // The order matters: ClearTemplate takes size, paper and orientation from the printer
        // properties that UpdatePrinter reads. The margins are set last because ClearTemplate
        // replaces them with the printer's offsets.
        Report.UpdatePrinter();
        Report.ClearTemplate();
        // Fixes the resolution of the branches, so expected pixel counts do not depend on the
        // screen.
        Report.SetDpi({96, 96});
        TrTemplateProperties t = Report.TemplateProperties();
        t.Margins = {10, 10, 10, 10};
        Report.SetTemplateProperties(t);
    }
};

// Two branches of three components each.
void Fill(TcrCustomReport& R)
{
    // 190 mm is the A4 width of 210 less the two side margins of 10. The components get differing
    // types and properties, so a mix-up of order or type shows after reading back.
    TrCustomBranch* header = R.BranchAdd(rbtPageHeader);
    header->SetSizeMm(190, 30);
    header->ComponentAdd(rctCaption)->SetProperties(pkCaption, QStringLiteral("Nadpis"));
    header->ComponentAdd(rctSysData)->SetProperties(pkSysDataType, sdtPageNumber);
    header->ComponentAdd(rctPicture)->SetProperties(pkLeft, 100);
    TrCustomBranch* detail = R.BranchAdd(rbtDetail);
    detail->SetSizeMm(190, 200);
    detail->ComponentAdd(rctCanvas)->SetProperties(pkCanvasName, QStringLiteral("Map"));
    detail->ComponentAdd(rctDbCaption)->SetProperties(pkDbFieldName, QStringLiteral("NAZEV"));
    detail->ComponentAdd(rctDbData)->SetProperties(pkTop, 150);
}

QString Text(TcrCustomReport& R)
{
    QString text;
    R.SaveToXMLText(text);
    return text;
}

// The round trip goes through text into a second report, and branches and components are compared
// by index, so their order counts as well as their content.
TEST(CustomReport, AnA4TemplateReadsBackWithItsValuesBranchesAndComponents)
{
    Sheet a;
    Fill(a.Report);
    const QString saved = Text(a.Report);
    Sheet b;
    b.Report.LoadFromXMLText(saved);
    const TrTemplateProperties& t = b.Report.TemplateProperties();
    EXPECT_EQ(t.Version, 4u);
    EXPECT_EQ(t.Width, 210);
    EXPECT_EQ(t.Height, 297);
    EXPECT_EQ(t.PaperSize, PaperA4);
    EXPECT_EQ(t.Orientation, 1);
    EXPECT_EQ(t.Margins.Left, 10.0f);
    EXPECT_EQ(t.Margins.Bottom, 10.0f);
    EXPECT_TRUE(t.Branches.Contains(rbtPageHeader));
    EXPECT_TRUE(t.Branches.Contains(rbtDetail));
    ASSERT_EQ(b.Report.Branches().size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto& want = a.Report.Branches()[i]->Components();
        const auto& got = b.Report.Branches()[i]->Components();
        EXPECT_EQ(b.Report.Branches()[i]->BranchType(), a.Report.Branches()[i]->BranchType());
        ASSERT_EQ(got.size(), 3);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(got[j]->ComponentType(), want[j]->ComponentType());
            EXPECT_EQ(got[j]->ComponentName(), want[j]->ComponentName());
            EXPECT_EQ(got[j]->geometry(), want[j]->geometry());
        }
    }
    // The flag must be down again once loading is over; the failing loads below check the same.
    EXPECT_FALSE(b.Report.Loading());
    // The branch sizes read back are the millimetres of whole pixels; from
    // then on the text stays the same.
    Sheet c;
    // Compares the second save with the third, not with the first. 30 mm at 96 dpi is 113.39
    // pixels, so a whole number of pixels cannot give exactly 30 mm back, and only the first load
    // changes the text.
    c.Report.LoadFromXMLText(Text(b.Report));
    EXPECT_EQ(Text(c.Report), Text(b.Report));
}

// The file is compared byte for byte with the stored one, so element order, number format,
// encoding and line ends are all fixed by this test. A deliberate change of the format needs a new
// template_a4.xml.
TEST(CustomReport, TheSavedTextOfAFixedTemplateIsTheStoredFile)
{
    Sheet s;
    TrTemplateProperties t = s.Report.TemplateProperties();
    // The order is left, top, right, bottom. The two fractions bring decimals into the saved text.
    t.Margins = {10, 10, 12.5f, 7.25f};
    s.Report.SetTemplateProperties(t);
    TrCustomBranch* detail = s.Report.BranchAdd(rbtDetail);
    detail->SetSizeMm(190, 260);
    TrCustomComponent* canvas = detail->ComponentAdd(rctCanvas);
    canvas->SetProperties(pkWidth, 180);
    canvas->SetProperties(pkHeight, 250);
    for (TPropertyKind k : {pkAnchorsRight, pkAnchorsBottom, pkPenDraw})
        canvas->SetProperties(k, true);
    canvas->SetProperties(pkCanvasName, QStringLiteral("Map"));
    s.Report.BranchAdd(rbtPageFooter)->SetSizeMm(190, 15);
    karbo::test::TempDir dir;
    const QString file = dir.file(QStringLiteral("sablona.xml"));
    ASSERT_TRUE(s.Report.SaveToFile(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray expected = Resource(QStringLiteral("template_a4.xml"));
    // Stops with a clear failure when the resource cannot be read, before the comparison.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(f.readAll(), expected);

    // Read back from the file, the stream and the memory stream forms.
    Sheet fromFile;
    fromFile.Report.LoadFromFile(file);
    ASSERT_EQ(fromFile.Report.Branches().size(), 2);
    EXPECT_EQ(fromFile.Report.TemplateProperties().Margins.Right, 12.5f);
    IStreamPtr stream;
    // The stream pointer is passed in null and filled by the call. The QBuffer form below does the
    // same and leaves the test as owner of the buffer.
    s.Report.SaveToStream(stream);
    EXPECT_EQ(IStreamToBytes(stream), expected);
    Sheet fromStream;
    fromStream.Report.LoadFromStream(stream);
    EXPECT_EQ(fromStream.Report.Branches().size(), 2);
    std::unique_ptr<QBuffer> memory;
    s.Report.SaveToStream(memory);
    Sheet fromMemory;
    fromMemory.Report.LoadFromStream(*memory);
    EXPECT_EQ(fromMemory.Report.Branches().size(), 2);
}

// The description is text for people, with a Czech comma and a unit; the value is what gets stored
// and must not follow the locale.
TEST(CustomReport, AMarginIsDescribedWithADecimalCommaAndWrittenWithAPoint)
{
    Sheet s;
    s.Report.SetMargin(rmpLeft, 12.5f);
    IXmlDocumentPtr doc;
    s.Report.SaveToXML(doc);
    IXmlNodePtr left = doc->DocumentElement()->Find(QStringLiteral("margins"))->Find(QStringLiteral("left"));
    EXPECT_EQ(left->Description(), QStringLiteral("12,5 mm"));
    EXPECT_EQ(left->Value().toString(), QStringLiteral("12.5"));
    EXPECT_EQ(left->Caption(), QStringLiteral("vlevo"));
}

TEST(CustomReport, AnotherRootRaisesAndLeavesTheReportClearedAndSized)
{
    Sheet s;
    Fill(s.Report);
    try {
        // Well-formed XML, but the root is "report" where the loader wants "report_file".
        s.Report.LoadFromXMLText(QStringLiteral("<report><size/></report>"));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid XML structure!"));
    }
    // The branches added by Fill are gone although the load failed, because the report is cleared
    // before the content is accepted.
    EXPECT_TRUE(s.Report.Branches().isEmpty());
    EXPECT_FALSE(s.Report.Loading());
    // The widget is sized with its own logical dpi, not with the 96 dpi given to SetDpi. 210 is
    // the width of the pinned A4 paper.
    EXPECT_EQ(s.Report.width(), MmToPixels(s.Report.logicalDpiX(), 210));
    // Text that is no XML at all is no template either.
    EXPECT_THROW(s.Report.LoadFromXMLText(QStringLiteral("<<<")), Exception);
}

// Unlike a wrong root, a version above 4 does not throw: the load returns normally after the
// message and the caller finds an empty report.
TEST(CustomReport, ANewerVersionShowsTheMessageAndLeavesNoBranches)
{
    Sheet s;
    Fill(s.Report);
    QStringList shown;
    // Takes the messages while the scope lives, so the test can compare their text.
    TMessagePresenterScope scope([&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                                     bool&) {
        shown << Msg;
        return true;
    });
    s.Report.LoadFromXMLText(QStringLiteral(
        "<report_file version=\"5\"><branches><branch type=\"2\"/></branches></report_file>"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Šablonu nelze načíst, protože je uložena v novější verzi programu.")});
    EXPECT_TRUE(s.Report.Branches().isEmpty());
    EXPECT_FALSE(s.Report.Loading());
    // Started at 1 so that the zero checked below must have been written by the failing call.
    double w = 1, h = 1;
    EXPECT_FALSE(s.Report.GetCanvasSizeFromXMLText(QStringLiteral("<report_file version=\"7\"/>"), QStringLiteral("Map"), w, h));
    EXPECT_EQ(w, 0.0);
    // The size query shows the message as well, which makes the second entry.
    EXPECT_EQ(shown.size(), 2);
}

// For version 2 the paper and orientation in the text are ignored and the printer's are used; from
// version 3 on the text decides. The same "9" and "1" therefore give A3 landscape first and A4
// portrait after the second load.
TEST(CustomReport, AVersionTwoTemplateKeepsThePrintersPaperAndOrientation)
{
    Sheet s(QPageSize::A3, QPageLayout::Landscape);
    s.Report.LoadFromXMLText(QStringLiteral(
        "<report_file version=\"2\"><size><width>100</width></size><margins><left>abc</left><top>3,5</top></margins>"
        "<paper-size>9</paper-size><orientation>1</orientation></report_file>"));
    const TrTemplateProperties& t = s.Report.TemplateProperties();
    EXPECT_EQ(t.PaperSize, PaperA3);
    EXPECT_EQ(t.Orientation, 2);
    // A size element that is present wins over the printer even in version 2. The height is
    // missing, so it comes from the printer as the portrait height of A3, although the printer is
    // set to landscape.
    EXPECT_EQ(t.Width, 100);
    EXPECT_EQ(t.Height, 420); // from the printer
    EXPECT_EQ(t.Margins.Left, 0.0f);  // unreadable
    // A decimal comma is accepted on reading, although saving writes a point.
    EXPECT_EQ(t.Margins.Top, 3.5f);
    // Loading keeps the version of the text and does not raise it to 4.
    EXPECT_EQ(t.Version, 2u);
    s.Report.LoadFromXMLText(QStringLiteral(
        "<report_file version=\"3\"><paper-size>9</paper-size><orientation>1</orientation></report_file>"));
    EXPECT_EQ(s.Report.TemplateProperties().PaperSize, PaperA4);
    EXPECT_EQ(s.Report.TemplateProperties().Orientation, 1);
}

// Width and height are stored as for portrait, and the getters swap them for orientation 2.
// Changing the orientation alone therefore turns the sheet and turns it back without loss.
TEST(CustomReport, TheTemplateAndThePaperTurnWithTheirOrientation)
{
    Sheet s(QPageSize::A4, QPageLayout::Landscape);
    EXPECT_EQ(s.Report.PaperWidth(), 297);
    EXPECT_EQ(s.Report.PaperHeight(), 210);
    TrTemplateProperties t = s.Report.TemplateProperties();
    t.Width = 148;
    t.Height = 210;
    t.Orientation = 2;
    s.Report.SetTemplateProperties(t);
    // Stored as 148 x 210, read as 210 x 148.
    EXPECT_EQ(s.Report.TemplateWidth(), 210);
    EXPECT_EQ(s.Report.TemplateHeight(), 148);
    t.Orientation = 1;
    s.Report.SetTemplateProperties(t);
    EXPECT_EQ(s.Report.TemplateWidth(), 148);
    // Neither portrait nor landscape: the width is then 0, not the stored 148.
    t.Orientation = 0;
    s.Report.SetTemplateProperties(t);
    EXPECT_EQ(s.Report.TemplateWidth(), 0);
    Sheet portrait;
    EXPECT_EQ(portrait.Report.PaperWidth(), 210);
    EXPECT_EQ(portrait.Report.PaperHeight(), 297);
}

// The size is worked out from the XML alone: anchored on both sides, a canvas takes up the
// difference between the paper and the template; otherwise it keeps its own size.
TEST(CustomReport, ACanvasAnchoredAllRoundGrowsWithThePaper)
{
    // 180 mm wide in a 210 mm template, on paper 297 mm wide.
    Sheet s(QPageSize::A4, QPageLayout::Landscape);
    const QString text = QStringLiteral(
        "<report_file version=\"4\"><size><width>210</width><height>297</height></size>"
        "<paper-size>9</paper-size><orientation>1</orientation><branches>"
        "<branch type=\"2\"><components>"
        "<component type=\"4\"><canvas_name>Map</canvas_name><size><width>100</width><height>50</height></size></component>"
        "<component type=\"4\"><canvas_name>Rose</canvas_name><size><width>30</width><height>30</height></size></component>"
        "<component type=\"4\"><canvas_name>Map</canvas_name>"
        "<anchors><left>True</left><top>True</top><right>True</right><bottom>True</bottom></anchors>"
        "<size><width>180</width><height>250</height></size></component>"
        "</components></branch></branches></report_file>");
    double w = 0, h = 0;
    ASSERT_TRUE(s.Report.GetCanvasSizeFromXMLText(text, QStringLiteral("Map"), w, h));
    // 180 + (297 - 210) = 267. Of the two components named Map the later one answers; the earlier
    // one is 100 wide and has no anchors.
    EXPECT_EQ(w, 267.0);
    // The paper is lower than the template, so the canvas shrinks: 250 - 87 = 163.
    EXPECT_EQ(h, 210 - 297 + 250.0);
    ASSERT_TRUE(s.Report.GetCanvasSizeFromXMLText(text, QStringLiteral("Rose"), w, h));
    // Without a right anchor the width stays as written, whatever the paper.
    EXPECT_EQ(w, 30.0);
    EXPECT_FALSE(s.Report.GetCanvasSizeFromXMLText(text, QStringLiteral("Scale"), w, h));
    // An unknown name gives false and clears the size left by the call before.
    EXPECT_EQ(w, 0.0);
    // The queries do not load the template into the report itself.
    EXPECT_TRUE(s.Report.Branches().isEmpty());
    karbo::test::TempDir dir;
    QFile f(dir.file(QStringLiteral("t.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    f.close();
    ASSERT_TRUE(s.Report.GetCanvasSizeFromFile(f.fileName(), QStringLiteral("Map"), w, h));
    EXPECT_EQ(w, 267.0);
    QBuffer buffer;
    buffer.setData(text.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    // Starts in the middle of the text on purpose: the query must read the whole stream and then
    // put the position back to where it was.
    buffer.seek(10);
    ASSERT_TRUE(s.Report.GetCanvasSizeFromStream(buffer, QStringLiteral("Map"), w, h));
    EXPECT_EQ(buffer.pos(), 10);
}

TEST(CustomReport, TheSheetIsSizedByThePaperAndTheZoomAndShownAfterTheLastUpdate)
{
    Sheet s;
    // The expected widths are computed from the widget's own dpi, which keeps the test independent
    // of the screen it runs on.
    const double dpi = s.Report.logicalDpiX();
    s.Report.SetZoom(1.0f);
    EXPECT_EQ(s.Report.width(), MmToPixels(dpi, 210));
    s.Report.SetZoom(0.5f);
    // The zoom applies to the pixel width at zoom 1, and the product is rounded again, with halves
    // going to the even number. Converting 105 mm directly could differ by a pixel.
    EXPECT_EQ(s.Report.width(), RoundEven(MmToPixels(dpi, 210) * 0.5));
    // The calls nest: after two begins, the first EndUpdate leaves the sheet hidden and only the
    // second shows it.
    s.Report.BeginUpdate();
    s.Report.BeginUpdate();
    s.Report.EndUpdate();
    EXPECT_FALSE(s.Report.isVisible());
    s.Report.EndUpdate();
    EXPECT_TRUE(s.Report.isVisible());
}

// ---------------------------------------------------------------------------
// Paper and printer

struct PaperCase
{
    // The label of the test case, while Name below is the text expected from GetPaperSizeName. A
    // Name of "" marks a code that is not on the list, and a size of -1 one without fixed
    // dimensions.
    const char* name;
    int Code;
    const char* Name;
    int Width, Height;
    QPageSize::PageSizeId Id;
};
// PrintToStringParamName builds the test name from this output, so the labels must be unique and
// consist of letters, digits or underscores.
void PrintTo(const PaperCase& c, std::ostream* os) { *os << c.name; }

class Papers : public testing::TestWithParam<PaperCase>
{
};

TEST_P(Papers, HaveTheirNameAndPortraitSize)
{
    const PaperCase& c = GetParam();
    EXPECT_EQ(GetPaperSizeName(c.Code), QString::fromUtf8(c.Name));
    int w = -1, h = -1;
    GetPaperSizeMm(c.Code, w, h);
    EXPECT_EQ(w, c.Width);
    EXPECT_EQ(h, c.Height);
    EXPECT_EQ(PaperCodeToPageSize(c.Code), c.Id);
    // Custom stands for several codes here (256, 1 and 5), so there is no single code to convert
    // it back to.
    if (c.Id != QPageSize::Custom) {
        EXPECT_EQ(PageSizeToPaperCode(c.Id), c.Code);
    }
}

INSTANTIATE_TEST_SUITE_P(Report, Papers,
                         testing::Values(PaperCase{"A2", 66, "A2", 420, 594, QPageSize::A2},
                                         PaperCase{"A3", 8, "A3", 297, 420, QPageSize::A3},
                                         PaperCase{"A4", 9, "A4", 210, 297, QPageSize::A4},
                                         PaperCase{"A5", 11, "A5", 148, 210, QPageSize::A5},
                                         PaperCase{"A6", 70, "A6", 105, 148, QPageSize::A6},
                                         PaperCase{"User", 256, "Uživatelský", -1, -1, QPageSize::Custom},
                                         PaperCase{"Letter", 1, "", -1, -1, QPageSize::Custom},
                                         PaperCase{"Five", 5, "", -1, -1, QPageSize::Custom}),
                         testing::PrintToStringParamName());

TEST(CustomReport, APaperOffTheListIsUserDefined)
{
    // Letter has a page size in Qt but is not on the report's paper list, so the dimensions have
    // to describe it.
    TPinnedPrinter printer(QPageSize::Letter);
    TrPrinterSettings d;
    GetPrinterDevMode(d);
    EXPECT_EQ(d.PaperSize, PaperUser);
    // In tenths of a millimetre: Letter is 215.9 x 279.4 mm.
    EXPECT_EQ(d.PaperWidth, 2159);
    EXPECT_EQ(d.PaperLength, 2794);
    SetReportPrinter(nullptr);
    // The same structure is used again, which shows that the old PaperUser does not survive when
    // there is no printer.
    GetPrinterDevMode(d);
    EXPECT_EQ(d.PaperSize, 0); // no printer at all: nothing
}

TEST(CustomReport, ThePaperListComesInItsOrder)
{
    // The old entry must disappear: the list is replaced, not extended.
    QStringList list{QStringLiteral("old")};
    FillPaperSizes(list);
    // Entries have the form code=name and run from the largest sheet to the smallest with the
    // user-defined one last, not in order of the codes.
    EXPECT_EQ(list, (QStringList{QStringLiteral("66=A2"), QStringLiteral("8=A3"), QStringLiteral("9=A4"),
                                 QStringLiteral("11=A5"), QStringLiteral("70=A6"), QStringLiteral("256=Uživatelský")}));
}

TEST(CustomReport, UpdatePrinterReadsThePaperAndTheUnprintableMargins)
{
    TPinnedPrinter printer(QPageSize::A5, QPageLayout::Landscape, QMarginsF(4, 5, 6, 7));
    // UpdatePrinter is not called here, so the values checked below were read by the constructor.
    TcrCustomReport report;
    const TrPrinterProperties& p = report.PrinterProperties();
    EXPECT_EQ(p.Device.PaperSize, PaperA5);
    // The device keeps the portrait dimensions in tenths of a millimetre even for landscape. The
    // turn shows only in PaperWidth and PaperHeight below, which give 210 x 148.
    EXPECT_EQ(p.Device.PaperWidth, 1480);
    EXPECT_EQ(p.Device.PaperLength, 2100);
    EXPECT_EQ(p.Device.Orientation, 2);
    EXPECT_EQ(p.Device.Resolution, 600);
    // Qt's PDF printer keeps its page in whole points (0.35 mm).
    EXPECT_NEAR(p.Offset.Left, 4, 0.2);
    // Rounding to a whole point shifts a margin by at most half of 0.353 mm, about 0.18, which the
    // tolerance of 0.2 admits.
    EXPECT_NEAR(p.Offset.Top, 5, 0.2);
    EXPECT_NEAR(p.Offset.Right, 6, 0.2);
    EXPECT_NEAR(p.Offset.Bottom, 7, 0.2);
    EXPECT_EQ(report.PaperWidth(), 210);
    EXPECT_EQ(report.PaperHeight(), 148);
}

TEST(CustomReport, ClearTemplateResetsFromThePrinterAndKeepsDescriptionAndType)
{
    TPinnedPrinter printer(QPageSize::A3, QPageLayout::Portrait, QMarginsF(4, 5, 6, 7));
    TcrCustomReport report;
    TrTemplateProperties t;
    // Every value set here differs from what the pinned A3 portrait printer gives, so a field that
    // was not reset would show.
    t.Version = 2;
    t.Description = QStringLiteral("Popis šablony");
    t.TemplateType = rttRow;
    t.Width = 1;
    t.Height = 2;
    t.Margins = {1, 2, 3, 4};
    t.PaperSize = PaperA6;
    t.Orientation = 2;
    report.SetTemplateProperties(t);
    report.BranchAdd(rbtDetail);
    report.ClearTemplate();
    const TrTemplateProperties& r = report.TemplateProperties();
    EXPECT_TRUE(report.Branches().isEmpty());
    EXPECT_TRUE(r.Branches.IsEmpty());
    EXPECT_EQ(r.Version, 4u);
    EXPECT_EQ(r.Description, QStringLiteral("Popis šablony"));
    EXPECT_EQ(r.TemplateType, rttRow);
    EXPECT_EQ(r.Width, 297);
    EXPECT_EQ(r.Height, 420);
    // Exactly equal, because the margins are copied from the offsets read earlier; only the
    // comparison with the requested 4 mm needs a tolerance.
    EXPECT_EQ(r.Margins.Left, report.PrinterProperties().Offset.Left);
    EXPECT_EQ(r.Margins.Bottom, report.PrinterProperties().Offset.Bottom);
    EXPECT_NEAR(r.Margins.Left, 4, 0.2);
    EXPECT_EQ(r.PaperSize, PaperA3);
    EXPECT_EQ(r.Orientation, 1);
}

TEST(CustomReport, BranchAddMakesEachTypeWithTheReportsSettings)
{
    Sheet s;
    s.Report.SetBackgroundColor(0xFFEEEEEEu);
    s.Report.SetMonochrome(true);
    // Types outside rbtPageHeader to rbtSummary give null, so callers with a type from elsewhere
    // must check the result.
    EXPECT_EQ(s.Report.BranchAdd(0), nullptr);
    EXPECT_EQ(s.Report.BranchAdd(9), nullptr);
    for (int type = rbtPageHeader; type <= rbtSummary; ++type) {
        TrCustomBranch* b = s.Report.BranchAdd(type);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->BranchType(), type);
        EXPECT_EQ(b->BackgroundColor(), 0xFFEEEEEEu);
        EXPECT_TRUE(b->Monochrome());
        EXPECT_TRUE(b->ResolveConflict());
        EXPECT_FALSE(b->Resizeable());
        EXPECT_EQ(b->rMargins().Left, 10.0f);
        // The widget's margins are pixels at the report's dpi of 96, while rMargins keeps the
        // millimetres.
        EXPECT_EQ(b->contentsMargins().left(), MmToPixels(96, 10));
        // Without a parent widget, Qt's deletion of children does not cover the branch.
        EXPECT_EQ(b->parentWidget(), nullptr);
        EXPECT_TRUE(s.Report.TemplateProperties().Branches.Contains(TrBranchType(type)));
    }
    // One for each valid type; the two refused calls added nothing.
    EXPECT_EQ(s.Report.Branches().size(), 5);
    // A change of the report reaches the components of every branch.
    TrCustomComponent* c = s.Report.Branches().back()->ComponentAdd(rctCaption);
    // The component exists already, so the new colour has to be handed down through its branch.
    // The same holds for the dpi below.
    s.Report.SetConflictColor(0xFF00FF00u);
    EXPECT_EQ(c->ConflictColor(), 0xFF00FF00u);
    s.Report.SetDpi({300, 300});
    EXPECT_EQ(c->Dpi().X, 300.0);
}

// ---------------------------------------------------------------------------
// Data of the components

// A table of the real engine in a temporary folder: two fields with
// captions, one without, and one record.
struct Data
{
    karbo::test::TempDir Dir;
    std::shared_ptr<TidaManager> Mgr = std::make_shared<TidaManager>();
    IidaTablePtr Table;
    std::vector<char> Rec;
    // A constructor cannot use the ASSERT macros, since they return a value. It therefore uses
    // EXPECT and leaves early without a table, and the test must check Table before using it.
    Data()
    {
        // The driver has to be registered before a session of type stNexus4 is opened.
        TidaNexusSession::RegisterDriver();
        TidaSessionConfig cfg;
        cfg.Name = QStringLiteral("test");
        cfg.DBType = stNexus4;
        cfg.ConnType = ctLocalServer;
        EXPECT_TRUE(Mgr->SessionAdd(cfg));
        EXPECT_TRUE(Mgr->SessionOpen(QStringLiteral("test"))->DatabaseCreate(QStringLiteral("data"), {Dir.path()}));
        const TidaFields fields = MakeIdaFields({
            TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
            TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
            TidaField::Make("Note", "", idaUniString, 40, fmData, ""),
        });
        const TidaIndices indices =
            MakeIdaIndices({TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false)});
        Table = Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("People"), QString(),
                               fields, indices, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        EXPECT_NE(Table, nullptr);
        if (!Table)
            return;
        // The buffer takes its length from the table, since record access works on raw memory of
        // that size.
        Rec.assign(size_t(Table->GetRecordSize()), 0);
        Table->SetValue(Rec.data(), QStringLiteral("Id"), 7);
        Table->SetValue(Rec.data(), QStringLiteral("Name"), QStringLiteral("Nováková"));
        EXPECT_TRUE(Table->RecordAdd(Rec.data()));
        // Empties the buffer before the record is read back, so the values in the tests come from
        // the table and not from the SetValue calls above.
        Table->RecordNull(Rec.data());
        Table->First();
        EXPECT_TRUE(Table->RecordRead(Rec.data(), true));
    }
    ~Data()
    {
        if (Table) {
            // Done while the table still exists, because the call goes through it. Then the table,
            // the database and the manager are given up in this order, all before Dir is destroyed
            // with the other members.
            Table->RecordNull(Rec.data());
            Table.reset();
        }
        // The session pointer lives only inside this if, so it is released before the manager.
        if (IidaSessionPtr s = Mgr->SessionOpen(QStringLiteral("test")))
            s->DatabaseDelete(QStringLiteral("data"));
        Mgr.reset();
    }
};

struct DataCase
{
    const char* name;
    TrComponentType Type;
    std::function<void(TrCustomComponent*)> Setup;
    // An invalid QVariant means that the component has no value to give; ValueText then shows an
    // empty text.
    QVariant Want;
    QString Shown; // the text a database value component shows for it
};
void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

class ComponentData : public testing::TestWithParam<DataCase>
{
};

std::function<void(TrCustomComponent*)> Field(const char* Name)
{
    // The lambda keeps the pointer, not a copy of the text, so Name must outlive it. The string
    // literals used below do.
    return [Name](TrCustomComponent* c) { c->SetProperties(pkDbFieldName, QString::fromLatin1(Name)); };
}
std::function<void(TrCustomComponent*)> Sys(TSysDataType Type)
{
    // The property takes a plain number, hence the cast from the enumeration.
    return [Type](TrCustomComponent* c) { c->SetProperties(pkSysDataType, int(Type)); };
}

TEST_P(ComponentData, AnswersFromTheDataSourceAndTheReportsState)
{
    const DataCase& d = GetParam();
    Data data;
    ASSERT_NE(data.Table, nullptr);
    // Created after Data and so destroyed before it: the report is given the table and a bare
    // pointer into Rec, and both must outlast it.
    Sheet s;
    s.Report.SetDataSource(data.Table);
    s.Report.SetCurrentRecord(data.Rec.data());
    // The index counts from 0, so the PageNumber case expects 3; the page count is shown as it is.
    s.Report.SetCurrentPageIndex(2);
    s.Report.SetCurrentPageCount(7);
    // A fixed moment, so the date and time cases do not depend on the clock.
    s.Report.SetCurrentDateTime(EncodeDateTime(2026, 12, 18, 14, 5, 9, 0));
    s.Report.AppName = QStringLiteral("Karbolinex");
    s.Report.ActiveUserName = QStringLiteral("Novák");
    TrCustomBranch* b = s.Report.BranchAdd(rbtDetail);
    TrCustomComponent* c = b->ComponentAdd(d.Type);
    d.Setup(c);
    // Starts as a valid value, so the cases that expect an invalid one pass only if the call
    // really resets it.
    QVariant got = QStringLiteral("not set");
    s.Report.DoComponentGetData(b, c, got);
    EXPECT_EQ(got.isValid(), d.Want.isValid());
    if (d.Want.isValid()) {
        // Compared as text, so the variant may carry another type than the expected one.
        EXPECT_EQ(VarToStr(got), VarToStr(d.Want));
    }
    // The text is formatted by a database value component whatever type the case uses, which is
    // what makes the static_cast valid. It has no parent and must be deleted here.
    auto shown = CreateReportComponent(nullptr, rctDbData);
    EXPECT_EQ(static_cast<TrDbData*>(shown)->ValueText(got), d.Shown);
    delete shown;
}

INSTANTIATE_TEST_SUITE_P(
    Report, ComponentData,
    testing::Values(
        DataCase{"CaptionOfAMissingField", rctDbCaption, Field("Vek"), QStringLiteral("Vek"), QStringLiteral("Vek")},
        DataCase{"CaptionOfAFieldWithoutCaption", rctDbCaption, Field("Note"), QStringLiteral("Note"),
                 QStringLiteral("Note")},
        DataCase{"CaptionOfAField", rctDbCaption, Field("Name"), QStringLiteral("Jméno"), QStringLiteral("Jméno")},
        DataCase{"ValueOfTheCurrentRecord", rctDbData, Field("Name"), QStringLiteral("Nováková"),
                 QStringLiteral("Nováková")},
        DataCase{"NumberOfTheCurrentRecord", rctDbData, Field("Id"), 7, QStringLiteral("7")},
        DataCase{"ValueOfAMissingField", rctDbData, Field("Vek"), QVariant(), QString()},
        DataCase{"ValueWithoutAFieldName", rctDbData, Field(""), QVariant(), QString()},
        DataCase{"Date", rctSysData, Sys(sdtDate), QDate(2026, 12, 18), QStringLiteral("18.12.2026")},
        DataCase{"Time", rctSysData, Sys(sdtTime), QTime(14, 5, 9), QStringLiteral("14:05:09")},
        DataCase{"PageNumber", rctSysData, Sys(sdtPageNumber), 3, QStringLiteral("3")},
        DataCase{"PageCount", rctSysData, Sys(sdtPageCount), 7, QStringLiteral("7")},
        DataCase{"AppName", rctSysData, Sys(sdtAppName), QStringLiteral("Karbolinex"), QStringLiteral("Karbolinex")},
        DataCase{"ActiveUser", rctSysData, Sys(sdtActiveUserName), QStringLiteral("Novák"), QStringLiteral("Novák")},
        DataCase{"Canvas", rctCanvas, [](TrCustomComponent*) {}, QVariant(), QString()}),
    testing::PrintToStringParamName());

TEST(CustomReport, ACanvasIsDrawnByTheOwnerOnlyWithACurrentRecord)
{
    Sheet s;
    TrCustomBranch* b = s.Report.BranchAdd(rbtDetail);
    b->SetSizeMm(190, 100);
    TrCustomComponent* canvas = b->ComponentAdd(rctCanvas);
    int calls = 0;
    // Only its address matters: the report hands the pointer on to the handler unchanged, so any
    // object will do.
    int record = 42;
    s.Report.OnComponentDraw = [&](TcrCustomReport* R, TrCustomBranch* Br, TrCustomComponent* C, const void* Rec) {
        ++calls;
        EXPECT_EQ(R, &s.Report);
        EXPECT_EQ(Br, b);
        EXPECT_EQ(C, canvas);
        EXPECT_EQ(Rec, &record);
    };
    QImage image = WhiteImage(800, 1200, 96);
    // Declared after the image and so destroyed first; a QPainter must not outlive its device.
    QPainter p(&image);
    s.Report.PrintBranches(&p, rpmPreview);
    // Without a current record the handler is not called at all, so it can rely on Rec not being
    // null in this path.
    EXPECT_EQ(calls, 0);
    s.Report.SetCurrentRecord(&record);
    s.Report.PrintBranches(&p, rpmPreview);
    EXPECT_EQ(calls, 1);
}

TEST(CustomReport, PrintingShiftsTheBranchesByThePrintersOffsets)
{
    // 6.35 mm and 4.2333 mm: 24 and 16 pixels at 96 dpi.
    TPinnedPrinter printer(QPageSize::A4, QPageLayout::Portrait, QMarginsF(6.35, 25.4 / 6, 0, 0));
    TcrCustomReport report;
    report.SetDpi({96, 96});
    TrTemplateProperties t = report.TemplateProperties();
    t.Margins = {10, 10, 10, 10};
    report.SetTemplateProperties(t);
    TrCustomBranch* b = report.BranchAdd(rbtDetail);
    b->SetSizeMm(190, 100);
    TrCustomComponent* c = b->ComponentAdd(rctCaption);
    c->SetBounds(10, 10, 30, 20);
    c->SetProperties(pkBrushDraw, true);
    c->SetProperties(pkBrushColor, QVariant::fromValue<uint>(0xFFFF0000u));
    // Scans row by row from the top, so the first red pixel is the top left corner of the filled
    // component. (-1, -1) means that nothing red was painted.
    auto firstRed = [&](TrPrintMode Mode) {
        QImage image = WhiteImage(800, 1100, 96);
        QPainter p(&image);
        report.PrintBranches(&p, Mode);
        // Painting must be finished before the pixels are read.
        p.end();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(Qt::red))
                    return QPoint(x, y);
        return QPoint(-1, -1);
    };
    const QPoint preview = firstRed(rpmPreview);
    const QPoint print = firstRed(rpmPrint);
    ASSERT_NE(preview, QPoint(-1, -1));
    // The preview counts from the edge of the paper, printing from the printable area, so the
    // printed position lies further left and up by the unprintable margins.
    EXPECT_EQ(preview - print, QPoint(MmToPixels(96, report.PrinterProperties().Offset.Left),
                                      MmToPixels(96, report.PrinterProperties().Offset.Top)));
    // 6.35 mm is a quarter of an inch, 24 pixels, and 25.4 / 6 mm is a sixth, 16 pixels. Both are
    // whole points (18 and 12), so the PDF printer's rounding does not disturb them.
    EXPECT_EQ(preview - print, QPoint(24, 16));
    // The component lies inside the page margin: 10 mm in pixels plus its own left bound of 10.
    EXPECT_GE(preview.x(), MmToPixels(96, 10) + 10);
}

} // namespace customreporttest
