#pragma once
// The snapping manager.
#include "kernel/base/MapTypes.h"
#include "kernel/base/SnapTypes.h"
#include "kernel/base/services/MapCfgService.h"

#include <cstdint>
#include <memory>

class IMapProjection;

// Snapping manager: the standing and the one-shot snap mode, the decomposed
// definitions, and per map window the outlines of the objects drawn in it.
// Window numbers are 0 to 3 (bit 128 names the same window).
class ISnapMgr : public IMapCfgService
{
public:
    virtual ~ISnapMgr() = default;
    // The standing mode; the one-shot mode is the mode of the next snap and
    // returns to the standing one after every successful snap.
    virtual void SetSnapMode(TSnapMode Mode) { (void)Mode; }
    virtual TSnapMode GetSnapMode() { return smPoint; }
    virtual TSnapMode GetSnapOnce() { return smPoint; }
    virtual void SetSnapOnce(TSnapMode Mode) { (void)Mode; }
    // Whether the outlines drawn inside a block of that definition kind
    // (134 point, 135 user line, 136 user hatch) are kept.
    virtual bool GetDismountDef(uint8_t Def) { return (void)Def, true; }
    virtual TSnapDismountDef GetDismountDefs() { return {}; }
    // Whether the outlines offered by the running modes take part.
    virtual bool GetOperatingModes() { return false; }
    virtual bool GetOutlineReduced(TWinID WinId) { return (void)WinId, false; }
    virtual void SetOutlineReduced(TWinID WinId, bool Value) { (void)WinId, (void)Value; }
    // Empties the window's outline memory.
    virtual void OutlineClear(TWinID WinId) { (void)WinId; }
    // Makes Info the active object of window WinId; outlines added
    // afterwards belong to it.
    virtual void ObjectAdd(TWinID WinId, const TSnapInfo& Info) { (void)WinId, (void)Info; }
    // An outline of the active object, in thousandths of a map unit.
    virtual void OutlineAdd(TWinID WinId, const TDynCoordIArray& Line, bool AutoClose)
    {
        (void)WinId, (void)Line, (void)AutoClose;
    }
    virtual int OutlineCount(TWinID WinId) { return (void)WinId, 0; }
    // Removes the window's outlines of the object of Info's layer, table (any
    // case) and identifier, and clears the active object.
    virtual void ObjectDelete(TWinID WinId, const TSnapInfo& Info) { (void)WinId, (void)Info; }
    // The outline segment nearest to P at any distance: true with A filled.
    virtual bool NearOutline(TWinID WinId, const TMapCoordF& P, TAbscissa& A)
    {
        (void)WinId, (void)P, (void)A;
        return false;
    }
    // Where the way from A.P1 towards A.P2 first meets the outlines (Len
    // along A) and the edges leading on from there, sorted by their angle.
    virtual bool FollowEdge(TWinID WinId, const TAbscissa& A, TAbscisses& Lines, double& Len)
    {
        (void)WinId, (void)A, (void)Lines, (void)Len;
        return false;
    }
    // Snaps RP by the one-shot mode to the outlines of window WinId within
    // the snapping distance: true with Info and the snapped point filled.
    virtual bool Snap(TWinID WinId, const std::shared_ptr<IMapProjection>& Projection, const TMapCoordF& RP,
                      TSnapInfo& Info, TMapCoordF& Snapped)
    {
        (void)WinId, (void)Projection, (void)RP, (void)Info, (void)Snapped;
        return false;
    }
};
using ISnapMgrPtr = std::shared_ptr<ISnapMgr>;
