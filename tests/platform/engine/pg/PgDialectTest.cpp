// The system's SQL dialect on the database server: the same table of
// statements as on the embedded store, run for real on PostgreSQL with the
// same rows, the same refusals, and the forms that only the server needs.
#include "platform/engine/DialectCases.h"
#include "platform/engine/SqlDialect.h"
#include "platform/engine/SqlLiterals.h"
#include "tests/platform/engine/pg/PgBackends.h"

#include <cmath>

namespace karbo::test::pgdialecttest {
using namespace karbo::test::pgbackends;

// A value as SQLite writes it in text, so that the rows compare with the
// embedded store's: NULL as "null", a whole real number with ".0".
QString SqliteText(const TnxValue& v)
{
    if (v.IsNull())
        return QStringLiteral("null");
    if (v.IsFloat()) {
        const double d = v.AsFloat();
        // A whole number below 1e15 keeps one decimal, so 3 gives "3.0"; 2.5 goes on to the
        // shortest form of up to 15 digits and stays "2.5".
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(d, 'f', 1);
        return QString::number(d, 'g', 15);
    }
    // Bytes compare as lowercase hex without the X'' around them: the two bytes 0x41 0x42 give
    // "4142".
    if (v.IsBytes())
        return QString::fromLatin1(v.BytesRef().toHex());
    return v.AsText();
}

// The streets in the alias "data" and the styles in the alias "other" of the
// fixture's server, made as the engine makes tables (names folded).
class TServerStreets
{
public:
    TServerStreets()
    {
        // This connection stays open for Run, while the one to "other" closes with the
        // constructor; its table is reached later by attaching that store.
        FDb = FStores.Open(QStringLiteral("data"));
        auto other = FStores.Open(QStringLiteral("other"));
        RunSql(*other, QStringLiteral("CREATE TABLE styles (kind bigint, number bigint, name text)"));
        // This text goes to the server without TranslateSql, so the table's name is put here into
        // the spelling used by the CREATE above.
        RunSql(*other, QString::fromUtf8(dialectcases::StylesInsert).replace(QStringLiteral("Styles"), QStringLiteral("styles")));
        RunSql(*FDb, QStringLiteral("CREATE TABLE streets (number bigint, name text, psc text, created double precision,"
                                    " opened double precision, kind bigint, flags bigint)"));
        // NoTime marks a street without that time and has to become NULL, or it would be stored as
        // a real number and IS NULL would miss it.
        auto time = [](double t) { return t == dialectcases::NoTime ? TnxValue() : TnxValue::Float(t); };
        for (const dialectcases::Street& r : dialectcases::Streets())
            RunSql(*FDb, QStringLiteral("INSERT INTO streets VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                   {TnxValue::Int(r.number), TnxValue::Text(QString::fromUtf8(r.name)),
                    TnxValue::Text(QString::fromUtf8(r.psc)), time(r.created), time(r.opened), TnxValue::Int(r.kind),
                    TnxValue::Int(r.flags)});
    }
    IBackendConnection& Db() { return *FDb; }
    // Translates one statement for the server and runs it; the rows with
    // their columns joined by "|".
    QStringList Run(const QString& dialect)
    {
        // Made anew for each statement, because Databases is read back after the translation to
        // learn which stores the statement needs.
        TSqlTranslation info;
        info.Postgres = true;
        info.OwnDatabase = QStringLiteral("data");
        QString sql;
        try {
            sql = TranslateSql(dialect, info);
        } catch (const ESqlDialect& e) {
            // ADD_FAILURE lets the function go on to return a value, which a fatal assertion could
            // not do here. The marker row then stands in the comparison in place of an empty
            // result, which a case could expect.
            ADD_FAILURE() << "refused: " << e.Message().toStdString() << "\n  dialect: " << dialect.toStdString();
            return {QStringLiteral("<refused>")};
        }
        // The translated text may name tables of another store, so the stores are attached before
        // it runs. StoreRef turns the alias into the prefixed schema name. A case with a check
        // calls Run twice on one connection, so the same alias can come here again.
        for (const QString& db : info.Databases)
            FDb->AttachStore(db, FStores.StoreRef(db));
        QStringList rows;
        try {
            for (const TnxValues& row : Rows(*FDb, sql)) {
                QStringList cols;
                for (const TnxValue& v : row)
                    cols << SqliteText(v);
                // Rows keep the server's order and are not sorted, so the comparison depends on
                // order too.
                rows << cols.join(u'|');
            }
        } catch (const EEngineError& e) {
            ADD_FAILURE() << "failed: " << e.Message().toStdString() << "\n  dialect: " << dialect.toStdString()
                          << "\n  server:  " << sql.toStdString();
            return {QStringLiteral("<error>")};
        }
        return rows;
    }

private:
    // Declared before FDb, so that the connection is destroyed first and the stores it was opened
    // from after it.
    TStores FStores{bkPostgres};
    std::unique_ptr<IBackendConnection> FDb;
};

// Fixes the program's time at noon on 10 March 2021, so that expected rows with dates hold on any
// day. Tests create it before they translate, since the server's text takes its clock values at
// translation.
class PinnedClock : public TScopedClock
{
public:
    PinnedClock() : TScopedClock(QDateTime(QDate(2021, 3, 10), QTime(12, 0))) {}
};

class PgDialectTable : public ::testing::TestWithParam<dialectcases::DialectCase>
{
protected:
    // The server is required here, ahead of the test body, because TServerStreets connects in its
    // constructor.
    void SetUp() override { KARBO_REQUIRE_PG(); }
};

TEST_P(PgDialectTable, ReturnsTheRowsOfTheDialect)
{
    const dialectcases::DialectCase& c = GetParam();
    PinnedClock clock;
    // Tables of its own for each case, so a statement that writes cannot change the rows another
    // case sees.
    TServerStreets db;
    QStringList rows = db.Run(QString::fromUtf8(c.statement));
    // The first statement then counts only for its effect, and the check's rows replace its own;
    // both run on the same connection.
    if (c.check)
        rows = db.Run(QString::fromUtf8(c.check));
    EXPECT_EQ(rows, c.rows) << c.statement;
}

INSTANTIATE_TEST_SUITE_P(Statements, PgDialectTable, ::testing::ValuesIn(dialectcases::DialectCases()));

// Needs no server, and so has no SetUp: the refusal comes from the translation, before anything
// would be sent.
class PgRefusedTable : public ::testing::TestWithParam<dialectcases::RefusedCase>
{
};

TEST_P(PgRefusedTable, RaisesDialectError)
{
    const dialectcases::RefusedCase& c = GetParam();
    TSqlTranslation info;
    info.Postgres = true;
    const QString text = QString::fromUtf8(c.text);
    // A condition is translated by its own entry point, as a bare expression and not a whole
    // statement.
    if (c.condition)
        EXPECT_THROW(TranslateSqlCondition(text, info), ESqlDialect) << c.text;
    else
        EXPECT_THROW(TranslateSql(text, info), ESqlDialect) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Refused, PgRefusedTable, ::testing::ValuesIn(dialectcases::RefusedCases()));

// What SQLite takes that the server would not, or would take otherwise:
// each statement runs on the server and gives SQLite's rows.
struct TServerFormCase
{
    const char* Name;
    const char* Statement;
    const char* Check;  // compared instead, after the statement; or nullptr
    QStringList Rows;
};
// GoogleTest finds this by the argument's namespace and shows the case's name instead of the raw
// bytes of the struct.
void PrintTo(const TServerFormCase& c, std::ostream* os) { *os << c.Name; }

class PgServerForms : public ::testing::TestWithParam<TServerFormCase>
{
protected:
    void SetUp() override { KARBO_REQUIRE_PG(); }
};

TEST_P(PgServerForms, GiveTheRowsOfTheEmbeddedStore)
{
    const TServerFormCase& c = GetParam();
    PinnedClock clock;
    TServerStreets db;
    QStringList rows = db.Run(QString::fromUtf8(c.Statement));
    if (c.Check)
        rows = db.Run(QString::fromUtf8(c.Check));
    EXPECT_EQ(rows, c.Rows) << c.Statement;
}

using dialectcases::R;
// Several rows differ from what PostgreSQL gives by itself. Its cast rounds 2.7 to 3, where 2 is
// expected; its mod(7.9, 3) is 1.9, where cutting to 7 first leaves 1. 4294967295 is beyond its
// 32-bit integer, and it does not compare a bigint with a boolean. Quoted names keep their case
// there, so "STREETS" would miss the table streets. In SubstringOfANumber, 3 * 100 is read as the
// text "300", whose second character is "0".
INSTANTIATE_TEST_SUITE_P(
    Forms, PgServerForms,
    ::testing::Values(
        TServerFormCase{"QuotedNameInOtherCase", "SELECT \"NUMBER\" FROM \"STREETS\" WHERE \"Kind\" = 3", nullptr, R({"4"})},
        TServerFormCase{"Brackets", "SELECT [Number] FROM [Streets] WHERE [Kind] = 3", nullptr, R({"4"})},
        TServerFormCase{"Backticks", "SELECT `Number` FROM `Streets` WHERE `Kind` = 3", nullptr, R({"4"})},
        TServerFormCase{"TableAsString", "SELECT COUNT(*) FROM 'Streets'", nullptr, R({"5"})},
        TServerFormCase{"TableInParentheses", "SELECT COUNT(*) FROM (Streets) WHERE Kind = 1", nullptr, R({"2"})},
        TServerFormCase{"StringNamesNoTableElsewhere", "SELECT 'Streets' FROM Streets WHERE Number = 1", nullptr,
                        R({"Streets"})},
        TServerFormCase{"CastCutsOff", "SELECT CAST(2.7 AS INTEGER), CAST(-2.7 AS DWORD), CAST('12' AS BIGINT)", nullptr,
                        R({"2|-2|12"})},
        TServerFormCase{"CastOfALargeWord", "SELECT CAST(4294967295 AS DWORD)", nullptr, R({"4294967295"})},
        TServerFormCase{"ModOfReals", "SELECT mod(7.9, 3)", nullptr, R({"1"})},
        TServerFormCase{"RandInRange", "SELECT COUNT(*) FROM Streets WHERE Rand() >= 0 AND Rand < 1", nullptr, R({"5"})},
        TServerFormCase{"BytesLiteral", "UPDATE Streets SET PSC = NULL WHERE X'4142' IS NOT NULL AND Number = 1",
                        "SELECT COUNT(*) FROM Streets WHERE PSC IS NULL", R({"1"})},
        TServerFormCase{"SubstringOfANumber", "SELECT SUBSTRING(Number * 100 FROM 2 FOR 1) FROM Streets WHERE Number = 3",
                        nullptr, R({"0"})},
        TServerFormCase{"PositionOfANumber", "SELECT POSITION('0' IN PSC) FROM Streets WHERE Number = 3", nullptr, R({"2"})},
        TServerFormCase{"FalseIsZero", "SELECT Number FROM Streets WHERE Flags = False", nullptr, R({"4"})}));

TEST(PgDialect, ClockValuesAreTheProgramsAtTranslation)
{
    PinnedClock clock;
    TSqlTranslation info;
    info.Postgres = true;
    const QString sql = TranslateSql(QStringLiteral("SELECT Current_Date, Current_Timestamp"), info);
    EXPECT_FALSE(sql.contains(QLatin1String("karbo_"))) << sql.toStdString();
    // The pinned day counted from 30 December 1899: 1 January 2021 is 44197, and 68 days later is
    // 44265. The value stands in the text itself, so the server's own clock plays no part.
    EXPECT_TRUE(sql.contains(QLatin1String("44265"))) << sql.toStdString();
    // The embedded store calls its own functions, which read the clock as they run.
    TSqlTranslation embedded;
    EXPECT_TRUE(TranslateSql(QStringLiteral("SELECT Current_Date"), embedded).contains(QLatin1String("karbo_current_date()")));
}

TEST(PgDialect, ABytesLiteralOfOtherCharactersIsRefused)
{
    TSqlTranslation info;
    info.Postgres = true;
    EXPECT_THROW(TranslateSql(QStringLiteral("SELECT X'4G'"), info), ESqlDialect);
    // The doubled quote is one quote inside the literal, so everything up to the last quote is its
    // content. It must be refused for its non-hex characters and not be carried into the server's
    // text.
    EXPECT_THROW(TranslateSql(QStringLiteral("SELECT X''';DROP TABLE t;--'"), info), ESqlDialect);
}

} // namespace karbo::test::pgdialecttest
