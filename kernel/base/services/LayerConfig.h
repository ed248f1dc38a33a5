#pragma once
// The configuration of one map layer, as the objects and the painting see it.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Records.h"

#include <QString>
#include <cstdint>
#include <memory>

class ICfgReg;
class IldItem;
struct TGrfDrawCfg;
class IXmlDocument;

// How smoothly a layer draws; lrqCommon stands for the program-wide setting.
enum TLayerRenderQuality : uint8_t { lrqCommon, lrqStandard, lrqBest };

// The configuration of one layer. Every layer's configuration derives from
// TLayerConfig (kernel/forms/layer), which leaves nothing but the draw
// configuration with a body; the bodies here serve the objects' and the
// painting's test doubles, which answer only what they are asked.
class ILayerConfig
{
public:
    virtual ~ILayerConfig() = default;
    // The draw configuration of the objects of Table (SharingName empty: the
    // layer's own).
    virtual void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) = 0;
    // Per window; a number that names no window reads False and is never
    // written.
    virtual bool GetDraw(TWinID WinID) { return (void)WinID, false; }
    virtual void SetDraw(TWinID WinID, bool Value) { (void)WinID, (void)Value; }
    virtual bool GetIdent(TWinID WinID) { return (void)WinID, false; }
    virtual void SetIdent(TWinID WinID, bool Value) { (void)WinID, (void)Value; }
    virtual TLayerRenderQuality GetRenderQuality() { return lrqCommon; }
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
    {
        (void)Cfg, (void)Section;
    }
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
    {
        (void)Cfg, (void)Section;
    }
    // The settings as an XML document; null from a layer that has none to export.
    virtual std::shared_ptr<IXmlDocument> SaveConfigToXMLDoc() { return nullptr; }
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Description)
    {
        (void)Cfg, (void)Section, (void)Description;
    }
    // Adds the layer's entries under the root of a window's display tree.
    virtual void WDADefine(const std::shared_ptr<IldItem>& RootItem) { (void)RootItem; }
};
using ILayerConfigPtr = std::shared_ptr<ILayerConfig>;
