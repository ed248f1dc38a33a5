#pragma once
// What the tool bars of the edit modes and of the transformation share: the
// modes ended before a transformation starts, the drawing of edited objects
// they cycle and show, and spin edits whose value counts once confirmed.
// Main thread only.
#include "kernel/base/OperatingModes.h"
#include "kernel/forms/ToolBarCommits.h"

class QAction;

// The modes that cannot go on below a transformation or a duplication.
TOperatingModeTypes TranBreakableModes();

// The graphic-file layer's drawing of edited objects set to the next one,
// then the mode overlays of every map window repainted; nothing without
// the layer.
void NextDrawEditedObject();
// Item shows the drawing of edited objects as it is set: its image and hint.
void ShowDrawEditedObject(QAction* Item);
