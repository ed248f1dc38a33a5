/*
 * Edits a template of tool bars as a tree of TBarItem nodes and converts that tree to and from
 * XML. LoadTemplateData rebuilds the tree from the text and GetTemplateData writes it back; in
 * between, the tree holds the edited state. Commands act on the focused node of ToolBarTree, while
 * drops arrive through the handlers set in the constructor and end in MoveNode, DropAction or
 * Remove. A change to a node's fields shows only after Refresh, and a completed insertion, move or
 * removal ends in Focus, which also updates the commands.
 */
#include "kernel/gui/CustomToolBarsEdit.h"

#include "kernel/gui/MapGUI.h"
#include "kernel/gui/TbCustom.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

const QString cRoot = QStringLiteral("CustomToolbars");
constexpr int cMaxText = 200;
constexpr int cSubmenuImage = 524;
constexpr int cSeparatorImage = 525;
constexpr int cTextImage = 526;

// The array is indexed by the kind's value, so its order must match TBarItemKind. The strings are
// also the element names in stored templates: changing one makes KindOf miss the elements written
// before.
const QString& KindName(TBarItemKind Kind)
{
    static const QString names[] = {QStringLiteral("toolbar"), QStringLiteral("submenu"), QStringLiteral("action"),
                                    QStringLiteral("separator"), QStringLiteral("text")};
    return names[Kind];
}

// The reverse of KindName, by exact, case-sensitive match. Kind is left untouched on false, so
// read it only after true. The loop relies on bikToolbar being the first kind and bikText the
// last.
bool KindOf(const QString& Name, TBarItemKind& Kind)
{
    for (uint8_t k = bikToolbar; k <= bikText; ++k)
        if (Name == KindName(TBarItemKind(k))) {
            Kind = TBarItemKind(k);
            return true;
        }
    return false;
}

// A node read from the text, with the editor's defaults.
TBarItem* NodeFromXml(TBarItemKind Kind, const IXmlNodePtr& Xml)
{
    const QString unknown = QStringLiteral("???");
    auto* node = new TBarItem(Kind);
    switch (Kind) {
    case bikToolbar:
        node->Caption = CustomBarAttribute(Xml, QStringLiteral("Caption"), unknown);
        node->Name = CustomBarAttribute(Xml, QStringLiteral("Name"), QString());
        node->ImageIndex = CustomBarImageAttribute(Xml, CustomToolBarImage);
        break;
    case bikSubmenu:
        node->Caption = CustomBarAttribute(Xml, QStringLiteral("Caption"), unknown);
        node->Hint = CustomBarAttribute(Xml, QStringLiteral("Hint"), unknown);
        node->ImageIndex = CustomBarImageAttribute(Xml, cSubmenuImage);
        break;
    case bikAction:
        node->Caption = CustomBarAttribute(Xml, QStringLiteral("Caption"), unknown);
        node->Hint = CustomBarAttribute(Xml, QStringLiteral("Hint"), unknown);
        node->Name = CustomBarAttribute(Xml, QStringLiteral("Name"), QString());
        // An action without an image keeps -1 here and is stored with it again; only the display
        // substitutes another image, in TreeImage.
        node->ImageIndex = CustomBarImageAttribute(Xml, -1);
        break;
    case bikSeparator:
        node->ImageIndex = cSeparatorImage;
        break;
    case bikText:
        node->Caption = CustomBarAttribute(Xml, QStringLiteral("Caption"), unknown);
        node->ImageIndex = cTextImage;
        break;
    }
    // Must come after the fields are set, since it copies them into what the tree shows.
    node->Refresh();
    return node;
}

void LoadNodes(const IXmlNodePtr& Xml, QTreeWidget* Tree, QTreeWidgetItem* Parent)
{
    for (int i = 0; i < Xml->ChildCount(); ++i) {
        const IXmlNodePtr child = Xml->GetChildNodes(i);
        if (!child)
            continue;
        TBarItemKind kind;
        QTreeWidgetItem* under = Parent;
        if (KindOf(child->Name(), kind)) {
            TBarItem* node = NodeFromXml(kind, child);
            // A null Parent means the top level, whatever the kind, so after loading the top level
            // can hold nodes other than tool bars.
            if (Parent)
                Parent->addChild(node);
            else
                Tree->addTopLevelItem(node);
            under = node;
        }
        LoadNodes(child, Tree, under);
    }
}

// Writes Node and then its subtree, in tree order. Only the attributes listed for the kind are
// kept, so a hint on a tool bar or an image on a text would not survive storing. When no element
// can be made, the whole subtree is left out.
void StoreNode(const TBarItem* Node, const IXmlNodePtr& Parent)
{
    const IXmlNodePtr xml = Parent->Write(KindName(Node->Kind), QVariant());
    if (!xml)
        return;
    const auto set = [&](const char* Name, const QVariant& Value) { xml->SetAttributes(QLatin1String(Name), Value); };
    switch (Node->Kind) {
    case bikToolbar:
        set("Caption", Node->Caption);
        set("Name", Node->Name);
        set("ImageIndex", Node->ImageIndex);
        break;
    case bikSubmenu:
        set("Caption", Node->Caption);
        set("Hint", Node->Hint);
        set("ImageIndex", Node->ImageIndex);
        break;
    case bikAction:
        set("Caption", Node->Caption);
        set("Hint", Node->Hint);
        set("Name", Node->Name);
        set("ImageIndex", Node->ImageIndex);
        break;
    case bikSeparator:
        break;
    case bikText:
        set("Caption", Node->Caption);
        break;
    }
    for (int i = 0; i < Node->childCount(); ++i)
        StoreNode(static_cast<const TBarItem*>(Node->child(i)), xml);
}

// Item counts as within itself, which lets MoveNode refuse a drop of a node on itself with the
// same test.
bool IsWithin(const QTreeWidgetItem* Item, const QTreeWidgetItem* Ancestor)
{
    for (const QTreeWidgetItem* p = Item; p; p = p->parent())
        if (p == Ancestor)
            return true;
    return false;
}

// The index of Item among its siblings.
int IndexOf(const QTreeWidgetItem* Item)
{
    if (QTreeWidgetItem* parent = Item->parent())
        return parent->indexOfChild(const_cast<QTreeWidgetItem*>(Item));
    // A node without a parent must sit in a tree here, because treeWidget() is null for a detached
    // one. The const_cast only satisfies Qt's signature; the lookup changes nothing.
    return Item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(Item));
}

// Takes Item out with its children and without deleting it. Until it is inserted again no tree
// owns it, so each caller has to place it.
void Detach(QTreeWidgetItem* Item)
{
    if (QTreeWidgetItem* parent = Item->parent())
        parent->removeChild(Item);
    else if (QTreeWidget* tree = Item->treeWidget())
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(Item));
}

// Puts a detached Item among the siblings of Sibling, before or after it.
void PlaceBeside(QTreeWidget* Tree, QTreeWidgetItem* Item, QTreeWidgetItem* Sibling, bool After)
{
    // The index is right only because Item is already detached. Moving A behind C in A, B, C: with
    // A out, C is at 1, so A goes in at 2 and the result is B, C, A. Counted before detaching, the
    // index would be 3, past the end.
    const int index = IndexOf(Sibling) + (After ? 1 : 0);
    if (QTreeWidgetItem* parent = Sibling->parent())
        parent->insertChild(index, Item);
    else
        Tree->insertTopLevelItem(index, Item);
}

} // namespace

// Division rounded up: exactly one full row of images gives 1, one image more gives 2. The test
// for zero is needed because the formula alone would give a row for an empty list.
int IconPaletteRows(int ImageCount) { return ImageCount > 0 ? (ImageCount - 1) / IconPaletteColumns + 1 : 0; }

// The image to show, as opposed to the one stored: ImageIndex itself stays as it is. A tool bar or
// submenu with -1 passes it on, and GuiIcon then returns a null icon.
int TBarItem::TreeImage() const
{
    if (Kind == bikSeparator)
        return cSeparatorImage;
    if (Kind == bikText)
        return cTextImage;
    if (Kind == bikAction && ImageIndex < 0)
        return MissingActionImage;
    return ImageIndex;
}

void TBarItem::Refresh()
{
    setText(0, Kind == bikSeparator ? QStringLiteral("-") : Caption);
    setIcon(0, GuiIcon(TreeImage()));
    setToolTip(0, Hint);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // Only rows of these kinds take a dropped node in as a child.
    if (Kind == bikToolbar || Kind == bikSubmenu)
        flags |= Qt::ItemIsDropEnabled;
    setFlags(flags);
}

// The commands and buttons are created before the trees are connected, because currentItemChanged
// runs UpdateControls, which uses them all. The action tree is filled once, here, so actions
// registered later do not appear in an open editor.
TCustomToolBarsEdi::TCustomToolBarsEdi(QWidget* Owner) : TTemplateDlg(Owner)
{
    setObjectName(QStringLiteral("CustomToolBarsEdi"));
    resize(760, 520);
    // The dialog owns the actions made here. An empty hint falls back to the caption for the tool
    // tip, and a negative image leaves the action without an icon.
    const auto command = [this](const char* Name, const QString& Caption, const QString& Hint, int Image) {
        auto* a = new QAction(Caption, this);
        a->setObjectName(QLatin1String(Name));
        a->setStatusTip(Hint);
        a->setToolTip(Hint.isEmpty() ? Caption : Hint);
        if (Image >= 0)
            a->setIcon(GuiIcon(Image));
        return a;
    };
    A_AddToolbar = command("A_AddToolbar", QStringLiteral("Nástrovový panel"), QStringLiteral("Přidat nástrojový panel"),
                           CustomToolBarImage);
    A_AddSubmenu = command("A_AddSubmenu", QStringLiteral("Skupina"), QStringLiteral("Přidat skupinu akcí"),
                           cSubmenuImage);
    A_AddSeparator = command("A_AddSeparator", QStringLiteral("Oddělovač"), QString(), cSeparatorImage);
    A_AddLabel = command("A_AddLabel", QStringLiteral("Popiska"), QStringLiteral("Přidat popisku"), -1);
    A_Delete = command("A_Delete", QStringLiteral("Odebrat"), QStringLiteral("Odebrat vybranou položku"), -1);
    A_IconDelete = command("A_IconDelete", QStringLiteral("Odebrání ikony"), QStringLiteral("Odebere ikonu akce"), -1);
    A_Rename = command("A_Rename", QStringLiteral("Přejmenování"), QStringLiteral("Přejmenování vybrané položky"), -1);
    connect(A_AddToolbar, &QAction::triggered, this, [this] {
        // The chosen command becomes the button's default before it runs, so the next plain click
        // repeats it even if the user cancels the caption dialog.
        UseAddCommand(A_AddToolbar);
        AddToolbarClick();
    });
    connect(A_AddSubmenu, &QAction::triggered, this, [this] {
        UseAddCommand(A_AddSubmenu);
        AddSubmenuClick();
    });
    connect(A_AddSeparator, &QAction::triggered, this, [this] {
        UseAddCommand(A_AddSeparator);
        AddSeparatorClick();
    });
    connect(A_AddLabel, &QAction::triggered, this, [this] {
        UseAddCommand(A_AddLabel);
        AddLabelClick();
    });
    connect(A_Delete, &QAction::triggered, this, &TCustomToolBarsEdi::DeleteClick);
    connect(A_IconDelete, &QAction::triggered, this, &TCustomToolBarsEdi::IconDeleteClick);
    connect(A_Rename, &QAction::triggered, this, &TCustomToolBarsEdi::RenameClick);

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(ClientArea());
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    layout->addWidget(ToolBar);

    AddBtn = new QToolButton(ToolBar);
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    AddBtn->setToolTip(QStringLiteral("Přidat nový nástrojový panel"));
    AddBtn->setPopupMode(QToolButton::MenuButtonPopup);
    auto* addMenu = new QMenu(AddBtn);
    addMenu->addActions({A_AddToolbar, A_AddSubmenu, A_AddSeparator, A_AddLabel});
    AddBtn->setMenu(addMenu);
    AddBtn->setDefaultAction(A_AddToolbar);
    AddBtn->setShortcut(QKeySequence(Qt::Key_Insert));
    ToolBar->addWidget(AddBtn);
    ToolBar->addActions({A_Delete, A_Rename});

    IconBtn = new QToolButton(ToolBar);
    IconBtn->setObjectName(QStringLiteral("IconBtn"));
    IconBtn->setToolTip(QStringLiteral("Ikona"));
    IconBtn->setText(QStringLiteral("Ikona"));
    IconBtn->setPopupMode(QToolButton::InstantPopup);
    auto* iconMenu = new QMenu(IconBtn);
    IconPalette = new QTableWidget(iconMenu);
    IconPalette->setObjectName(QStringLiteral("IconPalette"));
    IconPalette->horizontalHeader()->hide();
    IconPalette->verticalHeader()->hide();
    IconPalette->setEditTriggers(QAbstractItemView::NoEditTriggers);
    IconPalette->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* paletteItem = new QWidgetAction(iconMenu);
    paletteItem->setDefaultWidget(IconPalette);
    iconMenu->addAction(paletteItem);
    iconMenu->addAction(A_IconDelete);
    IconBtn->setMenu(iconMenu);
    connect(iconMenu, &QMenu::aboutToShow, this, &TCustomToolBarsEdi::ShowPalette);
    connect(IconPalette, &QTableWidget::cellClicked, this, [this, iconMenu](int Row, int Column) {
        // The inverse of how the palette is filled below, where image i sits at row i /
        // IconPaletteColumns and column i % IconPaletteColumns.
        SetFocusedImage(Column + Row * IconPaletteColumns);
        // A click inside the embedded table does not close the menu by itself.
        iconMenu->close();
    });
    ToolBar->addWidget(IconBtn);

    auto* trees = new QHBoxLayout();
    layout->addLayout(trees, 1);
    // The tool-bar tree: its nodes move within it, actions come from the
    // action tree.
    auto* bars = new TEditorDragTree(this, true);
    ToolBarTree = bars;
    ToolBarTree->setObjectName(QStringLiteral("ToolBarTree"));
    ToolBarTree->setHeaderHidden(true);
    auto* actions = new TActionSourceTree(this);
    actions->Partner = ToolBarTree;
    // Dragging a node out onto the action tree removes it, so target and place do not matter. The
    // dragged node is the focused one, as a drag starts from the current row.
    actions->OnPartnerDrop = [this](QTreeWidgetItem*, TBarDropPlace) { Remove(FocusedNode()); };
    ActionTree = actions;
    bars->Partner = ActionTree;
    bars->OnOwnDrop = [this](QTreeWidgetItem* Target, TBarDropPlace Place) {
        MoveNode(FocusedNode(), static_cast<TBarItem*>(Target), Place);
    };
    bars->OnPartnerDrop = [this](QTreeWidgetItem* Target, TBarDropPlace Place) {
        // The action tree keeps its node: DropAction builds a new TBarItem from it.
        DropAction(static_cast<TActionTreeItem*>(ActionTree->currentItem()), static_cast<TBarItem*>(Target), Place);
    };
    ActionTree->setObjectName(QStringLiteral("ActionTree"));
    ActionTree->setHeaderHidden(true);
    trees->addWidget(ToolBarTree, 1);
    trees->addWidget(ActionTree, 1);
    connect(ToolBarTree, &QTreeWidget::currentItemChanged, this, &TCustomToolBarsEdi::UpdateControls);

    // The palette's cells: every image of the program's list.
    const TAplikRes* res = AplikRes();
    // Without the program's resources the palette has no rows.
    const int images = res ? res->ImagesGUI.ImageCount() : 0;
    IconPalette->setColumnCount(IconPaletteColumns);
    IconPalette->setRowCount(IconPaletteRows(images));
    for (int i = 0; i < images; ++i) {
        auto* cell = new QTableWidgetItem(GuiIcon(i), QString());
        cell->setToolTip(QString::number(i));
        IconPalette->setItem(i / IconPaletteColumns, i % IconPaletteColumns, cell);
    }
    IconPalette->resizeColumnsToContents();
    IconPalette->resizeRowsToContents();

    // Without the GUI registry the action tree stays empty, while loaded bars can still be edited.
    if (TMapGUI* gui = MapGUI())
        FillActionTree(ActionTree, gui->Actions());
    UpdateControls();
}

TCustomToolBarsEdi::~TCustomToolBarsEdi() = default;

// The tree is cleared first, so empty or unreadable text leaves an empty template and reports no
// error.
void TCustomToolBarsEdi::LoadTemplateData(const QString& Data)
{
    ToolBarTree->clear();
    TXmlDocument doc;
    if (!Data.isEmpty() && doc.LoadFromXml(Data) && doc.DocumentElement()) {
        // The root itself is no node; nor is any element of another name,
        // whose children go under the nearest enclosing node.
        LoadNodes(doc.DocumentElement(), ToolBarTree, nullptr);
    }
    ToolBarTree->expandAll();
    UpdateControls();
}

// Writes just what the tree holds, so elements that loading passed over are not in the new text.
// The root gets the name in cRoot, which loading does not check.
void TCustomToolBarsEdi::GetTemplateData(QString& Data)
{
    TXmlDocument doc(cRoot);
    for (int i = 0; i < ToolBarTree->topLevelItemCount(); ++i)
        StoreNode(static_cast<TBarItem*>(ToolBarTree->topLevelItem(i)), doc.DocumentElement());
    doc.SaveToXml(Data);
}

void TCustomToolBarsEdi::UpdateCaption()
{
    setWindowTitle(FTemplateName.isEmpty() ? QStringLiteral("Úprava uživatelských nástrojových panelů")
                                           : TemplateEditorCaption(FTemplateAccess, FTemplateName,
                                                                   QStringLiteral("nástrojových panelů")));
}

// Null when no row is current. The cast relies on ToolBarTree holding TBarItem nodes only.
TBarItem* TCustomToolBarsEdi::FocusedNode() const { return static_cast<TBarItem*>(ToolBarTree->currentItem()); }

QList<TBarItem*> TCustomToolBarsEdi::ToolBarNodes() const
{
    QList<TBarItem*> nodes;
    for (int i = 0; i < ToolBarTree->topLevelItemCount(); ++i)
        nodes << static_cast<TBarItem*>(ToolBarTree->topLevelItem(i));
    return nodes;
}

// Adding a tool bar stays enabled without a focused node, since a bar goes to the top level; the
// other additions are placed relative to the focused node.
void TCustomToolBarsEdi::UpdateControls()
{
    const TBarItem* node = FocusedNode();
    const bool focused = node != nullptr;
    A_AddSubmenu->setEnabled(focused);
    A_AddSeparator->setEnabled(focused);
    A_AddLabel->setEnabled(focused);
    A_Delete->setEnabled(focused);
    // These must stay the same kinds that SetFocusedImage accepts.
    const bool iconic = focused && (node->Kind == bikToolbar || node->Kind == bikSubmenu || node->Kind == bikAction);
    A_IconDelete->setEnabled(iconic);
    IconBtn->setEnabled(iconic);
    A_Rename->setEnabled(focused && node->Kind != bikSeparator);
    // The other add commands are disabled now, so the button returns to the one that still works.
    if (!focused)
        AddBtn->setDefaultAction(A_AddToolbar);
}

void TCustomToolBarsEdi::UseAddCommand(QAction* Command)
{
    AddBtn->setDefaultAction(Command);
    // Setting a default action also sets the button's text, and in Qt that replaces the button's
    // shortcut, so Insert has to be assigned again afterwards.
    AddBtn->setShortcut(QKeySequence(Qt::Key_Insert));
}

void TCustomToolBarsEdi::Focus(TBarItem* Node)
{
    ToolBarTree->setCurrentItem(Node);
    if (Node) {
        Node->setSelected(true);
        ToolBarTree->scrollToItem(Node);
    }
    // Needed although the tree's signal calls it too: setCurrentItem emits nothing when Node was
    // already current.
    UpdateControls();
}

// Needs a focused node, which the callers check before they ask the user anything. Under a tool
// bar the new node becomes the first child; beside any other node, a submenu included, it becomes
// the next sibling. The tree takes ownership of Node.
void TCustomToolBarsEdi::InsertNew(TBarItem* Node)
{
    TBarItem* focused = FocusedNode();
    if (focused->Kind == bikToolbar)
        focused->insertChild(0, Node);
    else
        PlaceBeside(ToolBarTree, Node, focused, true);
    Node->Refresh();
    Focus(Node);
}

std::function<int()> TCustomToolBarsEdi::NewBarNumber = [] {
    // A fresh generator per name, so that two bars made in one second
    // still differ.
    QRandomGenerator random(QRandomGenerator::system()->generate());
    // The bound is exclusive, so the largest number is 2147483646 and a single step upwards from
    // it still fits an int.
    return int(random.bounded(2147483647));
};

void TCustomToolBarsEdi::AddToolbarClick()
{
    QString caption = QStringLiteral("Nový panel");
    if (!TInputEditDlg::Execute(QStringLiteral("Přidat nástrojový panel?"), QStringLiteral("Nadpis"), 200, caption,
                                cMaxText, 0))
        return;
    // The node is created only after the dialog is confirmed, so cancelling leaves nothing to
    // delete.
    auto* node = new TBarItem(bikToolbar);
    node->Caption = caption;
    // The name is drawn again while a bar of this template has it; a
    // generator that keeps repeating itself ends in counting upwards.
    const auto taken = [this](const QString& Name) {
        for (int i = 0; i < ToolBarTree->topLevelItemCount(); ++i)
            if (const auto* bar = dynamic_cast<const TBarItem*>(ToolBarTree->topLevelItem(i));
                bar && bar->Name.compare(Name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // If TB5 and TB6 exist and the generator keeps returning 5, it is asked 100 more times; then
    // counting gives 6, which is taken, and 7, so the bar becomes TB7. Without a generator the
    // count starts at 0.
    int number = NewBarNumber ? NewBarNumber() : 0;
    for (int tries = 0; taken(QStringLiteral("TB") + QString::number(number)); ++tries)
        number = tries < 100 && NewBarNumber ? NewBarNumber() : number + 1;
    node->Name = QStringLiteral("TB") + QString::number(number);
    node->ImageIndex = CustomToolBarImage;
    node->Refresh();
    ToolBarTree->addTopLevelItem(node);
    Focus(node);
}

void TCustomToolBarsEdi::AddSubmenuClick()
{
    // InsertNew uses the focused node without a check, so the test belongs here. The action is
    // disabled without focus, but the method can also be called directly.
    if (!FocusedNode())
        return;
    QString caption = QStringLiteral("Skupina");
    if (!TInputEditDlg::Execute(QStringLiteral("Přidat skupinu akcí?"), QStringLiteral("Nadpis"), 200, caption,
                                cMaxText, 0))
        return;
    auto* node = new TBarItem(bikSubmenu);
    node->Caption = caption;
    node->ImageIndex = cSubmenuImage;
    InsertNew(node);
}

void TCustomToolBarsEdi::AddSeparatorClick()
{
    if (!FocusedNode())
        return;
    auto* node = new TBarItem(bikSeparator);
    node->ImageIndex = cSeparatorImage;
    InsertNew(node);
}

void TCustomToolBarsEdi::AddLabelClick()
{
    if (!FocusedNode())
        return;
    QString caption;
    if (!TInputEditDlg::Execute(QStringLiteral("Přidat popisku?"), QStringLiteral("Popiska"), 200, caption, cMaxText,
                                0))
        return;
    auto* node = new TBarItem(bikText);
    node->Caption = caption;
    node->ImageIndex = cTextImage;
    InsertNew(node);
}

// Serves both the delete command and a drop on the action tree. Null does nothing, and only a tool
// bar asks for confirmation first. The children go with the node.
void TCustomToolBarsEdi::Remove(TBarItem* Node)
{
    if (!Node)
        return;
    if (Node->Kind == bikToolbar &&
        !EditorQuestion(QStringLiteral("Odebrat nástrojový panel ") + Node->Caption + QLatin1Char('?')))
        return;
    // The next node takes the focus: the following sibling, else the one
    // before, else the parent.
    QTreeWidgetItem* parent = Node->parent();
    // Read before the delete, while Node still has a place among its siblings.
    const int index = IndexOf(Node);
    delete Node;
    const int count = parent ? parent->childCount() : ToolBarTree->topLevelItemCount();
    QTreeWidgetItem* next = parent;
    // Of three siblings, removing index 1 leaves two, and min(1, 1) picks the former third;
    // removing index 2 gives min(2, 1) and picks the one before. When the last top-level node
    // goes, next is null and nothing has the focus.
    if (count > 0)
        next = parent ? parent->child(qMin(index, count - 1)) : ToolBarTree->topLevelItem(qMin(index, count - 1));
    Focus(static_cast<TBarItem*>(next));
}

void TCustomToolBarsEdi::DeleteClick() { Remove(FocusedNode()); }

void TCustomToolBarsEdi::IconDeleteClick() { SetFocusedImage(-1); }

// An Index of -1 takes the icon away; for an action the tree then shows MissingActionImage.
// Without a focused node, or on a separator or text, the call does nothing.
void TCustomToolBarsEdi::SetFocusedImage(int Index)
{
    TBarItem* node = FocusedNode();
    if (!node || (node->Kind != bikToolbar && node->Kind != bikSubmenu && node->Kind != bikAction))
        return;
    node->ImageIndex = Index;
    node->Refresh();
}

void TCustomToolBarsEdi::ShowPalette()
{
    // Clearing first keeps the previous node's image from staying marked when this one has none.
    IconPalette->clearSelection();
    const TBarItem* node = FocusedNode();
    if (node && node->ImageIndex >= 0)
        IconPalette->setCurrentCell(node->ImageIndex / IconPaletteColumns, node->ImageIndex % IconPaletteColumns);
}

void TCustomToolBarsEdi::RenameClick()
{
    TBarItem* node = FocusedNode();
    if (!node || node->Kind == bikSeparator)
        return;
    // The dialog edits copies, so cancelling leaves the node as it was.
    QString caption = node->Caption;
    QString hint = node->Hint;
    TInputEditDlg dialog;
    dialog.AddString(QStringLiteral("Text"), 200, caption, cMaxText, 0);
    // The hint is asked for just the two kinds whose hint StoreNode writes; for the others the old
    // value is put back unchanged.
    if (node->Kind == bikSubmenu || node->Kind == bikAction)
        dialog.AddString(QStringLiteral("Hint"), 200, hint, cMaxText, 0);
    if (!dialog.Execute(QStringLiteral("Přejmenovat položku?")))
        return;
    node->Caption = caption;
    node->Hint = hint;
    node->Refresh();
}

void TCustomToolBarsEdi::MoveNode(TBarItem* Dragged, TBarItem* Target, TBarDropPlace Place)
{
    // A node cannot go into itself or its own subtree: detaching it would take the target out of
    // the tree along with it.
    if (!Dragged || !Target || Place == bdpNowhere || IsWithin(Target, Dragged))
        return;
    const bool sameParent = Dragged->parent() == Target->parent();
    // Must be worked out before Detach, while both still have an index. It lets a drop on a
    // sibling take that sibling's place: in A, B, C, dropping A on C gives B, C, A, and dropping C
    // on A gives C, A, B.
    const bool targetFirst = sameParent && IndexOf(Target) < IndexOf(Dragged);
    if (Dragged->Kind == bikToolbar) {
        // Tool bars are only reordered among tool bars; a drag never nests one.
        if (Target->Kind != bikToolbar)
            return;
        Detach(Dragged);
        PlaceBeside(ToolBarTree, Dragged, Target, Place == bdpBelow || (Place == bdpOn && !targetFirst));
    } else if (Target->Kind == bikToolbar || (Place == bdpOn && Target->Kind == bikSubmenu)) {
        Detach(Dragged);
        // A tool bar as target takes the node in as its first child even when the drop was above
        // or below it, so a drag cannot put other kinds beside a bar at the top level.
        Target->insertChild(0, Dragged);
    } else {
        Detach(Dragged);
        PlaceBeside(ToolBarTree, Dragged, Target, Place == bdpBelow || (Place == bdpOn && !targetFirst));
    }
    Target->setExpanded(true);
    Focus(Dragged);
}

// Adds a copy of the action to the bars; a category, a missing target or a drop on empty space
// adds nothing. Name carries over the action's object name and is stored with the node.
void TCustomToolBarsEdi::DropAction(const TActionTreeItem* Action, TBarItem* Target, TBarDropPlace Place)
{
    if (!Action || Action->IsCategory() || !Target || Place == bdpNowhere)
        return;
    auto* node = new TBarItem(bikAction);
    node->Caption = Action->Caption;
    node->Hint = Action->Hint;
    node->Name = Action->Name;
    // Unlike a node loaded without an image, which keeps -1, this one holds the substitute image
    // itself, and that is what gets stored.
    node->ImageIndex = Action->ImageIndex >= 0 ? Action->ImageIndex : MissingActionImage;
    node->Refresh();
    if (Target->Kind == bikToolbar || (Place == bdpOn && Target->Kind == bikSubmenu))
        Target->insertChild(0, node);
    else
        PlaceBeside(ToolBarTree, node, Target, Place == bdpBelow);
    Target->setExpanded(true);
    Focus(node);
}
