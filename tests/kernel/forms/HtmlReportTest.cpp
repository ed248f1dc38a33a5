/*
 * Tests HTML reports from the building of the body to the printed page. A report collects body
 * lines and attached files; Show writes them with a style sheet into the temporary folder, calls a
 * replaceable window hook and deletes them again, so the first fixture swaps that hook and reads
 * the files during the call. Tables come from a tree or from a grid interface, here filled from
 * memory. The second fixture works on the report window itself with files of its own and replaces
 * the print hook, so that pages end up in PDF files which are read back as text.
 */
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/ProgressDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/Xml.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/VirtualTree.h"
#include "kernel/forms/cfg/Progress.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/PdfTools.h"
#include "support/TestSupport.h"

namespace htmlreporttest {

namespace {

// The literals hold Czech text in UTF-8, so they must be decoded as such and not as Latin-1.
QString u(const char* s) { return QString::fromUtf8(s); }

// A file that cannot be opened gives an empty array, the same as an empty file; tests that need
// the difference ask QFile::exists.
QByteArray readAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The PJW hash written out again from its definition, to check the names by.
uint32_t pjw(const QByteArray& Bytes)
{
    uint32_t h = 0;
    for (const char c : Bytes) {
        // The cast matters: where char is signed, a byte above 0x7F, as the Czech letters have in
        // windows-1250, would be subtracted instead of added.
        h = (h << 4) + uint8_t(c);
        // The top four bits are folded back into bits 4 to 7 and then cleared, so the hash stays
        // below 2^28 and the next shift loses nothing. Seven letters "A" reach 0x45555551; the top
        // 4 is folded in as 0x40, which gives 0x45555511, and clearing leaves 0x05555511.
        const uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// Gives the lower-case "#rrggbb" form with each part padded to two digits: red 0x12, green 0xab
// and blue 0x0f become "#12ab0f", not "#12abf".
QString colourText(const QColor& C)
{
    return QStringLiteral("#%1%2%3")
        .arg(C.red(), 2, 16, QLatin1Char('0'))
        .arg(C.green(), 2, 16, QLatin1Char('0'))
        .arg(C.blue(), 2, 16, QLatin1Char('0'));
}

// What one call of the window hook found. The file contents are copied because the report deletes
// the files once the hook returns.
struct Seen
{
    QString Title;
    QString FileName;
    QStringList Attached;
    QByteArray Page;
    QByteArray Css;
    QStringList Existing;
};

class HtmlReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedShow = THtmlReport::ShowWindow;
        THtmlReport::ShowWindow = [this](const QString& Title, const QString& FileName, const QStringList& Attached) {
            // The page has to be read right here, while Show is still waiting for the window to
            // close.
            Seen s{Title, FileName, Attached, readAll(FileName), {}, {}};
            // The style sheet is not passed to the hook; it is found by the page's base name in
            // the same folder.
            s.Css = readAll(QFileInfo(FileName).path() + QLatin1Char('/') + QFileInfo(FileName).completeBaseName() +
                            QStringLiteral(".css"));
            // Existing lists the attached names that are really on the disk, so a test can tell a
            // promised file from a written one.
            for (const QString& name : Attached)
                if (QFile::exists(QFileInfo(FileName).path() + QLatin1Char('/') + name))
                    s.Existing << name;
            // The record is stored before onShow runs, so a test may damage the files there
            // without changing what was seen.
            seen << s;
            if (onShow)
                onShow(FileName, Attached);
        };
    }
    // The hook is static and its replacement captures this fixture; left in place, it would be
    // called on a destroyed object by a later test.
    void TearDown() override { THtmlReport::ShowWindow = savedShow; }

    std::function<void(const QString&, const QStringList&)> onShow;
    std::function<void(const QString&, const QString&, const QStringList&)> savedShow;
    QList<Seen> seen;
    QStringList messages;
    // Messages are collected instead of being shown, and true is returned as the answer. Being
    // declared after messages, the scope is destroyed before the list that its lambda writes to.
    TMessagePresenterScope messageScope{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& msg, int, bool, bool, bool&) {
            messages << msg;
            return true;
        }};
};

TEST_F(HtmlReport, WritesThePageLineByLineInWindows1250)
{
    THtmlReport report(u("Nehody <2024> & okolí"));
    report.Add(u("<p>Žluťoučký kůň €</p>"));
    report.Add(u("<p>Ωmega</p>"));
    report.Show();
    ASSERT_EQ(seen.size(), 1);
    // The file name is "Report" and the decimal hash of the title's windows-1250 bytes, so the
    // title's angle brackets and ampersand never reach the file system.
    const QString base = QStringLiteral("Report") + QString::number(pjw(AnsiEncode(u("Nehody <2024> & okolí"))));
    EXPECT_EQ(seen[0].FileName, GetAppTempDir() + base + QStringLiteral(".htm"));
    EXPECT_EQ(seen[0].Title, u("Nehody <2024> & okolí"));
    // The title is plain text and gets encoded, while body lines are taken as finished HTML: their
    // tags stay, and the one change is the character without a windows-1250 byte, omega, written
    // by its code point 937.
    const QStringList expected{
        u("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"),
        u("<html>"),
        u("<head>"),
        u("<meta http-equiv=\"Content-Type\" content=\"text/html;charset=windows-1250\">"),
        u("<meta http-equiv=\"Content-Language\" content=\"cs\">"),
        u("<meta name=\"GENERATOR\" content=\"Karbolinex THtmlReport\">"),
        u("<link rel=\"stylesheet\" href=\"") + base + u(".css\">"),
        u("<title>Nehody &lt;2024&gt; &amp; okolí</title>"),
        u("</head>"),
        u("<body>"),
        u("<p>Žluťoučký kůň €</p>"),
        u("<p>&#937;mega</p>"),
        u("</body>"),
        u("</html>"),
    };
    // Every byte is windows-1250: the Czech letters and the euro sign are one
    // byte each, the omega that has no byte is a character reference.
    EXPECT_EQ(AnsiDecode(seen[0].Page).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), expected);
    // In windows-1250 the euro sign is 0x80 and the letter "Ž" is 0x8E; UTF-8 output would hold
    // neither character as that single byte.
    EXPECT_TRUE(seen[0].Page.contains(char(0x80)));
    EXPECT_TRUE(seen[0].Page.contains(char(0x8E)));
    EXPECT_EQ(AnsiDecode(seen[0].Css), THtmlReportDlg::Css());
}

TEST_F(HtmlReport, StyleSheetRuleByRule)
{
    const QStringList rules = THtmlReportDlg::Css().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The count is pinned too, so a rule added to the sheet has to be added here as well.
    ASSERT_EQ(rules.size(), 11);
    EXPECT_EQ(rules[0], u("BODY { font-family: Tahoma, Arial CE, Arial, Sans-serif; font-size: 90%; "
                          "background-color: White; text-align: justify }"));
    EXPECT_EQ(rules[1], u("P { margin-left: 3pt; margin-right: 3pt; margin-top: 5pt; margin-bottom: 5pt; "
                          "text-indent: 1cm }"));
    EXPECT_EQ(rules[2], u("H1 { font-size: 130%; font-weight: bold; background-color: Silver; padding-top: 3pt; "
                          "padding-bottom: 3pt; margin-top: 5pt; margin-bottom: 16pt; color: black; "
                          "text-align: center }"));
    EXPECT_EQ(rules[3], u("H2 { font-size: 110%; font-weight: bold; margin-top: 5pt; margin-bottom: 5pt; "
                          "color: black }"));
    EXPECT_EQ(rules[4], u("H3 { font-size: 100%; font-weight: bold; color: black; margin-top: 5pt; "
                          "margin-bottom: 16pt }"));
    EXPECT_EQ(rules[5], u("TH { padding-left: 3px; padding-right: 3px; padding-top: 1px; padding-bottom: 2px; "
                          "font-size: 90%; background-color: Silver; vertical-align: top }"));
    EXPECT_EQ(rules[6], u("TD { padding-left: 3px; padding-right: 3px; padding-top: 1px; padding-bottom: 2px; "
                          "font-size: 90%; background-color: #EEEEEE; vertical-align: top }"));
    // The class rules change the background alone; a cell with such a class keeps the padding and
    // font size of the general TD or TH rule.
    EXPECT_EQ(rules[7], u("TD.clear { background: transparent }"));
    EXPECT_EQ(rules[8], u("TH.clear { background: transparent }"));
    EXPECT_EQ(rules[9], u("TD.error { background-color: #FFEEEE }"));
    EXPECT_EQ(rules[10], u("TH.error { background-color: #FFCCCC }"));
}

TEST_F(HtmlReport, SameTitleSameNamesAndFilesLiveOnlyWhileShown)
{
    THtmlReport a(u("Přehled"));
    THtmlReport b(u("Přehled"));
    EXPECT_EQ(a.BaseName(), b.BaseName());
    // The name depends on the title's exact bytes, so here the missing accent is enough to give
    // another file.
    EXPECT_NE(a.BaseName(), THtmlReport(u("Prehled")).BaseName());
    a.Add(u("<p>x</p>"));
    a.AddStream(u("imgSame1.png"), QByteArray("png-data"));
    a.Show();
    ASSERT_EQ(seen.size(), 1);
    // The attached file was there during the call, and the checks below find it gone along with
    // the page and its style sheet.
    EXPECT_EQ(seen[0].Existing, QStringList{u("imgSame1.png")});
    const QString dir = GetAppTempDir();
    EXPECT_FALSE(QFile::exists(seen[0].FileName));
    EXPECT_FALSE(QFile::exists(dir + a.BaseName() + u(".css")));
    EXPECT_FALSE(QFile::exists(dir + u("imgSame1.png")));
    // Showing again writes the files again.
    a.Show();
    ASSERT_EQ(seen.size(), 2);
    // Showing does not use up the report: the body is still held and gives the same bytes again.
    EXPECT_EQ(seen[1].Page, seen[0].Page);
}

TEST_F(HtmlReport, FileThatCannotBeDeletedIsLoggedAsWarning)
{
    karbo::test::LogCapture log;
    THtmlReport report(u("Nesmazatelné"));
    report.Add(u("<p>x</p>"));
    report.AddStream(u("img7.png"), QByteArray("data"));
    const QString stuck = GetAppTempDir() + u("img7.png");
    onShow = [&](const QString&, const QStringList&) {
        // A folder in the file's place cannot be removed as a file.
        QFile::remove(stuck);
        QDir().mkdir(stuck);
    };
    report.Show();
    // The report could not remove the folder, so the test does, and before the check, so that a
    // failing check does not leave it behind for later runs.
    QDir(stuck).removeRecursively();
    // Exactly one warning is expected: the page and the style sheet must still be deleted although
    // the attached file is stuck.
    EXPECT_EQ(log.Lines(mtWrn),
              QStringList{u("Metod: THtmlReport.Show, Msg: Nepodařilo se smazat dočasný soubor \"") + stuck + u("\"!")});
}

TEST_F(HtmlReport, EmptyBodyShowsInformationAndNoWindow)
{
    THtmlReport report(u("Prázdná"));
    // An attached file is not content. The body decides whether the report counts as empty.
    report.AddStream(u("a.png"), QByteArray("x"));
    report.Show();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(messages, QStringList{u("Sestava je prázdná")});
    report.Add(u("<p>x</p>"));
    // Clear takes the report back to the empty state, so the line added just before must not open
    // a window.
    report.Clear();
    report.Show();
    EXPECT_TRUE(seen.isEmpty());
}

TEST_F(HtmlReport, StreamsOfNamesDifferingInCaseKeepOneFileWithTheSecondData)
{
    THtmlReport report(u("Soubory"));
    report.AddStream(u("Obr.png"), QByteArray("first"));
    report.AddStream(u("OBR.PNG"), QByteArray("second"));
    // Names are compared without regard to case, since on a file system that ignores case both
    // would be written to one file. The later data wins.
    ASSERT_EQ(report.Files().size(), 1);
    EXPECT_EQ(report.Files()[0].Data, QByteArray("second"));
}

TEST_F(HtmlReport, AttachedNameWithAFolderIsNotWrittenOutsideTheTemporaryFolder)
{
    karbo::test::TempDir outside;
    THtmlReport report(u("Cesty"));
    report.Add(u("<p>x</p>"));
    // Covers both ways out of the folder, an absolute path and a relative one that climbs up.
    // Neither file may be written, and neither name may be handed to the window.
    report.AddStream(outside.file(u("escape.png")), QByteArray("x"));
    report.AddStream(u("../escape2.png"), QByteArray("x"));
    report.Show();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].Attached.isEmpty());
    EXPECT_FALSE(QFile::exists(outside.file(u("escape.png"))));
}

TEST_F(HtmlReport, PictureIsAttachedInItsOwnFormat)
{
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    TGdiPicture picture;
    picture.LoadFromBytes(png);
    // Guards the premise of the test: the picture has to know that it holds PNG data before its
    // own format can be checked in the report.
    ASSERT_EQ(picture.ImageType(), itPng);

    THtmlReport report(u("Mapa"));
    report.AddPicture(u("mapa.png"), picture);
    // An empty picture adds no file, which is why the count below is one.
    report.AddPicture(u("prázdný.png"), TGdiPicture());
    ASSERT_EQ(report.Files().size(), 1);
    EXPECT_EQ(report.Files()[0].Name, u("mapa.png"));
    const QImage back = QImage::fromData(report.Files()[0].Data, "PNG");
    ASSERT_EQ(back.size(), QSize(7, 5));
    // A pixel from the middle is compared because a matching size would not prove that the content
    // survived.
    EXPECT_EQ(back.pixelColor(3, 2), QColor(10, 200, 30));
}

TEST_F(HtmlReport, ProgressReportBecomesAPageWithItsIconsAttached)
{
    TAplikRes res;
    // ShowReport is a replaceable hook; it must be set already, without any preparation by the
    // test.
    ASSERT_TRUE(TMultiProgressDlg::ShowReport);
    // The caption is plain text while the body is finished HTML with lines separated by line
    // feeds. The image tag and the icon entry have to use the same name, or the page would point
    // to a file that is not there.
    TMultiProgressDlg::ShowReport(u("Kontrola <A&B>"),
                                  u("<h1>Kontrola &lt;A&amp;B&gt;</h1>\n<p><img src=\"Icon40.png\"> Chybí</p>\n<p>&nbsp;</p>"),
                                  {TReportIcon(u("Icon40.png"), 40)});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].Title, u("Kontrola <A&B>"));
    EXPECT_EQ(seen[0].Attached, QStringList{u("Icon40.png")});
    EXPECT_EQ(seen[0].Existing, QStringList{u("Icon40.png")});
    const QStringList lines = AnsiDecode(seen[0].Page).split(QStringLiteral("\r\n"));
    // The encoded heading must come through unchanged; encoding it once more would give
    // "&amp;lt;". Each line of the body becomes a line of the page.
    EXPECT_TRUE(lines.contains(u("<h1>Kontrola &lt;A&amp;B&gt;</h1>")));
    EXPECT_TRUE(lines.contains(u("<p><img src=\"Icon40.png\"> Chybí</p>")));
    EXPECT_TRUE(lines.contains(u("<p>&nbsp;</p>")));
}

TEST_F(HtmlReport, ProgressDialogEncodesItsCaptionInTheHeading)
{
    TMultiProgressDlg d;
    d.setWindowTitle(u("Import <x> & y"));
    QList<TReportIcon> icons;
    // With no messages the report is just its heading, and the icon list is left for the dialog to
    // fill.
    EXPECT_EQ(d.ReportHtml(icons), u("<h1>Import &lt;x&gt; &amp; y</h1>"));
}

TEST_F(HtmlReport, RandomHintIsTheFirstLineUntilTheFirstMessage)
{
    ToolHintsRandomHint = [] { return u("Mapa\\Vrstvy\\Vrstvu skryjete dvojklikem."); };
    {
        TMultiProgressDlg d;
        ASSERT_EQ(d.MessageCount(), 1);
        // The hint is a path separated by backslashes: the last part is the text, the parts before
        // it are joined by " - " into a bold heading.
        EXPECT_EQ(d.MessageText(0), u("<b>Mapa - Vrstvy</b><br>Vrstvu skryjete dvojklikem."));
        // The hint takes a line in the list but does not count as a message, so a dialog showing
        // nothing else reports that it has none. The first real message then replaces it.
        EXPECT_FALSE(d.ProgressMessagesExists());
        d.ProgressMessage(u("Hotovo"));
        ASSERT_EQ(d.MessageCount(), 1);
        EXPECT_EQ(d.MessageText(0), u("Hotovo"));
    }
    // An empty hint must add no line at all, not a blank one.
    ToolHintsRandomHint = [] { return QString(); };
    {
        TMultiProgressDlg d;
        EXPECT_EQ(d.MessageCount(), 0);
    }
    // Without a hook there is no hint either. Resetting it also keeps this test's lambda from
    // reaching later tests.
    ToolHintsRandomHint = nullptr;
    TMultiProgressDlg d;
    EXPECT_EQ(d.MessageCount(), 0);
}

// A tree of three columns shown in the order 2, 0 (column 1 hidden) with two
// root nodes, the first expanded with one child.
struct SampleTree
{
    TCustomVirtualStringTree tree;
    SampleTree()
    {
        auto& cols = tree.Header().Columns();
        for (const char* caption : {"Název", "Skryto", "Počet <ks>"})
            cols.Add()->SetText(u(caption));
        cols[0]->SetAlignment(taLeftJustify);
        cols[2]->SetAlignment(taRightJustify);
        // Hiding the middle column and moving the last to the front makes column index, position
        // and visibility all differ, so a table that mixes them up cannot match.
        cols[1]->SetOptions(cols[1]->Options() - coVisible);
        cols[2]->SetPosition(0);
        tree.Header().SetOptions(tree.Header().Options() + hoVisible);
        QPixmap red(16, 16);
        red.fill(Qt::red);
        QPixmap blue(16, 16);
        blue.fill(Qt::blue);
        tree.SetImages({QIcon(red), QIcon(blue)});
        // Top-level nodes hang under a root node that has no parent of its own, so a null
        // Parent->Parent marks them; the other handlers use the same test. Here it gives children
        // to the first top-level node alone.
        tree.OnInitNode = [](TCustomVirtualStringTree*, PVirtualNode, PVirtualNode Node, TVirtualNodeInitStates& States) {
            if (!Node->Parent->Parent && Node->Index == 0)
                States = States + ivsHasChildren;
        };
        tree.OnInitChildren = [](TCustomVirtualStringTree*, PVirtualNode, int& Count) { Count = 1; };
        tree.OnGetText = [](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType, QString& Text) {
            // The conditional covers the whole sum: a child is "dítě" without a number, a
            // top-level node "kořen" with its index.
            const QString who = Node->Parent->Parent ? u("dítě") : u("kořen") + QString::number(Node->Index);
            // Column 2 shows the index in angle brackets, text that has to be encoded in HTML. The
            // child's index is 0 as well, so it reads the same as its parent.
            Text = Column == 2 ? u("<") + QString::number(Node->Index) + u(">") : who;
        };
        // Images belong to column 0 only: picture 1 for the child and 0 for the top-level nodes.
        // For other cells the index stays as it came in.
        tree.OnGetImageIndex = [](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, int Column, bool&,
                                  int& Index) {
            if (Kind == ikNormal && Column == 0)
                Index = Node->Parent->Parent ? 1 : 0;
        };
        // One single cell gets a colour of its own, so the report has to run this event cell by
        // cell and must not carry the colour into the next cell.
        tree.OnPaintText = [](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int Column, TVSTTextType) {
            if (Column == 2 && !Node->Parent->Parent && Node->Index == 1)
                Canvas.setPen(QColor(0x12, 0xab, 0x0f));
        };
        // The handlers above are in place before nodes are made and expanded, as the nodes get
        // their children from them.
        tree.SetRootNodeCount(2);
        tree.SetExpanded(tree.GetFirst(), true);
    }
};

TEST_F(HtmlReport, TreeTableHasVisibleColumnsInDisplayOrderIconsAndColours)
{
    SampleTree t;
    THtmlReport report(u("Strom"));
    QStringList calls;
    // The callback may change a cell's text before it is written; here the child's name is
    // replaced, and the expected table holds the new one.
    report.AddTreeTable(t.tree, [&](THtmlReport&, int Row, QString& Value, int Column) {
        calls << QStringLiteral("%1:%2:%3").arg(Row).arg(Column).arg(Value);
        if (Column == 0 && Value == u("dítě"))
            Value = u("potomek");
    });
    // Cells without a colour of their own take the palette's text colour, which depends on the
    // platform and so cannot be a fixed value here.
    const QString black = colourText(t.tree.palette().color(QPalette::Text));
    // Column 2 leads because it is shown first, and column 1 is absent. A cell is spread over
    // several body lines: opening tag, image if there is one, font, then text with the closing
    // tags.
    const QStringList expected{
        u("<table align=\"center\">"),
        u("<tr>"),
        u("<th align=\"right\">"), u("Počet &lt;ks&gt;</th>"),
        u("<th align=\"left\">"), u("Název</th>"),
        u("</tr>"),
        u("<tr>"),
        u("<td align=\"right\">"), u("<font color=\"") + black + u("\">"), u("&lt;0&gt;</font></td>"),
        u("<td align=\"left\">"), u("<img src=\"img0.png\" alt=\"img0.png\" align=\"left\">"),
        u("<font color=\"") + black + u("\">"), u("kořen0</font></td>"),
        u("</tr>"),
        u("<tr>"),
        u("<td align=\"right\">"), u("<font color=\"") + black + u("\">"), u("&lt;0&gt;</font></td>"),
        u("<td align=\"left\">"), u("<img src=\"img1.png\" alt=\"img1.png\" align=\"left\">"),
        u("<font color=\"") + black + u("\">"), u("potomek</font></td>"),
        u("</tr>"),
        u("<tr>"),
        u("<td align=\"right\">"), u("<font color=\"#12ab0f\">"), u("&lt;1&gt;</font></td>"),
        u("<td align=\"left\">"), u("<img src=\"img0.png\" alt=\"img0.png\" align=\"left\">"),
        u("<font color=\"") + black + u("\">"), u("kořen1</font></td>"),
        u("</tr>"),
        u("</table>"),
    };
    EXPECT_EQ(report.Body(), expected);
    // The callback receives encoded text, the tree's own column number and the node's index among
    // its siblings, not a running row number: the child reports row 0 like its parent, and the
    // second top-level node reports 1.
    EXPECT_EQ(calls, (QStringList{u("0:2:&lt;0&gt;"), u("0:0:kořen0"), u("0:2:&lt;0&gt;"), u("0:0:dítě"),
                                  u("1:2:&lt;1&gt;"), u("1:0:kořen1")}));
    // One file per image: the two pictures have names of their own.
    ASSERT_EQ(report.Files().size(), 2);
    EXPECT_NE(report.Files()[0].Data, report.Files()[1].Data);
}

TEST_F(HtmlReport, TreeWithHiddenHeaderHasNoHeaderRow)
{
    SampleTree t;
    t.tree.Header().SetOptions(t.tree.Header().Options() - hoVisible);
    THtmlReport report(u("Strom"));
    report.AddTreeTable(t.tree);
    EXPECT_FALSE(report.Body().join(QString()).contains(u("<th")));
    // Three rows remain, two top-level nodes and the expanded child; with the heading there would
    // be four.
    EXPECT_EQ(report.Body().count(u("<tr>")), 3);
}

// A grid over rows held in memory.
struct MemoryGrid : IHtmlReportGrid
{
    QList<THtmlReportColumn> Cols;
    QList<QList<QVariant>> Rows;
    int RecordCount() override { return int(Rows.size()); }
    QList<THtmlReportColumn> Columns() override { return Cols; }
    bool WithBlobs() override { return false; }
    // Hands over each record as values and as texts made from them. A false result ends the loop
    // at once; that is how a report stops reading after an interruption.
    void ForEachRecord(bool, const std::function<bool(const QList<QVariant>&, const QStringList&)>& Row) override
    {
        for (int i = 0; i < Rows.size(); ++i) {
            QStringList texts;
            for (const QVariant& v : Rows[i])
                texts << v.toString();
            if (!Row(Rows[i], texts))
                return;
        }
    }
};

// One name serves as field, wizard name and caption. The fixed width of 50 and the right alignment
// turn up in the expected tags of the tests below.
THtmlReportColumn column(const char* Name, TAgregationType Agregation, TidaFieldType Type = idaDouble)
{
    THtmlReportColumn c;
    c.Field.Name = u(Name);
    c.Field.DataType = Type;
    c.Wizard.Name = u(Name);
    c.Wizard.Agregation = Agregation;
    c.Width = 50;
    c.Alignment = waRightJustify;
    c.Caption = u(Name);
    return c;
}

// Joins the last row of the body, searching backwards from its end. In a table without totals that
// is the last record, so callers need to know that totals are present.
QString totalsRow(const THtmlReport& Report)
{
    const QStringList& b = Report.Body();
    const qsizetype end = b.lastIndexOf(u("</tr>"));
    const qsizetype start = b.lastIndexOf(u("<tr>"), end);
    return b.mid(start, end - start + 1).join(QString());
}

TEST_F(HtmlReport, BrowserTableHasATotalsRowOnlyForMoreThanOneRecord)
{
    MemoryGrid g;
    g.Cols = {column("Počet", agSum)};
    // With a single record a sum would repeat the row above it, and the expected body ends right
    // after the record.
    g.Rows = {{QVariant(4.0)}};
    THtmlReport one(u("Jeden"));
    one.AddBrowserTable(g, true);
    EXPECT_EQ(one.Body(), (QStringList{u("<table>"), u("<tr>"), u("<th nowrap>č.</th>"),
                                       u("<th width=\"50\" align=\"right\">Počet</th>"), u("</tr>"), u("<tr>"),
                                       u("<th valign=\"top\" nowrap>1</th>"),
                                       u("<td align=\"right\" valign=\"top\">4</td>"), u("</tr>"), u("</table>")}));
    // The second record brings the totals row: 4 + 5.5 is written as 9,5 with a decimal comma. The
    // first cell carries the label because row numbers are switched on.
    g.Rows << QList<QVariant>{QVariant(5.5)};
    THtmlReport two(u("Dva"));
    two.AddBrowserTable(g, true);
    EXPECT_EQ(totalsRow(two), u("<tr><th nowrap>Celkem</th><th align=\"right\">9,5</th></tr>"));
}

TEST_F(HtmlReport, BrowserTableTotals)
{
    MemoryGrid g;
    g.Cols = {column("Ave", agAve), column("Den", agMin, idaDate), column("Text", agSum), column("Velké", agInterval),
              column("Seznam", agList)};
    // A value far beyond the 32-bit range, where neighbouring numbers still have to be told apart
    // to the last unit.
    const double big = 5e12;
    // By column: the average (1 + 2 + 6) / 3 = 3; the earliest date, 44000, from the middle row; a
    // sum broken by the text "abc"; the smallest and largest number, the largest again in the
    // middle; and a list, which has no total.
    g.Rows = {{1.0, 45000.0, u("abc"), big, u("x")},
              {2.0, 44000.0, 1.0, big + 2, u("y")},
              {6.0, 46000.0, 2.0, big + 1, u("z")}};
    THtmlReport report(u("Součty"));
    QList<int> rows;
    report.AddBrowserTable(g, false, [&](THtmlReport&, int Row, QString&, int Column) {
        if (Column == 0)
            rows << Row;
    });
    // Rows count from 1 here, unlike in the tree table, and the totals row does not call the
    // callback.
    EXPECT_EQ(rows, (QList<int>{1, 2, 3}));
    // Row numbers are off, so there is no cell for the "Celkem" label. The broken sum shows a red
    // error mark in its own cell while the other columns keep their results.
    EXPECT_EQ(totalsRow(report),
              u("<tr><th align=\"right\">3</th><th align=\"right\">") + EncodeXmlEntities(DateToStr(44000.0), false) +
                  u("</th><th align=\"right\"><font color=\"#FF0000\">Chyba!</font></th>") +
                  u("<th align=\"right\">") + EncodeXmlEntities(FloatToStrGrouped(3, false, big) + u(" - ") +
                                                                    FloatToStrGrouped(3, false, big + 2), false) +
                  u("</th><th align=\"right\"></th></tr>"));
    EXPECT_EQ(DateToStr(44000.0), u("18.6.2020"));
}

TEST_F(HtmlReport, EmptyCellsAreNoErrorOfTheTotals)
{
    MemoryGrid g;
    g.Cols = {column("Škoda", agSum), column("Den", agInterval, idaDate)};
    // Both kinds of empty cell occur, a null value and an empty string. They are skipped: 2 and 3
    // add up to 5, and the interval runs from 44000 to 44010.
    g.Rows = {{2.0, 44000.0}, {QVariant(), QVariant()}, {3.0, u("")}, {QVariant(), 44010.0}};
    THtmlReport report(u("Prázdné"));
    report.AddBrowserTable(g, true);
    const QString totals = totalsRow(report);
    EXPECT_FALSE(totals.contains(u("Chyba!"))) << totals.toStdString();
    EXPECT_TRUE(totals.contains(u(">5</th>"))) << totals.toStdString();
    EXPECT_TRUE(totals.contains(EncodeXmlEntities(DateToStr(44000.0) + u(" - ") + DateToStr(44010.0), false)))
        << totals.toStdString();
}

// A list of many columns: each part of it a table of the columns that fit
// the page across, the row numbers and the totals in every part.
TEST_F(HtmlReport, AListWiderThanThePageContinuesInPartsOfColumns)
{
    MemoryGrid g;
    QList<QVariant> first, second;
    for (int i = 0; i < 45; ++i) {
        const QByteArray name = "Sloupec_" + QByteArray::number(i + 1);
        g.Cols << column(name.constData(), agSum);
        first << QVariant(double(i));
        second << QVariant(1.0);
    }
    g.Rows = {first, second};
    THtmlReport report(u("Široký"));
    report.AddBrowserTable(g, true);
    const QStringList& body = report.Body();
    const qsizetype tables = body.count(u("<table>"));
    EXPECT_GT(tables, 1);
    // Each part is a table of its own with its own row numbers and totals, so these counts must
    // equal the number of tables.
    EXPECT_EQ(body.count(u("<th nowrap>č.</th>")), tables);
    EXPECT_EQ(body.count(u("<th nowrap>Celkem</th>")), tables);
    // Each part is announced by a heading with its first and last column and the total, so the
    // first starts at 1 and the last ends at 45.
    EXPECT_TRUE(body.filter(u("<h3>Sloupce ")).first().startsWith(u("<h3>Sloupce 1–")));
    EXPECT_EQ(body.filter(u("<h3>Sloupce ")).size(), tables);
    EXPECT_TRUE(body.filter(u("<h3>Sloupce ")).last().endsWith(u("–45 z 45</h3>")));
    // Every column once, in order.
    QStringList headings;
    // The width attribute tells column headings from the row number heading and the totals cells,
    // which are written without it.
    for (const QString& line : body)
        if (line.startsWith(u("<th width=")))
            headings << line.section(QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
    ASSERT_EQ(headings.size(), 45);
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(headings[i], u("Sloupec_%1").arg(i + 1));
}

// A long list: tables of fifty rows one under the other, every row once and
// in order, their columns lined up on the page as one table's, the heading
// and the totals once.
TEST_F(HtmlReport, ALongListLinesUpItsTablesOfFiftyRows)
{
    MemoryGrid g;
    g.Cols = {column("Počet", agSum), column("Název", agList, idaUniString)};
    // The longest name sits in row 71, inside the second table. The first and third hold short
    // texts alone, so their columns would come out narrower if each table were measured by itself.
    for (int i = 0; i < 120; ++i)
        g.Rows << QList<QVariant>{QVariant(1.0), QVariant(i == 70 ? u("nejdelší název v celém seznamu") : u("krátký"))};
    THtmlReport report(u("Dlouhý"));
    report.AddBrowserTable(g, true);
    const QStringList& body = report.Body();
    // 120 rows make tables of 50, 50 and 20. The pattern leaves the end of the tag open, so
    // attributes on the table do not matter.
    EXPECT_EQ(body.filter(QRegularExpression(u("^<table"))).size(), 3);
    EXPECT_EQ(body.count(u("</table>")), 3);
    EXPECT_EQ(body.filter(u("nowrap>Celkem</th>")).size(), 1);
    EXPECT_EQ(body.filter(u(">Název</th>")).size(), 1);
    // One total over all three tables, 120 times 1, rather than one for each fifty rows.
    EXPECT_EQ(totalsRow(report), u("<tr><th nowrap>Celkem</th><th align=\"right\">120</th><th align=\"right\"></th></tr>"));
    QStringList numbers;
    // The prefix stops before the closing bracket, so number cells are found whether or not they
    // carry further attributes.
    for (const QString& line : body)
        if (line.startsWith(u("<th valign=\"top\" nowrap")))
            numbers << line.section(QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
    ASSERT_EQ(numbers.size(), 120);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(numbers[i], QString::number(i + 1));
    // Laid out on a page, the cells of a column begin where the heading's does.
    QTextDocument page;
    page.setHtml(body.join(QLatin1Char('\n')));
    page.setPageSize(QSizeF(600, 800));
    QList<QList<qreal>> lefts;
    for (QTextFrame* frame : page.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QList<qreal> row;
            // The first row of each table is measured. It is the heading in the first table and a
            // record in the others, so equal lists mean the records stand under their headings.
            for (int c = 0; c < table->columns(); ++c)
                row << page.documentLayout()->blockBoundingRect(table->cellAt(0, c).firstCursorPosition().block()).left();
            lefts << row;
        }
    ASSERT_EQ(lefts.size(), 3);
    EXPECT_EQ(lefts[1], lefts[0]);
    EXPECT_EQ(lefts[2], lefts[0]);
}

TEST_F(HtmlReport, APrintedTableWiderThanThePageUprightTurnsThePage)
{
    const auto printer = [] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setPageSize(QPageSize(QPageSize::A4));
        return p;
    };
    QString cells;
    // Sixteen long words in one row: a cell cannot be narrower than its word, so the table has a
    // least width that no wrapping reduces.
    for (int i = 0; i < 16; ++i)
        cells += u("<td>Nepřerušitelné%1</td>").arg(i);
    QTextDocument wide;
    wide.setHtml(u("<table><tr>") + cells + u("</tr></table>"));
    auto p = printer();
    THtmlReportDlg::FitPrinterPage(wide, *p);
    EXPECT_EQ(p->pageLayout().orientation(), QPageLayout::Landscape);
    QTextDocument narrow;
    narrow.setHtml(u("<table><tr><td>Krátký</td><td>seznam</td></tr></table>"));
    // The same printer is used again while it is still turned to landscape, so this also checks
    // that a narrow table turns the page back upright.
    THtmlReportDlg::FitPrinterPage(narrow, *p);
    EXPECT_EQ(p->pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(HtmlReport, InterruptedBrowserTableIsMarkedAndTheRunClosed)
{
    MemoryGrid g;
    g.Cols = {column("A", agSum)};
    g.Rows = {{1.0}, {2.0}, {3.0}};
    THtmlReport report(u("Přerušeno"));
    // The user interrupts while the first record is written: it is the last.
    report.AddBrowserTable(g, false, [](THtmlReport&, int, QString&, int) { ProgressInterrupt(); });
    // Two rows, the heading and the one record being written; there are no totals, as a sum over
    // part of the list would mislead.
    EXPECT_EQ(report.Body().count(u("<tr>")), 2);
    EXPECT_EQ(report.Body().last(), u("<p><b>Přerušeno uživatelem!</b></p>"));
    // The progress run opened for the table must be closed even when it is interrupted, or the
    // depth would stay above 0 for whatever runs next.
    EXPECT_EQ(ProgressDepth(), 0);
}

TEST_F(HtmlReport, IconOfAnotherImageListIsEncodedByTheNamesExtension)
{
    QPixmap green(16, 16);
    green.fill(Qt::green);
    const QList<QIcon> images{QIcon(green)};
    THtmlReport report(u("Ikony"));
    report.AddIcon(u("a.png"), images, 0);
    report.AddIcon(u("b.jpg"), images, 0);
    // The list holds one image, so index 1 is out of range and adds no file; neither does the
    // extension below that no image format goes by.
    report.AddIcon(u("c.png"), images, 1);
    report.AddIcon(u("d.unknownext"), images, 0);
    ASSERT_EQ(report.Files().size(), 2);
    // The content follows the extension of the name: these are the signature bytes of PNG and,
    // below, the two bytes that open a JPEG file.
    EXPECT_TRUE(report.Files()[0].Data.startsWith("\x89PNG"));
    EXPECT_TRUE(report.Files()[1].Data.startsWith("\xFF\xD8"));
}

// ---- the window --------------------------------------------------------------

class HtmlReportWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The print hook is static, so its value is kept for TearDown; the tests below replace it
        // freely.
        savedPrint = THtmlReportDlg::PrintDocument;
        // A folder of the test's own: test processes run side by side.
        const QString dir = folder.path() + QLatin1Char('/');
        page = dir + u("ReportWindowTest.htm");
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The page is encoded as a report would write it and refers to the style sheet and the
        // image by bare names, which works as long as all three share a folder.
        f.write(THtmlReport::EncodePage(u("<html><head><link rel=\"stylesheet\" href=\"ReportWindowTest.css\"></head>"
                                           "<body><p>Žluťoučký kůň</p><img src=\"img1.png\"></body></html>")));
        // Closing writes out the buffered data before the window opens the same file.
        f.close();
        QFile css(dir + u("ReportWindowTest.css"));
        ASSERT_TRUE(css.open(QIODevice::WriteOnly));
        css.write("P { color: red }");
        css.close();
        QFile img(dir + u("img1.png"));
        ASSERT_TRUE(img.open(QIODevice::WriteOnly));
        img.write("png");
        img.close();
        // A file that looks like a report image and lies in the same folder but is never attached;
        // SaveAs has to leave it where it is.
        QFile other(dir + u("img99.png"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("not ours");
        other.close();
    }
    void TearDown() override
    {
        THtmlReportDlg::PrintDocument = savedPrint;
    }

    karbo::test::TempDir folder;
    QString page;
    QStringList messages;
    std::function<void(QTextDocument&, QWidget*)> savedPrint;
    TMessagePresenterScope messageScope{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& msg, int, bool, bool, bool&) {
            messages << msg;
            return true;
        }};
};

TEST_F(HtmlReportWindow, ReadsThePageAsWindows1250)
{
    THtmlReportDlg dlg;
    dlg.SetPage(page, {u("img1.png")});
    EXPECT_TRUE(dlg.WebBrw->toPlainText().contains(u("Žluťoučký kůň")));
    // The browser must not follow links by itself, since that would replace the report in the
    // window.
    EXPECT_FALSE(dlg.WebBrw->openLinks());
    // An attached name gives the file's bytes. A path through the parent folder, a web address and
    // a local file address must each give an invalid value, so the page shows nothing from outside
    // its attachments.
    EXPECT_EQ(dlg.WebBrw->loadResource(QTextDocument::ImageResource, QUrl(u("img1.png"))).toByteArray(),
              QByteArray("png"));
    EXPECT_FALSE(dlg.WebBrw->loadResource(QTextDocument::ImageResource, QUrl(u("../img1.png"))).isValid());
    EXPECT_FALSE(dlg.WebBrw->loadResource(QTextDocument::ImageResource, QUrl(u("http://example.com/a.png"))).isValid());
    EXPECT_FALSE(dlg.WebBrw->loadResource(QTextDocument::ImageResource, QUrl(u("file:///etc/passwd"))).isValid());
}

TEST_F(HtmlReportWindow, SaveAsCopiesPageStyleSheetAndExactlyTheAttachedFiles)
{
    karbo::test::TempDir target;
    THtmlReportDlg dlg;
    dlg.SetPage(page, {u("img1.png")});
    EXPECT_TRUE(dlg.SaveAs(target.file(u("vystup.html"))));
    QStringList names = QDir(target.path()).entryList(QDir::Files);
    names.sort();
    // The page takes the chosen name while the style sheet and image keep theirs, because the
    // copied page still refers to them by those names. The stray image is not copied.
    EXPECT_EQ(names, (QStringList{u("ReportWindowTest.css"), u("img1.png"), u("vystup.html")}));
    // The copy is compared byte for byte, so it has not been decoded and encoded again on the way.
    EXPECT_EQ(readAll(target.file(u("vystup.html"))), readAll(page));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(HtmlReportWindow, FailedCopyIsReportedAndWindowStaysOpen)
{
    THtmlReportDlg dlg;
    dlg.SetPage(page, {});
    dlg.show();
    // The target folder does not exist, so the copy fails. The user gets one message and can try
    // another place, as the window stays open.
    EXPECT_FALSE(dlg.SaveAs(u("/nonexistent-folder-xyz/out.html")));
    EXPECT_EQ(messages, QStringList{u("Chyba při ukládání souboru.")});
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(HtmlReportWindow, PrintsThroughTheSeamAndReportsAFailure)
{
    karbo::test::TempDir out;
    QTextOption::WrapMode wrap = QTextOption::NoWrap;
    // The hook receives the document that is about to be printed; its wrap mode is noted here
    // because it is not reachable afterwards.
    THtmlReportDlg::PrintDocument = [&](QTextDocument& doc, QWidget*) {
        wrap = doc.defaultTextOption().wrapMode();
        QPdfWriter pdf(out.file(u("print.pdf")));
        doc.print(&pdf);
    };
    THtmlReportDlg dlg;
    dlg.SetPage(page, {});
    dlg.show();
    dlg.ReportBtn->click();
    EXPECT_TRUE(readAll(out.file(u("print.pdf"))).startsWith("%PDF"));
    // On paper words are never broken inside.
    EXPECT_EQ(wrap, QTextOption::WordWrap);
    EXPECT_TRUE(messages.isEmpty());
    // An exception from printing must not leave the button's click handler; its text is added to
    // the message and the window stays usable.
    THtmlReportDlg::PrintDocument = [](QTextDocument&, QWidget*) { throw Exception(u("Tiskárna nepřipojena")); };
    dlg.ReportBtn->click();
    EXPECT_EQ(messages, QStringList{u("Chyba při zpracování tisku: Tiskárna nepřipojena")});
    EXPECT_TRUE(dlg.isVisible());
}

// A police list as wide as the police browser shows it: 45 columns with
// long captions, numbers with empty cells among them, printed to PDF as the
// report window prints it and read back with pdftotext.
TEST_F(HtmlReportWindow, AWideListPrintsEveryHeadingWholeAndItsTotalsWithoutAnError)
{
    TAplikRes res;
    MemoryGrid g;
    for (int i = 0; i < 45; ++i) {
        const QByteArray caption = "Sloupec číslo " + QByteArray::number(i + 1) + " nehody";
        // Every third column is a list of texts and the two after it are sums, so both kinds
        // appear across the width of the table.
        THtmlReportColumn c = column(caption.constData(), i % 3 == 0 ? agList : agSum);
        c.Width = 60;
        g.Cols << c;
    }
    for (int r = 0; r < 300; ++r) {
        QList<QVariant> row;
        // Every seventh record has empty cells in the sum columns. They must not turn the totals
        // into the error mark that is looked for at the end.
        for (int i = 0; i < 45; ++i)
            row << (i % 3 == 0 ? QVariant(u("text %1").arg(r)) : (r % 7 == 0 ? QVariant() : QVariant(double(r))));
        g.Rows << row;
    }
    THtmlReport report(u("Nehody"));
    report.AddBrowserTable(g, true);
    const QString wide = folder.path() + u("/Siroky.htm");
    QFile f(wide);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The style sheet is put inside the page, since no separate file is written next to it; the
    // font sizes and paddings it sets affect how many columns fit.
    f.write(THtmlReport::EncodePage(u("<html><head><style>") + THtmlReportDlg::Css() + u("</style></head><body>") +
                                    report.Body().join(QLatin1Char('\n')) + u("</body></html>")));
    f.close();
    const QString pdf = folder.path() + u("/siroky.pdf");
    // Printing goes through the printer of the resources object, redirected to a file. The page
    // layout it has by then is the one chosen for this list, and the sizes checked below come from
    // it.
    THtmlReportDlg::PrintDocument = [&](QTextDocument& Doc, QWidget*) {
        QPrinter* printer = res.Printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        Doc.print(printer);
    };
    THtmlReportDlg dlg;
    dlg.SetPage(wide, {});
    dlg.Print();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u(" / ")).toStdString();
    const int pages = karbo::test::PdfPages(pdf);
    EXPECT_GT(pages, 1);
    const QList<QSizeF> sizes = karbo::test::PdfPageSizes(pdf);
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_GT(sizes.first().width(), sizes.first().height()) << "the wide list is printed across the page";
    // The KC normalization turns ligatures, which fonts may use for pairs such as "fi", back into
    // plain letters. Runs of white space become one blank, so line ends count as word breaks.
    const QString text = karbo::test::Poppler(u("pdftotext"), {u("-raw"), pdf, u("-")})
                             .normalized(QString::NormalizationForm_KC)
                             .replace(QRegularExpression(u("\\s+")), u(" "));
    // Every heading's words whole: a heading may wrap between its words
    // inside its cell, never inside a word ("Slou-pec"), so each word is a
    // token of the text as often as the headings hold it.
    QHash<QString, int> tokens, wanted;
    for (const QString& t : text.split(u' ', Qt::SkipEmptyParts))
        ++tokens[t];
    // Counts how often each word is needed: "Sloupec" 45 times, a column number such as "7" once.
    for (const THtmlReportColumn& c : g.Cols)
        for (const QString& w : c.Caption.split(u' ', Qt::SkipEmptyParts))
            ++wanted[w];
    // At least as often, not exactly: the numbers in the captions also occur as row numbers and in
    // cells.
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        EXPECT_GE(tokens.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_FALSE(text.contains(u("Chyba!")));
    EXPECT_TRUE(text.contains(u("Celkem")));
    // The row numbers whole: the last one is there in one piece.
    EXPECT_TRUE(text.contains(u(" 300 "))) << text.left(400).toStdString();
}

// A long list's page is read in pieces: the window shows it cell by cell as
// the grid holds it, as the page read whole shows it, and prints the same
// pages with the same text.
TEST_F(HtmlReportWindow, ALongListReadInPiecesShowsAndPrintsAsThePageReadWhole)
{
    TAplikRes res;
    MemoryGrid g;
    // Columns take turns between lists and sums, beginning with a list; the cell values below
    // follow the same order.
    for (int i = 0; i < 8; ++i)
        g.Cols << column(QByteArray("Sloupec " + QByteArray::number(i + 1)).constData(), i % 2 ? agSum : agList);
    for (int r = 0; r < 260; ++r) {
        QList<QVariant> row;
        // Numbers are r * 10 + i, so record 3 holds 31 in its second column and each cell can be
        // traced to its place. The texts contain characters that are encoded on the page and must
        // come back decoded.
        for (int i = 0; i < g.Cols.size(); ++i)
            row << (i % 2 ? QVariant(double(r * 10 + i)) : QVariant(u("Žluťoučký <%1> & kůň %2").arg(r).arg(i)));
        g.Rows << row;
    }
    THtmlReport report(u("Dlouhý seznam"));
    report.AddBrowserTable(g, true);
    const QString file = folder.path() + u("/Dlouhy.htm");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(THtmlReport::EncodePage(report.PageLines().join(u("\r\n")) + u("\r\n")));
    f.close();
    const qsizetype savedPiece = THtmlReportBrowser::PieceBytes;
    // The piece size is static. The guard restores it even when a failed ASSERT leaves the test
    // early.
    const auto restore = qScopeGuard([savedPiece] { THtmlReportBrowser::PieceBytes = savedPiece; });
    // Each page read in a window of its own and printed from it.
    struct TRead
    {
        QString Html;
        QList<QStringList> Rows;
        int Pages = 0;
        QString Text;
    };
    const auto read = [&](qsizetype Piece, const QString& Pdf) {
        // Set before SetPage, which reads the file.
        THtmlReportBrowser::PieceBytes = Piece;
        TRead out;
        THtmlReportDlg dlg;
        dlg.SetPage(file, {});
        QTextDocument& doc = *dlg.WebBrw->document();
        out.Html = doc.toHtml();
        for (QTextFrame* frame : doc.rootFrame()->childFrames())
            if (auto* table = qobject_cast<QTextTable*>(frame))
                for (int r = 0; r < table->rows(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        QTextCursor text = cell.firstCursorPosition();
                        // Moving the cursor to the last position while keeping the anchor selects
                        // the whole cell, so text spread over several blocks would be compared in
                        // full.
                        text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                        cells << text.selectedText();
                    }
                    out.Rows << cells;
                }
        THtmlReportDlg::PrintDocument = [&](QTextDocument& Doc, QWidget*) {
            QPrinter* printer = res.Printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(Pdf);
            // Calls the window's own page printing, so the comparison covers its division into
            // pages too.
            THtmlReportDlg::PrintPages(Doc, *printer);
        };
        dlg.Print();
        out.Pages = karbo::test::PdfPages(Pdf);
        out.Text = karbo::test::Poppler(u("pdftotext"), {u("-raw"), Pdf, u("-")});
        return out;
    };
    const qsizetype pageSize = QFileInfo(file).size();
    // A ninth of the file size forces several reads of one page; the second call allows the whole
    // size and so gives the reference result.
    const TRead pieces = read(pageSize / 9, folder.path() + u("/pieces.pdf"));
    const TRead whole = read(pageSize, folder.path() + u("/whole.pdf"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u(" / ")).toStdString();
    // The heading, every record, the totals.
    ASSERT_EQ(pieces.Rows.size(), g.Rows.size() + 2);
    // The first cell is the heading of the row numbers, which the grid does not know, so the
    // comparison starts at the second.
    EXPECT_EQ(pieces.Rows.first().mid(1), QStringList() << [&] {
        QStringList captions;
        for (const THtmlReportColumn& c : g.Cols)
            captions << c.Caption;
        return captions;
    }());
    for (int r = 0; r < g.Rows.size(); ++r) {
        // The row number counts from 1 and stands before the grid's values: record 0 is row 1 of
        // the output, below the heading.
        QStringList expected{QString::number(r + 1)};
        for (const QVariant& v : g.Rows[r])
            expected << v.toString();
        ASSERT_EQ(pieces.Rows[r + 1], expected) << "row " << r + 1;
    }
    EXPECT_EQ(pieces.Rows.last().first(), u("Celkem"));
    EXPECT_EQ(pieces.Rows, whole.Rows);
    // The HTML of both documents is compared as well, because equal cell texts would not show a
    // difference in formatting or column widths.
    EXPECT_EQ(pieces.Html, whole.Html);
    EXPECT_GT(pieces.Pages, 1);
    EXPECT_EQ(pieces.Pages, whole.Pages);
    EXPECT_EQ(pieces.Text, whole.Text);
}

TEST_F(HtmlReportWindow, ExecuteShowsTheTitleAndClosesOnZavrit)
{
    auto savedExec = TAplikRes::ExecDialog;
    QString caption;
    QString text;
    // Replaces the modal loop: the dialog is examined and closed inside the call, since Execute
    // gives no access to it from outside. The cast holds because the dialog that Execute opens is
    // a report window.
    TAplikRes::ExecDialog = [&](QDialog& d) {
        caption = d.windowTitle();
        text = static_cast<THtmlReportDlg&>(d).WebBrw->toPlainText();
        static_cast<THtmlReportDlg&>(d).CancelBtn->click();
        return d.result();
    };
    THtmlReportDlg::Execute(u("Sestava nehod"), page, {});
    // Put back by hand, as the fixture saves the print hook alone, and before the checks, whose
    // outcome then does not matter to it.
    TAplikRes::ExecDialog = savedExec;
    EXPECT_EQ(caption, u("Sestava nehod"));
    EXPECT_TRUE(text.contains(u("Žluťoučký kůň")));
}

} // namespace

} // namespace htmlreporttest
