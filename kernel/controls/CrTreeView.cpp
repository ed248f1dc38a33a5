/*
 * Extends a virtual string tree with typed search in the focused column, layouts kept in an ini
 * store, moving of the selected nodes and a header menu that shows or hides columns. A typed
 * character goes to HandleIncrementalSearch, which grows FSearchBuffer, walks the nodes with
 * searchFirst, searchLast and searchStep, and asks DoIncrementalSearch about each one; a click, a
 * navigation key, another column or a lost focus ends the search. The header layout is saved as
 * differences from a baseline in FStoreCfg, which both loading and saving refresh. The body layout
 * knows nodes by the path of their names, so it needs an OnGetNodeName handler.
 */
#include "kernel/controls/CrTreeView.h"

#include <QFocusEvent>

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/controls/Resources.h"

#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QWheelEvent>

namespace {

// Characters that text-mode search accepts, in upper case.
const QString TextSearchChars =
    QStringLiteral("AÁBCČDĎEÉĚFGHIÍJKLMNŇOÓPQRŘSŠTŤUÚŮVWXYÝZŽ1234567890 .,;:&()/[]{}-+");
constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_ESCAPE = 27;
// Pixels between the hint box and the tree's edges.
constexpr int HintMargin = 10;

QFont verdana(int PointSize = 8)
{
    QFont f(InstalledFontFamily(QStringLiteral("Verdana")));
    f.setPointSize(PointSize);
    return f;
}

} // namespace

// --- columns, header, options ---------------------------------------------------

TcrTreeViewColumn::TcrTreeViewColumn(TVirtualTreeColumns* Owner) : TVirtualTreeColumn(Owner)
{
    // coAllowClick is missing on purpose from this set: a column gets it from SetOptions once it
    // is sortable.
    TVirtualTreeColumn::SetOptions({coDraggable, coEnabled, coParentBidiMode, coParentColor, coResizable,
                                    coShowDropMark, coVisible, coAllowFocus});
}

void TcrTreeViewColumn::SetSortable(bool Value)
{
    // The flag must be set before SetOptions runs, since SetOptions reads it to decide whether to
    // add the click and focus options. Switching the flag off only repaints the caption and leaves
    // the options as they are.
    FSortable = Value;
    if (Value)
        SetOptions(Options());
    else
        Changed();
}

void TcrTreeViewColumn::SetHumble(bool Value)
{
    FHumble = Value;
    Changed();
}

void TcrTreeViewColumn::SetOptions(TVTColumnOptions Value)
{
    // As long as a column is sortable, no caller can take away its click and focus options. The
    // header menu and LoadHeaderLayout rely on this when they pass a whole option set just to
    // change coVisible.
    if (FSortable)
        Value += TVTColumnOptions{coAllowClick, coAllowFocus};
    TVirtualTreeColumn::SetOptions(Value);
}

QFont TcrTreeViewColumn::CaptionFont(const QFont& HeaderFont) const
{
    // The two marks are independent: a column that is both sortable and humble has a bold italic
    // caption.
    QFont f = HeaderFont;
    if (FSortable)
        f.setBold(true);
    if (FHumble)
        f.setItalic(true);
    return f;
}

QFont TcrTreeViewColumns::CaptionFont(int Column) const { return TVirtualTreeColumns::CaptionFont(Column); }

TcrTreeViewHeader::TcrTreeViewHeader(TCustomVirtualStringTree* Owner) : TVTHeader(Owner)
{
    SetColumnsObject(std::make_unique<TcrTreeViewColumns>(this));
    QFont f(InstalledFontFamily(QStringLiteral("Tahoma")));
    f.setPointSize(8);
    SetFont(f);
    SetStyle(hsPlates);
    SetOptions({hoColumnResize, hoDrag, hoShowImages, hoShowSortGlyphs});
}

TcrTreeViewOptions::TcrTreeViewOptions(TCustomVirtualStringTree* Owner) : TStringTreeOptions(Owner)
{
    FAnimation = {toAnimatedToggle};
    FAuto = {toAutoDropExpand, toAutoScroll, toAutoScrollOnExpand, toAutoTristateTracking, toAutoDeleteMovedNodes};
    // toCheckSupport is not among the defaults. Until the owner of a tree adds it, LoadBodyLayout
    // and SaveBodyLayout pass over the check states, whatever their last argument says.
    FMisc = {toAcceptOLEDrop, toFullRepaintOnResize, toInitOnSave, toToggleOnDblClick, toWheelPanning, toEditOnClick};
    FPaint = {toShowButtons, toShowDropmark, toShowTreeLines, toUseBlendedImages, toUseBlendedSelection};
    FSelection = {};
    FString = {toSaveCaptions, toAutoAcceptEditChange};
}

// --- the tree ----------------------------------------------------------------------

TcrCustomTreeView::TcrCustomTreeView(QWidget* Parent)
    : TCustomVirtualStringTree(Parent), FStoreCfg(std::make_unique<TMemIniFile>())
{
    SetHeaderObject(std::make_unique<TcrTreeViewHeader>(this));
    SetOptionsObject(std::make_unique<TcrTreeViewOptions>(this));
    setFont(verdana());
    setFrameShape(QFrame::NoFrame);
    SetDefaultNodeHeight(19);
    // Search is off at first. It needs both another mode here and a focused column whose
    // IncSearchMode is not ismNone, otherwise HandleIncrementalSearch gives up at once.
    SetIncrementalSearch(isNone);
    SetIncrementalSearchStart(ssAlwaysStartOver);
    // The timeout goes to FSearchTimer in milliseconds, so the hint disappears five seconds after
    // the last key.
    SetIncrementalSearchTimeout(5000);

    FIncSearchHintBox = new QLabel(this);
    FIncSearchHintBox->setObjectName(QStringLiteral("IncSearchHintBox"));
    FIncSearchHintBox->hide();
    QFont hintFont = verdana();
    hintFont.setBold(true);
    FIncSearchHintBox->setFont(hintFont);
    FIncSearchHintBox->setFrameShape(QFrame::Box);
    FIncSearchHintBox->setLineWidth(1);
    FIncSearchHintBox->setAutoFillBackground(true);
    QPalette p = FIncSearchHintBox->palette();
    p.setColor(QPalette::Window, TColorToQColor(clInfoBk));
    p.setColor(QPalette::WindowText, TColorToQColor(clInfoText));
    FIncSearchHintBox->setPalette(p);

    // The timer would go on firing; HandleSearchTimer stops it after the first time.
    FSearchTimer.setSingleShot(false);
    connect(&FSearchTimer, &QTimer::timeout, this, [this] { Guarded([&] { HandleSearchTimer(); }); });
    connect(header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        if (!FHeaderMenu)
            return;
        // The menu finds its tree through this component and does not open without one, so it has
        // to be set before Popup.
        FHeaderMenu->SetPopupComponent(this);
        const QPoint global = header()->mapToGlobal(At);
        FHeaderMenu->Popup(global.x(), global.y());
    });
}

TcrCustomTreeView::~TcrCustomTreeView() = default;

TVirtualTreeColumn* TcrCustomTreeView::CreateColumn(TVirtualTreeColumns* Owner)
{
    // Column() casts without a check and depends on the columns being made here. A subclass that
    // creates its own kind must derive it from TcrTreeViewColumn.
    return new TcrTreeViewColumn(Owner);
}

TcrTreeViewColumn* TcrCustomTreeView::Column(int Index) const
{
    // FocusedColumn() can be -1, when no column has the focus. Callers that pass such an index
    // test the result for null before they use it.
    return static_cast<TcrTreeViewColumn*>(Header().Columns().Items(Index));
}

void TcrCustomTreeView::SetRequired(bool Value)
{
    FRequired = Value;
    viewport()->update();
}

TColor TcrCustomTreeView::BackgroundColor() const
{
    // Read-only comes first: a required tree that cannot be edited shows the read-only colour,
    // since the user could not fill it in anyway.
    if (TreeOptions().MiscOptions().Contains(toReadOnly))
        return ColorProfile.EditReadOnlyColor;
    if (FRequired)
        return ColorProfile.EditRequiredColor;
    return ColorProfile.EditColor;
}

void TcrCustomTreeView::paintEvent(QPaintEvent* Event)
{
    const QColor wanted = TColorToQColor(BackgroundColor());
    // Setting a palette sends a change event to the widget, so it is done only when the colour
    // really differs and not at every paint.
    if (palette().color(QPalette::Base) != wanted) {
        QPalette p = palette();
        p.setColor(QPalette::Base, wanted);
        setPalette(p);
    }
    // The viewport filled its background before this paint: fill it again
    // with the colour of the tree's present state.
    {
        // The block ends this painter before the inherited paint starts. Qt allows one active
        // painter on a widget at a time, so without the braces the tree could not open its own on
        // the viewport.
        QPainter painter(viewport());
        painter.fillRect(Event->rect(), wanted);
    }
    TCustomVirtualStringTree::paintEvent(Event);
}

// --- incremental search ------------------------------------------------------------

void TcrCustomTreeView::setSearching(bool Value)
{
    // Entering a search that is already running is not without effect: the hint may have been
    // hidden by the timer, the wheel or scrolling, and the next character must bring it back.
    // Leaving a search that is not running does nothing.
    if (Value == FSearching) {
        if (Value)
            DoStateChange(true, false);
        return;
    }
    FSearching = Value;
    DoStateChange(Value, !Value);
}

void TcrCustomTreeView::DoStateChange(bool EnterSearching, bool LeaveSearching)
{
    // The text is cleared only when the box was hidden, so a visible hint does not flicker between
    // two characters. With FIncSearchShowHint off, the search runs without a box.
    if (EnterSearching && FIncSearchShowHint && FIncSearchHintBox->isHidden()) {
        FIncSearchHintBox->clear();
        FIncSearchHintBox->show();
        FIncSearchHintBox->raise();
    }
    if (LeaveSearching)
        FIncSearchHintBox->hide();
}

void TcrCustomTreeView::EndIncrementalSearch()
{
    // Flag, text and timer are reset together, so the next character starts a new word.
    // FLastSearchNode stays, because a later search with ssLastHit begins there.
    setSearching(false);
    FSearchBuffer.clear();
    FSearchTimer.stop();
}

void TcrCustomTreeView::HandleSearchTimer()
{
    // Only the hint goes away. FSearching and FSearchBuffer are kept, so a character typed after
    // the pause still extends the old text and shows the box again.
    FIncSearchHintBox->hide();
    FSearchTimer.stop();
}

PVirtualNode TcrCustomTreeView::searchFirst()
{
    // The three search walkers must choose by the same mode. If the first node came from one set
    // of nodes and the steps from another, the loop in HandleIncrementalSearch could miss the node
    // at which it has to stop.
    switch (IncrementalSearch()) {
    case isInitializedOnly:
        return GetFirstNoInit();
    case isVisibleOnly:
        return GetFirstVisible();
    default:
        return GetFirst();
    }
}

PVirtualNode TcrCustomTreeView::searchLast()
{
    switch (IncrementalSearch()) {
    case isInitializedOnly:
        return GetLastNoInit();
    case isVisibleOnly:
        return GetLastVisible();
    default:
        return GetLast();
    }
}

PVirtualNode TcrCustomTreeView::searchStep(PVirtualNode Node)
{
    // The direction is handled here alone; at the end of the tree the result is null, and wrapping
    // round to the other end is left to the caller.
    const bool back = SearchDirection() == sdBackward;
    switch (IncrementalSearch()) {
    case isInitializedOnly:
        return back ? GetPreviousNoInit(Node) : GetNextNoInit(Node);
    case isVisibleOnly:
        return back ? GetPreviousVisible(Node) : GetNextVisible(Node);
    default:
        return back ? GetPrevious(Node) : GetNext(Node);
    }
}

void TcrCustomTreeView::HandleIncrementalSearch(int CharCode)
{
    const TcrTreeViewColumn* column = Column(FocusedColumn());
    const TcrIncSearchMode mode = column ? column->IncSearchMode() : ismNone;
    FSearchTimer.stop();
    // A tree or a column without a search mode, and Escape, end the searching state here before
    // the character can reach the buffer. The timer is already stopped at this point and is not
    // started again.
    if (IncrementalSearch() == isNone || CharCode == VK_ESCAPE || mode == ismNone ||
        (CharCode == VK_TAB && !FSearching)) {
        setSearching(false);
        return;
    }
    const QChar ch(CharCode);
    bool accepted = CharCode == VK_BACK;
    // The allowed letters are listed in upper case, so the character is raised before the lookup.
    // The quotation mark is accepted separately. A number search takes digits, the minus sign and
    // the decimal separator of the format settings, so with a comma as separator a typed point is
    // ignored.
    if (!accepted && mode == ismText)
        accepted = ch == u'"' || TextSearchChars.contains(QString(ch).toUpper());
    else if (!accepted && mode == ismNumber)
        accepted = QStringLiteral("-0123456789").contains(ch) || ch == FormatSettings().DecimalSeparator;
    if (accepted) {
        // This must come before the hint is filled: AdjustIncSearchHintBox does nothing for a
        // hidden box, and it is this call that shows it.
        setSearching(true);
        // Backspace on an empty buffer is harmless, since chop then removes nothing.
        if (CharCode == VK_BACK)
            FSearchBuffer.chop(1);
        else
            FSearchBuffer += ch;
        if (FIncSearchShowHint) {
            // The hint names the column that the search compares.
            QString hint;
            if (!FSearchBuffer.isEmpty()) {
                const QString caption = column->Text();
                if (mode == ismText)
                    hint = caption + QStringLiteral(": \"") + FSearchBuffer + QLatin1Char('"');
                else
                    hint = caption + QStringLiteral(": ") + FSearchBuffer;
            }
            FIncSearchHintBox->setText(hint);
            AdjustIncSearchHintBox();
        }
        // When Backspace removes the last character there is nothing left to look for, so the
        // focus and the selection stay where they are.
        if (!(CharCode == VK_BACK && FSearchBuffer.isEmpty())) {
            PVirtualNode start = nullptr;
            switch (IncrementalSearchStart()) {
            case ssLastHit:
                start = FLastSearchNode;
                break;
            case ssFocusedNode:
                start = FocusedNode();
                break;
            default:
                break;
            }
            // A start node that the walk never visits would be dangerous: the loop below wraps
            // round and, without a hit, ends only on meeting the start again. An uninitialised or
            // invisible node is therefore dropped, and the search begins at the end of the tree
            // instead.
            if (start && ((IncrementalSearch() == isInitializedOnly && !start->Initialized) ||
                          (IncrementalSearch() == isVisibleOnly && !FullyVisible(start))))
                start = nullptr;
            const bool back = SearchDirection() == sdBackward;
            PVirtualNode run;
            if (!FSearchBuffer.isEmpty() && start && CharCode != VK_BACK) {
                // A longer text may still fit the present node, so that node is tested first. If
                // "Pr" found "Praha", typing "a" keeps it instead of jumping to the next match.
                run = start;
            } else if (start) {
                // After Backspace the shorter text surely fits more nodes, so the walk goes on
                // from the node after the start, wrapping round if the start was the last one.
                run = searchStep(start);
                if (!run)
                    run = back ? searchLast() : searchFirst();
            } else {
                run = back ? searchLast() : searchFirst();
            }
            bool found = false, missed = false;
            // With nodes A, B, C, D and start C, a typed character tests C, D, A, B and stops on
            // reaching C again. After Backspace the order is D, A, B, and C itself is left out.
            // Without a start node the walk runs once from end to end and does not wrap.
            while (run) {
                if (DoIncrementalSearch(run, FSearchBuffer) == 0) {
                    found = true;
                    break;
                }
                missed = true;
                run = searchStep(run);
                if (!run && start)
                    run = back ? searchLast() : searchFirst();
                if (run == start && start)
                    break;
            }
            // The hint shows the last comparison: black on a match, red after a miss.
            if (found || missed) {
                QPalette p = FIncSearchHintBox->palette();
                p.setColor(QPalette::WindowText, TColorToQColor(found ? clWindowText : clRed));
                FIncSearchHintBox->setPalette(p);
            }
            if (found) {
                ClearSelection();
                // The hit is remembered for ssLastHit; NodeFreeing forgets it when the node goes
                // away.
                FLastSearchNode = run;
                SetFocusedNode(run);
                SetSelected(run, true);
                ScrollIntoView(run);
            } else if (!start || DoIncrementalSearch(start, FSearchBuffer) != 0) {
                SystemBeep();
            }
        }
    }
    // Any key that gets this far restarts the timeout, even a character that the mode did not
    // accept.
    FSearchTimer.start(IncrementalSearchTimeout());
}

int TcrCustomTreeView::DoIncrementalSearch(PVirtualNode Node, const QString& Text)
{
    // An attached handler takes over the comparison completely, and the mode of the column then no
    // longer matters here. The answer follows the usual comparison rule: 0 means a match.
    if (OnIncrementalSearch)
        return TCustomVirtualStringTree::DoIncrementalSearch(Node, Text);
    const TcrTreeViewColumn* column = Column(FocusedColumn());
    const TcrIncSearchMode mode = column ? column->IncSearchMode() : ismNone;
    if (mode == ismText)
    {
        const QString text = this->Text(Node, FocusedColumn());
        // Only the beginning is compared, without regard to case: "pra" fits "Praha" but not
        // "Opravy". A node text shorter than the typed one is taken whole and so does not fit.
        return QStringView(text).left(Text.size()).compare(Text, Qt::CaseInsensitive) == 0 ? 0 : 1;
    }
    if (mode == ismNumber) {
        const QChar sep = FormatSettings().DecimalSeparator;
        // Numbers are compared by value and not by their first digits: typing "1" does not find
        // 12, while "12" does, and "1.50" finds 1.5 where the point is the separator. The two
        // substitute values differ, so that an unreadable cell and an unreadable input do not
        // count as equal.
        double a = 0, b = 0;
        if (!TryTextToFloat(this->Text(Node, FocusedColumn()), a, sep))
            a = -1;
        if (!TryTextToFloat(Text, b, sep))
            b = -2;
        return a == b ? 0 : 1;
    }
    return 1;
}

void TcrCustomTreeView::AdjustIncSearchHintBox()
{
    if (FIncSearchHintBox->isHidden())
        return;
    const QFontMetrics fm(FIncSearchHintBox->font());
    const QStringList lines = FIncSearchHintBox->text().split(QLatin1Char('\n'));
    int width = 0, height = 0;
    for (const QString& line : lines) {
        // An empty line is measured as a blank, so the box keeps the height of one line while the
        // buffer is empty.
        const QString measured = line.isEmpty() ? QStringLiteral(" ") : line;
        width = qMax(width, fm.horizontalAdvance(measured));
        height += fm.height();
    }
    // Four border widths around the text, as a single-bordered box has.
    constexpr int Border = 1;
    width += 4 * Border;
    height += 4 * Border;
    // The box is a child of the tree and not of the viewport, so the viewport's place inside the
    // tree is added. It sits at the lower left: with the viewport at top 20, height 300, and a box
    // 17 high, its top is 20 + 300 - 17 - 10 = 293.
    const QRect client = viewport()->geometry();
    FIncSearchHintBox->setGeometry(client.left() + HintMargin, client.top() + client.height() - height - HintMargin,
                                   width, height);
}

void TcrCustomTreeView::SetFocusedColumn(int Value)
{
    const int old = FocusedColumn();
    TCustomVirtualStringTree::SetFocusedColumn(Value);
    // The column is read again because the inherited method may have kept the old one. The typed
    // text belongs to the column it was compared with, so it is dropped only on a real change.
    if (FocusedColumn() != old)
        EndIncrementalSearch();
}

void TcrCustomTreeView::HandleMouseDown(QMouseEvent* Event)
{
    EndIncrementalSearch();
    TCustomVirtualStringTree::HandleMouseDown(Event);
}

void TcrCustomTreeView::focusOutEvent(QFocusEvent* Event)
{
    // A popup of the tree's own (a menu, the editor's list) leaves the typing as it is.
    if (Event->reason() != Qt::PopupFocusReason)
        EndIncrementalSearch();
    TCustomVirtualStringTree::focusOutEvent(Event);
}

void TcrCustomTreeView::NodeFreeing(PVirtualNode Node)
{
    // The pointer is not owned. Left in place, it would give the next ssLastHit search a start
    // node that no longer exists.
    if (FLastSearchNode == Node)
        FLastSearchNode = nullptr;
    TCustomVirtualStringTree::NodeFreeing(Node);
}

bool TcrCustomTreeView::event(QEvent* Event)
{
    // These keys end a search before anything else sees them (Tab would
    // otherwise move the focus first).
    if (Event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(Event)->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // The key itself is not used up: it goes on to the inherited handling and still moves
            // the focus or the view. Backspace is absent from the list because it edits the search
            // text.
            EndIncrementalSearch();
            break;
        default:
            break;
        }
    }
    return TCustomVirtualStringTree::event(Event);
}

void TcrCustomTreeView::wheelEvent(QWheelEvent* Event)
{
    // Some mice and modifier keys report the turn in the horizontal part, so that one is used when
    // the vertical part is zero. Each event moves a whole page whatever its size, and Shift
    // chooses the horizontal bar.
    const int delta = Event->angleDelta().y() != 0 ? Event->angleDelta().y() : Event->angleDelta().x();
    QScrollBar* bar = Event->modifiers() & Qt::ShiftModifier ? horizontalScrollBar() : verticalScrollBar();
    FIncSearchHintBox->hide();
    bar->triggerAction(delta > 0 ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
    Event->accept();
}

void TcrCustomTreeView::scrollContentsBy(int DX, int DY)
{
    // The box stands still above the rows, so it would cover different nodes once they move.
    FIncSearchHintBox->hide();
    TCustomVirtualStringTree::scrollContentsBy(DX, DY);
}

// --- walking and moving ----------------------------------------------------------

void TcrCustomTreeView::ForSubtree(PVirtualNode Node, const TVTForSubTreeProc& Proc)
{
    if (!Node || !Proc)
        return;
    // A node comes before its children. The children are read after the call, so Proc must not
    // free the node it is given; children that it adds to the node are visited too.
    Proc(Node);
    // The made children only: nothing is initialised on the way.
    for (size_t i = 0; i < Node->Children.size(); ++i)
        ForSubtree(Node->Children[i].get(), Proc);
}

int TcrCustomTreeView::GetNodeImageIndex(PVirtualNode Node, int Column, TVTImageKind Kind)
{
    // The inherited call insists on a place for the ghosted state, which is of no interest to
    // callers of this method.
    bool ghosted = false;
    return DoGetImageIndex(Node, Kind, Column, ghosted);
}

void TcrCustomTreeView::GetNodePaitText(PVirtualNode Node, QPainter& Canvas, int Column, TVSTTextType TextType)
{
    DoPaintText(Node, Canvas, Column, TextType);
}

PVirtualNode TcrCustomTreeView::GetNextDescendant(PVirtualNode Parent, PVirtualNode Node) const
{
    if (!Node)
        return nullptr;
    // Gives the next node of a walk in display order, using only nodes already made. For a parent
    // P with the children A and B, where A has the child A1, the steps are P, A, A1, B and then
    // null.
    if (Node->ChildCount() > 0)
        return Node->Children.front().get();
    if (PVirtualNode s = GetNextSibling(Node))
        return s;
    // From the last child the way leads up until an ancestor has a next sibling. Reaching Parent
    // or the hidden root means that the subtree is finished; without this stop the walk would run
    // on into the nodes after Parent.
    for (PVirtualNode n = Node->Parent; n; n = n->Parent) {
        if (n == Parent || n == RootNode())
            return nullptr;
        if (PVirtualNode s = GetNextSibling(n))
            return s;
    }
    return nullptr;
}

PVirtualNode TcrCustomTreeView::GetRootParentNode(PVirtualNode aNode) const
{
    PVirtualNode n = aNode;
    // Top-level nodes have the hidden root as parent, so the climb ends one step below it. A null
    // node, or the root itself, comes back unchanged.
    while (n && n->Parent && n->Parent != RootNode())
        n = n->Parent;
    return n;
}

void TcrCustomTreeView::MoveSelection(PVirtualNode Target, TDropMode Mode, bool ChildrenOnly)
{
    // The selection is copied first, because moving nodes changes the indexes and links that a
    // live walk would follow.
    std::vector<PVirtualNode> nodes = GetSortedSelection(false);
    if (nodes.empty() || (Target && Selected(Target)))
        return;
    // A node after the target (by sibling index) goes in ascending order,
    // any other in descending order, so that each lands where the one before
    // it makes room.
    auto compare = [Target](PVirtualNode A, PVirtualNode B) {
        if (Target && Target->Index < A->Index)
            return A->Index - B->Index;
        return B->Index - A->Index;
    };
    std::function<void(int, int)> quickSort = [&](int L, int R) {
        int I;
        do {
            // An ordinary quicksort: the left part is sorted by a recursive call, the right part
            // by going round the outer loop with a new L.
            I = L;
            int J = R;
            int P = (L + R) / 2;
            do {
                while (compare(nodes[size_t(I)], nodes[size_t(P)]) < 0)
                    ++I;
                while (compare(nodes[size_t(J)], nodes[size_t(P)]) > 0)
                    --J;
                if (I <= J) {
                    if (I != J)
                        std::swap(nodes[size_t(I)], nodes[size_t(J)]);
                    // P is the place of the pivot and not the pivot itself, so when a swap moves
                    // the pivot, P has to follow it. Otherwise the rest of the pass would compare
                    // with a different node.
                    if (P == I)
                        P = J;
                    else if (P == J)
                        P = I;
                    ++I;
                    --J;
                }
            } while (I <= J);
            if (L < J)
                quickSort(L, J);
            L = I;
        } while (I < R);
    };
    if (nodes.size() > 1)
        quickSort(0, int(nodes.size()) - 1);
    for (PVirtualNode node : nodes) {
        switch (Mode) {
        case dmNowhere: {
            PVirtualNode last = GetLastNoInit();
            // A node cannot be placed behind itself or inside its own subtree. In that case the
            // last top-level node serves as the goal, and if that is the node being moved, it
            // already stands at the end and stays.
            if (last && (last == node || HasAsParent(last, node)))
                last = RootNode()->Children.back().get();
            if (last && last != node)
                MoveTo(node, last, amInsertAfter, ChildrenOnly);
            break;
        }
        case dmAbove:
            MoveTo(node, Target, amInsertBefore, ChildrenOnly);
            break;
        case dmOnNode:
            // The nodes become siblings of the target here. With the target at index 2 and the
            // nodes 4 and 5 selected, 4 and then 5 go before it, giving 4, 5, target. With 0 and 1
            // selected, 1 and then 0 go after it, giving target, 0, 1. Both ways the nodes keep
            // their order among themselves.
            MoveTo(node, Target, Target && node->Index > Target->Index ? amInsertBefore : amInsertAfter,
                   ChildrenOnly);
            break;
        case dmBelow:
            MoveTo(node, Target, amInsertAfter, ChildrenOnly);
            break;
        }
    }
}

// --- layout -------------------------------------------------------------------------

QString TcrCustomTreeView::DoGetNodeName(PVirtualNode Node)
{
    QString name;
    // The handler usually reads the data of the node, so the node is initialised before it is
    // asked. Without a handler the name is empty.
    InitNode(Node);
    if (OnGetNodeName)
        OnGetNodeName(this, Node, name);
    return name;
}

QString TcrCustomTreeView::GetNodePath(PVirtualNode Node)
{
    if (!Node || Node == RootNode())
        return QString();
    // The path is built from the top down, as in "Europe\Czechia\Prague". A parent with an empty
    // path adds no backslash. LoadBodyLayout and SaveBodyLayout join names by the same rule, and
    // the three must agree or stored nodes are not found again.
    const QString name = DoGetNodeName(Node);
    if (Node->Parent == RootNode())
        return name;
    const QString parent = GetNodePath(Node->Parent);
    return parent.isEmpty() ? name : parent + QLatin1Char('\\') + name;
}

QString TcrCustomTreeView::columnKey(int Column) const
{
    const TcrTreeViewColumn* c = this->Column(Column);
    // A column without a name is known by its index, such as "Col3". The index and not the
    // position is used, so dragging a column does not change its key.
    return c && !c->Name().isEmpty() ? c->Name() : QStringLiteral("Col") + QString::number(Column);
}

QString TcrCustomTreeView::columnSection(int Column) const
{
    // This section form is used in FStoreCfg alone. In the caller's ini the same parts stand in
    // front of the value name, within the one section the caller gives.
    return Name() + QStringLiteral("\\Columns\\") + columnKey(Column);
}

void TcrCustomTreeView::recordBaseline(int Column)
{
    // Notes the values that the store is taken to hold, so that SaveHeaderLayout can tell what has
    // changed since. The column must exist; it is not tested here.
    const TcrTreeViewColumn* c = this->Column(Column);
    const QString s = columnSection(Column);
    FStoreCfg->WriteInteger(s, QStringLiteral("Alignment"), int(c->Alignment()));
    FStoreCfg->WriteInteger(s, QStringLiteral("Position"), c->Position());
    FStoreCfg->WriteBool(s, QStringLiteral("Visible"), c->Visible());
    FStoreCfg->WriteInteger(s, QStringLiteral("Width"), c->Width());
    FStoreCfg->WriteInteger(s, QStringLiteral("CheckState"), int(c->CheckState()));
}

void TcrCustomTreeView::rememberStored(TCustomIniFile& Ini, const QString& Section, const QString& ColumnKey)
{
    // ColumnKey already ends in a backslash, so the value name is simply added. Keys are only
    // added here; LoadHeaderLayout empties the set before it reads another store.
    for (const char* value : {"Alignment", "Position", "Visible", "Width", "CheckState"})
        if (Ini.ValueExists(Section, ColumnKey + QLatin1String(value)))
            FStoredKeys.insert(ColumnKey + QLatin1String(value));
}

void TcrCustomTreeView::LoadLayout(TCustomIniFile* Ini, const QString& Section, bool LoadCheckState)
{
    LoadHeaderLayout(Ini, Section);
    LoadBodyLayout(Ini, Section, LoadCheckState);
}

void TcrCustomTreeView::SaveLayout(TCustomIniFile* Ini, const QString& Section, bool SaveCheckState)
{
    SaveHeaderLayout(Ini, Section);
    SaveBodyLayout(Ini, Section, SaveCheckState);
}

void TcrCustomTreeView::RestoreDefaultHeaderLayout()
{
    // A tree without columns gets -1, meaning no focused column. The positions return to the order
    // in which the columns were created.
    SetFocusedColumn(Header().Columns().Count() > 0 ? 0 : -1);
    for (int i = 0; i < Header().Columns().Count(); ++i)
        Column(i)->SetPosition(i);
}

void TcrCustomTreeView::LoadHeaderLayout(TCustomIniFile* Ini, const QString& Section)
{
    if (!Ini)
        return;
    BeginUpdate();
    // The guard ends the update on every way out, an exception included; an update left open would
    // keep the tree from refreshing.
    auto bracket = qScopeGuard([this] { EndUpdate(); });
    // Starting from the defaults makes the result depend on the store alone: a column with no
    // stored position does not keep the place the user gave it earlier.
    RestoreDefaultHeaderLayout();
    const QString n = Name() + QLatin1Char('\\');
    TVTHeader& h = Header();
    const int count = h.Columns().Count();

    const int focused = Ini->ReadInteger(Section, n + QStringLiteral("FocusedColumn"), FocusedColumn());
    // Stored numbers may come from a tree with other columns, so each is checked before use. Here
    // -1 is allowed and means that no column has the focus.
    if (focused >= -1 && focused < count)
        SetFocusedColumn(focused);
    const int sort = Ini->ReadInteger(Section, n + QStringLiteral("SortColumn"), h.SortColumn());
    const int direction = Ini->ReadInteger(Section, n + QStringLiteral("SortDirection"), int(h.SortDirection()));
    if (direction == sdAscending || direction == sdDescending)
        h.SetSortDirection(TSortDirection(direction));
    // A column that is no longer sortable is refused as sort column, even if the store names it.
    if (h.Columns().IsValidColumn(sort) && Column(sort)->Sortable())
        h.SetSortColumn(sort);

    FStoredKeys.clear();
    for (int i = 0; i < count; ++i) {
        TcrTreeViewColumn* c = Column(i);
        const QString k = n + QStringLiteral("Columns\\") + columnKey(i) + QLatin1Char('\\');
        rememberStored(*Ini, Section, k);
        const int alignment = Ini->ReadInteger(Section, k + QStringLiteral("Alignment"), int(c->Alignment()));
        if (alignment >= taLeftJustify && alignment <= taCenter)
            c->SetAlignment(TAlignment(alignment));
        const int position = Ini->ReadInteger(Section, k + QStringLiteral("Position"), c->Position());
        if (position >= 0 && position < count)
            c->SetPosition(position);
        const bool visible = Ini->ReadBool(Section, k + QStringLiteral("Visible"), c->Visible());
        c->SetOptions(visible ? c->Options() + coVisible : c->Options() - coVisible);
        // The width of the auto-sized column follows from the space the others leave, so a stored
        // width is not applied to it.
        const bool autoSized = h.Options().Contains(hoAutoResize) && h.AutoSizeIndex() == i;
        if (c->Options().Contains(coResizable) && !autoSized) {
            const int width = Ini->ReadInteger(Section, k + QStringLiteral("Width"), c->Width());
            if (width >= 0)
                c->SetWidth(width);
        }
        if (c->CheckBox()) {
            const int state = Ini->ReadInteger(Section, k + QStringLiteral("CheckState"), int(c->CheckState()));
            // The number is tested before the cast, so that a damaged entry cannot produce a state
            // outside the enumeration.
            if (state >= csUncheckedNormal && state <= csMixedPressed)
                c->SetCheckState(TCheckState(state));
        }
    }
    // The baselines are taken only after every column is set, because placing one column can move
    // others that were handled earlier in the loop.
    for (int i = 0; i < count; ++i)
        recordBaseline(i);
}

void TcrCustomTreeView::SaveHeaderLayout(TCustomIniFile* Ini, const QString& Section)
{
    if (!Ini)
        return;
    const QString n = Name() + QLatin1Char('\\');
    const TVTHeader& h = Header();
    // These three values are written at every save; those of the columns below only when they
    // differ from the baseline or when the target lacks a value that was stored before.
    Ini->WriteInteger(Section, n + QStringLiteral("FocusedColumn"), FocusedColumn());
    Ini->WriteInteger(Section, n + QStringLiteral("SortColumn"), h.SortColumn());
    Ini->WriteInteger(Section, n + QStringLiteral("SortDirection"), int(h.SortDirection()));
    for (int i = 0; i < h.Columns().Count(); ++i) {
        const TcrTreeViewColumn* c = Column(i);
        const QString base = columnSection(i);
        const QString k = n + QStringLiteral("Columns\\") + columnKey(i) + QLatin1Char('\\');
        // A value the store held that the target lacks (a placement section
        // is written afresh by every save) is written again though unchanged.
        const auto loaded = [&](const char* Value) {
            const QString key = k + QLatin1String(Value);
            return FStoredKeys.contains(key) && !Ini->ValueExists(Section, key);
        };
        // Suppose a width of 120 was loaded. Unchanged, it is left out if the target still has it.
        // Changed to 150 it is written, and 150 becomes the baseline, so a return to 120 is a
        // difference again and is written too. The default of -1 makes a column without a baseline
        // count as changed.
        if (loaded("Alignment") || int(c->Alignment()) != FStoreCfg->ReadInteger(base, QStringLiteral("Alignment"), -1))
            Ini->WriteInteger(Section, k + QStringLiteral("Alignment"), int(c->Alignment()));
        if (loaded("Position") || !FStoreCfg->ValueExists(base, QStringLiteral("Position")) ||
            c->Position() != FStoreCfg->ReadInteger(base, QStringLiteral("Position"), -1))
            Ini->WriteInteger(Section, k + QStringLiteral("Position"), c->Position());
        if (loaded("Visible") || c->Visible() != FStoreCfg->ReadBool(base, QStringLiteral("Visible"), false))
            Ini->WriteBool(Section, k + QStringLiteral("Visible"), c->Visible());
        if (loaded("Width") || c->Width() != FStoreCfg->ReadInteger(base, QStringLiteral("Width"), -1))
            Ini->WriteInteger(Section, k + QStringLiteral("Width"), c->Width());
        if (c->CheckBox() &&
            (loaded("CheckState") || int(c->CheckState()) != FStoreCfg->ReadInteger(base, QStringLiteral("CheckState"), 0)))
            Ini->WriteInteger(Section, k + QStringLiteral("CheckState"), int(c->CheckState()));
        // The values just written count as stored from now on, so the next save repeats them if it
        // meets an emptied section.
        rememberStored(*Ini, Section, k);
        // What was just saved is what the store holds now: a later change
        // back to an earlier value must be saved again.
        recordBaseline(i);
    }
}

void TcrCustomTreeView::LoadBodyLayout(TCustomIniFile* Ini, const QString& Section, bool LoadCheckState)
{
    // Without node names every path is the same empty text: nothing to match.
    if (!Ini || !OnGetNodeName)
        return;
    BeginUpdate();
    auto bracket = qScopeGuard([this] { EndUpdate(); });
    const QString n = Name() + QLatin1Char('\\');
    const QString focusedPath = Ini->ReadString(Section, n + QStringLiteral("FocusedNode"), QString());
    const QString topPath = Ini->ReadString(Section, n + QStringLiteral("TopNode"), QString());
    QSet<QString> expanded;
    // Paths are compared without regard to case here and for the check states, so both sides are
    // folded. The focused node and the top node are matched exactly.
    for (const QString& p : CommaTextToList(Ini->ReadString(Section, n + QStringLiteral("ExpandedNodes"), QString())))
        expanded.insert(p.toCaseFolded());
    // Path -> check state; the first item of a path counts, as a name
    // lookup in a list finds it.
    QHash<QString, QString> checks;
    const bool loadChecks = LoadCheckState && TreeOptions().MiscOptions().Contains(toCheckSupport);
    if (loadChecks)
        for (const QString& item :
             CommaTextToList(Ini->ReadString(Section, n + QStringLiteral("CheckStates"), QString()))) {
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            // The item "A\B=2" becomes the key "a\b" with the value "2"; an item without an equals
            // sign is skipped.
            const QString key = item.left(eq).toCaseFolded();
            if (!checks.contains(key))
                checks.insert(key, item.mid(eq + 1));
        }
    PVirtualNode focusNode = nullptr, topNode = nullptr;
    // Paths by level, so that each node's path is its parent's and its name.
    std::vector<QString> paths;
    for (PVirtualNode node = GetFirst(); node; node = GetNext(node)) {
        const int level = GetNodeLevel(node);
        const QString name = DoGetNodeName(node);
        const QString path = level == 0 || paths[size_t(level - 1)].isEmpty()
                                 ? name
                                 : paths[size_t(level - 1)] + QLatin1Char('\\') + name;
        // A parent comes before its children in this walk, so the entry one level up belongs to
        // the present node's parent. After "A" and "A\B", a top-level "C" replaces entry 0; the
        // old entry 1 is overwritten before a child of "C" could need it.
        if (int(paths.size()) <= level)
            paths.resize(size_t(level + 1));
        paths[size_t(level)] = path;
        // The list describes the whole tree: a node that is not in it is collapsed, even if it was
        // expanded before the load.
        const bool expand = expanded.contains(path.toCaseFolded());
        if (expand != Expanded(node))
            SetExpanded(node, expand);
        if (loadChecks && node->CheckType != vt::ctNone) {
            const auto it = checks.constFind(path.toCaseFolded());
            if (it != checks.cend()) {
                bool ok = false;
                const int state = it->trimmed().toInt(&ok);
                // A state that is no number or out of range becomes unchecked. A node whose path
                // is missing from the list keeps the state it has.
                SetCheckState(node, ok && state >= csUncheckedNormal && state <= csMixedPressed ? TCheckState(state)
                                                                                                 : csUncheckedNormal);
            }
        }
        // Nodes with the same path cannot be told apart, so the first one in tree order is taken.
        if (!focusNode && path == focusedPath)
            focusNode = node;
        if (!topNode && path == topPath)
            topNode = node;
    }
    if (focusNode) {
        // Focus and selection wait until the walk is over, when the nodes have been expanded or
        // collapsed as stored.
        SetFocusedNode(focusNode);
        ClearSelection();
        SetSelected(focusNode, true);
    }
    if (topNode) {
        // The update has to end now and not at the end of the method. The guard is dismissed
        // first, since otherwise EndUpdate would run twice for one BeginUpdate.
        bracket.dismiss();
        EndUpdate();
        // The view must know its rows before it can scroll to one.
        executeDelayedItemsLayout();
        SetTopNode(topNode);
    }
}

void TcrCustomTreeView::SaveBodyLayout(TCustomIniFile* Ini, const QString& Section, bool SaveCheckState)
{
    if (!Ini || !OnGetNodeName)
        return;
    const QString n = Name() + QLatin1Char('\\');
    // When no node has the focus, nothing is written, and an entry already in the ini stays; the
    // same goes for the top node.
    if (PVirtualNode f = FocusedNode())
        Ini->WriteString(Section, n + QStringLiteral("FocusedNode"), GetNodePath(f));
    if (PVirtualNode t = TopNode())
        Ini->WriteString(Section, n + QStringLiteral("TopNode"), GetNodePath(t));
    QStringList expanded, checks;
    const bool saveChecks = SaveCheckState && TreeOptions().MiscOptions().Contains(toCheckSupport);
    std::vector<QString> paths;
    // The walk uses the steps without initialisation, so saving a large tree does not create nodes
    // that the user has never opened.
    for (PVirtualNode node = GetFirstNoInit(); node; node = GetNextNoInit(node)) {
        // A node counts as expanded only if it has children, which keeps leaves with a leftover
        // expanded flag out of the list.
        const bool wanted = (Expanded(node) && node->ChildCount() > 0) || (saveChecks && node->CheckType != vt::ctNone);
        const int level = GetNodeLevel(node);
        if (int(paths.size()) <= level)
            paths.resize(size_t(level + 1));
        // Names are asked only of nodes whose path is needed, or whose
        // children may need it.
        if (!wanted && node->ChildCount() == 0)
            continue;
        // A skipped leaf leaves an old path in its entry, which does no harm: it has no children
        // to read it, and the next node of that level with a path needed writes its own.
        const QString name = DoGetNodeName(node);
        const QString path = level == 0 || paths[size_t(level - 1)].isEmpty()
                                 ? name
                                 : paths[size_t(level - 1)] + QLatin1Char('\\') + name;
        paths[size_t(level)] = path;
        if (Expanded(node) && node->ChildCount() > 0)
            expanded << path;
        if (saveChecks && node->CheckType != vt::ctNone)
            checks << path + QLatin1Char('=') + QString::number(int(node->CheckState));
    }
    // The list is written even when it is empty, so that a fully collapsed tree replaces an
    // earlier list instead of leaving it in force.
    Ini->WriteString(Section, n + QStringLiteral("ExpandedNodes"), ListToCommaText(expanded));
    if (saveChecks)
        Ini->WriteString(Section, n + QStringLiteral("CheckStates"), ListToCommaText(checks));
}

// --- header menu -----------------------------------------------------------------------

TcrTVHeaderPopupMenu::TcrTVHeaderPopupMenu(QWidget* Parent) : QMenu(Parent)
{
    connect(this, &QMenu::triggered, this, [this](QAction* Item) { ColumnItemClick(Item); });
}

TCustomVirtualStringTree* TcrTVHeaderPopupMenu::tree() const
{
    // Null if no component is set or if it is not a tree. Popup, RebuildItems and ColumnItemClick
    // stop in that case.
    return dynamic_cast<TCustomVirtualStringTree*>(FPopupComponent.data());
}

void TcrTVHeaderPopupMenu::DoAddHeaderPopupItem(int Column, TAddPopupItemType& Cmd)
{
    // The answer is preset, so a handler that leaves Cmd alone gets an ordinary item.
    Cmd = apNormal;
    if (OnAddHeaderPopupItem)
        OnAddHeaderPopupItem(tree(), Column, Cmd);
}

void TcrTVHeaderPopupMenu::DoColumnChange(int Column, bool Visible)
{
    if (OnColumnChange)
        OnColumnChange(tree(), Column, Visible);
}

void TcrTVHeaderPopupMenu::RebuildItems()
{
    TCustomVirtualStringTree* t = tree();
    if (!t)
        return;
    clear();
    const TVirtualTreeColumns& columns = t->Header().Columns();
    const QList<QIcon>& images = FOptions.Contains(poShowImages) ? t->Header().Images() : QList<QIcon>();
    int visible = 0;
    QAction* lastEnabled = nullptr;
    for (int p = 0; p < columns.Count(); ++p) {
        // Either the order of creation or the order on the screen, as the user has dragged the
        // columns.
        TVirtualTreeColumn* c = FOptions.Contains(poOriginalOrder) ? columns.Items(p) : columns.ColumnAtPosition(p);
        if (!c)
            continue;
        // Counted before the handler is asked, so a visible column that gets no menu item still
        // counts. With two visible columns, one of them apHidden, the item of the other stays
        // enabled, because hiding it leaves one on the screen.
        if (c->Visible())
            ++visible;
        TAddPopupItemType cmd = apNormal;
        DoAddHeaderPopupItem(c->Index(), cmd);
        if (cmd == apHidden)
            continue;
        QAction* item = addAction(c->Text());
        // The item carries the column's index, which ColumnItemClick uses to find the column
        // again; its place in the menu would not do, since items may be left out or ordered by
        // position.
        item->setData(c->Index());
        item->setToolTip(c->Hint());
        item->setCheckable(true);
        item->setChecked(c->Visible());
        if (c->ImageIndex() >= 0 && c->ImageIndex() < images.size())
            item->setIcon(images[c->ImageIndex()]);
        if (cmd == apDisabled)
            item->setEnabled(false);
        else if (c->Visible())
            lastEnabled = item;
    }
    // With one visible column left, its item is disabled so that the user cannot hide the whole
    // header. If the handler had already disabled or hidden that item, lastEnabled is null and
    // there is nothing to do.
    if (visible == 1 && lastEnabled && !FOptions.Contains(poAllowHideAll))
        lastEnabled->setEnabled(false);
}

void TcrTVHeaderPopupMenu::Popup(int X, int Y)
{
    if (!tree())
        return;
    // The items are made afresh at every opening, because visibility, order and the handler's
    // answers may have changed since the last one.
    RebuildItems();
    popup(QPoint(X, Y));
}

void TcrTVHeaderPopupMenu::ColumnItemClick(QAction* Item)
{
    TCustomVirtualStringTree* t = tree();
    if (!t || !Item)
        return;
    TVirtualTreeColumn* c = t->Header().Columns().Items(Item->data().toInt());
    if (!c)
        return;
    // The column's own state says what the click changes (the item's check
    // mark has already toggled when the signal comes).
    const bool wasVisible = c->Visible();
    t->Guarded([&] {
        // Only coVisible changes; the other options are passed on as they are. The handler is told
        // afterwards, so it sees the column in its new state.
        c->SetOptions(wasVisible ? c->Options() - coVisible : c->Options() + coVisible);
        DoColumnChange(c->Index(), !wasVisible);
    });
}
