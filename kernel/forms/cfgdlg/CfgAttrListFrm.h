#pragma once
// The page of the uniform displays of items (line, filling and text
// attributes of pile elements), each kept as "Style<number>" of the page's
// section in the stored form of the pile-attribute services. Items with
// numbers from 100000 are groups (shown disabled and bold). A mark says
// which items are written; the user marks an item by its icon or by editing
// it. Main thread only.
#include "kernel/base/PileAttrIntf.h"
#include "kernel/forms/CfgFrame.h"

class QAction;
class QMenu;
class TcrTreeView;
struct TVirtualNode;
using PVirtualNode = TVirtualNode*;

// The data of one node: a group (kind 0) or an item (kind 1).
struct TAttrListNode
{
    int Kind = 0;
    int32_t Number = 0;
    QString Name;
    bool Stored = false;
    bool Marked = false;
    TPileAttr Attr;
};

class TCfgAttrListFrm : public TCfgFrame, public virtual ICfgAttrListFrame
{
    Q_OBJECT

public:
    static constexpr int32_t GroupNumbers = 100000;

    explicit TCfgAttrListFrm(QWidget* Owner = nullptr);
    ~TCfgAttrListFrm() override;

    TcrTreeView* Tree = nullptr;
    QMenu* TreeMnu = nullptr;
    QAction* EditAct = nullptr;
    QAction* SelectAllAct = nullptr;
    QAction* InvertSelectionAct = nullptr;

    // ---- ICfgAttrListFrame ------------------------------------------------------------------
    TPileTypes GetTypes() const override { return FTypes; }
    void SetTypes(const TPileTypes& Value) override { FTypes = Value; }
    QStringList GetItems() const override { return FItems; }
    void SetItems(const QStringList& Value) override { FItems = Value; }
    TPalette GetPalette() const override { return FPalette; }
    void SetPalette(const TPalette& Value) override { FPalette = Value; }
    TOnDefaultAttr GetOnDefault() const override { return FOnDefault; }
    void SetOnDefault(const TOnDefaultAttr& Value) override { FOnDefault = Value; }

    // ---- the page protocol ----------------------------------------------------------------------
    // Builds the tree after the handler set the page.
    void Activate() override;
    void Load(const IMapCfgStoragePtr& Cfg) override;
    void Default(const IMapCfgStoragePtr& Cfg) override;
    void Select() override;
    void Save(const IMapCfgStoragePtr& Cfg) override;

    // ---- the items ------------------------------------------------------------------------------
    PVirtualNode FindItem(int32_t Number) const;
    TAttrListNode* Node(PVirtualNode Node) const;
    QString ItemText(PVirtualNode Node) const;
    // The mark image of an item: marked 81, else stored 82, else 83; -1 for groups.
    int MarkImage(PVirtualNode Node) const;
    void ToggleMark(PVirtualNode Node);
    void SelectItems(const QList<PVirtualNode>& Nodes);
    // Edits the displays of the selected items together.
    void EditSelected();
    // The numbers of the nodes in tree order.
    QList<int32_t> TreeOrder() const;

    // Digits of Number grouped by three with blanks ("100 000").
    static QString GroupedNumber(int32_t Number);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void loadValues(const IMapCfgStoragePtr& Cfg, bool SetStored);
    TPileAttr defaultOf(int32_t Number) const;
    QList<PVirtualNode> allNodes() const;
    QList<PVirtualNode> selectedItems() const;

    TPileTypes FTypes;
    QStringList FItems;
    TPalette FPalette;
    TOnDefaultAttr FOnDefault;
};
