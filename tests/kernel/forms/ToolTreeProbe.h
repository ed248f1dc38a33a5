#pragma once
// The program's tree view for the tool tests, handed over as a plain widget
// whose node height the tests read: the control-size scaling sets it on
// every tree under a tool.
class QWidget;

QWidget* NewProbeTree(QWidget* Parent);
int ProbeTreeNodeHeight(QWidget* Tree);
