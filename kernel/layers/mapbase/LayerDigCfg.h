#pragma once
// TLayerDigCfg: the configuration of the map base. Per map window it says
// whether the layer, each attached file, each level and level group, each
// element type and the vertex marks are drawn and identified; it keeps the
// scale range, the render quality, the uniform ("mono") style that replaces
// every colour, and a drawing style per level. It also orders the levels and
// kinds for drawing and identification and names the levels.
//
// Levels and groups come from the code lists "DigLevels" and "DigGroups" of
// the table "DigCodeFile" in the map-base database; files from the layer's
// list of attached files. Flags of files, levels and groups are keyed by
// their identifiers, so they survive changes of both lists. Main thread only.
#include "kernel/base/services/LayerMapBase.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/HighLightedCfg.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/PileLevelTree.h"

#include <QList>
#include <QString>
#include <array>
#include <memory>

class ICfgUniFrame;
class ICfgDrawIdentTreeFrame;
class ICfgAttrListFrame;

struct TDigCfgFile
{
    int32_t Id = 0;
    QString Name;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
};

// A level or group entry: its full name is the groups and the level joined
// by "\".
using TDigCfgLevel = TPileLevelNode;

struct TDigCfgType
{
    TWindowCheck Draw{};
    TWindowCheck Ident{};
};

struct TDigCfgRec
{
    TMapScaleRange ScaleRange;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    TPileVerticesCfg Vertices;
    TLayerRenderQuality RenderQuality = lrqCommon;
    QList<TDigCfgFile> Files;
    // The levels ascending by number, then the groups ascending. A level the
    // code list does not hold is drawn and identified, and its default name
    // is numbered as any other.
    TPileLevelTree Levels{TPileLevelRules{true, true}};
    std::array<TDigCfgType, 3> Types{};
    // Parallel to the levels of Levels.
    QList<TPileAttr> LevelStyle;
};

class TLayerDigCfg : public TRecordLayerCfg<TDigCfgRec>,
                     public virtual ILayerDigCfg,
                     public std::enable_shared_from_this<TLayerDigCfg>
{
public:
    // The identifiers of groups are their numbers plus this; it also stands
    // for the top of the hierarchy as a parent.
    static constexpr int32_t GroupOffset = TPileLevelTree::GroupOffset;
    static inline const QString CodeTableName = QStringLiteral("DigCodeFile");
    static inline const QString LevelsCodeName = QStringLiteral("DigLevels");
    static inline const QString GroupsCodeName = QStringLiteral("DigGroups");

    static const TDigCfgRec& Defaults();
    static const TPileAttr& LevelStyleDefault();
    static const THighLightedCfgRec& MonoStyleDefault();

    // ---- TLayerConfig -----------------------------------------------------
    bool GetDraw(TWinID WinID) override;
    void SetDraw(TWinID WinID, bool Value) override;
    bool GetIdent(TWinID WinID) override;
    void SetIdent(TWinID WinID, bool Value) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- ILayerDigCfg -----------------------------------------------------
    bool GetTypeDraw(TPileType Type, TWinID WinID) override;
    bool GetTypeIdent(TPileType Type, TWinID WinID) override;
    bool GetLevelDraw(int32_t Level, TWinID WinID) override;
    bool GetLevelIdent(int32_t Level, TWinID WinID) override;
    TPileAttr GetLevelStyle(uint16_t Level) override;
    TMapScaleRange GetScaleRange() override { return FCfg.ScaleRange; }
    TPileVerticesCfg GetVertices() override { return FCfg.Vertices; }
    int GetFileIndex(const QString& TableName) override;
    bool GetFileDraw(int Index, TWinID WinID) override;
    bool GetFileIdent(int Index, TWinID WinID) override;
    std::shared_ptr<IHighLightedCfg> MonoStyle() override { return FMonoStyle; }
    QList<uint16_t> GetLevelDrawSequence(TWinID WinID) override;
    QList<uint16_t> GetLevelIdentSequence(TWinID WinID) override;
    QList<uint8_t> GetKindDrawSequence(TWinID WinID) override;
    QList<uint8_t> GetKindIdentSequence(TWinID WinID) override;
    QString LevelName(uint16_t Level, const QString& Default, const QString& Separator, bool LongName,
                      bool WithNumber) override;
    int GroupNumber(const QString& GroupName) override;
    void Update() override;

    // The position of the level or group entry of that identifier; -1.
    int LevelIndex(int32_t Id) const { return FCfg.Levels.Index(Id); }

    // The display branch's flags by item (see WDADefine).
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);
    // Groups (tag at least GroupOffset) first, then ascending tag.
    static int OnWdaCompare(const IldItemPtr& Item1, const IldItemPtr& Item2)
    {
        return TPileLevelTree::OnWdaCompare(Item1, Item2);
    }

    // The pages, filled when the user opens them.
    void ConfigurationActivated(ICfgUniFrame& Frame);
    void VerticesConfigurationActivated(ICfgUniFrame& Frame);
    void FilesConfigurationActivated(ICfgDrawIdentTreeFrame& Frame);
    void LevelsConfigurationActivated(ICfgDrawIdentTreeFrame& Frame);
    void TypesConfigurationActivated(ICfgDrawIdentTreeFrame& Frame);
    void LevelStyleConfigurationActivated(ICfgAttrListFrame& Frame);

protected:
    TLayerDigCfg();
    friend class TLayerConfig;
    void DoOnCreate() override;

private:
    // The map-base layer that the layer manager holds; null without one.
    static std::shared_ptr<ILayerDIG> DigLayer();
    // Reads the levels and groups of the code lists into FCfg.Levels.
    void LoadLevels();
    bool LevelFlag(int32_t Level, TWinID WinID, bool Ident) const;
    // The levels the layer's files hold.
    static QList<uint16_t> LayerLevels();

    std::shared_ptr<THighLightedCfg> FMonoStyle;
};
