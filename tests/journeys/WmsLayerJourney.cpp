// A user puts a web map service under the map: a service answers on this
// machine (a server of the tests' own on 127.0.0.1 that draws a red square
// where the map window's centre lies); the user opens "WMS ..." in the tools
// menu, connects the service by its address, confirms the dialog, switches
// the WMS layer on in the display tree and sees the service's picture in the
// map window; then identifies the place and reads the service's answer in
// the identification window.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"
#include "kernel/layers/wms/WmsTestServer.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/layers/wms/LayerWmsCfg.h"
#include "kernel/layers/wms/WmsConfigDlg.h"
#include "kernel/layers/wms/WmsIdentFrame.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/HtmlReport.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace wmslayerjourney {

using journey::ClickLayerSwitch;
using journey::DisplayTree;
using journey::MapPixelIs;
using journey::TJourney;
using journey::TreeRow;
using journey::TScript;
using namespace wmstestserver;

TLayerWmsCfgPtr LayerCfg()
{
    const auto layers = Map ? Map->GetLayers() : nullptr;
    const auto layer = layers ? layers->GetLayer(ltWms) : nullptr;
    return layer ? std::dynamic_pointer_cast<TLayerWmsCfg>(layer->Cfg()) : nullptr;
}

// How long the test's service takes to draw a picture: at once, and longer
// than the connect time-out as real orthophoto services do.
struct TPace
{
    const char* Name;
    int MapDelayMs;
};
void PrintTo(const TPace& P, std::ostream* os) { *os << P.Name; }

class WmsLayerJourney : public testing::TestWithParam<TPace>
{
};

TEST_P(WmsLayerJourney, AServiceIsConnectedInTheDialogDrawnInTheMapWindowAndIdentified)
{
    TWmsTestServer server;
    TJourney j;
    bool layerThere = false, redBefore = true, redAfter = false, commandThere = false;
    int services = -1;
    QString caption, identified;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        auto settled = J.Pause(300);
        co_await settled;
        const IMapProjectionPtr view = TJourney::ActiveMapWindow()->GetProjection();
        const TMapCoordF centre = view->Center();
        TService s;
        s.Title = QStringLiteral("Ortofoto testů");
        s.Features = {{centre, QColor(Qt::red), 40 * view->OnePixelSize()}};
        s.MapDelayMs = GetParam().MapDelayMs;
        server.Services[QStringLiteral("orto")] = s;
        layerThere = LayerCfg() != nullptr;
        // The machine's own proxy is none of the test's business.
        if (const TLayerWmsCfgPtr cfg = LayerCfg())
            cfg->SetProxyConnectionType(pctNone);
        redBefore = MapPixelIs(centre, Qt::red);
        commandThere = TJourney::MenuItem({QStringLiteral("Nástroje"), QStringLiteral("WMS ...")}) != nullptr;

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("WMS ...")});
        auto shown = J.Window(QStringLiteral("WMS"));
        QWidget* dialog = co_await shown;
        J.Click(dialog, QStringLiteral("sbtAdd"));
        auto entry = J.Window(QStringLiteral("Nová WMS"));
        QWidget* entryDialog = co_await entry;
        const QList<QLineEdit*> edits = entryDialog->findChildren<QLineEdit*>();
        if (!edits.isEmpty())
            QTimer::singleShot(0, qApp, [edit = edits.first(), url = server.Url(QStringLiteral("orto"))] {
                edit->setText(url + QStringLiteral("?map=orto.map"));
            });
        auto typed = J.Pause(50);
        co_await typed;
        J.Click(entryDialog, QStringLiteral("OK"));
        auto connected = J.UntilTrue(QStringLiteral("the connected service in the dialog"), [dialog] {
            auto* d = dynamic_cast<TfrmWmsConfig*>(dialog);
            return d && !d->ServiceNodes().isEmpty();
        });
        co_await connected;
        if (auto* d = dynamic_cast<TfrmWmsConfig*>(dialog))
            caption = d->trvServices->Text(d->ServiceNodes().first(), TfrmWmsConfig::colCaption);
        J.Click(dialog, QStringLiteral("sbtOK"));
        auto gone = J.Gone(QStringLiteral("WMS"));
        co_await gone;
        if (const TLayerWmsCfgPtr cfg = LayerCfg())
            services = cfg->ServiceCount();

        // The layer's drawing switch in the display tree.
        auto layerRow = J.UntilTrue(QStringLiteral("the WMS layer in the display tree"),
                                    [] { return TreeRow(DisplayTree(), QStringLiteral("WMS")) != nullptr; }, 10000);
        co_await layerRow;
        ClickLayerSwitch(QStringLiteral("WMS"), 0);
        auto switched = J.UntilTrue(QStringLiteral("the WMS layer switched on"), [] {
            const TLayerWmsCfgPtr cfg = LayerCfg();
            return cfg && cfg->GetDraw(0);
        }, 5000);
        co_await switched;
        // The user zooms in a notch over the centre; the view is drawn anew.
        J.MapWheel(centre, 1);
        auto drawn = J.UntilTrue(QStringLiteral("the service's picture at the centre of the map"),
                                 [centre] { return MapPixelIs(centre, Qt::red); }, 15000);
        co_await drawn;
        redAfter = true;

        // Identification: the layer's identification switch in the display
        // tree, then a click on the map.
        ClickLayerSwitch(QStringLiteral("WMS"), 1);
        auto identOn = J.UntilTrue(QStringLiteral("the WMS layer identified"), [] {
            const TLayerWmsCfgPtr cfg = LayerCfg();
            return cfg && cfg->GetIdent(0);
        }, 5000);
        co_await identOn;
        // Switching identification on in the tree starts the identification
        // mode as well (the menu's "Identifikace" would end it again).
        auto identifying = J.UntilTrue(QStringLiteral("the identification mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->ActiveMode() == omIdent;
        }, 5000);
        co_await identifying;
        J.MapClick(centre);
        auto shownInfo = J.UntilTrue(QStringLiteral("the service's answer in the identification window"), [&] {
            TMapMainForm* main = TJourney::MainWindow();
            auto* frame = main ? main->findChild<TWmsIdentFrame*>() : nullptr;
            if (!frame || !frame->WebBrowser)
                return false;
            identified = frame->WebBrowser->toPlainText();
            return identified.contains(QStringLiteral("Budova č. 7"));
        }, 10000);
        co_await shownInfo;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(layerThere) << "the layer manager made the WMS layer at login";
    EXPECT_TRUE(commandThere);
    EXPECT_FALSE(redBefore);
    EXPECT_EQ(services, 1);
    EXPECT_EQ(caption, QStringLiteral("Ortofoto testů"));
    EXPECT_TRUE(redAfter);
    EXPECT_FALSE(server.Queries(QStringLiteral("orto"), QStringLiteral("GetMap")).isEmpty());
    EXPECT_TRUE(identified.startsWith(QStringLiteral("Budova č. 7"))) << identified.toStdString();
    EXPECT_EQ(server.Queries(QStringLiteral("orto"), QStringLiteral("GetFeatureInfo")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Paces, WmsLayerJourney,
                         testing::Values(TPace{"Prompt", 0}, TPace{"SlowerThanTheConnectTimeOut", 2000}),
                         testing::PrintToStringParamName());

} // namespace wmslayerjourney
