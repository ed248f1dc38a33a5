// The administrator logs in on a fresh installation: the road-network layer
// comes with the login, its row of the layer display tree has no branches
// while the network has no object table, and the map shows nothing where
// the network will lie. The road network is then imported into the database
// the application record names for it (its tables, objects and pile); after
// logging out and in again the layer's row has its branches for road laps
// and junctions, and the map window draws the roads there, and nothing where
// no road lies. The network's commands are then in the tools and find
// menus: the road browser lists the roads and closes, and a road picked in
// the find browser is shown on the map without a warning. The program ends
// through the menu.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/roads/layer/LayerRdn.h"
#include "kernel/layers/roads/layer/RoadNetWriter.h"

#include <gtest/gtest.h>

namespace roadnetworkjourney {

using journey::TJourney;
using journey::TScript;

// The layer's row (a function: the captions are another unit's globals).
QString LayerRow()
{
    return LayerTypeCaptions[ltRdn];
}

// The texts of the rows right below the layer's row; empty without it.
QStringList LayerBranches()
{
    TldTreeView* tree = journey::DisplayTree();
    const PVirtualNode row = journey::TreeRow(tree, LayerRow());
    QStringList texts;
    if (!row)
        return texts;
    const int level = tree->GetNodeLevel(row);
    for (PVirtualNode n = tree->GetNext(row); n && tree->GetNodeLevel(n) > level; n = tree->GetNext(n))
        if (tree->GetNodeLevel(n) == level + 1)
            texts << tree->Text(n, 0);
    return texts;
}

bool Offered(const QStringList& Path)
{
    const QAction* a = TJourney::MenuItem(Path);
    return a && a->isVisible() && a->isEnabled();
}

// The rows the grid of a browser window shows; -1 without a grid.
int GridRows(QWidget* Window)
{
    auto* grid = Window ? Window->findChild<TidaBrowser*>() : nullptr;
    return grid ? grid->RecordCount() : -1;
}

// Whether the map is painted within a pixel of P.
bool PaintedNear(const TMapCoordF& P)
{
    TMapWindow* window = TJourney::ActiveMapWindow();
    if (!window)
        return false;
    const QImage& map = window->MapBmp();
    const QPoint c = TJourney::MapPixel(P);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p = c + QPoint(dx, dy);
            if (map.rect().contains(p) && map.pixel(p) != map.pixel(0, 0))
                return true;
        }
    return false;
}

TEST(RoadNetworkJourney, TheRoadNetworkComesWithTheLoginAndIsDrawnOnceImported)
{
    TJourney j;
    QStringList branchesBefore{QStringLiteral("none looked at")};
    QStringList branchesAfter;
    bool blankBefore = false;
    bool roadDrawn = false;
    bool elsewhereBlank = false;
    bool imported = false;
    bool commandsOffered = false;
    int listedRoads = -1;
    bool browserClosed = false;
    QString findText;
    bool foundWithoutWarning = false;
    // A quarter along the first lap of road D11, and a place inside the
    // network's box where nothing lies.
    const TMapCoordF onRoad(rdntest::Origin.Y + 5000, rdntest::Origin.X);
    const TMapCoordF empty(rdntest::Origin.Y + 35000, rdntest::Origin.X + 15000);
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layerThere = J.UntilTrue(QStringLiteral("the road-network layer"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && layers->GetRdn();
        });
        co_await layerThere;
        auto rowThere = J.UntilTrue(QStringLiteral("its row of the display tree"),
                                    [] { return journey::TreeRow(journey::DisplayTree(), LayerRow()) != nullptr; }, 5000);
        co_await rowThere;
        branchesBefore = LayerBranches();
        auto drawnOnce = J.UntilTrue(QStringLiteral("the first picture of the map"), [] {
            TMapWindow* window = TJourney::ActiveMapWindow();
            return window && !window->MapBmp().isNull();
        }, 10000);
        co_await drawnOnce;
        blankBefore = !PaintedNear(onRoad);

        // The road network comes from the road administration's data, which
        // another program loads into the layer's database; this program only
        // edits the records of roads, laps and junctions that are there.
        const IAscPtr asc = Map->GetAsc();
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        const QString database = asc->GetDbProxy(ltRdn);
        imported = rdntest::WriteTables(*ida, ida->GetDefaultSession(), database, asc->GetAppOwner(),
                                        asc->GetAppName()) &&
                   rdntest::WriteObjects(database) &&
                   rdntest::WritePile(ida->GetSession(TLayerRdn::PileSessionName), database);

        // Logging out and in again builds the layer and its tree afresh.
        auto again = journey::LogOutAndIn(J, QStringLiteral("Nove-Heslo-2026"));
        co_await again;
        auto branches = J.UntilTrue(QStringLiteral("the layer's branches in the display tree"),
                                    [] { return LayerBranches().size() == 2; }, 10000);
        co_await branches;
        branchesAfter = LayerBranches();
        auto drawn = J.UntilTrue(QStringLiteral("the roads drawn"), [&] { return PaintedNear(onRoad); }, 10000);
        co_await drawn;
        roadDrawn = true;
        elsewhereBlank = !PaintedNear(empty);

        // The network's commands, enabled once its tables are there.
        const QStringList browseRoads{QStringLiteral("Nástroje"), LayerRow(), QStringLiteral("Silnice ...")};
        const QStringList findRoad{QStringLiteral("Vyhledat"), LayerRow(), QStringLiteral("Silnice ...")};
        auto commands = J.UntilTrue(QStringLiteral("the road network's commands"), [&] {
            return Offered(browseRoads) && Offered(findRoad) &&
                   Offered({QStringLiteral("Nástroje"), LayerRow(), QStringLiteral("Úseky ...")}) &&
                   Offered({QStringLiteral("Vyhledat"), LayerRow(), QStringLiteral("Uzel ...")});
        }, 10000);
        co_await commands;
        commandsOffered = true;
        J.ChooseMenu(browseRoads);
        auto listShown = J.Window(QStringLiteral("Seznam silnic"));
        QWidget* list = co_await listShown;
        auto rowsCounted = J.UntilTrue(QStringLiteral("the roads listed"), [&] { return GridRows(list) == 2; }, 5000);
        co_await rowsCounted;
        listedRoads = GridRows(list);
        J.Key(list, Qt::Key_Escape);
        auto listGone = J.Gone(QStringLiteral("Seznam silnic"));
        co_await listGone;
        browserClosed = true;

        J.ChooseMenu(findRoad);
        auto pickShown = J.Window(QStringLiteral("Vyhledat vybranou silnici"));
        QWidget* pick = co_await pickShown;
        findText = pick->windowTitle();
        auto pickRows = J.UntilTrue(QStringLiteral("the roads to pick from"), [&] { return GridRows(pick) == 2; }, 5000);
        co_await pickRows;
        J.Click(pick, QStringLiteral("OkBtn"));
        auto pickGone = J.Gone(QStringLiteral("Vyhledat vybranou silnici"));
        co_await pickGone;
        auto settled = J.Pause(300);
        co_await settled;
        foundWithoutWarning = TJourney::MessageText(TJourney::FrontWindow()).isEmpty();

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(branchesBefore.isEmpty()) << branchesBefore.join(u'|').toStdString();
    EXPECT_TRUE(blankBefore);
    EXPECT_TRUE(imported);
    EXPECT_EQ(branchesAfter, (QStringList{QStringLiteral("úseky"), QStringLiteral("uzly")}));
    EXPECT_TRUE(roadDrawn);
    EXPECT_TRUE(elsewhereBlank);
    EXPECT_TRUE(commandsOffered);
    EXPECT_EQ(listedRoads, 2);
    EXPECT_TRUE(browserClosed);
    EXPECT_TRUE(findText.contains(QStringLiteral("Vyhledat vybranou silnici"))) << findText.toStdString();
    EXPECT_TRUE(foundWithoutWarning);
}

} // namespace roadnetworkjourney
