// A user fills a new video manager in "Správa videopasportu" from the
// recording car's video of a delivered street section (a real video on
// disk, named as the car names it) and makes it active, identifies the
// section's track on the map, picks the video in the identification window
// and starts it with "Video": the video mode runs and the viewer window
// "Prohlížení video souborů" lists the video. Once open, the video plays by
// itself (a fresh installation's setting) and the mark moves along the
// section; "Pozastavit" holds it, "Přehrát" plays on, "Rychle převinout
// vpřed" winds forward, "Rychle převinout zpět" steps the picture back to the
// start, where it pauses with the mark at the section's start, the stop
// item stops, and "Zavřít" closes the viewer and ends the video mode, the
// identification window staying; "Video" there brings the viewer back and
// the video plays again from the start. The status bar tells each state;
// pointing at the paused mark's place on the map offers to move it.
//
// The video is a tiny Motion-JPEG AVI the journey writes itself. Where the
// machine's multimedia backend cannot open it offscreen, the playing steps
// are skipped with a message (they fail under KARBO_REQUIRE_MEDIA=1); what
// comes before them and the ending are asserted all the same.
#include "journeys/Journey.h"
#include "journeys/VideoJourneySupport.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/display/MapWindow.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/video/BrVidMgr.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/VidIdentFrame.h"
#include "kernel/layers/video/VideoMode.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "kernel/layers/video/viewer/VideoViewer.h"
#include "tests/kernel/layers/video/MjpegAvi.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

namespace videoplayjourney {

using journey::TJourney;
using journey::TScript;

const QString Manager = QStringLiteral("Praha3");

// The section 7-8 of Národní (street 21), as the network's supplier
// delivers it; the car drove it from crossing 7 to crossing 8 in lane 1.
const TStreetLap Section{7, 8};

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

std::shared_ptr<IOmVideo> VideoMode()
{
    const IMapOMDPtr omd = Omd();
    return omd ? std::dynamic_pointer_cast<IOmVideo>(omd->GetRunningMode(omVideo)) : nullptr;
}

int PlayState()
{
    TTwVideoViewer* v = journey::VideoViewer();
    return v && v->Player() ? v->Player()->PlayState() : -1;
}

double MarkDistance()
{
    const auto mode = VideoMode();
    return mode ? mode->GetMarkDistance() : -1;
}

// The viewer's tool button of an item, as a person sees it in the bar.
QWidget* ItemButton(QAction* Item)
{
    TTwVideoViewer* v = journey::ShownVideoViewer();
    return v && Item ? v->tlbVideoAudioNavigation->widgetForAction(Item) : nullptr;
}

// Waits until Done holds or Ms have passed, without failing the journey:
// Met tells which.
TScript WaitQuietly(TJourney& J, std::function<bool()> Done, int Ms, bool& Met)
{
    QElapsedTimer clock;
    clock.start();
    while (!(Met = Done()) && clock.elapsed() < Ms) {
        auto pause = J.Pause(40);
        co_await pause;
    }
}

// "Video" in the identification panel, once it is offered, until the
// viewer shows the section's video.
TScript ShowVideoFromPanel(TJourney& J)
{
    auto offered = J.UntilTrue(QStringLiteral("the panel's video item enabled"),
                               [] { return journey::ShownVideoPanel() && journey::ShownVideoPanel()->mniShow->isEnabled(); }, 5000);
    co_await offered;
    J.Click(journey::ShownVideoPanel()->mniShow);
    auto viewer = J.UntilTrue(QStringLiteral("the video viewer with the section's video"), [] {
        TTwVideoViewer* v = journey::ShownVideoViewer();
        return v && v->MediaNodeCount() > 0;
    }, 10000);
    co_await viewer;
}

// What the viewer shows at one moment of the journey.
struct TSeen
{
    int State = -1;
    QString Status;
    QString Distances;
    QString Times;
    QString PlayHint;
    double Mark = -1;
    bool ForwardChecked = false;
    bool ReverseChecked = false;
    bool StopEnabled = false;
};

TSeen Look()
{
    TSeen s;
    TTwVideoViewer* v = journey::VideoViewer();
    if (!v)
        return s;
    s.State = PlayState();
    s.Status = v->stbVideo[4]->text();
    s.Distances = v->stbVideo[2]->text();
    s.Times = v->stbVideo[1]->text();
    s.PlayHint = v->mniPlay_Pause->toolTip();
    s.Mark = MarkDistance();
    s.ForwardChecked = v->mniFastForward->isChecked();
    s.ReverseChecked = v->mniFastReverse->isChecked();
    s.StopEnabled = v->mniStop->isEnabled();
    return s;
}

// Moves the pointer over P in the active map window, as a person points
// without pressing; the hint the window then gives its status bar.
QString HoverHint(const TMapCoordF& P)
{
    TMapWindow* window = TJourney::ActiveMapWindow();
    if (!window)
        return QString();
    const QPoint at = TJourney::MapPixel(P);
    QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    return window->statusTip();
}

bool MediaRequired() { return qEnvironmentVariableIntValue("KARBO_REQUIRE_MEDIA") == 1; }

TEST(VideoPlayJourney, AnIdentifiedSectionsVideoPlaysWindsAndStopsInTheViewer)
{
    TJourney j;
    const QString videos = j.File(QStringLiteral("jizdy"));
    const QString video = journey::RecordedVideoName(QStringLiteral("NR"), Section, QDate(2023, 3, 15), 1, QStringLiteral("AVI"));
    ASSERT_TRUE(QDir().mkpath(videos));
    ASSERT_TRUE(mjpegavi::WriteMjpegAvi(videos + u'/' + video, 64, 48, 5, 50)) << "10 s of 64 x 48 at 5 frames a second";
    QString unplaced;

    bool made = false, panelShown = false, videoMode = false, viewerShown = false, playEnabled = false;
    QString listedFile, caption, designStatus;
    bool opened = false, playing = false, moved = false, wound = false, rewound = false, stopped = false;
    TSeen atPlay, afterMove, atForward, afterForward, atStart, atStop;
    bool reverseChecked = false, reverseStatus = false, markWentBack = false;
    double sectionLength = 0;
    bool closed = false, modeEnded = false;
    TOperatingModeType modeAfter = omNone;
    int clicks = 0;
    bool autoPlayed = false, pausedByUser = false, markUnderPointer = false;
    TMapCoordF from, to;
    QString hintOnMark, hintElsewhere;
    bool panelAfter = false, shownAgain = false, videoModeAgain = false, playingAgain = false, endedTwice = false;
    TSeen again, stoppedAgain;
    bool stoppedAtStart = false;
    TSeen atAutoPlay, atPause, atPauseLater, afterPlay;
    bool managerActive = false;

    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr && journey::VideoLayer() != nullptr; });
        co_await mapUp;
        auto settled = J.Pause(300);
        co_await settled;

        TMapWindow* window = TJourney::ActiveMapWindow();
        const TMapCoordF centre = window->GetProjection()->Center();
        // A section of 300 m: the whole of it in view at 1 : 10 000.
        from = centre + TMapCoordF(-150, 0);
        to = centre + TMapCoordF(150, 0);
        journey::TFilled filled;
        const journey::TDrive drive{Section, 21, from, to, videos, QStringLiteral("AVI")};
        auto filling = journey::FillFromDrive(J, drive, Manager, QStringLiteral("Videa Prahy 3"), made, filled);
        co_await filling;
        unplaced = filled.Unplaced;
        managerActive = journey::VideoLayer() &&
                        journey::VideoLayer()->GetVidCfg()->GetActVidMgrName().compare(Manager, Qt::CaseInsensitive) == 0;
        auto zoomed = journey::ZoomInAndIdentify(J, centre, 10000);
        co_await zoomed;

        // The identification mode is the map's own; a click on the track.
        auto identifying = J.UntilTrue(QStringLiteral("the identification mode"), [] {
            const IMapOMDPtr omd = Omd();
            return omd && omd->ActiveMode() == omIdent;
        }, 5000);
        co_await identifying;
        // The layer reads the new manager's track with the drawing the zoom
        // started; until then a click finds nothing and a person clicks again.
        bool identified = false;
        for (int attempt = 0; attempt < 5 && !identified; ++attempt) {
            J.MapClick(centre + TMapCoordF(10 * TJourney::ActiveMapWindow()->GetProjection()->OnePixelSize(), 0));
            auto shown = WaitQuietly(J, [] { return journey::ShownVideoPanel() != nullptr; }, 2000, identified);
            co_await shown;
            clicks = attempt + 1;
        }
        auto found = J.UntilTrue(QStringLiteral("the video passport panel with the section's video"),
                                 [] { return journey::ShownVideoPanel() != nullptr; }, 1000);
        co_await found;
        panelShown = true;
        TfrmVidIdent* panel = journey::ShownVideoPanel();
        listedFile = panel->RowText(0, 3);
        journey::ClickTreePath(panel->trvVideo, {panel->RowText(0, 0)}, 3);
        auto viewer = ShowVideoFromPanel(J);
        co_await viewer;
        viewerShown = true;
        videoMode = Omd() && Omd()->ActiveMode() == omVideo;
        TTwVideoViewer* v = journey::ShownVideoViewer();
        caption = v->ToolWin() ? v->ToolWin()->windowTitle() : QString();
        designStatus = v->stbVideo[4]->text();

        // ---- the media, where the backend opens it
        auto open = WaitQuietly(J, [] {
            TTwVideoViewer* s = journey::ShownVideoViewer();
            return s && s->Player() && s->Player()->OpenState() == IVideoViewerPlayer::MediaOpen;
        }, 8000, opened);
        co_await open;
        if (opened) {
            sectionLength = journey::ShownVideoViewer()->Sync().ObjectLength();
            // A fresh installation plays a video as soon as it is open.
            auto autoPlay = WaitQuietly(J, [] { return PlayState() == 3 && Look().Status == QStringLiteral(" Přehrávání"); },
                                        5000, autoPlayed);
            co_await autoPlay;
            atAutoPlay = Look();
            // The mark moves along the section while the video plays.
            auto move = WaitQuietly(J, [] {
                const TSeen now = Look();
                return now.Mark > 0 && !now.Distances.startsWith(QStringLiteral(" 0,0/"));
            }, 5000, moved);
            co_await move;
            afterMove = Look();

            // "Pozastavit" pauses: the mark stays where it is.
            J.Click(ItemButton(journey::ShownVideoViewer()->mniPlay_Pause));
            auto pause = WaitQuietly(J, [] { return PlayState() == 2 && Look().Status == QStringLiteral(" Pozastaveno"); },
                                     5000, pausedByUser);
            co_await pause;
            auto still = J.Pause(200);
            co_await still;
            atPause = Look();
            auto stillLater = J.Pause(200);
            co_await stillLater;
            atPauseLater = Look();
            // The pointer over the mark's place on the section is over the
            // mark: the status bar offers to move it; half the section
            // further on it offers nothing.
            const TMapCoordF span = to - from;
            const double length = std::hypot(span.Y, span.X);
            const auto along = [&](double D) {
                return from + TMapCoordF(span.Y * D / length, span.X * D / length);
            };
            const double there = atPauseLater.Mark;
            const double elsewhere = std::fmod(there + length / 2, length);
            auto overMark = WaitQuietly(J, [&] {
                hintOnMark = HoverHint(along(there));
                return hintOnMark.startsWith(QStringLiteral("posunout video značku"));
            }, 3000, markUnderPointer);
            co_await overMark;
            hintElsewhere = HoverHint(along(elsewhere));

            // "Přehrát" plays on.
            auto ready = J.UntilTrue(QStringLiteral("\"Přehrát\" enabled"), [] {
                TTwVideoViewer* s = journey::ShownVideoViewer();
                return s && s->mniPlay_Pause->isEnabled() && ItemButton(s->mniPlay_Pause);
            }, 5000);
            co_await ready;
            playEnabled = true;
            J.Click(ItemButton(journey::ShownVideoViewer()->mniPlay_Pause));
            auto play = WaitQuietly(J, [] { return PlayState() == 3 && Look().Status == QStringLiteral(" Přehrávání"); },
                                    5000, playing);
            co_await play;
            atPlay = Look();
            bool playedOn = false;
            auto playOn = WaitQuietly(J, [&] { return Look().Mark > atPauseLater.Mark; }, 3000, playedOn);
            co_await playOn;
            afterPlay = Look();

            auto forwardReady = J.UntilTrue(QStringLiteral("\"Rychle převinout vpřed\" enabled"),
                                            [] { return journey::ShownVideoViewer() && journey::ShownVideoViewer()->mniFastForward->isEnabled(); },
                                            5000);
            co_await forwardReady;
            J.Click(ItemButton(journey::ShownVideoViewer()->mniFastForward));
            auto forward = WaitQuietly(J, [] { return PlayState() == 4 && Look().Status == QStringLiteral(" Rychle vpřed"); },
                                       5000, wound);
            co_await forward;
            atForward = Look();
            bool woundOn = false;
            auto windOn = WaitQuietly(J, [&] { return Look().Mark > atForward.Mark + 0.1 * sectionLength; }, 3000, woundOn);
            co_await windOn;
            afterForward = Look();

            auto reverseReady = J.UntilTrue(QStringLiteral("\"Rychle převinout zpět\" enabled"),
                                            [] { return journey::ShownVideoViewer() && journey::ShownVideoViewer()->mniFastReverse->isEnabled(); },
                                            5000);
            co_await reverseReady;
            J.Click(ItemButton(journey::ShownVideoViewer()->mniFastReverse));
            // While the picture steps back: what the bar and the map show,
            // until the start is reached and the player pauses there.
            bool paused = false;
            auto back = WaitQuietly(J, [&] {
                const TSeen now = Look();
                if (now.State == 5) {
                    rewound = true;
                    reverseChecked = reverseChecked || (now.ReverseChecked && !now.ForwardChecked);
                    reverseStatus = reverseStatus || now.Status == QStringLiteral(" Rychle zpět");
                    if (now.Mark >= 0 && now.Mark < afterForward.Mark)
                        markWentBack = true;
                }
                return rewound && now.State == 2;
            }, 8000, paused);
            co_await back;
            bool settledAtStart = false;
            auto startShown = WaitQuietly(J, [] {
                const TSeen now = Look();
                return now.Status == QStringLiteral(" Pozastaveno") && now.Mark == 0;
            }, 2000, settledAtStart);
            co_await startShown;
            atStart = Look();

            auto stopReady = J.UntilTrue(QStringLiteral("the stop item enabled"),
                                         [] { return journey::ShownVideoViewer() && journey::ShownVideoViewer()->mniStop->isEnabled(); }, 5000);
            co_await stopReady;
            J.Click(ItemButton(journey::ShownVideoViewer()->mniStop));
            auto stop = WaitQuietly(J, [] { return PlayState() == 1 && Look().Status == QStringLiteral(" Zastaveno"); },
                                    5000, stopped);
            co_await stop;
            atStop = Look();
        }

        // ---- closing the viewer ends the mode
        auto closing = journey::CloseVideoViewer(J);
        co_await closing;
        closed = journey::ShownVideoViewer() == nullptr;
        modeEnded = Omd() && !Omd()->GetIsRunning(omVideo);
        modeAfter = Omd() ? Omd()->ActiveMode() : omNone;

        // The panel stays; "Video" again brings the viewer back with the
        // video, open and playing from the start once more.
        panelAfter = journey::ShownVideoPanel() != nullptr;
        if (panelAfter) {
            auto viewerAgain = ShowVideoFromPanel(J);
            co_await viewerAgain;
            shownAgain = true;
            videoModeAgain = Omd() && Omd()->ActiveMode() == omVideo;
            if (opened) {
                auto replay = WaitQuietly(J, [] {
                    TTwVideoViewer* s = journey::ShownVideoViewer();
                    return s && s->Player() && s->Player()->OpenState() == IVideoViewerPlayer::MediaOpen &&
                           PlayState() == 3 && Look().Status == QStringLiteral(" Přehrávání");
                }, 8000, playingAgain);
                co_await replay;
                again = Look();
                // Stopped while it plays, the mark goes back to the start.
                bool ranOn = false;
                auto run = WaitQuietly(J, [] { return Look().Mark > 0; }, 3000, ranOn);
                co_await run;
                J.Click(ItemButton(journey::ShownVideoViewer()->mniStop));
                auto stopAgain = WaitQuietly(J, [] {
                    const TSeen now = Look();
                    return now.State == 1 && now.Status == QStringLiteral(" Zastaveno") && now.Mark == 0;
                }, 3000, stoppedAtStart);
                co_await stopAgain;
                stoppedAgain = Look();
            }
            auto closingAgain = journey::CloseVideoViewer(J);
            co_await closingAgain;
            endedTwice = journey::ShownVideoViewer() == nullptr && Omd() && !Omd()->GetIsRunning(omVideo);
        }

        auto bye = J.CloseProgram();
        co_await bye;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(made);
    EXPECT_EQ(unplaced, QStringLiteral("0")) << "the car's video is tied to the delivered section";
    EXPECT_TRUE(managerActive) << "made active in the managers' browser";
    EXPECT_TRUE(panelShown);
    RecordProperty("clicks", clicks);
    EXPECT_EQ(listedFile, video);
    EXPECT_TRUE(viewerShown);
    EXPECT_TRUE(videoMode) << "\"Video\" starts the video mode";
    EXPECT_EQ(caption, TTwVideoViewer::ViewerCaption);
    EXPECT_TRUE(closed) << "\"Zavřít\" hides the viewer";
    EXPECT_TRUE(modeEnded) << "hiding the viewer ends the video mode";
    EXPECT_EQ(modeAfter, omIdent) << "the identification mode under it runs on";
    EXPECT_TRUE(panelAfter) << "the identification panel stays after the viewer closes";
    EXPECT_TRUE(shownAgain);
    EXPECT_TRUE(videoModeAgain);
    EXPECT_TRUE(endedTwice);

    if (!opened) {
        if (MediaRequired())
            FAIL() << "the multimedia backend did not open a Motion-JPEG AVI offscreen; the viewer showed "
                   << designStatus.toStdString();
        GTEST_SKIP() << "the multimedia backend did not open a Motion-JPEG AVI offscreen: the playing steps are "
                        "left out";
    }
    EXPECT_GT(sectionLength, 0) << "the section's length comes with the opened media";
    ASSERT_TRUE(autoPlayed) << "the opened video plays by itself; the state is " << atAutoPlay.State
                            << ", the status " << atAutoPlay.Status.toStdString();
    EXPECT_EQ(atAutoPlay.PlayHint, QStringLiteral("Pozastavit"));
    EXPECT_TRUE(atAutoPlay.StopEnabled);
    EXPECT_TRUE(moved) << "the mark stays at " << afterMove.Mark;
    EXPECT_GT(afterMove.Mark, 0);
    EXPECT_LE(afterMove.Mark, sectionLength + 1e-6);
    EXPECT_NE(afterMove.Times, QStringLiteral(" 00:00:00:000/00:00:00:000  ")) << "the time panel follows";
    EXPECT_FALSE(afterMove.Distances.startsWith(QStringLiteral(" 0,0/"))) << afterMove.Distances.toStdString();

    ASSERT_TRUE(pausedByUser) << "\"Pozastavit\" pauses; the state is " << atPause.State;
    EXPECT_EQ(atPause.PlayHint, QStringLiteral("Přehrát"));
    EXPECT_GE(atPause.Mark, afterMove.Mark);
    EXPECT_EQ(atPauseLater.Mark, atPause.Mark) << "a paused video keeps the mark where it is";
    EXPECT_EQ(atPauseLater.Times, atPause.Times);
    EXPECT_TRUE(markUnderPointer) << "the map's hint over the mark's place: " << hintOnMark.toStdString();
    EXPECT_TRUE(hintElsewhere.startsWith(QStringLiteral("%COORD:"))) << hintElsewhere.toStdString();

    EXPECT_TRUE(playEnabled);
    ASSERT_TRUE(playing) << "\"Přehrát\" plays; the state is " << atPlay.State << ", the status "
                         << atPlay.Status.toStdString();
    EXPECT_EQ(atPlay.PlayHint, QStringLiteral("Pozastavit"));
    EXPECT_GT(afterPlay.Mark, atPauseLater.Mark) << "the mark moves on from where it stood";

    ASSERT_TRUE(wound) << "winding forward; the state is " << atForward.State << ", the status " << atForward.Status.toStdString();
    EXPECT_TRUE(atForward.ForwardChecked);
    EXPECT_FALSE(atForward.ReverseChecked);
    EXPECT_GT(afterForward.Mark, afterPlay.Mark) << "the mark runs on ahead";
    EXPECT_GT(afterForward.Mark, atForward.Mark + 0.1 * sectionLength) << "while it winds forward";

    ASSERT_TRUE(rewound) << "\"Rychle převinout zpět\" winds back";
    EXPECT_TRUE(reverseChecked) << "the winding-back item checked, the forward one not";
    EXPECT_TRUE(reverseStatus) << "the status bar says \" Rychle zpět\" while it winds back";
    EXPECT_TRUE(markWentBack) << "the mark goes back along the section";
    EXPECT_EQ(atStart.State, 2) << "the picture stepped back to the start pauses there";
    EXPECT_EQ(atStart.Status, QStringLiteral(" Pozastaveno"));
    EXPECT_FALSE(atStart.ReverseChecked);
    EXPECT_EQ(atStart.Mark, 0) << "the mark is back at the section's start";
    EXPECT_TRUE(atStart.Distances.startsWith(QStringLiteral(" 0,0/"))) << atStart.Distances.toStdString();
    EXPECT_EQ(atStart.Times.left(14), QStringLiteral(" 00:00:00:000/")) << atStart.Times.toStdString();
    EXPECT_EQ(atStart.PlayHint, QStringLiteral("Přehrát"));

    EXPECT_TRUE(playingAgain) << "the video plays again when shown again; the state is " << again.State
                              << ", the status " << again.Status.toStdString();
    EXPECT_LT(again.Mark, afterForward.Mark) << "from the start, not where the last run left it";
    EXPECT_TRUE(stoppedAtStart) << "stopped while playing: the state " << stoppedAgain.State << ", the status "
                                << stoppedAgain.Status.toStdString() << ", the mark at " << stoppedAgain.Mark;
    EXPECT_TRUE(stoppedAgain.Distances.startsWith(QStringLiteral(" 0,0/"))) << stoppedAgain.Distances.toStdString();

    EXPECT_TRUE(stopped) << "the stop item stops; the state is " << atStop.State;
    EXPECT_EQ(atStop.Status, QStringLiteral(" Zastaveno"));
    EXPECT_FALSE(atStop.StopEnabled);
}

} // namespace videoplayjourney
