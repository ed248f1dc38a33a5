// A plain user's own SQL on the remote application server, as the SQL query
// of the program runs it: the result goes into a table in the client's
// memory store, which the query's role must reach.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/base/AppServerTypes.h"
#include "platform/engine/SqlLiterals.h"

namespace karbo::test::pgapp {

class PgAppUserSqlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG_APP();
        FLogin = TPgAppWorld::Get().NewUser(QStringLiteral("Q"), QStringLiteral("heslo-Q-7"), FId, false);
        QString error;
        ASSERT_TRUE(C.Connect(error)) << error.toStdString();
        ASSERT_EQ(C.Login(FLogin, QStringLiteral("heslo-Q-7"), error), FId) << error.toStdString();
        FDb = C.Ida->GetSession(QStringLiteral("applic"))->DatabaseOpen(C.Asc->GetDbProxy(ltGrf));
        ASSERT_TRUE(FDb);
    }
    TPgClient C;
    QString FLogin;
    uint32_t FId = 0;
    IidaDatabasePtr FDb;
};

TEST_F(PgAppUserSqlTest, TheRowsOfAQueryComeIntoTheResultTableOfTheMemoryStore)
{
    const QString query = QStringLiteral("SELECT 7 AS n UNION ALL SELECT 8");
    const IidaQueryPtr probe = FDb->ExecQuery(QString(), query, 30000);
    ASSERT_TRUE(probe) << FDb->GetLastErrorText().toStdString();
    TidaFields fields;
    for (int i = 0; i < probe->GetFieldCount(); ++i)
        fields << probe->GetFields(i);
    probe->Close();
    const QString name = FDb->GetUniqueTableName(QStringLiteral("<Sql"), QStringLiteral(">"));
    const IidaTablePtr result = FDb->TableOpen(name, QString(), fields, TidaIndices(), TidaTableInfo(),
                                               {ooInMemory, ooCanCreate, ooTemporary}, nullptr, nullptr);
    ASSERT_TRUE(result) << FDb->GetLastErrorText().toStdString();
    const IidaQueryPtr insert =
        FDb->ExecQuery(QString(), QStringLiteral("INSERT INTO %1 ").arg(SqlQuotedIdent(name)) + query, 30000);
    ASSERT_TRUE(insert) << FDb->GetLastErrorText().toStdString();
    insert->Close();
    EXPECT_EQ(result->GetRecordCount(), 2);
    result->Close();
}

TEST_F(PgAppUserSqlTest, AFaultOfTheQueryIsToldInPlainText)
{
    const IidaQueryPtr q = FDb->ExecQuery(QString(), QStringLiteral("SELECT * FROM \"nic_takoveho\""), 30000);
    EXPECT_FALSE(q);
    const QString error = FDb->GetLastErrorText();
    EXPECT_TRUE(error.contains(QStringLiteral("\"nic_takoveho\""))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("&quot;"))) << error.toStdString();
}

} // namespace karbo::test::pgapp
