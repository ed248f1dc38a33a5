// The administrator logs in on a fresh installation: the cadastral-area and
// city-district layers come with the login for the database the application
// record names for them, and their rows of the layer display tree say that
// their piles are not there yet. Two cadastral areas are then imported into
// that database while the program runs; the user zooms the map window onto
// them with the zoom mode, where their boundaries are drawn, and identifies
// the eastern one by a click: the cadastral frame names it. The program
// ends through the menu.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/display/MapWindow.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/admin/AdminTablesWriter.h"
#include "kernel/layers/cadaster/LayerCad.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace cadastralareasjourney {

using journey::MapPainted;
using journey::TJourney;
using journey::TScript;
using namespace admintest;
using namespace cadtables;

// Two cadastral areas side by side, each 2 × 2 km.
const TSquare West{700000, 1040000, 702000, 1042000};
const TSquare East{700000, 1042000, 702000, 1044000};

// The name the identification window's cadastral frame shows; empty while
// none is shown.
QString ShownCadaster()
{
    TMapMainForm* main = TJourney::MainWindow();
    const auto* frame = main ? main->findChild<TCadIdentFrame*>() : nullptr;
    return frame && frame->isVisible() ? frame->edtName->text() : QString();
}

bool TreeHasRow(const QString& Text)
{
    return journey::TreeRow(journey::DisplayTree(), Text) != nullptr;
}

TEST(CadastralAreasJourney, TheAreasComeWithTheLoginAndAreDrawnAndIdentifiedOnceImported)
{
    TJourney j;
    QString database;
    bool cadRows = false;
    bool dstRows = false;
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
        auto layersThere = J.UntilTrue(QStringLiteral("the cadastral and district layers"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && layers->GetCad() && layers->GetDst();
        });
        co_await layersThere;
        auto rowsThere = J.UntilTrue(QStringLiteral("their rows of the display tree"), [] {
            return TreeHasRow(QStringLiteral("Katastry")) && TreeHasRow(QStringLiteral("Městské části"));
        }, 5000);
        co_await rowsThere;
        cadRows = TreeHasRow(QStringLiteral("Cadaster_Pile: soubor nenalezen"));
        dstRows = TreeHasRow(QStringLiteral("District_Pile: soubor nenalezen"));
        const ILayerMgrPtr layers = Map->GetLayers();
        database = Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltCad) : QString();

        // The cadastral areas come with the cadastre office's data, which
        // another program loads into the layer's database; this program has
        // no way of making them. They are left there as that load leaves them.
        const QList<TAreaSpec> areas{{11, QStringLiteral("Hradčany"), {Ring(West)}},
                                     {12, QStringLiteral("Bubeneč"), {Ring(East)}}};
        {
            TIdaError error;
            const ICadFilePtr file = TCadFile::Open(AreaSession, database, CadasterTable,
                                                    IdaTableChecks({ooCanCreate}), error);
            if (file) {
                file->Write({500, 11, QStringLiteral("Hradčany"), 711});
                file->Write({500, 12, QStringLiteral("Bubeneč"), 712});
                file->Close();
            }
        }
        WriteObjects(database, CadasterObjTable, CadasterLevel, areas);
        WritePile(Map->GetIda()->GetSession(AreaSession), database, CadasterPileTable, CadasterLevel, areas);
        nameLookup = layers->GetCad()->GetName(12, QString());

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
        auto zoomedTwice = J.UntilTrue(QStringLiteral("the areas in the window"), [] {
            TMapWindow* w = TJourney::ActiveMapWindow();
            return w && w->GetProjection()->Scale() < 100000;
        }, 5000);
        co_await zoomedTwice;
        // The shared boundary of the two areas is drawn, the inside of an
        // area is not.
        auto drawn = J.UntilTrue(QStringLiteral("the boundary drawn"), [] {
            return MapPainted(TMapCoordF(701000, 1042000)) || MapPainted(TMapCoordF(701000, 1042005));
        }, 10000);
        co_await drawn;
        boundaryDrawn = true;
        insideBlank = !MapPainted(TMapCoordF(700600, 1040600));

        // The zoom mode ended by its menu item again; the identification
        // beneath it names the area under a click.
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
        auto identifying = J.UntilTrue(QStringLiteral("the identification mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->ActiveMode() == omIdent;
        }, 5000);
        co_await identifying;
        J.MapClick(TMapCoordF(701000, 1043000));
        auto found = J.UntilTrue(QStringLiteral("the cadastral frame"), [] { return !ShownCadaster().isEmpty(); },
                                 5000);
        co_await found;
        identified = ShownCadaster();

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(database.isEmpty());
    EXPECT_TRUE(cadRows);
    EXPECT_TRUE(dstRows);
    EXPECT_EQ(nameLookup, QStringLiteral("Bubeneč"));
    EXPECT_TRUE(boundaryDrawn);
    EXPECT_TRUE(insideBlank);
    EXPECT_EQ(identified, QStringLiteral("Bubeneč"));
}

} // namespace cadastralareasjourney
