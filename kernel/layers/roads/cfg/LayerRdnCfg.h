#pragma once
// TLayerRdnCfg: the configuration of the road-network layer ("Silniční
// síť", section "Layers\RDN"). It says in which map windows the layer, its
// road laps (line, label, stationing, direction arrows) and its junctions
// (symbol, label) are drawn or identified; the scale ranges; the arrow
// size; the render quality; and the line display of each road class, the
// point display of each junction character and the three text displays. It
// loads and saves itself under the layer's section, registers its
// configuration pages and adds the layer's branch of the layer-display tree.
//
// Main thread only.
#include "kernel/base/DisplayTypes.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/forms/layer/ObjDisplayCfg.h"
#include "kernel/layers/networks/NetCfg.h"
#include "kernel/layers/roads/RoadTypes.h"

#include <QString>
#include <array>
#include <memory>

class ICfgUniFrame;
class ILayerRdn;

// The plain settings of the configuration.
struct TLayerRdnCfgRec
{
    TLayerRenderQuality RenderQuality = lrqCommon;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    TWindowCheck RoadLapDraw{};
    TWindowCheck RoadLapIdent{};
    TWindowCheck RoadLapLineDraw{};
    TWindowCheck RoadLapLabelDraw{};
    TWindowCheck RoadLapStatDraw{};
    TWindowCheck RoadLapArrowDraw{};
    TMapScaleRange RoadLapLineScaleRange;
    TMapScaleRange RoadLapLabelScaleRange;
    TMapSize RoadLapArrowSize;
    TWindowCheck JunctionDraw{};
    TWindowCheck JunctionIdent{};
    TWindowCheck JunctionSymbolDraw{};
    TWindowCheck JunctionLabelDraw{};
    TMapScaleRange JunctionSymbolScaleRange;
    TMapScaleRange JunctionLabelScaleRange;
    friend bool operator==(const TLayerRdnCfgRec&, const TLayerRdnCfgRec&) = default;
};

// What the road-network layer asks its configuration while drawing and
// identifying. The display accessors hand out the configuration's own
// display objects: a change through them is a change of the configuration.
class ILayerRdnCfg : public virtual ILayerConfig
{
public:
    virtual IObjPointCfgPtr JunctionDisplay(TJunctionCharacter Character) const = 0;
    virtual bool JunctionDraw(TWinID WinID) const = 0;
    virtual bool JunctionIdent(TWinID WinID) const = 0;
    virtual bool JunctionSymbolDraw(TWinID WinID) const = 0;
    virtual IObjTextCfgPtr JunctionLabelDisplay() const = 0;
    virtual bool JunctionLabelDraw(TWinID WinID) const = 0;
    virtual TMapScaleRange JunctionLabelScaleRange() const = 0;
    virtual TMapScaleRange JunctionSymbolScaleRange() const = 0;
    virtual bool RoadlapDraw(TWinID WinID) const = 0;
    virtual bool RoadlapIdent(TWinID WinID) const = 0;
    virtual bool RoadlapLineDraw(TWinID WinID) const = 0;
    virtual TMapScaleRange RoadlapLineScaleRange() const = 0;
    virtual IObjTextCfgPtr RoadlapStatDisplay() const = 0;
    virtual bool RoadlapStatDraw(TWinID WinID) const = 0;
    virtual bool RoadlapArrowDraw(TWinID WinID) const = 0;
    virtual IObjTextCfgPtr RoadlapLabelDisplay() const = 0;
    virtual bool RoadlapLabelDraw(TWinID WinID) const = 0;
    virtual TMapScaleRange RoadlapLabelScaleRange() const = 0;
    virtual IObjLineCfgPtr RoadlapDisplay(TRoadClass Class) const = 0;
    virtual TMapSize RoadlapRoadLapArrowSize() const = 0;
};
using ILayerRdnCfgPtr = std::shared_ptr<ILayerRdnCfg>;

class TLayerRdnCfg : public TLayerConfig, public ILayerRdnCfg, public std::enable_shared_from_this<TLayerRdnCfg>
{
public:
    // Made through TLayerConfig::Create<TLayerRdnCfg>().
    TLayerRdnCfg();

    // The defaults of the stored keys, as an empty store gives them.
    static TLayerRdnCfgRec DefaultRec();

    // ---- ILayerConfig ----------------------------------------------------------------
    bool GetDraw(TWinID WinID) override { return flag(FCfg.Draw, WinID); }
    void SetDraw(TWinID WinID, bool Value) override;
    bool GetIdent(TWinID WinID) override { return flag(FCfg.Ident, WinID); }
    void SetIdent(TWinID WinID, bool Value) override;
    TLayerRenderQuality GetRenderQuality() override { return FCfg.RenderQuality; }
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- ILayerRdnCfg ------------------------------------------------------------------
    IObjPointCfgPtr JunctionDisplay(TJunctionCharacter Character) const override;
    bool JunctionDraw(TWinID WinID) const override { return flag(FCfg.JunctionDraw, WinID); }
    bool JunctionIdent(TWinID WinID) const override { return flag(FCfg.JunctionIdent, WinID); }
    bool JunctionSymbolDraw(TWinID WinID) const override { return flag(FCfg.JunctionSymbolDraw, WinID); }
    IObjTextCfgPtr JunctionLabelDisplay() const override { return FJunctionLabelDisplay; }
    bool JunctionLabelDraw(TWinID WinID) const override { return flag(FCfg.JunctionLabelDraw, WinID); }
    TMapScaleRange JunctionLabelScaleRange() const override { return FCfg.JunctionLabelScaleRange; }
    TMapScaleRange JunctionSymbolScaleRange() const override { return FCfg.JunctionSymbolScaleRange; }
    bool RoadlapDraw(TWinID WinID) const override { return flag(FCfg.RoadLapDraw, WinID); }
    bool RoadlapIdent(TWinID WinID) const override { return flag(FCfg.RoadLapIdent, WinID); }
    bool RoadlapLineDraw(TWinID WinID) const override { return flag(FCfg.RoadLapLineDraw, WinID); }
    TMapScaleRange RoadlapLineScaleRange() const override { return FCfg.RoadLapLineScaleRange; }
    IObjTextCfgPtr RoadlapStatDisplay() const override { return FRoadlapStatDisplay; }
    bool RoadlapStatDraw(TWinID WinID) const override { return flag(FCfg.RoadLapStatDraw, WinID); }
    bool RoadlapArrowDraw(TWinID WinID) const override { return flag(FCfg.RoadLapArrowDraw, WinID); }
    IObjTextCfgPtr RoadlapLabelDisplay() const override { return FRoadlapLabelDisplay; }
    bool RoadlapLabelDraw(TWinID WinID) const override { return flag(FCfg.RoadLapLabelDraw, WinID); }
    TMapScaleRange RoadlapLabelScaleRange() const override { return FCfg.RoadLapLabelScaleRange; }
    IObjLineCfgPtr RoadlapDisplay(TRoadClass Class) const override;
    TMapSize RoadlapRoadLapArrowSize() const override { return FCfg.RoadLapArrowSize; }

    const TLayerRdnCfgRec& Rec() const { return FCfg; }

    // ---- the configuration pages ------------------------------------------------------
    void ConfigurationActivated(ICfgUniFrame& Frame) const;
    void RoadlapConfigurationActivated(ICfgUniFrame& Frame) const;
    void JunctionConfigurationActivated(ICfgUniFrame& Frame) const;

    // ---- the layer display tree --------------------------------------------------------
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

protected:
    void DoOnCreate() override;

private:
    static std::shared_ptr<ILayerRdn> rdnLayer();
    static bool flag(const TWindowCheck& Check, TWinID WinID) { return netcfg::Flag(Check, WinID); }
    // The window check an item's switch of that kind stands for; null for
    // another name or kind.
    TWindowCheck* itemCheck(TWdaActionType ActionType, const IldItemPtr& Item);

    TLayerRdnCfgRec FCfg;
    std::array<IObjLineCfgPtr, RdnRoadClassCount> FRoadlapDisplay;
    IObjTextCfgPtr FRoadlapLabelDisplay;
    IObjTextCfgPtr FRoadlapStatDisplay;
    std::array<IObjPointCfgPtr, JunctionCharacterCount> FJunctionDisplay;
    IObjTextCfgPtr FJunctionLabelDisplay;
};
using TLayerRdnCfgPtr = std::shared_ptr<TLayerRdnCfg>;
