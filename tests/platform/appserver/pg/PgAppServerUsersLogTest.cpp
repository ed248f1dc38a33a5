// The users' log on the remote application server: the installation makes
// it, so that a plain user's first program records his own entry; each
// program reads it only when its user holds the right of "Deník uživatelů",
// and only an administrator's program empties it.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/users/UsersLogFile.h"
#include "support/LogCapture.h"

namespace karbo::test::pgapp {

namespace {

using TLogProgram = TPgProgram;

// The messages of the log's entries as its program reads them through the table (and Filter), in order.
QStringList Read(const TLogProgram& P, const QString& Filter = {})
{
    P.Use();
    QStringList entries;
    const IUsersLogFilePtr log = TUsersLogFile::Open(false);
    if (!log)
        return {QStringLiteral("neotevřen")};
    const IidaDataSourcePtr source = log->GetDataSource();
    if (!source)
        return {QStringLiteral("bez zdroje")};
    // A filter runs as the user's SQL does, and shows what he reads.
    if (!Filter.isEmpty() && !source->FilterApply(QStringLiteral("Deník"), Filter))
        return {QStringLiteral("filtr odmítnut")};
    TidaRecordBuffer rec(source);
    for (bool more = source->First(); more; more = source->Next())
        if (source->RecordRead(rec.Data(), false))
            entries << rec.Get(QStringLiteral("Msg")).toString();
    entries.sort();
    log->Close();
    return entries;
}

// What the server stores, read past every guard: "user:message:address:computer", in order.
QString Stored()
{
    return TPgCluster::Get().Psql(QStringLiteral(
        "SELECT coalesce(string_agg(userid || ':' || msg || ':' || coalesce(ipaddress, '') || ':' || "
        "coalesce(computername, ''), ',' ORDER BY userid, msg), '') FROM karbolinexcfg.userslog"));
}

} // namespace

class PgAppUsersLogProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG_APP();
        FOldMap = Map;
        // Each case on a log of its own entries only.
        TPgCluster::Get().Psql(QStringLiteral("DELETE FROM karbolinexcfg.userslog"));
    }
    void TearDown() override { Map = FOldMap; }
    IMapInterfacePtr FOldMap;
};

TEST_F(PgAppUsersLogProgramTest, APlainUsersFirstProgramRecordsHisOwnEntryWithoutReadingTheLog)
{
    LogCapture log;
    TLogProgram user;
    user.Start(QStringLiteral("LU"), sgUsers);
    ASSERT_FALSE(HasFatalFailure());
    user.Use();
    const IUsersLogFilePtr file = TUsersLogFile::Open(false);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->WriteLog(QStringLiteral("změna hesla")));
    file->Close();
    EXPECT_EQ(Stored(), QStringLiteral("%1:změna hesla:%2:%3")
                            .arg(user.Id)
                            .arg(user.C.Asc->GetClientIPAddress(), user.C.Asc->GetClientComputerName()));
    // His entry stands, but the log is not his to read.
    EXPECT_EQ(Read(user), QStringList());
    EXPECT_EQ(log.Lines(mtErr), QStringList());
    EXPECT_EQ(log.Lines(mtWrn), QStringList());
}

// Who opens the log in his program.
struct TReaderCase
{
    const char* Name;
    TSystemGroup Group;
    // The right of "Deník uživatelů" in his own right set: "True", "False"
    // or none (his groups decide).
    const char* Right;
    bool Reads;
    bool Clears;
};

void PrintTo(const TReaderCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

const TReaderCase cReaders[] = {
    {"Guest", sgGuests, nullptr, false, false},
    {"PlainUser", sgUsers, nullptr, false, false},
    {"PlainUserGivenTheRight", sgUsers, "True", true, false},
    {"Administrator", sgAdministrators, nullptr, true, true},
    {"GuestGivenTheRight", sgGuests, "True", true, false},
    {"PlainUserDeniedTheRight", sgUsers, "False", false, false},
};

class PgAppUsersLogReaderTest : public PgAppUsersLogProgramTest, public ::testing::WithParamInterface<TReaderCase>
{
};

TEST_P(PgAppUsersLogReaderTest, ReadsAndEmptiesTheLogAsHisRightsSay)
{
    const TReaderCase& c = GetParam();
    LogCapture log;
    TLogProgram writer, reader;
    writer.Start(QStringLiteral("LW"), sgUsers);
    reader.Start(QStringLiteral("LR"), c.Group);
    ASSERT_FALSE(HasFatalFailure());
    if (c.Right)
        TPgCluster::Get().Psql(QStringLiteral("INSERT INTO karbolinexcfg.rights (id, data) VALUES (%1, "
                                              "E'SystemMnu\\\\UsersLog=%2\\r\\n')")
                                   .arg(reader.Id)
                                   .arg(QString::fromUtf8(c.Right)));
    for (const TLogProgram* p : {&writer, &reader}) {
        p->Use();
        const IUsersLogFilePtr file = TUsersLogFile::Open(false);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->WriteLog(QStringLiteral("vstup %1").arg(p->Id)));
        file->Close();
    }
    const QString stored = Stored();
    ASSERT_EQ(stored.count(u','), 1) << stored.toStdString();

    QStringList sorted{QStringLiteral("vstup %1").arg(writer.Id), QStringLiteral("vstup %1").arg(reader.Id)};
    sorted.sort();
    EXPECT_EQ(Read(reader), c.Reads ? sorted : QStringList());
    EXPECT_EQ(Read(reader, QStringLiteral("Msg LIKE 'vstup%'")), c.Reads ? sorted : QStringList());

    reader.Use();
    const IUsersLogFilePtr file = TUsersLogFile::Open(false);
    ASSERT_TRUE(file);
    const bool cleared = file->Clear();
    file->Close();
    // Emptied by an administrator who reads it; for anyone else it holds
    // every entry as it was.
    EXPECT_EQ(Stored(), c.Clears ? QString() : stored);
    if (c.Clears) {
        EXPECT_TRUE(cleared);
        EXPECT_EQ(log.Lines(mtWrn), QStringList());
    }
    EXPECT_EQ(log.Lines(mtErr), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Server, PgAppUsersLogReaderTest, ::testing::ValuesIn(cReaders),
                         [](const ::testing::TestParamInfo<TReaderCase>& I) { return std::string(I.param.Name); });

TEST_F(PgAppUsersLogProgramTest, TheLogAnAdministratorsProgramMadeBeforeIsTheInstallationsAgainWithOnlyItsRights)
{
    uint32_t adminId = 0;
    const QString admin = TPgAppWorld::Get().NewUser(QStringLiteral("LA"), QStringLiteral("heslo-LA-7"), adminId, true);
    const QString data = PgDataRole(TPgCluster::Get().Info().Database);
    // As an earlier installation left it: his, lent whole to the users' SQL,
    // without its guard.
    TPgCluster::Get().Psql(QStringLiteral("ALTER TABLE karbolinexcfg.userslog OWNER TO \"%1\"; "
                                          "GRANT ALL ON karbolinexcfg.userslog TO \"%2\", PUBLIC, karbolinex_user; "
                                          "DROP POLICY karbo_own_entry ON karbolinexcfg.userslog; "
                                          "ALTER TABLE karbolinexcfg.userslog DISABLE ROW LEVEL SECURITY")
                               .arg(admin, data));
    const auto rights = []() -> QString {
        return TableRights(QStringLiteral("karbolinexcfg.userslog"), QStringLiteral("karbolinex_definer")) + QStringLiteral("/") +
               TPgCluster::Get().Psql(QStringLiteral("SELECT string_agg(policyname, ',' ORDER BY policyname COLLATE \"C\") "
                                                     "FROM pg_policies WHERE schemaname = 'karbolinexcfg' AND "
                                                     "tablename = 'userslog'"));
    };
    ASSERT_TRUE(rights().startsWith(admin + u'/')) << rights().toStdString();
    QStringList notified;
    QString error;
    ASSERT_TRUE(TPgAppWorld::Get().Provision(notified, error)) << error.toStdString();
    EXPECT_EQ(rights(), QStringLiteral("%1/karbolinex_spravci:DELETE,karbolinex_spravci:INSERT,karbolinex_spravci:SELECT,"
                                       "karbolinex_user:INSERT,karbolinex_user:SELECT,%2:SELECT/true/"
                                       "karbo_clear,karbo_data_read,karbo_own_entry,karbo_read,karbo_server")
                            .arg(TPgCluster::Get().Info().User, data));
}

} // namespace karbo::test::pgapp
