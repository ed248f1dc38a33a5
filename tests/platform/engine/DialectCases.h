/*
 * Supplies the data for table-driven tests: the rows a fixture loads, statements with the result
 * rows they must give, and texts that must be refused. The expected rows are worked out by hand
 * from the five streets and the styles, so a change to one value there can alter the answers of
 * several cases. Some cases write to the table, while later ones again count on the original five
 * streets, so each case needs freshly filled tables. The date cases also need a fixed clock. The
 * functions build their lists anew at each call and share no state.
 */
#pragma once
// The statements of the system's SQL dialect with the rows they give on a
// table of five streets (and the styles of the database "other") as each
// store's fixture makes them, and those the translator must refuse: one
// table of cases for every store. Numbers are written as SQLite writes them.
#include "kernel/base/DateTime.h"

#include <QByteArray>
#include <QStringList>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace dialectcases {

// The streets every statement runs on: Number, Name, PSC, Created, Opened
// (date-times as stored numbers; NoTime for NULL), Kind, Flags.
struct Street
{
    int number;
    // The names carry accents, mixed case and an apostrophe on purpose: lengths and positions
    // count characters, not UTF-8 bytes, so the blank in street 2's name is at 8.
    const char* name;
    // Text, not a number, so that + joins its pieces: '110' + ' ' + '00' gives "110 00", while
    // Number + Kind for street 4 adds up to 7.
    const char* psc;
    // Days counted from 1899-12-30, with the time of day as the fraction: 2021-03-09 is 44264.0
    // and 12:00 is 0.5. The field opened holds a time alone, so it is encoded on day zero and
    // compares directly with a TIME literal.
    double created, opened;
    // Flags serves integer division as well as truth values: 5/4 and 4/4 both give 1, so
    // mod(Flags/4, 2) = 1 finds streets 1 and 3, and a Flags of 1 equals True.
    int kind, flags;
};
// As a stored number, -1 would be a real day before day zero, so the fixture has to write NULL
// instead. Otherwise street 5 would satisfy Opened<=TIME '08:30:00', where only streets 1 and 4
// are expected.
inline constexpr double NoTime = -1;
inline std::vector<Street> Streets()
{
    // Several values sit on the edge of a case. Streets 1 and 4 share a PSC with kinds 1 and 3, so
    // the update with an alias raises street 1 to kind 3. "O'Brienova" has exactly 10 characters,
    // so Char_Length > 10 leaves only street 2. Street 3 was created at exactly 06:00, which tests
    // an inclusive bound.
    return {
        {1, "Nová", "11000", EncodeDateTime(2021, 3, 5, 14, 7, 9, 0), EncodeDateTime(1899, 12, 30, 8, 30, 0, 0), 1, 5},
        {2, "nábřeží Kapitána Jaroše", "17000", EncodeDateTime(2021, 3, 9, 0, 0, 0, 0), EncodeDateTime(1899, 12, 30, 12, 0, 0, 0), 2, 2},
        {3, "Čechova", "60200", EncodeDateTime(2021, 3, 10, 6, 0, 0, 0), EncodeDateTime(1899, 12, 30, 18, 15, 0, 0), 1, 4},
        {4, "ŽELEZNÁ", "11000", EncodeDateTime(2020, 12, 31, 23, 59, 59, 0), EncodeDateTime(1899, 12, 30, 6, 0, 0, 0), 3, 0},
        {5, "O'Brienova", "25001", NoTime, NoTime, 2, 1},
    };
}
// The rows of the table Styles (Kind, Number, Name) of the database "other".
inline const QByteArray StylesInsert =
    "INSERT INTO Styles VALUES(132, 1, 'Plná'), (132, 2, 'Čárkovaná'), (132, 0, 'Žádná'), (7, 3, 'Jiná');";

// One statement with its expected outcome. A statement that changes data gives no rows to compare,
// so it carries a second query that reads the table back.
struct DialectCase
{
    const char* name;
    const char* statement;  // in the system's dialect
    const char* check;      // a query whose rows are compared instead (after the statement), or nullptr
    // One string for each row, its fields joined by '|', in the order the query returns them; an
    // empty list means that the statement must run and find nothing. The order counts, so every
    // case that expects more than one row sorts its result.
    QStringList rows;
};

// GoogleTest finds this overload through the namespace of its argument, so it must stay beside the
// struct. A failing case is then reported by its name and not as a dump of bytes.
inline void PrintTo(const DialectCase& c, std::ostream* os) { *os << c.name; }

// Decodes the literals as UTF-8 explicitly, so that accented names compare equal to the text read
// from the store. An empty list gives an empty result.
inline QStringList R(std::initializer_list<const char*> rows)
{
    QStringList out;
    for (const char* r : rows)
        out << QString::fromUtf8(r);
    return out;
}

// The cases with Current_Date, Current_Time and Current_Timestamp hold only when the clock stands
// at 2021-03-10 12:00, that is 44265.5. Taking '0 6' day to hour from it gives 44265.25, or 06:00,
// which street 3 just meets. Current_Date plus 0 days minus 4 days is the midnight that begins
// 2021-03-06, which leaves streets 1 and 4; street 5 drops out because its NULL compares as
// neither true nor false.
inline std::vector<DialectCase> DialectCases()
{
    // LIKE heeds case, accented letters included, unless IGNORE CASE follows: 'nov%' alone finds
    // nothing, with it "Nová". SYSTEM_ROW# numbers the rows of the result, so with Number
    // descending street 3 gets 1. In the join, style 0 has no street and falls out, while style 3
    // of kind 7 stays because the join looks at Number alone. A semicolon at the very end is
    // accepted, as in the insert from other.Styles; semicolons and comment marks inside a literal
    // are plain text.
    return {
        {"Top", "SELECT TOP 2 Number FROM \"Streets\" ORDER BY Number", nullptr, R({"1", "2"})},
        {"TopWithoutBlanks", "SELECT  TOP 1 Source.* FROM \"Streets\" AS Source WHERE Kind=2", nullptr,
                    R({"2|nábřeží Kapitána Jaroše|17000|44264.0|0.5|2|2"})},
        {"TopInSubquery",
                    "SELECT Number FROM Streets WHERE Number IN (SELECT TOP 1 Number FROM Streets ORDER BY Number DESC)",
                    nullptr, R({"5"})},
        {"LikeIgnoreCase", "SELECT Number FROM \"Streets\" WHERE Name LIKE 'nov%' IGNORE CASE", nullptr, R({"1"})},
        {"LikeStaysCaseSensitive", "SELECT Number FROM Streets WHERE Name LIKE 'nov%'", nullptr, R({})},
        {"LikeIgnoreCaseUnicode", "SELECT Number FROM Streets WHERE \"Name\" like '%železn%' ignore case",
                    nullptr, R({"4"})},
        {"LikeCaseSensitiveUnicode", "SELECT Number FROM Streets WHERE Name like 'Č%'", nullptr, R({"3"})},
        {"NotOfLikeIgnoreCase",
                    "SELECT Number FROM Streets WHERE not(Streets.Name like 'č%' ignore case) ORDER BY Number", nullptr,
                    R({"1", "2", "4", "5"})},
        {"NotLikeIgnoreCase", "SELECT Number FROM Streets WHERE Name NOT LIKE 'č%' IGNORE CASE ORDER BY Number",
                    nullptr, R({"1", "2", "4", "5"})},
        {"LikeIgnoreCaseInAnd",
                    "SELECT Number FROM Streets WHERE Name like 'N%' ignore case AND Kind = 2", nullptr, R({"2"})},
        {"LikeEscape", "SELECT Number FROM Streets WHERE Name || '%' LIKE '%á!%' ESCAPE '!' IGNORE CASE ORDER BY Number",
                    nullptr, R({"1", "4"})},
        {"TimestampLiteral",
                    "SELECT Number FROM Streets WHERE Created >= TIMESTAMP '2021-03-05 14:07:09' ORDER BY Number", nullptr,
                    R({"1", "2", "3"})},
        {"TimestampEquals", "SELECT Number FROM Streets WHERE (Created = TIMESTAMP '2021-03-05 14:07:09')",
                    nullptr, R({"1"})},
        {"DateLiteral", "SELECT Number FROM Streets WHERE Created>=DATE '2021-03-09' ORDER BY Number", nullptr,
                    R({"2", "3"})},
        {"TimeLiteral", "SELECT Number FROM Streets WHERE Opened<=TIME '08:30:00' ORDER BY Number", nullptr,
                    R({"1", "4"})},
        {"CurrentDateMinusDays",
                    "SELECT Number FROM Streets WHERE Created>=Current_Date-interval '1' day ORDER BY Number", nullptr,
                    R({"2", "3"})},
        {"CurrentDatePlusDays", "SELECT Number FROM Streets WHERE Created<=Current_Date+interval '0' day-interval '4' day ORDER BY Number",
                    nullptr, R({"1", "4"})},
        {"CurrentTimeHours",
                    "SELECT Number FROM Streets WHERE Opened>=Current_Time-interval '1' hour ORDER BY Number", nullptr,
                    R({"2", "3"})},
        {"CurrentTimestampDayToHour",
                    "SELECT Number FROM Streets WHERE Created>=Current_Timestamp-interval '0 6' day to hour", nullptr,
                    R({"3"})},
        {"CurrentDateValue", "SELECT Current_Date, Current_Timestamp", nullptr, R({"44265.0|44265.5"})},
        {"CastToUnsigned",
                    "SELECT CAST(MAX(Number) AS DWORD) AS M, CAST(MIN(Kind) AS WORD) AS K, CAST(COUNT(Kind) AS BIGINT) AS C FROM Streets",
                    nullptr, R({"5|1|5"})},
        {"SystemRow", "SELECT SYSTEM_ROW#, Name FROM Streets WHERE Kind = 1 ORDER BY Number DESC", nullptr,
                    R({"1|Čechova", "2|Nová"})},
        {"SystemRowWithSelect", "SELECT SYSTEM_ROW#, False AS \"Select\", Number FROM Streets WHERE Kind = 3",
                    nullptr, R({"1|0|4"})},
        {"SubstringFromFor",
                    "SELECT Number FROM Streets WHERE SUBSTRING(PSC FROM 1 FOR 3) = '110' ORDER BY Number", nullptr,
                    R({"1", "4"})},
        {"SubstringFrom", "SELECT SubString(PSC FROM 3) FROM Streets WHERE Number = 3", nullptr, R({"200"})},
        {"StringPlusJoins",
                    "UPDATE \"Streets\" SET PSC = SUBSTRING(PSC FROM 1 FOR 3) +' '+ SUBSTRING(PSC FROM 4 FOR 2)",
                    "SELECT PSC FROM Streets ORDER BY Number", R({"110 00", "170 00", "602 00", "110 00", "250 01"})},
        {"NumberPlusAdds", "SELECT Number + Kind FROM Streets WHERE Number = 4", nullptr, R({"7"})},
        {"Position", "SELECT POSITION(' 'IN Name) FROM Streets WHERE Number = 2", nullptr, R({"8"})},
        {"PositionInSubstring",
                    "UPDATE \"Streets\" SET PSC = SUBSTRING(Name FROM POSITION(' 'IN Name)+1) WHERE Number = 2",
                    "SELECT PSC FROM Streets WHERE Number = 2", R({"Kapitána Jaroše"})},
        {"CharLength", "SELECT Number FROM Streets WHERE Char_Length(\"Name\") > 10", nullptr, R({"2"})},
        {"ModIsInteger", "SELECT Number FROM Streets WHERE mod(Flags/4 , 2) = 1 ORDER BY Number", nullptr,
                    R({"1", "3"})},
        {"UpdateWithAlias",
                    "UPDATE \"Streets\" as a SET a.Kind=(SELECT MAX(b.Kind) FROM \"Streets\" as b WHERE (a.PSC=b.PSC)), a.Flags = 9 WHERE a.Number = 1",
                    "SELECT Kind, Flags FROM Streets WHERE Number = 1", R({"3|9"})},
        {"DatabasePrefix", "SELECT Name FROM \"other\".\"Styles\" WHERE Kind = 132 ORDER BY Number", nullptr,
                    R({"Žádná", "Plná", "Čárkovaná"})},
        {"DatabasePrefixInInsert",
                    "INSERT INTO Streets (Number, Name) SELECT Number + 100, Name FROM other.Styles WHERE (Kind = 132) and (Number > 0);",
                    "SELECT Number, Name FROM Streets WHERE Number > 100 ORDER BY Number", R({"101|Plná", "102|Čárkovaná"})},
        {"DatabasePrefixInJoin",
                    "SELECT T1.Number, T2.Name FROM \"Streets\" AS T1 JOIN other.\"Styles\" AS T2 ON (T1.Number = T2.Number) ORDER BY T1.Number",
                    nullptr, R({"1|Plná", "2|Čárkovaná", "3|Jiná"})},
        {"OwnDatabasePrefix", "SELECT COUNT(*) FROM \"data\".\"Streets\"", nullptr, R({"5"})},
        {"BareRand", "UPDATE Streets SET Flags=Rand*65535",
                    "SELECT COUNT(*) FROM Streets WHERE (Flags >= 0) AND (Flags < 65535)", R({"5"})},
        {"QuoteInLiteral", "SELECT Number FROM Streets WHERE Name = 'O''Brienova'", nullptr, R({"5"})},
        {"SeparatorsInLiteral", "SELECT COUNT(*) FROM Streets WHERE Name = 'a;--b /* c'", nullptr, R({"0"})},
        {"CommentIsNoStatement", "SELECT Number FROM Streets -- ; DROP TABLE Streets\nWHERE Number = 1", nullptr,
                    R({"1"})},
        {"UnicodeUpper", "SELECT upper(Name), lower(Name) FROM Streets WHERE Number = 3", nullptr,
                    R({"ČECHOVA|čechova"})},
        {"LiteralPlusColumn", "SELECT 'č' + Name FROM Streets WHERE Number = 3", nullptr, R({"čČechova"})},
        {"BooleanWords", "UPDATE \"Streets\" SET Flags = True WHERE Kind = 3",
                    "SELECT Number FROM Streets WHERE Flags = True ORDER BY Number", R({"4", "5"})},
        {"DeleteFrom", "DELETE FROM \"Streets\" WHERE (Kind=2)and(Number=5)", "SELECT COUNT(*) FROM Streets",
                    R({"4"})},
        {"InList", "SELECT Number FROM Streets WHERE (Number in (1,3,5)) ORDER BY Number", nullptr,
                    R({"1", "3", "5"})},
        {"GroupByDistinct", "SELECT DISTINCT(Kind) FROM Streets ORDER BY Kind", nullptr, R({"1", "2", "3"})}};
}

struct RefusedCase
{
    const char* name;
    const char* text;
    // True when the text is a bare condition, as would follow WHERE, and false when it is a whole
    // statement.
    bool condition;
};

inline void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// These cases have no expected rows, since the text must be turned down before anything runs.
inline std::vector<RefusedCase> RefusedCases()
{
    // A semicolon is refused once a further statement follows it, even after a comment or inside
    // parentheses. Those within a trigger's BEGIN and END belong to the trigger, so there the
    // missing END or the text after it is the error. Literals are checked for value as well as
    // form: 30 February, hour 25 and the reversed unit hour to day all fail. In the last condition
    // the doubled quote stands for one quote character, so the string never ends. The condition
    // with OR has balanced counts but closes a parenthesis it never opened.
    return {{"TwoStatements", "SELECT 1; DROP TABLE Streets", false},
                      {"TwoStatementsAfterComment", "SELECT 1; /* x */ DELETE FROM Streets", false},
                      {"SemicolonInParentheses", "SELECT * FROM Streets WHERE Number IN (SELECT 1; DELETE FROM Streets)", false},
                      {"StatementAfterTrigger", "CREATE TRIGGER t AFTER DELETE ON Streets BEGIN SELECT 1; END; DELETE FROM Streets", false},
                      {"TriggerWithoutEnd", "CREATE TRIGGER t AFTER DELETE ON Streets BEGIN SELECT 1;", false},
                      {"Empty", "  -- nothing\n", false},
                      {"UnterminatedString", "SELECT 'abc", false},
                      {"UnterminatedName", "SELECT \"abc FROM t", false},
                      {"UnterminatedComment", "SELECT 1 /* abc", false},
                      {"OpenParenthesis", "SELECT (1", false},
                      {"ExtraParenthesis", "SELECT 1)", false},
                      {"BadDate", "SELECT DATE '2021-02-30'", false},
                      {"BadTimestamp", "SELECT TIMESTAMP '2021-02-03 25:00:00'", false},
                      {"BadInterval", "SELECT Current_Date - interval 'x' day", false},
                      {"BadIntervalUnit", "SELECT Current_Date - interval '1 2' hour to day", false},
                      {"ConditionWithSemicolon", "Name = 'x'; DROP TABLE Streets", true},
                      {"ConditionClosingParenthesis", "Name = 'x') OR (1=1", true},
                      {"ConditionUnterminated", "Name like '%x'' ignore case", true}};
}

} // namespace dialectcases
