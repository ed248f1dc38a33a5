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
#include "kernel/modes/EditLineElements.h"
#include "kernel/modes/EditMode.h"

class IObjLine;
class IXORCanvas;

// The sub-modes of the line mode; the creation tool bar switches them.
enum TEditLineMode : uint8_t { elmBasic, elmCut, elmErase, elmPaint, elmEquidistant, elmSplit };

// The line edit mode as its tool bars and the follow-contour mode reach it.
class IOMEditLine
{
public:
    virtual ~IOMEditLine() = default;
    virtual void SetMode(TEditLineMode Value) = 0;
    virtual TEditLineMode GetMode() const = 0;
    virtual void SetCreateAngle(float Value) = 0;
    virtual float GetCreateAngle() const = 0;
    virtual void SetCreateRadius(double Value) = 0;
    virtual double GetCreateRadius() const = 0;
    virtual TDynCoordFArray GetFollowContour() = 0;
    virtual void SetFollowContour(const TDynCoordFArray& Value) = 0;
    virtual void DeleteLastPoint() = 0;
    virtual void GoToFirstPoint() = 0;
    virtual void GoToLastPoint() = 0;
    virtual void SpinPoints() = 0;
    virtual void CombineElements() = 0;
    virtual void CreateNewElement() = 0;
    virtual void SelectNextElement() = 0;
    virtual int SelectedPointsCount() const = 0;
    virtual int AllPointsCount() const = 0;
    virtual int SelectElementPointsCount() const = 0;
    virtual double LastLineLength() const = 0;
    virtual double SelectLineLength() const = 0;
    virtual double LineLength() const = 0;
    virtual int ElementCount() const = 0;
    virtual void Reduce(bool ElementsConstruct, double MaxSize) = 0;
    virtual void UpdateByStn() = 0;
};

class TOMEditLine : public TOMEdit, public IOMEditLine
{
public:
    // What a gesture does; mmSnap, mmConnect and mmJoin come from the snap
    // test only. Inside the class, so that the point mode's values of the
    // same names stay apart.
    enum TELMovingMode : uint8_t {
        mmNone,
        mmInsert,
        mmCreate,
        mmMove,
        mmSelect,
        mmSelectLine,
        mmSnap,
        mmConnect,
        mmJoin,
        mmCutNone,
        mmCutPoint,
        mmCutLine,
        mmCutSelect,
        mmEraseNone,
        mmErasePoint,
        mmEraseLine,
        mmEraseSelect,
        mmPaint,
        mmPaintSelect,
        mmPaintSelectLine,
        mmEquidistant,
        mmEquidistantSelect,
        mmSplitNone,
        mmSplitClear,
        mmSplitSelect
    };
    // A hit test's outcome: the moving mode with the element and the vertex
    // (or segment start) concerned; the hint goes to the mode's Hint.
    struct TELHit
    {
        TELMovingMode Mode = mmNone;
        int Element = -1;
        int Index = -1;
    };

    // The corner limit of the sideways shift: 15 degrees.
    static constexpr float EquidistantCornerLimit = 0.2617994f;
    // A press and release within this time is a click, not a rubber band.
    static constexpr qint64 ClickMs = 100;
    // Painting samples the pointer after this many pixels.
    static constexpr double PaintStepPixels = 10;

    TOMEditLine(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMEditLine ------------------------------------------------------------------
    void SetMode(TEditLineMode Value) override;
    TEditLineMode GetMode() const override { return FMode; }
    void SetCreateAngle(float Value) override;
    float GetCreateAngle() const override { return FCreateAngle; }
    void SetCreateRadius(double Value) override;
    double GetCreateRadius() const override { return FCreateRadius; }
    TDynCoordFArray GetFollowContour() override;
    void SetFollowContour(const TDynCoordFArray& Value) override;
    void DeleteLastPoint() override;
    void GoToFirstPoint() override;
    void GoToLastPoint() override;
    void SpinPoints() override;
    void CombineElements() override;
    void CreateNewElement() override;
    void SelectNextElement() override;
    int SelectedPointsCount() const override { return int(FSelect.size()); }
    int AllPointsCount() const override;
    int SelectElementPointsCount() const override;
    double LastLineLength() const override;
    double SelectLineLength() const override;
    double LineLength() const override;
    int ElementCount() const override;
    void Reduce(bool ElementsConstruct, double MaxSize) override;
    // The elements of the street-network section the line is linked to
    // (Store1, Store2) replace the line's; the other cases are reported and
    // change nothing. Without the street-network layer no section is known.
    void UpdateByStn() override;

    // ---- the mode ------------------------------------------------------------------------
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                bool Shift) override;
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo& SnapInfo) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;
    void SignalActivate(bool Started) override;
    TMapRectF ActiveRect(float Angle) override;
    bool IsActiveRect() override { return AllPointsCount() > 0; }
    TMapCoordF ActiveCoord() override;
    bool CanAccept() override;
    void Accept() override;
    bool CanDeleteSelect() override { return !FSelect.empty(); }
    bool CanCutSelect() override { return !FSelect.empty(); }
    bool CanCopySelect() override { return !FSelect.empty(); }
    bool CanPasteSelect() override { return true; }
    void DeleteSelect() override;
    void CutSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    bool CanSelectAll() override { return AllPointsCount() > 0; }
    bool CanUnselectAll() override { return !FSelect.empty(); }
    bool CanInvertSelect() override { return AllPointsCount() > 0; }
    void SelectAll() override;
    void UnselectAll() override;
    void InvertSelect() override;
    void Clear() override;

    // What the pointer at RP in MapWin would start; sets the hint.
    TELHit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift);
    // The position of a new vertex for a pointer at P.
    TMapCoordF ConstrainPoint(const TMapCoordF& P) const;
    // The snap test of the grabbed vertex at P; sets the marked vertex.
    TELMovingMode SnapTarget(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P);
    // The hover cursor of a hit.
    static int16_t HitCursor(TELMovingMode Mode);

    TELMovingMode MovingMode() const { return FMovingMode; }
    int ElementIndex() const { return FElementIndex; }
    const FELSelect& Selection() const { return FSelect; }
    // The marked vertex (hover mark or snap target).
    TELSelectItem Marked() const { return {SEI, SPI}; }
    TMapCoordF PositionMark() const { return Cur; }
    double ShiftDistance() const { return EDist; }
    TLines Elements() const;
    TIntegerDynArray SplitSet() const;

protected:
    void DoOnCreate() override;
    void SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

private:
    std::shared_ptr<IObjLine> Line() const;
    void SetElements(const TLines& Value);
    void RemoveShort(TLines& Lines, int MinCount);
    void WriteSplit(const TIntegerDynArray& Split);
    // After element E was cut into E and the last element.
    void UpdateSplitSet(const TLines& Lines, int E, int NewElement);
    // The current element, appended empty when FElementIndex names none.
    void EnsureElement(TLines& Lines);
    // One undo step and a redraw.
    void Changed(const QString& Caption);
    void ClearMark(const std::shared_ptr<IMapWindow>& MapWin);
    void XorMark(const std::shared_ptr<IMapWindow>& MapWin);
    void XorPosition(const std::shared_ptr<IMapWindow>& MapWin);
    void XorBand(const std::shared_ptr<IMapWindow>& MapWin);
    // Shows Shown in place of the working object for one repaint of the
    // active window's overlay.
    void ShowCopy(const TLines& Shown);
    TLines MovedCopy() const;
    TLines PaintedCopy(const TDynCoordFArray& Painted) const;
    TLines ShiftedCopy() const;
    void SelectInRect(const std::shared_ptr<IMapWindow>& MapWin, bool Shift);
    void GoToPoint(bool First);
    void PaintSizes(IMapCanvas& MC, const TLines& Lines);

    TELMovingMode FMovingMode = mmNone;
    float FCreateAngle = 0;
    double FCreateRadius = 0;
    FELSelect FSelect;
    TEditLineMode FMode = elmBasic;
    int FElementIndex = 0;
    TMapCoordF M1;
    TMapCoordF M2;
    bool MS = false;
    bool MM = false;
    // The press, clock milliseconds.
    qint64 MT = 0;
    int MEI = -1;
    int MPI = -1;
    int SEI = -1;
    int SPI = -1;
    TMapCoordF Cur;
    bool MDel = false;
    TDynCoordFArray FPaintLine;
    // The memory index when the last press began.
    int FPressMemory = 0;
    // The self-crossings of the elements last painted: the sweep runs again
    // only when the elements changed.
    TLines FCrossLines;
    TCrosses FCrosses;
    double EDist = 0;
};

// Registers the mode's class by its name: the call with the parameter "Mode"
// registers TOMEditLine with the dispatcher.
void RegisterEditLineModeClass();
