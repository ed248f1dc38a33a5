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
#include "kernel/base/MapServices.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Records.h"
#include "kernel/base/Xml.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <QString>
#include <memory>
#include <utility>

extern const QString LayerRenderQualityNames[lrqBest + 1];

class TLayerConfig : public virtual ILayerConfig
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

    // Every layer supplies these; the interface's bodies are for test
    // doubles only.
    bool GetDraw(TWinID WinID) override = 0;
    void SetDraw(TWinID WinID, bool Value) override = 0;
    bool GetIdent(TWinID WinID) override = 0;
    void SetIdent(TWinID WinID, bool Value) override = 0;
    TLayerRenderQuality GetRenderQuality() override = 0;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override = 0;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override = 0;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override = 0;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override = 0;

    // The empty draw configuration of Table; the sharing name is not used.
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;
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
