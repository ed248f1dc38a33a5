/*
 * Checks plain records for companies and users: how address and stamp lines are joined from
 * optional parts, and what a reset or an empty record contains. The street rule runs over a table
 * in which one StreetCase is one test; the other tests fill or compare records directly.
 */
#include "kernel/base/UserRecords.h"

#include <gtest/gtest.h>

namespace userrecordstest {

namespace {

struct StreetCase
{
    const char16_t* street;
    const char16_t* descriptive;
    const char16_t* orientation;
    const char16_t* expected;
};

// GoogleTest picks this overload up by argument-dependent lookup and shows the expected text in
// place of the struct's raw bytes.
void PrintTo(const StreetCase& c, std::ostream* os) { *os << '"' << QString::fromUtf16(c.expected).toStdString() << '"'; }

class CompanyFullStreet : public testing::TestWithParam<StreetCase>
{
};

TEST_P(CompanyFullStreet, JoinsTheNumbers)
{
    TCompanyRec c;
    c.Street = QString::fromUtf16(GetParam().street);
    c.DescriptiveNumber = QString::fromUtf16(GetParam().descriptive);
    c.OrientationNumber = QString::fromUtf16(GetParam().orientation);
    // A slash joins the numbers when both are given, and a single number stands alone. Without a
    // street the result is empty even if numbers are present.
    EXPECT_EQ(c.FullStreet(), QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, CompanyFullStreet,
                         testing::Values(StreetCase{u"Dlouhá", u"12", u"3a", u"Dlouhá 12/3a"},
                                         StreetCase{u"Dlouhá", u"", u"3a", u"Dlouhá 3a"},
                                         StreetCase{u"Dlouhá", u"12", u"", u"Dlouhá 12"},
                                         StreetCase{u"Dlouhá", u"", u"", u"Dlouhá"},
                                         StreetCase{u"", u"12", u"3a", u""}));

TEST(CompanyRec, InitClearsEverythingElse)
{
    TCompanyRec c;
    c.Name = QStringLiteral("Firma s.r.o.");
    c.Active = true;
    c.Type = TCompanyType::ctPO;
    c.Birthday = 3;
    c.Bank.AccountNumber = QStringLiteral("123");
    c.History.UpdateUser = 5;
    c.Init(QStringLiteral("Dodavatelé"), 77);
    TCompanyRec expected;
    expected.CodeBookName = QStringLiteral("Dodavatelé");
    expected.Id = 77;
    // Comparing with a fresh record that has just the name and Id set also covers the nested Bank
    // and History, so a value left over from before Init fails here.
    EXPECT_EQ(c, expected);
    EXPECT_EQ(c.Type, TCompanyType::ctNone);
    EXPECT_EQ(CompanyTypeNames[size_t(TCompanyType::ctOSVC)], QStringLiteral("Fyzická osoba-OSVČ"));
}

TEST(CompanyRec, StampLines)
{
    QStringList lines;
    // An empty value adds no line, whatever the label; an empty label leaves out the colon too.
    AddStampLine(QStringLiteral("IČ"), QString(), lines);
    EXPECT_TRUE(lines.isEmpty());
    AddStampLine(QStringLiteral("IČ"), QStringLiteral("12345678"), lines);
    AddStampLine(QString(), QStringLiteral("Praha"), lines);
    EXPECT_EQ(lines, QStringList({QStringLiteral("IČ: 12345678"), QStringLiteral("Praha")}));
}

TEST(UserRecords, KindNamesAndEmptyRecords)
{
    EXPECT_EQ(UserInfoKindNames[uikOwner], QStringLiteral("Firma"));
    EXPECT_EQ(UserInfoKindGenitives[uikOperator], QStringLiteral("operátora"));
    EXPECT_EQ(EmptyUserRec, TUserRec());
    EXPECT_EQ(EmptyUserInfoRec.ID, 0u);
    EXPECT_TRUE(EmptyUserRec.Common.LoginName.isEmpty());
    EXPECT_TRUE(EmptyUserRec.Common.Properties.AppPlatforms.IsEmpty());
}

} // namespace

} // namespace userrecordstest
