#pragma once
// The gesture of the attribute droppers: a press and a release over the
// same object picks its attributes (no Shift) or fills the object with the
// attributes picked last (Shift); a release anywhere else cancels. The
// cursor tells what a press would do, and during the gesture whether the
// pointer is still over the pressed object. What counts as an object, and
// what picking and filling do, are the concrete mode's: the map's dropper
// over the graphic-file layers, the definition editor's over the objects of
// the edited definition. The clipboard, selection and undo commands pass to
// the mode below. Main thread only.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/SnapTypes.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/display/MapOperatingMode.h"

#include <memory>

class IMapWindow;

enum TDropperMovingMode : uint8_t { mmNone, mmDrop, mmFill };

class TOmDropperBase : public TOperatingMode
{
public:
    using TOperatingMode::TOperatingMode;

    // What a hit test finds.
    enum TFound { dfNothing = 0, dfSource = 1, dfTarget = 2 };

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;

    // The same object: equal layer kinds, table names equal without regard
    // to case, equal identifiers.
    static bool SameDropperObject(const TSnapInfo& A, const TSnapInfo& B);

    TDropperMovingMode MovingMode() const { return FMovingMode; }
    const TSnapInfo& Info() const { return FInfo; }
    // The cursor last set on the windows.
    TCursor LastCursor() const { return FLastCursor; }

protected:
    void DoOnCreate() override;

    // What lies at RP for a press with that Shift, the object in Info; the
    // hint follows.
    virtual TFound FindDropperObject(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift,
                                     TSnapInfo& Info) = 0;
    // The layers a pick may come from and a fill may go to.
    virtual TLayerArray SourceLayers() const { return {ltSgf, ltRef, ltGrf}; }
    virtual TLayerArray TargetLayers() const { return {ltGrf}; }
    // The gesture completed over Info.
    virtual void DropperDrop(const TSnapInfo& Info) = 0;
    virtual void DropperFill(const TSnapInfo& Info) = 0;

    void SetCursorNamed(const char* Name);

    TDropperMovingMode FMovingMode = mmNone;
    bool FOldShift = false;
    TSnapInfo FInfo;

private:
    TCursor FLastCursor = 0;
};
