#pragma once
// A tree view of the program's controls for the tool tests, made apart from
// the tools' headers.
class QWidget;

QWidget* NewProbeTree(QWidget* Parent);
int ProbeTreeNodeHeight(QWidget* Tree);
