/*
 * Drives a time field and its drop-down clock with simulated keys and mouse events, then checks
 * the time, the text and the clock's layout. The fixture puts a new field on an active host window
 * for each test; the typing test moves the focus away to make the field accept or reject its text.
 * Tests of the minute grid set a time first, because the minute decides how DropDown opens it:
 * multiples of five give five-minute steps, others single minutes. Picking a cell closes the clock
 * and writes the time back with zero seconds.
 */
#include "kernel/controls/CrTimeEdit.h"

#include "CrTestSupport.h"
#include "support/TestSupport.h"

#include <QToolButton>

namespace crtimeedittest {

using namespace crtest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TDateTime at(int h, int m, int s = 0) { return EncodeTime(h, m, s, 0); }

class TimeEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host becomes the parent and thereby deletes the field, so no test frees it.
        edit = host.Add(new TcrTimeEdit);
        // Keyboard focus needs an active window, so this must come before the tests' Focus and
        // Leave calls.
        host.ShowActive();
    }
    // Closes a clock that a test left open. This also runs when DropDown was never called, so
    // Clock() has to return an object even then.
    void TearDown() override { edit->Clock()->hide(); }
    // The centre of a cell of a clock grid.
    static QPoint cell(const TcrClockGrid* grid, int col, int row) { return grid->CellRect(col, row).center(); }
    QString selectedMinute() const
    {
        const TcrMinuteGrid* g = edit->Clock()->MinuteGrid();
        return g->CellText(g->Col(), g->Row());
    }
    THost host;
    TcrTimeEdit* edit = nullptr;
};

TEST_F(TimeEdit, StartsAtMidnightWithTheCompactHeight)
{
    EXPECT_EQ(edit->Time(), 0.0);
    EXPECT_EQ(edit->text(), u("00:00:00"));
    EXPECT_EQ(edit->TimeFormat(), u("hh:nn:ss"));
    EXPECT_EQ(edit->height(), QFontMetrics(edit->font()).height() + 6);
    EXPECT_FALSE(edit->Button()->icon().isNull());
    EXPECT_FALSE(TimeEditGlyph(u("MORE")).isNull());
    EXPECT_FALSE(TimeEditGlyph(u("LESS")).isNull());
    edit->SetRequired(true);
    EXPECT_TRUE(edit->IndicateAsRequired());
    const QImage image = edit->grab().toImage();
    SaveArtifact(image, QStringLiteral("time-edit-required"));
    EXPECT_EQ(image.pixelColor(0, image.height() / 2), Rgb(ColorProfile.FrameColor));
    EXPECT_EQ(image.pixelColor(2, image.height() / 2), Rgb(ColorProfile.EditRequiredColor));
    // The button sits inside the frame, square, at the right.
    EXPECT_EQ(edit->Button()->geometry(),
              QRect(edit->width() - 2 - (edit->height() - 4), 2, edit->height() - 4, edit->height() - 4));
}

struct ValidCase
{
    const char* Name;
    const char* Typed;
    bool Valid;
    int H, M, S; // the time afterwards
};
void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.Name; }

class TimeEditValid : public TimeEdit, public ::testing::WithParamInterface<ValidCase>
{
};

TEST_P(TimeEditValid, LeavingKeepsTheTimeAndShowsIt)
{
    const ValidCase& c = GetParam();
    // A known starting time shows whether a rejected entry falls back to it: "106100" has a valid
    // hour 10 but minute 61, and the whole entry gives way to 8:15:30.
    edit->SetTime(at(8, 15, 30));
    host.Focus(edit);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // The digits are typed without colons from the first position; the field supplies the
    // separators.
    edit->home(false);
    QTest::keyClicks(edit, QString::fromLatin1(c.Typed));
    // Asked before Leave, because losing the focus replaces a rejected text with the kept time,
    // which would then be valid.
    EXPECT_EQ(edit->ValidTime(), c.Valid);
    host.Leave();
    EXPECT_EQ(edit->Time(), at(c.H, c.M, c.S));
    EXPECT_EQ(edit->text(), FormatDateTime(u("hh:nn:ss"), at(c.H, c.M, c.S)));
}

INSTANTIATE_TEST_SUITE_P(Texts, TimeEditValid,
                         ::testing::Values(ValidCase{"hour_25", "250000", false, 8, 15, 30},
                                           ValidCase{"minute_61", "106100", false, 8, 15, 30},
                                           ValidCase{"empty", "", false, 8, 15, 30},
                                           ValidCase{"last_second", "235959", true, 23, 59, 59},
                                           ValidCase{"half_typed_hour", "7", false, 8, 15, 30}));

TEST_F(TimeEdit, ValidTimeReadsTheTextWithoutLeaving)
{
    edit->SetTime(at(8, 0));
    edit->setText(u("25:00:00"));
    EXPECT_FALSE(edit->ValidTime());
    EXPECT_EQ(edit->Time(), at(8, 0));
    edit->setText(u("09:30:05"));
    EXPECT_TRUE(edit->ValidTime());
    // A successful check already makes the new time available through Time(), while the failed one
    // above left 8:00 in place.
    EXPECT_EQ(edit->Time(), at(9, 30, 5));
}

TEST_F(TimeEdit, ClockShowsFiveMinuteStepsForAStep)
{
    edit->SetTime(at(10, 35, 20));
    edit->DropDown();
    TcrPopupClock* clock = edit->Clock();
    ASSERT_TRUE(clock->isVisible());
    EXPECT_EQ(clock->MinuteGrid()->Format(), gfUp5Minutes);
    EXPECT_EQ(selectedMinute(), u(":35"));
    EXPECT_EQ(clock->HourGrid()->Hour(), 10);
    EXPECT_EQ(clock->size(), QSize(279, 99));
    EXPECT_EQ(clock->SwitchGlyph(), u("MORE"));
    EXPECT_EQ(clock->HourGrid()->geometry(), QRect(1, 1, 275, 38));
    EXPECT_EQ(clock->MinuteGrid()->geometry(), QRect(1, 40, 277, 38));
    EXPECT_EQ(clock->SwitchButton()->geometry(), QRect(261, 80, 17, 17));
    // Columns and rows share the width and height less the lines between them.
    EXPECT_EQ(clock->HourGrid()->ColWidth(), (275 - 11) / 12);
    // Integer division drops the remainder: 37 / 2 is 18 for the rows, and below 272 / 6 is 45 for
    // the minute columns.
    EXPECT_EQ(clock->HourGrid()->RowHeight(), (38 - 1) / 2);
    EXPECT_EQ(clock->MinuteGrid()->ColWidth(), (277 - 5) / 6);
    SaveArtifact(clock->grab().toImage(), QStringLiteral("clock-five-minutes"));
}

TEST_F(TimeEdit, ClockShowsSingleMinutesOffTheSteps)
{
    edit->SetTime(at(10, 37));
    edit->DropDown();
    TcrPopupClock* clock = edit->Clock();
    EXPECT_EQ(clock->MinuteGrid()->Format(), gfUp1Minutes);
    // The single minutes fill rows of five from the left: 37 = 7 * 5 + 2, hence row 7, column 2.
    EXPECT_EQ(clock->MinuteGrid()->Col(), 2);
    EXPECT_EQ(clock->MinuteGrid()->Row(), 7);
    EXPECT_EQ(selectedMinute(), u(":37"));
    // Twelve rows in place of two make the clock 243 - 99 = 144 pixels taller, and the checks
    // below add the same 144.
    EXPECT_EQ(clock->height(), 243);
    EXPECT_EQ(clock->SwitchGlyph(), u("LESS"));
    // The minute grid and the panel grew with the clock.
    EXPECT_EQ(clock->MinuteGrid()->geometry(), QRect(1, 40, 277, 38 + 243 - 99));
    EXPECT_EQ(clock->SwitchButton()->geometry(), QRect(261, 80 + 243 - 99, 17, 17));
    SaveArtifact(clock->grab().toImage(), QStringLiteral("clock-single-minutes"));
}

TEST_F(TimeEdit, DoubleClickOnAnHourPicksItWithZeroSeconds)
{
    edit->SetTime(at(10, 35, 20));
    int changes = 0;
    edit->OnChange = [&](QObject*) { ++changes; };
    edit->DropDown();
    TcrHourGrid* hours = edit->Clock()->HourGrid();
    // Hours run in rows of twelve, so column 2 of row 1 is 12 + 2 = 14.
    QTest::mouseDClick(hours, Qt::LeftButton, Qt::NoModifier, cell(hours, 2, 1));
    EXPECT_FALSE(edit->Clock()->isVisible());
    EXPECT_EQ(edit->Time(), at(14, 35, 0));
    EXPECT_EQ(edit->text(), u("14:35:00"));
    // A double click reaches the grid as several mouse events, yet it must report one change.
    EXPECT_EQ(changes, 1);
}

TEST_F(TimeEdit, ReleasingOnAMinutePicksIt)
{
    edit->SetTime(at(10, 35, 20));
    edit->DropDown();
    TcrMinuteGrid* minutes = edit->Clock()->MinuteGrid();
    // With Shift held, a click leaves the clock open.
    QTest::mouseClick(minutes, Qt::LeftButton, Qt::ShiftModifier, cell(minutes, 1, 1));
    EXPECT_TRUE(edit->Clock()->isVisible());
    // Column 3 of row 1 in rows of six is step 9, which is 9 * 5 = 45 minutes.
    QTest::mouseClick(minutes, Qt::LeftButton, Qt::NoModifier, cell(minutes, 3, 1));
    EXPECT_FALSE(edit->Clock()->isVisible());
    EXPECT_EQ(edit->Time(), at(10, 45, 0));
}

struct SwitchCase
{
    const char* Name;
    int Minute;
    const char* Cell;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.Name; }

class ClockSwitch : public TimeEdit, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(ClockSwitch, FiveMinuteGridSelectsTheNearestStepOfTheHour)
{
    const SwitchCase& c = GetParam();
    edit->SetTime(at(10, c.Minute));
    edit->DropDown();
    TcrPopupClock* clock = edit->Clock();
    // The cases avoid multiples of five, since those would open the five-minute grid and the
    // button would switch the other way.
    ASSERT_EQ(clock->MinuteGrid()->Format(), gfUp1Minutes);
    QTest::mouseClick(clock->SwitchButton(), Qt::LeftButton);
    EXPECT_EQ(clock->MinuteGrid()->Format(), gfUp5Minutes);
    EXPECT_EQ(clock->height(), 99);
    // Rounding goes to the nearest step but stays in the hour: 28 becomes 30, while 58 stops at 55
    // rather than reaching 60.
    EXPECT_EQ(selectedMinute(), QString::fromLatin1(c.Cell));
    // Accepting through the hour grid keeps the hour.
    TcrHourGrid* hours = clock->HourGrid();
    QTest::mouseDClick(hours, Qt::LeftButton, Qt::NoModifier, cell(hours, 10, 0));
    EXPECT_EQ(edit->Time(), at(10, QString::fromLatin1(c.Cell).mid(1).toInt()));
}

INSTANTIATE_TEST_SUITE_P(Minutes, ClockSwitch,
                         ::testing::Values(SwitchCase{"m53", 53, ":55"}, SwitchCase{"m28", 28, ":30"},
                                           SwitchCase{"m58", 58, ":55"}, SwitchCase{"m59", 59, ":55"},
                                           SwitchCase{"m01", 1, ":00"}, SwitchCase{"m02", 2, ":00"},
                                           SwitchCase{"m03", 3, ":05"}));

TEST_F(TimeEdit, ClockClosesOnEscapeAndOnAPressOutside)
{
    edit->SetTime(at(10, 35));
    edit->DropDown();
    QTest::keyClick(edit->Clock(), Qt::Key_Escape);
    EXPECT_FALSE(edit->Clock()->isVisible());
    EXPECT_EQ(edit->Time(), at(10, 35));

    edit->DropDown();
    ASSERT_TRUE(edit->Clock()->isVisible());
    // Through the host's window, as the system delivers a press.
    QTest::mousePress(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, host.Other->geometry().center());
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, host.Other->geometry().center());
    EXPECT_FALSE(edit->Clock()->isVisible());
    EXPECT_EQ(edit->Time(), at(10, 35));
}

TEST_F(TimeEdit, ReadOnlyDoesNotDropDown)
{
    edit->SetReadOnly(true);
    edit->DropDown();
    EXPECT_FALSE(edit->Clock()->isVisible());
}

} // namespace

} // namespace crtimeedittest
