// A statement prepared and judged without a run: whether the store reports
// it read-only, which of its protected tables the passwords do not open,
// and the refusal of a text that is no single statement; nothing it names
// is changed.
#include "NxFixture.h"
#include "kernel/ida/IdaKeptPasswords.h"

#include <gtest/gtest.h>

#include <ostream>

namespace idaquerytesttest {

namespace {

using namespace nxtest;

// Each test starts with one People row and a second table, TAJNE_A, that only the password "heslo"
// opens. People stays open as a member for the whole test.
class IdaQueryTest : public NxFixture
{
protected:
    void SetUp() override
    {
        // The base runs first because Open and Db work on the manager and session it sets up.
        NxFixture::SetUp();
        People = Open();
        ASSERT_TRUE(People);
        Add(People, QStringLiteral("Adam"), 40000);
        const IidaDatabasePtr db = Db();
        ASSERT_TRUE(db->TableCreate(QStringLiteral("TAJNE_A"), QStringLiteral("heslo"), PeopleFields, PeopleIndices,
                                    PeopleInfo(), true, QString()))
            << db->GetLastErrorText().toStdString();
    }
    void TearDown() override
    {
        // The table is let go before the base takes down what it was opened from, the reverse of
        // SetUp.
        People.reset();
        NxFixture::TearDown();
    }
    IidaDatabasePtr Db() { return Session->DatabaseOpen(QStringLiteral("Data")); }
    // Counts the rows through a real query; a query that fails gives -1, so a dropped table can't
    // pass for an empty one.
    int PeopleCount()
    {
        const IidaQueryPtr q =
            Mgr->ExecQuery(QStringLiteral("Local"), QStringLiteral("Data"), QString(),
                           QStringLiteral("SELECT Name FROM People"), 0);
        return q ? q->GetRecordCount() : -1;
    }

    IidaTablePtr People;
};

struct TCase
{
    const char* Name;
    const char* Sql;
    // The expected result of QueryTest: false for a text refused as no single statement.
    bool Prepared;
    // Expected in info after the call; false for refused texts as well, so a failed call must not
    // leave the flag set.
    bool ReadOnly;
};

void PrintTo(const TCase& C, std::ostream* Os) { *Os << C.Name; }

class IdaQueryTestCases : public IdaQueryTest, public testing::WithParamInterface<TCase>
{
};

TEST_P(IdaQueryTestCases, TheStoreJudgesTheStatementWithoutRunningIt)
{
    const TCase& c = GetParam();
    TidaQueryTest info;
    const IidaDatabasePtr db = Db();
    EXPECT_EQ(db->QueryTest(QString(), QString::fromUtf8(c.Sql), info), c.Prepared)
        << db->GetLastErrorText().toStdString();
    EXPECT_EQ(info.ReadOnly, c.ReadOnly);
    // Had DELETE been run, this would be 0; had the DROP in SecondStatement been run, the counting
    // query would fail and give -1.
    EXPECT_EQ(PeopleCount(), 1);
}

// Two cases begin with WITH and differ in their flag, so the first word of a statement is not
// enough to judge it.
const TCase Cases[] = {
    {"Select", "SELECT Name FROM People", true, true},
    {"CommonTableThenSelect", "WITH p AS (SELECT Name FROM People) SELECT Name FROM p", true, true},
    {"Delete", "DELETE FROM People", true, false},
    {"Update", "UPDATE People SET Name = 'x'", true, false},
    {"DeleteAfterCommonTable", "WITH x AS (SELECT 1) DELETE FROM People", true, false},
    {"SecondStatement", "SELECT 1; DROP TABLE People", false, false},
    {"NoStatement", "nic takového", false, false},
};

INSTANTIATE_TEST_SUITE_P(Statements, IdaQueryTestCases, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

TEST_F(IdaQueryTest, AProtectedTableIsLockedUntilAPasswordOpensIt)
{
    TidaQueryTest info;
    const IidaDatabasePtr db = Db();
    ASSERT_TRUE(db->QueryTest(QString(), QStringLiteral("SELECT p.Name FROM People p JOIN TAJNE_A t ON t.Name = p.Name"),
                              info));
    // A locked table does not fail the call: it returns true and names the table here. People has
    // no password and is not listed.
    EXPECT_EQ(info.LockedTables, QStringList{QStringLiteral("TAJNE_A")});
    // The passwords come as one comma-separated list, and one fitting entry is enough. The same
    // info is passed again, so each call must replace the earlier LockedTables.
    ASSERT_TRUE(db->QueryTest(QStringLiteral("jine,heslo"), QStringLiteral("SELECT Name FROM TAJNE_A"), info));
    EXPECT_TRUE(info.LockedTables.isEmpty());
    ASSERT_TRUE(db->QueryTest(QStringLiteral("spatne"), QStringLiteral("SELECT Name FROM TAJNE_A"), info));
    EXPECT_EQ(info.LockedTables, QStringList{QStringLiteral("TAJNE_A")});
}

TEST(IdaKeptPasswords, KeptByDatabaseAndGraphicTableUntilCleared)
{
    // The kept passwords are static and shared by the process, so the test clears them before and
    // after itself.
    TidaKeptPasswords::Clear();
    TidaKeptPasswords::Keep(QStringLiteral("Data"), QStringLiteral("SILNICE_Doc"), QStringLiteral("h1"));
    TidaKeptPasswords::Keep(QStringLiteral("Jina"), QStringLiteral("MOSTY"), QStringLiteral("h2"));
    TidaKeptPasswords::Keep(QStringLiteral("Data"), QStringLiteral("PRAZDNE"), QString());
    // Kept under "Data" and "SILNICE_Doc", found under "DATA" and "silnice": case does not matter
    // and the ending "_Doc" is not part of the key.
    EXPECT_EQ(TidaKeptPasswords::Find(QStringLiteral("DATA"), QStringLiteral("silnice")), QStringLiteral("h1"));
    EXPECT_TRUE(TidaKeptPasswords::Find(QStringLiteral("Jina"), QStringLiteral("SILNICE")).isEmpty());
    EXPECT_TRUE(TidaKeptPasswords::Find(QStringLiteral("Data"), QStringLiteral("PRAZDNE")).isEmpty());
    // Sorted because the order in All is not promised. An empty password kept for PRAZDNE would
    // show up here as a third, empty entry.
    QStringList all = TidaKeptPasswords::All().split(QLatin1Char(','));
    all.sort();
    EXPECT_EQ(all, (QStringList{QStringLiteral("h1"), QStringLiteral("h2")}));
    TidaKeptPasswords::Clear();
    EXPECT_TRUE(TidaKeptPasswords::All().isEmpty());
}

} // namespace

} // namespace idaquerytesttest
