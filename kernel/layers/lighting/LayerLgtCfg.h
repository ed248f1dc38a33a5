#pragma once
// The per-user settings of the public-lighting layer: in which map windows
// it draws and identifies, in which it draws the device symbols and the
// inventory-number labels, the scale range, the render quality, whether the
// symbols take one common colour or their own from the pile, and the display
// attributes of the symbol and of the label. Loaded and saved under
// "Layers\LGT", offered on the universal page and as the layer's branch of
// the layer-display tree. Main thread only.
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/forms/layer/ObjDisplayCfg.h"

#include <memory>

class ICfgUniFrame;

// Common: every symbol in the colour of the symbol attributes; self: each
// in its own colour from the lighting pile's palette.
enum TLgtColorMode : uint8_t { lcmCommon, lcmSelf };

class ILayerLgtCfg : public virtual ILayerConfig
{
public:
    virtual TMapScaleRange GetScaleRange() const = 0;
    virtual void SetScaleRange(const TMapScaleRange& Value) = 0;
    virtual bool GetSymbolDraw(TWinID WinID) const = 0;
    virtual void SetSymbolDraw(TWinID WinID, bool Value) = 0;
    virtual bool GetInventoryNumberDraw(TWinID WinID) const = 0;
    virtual void SetInventoryNumberDraw(TWinID WinID, bool Value) = 0;
    virtual std::shared_ptr<IObjPointCfg> Symbol() const = 0;
    virtual std::shared_ptr<IObjTextCfg> InventoryNumber() const = 0;
    virtual TLgtColorMode GetSymbolColorMode() const = 0;
    virtual void SetSymbolColorMode(TLgtColorMode Value) = 0;
};

struct TLayerLgtDefaults
{
    TMapScaleRange ScaleRange;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    TWindowCheck SymbolDraw{};
    TWindowCheck InventoryNumberDraw{};
    TPointCfg Symbol;
    TTextCfg InventoryNumber;
    TLayerRenderQuality RenderQuality = lrqCommon;
    TLgtColorMode SymbolColorMode = lcmCommon;
};

class TLayerLgtCfg : public TLayerConfig,
                     public virtual ILayerLgtCfg,
                     public std::enable_shared_from_this<TLayerLgtCfg>
{
public:
    static std::shared_ptr<TLayerLgtCfg> Create() { return TLayerConfig::Create<TLayerLgtCfg>(); }
    static const TLayerLgtDefaults& Defaults();
    // The tree's line when the pile is missing.
    static const QString MissingPileText; // "Lighting_Pile: soubor nenalezen"
    static const QString LayerItem;       // "Layer"
    static const QString SymbolItem;      // "Symbol"
    static const QString InventoryNumberItem; // "InventoryNumber"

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
    // the symbol's rotation mode: how devices drawn as objects look.
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;

    // ---- ILayerLgtCfg -----------------------------------------------------
    TMapScaleRange GetScaleRange() const override { return FScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) override { FScaleRange = Value; }
    bool GetSymbolDraw(TWinID WinID) const override;
    void SetSymbolDraw(TWinID WinID, bool Value) override;
    bool GetInventoryNumberDraw(TWinID WinID) const override;
    void SetInventoryNumberDraw(TWinID WinID, bool Value) override;
    std::shared_ptr<IObjPointCfg> Symbol() const override { return FSymbolCfg; }
    std::shared_ptr<IObjTextCfg> InventoryNumber() const override { return FInventoryNumberCfg; }
    TLgtColorMode GetSymbolColorMode() const override { return FSymbolColorMode; }
    void SetSymbolColorMode(TLgtColorMode Value) override { FSymbolColorMode = Value; }

    void ConfigurationActivated(ICfgUniFrame& Frame);
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

protected:
    TLayerLgtCfg() : TLayerConfig(ltLgt) {}
    friend class TLayerConfig;
    void DoOnCreate() override;

private:
    // The window switch an item of the tree stands for; null for none.
    TWindowCheck* DrawCheckOf(const IldItemPtr& Item);

    TMapScaleRange FScaleRange;
    TWindowCheck FDraw{};
    TWindowCheck FIdent{};
    TWindowCheck FSymbolDraw{};
    TWindowCheck FInventoryNumberDraw{};
    std::shared_ptr<TObjPointCfg> FSymbolCfg;
    std::shared_ptr<TObjTextCfg> FInventoryNumberCfg;
    TLayerRenderQuality FRenderQuality = lrqCommon;
    TLgtColorMode FSymbolColorMode = lcmCommon;
};
