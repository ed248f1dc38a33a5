#pragma once
// The string tree that the system's tree grid builds on: nodes made on
// demand by the owner's hooks, columns with a header, check boxes (tri-state
// too), focus, selection, moving nodes, sorting and in-place editing, shown by
// a QTreeView over one QAbstractItemModel that asks the tree's hooks.
//
// Node handles (PVirtualNode) stay valid while the node lives; they are not
// QModelIndex values. A node is initialised (OnInitNode) when something first
// needs it, and its children are made (OnInitChildren) when something first
// walks into them; the view asks only for what it shows, so nothing walks all
// rows unasked.
//
// Hooks run inside Qt's event handlers, where an exception cannot travel:
// every entry from Qt catches it, shows it as the standard error message
// once control is back in the event loop, and leaves the tree as it was.
// Everything runs on the user-interface thread.
#include "kernel/base/Set.h"
#include "kernel/controls/ColorProfile.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <any>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class TCustomVirtualStringTree;
class TVirtualTreeModel;

// The check types live in a namespace of their own, brought in by name; the
// company type of the user records, which names a "ctNone" too, is scoped.
namespace vt {
enum TCheckType { ctNone, ctTriStateCheckBox, ctCheckBox, ctRadioButton, ctButton };
}
using vt::TCheckType;
using vt::ctNone;
using vt::ctTriStateCheckBox;
using vt::ctCheckBox;
using vt::ctRadioButton;
using vt::ctButton;
// In the order the stored layouts use (0 to 5).
enum TCheckState {
    csUncheckedNormal,
    csUncheckedPressed,
    csCheckedNormal,
    csCheckedPressed,
    csMixedNormal,
    csMixedPressed
};
enum TVirtualNodeInitState { ivsDisabled, ivsExpanded, ivsHasChildren, ivsMultiline, ivsSelected };
using TVirtualNodeInitStates = TSet<TVirtualNodeInitState, 8>;
enum TDropMode { dmNowhere, dmAbove, dmOnNode, dmBelow };
enum TVTNodeAttachMode { amNoWhere, amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast };
enum TVTImageKind { ikNormal, ikSelected, ikState, ikOverlay };
enum TVSTTextType { ttNormal, ttStatic };
enum TVTIncrementalSearch { isAll, isNone, isInitializedOnly, isVisibleOnly };
enum TVTSearchDirection { sdForward, sdBackward };
enum TVTSearchStart { ssAlwaysStartOver, ssLastHit, ssFocusedNode };
enum TSortDirection { sdAscending, sdDescending };
// In the order the stored layouts use (0 left, 1 right, 2 centre).
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TVTColumnOption {
    coAllowClick,
    coDraggable,
    coEnabled,
    coParentBidiMode,
    coParentColor,
    coResizable,
    coShowDropMark,
    coVisible,
    coAutoSpring,
    coFixed,
    coSmartResize,
    coAllowFocus,
    coDisableAnimatedResize,
    coWrapCaption,
    coUseCaptionAlignment,
    coEditable
};
using TVTColumnOptions = TSet<TVTColumnOption, 32>;
enum TVTHeaderOption {
    hoAutoResize,
    hoColumnResize,
    hoDblClickResize,
    hoDrag,
    hoHotTrack,
    hoOwnerDraw,
    hoRestrictDrag,
    hoShowHint,
    hoShowImages,
    hoShowSortGlyphs,
    hoVisible,
    hoAutoSpring,
    hoFullRepaintOnResize,
    hoDisableAnimatedResize,
    hoHeightResize,
    hoHeightDblClickResize,
    hoHeaderClickAutoSort
};
using TVTHeaderOptions = TSet<TVTHeaderOption, 32>;
enum TVTHeaderStyle { hsThickButtons, hsFlatButtons, hsPlates };

enum TVTAnimationOption { toAnimatedToggle, toAdvancedAnimatedToggle };
using TVTAnimationOptions = TSet<TVTAnimationOption, 32>;
enum TVTAutoOption {
    toAutoDropExpand,
    toAutoExpand,
    toAutoScroll,
    toAutoScrollOnExpand,
    toAutoSort,
    toAutoSpanColumns,
    toAutoTristateTracking,
    toAutoHideButtons,
    toAutoDeleteMovedNodes,
    toDisableAutoscrollOnFocus,
    toAutoChangeScale,
    toAutoFreeOnCollapse,
    toDisableAutoscrollOnEdit,
    toAutoBidiColumnOrdering
};
using TVTAutoOptions = TSet<TVTAutoOption, 32>;
enum TVTMiscOption {
    toAcceptOLEDrop,
    toCheckSupport,
    toEditable,
    toFullRepaintOnResize,
    toGridExtensions,
    toInitOnSave,
    toReportMode,
    toToggleOnDblClick,
    toWheelPanning,
    toReadOnly,
    toVariableNodeHeight,
    toFullRowDrag,
    toNodeHeightResize,
    toNodeHeightDblClickResize,
    toEditOnClick,
    toEditOnDblClick,
    toReverseFullExpandHotKey
};
using TVTMiscOptions = TSet<TVTMiscOption, 32>;
enum TVTPaintOption {
    toHideFocusRect,
    toHideSelection,
    toHotTrack,
    toPopupMode,
    toShowBackground,
    toShowButtons,
    toShowDropmark,
    toShowHorzGridLines,
    toShowRoot,
    toShowTreeLines,
    toShowVertGridLines,
    toThemeAware,
    toUseBlendedImages,
    toGhostedIfUnfocused,
    toFullVertGridLines,
    toAlwaysHideSelection,
    toUseBlendedSelection,
    toStaticBackground,
    toChildrenAbove,
    toFixedIndent,
    toUseExplorerTheme,
    toHideTreeLinesIfThemed,
    toShowFilteredNodes
};
using TVTPaintOptions = TSet<TVTPaintOption, 32>;
enum TVTSelectionOption {
    toDisableDrawSelection,
    toExtendedFocus,
    toFullRowSelect,
    toLevelSelectConstraint,
    toMiddleClickSelect,
    toMultiSelect,
    toRightClickSelect,
    toSiblingSelectConstraint,
    toCenterScrollIntoView,
    toSimpleDrawSelection,
    toAlwaysSelectNode,
    toRestoreSelection
};
using TVTSelectionOptions = TSet<TVTSelectionOption, 32>;
enum TVTStringOption { toSaveCaptions, toShowStaticText, toAutoAcceptEditChange };
using TVTStringOptions = TSet<TVTStringOption, 32>;

// One node. Owned by its parent; the tree owns the hidden root.
struct TVirtualNode
{
    TVirtualNode* Parent = nullptr;
    std::vector<std::unique_ptr<TVirtualNode>> Children;
    int Index = 0; // among its siblings
    bool Initialized = false;
    bool HasChildren = false;
    bool ChildrenInitialized = false;
    bool Visible = true;
    bool MultiLine = false;
    bool Disabled = false;
    TCheckType CheckType = vt::ctNone;
    TCheckState CheckState = csUncheckedNormal;
    int NodeHeight = 0; // 0: the tree's default
    std::any Data;      // the owner's data

    int ChildCount() const { return int(Children.size()); }
};
using PVirtualNode = TVirtualNode*;

// The in-place editor protocol: the tree asks OnCreateEditor for a link, then
// PrepareEdit, SetBounds with the cell, BeginEdit; the editing ends with
// EndEdit (accept) or CancelEdit. ProcessMessage passes on an event that the
// tree received while editing.
class IVTEditLink
{
public:
    virtual ~IVTEditLink() = default;
    virtual bool BeginEdit() = 0;
    virtual bool CancelEdit() = 0;
    virtual bool EndEdit() = 0;
    virtual QRect GetBounds() = 0;
    virtual bool PrepareEdit(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column) = 0;
    virtual void ProcessMessage(QEvent* Message) = 0;
    virtual void SetBounds(const QRect& R) = 0;
};
using IVTEditLinkPtr = std::shared_ptr<IVTEditLink>;

// The plain text editor: a line edit over the cell. Enter accepts, Esc
// cancels, leaving the editor accepts or cancels as the tree's
// toAutoAcceptEditChange says.
class TStringEditLink : public QObject, public IVTEditLink
{
    Q_OBJECT

public:
    TStringEditLink();
    ~TStringEditLink() override;
    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    QRect GetBounds() override;
    bool PrepareEdit(TCustomVirtualStringTree* Tree, PVirtualNode Node, int Column) override;
    void ProcessMessage(QEvent* Message) override;
    void SetBounds(const QRect& R) override;
    QLineEdit* Edit() const { return FEdit; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPointer<TCustomVirtualStringTree> FTree;
    QLineEdit* FEdit = nullptr;
    PVirtualNode FNode = nullptr;
    int FColumn = -1;
    bool FStopping = false;
};

class TVirtualTreeColumns;

class TVirtualTreeColumn
{
public:
    explicit TVirtualTreeColumn(TVirtualTreeColumns* Owner);
    virtual ~TVirtualTreeColumn() = default;

    int Index() const { return FIndex; }
    QString Text() const { return FText; }
    void SetText(const QString& Value);
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    // The place among the columns as the user sees them.
    int Position() const;
    void SetPosition(int Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TVTColumnOptions Options() const { return FOptions; }
    virtual void SetOptions(TVTColumnOptions Value);
    bool Visible() const { return FOptions.Contains(coVisible); }
    // A check box in the header; its state.
    bool CheckBox() const { return FCheckBox; }
    void SetCheckBox(bool Value);
    TCheckState CheckState() const { return FCheckState; }
    void SetCheckState(TCheckState Value);
    // The font of the caption, from the header's font.
    virtual QFont CaptionFont(const QFont& HeaderFont) const { return HeaderFont; }

    TVirtualTreeColumns* Owner() const { return FOwner; }

protected:
    // Tells the collection and the view that the column changed.
    void Changed();

private:
    friend class TVirtualTreeColumns;
    friend class TCustomVirtualStringTree;
    TVirtualTreeColumns* FOwner;
    int FIndex = 0;
    QString FText;
    QString FHint;
    int FImageIndex = -1;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    TVTColumnOptions FOptions;
    bool FCheckBox = false;
    TCheckState FCheckState = csUncheckedNormal;
};

class TVTHeader;

class TVirtualTreeColumns
{
public:
    explicit TVirtualTreeColumns(TVTHeader* Header) : FHeader(Header) {}
    virtual ~TVirtualTreeColumns() = default;

    TVirtualTreeColumn* Add();
    int Count() const { return int(FItems.size()); }
    TVirtualTreeColumn* Items(int Index) const;
    TVirtualTreeColumn* operator[](int Index) const { return Items(Index); }
    void Clear();
    // The column at a position; nullptr outside.
    TVirtualTreeColumn* ColumnAtPosition(int Position) const;
    bool IsValidColumn(int Column) const { return Column >= 0 && Column < Count(); }
    int VisibleCount() const;
    // The font of a column's caption: the header's font as the column makes it.
    virtual QFont CaptionFont(int Column) const;

    TVTHeader* Header() const { return FHeader; }
    TCustomVirtualStringTree* Tree() const;

private:
    TVTHeader* FHeader;
    std::vector<std::unique_ptr<TVirtualTreeColumn>> FItems;
};

class TVTHeader
{
public:
    explicit TVTHeader(TCustomVirtualStringTree* Owner);
    virtual ~TVTHeader() = default;

    TVirtualTreeColumns& Columns() { return *FColumns; }
    const TVirtualTreeColumns& Columns() const { return *FColumns; }
    TVTHeaderOptions Options() const { return FOptions; }
    void SetOptions(TVTHeaderOptions Value);
    // -1: none.
    int SortColumn() const { return FSortColumn; }
    void SetSortColumn(int Value);
    TSortDirection SortDirection() const { return FSortDirection; }
    void SetSortDirection(TSortDirection Value);
    int AutoSizeIndex() const { return FAutoSizeIndex; }
    void SetAutoSizeIndex(int Value);
    // The column whose cells carry the nodes' check boxes and the tree's
    // lines; 0 by default, any column of the header may take it.
    int MainColumn() const { return FMainColumn; }
    void SetMainColumn(int Value);
    QFont Font() const { return FFont; }
    void SetFont(const QFont& Value);
    TVTHeaderStyle Style() const { return FStyle; }
    void SetStyle(TVTHeaderStyle Value) { FStyle = Value; }
    const QList<QIcon>& Images() const { return FImages; }
    void SetImages(const QList<QIcon>& Value);
    TCustomVirtualStringTree* Tree() const { return FTree; }

protected:
    // Descendants give their own column collection.
    void SetColumnsObject(std::unique_ptr<TVirtualTreeColumns> Columns) { FColumns = std::move(Columns); }

private:
    TCustomVirtualStringTree* FTree;
    std::unique_ptr<TVirtualTreeColumns> FColumns;
    TVTHeaderOptions FOptions{hoColumnResize, hoDrag, hoShowSortGlyphs};
    int FSortColumn = -1;
    TSortDirection FSortDirection = sdAscending;
    int FAutoSizeIndex = -1;
    int FMainColumn = 0;
    QFont FFont;
    TVTHeaderStyle FStyle = hsThickButtons;
    QList<QIcon> FImages;
};

// The option sets of the tree; every change reaches the view at once.
class TStringTreeOptions
{
public:
    explicit TStringTreeOptions(TCustomVirtualStringTree* Owner) : FOwner(Owner) {}
    virtual ~TStringTreeOptions() = default;

    TVTAnimationOptions AnimationOptions() const { return FAnimation; }
    void SetAnimationOptions(TVTAnimationOptions Value);
    TVTAutoOptions AutoOptions() const { return FAuto; }
    void SetAutoOptions(TVTAutoOptions Value);
    TVTMiscOptions MiscOptions() const { return FMisc; }
    void SetMiscOptions(TVTMiscOptions Value);
    TVTPaintOptions PaintOptions() const { return FPaint; }
    void SetPaintOptions(TVTPaintOptions Value);
    TVTSelectionOptions SelectionOptions() const { return FSelection; }
    void SetSelectionOptions(TVTSelectionOptions Value);
    TVTStringOptions StringOptions() const { return FString; }
    void SetStringOptions(TVTStringOptions Value);
    // Copies every set of Source.
    void Assign(const TStringTreeOptions& Source);

protected:
    TCustomVirtualStringTree* FOwner;
    TVTAnimationOptions FAnimation;
    TVTAutoOptions FAuto{toAutoDropExpand, toAutoTristateTracking, toAutoScrollOnExpand, toAutoDeleteMovedNodes};
    TVTMiscOptions FMisc{toAcceptOLEDrop, toFullRepaintOnResize, toInitOnSave, toToggleOnDblClick, toWheelPanning,
                         toEditOnClick};
    TVTPaintOptions FPaint{toShowButtons, toShowDropmark, toShowRoot, toShowTreeLines, toThemeAware,
                           toUseBlendedImages};
    TVTSelectionOptions FSelection;
    TVTStringOptions FString{toSaveCaptions, toAutoAcceptEditChange};
};

class TCustomVirtualStringTree : public QTreeView
{
    Q_OBJECT

public:
    using TInitNodeEvent = std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode ParentNode,
                                              PVirtualNode Node, TVirtualNodeInitStates& InitialStates)>;
    using TInitChildrenEvent =
        std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode Node, int& ChildCount)>;
    using TGetTextEvent = std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                             TVSTTextType TextType, QString& CellText)>;
    // The handler may change the painter's font and pen (the text colour).
    using TPaintTextEvent = std::function<void(TCustomVirtualStringTree* Sender, QPainter& TargetCanvas,
                                               PVirtualNode Node, int Column, TVSTTextType TextType)>;
    using TGetImageIndexEvent = std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode Node,
                                                   TVTImageKind Kind, int Column, bool& Ghosted, int& ImageIndex)>;
    using TCompareEvent = std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode Node1,
                                             PVirtualNode Node2, int Column, int& Result)>;
    using TIncrementalSearchEvent = std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode Node,
                                                       const QString& SearchText, int& Result)>;
    using TNewTextEvent = std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                             const QString& NewText)>;
    using TCreateEditorEvent = std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode Node,
                                                  int Column, IVTEditLinkPtr& EditLink)>;
    using TNodeEvent = std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode Node)>;
    // The hint of a cell; an empty text shows none.
    using TGetHintEvent = std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                             QString& HintText)>;
    using TFocusChangeEvent =
        std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column)>;
    using THeaderClickEvent = std::function<void(TCustomVirtualStringTree* Sender, int Column)>;
    // Before a cell is drawn: the handler may paint its background.
    using TBeforeCellPaintEvent = std::function<void(TCustomVirtualStringTree* Sender, QPainter& TargetCanvas,
                                                     PVirtualNode Node, int Column, const QRect& CellRect)>;
    // After one cell is drawn (its text and static text included): the
    // handler paints over the cell, in CellRect (viewport coordinates).
    using TAfterCellPaintEvent = std::function<void(TCustomVirtualStringTree* Sender, QPainter& TargetCanvas,
                                                    PVirtualNode Node, int Column, const QRect& CellRect)>;
    // The height of a node's row: NodeHeight comes in as the node's own
    // height or the tree's default, and the handler may change it. The tree
    // asks whenever it lays the row out, so the answer may follow the data;
    // rows of different heights need toVariableNodeHeight.
    using TMeasureItemEvent =
        std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode Node, int& NodeHeight)>;
    // After a whole row is drawn, over all its cells.
    using TAfterItemPaintEvent = std::function<void(TCustomVirtualStringTree* Sender, QPainter& TargetCanvas,
                                                    PVirtualNode Node, const QRect& ItemRect)>;

    explicit TCustomVirtualStringTree(QWidget* Parent = nullptr);
    ~TCustomVirtualStringTree() override;

    // --- nodes -------------------------------------------------------------
    PVirtualNode RootNode() const { return FRoot.get(); }
    int RootNodeCount() const { return FRoot->ChildCount(); }
    void SetRootNodeCount(int Value) { SetChildCount(RootNode(), Value); }
    // The number of children, making them first when they are not made yet.
    int ChildCount(PVirtualNode Node);
    void SetChildCount(PVirtualNode Node, int Value);
    PVirtualNode AddChild(PVirtualNode Parent);
    // New last children of Parent (the root when null) holding Data in
    // order, told to the view as one insertion. Returns them in order.
    std::vector<PVirtualNode> AddChildren(PVirtualNode Parent, std::vector<std::any> Data);
    PVirtualNode InsertNode(PVirtualNode Node, TVTNodeAttachMode Mode);
    void DeleteNode(PVirtualNode Node);
    void DeleteChildren(PVirtualNode Node);
    // A window sliding over a longer list: as many children of Parent (the
    // root when null) as Data holds leave at one end (the first ones when
    // Forward) and new ones holding Data, in tree order, come at the other.
    // While the children are flat (none has or may have children, none is
    // hidden) and no more come than there are, they slide in place: each
    // node handle keeps its row and takes the content of the row it replaces,
    // the view's focus and selection stay on their rows, and the view is told
    // of changed data only, so it neither inserts nor removes rows nor lays
    // them out again. Otherwise the new nodes are added and the old deleted.
    // Returns the nodes holding the new rows, in tree order.
    std::vector<PVirtualNode> SlideChildren(PVirtualNode Parent, std::vector<std::any> Data, bool Forward);
    virtual void Clear();
    void InitNode(PVirtualNode Node)
    {
        if (Node && !Node->Initialized)
            initNode(Node);
    }
    bool HasChildren(PVirtualNode Node);
    void SetHasChildren(PVirtualNode Node, bool Value);
    // Whether the view shows the node's children.
    bool Expanded(PVirtualNode Node) const;
    void SetExpanded(PVirtualNode Node, bool Value);
    bool MultiLine(PVirtualNode Node) const { return Node && Node->MultiLine; }
    void SetMultiLine(PVirtualNode Node, bool Value);
    bool IsVisible(PVirtualNode Node) const { return Node && Node->Visible; }
    void SetVisible(PVirtualNode Node, bool Value);
    // Visible and every ancestor visible and expanded.
    bool FullyVisible(PVirtualNode Node) const;
    int GetNodeLevel(PVirtualNode Node) const;
    bool HasAsParent(PVirtualNode Node, PVirtualNode Parent) const;
    template <typename T>
    T* GetNodeData(PVirtualNode Node) const
    {
        return Node ? std::any_cast<T>(&Node->Data) : nullptr;
    }

    // --- walking (tree order; the plain forms initialise what they reach) ---
    PVirtualNode GetFirst();
    PVirtualNode GetLast(PVirtualNode Node = nullptr);
    PVirtualNode GetNext(PVirtualNode Node);
    PVirtualNode GetPrevious(PVirtualNode Node);
    PVirtualNode GetFirstNoInit() const;
    PVirtualNode GetLastNoInit(PVirtualNode Node = nullptr) const;
    PVirtualNode GetNextNoInit(PVirtualNode Node) const;
    PVirtualNode GetPreviousNoInit(PVirtualNode Node) const;
    PVirtualNode GetFirstVisible();
    PVirtualNode GetLastVisible();
    PVirtualNode GetNextVisible(PVirtualNode Node);
    PVirtualNode GetPreviousVisible(PVirtualNode Node);
    PVirtualNode GetFirstChild(PVirtualNode Node);
    PVirtualNode GetLastChild(PVirtualNode Node);
    PVirtualNode GetNextSibling(PVirtualNode Node) const;
    PVirtualNode GetPreviousSibling(PVirtualNode Node) const;

    // --- checks --------------------------------------------------------------
    TCheckType CheckType(PVirtualNode Node) const { return Node ? Node->CheckType : vt::ctNone; }
    void SetCheckType(PVirtualNode Node, TCheckType Value);
    TCheckState CheckState(PVirtualNode Node) const { return Node ? Node->CheckState : csUncheckedNormal; }
    // With toAutoTristateTracking a tri-state box passes its state down to its
    // children and shows mixed parents above.
    void SetCheckState(PVirtualNode Node, TCheckState Value);

    // --- focus and selection -----------------------------------------------
    PVirtualNode FocusedNode() const;
    void SetFocusedNode(PVirtualNode Node);
    int FocusedColumn() const { return FFocusedColumn; }
    virtual void SetFocusedColumn(int Value);
    bool Selected(PVirtualNode Node) const;
    void SetSelected(PVirtualNode Node, bool Value);
    void ClearSelection();
    int SelectedCount() const;
    // The selected nodes; in tree order when Sorted.
    std::vector<PVirtualNode> GetSortedSelection(bool Sorted) const;
    PVirtualNode TopNode() const;
    void SetTopNode(PVirtualNode Node);
    void ScrollIntoView(PVirtualNode Node);

    // --- text ----------------------------------------------------------------
    QString Text(PVirtualNode Node, int Column);
    // Hands the text to OnNewText.
    void SetText(PVirtualNode Node, int Column, const QString& Value);

    // --- moving and sorting ----------------------------------------------------
    // Moves Source (or only its children) to the place Mode names beside Target.
    void MoveTo(PVirtualNode Source, PVirtualNode Target, TVTNodeAttachMode Mode, bool ChildrenOnly);
    // Sorts the made children of Node (recursively when Recursive) by OnCompareNodes.
    void Sort(PVirtualNode Node, int Column, TSortDirection Direction, bool Recursive);
    void SortTree(int Column, TSortDirection Direction) { Sort(RootNode(), Column, Direction, true); }

    // --- updates -------------------------------------------------------------
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // --- editing -------------------------------------------------------------
    bool EditNode(PVirtualNode Node, int Column);
    bool EndEditNode();
    void CancelEditNode();
    bool IsEditing() const { return bool(FEditLink); }
    // The editor lost the focus: the edit ends when toAutoAcceptEditChange
    // is set, else it is cancelled.
    void EditorFocusLost();
    // The cell in viewport coordinates.
    QRect GetDisplayRect(PVirtualNode Node, int Column) const;

    // --- dragging inside the tree, row heights, hot row ------------------------
    // A drag starts with a press on a row that OnDragAllowed lets go and a
    // move beyond the drag distance; while it lasts, the row under the
    // pointer and the drop mode of the pointer's place in it go to
    // OnDragOver, and the release over an accepted row goes to OnDragDrop.
    // Source is the widget the drag came from (the tree itself here).
    using TDragAllowedEvent = std::function<bool(TCustomVirtualStringTree* Sender, PVirtualNode Node)>;
    using TDragOverEvent = std::function<bool(TCustomVirtualStringTree* Sender, QObject* Source,
                                              PVirtualNode Target, TDropMode Mode)>;
    using TDragDropEvent =
        std::function<void(TCustomVirtualStringTree* Sender, PVirtualNode Target, TDropMode Mode)>;
    TDragAllowedEvent OnDragAllowed;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    // The drop mode of a viewport point over Target's row: the upper quarter
    // above, the lower quarter below, between them onto the row.
    TDropMode DropModeAt(PVirtualNode Target, const QPoint& Pos) const;
    bool IsDragging() const { return FDragging; }
    // The row under the pointer while dragging, its mode and whether the
    // drop there is accepted.
    PVirtualNode DropTargetNode() const { return FDropTarget; }
    TDropMode DropMode() const { return FDropMode; }
    bool DropAccepted() const { return FDropAccepted; }
    // How long the pointer rests on a collapsed row before toAutoDropExpand
    // opens it, in milliseconds.
    int AutoExpandDelay() const { return FAutoExpandDelay; }
    void SetAutoExpandDelay(int Value) { FAutoExpandDelay = qMax(0, Value); }
    // The row under the pointer while toHotTrack is set.
    PVirtualNode HotNode() const { return FHotNode; }
    // The node's own row height (0: the default) and a change of it that the
    // view lays out at once.
    int NodeHeight(PVirtualNode Node) const { return Node ? Node->NodeHeight : 0; }
    void SetNodeHeight(PVirtualNode Node, int Value);
    // The node whose row's lower edge lies within a few pixels of a viewport
    // point; null when none.
    PVirtualNode NodeAtLowerEdge(const QPoint& Pos) const;
    TColor GridLineColor() const { return FGridLineColor; }
    void SetGridLineColor(TColor Value);
    // Whether Node may stay selected beside Anchor under the level and
    // sibling constraints.
    bool SelectableWith(PVirtualNode Node, PVirtualNode Anchor) const;
    // The first node of the current selection, which the constraints keep to.
    PVirtualNode SelectionAnchor() const { return FSelectionAnchor; }
    void selectAll() override;

    // --- parts and properties ------------------------------------------------
    TVTHeader& Header() { return *FHeader; }
    const TVTHeader& Header() const { return *FHeader; }
    TStringTreeOptions& TreeOptions() { return *FOptions; }
    const TStringTreeOptions& TreeOptions() const { return *FOptions; }
    TVTIncrementalSearch IncrementalSearch() const { return FIncrementalSearch; }
    void SetIncrementalSearch(TVTIncrementalSearch Value) { FIncrementalSearch = Value; }
    TVTSearchDirection SearchDirection() const { return FSearchDirection; }
    void SetSearchDirection(TVTSearchDirection Value) { FSearchDirection = Value; }
    TVTSearchStart IncrementalSearchStart() const { return FSearchStart; }
    void SetIncrementalSearchStart(TVTSearchStart Value) { FSearchStart = Value; }
    int IncrementalSearchTimeout() const { return FSearchTimeout; }
    void SetIncrementalSearchTimeout(int Value) { FSearchTimeout = Value; }
    int DefaultNodeHeight() const { return FDefaultNodeHeight; }
    void SetDefaultNodeHeight(int Value);
    const QList<QIcon>& Images() const { return FImages; }
    void SetImages(const QList<QIcon>& Value);
    TVirtualTreeModel* TreeModel() const { return FModel; }
    QModelIndex IndexOf(PVirtualNode Node, int Column = 0) const;
    PVirtualNode NodeOf(const QModelIndex& Index) const;
    // The model column of a tree column (-1, the main column without columns, is 0).
    int ModelColumn(int Column) const { return Column < 0 ? 0 : Column; }
    int TreeColumn(int ModelColumn) const;

    // --- events --------------------------------------------------------------
    TInitNodeEvent OnInitNode;
    TInitChildrenEvent OnInitChildren;
    TGetTextEvent OnGetText;
    TPaintTextEvent OnPaintText;
    TGetImageIndexEvent OnGetImageIndex;
    TCompareEvent OnCompareNodes;
    TIncrementalSearchEvent OnIncrementalSearch;
    TNewTextEvent OnNewText;
    TCreateEditorEvent OnCreateEditor;
    TNodeEvent OnChecked;
    TGetHintEvent OnGetHint;
    TNodeEvent OnFreeNode;
    TBeforeCellPaintEvent OnBeforeCellPaint;
    TAfterItemPaintEvent OnAfterItemPaint;
    TAfterCellPaintEvent OnAfterCellPaint;
    TMeasureItemEvent OnMeasureItem;
    TFocusChangeEvent OnFocusChanged;
    THeaderClickEvent OnHeaderClick;
    // The user toggled a header check box.
    THeaderClickEvent OnColumnChecked;

    // Runs F; an exception is caught, shown once control is back in the event
    // loop, and Fallback returned. Every entry from Qt goes through it.
    template <typename R, typename F>
    R Guarded(R Fallback, F&& Fn) noexcept
    {
        try {
            return Fn();
        } catch (...) {
            HandleHookException(std::current_exception());
            return Fallback;
        }
    }
    template <typename F>
    void Guarded(F&& Fn) noexcept
    {
        try {
            Fn();
        } catch (...) {
            HandleHookException(std::current_exception());
        }
    }

    // Hooks as the model, the delegate and the descendants call them.
    virtual QString DoGetText(PVirtualNode Node, int Column, TVSTTextType TextType);
    // The cell's hint, shown as its tool tip.
    virtual QString DoGetNodeHint(PVirtualNode Node, int Column);
    virtual void DoNewText(PVirtualNode Node, int Column, const QString& Text);
    virtual void DoPaintText(PVirtualNode Node, QPainter& Canvas, int Column, TVSTTextType TextType);
    virtual void DoBeforeCellPaint(QPainter& Canvas, PVirtualNode Node, int Column, const QRect& CellRect);
    virtual void DoAfterItemPaint(QPainter& Canvas, PVirtualNode Node, const QRect& ItemRect);
    virtual void DoAfterCellPaint(QPainter& Canvas, PVirtualNode Node, int Column, const QRect& CellRect);
    // The node's row height: its own, else the default, as OnMeasureItem
    // leaves it (at least 1).
    virtual int DoMeasureItem(PVirtualNode Node);
    // Whether a model column shows the node's check box (the main column's).
    bool IsCheckColumn(int ModelColumn) const;
    virtual int DoGetImageIndex(PVirtualNode Node, TVTImageKind Kind, int Column, bool& Ghosted);
    virtual int DoCompare(PVirtualNode Node1, PVirtualNode Node2, int Column);
    virtual int DoIncrementalSearch(PVirtualNode Node, const QString& Text);
    virtual TVirtualTreeColumn* CreateColumn(TVirtualTreeColumns* Owner);
    // Sync of one column (or all, -1) into the header view.
    void ApplyColumn(int Column);
    // A tree without columns that fits (SetFitsMainColumn): its one column
    // is as wide as the pane and never narrower than its widest shown text,
    // so that no text is cut. Other trees keep the column's own width (a
    // click right of a short text hits no node).
    void FitMainColumn();
    void SetFitsMainColumn(bool Value)
    {
        FFitsMainColumn = Value;
        FitMainColumn();
    }
    void ApplyOptions();
    void ApplyHeaderOptions();

protected:
    // Descendants replace the header and options objects in their constructor.
    void SetHeaderObject(std::unique_ptr<TVTHeader> Header);
    void SetOptionsObject(std::unique_ptr<TStringTreeOptions> Options);

    // Called for each printable character while incremental search is on;
    // the string tree itself searches nothing.
    virtual void HandleIncrementalSearch(int CharCode);
    // Before Qt handles a mouse press in the view.
    virtual void HandleMouseDown(QMouseEvent* Event);
    // A node is about to be freed: descendants drop references to it.
    virtual void NodeFreeing(PVirtualNode Node);
    virtual void DoFocusChange(PVirtualNode Node, int Column);
    virtual void DoChecked(PVirtualNode Node);
    virtual void DoInitNode(PVirtualNode Parent, PVirtualNode Node, TVirtualNodeInitStates& States);
    virtual int DoInitChildren(PVirtualNode Node);

    // Shows the exception as the standard error message, once, from the loop.
    void HandleHookException(std::exception_ptr Error) noexcept;

    // The drag's hooks: whether a press at Pos on Node may start a drag,
    // whether Source's drag may drop at Target in Mode (another widget's
    // drag is refused unless a descendant accepts it) and the drop itself.
    virtual bool DoDragAllowed(PVirtualNode Node, const QPoint& Pos);
    virtual bool DoDragOver(QObject* Source, PVirtualNode Target, TDropMode Mode);
    virtual void DoDragDrop(PVirtualNode Target, TDropMode Mode);

    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;
    void dataChanged(const QModelIndex& TopLeft, const QModelIndex& BottomRight,
                     const QList<int>& Roles = QList<int>()) override;
    void keyboardSearch(const QString&) override {}

private:
    friend class TVirtualTreeModel;
    friend class TStringEditLink;
    bool FFitPending = false;
    bool FFitsMainColumn = false;
    void initNode(PVirtualNode Node);
    void initChildren(PVirtualNode Node);
    void makeChildren(PVirtualNode Node, int Count);
    void freeNode(PVirtualNode Node);
    void renumber(PVirtualNode Parent, int From);
    void setCheckStateSilently(PVirtualNode Node, TCheckState Value);
    void propagateCheck(PVirtualNode Node);
    void moveOne(PVirtualNode Source, PVirtualNode Parent, int Row);
    void sortChildren(PVirtualNode Node, int Column, TSortDirection Direction, bool Recursive);
    void showPendingError();
    void updateDrop(const QPoint& Pos);
    void endDrag();
    void autoExpand();
    void setHotNode(PVirtualNode Node);
    void updateNodeRow(PVirtualNode Node);
    void constrainSelection(const QItemSelection& Added);
    void paintGridAndDropMark();

    std::unique_ptr<TVirtualNode> FRoot;
    TVirtualTreeModel* FModel = nullptr;
    std::unique_ptr<TVTHeader> FHeader;
    std::unique_ptr<TStringTreeOptions> FOptions;
    int FFocusedColumn = -1;
    int FUpdateCount = 0;
    bool FModelSilent = false; // children made while the view asks: no signals
    bool FSliding = false;     // rows changed in place, the layout unchanged
    TVTIncrementalSearch FIncrementalSearch = isNone;
    TVTSearchDirection FSearchDirection = sdForward;
    TVTSearchStart FSearchStart = ssFocusedNode;
    int FSearchTimeout = 1000;
    int FDefaultNodeHeight = 18;
    QList<QIcon> FImages;
    IVTEditLinkPtr FEditLink;
    PVirtualNode FEditNode = nullptr;
    bool FForwardingKey = false;
    int FEditColumn = -1;
    QString FPendingError;
    bool FErrorQueued = false;
    // Dragging.
    PVirtualNode FDragNode = nullptr;
    QPoint FDragStart;
    bool FDragging = false;
    PVirtualNode FDropTarget = nullptr;
    TDropMode FDropMode = dmNowhere;
    bool FDropAccepted = false;
    QTimer FExpandTimer;
    PVirtualNode FExpandCandidate = nullptr;
    int FAutoExpandDelay = 700;
    // Hot tracking, row heights, grid lines.
    PVirtualNode FHotNode = nullptr;
    PVirtualNode FResizeNode = nullptr;
    int FResizeStartY = 0;
    int FResizeStartHeight = 0;
    TColor FGridLineColor = clGray;
    // Selection constraints: the node the selection keeps to, and whether
    // the selection changing now is the user's own (a click, a key, select
    // all) rather than set by code.
    PVirtualNode FSelectionAnchor = nullptr;
    int FUserSelecting = 0;
};

// The model that shows the tree's nodes to Qt. One per tree.
class TVirtualTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TVirtualTreeModel(TCustomVirtualStringTree* Tree) : QAbstractItemModel(Tree), FTree(Tree) {}

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

    // Thin wrappers so that the tree can signal its changes.
    using QAbstractItemModel::beginInsertColumns;
    using QAbstractItemModel::beginInsertRows;
    using QAbstractItemModel::beginMoveRows;
    using QAbstractItemModel::beginRemoveColumns;
    using QAbstractItemModel::beginRemoveRows;
    using QAbstractItemModel::beginResetModel;
    using QAbstractItemModel::changePersistentIndex;
    using QAbstractItemModel::changePersistentIndexList;
    using QAbstractItemModel::endInsertColumns;
    using QAbstractItemModel::endInsertRows;
    using QAbstractItemModel::endMoveRows;
    using QAbstractItemModel::endRemoveColumns;
    using QAbstractItemModel::endRemoveRows;
    using QAbstractItemModel::endResetModel;
    using QAbstractItemModel::persistentIndexList;

private:
    PVirtualNode nodeOf(const QModelIndex& Index) const;
    TCustomVirtualStringTree* FTree;
};
