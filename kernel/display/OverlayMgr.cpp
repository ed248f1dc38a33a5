/*
 * Builds the tree entry an overlay hangs under a display tree's root, and asks the map windows to
 * repaint what lies over the map by following registry, GUI and window list, giving up quietly at
 * the first missing link.
 */
#include "kernel/display/OverlayMgr.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"

IldItemPtr AddOverlayItem(const IldItemPtr& RootItem, const QString& Tag, const QString& Text,
                          const QString& CfgFrame, bool IdentVisible, const TWdaLoadValueEvent& OnLoadValue,
                          const TWdaSaveValueEvent& OnSaveValue)
{
    // Every item made here has the same name, so Tag is what tells one overlay's entry from
    // another's.
    const IldItemPtr item = RootItem->AddItem(QStringLiteral("Layer"), Tag);
    item->SetText(Text);
    item->SetTextStyle(TMapFontStyles{fsBold});
    item->SetChangeOrderEnabled(false);
    item->SetDrawVisible(true);
    item->SetIdentVisible(IdentVisible);
    item->SetOnLoadValue(OnLoadValue);
    item->SetOnSaveValue(OnSaveValue);
    item->SetCfgFrame(CfgFrame);
    return item;
}

void RedrawMapOverlays()
{
    if (!Map)
        return;
    const IMapGUIPtr gui = Map->GetGUI();
    if (!gui)
        return;
    if (const std::shared_ptr<IMapWindows> windows = gui->GetMapWindows())
        windows->RedrawModes();
}
