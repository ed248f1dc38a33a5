#pragma once
// The configuration of the processed-territory layer: per map window whether
// its outline is drawn, the scale range (from 1:100 on by default), the
// render quality and the outline's line style. The layer is never
// identified. A section that holds "SymbolScale" was written by an older
// version whose widths meant something else: after loading, the width goes
// back to its default. The key is never written. Main thread only.
#include "kernel/forms/layer/ObjDisplayCfg.h"
#include "kernel/layers/thematic/ThemCfg.h"

class ILayerCntCfg : public virtual ILayerConfig
{
public:
    virtual TMapScaleRange GetScaleRange() = 0;
    virtual void SetScaleRange(const TMapScaleRange& Value) = 0;
    // The line style itself, not a copy.
    virtual IObjLineCfgPtr GetDisplay() = 0;
};
using ILayerCntCfgPtr = std::shared_ptr<ILayerCntCfg>;

struct TCntCfgRec
{
    TMapScaleRange ScaleRange;
    TWindowCheck Draw{};
    TLayerRenderQuality RenderQuality = lrqCommon;
    friend bool operator==(const TCntCfgRec&, const TCntCfgRec&) = default;
};

class TLayerCntCfg : public TRecordLayerCfg<TCntCfgRec>,
                     public virtual ILayerCntCfg,
                     public std::enable_shared_from_this<TLayerCntCfg>
{
public:
    static TCntCfgRec Defaults();
    static const TLineCfg DefaultLine;
    static inline const QString DisplaySub = QStringLiteral("Display");
    static inline const QString PileMissingText = QStringLiteral("Contour_Pile: soubor nenalezen");

    // ---- TLayerConfig -----------------------------------------------------
    bool GetDraw(TWinID WinID) override;
    void SetDraw(TWinID WinID, bool Value) override;
    // Never identified.
    bool GetIdent(TWinID WinID) override;
    void SetIdent(TWinID WinID, bool Value) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- ILayerCntCfg -----------------------------------------------------
    TMapScaleRange GetScaleRange() override { return FCfg.ScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) override { FCfg.ScaleRange = Value; }
    IObjLineCfgPtr GetDisplay() override { return FDisplay; }


    void ConfigurationActivated(ICfgUniFrame& Frame);
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

protected:
    TLayerCntCfg();
    friend class TLayerConfig;
    void DoOnCreate() override;

private:
    std::shared_ptr<TObjLineCfg> FDisplay;
};
