#pragma once
// What the dialogs of numbered, named entries of a graphic file (levels,
// themes) share: the tree of a number column and a name column, sorted by
// a header click, with multi-selection; the side buttons with a hint and
// an image; the tree's pop-up items with their keys. Main thread only.
#include "kernel/base/CommonTypes.h"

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
struct TVirtualNode;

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

// What a node of a tree of groups and levels carries: its kind, its own
// name (the last part of its full name) and its number.
struct TLevelNode
{
    TTreeLevel Kind = Level;
    QString Name;
    int Number = 0;
};

// A tree of groups (folders) and levels (leaves) whose full names are the
// paths of names joined by "\": the look, the lookups and the edits that
// the levels dialogs share. Groups are bold and come before levels in
// either sort order.
class TLevelTree
{
public:
    explicit TLevelTree(TcrTreeView& Tree) : FTree(Tree) {}

    // Tree lines, buttons and the drop mark; the texts (NumberText for the
    // number column), the node names of the incremental search, the order
    // and dragging.
    void Install(const std::function<QString(int Number)>& NumberText);
    TLevelNode* Data(TVirtualNode* Node) const;
    // The names of the node's ancestors and its own joined by "\".
    QString FullName(TVirtualNode* Node) const;
    // The first node of that kind and number in tree order; null when none.
    TVirtualNode* Find(TTreeLevel Kind, int Number) const;
    // One more than the largest number of that kind, at least 1.
    int LastNumber(TTreeLevel Kind) const;
    int LevelCount() const;
    TVirtualNode* Add(TVirtualNode* Parent, TTreeLevel Kind, const QString& Name, int Number);
    // Where a new node goes: under the first selected group, beside the
    // first selected level, else at the top.
    TVirtualNode* InsertParent() const;
    void SelectOnly(TVirtualNode* Node);
    // The question before deleting the selection; empty when nothing is
    // selected.
    QString DeleteQuestion() const;
    // Deletes the selected nodes with everything below them.
    void DeleteSelected();
    // One selected node, or several that are all levels.
    bool DragAllowed() const;
    // Onto a level, or above or below a node: after the target; onto a
    // group or empty space (null): its last children. Then re-sorted.
    void Drop(TVirtualNode* Target, int Mode);
    // By the sort column (the number when none was chosen).
    void Resort();
    // The first node with a later sibling of the same name (case ignored;
    // of the same kind with SameKindOnly); that sibling, or null.
    TVirtualNode* RepeatedName(bool SameKindOnly) const;

private:
    TcrTreeView& FTree;
};
} // namespace NumberNameTree
