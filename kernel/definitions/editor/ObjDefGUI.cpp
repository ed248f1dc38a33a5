/*
 * Keeps a definition editor's picture, view history, tools and menus in step with its dialog. A
 * redraw runs from TMyMapWindow through Draw, which paints a fresh image and has the panel show
 * it, and then on to RefreshControls, which posts one later pass over the enabled states. The
 * dialog and the Map service are shared globals looked up at the time of use, so most calls made
 * without a dialog do nothing. The definition kind handed to the TMyMapGUI constructor selects the
 * configuration sections and some menu entries. Tools have to be registered before Activate,
 * because it walks the lists as they stand at that moment.
 */
#include "kernel/definitions/editor/ObjDefGUI.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Transformation.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/MapGUITool.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QCursor>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTimer>
#include <algorithm>

namespace {

// The index is the GUI kind, and the text becomes part of the configuration paths. Renaming an
// entry cuts off the layouts already saved under the old name.
const std::array<QString, 4> cGuiKindNames = {QStringLiteral("Map"), QStringLiteral("PointDef"),
                                              QStringLiteral("LineDef"), QStringLiteral("HatchDef")};

// Object kinds by GUI kind as bits: the map takes 1 to 9; a point symbol
// lines, areas, texts, ellipses, pictures and arcs; lines and hatches the
// same without pictures.
constexpr std::array<uint32_t, 4> cAllowedKinds = {
    0x3FE,
    (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 7) | (1u << 9),
    (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 9),
    (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 9),
};

// Dependent modes are the kernel's mode numbers; those above 55 match none.
constexpr int cLastDependentMode = 55;

TObjDefDlg* Dlg() { return ActiveObjDefDlg; }

// Prefers the map's own dynamic storage and falls back to Cfg when there is no map, no
// configuration or no such storage.
IMapCfgStoragePtr Desktop(const IMapCfgStoragePtr& Cfg)
{
    const IMapCfgStoragePtr dyn = Map && Map->GetCfg() ? Map->GetCfg()->GetDyn() : nullptr;
    return dyn ? dyn : Cfg;
}

// The name comes from the Qt meta-object, so a class without Q_OBJECT answers with the name of its
// nearest base that has it.
QString ClassOf(const QObject* O) { return QString::fromLatin1(O->metaObject()->className()); }

} // namespace

// Kind 135, for example, gives 2, which GuiKindName turns into "LineDef" and cAllowedKinds into
// its third mask.
int ObjDefGuiKind(int DefKind)
{
    switch (DefKind) {
    case 134:
        return 1;
    case 135:
        return 2;
    case 136:
        return 3;
    default:
        return 0;
    }
}

QString GuiKindName(int GuiKind)
{
    // A kind out of range falls back to "Map" instead of failing; the lower bound is tested before
    // the cast to size_t.
    return GuiKind >= 0 && GuiKind < int(cGuiKindNames.size()) ? cGuiKindNames[size_t(GuiKind)] : cGuiKindNames[0];
}

bool GuiKindAllowsObject(int GuiKind, int ObjKind)
{
    // The upper limit of 31 keeps the shift below the width of the 32-bit mask, beyond which its
    // result is undefined. Object kind 7 shows the test at work: the point symbol mask is 700, and
    // 700 >> 7 = 5 has its lowest bit set, so it is allowed; the line mask is 572, and 572 >> 7 =
    // 4 has not, so it is refused.
    if (GuiKind < 0 || GuiKind >= int(cAllowedKinds.size()) || ObjKind < 0 || ObjKind > 31)
        return false;
    return (cAllowedKinds[size_t(GuiKind)] >> ObjKind) & 1u;
}

void ObjDefNotImplemented(const QString& Where)
{
    WriteLogLine(mtErr, QStringLiteral("Not implemented ") + Where + QStringLiteral("!"));
}

// ---- TMyMapWindow -------------------------------------------------------------------

TMyMapWindow::TMyMapWindow()
{
    // The window can be built before there is a panel. The projection then starts with size 0 by
    // 0, and Resize has to bring the real size later.
    const QWidget* panel = Dlg() ? Dlg()->PaintPnl : nullptr;
    FPr = TMapProjection::Create(panel ? panel->width() : 0, panel ? panel->height() : 0);
}

void TMyMapWindow::Resize(int Width, int Height)
{
    // Nothing is drawn here: the picture keeps its old size until the next redraw.
    FPr->SetClientWidth(Width);
    FPr->SetClientHeight(Height);
}

// Pr is a parameter so that StretchRefresh can draw a passing view without touching FPr. The
// picture takes its size from the panel, not from Pr, so the two should agree, which is what
// Resize is for.
void TMyMapWindow::Draw(const IMapProjection& Pr)
{
    TObjDefDlg* dlg = Dlg();
    if (!dlg || !dlg->PaintPnl)
        return;
    const QSize size = dlg->PaintPnl->size();
    // A QImage with a zero side is null and cannot be painted on, so a collapsed panel still gets
    // one pixel.
    QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    {
        // The canvas lives in its own block so that it lets go of the picture before the picture
        // is handed to FBmp.
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&picture);
        canvas->Projection()->SetProjection(Pr);
        // Without a map or its paint manager, fixed quality and colours are used, so the
        // definition can still be drawn.
        const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
        canvas->SetQuality(paint ? paint->GetRenderQuality() : rqBest);
        canvas->SetBkColor(paint ? paint->GetBackgroundColor() : 0xFFFFFFFF);
        canvas->SetErrorColor(paint ? paint->GetErrorColor() : 0xFFFF0000);
        canvas->Clear();
        dlg->DrawDefinition(*canvas);
    }
    FBmp = picture;
    Refresh();
}

void TMyMapWindow::RedrawMap()
{
    // Scale 0 means that no view has been set yet.
    if (FPr->Scale() == 0)
        return;
    Draw(*FPr);
    // The controls follow each redraw, including those asked for by RedrawModes and RedrawSelect,
    // which end up here. StretchRefresh calls Draw directly and so leaves the controls alone
    // during a gesture.
    if (Map)
        if (const IMapGUIPtr gui = Map->GetGUI())
            gui->RefreshControls();
}

void TMyMapWindow::StretchRefresh(double Zoom, float Rotation, const TMapCoordF& Move)
{
    // Besides a missing view this stops a zero Zoom, by which the scale is divided below.
    if (FPr->Scale() == 0 || Zoom == 0)
        return;
    // The gesture moves the picture, while a projection needs the centre of the view, hence the
    // inversion: it finds the point that the gesture brings to the present centre. With centre
    // (100, 100), Zoom 2, no rotation and Move (10, 0), the new centre is (95, 100), and a scale
    // of 1000 becomes 500.
    const TMapCoordF c = FPr->Center();
    TTransformation t;
    t.Zoom(c, Zoom, Zoom);
    t.Rotation(c, Rotation);
    t.Move(Move);
    t.Inversion();
    const IMapProjectionPtr pr = TMapProjection::Create(FPr->ClientWidth(), FPr->ClientHeight());
    pr->SetProjection(FPr->ClientDpi(), t.T(c), FPr->Scale() / Zoom, FPr->Rotation() + Rotation);
    Draw(*pr);
}

void TMyMapWindow::Refresh()
{
    // update() only schedules a repaint, so several refreshes in a row can end in a single paint
    // event.
    if (TObjDefDlg* dlg = Dlg())
        if (dlg->PaintPnl)
            dlg->PaintPnl->update();
}

QPoint TMyMapWindow::ClientToScreen(const QPoint& Point) const
{
    TObjDefDlg* dlg = Dlg();
    return dlg && dlg->PaintPnl ? dlg->PaintPnl->mapToGlobal(Point) : Point;
}

// Stores the view the projection has now, so it must be called after the new view is set. FIndex
// points at the current entry, not past it.
void TMyMapWindow::Memory(const QString& Caption, int IconIndex, TWindowZoom Zoom)
{
    // Clearing takes the marks off the older entries but keeps the entries, so stepping back
    // through them still works.
    if (Zoom == wzClear)
        for (TObjDefViewRec& v : FMemory)
            v.Mark = false;
    // The first entry stays at index 0; later ones go behind the current one.
    if (!FMemory.empty())
        ++FIndex;
    // A new view cuts off the views ahead of the current one, as in an undo list. With four
    // entries and FIndex 1, FIndex becomes 2 and the size 3: entry 3 is dropped and entry 2 is
    // overwritten below.
    FMemory.resize(size_t(FIndex + 1));
    FMemory[size_t(FIndex)] =
        TObjDefViewRec{Caption, FPr->Center(), FPr->Scale(), FPr->Rotation(), IconIndex, Zoom == wzMark};
}

QString TMyMapWindow::ViewCaption(int Index) const
{
    // A caption names the action that led to its entry. A step back undoes the action of the entry
    // being left, so negative steps are shifted by one: with FIndex 3, Index -1 reads entry 3 and
    // -2 reads entry 2, while a step forward of 1 reads entry 4.
    const int i = FIndex + Index + (Index < 0 ? 1 : 0);
    return i >= 0 && i < int(FMemory.size()) ? FMemory[size_t(i)].Caption : QString();
}

int TMyMapWindow::ViewIconIndex(int Index) const
{
    // Uses the same shift as ViewCaption, so that icon and caption come from the same entry; -1
    // means there is none.
    const int i = FIndex + Index + (Index < 0 ? 1 : 0);
    return i >= 0 && i < int(FMemory.size()) ? FMemory[size_t(i)].IconIndex : -1;
}

int TMyMapWindow::LastZoomIndex() const
{
    // Looks back for the nearest marked entry and answers the step to the view before it. With
    // FIndex 4 and the mark on entry 3 the result is -2, and ViewTo(-2) shows entry 2. Entry 0 is
    // left out because no view precedes it, and an empty memory starts the loop at -1, so it does
    // not run.
    for (int i = std::min(FIndex, int(FMemory.size()) - 1); i >= 1; --i)
        if (FMemory[size_t(i)].Mark)
            return i - 1 - FIndex;
    // No marked view was found; a step of 0 stays where it is.
    return 0;
}

// Index is a step relative to the current view. The entries stay as they are, so one can step
// forward again after stepping back.
void TMyMapWindow::ViewTo(int Index)
{
    const int i = FIndex + Index;
    if (i < 0 || i >= int(FMemory.size()))
        return;
    FIndex = i;
    const TObjDefViewRec& v = FMemory[size_t(i)];
    // The 96 stands in while the projection has no resolution of its own.
    FPr->SetProjection(FPr->ClientDpi() > 0 ? FPr->ClientDpi() : 96, v.Center, v.Scale, v.Rotation);
    RedrawMap();
}

TSnapInfo TMyMapWindow::QuickInfo(const TMapCoordF& Coord, const TLayerArray& Layers)
{
    (void)Layers;
    TSnapInfo info;
    TObjDefDlg* dlg = Dlg();
    if (!dlg)
        return info;
    // The same coordinate is given twice, so the search is for a single point.
    const QList<int> found = dlg->FindObjects(Coord, Coord);
    if (!found.isEmpty()) {
        // The layer is set together with the number because object index 0 is a valid hit and
        // could not be told from an empty answer by the number alone.
        info.Layer = ltGrf;
        info.Idt.Number = found.first();
    }
    return info;
}

void TMyMapWindow::LoadConfiguration(const IMapCfgStoragePtr&, bool, const TMapRectF*)
{
    ObjDefNotImplemented(QStringLiteral("TMyMapWindow.LoadConfiguration"));
}

void TMyMapWindow::SaveConfiguration(const IMapCfgStoragePtr&)
{
    ObjDefNotImplemented(QStringLiteral("TMyMapWindow.SaveConfiguration"));
}

void TMyMapWindow::Close() { ObjDefNotImplemented(QStringLiteral("TMyMapWindow.Close")); }

void TMyMapWindow::StartFlashing(const TFlashContour&, int, int)
{
    ObjDefNotImplemented(QStringLiteral("TMyMapWindow.StartFlashing"));
}

// ---- TMyMapWindows ------------------------------------------------------------------

void TMyMapWindows::SetCursor(int16_t Cursor, bool Immediately)
{
    (void)Immediately; // a widget shows its new cursor at once
    // Only the panel gets the cursor; the dialog's other controls keep their own.
    if (TObjDefDlg* dlg = Dlg())
        if (dlg->PaintPnl)
            dlg->PaintPnl->setCursor(Screen::CursorImage(Cursor));
}

void TMyMapWindows::LoadConfiguration(const IMapCfgStoragePtr&)
{
    ObjDefNotImplemented(QStringLiteral("TMyMapWindows.LoadConfiguration"));
}

void TMyMapWindows::SaveConfiguration(const IMapCfgStoragePtr&)
{
    ObjDefNotImplemented(QStringLiteral("TMyMapWindows.SaveConfiguration"));
}

IMapWindowPtr TMyMapWindows::CreateNew(bool)
{
    ObjDefNotImplemented(QStringLiteral("TMyMapWindows.CreateNew"));
    // Callers have to cope with null here, as the list stays at its one window.
    return nullptr;
}

void TMyMapWindows::CloseAll() { ObjDefNotImplemented(QStringLiteral("TMyMapWindows.CloseAll")); }
void TMyMapWindows::ArrangeCascade() { ObjDefNotImplemented(QStringLiteral("TMyMapWindows.ArrangeCascade")); }
void TMyMapWindows::ArrangeTileVertical()
{
    ObjDefNotImplemented(QStringLiteral("TMyMapWindows.ArrangeTileVertical"));
}
void TMyMapWindows::ArrangeTileHorizontal()
{
    ObjDefNotImplemented(QStringLiteral("TMyMapWindows.ArrangeTileHorizontal"));
}

// ---- TMyMapMainForm -----------------------------------------------------------------

void TMyMapMainForm::LoadConfiguration(const IMapCfgStoragePtr&, const QString&)
{
    ObjDefNotImplemented(QStringLiteral("TMyMapMainForm.LoadConfiguration"));
}

void TMyMapMainForm::SaveConfiguration(const IMapCfgStoragePtr&, const QString&)
{
    ObjDefNotImplemented(QStringLiteral("TMyMapMainForm.SaveConfiguration"));
}

// The form is the main window inside the dialog, while Control gives the dialog itself; both are
// null when no dialog is active.
QMainWindow* TMyMapMainForm::GetForm() { return Dlg() ? Dlg()->MainWin() : nullptr; }

QWidget* TMyMapMainForm::Control() { return Dlg(); }

void TMyMapMainForm::StatusMessage(const QString& Text)
{
    if (TObjDefDlg* dlg = Dlg())
        dlg->ShowMessage(Text);
}

void TMyMapMainForm::UpdateStatus()
{
    if (TObjDefDlg* dlg = Dlg())
        dlg->DisplayHint();
}

// ---- TMyMapGUI ----------------------------------------------------------------------

TMyMapGUI::TMyMapGUI(int DefKind)
    : TMapGUI(nullptr), FGuiKind(ObjDefGuiKind(DefKind)), FMapWindows(std::make_shared<TMyMapWindows>())
{
    // The base class gets the same object that Windows() returns with its full type. It is created
    // in the initializer list, where TMyMapWindow already reads the panel's size from the active
    // dialog.
    SetMapWindows(FMapWindows);
}

TMyMapGUI::~TMyMapGUI() = default;

QWidget* TMyMapGUI::ToolOwner() const { return Dlg(); }

void TMyMapGUI::LoadConfiguration(const IMapCfgStoragePtr& Cfg)
{
    // The kind's name sits in the middle of each path, which keeps the layouts apart: a tool bar
    // named Draw in a line definition uses ToolBars\LineDef\Draw.
    const QString k = GuiKindName(FGuiKind);
    if (Cfg && Map)
        if (const ISnapMgrPtr snap = Map->GetSnap())
            snap->LoadConfiguration(Cfg, QStringLiteral("Modes\\Snap\\") + k);
    // The properties are set before the test of Cfg, so the tools get them without a configuration
    // too, and stored values are loaded on top of them.
    for (TMapToolBar* bar : ToolBars())
        bar->SetProperties();
    for (TMapToolWindow* win : ToolWindows())
        win->SetProperties();
    if (!Cfg)
        return;
    // Bars and windows are told apart by their object names, which therefore have to be unique and
    // must not change between sessions.
    for (TMapToolBar* bar : ToolBars())
        bar->LoadConfiguration(Cfg, QStringLiteral("ToolBars\\") + k + u'\\' + bar->objectName());
    for (TMapToolWindow* win : ToolWindows())
        win->LoadConfiguration(Cfg, QStringLiteral("ToolWins\\") + k + u'\\' + win->objectName());
    // Modules are keyed by class name, so two modules of one class would share a section.
    for (TMapActionModule* m : ActionModules())
        m->LoadConfiguration(Cfg, QStringLiteral("ActionModules\\") + k + u'\\' + ClassOf(m));
}

void TMyMapGUI::SaveConfiguration(const IMapCfgStoragePtr& Cfg)
{
    if (!Cfg)
        return;
    const QString k = GuiKindName(FGuiKind);
    if (Map)
        if (const ISnapMgrPtr snap = Map->GetSnap())
            snap->SaveConfiguration(Cfg, QStringLiteral("Modes\\Snap\\") + k);
    for (TMapToolBar* bar : ToolBars())
        bar->SaveConfiguration(Cfg, QStringLiteral("ToolBars\\") + k + u'\\' + bar->objectName());
    for (TMapToolWindow* win : ToolWindows())
        win->SaveConfiguration(Cfg, QStringLiteral("ToolWins\\") + k + u'\\' + win->objectName());
    // Modules go to the map's dynamic storage when there is one, whereas the snapping, bars and
    // windows above go to the Cfg passed in.
    const IMapCfgStoragePtr desktop = Desktop(Cfg);
    for (TMapActionModule* m : ActionModules())
        m->SaveConfiguration(desktop, QStringLiteral("ActionModules\\") + k + u'\\' + ClassOf(m));
}

// The order matters: the tools come first, then the editor's entries are put into the menu, and
// only then is the menu built. Rights and configuration are applied to the finished set, and the
// enabled states follow later through the posted update.
void TMyMapGUI::Activate()
{
    for (TMapToolBar* bar : ToolBars())
        bar->Activate();
    for (TMapToolWindow* win : ToolWindows())
        win->Activate();
    for (TMapActionModule* m : ActionModules())
        m->Activate();
    AddMenuEntries();
    if (IMapMainMenu* menu = MainMenu())
        menu->Build();
    RefreshRights();
    RefreshCfg();
    RefreshControls();
}

void TMyMapGUI::AddMenuEntries()
{
    IMapMainMenu* menu = MainMenu();
    TObjDefDlg* dlg = Dlg();
    if (!menu || !dlg)
        return;
    // A missing parent is skipped silently, so a menu without that branch just lacks the entries.
    auto item = [](const IMapMenuItemPtr& Parent, const QString& Tag, QAction* Action) {
        if (Parent)
            Parent->Add(mikItem, Tag)->SetAction(Action);
    };
    // Answers null when the parent is missing, which is why the callers below test the result
    // before filling it.
    auto submenu = [](const IMapMenuItemPtr& Parent, const QString& Tag, const QString& Caption) {
        IMapMenuItemPtr sub;
        if (Parent) {
            sub = Parent->Add(mikItem, Tag);
            sub->SetCaption(Caption);
        }
        return sub;
    };
    const IMapMenuItemPtr settings = menu->GetItem(QStringLiteral("SettingsMnu"));
    const IMapMenuItemPtr objects = menu->GetItem(QStringLiteral("ObjectActionsMnu"));
    const IMapMenuItemPtr tools = menu->GetItem(QStringLiteral("ToolsMnu"));
    const IMapMenuItemPtr select = menu->GetItem(QStringLiteral("SelectMnu"));
    if (const IMapMenuItemPtr visibility = submenu(settings, QStringLiteral("Visibility"), QStringLiteral("Zobrazit"))) {
        // The menu entry may outlive this object, so the handler holds a guarded pointer and does
        // nothing once the GUI is gone.
        QPointer<TMyMapGUI> self(this);
        visibility->SetOnPopup([self](QMenu* Items) {
            if (self)
                self->CreateMenuVisibilityItems(Items);
        });
    }
    if (const IMapMenuItemPtr bring = submenu(objects, QStringLiteral("Bring"), QStringLiteral("Zařadit"))) {
        item(bring, QStringLiteral("BringFront"), dlg->A_BringFront);
        item(bring, QStringLiteral("BringUp"), dlg->A_BringUp);
        item(bring, QStringLiteral("BringDown"), dlg->A_BringDown);
        item(bring, QStringLiteral("BringBottom"), dlg->A_BringBottom);
    }
    if (objects) {
        objects->Add(mikSeparator);
        item(objects, QStringLiteral("Dimensions"), dlg->A_Dimensions);
    }
    item(tools, QStringLiteral("GrfEditAttr"), dlg->actEditGrfAttr);
    item(tools, QStringLiteral("Resize"), dlg->A_Resize);
    // A line turned by a quarter would lie across its own direction.
    const bool line = FGuiKind == 2;
    if (const IMapMenuItemPtr rotate = submenu(tools, QStringLiteral("Rotate"), QStringLiteral("Natočit"))) {
        if (!line)
            item(rotate, QStringLiteral("Rotate90"), dlg->A_Rotate90);
        item(rotate, QStringLiteral("Rotate180"), dlg->A_Rotate180);
        if (!line)
            item(rotate, QStringLiteral("Rotate270"), dlg->A_Rotate270);
    }
    if (const IMapMenuItemPtr flip = submenu(tools, QStringLiteral("Flip"), QStringLiteral("Zrcadlit"))) {
        item(flip, QStringLiteral("FlipHorizontal"), dlg->A_FlipHorizontal);
        item(flip, QStringLiteral("FlipVertical"), dlg->A_FlipVertical);
    }
    // Only point symbols get this entry. It is added after Dimensions, outside the block above,
    // and item() copes with a missing parent.
    if (FGuiKind == 1)
        item(objects, QStringLiteral("Parameters"), dlg->A_Parameters);
    if (const IMapMenuItemPtr grid = submenu(settings, QStringLiteral("Grid"), QStringLiteral("Mřížka"))) {
        item(grid, QStringLiteral("GridUse"), dlg->A_GridUse);
        item(grid, QStringLiteral("GridSize"), dlg->A_GridSize);
    }
    if (select) {
        select->Add(mikSeparator);
        item(select, QStringLiteral("SelectNext"), dlg->A_SelectNext);
        item(select, QStringLiteral("SelectPrev"), dlg->A_SelectPrev);
    }
}

void TMyMapGUI::Deactivate()
{
    for (TMapToolBar* bar : ToolBars())
        bar->Deactivate();
    for (TMapToolWindow* win : ToolWindows())
        win->Deactivate();
    for (TMapActionModule* m : ActionModules())
        m->Deactivate();
}

// Merges requests: ten calls within one event leave one posted update. FRefreshControls says that
// work is due, FUpdatePosted that a timer is already on its way.
void TMyMapGUI::RefreshControls()
{
    FRefreshControls = true;
    if (FUpdatePosted)
        return;
    FUpdatePosted = true;
    // With this as the context object, Qt drops the call if the GUI is destroyed first. The posted
    // flag is cleared before the update, so a request made while it runs can post a new one.
    QTimer::singleShot(0, this, [this] {
        FUpdatePosted = false;
        UpdateControls();
    });
}

void TMyMapGUI::UpdateControls()
{
    // A direct call may have done the work before the timer fires; the posted call then ends here.
    if (!FRefreshControls)
        return;
    // Cleared before the work starts, so that a request raised by a tool during the update is not
    // lost.
    FRefreshControls = false;
    for (TMapToolBar* bar : ToolBars())
        bar->UpdateControls();
    for (TMapToolWindow* win : ToolWindows())
        win->UpdateControls();
    for (TMapActionModule* m : ActionModules())
        m->UpdateActions();
    TObjDefDlg* dlg = Dlg();
    if (!dlg)
        return;
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const TOperatingModeType active = omd ? omd->ActiveMode() : omNone;
    const TOperatingModeTypes running = omd ? omd->RunningModes() : TOperatingModeTypes();
    // The ranges rely on the numeric order of the modes, so a mode inserted between two bounds
    // joins the range.
    auto within = [](TOperatingModeType M, TOperatingModeType From, TOperatingModeType To) {
        return M >= From && M <= To;
    };
    // Objects cannot change their order under a mode that holds them.
    const bool ordering = !within(active, omEditPoint, omEditGroup) && active != omIntersection &&
                          active != omInterpolation && active != omDropper && !within(active, omGrfTran, omGrfLabel) &&
                          active != omCreateByStn && !within(active, omConnect, omViewCurve) && active != omDbUpdate;
    // A higher index lies nearer the front. Of 5 objects, index 4 can only go down and index 0
    // only up; a single object can do neither, and a negative index disables all four actions.
    const int i = dlg->OneSelectIndex();
    const int n = dlg->Obj() ? dlg->Obj()->GetObjectCount() : 0;
    dlg->A_BringFront->setEnabled(i >= 0 && i < n - 1 && ordering);
    dlg->A_BringUp->setEnabled(i >= 0 && i < n - 1 && ordering);
    dlg->A_BringBottom->setEnabled(i >= 1 && ordering);
    dlg->A_BringDown->setEnabled(i >= 1 && ordering);
    // This looks at the running modes, not just the active one, so a mode that waits beneath
    // another still blocks stepping and OK.
    bool busy = running.Contains(omGrfTran) || running.Contains(omSelectArea);
    for (int m = omEditPoint; m <= omEditGroup; ++m)
        busy = busy || running.Contains(TOperatingModeType(m));
    dlg->A_SelectNext->setEnabled(!busy && n > 0);
    dlg->A_SelectPrev->setEnabled(!busy && n > 0);
    dlg->OkBtn->setEnabled(!busy);
    // The attributes dialog is a piece of its own, reached by class name.
    const QString attrClass = QStringLiteral("TfrmGrfAttrDef");
    const bool attr = IsClassRegistered(attrClass);
    dlg->actEditGrfAttr->setEnabled(attr && n > 0 && ordering);
    // A disabled command explains itself: the tool tip gives the reason while the class is not
    // registered and returns to the plain text once it is.
    dlg->actEditGrfAttr->setToolTip(attr ? dlg->actEditGrfAttr->text() : MissingClassReason(attrClass));
    // Keys several tools assign go to the one that can run now.
    ShareShortCuts();
}

void TMyMapGUI::RefreshRights()
{
    // May be null without a map or its administration, and is passed on to the tools as it is.
    const IRightsMgrPtr rights = Map && Map->GetSysAdmin() ? Map->GetSysAdmin()->Rights() : nullptr;
    for (TMapToolBar* bar : ToolBars())
        WithinUpdate(bar->ToolBar(), [&] { bar->RefreshRights(rights); });
    for (TMapToolWindow* win : ToolWindows())
        WithinUpdate(win->ToolWin(), [&] { win->RefreshRights(rights); });
    for (TMapActionModule* m : ActionModules())
        m->RefreshRights(rights);
}

void TMyMapGUI::RefreshCfg()
{
    // The shared images are resized first, so that the tools refreshed below find them in the new
    // size.
    if (TAplikRes* res = AplikRes())
        res->ImagesGUI.Resize(GuiImageSize(ConfiguredControlSize()));
    for (TMapToolBar* bar : ToolBars())
        WithinUpdate(bar->ToolBar(), [&] { bar->RefreshCfg(); });
    for (TMapToolWindow* win : ToolWindows())
        WithinUpdate(win->ToolWin(), [&] { win->RefreshCfg(); });
    for (TMapActionModule* m : ActionModules())
        m->RefreshCfg();
}

void TMyMapGUI::ShowDependedTools(TOperatingModeType Mode)
{
    if (Mode > cLastDependentMode)
        return;
    // Showing and hiding have separate switches: a bar with AutoShow but without AutoHide opens
    // with the mode and stays open after it.
    for (TMapToolBar* bar : ToolBars())
        if (bar->DependentModes.Contains(Mode) && bar->AutoShow)
            bar->SetToolVisible(true);
}

void TMyMapGUI::HideDependedTools(TOperatingModeType Mode)
{
    if (Mode > cLastDependentMode)
        return;
    // It is not recorded who opened a bar, so one the user showed by hand is hidden as well if its
    // AutoHide is set.
    for (TMapToolBar* bar : ToolBars())
        if (bar->DependentModes.Contains(Mode) && bar->AutoHide)
            bar->SetToolVisible(false);
}

bool TMyMapGUI::IsFocusedToolWindow() const
{
    ObjDefNotImplemented(QStringLiteral("TMyMapGUI.IsFocusedToolWindow"));
    return false;
}

IXmlDocumentPtr TMyMapGUI::GetToolVisibility() const
{
    ObjDefNotImplemented(QStringLiteral("TMyMapGUI.GetToolVisibility"));
    return nullptr;
}

void TMyMapGUI::SetToolVisibility(const IXmlDocumentPtr&)
{
    ObjDefNotImplemented(QStringLiteral("TMyMapGUI.SetToolVisibility"));
}

// Runs at each popup and builds the list anew, so captions and check marks show the present state.
void TMyMapGUI::CreateMenuVisibilityItems(QMenu* Items)
{
    if (!Items)
        return;
    // Compares by the rules of the locale, which puts accented captions where a reader expects
    // them.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // The caption is the title of the tool's widget; a tool without one gets an empty caption and
    // sorts to the front.
    auto captionOf = [](TMapGUITool* Tool) {
        if (auto* bar = dynamic_cast<TMapToolBar*>(Tool))
            return bar->ToolBar() ? bar->ToolBar()->windowTitle() : QString();
        if (auto* win = dynamic_cast<TMapToolWindow*>(Tool))
            return win->ToolWin() ? win->ToolWin()->windowTitle() : QString();
        return QString();
    };
    QList<TMapGUITool*> bars, wins;
    for (TMapToolBar* bar : ToolBars())
        if (!bar->inherits("TTbMainMenu"))
            bars << bar;
    for (TMapToolWindow* win : ToolWindows())
        wins << win;
    auto byCaption = [&](TMapGUITool* A, TMapGUITool* B) { return collator.compare(captionOf(A), captionOf(B)) < 0; };
    // The stable sort keeps tools with equal captions in the order of their lists.
    std::stable_sort(bars.begin(), bars.end(), byCaption);
    std::stable_sort(wins.begin(), wins.end(), byCaption);
    // QMenu deletes the entries it owns here, while the dialog's actions added at the end belong
    // to someone else and survive.
    Items->clear();
    QFont font = Items->font();
    font.setPointSize(ToolFontPointSize(ConfiguredControlSize()));
    auto toggles = [&](const QList<TMapGUITool*>& Tools, const QString& HintLead) {
        for (TMapGUITool* tool : Tools) {
            const QString caption = captionOf(tool);
            QAction* entry = Items->addAction(caption);
            entry->setCheckable(true);
            // The state is set before the signal is connected, so building the menu does not
            // switch a tool.
            entry->setChecked(tool->ToolVisible());
            const QString hint = HintLead + u'"' + caption + u'"';
            entry->setToolTip(hint);
            entry->setStatusTip(hint);
            entry->setFont(font);
            // A tool's own image wins; otherwise the picture shows the check state.
            TMapGUITool::SetItemImage(entry, tool->ImageIndex >= 0 ? tool->ImageIndex
                                                                   : (entry->isChecked() ? CheckedMenuImage
                                                                                         : UncheckedMenuImage));
            // The entry holds a bare pointer, so the tool has to live as long as the menu can be
            // clicked.
            QObject::connect(entry, &QAction::toggled, Items, [tool](bool Checked) { tool->SetToolVisible(Checked); });
        }
    };
    toggles(bars, QStringLiteral("Zobrazí/skryje nástrojový panel "));
    Items->addSeparator();
    toggles(wins, QStringLiteral("Zobrazí/skryje nástrojové okno "));
    Items->addSeparator();
    if (TObjDefDlg* dlg = Dlg())
        for (QAction* a : {dlg->A_GridShow, dlg->A_ScaleShow, dlg->A_LabelShow}) {
            a->setFont(font);
            // These actions outlive the menu, so their image is set again at each popup to match
            // their present state.
            TMapGUITool::SetItemImage(a, a->isChecked() ? CheckedMenuImage : UncheckedMenuImage);
            Items->addAction(a);
        }
}
