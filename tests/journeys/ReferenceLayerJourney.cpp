// The administrator logs in on a fresh installation: the reference layer is
// created for the database the application record names for it, with no
// files and its search entry hidden. A shapefile is then imported into a
// new reference file "plan" and attached, through the table of reference
// files; the layer lists it in its branch of the
// layer display tree, and Vyhledat → Referenční soubory → plan opens the
// reference objects browser, whose confirmed record is localised. The
// program ends through the menu.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"
#include "journeys/ShapefileSteps.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/layers/reference/LayerRef.h"

#include <QDir>
#include <QStatusBar>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace referencelayerjourney {

using journey::TJourney;
using journey::TScript;

// The plan's line as a shapefile in the east-north form (EPSG:5514), in the
// journey's folder "data"; its path.
QString PlanShapefile(TJourney& J)
{
    const QString data = J.File(QStringLiteral("data"));
    QString error;
    if (!QDir().mkpath(data) ||
        !journey::MakeShapefile(
            data, QStringLiteral("plan"),
            QByteArrayLiteral("{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":"
                              "{\"NAZEV\":\"most\"},\"geometry\":{\"type\":\"LineString\",\"coordinates\":"
                              "[[-1000,-920],[-1000,-980]]}}]}"),
            error)) {
        ADD_FAILURE() << "plan.shp: " << error.toStdString();
        return {};
    }
    return data + QStringLiteral("/plan.shp");
}

TEST(ReferenceLayerJourney, AnAttachedReferenceFileIsBrowsedAndItsObjectLocalisedFromTheSearchMenu)
{
    TJourney j;
    const QString shp = PlanShapefile(j);
    ASSERT_FALSE(shp.isEmpty());
    QString summary;
    QString database;
    int entriesBefore = -1;
    QStringList branch;
    TGrfIdt localised;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layerThere = J.UntilTrue(QStringLiteral("the reference layer"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && std::dynamic_pointer_cast<TLayerRef>(layers->GetLayer(ltRef));
        });
        co_await layerThere;
        auto settled = J.Pause(200);
        co_await settled;
        const auto layer = std::dynamic_pointer_cast<TLayerRef>(Map->GetLayers()->GetLayer(ltRef));
        database = Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltRef) : QString();
        const IMapMenuItemPtr find = MapMainMenu() ? MapMainMenu()->GetItem(QStringLiteral("LocalizationMnu")) : nullptr;
        const IMapMenuItemPtr ref = find ? find->GetItem(QStringLiteral("REF")) : nullptr;
        entriesBefore = ref ? ref->ItemCount() : -1;

        auto imported = journey::ImportReferenceShapefile(J, shp, QStringLiteral("plan"),
                                                          &summary);
        co_await imported;
        // The file is switched on for drawing in its row of the display tree.
        if (const auto cfg = layer->GetCfg(); cfg && cfg->GetFileIndex(QStringLiteral("plan")) >= 0 &&
                                               !cfg->GetFileCfg(cfg->GetFileIndex(QStringLiteral("plan")))->GetDraw(0)) {
            journey::ClickLayerSwitch(QStringLiteral("plan"), 0);
            auto switched = J.UntilTrue(QStringLiteral("plan drawn"), [layer] {
                const auto c = layer->GetCfg();
                return c && c->GetFileCfg(c->GetFileIndex(QStringLiteral("plan")))->GetDraw(0);
            }, 5000);
            co_await switched;
        }
        if (const auto cfg = layer->GetCfg()) {
            const IldItemPtr root = TldItem::CreateRoot();
            cfg->WDADefine(root);
            for (int i = 0; i < root->ItemCount(); ++i) {
                branch << root->Items(i)->Text();
                for (int c = 0; c < root->Items(i)->ItemCount(); ++c)
                    branch << root->Items(i)->Items(c)->Text();
            }
        }

        // With its attribute table the file's entry is a submenu.
        J.ChooseMenu({QStringLiteral("Vyhledat"), QStringLiteral("Referenční soubory"), QStringLiteral("plan"),
                      QStringLiteral("Grafické objekty")});
        auto browserShown = J.Window(QStringLiteral("Referenční soubor plan"));
        QWidget* browser = co_await browserShown;
        J.Click(browser, QStringLiteral("OK"));
        auto browserGone = J.Gone(QStringLiteral("Referenční soubor plan"));
        co_await browserGone;
        auto found = J.UntilTrue(QStringLiteral("the localised object"), [] {
            const ILocalizationMgrPtr loc = Map ? Map->GetLocalization() : nullptr;
            return loc && loc->GetLastObj();
        });
        co_await found;
        localised = Map->GetLocalization()->GetLastObj()->GetIdt();

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(database.isEmpty());
    EXPECT_EQ(entriesBefore, 0);
    EXPECT_TRUE(summary.contains(QStringLiteral("Naimportováno 1 objektů"))) << summary.toStdString();
    EXPECT_EQ(branch, (QStringList{QStringLiteral("Referenční soubory"), QStringLiteral("plan")}));
    // The imported line.
    EXPECT_EQ(int(localised.Kind), 2);
    EXPECT_GT(localised.Number, 0);
}

// A reference file imported through the table of attached reference files
// ("Nástroje → Referenční soubory ...") and detached there stays in the
// layer's database: in the table opened again, "Přenačíst" finds it and
// attaches it hidden, and the new row names it. Closing the table leaves the
// file in the layer's list.
TEST(ReferenceLayerJourney, TheTableOfReferenceFilesAttachesAFileFoundInTheDatabase)
{
    TJourney j;
    const QString shp = PlanShapefile(j);
    ASSERT_FALSE(shp.isEmpty());
    QString summary;
    QStringList rows;
    QString status;
    int attached = -1;
    bool shown = true;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layerThere = J.UntilTrue(QStringLiteral("the reference layer"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && std::dynamic_pointer_cast<TLayerRef>(layers->GetLayer(ltRef));
        });
        co_await layerThere;
        const auto layer = std::dynamic_pointer_cast<TLayerRef>(Map->GetLayers()->GetLayer(ltRef));
        auto imported = journey::ImportReferenceShapefile(J, shp, QStringLiteral("plan"), &summary);
        co_await imported;
        auto detached = journey::DetachFile(J, {QStringLiteral("Nástroje"), QStringLiteral("Referenční soubory ...")},
                                            QStringLiteral("Tabulka připojených referenčních souborů"),
                                            QStringLiteral("plan"));
        co_await detached;
        auto left = J.UntilTrue(QStringLiteral("plan gone from the layer's list"), [layer] {
            const auto cfg = layer->GetCfg();
            return cfg && cfg->GetFileIndex(QStringLiteral("plan")) < 0;
        });
        co_await left;

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Referenční soubory ...")});
        auto tableShown = J.Window(QStringLiteral("Tabulka připojených referenčních souborů"));
        QWidget* table = co_await tableShown;
        J.Click(table, QStringLiteral("RefreshBtn"));
        // The refresh shows its progress, so the screen may be caught while
        // the row is being filled: wait for its text and the final count.
        auto found = J.UntilTrue(QStringLiteral("the row of plan"), [table] {
            auto* tree = table->findChild<QTreeWidget*>(QStringLiteral("Tree"));
            auto* bar = table->findChild<QStatusBar*>(QStringLiteral("StatusBar"));
            return tree && tree->topLevelItemCount() == 1 && !tree->topLevelItem(0)->text(0).isEmpty() && bar
                && !bar->currentMessage().startsWith(QStringLiteral(" 0 "));
        });
        co_await found;
        auto* tree = table->findChild<QTreeWidget*>(QStringLiteral("Tree"));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows << tree->topLevelItem(i)->text(0);
        if (auto* bar = table->findChild<QStatusBar*>(QStringLiteral("StatusBar")))
            status = bar->currentMessage();
        J.Click(table, QStringLiteral("CancelBtn"));
        auto tableGone = J.Gone(QStringLiteral("Tabulka připojených referenčních souborů"));
        co_await tableGone;
        if (const auto cfg = layer->GetCfg()) {
            attached = cfg->GetFileIndex(QStringLiteral("plan"));
            shown = attached >= 0 && cfg->GetFileUse(attached);
        }

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(summary.contains(QStringLiteral("Naimportováno 1 objektů"))) << summary.toStdString();
    EXPECT_EQ(rows, QStringList{QStringLiteral("plan")});
    EXPECT_EQ(status, QStringLiteral(" 1 souborů"));
    EXPECT_EQ(attached, 0);
    EXPECT_FALSE(shown);
}

} // namespace referencelayerjourney
