// What a user's role may do on the server follows his rights in the
// program: another's table of the shared databases changes only with the
// rights of the files' administration, a dictionary is taken only as the
// engine would open it, a password set past the program's rules opens
// nothing, and a locked account's role logs in nowhere.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/base/IdaDefs.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

namespace karbo::test::pgapp {

namespace {

// Every table the tests make through the program has this layout. TableState reads it back as
// "Id:10,Name:25", so the type numbers in the expected strings and in the dictionaries written by
// hand below go with these two lines.
const TidaFields cFields = MakeIdaFields({
    TidaField::Make("Id", "", idaAutoInc, 0, fmData, "Číslo"),
    TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
});
// TableState lists key fields by index and then by place in the key, so these two indexes with one
// key each read "Id,Name".
const TidaIndices cIndices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
    TidaIndex::Make("ByName", "Name", "Podle jména", false, false, false, false),
});

// Creating a table and opening it again use the same version, 1.0; the restructures in the rights
// test pass 1.1.
TidaTableInfo Info()
{
    TidaTableInfo i;
    i.FileType = ftUsers;
    i.Version = TVersion::Make(1, 0);
    i.AppName = QStringLiteral("Karbolinex");
    return i;
}

// Runs apart from the programs logged in as users, so the tests prepare rows and read the stored
// state without leaning on the rights they are checking. The answer is plain text, empty when no
// row matches.
QString Psql(const QString& Sql)
{
    return TPgCluster::Get().Psql(Sql);
}

// A user's program logged in, its graphic database open.
struct TProgram
{
    // Must stay before Db: members are destroyed in reverse order, so the database pointer goes
    // before the client that opened it.
    TPgClient C;
    IidaDatabasePtr Db;
    QString Login;
    uint32_t Id = 0;

    // A failed ASSERT returns from Start only, not from the test, and leaves Db null. The caller
    // therefore has to look at HasFatalFailure before it uses Db. The password is the same for
    // each program, so a test can open a second link for the same account knowing only Login.
    void Start(const QString& Prefix, TSystemGroup Group)
    {
        Login = TPgAppWorld::Get().NewUserIn(Prefix, QStringLiteral("heslo-R-7"), Id, Group);
        QString error;
        ASSERT_TRUE(C.Connect(error)) << error.toStdString();
        // Login answers with the account's identifier, 0 when refused; comparing it with Id also
        // proves that the right account was opened.
        ASSERT_EQ(C.Login(Login, QStringLiteral("heslo-R-7"), error), Id) << error.toStdString();
        Db = C.Ida->GetSession(QStringLiteral("applic"))->DatabaseOpen(C.Asc->GetDbProxy(ltGrf));
        ASSERT_TRUE(Db);
    }
};

// The name is compared exactly, letter case included, and a table the dictionary lacks gives an
// empty string. A restructure keeps the identifier, so a test reads it once and goes on using it.
QString TableId(const QString& Name)
{
    return Psql(QStringLiteral("SELECT id FROM karbolinexgrf.\"nx$tables\" WHERE name = %1").arg(SqlQuotedStr(Name)));
}

// A table's name, its dictionary's fields and its stored columns.
QString TableState(const QString& Id)
{
    // Four parts joined by '/': for a fresh table Ciz7
    // "Ciz7/Id:10,Name:25/Id,Name/nx$rid,id,name". A NULL in one part makes the whole answer NULL,
    // so a table without keys or without a stored relation never gives a partial text. The
    // relation is looked up by the name in small letters; system and dropped columns are left out.
    // Id goes into the SQL unquoted, so it must not be empty.
    return Psql(QStringLiteral("SELECT (SELECT name FROM karbolinexgrf.\"nx$tables\" WHERE id = %1) || '/' || "
                               "(SELECT string_agg(name || ':' || type, ',' ORDER BY no) FROM karbolinexgrf.\"nx$fields\" "
                               "WHERE table_id = %1) || '/' || (SELECT string_agg(k.field, ',' ORDER BY k.index_no, k.no) "
                               "FROM karbolinexgrf.\"nx$keyfields\" k WHERE k.table_id = %1) || '/' || "
                               "(SELECT string_agg(a.attname, ',' ORDER BY a.attnum) FROM pg_attribute a JOIN pg_class c "
                               "ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                               "n.nspname = 'karbolinexgrf' AND c.relname::text = lower((SELECT name FROM "
                               "karbolinexgrf.\"nx$tables\" WHERE id = %1) COLLATE \"C\") AND a.attnum > 0 AND NOT a.attisdropped)")
                    .arg(Id));
}

} // namespace

// One table goes through the whole sequence: refused to plain and guest, restructured and renamed
// by the administrator, deleted by the user who holds just that right. Then a guest does the same
// steps on a table of his own. The order matters, as each part works on the table the one before
// it left.
TEST(PgAppRightsTest, AnothersTableChangesThroughTheProgramOnlyWithTheFilesRightsItsMakersAlways)
{
    KARBO_REQUIRE_PG_APP();
    TProgram maker, plain, granted, admin, guest;
    maker.Start(QStringLiteral("M"), sgUsers);
    plain.Start(QStringLiteral("P"), sgUsers);
    // Logs in before his right set is written, because the row needs his identifier. The deletion
    // further down passes all the same, so the rights are not fixed at the login.
    granted.Start(QStringLiteral("G"), sgUsers);
    admin.Start(QStringLiteral("A"), sgAdministrators);
    guest.Start(QStringLiteral("H"), sgGuests);
    if (HasFatalFailure())
        return;
    // Granted holds the deletion in his own right set, as the rights'
    // administration writes it.
    Psql(QStringLiteral("INSERT INTO karbolinexcfg.rights (id, data) VALUES (%1, "
                        "E'Tools\\\\Grf\\\\Files\\\\Rename=False\\r\\ntools\\\\grf\\\\files\\\\delete=True\\r\\n')")
             .arg(granted.Id));
    // The maker's identifier in the name keeps the table apart from those of other accounts in the
    // shared database.
    const QString name = QStringLiteral("Ciz%1").arg(maker.Id);
    ASSERT_TRUE(maker.Db->TableCreate(name, QString(), cFields, cIndices, Info(), false, QString()))
        << maker.Db->GetLastErrorText().toStdString();
    const QString id = TableId(name);
    const QString whole = TableState(id);
    // Without this check the later comparisons with the starting state could pass on two empty
    // strings.
    ASSERT_EQ(whole, QStringLiteral("%1/Id:10,Name:25/Id,Name/nx$rid,id,name").arg(name));
    // A copy, so cFields keeps its two fields for the tables made later. The added field shows up
    // in TableState as "Note:26" and as the column note.
    TidaFields more = cFields;
    more << TidaField::Make("Note", "", idaUniText, 0, fmData, "Poznámka");
    // Neither a member of "Uživatelé" nor one of "Hosté" holds the rights
    // of the files' administration: each step is refused with the right it asks.
    for (TProgram* p : {&plain, &guest}) {
        // The message is checked beside the result, because a call that failed for some other
        // reason would return false too.
        EXPECT_FALSE(p->Db->TableRename(name, name + QStringLiteral("x")));
        EXPECT_TRUE(p->Db->GetLastErrorText().contains(QStringLiteral("Tools\\Grf\\Files\\Rename")))
            << p->Db->GetLastErrorText().toStdString();
        // A restructure has no right of its own name: it asks for the one of packing.
        EXPECT_FALSE(p->Db->TableRestructure(name, QString(), more, cIndices, TVersion::Make(1, 1), QString()));
        EXPECT_TRUE(p->Db->GetLastErrorText().contains(QStringLiteral("Tools\\Grf\\Files\\Pack")))
            << p->Db->GetLastErrorText().toStdString();
        EXPECT_FALSE(p->Db->TableChangePassword(name, QString(), QStringLiteral("moje")));
        EXPECT_TRUE(p->Db->GetLastErrorText().contains(QStringLiteral("Tools\\Grf\\Files\\ChangePassword")))
            << p->Db->GetLastErrorText().toStdString();
        EXPECT_FALSE(p->Db->TableDelete(name));
        // The message gives the right twice, by its path in the program's menu language and by its
        // key in brackets.
        EXPECT_TRUE(p->Db->GetLastErrorText().contains(QStringLiteral("„Nástroje\\Aplikační soubory\\Správa "
                                                                      "souborů\\Smazat soubor“ (Tools\\Grf\\Files\\Delete)")))
            << p->Db->GetLastErrorText().toStdString();
        // Compared after each user's four attempts, so a change made in spite of a false result is
        // caught with the user who made it.
        EXPECT_EQ(TableState(id), whole);
    }
    // A set that names a right gives its value, whatever the group's default.
    EXPECT_FALSE(granted.Db->TableRename(name, name + QStringLiteral("x")));
    // Holding the deletion does not bring the renaming with it: each right is judged by itself.
    EXPECT_EQ(TableState(id), whole);
    // An administrator's program does each step (the rights default to "Správci").
    ASSERT_TRUE(admin.Db->TableRestructure(name, QString(), more, cIndices, TVersion::Make(1, 1), QString()))
        << admin.Db->GetLastErrorText().toStdString();
    // The identifier is the one read before the restructure, and the new column stands last, after
    // those the table had.
    EXPECT_EQ(TableState(id), QStringLiteral("%1/Id:10,Name:25,Note:26/Id,Name/nx$rid,id,name,note").arg(name));
    const QString renamed = QStringLiteral("Prevzata%1").arg(maker.Id);
    ASSERT_TRUE(admin.Db->TableRename(name, renamed)) << admin.Db->GetLastErrorText().toStdString();
    EXPECT_TRUE(admin.Db->TableExists(renamed));
    // The deletion: granted holds it.
    ASSERT_TRUE(granted.Db->TableDelete(renamed)) << granted.Db->GetLastErrorText().toStdString();
    // His set spells this right in small letters, "tools\grf\files\delete", while the message
    // above has capitals, so the names of rights match without regard to case. An empty identifier
    // means the dictionary's row is gone.
    EXPECT_EQ(TableId(renamed), QString());
    // What a user makes is his to change and drop, a guest's too.
    const QString own = QStringLiteral("Vlastni%1").arg(guest.Id);
    // A guest is the strongest case here: the loop above has just shown that his group holds none
    // of the rights, so what passes now passes because the table is his.
    ASSERT_TRUE(guest.Db->TableCreate(own, QString(), cFields, cIndices, Info(), false, QString()))
        << guest.Db->GetLastErrorText().toStdString();
    EXPECT_TRUE(guest.Db->TableRestructure(own, QString(), more, cIndices, TVersion::Make(1, 1), QString()))
        << guest.Db->GetLastErrorText().toStdString();
    EXPECT_TRUE(guest.Db->TableRename(own, own + QStringLiteral("b"))) << guest.Db->GetLastErrorText().toStdString();
    // Has to come before the guest's own deletion; on a table already gone it would fail for
    // another reason and prove nothing.
    EXPECT_FALSE(plain.Db->TableDelete(own + QStringLiteral("b")));
    // The table is still his after a restructure and a renaming.
    EXPECT_TRUE(guest.Db->TableDelete(own + QStringLiteral("b"))) << guest.Db->GetLastErrorText().toStdString();
}

namespace {

// A dictionary spoiled one way: {BLOB} stands for a blob's field type.
struct TSpoiled
{
    // Becomes the last part of the test's name, so it must be unique and made of ASCII letters and
    // digits.
    const char* Name;
    // JSON put as it stands, without quotes, into the arguments of define. It need not be an
    // object: the last case is a bare string.
    const char* Dict;
};

// GoogleTest finds this by the namespace of the type, so it has to stay beside TSpoiled; otherwise
// a failure would print the bytes of the two pointers.
void PrintTo(const TSpoiled& S, std::ostream* Os)
{
    *Os << S.Name;
}

// Each case breaks one rule and keeps the rest valid, so that a refusal can be put down to that
// rule. The default index is 0 where the list of indexes is empty and 1 where there is one, except
// in the case about a default that does not exist. IndexTwice ("X" and "x") and FieldTwice ("Id"
// and "ID") differ in letter case only, so names must count as equal regardless of it.
const TSpoiled cSpoiled[] = {
    {"UnknownFieldType", R"({"fields": [{"name": "Id", "type": 10}, {"name": "Name", "type": 99}], )"
                         R"("indexes": [], "default_index": 0})"},
    {"FieldTypeNotANumber", R"({"fields": [{"name": "Id", "type": "10; DROP TABLE x"}], "indexes": [], )"
                            R"("default_index": 0})"},
    {"KeyOfAFieldTheTableLacks", R"({"fields": [{"name": "Id", "type": 10}], "indexes": [{"name": "X", )"
                                 R"("keys": [{"field": "Chybi"}]}], "default_index": 1})"},
    {"BlobKey", R"({"fields": [{"name": "Id", "type": 10}, {"name": "Data", "type": {BLOB}}], "indexes": [{"name": )"
                R"("X", "keys": [{"field": "Data"}]}], "default_index": 1})"},
    {"IndexWithoutKeys", R"({"fields": [{"name": "Id", "type": 10}], "indexes": [{"name": "X", "keys": []}], )"
                         R"("default_index": 1})"},
    {"IndexTwice", R"({"fields": [{"name": "Id", "type": 10}], "indexes": [{"name": "X", "keys": [{"field": "Id"}]}, )"
                   R"({"name": "x", "keys": [{"field": "Id"}]}], "default_index": 1})"},
    {"DefaultIndexMissing", R"({"fields": [{"name": "Id", "type": 10}], "indexes": [], "default_index": 3})"},
    {"NoFields", R"({"fields": [], "indexes": [], "default_index": 0})"},
    {"FieldTwice", R"({"fields": [{"name": "Id", "type": 10}, {"name": "ID", "type": 25}], "indexes": [], )"
                   R"("default_index": 0})"},
    {"RowNumberField", R"({"fields": [{"name": "nx$rid", "type": 10}], "indexes": [], "default_index": 0})"},
    {"NoDictionary", R"("fields")"},
};

} // namespace

class PgAppSpoiledDictionaryTest : public ::testing::TestWithParam<TSpoiled>
{
};

// The same dictionary is tried on both ways in: on a table that exists, by the start of a
// restructure, and on a new one, by a build. Both must fail with the same state, and afterwards
// neither the catalogue nor the dictionary may show a trace.
TEST_P(PgAppSpoiledDictionaryTest, IsRefusedBeforeAnythingIsWritten)
{
    KARBO_REQUIRE_PG_APP();
    // The maker's own table, which he may restructure: only the dictionary
    // is in question.
    TProgram maker;
    maker.Start(QStringLiteral("S"), sgUsers);
    if (HasFatalFailure())
        return;
    const QString name = QStringLiteral("Slovnik%1").arg(maker.Id);
    ASSERT_TRUE(maker.Db->TableCreate(name, QString(), cFields, cIndices, Info(), false, QString()))
        << maker.Db->GetLastErrorText().toStdString();
    const QString id = TableId(name);
    const QString whole = TableState(id);
    ASSERT_EQ(whole, QStringLiteral("%1/Id:10,Name:25/Id,Name/nx$rid,id,name").arg(name));
    // The blob's number comes from the engine's own type, so the case follows it if it changes. In
    // the other cases there is nothing to replace.
    const QString dict =
        QString::fromUtf8(GetParam().Dict).replace(QStringLiteral("{BLOB}"), QString::number(int(nxtBlob)));
    // TableCreate and TableRestructure take fields and indexes, not a dictionary's text, so the
    // handwritten one goes to the server's function directly, over a second link of the maker's
    // role.
    TPgAppLink psql(TPgAppWorld::Get().As(maker.Login, QStringLiteral("heslo-R-7")));
    // Turns a call into a text to compare: "ok", or the SQLSTATE of the error. The operation and
    // its arguments travel as parameters, so the quotes in the JSON need no escaping.
    const auto outcome = [&](const QString& Op, const QString& Args) {
        try {
            psql.Query(QStringLiteral("SELECT karbo_srv.define($1, 'karbolinexgrf', 'karbolinexgrf', $2)"), {Op, Args});
            return QStringLiteral("ok");
        } catch (const EPgAppError& e) {
            return QString::fromLatin1(e.State());
        }
    };
    // 22023 is PostgreSQL's invalid parameter value. Asking for exactly this state tells a refused
    // dictionary from a missing right (42501) or from SQL that broke while it was being run
    // (42601).
    EXPECT_EQ(outcome(QStringLiteral("restructure_begin"), QStringLiteral(R"({"id": "%1", "dict": %2})").arg(id, dict)),
              QStringLiteral("22023"));
    EXPECT_EQ(outcome(QStringLiteral("build"),
                      QStringLiteral(R"({"name": "Zkazena%1", "password": "", "dict": %2})").arg(maker.Id).arg(dict)),
              QStringLiteral("22023"));
    EXPECT_EQ(TableState(id), whole);
    // Looks for the new form of a restructure, named after the table's identifier, and for the
    // table of the build, in small letters as relations are stored. One left behind would give 1
    // here even if the dictionary did not know it.
    EXPECT_EQ(Psql(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname IN ('nx$new%1', 'zkazena%2')")
                       .arg(id)
                       .arg(maker.Id)),
              QStringLiteral("0"));
    EXPECT_EQ(TableId(QStringLiteral("Zkazena%1").arg(maker.Id)), QString());
    // The table opens as it did.
    EXPECT_TRUE(maker.Db->TableExists(name));
    // Opened with the fields, indexes and version it was made with, through the program that was
    // logged in all the time.
    const IidaTablePtr table = maker.Db->TableOpen(name, QString(), cFields, cIndices, Info(), {}, nullptr, nullptr);
    ASSERT_TRUE(table) << maker.Db->GetLastErrorText().toStdString();
    table->Close();
}

// The cases are named by their Name instead of by number, as in
// IsRefusedBeforeAnythingIsWritten/BlobKey.
INSTANTIATE_TEST_SUITE_P(Server, PgAppSpoiledDictionaryTest, ::testing::ValuesIn(cSpoiled),
                         [](const ::testing::TestParamInfo<TSpoiled>& I) { return std::string(I.param.Name); });

// A restructure takes two calls, and the dictionary is handed over in both. The test begins one,
// tries to end it with other fields, and then ends it properly, which also shows that a refused
// end leaves the begun restructure standing.
TEST(PgAppRightsTest, ARestructureEndsOnlyWithTheDictionaryItBeganWith)
{
    KARBO_REQUIRE_PG_APP();
    TProgram maker;
    maker.Start(QStringLiteral("K"), sgUsers);
    if (HasFatalFailure())
        return;
    const QString name = QStringLiteral("Konec%1").arg(maker.Id);
    ASSERT_TRUE(maker.Db->TableCreate(name, QString(), cFields, cIndices, Info(), false, QString()))
        << maker.Db->GetLastErrorText().toStdString();
    const QString id = TableId(name);
    const QString whole = TableState(id);
    ASSERT_EQ(whole, QStringLiteral("%1/Id:10,Name:25/Id,Name/nx$rid,id,name").arg(name));
    TPgAppLink psql(TPgAppWorld::Get().As(maker.Login, QStringLiteral("heslo-R-7")));
    // The fields are those the table has, but of the two indexes only ById is kept, so the
    // finished restructure can be seen in the keys: "Id,Name" becomes "Id".
    const QString begun = QStringLiteral(R"({"id": "%1", "dict": {"fields": [{"name": "Id", "type": 10}, )"
                                         R"({"name": "Name", "type": 25}], "indexes": [{"name": "ById", "keys": )"
                                         R"([{"field": "Id"}]}], "default_index": 1}})")
                              .arg(id);
    psql.Query(QStringLiteral("SELECT karbo_srv.define('restructure_begin', 'karbolinexgrf', 'karbolinexgrf', $1)"),
               {begun});
    // Another, valid by itself, whose fields the new table lacks.
    const QString other = QString(begun).replace(QStringLiteral(R"("name": "Name", "type": 25)"),
                                                 QStringLiteral(R"("name": "Jine", "type": 25)"));
    // The other dictionary differs in one field's name, "Jine" for "Name". Its only index is on
    // Id, so nothing but the comparison with the begun one can refuse it.
    try {
        psql.Query(QStringLiteral("SELECT karbo_srv.define('restructure_end', 'karbolinexgrf', 'karbolinexgrf', $1)"),
                   {other});
        ADD_FAILURE() << "a restructure ended with another dictionary";
    } catch (const EPgAppError& e) {
        EXPECT_EQ(e.State(), QByteArray("22023")) << e.Message().toStdString();
    }
    // Until the restructure ends, the table keeps its old form under its identifier.
    EXPECT_EQ(TableState(id), whole);
    // With its own dictionary it ends.
    EXPECT_NO_THROW(psql.Query(
        QStringLiteral("SELECT karbo_srv.define('restructure_end', 'karbolinexgrf', 'karbolinexgrf', $1)"), {begun}));
    EXPECT_EQ(TableState(id), QStringLiteral("%1/Id:10,Name:25/Id/nx$rid,id,name").arg(name));
    // Its row numbers' sequence goes by the table's name, not the new
    // form's (a dictionary's name, which no user's SQL may hold): the user's
    // SQL runs after the restructure.
    EXPECT_EQ(Psql(QStringLiteral("SELECT pg_get_serial_sequence('karbolinexgrf.%1', 'nx$rid')").arg(name.toLower())),
              QStringLiteral("karbolinexgrf.\"%1_nx$rid_seq\"").arg(name.toLower()));
    // Goes through the database the program opened before the restructure, which was done over
    // another link.
    const IidaQueryPtr q =
        maker.Db->ExecQuery(QString(), QStringLiteral("SELECT count(*) FROM %1").arg(SqlQuotedIdent(name)), 30000);
    ASSERT_TRUE(q) << maker.Db->GetLastErrorText().toStdString();
    q->Close();
}

// The password is changed at the server behind the program's back. The login must then refuse it
// although it is the role's right one, and accept it only together with a new password that is
// long enough.
TEST(PgAppRightsTest, APasswordSetOutsideTheProgramIsRefusedAtTheNextLoginUntilANewOneKeepsTheRules)
{
    KARBO_REQUIRE_PG_APP();
    uint32_t id = 0;
    const QString login = TPgAppWorld::Get().NewUser(QStringLiteral("O"), QStringLiteral("heslo-O-12"), id, false);
    // Set after the account was made. Of the passwords tried below, "x" has 1 character and
    // "krátké" 6, both under 8, while "Dlouhé heslo 9" has 14.
    Psql(QStringLiteral("UPDATE karbolinexcfg.users SET forcedpasswordlength = 8 WHERE userid = %1").arg(id));
    {
        // PostgreSQL lets a role change its own password, so this needs no administrator. The
        // block closes the link before the program logs in.
        TPgAppLink psql(TPgAppWorld::Get().As(login, QStringLiteral("heslo-O-12")));
        psql.Exec(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD 'x'"));
    }
    TPgClient c;
    QString msg;
    ASSERT_TRUE(c.Connect(msg)) << msg.toStdString();
    EXPECT_EQ(c.Login(login, QStringLiteral("x"), msg), 0u);
    // The text matters as much as the 0: the user has to learn that the password was changed
    // elsewhere, not that he mistyped it.
    EXPECT_TRUE(msg.contains(QStringLiteral("změněno mimo program"))) << msg.toStdString();
    // The new password keeps the account's rules, or it is refused too.
    EXPECT_EQ(c.Login(login, QStringLiteral("x"), msg, QStringLiteral("krátké")), 0u);
    EXPECT_TRUE(msg.contains(QStringLiteral("příliš krátké"))) << msg.toStdString();
    // The old and the new password go in one call, which both changes the password and logs in.
    EXPECT_EQ(c.Login(login, QStringLiteral("x"), msg, QStringLiteral("Dlouhé heslo 9")), id) << msg.toStdString();
    // The password of psql opens the role no more; the program's does.
    EXPECT_THROW(TPgAppLink(TPgAppWorld::Get().As(login, QStringLiteral("x"))), EPgAppError);
    // The new password given to the program is the role's password at the server as well, in the
    // same form as typed.
    EXPECT_NO_THROW(TPgAppLink(TPgAppWorld::Get().As(login, QStringLiteral("Dlouhé heslo 9"))));
    // Nothing counted as a wrong login.
    EXPECT_EQ(Psql(QStringLiteral("SELECT coalesce(wronglogincount, 0) FROM karbolinexcfg.users WHERE userid = %1").arg(id)),
              QStringLiteral("0"));
}

// The user has a program's session, made of the connecting role's link and his own, and a plain
// link beside it. The lock must reach both of his links, while the connecting role's stays usable,
// as it has to bring the reason.
TEST(PgAppRightsTest, ALockedAccountsRoleLogsInNowhereItsSessionsEndWithTheReasonAndTheUnlockGivesItBack)
{
    KARBO_REQUIRE_PG_APP();
    TPgAppWorld& w = TPgAppWorld::Get();
    uint32_t id = 0, adminId = 0;
    const QString login = w.NewUser(QStringLiteral("Z"), QStringLiteral("heslo-Z-3"), id, false);
    const QString admin = w.NewUser(QStringLiteral("Y"), QStringLiteral("heslo-Y-3"), adminId, true);
    // His session as his program makes it, and his psql beside it.
    TPgAppLink connect(w.As(cPgAppConnectRole, cConnectPassword));
    const TPgAppRows c = connect.Query(QStringLiteral(
        "SELECT o_cid, o_token FROM karbo_srv.connect('Karbolinex', 'Karbolinex', 0, 0, '', 'zamčený', '', 0)"));
    ASSERT_EQ(c.size(), 1);
    // The pair names the session in the calls that follow: the login joins the user's link to it,
    // and poll asks for its messages.
    const QString cid = c[0].value(0), token = c[0].value(1);
    auto user = std::make_unique<TPgAppLink>(w.As(login, QStringLiteral("heslo-Z-3")));
    ASSERT_EQ(user->Query(QStringLiteral("SELECT o_code FROM karbo_srv.login($1, $2, NULL, NULL, NULL)"), {cid, token})
                  .value(0)
                  .value(0),
              QStringLiteral("0"));
    // Empties the queue of whatever the connection and the login put there, so that the single
    // message expected after the lock is the lock's own.
    while (!connect.Query(QStringLiteral("SELECT * FROM karbo_srv.poll($1, $2)"), {cid, token}).isEmpty())
        ;
    TPgAppLink psql(w.As(login, QStringLiteral("heslo-Z-3")));
    // The administrator locks the account, as his program writes it.
    TPgAppLink adminLink(w.As(admin, QStringLiteral("heslo-Y-3")));
    // A plain update of the row is all the administrator does; the message, the ended links and
    // the closed role must follow from it.
    adminLink.Query(QStringLiteral("UPDATE karbolinexcfg.users SET accountlocks = 1 WHERE userid = $1"),
                    {QString::number(id)});
    // His program is told to end, and why; his connections are ended.
    const TPgAppRows halt = connect.Query(QStringLiteral("SELECT o_kind, o_text FROM karbo_srv.poll($1, $2)"), {cid, token});
    // Polled over the connecting role's link, which still works after the user's own links were
    // ended.
    ASSERT_EQ(halt.size(), 1);
    EXPECT_EQ(halt[0].value(0), QStringLiteral("1"));
    EXPECT_EQ(halt[0].value(1), QStringLiteral("Účet zablokován"));
    // This link never called the server's login function, so it is ended for its role, not for a
    // session known to the server.
    EXPECT_THROW(psql.Query(QStringLiteral("SELECT count(*) FROM karbolinexgrf.locks")), EPgAppError);
    EXPECT_THROW(user->Query(QStringLiteral("SELECT 1")), EPgAppError);
    // His psql logs in no more, with the right password either.
    try {
        TPgAppLink again(w.As(login, QStringLiteral("heslo-Z-3")));
        ADD_FAILURE() << "a locked account's role logged in";
    } catch (const EPgAppError& e) {
        // Tells a refused login from other errors, such as a server that cannot be reached.
        EXPECT_TRUE(e.LoginRefused()) << e.Message().toStdString();
    }
    // His program's login says that the account is locked, counting nothing.
    {
        TPgClient program;
        QString msg;
        ASSERT_TRUE(program.Connect(msg)) << msg.toStdString();
        // Connect passes for a locked account, since no account is named yet; only the login can
        // give the reason.
        EXPECT_EQ(program.Login(login, QStringLiteral("heslo-Z-3"), msg), 0u);
        EXPECT_TRUE(msg.contains(QStringLiteral("zablokován"))) << msg.toStdString();
    }
    // Covers both attempts with the right password, the direct one and the program's. The column
    // may be NULL, which counts as 0.
    EXPECT_EQ(Psql(QStringLiteral("SELECT coalesce(wronglogincount, 0) FROM karbolinexcfg.users WHERE userid = %1").arg(id)),
              QStringLiteral("0"));
    // The unlock gives the login back, to psql and to the program.
    adminLink.Query(QStringLiteral("UPDATE karbolinexcfg.users SET accountlocks = 0 WHERE userid = $1"),
                    {QString::number(id)});
    EXPECT_NO_THROW(TPgAppLink(w.As(login, QStringLiteral("heslo-Z-3"))));
    TPgClient program;
    QString msg;
    ASSERT_TRUE(program.Connect(msg)) << msg.toStdString();
    EXPECT_EQ(program.Login(login, QStringLiteral("heslo-Z-3"), msg), id) << msg.toStdString();
}

// Here nobody writes the lock: the program's failed logins bring it about, and it must close the
// role at the server as an administrator's lock does.
TEST(PgAppRightsTest, TheWrongLoginLimitLocksTheRoleAtTheServerToo)
{
    KARBO_REQUIRE_PG_APP();
    TPgAppWorld& w = TPgAppWorld::Get();
    uint32_t id = 0, adminId = 0;
    const QString login = w.NewUser(QStringLiteral("L"), QStringLiteral("heslo-L-3"), id, false);
    const QString admin = w.NewUser(QStringLiteral("N"), QStringLiteral("heslo-N-3"), adminId, true);
    // Two wrong passwords, then locked until an administrator unlocks.
    Psql(QStringLiteral("DELETE FROM karbolinexapp.appvars WHERE lower(name) LIKE 'wronglogin%'; "
                        "INSERT INTO karbolinexapp.appvars (name, value) VALUES ('WrongLoginLimit', '2'), "
                        "('WrongLoginLockMinutes', '0')"));
    // The limit holds for the whole server, so it has to go even when an ASSERT leaves the test
    // early; otherwise two wrong passwords would lock accounts in other tests. The pattern covers
    // both variables, in either letter case.
    const auto cleanup = qScopeGuard(
        [] { Psql(QStringLiteral("DELETE FROM karbolinexapp.appvars WHERE lower(name) LIKE 'wronglogin%'")); });
    TPgClient program;
    QString msg;
    ASSERT_TRUE(program.Connect(msg)) << msg.toStdString();
    EXPECT_EQ(program.Login(login, QStringLiteral("špatné 1"), msg), 0u);
    // The second of two allowed: the count reaches the limit with this attempt, so the lock is
    // there before a third one.
    EXPECT_EQ(program.Login(login, QStringLiteral("špatné 2"), msg), 0u);
    EXPECT_EQ(Psql(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = '%1'").arg(login)), QStringLiteral("f"));
    EXPECT_THROW(TPgAppLink(w.As(login, QStringLiteral("heslo-L-3"))), EPgAppError);
    // The right password no longer helps, and the message names the lock instead of a wrong
    // password.
    EXPECT_EQ(program.Login(login, QStringLiteral("heslo-L-3"), msg), 0u);
    EXPECT_TRUE(msg.contains(QStringLiteral("zablokován"))) << msg.toStdString();
    // The count is cleared together with the lock, so the account does not start again with its
    // limit already reached. The link lives for this statement only.
    TPgAppLink(w.As(admin, QStringLiteral("heslo-N-3")))
        .Query(QStringLiteral("UPDATE karbolinexcfg.users SET accountlocks = 0, wronglogincount = 0 WHERE userid = $1"),
               {QString::number(id)});
    // The same client that was refused three times logs in without connecting anew.
    EXPECT_EQ(program.Login(login, QStringLiteral("heslo-L-3"), msg), id) << msg.toStdString();
}

// An administrator may write the row, but what he puts into the two password columns must not stay
// there.
TEST(PgAppRightsTest, TheUsersTableKeepsNoPasswordMaterialWhoeverWritesIt)
{
    KARBO_REQUIRE_PG_APP();
    uint32_t id = 0, adminId = 0;
    TPgAppWorld::Get().NewUser(QStringLiteral("W"), QStringLiteral("heslo-W-3"), id, false);
    const QString admin = TPgAppWorld::Get().NewUser(QStringLiteral("X"), QStringLiteral("heslo-X-3"), adminId, true);
    TPgAppLink adminLink(TPgAppWorld::Get().As(admin, QStringLiteral("heslo-X-3")));
    // The update itself must pass, as an error would throw and fail the test: the values are
    // dropped, not refused.
    adminLink.Query(QStringLiteral("UPDATE karbolinexcfg.users SET hpassword = 'pbkdf2-sha256$x', "
                                   "passwordhistory = '\\x0102' WHERE userid = $1"),
                    {QString::number(id)});
    // Counts over all accounts, not just the one updated, so a row filled in some other way would
    // show as well. An empty hpassword is as good as NULL, while passwordhistory has to be NULL.
    EXPECT_EQ(Psql(QStringLiteral("SELECT count(*) FROM karbolinexcfg.users WHERE coalesce(hpassword, '') <> '' OR "
                                  "passwordhistory IS NOT NULL")),
              QStringLiteral("0"));
}

} // namespace karbo::test::pgapp
