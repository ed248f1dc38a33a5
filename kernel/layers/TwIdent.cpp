/*
 * Shows the running identification mode's objects as a two-level tree beside one detail frame per
 * layer kind. UpdateIdent is the way in: it takes a weak reference to the mode, has the model
 * rebuilt and picks the node to focus, and the tree's change signal then fills and shows the
 * matching frame. The tree keeps only kinds and list positions, so texts, names and details are
 * fetched from the mode through OMI on demand. Frames are made in Activate from the registered
 * classes, and RebuildTree drops objects whose kind has none. FUpdating and FApplying keep the
 * rebuild's own focus and expansion changes out of the user's configuration.
 */
#include "kernel/layers/TwIdent.h"

#include "kernel/base/LocalizationSearchIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"

#include <QAction>
#include <QToolBar>
#include <QBoxLayout>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>

namespace {

const QString NothingText = QStringLiteral("Nic neidentifikováno");

// Null without a map, so callers test the result before using it.
IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

// Null when the map or its configuration is absent; readers then fall back to their defaults and
// writers skip the write.
IMapCfgStoragePtr UserCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// How many leading components, split at "\" and compared without regard to
// case, two node names share; an empty name shares none.
int SharedComponents(const QString& A, const QString& B)
{
    // Splitting an empty text yields one empty component, so without this test two empty names
    // would count as sharing one.
    if (A.isEmpty() || B.isEmpty())
        return 0;
    const QStringList a = A.split(QLatin1Char('\\')), b = B.split(QLatin1Char('\\'));
    int n = 0;
    // Whole components are compared, not characters: GRF\3\12\456 and GRF\3\12\789 share three,
    // while GRF\3\1 and GRF\3\12 share two.
    while (n < a.size() && n < b.size() && a[n].compare(b[n], Qt::CaseInsensitive) == 0)
        ++n;
    return n;
}

} // namespace

QString IdentElementCaption(TLayerType Layer)
{
    // A kind beyond the table gets the caption of ltNone instead of reading past the array's end.
    return int(Layer) < LayerTypeCount ? LayerElementNames[Layer] : LayerElementNames[ltNone];
}

// ---- the frame base ------------------------------------------------------------------

TIdentFrame::TIdentFrame(QWidget* Owner) : TxFrame(Owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    HeadPnl = new QLabel(QStringLiteral("Název elementu mapové vrstvy"), this);
    HeadPnl->setObjectName(QStringLiteral("HeadPnl"));
    HeadPnl->setFixedHeight(16);
    // A child label does not paint its Window colour unless told to, so the dark head set up below
    // would not show without this.
    HeadPnl->setAutoFillBackground(true);
    QPalette palette = HeadPnl->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Base));
    HeadPnl->setPalette(palette);
    QFont font = HeadPnl->font();
    font.setBold(true);
    HeadPnl->setFont(font);
    layout->addWidget(HeadPnl);
    layout->addStretch(1);
    // A plain object that can own the frame's actions; as a child of the frame it is deleted
    // together with it.
    Actions = new QObject(this);
    Actions->setObjectName(QStringLiteral("Actions"));
}

// ---- the tree's model ----------------------------------------------------------------

void TIdentTreeModel::Clear()
{
    // The reset opened here stays open until Done, so each Clear needs its Done. Add reports no
    // row insertions of its own and relies on this open reset to make the views read the model
    // afresh.
    beginResetModel();
    FBuilding = true;
    FLayers.clear();
}

// Groups by kind in the order the kinds first appear. Objects 0 and 2 of one kind with object 1 of
// another give two layer nodes, the first holding 0 and 2. Index is the place in the mode's list,
// not the row, so the numbers may have gaps.
void TIdentTreeModel::Add(TLayerType Kind, int Index)
{
    auto it = std::find_if(FLayers.begin(), FLayers.end(), [Kind](const TLayerNode& L) { return L.Kind == Kind; });
    if (it == FLayers.end())
        it = FLayers.insert(FLayers.end(), TLayerNode{Kind, {}});
    it->Elements.push_back(Index);
}

void TIdentTreeModel::Done()
{
    // Ends the reset only if Clear began one, so a stray or repeated Done does nothing.
    if (FBuilding) {
        FBuilding = false;
        endResetModel();
    }
}

// Turns an index back into kind and list position. An invalid index, or one of another model,
// gives the default node: ltNone with Index -1, which is not an element.
TIdentTreeModel::TNode TIdentTreeModel::Node(const QModelIndex& Index) const
{
    if (!Index.isValid() || Index.model() != this)
        return {};
    const quintptr id = Index.internalId();
    if (id == 0)
        return Index.row() < int(FLayers.size()) ? TNode{FLayers[Index.row()].Kind, -1} : TNode{};
    // The internal id of an element is its layer's row plus one. Neither the layer nor the row is
    // checked here, so the index must come from the present build and not from before a Clear.
    const TLayerNode& layer = FLayers[id - 1];
    return {layer.Kind, layer.Elements[Index.row()]};
}

// The internal id says where a node hangs: 0 marks a layer node, and an element carries its
// layer's row plus one. The third element of the second layer thus has row 2 and id 2. The shift
// by one keeps elements of the first layer distinct from layer nodes.
QModelIndex TIdentTreeModel::index(int Row, int Column, const QModelIndex& Parent) const
{
    if (Column != 0 || Row < 0)
        return {};
    if (!Parent.isValid())
        return Row < int(FLayers.size()) ? createIndex(Row, 0, quintptr(0)) : QModelIndex();
    // A parent with a non-zero id is itself an element, and elements have no children.
    if (Parent.internalId() != 0 || Parent.row() >= int(FLayers.size()) ||
        Row >= int(FLayers[Parent.row()].Elements.size()))
        return {};
    return createIndex(Row, 0, quintptr(Parent.row() + 1));
}

QModelIndex TIdentTreeModel::parent(const QModelIndex& Child) const
{
    if (!Child.isValid() || Child.internalId() == 0)
        return {};
    // Undoes the encoding of index: an element with id 2 belongs to the layer node in row 1.
    return createIndex(int(Child.internalId() - 1), 0, quintptr(0));
}

int TIdentTreeModel::rowCount(const QModelIndex& Parent) const
{
    if (!Parent.isValid())
        return int(FLayers.size());
    // Elements report no rows, which is also how the window's methods tell a layer node from an
    // element.
    if (Parent.internalId() != 0 || Parent.row() >= int(FLayers.size()))
        return 0;
    return int(FLayers[Parent.row()].Elements.size());
}

int TIdentTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TIdentTreeModel::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid())
        return {};
    const TNode node = Node(Index);
    switch (Role) {
    case Qt::DisplayRole:
        // The model holds no texts; without a callback the nodes are blank.
        return OnGetText ? OnGetText(node) : QString();
    case Qt::FontRole: {
        // Only the weight is set, so family and size still come from the font of the tree when the
        // item is drawn.
        QFont font;
        font.setBold(!node.IsElement());
        return font;
    }
    case KindRole:
        return int(node.Kind);
    case IndexRole:
        return node.Index;
    default:
        return {};
    }
}

// ---- the window ----------------------------------------------------------------------

TTWIdent::TTWIdent(QWidget* Owner) : TMapToolWindow(Owner) {}

TTWIdent::~TTWIdent()
{
    // The child widgets are deleted later, by the base class destructor, so the frames still exist
    // here. A frame deleted earlier has left a null pointer and is skipped.
    for (const QPointer<TIdentFrame>& frame : FLayerFrame)
        if (frame)
            frame->Deactivate();
}

// Looks the window up by its class; null as well when there is no map or no GUI yet.
TTWIdent* TTWIdent::Find()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? qobject_cast<TTWIdent*>(gui->FindToolWindow(staticMetaObject)) : nullptr;
}

// Only stores the class. The frame is made at the next Activate, and a frame that already exists
// for the kind is not replaced. A kind out of range is ignored.
void TTWIdent::SetLayerFrame(TLayerType Layer, const TIdentFrameClass& FrameClass)
{
    if (int(Layer) < LayerTypeCount)
        FLayerFrameClass[Layer] = FrameClass;
}

TIdentFrameClass TTWIdent::GetLayerFrame(TLayerType Layer) const
{
    return int(Layer) < LayerTypeCount ? FLayerFrameClass[Layer] : TIdentFrameClass();
}

TIdentFrame* TTWIdent::LayerFrame(TLayerType Layer) const
{
    return int(Layer) < LayerTypeCount ? FLayerFrame[Layer].data() : nullptr;
}

std::shared_ptr<IOMIdent> TTWIdent::OMI() const
{
    const std::shared_ptr<IOperatingMode> mode = FMode.lock();
    auto* omi = dynamic_cast<IOMIdent*>(mode.get());
    // The returned pointer shares ownership with the mode while pointing at its IOMIdent side, so
    // the mode stays alive as long as the caller holds it. It is null when the mode has ended or
    // does not offer that interface.
    return omi ? std::shared_ptr<IOMIdent>(mode, omi) : nullptr;
}

void TTWIdent::DoOnCreate()
{
    resize(480, 200);
    setMinimumSize(150, 100);

    A_Ident = new QAction(QStringLiteral("Identifikace"), TWActions);
    A_Ident->setObjectName(QStringLiteral("A_Ident"));
    A_Ident->setToolTip(QStringLiteral("Režim identifikace"));
    A_Ident->setStatusTip(QStringLiteral("Režim identifikace"));
    A_Ident->setProperty("Category", QStringLiteral("Režimy\\Identifikace"));
    A_Ident->setProperty("GroupIndex", 2);
    A_Ident->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    A_Ident->setCheckable(true);
    SetItemImage(A_Ident, Image);
    // The check mark follows the mode, never the click.
    connect(A_Ident, &QAction::triggered, this, [this] {
        A_IdentExecute();
        // The click has already flipped the check mark by now. When A_IdentExecute gave up without
        // changing the mode, this sets the mark back.
        UpdateControls();
    });

    QMenu* menu = PopupMenu();
    // Both items go before the entry that was first, which keeps them in the order of insertion.
    // In an empty menu first is null, insertAction then appends, and no separator is needed.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    mniShowOnInfo = new QAction(QStringLiteral("Zobrazit okno při identifikaci"), menu);
    mniShowOnInfo->setObjectName(QStringLiteral("mniShowOnInfo"));
    mniShowOnInfo->setStatusTip(QStringLiteral("Zobrazí okno informací při identifikaci objektů"));
    mniShowOnInfo->setCheckable(true);
    mniShowOnInfo->setChecked(true);
    mniDeactivateOnHide = new QAction(QStringLiteral("Ukončit režim při skrytí okna"), menu);
    mniDeactivateOnHide->setObjectName(QStringLiteral("mniDeactivateOnHide"));
    mniDeactivateOnHide->setCheckable(true);
    mniDeactivateOnHide->setChecked(true);
    menu->insertAction(first, mniShowOnInfo);
    menu->insertAction(first, mniDeactivateOnHide);
    if (first)
        menu->insertSeparator(first);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FlatSplitter = new QSplitter(Qt::Horizontal, this);
    FlatSplitter->setObjectName(QStringLiteral("FlatSplitter"));
    FlatSplitter->setHandleWidth(4);
    FlatSplitter->setChildrenCollapsible(false);
    layout->addWidget(FlatSplitter, 1);

    // Being created with the splitter as parent makes the tree its part 0 and the panel below its
    // part 1. The stretch factors, the sizes and LoadConfiguration count on this order.
    trvLayerElements = new QTreeView(FlatSplitter);
    trvLayerElements->setObjectName(QStringLiteral("trvLayerElements"));
    trvLayerElements->setHeaderHidden(true);
    trvLayerElements->setMinimumWidth(50);
    trvLayerElements->setToolTip(QStringLiteral("Identifikované objekty.\nKliknutím se zobrazí detailní "
                                                "informace.\nDvojklik provede vyhledání v mapě."));
    trvLayerElements->setFont(QFont(QStringLiteral("Verdana")));
    trvLayerElements->setUniformRowHeights(true);
    trvLayerElements->setSelectionMode(QAbstractItemView::SingleSelection);
    trvLayerElements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click locates the object in the map, so it must not fold the node as well.
    trvLayerElements->setExpandsOnDoubleClick(false);
    FModel = new TIdentTreeModel(this);
    // Set before the model is attached, so that the view finds the texts from its first query on.
    FModel->OnGetText = [this](const TIdentTreeModel::TNode& Node) { return NodeText(Node); };
    trvLayerElements->setModel(FModel);
    // setModel gives the view a new selection model, so this connection has to come after it; one
    // made earlier would listen to the replaced one.
    connect(trvLayerElements->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current, const QModelIndex& Previous) {
                // The signal passes the current index first, while FocusChanging takes the old one
                // first. The frame is switched before the focus is remembered.
                FocusChanging(Previous, Current);
                FocusChanged(Current);
            });
    // These signals also fire for setExpanded calls made in code, which is why RebuildTree raises
    // FApplying around its own.
    connect(trvLayerElements, &QTreeView::expanded, this, [this](const QModelIndex& I) { ExpandedChanged(I, true); });
    connect(trvLayerElements, &QTreeView::collapsed, this,
            [this](const QModelIndex& I) { ExpandedChanged(I, false); });
    connect(trvLayerElements, &QTreeView::doubleClicked, this, [this] { DblClick(); });

    auto* panel = new QFrame(FlatSplitter);
    panel->setObjectName(QStringLiteral("pnlDocklLayerFrame"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(50);
    pnlDocklLayerFrame = panel;
    // The label and all the frames share cell 0,0 of this grid and so lie over one another;
    // showing, hiding and raising decides which is seen.
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(1, 1, 1, 1);
    lblIdentInfo = new QLabel(NothingText, panel);
    lblIdentInfo->setObjectName(QStringLiteral("lblIdentInfo"));
    lblIdentInfo->setAlignment(Qt::AlignCenter);
    lblIdentInfo->setWordWrap(true);
    grid->addWidget(lblIdentInfo, 0, 0);
    FlatSplitter->setStretchFactor(0, 0);
    FlatSplitter->setStretchFactor(1, 1);
    // 150 and 326 with the 4 pixel handle make up the window's initial width of 480. When the
    // window grows, the stretch factors give the gain to the panel.
    FlatSplitter->setSizes({150, 326});

    StatusBar = new QWidget(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    auto* status = new QHBoxLayout(StatusBar);
    status->setContentsMargins(0, 0, 0, 0);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->addWidget(StatusPanel0);
    status->addWidget(StatusPanel1, 1);
    layout->addWidget(StatusBar);
    StatusPanel0->setText(QStringLiteral(" Objektů: 0 "));
}

void TTWIdent::SetProperties()
{
    TMapToolWindow::SetProperties();
    if (ToolWin()) {
        ToolWin()->setWindowTitle(QStringLiteral("Informace k identifikaci"));
        ToolWin()->Resizeable = true;
        ToolWin()->setMinimumSize(150, 100);
    }
    ImageIndex = Image;
    DefaultVisible = false;
    DependentModes = TOperatingModeTypes{omIdent};
    AutoShow = false;
    SetCfgFrame(QStringLiteral("Modes\\Ident"));
    IMapMainMenu* menu = MapMainMenu();
    // Uses A_Ident, so DoOnCreate must have run before. The entry is left out when the main menu
    // or its modes submenu is missing.
    if (const IMapMenuItemPtr modes = menu ? menu->GetItem(QStringLiteral("OperatingModesMnu")) : nullptr)
        modes->Add(mikItem, QStringLiteral("Ident"))->SetAction(A_Ident);
}

void TTWIdent::Activate()
{
    TMapToolWindow::Activate();
    for (int t = 0; t < LayerTypeCount; ++t) {
        // Kinds that have their frame already are skipped, so another activation adds only frames
        // for classes registered since.
        if (!FLayerFrameClass[t] || FLayerFrame[t])
            continue;
        TIdentFrame* frame = FLayerFrameClass[t](pnlDocklLayerFrame);
        // A class may decline by returning null; the kind then counts as having no frame and its
        // objects stay out of the tree.
        if (!frame)
            continue;
        FLayerFrame[t] = frame;
        // The cast relies on the grid that DoOnCreate put on this panel.
        static_cast<QGridLayout*>(pnlDocklLayerFrame->layout())->addWidget(frame, 0, 0);
        frame->hide();
        frame->Activate();
    }
}

void TTWIdent::DoOnShow(QWidget* Host)
{
    TMapToolWindow::DoOnShow(Host);
    for (const QPointer<TIdentFrame>& frame : FLayerFrame)
        if (frame)
            frame->DoOnIdentShow();
}

void TTWIdent::DoOnHide(QWidget* Host)
{
    TMapToolWindow::DoOnHide(Host);
    const IMapOMDPtr omd = Omd();
    // The mode is stopped only while it is the active one; identification running beneath another
    // mode survives the hiding of the window.
    if (omd && mniDeactivateOnHide->isChecked() && omd->ActiveMode() == omIdent)
        omd->ModeDeactivate(omIdent);
    // The frames hear of the hiding after the mode was stopped, so they may find OMI empty by
    // then.
    for (const QPointer<TIdentFrame>& frame : FLayerFrame)
        if (frame)
            frame->DoOnIdentHide();
}

void TTWIdent::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::LoadConfiguration(Cfg, Section);
    const int width =
        Cfg->ReadInteger(Section, QStringLiteral("trvLayerElements\\Width"), trvLayerElements->width());
    QList<int> sizes = FlatSplitter->sizes();
    if (sizes.size() == 2) {
        // The saved tree width is taken out of the present total. With 476 in all, a saved 200
        // leaves 276 for the panel; a saved 450 would leave 26, so the panel gets 50 and the
        // splitter scales the pair to fit.
        const int total = sizes[0] + sizes[1];
        sizes[0] = width;
        sizes[1] = std::max(50, total - width);
        FlatSplitter->setSizes(sizes);
    }
    // Gives the tree the loaded width at once, since SaveConfiguration reads the width from the
    // tree and not from the splitter.
    trvLayerElements->resize(width, trvLayerElements->height());
    // The defaults agree with the check marks set in DoOnCreate.
    mniShowOnInfo->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("ShowOnInfo"), true));
    mniDeactivateOnHide->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("DeactivateOnHide"), true));
}

void TTWIdent::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::SaveConfiguration(Cfg, Section);
    Cfg->WriteInteger(Section, QStringLiteral("trvLayerElements\\Width"), trvLayerElements->width());
    Cfg->WriteBoolean(Section, QStringLiteral("ShowOnInfo"), mniShowOnInfo->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("DeactivateOnHide"), mniDeactivateOnHide->isChecked());
}

void TTWIdent::UpdateControls()
{
    TMapToolWindow::UpdateControls();
    const IMapOMDPtr omd = Omd();
    bool activeWindow = false;
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (const IMapWindowsPtr windows = gui->GetMapWindows())
            activeWindow = windows->GetActiveWindow() != nullptr;
    const bool running = omd && omd->GetIsRunning(omIdent);
    // While one of these modes runs identification cannot be started, but an identification
    // already running can still be stopped, hence the exception for running below.
    const bool blocking = omd && (omd->GetIsRunning(omIntersection) || omd->GetIsRunning(omInterpolation) ||
                                  omd->GetIsRunning(omMonitoring));
    A_Ident->setVisible(true);
    A_Ident->setEnabled(activeWindow && !IsAppState(asProcess) && (!blocking || running));
    A_Ident->setChecked(running);
    SetItemImage(A_Ident, running ? CheckedImage : Image);
    // isHidden tells whether the frame itself was hidden, not whether it is on screen, so the
    // frame of the focused object is updated even while the tool window is closed.
    for (const QPointer<TIdentFrame>& frame : FLayerFrame)
        if (frame && !frame->isHidden())
            frame->UpdateControls();
}

void TTWIdent::A_IdentExecute()
{
    const IMapOMDPtr omd = Omd();
    if (!omd)
        return;
    const TOperatingModeTypes stops{omGrfSelect, omZoom,     omMoveView, omRotateView, omScaleView,
                                    omSkewView,  omGeodetic, omVideo,    omStreetView};
    // When one of the modes refuses to end, identification is left as it was.
    if (!omd->ModesDeactivate(stops))
        return;
    // Asked only after the stops, because a zoom on top of identification would otherwise be the
    // active mode and the click would start identification instead of ending it.
    if (omd->ActiveMode() == omIdent)
        omd->ModeDeactivate(omIdent);
    else
        omd->ModeActivate(omIdent, dbaNone);
}

QString TTWIdent::NodeName(const QModelIndex& Index) const
{
    const TIdentTreeModel::TNode node = FModel->Node(Index);
    if (!Index.isValid())
        return QString();
    // LayerTypeSigns is read only after the validity test, so an invalid index yields an empty
    // name rather than the sign of ltNone.
    QString name = LayerTypeSigns[node.Kind];
    if (!node.IsElement())
        return name;
    const std::shared_ptr<IOMIdent> omi = OMI();
    const IGrfObjectPtr obj = omi ? omi->GetObj(node.Index) : nullptr;
    // Elements are named by the object's own identity and not by list position, so the same object
    // is recognised in a later list. Without the mode or the object the numbers are those of a
    // default identity.
    const TGrfIdt idt = obj ? obj->GetIdt() : TGrfIdt();
    return name + QStringLiteral("\\%1\\%2\\%3").arg(idt.Level).arg(idt.Specif).arg(idt.Number);
}

QString TTWIdent::NodeText(const TIdentTreeModel::TNode& Node) const
{
    if (!Node.IsElement())
        return LayerTypeCaptions[Node.Kind];
    const std::shared_ptr<IOMIdent> omi = OMI();
    const IGrfObjectPtr obj = omi ? omi->GetObj(Node.Index) : nullptr;
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerComm> layer = obj && layers ? layers->GetLayer(Node.Kind) : nullptr;
    // The layer names its own object; when the object, the layer manager or the layer is missing,
    // the general caption of the kind stands in.
    return layer ? layer->ObjectName(*obj) : IdentElementCaption(Node.Kind);
}

void TTWIdent::UpdateIdent()
{
    const IMapOMDPtr omd = Omd();
    // Held weakly, so the window does not keep an ended mode alive.
    FMode = omd ? omd->GetRunningMode(omIdent) : nullptr;
    const std::shared_ptr<IOMIdent> omi = OMI();
    if (!omi)
        FMode.reset();
    // The old position may mean another object in the new list, so it is dropped first.
    // RebuildTree sets a new one when it focuses an element.
    if (omi)
        omi->SetActiveObjIndex(-1);
    RebuildTree(omi);
    // An update that comes while another mode is active does not open the window.
    if (omd && omd->ActiveMode() == omIdent && mniShowOnInfo->isChecked())
        SetToolVisible(true);
    // Tested after the window may have been shown above, so a window just opened gets the keyboard
    // focus too.
    if (ToolWin() && ToolWin()->isVisible() && isEnabled())
        trvLayerElements->setFocus();
    if (omi) {
        StatusPanel0->setText(QStringLiteral(" Objektů: %1 ").arg(omi->ObjCount()));
        StatusPanel1->setText(QLatin1Char(' ') + omi->LastActionName() + QLatin1Char(' '));
        lblIdentInfo->setText(omi->ObjCount() > 0 ? QString() : NothingText);
    } else {
        StatusPanel0->setText(QStringLiteral(" Objektů: 0 "));
        StatusPanel1->setText(QString());
        lblIdentInfo->setText(NothingText);
    }
}

void TTWIdent::RebuildTree(const std::shared_ptr<IOMIdent>& Omi)
{
    // The list position i is stored even when earlier objects are left out, so every element still
    // leads to its own object in GetObj.
    FModel->Clear();
    if (Omi)
        for (int i = 0; i < Omi->ObjCount(); ++i)
            if (const IGrfObjectPtr obj = Omi->GetObj(i))
                if (LayerFrame(obj->GetLayerType()))
                    FModel->Add(obj->GetLayerType(), i);
    FModel->Done();

    // A model reset clears the tree's current index without a change signal, so FocusChanging does
    // not run for the object that went away and its frame has to be hidden here.
    for (int t = 0; t < LayerTypeCount; ++t)
        HideFrame(TLayerType(t));
    {
        // Keeps FocusChanged from writing an empty name over the remembered node, which is read
        // just below.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        trvLayerElements->setCurrentIndex(QModelIndex());
    }

    const IMapCfgStoragePtr cfg = UserCfg();
    const QString remembered =
        cfg ? cfg->ReadString(NodesSection, QStringLiteral("FocusedNode"), QString()) : QString();
    QModelIndex best;
    // Starts below zero so that the first node is taken even when it shares nothing with the
    // remembered name.
    int bestShared = -1;
    {
        // setExpanded raises the same signals as the user's clicks; without the flag
        // ExpandedChanged would write every state straight back.
        const QScopedValueRollback<bool> applying(FApplying, true);
        std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& Parent) {
            for (int row = 0; row < FModel->rowCount(Parent); ++row) {
                const QModelIndex node = FModel->index(row, 0, Parent);
                const QString name = NodeName(node);
                if (FModel->rowCount(node) > 0)
                    trvLayerElements->setExpanded(
                        node, cfg ? cfg->ReadBoolean(NodesSection, QStringLiteral("ExpandedNodes\\") + name, true)
                                  : true);
                // With GRF\3\12\456 remembered, the layer node GRF scores 1, GRF\3\12\789 scores 3
                // and the object itself 4. Only a higher score replaces the best, so the first of
                // equals wins.
                const int shared = SharedComponents(name, remembered);
                if (shared > bestShared) {
                    bestShared = shared;
                    best = node;
                }
                visit(node);
            }
        };
        visit(QModelIndex());
    }
    // A layer node that matched best gives way to its first element, so that a detail frame is
    // shown. A layer node has at least one element, and elements have none, which ends the loop.
    while (best.isValid() && FModel->rowCount(best) > 0)
        best = FModel->index(0, 0, best);
    if (best.isValid()) {
        // FocusChanging still runs and fills the frame, but this choice is not remembered, so the
        // node the user last picked stays the goal for later lists.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        trvLayerElements->setCurrentIndex(best);
    }
}

void TTWIdent::HideFrame(TLayerType Layer)
{
    if (TIdentFrame* frame = LayerFrame(Layer))
        frame->hide();
}

// Brings the mode's active object, the hint label and the detail frames in line with the focused
// node.
void TTWIdent::FocusChanging(const QModelIndex& Old, const QModelIndex& New)
{
    const std::shared_ptr<IOMIdent> omi = OMI();
    const TIdentTreeModel::TNode oldNode = FModel->Node(Old), newNode = FModel->Node(New);
    if (!New.isValid()) {
        lblIdentInfo->setText(NothingText);
        if (omi)
            omi->SetActiveObjIndex(-1);
        if (oldNode.IsElement())
            HideFrame(oldNode.Kind);
        return;
    }
    // For a layer node the index is -1, which leaves no object active.
    if (omi)
        omi->SetActiveObjIndex(newNode.Index);
    if (!newNode.IsElement())
        lblIdentInfo->setText(QStringLiteral("Vyberte prvek vrstvy '%1' pro podrobné informace")
                                  .arg(LayerTypeCaptions[newNode.Kind]));
    else {
        lblIdentInfo->setText(QString());
        if (TIdentFrame* frame = LayerFrame(newNode.Kind)) {
            // The object is null when the mode has ended, so a frame's Update must cope with null.
            // The frame is filled before it is shown and then raised above the label in the same
            // cell.
            frame->Update(omi ? omi->GetObj(newNode.Index) : nullptr);
            frame->show();
            frame->raise();
        }
    }
    // Two objects of one kind share a frame that was just refilled, so hiding it here would hide
    // the new details. It is hidden only when the focus moved to another kind or to a layer node.
    if (oldNode.IsElement() && (newNode.Kind != oldNode.Kind || !newNode.IsElement()))
        HideFrame(oldNode.Kind);
}

void TTWIdent::FocusChanged(const QModelIndex& New)
{
    // Changes made by RebuildTree are not the user's choice and are not remembered.
    if (FUpdating)
        return;
    if (const IMapCfgStoragePtr cfg = UserCfg())
        cfg->WriteString(NodesSection, QStringLiteral("FocusedNode"), NodeName(New));
}

void TTWIdent::ExpandedChanged(const QModelIndex& Index, bool Expanded)
{
    // Elements cannot be expanded, so only layer nodes are stored, under the key from which
    // RebuildTree reads them back.
    if (FApplying || FModel->rowCount(Index) == 0)
        return;
    if (const IMapCfgStoragePtr cfg = UserCfg())
        cfg->WriteBoolean(NodesSection, QStringLiteral("ExpandedNodes\\") + NodeName(Index), Expanded);
}

void TTWIdent::DblClick()
{
    const TIdentTreeModel::TNode node = FModel->Node(trvLayerElements->currentIndex());
    const std::shared_ptr<IOMIdent> omi = OMI();
    // A double click on a layer node, or after the mode has ended, does nothing.
    if (!node.IsElement() || !omi)
        return;
    if (auto* search = dynamic_cast<ILocalizationSearch*>(Map ? Map->GetLocalization().get() : nullptr))
        search->Localize(omi->GetObj(node.Index));
}

TcrEdit* IdentFrameField(QWidget* Parent, const char* Name)
{
    auto* edit = new TcrEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setReadOnly(true);
    return edit;
}

TcrPage* IdentFramePage(TcrPageControl* Pages, const char* Name)
{
    return AddScrollingPage(Pages, Name);
}

bool IdentModeIsFirst()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    // Without a mode manager the answer is no.
    return omd && omd->GetIsFirst(omIdent);
}

void BindIdentCopy(QToolBar* Bar, QAction* Before, QAction*& Copy)
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    IMapActions* actions = gui ? gui->GetActions() : nullptr;
    QAction* copy = actions ? actions->Find(QStringLiteral("A_Copy")) : nullptr;
    // Can be called again at each update: nothing happens while the registry keeps the same
    // action, or still has none. When it changes, the old action leaves the bar and the new one
    // takes its place; when it disappears, Copy ends up null.
    if (copy == Copy)
        return;
    if (Copy)
        Bar->removeAction(Copy);
    Copy = copy;
    if (Copy)
        Bar->insertAction(Before, Copy);
}
