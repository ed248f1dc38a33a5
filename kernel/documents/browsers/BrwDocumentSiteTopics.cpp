// The topic panel of the document site browser: the tree's texts, order
// and names, its commands (insert, rename, delete, the descendants switch)
// and the topic filter that restricts the grid to the focused topic or its
// subtree, made fast by the topic-prefixed indexes of the head table.
#include "kernel/documents/browsers/BrwDocumentSite.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Keeps the topic tree, the stored topic names and the grid's filter in step. The store knows a
// topic by its code and full path, while a tree node holds the code and its own short name;
// TopicPath joins the names on the way up. Renaming and dragging therefore change the tree first
// and then let rewriteTopicNames store the new paths of the whole subtree, undoing the tree if
// that fails. A change of focus runs ChangeTopics, which collects the topic codes, filters both
// tables and lets RangeApply choose the index. Documents dragged from the grid arrive through
// eventFilter and get their new topic in DocumentsDrop.
const QChar TopicSep = QLatin1Char('\\');

} // namespace

// Asked before each stored topic name is changed, with the topic's code and new full path; false
// stops the renaming and makes it fail as a whole.
std::function<bool(int32_t Topic, const QString& Name)> TBrwDocumentSite::BeforeModifyTopic;

// The store's database, for the writes that must stand or fall together.
IidaDatabasePtr TBrwDocumentSite::StoreDatabase() const
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr s = ida && FDocSiteFile ? ida->SessionOpen(FSessionName) : nullptr;
    return s ? s->DatabaseOpen(FDocSiteFile->GetDatabaseName()) : nullptr;
}

TDocumentTopicNode* TBrwDocumentSite::TopicNode(PVirtualNode Node) const
{
    return TopicTree && Node ? TopicTree->GetNodeData<TDocumentTopicNode>(Node) : nullptr;
}

void TBrwDocumentSite::SetupTopicTree()
{
    TopicTree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode N, int, TVSTTextType, QString& Text) {
        if (const TDocumentTopicNode* node = TopicNode(N))
            Text = node->Name;
    };
    // The node's name is its code, not its text, so it stays the same when the topic is renamed or
    // moved.
    TopicTree->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode N, QString& Name) {
        if (const TDocumentTopicNode* node = TopicNode(N))
            Name = QString::number(node->Code);
    };
    TopicTree->OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int, int& Result) {
        const TDocumentTopicNode* a = TopicNode(A);
        const TDocumentTopicNode* b = TopicNode(B);
        // Czech collation without regard to case, the order SortTree uses after an insert, a
        // rename or a move.
        Result = a && b ? CzechCompare(a->Name, b->Name, Qt::CaseInsensitive) : 0;
    };
    TopicTree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) {
        ChangeTopics();
        UpdateTopicControls();
    };
    // Topics move by dragging them inside the tree; the base topic stays.
    TopicTree->OnDragAllowed = [this](TCustomVirtualStringTree*, PVirtualNode Node) {
        return Node && Node != TopicTree->GetFirst();
    };
    TopicTree->OnDragOver = [this](TCustomVirtualStringTree*, QObject* Source, PVirtualNode Target, TDropMode) {
        // This answers for topics dragged within the tree. Documents from the grid are handled
        // earlier, in eventFilter, which consumes their events.
        return Source != TopicTree || TopicDropAllowed(TopicTree->FocusedNode(), Target);
    };
    TopicTree->OnDragDrop = [this](TCustomVirtualStringTree*, PVirtualNode Target, TDropMode) {
        // The dragged topic is taken to be the focused node, here and in the drag-over test above.
        TopicDrop(TopicTree->FocusedNode(), Target);
    };
    // Documents dragged from the grid drop onto a topic of the tree.
    TopicTree->viewport()->setAcceptDrops(true);
    // Qt delivers mouse and drag events of a scrolling view to its viewport, so the filter sits
    // there and not on the tree or the grid itself.
    TopicTree->viewport()->installEventFilter(this);
    IdaBrowser->viewport()->installEventFilter(this);
    connect(TopicInsertMnu, &QAction::triggered, this, [this] { TopicInsertMnuClick(); });
    connect(TopicEditMnu, &QAction::triggered, this, [this] { TopicEditMnuClick(); });
    connect(TopicDeleteMnu, &QAction::triggered, this, [this] { TopicDeleteMnuClick(); });
    connect(TopicDescendntsMnu, &QAction::triggered, this, [this] { TopicDescendntsMnuClick(); });
}

// Climbs the parents and joins their names. The base topic ends the climb with an empty path and
// so never appears in a stored name: "Roads" under "Plans" under the base gives "Plans\Roads".
QString TBrwDocumentSite::TopicPath(PVirtualNode Node) const
{
    if (!TopicTree || !Node || Node == TopicTree->GetFirst())
        return QString();
    const TDocumentTopicNode* node = TopicNode(Node);
    const QString parent = TopicPath(Node->Parent);
    const QString name = node ? node->Name : QString();
    // An empty part brings no separator, so a topic directly below the base has just its own name
    // as its path.
    if (parent.isEmpty() || name.isEmpty())
        return parent + name;
    return parent + TopicSep + name;
}

void TBrwDocumentSite::UpdateTopicControls()
{
    const bool topics = TopicVisible();
    PVirtualNode focused = TopicTree ? TopicTree->FocusedNode() : nullptr;
    TopicInsertMnu->setEnabled(FEditable && topics);
    TopicEditMnu->setEnabled(FEditable && topics && focused);
    TopicDeleteMnu->setEnabled(FEditable && topics && focused && focused != TopicTree->GetFirst());
    TopicDescendntsMnu->setEnabled(topics);
}

bool TBrwDocumentSite::askTopicName(const QString& Title, QString& Name, PVirtualNode Parent, QString& FullName)
{
    if (!TInputEditDlg::Execute(Title, QStringLiteral("Jméno"), 200, Name, 255, ipRequired))
        return false;
    // The separator inside a name would make the stored path read as two levels.
    if (Name.contains(TopicSep)) {
        MessageWarningFmt(QStringLiteral("Jméno tématu nesmí obsahovat \"\\\""), {});
        return false;
    }
    const QString parent = TopicPath(Parent);
    // FullName is the path the topic would have under Parent, and is checked against the store, so
    // the same short name may be used under different parents.
    FullName = parent.isEmpty() ? Name : parent + TopicSep + Name;
    if (FDocSiteFile->ExistsTopic(FullName)) {
        MessageWarningFmt(QStringLiteral("Téma %s již existuje"), {FullName});
        return false;
    }
    return true;
}

void TBrwDocumentSite::TopicInsertMnuClick()
{
    if (!FEditable || !TopicVisible() || !FDocSiteFile || !TopicTree)
        return;
    // With nothing focused the new topic goes below the base topic.
    PVirtualNode parent = TopicTree->FocusedNode();
    if (!parent)
        parent = TopicTree->GetFirst();
    QString name, full;
    if (!askTopicName(QStringLiteral("Nové téma"), name, parent, full))
        return;
    int32_t code = 0;
    {
        TArchiveMemoryBlock step(QStringLiteral("přidání tématu dokumentů"), {FDocSiteFile->GetDatabaseName()});
        // The store is written first and the tree changed just after a positive code comes back,
        // so a failed insert leaves no node to take away.
        code = FDocSiteFile->WriteTopic(full);
    }
    if (code <= 0) {
        MessageError(FDocSiteFile->GetLastErrorStr());
        return;
    }
    PVirtualNode node = TopicTree->AddChildren(parent, {std::any(TDocumentTopicNode{code, name})}).front();
    TopicTree->SetExpanded(parent, true);
    // The sort moves the new node to its place among its siblings; it is selected and focused
    // afterwards through its pointer, not its position.
    TopicTree->SortTree(0, sdAscending);
    TopicTree->ClearSelection();
    TopicTree->SetSelected(node, true);
    TopicTree->SetFocusedNode(node);
    // The new topic is now the focused one, so the grid is filtered to it and the commands are set
    // accordingly.
    ChangeTopics();
    UpdateTopicControls();
}

bool TBrwDocumentSite::rewriteTopicNames(PVirtualNode Top)
{
    // Every full name below the node changes with it: they are written
    // together or not at all, so that a failure leaves no half-renamed tree.
    const IidaDatabasePtr db = StoreDatabase();
    const bool transaction = db && db->TransactionStart(false);
    bool ok = true;
    // The list grows while it is walked: each node adds its children at the end, which visits the
    // whole subtree level by level without recursion. It has to be indexed, since an iterator
    // would not survive the growth.
    QList<PVirtualNode> nodes{Top};
    for (qsizetype i = 0; i < nodes.size() && ok; ++i) {
        for (PVirtualNode c = TopicTree->GetFirstChild(nodes[i]); c; c = TopicTree->GetNextSibling(c))
            nodes << c;
        const TDocumentTopicNode* node = TopicNode(nodes[i]);
        // The base topic and levels without a stored topic have no row to rename, but their
        // children were already added above and are still visited.
        if (!node || node->Code <= 0)
            continue;
        // The path is built from the tree as it is now, so the caller must have renamed or moved
        // the node beforehand. With "Plans" renamed to "Maps", its child is written as
        // "Maps\Roads".
        const QString path = TopicPath(nodes[i]);
        if ((BeforeModifyTopic && !BeforeModifyTopic(node->Code, path)) ||
            !FDocSiteFile->ModifyTopic(node->Code, path)) {
            MessageError(QStringLiteral("Chyba při změně názvu tématu ") + QString::number(node->Code));
            ok = false;
        }
    }
    if (transaction) {
        // A failed commit also makes the result false, and the caller then restores the tree.
        if (ok)
            ok = db->TransactionCommit();
        else
            db->TransactionRollback();
    }
    return ok;
}

void TBrwDocumentSite::TopicEditMnuClick()
{
    if (!FEditable || !TopicVisible() || !FDocSiteFile || !TopicTree)
        return;
    PVirtualNode focused = TopicTree->FocusedNode();
    TDocumentTopicNode* node = TopicNode(focused);
    // The base topic has no name of its own to change.
    if (!node || focused == TopicTree->GetFirst())
        return;
    QString name = node->Name, full;
    if (!askTopicName(QStringLiteral("Přejmenovat téma"), name, focused->Parent, full))
        return;
    const QString old = node->Name;
    // The node takes its new name before the writing, because rewriteTopicNames reads the names
    // from the tree. The old one is kept for the way back.
    node->Name = name;
    bool ok = false;
    {
        TArchiveMemoryBlock step(QStringLiteral("editace tématu dokumentů"), {FDocSiteFile->GetDatabaseName()});
        ok = rewriteTopicNames(focused);
    }
    if (!ok) {
        // The store kept every old name: so does the tree.
        node->Name = old;
        TopicTree->viewport()->update();
        return;
    }
    // The new name can belong elsewhere among its siblings, hence the sort.
    TopicTree->SortTree(0, sdAscending);
    TopicTree->viewport()->update();
}

bool TBrwDocumentSite::TopicDropAllowed(PVirtualNode Dragged, PVirtualNode Target) const
{
    if (!TopicTree || !Dragged || !Target || Dragged == TopicTree->GetFirst())
        return false;
    // A topic never moves into its own subtree.
    for (PVirtualNode n = Target; n && n != TopicTree->RootNode(); n = n->Parent)
        if (n == Dragged)
            return false;
    return true;
}

void TBrwDocumentSite::TopicDrop(PVirtualNode Dragged, PVirtualNode Target)
{
    if (!FEditable || !FDocSiteFile || !TopicDropAllowed(Dragged, Target))
        return;
    // Moved in the tree first, so that the paths computed for the store already run through the
    // new parent.
    TopicTree->MoveTo(Dragged, Target, amAddChildLast, false);
    TopicTree->SetExpanded(Target, true);
    TopicTree->SortTree(0, sdAscending);
    bool ok = false;
    {
        TArchiveMemoryBlock step(QStringLiteral("editace tématu dokumentů"), {FDocSiteFile->GetDatabaseName()});
        ok = rewriteTopicNames(Dragged);
    }
    if (!ok) {
        // The store kept the topic where it was: the tree shows it there.
        LoadTopics();
    }
    ChangeTopics();
    UpdateTopicControls();
}

// The private format that tells a drag of documents from other drags; the tree's viewport reacts
// to this one alone and leaves the rest to the base class.
QString TBrwDocumentSite::GridDragFormat()
{
    return QStringLiteral("application/x-karbolinex-document-grid");
}

bool TBrwDocumentSite::eventFilter(QObject* Watched, QEvent* Event)
{
    if (TopicTree && Watched == TopicTree->viewport()) {
        switch (Event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Qt derives both the enter and the move event from QDropEvent, so one cast serves the
            // two cases.
            auto* e = static_cast<QDropEvent*>(Event);
            if (!e->mimeData()->hasFormat(GridDragFormat()))
                break;
            // Accepted just over a topic, so the cursor shows where a drop would work. Returning
            // true in both cases keeps the tree's own drag handling out of it.
            if (FEditable && TopicTree->NodeOf(TopicTree->indexAt(e->position().toPoint())))
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(Event);
            if (!e->mimeData()->hasFormat(GridDragFormat()))
                break;
            // A drop outside every topic does nothing.
            PVirtualNode target = TopicTree->NodeOf(TopicTree->indexAt(e->position().toPoint()));
            e->acceptProposedAction();
            if (target)
                DocumentsDrop(target);
            return true;
        }
        default:
            break;
        }
    } else if (Watched == IdaBrowser->viewport() && FEditable && !SelectMode() && !FSelecting) {
        if (Event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(Event);
            // A drag can begin just from a left press on a valid cell. The press itself is not
            // consumed, so the grid still moves its focus as usual.
            FGridPressed = e->button() == Qt::LeftButton && IdaBrowser->indexAt(e->position().toPoint()).isValid();
            FGridPress = e->position().toPoint();
        } else if (Event->type() == QEvent::MouseButtonRelease) {
            FGridPressed = false;
        } else if (Event->type() == QEvent::MouseMove && FGridPressed && TopicVisible()) {
            auto* e = static_cast<QMouseEvent*>(Event);
            // The pointer must travel the system's drag distance from the press, so a slightly
            // shaky click stays a click.
            if ((e->buttons() & Qt::LeftButton) &&
                (e->position().toPoint() - FGridPress).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before the drag runs: exec has its own event loop and returns after the
                // button is up, so the release may never reach this filter.
                FGridPressed = false;
                auto* drag = new QDrag(IdaBrowser);
                auto* mime = new QMimeData;
                // The format name alone is the message. Which documents move is decided at the
                // drop, from the marks or the focused record.
                mime->setData(GridDragFormat(), QByteArray());
                drag->setMimeData(mime);
                drag->exec(Qt::MoveAction);
                return true;
            }
        }
    }
    return TbrwMulti::eventFilter(Watched, Event);
}

void TBrwDocumentSite::DocumentsDrop(PVirtualNode Target)
{
    const TDocumentTopicNode* target = Target ? TopicNode(Target) : nullptr;
    if (!FEditable || !FDocSiteFile || !target || !HasRecord())
        return;
    // Zero marks means the focused document alone; the question then shows its caption instead of
    // a count.
    const int marked = MultiMode() && FSelectFile ? FSelectFile->GetRecordCount() : 0;
    const QString what = marked > 0 ? FloatToStrGrouped(0, false, marked) : FSelect.Caption;
    if (!MessageQuestion(QStringLiteral("Změnit téma dokumentů (") + what + QStringLiteral(") na \"") +
                         target->Name + QStringLiteral("\"?")))
        return;
    // Taken before the run, so the loop does not depend on the tree node.
    const int32_t code = target->Code;
    {
        const QString caption = QStringLiteral("změna tématu dokumentů");
        TArchiveMemoryBlock step(caption, {FDocSiteFile->GetDatabaseName()});
        ReadSelect(pmProgress, caption, [&](const TDocumentSiteRec& Head) {
            // A document already in the topic is passed over, with no write and no undo record.
            if (Head.Topic == code)
                return;
            // The callback gets a constant record, so a copy is changed and written. A failure is
            // reported for that document and the others go on.
            TDocumentSiteRec head = Head;
            head.Topic = code;
            if (!FDocSiteFile->ModifyHead(head)) {
                ProgressError(QStringLiteral("Chyba při změně tématu dokumentu ") + QString::number(head.DocId));
                return;
            }
            // The grid reads the head table itself; the marks keep copies.
            PutHeadRow(FSelectFile, {head.DocId}, head, false);
            // The browser's copy of the focused head is brought up to date as well, or later
            // commands would use the old topic.
            if (FSelect.DocId == head.DocId)
                FSelect = head;
        });
    }
    IdaBrowser->RereadRecords();
    UpdateControls();
}

void TBrwDocumentSite::TopicDeleteMnuClick()
{
    if (!FEditable || !TopicVisible() || !FDocSiteFile || !TopicTree)
        return;
    PVirtualNode focused = TopicTree->FocusedNode();
    if (!focused || focused == TopicTree->GetFirst())
        return;
    // Collects the stored codes of the focused topic and its whole subtree, level by level as in
    // rewriteTopicNames.
    QList<int32_t> codes;
    QList<PVirtualNode> nodes{focused};
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        for (PVirtualNode c = TopicTree->GetFirstChild(nodes[i]); c; c = TopicTree->GetNextSibling(c))
            nodes << c;
        if (const TDocumentTopicNode* n = TopicNode(nodes[i]); n && n->Code > 0)
            codes << n->Code;
    }
    QList<int32_t> docs;
    // Without codes the condition would be "Topic in ()", which is no valid list. Codes 5 and 8
    // give "Topic in (5,8)".
    if (!codes.isEmpty()) {
        QStringList list;
        for (int32_t c : codes)
            list << QString::number(c);
        FDocSiteFile->ReadDocs(pmProgress, QStringLiteral("Hledám dokumenty k vymazání"),
                               QStringLiteral("Topic in (") + list.join(u',') + u')',
                               [&](const TDocumentSiteRec& R) { docs << R.DocId; });
    }
    // Asked after the search, so that the user sees how many topics and documents would go.
    if (!MessageQuestionFmt(QStringLiteral("Vymazat vybraná témata (%d) a související dokumenty (%d)?"),
                            {TVarRec(int(codes.size())), TVarRec(int(docs.size()))}))
        return;
    {
        TArchiveMemoryBlock step(QStringLiteral("odstranění tématu dokumentů"), {FDocSiteFile->GetDatabaseName()});
        // Documents go first, and if that does not succeed the links and topics are left alone, so
        // no remaining document loses its topic.
        if (!docs.isEmpty() &&
            FDocSiteFile->DeleteDocs(docs, pmProgress, QStringLiteral("Mazání dokumentů vybraných témat")) != lrOK)
            return;
        RemoveDocumentLinks(docs);
        for (int32_t c : codes)
            if (!FDocSiteFile->DeleteTopic(c))
                MessageErrorFmt(QStringLiteral("Chyba při mazání tématu %d"), {TVarRec(c)});
    }
    // The node to focus next is found before the deletion, while the focused node still knows its
    // neighbours: the following sibling, or else the parent.
    PVirtualNode next = TopicTree->GetNextSibling(focused);
    if (!next)
        next = focused->Parent;
    TopicTree->DeleteNode(focused);
    if (next && next != TopicTree->RootNode())
        TopicTree->SetFocusedNode(next);
    ChangeTopics();
    UpdateTopicControls();
}

void TBrwDocumentSite::TopicDescendntsMnuClick()
{
    const bool all = TopicDescendntsMnu->isChecked();
    SetActionImage(TopicDescendntsMnu, all ? 461 : 524);
    // The tooltip tells what the next click will do, so it describes the opposite of the current
    // state.
    TopicDescendntsMnu->setToolTip(
        all ? QStringLiteral("Zobrazit dokumenty pouze ve vybraném tématu")
            : QStringLiteral("Zobrazit dokumenty ve vybraném tématu a ve všech podtématech"));
    ChangeTopics();
}

void TBrwDocumentSite::ChangeTopics()
{
    if (!TopicTree || !FDocSiteFile)
        return;
    PVirtualNode focused = TopicTree->FocusedNode();
    TDocumentTopicNode* node = TopicNode(focused);
    if (node && node->Code == 0 && focused != TopicTree->GetFirst()) {
        // A level the tree shows but the store lacks becomes a topic.
        TArchiveMemoryBlock step(QStringLiteral("založení chybějícího tématu dokumentu"),
                                 {FDocSiteFile->GetDatabaseName()});
        node->Code = FDocSiteFile->WriteTopic(TopicPath(focused));
    }
    // The filter is built from nothing each time. An empty list means no restriction, as when the
    // tree is hidden or the base topic is shown with its descendants.
    FFilterTopics.clear();
    FFilterName.clear();
    if (TopicVisible() && node) {
        if (!TopicDescendants()) {
            // Without descendants even the base topic filters, by code 0, and shows the documents
            // that lie in no other topic.
            FFilterTopics << node->Code;
            FFilterName = QStringLiteral(" Téma ") + node->Name;
        } else if (node->Code != 0) {
            // The focused topic and its subtree: topic 5 with subtopics 7 and 9 gives the filter
            // "Topic in (5,7,9)".
            QList<PVirtualNode> nodes{focused};
            for (qsizetype i = 0; i < nodes.size(); ++i) {
                for (PVirtualNode c = TopicTree->GetFirstChild(nodes[i]); c; c = TopicTree->GetNextSibling(c))
                    nodes << c;
                if (const TDocumentTopicNode* n = TopicNode(nodes[i]); n && n->Code > 0)
                    FFilterTopics << n->Code;
            }
            FFilterName = QStringLiteral(" Témata ") + node->Name + QStringLiteral(" ... ");
        }
    }
    QStringList codes;
    for (int32_t c : FFilterTopics)
        codes << QString::number(c);
    const QString definition = QStringLiteral("Topic in (") + codes.join(u',') + u')';
    // The grid's table and, in multiple selection, the table of marks get the same filter. The old
    // one is removed first, also when no new one follows.
    for (const IidaTablePtr& t : {FBrowseFile, MultiMode() ? FSelectFile : IidaTablePtr()}) {
        if (!t)
            continue;
        t->FilterRemove(QStringLiteral("Topic"));
        if (!codes.isEmpty())
            t->FilterApply(QStringLiteral("Topic"), definition);
    }
    // The browsed table goes first because RangeApply may switch its index; the marks then take
    // over that index before their own range is set, so both run in the same order.
    if (FBrowseFile)
        RangeApply(FBrowseFile);
    if (MultiMode() && FSelectFile && FBrowseFile) {
        FSelectFile->SetActiveIndex(FBrowseFile->GetActiveIndex());
        RangeApply(FSelectFile);
    }
    IdaBrowser->RereadRecords();
    UpdateControls();
}

// Narrows the table by an index range when exactly one topic is filtered, and returns to the plain
// index otherwise. The filter set by ChangeTopics stays in force either way; the range spares
// reading the rows of other topics.
void TBrwDocumentSite::RangeApply(const IidaTablePtr& Source)
{
    static const QList<std::pair<QString, QString>> twins{{QStringLiteral("Caption"), QStringLiteral("TopicCaption")},
                                                          {QStringLiteral("Date"), QStringLiteral("TopicDate")},
                                                          {QStringLiteral("Type"), QStringLiteral("TopicType")}};
    // Read once before any switch, so the loops below compare with the original index and at most
    // one pair matches.
    const QString index = Source->GetActiveIndex();
    Source->RangeClear();
    if (FFilterTopics.size() == 1) {
        // The same order with the topic in front: a grid sorted by "Date" goes on by "TopicDate",
        // and the user sees no change of sorting.
        for (const auto& [plain, topic] : twins)
            if (SameText(index, plain))
                Source->SetActiveIndex(topic);
        const QString active = Source->GetActiveIndex();
        // An index without a twin, hence without the topic prefix, gets no range and relies on the
        // filter alone.
        if (active.startsWith(QStringLiteral("Topic"), Qt::CaseInsensitive)) {
            const int32_t code = FFilterTopics.first();
            // The bounds of every head of the topic in each of the three
            // orders: the dates run downwards.
            QVariantList low{code}, high{code};
            if (SameText(active, QStringLiteral("TopicCaption"))) {
                low << QString();
                // Ž is the last letter of the Czech alphabet, so this text sorts behind ordinary
                // captions.
                high << QStringLiteral("ŽŽŽ");
            } else if (SameText(active, QStringLiteral("TopicType"))) {
                low << 0;
                high << 11;
            } else if (SameText(active, QStringLiteral("TopicDate"))) {
                // The index is descending, so the larger value is the lower bound. Topic 7 runs
                // from {7, 2958465.99999} to {7, -657434}; swapped bounds would enclose nothing.
                low << 2958465.99999;
                high << -657434.0;
            }
            Source->RangeApplyF(low, high);
        }
        return;
    }
    // With no topic or several, a topic-prefixed index would group the rows by topic, so
    // "TopicCaption" goes back to "Caption" and the list is sorted as a whole.
    for (const auto& [plain, topic] : twins)
        if (SameText(index, topic))
            Source->SetActiveIndex(plain);
}
