#include "journeys/WmsJourneySupport.h"

#include "journeys/LayerDisplayRows.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/layers/wms/WmsConfigDlg.h"

#include <QLineEdit>
#include <QTimer>

namespace journey {

TLayerWmsCfgPtr WmsLayerCfg()
{
    const auto layers = Map ? Map->GetLayers() : nullptr;
    const auto layer = layers ? layers->GetLayer(ltWms) : nullptr;
    return layer ? std::dynamic_pointer_cast<TLayerWmsCfg>(layer->Cfg()) : nullptr;
}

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
    if (!edits.isEmpty())
        QTimer::singleShot(0, qApp, [edit = edits.first(), Url] { edit->setText(Url); });
    auto typed = J.Pause(50);
    co_await typed;
    J.Click(entryDialog, QStringLiteral("OK"));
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
    ClickLayerSwitch(QStringLiteral("WMS"), 0);
    auto switched = J.UntilTrue(QStringLiteral("the WMS layer switched on"), [] {
        const TLayerWmsCfgPtr cfg = WmsLayerCfg();
        return cfg && cfg->GetDraw(0);
    }, 5000);
    co_await switched;
}

} // namespace journey
