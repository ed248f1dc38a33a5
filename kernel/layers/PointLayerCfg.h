#pragma once
// What the layers of point objects drawn from a pile as a symbol with a
// label beside it (the address points, the public lighting) keep alike in
// their per-user settings: in which map windows the layer draws and
// identifies, in which it draws the symbols and the labels, the scale
// range, the render quality, the display attributes of the symbol and of
// the label with their pages, and the layer's branch of the layer-display
// tree. Each layer names its keys, items and captions and adds its own
// settings; the stored forms are the layer's own. Main thread only.
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/forms/layer/ObjDisplayCfg.h"
#include "kernel/layers/LayerCfgBase.h"

#include <QStringList>

#include <memory>

class ICfgUniFrame;

struct TPointLayerDefaults
{
    TMapScaleRange ScaleRange;
    TWindowCheck Draw{};
    TWindowCheck Ident{};
    TWindowCheck SymbolDraw{};
    TWindowCheck LabelDraw{};
    TPointCfg Symbol;
    TTextCfg Label;
    TLayerRenderQuality RenderQuality = lrqCommon;
};

// The keys, item names and texts by which the layers differ.
struct TPointLayerNames
{
    QString MissingPileText;   // the tree's line when the pile is missing
    QString LabelDrawKey;      // the label's window switches
    QString LabelSub;          // the label attributes' subsection
    QString LayerItem;         // the tree's items
    QString SymbolItem;
    QString LabelItem;
    QString SymbolText;        // their texts
    QString LabelText;
    bool SubItemsIdent = true; // whether the symbol and label items offer identification
    QString SymbolAttributes;  // the attribute pages' captions
    QString LabelAttributes;
    QString SymbolDrawCaption; // the page's rows
    QString LabelDrawCaption;
    QStringList RenderQualities;
    int RenderQualityWidth = 0;
};

class TPointLayerCfg : public TSwitchedLayerCfg, public std::enable_shared_from_this<TPointLayerCfg>
{
public:
    // ---- ILayerConfig -----------------------------------------------------
    TLayerRenderQuality GetRenderQuality() override { return FRenderQuality; }
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void WDADefine(const std::shared_ptr<IldItem>& RootItem) override;
    // The default draw configuration of Table with the label's display and
    // the symbol's rotation mode: how the points drawn as objects look.
    void GetDrawCfg(const QString& SharingName, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override;

    // The layer's page: the common rows come from FillCommonRows and
    // FillRenderQualityRow, the layer places its own among them.
    virtual void ConfigurationActivated(ICfgUniFrame& Frame) = 0;
    bool WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID);
    void WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value);

protected:
    // Defaults and Names outlive the configuration (the layer's statics).
    TPointLayerCfg(TLayerType Type, const TPointLayerDefaults& Defaults, const TPointLayerNames& Names);
    // The defaults both layers share; Color is the symbol's and the label's.
    static void FillDefaults(TPointLayerDefaults& Defaults, TPaletteColor Color);

    void DoOnCreate() override;
    TWindowCheck& DrawSwitches() override { return FDraw; }
    TWindowCheck& IdentSwitches() override { return FIdent; }
    // The layer's own keys under Section, after the shared ones.
    virtual void LoadOwnKeys(const IMapCfgStorage& Cfg, const QString& Section) = 0;
    virtual void SaveOwnKeys(IMapCfgStorage& Cfg, const QString& Section) = 0;
    // Whether the tree shows the pile as missing instead of the symbol and
    // label items.
    virtual bool PileMissing() const = 0;

    // Rows 0 to 3: "Draw" and "Ident" side by side, the symbol's and the
    // label's switches, the scale range.
    void FillCommonRows(ICfgUniFrame& Frame) const;
    void FillRenderQualityRow(ICfgUniFrame& Frame, int Row) const;

    TMapScaleRange ScaleRange() const { return FScaleRange; }
    void SetScaleRangeValue(const TMapScaleRange& Value) { FScaleRange = Value; }
    bool SymbolDrawn(TWinID WinID) const;
    void SetSymbolDrawn(TWinID WinID, bool Value);
    bool LabelDrawn(TWinID WinID) const;
    void SetLabelDrawn(TWinID WinID, bool Value);
    std::shared_ptr<TObjPointCfg> SymbolCfg() const { return FSymbolCfg; }
    std::shared_ptr<TObjTextCfg> LabelCfg() const { return FLabelCfg; }

private:
    // The window switch an item of the tree stands for; null for none.
    TWindowCheck* DrawCheckOf(const IldItemPtr& Item);

    const TPointLayerDefaults& FDefaults;
    const TPointLayerNames& FNames;
    TMapScaleRange FScaleRange;
    TWindowCheck FDraw{};
    TWindowCheck FIdent{};
    TWindowCheck FSymbolDraw{};
    TWindowCheck FLabelDraw{};
    std::shared_ptr<TObjPointCfg> FSymbolCfg;
    std::shared_ptr<TObjTextCfg> FLabelCfg;
    TLayerRenderQuality FRenderQuality = lrqCommon;
};

// The settings the layers' own interfaces (TIntf) name alike.
template <class TIntf>
class TPointLayerCfgOf : public TPointLayerCfg, public virtual TIntf
{
public:
    TMapScaleRange GetScaleRange() const override { return ScaleRange(); }
    void SetScaleRange(const TMapScaleRange& Value) override { SetScaleRangeValue(Value); }
    bool GetSymbolDraw(TWinID WinID) const override { return SymbolDrawn(WinID); }
    void SetSymbolDraw(TWinID WinID, bool Value) override { SetSymbolDrawn(WinID, Value); }
    std::shared_ptr<IObjPointCfg> Symbol() const override { return SymbolCfg(); }

protected:
    using TPointLayerCfg::TPointLayerCfg;
};
