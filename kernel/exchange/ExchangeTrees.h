#pragma once
// What the import wizards' check-box trees share: every node in tree order,
// whether a node is checked, and the in-place edit of a cell that is not
// edited (the tree then does not start one).
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/VirtualTree.h"

#include <QList>

inline QList<PVirtualNode> ExchangeTreeNodes(TcrTreeView& Tree)
{
    QList<PVirtualNode> out;
    for (PVirtualNode n = Tree.GetFirst(); n; n = Tree.GetNext(n))
        out << n;
    return out;
}

inline bool ExchangeNodeChecked(const TCustomVirtualStringTree& Tree, PVirtualNode Node)
{
    const TCheckState s = Tree.CheckState(Node);
    return s == csCheckedNormal || s == csCheckedPressed;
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
