/*
 * Edits an object group: picks members with the pointer, reorders, nests, clips and converts them,
 * and hands single members or whole selections to other modes for the actual drawing or
 * transforming. The selection is a list of member positions, not of objects, so code that adds,
 * removes or moves members has to keep it in step or clear it. Work given to another mode comes
 * back through a callback, whose Done method applies the result to the group. A finished change
 * becomes one undo step through Memory, followed by a new hint and a redraw. Painting also
 * computes the frame rectangle that ActiveRect later reports.
 */
#include "kernel/modes/EditGroupMode.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfTranModesIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/layers/grf/LayerGrfPending.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/modes/EditModeSupport.h"
#include "kernel/modes/ObjAttributesDlg.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/MapCanvasGroup.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"

#include <QImage>
#include <QMenu>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

// The group's members at the selected places, for a transformation of them.
std::shared_ptr<TMapObjects> SelectedMembers(IObjGroup& Group, const std::vector<int>& Select)
{
    // Adds the member objects themselves, not duplicates, in the order of Select. Positions
    // outside the group and empty places are skipped, so the result may hold fewer objects than
    // Select and may even be empty, which StartTran refuses.
    auto objects = std::make_shared<TMapObjects>();
    const TGrfObjects members = Group.GetObjects();
    for (int pos : Select)
        if (pos >= 0 && pos < int(members.size()) && members[pos])
            objects->Add(members[pos]);
    return objects;
}

// Differences below this count as none, both for drawing the drag rectangle and for the length of
// a drag.
constexpr double Epsilon = 0.0001;
constexpr uint8_t GroupKind = 8;

// The axes are compared separately, so a perfectly horizontal or vertical drag already differs.
bool Differ(const TMapCoordF& A, const TMapCoordF& B)
{
    return std::fabs(A.Y - B.Y) >= Epsilon || std::fabs(A.X - B.X) >= Epsilon;
}

std::shared_ptr<ILayerGrfCfg> LayerCfg()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf ? std::dynamic_pointer_cast<ILayerGrfCfg>(grf->Cfg()) : nullptr;
}

// The rectangle between two corners at angle 0, P1 the smaller corner.
TMapRectF SpanRect(const TMapCoordF& A, const TMapCoordF& B)
{
    // A and B may be any two opposite corners, so a drag in any direction gives a proper
    // rectangle. With A equal to B it is a single point, which the click test then inflates.
    TMapRectF r;
    r.P1 = TMapCoordF(std::min(A.Y, B.Y), std::min(A.X, B.X));
    r.P2 = TMapCoordF(std::max(A.Y, B.Y), std::max(A.X, B.X));
    r.Angle = 0;
    return r;
}

const TGrfAttrFamilies AllFamilies{afStyle, afDisplay, afDescription, afCrossOut, afLabelDisplay, afStyleDisplay};

IMapOMDPtr Dispatcher()
{
    return Map ? Map->GetOMD() : nullptr;
}

IMapCfgStoragePtr UserStorage()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

const QString InterruptQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

QString NoModeError(uint8_t Kind)
{
    return QStringLiteral("Tvorba / editace druhu ") + GrfKindCaption(Kind) + QStringLiteral(" není implementována!");
}

// The one selected member (Select's only position) swapped with its
// neighbour Step positions away in Group's drawing order, 1 up or -1 down;
// the selection follows it. False without a group.
bool SwapWithNeighbour(const std::shared_ptr<IObjGroup>& Group, std::vector<int>& Select, int Step)
{
    if (!Group)
        return false;
    // Step must lead to an existing position, which CanBringToUp and CanBringToDown make sure of.
    // With Select {2} and Step 1, members 2 and 3 change places and Select becomes {3}.
    const int pos = Select.front();
    Group->ObjectSwap(pos, pos + Step);
    Select.front() = pos + Step;
    return true;
}

} // namespace

TOmEditGroup::TOmEditGroup(TOperatingModeType ModeType, TDBAction Action) : TOMEdit(ModeType, Action) {}

TOmEditGroup::~TOmEditGroup() = default;

// The empty group is put into FObj before the base class runs, so the base part of the creation
// already finds the working object in place.
void TOmEditGroup::DoOnCreate()
{
    FObj = std::dynamic_pointer_cast<IGrfObject>(NewMapObject<tObjGroup>());
    TOMEdit::DoOnCreate();
}

std::shared_ptr<IObjGroup> TOmEditGroup::GroupObject() const
{
    return std::dynamic_pointer_cast<IObjGroup>(FObj);
}

int TOmEditGroup::ObjectCount()
{
    const auto g = GroupObject();
    return g ? g->GetObjectCount() : 0;
}

// Forgets the last click's hit list before recording. That list holds positions, and after a
// change to the group they could name other members, so the next click has to search afresh.
void TOmEditGroup::Memory(const QString& Caption)
{
    FIdent = TIdent();
    TOMEdit::Memory(Caption);
}

// ---- activation and the active rectangle ------------------------------------------------

void TOmEditGroup::SignalActivate(bool Started)
{
    TOMEdit::SignalActivate(Started);
    SetWindowsCursor(MapCursor(QStringLiteral("CUR_SELECT")), false);
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->ShowDependedTools(omEditGroup);
    // The active kind set here has its counterpart in SignalDeactivate, which sets GroupKind.
    if (const auto cfg = LayerCfg())
        cfg->SetActiveKind(1);
}

void TOmEditGroup::SignalDeactivate(bool Finished)
{
    TOMEdit::SignalDeactivate(Finished);
    if (const auto cfg = LayerCfg())
        cfg->SetActiveKind(GroupKind);
}

// Uses the rectangle found by the last WindowPaint. Changes to the group show here only after a
// repaint.
TMapRectF TOmEditGroup::ActiveRect(float Angle)
{
    return RotateRectToAngle(FRect, Angle);
}

bool TOmEditGroup::IsActiveRect()
{
    return FObj && !Unset(FObj->GetOrigin());
}

TMapCoordF TOmEditGroup::ActiveCoord()
{
    return FObj ? FObj->GetOrigin() : TMapCoordF();
}

bool TOmEditGroup::CanAccept()
{
    // An empty group cannot be accepted, whatever the base class says.
    return TOMEdit::CanAccept() && ObjectCount() > 0;
}

// ---- selection by the pointer ------------------------------------------------------------

std::vector<int> TOmEditGroup::HitMembers(const std::shared_ptr<IMapWindow>& MapWin, const TMapRectF& Rect)
{
    // Returns the positions of the members that leave a trace inside Rect, topmost first, because
    // the loop runs down from the last member and painting runs up. Without a group or a
    // projection nothing is hit. Hits are judged by what a member draws, not by its geometry.
    std::vector<int> hits;
    const auto group = GroupObject();
    const IMapProjectionPtr pr = MapWin ? MapWin->GetProjection() : nullptr;
    if (!group || !pr)
        return hits;
    // The picture has the window's client size and takes over its projection, so members land on
    // the same pixels as on screen. The lower bound of 1 matters because a QImage without width or
    // height is null and cannot be drawn on.
    QImage picture(std::max(1, pr->ClientWidth()), std::max(1, pr->ClientHeight()), QImage::Format_ARGB32);
    const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&picture);
    canvas->Projection()->SetProjection(*pr);
    canvas->SetQuality(rqStandard);
    const TGrfObjects members = group->GetObjects();
    for (int i = int(members.size()) - 1; i >= 0; --i) {
        if (!members[i])
            continue;
        // Each member alone: what an earlier one drew must not count for it.
        picture.fill(Qt::transparent);
        members[i]->Draw(*canvas, FCfg, dmMask);
        if (canvas->TestIdent(Rect))
            hits.push_back(i);
    }
    return hits;
}

// A newly selected position goes to the end, so FSelect keeps the order of picking until
// SortSelect is called. Editation relies on the front entry, which is therefore the first one
// picked, not the lowest.
void TOmEditGroup::Toggle(int Pos)
{
    if (Pos < 0 || Pos >= ObjectCount())
        return;
    const auto it = std::find(FSelect.begin(), FSelect.end(), Pos);
    if (it == FSelect.end())
        FSelect.push_back(Pos);
    else
        FSelect.erase(it);
}

// Drawing the same rectangle a second time removes it, as the canvas works by XOR. Calls therefore
// have to come in pairs with unchanged M1 and M2.
void TOmEditGroup::PaintDragRect(const std::shared_ptr<IMapWindow>& MapWin)
{
    if (const std::shared_ptr<IXORCanvas> xc = EditModeSupport::XorCanvasOf(MapWin))
        xc->DrawRectangle(M1, M2);
}

void TOmEditGroup::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    const IGrfAppInterfacePtr app = App();
    if (!MapWin || (app && !app->AcceptPointingDevice(TDBAction(0), FObj, MapWin->GetWinID(), RP, ShiftState(Shift))))
        return;
    // A second press during a gesture is ignored, so M1 keeps the corner where the gesture began.
    if (FMovingMode != mmNone)
        return;
    FMovingMode = mmIdent;
    M1 = M2 = RP;
}

void TOmEditGroup::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    if (FMovingMode != mmIdent)
        return;
    // The old rectangle is erased with the old M2 before M2 changes; afterwards its position would
    // be lost and the XOR trace would stay. Erasing and drawing use the same test, so a rectangle
    // that was not drawn is not erased either.
    if (Differ(M1, M2))
        PaintDragRect(MapWin);
    M2 = RP;
    if (Differ(M1, M2))
        PaintDragRect(MapWin);
}

void TOmEditGroup::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)RP;
    const IGrfAppInterfacePtr app = App();
    if (!MapWin || (app && !app->AcceptPointingDevice(TDBAction(1), FObj, MapWin->GetWinID(), RP, ShiftState(Shift))))
        return;
    if (FMovingMode != mmIdent)
        return;
    const double tol = Tolerance(MapWin);
    // Without Shift a gesture starts a new selection; with Shift it toggles members in the
    // existing one.
    if (!Shift)
        FSelect.clear();
    double d = std::hypot(M2.Y - M1.Y, M2.X - M1.X);
    if (d < Epsilon)
        d = 0;
    // A drag shorter than the tolerance is a click: with a tolerance of 5 and a movement of 3, the
    // members within 5 of the press point are looked up. A longer drag takes those in the spanned
    // rectangle.
    if (tol > d) {
        const TMapRectF search = InflateRectF(SpanRect(M1, M1), tol, tol);
        // A plain click near the previous one steps on to the next member below instead of
        // searching again. LastPos stays at the first click of the series, so slow drifting ends
        // the series once the distance reaches the tolerance. Shift always searches afresh.
        const bool again = !Shift && FIdent.Valid &&
                           std::hypot(M1.Y - FIdent.LastPos.Y, M1.X - FIdent.LastPos.X) < tol;
        if (again)
            ++FIdent.Index;
        else {
            FIdent.Valid = true;
            FIdent.LastPos = M1;
            FIdent.Index = 0;
            FIdent.Select = HitMembers(MapWin, search);
        }
        // The modulo makes the series go round: with hits {7, 4, 1}, clicks one to three select 7,
        // 4 and 1, and the fourth has Index 3, which gives 7 again. The list may be empty, and
        // then the modulo must not be reached.
        if (!FIdent.Select.empty())
            Toggle(FIdent.Select[size_t(FIdent.Index) % FIdent.Select.size()]);
    } else {
        // Takes the last drag rectangle off the screen before the hits are worked out.
        PaintDragRect(MapWin);
        for (int pos : HitMembers(MapWin, SpanRect(M1, M2)))
            Toggle(pos);
    }
    FMovingMode = mmNone;
    UpdateHint();
    RedrawModesAndControls();
}

void TOmEditGroup::UpdateHint()
{
    const auto group = GroupObject();
    if (FSelect.empty() || !group) {
        FHint.clear();
        return;
    }
    // A single member is described by kind and number, counted from 1 for the user: position 0
    // reads as number 1. An empty place has kind 0. Several members give only the ratio, such as
    // 3/10.
    if (FSelect.size() == 1) {
        const int pos = FSelect.front();
        const TGrfObjects members = group->GetObjects();
        const uint8_t kind = pos < int(members.size()) && members[pos] ? members[pos]->GetKind() : 0;
        FHint = QStringLiteral("Výběr ve skupině: ") + GrfKindCaption(kind) + QStringLiteral(" č. ") +
                QString::number(pos + 1);
        return;
    }
    FHint = QStringLiteral("Vyběr ve skupině: ") + QString::number(FSelect.size()) + QStringLiteral("/") +
            QString::number(group->GetObjectCount()) + QStringLiteral(" objektů");
}

// ---- the selection as a whole ----------------------------------------------------------------

void TOmEditGroup::SelectAll()
{
    FSelect.clear();
    for (int i = 0; i < ObjectCount(); ++i)
        FSelect.push_back(i);
    UpdateHint();
    RedrawModesAndControls();
}

// Replaces the selection, dropping positions outside the group and repeated ones: {2, 2, 9} in a
// group of five becomes {2}. Uniqueness matters, since the bring-to tests compare the number of
// selected entries with positions.
void TOmEditGroup::SetSelection(const std::vector<int>& Positions)
{
    FSelect.clear();
    for (int pos : Positions)
        if (pos >= 0 && pos < ObjectCount() && std::find(FSelect.begin(), FSelect.end(), pos) == FSelect.end())
            FSelect.push_back(pos);
    UpdateHint();
    RedrawModesAndControls();
}

void TOmEditGroup::UnselectAll()
{
    FSelect.clear();
    UpdateHint();
    RedrawModesAndControls();
}

void TOmEditGroup::InvertSelect()
{
    // Toggling every position once turns the selection over. Positions that become selected are
    // appended in rising order.
    for (int i = 0; i < ObjectCount(); ++i)
        Toggle(i);
    UpdateHint();
    RedrawModesAndControls();
}

// The selection and the hit list are cleared because their positions belong to the state being
// left; the restored group may have fewer members or a different order. The hint is refreshed
// last, when the restored group is in place.
void TOmEditGroup::Undo()
{
    FSelect.clear();
    FIdent = TIdent();
    TOMEdit::Undo();
    UpdateHint();
}

void TOmEditGroup::Redo()
{
    FSelect.clear();
    FIdent = TIdent();
    TOMEdit::Redo();
    UpdateHint();
}

void TOmEditGroup::Clear()
{
    if (const auto group = GroupObject())
        group->SetObjectCount(0);
    FSelect.clear();
    Memory(QStringLiteral("vymazat všechny objekty"));
    Beep(btDeletePoint);
    UpdateHint();
    RedrawModesAndControls();
}

// Puts duplicates on the clipboard, in the order of FSelect, so later edits of the members do not
// reach them. The group is unchanged, hence no undo step.
void TOmEditGroup::CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    const auto group = GroupObject();
    if (!ClipBoard || !group)
        return;
    const TGrfObjects members = group->GetObjects();
    for (int pos : FSelect)
        if (pos >= 0 && pos < int(members.size()) && members[pos])
            ClipBoard->Add(members[pos]->Duplicate());
    Beep(btDeletePoint);
}

void TOmEditGroup::DeleteSelect()
{
    const auto group = GroupObject();
    if (!group)
        return;
    // Deleting from the highest position down leaves the lower ones valid. With {1, 3}, member 3
    // goes first and 1 still names the right member; the other way round, the old member 4 would
    // be deleted.
    SortSelect();
    for (auto it = FSelect.rbegin(); it != FSelect.rend(); ++it)
        if (*it >= 0 && *it < group->GetObjectCount())
            group->ObjectDelete(*it);
    FSelect.clear();
    Memory(QStringLiteral("vymazat objekty"));
    Beep(btDeletePoint);
    UpdateHint();
    RedrawModesAndControls();
}

// ---- members by position ---------------------------------------------------------------------

void TOmEditGroup::SortSelect()
{
    std::sort(FSelect.begin(), FSelect.end());
}

// Removes a member and keeps the selection in step: its own entry goes and higher ones move down.
// Deleting 3 from a selection {1, 3, 5} leaves {1, 4}.
void TOmEditGroup::MemberDelete(int Pos)
{
    const auto group = GroupObject();
    if (!group || Pos < 0 || Pos >= group->GetObjectCount())
        return;
    group->ObjectDelete(Pos);
    FSelect.erase(std::remove(FSelect.begin(), FSelect.end(), Pos), FSelect.end());
    for (int& s : FSelect)
        if (s > Pos)
            --s;
}

// The counterpart of MemberDelete: entries at or above Pos move up and the new member is selected.
// Inserting at 2 with a selection {2, 5} gives {3, 6, 2}, so the list is no longer sorted. Pos is
// not checked here; the callers pass the place of a member they have just removed.
void TOmEditGroup::MemberInsert(int Pos, const std::shared_ptr<IGrfObject>& Obj)
{
    const auto group = GroupObject();
    if (!group || !Obj)
        return;
    group->ObjectInsert(Obj, Pos);
    for (int& s : FSelect)
        if (s >= Pos)
            ++s;
    FSelect.push_back(Pos);
}

// ---- drawing order and structure -------------------------------------------------------------

void TOmEditGroup::Recorded(const QString& Caption)
{
    // The common ending of a structural change. Callers must have brought FSelect up to date
    // before, because the hint is built from it.
    Memory(Caption);
    UpdateHint();
    RedrawModesAndControls();
}

// True unless the selection already fills the top places. In a group of six, {4, 5} gives 4 < 4
// and is refused, while {3, 5} gives 3 < 4 and is allowed.
bool TOmEditGroup::CanBringToTop()
{
    if (FSelect.empty())
        return false;
    return *std::min_element(FSelect.begin(), FSelect.end()) < ObjectCount() - int(FSelect.size());
}

bool TOmEditGroup::CanBringToUp()
{
    return FSelect.size() == 1 && FSelect.front() < ObjectCount() - 1;
}

bool TOmEditGroup::CanBringToDown()
{
    return FSelect.size() == 1 && FSelect.front() > 0;
}

// The mirror of CanBringToTop: {0, 1} gives 1 > 1 and is refused, {0, 2} gives 2 > 1 and is
// allowed.
bool TOmEditGroup::CanBringToBottom()
{
    if (FSelect.empty())
        return false;
    return *std::max_element(FSelect.begin(), FSelect.end()) > int(FSelect.size()) - 1;
}

void TOmEditGroup::BringToFront()
{
    const auto group = GroupObject();
    if (!group || FSelect.empty())
        return;
    SortSelect();
    const int count = group->GetObjectCount();
    const int n = int(FSelect.size());
    // The highest member moves first, so those still to come keep their positions, and the
    // selected ones keep their order among themselves. With {1, 3} in a group of six, 3 goes to 5
    // and then 1 goes to 4.
    for (int i = n - 1; i >= 0; --i) {
        const int to = count - n + i;
        group->ObjectBringTo(FSelect[size_t(i)], to);
        FSelect[size_t(i)] = to;
    }
    Recorded(QStringLiteral("přesunout nahoru"));
}

void TOmEditGroup::BringToBottom()
{
    const auto group = GroupObject();
    if (!group || FSelect.empty())
        return;
    SortSelect();
    // Here the lowest goes first: moving a member down shifts only places below its old one, so
    // the higher selected positions stay valid. {2, 4} ends as {0, 1}.
    for (int i = 0; i < int(FSelect.size()); ++i) {
        group->ObjectBringTo(FSelect[size_t(i)], i);
        FSelect[size_t(i)] = i;
    }
    Recorded(QStringLiteral("přesunout dolu"));
}

void TOmEditGroup::BringToUp()
{
    // The callers ask first; a stray call must not name a position outside.
    if (CanBringToUp() && SwapWithNeighbour(GroupObject(), FSelect, 1))
        Recorded(QStringLiteral("přesunout o jeden nahoru"));
}

void TOmEditGroup::BringToDown()
{
    if (CanBringToDown() && SwapWithNeighbour(GroupObject(), FSelect, -1))
        Recorded(QStringLiteral("přesunout o jeden dolu"));
}

// Replaces the selected members by one new group that holds them in their drawing order. Sorting
// first provides that order, and also makes the front entry the lowest position.
void TOmEditGroup::DoGroup()
{
    const auto group = GroupObject();
    if (!group || FSelect.empty())
        return;
    SortSelect();
    const auto sub = NewMapObject<tObjGroup>();
    sub->SetLayerType(FObj->GetLayerType());
    sub->SetTable(FObj->GetTable());
    // The members are collected before anything is deleted, as the positions in FSelect fit only
    // the untouched group.
    const TGrfObjects members = group->GetObjects();
    for (int pos : FSelect)
        if (pos >= 0 && pos < int(members.size()))
            sub->ObjectAdd(members[pos]);
    for (auto it = FSelect.rbegin(); it != FSelect.rend(); ++it)
        if (*it >= 0 && *it < group->GetObjectCount())
            group->ObjectDelete(*it);
    // Everything deleted lay at or above the lowest position, so that place is still right for the
    // new group. With {1, 3, 4} the group lands at 1, and the old member 2 comes after it.
    const int at = FSelect.front();
    group->ObjectInsert(std::dynamic_pointer_cast<IGrfObject>(sub), at);
    FSelect = {at};
    Recorded(QStringLiteral("sloučit do skupiny"));
}

// One group among the selected members is enough; Ungroup passes over the others.
bool TOmEditGroup::CanUngroup()
{
    const auto group = GroupObject();
    if (!group)
        return false;
    const TGrfObjects members = group->GetObjects();
    return std::any_of(FSelect.begin(), FSelect.end(), [&](int pos) {
        return pos >= 0 && pos < int(members.size()) && members[pos] && members[pos]->GetKind() == GroupKind;
    });
}

void TOmEditGroup::Ungroup()
{
    const auto group = GroupObject();
    if (!group)
        return;
    SortSelect();
    // The loop works on a copy because MemberInsert changes FSelect. Since FSelect starts empty,
    // only the released members end up selected, and selected members that are not groups lose
    // their selection.
    const std::vector<int> selected = FSelect;
    FSelect.clear();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const int pos = *it;
        if (pos < 0 || pos >= group->GetObjectCount())
            continue;
        const auto sub = std::dynamic_pointer_cast<IObjGroup>(group->GetObjects()[pos]);
        if (!sub)
            continue;
        // The inner members are inserted from last to first at the same position, which keeps
        // their order. A group at 2 with members A, B and C gets C, B and A inserted at 2, so they
        // end at 2, 3 and 4 as A, B, C.
        const TGrfObjects inner = sub->GetObjects();
        group->ObjectDelete(pos);
        for (int k = int(inner.size()) - 1; k >= 0; --k)
            if (inner[k])
                MemberInsert(pos, inner[k]->DuplicateGrf());
    }
    SortSelect();
    Recorded(QStringLiteral("rozdělit skupiny"));
}

// ---- the pop-up menu ----------------------------------------------------------------------------

const QStringList& TOmEditGroup::PopupActionNames()
{
    // An empty name stands for the separator between the sub-mode actions
    // and the drawing-order actions.
    static const QStringList names{QStringLiteral("A_GrfEditGroupCreation"),
                                   QStringLiteral("A_GrfEditGroupEditation"),
                                   QStringLiteral("A_GrfEditGroupDuplicate"),
                                   QStringLiteral("A_GrfEditGroupTransformation"),
                                   QString(),
                                   QStringLiteral("A_GrfEditGroupBringToTop"),
                                   QStringLiteral("A_GrfEditGroupBringToUp"),
                                   QStringLiteral("A_GrfEditGroupBringToDown"),
                                   QStringLiteral("A_GrfEditGroupBringToBottom")};
    return names;
}

void TOmEditGroup::Popup(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    IMapActions* actions = gui ? gui->GetActions() : nullptr;
    if (!FPopupMenu)
        FPopupMenu = std::make_unique<QMenu>();
    // The menu is reused, so it is emptied first. Clearing deletes the separators, which the menu
    // owns, but not the shared actions, whose ownership addAction does not take.
    FPopupMenu->clear();
    for (const QString& name : PopupActionNames()) {
        if (name.isEmpty()) {
            FPopupMenu->addSeparator();
            continue;
        }
        // Unknown and disabled actions are left out instead of shown greyed.
        QAction* action = actions ? actions->Find(name) : nullptr;
        if (action && action->isEnabled())
            FPopupMenu->addAction(action);
    }
    // The call returns while the menu is still open, which is why the menu is a member and not a
    // local object.
    FPopupMenu->popup(EditModeSupport::ScreenPoint(MapWin, RP));
}

// ---- painting -----------------------------------------------------------------------------------

void TOmEditGroup::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    TOperatingMode::WindowPaint(MapWin, MC);
    if (const IGrfAppInterfacePtr app = App()) {
        // Neither the mode nor the canvas is owned by the hook.
        const std::shared_ptr<IOperatingMode> self(std::shared_ptr<void>(), this);
        // The empty owner makes these pointers non-owning: letting go of them deletes nothing.
        // They are valid only for the duration of the hook call.
        const std::shared_ptr<IMapCanvas> canvas(std::shared_ptr<void>(), &MC);
        app->OMEditDraw(self, MapWin, canvas);
    }
    const auto group = GroupObject();
    if (!group)
        return;
    const TMCPenData grey = EditModeSupport::PlainPen(dsSolid, TMapSize{1, muPixel}, 0x80808080);
    MC.Pen()->SetData(grey);
    const auto cfg = LayerCfg();
    const TDrawEditedObject how = cfg ? cfg->GetDrawEditedObject() : deoBasic;
    const TGrfObjects members = group->GetObjects();
    auto selected = [this](int pos) { return std::find(FSelect.begin(), FSelect.end(), pos) != FSelect.end(); };
    for (int i = 0; i < int(members.size()); ++i) {
        // While another mode works on the selected members, they are not painted here, so the old
        // state does not show beneath the one being edited.
        if (!members[i] || (FEditation && selected(i)))
            continue;
        switch (how) {
        case deoBasic: {
            // The group's own attributes are applied to a duplicate, so painting never alters the
            // member.
            const IGrfObjectPtr copy = members[i]->DuplicateGrf();
            copy->SetOwnAttribs(group->GetOwnAttribs());
            copy->Draw(MC, FCfg, dmNormal);
            break;
        }
        case deoContour: {
            // Contour style draws a duplicate with a thin, faint outline and a fully transparent
            // filling, overriding the member's own look.
            TOwnAttribs fixed;
            fixed.UseOutlineWidth = fixed.UseOutlineColor = fixed.UseOutlineOpacity = true;
            fixed.UseFillingColor = fixed.UseFillingOpacity = true;
            fixed.OutlineWidth = TMapSize{1, muPixel};
            fixed.OutlineColor = 0;
            fixed.OutlineOpacity = 64;
            fixed.FillingColor = 0;
            fixed.FillingOpacity = 0;
            const IGrfObjectPtr copy = members[i]->DuplicateGrf();
            copy->SetOwnAttribs(fixed);
            copy->Draw(MC, FCfg, dmNormal);
            break;
        }
        case deoHide:
            MC.Pen()->SetData(grey);
            MC.DrawLines(members[i]->BasicContour());
            break;
        }
    }
    // The selection is painted over all members so that none hides it. FClipping keeps it visible
    // while the area mode is running, so the user sees what will be clipped.
    if (FActive || FClipping)
        for (int pos : FSelect)
            if (pos >= 0 && pos < int(members.size()) && members[pos])
                members[pos]->Draw(MC, FCfg, dmSelect);
    FObj->DrawCrossOut(MC, FCfg, dmNormal);
    const IMapProjectionPtr pr = MC.Projection();
    if (!pr)
        return;
    // The frame is built at the opposite of the view's rotation. All contour rectangles are taken
    // at this one angle, so they can be united.
    const float angle = -pr->Rotation();
    TMapRectF rect;
    rect.Angle = angle;
    bool first = true;
    for (const IGrfObjectPtr& m : members) {
        if (!m)
            continue;
        // The first member's rectangle replaces the empty start value; uniting with that value
        // would pull the frame towards the null coordinate.
        const TMapRectF r = m->ContourRect(*pr, FCfg, angle);
        rect = first ? r : UnionRectF(rect, r);
        first = false;
    }
    FRect = rect;
    if (first)
        return;
    MC.Pen()->SetData(EditModeSupport::PlainPen(dsDash, TMapSize{0.6, muPoint}, ActiveColor(0xFF2F4F4F)));
    const auto corners = MapRectToCoords(FRect);
    MC.DrawPolygon(TDynCoordFArray(corners.begin(), corners.end()));
}

// ---- sub-modes -----------------------------------------------------------------------------------

std::shared_ptr<TOmEditGroup> TOmEditGroup::Self() const
{
    // Finds the shared pointer that owns this mode by asking the dispatcher, first for the active
    // mode and then for the running one of this type. Null when neither is this object. Callbacks
    // capture the result, which keeps the mode alive until the sub-mode lets go of them.
    const IMapOMDPtr omd = Dispatcher();
    if (!omd)
        return nullptr;
    const IOperatingMode* me = this;
    IOperatingModePtr running = omd->RunningActiveMode();
    if (running.get() != me)
        running = omd->GetRunningMode(FModeType);
    return running.get() == me ? std::dynamic_pointer_cast<TOmEditGroup>(running) : nullptr;
}

// Activates the editing mode for Kind and returns its editing interface, or null when there is no
// such mode or it did not start. The returned pointer is not owning: the caller has to hold
// Running for as long as it uses the pointer.
IOMEdit* TOmEditGroup::StartSubMode(uint8_t Kind, TDBAction Action, IOperatingModePtr& Running)
{
    const TOperatingModeType type = TLayerGRF::EditModeOfKind(Kind);
    const IMapOMDPtr omd = Dispatcher();
    if (type == omNone) {
        MessageError(NoModeError(Kind));
        return nullptr;
    }
    if (!omd)
        return nullptr;
    omd->ModeActivate(type, Action);
    const TOperatingModeType top = omd->ActiveMode();
    // Relies on the edit modes being consecutive in the enumeration from omEditPoint to
    // omEditGroup; a mode type placed elsewhere needs its own test here, as omSelectArea has.
    if (!((top >= omEditPoint && top <= omEditGroup) || top == omSelectArea))
        return nullptr;
    Running = omd->RunningActiveMode();
    // The dispatcher refused the sub-mode when this mode is still on top.
    if (!Running || Running.get() == static_cast<const IOperatingMode*>(this))
        return nullptr;
    return dynamic_cast<IOMEdit*>(Running.get());
}

// Starts the drawing of a new member of the active kind. The selection is dropped first, so
// setting FEditation hides no member. Every early return comes before FEditation is set, so a
// failed start leaves painting unchanged.
void TOmEditGroup::Creatiton()
{
    FSelect.clear();
    UpdateHint();
    const auto self = Self();
    if (!self || !FObj)
        return;
    const auto cfg = LayerCfg();
    const IGrfFileCfgPtr file = cfg ? cfg->GetActiveFileCfg() : nullptr;
    const uint8_t kind = file ? file->GetActiveKind() : 0;
    IOperatingModePtr running;
    IOMEdit* edit = StartSubMode(kind, dbaCreate, running);
    if (!edit)
        return;
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(kind));
    if (!obj)
        return;
    obj->SetLayerType(ltGrf);
    if (const ILayerGRFPtr grf = GrfLayer())
        obj->SetTable(grf->ActiveTable());
    obj->SetLevel(FObj->GetLevel());
    // Without a user storage the object keeps the attributes it was created with.
    if (const IMapCfgStoragePtr storage = UserStorage())
        obj->LoadAttributes(*storage, grfedit::CreationAttribsKindSection(kind), AllFamilies);
    // Only a running sub-mode hands the members back: until then they stay
    // painted here.
    FEditation = true;
    edit->SetAllowEditAttributes(true);
    edit->SetAllowMoreElements(true);
    edit->SetCallBack([self](TDBAction A, bool Ok, const IGrfObjectPtr& O) { self->CreationDone(A, Ok, O); });
    edit->SetGrfObject(obj);
}

// Takes over the finished object at the end of the group, which is the top of the drawing order.
// On a cancel the group stays as it was and only the redraw is needed.
void TOmEditGroup::CreationDone(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj)
{
    (void)Action;
    FEditation = false;
    const auto group = GroupObject();
    if (!Ok || !Obj || !group) {
        RedrawModesAndControls();
        return;
    }
    grfedit::SaveCreationAttribs(Obj);
    group->ObjectAdd(Obj);
    Memory(QStringLiteral("tvorba objektu ") + GrfKindCaption(Obj->GetKind()) + QStringLiteral(" č. ") +
           QString::number(group->GetObjectCount()));
    RedrawModesAndControls();
}

void TOmEditGroup::Editation()
{
    const auto group = GroupObject();
    const auto self = Self();
    if (!group || !self || FSelect.empty())
        return;
    // Only the first entry of the selection is edited. EditationDone reads the front entry again
    // to find the place, so the selection must not be reordered in between.
    const int pos = FSelect.front();
    if (pos < 0 || pos >= group->GetObjectCount())
        return;
    const IGrfObjectPtr member = group->GetObjects()[pos];
    if (!member)
        return;
    IOperatingModePtr running;
    IOMEdit* edit = StartSubMode(member->GetKind(), dbaGrfEdit, running);
    if (!edit)
        return;
    FEditation = true;
    edit->SetAllowEditAttributes(true);
    edit->SetAllowMoreElements(true);
    edit->SetGrfObject(member);
    // The edited object gets the layer type and table of the group before StartMemory, so they are
    // settled when the sub-mode's undo memory begins.
    if (const IGrfObjectPtr copy = edit->GetGrfObject()) {
        copy->SetLayerType(FObj->GetLayerType());
        copy->SetTable(FObj->GetTable());
    }
    edit->StartMemory();
    edit->SetCallBack([self](TDBAction A, bool Ok, const IGrfObjectPtr& O) { self->EditationDone(A, Ok, O); });
}

void TOmEditGroup::EditationDone(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj)
{
    (void)Action;
    FEditation = false;
    const auto group = GroupObject();
    if (!Ok || !Obj || !group || FSelect.empty() || FSelect.front() >= group->GetObjectCount()) {
        RedrawModesAndControls();
        return;
    }
    grfedit::SaveCreationAttribs(Obj);
    const int pos = FSelect.front();
    // Delete and insert at the same position swap in the edited object without changing the
    // drawing order or the count. Calling the group directly, not MemberDelete, leaves the
    // selection on this place.
    group->ObjectDelete(pos);
    group->ObjectInsert(Obj, pos);
    Memory(QStringLiteral("editace objektu ") + GrfKindCaption(Obj->GetKind()) + QStringLiteral(" č. ") +
           QString::number(group->GetObjectCount()));
    RedrawModesAndControls();
}

// Starts the transformation mode on Objects and arranges for Done to be called with the result.
// False means that nothing will call back, so callers set FEditation only after true. Copies
// switches the mode to duplicating.
bool TOmEditGroup::StartTran(TDBAction Action, bool Copies, const std::shared_ptr<IMapObjects>& Objects,
                             void (TOmEditGroup::*Done)(TDBAction, bool, const TTransformation&))
{
    const auto self = Self();
    const IMapOMDPtr omd = Dispatcher();
    if (!self || !omd || !Objects || Objects->GetCount() == 0)
        return false;
    omd->ModeActivate(omGrfTran, Action);
    const IOperatingModePtr running = omd->RunningActiveMode();
    auto* tran = dynamic_cast<IOMGrfTran*>(running.get());
    if (!tran)
        return false;
    if (Copies)
        tran->SetTranMode(tmDuplicate);
    // The rectangle around all objects, at the same angle as the painted frame. It keeps its
    // default value when there is no active window to take a projection from.
    TMapRectF rect;
    const IMapWindowPtr win = ActiveWindow();
    const IMapProjectionPtr pr = win ? win->GetProjection() : nullptr;
    if (pr) {
        const float angle = -pr->Rotation();
        rect.Angle = angle;
        bool first = true;
        for (int i = 0; i < Objects->GetCount(); ++i)
            if (const auto obj = std::dynamic_pointer_cast<IGrfObject>(Objects->GetObject(i))) {
                const TMapRectF r = obj->ContourRect(*pr, FCfg, angle);
                rect = first ? r : UnionRectF(rect, r);
                first = false;
            }
    }
    tran->Assign(Objects, FCfg, rect);
    tran->SetCallBack([self, Done](TDBAction A, bool Ok, const TTransformation& T) { ((*self).*Done)(A, Ok, T); });
    return true;
}

void TOmEditGroup::Transformation()
{
    const auto group = GroupObject();
    if (!group || FSelect.empty())
        return;
    const auto objects = SelectedMembers(*group, FSelect);
    // The originals disappear from this mode's painting only once the transformation mode is
    // running.
    if (StartTran(dbaTran, false, objects, &TOmEditGroup::TransformationDone))
        FEditation = true;
}

void TOmEditGroup::TransformationDone(TDBAction Action, bool Ok, const TTransformation& Tran)
{
    (void)Action;
    FEditation = false;
    const auto group = GroupObject();
    if (Ok && group) {
        const TGrfObjects members = group->GetObjects();
        // Positions are checked again because this runs later, from the callback. The members are
        // transformed in place, so drawing order and selection stay valid.
        for (int pos : FSelect)
            if (pos >= 0 && pos < int(members.size()) && members[pos])
                members[pos]->Transformation(Tran);
        Memory(QStringLiteral("transformace"));
    }
    RedrawModesAndControls();
}

void TOmEditGroup::Duplicate()
{
    const auto group = GroupObject();
    if (!group || FSelect.empty())
        return;
    const auto objects = SelectedMembers(*group, FSelect);
    // The originals stay painted: they stay where they are.
    StartTran(dbaDuplicate, true, objects, &TOmEditGroup::DuplicateDone);
}

void TOmEditGroup::DuplicateDone(TDBAction Action, bool Ok, const TTransformation& Tran)
{
    (void)Action;
    const auto group = GroupObject();
    if (Ok && group) {
        // Each entry is redirected to its copy. Copies are appended, so the originals do not move
        // while the loop runs: in a group of five, {1, 3} gives copies at 5 and 6, and the
        // selection becomes {5, 6}.
        for (int& pos : FSelect) {
            if (pos < 0 || pos >= group->GetObjectCount())
                continue;
            const IGrfObjectPtr copy = group->GetObjects()[pos]->DuplicateGrf();
            copy->Transformation(Tran);
            group->ObjectAdd(copy);
            pos = group->GetObjectCount() - 1;
        }
        Recorded(QStringLiteral("duplikace"));
        return;
    }
    RedrawModesAndControls();
}

// Starts placing the clipboard's objects; the group itself changes only in PasteDone. FClipBoard
// holds the objects until then, since the callback receives just the transformation.
void TOmEditGroup::PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    if (!ClipBoard || ClipBoard->GetCount() == 0)
        return;
    if (StartTran(dbaTran, true, ClipBoard, &TOmEditGroup::PasteDone)) {
        FEditation = true;
        FClipBoard = ClipBoard;
    }
}

void TOmEditGroup::PasteDone(TDBAction Action, bool Ok, const TTransformation& Tran)
{
    (void)Action;
    FEditation = false;
    // The clipboard reference is given up at once, on a cancel as well as on success.
    const std::shared_ptr<IMapObjects> clip = std::exchange(FClipBoard, nullptr);
    const auto group = GroupObject();
    if (!Ok || !clip || !group) {
        RedrawModesAndControls();
        return;
    }
    FSelect.clear();
    for (int i = 0; i < clip->GetCount(); ++i) {
        const auto obj = std::dynamic_pointer_cast<IGrfObject>(clip->GetObject(i));
        if (!obj)
            continue;
        // Works on duplicates, so the clipboard's objects stay untransformed and can be pasted
        // again. The copy drops its Gid, application data and labels, and its current identity is
        // entered in its history.
        const IGrfObjectPtr copy = obj->DuplicateGrf();
        copy->SetLayerType(ltGrf);
        copy->SetGid(0);
        copy->AppDataClear();
        copy->AddIdtHistory(copy->GetIdt());
        copy->LabelsClear();
        copy->Transformation(Tran);
        // Appending puts pasted members on top of the group, and they alone form the new
        // selection.
        group->ObjectAdd(copy);
        FSelect.push_back(group->GetObjectCount() - 1);
    }
    Recorded(QStringLiteral("vložit"));
}

// ---- clipping and conversion -------------------------------------------------------------------

void TOmEditGroup::ForSelectedDown(const QString& Caption, const std::function<bool(int)>& Proc)
{
    // Runs Proc for each selected member under a progress display. Proc may delete or insert at
    // its position and returns false to stop. Stopping or interrupting does not take back members
    // already handled, and the callers still record the step.
    const auto group = GroupObject();
    ProgressInit(pmProgress, int(FSelect.size()), Caption, InterruptQuestion);
    TProgressDoneGuard done;
    SortSelect();
    // From the highest position down, so that what Proc removes or inserts
    // does not move the members still to come.
    const std::vector<int> selected = FSelect;
    // FSelect itself may change during the loop, which is why the copy is walked. The range check
    // also covers a group that has shrunk meanwhile.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (ProgressInterrupted())
            break;
        const int pos = *it;
        if (group && pos >= 0 && pos < group->GetObjectCount() && group->GetObjects()[pos] && !Proc(pos))
            break;
        ProgressIncrement(1);
    }
}

void TOmEditGroup::Clip()
{
    const auto self = Self();
    const IMapOMDPtr omd = Dispatcher();
    if (!self || !omd)
        return;
    omd->ModeActivate(omEditArea, dbaNone);
    const IOperatingModePtr running = omd->RunningActiveMode();
    // This mode is an IOMEdit itself, so if the area mode was refused and this one is still
    // active, the cast alone would succeed and the group would set a callback on itself.
    auto* area = running.get() != static_cast<const IOperatingMode*>(this) ? dynamic_cast<IOMEdit*>(running.get())
                                                                            : nullptr;
    // Only a running area mode hands the area back.
    if (!area)
        return;
    FClipping = true;
    area->SetAllowEditAttributes(false);
    area->SetAllowMoreElements(false);
    area->SetCallBack([self](TDBAction A, bool Ok, const IGrfObjectPtr& O) { self->ClipDone(A, Ok, O); });
}

// Cuts one member by the areas in Clip, or removes it when nothing remains. Called through
// ForSelectedDown, which has already checked the group and the position. Lines and areas are cut
// geometrically; the other handled kinds are kept or dropped whole.
void TOmEditGroup::ClipMember(int Pos, const TLines& Clip)
{
    const IGrfObjectPtr member = GroupObject()->GetObjects()[Pos];
    if (!member)
        return;
    bool keep = true;
    switch (member->GetKind()) {
    case 2:
        if (const auto line = std::dynamic_pointer_cast<IObjLine>(member)) {
            const TLines rest = IntersectLinesWithAreas(member->BasicContour(), Clip, iloIntersection);
            keep = !rest.isEmpty();
            if (keep)
                line->SetElements(rest);
        }
        break;
    case 3:
        if (const auto area = std::dynamic_pointer_cast<IObjArea>(member)) {
            const TLines rest = IntersectAreas(member->BasicContour(), Clip, iaoIntersection);
            keep = !rest.isEmpty();
            if (keep)
                area->SetElements(rest);
        }
        break;
    case 6:
        // A dimension stays only when both of its end points lie inside, as it is never shortened.
        if (const auto dimension = std::dynamic_pointer_cast<IObjDimension>(member))
            keep = CoordInAreas(dimension->GetPointA(), Clip) && CoordInAreas(dimension->GetPointB(), Clip);
        break;
    case 1:
    case 4:
    case 7:
    case 9:
        // These kinds are judged by their origin alone, even if their drawing reaches across the
        // border.
        keep = CoordInAreas(member->GetOrigin(), Clip);
        break;
    default:
        // Groups, and ellipses that were not converted (they cannot take
        // the area elements an intersection gives), stay as they are.
        break;
    }
    // MemberDelete shifts only entries above Pos, and those have been handled already.
    if (!keep)
        MemberDelete(Pos);
}

void TOmEditGroup::ClipDone(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Area)
{
    (void)Action;
    FClipping = false;
    const auto group = GroupObject();
    if (!Ok || !Area || !group) {
        RedrawModesAndControls();
        return;
    }
    // Selects the kinds the conversion is offered for. The question appears once for the whole
    // selection, and agreeing converts every selected member, not just these kinds.
    const auto simpler = [&group](int Pos) {
        const TGrfObjects members = group->GetObjects();
        const uint8_t kind = Pos >= 0 && Pos < int(members.size()) && members[Pos] ? members[Pos]->GetKind() : 0;
        return kind == 1 || kind == 5 || kind == 6 || kind == 9;
    };
    if (std::any_of(FSelect.begin(), FSelect.end(), simpler) &&
        MessageQuestion(QStringLiteral("Zkonvertovat body, oblouky, elipsy, kóty na jednodušší objekty?"))) {
        // Keeps Convert from recording its own step, so conversion and clipping are undone
        // together. The guard resets the flag on every way out, including an early return inside
        // Convert.
        FSkipConvertMemory = true;
        const auto reset = qScopeGuard([this] { FSkipConvertMemory = false; });
        Convert();
    }
    const TLines clip = Area->BasicContour();
    // After a conversion FSelect holds the resulting parts, so it is those that are clipped here.
    ForSelectedDown(QStringLiteral("Ořez"), [&](int Pos) {
        ClipMember(Pos, clip);
        return true;
    });
    Recorded(QStringLiteral("oříznout"));
}

// Replaces every selected member by the simple objects its drawing consists of, by drawing it onto
// a canvas that collects objects. Needs an active window for the projection; without one it
// returns having changed nothing.
void TOmEditGroup::Convert()
{
    const auto group = GroupObject();
    const IMapWindowPtr win = ActiveWindow();
    const IMapProjectionPtr pr = win ? win->GetProjection() : nullptr;
    const TMapCanvasGroupMaker& maker = MapCanvasGroupMaker();
    if (!group || !pr || !maker)
        return;
    const ILayerGRFPtr grf = GrfLayer();
    const TIdaFullName table = grf ? grf->WorkTable() : TIdaFullName();
    const IObjPalettePtr paletteObj = grf ? grf->WorkPaletteObj() : nullptr;
    const TPalette palette = paletteObj ? paletteObj->GetPalette() : TPalette();
    ForSelectedDown(QStringLiteral("Konverze"), [&](int Pos) {
        // A fresh canvas for every member: only its own drawing counts.
        const std::unique_ptr<IMapCanvasGroup> canvas = maker(*pr, table, palette, 0, true, true);
        if (!canvas)
            return false;
        group->GetObjects()[Pos]->Draw(canvas->Canvas(), FCfg, dmNormal);
        const TGrfObjects parts = canvas->Objects();
        // The parts take the member's place, inserted backwards to keep their order. Member 4
        // drawn as A, B, C ends as A at 4, B at 5 and C at 6, all selected, and members above move
        // up by two.
        MemberDelete(Pos);
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            MemberInsert(Pos, *part);
        return true;
    });
    if (!FSkipConvertMemory)
        Memory(QStringLiteral("zkonvertovat"));
    UpdateHint();
    RedrawModesAndControls();
}

// ---- attributes --------------------------------------------------------------------------------

void TOmEditGroup::Attributes()
{
    const auto group = GroupObject();
    if (!group || FSelect.empty())
        return;
    // The dialog works on duplicates, so cancelling leaves the members untouched. The positions
    // and copies are filled together and stay parallel: entry i of one belongs to entry i of the
    // other.
    const TGrfObjects members = group->GetObjects();
    std::vector<int> positions;
    TGrfObjects copies;
    for (int pos : FSelect)
        if (pos >= 0 && pos < int(members.size()) && members[pos]) {
            positions.push_back(pos);
            copies << members[pos]->DuplicateGrf();
        }
    const ILayerGRFPtr grf = GrfLayer();
    if (TObjAttributesDlg::Execute(grf ? grf->WorkTable() : TIdaFullName(), copies)) {
        // Each round removes one member and puts its copy in the same place, so no position shifts
        // and the list need not be sorted. FSelect stays valid for the same reason.
        for (size_t i = 0; i < positions.size(); ++i) {
            group->ObjectDelete(positions[i]);
            group->ObjectInsert(copies[qsizetype(i)], positions[i]);
        }
        Memory(QStringLiteral("nastavení atributů"));
    }
    RedrawModesAndControls();
}

void RegisterEditGroupModeClass()
{
    RegisterEditModeClass<TOmEditGroup>(QStringLiteral("TOmEditGroup"));
}
