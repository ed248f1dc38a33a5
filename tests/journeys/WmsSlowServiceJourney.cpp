// A user puts a slow web map service under the map: a service of the tests'
// own on 127.0.0.1 that takes 2 s for each picture and allows pictures of a
// third of the window's width and half its height, so that a view is six
// tiles. He connects it in "WMS ...", switches the layer on and zooms in: the
// map window is back at once, the menus stay enabled while the pictures are
// on their way, and the service's picture shows after about one tile's time
// because the six tiles were asked for together (the server saw them under
// way at once). He zooms once more and presses Esc while the tiles are on
// their way: the drawing stops, the picture never comes. On the fresh
// installation "Vyhledat → Mapové listy ..." is greyed, saying why.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"
#include "journeys/WmsJourneySupport.h"
#include "kernel/layers/wms/WmsTestServer.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapWindow.h"
#include "kernel/layers/wms/LayerWms.h"

#include <QAction>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace wmsslowservicejourney {

using journey::MapPixelIs;
using journey::TJourney;
using journey::TScript;
using namespace wmstestserver;

// The map pictures the server was asked for.
QList<TLoopbackRequest> MapRequests(const TWmsTestServer& Server)
{
    QList<TLoopbackRequest> maps;
    for (const TLoopbackRequest& r : Server.Requests())
        if (r.Target.contains("GetMap"))
            maps << r;
    return maps;
}

bool MenuEnabled(const QStringList& Path)
{
    QAction* a = TJourney::MenuItem(Path);
    return a && a->isEnabled();
}

TEST(WmsSlowServiceJourney, ASlowServicesSixTilesComeTogetherTheMenusStayUsableAndEscStopsTheDrawing)
{
    TWmsTestServer server(true);
    TJourney j;
    bool sheetsGreyed = false;
    QString sheetsHint;
    int tilesAsked = 0, tilesAtOnce = 0, tilesAfterEsc = 0;
    bool menusWhileDrawing = false, backAtOnce = false, drawn = false, redAfterEsc = true;
    qint64 drawnMs = -1;
    int pendingAfterEsc = -1;
    double scaleBeforeEsc = 0, scaleAfterEsc = -1;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        auto settled = J.Pause(300);
        co_await settled;

        // A fresh installation has no map sheets: the command says so instead of failing.
        if (QAction* sheets = TJourney::MenuItem({QStringLiteral("Vyhledat"), QStringLiteral("Mapové listy ...")})) {
            sheetsGreyed = !sheets->isEnabled();
            sheetsHint = sheets->toolTip();
        }

        TMapWindow* window = TJourney::ActiveMapWindow();
        const IMapProjectionPtr view = window->GetProjection();
        const TMapCoordF centre = view->Center();
        TService s;
        s.Title = QStringLiteral("Pomalé ortofoto");
        s.Features = {{centre, QColor(Qt::red), 60 * view->OnePixelSize()}};
        s.MapDelayMs = 2000;
        // Three tiles across the window, two down.
        s.MaxWidth = (view->ClientWidth() + 2) / 3;
        s.MaxHeight = (view->ClientHeight() + 1) / 2;
        server.Services[QStringLiteral("pomale")] = s;
        QString caption;
        auto connected = journey::ConnectWmsService(
            J, server.Url(QStringLiteral("pomale")) + QStringLiteral("?map=pomale.map"), caption);
        co_await connected;
        auto switched = journey::SwitchWmsLayerOn(J);
        co_await switched;
        auto quiet = J.UntilTrue(QStringLiteral("no tile on its way"), [] {
            const auto layers = Map ? Map->GetLayers() : nullptr;
            auto layer = layers ? std::dynamic_pointer_cast<TLayerWms>(layers->GetLayer(ltWms)) : nullptr;
            return !layer || !layer->TileLoader() || layer->TileLoader()->Pending() == 0;
        }, 10000);
        co_await quiet;
        const int before = int(MapRequests(server).size());

        // The user zooms in a notch over the centre.
        QElapsedTimer clock;
        clock.start();
        J.MapWheel(centre, 1);
        auto asked = J.UntilTrue(QStringLiteral("the six tiles asked for"),
                                 [&] { return MapRequests(server).size() >= before + 6; }, 5000);
        co_await asked;
        // The window is back while the pictures are on their way.
        backAtOnce = MapRequests(server).mid(before).constFirst().AnsweredMs < 0;
        menusWhileDrawing = MenuEnabled({QStringLiteral("Nástroje"), QStringLiteral("WMS ...")}) &&
                            MenuEnabled({QStringLiteral("Vyhledat"), QStringLiteral("Vyhledat souřadnici"),
                                         QStringLiteral("JTSK ...")});
        auto shown = J.UntilTrue(QStringLiteral("the service's picture at the centre"),
                                 [centre] { return MapPixelIs(centre, Qt::red); }, 15000);
        co_await shown;
        drawn = true;
        drawnMs = clock.elapsed();
        const QList<TLoopbackRequest> view1 = MapRequests(server).mid(before);
        tilesAsked = int(view1.size());
        tilesAtOnce = LoopbackMostAtOnce(view1);

        // Once more, and Esc while the tiles are on their way.
        const int again = int(MapRequests(server).size());
        J.MapWheel(centre, 1);
        auto askedAgain = J.UntilTrue(QStringLiteral("the next view's tiles asked for"),
                                      [&] { return MapRequests(server).size() >= again + 6; }, 5000);
        co_await askedAgain;
        scaleBeforeEsc = TJourney::ActiveMapWindow()->GetProjection()->Scale();
        J.Key(TJourney::ActiveMapWindow(), Qt::Key_Escape);
        auto waited = J.Pause(3500);
        co_await waited;
        scaleAfterEsc = TJourney::ActiveMapWindow()->GetProjection()->Scale();
        redAfterEsc = MapPixelIs(centre, Qt::red);
        tilesAfterEsc = int(MapRequests(server).size()) - again;
        {
            const auto layers = Map ? Map->GetLayers() : nullptr;
            auto layer = layers ? std::dynamic_pointer_cast<TLayerWms>(layers->GetLayer(ltWms)) : nullptr;
            pendingAfterEsc = layer && layer->TileLoader() ? layer->TileLoader()->Pending() : -1;
        }
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sheetsGreyed) << "Vyhledat → Mapové listy ... on a fresh installation";
    EXPECT_TRUE(sheetsHint.contains(QStringLiteral("nemá zatím data"))) << sheetsHint.toStdString();
    EXPECT_TRUE(backAtOnce) << "the window waited for a tile";
    EXPECT_TRUE(menusWhileDrawing) << "the menus were greyed while the pictures were on their way";
    EXPECT_TRUE(drawn) << "after " << drawnMs << " ms";
    EXPECT_EQ(tilesAsked, 6);
    EXPECT_EQ(tilesAtOnce, 6) << "the server had the six tiles under way at once";
    EXPECT_EQ(scaleAfterEsc, scaleBeforeEsc) << "Esc kept the view";
    EXPECT_FALSE(redAfterEsc) << "a tile was drawn after Esc";
    EXPECT_EQ(tilesAfterEsc, 6) << "nothing asked again after Esc";
    EXPECT_EQ(pendingAfterEsc, 0);
    // The web map's drawing, its cancelling and the pictures' arrival write
    // no error and no warning (the fresh installation's own warnings of its
    // missing tables and shortcuts are not the web map's).
    for (const QString& line : j.LogLines()) {
        if (line.contains(QStringLiteral(" ERR: ")) || line.contains(QStringLiteral(" WRN: "))) {
            EXPECT_FALSE(line.contains(QStringLiteral("Wms"), Qt::CaseInsensitive) ||
                         line.contains(QStringLiteral("http"), Qt::CaseInsensitive))
                << line.toStdString();
        }
    }
}

} // namespace wmsslowservicejourney
