/*
 * Selects graphic objects with the pointer and passes editing commands on to the graphic layer and
 * the map's archive. A press and the moves after it keep two corners, M1 and M2, and the release
 * turns them into a search rectangle whose hits go into the layer's select file. Between presses
 * the object under the pointer is tracked in FInfo and FInfoObj, which drive the cursor and the
 * hint. The selection itself lives in the layer and not in this mode, so questions and hints ask
 * the layer anew.
 */
#include "kernel/modes/OmGrfSelect.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/EditMode.h"
#include "kernel/modes/EditModeSupport.h"
#include "kernel/modes/TbObjectTool.h"
#include "kernel/objects/GrfObject.h"

#include <cmath>

namespace {

// Below this a coordinate or a length counts as zero.
constexpr double Zero = 0.0001;

// Every graphic object and no system record (definitions, levels, palette
// and the like have kinds from 128).
const QString GraphicKindsFilter = QStringLiteral("Kind < 128");

const QString ProcessTitle = QStringLiteral("Výběr");
const QString SearchStep = QStringLiteral("Hledání objektů");
const QString WriteStep = QStringLiteral("Zápis objektů");

IMapGUIPtr Gui()
{
    return Map ? Map->GetGUI() : nullptr;
}

IArchiveMgrPtr Archive()
{
    return Map ? Map->GetArchive() : nullptr;
}

// The application's acceptance of an action now; its reason is not shown.
bool Accepted(TDBAction Action)
{
    const ILayerGRFPtr grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    QString reason;
    return app && app->AcceptAction(Action, reason);
}

// The pointer tolerance of the dispatcher's sensitivity in the window's
// map units.
double Tolerance(const IMapWindow& MapWin)
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const IMapProjectionPtr pr = MapWin.GetProjection();
    // Without a projection the tolerance is 0, and PaintDragRect then draws a band of whatever
    // size.
    return SensitivityGridPixels(omd ? omd->Sensitivity() : isNormal) * (pr ? pr->OnePixelSize() : 0.0);
}

} // namespace

TOMGrfSelect::TOMGrfSelect(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

void TOMGrfSelect::DoOnCreate()
{
    TOperatingMode::DoOnCreate();
    // Stands until the first move, release or paint works out a hint from the real state.
    FHint = StartHint;
}

std::shared_ptr<TLayerGRF> TOMGrfSelect::Layer()
{
    return std::dynamic_pointer_cast<TLayerGRF>(GrfLayer());
}

// The origin serves as the mark for no point, the value both corners are given after a release.
// Both axes must be within the tolerance: (0, 5) is a set point.
bool TOMGrfSelect::Unset(const TMapCoordF& P)
{
    return std::fabs(P.Y) < Zero && std::fabs(P.X) < Zero;
}

void TOMGrfSelect::RedrawSelect()
{
    const IMapGUIPtr gui = Gui();
    if (const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr)
        windows->RedrawSelect();
}

void TOMGrfSelect::RefreshControls()
{
    if (const IMapGUIPtr gui = Gui())
        gui->RefreshControls();
}

// ---------------------------------------------------------------- questions

void TOMGrfSelect::SignalActivate(bool Started)
{
    (void)Started;
    SetWindowsCursor(MapCursor(QStringLiteral("CUR_SELECT")), false);
}

TMapRectF TOMGrfSelect::ActiveRect(float Angle)
{
    const std::shared_ptr<TLayerGRF> grf = Layer();
    const ISelectFilePtr select = grf ? grf->SelectFile() : nullptr;
    // Without a select file the result is an empty rectangle that still carries the requested
    // angle.
    return select ? select->Rect(Angle) : TMapRectF{{}, {}, Angle};
}

bool TOMGrfSelect::IsActiveRect()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf && grf->IsWorkFile() && grf->WorkCount() > 0;
}

bool TOMGrfSelect::CanDeleteSelect()
{
    return Accepted(dbaDelete);
}

bool TOMGrfSelect::CanCutSelect()
{
    return Accepted(dbaCut);
}

bool TOMGrfSelect::CanCopySelect()
{
    return Accepted(dbaCopy);
}

bool TOMGrfSelect::CanPasteSelect()
{
    return Accepted(dbaAppPaste);
}

// This mode keeps no steps of its own; undo and redo, with their captions, belong to the map's
// archive.
bool TOMGrfSelect::CanUndo()
{
    const IArchiveMgrPtr archive = Archive();
    return archive && archive->CanUndo();
}

bool TOMGrfSelect::CanRedo()
{
    const IArchiveMgrPtr archive = Archive();
    return archive && archive->CanRedo();
}

bool TOMGrfSelect::CanSelectAll()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf && grf->IsWorkFile();
}

bool TOMGrfSelect::CanInvertSelect()
{
    // Inverting works on the same table as selecting all, so it is allowed under the same
    // condition.
    return CanSelectAll();
}

// ---------------------------------------------------------------- commands

void TOMGrfSelect::DeleteSelect()
{
    if (const ILayerGRFPtr grf = GrfLayer())
        grf->Delete();
    RefreshControls();
}

// The clipboard passed in is not used by this and the next two commands; the layer does the
// transfer itself.
void TOMGrfSelect::CutSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    (void)ClipBoard;
    if (const ILayerGRFPtr grf = GrfLayer())
        grf->Cut();
    RefreshControls();
}

void TOMGrfSelect::CopySelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    (void)ClipBoard;
    if (const ILayerGRFPtr grf = GrfLayer())
        grf->Copy();
    RefreshControls();
}

void TOMGrfSelect::PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard)
{
    (void)ClipBoard;
    // The layer's graphic actions offer the paste of the application's
    // objects; a layer without them pastes nothing.
    if (auto* actions = dynamic_cast<ILayerGRFActions*>(GrfLayer().get()))
        actions->AppPaste();
    RefreshControls();
}

void TOMGrfSelect::Undo()
{
    if (const IArchiveMgrPtr archive = Archive())
        archive->Undo();
    RefreshControls();
}

void TOMGrfSelect::Redo()
{
    if (const IArchiveMgrPtr archive = Archive())
        archive->Redo();
    RefreshControls();
}

QString TOMGrfSelect::UndoCaption()
{
    const IArchiveMgrPtr archive = Archive();
    return archive ? archive->UndoCaption() : QString();
}

QString TOMGrfSelect::RedoCaption()
{
    const IArchiveMgrPtr archive = Archive();
    return archive ? archive->RedoCaption() : QString();
}

void TOMGrfSelect::SelectAll()
{
    const ILayerGRFPtr grf = GrfLayer();
    if (!grf || !grf->ActiveFile(true))
        return;
    if (const ISelectFilePtr select = grf->SelectFile())
        select->SetFilter(grf->ActiveTable(), GraphicKindsFilter);
    RedrawSelect();
    RefreshControls();
}

void TOMGrfSelect::UnselectAll()
{
    const ILayerGRFPtr grf = GrfLayer();
    if (!grf || !grf->ActiveFile(true))
        return;
    if (const ISelectFilePtr select = grf->SelectFile())
        select->Clear();
    RedrawSelect();
    RefreshControls();
}

void TOMGrfSelect::InvertSelect()
{
    const ILayerGRFPtr grf = GrfLayer();
    if (!grf || !grf->ActiveFile(true))
        return;
    if (const ISelectFilePtr select = grf->SelectFile())
        select->InvertAll(grf->ActiveTable(), GraphicKindsFilter);
    RedrawSelect();
    RefreshControls();
}

// ---------------------------------------------------------------- the pointer

void TOMGrfSelect::PaintDragRect(const std::shared_ptr<IMapWindow>& MapWin)
{
    if (!MapWin)
        return;
    const std::shared_ptr<IXORCanvas> xc = EditModeSupport::XorCanvasOf(MapWin);
    if (!xc)
        return;
    double d = std::hypot(M1.Y - M2.Y, M1.X - M2.X);
    if (d < Zero)
        d = 0;
    // A NaN length compares false both ways: it is drawn, as a band whose
    // size cannot be told.
    if (!(d < Tolerance(*MapWin)))
        xc->DrawRectangle(M1, M2);
}

void TOMGrfSelect::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    // Both corners start at the press, so a release without any move searches at that very point.
    M1 = RP;
    M2 = RP;
    FDown = true;
    PaintDragRect(MapWin);
}

// Finds the graphic object under the pointer and keeps it loaded. MapWin must not be null;
// PointingDeviceMove checks it beforehand.
void TOMGrfSelect::TrackInfo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    FInfo = MapWin->QuickInfo(RP, {ltGrf});
    // FInfoObj is kept when the pointer leaves the object, so coming back to the same one needs no
    // new read.
    if (FInfo.Layer != ltGrf)
        return;
    const std::shared_ptr<TLayerGRF> grf = Layer();
    // The object is read again just when the identity or the table differs from the one held;
    // table names are compared without regard to case. Moving about over one object thus costs a
    // single read.
    if (!FInfoObj || !(FInfoObj->GetIdt() == FInfo.Idt) ||
        FInfoObj->GetTable().TableName.compare(FInfo.TableName, Qt::CaseInsensitive) != 0) {
        FInfoObj.reset();
        auto* files = grf ? dynamic_cast<ILayerGrfFiles*>(grf->Cfg().get()) : nullptr;
        const IGrfFilePtr reader = files ? files->GetFileReadCache(files->GetFileIndex(FInfo.TableName)) : nullptr;
        QString logText;
        if (reader)
            FInfoObj = reader->ObjectReadGrf(FInfo.Idt, logText);
    }
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    // An object that could not be read, or that the application does not let be identified in this
    // window, is treated as nothing under the pointer, which also resets the cursor and the hint.
    if (!FInfoObj || !app || !app->GetDrawIdentObject(FInfoObj, MapWin->GetWinID(), stIdent))
        FInfo = TSnapInfo();
}

void TOMGrfSelect::MoveDrag(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    FMoveShift = Shift;
    if (FDown) {
        // The order matters: the first call removes the band at the old corner, and the second
        // draws it at the new one. Changing M2 before the first call would leave the old band on
        // the screen.
        PaintDragRect(MapWin);
        M2 = RP;
        PaintDragRect(MapWin);
    }
}

void TOMGrfSelect::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    if (!MapWin)
        return;
    // The drag and the tracking come first because the cursor and the hint below read the FInfo
    // and FMoveShift that they set.
    MoveDrag(MapWin, RP, Shift);
    TrackInfo(MapWin, RP);
    SetWindowsCursor(FInfo.Layer == ltGrf ? MapCursor(QStringLiteral("CUR_SELECT")) : crDefault, false);
    UpdateHint(MapWin->GetWinID());
}

void TOMGrfSelect::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)RP;
    // A press that this mode did not see (it came before the mode started)
    // leaves nothing to select.
    if (!MapWin || !FDown || Unset(M1) || Unset(M2))
        return;
    const std::shared_ptr<TLayerGRF> grf = Layer();
    const IProcessControlMgrPtr process = Map ? Map->GetProcessControl() : nullptr;
    if (process)
        process->Start(ProcessTitle);
    if (grf && grf->IsActiveFile()) {
        if (process)
            process->StartLayer(SearchStep);
        const IMapProjectionPtr pr = MapWin->GetProjection();
        // The far corner is M2 from the last move, not the release point. The rectangle takes the
        // negated rotation of the projection, so its sides run along the window's edges in a
        // rotated view.
        const TMapRectF rect{M1, M2, float(-(pr ? pr->Rotation() : 0.0f))};
        const TGrfIdts found = grf->SelectObj(MapWin->GetWinID(), pr, rect);
        if (process)
            process->StartLayer(WriteStep);
        if (const ISelectFilePtr select = grf->SelectFile()) {
            // With Shift each object found changes its state: one not yet selected is added, and
            // one already selected is dropped.
            if (Shift) {
                for (const TGrfIdt& idt : found) {
                    select->Invert(idt);
                    if (process) {
                        process->Increment(1);
                        // An abort ends the loop but takes nothing back; the objects inverted so
                        // far keep their new state.
                        if (process->GetAbort())
                            break;
                    }
                }
            } else if (found.isEmpty()) {
                if (select->Count() > 0)
                    select->Clear();
            } else {
                select->Make(found);
                if (process)
                    process->Increment(int32_t(found.size()));
            }
        }
    }
    // Stop matches the Start above and is reached with or without an active file, and after an
    // abort too.
    if (process)
        process->Stop();
    RedrawSelect();
    // Resetting the corners and the flag makes a further release without a new press return at the
    // top.
    M1 = TMapCoordF();
    M2 = TMapCoordF();
    FDown = false;
    UpdateHint(MapWin->GetWinID());
}

void TOMGrfSelect::Popup(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP)
{
    const IMapGUIPtr gui = Gui();
    // The menu belongs to the object tool bar, which is looked up by its class; without that bar
    // nothing pops up.
    auto* bar = gui ? qobject_cast<TTbObjectTool*>(gui->FindToolBar(TTbObjectTool::staticMetaObject)) : nullptr;
    if (!bar || !MapWin)
        return;
    // The menu is placed in screen pixels, while RP is a map coordinate.
    const QPoint screen = EditModeSupport::ScreenPoint(MapWin, RP);
    bar->ActionsMenuPopup(screen.x(), screen.y());
}

// Paints nothing; it brings the hint up to date, since a repaint may follow a change of the
// selection made elsewhere.
void TOMGrfSelect::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MC;
    if (MapWin)
        UpdateHint(MapWin->GetWinID());
}

// ---------------------------------------------------------------- the hint

void TOMGrfSelect::UpdateHint(TWinID WinID)
{
    const std::shared_ptr<TLayerGRF> grf = Layer();
    if (!grf || !grf->IsActiveFile()) {
        FHint = QStringLiteral("Není aktivní soubor");
        return;
    }
    // Czech needs three forms: one object is shown by its name, 2 to 4 take "Vybrány … objekty",
    // and from 5 on it is "Vybráno … objektů". With a count of 0 the branches after these apply.
    const int count = grf->WorkCount();
    if (count == 1)
        FHint = QStringLiteral("Vybráno: ") + grf->ObjectName(grf->WorkTableName(), grf->WorkFirstIdt());
    else if (count >= 2 && count <= 4)
        FHint = QStringLiteral("Vybrány ") + QString::number(count) + QStringLiteral(" objekty");
    else if (count >= 5)
        FHint = QStringLiteral("Vybráno ") + FloatToStrGrouped(0, false, count) + QStringLiteral(" objektů");
    else if (FInfo.Layer == ltGrf && FInfoObj && grf->IsIdent(WinID, FInfo))
        FHint = (FMoveShift ? QStringLiteral("Přidat: ") : QStringLiteral("Vybrat: ")) +
                grf->ObjectName(IMapObjectPtr(FInfoObj));
    else
        FHint = QStringLiteral("Kliknutím nebo tažením ") +
                (FMoveShift ? QStringLiteral("přidat") : QStringLiteral("vybrat")) + QStringLiteral(" objekty");
}

void RegisterGrfSelectModeClass()
{
    RegisterEditModeClass<TOMGrfSelect>(QStringLiteral("TOMGrfSelect"));
}
