#pragma once
// TOMEditArea: drawing and editing one area object in the map windows, ring
// by ring and vertex by vertex. A ring is closed by an edge from its last
// vertex back to its first; that edge is not stored, but every segment test,
// every name and every neighbour counts it (vertex indices wrap).
//
// Four sub-modes (TEditAreaMode): drawing, selecting, moving and inserting
// vertices, with drops that merge two rings sharing an edge, split a ring
// running twice along one edge into an outer ring and a hole, or merge two
// vertices; cutting a ring by a chord or joining it into another ring by a
// slit; widening or narrowing a ring; choosing the rings split off into a
// separate object. The vertex and segment scans, the position rules, the
// selection and the split set are those of the line mode's element work.
//
// One class serves two kinds: the graphic-file layer edits its area objects
// with it (omEditArea) and other parts let the user draw an area of their own
// (omSelectArea). A drag never changes the working object: a changed
// duplicate is painted and the change applied on release. Main thread only.
#include "kernel/modes/EditLineElements.h"
#include "kernel/modes/EditMode.h"

class IObjArea;

// The sub-modes of the area mode; the creation tool bar switches them.
enum TEditAreaMode : uint8_t { eamBasic, eamCut, eamEquidistant, eamSplit };

// The area edit mode as its tool bars and the follow-contour mode reach it.
class IOMEditArea
{
public:
    virtual ~IOMEditArea() = default;
    virtual void SetMode(TEditAreaMode Value) = 0;
    virtual TEditAreaMode GetMode() const = 0;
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
    virtual double SelectAreaSize() const = 0;
    virtual double SelectAreaLength() const = 0;
    virtual double AreaLength() const = 0;
    virtual double AreaSize() const = 0;
    virtual int ElementCount() const = 0;
    virtual void Reduce(bool ElementsConstruct, double MaxSize) = 0;
    virtual void Union() = 0;
    virtual void Difference() = 0;
};

class TOMEditArea : public TOMEdit, public IOMEditArea
{
public:
    // What a gesture does. mmSnap .. mmJoin come from the snap test while a
    // vertex is dragged, mmCutJoinPoint and mmCutJoinLine from the cut-target
    // test only. Inside the class: the other modes use the same names.
    enum TEAMovingMode : uint8_t {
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
        mmEquidistant,
        mmEquidistantSelect,
        mmSplitNone,
        mmSplitClear,
        mmSplitSelect
    };
    // A test's outcome: the moving mode with the ring and the vertex (or
    // segment) concerned; the hint goes to the mode's Hint.
    struct TEAHit
    {
        TEAMovingMode Mode = mmNone;
        int Element = -1;
        int Index = -1;
    };

    // The corner limit of widening and narrowing: 15 degrees.
    static constexpr float EquidistantCornerLimit = 0.2617994f;
    // A press and release within this time is a click, not a rubber band.
    static constexpr qint64 ClickMs = 150;
    // The optional question before an area with crossing rings is saved.
    static inline const QString CrossingQuestionId = QStringLiteral("Tvorba/editace\\Uložení objektu obsahující křížení");
    static inline const QString CrossingQuestion = QStringLiteral("Objekt obsahuje křížení. Přesto uložit?");

    TOMEditArea(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMEditArea ------------------------------------------------------------------
    void SetMode(TEditAreaMode Value) override;
    TEditAreaMode GetMode() const override { return FMode; }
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
    double SelectAreaSize() const override;
    double SelectAreaLength() const override;
    double AreaLength() const override;
    double AreaSize() const override;
    int ElementCount() const override;
    void Reduce(bool ElementsConstruct, double MaxSize) override;
    void Union() override;
    void Difference() override;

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
    TEAHit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP);
    // The position of a new vertex for a pointer at P.
    TMapCoordF ConstrainPoint(const TMapCoordF& P) const;
    // The snap test of the grabbed vertex at P: sets the marked vertex, the
    // target's neighbour TN and the dragged vertex's neighbour DN.
    TEAMovingMode SnapTarget(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P, int& TN, int& DN);
    // The target of a cut gesture started at vertex MPI of ring MEI.
    TEAMovingMode CutTarget(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P);
    // The hover cursor of a hit.
    static int16_t HitCursor(TEAMovingMode Mode);

    TEAMovingMode MovingMode() const { return FMovingMode; }
    int ElementIndex() const { return FElementIndex; }
    const FELSelect& Selection() const { return FSelect; }
    // The marked vertex (hover mark, snap or cut target).
    TELSelectItem Marked() const { return {SEI, SPI}; }
    bool DeselectPending() const { return MDel; }
    double ShiftDistance() const { return EDist; }
    TLines Elements() const;
    TIntegerDynArray SplitSet() const;

protected:
    void DoOnCreate() override;
    void SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

private:
    std::shared_ptr<IObjArea> Area() const;
    void SetElements(const TLines& Value);
    void RemoveShort(TLines& Rings, int MinCount);
    void WriteSplit(const TIntegerDynArray& Split);
    // After ring E was cut into E and NewElement.
    void UpdateSplitSet(const TLines& Rings, int E, int NewElement);
    // The current ring, appended empty when FElementIndex names none.
    void EnsureElement(TLines& Rings);
    void Changed(const QString& Caption);
    // The ring operations of a release; each sets the hint of its change.
    void MergeRings(TLines& Rings, int TN, int DN);
    // False when the ring's two passes run the same way.
    bool SplitRing(TLines& Rings, int TN, int DN);
    void CutByChord(TLines& Rings, TEAMovingMode Target);
    void JoinBySlit(TLines& Rings, TEAMovingMode Target);
    void Combine(TIntersectAreaOperator Op, const QString& Caption);
    void XorMark(const std::shared_ptr<IMapWindow>& MapWin);
    void ClearMark(const std::shared_ptr<IMapWindow>& MapWin);
    void XorPosition(const std::shared_ptr<IMapWindow>& MapWin);
    void XorBand(const std::shared_ptr<IMapWindow>& MapWin);
    void XorCutLine(const std::shared_ptr<IMapWindow>& MapWin);
    void ShowCopy(const TLines& Shown);
    TLines MovedCopy() const;
    TLines OffsetCopy() const;
    void SelectInRect(const std::shared_ptr<IMapWindow>& MapWin, bool Shift);
    void PaintSizes(IMapCanvas& MC, const TLines& Rings);

    TEAMovingMode FMovingMode = mmNone;
    float FCreateAngle = 0;
    double FCreateRadius = 0;
    FELSelect FSelect;
    TEditAreaMode FMode = eamBasic;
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
    double EDist = 0;
    // The memory index when the last press began.
    int FPressMemory = 0;
    // The crossings of the rings last painted: the sweep runs again only when
    // the rings changed.
    TLines FCrossRings;
    TCrosses FCrosses;
};

// Registers the mode's class by its name: the call with the parameter "Mode"
// registers TOMEditArea with the dispatcher for that kind.
void RegisterEditAreaModeClass();
