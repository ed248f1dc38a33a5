/*
 * Checks TProgressStack, which turns nested progress levels into one percentage, one caption and
 * the texts of a progress window. Push opens a level, Increment and SetTo move the innermost one,
 * and Pop closes it. View and FinalView take the elapsed time as an argument, so the tests need no
 * clock and can expect exact texts. Beside the levels the stack keeps totals over the whole run,
 * which serve when there is no count to take a percentage of.
 */
#include "kernel/forms/cfg/ProgressStack.h"

#include "kernel/base/DateTime.h"

#include <gtest/gtest.h>

namespace progressstacktest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Elapsed time is passed in days, so seconds are divided by the seconds of a day.
double seconds(double s) { return s / SecsPerDay; }

TEST(ProgressStack, NestedLevelsAddUpToOnePercentage)
{
    struct Level
    {
        TProgressMode Mode;
        int Value;
        int Count;
    };
    struct Case
    {
        const char* Name;
        QList<Level> Levels;
        double Percent;
    };
    // An inner level fills one step of the level around it. With 1 of 4 outside and 4 of 10
    // inside, that is 25 plus 4/10 of another 25, so 35.
    const Case cases[] = {
        {"one level", {{pmProgress, 3, 12}}, 25},
        {"4 and 10: one outer step and four inner", {{pmProgress, 1, 4}, {pmProgress, 4, 10}}, 35},
        {"three levels", {{pmProgress, 1, 2}, {pmProgress, 1, 5}, {pmProgress, 1, 2}}, 50 + 10 + 5},
        {"a level without a count ends the sum", {{pmProgress, 1, 4}, {pmNone, 7, 10}, {pmProgress, 1, 2}}, 25},
        {"a message list is one step", {{pmProgress, 2, 4}, {pmLog, 0, 50}}, 50},
        {"the hour-glass counts nothing", {{pmCursor, 3, 4}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TProgressStack stack;
        for (const Level& l : c.Levels) {
            // SetTo works on the level just pushed, so each value must be set before the next
            // Push.
            stack.Push(l.Mode, l.Count, QString(), QString());
            stack.SetTo(l.Value);
        }
        EXPECT_DOUBLE_EQ(stack.Percent(), c.Percent);
    }
}

TEST(ProgressStack, TotalsCountEveryReport)
{
    TProgressStack stack;
    stack.Increment(5);
    EXPECT_EQ(stack.TotalTick(), 0) << "nothing counts without a level";
    stack.Push(pmProgress, 0, u("A"), QString());
    stack.Increment(5);
    stack.Push(pmProgress, 10, u("B"), QString());
    stack.Increment(3);
    EXPECT_EQ(stack.Innermost().Value, 3);
    EXPECT_EQ(stack.TotalCount(), 8);
    // The inner value was 3 and the total 5 + 3 = 8. SetTo puts both to 2 and still counts as a
    // report, the third.
    stack.SetTo(2);
    EXPECT_EQ(stack.Innermost().Value, 2);
    EXPECT_EQ(stack.TotalCount(), 2) << "a set value replaces the total";
    EXPECT_EQ(stack.TotalTick(), 3);
    stack.Pop();
    // The outer level kept its own 5 while the inner one moved.
    EXPECT_EQ(stack.Innermost().Value, 5);
    stack.Pop();
    // One Pop more than there are levels must do no harm.
    stack.Pop();
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(ProgressStack, TheCaptionJoinsTheNonEmptyCaptions)
{
    TProgressStack stack;
    stack.Push(pmProgress, 2, u("Import"), QString());
    stack.Push(pmProgress, 2, QString(), QString());
    stack.Push(pmProgress, 2, u("Soubor č. 1"), QString());
    EXPECT_EQ(stack.Caption(), u("Import - Soubor č. 1"));
}

TEST(ProgressStack, ACountedRunShowsPercentAndEstimatedTime)
{
    TProgressStack stack;
    stack.Push(pmProgress, 4, u("Import"), QString());
    stack.Increment(1);
    stack.Push(pmProgress, 10, u("Soubor"), QString());
    stack.Increment(4);

    const TProgressView view = stack.View(seconds(14));
    EXPECT_EQ(view.Caption, u("Import - Soubor"));
    EXPECT_FALSE(view.Marquee);
    EXPECT_EQ(view.Position, 35);
    EXPECT_EQ(view.PercentText, u("35 %"));
    EXPECT_EQ(view.AppTitle, u("35 % Import - Soubor"));
    // 14 s for 35 %: 40 s in all; the elapsed second that has begun counts.
    EXPECT_EQ(view.TimeText, u("15 sec / 40 sec"));

    // A message list inside keeps the bar where it was.
    stack.Push(pmLog, 0, u("Kontrola"), QString());
    // An empty position means that the bar is not to be moved. The percentage stays, since the
    // message list adds nothing to the sum.
    EXPECT_FALSE(stack.View(seconds(14)).Position.has_value());
    EXPECT_EQ(stack.View(seconds(14)).PercentText, u("35 %"));
}

TEST(ProgressStack, NoTimeIsEstimatedBeforeTheFirstStep)
{
    TProgressStack stack;
    stack.Push(pmProgress, 3, u("A"), QString());
    const TProgressView view = stack.View(seconds(5));
    EXPECT_EQ(view.PercentText, u("0 %"));
    // At 0 % there is nothing to divide the elapsed time by, so the time text is left out.
    EXPECT_FALSE(view.TimeText.has_value());
}

TEST(ProgressStack, ARunWithoutACountMovesAMarqueeAndCountsSteps)
{
    TProgressStack stack;
    stack.Push(pmProgress, 0, u("Hledání"), QString());
    for (int i = 0; i < 103; ++i)
        stack.Increment(120);

    const TProgressView view = stack.View(seconds(61));
    EXPECT_TRUE(view.Marquee);
    // The marquee moves by reports, not by their size: 103 reports pass 100 once and leave 3. The
    // text shows the sum, 103 times 120.
    EXPECT_EQ(view.Position, 3);
    EXPECT_EQ(view.PercentText, u("12 360"));
    EXPECT_EQ(view.AppTitle, u("Hledání"));
    EXPECT_EQ(view.TimeText, u("1 min 2 sec"));

    const TProgressView last = stack.FinalView(seconds(61));
    // Without a count the bar is filled at the end, but the text keeps the number of steps.
    EXPECT_EQ(last.Position, 100);
    EXPECT_EQ(last.PercentText, u("12 360"));
    EXPECT_EQ(last.TimeText, u("1 min 2 sec"));
}

TEST(ProgressStack, ACountedRunEndsAtOneHundred)
{
    TProgressStack stack;
    stack.Push(pmProgress, 8, u("A"), QString());
    stack.Increment(3);
    const TProgressView last = stack.FinalView(seconds(2));
    EXPECT_FALSE(last.Marquee);
    // Only 3 of 8 steps were reported, yet the final view is full. It shows the time taken without
    // an estimate.
    EXPECT_EQ(last.Position, 100);
    EXPECT_EQ(last.PercentText, u("100%"));
    EXPECT_EQ(last.TimeText, u("3 sec"));
}

} // namespace

} // namespace progressstacktest
