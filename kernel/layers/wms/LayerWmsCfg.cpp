/*
 * Holds the layer's settings in memory and moves them between the stored configuration, the
 * configuration pages and the layer display tree. Loading fills the fields and builds the services
 * named in a stored list; saving writes the same keys back, so the two methods must stay in step.
 * Drawing orders refer to services by their index in FServices, while the tree and the storage use
 * names, and GetServiceIndex links the two. Pages and tree items call back through weak pointers
 * and so do not keep the object alive.
 */
#include "kernel/layers/wms/LayerWmsCfg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/AppServerTypes.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerCfgBase.h"

#include <algorithm>

namespace {

using namespace layercfg;

// Names both the storage subsection and the section of the connection page. The dialog opens that
// page by a path ending in the same word, so the two must change together.
const QString cConnection = QStringLiteral("Connection");
const TMapScaleRange cNoRange{};
// This default is in milliseconds and the next in seconds. Both repeat the start values of
// FTimeout and FRequestTimeout in the class.
constexpr int32_t cTimeoutDefault = 1000;
constexpr int32_t cRequestTimeoutDefault = 30;
// The ranges of the connection page.
constexpr int32_t cTimeoutMin = 100;
constexpr int32_t cTimeoutMax = 1000000;
// The whole-request limit has no constant for its minimum: its row on the page starts at 1, and
// loading turns 0 or less into the default.
constexpr int32_t cRequestTimeoutMax = 3600;


// A service named Wms0042 is kept in the subsection Service-Wms0042. Loading, saving and the page
// registration all go through here, so they agree on the place.
QString serviceSection(const QString& Section, const QString& Name)
{
    return sub(Section, QStringLiteral("Service-") + Name);
}

// One key for each map window, such as ServiceOrder0 for window index 0.
QString orderKey(int Window)
{
    return QStringLiteral("ServiceOrder") + QString::number(Window);
}

} // namespace

// ---- the system proxy ------------------------------------------------------------

TSystemProxySetting ReadEnvironmentProxy()
{
    // The lower-case variable wins. Trimming comes before the test, so a value of blanks counts as
    // unset and the upper-case one is tried.
    QString value = qEnvironmentVariable("http_proxy").trimmed();
    if (value.isEmpty())
        value = qEnvironmentVariable("HTTP_PROXY").trimmed();
    TSystemProxySetting result;
    if (value.isEmpty())
        return result;
    // The scheme has to go before the path is cut, otherwise the slashes of "://" would end the
    // text. What is left, say u:p@host:3128/x, becomes u:p@host:3128 and finally host:3128.
    const qsizetype scheme = value.indexOf(QStringLiteral("://"));
    if (scheme >= 0)
        value = value.mid(scheme + 3);
    const qsizetype slash = value.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        value.truncate(slash);
    // The last @ is taken as the divider, so a user part that itself contains an @ is removed
    // whole.
    const qsizetype at = value.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        value = value.mid(at + 1);
    // Enabled depends on the variable having text, not on what the cuts left: a bare scheme gives
    // an enabled setting with an empty server.
    result.Enabled = true;
    result.ProxyServer = value;
    return result;
}

THttpProxy ParseSystemProxy(const TSystemProxySetting& Setting)
{
    THttpProxy proxy;
    if (!Setting.Enabled)
        return proxy;
    // Splitting gives at least one part even for an empty setting, so first() below has an element
    // to return.
    QStringList parts = Setting.ProxyServer.split(QLatin1Char(';'));
    for (QString& p : parts)
        p = p.trimmed();
    QString part;
    bool found = false;
    // A single part is taken as it is, without looking for "http" in it, because
    // ReadEnvironmentProxy delivers a bare host and port.
    if (parts.size() == 1) {
        part = parts.first();
        found = true;
    } else {
        for (const QString& p : parts)
            if (p.contains(QStringLiteral("http"))) {
                part = p;
                found = true;
                break;
            }
    }
    if (!found)
        return proxy;
    const qsizetype colon = part.indexOf(QLatin1Char(':'));
    // With no colon the server stays empty; the plain left(-1) would return the whole text
    // instead. "proxy:8080" gives the server "proxy" and the port 8080, "proxy:x" the same server
    // and port 0.
    proxy.Server = part.left(colon >= 0 ? colon : 0);
    bool ok = false;
    const int port = part.mid(colon + 1).toInt(&ok);
    proxy.Port = ok ? port : 0;
    return proxy;
}

// The function may be empty: LoadConfiguration then leaves the system's proxy blank.
std::function<TSystemProxySetting()> TLayerWmsCfg::SystemProxySource = ReadEnvironmentProxy;

// ---- loading and saving ------------------------------------------------------------

void TLayerWmsCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FDraw = Cfg->ReadMapWindowCheck(Section, QStringLiteral("Draw"), false);
    FIdent = Cfg->ReadMapWindowCheck(Section, QStringLiteral("Ident"), false);
    FScaleRange = Cfg->ReadMapScaleRange(Section, QStringLiteral("ScaleRange"), cNoRange);
    // A missing key gives an empty list, which GetServiceOrder turns into plain ascending order.
    for (int w = 0; w < WinIDCount; ++w)
        FServiceOrder[size_t(w)] = Cfg->ReadLongintArray(Section, orderKey(w), {});

    const QString connection = sub(Section, cConnection);
    // A configuration edited by hand keeps to the ranges of the page.
    FTimeout = std::clamp(Cfg->ReadInteger(connection, QStringLiteral("Timeout"), cTimeoutDefault), cTimeoutMin,
                          cTimeoutMax);
    // Corrected in two steps: 0 or less is no usable limit and becomes 30, while a value such as
    // 5000 is cut to 3600.
    FRequestTimeout = Cfg->ReadInteger(connection, QStringLiteral("RequestTimeout"), cRequestTimeoutDefault);
    if (FRequestTimeout <= 0)
        FRequestTimeout = cRequestTimeoutDefault;
    FRequestTimeout = std::min(FRequestTimeout, cRequestTimeoutMax);
    // The number is checked before the cast, since it later picks the branch in
    // ProxyConnectionInfo and the radio entry on the page. A number outside the enumeration falls
    // back to the system's proxy.
    const uint8_t proxyType = Cfg->ReadByte(connection, QStringLiteral("ProxyType"), pctSystem);
    FProxyConnectionType = proxyType < ProxyConnectionTypeCount ? TProxyConnectionType(proxyType) : pctSystem;

    // The system's proxy is asked for at each load and is not among the saved keys. The blank
    // value set first remains when there is no source.
    FSystemConnectionInfo = THttpProxy();
    if (SystemProxySource)
        FSystemConnectionInfo = ParseSystemProxy(SystemProxySource());

    // Read whatever the proxy type is, so the user's own entries survive a time spent on another
    // type.
    FManualConnectionInfo = THttpProxy();
    FManualConnectionInfo.Server = Cfg->ReadString(connection, QStringLiteral("ProxyServer"), QString());
    FManualConnectionInfo.Port = Cfg->ReadInteger(connection, QStringLiteral("ProxyPort"), 0);
    FManualConnectionInfo.UserName = Cfg->ReadString(connection, QStringLiteral("ProxyUsername"), QString());
    FManualConnectionInfo.Password =
        DecipherStoredPassword(Cfg->ReadString(connection, QStringLiteral("ProxyPassword"), QString()));

    // The stored list decides which services exist and in what order; a service section whose name
    // is not listed is not read.
    QStringList names;
    Cfg->ReadList(Section, QStringLiteral("ServiceNames"), names);
    FServices.clear();
    for (const QString& name : names) {
        auto service = std::make_shared<TWmsServiceCfg>();
        service->LoadConfiguration(Cfg, serviceSection(Section, name));
        FServices.push_back(service);
    }
}

void TLayerWmsCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteMapWindowCheck(Section, QStringLiteral("Draw"), FDraw);
    Cfg->WriteMapWindowCheck(Section, QStringLiteral("Ident"), FIdent);
    Cfg->WriteMapScaleRange(Section, QStringLiteral("ScaleRange"), FScaleRange);
    // The lists go out as they are, even with indexes that no longer fit a service, because
    // GetServiceOrder filters them on reading.
    for (int w = 0; w < WinIDCount; ++w)
        Cfg->WriteLongintArray(Section, orderKey(w), FServiceOrder[size_t(w)]);

    const QString connection = sub(Section, cConnection);
    Cfg->WriteInteger(connection, QStringLiteral("Timeout"), FTimeout);
    Cfg->WriteInteger(connection, QStringLiteral("RequestTimeout"), FRequestTimeout);
    Cfg->WriteByte(connection, QStringLiteral("ProxyType"), FProxyConnectionType);
    Cfg->WriteString(connection, QStringLiteral("ProxyServer"), FManualConnectionInfo.Server);
    Cfg->WriteInteger(connection, QStringLiteral("ProxyPort"), FManualConnectionInfo.Port);
    Cfg->WriteString(connection, QStringLiteral("ProxyUsername"), FManualConnectionInfo.UserName);
    // Counterpart of the deciphering in LoadConfiguration; both must use the same form, or a
    // stored password could not be read back.
    Cfg->WriteString(connection, QStringLiteral("ProxyPassword"), EncipherStoredPassword(FManualConnectionInfo.Password));

    // Each service is written under its present name and the same name goes into the list, so the
    // next load finds the section. The section depends on the name alone, so two services of one
    // name would share it.
    QStringList names;
    for (const TWmsServiceCfgPtr& service : FServices) {
        service->SaveConfiguration(Cfg, serviceSection(Section, service->Name()));
        names << service->Name();
    }
    Cfg->WriteList(Section, QStringLiteral("ServiceNames"), names);
}

// ---- services ------------------------------------------------------------------------

THttpProxy TLayerWmsCfg::ProxyConnectionInfo() const
{
    switch (FProxyConnectionType) {
    case pctSystem:
        return FSystemConnectionInfo;
    case pctManual:
        return FManualConnectionInfo;
    default:
        return {};
    }
}

// The first match wins. WDASaveOrder relies on -1 for an unknown name, and the index methods
// accept that value as out of range.
int TLayerWmsCfg::GetServiceIndex(const QString& Name) const
{
    for (size_t i = 0; i < FServices.size(); ++i)
        if (SameText(FServices[i]->Name(), Name))
            return int(i);
    return -1;
}

TWmsServiceCfgPtr TLayerWmsCfg::GetServices(int Index) const
{
    return Index >= 0 && Index < ServiceCount() ? FServices[size_t(Index)] : nullptr;
}

void TLayerWmsCfg::SetServices(int Index, const TWmsServiceCfgPtr& Service)
{
    // A null service is refused because the loops over FServices use each entry without testing
    // it.
    if (Index >= 0 && Index < ServiceCount() && Service)
        FServices[size_t(Index)] = Service;
}

QList<int32_t> TLayerWmsCfg::GetServiceOrder(TWinID WinID) const
{
    // With three services and the stored list 2, 7, 2 the first loop keeps only the first 2, and
    // the second loop adds 0 and 1: the result is 2, 0, 1. A window without an index starts from
    // an empty list and gets 0, 1, 2.
    QList<int32_t> result;
    const int w = WmsWindowIndex(WinID);
    if (w >= 0)
        for (const int32_t index : FServiceOrder[size_t(w)])
            if (index >= 0 && index < ServiceCount() && !result.contains(index))
                result << index;
    for (int32_t i = 0; i < ServiceCount(); ++i)
        if (!result.contains(i))
            result << i;
    return result;
}

void TLayerWmsCfg::SetServiceOrder(TWinID WinID, const QList<int32_t>& Order)
{
    const int w = WmsWindowIndex(WinID);
    // The list is stored unchecked, so it may hold -1 or repeated indexes; the clean-up is left to
    // GetServiceOrder.
    if (w >= 0)
        FServiceOrder[size_t(w)] = Order;
}

TWmsServiceCfgPtr TLayerWmsCfg::ServiceAdd()
{
    FServices.push_back(std::make_shared<TWmsServiceCfg>());
    return FServices.back();
}

bool TLayerWmsCfg::ServiceDelete(int Index)
{
    if (Index < 0 || Index >= ServiceCount())
        return false;
    FServices.erase(FServices.begin() + Index);
    return true;
}

bool TLayerWmsCfg::HasAnyIdentifiableLevels() const
{
    // Services that are switched off do not count, even when their levels are identifiable.
    // WDADefine uses the answer to show or hide the layer's own identification switch.
    for (const TWmsServiceCfgPtr& service : FServices)
        if (service->Use() && service->Levels() && service->Levels()->HasAnyIdentifiable())
            return true;
    return false;
}

// ---- the pages -------------------------------------------------------------------------

void TLayerWmsCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    // Works only while a shared_ptr owns the object; without one the weak pointer is empty and the
    // pages would be left unfilled.
    const std::weak_ptr<TLayerWmsCfg> self = weak_from_this();
    // Wraps a page method into the callback a frame expects. The callback runs when the page is
    // opened, possibly after this object has gone, and then leaves the frame untouched.
    const auto bind = [self](void (TLayerWmsCfg::*Fill)(ICfgUniFrame&) const) {
        return TOnActivateCfgUniFrame([self, Fill](ICfgUniFrame& Frame) {
            if (const auto cfg = self.lock())
                (cfg.get()->*Fill)(Frame);
        });
    };
    Cfg->RegisterFrame(Section, Description, bind(&TLayerWmsCfg::ConfigurationActivated), LayerTypeCaptions[ltWms]);
    Cfg->RegisterFrame(sub(Section, cConnection), sub(Description, QStringLiteral("Připojení")),
                       bind(&TLayerWmsCfg::ConnectionActivated), QStringLiteral("Nastavení připojení"));
    // A switched-off service gets no page. The section is the one the service is stored under, so
    // the page and the storage meet at the same place.
    for (const TWmsServiceCfgPtr& service : FServices)
        if (service->Use())
            service->RegisterConfiguration(Cfg, serviceSection(Section, service->Name()),
                                           sub(Description, service->Caption()));
}

void TLayerWmsCfg::ConfigurationActivated(ICfgUniFrame& Frame) const
{
    layercfg::SwitchAndRangeRows(Frame, false, false, cNoRange);
}

void TLayerWmsCfg::ConnectionActivated(ICfgUniFrame& Frame) const
{
    Frame.Numeric(0, 0, QStringLiteral("Timeout"), QStringLiteral("Timeout"),
                  QStringLiteral("Časový interval, do kterého musí WMS server vrátit příslušný výřez mapy"), cTimeoutMin,
                  cTimeoutMax, 100, 100, QStringLiteral("ms"), FTimeout);
    // The number of the proxy type selects the entry, so the captions have to follow the order of
    // the enumeration.
    Frame.Radio(1, 0, QStringLiteral("ProxyType"), QStringLiteral("Nastavení proxy"), QString(),
                QStringList(ProxyConnectionCaptions.begin(), ProxyConnectionCaptions.end()), FProxyConnectionType);
    Frame.Text(2, 0, QStringLiteral("ProxyServer"), QStringLiteral("Proxy server"), QString(), 255, 150, false,
               FManualConnectionInfo.Server);
    Frame.Numeric(3, 0, QStringLiteral("ProxyPort"), QStringLiteral("Port"), QString(), 0, 2147483647, 1, 50,
                  QString(), FManualConnectionInfo.Port);
    Frame.Text(4, 0, QStringLiteral("ProxyUserName"), QStringLiteral("Uživatelské jméno"), QString(), 255, 150, false,
               FManualConnectionInfo.UserName);
    // A masked row: the page keeps it enciphered, as the layer stores it.
    Frame.Text(5, 0, QStringLiteral("ProxyPassword"), QStringLiteral("Heslo"), QString(), 255, 150, true,
               FManualConnectionInfo.Password);
    Frame.Numeric(6, 0, QStringLiteral("RequestTimeout"), QStringLiteral("Limit celého požadavku"),
                  QStringLiteral("Nejdelší doba, po kterou se čeká na celou odpověď WMS serveru"), 1, cRequestTimeoutMax, 1,
                  50,
                  QStringLiteral("s"), FRequestTimeout);
}

// ---- the layer display branch --------------------------------------------------------------

void TLayerWmsCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    // The handlers live on in the tree after this call, so they hold the object weakly. Once it is
    // gone, switches read as false, orders as empty, and saving does nothing.
    const std::weak_ptr<TLayerWmsCfg> self = weak_from_this();
    const TWdaLoadValueEvent loadValue = [self](TWdaActionType a, const IldItemPtr& i, TWinID w) {
        const auto cfg = self.lock();
        return cfg && cfg->WDALoadValue(a, i, w);
    };
    const TWdaSaveValueEvent saveValue = [self](TWdaActionType a, const IldItemPtr& i, TWinID w, bool v) {
        if (const auto cfg = self.lock())
            cfg->WDASaveValue(a, i, w, v);
    };
    const TWdaLoadOrderEvent loadOrder = [self](const IldItemPtr& i, TWinID w) {
        const auto cfg = self.lock();
        return cfg ? cfg->WDALoadOrder(i, w) : TWdaOrder();
    };
    const TWdaSaveOrderEvent saveOrder = [self](const IldItemPtr& i, TWinID w, const TWdaOrder& o) {
        if (const auto cfg = self.lock())
            cfg->WDASaveOrder(i, w, o);
    };
    // Common set-up of the items that carry switches. Value comes back as the item's tag and is
    // what the load and save methods search by: a service's name or a level's tag. The captures by
    // reference hold because the lambda is used only within this method.
    const auto add = [&](const IldItemPtr& Parent, const QString& Name, const QVariant& Value, const QString& Text,
                         bool Ident, bool Orders) {
        IldItemPtr item = Parent->AddItem(Name, Value);
        item->SetText(Text);
        item->SetDrawVisible(true);
        item->SetIdentVisible(Ident);
        item->SetActiveVisible(false);
        item->SetChangeOrderEnabled(true);
        item->SetOnLoadValue(loadValue);
        item->SetOnSaveValue(saveValue);
        // A service item goes without order handlers: its one child is the heading "Levels", so
        // there is nothing to arrange.
        if (Orders) {
            item->SetOnLoadOrder(loadOrder);
            item->SetOnSaveOrder(saveOrder);
        }
        return item;
    };
    const IldItemPtr layerItem = add(RootItem, QStringLiteral("Layer"), LayerTypeSigns[ltWms],
                                     LayerTypeCaptions[ltWms], HasAnyIdentifiableLevels(), true);
    layerItem->SetTextStyle({fsBold});
    layerItem->SetCfgFrame(GetCfgSection());

    // A std::function, since the lambda has to call itself for the child levels. Only a level with
    // children gets order handlers.
    const std::function<void(const IldItemPtr&, const TWmsLevelPtr&)> addLevel = [&](const IldItemPtr& Parent,
                                                                                  const TWmsLevelPtr& Level) {
        // A group shows its caption alone; another level has its name in front, so the name "A1"
        // with the caption "Roads" reads "A1 Roads".
        const QString text =
            Level->Group() ? Level->Caption() : Level->Name() + QLatin1Char(' ') + Level->Caption();
        const IldItemPtr item =
            add(Parent, QStringLiteral("Level"), Level->Tag(), text, Level->Identifiable(), Level->ChildCount() > 0);
        for (int i = 0; i < Level->ChildCount(); ++i)
            addLevel(item, Level->GetChildLevel(i));
    };
    for (const TWmsServiceCfgPtr& service : FServices) {
        if (!service->Use())
            continue;
        const bool ident = service->Levels() && service->Levels()->HasAnyIdentifiable();
        const IldItemPtr serviceItem =
            add(layerItem, QStringLiteral("Service"), service->Name(), service->Caption(), ident, false);
        // A mere heading without switches or handlers. It carries no tag of its own; serviceOf
        // climbs past it on the way from a level to its service.
        const IldItemPtr levelsItem = serviceItem->AddItem(QStringLiteral("Levels"), QVariant());
        levelsItem->SetText(QStringLiteral("Vrstvy"));
        levelsItem->SetActiveVisible(false);
        levelsItem->SetDrawVisible(false);
        levelsItem->SetIdentVisible(false);
        if (service->Levels())
            addLevel(levelsItem, service->Levels());
    }
}

TWmsServiceCfgPtr TLayerWmsCfg::serviceOf(const IldItemPtr& Item) const
{
    // The climb starts at the item itself, so a service item finds its own service and a level
    // item the one above it. The layer item has no service over it and gives null.
    for (IldItemPtr i = Item; i && i->Name() != QStringLiteral("Root"); i = i->Parent())
        if (i->Name() == QStringLiteral("Service"))
            return GetServices(GetServiceIndex(i->Tag().toString()));
    return nullptr;
}

bool TLayerWmsCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    // Only drawing and identification are stored here; another kind of switch reads as false and
    // is ignored by WDASaveValue.
    if (!Item || (ActionType != atDraw && ActionType != atIdent))
        return false;
    const bool draw = ActionType == atDraw;
    const QString name = Item->Name();
    if (name == QStringLiteral("Layer"))
        return draw ? GetDraw(WinID) : GetIdent(WinID);
    // The layer item had to be answered before this, because serviceOf gives null for it.
    const TWmsServiceCfgPtr service = serviceOf(Item);
    if (!service)
        return false;
    if (name == QStringLiteral("Service"))
        return draw ? service->GetDraw(WinID) : service->GetIdent(WinID);
    // Levels are found by tag within their own service. A tag that is no longer there falls
    // through to false.
    if (name == QStringLiteral("Level") && service->Levels())
        if (const TWmsLevelPtr level = service->Levels()->FindByTag(Item->Tag().toString()))
            return draw ? level->GetDraw(WinID) : level->GetIdent(WinID);
    return false;
}

void TLayerWmsCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    if (!Item || (ActionType != atDraw && ActionType != atIdent))
        return;
    const bool draw = ActionType == atDraw;
    const QString name = Item->Name();
    if (name == QStringLiteral("Layer")) {
        draw ? SetDraw(WinID, Value) : SetIdent(WinID, Value);
        return;
    }
    const TWmsServiceCfgPtr service = serviceOf(Item);
    if (!service)
        return;
    if (name == QStringLiteral("Service")) {
        draw ? service->SetDraw(WinID, Value) : service->SetIdent(WinID, Value);
        return;
    }
    // A level whose tag is not found is left out silently, as in WDALoadValue.
    if (name == QStringLiteral("Level") && service->Levels())
        if (const TWmsLevelPtr level = service->Levels()->FindByTag(Item->Tag().toString()))
            draw ? level->SetDraw(WinID, Value) : level->SetIdent(WinID, Value);
}

TWdaOrder TLayerWmsCfg::WDALoadOrder(const IldItemPtr& Item, TWinID WinID)
{
    // The order is a list of the child items' values: service names under the layer, level tags
    // under a level. WDASaveOrder reads it back in the same form.
    TWdaOrder order;
    if (!Item)
        return order;
    if (Item->Name() == QStringLiteral("Layer")) {
        // GetServiceOrder returns only indexes that exist, so the services can be taken without
        // another range check.
        for (const int32_t index : GetServiceOrder(WinID))
            order << FServices[size_t(index)]->Name();
        return order;
    }
    const TWmsServiceCfgPtr service = serviceOf(Item);
    if (Item->Name() == QStringLiteral("Level") && service && service->Levels())
        if (const TWmsLevelPtr level = service->Levels()->FindByTag(Item->Tag().toString()))
            for (const QString& tag : level->GetOrder(WinID))
                order << tag;
    return order;
}

void TLayerWmsCfg::WDASaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order)
{
    if (!Item)
        return;
    if (Item->Name() == QStringLiteral("Layer")) {
        // Names become indexes here. An unknown name gives -1, which stays in the stored list and
        // is skipped by GetServiceOrder.
        QList<int32_t> indexes;
        for (const QVariant& name : Order)
            indexes << GetServiceIndex(name.toString());
        SetServiceOrder(WinID, indexes);
        return;
    }
    const TWmsServiceCfgPtr service = serviceOf(Item);
    if (Item->Name() == QStringLiteral("Level") && service && service->Levels())
        if (const TWmsLevelPtr level = service->Levels()->FindByTag(Item->Tag().toString())) {
            QStringList tags;
            for (const QVariant& tag : Order)
                tags << tag.toString();
            level->SetOrder(WinID, tags);
        }
}
