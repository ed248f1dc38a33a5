// dBase field names made from the names of longer fields.
#include "kernel/base/DbfName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace dbfnametest {

namespace {

struct TDbfNameCase
{
    const char* Name;
    // Matters only for names longer than ten characters, where it replaces the end of the name.
    int Index;
    const char* Expected;
};
void PrintTo(const TDbfNameCase& c, std::ostream* os) { *os << c.Name << " at " << c.Index; }

class DbfName : public testing::TestWithParam<TDbfNameCase>
{
};

TEST_P(DbfName, IsUpperCaseAndAtMostTenCharacters)
{
    const TDbfNameCase& c = GetParam();
    const QString name = MakeDbfName(QString::fromUtf8(c.Name), c.Index);
    EXPECT_EQ(name, QString::fromUtf8(c.Expected));
    EXPECT_LE(name.size(), 10);
}

// The index has at least two digits, and the name is cut to fit before it: index 3 leaves eight
// characters, 123 leaves seven. "DesetZnaku" has exactly ten and keeps them all, without its
// index. Accented letters count as one character each, though they take two bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbfName,
    testing::Values(TDbfNameCase{"VELMI_DLOUHY", 3, "VELMI_DL03"}, TDbfNameCase{"velmi_dlouhe_jmeno", 3, "VELMI_DL03"},
                    TDbfNameCase{"KRATKY", 3, "KRATKY"}, TDbfNameCase{"x", 0, "X"},
                    TDbfNameCase{"PresneDeset", 12, "PRESNEDE12"}, TDbfNameCase{"DesetZnaku", 7, "DESETZNAKU"},
                    TDbfNameCase{"Délka_úseku_m", 45, "DÉLKA_ÚS45"}, TDbfNameCase{"SLOUPEC_CISLO", 123, "SLOUPEC123"},
                    TDbfNameCase{"", 1, ""}),
    [](const testing::TestParamInfo<TDbfNameCase>& i) { return "Case" + std::to_string(i.index); });

} // namespace

} // namespace dbfnametest
