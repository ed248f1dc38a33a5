#pragma once
// What the connect modes of the road and the street network share: their
// registration with the dispatcher by class name, for the mode number the
// network layer's activation gives. Header only. Main thread only.
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/forms/ClassCreators.h"

#include <QString>
#include <QVariantMap>

// Registers under ClassName the creator that registers TMode with the
// dispatcher as the mode of the parameter "Mode"; the creator fails without
// the dispatcher.
template <class TMode>
void RegisterNetConnectMode(const QString& ClassName)
{
    RegisterClassCreator(ClassName, [ClassName](QVariantMap& Params) {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        if (!omd)
            return false;
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode")).toInt()), ClassName,
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<TMode>(Mode, Action);
                          });
        return true;
    });
}
