// The report's pages laid out from a template and the records of a real
// table, printed on a PDF printer and saved to PDF, picture and metafile
// files; what was written is read back from the disk.
#include "kernel/print/PreviewReport.h"

#include "PrintTestSupport.h"
#include "ReportSourceWorld.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Exceptions.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace previewreporttest {

using namespace printtest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The number replaces %1 first; the second arg call then fills %2 to %7 in a single pass, so a
// percent sign inside Own is not expanded again. Own carries the tags that only one component type
// has, such as its caption or field name.
QString Component(int Type, const char* Left, const char* Top, const char* Width, const char* Height,
                  const char* Anchors, const QString& Own)
{
    return QStringLiteral("<component type=\"%1\"><position><left>%2</left><top>%3</top></position>"
                          "<size><width>%4</width><height>%5</height></size>%6"
                          "<font><color>4278190080</color><name>DejaVu Sans</name><size>14</size></font>%7</component>")
        .arg(Type)
        .arg(QLatin1String(Left), QLatin1String(Top), QLatin1String(Width), QLatin1String(Height),
             QLatin1String(Anchors), Own);
}

// Ties a component to the left and top edges only, so it keeps its place and size on a larger
// page.
const char* const LeftTop = "<anchors><left>True</left><top>True</top><right>False</right><bottom>False</bottom></anchors>";
// Ties a component to all four edges, so it grows by whatever the page gains over the template.
const char* const AllRound = "<anchors><left>True</left><top>True</top><right>True</right><bottom>True</bottom></anchors>";

// An A4 portrait template: a caption, a record's name, the page number and
// a map area anchored all round; as the program keeps a template's text, its
// UTF-8 bytes in the ANSI code page.
QString Template()
{
    // The branch fills the page less its margins: 210 - 2 * 10 = 190 mm wide and 297 - 2 * 10 =
    // 277 mm high. The order of the components matters to the tests, which take the caption as
    // Components()[0] and the map as Components()[3].
    QByteArray bytes = (QStringLiteral("<report_file version=\"4\"><size><width>210</width><height>297</height></size>"
                          "<margins><left>10</left><top>10</top><right>10</right><bottom>10</bottom></margins>"
                          "<paper-size>9</paper-size><orientation>1</orientation><branches>"
                          "<branch type=\"2\"><size><width>190</width><height>277</height></size><components>") +
           Component(1, "5", "5", "120", "10", LeftTop, u("<caption>Přehled nehod</caption>")) +
           Component(3, "5", "20", "120", "10", LeftTop, u("<field_name>Nazev</field_name>")) +
           Component(5, "5", "35", "60", "10", LeftTop, u("<data_type>2</data_type>")) +
           Component(4, "5", "60", "180", "200", AllRound, u("<canvas_name>Map</canvas_name>")) +
           QStringLiteral("</components></branch></branches></report_file>"))
                           .toUtf8();
    return AnsiBytesToStr(bytes);
}

// A report over the named records on a pinned A4 PDF printer at 300 dpi.
struct TReportWorld
{
    explicit TReportWorld(const QStringList& Names, QPageSize::PageSizeId Paper = QPageSize::A4,
                          QPageLayout::Orientation Orientation = QPageLayout::Portrait)
        : Printer(Paper, Orientation, QMarginsF(0, 0, 0, 0), 300), Source(Names)
    {
        Report = std::make_unique<TcrPreviewReport>();
        Report->LoadFromXMLText(Template());
        Report->SetDataSource(Source.Table);
    }
    // Files land in the temporary folder of the data source, next to the files of the table, so a
    // test that lists the folder has to filter by name.
    QString File(const char* Name) const { return Source.Dir.file(QString::fromUtf8(Name)); }
    // Prints to a PDF file of that name.
    bool PrintTo(const QString& File)
    {
        // Print is given no file name, so the output file has to be set on the pinned printer
        // beforehand.
        Printer.Printer.setOutputFileName(File);
        return Report->Print(u("Karbolinex"));
    }

    // The report is declared last and so destroyed first, while the printer and the table it was
    // given still exist.
    TPinnedPrinter Printer;
    TReportSource Source;
    std::unique_ptr<TcrPreviewReport> Report;
};

// No name is part of another, so finding one in a page's text tells which record the page shows.
const QStringList Three{u("Srážka Alfa"), u("Srážka Beta"), u("Srážka Gama")};

} // namespace

TEST(PreviewReport, LaysOutAPagePerRecord)
{
    // Nothing can be shown until Preview has run. Afterwards page numbers count from 1, while Page
    // and PageImage take an index from 0. NextPage on the last page and PreviousPage on the first
    // leave the number as it is.
    TReportWorld w(Three);
    EXPECT_FALSE(w.Report->CanShow());
    w.Report->Preview();
    EXPECT_TRUE(w.Report->CanShow());
    EXPECT_EQ(w.Report->PageCount(), 3);
    EXPECT_EQ(w.Report->PageNumber(), 1);
    w.Report->LastPage();
    EXPECT_EQ(w.Report->PageNumber(), 3);
    w.Report->NextPage();
    EXPECT_EQ(w.Report->PageNumber(), 3);
    w.Report->PreviousPage();
    EXPECT_EQ(w.Report->PageNumber(), 2);
    w.Report->FirstPage();
    w.Report->PreviousPage();
    EXPECT_EQ(w.Report->PageNumber(), 1);
    // The pages are laid out at the printer's resolution.
    EXPECT_EQ(w.Report->Page(0).boundingRect(), QRect(0, 0, 2480, 3508));
    // Each page differs from the next by its record.
    EXPECT_NE(w.Report->PageImage(0, 50), w.Report->PageImage(1, 50));
}

TEST(PreviewReport, AnEmptySourceMakesNoPagesAndIsLogged)
{
    // With no records Preview makes no page and logs one error, yet CanShow turns true: it tells
    // that Preview has run, not that there is a page to look at.
    TReportWorld w({});
    karbo::test::LogCapture log;
    w.Report->Preview();
    EXPECT_EQ(w.Report->PageCount(), 0);
    EXPECT_TRUE(w.Report->CanShow());
    const QStringList lines = log.Lines(mtErr);
    // An ASSERT, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(u("Metod: TcrPreviewReport.Preview, Msg: "))) << lines[0].toStdString();
}

TEST(PreviewReport, AnInterruptKeepsThePagesMadeSoFar)
{
    TReportWorld w(Three);
    int calls = 0;
    // The flag is false on the first call and true on the second. Two pages remain, so the page
    // reached when the flag is raised is kept and only the third is left out.
    w.Report->UpdateProgress = [&calls](TcrPreviewReport*, bool& Aborted) { Aborted = ++calls == 2; };
    w.Report->Preview();
    EXPECT_EQ(w.Report->PageCount(), 2);
    EXPECT_EQ(w.Report->PageNumber(), 1);
}

// ---- printing -------------------------------------------------------------------------

struct TRangeCase
{
    const char* name;
    QPrinter::PrintRange Range;
    // Page numbers from 1, both ends included; they matter only for PageRange and are 0 in the
    // other cases.
    int From, To;
    int Shown; // the page index shown in the preview
    QStringList Names;  // the records printed, in order
    QStringList Numbers; // their page numbers
};
// Found by GoogleTest through the argument's namespace, so a failure shows the case's name instead
// of the raw bytes of the struct.
void PrintTo(const TRangeCase& c, std::ostream* os) { *os << c.name; }

class PreviewReportPrint : public testing::TestWithParam<TRangeCase>
{
};

TEST_P(PreviewReportPrint, PrintsTheRangeOfThePrintDialog)
{
    const TRangeCase& c = GetParam();
    TReportWorld w(Three);
    w.Report->Preview();
    // Preview starts at index 0, so Shown steps forward lead to that index. One step shows the
    // second page, which is what Selection prints.
    for (int i = 0; i < c.Shown; ++i)
        w.Report->NextPage();
    w.Printer.Printer.setPrintRange(c.Range);
    w.Printer.Printer.setFromTo(c.From, c.To);
    // The count follows the range set on the printer and is asked for before anything is printed.
    EXPECT_EQ(w.Report->PrintedPageCount(), c.Names.size());
    const QString file = w.File("tisk.pdf");
    ASSERT_TRUE(w.PrintTo(file)) << w.Report->LastError().toStdString();
    EXPECT_EQ(PdfPages(file), c.Names.size());
    const QStringList pages = PdfPageTexts(file);
    ASSERT_EQ(pages.size(), c.Names.size());
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(c.Names[i])) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(u("Přehled nehod"))) << pages[i].toStdString();
        // The page number is looked up as a whole word, since a plain search for "1" would also
        // match a digit inside a longer text.
        const QStringList words = pages[i].split(QRegularExpression(u("\\s+")), Qt::SkipEmptyParts);
        EXPECT_TRUE(words.contains(c.Numbers[i])) << pages[i].toStdString();
    }
}

// Pages keep their number in the report rather than their position in the print: the range 2 to 3
// prints two pages numbered 2 and 3, not 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PreviewReportPrint,
    testing::Values(TRangeCase{"AllPages", QPrinter::AllPages, 0, 0, 0, Three, {u("1"), u("2"), u("3")}},
                    TRangeCase{"PagesTwoToThree", QPrinter::PageRange, 2, 3, 0, {Three[1], Three[2]},
                               {u("2"), u("3")}},
                    TRangeCase{"SelectionIsTheShownPage", QPrinter::Selection, 0, 0, 1, {Three[1]}, {u("2")}}));

TEST(PreviewReport, ADrawingThatRaisesLeavesNoDocumentAtThePrinter)
{
    // Preview is not called here, so Print itself has to get as far as drawing the components. The
    // handler raises only for the map area; the other components pass through it.
    TReportWorld w(Three);
    w.Report->OnComponentDraw = [](TcrCustomReport*, TrCustomBranch*, TrCustomComponent* Component, const void*) {
        if (Component->ComponentType() == rctCanvas)
            throw Exception(u("Mapa nejde nakreslit"));
    };
    karbo::test::LogCapture log;
    const QString file = w.File("tisk.pdf");
    EXPECT_FALSE(w.PrintTo(file));
    EXPECT_EQ(w.Report->LastError(), u("Mapa nejde nakreslit"));
    // The error is logged exactly once, under Print, with the same text that LastError gives.
    EXPECT_EQ(log.Lines(mtErr), QStringList{u("Metod: TcrPreviewReport.Print, Msg: Mapa nejde nakreslit")});
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(PreviewReport, AnA4TemplateFitsA3Landscape)
{
    TReportWorld w(Three, QPageSize::A3, QPageLayout::Landscape);
    w.Report->Preview();
    ASSERT_EQ(w.Report->PageCount(), 3);
    // A3 landscape is 420 x 297 mm against the template's 210 x 297, so the page gains 210 mm in
    // width and nothing in height. The branch goes from 190 to 400 mm and the map from 180 to 390
    // mm, while the caption, tied to the left and top, keeps its place and size.
    const double dpi = w.Report->Dpi().X;
    TrCustomBranch* branch = w.Report->Branches().first();
    EXPECT_EQ(branch->width(), MmToPixels(dpi, 190 + 210));
    EXPECT_EQ(branch->height(), MmToPixels(w.Report->Dpi().Y, 277));
    const QList<TrCustomComponent*>& components = branch->Components();
    ASSERT_EQ(components.size(), 4);
    EXPECT_EQ(components[3]->width(), MmToPixels(dpi, 180 + 210));
    EXPECT_EQ(components[0]->GetProperties(pkCaption).toString(), u("Přehled nehod"));
    EXPECT_EQ(components[0]->geometry(), QRect(MmToPixels(dpi, 5), MmToPixels(dpi, 5), MmToPixels(dpi, 120),
                                               MmToPixels(w.Report->Dpi().Y, 10)));
}

// ---- files ------------------------------------------------------------------------------

// The file a user sends to be printed: the paper's size, the texts as texts
// (found by a text extractor, not pictures of a giant page).
TEST(PreviewReportSave, TwoA4PagesMakeAnA4PdfWithTheirTextsAsText)
{
    TReportWorld w(Three.mid(0, 2));
    w.Report->Preview();
    const QString file = w.File("sestava.pdf");
    ASSERT_TRUE(w.Report->SaveToFile(file, 85)) << w.Report->LastError().toStdString();
    EXPECT_EQ(PdfPages(file), 2);
    const QString info = Poppler(u("pdfinfo"), {file});
    // A4 in points is 210 / 25.4 * 72 = 595.28 by 297 / 25.4 * 72 = 841.89; the pattern accepts
    // the height as 841 with decimals or rounded to 842.
    EXPECT_TRUE(info.contains(QRegularExpression(u("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))) << info.toStdString();
    for (int page = 1; page <= 2; ++page) {
        const QString n = QString::number(page);
        // The options -f and -l with the same number limit the text to one page, and "-" sends it
        // to the standard output.
        const QString text = Poppler(u("pdftotext"), {u("-f"), n, u("-l"), n, file, u("-")});
        EXPECT_TRUE(text.contains(Three[page - 1])) << page << ": " << text.toStdString();
        // The index 2 - page picks the other record: page 1 must not hold Three[1], nor page 2
        // Three[0].
        EXPECT_FALSE(text.contains(Three[2 - page])) << page;
    }
    // The list opens with two heading lines; what is left after them is one line per embedded
    // picture.
    const QStringList images =
        Poppler(u("pdfimages"), {u("-list"), file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    EXPECT_TRUE(images.isEmpty()) << "no page is a picture: " << images.join(QLatin1Char('\n')).toStdString();
}

TEST(PreviewReportSave, TwelvePagesArePaddedToTwoDigits)
{
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("Nehoda %1").arg(i);
    TReportWorld w(names);
    w.Report->Preview();
    ASSERT_EQ(w.Report->PageCount(), 12);
    ASSERT_TRUE(w.Report->SaveToFile(w.File("strana.png"), 85)) << w.Report->LastError().toStdString();
    QStringList expected;
    // A field of two digits filled with zeros: 1 gives strana01.png and 12 gives strana12.png.
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral("strana%1.png").arg(i, 2, 10, QLatin1Char('0'));
    // Thanks to the padding, sorting by name is also the order of the pages, so the two lists
    // compare directly.
    QStringList written = QDir(w.Source.Dir.path()).entryList({u("*.png")}, QDir::Files, QDir::Name);
    EXPECT_EQ(written, expected);
    const QImage first(w.File("strana01.png"));
    EXPECT_EQ(first.size(), QSize(2480, 3508));
}

struct TFileCase
{
    const char* name;
    const char* File;
    QByteArray Head; // the first bytes of the file
    // Offset of Head in the file, 0 unless the recognisable bytes come later, as in the enhanced
    // metafile.
    int HeadAt = 0;
};
void PrintTo(const TFileCase& c, std::ostream* os) { *os << c.name; }

class PreviewReportOnePage : public testing::TestWithParam<TFileCase>
{
};

TEST_P(PreviewReportOnePage, UsesTheNameItselfAndTheTypesHeader)
{
    const TFileCase& c = GetParam();
    TReportWorld w(Three.mid(0, 1));
    w.Report->Preview();
    const QString file = w.File(c.File);
    ASSERT_TRUE(w.Report->SaveToFile(file, 85)) << w.Report->LastError().toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().mid(c.HeadAt, c.Head.size()), c.Head);
    // A single page takes the given name without a number, so exactly one file with the suffix may
    // exist. The suffix is taken from the file itself, which keeps the upper case of mapa.JPG.
    EXPECT_EQ(QDir(w.Source.Dir.path()).entryList(QDir::Files).filter(QFileInfo(file).suffix()).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Types, PreviewReportOnePage,
    testing::Values(TFileCase{"Png", "mapa.png", QByteArray("\x89PNG", 4)},
                    TFileCase{"Jpeg", "mapa.JPG", QByteArray("\xFF\xD8\xFF", 3)},
                    // A placeable metafile begins with its key.
                    TFileCase{"Wmf", "mapa.wmf", QByteArray("\xD7\xCD\xC6\x9A", 4)},
                    // An enhanced metafile: the header record, its signature " EMF" at 40.
                    TFileCase{"Emf", "mapa.emf", QByteArray(" EMF", 4), 40}));

TEST(PreviewReportSave, RefusesAnUnknownTypeAndAnUnwritableFolder)
{
    // Two pages, so the picture case would have to write more than one numbered file.
    TReportWorld w(Three.mid(0, 2));
    w.Report->Preview();
    EXPECT_FALSE(w.Report->SaveToFile(w.File("sestava.xyz"), 85));
    EXPECT_TRUE(w.Report->LastError().contains(u("sestava.xyz"))) << w.Report->LastError().toStdString();
    // The folder "chybi" does not exist, and saving must fail rather than create it.
    EXPECT_FALSE(w.Report->SaveToFile(w.File("chybi/sestava.pdf"), 85));
    EXPECT_FALSE(w.Report->LastError().isEmpty());
    EXPECT_FALSE(w.Report->SaveToFile(w.File("chybi/sestava.png"), 85));
    EXPECT_FALSE(w.Report->LastError().isEmpty());
    // The pattern with the asterisk also catches numbered pages such as sestava1.png, so a partly
    // written result would be noticed as well.
    const QStringList left = QDir(w.Source.Dir.path()).entryList({u("sestava*"), u("chybi")}, QDir::AllEntries);
    EXPECT_TRUE(left.isEmpty()) << left.join(u(", ")).toStdString();
}

} // namespace previewreporttest
