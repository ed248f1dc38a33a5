#pragma once
// The view control.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/services/MapCfgService.h"

#include <cstdint>
#include <memory>

class IRightsReg;

// View control: zoom steps, view memory and view limits.
class IViewControlMgr : public IMapCfgService
{
public:
    virtual ~IViewControlMgr() = default;
    virtual void SetIntelligentUnzoom(bool Value) { (void)Value; }
    virtual void SetZoomDestination(bool Value) { (void)Value; }
    virtual bool GetIntelligentUnzoom() { return false; }
    // Zooming asks for the window to zoom in first.
    virtual bool GetZoomDestination() { return false; }
    // The factor of one magnifier step.
    virtual double GetZoomKoef() { return 0; }
    // The scales that zooming may reach.
    virtual TMapScaleRange GetZoomScaleRange() { return {}; }
    // The scales at which a view moved to a place or an extent is shown.
    virtual TMapScaleRange GetViewScaleRange() { return {}; }
    // How many views each window remembers, and whether with pictures.
    virtual int32_t GetMemorySteps() { return 0; }
    virtual bool GetMemoryPictures() { return false; }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
    // Shows what the active mode works on in the active map window.
    virtual void ViewActive() {}
};
using IViewControlMgrPtr = std::shared_ptr<IViewControlMgr>;
