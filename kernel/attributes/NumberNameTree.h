#pragma once
// What the dialogs of numbered, named entries of a graphic file (levels,
// themes) share: the tree of a number column and a name column, sorted by
// a header click, with multi-selection; the side buttons with a hint and
// an image; the tree's pop-up items with their keys. Main thread only.
#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPushButton;
class QWidget;
class TcrStatusBar;
class TcrTreeView;

namespace NumberNameTree {
// A read-only list sorted as it changes, with multi-selection by whole rows
// and the right button, and a header with sort marks.
void SetupList(TcrTreeView& Tree);
// Columns "Číslo" (right-aligned) and NameCaption, sorted by the number at
// first; a left click on another header makes it the sort column, and
// Resort runs after it.
void Setup(TcrTreeView& Tree, const QString& NameCaption, int NumberWidth, int NameWidth,
           const std::function<void()>& Resort);
QPushButton* Button(QWidget* Owner, const char* Name, const QString& Hint, int Image);
// An item of Menu, also reachable by its key while the tree has the focus.
QAction* Item(QMenu* Menu, TcrTreeView& Tree, const char* Name, const QString& Caption, const QKeySequence& Key,
              const QString& Hint, const std::function<void()>& Run);
// The dialog's frame around Tree: the side buttons, "OK" (default; the
// caller connects it) and "Návrat" (cancels), the tree's pop-up menu and the
// one-panel status bar, laid out as the dialogs of a graphic file are.
struct TFrame
{
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
    QMenu* Popup = nullptr;
    TcrStatusBar* Status = nullptr;
};
TFrame Arrange(QDialog& Owner, TcrTreeView& Tree, const QList<QPushButton*>& Side);
} // namespace NumberNameTree
