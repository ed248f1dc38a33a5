#pragma once
// The registration that the register modules share: the module made by the
// login's application step under its class name, and its database actions
// that the application interface runs through "<class>.ActionExecute" with
// the parameter "Action".
#include "kernel/base/DbActions.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/gui/ActionModuleCreator.h"

#include <QVariantMap>

template <class T>
void RegisterRegisterModule(const QString& ModuleName)
{
    RegisterActionModuleCreator<T>(T::ClassName, ModuleName);
    RegisterClassCreator(T::ClassName + QStringLiteral(".ActionExecute"), [](QVariantMap& Params) {
        T::ActionExecute(TDBAction(Params.value(QStringLiteral("Action")).toInt()));
        return true;
    });
}
