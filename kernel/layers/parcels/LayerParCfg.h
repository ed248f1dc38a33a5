#pragma once
// The per-user settings of the parcel layer: per map window whether the
// layer and each of its drawing classes (parcel numbers, line boundaries,
// buildings, area boundaries) draw and identify, each class's scale range and
// look, the colouring of parcel areas by land-use category, the look and the
// size limit of the selected parcels, where the parcel information comes
// from, how long owner texts may be and when a parcel counts as hit. Loaded
// and saved under the layer's section, offered on eleven configuration pages
// and as the layer's branch of the layer display tree. Main thread only.
#include "kernel/base/DisplayTypes.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/forms/layer/ObjDisplayCfg.h"
#include "kernel/layers/parcels/ParTypes.h"
#include "kernel/layers/parcels/PileAttribCfg.h"
#include "kernel/layers/LayerCfgBase.h"

#include <array>
#include <memory>

class ICfgUniFrame;
class ICfgAttrListFrame;
class ICfgDrawIdentTreeFrame;

struct tShowAreaCheck
{
    TWindowCheck Draw{};
    TWindowCheck Ident{};
};

constexpr int PlotAreaTypeCount = 3; // fill, outline, label

struct tLayerParCfgRec
{
    TMapScaleRange ScaleRange;
    TLayerRenderQuality RenderQuality = lrqCommon;
    tInfoPar InfoPar;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    TWindowCheck PlotNumDraw{};
    TWindowCheck PlotNumIdent{};
    TWindowCheck PlotLineDraw{};
    TWindowCheck PlotLineIdent{};
    TWindowCheck BuildingDraw{};
    TWindowCheck BuildingIdent{};
    TWindowCheck PlotAreaDraw{};
    TWindowCheck PlotSeleAreaDraw{};
    TWindowCheck PlotAreaIdent{};
    tPercentPlot PercentPlot = ppAll;
    std::array<TWindowCheck, PlotAreaTypeCount> PlotAreaTypeDraw{};
    std::array<tShowAreaCheck, ParLandUseCount> ShowArea{};
    TMapScaleRange NumScaleRange;
    TMapScaleRange LineScaleRange;
    TMapScaleRange BuildingScaleRange;
    TMapScaleRange AreaScaleRange;
    std::array<TPileAttr, ParLandUseCount> PlotUtilizationStyle{};
};

// The parcel layer's action module, as the configuration reaches it by its
// name "LayerPlotActions": a new load makes the search menu follow the
// definition-point list switch.
class ILayerPlotMenu
{
public:
    virtual ~ILayerPlotMenu() = default;
    virtual void SetMenuPlot() = 0;
};

// Every index outside its range (window 0..3, category 0..17, type 0..2)
// answers false or the default record and changes nothing.
class ILayerParCfg : public virtual ILayerConfig
{
public:
    virtual TPileAttr GetPlotUtilizationStyle(int Category) const = 0;
    virtual bool SetPlotUtilizationStyle(int Category, const TPileAttr& Value) = 0;
    virtual QString GetInfoParURL() const = 0;
    virtual uint16_t GetOwnerLen() const = 0;
    virtual bool GetShowLstBrw() const = 0;
    virtual bool GetShowAreaDraw(int Category, TWinID Win) const = 0;
    virtual bool SetShowAreaDraw(int Category, TWinID Win, bool Value) = 0;
    virtual bool SetShowAreaIdent(int Category, TWinID Win, bool Value) = 0;
    virtual bool GetShowAreaIdent(int Category, TWinID Win) const = 0;
    virtual TMapScaleRange GetScaleRange() const = 0;
    virtual void SetScaleRange(const TMapScaleRange& Value) = 0;
    virtual TMapScaleRange GetNumScaleRange() const = 0;
    virtual void SetNumScaleRange(const TMapScaleRange& Value) = 0;
    virtual TMapScaleRange GetLineScaleRange() const = 0;
    virtual void SetLineScaleRange(const TMapScaleRange& Value) = 0;
    virtual TMapScaleRange GetBuildingScaleRange() const = 0;
    virtual void SetBuildingScaleRange(const TMapScaleRange& Value) = 0;
    virtual TMapScaleRange GetAreaScaleRange() const = 0;
    virtual void SetAreaScaleRange(const TMapScaleRange& Value) = 0;
    virtual tSourceInfoPar GetSourceInfoPar() const = 0;
    virtual void SetSourceInfoPar(tSourceInfoPar Value) = 0;
    virtual bool GetPlotNumDraw(TWinID Win) const = 0;
    virtual bool SetPlotNumDraw(TWinID Win, bool Value) = 0;
    virtual bool GetPlotLineDraw(TWinID Win) const = 0;
    virtual bool SetPlotLineDraw(TWinID Win, bool Value) = 0;
    virtual bool GetBuildingDraw(TWinID Win) const = 0;
    virtual bool SetBuildingDraw(TWinID Win, bool Value) = 0;
    virtual bool GetPlotAreaDraw(TWinID Win) const = 0;
    virtual bool SetPlotAreaDraw(TWinID Win, bool Value) = 0;
    virtual bool GetPlotSeleAreaDraw(TWinID Win) const = 0;
    virtual bool SetPlotSeleAreaDraw(TWinID Win, bool Value) = 0;
    virtual bool GetPlotNumIdent(TWinID Win) const = 0;
    virtual bool SetPlotNumIdent(TWinID Win, bool Value) = 0;
    virtual bool GetPlotLineIdent(TWinID Win) const = 0;
    virtual bool SetPlotLineIdent(TWinID Win, bool Value) = 0;
    virtual bool GetBuildingIdent(TWinID Win) const = 0;
    virtual bool SetBuildingIdent(TWinID Win, bool Value) = 0;
    virtual bool GetPlotAreaIdent(TWinID Win) const = 0;
    virtual bool SetPlotAreaIdent(TWinID Win, bool Value) = 0;
    virtual IObjLineCfgPtr GetLineAttr() const = 0;
    virtual IPileAttribCfgPtr GetBuildingAttr() const = 0;
    virtual IObjTextCfgPtr GetNumAttr() const = 0;
    virtual IPileAttribSeleCfgPtr GetSele() const = 0;
    virtual tPercentPlot GetPercentPlot() const = 0;
    virtual void SetPercentPlot(tPercentPlot Value) = 0;
    virtual bool GetPlotAreaTypeDraw(int Type, TWinID Win) const = 0;
    virtual bool SetPlotAreaTypeDraw(int Type, TWinID Win, bool Value) = 0;
};
using ILayerParCfgPtr = std::shared_ptr<ILayerParCfg>;

class TLayerParCfg : public TSwitchedRecordCfg<tLayerParCfgRec>,
                     public virtual ILayerParCfg,
                     public std::enable_shared_from_this<TLayerParCfg>
{
public:
    static std::shared_ptr<TLayerParCfg> Create() { return TLayerConfig::Create<TLayerParCfg>(); }

    // The defaults of the plain settings (every read falls back to them).
    static const tLayerParCfgRec& ParDefaults();
    // The colour and the page-default fill switch of each land-use category.
    static const std::array<TPaletteColor, ParLandUseCount> LandUseColors;
    static const std::array<bool, ParLandUseCount> LandUseFill;
    // The base area style with the category's colour as the filling colour
    // (filling on); the page's default also takes the category's fill switch.
    static TPileAttr LandUseStyle(int Category, bool PageDefault);
    // The defaults of the four sub-configurations.
    static const TTextCfg& NumAttrDefault();
    static const TLineCfg& LineAttrDefault();
    static const TPileAttr& BuildingAttrDefault();
    static const TPileAttr& SeleAttrDefault();
    static constexpr uint32_t DefMaxSelePlots = 10000;
    // The parcel-information address: the public cadastral viewer's object
    // page, "%s" the parcel's register identifier.
    static const QString DefaultInfoParURL;
    // The text of the tree's line when the pile is missing.
    static inline const QString MissingPileText = QStringLiteral("Plot_Pile: soubor nenalezen");

    // ---- TLayerConfig ---------------------------------------------------
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- ILayerParCfg ---------------------------------------------------
    TPileAttr GetPlotUtilizationStyle(int Category) const override;
    bool SetPlotUtilizationStyle(int Category, const TPileAttr& Value) override;
    QString GetInfoParURL() const override { return FCfg.InfoPar.InfoParURL; }
    uint16_t GetOwnerLen() const override { return FCfg.InfoPar.OwnerLen; }
    bool GetShowLstBrw() const override { return FCfg.InfoPar.ShowLstBrw; }
    bool GetShowAreaDraw(int Category, TWinID Win) const override;
    bool SetShowAreaDraw(int Category, TWinID Win, bool Value) override;
    bool SetShowAreaIdent(int Category, TWinID Win, bool Value) override;
    bool GetShowAreaIdent(int Category, TWinID Win) const override;
    TMapScaleRange GetScaleRange() const override { return FCfg.ScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) override { FCfg.ScaleRange = Value; }
    TMapScaleRange GetNumScaleRange() const override { return FCfg.NumScaleRange; }
    void SetNumScaleRange(const TMapScaleRange& Value) override { FCfg.NumScaleRange = Value; }
    TMapScaleRange GetLineScaleRange() const override { return FCfg.LineScaleRange; }
    void SetLineScaleRange(const TMapScaleRange& Value) override { FCfg.LineScaleRange = Value; }
    TMapScaleRange GetBuildingScaleRange() const override { return FCfg.BuildingScaleRange; }
    void SetBuildingScaleRange(const TMapScaleRange& Value) override { FCfg.BuildingScaleRange = Value; }
    TMapScaleRange GetAreaScaleRange() const override { return FCfg.AreaScaleRange; }
    void SetAreaScaleRange(const TMapScaleRange& Value) override { FCfg.AreaScaleRange = Value; }
    tSourceInfoPar GetSourceInfoPar() const override { return FCfg.InfoPar.SourceInfoPar; }
    void SetSourceInfoPar(tSourceInfoPar Value) override { FCfg.InfoPar.SourceInfoPar = Value; }
    bool GetPlotNumDraw(TWinID Win) const override;
    bool SetPlotNumDraw(TWinID Win, bool Value) override;
    bool GetPlotLineDraw(TWinID Win) const override;
    bool SetPlotLineDraw(TWinID Win, bool Value) override;
    bool GetBuildingDraw(TWinID Win) const override;
    bool SetBuildingDraw(TWinID Win, bool Value) override;
    bool GetPlotAreaDraw(TWinID Win) const override;
    bool SetPlotAreaDraw(TWinID Win, bool Value) override;
    bool GetPlotSeleAreaDraw(TWinID Win) const override;
    bool SetPlotSeleAreaDraw(TWinID Win, bool Value) override;
    bool GetPlotNumIdent(TWinID Win) const override;
    bool SetPlotNumIdent(TWinID Win, bool Value) override;
    bool GetPlotLineIdent(TWinID Win) const override;
    bool SetPlotLineIdent(TWinID Win, bool Value) override;
    bool GetBuildingIdent(TWinID Win) const override;
    bool SetBuildingIdent(TWinID Win, bool Value) override;
    bool GetPlotAreaIdent(TWinID Win) const override;
    bool SetPlotAreaIdent(TWinID Win, bool Value) override;
    IObjLineCfgPtr GetLineAttr() const override { return FLineAttr; }
    IPileAttribCfgPtr GetBuildingAttr() const override { return FBuildingAttr; }
    IObjTextCfgPtr GetNumAttr() const override { return FNumAttr; }
    IPileAttribSeleCfgPtr GetSele() const override { return FSele; }
    tPercentPlot GetPercentPlot() const override { return FCfg.PercentPlot; }
    void SetPercentPlot(tPercentPlot Value) override { FCfg.PercentPlot = Value; }
    bool GetPlotAreaTypeDraw(int Type, TWinID Win) const override;
    bool SetPlotAreaTypeDraw(int Type, TWinID Win, bool Value) override;

    // The pages' builders and the tree's switches by item.
    void ConfigurationActivated(ICfgUniFrame& Frame);
    void NumConfigurationActivated(ICfgUniFrame& Frame);
    void LineConfigurationActivated(ICfgUniFrame& Frame);
    void BuildingConfigurationActivated(ICfgUniFrame& Frame);
    void PlotUtilizationConfigurationActivated(ICfgUniFrame& Frame);
    void AreaAttrUtilizationConfigurationActivated(ICfgAttrListFrame& Frame);
    void ShowUtilizationConfigurationActivated(ICfgDrawIdentTreeFrame& Frame);
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

protected:
    TLayerParCfg() : TSwitchedRecordCfg(ltPar) {}
    friend class TLayerConfig;
    void DoOnCreate() override;

private:
    // The switch of an item of the display tree; null for an item the
    // branch does not hold.
    TWindowCheck* WdaCheck(TWdaActionType ActionType, const IldItemPtr& Item);

    std::shared_ptr<TPileAttribCfg> FBuildingAttr;
    std::shared_ptr<TObjLineCfg> FLineAttr;
    std::shared_ptr<TObjTextCfg> FNumAttr;
    std::shared_ptr<TPileAttribSeleCfg> FSele;
};
