// The document preview offscreen over a real store, with a viewer that
// records its calls and the system's "open" answered by the test: what each
// type shows, the pause before an extraction, the interruptions, the
// errors, the names of the extracted files and the picture view's zoom.
#include "../metadata/ExifFixtures.h"
#include "../store/StoreWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/documents/browsers/DocumentViewer.h"
#include "kernel/documents/browsers/FrmDocumentPreview.h"
#include "kernel/documents/metadata/gui/FrmExif.h"
#include "kernel/documents/store/CalibrationRecs.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "support/ShownMessages.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QUrl>

#include <cstring>
#include <ostream>

namespace frmdocumentpreviewtest {

namespace {

using namespace karbo::test;
using namespace karbo::test::store;

// Stands in for the real viewer, being both the widget that is placed in the frame and the
// interface that is called. Navigate and Show write to one list, so their order can be checked; a
// finished preview leaves exactly two entries. Stop is counted apart and Hide is not noted, so
// neither disturbs that count.
class TRecordingViewer : public QWidget, public IDocumentViewer
{
public:
    // The player page test expects a video of 400 x 300, which is 28 less each way than this size.
    explicit TRecordingViewer(QWidget* Parent) : QWidget(Parent) { resize(428, 328); }
    QWidget* Widget() override { return this; }
    void Navigate(const QString& Target) override { Calls << u("navigate ") + Target; }
    void Stop() override { ++Stops; }
    void Show() override { Calls << u("show"); }
    void Hide() override {}
    QStringList Calls;
    int Stops = 0;
};

// Encodes a one-coloured picture in memory. Format chooses the encoder, so the bytes are a real
// file of that type and the frame has to decode them.
QByteArray ImageBytes(int W, int H, const char* Format = "PNG")
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, Format);
    return b;
}

// Builds the stored form: one byte for the kind, then two doubles of 8 bytes for every record,
// distance before time. Two records thus take 1 + 2 * 16 = 33 bytes.
QByteArray CalibrationBytes(unsigned char Kind, const TCalibrationRecs& Recs)
{
    QByteArray b(1, char(Kind));
    for (const TCalibrationRec& r : Recs)
        for (double v : {r.Distance, r.Time}) {
            char le[8];
            std::memcpy(le, &v, 8); // the machine is little-endian, as the stored form
            b.append(le, 8);
        }
    return b;
}

class FrmDocumentPreviewTest : public ::testing::Test
{
protected:
    // Members are initialised in the order of their declaration: the old TMPDIR is read before the
    // body changes it, and FClock exists before FScopedClock receives it.
    FrmDocumentPreviewTest()
        : FOldTmp(qgetenv("TMPDIR")),
          FClock(std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC))),
          FScopedClock(FClock)
    {
        // Qt takes the temporary folder from this variable on Unix, so the extracted files land in
        // Tmp, where the tests look for them.
        qputenv("TMPDIR", Tmp.path().toLocal8Bit());
        Store = World.Open();
        // Both hooks are static and shared by all frames, so the old ones are kept for the
        // destructor. They are replaced before the frame is built, so that a viewer made during
        // its construction is already the recording one.
        FOldOpen = TFrmDocumentPreview::OpenUrl;
        FOldViewer = TFrmDocumentPreview::CreateViewer;
        TFrmDocumentPreview::OpenUrl = [this](const QUrl& Url) {
            Opened << Url;
            return OpenAnswer;
        };
        TFrmDocumentPreview::CreateViewer = [this](QWidget* Parent) {
            Viewer = new TRecordingViewer(Parent);
            // The cast is needed because the hook returns the interface, which is the second base
            // of the class. Viewer stays a plain pointer for the tests; the widget belongs to its
            // Qt parent.
            return static_cast<IDocumentViewer*>(Viewer);
        };
        // Every type is previewed without a click unless a test switches it off again.
        World.Cfg->Doc.AutoPreview.fill(true);
        Frame = new TFrmDocumentPreview;
        Frame->resize(460, 400);
        Frame->show();
        // The tests call tmrPreviewTimer themselves after moving the fixed clock, so real time
        // must not trigger it in between.
        Frame->tmrPreview->stop();
    }
    ~FrmDocumentPreviewTest() override
    {
        // The frame goes first, while the hooks, the store and the temporary folder are still
        // there. The hooks must be put back because the lambdas hold this fixture's address, which
        // is about to become invalid.
        delete Frame;
        TFrmDocumentPreview::OpenUrl = FOldOpen;
        TFrmDocumentPreview::CreateViewer = FOldViewer;
        // qgetenv gives an empty array for a variable that is not set, so an empty old value is
        // restored by removing the variable.
        if (FOldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", FOldTmp);
    }

    // The head is read back after writing, so the caller works with what the store holds and not
    // with what was passed in. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    TDocumentSiteRec Put(int32_t Id, TDocumentType Type, const QString& Name, const QByteArray& Bytes)
    {
        TDocumentSiteRec h = TStoreWorld::Head(Id, Type, Name);
        EXPECT_EQ(Store->WriteDoc(h, NewMemoryIStream(Bytes), pmNone, QString()), lrOK);
        EXPECT_TRUE(Store->ReadHead(Id, h));
        return h;
    }
    // Asks for the document and lets the pause pass.
    void Preview(const TDocumentSiteRec& Doc, bool Force = false)
    {
        Frame->Execute(TStoreWorld::Applic, Store->GetFullName(), Doc, Force);
        // 300 ms on the fixed clock are the full pause; no real time passes. The extraction then
        // runs inside the direct call of the timer's handler, so its result can be checked right
        // after this helper returns.
        FClock->Advance(300);
        Frame->tmrPreviewTimer();
    }
    QString TmpFile(const QString& Name) const { return QDir(Tmp.path()).filePath(Name); }

    TStoreWorld World;
    TempDir Tmp;
    QByteArray FOldTmp;
    std::shared_ptr<TFixedClock> FClock;
    TScopedClock FScopedClock;
    IDocumentSiteFilePtr Store;
    QList<QUrl> Opened;
    bool OpenAnswer = true;
    // Set by the CreateViewer hook and not owned here: it dies with the frame.
    TRecordingViewer* Viewer = nullptr;
    TFrmDocumentPreview* Frame = nullptr;

private:
    std::function<bool(const QUrl&)> FOldOpen;
    std::function<IDocumentViewer*(QWidget*)> FOldViewer;
};

// ---------------------------------------------------------------- by type

struct TTypeCase
{
    // Also the suffix of the test's name, so it keeps to letters, digits and underscores.
    const char* Name;
    TDocumentType Type;
    const char* SourceName;
    QByteArray Bytes;
    int Page;             // the page shown
    const char* State;    // the state text on page 0
    const char* Navigated; // the file the viewer was sent to, in the temporary folder
    bool Opened;          // the system's viewer was asked
};
void PrintTo(const TTypeCase& C, std::ostream* Os) { *Os << C.Name; }

class PreviewByType : public FrmDocumentPreviewTest, public ::testing::WithParamInterface<TTypeCase>
{
};

TEST_P(PreviewByType, EachTypeIsShownWhereItBelongs)
{
    const TTypeCase& c = GetParam();
    Put(7, c.Type, u(c.SourceName), c.Bytes);
    TDocumentSiteRec h;
    // Read anew for its caption, which the frame must show unchanged.
    ASSERT_TRUE(Store->ReadHead(7, h));
    Preview(h);
    EXPECT_EQ(Frame->CurrentPage(), c.Page);
    EXPECT_EQ(Frame->NameCaption(), h.Caption);
    if (c.Page == 0) {
        EXPECT_EQ(Frame->StateText(), u(c.State));
    }
    // An empty name means that the viewer must not be called at all, not merely that its target is
    // unknown.
    if (*c.Navigated) {
        ASSERT_FALSE(Viewer->Calls.isEmpty());
        EXPECT_EQ(Viewer->Calls.first(), u("navigate ") + TmpFile(u(c.Navigated)));
    } else {
        EXPECT_TRUE(Viewer->Calls.isEmpty()) << Viewer->Calls.join(u(",")).toStdString();
    }
    EXPECT_EQ(!Opened.isEmpty(), c.Opened);
    // A web link hands over the address found in its file, so the comparison with the extracted
    // file holds for the other types only.
    if (c.Opened && c.Type != dtUrl) {
        EXPECT_EQ(Opened.first(), QUrl::fromLocalFile(TmpFile(u("Prev_") + u(c.SourceName))));
    }
}

const QByteArray cUrlFile = "[InternetShortcut]\r\nURL=http://www.example.cz/nehody\r\n";

// Page 1 is the picture, page 2 the viewer and page 0 the state text. Video and sound reach the
// viewer through a player page (.htm) and a calibration through a text list (.txt), so the name
// navigated to differs from the stored one. A link to a file: address is treated like one without
// an address: the same text, and nothing is opened.
INSTANTIATE_TEST_SUITE_P(
    Types, PreviewByType,
    ::testing::Values(
        TTypeCase{"picture", dtPicture, "foto.png", ImageBytes(40, 30), 1, "", "", false},
        TTypeCase{"pdf", dtPdf, "zprava.pdf", "%PDF-1.4 fake", 2, "", "Prev_zprava.pdf", false},
        TTypeCase{"text", dtTxt, "popis.txt", "Nehoda u mostu", 2, "", "Prev_popis.txt", false},
        TTypeCase{"html", dtHtml, "strana.htm", "<p>Nehoda</p>", 2, "", "Prev_strana.htm", false},
        TTypeCase{"rtf", dtRtf, "zapis.rtf", "{\\rtf1 x}", 0, "Spuštěno v externím prohlížeči", "", true},
        TTypeCase{"word", dtDoc, "zapis.docx", "PK word", 0, "Spuštěno v externím prohlížeči", "", true},
        TTypeCase{"excel", dtXls, "tabulka.xlsx", "PK excel", 0, "Spuštěno v externím prohlížeči", "", true},
        TTypeCase{"video", dtVideo, "jizda.avi", "RIFF video", 2, "", "Prev_jizda.htm", false},
        TTypeCase{"audio", dtAudio, "hlas.mp3", "ID3 audio", 2, "", "Prev_hlas.htm", false},
        TTypeCase{"calibration", dtCalibration, "kal.cal", CalibrationBytes(0, {{0, 0}, {1234.5, 12.25}}), 2, "",
                  "Prev_kal.txt", false},
        TTypeCase{"web_link", dtUrl, "odkaz.url", cUrlFile, 0, "Spuštěno v externím prohlížeči", "", true},
        TTypeCase{"web_link_empty", dtUrl, "odkaz.url", "[InternetShortcut]\r\nURL=\r\n", 0,
                  "Nenalezena adresa URL", "", false},
        TTypeCase{"web_link_file", dtUrl, "odkaz.url", "[InternetShortcut]\r\nURL=file:///etc/passwd\r\n", 0,
                  "Nenalezena adresa URL", "", false}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(FrmDocumentPreviewTest, AWebLinkOpensItsAddressInTheSystemsBrowser)
{
    Preview(Put(8, dtUrl, u("odkaz.url"), cUrlFile));
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened[0], QUrl(u("http://www.example.cz/nehody")));
    // The link's file is named after the document's number, although its stored name has an
    // extension.
    EXPECT_TRUE(QFile::exists(TmpFile(u("Prev_Doc8.url"))));
}

TEST_F(FrmDocumentPreviewTest, TheSystemsViewerFailingShowsItsErrorInRed)
{
    // The hook reads this when it is called, so it has to be set before the preview.
    OpenAnswer = false;
    Preview(Put(8, dtDoc, u("zapis.docx"), "PK"));
    EXPECT_EQ(Frame->StateText(), u("Chyba při spuštění prohlížeče dokumentu!"));
    EXPECT_EQ(Frame->StateColor(), QColor(Qt::red));
}

TEST_F(FrmDocumentPreviewTest, TheVideoPlayerPageIsFilledFromTheTemplate)
{
    // The setting is written into the page during the extraction, so it must be in place before
    // Preview.
    World.Cfg->Doc.VideoAutoStart = true;
    Preview(Put(9, dtVideo, u("jizda.avi"), "RIFF"));
    QFile page(TmpFile(u("Prev_jizda.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(u("width=\"400\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(u("height=\"300\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(u("data-autostart=\"True\"")));
    EXPECT_TRUE(html.contains(u("src=\"") + TmpFile(u("Prev_jizda.avi")) + u("\"")));
    // The written page is read back with ReadPlayerPage, so the template and the reader must agree
    // on the attributes.
    const TPlayerPage player = ReadPlayerPage(TmpFile(u("Prev_jizda.htm")));
    EXPECT_TRUE(player.Valid);
    EXPECT_EQ(player.FileName, TmpFile(u("Prev_jizda.avi")));
    EXPECT_TRUE(player.AutoStart);
}

TEST_F(FrmDocumentPreviewTest, AnFlvWithTheInternalPlayerTakesTheBareNameAndOneOrZero)
{
    // This setting changes the page for an FLV: src holds the bare name and the start is "0"
    // instead of a word. The extension is in capitals, so the type must be recognised regardless
    // of case, while the file keeps its spelling.
    World.Cfg->Doc.UseInternalFLVPlayer = true;
    World.Cfg->Doc.VideoAutoStart = false;
    Preview(Put(9, dtVideo, u("jizda.FLV"), "FLV"));
    QFile page(TmpFile(u("Prev_jizda.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(u("src=\"Prev_jizda.FLV\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(u("data-autostart=\"0\"")));
    // The player's own file has to lie in the same folder as the page.
    EXPECT_TRUE(QFile::exists(TmpFile(u("player_flv_maxi.swf"))));
    const TPlayerPage player = ReadPlayerPage(TmpFile(u("Prev_jizda.htm")));
    // Although the page holds just the bare name, the reader returns the full path, taken from the
    // page's folder.
    EXPECT_EQ(player.FileName, TmpFile(u("Prev_jizda.FLV")));
    EXPECT_FALSE(player.AutoStart);
}

TEST_F(FrmDocumentPreviewTest, TheCalibrationListIsWrittenInUtf16WithoutMark)
{
    // Kind 1 gives the heading "proti směru úseku". 1234.5 is written as "1 234,500": a space
    // between the thousands, a decimal comma and three places.
    Preview(Put(10, dtCalibration, u("kal.cal"), CalibrationBytes(1, {{0, 0}, {1234.5, 12.25}})));
    QFile list(TmpFile(u("Prev_kal.txt")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray bytes = list.readAll();
    const QString expected = u("proti směru úseku\r\n0,000 m = 0,000 sec\r\n1 234,500 m = 12,250 sec\r\n");
    QByteArray utf16;
    // The low byte goes first: "ě" (U+011B) becomes 1B 01. Comparing all the bytes also catches a
    // mark at the beginning.
    for (QChar c : expected)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    EXPECT_EQ(bytes, utf16);
    // The decoder must recognise the list as UTF-16 without a mark, otherwise the viewer could not
    // show what the preview writes.
    EXPECT_EQ(DecodeTextFile(bytes), expected);
}

// ---------------------------------------------------------------- requests

TEST_F(FrmDocumentPreviewTest, TypesWithoutAutomaticPreviewInviteAClickAndPreviewOnIt)
{
    World.Cfg->Doc.AutoPreview[dtPdf] = false;
    World.Cfg->Doc.AutoPreview[dtDoc] = false;
    Preview(Put(11, dtPdf, u("a.pdf"), "%PDF"));
    EXPECT_EQ(Frame->StateText(), u("Pro zobrazení náhledu klikněte zde"));
    EXPECT_TRUE(Viewer->Calls.isEmpty());
    // The click previews at once: neither the clock nor the timer is touched between it and the
    // checks.
    Frame->lblErrorClick();
    EXPECT_EQ(Frame->CurrentPage(), 2);
    // value(0) yields an empty string for an empty list, so a missing call fails the comparison
    // and does not crash the test.
    EXPECT_EQ(Viewer->Calls.value(0), u("navigate ") + TmpFile(u("Prev_a.pdf")));

    Preview(Put(12, dtDoc, u("b.docx"), "PK"));
    // Types opened by the system get another invitation, and nothing may be opened before the
    // click.
    EXPECT_EQ(Frame->StateText(), u("Pro zobrazení v externím prohlížeči klikněte zde"));
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(FrmDocumentPreviewTest, TheSameDocumentAgainWithoutForceDoesNothing)
{
    const TDocumentSiteRec h = Put(11, dtTxt, u("a.txt"), "x");
    Preview(h);
    // One preview leaves two entries, navigate and show. The repeated request must add none, and
    // the forced one adds two more, hence 4.
    ASSERT_EQ(Viewer->Calls.size(), 2);
    Preview(h);
    EXPECT_EQ(Viewer->Calls.size(), 2);
    Preview(h, true);
    EXPECT_EQ(Viewer->Calls.size(), 4);
}

TEST_F(FrmDocumentPreviewTest, NothingIsExtractedBeforeThePauseAndOnlyTheLastOfQuickSelections)
{
    const TDocumentSiteRec a = Put(21, dtTxt, u("a.txt"), "a");
    const TDocumentSiteRec b = Put(22, dtTxt, u("b.txt"), "b");
    const TDocumentSiteRec c = Put(23, dtTxt, u("c.txt"), "c");
    // The requests come at 0, 100 and 200 ms, with a timer call 100 ms after each. The last of
    // these falls at 300 ms: a pause counted from the first request would be over there, so the
    // empty list proves that every new request starts it again.
    for (const TDocumentSiteRec& d : {a, b, c}) {
        Frame->Execute(TStoreWorld::Applic, Store->GetFullName(), d, false);
        FClock->Advance(100);
        Frame->tmrPreviewTimer();
    }
    EXPECT_TRUE(Viewer->Calls.isEmpty());
    // 100 + 200 ms since the request for c, which is now the only one left to carry out.
    FClock->Advance(200);
    Frame->tmrPreviewTimer();
    EXPECT_EQ(Viewer->Calls, (QStringList{u("navigate ") + TmpFile(u("Prev_c.txt")), u("show")}));
    // The passed-over documents must not even have been written to disk.
    EXPECT_FALSE(QFile::exists(TmpFile(u("Prev_a.txt"))));
    EXPECT_FALSE(QFile::exists(TmpFile(u("Prev_b.txt"))));
}

TEST_F(FrmDocumentPreviewTest, AHiddenFrameWaits)
{
    const TDocumentSiteRec a = Put(21, dtTxt, u("a.txt"), "a");
    // The request comes and its pause passes while the frame is hidden.
    Frame->hide();
    Preview(a);
    EXPECT_TRUE(Viewer->Calls.isEmpty());
    Frame->show();
    // The waiting request is carried out without a new Execute and without moving the clock, so it
    // was kept and not dropped.
    Frame->tmrPreviewTimer();
    EXPECT_EQ(Viewer->Calls.size(), 2);
}

TEST_F(FrmDocumentPreviewTest, AbortStopsARunningExtractionInBlue)
{
    const TDocumentSiteRec big = Put(31, dtPdf, u("velky.pdf"), NoiseBytes(3 * 524288));
    // Queued before the preview, which blocks this test until it ends. The abort can therefore run
    // only if the extraction itself lets events through; 1.5 MiB give it time to do so.
    QTimer::singleShot(0, Frame, [this] { Frame->Abort(); });
    Preview(big);
    EXPECT_EQ(Frame->StateText(), u("Přerušeno uživatalem"));
    EXPECT_EQ(Frame->StateColor(), QColor(Qt::blue));
    // No file name may be left behind, or a broken-off file would pass for a finished preview.
    EXPECT_TRUE(Frame->PreviewFileName().isEmpty());
    EXPECT_TRUE(Viewer->Calls.isEmpty());
}

TEST_F(FrmDocumentPreviewTest, ANewSelectionStopsARunningExtraction)
{
    const TDocumentSiteRec big = Put(31, dtPdf, u("velky.pdf"), NoiseBytes(3 * 524288));
    const TDocumentSiteRec next = Put(32, dtTxt, u("dalsi.txt"), "x");
    // Execute is called from within the extraction that is still running. It must stop that one
    // and keep the new request for later.
    QTimer::singleShot(0, Frame, [&] { Frame->Execute(TStoreWorld::Applic, Store->GetFullName(), next, false); });
    Preview(big);
    // The state still speaks of the stopped document, because the new one has its own pause to
    // wait for.
    EXPECT_EQ(Frame->StateText(), u("Přerušeno uživatalem"));
    FClock->Advance(300);
    Frame->tmrPreviewTimer();
    EXPECT_EQ(Viewer->Calls.value(0), u("navigate ") + TmpFile(u("Prev_dalsi.txt")));
}

TEST_F(FrmDocumentPreviewTest, AStoreThatDoesNotOpenAndAReadErrorShowTheirTextsInRed)
{
    TDocumentSiteRec h = Put(41, dtTxt, u("a.txt"), "a");
    // The first error is a store that cannot be opened. The text must name it without its folder;
    // the reason after the dash is left open.
    Frame->Execute(TStoreWorld::Applic, MakeIdaFullName(TStoreWorld::Db, u("Chybi_Doc"), QString()), h, false);
    FClock->Advance(300);
    Frame->tmrPreviewTimer();
    EXPECT_TRUE(Frame->StateText().startsWith(u("Chyba při otevření souboru Chybi_Doc - "))) << Frame->StateText().toStdString();
    EXPECT_EQ(Frame->StateColor(), QColor(Qt::red));

    // The second error comes from a store that opens but lacks the document. Here just the colour,
    // the page and the presence of some text are fixed.
    h.DocId = 42; // no such document
    Preview(h);
    EXPECT_FALSE(Frame->StateText().isEmpty());
    EXPECT_EQ(Frame->StateColor(), QColor(Qt::red));
    EXPECT_EQ(Frame->CurrentPage(), 0);
}

// ---------------------------------------------------------------- names

TEST_F(FrmDocumentPreviewTest, TargetNames)
{
    TDocumentSiteRec d;
    d.DocId = 5;
    d.DocType = dtPicture;
    d.SourceName = u("foto.jpg");
    EXPECT_EQ(DocumentTargetName(d, u("Prev_")), u("Prev_foto.jpg"));
    d.SourceName = u("foto");
    // Without an extension the stored name is given up: "Doc", the number and the extension of the
    // type take its place, and the prefix still goes in front.
    EXPECT_EQ(DocumentTargetName(d, u("Prev_")), u("Prev_Doc5.jpg"));
    d.DocType = dtUrl;
    d.SourceName = u("odkaz.url");
    // A link is named by its number even though "odkaz.url" has an extension.
    EXPECT_EQ(DocumentTargetName(d, u("Prev_")), u("Prev_Doc5.url"));
    d.DocType = dtPicture;
    d.SourceName = u("../../x.jpg");
    // Folders are cut off with either kind of slash, so a stored name cannot lead out of the
    // target folder.
    EXPECT_EQ(DocumentTargetName(d, u("Prev_")), u("Prev_x.jpg"));
    d.SourceName = u("..\\..\\win\\y.jpg");
    EXPECT_EQ(DocumentTargetName(d, QString()), u("y.jpg"));
    d.SourceName = u("..");
    // Nothing usable remains of "..", so the name is built from the number.
    EXPECT_EQ(DocumentTargetName(d, QString()), u("Doc5.jpg"));
}

TEST_F(FrmDocumentPreviewTest, AStoredNameWithFoldersIsExtractedInsideTheTemporaryFolder)
{
    // The whole way through the frame, where the test above checks the name alone. A name taken
    // literally would put the file two folders above the temporary one.
    Preview(Put(51, dtTxt, u("../../x.txt"), "x"));
    EXPECT_EQ(Frame->PreviewFileName(), TmpFile(u("Prev_x.txt")));
    EXPECT_TRUE(QFile::exists(TmpFile(u("Prev_x.txt"))));
    EXPECT_FALSE(QFile::exists(QDir(Tmp.path()).absoluteFilePath(u("../../x.txt"))));
}

// ---------------------------------------------------------------- the picture

TEST_F(FrmDocumentPreviewTest, ASmallPictureIsCentredAtFullSizeAndALargeOneFitted)
{
    Preview(Put(61, dtPicture, u("maly.png"), ImageBytes(40, 30)));
    const QSize box = Frame->PaintBox()->size();
    // The picture is smaller than the box, and fitting never enlarges: the zoom stops at 1 and the
    // spare room is shared equally between the sides.
    EXPECT_DOUBLE_EQ(Frame->PictureZoom(), 1.0);
    EXPECT_EQ(Frame->PicturePos(), QPoint((box.width() - 40) / 2, (box.height() - 30) / 2));
    QImage shot(box, QImage::Format_ARGB32);
    // Runs the paint code into an image, without a screen.
    Frame->PaintBox()->render(&shot);
    EXPECT_EQ(Frame->PictureCaption(), u("Typ: Png obrázek   Rozměry: 40 x 30 px   Lupa: 100 %"));

    Preview(Put(62, dtPicture, u("velky.png"), ImageBytes(4000, 1000)));
    // The smaller of the two ratios wins, so that both sides fit: a box of 400 x 300 would give
    // min(0.1, 0.3) = 0.1.
    EXPECT_DOUBLE_EQ(Frame->PictureZoom(), std::min(box.width() / 4000.0, box.height() / 1000.0));
}

TEST_F(FrmDocumentPreviewTest, ClicksZoomAroundThePointRightClicksGoBackAndTheMiddleButtonPansOnlyAfterZooming)
{
    // 200 x 100 fits the box at zoom 1, so distances in the box and in the picture are the same
    // until the first click.
    Preview(Put(61, dtPicture, u("p.png"), ImageBytes(200, 100)));
    const QSize box = Frame->PaintBox()->size();
    const QPoint start = Frame->PicturePos();
    // The middle button does nothing before zooming.
    Frame->PaintBoxMouseDown(Qt::MiddleButton, QPoint(10, 10));
    EXPECT_EQ(Frame->MovingMode(), TFrmDocumentPreview::mmNone);
    // There is no step to go back to yet, so the right button must not enter a mode either.
    Frame->PaintBoxMouseDown(Qt::RightButton, QPoint(10, 10));
    EXPECT_EQ(Frame->MovingMode(), TFrmDocumentPreview::mmNone);

    // The point (50, 20) of the picture, as the zoom is still 1.
    const QPoint click = start + QPoint(50, 20);
    Frame->PaintBoxMouseDown(Qt::LeftButton, click);
    Frame->PaintBoxMouseUp(click);
    EXPECT_DOUBLE_EQ(Frame->PictureZoom(), 1.5);
    EXPECT_EQ(Frame->ZoomDepth(), 1);
    // The clicked point of the picture comes to the middle of the box
    // (then kept inside the box).
    const auto place = [](int Box, int Size, int Pos) {
        // A side shorter than the box is centred; a longer one may move only so far that no gap
        // opens. With a size of 300, a box of 400 gives 50, while a box of 250 keeps the position
        // between -50 and 0.
        return Box > Size ? (Box - Size) / 2 : std::clamp(Pos, Box - Size, 0);
    };
    // At zoom 1.5 the clicked point lies 75 and 30 pixels from the picture's corner; taking these
    // from the middle of the box gives the wanted corner.
    const QPoint wanted(int(std::lround(box.width() / 2.0 - 50 * 1.5)), int(std::lround(box.height() / 2.0 - 20 * 1.5)));
    EXPECT_EQ(Frame->PicturePos(), QPoint(place(box.width(), 300, wanted.x()), place(box.height(), 150, wanted.y())));

    // A drag zooms by the rectangle.
    Frame->PaintBoxMouseDown(Qt::LeftButton, QPoint(10, 10));
    // The movement is what turns the press into a rectangle. Without it, releasing the button
    // counts as a click and zooms by 1.5, as above.
    Frame->PaintBoxMouseMove(QPoint(60, 40));
    EXPECT_EQ(Frame->MovingMode(), TFrmDocumentPreview::mmZoomIn);
    Frame->PaintBoxMouseUp(QPoint(60, 40));
    // Both edges of the rectangle count, so 10 to 60 is 51 pixels and 10 to 40 is 31. The factor
    // that makes the rectangle fit the box multiplies the zoom already reached, and the step is
    // added to the ones that can be undone.
    EXPECT_DOUBLE_EQ(Frame->PictureZoom(), 1.5 * std::min(box.height() / 31.0, box.width() / 51.0));
    EXPECT_EQ(Frame->ZoomDepth(), 2);

    // The middle button pans now.
    const QPoint before = Frame->PicturePos();
    Frame->PaintBoxMouseDown(Qt::MiddleButton, QPoint(100, 100));
    EXPECT_EQ(Frame->MovingMode(), TFrmDocumentPreview::mmMove);
    Frame->PaintBoxMouseMove(QPoint(90, 95));
    Frame->PaintBoxMouseUp(QPoint(90, 95));
    // Only a change is asked for, as the move by (-10, -5) may be cut short at the picture's edge.
    EXPECT_NE(Frame->PicturePos(), before);

    // A right click goes one step back.
    Frame->PaintBoxMouseDown(Qt::RightButton, QPoint(5, 5));
    Frame->PaintBoxMouseUp(QPoint(5, 5));
    // The zoom before the rectangle returns exactly, so it is remembered for each step and not
    // worked out again.
    EXPECT_DOUBLE_EQ(Frame->PictureZoom(), 1.5);
    EXPECT_EQ(Frame->ZoomDepth(), 1);

    // Leaving the box in a mode ends it.
    Frame->PaintBoxMouseDown(Qt::LeftButton, QPoint(5, 5));
    // The button is never released here. The begun zoom must be dropped, not carried out, so the
    // depth stays at 1.
    Frame->PaintBoxMouseLeave();
    EXPECT_EQ(Frame->MovingMode(), TFrmDocumentPreview::mmNone);
    EXPECT_EQ(Frame->ZoomDepth(), 1);
}

TEST_F(FrmDocumentPreviewTest, AResizeRefitsThePicture)
{
    Preview(Put(62, dtPicture, u("velky.png"), ImageBytes(4000, 1000)));
    const double before = Frame->PictureZoom();
    // Only the width grows. The picture is four times as wide as it is high and so limited by the
    // width, which means the wider box must raise the zoom.
    Frame->resize(920, 400);
    // The layout gives the inner box its new size through events, so these must run before the
    // handler measures it.
    QApplication::processEvents();
    Frame->pgcDocumentResize();
    EXPECT_GT(Frame->PictureZoom(), before);
    EXPECT_DOUBLE_EQ(Frame->PictureZoom(),
                     std::min(Frame->PaintBox()->width() / 4000.0, Frame->PaintBox()->height() / 1000.0));
}

TEST_F(FrmDocumentPreviewTest, APictureWithoutExifWarnsOnTheExifButton)
{
    TShownMessages shown;
    // A fresh PNG carries no Exif, and the button must answer with one message and no dialog.
    Preview(Put(63, dtPicture, u("p.png"), ImageBytes(20, 20)));
    Frame->ExifBtnClick();
    EXPECT_EQ(shown.Texts, QStringList{u("Exif informace nenalezena")});
}

// A photo taken with the camera held upright: stored lying (40 x 30), its
// orientation tag asks for a quarter turn.
TEST_F(FrmDocumentPreviewTest, APhotoIsShownTurnedAsItsOrientationTagSays)
{
    using namespace exiffixtures;
    const TTiffWriter w(false);
    const QByteArray plain = ImageBytes(40, 30, "JPEG");
    // 1 is the upright case and serves as the control: with it the size must stay 40 x 30.
    for (const int orientation : {1, 6}) {
        SCOPED_TRACE(orientation);
        // The first two bytes of a JPEG are its start marker, and the Exif segment has to follow
        // directly after them. Tag 0x0112 is the orientation; the value 6 asks for a quarter turn,
        // which swaps the sides to 30 x 40.
        const QByteArray photo = plain.left(2) + App1(w.Tiff({w.Short(0x0112, uint16_t(orientation))})) + plain.mid(2);
        // The numbers 66 and 71 and two file names keep the second photo from being taken for the
        // first one.
        Preview(Put(65 + orientation, dtPicture, u("foto%1.jpg").arg(orientation), photo));
        ASSERT_EQ(Frame->CurrentPage(), 1);
        QImage shot(Frame->PaintBox()->size(), QImage::Format_ARGB32);
        Frame->PaintBox()->render(&shot);
        EXPECT_EQ(Frame->PictureCaption(), orientation == 6 ? u("Typ: Jpeg obrázek   Rozměry: 30 x 40 px   Lupa: 100 %")
                                                           : u("Typ: Jpeg obrázek   Rozměry: 40 x 30 px   Lupa: 100 %"));
    }
}

TEST_F(FrmDocumentPreviewTest, APhotoWithExifOpensItsDetails)
{
    using namespace exiffixtures;
    const TTiffWriter w(false);
    // Tag 0x010F holds the camera's maker and 0x0110 its model.
    const QByteArray photo = Jpeg({App1(w.Tiff({w.Ascii(0x010F, "Canon"), w.Ascii(0x0110, "EOS")}))});
    Preview(Put(64, dtPicture, u("foto.jpg"), photo));
    ASSERT_EQ(Frame->CurrentPage(), 1);
    QList<QPair<QString, QString>> rows;
    // Queued before the click on the button, because that call does not return while the modal
    // dialog is open. The lambda runs in the dialog's own event loop, copies the rows and closes
    // it, which lets the test go on.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TfrmExif*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        rows = form->Rows();
        form->sbtClose->click();
    });
    TShownMessages shown;
    Frame->ExifBtnClick();
    EXPECT_TRUE(shown.Texts.isEmpty());
    QStringList values;
    for (const auto& r : rows)
        values << r.second;
    EXPECT_TRUE(values.contains(u("Canon"))) << values.join(u("|")).toStdString();
    EXPECT_TRUE(values.contains(u("EOS")));
}

// ---------------------------------------------------------------- Shell

TEST_F(FrmDocumentPreviewTest, ShellExtractsWithProgressAndOpens)
{
    const TDocumentSiteRec h = Put(71, dtDoc, u("zapis.docx"), "PK");
    // Shell is static and works without the frame, but opens the file through the same hook.
    TFrmDocumentPreview::Shell(TStoreWorld::Applic, Store->GetFullName(), h);
    ASSERT_EQ(Opened.size(), 1);
    // The file keeps its stored name here, without the "Prev_" of the previews.
    EXPECT_EQ(Opened[0], QUrl::fromLocalFile(TmpFile(u("zapis.docx"))));
    QFile f(TmpFile(u("zapis.docx")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("PK"));
}

TEST_F(FrmDocumentPreviewTest, ShellAbortedOpensNothing)
{
    const TDocumentSiteRec h = Put(72, dtPdf, u("velky.pdf"), NoiseBytes(3 * 524288));
    // The interruption comes from the progress display, since Shell has no frame whose Abort could
    // be called. A file that is not complete must not be handed to the system.
    World.Progress->InterruptAt = 1;
    TFrmDocumentPreview::Shell(TStoreWorld::Applic, Store->GetFullName(), h);
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(FrmDocumentPreviewTest, ShellReportsAStoreThatDoesNotOpenAndAFailedOpen)
{
    TShownMessages shown;
    const TDocumentSiteRec h = Put(73, dtDoc, u("zapis.docx"), "PK");
    TFrmDocumentPreview::Shell(TStoreWorld::Applic, MakeIdaFullName(TStoreWorld::Db, u("Chybi_Doc"), QString()), h);
    // Without a frame there is no state text, so the errors come as messages. They add up over
    // both calls, hence 1 here and 2 below.
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(u("Chybi_Doc"))) << shown.Texts[0].toStdString();
    // The second call gets a store that opens, so the extraction succeeds and the refusal to open
    // the file is the one error left.
    OpenAnswer = false;
    TFrmDocumentPreview::Shell(TStoreWorld::Applic, Store->GetFullName(), h);
    ASSERT_EQ(shown.Texts.size(), 2);
    EXPECT_EQ(shown.Texts[1], u("Chyba při spuštění prohlížeče dokumentu!"));
}

} // namespace

} // namespace frmdocumentpreviewtest
