#pragma once
// The walks over the item trees of the special configuration pages, whose
// node data all carry a Number. Only for the pages' own sources: the tree
// control's header must not meet the service registry's.
#include "kernel/controls/CrTreeView.h"

#include <QList>

// Every node in tree order.
inline QList<PVirtualNode> TreeNodes(TcrTreeView* Tree)
{
    QList<PVirtualNode> nodes;
    for (PVirtualNode n = Tree->GetFirst(); n; n = Tree->GetNext(n))
        nodes << n;
    return nodes;
}

// Selects exactly Nodes.
inline void SelectTreeNodes(TcrTreeView* Tree, const QList<PVirtualNode>& Nodes)
{
    Tree->ClearSelection();
    for (const PVirtualNode n : Nodes)
        Tree->SetSelected(n, true);
}

// Selects every node not selected and deselects the others.
inline void InvertTreeSelection(TcrTreeView* Tree)
{
    QList<PVirtualNode> nodes;
    for (const PVirtualNode n : TreeNodes(Tree))
        if (!Tree->Selected(n))
            nodes << n;
    SelectTreeNodes(Tree, nodes);
}

// The first node whose data D has that Number; null when none.
template <class D>
PVirtualNode FindTreeNumber(TcrTreeView* Tree, int32_t Number)
{
    for (const PVirtualNode n : TreeNodes(Tree))
        if (const D* d = Tree->GetNodeData<D>(n); d && d->Number == Number)
            return n;
    return nullptr;
}

// The Numbers of the nodes in tree order.
template <class D>
QList<int32_t> TreeNumbers(TcrTreeView* Tree)
{
    QList<int32_t> numbers;
    for (const PVirtualNode n : TreeNodes(Tree))
        if (const D* d = Tree->GetNodeData<D>(n))
            numbers << d->Number;
    return numbers;
}
