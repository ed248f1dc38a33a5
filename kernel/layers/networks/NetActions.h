#pragma once
// What the road and the street network's menu modules share: their commands
// as a table run on the network layer the layer manager gives, their rights
// as a table of path, caption path, default class and governed action, and
// the sub-menus found or made by tag. Each module gives its tables, menus and the state
// of its commands. Main thread only.
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/gui/MapGUI.h"

#include <QAction>
#include <QList>
#include <QStringList>
#include <cstddef>
#include <initializer_list>
#include <memory>

namespace netactions {

QStringList Parts(std::initializer_list<const char*> Items);

// The sub-item tagged Tag of Parent, made at Position with Caption when
// the parent lacks it.
IMapMenuItemPtr SubItem(const IMapMenuItemPtr& Parent, const QString& Tag, double Position, const QString& Caption);

// Puts Action into Item at Position unless the item holds it already.
void PlaceAction(const IMapMenuItemPtr& Item, QAction* Action, double Position = -1);

// One command of the module TModule over the network layer ILayer; a find
// command becomes the find menu's active one when chosen.
template <class TModule, class ILayer>
struct TCommandDef
{
    QAction* TModule::*Field;
    const char* Name;
    const char* Caption;
    const char* Hint;
    void (ILayer::*Run)();
    bool Find;
};

// One right of the module: its path, caption path and default class, with
// the action it governs (null for the rights that the browsers and the
// identification frame ask).
template <class TModule>
struct TRightDef
{
    QStringList Path;
    QStringList Caption;
    TSystemGroup DefaultGroup;
    QAction* TModule::*Action;
};

// Makes the commands of Defs in Module under Category, in order; each runs
// its operation on the layer that Layer gives, when there is one.
template <class TModule, class ILayer, std::size_t N>
void AddCommands(TModule& Module, const TCommandDef<TModule, ILayer> (&Defs)[N], const QString& Category,
                 std::shared_ptr<ILayer> (*Layer)())
{
    for (const TCommandDef<TModule, ILayer>& d : Defs) {
        QAction* action = Module.AddAction(QString::fromLatin1(d.Name), Category, QString::fromUtf8(d.Caption),
                                           QString::fromUtf8(d.Hint), -1, 0);
        Module.*d.Field = action;
        QObject::connect(action, &QAction::triggered, &Module, [action, run = d.Run, find = d.Find, Layer] {
            if (find)
                if (IMapMainMenu* menu = MapMainMenu())
                    menu->SetActiveFind(action);
            if (const std::shared_ptr<ILayer> layer = Layer())
                (layer.get()->*run)();
        });
    }
}

// Registers the rights of Defs that Allowed lets through, in order.
template <class TModule, class TAllowed>
void RegisterRights(const IRightsRegPtr& Rights, const QList<TRightDef<TModule>>& Defs, TAllowed Allowed)
{
    if (!Rights)
        return;
    for (const TRightDef<TModule>& r : Defs)
        if (Allowed(r))
            Rights->RegisterRight(r.Path, r.DefaultGroup, r.Caption);
}

// Shows each governed action of Defs while Allowed lets its right through
// and the user holds it.
template <class TModule, class TAllowed>
void RefreshRights(TModule& Module, const IRightsMgrPtr& Rights, const QList<TRightDef<TModule>>& Defs,
                   TAllowed Allowed)
{
    for (const TRightDef<TModule>& r : Defs)
        if (r.Action)
            (Module.*r.Action)->setVisible(Allowed(r) && Rights && Rights->HasRight(r.Path));
}

} // namespace netactions
