#pragma once
// The common base of the settings of every map layer: one configuration
// object per layer, created and owned by its layer, reached through
// ILayerConfig. The base fixes the protocol: the layer type, the per-window
// drawing and identification switches, the render quality, the draw
// configuration of shared graphic tables, loading and saving under the
// layer's section of the user's configuration ("Layers\" + the layer's
// three-letter code), an XML form, the settings page and the entries in the
// layer display tree. Main thread only.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Records.h"
#include "kernel/base/Xml.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <QString>
#include <memory>
#include <utility>

class ICfgReg;
class IldItem;

// lrqCommon stands for the program-wide setting.
enum TLayerRenderQuality : uint8_t { lrqCommon, lrqStandard, lrqBest };
extern const QString LayerRenderQualityNames[lrqBest + 1];

class ILayerConfig
{
public:
    virtual ~ILayerConfig() = default;
    // Per window; implementations index their per-window arrays through
    // WinIDIndex, so that a number naming no window reads False and is never
    // written.
    virtual bool GetDraw(TWinID WinID) = 0;
    virtual void SetDraw(TWinID WinID, bool Value) = 0;
    virtual bool GetIdent(TWinID WinID) = 0;
    virtual void SetIdent(TWinID WinID, bool Value) = 0;
    virtual TLayerRenderQuality GetRenderQuality() = 0;
    // The draw configuration of the objects of Table as the layer shares it
    // under SharingName.
    virtual TGrfDrawCfg GetDrawCfg(const QString& SharingName, const TIdaFullName& Table) = 0;
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    // The settings as an XML document; null from a layer that has none to export.
    virtual IXmlDocumentPtr SaveConfigToXMLDoc() = 0;
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Description) = 0;
    // Adds the layer's entries under the root of a window's display tree.
    virtual void WDADefine(const std::shared_ptr<IldItem>& RootItem) = 0;
};
using ILayerConfigPtr = std::shared_ptr<ILayerConfig>;

class TLayerConfig : public ILayerConfig
{
public:
    // Makes a layer configuration of class T: DoOnCreate runs once the whole
    // object exists, DoOnDestroy when the last reference goes, before any of
    // the object is destroyed.
    template <class T, class... TArgs>
    static std::shared_ptr<T> Create(TArgs&&... Args)
    {
        std::shared_ptr<T> result(new T(std::forward<TArgs>(Args)...), [](T* Object) {
            static_cast<TLayerConfig*>(Object)->DoOnDestroy();
            delete Object;
        });
        static_cast<TLayerConfig*>(result.get())->DoOnCreate();
        return result;
    }

    TLayerConfig(const TLayerConfig&) = delete;
    TLayerConfig& operator=(const TLayerConfig&) = delete;

    TLayerType LayerType() const { return FLayerType; }
    // "Layers\" and the layer type's three-letter code ("Layers\GRF").
    QString GetCfgSection() const;

    // The empty draw configuration of Table; the sharing name is not used.
    TGrfDrawCfg GetDrawCfg(const QString& SharingName, const TIdaFullName& Table) override;
    // None.
    IXmlDocumentPtr SaveConfigToXMLDoc() override { return nullptr; }

protected:
    explicit TLayerConfig(TLayerType LayerType) : FLayerType(LayerType) {}
    ~TLayerConfig() override = default;

    // Subclasses set their defaults and make their parts here, and free them.
    virtual void DoOnCreate() {}
    virtual void DoOnDestroy() {}

private:
    TLayerType FLayerType;
};
