/*
 * Checks the conversions between day numbers, calendar fields, Unix seconds, Qt date types and
 * Czech text, and the replaceable clock and time zone behind Now. A value counts days from 30
 * December 1899; its fraction is the time of day and runs forward from midnight even when the
 * value is negative. Tables feed the parameterised tests, and single tests cover arithmetic,
 * errors and round trips. Tests that need a known present pin a clock, and mostly a zone, in
 * scoped objects that put the previous ones back when their block ends.
 */
#include "kernel/base/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QScopeGuard>

namespace datetimetest {

namespace {

// The time is marked as UTC, so the instant it names doesn't depend on the zone of the machine
// that runs the tests.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

// Day numbers and their calendar dates, from the first to the last day the
// run time knows, through day 0 and the days around it.
struct DayCase
{
    // The whole part picks the day and the size of the fraction picks the time: -1.25 is day -1,
    // 29 December 1899, at 6:00.
    double value;
    int y, m, d, h, n, s, z;
};

// GoogleTest finds this overload through the namespace of the argument and uses it in failure
// messages in place of a dump of the raw bytes.
void PrintTo(const DayCase& c, std::ostream* os) { *os << "day" << c.value; }

class DayTable : public ::testing::TestWithParam<DayCase>
{
};

TEST_P(DayTable, DecodesAndEncodesBack)
{
    const DayCase& c = GetParam();
    const TDateTimeParts p = DecodeDateTime(c.value);
    EXPECT_EQ(p.Year, c.y);
    EXPECT_EQ(p.Month, c.m);
    EXPECT_EQ(p.Day, c.d);
    EXPECT_EQ(p.Hour, c.h);
    EXPECT_EQ(p.Minute, c.n);
    EXPECT_EQ(p.Second, c.s);
    EXPECT_EQ(p.MilliSecond, c.z);
    // Exact comparison of doubles works here because the table's fractions are 0, a quarter and a
    // half, which binary holds without rounding.
    EXPECT_EQ(EncodeDateTime(c.y, c.m, c.d, c.h, c.n, c.s, c.z), c.value);
}

// Days 60 and 61 are 28 February and 1 March because 1900 was not a leap year, while 36585 shows
// that 2000 was one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DayTable,
    ::testing::Values(DayCase{0, 1899, 12, 30, 0, 0, 0, 0}, DayCase{1, 1899, 12, 31, 0, 0, 0, 0},
                      DayCase{2, 1900, 1, 1, 0, 0, 0, 0}, DayCase{-1, 1899, 12, 29, 0, 0, 0, 0},
                      DayCase{0.5, 1899, 12, 30, 12, 0, 0, 0}, DayCase{-1.25, 1899, 12, 29, 6, 0, 0, 0},
                      DayCase{25569, 1970, 1, 1, 0, 0, 0, 0}, DayCase{43831.5, 2020, 1, 1, 12, 0, 0, 0},
                      DayCase{60, 1900, 2, 28, 0, 0, 0, 0}, DayCase{61, 1900, 3, 1, 0, 0, 0, 0},
                      DayCase{36585, 2000, 2, 29, 0, 0, 0, 0}, DayCase{2958465, 9999, 12, 31, 0, 0, 0, 0},
                      DayCase{-693593, 1, 1, 1, 0, 0, 0, 0}));

TEST(DateTime, TimeOfDayRoundsToTheMillisecond)
{
    // 23:59:59.9996 is the next midnight, not 23:59:59.999.
    const double almost = 5 + (double(MSecsPerDay) - 0.4) / MSecsPerDay;
    // The fraction stands for 86399999.6 milliseconds, which rounds to 86400000, a whole day. The
    // carry has to reach the date, so day 5 turns into day 6 at hour 0.
    const TDateTimeParts p = DecodeDateTime(almost);
    EXPECT_EQ(p.Day, DayOf(6));
    EXPECT_EQ(p.Hour, 0);
    // 13:14:15.016 is 47655016 milliseconds, divided once by the length of a day. Adding up
    // separate fractions for hours and minutes could differ in the last bit and fail the exact
    // comparison.
    EXPECT_EQ(EncodeTime(13, 14, 15, 16), (((13 * 60 + 14) * 60 + 15) * 1000 + 16) / double(MSecsPerDay));
    EXPECT_EQ(MilliSecondOf(EncodeTime(0, 0, 1, 999)), 999);
}

TEST(DateTime, ImpossibleValuesRaise)
{
    EXPECT_THROW(EncodeDate(2021, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2020, 13, 1), EConvertError);
    // Years run from 1 to 9999, so the years just outside both ends raise.
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeDate(10000, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_NO_THROW(EncodeDate(2020, 2, 29));
    TDateTime r = 7;
    // 1900 divides by 100 but not by 400, so it has no 29 February. The Try form reports this by
    // its result and leaves the output at 7.
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, r));
    EXPECT_EQ(r, 7);
    // Values no calendar holds decode to zeros instead of garbage.
    EXPECT_EQ(YearOf(std::nan("")), 0);
    // Converting NaN or a number this large to an integer is undefined in C++, so the range has to
    // be tested first. Year 0 can't be mistaken for a real year, as those start at 1.
    EXPECT_EQ(YearOf(1e300), 0);
}

TEST(DateTime, WeekDays)
{
    // The two functions number the week differently: DayOfWeek starts with Sunday as 1,
    // DayOfTheWeek with Monday as 1. Monday is therefore 2 and 1, and the Sunday six days later 1
    // and 7.
    const TDateTime monday = EncodeDate(2026, 12, 14);
    EXPECT_EQ(DayOfWeek(monday), 2);
    EXPECT_EQ(DayOfTheWeek(monday), 1);
    EXPECT_EQ(DayOfWeek(IncDay(monday, 6)), 1);
    EXPECT_EQ(DayOfTheWeek(IncDay(monday, 6)), 7);
}

TEST(DateTime, Arithmetic)
{
    // A day that the target month lacks falls back to that month's last day.
    EXPECT_EQ(IncMonth(EncodeDate(2020, 1, 31), 1), EncodeDate(2020, 2, 29));
    // Thirteen months back from March 2020 is February 2019, which has 28 days; the time of day is
    // kept.
    EXPECT_EQ(IncMonth(EncodeDateTime(2020, 3, 31, 8, 30, 0, 0), -13), EncodeDateTime(2019, 2, 28, 8, 30, 0, 0));
    EXPECT_EQ(IncYear(EncodeDate(2020, 2, 29)), EncodeDate(2021, 2, 28));
    EXPECT_EQ(IncHour(EncodeDate(2020, 1, 1), -1), EncodeDateTime(2019, 12, 31, 23, 0, 0, 0));
    // Across day 0, where the fraction of negative values counts forward too.
    EXPECT_EQ(IncHour(0.25, -12), EncodeDateTime(1899, 12, 29, 18, 0, 0, 0));
    // -1.75 is 18:00 on 29 December. Half an hour later is about -1.7708, so within a negative day
    // the number falls while time moves on.
    EXPECT_EQ(IncMinute(-1.75, 30), EncodeDateTime(1899, 12, 29, 18, 30, 0, 0));
    // One day after 6:00 on 29 December is 6:00 on 30 December, 0.25. Plain addition would give
    // -0.25, which also reads as 6:00 but is another number.
    EXPECT_EQ(IncDay(-1.25, 1), 0.25);
    // Subtracting the raw values would give 1.5 days, or 36 hours, though the two moments are 24
    // hours apart.
    EXPECT_EQ(HoursBetween(-1.25, 0.25), 24);
    // Only full days count: 2 days, 23 hours and 59 minutes give 2.
    EXPECT_EQ(DaysBetween(EncodeDate(2020, 1, 1), EncodeDateTime(2020, 1, 3, 23, 59, 0, 0)), 2);
    // The later time comes first and the result is still positive, so the order of the arguments
    // doesn't matter here.
    EXPECT_EQ(MilliSecondsBetween(EncodeTime(1, 0, 0, 5), EncodeTime(1, 0, 0, 0)), 5);
    // The date part is cut toward zero. Rounding down would give -2, the day before.
    EXPECT_EQ(DateOf(-1.25), -1);
    EXPECT_EQ(TimeOf(-1.25), 0.25);
    EXPECT_EQ(EndOfTheDay(EncodeDate(2020, 5, 5)), EncodeDateTime(2020, 5, 5, 23, 59, 59, 999));
    EXPECT_TRUE(SameDate(EncodeDateTime(2020, 5, 5, 1, 0, 0, 0), EncodeDateTime(2020, 5, 5, 23, 0, 0, 0)));
    // -1.25 is 6:00 and -1.0 is midnight of the same day, so the smaller number is the later
    // moment.
    EXPECT_EQ(CompareDateTime(-1.25, -1.0), 1);
    // The difference is about 86 nanoseconds, far below the millisecond that values are resolved
    // to, so they count as equal.
    EXPECT_EQ(CompareDateTime(1.0, 1.0 + 1e-12), 0);
}

TEST(DateTime, UnixSeconds)
{
    EXPECT_EQ(DateTimeToUnix(UnixDateDelta), 0);
    // 129600 seconds are one and a half days after the start of 1970.
    EXPECT_EQ(UnixToDateTime(86400 + 43200), UnixDateDelta + 1.5);
    // The value is read as UTC with no zone applied, so the result is the same on every machine.
    EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2020, 1, 1, 12, 0, 0, 0)), 1577880000);
    EXPECT_EQ(UnixToDateTime(-1), EncodeDateTime(1969, 12, 31, 23, 59, 59, 0));
}

// ---------------------------------------------------------------------------
// Seams

TEST(Clock, PinnedClockAndZoneGiveNow)
{
    TScopedTimeZone zone("Europe/Prague");
    {
        TScopedClock clock(utc(2020, 7, 1, 10, 0, 5, 250));
        // Prague is two hours ahead of UTC in July, so 10:00:05.250 reads as 12:00:05.250. NowUTC
        // below ignores the zone.
        EXPECT_EQ(Now(), EncodeDateTime(2020, 7, 1, 12, 0, 5, 250));
        EXPECT_EQ(Date(), EncodeDate(2020, 7, 1));
        EXPECT_EQ(Time(), EncodeTime(12, 0, 5, 250));
        EXPECT_EQ(NowUTC(), EncodeDateTime(2020, 7, 1, 10, 0, 5, 250));
        EXPECT_EQ(CurrentUtcOffsetSeconds(), 7200);
    }
    {
        // In winter the offset is one hour, which carries 23:30 UTC over midnight into the next
        // local day.
        TScopedClock clock(utc(2020, 1, 1, 23, 30));
        EXPECT_EQ(Now(), EncodeDateTime(2020, 1, 2, 0, 30, 0, 0));
        EXPECT_EQ(CurrentUtcOffsetSeconds(), 3600);
        // The inner zone takes effect at once while the clock stays pinned, so an offset worked
        // out for Prague must not be reused.
        TScopedTimeZone utcZone(QTimeZone::utc());
        EXPECT_EQ(Now(), EncodeDateTime(2020, 1, 1, 23, 30, 0, 0));
        EXPECT_EQ(CurrentUtcOffsetSeconds(), 0);
    }
}

TEST(Clock, ScopesPutThePreviousSeamsBack)
{
    const QTimeZone before = TimeZone();
    const qint64 real = CurrentMSecs();
    {
        TScopedTimeZone zone("Asia/Tokyo");
        TScopedClock clock(utc(2001, 1, 1, 0, 0));
        EXPECT_EQ(TimeZone().id(), QByteArray("Asia/Tokyo"));
        EXPECT_EQ(CurrentMSecs(), utc(2001, 1, 1, 0, 0).toMSecsSinceEpoch());
    }
    EXPECT_EQ(TimeZone(), before);
    // The real clock keeps running, so equality can't be expected. A clock still pinned to 2001
    // would fail this check.
    EXPECT_GE(CurrentMSecs(), real);
    // Unpinned, the zone is the machine's (TZ in the environment).
    EXPECT_EQ(TimeZone(), QTimeZone::systemTimeZone());
}

// Readings of one clock that moves across the zone's transitions: each gives
// the local time of its own instant, whichever reading came before.
struct NowCase
{
    const char* Name;
    const char* Zone;
    // Given in UTC, while Local is the wall-clock value in Zone at that instant and Offset is the
    // zone's lead over UTC in seconds.
    QDateTime Instant;
    TDateTime Local;
    int Offset;
};
void PrintTo(const NowCase& c, std::ostream* os) { *os << c.Name; }

class NowAcrossTransitions : public testing::TestWithParam<NowCase>
{
};

TEST_P(NowAcrossTransitions, EachReadingHasTheOffsetOfItsInstant)
{
    const NowCase& c = GetParam();
    TScopedTimeZone zone(c.Zone);
    // The test keeps its own shared pointer so that it can move the clock while the scope has it
    // pinned. Made without a step, the clock stands still between readings.
    auto clock = std::make_shared<TFixedClock>(c.Instant);
    TScopedClock pin(clock);
    EXPECT_EQ(Now(), c.Local);
    EXPECT_EQ(CurrentUtcOffsetSeconds(), c.Offset);
    // A millisecond before, an hour after and back: every reading its own.
    clock->Advance(-1);
    const QDateTime before = c.Instant.addMSecs(-1);
    EXPECT_EQ(Now(), QDateTimeToDateTime(before));
    // The extra millisecond makes up for the one taken off above, so the clock now stands exactly
    // one hour after the instant.
    clock->Advance(3600001);
    EXPECT_EQ(Now(), QDateTimeToDateTime(c.Instant.addSecs(3600)));
    // Going back after a later reading would expose an offset remembered from that reading.
    clock->Set(c.Instant);
    EXPECT_EQ(Now(), c.Local);
}

// At 1:00 UTC on these two Sundays Prague jumps from 2:00 to 3:00, or falls back from 3:00 to
// 2:00. A millisecond before the autumn change therefore reads 2:59:59.999, later on the wall than
// the change itself. The Tokyo case gives a negative value, -1.875. The last argument names each
// case, and GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Zones, NowAcrossTransitions,
    testing::Values(
        NowCase{"PragueSpringForward", "Europe/Prague", utc(2021, 3, 28, 1, 0), EncodeDateTime(2021, 3, 28, 3, 0, 0, 0),
                7200},
        NowCase{"PragueAutumnBack", "Europe/Prague", utc(2021, 10, 31, 1, 0), EncodeDateTime(2021, 10, 31, 2, 0, 0, 0),
                3600},
        NowCase{"PragueWinterNoon", "Europe/Prague", utc(2026, 1, 15, 11, 0), EncodeDateTime(2026, 1, 15, 12, 0, 0, 0),
                3600},
        NowCase{"UtcMidnight", "UTC", utc(2020, 2, 29, 0, 0), EncodeDateTime(2020, 2, 29, 0, 0, 0, 0), 0},
        NowCase{"TokyoBefore1900", "Asia/Tokyo", utc(1899, 12, 29, 12, 0), EncodeDateTime(1899, 12, 29, 21, 0, 0, 0),
                32400}),
    [](const testing::TestParamInfo<NowCase>& i) { return std::string(i.param.Name); });

// The machine's zone follows TZ in the environment, also when a running
// process changes it.
TEST(Clock, TheMachineZoneFollowsTZ)
{
    const QByteArray saved = qgetenv("TZ");
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so the
    // difference is recorded separately.
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    // The guard runs on every way out of the test, so a changed TZ can't leak into tests that read
    // the machine's zone.
    const auto restore = qScopeGuard([&] {
        if (wasSet)
            qputenv("TZ", saved);
        else
            qunsetenv("TZ");
    });
    // Only the clock is pinned. A scoped zone would hide the environment that this test changes.
    TScopedClock clock(utc(2020, 7, 1, 10, 0));
    qputenv("TZ", "Asia/Tokyo");
    EXPECT_EQ(TimeZone().id(), QByteArray("Asia/Tokyo"));
    EXPECT_EQ(Now(), EncodeDateTime(2020, 7, 1, 19, 0, 0, 0));
    // The zone was already read as Tokyo, so this change shows that the answer isn't kept from the
    // first reading: 19:00 becomes 12:00.
    qputenv("TZ", "Europe/Prague");
    EXPECT_EQ(TimeZone().id(), QByteArray("Europe/Prague"));
    EXPECT_EQ(Now(), EncodeDateTime(2020, 7, 1, 12, 0, 0, 0));
    qputenv("TZ", "UTC");
    EXPECT_EQ(Now(), EncodeDateTime(2020, 7, 1, 10, 0, 0, 0));
}

TEST(Clock, FixedClockSteps)
{
    // The clock starts at 1000 and moves 5 on after each reading. Two readings leave it at 1010,
    // so Advance(100) makes the third one 1110.
    auto fixed = std::make_shared<TFixedClock>(1000, 5);
    TScopedClock clock(fixed);
    EXPECT_EQ(CurrentMSecs(), 1000);
    EXPECT_EQ(CurrentMSecs(), 1005);
    fixed->Advance(100);
    EXPECT_EQ(CurrentMSecs(), 1110);
    fixed->Set(utc(1999, 12, 31, 23, 59, 59));
    // A reading gives the time first and steps afterwards, so Set is seen exactly.
    EXPECT_EQ(NowUTC(), EncodeDateTime(1999, 12, 31, 23, 59, 59, 0));
}

TEST(QtForms, RoundTripThroughQDateTime)
{
    TScopedTimeZone zone("Europe/Prague");
    // This is less than a second before the spring change, so the winter offset of 3600 still
    // holds.
    const TDateTime v = EncodeDateTime(2021, 3, 28, 1, 59, 59, 123);
    const QDateTime q = DateTimeToQDateTime(v);
    EXPECT_EQ(q.date(), QDate(2021, 3, 28));
    EXPECT_EQ(q.time(), QTime(1, 59, 59, 123));
    EXPECT_EQ(q.offsetFromUtc(), 3600);
    EXPECT_EQ(QDateTimeToDateTime(q), v);
    // An instant given in UTC reads as Prague wall-clock time.
    EXPECT_EQ(QDateTimeToDateTime(utc(2021, 3, 28, 1, 0)), EncodeDateTime(2021, 3, 28, 3, 0, 0, 0));
    // An invalid date and time turns into 0, which is also the value of 30 December 1899, so the
    // two can't be told apart afterwards.
    EXPECT_EQ(QDateTimeToDateTime(QDateTime()), 0);
    EXPECT_EQ(QDateToDateTime(QDate(1899, 12, 29)), -1);
    EXPECT_EQ(DateTimeToQDate(0), QDate(1899, 12, 30));
    EXPECT_EQ(DateTimeToQTime(-1.25), QTime(6, 0));
    EXPECT_EQ(QTimeToDateTime(QTime(18, 0)), 0.75);
    // Day 1e9 lies far beyond 2958465, the last day of year 9999, and gives an invalid result
    // instead of an exception.
    EXPECT_FALSE(DateTimeToQDateTime(1e9).isValid());
}

// ---------------------------------------------------------------------------
// Text forms with the Czech settings

struct FormatCase
{
    const char* format;
    double value;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.format << "\" gives " << c.expected; }

class FormatDateTimeTable : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatDateTimeTable, WritesAsACzechWindows)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected)) << c.format;
}

// 14 December 2026 (a Monday) 9:05:03.007 and 21:40:00.
const double mon = 46370 + (9 * 3600 + 5 * 60 + 3) / 86400.0 + 7 / 86400000.0;
const double eve = 46370 + (21 * 3600 + 40 * 60) / 86400.0;

// An m next to hours means minutes, otherwise the month. An empty format works like "c", which
// leaves out the time at midnight: 46370 gives the date alone. An am/pm mark switches to twelve
// hours, so 21:40 is 9:40 and midnight is 12, and AMPM takes its words from the settings. The
// slash writes the date separator, a dot here, and quoted text is copied as it stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDateTimeTable,
    ::testing::Values(FormatCase{"d.m.yyyy", mon, "14.12.2026"}, FormatCase{"dd.mm.yy", 46000, "09.12.25"},
                      FormatCase{"d.m.yyyy hh:nn", mon, "14.12.2026 09:05"},
                      FormatCase{"dd.mm.yyyy  hh:nn:ss", mon, "14.12.2026  09:05:03"},
                      FormatCase{"yyyymmdd hhnnss", mon, "20261214 090503"},
                      FormatCase{"yyyy.mm.dd hh:nn", eve, "2026.12.14 21:40"},
                      FormatCase{"h:m:s.zzz", mon, "9:5:3.007"}, FormatCase{"hh:mm", eve, "21:40"},
                      FormatCase{"ddd dddd", mon, "po pondělí"}, FormatCase{"mmm mmmm", mon, "pro prosinec"},
                      FormatCase{"ddddd", mon, "14.12.2026"}, FormatCase{"dddddd", mon, "14. prosinec 2026"},
                      FormatCase{"c", mon, "14.12.2026 9:05:03"}, FormatCase{"", eve, "14.12.2026 21:40:00"},
                      FormatCase{"c", 46370, "14.12.2026"}, FormatCase{"c", 0, "30.12.1899"},
                      FormatCase{"t | tt", eve, "21:40 | 21:40:00"}, FormatCase{"h:nn am/pm", eve, "9:40 pm"},
                      FormatCase{"h:nn AMPM", mon, "9:05 dop."}, FormatCase{"hh a/p", 0.0, "12 a"},
                      FormatCase{"d/m/yyyy", -1.25, "29.12.1899"},
                      FormatCase{"\"den\" d 'hod' h", mon, "den 14 hod 9"}));

TEST(DateTimeText, ShortForms)
{
    EXPECT_EQ(DateToStr(EncodeDate(2020, 1, 5)), QStringLiteral("5.1.2020"));
    EXPECT_EQ(TimeToStr(EncodeTime(7, 3, 0, 0)), QStringLiteral("7:03:00"));
    EXPECT_EQ(DateTimeToStr(EncodeDateTime(2020, 1, 5, 0, 0, 1, 0)), QStringLiteral("5.1.2020 0:00:01"));
    // Settings passed in replace the Czech ones for this call only.
    EXPECT_EQ(DateToStr(EncodeDate(2020, 1, 5), InvariantFormatSettings()), QStringLiteral("2020-01-05"));
}

struct ParseCase
{
    const char* text;
    bool ok;
    // Used only when ok is true; the failing rows hold a filler 0.
    double expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class StrToDateTimeTable : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(StrToDateTimeTable, ReadsCzechInput)
{
    // The current year fills a missing year and centres two-digit ones.
    TScopedTimeZone zone("Europe/Prague");
    TScopedClock clock(utc(2026, 6, 1, 12, 0));
    const ParseCase& c = GetParam();
    // No row expects -99, so finding it afterwards proves that a failed parse left the output
    // alone.
    TDateTime r = -99;
    EXPECT_EQ(TryStrToDateTime(QString::fromUtf8(c.text), r), c.ok) << c.text;
    if (c.ok)
        EXPECT_EQ(r, c.expected) << c.text;
    else
        EXPECT_EQ(r, -99) << c.text;
}

// With 2026 as the present, "14.12." gets that year and 80 becomes 1980, 46 years away, not 2080,
// 54 years away. Four digits are taken literally, so 0080 is year 80. "6:00 odp." is 18:00, but
// hour 13 can't go with such a mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToDateTimeTable,
    ::testing::Values(ParseCase{"14.12.2026", true, 46370}, ParseCase{" 14. 12. 2026 ", true, 46370},
                      ParseCase{"14.12.", true, 46370}, ParseCase{"14.12", true, 46370},
                      ParseCase{"14.12.26", true, 46370}, ParseCase{"1.1.80", true, 29221},
                      ParseCase{"1.1.0080", true, -664739}, ParseCase{"14.12.2026 12:00", true, 46370.5},
                      ParseCase{"14.12.2026 6:00:00,5", true, 46370 + 21600500.0 / 86400000},
                      ParseCase{"18:00", true, 0.75}, ParseCase{"6:00 odp.", true, 0.75},
                      ParseCase{"12:00 AM", true, 0}, ParseCase{"31.2.2026", false, 0},
                      ParseCase{"2026-12-14", false, 0}, ParseCase{"", false, 0}, ParseCase{"abc", false, 0},
                      ParseCase{"14.12.2026 25:00", false, 0}, ParseCase{"14.12.2026 x", false, 0},
                      ParseCase{"13:00 odp.", false, 0}));

TEST(DateTimeText, ParseErrorsRaiseOrGiveTheDefault)
{
    EXPECT_THROW(StrToDate(QStringLiteral("32.1.2020")), EConvertError);
    EXPECT_THROW(StrToTime(QStringLiteral("1:2:3:4")), EConvertError);
    EXPECT_THROW(StrToDateTime(QString(QChar(0))), EConvertError);
    EXPECT_EQ(StrToDate(QStringLiteral("5.1.2020")), EncodeDate(2020, 1, 5));
    EXPECT_EQ(StrToTime(QStringLiteral("7:03")), EncodeTime(7, 3, 0, 0));
    EXPECT_EQ(StrToDateDef(QStringLiteral("x"), 3), 3);
    // The valid time at the front isn't used: leftover text spoils the whole input and the default
    // comes back.
    EXPECT_EQ(StrToTimeDef(QStringLiteral("10:00 x"), 0.1), 0.1);
    EXPECT_EQ(StrToDateTimeDef(QStringLiteral("5.1.2020 18:00"), 0), EncodeDateTime(2020, 1, 5, 18, 0, 0, 0));
    // A date with a time is not a date alone.
    TDateTime unused = 0;
    EXPECT_FALSE(TryStrToDate(QStringLiteral("5.1.2020 18:00"), unused));
    // The exception is caught by hand because its message is checked too; FAIL is reached only if
    // nothing was thrown.
    try {
        StrToDate(QStringLiteral("nic"));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'nic' is not a valid date"));
    }
}

TEST(DateTimeText, FormattedValuesReadBack)
{
    for (double v = -3000.125; v < 80000; v += 1234.5678) {
        // The format writes no milliseconds, so the value is first rounded to a whole second;
        // otherwise the text couldn't give it back.
        const TDateTime whole = std::round(v * SecsPerDay) / SecsPerDay;
        const TDateTime back = StrToDateTime(FormatDateTime(QStringLiteral("d.m.yyyy h:nn:ss"), whole));
        // The value read back is computed another way and may differ in the last bits, so the
        // comparison is by millisecond.
        EXPECT_EQ(CompareDateTime(back, whole), 0) << v;
    }
}

} // namespace

} // namespace datetimetest
