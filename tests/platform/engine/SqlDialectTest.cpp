/*
 * Checks how dialect statements are turned into SQLite SQL, partly by comparing the translated
 * text and partly by running it. SqlFixture holds a filled in-memory database and a second file;
 * its Run translates a statement, attaches that file when the translation names it, and returns
 * the rows as joined strings. TSqlTranslation carries settings into a translation and its findings
 * out: the databases to attach and the types of result columns. The parameterized suites take
 * cases from dialectcases or from lists beside them. The rest calls the LIKE match, the literal
 * routines and the tokenizer directly, without a database.
 */
#include "platform/engine/SqlDialect.h"
#include "platform/engine/SqlFunctions.h"
#include "platform/engine/SqlLiterals.h"

#include "support/TestSupport.h"
#include "DialectCases.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QStringList>

namespace sqldialecttest {

namespace {

using karbo::test::TempDir;

// A small database of streets and, in a second file, a table of styles,
// on which every statement of the dialect runs for real.
class SqlFixture
{
public:
    // Fills both stores through separate connections. The second file is closed again here and
    // joins FDb when a statement first names it, so Run also exercises the attaching.
    explicit SqlFixture(const TempDir& dir) : FOtherFile(dir.file(QStringLiteral("other.db")))
    {
        Check(sqlite3_open(":memory:", &FDb));
        // SQLite keeps application functions per connection, so they are registered on FDb itself,
        // before any translated statement is prepared on it.
        Check(RegisterDialectFunctions(FDb));
        // The order of the columns is the order of the bindings below: parameter 1 is Number,
        // parameter 7 is Flags.
        Exec("CREATE TABLE Streets(Number INTEGER, Name TEXT, PSC TEXT, Created REAL, Opened REAL, Kind INTEGER, Flags INTEGER)");
        // Times are compared with this marker by ==, so a street has to carry exactly this value
        // to be stored with NULL in Created or Opened.
        const double none = dialectcases::NoTime;
        const std::vector<dialectcases::Street> rows = dialectcases::Streets();
        sqlite3_stmt* st = nullptr;
        Check(sqlite3_prepare_v2(FDb, "INSERT INTO Streets VALUES(?,?,?,?,?,?,?)", -1, &st, nullptr));
        for (const dialectcases::Street& r : rows) {
            sqlite3_bind_int(st, 1, r.number);
            // SQLITE_STATIC tells SQLite to keep the pointer and make no copy, so the text has to
            // stay valid while the statement runs. The rows vector outlives the statement.
            sqlite3_bind_text(st, 2, r.name, -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, r.psc, -1, SQLITE_STATIC);
            r.created == none ? sqlite3_bind_null(st, 4) : sqlite3_bind_double(st, 4, r.created);
            r.opened == none ? sqlite3_bind_null(st, 5) : sqlite3_bind_double(st, 5, r.opened);
            sqlite3_bind_int(st, 6, r.kind);
            sqlite3_bind_int(st, 7, r.flags);
            EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
            // A statement must be reset before it can be bound and stepped again. Bindings survive
            // a reset, but all seven are set anew for the next street, so no value carries over.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);

        sqlite3* other = nullptr;
        Check(sqlite3_open(FOtherFile.toUtf8().constData(), &other));
        char* err = nullptr;
        // Runs two statements in one call, the CREATE TABLE up to its semicolon and then the
        // insert. The joined byte array is a temporary that lives until the call returns, so the
        // pointer into it stays valid.
        sqlite3_exec(other,
                     QByteArray(QByteArrayLiteral("CREATE TABLE Styles(Kind INTEGER, Number INTEGER, Name TEXT);") +
                                dialectcases::StylesInsert)
                         .constData(),
                     nullptr, nullptr, &err);
        // The message is streamed only when the check fails, that is when err is set, and it has
        // to be read before the next line frees it. sqlite3_free accepts null.
        EXPECT_EQ(err, nullptr) << err;
        sqlite3_free(err);
        sqlite3_close(other);
    }
    // sqlite3_close refuses with SQLITE_BUSY while a prepared statement is still open, which is
    // why Run finalizes its statement before it returns the rows.
    ~SqlFixture() { sqlite3_close(FDb); }

    // Translates and runs one statement of the dialect; the rows come back
    // with their columns joined by "|" (NULL as "null", numbers as SQLite
    // writes them).
    QStringList Run(const QString& dialect, const QString& ownDatabase = QStringLiteral("data"))
    {
        // The structure works both ways: OwnDatabase goes in, and after TranslateSql the list
        // Databases tells which other stores the statement names.
        TSqlTranslation info;
        info.OwnDatabase = ownDatabase;
        const QString sql = TranslateSql(dialect, info);
        for (const QString& db : info.Databases) {
            EXPECT_EQ(db, QStringLiteral("other"));
            // SQLite refuses to attach a second store under a name in use, and one fixture may run
            // several statements, as a case with a check query does. So the file is attached once
            // and then stays.
            if (!FAttached) {
                // The path is written as a string literal and the name as an identifier, so a
                // quote in either is doubled. Both places are filled in one pass, so a "%2" within
                // the path would not be replaced.
                Exec(QStringLiteral("ATTACH %1 AS %2").arg(SqlQuotedStr(FOtherFile), SqlQuotedIdent(db)).toUtf8());
                FAttached = true;
            }
        }
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(FDb, utf8.constData(), -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            ADD_FAILURE() << "prepare failed: " << sqlite3_errmsg(FDb) << "\n  dialect: " << dialect.toStdString()
                          << "\n  sqlite:  " << sql.toStdString();
            // On this path st is null and needs no finalizing. The marker row keeps a failed
            // statement apart from one that ran and returned no rows.
            return {QStringLiteral("<error>")};
        }
        QStringList rows;
        // Declared outside the loop so that the check after it can tell a normal end, SQLITE_DONE,
        // from an error that stopped the rows midway. A statement without rows ends at once and
        // gives an empty list.
        int step;
        while ((step = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cols;
            // The type is asked before the text, because sqlite3_column_text may convert the value
            // and the reported type is undefined after that. A row of 5 and NULL comes back as
            // "5|null".
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cols << (sqlite3_column_type(st, c) == SQLITE_NULL
                             ? QStringLiteral("null")
                             : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            rows << cols.join(u'|');
        }
        EXPECT_EQ(step, SQLITE_DONE) << sqlite3_errmsg(FDb) << " in " << sql.toStdString();
        sqlite3_finalize(st);
        return rows;
    }

    // For statements whose rows don't matter. An error fails the test but does not stop it, so the
    // caller goes on after this returns.
    void Exec(const QByteArray& sql)
    {
        char* err = nullptr;
        sqlite3_exec(FDb, sql.constData(), nullptr, nullptr, &err);
        EXPECT_EQ(err, nullptr) << err;
        sqlite3_free(err);
    }

    // ASSERT_EQ returns from the function it stands in and needs that function to be void, so it
    // cannot be used in the constructor directly. A failure here is recorded, and the constructor
    // continues with its next line.
    static void Check(int rc) { ASSERT_EQ(rc, SQLITE_OK); }

private:
    sqlite3* FDb = nullptr;
    QString FOtherFile;
    // Set by the first statement that names the second store; it belongs to FDb and is never
    // cleared.
    bool FAttached = false;
};

// The clock of the dialect's Current_* functions, pinned to a Wednesday noon.
class PinnedClock : public TScopedClock
{
public:
    PinnedClock() : TScopedClock(QDateTime(QDate(2021, 3, 10), QTime(12, 0))) {}
};

using dialectcases::DialectCase;
using dialectcases::R;

class DialectTable : public ::testing::TestWithParam<DialectCase>
{
};

// Every case gets its own clock, folder and database, so rows changed by one statement are not
// seen by the next case. Locals are destroyed in reverse order: the database is closed before its
// folder object goes.
TEST_P(DialectTable, ReturnsTheRowsOfTheDialect)
{
    const DialectCase& c = GetParam();
    PinnedClock clock;
    TempDir dir;
    SqlFixture db(dir);
    // A statement that changes data returns no rows of its own. Such a case brings a check query,
    // which runs on the same database afterwards and whose rows replace the empty first result.
    QStringList rows = db.Run(QString::fromUtf8(c.statement));
    if (c.check)
        rows = db.Run(QString::fromUtf8(c.check));
    EXPECT_EQ(rows, c.rows) << c.statement;
}


INSTANTIATE_TEST_SUITE_P(Statements, DialectTable, ::testing::ValuesIn(dialectcases::DialectCases()));

// ---- statements that must be refused -------------------------------------------

using dialectcases::RefusedCase;

class RefusedTable : public ::testing::TestWithParam<RefusedCase>
{
};

// No database is opened: the refusal has to come from the translator as an exception, before
// SQLite would see the text.
TEST_P(RefusedTable, RaisesDialectError)
{
    const RefusedCase& c = GetParam();
    TSqlTranslation info;
    const QString text = QString::fromUtf8(c.text);
    // A condition is the bare expression of a WHERE clause and has its own entry point, so each
    // case says which of the two must refuse it.
    if (c.condition)
        EXPECT_THROW(TranslateSqlCondition(text, info), ESqlDialect) << c.text;
    else
        EXPECT_THROW(TranslateSql(text, info), ESqlDialect) << c.text;
}

// Which refusals are of a second statement: what a caller that runs only
// one statement reports as a command not allowed rather than a fault.
TEST(SecondStatements, AreToldApartFromOtherFaults)
{
    // What counts is a semicolon with more statement text behind it: after a comment, inside a
    // subquery's parentheses, or after the END of a trigger.
    for (const char* text : {"SELECT 1; DROP TABLE Streets", "SELECT 1; /* x */ DELETE FROM Streets",
                             "SELECT * FROM Streets WHERE Number IN (SELECT 1; DELETE FROM Streets)",
                             "CREATE TRIGGER t AFTER DELETE ON Streets BEGIN SELECT 1; END; DELETE FROM Streets"})
        EXPECT_TRUE(SqlHoldsMoreStatements(QString::fromUtf8(text))) << text;
    // None of these holds a second statement. The semicolon ends the text, lies in a string or a
    // comment, or belongs to the trigger's body between BEGIN and END; the open string and the
    // open parenthesis are faults of another kind.
    for (const char* text : {"SELECT 1;", "SELECT ';' FROM Streets", "SELECT 1 -- ; DELETE FROM Streets",
                             "SELECT 'abc", "SELECT (1",
                             "CREATE TRIGGER t AFTER DELETE ON Streets BEGIN SELECT 1; END"})
        EXPECT_FALSE(SqlHoldsMoreStatements(QString::fromUtf8(text))) << text;
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedTable, ::testing::ValuesIn(dialectcases::RefusedCases()));

// A semicolon with nothing behind it is accepted and left out of the result, while the rest of the
// text comes through unchanged.
TEST(SqlDialect, TrailingSemicolonIsDropped)
{
    TSqlTranslation info;
    EXPECT_EQ(TranslateSql(QStringLiteral("DELETE FROM \"t\" WHERE (StreetNumber=5);"), info),
              QStringLiteral("DELETE FROM \"t\" WHERE (StreetNumber=5)"));
}

// The server finds a bare name in the database's own schema alone: a table
// in memory (the result of a user's query among them) is named with the
// memory store wherever a table is named, also before an insert's columns;
// SQLite finds it in its attached stores as it is.
TEST(SqlDialect, ATableInMemoryIsNamedWithTheMemoryStoreOnTheServer)
{
    // Translates one statement for either target with the same settings for tables in memory, so
    // the cases below differ just in Server and the text.
    const auto translated = [](bool Server, const char* Sql) {
        TSqlTranslation info;
        info.Postgres = Server;
        // The predicate sees the name without its double quotes; with them "<Sql12>" would not
        // start with an angle bracket.
        info.InMemory = [](const QString& T) { return T.startsWith(u'<') && T.endsWith(u'>'); };
        info.MemorySchema = QStringLiteral("nx$mem");
        return TranslateSql(QString::fromUtf8(Sql), info);
    };
    // For the server the name gets the schema in front and goes to lower case, <Sql12> becoming
    // <sql12>. The column list behind it and the ordinary table t stay as written.
    EXPECT_EQ(translated(true, "INSERT INTO \"<Sql12>\" (n) SELECT n FROM t"),
              QStringLiteral("INSERT INTO \"nx$mem\".\"<sql12>\" (n) SELECT n FROM t"));
    EXPECT_EQ(translated(true, "SELECT a.n FROM t JOIN \"<Sel3>\" a ON a.n = t.n"),
              QStringLiteral("SELECT a.n FROM t JOIN \"nx$mem\".\"<sel3>\" a ON a.n = t.n"));
    // The predicate would still say yes to this name, but with Postgres off neither the prefix nor
    // the lower case is applied.
    EXPECT_EQ(translated(false, "INSERT INTO \"<Sql12>\" (n) SELECT n FROM t"),
              QStringLiteral("INSERT INTO \"<Sql12>\" (n) SELECT n FROM t"));
}

// A condition is put between parentheses by its user, as the filter tests below do. A kept "-- x"
// would comment out the closing one, and the text in the block comment must not count as SQL
// either. The space left before the comments goes too.
TEST(SqlDialect, CommentsNeverReachSqlite)
{
    TSqlTranslation info;
    const QString sql = TranslateSqlCondition(QStringLiteral("Kind = 1 /* ) OR (1=1 */ -- x"), info);
    EXPECT_EQ(sql, QStringLiteral("Kind = 1"));
}

TEST(SqlDialect, ListsDatabasesToAttachOnce)
{
    TSqlTranslation info;
    // The own database is matched without regard to case: config.Users becomes main.Users and is
    // not listed for attaching.
    info.OwnDatabase = QStringLiteral("Config");
    const QString sql = TranslateSql(
        QStringLiteral("INSERT INTO Styles SELECT * FROM Grf.Styles AS s JOIN \"grf\".\"Kinds\" AS k USING (Kind), config.Users u WHERE s.Kind = 132"),
        info);
    // Grf and "grf" are one database, listed once in the spelling met first. In the text each
    // keeps its own spelling, which SQLite treats as the same name, and the bare prefix gains
    // quotes.
    EXPECT_EQ(info.Databases, QStringList{QStringLiteral("Grf")});
    EXPECT_EQ(sql, QStringLiteral("INSERT INTO Styles SELECT * FROM \"Grf\".Styles AS s JOIN \"grf\".\"Kinds\" AS k USING (Kind), main.Users u WHERE s.Kind = 132"));
}

// A dot names a database only where a table is expected. In a.Kind and b.Kind the part before it
// is a table alias, and taking it for a store would ask for an attach that cannot work.
TEST(SqlDialect, QualifiedColumnsAreNoDatabasePrefixes)
{
    TSqlTranslation info;
    TranslateSql(QStringLiteral("SELECT a.Kind FROM \"t\" AS a WHERE a.Kind IN (SELECT b.Kind FROM \"u\" b)"), info);
    EXPECT_TRUE(info.Databases.isEmpty());
}

// SQLite hands back storage classes such as integer, real and text, so a Boolean, a date or a
// DWORD can't be told from a plain number there. The translator records the type from the
// expression, to be looked up by column name and position.
TEST(SqlDialect, RecordsTheTypesSqliteLoses)
{
    TSqlTranslation info;
    TranslateSql(QStringLiteral(
                     "SELECT SYSTEM_ROW#, False AS \"Select\", Kind, CAST(MAX(RectY2-RectY1) AS DWORD) AS MaxWidth, "
                     "CAST(MIN(Version) AS WORD) AS MinVesrion, DATE '2020-01-01' AS D, Current_Timestamp-interval '1' hour T, "
                     "'a' + Name AS Label, SUBSTRING(Name FROM 1 FOR 2), Name FROM \"g\" GROUP BY Kind"),
                 info);
    EXPECT_EQ(info.ColumnType(QStringLiteral("SYSTEM_ROW#"), 0), TSqlResultType::Int32);
    EXPECT_EQ(info.ColumnType(QStringLiteral("Select"), 1), TSqlResultType::Boolean);
    // A plain column stays Unknown, since its expression says nothing about the type.
    EXPECT_EQ(info.ColumnType(QStringLiteral("Kind"), 2), TSqlResultType::Unknown);
    // The name is matched without regard to case: "maxwidth" finds the alias MaxWidth.
    EXPECT_EQ(info.ColumnType(QStringLiteral("maxwidth"), 3), TSqlResultType::DWord);
    EXPECT_EQ(info.ColumnType(QStringLiteral("MinVesrion"), 4), TSqlResultType::Word);
    EXPECT_EQ(info.ColumnType(QStringLiteral("D"), 5), TSqlResultType::Date);
    EXPECT_EQ(info.ColumnType(QStringLiteral("T"), 6), TSqlResultType::DateTime);
    EXPECT_EQ(info.ColumnType(QStringLiteral("Label"), 7), TSqlResultType::Text);
    // A column without an alias is named by SQLite after its translated text, so the lookup is
    // given "substr(Name, 1, 2)" and not the SUBSTRING form of the dialect.
    EXPECT_EQ(info.ColumnType(QStringLiteral("substr(Name, 1, 2)"), 8), TSqlResultType::Text);
    EXPECT_EQ(info.ColumnType(QStringLiteral("Name"), 9), TSqlResultType::Unknown);
}

// The star stands for an unknown number of columns, so the place of the CAST can't be counted and
// its Index is -1. The star itself makes no entry, which leaves one in the list.
TEST(SqlDialect, PositionsAfterAStarAreUnknown)
{
    TSqlTranslation info;
    TranslateSql(QStringLiteral("SELECT Source.*, CAST(Kind AS WORD) FROM \"t\" AS Source"), info);
    ASSERT_EQ(info.Columns.size(), 1);
    EXPECT_EQ(info.Columns[0].Index, -1);
    EXPECT_EQ(info.Columns[0].Type, TSqlResultType::Word);
}

// ---- values typed by a user ------------------------------------------------------

class UserValues : public ::testing::TestWithParam<const char*>
{
};

// A filter or a text search puts the user's text into a LIKE pattern through the
// quoting helper; whatever the text holds, it stays a value.
TEST_P(UserValues, StayValuesInFiltersAndSearches)
{
    const QString typed = QString::fromUtf8(GetParam());
    TempDir dir;
    SqlFixture db(dir);
    // Three ways to build a filter: a quoted pattern with wildcards on both sides, an escaped text
    // inside quotes written by hand, and a plain comparison.
    const QStringList filters = {
        QStringLiteral("\"Name\" like ") + SqlQuotedStr(u'%' + typed + u'%') + QStringLiteral(" ignore case"),
        QStringLiteral("Name like '") + SqlEscapeStr(typed) + QStringLiteral("%' ignore case"),
        QStringLiteral("Name=") + SqlQuotedStr(typed),
    };
    for (const QString& filter : filters) {
        TSqlTranslation info;
        const QString cond = TranslateSqlCondition(filter, info);
        // No street holds any of the typed texts, so the count must be 0. Had "' OR '1'='1" ended
        // its literal early, the condition would be true for all five rows.
        EXPECT_EQ(db.Run(QStringLiteral("SELECT COUNT(*) FROM Streets WHERE (") + cond + u')'), R({"0"})) << filter.toStdString();
    }
    // Counts the table once more without a filter, to show that none of the statements removed it
    // or its rows.
    EXPECT_EQ(db.Run(QStringLiteral("SELECT COUNT(*) FROM Streets")), R({"5"}));
}

INSTANTIATE_TEST_SUITE_P(Typed, UserValues,
                         ::testing::Values("x'; DROP TABLE Streets; --", "' OR '1'='1", "%' OR 1=1 --",
                                           "x') OR (1=1", "a\"b", "/* x", "*/", "Nová'--", "';", "\\'"));

// The counterpart of the test above, which a match that never finds anything would also pass. The
// pattern %o'b% is written as '%o''b%' and must find street 5.
TEST(UserValuesFound, QuotedTextStillMatches)
{
    TempDir dir;
    SqlFixture db(dir);
    TSqlTranslation info;
    const QString cond = TranslateSqlCondition(
        QStringLiteral("Name like ") + SqlQuotedStr(QStringLiteral("%o'b%")) + QStringLiteral(" ignore case"), info);
    EXPECT_EQ(db.Run(QStringLiteral("SELECT Number FROM Streets WHERE (") + cond + u')'), R({"5"}));
}

TEST(UserValuesFound, ConcatenatedTextCannotAddAStatement)
{
    // The form a careless caller would write: the translator refuses it
    // instead of running a second statement.
    TSqlTranslation info;
    // The quote after x closes the literal opened by the caller, so the semicolon and the DROP
    // stand outside it as SQL.
    const QString typed = QStringLiteral("x'; DROP TABLE Streets; --");
    EXPECT_THROW(TranslateSqlCondition(QStringLiteral("Name like '%") + typed + QStringLiteral("%' ignore case"), info),
                 ESqlDialect);
}

// ---- the LIKE match ----------------------------------------------------------

struct LikeCase
{
    // A percent sign matches any run of characters, also an empty one, and an underscore exactly
    // one. The escape character is not part of the case; the test passes "!" throughout.
    const char* pattern;
    const char* value;
    bool ignoreCase;
    bool match;
};

// Semicolons go out as commas: one would split the test's name.
void PrintTo(const LikeCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf8(c.value).replace(u';', u',').toStdString() << "\" like \""
        << QString::fromUtf8(c.pattern).replace(u';', u',').toStdString() << '"' << (c.ignoreCase ? " ignoring case" : "");
}

class LikeTable : public ::testing::TestWithParam<LikeCase>
{
};

TEST_P(LikeTable, Matches)
{
    const LikeCase& c = GetParam();
    EXPECT_EQ(SqlLikeMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.value), U'!', c.ignoreCase), c.match)
        << c.pattern << " ~ " << c.value;
}

// "%b%b%" needs two b's, so "abcab" matches and "abca" does not. In "%!%" the escaped percent is
// literal: "50%" matches, "50" does not. "%;1;%" finds 1 in ";0;1;5;" but not in ";11;". An emoji
// takes two UTF-16 units, so "_ř" matches "😀Ř" only if the underscore takes both. "@" and "`" lie
// 32 apart like "A" and "a", yet must not fold; the Kelvin sign U+212A folds to k when case is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Patterns, LikeTable,
    ::testing::Values(LikeCase{"abc", "abc", false, true}, LikeCase{"abc", "ABC", false, false},
                      LikeCase{"abc", "ABC", true, true}, LikeCase{"a%", "a", false, true},
                      LikeCase{"%", "", false, true}, LikeCase{"_", "", false, false},
                      LikeCase{"a_c", "abc", false, true}, LikeCase{"a_c", "ac", false, false},
                      LikeCase{"%b%b%", "abcab", false, true}, LikeCase{"%b%b%", "abca", false, false},
                      LikeCase{"%ž_%", "Žluťoučký", true, true}, LikeCase{"%ž_%", "Žluťoučký", false, false},
                      LikeCase{"ŠČ%", "ščřž", true, true}, LikeCase{"%!%", "50%", false, true},
                      LikeCase{"%!%", "50", false, false}, LikeCase{"a!_c", "abc", false, false},
                      LikeCase{"a!_c", "a_c", false, true}, LikeCase{"%;1;%", ";0;1;5;", false, true},
                      LikeCase{"%;1;%", ";11;", false, false}, LikeCase{"_😀_", "a😀b", false, true},
                      // Case folding touches letters only, ASCII and beyond.
                      LikeCase{"@", "`", true, false}, LikeCase{"[x]", "{X}", true, false},
                      LikeCase{"%k%", "5 \u212A", true, true}, LikeCase{"%k%", "5 \u212A", false, false},
                      LikeCase{"😀%Ř", "😀 ř", true, true}, LikeCase{"_ř", "😀Ř", true, true},
                      LikeCase{"%x", "", true, false}, LikeCase{"!%", "%", true, true}));

// ---- the literal routines ------------------------------------------------------------

TEST(SqlLiterals, DatesAndTimesInAnyLocale)
{
    const double dt = EncodeDateTime(2021, 3, 5, 14, 7, 9, 0);
    EXPECT_EQ(DateTimeToSqlStr(dt), QStringLiteral("TIMESTAMP '2021-03-05 14:07:09'"));
    EXPECT_EQ(DateToSqlStr(dt), QStringLiteral("DATE '2021-03-05'"));
    EXPECT_EQ(TimeToSqlStr(dt), QStringLiteral("TIME '14:07:09'"));
    // Day 0 of these numbers is 30 December 1899, and the whole part counts days from there.
    EXPECT_EQ(DateToSqlStr(0), QStringLiteral("DATE '1899-12-30'"));
    // A value a hair below midnight is the next day's midnight, not 23:59:60.
    EXPECT_EQ(DateTimeToSqlStr(EncodeDateTime(2021, 3, 5, 0, 0, 0, 0) - 1e-10),
              QStringLiteral("TIMESTAMP '2021-03-05 00:00:00'"));
    // In a negative value the fraction still counts forward from midnight: -1.25 is one day before
    // day 0, 29 December, plus a quarter of a day, 06:00. Rounding down to -2 would give 18:00 on
    // the 28th.
    EXPECT_EQ(DateTimeToSqlStr(-1.25), QStringLiteral("TIMESTAMP '1899-12-29 06:00:00'"));
}

TEST(SqlLiterals, LiteralsTranslateToTheStoredNumbers)
{
    const double dt = EncodeDateTime(2021, 3, 5, 14, 7, 9, 0);
    TSqlTranslation info;
    const QString sql = TranslateSql(QStringLiteral("SELECT ") + DateTimeToSqlStr(dt), info);
    // Seven characters, "SELECT ", are skipped and the rest is read as a number. It must equal dt
    // exactly, so the translated number has to carry enough digits to give back the same double.
    EXPECT_EQ(sql.mid(7).toDouble(), dt);
    // The date literal drops the time of day and leaves the whole day number, 44260.
    EXPECT_EQ(TranslateSql(QStringLiteral("SELECT ") + DateToSqlStr(dt), info), QStringLiteral("SELECT 44260"));
}

TEST(SqlLiterals, QuotingDoublesTheQuote)
{
    EXPECT_EQ(SqlQuotedStr(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    // A null string gives an empty literal, not the word NULL.
    EXPECT_EQ(SqlQuotedStr(QString()), QStringLiteral("''"));
    // SqlEscapeStr adds no outer quotes and does not take a doubled quote for one already escaped:
    // two quotes become four. Escaping the same text twice therefore changes it.
    EXPECT_EQ(SqlEscapeStr(QStringLiteral("a''b")), QStringLiteral("a''''b"));
    EXPECT_EQ(SqlQuotedIdent(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    EXPECT_EQ(StrArrayToSqlList({QStringLiteral("D1"), QStringLiteral("I'5")}), QStringLiteral("'D1','I''5'"));
    EXPECT_EQ(StrArrayToSqlList({}), QString());
}

// A limit of zero or below leaves out TOP, and the space around it remains, hence the two spaces
// after SELECT. The table name is quoted by the routine, so it is passed bare; the alias and the
// closing text go in as given.
TEST(SqlLiterals, SelectTopFromQuotesTheTableAndLeavesOutTopWithoutLimit)
{
    EXPECT_EQ(SqlSelectTopFrom(5, QStringLiteral("s"), QStringLiteral("a\"b"), QStringLiteral("WHERE x=1")),
              QStringLiteral("SELECT TOP 5 s.* FROM \"a\"\"b\" AS s WHERE x=1"));
    EXPECT_EQ(SqlSelectTopFrom(0, QStringLiteral("s"), QStringLiteral("t"), QString()),
              QStringLiteral("SELECT  s.* FROM \"t\" AS s "));
    EXPECT_EQ(SqlSelectTopFrom(-1, QStringLiteral("s"), QStringLiteral("t"), QString()),
              SqlSelectTopFrom(0, QStringLiteral("s"), QStringLiteral("t"), QString()));
}

// ---- tokens ----------------------------------------------------------------------

TEST(SqlTokenizer, LiteralsAndCommentsAreWholeTokens)
{
    const QString sql = QStringLiteral("SELECT 'it''s -- no', \"a\"\"b\" /* c; */ FROM t -- end;\nWHERE x<>1.5e3");
    const QList<TSqlToken> tokens = SqlTokenize(sql);
    QString joined;
    QStringList kinds;
    for (const TSqlToken& t : tokens) {
        joined += t.Text;
        if (t.Kind != TSqlTokenKind::Space)
            kinds << t.Text;
    }
    // The tokens joined must give the input back, spaces and comments included, so no character is
    // dropped or read twice.
    EXPECT_EQ(joined, sql);
    EXPECT_EQ(kinds, (QStringList{"SELECT", "'it''s -- no'", ",", "\"a\"\"b\"", "/* c; */", "FROM", "t", "-- end;",
                                  "WHERE", "x", "<>", "1.5e3"}));
    EXPECT_EQ(tokens[2].Kind, TSqlTokenKind::String);
    EXPECT_EQ(tokens[2].Unquoted(), QStringLiteral("it's -- no"));
    EXPECT_EQ(tokens[5].Unquoted(), QStringLiteral("a\"b"));
    // Pos counts characters from 0: SELECT and a space take 7, the string 13, the comma and a
    // space 2, which makes 22.
    EXPECT_EQ(tokens[5].Pos, 22);
}

TEST(SqlTokenizer, NamesMayHoldHashAndCzechLetters)
{
    const QList<TSqlToken> tokens = SqlTokenize(QStringLiteral("SYSTEM_ROW# Žluťák"));
    // Two names and the space between them. A "#" that ended the name would give more tokens.
    ASSERT_EQ(tokens.size(), 3);
    EXPECT_EQ(tokens[0].Text, QStringLiteral("SYSTEM_ROW#"));
    EXPECT_EQ(tokens[2].Kind, TSqlTokenKind::Ident);
}

} // namespace

namespace {

// The columns a client sees of the tables t, u and other.s.
QStringList KnownColumns(const QString& db, const QString& table)
{
    // An empty db means the statement's own database. The name t is matched without regard to
    // case, so a case may write "T" and still get its columns.
    if (db.isEmpty() && table.compare(QStringLiteral("t"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Kind"), QStringLiteral("Number")};
    if (db.isEmpty() && table == QStringLiteral("u"))
        return {QStringLiteral("Id")};
    if (db == QStringLiteral("other") && table == QStringLiteral("s"))
        return {QStringLiteral("Kind"), QStringLiteral("Name")};
    // An empty list tells the translator that the table is not known, and a star over it then
    // stays a star.
    return {};
}

struct StarCase
{
    const char* dialect;
    const char* sqlite;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it must stay beside StarCase.
// Without it a failure would show the raw bytes of the structure.
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.dialect; }

class StarTable : public ::testing::TestWithParam<StarCase>
{
};

TEST_P(StarTable, WritesOutTheColumnsOfKnownTables)
{
    TSqlTranslation info;
    // Stars are written out just because this callback is set; in ListsDatabasesToAttachOnce,
    // without it, the star comes through untouched.
    info.TableColumns = KnownColumns;
    EXPECT_EQ(TranslateSql(QString::fromUtf8(GetParam().dialect), info), QString::fromUtf8(GetParam().sqlite));
}

// One table without an alias gives bare quoted names; an alias before the star or a second table
// adds the qualifier. An INSERT without a column list gets one, and an existing list is kept. One
// unknown table leaves the whole star alone, since half a list would lose columns. The star in
// COUNT(*) names no columns, and x.* over a subquery stays while the star inside it is written
// out.
INSTANTIATE_TEST_SUITE_P(
    Stars, StarTable,
    ::testing::Values(
        StarCase{"SELECT * FROM \"t\"", "SELECT \"Kind\", \"Number\" FROM \"t\""},
        StarCase{"SELECT  Source.* FROM \"t\" AS Source WHERE Kind=1", "SELECT  \"Source\".\"Kind\", \"Source\".\"Number\" FROM \"t\" AS Source WHERE Kind=1"},
        StarCase{"INSERT INTO \"t\" SELECT * FROM \"T\" WHERE (Number in (1,2))",
                 "INSERT INTO \"t\" (\"Kind\", \"Number\") SELECT \"Kind\", \"Number\" FROM \"T\" WHERE (Number in (1,2))"},
        StarCase{"SELECT A.*, b.Id FROM t AS A LEFT JOIN u b ON (A.Kind=b.Id)",
                 "SELECT \"A\".\"Kind\", \"A\".\"Number\", b.Id FROM t AS A LEFT JOIN u b ON (A.Kind=b.Id)"},
        StarCase{"SELECT * FROM t, u", "SELECT \"t\".\"Kind\", \"t\".\"Number\", \"u\".\"Id\" FROM t, u"},
        StarCase{"SELECT * FROM other.s WHERE Kind = 132",
                 "SELECT \"Kind\", \"Name\" FROM \"other\".s WHERE Kind = 132"},
        StarCase{"INSERT INTO t VALUES (1, 2)", "INSERT INTO t (\"Kind\", \"Number\") VALUES (1, 2)"},
        StarCase{"INSERT INTO t (Kind) SELECT Id FROM u", "INSERT INTO t (Kind) SELECT Id FROM u"},
        StarCase{"SELECT * FROM unknown", "SELECT * FROM unknown"},
        StarCase{"SELECT * FROM t, unknown", "SELECT * FROM t, unknown"},
        StarCase{"SELECT x.* FROM (SELECT * FROM u) AS x", "SELECT x.* FROM (SELECT \"Id\" FROM u) AS x"},
        StarCase{"SELECT COUNT(*) FROM t", "SELECT COUNT(*) FROM t"}));

} // namespace

} // namespace sqldialecttest
