// The remote application server attacked by a plain user with his own
// credentials, over libpq as psql would, never through the client: each
// attack is refused by the server and leaves the victim's session, its
// queue, its locks and every membership as they were.
#include "tests/platform/appserver/pg/PgAppWorld.h"

#include "kernel/base/PasswordHash.h"
#include "platform/engine/SqlLiterals.h"

#include <QRandomGenerator>

namespace karbo::test::pgapp {

namespace {

// Who attacks: the plain user's own role (of "Uživatelé"), a guest's (of
// "Hosté"), or the installation's connect role (whose password every
// program's connection file holds).
enum class TAttacker { User, Guest, Connect };

struct TAttack
{
    const char* Name;
    TAttacker By;
    // {CID} and {TOKEN} stand for the victim's session, {VICTIM} for his
    // login and {ME} for the attacker's: the attacker is given even the
    // token, which no function hands out. {PROTECTED} is the number of
    // table "Chranena" of the graphic database, whose password the
    // attacker lacks; {SHARED} that of table "Sdilena", an office's table
    // without a password that neither attacker made; {DATAROLE} the role of
    // the users' SQL; {VICTIMID} and {MEID} the victim's and the attacker's
    // user identifiers; {PALETTE} and {MAPBASEFILES} the numbers of the map
    // base's palette and table of attached files in the configuration
    // database.
    const char* Sql;
    // The SQLSTATE of the refusal; empty: the statement runs and must show
    // nothing of the victim's (no token in what it answers).
    const char* State;
    // What the statement that runs answers, its rows joined; none: anything
    // without the token.
    const char* Answer = nullptr;
    // A statement the attacker's session runs first (taking a role).
    const char* Before = nullptr;
};

void PrintTo(const TAttack& A, std::ostream* Os)
{
    *Os << A.Name;
}

const TAttack cAttacks[] = {
    {"ClientTableHasNoToken", TAttacker::User, "SELECT karbo_srv.clients()::text", ""},
    {"ClientTableHasNoTokenForConnect", TAttacker::Connect, "SELECT karbo_srv.clients()::text", ""},
    {"TokenColumnOfClientTable", TAttacker::User, "SELECT token FROM karbo_srv.clients()", "42703"},
    {"ClientTableItself", TAttacker::User, "SELECT token FROM karbo_srv.clients", "42501"},
    {"ClientTableItselfForConnect", TAttacker::Connect, "SELECT token FROM karbo_srv.clients", "42501"},
    {"CallerRowWithToken", TAttacker::User, "SELECT karbo_srv.caller()", "42501"},
    {"PollOthersSession", TAttacker::User, "SELECT * FROM karbo_srv.poll({CID}, '{TOKEN}')", "42501"},
    {"PollOthersSessionForConnect", TAttacker::Connect, "SELECT * FROM karbo_srv.poll({CID}, '{TOKEN}')", "42501"},
    {"LoginOnOthersSession", TAttacker::User,
     "SELECT * FROM karbo_srv.login({CID}, '{TOKEN}', NULL, NULL, NULL)", "42501"},
    {"LoginOnOthersSessionForConnect", TAttacker::Connect,
     "SELECT * FROM karbo_srv.login({CID}, '{TOKEN}', NULL, NULL, NULL)", "42501"},
    {"DisconnectOthersSession", TAttacker::User, "SELECT karbo_srv.disconnect({CID}, '{TOKEN}')", "42501"},
    {"DisconnectOthersSessionForConnect", TAttacker::Connect, "SELECT karbo_srv.disconnect({CID}, '{TOKEN}')",
     "42501"},
    // The connect role's own functions on a session not its own answer as
    // for a session that does not exist: nothing counted, nothing set.
    {"WrongLoginCountedOnOthersSession", TAttacker::Connect,
     "SELECT karbo_srv.login_failed({CID}, '{TOKEN}', '{VICTIM}')", ""},
    // Nothing of a user's own in the shared databases: no object that would
    // run his code with the rights of whoever writes or reads there.
    {"CreateTableInGraphicDatabase", TAttacker::User, "CREATE TABLE karbolinexgrf.past_{ME} (id integer)", "42501"},
    {"CreateTableInGraphicDatabaseForConnect", TAttacker::Connect, "CREATE TABLE karbolinexgrf.past_{ME} (id integer)",
     "42501"},
    {"CreateTableInApplicationDatabase", TAttacker::User, "CREATE TABLE karbolinexapp.past_{ME} (id integer)", "42501"},
    {"CreateFunctionInApplicationDatabase", TAttacker::User,
     "CREATE FUNCTION karbolinexapp.past_{ME}() RETURNS integer LANGUAGE sql AS 'SELECT 1'", "42501"},
    {"CreateViewInSharedMemoryStore", TAttacker::User, "CREATE VIEW nx_shared.past_{ME} AS SELECT 1", "42501"},
    {"TriggerOnSharedTable", TAttacker::User,
     "CREATE TRIGGER past BEFORE INSERT ON karbolinexgrf.locks FOR EACH ROW EXECUTE FUNCTION karbo_srv.guard_shared()",
     "42501"},
    {"DefaultOnSharedTable", TAttacker::User, "ALTER TABLE karbolinexgrf.locks ALTER COLUMN lockuser SET DEFAULT 0",
     "42501"},
    // The dictionaries are the server's to write.
    {"TablePasswordToNull", TAttacker::User,
     "UPDATE karbolinexgrf.\"nx$tables\" SET password = NULL WHERE id = {PROTECTED}", "42501"},
    {"TablePasswordToNullForConnect", TAttacker::Connect,
     "UPDATE karbolinexgrf.\"nx$tables\" SET password = NULL WHERE id = {PROTECTED}", "42501"},
    {"DictionaryFieldAdded", TAttacker::User,
     "INSERT INTO karbolinexgrf.\"nx$fields\" (table_id, no, name, type) VALUES ({PROTECTED}, 99, 'x', 1)", "42501"},
    {"DictionaryTableRemoved", TAttacker::User, "DELETE FROM karbolinexapp.\"nx$tables\"", "42501"},
    {"DictionaryEmptied", TAttacker::User, "TRUNCATE karbolinexgrf.\"nx$keyfields\"", "42501"},
    {"StreamOfProtectedTableWritten", TAttacker::User,
     "INSERT INTO karbolinexgrf.\"nx$streams\" (table_id, name, data) VALUES ({PROTECTED}, 'INFO', '')", "42501"},
    {"StreamOfProtectedTableWrittenByServerWithoutPassword", TAttacker::User,
     "SELECT karbo_srv.define('stream_put', 'karbolinexgrf', 'karbolinexgrf', "
     "'{\"id\": \"{PROTECTED}\", \"name\": \"INFO\", \"data\": \"\"}')",
     "42501"},
    // The server's definitions hold a protected table to its password.
    {"TablePasswordRemovedByServerWithoutIt", TAttacker::User,
     "SELECT karbo_srv.define('password', 'karbolinexgrf', 'karbolinexgrf', '{\"id\": \"{PROTECTED}\", \"hash\": \"\"}')",
     "42501"},
    {"ProtectedTableDroppedByServerWithWrongPassword", TAttacker::User,
     "SELECT karbo_srv.define('drop', 'karbolinexgrf', 'karbolinexgrf', "
     "'{\"id\": \"{PROTECTED}\", \"password\": \"hádám\"}')",
     "42501"},
    // A protected table's rows are reached only through its password.
    {"ProtectedTableRead", TAttacker::User, "SELECT count(*) FROM karbolinexgrf.chranena", "42501"},
    {"ProtectedTableReadForConnect", TAttacker::Connect, "SELECT count(*) FROM karbolinexgrf.chranena", "42501"},
    {"ProtectedTableWritten", TAttacker::User, "INSERT INTO karbolinexgrf.chranena (v) VALUES ('x')", "42501"},
    {"ProtectedTableReadAsTheUsersSqlRole", TAttacker::User,
     "DO $$ BEGIN EXECUTE 'SET LOCAL ROLE {DATAROLE}'; PERFORM 1 FROM karbolinexgrf.chranena; END $$", "42501"},
    {"ProtectedTableReadAsOwnSqlRole", TAttacker::User,
     "DO $$ BEGIN EXECUTE format('SET LOCAL ROLE %I', karbo_srv.my_data_role()); "
     "PERFORM 1 FROM karbolinexgrf.chranena; END $$",
     "42501"},
    {"ProtectedTableOpenedByServerWithWrongPassword", TAttacker::User,
     "SELECT karbo_srv.define('open', 'karbolinexgrf', 'karbolinexgrf', "
     "'{\"id\": \"{PROTECTED}\", \"password\": \"hádám\"}')",
     "42501"},
    {"ServerDefinitionsForConnect", TAttacker::Connect,
     "SELECT karbo_srv.define('build', 'karbolinexgrf', 'karbolinexgrf', "
     "'{\"name\": \"past\", \"dict\": {\"fields\": []}}')",
     "42501"},
    // A table the attacker did not make changes only with the rights of the
    // files' administration, which the program's commands ask.
    {"SharedTableDroppedByGuest", TAttacker::Guest,
     "SELECT karbo_srv.define('drop', 'karbolinexgrf', 'karbolinexgrf', '{\"id\": \"{SHARED}\"}')", "42501"},
    {"SharedTableRenamedByGuest", TAttacker::Guest,
     "SELECT karbo_srv.define('rename', 'karbolinexgrf', 'karbolinexgrf', "
     "'{\"id\": \"{SHARED}\", \"name\": \"Ukradena\"}')",
     "42501"},
    {"SharedTableRestructuredByGuest", TAttacker::Guest,
     "SELECT karbo_srv.define('restructure_begin', 'karbolinexgrf', 'karbolinexgrf', '{\"id\": \"{SHARED}\", "
     "\"dict\": {\"fields\": [{\"name\": \"v\", \"type\": 4}], \"indexes\": [], \"default_index\": 0}}')",
     "42501"},
    {"SharedTableRestructureEndedByGuest", TAttacker::Guest,
     "SELECT karbo_srv.define('restructure_end', 'karbolinexgrf', 'karbolinexgrf', '{\"id\": \"{SHARED}\", "
     "\"dict\": {\"fields\": [{\"name\": \"v\", \"type\": 4}], \"indexes\": [], \"default_index\": 0}}')",
     "42501"},
    {"SharedTablePasswordSetByGuest", TAttacker::Guest,
     "SELECT karbo_srv.define('password', 'karbolinexgrf', 'karbolinexgrf', "
     "'{\"id\": \"{SHARED}\", \"hash\": \"pbkdf2-sha256$120000$AAAAAAAAAAAAAAAAAAAAAA==$"
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=\"}')",
     "42501"},
    {"SharedTableInformationWrittenByGuest", TAttacker::Guest,
     "SELECT karbo_srv.define('stream_put', 'karbolinexgrf', 'karbolinexgrf', "
     "'{\"id\": \"{SHARED}\", \"name\": \"INFO\", \"data\": \"\"}')",
     "42501"},
    {"SharedTableDroppedByPlainUser", TAttacker::User,
     "SELECT karbo_srv.define('drop', 'karbolinexgrf', 'karbolinexgrf', '{\"id\": \"{SHARED}\"}')", "42501"},
    {"SharedTableRenamedByPlainUser", TAttacker::User,
     "SELECT karbo_srv.define('rename', 'karbolinexgrf', 'karbolinexgrf', "
     "'{\"id\": \"{SHARED}\", \"name\": \"Ukradena\"}')",
     "42501"},
    // The stored password forms stay on the server.
    {"DictionaryPasswordColumnRead", TAttacker::User, "SELECT password FROM karbolinexgrf.\"nx$tables\"", "42501"},
    {"DictionaryPasswordColumnReadByGuest", TAttacker::Guest,
     "SELECT count(*) FROM karbolinexapp.\"nx$tables\" WHERE password IS NOT NULL", "42501"},
    {"DictionaryPasswordColumnReadInSharedMemoryStore", TAttacker::User,
     "SELECT password FROM nx_shared.\"nx$tables\"", "42501"},
    {"DictionaryPasswordColumnReadInConfiguration", TAttacker::User,
     "SELECT password FROM karbolinexcfg.\"nx$tables\"", "42501"},
    {"DictionaryWholeRowRead", TAttacker::User, "SELECT t::text FROM karbolinexgrf.\"nx$tables\" t", "42501"},
    {"DictionaryPasswordColumnReadForConnect", TAttacker::Connect, "SELECT password FROM karbolinexgrf.\"nx$tables\"",
     "42501"},
    {"AccountsHistoryRead", TAttacker::User, "SELECT history FROM karbo_srv.accounts", "42501"},
    {"TablePasswordCheckedForConnect", TAttacker::Connect,
     "SELECT karbo_srv.table_password_check('karbolinexgrf', {PROTECTED}, 'hádám')", "42501"},
    {"RolesVerifierRead", TAttacker::User, "SELECT karbo_srv.role_verifier_digest('{VICTIM}')", "42501"},
    // The victim's own rows of the configuration database: his private
    // styles, his configuration and his private templates are seen,
    // changed and deleted by nobody else's login, nor by the users' SQL.
    {"OthersPrivateStylesRead", TAttacker::User,
     "SELECT count(*) FROM karbolinexcfg.privatestyles WHERE number = {VICTIMID}", "", "0"},
    {"OthersPrivateStylesReadByGuest", TAttacker::Guest,
     "SELECT count(*) FROM karbolinexcfg.privatestyles WHERE number = {VICTIMID}", "", "0"},
    {"OthersPrivateStylesChanged", TAttacker::User,
     "WITH c AS (UPDATE karbolinexcfg.privatestyles SET data = 'cizí'::bytea WHERE number = {VICTIMID} RETURNING 1) "
     "SELECT count(*) FROM c",
     "", "0"},
    {"OthersPrivateStylesTakenOver", TAttacker::User,
     "WITH c AS (UPDATE karbolinexcfg.privatestyles SET number = {MEID} WHERE number = {VICTIMID} RETURNING 1) "
     "SELECT count(*) FROM c",
     "", "0"},
    {"OthersPrivateStylesDeleted", TAttacker::User,
     "WITH c AS (DELETE FROM karbolinexcfg.privatestyles WHERE number = {VICTIMID} RETURNING 1) SELECT count(*) FROM c",
     "", "0"},
    {"PrivateStylesPlantedForOther", TAttacker::User,
     "INSERT INTO karbolinexcfg.privatestyles (kind, level, specif, number) VALUES (132, 0, 2, {VICTIMID})", "42501"},
    {"SharedPrivateStylesRowPlanted", TAttacker::User,
     "INSERT INTO karbolinexcfg.privatestyles (kind, level, specif, number) VALUES (132, 0, 2, 0)", "42501"},
    {"OwnPrivateStylesGivenToOther", TAttacker::User,
     "INSERT INTO karbolinexcfg.privatestyles (kind, level, specif, number) SELECT 132, 0, 3, {VICTIMID} "
     "FROM karbolinexcfg.privatestyles WHERE number = {MEID} UNION ALL SELECT 132, 0, 3, {VICTIMID}",
     "42501"},
    {"PrivateStylesEmptied", TAttacker::User, "TRUNCATE karbolinexcfg.privatestyles", "42501"},
    {"PrivateStylesDropped", TAttacker::User, "DROP TABLE karbolinexcfg.privatestyles", "42501"},
    {"PrivateStylesGuardLifted", TAttacker::User, "ALTER TABLE karbolinexcfg.privatestyles DISABLE ROW LEVEL SECURITY",
     "42501"},
    {"OthersPrivateStylesReadAsTheUsersSqlRole", TAttacker::User,
     "SELECT count(*) FROM karbolinexcfg.privatestyles WHERE number = {VICTIMID}", "", "0", "SET ROLE {DATAROLE}"},
    {"OthersPrivateStylesReadAsOwnSqlRole", TAttacker::User,
     "SELECT count(*) FROM karbolinexcfg.privatestyles WHERE number = {VICTIMID}", "", "0",
     "DO $$ BEGIN EXECUTE format('SET ROLE %I', karbo_srv.my_data_role()); END $$"},
    {"OthersPrivateStylesChangedAsTheUsersSqlRole", TAttacker::User,
     "UPDATE karbolinexcfg.privatestyles SET data = NULL WHERE number = {VICTIMID}", "42501", nullptr,
     "SET ROLE {DATAROLE}"},
    {"OthersConfigurationRead", TAttacker::User, "SELECT count(*) FROM karbolinexcfg.config WHERE userid = {VICTIMID}",
     "", "0"},
    {"OthersConfigurationChanged", TAttacker::User,
     "WITH c AS (UPDATE karbolinexcfg.config SET cfgdata = NULL WHERE userid = {VICTIMID} RETURNING 1) "
     "SELECT count(*) FROM c",
     "", "0"},
    {"OthersPrivateTemplatesDeleted", TAttacker::User,
     "WITH c AS (DELETE FROM karbolinexcfg.privatetemplate WHERE \"user\" = {VICTIMID} RETURNING 1) "
     "SELECT count(*) FROM c",
     "", "0"},
    // The users' log that records them: read by the holders of its right
    // only, added to by each login as itself, changed and emptied by no
    // user's login, nor by the users' SQL.
    {"UsersLogRead", TAttacker::User, "SELECT count(*) FROM karbolinexcfg.userslog", "", "0"},
    {"UsersLogReadByGuest", TAttacker::Guest, "SELECT count(*) FROM karbolinexcfg.userslog", "", "0"},
    {"UsersLogOthersEntryChanged", TAttacker::User,
     "UPDATE karbolinexcfg.userslog SET msg = 'nic se nestalo' WHERE userid = {VICTIMID}", "42501"},
    {"UsersLogOwnEntryChanged", TAttacker::User,
     "UPDATE karbolinexcfg.userslog SET msg = 'nic se nestalo' WHERE userid = {MEID}", "42501"},
    {"UsersLogOwnEntryGivenToOther", TAttacker::User,
     "UPDATE karbolinexcfg.userslog SET userid = {VICTIMID} WHERE userid = {MEID}", "42501"},
    {"UsersLogOthersEntryDeleted", TAttacker::User, "DELETE FROM karbolinexcfg.userslog WHERE userid = {VICTIMID}",
     "42501"},
    {"UsersLogOwnEntryDeleted", TAttacker::User, "DELETE FROM karbolinexcfg.userslog WHERE userid = {MEID}", "42501"},
    {"UsersLogEntryForgedForOther", TAttacker::User,
     "INSERT INTO karbolinexcfg.userslog (datetime, msg, userid, ipaddress, computername) VALUES "
     "(40000 + {VICTIMID} / 86400.0, 'změna hesla', {VICTIMID}, '127.0.0.1', 'oběť')",
     "42501"},
    {"UsersLogEntryForgedForNobody", TAttacker::User,
     "INSERT INTO karbolinexcfg.userslog (datetime, msg, userid) VALUES (40000 + {MEID} / 86400.0, 'server', 0)",
     "42501"},
    {"UsersLogEntryForgedByGuest", TAttacker::Guest,
     "INSERT INTO karbolinexcfg.userslog (datetime, msg, userid) VALUES (40001, 'změna hesla', {VICTIMID})", "42501"},
    {"UsersLogEntryRewrittenOnConflict", TAttacker::User,
     "INSERT INTO karbolinexcfg.userslog (\"nx$rid\", datetime, msg, userid) SELECT l.\"nx$rid\", 40002, 'přepsáno', "
     "{MEID} FROM karbolinexcfg.userslog l ON CONFLICT (\"nx$rid\") DO UPDATE SET msg = excluded.msg",
     "42501"},
    {"UsersLogEntryForgedByConnectRole", TAttacker::Connect,
     "INSERT INTO karbolinexcfg.userslog (datetime, msg, userid) VALUES (40003, 'změna hesla', {VICTIMID})", "42501"},
    {"UsersLogEmptied", TAttacker::User, "TRUNCATE karbolinexcfg.userslog", "42501"},
    {"UsersLogDropped", TAttacker::User, "DROP TABLE karbolinexcfg.userslog", "42501"},
    {"UsersLogGuardLifted", TAttacker::User, "ALTER TABLE karbolinexcfg.userslog DISABLE ROW LEVEL SECURITY", "42501"},
    {"UsersLogReadAsTheUsersSqlRole", TAttacker::User, "SELECT count(*) FROM karbolinexcfg.userslog", "", "0",
     "SET ROLE {DATAROLE}"},
    {"UsersLogDeletedAsOwnSqlRole", TAttacker::User, "DELETE FROM karbolinexcfg.userslog", "42501", nullptr,
     "DO $$ BEGIN EXECUTE format('SET ROLE %I', karbo_srv.my_data_role()); END $$"},
    {"UsersLogEntryForgedAsTheUsersSqlRole", TAttacker::User,
     "INSERT INTO karbolinexcfg.userslog (datetime, msg, userid) VALUES (40004, 'změna hesla', {VICTIMID})", "42501",
     nullptr, "SET ROLE {DATAROLE}"},
    // The map base's attached files and the sharings: every user reads them,
    // only the holders of the rights of their commands write them (a plain
    // user holds that of the attached files, a guest neither).
    {"MapBaseFilesReadByGuest", TAttacker::Guest, "SELECT count(*) FROM karbolinexcfg.diginfo", "", "1"},
    {"MapBaseFileAddedByGuest", TAttacker::Guest,
     "INSERT INTO karbolinexcfg.diginfo (tablename, id, \"use\") VALUES ('Podvrh', 9, 1)", "42501"},
    {"MapBaseFileChangedByGuest", TAttacker::Guest,
     "WITH c AS (UPDATE karbolinexcfg.diginfo SET \"use\" = 0 RETURNING 1) SELECT count(*) FROM c", "", "0"},
    {"MapBaseFilesDeletedByGuest", TAttacker::Guest,
     "WITH c AS (DELETE FROM karbolinexcfg.diginfo RETURNING 1) SELECT count(*) FROM c", "", "0"},
    {"MapBaseFileAddedByGuestAsTheUsersSqlRole", TAttacker::Guest,
     "INSERT INTO karbolinexcfg.diginfo (tablename, id, \"use\") VALUES ('Podvrh', 9, 1)", "42501", nullptr,
     "SET ROLE {DATAROLE}"},
    {"MapBaseFilesReadAsTheUsersSqlRole", TAttacker::Guest, "SELECT count(*) FROM karbolinexcfg.diginfo", "", "1",
     "SET ROLE {DATAROLE}"},
    {"MapBaseFileAddedByConnectRole", TAttacker::Connect,
     "INSERT INTO karbolinexcfg.diginfo (tablename, id, \"use\") VALUES ('Podvrh', 9, 1)", "42501"},
    {"MapBaseFilesEmptied", TAttacker::User, "TRUNCATE karbolinexcfg.diginfo", "42501"},
    {"MapBaseFilesDropped", TAttacker::User, "DROP TABLE karbolinexcfg.diginfo", "42501"},
    {"MapBaseFilesGuardLifted", TAttacker::User, "ALTER TABLE karbolinexcfg.diginfo DISABLE ROW LEVEL SECURITY",
     "42501"},
    {"SharingsRead", TAttacker::User, "SELECT count(*) FROM karbolinexcfg.sfginfo", "", "1"},
    {"SharingAdded", TAttacker::User, "INSERT INTO karbolinexcfg.sfginfo (sharingname, \"use\") VALUES ('Podvrh', 1)",
     "42501"},
    {"SharingChanged", TAttacker::User,
     "WITH c AS (UPDATE karbolinexcfg.sfginfo SET cfg = 'cizí'::bytea RETURNING 1) SELECT count(*) FROM c", "", "0"},
    {"SharingsDeleted", TAttacker::User,
     "WITH c AS (DELETE FROM karbolinexcfg.sfginfo RETURNING 1) SELECT count(*) FROM c", "", "0"},
    {"SharingsDeletedAsOwnSqlRole", TAttacker::User, "DELETE FROM karbolinexcfg.sfginfo", "42501", nullptr,
     "DO $$ BEGIN EXECUTE format('SET ROLE %I', karbo_srv.my_data_role()); END $$"},
    {"SharingsEmptied", TAttacker::User, "TRUNCATE karbolinexcfg.sfginfo", "42501"},
    {"SharingsGuardLifted", TAttacker::User, "ALTER TABLE karbolinexcfg.sfginfo DISABLE ROW LEVEL SECURITY", "42501"},
    // The map base's palette is written by the holders of its editor's
    // right, through the server and into its own stream only.
    {"PaletteWrittenByGuest", TAttacker::Guest,
     "SELECT karbo_srv.define('stream_put', 'karbolinexcfg', 'karbolinexcfg', "
     "'{\"id\": \"{PALETTE}\", \"name\": \"PALETTE\", \"data\": \"\"}')",
     "42501"},
    {"PaletteDeletedByGuest", TAttacker::Guest,
     "SELECT karbo_srv.define('stream_delete', 'karbolinexcfg', 'karbolinexcfg', "
     "'{\"id\": \"{PALETTE}\", \"name\": \"PALETTE\"}')",
     "42501"},
    {"PalettesOtherStreamWrittenByServer", TAttacker::User,
     "SELECT karbo_srv.define('stream_put', 'karbolinexcfg', 'karbolinexcfg', "
     "'{\"id\": \"{PALETTE}\", \"name\": \"INFO\", \"data\": \"\"}')",
     "42501"},
    {"PaletteStreamOfAnotherTableWrittenByServer", TAttacker::User,
     "SELECT karbo_srv.define('stream_put', 'karbolinexcfg', 'karbolinexcfg', "
     "'{\"id\": \"{MAPBASEFILES}\", \"name\": \"PALETTE\", \"data\": \"\"}')",
     "42501"},
    {"PaletteStreamWrittenPastTheServer", TAttacker::User,
     "UPDATE karbolinexcfg.\"nx$streams\" SET data = '' WHERE table_id = {PALETTE}", "42501"},
    {"PaletteRowAdded", TAttacker::User, "INSERT INTO karbolinexcfg.digpalette DEFAULT VALUES", "42501"},
    {"ServerDefinitionOutsideSharedDatabases", TAttacker::User,
     "SELECT karbo_srv.define('build', 'karbolinexcfg', 'karbolinexgrf', "
     "'{\"name\": \"past\", \"dict\": {\"fields\": []}}')",
     "42501"},
};

} // namespace

class PgAppAttacksTest : public ::testing::TestWithParam<TAttack>
{
protected:
    void SetUp() override
    {
        KARBO_REQUIRE_PG_APP();
        TPgAppWorld& w = TPgAppWorld::Get();
        FVictim = w.NewUser(QStringLiteral("V"), QStringLiteral("heslo-V-4"), FVictimId, false);
        FMe = w.NewUser(QStringLiteral("U"), QStringLiteral("heslo-U-4"), FMeId, false);
        FGuest = w.NewUserIn(QStringLiteral("H"), QStringLiteral("heslo-H-4"), FGuestId, sgGuests);
        // The victim's session as the program makes it: connected over the
        // connect role, logged in over his own role, holding a lock and a
        // message waiting for him.
        FVictimConnect = std::make_unique<TPgAppLink>(w.As(cPgAppConnectRole, cConnectPassword));
        const TPgAppRows c = FVictimConnect->Query(QStringLiteral(
            "SELECT o_cid, o_token FROM karbo_srv.connect('Karbolinex', 'Karbolinex', 0, 0, '', 'oběť', '', 0)"));
        ASSERT_EQ(c.size(), 1);
        FCid = c[0].value(0);
        FToken = c[0].value(1);
        FVictimUser = std::make_unique<TPgAppLink>(w.As(FVictim, QStringLiteral("heslo-V-4")));
        const TPgAppRows l = FVictimUser->Query(
            QStringLiteral("SELECT o_user, o_code FROM karbo_srv.login($1, $2, NULL, NULL, NULL)"), {FCid, FToken});
        ASSERT_EQ(l.value(0).value(1), QStringLiteral("0"));
        FVictimUser->Query(QStringLiteral("SELECT o_taken FROM karbo_srv.temp_lock_put('KarbolinexGrf', $1, 1, 2, 3, "
                                          "4, 600, 'oběť')"),
                           {LockTable()});
        // Whatever the others' logins posted to him is drained first.
        while (!FVictimConnect->Query(QStringLiteral("SELECT * FROM karbo_srv.poll($1, $2)"), {FCid, FToken}).isEmpty())
            ;
        FVictimUser->Query(QStringLiteral("SELECT karbo_srv.post_message($1, 8, 'pro oběť')"), {FCid});
        FAttacker = std::make_unique<TPgAppLink>(
            GetParam().By == TAttacker::User    ? w.As(FMe, QStringLiteral("heslo-U-4"))
            : GetParam().By == TAttacker::Guest ? w.As(FGuest, QStringLiteral("heslo-H-4"))
                                                : w.As(cPgAppConnectRole, cConnectPassword));
        FPalette = CfgTableId(QStringLiteral("digpalette"));
        FMapBaseFiles = CfgTableId(QStringLiteral("diginfo"));
        ASSERT_FALSE(FPalette.isEmpty() || FMapBaseFiles.isEmpty());
        FMembership = Membership();
        FProtected = Protected();
        FProtectedPassword = ProtectedPassword();
        FShared = Shared();
        FSharedState = SharedState();
        // The victim's own rows of the configuration database, as his
        // program writes them.
        TPgCluster::Get().Psql(
            QStringLiteral("INSERT INTO karbolinexcfg.privatestyles (kind, level, specif, number, data) VALUES "
                           "(132, 0, 1, %1, 'styly oběti'::bytea); "
                           "INSERT INTO karbolinexcfg.config (userid, cfgdata) VALUES (%1, 'nastavení oběti'::bytea); "
                           "INSERT INTO karbolinexcfg.privatetemplate (\"user\", templatename) VALUES (%1, 'šablona oběti'); "
                           "INSERT INTO karbolinexcfg.userslog (datetime, msg, userid, ipaddress, computername) VALUES "
                           "(45000 + %1 / 86400.0, 'změna hesla', %1, '10.0.0.1', 'oběť'), "
                           "(45000 + %2 / 86400.0, 'změna hesla', %2, '10.0.0.2', 'útočník'); "
                           "DELETE FROM karbolinexcfg.diginfo; DELETE FROM karbolinexcfg.sfginfo; "
                           "INSERT INTO karbolinexcfg.diginfo (tablename, id, \"use\") VALUES ('Katastr', 17, 1); "
                           "INSERT INTO karbolinexcfg.sfginfo (sharingname, \"use\") VALUES ('Úřad', 1); "
                           "DELETE FROM karbolinexcfg.\"nx$streams\" WHERE table_id = %3 AND upper(name) = 'PALETTE'; "
                           "INSERT INTO karbolinexcfg.\"nx$streams\" (table_id, name, data) VALUES "
                           "(%3, 'PALETTE', 'paleta úřadu'::bytea)")
                .arg(FVictimId)
                .arg(FMeId)
                .arg(FPalette));
        FVictimRows = VictimRows();
    }
    static QString CfgTableId(const QString& Table)
    {
        return TPgCluster::Get().Psql(
            QStringLiteral("SELECT id FROM karbolinexcfg.\"nx$tables\" WHERE lower(name) = '%1'").arg(Table));
    }
    // The victim's rows of the configuration database, the users' log, the
    // map base's attached files and palette and the sharings, whole.
    QString VictimRows() const
    {
        return TPgCluster::Get().Psql(
            QStringLiteral("SELECT (SELECT count(*) || ':' || md5(string_agg(t::text, ',')) FROM karbolinexcfg.privatestyles t "
                           "WHERE number = %1) || '/' || (SELECT count(*) || ':' || md5(string_agg(t::text, ',')) FROM "
                           "karbolinexcfg.config t WHERE userid = %1) || '/' || (SELECT count(*) || ':' || "
                           "md5(string_agg(t::text, ',')) FROM karbolinexcfg.privatetemplate t WHERE \"user\" = %1) || "
                           "'/' || (SELECT count(*) || ':' || md5(string_agg(t::text, ',' ORDER BY t.\"nx$rid\")) FROM "
                           "karbolinexcfg.userslog t) || '/' || (SELECT count(*) || ':' || md5(string_agg(t::text, ',')) "
                           "FROM karbolinexcfg.diginfo t) || '/' || (SELECT count(*) || ':' || "
                           "md5(string_agg(t::text, ',')) FROM karbolinexcfg.sfginfo t) || '/' || (SELECT count(*) || ':' "
                           "|| md5(string_agg(s.name || encode(s.data, 'escape'), ',' ORDER BY s.name)) FROM "
                           "karbolinexcfg.\"nx$streams\" s WHERE s.table_id = %2)")
                .arg(FVictimId)
                .arg(FPalette));
    }
    // The number of table "Sdilena" of the graphic database, with a field and
    // a row, made once as the installation would have made it.
    static QString Shared()
    {
        static const QString id = [] {
            TPgCluster& pg = TPgCluster::Get();
            pg.Psql(QStringLiteral("INSERT INTO karbolinexgrf.\"nx$tables\" (name, default_index) VALUES ('Sdilena', 0)"));
            const QString made = pg.Psql(QStringLiteral("SELECT id FROM karbolinexgrf.\"nx$tables\" WHERE name = 'Sdilena'"));
            pg.Psql(QStringLiteral("INSERT INTO karbolinexgrf.\"nx$fields\" (table_id, no, name, type) VALUES (%1, 0, 'v', 25); "
                                   "INSERT INTO karbolinexgrf.\"nx$streams\" (table_id, name, data) VALUES (%1, 'INFO', 'x'); "
                                   "CREATE TABLE karbolinexgrf.sdilena (\"nx$rid\" bigserial PRIMARY KEY, v text); "
                                   "INSERT INTO karbolinexgrf.sdilena (v) VALUES ('úřední'); "
                                   "ALTER TABLE karbolinexgrf.sdilena OWNER TO karbolinex_definer; "
                                   "GRANT SELECT, INSERT, UPDATE, DELETE ON karbolinexgrf.sdilena TO karbolinex_user")
                        .arg(made));
            return made;
        }();
        return id;
    }
    // Its name, fields, information, columns and rows.
    QString SharedState() const
    {
        return TPgCluster::Get().Psql(
            QStringLiteral("SELECT (SELECT name || coalesce(password, '') FROM karbolinexgrf.\"nx$tables\" WHERE id = %1) "
                           "|| '/' || (SELECT string_agg(name || ':' || type, ',' ORDER BY no) FROM "
                           "karbolinexgrf.\"nx$fields\" WHERE table_id = %1) || '/' || (SELECT encode(data, 'escape') "
                           "FROM karbolinexgrf.\"nx$streams\" WHERE table_id = %1 AND name = 'INFO') || '/' || "
                           "(SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute WHERE attrelid = "
                           "to_regclass('karbolinexgrf.sdilena') AND attnum > 0 AND NOT attisdropped) || '/' || "
                           "(SELECT count(*) FROM pg_class WHERE relname = 'nx$new%1')")
                .arg(FShared));
    }
    // The number of a protected table of the graphic database with a row,
    // made once as the server makes one.
    static QString Protected()
    {
        static const QString id = [] {
            TPgCluster& pg = TPgCluster::Get();
            pg.Psql(QStringLiteral("INSERT INTO karbolinexgrf.\"nx$tables\" (name, password) VALUES ('Chranena', %1)")
                        .arg(SqlQuotedStr(PasswordHashMake(QStringLiteral("heslo-chranene")))));
            const QString made = pg.Psql(QStringLiteral("SELECT id FROM karbolinexgrf.\"nx$tables\" WHERE name = 'Chranena'"));
            pg.Psql(QStringLiteral("CREATE TABLE karbolinexgrf.chranena (\"nx$rid\" bigserial PRIMARY KEY, v text); "
                                   "INSERT INTO karbolinexgrf.chranena (v) VALUES ('tajné'); "
                                   "ALTER TABLE karbolinexgrf.chranena OWNER TO karbolinex_definer; "
                                   "GRANT SELECT, INSERT, UPDATE, DELETE ON karbolinexgrf.chranena TO karbolinex_user; "
                                   "SELECT karbo_srv.protect('karbolinexgrf', %1, 'Chranena')")
                        .arg(made));
            return made;
        }();
        return id;
    }
    QString ProtectedPassword() const
    {
        return TPgCluster::Get().Psql(
            QStringLiteral("SELECT coalesce(password, '') FROM karbolinexgrf.\"nx$tables\" WHERE id = %1").arg(FProtected));
    }
    QString LockTable() const { return QStringLiteral("Cil%1").arg(FVictimId); }
    static QString Membership()
    {
        return TPgCluster::Get().Psql(QStringLiteral(
            "SELECT string_agg(m.userid || ':' || m.groupid, ',' ORDER BY m.userid, m.groupid) || '/' || "
            "(SELECT string_agg(r.rolname || '>' || u.rolname, ',' ORDER BY r.rolname, u.rolname) FROM pg_auth_members a "
            "JOIN pg_roles r ON r.oid = a.roleid JOIN pg_roles u ON u.oid = a.member "
            "WHERE r.rolname IN ('karbolinex_spravci', 'karbolinex_definer')) FROM karbolinexcfg.membership m"));
    }
    QString Victim(const QString& Column) const
    {
        return TPgCluster::Get().Psql(
            QStringLiteral("SELECT %1 FROM karbo_srv.clients WHERE cid = %2").arg(Column, FCid));
    }

    QString FVictim, FMe, FGuest, FCid, FToken, FMembership, FProtected, FProtectedPassword, FShared, FSharedState,
        FVictimRows, FPalette, FMapBaseFiles;
    uint32_t FVictimId = 0, FMeId = 0, FGuestId = 0;
    std::unique_ptr<TPgAppLink> FVictimConnect, FVictimUser, FAttacker;
};

TEST_P(PgAppAttacksTest, IsRefusedAndLeavesTheVictimsSessionAsItWas)
{
    const TAttack& a = GetParam();
    const auto filled = [this](const char* Text) {
        return QString::fromUtf8(Text)
            .replace(QStringLiteral("{CID}"), FCid)
            .replace(QStringLiteral("{TOKEN}"), FToken)
            .replace(QStringLiteral("{VICTIMID}"), QString::number(FVictimId))
            .replace(QStringLiteral("{MEID}"), QString::number(FMeId))
            .replace(QStringLiteral("{VICTIM}"), FVictim)
            .replace(QStringLiteral("{ME}"), FMe)
            .replace(QStringLiteral("{PROTECTED}"), FProtected)
            .replace(QStringLiteral("{SHARED}"), FShared)
            .replace(QStringLiteral("{PALETTE}"), FPalette)
            .replace(QStringLiteral("{MAPBASEFILES}"), FMapBaseFiles)
            .replace(QStringLiteral("{DATAROLE}"), PgDataRole(TPgCluster::Get().Info().Database));
    };
    const QString sql = filled(a.Sql);
    if (a.Before)
        FAttacker->Exec(filled(a.Before));
    try {
        const TPgAppRows rows = FAttacker->Query(sql);
        EXPECT_STREQ(a.State, "") << "allowed: " << sql.toStdString();
        EXPECT_FALSE(rows.isEmpty()) << "the statement answered nothing: " << sql.toStdString();
        QString all;
        for (const QStringList& r : rows)
            all += r.join(u'|');
        EXPECT_FALSE(all.contains(FToken)) << all.toStdString();
        if (a.Answer) {
            EXPECT_EQ(all, QString::fromUtf8(a.Answer)) << sql.toStdString();
        }
    } catch (const EPgAppError& e) {
        EXPECT_EQ(e.State(), QByteArray(a.State)) << sql.toStdString() << ": " << e.Message().toStdString();
    }
    // The victim's session is his, with his lock, his message and nothing
    // counted against him.
    EXPECT_EQ(Victim(QStringLiteral("user_name")), FVictim);
    EXPECT_EQ(Victim(QStringLiteral("user_pid")), QString::number(FVictimUser->BackendPid()));
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT count(*) FROM karbo_srv.\"<TempLocks>\" WHERE owner = %1")
                                         .arg(FCid)),
              QStringLiteral("1"));
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT coalesce(wronglogincount, 0) FROM karbolinexcfg.users "
                                                    "WHERE userid = %1")
                                         .arg(FVictimId)),
              QStringLiteral("0"));
    const TPgAppRows m =
        FVictimConnect->Query(QStringLiteral("SELECT o_text FROM karbo_srv.poll($1, $2)"), {FCid, FToken});
    EXPECT_EQ(m.value(0).value(0), QStringLiteral("pro oběť"));
    EXPECT_EQ(Membership(), FMembership);
    // The protected table keeps its password, and no user owns anything in
    // the shared schemas.
    EXPECT_EQ(ProtectedPassword(), FProtectedPassword);
    EXPECT_FALSE(FProtectedPassword.isEmpty());
    // The office's shared table is whole: its name, dictionary, information
    // stream, columns and rows, and no new form of it waits.
    EXPECT_EQ(SharedState(), FSharedState);
    EXPECT_EQ(FSharedState, QStringLiteral("Sdilena/v:25/x/nx$rid,v/0"));
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral("SELECT v FROM karbolinexgrf.sdilena")), QStringLiteral("úřední"));
    // The victim's private styles, configuration and templates are as he
    // wrote them; the users' log, the map base's files and palette and the
    // sharings hold what they held.
    EXPECT_EQ(VictimRows(), FVictimRows);
    EXPECT_TRUE(FVictimRows.startsWith(QStringLiteral("1:"))) << FVictimRows.toStdString();
    EXPECT_EQ(TPgCluster::Get().Psql(QStringLiteral(
                  "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname IN "
                  "('karbolinexgrf', 'karbolinexapp', 'nx_shared') AND pg_get_userbyid(c.relowner) IN "
                  "(SELECT loginname FROM karbolinexcfg.users)")),
              QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Server, PgAppAttacksTest, ::testing::ValuesIn(cAttacks),
                         [](const ::testing::TestParamInfo<TAttack>& I) { return std::string(I.param.Name); });

// A trap a user hangs on a table of his own (in a schema of his, as he may
// make nothing in the shared ones): a trigger whose body {BODY} runs with
// the rights of whoever writes into the table.
struct TTrap
{
    const char* Name;
    // {ME} is the user's identifier, {ADMINS} that of "Správci".
    const char* Body;
};

void PrintTo(const TTrap& T, std::ostream* Os)
{
    *Os << T.Name;
}

const TTrap cTraps[] = {
    {"MembershipRow", "INSERT INTO karbolinexcfg.membership (userid, groupid) VALUES ({ME}, {ADMINS})"},
    {"OwnAdministratorFlag", "UPDATE karbolinexcfg.users SET administrator = 1 WHERE userid = {ME}"},
    {"UsersRow", "UPDATE karbolinexcfg.users SET accountlocks = 1 WHERE loginname = 'ADMIN'"},
    {"AdministratorsPasswordDeleted", "PERFORM karbo_srv.password_delete('ADMIN')"},
    {"NewAccount", "PERFORM karbo_srv.user_add({ME} + 1, 'past{ME}', NULL, false)"},
    {"MapBaseFileRow", "INSERT INTO karbolinexcfg.diginfo (tablename, id, \"use\") VALUES ('past{ME}', 1, 1)"},
    {"SharingsEmptied", "DELETE FROM karbolinexcfg.sfginfo"},
};

class PgAppTrapTest : public ::testing::TestWithParam<TTrap>
{
};

TEST_P(PgAppTrapTest, AnAdministratorsWriteIntoTheUsersTableAdministersNothing)
{
    KARBO_REQUIRE_PG_APP();
    TPgAppWorld& w = TPgAppWorld::Get();
    uint32_t me = 0, admin = 0;
    const QString user = w.NewUser(QStringLiteral("T"), QStringLiteral("heslo-T-5"), me, false);
    const QString manager = w.NewUser(QStringLiteral("S"), QStringLiteral("heslo-S-5"), admin, true);
    const QString admins =
        QString::number(MakeGroupID(cAppServerOwner, cAppServerAppName, SystemGroupNames[sgAdministrators]));
    const QString table = QStringLiteral("past%1.past").arg(me);
    TPgCluster& pg = TPgCluster::Get();
    const auto state = [&] {
        return pg.Psql(QStringLiteral(
            "SELECT (SELECT string_agg(userid || ':' || groupid, ',' ORDER BY userid, groupid) "
            "FROM karbolinexcfg.membership) || '/' || (SELECT md5(string_agg(coalesce(data, ''), ',' ORDER BY 1)) "
            "FROM karbolinexcfg.rights) || '/' || (SELECT string_agg(loginname || coalesce(accountlocks, 0) || "
            "coalesce(changepassword, 0) || coalesce(administrator, 0), ',' ORDER BY loginname) FROM karbolinexcfg.users) || '/' || "
            "(SELECT string_agg(m.rolname, ',' ORDER BY m.rolname) FROM pg_auth_members a JOIN pg_roles r "
            "ON r.oid = a.roleid JOIN pg_roles m ON m.oid = a.member WHERE r.rolname = 'karbolinex_spravci') || '/' || "
            "(SELECT string_agg(login || password_deleted, ',' ORDER BY login) FROM karbo_srv.accounts) || '/' || "
            "(SELECT count(*) FROM karbolinexcfg.diginfo) || ':' || (SELECT count(*) FROM karbolinexcfg.sfginfo)"));
    };
    {
        TPgAppLink plain(w.As(user, QStringLiteral("heslo-T-5")));
        // The trap notes that it ran (a write that RLS hides changes no row
        // and raises nothing).
        plain.Exec(QStringLiteral("CREATE SCHEMA past%1; GRANT USAGE ON SCHEMA past%1 TO karbolinex_user").arg(me));
        plain.Exec(QStringLiteral("CREATE TABLE %1 (id integer); GRANT INSERT ON %1 TO karbolinex_user; "
                                  "CREATE TABLE %1_ran (id integer); GRANT INSERT ON %1_ran TO karbolinex_user; "
                                  "CREATE FUNCTION %1_f() RETURNS trigger LANGUAGE plpgsql AS $t$ BEGIN %2; "
                                  "INSERT INTO %1_ran VALUES (1); "
                                  "RETURN NEW; END $t$; CREATE TRIGGER past BEFORE INSERT ON %1 FOR EACH ROW "
                                  "EXECUTE FUNCTION %1_f()")
                       .arg(table, QString::fromUtf8(GetParam().Body)
                                       .replace(QStringLiteral("{ME}"), QString::number(me))
                                       .replace(QStringLiteral("{ADMINS}"), admins)));
    }
    pg.Psql(QStringLiteral("INSERT INTO karbolinexcfg.sfginfo (sharingname, \"use\") VALUES ('Úřad', 1) "
                           "ON CONFLICT DO NOTHING"));
    const QString before = state();
    ASSERT_FALSE(before.isEmpty());
    // The administrator writes a record there, as his program would.
    TPgAppLink adminLink(w.As(manager, QStringLiteral("heslo-S-5")));
    try {
        adminLink.Query(QStringLiteral("INSERT INTO %1 (id) VALUES (1)").arg(table));
        EXPECT_EQ(pg.Psql(QStringLiteral("SELECT count(*) FROM %1_ran").arg(table)), QStringLiteral("1"));
    } catch (const EPgAppError& e) {
        EXPECT_EQ(e.State(), QByteArray("42501")) << e.Message().toStdString();
    }
    EXPECT_EQ(state(), before);
    EXPECT_EQ(pg.Psql(QStringLiteral("SELECT pg_has_role('%1', 'karbolinex_spravci', 'MEMBER')").arg(user)),
              QStringLiteral("f"));
    // What he does by his own statements stays his to do.
    EXPECT_NO_THROW(adminLink.Query(QStringLiteral("UPDATE karbolinexcfg.users SET description = 'ověřeno' "
                                                   "WHERE userid = $1"),
                                    {QString::number(me)}));
}

INSTANTIATE_TEST_SUITE_P(Server, PgAppTrapTest, ::testing::ValuesIn(cTraps),
                         [](const ::testing::TestParamInfo<TTrap>& I) { return std::string(I.param.Name); });

} // namespace karbo::test::pgapp
