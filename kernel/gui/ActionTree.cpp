/*
 * Builds the tree of actions and gives the editors' trees their drag and drop. FillActionTree
 * makes a leaf for each action it lets in, under category nodes created on demand, and the final
 * sort orders them through TActionTreeItem::operator<. A drag is checked at its start by
 * TActionSourceTree, while moving by Accepts, and on release by Drop, whose handler makes the real
 * change. The casts from QTreeWidgetItem need these trees to hold TActionTreeItem nodes only.
 */
#include "kernel/gui/ActionTree.h"

#include "kernel/gui/MapGUI.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"

#include <QAction>
#include <QCollator>
#include <QDropEvent>
#include <QTreeWidget>

namespace {

// Lookup and sorting share this collator, so captions that merge into one category also sort as
// equal.
const QCollator& CaptionCollator()
{
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Searches one level only: the children of Parent, or the top level when Parent is null. Actions
// are passed over, so an action captioned like a category never becomes a parent.
TActionTreeItem* FindCategory(QTreeWidget* Tree, QTreeWidgetItem* Parent, const QString& Text)
{
    const int count = Parent ? Parent->childCount() : Tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        auto* item = static_cast<TActionTreeItem*>(Parent ? Parent->child(i) : Tree->topLevelItem(i));
        if (item->IsCategory() && CaptionCollator().compare(item->Caption, Text) == 0)
            return item;
    }
    return nullptr;
}

void CollectActions(QTreeWidgetItem* Item, QList<TActionTreeItem*>& Out)
{
    auto* node = static_cast<TActionTreeItem*>(Item);
    if (!node->IsCategory())
        Out << node;
    for (int i = 0; i < Item->childCount(); ++i)
        CollectActions(Item->child(i), Out);
}

} // namespace

TActionTreeItem::TActionTreeItem(const QString& CategoryText) : Caption(CategoryText), FCategory(true)
{
    ImageIndex = ActionCategoryImage;
    setText(0, Caption);
    setIcon(0, GuiIcon(ImageIndex));
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

// Copies what it needs and keeps no pointer to Action, so later changes of the action do not reach
// the node.
TActionTreeItem::TActionTreeItem(QAction* Action) : FCategory(false)
{
    Name = Action->objectName();
    Caption = Action->text();
    Caption.remove(QStringLiteral(" ..."));
    Hint = Action->statusTip().isEmpty() ? Action->toolTip() : Action->statusTip();
    CategoryPath = ActionCategory(Action);
    CategoryPath.replace(QLatin1Char('\\'), QStringLiteral(" - "));
    if (const QObject* owner = Action->parent())
        OwnerClass = QString::fromLatin1(owner->metaObject()->className());
    ImageIndex = ActionImageIndex(Action);
    setText(0, Caption);
    setIcon(0, GuiIcon(ImageIndex));
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
}

bool TActionTreeItem::operator<(const QTreeWidgetItem& Other) const
{
    const auto& other = static_cast<const TActionTreeItem&>(Other);
    // For unlike kinds the answer is true only when this node is the category, which keeps the
    // order consistent whichever side is asked.
    if (FCategory != other.FCategory)
        return FCategory;
    return CaptionCollator().compare(Caption, other.Caption) < 0;
}

TEditorDragTree::TEditorDragTree(QWidget* Parent, bool MovesOwnNodes)
    : QTreeWidget(Parent), FMovesOwnNodes(MovesOwnNodes)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

bool TEditorDragTree::Accepts(const QObject* Source) const
{
    // The null check matters while Partner is unset: a drag from another program has a null
    // source, which would otherwise equal the null Partner.
    return Source && ((FMovesOwnNodes && Source == this) || Source == Partner);
}

bool TEditorDragTree::Drop(const QObject* Source, QTreeWidgetItem* Target, TBarDropPlace Place)
{
    if (!Accepts(Source))
        return false;
    const TDropHandler& handler = Source == this ? OnOwnDrop : OnPartnerDrop;
    if (handler)
        handler(Target, Place);
    return true;
}

void TEditorDragTree::dragMoveEvent(QDragMoveEvent* e)
{
    // The view's own handling places the drop indicator that a drop reads.
    QTreeWidget::dragMoveEvent(e);
    // Has to follow the base call, which sets its own answer on the event.
    e->setAccepted(Accepts(e->source()));
}

void TEditorDragTree::dropEvent(QDropEvent* e)
{
    QTreeWidgetItem* target = itemAt(e->position().toPoint());
    TBarDropPlace place = bdpNowhere;
    if (target)
        switch (dropIndicatorPosition()) {
        case AboveItem:
            place = bdpAbove;
            break;
        case OnItem:
            place = bdpOn;
            break;
        case BelowItem:
            place = bdpBelow;
            break;
        case OnViewport:
            break;
        }
    // Qt would move the dragged rows itself; the handlers do instead.
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    Drop(e->source(), target, place);
}

TActionSourceTree::TActionSourceTree(QWidget* Parent) : TEditorDragTree(Parent, false) {}

void TActionSourceTree::startDrag(Qt::DropActions Actions)
{
    const auto* node = static_cast<TActionTreeItem*>(currentItem());
    // Without a CanDrag callback every action node may be dragged.
    if (node && !node->IsCategory() && (!CanDrag || CanDrag(*node)))
        QTreeWidget::startDrag(Actions);
}

QString ActionCategory(const QAction* Action) { return Action->property("Category").toString(); }

int ActionImageIndex(const QAction* Action)
{
    bool ok = false;
    // The ok flag tells a missing or non-numeric property from image 0, since toInt returns 0 for
    // both.
    const int image = Action->property("ImageIndex").toInt(&ok);
    return ok ? image : -1;
}

QIcon GuiIcon(int Index)
{
    if (Index < 0)
        return {};
    const TAplikRes* res = AplikRes();
    return res ? res->ImagesGUI.GetIcon(Index) : QIcon();
}

void FillActionTree(QTreeWidget* Tree, const TMapActions& Actions)
{
    Tree->clear();
    for (int i = 0; i < Actions.Count(); ++i) {
        QAction* action = Actions.Action(i);
        if (!action)
            continue;
        const QString category = ActionCategory(action);
        // Only the first character counts and its case matters: "xTools" and "x\Tools" stay out,
        // "Tools\x" comes in.
        if (category.isEmpty() || category.startsWith(QLatin1Char('x')))
            continue;
        QTreeWidgetItem* parent = nullptr;
        // For "File\Export" the first pass finds or adds File at the top level, the second Export
        // beneath it. A later "file\Export" reuses both nodes, and the first spelling stays.
        for (const QString& level : category.split(QLatin1Char('\\'))) {
            TActionTreeItem* node = FindCategory(Tree, parent, level);
            if (!node) {
                node = new TActionTreeItem(level);
                if (parent)
                    parent->addChild(node);
                else
                    Tree->addTopLevelItem(node);
            }
            parent = node;
        }
        // Parent is set here, because splitting a non-empty category yields at least one level.
        parent->addChild(new TActionTreeItem(action));
    }
    Tree->sortItems(0, Qt::AscendingOrder);
}

QList<TActionTreeItem*> ActionNodes(QTreeWidget* Tree)
{
    QList<TActionTreeItem*> nodes;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        CollectActions(Tree->topLevelItem(i), nodes);
    return nodes;
}

QString TemplateEditorCaption(TTemplateAccess Access, const QString& Name, const QString& What)
{
    QString title = QStringLiteral("Editace ");
    title += Access == tacCommon ? QStringLiteral("společné") : QStringLiteral("soukromé");
    title += QStringLiteral(" šablony ");
    title += Name;
    title += QLatin1Char(' ');
    title += What;
    return title;
}

// Text goes in as an argument and not as the format, so its percent signs are not read as
// directives.
bool EditorQuestion(const QString& Text) { return MessageQuestionFmt(QStringLiteral("%s"), {Text}); }
