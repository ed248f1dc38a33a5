/*
 * Exercises a checked combo box through its setters, its list widget, its menu, key presses and
 * mouse clicks, and compares the resulting text, checked count and drop-down state. Two tables
 * feed the parameterised tests: in one each row carries an action to run on a fresh combo, in the
 * other each row pairs a quote style with the text expected from it. Tests that depend on a shown
 * window, on focus or on screen coordinates put the combo into a host window first, the others use
 * a bare combo. Messages raised during the table actions are caught and collected, so a refused
 * item can be counted.
 */
#include "kernel/controls/CheckedComboBox.h"

#include "kernel/base/Messages.h"

#include "CrTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

namespace checkedcomboboxtest {

using namespace crtest;

namespace {

// Counts the messages and answers them.
struct TMessages
{
    // The presenter keeps a pointer to this object, so the object has to stay where it was built
    // for as long as Scope lives. Returning true answers the message at once, and no dialog has to
    // be closed.
    TMessages()
        : Scope([this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
              Texts << Msg;
              return true;
          })
    {
    }
    // Declared before Scope, so it exists before the presenter can be called and is destroyed
    // after it.
    QStringList Texts;
    TMessagePresenterScope Scope;
};

// One row of the text table. Act runs after Items are set; Text is expected from both the combo
// and its edit. Count and Checked are kept apart because one comes from the combo's own count and
// the other is read back item by item.
struct ComboCase
{
    const char* Name;
    QStringList Items;
    std::function<void(TCheckedComboBox&)> Act;
    QString Text;
    int Count;
    std::vector<int> Checked;
    int Messages;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.Name; }

class CheckedComboText : public ::testing::TestWithParam<ComboCase>
{
};

TEST_P(CheckedComboText, FollowsTheCheckedItems)
{
    const ComboCase& c = GetParam();
    // Created before the combo, so the presenter is in place for the combo's whole life.
    TMessages messages;
    TCheckedComboBox combo;
    int changes = 0;
    combo.OnChange = [&](QObject*) { ++changes; };
    // The items have to come before the action, since setting items clears the text and the
    // checks.
    combo.SetItems(c.Items);
    c.Act(combo);
    EXPECT_EQ(combo.Text(), c.Text);
    EXPECT_EQ(combo.Edit()->text(), c.Text);
    EXPECT_EQ(combo.CheckedCount(), c.Count);
    std::vector<int> checked;
    // Walking upwards gives ascending indices whatever the order of checking. Checking 2 and then
    // 0 yields {0, 2} here, while the text reads "c,a".
    for (int i = 0; i < c.Items.size(); ++i)
        if (combo.Checked(i))
            checked.push_back(i);
    EXPECT_EQ(checked, c.Checked);
    EXPECT_EQ(messages.Texts.size(), c.Messages);
    if (c.Messages > 0) {
        EXPECT_EQ(messages.Texts.first(), QStringLiteral("There is no room for Selected"));
    }
}

// The base for the length limit of 255 characters: with a comma and four more characters the text
// reaches 250 + 1 + 4 = 255 and fits, with five it would reach 256 and is refused.
const QString Long250 = QString(250, QLatin1Char('x'));

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedComboText,
    ::testing::Values(
        ComboCase{"UncheckingOneLeavesTen", {"1", "10"},
                  [](TCheckedComboBox& c) {
                      // "1" is also the start of "10". Taking "1" out of "1,10" must leave "10",
                      // so the match has to cover a whole caption.
                      c.SetChecked(0, true);
                      c.SetChecked(1, true);
                      c.SetChecked(0, false);
                  },
                  "10", 1, {1}, 0},
        ComboCase{"TextKeepsTheOrderOfChecking", {"a", "b", "c"},
                  [](TCheckedComboBox& c) {
                      c.SetChecked(2, true);
                      c.SetChecked(0, true);
                  },
                  "c,a", 2, {0, 2}, 0},
        ComboCase{"CaptionWithCommaIsRemovedWhole", {"a,b", "a", "b"},
                  [](TCheckedComboBox& c) {
                      // The text grows to "a,a,b,b". Removing the caption "a,b" must take out that
                      // whole entry and leave the "a" and "b" that were checked on their own.
                      c.SetChecked(1, true);
                      c.SetChecked(0, true);
                      c.SetChecked(2, true);
                      c.SetChecked(0, false);
                  },
                  "a,b", 2, {1, 2}, 0},
        ComboCase{"CaptionMaking256IsRefused", {Long250, "yyyyy"},
                  [](TCheckedComboBox& c) {
                      // 250 + 1 + 5 = 256, one too many. The second item stays unchecked, the text
                      // is unchanged and one message appears.
                      c.SetChecked(0, true);
                      c.SetChecked(1, true);
                  },
                  Long250, 1, {0}, 1},
        ComboCase{"CaptionMaking255Fits", {Long250, "yyyy"},
                  [](TCheckedComboBox& c) {
                      c.SetChecked(0, true);
                      c.SetChecked(1, true);
                  },
                  Long250 + ",yyyy", 2, {0, 1}, 0},
        ComboCase{"RefusedClickInTheListUnchecksAgain", {Long250, "yyyyy"},
                  [](TCheckedComboBox& c) {
                      // Sets the check state on the list's own items, as a click would, so the
                      // combo learns of it only afterwards. On refusal it has to take the mark off
                      // item 1 again, which is why only index 0 is expected.
                      c.ListBox()->item(0)->setCheckState(Qt::Checked);
                      c.ListBox()->item(1)->setCheckState(Qt::Checked);
                  },
                  Long250, 1, {0}, 1},
        ComboCase{"ClickInTheListChecksAndUnchecks", {"a", "b"},
                  [](TCheckedComboBox& c) {
                      // The text runs through "b" and "b,a"; unchecking "b" then leaves "a".
                      c.ListBox()->item(1)->setCheckState(Qt::Checked);
                      c.ListBox()->item(0)->setCheckState(Qt::Checked);
                      c.ListBox()->item(1)->setCheckState(Qt::Unchecked);
                  },
                  "a", 1, {0}, 0},
        ComboCase{"CheckedAllInListOrder", {"b", "a", "c"},
                  [](TCheckedComboBox& c) {
                      // With "c" checked first, merely adding the rest would give "c,b,a". The
                      // expected "b,a,c" shows that checking all puts the text into list order.
                      c.SetChecked(2, true);
                      c.SetCheckedAll();
                  },
                  "b,a,c", 3, {0, 1, 2}, 0},
        ComboCase{"UnCheckedAllEmpties", {"b", "a", "c"},
                  [](TCheckedComboBox& c) {
                      c.SetCheckedAll();
                      c.SetUnCheckedAll();
                  },
                  "", 0, {}, 0},
        ComboCase{"NewItemsEmptyTheTextAndTheCount", {"a", "b"},
                  [](TCheckedComboBox& c) {
                      c.SetChecked(0, true);
                      c.SetChecked(1, true);
                      c.SetItems({"x", "y", "z"});
                  },
                  "", 0, {}, 0},
        ComboCase{"IndexBeyondTheListIsIgnored", {"a"},
                  [](TCheckedComboBox& c) {
                      // An index past the end or below zero changes nothing and raises no message.
                      c.SetChecked(5, true);
                      c.SetChecked(-1, true);
                  },
                  "", 0, {}, 0},
        ComboCase{"SortedSortsTheItems", {"b", "c", "a"},
                  [](TCheckedComboBox& c) {
                      // Sorting turns b, c, a into a, b, c, so index 0 now means "a".
                      c.SetSorted(true);
                      c.SetChecked(0, true);
                  },
                  "a", 1, {0}, 0}));

// One row of the quoting table; all the items get checked in list order, so Expected lists them in
// that order.
struct QuoteCase
{
    const char* Name;
    TCHBQuoteStyle Style;
    QStringList Items;
    QString Expected;
};

void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.Name; }

class CheckedComboQuotes : public ::testing::TestWithParam<QuoteCase>
{
};

TEST_P(CheckedComboQuotes, GiveTheEntriesForAQuery)
{
    const QuoteCase& c = GetParam();
    TCheckedComboBox combo;
    combo.SetItems(c.Items);
    combo.SetQuoteStyle(c.Style);
    for (int i = 0; i < c.Items.size(); ++i)
        combo.SetChecked(i, true);
    EXPECT_EQ(combo.GetText(), c.Expected);
}

// A quote inside an entry is doubled when it matches the style, so O'Brien becomes 'O''Brien'. A
// comma inside needs no change, because the quotes enclose it. With nothing checked the result is
// empty, without a pair of quotes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedComboQuotes,
    ::testing::Values(QuoteCase{"NoneTwo", qsNone, {"a", "b"}, "a,b"},
                      QuoteCase{"SingleTwo", qsSingle, {"a", "b"}, "'a','b'"},
                      QuoteCase{"DoubleTwo", qsDouble, {"a", "b"}, "\"a\",\"b\""},
                      QuoteCase{"SingleQuoteInside", qsSingle, {"O'Brien"}, "'O''Brien'"},
                      QuoteCase{"DoubleQuoteInside", qsDouble, {"12\" disk", "x"}, "\"12\"\" disk\",\"x\""},
                      QuoteCase{"SingleCommaInside", qsSingle, {"a,b", "c"}, "'a,b','c'"},
                      QuoteCase{"SingleEmpty", qsSingle, {}, ""}));

// Values outside the range are dropped, not moved to the nearest limit: after 8, both 4 and 12
// leave 8, where clamping would give 6 and 10.
TEST(CheckedComboBox, DropDownLinesTakeOnlySixToTen)
{
    TCheckedComboBox combo;
    EXPECT_EQ(combo.DropDownLines(), 6);
    combo.SetDropDownLines(8);
    combo.SetDropDownLines(4);
    EXPECT_EQ(combo.DropDownLines(), 8);
    combo.SetDropDownLines(12);
    EXPECT_EQ(combo.DropDownLines(), 8);
}

TEST(CheckedComboBox, ThreeColumnsOfFortyItemsShowTenRows)
{
    THost host;
    auto* combo = host.Add(new TCheckedComboBox);
    host.ShowActive();
    QStringList items;
    for (int i = 0; i < 40; ++i)
        items << QString::number(i);
    combo->SetItems(items);
    combo->SetColumns(3);
    // Forty items in three columns need 14 rows, which is more than the limit, so dropping down
    // raises the line count from its initial 6 to 10.
    combo->DropDown();
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_EQ(combo->DropDownLines(), 10);
    const int itemHeight = combo->ListBox()->sizeHintForRow(0);
    // Ten rows plus 4 pixels in all, added to the rows' height.
    EXPECT_EQ(combo->DropDownWindow()->height(), itemHeight * 10 + 4);
    EXPECT_EQ(combo->DropDownWindow()->width(), combo->width());
    EXPECT_EQ(combo->DropDownWindow()->geometry().topLeft(), combo->mapToGlobal(QPoint(0, combo->height())));
    combo->CloseUp();
}

TEST(CheckedComboBox, ASecondClickOnTheButtonClosesWithoutReopening)
{
    THost host;
    auto* combo = host.Add(new TCheckedComboBox);
    combo->SetItems({"a", "b"});
    int clicks = 0;
    combo->OnClick = [&](QObject*) { ++clicks; };
    host.ShowActive();
    // The clicks below go to the host's window handle and not to the button widget, so Qt's popup
    // handling decides who receives them, as with a real mouse. The point is therefore given in
    // the host's coordinates.
    const QPoint button = combo->Button()->mapTo(&host, combo->Button()->rect().center());
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, button);
    QCoreApplication::processEvents();
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_EQ(clicks, 1);
    // The press lands outside the list: the popup closes and the press is
    // not replayed onto the button.
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, button);
    QCoreApplication::processEvents();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(clicks, 1);
    // A third click opens it again.
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, button);
    QCoreApplication::processEvents();
    EXPECT_TRUE(combo->DroppedDown());
    combo->CloseUp();
}

TEST(CheckedComboBox, EscapeInTheListCloses)
{
    THost host;
    auto* combo = host.Add(new TCheckedComboBox);
    combo->SetItems({"a"});
    host.ShowActive();
    combo->DropDown();
    ASSERT_TRUE(combo->DroppedDown());
    QTest::keyClick(combo->ListBox(), Qt::Key_Escape);
    EXPECT_FALSE(combo->DroppedDown());
}

TEST(CheckedComboBox, MenuItemsCheckAndUncheckAll)
{
    TCheckedComboBox combo;
    combo.SetItems({"a", "b"});
    // Only stores the caption. The action still shows "&Select All" until the list drops down, as
    // the checks below expect.
    combo.SetCapSelectAll(QStringLiteral("Vybrat &vše"));
    const QList<QAction*> actions = combo.PopupMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("&Select All"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("&DeSelect All"));
    actions[0]->trigger();
    EXPECT_EQ(combo.Text(), QStringLiteral("a,b"));
    actions[1]->trigger();
    EXPECT_EQ(combo.Text(), QString());
    // The captions are taken when the list drops down.
    combo.DropDown();
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Vybrat &vše"));
    combo.CloseUp();
}

TEST(CheckedComboBox, FocusColoursWithEnterAndExit)
{
    THost host;
    auto* combo = host.Add(new TCheckedComboBox);
    combo->SetNotFocusColor(RGB(255, 255, 200));
    // One list for both events, so their order is checked as well as their number.
    QStringList events;
    combo->OnEnter = [&](QObject*) { events << "enter"; };
    combo->OnExit = [&](QObject*) { events << "exit"; };
    host.ShowActive();
    EXPECT_EQ(combo->Edit()->palette().color(QPalette::Base), QColor(255, 255, 200));
    host.Focus(combo->Edit());
    EXPECT_EQ(combo->Edit()->palette().color(QPalette::Base), QColor(Qt::white));
    host.Leave();
    EXPECT_EQ(combo->Edit()->palette().color(QPalette::Base), QColor(255, 255, 200));
    EXPECT_EQ(events, QStringList({"enter", "exit"}));
}

TEST(CheckedComboBox, LayoutFollowsTheFont)
{
    TCheckedComboBox combo;
    EXPECT_EQ(combo.width(), 121);
    EXPECT_EQ(combo.height(), combo.fontMetrics().height() + 8);
    EXPECT_TRUE(combo.Edit()->isReadOnly());
    EXPECT_EQ(combo.Button()->width(), 16);
    EXPECT_FALSE(combo.Button()->icon().isNull());
    QFont big = combo.font();
    big.setPointSize(big.pointSize() * 2);
    combo.setFont(big);
    EXPECT_EQ(combo.height(), QFontMetrics(big).height() + 8);
    // QRect::right() is the last column inside the edit, so + 2 leaves one free pixel column
    // between the edit and the button.
    EXPECT_EQ(combo.Button()->geometry().left(), combo.Edit()->geometry().right() + 2);
    // Disabling the combo has to reach both of its parts.
    combo.setEnabled(false);
    EXPECT_FALSE(combo.Button()->isEnabled());
    EXPECT_FALSE(combo.Edit()->isEnabled());
}

} // namespace

} // namespace checkedcomboboxtest
