/*
 * Gives a tree view the look and habits of a two-column property list: names on the left, values
 * edited in place on the right. SetUpPropertyTree prepares the columns and options,
 * OpenEditorsOnFocus keeps an editor open on the focused row, and ApplyEditedValues passes each
 * accepted value on after ComboEditorChoice has turned a combo's text into the data behind it. The
 * rest are helpers for mouse presses, drawing and the Delete key.
 */
#include "kernel/controls/PropertyTree.h"

#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/VTEditors.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

void SetUpPropertyTree(TcrTreeView& Tree)
{
    TVTHeader& header = Tree.Header();
    // Each option set is read, extended and written back, so the options already on stay on.
    TVTHeaderOptions headerOptions = header.Options();
    headerOptions.Include(hoVisible);
    headerOptions.Include(hoColumnResize);
    header.SetOptions(headerOptions);
    const QPair<QString, int> columns[2] = {{QStringLiteral("Vlastnost"), 125}, {QStringLiteral("Hodnota"), 95}};
    for (const auto& [caption, width] : columns) {
        header.Columns().Add();
        TcrTreeViewColumn* column = Tree.Column(header.Columns().Count() - 1);
        column->SetText(caption);
        column->SetWidth(width);
    }
    TStringTreeOptions& options = Tree.TreeOptions();
    TVTStringOptions strings = options.StringOptions();
    strings.Include(toShowStaticText);
    options.SetStringOptions(strings);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toEditable);
    misc.Include(toGridExtensions);
    options.SetMiscOptions(misc);
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toExtendedFocus);
    options.SetSelectionOptions(selection);
}

// Replaces any OnFocusChanged handler the tree had. Both functions are copied into the handlers,
// so whatever they refer to must live as long as these do; Context ends only the expand and
// collapse connections.
void OpenEditorsOnFocus(TcrTreeView& Tree, QObject* Context, const std::function<bool(PVirtualNode)>& Editable,
                        const std::function<bool()>& Busy)
{
    Tree.OnFocusChanged = [Editable, Busy](TCustomVirtualStringTree* Sender, PVirtualNode Node, int) {
        // Busy is asked first, so that nothing is opened while the caller is at work on the tree.
        if (Busy() || !Node || !Editable(Node) || Sender->IsEditing())
            return;
        Sender->SetFocusedColumn(cPropertyValueColumn);
        Sender->EditNode(Node, cPropertyValueColumn);
    };
    TcrTreeView* tree = &Tree;
    const auto reopen = [tree, Editable, Busy] {
        PVirtualNode focused = tree->FocusedNode();
        // Collapsing a parent can leave the focused node out of sight, and FullyVisible keeps an
        // editor from opening there.
        if (Busy() || !focused || tree->IsEditing() || !Editable(focused) || !tree->FullyVisible(focused))
            return;
        tree->SetFocusedColumn(cPropertyValueColumn);
        tree->EditNode(focused, cPropertyValueColumn);
    };
    QObject::connect(&Tree, &QTreeView::expanded, Context, reopen);
    QObject::connect(&Tree, &QTreeView::collapsed, Context, reopen);
    Tree.SetFocusedColumn(cPropertyValueColumn);
}

PVirtualNode PressedValueNode(TcrTreeView& Tree, const QMouseEvent& Event)
{
    if (Event.button() != Qt::LeftButton)
        return nullptr;
    const QModelIndex index = Tree.indexAt(Event.position().toPoint());
    PVirtualNode node = Tree.NodeOf(index);
    // Null for a press on empty ground or in another column, so the caller needs only one test.
    return node && Tree.TreeColumn(index.column()) == cPropertyValueColumn ? node : nullptr;
}

void DrawCellCheck(QPainter& Canvas, const QRect& Cell, bool Checked, QWidget* Widget)
{
    QStyleOptionButton option;
    // The box is 13 pixels square and centred in height: a cell 21 high puts it 4 below the top.
    option.rect = QRect(Cell.left() + 2, Cell.top() + (Cell.height() - 13) / 2, 13, 13);
    option.state = QStyle::State_Enabled | (Checked ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &Canvas, Widget);
}

bool ComboEditorChoice(const IcrVTEditorLink& Link, const QVariant& Edited, QVariant& Value)
{
    Value = Edited;
    if (Link.EditorType() != etComboBox)
        return true;
    auto* combo = static_cast<QComboBox*>(Link.Editor());
    // The item the user stands on decides, not its text: two choices may
    // share a caption, and a caption may itself hold "=".
    const int current = combo->currentIndex();
    // Text that differs from the current item was typed over it, so the item no longer decides.
    if (current >= 0 && combo->currentText() == combo->itemText(current)) {
        Value = combo->itemData(current);
        return true;
    }
    // Typed text is looked up as a "text=text" item: 5 finds "5=5" and yields its data. Without
    // such an item the result is false, and ApplyEditedValues drops the edit.
    const int index = combo->findText(Edited.toString() + QLatin1Char('=') + Edited.toString());
    if (index < 0)
        return false;
    Value = combo->itemData(index);
    return true;
}

void ApplyEditedValues(IcrVTEditorLink& Link, const std::function<void(PVirtualNode, const QVariant&)>& Apply)
{
    Link.SetOnChangeEditedValue([Apply](IcrVTEditorLink& Editor, TCustomVirtualStringTree*, PVirtualNode Edited, int,
                                        const QVariant& Value) {
        QVariant value;
        if (ComboEditorChoice(Editor, Value, value))
            Apply(Edited, value);
    });
}

void HoldDeleteWhileEditing(QAction* DeleteAction, const IcrVTEditorLink& Link, QObject* Context,
                            QMetaObject::Connection& Gone)
{
    const TVTEditorType kind = Link.EditorType();
    // In a text editor Delete must erase characters, so the action gives up its shortcut while one
    // is open. With other editors the key still runs the action.
    const bool text = kind == etEdit || kind == etNumeric || kind == etSpin;
    DeleteAction->setShortcut(text ? QKeySequence() : QKeySequence(Qt::Key_Delete));
    // The caller keeps Gone between calls. Unless the old connection is cut first, the late end of
    // the previous editor would give the shortcut back while a new text editor is open.
    QObject::disconnect(Gone);
    if (QWidget* editor = Link.Editor())
        Gone = QObject::connect(editor, &QObject::destroyed, Context,
                                [DeleteAction] { DeleteAction->setShortcut(QKeySequence(Qt::Key_Delete)); });
}

QIcon LetterIcon(const QString& Letters)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0x1f, 0x3f, 0x6e));
    // With a pen one pixel wide a rectangle of 15 covers pixels 0 to 15, the full edge of the
    // icon.
    p.drawRect(0, 0, 15, 15);
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, Letters);
    return QIcon(pixmap);
}
