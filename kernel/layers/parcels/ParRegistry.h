#pragma once
// The parcel layer and the database manager as the thread's service registry
// gives them to the cadastre's forms and commands; null without the registry
// or the layer.
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerCadastre.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaIntf.h"

#include <memory>

namespace parregistry {

inline std::shared_ptr<ILayerPar> ParLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetPar() : nullptr;
}

inline IidaManagerPtr Ida() { return Map ? Map->GetIda() : nullptr; }

} // namespace parregistry
