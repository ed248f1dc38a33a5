#pragma once
// Where the layers' action modules put their commands in the main menu: a
// command in a menu (the Tools menu) once however often the module is
// activated, and a layer's own entry of the find menu, made at the first
// activation and found again at the next. Main thread only.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapMenuIntf.h"

#include <QAction>

namespace layermenus {

// Action at Position of Menu (-1: the end) unless one of its items has it.
inline void PlaceOnce(IMapMenuItem& Menu, QAction* Action, double Position = -1)
{
    for (int i = 0; i < Menu.ItemCount(); ++i)
        if (Menu.GetItem(i)->Action() == Action)
            return;
    Menu.Add(mikItem, QString(), Position)->SetAction(Action);
}

inline void PlaceInToolsMenu(IMapMainMenu& Menu, QAction* Action, double Position = -1)
{
    if (const IMapMenuItemPtr tools = Menu.GetItem(QStringLiteral("ToolsMnu")))
        PlaceOnce(*tools, Action, Position);
}

// Null without a find menu.
inline IMapMenuItemPtr FindMenuEntry(IMapMainMenu& Menu, TLayerType Layer)
{
    const IMapMenuItemPtr find = Menu.GetItem(QStringLiteral("LocalizationMnu"));
    if (!find)
        return nullptr;
    IMapMenuItemPtr item = find->GetItem(LayerTypeSigns[Layer]);
    return item ? item : find->Add(mikItem, LayerTypeSigns[Layer], -1);
}

} // namespace layermenus
