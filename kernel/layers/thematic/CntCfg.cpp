/*
 * Holds one layer's settings in two parts: the record FCfg, and the line style FDisplay, which is
 * stored in a subsection of its own. Loading, saving and registering deal with the record first
 * and then pass the call on to FDisplay. The settings form and the layer tree are two further ways
 * to the same values. DoOnCreate must have run before any of the three calls, as they use FDisplay
 * without a test.
 */
#include "kernel/layers/thematic/CntCfg.h"

#include "kernel/layers/LayerCfgBase.h"
#include "kernel/layers/OlderSizesKey.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerThematic.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"
#include "kernel/forms/cfg/CfgStorage.h"

// Serves twice: as the style FDisplay starts with and as the width that LoadConfiguration puts
// back for older sections.
const TLineCfg TLayerCntCfg::DefaultLine{dsSolid, {6.0, muDynamic}, 12, 255};

namespace {

using namespace layercfg;


// A section "A" gives "A\Display"; load, save and registration all go through here, so they agree
// on the place.
QString displaySection(const QString& Section)
{
    return Section + QLatin1Char('\\') + TLayerCntCfg::DisplaySub;
}

} // namespace

// The one source of defaults: the constructor, the fallbacks in LoadConfiguration and the form's
// rows all take them from here.
TCntCfgRec TLayerCntCfg::Defaults()
{
    TCntCfgRec r;
    r.ScaleRange = {100, 0};
    r.Draw = layercfg::AllWindows;
    r.RenderQuality = lrqCommon;
    return r;
}

TLayerCntCfg::TLayerCntCfg() : TRecordLayerCfg(ltCnt, Defaults()) {}

void TLayerCntCfg::DoOnCreate()
{
    FDisplay = TObjLineCfg::Create(DefaultLine, ltCnt);
}

bool TLayerCntCfg::GetDraw(TWinID WinID)
{
    return WindowChecked(FCfg.Draw, WinID);
}

void TLayerCntCfg::SetDraw(TWinID WinID, bool Value)
{
    SetWindowChecked(FCfg.Draw, WinID, Value);
}

// False for every window, and SetIdent drops its value, so setting it and reading it back still
// gives false.
bool TLayerCntCfg::GetIdent(TWinID WinID)
{
    (void)WinID;
    return false;
}

void TLayerCntCfg::SetIdent(TWinID WinID, bool Value)
{
    (void)WinID;
    (void)Value;
}

void TLayerCntCfg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without a storage the present settings stay as they are.
    if (!Cfg)
        return;
    const IMapCfgStorage& c = *Cfg;
    const TCntCfgRec d = Defaults();
    FCfg.ScaleRange = c.ReadMapScaleRange(Section, ScaleRangeKey, d.ScaleRange);
    FCfg.Draw = CfgKeyTable::Read(c, Section, DrawKey, d.Draw);
    FCfg.RenderQuality = ReadRenderQuality(c, Section, d.RenderQuality);
    FDisplay->LoadConfiguration(Cfg, displaySection(Section));
    // Must follow the loading of FDisplay, which would otherwise overwrite the width again. With
    // the key present, a stored width of 15 ends as 6.0; the rest of the loaded style is kept.
    if (c.KeyExists(Section, TLayerThemCfg::SymbolScaleKey))
        FDisplay->SetWidth(DefaultLine.Width);
}

void TLayerCntCfg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    IMapCfgStorage& c = *Cfg;
    SaveRangeAndDraw(c, Section, FCfg);
    c.WriteByte(Section, QStringLiteral("RenderQuality"), uint8_t(FCfg.RenderQuality));
    FDisplay->SaveConfiguration(Cfg, displaySection(Section));
}

void TLayerCntCfg::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                         const QString& Description)
{
    if (!Cfg)
        return;
    RegisterPage(*this, *Cfg, Section, Description, LayerTypeCaptions[ltCnt]);
    // The backslash puts the line style's page beneath the layer's: a description "X" gives
    // "X\Atributy".
    FDisplay->RegisterConfiguration(Cfg, displaySection(Section), Description + QStringLiteral("\\Atributy"));
}

// The rows use the same keys as LoadConfiguration, so the form and the loaded record speak of the
// same stored values.
void TLayerCntCfg::ConfigurationActivated(ICfgUniFrame& Frame)
{
    const TCntCfgRec d = Defaults();
    Frame.WindowCheck(0, 0, DrawKey, QStringLiteral("Kreslení"), QString(), d.Draw[0]);
    Frame.ScaleRange(1, 0, ScaleRangeKey, QStringLiteral("Zobrazovat v rozsahu"), QString(), d.ScaleRange);
    RenderQualityRow(Frame, 2, d.RenderQuality);
}

void TLayerCntCfg::WDADefine(const std::shared_ptr<IldItem>& RootItem)
{
    if (!RootItem)
        return;
    // The tree's items hold the configuration only weakly, so an open tree does not keep it alive.
    const TWdaValueItems items = TWdaValueItems::Of(std::weak_ptr<TLayerCntCfg>(weak_from_this()));
    const IldItemPtr layerItem = AddLayerItem(items, RootItem, ltCnt, false, GetCfgSection());
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerCnt> layer = layers ? layers->GetCnt() : nullptr;
    // A missing map, layer manager or layer is shown in the same way as a missing file.
    if (!layer || !layer->ExistsPileFile())
        AddPileMissingItem(layerItem, PileMissingText, QString());
}

// The tree has one switch, the layer's drawing; the item does not matter.
bool TLayerCntCfg::WDALoadValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID)
{
    (void)Item;
    // Any action other than drawing reads as false, and WDASaveValue ignores it.
    return ActionType == atDraw && GetDraw(WinID);
}

void TLayerCntCfg::WDASaveValue(TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value)
{
    (void)Item;
    if (ActionType == atDraw)
        SetDraw(WinID, Value);
}
