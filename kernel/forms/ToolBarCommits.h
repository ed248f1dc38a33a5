#pragma once
// Spin edits of tool bars whose value counts once the user confirms it, so
// that typing a number records one step, not one per key. Main thread only.
#include <QHash>

#include <functional>

class QEvent;
class QObject;
class TcrSpinEdit;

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
