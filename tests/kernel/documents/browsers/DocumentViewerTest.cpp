// The preview's viewer with real files: PDF pages rendered with the page
// keys moving through them, the player page driving the media player, and
// HTML and text shown from local files only.
#include "kernel/documents/browsers/DocumentViewer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBrowser>

namespace documentviewertest {

namespace {

using karbo::test::TempDir;

QString u(const char* s) { return QString::fromUtf8(s); }

void WriteFile(const QString& Name, const QByteArray& Bytes)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

QString Pdf(const TempDir& Dir, int Pages)
{
    const QString name = Dir.file(u("zprava.pdf"));
    QPdfWriter writer(name);
    writer.setPageSize(QPageSize(QPageSize::A6));
    QPainter p(&writer);
    for (int i = 0; i < Pages; ++i) {
        if (i > 0)
            writer.newPage();
        p.drawText(100, 100, u("Strana %1").arg(i + 1));
    }
    return name;
}

void Press(QWidget* W, Qt::Key Key)
{
    QKeyEvent e(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

TEST(DocumentViewer, APdfsPagesAreRenderedAndThePageKeysMoveThroughThem)
{
    TempDir dir;
    TDocumentViewer viewer;
    viewer.resize(300, 200);
    viewer.show();
    viewer.Navigate(Pdf(dir, 3));
    QApplication::processEvents();
    EXPECT_EQ(viewer.Kind(), TDocumentViewer::vkPdf);
    EXPECT_EQ(viewer.PageCount(), 3);
    EXPECT_EQ(viewer.CurrentPage(), 0);
    Press(&viewer, Qt::Key_PageDown);
    EXPECT_EQ(viewer.CurrentPage(), 1);
    Press(&viewer, Qt::Key_End);
    EXPECT_EQ(viewer.CurrentPage(), 2);
    Press(&viewer, Qt::Key_PageUp);
    EXPECT_EQ(viewer.CurrentPage(), 1);
    Press(&viewer, Qt::Key_Home);
    EXPECT_EQ(viewer.CurrentPage(), 0);
}

TEST(DocumentViewer, AFileThatIsNoPdfShowsNoPages)
{
    TempDir dir;
    WriteFile(dir.file(u("x.pdf")), "%PDF-1.4 nothing");
    TDocumentViewer viewer;
    viewer.Navigate(dir.file(u("x.pdf")));
    EXPECT_EQ(viewer.PageCount(), 0);
    EXPECT_EQ(viewer.CurrentPage(), -1);
}

TEST(DocumentViewer, APlayerPageGivesThePlayerItsFileAndAutostart)
{
    TempDir dir;
    WriteFile(dir.file(u("Prev_a.avi")), "RIFF");
    WriteFile(dir.file(u("Prev_a.htm")),
              "<html><body><video src=\"Prev_a.avi\" width=\"10\" height=\"10\" data-autostart=\"0\"></video>"
              "</body></html>");
    TDocumentViewer viewer;
    viewer.Navigate(dir.file(u("Prev_a.htm")));
    EXPECT_EQ(viewer.Kind(), TDocumentViewer::vkPlayer);
    EXPECT_EQ(viewer.PlayerFile(), dir.file(u("Prev_a.avi")));
    EXPECT_FALSE(viewer.PlayerAutoStart());

    WriteFile(dir.file(u("Prev_b.htm")), ("<video src=\"" + dir.file(u("Prev_a.avi")).toUtf8() +
                                          "\" data-autostart=\"True\">"));
    viewer.Navigate(dir.file(u("Prev_b.htm")));
    EXPECT_EQ(viewer.PlayerFile(), dir.file(u("Prev_a.avi")));
    EXPECT_TRUE(viewer.PlayerAutoStart());
    viewer.Stop();
}

TEST(DocumentViewer, HtmlIsShownWithLocalPicturesAndNothingFromTheNetwork)
{
    TempDir dir;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(dir.file(u("obr.png")));
    WriteFile(dir.file(u("s.htm")), "<html><body><p>Nehoda u mostu</p><img src=\"obr.png\">"
                                    "<img src=\"http://127.0.0.1:9/x.png\"></body></html>");
    TDocumentViewer viewer;
    viewer.Navigate(dir.file(u("s.htm")));
    EXPECT_EQ(viewer.Kind(), TDocumentViewer::vkText);
    EXPECT_TRUE(viewer.TextBrowser()->toPlainText().contains(u("Nehoda u mostu")));
    QTextBrowser* b = viewer.TextBrowser();
    EXPECT_TRUE(b->loadResource(QTextDocument::ImageResource, QUrl(u("obr.png"))).isValid());
    EXPECT_FALSE(b->loadResource(QTextDocument::ImageResource, QUrl(u("http://127.0.0.1:9/x.png"))).isValid());
}

struct TTextCase
{
    const char* Name;
    QByteArray Bytes;
    const char* Text;
};
void PrintTo(const TTextCase& C, std::ostream* Os) { *Os << C.Name; }

class TextFiles : public ::testing::TestWithParam<TTextCase>
{
};

TEST_P(TextFiles, AreDecodedAsThePreviewWritesAndExtractsThem)
{
    EXPECT_EQ(DecodeTextFile(GetParam().Bytes), u(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, TextFiles,
    ::testing::Values(TTextCase{"utf16le", QByteArray("v\0e\0 \0s\0m\0\x1b\x01r\0u\0", 16), "ve směru"},
                      TTextCase{"utf8", QByteArray("most \xc5\xa1\xc3\xad\x72ka"), "most šírka"},
                      TTextCase{"ansi", QByteArray("most \x9a\xed\x72ka"), "most šírka"}),
    [](const auto& I) { return std::string(I.param.Name); });

} // namespace

} // namespace documentviewertest
