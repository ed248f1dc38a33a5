#pragma once
// What the tool bars of the edit modes and of the transformation share: the
// modes ended before a transformation starts, the drawing of edited objects
// they cycle and show, and spin edits whose value counts once confirmed.
// Main thread only.
#include "kernel/base/OperatingModes.h"

#include <QHash>

#include <functional>

class QAction;
class QEvent;
class QObject;
class TcrSpinEdit;

// The modes that cannot go on below a transformation or a duplication.
TOperatingModeTypes TranBreakableModes();

// The graphic-file layer's drawing of edited objects set to the next one,
// then the mode overlays of every map window repainted; nothing without
// the layer.
void NextDrawEditedObject();
// Item shows the drawing of edited objects as it is set: its image and hint.
void ShowDrawEditedObject(QAction* Item);

// The value a spin edit showed when its bar last wrote it.
inline constexpr const char* ShownProperty = "Shown";

// Makes Edit's value count once it is confirmed (Enter, leaving the edit) or
// stepped by an arrow button, and only when it is not the one shown: leaving
// an edit the user only looked at changes nothing. Handler then gets the
// value. The spin edit passes Enter on to the dialog, so Enter is taken by
// Bar's event filter first: the commit is kept in Commits for
// CommitOnEnter.
void CommitWhenConfirmed(QObject* Bar, TcrSpinEdit* Edit, const std::function<void(double)>& Handler,
                         QHash<QObject*, std::function<void()>>& Commits);
// For an event filter: Enter pressed in a watched edit runs its commit;
// true when it did.
bool CommitOnEnter(const QHash<QObject*, std::function<void()>>& Commits, QObject* Watched, QEvent* e);
