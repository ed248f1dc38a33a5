// A program's writes in a transaction whose connection the server cut (a
// restart, an administrator's pg_terminate_backend): each write of its own
// save point fails, and the database's last answer names the lost
// connection, which an import reads to stop at its first failed write; the
// run's commit fails too, and none of its rows stays on the server. What
// the user reads of it is Czech; the server's own words go to the log once.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/base/IdaDefs.h"
#include "kernel/base/Messages.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/ObjPoint.h"
#include "platform/appserver/AppServerData.h"
#include "platform/engine/SqlLiterals.h"
#include "support/LogCapture.h"

#include <QRegularExpression>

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

// The point Number of level 100.
IMapObjectPtr ImportedPoint(int32_t Number)
{
    auto p = NewMapObject<TObjPoint>();
    p->SetIdt(TGrfIdt::Make(1, 100, 0, Number));
    p->SetOrigin(TMapCoordF(740000 + Number, 1045000));
    return p;
}

// Ends every connection of Login's program, as a restart of the server does.
void CutProgramConnections(const QString& Login)
{
    ASSERT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(pg_terminate_backend(pid)) > 0 FROM pg_stat_activity "
                                                    "WHERE usename = lower(%1) OR usename = %1")
                                         .arg(SqlQuotedStr(Login))),
              QStringLiteral("t"));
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
    CutProgramConnections(program.Login);
    EXPECT_FALSE(WriteRow(table, QStringLiteral("druhý")));
    EXPECT_EQ(db->GetLastError().Number, idaConnLost) << db->GetLastErrorText().toStdString();
    EXPECT_FALSE(run.Commit());
    EXPECT_EQ(db->GetLastError().Number, idaConnLost) << db->GetLastErrorText().toStdString();
    EXPECT_EQ(TPgCluster::Get().Psql(rows), QStringLiteral("0"));
}

// An import's run into a graphic file on the server: a write that fails for
// a reason of its own (its number taken) is one failure among others and
// the run goes on; the first that finds the server gone stops the run as
// the user's interrupt would, its commit fails with the Czech text of the
// lost connection, nothing of the run stays, and the log holds the
// server's own words once, whatever more is tried.
TEST(PgAppLostConnectionTest, AnImportStopsAtItsFirstWriteWithoutTheServerAndTellsWhyInCzech)
{
    KARBO_REQUIRE_PG_APP();
    TPgProgram program;
    program.Start(QStringLiteral("I"), sgAdministrators);
    if (HasFatalFailure())
        return;
    program.Use();
    const LogCapture log;
    const QString name = QStringLiteral("Import%1").arg(program.Id);
    TIdaError error;
    const IGrfFilePtr file =
        TGrfFile::FreeOpen(ltGrf, QStringLiteral("applic"), program.C.Asc->GetDbProxy(ltGrf), name, QString(),
                           cAppServerOwner, cAppServerAppName, TidaTableOpenOptions{ooCanCreate}, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    const QString rows = QStringLiteral("SELECT count(*) FROM karbolinexgrf.%1 WHERE kind < 128").arg(name.toLower());

    ProgressInit(pmNone, 0, QString());
    TProgressDoneGuard done;
    TImportRun run(file);
    TImportFailures failures;
    ASSERT_TRUE(file->ObjectInsert(ImportedPoint(1), false)) << file->GetLastErrorStr().toStdString();
    EXPECT_FALSE(file->ObjectInsert(ImportedPoint(1), false));
    EXPECT_FALSE(failures.WriteFailed(*file, QStringLiteral("číslo 1 je obsazené")));
    EXPECT_FALSE(ProgressInterrupted());
    EXPECT_FALSE(failures.ConnectionLost());
    ASSERT_TRUE(file->ObjectInsert(ImportedPoint(2), false)) << file->GetLastErrorStr().toStdString();

    CutProgramConnections(program.Login);
    EXPECT_FALSE(file->ObjectInsert(ImportedPoint(3), false));
    EXPECT_TRUE(failures.WriteFailed(*file, QStringLiteral("bod 3")));
    EXPECT_TRUE(ProgressInterrupted());
    EXPECT_TRUE(failures.ConnectionLost());
    EXPECT_EQ(failures.Count(), 2);
    // A batch after the loss tries one object alone, not each of them.
    std::vector<IMapObjectPtr> batch;
    for (int32_t n = 10; n < 20; ++n)
        batch.push_back(ImportedPoint(n));
    std::vector<bool> written;
    EXPECT_EQ(file->ObjectsInsertEach(batch, written), 0);
    EXPECT_EQ(written, std::vector<bool>(batch.size(), false));

    QString told;
    try {
        run.Finish(lrAbort);
        ADD_FAILURE() << "the run's commit lasted without its server";
    } catch (const EMsg& e) {
        told = e.Message();
    }
    EXPECT_TRUE(told.contains(QStringLiteral("Import se nepodařilo uložit")) &&
                told.contains(QStringLiteral("spojení se serverem ztraceno")))
        << told.toStdString();
    for (const QString& server : {QStringLiteral("terminating"), QStringLiteral("FATAL"), QStringLiteral("server closed")})
        EXPECT_FALSE(told.contains(server) || failures.First().contains(server)) << told.toStdString();
    EXPECT_EQ(TPgCluster::Get().Psql(rows), QStringLiteral("0"));

    // The server's words only on the engine's line of each connection it
    // ended; the file's failed writes: the taken number, the first after
    // the loss and the batch's one.
    const QStringList errors = log.Lines(mtErr);
    const QStringList server =
        errors.filter(QRegularExpression(QStringLiteral("terminating connection|server closed|FATAL")));
    EXPECT_TRUE(server.join(u'\n').contains(QStringLiteral("terminating connection due to administrator command")))
        << errors.join(u'\n').toStdString();
    EXPECT_EQ(server.filter(QRegularExpression(QStringLiteral("^PostgreSQL [^ ]+: spojení se serverem ztraceno: "))),
              server);
    EXPECT_EQ(errors.filter(QStringLiteral("TGrfFile.ObjectInsert")).size(), 3) << errors.join(u'\n').toStdString();
}

} // namespace karbo::test::pgapp
