/*
 * Checks Format, FloatToStr and FloatToStrF, mostly through a table of format strings, arguments
 * and expected texts. Without explicit settings the results use a decimal comma, no-break spaces
 * between thousands and the Kč currency sign; InvariantFormatSettings switches to a point and
 * commas. Arguments of the wrong type, missing arguments and malformed specifiers must raise
 * EConvertError.
 */
#include "kernel/base/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace formattest {

namespace {

// Strings are UTF-8 and are decoded in the test body, which matters for the Czech letters and
// no-break spaces.
struct FormatCase
{
    const char* fmt;
    TVarRecs args;
    const char* expected;
};

// Shows the format string in failures and test listings, because the tests themselves are named by
// number.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.fmt << "\" gives " << c.expected; }

class FormatTable : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatTable, MatchesRunTimeRules)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(Format(QString::fromUtf8(c.fmt), c.args), QString::fromUtf8(c.expected)) << c.fmt;
}

const QString nbsp = QString(QChar(0x00A0));

// An explicit index also moves the position for what follows: after %0:s a plain %s takes argument
// 1, giving "b a b". A star takes its number from the arguments ahead of the value, so {8, 1,
// 2.25} means width 8, one decimal, value 2.25. Rounding works on the stored double: 0.125 is an
// exact tie and goes up, whereas 2.675 is stored slightly lower and gives 2,67. For %e the
// precision counts significant digits, so 3 gives 1,23. Tests are named by index, so inserting a
// case renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTable,
    ::testing::Values(
        FormatCase{"%d", {42}, "42"},
        FormatCase{"%5d|", {42}, "   42|"},
        FormatCase{"%-5d|", {42}, "42   |"},
        FormatCase{"%.3d", {-5}, "-005"},
        FormatCase{"%d", {qint64(-9000000000LL)}, "-9000000000"},
        FormatCase{"%u", {-1}, "4294967295"},
        FormatCase{"%x", {255}, "FF"},
        FormatCase{"%.4x", {255}, "00FF"},
        FormatCase{"%x", {-1}, "FFFFFFFF"},
        FormatCase{"%s and %s", {"a", "b"}, "a and b"},
        FormatCase{"%.2s", {"abcdef"}, "ab"},
        FormatCase{"%-4s|", {"ab"}, "ab  |"},
        FormatCase{"%1:s %0:s %s", {"a", "b"}, "b a b"},
        FormatCase{"%*d", {4, 7}, "   7"},
        FormatCase{"%-*.*f|", {8, 1, 2.25}, "2,3     |"},
        FormatCase{"100%%", {}, "100%"},
        FormatCase{"%s", {QChar(u'Ž')}, "Ž"},
        FormatCase{"%f", {1.0}, "1,00"},
        FormatCase{"%.2f", {0.125}, "0,13"},
        FormatCase{"%.2f", {2.675}, "2,67"},
        FormatCase{"%.0f", {0.5}, "1"},
        FormatCase{"%.0f", {-0.5}, "-1"},
        FormatCase{"%.2f", {-0.001}, "0,00"},
        FormatCase{"%.1f", {9.96}, "10,0"},
        FormatCase{"%n", {1234567.891}, "1\u00A0234\u00A0567,89"},
        FormatCase{"%m", {1234.5}, "1\u00A0234,50 Kč"},
        FormatCase{"%m", {-3.0}, "-3,00 Kč"},
        FormatCase{"%e", {1234.5}, "1,23450000000000E+003"},
        FormatCase{"%.3e", {-0.000123456}, "-1,23E-004"},
        FormatCase{"%g", {0.1}, "0,1"},
        FormatCase{"%g", {1e20}, "1E20"},
        FormatCase{"%g", {0.0001}, "0,0001"},
        FormatCase{"%g", {0.00001}, "1E-5"},
        FormatCase{"%g", {123456.0}, "123456"},
        FormatCase{"%g", {std::numeric_limits<double>::infinity()}, "INF"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::to_string(info.index); });

TEST(Format, WrongTypedArgumentRaises)
{
    // Types are not converted into each other: a whole number is refused by %f just as a fraction
    // is by %d, and a bool does not count as a number.
    EXPECT_THROW(Format(QStringLiteral("%d"), {1.5}), EConvertError);
    EXPECT_THROW(Format(QStringLiteral("%f"), {1}), EConvertError);
    EXPECT_THROW(Format(QStringLiteral("%s"), {1}), EConvertError);
    EXPECT_THROW(Format(QStringLiteral("%d"), {true}), EConvertError);
    EXPECT_THROW(Format(QStringLiteral("%p"), {"x"}), EConvertError);
}

TEST(Format, MissingArgumentOrBadSpecifierRaises)
{
    EXPECT_THROW(Format(QStringLiteral("%s %s"), {"a"}), EConvertError);
    // The index is zero-based, so 2 points past the single argument.
    EXPECT_THROW(Format(QStringLiteral("%2:s"), {"a"}), EConvertError);
    // A lone percent sign at the end raises instead of being copied; a literal one is written %%.
    EXPECT_THROW(Format(QStringLiteral("50%"), {}), EConvertError);
    EXPECT_THROW(Format(QStringLiteral("%k"), {1}), EConvertError);
}

TEST(Format, PointerIsUpperHexOfPointerWidth)
{
    int x = 0;
    const QString s = Format(QStringLiteral("%p"), {&x});
    // Two hex digits per byte, so the text has a fixed length, 16 characters with 8-byte pointers.
    EXPECT_EQ(s.size(), int(sizeof(void*) * 2));
    EXPECT_EQ(s.toULongLong(nullptr, 16), reinterpret_cast<quintptr>(&x));
}

TEST(FloatToStr, GeneralForm)
{
    EXPECT_EQ(FloatToStr(0), "0");
    // Negative zero prints without its sign.
    EXPECT_EQ(FloatToStr(-0.0), "0");
    EXPECT_EQ(FloatToStr(1.5), "1,5");
    EXPECT_EQ(FloatToStr(-1234.5678), "-1234,5678");
    EXPECT_EQ(FloatToStr(1.0 / 3.0), "0,333333333333333");
    // Fifteen significant digits are kept, and the last one is rounded.
    EXPECT_EQ(FloatToStr(2.0 / 3.0), "0,666666666666667");
    // A whole part of 16 digits exceeds the 15 available, so the exponent form takes over; the
    // 15-digit number below is still written out.
    EXPECT_EQ(FloatToStr(1e15), "1E15");
    EXPECT_EQ(FloatToStr(999999999999999.0), "999999999999999");
    EXPECT_EQ(FloatToStr(1.5e-7), "1,5E-7");
    EXPECT_EQ(FloatToStr(std::nan("")), "NAN");
    EXPECT_EQ(FloatToStr(1.5, InvariantFormatSettings()), "1.5");
}

// Whole numbers, the values most records hold, round at the precision like
// every other number, also next to the largest one a double holds exactly.
TEST(FloatToStr, WholeNumbersRoundAtThePrecision)
{
    EXPECT_EQ(FloatToStr(7), "7");
    EXPECT_EQ(FloatToStr(-42), "-42");
    EXPECT_EQ(FloatToStr(1234567890123456.0), "1,23456789012346E15");
    // This number and the next one differ in the sixteenth digit, so both give the same text.
    EXPECT_EQ(FloatToStr(9007199254740991.0), "9,00719925474099E15");
    EXPECT_EQ(FloatToStr(9007199254740992.0), "9,00719925474099E15");
    // Rounding to 15 digits carries over to 1E15, and the form must be chosen after that carry.
    EXPECT_EQ(FloatToStr(999999999999999.5), "1E15");
    EXPECT_EQ(FloatToStrF(123456, ffNumber, 15, 2, InvariantFormatSettings()), "123,456.00");
    // Three digits round 1995 to 2000, whose four-digit whole part no longer fits the precision,
    // so the fixed form gives way to 2E3. The exponent form keeps its zeros.
    EXPECT_EQ(FloatToStrF(1995, ffFixed, 3, 0), "2E3");
    EXPECT_EQ(FloatToStrF(1995, ffExponent, 3, 0), "2,00E+3");
}

TEST(FloatToStrF, FixedSwitchesToGeneralBeyondPrecision)
{
    // The whole part has 21 digits against a precision of 15, so the two requested decimals are
    // ignored.
    EXPECT_EQ(FloatToStrF(1e20, ffFixed, 15, 2), "1E20");
    EXPECT_EQ(FloatToStrF(12345.678, ffFixed, 15, 1), "12345,7");
}

} // namespace

} // namespace formattest
