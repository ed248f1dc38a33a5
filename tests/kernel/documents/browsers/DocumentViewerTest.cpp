// The preview's viewer with real files: PDF pages rendered with the page
// keys moving through them, the player page driving the media player, and
// HTML and text shown from local files only.
#include "kernel/documents/browsers/DocumentViewer.h"
#include "support/ShownMessages.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QProcess>
#include <QSlider>
#include <QToolButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

namespace documentviewertest {

namespace {

using karbo::test::TempDir;

QString u(const char* s) { return QString::fromUtf8(s); }

// Overwrites a file that is already there. ASSERT_TRUE leaves just this helper when the file does
// not open; the calling test runs on. The bytes are flushed when f goes out of scope, so the file
// can be read as soon as the call returns.
void WriteFile(const QString& Name, const QByteArray& Bytes)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

QString Pdf(const TempDir& Dir, int Pages)
{
    const QString name = Dir.file(u("zprava.pdf"));
    // The writer starts with its first page open, so newPage is called between pages only: for
    // Pages = 3 twice. The painter is declared after the writer and therefore destroyed first,
    // which ends the painting while the device still exists; the caller gets the name of a
    // finished file.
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
    // sendEvent delivers the key before it returns and needs no keyboard focus, so the page can be
    // checked on the next line. It takes no ownership, hence the event on the stack.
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
    // Pages count from zero: of three pages, End leads to 2 and Home back to 0.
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
    // The signature is there but no PDF structure follows. The viewer must then report -1 as its
    // current page, since 0 would mean the first page.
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
    // The bare name in src is resolved against the folder of the page, and "0" switches the
    // automatic start off.
    WriteFile(dir.file(u("Prev_a.htm")),
              "<html><body><video src=\"Prev_a.avi\" width=\"10\" height=\"10\" data-autostart=\"0\"></video>"
              "</body></html>");
    TDocumentViewer viewer;
    viewer.Navigate(dir.file(u("Prev_a.htm")));
    EXPECT_EQ(viewer.Kind(), TDocumentViewer::vkPlayer);
    EXPECT_EQ(viewer.PlayerFile(), dir.file(u("Prev_a.avi")));
    EXPECT_FALSE(viewer.PlayerAutoStart());

    // The other accepted form: a full path, "True" for the start, and a fragment with neither html
    // nor closing tags. The same viewer is used again, so values kept from the first page would
    // show up here.
    WriteFile(dir.file(u("Prev_b.htm")), ("<video src=\"" + dir.file(u("Prev_a.avi")).toUtf8() +
                                          "\" data-autostart=\"True\">"));
    viewer.Navigate(dir.file(u("Prev_b.htm")));
    EXPECT_EQ(viewer.PlayerFile(), dir.file(u("Prev_a.avi")));
    EXPECT_TRUE(viewer.PlayerAutoStart());
    viewer.Stop();
}

// Runs the event loop until Done or the time is up.
bool WaitFor(const std::function<bool()>& Done, int Ms)
{
    // Done is asked once more after the loop, so a condition met in the very last round still
    // counts as success. Events have to be processed here because the player reports its frames,
    // states and errors through the event loop.
    QElapsedTimer t;
    t.start();
    while (!Done() && t.elapsed() < Ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return Done();
}

QString PlayerPage(const TempDir& Dir, const QString& Video)
{
    const QString page = Dir.file(u("Prev_v.htm"));
    // Video is a full path at the callers. Playing is asked for in the page itself, so the tests
    // need no click to start it.
    WriteFile(page, "<video src=\"" + Video.toUtf8() + "\" data-autostart=\"True\">");
    return page;
}

// Label becomes the suffix of the test's name, where GoogleTest takes letters, digits and
// underscores only. File is the name on disk and may hold spaces and percent signs.
struct TVideoName
{
    const char* Label;
    const char* File;
};
void PrintTo(const TVideoName& c, std::ostream* os) { *os << c.Label; }

class UnreadableVideo : public testing::TestWithParam<TVideoName>
{};

// The message names the file as it is called: a "%" of its name is shown,
// never taken for a format.
TEST_P(UnreadableVideo, IsToldInAMessageThatNamesIt)
{
    const QString name = QString::fromUtf8(GetParam().File);
    TempDir dir;
    WriteFile(dir.file(name), QByteArray("RIFF\x10\0\0\0AVI LIST") + QByteArray(4000, '\x5a'));
    TShownMessages shown;
    TDocumentViewer viewer;
    viewer.resize(200, 150);
    viewer.show();
    viewer.Navigate(PlayerPage(dir, dir.file(name)));
    ASSERT_EQ(viewer.Kind(), TDocumentViewer::vkPlayer);
    // The wait ends with the first message, so the ten seconds are spent in full only when none
    // comes. The size check after it also fails if the same error has been told twice by then.
    EXPECT_TRUE(WaitFor([&] { return !shown.Texts.isEmpty(); }, 10000)) << "the player stayed silent";
    ASSERT_EQ(shown.Texts.size(), 1) << shown.Texts.join(u(" / ")).toStdString();
    // The page gave the full path, but the message is expected to carry the bare name. The text
    // after the colon is the reason, which is left open here.
    EXPECT_TRUE(shown.Texts[0].startsWith(u("Soubor ") + name + u(" nelze přehrát: "))) << shown.Texts[0].toStdString();
    viewer.Stop();
}

INSTANTIATE_TEST_SUITE_P(Names, UnreadableVideo,
                         testing::Values(TVideoName{"plain", "Prev_v.avi"},
                                         TVideoName{"percentSigns", "nehoda %s na D1 100%.avi"}),
                         [](const testing::TestParamInfo<TVideoName>& i) { return std::string(i.param.Label); });

// A sample film made by the system's GStreamer tools with Pipeline; why it
// could not be made, or empty.
QString MakeSample(const QStringList& Pipeline)
{
    // An empty result means success. The callers skip their test on any other text, so a machine
    // without these tools does not count as a failure.
    const QString launch = QStandardPaths::findExecutable(u("gst-launch-1.0"));
    if (launch.isEmpty())
        return u("gst-launch-1.0 is not installed (scripts/setup.sh installs it)");
    QProcess make;
    // The arguments go to the program one by one, without a shell, so neither the "!" between the
    // elements nor a space in the path needs quoting.
    make.start(launch, QStringList{u("-q")} + Pipeline);
    // waitForFinished is also false when the program did not start, so that case ends in the same
    // text as a timeout.
    if (!make.waitForFinished(30000) || make.exitCode() != 0)
        return u("no encoder to make the sample (gstreamer1.0-plugins-ugly, gstreamer1.0-libav): ") +
               QString::fromLocal8Bit(make.readAllStandardError());
    return QString();
}

// An H.264 video as cameras and phones record them, made by the system's
// GStreamer tools.
TEST(DocumentViewer, AnH264VideoPlaysItsFrames)
{
    TempDir dir;
    const QString video = dir.file(u("Prev_v.mp4"));
    // 60 frames at 25 per second make a film of 2.4 seconds.
    const QString failure = MakeSample({u("videotestsrc"), u("num-buffers=60"), u("pattern=ball"), u("!"),
                                        u("video/x-raw,width=160,height=120,framerate=25/1"), u("!"), u("x264enc"),
                                        u("!"), u("mp4mux"), u("!"), u("filesink"), u("location=") + video});
    if (!failure.isEmpty())
        GTEST_SKIP() << failure.toStdString();
    TShownMessages shown;
    TDocumentViewer viewer;
    viewer.resize(200, 150);
    viewer.show();
    auto* output = viewer.findChild<QVideoWidget*>();
    ASSERT_NE(output, nullptr);
    QList<QImage> frames;
    // Connected before Navigate, so that the first frames are not missed. Frames that are not
    // valid carry no picture and are passed over; the limit of 40 bounds the memory used for the
    // copies.
    QObject::connect(output->videoSink(), &QVideoSink::videoFrameChanged, &viewer, [&](const QVideoFrame& F) {
        if (F.isValid() && frames.size() < 40)
            frames << F.toImage();
    });
    viewer.Navigate(PlayerPage(dir, video));
    const bool played = WaitFor([&] { return frames.size() >= 10 || !shown.Texts.isEmpty(); }, 15000);
    // The message is checked before the frame count, because a player's own error explains more
    // than a count that is too low.
    ASSERT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u(" / ")).toStdString();
    ASSERT_TRUE(played) << "frames: " << frames.size();
    EXPECT_NE(frames.first(), frames.last()) << "the ball moves";
    viewer.Stop();
}

// A film with its sound, H.264 and AAC as cameras and phones record them,
// on a machine that may have no sound output (a server, a virtual desktop):
// the picture plays, the user pauses it and moves to its end with the slider.
TEST(DocumentViewer, AFilmWithSoundPlaysWithoutASoundOutputAndSeeksWithTheSlider)
{
    TempDir dir;
    const QString video = dir.file(u("Prev_v.mp4"));
    // 150 frames at 25 per second give 6 seconds of picture. The two branches both end in "mux.",
    // a reference to the element that is named mux further on, which joins picture and sound into
    // one file.
    const QString failure =
        MakeSample({u("videotestsrc"), u("num-buffers=150"), u("pattern=ball"), u("!"),
                    u("video/x-raw,width=160,height=120,framerate=25/1"), u("!"), u("x264enc"), u("!"), u("mux."),
                    u("audiotestsrc"), u("num-buffers=260"), u("!"), u("audioconvert"), u("!"), u("avenc_aac"), u("!"),
                    u("mux."), u("mp4mux"), u("name=mux"), u("!"), u("filesink"), u("location=") + video});
    if (!failure.isEmpty())
        GTEST_SKIP() << failure.toStdString();
    TShownMessages shown;
    TDocumentViewer viewer;
    viewer.resize(240, 200);
    viewer.show();
    auto* output = viewer.findChild<QVideoWidget*>();
    ASSERT_NE(output, nullptr);
    int frames = 0;
    QImage last;
    QObject::connect(output->videoSink(), &QVideoSink::videoFrameChanged, &viewer, [&](const QVideoFrame& F) {
        if (F.isValid()) {
            ++frames;
            last = F.toImage();
        }
    });
    viewer.Navigate(PlayerPage(dir, video));
    ASSERT_TRUE(WaitFor([&] { return frames >= 10 || !shown.Texts.isEmpty(); }, 15000)) << "frames: " << frames;
    ASSERT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u(" / ")).toStdString();
    QMediaPlayer* player = viewer.Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PlayingState);
    // The slider counts milliseconds, so the film of 6 seconds must bring its maximum above 5000.
    // The range is waited for, as the length may become known later than the first frames.
    ASSERT_TRUE(WaitFor([&] { return viewer.PositionSlider()->maximum() > 5000; }, 5000))
        << "the slider spans the film: " << viewer.PositionSlider()->maximum();
    // Pause: the picture stands.
    viewer.PlayButton()->click();
    ASSERT_TRUE(WaitFor([&] { return player->playbackState() == QMediaPlayer::PausedState; }, 5000));
    // The slider moved near the end: the film is there.
    const int target = viewer.PositionSlider()->maximum() - 800;
    // With a maximum of 6000 the target is 5200, and a position from 4900 on is accepted, since a
    // seek need not land on the exact millisecond. The remaining 800 ms hold 20 frames, enough for
    // the four new ones awaited below.
    viewer.PositionSlider()->setValue(target);
    EXPECT_TRUE(WaitFor([&] { return player->position() >= target - 300; }, 5000)) << player->position();
    viewer.PlayButton()->click();
    const int before = frames;
    EXPECT_TRUE(WaitFor([&] { return frames > before + 3; }, 5000)) << "the film plays on from there";
    // The slider must follow the player again after the user's move, not stay behind or jump back.
    EXPECT_TRUE(WaitFor([&] { return viewer.PositionSlider()->value() >= target; }, 5000));
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u(" / ")).toStdString();
    viewer.Stop();
}

TEST(DocumentViewer, HtmlIsShownWithLocalPicturesAndNothingFromTheNetwork)
{
    TempDir dir;
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(dir.file(u("obr.png")));
    // One picture lies beside the page, the other has a network address. The page itself must show
    // its text regardless of the second one.
    WriteFile(dir.file(u("s.htm")), "<html><body><p>Nehoda u mostu</p><img src=\"obr.png\">"
                                    "<img src=\"http://127.0.0.1:9/x.png\"></body></html>");
    TDocumentViewer viewer;
    viewer.Navigate(dir.file(u("s.htm")));
    EXPECT_EQ(viewer.Kind(), TDocumentViewer::vkText);
    EXPECT_TRUE(viewer.TextBrowser()->toPlainText().contains(u("Nehoda u mostu")));
    QTextBrowser* b = viewer.TextBrowser();
    // The relative name is found only if the browser looks in the folder of the page shown. An
    // invalid variant is the answer for a resource that was not loaded.
    EXPECT_TRUE(b->loadResource(QTextDocument::ImageResource, QUrl(u("obr.png"))).isValid());
    EXPECT_FALSE(b->loadResource(QTextDocument::ImageResource, QUrl(u("http://127.0.0.1:9/x.png"))).isValid());
}

struct TTextCase
{
    const char* Name;
    // A byte array with its length, since UTF-16 text holds zero bytes that would end a C string.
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

// None of the samples has a byte order mark, so the decoder must go by the bytes. The first is 8
// characters in 16 bytes, with 1B 01 for "ě" (U+011B). In the second C5 A1 is "š". In the third
// the single byte 9A stands for "š"; it cannot begin a character in UTF-8, so that reading has to
// be given up.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TextFiles,
    ::testing::Values(TTextCase{"utf16le", QByteArray("v\0e\0 \0s\0m\0\x1b\x01r\0u\0", 16), "ve směru"},
                      TTextCase{"utf8", QByteArray("most \xc5\xa1\xc3\xad\x72ka"), "most šírka"},
                      TTextCase{"ansi", QByteArray("most \x9a\xed\x72ka"), "most šírka"}),
    [](const auto& I) { return std::string(I.param.Name); });

} // namespace

} // namespace documentviewertest
