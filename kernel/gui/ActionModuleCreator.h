#pragma once
// The creator that brings an action module in by class name: whoever wants
// the module's menus (a layer at its activation, the application's login
// step) runs ClassName, and the GUI registry gets the module T, named
// ModuleName, once however often that runs; false without the registry's
// GUI. Main thread only.
#include "kernel/forms/ClassCreators.h"
#include "kernel/gui/MapGUI.h"

#include <QString>
#include <QVariantMap>

template <class T>
void RegisterActionModuleCreator(const QString& ClassName, const QString& ModuleName)
{
    RegisterClassCreator(ClassName, [ModuleName](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        if (!gui->FindActionModule(ModuleName))
            gui->RegisterActionModule<T>();
        return true;
    });
}
