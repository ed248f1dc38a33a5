/*
 * Checks the text form of a list of identifiers with four window flags each, and the lookup by
 * identifier. The text is the format digit 0 followed by 12 characters per entry: a comma, six
 * digits, an equals sign and four flag digits. The reader's middle argument asks for sorting,
 * which the lookup tests request before searching. Bad input raises nothing to the caller; the
 * error goes to the log, where LogCapture picks it up.
 */
#include "kernel/base/WindowChecks.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace windowcheckstest {

namespace {

using karbo::test::LogCapture;

TWindowCheck W(bool w0, bool w1, bool w2, bool w3)
{
    return {w0, w1, w2, w3};
}

struct ReadCase
{
    const char* Name;
    const char* Text;
    TWindowCheckArray Expected;
    const char* LogError;   // null: no log line
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.Name;
}

class WindowCheckTexts : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(WindowCheckTexts, ReadAsTheFormatSays)
{
    const ReadCase& c = GetParam();
    LogCapture log;
    // Identifier 7 occurs in no expected list, so an old entry that survived would show, in the
    // failing rows as well.
    TWindowCheckArray list{{7, W(true, true, true, true)}};   // emptied first
    StrToWindowChecks(QString::fromUtf8(c.Text), false, list);
    EXPECT_EQ(list, c.Expected);
    if (c.LogError)
        EXPECT_EQ(log.Lines(), QStringList{QStringLiteral("StrToWindowChecks: %1 (%2)")
                                               .arg(QString::fromUtf8(c.LogError), QString::fromUtf8(c.Text))});
    else
        EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join(u'|').toStdString();
}

// Flags are positional: window n is set when place n holds the digit n + 1. So 1030 sets windows 0
// and 2, while 2143 has each digit in a wrong place and sets none. The failing rows fit a list
// sized at (length - 1) / 12 entries once the format digit is accepted: 12 characters give none,
// 14 give one. Entries not yet read when an error strikes stay zero, and those before it are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCheckTexts,
    ::testing::Values(
        ReadCase{"windows_0_and_2", "0,000042=1030", {{42, W(true, false, true, false)}}, nullptr},
        ReadCase{"all_windows", "0,000042=1234", {{42, W(true, true, true, true)}}, nullptr},
        ReadCase{"no_window", "0,000042=0000", {{42, W(false, false, false, false)}}, nullptr},
        ReadCase{"digit_in_wrong_place_not_set", "0,000042=2143", {{42, W(false, false, false, false)}}, nullptr},
        ReadCase{"two_entries", "0,999999=0200,000000=1000",
                 {{999999, W(false, true, false, false)}, {0, W(true, false, false, false)}}, nullptr},
        ReadCase{"empty_text", "", {}, nullptr},
        ReadCase{"only_the_head", "0", {}, nullptr},
        ReadCase{"unknown_format", "X,000042=1030", {}, "Neznámý formát"},
        ReadCase{"length_short", "0,000042=103", {}, "Chybná délka textu"},
        ReadCase{"length_long_keeps_zero_entries", "0,000042=10300", {{0, {}}}, "Chybná délka textu"},
        ReadCase{"wrong_separator", "0;000042=1030", {{0, {}}}, "Chybný znak v textu"},
        ReadCase{"wrong_equals_after_a_good_entry", "0,000001=1000,000002-1000",
                 {{1, W(true, false, false, false)}, {0, {}}}, "Chybný znak v textu"},
        ReadCase{"id_not_a_number", "0,00a042=1030", {{0, {}}}, "'00a042' is not a valid integer value"}));

TEST(WindowChecks, WrittenInListOrderAndReadBack)
{
    // The identifiers are out of order on purpose, so the read without sorting must repeat that
    // order and the sorted one must change it.
    const TWindowCheckArray list{{42, W(true, false, true, false)}, {7, W(false, false, false, true)},
                                 {999999, W(true, true, true, true)}, {0, {}}};
    const QString text = WindowChecksToStr(list);
    EXPECT_EQ(text, QStringLiteral("0,000042=1030,000007=0004,999999=1234,000000=0000"));
    TWindowCheckArray back;
    StrToWindowChecks(text, false, back);
    EXPECT_EQ(back, list);

    StrToWindowChecks(text, true, back);
    ASSERT_EQ(back.size(), 4);
    EXPECT_EQ(back[0].Id, 0);
    EXPECT_EQ(back[1].Id, 7);
    EXPECT_EQ(back[2].Id, 42);
    EXPECT_EQ(back[3].Id, 999999);
    // Sorting has to move the flags along with their identifier.
    EXPECT_EQ(back[2].Check, W(true, false, true, false));

    // An empty list still writes the format digit, which reads back as an empty list.
    EXPECT_EQ(WindowChecksToStr({}), QStringLiteral("0"));
}

TEST(WindowChecks, AnIdBeyondSixDigitsIsLeftOutNotWrittenOverAnother)
{
    LogCapture log;
    // Cut to six digits, 1000005 would read 000005 and pass for entry 5. It and the negative
    // identifier are skipped, with one log line each in list order.
    const TWindowCheckArray list{{5, W(true, false, false, false)}, {1000005, W(false, true, true, true)},
                                 {-1, W(true, true, true, true)}};
    const QString text = WindowChecksToStr(list);
    EXPECT_EQ(text, QStringLiteral("0,000005=1000"));
    TWindowCheckArray back;
    StrToWindowChecks(text, true, back);
    EXPECT_EQ(FindWindowCheck(back, 5, false), W(true, false, false, false));
    const QStringList lines = log.Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("WindowChecksToStr: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("1000005")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("-1")));
}

TEST(WindowChecks, FindBySortedId)
{
    TWindowCheckArray list;
    // The entries arrive as 300, 10, 200, so the search depends on the sorting asked for here.
    StrToWindowChecks(QStringLiteral("0,000300=0030,000010=1000,000200=0200"), true, list);
    EXPECT_EQ(FindWindowCheck(list, 10, false), W(true, false, false, false));
    EXPECT_EQ(FindWindowCheck(list, 200, false), W(false, true, false, false));
    EXPECT_EQ(FindWindowCheck(list, 300, true), W(false, false, true, false));
    // The last argument is the answer for an absent identifier and fills all four flags, also when
    // the list is empty.
    EXPECT_EQ(FindWindowCheck(list, 150, true), W(true, true, true, true));
    EXPECT_EQ(FindWindowCheck(list, 150, false), W(false, false, false, false));
    EXPECT_EQ(FindWindowCheck({}, 1, true), W(true, true, true, true));
    EXPECT_EQ(FindWindowCheck({}, 1, false), W(false, false, false, false));
}

} // namespace

} // namespace windowcheckstest
