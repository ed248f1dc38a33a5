#pragma once
// The per-user settings of the address-point layer: in which map windows it
// draws and identifies, whether it draws the symbols and the number labels,
// the scale range, which number forms the label, the render quality,
// whether an address connection needs no confirmation, and the display
// attributes of the symbol and of the label. Loaded and saved under
// "Layers\ADR", offered on the universal page and as the layer's branch of
// the layer-display tree. Main thread only.
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/forms/layer/ObjDisplayCfg.h"

#include <memory>

class ICfgUniFrame;

struct TLayerAdrDefaults
{
    TMapScaleRange ScaleRange;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    TWindowCheck SymbolDraw{};
    TWindowCheck NumberDraw{};
    TAdrDisplayFormat DisplayFormat = adfBoth;
    TPointCfg Symbol;
    TTextCfg Number;
    TLayerRenderQuality RenderQuality = lrqCommon;
    bool AutoConnect = false;
};

class TLayerAdrCfg : public TLayerConfig,
                     public virtual ILayerAdrCfg,
                     public std::enable_shared_from_this<TLayerAdrCfg>
{
public:
    static std::shared_ptr<TLayerAdrCfg> Create() { return TLayerConfig::Create<TLayerAdrCfg>(); }
    static const TLayerAdrDefaults& Defaults();
    // The tree's line when the pile is missing.
    static const QString MissingPileText; // "Address_Pile: soubor nenalezen"

    // ---- ILayerConfig -----------------------------------------------------
    bool GetDraw(TWinID WinID) override;
    void SetDraw(TWinID WinID, bool Value) override;
    bool GetIdent(TWinID WinID) override;
    void SetIdent(TWinID WinID, bool Value) override;
    TLayerRenderQuality GetRenderQuality() override { return FRenderQuality; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;
    // The default draw configuration of Table with the label's display and
    // the symbol's rotation mode.
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;

    // ---- ILayerAdrCfg -----------------------------------------------------
    TMapScaleRange GetScaleRange() const override { return FScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) override { FScaleRange = Value; }
    bool GetSymbolDraw(TWinID WinID) const override;
    void SetSymbolDraw(TWinID WinID, bool Value) override;
    bool GetNumberDraw(TWinID WinID) const override;
    void SetNumberDraw(TWinID WinID, bool Value) override;
    TAdrDisplayFormat GetDisplayFormat() const override { return FDisplayFormat; }
    void SetDisplayFormat(TAdrDisplayFormat Value) override { FDisplayFormat = Value; }
    std::shared_ptr<IObjPointCfg> Symbol() const override { return FSymbolCfg; }
    std::shared_ptr<IObjTextCfg> Number() const override { return FNumberCfg; }
    void SetAutoConnect(bool Value) override { FAutoConnect = Value; }
    bool GetAutoConnect() const override { return FAutoConnect; }

    void ConfigurationActivated(ICfgUniFrame& Frame);
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

protected:
    TLayerAdrCfg() : TLayerConfig(ltAdr) {}
    friend class TLayerConfig;
    void DoOnCreate() override;

private:
    TMapScaleRange FScaleRange;
    TWindowCheck FDraw{};
    TWindowCheck FIdent{};
    TWindowCheck FSymbolDraw{};
    TWindowCheck FNumberDraw{};
    TAdrDisplayFormat FDisplayFormat = adfBoth;
    std::shared_ptr<TObjPointCfg> FSymbolCfg;
    std::shared_ptr<TObjTextCfg> FNumberCfg;
    TLayerRenderQuality FRenderQuality = lrqCommon;
    bool FAutoConnect = false;
};
