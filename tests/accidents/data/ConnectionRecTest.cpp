// Named connections and the readers of protocol values: the built-in
// templates, finding, comparing and deleting connections in a list, the
// connection string a template gives, protocol dates and case numbers.
#include "accidents/data/ConnectionRec.h"
#include "kernel/base/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace connectionrectest {

namespace {

// ---- protocol values ----

struct TDateCase
{
    const char* Name;
    const char* Text;
    // Separates the parts of the date only; in the cases below the time is written with colons.
    char Separator;
    TDateTime Expected; // ignored when Raises
    // Set for text that has the form of a date but a value out of range, which must throw
    // EConvertError. Text with too few parts does not throw but gives 0.
    bool Raises;
};

void PrintTo(const TDateCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ProtocolDate : public testing::TestWithParam<TDateCase>
{
};

TEST_P(ProtocolDate, ReadsDateAndTimeOrFails)
{
    const TDateCase& c = GetParam();
    const QString text = QString::fromUtf8(c.Text);
    if (c.Raises) {
        EXPECT_THROW(ParseDateTimeStr(text, QLatin1Char(c.Separator)), EConvertError);
        return;
    }
    // Compared as floating-point numbers with a tolerance of a few units in the last place, so the
    // rounding of the time part does not matter.
    EXPECT_DOUBLE_EQ(ParseDateTimeStr(text, QLatin1Char(c.Separator)), c.Expected);
}

// The year may stand first or last. A time counts only with all three parts, so "05.03.2010 14:30"
// gives the bare date. Fewer than three date parts give 0, which callers have to take as no date,
// whereas month 13, day 0 and hour 25 raise an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolDate,
    testing::Values(TDateCase{"YearFirstWithTime", "2010-03-05 14:30:15", '-',
                              EncodeDateTime(2010, 3, 5, 14, 30, 15, 0), false},
                    TDateCase{"DayFirstNoTime", "05.03.2010", '.', EncodeDate(2010, 3, 5), false},
                    TDateCase{"DayFirstTimeOfTwoParts", "05.03.2010 14:30", '.', EncodeDate(2010, 3, 5), false},
                    TDateCase{"TwoPartsIsZero", "05.03", '.', 0, false},
                    TDateCase{"EmptyIsZero", "", '.', 0, false},
                    TDateCase{"MonthThirteenRaises", "31.13.2010", '.', 0, true},
                    TDateCase{"DayZeroRaises", "00.03.2010", '.', 0, true},
                    TDateCase{"HourTwentyFiveRaises", "05.03.2010 25:00:00", '.', 0, true}),
    [](const testing::TestParamInfo<TDateCase>& i) { return std::string(i.param.Name); });

struct TOrdinalCase
{
    const char* Name;
    const char* Text;
    int32_t Expected;
};

void PrintTo(const TOrdinalCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CaseOrdinal : public testing::TestWithParam<TOrdinalCase>
{
};

// The number lies between the first dash and the first slash: "A-7/8-9/10" gives 7. In "12/3-4"
// the slash comes before the dash, so nothing lies between them and the result is 0. "12A" is not
// a number and gives 0 as well, so 0 means that no case number was found.
TEST_P(CaseOrdinal, TakesTheNumberBetweenDashAndSlash)
{
    EXPECT_EQ(CaseNumberOrdinal(QString::fromUtf8(GetParam().Text)), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseOrdinal,
                         testing::Values(TOrdinalCase{"PoliceCaseNumber", "WDLO-1234/2010", 1234},
                                         TOrdinalCase{"SlashBeforeDash", "12/3-4", 0},
                                         TOrdinalCase{"NoNumber", "WDLO-12A/2010", 0},
                                         TOrdinalCase{"NoSlash", "WDLO-1234", 0},
                                         TOrdinalCase{"Empty", "", 0},
                                         TOrdinalCase{"FirstMarksCount", "A-7/8-9/10", 7}),
                         [](const testing::TestParamInfo<TOrdinalCase>& i) { return std::string(i.param.Name); });

// ---- connection strings ----

struct TBuildCase
{
    const char* Name;
    // When this is 0 or more, Template is ignored, which is why those cases leave it empty.
    int Sample; // the built-in template, or -1 for Template
    const char* Template;
    const char* Expected;
    // Cases that end after Expected get this host and the password below. The backslash in the
    // host shows that it goes into the string unchanged.
    const char* Host = "SrvPraha\\Sql";
    const char* Pass = "TaJnE";
};

void PrintTo(const TBuildCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ConnectionString : public testing::TestWithParam<TBuildCase>
{
};

TEST_P(ConnectionString, KeepsTheTemplateAsTypedAndFillsTheValues)
{
    const TBuildCase& c = GetParam();
    // The built-in template is used where a sample number is given, so these cases also pin the
    // text of the samples.
    const QString tpl = c.Sample >= 0 ? ConnStrSample(c.Sample) : QString::fromUtf8(c.Template);
    const TConnectionRec con = TConnectionRec::Create(QStringLiteral("Policie"), tpl, QStringLiteral("DbNeh"),
                                                      QStringLiteral("Tab"), QString::fromUtf8(c.Host),
                                                      QStringLiteral("Novák"), QString::fromUtf8(c.Pass));
    EXPECT_EQ(BuildConnectionString(con), QString::fromUtf8(c.Expected));
}

// Placeholders are recognised in any letter case, while %DB% is left as it stands. Blanks at both
// ends and line breaks inside are removed. A value with a semicolon or an opening brace is put in
// braces, and closing braces within it are doubled: "a;b}c" becomes {a;b}}c}, since a bare
// semicolon would end the value. Filled values are not searched again, so a host of "%PASS%" stays
// as it is and does not turn into the password.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionString,
    testing::Values(
        TBuildCase{"SqlOleDb", 0, "",
                   "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;User ID=Novák;"
                   "Password=TaJnE;Data Source=SrvPraha\\Sql;"},
        TBuildCase{"MsDaSqlDsn", 1, "", "Provider=MSDASQL.1;Persist Security Info=False;Data Source=SrvPraha\\Sql;"},
        TBuildCase{"FileDsn", 2, "", "FILE NAME=SrvPraha\\Sql;"},
        TBuildCase{"MsAccess", 3, "",
                   "Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DSN=MS Access Database;"
                   "DBQ=SrvPraha\\Sql;DefaultDir=;DriverId=25;FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;"
                   "UID=admin;\""},
        TBuildCase{"LineBreaksAndBlanksGo", -1, " \t Data Source=%host%\r\n;User=%USER%;\n ",
                   "Data Source=SrvPraha\\Sql;User=Novák;"},
        TBuildCase{"DbLeftAlone", -1, "Initial Catalog=%DB%;Pwd=%PASS%", "Initial Catalog=%DB%;Pwd=TaJnE"},
        TBuildCase{"MixedCaseDsnKept", -1, "Provider=MSDASQL.1;Data Source=ProtokolyPraha;Pwd=%Pass%",
                   "Provider=MSDASQL.1;Data Source=ProtokolyPraha;Pwd=TaJnE"},
        TBuildCase{"FilePathKept", 2, "", "FILE NAME=/home/Novak/Protokoly.dsn;", "/home/Novak/Protokoly.dsn"},
        TBuildCase{"SemicolonBraced", -1, "Pwd=%PASS%;Uid=%user%", "Pwd={a;b}}c};Uid=Novák", "x", "a;b}c"},
        TBuildCase{"OpeningBraceBraced", -1, "Pwd=%PASS%", "Pwd={{x}", "x", "{x"},
        TBuildCase{"ValueNotFilledAgain", -1, "Data Source=%HOST%;Pwd=%PASS%", "Data Source=%PASS%;Pwd=TaJnE",
                   "%PASS%"}),
    [](const testing::TestParamInfo<TBuildCase>& i) { return std::string(i.param.Name); });

TEST(ConnectionSamples, FourNamedTemplatesAndNothingBeyond)
{
    ASSERT_EQ(ConnStrSampleCount(), 4);
    EXPECT_EQ(ConnStrSampleName(1), QStringLiteral("poskytovatel: MSDASQL (uživatelské/systémové DSN)"));
    EXPECT_EQ(ConnStrSample(2), QStringLiteral("FILE NAME=%HOST%;"));
    // The two numbers just outside the valid range 0 to 3. Both functions answer them with an
    // empty string, not with an error.
    for (int i : {-1, 4}) {
        EXPECT_TRUE(ConnStrSample(i).isEmpty()) << i;
        EXPECT_TRUE(ConnStrSampleName(i).isEmpty()) << i;
    }
}

// ---- lists of connections ----

TConnectionRec Con(const char* Name, const char* Pass = "heslo")
{
    // Connections made here differ only in name and password; all other fields are fixed.
    return TConnectionRec::Create(QString::fromUtf8(Name), ConnStrSample(0), QStringLiteral("Nehody"),
                                  QStringLiteral("Protokoly"), QStringLiteral("server"), QStringLiteral("uzivatel"),
                                  QString::fromUtf8(Pass));
}

// Checks every text field of the record, as an unknown name is answered with an empty record and
// not with an error.
bool AllEmpty(const TConnectionRec& c)
{
    return c.Name.isEmpty() && c.ConStr.isEmpty() && c.Db.isEmpty() && c.Table.isEmpty() && c.Host.isEmpty()
           && c.User.isEmpty() && c.Pass.isEmpty();
}

struct TListCase
{
    const char* Name;
    // The check of the case itself. An ASSERT inside it leaves only this function, which is enough
    // because the test does nothing after calling it.
    std::function<void()> Check;
};

void PrintTo(const TListCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ConnectionList : public testing::TestWithParam<TListCase>
{
};

TEST_P(ConnectionList, Behaves)
{
    GetParam().Check();
}

// Policie and Žďár are equal except for their names, and Export has a password of its own. That
// makes Export the one connection that can be found unambiguously when names are ignored.
const TConnectionRecs cList{Con("Policie"), Con("Export", "jine"), Con("Žďár")};

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionList,
    testing::Values(
        TListCase{"NameFoundWithoutCase",
                  [] {
                      // Letter case is ignored for accented letters too, so "žĎÁR" finds the third
                      // entry.
                      EXPECT_EQ(IndexOfConnectionName(QStringLiteral("žĎÁR"), cList), 2);
                      EXPECT_EQ(IndexOfConnectionName(QStringLiteral("jiná"), cList), -1);
                  }},
        TListCase{"FindCopiesOrGivesEmpty",
                  [] {
                      EXPECT_TRUE(SameConnection(FindConnection(QStringLiteral("EXPORT"), cList), cList[1]));
                      EXPECT_TRUE(AllEmpty(FindConnection(QStringLiteral("neznámá"), cList)));
                  }},
        TListCase{"DeleteKeepsOrder",
                  [] {
                      // Deleting changes the list in place, so it works on a copy and leaves the
                      // shared list whole for the other cases.
                      TConnectionRecs l = cList;
                      DeleteConnection(QStringLiteral("export"), l);
                      ASSERT_EQ(l.size(), 2);
                      EXPECT_EQ(l[0].Name, QStringLiteral("Policie"));
                      EXPECT_EQ(l[1].Name, QStringLiteral("Žďár"));
                      // Deleting a name that is not in the list changes nothing.
                      DeleteConnection(QStringLiteral("neznámá"), l);
                      EXPECT_EQ(l.size(), 2);
                  }},
        TListCase{"IndexOfConnectionIgnoresName",
                  [] {
                      TConnectionRec other = cList[1];
                      other.Name = QStringLiteral("Jiné jméno");
                      // The host matches in another letter case, so the changed record is still
                      // found at position 1. A different database then makes it a different
                      // connection.
                      other.Host = QStringLiteral("SERVER");
                      EXPECT_EQ(IndexOfConnection(other, cList), 1);
                      other.Db = QStringLiteral("Jinde");
                      EXPECT_EQ(IndexOfConnection(other, cList), -1);
                  }},
        TListCase{"SameConnectionsDifferentPassword",
                  [] {
                      TConnectionRecs b = cList;
                      b[2].Pass = QStringLiteral("zmeneno");
                      // The active names differ only in letter case and count as equal, so it is
                      // the changed password of the third entry that makes the result false. The
                      // next line confirms this with the unchanged list.
                      EXPECT_FALSE(SameConnections(cList, b, QStringLiteral("Policie"), QStringLiteral("policie")));
                      EXPECT_TRUE(SameConnections(cList, cList, QStringLiteral("Policie"), QStringLiteral("policie")));
                  }},
        TListCase{"SameConnectionsEmptyActive",
                  [] {
                      TConnectionRecs b = cList;
                      b[2].Pass = QStringLiteral("zmeneno");
                      // The same changed password makes no difference when both active names are
                      // empty. A different list length still does, as the next case shows.
                      EXPECT_TRUE(SameConnections(cList, b, QString(), QString()));
                  }},
        TListCase{"SameConnectionsLengthOrActiveDiffer",
                  [] {
                      EXPECT_FALSE(SameConnections(cList, cList.mid(0, 2), QString(), QString()));
                      // Equal lists are not enough: the active names must match as well, apart
                      // from letter case. Two empty lists with "x" and "X" are therefore the same.
                      EXPECT_FALSE(SameConnections(cList, cList, QStringLiteral("Policie"), QStringLiteral("Export")));
                      EXPECT_TRUE(SameConnections({}, {}, QStringLiteral("x"), QStringLiteral("X")));
                  }}),
    [](const testing::TestParamInfo<TListCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace connectionrectest
