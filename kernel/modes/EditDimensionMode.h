#pragma once
// TOMEditDimension: creating and editing a dimension in a map window. The
// first press places the first measured point, the second press the second
// one and, for an oblique dimension, a third press the point that gives the
// direction of measurement; afterwards presses grab those points or the
// dimension line, whose drag changes the offset of the line from the
// measured points. A drag changes a copy only; the release takes the copy
// as the working object and records an undo step.
//
// Created by the dispatcher for omEditDimension (RegisterEditTextModeClasses
// makes the class known by its name). Main thread only.
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/modes/EditMode.h"
#include "kernel/objects/ObjDimension.h"

// The dimension edit mode, as the graphic creation tool bar steers it. Every
// setter records an undo step.
class IOMEditDimension
{
public:
    virtual ~IOMEditDimension() = default;
    virtual float GetLeaderDistance() const = 0;
    virtual bool GetSkew() const = 0;
    virtual QString GetText() const = 0;
    virtual TDimensionPlacement GetTextPlacement() const = 0;
    virtual void SetLeaderDistance(float Value) = 0;
    // False also forgets the direction point, so that the next oblique
    // dimension asks for a new one.
    virtual void SetSkew(bool Value) = 0;
    virtual void SetText(const QString& Value) = 0;
    virtual void SetTextPlacement(TDimensionPlacement Value) = 0;
    virtual bool Solution() const = 0;
    virtual void SwapPoints() = 0;
};

enum class TEDMovingMode : uint8_t { mmNone, mmCreate, mmA, mmB, mmC, mmDistance };
// The point last placed or grabbed: the active coordinate and what a snap
// without a drag moves.
enum TEDActiveCoord : uint8_t { acA, acB, acC };

struct TEDHit
{
    TEDMovingMode Mode = TEDMovingMode::mmNone;
    QString Hint;
};

class TOMEditDimension : public TOMEdit, public IOMEditDimension
{
public:
    TOMEditDimension(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMEditDimension -----------------------------------------------------------
    float GetLeaderDistance() const override;
    bool GetSkew() const override;
    QString GetText() const override;
    TDimensionPlacement GetTextPlacement() const override;
    void SetLeaderDistance(float Value) override;
    void SetSkew(bool Value) override;
    void SetText(const QString& Value) override;
    void SetTextPlacement(TDimensionPlacement Value) override;
    bool Solution() const override;
    void SwapPoints() override;

    // ---- the mode ------------------------------------------------------------------
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo& SnapInfo) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;
    bool IsActiveRect() override { return Solution(); }
    TMapRectF ActiveRect(float Angle) override;
    TMapCoordF ActiveCoord() override;
    bool CanAccept() override;
    bool CanCopySelect() override { return Solution(); }
    bool CanCutSelect() override { return Solution(); }
    bool CanDeleteSelect() override { return false; }
    bool CanPasteSelect() override { return false; }
    void DeleteSelect() override { Clear(); }
    void PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override { (void)ClipBoard; }
    void Clear() override;

    // What a press at RP in MapWin would start (the hint becomes the mode's).
    TEDHit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP);
    static TCursor HitCursor(const TEDHit& Hit);
    TEDMovingMode MovingMode() const { return FMovingMode; }
    TEDActiveCoord ActivePoint() const { return AC; }

protected:
    void DoOnCreate() override;

private:
    IObjDimensionPtr DimensionObject() const;
    void DragTo(const std::shared_ptr<IMapWindow>& MapWin);
    // The offset of a dimension line through P.
    static double OffsetThrough(const IObjDimension& D, const TMapCoordF& P);
    void Changed(const QString& Caption);

    TEDMovingMode FMovingMode = TEDMovingMode::mmNone;
    TMapCoordF M1;
    TMapCoordF M2;
    TEDActiveCoord AC = acA;
    IObjDimensionPtr FMove;
};
