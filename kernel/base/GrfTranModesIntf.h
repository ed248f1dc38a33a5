#pragma once
// What a caller sets on the transformation mode (omGrfTran) before it runs:
// the objects it moves, turns or copies, their drawing configuration and
// their common extent. The mode hands back the transformation the user
// built through the finishing call, once, with Ok False when the user
// cancelled. A mode class takes the interface beside its operating-mode
// base; callers find it by a cast of the running mode. Main thread only.
#include "kernel/base/DbActions.h"
#include "kernel/base/MapTypes.h"

#include <cstdint>
#include <functional>
#include <memory>

class IMapObjects;
class TTransformation;
struct TGrfDrawCfg;

// Whether the mode moves the objects or places copies of them.
enum TTranMode : uint8_t { tmTransformation, tmDuplicate };

// How the pointer works the block: by the handles of its frame, or by
// matching three points of the objects to three points of the map.
enum TGrfTranMode : uint8_t { gtMove, gtMatch };

using TGrfTranCallBack = std::function<void(TDBAction Action, bool Ok, const TTransformation& Tran)>;

class IOMGrfTran
{
public:
    virtual ~IOMGrfTran() = default;
    virtual void SetTranMode(TTranMode Value) = 0;
    virtual void SetCallBack(const TGrfTranCallBack& Value) = 0;
    // Off: the mode may not accept the objects on its own.
    virtual void SetAllowAcceptObject(bool Value) = 0;
    // Rect carries the angle at which it stands upright in the window.
    virtual void Assign(const std::shared_ptr<IMapObjects>& Objects, const TGrfDrawCfg& Cfg,
                        const TMapRectF& Rect) = 0;

    // What the transformation tool bar reads and types in. Width is measured
    // along Y and height along X of the objects' frame, angles in radians,
    // zooms and skew as factors. A mode that offers no numeric input keeps
    // these answers: the block as given, every write ignored.
    virtual TTranMode GetTranMode() const { return tmTransformation; }
    virtual TGrfTranMode GetMode() const { return gtMove; }
    virtual void SetMode(TGrfTranMode Value) { (void)Value; }
    virtual TGrfTranCallBack GetCallBack() const { return {}; }
    virtual bool GetAllowAcceptObject() const { return false; }
    virtual TMapCoordF GetOrigin() const { return {}; }
    virtual void SetOrigin(const TMapCoordF& Value) { (void)Value; }
    virtual double GetWidth() const { return 0; }
    virtual void SetWidth(double Value) { (void)Value; }
    virtual double GetZoomY() const { return 1; }
    virtual void SetZoomY(double Value) { (void)Value; }
    virtual double GetHeight() const { return 0; }
    virtual void SetHeight(double Value) { (void)Value; }
    virtual double GetZoomX() const { return 1; }
    virtual void SetZoomX(double Value) { (void)Value; }
    virtual double GetRotation() const { return 0; }
    virtual void SetRotation(double Value) { (void)Value; }
    virtual double GetSkew() const { return 0; }
    virtual void SetSkew(double Value) { (void)Value; }
    virtual bool GetLockAspect() const { return false; }
    virtual void SetLockAspect(bool Value) { (void)Value; }
    // Flips the block about the frame's horizontal (vertical) axis through
    // the origin.
    virtual void MirrorHorz() {}
    virtual void MirrorVert() {}
};
