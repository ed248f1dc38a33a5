#pragma once
// TLayerMgr: the Layers service of the registry. It owns one layer per kind,
// creates them at login through the creator each kind's library registers,
// activates and frees them, keeps the configured draw order of each of the
// four map windows, loads, saves and registers the layers' configuration
// (section "Layers", one section "Layers\<sign>" per kind, registered under
// "Mapové vrstvy"), answers which layers exist and builds a window's layer
// display tree. Main thread only.
#include "kernel/layers/LayerComm.h"

#include <array>
#include <functional>

// Makes the layer of one kind; the creator raises when the layer cannot be made.
using TLayerCreator = std::function<TLayerCommPtr()>;
// Registers the creator of a kind's layer; an empty creator removes it.
void RegisterLayerClass(TLayerType Layer, const TLayerCreator& Creator);
TLayerCreator LayerClassOf(TLayerType Layer);

// The role of the database that holds each kind's data; empty for none.
extern const std::array<QString, LayerTypeCount> LayerTypeDatabases;
// The order of the kinds that a window draws when nothing else is
// configured, first drawn first.
extern const TLayerArray DefaultDrawOrder;
// The kinds whose layers are areas.
extern const TLayerSet AreaLayerTypes;

class TLayerMgr : public ILayerMgr, public std::enable_shared_from_this<TLayerMgr>
{
public:
    // Made with std::make_shared: the display tree reaches the manager weakly.
    TLayerMgr() = default;

    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override;
    void SetLayer(TLayerType Layer, const std::shared_ptr<ILayerComm>& Value) override;
    TLayerSet ActiveLayers() override { return FLayerSet; }
    TLayerSet AreaLayers() override { return FLayerSet * AreaLayerTypes; }
    std::shared_ptr<IldItem> GetDisplaySettings() override { return FDisplaySettings; }
    std::shared_ptr<ILayerGRF> GetGrf() override;
    std::shared_ptr<ILayerStn> GetStn() override;
    std::shared_ptr<ILayerDsps> GetDsp() override;
    TLayerArray GetDrawOrder(TWinID WinID) override;
    void SetDrawOrder(TWinID WinID, const TLayerArray& NewOrder) override;
    void CreateLayers(const TLayerSet& ValidLayers, const std::shared_ptr<ILayerMgr>& MainMap) override;
    void FreeLayers() override;
    void InitLayers() override;
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const TLayerSet& aLayers) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg) override;
    std::shared_ptr<IXmlDocument> LayerInfo() override;
    void BuildDisplaySettings(TWinID WinID) override;

    // The section of a kind's configuration: "Layers\" and its sign.
    static QString LayerSection(TLayerType Layer);

private:
    // The entry of a window's configured order; null (with one log line) for
    // a number that names no window.
    TLayerArray* DrawOrderOf(TWinID WinID, const char* Caller);

    // Sets a layer of FLayers, keeping FGrf in step.
    void Put(int Layer, const std::shared_ptr<ILayerComm>& Value);

    std::array<std::shared_ptr<ILayerComm>, LayerTypeCount> FLayers;
    // The graphic-file layer's own interface, cast once: every object
    // drawn with a label asks for it.
    std::shared_ptr<ILayerGRF> FGrf;
    TLayerSet FLayerSet;
    std::array<TLayerArray, WinIDCount> FDrawOrder;
    std::shared_ptr<IldItem> FDisplaySettings;
};
