#pragma once
// What the configurations of the road and the street network share: their
// switches of the map windows (a window number past the four, a secondary
// map's included, is never set), the switch of an item of the layer display
// tree found by the item's name in the network's tables, the layer's item of
// that tree and the rows of the layer's page. Header only, so that the
// configurations need not link the networks' forms. Main thread only.
#include "kernel/base/MapTypes.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/layers/LayerCfgBase.h"

#include <QLatin1String>
#include <QString>
#include <cstddef>
#include <utility>

namespace netcfg {

inline bool Flag(const TWindowCheck& Check, TWinID WinID) { return WinID < WinIDCount && Check[WinID]; }
inline void SetFlag(TWindowCheck& Check, TWinID WinID, bool Value)
{
    if (WinID < WinIDCount)
        Check[WinID] = Value;
}

// An item's name and the switch of TRec it stands for.
template <class TRec>
using TItemSwitch = std::pair<const char*, TWindowCheck TRec::*>;

// The switch of Rec that Item's drawing (ActionType atDraw, among Draws) or
// identification (atIdent, among Idents) stands for; null for another name
// or kind.
template <class TRec, std::size_t ND, std::size_t NI>
TWindowCheck* ItemCheck(TRec& Rec, TWdaActionType ActionType, const IldItemPtr& Item,
                        const TItemSwitch<TRec> (&Draws)[ND], const TItemSwitch<TRec> (&Idents)[NI])
{
    if (!Item)
        return nullptr;
    const QString name = Item->Name();
    const auto find = [&](const auto& Table) -> TWindowCheck* {
        for (const auto& [n, member] : Table)
            if (name == QLatin1String(n))
                return &(Rec.*member);
        return nullptr;
    };
    if (ActionType == atDraw)
        return find(Draws);
    if (ActionType == atIdent)
        return find(Idents);
    return nullptr;
}

// The display tree's answers over a switch ItemCheck found (null: none).
inline bool LoadSwitch(const TWindowCheck* Check, TWinID WinID) { return Check && Flag(*Check, WinID); }
inline void SaveSwitch(TWindowCheck* Check, TWinID WinID, bool Value)
{
    if (Check)
        SetFlag(*Check, WinID, Value);
}

// The network layer's item of the display tree: named "Layer", the kind's
// code as tag and its caption as text, drawn and identified while the
// layer's objects are there, opening Section's page.
inline IldItemPtr AddLayerItem(const TWdaValueItems& Items, const IldItemPtr& Root, TLayerType Type, bool Objects,
                               const QString& Section)
{
    return layercfg::LayerItemStyle(
        Items.Add(Root, QStringLiteral("Layer"), LayerTypeCodes[Type], LayerTypeCaptions[Type], Objects, Objects),
        Section);
}

// The first rows of the layer's page: drawing and identification in the
// windows, then the render quality.
inline void LayerPageRows(ICfgUniFrame& Frame, TLayerRenderQuality DefaultQuality)
{
    Frame.WindowCheck(0, 0, QStringLiteral("Draw"), QStringLiteral("Kreslení"), QString(), true);
    Frame.WindowCheck(0, 1, QStringLiteral("Ident"), QStringLiteral("Identifikace"), QString(), true);
    layercfg::RenderQualityRow(Frame, 1, DefaultQuality);
}

} // namespace netcfg
