#pragma once
// The shape that every overlay of a map window shares (the coordinate grid,
// the own position, the north arrow and scale bar, the drawing report): its
// settings in a section of the user's configuration, its entry in the layer
// display tree and its drawing over the map of one window. The paint manager
// owns the overlays and calls them in its order; main thread only.
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapTypes.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QString>
#include <memory>

class IRightsReg;
class ICfgReg;
class ICfgUniFrame;

class IOverlayMgr
{
public:
    virtual ~IOverlayMgr() = default;
    // The overlays have no rights of their own.
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) = 0;
    // Every key missing from the store takes the overlay's factory value.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    // Its settings page (or pages) in the configuration dialog, at Section
    // and shown at Description in the dialog's tree. A page declares the
    // overlay's factory values as its defaults and needs nothing of the
    // overlay itself, so a registration stays valid whichever lives longer.
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                       const QString& Description) = 0;
    // Adds the overlay's items to the root of a window's display tree.
    virtual void WDADefine(const IldItemPtr& RootItem) = 0;
    // Draws over the map of window WinID; nothing for a window the overlay is
    // switched off in or a number that names no window.
    virtual void Draw(TWinID WinID, IMapCanvas& MC) = 0;
};
using IOverlayMgrPtr = std::shared_ptr<IOverlayMgr>;

// A top-level item of an overlay, named "Layer" and tagged Tag, with its text
// in bold, its drawing switch shown, its identification switch shown when
// IdentVisible, and the configuration page at CfgFrame.
IldItemPtr AddOverlayItem(const IldItemPtr& RootItem, const QString& Tag, const QString& Text,
                          const QString& CfgFrame, bool IdentVisible, const TWdaLoadValueEvent& OnLoadValue,
                          const TWdaSaveValueEvent& OnSaveValue);

// The same item whose switches go to Owner's WDALoadValue and WDASaveValue
// (ActionType, Item, WinID[, Value]) while Owner lives; an item that outlives
// it answers False and stores nothing.
template <class T>
IldItemPtr AddOverlayItem(const std::shared_ptr<T>& Owner, const IldItemPtr& RootItem, const QString& Tag,
                          const QString& Text, const QString& CfgFrame, bool IdentVisible)
{
    const std::weak_ptr<T> self = Owner;
    return AddOverlayItem(
        RootItem, Tag, Text, CfgFrame, IdentVisible,
        [self](TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID) {
            const std::shared_ptr<T> owner = self.lock();
            return owner && owner->WDALoadValue(ActionType, Item, WinID);
        },
        [self](TWdaActionType ActionType, const IldItemPtr& Item, TWinID WinID, bool Value) {
            if (const std::shared_ptr<T> owner = self.lock())
                owner->WDASaveValue(ActionType, Item, WinID, Value);
        });
}

// Every open map window repaints its overlays over the map it has drawn;
// nothing without a registry, a GUI registry or a map-window list.
void RedrawMapOverlays();
