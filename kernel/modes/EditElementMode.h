#pragma once
// TOMEditElements: the common base of the modes that edit an object made of
// elements, vertex by vertex: the line mode (open polylines) and the area
// mode (rings). It keeps what both do alike: the current element and the
// selected vertices, the position rules of a new vertex, the split set, the
// mode's parameters in the undo memory, the XOR marks of a gesture, snapping,
// the element operations of the tool bars and the pieces of the pointer
// gestures that do not depend on the kind of element.
//
// A concrete mode reads and writes its own kind of object (Elements,
// SetElementsOf), keeps its sub-mode (sub-mode 0 is the basic one: drawing,
// selecting and moving vertices) and its gesture, and describes itself by a
// TElementModeKind. Main thread only.
#include "kernel/modes/EditLineElements.h"
#include "kernel/modes/EditMode.h"

#include <vector>

// The element operations the tool bars and the follow-contour mode reach in
// both element modes.
class IOMEditElements
{
public:
    virtual ~IOMEditElements() = default;
    virtual void SetCreateAngle(float Value) = 0;
    virtual float GetCreateAngle() const = 0;
    virtual void SetCreateRadius(double Value) = 0;
    virtual double GetCreateRadius() const = 0;
    virtual TDynCoordFArray GetFollowContour() = 0;
    virtual void SetFollowContour(const TDynCoordFArray& Value) = 0;
    virtual void DeleteLastPoint() = 0;
    virtual void SpinPoints() = 0;
    virtual void CreateNewElement() = 0;
    virtual void SelectNextElement() = 0;
    virtual int SelectedPointsCount() const = 0;
    virtual int AllPointsCount() const = 0;
    virtual int SelectElementPointsCount() const = 0;
    virtual int ElementCount() const = 0;
    virtual void Reduce(bool ElementsConstruct, double MaxSize) = 0;
};

// What sets one element mode apart where the work is otherwise the same.
struct TElementModeKind
{
    // Rings: the segment after the last vertex runs back to the first one.
    bool Closed = false;
    // The highest sub-mode number and the cursor resource of each sub-mode
    // (null where the sub-mode keeps the cursor it finds).
    uint8_t LastSubMode = 0;
    std::vector<const char*> SubModeCursors;
    // The fewest vertices an element needs to count as drawn.
    int MinVertices = 2;
    // A press and release within this time is a click, not a rubber band.
    qint64 ClickMs = 100;
    // The undo captions of clearing the object, turning an element round and
    // pasting from the clipboard.
    QString ClearCaption;
    QString SpinCaption;
    QString PasteCaption;
};

class TOMEditElements : public TOMEdit, public virtual IOMEditElements
{
public:
    // What a gesture does; each mode uses those of its sub-modes. mmSnap ..
    // mmJoin come from the snap test of a dragged vertex (mmDisconnect from
    // rings only), mmCutJoinPoint and mmCutJoinLine from the cut-target test
    // of rings. Inside the class, so that the point mode's values of the
    // same names stay apart.
    enum TElementMovingMode : uint8_t {
        mmNone,
        mmInsert,
        mmCreate,
        mmMove,
        mmSelect,
        mmSelectLine,
        mmSnap,
        mmConnect,
        mmDisconnect,
        mmJoin,
        mmCutNone,
        mmCutPoint,
        mmCutLine,
        mmCutJoinPoint,
        mmCutJoinLine,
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
    // A test's outcome: the moving mode with the element and the vertex (or
    // segment) concerned; the hint goes to the mode's Hint.
    struct THit
    {
        TElementMovingMode Mode = mmNone;
        int Element = -1;
        int Index = -1;
    };

    TOMEditElements(TOperatingModeType ModeType, TDBAction Action, TElementModeKind Kind);

    // ---- IOMEditElements --------------------------------------------------------------
    void SetCreateAngle(float Value) override;
    float GetCreateAngle() const override { return FCreateAngle; }
    void SetCreateRadius(double Value) override;
    double GetCreateRadius() const override { return FCreateRadius; }
    TDynCoordFArray GetFollowContour() override;
    void SetFollowContour(const TDynCoordFArray& Value) override;
    void DeleteLastPoint() override;
    void SpinPoints() override;
    void CreateNewElement() override;
    void SelectNextElement() override;
    int SelectedPointsCount() const override { return int(FSelect.size()); }
    int AllPointsCount() const override;
    int SelectElementPointsCount() const override;
    int ElementCount() const override { return int(Elements().size()); }

    // ---- the mode ------------------------------------------------------------------------
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                bool Shift) override;
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo& SnapInfo) override;
    void SignalActivate(bool Started) override;
    TMapRectF ActiveRect(float Angle) override;
    bool IsActiveRect() override { return AllPointsCount() > 0; }
    TMapCoordF ActiveCoord() override;
    bool CanAccept() override;
    bool CanDeleteSelect() override { return !FSelect.empty(); }
    bool CanCutSelect() override { return !FSelect.empty(); }
    bool CanCopySelect() override { return !FSelect.empty(); }
    bool CanPasteSelect() override { return true; }
    void DeleteSelect() override;
    void PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    bool CanSelectAll() override { return AllPointsCount() > 0; }
    bool CanUnselectAll() override { return !FSelect.empty(); }
    bool CanInvertSelect() override { return AllPointsCount() > 0; }
    void SelectAll() override;
    void UnselectAll() override;
    void InvertSelect() override;
    void Clear() override;

    // The elements of the working object; none when it is not of the mode's
    // kind.
    virtual TLines Elements() const = 0;
    TIntegerDynArray SplitSet() const;
    // The position of a new vertex for a pointer at P.
    TMapCoordF ConstrainPoint(const TMapCoordF& P) const;
    int ElementIndex() const { return FElementIndex; }
    const FELSelect& Selection() const { return FSelect; }
    TElementMovingMode MovingMode() const { return FMovingMode; }
    // The hover cursor of a hit.
    static int16_t HitCursor(TElementMovingMode Mode);
    // The marked vertex (hover mark or a target of the gesture).
    TELSelectItem Marked() const { return {SEI, SPI}; }
    double ShiftDistance() const { return EDist; }

protected:
    // ---- what the concrete mode answers ------------------------------------------------
    // Obj's elements replaced by Value; false, changing nothing, when Obj is
    // null or not of the mode's kind.
    virtual bool SetElementsOf(const std::shared_ptr<IGrfObject>& Obj, const TLines& Value) const = 0;
    // The working object is of the mode's kind.
    virtual bool HasOwnObject() const = 0;
    // The elements with the current one shifted sideways by EDist.
    virtual TLines ShiftedCopy() const = 0;
    // What a press at RP in MapWin would start; sets the hint.
    virtual THit PressHit(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) = 0;
    // The elements of the working object when it is a TObj, and Obj's
    // elements replaced when it is one.
    template <class TObj>
    TLines ElementsOfKind() const
    {
        const auto obj = std::dynamic_pointer_cast<TObj>(FObj);
        return obj ? obj->GetElements() : TLines();
    }
    template <class TObj>
    static bool SetElementsOfKind(const std::shared_ptr<IGrfObject>& Obj, const TLines& Value)
    {
        const auto obj = std::dynamic_pointer_cast<TObj>(Obj);
        if (obj)
            obj->SetElements(Value);
        return obj != nullptr;
    }

    // The sub-mode by its number; number 0 is the basic one.
    uint8_t SubMode() const { return FSubMode; }
    bool BasicSubMode() const { return FSubMode == 0; }
    // Switches the sub-mode and shows its cursor at once.
    void SetSubMode(uint8_t Value);

    // The concrete mode puts its new, empty object into FObj first.
    void DoOnCreate() override;
    void SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

    void SetElements(const TLines& Value);
    void RemoveShort(TLines& Elements, int MinCount);
    void WriteSplit(const TIntegerDynArray& Split);
    // The current element, appended empty when FElementIndex names none.
    void EnsureElement(TLines& Elements);
    // One undo step and a redraw.
    void Changed(const QString& Caption);
    // The cursor of the current sub-mode, where it has one.
    void ShowSubModeCursor(bool Immediately);
    // The application's consent to a pointer event.
    bool PointerAccepted(TDBAction Action, const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                         bool Shift) const;

    // ---- marks and shown copies ---------------------------------------------------------
    void XorMark(const std::shared_ptr<IMapWindow>& MapWin);
    void ClearMark(const std::shared_ptr<IMapWindow>& MapWin);
    // The XOR mark moved to vertex P of element E.
    void MoveMark(const std::shared_ptr<IMapWindow>& MapWin, int E, int P);
    void XorPosition(const std::shared_ptr<IMapWindow>& MapWin);
    // The XOR mark of a new vertex's position moved to the one for RP.
    void MovePosition(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP);
    void XorBand(const std::shared_ptr<IMapWindow>& MapWin);
    // A run of selected vertices onto the clipboard: a point object for
    // AsPoint, otherwise a line object of one element.
    static void CopyRun(IMapObjects& ClipBoard, const TDynCoordFArray& Run, bool AsPoint);
    // Shows Shown in place of the working object for one repaint of the
    // active window's overlay.
    void ShowCopy(const TLines& Shown);
    // The elements with the selected vertices moved from M1 to M2.
    TLines MovedCopy() const;

    // ---- pieces of the pointer gestures ---------------------------------------------------
    // Whether a press at RP starts a gesture: the working object is of the
    // mode's kind, the application consents and no gesture is under way.
    bool BeginPress(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift);
    // The hint of a hover over vertex P of element E in the basic sub-mode;
    // true when the vertex is selected (a press moves it), false when a
    // press selects it.
    bool VertexHint(int E, int P);
    // The hint of a hover away from every element in the basic sub-mode.
    void CreateHint(const TLines& Elements);
    // The hint of a hover away from every element in the split sub-mode;
    // true when a press clears the split set.
    bool SplitClearHint();
    // The hint of a hover over element E in the split sub-mode.
    void SplitHint(int E);
    // A vertex inserted into segment P of element E at the foot of RP,
    // grabbed for a drag.
    void InsertOnSegment(TLines& Elements, int E, int P, const TMapCoordF& RP);
    // Vertex P of element E grabbed for a drag.
    void GrabVertex(const TLines& Elements, int E, int P);
    // The hover of a pointer at RP over Hit: its cursor, and the mark of
    // the vertex or of the new vertex's position it concerns.
    void Hover(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, const THit& Hit);
    // A grabbed vertex dragged to RP, or onto the snap target Snap: the
    // cursor of the snap and the moved copy shown.
    void DragVertex(const TMapCoordF& RP, TElementMovingMode Snap);
    // The presses every element mode answers alike: inserting a vertex,
    // a click or rubber band away from the elements, grabbing and selecting
    // vertices, making an element current, and the split set. Elements are
    // the working object's; false, doing nothing, for the other presses.
    bool PressAlike(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift, const THit& Hit,
                    TLines& Elements);
    // The rubber band dragged on to RP, once the press is not a click.
    void DragBand(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP);
    // The release of a press away from every element: a click adds a vertex
    // to the current element (unless it cleared the selection), a drag
    // selects the vertices in the band; the gesture ends.
    void EndBand(const std::shared_ptr<IMapWindow>& MapWin, bool Shift);
    // The end of a vertex drag, with the grabbed vertex unselected for
    // Unselect: one undo step named after the hint.
    void EndVertexDrag(bool Unselect);
    // The start of a sideways shift of element E grabbed on its segment P.
    void BeginShift(int E, int P);
    // The end of a sideways shift: the shifted element kept, one undo step.
    void EndShift();
    // The distance of a sideways shift: nothing within half the sensitivity
    // grid (Pixel map units a pixel), whole multiples of the creation radius
    // when it is set.
    void SetShift(double Distance, double Pixel);

    // ---- painting ----------------------------------------------------------------------
    // The crossings and touches of the elements, found again only when the
    // elements changed.
    void PaintCrosses(IMapCanvas& MC, const TLines& Elements);
    // The marks of the selected vertices in the basic sub-mode.
    void PaintSelection(IMapCanvas& MC, const TLines& Elements);

    const TElementModeKind FKind;
    TElementMovingMode FMovingMode = mmNone;
    float FCreateAngle = 0;
    double FCreateRadius = 0;
    FELSelect FSelect;
    int FElementIndex = 0;
    // The press and the pointer now (or the ends of a band or a cut).
    TMapCoordF M1;
    TMapCoordF M2;
    // A press that cleared a selection adds no vertex.
    bool MS = false;
    // The pointer moved since the press.
    bool MM = false;
    // The press, clock milliseconds.
    qint64 MT = 0;
    // The grabbed vertex.
    int MEI = -1;
    int MPI = -1;
    // The marked vertex.
    int SEI = -1;
    int SPI = -1;
    // The position of a new vertex, marked while hovering.
    TMapCoordF Cur;
    // The grabbed vertex is unselected on release.
    bool MDel = false;
    // The distance of a sideways shift.
    double EDist = 0;
    // The memory index when the last press began.
    int FPressMemory = 0;

private:
    uint8_t FSubMode = 0;

    void SelectInRect(const std::shared_ptr<IMapWindow>& MapWin, bool Shift);

    // The crossings of the elements last painted.
    TLines FCrossElements;
    TCrosses FCrosses;
};
