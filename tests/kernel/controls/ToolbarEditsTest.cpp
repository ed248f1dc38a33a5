/*
 * Drives the toolbar number edit, the filtered edit and the combo box as live widgets and reads
 * back their values, texts, states and pixels. Two tables feed the parameterised tests, one row
 * holding both the input and the expected result. Tests about focus build a THost, add the
 * controls, call ShowActive and then move the focus with Focus and Leave, since activity and
 * button state depend on it. Hover is simulated by enter and leave events sent straight to the
 * control.
 */
#include "kernel/controls/ToolbarEdits.h"

#include "CrTestSupport.h"

#include <QAbstractItemView>
#include <QToolBar>
#include <QWidgetAction>

namespace toolbareditstest {

using namespace crtest;

namespace {

// --- the number field ----------------------------------------------------------

struct NumCase
{
    const char* Name;
    // Both at 0 stand for no limits: -123456 passes through unchanged with 0, 0.
    double Min, Max;
    const char* Text;
    double Value;
    // The text expected after Value() has been read. It differs from Text when the input was
    // corrected: "250" with the limits 1 to 100 must end as "100".
    const char* Shown;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// NumCase. A failure then names the case instead of dumping the bytes of the struct.
void PrintTo(const NumCase& c, std::ostream* os) { *os << c.Name; }

class NumEdit97Value : public ::testing::TestWithParam<NumCase>
{
};

TEST_P(NumEdit97Value, ReadsTheTextWithinTheLimits)
{
    const NumCase& c = GetParam();
    TNumEdit97 edit;
    edit.SetMinValue(c.Min);
    edit.SetMaxValue(c.Max);
    // The limits are set first, so that they are already in force when the text arrives.
    edit.setText(QString::fromUtf8(c.Text));
    EXPECT_DOUBLE_EQ(edit.Value(), c.Value);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.Shown));
}

// The comma is the decimal separator. Characters that cannot belong to a number are dropped, so "4
// 2 kg" becomes 42, while the E of "1E3" is kept and gives 1000. "abc" leaves no number at all and
// falls back to the minimum, 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumEdit97Value,
    ::testing::Values(NumCase{"NoLimitsTakeAnyNumber", 0, 0, "-123456", -123456, "-123456"},
                      NumCase{"NoLimitsTakeAFraction", 0, 0, "12,5", 12.5, "12,5"},
                      NumCase{"LettersReadAsTheMinimum", 1, 100, "abc", 1, "1"},
                      NumCase{"AboveTheMaximumIsLimited", 1, 100, "250", 100, "100"},
                      NumCase{"BelowTheMinimumIsLimited", 1, 100, "-3", 1, "1"},
                      NumCase{"OtherCharactersAreDropped", 1, 100, "4 2 kg", 42, "42"},
                      NumCase{"ExponentIsRead", 0, 0, "1E3", 1000, "1000"}));

TEST(NumEdit97, AsIntegerRoundsAndGivesZeroOnError)
{
    TNumEdit97 edit;
    edit.setText(QStringLiteral("41,6"));
    // 41.6 has to be rounded up; cutting off the fraction would give 41.
    EXPECT_EQ(edit.AsInteger(), 42);
    edit.setText(QStringLiteral("abc"));
    EXPECT_EQ(edit.AsInteger(), 0);
    // A well-formed number, but beyond even a 64-bit integer (about 9.2E18), so it counts as an
    // error like the letters above.
    edit.setText(QStringLiteral("9E20"));
    EXPECT_EQ(edit.AsInteger(), 0);
}

TEST(NumEdit97, FormatAndDecimalsRedisplayTheValue)
{
    TNumEdit97 edit;
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    // The value goes in before the decimals and the format, so "12,50" shows that changing those
    // renders the value already held again.
    edit.SetValue(12.5);
    edit.SetDecimal(2);
    edit.SetDisplayFormat(ffFixed);
    EXPECT_EQ(edit.text(), QStringLiteral("12,50"));
}

TEST(NumEdit97, LeavingTheFieldLimitsTheText)
{
    THost host;
    auto* edit = host.Add(new TNumEdit97);
    edit->SetMinValue(1);
    edit->SetMaxValue(100);
    host.ShowActive();
    host.Focus(edit);
    // Value() is not called between this and Leave, so the limiting checked below does not depend
    // on anyone reading the value.
    edit->setText(QStringLiteral("250"));
    host.Leave();
    EXPECT_EQ(edit->text(), QStringLiteral("100"));
}

TEST(PlusEdit97, FiltersKeysWithABeepAndFiresMouseEvents)
{
    THost host;
    auto* edit = host.Add(new TPlusEdit97);
    edit->SetKeyboardFilter(ExtEdits::kfNumeric);
    EXPECT_TRUE(edit->Flat());
    QStringList events;
    edit->OnMouseEnter = [&](QObject*) { events << "enter"; };
    edit->OnMouseExit = [&](QObject*) { events << "exit"; };
    host.ShowActive();
    host.Focus(edit);
    TBeepCounter beeps;
    // The digits pass and the "a" is swallowed, which accounts for exactly one beep.
    QTest::keyClicks(edit, QStringLiteral("1a2"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    EXPECT_EQ(beeps.Count, 1);
    // sendEvent delivers synchronously, so both handlers have run by the time the list is
    // compared, wherever the real pointer is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), edit->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(edit, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(edit, &leave);
    EXPECT_EQ(events, QStringList({"enter", "exit"}));
}

TEST(ToolBarEdits, SitOnAToolBar)
{
    QToolBar bar;
    auto* combo = new TComboBox97;
    auto* edit = new TNumEdit97;
    QWidgetAction* a = AddToToolBar(&bar, combo);
    AddToToolBar(&bar, edit);
    EXPECT_EQ(a->defaultWidget(), combo);
    EXPECT_EQ(bar.actions().size(), 2);
    // The bar must hold the very combo that was passed in, as the default widget of its action,
    // and not another widget created for it.
    EXPECT_EQ(bar.widgetForAction(a), combo);
}

// --- the combo box ------------------------------------------------------------------

TEST(ComboBox97, DefaultsAndItemHeightFollowTheFont)
{
    TComboBox97 combo;
    EXPECT_EQ(combo.height(), 19);
    EXPECT_EQ(combo.BorderStyle97(), stSoftEdge);
    EXPECT_EQ(combo.MouseBehaviour(), mbEasyStyle);
    EXPECT_FALSE(combo.ReadOnly());
    EXPECT_EQ(combo.ItemHeight(), combo.fontMetrics().height());
    QFont big = combo.font();
    // Doubling the size makes the new font's height differ from the old one, so a stale item
    // height would be noticed.
    big.setPointSize(big.pointSize() * 2);
    combo.setFont(big);
    EXPECT_EQ(combo.ItemHeight(), QFontMetrics(big).height());
    // The view has a size hint for a row only if that row exists; for an empty list it would
    // return -1.
    combo.addItems({"a", "b"});
    EXPECT_EQ(combo.view()->sizeHintForRow(0), QFontMetrics(big).height());
    EXPECT_EQ(combo.palette().color(QPalette::Base), TColorToQColor(clWindow));
    combo.setEnabled(false);
    EXPECT_EQ(combo.palette().color(QPalette::Base), TColorToQColor(clBtnFace));
}

TEST(ComboBox97, ReadOnlyIgnoresKeysAndTheMouseAndKeepsAFlatButton)
{
    THost host;
    auto* combo = host.Add(new TComboBox97);
    combo->addItems({"a", "b", "c"});
    combo->resize(120, 19);
    host.ShowActive();
    combo->SetReadOnly(true);
    host.Focus(combo);
    // Stops the test here if the focus is missing, because keys ignored by an unfocused box would
    // say nothing about read-only.
    ASSERT_TRUE(combo->hasFocus());
    QTest::keyClick(combo, Qt::Key_Down);
    // In a writable box Down would go to index 1 and C would pick "c" at index 2. The index stays
    // 0, the entry selected when the first items were added.
    QTest::keyClick(combo, Qt::Key_C);
    EXPECT_EQ(combo->currentIndex(), 0);
    // The focus is taken away so that having it after the click can only be the work of that
    // click.
    host.Leave();
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->ButtonRect().center());
    EXPECT_TRUE(combo->hasFocus()); // only focused
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(combo->ButtonState(), TComboBox97::bsFlat);
    // An angle of -120 is one wheel notch down, which would move a writable box to the next item.
    QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    EXPECT_EQ(combo->currentIndex(), 0);
    // An editable read-only box ignores typing in its edit too.
    combo->setEditable(true);
    // The line edit exists only while the box is editable, so it is fetched after
    // setEditable(true).
    combo->lineEdit()->setFocus();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("xyz"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("a"));
    // Writable again, the keys work and the focused button is raised.
    combo->SetReadOnly(false);
    // This removes the line edit again, so the next key goes to the combo box itself.
    combo->setEditable(false);
    host.Focus(combo);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->ButtonState(), TComboBox97::bsRaised);
}

struct FrameCase
{
    const char* Name;
    TNCStyle Style;
    // Whether the box gets the focus. A disabled box must not count as active, hence the test
    // expects Active && Enabled.
    bool Active;
    bool Enabled;
    // Outer ring top and bottom, inner ring top; clNone: not drawn over.
    TColor OuterTop, OuterBottom, Inner;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.Name; }

class ComboBox97Frame : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(ComboBox97Frame, IsDrawnAsTheStyleSays)
{
    const FrameCase& c = GetParam();
    THost host;
    auto* combo = host.Add(new TComboBox97);
    combo->addItems({"jedna"});
    combo->resize(120, 21);
    combo->SetBorderStyle97(c.Style);
    host.ShowActive();
    if (c.Active)
        host.Focus(combo);
    else
        host.Leave();
    // Disabled only after the focus has been settled, so the state drawn is the one that results
    // from both.
    combo->setEnabled(c.Enabled);
    ASSERT_EQ(combo->Active(), c.Active && c.Enabled);
    const QImage image = combo->grab().toImage();
    SaveArtifact(image, QStringLiteral("combobox97_") + QString::fromLatin1(c.Name));
    const QRgb outerTop = TColorToQColor(c.OuterTop).rgb();
    const QRgb outerBottom = TColorToQColor(c.OuterBottom).rgb();
    const QRgb inner = TColorToQColor(c.Inner).rgb();
    // The box is 120 by 21, so its outer ring lies at x 0 and 119 and at y 0 and 20. Coordinate 10
    // keeps the samples clear of the corners, where two edges meet.
    EXPECT_EQ(image.pixel(10, 0), outerTop);
    EXPECT_EQ(image.pixel(0, 10), outerTop);
    EXPECT_EQ(image.pixel(10, 20), outerBottom);
    EXPECT_EQ(image.pixel(119, 10), outerBottom);
    EXPECT_EQ(image.pixel(10, 1), inner);
    EXPECT_EQ(image.pixel(1, 10), inner);
    // The arrow: black below the button's centre.
    const QRect b = combo->ButtonRect();
    // A pressed button draws its arrow one pixel further right and down, and the sampled point has
    // to follow it.
    const int shift = combo->ButtonState() == TComboBox97::bsPressed ? 1 : 0;
    EXPECT_EQ(image.pixel(b.left() + b.width() / 2 + shift, b.top() + b.height() / 2 + shift + 1),
              QColor(Qt::black).rgb());
}

constexpr TColor Shadow = clBtnShadow;
constexpr TColor Light = clBtnHighlight;
constexpr TColor Face = clBtnFace;
constexpr TColor Win = clWindow;

// The first interactive style keeps its outer ring when inactive and changes just the inner one;
// the second and third drop the outer ring to the face colour. Framed stays black even when
// disabled, with the inner ring turning to the face colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboBox97Frame,
    ::testing::Values(FrameCase{"SoftEdgeActive", stSoftEdge, true, true, Shadow, Light, Face},
                      FrameCase{"SoftEdgeInactive", stSoftEdge, false, true, Shadow, Light, Face},
                      FrameCase{"SoftEdgeDisabled", stSoftEdge, false, false, Face, Face, Win},
                      FrameCase{"NoEdgeActive", stNoEdge, true, true, Face, Face, Win},
                      FrameCase{"NoEdgeInactive", stNoEdge, false, true, Face, Face, Win},
                      FrameCase{"FramedActive", stFramed, true, true, clBlack, clBlack, Win},
                      FrameCase{"FramedDisabled", stFramed, false, false, clBlack, clBlack, Face},
                      FrameCase{"FlatActive", stFlat, true, true, Shadow, Light, Win},
                      FrameCase{"FlatDisabled", stFlat, false, false, Face, Face, Win},
                      FrameCase{"Interactive1Active", stMouseInteractive_1, true, true, Shadow, Light, Face},
                      FrameCase{"Interactive1Inactive", stMouseInteractive_1, false, true, Shadow, Light, Win},
                      FrameCase{"Interactive2Active", stMouseInteractive_2, true, true, Shadow, Light, Win},
                      FrameCase{"Interactive2Inactive", stMouseInteractive_2, false, true, Face, Face, Win},
                      FrameCase{"Interactive3Active", stMouseInteractive_3, true, true, Shadow, Light, Face},
                      FrameCase{"Interactive3Inactive", stMouseInteractive_3, false, true, Face, Face, Win}));

TEST(ComboBox97, TheMouseMakesItActiveInTheEasyStyle)
{
    THost host;
    auto* combo = host.Add(new TComboBox97);
    // This edit takes the focus, so the combo box can become active through the hover alone.
    auto* edit = host.Add(new TPlusEdit97);
    edit->move(10, 100);
    host.ShowActive();
    host.Focus(edit);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), combo->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(combo, &enter);
    EXPECT_TRUE(combo->MouseInControl());
    EXPECT_TRUE(combo->Active());
    EXPECT_EQ(combo->ButtonState(), TComboBox97::bsRaised);
    // In the 97 style the hover does not count while a bar edit has the focus.
    combo->SetMouseBehaviour(mb97Style);
    EXPECT_FALSE(combo->Active());
    EXPECT_EQ(combo->ButtonState(), TComboBox97::bsFlat);
    // The hover is still on record; once the edit has lost the focus, it counts again without a
    // new enter event.
    host.Leave();
    EXPECT_TRUE(combo->Active());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(combo, &leave);
    EXPECT_FALSE(combo->Active());
}

} // namespace

} // namespace toolbareditstest
