// The administrator logs in on a fresh installation: the map-sheet layer is
// created by the layer manager for the database the application record
// names for it, with its settings, and its branch of the layer display tree
// says that the setice table is not there yet; the map is drawn all the
// same, and the program ends through the menu.
#include "journeys/Journey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/layers/mapsheets/LayerMshCfg.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace mapsheetlayerjourney {

using journey::TJourney;
using journey::TScript;

TEST(MapSheetLayerJourney, TheLayerComesWithTheLoginAndSaysItsTableIsMissing)
{
    TJourney j;
    bool created = false;
    QString database;
    QStringList branch;
    bool drawsByDefault = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layerThere = J.UntilTrue(QStringLiteral("the map-sheet layer"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && layers->GetMsh();
        });
        co_await layerThere;
        const ILayerMSHPtr msh = Map->GetLayers()->GetMsh();
        created = msh && !msh->ExistsCentFile();
        database = Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltMsh) : QString();
        if (const auto cfg = std::dynamic_pointer_cast<TLayerMshCfg>(msh->Cfg())) {
            drawsByDefault = cfg->GetDraw(0) && cfg->GetScaleDraw(0, ss5000);
            const IldItemPtr root = TldItem::CreateRoot();
            cfg->WDADefine(root);
            for (int i = 0; i < root->ItemCount(); ++i) {
                branch << root->Items(i)->Text();
                for (int c = 0; c < root->Items(i)->ItemCount(); ++c)
                    branch << root->Items(i)->Items(c)->Text();
            }
        }

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(created);
    EXPECT_FALSE(database.isEmpty());
    EXPECT_TRUE(drawsByDefault);
    EXPECT_EQ(branch, (QStringList{QStringLiteral("Mapové listy"), QStringLiteral("MapSheets: soubor nenalezen")}));
}

} // namespace mapsheetlayerjourney
