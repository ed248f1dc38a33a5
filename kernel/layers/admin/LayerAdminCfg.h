#pragma once
// The per-user settings of the region, district and municipality layers:
// per map window whether the layer and each of its parts draw and identify,
// the view-scale range, the render quality, the line and label looks and
// (municipalities) which area stands for a municipality with extended powers
// when one is picked. Loaded and saved under the layer's section, offered on
// the layer's configuration page with the attribute pages under it, and as
// the layer's branch of the layer display tree.
//
// The three are one class over a table of their switches, attribute sets,
// page rows and tree items (TAdminCfgDef); each adds its interface's
// getters. Main thread only.
#include "kernel/base/services/LayerBackground.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/forms/layer/ObjDisplayCfg.h"

#include <QList>
#include <functional>
#include <memory>

class ICfgUniFrame;

// Which object stands for a municipality with extended powers picked in
// the browser: always its own area, or the extended-powers area.
enum TLocalizationMode : uint8_t { lmVillage, lmAuto };

// What the configuration of an area layer of one level answers (the
// regions, the townships, the cadastral areas and the city districts): its
// scale range, its boundary look and whether its boundaries and labels draw.
class ILayerAreaLevelCfg : public virtual ILayerConfig
{
public:
    virtual TMapScaleRange GetScaleRange() = 0;
    virtual IObjLineCfgPtr GetDisplay() = 0;
    virtual bool GetBorderDraw(TWinID WinID) = 0;
    virtual bool GetLabelDraw(TWinID WinID) = 0;
};

class ILayerRegCfg : public virtual ILayerAreaLevelCfg
{
public:
    virtual IObjTextCfgPtr GetLabel() = 0;
};

class ILayerTwsCfg : public virtual ILayerAreaLevelCfg
{
public:
    virtual IObjTextCfgPtr GetLabel() = 0;
};

class ILayerVlgCfg : public virtual ILayerConfig
{
public:
    virtual TMapScaleRange GetScaleRange() = 0;
    virtual bool GetVillageEcDraw(TWinID WinID) = 0;
    virtual bool GetVillageEcBorderDraw(TWinID WinID) = 0;
    virtual bool GetVillageEcLabelDraw(TWinID WinID) = 0;
    virtual bool GetVillageEcIdent(TWinID WinID) = 0;
    virtual bool GetVillageDraw(TWinID WinID) = 0;
    virtual bool GetVillageLabelDraw(TWinID WinID) = 0;
    virtual bool GetVillageBorderDraw(TWinID WinID) = 0;
    virtual bool GetVillageIdent(TWinID WinID) = 0;
    virtual IObjLineCfgPtr GetDisplayVillageEC() = 0;
    virtual IObjLineCfgPtr GetDisplayVillage() = 0;
    virtual IObjTextCfgPtr GetVillageEcLabel() = 0;
    virtual IObjTextCfgPtr GetVillageLabel() = 0;
    virtual TLocalizationMode GetLocalizationMode() = 0;
};

// One window-check key with its default (every window alike) and its
// editor on the page.
struct TAdminCheckDef
{
    QString Key;
    bool Default;
    QString Caption;
    int Row;
    int Column;
};

// One attribute set in the subsection Sub, its page under the description
// followed by "\" and Page (texts also captioned Caption).
struct TAdminLineDef
{
    QString Sub;
    TLineCfg Default;
    QString Page;
};
struct TAdminTextDef
{
    QString Sub;
    TTextCfg Default;
    QString Page;
    QString Caption;
    // The editors its page leaves out.
    TObjTextHidden Hidden{};
};

// One item of the display tree under "Layer": its name and text, the item
// it hangs under (-1 for "Layer"), the checks its draw and identification
// switches stand for (-1 for none) and whether it shows the latter.
struct TAdminItemDef
{
    QString Name;
    QString Text;
    int Parent;
    int DrawCheck;
    int IdentCheck;
    bool IdentVisible;
};

struct TAdminCfgDef
{
    TLayerType Layer;
    TMapScaleRange ScaleRange;
    QList<TAdminCheckDef> Checks;
    // The checks of the layer's own "Draw" and "Ident".
    int DrawCheck;
    int IdentCheck;
    QList<TAdminLineDef> Lines;
    QList<TAdminTextDef> Texts;
    QList<TAdminItemDef> Items;
    // Page rows of the scale range, the localization mode (-1 for none)
    // and the render quality.
    int ScaleRangeRow;
    int LocalizationRow;
    int RenderQualityRow;
    // The pile table the tree's error item names when it is missing.
    QString PileTable;
    // Whether the layer of the manager has its pile table.
    std::function<bool()> PileExists;
};

class TAdminLayerCfg : public TLayerConfig, public std::enable_shared_from_this<TAdminLayerCfg>
{
public:
    static inline const QString LayerItem = QStringLiteral("Layer");
    // A layer of one level: the checks "Draw", "BorderDraw", "LabelDraw" and
    // "Ident", one line look "Display" and one label look "Label", the tree
    // items "Border" and "Label". PileExists says whether the manager's
    // layer has its pile table.
    static TAdminCfgDef OneLevel(TLayerType Layer, const TMapScaleRange& ScaleRange, const TLineCfg& Line,
                                 const TTextCfg& Text, const QString& PileTable, std::function<bool()> PileExists);
    // The label look of the areas' names: Arial of Height (dynamic units),
    // centred on the area, turned with it, in Color.
    static TTextCfg Label(double Height, TPaletteColor Color);

    const TAdminCfgDef& Def() const { return FDef; }

    bool GetDraw(TWinID WinID) override { return Check(FDef.DrawCheck, WinID); }
    void SetDraw(TWinID WinID, bool Value) override { SetCheck(FDef.DrawCheck, WinID, Value); }
    bool GetIdent(TWinID WinID) override { return Check(FDef.IdentCheck, WinID); }
    void SetIdent(TWinID WinID, bool Value) override { SetCheck(FDef.IdentCheck, WinID, Value); }
    TLayerRenderQuality GetRenderQuality() override { return FRenderQuality; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;

    // The check of index Index for the window; False for a bad index or window.
    bool Check(int Index, TWinID WinID) const;
    void SetCheck(int Index, TWinID WinID, bool Value);
    TMapScaleRange ScaleRange() const { return FScaleRange; }
    void SetScaleRange(const TMapScaleRange& Value) { FScaleRange = Value; }
    TLocalizationMode LocalizationMode() const { return FLocalizationMode; }
    void SetLocalizationMode(TLocalizationMode Value) { FLocalizationMode = Value; }
    const std::shared_ptr<TObjLineCfg>& Line(int Index) const { return FLines[Index]; }
    const std::shared_ptr<TObjTextCfg>& Text(int Index) const { return FTexts[Index]; }

    // The page's filler and the tree's switches by item.
    void ConfigurationActivated(ICfgUniFrame& Frame);
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

protected:
    explicit TAdminLayerCfg(TAdminCfgDef Def);
    friend class TLayerConfig;
    void DoOnCreate() override;

private:
    // The check an item's switch of that kind stands for; -1 for none.
    int ItemCheck(TWdaActionType ActionType, const IldItemPtr& Item) const;

    TAdminCfgDef FDef;
    TMapScaleRange FScaleRange;
    TLayerRenderQuality FRenderQuality = lrqCommon;
    TLocalizationMode FLocalizationMode = lmVillage;
    QList<TWindowCheck> FChecks;
    QList<std::shared_ptr<TObjLineCfg>> FLines;
    QList<std::shared_ptr<TObjTextCfg>> FTexts;
};

// The getters of a layer of one level (the settings of OneLevel): the
// region, district, area-of-influence, cadastral-area and city-district
// layers. Their interfaces name the label look differently, so each adds
// its own getter of Text(0).
template <class TIntf>
class TOneLevelCfg : public TAdminLayerCfg, public virtual TIntf
{
public:
    enum { ckDraw, ckBorderDraw, ckLabelDraw, ckIdent };

    TMapScaleRange GetScaleRange() override { return ScaleRange(); }
    IObjLineCfgPtr GetDisplay() override { return Line(0); }
    bool GetBorderDraw(TWinID WinID) override { return Check(ckBorderDraw, WinID); }
    bool GetLabelDraw(TWinID WinID) override { return Check(ckLabelDraw, WinID); }

protected:
    explicit TOneLevelCfg(TAdminCfgDef Def) : TAdminLayerCfg(std::move(Def)) {}
};

// A one-level layer whose interface calls its label look GetLabelDisplay.
template <class TIntf>
class TLayerAreaCfg : public TOneLevelCfg<TIntf>
{
public:
    IObjTextCfgPtr GetLabelDisplay() override { return this->Text(0); }

protected:
    explicit TLayerAreaCfg(TAdminCfgDef Def) : TOneLevelCfg<TIntf>(std::move(Def)) {}
};

class TLayerRegCfg : public TOneLevelCfg<ILayerRegCfg>
{
public:
    static const TAdminCfgDef& Definition();
    static std::shared_ptr<TLayerRegCfg> Create() { return TLayerConfig::Create<TLayerRegCfg>(); }
    IObjTextCfgPtr GetLabel() override { return Text(0); }

protected:
    TLayerRegCfg() : TOneLevelCfg(Definition()) {}
    friend class TLayerConfig;
};

class TLayerTwsCfg : public TOneLevelCfg<ILayerTwsCfg>
{
public:
    static const TAdminCfgDef& Definition();
    static std::shared_ptr<TLayerTwsCfg> Create() { return TLayerConfig::Create<TLayerTwsCfg>(); }
    IObjTextCfgPtr GetLabel() override { return Text(0); }

protected:
    TLayerTwsCfg() : TOneLevelCfg(Definition()) {}
    friend class TLayerConfig;
};

class TLayerVlgCfg : public TAdminLayerCfg, public virtual ILayerVlgCfg
{
public:
    enum {
        ckDraw, ckIdent, ckEcDraw, ckEcBorderDraw, ckEcLabelDraw, ckEcIdent, ckVillageDraw, ckVillageBorderDraw,
        ckVillageLabelDraw, ckVillageIdent
    };
    enum { lnEC, lnVillage };
    enum { txEC, txVillage };
    static const TAdminCfgDef& Definition();
    static std::shared_ptr<TLayerVlgCfg> Create() { return TLayerConfig::Create<TLayerVlgCfg>(); }

    TMapScaleRange GetScaleRange() override { return ScaleRange(); }
    bool GetVillageEcDraw(TWinID WinID) override { return Check(ckEcDraw, WinID); }
    bool GetVillageEcBorderDraw(TWinID WinID) override { return Check(ckEcBorderDraw, WinID); }
    bool GetVillageEcLabelDraw(TWinID WinID) override { return Check(ckEcLabelDraw, WinID); }
    bool GetVillageEcIdent(TWinID WinID) override { return Check(ckEcIdent, WinID); }
    bool GetVillageDraw(TWinID WinID) override { return Check(ckVillageDraw, WinID); }
    bool GetVillageLabelDraw(TWinID WinID) override { return Check(ckVillageLabelDraw, WinID); }
    bool GetVillageBorderDraw(TWinID WinID) override { return Check(ckVillageBorderDraw, WinID); }
    bool GetVillageIdent(TWinID WinID) override { return Check(ckVillageIdent, WinID); }
    IObjLineCfgPtr GetDisplayVillageEC() override { return Line(lnEC); }
    IObjLineCfgPtr GetDisplayVillage() override { return Line(lnVillage); }
    IObjTextCfgPtr GetVillageEcLabel() override { return Text(txEC); }
    IObjTextCfgPtr GetVillageLabel() override { return Text(txVillage); }
    TLocalizationMode GetLocalizationMode() override { return LocalizationMode(); }

protected:
    TLayerVlgCfg() : TAdminLayerCfg(Definition()) {}
    friend class TLayerConfig;
};
