#pragma once
// The identification manager.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/services/MapCfgService.h"

#include <memory>

class IRightsReg;
class IMapObjects;
class IMapProjection;

// Identification manager: the objects under the pointer.
class IIdentMgr : public IMapCfgService
{
public:
    virtual ~IIdentMgr() = default;
    // The scales at which a map window shows quick information about the
    // drawing under the pointer.
    virtual TMapScaleRange GetQuickInfoRange() const { return {}; }
    // The objects of the layers of the types Layers within Rect of window
    // WinID seen through Pr, topmost layer first; null from a registry
    // without identification.
    virtual std::shared_ptr<IMapObjects> Ident(TWinID WinID, const std::shared_ptr<IMapProjection>& Pr,
                                               const TMapRectF& Rect, const TLayerSet& Layers)
    {
        (void)WinID, (void)Pr, (void)Rect, (void)Layers;
        return nullptr;
    }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
};
using IIdentMgrPtr = std::shared_ptr<IIdentMgr>;
