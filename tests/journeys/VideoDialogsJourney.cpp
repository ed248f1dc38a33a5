// A user with a video manager identifies its section's track on the map:
// the identification window shows the video passport panel with the
// section and its video, and the panel's record command opens the video
// section dialog read-only with the video's file, direction and lane; its
// play command starts the video mode with the viewer window listing the
// section's video.
#include "journeys/Journey.h"
#include "journeys/VideoJourneySupport.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/MapWindow.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VidFile.h"
#include "kernel/layers/video/VidIdentFrame.h"
#include "kernel/layers/video/VidLapDlg.h"
#include "kernel/layers/video/VidObjFile.h"
#include "kernel/layers/video/VideoMode.h"
#include "kernel/layers/video/VideoRoutines.h"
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

// A manager of one street section with one video taken against it in lane
// 2, and the section's line from From to To.
bool MakeManager(const TMapCoordF& From, const TMapCoordF& To)
{
    tVidFileRec rec;
    rec.Idt = TGrfIdt::Make(2, 1, 0, 7);
    rec.StreetLap = TStreetLap{4, 5};
    rec.StreetLapName = QStringLiteral("Vinohradská 4-5");
    rec.StreetNumber = 12;
    rec.StreetName = QStringLiteral("Vinohradská");
    rec.LayerType = ltStn;
    rec.SavedVideo = svRefer;
    rec.ReferVideo = QStringLiteral("/data/vinohradska.mpg");
    rec.VideoDirect = vdBack;
    rec.LaneNumber = 2;
    rec.ProvideDate = 43586;
    return journey::WriteVideoSection(Manager, QStringLiteral("Videa Prahy 2"), rec, From, To);
}

TEST(VideoDialogsJourney, AnIdentifiedTrackListsItsVideoAndShowsItsRecord)
{
    TJourney j;
    bool made = false;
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
        const double px = window->GetProjection()->OnePixelSize();
        made = MakeManager(centre + TMapCoordF(-60 * px, 0), centre + TMapCoordF(60 * px, 0));
        const ILayerVidCfgPtr cfg = journey::VideoLayer()->GetVidCfg();
        cfg->SetActVidMgrName(Manager);
        cfg->SetScaleRange(TMapScaleRange{0, 0});
        J.MapWheel(centre, 1);
        auto redrawn = J.Pause(1500);
        co_await redrawn;

        auto identifying = J.UntilTrue(QStringLiteral("the identification mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->ActiveMode() == omIdent;
        }, 5000);
        co_await identifying;
        TMapWindow* w = TJourney::ActiveMapWindow();
        const TMapCoordF c = w->GetProjection()->Center();
        J.MapClick(c + TMapCoordF(10 * w->GetProjection()->OnePixelSize(), 0));
        auto found = J.UntilTrue(QStringLiteral("the video passport panel"), [] { return journey::ShownVideoPanel() != nullptr; },
                                 10000);
        co_await found;
        TfrmVidIdent* panel = journey::ShownVideoPanel();
        section = panel->Lap1Edi->text() + QLatin1Char('-') + panel->Lap2Edi->text();
        direction = panel->RowText(0, 1);
        lane = panel->RowText(0, 2);
        file = panel->RowText(0, 3);
        panel->trvVideo->SetFocusedNode(panel->trvVideo->GetFirst());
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
            if (omd)
                omd->ModeDeactivate(omVideo);
        }

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(made);
    EXPECT_EQ(section, QStringLiteral("4-5"));
    EXPECT_EQ(direction, QStringLiteral("proti směru úseku"));
    EXPECT_EQ(lane, QStringLiteral("2"));
    EXPECT_EQ(file, QStringLiteral("vinohradska.mpg"));
    EXPECT_TRUE(okHidden);
    EXPECT_TRUE(backChecked);
    EXPECT_EQ(dialogFile, QStringLiteral("vinohradska.mpg"));
    EXPECT_TRUE(playEnabled) << "the viewer window is registered, so playing is offered";
    EXPECT_TRUE(videoMode);
    EXPECT_EQ(viewerCaption, QStringLiteral("Prohlížení video souborů"));
    EXPECT_EQ(viewerFile, QStringLiteral("vinohradska.mpg"));
}

} // namespace videodialogsjourney
