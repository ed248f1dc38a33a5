#pragma once
// The per-user settings of the cadastral-area and city-district layers: per
// map window whether the layer, its boundaries and its labels draw and
// whether it identifies, the view-scale range, the render quality, the
// boundary line look and the label look (without the text offset). Both are
// one-level settings of the administrative layers' kind; they differ in the
// layer and the colour of their looks.
#include "kernel/layers/admin/LayerAdminCfg.h"

class ILayerCadCfg : public virtual ILayerAreaLevelCfg
{
public:
    virtual IObjTextCfgPtr GetLabelDisplay() = 0;
};

class ILayerDstCfg : public virtual ILayerAreaLevelCfg
{
public:
    virtual void SetScaleRange(const TMapScaleRange& Value) = 0;
    virtual IObjTextCfgPtr GetLabelDisplay() = 0;
};

// The check indexes of both (TAdminLayerCfg::OneLevel).
enum TCadCheck { cckDraw, cckBorderDraw, cckLabelDraw, cckIdent };

// The defaults of both, with the palette colour of the looks.
TAdminCfgDef CadCfgDefinition(TLayerType Layer, TPaletteColor Color, const QString& PileTable,
                              std::function<bool()> PileExists);

class TLayerCadCfg : public TLayerAreaCfg<ILayerCadCfg>
{
public:
    static const TAdminCfgDef& Definition();
    static std::shared_ptr<TLayerCadCfg> Create() { return TLayerConfig::Create<TLayerCadCfg>(); }

protected:
    TLayerCadCfg() : TLayerAreaCfg(Definition()) {}
    friend class TLayerConfig;
};

class TLayerDstCfg : public TLayerAreaCfg<ILayerDstCfg>
{
public:
    static const TAdminCfgDef& Definition();
    static std::shared_ptr<TLayerDstCfg> Create() { return TLayerConfig::Create<TLayerDstCfg>(); }
    void SetScaleRange(const TMapScaleRange& Value) override { TAdminLayerCfg::SetScaleRange(Value); }

protected:
    TLayerDstCfg() : TLayerAreaCfg(Definition()) {}
    friend class TLayerConfig;
};
