// A user logs in on a fresh installation: the video passport layer comes
// with the login for the database the application record names for video,
// and the layer display tree lists "Videopasport". With a street section of
// the network delivered, the user fills a new manager from the recording
// car's video of that section in the managers' browser and makes it
// active; zoomed in, the map window draws the track along the section in
// the track colour of the layer's palette. The program ends through its
// window.
#include "journeys/Journey.h"
#include "journeys/VideoJourneySupport.h"
#include "journeys/LayerDisplayRows.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/MapWindow.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/viewer/VideoViewer.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/gui/MapGUI.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include <QColor>
#include <gtest/gtest.h>

namespace videojourney {

using journey::DisplayTree;
using journey::TJourney;
using journey::TreeRow;
using journey::TScript;

const QString Manager = QStringLiteral("Praha1");

// The section 1-2 of street 3, as the network's supplier delivers it.
const TStreetLap Section{1, 2};

TEST(VideoJourney, TheLayerComesWithTheLoginAndDrawsTheActiveManagersTrack)
{
    TJourney j;
    const QString videos = j.File(QStringLiteral("jizdy"));
    ASSERT_TRUE(journey::WriteRecordedVideo(
        videos, journey::RecordedVideoName(QStringLiteral("PR"), Section, QDate(2024, 4, 18), 1, QStringLiteral("MPG"))));
    bool layerThere = false, rowThere = false, delivered = false, drawn = false;
    QString unplaced;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        auto layer = J.UntilTrue(QStringLiteral("the video passport layer"), [] { return journey::VideoLayer() != nullptr; });
        co_await layer;
        layerThere = true;
        auto row = J.UntilTrue(QStringLiteral("the video passport in the display tree"),
                               [] { return TreeRow(DisplayTree(), QStringLiteral("Videopasport")) != nullptr; },
                               10000);
        co_await row;
        rowThere = true;
        auto settled = J.Pause(300);
        co_await settled;

        TMapWindow* window = TJourney::ActiveMapWindow();
        const TMapCoordF centre = window->GetProjection()->Center();
        const double px = window->GetProjection()->OnePixelSize();
        journey::TFilled filled;
        const journey::TDrive drive{Section, 3, centre + TMapCoordF(-60 * px, 0), centre + TMapCoordF(60 * px, 0),
                                    videos, QStringLiteral("MPG")};
        auto filling = journey::FillFromDrive(J, drive, Manager, QStringLiteral("Videa Prahy 1"), delivered, filled);
        co_await filling;
        unplaced = filled.Unplaced;
        // The layer draws from 1 : 20 000 on, two metres wide.
        auto zoomed = journey::ZoomInAt(J, centre, 1000);
        co_await zoomed;
        auto palette = NewMapObject<TObjPalette>();
        palette->LoadDefault();
        const QColor track = QColor::fromRgb(palette->GetPalette().value(30).Color & 0xFFFFFFu);

        auto shown = J.UntilTrue(QStringLiteral("the track in the map window"), [&] {
            TMapWindow* w = TJourney::ActiveMapWindow();
            if (!w)
                return false;
            const double p = w->GetProjection()->OnePixelSize();
            // The zoom keeps the clicked place under the pointer: the
            // track runs across it.
            return journey::MapPixelIs(centre + TMapCoordF(10 * p, 0), track);
        }, 15000);
        co_await shown;
        drawn = true;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(layerThere) << "the layer manager made the video layer at login";
    EXPECT_TRUE(rowThere);
    EXPECT_TRUE(delivered);
    EXPECT_EQ(unplaced, QStringLiteral("0")) << "the car's video is tied to the delivered section";
    EXPECT_TRUE(drawn);
}

// The menu path whose last item is Caption; empty when none is.
QStringList PathEndingWith(const QString& Caption)
{
    for (const QStringList& path : TJourney::MenuPaths())
        if (!path.isEmpty() && path.last() == Caption)
            return path;
    return {};
}

TEST(VideoJourney, TheViewerWindowComesWithTheLayerAndShowsFromItsMenuItem)
{
    TJourney j;
    bool registered = false, listed = false, shown = false, fullScreenEnabled = true, volumeEnabled = true;
    QString status;
    QStringList visibleItems, enabledItems, headers;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layer = J.UntilTrue(QStringLiteral("the video viewer window"), [] { return journey::VideoViewer() != nullptr; }, 10000);
        co_await layer;
        registered = true;
        const QStringList path = PathEndingWith(QStringLiteral("Prohlížení video souborů"));
        listed = !path.isEmpty();
        if (listed) {
            J.ChooseMenu(path);
            auto visible = J.UntilTrue(QStringLiteral("the viewer shown"),
                                       [] { return journey::VideoViewer() && journey::VideoViewer()->ToolVisible(); });
            co_await visible;
            shown = true;
            status = journey::VideoViewer()->stbVideo[4]->text();
            for (QAction* a : journey::VideoViewer()->tlbVideoAudioNavigation->actions()) {
                // The volume bar stands in the bar as a widget of its own.
                if (a->isSeparator() || a->text().isEmpty())
                    continue;
                if (a->isVisible())
                    visibleItems << a->text();
                if (a->isEnabled())
                    enabledItems << a->text();
            }
            fullScreenEnabled = journey::VideoViewer()->sbtFullScreen->isEnabled();
            volumeEnabled = journey::VideoViewer()->trbAudio->isEnabled();
            for (int c = 0; c < journey::VideoViewer()->trvMediaCollection->Header().Columns().Count(); ++c)
                headers << journey::VideoViewer()->trvMediaCollection->Header().Columns()[c]->Text();
        }
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(registered) << "the layer's activation registers the viewer";
    EXPECT_TRUE(listed) << "the window's item in the tool-window menu";
    EXPECT_TRUE(shown);
    EXPECT_EQ(status, QStringLiteral("  Stav")) << "without the mode the status bar keeps its design texts";
    EXPECT_EQ(visibleItems, (QStringList{QStringLiteral("Play"), QStringLiteral("Stop"), QStringLiteral("Step Backward"),
                                         QStringLiteral("Step Forward"), QStringLiteral("FastReverse"),
                                         QStringLiteral("FastForward"), QStringLiteral("Previous Video"),
                                         QStringLiteral("Next Video"), QStringLiteral("Mute")}))
        << "the panoramic and contra items wait for a video that needs them";
    EXPECT_TRUE(enabledItems.isEmpty()) << "nothing plays without the video mode: " << enabledItems.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(fullScreenEnabled);
    EXPECT_FALSE(volumeEnabled);
    EXPECT_EQ(headers, (QStringList{QString(), QStringLiteral("Pořízeno"), QStringLiteral("Pruh"), QStringLiteral("Název")}));
}

} // namespace videojourney
