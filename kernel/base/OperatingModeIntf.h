#pragma once
// An operating mode: what a map window does with the pointing device
// (zooming, moving the view, identifying, drawing, editing). The mode
// dispatcher keeps a chain of running modes, routes pointer events and the
// painting of the window's mode layer to the active one, and asks it which
// edit commands it allows. Declared here because the dispatcher's slot in
// the registry hands modes out; the base of every mode is TOperatingMode
// (kernel/display). Main thread only.
#include "kernel/base/DbActions.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/SnapTypes.h"

#include <QString>
#include <memory>

class IMapCanvas;
class IMapObjects;
class IMapWindow;

class IOperatingMode
{
public:
    virtual ~IOperatingMode() = default;

    // Forward the edit commands to the mode that ran before this one.
    virtual bool GetInheritedActions() const = 0;
    virtual void SetInheritedActions(bool Value) = 0;
    virtual TOperatingModeType GetModeType() const = 0;
    // The database action the mode carries out.
    virtual TDBAction GetAction() const = 0;
    virtual bool GetShift() const = 0;
    virtual void SetShift(bool Value) = 0;

    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void RefreshCfg() = 0;
    virtual bool CanFinish() = 0;
    // Started: the mode starts; false: it resumes after a mode on top ended.
    virtual void SignalActivate(bool Started) = 0;
    virtual void SignalDeactivate(bool Finished) = 0;
    // The rectangle of what the mode works on (the selected objects) at that
    // angle; both corners at the zero coordinate when it has none.
    virtual TMapRectF ActiveRect(float Angle) = 0;
    virtual bool IsActiveRect() = 0;
    virtual TMapCoordF ActiveCoord() = 0;
    // The snap types whose points the mode takes.
    virtual TSnapTypes CanSnap() = 0;
    virtual bool CanDeleteSelect() = 0;
    virtual bool CanCutSelect() = 0;
    virtual bool CanCopySelect() = 0;
    virtual bool CanPasteSelect() = 0;
    virtual bool CanUndo() = 0;
    virtual bool CanRedo() = 0;
    virtual bool CanSelectAll() = 0;
    virtual bool CanUnselectAll() = 0;
    virtual bool CanInvertSelect() = 0;
    virtual bool CanPopup() = 0;
    virtual bool CanAccept() = 0;
    virtual bool CanClear() = 0;
    virtual void DeleteSelect() = 0;
    virtual void CutSelect(const std::shared_ptr<IMapObjects>& ClipBoard) = 0;
    virtual void CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard) = 0;
    virtual void PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard) = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual QString UndoCaption() = 0;
    virtual QString RedoCaption() = 0;
    virtual void SelectAll() = 0;
    virtual void UnselectAll() = 0;
    virtual void InvertSelect() = 0;
    virtual void Accept() = 0;
    virtual void Clear() = 0;

    // The pointer in map coordinates; Shift: the shift state.
    virtual void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) = 0;
    virtual void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) = 0;
    virtual void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) = 0;
    virtual void PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) = 0;
    virtual void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                        bool Shift) = 0;
    virtual void PointingDeviceEnter(const std::shared_ptr<IMapWindow>& MapWin) = 0;
    virtual void PointingDeviceLeave(const std::shared_ptr<IMapWindow>& MapWin) = 0;
    virtual void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                        const TSnapInfo& SnapInfo) = 0;
    virtual void Popup(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) = 0;
    // Paints the mode's marks over the window's map.
    virtual void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) = 0;
    virtual QString Hint() const = 0;
    // The lines other modes may snap to.
    virtual TLines SnapOutline() = 0;
};
using IOperatingModePtr = std::shared_ptr<IOperatingMode>;
