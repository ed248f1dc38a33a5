#pragma once
// TLayerDspCfg: the settings of the DSPS layer. Per map window it says
// whether the layer, each level and level group, each element type and the
// vertex marks are drawn and identified; it keeps the scale range, the
// render quality, the uniform ("mono") style that replaces every colour, a
// drawing style per level, a drawn flag per survey action (the check boxes
// of the action list) and whether an imported action takes its number as
// its registry number.
//
// Levels and groups come from the code lists "DspLevels" and "DspGroups" of
// the code table "DSPS_Code", actions from the DSPS layer the layer manager
// holds. Flags of levels and groups are kept by identifier and flags of
// actions by number, so they survive changes of both lists. Main thread only.
#include "kernel/base/services/LayerComm.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/HighLightedCfg.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/layers/PileLevelTree.h"
#include "kernel/layers/LayerCfgBase.h"

#include <QList>
#include <QString>
#include <array>
#include <memory>

class ICfgUniFrame;
class ICfgDrawIdentTreeFrame;
class ICfgAttrListFrame;

struct TDspCfgType
{
    TWindowCheck Draw{};
    TWindowCheck Ident{};
};

struct TDspCfgRec
{
    TMapScaleRange ScaleRange;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    TPileVerticesCfg Vertices;
    TLayerRenderQuality RenderQuality = lrqCommon;
    bool AutoEC = false;
    // Ascending; ActionsDraw as long, flag by flag.
    QList<int32_t> ActionsId;
    QList<bool> ActionsDraw;
    // The levels, then the groups (their count and order inside).
    TPileLevelTree Levels;
    std::array<TDspCfgType, 3> Types{};
    // Parallel to the levels of Levels.
    QList<TPileAttr> LevelStyle;
};

class TLayerDspCfg : public TSwitchedLayerCfg,
                     public virtual ILayerDspCfg,
                     public std::enable_shared_from_this<TLayerDspCfg>
{
public:
    static constexpr int32_t GroupOffset = TPileLevelTree::GroupOffset;
    static inline const QString LevelsCodeName = QStringLiteral("DspLevels");
    static inline const QString GroupsCodeName = QStringLiteral("DspGroups");

    static const TDspCfgRec& Defaults();
    static const TPileAttr& LevelStyleDefault();
    static const THighLightedCfgRec& MonoStyleDefault();

    // ---- the configuration base ---------------------------------------------
    TLayerRenderQuality GetRenderQuality() override { return FCfg.RenderQuality; }
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- ILayerDspCfg ---------------------------------------------------------
    bool GetTypeDraw(TPileType ElmType, TWinID WinId) override;
    bool GetTypeIdent(TPileType ElmType, TWinID WinId) override;
    bool GetLevelDraw(int32_t Level, TWinID WinId) override;
    bool GetLevelIdent(int32_t Level, TWinID WinId) override;
    TPileAttr GetLevelStyle(uint16_t Level) override;
    TMapScaleRange GetScaleRange() override { return FCfg.ScaleRange; }
    TPileVerticesCfg GetVertices() override { return FCfg.Vertices; }
    bool GetActionDraw(int32_t ActionId) override;
    std::shared_ptr<IHighLightedCfg> MonoStyle() override { return FMonoStyle; }
    QList<uint16_t> GetLevelDrawSequence(TWinID WinId) override;
    QList<uint16_t> GetLevelIdentSequence(TWinID WinId) override;
    QList<uint8_t> GetKindDrawSequence(TWinID WinId) override;
    QList<uint8_t> GetKindIdentSequence(TWinID WinId) override;
    void SetActionDraw(int32_t ActionId, bool Value) override;
    bool GetAutoEC() override { return FCfg.AutoEC; }
    int32_t ActionDrawCount() override;
    QString LevelName(uint16_t Level, const QString& Default, const QString& Separator, bool WithNumber,
                      bool LongName) override;
    int32_t GroupNumber(const QString& GroupName) override;
    void Update() override;

    // The record as it is (for the pages, the display branch and tests).
    const TDspCfgRec& Rec() const { return FCfg; }
    TDspCfgRec& Rec() { return FCfg; }
    const TPalette& Palette() const { return FPalette; }

    // The display branch's flags by item (see WDADefine).
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);
    // The switch an item stands for, of drawing or identification.
    TWindowCheck* ItemSwitch(const IldItem& Item, bool Draw);

    // The pages, filled when the user opens them.
    void ConfigurationActivated(ICfgUniFrame& Frame);
    void VerticesActivated(ICfgUniFrame& Frame);
    void LevelsConfigurationActivated(ICfgDrawIdentTreeFrame& Frame);
    void TypesConfigurationActivated(ICfgDrawIdentTreeFrame& Frame);
    void LevelStyleConfigurationActivated(ICfgAttrListFrame& Frame);

protected:
    TWindowCheck& DrawSwitches() override { return FCfg.Draw; }
    TWindowCheck& IdentSwitches() override { return FCfg.Ident; }
    TLayerDspCfg();
    friend class TLayerConfig;
    void DoOnCreate() override;

private:
    // The DSPS layer that the layer manager holds; null without one.
    static std::shared_ptr<ILayerDsps> DspLayer();
    void LoadActions(const IMapCfgStorage& Cfg, const QString& Section);
    void LoadLevels();
    int ActionIndex(int32_t ActionId) const;

    TDspCfgRec FCfg;
    std::shared_ptr<THighLightedCfg> FMonoStyle;
    TPalette FPalette;
};
