/*
 * Pins the exact texts and bits produced by the shared conversion routines: stored dates, numbers,
 * Booleans and Base64, the Czech display forms, sets of names, and small helpers. Most tests are
 * tables of an input and its expected text; stored forms are also read back and compared bit for
 * bit. Routines that depend on the current time, the time zone or the log file are run under
 * scoped replacements, which must be in place before the call and restore the former state when
 * they go out of scope.
 */
#include "kernel/base/CommonRoutines.h"

#include "kernel/base/Log.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace commonroutinestest {

namespace {

// Clocks are pinned in UTC, so the conversion to local time is left to the code under test and the
// zone pinned beside it.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

// Comparing bit patterns also tells 0.0 from -0.0, which the == operator treats as equal.
uint64_t bits(double v)
{
    return std::bit_cast<uint64_t>(v);
}

// Pins Prague time on a winter day (+01:00) for the stored date forms.
class PragueWinter : public ::testing::Test
{
protected:
    TScopedTimeZone FZone{"Europe/Prague"};
    // The clock matters for dates in any season: the offset written is the one valid at this
    // moment, not at the stored date.
    TScopedClock FClock{utc(2026, 12, 14, 9, 0)};
};

// Collects what the routines write to the log.
class LogCapture
{
public:
    // The former name has to be fetched before the new one is set. Members are initialised in the
    // order of their declaration, so the directory exists by the time its path is used.
    LogCapture() : FPrevious(LogFileName()) { SetLogFileName(FDir.file(QStringLiteral("test.log"))); }
    // The destructor body runs before the members are destroyed, so the log is pointed elsewhere
    // before the directory goes.
    ~LogCapture() { SetLogFileName(FPrevious); }
    QString Text() const
    {
        QFile f(FDir.file(QStringLiteral("test.log")));
        // A file that cannot be opened gives empty text, so a test that expects silence also
        // passes when no log file was ever created.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

private:
    karbo::test::TempDir FDir;
    QString FPrevious;
};

// ---- stored forms: value -> text -> the same value, bit for bit ------------------------

struct StoredDate
{
    // Days since 1899-12-30, with the time of day as the fraction. For negative values the
    // fraction still counts forward from midnight: -1.25 is day -1 at a quarter of the day,
    // 1899-12-29 06:00.
    double value;
    const char* iso;
};

// The zero date has an empty text, which would leave the case without a readable label.
void PrintTo(const StoredDate& c, std::ostream* os) { *os << (*c.iso ? c.iso : "zero"); }

class StoredDateTable : public PragueWinter, public ::testing::WithParamInterface<StoredDate>
{
};

TEST_P(StoredDateTable, DateTimeToIsoAndBack)
{
    const StoredDate& c = GetParam();
    const QString text = DateTimeToIso(c.value);
    EXPECT_EQ(text, QString::fromLatin1(c.iso));
    EXPECT_EQ(bits(IsoToDateTime(text)), bits(c.value)) << c.iso;
}

// The July date carries +01:00 as well, because the pinned clock stands in December. The value 0
// is stored as empty text and empty text reads as 0, so the moment 1899-12-30 00:00 itself has no
// text of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredDateTable,
    ::testing::Values(StoredDate{0, ""}, StoredDate{43831, "2020-01-01T00:00:00+01:00"},
                      StoredDate{EncodeDateTime(2020, 7, 1, 23, 59, 59, 0), "2020-07-01T23:59:59+01:00"},
                      StoredDate{EncodeDateTime(2026, 12, 14, 9, 5, 3, 0), "2026-12-14T09:05:03+01:00"},
                      StoredDate{1, "1899-12-31T00:00:00+01:00"}, StoredDate{0.5, "1899-12-30T12:00:00+01:00"},
                      StoredDate{-1.25, "1899-12-29T06:00:00+01:00"},
                      StoredDate{EncodeDateTime(1, 1, 1, 0, 0, 1, 0), "0001-01-01T00:00:01+01:00"},
                      StoredDate{EncodeDateTime(9999, 12, 31, 23, 59, 59, 0), "9999-12-31T23:59:59+01:00"}));

struct StoredNumber
{
    // The greatest number of decimals, not a fixed one: 2.75 with four places is stored without
    // padding zeros. Very large and very small values switch to an exponent, as 1E20 and 1.5E-7
    // show.
    uint8_t decimals;
    double value;
    const char* text;
};

void PrintTo(const StoredNumber& c, std::ostream* os) { *os << c.text << "_places" << int(c.decimals); }

class StoredNumberTable : public ::testing::TestWithParam<StoredNumber>
{
};

TEST_P(StoredNumberTable, FloatToStrDotAndBack)
{
    const StoredNumber& c = GetParam();
    const QString text = FloatToStrDot(c.decimals, c.value);
    EXPECT_EQ(text, QString::fromLatin1(c.text));
    // The default, -12345, is not among the values of the table, so a text that failed to parse
    // cannot pass as a success.
    EXPECT_EQ(bits(StrToFloatDefDot(text, -12345)), bits(c.value)) << c.text;
}

// Numbers, lengths in metres and durations in days as they are stored.
INSTANTIATE_TEST_SUITE_P(Cases, StoredNumberTable,
                         ::testing::Values(StoredNumber{0, 0, "0"}, StoredNumber{3, -123456.789, "-123456.789"},
                                           StoredNumber{0, 123456789012345.0, "123456789012345"},
                                           StoredNumber{0, -2147483648.0, "-2147483648"},
                                           StoredNumber{3, 1e20, "1E20"}, StoredNumber{3, -1e-3, "-0.001"},
                                           StoredNumber{2, -0.25, "-0.25"}, StoredNumber{10, 1.5e-7, "1.5E-7"},
                                           // a length in metres, durations in days (1.5 h, 2 d 18 h)
                                           StoredNumber{3, 12345.678, "12345.678"},
                                           StoredNumber{10, 0.0625, "0.0625"}, StoredNumber{4, 2.75, "2.75"}));

TEST(StoredForms, BooleansBothWays)
{
    for (bool b : {false, true}) {
        // The default passed is the opposite of the expected value, so an unrecognised text would
        // fail the check.
        EXPECT_EQ(XmlStrToBool(BoolToXmlStr(b), !b), b);
        EXPECT_EQ(AnoNeToBool(BoolToAnoNe(b), !b), b);
    }
    EXPECT_EQ(BoolToXmlStr(true), QStringLiteral("true"));
    EXPECT_EQ(BoolToXmlStr(false), QStringLiteral("false"));
    EXPECT_EQ(BoolToAnoNe(true), QStringLiteral("Ano"));
    EXPECT_EQ(BoolToAnoNe(false), QStringLiteral("Ne"));
}

TEST(StoredForms, BinaryDataBothWays)
{
    // RFC 4648's test vectors.
    const char* vectors[][2] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                                {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (auto& v : vectors) {
        // The vectors cover the three possible remainders of the length divided by three, which
        // decide between no padding, one sign and two.
        EXPECT_EQ(EncodeBinToText(v[0], static_cast<int>(strlen(v[0]))), QString::fromLatin1(v[1]));
        EXPECT_EQ(DecodeTextToBytes(QString::fromLatin1(v[1])), QByteArray(v[0]));
    }
    // Every byte value, NUL included.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // Doubling gives 512 bytes, long enough to show that the encoder does not wrap its output into
    // lines.
    all += all;
    const QString text = EncodeBinToText(all.constData(), static_cast<int>(all.size()));
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    // Filled with 0x55 so that bytes the decoder failed to write would show up in the comparison.
    QByteArray back(all.size(), '\x55');
    // The size goes in as the room in the buffer and comes back as the number of bytes decoded.
    int size = static_cast<int>(back.size());
    DecodeTextToBin(text, back.data(), size);
    EXPECT_EQ(size, all.size());
    EXPECT_EQ(back, all);
    EXPECT_EQ(EncodeBinToText(all), text);
}

TEST(StoredForms, TextThroughBase64)
{
    const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
    EXPECT_EQ(DecodeTextToStr(EncodeStrToText(czech)), czech);
    // The ANSI form takes one byte for each of these letters: E8 and D8.
    EXPECT_EQ(DecodeTextToBytes(EncodeStrToText(QStringLiteral("čŘ"))), QByteArray("\xE8\xD8"));
    // The musical sign lies outside the 16-bit range and is held as a surrogate pair, so this also
    // checks that pairs survive.
    const QString wide = QStringLiteral("€ 𝄞 Ω ") + czech;
    EXPECT_EQ(DecodeTextToUniStr(EncodeUniStrToText(wide)), wide);
    // UTF-16 with the low byte first: U+0041 gives 41 00 and U+010D gives 0D 01. The length 4 is
    // spelled out because of the zero byte.
    EXPECT_EQ(DecodeTextToBytes(EncodeUniStrToText(QStringLiteral("Ač"))), QByteArray("A\0\x0D\x01", 4));
    // Text without an ANSI byte becomes "?", as the code page has it.
    EXPECT_EQ(DecodeTextToStr(EncodeStrToText(QStringLiteral("Ω"))), QStringLiteral("?"));
}

// ---- dates -------------------------------------------------------------------------

TEST_F(PragueWinter, IsoEdgeCases)
{
    // A value within half a millisecond of zero, on either side, counts as no date and gives empty
    // text.
    EXPECT_EQ(DateTimeToIso(0.5 / MSecsPerDay), QString());
    EXPECT_EQ(DateTimeToIso(-0.5 / MSecsPerDay), QString());
    EXPECT_EQ(DateToIso(0), QString());
    // The time of day is dropped. Reading is just as lenient: in the last line of this group the
    // text goes on after the date, and the rest is ignored.
    EXPECT_EQ(DateToIso(43831.75), QStringLiteral("2020-01-01"));
    EXPECT_EQ(IsoToDate(QStringLiteral("2020-01-01")), 43831);
    EXPECT_EQ(DateToIso(-1.25), QStringLiteral("1899-12-29"));
    EXPECT_EQ(IsoToDate(QStringLiteral("1899-12-29T06:00:00")), -1);
    // The suffix is ignored, whatever zone it names.
    EXPECT_EQ(IsoToDateTime(QStringLiteral("2020-01-05T10:20:30Z")), EncodeDateTime(2020, 1, 5, 10, 20, 30, 0));
    EXPECT_EQ(IsoToDateTime(QStringLiteral("2020-01-05T10:20:30-07:00")), EncodeDateTime(2020, 1, 5, 10, 20, 30, 0));
}

TEST(IsoDates, OffsetIsThatOfTheMomentOfWriting)
{
    // The date stays in January throughout while the clock and zone vary. In Prague in July it is
    // therefore written with +02:00, although that January day itself had +01:00.
    const TDateTime newYearNoon = EncodeDateTime(2020, 1, 1, 12, 0, 0, 0);
    struct
    {
        const char* zone;
        QDateTime now;
        const char* expected;
    } cases[] = {
        {"Europe/Prague", utc(2026, 7, 1, 10, 0), "2020-01-01T12:00:00+02:00"},
        {"Europe/Prague", utc(2026, 1, 1, 10, 0), "2020-01-01T12:00:00+01:00"},
        {"UTC", utc(2026, 7, 1, 10, 0), "2020-01-01T12:00:00+00:00"},
        {"America/New_York", utc(2026, 1, 1, 10, 0), "2020-01-01T12:00:00-05:00"},
        {"Asia/Kolkata", utc(2026, 1, 1, 10, 0), "2020-01-01T12:00:00+05:30"},
    };
    for (const auto& c : cases) {
        // Both replacements live for one pass of the loop, so each case starts from the original
        // zone and clock.
        TScopedTimeZone zone(c.zone);
        TScopedClock clock(c.now);
        EXPECT_EQ(DateTimeToIso(newYearNoon), QString::fromLatin1(c.expected)) << c.zone;
    }
}

TEST(IsoDates, ParseErrorsGiveZeroAndALogLine)
{
    // Fields are read at fixed widths: in 2020-1-05 the month takes the two characters "1-", which
    // is what the message quotes. A foreign separator is quoted too, so for a blank the expected
    // text ends in one. The end of the text is reported when a field or the time part is missing,
    // and hour 24 is refused.
    struct
    {
        const char* text;
        const char* logged;
    } cases[] = {
        {"2020-1-05", "IsoToDateTime: '1-' is not a valid integer value"},
        {"2020-01-05", "IsoToDateTime: Unexpacted end"},
        {"2020-01-05 10:20:30", "IsoToDateTime: Unknown terminator  "},
        {"2020/01/05T10:20:30", "IsoToDateTime: Unknown terminator /"},
        {"2020-13-01T00:00:00", "IsoToDateTime: Invalid argument to date encode"},
        {"2020-02-30T00:00:00", "IsoToDateTime: Invalid argument to date encode"},
        {"2020-01-01T24:00:00", "IsoToDateTime: Invalid argument to time encode"},
        {"20", "IsoToDateTime: Unexpacted end"},
        {"abcd-01-01T00:00:00", "IsoToDateTime: 'abcd' is not a valid integer value"},
        {"2020-01-01T1", "IsoToDateTime: Unexpacted end"}, {"2020-01-01T1x:00:00", "IsoToDateTime: '1x' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        // A new log for each case keeps a message from an earlier case from satisfying this one.
        LogCapture log;
        EXPECT_EQ(IsoToDateTime(QString::fromLatin1(c.text)), 0) << c.text;
        EXPECT_TRUE(log.Text().contains(QStringLiteral("ERR: ") + QString::fromLatin1(c.logged))) << log.Text().toStdString();
    }
    LogCapture log;
    EXPECT_EQ(IsoToDate(QStringLiteral("2020-02-30")), 0);
    EXPECT_EQ(IsoToDate(QStringLiteral("2020-02")), 0);
    // Both routines report alike but put their own name in front, so the log tells which one was
    // called.
    EXPECT_TRUE(log.Text().contains(QStringLiteral("IsoToDate: Invalid argument to date encode")));
    EXPECT_TRUE(log.Text().contains(QStringLiteral("IsoToDate: Unexpacted end")));
    // Empty text is no error.
    LogCapture quiet;
    // This capture is nested inside the one above. It remembers that log's name as the former one,
    // and destruction in reverse order unwinds the two correctly.
    EXPECT_EQ(IsoToDateTime(QString()), 0);
    EXPECT_EQ(IsoToDate(QString()), 0);
    EXPECT_EQ(quiet.Text(), QString());
}

// ---- numbers ------------------------------------------------------------------------

TEST(Numbers, DotForms)
{
    // Exact halves go to the even digit: 2.5 gives 2 but 3.5 gives 4, and 2.25 to one place gives
    // 2.2. A negative value that rounds to zero loses its sign.
    EXPECT_EQ(FloatToStrDot(0, 2.5), QStringLiteral("2"));
    EXPECT_EQ(FloatToStrDot(0, 3.5), QStringLiteral("4"));
    EXPECT_EQ(FloatToStrDot(0, -2.5), QStringLiteral("-2"));
    EXPECT_EQ(FloatToStrDot(0, -0.4), QStringLiteral("0"));
    EXPECT_EQ(FloatToStrDot(3, 1e20), QStringLiteral("1E20"));
    EXPECT_EQ(FloatToStrDot(2, 0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(FloatToStrDot(1, 2.25), QStringLiteral("2.2"));
    // More decimals than a double can carry are asked for; the output stops at 15 significant
    // digits.
    EXPECT_EQ(FloatToStrDot(255, 1.0 / 3), QStringLiteral("0.333333333333333"));
    // A comma is taken as the decimal sign as well as a dot, but not both in one text, and blanks
    // are allowed around the number, not inside it. Anything else gives the default, 9.
    EXPECT_EQ(StrToFloatDefDot(QStringLiteral("1,5"), 9), 1.5);
    EXPECT_EQ(StrToFloatDefDot(QStringLiteral(" -2.5e3 "), 9), -2500);
    EXPECT_EQ(StrToFloatDefDot(QStringLiteral("1.234,5"), 9), 9);
    EXPECT_EQ(StrToFloatDefDot(QStringLiteral("1 234"), 9), 9);
    EXPECT_EQ(StrToFloatDefDot(QString(), 9), 9);
    EXPECT_EQ(StrToFloatDefDot(QStringLiteral("abc"), 9), 9);
    EXPECT_EQ(StrToFloatDefDot(QStringLiteral("1e"), 9), 9);
    EXPECT_EQ(StrToFloatDefDot(QString(QChar(0)), 9), 9);
}

// The call is made while the table is built, so rows can mix different functions and a failure
// prints the text that came out.
struct Display
{
    QString actual;
    const char* expected;
};

void expectAll(std::initializer_list<Display> cases)
{
    for (const Display& c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}

TEST(Numbers, GroupedAsCzechWindowsShowsThem)
{
    // The first argument is the number of places; the flag decides whether they are filled up with
    // zeros: 1000 with the flag gives two zeros after the comma, while 1234 without it shows no
    // comma at all. Halves go to the even digit here too, so 12.5 becomes 12 and 12.5 % becomes
    // 12%. The sign texts treat 1e-9 as zero but 2e-8 as positive, so the limit lies between the
    // two.
    expectAll({
        {FloatToStrGrouped(2, false, 1234567.891), "1 234 567,89"},
        {FloatToStrGrouped(2, true, 1000), "1 000,00"},
        {FloatToStrGrouped(0, false, -123456), "-123 456"},
        {FloatToStrGrouped(0, false, -123), "-123"},
        {FloatToStrGrouped(0, false, 1234), "1 234"},
        {FloatToStrGrouped(0, false, 123456789012345.0), "123 456 789 012 345"},
        {FloatToStrGrouped(2, true, 0.5), "0,50"},
        {FloatToStrGrouped(2, true, -0.001), "0,00"},
        {FloatToStrGrouped(1, true, 2.25), "2,2"},
        {FloatToStrGrouped(3, true, 12.5), "12,500"},
        {FloatToStrGrouped(0, true, 12.5), "12"},
        {FloatToStrGrouped(6, false, 0.00001), "0,00001"},
        // Whole numbers on both sides of the short way they take.
        {FloatToStrGrouped(3, false, 0), "0"},
        {FloatToStrGrouped(3, false, 999), "999"},
        {FloatToStrGrouped(3, false, -1000), "-1 000"},
        {FloatToStrGrouped(2, true, 42), "42,00"},
        {FloatToStrGrouped(3, false, 999999999), "999 999 999"},
        {FloatToStrGrouped(3, false, -999999999), "-999 999 999"},
        {FloatToStrGrouped(3, false, 1000000000), "1 000 000 000"},
        {FloatToStrGrouped(3, false, 4294967295.0), "4 294 967 295"},
        {FloatToHtml(1234567.8915), "1&nbsp234&nbsp567,892"},
        {FloatToHtml(-12.5), "-12,5"},
        {PercentToStr(0.125), "12%"},
        {PercentToStr(0.25), "25%"},
        {PercentToStr(1.5), "150%"},
        {PercentToStr(-0.004), "0%"},
        {SignToStr("nula", "plus", "mínus", 1e-9), "nula"},
        {SignToStr("nula", "plus", "mínus", 2e-8), "plus"},
        {SignToStr("nula", "plus", "mínus", -1), "mínus"},
    });
}

TEST(Numbers, DecimalIntegersOnly)
{
    // Leading blanks and a sign are accepted, while a trailing blank, a fraction and the
    // hexadecimal spellings give the default. One past the largest 32-bit value gives the default
    // too instead of wrapping round, and the smallest value still reads.
    struct
    {
        const char* text;
        int32_t expected;
    } cases[] = {{"12", 12},          {"-12", -12}, {"+5", 5},   {"  7", 7},
                 {"", -1},            {"$1F", -1},  {"0x10", -1}, {"1X", -1},
                 {"7 ", -1},          {"1.0", -1},  {"abc", -1}, {"2147483647", 2147483647},
                 {"2147483648", -1},  {"-2147483648", INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(StrToIntDefDec(QString::fromLatin1(c.text), -1), c.expected) << c.text;
    // The same limits for 64 bits: the largest value reads, one more gives the default.
    EXPECT_EQ(StrToInt64DefDec(QStringLiteral("9223372036854775807"), -1), INT64_MAX);
    EXPECT_EQ(StrToInt64DefDec(QStringLiteral("-9000000000"), -1), -9000000000LL);
    EXPECT_EQ(StrToInt64DefDec(QStringLiteral("9223372036854775808"), -1), -1);
    EXPECT_EQ(StrToInt64DefDec(QStringLiteral("0x1"), -1), -1);
}

TEST(Numbers, CompareFloat)
{
    // Numbers count as equal when their difference is strictly below the tolerance. With a
    // tolerance of 0 that never holds, so two equal numbers give 1.
    EXPECT_EQ(CompareFloat(1, 1, 0), 1);
    EXPECT_EQ(CompareFloat(1, 1.05, 0.1), 0);
    EXPECT_EQ(CompareFloat(1, 2, 0.5), -1);
    EXPECT_EQ(CompareFloat(2, 1, 0.5), 1);
}

// ---- lengths and durations ----------------------------------------------------------------

TEST(Display, LengthsWithCzechUnits)
{
    // The unit is chosen from the length before rounding: 999.96 is below 1000, stays in metres
    // and then rounds to 1 000 m. From 10 km up kilometres are whole, between 1 and 10 km they
    // have one decimal, and below one metre the length is given in centimetres.
    expectAll({
        {LengthToStr(12345), "12 km"},
        {LengthToStr(10000), "10 km"},
        {LengthToStr(1234567), "1 235 km"},
        {LengthToStr(1234), "1,2 km"},
        {LengthToStr(1000), "1 km"},
        {LengthToStr(999.96), "1 000 m"},
        {LengthToStr(15), "15 m"},
        {LengthToStr(1.54), "1,5 m"},
        {LengthToStr(1), "1 m"},
        {LengthToStr(0.5), "50 cm"},
        {LengthToStr(0.1), "10 cm"},
        {LengthToStr(0.055), "5,5 cm"},
        {LengthToStr(0), "0 cm"},
    });
}

TEST(Display, DurationsWithCzechUnits)
{
    // Durations are fractions of a day, so the units are written that way.
    const double hour = 1.0 / 24, minute = 1.0 / 1440, second = 1.0 / 86400;
    // The first argument names the smallest unit shown: 4 days, 3 hours, 2 minutes, 1 seconds, 0
    // seconds with up to two decimals. Smaller units are cut off, not rounded, so 2.75 days at
    // level 4 is 2 d. Units that are zero are left out, unless nothing else remains. A blank
    // follows days, hours and minutes but not seconds, so it stays at the end of some texts. The
    // short form shows the largest unit alone.
    expectAll({
        {DurationToStr(2, 1.5 * hour), "1 hod 30 min "},
        {DurationToStr(4, 2.75), "2 d "},
        {DurationToStr(4, 0.5), "0 d "},
        {DurationToStr(3, 2.75), "2 d 18 hod "},
        {DurationToStr(3, 10 * minute), "0 hod "},
        {DurationToStr(2, 0), "0 min "},
        {DurationToStr(2, 2 * minute), "2 min "},
        {DurationToStr(1, 90 * second), "1 min 30 sec"},
        {DurationToStr(1, 1 + second), "1 d 1 sec"},
        {DurationToStr(1, 1 + hour + 59 * second), "1 d 1 hod 59 sec"},
        {DurationToStr(0, 61.257 * second), "1 min 1,26 sec"},
        {DurationToStr(0, 5.5 * second), "5,5 sec"},
        {DurationToStr(0, 0), "0 sec"},
        {DurationToStr(0, 3 * second), "3 sec"},
        {DurationToShortStr(3.5), "3 d"},
        {DurationToShortStr(5 * hour + 59 * minute), "5 hod"},
        {DurationToShortStr(12 * minute), "12 min"},
        {DurationToShortStr(7 * second), "7 sec"},
        {DurationToShortStr(0), "0 sec"},
    });
}

// ---- Booleans --------------------------------------------------------------------------------

TEST(Booleans, TextsAndDefaults)
{
    // Letter case does not matter, and the defaults in these first two lines are the opposite of
    // the results, so the text decided and not the default.
    EXPECT_TRUE(AnoNeToBool(QStringLiteral("ANO"), false));
    EXPECT_FALSE(AnoNeToBool(QStringLiteral("ne"), true));
    EXPECT_TRUE(AnoNeToBool(QStringLiteral("ano "), true));
    EXPECT_FALSE(AnoNeToBool(QString(), false));
    EXPECT_TRUE(XmlStrToBool(QStringLiteral("TRUE"), false));
    // -1 reads as true beside 1 and the word itself; an unknown word such as yes falls back to the
    // default.
    EXPECT_TRUE(XmlStrToBool(QStringLiteral("-1"), false));
    EXPECT_FALSE(XmlStrToBool(QStringLiteral("False"), true));
    EXPECT_FALSE(XmlStrToBool(QStringLiteral("0"), true));
    EXPECT_TRUE(XmlStrToBool(QStringLiteral("1"), true));
    EXPECT_FALSE(XmlStrToBool(QStringLiteral("yes"), false));
}

// ---- Base64 in buffers and streams ------------------------------------------------------------

TEST(Base64, BufferTooSmallRaisesAndLeavesItAlone)
{
    char buffer[4] = {'w', 'x', 'y', 'z'};
    // The text decodes to three bytes, one more than the buffer is said to hold, so the call must
    // raise before it writes anything.
    int size = 2;
    try {
        DecodeTextToBin(QStringLiteral("Zm9v"), buffer, size);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Data too small in DecodeTextToBin"));
    }
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("wxyz"));
    size = 4;
    // Empty text is a valid input of no bytes: it does not raise, and the size is set to 0.
    DecodeTextToBin(QString(), buffer, size);
    EXPECT_EQ(size, 0);
    size = 3;
    DecodeTextToBin(QStringLiteral("Zm9v"), buffer, size);
    EXPECT_EQ(size, 3);
    // An exact fit is accepted, and the z behind it stays: no terminating zero is written.
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("fooz"));
    EXPECT_EQ(EncodeBinToText(buffer, 0), QString());
    // A negative length is treated like zero and gives empty text.
    EXPECT_EQ(EncodeBinToText(buffer, -5), QString());
}

TEST(Base64, ForeignCharactersAndMissingPadding)
{
    // Characters that are not Base64 digits are skipped wherever they stand, line ends and blanks
    // included.
    EXPECT_EQ(DecodeTextToBytes(QStringLiteral("Zm9v\r\nYm Fy")), QByteArray("foobar"));
    // Three digits carry 18 bits: two whole bytes come out and the last two bits are dropped.
    EXPECT_EQ(DecodeTextToBytes(QStringLiteral("Zm9")), QByteArray("fo"));
    EXPECT_EQ(DecodeTextToBytes(QStringLiteral("!!!")), QByteArray());
    EXPECT_EQ(DecodeTextToBytes(QStringLiteral("Zm9vů")), QByteArray("foo"));
    // An odd last byte of UTF-16 text is dropped; NULs of ANSI text become line ends.
    EXPECT_EQ(DecodeTextToUniStr(EncodeBinToText(QByteArray("A\0B", 3))), QStringLiteral("A"));
    EXPECT_EQ(DecodeTextToStr(EncodeBinToText(QByteArray("a\0b", 3))), QStringLiteral("a\rb"));
    EXPECT_EQ(DecodeTextToUniStr(QString()), QString());
    EXPECT_EQ(DecodeTextToStr(QString()), QString());
}

// Stored images were decoded by Qt's reading of the text's Latin-1 bytes:
// every text reads back to the same bytes, however its digits are broken up.
struct TDecodeCase
{
    // Held as a bare pointer, so the text behind it must outlive the registered tests; literals
    // do, computed names need storage of their own.
    const char* Name;
    QString Text;
};
void PrintTo(const TDecodeCase& c, std::ostream* os) { *os << c.Name; }

class Base64Decode : public testing::TestWithParam<TDecodeCase>
{};

TEST_P(Base64Decode, ReadsAsQtReadsTheLatin1Bytes)
{
    const QString& t = GetParam().Text;
    // Qt's own decoder is the reference, so no expected bytes have to be written down for the
    // random texts.
    EXPECT_EQ(DecodeTextToBytes(t), QByteArray::fromBase64(t.toLatin1())) << t.toStdString();
}

// Texts of digits, padding, blanks and characters of every width, mixed at
// random (a fixed seed): runs of whole groups and their breaks at any place.
std::vector<TDecodeCase> decodeCases()
{
    // The last case gives its length, 9, because it holds a zero character, and its literal is
    // split so that the escape ends at 7F and does not take in the digit 9.
    std::vector<TDecodeCase> cases{
        {"paddingInTheMiddle", QStringLiteral("Zm9=vYmFy")},
        {"digitsAfterThePadding", QStringLiteral("Zg==Zm8=Zm9v")},
        {"latin1HighAndWide", QStringLiteral("Zm\u00E9\u00FF9v\u010DYm\u20ACFy")},
        {"oneDigit", QStringLiteral("Z")},
        {"twoGroupsAndAHalf", QStringLiteral("QUJDREVGR0g")},
        {"allDigits", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")},
        {"nulsAndControls", QString::fromUtf16(u"Zm\0\x01\x7F" "9vYm", 9)},
    };
    // The first ten characters are Base64 digits; the tail adds padding, blanks, foreign signs and
    // wide characters. The last of these takes two code units, which are drawn separately, so
    // single surrogates can occur.
    static const char16_t pool[] = u"ABCZaz09+/=  \r\n-_.\u00E9\u00FF\u0100\u010D\u20AC\U0001F600";
    std::mt19937 random(4107);
    // The cases keep pointers into these strings after the function has returned, hence static.
    // The reserve is needed as well: growing the vector would move the strings and could leave
    // earlier pointers dangling.
    static std::vector<std::string> names;
    names.reserve(40);
    for (int k = 0; k < 40; ++k) {
        QString t;
        const int length = int(random() % 64);
        // Three picks in four come from the digits and one in four from the whole pool, so runs
        // long enough for whole groups alternate with breaks. The pool's size is reduced by one to
        // leave out the closing zero.
        for (int i = 0; i < length; ++i)
            t += QChar(random() % 4 == 0 ? pool[random() % (std::size(pool) - 1)] : pool[random() % 10]);
        names.push_back("random" + std::to_string(k));
        cases.push_back({names.back().c_str(), t});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Texts, Base64Decode, testing::ValuesIn(decodeCases()),
                         [](const testing::TestParamInfo<TDecodeCase>& i) { return std::string(i.param.Name); });

TEST(Base64, Streams)
{
    QBuffer source;
    source.open(QIODevice::ReadWrite);
    source.write("foobar");
    // Read from the start wherever the stream stands.
    EXPECT_EQ(EncodeStreamToText(source), QStringLiteral("Zm9vYmFy"));
    EXPECT_TRUE(source.atEnd());

    QBuffer target;
    target.open(QIODevice::ReadWrite);
    target.write("12345");
    // Decoded bytes are written from the current position: foo replaces 345 and the position ends
    // at 5.
    target.seek(2);
    DecodeTextToStream(QStringLiteral("Zm9v"), target);
    EXPECT_EQ(target.pos(), 5);
    // Empty text writes nothing and does not move the position, so the next call continues right
    // behind foo.
    DecodeTextToStream(QString(), target);
    EXPECT_EQ(target.data(), QByteArray("12foo"));
    DecodeTextToStream(QStringLiteral("YmFy"), target);
    EXPECT_EQ(target.data(), QByteArray("12foobar"));

    QBuffer readOnly;
    readOnly.setData("x");
    readOnly.open(QIODevice::ReadOnly);
    // A device that refuses the write raises an error; the loss is not silent.
    EXPECT_THROW(DecodeTextToStream(QStringLiteral("Zm9v"), readOnly), EInOutError);
}

TEST(Base64, StoredContentStreams)
{
    // Much longer than the other samples, so that a copy made in pieces has to join them
    // correctly.
    QByteArray big(200000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    auto source = std::make_shared<TMemoryIStream>(big);
    // Left at the end on purpose: the encoder must go back to the start by itself, or the text
    // would be empty.
    source->Seek(0, IStream::STREAM_SEEK_END);
    const QString text = EncodeIStreamToText(source);
    EXPECT_EQ(text, EncodeBinToText(big));
    EXPECT_EQ(EncodeIStreamToText(nullptr), QString());

    auto target = std::make_shared<TMemoryIStream>(QByteArray("ab"));
    // Decoding, in contrast, writes where the stream stands, so the content is appended after ab.
    target->Seek(0, IStream::STREAM_SEEK_END);
    DecodeTextToIStream(text, target);
    DecodeTextToIStream(QString(), target);
    EXPECT_EQ(target->Data(), QByteArray("ab") + big);
    EXPECT_EQ(target->Position(), big.size() + 2);
}

// ---- sets --------------------------------------------------------------------------------

TEST(Sets, NamesAndNumbers)
{
    const QStringList names = {QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gama")};
    TByteSet s;
    EXPECT_EQ(SetToNames(s, names, QStringLiteral(", ")), QString());
    EXPECT_EQ(SetToNumbers(s, QStringLiteral(",")), QString());
    // 5 and 255 lie beyond the three names: the list of names leaves them out, the list of numbers
    // keeps them.
    s.Include(0).Include(2).Include(5).Include(255);
    EXPECT_EQ(SetToNames(s, names, QStringLiteral(", ")), QStringLiteral("Alfa, Gama"));
    EXPECT_EQ(SetToNumbers(s, QStringLiteral(",")), QStringLiteral("0,2,5,255"));

    TByteSet t{1, 7};
    // The members that have a name are replaced as a whole: 1 goes, 0 and 2 come in. 7 has no name
    // and is kept, so a set with values unknown to the list is not damaged. Blanks around a name
    // and letter case are ignored, and delta, which is not in the list, is skipped.
    NamesToSet(QStringLiteral("alfa,  GAMA ,delta"), t, names, QStringLiteral(","));
    EXPECT_EQ(SetToNumbers(t, QStringLiteral(" ")), QStringLiteral("0 2 7"));
    // Empty text therefore clears the named members and still leaves 7.
    NamesToSet(QString(), t, names, QStringLiteral(","));
    EXPECT_EQ(SetToNumbers(t, QStringLiteral(" ")), QStringLiteral("7"));
    // The names of one set read back into the same set.
    TByteSet u;
    NamesToSet(SetToNames(s, names, QStringLiteral(", ")), u, names, QStringLiteral(", "));
    EXPECT_EQ(SetToNumbers(u, QStringLiteral(",")), QStringLiteral("0,2"));
}

enum TLetter { lA, lB, lC };

TEST(Sets, EnumerationSets)
{
    // The same rules for a set over an enumeration: a value's number is its index in the name
    // list, so the list must follow the order of the enumerators.
    TSet<TLetter> s{lC};
    const QStringList names = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    EXPECT_EQ(SetToNames(s, names, QStringLiteral("+")), QStringLiteral("C"));
    NamesToSet(QStringLiteral("a+b"), s, names, QStringLiteral("+"));
    EXPECT_TRUE(s.Contains(lA) && s.Contains(lB) && !s.Contains(lC));
}

// ---- other -------------------------------------------------------------------------------------

TEST(Other, JoinPath)
{
    // An empty part in the middle still gets its separator, so two backslashes follow each other;
    // an empty part at the front adds none.
    EXPECT_EQ(JoinPath({QStringLiteral("a"), QString(), QStringLiteral("b")}), QStringLiteral("a\\\\b"));
    EXPECT_EQ(JoinPath({QStringLiteral("Settings"), QStringLiteral("Cfg"), QStringLiteral("Edit")}),
              QStringLiteral("Settings\\Cfg\\Edit"));
    EXPECT_EQ(JoinPath({QString(), QStringLiteral("a")}), QStringLiteral("a"));
    EXPECT_EQ(JoinPath(QStringList()), QString());
}

TEST(Other, TrimCutsBlanksAndControls)
{
    EXPECT_EQ(Trim(QStringLiteral(" \t\r\n a b \x01")), QStringLiteral("a b"));
    // The no-break space is not cut, as it lies above the ordinary blank; what is cut is the blank
    // and the control characters below it.
    EXPECT_EQ(Trim(QStringLiteral("\u00A0a\u00A0")), QStringLiteral("\u00A0a\u00A0"));
    EXPECT_EQ(Trim(QString(3, QChar(0))), QString());
    EXPECT_EQ(Trim(QString()), QString());
}

TEST(Other, IntervalElapsedThrottles)
{
    // The routine remembers the time of its last success between calls, so the clock is set far
    // ahead of any real time an earlier call could have left there. The shared pointer lets the
    // test move the clock after it was installed.
    auto clock = std::make_shared<TFixedClock>(utc(2100, 1, 1, 0, 0));
    TScopedClock pin(clock);
    EXPECT_TRUE(IntervalElapsed(100));
    EXPECT_FALSE(IntervalElapsed(100));
    clock->Advance(100);
    // Exactly the interval is not enough; more than that has to pass. This is also why an interval
    // of 0 fails within the same millisecond.
    EXPECT_FALSE(IntervalElapsed(100));
    clock->Advance(1);
    EXPECT_TRUE(IntervalElapsed(100));
    EXPECT_FALSE(IntervalElapsed(0));
    clock->Advance(1);
    EXPECT_TRUE(IntervalElapsed(0));
}

TEST(Other, UniqueNumbersFromTheTimeOfDay)
{
    TScopedTimeZone zone("Europe/Prague");
    {
        TScopedClock clock(utc(2026, 12, 14, 13, 59, 59, 999)); // 14:59:59.999 in Prague
        // Read as 2 14 59 59 999: a leading digit, then hours, minutes, seconds and milliseconds.
        // The leading digit is 2 here and 1 from 15:00 on, as the next block shows. With a 2 in
        // front, 15:00 would give 2150000000, above the largest signed 32-bit number, 2147483647.
        EXPECT_EQ(GetUniqueNumber(0), 2145959999u);
    }
    {
        TScopedClock clock(utc(2026, 12, 14, 14, 0, 0, 0));
        EXPECT_EQ(GetUniqueNumber(0), 1150000000u);
    }
    {
        // The second argument moves the clock on by one millisecond at each reading. Without it,
        // waiting for a number different from the previous one would never end on a pinned clock.
        TScopedClock clock(utc(2026, 12, 14, 22, 59, 59, 998), 1);
        EXPECT_EQ(GetUniqueNumber(0), 1235959998u);
        // Equal to Previous: read again, past midnight by now.
        EXPECT_EQ(GetUniqueNumber(1235959999u), 2000000000u);
    }
    {
        TScopedClock clock(utc(2026, 12, 13, 23, 0, 0, 5), 1);
        // Prague midnight plus 5 ms gives the previous number again, so the clock is read once
        // more and yields 6 ms.
        EXPECT_EQ(GetUniqueNumber(2000000005u), 2000000006u);
    }
}

TEST(Other, MimeTypesAndGuids)
{
    EXPECT_EQ(StrToTextMimeType(QStringLiteral("text/xml")), ttXml);
    EXPECT_EQ(StrToTextMimeType(QStringLiteral("text/html")), ttHtml);
    // The comparison is by exact letters, and a trailing blank is enough to make a type unknown.
    EXPECT_EQ(StrToTextMimeType(QStringLiteral("TEXT/XML")), ttUnknown);
    EXPECT_EQ(StrToTextMimeType(QString()), ttUnknown);
    EXPECT_TRUE(IsTextMimeType(QStringLiteral("text/unknown")));
    EXPECT_TRUE(IsTextMimeType(QStringLiteral("text/plain")));
    EXPECT_FALSE(IsTextMimeType(QStringLiteral("text/plain ")));

    // The braces are required: the same digits without them give the null GUID, as does a digit
    // that is not hexadecimal. No exception is raised in either case.
    const QUuid g = StrToGUIDDef(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    EXPECT_EQ(g, QUuid(0x6F9619FF, 0x8B86, 0xD011, 0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF));
    EXPECT_TRUE(StrToGUIDDef(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")).isNull());
    EXPECT_TRUE(StrToGUIDDef(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FG}")).isNull());
    EXPECT_TRUE(StrToGUIDDef(QString()).isNull());
}

TEST(Other, RaiseErrorMsg)
{
    try {
        // The message is taken as it stands. If it went through the formatter, the percent sign at
        // its end would be read as the start of a placeholder.
        RaiseErrorMsg(QStringLiteral("Chyba 100%"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Chyba 100%"));
        EXPECT_EQ(e.ClassName(), QStringLiteral("Exception"));
    }
    try {
        RaiseErrorMsgFmt(QStringLiteral("%d kusů %s"), {5, "zboží"});
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("5 kusů zboží"));
    }
    // A placeholder without an argument raises the formatter's own error type, not the requested
    // message.
    EXPECT_THROW(RaiseErrorMsgFmt(QStringLiteral("%d"), {}), EConvertError);
}

} // namespace

} // namespace commonroutinestest
