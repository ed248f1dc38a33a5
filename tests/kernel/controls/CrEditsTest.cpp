/*
 * Feeds synthetic key presses and mouse enter and leave events to the edit controls and compares
 * the resulting text, value, beep count and grabbed pixels. Controls that need no focus are built
 * bare on the stack; the rest go into a THost, where ShowActive comes before Focus, and Leave
 * takes the focus away so that the settled text or look can be checked. Two tables drive the
 * parameterized tests: one pairs an edit state with its frame colours, the other pairs typed
 * characters with the text, value and beeps they must give. A beep stands for a refused key, so
 * counts add up across one test.
 */
#include "kernel/controls/CrEdits.h"

#include "CrTestSupport.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>

namespace creditstest {

using namespace crtest;

namespace {

// The literals hold letters such as ř, so they are decoded as UTF-8; each such letter then becomes
// one QChar, as typeText needs.
QString u(const char* s) { return QString::fromUtf8(s); }

// ---- the look --------------------------------------------------------------

struct LookCase
{
    // Also ends the artifact name, as in "edit-required", and is read as Latin-1 there.
    const char* Name;
    // Runs once the window is shown and active, which is why it gets the host: a case can move the
    // focus itself.
    std::function<void(TcrEdit&, THost&)> Setup;
    // A precondition on the state Setup leaves behind, asserted before any pixel is sampled.
    bool Focused;
    // Colours from the edge inwards: pixel 0, pixel 1, then the background from pixel 2 on.
    TColor Outer, Middle, Back;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LookCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.Name; }

class EditLook : public ::testing::TestWithParam<LookCase>
{
};

TEST_P(EditLook, FrameLinesAndStateColour)
{
    const LookCase& c = GetParam();
    THost host;
    auto* edit = host.Add(new TcrEdit);
    edit->setText(QStringLiteral("Abc"));
    host.ShowActive();
    // Has to follow ShowActive, because a case that focuses the edit needs an active window.
    c.Setup(*edit, host);
    ASSERT_EQ(edit->hasFocus(), c.Focused);
    const QImage image = edit->grab().toImage();
    SaveArtifact(image, QStringLiteral("edit-") + QString::fromLatin1(c.Name));
    // Sampling at half the height and half the width keeps the frame checks away from the corners.
    const int y = image.height() / 2;
    const int x = image.width() / 2;
    EXPECT_EQ(image.pixelColor(0, y), Rgb(c.Outer));
    EXPECT_EQ(image.pixelColor(image.width() - 1, y), Rgb(c.Outer));
    EXPECT_EQ(image.pixelColor(x, 0), Rgb(c.Outer));
    EXPECT_EQ(image.pixelColor(1, y), Rgb(c.Middle));
    EXPECT_EQ(image.pixelColor(x, image.height() - 2), Rgb(c.Middle));
    // The first pixel inside the two frame lines, still left of the text.
    EXPECT_EQ(image.pixelColor(2, y), Rgb(c.Back));
    // Inside the frame, right of the text: the background of the state.
    EXPECT_EQ(image.pixelColor(image.width() - 5, y), Rgb(c.Back));
}

// Two cases combine states to pin down which one wins. Read-only beats focus: the outer line keeps
// the plain FrameColor although the edit has the focus. Disabled beats required: the pale RGB(255,
// 255, 231) background gives way to EditDisabledColor.
INSTANTIATE_TEST_SUITE_P(
    States, EditLook,
    ::testing::Values(
        LookCase{"required", [](TcrEdit& e, THost&) { e.SetIndicateAsRequired(true); }, false,
                 ColorProfile.FrameColor, ColorProfile.InnerFrameColor, RGB(255, 255, 231)},
        LookCase{"focused_readonly",
                 [](TcrEdit& e, THost& h) {
                     e.SetReadOnly(true);
                     h.Focus(&e);
                 },
                 true, ColorProfile.FrameColor, ColorProfile.InnerFrameReadOnlyColor,
                 ColorProfile.EditReadOnlyColor},
        LookCase{"focused",
                 [](TcrEdit& e, THost& h) { h.Focus(&e); }, true, ColorProfile.FrameFocusedColor,
                 ColorProfile.InnerFrameFocusedColor, ColorProfile.EditFocusedColor},
        LookCase{"disabled_required",
                 [](TcrEdit& e, THost&) {
                     e.SetIndicateAsRequired(true);
                     e.setEnabled(false);
                 },
                 false, ColorProfile.FrameDisabledColor, ColorProfile.InnerFrameDisabledColor,
                 ColorProfile.EditDisabledColor}));

TEST(CrEdit, HeightFollowsTheFont)
{
    TcrEdit edit;
    // The height is derived from the font: a font 15 pixels high gives an edit of 21.
    EXPECT_EQ(edit.height(), QFontMetrics(edit.font()).height() + 6);
    EXPECT_EQ(edit.width(), 121);
    QFont big = edit.font();
    big.setPointSize(20);
    // No resize call and no event loop run follows, so the new height has to be in place when
    // setFont returns.
    edit.setFont(big);
    EXPECT_EQ(edit.height(), QFontMetrics(big).height() + 6);
}

TEST(CrMemo, PaintsTheStateFrame)
{
    THost host;
    auto* memo = host.Add(new TcrMemo);
    // The fixed size makes the sample points below meaningful: row 30 is mid-height, and (60, 50)
    // lies well inside the empty text area.
    memo->resize(120, 60);
    memo->SetIndicateAsRequired(true);
    host.ShowActive();
    const QImage image = memo->grab().toImage();
    SaveArtifact(image, QStringLiteral("memo-required"));
    EXPECT_EQ(image.pixelColor(0, 30), Rgb(ColorProfile.FrameColor));
    EXPECT_EQ(image.pixelColor(1, 30), Rgb(ColorProfile.InnerFrameColor));
    EXPECT_EQ(image.pixelColor(2, 30), Rgb(RGB(255, 255, 231)));
    EXPECT_EQ(image.pixelColor(60, 50), Rgb(RGB(255, 255, 231)));
}

// ---- keyboard filters --------------------------------------------------------

// Sends each character as a key press that carries only its text.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        // The key code is 0, so a filter can judge the press by its text alone. No release
        // follows, and sendEvent delivers at once, so text and beeps can be checked right after
        // the call.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

TEST(CrEditFilter, AtoZTakesLettersOnly)
{
    TBeepCounter beeps;
    TcrEdit edit;
    edit.SetKeyboardFilter(kfAtoZ);
    // Three characters are refused: 1, - and ř, which is a letter but lies outside a to z. That
    // leaves aZb and three beeps.
    typeText(&edit, u("aZ1ř-b"));
    EXPECT_EQ(edit.text(), u("aZb"));
    EXPECT_EQ(beeps.Count, 3);
}

TEST(CrEditFilter, CustomWithoutHandlerAcceptsAndHandlerDecides)
{
    TBeepCounter beeps;
    TcrEdit edit;
    edit.SetKeyboardFilter(kfCustom);
    typeText(&edit, u("a1ř"));
    EXPECT_EQ(edit.text(), u("a1ř"));
    // The handler answers through the accept reference. From here b passes and 2 is refused, which
    // gives the single beep; the digit typed before the handler was set went through.
    edit.OnKeyboardFilter = [](QObject*, QChar key, bool& accept) { accept = !key.isDigit(); };
    typeText(&edit, u("b2"));
    EXPECT_EQ(edit.text(), u("a1řb"));
    EXPECT_EQ(beeps.Count, 1);
}

TEST(CrEditFilter, FloatTakesASecondSeparatorOnlyAfterTheFirstWasDeleted)
{
    TBeepCounter beeps;
    TcrEdit edit;
    edit.SetKeyboardFilter(kfNumFloat);
    // The second comma is refused with a beep because the text already holds one.
    typeText(&edit, u("1,2,"));
    EXPECT_EQ(edit.text(), u("1,2"));
    EXPECT_EQ(beeps.Count, 1);
    // The two Backspaces remove 2 and then the comma, leaving 1. The filter must look at the
    // present text, not remember past keys, for the next comma to pass and give 1,5.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    typeText(&edit, u(",5"));
    EXPECT_EQ(edit.text(), u("1,5"));
    EXPECT_EQ(beeps.Count, 1);
}

TEST(CrEditFilter, ReadOnlyPassesKeysWithoutBeeping)
{
    TBeepCounter beeps;
    TcrEdit edit;
    edit.SetKeyboardFilter(kfNumInteger);
    // Read-only comes before the filter: the letters are neither inserted nor answered with a
    // beep.
    edit.SetReadOnly(true);
    typeText(&edit, u("ab"));
    EXPECT_EQ(beeps.Count, 0);
    EXPECT_EQ(edit.text(), QString());
}

TEST(CrEditFilter, TypingLimitLeavesCodeTextWhole)
{
    TBeepCounter beeps;
    TcrEdit edit;
    edit.SetMaxLength(3);
    // Six characters against a limit of 3: text set by code is not cut.
    edit.setText(u("123456"));
    EXPECT_EQ(edit.text(), u("123456"));
    edit.setText(u("12"));
    edit.end(false);
    // The 3 fills the limit, so the 4 is refused with one beep.
    typeText(&edit, u("34"));
    EXPECT_EQ(edit.text(), u("123"));
    EXPECT_EQ(beeps.Count, 1);
    // Typing over a selection keeps the length.
    edit.selectAll();
    // What counts is the length after the replacement: 123 is selected, so typing 9 gives a length
    // of 1 and passes although the edit was full.
    typeText(&edit, u("9"));
    EXPECT_EQ(edit.text(), u("9"));
}

// ---- numeric edit ------------------------------------------------------------

struct NumericCase
{
    const char* Name;
    // Runs before the window is shown and before any key, so limits and number type already hold
    // while typing.
    std::function<void(TcrNumericEdit&)> Setup;
    const char* Typed;  // typed over the whole text while focused
    QString Shown;      // after leaving
    QVariant Value;     // Null for an unreadable text
    // Total over typing and leaving the edit; a character the filter refuses adds one.
    int Beeps;
};
void PrintTo(const NumericCase& c, std::ostream* os) { *os << c.Name; }

class NumericTyping : public ::testing::TestWithParam<NumericCase>
{
};

TEST_P(NumericTyping, ShowsAndReads)
{
    const NumericCase& c = GetParam();
    TBeepCounter beeps;
    THost host;
    auto* edit = host.Add(new TcrNumericEdit);
    c.Setup(*edit);
    host.ShowActive();
    host.Focus(edit);
    edit->selectAll();
    // Characters go through toLatin1, so Typed must stay within Latin-1. Unlike typeText, keyClick
    // also sends a real key code and a release.
    for (const QChar ch : QString::fromUtf8(c.Typed))
        QTest::keyClick(edit, ch.toLatin1());
    // The text is compared after the focus has gone, since it may differ from what was typed: 25
    // with a maximum of 20 has become 20 by then.
    host.Leave();
    EXPECT_EQ(edit->text(), c.Shown);
    EXPECT_EQ(beeps.Count, c.Beeps);
    const QVariant v = edit->Value();
    if (!c.Value.isValid()) {
        EXPECT_FALSE(v.isValid());
    } else {
        // An invalid QVariant converts to 0.0, so without this check Null would pass for the
        // expected 0 of a lone minus sign.
        ASSERT_TRUE(v.isValid());
        // The table mixes int and double values, so both sides are compared as double.
        EXPECT_DOUBLE_EQ(v.toDouble(), c.Value.toDouble());
    }
}

// A refused character is dropped and typing goes on: 1,5 in an integer edit loses its comma with
// one beep and ends as 15, not 1. A change of form is not a refusal: 1.5 becomes 1,5, 2e3 becomes
// 2000 and 3,14159 becomes 3,14 at two decimals, with no beep.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumericTyping,
    ::testing::Values(
        NumericCase{"limits_25_shows_20",
                    [](TcrNumericEdit& e) {
                        e.SetMinValue(10);
                        e.SetMaxValue(20);
                    },
                    "25", QStringLiteral("20"), 20, 0},
        NumericCase{"letter_refused", [](TcrNumericEdit&) {}, "4a", QStringLiteral("4"), 4.0, 1},
        NumericCase{"dot_reads_as_comma", [](TcrNumericEdit& e) { e.SetDecimal(1); }, "1.5",
                    QStringLiteral("1,5"), 1.5, 0},
        NumericCase{"integer_minus_five",
                    [](TcrNumericEdit& e) {
                        e.SetNumberType(ntInteger);
                        e.SetMinValue(-100);
                    },
                    "-5", QStringLiteral("-5"), -5, 0},
        NumericCase{"int64_minus_with_no_limit", [](TcrNumericEdit& e) { e.SetNumberType(ntInt64); }, "-12",
                    QStringLiteral("-12"), -12, 0},
        NumericCase{"integer_minus_refused_above_zero",
                    [](TcrNumericEdit& e) {
                        e.SetNumberType(ntInteger);
                        // With a lower limit of 1 no negative number can be valid, so the minus is
                        // refused with a beep and 5 remains. The cases with a limit of -100 or no
                        // limit let the sign through.
                        e.SetMinValue(1);
                    },
                    "-5", QStringLiteral("5"), 5, 1},
        NumericCase{"integer_lone_sign_reads_0",
                    [](TcrNumericEdit& e) { e.SetNumberType(ntInteger); }, "-", QStringLiteral("0"), 0, 0},
        NumericCase{"integer_separator_refused", [](TcrNumericEdit& e) { e.SetNumberType(ntInteger); }, "1,5",
                    QStringLiteral("15"), 15, 1},
        NumericCase{"exponent", [](TcrNumericEdit&) {}, "2e3", QStringLiteral("2000"), 2000.0, 0},
        NumericCase{"rounded_to_decimals", [](TcrNumericEdit& e) { e.SetDecimal(2); }, "3,14159",
                    QStringLiteral("3,14"), 3.14, 0}));

// A keyboard's Ctrl+A reaches the edit as the letter with the Ctrl key on
// some platforms and as a control character on others; both select all, so
// what is typed next replaces the number instead of being appended to it.
TEST(CrNumericEdit, CtrlASelectsAllSoTypingReplacesTheNumber)
{
    TBeepCounter beeps;
    THost host;
    auto* edit = host.Add(new TcrNumericEdit);
    edit->SetNumberType(ntInteger);
    edit->setText(u("12"));
    host.ShowActive();
    host.Focus(edit);
    // Drops any selection and puts the caret after 12. If Ctrl+A then did nothing, typing 5 would
    // give 125.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, '5');
    EXPECT_EQ(edit->text(), u("5"));
    EXPECT_EQ(beeps.Count, 0);
}

TEST(PlusEdit, CtrlASelectsAllUnderTheNumericFilterAndStaysRefusedUnderAll)
{
    TBeepCounter beeps;
    ExtEdits::TPlusEdit edit;
    edit.SetKeyboardFilter(ExtEdits::kfNumeric);
    edit.setText(u("34"));
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    typeText(&edit, u("7"));
    EXPECT_EQ(edit.text(), u("7"));
    EXPECT_EQ(beeps.Count, 0);
    // The edit that takes no keys at all refuses it as a keyboard's control character.
    edit.SetKeyboardFilter(ExtEdits::kfAll);
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit.selectedText(), QString());
    // The count was still 0 before this second Ctrl+A, so the one beep is its own.
    EXPECT_EQ(beeps.Count, 1);
}

TEST(CrNumericEdit, GroupedTextsReadBack)
{
    TcrNumericEdit edit;
    edit.SetDecimal(1);
    edit.SetText(u("1 234,5"));
    EXPECT_DOUBLE_EQ(edit.Value().toDouble(), 1234.5);
    edit.SetText(u("1\u00A0234,5"));
    EXPECT_DOUBLE_EQ(edit.Value().toDouble(), 1234.5);
    // Its own grouped display reads back too.
    edit.SetDisplayFormat(ffNumber);
    edit.SetValue(1234567.5);
    EXPECT_EQ(edit.text(), u("1 234 567,5"));
    EXPECT_DOUBLE_EQ(edit.Value().toDouble(), 1234567.5);
}

TEST(CrNumericEdit, EmptyIntegerIsZeroNotNull)
{
    TcrNumericEdit edit;
    edit.SetNumberType(ntInteger);
    edit.setText(QString());
    const QVariant v = edit.Value();
    // Has to come before the comparison, because toInt on an invalid QVariant returns 0 as well.
    ASSERT_TRUE(v.isValid());
    EXPECT_EQ(v.toInt(), 0);
    EXPECT_TRUE(edit.IsValid());
}

TEST(CrNumericEdit, UnreadableTextStaysAndShowsRedOutsideTheFocus)
{
    TcrNumericEdit edit;
    // The readable start is not salvaged: the text stays 12x and the value is Null, not 12.
    edit.SetText(u("12x"));
    EXPECT_EQ(edit.text(), u("12x"));
    EXPECT_FALSE(edit.Value().isValid());
    EXPECT_FALSE(edit.IsValid());
    // AsDouble gives 0.0 for unreadable text, so a caller must ask IsValid or Value to tell it
    // from a real zero.
    EXPECT_EQ(edit.AsDouble(), 0.0);
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
    // A readable number must also take the red colour away again.
    edit.SetValue(7);
    EXPECT_EQ(edit.text(), u("7"));
    EXPECT_NE(edit.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
}

TEST(CrNumericEdit, InvalidPropertiesRaiseAndChangeNothing)
{
    TcrNumericEdit edit;
    edit.SetMaxValue(20);
    edit.SetValue(15);
    try {
        edit.SetMinValue(30);
        // FAIL makes a missing exception an error; without it the try block would pass silently.
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u("MinValue must be <= MaxValue"));
    }
    // The refused 30 was not stored: the lower limit is still unset, and text and value keep 15.
    EXPECT_FALSE(edit.MinValue().isValid());
    EXPECT_EQ(edit.text(), u("15"));
    EXPECT_EQ(edit.Value().toInt(), 15);

    try {
        edit.SetValue(QDate(2024, 1, 1));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u("Value must be a number or Null"));
    }
    EXPECT_EQ(edit.text(), u("15"));
    try {
        // A limit is stricter than a value: text that is no number raises here, while SetValue
        // with such text reads as 0.
        edit.SetMinValue(u("abc"));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u("MinValue must be a number or Null"));
    }
    try {
        edit.SetDisplayFormat(ffCurrency);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u("Not yet supported."));
    }
    EXPECT_EQ(edit.DisplayFormat(), ffGeneral);

    // Null removes the upper limit.
    edit.SetMaxValue(QVariant());
    // 1000 lies above the former limit of 20, so it would be cut back if that limit were still in
    // force.
    edit.SetValue(1000);
    EXPECT_EQ(edit.Value().toInt(), 1000);
}

TEST(CrNumericEdit, ValueOfTextFollowsTheNumberType)
{
    TcrNumericEdit edit;
    edit.SetDecimal(2);
    edit.SetValue(u("2,5"));
    EXPECT_EQ(edit.text(), u("2,5"));
    edit.SetValue(u("xyz"));
    EXPECT_EQ(edit.Value().toDouble(), 0.0);
    edit.SetNumberType(ntInt64);
    // Beyond the 32-bit maximum of 2147483647, so a detour through int would spoil the number.
    edit.SetValue(u("9000000000"));
    EXPECT_EQ(edit.AsInt64(), Q_INT64_C(9000000000));
    EXPECT_EQ(edit.text(), u("9000000000"));
    // Null shows nothing new: the text stays as it was.
    edit.SetValue(QVariant());
    EXPECT_EQ(edit.text(), u("9000000000"));
}

TEST(CrNumericEdit, ClampsWhenALimitArrives)
{
    TcrNumericEdit edit;
    edit.SetValue(50);
    // The limit acts on the value already there: 50 becomes 20 at once, with no focus change.
    edit.SetMaxValue(20);
    EXPECT_EQ(edit.text(), u("20"));
    edit.SetMinValue(30.0 - 20.0);
    // Text set by code is clamped too: 3 lies below the minimum of 10 and is raised to it.
    edit.SetText(u("3"));
    EXPECT_EQ(edit.text(), u("10"));
}

// ---- flat edits ----------------------------------------------------------------

TEST(PlusEdit, AllFilterTakesOnlyEnterAndEscape)
{
    TBeepCounter beeps;
    ExtEdits::TPlusEdit edit;
    edit.SetKeyboardFilter(ExtEdits::kfAll);
    edit.setText(u("ab"));
    edit.end(false);
    QSignalSpy enter(&edit, &QLineEdit::returnPressed);
    // Together with the Backspace below this makes three refused keys: x, 1 and Backspace each
    // beep and leave ab as it was.
    typeText(&edit, u("x1"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), u("ab"));
    EXPECT_EQ(beeps.Count, 3);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(beeps.Count, 3);
}

TEST(PlusEdit, NumericAndAlphabeticFilters)
{
    TBeepCounter beeps;
    ExtEdits::TPlusEdit edit;
    edit.SetKeyboardFilter(ExtEdits::kfNumeric);
    typeText(&edit, u("-1,5a"));
    EXPECT_EQ(edit.text(), u("-1,5"));
    // Clears the text but not the beep count: the final 2 is the a refused by the numeric filter
    // plus the 1 refused by the alphabetic one.
    edit.clear();
    edit.SetKeyboardFilter(ExtEdits::kfAlphabetic);
    typeText(&edit, u("ab1Z"));
    EXPECT_EQ(edit.text(), u("abZ"));
    EXPECT_EQ(beeps.Count, 2);
}

TEST(FlatExtEdit, DisabledShowsButtonFaceAndReadOnlyAndRegainsBoth)
{
    ExtEdits::TFlatExtEdit edit;
    edit.SetFlat(true);
    EXPECT_EQ(edit.height(), 19);
    // Set while enabled, so it is the colour that must come back after the button face shown while
    // disabled.
    edit.SetColor(QColor(10, 200, 30));
    edit.setEnabled(false);
    EXPECT_EQ(edit.Color(), Rgb(clBtnFace));
    EXPECT_TRUE(edit.isReadOnly());
    edit.setEnabled(true);
    EXPECT_EQ(edit.Color(), QColor(10, 200, 30));
    EXPECT_FALSE(edit.isReadOnly());

    // The counterpart to the round above: read-only set by the caller has to survive disabling and
    // enabling, so enabling must restore the earlier state, not just clear the flag.
    edit.setReadOnly(true);
    edit.setEnabled(false);
    edit.setEnabled(true);
    EXPECT_TRUE(edit.isReadOnly());
}

TEST(CrMemo, EscapeClosesTheDialogThroughItsCancelButton)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    // Has no parent yet; adding it to the layout hands it to the dialog, which deletes it.
    auto* memo = new TcrMemo;
    layout->addWidget(memo);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(box);
    int cancelClicks = 0;
    // QDialog rejects itself on Escape too, so a closed dialog alone proves little. Counting
    // clicks shows that the key went through the Cancel button.
    QObject::connect(box->button(QDialogButtonBox::Cancel), &QPushButton::clicked, [&] { ++cancelClicks; });
    // The button box does not close the dialog by itself; without this connection the click would
    // leave it open.
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_EQ(cancelClicks, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Exactly one finish: the key must not close the dialog through the button and then a second
    // time through QDialog.
    EXPECT_EQ(finished.count(), 1);
}

TEST(CrMemo, EscapeOutsideADialogIsHarmless)
{
    TcrMemo memo;
    memo.setPlainText(u("řádek"));
    QTest::keyClick(&memo, Qt::Key_Escape);
    EXPECT_EQ(memo.toPlainText(), u("řádek"));
}

TEST(CrCheckBox, TakesTheControlsFont)
{
    TcrCheckBox box(u("Zaškrtnout"));
    TcrRadioButton radio(u("Volba"));
    TcrEdit edit;
    // A bare TcrEdit serves as the reference, so the test holds whatever the common font is.
    EXPECT_EQ(box.font(), edit.font());
    EXPECT_EQ(radio.font(), edit.font());
    EXPECT_EQ(box.text(), u("Zaškrtnout"));
}

TEST(CrMaskEdit, ValidationAndTheOffendingPosition)
{
    TcrMaskEdit edit;
    EXPECT_TRUE(edit.IsValid());
    edit.SetEditMask(u("99:99;_"));
    // One digit short of the mask. Counting 1, 2, the colon and 3 as positions 0 to 3, the first
    // blank is position 4, where the caret must stand after the failed check.
    edit.setText(u("12:3"));
    EXPECT_FALSE(edit.IsValid());
    EXPECT_EQ(edit.cursorPosition(), 4);
    EXPECT_THROW(edit.ValidateEdit(), EDBEditError);
    int validated = 0;
    edit.OnValidate = [&](QObject*) { ++validated; };
    // The text is still incomplete, but with a handler set ValidateEdit calls it and no longer
    // throws.
    EXPECT_NO_THROW(edit.ValidateEdit());
    EXPECT_EQ(validated, 1);
    edit.setText(u("12:34"));
    EXPECT_TRUE(edit.IsValid());
}

// ---- mouse over ------------------------------------------------------------------

void sendEnter(QWidget* w)
{
    // Sent by hand, so the test does not depend on where the real mouse pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(w, &enter);
}

void sendLeave(QWidget* w)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
}

TEST(CrEditMouseInOwnProcess, LightsUpOnlyWhileTheApplicationIsActive)
{
    {
        // No window of the application is active: once a window of the
        // process was, the offscreen platform keeps the application active,
        // so this case runs in a process of its own.
        TcrEdit edit;
        // The precondition of this half; with an active application the next check would mean
        // nothing.
        ASSERT_NE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        sendEnter(&edit);
        EXPECT_FALSE(edit.MouseInControl());
    }
    THost host;
    auto* edit = host.Add(new TcrEdit);
    host.ShowActive();
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    int entered = 0, left = 0;
    edit->OnMouseEnter = [&](QObject*) { ++entered; };
    edit->OnMouseExit = [&](QObject*) { ++left; };
    sendEnter(edit);
    EXPECT_TRUE(edit->MouseInControl());
    EXPECT_EQ(entered, 1);
    const QImage image = edit->grab().toImage();
    SaveArtifact(image, QStringLiteral("edit-hot"));
    // Hovering changes both frame lines, the inner one at pixel 1 and the outer one at pixel 0.
    EXPECT_EQ(image.pixelColor(1, image.height() / 2), Rgb(ColorProfile.InnerFrameHotColor));
    EXPECT_EQ(image.pixelColor(0, image.height() / 2), Rgb(ColorProfile.FrameHotColor));
    sendLeave(edit);
    EXPECT_FALSE(edit->MouseInControl());
    EXPECT_EQ(left, 1);
    // Grabbed anew, because the earlier image still shows the hot state.
    EXPECT_EQ(edit->grab().toImage().pixelColor(1, image.height() / 2), Rgb(ColorProfile.InnerFrameColor));
}

// Pixels of the text colour: the caret of an empty field.
int caretPixels(QWidget* w)
{
    const QImage image = w->grab().toImage();
    // Matches the text colour exactly, so the field has to be empty: letters in the same colour
    // would be counted as caret.
    const QColor ink = w->palette().color(QPalette::Text);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == ink;
    return n;
}

TEST(PlusEdit, WithoutEditorNoCaretAndTheArrowCursor)
{
    // A caret that does not blink is there whenever the picture is taken.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    // The flash time belongs to the whole application. Restoring it in a destructor also covers
    // the early return of a failed ASSERT_TRUE, which would otherwise leave later tests with a
    // steady caret.
    struct Restore
    {
        int Flash;
        ~Restore() { QApplication::setCursorFlashTime(Flash); }
    } restore{flash};
    THost host;
    auto* edit = host.Add(new ExtEdits::TPlusEdit);
    host.ShowActive();
    host.Focus(edit);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_GT(caretPixels(edit), 0);
    EXPECT_EQ(edit->cursor().shape(), Qt::IBeamCursor);
    edit->SetEditorEnabled(false);
    // The focus leaves and returns after each switch, so the caret is judged on a fresh entry. The
    // edit is focused again here, which means a missing caret comes from the disabled editor and
    // not from lost focus.
    host.Leave();
    host.Focus(edit);
    EXPECT_EQ(caretPixels(edit), 0);
    EXPECT_EQ(edit->cursor().shape(), Qt::ArrowCursor);
    // Switching back must bring the caret back, so the disabled state leaves nothing behind.
    edit->SetEditorEnabled(true);
    host.Leave();
    host.Focus(edit);
    EXPECT_GT(caretPixels(edit), 0);
}

} // namespace

} // namespace creditstest
