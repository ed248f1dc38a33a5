#pragma once
// TOMEditLine: drawing and editing one line object in the map windows,
// vertex by vertex. Six sub-modes (TEditLineMode) steer what the pointer
// does: drawing, selecting, moving and inserting vertices; cutting an
// element in two; erasing vertices and segments; painting an element by
// dragging; shifting an element sideways; choosing the elements split off
// into a separate object. Each pointer event is classified by a hit test
// (TOMEditLine::TELMovingMode with the element, the vertex and a hint);
// every completed change is one undo step named after the hint.
//
// A drag never changes the working object: a changed duplicate is painted
// in the active window and the change is applied on release. Created by the
// dispatcher for omEditLine (RegisterEditLineModeClass makes the class known
// by its name). Main thread only.
#include "kernel/modes/EditElementMode.h"

class IObjLine;

// The sub-modes of the line mode; the creation tool bar switches them.
enum TEditLineMode : uint8_t { elmBasic, elmCut, elmErase, elmPaint, elmEquidistant, elmSplit };

// The line edit mode as its tool bars and the follow-contour mode reach it,
// beside the element operations every element mode offers.
class IOMEditLine : public virtual IOMEditElements
{
public:
    virtual void SetMode(TEditLineMode Value) = 0;
    virtual TEditLineMode GetMode() const = 0;
    virtual void GoToFirstPoint() = 0;
    virtual void GoToLastPoint() = 0;
    virtual void CombineElements() = 0;
    virtual double LastLineLength() const = 0;
    virtual double SelectLineLength() const = 0;
    virtual double LineLength() const = 0;
    virtual void UpdateByStn() = 0;
};

class TOMEditLine : public TOMEditElements, public IOMEditLine
{
public:
    // The gestures and hit tests of the mode are those of the element modes.
    using TELMovingMode = TElementMovingMode;
    using TELHit = THit;

    // The corner limit of the sideways shift: 15 degrees.
    static constexpr float EquidistantCornerLimit = 0.2617994f;
    // A press and release within this time is a click, not a rubber band.
    static constexpr qint64 ClickMs = 100;
    // Painting samples the pointer after this many pixels.
    static constexpr double PaintStepPixels = 10;

    TOMEditLine(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMEditLine ------------------------------------------------------------------
    void SetMode(TEditLineMode Value) override { SetSubMode(Value); }
    TEditLineMode GetMode() const override { return TEditLineMode(SubMode()); }
    void GoToFirstPoint() override;
    void GoToLastPoint() override;
    void CombineElements() override;
    double LastLineLength() const override;
    double SelectLineLength() const override;
    double LineLength() const override;
    void Reduce(bool ElementsConstruct, double MaxSize) override;
    // The elements of the street-network section the line is linked to
    // (Store1, Store2) replace the line's; the other cases are reported and
    // change nothing. Without the street-network layer no section is known.
    void UpdateByStn() override;

    // ---- the mode ------------------------------------------------------------------------
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;
    void Accept() override;
    void CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;

    // What the pointer at RP in MapWin would start; sets the hint.
    TELHit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift);
    // The snap test of the grabbed vertex at P; sets the marked vertex.
    TELMovingMode SnapTarget(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P);

    TMapCoordF PositionMark() const { return Cur; }
    TLines Elements() const override;

protected:
    void DoOnCreate() override;
    bool SetElementsOf(const std::shared_ptr<IGrfObject>& Obj, const TLines& Value) const override;
    bool HasOwnObject() const override { return Line() != nullptr; }
    TLines ShiftedCopy() const override;
    THit PressHit(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) override;

private:
    std::shared_ptr<IObjLine> Line() const;
    // After element E was cut into E and the last element.
    void UpdateSplitSet(const TLines& Lines, int E, int NewElement);
    TLines PaintedCopy(const TDynCoordFArray& Painted) const;
    void GoToPoint(bool First);
    void PaintSizes(IMapCanvas& MC, const TLines& Lines);

    TDynCoordFArray FPaintLine;
};

// Registers the mode's class by its name: the call with the parameter "Mode"
// registers TOMEditLine with the dispatcher.
void RegisterEditLineModeClass();
