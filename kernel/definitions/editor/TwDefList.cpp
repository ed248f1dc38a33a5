/*
 * Lists the objects of the edited definition with check boxes, where a row's check is the object's
 * selection in the editor. RebuildList makes the rows anew from ActiveObjDefDlg and notes in
 * FShown the state they show; UpdateControls compares this with the editor's present state and
 * rebuilds on a difference. The other way round, a check or the Space key goes to SetSelected and
 * the map is redrawn. A row holds just the object's index, so its text and sample are fetched from
 * the definition when needed. FFilling marks checks set by code, so that they are not handled as
 * the user's.
 */
#include "kernel/definitions/editor/TwDefList.h"

#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/definitions/editor/ObjDefGUI.h"
#include "kernel/display/VclCanvas.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/objects/GrfObject.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

TTwDefList* Registered()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? qobject_cast<TTwDefList*>(gui->FindToolWindow(TTwDefList::staticMetaObject)) : nullptr;
}

// The placement of the line part the line tool bar shows, when a line
// definition is edited.
bool Listed(const TObjDefDlg& Dlg, int Index)
{
    // Definitions other than lines have no parts, so all their objects are listed.
    const IObjLineDefPtr line = Dlg.LineObj();
    return !line || line->GetObjectPlacement(Index) == Dlg.LinePlacement();
}

bool Checked(const TVirtualNode* Node)
{
    // A box held down by the mouse still counts as checked until its state really changes.
    return Node->CheckState == csCheckedNormal || Node->CheckState == csCheckedPressed;
}

} // namespace

TTwDefList::TTwDefList(QWidget* Owner) : TMapToolWindow(Owner) {}

TTwDefList::~TTwDefList() = default;

void TTwDefList::DoOnCreate()
{
    if (ToolWin())
        ToolWin()->setWindowTitle(QStringLiteral("Seznam objektů"));
    resize(200, 144);
    setMinimumSize(180, 100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    TStringTreeOptions& options = Tree->TreeOptions();
    // Each option set is changed in a local copy and takes effect with the Set call. Without
    // toCheckSupport the rows would have no check boxes.
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toCheckSupport);
    misc.Exclude(toEditable);
    options.SetMiscOptions(misc);
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toMultiSelect);
    selection.Include(toFullRowSelect);
    options.SetSelectionOptions(selection);
    TVTPaintOptions paint = options.PaintOptions();
    paint.Include(toHideFocusRect);
    paint.Exclude(toShowRoot);
    paint.Exclude(toShowTreeLines);
    paint.Exclude(toShowButtons);
    options.SetPaintOptions(paint);
    Tree->SetDefaultNodeHeight(RowHeight);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    Tree->setFont(font);
    TVTHeader& header = Tree->Header();
    TVTHeaderOptions headerOptions = header.Options();
    headerOptions.Exclude(hoVisible);
    headerOptions.Include(hoAutoResize);
    header.SetOptions(headerOptions);
    header.Columns().Add()->SetWidth(146);
    header.Columns().Add()->SetWidth(40);
    header.SetAutoSizeIndex(0);
    // Column 0 has the text; column 1 returns none, because the object's sample is painted there.
    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                             QString& Text) { Text = Column == 0 ? RowText(Node) : QString(); };
    Tree->OnAfterCellPaint = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int Column,
                                    const QRect& Cell) {
        if (Column != 1 || !ActiveObjDefDlg || !ActiveObjDefDlg->Obj())
            return;
        const IGrfObjectPtr obj = ActiveObjDefDlg->Obj()->GetObjects(IndexOf(Node));
        if (!obj)
            return;
        // The canvas is made anew for each painting and bound to the cell's rectangle, where the
        // sample belongs.
        const TMapCanvasVcl::Ptr canvas = TMapCanvasVcl::CreateFromCanvas(&Canvas, Cell, SampleScale, 255);
        obj->DrawSample(*canvas);
    };
    Tree->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { TreeChecked(Node); };
    // The filter sees Space before the tree does, so TreeSpace can act on all selected rows at
    // once.
    Tree->installEventFilter(this);
    layout->addWidget(Tree);
}

void TTwDefList::SetProperties()
{
    TMapToolWindow::SetProperties();
    SetDockPlaces(DockAreaBit(2) | DockAreaBit(3));
    FDockRow = 0;
    FDockPos = 1;
    FLastDock = 3;
    SetCurrentDock(3);
    DefaultVisible = true;
    if (ToolWin()) {
        ToolWin()->Resizeable = true;
        ToolWin()->Stretch = true;
    }
}

void TTwDefList::Activate()
{
    TMapToolWindow::Activate();
    RebuildList();
}

void TTwDefList::UpdateControls()
{
    TMapToolWindow::UpdateControls();
    if (!(Current() == FShown))
        RebuildList();
}

TTwDefList::TShown TTwDefList::Current()
{
    const TObjDefDlg* dlg = ActiveObjDefDlg;
    if (!dlg)
        return {};
    const IObjDefPtr def = dlg->Obj();
    // The undo position is part of the state because an edit can change an object while the
    // definition, the count and the selection stay equal.
    return {def.get(), def ? def->GetObjectCount() : 0, dlg->GetSelected(), int(dlg->LinePlacement()),
            dlg->MemoryIndex()};
}

void TTwDefList::Update()
{
    if (TTwDefList* window = Registered())
        window->RebuildList();
}

int TTwDefList::IndexOf(TVirtualNode* Node) const
{
    if (!Node)
        return -1;
    // The pointer form of any_cast gives null instead of throwing when a node holds no int; such a
    // node counts as having no object.
    const int* index = std::any_cast<int>(&Node->Data);
    return index ? *index : -1;
}

QString TTwDefList::RowText(TVirtualNode* Node) const
{
    const int index = IndexOf(Node);
    const IObjDefPtr def = ActiveObjDefDlg ? ActiveObjDefDlg->Obj() : nullptr;
    const IGrfObjectPtr obj = def && index >= 0 ? def->GetObjects(index) : nullptr;
    if (!obj)
        return QString();
    // The number is the object's place in the definition, not the row: if the second object of a
    // line lies in another part, the rows read 1, 3, 4.
    return QString::number(index + 1) + QStringLiteral(". ") + GrfKindNames[obj->GetIdt().Kind];
}

void TTwDefList::RebuildList()
{
    if (!Tree)
        return;
    FFilling = true;
    const auto done = qScopeGuard([this] { FFilling = false; });
    Tree->BeginUpdate();
    // The guards run in reverse order, so EndUpdate comes while FFilling is still set, and both
    // run on the early return below too.
    const auto resume = qScopeGuard([this] { Tree->EndUpdate(); });
    Tree->Clear();
    Tree->SetFocusedNode(nullptr);
    // Taken before the return for a missing definition, so an empty list also counts as up to date
    // and is not rebuilt on each idle update.
    FShown = Current();
    const TObjDefDlg* dlg = ActiveObjDefDlg;
    const IObjDefPtr def = dlg ? dlg->Obj() : nullptr;
    if (!def)
        return;
    // It is -1 unless exactly one object is selected; no index matches then and no row gets the
    // focus.
    const int focused = dlg->OneSelectIndex();
    for (int i = 0, n = def->GetObjectCount(); i < n; ++i) {
        if (!Listed(*dlg, i))
            continue;
        PVirtualNode node = Tree->AddChild(Tree->RootNode());
        node->Data = i;
        Tree->SetCheckType(node, ctCheckBox);
        Tree->SetCheckState(node, dlg->GetSelected(i) ? csCheckedNormal : csUncheckedNormal);
        if (i == focused)
            Tree->SetFocusedNode(node);
    }
}

void TTwDefList::TreeChecked(TVirtualNode* Node)
{
    // While FFilling is set the check comes from RebuildList or TreeSpace, which deal with the
    // editor themselves.
    if (FFilling || !ActiveObjDefDlg)
        return;
    const int index = IndexOf(Node);
    if (index < 0)
        return;
    ActiveObjDefDlg->SetSelected(index, Checked(Node));
    // The rows show this change already: the next idle update keeps them.
    FShown = Current();
    ActiveObjDefDlg->Window().RedrawMap();
}

bool TTwDefList::TreeSpace()
{
    // False leaves the key to the tree's usual handling; true, after the toggle, consumes it.
    if (!ActiveObjDefDlg)
        return false;
    PVirtualNode focused = Tree->FocusedNode();
    // Without a focused row there is nothing to toggle against: the
    // selected rows become checked.
    const bool check = !focused || !Checked(focused);
    {
        // TreeChecked is held off here, so the loop tells the editor itself and the map is redrawn
        // once after all rows. With the focused row unchecked and three rows selected, all three
        // become checked, whatever their state was.
        FFilling = true;
        const auto done = qScopeGuard([this] { FFilling = false; });
        Tree->BeginUpdate();
        const auto resume = qScopeGuard([this] { Tree->EndUpdate(); });
        for (PVirtualNode node : Tree->Selection()) {
            Tree->SetCheckState(node, check ? csCheckedNormal : csUncheckedNormal);
            const int index = IndexOf(node);
            if (index >= 0)
                ActiveObjDefDlg->SetSelected(index, check);
        }
    }
    FShown = Current();
    ActiveObjDefDlg->Window().RedrawMap();
    return true;
}

bool TTwDefList::eventFilter(QObject* Watched, QEvent* Event)
{
    // Only a plain Space is taken; Ctrl+Space remains free for the line bar, where it steps
    // through the line parts.
    if (Watched == Tree && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(Event)->modifiers() == Qt::NoModifier)
        return TreeSpace();
    return TMapToolWindow::eventFilter(Watched, Event);
}

void RegisterDefListToolWindow()
{
    // The window can be created by its class name; without a GUI at that moment the creator gives
    // false.
    RegisterClassCreator(QStringLiteral("TTwDefList"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        return gui && gui->RegisterToolWindow<TTwDefList>();
    });
}
