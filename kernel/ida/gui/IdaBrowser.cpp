/*
 * Shows the records of a data source through a small window of rows, just enough to fill the view,
 * and reads on when the focus passes an edge. Each row owns a record buffer, its bookmark, a cache
 * of cell texts and the flags HasPrior and HasNext, which tell whether the source has records
 * beyond it. Keys, wheel and the three-position bar meet in keyPressEvent, which looks at the
 * flags of the edge rows to slide the window or read a new one. Index changes, filters, resizes
 * and the typed key search position the source's cursor and then rebuild the window around it.
 * Rows release their records through the source, so they have to be cleared before the source is
 * let go.
 */
#include "kernel/ida/gui/IdaBrowser.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaReadSnapshot.h"
#include "kernel/ida/gui/IdaColumnLayout.h"
#include "kernel/ida/gui/IdaReportGrid.h"

#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>

namespace {

// The hourglass for the time of a read, restored on every way out.
class THourglass
{
public:
    // Qt keeps override cursors on a stack, so two of these may nest as long as each one restores
    // exactly once.
    THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor twice and take away an override that belongs to someone
    // else.
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

TAlignment treeAlignment(TWizardAlignment Value)
{
    return Value == waRightJustify ? taRightJustify : Value == waCenter ? taCenter : taLeftJustify;
}

TWizardAlignment wizardAlignment(TAlignment Value)
{
    return Value == taRightJustify ? waRightJustify : Value == taCenter ? waCenter : waLeftJustify;
}

// Codes as HandleIncrementalSearch receives them: backspace shortens the typed text, Tab goes on
// to the next key field, Escape ends the typing.
constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_ESCAPE = 27;
// The same character as VK_TAB. HandleIncrementalSearch appends a typed Tab to the buffer like any
// other character, and splitting the buffer here gives one piece per key field that the user
// types.
constexpr QChar SearchSeparator = u'\t';

// The integer and string types whose value Tab takes over from the focused record.
bool isTakeOverType(TidaFieldType Type)
{
    // Dates and floating-point numbers are left out, so a Tab that leaves such a field adds
    // nothing to FAutoSearchBuffer. That is why the search code counts the taken values with an
    // index of their own, apart from the index of the typed pieces.
    switch (Type) {
    case idaByte:
    case idaWord16:
    case idaWord32:
    case idaInt16:
    case idaInt32:
    case idaInt64:
    case idaUniString:
    case idaAnsiString:
        return true;
    default:
        return false;
    }
}

bool isTextType(TidaFieldType Type) { return Type == idaUniString || Type == idaAnsiString; }

// A typed date, time or date and time in the system's fixed formats; a
// date and time without its date (a bare time of day) counts as not given.
bool searchDateValue(TidaFieldType Type, const QString& Text, TDateTime& Value)
{
    // The value counts days, so a time of day alone lies between -1 and 1: 08:30 is about 0.35 and
    // is refused for a date and time, while for a plain time field it is accepted.
    switch (Type) {
    case idaDate:
        return TryStrToDate(Text, Value);
    case idaTime:
        return TryStrToTime(Text, Value);
    case idaDateTime:
        return TryStrToDateTime(Text, Value) && (Value < -1 || Value > 1);
    default:
        return false;
    }
}

QString searchDateText(TidaFieldType Type, TDateTime Value)
{
    return Type == idaDate ? DateToStr(Value) : Type == idaTime ? TimeToStr(Value) : DateTimeToStr(Value);
}

QIcon namedBitmap(const QString& Name)
{
    // A missing bitmap gives an empty icon, so the menu entry still appears with its text.
    QImage image;
    return LoadResourceBitmap(Name, image) ? QIcon(QPixmap::fromImage(image)) : QIcon();
}

} // namespace

// --- options -----------------------------------------------------------------------

TidaBrowserOptions::TidaBrowserOptions(TCustomVirtualStringTree* Owner) : TStringTreeOptions(Owner)
{
    // The six sets are assigned whole, not added to, so whatever the base constructor chose for
    // them does not survive.
    FAnimation = {};
    FString = {};
    FAuto = {toDisableAutoscrollOnFocus, toAutoChangeScale};
    FMisc = {toFullRepaintOnResize, toToggleOnDblClick, toWheelPanning, toFullRowDrag};
    FPaint = {toHideFocusRect, toPopupMode, toShowBackground, toUseBlendedImages, toFullVertGridLines,
              toUseBlendedSelection};
    FSelection = {toDisableDrawSelection, toExtendedFocus,          toFullRowSelect,      toLevelSelectConstraint,
                  toRightClickSelect,     toSiblingSelectConstraint, toSimpleDrawSelection};
}

// --- the browser ------------------------------------------------------------------------

TidaBrowser::TidaBrowser(QWidget* Parent) : TcrCustomTreeView(Parent)
{
    SetOptionsObject(std::make_unique<TidaBrowserOptions>(this));
    Header().SetOptions(Header().Options() + hoVisible);
    // The policy governs the whole strip beside the rows, FBar included. It starts off because
    // there is no focused row yet; updateVerticalBar turns it on.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar has three positions: at the first record, between, at the last.
    // Its moves become the keys that read on. It stands where the view's own
    // vertical scroll bar would, which the rows never need: the view lays out
    // its header and rows beside it.
    FBar = new QScrollBar(Qt::Vertical, this);
    FBar->setObjectName(QStringLiteral("RecordBar"));
    FBar->setRange(0, 2);
    FBar->setPageStep(1);
    verticalScrollBar()->hide();
    addScrollBarWidget(FBar, Qt::AlignTop);
    // actionTriggered comes from what the user does to the bar, not from setValue, so the
    // positions that updateVerticalBar sets do not come back as key presses.
    connect(FBar, &QAbstractSlider::actionTriggered, this, [this](int Action) { barAction(Action); });
    // Clicks on the header arrive at its viewport, not at this widget; eventFilter picks them up
    // there.
    header()->viewport()->installEventFilter(this);
    // Every typed character restarts this timer, so a quickly typed word costs one seek after the
    // last character and not one per character.
    FSearchDelayTimer.setSingleShot(true);
    FSearchDelayTimer.setInterval(SearchDelay);
    connect(&FSearchDelayTimer, &QTimer::timeout, this, [this] { Guarded([&] { RunSearch(); }); });
    connect(header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        // The menu is made by createColumns; before that a request is ignored.
        if (FHeaderMenu)
            FHeaderMenu->Popup(header()->mapToGlobal(At));
    });
}

TidaBrowser::~TidaBrowser()
{
    // The rows release their records through the source, which goes after them.
    FUpdating = true;
    Clear();
}

TidaBrowserRow* TidaBrowser::Row(PVirtualNode Node) const
{
    // The node holds a shared pointer, and what is returned here does not extend its life. After
    // Clear or SlideChildren the raw pointer may be dead; code that needs the row longer has to
    // copy the shared pointer, as RereadRecords does.
    const auto* row = GetNodeData<TidaBrowserRowPtr>(Node);
    return row ? row->get() : nullptr;
}

TcrIncSearchMode TidaBrowser::SearchModeOf(TidaFieldType Type)
{
    // The test rests on the order of the enumeration: a type inserted between idaByte and
    // idaExtended would be searched as a number. Types that match neither this range nor the
    // switch below, such as blobs, take no part in the key search.
    if (Type == idaAutoInc || (Type >= idaByte && Type <= idaExtended))
        return ismNumber;
    switch (Type) {
    case idaDate:
    case idaTime:
    case idaDateTime:
    case idaUniString:
    case idaAnsiString:
        return ismText;
    default:
        return ismNone;
    }
}

int TidaBrowser::clientHeight() const { return viewport()->height(); }

// Takes over a source but reads no record. The first window comes with a later ChangeIndex or
// reread, usually through LoadHeaderLayout. A null source is allowed and leaves an empty browser
// with record size 0.
void TidaBrowser::Activate(const IidaDataSourcePtr& Source, const TWizardFields& Wizards, bool AutoCreateColumns)
{
    // While this is set, resizeEvent and the activation branch of event do not reread, so no
    // window is read from a half-changed state. The guard resets it on an exception too.
    FUpdating = true;
    const auto done = qScopeGuard([this] { FUpdating = false; });
    // The old rows go while FDataSource still points to the source they were read from, because
    // they release their strings and streams through it.
    Clear();
    FDataSource = Source;
    FRecordSize = Source ? Source->GetRecordSize() : 0;
    FWizards = Wizards;
    if (AutoCreateColumns)
        createColumns();
    updateVerticalBar();
}

void TidaBrowser::Deactivate()
{
    FUpdating = true;
    const auto done = qScopeGuard([this] { FUpdating = false; });
    Clear();
    FRecordSize = 0;
    // The source is shared and may live on elsewhere, so its filtering is taken back while this
    // browser still holds it.
    if (FDataSource && FDataSource->GetFiltered())
        FDataSource->FilterRemove(QStringLiteral("*"));
    FDataSource.reset();
    FWizards.clear();
    Header().Columns().Clear();
    updateVerticalBar();
}

// Makes one column per field in field order, so a column's Index() is also the number of its field
// and of its wizard entry. DoGetText, headerClick, ReportGrid and the header menu use the one for
// the other. Dragging a column changes its position, not its index.
void TidaBrowser::createColumns()
{
    BeginUpdate();
    const auto done = qScopeGuard([this] { EndUpdate(); });
    Header().Columns().Clear();
    if (!FDataSource)
        return;
    const TidaFields fields = FDataSource->GetFieldList();
    for (int i = 0; i < fields.size(); ++i) {
        const TidaField& f = fields[i];
        auto* c = static_cast<TcrTreeViewColumn*>(Header().Columns().Add());
        const QString caption = f.Caption.isEmpty() ? f.Name : f.Caption;
        c->SetName(f.Name);
        c->SetText(caption);
        c->SetHint(caption);
        c->SetOptions({coDraggable, coEnabled, coParentBidiMode, coParentColor, coResizable, coShowDropMark,
                       coVisible});
        c->SetSortable(false);
        // With wizards a column can be sorted by if it links to an index; without them no column
        // can, which matches headerClick ignoring clicks in that case.
        if (!FWizards.isEmpty())
            c->SetSortable(i < FWizards.size() && !FWizards[i].LinkIndex.isEmpty());
        c->SetHumble(f.Mode == fmCalculated);
        c->SetIncSearchMode(SearchModeOf(f.DataType));
    }
    if (!FHeaderMenu)
        FHeaderMenu = new TidaBrowserHeaderMenu(this);
}

// --- reading ---------------------------------------------------------------------------

TidaBrowserRowPtr TidaBrowser::readRow()
{
    // Reads the record under the source's cursor into a new row; null means that there was none to
    // read. The callers count on the cursor staying where it is, and they fill in HasPrior and
    // HasNext themselves, since only a move can tell those.
    auto row = std::make_shared<TidaBrowserRow>(FDataSource.get(), FRecordSize);
    if (!FDataSource->RecordRead(row->Record.data(), FWithBlobs))
        return nullptr;
    FDataSource->GetBookmark(row->Bookmark);
    return row;
}

// Makes the node the focus and the sole selection. Null changes nothing, so a caller with an empty
// window need not test for it.
void TidaBrowser::focusRow(PVirtualNode Node)
{
    if (!Node)
        return;
    // A row that already holds the focus and the only selection keeps them
    // without the selection's signals and repaints.
    if (Node == FocusedNode() && Selected(Node) && SelectedCount() == 1)
        return;
    ClearSelection();
    SetFocusedNode(Node);
    SetSelected(Node, true);
}

// Replaces the whole window at once. Focused is an index into Rows; a value outside it, such as
// the -1 of an empty window, leaves no row focused.
void TidaBrowser::setRows(std::vector<TidaBrowserRowPtr> Rows, int Focused)
{
    BeginUpdate();
    const auto done = qScopeGuard([this] { EndUpdate(); });
    Clear();
    const std::vector<PVirtualNode> nodes = AddChildren(nullptr, std::vector<std::any>(Rows.begin(), Rows.end()));
    focusRow(Focused >= 0 && Focused < int(nodes.size()) ? nodes[size_t(Focused)] : nullptr);
    // With an empty window focusRow does nothing, so no focus change would take the bar away; this
    // call does.
    updateVerticalBar();
}

// Builds a full window around the record under the cursor in three passes: up to about half the
// height, down to the bottom, then up again if the data ended early. The cursor's place afterwards
// is undefined for callers, since every later read starts from a bookmark, a seek or an end of the
// data.
void TidaBrowser::readAroundCursor()
{
    // The window shows one state of the data, read without asking the store for every record.
    const TidaReadSnapshot snapshot(FDataSource.get());
    // The window is read completely before it replaces the old one, so that
    // a source error leaves the rows as they were.
    std::vector<TidaBrowserRowPtr> rows;
    // With a height of 200 and rows of 20, the first pass goes on while the rows take less than
    // 110, which gives the anchor and 5 rows above it. The second adds 4 below, making 10. If just
    // 2 records follow the anchor, the third pass adds 2 more above.
    const int client = clientHeight();
    const int line = DefaultNodeHeight();
    auto height = [&] { return int(rows.size()) * line; };
    TidaBrowserRowPtr anchor = readRow();
    if (!anchor) {
        setRows({}, -1);
        return;
    }
    // Prior answers and moves in one step: true means that an earlier record exists and that the
    // cursor now stands on it, ready for the next readRow. The loops below depend on this double
    // meaning.
    anchor->HasPrior = FDataSource->Prior();
    rows.push_back(anchor);
    // Earlier records up to half the height, so the cursor sits in the upper half.
    while (rows.front()->HasPrior && height() < (client + line) / 2) {
        TidaBrowserRowPtr r = readRow();
        if (!r)
            break;
        r->HasPrior = FDataSource->Prior();
        // The record after this one is already in the window, so the answer is known without
        // asking. In this way inner rows carry true in both flags, and just the two edge rows can
        // say that the data ends.
        r->HasNext = true;
        rows.insert(rows.begin(), r);
    }
    // The first pass left the cursor above the window, so it has to return to the anchor before
    // moving down.
    FDataSource->SetToBookmark(anchor->Bookmark);
    anchor->HasNext = FDataSource->Next();
    // Rows are added until the height is covered, not just approached: a height of 210 with rows
    // of 20 takes 11 rows, the last one cut by the lower edge.
    while (rows.back()->HasNext && client >= 0 && client > height()) {
        TidaBrowserRowPtr r = readRow();
        if (!r)
            break;
        r->HasPrior = true;
        r->HasNext = FDataSource->Next();
        rows.push_back(r);
    }
    // At the end of the data the rest of the window takes earlier records.
    FDataSource->SetToBookmark(rows.front()->Bookmark);
    // The flag is already known, but the call is needed for its move: the next readRow must find
    // the cursor on the record before the first row.
    rows.front()->HasPrior = FDataSource->Prior();
    while (rows.front()->HasPrior && client >= 0 && client > height()) {
        TidaBrowserRowPtr r = readRow();
        if (!r)
            break;
        r->HasPrior = FDataSource->Prior();
        r->HasNext = true;
        rows.insert(rows.begin(), r);
    }
    // Inserting at the front shifted the anchor, so its index is looked up by pointer.
    const int focused = int(std::find(rows.begin(), rows.end(), anchor) - rows.begin());
    setRows(std::move(rows), focused);
}

// Moves the window by up to Count records and puts the focus on the new edge row. False means that
// nothing moved, and keyPressEvent then hands the key to the view.
bool TidaBrowser::moveWindow(bool Forward, int Count)
{
    // The edge row's flag answers at the end of the data without a call to the source.
    TidaBrowserRow* edge = Row(Forward ? GetLast() : GetFirst());
    if (!edge || !(Forward ? edge->HasNext : edge->HasPrior))
        return false;
    THourglass wait;
    const TidaReadSnapshot snapshot(FDataSource.get());
    auto move = [&] { return Forward ? FDataSource->Next() : FDataSource->Prior(); };
    FDataSource->SetToBookmark(edge->Bookmark);
    // The record beyond the edge has gone since the window was read. The flag is corrected, so the
    // next key press stops at the test above.
    if (!move()) {
        (Forward ? edge->HasNext : edge->HasPrior) = false;
        return false;
    }
    // Read completely before the window changes: a source error leaves the
    // rows as they were.
    std::vector<TidaBrowserRowPtr> rows;
    while (int(rows.size()) < Count) {
        TidaBrowserRowPtr r = readRow();
        if (!r)
            break;
        const bool further = move();
        // Towards the old window there is surely a neighbour; the far side is what the move
        // reported. The move after the last wanted record is therefore not wasted: it supplies the
        // flag of the new edge row.
        r->HasPrior = Forward ? true : further;
        r->HasNext = Forward ? further : true;
        rows.push_back(r);
        if (!further)
            break;
    }
    if (rows.empty())
        return false;
    // Backward reading yields the nearest record first. Before a window that starts at 50, three
    // records arrive as 49, 48, 47 and have to be shown as 47, 48, 49.
    if (!Forward)
        std::reverse(rows.begin(), rows.end());
    // The rows slide in place: the view repaints them and neither inserts,
    // removes nor lays out rows, which costs far more than the reading.
    const PVirtualNode before = FocusedNode();
    // The row that becomes the opposite edge needs no new flags: as an inner row it already says
    // that there is a record beyond it, namely the one that just slid out.
    SlideChildren(nullptr, std::vector<std::any>(rows.begin(), rows.end()), Forward);
    PVirtualNode target = Forward ? GetLast() : GetFirst();
    focusRow(target);
    // The focused row stayed where it was but shows another record now.
    if (target == before)
        DoFocusChange(target, FocusedColumn());
    return true;
}

void TidaBrowser::seekAndRead(const void* Rec)
{
    // Spans both the seek and the reading, so the record found is still there when the window is
    // built around it.
    const TidaReadSnapshot snapshot(FDataSource.get());
    // The seek takes the nearest record, not just an equal one. When nothing lies at or after the
    // key, for instance because the last record was deleted, the second seek looks back for the
    // one before it.
    if (!FDataSource->Seek(Rec, false, 0, rdForward))
        FDataSource->Seek(Rec, false, 0, rdBackward);
    readAroundCursor();
}

// Rebuilds the window and tries to stay on the focused record: by its key under an active index,
// by its bookmark without one. With no focused row it starts at the first record.
void TidaBrowser::RereadRecords()
{
    if (!FDataSource)
        return;
    THourglass wait;
    if (const auto* focused = GetNodeData<TidaBrowserRowPtr>(FocusedNode())) {
        // The seek is done before the new window replaces this row.
        const TidaBrowserRowPtr keep = *focused;
        // Without an index there is no key to seek by: the row's bookmark
        // finds the record again.
        if (FDataSource->GetActiveIndex().isEmpty()) {
            const TidaReadSnapshot snapshot(FDataSource.get());
            // A bookmark that no longer leads to a record, as after a deletion, sends the window
            // to the start of the data.
            if (!FDataSource->SetToBookmark(keep->Bookmark))
                FDataSource->First();
            readAroundCursor();
        } else {
            // The key still leads to the neighbourhood when the record itself is gone. The copy of
            // the shared pointer above keeps this buffer alive while setRows clears the old rows.
            seekAndRead(keep->Record.data());
        }
    } else {
        FDataSource->First();
        readAroundCursor();
    }
}

// Rec supplies the key to seek by and need not be in the window, which lets a caller go to a
// record it has just added. The buffer stays the caller's.
void TidaBrowser::RereadFromRecord(const void* Rec)
{
    if (!FDataSource)
        return;
    THourglass wait;
    seekAndRead(Rec);
}

// Reads one record again into its row, leaving the row's place, bookmark and edge flags as they
// were. If the change moved the record within the index, a full reread is needed to show that.
void TidaBrowser::RereadNode(PVirtualNode Node)
{
    TidaBrowserRow* row = Row(Node);
    if (!FDataSource || !row)
        return;
    BeginUpdate();
    const auto done = qScopeGuard([this] { EndUpdate(); });
    FDataSource->SetToBookmark(row->Bookmark);
    // The old strings and streams of the buffer go before it is read again.
    FDataSource->RecordNullDynFields(row->Record.data());
    // This has to follow the release above: zeroing first would wipe the references to strings and
    // streams without freeing them.
    std::fill(row->Record.begin(), row->Record.end(), 0);
    FDataSource->RecordRead(row->Record.data(), FWithBlobs);
    // Otherwise DoGetText would go on showing the cached texts of the old contents.
    row->Texts.clear();
}

// Drops the cached texts and repaints without reading from the source. It suits a caller that
// changed the buffer through GetRecordPointer or whose OnGetText now answers differently.
void TidaBrowser::RefreshNode(PVirtualNode Node)
{
    if (TidaBrowserRow* row = Row(Node)) {
        row->Texts.clear();
        viewport()->update(visualRect(IndexOf(Node)));
    }
}

void TidaBrowser::RefreshRecords()
{
    BeginUpdate();
    const auto done = qScopeGuard([this] { EndUpdate(); });
    for (const auto& n : RootNode()->Children)
        RefreshNode(n.get());
    viewport()->update();
}

// --- record access -----------------------------------------------------------------------

bool TidaBrowser::IsSelected() const { return FDataSource && FocusedNode(); }

// Copies the node's record into Rec, which needs room for the source's record size. Rec is zeroed
// first, even when the call then fails, so it must not hold strings or streams of an earlier
// record. After success the caller releases the copy with RecordNullDynFields, as SaveBodyLayout
// does.
bool TidaBrowser::GetRecord(PVirtualNode Node, void* Rec)
{
    if (FRecordSize > 0)
        std::memset(Rec, 0, size_t(FRecordSize));
    TidaBrowserRow* row = Row(Node);
    if (!FDataSource || !row)
        return false;
    FDataSource->RecordCopy(row->Record.data(), Rec, true);
    return true;
}

bool TidaBrowser::GetSelected(void* Rec) { return GetRecord(FocusedNode(), Rec); }

// Hands out the row's own buffer, not a copy. It is good until the row leaves the window, which a
// single arrow key at an edge can cause, and the caller must not release it.
bool TidaBrowser::GetRecordPointer(PVirtualNode Node, void*& Data)
{
    TidaBrowserRow* row = Row(Node);
    if (!FDataSource || !row)
        return false;
    Data = row->Record.data();
    return true;
}

bool TidaBrowser::GetSelectedPointer(void*& Data) { return GetRecordPointer(FocusedNode(), Data); }

bool TidaBrowser::GetSelectedBookmark(QByteArray& Bookmark)
{
    Bookmark.clear();
    TidaBrowserRow* row = Row(FocusedNode());
    if (!FDataSource || !row)
        return false;
    Bookmark = row->Bookmark;
    return true;
}

// The number is known only when the window holds the whole data. Seven records that all fit give
// 7; ten rows cut out of a longer table give -1, since a neighbour exists beyond an edge. An empty
// window gives 0.
int TidaBrowser::RecordCount() const
{
    const int count = RootNode()->ChildCount();
    if (count == 0)
        return 0;
    if (Row(RootNode()->Children.front().get())->HasPrior || Row(RootNode()->Children.back().get())->HasNext)
        return -1;
    return count;
}

bool TidaBrowser::FilterApply(const QString& Name, const QString& Condition)
{
    if (!FDataSource)
        return false;
    const bool accepted = FDataSource->FilterApply(Name, Condition);
    // The window is read again whether or not the source accepted the condition; the caller learns
    // of a refusal by the result.
    RereadRecords();
    return accepted;
}

// --- the active index ------------------------------------------------------------------------

QString TidaBrowser::GetDefaultIndex() const
{
    // The first field marked as default wins. The name comes from the wizard settings and is not
    // checked against the source here; ChangeIndex does that.
    for (const TWizardField& w : FWizards)
        if (w.DefaultIndex)
            return w.LinkIndex;
    return FDataSource ? FDataSource->GetPrimaryIndexName() : QString();
}

// Activates an index and reads the window in its order. An empty or unknown name means the default
// index. It rereads even when the index stays the same, and LoadHeaderLayout depends on that for
// the first window.
void TidaBrowser::ChangeIndex(const QString& NewIndex)
{
    if (!FDataSource)
        return;
    QString name = NewIndex;
    if (!name.isEmpty() && FDataSource->IndexIndex(name) < 0)
        name.clear();
    if (name.isEmpty()) {
        name = GetDefaultIndex();
        // A default that the source does not know (a renamed index) would
        // break every form on this table: the primary index serves instead.
        if (!name.isEmpty() && FDataSource->IndexIndex(name) < 0) {
            WriteLogLine(mtWrn, QStringLiteral("TidaBrowser.ChangeIndex: unknown default index %1 of %2, the "
                                               "primary index is used")
                                    .arg(name, FDataSource->GetName()));
            name = FDataSource->GetPrimaryIndexName();
        }
    }
    FDataSource->SetActiveIndex(name);
    if (OnChangeIndex)
        OnChangeIndex(name);
    // The focused row still holds its old record, which is now sought by the key of the new index.
    // The user therefore stays on the same record while the order around it changes.
    RereadRecords();
    // Marks the column that stands for the index. When several columns link to the same one, the
    // last of them ends up with the sort mark and the focus.
    for (int i = 0; i < FWizards.size() && i < Header().Columns().Count(); ++i) {
        if (FWizards[i].LinkIndex.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const int index = FDataSource->IndexIndex(name);
        const bool descending = index >= 0 && FDataSource->GetIndices(index).Descending;
        Header().SetSortColumn(i);
        Header().SetSortDirection(descending ? sdDescending : sdAscending);
        SetFocusedColumn(i);
    }
}

// A click on the column of the active index does nothing. A column without a link passes an empty
// name, which ChangeIndex turns into the default index.
void TidaBrowser::headerClick(int Column)
{
    if (FWizards.isEmpty() || !FDataSource || Column < 0 || Column >= FWizards.size())
        return;
    const QString link = FWizards[Column].LinkIndex;
    if (FDataSource->GetActiveIndex().compare(link, Qt::CaseInsensitive) != 0)
        ChangeIndex(link);
}

// --- layout ----------------------------------------------------------------------------------

void TidaBrowser::RestoreDefaultHeaderLayout()
{
    if (FWizards.isEmpty() || !FDataSource)
        return;
    // Columns and fields are paired by number, so just the part that both have is laid out.
    const int count = std::min<int>(Header().Columns().Count(), FDataSource->GetFieldCount());
    for (int i = 0; i < count; ++i) {
        TVirtualTreeColumn* c = Header().Columns().Items(i);
        const TidaField field = FDataSource->GetFields(i);
        const TWizardField* w = i < FWizards.size() ? &FWizards[i] : nullptr;
        TVTColumnOptions o = c->Options();
        if (!w || w->Visible == wvShow)
            o.Include(coVisible);
        else
            o.Exclude(coVisible);
        c->SetOptions(o);
        c->SetAlignment(treeAlignment(IdaColumnAlignment(field, w)));
        c->SetWidth(IdaColumnWidth(field, w));
        // Field order is the known starting point for the moves below, whatever arrangement the
        // user had dragged together.
        c->SetPosition(i);
    }
    // The places are filled from the left, so a column already placed is not pushed on by a later
    // one. An order of 2, 0, 1 puts column 2 first, then column 0 second, then column 1 third.
    const QList<int> order = IdaColumnOrder(count, FWizards);
    for (int p = 0; p < order.size(); ++p)
        Header().Columns().Items(order[p])->SetPosition(p);
}

void TidaBrowser::LoadHeaderLayout(TCustomIniFile* Ini, const QString& Section)
{
    TcrCustomTreeView::LoadHeaderLayout(Ini, Section);
    // This has to come after the stored layout is loaded, which could otherwise show a column that
    // the wizard settings forbid.
    for (int i = 0; i < FWizards.size() && i < Header().Columns().Count(); ++i)
        if (FWizards[i].Visible == wvNever) {
            TVirtualTreeColumn* c = Header().Columns().Items(i);
            c->SetOptions(c->Options() - TVTColumnOptions{coVisible});
        }
    // This also reads the first window of rows. A stored index that the source no longer has falls
    // back to the default inside ChangeIndex.
    if (FDataSource && Ini)
        ChangeIndex(Ini->ReadString(Section, QStringLiteral("ActiveIndex"), GetDefaultIndex()));
}

void TidaBrowser::SaveHeaderLayout(TCustomIniFile* Ini, const QString& Section)
{
    TcrCustomTreeView::SaveHeaderLayout(Ini, Section);
    if (FDataSource && Ini)
        Ini->WriteString(Section, QStringLiteral("ActiveIndex"), FDataSource->GetActiveIndex());
}

void TidaBrowser::LoadBodyLayout(TCustomIniFile*, const QString&, bool)
{
    // The window is read by the index change of the header layout; nothing
    // of the body is restored.
}

void TidaBrowser::SaveBodyLayout(TCustomIniFile* Ini, const QString& Section, bool)
{
    if (!Ini)
        return;
    std::vector<char> record(size_t(std::max(FRecordSize, 0)), 0);
    if (FDataSource && FRecordSize > 0 && GetSelected(record.data())) {
        // The exchange form of the record, never the buffer's memory (which
        // holds references); long fields are left out.
        const IStreamPtr data = FDataSource->RecordToStream(record.data(), false);
        // GetSelected gave the copy references of its own, and the vector would free just its
        // bytes. They are released once the stream has been made from them.
        FDataSource->RecordNullDynFields(record.data());
        QByteArray bytes = IStreamToBytes(data);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        Ini->WriteBool(Section, QStringLiteral("RecordPos"), true);
        Ini->WriteInteger(Section, QStringLiteral("RecordSize"), int(bytes.size()));
        Ini->WriteBinaryStream(Section, QStringLiteral("RecordData"), buffer);
    } else {
        Ini->WriteBool(Section, QStringLiteral("RecordPos"), false);
    }
}

// Describes the report as the user sees the table: visible columns in their screen order, with the
// current widths, alignments and captions. Columns that have no field are skipped. Null without a
// source.
std::unique_ptr<IHtmlReportGrid> TidaBrowser::ReportGrid() const
{
    if (!FDataSource)
        return nullptr;
    QList<THtmlReportColumn> columns;
    const int count = Header().Columns().Count();
    for (int p = 0; p < count; ++p) {
        TVirtualTreeColumn* c = Header().Columns().ColumnAtPosition(p);
        if (!c || !c->Visible() || c->Index() >= FDataSource->GetFieldCount())
            continue;
        THtmlReportColumn r;
        r.Field = FDataSource->GetFields(c->Index());
        // A column past the end of the wizards keeps the default settings of the report column.
        if (c->Index() < FWizards.size())
            r.Wizard = FWizards[c->Index()];
        r.Width = c->Width();
        r.Alignment = wizardAlignment(c->Alignment());
        r.Caption = c->Text();
        columns << r;
    }
    return std::make_unique<TidaReportGrid>(FDataSource, columns, FWithBlobs);
}

// --- the tree's hooks ----------------------------------------------------------------------------

QString TidaBrowser::DoGetText(PVirtualNode Node, int Column, TVSTTextType TextType)
{
    // Texts are fetched when a cell is first asked for and kept in the row, so repainting does not
    // convert values again. OnGetText runs after the cache on every call: it can change what is
    // shown, but its result is not stored.
    QString text;
    TidaBrowserRow* row = Row(Node);
    if (row && Column >= 0 && FDataSource) {
        const int columns = Header().Columns().Count();
        // The cache has one place per column and is fitted on first use or after the number of
        // columns changed.
        if (row->Texts.size() != columns)
            row->Texts.resize(columns);
        if (Column < columns) {
            QString& cached = row->Texts[Column];
            if (cached.isEmpty() && Column < FDataSource->GetFieldCount())
                cached = FDataSource->GetValueAsString(row->Record.data(), Column);
            // An empty value is not asked for again.
            if (cached.isEmpty())
                cached = QStringLiteral(" ");
            text = cached;
        }
    }
    if (OnGetText)
        OnGetText(this, Node, Column, TextType, text);
    return text;
}

void TidaBrowser::DoFocusChange(PVirtualNode Node, int Column)
{
    TcrCustomTreeView::DoFocusChange(Node, Column);
    updateVerticalBar();
}

// Handles the keys that reach beyond the window and leaves movement inside it to the base class.
// The wheel and the bar send their moves through here as well, so the rules for the edges exist
// once.
void TidaBrowser::keyPressEvent(QKeyEvent* Event)
{
    if (!IsEditing() && FDataSource) {
        const bool handled = Guarded(false, [&] {
            PVirtualNode focused = FocusedNode();
            switch (Event->key()) {
            // At the window's edge the window moves and the edge row takes
            // the focus: the view has no row further to go to.
            case Qt::Key_Down:
                if (focused && focused == GetLast())
                    return moveWindow(true, 1);
                break;
            case Qt::Key_Up:
                if (focused && focused == GetFirst())
                    return moveWindow(false, 1);
                break;
            case Qt::Key_PageDown:
                // Inside the window the view pages by itself; from the last row the window
                // advances by as many records as it has rows.
                if (focused && focused == GetLast())
                    return moveWindow(true, RootNodeCount());
                break;
            case Qt::Key_PageUp:
                if (focused && focused == GetFirst())
                    return moveWindow(false, RootNodeCount());
                break;
            // With Ctrl as without: the first or the last record, read from
            // the source when the window does not hold it (the window's own
            // last row may be one short of the table's).
            case Qt::Key_Home:
                if (focused) {
                    focusRow(GetFirst());
                    if (Row(GetFirst())->HasPrior) {
                        THourglass wait;
                        FDataSource->First();
                        readAroundCursor();
                    }
                }
                // Home and End are not reported as handled, so the base class receives the key
                // too, after the window has been read again.
                break;
            case Qt::Key_End:
                if (focused) {
                    focusRow(GetLast());
                    if (Row(GetLast())->HasNext) {
                        THourglass wait;
                        // From the last record nothing can be read downwards, so readAroundCursor
                        // fills the window with earlier records and the last one stands at the
                        // bottom.
                        FDataSource->Last();
                        readAroundCursor();
                    }
                }
                break;
            default:
                break;
            }
            return false;
        });
        if (handled)
            return;
    }
    TcrCustomTreeView::keyPressEvent(Event);
    // Needed even if the focus stayed: a failed moveWindow may have corrected an edge flag, and
    // the bar's position follows from the flags.
    updateVerticalBar();
}

void TidaBrowser::wheelEvent(QWheelEvent* Event)
{
    // The rows never scroll: a notch of the wheel moves the focus three rows,
    // reading on at the edges.
    const int notches = Event->angleDelta().y() / 120;
    // A delta of -240 is two notches down and becomes six Down keys. Each goes through
    // keyPressEvent, so the window slides as soon as the focus stands on its last row.
    for (int i = 0; i < std::abs(notches) * 3; ++i) {
        QKeyEvent key(QEvent::KeyPress, notches > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        keyPressEvent(&key);
    }
    Event->accept();
}

void TidaBrowser::resizeEvent(QResizeEvent* Event)
{
    TcrCustomTreeView::resizeEvent(Event);
    const int height = viewport()->height();
    // True for any change of height, a shrink included, since the number of rows depends on it. A
    // change of width alone reads nothing.
    const bool grew = height != FLastHeight;
    FLastHeight = height;
    if (FUpdating || !FDataSource || IsUpdating() || !grew)
        return;
    QWidget* form = window();
    // A form that is not active does not read while it is being laid out. The height has been
    // noted already, so a later resize to the same height will not make up for it; event does so
    // when the form becomes active.
    if (form != this && !form->isActiveWindow())
        return;
    Guarded([&] { RereadRecords(); });
}

bool TidaBrowser::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == header()->viewport() && Event->type() == QEvent::MouseButtonRelease) {
        const auto* e = static_cast<QMouseEvent*>(Event);
        if (e->button() == Qt::LeftButton) {
            // The logical index is the column's own number whatever its place on screen. Beside
            // the columns it is -1, which headerClick rejects.
            const int section = header()->logicalIndexAt(int(e->position().x()));
            Guarded([&] { headerClick(section); });
        }
    }
    return TcrCustomTreeView::eventFilter(Watched, Event);
}

// --- the incremental key search -------------------------------------------------------------

bool TidaBrowser::SetSearchConst(const QString& FieldName, const QString& Value)
{
    // Just the first field of that name is set. searchKeys copies the value on every call, so a
    // change counts from the next typed character or search on.
    for (TWizardField& w : FWizards)
        if (w.Name.compare(FieldName, Qt::CaseInsensitive) == 0) {
            w.SearchConst = Value;
            return true;
        }
    return false;
}

// Lists the fields of the active index in key order. Without an active index the list is empty and
// RunSearch finds nothing.
std::vector<TidaBrowser::TSearchKey> TidaBrowser::searchKeys() const
{
    std::vector<TSearchKey> keys;
    if (!FDataSource)
        return keys;
    const QString active = FDataSource->GetActiveIndex();
    const int index = active.isEmpty() ? -1 : FDataSource->IndexIndex(active);
    if (index < 0)
        return keys;
    for (int k = 0; k < FDataSource->GetIndexFieldCount(index); ++k) {
        TSearchKey key;
        key.Name = FDataSource->GetIndexFields(index, k);
        key.Field = FDataSource->FieldIndex(key.Name);
        if (key.Field >= 0) {
            const TidaField f = FDataSource->GetFields(key.Field);
            key.Name = f.Name;
            key.Caption = f.Caption;
            key.Type = f.DataType;
            if (key.Field < FWizards.size())
                key.SearchConst = FWizards[key.Field].SearchConst;
        }
        // A field that the source does not know is kept with a negative Field, because the
        // position in this list must match the position in the index key.
        keys.push_back(key);
    }
    return keys;
}

void TidaBrowser::changeValueBeforeSearch(const TSearchKey& Key, TibrChangeFor ChangeFor, QVariant& Value)
{
    if (OnChangeValueBeforeSearch)
        OnChangeValueBeforeSearch(this, Key.Name, ChangeFor, Value);
}

// Turns the typed text into one value per key field. Say the user types Ab, the search focuses
// Abel, and Tab and 5 follow. The buffer then splits into Ab and 5, and FAutoSearchBuffer holds
// Abel. The result is Abel and 5: a finished field searches by the full value of the found record,
// the current one by what was typed.
QVariantList TidaBrowser::BuildSearchValues(const QString& Buffer)
{
    const std::vector<TSearchKey> keys = searchKeys();
    const QStringList pieces = Buffer.split(SearchSeparator);
    QVariantList values;
    // p counts the typed pieces and a the taken values. Fixed fields advance neither, and date
    // fields advance just p, because a Tab takes no value for them.
    int p = 0, a = 0;
    for (const TSearchKey& key : keys) {
        QVariant value;
        if (key.Fixed()) {
            value = key.SearchConst;
        } else if (p >= pieces.size()) {
            // Nothing typed for this field yet: the value stays invalid, and RunSearch does not
            // count it as part of the key.
            ++p;
        } else {
            const QString& piece = pieces[p];
            const bool taken = a < FAutoSearchBuffer.size();
            if (piece.isEmpty() && !(taken && !FAutoSearchBuffer[a].isEmpty())) {
                ++p;
            } else if (isTakeOverType(key.Type) && !isTextType(key.Type)) {
                if (taken) {
                    bool ok = false;
                    const qlonglong number = FAutoSearchBuffer[a].toLongLong(&ok);
                    // A taken text that is no whole number, such as the empty one of a missing
                    // row, searches as 0.
                    value = ok ? number : 0LL;
                } else {
                    value = piece;
                }
                ++a;
                ++p;
            } else if (key.Type == idaDate || key.Type == idaTime || key.Type == idaDateTime) {
                TDateTime when = 0;
                // An unfinished date becomes an empty string, which is still a valid QVariant. The
                // field therefore counts as given in RunSearch, unlike one that was not reached.
                value = searchDateValue(key.Type, piece, when) ? QVariant(when) : QVariant(QString());
                ++p;
            } else if (isTextType(key.Type)) {
                value = taken ? FAutoSearchBuffer[a] : piece;
                ++a;
                ++p;
            } else {
                value = piece;
                ++p;
            }
        }
        // The hook sees fixed and missing values too, and can replace them before RunSearch counts
        // the valid ones.
        changeValueBeforeSearch(key, cfSearch, value);
        values << value;
    }
    return values;
}

// Shows one line per field that the user can type, with the underscore as the typing mark at the
// end of the current piece. Finished fields show the value taken from the record; fields not
// reached yet show just their caption.
QString TidaBrowser::BuildSearchHint(const QString& Buffer)
{
    const std::vector<TSearchKey> keys = searchKeys();
    const QStringList pieces = QString(Buffer + u'_').split(SearchSeparator);
    QStringList lines;
    int p = 0, a = 0;
    for (const TSearchKey& key : keys) {
        if (key.Fixed())
            continue;
        QString line = (key.Caption.isEmpty() ? key.Name : key.Caption) + QStringLiteral(": ");
        if (p < pieces.size()) {
            const QString& piece = pieces[p];
            QVariant value = piece;
            if (isTakeOverType(key.Type)) {
                if (a < FAutoSearchBuffer.size())
                    value = FAutoSearchBuffer[a];
                ++a;
            }
            changeValueBeforeSearch(key, cfHint, value);
            line += value.toString();
            TDateTime when = 0;
            // The typing mark has to go before parsing. A piece that already reads as a date or
            // time is followed by the form in which it was understood.
            if (searchDateValue(key.Type, QString(piece).remove(u'_'), when))
                line += QStringLiteral(" (>> ") + searchDateText(key.Type, when) + u')';
        }
        ++p;
        lines << line;
    }
    return lines.join(u'\n');
}

// Takes in one typed character or control code and updates the hint. It does not search: it starts
// the delay, and RunSearch does the seek when the typing pauses.
void TidaBrowser::HandleIncrementalSearch(int CharCode)
{
    // The timeout that ends the typing must not run between two characters; RunSearch starts it
    // again after the search.
    SearchTimer().stop();
    if (IncrementalSearch() == isNone || CharCode == VK_ESCAPE || (CharCode == VK_TAB && !IsIncrementalSearching())) {
        // Leaving the typing also drops the search it had not run yet.
        FSearchDelayTimer.stop();
        SetIncrementalSearching(false);
        return;
    }
    const std::vector<TSearchKey> keys = searchKeys();
    QString& buffer = SearchBufferRef();
    // With three key fields, one of them fixed, limit is 2. The first Tab passes, since 0 tabs + 1
    // fixed is below 2; the second is refused, since 1 + 1 reaches it. Two typed fields need one
    // separator.
    const int limit = keys.empty() ? 0 : int(keys.size()) - 1;
    int fixed = 0, lead = 0;
    for (const TSearchKey& key : keys)
        fixed += key.Fixed() ? 1 : 0;
    while (lead < int(keys.size()) && keys[size_t(lead)].Fixed())
        ++lead;
    // A Tab past the last field that still takes a value goes nowhere.
    if (CharCode == 0 || (CharCode == VK_TAB && int(buffer.count(SearchSeparator)) + fixed >= limit))
        return;
    SetIncrementalSearching(true);
    // The first character of a new key. The hook may supply text to go before it, and values taken
    // during an earlier typing are dropped.
    if (buffer.isEmpty() && CharCode != VK_BACK) {
        QString text;
        if (OnGetDefaultSearchText)
            OnGetDefaultSearchText(text);
        buffer = text;
        FAutoSearchBuffer.clear();
    }
    if (CharCode == VK_TAB) {
        // This must run before the Tab is appended below: the number of separators so far tells
        // which field is being left. Fixed fields at the start of the key have no piece in the
        // buffer, so lead is added.
        const size_t at = size_t(buffer.count(SearchSeparator) + lead);
        if (at < keys.size() && isTakeOverType(keys[at].Type)) {
            QString taken;
            if (TidaBrowserRow* row = Row(FocusedNode()); row && keys[at].Field >= 0)
                taken = FDataSource->GetTrueValue(row->Record.data(), keys[at].Field).toString();
            // Without a focused row an empty text is added, so that the list still gets its entry
            // for this field.
            FAutoSearchBuffer << taken;
        }
    }
    if (CharCode == VK_BACK) {
        // Erasing a separator returns to the field before it, so the value that its Tab had taken
        // goes as well. From Ab and a Tab, Ab remains with no separator and the list is cut to
        // nothing.
        buffer.chop(1);
        const int tabs = int(buffer.count(SearchSeparator));
        if (FAutoSearchBuffer.size() > tabs)
            FAutoSearchBuffer.resize(tabs);
    } else {
        buffer += QChar(char16_t(CharCode));
    }
    if (IncrementalSearchShowHint()) {
        IncSearchHintBox()->setText(BuildSearchHint(buffer));
        AdjustIncSearchHintBox();
    }
    if (!buffer.isEmpty())
        FSearchDelayTimer.start(SearchDelay);
    IncSearchHintBox()->update();
}

// Seeks the typed key and, if a record is found, reads the window around it. If not, the rows stay
// as they are and the hint turns red.
void TidaBrowser::RunSearch()
{
    FSearchDelayTimer.stop();
    bool found = false;
    const std::vector<TSearchKey> keys = searchKeys();
    if (FDataSource && !keys.empty() && FRecordSize > 0) {
        std::vector<char> key(size_t(FRecordSize), 0);
        // Setting the key fields can put strings into the buffer. The guard releases them on the
        // way out, also when a value cannot be converted and an exception is thrown.
        const auto release = qScopeGuard([&] { FDataSource->RecordNullDynFields(key.data()); });
        try {
            const QVariantList values = BuildSearchValues(SearchBuffer());
            FDataSource->RecordSetIndexFields(key.data(), values, QString());
            // The number of key fields the seek compares. For an index of three fields with two
            // typed it is 2, so the third has no say.
            const int given = int(std::count_if(values.begin(), values.end(), [](const QVariant& v) { return v.isValid(); }));
            THourglass wait;
            const TidaReadSnapshot snapshot(FDataSource.get());
            if (FDataSource->Seek(key.data(), false, given, rdForward)) {
                readAroundCursor();
                found = true;
            }
        } catch (...) {
            // What the user typed did not make a key of the index (a text
            // that is no date, a number out of range): nothing is found.
            found = false;
        }
    }
    FSearchFound = found;
    QPalette palette = IncSearchHintBox()->palette();
    palette.setColor(QPalette::WindowText, found ? this->palette().color(QPalette::WindowText) : QColor(Qt::red));
    IncSearchHintBox()->setPalette(palette);
    IncSearchHintBox()->update();
    // Started after the search, so that time spent reading is not taken from the time the user has
    // to type on.
    SearchTimer().start(IncrementalSearchTimeout());
}

void TidaBrowser::AdjustIncSearchHintBox()
{
    QFont font = IncSearchHintBox()->font();
    if (font.pointSize() != 8) {
        font.setPointSize(8);
        IncSearchHintBox()->setFont(font);
    }
    TcrCustomTreeView::AdjustIncSearchHintBox();
}

// Handles two things before the base class sees the event: filling a window that was read too
// small, and the keys of a running search. The test of the edge flags matters for short tables,
// which leave space below their rows for good and would otherwise be read again at every
// activation.
bool TidaBrowser::event(QEvent* Event)
{
    // The window of rows was read while the form was not active (before it
    // was shown, at its first small size) and the form grew since: once it
    // is the active form the rows fill what it shows, as a resize would.
    if (Event->type() == QEvent::WindowActivate && !FUpdating && FDataSource && !IsUpdating() &&
        RootNode()->ChildCount() > 0 &&
        int(RootNode()->ChildCount()) * DefaultNodeHeight() < viewport()->height() &&
        (Row(RootNode()->Children.front().get())->HasPrior || Row(RootNode()->Children.back().get())->HasNext))
        Guarded([&] { RereadRecords(); });
    // While the user types a key, Tab separates its fields and Escape ends
    // the typing: neither moves the focus nor reaches the dialog.
    if ((Event->type() == QEvent::KeyPress || Event->type() == QEvent::ShortcutOverride) &&
        IncrementalSearch() != isNone && IsIncrementalSearching() && !IsEditing()) {
        // QWidget::event uses Tab to move the focus before keyPressEvent would get it, so the key
        // has to be caught here. Combinations with Ctrl, Alt or Shift keep their usual effect.
        auto* key = static_cast<QKeyEvent*>(Event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Escape)) {
            // The same key can arrive first as ShortcutOverride and then as KeyPress. Accepting
            // the first keeps it from becoming a shortcut; acting just on the second keeps it from
            // being handled twice.
            if (Event->type() == QEvent::KeyPress)
                Guarded([&] { HandleIncrementalSearch(key->key() == Qt::Key_Tab ? VK_TAB : VK_ESCAPE); });
            key->accept();
            return true;
        }
    }
    return TcrCustomTreeView::event(Event);
}

// --- the three-position bar ---------------------------------------------------------------------

void TidaBrowser::updateVerticalBar()
{
    TidaBrowserRow* row = Row(FocusedNode());
    const bool show = row != nullptr;
    if (show) {
        const QSignalBlocker quiet(FBar);
        // 0 stands for the first record and 2 for the last. The middle also serves a table of one
        // record, where both flags are false, so that both arrows remain usable.
        const int position = !row->HasPrior && row->HasNext ? 0 : row->HasPrior && !row->HasNext ? 2 : 1;
        FBar->setValue(position);
        FBar->setSliderPosition(position);
    }
    // Changing the policy lays the view out again, so it is touched just when the bar appears or
    // disappears.
    if (show != FBarShown) {
        FBarShown = show;
        setVerticalScrollBarPolicy(show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
}

// Translates the bar's actions into the keys that do the same. Dragging the thumb matches no case,
// so it moves no record and the thumb is put back below.
void TidaBrowser::barAction(int Action)
{
    int key = 0;
    switch (Action) {
    case QAbstractSlider::SliderSingleStepSub:
        key = Qt::Key_Up;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        key = Qt::Key_Down;
        break;
    case QAbstractSlider::SliderPageStepSub:
        key = Qt::Key_PageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        key = Qt::Key_PageDown;
        break;
    case QAbstractSlider::SliderToMinimum:
        key = Qt::Key_Home;
        break;
    case QAbstractSlider::SliderToMaximum:
        key = Qt::Key_End;
        break;
    default:
        break;
    }
    if (key != 0) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        keyPressEvent(&e);
    }
    // The thumb shows where the focused row stands, not where it was dragged.
    TidaBrowserRow* row = Row(FocusedNode());
    const int position = !row ? 1 : !row->HasPrior && row->HasNext ? 0 : row->HasPrior && !row->HasNext ? 2 : 1;
    // Qt takes the slider position over as the bar's value once this handler returns, so setting
    // it here is what undoes the step or the drag.
    FBar->setSliderPosition(position);
}

// --- the header menu ---------------------------------------------------------------------------

TidaBrowserHeaderMenu::TidaBrowserHeaderMenu(TidaBrowser* Browser) : QMenu(Browser), FBrowser(Browser)
{
    // The entries are made once from the source as it is now. What changes later, the check marks,
    // is brought up to date by UpdateItems before each showing.
    const IidaDataSourcePtr source = Browser->DataSource();
    const TWizardFields& wizards = Browser->Wizards();
    // The first three stand in the same order as the captions and alignments below, because one
    // index k reads all three arrays.
    const QIcon images[4] = {namedBitmap(QStringLiteral("TEXTALIGNLEFT")), namedBitmap(QStringLiteral("TEXTALIGNRIGHT")),
                             namedBitmap(QStringLiteral("TEXTALIGNCENTER")), namedBitmap(QStringLiteral("UNDO"))};
    const int fields = source ? source->GetFieldCount() : 0;
    for (int i = 0; i < fields; ++i) {
        const TidaField f = source->GetFields(i);
        QMenu* m = addMenu(f.Caption.isEmpty() ? f.Name : f.Caption);
        m->setObjectName(QString(f.Name).replace(u'-', u'_'));
        // The column number is kept in the action so that UpdateItems can find the column again.
        m->menuAction()->setData(i);
        m->menuAction()->setCheckable(true);
        // A field that must never show gets a hidden submenu, not none.
        m->menuAction()->setVisible(wizards.isEmpty() || i >= wizards.size() || wizards[i].Visible != wvNever);
        QAction* show = m->addAction(QStringLiteral("Zobrazovat"));
        show->setCheckable(true);
        connect(show, &QAction::triggered, this, [this, i](bool Checked) {
            // Looked up at the time of the click, because the columns may have been rebuilt since
            // the menu was made.
            TVirtualTreeColumn* c = FBrowser->Header().Columns().Items(i);
            if (!c)
                return;
            TVTColumnOptions o = c->Options();
            if (Checked)
                o.Include(coVisible);
            else
                o.Exclude(coVisible);
            c->SetOptions(o);
        });
        m->addSeparator();
        auto* group = new QActionGroup(m);
        const char* captions[3] = {"Zarovnat vlevo", "Zarovnat vpravo", "Zarovnat doprostřed"};
        const TAlignment alignments[3] = {taLeftJustify, taRightJustify, taCenter};
        for (int k = 0; k < 3; ++k) {
            QAction* a = m->addAction(images[k], QString::fromUtf8(captions[k]));
            a->setCheckable(true);
            a->setData(int(alignments[k]));
            group->addAction(a);
            connect(a, &QAction::triggered, this, [this, i, k, alignments] {
                if (TVirtualTreeColumn* c = FBrowser->Header().Columns().Items(i))
                    c->SetAlignment(alignments[k]);
            });
        }
        FFieldMenus << m;
    }
    addSeparator();
    FSortMenuItem = addMenu(QStringLiteral("Třídění"));
    FSortMenuItem->setObjectName(QStringLiteral("SortMenuItem"));
    FSortMenuItem->setEnabled(source && source->GetIndexCount() > 0);
    FSortMenuItem->setToolTipsVisible(true);
    FSortGroup = new QActionGroup(FSortMenuItem);
    const int indices = source ? source->GetIndexCount() : 0;
    for (int i = 0; i < indices; ++i) {
        const TidaIndex index = source->GetIndices(i);
        QStringList fieldCaptions;
        for (int k = 0; k < source->GetIndexFieldCount(i); ++k) {
            const QString name = source->GetIndexFields(i, k);
            const int field = source->FieldIndex(name);
            const QString caption = field >= 0 ? source->GetFields(field).Caption : QString();
            fieldCaptions << (caption.isEmpty() ? name : caption);
        }
        QAction* a = FSortMenuItem->addAction(index.Caption.isEmpty() ? index.Name : index.Caption);
        a->setToolTip(fieldCaptions.join(QStringLiteral(", ")));
        a->setStatusTip(a->toolTip());
        a->setCheckable(true);
        a->setData(i);
        // Without wizards every index is offered; with them, just those that some field links to.
        bool linked = wizards.isEmpty();
        for (const TWizardField& w : wizards)
            linked = linked || w.LinkIndex == index.Name;
        a->setVisible(linked);
        FSortGroup->addAction(a);
        // A copy for the lambda, which runs long after this pass of the loop has ended.
        const QString name = index.Name;
        connect(a, &QAction::triggered, this, [this, name] { FBrowser->Guarded([&] { FBrowser->ChangeIndex(name); }); });
    }
    addSeparator();
    QAction* restore = addAction(images[3], QStringLiteral("Obnovit výchozí nastavení"));
    restore->setObjectName(QStringLiteral("RestoreDefault"));
    connect(restore, &QAction::triggered, this, [this] {
        FBrowser->Guarded([&] {
            // The layout comes first. The empty name then selects the default index, which also
            // reads the window again and sets the sort mark.
            FBrowser->RestoreDefaultHeaderLayout();
            FBrowser->ChangeIndex(QString());
        });
    });
}

void TidaBrowserHeaderMenu::UpdateItems()
{
    for (QMenu* m : std::as_const(FFieldMenus)) {
        const int i = m->menuAction()->data().toInt();
        TVirtualTreeColumn* c = FBrowser->Header().Columns().Items(i);
        if (!c)
            continue;
        const QList<QAction*> actions = m->actions();
        // Relies on the constructor adding the show entry first to each submenu.
        QAction* show = actions.value(0);
        // A show entry that has been disabled counts as checked whatever the column says.
        const bool visible = c->Visible() || (show && !show->isEnabled());
        m->menuAction()->setChecked(visible);
        if (show)
            show->setChecked(visible);
        // What remains checkable besides the show entry are the three alignments, which carry
        // their value as data; separators are passed over.
        for (QAction* a : actions)
            if (a->isCheckable() && a != show)
                a->setChecked(a->data().toInt() == int(c->Alignment()));
    }
    const IidaDataSourcePtr source = FBrowser->DataSource();
    const QString active = source ? source->GetActiveIndex() : QString();
    for (QAction* a : FSortMenuItem->actions())
        a->setChecked(source && source->GetIndices(a->data().toInt()).Name == active);
}

void TidaBrowserHeaderMenu::Popup(const QPoint& At)
{
    // The user may have dragged, hidden or sorted columns without this menu, so the marks are read
    // from the header just before it opens.
    UpdateItems();
    popup(At);
}
