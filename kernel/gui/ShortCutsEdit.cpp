/*
 * Lets the user assign, change, remove and swap keyboard shortcuts in two linked views, an
 * assignment list and an action tree. A shortcut is held twice, in the action's tree node and in
 * its line of the list, and each command must keep the two in step. Loading starts from the
 * registry's defaults and lays the stored differences over them; saving reads the list and writes
 * only what differs from the defaults. Buttons, menu and drag and drop end in the same command
 * methods, which ask the user first and change both views afterwards.
 */
#include "kernel/gui/ShortCutsEdit.h"

#include "kernel/gui/MapGUI.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/forms/InputEditDlg.h"

#include <QAction>
#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString cRoot = QStringLiteral("ShortCuts");
constexpr int cMaxKeyText = 200;

// Texts may carry a percent sign, which the formatting routines would read.
void Warning(const QString& Text) { MessageWarningFmt(QStringLiteral("%s"), {Text}); }

QString Quoted(const QString& Text) { return QLatin1Char('"') + Text + QLatin1Char('"'); }

} // namespace

// Uses Qt's portable form, which does not depend on the platform or the language, so
// TextToShortCut can read the result back.
QString ShortCutText(TShortCut ShortCut)
{
    return ShortCutToKeySequence(ShortCut).toString(QKeySequence::PortableText);
}

TShortCut TextToShortCut(const QString& Text)
{
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return 0;
    return KeySequenceToShortCut(QKeySequence::fromString(text, QKeySequence::PortableText));
}

// Must run after a field changes: sorting by the key column compares the displayed text, not the
// ShortCut field.
void TShortCutItem::Refresh()
{
    setText(0, ShortCutText(ShortCut));
    setText(1, Caption);
    setIcon(1, GuiIcon(ImageIndex));
}

// Orders by the tree's sort column: captions by the rules of the locale, keys as plain text, both
// without regard to case. The cast requires that the list holds nothing but TShortCutItem nodes.
bool TShortCutItem::operator<(const QTreeWidgetItem& Other) const
{
    const auto& other = static_cast<const TShortCutItem&>(Other);
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (column == 1) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator.compare(Caption, other.Caption) < 0;
    }
    return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
}

// Builds the commands first, then the menu and toolbar that share them, then the two trees. The
// action tree is filled last, and the list stays empty until LoadTemplateData runs.
TShortCutsEdi::TShortCutsEdi(QWidget* Owner) : TTemplateDlg(Owner)
{
    setObjectName(QStringLiteral("ShortCutsEdi"));
    setWindowTitle(QStringLiteral("Horké klávesy"));
    resize(760, 520);

    A_Add = new QAction(QStringLiteral("Přidat"), this);
    A_Add->setObjectName(QStringLiteral("A_Add"));
    A_Add->setStatusTip(QStringLiteral("Přidat horkou klávesu"));
    A_Add->setIcon(GuiIcon(132));
    A_Edit = new QAction(QStringLiteral("Změnit"), this);
    A_Edit->setObjectName(QStringLiteral("A_Edit"));
    A_Edit->setStatusTip(QStringLiteral("Změnit horkou klávesu"));
    A_Edit->setIcon(GuiIcon(133));
    A_Delete = new QAction(QStringLiteral("Odebrat"), this);
    A_Delete->setObjectName(QStringLiteral("A_Delete"));
    A_Delete->setStatusTip(QStringLiteral("Odebrat horkou klávesu"));
    A_Delete->setIcon(GuiIcon(134));
    A_Delete->setShortcut(QKeySequence(Qt::Key_Delete));
    // Limits the Delete key to widgets that hold the action and to their children, so that it does
    // not act in the whole window.
    A_Delete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    for (QAction* a : {A_Add, A_Edit, A_Delete})
        a->setToolTip(a->statusTip());
    connect(A_Add, &QAction::triggered, this, &TShortCutsEdi::AddClick);
    connect(A_Edit, &QAction::triggered, this, &TShortCutsEdi::EditClick);
    connect(A_Delete, &QAction::triggered, this, &TShortCutsEdi::DeleteClick);

    ShortCutMnu = MainMnu->addMenu(QStringLiteral("Horká klávesa"));
    ShortCutMnu->setObjectName(QStringLiteral("ShortCutMnu"));
    ShortCutMnu->addActions({A_Add, A_Edit, A_Delete});

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(ClientArea());
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->addActions({A_Add, A_Edit, A_Delete});
    layout->addWidget(ToolBar);
    auto* trees = new QHBoxLayout();
    layout->addLayout(trees, 1);

    // The list on the left takes actions from the tree and swaps its own
    // lines.
    auto* list = new TEditorDragTree(this, true);
    ShortCutList = list;
    ShortCutList->setObjectName(QStringLiteral("ShortCutList"));
    ShortCutList->setHeaderLabels({QStringLiteral("Klávesy"), QStringLiteral("Akce")});
    ShortCutList->setRootIsDecorated(false);
    ShortCutList->header()->setSectionsClickable(true);
    ShortCutList->header()->setSortIndicatorShown(true);
    ShortCutList->header()->setSortIndicator(0, Qt::AscendingOrder);
    // Makes the Delete key work while the list has the focus.
    ShortCutList->addAction(A_Delete);
    connect(ShortCutList->header(), &QHeaderView::sectionClicked, this, [this](int Column) {
        // Sets the indicator back to ascending on each click, because SortList sorts in that
        // direction whichever column is chosen.
        ShortCutList->header()->setSortIndicator(Column, Qt::AscendingOrder);
        SortList();
    });
    auto* actions = new TActionSourceTree(this);
    // An action that already has a shortcut cannot be dragged to the list, since it may have only
    // one line there.
    actions->CanDrag = [](const TActionTreeItem& Node) { return Node.ShortCut == 0; };
    actions->Partner = ShortCutList;
    // Dropping a line of the list on the action tree removes the assignment, after the same
    // question as the Delete command.
    actions->OnPartnerDrop = [this](QTreeWidgetItem*, TBarDropPlace) { DeleteClick(); };
    ActionTree = actions;
    list->Partner = ActionTree;
    // The place of the drop does not matter: the new line goes where the sorting puts it. The
    // action is taken from the tree's current node, and the test is the one UpdateControls uses to
    // enable Add.
    list->OnPartnerDrop = [this](QTreeWidgetItem*, TBarDropPlace) {
        auto* node = static_cast<TActionTreeItem*>(ActionTree->currentItem());
        if (node && !node->IsCategory() && node->ShortCut == 0)
            AddClick();
    };
    // A line dropped on another line of the list exchanges the actions of the two.
    list->OnOwnDrop = [this](QTreeWidgetItem* Target, TBarDropPlace) {
        SwapAssignments(static_cast<TShortCutItem*>(ShortCutList->currentItem()), static_cast<TShortCutItem*>(Target));
    };
    ActionTree->setObjectName(QStringLiteral("ActionTree"));
    ActionTree->setHeaderLabels({QStringLiteral("Akce"), QStringLiteral("Klávesa")});
    trees->addWidget(ShortCutList, 1);
    trees->addWidget(ActionTree, 1);
    for (QTreeWidget* tree : {ShortCutList, ActionTree})
        connect(tree, &QTreeWidget::currentItemChanged, this, &TShortCutsEdi::UpdateControls);
    connect(ShortCutList, &QTreeWidget::itemDoubleClicked, this, &TShortCutsEdi::EditClick);

    // Without a GUI registry the action tree stays empty, and there is nothing to assign.
    if (TMapGUI* gui = MapGUI())
        FillActionTree(ActionTree, gui->Actions());
    UpdateControls();
}

TShortCutsEdi::~TShortCutsEdi() = default;

// Goes through the action nodes and gives each its default shortcut, or the stored one when the
// text has an element of its name. Empty or unreadable text therefore yields the defaults. A
// stored 0 removes a default: the action then gets no line in the list.
void TShortCutsEdi::LoadTemplateData(const QString& Data)
{
    ShortCutList->clear();
    TXmlDocument doc;
    IXmlNodePtr root;
    if (!Data.isEmpty() && doc.LoadFromXml(Data))
        root = doc.DocumentElement();
    const TMapGUI* gui = MapGUI();
    for (TActionTreeItem* node : ActionNodes(ActionTree)) {
        TShortCut key = gui ? gui->DefaultShortCut(node->Name) : 0;
        if (root)
            if (const IXmlNodePtr stored = root->Find(node->Name)) {
                bool ok = false;
                const int value = stored->Value().toInt(&ok);
                // Anything that is not a number from 0 to 65535 is ignored, and the action keeps
                // its default.
                if (ok && value >= 0 && value <= 0xFFFF)
                    key = TShortCut(value);
            }
        // Has to come before AddAssignment, which copies the shortcut out of the node.
        SetActionShortCut(node->Name, key);
        if (key != 0)
            AddAssignment(*node);
    }
    SortList();
    UpdateControls();
}

void TShortCutsEdi::GetTemplateData(QString& Data)
{
    TXmlDocument doc(cRoot);
    const IXmlNodePtr root = doc.DocumentElement();
    const TMapGUI* gui = MapGUI();
    if (gui) {
        const TMapActions& actions = const_cast<TMapGUI*>(gui)->Actions();
        for (int i = 0; i < actions.Count(); ++i) {
            const QAction* action = actions.Action(i);
            if (!action)
                continue;
            const TShortCutItem* assigned = AssignmentOf(action->objectName());
            // An action without a line counts as 0. If its default is a real key, the 0 differs
            // from it and is written, which is how a removed default survives the next load.
            const TShortCut key = assigned ? assigned->ShortCut : 0;
            if (key != gui->DefaultShortCut(action->objectName()))
                root->WriteInteger(action->objectName(), key);
        }
    }
    doc.SaveToXml(Data);
}

void TShortCutsEdi::UpdateCaption()
{
    setWindowTitle(FTemplateName.isEmpty() ? QStringLiteral("Editace horkých kláves")
                                           : TemplateEditorCaption(FTemplateAccess, FTemplateName,
                                                                   QStringLiteral("horkých kláves")));
}

// Add needs an action without a shortcut, while Edit and Delete need a current line in the list.
// The commands also call this themselves, because a shortcut can change without the current node
// changing.
void TShortCutsEdi::UpdateControls()
{
    const auto* node = static_cast<TActionTreeItem*>(ActionTree->currentItem());
    A_Add->setEnabled(node && !node->IsCategory() && node->ShortCut == 0);
    const bool assigned = FocusedAssignment() != nullptr;
    A_Edit->setEnabled(assigned);
    A_Delete->setEnabled(assigned);
}

TShortCutItem* TShortCutsEdi::FocusedAssignment() const
{
    return static_cast<TShortCutItem*>(ShortCutList->currentItem());
}

// Returns the lines in their displayed order as a separate list. The nodes still belong to the
// tree, so the pointers are good only until a line is deleted.
QList<TShortCutItem*> TShortCutsEdi::Assignments() const
{
    QList<TShortCutItem*> items;
    for (int i = 0; i < ShortCutList->topLevelItemCount(); ++i)
        items << static_cast<TShortCutItem*>(ShortCutList->topLevelItem(i));
    return items;
}

TShortCutItem* TShortCutsEdi::AssignmentOf(const QString& Name) const
{
    for (TShortCutItem* item : Assignments())
        if (item->Name.compare(Name, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

TActionTreeItem* TShortCutsEdi::ActionNode(const QString& Name) const
{
    for (TActionTreeItem* node : ActionNodes(ActionTree))
        if (node->Name.compare(Name, Qt::CaseInsensitive) == 0)
            return node;
    return nullptr;
}

// Updates the action tree's side alone; the caller takes care of the line in the list. A name
// without a node is passed over.
void TShortCutsEdi::SetActionShortCut(const QString& Name, TShortCut ShortCut)
{
    if (TActionTreeItem* node = ActionNode(Name)) {
        node->ShortCut = ShortCut;
        node->setText(1, ShortCutText(ShortCut));
    }
}

void TShortCutsEdi::SortList()
{
    ShortCutList->sortItems(ShortCutList->header()->sortIndicatorSection(), Qt::AscendingOrder);
}

// Builds the line from the node's present fields and hands it to the list, which owns it from then
// on. It is appended at the end, so callers sort afterwards.
TShortCutItem* TShortCutsEdi::AddAssignment(const TActionTreeItem& Node)
{
    auto* item = new TShortCutItem();
    item->ShortCut = Node.ShortCut;
    item->Caption = Node.CategoryPath + QStringLiteral(" - ") + Node.Caption;
    item->Name = Node.Name;
    item->ImageIndex = Node.ImageIndex;
    // Lines must be both draggable and droppable, as swapping drags one onto another.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    item->Refresh();
    ShortCutList->addTopLevelItem(item);
    return item;
}

// Asks once for each other line that holds Key and stops at the first refusal; with two such lines
// the user has to agree twice. Except is the line being edited: it is left out of the search, and
// its presence turns the question from adding to changing.
bool TShortCutsEdi::ConfirmShared(TShortCut Key, const TShortCutItem* Except, const QString& Prefix,
                                  const QString& Verb)
{
    for (const TShortCutItem* other : Assignments())
        if (other != Except && other->ShortCut == Key &&
            !EditorQuestion(Prefix + QStringLiteral(" je již použita ") + Verb + other->Caption +
                      QStringLiteral(".<br> Přesto ") + (Except ? QStringLiteral("změnit?") : QStringLiteral("přidat?"))))
            return false;
    return true;
}

// All checks and questions come before the first change, so a refusal or a cancelled input leaves
// both views as they were.
void TShortCutsEdi::AddClick()
{
    auto* node = static_cast<TActionTreeItem*>(ActionTree->currentItem());
    if (!node)
        return;
    if (node->IsCategory()) {
        Warning(QStringLiteral("Vyberte akci v pravé polovině okna!"));
        return;
    }
    // Keeps the rule of at most one line per action, on which AssignmentOf relies when it returns
    // the first match.
    if (AssignmentOf(node->Name)) {
        Warning(QStringLiteral("K akci ") + node->Name + QStringLiteral(" je již přiřazena horká klávesa!"));
        return;
    }
    QString text;
    if (!TInputEditDlg::Execute(QStringLiteral("Přidat horkou klávesu"), QStringLiteral("klávesa"), 150, text,
                                cMaxKeyText, 0))
        return;
    const TShortCut key = TextToShortCut(text);
    if (key == 0) {
        Warning(QStringLiteral("Klávesa ") + Quoted(text) + QStringLiteral(" nenalezena!"));
        return;
    }
    if (!ConfirmShared(key, nullptr, QStringLiteral("Klávesa ") + Quoted(text), QStringLiteral("u akce ")))
        return;
    // The node is set first because AddAssignment takes the key from it.
    node->ShortCut = key;
    node->setText(1, ShortCutText(key));
    TShortCutItem* item = AddAssignment(*node);
    SortList();
    ShortCutList->setCurrentItem(item);
    item->setSelected(true);
    UpdateControls();
}

void TShortCutsEdi::EditClick()
{
    TShortCutItem* item = FocusedAssignment();
    if (!item)
        return;
    // The input starts with the present shortcut, so the user corrects it and does not type it
    // anew.
    QString text = ShortCutText(item->ShortCut);
    if (!TInputEditDlg::Execute(QStringLiteral("Zěna horké klávesy"), QStringLiteral("klávesa"), 150, text,
                                cMaxKeyText, 0))
        return;
    const TShortCut key = TextToShortCut(text);
    if (key == 0) {
        Warning(QStringLiteral("Zklávesa ") + Quoted(text) + QStringLiteral(" nenalezena!"));
        return;
    }
    // Passing the item itself means that confirming an unchanged key does not report a clash with
    // its own line.
    if (!ConfirmShared(key, item, QStringLiteral("Zklávesa ") + Quoted(text), QStringLiteral("v akci ")))
        return;
    item->ShortCut = key;
    // Renews the displayed text before the sort, which compares it.
    item->Refresh();
    SortList();
    SetActionShortCut(item->Name, key);
    UpdateControls();
}

// Clears the action's shortcut in the tree and removes its line, then moves to a neighbouring line
// so that the command can be repeated.
void TShortCutsEdi::DeleteClick()
{
    TShortCutItem* item = FocusedAssignment();
    if (!item)
        return;
    if (!EditorQuestion(QStringLiteral("Odebrat horkou klávesu ") + ShortCutText(item->ShortCut) +
                  QStringLiteral(" z akce ") + item->Caption + QLatin1Char('?')))
        return;
    SetActionShortCut(item->Name, 0);
    // The row has to be read while the item is still in the list; deleting a tree item also takes
    // it out of its tree.
    const int row = ShortCutList->indexOfTopLevelItem(item);
    delete item;
    const int count = ShortCutList->topLevelItemCount();
    // Selects the line that moved up into the freed row, or the new last one. With five lines,
    // deleting row 4 leaves four, and qMin(4, 3) gives row 3; deleting row 1 stays on row 1.
    ShortCutList->setCurrentItem(count == 0 ? nullptr : ShortCutList->topLevelItem(qMin(row, count - 1)));
    UpdateControls();
}

void TShortCutsEdi::SwapAssignments(TShortCutItem* From, TShortCutItem* To)
{
    // A drop beside the lines or on the dragged line itself does nothing.
    if (!From || !To || From == To)
        return;
    if (!EditorQuestion(QStringLiteral("Prohodit horké klávesy u akcí ") + From->Caption + QStringLiteral(" a ") +
                  To->Caption + QLatin1Char('?')))
        return;
    // Exchanges everything except the key. If Ctrl+S stood for saving and Ctrl+P for printing,
    // Ctrl+S now prints and Ctrl+P saves.
    std::swap(From->Caption, To->Caption);
    std::swap(From->Name, To->Name);
    std::swap(From->ImageIndex, To->ImageIndex);
    From->Refresh();
    To->Refresh();
    // The names have already changed places, so each of these calls gives an action the key of the
    // line it now stands on.
    SetActionShortCut(From->Name, From->ShortCut);
    SetActionShortCut(To->Name, To->ShortCut);
    // Needed because the captions have moved, which alters the order when the list is sorted by
    // action.
    SortList();
    UpdateControls();
}
