#pragma once
// The per-user settings of the map-sheet layer: per map window whether the
// layer draws and identifies, which sheet scales it draws and identifies
// and whether it writes the setice names; the view-scale range, the render
// quality, the line look of each scale's grid and the text look of the
// setice names. Loaded and saved under the layer's section, offered on three
// configuration pages and as the layer's branch of the layer display tree.
// Main thread only.
#include "kernel/base/DisplayTypes.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/forms/layer/ObjDisplayCfg.h"
#include "kernel/layers/mapsheets/MapSheetNumbering.h"
#include "kernel/layers/LayerCfgBase.h"

#include <array>
#include <memory>

class ICfgUniFrame;
class ICfgAttrListFrame;

using TMapSheetChecks = std::array<TWindowCheck, MapSheetScaleCount>;

struct TMapScaleCfg
{
    TMapScaleRange ScaleRange;
    TLayerRenderQuality RenderQuality = lrqCommon;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    TMapSheetChecks ScaleDraw{};
    TMapSheetChecks ScaleIdent{};
    TWindowCheck CentLabelDraw{};
};

class ILayerMshCfg : public virtual ILayerConfig
{
public:
    virtual TMapScaleRange GetScaleRange() const = 0;
    virtual void SetScaleRange(const TMapScaleRange& Value) = 0;
    virtual bool GetScaleDraw(TWinID Win, TMapSheetScale Sc) const = 0;
    virtual void SetScaleDraw(TWinID Win, TMapSheetScale Sc, bool Value) = 0;
    virtual bool GetScaleIdent(TWinID Win, TMapSheetScale Sc) const = 0;
    virtual void SetScaleIdent(TWinID Win, TMapSheetScale Sc, bool Value) = 0;
    virtual TPileAttr GetDisplay(TMapSheetScale Sc) const = 0;
    virtual bool GetCentLabelDraw(TWinID Win) const = 0;
    virtual void SetCentLabelDraw(TWinID Win, bool Value) = 0;
    virtual std::shared_ptr<IObjTextCfg> DisplayCentLabel() const = 0;
};
using ILayerMshCfgPtr = std::shared_ptr<ILayerMshCfg>;

class TLayerMshCfg : public TSwitchedRecordCfg<TMapScaleCfg>,
                     public virtual ILayerMshCfg,
                     public std::enable_shared_from_this<TLayerMshCfg>
{
public:
    static std::shared_ptr<TLayerMshCfg> Create() { return TLayerConfig::Create<TLayerMshCfg>(); }

    // The default of every read.
    static const TMapScaleCfg& MapSheetDefaults();
    // The line look of each scale's grid.
    static const std::array<TPileAttr, MapSheetScaleCount>& MapSheetDisplayDefaults();
    static const TTextCfg& MapSheetCentLabelDefault();
    // The text of the tree's line when the table is missing.
    static inline const QString MissingFileText = QStringLiteral("MapSheets: soubor nenalezen");

    // ---- TLayerConfig ---------------------------------------------------
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- ILayerMshCfg ---------------------------------------------------
    TMapScaleRange GetScaleRange() const override { return FCfg.ScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) override { FCfg.ScaleRange = Value; }
    bool GetScaleDraw(TWinID Win, TMapSheetScale Sc) const override;
    void SetScaleDraw(TWinID Win, TMapSheetScale Sc, bool Value) override;
    bool GetScaleIdent(TWinID Win, TMapSheetScale Sc) const override;
    void SetScaleIdent(TWinID Win, TMapSheetScale Sc, bool Value) override;
    TPileAttr GetDisplay(TMapSheetScale Sc) const override;
    bool GetCentLabelDraw(TWinID Win) const override;
    void SetCentLabelDraw(TWinID Win, bool Value) override;
    std::shared_ptr<IObjTextCfg> DisplayCentLabel() const override { return FCentLabel; }

    // The pages' fillers and the tree's switches by item.
    void ConfigurationActivated(ICfgUniFrame& Frame);
    void ConfigurationDisplayActivated(ICfgAttrListFrame& Frame);
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);
    // The switch an item stands for, of drawing or identification.
    TWindowCheck* ItemSwitch(const IldItem& Item, bool Draw);

protected:
    TLayerMshCfg() : TSwitchedRecordCfg(ltMsh) {}
    friend class TLayerConfig;
    void DoOnCreate() override;

private:
    std::array<TPileAttr, MapSheetScaleCount> FDisplay{};
    std::shared_ptr<TObjTextCfg> FCentLabel;
};
