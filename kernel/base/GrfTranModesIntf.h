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
};
