#pragma once
// TOmGrfTran: the transformation mode (omGrfTran). The user moves,
// stretches, skews, rotates and mirrors a block of graphic objects by the
// handles of a frame around them, by typed values (the transformation tool
// bar) or by matching three points of the objects to three points of the
// map. The mode never changes the objects it is given: it builds one affine
// transformation, shows the objects transformed by it, and at the end asks
// the application to accept each transformed copy (when its starter allows
// it) and hands the transformation back through the end callback, once.
//
// Created by the dispatcher for omGrfTran (RegisterGrfTranModeClass makes
// the class known by its name). Width is measured along Y, height along X,
// angles in radians. Main thread only.
#include "kernel/base/GrfTranModesIntf.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class IGrfObject;
class IMapObjects;
class IMapProjection;

// What the pointer is doing. Scoped: the point edit mode's moving modes
// share these names.
enum class TMDMovingMode : uint8_t {
    mmNone,
    mmDiamond,
    mmMove,
    mmOrigin,
    mmAlter,
    mmRotate,
    mmMatchCreate,
    mmMatchMove,
    mmMatchAccept
};

// The match points: each s point lies on the objects, its r point is where
// it must go on the map. Numbered 1 to 6 in this order.
enum TMDMatch : uint8_t { s1, r1, s2, r2, s3, r3 };
using TMDMatchPoints = std::array<TMapCoordF, 6>;

// One undo entry: the state after a step, captioned by the step.
struct TOmGrfTranMemoryItem
{
    TGrfTranMode Mode = gtMove;
    TTransformation Tran;
    TMDMatchPoints MP{};
    TMapCoordF Origin;
    bool LockAspect = true;
    QString Caption;
};

class TOmGrfTran : public TOperatingMode, public IOMGrfTran
{
public:
    // The colour of everything while another mode runs above this one.
    static constexpr uint32_t InactiveColor = 0x78808080;

    TOmGrfTran(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMGrfTran --------------------------------------------------------------------
    void SetTranMode(TTranMode Value) override { FTranMode = Value; }
    TTranMode GetTranMode() const override { return FTranMode; }
    void SetCallBack(const TGrfTranCallBack& Value) override { FCallBack = Value; }
    TGrfTranCallBack GetCallBack() const override { return FCallBack; }
    void SetAllowAcceptObject(bool Value) override { FAllowAcceptObject = Value; }
    bool GetAllowAcceptObject() const override { return FAllowAcceptObject; }
    void Assign(const std::shared_ptr<IMapObjects>& Objects, const TGrfDrawCfg& Cfg, const TMapRectF& Rect) override;
    TGrfTranMode GetMode() const override { return FMode; }
    // Clears the snap mark and the match points; no undo step.
    void SetMode(TGrfTranMode Value) override;
    TMapCoordF GetOrigin() const override { return FOrigin; }
    // Moves the objects so that the origin lands on Value.
    void SetOrigin(const TMapCoordF& Value) override;
    double GetWidth() const override;
    void SetWidth(double Value) override;
    double GetZoomY() const override { return FZoomY; }
    void SetZoomY(double Value) override;
    double GetHeight() const override;
    void SetHeight(double Value) override;
    double GetZoomX() const override { return FZoomX; }
    void SetZoomX(double Value) override;
    double GetRotation() const override { return FRotation; }
    void SetRotation(double Value) override;
    double GetSkew() const override { return FSkew; }
    void SetSkew(double Value) override;
    bool GetLockAspect() const override { return FLockAspect; }
    // True with unequal zooms gives the height the width's zoom.
    void SetLockAspect(bool Value) override;
    void MirrorHorz() override;
    void MirrorVert() override;

    // ---- the mode -------------------------------------------------------------------------
    bool CanFinish() override;
    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;
    TMapRectF ActiveRect(float Angle) override;
    bool IsActiveRect() override { return true; }
    // The point a snapped or typed point replaces; the null point while
    // matching, which is what an unset match point holds.
    TMapCoordF ActiveCoord() override;
    TSnapTypes CanSnap() override;
    bool CanUndo() override { return FMemoryIndex > 0; }
    bool CanRedo() override { return FMemoryIndex < int(FMemory.size()) - 1; }
    bool CanAccept() override;
    bool CanClear() override { return !FTran.Same(FNullTran); }
    void Undo() override;
    void Redo() override;
    QString UndoCaption() override;
    QString RedoCaption() override;
    void Accept() override;
    void Clear() override;

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo& SnapInfo) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // ---- state, for the tool bar and for tests --------------------------------------------
    struct THit
    {
        TMDMovingMode Mode = TMDMovingMode::mmNone;
        QString Hint;
        int Index = -1;
    };
    // What a press at RP would do (Shift: the dispatcher's shift flag).
    THit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) const;
    // The nearest snap candidate within the tolerance; RP (Init) or the null
    // point when none is near.
    TMapCoordF SnapToObjects(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Init) const;
    // The corners of the source frame mapped by the transformation.
    std::array<TMapCoordF, 4> FramePolygon() const;
    const TTransformation& Tran() const { return FTran; }
    const TTransformation& NullTran() const { return FNullTran; }
    const TMDMatchPoints& MatchPoints() const { return MP; }
    TMDMovingMode MovingMode() const { return FMovingMode; }
    int MovingIndex() const { return FMovingIndex; }
    TMapCoordF SnapMark() const { return FS; }
    const TMapRectF& SourceRect() const { return FRect; }
    bool Active() const { return FActive; }
    bool Ok() const { return FOk; }
    int MemoryIndex() const { return FMemoryIndex; }
    int MemoryCount() const { return int(FMemory.size()); }
    // Whether more objects are held than the layer's limit for drawing them
    // one by one: a count text stands in for them and nothing snaps to them.
    bool AboveDrawLimit() const;

    // The oriented angle of a transformation's image of the unit Y vector,
    // minus FrameAngle, in 0 to 2π; the skew and the two zooms left once the
    // rotation and the skew are taken out, all in the frame's own axes.
    struct TParts
    {
        double Rotation = 0;
        double Skew = 0;
        double ZoomY = 1;
        double ZoomX = 1;
    };
    static TParts Decompose(const TTransformation& Tran, double FrameAngle);

protected:
    void DoOnCreate() override;

private:
    // FTran followed by T; the origin and the active coordinate go with it.
    void ApplyTransformation(const TTransformation& T);
    void DecomposeTransformation();
    void Memory(const QString& Caption);
    void Restore(int Index);
    // One drag step from M1 to M2, shown but not kept.
    void DragTo(const std::shared_ptr<IMapWindow>& MapWin);
    // Step S in the objects' own current axes (rotation and skew taken out
    // about the origin before S and put back after it).
    TTransformation InOwnAxes(const TTransformation& S) const;
    // A zoom of the block by Factor along its width (AlongY) or its height,
    // both ways while the proportions are locked, as one step.
    void Stretch(double Factor, bool AlongY, const QString& Caption);
    // A change of the transformation by T as one undo step.
    void Step(const TTransformation& T, const QString& Caption);
    void Mirror(double ZY, double ZX, const QString& Caption);
    bool IsSet(TMDMatch Point) const;
    TTransformation MatchTran() const;
    double SourceWidth() const;
    double SourceHeight() const;
    uint32_t ActiveColor(uint32_t Color) const { return FActive ? Color : InactiveColor; }
    // The objects as a list of graphic objects (an entry of another kind is
    // skipped).
    std::vector<std::shared_ptr<IGrfObject>> GrfObjects() const;
    void PaintObjects(IMapCanvas& MC, const TTransformation& T, bool Contours);
    void DrawArrow(IMapCanvas& MC, const TMapCoordF& S, const TMapCoordF& R);
    void DrawMatchPoint(IMapCanvas& MC, const TMapCoordF& P, const QString& Label);

    TTranMode FTranMode = tmTransformation;
    bool FActive = false;
    TGrfTranMode FMode = gtMove;
    TMDMovingMode FMovingMode = TMDMovingMode::mmNone;
    int FMovingIndex = -1;
    TMapCoordF FOrigin;
    TGrfTranCallBack FCallBack;
    bool FOk = false;
    bool FLockAspect = true;
    std::shared_ptr<IMapObjects> FObj;
    TGrfDrawCfg FCfg;
    TMapRectF FRect;
    TMapCoordF FS;
    std::vector<TOmGrfTranMemoryItem> FMemory;
    int FMemoryIndex = 0;
    TMapCoordF M1;
    TMapCoordF M2;
    TMDMatchPoints MP{};
    TMapCoordF FActiveCoord;
    bool FAllowAcceptObject = false;
    TMapCoordF FNullOrigin;
    TTransformation FTran;
    TTransformation FTranMove;
    TTransformation FNullTran;
    double FRotation = 0;
    double FSkew = 0;
    double FZoomY = 1;
    double FZoomX = 1;
};

// Registers the mode's class by its name: the graphic-file layer's
// activation then registers it with the dispatcher for omGrfTran.
void RegisterGrfTranModeClass();
