/*
 * Runs the press, move and release gesture as a small state machine over FMovingMode. A press that
 * hits something stores the object in FInfo and enters mmDrop or mmFill; moves then compare the
 * object under the pointer with FInfo, and the release compares once more before calling the
 * concrete mode. The hit test, the hint and the effect on attributes come from the derived class.
 */
#include "kernel/modes/OmDropperBase.h"

#include "kernel/base/MapWindowsIntf.h"
#include "kernel/controls/Resources.h"

void TOmDropperBase::DoOnCreate()
{
    TOperatingMode::DoOnCreate();
    FInheritedActions = true;
}

bool TOmDropperBase::SameDropperObject(const TSnapInfo& A, const TSnapInfo& B)
{
    return A.Layer == B.Layer && A.TableName.compare(B.TableName, Qt::CaseInsensitive) == 0 && A.Idt == B.Idt;
}

void TOmDropperBase::SetCursorNamed(const char* Name)
{
    FLastCursor = MapCursor(QString::fromLatin1(Name));
    SetWindowsCursor(FLastCursor, true);
}

void TOmDropperBase::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!MapWin)
        return;
    switch (FMovingMode) {
    case mmNone: {
        TSnapInfo info;
        switch (FindDropperObject(MapWin, RP, Shift, info)) {
        case dfSource: SetCursorNamed("CUR_DROPPERSELECT"); break;
        case dfTarget: SetCursorNamed("CUR_FILLERSELECT"); break;
        default: SetCursorNamed(Shift ? "CUR_FILLER" : "CUR_DROPPER"); break;
        }
        // Recorded in the idle state alone, so the release can bring back the idle cursor for the
        // Shift of the last idle move.
        FOldShift = Shift;
        break;
    }
    case mmDrop:
        // QuickInfo is asked here instead of FindDropperObject, so the hint set at the press stays
        // while the gesture runs.
        SetCursorNamed(SameDropperObject(MapWin->QuickInfo(RP, SourceLayers()), FInfo) ? "CUR_DROPPERDROP"
                                                                                        : "CUR_DROPPER");
        break;
    case mmFill:
        SetCursorNamed(SameDropperObject(MapWin->QuickInfo(RP, TargetLayers()), FInfo) ? "CUR_FILLERFILL"
                                                                                        : "CUR_FILLER");
        break;
    }
}

void TOmDropperBase::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    // A press while a gesture runs is ignored.
    if (!MapWin || FMovingMode != mmNone)
        return;
    TSnapInfo info;
    switch (FindDropperObject(MapWin, RP, Shift, info)) {
    case dfSource:
        FMovingMode = mmDrop;
        FInfo = info;
        SetCursorNamed("CUR_DROPPERDROP");
        RedrawModesAndControls();
        break;
    case dfTarget:
        FMovingMode = mmFill;
        FInfo = info;
        SetCursorNamed("CUR_FILLERFILL");
        RedrawModesAndControls();
        break;
    default:
        SetCursorNamed(Shift ? "CUR_FILLER" : "CUR_DROPPER");
        break;
    }
}

void TOmDropperBase::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    if (!MapWin)
        return;
    const TDropperMovingMode moving = FMovingMode;
    // Back to idle before the handlers run: the closing PointingDeviceMove then takes the mmNone
    // branch and finds cursor and hint anew. FInfo is still needed for the comparison and is
    // cleared after it.
    FMovingMode = mmNone;
    if (moving == mmDrop) {
        const TSnapInfo info = MapWin->QuickInfo(RP, SourceLayers());
        if (SameDropperObject(info, FInfo))
            DropperDrop(info);
    } else if (moving == mmFill) {
        const TSnapInfo info = MapWin->QuickInfo(RP, TargetLayers());
        if (SameDropperObject(info, FInfo))
            DropperFill(info);
    }
    FInfo = TSnapInfo();
    // The idle cursor and hint for where the pointer is now.
    PointingDeviceMove(MapWin, RP, FOldShift);
}
