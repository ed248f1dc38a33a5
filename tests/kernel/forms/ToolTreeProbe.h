#pragma once
// A tree view of the program's controls for the tool tests, made apart from
// the tools' headers (the tree's header and the user records both name a
// "ctNone").
class QWidget;

QWidget* NewProbeTree(QWidget* Parent);
int ProbeTreeNodeHeight(QWidget* Tree);
