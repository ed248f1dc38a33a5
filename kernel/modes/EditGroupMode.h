#pragma once
// TOmEditGroup: editing a group object member by member. The user selects
// members in the map window by clicking (repeated clicks at one point walk
// down the drawing order through the members under it) or by a rubber band,
// with Shift toggling them in the existing selection, and then changes the
// drawing order of the selection, merges it into a sub-group or dissolves
// selected sub-groups. Every completed change is one undo step; the whole
// group is the undo state.
//
// Created by the dispatcher for omEditGroup (RegisterEditGroupModeClass
// makes the class known by its name). Main thread only.
#include "kernel/base/Transformation.h"
#include "kernel/modes/EditMode.h"

#include <QStringList>

#include <vector>

class IObjGroup;
class QMenu;

// What the creation and editing tool bar steers in the group mode.
class IOMEditGroup
{
public:
    virtual ~IOMEditGroup() = default;
    virtual void Creatiton() = 0;
    virtual void Editation() = 0;
    virtual void Transformation() = 0;
    virtual void Duplicate() = 0;
    virtual void Convert() = 0;
    virtual void Clip() = 0;
    virtual void Attributes() = 0;
    virtual void DoGroup() = 0;
    virtual void Ungroup() = 0;
    virtual bool CanUngroup() = 0;
    virtual void BringToFront() = 0;
    virtual void BringToUp() = 0;
    virtual void BringToDown() = 0;
    virtual void BringToBottom() = 0;
    virtual bool CanBringToTop() = 0;
    virtual bool CanBringToUp() = 0;
    virtual bool CanBringToDown() = 0;
    virtual bool CanBringToBottom() = 0;
    virtual int WorkCount() = 0;
    virtual int ObjectCount() = 0;
};

class TOmEditGroup : public TOMEdit, public IOMEditGroup
{
public:
    enum TEGMovingMode : uint8_t { mmNone, mmIdent };

    TOmEditGroup(TOperatingModeType ModeType, TDBAction Action);
    ~TOmEditGroup() override;

    // ---- IOMEditGroup ------------------------------------------------------------------
    // A new member of the active kind through the edit mode of that kind;
    // accepted, it becomes the topmost member.
    void Creatiton() override;
    // The first selected member through the edit mode of its kind (a
    // sub-group through a second group mode).
    void Editation() override;
    // The selected members moved, turned or stretched through the
    // transformation mode.
    void Transformation() override;
    // Copies of the selected members placed through the transformation
    // mode; the copies become the selection.
    void Duplicate() override;
    // Replaces every selected member by the plain lines, areas and texts its
    // drawing in the active map window consists of (dashes and hatches split
    // into their pieces); they become the selection. Nothing without an
    // active map window.
    void Convert() override;
    // Clips the selected members by an area the user draws in the area edit
    // mode: what lies outside is cut off or removed.
    void Clip() override;
    // The graphic attributes of the selected members in the object-attributes
    // dialog; the dialog works on copies, which replace the members only when
    // the user confirmed and every write succeeded.
    void Attributes() override;
    // Merges the selected members, in ascending order, into a new sub-group
    // at the lowest of their positions, which becomes the selection.
    void DoGroup() override;
    // Replaces every selected sub-group by its members in their order; they
    // become the selection, selected members that are not groups drop out.
    void Ungroup() override;
    bool CanUngroup() override;
    // The selected members to the top of the drawing order, keeping their
    // relative order.
    void BringToFront() override;
    // The one selected member one position up; the selection follows.
    void BringToUp() override;
    void BringToDown() override;
    void BringToBottom() override;
    bool CanBringToTop() override;
    bool CanBringToUp() override;
    bool CanBringToDown() override;
    bool CanBringToBottom() override;
    int WorkCount() override { return int(FSelect.size()); }
    int ObjectCount() override;

    // ---- the mode ------------------------------------------------------------------------
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;
    // The group actions of the creation and editing tool bar that exist and
    // are enabled, opened at RP in MapWin.
    void Popup(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) override;
    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;
    TMapRectF ActiveRect(float Angle) override;
    bool IsActiveRect() override;
    TMapCoordF ActiveCoord() override;
    TSnapTypes CanSnap() override { return TSnapTypes(); }
    bool CanDeleteSelect() override { return !FSelect.empty(); }
    bool CanCutSelect() override { return !FSelect.empty(); }
    bool CanCopySelect() override { return !FSelect.empty(); }
    bool CanPasteSelect() override { return true; }
    bool CanSelectAll() override { return ObjectCount() > 0; }
    bool CanUnselectAll() override { return !FSelect.empty(); }
    bool CanInvertSelect() override { return ObjectCount() > 0; }
    bool CanPopup() override { return true; }
    bool CanAccept() override;
    bool CanClear() override { return true; }
    // A duplicate of each selected member, in selection order.
    void CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void DeleteSelect() override;
    // The clipboard's objects placed through the transformation mode as new
    // members (no identity of their own, their old identifier in their
    // history, no application data, no labels), selected.
    void PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    void Undo() override;
    void Redo() override;
    void SelectAll() override;
    void UnselectAll() override;
    void InvertSelect() override;
    void Clear() override;
    // Any recorded change may have moved members: the click-cycling list
    // names positions of the old order and is dropped.
    void Memory(const QString& Caption) override;

    std::shared_ptr<IObjGroup> GroupObject() const;
    // The positions of the selected members, in the order of selection.
    const std::vector<int>& Selection() const { return FSelect; }
    // Selects the members at Positions in that order; positions outside the
    // group and repeats are left out.
    void SetSelection(const std::vector<int>& Positions);
    TEGMovingMode MovingMode() const { return FMovingMode; }
    // Whether a sub-mode works on the selected members (they are then not
    // painted here).
    bool InSubMode() const { return FEditation; }
    // Whether the user draws the clipping area.
    bool InClipping() const { return FClipping; }
    // The menu the last Popup opened; null before the first one.
    QMenu* PopupMenu() const { return FPopupMenu.get(); }
    // The names of the actions the pop-up menu offers, in their order; an
    // empty name is the separator.
    static const QStringList& PopupActionNames();
    // The positions of the members that reach into Rect, topmost first,
    // each tested alone on a cleared canvas of MapWin's size and projection.
    std::vector<int> HitMembers(const std::shared_ptr<IMapWindow>& MapWin, const TMapRectF& Rect);

protected:
    void DoOnCreate() override;

    // Removes the member; the selection is renumbered.
    void MemberDelete(int Pos);
    // Inserts the member and selects it; the selection is renumbered.
    void MemberInsert(int Pos, const std::shared_ptr<IGrfObject>& Obj);
    void UpdateHint();

    bool FEditation = false;
    bool FClipping = false;
    std::vector<int> FSelect;

private:
    struct TIdent
    {
        bool Valid = false;
        TMapCoordF LastPos;
        std::vector<int> Select;
        int Index = 0;
    };

    void PaintDragRect(const std::shared_ptr<IMapWindow>& MapWin);
    // The running instance of this mode, so that a sub-mode's finishing call
    // keeps it alive; null when the dispatcher does not run it.
    std::shared_ptr<TOmEditGroup> Self() const;
    // Starts the edit mode of Kind for Action; the running sub-mode as an
    // edit mode, or null (with the error shown for a kind without a mode).
    IOMEdit* StartSubMode(uint8_t Kind, TDBAction Action, IOperatingModePtr& Running);
    void CreationDone(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj);
    void EditationDone(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj);
    // Starts the transformation mode for Objects; false when it did not run.
    bool StartTran(TDBAction Action, bool Copies, const std::shared_ptr<IMapObjects>& Objects,
                   void (TOmEditGroup::*Done)(TDBAction, bool, const TTransformation&));
    void TransformationDone(TDBAction Action, bool Ok, const TTransformation& Tran);
    void DuplicateDone(TDBAction Action, bool Ok, const TTransformation& Tran);
    void PasteDone(TDBAction Action, bool Ok, const TTransformation& Tran);
    void ClipDone(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Area);
    // Clips the member at Pos by the areas Clip; false when the member went.
    void ClipMember(int Pos, const TLines& Clip);
    void Toggle(int Pos);
    void SortSelect();
    // The drawing-order change is recorded, the hint and windows updated.
    void OrderChanged(const QString& Caption);

    TEGMovingMode FMovingMode = mmNone;
    bool FSkipConvertMemory = false;
    TMapRectF FRect;
    TMapCoordF M1;
    TMapCoordF M2;
    TIdent FIdent;
    std::shared_ptr<IMapObjects> FClipBoard;
    std::unique_ptr<QMenu> FPopupMenu;
};

// Registers the mode's class by its name: the call with the parameter "Mode"
// (the kind's number) registers TOmEditGroup with the dispatcher.
void RegisterEditGroupModeClass();
