// Outside databases: the ODBC form of the four connection samples, and a
// real SQLite store opened through unixODBC by a data source and by a file
// data source, its tables listed and one read whole; failures keep the
// password out of the message and the log.
#include "accidents/data/ConnectionRec.h"
#include "accidents/data/OutsideDb.h"
#include "kernel/base/Log.h"
#include "support/TestSupport.h"
#include "tests/accidents/data/OdbcStore.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace outsidedbtest {

namespace {

namespace odbc = karbo::test::odbc;

// Sample picks a built-in connection string when it is 0 or more, and Template is then ignored;
// with -1 the Template text is used. Host and Pass are the values put in for %HOST% and %PASS%.
struct TMapCase
{
    const char* name;
    int Sample; // -1: Template
    const char* Template;
    const char* Host;
    const char* Pass;
    // Carries two expectations at once: an empty text demands a false result and an empty ODBC
    // string, any other text a true result and exactly this string.
    const char* Expected; // "" when the form is refused
};

// Has to stand in the namespace of TMapCase, where GoogleTest finds it by argument-dependent
// lookup; otherwise a parameter prints as raw bytes.
void PrintTo(const TMapCase& c, std::ostream* os)
{
    *os << c.name;
}

class OdbcMapping : public testing::TestWithParam<TMapCase>
{
};

TEST_P(OdbcMapping, TurnsTheSamplesIntoOdbcAndRefusesTheRest)
{
    const TMapCase& c = GetParam();
    // The user is the same in each case, but of the accepted forms just SqlOleDb passes it on, as
    // UID=Novák, which also takes a non-ASCII letter through the conversion.
    const TConnectionRec con =
        TConnectionRec::Create(QStringLiteral("P"), c.Sample >= 0 ? ConnStrSample(c.Sample) : QString::fromUtf8(c.Template),
                               QString(), QString(), QString::fromUtf8(c.Host), QStringLiteral("Novák"),
                               QString::fromUtf8(c.Pass));
    QString odbcText, error;
    const bool ok = OdbcConnectionString(BuildConnectionString(con), odbcText, error);
    const QString expected = QString::fromUtf8(c.Expected);
    EXPECT_EQ(ok, !expected.isEmpty());
    EXPECT_EQ(odbcText, expected);
    if (!ok) {
        EXPECT_FALSE(error.isEmpty());
        // Every text contains the empty text, so without this condition a refused case with no
        // password, such as NoDataSource, would fail the check below.
        if (*c.Pass) {
            EXPECT_FALSE(error.contains(QString::fromUtf8(c.Pass)));
        }
    }
}

// A semicolon ends a value in an ODBC string, so a value holding one must come out in braces: x;y
// becomes PWD={x;y} and Prot;Praha becomes DSN={Prot;Praha}, while plain values stay bare.
INSTANTIATE_TEST_SUITE_P(
    Cases, OdbcMapping,
    testing::Values(
        TMapCase{"SqlOleDb", 0, "", "SrvPraha\\Sql", "x;y",
                 "DRIVER={FreeTDS};SERVER=SrvPraha\\Sql;UID=Novák;PWD={x;y};"},
        TMapCase{"MsDaSqlDsn", 1, "", "ProtokolyPraha", "", "DSN=ProtokolyPraha;"},
        TMapCase{"FileDsn", 2, "", "/data/Prot.dsn", "", "FILEDSN=/data/Prot.dsn;"},
        TMapCase{"MsAccess", 3, "", "/data/Nehody.mdb", "", "DRIVER={MDBTools};DBQ=/data/Nehody.mdb;"},
        TMapCase{"DsnWithBraces", 1, "", "Prot;Praha", "", "DSN={Prot;Praha};"},
        TMapCase{"UnknownProvider", -1, "Provider=OraOLEDB.Oracle;Data Source=%HOST%;Password=%PASS%", "ORCL",
                 "tajne", ""},
        TMapCase{"NoDataSource", -1, "Provider=MSDASQL.1;Persist Security Info=False;", "", "", ""}),
    karbo::test::CaseName());

// The awkward contents are deliberate test data: a tab and a line break inside a cell, a NULL, and
// a table whose doubled quotes make the SQL name Obce "stare". The tables are created out of
// alphabetical order so that sorting shows.
const QStringList cThreeTables{
    QStringLiteral("CREATE TABLE Protokoly (CJ TEXT, DCN TEXT, MISTO TEXT)"),
    QStringLiteral("INSERT INTO Protokoly VALUES ('WDLO-1/2010', '2010-03-05 14:30:15', 'Na\tnávsi\r\nu kostela')"),
    QStringLiteral("INSERT INTO Protokoly VALUES ('WDLO-2/2010', NULL, 'Karlovo náměstí')"),
    QStringLiteral("CREATE TABLE \"Obce \"\"stare\"\"\" (Kod INTEGER)"),
    QStringLiteral("CREATE TABLE archiv (Kod INTEGER)"),
};

class OutsideDbTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        // A fatal failure in SetUp keeps the test body from running, so a missing driver is
        // reported with its reason instead of as failed queries.
        ASSERT_TRUE(odbc::Reset(cThreeTables, why)) << why.toStdString();
        FOldLog = LogFileName();
        SetLogFileName(Dir.file(QStringLiteral("karbolinex.log")));
    }
    void TearDown() override { SetLogFileName(FOldLog); }
    QString LogText() const
    {
        // Latin-1 maps each byte to one character, so ASCII words can be searched for whatever
        // encoding the log has. A log that cannot be opened reads as empty.
        QFile f(Dir.file(QStringLiteral("karbolinex.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    static QString Prepared(int Sample, const QString& Host, const QString& Pass = QString())
    {
        return BuildConnectionString(
            TConnectionRec::Create(QString(), ConnStrSample(Sample), QString(), QString(), Host, QString(), Pass));
    }

    karbo::test::TempDir Dir;

private:
    QString FOldLog;
};

TEST_F(OutsideDbTest, DataSourceOfMixedCaseListsTheTablesSortedAndReadsOneWhole)
{
    TOutsideDb db;
    ASSERT_TRUE(db.Open(Prepared(1, odbc::cDsn), {})) << db.LastError().toStdString();
    // Case is ignored in the order: by character code the lower-case archiv would come last, not
    // first.
    EXPECT_EQ(db.Tables(),
              (QStringList{QStringLiteral("archiv"), QStringLiteral("Obce \"stare\""), QStringLiteral("Protokoly")}));
    QStringList fields;
    QList<QStringList> rows;
    ASSERT_TRUE(db.ReadTable(QStringLiteral("Protokoly"), fields, rows)) << db.LastError().toStdString();
    EXPECT_EQ(fields, (QStringList{QStringLiteral("CJ"), QStringLiteral("DCN"), QStringLiteral("MISTO")}));
    // Must be fatal, since the next lines index both rows.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][2], QStringLiteral("Na\tnávsi\r\nu kostela"));
    EXPECT_EQ(rows[1][1], QString()) << "a null reads as an empty text";
    // A name with quotes in it is one identifier, not SQL. (Kept to ASCII:
    // the statement passes the driver manager in the locale's character set.)
    EXPECT_TRUE(db.ReadTable(QStringLiteral("Obce \"stare\""), fields, rows)) << db.LastError().toStdString();
    // The three names of the earlier read are gone: ReadTable replaces the caller's lists and does
    // not append to them.
    EXPECT_EQ(fields, QStringList{QStringLiteral("Kod")});
    db.Close();
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(OutsideDbTest, FileDataSourceReachesTheSameStore)
{
    TOutsideDb db;
    // The file data source names the same database path that Reset has just filled in SetUp, hence
    // the same tables.
    ASSERT_TRUE(db.Open(Prepared(2, odbc::Env().FileDsn), {})) << db.LastError().toStdString();
    EXPECT_TRUE(db.Tables().contains(QStringLiteral("Protokoly")));
}

TEST_F(OutsideDbTest, MissingDataSourceFailsWithTheDriversTextAndNoPassword)
{
    // The semicolon makes the password one that needs braces. The checks below look for its first
    // part alone, so a password cut at the semicolon would be noticed too.
    const QString pass = QStringLiteral("Heslo;77");
    TOutsideDb db;
    const QString prepared =
        BuildConnectionString(TConnectionRec::Create(QString(), QStringLiteral("Provider=MSDASQL.1;Data Source=%HOST%;Password=%PASS%"),
                                                     QString(), QString(), QStringLiteral("NeniTakovy"), QString(), pass));
    EXPECT_FALSE(db.Open(prepared, {pass}));
    EXPECT_FALSE(db.LastError().isEmpty());
    EXPECT_FALSE(db.LastError().contains(QStringLiteral("Heslo")));
    EXPECT_TRUE(db.Tables().isEmpty());
    const QString log = LogText();
    // Also proves that the log was written and read; on an empty text the check after this one
    // would pass without meaning anything.
    EXPECT_TRUE(log.contains(QStringLiteral("WRN"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Heslo"))) << log.toStdString();
}

TEST_F(OutsideDbTest, MissingTableFailsAndLeavesNothingRead)
{
    TOutsideDb db;
    ASSERT_TRUE(db.Open(Prepared(1, odbc::cDsn), {}));
    // Both lists start with contents, so that finding them empty afterwards shows that the failed
    // read cleared them.
    QStringList fields{QStringLiteral("x")};
    QList<QStringList> rows{{QStringLiteral("y")}};
    EXPECT_FALSE(db.ReadTable(QStringLiteral("Nic"), fields, rows));
    EXPECT_TRUE(fields.isEmpty());
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_FALSE(db.LastError().isEmpty());
}

} // namespace

} // namespace outsidedbtest
