// A user puts a web map service under the map: a service answers on this
// machine (a server of the tests' own on 127.0.0.1 that draws a red square
// where the map window's centre lies); the user opens "WMS ..." in the tools
// menu, connects the service by its address, confirms the dialog, switches
// the WMS layer on in the display tree and sees the service's picture in the
// map window; then identifies the place and reads the service's answer in
// the identification window; resting the pointer over the picture names the
// service in the hint and opens no box.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"
#include "journeys/WmsJourneySupport.h"
#include "kernel/layers/wms/WmsTestServer.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/PictureHint.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/layers/wms/LayerWmsCfg.h"
#include "kernel/layers/wms/WmsConfigDlg.h"
#include "kernel/layers/wms/WmsIdentFrame.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/HtmlReport.h"

#include <QApplication>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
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
using journey::WmsLayerCfg;
using namespace wmstestserver;

// How long the test's service takes to draw a picture: at once, and longer
// than the connect time-out as real orthophoto services do.
struct TPace
{
    const char* Name;
    int MapDelayMs;
};
void PrintTo(const TPace& P, std::ostream* os) { *os << P.Name; }

// The pixels of a text in Shot inside Area: dark ones on a light ground
// (most of the area light); none where the area is not painted light.
int TextPixels(const QImage& Shot, const QRect& Area)
{
    int dark = 0, light = 0, all = 0;
    for (int y = std::max(0, Area.top()); y <= std::min(Shot.height() - 1, Area.bottom()); ++y)
        for (int x = std::max(0, Area.left()); x <= std::min(Shot.width() - 1, Area.right()); ++x) {
            const int grey = qGray(Shot.pixel(x, y));
            dark += grey < 100;
            light += grey > 200;
            ++all;
        }
    return 2 * light > all ? dark : 0;
}

class WmsLayerJourney : public testing::TestWithParam<TPace>
{
};

TEST_P(WmsLayerJourney, AServiceIsConnectedInTheDialogDrawnInTheMapWindowAndIdentified)
{
    // Each request served in a thread of its own, as a real service does:
    // the pictures of the views zoomed through are asked for together.
    TWmsTestServer server(true);
    TJourney j;
    bool layerThere = false, redBefore = true, redAfter = false, commandThere = false;
    int services = -1;
    QString caption, identified, hoverBox, hintText;
    int grabbedInk = 0, screenInk = 0;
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
        layerThere = WmsLayerCfg() != nullptr;
        redBefore = MapPixelIs(centre, Qt::red);
        commandThere = TJourney::MenuItem({QStringLiteral("Nástroje"), QStringLiteral("WMS ...")}) != nullptr;

        auto connected = journey::ConnectWmsService(J, server.Url(QStringLiteral("orto")) + QStringLiteral("?map=orto.map"),
                                                    caption);
        co_await connected;
        if (const TLayerWmsCfgPtr cfg = WmsLayerCfg())
            services = cfg->ServiceCount();
        auto switched = journey::SwitchWmsLayerOn(J);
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
            const TLayerWmsCfgPtr cfg = WmsLayerCfg();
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
        // The floating identification window paints what it says: its
        // picture, and on a real display the screen's pixels, hold the text.
        auto painted = J.UntilTrue(QStringLiteral("the identification window's text painted"), [&] {
            TMapMainForm* main = TJourney::MainWindow();
            auto* frame = main ? main->findChild<TWmsIdentFrame*>() : nullptr;
            QWidget* host = frame && frame->WebBrowser ? frame->window() : nullptr;
            if (!host)
                return false;
            const QRect area(frame->WebBrowser->mapTo(host, QPoint(0, 0)), frame->WebBrowser->size());
            grabbedInk = TextPixels(host->grab().toImage(), area);
            screenInk = QGuiApplication::platformName() == QLatin1String("xcb")
                            ? TextPixels(host->screen()->grabWindow(host->winId()).toImage(), area)
                            : grabbedInk;
            return grabbedInk > 20 && screenInk > 20;
        }, 5000);
        co_await painted;

        // Resting the pointer over the picture in the identification mode
        // names the service in the hint: no box opens to take the next click.
        // Hints are given at the scales of a street's detail.
        while (TJourney::ActiveMapWindow()->GetProjection()->Scale() > 2000) {
            const double before = TJourney::ActiveMapWindow()->GetProjection()->Scale();
            J.MapWheel(centre, 1);
            auto zoomed = J.UntilTrue(QStringLiteral("the map zoomed in a notch"), [before] {
                return TJourney::ActiveMapWindow()->GetProjection()->Scale() < before;
            }, 10000);
            co_await zoomed;
        }
        auto redrawn = J.UntilTrue(QStringLiteral("the service's picture in the detail"),
                                   [centre] { return MapPixelIs(centre, Qt::red); }, 15000);
        co_await redrawn;
        QTimer::singleShot(0, qApp, [centre] {
            TMapWindow* window = TJourney::ActiveMapWindow();
            if (!window)
                return;
            for (const QPoint step : {QPoint(3, 2), QPoint(4, 3)}) {
                const QPoint at = TJourney::MapPixel(centre) + step;
                QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
                QApplication::sendEvent(window, &move);
            }
        });
        auto hinted = J.UntilTrue(QStringLiteral("the hint over the service's picture"), [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                hoverBox = modal->windowTitle() + QStringLiteral(": ") + TJourney::MessageText(modal);
                return true;
            }
            TMapMainForm* main = TJourney::MainWindow();
            for (TPictureHint* hint : main ? main->findChildren<TPictureHint*>() : QList<TPictureHint*>())
                if (hint->isVisible() && hint->Shown() && !hint->ShownLines().isEmpty()) {
                    for (const TWindowHintLine& line : hint->ShownLines())
                        hintText += line.Text + QLatin1Char('\n');
                    return true;
                }
            return false;
        }, 10000);
        co_await hinted;
        if (QWidget* modal = QApplication::activeModalWidget())
            J.Key(modal, Qt::Key_Escape);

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
    EXPECT_GT(grabbedInk, 20) << "the identification window's picture shows no text";
    EXPECT_GT(screenInk, 20) << "the screen shows no text in the identification window";
    EXPECT_TRUE(hoverBox.isEmpty()) << hoverBox.toStdString();
    EXPECT_TRUE(hintText.contains(QStringLiteral("Ortofoto testů"))) << hintText.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paces, WmsLayerJourney,
                         testing::Values(TPace{"Prompt", 0}, TPace{"SlowerThanTheConnectTimeOut", 2000}),
                         testing::PrintToStringParamName());

} // namespace wmslayerjourney
