#pragma once
// TOmDropperBase: the gesture of an attribute dropper. A press on an object
// to pick from (or to fill) and a release over the same object make one
// pick (or fill); a release elsewhere cancels it. Cursor and hint follow
// the pointer. What counts as an object to pick from or to fill, and what
// picking and filling do, belong to the mode that derives: the graphic-file
// layer's dropper over graphic files, the definition editor's over the
// objects of a definition. The edit commands (clipboard, selection, undo,
// redo) pass to the mode below. Main thread only.
#include "kernel/display/MapOperatingMode.h"

#include "kernel/base/SnapTypes.h"
#include "kernel/base/gui/ScreenCursor.h"

#include <cstdint>

// The gesture in progress: none, a pick, a fill.
enum class TDropperMovingMode : uint8_t { mmNone, mmDrop, mmFill };

class TOmDropperBase : public TOperatingMode
{
public:
    // What lies under the pointer.
    enum TFound : uint8_t { dfNothing, dfSource, dfTarget };

    TOmDropperBase(TOperatingModeType ModeType, TDBAction Action);

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;

    // Equal layer kind, table names equal without regard to case, equal
    // identifiers.
    static bool SameDropperObject(const TSnapInfo& A, const TSnapInfo& B);

    TDropperMovingMode MovingMode() const { return FMovingMode; }
    const TSnapInfo& PressedObject() const { return FInfo; }
    // The cursor last set on the windows.
    TCursor LastCursor() const { return FLastCursor; }

protected:
    void DoOnCreate() override;

    // What a press at RP with Shift would take: the object into Info and the
    // hint into FHint.
    virtual TFound FindDropperObject(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift,
                                     TSnapInfo& Info) = 0;
    // The object under RP among the layers picked from (Fill false) or
    // filled (Fill true): the sources ltSgf, ltRef, ltGrf, the target ltGrf.
    virtual TSnapInfo ObjectAt(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Fill);
    // The gesture's effect on the object pressed and released on.
    virtual void DropperPick(const TSnapInfo& Info) = 0;
    virtual void DropperFill(const TSnapInfo& Info) = 0;
    // Sets the cursor of that name; on every map window at once unless a
    // mode keeps it to its own window.
    virtual void SetDropperCursor(const std::shared_ptr<IMapWindow>& MapWin, const char* Name);

private:
    void setCursor(const std::shared_ptr<IMapWindow>& MapWin, const char* Name);

    TDropperMovingMode FMovingMode = TDropperMovingMode::mmNone;
    TCursor FLastCursor = crDefault;
    bool FOldShift = false;
    TSnapInfo FInfo;
};
