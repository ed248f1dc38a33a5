#pragma once
// The per-user settings of the address-point layer: in which map windows it
// draws and identifies, whether it draws the symbols and the number labels,
// the scale range, which number forms the label, the render quality,
// whether an address connection needs no confirmation, and the display
// attributes of the symbol and of the label. Loaded and saved under
// "Layers\ADR", offered on the universal page and as the layer's branch of
// the layer-display tree. Main thread only.
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/layers/PointLayerCfg.h"

struct TLayerAdrDefaults : TPointLayerDefaults
{
    TAdrDisplayFormat DisplayFormat = adfBoth;
    bool AutoConnect = false;
};

class TLayerAdrCfg : public TPointLayerCfgOf<ILayerAdrCfg>
{
public:
    static std::shared_ptr<TLayerAdrCfg> Create() { return TLayerConfig::Create<TLayerAdrCfg>(); }
    static const TLayerAdrDefaults& Defaults();
    // The tree's line when the pile is missing.
    static inline const QString MissingPileText = QStringLiteral("Address_Pile: soubor nenalezen");

    // ---- ILayerAdrCfg -----------------------------------------------------
    bool GetNumberDraw(TWinID WinID) const override { return LabelDrawn(WinID); }
    void SetNumberDraw(TWinID WinID, bool Value) override { SetLabelDrawn(WinID, Value); }
    TAdrDisplayFormat GetDisplayFormat() const override { return FDisplayFormat; }
    void SetDisplayFormat(TAdrDisplayFormat Value) override { FDisplayFormat = Value; }
    std::shared_ptr<IObjTextCfg> Number() const override { return LabelCfg(); }
    void SetAutoConnect(bool Value) override { FAutoConnect = Value; }
    bool GetAutoConnect() const override { return FAutoConnect; }

    void ConfigurationActivated(ICfgUniFrame& Frame) override;

protected:
    TLayerAdrCfg();
    friend class TLayerConfig;
    void DoOnCreate() override;
    void LoadOwnKeys(const IMapCfgStorage& Cfg, const QString& Section) override;
    void SaveOwnKeys(IMapCfgStorage& Cfg, const QString& Section) override;
    bool PileMissing() const override;

private:
    TAdrDisplayFormat FDisplayFormat = adfBoth;
    bool FAutoConnect = false;
};
