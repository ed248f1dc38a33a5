// The administrator logs in, makes a graphic file of his own active and
// opens its documentation from "Seznamy → Dokumentace ...": the document
// site browser comes up on the file's store, with the base topic in its
// tree and the preview beside the grid. Where the store may be edited, he
// imports a folder with one photograph through "Import → Hromadné
// připojení ...": the progress ends with its summary and the photograph is
// in the grid, its preview's "Exif" names the photographer as his camera
// wrote him in UTF-8 ("Jan Novák"), and "Export → Uložení dokumentů ...."
// saves it back into a file; with "Přidat téma" he adds the topic "Mosty" below the base
// topic, and the grid, filtered by the new topic, is empty. Back on the
// base topic, "Křížový test" finds the photograph's content sound, and
// "Odstranění dokumentu" removes it after the question. The browser
// closes with Escape and the program ends through the menu.
#include "journeys/DocumentSteps.h"
#include "journeys/Journey.h"
#include "journeys/ReportSteps.h"

#include "kernel/controls/CrTreeView.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/display/MapWindow.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/documents/browsers/DocumentViewer.h"
#include "kernel/documents/browsers/FrmDocumentPreview.h"
#include "kernel/documents/browsers/ImportDocs.h"
#include "kernel/documents/metadata/gui/FrmExif.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/documents/metadata/ExifFixtures.h"
#include "support/PdfTools.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace documentsitejourney {

using documentsteps::ClickRow;
using documentsteps::CloseBrowserAndProgram;
using documentsteps::ImportFolder;
using documentsteps::ImportPhotograph;
using documentsteps::LogInWithFileOfHisOwn;
using documentsteps::OpenFileDocumentation;
using documentsteps::RunCrossTest;
using journey::ChooseSelectionMode;
using journey::CreateGraphicFile;
using journey::CreateObjectByHand;
using journey::TJourney;
using journey::TScript;

TEST(DocumentSiteJourney, TheFilesDocumentationOpensInTheSiteBrowser)
{
    TJourney j;
    QString caption;
    QString root;
    bool previewShown = false;
    bool closed = false;
    bool editable = false;
    int imported = -1;
    QStringList summary;
    QString newTopicPath;
    int newTopicRows = -1;
    QStringList crossLines;
    QStringList crossTests;
    int deletedRows = -1;
    bool copied = false;
    QString artist;
    karbo::test::TempDir photos;
    // A photograph whose camera writes its texts in UTF-8.
    const exiffixtures::TTiffWriter tiff(false);
    const QByteArray photo = exiffixtures::Jpeg(
        {exiffixtures::App1(tiff.Tiff({tiff.Ascii(0x013B, "Jan Nov\xC3\xA1k")}, {tiff.Short(0x9209, 0)}))});
    EXPECT_TRUE(exiffixtures::WriteFile(photos.file(QStringLiteral("most.jpg")), photo));
    const int code = j.Run([&](TJourney& J) -> TScript {
        QWidget* shown = nullptr;
        auto opened = OpenFileDocumentation(J, shown);
        co_await opened;
        caption = shown->windowTitle();
        if (auto* site = qobject_cast<TBrwDocumentSite*>(shown)) {
            if (site->TopicTree && site->TopicTree->GetFirstNoInit())
                if (const auto* node = site->TopicTree->GetNodeData<TDocumentTopicNode>(site->TopicTree->GetFirstNoInit()))
                    root = node->Name;
            previewShown = site->PreviewFrame() && site->PreviewFrame()->isVisible();
            editable = site->mniDocumentsImport->isEnabled();
        }
        auto* site = qobject_cast<TBrwDocumentSite*>(shown);
        if (site && editable) {
            auto importedFolder = ImportPhotograph(J, site, photos.path(), summary);
            co_await importedFolder;
            imported = site->BrowseFile()->GetRecordCount();

            // The preview's "Exif" lists what the camera wrote.
            site->IdaBrowser->SetFocusedNode(site->IdaBrowser->GetFirst());
            auto previewed = J.UntilTrue(QStringLiteral("the photograph in the preview"), [site] {
                auto* exif = site->PreviewFrame() ? site->PreviewFrame()->findChild<QWidget*>(QStringLiteral("ExifBtn"))
                                                  : nullptr;
                return exif && exif->isVisible() && exif->isEnabled();
            });
            co_await previewed;
            J.Click(site->PreviewFrame()->findChild<QWidget*>(QStringLiteral("ExifBtn")));
            auto exifShown = J.Window(QStringLiteral("Podrobnosti"));
            QWidget* exif = co_await exifShown;
            if (auto* details = qobject_cast<TfrmExif*>(exif))
                for (const auto& [name, value] : details->Rows())
                    if (name == QStringLiteral("Artist"))
                        artist = value;
            J.Key(exif, Qt::Key_Escape);
            auto exifGone = J.Gone(QStringLiteral("Podrobnosti"));
            co_await exifGone;

            // The photograph saved back into a file of his choice.
            const QString copy = photos.file(QStringLiteral("kopie.jpg"));
            TBrwDocumentSite::SaveFileChooser = [copy](const QString&, const QString&) { return copy; };
            site->IdaBrowser->SetFocusedNode(site->IdaBrowser->GetFirst());
            QTimer::singleShot(0, site->mniDocumentsSave, &QAction::trigger);
            auto savedCopy = J.UntilTrue(QStringLiteral("the saved copy"), [copy, &photo] {
                QFile f(copy);
                return f.open(QIODevice::ReadOnly) && f.readAll() == photo;
            });
            co_await savedCopy;
            TBrwDocumentSite::SaveFileChooser = nullptr;
            copied = QFile::exists(copy);

            QTimer::singleShot(0, site->TopicInsertMnu, &QAction::trigger);
            auto nameShown = J.Window(QStringLiteral("Nové téma"));
            QWidget* nameDialog = co_await nameShown;
            J.Type(nameDialog, QStringLiteral("Edi0"), QStringLiteral("Mosty"));
            J.Click(nameDialog, QStringLiteral("OkBtn"));
            auto nameGone = J.Gone(QStringLiteral("Nové téma"));
            co_await nameGone;
            auto topicShown = J.UntilTrue(QStringLiteral("the new topic focused"), [site] {
                const TDocumentTopicNode* t = site->TopicNode(site->TopicTree->FocusedNode());
                return t && t->Name == QStringLiteral("Mosty");
            });
            co_await topicShown;
            newTopicPath = site->TopicPath(site->TopicTree->FocusedNode());
            newTopicRows = site->BrowseFile()->GetRecordCount();

            // Back on the base topic, the integrity test finds the
            // photograph's content sound.
            site->TopicTree->SetFocusedNode(site->TopicTree->GetFirst());
            auto allShown = J.UntilTrue(QStringLiteral("every document in the grid"), [site] {
                return site->BrowseFile()->GetRecordCount() == 1;
            });
            co_await allShown;
            auto crossed = RunCrossTest(J, site, {QStringLiteral("UseDocUnlinked"), QStringLiteral("UseDocCorrect")},
                                        crossTests, crossLines);
            co_await crossed;

            // "Odstranění dokumentu" asks with the photograph's name and
            // empties the grid.
            site->IdaBrowser->SetFocusedNode(site->IdaBrowser->GetFirst());
            QTimer::singleShot(0, site->mniDocumentsDelete, &QAction::trigger);
            auto deleteAsked = J.Message(QStringLiteral("Odstranit vybrané dokumenty (most.jpg)?"));
            QWidget* deleteQuestion = co_await deleteAsked;
            J.Click(deleteQuestion, QStringLiteral("Ano"));
            auto emptied = J.UntilTrue(QStringLiteral("the grid without the photograph"), [site] {
                return site->BrowseFile()->GetRecordCount() == 0;
            });
            co_await emptied;
            deletedRows = site->BrowseFile()->GetRecordCount();
        }
        auto ended = CloseBrowserAndProgram(J, shown, closed);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(caption.endsWith(QStringLiteral("SILNICE_Doc"))) << caption.toStdString();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Editace úložiště dokumentace - ")) ||
                caption.startsWith(QStringLiteral("Prohlížení úložiště dokumentace - ")))
        << caption.toStdString();
    EXPECT_EQ(root, QStringLiteral("Základní téma"));
    EXPECT_TRUE(previewShown);
    EXPECT_TRUE(closed);
    // The administrator may edit the documentation of his own file.
    EXPECT_TRUE(editable);
    EXPECT_EQ(imported, 1);
    EXPECT_EQ(artist, QStringLiteral("Jan Novák"));
    EXPECT_TRUE(summary.filter(QStringLiteral("Přidán dokumnet")).size() == 1) << summary.join(u'|').toStdString();
    EXPECT_TRUE(summary.filter(QStringLiteral("Uloženo: 1 dokumentů")).size() == 1);
    EXPECT_TRUE(copied);
    EXPECT_EQ(newTopicPath, QStringLiteral("Mosty"));
    EXPECT_EQ(newTopicRows, 0);
    // No object of the new file has documents yet, so it has no link table:
    // the test of unlinked documents, which would flag every document, is
    // not offered, and the photograph's content is sound.
    EXPECT_EQ(crossTests, QStringList{QStringLiteral("UseDocCorrect")});
    EXPECT_EQ(crossLines.filter(QStringLiteral("Testováno 1 dokumentů")).size(), 1) << crossLines.join(u'|').toStdString();
    EXPECT_EQ(crossLines.filter(QStringLiteral("Nenalezena žádná chyba")).size(), 1);
    EXPECT_EQ(deletedRows, 0);
}

// The preview's "Pro zobrazení náhledu klikněte zde", while it is offered.
QWidget* PreviewOffer(TBrwDocumentSite* Site)
{
    auto* offer = Site->PreviewFrame() ? Site->PreviewFrame()->findChild<QLabel*>(QStringLiteral("lblError")) : nullptr;
    return offer && offer->isVisible() && offer->text().contains(QStringLiteral("klikněte zde")) ? offer : nullptr;
}

// A short H.264 film of a ball crossing the picture, as GStreamer's encoder
// (scripts/setup.sh installs it with Debian's decoders) writes it; empty
// when the encoder does not run.
// With Sound, an AAC sound track beside the picture (8 s of both).
QByteArray H264Film(const QString& Folder, bool Sound = false)
{
    const QString file = QDir(Folder).filePath(QStringLiteral("encoded.mp4"));
    QProcess p;
    QStringList pipeline{QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("pattern=ball"),
                         QStringLiteral("num-buffers=%1").arg(Sound ? 80 : 40), QStringLiteral("!"),
                         QStringLiteral("video/x-raw,width=160,height=120,framerate=10/1"), QStringLiteral("!"),
                         QStringLiteral("x264enc"), QStringLiteral("!"), QStringLiteral("mux.")};
    if (Sound)
        pipeline << QStringLiteral("audiotestsrc") << QStringLiteral("num-buffers=345") << QStringLiteral("!")
                 << QStringLiteral("audioconvert") << QStringLiteral("!") << QStringLiteral("avenc_aac")
                 << QStringLiteral("!") << QStringLiteral("mux.");
    pipeline << QStringLiteral("mp4mux") << QStringLiteral("name=mux") << QStringLiteral("!")
             << QStringLiteral("filesink") << QStringLiteral("location=") + file;
    p.start(QStringLiteral("gst-launch-1.0"), pipeline);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QFile f(file);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    QFile::remove(file);
    return bytes;
}

// The videos of Folder imported into the site's documentation (ImportFolder);
// ends when the grid lists Count documents.
TScript ImportVideos(TJourney& J, TBrwDocumentSite* Site, QString Folder, int Count, QStringList& Summary)
{
    auto importedFolder = ImportFolder(J, Site, Folder, 5, Summary);
    co_await importedFolder;
    auto listed = J.UntilTrue(QStringLiteral("the videos in the grid"), [Site, Count] {
        return Site->BrowseFile() && Site->BrowseFile()->GetRecordCount() == Count;
    });
    co_await listed;
}

// The administrator imports two videos into his file's documentation: an
// H.264 film plays in the preview by itself, its pictures changing as the
// ball moves; a file that only claims to be a video is reported with its
// name and why it cannot be played, instead of staying black.
TEST(DocumentSiteJourney, AnH264FilmPlaysInThePreviewAndABrokenOneIsReported)
{
    karbo::test::TempDir videos;
    const QByteArray film = H264Film(videos.path());
    ASSERT_FALSE(film.isEmpty()) << "gst-launch-1.0 with x264enc (scripts/setup.sh) did not write a film";
    EXPECT_TRUE(exiffixtures::WriteFile(videos.file(QStringLiteral("jizda.mp4")), film));
    EXPECT_TRUE(exiffixtures::WriteFile(videos.file(QStringLiteral("rozbita.mp4")), QByteArray(4000, '\x5A')));
    TJourney j;
    // The broken film is reported.
    j.ExpectInLog(QStringLiteral("nelze přehrát"));
    int imported = -1, distinctFrames = 0;
    QString report;
    bool closed = false;
    QStringList summary;
    const int code = j.Run([&](TJourney& J) -> TScript {
        QWidget* shown = nullptr;
        auto opened = OpenFileDocumentation(J, shown);
        co_await opened;
        auto* site = qobject_cast<TBrwDocumentSite*>(shown);
        if (site && site->mniDocumentsImport->isEnabled()) {
            // The videos only.
            auto importedVideos = ImportVideos(J, site, videos.path(), 2, summary);
            co_await importedVideos;
            imported = site->BrowseFile()->GetRecordCount();

            // The film first (the grid is in the order of the names).
            auto* frames = new QList<QImage>;
            const auto forget = qScopeGuard([frames] { delete frames; });
            ClickRow(site, 0);
            // A film is previewed when asked: the preview's "klikněte zde".
            auto offered = J.Until(QStringLiteral("the preview's offer of the film"),
                                   [site] { return PreviewOffer(site); });
            J.Click(co_await offered);
            auto playing = J.UntilTrue(QStringLiteral("the film's pictures changing in the preview"), [site, frames] {
                auto* video = site->PreviewFrame() ? site->PreviewFrame()->findChild<QVideoWidget*>() : nullptr;
                if (!video || !video->isVisible() || !video->videoSink())
                    return false;
                const QImage now = video->videoSink()->videoFrame().toImage();
                if (!now.isNull() && (frames->isEmpty() || frames->last() != now))
                    *frames << now;
                return frames->size() >= 3;
            }, 20000);
            co_await playing;
            distinctFrames = int(frames->size());

            // The broken file next.
            // The arrow down to the next document.
            J.Key(site->IdaBrowser, Qt::Key_Down);
            // Once one film was asked for, the next is previewed by itself.
            auto offeredBroken = J.Until(QStringLiteral("the broken file's preview"), [site]() -> QWidget* {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && TJourney::MessageText(modal).contains(QStringLiteral("nelze přehrát")))
                    return modal;
                return PreviewOffer(site);
            }, 20000);
            QWidget* message = co_await offeredBroken;
            if (message && qobject_cast<QLabel*>(message)) {
                J.Click(message);
                auto refused = J.Message(QStringLiteral("nelze přehrát"), 20000);
                message = co_await refused;
            }
            report = TJourney::MessageText(message);
            J.Key(message, Qt::Key_Return);
            auto confirmed = J.UntilTrue(QStringLiteral("the message confirmed"),
                                         [guard = QPointer<QWidget>(message)] { return !guard || !guard->isVisible(); });
            co_await confirmed;
        }
        auto ended = CloseBrowserAndProgram(J, shown, closed);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(imported, 2) << summary.join(u'|').toStdString();
    EXPECT_GE(distinctFrames, 3);
    EXPECT_TRUE(report.contains(QStringLiteral("rozbita.mp4"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("jizda.mp4"))) << report.toStdString();
    EXPECT_TRUE(closed);
}

// On a machine without a sound output (this one has none), the
// administrator imports a film with its sound track, H.264 and AAC: it
// plays in the preview without its sound; he pauses it with the preview's
// button, drags the position slider three quarters along, and the film goes
// on from there when he plays it again; no message comes.
TEST(DocumentSiteJourney, AFilmWithSoundPlaysWithoutASoundOutputAndSeeksWithTheSlider)
{
    karbo::test::TempDir videos;
    const QByteArray film = H264Film(videos.path(), true);
    ASSERT_FALSE(film.isEmpty()) << "gst-launch-1.0 with x264enc and avenc_aac (scripts/setup.sh) did not write a film";
    EXPECT_TRUE(exiffixtures::WriteFile(videos.file(QStringLiteral("jizda_se_zvukem.mp4")), film));
    TJourney j;
    int frames = 0;
    qint64 duration = 0, paused = -1, dragged = -1, after = -1;
    QString message;
    bool closed = false, pausedState = false;
    QStringList summary;
    const int code = j.Run([&](TJourney& J) -> TScript {
        QWidget* shown = nullptr;
        auto opened = OpenFileDocumentation(J, shown);
        co_await opened;
        auto* site = qobject_cast<TBrwDocumentSite*>(shown);
        if (site && site->mniDocumentsImport->isEnabled()) {
            auto importedVideos = ImportVideos(J, site, videos.path(), 1, summary);
            co_await importedVideos;
            ClickRow(site, 0);
            auto offered = J.Until(QStringLiteral("the preview's offer of the film"), [site] { return PreviewOffer(site); });
            J.Click(co_await offered);
            QPointer<TDocumentViewer> viewer;
            auto playing = J.UntilTrue(QStringLiteral("the film playing in the preview"), [&] {
                viewer = site->PreviewFrame() ? site->PreviewFrame()->findChild<TDocumentViewer*>() : nullptr;
                QMediaPlayer* player = viewer ? viewer->Player() : nullptr;
                return player && player->playbackState() == QMediaPlayer::PlayingState && player->position() > 500 &&
                       player->duration() > 0;
            }, 20000);
            co_await playing;
            duration = viewer->Player()->duration();
            // Pause, with the preview's button.
            J.Click(viewer->PlayButton());
            auto stood = J.UntilTrue(QStringLiteral("the film paused"), [&] {
                return viewer && viewer->Player()->playbackState() == QMediaPlayer::PausedState;
            }, 5000);
            co_await stood;
            pausedState = true;
            paused = viewer->Player()->position();
            // The slider's handle dragged three quarters along its groove.
            QSlider* slider = viewer->PositionSlider();
            QStyleOptionSlider option;
            option.initFrom(slider);
            option.orientation = slider->orientation();
            option.minimum = slider->minimum();
            option.maximum = slider->maximum();
            option.sliderPosition = slider->value();
            option.sliderValue = slider->value();
            const QRect handle =
                slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
            const QPoint from = handle.center();
            const QPoint to(slider->width() * 3 / 4, from.y());
            QTimer::singleShot(0, slider, [slider, from, to] {
                QTest::mousePress(slider, Qt::LeftButton, {}, from);
                for (int i = 1; i <= 10; ++i)
                    QTest::mouseMove(slider, from + (to - from) * i / 10);
                QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
            });
            auto moved = J.UntilTrue(QStringLiteral("the film at the slider's place"), [&] {
                return viewer && viewer->Player()->position() > duration / 2;
            }, 5000);
            co_await moved;
            dragged = viewer->Player()->position();
            J.Click(viewer->PlayButton());
            auto goesOn = J.UntilTrue(QStringLiteral("the film going on from there"), [&] {
                if (!viewer)
                    return false;
                const QImage now = viewer->findChild<QVideoWidget*>()->videoSink()->videoFrame().toImage();
                if (!now.isNull())
                    ++frames;
                return viewer->Player()->position() > dragged + 300 && frames > 3;
            }, 10000);
            co_await goesOn;
            after = viewer->Player()->position();
            if (QWidget* modal = QApplication::activeModalWidget())
                message = TJourney::MessageText(modal);
        }
        auto ended = CloseBrowserAndProgram(J, shown, closed);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_GT(duration, 6000) << summary.join(u'|').toStdString();
    EXPECT_TRUE(pausedState);
    EXPECT_LT(paused, duration / 2);
    EXPECT_GT(dragged, duration / 2) << "paused at " << paused;
    EXPECT_GT(after, dragged);
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_TRUE(closed);
}

// The administrator draws a node in a graphic file of his own, picks it in
// the map and opens its documentation from "Objekt → Prohlížení
// dokumentace" is offered only with documents, so he edits it with "Objekt
// → Editace dokumentace": the link browser comes up captioned with the
// picked object, with the preview beside the grid; a web address typed
// into "Nový odkaz URL" is stored, linked and listed; the browser closes
// with Escape.
TEST(DocumentSiteJourney, APickedObjectsDocumentationOpensInTheLinkBrowser)
{
    TJourney j;
    QString caption;
    bool previewShown = false, editable = false;
    int listed = -1;
    QStringList created;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = LogInWithFileOfHisOwn(J, QStringLiteral("DOKUMENTY"));
        co_await loggedIn;
        // The node is made where the file is drawn, and so stays in view.
        auto zoomed = ZoomInAt(J, TJourney::ActiveMapWindow()->GetProjection()->Center(), 10000);
        co_await zoomed;
        auto selecting = ChooseSelectionMode(J);
        co_await selecting;

        TMapWindow* window = TJourney::ActiveMapWindow();
        const TMapRectF view = window->GetProjection()->Rect();
        const TMapCoordF centre((view.P1.Y + view.P2.Y) / 2, (view.P1.X + view.P2.X) / 2);
        // The file's first level is the nodes of the reduced network: a node
        // wants its number.
        auto drawn = CreateObjectByHand(J, {centre}, {{QStringLiteral("NumberEdi"), QStringLiteral("5")}}, created);
        co_await drawn;
        auto selectingAgain = ChooseSelectionMode(J);
        co_await selectingAgain;
        J.MapClick(centre);
        auto picked = J.UntilTrue(QStringLiteral("the point to be picked"), [] {
            const std::shared_ptr<ILayerGRF> layer = GrfLayer();
            return layer && layer->WorkCount() == 1;
        });
        co_await picked;

        auto linked = journey::LinkWebAddress(J, QStringLiteral("www.example.cz/nehody"), [&](QWidget* Browser) {
            caption = Browser->windowTitle();
            if (auto* link = qobject_cast<TBrwDocumentLink*>(Browser)) {
                previewShown = link->PreviewFrame() && link->PreviewFrame()->isVisible();
                editable = link->Editable();
            }
        }, listed);
        co_await linked;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Dokumentace vybraných objektů - "))) << caption.toStdString();
    EXPECT_TRUE(previewShown);
    // The administrator may edit the documentation of his own file.
    EXPECT_TRUE(editable);
    EXPECT_EQ(listed, 1);
}

// The documentation's photograph printed through the program's own report
// templates of the site browser's report menu, each exported to PDF from its
// preview: the list, and the picture on a page upright and across; pdftotext
// reads the list's caption, the photograph's file name and the page numbers.
TEST(DocumentSiteJourney, ThePhotographPrintsThroughTheSitesFactoryTemplatesToPdf)
{
    TJourney j;
    karbo::test::TempDir photos;
    const exiffixtures::TTiffWriter tiff(false);
    EXPECT_TRUE(exiffixtures::WriteFile(photos.file(QStringLiteral("most.jpg")),
                                        exiffixtures::Jpeg({exiffixtures::App1(tiff.Tiff({}, {tiff.Short(0x9209, 0)}))})));
    QList<journey::TPrinted> printed;
    QString caption;
    int rows = -1;
    bool closed = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        QWidget* shown = nullptr;
        auto opened = OpenFileDocumentation(J, shown);
        co_await opened;
        caption = shown->windowTitle();
        auto* site = qobject_cast<TBrwDocumentSite*>(shown);
        if (site && site->mniDocumentsImport->isEnabled()) {
            QStringList summary;
            auto importedFolder = ImportPhotograph(J, site, photos.path(), summary);
            co_await importedFolder;
            rows = site->BrowseFile()->GetRecordCount();
            site->IdaBrowser->SetFocusedNode(site->IdaBrowser->GetFirst());
            auto picked = J.Pause(300);
            co_await picked;
            for (const QString& name : {QStringLiteral("standardní výpis A4"), QStringLiteral("obrázek A4 na výšku"),
                                        QStringLiteral("obrázek A4 na šířku")}) {
                journey::TPrinted p;
                p.Template = name;
                p.File = J.File(QStringLiteral("dokumentace%1.pdf").arg(printed.size() + 1));
                auto done = journey::PrintTemplate(J, shown, p);
                co_await done;
                printed << p;
            }
        }
        auto ended = CloseBrowserAndProgram(J, shown, closed);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(closed);
    ASSERT_EQ(rows, 1);
    ASSERT_EQ(printed.size(), 3);
    for (const journey::TPrinted& p : printed) {
        SCOPED_TRACE(p.Template.toStdString());
        ASSERT_TRUE(QFileInfo(p.File).size() > 0);
        EXPECT_EQ(karbo::test::PdfPages(p.File), p.Pages);
        EXPECT_EQ(p.Records, 1);
        const QString text = journey::PdfWords(p.File);
        EXPECT_TRUE(text.contains(QStringLiteral("most.jpg"))) << text.left(300).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Strana 1 z %1").arg(p.Pages))) << text.left(300).toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("[Název seznamu]")));
    }
    // The pictures' pages as their names say.
    const QList<QSizeF> upright = karbo::test::PdfPageSizes(printed[1].File);
    const QList<QSizeF> across = karbo::test::PdfPageSizes(printed[2].File);
    ASSERT_FALSE(upright.isEmpty());
    ASSERT_FALSE(across.isEmpty());
    EXPECT_LT(upright.first().width(), upright.first().height());
    EXPECT_GT(across.first().width(), across.first().height());
}

} // namespace documentsitejourney
