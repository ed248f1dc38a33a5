// FormatFloat with number pictures, in the Czech regional settings: decimal
// comma, thousands separated by a no-break space.
#include "kernel/base/FloatPicture.h"

#include <gtest/gtest.h>

namespace formatfloattest {

namespace {

// One picture with its value and expected text. Name also becomes part of the test's name, so it
// may hold only letters, digits and underscores and must be unique.
struct TFloatCase
{
    const char* Name;
    const char* Picture;
    double Value;
    const char16_t* Expected;
};

// Found by GoogleTest through the argument type; without it a failure would dump the struct's raw
// bytes.
void PrintTo(const TFloatCase& c, std::ostream* os) { *os << c.Name; }

class FormatFloatPictures : public testing::TestWithParam<TFloatCase>
{
};

TEST_P(FormatFloatPictures, GivesTheCzechText)
{
    const TFloatCase& c = GetParam();
    EXPECT_EQ(FormatFloat(QString::fromLatin1(c.Picture), c.Value), QString::fromUtf16(c.Expected));
}

// The value -0.125 is an exact tie and gives -0,13, so halves go away from zero. A value that
// rounds to zero loses its minus sign, and "#" before the decimal point drops the leading zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFloatPictures,
    testing::Values(TFloatCase{"WholeNumber", "#,##0.###", 12, u"12"},
                    TFloatCase{"ThreeDecimals", "#,##0.###", 0.5, u"0,5"},
                    TFloatCase{"RoundedHalfAwayFromZero", "#,##0.###", 1.2345, u"1,235"},
                    TFloatCase{"Thousands", "#,##0.###", 1234567.25, u"1\u00A0234\u00A0567,25"},
                    TFloatCase{"Negative", "#,##0.##", -0.125, u"-0,13"},
                    TFloatCase{"NegativeRoundedToZero", "#,##0.##", -0.001, u"0"},
                    TFloatCase{"Zero", "#,##0.###", 0, u"0"},
                    TFloatCase{"FixedDecimals", "0.00", 2.5, u"2,50"},
                    TFloatCase{"NoGrouping", "0.#", 12345.67, u"12345,7"},
                    TFloatCase{"NoLeadingZero", "#.##", 0.25, u",25"}),
    [](const testing::TestParamInfo<TFloatCase>& i) { return std::string(i.param.Name); });

TEST(FormatFloat, AnUnknownPictureCharacterRaises)
{
    // An exponent in the picture is rejected, as is a second decimal point below.
    EXPECT_THROW(FormatFloat(QStringLiteral("#,##0.0E+00"), 1), EConvertError);
    EXPECT_THROW(FormatFloat(QStringLiteral("0.0.0"), 1), EConvertError);
}

} // namespace

} // namespace formatfloattest
