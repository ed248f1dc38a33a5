#pragma once
// The rows of a flat list tree (one level under the root) by their index:
// which are selected, and selecting some of them with the first focused.
#include <QList>

class TCustomVirtualStringTree;

QList<int> TreeSelectedRows(const TCustomVirtualStringTree* Tree);
void TreeSelectRows(TCustomVirtualStringTree* Tree, const QList<int>& Rows);
// Makes the list Count rows anew (their texts are asked again).
void TreeResetRows(TCustomVirtualStringTree* Tree, int Count);
