#pragma once
// The per-user settings of the layer of areas of influence: per map window
// whether the layer draws, draws the borders and the labels and identifies,
// the scale range, the render quality and the looks of the borders and the
// labels. They share the one-level shape of the region layer's settings
// (TAdminLayerCfg): the same keys, page rows and display tree items.
//
// A section written by an older version holds "SymbolScale": its widths were
// meant for another scale, so the border width and the label height go back
// to their defaults after loading; saving writes no such key. Main thread only.
#include "kernel/layers/admin/LayerAdminCfg.h"

class ILayerSecCfg : public virtual ILayerConfig
{
public:
    virtual bool GetBorderDraw(TWinID WinID) = 0;
    virtual bool GetLabelDraw(TWinID WinID) = 0;
    virtual TMapScaleRange GetScaleRange() = 0;
    virtual IObjLineCfgPtr GetDisplay() = 0;
    virtual IObjTextCfgPtr GetLabelDisplay() = 0;
};

class TLayerSecCfg : public TLayerAreaCfg<ILayerSecCfg>
{
public:
    static inline const QString SymbolScaleKey = QStringLiteral("SymbolScale");
    static const TAdminCfgDef& Definition();
    static std::shared_ptr<TLayerSecCfg> Create() { return TLayerConfig::Create<TLayerSecCfg>(); }

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

protected:
    TLayerSecCfg() : TLayerAreaCfg(Definition()) {}
    friend class TLayerConfig;
};
