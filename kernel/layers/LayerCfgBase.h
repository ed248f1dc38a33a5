#pragma once
// What the layers' per-user configurations store alike: the names of the
// keys every layer writes ("Draw", "Ident", "ScaleRange", "RenderQuality"),
// the section of a part of the configuration, the switch of every map window,
// the render quality as read and offered, the layer's item of the display
// tree with the red row of a missing pile and, for a configuration that keeps
// its "Draw" and "Ident" switches in its own record, the answers of
// ILayerConfig over them. Main thread only.
#include "kernel/base/WindowChecks.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/forms/layer/LayerConfig.h"
#include "kernel/objects/GrfTypes.h"

#include <QString>
#include <memory>
#include <utility>

namespace layercfg {

inline const QString DrawKey = QStringLiteral("Draw");
inline const QString IdentKey = QStringLiteral("Ident");
inline const QString ScaleRangeKey = QStringLiteral("ScaleRange");
inline const QString RenderQualityKey = QStringLiteral("RenderQuality");
inline constexpr TWindowCheck AllWindows = {true, true, true, true};

// Section\Sub, also for an empty Sub (unlike CfgKeySection): the layers
// have always stored their parts so.
inline QString sub(const QString& Section, const QString& Sub)
{
    return Section + QLatin1Char('\\') + Sub;
}

// "RenderQuality" of Section; Default for a value out of range.
inline TLayerRenderQuality ReadRenderQuality(const IMapCfgStorage& Cfg, const QString& Section,
                                             TLayerRenderQuality Default)
{
    const uint8_t quality = Cfg.ReadByte(Section, RenderQualityKey, uint8_t(Default));
    return quality <= lrqBest ? TLayerRenderQuality(quality) : Default;
}

// The page's row "Kvalita kresby".
inline void RenderQualityRow(ICfgUniFrame& Frame, int Row, TLayerRenderQuality Default)
{
    Frame.Combo(Row, 0, RenderQualityKey, QStringLiteral("Kvalita kresby"), QString(),
                {LayerRenderQualityNames[0], LayerRenderQualityNames[1], LayerRenderQualityNames[2]}, 80, Default);
}

// The page's first rows: the window switches "Kreslení" and "Identifikace"
// side by side, then "Zobrazovat v rozsahu".
inline void SwitchAndRangeRows(ICfgUniFrame& Frame, bool DrawDefault, bool IdentDefault, const TMapScaleRange& Range)
{
    Frame.WindowCheck(0, 0, DrawKey, QStringLiteral("Kreslení"), QString(), DrawDefault);
    Frame.WindowCheck(0, 1, IdentKey, QStringLiteral("Identifikace"), QString(), IdentDefault);
    Frame.ScaleRange(1, 0, ScaleRangeKey, QStringLiteral("Zobrazovat v rozsahu"), QString(), Range);
}

// The display tree's answers of a configuration whose items stand for
// window switches: Switch gives an item's switch of drawing (its second
// argument true) or of identification, null for an item without one.
template <class TSwitchOf>
bool LoadItemSwitch(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, TSwitchOf&& Switch)
{
    if (!Item || (ActionType != atDraw && ActionType != atIdent))
        return false;
    const TWindowCheck* check = Switch(*Item, ActionType == atDraw);
    return check && WindowChecked(*check, WinID);
}
template <class TSwitchOf>
void SaveItemSwitch(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value, TSwitchOf&& Switch)
{
    if (!Item || (ActionType != atDraw && ActionType != atIdent))
        return;
    if (TWindowCheck* check = Switch(*Item, ActionType == atDraw))
        SetWindowChecked(*check, WinID, Value);
}

// Makes Item the layer's item of the display tree: bold, movable, opening
// Section's page.
inline IldItemPtr LayerItemStyle(const IldItemPtr& Item, const QString& Section)
{
    Item->SetTextStyle({fsBold});
    Item->SetChangeOrderEnabled(true);
    Item->SetCfgFrame(Section);
    return Item;
}

// The layer's item of the display tree: named "Layer", the kind's sign as
// tag and its caption as text, drawn, identified with IdentVisible.
inline IldItemPtr AddLayerItem(const TWdaValueItems& Items, const IldItemPtr& Root, TLayerType Type,
                               bool IdentVisible, const QString& Section)
{
    return LayerItemStyle(Items.Add(Root, QStringLiteral("Layer"), LayerTypeSigns[Type], LayerTypeCaptions[Type],
                                    true, IdentVisible),
                          Section);
}

// The red row under the layer's item that says its pile is not there (the
// layer then shows no parts); Tag as the layers have always given it.
inline void AddPileMissingItem(const IldItemPtr& LayerItem, const QString& Text, const QVariant& Tag = QVariant())
{
    const IldItemPtr missing = LayerItem->AddItem(QString(), Tag);
    missing->SetText(Text);
    missing->SetTextColor(0xFFFF0000u);
    missing->SetTextStyle({fsItalic});
    missing->SetDrawVisible(false);
    missing->SetIdentVisible(false);
    missing->SetActiveVisible(false);
}

// Registers the layer's one page under Section: Self's
// ConfigurationActivated fills it while Self lives.
template <class TSelf>
void RegisterPage(TSelf& Self, ICfgReg& Cfg, const QString& Section, const QString& Description,
                  const QString& Caption)
{
    const std::weak_ptr<TSelf> self = Self.weak_from_this();
    Cfg.RegisterFrame(Section, Description,
                      TOnActivateCfgUniFrame([self](ICfgUniFrame& Frame) {
                          if (const auto cfg = self.lock())
                              cfg->ConfigurationActivated(Frame);
                      }),
                      Caption);
}

// The layers' opaque Arial label of Height, placed by Justification, turned
// by Rotation, in Color and moved by MoveX, MoveY.
inline TTextCfg ArialLabel(TMapSize Height, TJustification Justification, TSymbolRotation Rotation,
                           TPaletteColor Color, double MoveX = 0, double MoveY = 0)
{
    TTextCfg t;
    t.FontName = QStringLiteral("Arial");
    t.Height = Height;
    t.Justification = Justification;
    t.Rotation = Rotation;
    t.MoveY = MoveY;
    t.MoveX = MoveX;
    t.Color = Color;
    t.Opacity = 255;
    return t;
}

} // namespace layercfg

// A configuration whose "Draw" and "Ident" switches of the map windows sit
// in its own record: it names them, the base answers for them.
class TSwitchedLayerCfg : public TLayerConfig
{
public:
    bool GetDraw(TWinID WinID) override { return WindowChecked(DrawSwitches(), WinID); }
    void SetDraw(TWinID WinID, bool Value) override { SetWindowChecked(DrawSwitches(), WinID, Value); }
    bool GetIdent(TWinID WinID) override { return WindowChecked(IdentSwitches(), WinID); }
    void SetIdent(TWinID WinID, bool Value) override { SetWindowChecked(IdentSwitches(), WinID, Value); }

protected:
    using TLayerConfig::TLayerConfig;
    virtual TWindowCheck& DrawSwitches() = 0;
    virtual TWindowCheck& IdentSwitches() = 0;
};

// A configuration whose settings sit in one record (FCfg) that names the
// render quality: the record answers for it and is open to the pages, the
// display tree and tests as it is.
template <class TRec, class TBase = TLayerConfig>
class TRecordLayerCfg : public TBase
{
public:
    TLayerRenderQuality GetRenderQuality() override { return FCfg.RenderQuality; }
    const TRec& Rec() const { return FCfg; }
    TRec& Rec() { return FCfg; }

protected:
    explicit TRecordLayerCfg(TLayerType LayerType, TRec Initial = TRec())
        : TBase(LayerType), FCfg(std::move(Initial))
    {
    }

    TRec FCfg;
};

// A record configuration whose record holds the "Draw" and "Ident" switches
// of the map windows too (its members Draw and Ident).
template <class TRec>
class TSwitchedRecordCfg : public TRecordLayerCfg<TRec, TSwitchedLayerCfg>
{
protected:
    using TRecordLayerCfg<TRec, TSwitchedLayerCfg>::TRecordLayerCfg;
    TWindowCheck& DrawSwitches() override { return this->FCfg.Draw; }
    TWindowCheck& IdentSwitches() override { return this->FCfg.Ident; }

    // For a record with a scale range too: it, the render quality and the
    // switches under Section in this order, read with Defaults for what is
    // missing or out of range.
    void ReadRangeAndSwitches(const IMapCfgStorage& Cfg, const QString& Section, const TRec& Defaults)
    {
        this->FCfg.ScaleRange = Cfg.ReadMapScaleRange(Section, layercfg::ScaleRangeKey, Defaults.ScaleRange);
        this->FCfg.RenderQuality = layercfg::ReadRenderQuality(Cfg, Section, Defaults.RenderQuality);
        this->FCfg.Draw = CfgKeyTable::Read(Cfg, Section, layercfg::DrawKey, Defaults.Draw);
        this->FCfg.Ident = CfgKeyTable::Read(Cfg, Section, layercfg::IdentKey, Defaults.Ident);
    }
    void WriteRangeAndSwitches(IMapCfgStorage& Cfg, const QString& Section) const
    {
        Cfg.WriteMapScaleRange(Section, layercfg::ScaleRangeKey, this->FCfg.ScaleRange);
        Cfg.WriteByte(Section, layercfg::RenderQualityKey, uint8_t(this->FCfg.RenderQuality));
        CfgKeyTable::Write(Cfg, Section, layercfg::DrawKey, this->FCfg.Draw);
        CfgKeyTable::Write(Cfg, Section, layercfg::IdentKey, this->FCfg.Ident);
    }
};
