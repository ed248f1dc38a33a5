#pragma once
// TLayerWmsCfg: the configuration of the web map service layer, one object
// per user: the connected services in their stored order, per map window the
// drawing order of the services, the layer's own flags and scale range, and
// the connection settings of every request (time-out, proxy). It registers
// the layer's pages and defines its branch of the layer display tree.
// Main thread only.
#include "kernel/base/http/HttpGet.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/layers/wms/WmsServiceCfg.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class ICfgUniFrame;

// What the system's settings say of an HTTP proxy.
struct TSystemProxySetting
{
    bool Enabled = false;
    // "host:port", or parts such as "http=host:port;https=host:port".
    QString ProxyServer;
};
// The system's proxy: the http_proxy variable of the environment (else
// HTTP_PROXY) without its scheme, user part and path; enabled when set.
TSystemProxySetting ReadEnvironmentProxy();
// The server and port of a system proxy setting: the one part, or the first
// part naming "http"; the host before the first ":", the port after it (0
// when it is no number). Empty and 0 when disabled or nothing qualifies.
THttpProxy ParseSystemProxy(const TSystemProxySetting& Setting);

using TWmsServicesCfg = std::vector<TWmsServiceCfgPtr>;

class TLayerWmsCfg : public TLayerConfig, public std::enable_shared_from_this<TLayerWmsCfg>
{
public:
    // Where loading takes the system's proxy from (the environment unless a
    // test says otherwise).
    static std::function<TSystemProxySetting()> SystemProxySource;

    // ---- TLayerConfig -----------------------------------------------------
    bool GetDraw(TWinID WinID) override { return WmsFlag(FDraw, WinID); }
    void SetDraw(TWinID WinID, bool Value) override { WmsSetFlag(FDraw, WinID, Value); }
    bool GetIdent(TWinID WinID) override { return WmsFlag(FIdent, WinID); }
    void SetIdent(TWinID WinID, bool Value) override { WmsSetFlag(FIdent, WinID, Value); }
    // The paint service's own quality applies.
    TLayerRenderQuality GetRenderQuality() override { return lrqCommon; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- the layer's own --------------------------------------------------
    TMapScaleRange ScaleRange() const { return FScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) { FScaleRange = Value; }
    // Milliseconds a request may wait for the connection to the server.
    int32_t ConnectionTimeout() const { return FTimeout; }
    void SetConnectionTimeout(int32_t Value) { FTimeout = Value; }
    // Seconds a whole exchange (connecting, sending, the answer) may take:
    // orthophoto services often draw for many seconds.
    int32_t RequestTimeout() const { return FRequestTimeout; }
    void SetRequestTimeout(int32_t Value) { FRequestTimeout = Value; }
    TProxyConnectionType ProxyConnectionType() const { return FProxyConnectionType; }
    void SetProxyConnectionType(TProxyConnectionType Value) { FProxyConnectionType = Value; }
    // The proxy of the current proxy type: the system's, the user's own or none.
    THttpProxy ProxyConnectionInfo() const;
    const THttpProxy& SystemConnectionInfo() const { return FSystemConnectionInfo; }
    THttpProxy& ManualConnectionInfo() { return FManualConnectionInfo; }

    // The index of the service of that name (letters a..z compared without
    // regard to case); -1 when none.
    int GetServiceIndex(const QString& Name) const;
    // Null, and nothing changed, outside 0..ServiceCount-1.
    TWmsServiceCfgPtr GetServices(int Index) const;
    void SetServices(int Index, const TWmsServiceCfgPtr& Service);
    // The window's drawing order as service indexes: the stored ones that
    // still exist, each once, then every other service in ascending order.
    QList<int32_t> GetServiceOrder(TWinID WinID) const;
    void SetServiceOrder(TWinID WinID, const QList<int32_t>& Order);
    int ServiceCount() const { return int(FServices.size()); }
    // Appends a service with every field empty or zero and gives it.
    TWmsServiceCfgPtr ServiceAdd();
    // False, nothing changed, outside 0..ServiceCount-1.
    bool ServiceDelete(int Index);
    void ServiceClear() { FServices.clear(); }
    // Some switched-on service has an identifiable level.
    bool HasAnyIdentifiableLevels() const;

    // The pages, filled when the user opens them.
    void ConfigurationActivated(ICfgUniFrame& Frame) const;
    void ConnectionActivated(ICfgUniFrame& Frame) const;

    // The display branch's switches and orders by item (see WDADefine).
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);
    TWdaOrder WDALoadOrder(const IldItemPtr& Item, TWinID WinID);
    void WDASaveOrder(const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order);

protected:
    TLayerWmsCfg() : TLayerConfig(ltWms) {}
    friend class TLayerConfig;

private:
    // The service an item of the display branch belongs to; null.
    TWmsServiceCfgPtr serviceOf(const IldItemPtr& Item) const;

    TWindowCheck FDraw{};
    TWindowCheck FIdent{};
    TMapScaleRange FScaleRange;
    TWmsServicesCfg FServices;
    std::array<QList<int32_t>, WinIDCount> FServiceOrder;
    int32_t FTimeout = 1000;
    int32_t FRequestTimeout = 30;
    TProxyConnectionType FProxyConnectionType = pctSystem;
    THttpProxy FSystemConnectionInfo;
    THttpProxy FManualConnectionInfo;
};
using TLayerWmsCfgPtr = std::shared_ptr<TLayerWmsCfg>;
