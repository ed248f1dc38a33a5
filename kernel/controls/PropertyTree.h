#pragma once
// What the designers' property lists share: the two-column tree of
// properties and values ("Vlastnost", "Hodnota") whose value cells open an
// in-place editor when the focus reaches them, a check box painted in a
// Boolean cell, the choice a combo-box editor made, the Delete key left to
// an open text editor, and the small lettered pictures of the palettes.
// Main thread only.
#include "kernel/controls/VirtualTree.h"

#include <QIcon>
#include <functional>

class QAction;
class QMouseEvent;
class QPainter;
class TcrTreeView;
class IcrVTEditorLink;

inline constexpr int cPropertyCaptionColumn = 0;
inline constexpr int cPropertyValueColumn = 1;

// The columns and options of a property list.
void SetUpPropertyTree(TcrTreeView& Tree);
// Opens the editor of the focused node in the value column when the focus
// moves to a node, and again when a group opens or closes while the node
// stays visible. Editable tells which nodes have an editor; nothing opens
// while Busy answers true (the list being rebuilt).
void OpenEditorsOnFocus(TcrTreeView& Tree, QObject* Context, const std::function<bool(PVirtualNode)>& Editable,
                        const std::function<bool()>& Busy);
// The node whose value cell a left press hit; null for any other press.
PVirtualNode PressedValueNode(TcrTreeView& Tree, const QMouseEvent& Event);
// A check box in a cell, as a Boolean value shows.
void DrawCellCheck(QPainter& Canvas, const QRect& Cell, bool Checked, QWidget* Widget);
// The value a combo-box editor stands for: the item data of the item whose
// text is the edited text (items are "text=text"); false when none is.
bool ComboEditorChoice(const IcrVTEditorLink& Link, const QVariant& Edited, QVariant& Value);
// Hands every value the editor accepts to Apply, a combo box's as its
// choice (a text that is none of its items is dropped).
void ApplyEditedValues(IcrVTEditorLink& Link, const std::function<void(PVirtualNode, const QVariant&)>& Apply);
// While a text, numeric or spin editor is open, Delete edits its text
// instead of triggering DeleteAction; the key comes back when the editor
// goes. Gone holds the watch on the open editor.
void HoldDeleteWhileEditing(QAction* DeleteAction, const IcrVTEditorLink& Link, QObject* Context,
                            QMetaObject::Connection& Gone);
// A palette picture: letters in a framed square of 16 pixels.
QIcon LetterIcon(const QString& Letters);
