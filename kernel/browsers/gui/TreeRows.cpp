/*
 * Reads and sets the selection of a flat tree by row index, looking only at the root's direct
 * children, and rebuilds such a tree with a new row count.
 */
#include "kernel/browsers/gui/TreeRows.h"

#include "kernel/controls/VirtualTree.h"

#include <algorithm>

QList<int> TreeSelectedRows(const TCustomVirtualStringTree* Tree)
{
    QList<int> rows;
    for (const auto& node : Tree->RootNode()->Children)
        if (Tree->Selected(node.get()))
            rows << node->Index;
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TreeSelectRows(TCustomVirtualStringTree* Tree, const QList<int>& Rows)
{
    Tree->ClearSelection();
    PVirtualNode first = nullptr;
    // Walks the tree, not Rows: focus goes to the topmost match, and unknown or repeated indexes
    // do no harm.
    for (const auto& node : Tree->RootNode()->Children)
        if (Rows.contains(node->Index)) {
            Tree->SetSelected(node.get(), true);
            if (!first)
                first = node.get();
        }
    if (first)
        Tree->SetFocusedNode(first);
}

void TreeResetRows(TCustomVirtualStringTree* Tree, int Count)
{
    Tree->BeginUpdate();
    Tree->Clear();
    Tree->SetRootNodeCount(Count);
    Tree->EndUpdate();
    Tree->viewport()->update();
}
