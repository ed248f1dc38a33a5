// A user logs in on a fresh installation: the video passport layer comes
// with the login for the database the application record names for video,
// and the layer display tree lists "Videopasport". A video manager with one
// section and its track file is then imported into that database and made
// the user's active manager while the program runs; the map window draws
// the track across the centre of the view in the track colour of the
// layer's palette. The program ends through its window.
#include "journeys/Journey.h"
#include "journeys/VideoJourneySupport.h"
#include "journeys/LayerDisplayRows.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/MapWindow.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VidFile.h"
#include "kernel/layers/video/VidObjFile.h"
#include "kernel/layers/video/VideoRoutines.h"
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

// What an import of a video manager leaves: the definitions "VIDEO_DEF"
// with a palette, the section table with one video and the track file with
// the section's line from From to To.
bool ImportManager(const TMapCoordF& From, const TMapCoordF& To)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString database = Map && Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltVid) : QString();
    if (!ida || database.isEmpty())
        return false;
    const QString session = ida->GetDefaultSession();
    if (!ida->TableExists(session, database, VideoDefTableName) &&
        !ida->TableCreate(session, database, VideoDefTableName, QString(), TGrfFile::Fields(), TGrfFile::Indices(),
                          TGrfFile::TableInfo(0, Map->GetAsc()->GetAppName()), false, QString()))
        return false;
    TIdaError error;
    if (const IGrfFilePtr def = TGrfFile::PublicOpen(ltVid, database, VideoDefTableName, QString(), error)) {
        auto palette = NewMapObject<TObjPalette>();
        palette->LoadDefault();
        palette->SetIdt(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0));
        def->ObjectWrite(palette, false);
        def->Close();
    } else {
        return false;
    }
    tVidFileRec rec;
    rec.Idt = TGrfIdt::Make(2, 1, 0, 1);
    rec.StreetLap = TStreetLap{1, 2};
    rec.LayerType = ltStn;
    rec.SavedVideo = svRefer;
    rec.ReferVideo = QStringLiteral("/data/video.mpg");
    return journey::WriteVideoSection(Manager, QStringLiteral("Videa Prahy 1"), rec, From, To);
}

TEST(VideoJourney, TheLayerComesWithTheLoginAndDrawsTheActiveManagersTrack)
{
    TJourney j;
    bool layerThere = false, rowThere = false, imported = false, drawn = false;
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
        imported = ImportManager(centre + TMapCoordF(-60 * px, 0), centre + TMapCoordF(60 * px, 0));
        // The user's configuration names the manager; the whole country is
        // in view, so the layer draws at every scale, five pixels wide.
        const std::shared_ptr<TLayerVID> vid = journey::VideoLayer();
        const ILayerVidCfgPtr cfg = vid->GetVidCfg();
        cfg->SetActVidMgrName(Manager);
        cfg->SetScaleRange(TMapScaleRange{0, 0});
        tVideoAttribute a = cfg->GetVideoAttribute();
        a.LineAtr.LineWidth = TMapSize{5, muPixel};
        cfg->SetVideoAttribute(a);
        auto palette = NewMapObject<TObjPalette>();
        palette->LoadDefault();
        const QColor track = QColor::fromRgb(palette->GetPalette().value(30).Color & 0xFFFFFFu);

        J.MapWheel(centre, 1);
        auto shown = J.UntilTrue(QStringLiteral("the track in the map window"), [&] {
            TMapWindow* w = TJourney::ActiveMapWindow();
            if (!w)
                return false;
            const double p = w->GetProjection()->OnePixelSize();
            // The wheel zooms about the pointer: the track is where it was
            // drawn, across the place of the centre before.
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
    EXPECT_TRUE(imported);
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
