#pragma once
// The tree of the program's actions that the tool bar and shortcut editors
// offer: one category node per level of an action's "\"-separated category
// (the action's "Category" property), the actions under the last level.
// Actions without a category, or whose category begins with "x", are the
// program's internal ones and stay out. Categories come before actions,
// each ordered by caption the way the user's language sorts, without regard
// to case. Main thread only.
#include "kernel/base/TemplateIntf.h"
#include "kernel/controls/ShortCuts.h"

#include <QIcon>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <functional>

class QAction;
class TMapActions;

// The image of a category node.
constexpr int ActionCategoryImage = 461;

class TActionTreeItem : public QTreeWidgetItem
{
public:
    // A category node.
    explicit TActionTreeItem(const QString& CategoryText);
    // An action node.
    explicit TActionTreeItem(QAction* Action);

    bool IsCategory() const { return FCategory; }
    // Categories first, then by caption.
    bool operator<(const QTreeWidgetItem& Other) const override;

    QString Name;
    // The action's caption without its " ..." (categories: their text).
    QString Caption;
    QString Hint;
    // The category path with " - " between its levels.
    QString CategoryPath;
    QString OwnerClass;
    int ImageIndex = -1;
    // The shortcut the shortcut editor assigns (0: none).
    TShortCut ShortCut = 0;

private:
    bool FCategory;
};

// The category of an action ("Category" property); empty when none.
QString ActionCategory(const QAction* Action);
// The image of an action in the program's image list; -1 when none.
int ActionImageIndex(const QAction* Action);
// Image Index of the program's image list; a null icon without one.
QIcon GuiIcon(int Index);

// Where a dragged node lands relative to the node under the pointer.
enum TBarDropPlace : uint8_t { bdpAbove, bdpOn, bdpBelow, bdpNowhere };

// A tree of an editor between whose trees nodes are dragged: it takes a
// drag that starts in itself (when it lets its nodes move) or in Partner,
// and refuses any other. The drop moves nothing by itself: it goes to the
// handler of its origin with the node under the pointer (null: none) and
// where the drop indicator stood (nowhere without a node).
class TEditorDragTree : public QTreeWidget
{
public:
    using TDropHandler = std::function<void(QTreeWidgetItem* Target, TBarDropPlace Place)>;

    TEditorDragTree(QWidget* Parent, bool MovesOwnNodes);
    QWidget* Partner = nullptr;
    TDropHandler OnOwnDrop;
    TDropHandler OnPartnerDrop;

    // Whether a drag from Source may end here.
    bool Accepts(const QObject* Source) const;
    // Hands a drop from Source to its handler; false when the drop is refused.
    bool Drop(const QObject* Source, QTreeWidgetItem* Target, TBarDropPlace Place);

protected:
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    bool FMovesOwnNodes;
};

// The action tree of an editor: gives the action nodes that CanDrag allows
// and takes back what is dragged from Partner (its OnPartnerDrop).
class TActionSourceTree : public TEditorDragTree
{
public:
    explicit TActionSourceTree(QWidget* Parent);
    std::function<bool(const TActionTreeItem& Node)> CanDrag;

protected:
    void startDrag(Qt::DropActions Actions) override;
};

// Clears Tree and fills it from the registered actions (column 0 the
// caption with its image), sorted.
void FillActionTree(QTreeWidget* Tree, const TMapActions& Actions);
// The action nodes of Tree, depth first in tree order.
QList<TActionTreeItem*> ActionNodes(QTreeWidget* Tree);

// The caption of a template editor: "Editace společné šablony <Name> <What>"
// (or "soukromé" for any other access).
QString TemplateEditorCaption(TTemplateAccess Access, const QString& Name, const QString& What);
// A question of the editors; the text may hold a percent sign.
bool EditorQuestion(const QString& Text);
