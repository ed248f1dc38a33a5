#pragma once
// The road and the street network's layers as the registry's layer manager
// gives them, for the parts of either network that ask the layer; null
// without the manager or the layer. Header only. Main thread only.
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"

#include <memory>

namespace netlayers {

inline std::shared_ptr<ILayerRdn> RdnLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetRdn() : nullptr;
}

inline std::shared_ptr<ILayerStn> StnLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetStn() : nullptr;
}

} // namespace netlayers
