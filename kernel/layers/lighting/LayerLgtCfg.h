#pragma once
// The per-user settings of the public-lighting layer: in which map windows
// it draws and identifies, in which it draws the device symbols and the
// inventory-number labels, the scale range, the render quality, whether the
// symbols take one common colour or their own from the pile, and the display
// attributes of the symbol and of the label. Loaded and saved under
// "Layers\LGT", offered on the universal page and as the layer's branch of
// the layer-display tree. Main thread only.
#include "kernel/layers/PointLayerCfg.h"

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

struct TLayerLgtDefaults : TPointLayerDefaults
{
    TLgtColorMode SymbolColorMode = lcmCommon;
};

class TLayerLgtCfg : public TPointLayerCfgOf<ILayerLgtCfg>
{
public:
    static std::shared_ptr<TLayerLgtCfg> Create() { return TLayerConfig::Create<TLayerLgtCfg>(); }
    static const TLayerLgtDefaults& Defaults();
    // The tree's line when the pile is missing.
    static inline const QString MissingPileText = QStringLiteral("Lighting_Pile: soubor nenalezen");
    static inline const QString LayerItem = QStringLiteral("Layer");
    static inline const QString SymbolItem = QStringLiteral("Symbol");
    static inline const QString InventoryNumberItem = QStringLiteral("InventoryNumber");

    // ---- ILayerLgtCfg -----------------------------------------------------
    bool GetInventoryNumberDraw(TWinID WinID) const override { return LabelDrawn(WinID); }
    void SetInventoryNumberDraw(TWinID WinID, bool Value) override { SetLabelDrawn(WinID, Value); }
    std::shared_ptr<IObjTextCfg> InventoryNumber() const override { return LabelCfg(); }
    TLgtColorMode GetSymbolColorMode() const override { return FSymbolColorMode; }
    void SetSymbolColorMode(TLgtColorMode Value) override { FSymbolColorMode = Value; }

    void ConfigurationActivated(ICfgUniFrame& Frame) override;

protected:
    TLayerLgtCfg();
    friend class TLayerConfig;
    void DoOnCreate() override;
    void LoadOwnKeys(const IMapCfgStorage& Cfg, const QString& Section) override;
    void SaveOwnKeys(IMapCfgStorage& Cfg, const QString& Section) override;
    // Without the layer the pile is not known to be missing.
    bool PileMissing() const override;

private:
    TLgtColorMode FSymbolColorMode = lcmCommon;
};
