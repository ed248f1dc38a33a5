// The tables of the shared databases, made, changed and dropped by a plain
// user's program through the engine: the server defines them from the
// dictionary, owns them and writes the dictionary itself; a protected
// table's definition changes only with its password, checked on the server.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/base/IdaDefs.h"
#include "platform/engine/SqlLiterals.h"

namespace karbo::test::pgapp {

namespace {

const TidaFields cFields = MakeIdaFields({
    TidaField::Make("Id", "", idaAutoInc, 0, fmData, "Číslo"),
    TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
});
const TidaIndices cIndices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
    TidaIndex::Make("ByName", "Name", "Podle jména", false, false, false, false),
});

TidaTableInfo Info()
{
    TidaTableInfo i;
    i.FileType = ftUsers;
    i.Version = TVersion::Make(1, 0);
    i.AppName = QStringLiteral("Karbolinex");
    return i;
}

} // namespace

class PgAppDefinitionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG_APP();
        FLogin = TPgAppWorld::Get().NewUser(QStringLiteral("D"), QStringLiteral("heslo-D-8"), FId, false);
        QString error;
        ASSERT_TRUE(C.Connect(error)) << error.toStdString();
        ASSERT_EQ(C.Login(FLogin, QStringLiteral("heslo-D-8"), error), FId) << error.toStdString();
        FDb = C.Ida->GetSession(QStringLiteral("applic"))->DatabaseOpen(C.Asc->GetDbProxy(ltGrf));
        ASSERT_TRUE(FDb);
    }
    static QString Psql(const QString& Sql) { return TPgCluster::Get().Psql(Sql); }
    // The owner of the graphic database's table Name (as the server folds it).
    static QString Owner(const QString& Name)
    {
        return Psql(QStringLiteral("SELECT pg_get_userbyid(c.relowner) FROM pg_class c JOIN pg_namespace n "
                                   "ON n.oid = c.relnamespace WHERE n.nspname = 'karbolinexgrf' AND c.relname = %1")
                        .arg(SqlQuotedStr(Name.toLower())));
    }
    QString Id(const QString& Name) const
    {
        return Psql(QStringLiteral("SELECT id FROM karbolinexgrf.\"nx$tables\" WHERE name = %1").arg(SqlQuotedStr(Name)));
    }
    TPgClient C;
    QString FLogin;
    uint32_t FId = 0;
    IidaDatabasePtr FDb;
};

TEST_F(PgAppDefinitionsTest, APlainUsersTableIsTheServersAndServesHimThroughItsWholeLife)
{
    const QString name = QStringLiteral("Def%1").arg(FId);
    ASSERT_TRUE(FDb->TableCreate(name, QString(), cFields, cIndices, Info(), false, QString()))
        << FDb->GetLastErrorText().toStdString();
    EXPECT_EQ(Owner(name), QStringLiteral("karbolinex_definer"));
    EXPECT_EQ(Psql(QStringLiteral("SELECT string_agg(name || ':' || type, ',' ORDER BY no) FROM karbolinexgrf.\"nx$fields\" "
                                  "WHERE table_id = %1")
                       .arg(Id(name))),
              QStringLiteral("Id:10,Name:25"));
    // The table's information, a stream beside it, is written by the server too.
    EXPECT_EQ(Psql(QStringLiteral("SELECT count(*) FROM karbolinexgrf.\"nx$streams\" WHERE table_id = %1 AND name = 'INFO'")
                       .arg(Id(name))),
              QStringLiteral("1"));
    // His own SQL writes it (the role of the users' SQL has its rights).
    const IidaQueryPtr insert = FDb->ExecQuery(
        QString(), QStringLiteral("INSERT INTO %1 (\"Name\") VALUES ('a'), ('b')").arg(SqlQuotedIdent(name)), 30000);
    ASSERT_TRUE(insert) << FDb->GetLastErrorText().toStdString();
    insert->Close();
    // A new field: the rows go over, the dictionary says what the table is.
    TidaFields more = cFields;
    more << TidaField::Make("Note", "", idaUniText, 0, fmData, "Poznámka");
    ASSERT_TRUE(FDb->TableRestructure(name, QString(), more, cIndices, TVersion::Make(1, 1), QString()))
        << FDb->GetLastErrorText().toStdString();
    EXPECT_EQ(Owner(name), QStringLiteral("karbolinex_definer"));
    EXPECT_EQ(Psql(QStringLiteral("SELECT count(*) || '/' || count(note) FROM karbolinexgrf.%1").arg(name.toLower())),
              QStringLiteral("2/0"));
    EXPECT_EQ(Psql(QStringLiteral("SELECT count(*) FROM karbolinexgrf.\"nx$fields\" WHERE table_id = %1").arg(Id(name))),
              QStringLiteral("3"));
    const QString renamed = QStringLiteral("Prejmenovana%1").arg(FId);
    ASSERT_TRUE(FDb->TableRename(name, renamed)) << FDb->GetLastErrorText().toStdString();
    EXPECT_TRUE(FDb->TableExists(renamed));
    EXPECT_FALSE(FDb->TableExists(name));
    EXPECT_EQ(Owner(renamed), QStringLiteral("karbolinex_definer"));
    ASSERT_TRUE(FDb->TableDelete(renamed)) << FDb->GetLastErrorText().toStdString();
    EXPECT_FALSE(FDb->TableExists(renamed));
    EXPECT_EQ(Owner(renamed), QString());
    // Nothing in the shared schemas belongs to a user.
    EXPECT_EQ(Psql(QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                  "WHERE n.nspname IN ('karbolinexgrf', 'karbolinexapp', 'nx_shared') AND "
                                  "pg_get_userbyid(c.relowner) IN (SELECT loginname FROM karbolinexcfg.users)")),
              QStringLiteral("0"));
}

TEST_F(PgAppDefinitionsTest, AProtectedTablesDefinitionChangesOnlyWithItsPasswordCheckedOnTheServer)
{
    const QString name = QStringLiteral("Tajna%1").arg(FId);
    const QString password = QStringLiteral("tajné heslo ž");
    ASSERT_TRUE(FDb->TableCreate(name, password, cFields, cIndices, Info(), false, QString()))
        << FDb->GetLastErrorText().toStdString();
    const QString id = Id(name);
    const QString stored =
        Psql(QStringLiteral("SELECT password FROM karbolinexgrf.\"nx$tables\" WHERE id = %1").arg(id));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$"))) << stored.toStdString();
    // The server's own check agrees with the program's.
    EXPECT_EQ(Psql(QStringLiteral("SELECT karbo_srv.table_password_opens(%1, %2)::text || "
                                  "karbo_srv.table_password_opens(%1, 'jiné')::text")
                       .arg(SqlQuotedStr(stored), SqlQuotedStr(password))),
              QStringLiteral("truefalse"));
    // The user's own role, as psql would, without the password or with a
    // wrong one: each step refused, the table as it was.
    TPgAppLink psql(TPgAppWorld::Get().As(FLogin, QStringLiteral("heslo-D-8")));
    for (const QString& args :
         {QStringLiteral(R"({"id": "%1", "hash": ""})"), QStringLiteral(R"({"id": "%1", "password": "jiné", "hash": ""})"),
          QStringLiteral(R"({"id": "%1", "password": ""})")}) {
        for (const char* op : {"password", "drop", "rename", "restructure_begin"}) {
            try {
                psql.Query(QStringLiteral("SELECT karbo_srv.define($1, 'karbolinexgrf', 'karbolinexgrf', $2)"),
                           {QString::fromLatin1(op), args.arg(id)});
                ADD_FAILURE() << op << " allowed with " << args.toStdString();
            } catch (const EPgAppError& e) {
                EXPECT_EQ(e.State(), QByteArray("42501")) << op << ": " << e.Message().toStdString();
            }
        }
    }
    EXPECT_EQ(Psql(QStringLiteral("SELECT password FROM karbolinexgrf.\"nx$tables\" WHERE id = %1").arg(id)), stored);
    EXPECT_EQ(Owner(name), QStringLiteral("karbolinex_definer"));
    // Its rows: the maker's SQL with the password reads them; another
    // user's psql only after the server checked the password he gives.
    const IidaQueryPtr insert = FDb->ExecQuery(
        password, QStringLiteral("INSERT INTO %1 (\"Name\") VALUES ('tajné')").arg(SqlQuotedIdent(name)), 30000);
    ASSERT_TRUE(insert) << FDb->GetLastErrorText().toStdString();
    insert->Close();
    uint32_t otherId = 0;
    const QString other = TPgAppWorld::Get().NewUser(QStringLiteral("E"), QStringLiteral("heslo-E-8"), otherId, false);
    TPgAppLink otherPsql(TPgAppWorld::Get().As(other, QStringLiteral("heslo-E-8")));
    const QString read = QStringLiteral("SELECT count(*) FROM karbolinexgrf.%1").arg(name.toLower());
    const auto outcome = [&](const QString& Sql, const QStringList& Params = {}) {
        try {
            return otherPsql.Query(Sql, Params).value(0).value(0);
        } catch (const EPgAppError& e) {
            return QString::fromLatin1(e.State());
        }
    };
    const QString open = QStringLiteral("SELECT karbo_srv.define('open', 'karbolinexgrf', 'karbolinexgrf', $1)");
    EXPECT_EQ(outcome(read), QStringLiteral("42501"));
    EXPECT_EQ(outcome(open, {QStringLiteral(R"({"id": "%1", "password": "jiné"})").arg(id)}), QStringLiteral("42501"));
    EXPECT_EQ(outcome(read), QStringLiteral("42501"));
    EXPECT_EQ(outcome(open, {QStringLiteral(R"({"id": "%1", "password": "%2"})").arg(id, password)}), QStringLiteral("0"));
    EXPECT_EQ(outcome(read), QStringLiteral("1"));
    // The program with the password: a new one, then none.
    ASSERT_TRUE(FDb->TableChangePassword(name, password, QStringLiteral("nové")))
        << FDb->GetLastErrorText().toStdString();
    // The old password opens it no more: the other user is out again, the
    // maker (who gave the new one) still in.
    EXPECT_EQ(outcome(read), QStringLiteral("42501"));
    EXPECT_EQ(Psql(QStringLiteral("SELECT count(*) FROM karbolinexgrf.%1").arg(name.toLower())), QStringLiteral("1"));
    EXPECT_EQ(psql.Query(read).value(0).value(0), QStringLiteral("1"));
    EXPECT_FALSE(FDb->TableRename(name, name + QStringLiteral("x")));
    ASSERT_TRUE(FDb->TableChangePassword(name, QStringLiteral("nové"), QString()))
        << FDb->GetLastErrorText().toStdString();
    EXPECT_EQ(Psql(QStringLiteral("SELECT coalesce(password, '') FROM karbolinexgrf.\"nx$tables\" WHERE id = %1").arg(id)),
              QString());
    // Without a password it is every user's again.
    EXPECT_EQ(outcome(read), QStringLiteral("1"));
    EXPECT_TRUE(FDb->TableDelete(name)) << FDb->GetLastErrorText().toStdString();
}

} // namespace karbo::test::pgapp
