/*
 * Puts a browser in a small window over an engine table of people and checks which records it
 * holds after keys, clicks, resizes and failing reads. Commands go to the browser, which reads
 * through the counting wrapper from T; the tests then compare the ids in its rows, the focus, the
 * bar and the number of reads. The fixture's open binds the source, restores the default columns
 * and picks the index, and it is the last step that reads the rows. Changes made through T, such
 * as a deletion, reach the rows when the browser reads again.
 */
#include "kernel/ida/IdaFixture.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include "CountingSource.h"
#include "kernel/base/IniFile.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QBuffer>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace idabrowsertest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The tests address columns by these positions: 0 Id, 1 Name, 2 Born, 3 Note. Note has an empty
// caption, and the header menu test expects its name to be shown instead.
const TidaFields PersonFields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Name", "", idaUniString, 30, fmData, "Jméno"),
    TidaField::Make("Born", "", idaDate, 0, fmData, "Narozen"),
    TidaField::Make("Note", "", idaUniString, 10, fmData, ""),
});
// ByBornDesc alone sets the last flag, and the index test expects a descending sort for it.
const TidaIndices PersonIndices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
    TidaIndex::Make("ByName", "Name", "Podle jména", false, false, false, false),
    TidaIndex::Make("ByBornDesc", "Born;Name", "Podle narození", false, false, false, true),
});

// Builds the settings of one column. Its place in the list passed to open decides which field it
// belongs to, so a column without an index still needs an entry, with an empty link.
TWizardField link(const char* Index, bool Default = false, TWizardVisible Visible = wvShow)
{
    TWizardField w;
    w.LinkIndex = u(Index);
    w.DefaultIndex = Default;
    w.Visible = Visible;
    return w;
}

// A window with a browser over a counting wrapper of an engine table of
// people; the browser's viewport takes about ten rows.
class IdaBrowserTest : public IdaFixture
{
protected:
    void SetUp() override
    {
        IdaFixture::SetUp();
        T = Mgr->TableOpen(u("test"), u("data"), u("Persons"), QString(), PersonFields, PersonIndices,
                           TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(T) << Mgr->GetLastErrorText().toStdString();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        browser = new TidaBrowser(window.get());
        browser->SetName(u("Browser"));
        layout->addWidget(browser);
        // Keeps the window small, so that the tests with 100 records or more hold just a part of
        // the table in the grid.
        window->resize(400, 230);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        // The browser goes first, with its window, as it works on source, and source forwards to
        // T. The browser pointer is dead after this line.
        window.reset();
        source.reset();
        T.reset();
        IdaFixture::TearDown();
    }
    void fill(int Count)
    {
        for (int i = 1; i <= Count; ++i) {
            Rec r(T);
            T->SetValue(r.data(), u("Id"), i);
            // The number is padded to three digits, so "Osoba 002" sorts before "Osoba 010", and
            // for up to 999 records the order by name equals the order by Id.
            T->SetValue(r.data(), u("Name"), u("Osoba %1").arg(i, 3, 10, QLatin1Char('0')));
            // Seven dates repeat through the records, and records with an even Id get an empty
            // note.
            T->SetValue(r.data(), u("Born"), 40000 + (i % 7));
            T->SetValue(r.data(), u("Note"), i % 2 ? u("lichá") : QString());
            ASSERT_TRUE(T->RecordAdd(r.data())) << T->GetLastErrorText().toStdString();
        }
    }
    // Binds the table through the counter and reads the first window.
    void open(const TWizardFields& Wizards = {}, int Records = -1)
    {
        // The default of -1 adds nothing, for a test that has filled the table itself.
        if (Records >= 0)
            fill(Records);
        source = std::make_shared<TCountingSource>(T);
        browser->Activate(source, Wizards, true);
        // As a form's layout load does: the default columns, then the index.
        browser->RestoreDefaultHeaderLayout();
        browser->ChangeIndex(QString());
    }
    // The rows that the viewport takes.
    int fits() const
    {
        const int line = browser->DefaultNodeHeight();
        // Rounds up, so a partly visible row counts as well: a viewport of 205 pixels with rows of
        // 20 gives (205 + 19) / 20 = 11, ten whole rows and part of another.
        return (browser->viewport()->height() + line - 1) / line;
    }
    // Needs a real node, as the row is dereferenced. It decodes the record the browser already
    // holds and leaves the read counts alone.
    int idOf(PVirtualNode Node) { return T->GetValue(browser->Row(Node)->Record.data(), 0).toInt(); }
    QList<int> ids()
    {
        QList<int> r;
        for (const auto& n : browser->RootNode()->Children)
            r << idOf(n.get());
        return r;
    }
    int focusedId() { return idOf(browser->FocusedNode()); }
    void key(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, Key, Modifiers);
        // Goes straight to the browser, so these tests do not depend on which widget has the
        // focus.
        QApplication::sendEvent(browser, &e);
    }
    int reads() const { return source->Calls_("RecordRead"); }
    // Tells whether the rows follow each other by Id with no gap and no repeat, the sign of a
    // window that moved correctly. It holds for an empty grid too, so the tests pair it with a
    // check of the first or last id.
    bool consecutive()
    {
        const QList<int> r = ids();
        for (int i = 1; i < r.size(); ++i)
            if (r[i] != r[i - 1] + 1)
                return false;
        return true;
    }

    IidaTablePtr T;
    std::shared_ptr<TCountingSource> source;
    std::unique_ptr<QWidget> window;
    TidaBrowser* browser = nullptr;
};

TEST_P(IdaBrowserTest, EmptySourceShowsNothing)
{
    open({}, 0);
    EXPECT_EQ(browser->RootNodeCount(), 0);
    EXPECT_EQ(browser->RecordCount(), 0);
    EXPECT_FALSE(browser->IsSelected());
    EXPECT_FALSE(browser->VerticalBar()->isVisible());
    // Filled with ones, so that the zeros counted below must come from GetSelected, which clears
    // the buffer when nothing is selected.
    std::vector<char> rec(size_t(browser->RecordSize()), 1);
    EXPECT_FALSE(browser->GetSelected(rec.data()));
    EXPECT_EQ(std::count(rec.begin(), rec.end(), 0), long(rec.size()));
}

TEST_P(IdaBrowserTest, FewerRecordsThanFitAreAllShownWithAnExactCount)
{
    open({}, 3);
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3}));
    EXPECT_FALSE(browser->Row(browser->GetFirst())->HasPrior);
    EXPECT_FALSE(browser->Row(browser->GetLast())->HasNext);
    // The window has neither a prior nor a next record, so the count is known from its rows and
    // the source is not asked for it.
    EXPECT_EQ(browser->RecordCount(), 3);
    EXPECT_TRUE(browser->IsSelected());
    EXPECT_EQ(focusedId(), 1);
    EXPECT_EQ(source->Calls_("GetRecordCount"), 0);
}

TEST_P(IdaBrowserTest, LargerResultReadsOneScreenfulAndCountsMinusOne)
{
    fill(300);
    source = std::make_shared<TCountingSource>(T);
    // Makes the calls itself instead of using open, to look at the read count between activation
    // and the choice of the index.
    browser->Activate(source, {}, true);
    EXPECT_EQ(reads(), 0); // activation reads nothing
    browser->ChangeIndex(QString());
    // With more records than rows the total is reported as -1, and the check at the end shows that
    // the table was not counted to get it.
    EXPECT_EQ(browser->RecordCount(), -1);
    EXPECT_EQ(browser->RootNodeCount(), fits());
    // Allows two reads beyond the visible rows. Reading the table through would take 300.
    EXPECT_LE(reads(), fits() + 2);
    EXPECT_EQ(ids().first(), 1);
    EXPECT_TRUE(consecutive());
    EXPECT_EQ(source->Calls_("GetRecordCount"), 0);
}

// Ctrl+End and Ctrl+Home reach the table's last and first record as End and
// Home do, not the last row the window happens to hold.
TEST_P(IdaBrowserTest, CtrlEndAndCtrlHomeReachTheLastAndTheFirstRecord)
{
    open({}, 300);
    ASSERT_LT(browser->RootNodeCount(), 300);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(focusedId(), 300);
    EXPECT_EQ(ids().last(), 300);
    EXPECT_TRUE(consecutive());
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(focusedId(), 1);
    EXPECT_EQ(ids().first(), 1);
}

TEST_P(IdaBrowserTest, StepsPagesHomeEndAndTheBar)
{
    open({}, 300);
    const int n = browser->RootNodeCount();
    ASSERT_GE(n, 5);
    QScrollBar* bar = browser->VerticalBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->minimum(), 0);
    // The bar has three places, not one per record: 0 at the first record, 2 at the last and 1 in
    // between.
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(bar->value(), 0);

    browser->SetFocusedNode(browser->GetLast());
    EXPECT_EQ(bar->value(), 1);
    source->Reset();
    // From the bottom row, Down drops the top record and reads one new one: with n = 10 the window
    // goes from 1..10 to 2..11.
    key(Qt::Key_Down);
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(ids().first(), 2);
    EXPECT_EQ(ids().last(), n + 1);
    EXPECT_EQ(focusedId(), n + 1);
    EXPECT_TRUE(consecutive());

    source->Reset();
    // The next page starts right after the old one and focuses its last row: with n = 10, the
    // window 2..11 becomes 12..21 and the focus goes to 21.
    key(Qt::Key_PageDown);
    EXPECT_LE(reads(), n);
    EXPECT_EQ(ids().first(), n + 2);
    EXPECT_EQ(focusedId(), 2 * n + 1);
    EXPECT_TRUE(consecutive());

    key(Qt::Key_End);
    EXPECT_EQ(ids().last(), 300);
    EXPECT_EQ(focusedId(), 300);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_TRUE(consecutive());
    // At the end Page Down stops and focuses the last row.
    browser->SetFocusedNode(browser->GetFirst());
    key(Qt::Key_PageUp);
    browser->SetFocusedNode(browser->GetLast());
    key(Qt::Key_PageDown);
    EXPECT_EQ(ids().last(), 300);
    EXPECT_EQ(focusedId(), 300);
    EXPECT_EQ(browser->RootNodeCount(), n);

    key(Qt::Key_Home);
    EXPECT_EQ(ids().first(), 1);
    EXPECT_EQ(focusedId(), 1);
    EXPECT_EQ(bar->value(), 0);

    // The bar's steps are the keys; its thumb shows where the focus stands.
    browser->SetFocusedNode(browser->GetLast());
    // Triggers the bar's own actions, which must do what the keys do: a single step works as Down
    // and the maximum as End.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(focusedId(), n + 1);
    EXPECT_EQ(bar->sliderPosition(), 1);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(focusedId(), 300);
    EXPECT_EQ(bar->sliderPosition(), 2);
}

// A step past either edge moves the window and hands the focus, and the
// focus hook, to the record that came in: once per step, the one row selected.
TEST_P(IdaBrowserTest, EdgeStepsHandTheFocusToTheNewRecordOnce)
{
    open({}, 300);
    const int n = browser->RootNodeCount();
    ASSERT_GE(n, 5);
    QList<int> seen;
    browser->OnFocusChanged = [&](TCustomVirtualStringTree*, PVirtualNode Node, int) { seen << idOf(Node); };
    browser->SetFocusedNode(browser->GetLast());
    // Setting the focus above has called the hook as well, so the list is emptied to hold just
    // what the keys cause.
    seen.clear();
    key(Qt::Key_Down);
    EXPECT_EQ(seen, QList<int>({n + 1}));
    EXPECT_TRUE(browser->Selected(browser->FocusedNode()));
    EXPECT_EQ(browser->SelectedCount(), 1);
    key(Qt::Key_PageDown);
    EXPECT_EQ(seen, QList<int>({n + 1, 2 * n + 1}));
    EXPECT_EQ(ids().first(), n + 2);

    browser->SetFocusedNode(browser->GetFirst());
    seen.clear();
    source->Reset();
    // The page down left the window at n + 2 and onwards; Up from its first row reads the one
    // record before it, n + 1, and the number of rows stays n.
    key(Qt::Key_Up);
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(ids().first(), n + 1);
    EXPECT_EQ(focusedId(), n + 1);
    EXPECT_EQ(seen, QList<int>({n + 1}));
    EXPECT_TRUE(consecutive());
    EXPECT_EQ(browser->RootNodeCount(), n);
    key(Qt::Key_PageUp);
    EXPECT_EQ(ids().first(), 1);
    EXPECT_EQ(focusedId(), 1);
    // The whole page back adds a single entry: the hook reports record 1 and no row passed on the
    // way.
    EXPECT_EQ(seen, QList<int>({n + 1, 1}));
    EXPECT_EQ(browser->SelectedCount(), 1);
    EXPECT_TRUE(consecutive());
    EXPECT_EQ(browser->RootNodeCount(), n);
    EXPECT_EQ(browser->VerticalBar()->value(), 0);
    // At the first record Up goes nowhere and reads nothing.
    source->Reset();
    key(Qt::Key_Up);
    EXPECT_EQ(reads(), 0);
    EXPECT_EQ(focusedId(), 1);
}

// The column header stays above the rows and the record bar beside them,
// however often the view lays itself out.
TEST_P(IdaBrowserTest, HeaderAndBarSitBesideTheRows)
{
    open({}, 300);
    // Repeats the checks after a step and after a page, so a header or bar that drifts a little
    // with each layout would be noticed.
    for (int step = 0; step < 3; ++step) {
        QApplication::processEvents();
        const QRect rows = browser->viewport()->geometry();
        const QRect head = browser->header()->geometry();
        QScrollBar* bar = browser->VerticalBar();
        // The bar's position is mapped into the browser's coordinates, since rectangles can be
        // compared only in the same system.
        const QRect barRect(bar->mapTo(browser, QPoint(0, 0)), bar->size());
        EXPECT_TRUE(browser->header()->isVisible());
        EXPECT_GE(head.top(), 0) << step;
        EXPECT_GT(head.height(), 0) << step;
        EXPECT_LE(head.bottom(), rows.top()) << step;
        EXPECT_EQ(head.width(), rows.width()) << step;
        EXPECT_TRUE(bar->isVisible()) << step;
        EXPECT_GT(barRect.width(), 0) << step;
        EXPECT_GT(barRect.left(), rows.right()) << step;
        EXPECT_LE(barRect.right(), browser->rect().right()) << step;
        EXPECT_FALSE(barRect.intersects(head)) << step;
        browser->SetFocusedNode(browser->GetLast());
        key(step == 1 ? Qt::Key_PageDown : Qt::Key_Down);
    }
}

TEST_P(IdaBrowserTest, RereadFromADeletedRecordLandsOnTheNextOrTheLast)
{
    open({}, 30);
    std::vector<char> rec(size_t(browser->RecordSize()), 0);
    key(Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Up);
    // Three steps up from record 30 give 27, which leaves records after it, so that the next one
    // can take the focus.
    const int target = focusedId();
    ASSERT_TRUE(browser->GetSelected(rec.data()));
    // The find places the table on the record that RecordDelete then removes. Both go to T
    // directly, so the browser still shows the deleted row until it rereads.
    ASSERT_TRUE(T->RecordFind(rec.data(), false, 0));
    ASSERT_TRUE(T->RecordDelete());
    browser->RereadFromRecord(rec.data());
    EXPECT_EQ(focusedId(), target + 1);

    // Beyond the end: the last record.
    T->SetValue(rec.data(), u("Id"), 1000);
    browser->RereadFromRecord(rec.data());
    EXPECT_EQ(focusedId(), 30);
    // The vector frees just its bytes and knows nothing of the record in them, so the record is
    // nulled through the table first.
    T->RecordNull(rec.data());
}

TEST_P(IdaBrowserTest, CellTextsAreReadOnceAndEmptyShowsABlank)
{
    open({}, 4);
    const int before = source->Calls_("GetValueAsString");
    // The second row is Id 2, and its note is empty because the Id is even.
    PVirtualNode second = browser->RootNode()->Children[1].get();
    EXPECT_EQ(browser->Text(second, 1), u("Osoba 002"));
    EXPECT_EQ(browser->Text(second, 3), u(" "));
    const int after = source->Calls_("GetValueAsString");
    EXPECT_EQ(browser->Text(second, 1), u("Osoba 002"));
    EXPECT_EQ(browser->Text(second, 3), u(" "));
    EXPECT_EQ(source->Calls_("GetValueAsString"), after);
    // Two cells were shown, so two reads at most. The empty note must be remembered like any other
    // text, or its second showing would ask the source again.
    EXPECT_LE(after - before, 2);
    // A refresh forgets the kept texts of the row; the single cell shown afterwards costs one more
    // read.
    browser->RefreshNode(second);
    EXPECT_EQ(browser->Text(second, 3), u(" "));
    EXPECT_EQ(source->Calls_("GetValueAsString"), after + 1);
}

TEST_P(IdaBrowserTest, ChangeIndexFallsBackToTheDefaultThenThePrimary)
{
    karbo::test::LogCapture log;
    open({link("ById"), link("ByName", true), link("ByBornDesc"), link("ByBornDesc")}, 20);
    EXPECT_EQ(T->GetActiveIndex(), u("ByName"));
    browser->ChangeIndex(u("ById"));
    EXPECT_EQ(T->GetActiveIndex(), u("ById"));
    // A requested name that is unknown falls back to the default index quietly; the log is checked
    // to be empty further down.
    browser->ChangeIndex(u("NoSuchIndex"));
    EXPECT_EQ(T->GetActiveIndex(), u("ByName"));
    EXPECT_EQ(browser->Header().SortColumn(), 1);
    EXPECT_EQ(browser->Header().SortDirection(), sdAscending);

    // Two columns on one index: the later is the sort and focused column;
    // a descending index sorts descending.
    browser->ChangeIndex(u("bybORNdesc"));
    EXPECT_EQ(browser->Header().SortColumn(), 3);
    EXPECT_EQ(browser->FocusedColumn(), 3);
    EXPECT_EQ(browser->Header().SortDirection(), sdDescending);
    EXPECT_TRUE(log.Lines(mtWrn).isEmpty());

    // A default index the table does not know: the primary index, one line.
    browser->Activate(source, {link("ById"), link("Renamed", true)}, true);
    browser->ChangeIndex(QString());
    EXPECT_EQ(T->GetActiveIndex(), u("ById"));
    ASSERT_EQ(log.Lines(mtWrn).size(), 1);
    EXPECT_TRUE(log.Lines(mtWrn)[0].startsWith(u("TidaBrowser.ChangeIndex: unknown default index Renamed")));
    EXPECT_EQ(browser->RootNodeCount(), fits());
}

TEST_P(IdaBrowserTest, HeaderClickWithoutLinkReturnsToTheDefaultIndex)
{
    open({link("ById", true), link("ByName"), link(""), link("")}, 10);
    browser->ChangeIndex(u("ByName"));
    ASSERT_EQ(T->GetActiveIndex(), u("ByName"));
    QHeaderView* h = browser->header();
    // A point 5 pixels inside column 2, which has an empty link, in the coordinates of the
    // header's viewport, where the click is sent.
    const QPoint at(h->sectionViewportPosition(2) + 5, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(T->GetActiveIndex(), u("ById"));
    const QPoint name(h->sectionViewportPosition(1) + 5, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, name);
    EXPECT_EQ(T->GetActiveIndex(), u("ByName"));
}

TEST_P(IdaBrowserTest, LayoutKeepsNeverColumnsHiddenAndSavesTheFocusedRecord)
{
    open({link("ById", true), link("ByName"), link("", false, wvNever), link("", false, wvHide)}, 40);
    EXPECT_FALSE(browser->Header().Columns().Items(2)->Visible());
    EXPECT_FALSE(browser->Header().Columns().Items(3)->Visible());
    EXPECT_EQ(browser->Header().Columns().Items(0)->Alignment(), taRightJustify);
    EXPECT_EQ(browser->Header().Columns().Items(1)->Width(), 200);

    TMemIniFile ini;
    browser->SaveLayout(&ini, u("Sec"), false);
    EXPECT_EQ(ini.ReadString(u("Sec"), u("ActiveIndex"), QString()), u("ById"));
    // A stored layout that shows every column still hides the wvNever one.
    QStringList keys;
    ini.ReadSection(u("Sec"), keys);
    // Turns on the stored visibility of the columns, as if the user had shown them, before the
    // layout is loaded again.
    for (const QString& k : keys)
        if (k.endsWith(u("\\Visible"), Qt::CaseInsensitive))
            ini.WriteBool(u("Sec"), k, true);
    ini.WriteString(u("Sec"), u("ActiveIndex"), u("ByName"));
    browser->LoadLayout(&ini, u("Sec"), false);
    EXPECT_FALSE(browser->Header().Columns().Items(2)->Visible());
    EXPECT_EQ(T->GetActiveIndex(), u("ByName"));

    // Moves the focus off the first row, so that the saved record can be told from a default
    // position.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    TMemIniFile body;
    browser->SaveBodyLayout(&body, u("B"), false);
    EXPECT_TRUE(body.ReadBool(u("B"), u("RecordPos"), false));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The stored length must equal the bytes really written for the record.
    EXPECT_EQ(body.ReadBinaryStream(u("B"), u("RecordData"), buffer), body.ReadInteger(u("B"), u("RecordSize"), -1));
    std::vector<char> back(size_t(browser->RecordSize()), 0);
    // Rebuilds a record from the saved bytes and compares its fields with the focused row, which
    // shows that the whole record was saved and not just a row number.
    ASSERT_TRUE(T->RecordFromStream(back.data(), NewMemoryIStream(bytes)));
    EXPECT_EQ(T->GetValue(back.data(), 0).toInt(), focusedId());
    EXPECT_EQ(T->GetValue(back.data(), 1).toString(), u("Osoba %1").arg(focusedId(), 3, 10, QLatin1Char('0')));
    T->RecordNull(back.data());

    // Activation alone reads no rows, so there is no focused record and RecordPos is written as
    // false with nothing beside it. The default of true in the last check proves that the false
    // was stored.
    browser->Activate(source, {}, true);
    TMemIniFile none;
    browser->SaveBodyLayout(&none, u("B"), false);
    QStringList written;
    none.ReadSection(u("B"), written);
    EXPECT_EQ(written, QStringList{u("RecordPos")});
    EXPECT_FALSE(none.ReadBool(u("B"), u("RecordPos"), true));
}

TEST_P(IdaBrowserTest, ResizeRereadsOnlyWhileTheFormIsActive)
{
    open({}, 100);
    QWidget other;
    other.show();
    // The platform's word on the windows shown so far comes first: after it
    // the other form is the active one.
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&other);
    // Cleared after the change of active window, so that the reads counted next come from the
    // resize.
    source->Reset();
    window->resize(400, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(reads(), 0);
    QApplication::setActiveWindow(window.get());
    window->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_GT(reads(), 0);
    EXPECT_EQ(browser->RootNodeCount(), fits());
}

TEST_P(IdaBrowserTest, RowsReadWhileTheFormWasSmallAndInactiveFillItOnceItIsActive)
{
    // The form is read at a size of two rows, positioned on a late record,
    // then grows before it is shown active, as a dialog restores its size.
    fill(100);
    QWidget other;
    other.show();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&other);
    // Room for the header, two rows and 4 pixels more.
    window->resize(400, browser->header()->height() + 2 * browser->DefaultNodeHeight() + 4);
    QCoreApplication::processEvents();
    open();
    Rec r(T);
    // Setting the Id is enough to find the record, because with no default index the table stands
    // on its primary index, ById.
    T->SetValue(r.data(), u("Id"), 90);
    browser->RereadFromRecord(r.data());
    const int before = browser->RootNodeCount();
    window->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(browser->RootNodeCount(), before) << "no reread while another form is active";
    // Activation alone must make up for the missed resize, as the size does not change again.
    // Record 90 keeps the focus and earlier records such as 85 come in above it.
    QApplication::setActiveWindow(window.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(browser->RootNodeCount(), fits()) << "rows before the focused one fill the rest";
    EXPECT_EQ(focusedId(), 90);
    EXPECT_TRUE(ids().contains(85));
}

TEST_P(IdaBrowserTest, HeaderMenuItems)
{
    open({link("ById", true), link("ByName"), link("", false, wvNever), link("")}, 5);
    TidaBrowserHeaderMenu* menu = browser->HeaderMenu();
    ASSERT_NE(menu, nullptr);
    // Brings the entries in line with the browser's present state before they are looked at.
    menu->UpdateItems();
    const QList<QAction*> top = menu->actions();
    ASSERT_GE(top.size(), 4);
    QMenu* id = top[0]->menu();
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->title(), u("Číslo"));
    QStringList items;
    for (QAction* a : id->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items, (QStringList{u("Zobrazovat"), u("Zarovnat vlevo"), u("Zarovnat vpravo"),
                                  u("Zarovnat doprostřed")}));
    // These positions count the separator that the text list above skips, so 2 is align left and 3
    // is align right.
    EXPECT_TRUE(id->actions()[0]->isChecked());
    EXPECT_TRUE(id->actions()[3]->isChecked()); // right: a number
    EXPECT_FALSE(top[2]->isVisible());           // the wvNever field
    EXPECT_EQ(top[3]->menu()->title(), u("Note"));

    QMenu* sort = menu->SortMenuItem();
    EXPECT_EQ(sort->title(), u("Třídění"));
    QStringList shown, hints;
    // The menu has an entry for an index that no column links to, but it is hidden: ByBornDesc is
    // missing from the list shown, while its tooltip can still be read at position 2.
    for (QAction* a : sort->actions())
        if (a->isVisible()) {
            shown << a->text();
            hints << a->toolTip();
        }
    EXPECT_EQ(shown, (QStringList{u("Podle čísla"), u("Podle jména")}));
    EXPECT_EQ(hints, (QStringList{u("Číslo"), u("Jméno")}));
    EXPECT_EQ(sort->actions()[2]->toolTip(), u("Narozen, Jméno"));
    EXPECT_TRUE(sort->actions()[0]->isChecked());
    sort->actions()[1]->trigger();
    EXPECT_EQ(T->GetActiveIndex(), u("ByName"));
    EXPECT_EQ(top.last()->text(), u("Obnovit výchozí nastavení"));
    // Align a column, then restore the defaults.
    id->actions()[2]->trigger();
    EXPECT_EQ(browser->Header().Columns().Items(0)->Alignment(), taLeftJustify);
    // Restoring the defaults brings back the alignment and also the default index, which the sort
    // entry had changed to ByName.
    top.last()->trigger();
    EXPECT_EQ(browser->Header().Columns().Items(0)->Alignment(), taRightJustify);
    EXPECT_EQ(T->GetActiveIndex(), u("ById"));
}

TEST_P(IdaBrowserTest, FailingReadLeavesAnEmptyGridWithAZeroedRecord)
{
    fill(10);
    source = std::make_shared<TCountingSource>(T);
    // With FailAfter at 0 the very first read answers false, so the browser gets no row at all.
    source->FailOn = u("RecordRead");
    browser->Activate(source, {}, true);
    browser->ChangeIndex(QString());
    EXPECT_EQ(browser->RootNodeCount(), 0);
    // Filled with sevens, so that the zeros must have been written by GetSelected.
    std::vector<char> rec(size_t(browser->RecordSize()), 7);
    EXPECT_FALSE(browser->GetSelected(rec.data()));
    EXPECT_EQ(std::count(rec.begin(), rec.end(), 0), long(rec.size()));
}

TEST_P(IdaBrowserTest, SourceThatRaisesDuringAPageKeepsTheWindowAndTheCursor)
{
    open({}, 200);
    browser->SetFocusedNode(browser->GetLast());
    const QList<int> before = ids();
    source->Reset();
    source->FailOn = u("Next");
    // The count starts from zero after the reset: three steps succeed and the fourth raises, in
    // the middle of the page.
    source->FailAfter = 3;
    // Puts a cursor of the test's own on Qt's stack of override cursors. Finding it on top
    // afterwards shows that the browser has removed whatever it added, in spite of the exception.
    QApplication::setOverrideCursor(Qt::IBeamCursor);
    key(Qt::Key_PageDown);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(ids(), before);
    EXPECT_TRUE(consecutive());
    source->FailOn.clear();
    // The failed page left the source some steps further on. The next page must still start right
    // after the last row shown, so the browser cannot rely on where the source happens to stand.
    key(Qt::Key_PageDown);
    EXPECT_EQ(ids().first(), before.last() + 1);
    EXPECT_TRUE(consecutive());
}

TEST_P(IdaBrowserTest, ReportGridHasTheColumnsAsShown)
{
    open({link("ById", true), link("ByName"), link("", false, wvHide), link("")}, 3);
    // Moves the note to the front: the report must follow the order on screen and leave out the
    // hidden Born column.
    browser->Header().Columns().Items(3)->SetPosition(0);
    std::unique_ptr<IHtmlReportGrid> grid = browser->ReportGrid();
    ASSERT_TRUE(grid);
    const QList<THtmlReportColumn> c = grid->Columns();
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].Field.Name, u("Note"));
    EXPECT_EQ(c[1].Field.Name, u("Id"));
    EXPECT_EQ(c[2].Caption, u("Jméno"));
    THtmlReport report(u("Osoby"));
    report.AddBrowserTable(*grid, true);
    // Five table rows in all for the three records.
    EXPECT_EQ(report.Body().count(u("<tr>")), 5);
}

// Runs the tests above on the engine driver; another driver would be added to this list of values.
INSTANTIATE_TEST_SUITE_P(Engine, IdaBrowserTest, testing::Values(TIdaDriver::Engine), IdaDriverName);

} // namespace

} // namespace idabrowsertest
