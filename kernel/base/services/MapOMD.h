#pragma once
// The operating-mode dispatcher.
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/PictureIntf.h"
#include "kernel/base/Records.h"
#include "kernel/base/UserRecords.h"
#include "kernel/base/services/MapCfgService.h"

#include <QString>
#include <memory>

class IMapWindow;
class IOperatingMode;
class IMapCanvas;
enum TOperatingModeType : uint8_t;

// Operating-mode dispatcher.
class IMapOMD : public IMapCfgService
{
public:
    virtual ~IMapOMD() = default;
    // Takes over a changed configuration or changed rights.
    virtual void RefreshCfg() = 0;
    // The kind of the mode on top of the running chain; omNone when none runs.
    virtual TOperatingModeType ActiveMode() { return omNone; }
    // The running mode of that kind; null when none runs.
    virtual std::shared_ptr<IOperatingMode> GetRunningMode(TOperatingModeType ModeType)
    {
        (void)ModeType;
        return nullptr;
    }
    // The running mode started before Mode; null when there is none.
    virtual std::shared_ptr<IOperatingMode> GetRunningPreviousMode(const IOperatingMode* Mode)
    {
        (void)Mode;
        return nullptr;
    }
    // The "Trim" option: rotations and frame handles snap to their natural
    // positions near them.
    virtual bool GetTrim() { return true; }

    // The settings of the section "Modes".
    virtual TSensitivity Sensitivity() { return isNormal; }
    virtual TWindowHintCfg GetWindowHint() { return {}; }
    virtual void SetWindowHint(const TWindowHintCfg& Value) { (void)Value; }
    // Gesture 0 drag, 1 zoom, 2 rotate.
    virtual bool GetGestureUse(int Gesture) { return (void)Gesture, false; }

    // A map window's pointer events and overlay painting, handed to the
    // running modes; RP in map coordinates.
    virtual void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                    TShiftState Shift)
    {
        (void)MapWin, (void)RP, (void)Shift;
    }
    virtual void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                    Qt::MouseButton Button, TShiftState Shift)
    {
        (void)MapWin, (void)RP, (void)Button, (void)Shift;
    }
    virtual void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                  Qt::MouseButton Button, TShiftState Shift)
    {
        (void)MapWin, (void)RP, (void)Button, (void)Shift;
    }
    virtual void PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                     Qt::MouseButton Button, TShiftState Shift)
    {
        (void)MapWin, (void)RP, (void)Button, (void)Shift;
    }
    virtual void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                        Qt::MouseButton Button, TShiftState Shift)
    {
        (void)MapWin, (void)RP, (void)Button, (void)Shift;
    }
    virtual void PointingDeviceEnter(const std::shared_ptr<IMapWindow>& MapWin) { (void)MapWin; }
    virtual void PointingDeviceLeave(const std::shared_ptr<IMapWindow>& MapWin) { (void)MapWin; }
    virtual void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) { (void)MapWin, (void)MC; }

    // The chain of running modes, bottom first.
    virtual bool GetIsFirst(TOperatingModeType Mode) { return (void)Mode, false; }
    virtual bool GetIsRunning(TOperatingModeType Mode) { return (void)Mode, false; }
    virtual TOperatingModeType GetNextMode(TOperatingModeType Mode) { return (void)Mode, omNone; }
    virtual TOperatingModeType GetPreviousMode(TOperatingModeType Mode) { return (void)Mode, omNone; }
    virtual std::shared_ptr<IOperatingMode> RunningActiveMode() { return nullptr; }
    virtual TOperatingModeTypes RunningModes() { return {}; }
    // The running modes' actions or kinds, bottom first, joined by " - ".
    virtual QString RunningModesStr() { return {}; }
    virtual TDBActions RunningActions() { return {}; }
    virtual TDBAction GetActionMode(TOperatingModeType Mode) { return (void)Mode, dbaNone; }
    virtual bool GetActiveModeShift() { return false; }
    virtual void SetActiveModeShift(bool Value) { (void)Value; }
    virtual TDBAction ActiveAction() { return dbaNone; }
    // Starts a mode on top of the chain; stops the top mode when it is of
    // kind Mode (false when it is not or refused); stops top modes while
    // their kind is in Modes.
    virtual void ModeActivate(TOperatingModeType Mode, TDBAction DbAction) { (void)Mode, (void)DbAction; }
    // Whether a mode of that kind can be started (its module registered it).
    virtual bool IsModeRegistered(TOperatingModeType Mode) { return (void)Mode, false; }
    virtual bool ModeDeactivate(TOperatingModeType Mode) { return (void)Mode, false; }
    virtual bool ModesDeactivate(const TOperatingModeTypes& Modes) { return (void)Modes, true; }
    // The class that implements a kind: ClassName names its settings section.
    virtual void RegisterMode(TOperatingModeType Mode, const QString& ClassName, const TOperatingModeFactory& Factory)
    {
        (void)Mode, (void)ClassName, (void)Factory;
    }

    // The edit commands of the main menu, answered by the top mode.
    virtual bool CanDeleteSelect() { return false; }
    virtual bool CanCutSelect() { return false; }
    virtual bool CanCopySelect() { return false; }
    virtual bool CanPasteSelect() { return false; }
    virtual bool CanUndo() { return false; }
    virtual bool CanRedo() { return false; }
    virtual bool CanSelectAll() { return false; }
    virtual bool CanUnselectAll() { return false; }
    virtual bool CanInvertSelect() { return false; }
    virtual bool CanAccept() { return false; }
    virtual bool CanClear() { return false; }
    virtual void DeleteSelect() {}
    virtual void CutSelect() {}
    virtual void CopySelect() {}
    virtual void PasteSelect() {}
    virtual void Undo() {}
    virtual void Redo() {}
    virtual QString UndoCaption() { return {}; }
    virtual QString RedoCaption() { return {}; }
    virtual void SelectAll() {}
    virtual void UnselectAll() {}
    virtual void InvertSelect() {}
    virtual QString Hint() { return {}; }
    // The outlines the running modes offer for snapping.
    virtual TLines SnapOutline() { return {}; }
    virtual void Accept() {}
    virtual void Clear() {}
    // Snaps the top mode's active point in the active window.
    virtual void MakeMouseSnap() {}
};
using IMapOMDPtr = std::shared_ptr<IMapOMD>;
