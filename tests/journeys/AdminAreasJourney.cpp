// The administrator logs in on a fresh installation: the region, district
// and municipality layers come with the login for the database the
// application record names for them, and their branches of the layer
// display tree say that their piles are not there yet. The regions are then
// imported into that database while the program runs; the user zooms the
// map window onto them with the zoom mode, where their boundaries are drawn,
// and identifies the eastern one by a click: the region's frame names it.
// The program ends through the menu.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/display/MapWindow.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/layers/admin/AdminTablesWriter.h"
#include "kernel/layers/admin/LayerAdmin.h"
#include "kernel/app/MapMainForm.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace adminareasjourney {

using journey::TJourney;
using journey::TScript;
using namespace admintest;

// Two regions side by side, each 2 × 2 km.
const TSquare West{700000, 1040000, 702000, 1042000};
const TSquare East{700000, 1042000, 702000, 1044000};

QStringList BranchTexts(const std::shared_ptr<ILayerComm>& Layer)
{
    QStringList texts;
    if (!Layer || !Layer->Cfg())
        return texts;
    const IldItemPtr root = TldItem::CreateRoot();
    Layer->Cfg()->WDADefine(root);
    for (int i = 0; i < root->ItemCount(); ++i) {
        texts << root->Items(i)->Text();
        for (int c = 0; c < root->Items(i)->ItemCount(); ++c)
            texts << root->Items(i)->Items(c)->Text();
    }
    return texts;
}

// The name the identification window's region frame shows; empty while
// none is shown.
QString ShownRegion()
{
    TMapMainForm* main = TJourney::MainWindow();
    const auto* frame = main ? main->findChild<TRegIdentFrame*>() : nullptr;
    return frame && frame->isVisible() ? frame->edtName->text() : QString();
}

using journey::MapPainted;

TEST(AdminAreasJourney, TheRegionsComeWithTheLoginAndAreDrawnAndIdentifiedOnceImported)
{
    TJourney j;
    QString database;
    QStringList regions, districts, municipalities;
    bool boundaryDrawn = false;
    bool insideBlank = false;
    QString identified;
    QString nameLookup;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layersThere = J.UntilTrue(QStringLiteral("the administrative layers"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && layers->GetReg() && layers->GetTws() && layers->GetVlg();
        });
        co_await layersThere;
        const ILayerMgrPtr layers = Map->GetLayers();
        database = Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltReg) : QString();
        regions = BranchTexts(layers->GetReg());
        districts = BranchTexts(layers->GetTws());
        municipalities = BranchTexts(layers->GetVlg());

        // The regions come with the administrative-area data, which another
        // program loads into the layer's database; this program only reads
        // them. They are left there as that load leaves them.
        const QList<TAreaSpec> areas{{1, QStringLiteral("Západní"), {Ring(West)}},
                                     {2, QStringLiteral("Východní"), {Ring(East)}}};
        WriteRegions(database, areas);
        WriteObjects(database, RegionObjTable, RegionLevel, areas);
        WritePile(Map->GetIda()->GetSession(AdminSession), database, RegionPileTable, RegionLevel, areas);
        nameLookup = layers->GetReg()->GetName(2, QString());

        // From the whole country two rubber bands of the zoom mode onto them.
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
        auto zoomMode = J.UntilTrue(QStringLiteral("the zoom mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->RunningModesStr().contains(QStringLiteral("Lupa"));
        }, 5000);
        co_await zoomMode;
        J.MapDrag(TMapCoordF(694000, 1034000), TMapCoordF(708000, 1050000));
        auto zoomedOnce = J.UntilTrue(QStringLiteral("the first zoom"), [] {
            TMapWindow* w = TJourney::ActiveMapWindow();
            return w && w->GetProjection()->Scale() < 400000;
        }, 5000);
        co_await zoomedOnce;
        J.MapDrag(TMapCoordF(699000, 1039000), TMapCoordF(703000, 1045000));
        auto zoomedTwice = J.UntilTrue(QStringLiteral("the regions in the window"), [] {
            TMapWindow* w = TJourney::ActiveMapWindow();
            return w && w->GetProjection()->Scale() < 100000;
        }, 5000);
        co_await zoomedTwice;
        // The shared boundary of the two regions is drawn, the inside of a
        // region is not.
        auto drawn = J.UntilTrue(QStringLiteral("the boundary drawn"), [] {
            return MapPainted(TMapCoordF(701000, 1042000)) || MapPainted(TMapCoordF(701000, 1042000) + TMapCoordF(0, 5));
        }, 10000);
        co_await drawn;
        boundaryDrawn = true;
        insideBlank = !MapPainted(TMapCoordF(700600, 1040600));

        // The zoom mode ended by its menu item again, the identification
        // beneath it (the program starts in it) names the region under a click.
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
        auto identifying = J.UntilTrue(QStringLiteral("the identification mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->ActiveMode() == omIdent;
        }, 5000);
        co_await identifying;
        J.MapClick(TMapCoordF(701000, 1043000));
        auto found = J.UntilTrue(QStringLiteral("the region's frame"), [] { return !ShownRegion().isEmpty(); }, 5000);
        co_await found;
        identified = ShownRegion();

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(database.isEmpty());
    EXPECT_EQ(regions, (QStringList{QStringLiteral("Kraje"), QStringLiteral("Region_Pile: soubor nenalezen")}));
    EXPECT_EQ(districts, (QStringList{QStringLiteral("Okresy"), QStringLiteral("Township_Pile: soubor nenalezen")}));
    EXPECT_EQ(municipalities, (QStringList{QStringLiteral("Obce"), QStringLiteral("Village_Pile: soubor nenalezen")}));
    EXPECT_EQ(nameLookup, QStringLiteral("Východní"));
    EXPECT_TRUE(boundaryDrawn);
    EXPECT_TRUE(insideBlank);
    EXPECT_EQ(identified, QStringLiteral("Východní"));
}

} // namespace adminareasjourney
