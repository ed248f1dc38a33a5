// A user fills a video manager from the recording car's video of a street
// section, driven against the section in lane 2, and identifies the
// section's track on the map: the identification window shows the video
// passport panel with the section and its video, and the panel's record
// command opens the video section dialog read-only with the video's file,
// direction and lane; its play command starts the video mode with the
// viewer window listing the section's video, and the viewer's "Zavřít"
// ends it.
#include "journeys/Journey.h"
#include "journeys/VideoJourneySupport.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/display/MapWindow.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/VidIdentFrame.h"
#include "kernel/layers/video/VidLapDlg.h"
#include "kernel/layers/video/VideoMode.h"
#include "kernel/layers/video/viewer/VideoViewer.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/app/MapMainForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace videodialogsjourney {

using journey::TJourney;
using journey::TScript;

const QString Manager = QStringLiteral("Praha2");

// The section 4-5 of Vinohradská (street 12), as the network's supplier
// delivers it; the car drove it from crossing 5 to crossing 4.
const TStreetLap Section{4, 5};
const TStreetLap Driven{5, 4};

TEST(VideoDialogsJourney, AnIdentifiedTrackListsItsVideoAndShowsItsRecord)
{
    TJourney j;
    const QString videos = j.File(QStringLiteral("jizdy"));
    const QString video = journey::RecordedVideoName(QStringLiteral("VN"), Driven, QDate(2019, 5, 1), 2, QStringLiteral("MPG"));
    ASSERT_TRUE(journey::WriteRecordedVideo(videos, video));
    bool made = false;
    QString unplaced;
    QString section, file, direction, lane, dialogFile;
    bool okHidden = false, backChecked = false, playEnabled = false, videoMode = false;
    QString viewerCaption, viewerFile;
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
        journey::TFilled filled;
        const journey::TDrive drive{Section, 12, centre + TMapCoordF(-150, 0), centre + TMapCoordF(150, 0),
                                    videos, QStringLiteral("MPG")};
        auto filling = journey::FillFromDrive(J, drive, Manager, QStringLiteral("Videa Prahy 2"), made, filled);
        co_await filling;
        unplaced = filled.Unplaced;
        auto zoomed = journey::ZoomInAndIdentify(J, centre, 10000);
        co_await zoomed;
        J.MapClick(centre + TMapCoordF(10 * TJourney::ActiveMapWindow()->GetProjection()->OnePixelSize(), 0));
        auto found = J.UntilTrue(QStringLiteral("the video passport panel"), [] { return journey::ShownVideoPanel() != nullptr; },
                                 10000);
        co_await found;
        TfrmVidIdent* panel = journey::ShownVideoPanel();
        section = panel->Lap1Edi->text() + QLatin1Char('-') + panel->Lap2Edi->text();
        direction = panel->RowText(0, 1);
        lane = panel->RowText(0, 2);
        file = panel->RowText(0, 3);
        journey::ClickTreePath(panel->trvVideo, {panel->RowText(0, 0)}, 3);
        J.Click(panel->mniInfo);
        auto dialog = J.Window(QStringLiteral("Záznam uličního úseku s videem"));
        QWidget* shown = co_await dialog;
        if (auto* d = qobject_cast<TfrmVidLap*>(shown)) {
            okHidden = !d->sbtOK->isVisible();
            backChecked = d->rbtBack->isChecked();
            dialogFile = d->edtVideoFile->text();
        }
        J.Click(shown, QStringLiteral("Návrat"));
        auto gone = J.Gone(QStringLiteral("Záznam uličního úseku s videem"));
        co_await gone;

        TfrmVidIdent* again = journey::ShownVideoPanel();
        playEnabled = again && again->mniShow->isEnabled();
        if (playEnabled) {
            J.Click(again->mniShow);
            auto viewer = J.UntilTrue(QStringLiteral("the video viewer with the section's video"), [] {
                TTwVideoViewer* v = journey::ShownVideoViewer();
                return v && v->MediaNodeCount() > 0;
            }, 10000);
            co_await viewer;
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            videoMode = omd && omd->ActiveMode() == omVideo;
            TTwVideoViewer* v = journey::ShownVideoViewer();
            viewerCaption = v->ToolWin() ? v->ToolWin()->windowTitle() : QString();
            viewerFile = v->MediaText(0, -1, TTwVideoViewer::colName);
        }
        if (journey::ShownVideoViewer()) {
            auto closing = journey::CloseVideoViewer(J);
            co_await closing;
        }

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(made);
    EXPECT_EQ(unplaced, QStringLiteral("0")) << "the car's video is tied to the delivered section";
    EXPECT_EQ(section, QStringLiteral("4-5"));
    EXPECT_EQ(direction, QStringLiteral("proti směru úseku"));
    EXPECT_EQ(lane, QStringLiteral("2"));
    EXPECT_EQ(file, video);
    EXPECT_TRUE(okHidden);
    EXPECT_TRUE(backChecked);
    EXPECT_EQ(dialogFile, video);
    EXPECT_TRUE(playEnabled) << "the viewer window is registered, so playing is offered";
    EXPECT_TRUE(videoMode);
    EXPECT_EQ(viewerCaption, QStringLiteral("Prohlížení video souborů"));
    EXPECT_EQ(viewerFile, video);
}

} // namespace videodialogsjourney
