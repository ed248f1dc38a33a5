#pragma once
// TOMEditArc and TOMEditEllipse: creating and editing an arc (kind 9) or an
// ellipse (kind 5) in a map window. Both run one implementation,
// TOMEditArcShape, over the shape the two objects share; what differs by
// kind (a few hints, the object made for a new creation, what the object
// needs to be accepted, what pasting takes over, the area label) is a row
// of TArcShapeKind.
//
// The basic construction places the centre, then the semi-axes, and then
// drags its handles: the centre, the inside (move), the outline (scale
// through the pointer), the eight frame handles (the semi-axes), the two
// angle lines (start and end angle) and the outside (rotation). The
// three-point construction builds a circle through three clicked points,
// which stay movable; they travel with the object as its application data
// "B0.Y" … "B2.X" until it is accepted. A drag shows a duplicate only; the
// release records it as one undo step.
//
// Created by the dispatcher for omEditArc and omEditEllipse
// (RegisterEditArcModeClasses makes both classes known by name). Main
// thread only.
#include "kernel/modes/EditMode.h"

#include <array>

class IObjArcShape;
class IMapProjection;

// The constructions of the arc and the ellipse mode.
enum TEditArcMode : uint8_t { ecmBasic, ecm3Points };
enum TEditEllipseMode : uint8_t { eemBasic, eem3Points };

// What the creation and editing tool bar reads and sets on both modes. The
// setters record an undo step and repaint.
class IOMEditArcShape
{
public:
    virtual ~IOMEditArcShape() = default;
    virtual bool GetLockAxes() const = 0;
    // Also forgets the three construction points.
    virtual void SetLockAxes(bool Value) = 0;
    virtual double GetAxisB() const = 0;
    virtual void SetAxisB(double Value) = 0;
    virtual double GetAxisA() const = 0;
    virtual void SetAxisA(double Value) = 0;
    virtual double GetRotation() const = 0;
    virtual void SetRotation(double Value) = 0;
    virtual double GetStartAngle() const = 0;
    virtual void SetStartAngle(double Value) = 0;
    virtual double GetEndAngle() const = 0;
    virtual void SetEndAngle(double Value) = 0;
    virtual int32_t GetDensity() const = 0;
    virtual void SetDensity(int32_t Value) = 0;
    virtual double LineLength() = 0;
    virtual double Focus() const = 0;
};

// The arc edit mode (omEditArc).
class IOMEditArc : public virtual IOMEditArcShape
{
public:
    // No undo step.
    virtual void SetMode(TEditArcMode Value) = 0;
    virtual TEditArcMode GetMode() const = 0;
};

// The ellipse edit mode (omEditEllipse).
class IOMEditEllipse : public virtual IOMEditArcShape
{
public:
    virtual void SetMode(TEditEllipseMode Value) = 0;
    virtual TEditEllipseMode GetMode() const = 0;
    virtual double AreaSize() = 0;
};

// What tells the arc mode from the ellipse mode.
struct TArcShapeKind
{
    // The object kind (9 arc, 5 ellipse); only such an object pastes whole.
    uint8_t Kind = 0;
    // The hints of the centre, the two angle lines, the inside and the
    // outside.
    const char* OriginHint = "";
    const char* StartAngleHint = "";
    const char* EndAngleHint = "";
    const char* MoveHint = "";
    const char* RotationHint = "";
    // The ellipse writes its area at the centre.
    bool AreaLabel = false;
};

class TOMEditArcShape : public TOMEdit, public virtual IOMEditArcShape
{
public:
    enum TEEMovingMode : uint8_t {
        mmNone,
        mmCreate,
        mmOrigin,
        mmMove,
        mmRadius,
        mmAxis,
        mmRotation,
        mmStartAngle,
        mmEndAngle,
        mmP1,
        mmp2,
        mmP3
    };
    // The outcome of a hit test: what a press would start, its hint and,
    // for a frame handle, its index 0..7 (-1 otherwise).
    struct THit
    {
        TEEMovingMode Mode = mmNone;
        QString Hint;
        int Handle = -1;
    };

    TOMEditArcShape(TOperatingModeType ModeType, TDBAction Action, const TArcShapeKind& Kind);

    // ---- the tool bar's properties ----------------------------------------------------
    bool GetLockAxes() const override;
    void SetLockAxes(bool Value) override;
    double GetAxisB() const override;
    void SetAxisB(double Value) override;
    double GetAxisA() const override;
    void SetAxisA(double Value) override;
    double GetRotation() const override;
    void SetRotation(double Value) override;
    double GetStartAngle() const override;
    void SetStartAngle(double Value) override;
    double GetEndAngle() const override;
    void SetEndAngle(double Value) override;
    int32_t GetDensity() const override;
    void SetDensity(int32_t Value) override;
    double LineLength() override;
    double Focus() const override;

    // ---- the mode ---------------------------------------------------------------------------
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo& SnapInfo) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;
    // The shape is complete: centre placed, both semi-axes above zero.
    bool IsActiveRect() override;
    TMapRectF ActiveRect(float Angle) override;
    TMapCoordF ActiveCoord() override;
    bool CanDeleteSelect() override;
    bool CanCutSelect() override { return IsActiveRect(); }
    bool CanCopySelect() override { return IsActiveRect(); }
    bool CanPasteSelect() override { return true; }
    // A complete shape (or AllowEmpty) that will be seen: an arc with a
    // line, an ellipse with an outline or a filling.
    bool CanAccept() override;
    // Drops the construction points first.
    void Accept() override;
    void Clear() override;
    void DeleteSelect() override { Clear(); }
    void PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;

    // What a press at RP in MapWin would start; sets the hint (and the
    // frame handle index).
    THit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP);
    // The map cursor of a hit (0: the default cursor).
    static int16_t HitCursor(const THit& Hit);
    TEEMovingMode MovingMode() const { return FMovingMode; }
    // The three-point construction is in use.
    bool ThreePoints() const { return FThreePoints; }
    // Construction point I (0..2) as the object carries it; the null
    // coordinate when unset.
    TMapCoordF ReadPoint(int I) const;
    // The handles as last painted: the frame, the ends of the angle lines.
    const std::array<TMapCoordF, 8>& FrameHandles() const { return A; }
    TMapCoordF StartAngleHandle() const { return SA; }
    TMapCoordF EndAngleHandle() const { return EA; }
    // The working object has the shape of both kinds.
    std::shared_ptr<IObjArcShape> ShapeObject() const;

protected:
    void SetThreePoints(bool Value);
    // Undo and redo forget the construction points.
    void LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

private:
    void WritePoint(int I, const TMapCoordF& P);
    void ResetPoints();
    // The first construction point not set yet; 3 when all are.
    int FirstUnsetPoint() const;
    // The first unset construction point takes P; the third makes the circle.
    void AddPoint(const TMapCoordF& P);
    // A creation click of the basic construction once the centre is placed.
    void SetAxesFrom(const TMapCoordF& P);
    void DragTo(const std::shared_ptr<IMapWindow>& MapWin);
    void StartDrag(const THit& Hit, const TMapCoordF& P);
    // A property written by the tool bar: one undo step and a repaint.
    void Changed(const QString& Caption);
    // A property of the object (the type's default without one), and its
    // write by the tool bar.
    template <class T>
    T Read(T (IObjArcShape::*Getter)() const) const;
    template <class T>
    void Write(void (IObjArcShape::*Setter)(T), T Value, const QString& Caption);
    void PaintAids(IMapCanvas& MC, const IMapProjection& Pr);
    void PaintHandles(IMapCanvas& MC, const IMapProjection& Pr);
    void PaintLabels(IMapCanvas& MC, const IMapProjection& Pr);

    TArcShapeKind FKind;
    bool FThreePoints = false;
    TEEMovingMode FMovingMode = mmNone;
    TMapCoordF M1;
    TMapCoordF M2;
    std::array<TMapCoordF, 8> A{};
    int MAI = 0;
    TMapCoordF SA;
    TMapCoordF EA;
    // Until the first paint there are no handles to hit.
    bool FHandlesPainted = false;
    // The hint of the handle grabbed at the press: the caption of the drag.
    QString FDragHint;
    std::shared_ptr<IGrfObject> FMove;
};

class TOMEditArc : public TOMEditArcShape, public IOMEditArc
{
public:
    TOMEditArc(TOperatingModeType ModeType, TDBAction Action);
    void SetMode(TEditArcMode Value) override { SetThreePoints(Value == ecm3Points); }
    TEditArcMode GetMode() const override { return ThreePoints() ? ecm3Points : ecmBasic; }

protected:
    void DoOnCreate() override;
};

class TOMEditEllipse : public TOMEditArcShape, public IOMEditEllipse
{
public:
    TOMEditEllipse(TOperatingModeType ModeType, TDBAction Action);
    void SetMode(TEditEllipseMode Value) override { SetThreePoints(Value == eem3Points); }
    TEditEllipseMode GetMode() const override { return ThreePoints() ? eem3Points : eemBasic; }
    double AreaSize() override;

protected:
    void DoOnCreate() override;
};

// Registers both classes by name: the call with the parameter "Mode" (the
// mode kind) registers the class with the dispatcher.
void RegisterEditArcModeClasses();
