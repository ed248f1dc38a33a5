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
#include "kernel/modes/EditElementMode.h"

class IObjArea;

// The sub-modes of the area mode; the creation tool bar switches them.
enum TEditAreaMode : uint8_t { eamBasic, eamCut, eamEquidistant, eamSplit };

// The area edit mode as its tool bars and the follow-contour mode reach it,
// beside the element operations every element mode offers.
class IOMEditArea : public virtual IOMEditElements
{
public:
    virtual void SetMode(TEditAreaMode Value) = 0;
    virtual TEditAreaMode GetMode() const = 0;
    virtual double SelectAreaSize() const = 0;
    virtual double SelectAreaLength() const = 0;
    virtual double AreaLength() const = 0;
    virtual double AreaSize() const = 0;
    virtual void Union() = 0;
    virtual void Difference() = 0;
};

class TOMEditArea : public TOMEditElements, public IOMEditArea
{
public:
    // The gestures and hit tests of the mode are those of the element modes.
    using TEAMovingMode = TElementMovingMode;
    using TEAHit = THit;

    // The corner limit of widening and narrowing: 15 degrees.
    static constexpr float EquidistantCornerLimit = 0.2617994f;
    // A press and release within this time is a click, not a rubber band.
    static constexpr qint64 ClickMs = 150;
    // The optional question before an area with crossing rings is saved.
    static inline const QString CrossingQuestionId = QStringLiteral("Tvorba/editace\\Uložení objektu obsahující křížení");
    static inline const QString CrossingQuestion = QStringLiteral("Objekt obsahuje křížení. Přesto uložit?");

    TOMEditArea(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMEditArea ------------------------------------------------------------------
    void SetMode(TEditAreaMode Value) override { SetSubMode(Value); }
    TEditAreaMode GetMode() const override { return TEditAreaMode(SubMode()); }
    double SelectAreaSize() const override;
    double SelectAreaLength() const override;
    double AreaLength() const override;
    double AreaSize() const override;
    void Reduce(bool ElementsConstruct, double MaxSize) override;
    void Union() override;
    void Difference() override;

    // ---- the mode ------------------------------------------------------------------------
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;
    bool CanAccept() override;
    void Accept() override;
    void CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;

    // What the pointer at RP in MapWin would start; sets the hint.
    TEAHit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP);
    // The snap test of the grabbed vertex at P: sets the marked vertex, the
    // target's neighbour TN and the dragged vertex's neighbour DN.
    TEAMovingMode SnapTarget(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P, int& TN, int& DN);
    // The target of a cut gesture started at vertex MPI of ring MEI.
    TEAMovingMode CutTarget(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P);

    bool DeselectPending() const { return MDel; }
    TLines Elements() const override;

protected:
    void DoOnCreate() override;
    bool SetElementsOf(const std::shared_ptr<IGrfObject>& Obj, const TLines& Value) const override;
    bool HasOwnObject() const override { return Area() != nullptr; }
    TLines ShiftedCopy() const override;
    THit PressHit(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) override;

private:
    std::shared_ptr<IObjArea> Area() const;
    // After ring E was cut into E and NewElement.
    void UpdateSplitSet(const TLines& Rings, int E, int NewElement);
    // The ring operations of a release; each sets the hint of its change.
    void MergeRings(TLines& Rings, int TN, int DN);
    // False when the ring's two passes run the same way.
    bool SplitRing(TLines& Rings, int TN, int DN);
    void CutByChord(TLines& Rings, TEAMovingMode Target);
    void JoinBySlit(TLines& Rings, TEAMovingMode Target);
    void Combine(TIntersectAreaOperator Op, const QString& Caption);
    void XorCutLine(const std::shared_ptr<IMapWindow>& MapWin);
    void PaintSizes(IMapCanvas& MC, const TLines& Rings);

};

// Registers the mode's class by its name: the call with the parameter "Mode"
// registers TOMEditArea with the dispatcher for that kind.
void RegisterEditAreaModeClass();
