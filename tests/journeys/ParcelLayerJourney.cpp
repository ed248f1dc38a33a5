// The administrator logs in on a fresh installation: the parcel layer comes
// with the login for the database the application record names for it,
// and its branch of the layer display tree says that its pile is not there
// yet. The parcels are then imported into that database while the program
// runs (their objects, pile and numbers, and the cadastral area's name);
// the user zooms the map window onto them, where their areas, boundaries
// and numbers are drawn, switches the layer's identification on in the
// display tree and clicks into a parcel: "Informace k identifikaci" lists
// it by its name. The program ends through the menu.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"
#include "journeys/ParcelSteps.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapWindow.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/cadaster/LayerCad.h"
#include "kernel/layers/parcels/layer/ParTablesWriter.h"

#include <QColor>
#include <algorithm>
#include <gtest/gtest.h>

namespace parcellayerjourney {

using journey::TJourney;
using journey::TScript;
using namespace partest;

bool TreeHasRow(const QString& Text)
{
    return journey::TreeRow(journey::DisplayTree(), Text) != nullptr;
}

QColor PixelAt(const TMapCoordF& P)
{
    TMapWindow* map = TJourney::ActiveMapWindow();
    if (!map)
        return QColor();
    const QPoint p = TJourney::MapPixel(P);
    const QImage& bmp = map->MapBmp();
    return bmp.rect().contains(p) ? QColor(bmp.pixel(p)) : QColor();
}

// Whether some pixel within Radius pixels of P has neither of the colours.
bool OtherColourNear(const TMapCoordF& P, const QColor& A, const QColor& B, int Radius)
{
    TMapWindow* map = TJourney::ActiveMapWindow();
    if (!map)
        return false;
    const QPoint c = TJourney::MapPixel(P);
    const QImage& bmp = map->MapBmp();
    for (int dy = -Radius; dy <= Radius; ++dy)
        for (int dx = -Radius; dx <= Radius; ++dx) {
            const QPoint p = c + QPoint(dx, dy);
            if (!bmp.rect().contains(p))
                continue;
            const QColor colour(bmp.pixel(p));
            if (colour != A && colour != B)
                return true;
        }
    return false;
}

double Scale()
{
    TMapWindow* w = TJourney::ActiveMapWindow();
    return w ? w->GetProjection()->Scale() : 0;
}

TEST(ParcelLayerJourney, TheParcelsComeWithTheLoginAndAreDrawnAndIdentifiedOnceImported)
{
    TJourney j;
    QString database;
    bool branchShown = false;
    bool missingPileShown = false;
    bool outsideBlank = false;
    bool insidePainted = false;
    bool boundaryDrawn = false;
    bool numberDrawn = false;
    QStringList identified;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layerThere = J.UntilTrue(QStringLiteral("the parcel layer"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && layers->GetPar();
        });
        co_await layerThere;
        auto rowsThere = J.UntilTrue(QStringLiteral("its branch of the display tree"),
                                     [] { return TreeHasRow(LayerTypeCaptions[ltPar]); }, 5000);
        co_await rowsThere;
        branchShown = true;
        missingPileShown = TreeHasRow(QStringLiteral("Plot_Pile: soubor nenalezen"));
        database = Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltPar) : QString();

        // The parcels come with the land register's exchange data, which
        // another program loads into the parcel database; this program only
        // reads them. They are left there as that load leaves them.
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        WriteParObj(database);
        WriteParPile(ida->GetSession(cadtables::AreaSession), database);
        WriteParList(*ida, ida->GetDefaultSession(), database);
        {
            TIdaError error;
            const ICadFilePtr file = TCadFile::Open(cadtables::AreaSession, database, cadtables::CadasterTable,
                                                    IdaTableChecks({ooCanCreate}), error);
            if (file) {
                file->Write({500, ParCad, QStringLiteral("Hradčany"), 711});
                file->Close();
            }
        }

        // Rubber bands of the zoom mode onto parcels 12/3 and 12/4 until the
        // parcel numbers are drawn (1:1000 and larger).
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
        auto zoomMode = J.UntilTrue(QStringLiteral("the zoom mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->RunningModesStr().contains(QStringLiteral("Lupa"));
        }, 5000);
        co_await zoomMode;
        // The view narrows about the common boundary of 12/3 and 12/4; on
        // the way, while it still reaches past the parcels' west edge, the
        // ground beside them stays blank.
        const TMapCoordF centre(700100, 1040050);
        const TMapCoordF inside(700050, 1040080);
        const TMapCoordF beside(699960, 1040050);
        double half = 8000;
        for (int step = 0; step < 8 && Scale() > 1000; ++step) {
            const double before = Scale();
            J.MapDrag(TMapCoordF(centre.Y - half, centre.X - half), TMapCoordF(centre.Y + half, centre.X + half));
            auto zoomed = J.UntilTrue(QStringLiteral("a zoom"), [before] { return Scale() < before * 0.9; }, 5000);
            co_await zoomed;
            half = std::max(60.0, half / 6);
            TMapWindow* map = TJourney::ActiveMapWindow();
            if (!insidePainted && Scale() < 5000 && map && map->MapBmp().rect().contains(TJourney::MapPixel(beside))) {
                auto drawnWide = J.UntilTrue(QStringLiteral("the parcels drawn"), [inside] {
                    return journey::MapPainted(inside);
                }, 10000);
                co_await drawnWide;
                insidePainted = true;
                outsideBlank = !journey::MapPainted(beside);
            }
        }
        auto close = J.UntilTrue(QStringLiteral("a scale that shows the numbers"), [] { return Scale() <= 1000; },
                                 2000);
        co_await close;
        auto drawn = J.UntilTrue(QStringLiteral("the parcels drawn"),
                                 [inside] { return journey::MapPainted(inside); }, 10000);
        co_await drawn;
        const QColor fill1 = PixelAt(TMapCoordF(700060, 1040085));
        const QColor fill2 = PixelAt(TMapCoordF(700140, 1040085));
        boundaryDrawn = OtherColourNear(TMapCoordF(700100, 1040085), fill1, fill2, 2);
        numberDrawn = OtherColourNear(TMapCoordF(700150, 1040050), fill2, fill2, 6);

        auto found = journey::IdentifyParcel(J, TMapCoordF(700150, 1040020), QStringLiteral("plocha Hradčany 12/4"),
                                             identified);
        co_await found;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(database.isEmpty());
    EXPECT_TRUE(branchShown);
    EXPECT_TRUE(missingPileShown);
    EXPECT_TRUE(insidePainted);
    EXPECT_TRUE(outsideBlank);
    EXPECT_TRUE(boundaryDrawn);
    EXPECT_TRUE(numberDrawn);
    EXPECT_TRUE(identified.contains(QStringLiteral("plocha Hradčany 12/4"))) << identified.join(u'|').toStdString();
}

} // namespace parcellayerjourney
