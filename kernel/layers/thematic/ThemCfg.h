#pragma once
// The configuration of a thematic area layer (water, green areas): per map
// window whether the layer is drawn, identified and labelled and which of its
// three level types are drawn; the scale range, the render quality, the fill
// styles and one label style per level type. The layers differ only in their
// table (TThemCfgTable): the level types with their keys, captions and label
// defaults, the area styles with their sub-sections and defaults, and the
// text of the missing-pile item of the display tree.
//
// A section that holds "SymbolScale" was written by an older version whose
// label heights meant something else: after loading, the heights go back to
// their defaults. The key is never written. Main thread only.
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/forms/layer/ObjDisplayCfg.h"
#include "kernel/layers/LayerCfgBase.h"

#include <QList>
#include <QString>
#include <array>
#include <memory>

class ICfgUniFrame;
class ILayerThemPile;
class ILayerThemArea;

constexpr int ThemLevelTypeCount = 3;


struct TThemLevelType
{
    QString Key;              // "River": the tree item and "Draw" + Key
    QString Caption;          // "Říční toky"
    QString LabelDescription; // "říčních toků": the label page "Popisky " + this
    TTextCfg Label;           // the default label style
};

struct TThemAreaStyle
{
    QString Sub;         // the sub-section: "AttribG"
    QString Description; // the last part of the page's tree path
    TAreaCfg Default;
};

struct TThemCfgTable
{
    TLayerType Type = ltNone;
    std::array<TThemLevelType, ThemLevelTypeCount> LevelTypes;
    // Water: two level styles; green: one per level type.
    QList<TThemAreaStyle> AreaStyles;
    // The area style of a level type is loaded and saved beside its label.
    bool AreaPerType = false;
    QString PileMissingText;
};

struct TThemCfgRec
{
    TMapScaleRange ScaleRange;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    TWindowCheck LabelDraw{};
    std::array<TWindowCheck, ThemLevelTypeCount> LevelDraw{};
    TLayerRenderQuality RenderQuality = lrqCommon;
    friend bool operator==(const TThemCfgRec&, const TThemCfgRec&) = default;
};

class ILayerThemCfg : public virtual ILayerConfig
{
public:
    virtual TMapScaleRange GetScaleRange() = 0;
    virtual void SetScaleRange(const TMapScaleRange& Value) = 0;
    virtual bool GetLabelDraw(TWinID WinID) = 0;
    virtual void SetLabelDraw(TWinID WinID, bool Value) = 0;
    virtual bool GetLevelDraw(TWinID WinID, int LevelType) = 0;
    virtual void SetLevelDraw(TWinID WinID, int LevelType, bool Value) = 0;
    // The style objects themselves, not copies; null for a number outside.
    virtual IObjAreaCfgPtr GetDisplay(int Style) = 0;
    virtual IObjTextCfgPtr GetLabelDisplay(int LevelType) = 0;
};
using ILayerThemCfgPtr = std::shared_ptr<ILayerThemCfg>;

class TLayerThemCfg : public TSwitchedRecordCfg<TThemCfgRec>,
                      public virtual ILayerThemCfg,
                      public std::enable_shared_from_this<TLayerThemCfg>
{
public:
    static inline const QString SymbolScaleKey = QStringLiteral("SymbolScale");

    const TThemCfgTable& Table() const { return FTable; }
    static TThemCfgRec Defaults();

    // ---- TLayerConfig -----------------------------------------------------
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // ---- ILayerThemCfg ----------------------------------------------------
    TMapScaleRange GetScaleRange() override { return FCfg.ScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) override { FCfg.ScaleRange = Value; }
    bool GetLabelDraw(TWinID WinID) override;
    void SetLabelDraw(TWinID WinID, bool Value) override;
    bool GetLevelDraw(TWinID WinID, int LevelType) override;
    void SetLevelDraw(TWinID WinID, int LevelType, bool Value) override;
    IObjAreaCfgPtr GetDisplay(int Style) override;
    IObjTextCfgPtr GetLabelDisplay(int LevelType) override;


    void ConfigurationActivated(ICfgUniFrame& Frame);
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

protected:
    explicit TLayerThemCfg(const TThemCfgTable& Table);
    friend class TLayerConfig;
    void DoOnCreate() override;
    // The layer this configuration belongs to, through the layer manager;
    // null without one.
    virtual std::shared_ptr<ILayerThemPile> Layer() const = 0;

private:
    // The level type of a tree item's name; -1 for none.
    int LevelTypeOfItem(const QString& Name) const;
    void LoadAreaStyle(const IMapCfgStoragePtr& Cfg, const QString& Section, int Style);
    void SaveAreaStyle(const IMapCfgStoragePtr& Cfg, const QString& Section, int Style);

    const TThemCfgTable& FTable;
    QList<std::shared_ptr<TObjAreaCfg>> FDisplay;
    QList<std::shared_ptr<TObjTextCfg>> FLabel;
};

// The water levels: type (L - 20) mod 3, style 0 for 20 to 22, 1 above.
enum TWtrLevelType { wltRiver, wltBrook, wltLake };
enum TWtrLevelStyle { wlsGround, wlsUnderground };
constexpr uint16_t WtrFirstLevel = 20;
constexpr uint16_t WtrLastLevel = 25;

class TLayerWtrCfg : public TLayerThemCfg
{
public:
    static const TThemCfgTable& WtrTable();
    static int LevelType(uint16_t Level) { return (Level - WtrFirstLevel) % 3; }
    static int LevelStyle(uint16_t Level) { return Level <= 22 ? wlsGround : wlsUnderground; }

protected:
    TLayerWtrCfg() : TLayerThemCfg(WtrTable()) {}
    friend class TLayerConfig;
    std::shared_ptr<ILayerThemPile> Layer() const override;
};

// The green levels: one per type, 10, 11 and 12.
enum TGrnLevelType { gltForest, gltGreenery, gltSoil };
constexpr uint16_t GrnFirstLevel = 10;
constexpr uint16_t GrnLastLevel = 12;

class TLayerGrnCfg : public TLayerThemCfg
{
public:
    static const TThemCfgTable& GrnTable();

protected:
    TLayerGrnCfg() : TLayerThemCfg(GrnTable()) {}
    friend class TLayerConfig;
    std::shared_ptr<ILayerThemPile> Layer() const override;
};
