/*
 * Shows the attributes of one or more graphic objects in a two-column tree with a preview and
 * writes the edited values back. Loaded values are merged, and a state beside each value tells
 * whether the objects agree on it and whether the user changed it. Values live both in the node
 * records and in FInternalData, which is kept per object kind and outlives a rebuild of the tree.
 * An edit passes through trvAttributesEdited, which applies the rules between sibling attributes
 * and then redraws the preview from the tree. The object kinds have to be set before loading,
 * because an object of another kind is skipped unless a group brings it in.
 */
#include "kernel/attributes/frame/GrfAttributesFrame.h"

#include "kernel/attributes/frame/GrfAttrEditLink.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Variants.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/gui/GrfPreviewFrame.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjectFactory.h"

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

const QString TGrfAttributesFrame::ActiveFileCaption = QStringLiteral("Aktivní soubor");
const QString TGrfAttributesFrame::StyleFileCaption = QStringLiteral("Soubor stylů");
// The last part of the configuration section. Stored layouts are found by this text, so a
// different one would leave earlier settings unread.
const QString TGrfAttributesFrame::SubSection = QStringLiteral("TGrfAttributesFrame");

namespace {

// Shared by every frame: the user picks one angle format for all of them.
TSettingMapAngleFormat GAngleFormat = safCommon;

const QString InfoNodeText = QStringLiteral("neexistují žádné atributy pro nastavení");
// The height of the preview panel before the user or a stored layout sets one.
constexpr int DefaultPreviewHeight = 150;
// An update time this far ahead marks a written object as changed even
// when the clock does not move between two writes.
constexpr double UpdateTimeAheadDays = 1000.0 / 86400000.0;

// The editor a node without an editor gets: it refuses to open, so that the
// tree never edits information, object, group or disabled nodes.
class TNoEditLink : public IVTEditLink
{
public:
    bool BeginEdit() override { return false; }
    bool CancelEdit() override { return true; }
    bool EndEdit() override { return true; }
    QRect GetBounds() override { return QRect(); }
    bool PrepareEdit(TCustomVirtualStringTree*, PVirtualNode, int) override { return false; }
    void ProcessMessage(QEvent*) override {}
    void SetBounds(const QRect&) override {}
};

// The zoom pair a lock keeps together; akNone for other kinds.
struct TZoomPair
{
    // Lock is the boolean attribute. Width and Other are the zooms it ties together, where Other
    // is the length of a line or the height of a filling.
    TGrfAttrKind Lock;
    TGrfAttrKind Width;
    TGrfAttrKind Other;
};
constexpr TZoomPair LineZoom{akLineCustomZoomLock, akLineCustomZoomWidth, akLineCustomZoomLength};
constexpr TZoomPair FillingZoom{akFillingCustomZoomLock, akFillingCustomZoomWidth, akFillingCustomZoomHeight};

bool IsZoomLock(TGrfAttrKind Kind) { return Kind == akLineCustomZoomLock || Kind == akFillingCustomZoomLock; }
// A kind that is not one of the three line zoom kinds yields the filling pair, so callers check
// the kind before they ask.
const TZoomPair& ZoomPairOf(TGrfAttrKind Kind)
{
    return Kind == akLineCustomZoomLock || Kind == akLineCustomZoomWidth || Kind == akLineCustomZoomLength
               ? LineZoom
               : FillingZoom;
}

// The value of an attribute as the frame keeps it: a zoom lock is true
// exactly when the object's two zooms agree.
QVariant ObjectValue(IGrfObject& Obj, TGrfAttrKind Kind)
{
    // The lock is not read from the object but worked out from its zooms: 1.5 and 1.5 give true,
    // 1.5 and 2 give false.
    if (IsZoomLock(Kind)) {
        const TZoomPair& p = ZoomPairOf(Kind);
        return SameGrfZoom(VarToFloat(Obj.GetAttributeByKind(p.Width)), VarToFloat(Obj.GetAttributeByKind(p.Other)));
    }
    return Obj.GetAttributeByKind(Kind);
}

// The merge of one loaded value into a remembered one.
void MergeValue(QVariant& Value, TGrfAttrStateInternal& State, const QVariant& Loaded)
{
    // Disabled means that nothing has been loaded yet, so the first value is taken as it comes.
    // Loading 5, 5 and 7 in turn leaves the state equivalent after the second value and different
    // after the third, with 5 still remembered.
    if (State == asiDisabled) {
        Value = Loaded;
        State = asiEquivalent;
    } else if (State == asiEquivalent && !SameGrfAttrValue(Value, Loaded)) {
        // Different is final for later loads, since no further value can bring the state back to
        // equivalent. A changed state matches neither branch, so loading another object does not
        // overwrite what the user entered.
        State = asiDifferent;
    }
}

// The definition kind and number attribute a definition link belongs to.
bool DefinitionOfLink(TGrfAttrKind Link, TGrfAttrKind& Number, uint8_t& DefKind)
{
    switch (Link) {
    case akPointDefLink:
        Number = akPointDefNumber;
        DefKind = 134;
        return true;
    case akLineCustomDefLink:
        Number = akLineCustomDefNumber;
        DefKind = 135;
        return true;
    case akFillingCustomDefLink:
        Number = akFillingCustomDefNumber;
        DefKind = 136;
        return true;
    default:
        // Number and DefKind stay unset on this path. Callers pass uninitialised variables, so
        // they may read them only after a true result.
        return false;
    }
}

// The lowest number of a definition of DefKind in a graphic file; 0 when it
// has none or cannot be opened.
int32_t LowestDefinition(TLayerType LayerType, const TIdaFullName& Table, uint8_t DefKind)
{
    int32_t lowest = 0;
    ForEachGrfDefinition(LayerType, Table, DefKind, [&](const IMapObjectPtr& Obj) {
        // The first definition visited is kept and 0 stands for none found so far, so the result
        // relies on the walk going upwards by number.
        if (lowest == 0)
            lowest = Obj->GetIdt().Number;
    });
    return lowest;
}

} // namespace

QString TGrfAttributesFrame::InfoText() { return InfoNodeText; }

// An object is locked when its level forbids attribute edits and the active style theme exists.
// Without a map, layer manager, graphic layer, application interface or configuration the answer
// is unlocked. MergeObject and SaveObject let just the description attributes of a locked object
// through to and from the tree.
bool GrfAttrLocked(const IGrfObject& Obj)
{
    if (!Map)
        return false;
    const ILayerMgrPtr layers = Map->GetLayers();
    const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
    if (!grf)
        return false;
    const IGrfAppInterfacePtr app = grf->GetApp();
    const ILayerGRFCfgPtr cfg = grf->GetCfg();
    if (!app || !cfg)
        return false;
    return !app->GetLevel(Obj.GetLevel()).AllowEditAttributes && app->GetStyleThemeExists(cfg->GetActiveStyleTheme());
}

bool SameGrfAttrValue(const QVariant& A, const QVariant& B)
{
    // Numbers are compared by value whatever their types, so an integer 2 equals a floating 2.0
    // and does not count as a difference between objects.
    if (VarIsNumeric(A) && VarIsNumeric(B))
        return VarToFloat(A) == VarToFloat(B);
    // One boolean is enough to compare the pair as booleans. An invalid variant converts to false
    // here, so it equals false.
    if (A.typeId() == QMetaType::Bool || B.typeId() == QMetaType::Bool)
        return A.toBool() == B.toBool();
    return VarToStr(A) == VarToStr(B);
}

// Both changed states become asChanged, so the receiver learns that a value was changed but not
// whether the objects agreed on it before.
TGrfAttrState GrfAttrStateOf(TGrfAttrStateInternal State)
{
    switch (State) {
    case asiDifferent:
        return asDifferent;
    case asiEquivalent:
        return asEquivalent;
    case asiDiffChanged:
    case asiEqChanged:
        return asChanged;
    default:
        return asDisabled;
    }
}

// There are two changed states so that GrfAttrStateUnchanged can find the way back to different or
// equivalent. A disabled or already changed state is returned as it is, so marking the same value
// twice does no harm.
TGrfAttrStateInternal GrfAttrStateChanged(TGrfAttrStateInternal State)
{
    return State == asiDifferent ? asiDiffChanged : State == asiEquivalent ? asiEqChanged : State;
}

TGrfAttrStateInternal GrfAttrStateUnchanged(TGrfAttrStateInternal State)
{
    return State == asiDiffChanged ? asiDifferent : State == asiEqChanged ? asiEquivalent : State;
}

bool SameGrfZoom(double A, double B)
{
    // The tolerance follows the smaller magnitude, with a floor of 1e-16 that takes over below 1.
    // For 200 and 100 it is 1e-14. From 1 upwards it is finer than the spacing of doubles, so
    // there the zooms have to be equal.
    const double tolerance = std::max(1e-16, 1e-16 * std::min(std::fabs(A), std::fabs(B)));
    return std::fabs(A - B) <= tolerance;
}

int DimensionUnitsMaxDecimals(int Units)
{
    // The units are the index: 3 allows three decimals and 4 allows five. Any other number gives
    // -1, which trvAttributesEdited takes as no limit.
    static constexpr int Decimals[] = {0, 1, 2, 3, 5, 6};
    return Units >= 0 && Units < 6 ? Decimals[Units] : -1;
}

// ---- creation ---------------------------------------------------------------------------

TGrfAttributesFrame::TGrfAttributesFrame(QWidget* Owner) : TxFrame(Owner)
{
    setObjectName(QStringLiteral("GrfAttributesFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FlatSplitter = new QSplitter(Qt::Vertical, this);
    FlatSplitter->setObjectName(QStringLiteral("FlatSplitter"));
    FlatSplitter->setChildrenCollapsible(false);
    layout->addWidget(FlatSplitter);

    trvAttributes = new TcrTreeView(FlatSplitter);
    trvAttributes->SetName(QStringLiteral("trvAttributes"));
    trvAttributes->setMinimumHeight(100);
    // The name column has to be added first. Painting, editing and repainting address the value
    // column as number 1.
    auto* name = static_cast<TcrTreeViewColumn*>(trvAttributes->Header().Columns().Add());
    name->SetText(QStringLiteral("Vlastnost"));
    name->SetWidth(156);
    auto* value = static_cast<TcrTreeViewColumn*>(trvAttributes->Header().Columns().Add());
    value->SetText(QStringLiteral("Hodnota"));
    value->SetWidth(120);
    trvAttributes->Header().SetOptions(trvAttributes->Header().Options() + hoVisible);
    trvAttributes->SetDefaultNodeHeight(22);
    TStringTreeOptions& options = trvAttributes->TreeOptions();
    options.SetMiscOptions(options.MiscOptions() + toEditable + toEditOnClick + toVariableNodeHeight);
    options.SetSelectionOptions(options.SelectionOptions() + toFullRowSelect);
    options.SetStringOptions(options.StringOptions() + toShowStaticText);

    pnlObjectPreview = new QWidget(FlatSplitter);
    pnlObjectPreview->setObjectName(QStringLiteral("pnlObjectPreview"));
    pnlObjectPreview->setMinimumHeight(100);
    auto* panel = new QVBoxLayout(pnlObjectPreview);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    tabKinds = new QTabBar(pnlObjectPreview);
    tabKinds->setObjectName(QStringLiteral("tabKinds"));
    panel->addWidget(tabKinds);
    Preview = TxFrame::Create<TGrfPreviewFrame>(pnlObjectPreview);
    Preview->setObjectName(QStringLiteral("Preview"));
    panel->addWidget(Preview, 1);
    // Both widgets already have the splitter as their parent. Adding them here settles the order,
    // with the tree first and the preview second, on which the size lists and handle number 1
    // rely.
    FlatSplitter->addWidget(trvAttributes);
    FlatSplitter->addWidget(pnlObjectPreview);
    // Extra height goes to the tree, and the preview keeps the height it was given.
    FlatSplitter->setStretchFactor(0, 1);
    FlatSplitter->setStretchFactor(1, 0);
    FlatSplitter->setSizes({300, DefaultPreviewHeight});
    // SaveConfiguration reads the panel's own height, possibly before the splitter has ever laid
    // it out, so the default is set on the panel as well.
    pnlObjectPreview->resize(pnlObjectPreview->width(), DefaultPreviewHeight);
    connect(tabKinds, &QTabBar::currentChanged, this, [this](int) { UpdatePreview(); });

    BuildMenu();
    WireTree();
    BuildInternalData();
}

TGrfAttributesFrame::~TGrfAttributesFrame()
{
    // The tree's hooks reach back into the frame: none may run while the
    // frame's members go.
    trvAttributes->removeEventFilter(this);
    trvAttributes->viewport()->removeEventFilter(this);
    OnStatusChanged = nullptr;
    trvAttributes->OnFocusChanged = nullptr;
    trvAttributes->OnGetText = nullptr;
    trvAttributes->OnPaintText = nullptr;
    trvAttributes->OnAfterCellPaint = nullptr;
    trvAttributes->OnGetImageIndex = nullptr;
    trvAttributes->OnMeasureItem = nullptr;
    trvAttributes->OnGetHint = nullptr;
    trvAttributes->OnCreateEditor = nullptr;
    // The frame holds the link weakly, so the link may live on in the tree. Its callback captures
    // the frame and has to go with it.
    if (const auto link = FEditLink.lock())
        link->OnEdited = nullptr;
}

void TGrfAttributesFrame::BuildMenu()
{
    pmnAttributes = new QMenu(this);
    pmnAttributes->setObjectName(QStringLiteral("pmnAttributes"));
    mniArrangeBy = pmnAttributes->addMenu(QStringLiteral("Uspořádat podle"));
    auto* arrange = new QActionGroup(this);
    mniArrangeByKind = mniArrangeBy->addAction(QStringLiteral("druhu objektu"));
    mniArrangeByKind->setObjectName(QStringLiteral("mniArrangeByKind"));
    // The data is the TSortBy value that ArrangeBy receives, and the same numbers are stored under
    // SortBy in the configuration.
    mniArrangeByKind->setData(0);
    mniArrangeByAttribute = mniArrangeBy->addAction(QStringLiteral("vlastností"));
    mniArrangeByAttribute->setObjectName(QStringLiteral("mniArrangeByAttribute"));
    mniArrangeByAttribute->setData(1);
    for (QAction* a : {mniArrangeByKind, mniArrangeByAttribute}) {
        a->setCheckable(true);
        arrange->addAction(a);
        // QAction emits triggered for a user's choice but not for setChecked. That lets ArrangeBy,
        // SetAdvancedDisplay and LoadConfiguration set the check marks without starting the
        // handler again.
        connect(a, &QAction::triggered, this, [this, a] { ArrangeBy(TSortBy(a->data().toInt())); });
    }
    mniArrangeByKind->setChecked(true);

    mniAdvancedDisplayMode = pmnAttributes->addAction(QStringLiteral("Rozšířené vlastnosti"));
    mniAdvancedDisplayMode->setObjectName(QStringLiteral("mniAdvancedDisplayMode"));
    mniAdvancedDisplayMode->setCheckable(true);
    mniAdvancedDisplayMode->setChecked(true);
    connect(mniAdvancedDisplayMode, &QAction::triggered, this, [this](bool Checked) { SetAdvancedDisplay(Checked); });

    actVisibleObjectPreview = new QAction(QStringLiteral("Zobrazit náhled"), this);
    actVisibleObjectPreview->setObjectName(QStringLiteral("actVisibleObjectPreview"));
    actVisibleObjectPreview->setCheckable(true);
    actVisibleObjectPreview->setChecked(true);
    connect(actVisibleObjectPreview, &QAction::triggered, this, [this](bool Checked) { SetPreviewVisible(Checked); });
    // DoOnCreate puts this same action into the preview's own menu too, so both menus share one
    // check mark.
    pmnAttributes->addAction(actVisibleObjectPreview);

    // The submenu stays empty until DoOnCreate adds the four formats.
    mniAngleFormat = pmnAttributes->addMenu(QStringLiteral("Formát úhlů"));
    mniAngleFormat->setObjectName(QStringLiteral("mniAngleFormat"));
    trvAttributes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(trvAttributes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { pmnAttributes->popup(trvAttributes->mapToGlobal(Pos)); });
}

void TGrfAttributesFrame::DoOnCreate()
{
    FLayerType = ltGrf;
    FStyleDefinition = false;
    // The preview frame's own menu offers to hide the preview.
    if (QMenu* menu = Preview->PreviewMnu) {
        // In an empty menu this is null, which Qt takes as an append. The toggle and the separator
        // therefore find their place either way, and otherwise they lead the menu.
        QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
        menu->insertAction(first, actVisibleObjectPreview);
        menu->insertSeparator(first);
    }
    static const char* const captions[] = {"společný", "ve stupních", "v radiánech", "v gradech"};
    auto* group = new QActionGroup(this);
    // The position of an item is its TSettingMapAngleFormat value: AngleFormatClick casts the
    // index, and the check mark is found by it. The captions have to keep the order of that type.
    for (int i = 0; i < 4; ++i) {
        QAction* a = mniAngleFormat->addAction(QString::fromUtf8(captions[i]));
        a->setCheckable(true);
        group->addAction(a);
        mniAngleFormatItems[size_t(i)] = a;
        connect(a, &QAction::triggered, this, [this, i] { AngleFormatClick(i); });
    }
    // The format is shared by all frames and may have been changed through another one, so the
    // mark is brought up to date whenever the menu is about to open.
    connect(pmnAttributes, &QMenu::aboutToShow, this,
            [this] { mniAngleFormatItems[size_t(GAngleFormat)]->setChecked(true); });
    BuildInternalData();
    trvAttributes->SetFocusedColumn(1);
}

void TGrfAttributesFrame::WireTree()
{
    // Key presses arrive at the tree itself but mouse events at its viewport, so the filter has to
    // sit on both.
    trvAttributes->installEventFilter(this);
    trvAttributes->viewport()->installEventFilter(this);
    // The hot tool buttons follow the pointer.
    trvAttributes->viewport()->setMouseTracking(true);
    // The state images of the shared image list, by their numbers.
    if (const TBtnImageList* shared = SharedButtonImages()) {
        // The images keep their numbers from the shared list, so 84 needs a list of 85, and the
        // places between stay empty icons. LockImage has to lie below 85 as well.
        QList<QIcon> images(85);
        for (const int i : {LockImage, 81, 82, 83, 84})
            images[i] = shared->GetIcon(i);
        trvAttributes->SetImages(images);
    }
    trvAttributes->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType Type,
                                      QString& Text) { Text = CellText(Node, Column, Type); };
    trvAttributes->OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int Column,
                                        TVSTTextType Type) { PaintCellText(Canvas, Node, Column, Type); };
    trvAttributes->OnAfterCellPaint = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node,
                                             int Column, const QRect& CellRect) {
        if (Column == 1)
            PaintValueCell(Canvas, Node, CellRect);
    };
    trvAttributes->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind,
                                            int Column, bool&, int& Index) {
        if (Kind == ikNormal && Column <= 0)
            Index = StateImageIndex(Node);
    };
    trvAttributes->OnMeasureItem = [this](TCustomVirtualStringTree*, PVirtualNode Node, int& Height) {
        Height = NodeHeightOf(Node);
    };
    trvAttributes->OnGetHint = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, QString& Hint) {
        Hint = CellHint(Node, Column);
    };
    trvAttributes->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& Name) {
        const TGrfAttrNodeRec* rec = NodeRec(Node);
        if (!rec)
            return;
        switch (rec->NodeType) {
        case antNone:
            Name = QStringLiteral("Info Text");
            break;
        case antObject:
            Name = GrfKindNames[rec->ObjKind];
            break;
        case antGroup:
            Name = GrfAttrGroupName(rec->Group);
            break;
        case antAttribute:
            Name = GrfAttrDef(rec->AttrKind).Name;
            break;
        }
    };
    trvAttributes->OnCreateEditor = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column,
                                           IVTEditLinkPtr& EditLink) {
        if (Column != 1 || !CanEdit(Node)) {
            EditLink = std::make_shared<TNoEditLink>();
            return;
        }
        // The parameters are worked out from the sibling values as they stand at the moment the
        // editor opens.
        auto link = std::make_shared<TGrfAttrEditLink>(FLayerType, FDatabaseName, FTableName, FPassword,
                                                       EditorParams(Node));
        link->SetDefinitionSourceCaption(DefinitionSourceCaption());
        // The press under way opened it: the link decides what the click does.
        if (FPressNode == Node) {
            link->SetOpeningClick(FPressPos);
            // The press is used up by the editor it opened, so that an editor opened later from
            // the keyboard is not given an old click position.
            FPressNode = nullptr;
        }
        link->OnEdited = [this](TCustomVirtualStringTree*, PVirtualNode Edited, int EditedColumn) {
            // The node is noted as touched first, because trvAttributesEdited clears the Edited
            // flag before it returns.
            if (const TGrfAttrNodeRec* r = NodeRec(Edited); r && r->Edited)
                FTouched.insert(Edited);
            trvAttributesEdited(trvAttributes, Edited, EditedColumn);
            NotifyStatus();
        };
        // The frame keeps a weak reference, so it does not prolong the life of the link.
        // EditLink() checks whether the link still belongs to an open editor.
        FEditLink = link;
        EditLink = link;
    };
    trvAttributes->OnFocusChanged = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int) {
        trvAttributesChange(Sender, Node);
        NotifyStatus();
    };
    connect(trvAttributes, &QTreeView::expanded, this,
            [this](const QModelIndex& Index) { ExpandedOrCollapsed(trvAttributes->NodeOf(Index), true); });
    connect(trvAttributes, &QTreeView::collapsed, this,
            [this](const QModelIndex& Index) { ExpandedOrCollapsed(trvAttributes->NodeOf(Index), false); });
}

// Rows move when a branch opens or closes, so the editor on the focused node is ended and opened
// again. Nothing happens without a focused node.
void TGrfAttributesFrame::ExpandedOrCollapsed(PVirtualNode Node, bool Expanded)
{
    const PVirtualNode focused = trvAttributes->FocusedNode();
    if (!focused || !Node)
        return;
    // A collapse that hid the focused node leaves it without an editor.
    if (!Expanded && Node != focused && trvAttributes->HasAsParent(focused, Node))
        return;
    // Opening one branch does not make the focused node visible if another of its ancestors is
    // still collapsed. In that case no editor is opened.
    for (PVirtualNode p = focused->Parent; p && p != trvAttributes->RootNode(); p = p->Parent)
        if (!trvAttributes->Expanded(p))
            return;
    if (trvAttributes->IsEditing())
        trvAttributes->EndEditNode();
    if (CanEdit(focused))
        trvAttributes->EditNode(focused, 1);
}

// Two separate things can close a node: the state is disabled while no object has supplied a
// value, and Node->Disabled is set when another attribute rules this one out. An editor opens if
// neither applies and the attribute has a type.
bool TGrfAttributesFrame::CanEdit(PVirtualNode Node) const
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    return rec && rec->NodeType == antAttribute && GrfAttrDef(rec->AttrKind).AttrType != atNone &&
           rec->State != asiDisabled && !Node->Disabled;
}

// Kinds run from 1 to 9, so place 0 of the arrays stays unused. The full sets have to be filled
// before ResetInternalData, which makes its records from them.
void TGrfAttributesFrame::BuildInternalData()
{
    for (uint8_t k = 1; k <= 9; ++k) {
        FFullKinds[k] = TGrfAttrKinds();
        FBasicKinds[k] = TGrfAttrKinds();
        AttrKindsOfKind(k, FFullKinds[k]);
        BasicAttrKindsOfKind(k, FBasicKinds[k]);
    }
    ResetInternalData();
}

void TGrfAttributesFrame::ResetInternalData()
{
    for (uint8_t k = 1; k <= 9; ++k) {
        TGrfAttrInternalArray& data = FInternalData[k];
        data.clear();
        // Each attribute of the full set gets a record, whether or not the tree shows it, so
        // values hidden by the basic display are kept too. The disabled state makes MergeValue
        // take the first loaded value as it comes.
        for (int a = 0; a < GrfAttrKindCount; ++a)
            if (FFullKinds[k].Contains(TGrfAttrKind(a)))
                data.append(TGrfAttrInternalRec{TGrfAttrKind(a), QVariant(), asiDisabled});
    }
}

// ---- properties -------------------------------------------------------------------------

std::shared_ptr<IObjPalette> TGrfAttributesFrame::ColorPalette()
{
    // The palette is made on first use and then kept. If the map or the cache is missing, or the
    // definition is no palette, the pointer stays null and the next call tries again.
    if (!FColorPalette && Map) {
        if (const IGRFCachePtr cache = Map->GetGRFCache())
            FColorPalette = std::dynamic_pointer_cast<IObjPalette>(
                cache->CreateDefinition(FLayerType, FDatabaseName, FTableName, FPassword, 130, 0, 0, false));
    }
    return FColorPalette;
}

void TGrfAttributesFrame::SetEditKinds(const TDroKinds& Value)
{
    // New kinds from an owner mean new objects: nothing of the earlier ones
    // may linger in the attributes the tree does not show.
    ResetInternalData();
    SetEditKindsKeeping(Value);
}

// MergeObject comes here when a group brings in new kinds, because the values merged from earlier
// objects have to survive. The tabs are rebuilt just for a different set of kinds, so the selected
// tab otherwise stays, while the tree is rebuilt each time.
void TGrfAttributesFrame::SetEditKindsKeeping(const TDroKinds& Value)
{
    if (!(Value == FEditKinds)) {
        FEditKinds = Value;
        RebuildTabs();
    }
    RebuildTree();
}

void TGrfAttributesFrame::RebuildTabs()
{
    // Without the blocker, removing and adding tabs would fire currentChanged, and the preview
    // would be drawn while tabs and tree do not match.
    const QSignalBlocker block(tabKinds);
    while (tabKinds->count() > 0)
        tabKinds->removeTab(0);
    // Kind 8 gets no tab, because it is the group, whose members are edited in its place.
    for (uint8_t k = 1; k <= 9; ++k)
        if (k != 8 && FEditKinds.Contains(k)) {
            const int i = tabKinds->addTab(GrfKindNames[k]);
            // The tab remembers its kind, as positions and kinds differ: with kinds 2 and 5 the
            // tabs are 0 and 1.
            tabKinds->setTabData(i, int(k));
        }
    if (tabKinds->count() > 0)
        tabKinds->setCurrentIndex(0);
}

// An index out of range gives 0, also the -1 that an empty tab bar reports. UpdatePreview makes no
// object for kind 0.
int TGrfAttributesFrame::TabKind(int Index) const
{
    return Index >= 0 && Index < tabKinds->count() ? tabKinds->tabData(Index).toInt() : 0;
}

// This looks at the internal data, so an edit made in the tree counts once StoreTreeToInternal has
// carried it over. One changed attribute is enough to include a kind.
TDroKinds TGrfAttributesFrame::ChangedKinds() const
{
    TDroKinds result;
    for (uint8_t k = 1; k <= 9; ++k) {
        if (!FEditKinds.Contains(k))
            continue;
        for (const TGrfAttrInternalRec& r : FInternalData[k])
            if (r.State == asiDiffChanged || r.State == asiEqChanged) {
                result.Include(k);
                break;
            }
    }
    return result;
}

// The check mark of the menu item is where this setting is kept; there is no separate field to
// hold in step with it.
bool TGrfAttributesFrame::AdvancedDisplay() const { return mniAdvancedDisplayMode->isChecked(); }

TSettingMapAngleFormat TGrfAttributesFrame::SettingAngleFormat() { return GAngleFormat; }

void TGrfAttributesFrame::SetSettingAngleFormat(TSettingMapAngleFormat Value) { GAngleFormat = Value; }

TMapAngleFormat TGrfAttributesFrame::AngleFormat()
{
    switch (GAngleFormat) {
    case safDeg:
        return afDeg;
    case safRad:
        return afRad;
    case safGrad:
        return afGrad;
    // The common setting follows the format of the map configuration, and degrees are used when
    // there is no map or configuration.
    default: {
        const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
        return cfg ? cfg->GetAngleFormat() : afDeg;
    }
    }
}

// ---- updates ----------------------------------------------------------------------------

void TGrfAttributesFrame::BeginUpdate()
{
    // Calls may nest, as the tree counts them. The preview stays hidden until the outermost
    // EndUpdate shows it again.
    trvAttributes->BeginUpdate();
    Preview->setVisible(false);
}

void TGrfAttributesFrame::EndUpdate()
{
    // The tree has not lowered its count yet, so 1 means the outermost call. When
    // SetAdvancedDisplay calls RebuildTree, the inner EndUpdate sees 2 and leaves the preview to
    // the outer one, which runs after the values are back.
    if (trvAttributes->UpdateCount() < 2) {
        // An empty tree gets a single node made from a default record, before UpdatePreview looks
        // at the nodes.
        if (trvAttributes->RootNodeCount() == 0)
            AddNode(nullptr, TGrfAttrNodeRec{});
        UpdatePreview();
        Preview->setVisible(true);
    }
    trvAttributes->EndUpdate();
    if (trvAttributes->UpdateCount() == 0) {
        // The open editor is refreshed after the tree has finished its last update, not in the
        // middle of one.
        if (const auto link = EditLink())
            link->Update();
        NotifyStatus();
    }
}

std::shared_ptr<TGrfAttrEditLink> TGrfAttributesFrame::EditLink() const
{
    // A link that is still alive may belong to an editor that has closed. It counts only while the
    // tree is editing and the link sits on the focused node; otherwise the result is null.
    const auto link = FEditLink.lock();
    return link && trvAttributes->IsEditing() && link->Node() == trvAttributes->FocusedNode() ? link : nullptr;
}

// ---- the tree ---------------------------------------------------------------------------

TGrfAttrNodeRec* TGrfAttributesFrame::NodeRec(PVirtualNode Node) const
{
    return trvAttributes->GetNodeData<TGrfAttrNodeRec>(Node);
}

PVirtualNode TGrfAttributesFrame::AddNode(PVirtualNode Parent, const TGrfAttrNodeRec& Rec)
{
    // A new node makes the remembered lists of AttrNodesOfKind out of date, so they are collected
    // again on the next request.
    FKindNodesMade.reset();
    return trvAttributes->AddChildren(Parent, {std::any(Rec)}).front();
}

// The node records are destroyed here. A caller who wants to keep the values stores them with
// StoreTreeToInternal before and brings them back with LoadInternalToTree afterwards.
void TGrfAttributesFrame::RebuildTree()
{
    BeginUpdate();
    // The settings are written before the rebuild because ProgramCfgLoad reads them back at the
    // end. Without this step a newly chosen arrangement or display mode would be replaced there by
    // the one stored earlier.
    ProgramCfgSave();
    // The touched set and the node lists hold pointers into the tree, so they are dropped before
    // Clear destroys the nodes.
    FTouched.clear();
    FKindNodesMade.reset();
    trvAttributes->Clear();
    if (!FEditKinds.IsEmpty()) {
        if (FSortBy == sbObjKind) {
            for (uint8_t k = 1; k <= 9; ++k) {
                if (k == 8 || !FEditKinds.Contains(k))
                    continue;
                TGrfAttrNodeRec rec;
                rec.NodeType = antObject;
                rec.ObjKind = k;
                const PVirtualNode node = AddNode(nullptr, rec);
                AddAttrNodes(node, k, FFullKinds[k], FBasicKinds[k]);
                trvAttributes->SetExpanded(node, true);
            }
        } else {
            TGrfAttrKinds full, basic;
            for (uint8_t k = 1; k <= 9; ++k)
                if (FEditKinds.Contains(k)) {
                    full += FFullKinds[k];
                    basic += FBasicKinds[k];
                }
            // Object kind 0 marks nodes that stand for all edited kinds at once, and they hang
            // directly below the root.
            AddAttrNodes(nullptr, 0, full, basic);
        }
    }
    ProgramCfgLoad();
    EndUpdate();
}

void TGrfAttributesFrame::AddAttrNodes(PVirtualNode Parent, uint8_t ObjKind, const TGrfAttrKinds& Full,
                                       const TGrfAttrKinds& Basic)
{
    const bool advanced = AdvancedDisplay();
    for (int a = 0; a < GrfAttrKindCount; ++a) {
        const auto kind = TGrfAttrKind(a);
        if (!Full.Contains(kind))
            continue;
        const TGrfAttrDef& def = GrfAttrDef(kind);
        // A style definition shows neither the style nor the description attributes, while the
        // style display family appears in a style definition and nowhere else.
        if (FStyleDefinition && (def.AttrFamily == afStyle || def.AttrFamily == afDescription))
            continue;
        if (!FStyleDefinition && def.AttrFamily == afStyleDisplay)
            continue;
        // The style editor works for one object kind, so a list shared by several kinds has no
        // style node. DropStyle then clears the style in the internal data.
        if (FSortBy == sbAttrKind && kind == akStyle && tabKinds->count() > 1)
            continue;
        PVirtualNode parent = Parent;
        // Group nodes are made when an attribute first needs them, and later attributes of the
        // same group find them again here. The filter has to name akNone, because FindNode wants
        // the attribute kind or type to match for group nodes as well.
        if (def.AttrGroup != agNone) {
            TGrfAttrFilterRec f;
            f.NodeTypes = {antGroup};
            f.ObjKinds = {ObjKind};
            f.Groups = {def.AttrGroup};
            f.AttrKinds = {akNone};
            parent = FindNode(f, Parent ? Parent : trvAttributes->RootNode());
            if (!parent) {
                TGrfAttrNodeRec rec;
                rec.NodeType = antGroup;
                rec.ObjKind = ObjKind;
                rec.Group = def.AttrGroup;
                parent = AddNode(Parent, rec);
            }
        }
        if (def.AttrType == atNone || def.AttrType == atParams)
            continue;
        if (advanced || Basic.Contains(kind)) {
            TGrfAttrNodeRec rec;
            rec.NodeType = antAttribute;
            rec.ObjKind = ObjKind;
            rec.Group = def.AttrGroup;
            rec.AttrKind = kind;
            AddNode(parent, rec);
            // Parent and parent differ when the attribute went below a group node. That group is
            // opened so that its attributes show at once.
            if (parent != Parent)
                trvAttributes->SetExpanded(parent, true);
        }
    }
}

// With a parent, its direct children alone are searched; with null, the whole tree is walked from
// the top. The first match wins, and null means there is none.
PVirtualNode TGrfAttributesFrame::FindNode(const TGrfAttrFilterRec& Filter, PVirtualNode Parent)
{
    // A nonzero number in Filter.Value narrows the search further to the attribute kind with that
    // number. Zero or a value that is not numeric leaves it out.
    const bool numeric = VarIsNumeric(Filter.Value) && VarToInt64(Filter.Value) != 0;
    auto matches = [&](PVirtualNode Node) {
        const TGrfAttrNodeRec* rec = NodeRec(Node);
        if (!rec || !Filter.NodeTypes.Contains(rec->NodeType) || !Filter.ObjKinds.Contains(rec->ObjKind) ||
            !Filter.Groups.Contains(rec->Group))
            return false;
        // Either list may admit a node: naming its attribute kind is enough, and so is naming its
        // attribute type.
        if (!Filter.AttrKinds.Contains(rec->AttrKind) && !Filter.AttrTypes.Contains(GrfAttrDef(rec->AttrKind).AttrType))
            return false;
        return !numeric || int64_t(rec->AttrKind) == VarToInt64(Filter.Value);
    };
    if (Parent) {
        for (const auto& child : Parent->Children)
            if (matches(child.get()))
                return child.get();
        return nullptr;
    }
    for (PVirtualNode n = trvAttributes->GetFirstNoInit(); n; n = trvAttributes->GetNextNoInit(n))
        if (matches(n))
            return n;
    return nullptr;
}

void TGrfAttributesFrame::EnableNodes(const TGrfAttrFilterRec& Filter)
{
    // Here Filter.Value carries the wanted state and not an attribute number, as it does for
    // FindNode, so it is taken out of the copy.
    const bool enable = Filter.Value.toBool();
    TGrfAttrFilterRec f = Filter;
    f.Value = QVariant();
    for (PVirtualNode n = trvAttributes->GetFirstNoInit(); n; n = trvAttributes->GetNextNoInit(n)) {
        const TGrfAttrNodeRec* rec = NodeRec(n);
        if (!rec || !f.NodeTypes.Contains(rec->NodeType) || !f.ObjKinds.Contains(rec->ObjKind) ||
            !f.Groups.Contains(rec->Group))
            continue;
        if (!f.AttrKinds.Contains(rec->AttrKind) && !f.AttrTypes.Contains(GrfAttrDef(rec->AttrKind).AttrType))
            continue;
        // Disabled equal to enable means that the flag is the opposite of what is wanted. Nodes
        // that are already right are not repainted.
        if (n->Disabled == enable) {
            n->Disabled = !enable;
            RepaintNode(n);
        }
    }
}

// Object nodes stand at the top level and exist when the tree is arranged by object kind, so in
// the other arrangement the result is null.
PVirtualNode TGrfAttributesFrame::ObjectNodeOf(uint8_t Kind)
{
    for (const auto& child : trvAttributes->RootNode()->Children) {
        const TGrfAttrNodeRec* rec = NodeRec(child.get());
        if (rec && rec->NodeType == antObject && rec->ObjKind == Kind)
            return child.get();
    }
    return nullptr;
}

const std::vector<PVirtualNode>& TGrfAttributesFrame::AttrNodesOfKind(uint8_t Kind)
{
    // Every object loaded walks these: they are found once per tree.
    std::vector<PVirtualNode>& nodes = FKindNodes[Kind];
    if (FKindNodesMade.test(Kind))
        return nodes;
    FKindNodesMade.set(Kind);
    nodes.clear();
    PVirtualNode top = nullptr;
    // Arranged by attribute, every kind gets all attribute nodes of the tree, including ones it
    // does not have. Callers therefore check the attribute before they use a node.
    if (FSortBy == sbObjKind) {
        top = ObjectNodeOf(Kind);
        // The kind is already marked as collected, so a kind without an object node keeps its
        // empty list until the tree changes.
        if (!top)
            return nodes;
    }
    auto walk = [&](auto&& Self, PVirtualNode Parent) -> void {
        for (const auto& child : Parent->Children) {
            const TGrfAttrNodeRec* rec = NodeRec(child.get());
            if (rec && rec->NodeType == antAttribute)
                nodes.push_back(child.get());
            Self(Self, child.get());
        }
    };
    walk(walk, top ? top : trvAttributes->RootNode());
    // The list belongs to the frame and is refilled after nodes are added, so callers must not add
    // nodes while they walk it.
    return nodes;
}

PVirtualNode TGrfAttributesFrame::FindAttrNode(uint8_t ObjKind, TGrfAttrKind Kind)
{
    for (PVirtualNode n : AttrNodesOfKind(ObjKind))
        if (NodeRec(n)->AttrKind == Kind)
            return n;
    return nullptr;
}

// Rules between attributes reach each other through here. Siblings share a parent, so a rule stays
// within one group and, arranged by object kind, within one kind.
PVirtualNode TGrfAttributesFrame::SiblingNode(PVirtualNode Node, TGrfAttrKind Kind)
{
    if (!Node || !Node->Parent)
        return nullptr;
    for (const auto& child : Node->Parent->Children) {
        const TGrfAttrNodeRec* rec = NodeRec(child.get());
        if (rec && rec->NodeType == antAttribute && rec->AttrKind == Kind)
            return child.get();
    }
    return nullptr;
}

void TGrfAttributesFrame::SetNodeState(PVirtualNode Node, TGrfAttrStateInternal State)
{
    if (TGrfAttrNodeRec* rec = NodeRec(Node))
        rec->State = State;
}

void TGrfAttributesFrame::RepaintNode(PVirtualNode Node)
{
    // Null is accepted, so callers can pass the result of SiblingNode straight on. The area covers
    // the name and the value cell.
    if (Node)
        trvAttributes->viewport()->update(trvAttributes->visualRect(trvAttributes->IndexOf(Node, 0)).united(
            trvAttributes->visualRect(trvAttributes->IndexOf(Node, 1))));
}

// ---- internal data ----------------------------------------------------------------------

void TGrfAttributesFrame::StoreTreeToInternal()
{
    for (uint8_t k = 1; k <= 9; ++k) {
        if (k == 8 || !FEditKinds.Contains(k))
            continue;
        TGrfAttrInternalArray& data = FInternalData[k];
        for (PVirtualNode n : AttrNodesOfKind(k)) {
            // One node stands for several kinds: only what was done to it
            // goes to all of them, so that kinds that differ keep their own.
            if (FSortBy == sbAttrKind && !FTouched.contains(n))
                continue;
            const TGrfAttrNodeRec* rec = NodeRec(n);
            for (TGrfAttrInternalRec& r : data)
                if (r.AttrKind == rec->AttrKind) {
                    // Value and state travel together, so a change mark survives the rebuild with
                    // the value it belongs to.
                    r.Value = rec->Value;
                    r.State = rec->State;
                    break;
                }
        }
    }
    FTouched.clear();
}

void TGrfAttributesFrame::LoadInternalToTree()
{
    for (uint8_t k = 1; k <= 9; ++k) {
        if (k == 8 || !FEditKinds.Contains(k))
            continue;
        const TGrfAttrInternalArray& data = FInternalData[k];
        for (PVirtualNode n : AttrNodesOfKind(k)) {
            TGrfAttrNodeRec* rec = NodeRec(n);
            for (const TGrfAttrInternalRec& r : data)
                if (r.AttrKind == rec->AttrKind) {
                    rec->Value = r.Value;
                    rec->State = r.State;
                    break;
                }
        }
    }
    // The rules between attributes run after all values are in place, since the rule for one node
    // reads and corrects its siblings.
    for (PVirtualNode n = trvAttributes->GetFirstNoInit(); n; n = trvAttributes->GetNextNoInit(n))
        trvAttributesEdited(trvAttributes, n, 1);
    // The tree now shows what was loaded, so no node counts as touched. A mark left behind would
    // make the next store spread that node's value over all the kinds it stands for.
    FTouched.clear();
}

void TGrfAttributesFrame::ArrangeBy(TSortBy Value)
{
    FSortBy = Value;
    FKindNodesMade.reset();
    (Value == sbObjKind ? mniArrangeByKind : mniArrangeByAttribute)->setChecked(true);
    BeginUpdate();
    StoreTreeToInternal();
    RebuildTree();
    LoadInternalToTree();
    EndUpdate();
}

void TGrfAttributesFrame::SetAdvancedDisplay(bool Value)
{
    mniAdvancedDisplayMode->setChecked(Value);
    // The outer pair holds back the preview and the editor refresh that RebuildTree's own
    // EndUpdate would do while the new nodes are still empty.
    BeginUpdate();
    StoreTreeToInternal();
    RebuildTree();
    LoadInternalToTree();
    EndUpdate();
}

void TGrfAttributesFrame::AngleFormatClick(int Index)
{
    // The index is held within the four formats, as it is cast to the type and used to pick the
    // menu item.
    GAngleFormat = TSettingMapAngleFormat(qBound(0, Index, 3));
    mniAngleFormatItems[size_t(GAngleFormat)]->setChecked(true);
    trvAttributes->EndEditNode();
    BeginUpdate();
    // The focused node gets a fresh editor, made under the new format.
    if (PVirtualNode node = trvAttributes->FocusedNode())
        trvAttributes->EditNode(node, 1);
    EndUpdate();
}

void TGrfAttributesFrame::SetPreviewVisible(bool Value)
{
    actVisibleObjectPreview->setChecked(Value);
    pnlObjectPreview->setVisible(Value);
    // Handle 1 is the one between the tree and the preview, so it appears and disappears with the
    // panel.
    if (FlatSplitter->count() > 1)
        FlatSplitter->handle(1)->setVisible(Value);
}

// ---- editing ----------------------------------------------------------------------------

void TGrfAttributesFrame::StoreEditedValue(PVirtualNode Node, const QVariant& Value)
{
    TGrfAttrNodeRec* rec = NodeRec(Node);
    // A disabled node takes no value, because no loaded object has supplied that attribute.
    if (!rec || rec->NodeType != antAttribute || rec->State == asiDisabled)
        return;
    rec->Value = Value;
    rec->State = GrfAttrStateChanged(rec->State);
    // Edited tells trvAttributesEdited that the value comes from the user and not from an object.
    // It is cleared there once the effects have been applied.
    rec->Edited = true;
    FTouched.insert(Node);
    RepaintNode(Node);
    trvAttributesEdited(trvAttributes, Node, 1);
}

// This flips the change mark and leaves the value alone. An equivalent value marked as changed is
// written to the objects on save, and taking the mark off a changed one holds it back. A disabled
// node stays disabled.
void TGrfAttributesFrame::ToggleNodeState(PVirtualNode Node)
{
    TGrfAttrNodeRec* rec = NodeRec(Node);
    if (!rec || rec->NodeType != antAttribute)
        return;
    if (rec->State == asiDifferent || rec->State == asiEquivalent)
        rec->State = GrfAttrStateChanged(rec->State);
    else
        rec->State = GrfAttrStateUnchanged(rec->State);
    FTouched.insert(Node);
    RepaintNode(Node);
    NotifyStatus();
}

void TGrfAttributesFrame::CopyZoom(PVirtualNode From, PVirtualNode To)
{
    TGrfAttrNodeRec* to = NodeRec(To);
    const TGrfAttrNodeRec* from = NodeRec(From);
    // Zooms that already agree are left alone, so locking equal zooms does not mark the second one
    // as changed.
    if (!to || !from || SameGrfZoom(VarToFloat(from->Value), VarToFloat(to->Value)))
        return;
    to->Value = from->Value;
    to->State = GrfAttrStateChanged(to->State);
    to->Edited = true;
    FTouched.insert(To);
    RepaintNode(To);
}

// An empty link means the frame's own graphic file. Any other name is looked up in that file's
// link table; if there is no table or no such link, Found is false and the returned name is empty.
TIdaFullName TGrfAttributesFrame::DefinitionTable(const QString& Link, bool& Found)
{
    Found = true;
    if (Link.isEmpty())
        return TIdaFullName::Make(FDatabaseName, FTableName, FPassword);
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    const IObjLinkTablePtr links = cache ? std::dynamic_pointer_cast<IObjLinkTable>(cache->CreateDefinition(
                                               FLayerType, FDatabaseName, FTableName, FPassword, 133, 0, 0, false))
                                         : nullptr;
    if (!links || !links->LinkExists(Link)) {
        Found = false;
        return TIdaFullName();
    }
    return links->Link(Link);
}

// A definition number belongs to the file it was chosen from, so a new link needs a new number. If
// the linked file holds definitions 3 and 7, the number becomes 3; it becomes 0 when the link is
// unknown or the file has no such definition.
void TGrfAttributesFrame::ResetDefNumber(PVirtualNode LinkNode)
{
    const TGrfAttrNodeRec* link = NodeRec(LinkNode);
    TGrfAttrKind numberKind;
    uint8_t defKind;
    if (!link || !DefinitionOfLink(link->AttrKind, numberKind, defKind))
        return;
    const PVirtualNode numberNode = SiblingNode(LinkNode, numberKind);
    TGrfAttrNodeRec* number = NodeRec(numberNode);
    if (!number)
        return;
    bool found = false;
    const TIdaFullName table = DefinitionTable(VarToStr(link->Value), found);
    number->Value = found ? LowestDefinition(FLayerType, table, defKind) : 0;
    number->State = GrfAttrStateChanged(number->State);
    FTouched.insert(numberNode);
    RepaintNode(numberNode);
}

// A display attribute set by hand overrides the style, so the style name is emptied. It is also
// marked as changed, because otherwise the empty name would not be written to the objects.
void TGrfAttributesFrame::DropStyle(PVirtualNode Node)
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    TGrfAttrFilterRec f;
    f.NodeTypes = {antAttribute};
    f.ObjKinds = {rec->ObjKind};
    f.Groups = {agNone};
    f.AttrKinds = {akStyle};
    if (const PVirtualNode styleNode = FindNode(f)) {
        TGrfAttrNodeRec* style = NodeRec(styleNode);
        if (!VarToStr(style->Value).isEmpty()) {
            style->Value = QString();
            style->State = GrfAttrStateChanged(style->State);
            FTouched.insert(styleNode);
            RepaintNode(styleNode);
        }
        return;
    }
    // No style node for the kind (arranged by attribute with several
    // tabs, or the basic display): the style goes in the internal data.
    for (uint8_t k = 1; k <= 9; ++k) {
        // A node with object kind 0 stands for all edited kinds, so each of them loses its style.
        // Any other node affects its own kind alone.
        if (rec->ObjKind != 0 ? k != rec->ObjKind : !FEditKinds.Contains(k))
            continue;
        for (TGrfAttrInternalRec& r : FInternalData[k])
            if (r.AttrKind == akStyle) {
                if (!VarToStr(r.Value).isEmpty()) {
                    r.Value = QString();
                    r.State = GrfAttrStateChanged(r.State);
                }
                break;
            }
    }
}

// Applies what one value means for its siblings. It runs after an edit and also for each node
// after loading; Edited tells the two apart, and without it no style is dropped, no definition
// number is reset and no preview is drawn.
void TGrfAttributesFrame::trvAttributesEdited(TCustomVirtualStringTree*, PVirtualNode Node, int)
{
    TGrfAttrNodeRec* rec = NodeRec(Node);
    if (!rec || rec->NodeType != antAttribute)
        return;
    const TGrfAttrDef& def = GrfAttrDef(rec->AttrKind);
    switch (def.AttrType) {
    case atBoolean:
        // When the user turns the lock on, the width wins: zooms of 2 and 3 become 2 and 2.
        if (IsZoomLock(rec->AttrKind) && rec->Edited && rec->Value.toBool()) {
            const TZoomPair& p = ZoomPairOf(rec->AttrKind);
            CopyZoom(SiblingNode(Node, p.Width), SiblingNode(Node, p.Other));
        }
        break;
    case atPercentAsSize:
        if (rec->AttrKind == akLineCustomZoomWidth || rec->AttrKind == akLineCustomZoomLength ||
            rec->AttrKind == akFillingCustomZoomWidth || rec->AttrKind == akFillingCustomZoomHeight) {
            const TZoomPair& p = ZoomPairOf(rec->AttrKind);
            const TGrfAttrNodeRec* lock = NodeRec(SiblingNode(Node, p.Lock));
            // While the lock is on, a change to either zoom is carried to its partner, whichever
            // of the two was edited.
            if (lock && lock->Value.toBool())
                CopyZoom(Node, SiblingNode(Node, rec->AttrKind == p.Width ? p.Other : p.Width));
        }
        break;
    case atMapSize:
        if (const auto link = EditLink(); link && link->Node() == Node)
            link->ApplyUnitBounds();
        if (rec->AttrKind == akLabelFontHeight) {
            RepaintNode(SiblingNode(Node, akLabelMoveY));
            RepaintNode(SiblingNode(Node, akLabelMoveX));
        }
        break;
    case atMapUnit:
        // A change of unit leaves the sibling values as they are; their cells are merely painted
        // again.
        if (rec->AttrKind == akPointUnit) {
            RepaintNode(SiblingNode(Node, akPointYZoom));
            RepaintNode(SiblingNode(Node, akPointXZoom));
        } else if (rec->AttrKind == akLineCustomUnit) {
            RepaintNode(SiblingNode(Node, akLineCustomZoomWidth));
            RepaintNode(SiblingNode(Node, akLineCustomZoomLength));
        } else if (rec->AttrKind == akFillingCustomUnit) {
            for (TGrfAttrKind k : {akFillingCustomZoomWidth, akFillingCustomZoomHeight, akFillingCustomMoveY,
                                   akFillingCustomMoveX})
                RepaintNode(SiblingNode(Node, k));
        }
        break;
    case atOwnPenSize:
        if (const auto link = EditLink(); link && link->Node() == Node)
            link->ApplyUnitBounds();
        break;
    case atDefLink:
        // While an object is loading, its own definition number is read as well and must not be
        // replaced by the lowest one of the file.
        if (!FLoading && rec->Edited)
            ResetDefNumber(Node);
        break;
    case atDimensionUnits: {
        const PVirtualNode decimalsNode = SiblingNode(Node, akDimensionDecimalPlaces);
        if (TGrfAttrNodeRec* decimals = NodeRec(decimalsNode)) {
            const int units = int(VarToInt64(rec->Value));
            const int largest = DimensionUnitsMaxDecimals(units);
            // Units 2 allow two decimals, so a value of 4 becomes 2 while 1 is left alone. Unknown
            // units give -1 and set no limit.
            if (largest >= 0 && decimals->Value.isValid() && VarToInt64(decimals->Value) > largest) {
                decimals->Value = largest;
                FTouched.insert(decimalsNode);
            }
            // Units 0 allow no decimals, so there is nothing to choose and the node is closed to
            // editing.
            decimalsNode->Disabled = units == 0;
            RepaintNode(decimalsNode);
        }
        break;
    }
    case atHatchStyle: {
        // Hatch style 0 closes the angle and background attributes. When several objects are
        // edited together they stay open whatever the style is.
        const bool enable = VarToInt64(rec->Value) != 0 || FMultiEditing;
        for (TGrfAttrKind k : {akFillingHatchAngle, akFillingBgColor, akFillingBgOpacity})
            if (const PVirtualNode n = SiblingNode(Node, k); n && n->Disabled == enable) {
                n->Disabled = !enable;
                RepaintNode(n);
            }
        break;
    }
    default:
        break;
    }
    if (!FLoading && def.AttrFamily == afDisplay && rec->Edited)
        DropStyle(Node);
    if (rec->Edited) {
        // The preview is built from the node records, so it comes after the siblings have been
        // corrected and the style dropped. Clearing Edited afterwards keeps the next load of this
        // node from being taken for an edit.
        UpdatePreview();
        rec->Edited = false;
    }
}

// The entries are told apart by their position, and their order depends on the attribute type, so
// a new entry must not be slipped in between. Types without a case get an empty list.
TGrfAttrEditParams TGrfAttributesFrame::EditorParams(PVirtualNode Node)
{
    TGrfAttrEditParams params;
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    if (!rec || rec->NodeType != antAttribute)
        return params;
    // The sibling definition link and its table.
    auto linkNode = [&]() -> PVirtualNode {
        for (const auto& child : Node->Parent->Children) {
            const TGrfAttrNodeRec* r = NodeRec(child.get());
            if (r && r->NodeType == antAttribute && GrfAttrDef(r->AttrKind).AttrType == atDefLink)
                return child.get();
        }
        return nullptr;
    };
    switch (GrfAttrDef(rec->AttrKind).AttrType) {
    case atColor:
    case atOwnColor:
        params.emplace_back(ColorPalette());
        break;
    case atStyle: {
        uint8_t kind = rec->ObjKind;
        // Arranged by attribute, the record has no kind of its own. A style node exists there only
        // while there is no more than one tab, so the first kind found is the one meant.
        if (FSortBy == sbAttrKind)
            for (uint8_t k = 1; k <= 9; ++k)
                if (k != 8 && FEditKinds.Contains(k)) {
                    kind = k;
                    break;
                }
        params.emplace_back(kind);
        break;
    }
    case atDefNumber:
        if (const PVirtualNode link = linkNode()) {
            const QString name = VarToStr(NodeRec(link)->Value);
            bool found = false;
            // With an empty name the frame's own file is passed on. For an unknown link the table
            // is empty, and so are the names taken from it.
            const TIdaFullName t = DefinitionTable(name, found);
            params.emplace_back(name.isEmpty() ? FDatabaseName : t.DatabaseName);
            params.emplace_back(name.isEmpty() ? FTableName : t.TableName);
            params.emplace_back(name.isEmpty() ? QString() : t.Password);
            params.emplace_back(FComboSortBy);
        }
        break;
    case atPercentAsSize:
        if (const PVirtualNode link = linkNode()) {
            const TGrfAttrNodeRec* l = NodeRec(link);
            const QString name = VarToStr(l->Value);
            bool found = false;
            const TIdaFullName t = DefinitionTable(name, found);
            params.emplace_back(name.isEmpty() ? FDatabaseName : t.DatabaseName);
            params.emplace_back(name.isEmpty() ? FTableName : t.TableName);
            if (name.isEmpty())
                params.emplace_back(0);
            else
                params.emplace_back(t.Password);
            TGrfAttrKind numberKind;
            uint8_t defKind;
            if (DefinitionOfLink(l->AttrKind, numberKind, defKind))
                if (const TGrfAttrNodeRec* number = NodeRec(SiblingNode(Node, numberKind)))
                    params.emplace_back(number->Value);
            for (const auto& child : Node->Parent->Children) {
                const TGrfAttrNodeRec* r = NodeRec(child.get());
                if (r && r->NodeType == antAttribute && GrfAttrDef(r->AttrKind).AttrType == atMapUnit) {
                    params.emplace_back(r->Value);
                    break;
                }
            }
        }
        break;
    case atDecimalPlaces:
        if (const TGrfAttrNodeRec* units = NodeRec(SiblingNode(Node, akDimensionUnits)))
            params.emplace_back(DimensionUnitsMaxDecimals(int(VarToInt64(units->Value))));
        break;
    default:
        break;
    }
    return params;
}

// ---- tree events ------------------------------------------------------------------------

void TGrfAttributesFrame::trvAttributesChange(TCustomVirtualStringTree*, PVirtualNode Node)
{
    const TGrfAttrNodeRec* rec = NodeRec(Node);
    if (!rec)
        return;
    // The value being edited on the node left behind is kept.
    if (trvAttributes->IsEditing())
        trvAttributes->EndEditNode();
    if (trvAttributes->isEnabled() && CanEdit(Node))
        trvAttributes->EditNode(Node, 1);
    // Moving within one object kind leaves the preview as it is. Arranged by attribute, the
    // attribute nodes all have kind 0, so stepping between them does not redraw it.
    if (rec->ObjKind != FLastDrawObjKind) {
        UpdatePreview();
        FLastDrawObjKind = rec->ObjKind;
    }
}

void TGrfAttributesFrame::trvAttributesMouseDown(TCustomVirtualStringTree*, Qt::MouseButton Button, const QPoint& Pos)
{
    if (Button != Qt::LeftButton)
        return;
    const PVirtualNode node = trvAttributes->NodeOf(trvAttributes->indexAt(Pos));
    // The event filter sees the press before the tree does, so the node and position are ready if
    // this press makes the tree open an editor.
    FPressNode = node;
    FPressPos = Pos;
    // The open editor stays while the button is held on its node.
    if (node && node == trvAttributes->FocusedNode())
        if (const auto link = EditLink())
            link->SetStopping(true);
    const TGrfAttrNodeRec* rec = NodeRec(node);
    if (!rec || rec->NodeType != antAttribute || rec->State == asiDisabled || node->Disabled)
        return;
    // The state icon leads the name cell.
    const QRect cell = trvAttributes->GetDisplayRect(node, 0);
    // A press within the first 16 pixels of the name cell hits the state icon and flips the change
    // mark.
    if (Pos.x() >= cell.left() && Pos.x() < cell.left() + 16) {
        ToggleNodeState(node);
        // The mark decides what the preview shows: a value in which the objects differ is drawn
        // only once it is marked as changed.
        UpdatePreview();
        return;
    }
    const TGrfAttrType type = GrfAttrDef(rec->AttrKind).AttrType;
    if (trvAttributes->GetDisplayRect(node, 1).contains(Pos) &&
        (type == atFontStyles || type == atFontHorzJustification || type == atFontVertJustification))
        RepaintNode(node);
}

void TGrfAttributesFrame::trvAttributesMouseUp(TCustomVirtualStringTree*, Qt::MouseButton Button, const QPoint&)
{
    if (Button != Qt::LeftButton)
        return;
    // A press that opened no editor ends with the button, so it cannot be passed to an editor that
    // opens later.
    FPressNode = nullptr;
    if (const auto link = EditLink())
        link->SetStopping(false);
}

bool TGrfAttributesFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == trvAttributes && Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && trvAttributes->FocusedNode()) {
            ToggleNodeState(trvAttributes->FocusedNode());
            // The key is consumed, so the tree does not act on the space bar as well. With a
            // modifier held down it goes through as usual.
            return true;
        }
    } else if (Watched == trvAttributes->viewport()) {
        // Mouse events are merely observed here and go on to the tree, which still does its own
        // focusing and editing.
        if (Event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(Event);
            trvAttributesMouseDown(trvAttributes, m->button(), m->position().toPoint());
        } else if (Event->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(Event);
            trvAttributesMouseUp(trvAttributes, m->button(), m->position().toPoint());
        } else if (Event->type() == QEvent::MouseMove) {
            SetHotPoint(static_cast<QMouseEvent*>(Event)->position().toPoint());
        } else if (Event->type() == QEvent::Leave) {
            // No point at all means that no button is under the pointer, so the last highlighted
            // one is painted plain again.
            SetHotPoint(std::nullopt);
        }
    }
    return TxFrame::eventFilter(Watched, Event);
}

void TGrfAttributesFrame::SetHotPoint(const std::optional<QPoint>& Point)
{
    FHotPoint = Point;
    // Only the button rows show what is under the pointer.
    for (PVirtualNode n = trvAttributes->GetFirstNoInit(); n; n = trvAttributes->GetNextNoInit(n))
        if (const TGrfAttrNodeRec* rec = NodeRec(n); rec && rec->NodeType == antAttribute) {
            const TGrfAttrType type = GrfAttrDef(rec->AttrKind).AttrType;
            if (type == atFontStyles || type == atFontHorzJustification || type == atFontVertJustification)
                RepaintNode(n);
        }
}

// ---- objects ----------------------------------------------------------------------------

void TGrfAttributesFrame::LoadAttrFromObject(const std::shared_ptr<IGrfObject>& Obj)
{
    // LoadDefaultAttr passes the result of a cast straight in, so null is accepted and ignored.
    if (!Obj)
        return;
    // FLoading keeps trvAttributesEdited from dropping styles and resetting definition numbers
    // while values come from an object. The earlier value is put back, also after an exception, so
    // a call made during another load does not end that one.
    const bool loading = FLoading;
    FLoading = true;
    try {
        MergeObject(Obj);
    } catch (...) {
        FLoading = loading;
        throw;
    }
    FLoading = loading;
}

void TGrfAttributesFrame::MergeObject(const std::shared_ptr<IGrfObject>& Obj)
{
    const uint8_t kind = Obj->GetKind();
    if (kind == 8) {
        const auto group = std::dynamic_pointer_cast<IObjGroup>(Obj);
        if (!group)
            return;
        const TGrfObjects members = group->GetObjects();
        // A group may bring in kinds that the tree does not have yet, and adding them rebuilds it.
        // The merged values are therefore stored first and loaded again before the members are
        // merged.
        StoreTreeToInternal();
        TDroKinds kinds = FEditKinds;
        for (const IGrfObjectPtr& m : members)
            if (m)
                kinds.Include(m->GetKind());
        if (!(kinds == FEditKinds))
            SetEditKindsKeeping(kinds);
        LoadInternalToTree();
        for (const IGrfObjectPtr& m : members)
            if (m) {
                // A member is judged by the group's level, which GrfAttrLocked reads to decide
                // what may be edited. A group inside a group is resolved by the recursion.
                m->SetLevel(group->GetLevel());
                MergeObject(m);
            }
        return;
    }
    if (!FEditKinds.Contains(kind))
        return;
    const bool locked = GrfAttrLocked(*Obj);
    const TGrfAttrKinds carried = Obj->GetAttrKinds();
    // Each attribute is read once, for the tree and the internal data.
    std::array<QVariant, GrfAttrKindCount> values;
    TGrfAttrKinds read;
    auto valueOf = [&](TGrfAttrKind Kind) -> const QVariant& {
        if (!read.Contains(Kind)) {
            values[Kind] = ObjectValue(*Obj, Kind);
            read.Include(Kind);
        }
        return values[Kind];
    };
    for (PVirtualNode n : AttrNodesOfKind(kind)) {
        TGrfAttrNodeRec* rec = NodeRec(n);
        // Nodes may show attributes this object does not have, above all when the tree is arranged
        // by attribute, and these keep their state.
        if (!carried.Contains(rec->AttrKind))
            continue;
        if (locked && GrfAttrDef(rec->AttrKind).AttrFamily != afDescription)
            continue;
        MergeValue(rec->Value, rec->State, valueOf(rec->AttrKind));
        trvAttributesEdited(trvAttributes, n, 1);
    }
    // The internal records are merged on their own, because they also cover attributes that have
    // no node, such as those left out of the basic display.
    for (TGrfAttrInternalRec& r : FInternalData[kind])
        if (carried.Contains(r.AttrKind))
            MergeValue(r.Value, r.State, valueOf(r.AttrKind));
}

void TGrfAttributesFrame::SaveAttrToObject(const std::shared_ptr<IGrfObject>& Obj, bool& IsChanged)
{
    // Without an object nothing is written, so no change is reported.
    IsChanged = Obj ? SaveObject(Obj) : false;
}

bool TGrfAttributesFrame::SaveObject(const std::shared_ptr<IGrfObject>& Obj)
{
    const uint8_t kind = Obj->GetKind();
    if (kind == 8) {
        const auto group = std::dynamic_pointer_cast<IObjGroup>(Obj);
        if (!group)
            return false;
        bool changed = false;
        for (const IGrfObjectPtr& m : group->GetObjects())
            if (m) {
                m->SetLevel(group->GetLevel());
                // SaveObject has to stand on the left. The other way round, the first changed
                // member would cut the expression short and the members after it would not be
                // written.
                changed = SaveObject(m) || changed;
            }
        return changed;
    }
    if (!FEditKinds.Contains(kind))
        return false;
    const bool locked = GrfAttrLocked(*Obj);
    const TGrfAttrKinds carried = Obj->GetAttrKinds();
    // Whether anything was written, not whether the clock moved: two saves
    // within one tick of the clock still tell the owner.
    bool written = false;
    for (PVirtualNode n : AttrNodesOfKind(kind)) {
        const TGrfAttrNodeRec* rec = NodeRec(n);
        if (!carried.Contains(rec->AttrKind))
            continue;
        if (locked && GrfAttrDef(rec->AttrKind).AttrFamily != afDescription)
            continue;
        const bool changed = rec->State == asiDiffChanged || rec->State == asiEqChanged;
        // A normal save writes just the changed values. The preview object starts from defaults,
        // so it also needs the values on which the objects agree; values that differ are left at
        // their defaults.
        if (changed || (FSaveAttrForDrawing && rec->State == asiEquivalent)) {
            Obj->SetAttributeByKind(rec->AttrKind, rec->Value);
            // The time counts in days, so the addition is one second: 1000 of the 86400000
            // milliseconds of a day.
            Obj->SetUpdateTime(Now() + UpdateTimeAheadDays);
            written = true;
        }
    }
    // The node states are not reset by saving, so the same changes can be written to one object
    // after another.
    return written;
}

void TGrfAttributesFrame::LoadDefaultAttr()
{
    BeginUpdate();
    for (uint8_t k = 1; k <= 9; ++k)
        if (k != 8 && FEditKinds.Contains(k))
            LoadAttrFromObject(std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(k)));
    EndUpdate();
}

void TGrfAttributesFrame::SaveAttrToAttrArray(TObjChangeGrfAttrs& Attrs)
{
    // The edits still held in the tree have to reach the internal data first, because the arrays
    // are filled from there.
    StoreTreeToInternal();
    for (uint8_t k = 1; k <= 9; ++k) {
        // The array is cleared before the kind is checked, so a kind that is not edited comes out
        // empty and keeps nothing from an earlier call.
        Attrs[k].clear();
        if (!FEditKinds.Contains(k))
            continue;
        for (const TGrfAttrInternalRec& r : FInternalData[k])
            Attrs[k].append(TChangeGrfAttr{r.AttrKind, r.Value, GrfAttrStateOf(r.State)});
    }
}

// ---- preview ----------------------------------------------------------------------------

void TGrfAttributesFrame::UpdatePreview()
{
    int kind = 0;
    if (FSortBy == sbObjKind) {
        tabKinds->setVisible(false);
        PVirtualNode node = trvAttributes->FocusedNode();
        // Without a focused node a single top-level node decides the kind, so the preview of one
        // object kind appears before the user clicks anything.
        if (!node && trvAttributes->RootNodeCount() == 1)
            node = trvAttributes->RootNode()->Children.front().get();
        if (const TGrfAttrNodeRec* rec = NodeRec(node); rec && rec->NodeType != antNone)
            kind = rec->ObjKind;
    } else {
        tabKinds->setVisible(tabKinds->count() > 1);
        kind = TabKind(tabKinds->currentIndex());
    }
    std::shared_ptr<IGrfObject> obj;
    if (kind > 0)
        obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(uint8_t(kind)));
    if (obj) {
        obj->SetLayerType(FLayerType);
        obj->SetTable(TIdaFullName::Make(FDatabaseName, FTableName, FPassword));
        // The flag makes SaveObject write the unchanged common values too. It has to be cleared
        // even when writing fails, or the next real save would write values that nobody changed.
        FSaveAttrForDrawing = true;
        try {
            SaveObject(obj);
        } catch (...) {
            FSaveAttrForDrawing = false;
            throw;
        }
        FSaveAttrForDrawing = false;
    }
    FPreviewObject = obj;
    try {
        // A failed preview is logged and goes no further, so the edit that asked for it still
        // completes. The object may be null, when no kind is chosen.
        Preview->Preview(obj);
    } catch (const Exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TGrfAttributesFrame.UpdatePreview: ") + e.Message());
    }
}

// ---- configuration ----------------------------------------------------------------------

void TGrfAttributesFrame::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString s = Section + QLatin1Char('\\') + SubSection;
    if (TCustomIniFile* ini = Cfg->GetIniFileObject())
        trvAttributes->LoadHeaderLayout(ini, s);
    const int height = Cfg->ReadInteger(s, QStringLiteral("pnlObjectPreview\\Height"), pnlObjectPreview->height());
    const QList<int> sizes = FlatSplitter->sizes();
    // The total is at least 100 more than the preview, which leaves the tree its minimum height.
    // With sizes of 300 and 150 and a stored height of 400 the total becomes 500, split into 100
    // and 400.
    const int total = std::max(sizes.value(0) + sizes.value(1), height + 100);
    FlatSplitter->setSizes({total - height, height});
    pnlObjectPreview->resize(pnlObjectPreview->width(), height);
    // Any stored number other than 1 arranges by object kind. The nodes already in the tree are
    // not moved here; the setting takes effect when the tree is next built.
    FSortBy = Cfg->ReadInteger(s, QStringLiteral("SortBy"), 0) == 1 ? sbAttrKind : sbObjKind;
    // The remembered node lists are collected according to the arrangement, so they do not outlast
    // a change of it.
    FKindNodesMade.reset();
    (FSortBy == sbObjKind ? mniArrangeByKind : mniArrangeByAttribute)->setChecked(true);
    mniAdvancedDisplayMode->setChecked(
        Cfg->ReadBoolean(s, QStringLiteral("AdvancedDisplayMode"), mniAdvancedDisplayMode->isChecked()));
    SetPreviewVisible(Cfg->ReadBoolean(s, QStringLiteral("VisibleObjectPreview"), actVisibleObjectPreview->isChecked()));
    // A stored number outside the four formats is moved to the nearest one, so 7 becomes 3. The
    // format is shared, so loading it here sets it for the other frames too.
    GAngleFormat = TSettingMapAngleFormat(qBound(0, int(Cfg->ReadInteger(s, QStringLiteral("AngleFormat"), 0)), 3));
    Preview->LoadConfiguration(Cfg, s);
    FComboSortBy = Cfg->ReadInteger(s, QStringLiteral("ComboSortBy"), FComboSortBy);
}

void TGrfAttributesFrame::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // The section and the key names have to match those in LoadConfiguration, as a value written
    // under another name would not be found again.
    const QString s = Section + QLatin1Char('\\') + SubSection;
    if (TCustomIniFile* ini = Cfg->GetIniFileObject())
        trvAttributes->SaveHeaderLayout(ini, s);
    Cfg->WriteInteger(s, QStringLiteral("pnlObjectPreview\\Height"), pnlObjectPreview->height());
    Cfg->WriteInteger(s, QStringLiteral("SortBy"), int(FSortBy));
    Cfg->WriteBoolean(s, QStringLiteral("AdvancedDisplayMode"), mniAdvancedDisplayMode->isChecked());
    Cfg->WriteBoolean(s, QStringLiteral("VisibleObjectPreview"), actVisibleObjectPreview->isChecked());
    Cfg->WriteInteger(s, QStringLiteral("AngleFormat"), int(GAngleFormat));
    Preview->SaveConfiguration(Cfg, s);
    Cfg->WriteInteger(s, QStringLiteral("ComboSortBy"), FComboSortBy);
}

QString TGrfAttributesFrame::ProgramCfgSection() const
{
    // The form the frame sits in owns it; a frame alone has no place there.
    const QWidget* owner = window();
    // The section is named after the class of the window, so windows of the same class share their
    // settings. A frame that is its own window gives an empty section, and then nothing is saved
    // or loaded.
    return owner && owner != this ? QStringLiteral("Forms\\") + ClassNameOf(typeid(*owner)) : QString();
}

void TGrfAttributesFrame::ProgramCfgSave()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    const QString section = ProgramCfgSection();
    if (cfg && !section.isEmpty())
        SaveConfiguration(cfg->GetDyn(), section);
}

void TGrfAttributesFrame::ProgramCfgLoad()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    const QString section = ProgramCfgSection();
    if (cfg && !section.isEmpty())
        LoadConfiguration(cfg->GetDyn(), section);
}
