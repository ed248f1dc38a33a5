#pragma once
// What the layer display trees of the layers with attached graphic files
// (the graphic-file layer, the reference layer) build alike: the items with
// their four handlers, a file's level tree grouped by the folders of the
// level names, and the switches and orders of a file's own items ("File",
// "Vertices", "Labels", "Label", "LabelGroupe", "Level", "Groupe", "Kinds",
// "Kind", "Levels") mapped onto the file's display configuration. Main
// thread only.
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"

#include <optional>

class IObjLevels;

// The four handlers of a branch's items, bound to one configuration.
struct TAttachedItemHandlers
{
    TWdaLoadValueEvent Load;
    TWdaSaveValueEvent Save;
    TWdaLoadOrderEvent LoadOrder;
    TWdaSaveOrderEvent SaveOrder;

    template <class TCfg>
    static TAttachedItemHandlers Of(const std::weak_ptr<TCfg>& Cfg)
    {
        return {WdaLoadValueOf(Cfg), WdaSaveValueOf(Cfg), WdaLoadOrderOf(Cfg), WdaSaveOrderOf(Cfg)};
    }
    const IldItemPtr& Values(const IldItemPtr& Item) const;
    const IldItemPtr& Orders(const IldItemPtr& Item) const;
};

// A new child of Parent with its text and the visibility of its switches.
IldItemPtr AddAttachedItem(const IldItemPtr& Parent, const QString& Name, const QVariant& Tag, const QString& Text,
                           bool Draw, bool Ident, bool Active, bool Movable);

// The levels of a definition under Container in its label sequence, each
// inside the groups its name's folders make (GroupName items tagged with the
// group number + 100000, one per folder text without regard to case), as
// LevelName items tagged with the level number. A "LabelGroupe" tree shows
// drawing switches only; the other switches drawing and identification, may
// be reordered, and LevelsActive shows the levels' active marker.
void AddAttachedLevelTree(const IldItemPtr& Container, const IObjLevels& Levels, const QString& GroupName,
                          const QString& LevelName, const TAttachedItemHandlers& Handlers, bool LevelsActive);

// The switch of a file's own item read from the file's configuration; none
// for an item or action the file does not answer (the layer's own items, the
// active marker).
std::optional<bool> AttachedFileLoadValue(IGrfFileCfg& File, TWdaActionType ActionType, const IldItemPtr& Item,
                                          TWinID WinID);
// Stores the switch; false when the file does not answer that item or action.
bool AttachedFileSaveValue(IGrfFileCfg& File, TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID,
                           bool Value);
// The window's order of the children of "Kinds", "Levels" or "Groupe" (only
// the levels and groups that the item holds); empty for another item.
TWdaOrder AttachedFileLoadOrder(IGrfFileCfg& File, const IldItemPtr& Item, TWinID WinID);
// Stores a new order of the children of "Kinds", "Levels" or "Groupe": the
// level order becomes every tag of the levels tree, depth first.
void AttachedFileSaveOrder(IGrfFileCfg& File, const IldItemPtr& Item, TWinID WinID, const TWdaOrder& Order);
