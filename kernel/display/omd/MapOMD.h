#pragma once
// TMapOMD: the operating-mode dispatcher. It keeps the classes that
// implement the mode kinds and the chain of running modes (the bottom
// first, the top one active), starts and stops modes, routes the map
// windows' pointer events and the edit commands to the top mode, lets every
// running mode paint over the window and marks the top mode's active point.
// It also keeps the settings of the section "Modes". Main thread only.
#include "kernel/base/MapServices.h"
#include "kernel/base/OperatingModeIntf.h"

#include <array>
#include <vector>

class ICfgUniFrame;

class TMapOMD : public IMapOMD
{
public:
    TMapOMD() = default;
    TMapOMD(const TMapOMD&) = delete;
    TMapOMD& operator=(const TMapOMD&) = delete;

    // The pages of the configuration editor.
    static void CfgModesActivate(ICfgUniFrame& Frame);
    static void CfgWindowHintActivate(ICfgUniFrame& Frame);
    static void CfgGesturesActivate(ICfgUniFrame& Frame);

    TSensitivity Sensitivity() override { return FCfg.Sensitivity; }
    bool GetTrim() override { return FCfg.Trim; }
    TWindowHintCfg GetWindowHint() override { return FCfg.WindowHint; }
    void SetWindowHint(const TWindowHintCfg& Value) override { FCfg.WindowHint = Value; }
    // False for an index other than 0, 1 or 2.
    bool GetGestureUse(int Gesture) override;
    // The section arguments are not used: the keys are fixed.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                               const QString& Description) override;
    void RefreshCfg() override;

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                            TShiftState Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, Qt::MouseButton Button,
                            TShiftState Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, Qt::MouseButton Button,
                          TShiftState Shift) override;
    void PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, Qt::MouseButton Button,
                             TShiftState Shift) override;
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                Qt::MouseButton Button, TShiftState Shift) override;
    void PointingDeviceEnter(const std::shared_ptr<IMapWindow>& MapWin) override;
    void PointingDeviceLeave(const std::shared_ptr<IMapWindow>& MapWin) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    bool GetIsFirst(TOperatingModeType Mode) override;
    bool GetIsRunning(TOperatingModeType Mode) override;
    TOperatingModeType GetNextMode(TOperatingModeType Mode) override;
    TOperatingModeType GetPreviousMode(TOperatingModeType Mode) override;
    IOperatingModePtr GetRunningPreviousMode(const IOperatingMode* Mode) override;
    IOperatingModePtr GetRunningMode(TOperatingModeType Mode) override;
    TOperatingModeType ActiveMode() override;
    IOperatingModePtr RunningActiveMode() override { return Top(); }
    TOperatingModeTypes RunningModes() override;
    QString RunningModesStr() override;
    TDBActions RunningActions() override;
    TDBAction GetActionMode(TOperatingModeType Mode) override;
    bool GetActiveModeShift() override;
    void SetActiveModeShift(bool Value) override;
    TDBAction ActiveAction() override;

    void ModeActivate(TOperatingModeType Mode, TDBAction DbAction) override;
    bool IsModeRegistered(TOperatingModeType Mode) override;
    bool ModeDeactivate(TOperatingModeType Mode) override;
    bool ModesDeactivate(const TOperatingModeTypes& Modes) override;
    // The same class again for a kind raises "Error: mode already
    // registered."; another class replaces the kind's entry.
    void RegisterMode(TOperatingModeType Mode, const QString& ClassName,
                      const TOperatingModeFactory& Factory) override;

    bool CanDeleteSelect() override;
    bool CanCutSelect() override;
    bool CanCopySelect() override;
    bool CanPasteSelect() override;
    bool CanUndo() override;
    bool CanRedo() override;
    bool CanSelectAll() override;
    bool CanUnselectAll() override;
    bool CanInvertSelect() override;
    bool CanAccept() override;
    bool CanClear() override;
    void DeleteSelect() override;
    // The clipboard commands go through an object list.
    void CutSelect() override;
    void CopySelect() override;
    void PasteSelect() override;
    void Undo() override;
    void Redo() override;
    QString UndoCaption() override;
    QString RedoCaption() override;
    void SelectAll() override;
    void UnselectAll() override;
    void InvertSelect() override;
    QString Hint() override;
    // Empty while MakeMouseSnap runs.
    TLines SnapOutline() override;
    void Accept() override;
    void Clear() override;
    void MakeMouseSnap() override;

private:
    struct TOMRegistrationItem
    {
        TOperatingModeType ModeName;
        QString ClassName;
        TOperatingModeFactory Factory;
    };
    struct TOMDCfg
    {
        TSensitivity Sensitivity = isNormal;
        bool Trim = true;
        TWindowHintCfg WindowHint;
        std::array<bool, 3> GestureUse{};
    };

    // The running mode on top; null when none runs. Callers keep the copy
    // for the whole call, so a handler that stops its own mode does not
    // free the object it runs in.
    IOperatingModePtr Top() const { return FOMChain.empty() ? nullptr : FOMChain.back(); }
    const TOMRegistrationItem* FindMode(TOperatingModeType Mode) const;
    template <class R>
    R AskTop(R (IOperatingMode::*Question)(), R Default);
    void TellTop(void (IOperatingMode::*Command)());
    // Snaps RP to an object outline of the window, else to its grid, and
    // hands the point to the top mode; beeps when nothing is near.
    void SnapAtPoint(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP);

    std::vector<IOperatingModePtr> FOMChain;
    std::vector<TOMRegistrationItem> FOMDB;
    bool FMakingSnap = false;
    TOMDCfg FCfg;
};
