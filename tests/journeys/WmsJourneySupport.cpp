/*
 * Drives the program's own widgets from coroutines: each step sends a click, key or text, then
 * waits on a condition read back from the program before the next step starts. The lookups return
 * null while their target is absent, so the waits can poll them until it appears. Work that must
 * happen inside the event loop is queued with a zero timer, and the coroutine goes on to wait for
 * its effect. A journey connects the service first and switches the layer on afterwards, as both
 * steps act on the same layer settings.
 */
#include "journeys/WmsJourneySupport.h"

#include "journeys/LayerDisplayRows.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapWindow.h"
#include "kernel/layers/wms/WmsConfigDlg.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <cmath>
#include <QTimer>

namespace journey {

TLayerWmsCfgPtr WmsLayerCfg()
{
    // Each link may be missing, so null also covers settings of another type; callers test the
    // result each time.
    const auto layers = Map ? Map->GetLayers() : nullptr;
    const auto layer = layers ? layers->GetLayer(ltWms) : nullptr;
    return layer ? std::dynamic_pointer_cast<TLayerWmsCfg>(layer->Cfg()) : nullptr;
}

// Url is taken by value, so the coroutine keeps its own copy across the waits; J and Caption are
// references and must outlive it. Caption stays as it was if the dialog is not a TfrmWmsConfig.
TScript ConnectWmsService(TJourney& J, QString Url, QString& Caption)
{
    // The machine's own proxy is none of the tests' business.
    if (const TLayerWmsCfgPtr cfg = WmsLayerCfg())
        cfg->SetProxyConnectionType(pctNone);
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("WMS ...")});
    auto shown = J.Window(QStringLiteral("WMS"));
    QWidget* dialog = co_await shown;
    J.Click(dialog, QStringLiteral("sbtAdd"));
    auto entry = J.Window(QStringLiteral("Nová WMS"));
    QWidget* entryDialog = co_await entry;
    const QList<QLineEdit*> edits = entryDialog->findChildren<QLineEdit*>();
    // The text is set from the event loop; the pause below lets that run before OK is clicked.
    if (!edits.isEmpty())
        QTimer::singleShot(0, qApp, [edit = edits.first(), Url] { edit->setText(Url); });
    auto typed = J.Pause(50);
    co_await typed;
    J.Click(entryDialog, QStringLiteral("OK"));
    // Any listed service ends this wait and the first one gives the caption, so the list is
    // expected to start empty.
    auto connected = J.UntilTrue(QStringLiteral("the connected service in the dialog"), [dialog] {
        auto* d = dynamic_cast<TfrmWmsConfig*>(dialog);
        return d && !d->ServiceNodes().isEmpty();
    });
    co_await connected;
    if (auto* d = dynamic_cast<TfrmWmsConfig*>(dialog))
        Caption = d->trvServices->Text(d->ServiceNodes().first(), TfrmWmsConfig::colCaption);
    J.Click(dialog, QStringLiteral("sbtOK"));
    auto gone = J.Gone(QStringLiteral("WMS"));
    co_await gone;
}

TScript SwitchWmsLayerOn(TJourney& J)
{
    auto layerRow = J.UntilTrue(QStringLiteral("the WMS layer in the display tree"),
                                [] { return TreeRow(DisplayTree(), QStringLiteral("WMS")) != nullptr; }, 10000);
    co_await layerRow;
    // Index 0 is the drawing switch, which the wait confirms through GetDraw(0).
    ClickLayerSwitch(QStringLiteral("WMS"), 0);
    auto switched = J.UntilTrue(QStringLiteral("the WMS layer switched on"), [] {
        const TLayerWmsCfgPtr cfg = WmsLayerCfg();
        return cfg && cfg->GetDraw(0);
    }, 5000);
    co_await switched;
}

QWidget* MainBarButton(const QString& Name)
{
    TMapMainForm* main = TJourney::MainWindow();
    if (!main)
        return nullptr;
    // Hidden bars and disabled actions are passed over, so a caller that polls also waits for the
    // action to become enabled.
    for (QToolBar* bar : main->findChildren<QToolBar*>())
        if (bar->isVisible())
            for (QAction* a : bar->actions())
                if (a->objectName() == Name && a->isEnabled())
                    return bar->widgetForAction(a);
    return nullptr;
}

QWidget* OpenMenu(const QString& Name)
{
    // Only the popup on top counts: another popup open over the menu gives null.
    auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return m && m->objectName() == Name ? m : nullptr;
}

TScript ShowScale(TJourney& J, double Scale)
{
    auto button = J.Until(QStringLiteral("the scale button"), [] { return MainBarButton(QStringLiteral("A_Scale")); });
    co_await button;
    // The button's face shows the scale chosen; a press on its arrow opens
    // the menu and holds there until the menu closes. By then a drawing may
    // have laid the bar out anew: no release goes to a button maybe gone.
    QTimer::singleShot(0, qApp, [] {
        // The button is looked up again when the timer fires. The press lands 3 pixels from the
        // right edge: on a button 40 by 24, at (37, 12).
        if (QWidget* b = MainBarButton(QStringLiteral("A_Scale")))
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(b->width() - 3, b->height() / 2));
    });
    auto menu = J.Until(QStringLiteral("the scale menu"), [] { return OpenMenu(QStringLiteral("tbiScale")); });
    QWidget* scaleMenu = co_await menu;
    // Fixed notation without decimals keeps 1000000 from being typed as 1e+06; the rounding, at
    // most 0.5, stays within the tolerance of 1 below.
    J.Type(scaleMenu, QStringLiteral("OwnScaleEdit"), QString::number(Scale, 'f', 0));
    J.Key(TJourney::Control(scaleMenu, QStringLiteral("OwnScaleEdit")), Qt::Key_Return);
    auto shown = J.UntilTrue(QStringLiteral("the map at the scale typed"), [Scale] {
        TMapWindow* map = TJourney::ActiveMapWindow();
        return map && std::abs(map->GetProjection()->Scale() - Scale) < 1;
    }, 10000);
    co_await shown;
    // The menu closes with Escape, as a person leaves it; a drawing that
    // the new scale started may hold the key back a while.
    for (int i = 0; i < 20 && OpenMenu(QStringLiteral("tbiScale")); ++i) {
        // The menu is looked up afresh each round, since it may have closed during the pause;
        // after 20 rounds the wait below decides.
        J.Key(OpenMenu(QStringLiteral("tbiScale")), Qt::Key_Escape);
        auto closed = J.Pause(250);
        co_await closed;
    }
    auto closed = J.UntilTrue(QStringLiteral("the scale menu closed"),
                              [] { return !OpenMenu(QStringLiteral("tbiScale")); }, 1000);
    co_await closed;
}

TScript Repaint(TJourney& J)
{
    auto repaint = J.Until(QStringLiteral("the repaint button"), [] { return MainBarButton(QStringLiteral("A_ViewRepaint")); });
    // The click goes to the very button the wait returned.
    J.Click(co_await repaint);
    auto settled = J.Pause(100);
    co_await settled;
}

} // namespace journey
