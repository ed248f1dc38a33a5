#pragma once
// The layer manager: the program's layers, their draw order and configuration.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerCadastre.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMapBase.h"
#include "kernel/base/services/LayerMapSheets.h"
#include "kernel/base/services/LayerRef.h"
#include "kernel/base/services/LayerThematic.h"

#include <QString>
#include <memory>

class ICfgReg;
class IRightsReg;
class IldItem;
class ILayerGRF;
class IXmlDocument;

// Layer manager: the layers of the program by their type, the draw order of
// each map window and the layers' configuration. Implemented by TLayerMgr
// (kernel/layers); the bodies here serve test doubles.
class ILayerMgr
{
public:
    virtual ~ILayerMgr() = default;
    // The layer of that type; null when the program has none.
    virtual std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) = 0;
    // Replaces the layer of a type without making it active.
    virtual void SetLayer(TLayerType Layer, const std::shared_ptr<ILayerComm>& Value)
    {
        (void)Layer, (void)Value;
    }
    // The types whose layers were created.
    virtual TLayerSet ActiveLayers() { return {}; }
    // The active area layers.
    virtual TLayerSet AreaLayers() { return {}; }
    // The root of the layer display tree of the last build; null before the
    // first build (and from a manager that builds none).
    virtual std::shared_ptr<IldItem> GetDisplaySettings() { return nullptr; }
    // The graphic-file layer; null when the program has none.
    virtual std::shared_ptr<ILayerGRF> GetGrf() { return nullptr; }
    // The street-network and DSPS layers; null when absent.
    virtual std::shared_ptr<ILayerStn> GetStn() { return nullptr; }
    virtual std::shared_ptr<ILayerDsps> GetDsp() { return nullptr; }
    // The road-network layer; null when absent.
    virtual std::shared_ptr<ILayerRdn> GetRdn() { return std::dynamic_pointer_cast<ILayerRdn>(GetLayer(ltRdn)); }
    // The background, thematic and parcel layers: the layer of that type when
    // it offers the interface; null when absent.
    virtual std::shared_ptr<ILayerDst> GetDst() { return std::dynamic_pointer_cast<ILayerDst>(GetLayer(ltDst)); }
    virtual std::shared_ptr<ILayerDIG> GetDig() { return std::dynamic_pointer_cast<ILayerDIG>(GetLayer(ltDig)); }
    virtual std::shared_ptr<ILayerCad> GetCad() { return std::dynamic_pointer_cast<ILayerCad>(GetLayer(ltCad)); }
    virtual std::shared_ptr<ILayerWtr> GetWtr() { return std::dynamic_pointer_cast<ILayerWtr>(GetLayer(ltWtr)); }
    virtual std::shared_ptr<ILayerGrn> GetGrn() { return std::dynamic_pointer_cast<ILayerGrn>(GetLayer(ltGrn)); }
    virtual std::shared_ptr<ILayerCnt> GetCnt() { return std::dynamic_pointer_cast<ILayerCnt>(GetLayer(ltCnt)); }
    virtual std::shared_ptr<ILayerMSH> GetMsh() { return std::dynamic_pointer_cast<ILayerMSH>(GetLayer(ltMsh)); }
    // The reference layer; null when absent.
    virtual std::shared_ptr<ILayerRef> GetRef() { return std::dynamic_pointer_cast<ILayerRef>(GetLayer(ltRef)); }
    virtual std::shared_ptr<ILayerReg> GetReg() { return std::dynamic_pointer_cast<ILayerReg>(GetLayer(ltReg)); }
    virtual std::shared_ptr<ILayerTws> GetTws() { return std::dynamic_pointer_cast<ILayerTws>(GetLayer(ltTws)); }
    virtual std::shared_ptr<ILayerVlg> GetVlg() { return std::dynamic_pointer_cast<ILayerVlg>(GetLayer(ltVlg)); }
    virtual std::shared_ptr<ILayerSec> GetSec() { return std::dynamic_pointer_cast<ILayerSec>(GetLayer(ltSec)); }
    virtual std::shared_ptr<ILayerLgt> GetLgt() { return std::dynamic_pointer_cast<ILayerLgt>(GetLayer(ltLgt)); }
    virtual std::shared_ptr<ILayerPar> GetPar() { return std::dynamic_pointer_cast<ILayerPar>(GetLayer(ltPar)); }
    // The layer types of window WinID, first drawn first: every active layer
    // once, in the configured order and then in the default one.
    virtual TLayerArray GetDrawOrder(TWinID WinID) { return (void)WinID, TLayerArray(); }
    // Stores a copy as the configured order of window WinID.
    virtual void SetDrawOrder(TWinID WinID, const TLayerArray& NewOrder) { (void)WinID, (void)NewOrder; }
    // The types whose layers are active and may be drawn in the overview map.
    virtual TLayerSet GetPreviewLayers() { return {}; }
    // Creates one layer per kind of ValidLayers (a kind whose database the
    // application record does not name is skipped with an error); MainMap is
    // the manager of the main map for a secondary one, null otherwise.
    virtual void CreateLayers(const TLayerSet& ValidLayers, const std::shared_ptr<ILayerMgr>& MainMap)
    {
        (void)ValidLayers;
        (void)MainMap;
    }
    // Starts and ends the created layers' work after the login.
    virtual void InitLayers() {}
    virtual void FreeLayers() {}
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
    // Every layer's configuration, each in its own section; saving writes the
    // draw orders and the layers of aLayers (all of them without it).
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg) { (void)Cfg; }
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg) { (void)Cfg; }
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const TLayerSet& aLayers)
    {
        (void)Cfg, (void)aLayers;
    }
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg) { (void)Reg; }
    // The active layers as an XML document ("layer-info"); null from a
    // manager without layers.
    virtual std::shared_ptr<IXmlDocument> LayerInfo() { return nullptr; }
    // The first type whose sign equals Sign without regard to case; ltNone
    // when none does.
    virtual TLayerType SignToType(const QString& Sign)
    {
        for (int t = 0; t < LayerTypeCount; ++t)
            if (Sign.compare(LayerTypeSigns[t], Qt::CaseInsensitive) == 0)
                return TLayerType(t);
        return ltNone;
    }
    // Builds the display tree of window WinID (GetDisplaySettings).
    virtual void BuildDisplaySettings(TWinID WinID) { (void)WinID; }
};
using ILayerMgrPtr = std::shared_ptr<ILayerMgr>;
