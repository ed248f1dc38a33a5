#pragma once
// TOMGrfLabel: the label mode (omGrfLabel). The user places the label of one
// graphic object of the active label theme: drags the label or its
// reference point to a new offset from the object, turns it, hides or shows
// it, rewrites its text (when the starter allows it) and moves it back to
// the object's centre, each step kept in an undo memory of the mode's own.
//
// The mode works on a duplicate of the object it is handed; the object
// given back through the end callback carries the placement, and the
// starter (the graphic-file layer) stores it. The active label theme is read
// anew at every step, so a theme changed meanwhile is the one placed.
// Created by the dispatcher for omGrfLabel (RegisterGrfLabelModeClass makes
// the class known by its name). Main thread only.
#include "kernel/base/EditModesIntf.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfTypes.h"

#include <QString>
#include <memory>
#include <vector>

class IGrfObject;

// What the pointer drags: nothing, the label's reference point, the label,
// or the label's turn.
enum class TGLMovingMode : uint8_t { mmNone, mmOrigin, mmMove, mmRotation };

// One undo entry: the label of the active theme and the object's label
// display after a step, captioned by the step.
struct TOMGrfLabelMemoryItem
{
    QString Text;
    TMapCoordF Move;
    float Rotation = 0;
    bool Show = true;
    TTextCfg LabelDisplay;
    QString Caption;
};

class TOMGrfLabel : public TOperatingMode, public IOMGrfLabel
{
public:
    TOMGrfLabel(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMGrfLabel -------------------------------------------------------------
    // Takes a duplicate of Value; the memory starts over with its state.
    void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) override;
    void SetCallBack(const TGrfEditCallBack& Value) override { FCallBack = Value; }
    void SetAllowEditText(bool Value) override { FAllowEditText = Value; }

    // The graphic-attributes tool bar edits this object and records each
    // change through Memory.
    std::shared_ptr<IGrfObject> GetGrfObject() override { return FObj; }
    TGrfEditCallBack GetCallBack() const { return FCallBack; }
    bool GetAllowEditText() const { return FAllowEditText; }
    // The label of the active theme. Each setter records an undo step, and
    // only when the value differs from the current one.
    QString GetText() const;
    void SetText(const QString& Value);
    double GetMoveY() const;
    void SetMoveY(double Value);
    double GetMoveX() const;
    void SetMoveX(double Value);
    float GetRotation() const;
    void SetRotation(float Value);
    bool GetShow() const;
    void SetShow(bool Value);
    // Records the current state as an undo step of that caption; a redo
    // tail is dropped.
    void Memory(const QString& Caption) override;

    // ---- the mode -----------------------------------------------------------------
    bool CanFinish() override;
    void SignalDeactivate(bool Finished) override;
    TMapRectF ActiveRect(float Angle) override;
    bool IsActiveRect() override { return FObj != nullptr; }
    TMapCoordF ActiveCoord() override { return FActiveCoord; }
    TSnapTypes CanSnap() override;
    bool CanUndo() override { return FMemoryIndex > 0; }
    bool CanRedo() override { return FMemoryIndex < int(FMemory.size()) - 1; }
    // Outside CanUndo and CanRedo they do nothing.
    void Undo() override;
    void Redo() override;
    QString UndoCaption() override;
    QString RedoCaption() override;
    bool CanAccept() override { return true; }
    void Accept() override;
    bool CanClear() override;
    void Clear() override;

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo& SnapInfo) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // ---- state, for tests ----------------------------------------------------------
    // What a press at RP would drag, with the caption its release records.
    TGLMovingMode HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, QString& Hint) const;
    TGLMovingMode MovingMode() const { return FMovingMode; }
    // The frame of the label text drawn last (closed).
    const TDynCoordFArray& LabelFrame() const { return Fline; }
    int MemoryIndex() const { return FMemoryIndex; }
    int MemoryCount() const { return int(FMemory.size()); }
    bool Ok() const { return FOk; }

private:
    int32_t Theme() const;
    void Restore(int Index);
    // One drag step from M1 to M2, shown but not kept.
    void DragTo(const std::shared_ptr<IMapWindow>& MapWin);
    void StartDrag(TGLMovingMode Mode, const TMapCoordF& At);
    // The label display the label is drawn with under FCfg.
    TTextCfg LabelDisplayOf() const;

    TGLMovingMode FMovingMode = TGLMovingMode::mmNone;
    std::shared_ptr<IGrfObject> FObj;
    TGrfDrawCfg FCfg;
    TMapCoordF FNewMove;
    float FNewRotation = 0;
    TGrfEditCallBack FCallBack;
    bool FOk = false;
    TMapCoordF M1;
    TMapCoordF M2;
    TDynCoordFArray Fline;
    TMapCoordF FActiveCoord;
    bool FAllowEditText = false;
    std::vector<TOMGrfLabelMemoryItem> FMemory;
    int FMemoryIndex = 0;
};

// Registers the mode's class by its name: the graphic-file layer's
// activation then registers it with the dispatcher for omGrfLabel.
void RegisterGrfLabelModeClass();
