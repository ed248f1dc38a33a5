#pragma once
// What the import wizards' check-box trees share: every node in tree order,
// whether a node is checked, checking them all, the items of their context
// menus, and the in-place edit of a cell that is not edited (the tree then
// does not start one).
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/VirtualTree.h"

#include <QAction>
#include <QFontMetrics>
#include <QList>
#include <QStringList>
#include <QMenu>
#include <functional>

inline QList<PVirtualNode> ExchangeTreeNodes(TcrTreeView& Tree)
{
    QList<PVirtualNode> out;
    for (PVirtualNode n = Tree.GetFirst(); n; n = Tree.GetNext(n))
        out << n;
    return out;
}

// Widens each column of Tree, once filled, to its caption and its widest
// text (the first column also to the check box and the node's indent):
// the names of kinds and levels are read whole.
inline void ExchangeFitColumns(TcrTreeView& Tree)
{
    const QFontMetrics fm(Tree.font());
    TVirtualTreeColumns& columns = Tree.Header().Columns();
    const QList<PVirtualNode> nodes = ExchangeTreeNodes(Tree);
    for (int c = 0; c < columns.Count(); ++c) {
        int width = fm.horizontalAdvance(columns[c]->Text()) + 24;
        for (PVirtualNode n : nodes) {
            const int extra = c == 0 ? 48 + Tree.GetNodeLevel(n) * 18 : 16;
            width = qMax(width, fm.horizontalAdvance(Tree.Text(n, c)) + extra);
        }
        if (width > columns[c]->Width())
            columns[c]->SetWidth(width);
    }
}

inline bool ExchangeNodeChecked(const TCustomVirtualStringTree& Tree, PVirtualNode Node)
{
    const TCheckState s = Tree.CheckState(Node);
    return s == csCheckedNormal || s == csCheckedPressed;
}

// Checks or unchecks every node of Tree that has a check box ("Vybrat vše",
// "Vyprázdnit výběr").
inline void ExchangeCheckAll(TcrTreeView& Tree, bool Checked)
{
    for (PVirtualNode n : ExchangeTreeNodes(Tree))
        if (Tree.CheckType(n) != ctNone)
            Tree.SetCheckState(n, Checked ? csCheckedNormal : csUncheckedNormal);
}

// "Vybrat vše" (All) enabled while some node with a check box is
// unchecked, "Vyprázdnit výběr" (None) while some is checked.
inline void ExchangeEnableCheckActions(TcrTreeView& Tree, QAction* All, QAction* None)
{
    bool someChecked = false, someUnchecked = false;
    for (PVirtualNode n : ExchangeTreeNodes(Tree)) {
        if (Tree.CheckType(n) == ctNone)
            continue;
        (ExchangeNodeChecked(Tree, n) ? someChecked : someUnchecked) = true;
    }
    All->setEnabled(someUnchecked);
    None->setEnabled(someChecked);
}

// The data of type T of every node of Tree that has such data, in tree
// order, with whether the node is checked.
template <class T>
QList<std::pair<T, bool>> ExchangeCheckedRows(TcrTreeView& Tree)
{
    QList<std::pair<T, bool>> out;
    for (PVirtualNode n : ExchangeTreeNodes(Tree))
        if (const auto* d = Tree.template GetNodeData<T>(n))
            out << std::make_pair(*d, ExchangeNodeChecked(Tree, n));
    return out;
}

// The texts the Row-th node of Tree shows in its first Columns columns;
// none for a row that is not there.
inline QStringList ExchangeRowTexts(TcrTreeView& Tree, int Row, int Columns)
{
    const QList<PVirtualNode> nodes = ExchangeTreeNodes(Tree);
    QStringList out;
    if (Row < 0 || Row >= nodes.size() || !Tree.OnGetText)
        return out;
    for (int c = 0; c < Columns; ++c) {
        QString text;
        Tree.OnGetText(&Tree, nodes[Row], c, ttNormal, text);
        out << text;
    }
    return out;
}

// An item of a tree's context menu that runs Slot in Owner; the tree holds
// it too, so that its shortcut works while the tree has the focus.
template <class TSlot>
QAction* ExchangeTreeAction(QObject* Owner, QMenu* Menu, QWidget* Tree, const QString& Caption, TSlot Slot)
{
    QAction* a = Menu->addAction(Caption);
    QObject::connect(a, &QAction::triggered, Owner, Slot);
    Tree->addAction(a);
    return a;
}

// Menu as Tree's context menu, its items brought up to date by Update
// before each showing.
inline void ExchangeTreeContextMenu(QObject* Owner, QWidget* Tree, QMenu* Menu, const std::function<void()>& Update)
{
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(Tree, &QWidget::customContextMenuRequested, Owner, [Tree, Menu, Update](const QPoint& At) {
        Update();
        Menu->popup(Tree->mapToGlobal(At));
    });
}

class TExchangeNoEditLink : public IVTEditLink
{
public:
    bool BeginEdit() override { return false; }
    bool CancelEdit() override { return true; }
    bool EndEdit() override { return true; }
    QRect GetBounds() override { return {}; }
    bool PrepareEdit(TCustomVirtualStringTree*, PVirtualNode, int) override { return false; }
    void ProcessMessage(QEvent*) override {}
    void SetBounds(const QRect&) override {}
};
