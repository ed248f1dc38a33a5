/*
 * Drives TInputEditDlg the way a user would and checks what reaches the caller's variables. A
 * typical test binds rows to local variables, installs an answer callback through AnswerScope and
 * calls Execute, during which the callback types, inspects and presses a button; the test then
 * compares the return value and the variables. Tests of limits, filters and layout skip Execute
 * and look at the controls from RowControl directly. The answer callback and the code-book factory
 * are static members shared by all dialogs, so the scope objects set them and clear them again at
 * the end of the block.
 */
#include "kernel/forms/InputEditDlg.h"
#include "kernel/base/Messages.h"

#include "kernel/base/DateTime.h"
#include "kernel/controls/ColorPaletteButton.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

namespace inputeditdlgtest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Runs Answer on the dialog once it is shown, in place of a person.
struct AnswerScope {
    // The scope has to be alive while Execute runs. The destructor sets the hook to null and does
    // not put back an earlier one, so scopes must not be nested. Every callback here ends by
    // pressing OK, Cancel or Esc, which is what lets Execute return.
    explicit AnswerScope(std::function<void(TInputEditDlg&)> Answer)
    {
        TInputEditDlg::OnShownForTest = std::move(Answer);
    }
    ~AnswerScope() { TInputEditDlg::OnShownForTest = nullptr; }
};

void ClickOk(TInputEditDlg& d) { QTest::mouseClick(d.OkBtn(), Qt::LeftButton); }
void ClickCancel(TInputEditDlg& d) { QTest::mouseClick(d.CancelBtn(), Qt::LeftButton); }

// Types each character as a key press carrying it (accented ones too).
void TypeText(QWidget* w, const QString& Text)
{
    // The key code is 0 and only the event's text carries the character, so letters without a key
    // of their own, such as "ř" or "→", can be sent too. sendEvent delivers synchronously: the
    // events may live on the stack and the widget's text can be checked right after the call.
    for (QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Gives null when the row's control is not a QLineEdit, so it suits text and numeric rows; memo
// tests send keys to RowControl directly.
QLineEdit* LineEdit(TInputEditDlg& d, int Row) { return qobject_cast<QLineEdit*>(d.RowControl(Row)); }

// Replaces the text of a line edit as typing does.
void Retype(TInputEditDlg& d, int Row, const QString& Text)
{
    QLineEdit* e = LineEdit(d, Row);
    // Selecting all and pressing Delete empties the row through key handling instead of setText,
    // so the edit's own input rules apply to the whole change.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    TypeText(e, Text);
}

// The caller's variables of the required-row cases.
struct Vars {
    // Apart from first and combo, the defaults are the values that could pass for "not filled in".
    // Rows write back into these members on OK, so a Vars object must outlive the dialog's
    // Execute.
    QString first = QStringLiteral("a");
    QString text;
    int32_t number = 0;
    // Only white space and a line break: the BlankMemo case expects this to count as empty.
    QString memo = QStringLiteral("  \n ");
    TDateTime date = 0;
    bool check = false;
    int32_t combo = 1;
};

struct RequiredCase {
    const char* name;
    // Adds the row under test after a text row bound to Vars::first.
    std::function<void(TInputEditDlg&, Vars&)> add;
    // True when OK must be refused. Cases that set false leave row empty, since the message text
    // is compared only for blocking ones.
    bool blocks;
    // The caption of the row under test, as a message names it.
    const char* row = "";
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const RequiredCase& c, std::ostream* os) { *os << c.name; }

class RequiredRows : public ::testing::TestWithParam<RequiredCase>
{
};

// The valid first row is the probe: it is changed to "changed" before OK, so v.first shows whether
// anything was written. A refused OK followed by Cancel must leave it at "a", which proves that
// checking all rows comes before writing any.
TEST_P(RequiredRows, EmptyRequiredRowKeepsDialogOpenAndWritesNothing)
{
    const RequiredCase& c = GetParam();
    Vars v;
    QStringList said;
    // Collects each message text. The later comparison is with the whole list, so a second message
    // fails the test just as a missing one does.
    TMessagePresenterScope messages([&said](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool,
                                            bool, bool&) {
        said << Msg;
        return true;
    });
    bool stayedOpen = false;
    bool focusOnRow = false;
    AnswerScope scope([&](TInputEditDlg& d) {
        Retype(d, 0, QStringLiteral("changed"));
        ClickOk(d);
        // The click is handled before mouseClick returns, so visibility at this point tells
        // whether OK was accepted.
        stayedOpen = d.isVisible();
        // Row 0 is "First", so the row under test has index 1.
        focusOnRow = d.focusWidget() == d.RowControl(1);
        // After a refused OK the dialog still has to be ended, and Cancel makes Execute return
        // false. After an accepted OK there is nothing left to close.
        if (stayedOpen)
            ClickCancel(d);
    });
    TInputEditDlg d;
    d.AddString(QStringLiteral("First"), 100, v.first, 0, 0);
    c.add(d, v);
    const bool ok = d.Execute(u("Povinné"));
    EXPECT_EQ(stayedOpen, c.blocks);
    EXPECT_EQ(ok, !c.blocks);
    if (c.blocks) {
        EXPECT_TRUE(focusOnRow);
        // The message names the row that waits to be filled.
        EXPECT_EQ(said, QStringList{QStringLiteral("Položka „%1“ musí být vyplněna.").arg(QString::fromUtf8(c.row))});
        // Cancel after the blocked OK: not even the rows above were written.
        EXPECT_EQ(v.first, QStringLiteral("a"));
    } else {
        EXPECT_EQ(v.first, QStringLiteral("changed"));
        EXPECT_TRUE(said.isEmpty());
    }
}

// Zero in a required numeric row counts as empty even though 0 lies inside the range 0 to 100; the
// last case shows the same row passing without ipRequired. A zero date, an unchecked box and combo
// index 0 are accepted as real values. The caption "Název:" is expected in the message as "Název",
// without its colon.
INSTANTIATE_TEST_SUITE_P(
    InputEditDlg, RequiredRows,
    ::testing::Values(
        RequiredCase{"NumericZero",
                     [](TInputEditDlg& d, Vars& v) { d.AddInteger("N", 80, v.number, 0, 100, 0, "m", ipRequired); },
                     true, "N"},
        RequiredCase{"EmptyText", [](TInputEditDlg& d, Vars& v) { d.AddString("Název:", 80, v.text, 0, ipRequired); },
                     true, "Název"},
        RequiredCase{"BlankMemo", [](TInputEditDlg& d, Vars& v) { d.AddMemo("M", 80, 60, v.memo, ipRequired); },
                     true, "M"},
        RequiredCase{"DateZero", [](TInputEditDlg& d, Vars& v) { d.AddDate("D", v.date, ipRequired); }, false},
        RequiredCase{"CheckBox", [](TInputEditDlg& d, Vars& v) { d.AddCheck("C", v.check, ipRequired); }, false},
        RequiredCase{"ComboIndex0",
                     [](TInputEditDlg& d, Vars& v) {
                         // Replaces the default 1, so the case covers index 0: the first entry is
                         // a valid choice, not an empty one.
                         v.combo = 0;
                         d.AddCombo("K", 80, v.combo, {"x", "y"}, ipRequired);
                     },
                     false},
        RequiredCase{"NumericZeroNotRequired",
                     [](TInputEditDlg& d, Vars& v) { d.AddInteger("N", 80, v.number, 0, 100, 0, "m", 0); }, false}));

TEST(InputEditDlg, AllRowsReadOnlyLeaveOkDisabled)
{
    QString a = QStringLiteral("x");
    int32_t n = 3;
    // Starts as true so that the test fails if the callback is not run.
    bool okEnabled = true;
    AnswerScope scope([&](TInputEditDlg& d) {
        okEnabled = d.OkBtn()->isEnabled();
        ClickCancel(d);
    });
    TInputEditDlg d;
    d.AddString("A", 80, a, 0, ipReadOnly);
    d.AddInteger("N", 80, n, 0, 10, 0, "", ipReadOnly);
    EXPECT_FALSE(d.Execute("R"));
    EXPECT_FALSE(okEnabled);
}

// Index -1 means no entry is selected. Even with ipRequired the dialog accepts OK, and -1 comes
// back unchanged, so callers must be ready for it.
TEST(InputEditDlg, ComboWithNothingSelectedGivesMinusOne)
{
    int32_t index = -1;
    AnswerScope scope([](TInputEditDlg& d) { ClickOk(d); });
    TInputEditDlg d;
    d.AddCombo("K", 80, index, {"x", "y"}, ipRequired);
    ASSERT_TRUE(d.Execute("C"));
    EXPECT_EQ(index, -1);
}

// Equal bounds mean "no range given" whatever their value: 5 and 5 give a word row the full 0 to
// 65535, while 7 and 7 leave an integer row without bounds. With a real range the typing limit is
// the length of the longest bound, sign included: 9999 gives 4 characters, -9999 gives 5.
TEST(InputEditDlg, IntegerRangesAndTypingLimits)
{
    uint16_t w = 0;
    int32_t plain = 0;
    int32_t four = 0;
    int32_t signedFour = 0;
    TInputEditDlg d;
    d.AddWord("W", 80, w, 5, 5, 0, "", 0);
    d.AddInteger("I", 80, plain, 7, 7, 0, "", 0);
    d.AddInteger("F", 80, four, 0, 9999, 0, "", 0);
    d.AddInteger("S", 80, signedFour, -9999, 9999, 0, "", 0);
    auto* word = static_cast<TcrNumericEdit*>(d.RowControl(0));
    EXPECT_EQ(word->MinValue().toLongLong(), 0);
    EXPECT_EQ(word->MaxValue().toLongLong(), 65535);
    auto* integer = static_cast<TcrNumericEdit*>(d.RowControl(1));
    // An invalid value stands for a bound that is not set.
    EXPECT_FALSE(integer->MinValue().isValid());
    EXPECT_FALSE(integer->MaxValue().isValid());

    auto* limited = static_cast<TcrNumericEdit*>(d.RowControl(2));
    EXPECT_EQ(limited->MaxLength(), 4);
    // Text already in the row would use up part of the limit, so it is cleared first. Of "123456"
    // the first four characters then fit and the other two are refused.
    limited->setText(QString());
    TypeText(limited, QStringLiteral("123456"));
    EXPECT_EQ(limited->text(), QStringLiteral("1234"));

    auto* negative = static_cast<TcrNumericEdit*>(d.RowControl(3));
    EXPECT_EQ(negative->MaxLength(), 5);
    negative->setText(QString());
    // Six characters against a limit of five: the minus sign takes one place, so only four of the
    // nines fit.
    TypeText(negative, QStringLiteral("-99999"));
    EXPECT_EQ(negative->text(), QStringLiteral("-9999"));
    // A value set by code is never cut by the typing limit.
    limited->SetValue(9999);
    EXPECT_EQ(limited->AsInteger(), 9999);
}

// A row bound to a QByteArray takes only characters that its single-byte encoding can hold. The
// arrow is dropped on its own, and the "ý" typed after it still arrives.
TEST(InputEditDlg, AnsiTextRowRefusesCharactersWithoutAByte)
{
    QByteArray value;
    TInputEditDlg d;
    d.AddString("A", 80, value, 0, 0);
    TypeText(LineEdit(d, 0), u("ř€ž→ý"));
    EXPECT_EQ(LineEdit(d, 0)->text(), u("ř€žý"));
}

// The limit applies both to the value shown at the start, cut from 300 characters to 255, and to
// typing, through MaxLength.
TEST(InputEditDlg, ShortStringRowHoldsAtMost255Characters)
{
    QByteArray value(300, 'x');
    TInputEditDlg d;
    d.AddShortString("S", 80, value, 0, 0);
    EXPECT_EQ(LineEdit(d, 0)->text().size(), 255);
    EXPECT_EQ(static_cast<TcrEdit*>(LineEdit(d, 0))->MaxLength(), 255);
}

TEST(InputEditDlg, LayoutFollowsRowsAndLabels)
{
    QString text;
    int32_t number = 0;
    bool check = false;
    TInputEditDlg d;
    d.AddString("Short", 120, text, 0, 0);
    d.AddInteger("Longer caption", 60, number, 0, 10, 0, "km", 0);
    d.AddCheck("A caption much longer than any other one here", check, 0);
    auto* tagged = d.Panel1()->findChild<QLabel*>("Lab2");
    // Set before show(), when the positions are worked out. The expected label column below is as
    // wide as Lab1, although the caption of the tagged Lab2 is longer.
    tagged->setProperty("Tag", 1);
    d.show();
    QWidget* e0 = d.RowControl(0);
    QWidget* e1 = d.RowControl(1);
    QWidget* e2 = d.RowControl(2);
    // Rows start at 8 and each next one follows the height of the previous control plus a gap of
    // 8.
    EXPECT_EQ(e0->y(), 8);
    EXPECT_EQ(e1->y(), 8 + e0->height() + 8);
    EXPECT_EQ(e2->y(), 8 + e0->height() + 8 + e1->height() + 8);
    const int labelWidth = d.Panel1()->findChild<QLabel*>("Lab1")->width();
    EXPECT_EQ(e0->x(), labelWidth + 15);
    auto* units = d.Panel1()->findChild<QLabel*>("Units1");
    EXPECT_EQ(units->x(), e1->x() + e1->width() + 7);
    // The widest row decides. Row 0 needs 120; row 1 needs 60 plus 7 plus the units label, so it
    // wins only if that label is wider than 53.
    const int controls = std::max(120, 60 + units->width() + 7);
    // The dialog is at least 171 wide; the lower limit takes effect when label and control widths
    // together stay under 140.
    EXPECT_EQ(d.width(), std::max(labelWidth + controls + 31, 171));
    EXPECT_EQ(d.Panel1()->findChild<QLabel*>("Lab0")->y(), 8 + 3);
    d.hide();
}

// The storage section must differ by caption, or dialogs with different titles would share one
// saved placement. The callback sorts the two runs by window title, and Cancel is enough because
// only the section name matters.
TEST(InputEditDlg, EachCaptionKeepsItsOwnPlacement)
{
    QString sectionA, sectionB;
    AnswerScope scope([&](TInputEditDlg& d) {
        (d.windowTitle() == "A" ? sectionA : sectionB) = d.FormStorage.Section;
        ClickCancel(d);
    });
    QString v;
    TInputEditDlg::Execute("A", "T", 80, v, 0, 0);
    TInputEditDlg::Execute("B", "T", 80, v, 0, 0);
    EXPECT_FALSE(sectionA.isEmpty());
    EXPECT_NE(sectionA, sectionB);
    EXPECT_TRUE(sectionA.endsWith("A"));
}

TEST(InputEditDlg, MemoFormIsSizeableWithCancelActive)
{
    QString memo = QStringLiteral("line");
    bool sizeable = false;
    bool cancelActive = false;
    AnswerScope scope([&](TInputEditDlg& d) {
        // A fixed-size window has equal minimum and maximum sizes, so the comparison checks the
        // actual limits as well as the flag.
        sizeable = d.Resizeable() && d.minimumSize() != d.maximumSize();
        cancelActive = d.focusWidget() == d.CancelBtn();
        ClickOk(d);
    });
    EXPECT_TRUE(TInputEditDlg::ExecuteMemo("M", "T", 120, 60, memo, 0));
    EXPECT_TRUE(sizeable);
    EXPECT_TRUE(cancelActive);
    EXPECT_EQ(memo, QStringLiteral("line"));
}

TEST(InputEditDlg, SizeableMemoGrowsWithTheDialog)
{
    QString memo;
    QSize before, after;
    AnswerScope scope([&](TInputEditDlg& d) {
        before = d.RowControl(0)->size();
        // The memo must take up the whole growth, 40 across and 30 down, and do so within the
        // resize call, since its size is read straight afterwards.
        d.resize(d.width() + 40, d.height() + 30);
        after = d.RowControl(0)->size();
        ClickCancel(d);
    });
    TInputEditDlg::ExecuteMemo("M", "T", 120, 60, memo, 0);
    EXPECT_EQ(after, before + QSize(40, 30));
}

// The same filter as in single-line byte rows, checked separately because the memo is a different
// control with its own key handling.
TEST(InputEditDlg, AnsiMemoRefusesCharactersWithoutAByte)
{
    QByteArray value;
    TInputEditDlg d;
    d.AddMemo("M", 120, 60, value, 0);
    TypeText(d.RowControl(0), u("ř→ž"));
    EXPECT_EQ(static_cast<TcrMemo*>(d.RowControl(0))->toPlainText(), u("řž"));
}

// One class Execute per type: the shown value comes back, a typed one is
// returned by OK and dropped by Cancel and Esc.
enum class Ending { Ok, Cancel, Esc };

struct RoundTripCase {
    const char* name;
    Ending ending;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class ClassExecute : public ::testing::TestWithParam<RoundTripCase>
{
protected:
    // Types Text into the single row and ends the dialog.
    bool Run(const std::function<bool()>& Execute, const QString& Text)
    {
        // The hook lives only for this one call, so each Run in a test starts with its own answer.
        AnswerScope scope([&](TInputEditDlg& d) {
            // A null string means "leave the row as shown". An empty but non-null string would
            // still go to Retype and clear the row.
            if (!Text.isNull())
                Retype(d, 0, Text);
            switch (GetParam().ending) {
            case Ending::Ok: ClickOk(d); break;
            case Ending::Cancel: ClickCancel(d); break;
            case Ending::Esc: QTest::keyClick(&d, Qt::Key_Escape); break;
            }
        });
        return Execute();
    }
    bool Ok() const { return GetParam().ending == Ending::Ok; }
};

// Runs once per ending. Execute must return true only for OK, and each variable must then hold the
// typed value; after Cancel or Esc it must still hold the one it started with.
TEST_P(ClassExecute, EachTypeRoundTrips)
{
    QString s = QStringLiteral("old");
    EXPECT_EQ(Run([&] { return TInputEditDlg::Execute("S", "T", 80, s, 0, 0); }, u("nový")), Ok());
    EXPECT_EQ(s, Ok() ? u("nový") : u("old"));

    QByteArray a = "old";
    EXPECT_EQ(Run([&] { return TInputEditDlg::Execute("A", "T", 80, a, 0, 0); }, u("žluť")), Ok());
    // The text is stored one byte per character: "ž" becomes 0x9E and "ť" 0x9D, while "l" and "u"
    // keep their ASCII codes.
    EXPECT_EQ(a, Ok() ? QByteArray("\x9e" "lu\x9d") : QByteArray("old"));

    int32_t i = 5;
    EXPECT_EQ(Run([&] { return TInputEditDlg::Execute("I", "T", 80, i, -100, 100, 0, "", 0); }, "-42"), Ok());
    EXPECT_EQ(i, Ok() ? -42 : 5);

    int64_t big = 7;
    // The equal bounds 0 and 0 set no range, so a negative number is accepted; this one is also
    // too large for 32 bits and would show any narrowing on the way.
    EXPECT_EQ(Run([&] { return TInputEditDlg::Execute("L", "T", 160, big, 0, 0, 0, "", 0); }, "-1234567890123"), Ok());
    EXPECT_EQ(big, Ok() ? -1234567890123LL : 7);

    double r = 1.5;
    // The decimal separator typed is a comma, so "2,25" must be read as 2.25.
    EXPECT_EQ(Run([&] { return TInputEditDlg::Execute("R", "T", 80, r, 2, 0, 0, 0, "", 0); }, "2,25"), Ok());
    EXPECT_DOUBLE_EQ(r, Ok() ? 2.25 : 1.5);

    TDateTime date = EncodeDate(2020, 2, 1);
    // Day comes before month: "3.4.2021" is 3 April.
    EXPECT_EQ(Run([&] { return TInputEditDlg::ExecuteDate("D", "T", date, 0); }, "3.4.2021"), Ok());
    EXPECT_DOUBLE_EQ(date, Ok() ? EncodeDate(2021, 4, 3) : EncodeDate(2020, 2, 1));

    TDateTime time = 0.5;
    // The null text leaves the row untouched, so this checks that showing a time and reading it
    // back does not alter it, whichever way the dialog ends.
    EXPECT_EQ(Run([&] { return TInputEditDlg::ExecuteTime("H", "T", time, 0); }, QString()), Ok());
    EXPECT_DOUBLE_EQ(time, 0.5);
}

INSTANTIATE_TEST_SUITE_P(InputEditDlg, ClassExecute,
                         ::testing::Values(RoundTripCase{"Ok", Ending::Ok}, RoundTripCase{"Cancel", Ending::Cancel},
                                           RoundTripCase{"Esc", Ending::Esc}));

TPalette ThreeColours()
{
    // Red sits in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue. An entry's position in
    // the list is its colour index.
    return {{0x0000FF, "red"}, {0x00FF00, "green"}, {0xFF0000, "blue"}};
}

// The spin edit and the colour button show the same index and must update each other in both
// directions: stepping up from 1 moves the button to 2, and choosing 0 on the button sets the spin
// edit to 0. Three colours give a highest index of 2.
TEST(InputEditDlg, PaletteSpinAndButtonFollowEachOther)
{
    int32_t index = 1;
    TInputEditDlg d;
    d.AddPaletteColor("P", index, ThreeColours(), ipRequired);
    auto* spin = static_cast<TcrSpinEdit*>(d.RowControl(0));
    // The button is found by object name, "Prew" followed by the row index.
    auto* button = d.Panel1()->findChild<TColorPaletteButton*>("Prew0");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(spin->MaxValue().toInt(), 2);
    EXPECT_EQ(button->PaletteCount(), 3);
    EXPECT_EQ(button->GetPaletteName(2), "blue");
    EXPECT_EQ(button->ColorIndex(), 1);
    spin->StepUp();
    EXPECT_EQ(button->ColorIndex(), 2);
    button->PopupChooseIndex(0);
    EXPECT_EQ(spin->AsInteger(), 0);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(spin->ReadOnly());
    // The button's place beside the spin edit is checked only after show(), which lays out the
    // rows.
    d.show();
    EXPECT_EQ(button->x(), spin->x() + spin->width() + 5);
    d.hide();
}

TEST(InputEditDlg, ReadOnlyPaletteRowDisablesTheButton)
{
    int32_t index = 0;
    TInputEditDlg d;
    d.AddPaletteColor("P", index, ThreeColours(), ipReadOnly);
    EXPECT_TRUE(static_cast<TcrSpinEdit*>(d.RowControl(0))->ReadOnly());
    EXPECT_FALSE(d.Panel1()->findChild<TColorPaletteButton*>("Prew0")->isEnabled());
}

// The choice is made on the button alone, so the result 1 has to pass through the link to the spin
// edit before OK writes it to the caller.
TEST(InputEditDlg, PaletteExecuteReturnsTheChosenIndex)
{
    int32_t index = 2;
    AnswerScope scope([](TInputEditDlg& d) {
        d.Panel1()->findChild<TColorPaletteButton*>("Prew0")->PopupChooseIndex(1);
        ClickOk(d);
    });
    EXPECT_TRUE(TInputEditDlg::ExecutePaletteColor("P", "Barva", index, ThreeColours(), 0));
    EXPECT_EQ(index, 1);
}

TEST(InputEditDlg, StyleRowPaintsEachEntryThroughTheCaller)
{
    int32_t style = 2;
    QList<int> painted;
    TInputEditDlg d;
    d.AddStyle("S", 80, style, 4,
               [&](QPainter& p, int Index, const QRect& r, QStyle::State) {
                   painted << Index;
                   p.fillRect(r, Qt::black);
               },
               0);
    auto* combo = static_cast<QComboBox*>(d.RowControl(0));
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentIndex(), 2);
    QImage image(80, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 80, 20);
    // Calls the delegate directly on an image, without showing the dialog, so the callback is
    // expected to run exactly once, with the model row 3 as its index.
    combo->itemDelegate()->paint(&painter, option, combo->model()->index(3, 0));
    // Painting has to be finished before the image is read.
    painter.end();
    EXPECT_EQ(painted, QList<int>{3});
    EXPECT_EQ(image.pixelColor(40, 10), QColor(Qt::black));
}

// The handler gets the current text by reference and may change it, but the change reaches the
// edit only if it returns true. The first click rewrites the string and returns false, so "a"
// stays; the second returns true and "edited" appears.
TEST(InputEditDlg, ComboEditButtonReplacesTheTextWhenTheHandlerAccepts)
{
    QString value = "a";
    bool accept = false;
    QString seen;
    TInputEditDlg d;
    d.AddComboEdit("E", 80, value,
                   [&](QString& v) {
                       seen = v;
                       v = "edited";
                       return accept;
                   },
                   false, 0, 0);
    auto* edit = static_cast<TcrComboEdit*>(d.RowControl(0));
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(seen, "a");
    EXPECT_EQ(edit->text(), "a");
    accept = true;
    QTest::mouseClick(edit->Button(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), "edited");
}

// A picker over a fixed list standing in for the code books.
class StubCodeBook : public TcrCodeBookBase
{
public:
    explicit StubCodeBook(QWidget* Parent) : TcrCodeBookBase(Parent) {}
    void SetCodeBookName(const QString& Value) override
    {
        Name = Value;
        // Refilling the list discards the selection, and adding to the empty combo selects the
        // first entry, "none". The name therefore has to be set before the code.
        clear();
        addItems({"none", "10", "20"});
    }
    // A code missing from the list gives -1 from findText, which clears the selection.
    void SetCode(int64_t Value) override { setCurrentIndex(findText(QString::number(Value))); }
    // Text that is not a number, such as "none", or no selection gives 0.
    int64_t Code() const override { return currentText().toLongLong(); }
    QString Name;
};

// A null factory means no picker is available, so clearing it here keeps the stub out of later
// tests.
struct FactoryScope {
    explicit FactoryScope(TCodeBookFactory F) { TInputEditDlg::CodeBookFactory = std::move(F); }
    ~FactoryScope() { TInputEditDlg::CodeBookFactory = nullptr; }
};

TEST(InputEditDlg, CodeBookRowWithoutPickerRaises)
{
    int64_t code = 10;
    TInputEditDlg d;
    try {
        d.AddCodeBook("C", 80, "Roads", code, 0);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TInputEditDlg.AddCodeBook: code-book picker not available"));
    }
    // The exception must come before the row is registered, so a failed call leaves no partly
    // built row behind.
    EXPECT_EQ(d.RowCount(), 0);
}

TEST(InputEditDlg, CodeBookRowGetsNameThenCodeAndReturnsTheChoice)
{
    FactoryScope factory([](QWidget* Parent) { return new StubCodeBook(Parent); });
    int64_t code = 10;
    QString name;
    AnswerScope scope([&](TInputEditDlg& d) {
        auto* picker = static_cast<StubCodeBook*>(d.RowControl(0));
        name = picker->Name;
        // Seeing "10" proves the order: with the code set first, the search would run on an empty
        // list and the later fill would leave "none" selected.
        EXPECT_EQ(picker->currentText(), "10");
        // Index 2 is the entry "20", which OK must return as the number 20.
        picker->setCurrentIndex(2);
        ClickOk(d);
    });
    TInputEditDlg d;
    d.AddCodeBook("C", 80, "Roads", code, ipRequired);
    ASSERT_TRUE(d.Execute("K"));
    EXPECT_EQ(name, "Roads");
    EXPECT_EQ(code, 20);
}

} // namespace

} // namespace inputeditdlgtest
