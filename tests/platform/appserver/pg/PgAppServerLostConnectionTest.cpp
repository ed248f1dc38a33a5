// A program's writes in a transaction whose connection the server cut (a
// restart, an administrator's pg_terminate_backend): each write of its own
// save point fails, and the database's last answer names the lost
// connection, which an import reads to stop at its first failed write; the
// run's commit fails too, and none of its rows stays on the server.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/base/IdaDefs.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "platform/engine/SqlLiterals.h"

namespace karbo::test::pgapp {

namespace {

const TidaFields cRowFields = MakeIdaFields({
    TidaField::Make("Id", "", idaAutoInc, 0, fmData, "Číslo"),
    TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
});
const TidaIndices cRowIndices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
});

TidaTableInfo RowInfo()
{
    TidaTableInfo i;
    i.FileType = ftUsers;
    i.Version = TVersion::Make(1, 0);
    i.AppName = QStringLiteral("Karbolinex");
    return i;
}

// One row written as a graphic file writes an object: in a transaction of
// its own, nested in the run's.
bool WriteRow(const IidaTablePtr& Table, const QString& Name)
{
    TWriteTransaction transaction(Table);
    if (!transaction.Started())
        return false;
    std::vector<char> rec(size_t(Table->GetRecordSize()), 0);
    Table->SetValue(rec.data(), QStringLiteral("Name"), Name);
    return Table->RecordAdd(rec.data()) && transaction.Commit();
}

} // namespace

TEST(PgAppLostConnectionTest, AFailedWriteLeavesTheLostConnectionAsTheDatabasesAnswerAndNothingOfTheRun)
{
    KARBO_REQUIRE_PG_APP();
    TPgLoggedIn program;
    program.LogIn(QStringLiteral("Z"), sgUsers);
    if (HasFatalFailure())
        return;
    const IidaDatabasePtr db =
        program.C.Ida->GetSession(QStringLiteral("applic"))->DatabaseOpen(program.C.Asc->GetDbProxy(ltGrf));
    ASSERT_TRUE(db);
    const QString name = QStringLiteral("Prerusene%1").arg(program.Id);
    ASSERT_TRUE(db->TableCreate(name, QString(), cRowFields, cRowIndices, RowInfo(), false, QString()))
        << db->GetLastErrorText().toStdString();
    const IidaTablePtr table = db->TableOpen(name, QString(), cRowFields, cRowIndices, RowInfo(), {}, nullptr, nullptr);
    ASSERT_TRUE(table) << db->GetLastErrorText().toStdString();
    const QString rows = QStringLiteral("SELECT count(*) FROM karbolinexgrf.%1").arg(name.toLower());

    TWriteTransaction run(db);
    ASSERT_TRUE(run.Started()) << db->GetLastErrorText().toStdString();
    ASSERT_TRUE(WriteRow(table, QStringLiteral("první"))) << table->GetLastErrorText().toStdString();
    EXPECT_NE(db->GetLastError().Number, idaConnLost);
    // The server's administrator ends the program's connections (a restart
    // ends them the same way, and every other test's too).
    ASSERT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(pg_terminate_backend(pid)) > 0 FROM pg_stat_activity "
                                                    "WHERE usename = lower(%1) OR usename = %1")
                                         .arg(SqlQuotedStr(program.Login))),
              QStringLiteral("t"));
    EXPECT_FALSE(WriteRow(table, QStringLiteral("druhý")));
    EXPECT_EQ(db->GetLastError().Number, idaConnLost) << db->GetLastErrorText().toStdString();
    EXPECT_FALSE(run.Commit());
    EXPECT_EQ(db->GetLastError().Number, idaConnLost) << db->GetLastErrorText().toStdString();
    EXPECT_EQ(TPgCluster::Get().Psql(rows), QStringLiteral("0"));
}

} // namespace karbo::test::pgapp
