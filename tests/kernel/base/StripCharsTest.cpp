// Bytes left out of an 8-bit text.
#include "kernel/base/StripChars.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace stripcharstest {

namespace {

// One table row; Name also ends the generated test's name, so it must be unique and hold just
// letters, digits or underscores.
struct StripCase
{
    const char* Name;
    QByteArray Text;
    QByteArray Chars;
    QByteArray Expected;
};

// gtest finds this through the argument's namespace and prints the name instead of raw bytes.
void PrintTo(const StripCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class StripCharsTable : public testing::TestWithParam<StripCase>
{
};

TEST_P(StripCharsTable, LeavesOutEveryByteOfTheSet)
{
    EXPECT_EQ(StripChars(GetParam().Text, GetParam().Chars), GetParam().Expected);
}

// HighBytesAndZero gives explicit lengths because a plain literal would end at its zero byte. Its
// literals break after \xe8, as the escape would otherwise take the following a as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, StripCharsTable,
    testing::Values(StripCase{"LineBreaks", "a\r\nb\nc\r", "\r\n", "abc"},
                    StripCase{"NothingToStrip", "abc", "xy", "abc"},
                    StripCase{"EmptySet", "a b", "", "a b"},
                    StripCase{"EmptyText", "", "ab", ""},
                    StripCase{"EverythingStripped", "aaa", "a", ""},
                    StripCase{"HighBytesAndZero", QByteArray("\xe8" "a\0b\x9a", 5), QByteArray("\0\x9a", 2),
                              "\xe8" "ab"}),
    [](const testing::TestParamInfo<StripCase>& Info) { return std::string(Info.param.Name); });

} // namespace

} // namespace stripcharstest
