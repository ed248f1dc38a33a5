/*
 * Runs selection, clipboard and undo commands on the definition open in the editor by passing them
 * to the dialog behind ActiveObjDefDlg. The dialog holds the selection as a list of object
 * indices; the commands here read that list, build a new one and store it back, then have the map
 * windows redraw it. The pointer handlers use the press and drag corners kept by the base mode and
 * add a memory of the last click, so repeated clicks reach objects lying underneath. The dialog is
 * looked up on each call, because it may be absent.
 */
#include "kernel/modes/OmMyGrfSelect.h"

#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/definitions/editor/ObjDefGUI.h"
#include "kernel/modes/EditMode.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/MapObjects.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cmath>

namespace {

constexpr double Zero = 0.0001;

int ObjectCount(const TObjDefDlg* Dlg) { return Dlg && Dlg->Obj() ? Dlg->Obj()->GetObjectCount() : 0; }

// The distance of two points in pixels of the projection.
double Pixels(const IMapWindow& MapWin, const TMapCoordF& A, const TMapCoordF& B)
{
    // Without a projection or with a pixel size of 0 the distance counts as 0, so the caller
    // treats the gesture as a click. With a pixel size of 0.5, points 1.5 apart are 3 pixels
    // apart.
    const IMapProjectionPtr pr = MapWin.GetProjection();
    double d = std::hypot(A.Y - B.Y, A.X - B.X);
    if (d < Zero)
        d = 0;
    const double pixel = pr ? pr->OnePixelSize() : 0;
    return pixel > 0 ? d / pixel : 0;
}

} // namespace

TObjDefDlg* TOMMyGrfSelect::Dlg() { return ActiveObjDefDlg; }

void TOMMyGrfSelect::SelectionDone()
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (const IMapWindowsPtr windows = gui->GetMapWindows())
            windows->RedrawSelect();
}

// ---- questions ------------------------------------------------------------------------

TMapRectF TOMMyGrfSelect::ActiveRect(float Angle)
{
    TObjDefDlg* dlg = Dlg();
    if (!dlg)
        return {{}, {}, Angle};
    // An empty selection stands for the whole definition: the list is then filled with every
    // index, so the rectangle encloses all objects.
    QList<int> objects = dlg->GetSelected();
    if (objects.isEmpty())
        for (int i = 0; i < ObjectCount(dlg); ++i)
            objects << i;
    return dlg->ObjectsRect(objects, Angle);
}

// Depends on there being objects, not on a selection, because ActiveRect falls back to all of
// them.
bool TOMMyGrfSelect::IsActiveRect() { return ObjectCount(Dlg()) > 0; }
bool TOMMyGrfSelect::CanDeleteSelect() { return Dlg() && !Dlg()->GetSelected().isEmpty(); }
bool TOMMyGrfSelect::CanCutSelect() { return CanDeleteSelect(); }
bool TOMMyGrfSelect::CanCopySelect() { return CanDeleteSelect(); }
// The base answers this with IsActiveRect, which here is true even when nothing is selected, so
// the selection itself has to be asked.
bool TOMMyGrfSelect::CanUnselectAll() { return CanDeleteSelect(); }
bool TOMMyGrfSelect::CanSelectAll() { return IsActiveRect(); }
bool TOMMyGrfSelect::CanInvertSelect() { return IsActiveRect(); }

bool TOMMyGrfSelect::CanPasteSelect()
{
    // Only the format offered by the system clipboard is checked; the content is not read until
    // the paste.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return Dlg() && data && data->hasFormat(TMapObjects::ClipFormat());
}

bool TOMMyGrfSelect::CanUndo() { return Dlg() && Dlg()->CanUndo(); }
bool TOMMyGrfSelect::CanRedo() { return Dlg() && Dlg()->CanRedo(); }
QString TOMMyGrfSelect::UndoCaption() { return Dlg() ? Dlg()->UndoCaption() : QString(); }
QString TOMMyGrfSelect::RedoCaption() { return Dlg() ? Dlg()->RedoCaption() : QString(); }

// ---- commands -------------------------------------------------------------------------

void TOMMyGrfSelect::Undo()
{
    if (TObjDefDlg* dlg = Dlg())
        dlg->Undo();
}

void TOMMyGrfSelect::Redo()
{
    if (TObjDefDlg* dlg = Dlg())
        dlg->Redo();
}

void TOMMyGrfSelect::SelectAll()
{
    TObjDefDlg* dlg = Dlg();
    if (!dlg)
        return;
    QList<int> all;
    for (int i = 0; i < ObjectCount(dlg); ++i)
        all << i;
    dlg->SetSelected(all);
    SelectionDone();
}

void TOMMyGrfSelect::UnselectAll()
{
    if (TObjDefDlg* dlg = Dlg()) {
        dlg->SetSelected(QList<int>());
        SelectionDone();
    }
}

void TOMMyGrfSelect::InvertSelect()
{
    TObjDefDlg* dlg = Dlg();
    if (!dlg)
        return;
    // The list can be changed during the loop because each pass touches only its own index. With
    // four objects and {1, 3} selected it becomes {1, 3, 0}, {3, 0}, {3, 0, 2} and finally {0, 2}.
    QList<int> selection = dlg->GetSelected();
    for (int i = 0; i < ObjectCount(dlg); ++i)
        if (selection.contains(i))
            selection.removeAll(i);
        else
            selection << i;
    dlg->SetSelected(selection);
    SelectionDone();
}

void TOMMyGrfSelect::CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    if (TObjDefDlg* dlg = Dlg(); dlg && ClipBoard)
        dlg->CopySelected(*ClipBoard);
}

void TOMMyGrfSelect::CutSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    // The copy has to come first, since the deletion takes away the selected objects it reads.
    CopySelect(ClipBoard);
    if (TObjDefDlg* dlg = Dlg())
        dlg->DeleteSelected(QStringLiteral("vyjmout"));
    SelectionDone();
}

void TOMMyGrfSelect::DeleteSelect()
{
    if (TObjDefDlg* dlg = Dlg())
        dlg->DeleteSelected(QStringLiteral("vymazat"));
    SelectionDone();
}

void TOMMyGrfSelect::PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    if (TObjDefDlg* dlg = Dlg())
        dlg->PasteObjects(ClipBoard);
}

// ---- the pointer ----------------------------------------------------------------------

void TOMMyGrfSelect::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!MapWin)
        return;
    // Must precede UpdateHint: it stores the Shift flag that chooses the verb of the hint when
    // nothing is selected.
    MoveDrag(MapWin, RP, Shift);
    // The editor's window names the topmost object under the pointer.
    FInfo = MapWin->QuickInfo(RP, {ltGrf});
    SetWindowsCursor(FInfo.Layer == ltGrf ? MapCursor(QStringLiteral("CUR_SELECT")) : crDefault, false);
    UpdateHint(MapWin->GetWinID());
}

void TOMMyGrfSelect::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)RP;
    TObjDefDlg* dlg = Dlg();
    // A release counts only after a press; both corners are cleared at the end of this method, so
    // a second release stops here.
    if (!MapWin || !dlg || Unset(M1) || Unset(M2))
        return;
    // Without Shift the list starts empty, so toggling simply adds what was found; with Shift an
    // object already selected drops out.
    QList<int> selection = Shift ? dlg->GetSelected() : QList<int>();
    const IMapProjectionPtr pr = MapWin->GetProjection();
    const QList<int> found = pr ? dlg->FindObjects(*pr, M1, M2) : QList<int>();
    const auto toggle = [&selection](int Index) {
        if (selection.contains(Index))
            selection.removeAll(Index);
        else
            selection << Index;
    };
    // A drag of exactly 3 pixels already selects by rectangle; anything shorter is a click and
    // toggles at most one object.
    if (Pixels(*MapWin, M1, M2) >= ClickPixels) {
        for (int i : found)
            toggle(i);
    } else {
        // Clicks at one place walk down through the objects lying there.
        if (Pixels(*MapWin, M1, FMemoryCoord) >= ClickPixels) {
            // A click elsewhere starts again at the first object found. With three objects at one
            // place, successive clicks there take indices 0, 1, 2 and then 0 again; with none
            // found the index returns to 0 and the size check below skips the toggle.
            FMemoryCoord = M1;
            FMemoryIndex = 0;
        } else if (++FMemoryIndex > int(found.size()) - 1) {
            FMemoryIndex = 0;
        }
        if (FMemoryIndex < found.size())
            toggle(found[FMemoryIndex]);
    }
    dlg->SetSelected(selection);
    SelectionDone();
    M1 = TMapCoordF();
    M2 = TMapCoordF();
    FDown = false;
    UpdateHint(MapWin->GetWinID());
}

void TOMMyGrfSelect::UpdateHint(TWinID WinID)
{
    (void)WinID;
    const TObjDefDlg* dlg = Dlg();
    const QList<int> selection = dlg ? dlg->GetSelected() : QList<int>();
    const int count = int(selection.size());
    // A count of 1 can only come from an existing dialog, so dlg needs no check in this branch.
    // The Czech wording changes with the count: 2 to 4 give "Vybrány 3 objekty", from 5 on
    // "Vybráno 5 objektů".
    if (count == 1) {
        const IGrfObjectPtr o = dlg->Obj() ? dlg->Obj()->GetObjects(selection.first()) : nullptr;
        FHint = QStringLiteral("Vybráno: ") + QString::number(selection.first() + 1) + QStringLiteral(". ") +
                (o ? GrfKindNames[o->GetIdt().Kind] : QString());
    } else if (count >= 2 && count <= 4)
        FHint = QStringLiteral("Vybrány ") + QString::number(count) + QStringLiteral(" objekty");
    else if (count >= 5)
        FHint = QStringLiteral("Vybráno ") + QString::number(count) + QStringLiteral(" objektů");
    else
        FHint = QStringLiteral("Kliknutím nebo tažením ") +
                (FMoveShift ? QStringLiteral("přidat") : QStringLiteral("vybrat")) + QStringLiteral(" objekty");
}

void RegisterMyGrfSelectModeClass()
{
    RegisterEditModeClass<TOMMyGrfSelect>(QStringLiteral("TOMMyGrfSelect"));
}
