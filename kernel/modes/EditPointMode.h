#pragma once
// TOMEditPoint: placing and editing a point symbol in a map window. The
// first press places the origin; afterwards the origin is moved, the inside
// of the frame moves the point, the outside rotates it, the frame handles
// stretch it (with Shift skew it). In the construction epmAlter the point is
// placed by its origin and an auxiliary point behind it that gives its
// direction. A drag shows a transformed duplicate only; the release applies
// the transformation and records an undo step.
//
// Created by the dispatcher for omEditPoint (RegisterEditPointModeClass
// makes the class known by its name). Main thread only.
#include "kernel/modes/EditMode.h"

class IObjPoint;
class IMapProjection;

enum TEPMovingMode : uint8_t {
    mmNone,
    mmCreate,
    mmOrigin,
    mmDiamond,
    mmMove,
    mmSkew,
    mmRotation,
    mmAlterOrigin,
    mmAlterRotation
};

// The outcome of a hit test: what a press would start, the hint and the
// frame handle.
struct TEPHit
{
    TEPMovingMode Mode = mmNone;
    QString Hint;
    int Handle = -1;
};

class TOMEditPoint : public TOMEdit, public IOMEditPoint
{
public:
    TOMEditPoint(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMEditPoint --------------------------------------------------------------
    void SetMode(TEditPointMode Value) override;
    TEditPointMode GetMode() const override { return FMode; }
    float GetRotation() const override;
    void SetRotation(float Value) override;
    float GetXZoom() const override;
    void SetXZoom(float Value) override;
    float GetYZoom() const override;
    void SetYZoom(float Value) override;
    float GetSkew() const override;
    void SetSkew(float Value) override;
    bool GetLockAspect() const override { return FLockAspect; }
    void SetLockAspect(bool Value) override;
    bool GetAllowSizing() const override { return FAllowSizing; }
    void SetAllowSizing(bool Value) override { FAllowSizing = Value; }
    // A point linked to a crossing (Store2) goes onto the crossing's point;
    // the other cases are reported and change nothing. Without the
    // street-network layer no crossing is known.
    void UpdateByStn() override;

    // ---- the mode --------------------------------------------------------------------
    void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo& SnapInfo) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;
    bool IsActiveRect() override;
    TMapRectF ActiveRect(float Angle) override;
    TMapCoordF ActiveCoord() override { return FActiveCoord; }
    bool CanAccept() override;
    void Accept() override;
    bool CanCopySelect() override { return IsActiveRect(); }
    bool CanCutSelect() override { return false; }
    bool CanDeleteSelect() override { return false; }
    bool CanPasteSelect() override { return true; }
    void DeleteSelect() override { Clear(); }
    void PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void Clear() override;

    // What a press at RP in MapWin would start.
    TEPHit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift);
    // The cursor of a hit; 0 (no change) for handles above 7.
    static int16_t HitCursor(const TEPHit& Hit);
    TEPMovingMode MovingMode() const { return FMovingMode; }
    // The frame as last painted.
    const TDynCoordFArray& Frame() const { return FLine; }

protected:
    void DoOnCreate() override;
    void SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

private:
    std::shared_ptr<IObjPoint> PointObject() const;
    // The auxiliary point 100 points behind the origin against the rotation,
    // measured in Projection (the active window's when null).
    TMapCoordF DefaultAlter(const IMapProjection* Projection) const;
    void DragTo(const std::shared_ptr<IMapWindow>& MapWin);
    void StartDrag(TEPMovingMode Mode, const TMapCoordF& At);

    TEPMovingMode FMovingMode = mmNone;
    int FMovingIndex = 0;
    TDynCoordFArray FLine;
    TMapCoordF FActiveCoord;
    bool FAllowSizing = true;
    TEditPointMode FMode = epmBasic;
    bool FLockAspect = true;
    TMapCoordF M1;
    TMapCoordF M2;
    TTransformation FTran;
};

// Registers the mode's class by its name: the call with the parameter "Mode"
// (the kind's number) registers TOMEditPoint with the dispatcher.
void RegisterEditPointModeClass();
