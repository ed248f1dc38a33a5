/*
 * Checks the combo box, spin edit, combo edit, date edit and inline button by driving them with
 * synthetic mouse, key and wheel events and reading back values, geometry and painted pixels. The
 * combo box and date edit tests use fixtures that place the control in a THost, because popups and
 * focus changes need a shown, active window. Expected colours are read from ColorProfile, so the
 * pixel checks follow the profile instead of repeating its numbers. Many tests first show that
 * input is ignored and then lift the restriction and repeat it, which proves that the input does
 * reach the control.
 */
#include "kernel/controls/CrCombos.h"

#include "CrTestSupport.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDialog>
#include <QPushButton>
#include <QWheelEvent>

namespace crcombostest {

using namespace crtest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// ---- combo box -------------------------------------------------------------

class ComboBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        combo = host.Add(new TcrComboBox);
        combo->addItems({u("Praha"), u("Brno"), u("Ostrava")});
        combo->resize(120, combo->height());
        host.ShowActive();
    }
    // Closes a list left open by a failed assertion, so it cannot take the input of the next test.
    void TearDown() override { combo->hidePopup(); }
    // The button's frame line is the column left of its 11 pixels; the arrow
    // sits in the middle of the frame and the 11 pixels.
    QPoint arrowCentre() const { return QPoint(combo->width() - 12 + 6, combo->height() / 2); }
    // Renders the widget itself instead of copying the screen, and keeps the picture under the
    // given name for looking at later.
    QImage picture(const QString& name)
    {
        const QImage image = combo->grab().toImage();
        SaveArtifact(image, name);
        return image;
    }
    THost host;
    TcrComboBox* combo = nullptr;
};

TEST_F(ComboBox, ElevenPixelButtonWithItsTriangle)
{
    const QImage image = picture(QStringLiteral("combo-closed"));
    const int w = image.width(), h = image.height();
    // The 6 pixels are 3 above and 3 below the text, the same inset that the inner edit of an
    // editable combo gets.
    EXPECT_EQ(h, QFontMetrics(combo->font()).height() + 6);
    // At the fixture's width of 120 the button starts at 108: the frame line is column 108, the
    // face runs from 109 to 118 and the right frame line is 119. The arrow's centre is column 114.
    EXPECT_EQ(combo->ButtonRect(), QRect(w - 12, 0, 12, h));
    // Frame line, then 11 pixels of button whose last is its right frame line.
    EXPECT_EQ(image.pixelColor(w - 12, h / 2), Rgb(ColorProfile.FrameColor));
    EXPECT_EQ(image.pixelColor(w - 11, h / 2), Rgb(ColorProfile.ButtonColor));
    EXPECT_EQ(image.pixelColor(w - 2, h / 2), Rgb(ColorProfile.ButtonColor));
    EXPECT_EQ(image.pixelColor(w - 1, h / 2), Rgb(ColorProfile.FrameColor));
    // The state frame on the left.
    EXPECT_EQ(image.pixelColor(0, h / 2), Rgb(ColorProfile.FrameColor));
    EXPECT_EQ(image.pixelColor(1, h / 2), Rgb(ColorProfile.InnerFrameColor));
    // Pointing down: 5 pixels on top, 1 at the tip.
    const QPoint c = arrowCentre();
    // The three rows around the centre are 5, 3 and 1 pixels wide. The checks take both ends of
    // the base, the tip, and two pixels beside the tip that must stay button-coloured.
    EXPECT_EQ(image.pixelColor(c.x() - 2, c.y() - 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(c.x() + 2, c.y() - 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(c.x(), c.y() + 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(c.x() - 1, c.y() + 1), Rgb(ColorProfile.ButtonColor));
    EXPECT_EQ(image.pixelColor(c.x() - 2, c.y() + 1), Rgb(ColorProfile.ButtonColor));
}

TEST_F(ComboBox, TrianglePointsUpWhileDroppedDown)
{
    combo->showPopup();
    ASSERT_TRUE(combo->DroppedDown());
    const QImage image = picture(QStringLiteral("combo-dropped"));
    const QPoint c = arrowCentre();
    // The same triangle upside down: the base is now below the centre and the tip above it.
    EXPECT_EQ(image.pixelColor(c.x() - 2, c.y() + 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(c.x() + 2, c.y() + 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(c.x(), c.y() - 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(c.x() - 2, c.y() - 1), Rgb(ColorProfile.ButtonColor));
    combo->hidePopup();
    EXPECT_FALSE(combo->DroppedDown());
}

TEST_F(ComboBox, DisabledTriangleIsWhiteUnderGrey)
{
    combo->setEnabled(false);
    const QImage image = picture(QStringLiteral("combo-disabled"));
    const QPoint c = arrowCentre();
    // The white triangle is drawn one pixel right and down, then the grey one over it. In the
    // centre row grey covers x - 1 to x + 1, while the white base reaches x + 3, so white is left
    // visible there.
    EXPECT_EQ(image.pixelColor(c.x(), c.y()), Rgb(clGray));
    EXPECT_EQ(image.pixelColor(c.x() - 2, c.y() - 1), Rgb(clGray));
    // The white one shows one pixel right and down.
    EXPECT_EQ(image.pixelColor(c.x() + 3, c.y()), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(c.x() + 1, c.y() + 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(2, image.height() / 2), Rgb(ColorProfile.EditDisabledColor));
}

TEST_F(ComboBox, ReadOnlyKeepsItsValue)
{
    combo->setCurrentIndex(1);
    combo->SetReadOnly(true);
    host.Focus(combo);
    QTest::mouseClick(combo, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_TRUE(combo->hasFocus());
    // These are keys that would move or clear the selection. Key_O is a letter search that would
    // otherwise jump to Ostrava.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_Delete, Qt::Key_PageDown,
                        Qt::Key_Left, Qt::Key_Right, Qt::Key_O})
        QTest::keyClick(combo, key);
    // Alt+Down is Qt's shortcut for opening the list, so it takes another path than the plain
    // arrow.
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(combo->currentIndex(), 1);
    // A list that opens anyway closes at once.
    combo->showPopup();
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_FALSE(combo->DroppedDown());
    const QImage image = picture(QStringLiteral("combo-readonly"));
    // Columns 0 and 1 belong to the two frames; column 2 is the first that shows the background.
    EXPECT_EQ(image.pixelColor(2, image.height() - 3), Rgb(ColorProfile.EditReadOnlyColor));

    combo->SetReadOnly(false);
    // The control test: the same key now moves from index 1 to 2.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 2);
}

TEST_F(ComboBox, ReadOnlyIgnoresTheWheel)
{
    combo->setCurrentIndex(1);
    combo->SetReadOnly(true);
    const QPointF at(10, 5);
    // An angle delta of -120 is one notch of a common wheel, turned towards the user, which
    // selects the next item.
    QWheelEvent down(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(combo, &down);
    EXPECT_EQ(combo->currentIndex(), 1);
    combo->SetReadOnly(false);
    // A new event is built because delivery changes the accepted state of the first one.
    QWheelEvent again(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(combo, &again);
    EXPECT_EQ(combo->currentIndex(), 2);
}

TEST_F(ComboBox, ListHeightFollowsTheItems)
{
    combo->setMaxVisibleItems(8);
    EXPECT_EQ(combo->ItemHeight(), QFontMetrics(combo->font()).height());
    // Three items are fewer than the limit of 8, so the item count sets the height; the 4 extra
    // pixels do not depend on the number of rows. With a limit of 2 below, the limit takes over.
    const int expected = 3 * combo->ItemHeight() + 4;
    EXPECT_EQ(combo->DropDownListHeight(), expected);
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    // The height belongs to the popup window around the view, hence parentWidget.
    EXPECT_EQ(combo->view()->parentWidget()->height(), expected);
    combo->hidePopup();

    combo->setMaxVisibleItems(2);
    EXPECT_EQ(combo->DropDownListHeight(), 2 * combo->ItemHeight() + 4);
    TcrComboBox empty;
    // An empty list still gets a height of 10, not just the 4 extra pixels.
    EXPECT_EQ(empty.DropDownListHeight(), 10);
}

TEST_F(ComboBox, EditableInnerEditSitsInsideTheFrame)
{
    combo->setEditable(true);
    combo->resize(150, combo->height());
    QCoreApplication::processEvents();
    combo->grab();
    // At width 150 the edit is 131 wide and covers columns 3 to 133. The button starts at 138, so
    // four columns stay free between them.
    EXPECT_EQ(combo->lineEdit()->geometry(), QRect(3, 3, 150 - 11 - 8, combo->height() - 6));
    combo->SetReadOnly(true);
    EXPECT_TRUE(combo->lineEdit()->isReadOnly());
}

// ---- spin edit -----------------------------------------------------------------

TEST(SpinEdit, StepsAreClampedIntoTheLimits)
{
    TcrSpinEdit spin;
    spin.SetDecimal(1);
    spin.SetMaxValue(10);
    // 9.5 plus the default step of 1 would be 10.5, which is cut to the maximum of 10. The step
    // down then starts from 10, not from 10.5, and gives 9.
    spin.SetValue(9.5);
    EXPECT_EQ(spin.Increment(), 1.0);
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(spin.AsDouble(), 10.0);
    QTest::keyClick(&spin, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(spin.AsDouble(), 9.0);
    QTest::mouseClick(spin.UpButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(spin.AsDouble(), 10.0);
}

TEST(SpinEdit, IntegerAndInt64StepInWholeNumbers)
{
    TcrSpinEdit spin;
    spin.SetNumberType(ntInteger);
    spin.SetValue(2);
    // 2 stepped by 1.5 must end at the whole number 4; cutting off the fraction would give 3.
    spin.SetIncrement(1.5);
    spin.StepUp();
    EXPECT_EQ(spin.text(), u("4"));
    EXPECT_EQ(spin.Value().metaType().id(), QMetaType::Int);

    spin.SetNumberType(ntInt64);
    // Adding 5 to a value one below the type's maximum would overflow, so the limit has to be
    // applied without first forming the sum in qint64.
    spin.SetValue(std::numeric_limits<qint64>::max() - 1);
    spin.SetIncrement(5);
    spin.StepUp();
    EXPECT_EQ(spin.AsInt64(), std::numeric_limits<qint64>::max());
    // This limit lies beyond 32 bits. From 8999999998 two steps reach it and the third must change
    // nothing.
    spin.SetMaxValue(Q_INT64_C(9000000000));
    spin.SetValue(Q_INT64_C(8999999998));
    spin.SetIncrement(1);
    spin.StepUp();
    spin.StepUp();
    spin.StepUp();
    EXPECT_EQ(spin.AsInt64(), Q_INT64_C(9000000000));
}

TEST(SpinEdit, ReadOnlyIgnoresButtonsAndArrows)
{
    TcrSpinEdit spin;
    spin.SetValue(5);
    spin.SetReadOnly(true);
    // Read-only is passed on to the buttons, so the button refuses the click itself; the arrow
    // keys are checked separately.
    EXPECT_FALSE(spin.UpButton()->ClickAllowed());
    QTest::mouseClick(spin.UpButton(), Qt::LeftButton);
    QTest::mouseClick(spin.DownButton(), Qt::LeftButton);
    QTest::keyClick(&spin, Qt::Key_Up);
    QTest::keyClick(&spin, Qt::Key_Down);
    EXPECT_EQ(spin.AsInteger(), 5);
    spin.SetReadOnly(false);
    EXPECT_TRUE(spin.DownButton()->ClickAllowed());
    QTest::mouseClick(spin.DownButton(), Qt::LeftButton);
    EXPECT_EQ(spin.AsInteger(), 4);
}

TEST(SpinEdit, ButtonsFollowTheLayoutFormula)
{
    TcrSpinEdit spin;
    spin.show();
    for (const QSize size : {QSize(121, spin.height()), QSize(80, 30), QSize(60, 41)}) {
        spin.resize(size);
        const QRect client = EditClientRect(spin);
        EXPECT_EQ(client, QRect(2, 2, size.width() - 4, size.height() - 4));
        // Each button is half the client height and twice as wide as high. At 80 x 30 the client
        // is 76 x 26, h is 13, and the buttons are 26 wide at x = 52, with tops at 2 and 15. At 60
        // x 41 the client height of 37 is odd, so h is 18 and one free row stays between the
        // buttons, because the lower one is placed from the bottom.
        const int h = client.height() / 2;
        EXPECT_EQ(spin.UpButton()->geometry(), QRect(client.left() + client.width() - 2 * h, client.top(), 2 * h, h));
        EXPECT_EQ(spin.DownButton()->geometry(),
                  QRect(client.left() + client.width() - 2 * h, client.top() + client.height() - h, 2 * h, h));
        // The text ends 3 pixels left of the buttons.
        const int textRight = spin.width() - spin.textMargins().right() - 2;
        // For the 80 x 30 size this is 49, three left of the buttons at 52.
        EXPECT_EQ(textRight, spin.UpButton()->x() - 3);
    }
}

TEST(SpinEdit, TypingOnlyWithAllowUserInput)
{
    TBeepCounter beeps;
    TcrSpinEdit spin;
    spin.SetNumberType(ntInteger);
    spin.SetValue(12);
    // Puts the cursor at the end with nothing selected, so an accepted key would append and
    // Backspace would have a digit to remove.
    spin.end(false);
    QTest::keyClicks(&spin, QStringLiteral("3x"));
    QTest::keyClick(&spin, Qt::Key_Backspace);
    QTest::keyClick(&spin, Qt::Key_Home);
    QTest::keyClick(&spin, Qt::Key_Delete);
    EXPECT_EQ(spin.text(), u("12"));
    // Keys are swallowed silently while typing is off; the beep is for a wrong character once
    // typing is allowed.
    EXPECT_EQ(beeps.Count, 0);
    spin.SetAllowUserInput(true);
    spin.end(false);
    QTest::keyClicks(&spin, QStringLiteral("3x"));
    EXPECT_EQ(spin.text(), u("123"));
    // The 3 is accepted and the x refused, hence one beep.
    EXPECT_EQ(beeps.Count, 1);
}

struct DialogKeyCase
{
    const char* Name;
    Qt::Key Key;
    int Result;
};
void PrintTo(const DialogKeyCase& c, std::ostream* os) { *os << c.Name; }

class SpinDialogKeys : public ::testing::TestWithParam<DialogKeyCase>
{
};

TEST_P(SpinDialogKeys, ReachTheDialogsButtons)
{
    QDialog dialog;
    auto* spin = new TcrSpinEdit(&dialog);
    auto* ok = new QPushButton(u("OK"), &dialog);
    ok->move(0, 40);
    // Return pressed in the spin edit has to travel up to the dialog, which clicks its default
    // button; a spin edit that consumed the key would leave the dialog open.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    spin->setFocus();
    // Rejected is 0, the value a dialog starts with, so -1 is set to make sure the result was
    // really written by the key.
    dialog.setResult(-1);
    QTest::keyClick(spin, GetParam().Key);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(Keys, SpinDialogKeys,
                         ::testing::Values(DialogKeyCase{"enter", Qt::Key_Return, QDialog::Accepted},
                                           DialogKeyCase{"escape", Qt::Key_Escape, QDialog::Rejected}));

// ---- combo edit ----------------------------------------------------------------

TEST(ComboEdit, ButtonFiresUnlessReadOnly)
{
    TcrComboEdit edit;
    int clicks = 0;
    edit.OnButtonClick = [&](QObject* sender) {
        // The handler receives the edit as its sender, not the button inside it.
        EXPECT_EQ(sender, &edit);
        ++clicks;
    };
    QTest::mouseClick(edit.Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    edit.SetReadOnly(true);
    QTest::mouseClick(edit.Button(), Qt::LeftButton);
    // A click made from code is held to the read-only rule just like one from the mouse.
    edit.Button()->Click();
    EXPECT_EQ(clicks, 1);
    edit.SetReadOnly(false);
    // The button can be disabled on its own while the edit is not read-only.
    edit.SetEnabledButton(false);
    EXPECT_FALSE(edit.EnabledButton());
    QTest::mouseClick(edit.Button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(ComboEdit, TypingOnlyWithAllowUserInput)
{
    TcrComboEdit edit;
    edit.setText(u("Firma"));
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), u("Firma"));
    edit.SetAllowUserInput(true);
    // The filter works only on input that is allowed at all: the letter is dropped and the digit
    // is appended.
    edit.SetKeyboardFilter(kfNumInteger);
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("a1"));
    EXPECT_EQ(edit.text(), u("Firma1"));
}

TEST(ComboEdit, ButtonIsASquareAtTheRightAndTheTextEndsBeforeIt)
{
    TcrComboEdit edit;
    edit.show();
    edit.resize(150, 25);
    const QRect client = EditClientRect(edit);
    // The side of the square is the client height. QRect::right() is the last column inside, hence
    // the + 1 before the width is taken off.
    EXPECT_EQ(edit.Button()->geometry(),
              QRect(client.right() + 1 - client.height(), client.top(), client.height(), client.height()));
    EXPECT_EQ(edit.width() - edit.textMargins().right() - 2, edit.Button()->x() - 3);
}

// ---- date edit -------------------------------------------------------------------

class DateEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        edit = host.Add(new TcrDateEdit);
        host.ShowActive();
    }
    void TearDown() override
    {
        // Calendar() may be null in a test that never opened it.
        if (edit->Calendar())
            edit->Calendar()->hide();
    }
    // Replaces the text as a user would and then takes the focus away, which makes the edit accept
    // or refuse it. The Delete is needed for an empty text, for which keyClicks sends nothing.
    void typeAndLeave(const QString& text)
    {
        host.Focus(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        host.Leave();
    }
    THost host;
    TcrDateEdit* edit = nullptr;
};

TEST_F(DateEdit, EmptyTextAndZeroBothWays)
{
    // Zero is the value for no date and is shown as empty text.
    EXPECT_EQ(edit->Date(), 0.0);
    EXPECT_EQ(edit->text(), QString());
    edit->SetDate(EncodeDate(2024, 3, 5));
    EXPECT_EQ(edit->text(), u("5.3.2024"));
    edit->SetDate(0);
    EXPECT_EQ(edit->text(), QString());
    edit->SetDate(EncodeDate(2024, 3, 5));
    edit->setText(QString());
    // Text set from code counts at once; the typed path below needs the focus to leave.
    EXPECT_EQ(edit->Date(), 0.0);
    edit->SetDate(EncodeDate(2024, 3, 5));
    typeAndLeave(QString());
    EXPECT_EQ(edit->Date(), 0.0);
    EXPECT_EQ(edit->text(), QString());
}

TEST_F(DateEdit, AnImpossibleDateIsRefusedAndTheValueStays)
{
    TBeepCounter beeps;
    edit->SetDate(EncodeDate(2024, 3, 5));
    // Each character is valid by itself, so the whole date is judged only on leaving: one beep,
    // and the old value and its text come back.
    typeAndLeave(u("31.2.2024"));
    EXPECT_EQ(edit->Date(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(edit->text(), u("5.3.2024"));
    EXPECT_EQ(beeps.Count, 1);
    typeAndLeave(u("29.2.2024"));
    EXPECT_EQ(edit->Date(), EncodeDate(2024, 2, 29));
    EXPECT_EQ(edit->text(), u("29.2.2024"));
    // Only digits and the date separator can be typed.
    host.Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1a.b2"));
    EXPECT_EQ(edit->text(), u("1.2"));
    // One beep from the refused date above and one each for the letters a and b.
    EXPECT_EQ(beeps.Count, 3);
}

TEST_F(DateEdit, CalendarPicksADateAndClosesOnEscape)
{
    edit->SetDate(EncodeDate(2024, 3, 5));
    edit->DropDown();
    QCalendarWidget* calendar = edit->Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 5));
    QTest::keyClick(calendar, Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(edit->Date(), EncodeDate(2024, 3, 5));

    edit->DropDown();
    // The pointer from the first opening is used again, so closing must hide the calendar and not
    // delete it.
    calendar->setSelectedDate(QDate(2024, 3, 9));
    // Return goes to the view inside QCalendarWidget that shows the days, which handles the keys
    // there.
    auto* days = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(edit->Date(), EncodeDate(2024, 3, 9));
    EXPECT_EQ(edit->text(), u("9.3.2024"));
}

// ---- inline button ---------------------------------------------------------------

TEST(InlineEditButton, PressedFaceOnlyWhileClickable)
{
    TcrInlineEditButton button;
    EXPECT_EQ(button.size(), QSize(25, 25));
    EXPECT_TRUE(button.ClickAllowed());
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    button.show();
    // Pressed without release, so the lowered face can be pictured; the click is counted only
    // after the release.
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_TRUE(button.Down());
    QImage image = button.grab().toImage();
    SaveArtifact(image, QStringLiteral("inline-button-down"));
    EXPECT_EQ(image.pixelColor(3, 3), Rgb(ColorProfile.ButtonDownColor));
    EXPECT_EQ(image.pixelColor(0, 12), Rgb(ColorProfile.FrameColor));
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_FALSE(button.Down());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.grab().toImage().pixelColor(3, 3), Rgb(ColorProfile.ButtonColor));

    button.SetClickAllowed(false);
    QTest::mousePress(&button, Qt::LeftButton);
    // With clicks not allowed, even the pressed look is withheld.
    EXPECT_EQ(button.grab().toImage().pixelColor(3, 3), Rgb(ColorProfile.ButtonColor));
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    // Releasing outside the button is no click.
    button.SetClickAllowed(true);
    QTest::mousePress(&button, Qt::LeftButton);
    // The button is 25 x 25, so (40, 40) lies outside it.
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_EQ(clicks, 1);

    // The arrow: 5 pixels across at its base, black; grey when disabled.
    button.SetArrowDirection(adRight);
    image = button.grab().toImage();
    // Pointing right around the centre (12, 12), the base is column 11 from row 10 to 14 and the
    // tip is at column 13, so its neighbour in row 11 shows the button face.
    EXPECT_EQ(image.pixelColor(11, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(11, 14), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(13, 12), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(13, 11), Rgb(ColorProfile.ButtonColor));
    button.setEnabled(false);
    EXPECT_EQ(button.grab().toImage().pixelColor(11, 12), Rgb(clGray));
}

} // namespace

} // namespace crcombostest
