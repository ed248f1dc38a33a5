#include "ToolTreeProbe.h"

#include "kernel/controls/CrTreeView.h"

QWidget* NewProbeTree(QWidget* Parent) { return new TcrTreeView(Parent); }

int ProbeTreeNodeHeight(QWidget* Tree)
{
    auto* tree = dynamic_cast<TCustomVirtualStringTree*>(Tree);
    return tree ? tree->DefaultNodeHeight() : -1;
}
