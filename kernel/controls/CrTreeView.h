#pragma once
// The system's tree grid: the string tree with columns that carry a
// persistent name, an incremental-search mode and the sortable and humble
// flags; incremental search with a hint box, in text or number mode; the
// background of required and read-only trees from the colour profile; the
// user's layout (columns, focused and top node, expanded nodes, check states)
// kept in an initialisation file; moving the selection; and the header menu
// that shows or hides columns.
//
// The layout operations and the search steps are virtual: the record browser
// holds only a window of rows and replaces them.
#include "kernel/base/IniFile.h"
#include "kernel/controls/VirtualTree.h"

#include <QLabel>
#include <QMenu>
#include <QSet>

enum TcrIncSearchMode { ismNone, ismText, ismNumber };
enum TcrTVHeaderPopupOption { poOriginalOrder, poAllowHideAll, poShowImages };
using TcrTVHeaderPopupOptions = TSet<TcrTVHeaderPopupOption, 8>;
enum TAddPopupItemType { apNormal, apDisabled, apHidden };

class TcrCustomTreeView;

using TTVGetNodeNameEvent = std::function<void(TcrCustomTreeView* Sender, PVirtualNode Node, QString& NodeName)>;
using TAddHeaderPopupItemEvent =
    std::function<void(TCustomVirtualStringTree* Sender, int Column, TAddPopupItemType& Cmd)>;
using TColumnChangeEvent = std::function<void(TCustomVirtualStringTree* Sender, int Column, bool Visible)>;
using TVTForSubTreeProc = std::function<void(PVirtualNode Node)>;

class TcrTreeViewColumn : public TVirtualTreeColumn
{
public:
    explicit TcrTreeViewColumn(TVirtualTreeColumns* Owner);

    // The persistent key of the column; empty: "Col" and the index.
    QString Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    TcrIncSearchMode IncSearchMode() const { return FIncSearchMode; }
    void SetIncSearchMode(TcrIncSearchMode Value) { FIncSearchMode = Value; }
    // A sortable column allows clicks and focus, and its caption is bold.
    bool Sortable() const { return FSortable; }
    void SetSortable(bool Value);
    // A humble column (computed in the record browser) has an italic caption.
    bool Humble() const { return FHumble; }
    void SetHumble(bool Value);
    void SetOptions(TVTColumnOptions Value) override;
    QFont CaptionFont(const QFont& HeaderFont) const override;

private:
    QString FName;
    TcrIncSearchMode FIncSearchMode = ismNone;
    bool FSortable = false;
    bool FHumble = false;
};

class TcrTreeViewColumns : public TVirtualTreeColumns
{
public:
    using TVirtualTreeColumns::TVirtualTreeColumns;
    TcrTreeViewColumn* Items(int Index) const { return static_cast<TcrTreeViewColumn*>(TVirtualTreeColumns::Items(Index)); }
    QFont CaptionFont(int Column) const override;
};

class TcrTreeViewHeader : public TVTHeader
{
public:
    explicit TcrTreeViewHeader(TCustomVirtualStringTree* Owner);
};

class TcrTreeViewOptions : public TStringTreeOptions
{
public:
    explicit TcrTreeViewOptions(TCustomVirtualStringTree* Owner);
};

class TcrTVHeaderPopupMenu;

class TcrCustomTreeView : public TCustomVirtualStringTree
{
    Q_OBJECT

public:
    explicit TcrCustomTreeView(QWidget* Parent = nullptr);
    ~TcrCustomTreeView() override;

    // The component's name leads every layout key.
    QString Name() const { return objectName(); }
    void SetName(const QString& Value) { setObjectName(Value); }
    bool IncrementalSearchShowHint() const { return FIncSearchShowHint; }
    void SetIncrementalSearchShowHint(bool Value) { FIncSearchShowHint = Value; }
    bool Required() const { return FRequired; }
    void SetRequired(bool Value);
    TTVGetNodeNameEvent OnGetNodeName;
    QLabel* IncSearchHintBox() const { return FIncSearchHintBox; }
    // The search in progress (buffer kept after the box hid on expiry).
    bool IsIncrementalSearching() const { return FSearching; }
    QString SearchBuffer() const { return FSearchBuffer; }
    QTimer& SearchTimer() { return FSearchTimer; }
    // The menu that the header's context menu shows.
    void SetHeaderPopupMenu(TcrTVHeaderPopupMenu* Menu) { FHeaderMenu = Menu; }
    // The columns as the system's columns.
    TcrTreeViewColumn* Column(int Index) const;
    // The colour the tree paints its background with (Algorithms: required,
    // read-only, normal).
    TColor BackgroundColor() const;

    // --- layout ---
    virtual void LoadLayout(TCustomIniFile* Ini, const QString& Section, bool LoadCheckState);
    virtual void SaveLayout(TCustomIniFile* Ini, const QString& Section, bool SaveCheckState);
    virtual void LoadHeaderLayout(TCustomIniFile* Ini, const QString& Section);
    virtual void SaveHeaderLayout(TCustomIniFile* Ini, const QString& Section);
    virtual void RestoreDefaultHeaderLayout();
    virtual void LoadBodyLayout(TCustomIniFile* Ini, const QString& Section, bool LoadCheckState);
    virtual void SaveBodyLayout(TCustomIniFile* Ini, const QString& Section, bool SaveCheckState);

    // --- walking and moving ---
    void ForSubtree(PVirtualNode Node, const TVTForSubTreeProc& Proc);
    int GetNodeImageIndex(PVirtualNode Node, int Column, TVTImageKind Kind);
    void GetNodePaitText(PVirtualNode Node, QPainter& Canvas, int Column, TVSTTextType TextType);
    PVirtualNode GetNextDescendant(PVirtualNode Parent, PVirtualNode Node) const;
    bool IsUpdating() const { return UpdateCount() > 0; }
    void MoveSelection(PVirtualNode Target, TDropMode Mode, bool ChildrenOnly);
    PVirtualNode GetRootParentNode(PVirtualNode aNode) const;
    QString GetNodePath(PVirtualNode Node);

    void SetFocusedColumn(int Value) override;
    int DoIncrementalSearch(PVirtualNode Node, const QString& Text) override;
    virtual void AdjustIncSearchHintBox();
    // The search timer ran out: the box hides, the search stays.
    virtual void HandleSearchTimer();

protected:
    void HandleIncrementalSearch(int CharCode) override;
    void HandleMouseDown(QMouseEvent* Event) override;
    void NodeFreeing(PVirtualNode Node) override;
    TVirtualTreeColumn* CreateColumn(TVirtualTreeColumns* Owner) override;
    // The searching state entered or left.
    virtual void DoStateChange(bool EnterSearching, bool LeaveSearching);
    virtual QString DoGetNodeName(PVirtualNode Node);

    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void scrollContentsBy(int DX, int DY) override;

    // Ends the search: state left, buffer emptied, timer stopped.
    void EndIncrementalSearch();
    // A tree that replaces the search keeps its typing in the same buffer
    // and state, so that the clearing rules above hold for it too.
    QString& SearchBufferRef() { return FSearchBuffer; }
    void SetIncrementalSearching(bool Value) { setSearching(Value); }
    void focusOutEvent(QFocusEvent* Event) override;

private:
    void setSearching(bool Value);
    QString columnKey(int Column) const;
    QString columnSection(int Column) const;
    void recordBaseline(int Column);
    // Notes which of a column's values the store holds under ColumnKey.
    void rememberStored(TCustomIniFile& Ini, const QString& Section, const QString& ColumnKey);
    PVirtualNode searchFirst();
    PVirtualNode searchLast();
    PVirtualNode searchStep(PVirtualNode Node);

    bool FIncSearchShowHint = true;
    QLabel* FIncSearchHintBox = nullptr;
    bool FRequired = false;
    std::unique_ptr<TMemIniFile> FStoreCfg;
    // The column values the store held at the last load or save: a dialog's
    // placement section keeps only what its latest save wrote, so a stored
    // value left unchanged is written again when the target lacks it.
    QSet<QString> FStoredKeys;
    bool FSearching = false;
    QString FSearchBuffer;
    PVirtualNode FLastSearchNode = nullptr;
    QTimer FSearchTimer;
    QPointer<TcrTVHeaderPopupMenu> FHeaderMenu;
};

// Publishes the tree: the same object, with its options reachable as
// TreeOptions and the selection as Selection.
class TcrTreeView : public TcrCustomTreeView
{
    Q_OBJECT

public:
    using TcrCustomTreeView::TcrCustomTreeView;
    std::vector<PVirtualNode> Selection() const { return GetSortedSelection(false); }
    void SetTreeOptions(const TStringTreeOptions& Value) { TreeOptions().Assign(Value); }
};

// The header's context menu: one checked item per column, to show or hide it.
class TcrTVHeaderPopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit TcrTVHeaderPopupMenu(QWidget* Parent = nullptr);

    TcrTVHeaderPopupOptions Options() const { return FOptions; }
    void SetOptions(TcrTVHeaderPopupOptions Value) { FOptions = Value; }
    // The tree the menu belongs to.
    QWidget* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(QWidget* Value) { FPopupComponent = Value; }
    TAddHeaderPopupItemEvent OnAddHeaderPopupItem;
    TColumnChangeEvent OnColumnChange;

    // Rebuilds the column items and shows the menu at the screen point.
    virtual void Popup(int X, int Y);
    // Rebuilds the column items without showing the menu.
    void RebuildItems();

protected:
    virtual void DoAddHeaderPopupItem(int Column, TAddPopupItemType& Cmd);
    virtual void DoColumnChange(int Column, bool Visible);

private:
    void ColumnItemClick(QAction* Item);
    TCustomVirtualStringTree* tree() const;

    TcrTVHeaderPopupOptions FOptions{poAllowHideAll, poShowImages};
    QPointer<QWidget> FPopupComponent;
};
