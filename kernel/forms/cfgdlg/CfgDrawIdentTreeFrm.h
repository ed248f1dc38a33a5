#pragma once
// The page of a tree of items (levels, object kinds, sub-layers of a layer)
// with per-window draw and identification switches, the drawing order and
// the active item. Stored in the page's section: "Draw" and "Ident" (window
// check lists of all items), "Order0".."Order3" (the item numbers in drawing
// order, one key per map window, all written alike) and "Active".
//
// A state is 0 (in no window), 1 (in all four) or 2 (in some only, kept as
// its flags). Toggling drawing of an item in state 1 also clears its
// identification; identifying an item also draws it. Main thread only.
#include "kernel/base/MapTypes.h"
#include "kernel/forms/CfgFrame.h"

#include <QList>
#include <QMap>

class QAction;
class QMenu;
class TValueState;
class TcrTreeView;
struct TVirtualNode;
using PVirtualNode = TVirtualNode*;

// The data of one item of the tree.
struct TDrawIdentNode
{
    int32_t Number = 0;
    QString Name;
    QString Path;
    int DrawState = 0;
    TWindowCheck DrawFlags{};
    int IdentState = 0;
    TWindowCheck IdentFlags{};
    QString Filter;
};

// Where dragged items land beside the target.
enum class TDrawIdentDrop { Above, On, Below };

class TCfgDrawIdentTreeFrm : public TCfgFrame, public virtual ICfgDrawIdentTreeFrame
{
    Q_OBJECT

public:
    // Items with numbers from here on are groups; they sort first.
    static constexpr int32_t GroupNumbers = 100000;

    explicit TCfgDrawIdentTreeFrm(QWidget* Owner = nullptr);
    ~TCfgDrawIdentTreeFrm() override;

    TcrTreeView* Tree = nullptr;
    TValueState* DrawChk = nullptr;
    TValueState* IdentChk = nullptr;
    TValueState* OrderChg = nullptr;
    TValueState* ActiveChg = nullptr;
    QMenu* TreeMnu = nullptr;
    // The commands of the pop-up menu.
    QAction* ChangeDrawAct = nullptr;
    QAction* SetDrawAct = nullptr;
    QAction* ClearDrawAct = nullptr;
    QAction* ChangeIdentAct = nullptr;
    QAction* SetIdentAct = nullptr;
    QAction* ClearIdentAct = nullptr;
    QAction* SelectAllAct = nullptr;
    QAction* InvertSelectionAct = nullptr;
    QAction* SortByNumberAct = nullptr;
    QAction* SortByNameAct = nullptr;
    // The commands of the filter definitions, in their order.
    QList<QAction*> FilterActs;

    // ---- ICfgDrawIdentTreeFrame ---------------------------------------------------------
    QStringList GetItems() const override { return FItems; }
    void SetItems(const QStringList& Value) override { FItems = Value; }
    bool GetDefaultDraw() const override { return FDefaultDraw; }
    void SetDefaultDraw(bool Value) override { FDefaultDraw = Value; }
    bool GetDefaultIdent() const override { return FDefaultIdent; }
    void SetDefaultIdent(bool Value) override { FDefaultIdent = Value; }
    TCfgDrawIdentTreeSortBy GetDefaultSortBy() const override { return FDefaultSortBy; }
    void SetDefaultSortBy(TCfgDrawIdentTreeSortBy Value) override { FDefaultSortBy = Value; }
    bool GetLongName() const override { return FLongName; }
    void SetLongName(bool Value) override { FLongName = Value; }
    bool GetActiveEnabled() const override { return FActiveEnabled; }
    void SetActiveEnabled(bool Value) override { FActiveEnabled = Value; }
    bool GetDrawEnabled() const override { return FDrawEnabled; }
    void SetDrawEnabled(bool Value) override { FDrawEnabled = Value; }
    bool GetIdentEnabled() const override { return FIdentEnabled; }
    void SetIdentEnabled(bool Value) override { FIdentEnabled = Value; }
    bool GetOrderEnabled() const override { return FOrderEnabled; }
    void SetOrderEnabled(bool Value) override { FOrderEnabled = Value; }
    QStringList GetFilterDef() const override { return FFilterDef; }
    void SetFilterDef(const QStringList& Value) override { FFilterDef = Value; }
    QStringList GetFilter() const override { return FFilter; }
    void SetFilter(const QStringList& Value) override { FFilter = Value; }

    // ---- the page protocol ----------------------------------------------------------------
    // Offers drawing and identification, lets the handler set the page, then
    // builds the tree.
    void Activate() override;
    void Load(const IMapCfgStoragePtr& Cfg) override;
    void Default(const IMapCfgStoragePtr& Cfg) override;
    void Select() override;
    void Save(const IMapCfgStoragePtr& Cfg) override;

    // ---- the items ----------------------------------------------------------------------------
    PVirtualNode FindItem(int32_t Number) const;
    TDrawIdentNode* Item(PVirtualNode Node) const;
    // The item numbers in tree order.
    QList<int32_t> TreeOrder() const;
    int32_t Active() const { return FActive; }
    // The text shown for an item and the image of each column (-1: none).
    QString ItemText(PVirtualNode Node) const;
    int ImageIndex(PVirtualNode Node, int Column) const;

    void ToggleDraw(PVirtualNode Node);
    void ToggleIdent(PVirtualNode Node);
    // Makes the item the active one (leaves only, when offered).
    void SetActive(PVirtualNode Node);
    // Selects exactly the given items.
    void SelectItems(const QList<PVirtualNode>& Nodes);
    QList<PVirtualNode> SelectedItems() const;
    // Moves the selected siblings of Target beside it, keeping their order.
    void DropSelected(PVirtualNode Target, TDrawIdentDrop Place);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    enum class TSortMode { Order, Number, Name };
    void loadValues(const IMapCfgStoragePtr& Cfg);
    void setMarkers(const IMapCfgStoragePtr& Cfg, bool Changed);
    void sortBy(TSortMode Mode);
    int compare(PVirtualNode A, PVirtualNode B) const;
    void setDraw(PVirtualNode Node, int State);
    void setIdent(PVirtualNode Node, int State);
    // Applies Fn to every selected item.
    void forSelected(const std::function<void(PVirtualNode)>& Fn);
    void applyOffers();
    void selectByFilter(QChar Letter);
    QList<PVirtualNode> allNodes() const;

    QStringList FItems;
    bool FDefaultDraw = false;
    bool FDefaultIdent = false;
    TCfgDrawIdentTreeSortBy FDefaultSortBy = sbNumber;
    bool FLongName = false;
    bool FActiveEnabled = false;
    bool FDrawEnabled = true;
    bool FIdentEnabled = true;
    bool FOrderEnabled = false;
    QStringList FFilterDef;
    QStringList FFilter;

    int32_t FActive = 0;
    QList<int32_t> FOrder;
    bool FShift = false;
    TSortMode FSortMode = TSortMode::Number;
    // A drag of the selected items: the node pressed, and whether it moved.
    PVirtualNode FDragNode = nullptr;
    QPoint FDragStart;
    bool FDragging = false;
};
