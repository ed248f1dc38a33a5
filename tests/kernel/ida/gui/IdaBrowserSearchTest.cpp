// The record browser's incremental key search: keys sent to the widget
// offscreen, the delay and timeout timers fired by the test, over tables of
// the embedded engine.
#include "kernel/ida/IdaFixture.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include "CountingSource.h"
#include "kernel/base/DateTime.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace idabrowsersearchtest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The order matters: idOf reads field 0 as the Id. The captions are the words that begin the lines
// of the expected hints, so changing one changes the Hint texts below.
const TidaFields PlaceFields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Kind", "", idaInt32, 0, fmData, "Druh"),
    TidaField::Make("Name", "", idaUniString, 30, fmData, "Jméno"),
    TidaField::Make("Born", "", idaDate, 0, fmData, "Narozen"),
    TidaField::Make("Stamp", "", idaDateTime, 0, fmData, "Čas"),
    TidaField::Make("Small", "", idaInt8, 0, fmData, "Malé"),
});
// The indices other than ById have at least two fields, which gives Tab a next field to move on
// to.
const TidaIndices PlaceIndices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
    TidaIndex::Make("ByKindNameBorn", "Kind;Name;Born", "Druh", false, false, false, false),
    TidaIndex::Make("ByNameId", "Name;Id", "Jméno", false, false, false, false),
    TidaIndex::Make("ByBornName", "Born;Name", "Narození", false, false, false, false),
    TidaIndex::Make("ByStamp", "Stamp;Id", "Čas", false, false, false, false),
    TidaIndex::Make("BySmallId", "Small;Id", "Malé", false, false, false, false),
});

struct TPlace
{
    int Id, Kind;
    const char* Name;
    const char* Born;
    const char* Stamp;
    int Small;
};
// Values repeat on purpose of the second index field: records 1, 2 and 7 are all Praha, 1 and 3
// share a birth date, 2 and 5 share Small 3. By name and id the order is 5, 3, 4, 1, 2, 7, 6;
// within Kind 2 by name and date it is 3, 4, 7, 2, 6. The expected ids below follow from these
// orders, so a new row may shift them.
const TPlace Places[] = {
    {1, 1, "Praha", "1.2.2024", "1.2.2024 10:00:00", 5},   {2, 2, "Praha", "3.2.2024", "2.2.2024 10:00:00", 3},
    {3, 2, "Pardubice", "1.2.2024", "3.2.2024 10:00:00", 7}, {4, 2, "Plzeň", "2.2.2024", "4.2.2024 10:00:00", -2},
    {5, 1, "Ostrava", "5.2.2024", "5.2.2024 10:00:00", 3},   {6, 2, "Praha-východ", "6.2.2024", "6.2.2024 10:00:00", 9},
    {7, 2, "Praha", "1.1.2024", "7.2.2024 10:00:00", 1},
};

TDateTime when(const char* Text)
{
    // EXPECT does not stop the test: a text that does not convert is reported with its wording,
    // and the caller goes on with whatever v holds.
    TDateTime v = 0;
    EXPECT_TRUE(TryStrToDateTime(u(Text), v)) << Text;
    return v;
}

// One run of the search: the index, what is typed ("|" lets the delay run
// the search at that point), and what the user then sees.
struct TSearchCase
{
    const char* Name;
    const char* Index; // empty: a table without indices
    const char* Typed;
    // Also decides the hint's colour: a miss is expected in red, with the focus left on the row
    // where it was.
    bool Found;
    int FocusedId; // 0: the first record, where the window opened
    const char* Buffer;
    int Taken; // entries taken over by Tab
    const char* Hint;
    // When false, the test compares the buffer, the hint and the hidden box but returns before
    // Found and FocusedId, which are then not compared.
    bool Searching = true;
    // Installs a hook that replaces the searched value and the hint text for the Name field.
    bool Hook = false;
    // Fixes the Kind field at 2 for the search, so typing starts at the second field of
    // ByKindNameBorn.
    bool KindConst = false;
};
// Found by googletest through the type's namespace, so a failing case is reported by its name and
// not as a dump of the struct's bytes.
void PrintTo(const TSearchCase& c, std::ostream* os) { *os << c.Name; }

// In the first case "Pr" finds record 7, the earliest Praha of Kind 2. Tab takes over the full
// "Praha"; the second Tab is dropped, as Name and Born are the only fields left to type. Praha
// with 2.2.2024 then lands on record 2, born 3.2.2024. In the "Prah|\t5" case, Praha with Id 5 or
// more is record 7; searching the bare "Prah" with 5 would have stopped at record 1.
const TSearchCase SearchCases[] = {
    {"FixedLeadSendsFirstPieceToSecondFieldAndTakesOneTab", "ByKindNameBorn", "Pr|\t\t2.2.2024", true, 2,
     "Pr\t2.2.2024", 1, "Jméno: Praha\nNarozen: 2.2.2024_ (>> 2.2.2024)", true, false, true},
    {"FixedLeadFirstPieceOnly", "ByKindNameBorn", "Pr", true, 7, "Pr", 0, "Jméno: Pr_\nNarozen: ", true, false,
     true},
    {"StringPieceThenTabSearchesFullValue", "ByNameId", "Prah|\t5", true, 7, "Prah\t5", 1, "Jméno: Praha\nČíslo: 5_"},
    {"BackspaceOverTabDropsTakenValue", "ByNameId", "Os|\t\b", true, 5, "Os", 0, "Jméno: Os_\nČíslo: "},
    {"DateThenTextHint", "ByBornName", "1.2.2024\tPra", true, 1, "1.2.2024\tPra", 0,
     "Narozen: 1.2.2024 (>> 1.2.2024)\nJméno: Pra_"},
    {"TextThatIsNoDateIsNotFound", "ByBornName", "xy", false, 0, "xy", 0, "Narozen: xy_\nJméno: "},
    {"BareTimeOfDayIsNotSearched", "ByStamp", "10:00:00", false, 0, "10:00:00", 0, "Čas: 10:00:00_\nČíslo: "},
    {"DateAndTimeSearched", "ByStamp", "4.2.2024 9:00:00", true, 4, "4.2.2024 9:00:00", 0,
     "Čas: 4.2.2024 9:00:00_ (>> 4.2.2024 9:00:00)\nČíslo: "},
    {"Int8SearchedWithTypedText", "BySmallId", "3|\t4", true, 5, "3\t4", 0, "Malé: 3\nČíslo: 4_"},
    {"HookChangesSearchAndHint", "ByNameId", "x", true, 5, "x", 0, "Jméno: vidět Ostrava\nČíslo: ", true, true},
    {"NoActiveIndexIsNeverFound", "", "Pr", false, 0, "Pr", 0, ""},
    {"EscapeKeepsBufferAndNextKeyContinues", "ByNameId", "Pa\x1b" "r", true, 3, "Par", 0, "Jméno: Par_\nČíslo: "},
    {"EscapeLeavesSearching", "ByNameId", "Pa\x1b", true, 3, "Pa", 0, "Jméno: Pa_\nČíslo: ", false},
};

// The parameter is a search case and not a driver, so the base is IdaFixtureBase and the driver is
// fixed here.
class IdaBrowserSearchTest : public IdaFixtureBase, public testing::WithParamInterface<TSearchCase>
{
protected:
    TIdaDriver Driver() const override { return TIdaDriver::Engine; }

    void SetUp() override
    {
        IdaFixtureBase::SetUp();
        T = Mgr->TableOpen(u("test"), u("data"), u("Places"), QString(), PlaceFields, PlaceIndices, TidaTableInfo(),
                           {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(T) << Mgr->GetLastErrorText().toStdString();
        for (const TPlace& p : Places) {
            Rec r(T);
            T->SetValue(r.data(), u("Id"), p.Id);
            T->SetValue(r.data(), u("Kind"), p.Kind);
            T->SetValue(r.data(), u("Name"), u(p.Name));
            T->SetValue(r.data(), u("Born"), when(p.Born));
            T->SetValue(r.data(), u("Stamp"), when(p.Stamp));
            T->SetValue(r.data(), u("Small"), p.Small);
            ASSERT_TRUE(T->RecordAdd(r.data())) << T->GetLastErrorText().toStdString();
        }
        // A QDialog closes on an Escape that its child does not accept. The Escape case that types
        // on expects the hint box visible again, so it also shows that the browser keeps that key
        // to itself.
        window = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(window.get());
        browser = new TidaBrowser(window.get());
        browser->SetName(u("Browser"));
        browser->SetIncrementalSearch(isAll);
        browser->SetIncrementalSearchTimeout(3500);
        layout->addWidget(browser);
        other = new QLineEdit(window.get());
        other->setObjectName(u("Other"));
        layout->addWidget(other);
        window->resize(420, 300);
        window->show();
        // Focus follows the active window, so the window is made active before the browser asks
        // for the focus; the typed keys go to the focus widget.
        QApplication::setActiveWindow(window.get());
        browser->setFocus();
    }
    void TearDown() override
    {
        // The window goes first because its browser was given the source, and the source forwards
        // to T. Deleting the window also deletes browser and other, which are its children, so
        // both pointers are dead from here on.
        window.reset();
        source.reset();
        T.reset();
        IdaFixtureBase::TearDown();
    }
    void open(const IidaDataSourcePtr& Source, const QString& Index, bool KindConst = false)
    {
        // The browser gets the counting wrapper, while the tests keep the same object in source to
        // make operations fail later.
        source = std::make_shared<TCountingSource>(Source);
        TWizardFields wizards;
        // Builds one entry per source field, in field order, so that a column number is also a
        // field number.
        for (int i = 0; i < Source->GetFieldCount(); ++i) {
            TWizardField w;
            w.Name = Source->GetFields(i).Name;
            if (KindConst && w.Name == u("Kind"))
                w.SearchConst = u("2");
            wizards << w;
        }
        browser->Activate(source, wizards, true);
        browser->RestoreDefaultHeaderLayout();
        // Comes after the default layout and sets the index under test, before the rows are read
        // again in its order.
        browser->ChangeIndex(Index);
        browser->RereadRecords();
    }
    // Answers -1 for no node, which differs from the real ids, as they start at 1.
    int idOf(PVirtualNode Node) { return Node ? source->GetValue(browser->Row(Node)->Record.data(), 0).toInt() : -1; }
    int focusedId() { return idOf(browser->FocusedNode()); }
    void press(int Key, const QString& Text)
    {
        QKeyEvent e(QEvent::KeyPress, Key, Qt::NoModifier, Text);
        // Sends to the focus widget and not straight to the browser, so that keys typed after Tab
        // has moved the focus go where a user's keys would go. The browser is the target only when
        // nothing has the focus.
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : browser, &e);
    }
    // Types the text; "|" lets the pending search run.
    void type(const QString& Text)
    {
        // For ASCII letters and digits Qt's key code equals the upper-case character code, so 'r'
        // is sent as 82, Qt::Key_R. Other characters, such as 'č', '.' or a space, go as
        // Key_unknown and are carried by the event's text alone.
        for (const QChar c : Text) {
            if (c == u'|')
                runPending();
            else if (c == u'\t')
                press(Qt::Key_Tab, u("\t"));
            else if (c == u'\b')
                press(Qt::Key_Backspace, u("\b"));
            else if (c == QChar(27))
                press(Qt::Key_Escape, QString(QChar(27)));
            else
                press(c.isLetterOrNumber() && c.unicode() < 128 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown), QString(c));
        }
    }
    void runPending()
    {
        // Runs the search directly instead of waiting for the delay, and only if the browser has
        // asked for one. A "|" with nothing pending has no effect, so a search that was not
        // scheduled shows up as a missing result.
        if (browser->SearchDelayTimer().isActive())
            browser->RunSearch();
    }
    bool hintRed() const { return browser->IncSearchHintBox()->palette().color(QPalette::WindowText) == QColor(Qt::red); }

    IidaTablePtr T;
    std::shared_ptr<TCountingSource> source;
    std::unique_ptr<QDialog> window;
    TidaBrowser* browser = nullptr;
    QLineEdit* other = nullptr;
};

TEST_P(IdaBrowserSearchTest, TypedKeyLandsOnRecord)
{
    const TSearchCase& c = GetParam();
    IidaDataSourcePtr data = T;
    if (QString::fromUtf8(c.Index).isEmpty()) {
        // The same places in a table without any index.
        IidaTablePtr plain = Mgr->TableOpen(u("test"), u("data"), u("Plain"), QString(), PlaceFields, TidaIndices(),
                                            TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(plain);
        for (const TPlace& p : Places) {
            Rec r(plain);
            plain->SetValue(r.data(), u("Id"), p.Id);
            plain->SetValue(r.data(), u("Name"), u(p.Name));
            ASSERT_TRUE(plain->RecordAdd(r.data()));
        }
        data = plain;
    }
    open(data, u(c.Index), c.KindConst);
    ASSERT_EQ(data->GetActiveIndex().isEmpty(), QString::fromUtf8(c.Index).isEmpty());
    const int first = focusedId();
    // Rules out the -1 of an unfocused grid, so that first is a real record to compare with when a
    // case expects the focus to stay.
    ASSERT_GT(first, 0);
    // The hint value arrives with the typing mark already added, hence "x_" there and "x" for the
    // search.
    if (c.Hook)
        browser->OnChangeValueBeforeSearch = [](TidaBrowser*, const QString& Field, TibrChangeFor For, QVariant& Value) {
            if (Field == u("Name") && For == cfSearch && Value.toString() == u("x"))
                Value = u("Ostrava");
            if (Field == u("Name") && For == cfHint && Value.toString() == u("x_"))
                Value = u("vidět Ostrava");
        };
    type(u(c.Typed));
    // The typed texts end without "|", so a search must still be waiting here, unless Escape has
    // ended the typing.
    EXPECT_EQ(browser->SearchDelayTimer().isActive(), !QString::fromUtf8(c.Buffer).isEmpty() && c.Searching);
    runPending();

    EXPECT_EQ(browser->SearchBuffer(), u(c.Buffer));
    EXPECT_EQ(browser->AutoSearchBuffer().size(), c.Taken);
    EXPECT_EQ(browser->IncSearchHintBox()->text(), u(c.Hint));
    EXPECT_EQ(browser->IsIncrementalSearching(), c.Searching);
    EXPECT_EQ(browser->IncSearchHintBox()->isVisible(), c.Searching);
    // Tab never moved the focus out of the grid.
    EXPECT_EQ(QApplication::focusWidget(), browser);
    if (!c.Searching)
        return;
    EXPECT_EQ(browser->SearchFound(), c.Found);
    EXPECT_EQ(hintRed(), !c.Found);
    EXPECT_EQ(focusedId(), c.FocusedId ? c.FocusedId : first);
    // Whatever cursor the search may have set must be gone again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The search ran: the timeout waits.
    EXPECT_TRUE(browser->SearchTimer().isActive());
    EXPECT_EQ(browser->SearchTimer().interval(), 3500);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdaBrowserSearchTest, testing::ValuesIn(SearchCases),
                         [](const testing::TestParamInfo<TSearchCase>& i) { return std::string(i.param.Name); });

using IdaBrowserSearchBehaviour = IdaBrowserSearchTest;

// Through the alias the fixture also serves tests without a parameter, under a suite name of their
// own. Such tests must not call GetParam().
TEST_F(IdaBrowserSearchBehaviour, TimersAndHintBox)
{
    open(T, u("ByNameId"));
    type(u("P"));
    EXPECT_TRUE(browser->SearchDelayTimer().isActive());
    EXPECT_EQ(browser->SearchDelayTimer().interval(), TidaBrowser::SearchDelay);
    // The timeout starts counting only after the search has run, not with the key press.
    EXPECT_FALSE(browser->SearchTimer().isActive());
    QLabel* box = browser->IncSearchHintBox();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->font().pointSize(), 8);
    EXPECT_EQ(box->x(), 10);
    EXPECT_EQ(browser->viewport()->geometry().bottom() - box->geometry().bottom(), 10);
    const QFontMetrics fm(box->font());
    EXPECT_EQ(box->height(), 2 * fm.height() + 4);
    // The box is as wide as its longer line and as high as two lines, with 4 pixels added to each.
    // The mark after the typed text is part of the measured line.
    EXPECT_EQ(box->width(), std::max(fm.horizontalAdvance(u("Jméno: P_")), fm.horizontalAdvance(u("Číslo: "))) + 4);
    runPending();
    EXPECT_EQ(focusedId(), 3);
    EXPECT_EQ(box->palette().color(QPalette::WindowText), browser->palette().color(QPalette::WindowText));
    EXPECT_TRUE(browser->SearchTimer().isActive());
    // The timeout hides the box and keeps what was typed; the next key goes on.
    browser->HandleSearchTimer();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(browser->SearchBuffer(), u("P"));
    type(u("r"));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(browser->SearchBuffer(), u("Pr"));
    runPending();
    EXPECT_EQ(focusedId(), 1);
}

TEST_F(IdaBrowserSearchBehaviour, TabMovesFocusOnlyWhenNotSearching)
{
    open(T, u("ByNameId"));
    type(u("\t"));
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(browser->SearchBuffer(), QString());
    browser->setFocus();
    type(u("O\t"));
    EXPECT_EQ(QApplication::focusWidget(), browser);
    // No search ran between "O" and Tab, yet Tab goes into the buffer and the focus stays.
    EXPECT_EQ(browser->SearchBuffer(), u("O\t"));
    // The index has two fields: a second Tab has no field left and is dropped.
    type(u("\t"));
    EXPECT_EQ(QApplication::focusWidget(), browser);
    EXPECT_EQ(browser->SearchBuffer(), u("O\t"));
    // A mouse press in the grid ends the typing.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(browser->viewport(), &press);
    EXPECT_EQ(browser->SearchBuffer(), QString());
    EXPECT_FALSE(browser->IsIncrementalSearching());
}

TEST_F(IdaBrowserSearchBehaviour, TabWithoutFocusedRowTakesEmptyValue)
{
    open(T, u("ByNameId"));
    type(u("Prah"));
    // With no focused row there is no record from which Tab could take the full name.
    browser->SetFocusedNode(nullptr);
    type(u("\t3"));
    // One empty entry, not an empty list: Tab did take a value over, and the buffer's pieces stay
    // matched to the index fields.
    ASSERT_EQ(browser->AutoSearchBuffer(), QStringList{QString()});
    // The name is searched as an empty text: the first record from the start.
    const QVariantList values = browser->BuildSearchValues(browser->SearchBuffer());
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0], QVariant(QString()));
    // The Id piece is handed on as the typed text, not as a number.
    EXPECT_EQ(values[1], QVariant(u("3")));
}

TEST_F(IdaBrowserSearchBehaviour, DefaultSearchTextStartsNewSearch)
{
    open(T, u("ByNameId"));
    // The hook's text comes before the first key: "Pra" and "h" make "Prah", which finds record 1.
    browser->OnGetDefaultSearchText = [](QString& Text) { Text = u("Pra"); };
    type(u("h"));
    EXPECT_EQ(browser->SearchBuffer(), u("Prah"));
    runPending();
    EXPECT_EQ(focusedId(), 1);
}

TEST_F(IdaBrowserSearchBehaviour, RaisingSeekLeavesEverythingAndTurnsRed)
{
    open(T, u("ByNameId"));
    type(u("Pr"));
    runPending();
    const int before = focusedId();
    // FailAfter is 0, so the next Seek raises before it reaches the table.
    source->FailOn = u("Seek");
    type(u("a"));
    runPending();
    EXPECT_FALSE(browser->SearchFound());
    EXPECT_TRUE(hintRed());
    EXPECT_EQ(focusedId(), before);
    EXPECT_EQ(QApplication::focusWidget(), browser);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(browser->SearchTimer().isActive());
}

TEST_F(IdaBrowserSearchBehaviour, FocusLossEndsSearch)
{
    open(T, u("ByNameId"));
    type(u("Pr"));
    other->setFocus();
    EXPECT_EQ(browser->SearchBuffer(), QString());
    EXPECT_FALSE(browser->IsIncrementalSearching());
}

// Names compared by the Czech collation: "ch" after "h", "č" after "c".
TEST_F(IdaBrowserSearchBehaviour, CzechOrder)
{
    IidaTablePtr towns = Mgr->TableOpen(
        u("test"), u("data"), u("Towns"), QString(),
        MakeIdaFields({TidaField::Make("Id", "", idaInt32, 0, fmData, ""),
                       TidaField::Make("Name", "", idaUniString, 30, fmData, "Město")}),
        MakeIdaIndices({TidaIndex::Make("ById", "Id", "", true, true, false, false),
                        TidaIndex::Make("ByName", "Name", "", false, false, false, false)}),
        TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
    ASSERT_TRUE(towns);
    // Code point order would put Cheb and Chrudim first and Čáslav last. The list checked below
    // differs from that, so it shows that the collation is in use.
    const char* names[] = {"Hradec", "Chrudim", "Cheb", "Čáslav", "Cukr"};
    for (int i = 0; i < 5; ++i) {
        Rec r(towns);
        towns->SetValue(r.data(), 0, i + 1);
        towns->SetValue(r.data(), 1, u(names[i]));
        ASSERT_TRUE(towns->RecordAdd(r.data()));
    }
    open(towns, u("ByName"));
    auto shown = [&] {
        QStringList r;
        for (const auto& n : browser->RootNode()->Children)
            r << source->GetValue(browser->Row(n.get())->Record.data(), 1).toString();
        return r;
    };
    ASSERT_EQ(shown(), (QStringList{u("Cukr"), u("Čáslav"), u("Hradec"), u("Cheb"), u("Chrudim")}));
    auto focusedName = [&] { return source->GetValue(browser->Row(browser->FocusedNode())->Record.data(), 1).toString(); };
    type(u("ch"));
    runPending();
    EXPECT_EQ(focusedName(), u("Cheb"));
    // Two Backspaces empty the buffer before "č" starts a new key. Landing on Čáslav and not on
    // Cukr shows that "č" is not taken for a plain "c".
    type(u("\b\bč"));
    runPending();
    EXPECT_EQ(focusedName(), u("Čáslav"));
    EXPECT_FALSE(hintRed());
}

} // namespace

} // namespace idabrowsersearchtest
