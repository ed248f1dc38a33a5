// The provisioning of the remote application server's database: the engine
// layer makes the aliases' schemas and tables as it does a data folder's
// (AppServerProvisionTables), then one transaction of our own adds the
// server's schema, roles, grants, row-level security and functions.
#include "platform/appserver/PgAppServer.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/ElfHash.h"
#include "kernel/base/PasswordHash.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/server/ArchiveFiles.h"
#include "kernel/server/LockFile.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/forms/templates/TemplateFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfSpatialIndex.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/mapbase/DigInfoTable.h"
#include "kernel/layers/sharing/SgfInfoTable.h"
#include "kernel/users/UsersInfoFile.h"
#include "kernel/users/UsersLogFile.h"
#include "kernel/users/UsersTables.h"
#include "platform/appserver/AppServerWorkingRect.h"
#include "platform/appserver/PgAppLink.h"
#include "platform/engine/SqlLiterals.h"

#include <QAtomicInt>
#include <QCryptographicHash>

// The SQL scripts below spell this role and karbolinex_user out in full instead of taking them
// through placeholders, so a new name must go into cRolesSql, cFunctionsSql and cGrantsSql as well
// as here; otherwise a user of this constant asks for a role that the scripts do not make. Roles
// belong to the whole PostgreSQL cluster and not to one database, which is why cRolesSql looks in
// pg_roles before it creates each of them: a second database on the same cluster meets the roles
// of the first.
const QString cPgAppDefinerRole = QStringLiteral("karbolinex_definer");
// Accounts get their server rights through this role: both user_add and the end of the
// provisioning create a login with IN ROLE karbolinex_user, and the grants and row policies name
// this role instead of single users. Its membership has a second use in guard_shared: a caller
// with no row in the users' table passes when he is outside this role, as the owner is, but is
// refused when he is a member and no superuser.
const QString cPgAppUserRole = QStringLiteral("karbolinex_user");
// Just a default, unlike the two names above: TPgAppSetup copies it into ConnectRole, and the
// scripts receive whichever name was chosen through {CONNECT}. An installation that later names
// another connect role gets that one created and granted beside the old one, as no step of the
// provisioning drops a connect role or takes its grants back.
const QString cPgAppConnectRole = QStringLiteral("karbolinex_connect");
const QString cPgAppDatabase = QStringLiteral("karbolinex");
// The mixed case is the name in the engine's dictionary; the relation itself carries the folded
// name, so the scripts get it through toLower() as 'privatestyles'. PgAppServerProvision also
// recognises this table by the address of this very object when it decides whether to build the
// spatial index, so the constant has to be passed there by reference and not as a copy or an equal
// literal.
const QString cPgPrivateStylesTable = QStringLiteral("PrivateStyles");

// The index is the group's place in SystemGroupNames: 0 gives karbolinex_hoste, 2 gives
// karbolinex_spravci, and -1 or 3 give an empty string instead of reading past the array. The
// provisioning puts the result straight into CASE branches that end in a GRANT, where an empty
// name would be a branch that matches and then fails. A further system group therefore needs its
// name here, the bound raised, and a CREATE ROLE in cRolesSql.
QString PgAppGroupRole(int SystemGroup)
{
    static const char* const names[] = {"karbolinex_hoste", "karbolinex_uzivatele", "karbolinex_spravci"};
    return SystemGroup >= 0 && SystemGroup < 3 ? QString::fromLatin1(names[SystemGroup]) : QString();
}

namespace {

// The roles, the server's schema and tables. Every statement leaves alone
// what a former run made, so that a second run changes nothing.
const char* const cRolesSql = R"SQL(
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'karbolinex_definer') THEN
    CREATE ROLE karbolinex_definer NOLOGIN CREATEROLE; END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'karbolinex_user') THEN
    CREATE ROLE karbolinex_user NOLOGIN; END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'karbolinex_hoste') THEN
    CREATE ROLE karbolinex_hoste NOLOGIN; END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'karbolinex_uzivatele') THEN
    CREATE ROLE karbolinex_uzivatele NOLOGIN; END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'karbolinex_spravci') THEN
    CREATE ROLE karbolinex_spravci NOLOGIN; END IF;
  IF NOT pg_catalog.pg_has_role(current_user, 'karbolinex_definer', 'MEMBER') THEN
    GRANT karbolinex_definer TO CURRENT_USER; END IF;
  -- The role the users' own SQL runs under: the data and nothing else.
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = {DATALIT}) THEN
    CREATE ROLE {DATAROLE} NOLOGIN NOINHERIT; END IF;
  IF NOT pg_catalog.pg_has_role('karbolinex_user', {DATALIT}, 'MEMBER') THEN
    GRANT {DATAROLE} TO karbolinex_user; END IF;
END $$;
CREATE SCHEMA IF NOT EXISTS karbo_srv AUTHORIZATION karbolinex_definer;
CREATE SCHEMA IF NOT EXISTS nx_shared;
SET LOCAL ROLE karbolinex_definer;
CREATE SEQUENCE IF NOT EXISTS karbo_srv.client_ids;
CREATE TABLE IF NOT EXISTS karbo_srv.clients (
  cid bigint PRIMARY KEY, token uuid NOT NULL, conn_pid integer NOT NULL, user_pid integer,
  user_id bigint NOT NULL DEFAULT 0, user_name text NOT NULL DEFAULT '', lic_name text NOT NULL,
  app_name text NOT NULL, platform smallint NOT NULL, client_version integer NOT NULL, binding_ip text NOT NULL,
  device_name text NOT NULL, version_info text NOT NULL, build_time double precision NOT NULL,
  connect_time double precision NOT NULL, login_time double precision NOT NULL DEFAULT 0,
  last_receive double precision NOT NULL);
CREATE TABLE IF NOT EXISTS karbo_srv.messages (
  id bigserial PRIMARY KEY, recipient bigint NOT NULL, kind smallint NOT NULL, text text NOT NULL,
  sender bigint NOT NULL);
CREATE INDEX IF NOT EXISTS messages_recipient ON karbo_srv.messages (recipient, id);
CREATE TABLE IF NOT EXISTS karbo_srv.key_values (key text NOT NULL, value text NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS key_values_key ON karbo_srv.key_values (lower(key));
CREATE TABLE IF NOT EXISTS karbo_srv.accounts (login text PRIMARY KEY,
  password_deleted boolean NOT NULL DEFAULT false);
-- The login's own state of each account: when its last wrong password
-- came (a temporary lock runs from it) and the forms of its earlier
-- passwords, newest first.
ALTER TABLE karbo_srv.accounts ADD COLUMN IF NOT EXISTS wrong_time double precision NOT NULL DEFAULT 0;
ALTER TABLE karbo_srv.accounts ADD COLUMN IF NOT EXISTS history text[] NOT NULL DEFAULT '{}';
-- The digest of the verifier the program gave the account's role ('' for
-- none, null when not known yet): a password set outside the program
-- (ALTER ROLE ... PASSWORD) leaves another verifier.
ALTER TABLE karbo_srv.accounts ADD COLUMN IF NOT EXISTS verifier_digest text;
-- Who made each table of the shared databases through the server.
CREATE TABLE IF NOT EXISTS karbo_srv.table_makers (schema_name text NOT NULL, table_id bigint NOT NULL,
  maker bigint NOT NULL, PRIMARY KEY (schema_name, table_id));
-- The temporary locks of every client: kept in memory only (no log), as
-- they end with their sessions anyway. The key holds the names folded.
CREATE UNLOGGED TABLE IF NOT EXISTS karbo_srv."<TempLocks>" (
  db_key text NOT NULL, tbl_key text NOT NULL, kind integer NOT NULL, level integer NOT NULL,
  specif integer NOT NULL, number integer NOT NULL, db text NOT NULL, tbl text NOT NULL,
  lock_user bigint NOT NULL, owner bigint NOT NULL, lock_time double precision NOT NULL,
  expire double precision NOT NULL, description text NOT NULL,
  PRIMARY KEY (db_key, tbl_key, kind, level, specif, number));
CREATE INDEX IF NOT EXISTS temp_locks_owner ON karbo_srv."<TempLocks>" (owner);
RESET ROLE;
GRANT USAGE ON SCHEMA {CFG}, {GRF}, {APP} TO karbolinex_definer;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA {CFG}, {APP} TO karbolinex_definer;
)SQL";

// The functions. {CFG} and {APP} stand for the schemas of the configuration
// and the application database, {ADMINS} for the group "Správci".
const char* const cFunctionsSql = R"SQL(
SET LOCAL ROLE karbolinex_definer;
CREATE OR REPLACE FUNCTION karbo_srv.now_epoch() RETURNS double precision LANGUAGE sql STABLE
  SET search_path = pg_catalog, pg_temp AS $f$ SELECT extract(epoch FROM clock_timestamp())::double precision $f$;
CREATE OR REPLACE FUNCTION karbo_srv.now_tdatetime() RETURNS double precision LANGUAGE sql STABLE
  SET search_path = pg_catalog, pg_temp
  AS $f$ SELECT extract(epoch FROM clock_timestamp()::timestamp)::double precision / 86400 + 25569 $f$;

-- The client of the calling backend after its login; raises without one.
CREATE OR REPLACE FUNCTION karbo_srv.caller() RETURNS karbo_srv.clients LANGUAGE plpgsql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
DECLARE r karbo_srv.clients;
BEGIN
  SELECT * INTO r FROM karbo_srv.clients c WHERE c.user_pid = pg_backend_pid() AND c.user_id <> 0;
  IF NOT FOUND THEN RAISE EXCEPTION 'Klient není přihlášen' USING ERRCODE = '42501'; END IF;
  RETURN r;
END $f$;

-- A session is the caller's own when the caller holds its token and is one
-- of its backends: the connection that connected it, the one logged in on
-- it, or another connection of the user logged in on it. The token alone
-- is no proof: whoever learned it would take the session. Answers null for
-- no such client (cid and token), false for someone else's.
CREATE OR REPLACE FUNCTION karbo_srv.own_client(p_cid bigint, p_token uuid) RETURNS boolean LANGUAGE sql STABLE
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
  SELECT c.conn_pid = pg_backend_pid() OR c.user_pid IS NOT DISTINCT FROM pg_backend_pid()
         OR (c.user_id <> 0 AND c.user_name = session_user)
    FROM karbo_srv.clients c WHERE c.cid = p_cid AND c.token = p_token $f$;

-- Raises unless the session is the caller's own (see own_client).
CREATE OR REPLACE FUNCTION karbo_srv.require_own_client(p_cid bigint, p_token uuid) RETURNS void LANGUAGE plpgsql
  STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE own boolean := karbo_srv.own_client(p_cid, p_token);
BEGIN
  IF own IS NULL THEN RAISE EXCEPTION 'Klient není připojen k serveru' USING ERRCODE = '08003'; END IF;
  IF NOT own THEN RAISE EXCEPTION 'permission denied: relace patří jinému klientovi' USING ERRCODE = '42501'; END IF;
END $f$;

CREATE OR REPLACE FUNCTION karbo_srv.is_admin(p_user bigint) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
  SELECT EXISTS (SELECT 1 FROM {CFG}.membership m WHERE m.userid = p_user AND m.groupid = {ADMINS}) $f$;

CREATE OR REPLACE FUNCTION karbo_srv.connect(p_lic text, p_app text, p_platform integer, p_version integer,
  p_ip text, p_device text, p_info text, p_build double precision)
  RETURNS TABLE(o_cid bigint, o_token uuid, o_installation text) LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
DECLARE c bigint := nextval('karbo_srv.client_ids'); t uuid := gen_random_uuid(); n double precision := karbo_srv.now_epoch();
BEGIN
  INSERT INTO karbo_srv.clients (cid, token, conn_pid, lic_name, app_name, platform, client_version, binding_ip,
    device_name, version_info, build_time, connect_time, last_receive)
  VALUES (c, t, pg_backend_pid(), left(coalesce(p_lic, ''), 255), left(coalesce(p_app, ''), 255),
    coalesce(p_platform, 0), coalesce(p_version, 0), left(coalesce(p_ip, ''), 64), left(coalesce(p_device, ''), 255),
    left(coalesce(p_info, ''), 255), coalesce(p_build, 0), n, n);
  INSERT INTO karbo_srv.messages (recipient, kind, text, sender)
    SELECT o.cid, 4, '', 0 FROM karbo_srv.clients o WHERE o.cid <> c;
  RETURN QUERY SELECT c, t, (SELECT k.value FROM karbo_srv.key_values k WHERE k.key = '$installation');
END $f$;

CREATE OR REPLACE FUNCTION karbo_srv.disconnect(p_cid bigint, p_token uuid) RETURNS void LANGUAGE plpgsql
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF karbo_srv.own_client(p_cid, p_token) IS NULL THEN RETURN; END IF;
  PERFORM karbo_srv.require_own_client(p_cid, p_token);
  DELETE FROM karbo_srv.clients c WHERE c.cid = p_cid AND c.token = p_token;
  IF FOUND THEN
    DELETE FROM karbo_srv.messages m WHERE m.recipient = p_cid;
    DELETE FROM karbo_srv."<TempLocks>" l WHERE l.owner = p_cid;
    INSERT INTO karbo_srv.messages (recipient, kind, text, sender) SELECT o.cid, 4, '', 0 FROM karbo_srv.clients o;
  END IF;
END $f$;

CREATE OR REPLACE FUNCTION karbo_srv.app_record()
  RETURNS TABLE(o_installation text, o_enrolled text, o_default text, o_rect text, o_vars text)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  RETURN QUERY SELECT
    (SELECT k.value FROM karbo_srv.key_values k WHERE k.key = '$installation'),
    (SELECT k.value FROM karbo_srv.key_values k WHERE k.key = '$enrolled'),
    (SELECT k.value FROM karbo_srv.key_values k WHERE k.key = '$default-app-table'),
    (SELECT k.value FROM karbo_srv.key_values k WHERE k.key = '$working-rect'),
    (SELECT string_agg(v.name || '=' || coalesce(v.value, ''), E'\n' ORDER BY lower(v.name))
       FROM {APP}.appvars v);
END $f$;

-- Whether a client lives: the backend that connected it is still there (the
-- program keeps it open while it runs, and the server ends it as soon as the
-- program's end closes its socket). A client whose program died holds
-- nothing from that moment on, whichever function looks at it.
CREATE OR REPLACE FUNCTION karbo_srv.client_lives(p_cid bigint) RETURNS boolean LANGUAGE sql STABLE
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
  SELECT EXISTS (SELECT 1 FROM karbo_srv.clients c JOIN pg_catalog.pg_stat_activity a ON a.pid = c.conn_pid
                 WHERE c.cid = p_cid) $f$;

-- The memory stores (schemas nx_client_...) of the users none of whose
-- programs runs any more: their programs died. Each is its user's own, so a
-- program of another user could not drop it; the definer holds every
-- user's role (share_defaults), so that a store goes with whichever program
-- comes next. A user of whom any backend lives keeps his stores: his own
-- programs tell theirs apart (public."nx$clients"), and nobody's word
-- removes a store in use.
CREATE OR REPLACE FUNCTION karbo_srv.drop_dead_stores() RETURNS integer LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
DECLARE s record; n integer := 0;
BEGIN
  FOR s IN SELECT ns.nspname AS store, r.rolname AS owner FROM pg_catalog.pg_namespace ns
             JOIN pg_catalog.pg_roles r ON r.oid = ns.nspowner
            WHERE ns.nspname ~ '^nx_client_[0-9a-f]{20}$' AND NOT r.rolsuper
              AND pg_catalog.pg_has_role(current_user, r.oid, 'USAGE')
              AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity a WHERE a.usesysid = ns.nspowner) LOOP
    BEGIN
      EXECUTE format('DROP SCHEMA %I CASCADE', s.store);
      DELETE FROM public."nx$clients" c WHERE 'nx_client_' || c.token = s.store;
      n := n + 1;
    EXCEPTION WHEN OTHERS THEN NULL;
    END;
  END LOOP;
  RETURN n;
END $f$;

-- The client table; clients whose backends are gone leave it first. Its
-- tokens and backends stay on the server: a token is the key of its session.
DO $d$ BEGIN
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
             WHERE n.nspname = 'karbo_srv' AND p.proname = 'clients'
               AND p.prorettype = 'karbo_srv.clients'::pg_catalog.regtype) THEN
    DROP FUNCTION karbo_srv.clients(); END IF;
END $d$;
CREATE OR REPLACE FUNCTION karbo_srv.clients()
  RETURNS TABLE(cid bigint, user_id bigint, user_name text, lic_name text, app_name text, platform smallint,
    client_version integer, binding_ip text, device_name text, version_info text, build_time double precision,
    connect_time double precision, login_time double precision, last_receive double precision)
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  DELETE FROM karbo_srv.clients c WHERE NOT karbo_srv.client_lives(c.cid);
  DELETE FROM karbo_srv.messages m WHERE NOT EXISTS (SELECT 1 FROM karbo_srv.clients c WHERE c.cid = m.recipient);
  DELETE FROM karbo_srv."<TempLocks>" l WHERE NOT EXISTS (SELECT 1 FROM karbo_srv.clients c WHERE c.cid = l.owner);
  RETURN QUERY SELECT c.cid, c.user_id, c.user_name, c.lic_name, c.app_name, c.platform, c.client_version,
    c.binding_ip, c.device_name, c.version_info, c.build_time, c.connect_time, c.login_time, c.last_receive
    FROM karbo_srv.clients c ORDER BY c.cid;
END $f$;

-- The oldest message of the client, taken in one statement: a row that
-- another poll holds is skipped, so that each message comes once.
CREATE OR REPLACE FUNCTION karbo_srv.poll(p_cid bigint, p_token uuid)
  RETURNS TABLE(o_kind smallint, o_text text, o_sender bigint) LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM karbo_srv.require_own_client(p_cid, p_token);
  RETURN QUERY WITH taken AS (DELETE FROM karbo_srv.messages m WHERE m.id = (SELECT x.id FROM karbo_srv.messages x
    WHERE x.recipient = p_cid ORDER BY x.id LIMIT 1 FOR UPDATE SKIP LOCKED)
    RETURNING m.kind, m.text, m.sender) SELECT * FROM taken;
END $f$;

-- The rules of the login, the same as the server inside the program has;
-- the codes are the client's (TLoginRule). The wrong-login policy of the
-- application variables: the limit (0: none) and the minutes of the lock
-- that follows (0: until an administrator unlocks).
CREATE OR REPLACE FUNCTION karbo_srv.wrong_login_policy(OUT o_limit integer, OUT o_minutes integer)
  LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
  SELECT coalesce((SELECT v.value::integer FROM {APP}.appvars v WHERE lower(v.name) = 'wrongloginlimit'
                     AND v.value ~ '^\s*\d{1,6}\s*$' LIMIT 1), 5),
         coalesce((SELECT v.value::integer FROM {APP}.appvars v WHERE lower(v.name) = 'wrongloginlockminutes'
                     AND v.value ~ '^\s*\d{1,6}\s*$' LIMIT 1), 15) $f$;

-- The stored form of an earlier password: a salt and an iterated hash.
CREATE OR REPLACE FUNCTION karbo_srv.password_form(p_password text, p_salt text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE h bytea := convert_to(p_salt || p_password, 'UTF8'); p bytea := convert_to(p_password, 'UTF8');
BEGIN
  FOR i IN 1..5000 LOOP h := sha256(h || p); END LOOP;
  RETURN p_salt || '$' || encode(h, 'hex');
END $f$;

-- Whether the account's password was deleted and a new one is awaited: the
-- question a login with an empty password asks before the new one is given.
CREATE OR REPLACE FUNCTION karbo_srv.password_is_deleted(p_cid bigint, p_token uuid, p_login text)
  RETURNS boolean LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF NOT coalesce(karbo_srv.own_client(p_cid, p_token), false) THEN RETURN false; END IF;
  RETURN EXISTS (SELECT 1 FROM karbo_srv.accounts a JOIN {CFG}.users u ON u.loginname = a.login
                 WHERE a.login = p_login AND a.password_deleted AND coalesce(u.changepassword, 0) <> 0);
END $f$;

-- What a login with an empty password meets, before any password is asked
-- for (the client's TLoginRule): a locked account is refused as locked (4),
-- one whose deleted password awaits a new one asks for it (2), any other is
-- refused (1).
CREATE OR REPLACE FUNCTION karbo_srv.empty_password_login(p_cid bigint, p_token uuid, p_login text)
  RETURNS integer LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF NOT karbo_srv.password_is_deleted(p_cid, p_token, p_login) THEN RETURN 1; END IF;
  IF EXISTS (SELECT 1 FROM {CFG}.users u WHERE u.loginname = p_login AND coalesce(u.accountlocks, 0) <> 0) THEN
    RETURN 4; END IF;
  RETURN 2;
END $f$;

-- Whether a new password passes the account's rules: the code and its
-- argument. The password itself is looked at, never a length the client
-- tells; p_old is the one it replaces (NULL when none is known).
CREATE OR REPLACE FUNCTION karbo_srv.password_rule(p_login text, p_old text, p_new text,
                                                   OUT o_code integer, OUT o_arg integer)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE minlen integer; keep integer; h text[]; forced boolean;
BEGIN
  -- A change the account demands (new, deleted or expired password) needs
  -- the installation's least length of 8 whatever the account's own.
  SELECT coalesce(x.forcedpasswordlength, 0), coalesce(x.passwordscount, 0),
         coalesce(x.changepassword, 0) <> 0 OR (coalesce(x.dayscount, 0) > 0 AND karbo_srv.now_tdatetime()
           - CASE WHEN coalesce(x.locktime, 0) > 0 THEN x.locktime ELSE coalesce(x.creationdate, 0) END > x.dayscount
           AND greatest(coalesce(x.locktime, 0), coalesce(x.creationdate, 0)) > 0)
    INTO minlen, keep, forced FROM {CFG}.users x WHERE x.loginname = p_login;
  IF forced THEN minlen := greatest(minlen, 8); END IF;
  SELECT a.history INTO h FROM karbo_srv.accounts a WHERE a.login = p_login;
  o_code := 0; o_arg := 0;
  IF coalesce(p_new, '') = '' THEN o_code := 9; RETURN; END IF;
  IF char_length(p_new) < minlen THEN o_code := 3; o_arg := minlen; RETURN; END IF;
  IF p_old IS NOT NULL AND p_new = p_old THEN o_code := 8; o_arg := keep + 1; RETURN; END IF;
  FOR i IN 1..least(keep, coalesce(array_length(h, 1), 0)) LOOP
    IF karbo_srv.password_form(p_new, split_part(h[i], '$', 1)) = h[i] THEN
      o_code := 8; o_arg := keep + 1; RETURN; END IF;
  END LOOP;
END $f$;

-- A new password is set: its verifier into the role, the replaced one's
-- form (when known) in front of the history.
CREATE OR REPLACE FUNCTION karbo_srv.password_set(p_login text, p_old text, p_verifier text) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE keep integer; d double precision := karbo_srv.now_tdatetime();
BEGIN
  IF p_verifier IS NULL OR p_verifier NOT LIKE 'SCRAM-SHA-256$%' THEN
    RAISE EXCEPTION 'Nové heslo se předává jen jako ověřovač SCRAM-SHA-256'; END IF;
  SELECT coalesce(x.passwordscount, 0) INTO keep FROM {CFG}.users x WHERE x.loginname = p_login;
  EXECUTE format('ALTER ROLE %I PASSWORD %L', p_login, p_verifier);
  INSERT INTO karbo_srv.accounts AS a (login) VALUES (p_login) ON CONFLICT (login) DO NOTHING;
  UPDATE karbo_srv.accounts a SET password_deleted = false,
    history = CASE WHEN p_old IS NULL THEN a.history
                   ELSE ARRAY[karbo_srv.password_form(p_old, gen_random_uuid()::text)] || a.history END
    WHERE a.login = p_login;
  UPDATE karbo_srv.accounts a SET history = a.history[1:coalesce(keep, 0)] WHERE a.login = p_login;
  UPDATE karbo_srv.accounts a SET verifier_digest = karbo_srv.verifier_digest(p_verifier) WHERE a.login = p_login;
  UPDATE {CFG}.users x SET changepassword = 0, locktime = d WHERE x.loginname = p_login;
END $f$;

-- A wrong password of a login (the server refused the role's password):
-- counted, and the account locked when the policy says so.
CREATE OR REPLACE FUNCTION karbo_srv.login_failed(p_cid bigint, p_token uuid, p_login text) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE pol record; n integer;
BEGIN
  IF NOT coalesce(karbo_srv.own_client(p_cid, p_token), false) THEN RETURN; END IF;
  SELECT * INTO pol FROM karbo_srv.wrong_login_policy();
  UPDATE {CFG}.users x SET wronglogincount = least(coalesce(x.wronglogincount, 0) + 1, 255)
    WHERE x.loginname = p_login RETURNING x.wronglogincount INTO n;
  IF n IS NULL THEN RETURN; END IF;
  IF pol.o_limit > 0 AND n >= pol.o_limit AND pol.o_minutes = 0 THEN
    UPDATE {CFG}.users x SET accountlocks = 1 WHERE x.loginname = p_login; END IF;
  INSERT INTO karbo_srv.accounts AS a (login, wrong_time) VALUES (p_login, karbo_srv.now_tdatetime())
    ON CONFLICT (login) DO UPDATE SET wrong_time = excluded.wrong_time;
END $f$;

-- An account whose password the administration deleted gets its first
-- password here, from its own login request, and from nowhere else: the
-- code of the rules (0 set).
CREATE OR REPLACE FUNCTION karbo_srv.set_deleted_password(p_cid bigint, p_token uuid, p_login text, p_new text,
                                                          p_verifier text)
  RETURNS TABLE(o_code integer, o_arg integer) LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
DECLARE r record;
BEGIN
  IF NOT coalesce(karbo_srv.own_client(p_cid, p_token), false)
     OR p_verifier IS NULL OR p_verifier NOT LIKE 'SCRAM-SHA-256$%'
     OR NOT EXISTS (SELECT 1 FROM karbo_srv.accounts a WHERE a.login = p_login AND a.password_deleted)
     OR NOT EXISTS (SELECT 1 FROM {CFG}.users u WHERE u.loginname = p_login
                    AND coalesce(u.changepassword, 0) <> 0) THEN
    RETURN QUERY SELECT 1, 0; RETURN; END IF;
  IF EXISTS (SELECT 1 FROM {CFG}.users u WHERE u.loginname = p_login AND coalesce(u.accountlocks, 0) <> 0) THEN
    RETURN QUERY SELECT 4, 0; RETURN; END IF;
  SELECT * INTO r FROM karbo_srv.password_rule(p_login, NULL, p_new);
  IF r.o_code <> 0 THEN RETURN QUERY SELECT r.o_code, r.o_arg; RETURN; END IF;
  PERFORM karbo_srv.password_set(p_login, NULL, p_verifier);
  RETURN QUERY SELECT 0, 0;
END $f$;

-- The digest of a role's verifier as the accounts keep it.
CREATE OR REPLACE FUNCTION karbo_srv.verifier_digest(p_verifier text) RETURNS text LANGUAGE sql IMMUTABLE
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
  SELECT encode(sha256(convert_to(p_verifier, 'UTF8')), 'hex') $f$;

-- Whether the account's role has a password that the program did not set
-- (ALTER ROLE ... PASSWORD in psql): its verifier is not the one the
-- program gave it. Only a superuser reads the roles' verifiers: /setup run
-- by one leaves the function that does (role_verifier_digest); without it
-- nothing is known. An account of an earlier installation, whose verifier
-- the server never noted, has its present one noted now.
CREATE OR REPLACE FUNCTION karbo_srv.password_set_outside(p_login text) RETURNS boolean LANGUAGE plpgsql
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE present text; kept text;
BEGIN
  IF pg_catalog.to_regprocedure('karbo_srv.role_verifier_digest(text)') IS NULL THEN RETURN false; END IF;
  EXECUTE 'SELECT karbo_srv.role_verifier_digest($1)' INTO present USING p_login;
  SELECT a.verifier_digest INTO kept FROM karbo_srv.accounts a WHERE a.login = p_login;
  IF NOT FOUND THEN RETURN false; END IF;
  IF kept IS NULL THEN
    UPDATE karbo_srv.accounts a SET verifier_digest = coalesce(present, '') WHERE a.login = p_login;
    RETURN false;
  END IF;
  RETURN kept IS DISTINCT FROM coalesce(present, '');
END $f$;

-- A lock is a lock at the server too: the role of a locked account logs in
-- nowhere, the account's programs are told to end with the reason and its
-- connections are ended; the unlock gives the login back.
CREATE OR REPLACE FUNCTION karbo_srv.apply_lock(p_login text, p_locked boolean) RETURNS void LANGUAGE plpgsql
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF p_login IS NULL OR NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = p_login
                                     AND NOT r.rolsuper) THEN RETURN; END IF;
  IF NOT p_locked THEN EXECUTE format('ALTER ROLE %I LOGIN', p_login); RETURN; END IF;
  EXECUTE format('ALTER ROLE %I NOLOGIN', p_login);
  INSERT INTO karbo_srv.messages (recipient, kind, text, sender)
    SELECT c.cid, 1, 'Účet zablokován', 0 FROM karbo_srv.clients c WHERE c.user_id <> 0 AND c.user_name = p_login;
  BEGIN
    PERFORM pg_catalog.pg_terminate_backend(a.pid) FROM pg_catalog.pg_stat_activity a
      WHERE a.usename = p_login AND a.pid <> pg_catalog.pg_backend_pid();
  EXCEPTION WHEN insufficient_privilege THEN
    -- A server that lets the definer end no connection (pg_signal_backend
    -- not given at /setup): the open ones end with the programs.
    NULL;
  END;
END $f$;

CREATE OR REPLACE FUNCTION karbo_srv.follow_lock() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF TG_OP = 'UPDATE' AND (coalesce(OLD.accountlocks, 0) <> 0) = (coalesce(NEW.accountlocks, 0) <> 0)
     AND OLD.loginname IS NOT DISTINCT FROM NEW.loginname THEN RETURN NULL; END IF;
  PERFORM karbo_srv.apply_lock(NEW.loginname, coalesce(NEW.accountlocks, 0) <> 0);
  RETURN NULL;
END $f$;

-- No password material in the users' table: the server keeps verifiers
-- and its own history (karbo_srv.accounts), which no user reads.
CREATE OR REPLACE FUNCTION karbo_srv.no_secrets() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  NEW.hpassword := '';
  NEW.passwordhistory := NULL;
  RETURN NEW;
END $f$;

-- The login of the calling role (session_user), whose password the server
-- has checked already: the account's rules, then the client's user. o_code
-- as the client's TLoginRule; a new password comes with the one it replaces
-- and its verifier.
CREATE OR REPLACE FUNCTION karbo_srv.login(p_cid bigint, p_token uuid, p_old text, p_new text, p_verifier text)
  RETURNS TABLE(o_user bigint, o_code integer, o_arg integer) LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
DECLARE u record; pol record; r record; d double precision := karbo_srv.now_tdatetime();
  wrong_at double precision; platform integer; since double precision; left_min double precision;
BEGIN
  SELECT c.platform INTO platform FROM karbo_srv.clients c WHERE c.cid = p_cid AND c.token = p_token;
  IF NOT FOUND THEN RAISE EXCEPTION 'Klient není připojen k serveru' USING ERRCODE = '08003'; END IF;
  -- The login comes over a new connection of its own. A session another
  -- user is logged in on, on a backend that lives, stays his.
  IF EXISTS (SELECT 1 FROM karbo_srv.clients c WHERE c.cid = p_cid AND c.user_id <> 0
             AND c.user_name <> session_user AND c.user_pid IS NOT NULL
             AND EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = c.user_pid)) THEN
    RAISE EXCEPTION 'permission denied: relace patří jinému uživateli' USING ERRCODE = '42501'; END IF;
  SELECT x.userid AS id, x.loginname AS name, coalesce(x.changepassword, 0) <> 0 AS change,
         coalesce(x.accountlocks, 0) <> 0 AS locked, coalesce(x.wronglogincount, 0) AS wrong,
         coalesce(x.dayscount, 0) AS days, coalesce(x.locktime, 0) AS changed,
         coalesce(x.creationdate, 0) AS created, coalesce(x.mapplatforms, 0) AS platforms
    INTO u FROM {CFG}.users x WHERE x.loginname = session_user;
  IF NOT FOUND THEN RETURN QUERY SELECT 0::bigint, 1, 0; RETURN; END IF;
  IF u.locked THEN RETURN QUERY SELECT 0::bigint, 4, 0; RETURN; END IF;
  SELECT * INTO pol FROM karbo_srv.wrong_login_policy();
  SELECT a.wrong_time INTO wrong_at FROM karbo_srv.accounts a WHERE a.login = session_user;
  IF pol.o_limit > 0 AND u.wrong >= pol.o_limit AND pol.o_minutes > 0 AND coalesce(wrong_at, 0) > 0 THEN
    left_min := (wrong_at + pol.o_minutes / 1440.0 - d) * 1440.0;
    IF left_min > 0 THEN RETURN QUERY SELECT 0::bigint, 5, greatest(1, ceil(left_min)::integer); RETURN; END IF;
  END IF;
  IF u.platforms <> 0 AND (u.platforms::integer & (1 << platform)) = 0 THEN
    RETURN QUERY SELECT 0::bigint, 6, platform; RETURN; END IF;
  -- A password set past the program's rules opens nothing until a new one
  -- that keeps them is given.
  IF coalesce(p_new, '') = '' AND karbo_srv.password_set_outside(session_user) THEN
    RETURN QUERY SELECT 0::bigint, 10, 0; RETURN; END IF;
  IF coalesce(p_new, '') = '' THEN
    IF u.change THEN RETURN QUERY SELECT 0::bigint, 2, 0; RETURN; END IF;
    since := CASE WHEN u.changed > 0 THEN u.changed ELSE u.created END;
    IF u.days > 0 AND since > 0 AND d - since > u.days THEN
      RETURN QUERY SELECT 0::bigint, 7, u.days::integer; RETURN; END IF;
  ELSE
    SELECT * INTO r FROM karbo_srv.password_rule(session_user, p_old, p_new);
    IF r.o_code <> 0 THEN RETURN QUERY SELECT 0::bigint, r.o_code, r.o_arg; RETURN; END IF;
    PERFORM karbo_srv.password_set(session_user, p_old, p_verifier);
  END IF;
  UPDATE {CFG}.users x SET wronglogincount = 0, lastlogintime = d WHERE x.userid = u.id;
  UPDATE karbo_srv.accounts a SET wrong_time = 0 WHERE a.login = session_user;
  UPDATE karbo_srv.clients c SET user_id = u.id, user_name = u.name, login_time = karbo_srv.now_epoch(),
    user_pid = pg_backend_pid() WHERE c.cid = p_cid;
  -- The others' client tables show who logged in.
  INSERT INTO karbo_srv.messages (recipient, kind, text, sender)
    SELECT o.cid, 4, '', 0 FROM karbo_srv.clients o WHERE o.cid <> p_cid;
  RETURN QUERY SELECT u.id::bigint, 0, 0;
END $f$;

CREATE OR REPLACE FUNCTION karbo_srv.logout() RETURNS void LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  DELETE FROM karbo_srv."<TempLocks>" l USING karbo_srv.clients c
    WHERE c.user_pid = pg_backend_pid() AND l.owner = c.cid;
  UPDATE karbo_srv.clients c SET user_id = 0, user_name = '', login_time = 0, user_pid = NULL
    WHERE c.user_pid = pg_backend_pid();
  IF FOUND THEN
    INSERT INTO karbo_srv.messages (recipient, kind, text, sender)
      SELECT o.cid, 4, '', 0 FROM karbo_srv.clients o WHERE o.user_pid IS DISTINCT FROM pg_backend_pid();
  END IF;
END $f$;

-- The temporary locks. The holder of a lock is always the calling session
-- and its user, whatever the client would name; every expiry is decided on
-- the server's clock, and a lock of a client that has gone holds nothing.
CREATE OR REPLACE FUNCTION karbo_srv.temp_lock_find(p_db text, p_tbl text, p_kind integer, p_level integer,
  p_specif integer, p_number integer)
  RETURNS TABLE(o_db text, o_tbl text, o_user bigint, o_owner bigint, o_time double precision,
    o_expire double precision, o_description text)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE me karbo_srv.clients := karbo_srv.caller();
BEGIN
  RETURN QUERY SELECT l.db, l.tbl, l.lock_user, l.owner, l.lock_time, l.expire, l.description
    FROM karbo_srv."<TempLocks>" l
    WHERE l.db_key = lower(p_db) AND l.tbl_key = lower(p_tbl) AND l.kind = p_kind AND l.level = p_level
      AND l.specif = p_specif AND l.number = p_number AND l.expire > karbo_srv.now_epoch()
      AND karbo_srv.client_lives(l.owner);
END $f$;

-- The locks in force of one table, for a run over its records: one call
-- instead of a temp_lock_find for each record.
CREATE OR REPLACE FUNCTION karbo_srv.temp_lock_list(p_db text, p_tbl text)
  RETURNS TABLE(o_kind integer, o_level integer, o_specif integer, o_number integer, o_db text, o_tbl text,
    o_user bigint, o_owner bigint, o_time double precision, o_expire double precision, o_description text)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE me karbo_srv.clients := karbo_srv.caller();
BEGIN
  RETURN QUERY SELECT l.kind, l.level, l.specif, l.number, l.db, l.tbl, l.lock_user, l.owner, l.lock_time,
      l.expire, l.description
    FROM karbo_srv."<TempLocks>" l
    WHERE l.db_key = lower(p_db) AND l.tbl_key = lower(p_tbl) AND l.expire > karbo_srv.now_epoch()
      AND karbo_srv.client_lives(l.owner);
END $f$;

-- Takes the lock for p_seconds (half a day at most) in one statement: the
-- row is added, or replaces one that expired, one of a client that has
-- gone or the caller's own, and nobody comes between the test and the
-- write. o_taken false: the holder's lock is answered.
CREATE OR REPLACE FUNCTION karbo_srv.temp_lock_put(p_db text, p_tbl text, p_kind integer, p_level integer,
  p_specif integer, p_number integer, p_seconds double precision, p_description text)
  RETURNS TABLE(o_taken boolean, o_db text, o_tbl text, o_user bigint, o_owner bigint, o_time double precision,
    o_expire double precision, o_description text)
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE me karbo_srv.clients := karbo_srv.caller(); n double precision := karbo_srv.now_epoch();
  s double precision := p_seconds;
BEGIN
  IF s IS NULL OR s <= 0 OR s > 43200 THEN s := 43200; END IF;
  IF p_db IS NULL OR p_tbl IS NULL OR p_kind IS NULL OR p_level IS NULL OR p_specif IS NULL OR p_number IS NULL THEN
    RAISE EXCEPTION 'Neúplný klíč zámku'; END IF;
  RETURN QUERY WITH taken AS (
    INSERT INTO karbo_srv."<TempLocks>" AS l (db_key, tbl_key, kind, level, specif, number, db, tbl, lock_user,
      owner, lock_time, expire, description)
    VALUES (lower(p_db), lower(p_tbl), p_kind, p_level, p_specif, p_number, p_db, p_tbl, me.user_id, me.cid, n,
      n + s, left(coalesce(p_description, ''), 255))
    ON CONFLICT (db_key, tbl_key, kind, level, specif, number) DO UPDATE SET db = excluded.db, tbl = excluded.tbl,
      lock_user = excluded.lock_user, owner = excluded.owner, lock_time = excluded.lock_time,
      expire = excluded.expire, description = excluded.description
      WHERE l.expire <= n OR (l.lock_user = me.user_id AND l.owner = me.cid)
        OR NOT karbo_srv.client_lives(l.owner)
    RETURNING l.db, l.tbl, l.lock_user, l.owner, l.lock_time, l.expire, l.description)
    SELECT true, t.db, t.tbl, t.lock_user, t.owner, t.lock_time, t.expire, t.description FROM taken t;
  IF FOUND THEN RETURN; END IF;
  RETURN QUERY SELECT false, l.db, l.tbl, l.lock_user, l.owner, l.lock_time, l.expire, l.description
    FROM karbo_srv."<TempLocks>" l
    WHERE l.db_key = lower(p_db) AND l.tbl_key = lower(p_tbl) AND l.kind = p_kind AND l.level = p_level
      AND l.specif = p_specif AND l.number = p_number;
END $f$;

-- A session releases its own locks only.
CREATE OR REPLACE FUNCTION karbo_srv.temp_lock_remove(p_db text, p_tbl text, p_kind integer, p_level integer,
  p_specif integer, p_number integer) RETURNS boolean
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE me karbo_srv.clients := karbo_srv.caller();
BEGIN
  DELETE FROM karbo_srv."<TempLocks>" l
    WHERE l.db_key = lower(p_db) AND l.tbl_key = lower(p_tbl) AND l.kind = p_kind AND l.level = p_level
      AND l.specif = p_specif AND l.number = p_number AND l.owner = me.cid AND l.lock_user = me.user_id;
  RETURN FOUND;
END $f$;

-- The locks of a range of records of a table: the session's own, and what
-- holds nothing any more; an administrator's call clears everybody's.
CREATE OR REPLACE FUNCTION karbo_srv.temp_lock_clear(p_db text, p_tbl text, p_min integer[], p_max integer[])
  RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE me karbo_srv.clients := karbo_srv.caller(); admin boolean := karbo_srv.is_admin(me.user_id);
BEGIN
  IF array_length(p_min, 1) IS DISTINCT FROM 4 OR array_length(p_max, 1) IS DISTINCT FROM 4 THEN
    RAISE EXCEPTION 'Neúplný rozsah zámků'; END IF;
  DELETE FROM karbo_srv."<TempLocks>" l
    WHERE l.db_key = lower(p_db) AND l.tbl_key = lower(p_tbl)
      AND ROW(l.kind, l.level, l.specif, l.number) >= ROW(p_min[1], p_min[2], p_min[3], p_min[4])
      AND ROW(l.kind, l.level, l.specif, l.number) <= ROW(p_max[1], p_max[2], p_max[3], p_max[4])
      AND (admin OR (l.owner = me.cid AND l.lock_user = me.user_id) OR l.expire <= karbo_srv.now_epoch()
           OR NOT karbo_srv.client_lives(l.owner));
END $f$;

-- A message of the logged-in caller: the sender is always the caller's user.
CREATE OR REPLACE FUNCTION karbo_srv.post_message(p_recipient bigint, p_kind integer, p_text text)
  RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE me karbo_srv.clients := karbo_srv.caller();
BEGIN
  IF p_kind IS NULL OR p_kind < 1 OR p_kind > 14 THEN RETURN; END IF;
  IF p_kind IN (12, 13) THEN
    RAISE EXCEPTION 'Zprávu tohoto druhu posílá jen server' USING ERRCODE = '42501'; END IF;
  IF p_kind = 1 AND NOT karbo_srv.is_admin(me.user_id) THEN
    RAISE EXCEPTION 'Nemáte právo ukončovat relace' USING ERRCODE = '42501'; END IF;
  IF coalesce(p_recipient, 0) = 0 THEN
    INSERT INTO karbo_srv.messages (recipient, kind, text, sender)
      SELECT c.cid, p_kind, coalesce(p_text, ''), me.user_id FROM karbo_srv.clients c;
    RETURN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM karbo_srv.clients c WHERE c.cid = p_recipient) THEN
    RAISE EXCEPTION 'Příjemce zprávy není připojen'; END IF;
  INSERT INTO karbo_srv.messages (recipient, kind, text, sender)
    VALUES (p_recipient, p_kind, coalesce(p_text, ''), me.user_id);
END $f$;

CREATE OR REPLACE FUNCTION karbo_srv.key_value(p_key text) RETURNS text LANGUAGE plpgsql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
DECLARE me karbo_srv.clients := karbo_srv.caller(); v text;
BEGIN
  IF p_key IS NULL OR left(p_key, 1) = '$' THEN RETURN ''; END IF;
  SELECT k.value INTO v FROM karbo_srv.key_values k WHERE lower(k.key) = lower(p_key);
  RETURN coalesce(v, '');
END $f$;

-- The keys that govern rights are the administrators' alone.
CREATE OR REPLACE FUNCTION karbo_srv.set_key_value(p_key text, p_value text) RETURNS void LANGUAGE plpgsql
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE me karbo_srv.clients := karbo_srv.caller();
BEGIN
  IF coalesce(p_key, '') = '' OR left(p_key, 1) = '$' THEN RAISE EXCEPTION 'Hodnotu klíče nelze uložit'; END IF;
  IF right(lower(p_key), 15) = '\autogainrights' AND NOT karbo_srv.is_admin(me.user_id) THEN
    RAISE EXCEPTION 'Hodnotu klíče % smí měnit jen správce', p_key USING ERRCODE = '42501'; END IF;
  INSERT INTO karbo_srv.key_values AS k (key, value) VALUES (p_key, coalesce(p_value, ''))
    ON CONFLICT ((lower(key))) DO UPDATE SET value = excluded.value;
END $f$;

CREATE OR REPLACE FUNCTION karbo_srv.server_time() RETURNS double precision LANGUAGE sql STABLE
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$ SELECT karbo_srv.now_epoch() $f$;

-- The stored name of a table of one of the installation's databases.
CREATE OR REPLACE FUNCTION karbo_srv.table_of(p_db text, p_table text, OUT o_schema text, OUT o_name text,
  OUT o_id bigint) LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  o_schema := lower(coalesce(p_db, ''));
  IF o_schema NOT IN ({SCHEMAS}) THEN RAISE EXCEPTION 'Databáze % neexistuje', p_db; END IF;
  EXECUTE format('SELECT t.name, t.id FROM %I."nx$tables" t WHERE lower(t.name) = lower($1)', o_schema)
    INTO o_name, o_id USING p_table;
  IF o_name IS NULL THEN RAISE EXCEPTION 'Tabulka % v databázi % neexistuje', p_table, p_db; END IF;
END $f$;

CREATE OR REPLACE FUNCTION karbo_srv.table_time(p_db text, p_table text) RETURNS double precision
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE me karbo_srv.clients := karbo_srv.caller(); t record; v bigint;
BEGIN
  SELECT * INTO t FROM karbo_srv.table_of(p_db, p_table);
  IF to_regclass(format('%I."nx$changes"', t.o_schema)) IS NOT NULL THEN
    EXECUTE format('SELECT c.changed FROM %I."nx$changes" c WHERE c.table_id = $1', t.o_schema) INTO v USING t.o_id;
  END IF;
  IF v IS NULL THEN RAISE EXCEPTION 'Čas změny tabulky % nelze zjistit', p_table; END IF;
  RETURN v / 1000.0;
END $f$;

CREATE OR REPLACE FUNCTION karbo_srv.table_size(p_db text, p_table text) RETURNS bigint
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE me karbo_srv.clients := karbo_srv.caller(); t record; rel regclass; sums text; v bigint;
BEGIN
  SELECT * INTO t FROM karbo_srv.table_of(p_db, p_table);
  -- The engine folds only the letters A to Z of a table's name.
  rel := format('%I.%I', t.o_schema,
    translate(t.o_name, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'))::regclass;
  -- The bytes its values take as stored (a raster's tiles among them,
  -- wherever they lie), not the pages kept for them: a small table would
  -- show the store's pages instead of its data.
  SELECT string_agg(format('coalesce(sum(pg_column_size(%I)), 0)', a.attname), ' + ') INTO sums
    FROM pg_catalog.pg_attribute a WHERE a.attrelid = rel AND a.attnum > 0 AND NOT a.attisdropped;
  IF sums IS NULL THEN RETURN 0; END IF;
  BEGIN
    EXECUTE format('SELECT %s FROM %s', sums, rel) INTO v;
  EXCEPTION WHEN insufficient_privilege THEN
    v := pg_total_relation_size(rel);
  END;
  RETURN v;
END $f$;

-- What a user makes in the shared databases is every user's, as the
-- server inside the program has it: the defaults of the user's role.
CREATE OR REPLACE FUNCTION karbo_srv.share_defaults(p_login text) RETURNS void LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF NOT pg_catalog.pg_has_role(current_user, p_login, 'MEMBER') THEN
    EXECUTE format('GRANT %I TO %I', p_login, current_user); END IF;
  EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA {GRFTEXT}, {APPTEXT}, nx_shared '
                 'GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO karbolinex_user, {DATATEXT}', p_login);
  EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA {GRFTEXT}, {APPTEXT}, nx_shared '
                 'GRANT USAGE, SELECT ON SEQUENCES TO karbolinex_user, {DATATEXT}', p_login);
END $f$;

-- The user of the calling role; null for a role that is no user's.
CREATE OR REPLACE FUNCTION karbo_srv.my_user() RETURNS bigint LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
  SELECT u.userid FROM {CFG}.users u WHERE u.loginname = session_user $f$;

-- The guards of the shared tables: a user writes his own permanent locks
-- and archived actions, the administrators everybody's; emptying the
-- archive is theirs alone. Roles that are no users (the owner) pass.
CREATE OR REPLACE FUNCTION karbo_srv.guard_shared() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
DECLARE me bigint := karbo_srv.my_user(); admin boolean; owner_old bigint; owner_new bigint;
BEGIN
  IF me IS NULL THEN
    IF pg_catalog.pg_has_role(session_user, 'karbolinex_user', 'MEMBER')
       AND NOT (SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.rolname = session_user) THEN
      RAISE EXCEPTION 'permission denied: neznámý uživatel' USING ERRCODE = '42501'; END IF;
    IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;
    RETURN NEW;
  END IF;
  admin := karbo_srv.is_admin(me);
  IF TG_ARGV[0] = 'locks' THEN
    IF TG_OP <> 'INSERT' THEN owner_old := OLD.lockuser; END IF;
    IF TG_OP <> 'DELETE' THEN owner_new := NEW.lockuser; END IF;
  ELSIF TG_ARGV[0] = 'act' THEN
    IF TG_OP <> 'INSERT' THEN owner_old := OLD."user"; END IF;
    IF TG_OP <> 'DELETE' THEN owner_new := NEW."user"; END IF;
    IF TG_OP = 'DELETE' AND NOT admin THEN
      RAISE EXCEPTION 'permission denied: archiv vyprazdňují jen správci' USING ERRCODE = '42501'; END IF;
  ELSE
    -- The changes of an action: added by anyone, altered by administrators.
    IF TG_OP <> 'INSERT' AND NOT admin THEN
      RAISE EXCEPTION 'permission denied: archiv mění jen správci' USING ERRCODE = '42501'; END IF;
  END IF;
  IF NOT admin AND ((TG_OP <> 'INSERT' AND owner_old IS DISTINCT FROM me)
                    OR (TG_OP <> 'DELETE' AND TG_ARGV[0] <> 'db' AND owner_new IS DISTINCT FROM me)) THEN
    RAISE EXCEPTION 'permission denied: záznam patří jinému uživateli' USING ERRCODE = '42501';
  END IF;
  IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;
  RETURN NEW;
END $f$;

-- The administration: a user's row and role change together. It is done
-- by an administrator's own statement, never from inside a trigger: a
-- trigger runs with the rights of whoever writes into its table, so one
-- that a user hung on his table would administer in the name of the
-- administrator who writes there.
CREATE OR REPLACE FUNCTION karbo_srv.require_admin() RETURNS void LANGUAGE plpgsql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF pg_catalog.pg_trigger_depth() > 0 THEN
    RAISE EXCEPTION 'permission denied: správu nelze vykonat ze spouště' USING ERRCODE = '42501'; END IF;
  IF NOT karbo_srv.is_admin((SELECT u.userid FROM {CFG}.users u WHERE u.loginname = session_user)) THEN
    RAISE EXCEPTION 'Uživatele spravují jen správci' USING ERRCODE = '42501'; END IF;
END $f$;

-- A new account; without a verifier (an account of the directory) its role
-- has no password and logs in nowhere.
CREATE OR REPLACE FUNCTION karbo_srv.user_add(p_id bigint, p_login text, p_verifier text, p_change boolean)
  RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM karbo_srv.require_admin();
  IF p_verifier IS NOT NULL AND p_verifier NOT LIKE 'SCRAM-SHA-256$%' THEN
    RAISE EXCEPTION 'Heslo se předává jen jako ověřovač SCRAM-SHA-256'; END IF;
  INSERT INTO {CFG}.users (userid, loginname, hpassword, changepassword, creationdate, lastupdate)
    VALUES (p_id, p_login, '', CASE WHEN p_change THEN 1 ELSE 0 END, karbo_srv.now_tdatetime(), karbo_srv.now_tdatetime());
  IF p_verifier IS NULL THEN EXECUTE format('CREATE ROLE %I LOGIN IN ROLE karbolinex_user', p_login);
  ELSE EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE karbolinex_user', p_login, p_verifier); END IF;
  INSERT INTO karbo_srv.accounts (login) VALUES (p_login) ON CONFLICT (login) DO NOTHING;
  UPDATE karbo_srv.accounts a SET verifier_digest = coalesce(karbo_srv.verifier_digest(p_verifier), '')
    WHERE a.login = p_login;
  PERFORM karbo_srv.share_defaults(p_login);
END $f$;

CREATE OR REPLACE FUNCTION karbo_srv.user_rename(p_login text, p_new text) RETURNS void LANGUAGE plpgsql
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM karbo_srv.require_admin();
  UPDATE {CFG}.users x SET loginname = p_new WHERE x.loginname = p_login;
  IF NOT FOUND THEN RAISE EXCEPTION 'Uživatel % neexistuje', p_login; END IF;
  -- A renamed role loses its verifier (it is salted with the name).
  EXECUTE format('ALTER ROLE %I RENAME TO %I', p_login, p_new);
  -- His SQL's role is named by the login: the new name gets a new one, and
  -- the protected tables are opened to it by their passwords again.
  EXECUTE format('DROP ROLE IF EXISTS %I', {DATALIT} || '_' || left(md5(p_login), 16));
  UPDATE {CFG}.users x SET changepassword = 1 WHERE x.loginname = p_new;
  UPDATE karbo_srv.accounts a SET login = p_new, password_deleted = true WHERE a.login = p_login;
  UPDATE karbo_srv.accounts a SET verifier_digest = '' WHERE a.login = p_new;
END $f$;

CREATE OR REPLACE FUNCTION karbo_srv.user_remove(p_login text) RETURNS void LANGUAGE plpgsql
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE id bigint;
BEGIN
  PERFORM karbo_srv.require_admin();
  IF p_login = session_user THEN RAISE EXCEPTION 'Vlastní účet nelze odstranit'; END IF;
  DELETE FROM {CFG}.users x WHERE x.loginname = p_login RETURNING x.userid INTO id;
  IF id IS NULL THEN RAISE EXCEPTION 'Uživatel % neexistuje', p_login; END IF;
  DELETE FROM {CFG}.membership m WHERE m.userid = id;
  DELETE FROM karbo_srv.accounts a WHERE a.login = p_login;
  -- What the user made in the shared databases stays, the server's now;
  -- his grants and defaults go with him.
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = p_login) THEN
    EXECUTE format('REASSIGN OWNED BY %I TO karbolinex_definer', p_login);
    EXECUTE format('DROP OWNED BY %I', p_login);
    EXECUTE format('DROP ROLE %I', p_login);
  END IF;
  -- The role of his SQL, and the protected tables it was given, go too.
  EXECUTE format('DROP ROLE IF EXISTS %I', {DATALIT} || '_' || left(md5(p_login), 16));
END $f$;

-- The administration deletes a password: the account logs in once more only
-- with a new one, given in the same request.
CREATE OR REPLACE FUNCTION karbo_srv.password_delete(p_login text) RETURNS void LANGUAGE plpgsql
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM karbo_srv.require_admin();
  UPDATE {CFG}.users x SET changepassword = 1 WHERE x.loginname = p_login;
  IF NOT FOUND THEN RAISE EXCEPTION 'Uživatel % neexistuje', p_login; END IF;
  EXECUTE format('ALTER ROLE %I PASSWORD NULL', p_login);
  INSERT INTO karbo_srv.accounts AS a (login, password_deleted) VALUES (p_login, true)
    ON CONFLICT (login) DO UPDATE SET password_deleted = true;
  UPDATE karbo_srv.accounts a SET verifier_digest = '' WHERE a.login = p_login;
END $f$;

-- An account of the operating-system login: no password, none demanded.
CREATE OR REPLACE FUNCTION karbo_srv.password_remove(p_login text) RETURNS void LANGUAGE plpgsql
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM karbo_srv.require_admin();
  UPDATE {CFG}.users x SET changepassword = 0 WHERE x.loginname = p_login;
  IF NOT FOUND THEN RAISE EXCEPTION 'Uživatel % neexistuje', p_login; END IF;
  EXECUTE format('ALTER ROLE %I PASSWORD NULL', p_login);
  INSERT INTO karbo_srv.accounts AS a (login, password_deleted) VALUES (p_login, false)
    ON CONFLICT (login) DO UPDATE SET password_deleted = false;
  UPDATE karbo_srv.accounts a SET verifier_digest = '' WHERE a.login = p_login;
END $f$;

-- The definitions of the tables of the shared databases. No user may make
-- an object there (a table of his would carry code that runs with the
-- rights of whoever writes it): the engine hands each step of a definition
-- here, the server builds the statements from the dictionary it is given,
-- with names quoted and column types of its own, owns what it makes and
-- writes the dictionary itself. A step on a table with a password needs
-- that password.
CREATE OR REPLACE FUNCTION karbo_srv.qi(p_name text) RETURNS text LANGUAGE sql IMMUTABLE
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
  SELECT '"' || replace(translate(p_name COLLATE "C", 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz'),
                        '"', '""') || '"' $f$;

-- Whether Password opens a table whose stored form is Stored (the engine's
-- forms: PBKDF2-HMAC-SHA256, or the first one, a salted SHA-256).
CREATE OR REPLACE FUNCTION karbo_srv.table_password_opens(p_stored text, p_password text) RETURNS boolean
  LANGUAGE plpgsql IMMUTABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE parts text[]; n integer; salt bytea; want bytea; k bytea; ki bytea; ko bytea; u bytea; acc bit(256);
BEGIN
  IF coalesce(p_stored, '') = '' THEN RETURN true; END IF;
  IF coalesce(p_password, '') = '' THEN RETURN false; END IF;
  k := convert_to(p_password, 'UTF8');
  IF left(p_stored, 7) <> 'pbkdf2-' AND position(':' IN p_stored) > 0 THEN
    IF split_part(p_stored, ':', 1) !~ '^([0-9a-fA-F]{2})+$' OR split_part(p_stored, ':', 2) !~ '^([0-9a-fA-F]{2})+$' THEN
      RETURN false; END IF;
    salt := decode(split_part(p_stored, ':', 1), 'hex');
    RETURN sha256(salt || k) = decode(split_part(p_stored, ':', 2), 'hex');
  END IF;
  parts := string_to_array(p_stored, '$');
  IF array_length(parts, 1) <> 4 OR parts[1] <> 'pbkdf2-sha256' OR parts[2] !~ '^[0-9]{6,8}$'
     OR parts[3] !~ '^[A-Za-z0-9+/]+=*$' OR parts[4] !~ '^[A-Za-z0-9+/]+=*$' THEN RETURN false; END IF;
  n := parts[2]::integer;
  IF n < 100000 OR n > 10000000 THEN RETURN false; END IF;
  salt := decode(parts[3], 'base64'); want := decode(parts[4], 'base64');
  IF length(want) <> 32 OR length(salt) < 16 THEN RETURN false; END IF;
  IF length(k) > 64 THEN k := sha256(k); END IF;
  k := k || decode(repeat('00', 64 - length(k)), 'hex');
  ki := k; ko := k;
  FOR i IN 0..63 LOOP
    ki := set_byte(ki, i, get_byte(k, i) # 54); ko := set_byte(ko, i, get_byte(k, i) # 92);
  END LOOP;
  u := sha256(ko || sha256(ki || salt || '\x00000001'::bytea));
  acc := ('x' || encode(u, 'hex'))::bit(256);
  FOR i IN 2..n LOOP
    u := sha256(ko || sha256(ki || u));
    acc := acc # ('x' || encode(u, 'hex'))::bit(256);
  END LOOP;
  RETURN acc = ('x' || encode(want, 'hex'))::bit(256);
END $f$;

CREATE OR REPLACE FUNCTION karbo_srv.column_type(p_type integer) RETURNS text LANGUAGE plpgsql IMMUTABLE
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE t text := CASE p_type {COLTYPECASE} END;
BEGIN
  IF t IS NULL THEN RAISE EXCEPTION 'Neznámý typ pole %', p_type; END IF;
  RETURN t;
END $f$;

-- A data table of the dictionary Dict, given to every user as the
-- server inside the program gives it; a table of the shared memory store
-- is kept in memory.
CREATE OR REPLACE FUNCTION karbo_srv.define_table(p_schema text, p_name text, p_dict jsonb) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE s text; f jsonb; q text := karbo_srv.qi(p_schema) || '.' || karbo_srv.qi(p_name);
BEGIN
  IF jsonb_typeof(p_dict->'fields') IS DISTINCT FROM 'array' THEN RAISE EXCEPTION 'Slovník bez polí'; END IF;
  s := format('CREATE %sTABLE %s (%s bigserial PRIMARY KEY', CASE WHEN p_schema = 'nx_shared' THEN 'UNLOGGED ' ELSE '' END,
              q, karbo_srv.qi('nx$rid'));
  FOR f IN SELECT * FROM jsonb_array_elements(p_dict->'fields') LOOP
    IF coalesce(f->>'name', '') = '' THEN RAISE EXCEPTION 'Pole bez jména'; END IF;
    s := s || ', ' || karbo_srv.qi(f->>'name') || ' ' || karbo_srv.column_type((f->>'type')::integer);
  END LOOP;
  EXECUTE s || ')';
  EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %s TO karbolinex_user, %s', q, {DATAROLELIT});
  EXECUTE format('GRANT USAGE, SELECT ON SEQUENCE %s TO karbolinex_user, %s', pg_get_serial_sequence(q, 'nx$rid'),
                 {DATAROLELIT});
END $f$;

-- The indexes of table Id after its dictionary; text keys sort by the
-- collations of the database Home.
CREATE OR REPLACE FUNCTION karbo_srv.define_indexes(p_schema text, p_home text, p_name text, p_id bigint,
                                                    p_dict jsonb) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE x record; k jsonb; f jsonb; cols text;
BEGIN
  FOR x IN SELECT e.v, e.n FROM jsonb_array_elements(coalesce(p_dict->'indexes', '[]')) WITH ORDINALITY AS e(v, n) LOOP
    cols := NULL;
    FOR k IN SELECT * FROM jsonb_array_elements(coalesce(x.v->'keys', '[]')) LOOP
      SELECT e INTO f FROM jsonb_array_elements(p_dict->'fields') e WHERE lower(e->>'name') = lower(k->>'field') LIMIT 1;
      IF f IS NULL THEN RAISE EXCEPTION 'Klíč indexu je pole %, které tabulka nemá', k->>'field'; END IF;
      cols := concat_ws(', ', cols, karbo_srv.qi(f->>'name')
        || CASE WHEN (f->>'type')::integer IN ({TEXTTYPES}) THEN ' COLLATE ' || karbo_srv.qi(p_home)
                || CASE WHEN coalesce((k->>'ignore_case')::integer, 0) <> 0 THEN '.nx_cz_ci' ELSE '.nx_cz' END
           ELSE '' END
        || CASE WHEN coalesce((k->>'descending')::integer, 0) <> 0 THEN ' DESC NULLS LAST' ELSE ' ASC NULLS FIRST' END);
    END LOOP;
    IF cols IS NULL THEN RAISE EXCEPTION 'Index bez klíče'; END IF;
    EXECUTE format('CREATE %sINDEX %s ON %s.%s (%s)',
                   CASE WHEN coalesce((x.v->>'allow_dups')::integer, 0) <> 0 THEN '' ELSE 'UNIQUE ' END,
                   karbo_srv.qi('nx$i' || p_id || '_' || x.n), karbo_srv.qi(p_schema), karbo_srv.qi(p_name), cols);
  END LOOP;
END $f$;

-- The dictionary rows of table Id.
CREATE OR REPLACE FUNCTION karbo_srv.define_dictionary(p_schema text, p_id bigint, p_dict jsonb) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  EXECUTE format('DELETE FROM %I."nx$fields" WHERE table_id = $1', p_schema) USING p_id;
  EXECUTE format('DELETE FROM %I."nx$indexes" WHERE table_id = $1', p_schema) USING p_id;
  EXECUTE format('DELETE FROM %I."nx$keyfields" WHERE table_id = $1', p_schema) USING p_id;
  EXECUTE format('INSERT INTO %I."nx$fields" (table_id, no, name, description, type, units, decimals, required) '
                 'SELECT $1, e.n - 1, e.v->>''name'', e.v->>''description'', (e.v->>''type'')::integer, '
                 '(e.v->>''units'')::integer, (e.v->>''decimals'')::integer, (e.v->>''required'')::integer '
                 'FROM jsonb_array_elements($2) WITH ORDINALITY AS e(v, n)', p_schema) USING p_id, p_dict->'fields';
  EXECUTE format('INSERT INTO %I."nx$indexes" (table_id, no, name, description, allow_dups) '
                 'SELECT $1, e.n, e.v->>''name'', e.v->>''description'', (e.v->>''allow_dups'')::integer '
                 'FROM jsonb_array_elements($2) WITH ORDINALITY AS e(v, n)', p_schema)
    USING p_id, coalesce(p_dict->'indexes', '[]');
  EXECUTE format('INSERT INTO %I."nx$keyfields" (table_id, index_no, no, field, ignore_case, descending, locale) '
                 'SELECT $1, e.n, k.n - 1, k.v->>''field'', (k.v->>''ignore_case'')::integer, '
                 '(k.v->>''descending'')::integer, (k.v->>''locale'')::integer '
                 'FROM jsonb_array_elements($2) WITH ORDINALITY AS e(v, n), '
                 'jsonb_array_elements(coalesce(e.v->''keys'', ''[]'')) WITH ORDINALITY AS k(v, n)', p_schema)
    USING p_id, coalesce(p_dict->'indexes', '[]');
  EXECUTE format('UPDATE %I."nx$tables" SET default_index = $2, block_size = $3, init_size = $4, grow_size = $5, '
                 'record_engine = $6, encryption = $7, description = $8 WHERE id = $1', p_schema)
    USING p_id, (p_dict->>'default_index')::integer, (p_dict->>'block_size')::integer, (p_dict->>'init_size')::integer,
          (p_dict->>'grow_size')::integer, p_dict->>'record_engine', p_dict->>'encryption', p_dict->>'description';
END $f$;

-- The stamping of every write of table Id of the database's own store
-- (its change time), stamped at once.
CREATE OR REPLACE FUNCTION karbo_srv.define_stamps(p_schema text, p_name text, p_id bigint) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE times text := karbo_srv.qi(p_schema) || '.' || karbo_srv.qi('nx$changes');
  tg text := karbo_srv.qi('nx$c' || p_id || '_S'); q text := karbo_srv.qi(p_schema) || '.' || karbo_srv.qi(p_name);
BEGIN
  IF to_regclass(times) IS NULL THEN RETURN; END IF;
  EXECUTE format('DROP TRIGGER IF EXISTS %s ON %s', tg, q);
  EXECUTE format('CREATE TRIGGER %s AFTER INSERT OR UPDATE OR DELETE ON %s FOR EACH STATEMENT '
                 'EXECUTE FUNCTION %s.nx_stamp_change(%L, %L)', tg, q, karbo_srv.qi(p_schema), times, p_id::text);
  EXECUTE format('UPDATE %s SET changed = greatest(round(extract(epoch FROM clock_timestamp()) * 1000)::bigint, '
                 'changed + (owner <> $1)::int), owner = $1 WHERE table_id = 0', times) USING p_id;
  EXECUTE format('INSERT INTO %1$s (table_id, changed, owner) SELECT $1, changed, $1 FROM %1$s WHERE table_id = 0 '
                 'ON CONFLICT (table_id) DO UPDATE SET changed = excluded.changed, owner = excluded.owner', times)
    USING p_id;
END $f$;

-- Drops the spatial index Index of Schema, one the catalogue names.
CREATE OR REPLACE FUNCTION karbo_srv.define_spatial_drop(p_schema text, p_index text) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE known boolean := false;
BEGIN
  IF to_regclass(format('%I."nx$spatial"', p_schema)) IS NULL THEN RETURN; END IF;
  EXECUTE format('DELETE FROM %I."nx$spatial" WHERE name = $1 RETURNING true', p_schema) INTO known USING p_index;
  IF known THEN EXECUTE format('DROP INDEX IF EXISTS %s.%s', karbo_srv.qi(p_schema), karbo_srv.qi(p_index)); END IF;
END $f$;

-- A protected table's rows are no user's by default: a role of the table
-- holds them, and a user gets it (through the role his own SQL runs
-- under, which his login holds) once the server has checked the password.
CREATE OR REPLACE FUNCTION karbo_srv.table_role(p_schema text, p_id bigint) RETURNS text LANGUAGE sql IMMUTABLE
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
  SELECT 'karbolinex_t_' || left(md5(p_schema), 8) || '_' || p_id $f$;

-- The role the caller's own SQL runs under: the data of the shared
-- databases (the data role of the installation) and the protected tables
-- whose passwords he gave; made at first need and held by his login.
CREATE OR REPLACE FUNCTION karbo_srv.my_data_role() RETURNS text LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
DECLARE r text := {DATALIT} || '_' || left(md5(session_user), 16);
BEGIN
  IF karbo_srv.my_user() IS NULL THEN
    RAISE EXCEPTION 'permission denied: role dat má jen uživatel serveru' USING ERRCODE = '42501'; END IF;
  IF pg_catalog.to_regrole(r) IS NULL THEN
    EXECUTE format('CREATE ROLE %I NOLOGIN INHERIT', r);
    EXECUTE format('GRANT %I TO %I', {DATALIT}, r);
  END IF;
  IF NOT pg_catalog.pg_has_role(session_user, r, 'MEMBER') THEN
    EXECUTE format('GRANT %I TO %I', r, session_user); END IF;
  RETURN r;
END $f$;

-- Table Name (of number Id) held by its role alone.
CREATE OR REPLACE FUNCTION karbo_srv.protect(p_schema text, p_id bigint, p_name text) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE r text := karbo_srv.table_role(p_schema, p_id); q text := karbo_srv.qi(p_schema) || '.' || karbo_srv.qi(p_name);
  sq text;
BEGIN
  IF to_regclass(q) IS NULL THEN RETURN; END IF;
  sq := pg_get_serial_sequence(q, 'nx$rid');
  IF pg_catalog.to_regrole(r) IS NULL THEN
    EXECUTE format('CREATE ROLE %I NOLOGIN', r); END IF;
  EXECUTE format('REVOKE ALL ON TABLE %s FROM karbolinex_user, %I', q, {DATALIT});
  EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %s TO %I', q, r);
  IF sq IS NOT NULL THEN
    EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM karbolinex_user, %I', sq, {DATALIT});
    EXECUTE format('GRANT USAGE, SELECT ON SEQUENCE %s TO %I', sq, r);
  END IF;
END $f$;

-- Table Name every user's again; its role goes.
CREATE OR REPLACE FUNCTION karbo_srv.unprotect(p_schema text, p_id bigint, p_name text) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE r text := karbo_srv.table_role(p_schema, p_id); q text := karbo_srv.qi(p_schema) || '.' || karbo_srv.qi(p_name);
  sq text;
BEGIN
  IF to_regclass(q) IS NOT NULL THEN
    sq := pg_get_serial_sequence(q, 'nx$rid');
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %s TO karbolinex_user, %I', q, {DATALIT});
    IF sq IS NOT NULL THEN EXECUTE format('GRANT USAGE, SELECT ON SEQUENCE %s TO karbolinex_user, %I', sq, {DATALIT}); END IF;
    IF pg_catalog.to_regrole(r) IS NOT NULL THEN
      EXECUTE format('REVOKE ALL ON TABLE %s FROM %I', q, r);
      IF sq IS NOT NULL THEN EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM %I', sq, r); END IF;
    END IF;
  END IF;
  IF pg_catalog.to_regrole(r) IS NOT NULL THEN EXECUTE format('DROP ROLE %I', r); END IF;
END $f$;

-- The caller's SQL (and with it his login) gets the role of table Id.
CREATE OR REPLACE FUNCTION karbo_srv.lend(p_schema text, p_id bigint) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE r text := karbo_srv.table_role(p_schema, p_id); u text := karbo_srv.my_data_role();
BEGIN
  IF pg_catalog.to_regrole(r) IS NOT NULL AND NOT pg_catalog.pg_has_role(u, r, 'MEMBER') THEN
    EXECUTE format('GRANT %I TO %I', r, u); END IF;
END $f$;

-- Nobody holds the role of table Id any more (its password changed).
CREATE OR REPLACE FUNCTION karbo_srv.unlend_all(p_schema text, p_id bigint) RETURNS void
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE r text := karbo_srv.table_role(p_schema, p_id); m record;
BEGIN
  FOR m IN SELECT pg_catalog.pg_get_userbyid(a.member) AS name FROM pg_catalog.pg_auth_members a
      WHERE a.roleid = pg_catalog.to_regrole(r) LOOP
    EXECUTE format('REVOKE %I FROM %I', r, m.name);
  END LOOP;
END $f$;

-- The value that the text of a right set gives right Right ("True"
-- grants), null when the set does not name it; names compare without
-- regard to case.
CREATE OR REPLACE FUNCTION karbo_srv.right_value(p_data text, p_right text) RETURNS text LANGUAGE sql IMMUTABLE
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
  SELECT substr(l, position('=' IN l) + 1) FROM regexp_split_to_table(coalesce(p_data, ''), E'[\r\n]+') AS l
   WHERE position('=' IN l) > 1 AND lower(left(l, position('=' IN l) - 1)) = lower(p_right) LIMIT 1 $f$;

-- Whether user User holds right Right as the program's rights manager
-- decides it: a set (the user's own, or one of his groups') that names the
-- right gives its value; the user's own set that does not name it gives the
-- installation's AutoGainRights, a system group's set the right's default
-- (Default: 0 "Hosté", 1 "Uživatelé", 2 "Správci"; a system group holds
-- the rights of its own default group and of those below).
CREATE OR REPLACE FUNCTION karbo_srv.holds_right(p_user bigint, p_right text, p_default integer) RETURNS boolean
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE v text; g bigint; sys integer;
BEGIN
  IF coalesce(p_user, 0) = 0 THEN RETURN false; END IF;
  v := karbo_srv.right_value((SELECT r.data FROM {CFG}.rights r WHERE r.id = p_user LIMIT 1), p_right);
  IF v = 'True' THEN RETURN true; END IF;
  IF v IS NULL AND EXISTS (SELECT 1 FROM karbo_srv.key_values k
                           WHERE lower(k.key) = lower({APPNAMELIT} || '\AutoGainRights') AND lower(k.value) = 'ano') THEN
    RETURN true; END IF;
  FOR g IN SELECT m.groupid FROM {CFG}.membership m WHERE m.userid = p_user LOOP
    v := karbo_srv.right_value((SELECT r.data FROM {CFG}.rights r WHERE r.id = g LIMIT 1), p_right);
    IF v IS NOT NULL THEN
      IF v = 'True' THEN RETURN true; END IF;
    ELSE
      sys := CASE g {SYSGROUPCASE} END;
      IF sys IS NOT NULL AND sys >= p_default THEN RETURN true; END IF;
    END IF;
  END LOOP;
  RETURN false;
END $f$;

-- Whether the caller reads the users' log: the right of its command
-- ("Systém → Deník uživatelů", by default the administrators').
CREATE OR REPLACE FUNCTION karbo_srv.may_read_users_log() RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
  SELECT karbo_srv.holds_right(karbo_srv.my_user(), 'SystemMnu\UsersLog', 2) $f$;

-- Whether the caller writes the rows of table Table of the configuration
-- database: the right of the program's command that edits them, "Nástroje →
-- Mapový podklad → Připojené soubory" (by default the users') for the map
-- base's attached files, "Nástroje → Sdílené soubory → Editovat sdílení" (by
-- default the administrators') for the sharings.
CREATE OR REPLACE FUNCTION karbo_srv.may_edit_rows(p_table text) RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
  SELECT CASE lower(p_table)
    WHEN {DIGINFOLIT} THEN karbo_srv.holds_right(karbo_srv.my_user(), 'Tools\Dig\Info', 1)
    WHEN {SFGINFOLIT} THEN karbo_srv.holds_right(karbo_srv.my_user(), 'Tools\Sgf\EditSharing', 2)
    ELSE false END $f$;

-- A step on table Id of Schema asks the right that the program's own
-- command for it asks: the administration of the files ("Nástroje →
-- Aplikační soubory → Správa souborů", by default the administrators').
-- The stream of a table's information (its kind, version and owner) is the
-- adoption's; the other streams beside a table are written by whoever edits
-- its rows. A table the caller made himself is his: his program's commands
-- replace and drop their own tables without the files' rights.
CREATE OR REPLACE FUNCTION karbo_srv.require_define_right(p_op text, p_schema text, p_id bigint, p_table text,
                                                          p_stream text) RETURNS void
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE me bigint := karbo_srv.my_user(); r record;
BEGIN
  IF p_op IN ('stream_put', 'stream_delete') AND upper(coalesce(p_stream, '')) <> 'INFO' THEN RETURN; END IF;
  IF EXISTS (SELECT 1 FROM karbo_srv.table_makers m WHERE m.schema_name = p_schema AND m.table_id = p_id
             AND m.maker = me) THEN RETURN; END IF;
  SELECT x.name, x.caption, x.what INTO r FROM (VALUES
      ('drop', 'Delete', 'Smazat soubor', 'smazání'), ('rename', 'Rename', 'Přejmenovat soubor', 'přejmenování'),
      ('restructure_begin', 'Pack', 'Stlačení souboru', 'změna struktury'),
      ('restructure_end', 'Pack', 'Stlačení souboru', 'změna struktury'),
      ('password', 'ChangePassword', 'Změna hesla souboru', 'změna hesla'),
      ('stream_put', 'Adopt', 'Přisvojení souboru', 'zápis informací'),
      ('stream_delete', 'Adopt', 'Přisvojení souboru', 'zápis informací')) AS x(op, name, caption, what)
    WHERE x.op = p_op;
  IF NOT FOUND THEN RETURN; END IF;
  IF NOT karbo_srv.holds_right(me, 'Tools\Grf\Files\' || r.name, 2) THEN
    RAISE EXCEPTION 'permission denied: % tabulky % žádá právo „Nástroje\Aplikační soubory\Správa souborů\%“ (Tools\Grf\Files\%)',
      r.what, p_table, r.caption, r.name USING ERRCODE = '42501'; END IF;
END $f$;

-- A dictionary as the engine checks one it opens: fields of names given
-- once and of the engine's types, indexes of names given once whose keys
-- are fields of the table and no blobs, a default index that exists.
CREATE OR REPLACE FUNCTION karbo_srv.check_dictionary(p_dict jsonb) RETURNS void LANGUAGE plpgsql IMMUTABLE
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE f jsonb; x jsonb; k jsonb; key_field jsonb; names text[] := '{}'; idx text[] := '{}'; n text; what text;
BEGIN
  IF jsonb_typeof(p_dict) IS DISTINCT FROM 'object' OR jsonb_typeof(p_dict->'fields') IS DISTINCT FROM 'array'
     OR jsonb_array_length(p_dict->'fields') = 0 THEN
    what := 'žádná pole';
  ELSIF p_dict ? 'indexes' AND jsonb_typeof(p_dict->'indexes') IS DISTINCT FROM 'array' THEN
    what := 'indexy';
  END IF;
  IF what IS NULL THEN
    FOR f IN SELECT * FROM jsonb_array_elements(p_dict->'fields') LOOP
      n := upper(coalesce(f->>'name', ''));
      IF jsonb_typeof(f) IS DISTINCT FROM 'object' OR btrim(n) = '' OR n = ANY(names) OR n = 'NX$RID' THEN
        what := 'pole ' || coalesce(f->>'name', ''); EXIT; END IF;
      IF jsonb_typeof(f->'type') IS DISTINCT FROM 'number' OR (f->>'type') !~ '^[0-9]{1,4}$'
         OR (f->>'type')::integer > {MAXTYPE} THEN
        what := 'typ pole ' || (f->>'name'); EXIT; END IF;
      names := names || n;
    END LOOP;
  END IF;
  IF what IS NULL THEN
    <<indexes>>
    FOR x IN SELECT * FROM jsonb_array_elements(coalesce(p_dict->'indexes', '[]')) LOOP
      n := upper(coalesce(x->>'name', ''));
      IF jsonb_typeof(x) IS DISTINCT FROM 'object' OR btrim(n) = '' OR n = ANY(idx)
         OR jsonb_typeof(x->'keys') IS DISTINCT FROM 'array' OR jsonb_array_length(x->'keys') = 0 THEN
        what := 'index ' || coalesce(x->>'name', ''); EXIT; END IF;
      idx := idx || n;
      FOR k IN SELECT * FROM jsonb_array_elements(x->'keys') LOOP
        key_field := NULL;
        SELECT e INTO key_field FROM jsonb_array_elements(p_dict->'fields') e
          WHERE upper(e->>'name') = upper(k->>'field') LIMIT 1;
        IF key_field IS NULL OR (key_field->>'type')::integer IN ({BLOBTYPES}) THEN
          what := 'index ' || (x->>'name') || ': klíč ' || coalesce(k->>'field', ''); EXIT indexes; END IF;
      END LOOP;
    END LOOP;
  END IF;
  IF what IS NULL AND (jsonb_typeof(p_dict->'default_index') IS DISTINCT FROM 'number'
                       OR (p_dict->>'default_index') !~ '^[0-9]{1,6}$'
                       OR (p_dict->>'default_index')::integer > jsonb_array_length(coalesce(p_dict->'indexes', '[]'))) THEN
    what := 'výchozí index';
  END IF;
  IF what IS NOT NULL THEN
    RAISE EXCEPTION 'Neplatný slovník tabulky: %', what USING ERRCODE = '22023'; END IF;
END $f$;

-- Whether table Id of Schema has a password: what the engine of a user
-- learns of it. The stored form stays on the server.
CREATE OR REPLACE FUNCTION karbo_srv.table_protected(p_schema text, p_id bigint) RETURNS text LANGUAGE plpgsql STABLE
  SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE stored text;
BEGIN
  IF p_schema IS NULL OR p_schema NOT IN ({SCHEMAS}, 'nx_shared') THEN RETURN ''; END IF;
  EXECUTE format('SELECT t.password FROM %I."nx$tables" t WHERE t.id = $1', p_schema) INTO stored USING p_id;
  RETURN CASE WHEN coalesce(stored, '') = '' THEN '' ELSE 'server' END;
END $f$;

-- Whether Password opens table Id of Schema, checked against the stored form.
CREATE OR REPLACE FUNCTION karbo_srv.table_password_check(p_schema text, p_id bigint, p_password text)
  RETURNS boolean LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE stored text;
BEGIN
  IF karbo_srv.my_user() IS NULL THEN
    RAISE EXCEPTION 'permission denied: hesla tabulek ověřuje jen uživatel serveru' USING ERRCODE = '42501'; END IF;
  IF p_schema IS NULL OR p_schema NOT IN ({SCHEMAS}, 'nx_shared') THEN RETURN false; END IF;
  EXECUTE format('SELECT t.password FROM %I."nx$tables" t WHERE t.id = $1', p_schema) INTO stored USING p_id;
  RETURN karbo_srv.table_password_opens(stored, p_password);
END $f$;

-- One definition step of the engine (see IBackendConnection::Define) on a
-- table of Schema; Home is the database of the caller's connection.
CREATE OR REPLACE FUNCTION karbo_srv.define(p_op text, p_schema text, p_home text, p_args text) RETURNS bigint
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE a jsonb := p_args::jsonb; d jsonb; id bigint; t record; q text; tmp text; fold text; terms text; box text;
  tm jsonb; n bigint; palette boolean := false;
BEGIN
  IF karbo_srv.my_user() IS NULL THEN
    RAISE EXCEPTION 'permission denied: tabulky definuje jen uživatel serveru' USING ERRCODE = '42501'; END IF;
  -- The one stream of the configuration database that a user's program
  -- writes: the map base's palette, by the right of the palette's editor
  -- ("Nástroje → Mapový podklad → Paleta barev", by default the users').
  IF p_schema = {CFGLIT} AND p_op IN ('stream_put', 'stream_delete') AND p_home IN ({SCHEMAS})
     AND upper(coalesce(a->>'name', '')) = 'PALETTE' THEN
    EXECUTE format('SELECT t.name FROM %I."nx$tables" t WHERE t.id = $1', p_schema) INTO tmp USING (a->>'id')::bigint;
    palette := lower(coalesce(tmp, '')) = {DIGPALETTELIT};
    IF palette AND NOT karbo_srv.holds_right(karbo_srv.my_user(), 'Tools\Dig\Palette', 1) THEN
      RAISE EXCEPTION 'permission denied: zápis palety mapového podkladu žádá právo „Nástroje\Mapový podklad\Paleta barev“ (Tools\Dig\Palette)'
        USING ERRCODE = '42501'; END IF;
  END IF;
  IF NOT palette AND (p_schema IS NULL OR p_schema NOT IN ({GRFLIT}, {APPLIT}, 'nx_shared') OR p_home IS NULL
                      OR p_home NOT IN ({SCHEMAS})) THEN
    RAISE EXCEPTION 'permission denied: databáze % není sdílená databáze serveru', p_schema USING ERRCODE = '42501'; END IF;
  d := a->'dict';
  IF p_op = 'build' THEN
    fold := translate(coalesce(a->>'name', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz');
    IF fold = '' OR left(fold, 3) = 'nx$' OR octet_length(fold) > 63 THEN
      RAISE EXCEPTION 'Neplatné jméno tabulky %', a->>'name'; END IF;
    IF to_regclass(karbo_srv.qi(p_schema) || '.' || karbo_srv.qi(fold)) IS NOT NULL THEN
      RAISE EXCEPTION 'Tabulka % již existuje', a->>'name'; END IF;
    IF coalesce(a->>'password', '') <> '' AND left(a->>'password', 14) <> 'pbkdf2-sha256$' THEN
      RAISE EXCEPTION 'Heslo tabulky se ukládá jen v odvozené podobě'; END IF;
    PERFORM karbo_srv.check_dictionary(d);
    EXECUTE format('INSERT INTO %I."nx$tables" (name, password) VALUES ($1, $2) RETURNING id', p_schema)
      INTO id USING a->>'name', nullif(a->>'password', '');
    INSERT INTO karbo_srv.table_makers (schema_name, table_id, maker) VALUES (p_schema, id, karbo_srv.my_user())
      ON CONFLICT (schema_name, table_id) DO UPDATE SET maker = excluded.maker;
    PERFORM karbo_srv.define_dictionary(p_schema, id, d);
    PERFORM karbo_srv.define_table(p_schema, a->>'name', d);
    PERFORM karbo_srv.define_indexes(p_schema, p_home, a->>'name', id, d);
    IF p_schema = p_home THEN PERFORM karbo_srv.define_stamps(p_schema, a->>'name', id); END IF;
    IF coalesce(a->>'password', '') <> '' THEN
      PERFORM karbo_srv.protect(p_schema, id, a->>'name');
      PERFORM karbo_srv.lend(p_schema, id);
    END IF;
    RETURN id;
  END IF;
  IF p_op = 'spatial' OR p_op = 'spatial_drop' THEN
    IF p_op = 'spatial_drop' THEN PERFORM karbo_srv.define_spatial_drop(p_schema, a->>'index'); RETURN 0; END IF;
    EXECUTE format('SELECT t.name, t.id FROM %I."nx$tables" t WHERE lower(t.name) = lower($1)', p_schema)
      INTO t USING a->>'table';
    IF t.name IS NULL OR a->>'index' IS DISTINCT FROM 'nx$s' || t.id THEN
      RAISE EXCEPTION 'Prostorový index % tabulky % neexistuje', a->>'index', a->>'table'; END IF;
    FOR tm IN SELECT * FROM jsonb_array_elements(coalesce(a->'group', '[]')) LOOP
      terms := concat_ws(' + ', terms, karbo_srv.qi(tm->>'column') || ' * ' || (tm->>'factor')::bigint);
    END LOOP;
    box := format('box(point(%s, %s), point(%s, %s))', karbo_srv.qi(a->>'x1'), karbo_srv.qi(a->>'y1'),
                  karbo_srv.qi(a->>'x2'), karbo_srv.qi(a->>'y2'));
    EXECUTE format('CREATE TABLE IF NOT EXISTS %I."nx$spatial" (name text PRIMARY KEY, tbl text NOT NULL, '
                   'key text NOT NULL, grp text NOT NULL, rect text NOT NULL)', p_schema);
    EXECUTE format('GRANT SELECT ON %I."nx$spatial" TO karbolinex_user', p_schema);
    PERFORM karbo_srv.define_spatial_drop(p_schema, a->>'index');
    EXECUTE format('CREATE INDEX %s ON %s.%s USING gist ((%s))', karbo_srv.qi(a->>'index'), karbo_srv.qi(p_schema),
                   karbo_srv.qi(t.name), box);
    EXECUTE format('INSERT INTO %I."nx$spatial" (name, tbl, key, grp, rect) VALUES ($1, $2, $3, $4, $5)', p_schema)
      USING a->>'index', a->>'table', coalesce(a->>'key', ''), coalesce(terms, '0'), box;
    RETURN 0;
  END IF;
  -- Every other step is one of a table of the dictionary, opened by its password.
  id := (a->>'id')::bigint;
  EXECUTE format('SELECT t.name, t.password FROM %I."nx$tables" t WHERE t.id = $1', p_schema) INTO t USING id;
  IF t.name IS NULL THEN RAISE EXCEPTION 'Tabulka číslo % neexistuje', id; END IF;
  -- A table open to the caller already needs no check.
  IF p_op = 'open' AND (pg_catalog.to_regrole(karbo_srv.table_role(p_schema, id)) IS NULL
                        OR pg_catalog.pg_has_role(karbo_srv.my_data_role(), karbo_srv.table_role(p_schema, id), 'MEMBER')) THEN
    RETURN 0; END IF;
  PERFORM karbo_srv.require_define_right(p_op, p_schema, id, t.name, a->>'name');
  IF NOT karbo_srv.table_password_opens(t.password, a->>'password') THEN
    RAISE EXCEPTION 'permission denied: heslo tabulky % nesouhlasí', t.name USING ERRCODE = '42501'; END IF;
  q := karbo_srv.qi(p_schema) || '.' || karbo_srv.qi(t.name);
  tmp := 'nx$new' || id;
  IF p_op = 'open' THEN
    PERFORM karbo_srv.lend(p_schema, id);
  ELSIF p_op = 'drop' THEN
    PERFORM karbo_srv.define_spatial_drop(p_schema, 'nx$s' || id);
    EXECUTE 'DROP TABLE IF EXISTS ' || q;
    IF to_regclass(format('%I."nx$changes"', p_schema)) IS NOT NULL THEN
      EXECUTE format('DELETE FROM %I."nx$changes" WHERE table_id = $1', p_schema) USING id; END IF;
    EXECUTE format('DELETE FROM %I."nx$fields" WHERE table_id = $1', p_schema) USING id;
    EXECUTE format('DELETE FROM %I."nx$indexes" WHERE table_id = $1', p_schema) USING id;
    EXECUTE format('DELETE FROM %I."nx$keyfields" WHERE table_id = $1', p_schema) USING id;
    EXECUTE format('DELETE FROM %I."nx$streams" WHERE table_id = $1', p_schema) USING id;
    EXECUTE format('DELETE FROM %I."nx$tables" WHERE id = $1', p_schema) USING id;
    DELETE FROM karbo_srv.table_makers m WHERE m.schema_name = p_schema AND m.table_id = id;
    PERFORM karbo_srv.unprotect(p_schema, id, t.name);
  ELSIF p_op = 'rename' THEN
    fold := translate(coalesce(a->>'name', ''), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz');
    IF fold = '' OR left(fold, 3) = 'nx$' OR octet_length(fold) > 63 THEN
      RAISE EXCEPTION 'Neplatné jméno tabulky %', a->>'name'; END IF;
    IF fold <> translate(t.name, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') THEN
      EXECUTE format('ALTER TABLE %s RENAME TO %s', q, karbo_srv.qi(fold)); END IF;
    EXECUTE format('UPDATE %I."nx$tables" SET name = $2 WHERE id = $1', p_schema) USING id, a->>'name';
  ELSIF p_op = 'restructure_begin' THEN
    PERFORM karbo_srv.check_dictionary(d);
    EXECUTE format('DROP TABLE IF EXISTS %s.%s', karbo_srv.qi(p_schema), karbo_srv.qi(tmp));
    PERFORM karbo_srv.define_table(p_schema, tmp, d);
    -- The end takes the dictionary that the new table was made by, no other.
    EXECUTE format('COMMENT ON TABLE %s.%s IS %L', karbo_srv.qi(p_schema), karbo_srv.qi(tmp), md5(d::text));
    IF coalesce(t.password, '') <> '' THEN PERFORM karbo_srv.protect(p_schema, id, tmp); END IF;
  ELSIF p_op = 'restructure_end' THEN
    IF to_regclass(karbo_srv.qi(p_schema) || '.' || karbo_srv.qi(tmp)) IS NULL THEN
      RAISE EXCEPTION 'Nová podoba tabulky % chybí', t.name; END IF;
    IF pg_catalog.obj_description(to_regclass(karbo_srv.qi(p_schema) || '.' || karbo_srv.qi(tmp)), 'pg_class')
       IS DISTINCT FROM md5(d::text) THEN
      RAISE EXCEPTION 'Neplatný slovník tabulky: jiný, než podle kterého vznikla nová podoba tabulky %', t.name
        USING ERRCODE = '22023'; END IF;
    PERFORM karbo_srv.define_spatial_drop(p_schema, 'nx$s' || id);
    EXECUTE 'DROP TABLE ' || q;
    EXECUTE format('ALTER TABLE %s.%s RENAME TO %s', karbo_srv.qi(p_schema), karbo_srv.qi(tmp), karbo_srv.qi(t.name));
    EXECUTE format('COMMENT ON TABLE %s IS NULL', q);
    -- Its sequence goes by the table's name as well: one named after the
    -- new form would be a dictionary's object that every user's SQL holds.
    tmp := pg_get_serial_sequence(q, 'nx$rid');
    IF tmp IS NOT NULL THEN
      EXECUTE format('ALTER SEQUENCE %s RENAME TO %s', tmp, karbo_srv.qi(t.name || '_nx$rid_seq')); END IF;
    PERFORM karbo_srv.define_dictionary(p_schema, id, d);
    PERFORM karbo_srv.define_indexes(p_schema, p_home, t.name, id, d);
    IF p_schema = p_home THEN PERFORM karbo_srv.define_stamps(p_schema, t.name, id); END IF;
  ELSIF p_op = 'stream_put' THEN
    IF coalesce(a->>'name', '') = '' OR lower(a->>'name') = 'dict' THEN
      RAISE EXCEPTION 'Neplatné jméno proudu %', a->>'name'; END IF;
    EXECUTE format('UPDATE %I."nx$streams" SET data = $3 WHERE table_id = $1 AND name = $2', p_schema)
      USING id, a->>'name', decode(coalesce(a->>'data', ''), 'base64');
    GET DIAGNOSTICS n = ROW_COUNT;
    IF n = 0 THEN
      EXECUTE format('INSERT INTO %I."nx$streams" (table_id, name, data) VALUES ($1, $2, $3)', p_schema)
        USING id, a->>'name', decode(coalesce(a->>'data', ''), 'base64');
    END IF;
  ELSIF p_op = 'stream_delete' THEN
    EXECUTE format('DELETE FROM %I."nx$streams" WHERE table_id = $1 AND name = $2', p_schema) USING id, a->>'name';
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN n;
  ELSIF p_op = 'password' THEN
    IF coalesce(a->>'hash', '') <> '' AND left(a->>'hash', 14) <> 'pbkdf2-sha256$' THEN
      RAISE EXCEPTION 'Heslo tabulky se ukládá jen v odvozené podobě'; END IF;
    EXECUTE format('UPDATE %I."nx$tables" SET password = $2 WHERE id = $1', p_schema) USING id, nullif(a->>'hash', '');
    -- Whoever held the old password holds the table no more; the caller
    -- gave it and knows the new one.
    PERFORM karbo_srv.unlend_all(p_schema, id);
    IF coalesce(a->>'hash', '') = '' THEN PERFORM karbo_srv.unprotect(p_schema, id, t.name);
    ELSE PERFORM karbo_srv.protect(p_schema, id, t.name); PERFORM karbo_srv.lend(p_schema, id); END IF;
  ELSE
    RAISE EXCEPTION 'Neznámý krok definice %', p_op;
  END IF;
  RETURN 0;
END $f$;

-- The group roles follow the membership table.
CREATE OR REPLACE FUNCTION karbo_srv.mirror_membership() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER
  SET search_path = pg_catalog, pg_temp AS $f$
DECLARE r record; login text; grp text;
BEGIN
  IF TG_OP = 'DELETE' THEN r := OLD; ELSE r := NEW; END IF;
  grp := CASE r.groupid {GROUPCASE} END;
  SELECT u.loginname INTO login FROM {CFG}.users u WHERE u.userid = r.userid;
  IF grp IS NOT NULL AND login IS NOT NULL AND EXISTS (SELECT 1 FROM pg_roles WHERE rolname = login) THEN
    IF TG_OP = 'DELETE' THEN EXECUTE format('REVOKE %I FROM %I', grp, login);
    ELSE EXECUTE format('GRANT %I TO %I', grp, login); END IF;
  END IF;
  RETURN NULL;
END $f$;
RESET ROLE;
)SQL";

// Grants and row-level security, after the functions.
const char* const cGrantsSql = R"SQL(
REVOKE ALL ON SCHEMA karbo_srv FROM PUBLIC;
REVOKE ALL ON ALL TABLES IN SCHEMA karbo_srv FROM PUBLIC;
REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA karbo_srv FROM PUBLIC;
GRANT USAGE ON SCHEMA karbo_srv TO {CONNECT}, karbolinex_user;
GRANT EXECUTE ON FUNCTION karbo_srv.connect(text, text, integer, integer, text, text, text, double precision),
  karbo_srv.disconnect(bigint, uuid), karbo_srv.app_record(), karbo_srv.clients(), karbo_srv.poll(bigint, uuid),
  karbo_srv.set_deleted_password(bigint, uuid, text, text, text), karbo_srv.password_is_deleted(bigint, uuid, text),
  karbo_srv.empty_password_login(bigint, uuid, text), karbo_srv.login_failed(bigint, uuid, text), karbo_srv.server_time() TO {CONNECT};
GRANT EXECUTE ON FUNCTION karbo_srv.login(bigint, uuid, text, text, text), karbo_srv.logout(),
  karbo_srv.post_message(bigint, integer, text), karbo_srv.key_value(text), karbo_srv.set_key_value(text, text),
  karbo_srv.server_time(), karbo_srv.table_time(text, text), karbo_srv.table_size(text, text),
  karbo_srv.clients(), karbo_srv.poll(bigint, uuid), karbo_srv.disconnect(bigint, uuid),
  karbo_srv.temp_lock_find(text, text, integer, integer, integer, integer),
  karbo_srv.temp_lock_list(text, text),
  karbo_srv.temp_lock_put(text, text, integer, integer, integer, integer, double precision, text),
  karbo_srv.temp_lock_remove(text, text, integer, integer, integer, integer),
  karbo_srv.temp_lock_clear(text, text, integer[], integer[]), karbo_srv.define(text, text, text, text),
  karbo_srv.my_data_role(), karbo_srv.drop_dead_stores() TO karbolinex_user;
GRANT EXECUTE ON FUNCTION karbo_srv.my_user(), karbo_srv.may_read_users_log(), karbo_srv.may_edit_rows(text)
  TO karbolinex_user;
GRANT EXECUTE ON FUNCTION karbo_srv.table_protected(text, bigint), karbo_srv.table_password_check(text, bigint, text)
  TO karbolinex_user;
GRANT EXECUTE ON FUNCTION karbo_srv.user_add(bigint, text, text, boolean), karbo_srv.user_rename(text, text),
  karbo_srv.user_remove(text), karbo_srv.password_delete(text), karbo_srv.password_remove(text)
  TO karbolinex_spravci;
GRANT karbolinex_hoste, karbolinex_uzivatele, karbolinex_spravci TO karbolinex_definer WITH ADMIN OPTION;
GRANT karbolinex_user TO karbolinex_definer WITH ADMIN OPTION;
GRANT CONNECT, TEMPORARY, CREATE ON DATABASE {DB} TO karbolinex_user;
-- The shared schemas hold nothing of a user's own: the server defines
-- their tables (karbo_srv.define) and owns them.
GRANT USAGE ON SCHEMA nx_shared TO karbolinex_user;
REVOKE CREATE ON SCHEMA {GRF}, {APP}, nx_shared FROM karbolinex_user;
GRANT USAGE, CREATE ON SCHEMA {GRF}, {APP}, nx_shared TO karbolinex_definer;
-- The engine notes every connection's backend in this table of its own; the
-- users only use it (the engine makes it only where it is missing).
CREATE TABLE IF NOT EXISTS public."nx$clients" (token text NOT NULL, pid integer NOT NULL);
GRANT SELECT, INSERT, DELETE ON public."nx$clients" TO karbolinex_user, karbolinex_definer;
GRANT USAGE ON SCHEMA public TO karbolinex_user;
REVOKE CREATE ON SCHEMA public FROM karbolinex_user;
GRANT USAGE ON SCHEMA {CFG}, {GRF}, {APP} TO karbolinex_user, karbolinex_definer;
GRANT CREATE ON SCHEMA {CFG} TO karbolinex_spravci;
-- The configuration database's spatial indexes: an administrator's program
-- makes the tables there (the users' private styles among them) and their
-- indexes; every other user's program only finds them, so the catalogue is
-- made here for the grants below to let everybody read it and only the
-- administrators write it.
CREATE TABLE IF NOT EXISTS {CFG}."nx$spatial" (name text PRIMARY KEY, tbl text NOT NULL, key text NOT NULL,
  grp text NOT NULL, rect text NOT NULL);
GRANT SELECT ON ALL TABLES IN SCHEMA {CFG} TO karbolinex_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA {CFG}, {APP} TO karbolinex_definer;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA {CFG} TO karbolinex_spravci;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA {GRF}, {APP} TO karbolinex_user;
REVOKE INSERT, UPDATE, DELETE ON {APP}.appvars FROM karbolinex_user;
GRANT USAGE ON ALL SEQUENCES IN SCHEMA {CFG}, {GRF}, {APP} TO karbolinex_user, karbolinex_definer;
-- What the provisioning made in the store every client shares (the saved
-- selections) is every user's, as what the users make there.
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA nx_shared TO karbolinex_user;
GRANT USAGE ON ALL SEQUENCES IN SCHEMA nx_shared TO karbolinex_user;
-- What lies in the shared schemas is the server's: the tables a user made
-- there under an earlier installation too, without the triggers he hung on
-- them. The dictionaries and the streams beside the tables are the
-- server's to write (karbo_srv.define): the users read them and count the
-- tables' numbers on.
DO $$ DECLARE r record; BEGIN
  FOR r IN SELECT n.nspname AS s, c.relname AS t, c.relkind AS k FROM pg_catalog.pg_class c
      JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
      WHERE n.nspname IN ({GRFLIT}, {APPLIT}, 'nx_shared') AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
        AND c.relowner <> 'karbolinex_definer'::regrole LOOP
    EXECUTE format(CASE WHEN r.k = 'v' THEN 'ALTER VIEW %I.%I OWNER TO karbolinex_definer'
                        WHEN r.k = 'm' THEN 'ALTER MATERIALIZED VIEW %I.%I OWNER TO karbolinex_definer'
                        WHEN r.k = 'f' THEN 'ALTER FOREIGN TABLE %I.%I OWNER TO karbolinex_definer'
                        ELSE 'ALTER TABLE %I.%I OWNER TO karbolinex_definer' END, r.s, r.t);
  END LOOP;
  FOR r IN SELECT n.nspname AS s, c.relname AS t, g.tgname AS g FROM pg_catalog.pg_trigger g
      JOIN pg_catalog.pg_class c ON c.oid = g.tgrelid JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
      WHERE n.nspname IN ({GRFLIT}, {APPLIT}, 'nx_shared') AND NOT g.tgisinternal
        AND g.tgname <> 'karbo_guard' AND g.tgname NOT LIKE 'nx$c%' LOOP
    EXECUTE format('DROP TRIGGER %I ON %I.%I', r.g, r.s, r.t);
  END LOOP;
  FOR r IN SELECT n.nspname AS s, c.relname AS t FROM pg_catalog.pg_class c
      JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
      WHERE n.nspname IN ({GRFLIT}, {APPLIT}, 'nx_shared') AND lower(c.relname) LIKE 'nx$%'
        AND c.relkind IN ('r', 'p') LOOP
    EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON TABLE %I.%I FROM karbolinex_user', r.s, r.t);
    IF lower(r.t) = 'nx$tables' THEN
      EXECUTE format('GRANT UPDATE (autoinc) ON TABLE %I.%I TO karbolinex_user', r.s, r.t);
    END IF;
  END LOOP;
END $$;
-- The users' own SQL (and every filter a user may have written): the data
-- of the shared databases, the configuration to read, never the engine's
-- dictionary.
GRANT USAGE ON SCHEMA {CFG}, {GRF}, {APP}, nx_shared TO {DATAROLE};
-- Who the caller is and whether he reads the users' log, for the policies
-- of the rows that are his own: nothing else of the server's functions.
GRANT USAGE ON SCHEMA karbo_srv TO {DATAROLE};
GRANT EXECUTE ON FUNCTION karbo_srv.my_user(), karbo_srv.may_read_users_log() TO {DATAROLE};
GRANT SELECT ON ALL TABLES IN SCHEMA {CFG} TO {DATAROLE};
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA {GRF}, {APP}, nx_shared TO {DATAROLE};
GRANT USAGE ON ALL SEQUENCES IN SCHEMA {GRF}, {APP}, nx_shared TO {DATAROLE};
REVOKE INSERT, UPDATE, DELETE ON {APP}.appvars FROM {DATAROLE};
DO $$ DECLARE r record; BEGIN
  FOR r IN SELECT n.nspname AS s, c.relname AS t, c.relkind = 'S' AS seq FROM pg_catalog.pg_class c
      JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
      WHERE n.nspname IN ({CFGLIT}, {GRFLIT}, {APPLIT}, 'nx_shared') AND lower(c.relname) LIKE 'nx$%'
        AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') LOOP
    EXECUTE format(CASE WHEN r.seq THEN 'REVOKE ALL ON SEQUENCE %I.%I FROM %I' ELSE 'REVOKE ALL ON TABLE %I.%I FROM %I' END,
                   r.s, r.t, {DATALIT});
  END LOOP;
END $$;
-- The users' private styles, the users' log, the map base's attached files
-- and palette and the sharings are no administrator's own tables, whoever's
-- program made them under an earlier installation: their owner would lend
-- every row to anyone (his SQL lends the data role what he owns). The
-- installation owns them; the rights to them are only those given here. The
-- log is added to and read, never changed: only the administrators empty
-- it. The palette's rows are written by no user's program.
DO $$ DECLARE t record; q text; sq text; r record; BEGIN
  FOR t IN SELECT * FROM (VALUES
      ({PSTYLESLIT}, 'SELECT, INSERT, UPDATE, DELETE', 'SELECT, INSERT, UPDATE, DELETE'),
      ({USERSLOGLIT}, 'SELECT, INSERT', 'SELECT, INSERT, DELETE'),
      ({DIGINFOLIT}, 'SELECT, INSERT, UPDATE, DELETE', 'SELECT, INSERT, UPDATE, DELETE'),
      ({DIGPALETTELIT}, 'SELECT', 'SELECT, INSERT, UPDATE, DELETE'),
      ({SFGINFOLIT}, 'SELECT, INSERT, UPDATE, DELETE', 'SELECT, INSERT, UPDATE, DELETE')) AS v(name, users, admins) LOOP
    q := quote_ident({CFGLIT}) || '.' || quote_ident(t.name);
    CONTINUE WHEN to_regclass(q) IS NULL;
    sq := pg_catalog.pg_get_serial_sequence(q, 'nx$rid');
    IF (SELECT pg_catalog.pg_get_userbyid(c.relowner) FROM pg_catalog.pg_class c WHERE c.oid = q::regclass) <> current_user THEN
      EXECUTE format('ALTER TABLE %s OWNER TO CURRENT_USER', q); END IF;
    FOR r IN SELECT DISTINCT x.grantee, 'TABLE' AS k, q AS o FROM pg_catalog.pg_class c, aclexplode(c.relacl) x
        WHERE c.oid = q::regclass AND x.grantee <> c.relowner
      UNION SELECT DISTINCT x.grantee, 'SEQUENCE', sq FROM pg_catalog.pg_class c, aclexplode(c.relacl) x
        WHERE sq IS NOT NULL AND c.oid = sq::regclass AND x.grantee <> c.relowner LOOP
      EXECUTE format('REVOKE ALL ON %s %s FROM %s', r.k, r.o,
                     CASE WHEN r.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_catalog.pg_get_userbyid(r.grantee)) END);
    END LOOP;
    EXECUTE format('GRANT %s ON TABLE %s TO karbolinex_user', t.users, q);
    EXECUTE format('GRANT %s ON TABLE %s TO karbolinex_spravci', t.admins, q);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %s TO karbolinex_definer', q);
    EXECUTE format('GRANT SELECT ON TABLE %s TO %I', q, {DATALIT});
    IF sq IS NOT NULL THEN
      EXECUTE format('GRANT USAGE ON SEQUENCE %s TO karbolinex_user, karbolinex_definer', sq); END IF;
  END LOOP;
END $$;
DO $$ DECLARE t text; c text; pol record;
  -- An administrator writes the administration's rows by his own
  -- statements only: not from a trigger, whose table may be a user's.
  cAdminOnly constant text := 'USING (pg_catalog.pg_trigger_depth() = 0) WITH CHECK (pg_catalog.pg_trigger_depth() = 0)';
BEGIN
  FOREACH t IN ARRAY ARRAY['users', 'groups', 'membership', 'rights'] LOOP
    EXECUTE format('ALTER TABLE {CFGTEXT}.%I ENABLE ROW LEVEL SECURITY', t);
    IF NOT EXISTS (SELECT 1 FROM pg_policies p WHERE p.schemaname = {CFGLIT} AND p.tablename = t
                   AND p.policyname = 'karbo_read') THEN
      EXECUTE format('CREATE POLICY karbo_read ON {CFGTEXT}.%I FOR SELECT TO karbolinex_user USING (true)', t);
      EXECUTE format('CREATE POLICY karbo_admin ON {CFGTEXT}.%I FOR ALL TO karbolinex_spravci USING (true) WITH CHECK (true)', t);
      EXECUTE format('CREATE POLICY karbo_server ON {CFGTEXT}.%I FOR ALL TO karbolinex_definer USING (true) WITH CHECK (true)', t);
    END IF;
    EXECUTE format('ALTER POLICY karbo_admin ON {CFGTEXT}.%I ', t) || cAdminOnly;
    IF NOT EXISTS (SELECT 1 FROM pg_policies p WHERE p.schemaname = {CFGLIT} AND p.tablename = t
                   AND p.policyname = 'karbo_data_read') THEN
      EXECUTE format('CREATE POLICY karbo_data_read ON {CFGTEXT}.%I FOR SELECT TO %I USING (true)', t, {DATALIT});
    END IF;
  END LOOP;
  -- Each user's own rows: the configuration (the default one, user 0, is
  -- everybody's to read), the private templates and the private styles (a
  -- user's style tables are those of kind 132 numbered by him; the others,
  -- none of a user's, everybody's to read). Each policy is made when
  -- missing, as a run that stopped half-way may leave some.
  FOREACH t IN ARRAY ARRAY['config', 'privatetemplate', {PSTYLESLIT}] LOOP
    c := CASE t WHEN 'config' THEN '"userid" = karbo_srv.my_user()' WHEN 'privatetemplate' THEN '"user" = karbo_srv.my_user()'
              ELSE '"kind" = 132 AND "number" = karbo_srv.my_user()' END;
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON {CFGTEXT}.%I TO karbolinex_user', t);
    EXECUTE format('ALTER TABLE {CFGTEXT}.%I ENABLE ROW LEVEL SECURITY', t);
    FOR pol IN SELECT * FROM (VALUES
        ('karbo_own', format('FOR ALL TO karbolinex_user USING (%s) WITH CHECK (%s)', c, c)),
        ('karbo_admin', 'FOR ALL TO karbolinex_spravci USING (true) WITH CHECK (true)'),
        ('karbo_server', 'FOR ALL TO karbolinex_definer USING (true) WITH CHECK (true)'),
        ('karbo_default', CASE t WHEN 'config' THEN 'FOR SELECT TO karbolinex_user USING ("userid" = 0)'
                                 WHEN {PSTYLESLIT} THEN 'FOR SELECT TO karbolinex_user USING (NOT ("kind" = 132 AND "number" <> 0))' END),
        -- What the user reads here, his SQL and his filters read too.
        ('karbo_data_own', format('FOR SELECT TO %I USING (%s)', {DATALIT}, CASE t
           WHEN 'config' THEN c || ' OR "userid" = 0'
           WHEN 'privatetemplate' THEN c ELSE c || ' OR NOT ("kind" = 132 AND "number" <> 0)' END)))
        AS v(name, def) LOOP
      IF pol.def IS NOT NULL AND NOT EXISTS (SELECT 1 FROM pg_policies x WHERE x.schemaname = {CFGLIT}
                                             AND x.tablename = t AND x.policyname = pol.name) THEN
        EXECUTE format('CREATE POLICY %I ON {CFGTEXT}.%I ', pol.name, t) || pol.def;
      END IF;
    END LOOP;
    EXECUTE format('ALTER POLICY karbo_admin ON {CFGTEXT}.%I ', t) || cAdminOnly;
  END LOOP;
  -- The users' log: each login adds entries as its own user only, the
  -- holders of its right read it, nobody changes an entry, the
  -- administrators who read it empty it by their own statements. The map
  -- base's attached files and the sharings: every user's program reads
  -- them, and its user's SQL; a holder of the right of the command that
  -- edits them writes them, by his own statements.
  FOR pol IN SELECT * FROM (VALUES
        ({USERSLOGLIT}, 'karbo_own_entry', 'FOR INSERT TO karbolinex_user WITH CHECK ("userid" = karbo_srv.my_user())'),
        ({USERSLOGLIT}, 'karbo_read', 'FOR SELECT TO karbolinex_user USING ((SELECT karbo_srv.may_read_users_log()))'),
        ({USERSLOGLIT}, 'karbo_clear', 'FOR DELETE TO karbolinex_spravci USING (pg_catalog.pg_trigger_depth() = 0 '
                                       'AND (SELECT karbo_srv.may_read_users_log()))'),
        ({USERSLOGLIT}, 'karbo_data_read', format('FOR SELECT TO %I USING ((SELECT karbo_srv.may_read_users_log()))',
                                                  {DATALIT})),
        ({USERSLOGLIT}, 'karbo_server', 'FOR ALL TO karbolinex_definer USING (true) WITH CHECK (true)')) AS v(tbl, name, def)
      UNION ALL SELECT e.tbl, v.name, replace(v.def, '%edit%', format('pg_catalog.pg_trigger_depth() = 0 AND '
                                                                      '(SELECT karbo_srv.may_edit_rows(%L))', e.tbl))
      FROM (VALUES ({DIGINFOLIT}), ({SFGINFOLIT})) AS e(tbl), (VALUES
        ('karbo_read', 'FOR SELECT TO karbolinex_user USING (true)'),
        ('karbo_edit', 'FOR ALL TO karbolinex_user USING (%edit%) WITH CHECK (%edit%)'),
        ('karbo_data_read', format('FOR SELECT TO %I USING (true)', {DATALIT})),
        ('karbo_server', 'FOR ALL TO karbolinex_definer USING (true) WITH CHECK (true)')) AS v(name, def) LOOP
    CONTINUE WHEN to_regclass(quote_ident({CFGLIT}) || '.' || quote_ident(pol.tbl)) IS NULL;
    EXECUTE format('ALTER TABLE {CFGTEXT}.%I ENABLE ROW LEVEL SECURITY', pol.tbl);
    IF NOT EXISTS (SELECT 1 FROM pg_policies x WHERE x.schemaname = {CFGLIT} AND x.tablename = pol.tbl
                   AND x.policyname = pol.name) THEN
      EXECUTE format('CREATE POLICY %I ON {CFGTEXT}.%I ', pol.name, pol.tbl) || pol.def;
    END IF;
  END LOOP;
  FOREACH t IN ARRAY ARRAY[{GRFLIT}, {APPLIT}] LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_trigger g WHERE g.tgrelid = format('%I.locks', t)::regclass
                   AND g.tgname = 'karbo_guard') THEN
      EXECUTE format('CREATE TRIGGER karbo_guard BEFORE INSERT OR UPDATE OR DELETE ON %I.locks '
                     'FOR EACH ROW EXECUTE FUNCTION karbo_srv.guard_shared(''locks'')', t);
      EXECUTE format('CREATE TRIGGER karbo_guard BEFORE INSERT OR UPDATE OR DELETE ON %I.archive_act '
                     'FOR EACH ROW EXECUTE FUNCTION karbo_srv.guard_shared(''act'')', t);
      EXECUTE format('CREATE TRIGGER karbo_guard BEFORE INSERT OR UPDATE OR DELETE ON %I.archive_db '
                     'FOR EACH ROW EXECUTE FUNCTION karbo_srv.guard_shared(''db'')', t);
    END IF;
  END LOOP;
  IF NOT EXISTS (SELECT 1 FROM pg_trigger g WHERE g.tgname = 'karbo_mirror_membership') THEN
    CREATE TRIGGER karbo_mirror_membership AFTER INSERT OR DELETE ON {CFG}.membership
      FOR EACH ROW EXECUTE FUNCTION karbo_srv.mirror_membership();
  END IF;
END $$;
-- The users' style tables that an earlier installation kept in the styles
-- of the graphic database move to the private styles once, as the program
-- moved them when it made that table: those of kind 132 numbered above 0,
-- each kept where it is until its copy is there.
DO $$ DECLARE src text := quote_ident({GRFLIT}) || '.' || quote_ident('styles');
  dst text := quote_ident({CFGLIT}) || '.' || quote_ident({PSTYLESLIT});
  cols text; picked text;
  same constant text := 'p."kind" = s."kind" AND p."level" = s."level" AND p."specif" = s."specif" AND p."number" = s."number"';
BEGIN
  IF EXISTS (SELECT 1 FROM karbo_srv.key_values k WHERE lower(k.key) = '$private-styles-moved') THEN RETURN; END IF;
  IF to_regclass(dst) IS NOT NULL AND to_regclass(src) IS NOT NULL THEN
    SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum), string_agg('s.' || quote_ident(a.attname), ', ' ORDER BY a.attnum)
      INTO cols, picked FROM pg_catalog.pg_attribute a
      WHERE a.attrelid = dst::regclass AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'nx$rid'
        AND EXISTS (SELECT 1 FROM pg_catalog.pg_attribute b WHERE b.attrelid = src::regclass AND b.attname = a.attname
                    AND b.attnum > 0 AND NOT b.attisdropped);
    EXECUTE format('INSERT INTO %s (%s) SELECT %s FROM %s s WHERE s."kind" = 132 AND s."number" > 0 '
                   'AND NOT EXISTS (SELECT 1 FROM %s p WHERE %s)', dst, cols, picked, src, dst, same);
    EXECUTE format('DELETE FROM %s s WHERE s."kind" = 132 AND s."number" > 0 AND EXISTS (SELECT 1 FROM %s p WHERE %s)',
                   src, dst, same);
  END IF;
  INSERT INTO karbo_srv.key_values (key, value) VALUES ('$private-styles-moved', '1') ON CONFLICT ((lower(key))) DO NOTHING;
END $$;
-- The stored password forms of the tables stay on the server: the users
-- read every column of the dictionary's table of tables but the password
-- (karbo_srv.table_protected and table_password_check answer for it).
DO $$ DECLARE r record; cols text; BEGIN
  FOR r IN SELECT n.nspname AS s, c.oid AS o, c.relname AS t FROM pg_catalog.pg_class c
      JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
      WHERE n.nspname IN ({CFGLIT}, {GRFLIT}, {APPLIT}, 'nx_shared') AND c.relname = 'nx$tables' AND c.relkind = 'r' LOOP
    SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum) INTO cols FROM pg_catalog.pg_attribute a
      WHERE a.attrelid = r.o AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'password';
    EXECUTE format('REVOKE SELECT ON TABLE %I.%I FROM karbolinex_user', r.s, r.t);
    EXECUTE format('GRANT SELECT (%s) ON TABLE %I.%I TO karbolinex_user', cols, r.s, r.t);
  END LOOP;
END $$;
-- The users' table keeps no password material, and a lock of an account
-- locks its role.
UPDATE {CFG}.users SET passwordhistory = NULL WHERE passwordhistory IS NOT NULL;
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_trigger g WHERE g.tgname = 'karbo_no_secrets') THEN
    CREATE TRIGGER karbo_no_secrets BEFORE INSERT OR UPDATE ON {CFG}.users
      FOR EACH ROW EXECUTE FUNCTION karbo_srv.no_secrets();
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_trigger g WHERE g.tgname = 'karbo_follow_lock') THEN
    CREATE TRIGGER karbo_follow_lock AFTER INSERT OR UPDATE ON {CFG}.users
      FOR EACH ROW EXECUTE FUNCTION karbo_srv.follow_lock();
  END IF;
END $$;
DO $$ DECLARE r record; BEGIN
  FOR r IN SELECT u.loginname AS login FROM {CFG}.users u JOIN pg_catalog.pg_roles g ON g.rolname = u.loginname
      WHERE coalesce(u.accountlocks, 0) <> 0 AND g.rolcanlogin AND NOT g.rolsuper LOOP
    EXECUTE format('ALTER ROLE %I NOLOGIN', r.login);
  END LOOP;
END $$;
-- The protected tables are their roles' alone, whatever the grants above gave.
DO $$ DECLARE s text; r record; BEGIN
  FOREACH s IN ARRAY ARRAY[{GRFLIT}, {APPLIT}, 'nx_shared'] LOOP
    IF to_regclass(format('%I."nx$tables"', s)) IS NOT NULL THEN
      FOR r IN EXECUTE format('SELECT t.id, t.name FROM %I."nx$tables" t WHERE coalesce(t.password, '''') <> ''''', s) LOOP
        PERFORM karbo_srv.protect(s, r.id, r.name);
      END LOOP;
    END IF;
  END LOOP;
END $$;
)SQL";

// Only a superuser reads the roles' verifiers: an installation set up by one
// gets the function that tells a password set outside the program (see
// karbo_srv.password_set_outside), owned by that superuser and run only by
// the definer's functions.
const char* const cVerifierSql = R"SQL(
DO $$ BEGIN
  IF (SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.rolname = current_user) THEN
    EXECUTE $x$CREATE OR REPLACE FUNCTION karbo_srv.role_verifier_digest(p_login text) RETURNS text
      LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $g$
      SELECT encode(sha256(convert_to(a.rolpassword, 'UTF8')), 'hex') FROM pg_catalog.pg_authid a
       WHERE a.rolname = p_login $g$ $x$;
    REVOKE ALL ON FUNCTION karbo_srv.role_verifier_digest(text) FROM PUBLIC;
    GRANT EXECUTE ON FUNCTION karbo_srv.role_verifier_digest(text) TO karbolinex_definer;
    UPDATE karbo_srv.accounts a SET verifier_digest = coalesce(karbo_srv.role_verifier_digest(a.login), '')
      WHERE a.verifier_digest IS NULL;
  END IF;
END $$;
)SQL";

// Puts the installation's names and lists into one of the SQL scripts by plain text replacement.
// QString::arg would not do: the scripts are full of the server's own format markers, and one of
// them, %1$s in define_stamps, has the very shape that arg replaces. A value goes in exactly as it
// stands, so whoever fills the table has to quote it for the place where its placeholder occurs.
QString Fill(const char* Sql, const QHash<QString, QString>& Values)
{
    // UTF-8, because the scripts carry Czech error messages and command names with diacritics;
    // read as Latin-1, these would reach the users garbled, and the texts that name a menu command
    // would no longer match it.
    QString s = QString::fromUtf8(Sql);
    // The order in which a QHash is walked is not defined, so the result must not depend on it.
    // Two things see to that. The closing brace is part of the key, so {CFG} does not match inside
    // {CFGLIT} or {CFGTEXT}. And no value may itself contain a placeholder, since a later turn
    // could replace it there. Braces that are no key, such as the regular expression bounds {20}
    // and {1,6}, pass through untouched; so does a misspelt placeholder, which then shows up as an
    // error of the server.
    for (auto it = Values.cbegin(); it != Values.cend(); ++it)
        s.replace(it.key(), it.value());
    return s;
}

// Numbers the engine sessions of the set-up across the whole process, so that two of them never
// share a name in a session manager. A full run of PgAppServerProvision takes two numbers, for
// example pgsetup1 for the tables and pgsetup2 for the users' information. It is atomic so that
// runs on different threads draw different numbers without a lock.
std::atomic<int> SetupSessions{0};

// The installation's database, made by its owner when the server has none
// of that name; a missing right is named with what the database
// administrator does about it.
bool PgAppProvideDatabase(const TPgConnectInfo& Owner, QString& Error)
{
    // The database is looked for by connecting to it, not by asking a catalogue: this needs no
    // second database and proves the owner's login at the same time. The link is not used any
    // further and goes out of scope with the return, so an installation that already has its
    // database leaves this function after one connection.
    try {
        TPgAppLink probe(Owner);
        return true;
    } catch (const EPgAppError& e) {
        // SQLSTATE 3D000 is PostgreSQL's code for a database that does not exist, the one failure
        // that creating it can cure. Everything else, such as a refused password or a server that
        // does not answer, is reported as it came; going on would hide the real cause behind a
        // second failure on the maintenance database.
        if (e.State() != "3D000") {
            Error = QStringLiteral("Zřízení serveru PostgreSQL: ") + e.Message();
            return false;
        }
    }
    // The database the server has always, to make the missing one from.
    TPgConnectInfo maintenance = Owner;
    // A connection has to name some database, and the wanted one is not there yet. The copy keeps
    // the owner's host, port and login and changes nothing but the database, so the new database
    // is created by, and belongs to, the same role that will provision it.
    maintenance.Database = QStringLiteral("postgres");
    try {
        TPgAppLink link(maintenance);
        // The right is asked for before CREATE DATABASE is tried, so that an owner without it gets
        // the command his database administrator can run instead of the server's bare refusal. A
        // superuser may create databases even where his rolcreatedb is false, hence the OR of the
        // two columns.
        const TPgAppRows may = link.Query(QStringLiteral("SELECT r.rolsuper OR r.rolcreatedb FROM pg_catalog.pg_roles r "
                                                         "WHERE r.rolname = current_user"));
        // A boolean arrives as text, "t" or "f". The value() calls give an empty string where a
        // row or column is absent, so an empty answer counts as a missing right and takes the same
        // way out as "f".
        if (may.value(0).value(0) != QStringLiteral("t")) {
            // Both markers occur twice, and the two-argument form of arg fills all of them in one
            // pass, so a percent sign in the database's name is not taken for a marker of the
            // user's name. The suggested command makes the owner of the set-up the owner of the
            // new database (-O), which the later CREATE SCHEMA statements and grants rely on.
            Error = QStringLiteral("Databáze %1 na serveru neexistuje a uživatel %2 ji nesmí založit (nemá právo "
                                   "CREATEDB). Správce databáze ji založí příkazem: createdb -O %2 %1")
                        .arg(Owner.Database, Owner.User);
            return false;
        }
        // PostgreSQL refuses CREATE DATABASE inside a transaction block, so this link sends no
        // BEGIN and the statement stands by itself: a later failure of the set-up leaves the new,
        // empty database behind and the next run finds it with its first connection. The name is
        // an identifier, which cannot be a bound value, so it is quoted into the text. template0
        // lets the encoding be UTF8 even where the cluster's usual template has another one.
        link.Exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                      .arg(SqlQuotedIdent(Owner.Database)));
    } catch (const Exception& e) {
        // Reached also when somebody else created the same database between the first connection
        // and this statement. Nothing has been changed by then, and a repeated set-up simply finds
        // the database there.
        Error = QStringLiteral("Databázi %1 nelze založit: %2").arg(Owner.Database, e.Message());
        return false;
    }
    return true;
}

// A session of the engine layer as the installation's owner.
bool OpenOwnerSession(TidaManager& Ida, const TPgConnectInfo& Owner, TidaSessionConfig& Sc, QString& Error)
{
    // Registered here because both sessions of the set-up pass through this function and need the
    // driver before SessionAdd. The function is called twice in one run, so the registration has
    // to bear being repeated.
    TidaNexusSession::RegisterDriver();
    // The name is the session's key in the manager: the callers know the session by Sc.Name alone
    // and hand it to every later call, which is why Sc is filled in the caller's variable instead
    // of a local one.
    Sc.Name = QStringLiteral("pgsetup%1").arg(++SetupSessions);
    Sc.DBType = stNexus4;
    // Sessions of this type that name no user are the ones carried to the request handler of the
    // application server. This one names the owner two lines on, so it works on the database
    // directly, which it must: the functions that would answer those requests may not have been
    // created yet. The refusal of an empty owner at the start of PgAppServerProvision keeps this
    // true.
    Sc.ConnType = ctTCP;
    Sc.Host = Owner.Host;
    // The cast keeps the low 16 bits, so the port has to lie between 0 and 65535 when it comes
    // here; 5432, PostgreSQL's usual one, passes unchanged.
    Sc.Port = uint16_t(Owner.Port);
    Sc.User = Owner.User;
    Sc.Password = Owner.Password;
    // The session's settings have no field for the database of the server, so it travels in the
    // parameters. It has to be the owner's database: the aliases become schemas inside it, and the
    // transaction that follows on a link of its own looks for them there.
    Sc.Params = QStringLiteral("Database=") + Owner.Database;
    // Adding the settings and opening the session fail for different reasons, but both leave their
    // text with the manager, so one branch serves them. The || keeps SessionOpen from being tried
    // on a name that was not added, which would replace the first text by a less useful one.
    if (!Ida.SessionAdd(Sc) || !Ida.SessionOpen(Sc.Name)) {
        Error = Ida.GetLastErrorText();
        return false;
    }
    return true;
}

// Logins and password changes hand the server the passwords as bound
// values, as the server checks its rules on the password itself; a server
// that logs statements (log_statement, log_min_duration_statement) would keep
// them in each statement's detail. The installation's database logs no
// bound values. Only the server's superuser may set that; a server whose
// configuration hides them already needs nothing, any other refuses the
// setup with what its administrator does about it.
void HideBoundValuesFromLog(TPgAppLink& Link, const QString& Database)
{
    // Holds the server's last refusal and is at the same time the sign that one happened: empty
    // after the loop means that both settings were taken and nothing more is to be checked. When
    // both were refused the second text wins, which loses nothing, as one reason is enough for the
    // message below.
    QString refusal;
    // Two settings, because the server writes bound values in two places: with the logged
    // statement itself and with the statement of an error. Each is tried in its own right, since
    // the try stands inside the loop, so a refusal of the first does not keep the second from
    // being set.
    for (const char* name : {"log_parameter_max_length", "log_parameter_max_length_on_error"})
        try {
            // Zero tells the server to log no part of a bound value, while -1 would log it whole.
            // A setting of the database applies to sessions that begin afterwards and not to those
            // already open, this one included; that is why PgAppServerProvision calls this
            // function on a link made for it, before it opens the sessions that handle passwords.
            Link.Exec(QStringLiteral("ALTER DATABASE %1 SET %2 = 0")
                          .arg(SqlQuotedIdent(Database), QString::fromLatin1(name)));
        } catch (const EPgAppError& e) {
            refusal = e.Message();
        }
    if (refusal.isEmpty())
        return;
    // The refusal alone does not decide, as the configuration may hide the values already.
    // reset_val is what a session of this database starts with, after the configuration file and
    // the settings of the database and the role. With PostgreSQL's defaults the first setting is
    // -1 and the second 0, so the count is 1 and the set-up stops. After an earlier run by a
    // superuser both are 0 in new sessions, the count is 0, and an ordinary owner may repeat the
    // set-up.
    const TPgAppRows shown = Link.Query(QStringLiteral(
        "SELECT count(*) FROM pg_catalog.pg_settings WHERE name IN ('log_parameter_max_length', "
        "'log_parameter_max_length_on_error') AND reset_val <> '0'"));
    if (shown.value(0).value(0) == QStringLiteral("0"))
        return;
    // Thrown instead of returned: the catch at the end of PgAppServerProvision turns it into Error
    // and a result of false. At this point the database exists but holds nothing of the set-up
    // yet, neither tables nor roles, so stopping here costs nothing. The server's own refusal is
    // appended, as it names the right that was lacking.
    throw Exception(QStringLiteral("Server by zapisoval hesla přihlášení do svého protokolu. Nastavte v postgresql.conf "
                            "log_parameter_max_length = 0 a log_parameter_max_length_on_error = 0, nebo spusťte "
                            "/setup jako superuživatel serveru (%1)")
                 .arg(refusal));
}

} // namespace

// Runs in an order that each step depends on: the database, the setting that keeps bound values
// out of the log, the tables through an engine session, then one transaction with roles,
// functions, grants and accounts, after it the connect role's password, and last the users'
// information. Only the middle part is one transaction. A run stopped elsewhere leaves finished
// steps behind, and every step therefore first looks at what is already there, so that the next
// run goes on from that point.
bool PgAppServerProvision(const TPgAppSetup& Setup, const TAdminPasswordNotifier& Notifier, QString& Error)
{
    // The callers may pass a string that still holds the text of an earlier failure; it is emptied
    // so that a successful run leaves no message in it.
    Error.clear();
    // The schemas carry the aliases in lower case, as DatabaseCreate gets them below, and a quoted
    // identifier in PostgreSQL compares with regard to case. Every placeholder that names a schema
    // is derived from these three strings, so the engine's part and the SQL part cannot come to
    // mean different schemas.
    const QString cfg = cAppServerCfgDb.toLower(), grf = cAppServerGrfDb.toLower(), app = cAppServerAppDb.toLower();
    try {
        // The aliases' schemas and tables, through the engine layer, as
        // the owner: what the data folder gets, the same rules.
        QString password;
        // Tells where the administrator's password came from: true when it was drawn, false when
        // the environment gave it or there is none. It has no meaning while password is empty. The
        // last step reads the pair to decide whether the notifier gets the password itself or just
        // the news that one was set.
        bool random = false;
        // Although libpq could supply the login by itself, the set-up needs it by name: the
        // database is created for this user, the message about a missing right names him, and an
        // engine session without a user would be carried to the application server's own handler
        // instead of the database.
        if (Setup.Owner.User.isEmpty()) {
            Error = QStringLiteral("Zřízení serveru potřebuje přihlášení vlastníka databáze");
            return false;
        }
        // Comes before anything else that connects, because all later links and sessions open the
        // owner's database. The function has already put its reason into Error, so it is passed on
        // without the prefix that the catch below would add.
        if (!PgAppProvideDatabase(Setup.Owner, Error))
            return false;
        // Before any password material reaches the database, in this run's
        // sessions too (each comes after the setting).
        {
            // The block closes this link before the next session opens. That matters less for the
            // link itself, which carries no password, than for the order: a session started before
            // the ALTER DATABASE would keep the old logging for its whole life, and the engine's
            // session is the first that writes password material.
            TPgAppLink hide(Setup.Owner);
            HideBoundValuesFromLog(hide, Setup.Owner.Database);
        }
        {
            // The block bounds the life of the manager and its session: each early return inside
            // it gives them up without further code, and on the normal way the session is closed
            // before the transaction begins. What the later steps need from here, password and
            // random, is declared outside.
            TidaManager ida;
            TidaSessionConfig sc;
            if (!OpenOwnerSession(ida, Setup.Owner, sc, Error))
                return false;
            // OpenOwnerSession reports only success, so the open session is asked for once more by
            // its name to get hold of its interface. The pointer is declared after the manager and
            // is therefore released before the manager is destroyed.
            IidaSessionPtr s = ida.SessionOpen(sc.Name);
            // The three aliases are the configuration, the graphic and the application database.
            // Looking for each first lets a repeated run, or one after a run that made only some
            // of them, create just the rest. The second argument gives the lower-case name of the
            // schema, which must agree with cfg, grf and app above, since the scripts address the
            // schemas through those.
            for (const QString& alias : {cAppServerCfgDb, cAppServerGrfDb, cAppServerAppDb})
                if (!s->DatabaseExists(alias) && !s->DatabaseCreate(alias, {alias.toLower()})) {
                    // The condition reaches this point only for an alias that was absent and could
                    // not be created. The reason lies with the session and not with the manager,
                    // as DatabaseCreate was called on the session.
                    Error = QStringLiteral("Databázi %1 nelze vytvořit: %2").arg(alias, s->GetLastErrorText());
                    return false;
                }
            // Fills password and random through references. The password stays empty when the
            // administrator was already there, and the loop over the accounts further down depends
            // on this: an empty one there means that this run has not yet given him any. The
            // users' table has to exist from here on, for SQL-language functions such as is_admin
            // and my_user are checked against their tables when they are created.
            if (!AppServerProvisionTables(ida, sc.Name, password, random, Error))
                return false;
            // The tables that every client shares, made here so that the
            // server guards them from the start: the permanent locks and
            // the archive of each database of objects.
            for (const QString& alias : {cAppServerGrfDb, cAppServerAppDb}) {
                // The tables must exist before cGrantsSql runs: it casts the names of the locks
                // tables to regclass and hangs the karbo_guard triggers on locks, archive_act and
                // archive_db in both schemas, and either step raises an error for a relation that
                // is absent and takes the whole transaction with it. Being made by the owner, they
                // also get the grants that the script gives to all tables of a schema at one time.
                const struct
                {
                    // References spare a copy of the definitions. Where a call returns a
                    // temporary, binding it to a member in this braced initialisation of an
                    // aggregate extends its life to that of the array; giving the struct a
                    // constructor would end that and leave the members dangling. Info is a value
                    // because it is put together for each row.
                    const QString& Name;
                    const TidaFields& Fields;
                    const TidaIndices& Indices;
                    TidaTableInfo Info;
                } shared[] = {
                    {cLocksTable, TLockFile::Fields(), TLockFile::Indices(),
                     TLockFile::TableInfo(cAppServerOwner, cAppServerAppName)},
                    {cArchiveActTable, TArchiveActFile::Fields(), TArchiveActFile::Indices(),
                     TArchiveActFile::TableInfo(cAppServerOwner, cAppServerAppName)},
                    {cArchiveDbTable, TArchiveDbFile::Fields(), TArchiveDbFile::Indices(),
                     TArchiveDbFile::TableInfo(cAppServerOwner, cAppServerAppName)},
                };
                // One list serves both databases, so the graphic and the application schema end up
                // with the same three tables. The archive's two belong together: one holds the
                // actions with their user, the other their changes, and guard_shared treats them
                // by different rules ('act' and 'db').
                for (const auto& t : shared) {
                    // Opened only for the effect of ooCanCreate, which lets the engine make a
                    // table that is not there; one that exists is opened and closed again.
                    // Creating it through the engine and not by SQL gives it the engine's
                    // dictionary rows and indexes, which karbo_srv.table_of and table_time later
                    // read.
                    const IidaTablePtr table = ida.TableOpen(sc.Name, alias, t.Name, QString(), t.Fields, t.Indices,
                                                             t.Info, {ooCanCreate}, nullptr, nullptr);
                    if (!table) {
                        // The table's name goes into the text because the loop passes through six
                        // openings and the engine's reason alone need not tell which one failed.
                        // Tables made before this one remain and are found by the next run.
                        Error = QStringLiteral("Tabulku %1 nelze otevřít: %2").arg(t.Name, ida.GetLastErrorText());
                        return false;
                    }
                    table->Close();
                }
            }
            // Each user's configuration and private templates, in the
            // configuration database: made here, so that the server keeps
            // every user to his own rows from the start.
            {
                // These nine kinds of rows need the most care later: cGrantsSql gives config,
                // privatetemplate and the private styles row policies without asking whether they
                // exist, so they have to be made here. For the log, the attached files, the
                // palette and the sharings the script skips a table that is absent, which would
                // leave it without its grants and its owner unchanged.
                const struct
                {
                    // Has to be a reference for a second reason besides the copy it saves: the
                    // loop below compares the address of this member with that of
                    // cPgPrivateStylesTable to find the one table that needs a spatial index. A
                    // QString held by value would have an address of its own, the test would be
                    // false for each row, and the index would silently not be made.
                    const QString& Name;
                    const TidaFields& Fields;
                    const TidaIndices& Indices;
                    TidaTableInfo Info;
                } own[] = {
                    {TMapCfgFile::TableName, TMapCfgFile::Fields(), TMapCfgFile::Indices(),
                     TidaTableInfo::Make(TMapCfgFile::TableType, TMapCfgFile::TableVersion,
                                         TMapCfgFile::TableRecordSize, cAppServerOwner, cAppServerAppName)},
                    {TTemplateFile::PrivateTableName, TTemplateFile::Fields(), TTemplateFile::Indices(),
                     TTemplateFile::TableInfo()},
                    // The private styles, a graphic file: a plain user's
                    // program may make nothing in this database, and his
                    // first one may come before any administrator's.
                    {cPgPrivateStylesTable, TGrfFile::Fields(), TGrfFile::Indices(),
                     TGrfFile::TableInfo(cAppServerOwner, cAppServerAppName)},
                    // The users' log, which every user's program adds to
                    // and only the administrators empty.
                    {cUsersLogTable, UsersLogFields(), UsersLogIndices(),
                     UsersLogTableInfo(cAppServerOwner, cAppServerAppName)},
                    // The users' information, which the administration
                    // writes: made before the grants, which give it to them.
                    {cUsersInfoTable, UsersInfoFields(), UsersInfoIndices(),
                     UsersInfoTableInfo(cAppServerOwner, cAppServerAppName)},
                    // The map base's attached files and its palette, and
                    // the sharings: every user's program reads them from its
                    // start, and a plain user's may make nothing here.
                    {diginfotable::TableName, diginfotable::Fields(), diginfotable::Indices(),
                     diginfotable::TableInfo(cAppServerOwner, cAppServerAppName)},
                    {diginfotable::PaletteTableName, TPileFile::Fields(), TPileFile::Indices(),
                     TidaTableInfo::Make(TPileFile::TableType, TPileFile::TableVersion, TPileFile::TableRecordSize)},
                    {sgfinfotable::TableName, sgfinfotable::Fields(), sgfinfotable::Indices(),
                     sgfinfotable::TableInfo(cAppServerOwner, cAppServerAppName)},
                };
                // What one user may see of these tables is settled afterwards by policies, which
                // PostgreSQL joins with OR. In config, for example, user 7 reads the rows of
                // userid 7 through karbo_own and those of userid 0 through karbo_default, but
                // writes just his own, as karbo_default is for SELECT. The rows themselves need
                // nothing at this point but the column names that the policies use.
                for (const auto& t : own) {
                    // The same opening as for the shared tables, in the configuration database
                    // this time. There an ordinary user's program has no right to create a table:
                    // CREATE on that schema goes to karbolinex_spravci alone, so a table left out
                    // here would wait for an administrator's program.
                    const IidaTablePtr table = ida.TableOpen(sc.Name, cAppServerCfgDb, t.Name, QString(), t.Fields,
                                                             t.Indices, t.Info, {ooCanCreate}, nullptr, nullptr);
                    if (!table) {
                        Error = QStringLiteral("Tabulku %1 nelze otevřít: %2").arg(t.Name, ida.GetLastErrorText());
                        return false;
                    }
                    // Its spatial index too, which only an administrator's
                    // program could make there.
                    if (&t.Name == &cPgPrivateStylesTable && !EnsureGrfRectIndex(*table)) {
                        // The index is made through the open table, so its failure is found with
                        // the table and not with the manager that the branch above asks. Returning
                        // here leaves the table in place without the index; a repeated run opens
                        // it again and comes back to this same step.
                        Error = QStringLiteral("Tabulku %1 nelze otevřít: %2").arg(t.Name, table->GetLastErrorText());
                        return false;
                    }
                    table->Close();
                }
            }
            // The variables land in appvars, where the functions read them. wrong_login_policy
            // takes wrongloginlimit and wrongloginlockminutes from there, accepts one to six
            // digits and otherwise falls back on 5 wrong logins and 15 minutes. So
            // "wrongloginlimit=3" locks after the third wrong password, while
            // "wrongloginlimit=abc" leaves the limit at 5. After the set-up no ordinary user may
            // write the table, as cGrantsSql takes those rights from karbolinex_user.
            for (const QString& variable : Setup.Variables) {
                QString name, value;
                // Either call leaves its reason in Error, and the || stops at the first that
                // fails, so a malformed entry is not written. The entries are handled one by one:
                // those before a bad one are already stored when the run ends here, and storing
                // them again next time does no harm.
                if (!AppServerSplitVariable(variable, name, value, Error) ||
                    !AppServerWriteAppVar(ida, sc.Name, name, value, Error))
                    return false;
            }
            // The engine's session ends before the transaction begins. The scripts change owners,
            // policies and triggers of the tables just opened, for which PostgreSQL needs
            // exclusive locks, and a session still holding one of these tables could keep them
            // waiting.
            ida.SessionClose(sc.Name);
        }

        // One link carries the whole transaction. SET LOCAL ROLE in the scripts and the setting
        // that hands over a verifier last until the end of the transaction on this connection, so
        // the steps below cannot be spread over several links. If any of them throws, the link is
        // destroyed without a COMMIT and PostgreSQL rolls back what it did, the roles included.
        TPgAppLink link(Setup.Owner);
        // The quoted form is for places where the name stands as an identifier, such as CREATE
        // ROLE and the grants. Where the name is data, as in the lookup in pg_roles or the login
        // of the trial connection, Setup.ConnectRole is used as it is; a quoted one would be
        // looked for with its quotation marks.
        const QString connect = SqlQuotedIdent(Setup.ConnectRole);
        // Becomes the branches of a CASE that turns a group's number into the name of its role. It
        // serves twice: in mirror_membership, the trigger for later changes, and in the statement
        // near the end that grants the roles for membership rows that existed before the trigger
        // did. A group made by the users has no branch, gives NULL and is passed over by both.
        QString groupCase;
        // Every turn adds a piece with a leading space, so the pieces join without a separator;
        // for g = 2 it maps the number of the group "Správci" to 'karbolinex_spravci'. The number
        // is computed from owner, program and group name, and it must be from the same three that
        // the users' tables were filled with, or no membership row would match a branch.
        for (int g = 0; g < SystemGroupCount; ++g)
            groupCase += QStringLiteral(" WHEN %1 THEN '%2'")
                             .arg(MakeGroupID(cAppServerOwner, cAppServerAppName, SystemGroupNames[size_t(g)]))
                             .arg(PgAppGroupRole(g));
        // The server's definitions take the engine's column types.
        QString columnTypes;
        // Both lists end up inside IN (...), so neither may come out empty, which would be a
        // syntax error in the script. define_indexes reads the first: a key on such a field gets
        // the collation nx_cz, or nx_cz_ci when case is ignored. check_dictionary reads the second
        // and refuses a blob as a key of an index.
        QStringList textTypes, blobTypes;
        // The bounds are the first and the last of the engine's types, the last one included. The
        // same last type becomes {MAXTYPE}, the upper limit in check_dictionary. A type added
        // after nxtFmtBCD has to move both, or a dictionary that uses it is turned away; a number
        // without a branch gives NULL in column_type, which raises an error instead of guessing a
        // type.
        for (int t = nxtBoolean; t <= nxtFmtBCD; ++t) {
            // The branches are generated from PgColumnType so that a table defined on the server
            // gets the same column types as one the engine creates itself. define_table puts the
            // chosen text unquoted into CREATE TABLE, and it can be nothing but one of these
            // strings: the client's dictionary contributes the number, not the type's name.
            columnTypes += QStringLiteral(" WHEN %1 THEN %2").arg(t).arg(SqlQuotedStr(PgColumnType(TnxFieldType(t))));
            if (IsTextFieldType(TnxFieldType(t)))
                textTypes << QString::number(t);
            // A type may stand in neither list, in one or in both, as the two tests are
            // independent of each other; the numbers are joined by commas later.
            if (IsBlobFieldType(TnxFieldType(t)))
                blobTypes << QString::number(t);
        }
        // The system groups by their identifiers, as the rights' defaults
        // rank them (TSystemGroup).
        QString systemGroupCase;
        // Here the same group numbers lead to a rank and not to a role: 0 for "Hosté", 1 for
        // "Uživatelé", 2 for "Správci". holds_right uses it when a group's set does not name a
        // right: rank >= default grants it. A member of "Uživatelé" so has a right whose default
        // is 1 (1 >= 1) but not one whose default is 2 (1 >= 2 is false). The order of
        // SystemGroupNames therefore carries meaning and must stay ascending.
        for (int g = 0; g < SystemGroupCount; ++g)
            systemGroupCase += QStringLiteral(" WHEN %1 THEN %2")
                                   .arg(MakeGroupID(cAppServerOwner, cAppServerAppName, SystemGroupNames[size_t(g)]))
                                   .arg(g);
        const QHash<QString, QString> values{
            {QStringLiteral("{CFGTEXT}"), SqlQuotedIdent(cfg)},
            {QStringLiteral("{CFGLIT}"), SqlQuotedStr(cfg)},
            {QStringLiteral("{GRFLIT}"), SqlQuotedStr(grf)},
            {QStringLiteral("{APPLIT}"), SqlQuotedStr(app)},
            {QStringLiteral("{CFG}"), SqlQuotedIdent(cfg)},
            {QStringLiteral("{GRF}"), SqlQuotedIdent(grf)},
            {QStringLiteral("{GRFTEXT}"), SqlEscapeStr(SqlQuotedIdent(grf))},
            {QStringLiteral("{APPTEXT}"), SqlEscapeStr(SqlQuotedIdent(app))},
            {QStringLiteral("{APP}"), SqlQuotedIdent(app)},
            {QStringLiteral("{SCHEMAS}"), SqlQuotedStr(cfg) + u',' + SqlQuotedStr(grf) + u',' + SqlQuotedStr(app)},
            {QStringLiteral("{ADMINS}"),
             QString::number(MakeGroupID(cAppServerOwner, cAppServerAppName, SystemGroupNames[sgAdministrators]))},
            {QStringLiteral("{GROUPCASE}"), groupCase},
            {QStringLiteral("{CONNECT}"), connect},
            {QStringLiteral("{DB}"), SqlQuotedIdent(Setup.Owner.Database)},
            {QStringLiteral("{DATAROLE}"), SqlQuotedIdent(PgDataRole(Setup.Owner.Database))},
            {QStringLiteral("{DATALIT}"), SqlQuotedStr(PgDataRole(Setup.Owner.Database))},
            {QStringLiteral("{DATATEXT}"), SqlEscapeStr(SqlQuotedIdent(PgDataRole(Setup.Owner.Database)))},
            {QStringLiteral("{DATAROLELIT}"), SqlQuotedStr(SqlQuotedIdent(PgDataRole(Setup.Owner.Database)))},
            {QStringLiteral("{COLTYPECASE}"), columnTypes},
            {QStringLiteral("{TEXTTYPES}"), textTypes.join(u',')},
            {QStringLiteral("{BLOBTYPES}"), blobTypes.join(u',')},
            {QStringLiteral("{MAXTYPE}"), QString::number(int(nxtFmtBCD))},
            {QStringLiteral("{SYSGROUPCASE}"), systemGroupCase},
            {QStringLiteral("{APPNAMELIT}"), SqlQuotedStr(cAppServerAppName)},
            {QStringLiteral("{PSTYLESLIT}"), SqlQuotedStr(cPgPrivateStylesTable.toLower())},
            {QStringLiteral("{USERSLOGLIT}"), SqlQuotedStr(cUsersLogTable.toLower())},
            {QStringLiteral("{DIGINFOLIT}"), SqlQuotedStr(diginfotable::TableName.toLower())},
            {QStringLiteral("{DIGPALETTELIT}"), SqlQuotedStr(diginfotable::PaletteTableName.toLower())},
            {QStringLiteral("{SFGINFOLIT}"), SqlQuotedStr(sgfinfotable::TableName.toLower())},
        };
        // A verifier reaches the server as a bound value, never in a
        // statement's text (the server's log keeps those).
        const auto setVerifier = [&](const QString& Role, const QString& Verifier) {
            // The third argument, true, makes the setting last until the end of the transaction.
            // This call and the next therefore have to run inside one BEGIN and COMMIT; without
            // them each statement is a transaction of its own, and the verifier is gone before the
            // second can read it. Every use of the lambda below stands between the two.
            link.Query(QStringLiteral("SELECT pg_catalog.set_config('karbo.v', $1, true)"), {Verifier});
            link.Exec(QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER ROLE %I PASSWORD %L', %1, "
                                     "current_setting('karbo.v')); END $$")
                          .arg(SqlQuotedStr(Role)));
            // Overwrites the setting at once, as it would otherwise stay readable to all later
            // statements of the same transaction, which may be a long one: the loop over the
            // accounts calls this lambda in the middle of it.
            link.Query(QStringLiteral("SELECT pg_catalog.set_config('karbo.v', '', true)"));
        };
        // Everything to the COMMIT becomes visible to other sessions in one step. A repeated run
        // needs this while programs are at work: the grants script first gives rights to all
        // tables of a schema and takes some back further down, and without the transaction a user
        // could for a moment read or write what the later statements withhold.
        link.Exec(QStringLiteral("BEGIN"));
        // Goes first because all the rest leans on it: the definer role has to exist before a
        // schema can be made for it and before SET LOCAL ROLE can take it on, and the owner must
        // be a member of it for that switch. The tables made between the switch and RESET ROLE
        // belong to the definer and not to the owner. Exec is handed many statements in one
        // string, which Query with bound values is not used for.
        link.Exec(Fill(cRolesSql, values));
        // The answer is kept, since the next statement changes it and two later decisions need the
        // state from before: a role made in this run gets its password inside the transaction, one
        // that existed is first tried with it after the COMMIT. It cannot move behind the grants
        // either, as they name the role.
        const bool newConnectRole =
            link.Query(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = $1"), {Setup.ConnectRole})
                .isEmpty();
        // Created with no more than LOGIN, so all it can do comes from cGrantsSql, which gives it
        // the schema's usage and the functions of connecting. Without a password in the set-up the
        // role has none, and the server's own authentication rules decide whether it may log in.
        if (newConnectRole)
            link.Exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(connect));
        // The functions are created as karbolinex_definer and run with its rights (SECURITY
        // DEFINER), with a fixed search_path so that a caller's schemas cannot lend them other
        // objects. Their order counts: a body in LANGUAGE sql is checked when it is created, so
        // may_edit_rows has to stand after holds_right, while a plpgsql body is resolved at its
        // first run, and password_set may call verifier_digest, which comes later. Changing the
        // columns a function returns needs a DROP first, as the block before clients() shows.
        link.Exec(Fill(cFunctionsSql, values));
        // Has to follow the functions, as it names them in grants, triggers and policies. Inside
        // it the general comes before the particular: rights to all tables of a schema first, then
        // the REVOKE on the engine's own nx$ tables, then SELECT on the columns of nx$tables other
        // than the password, and protect() for every table with a password at the very end. A new
        // grant on a whole schema belongs before those, or it would open again what they closed.
        link.Exec(Fill(cGrantsSql, values));
        // Sent without Fill, as it has no placeholders. It runs after RESET ROLE, so current_user
        // is the owner again; for one who is no superuser the block does nothing,
        // password_set_outside finds no role_verifier_digest and answers false. It comes before
        // the loop over the accounts, so it fills the digests of accounts from earlier runs, while
        // those made below get theirs there.
        link.Exec(QString::fromUtf8(cVerifierSql));
        // The server's own values, once.
        const auto keep = [&](const QString& Key, const QString& Value) {
            // The conflict target repeats the expression of the unique index key_values_key,
            // lower(key), and the inner parentheses are required for an expression. DO NOTHING
            // lets the first value stand for good: whatever a later run computes for the same key
            // is dropped. Keys that begin with "$" are closed to the clients, as key_value answers
            // them with an empty string and set_key_value refuses them.
            link.Query(QStringLiteral("INSERT INTO karbo_srv.key_values (key, value) VALUES ($1, $2) "
                                      "ON CONFLICT ((lower(key))) DO NOTHING"),
                       {Key, Value});
        };
        // A new identifier is drawn in each run, but only the first is kept. connect() and
        // app_record() hand it to the clients, and the users' information written at the end is
        // stored under a number computed from it, so replacing it would part the installation from
        // its own records.
        keep(QStringLiteral("$installation"),
             link.Query(QStringLiteral("SELECT gen_random_uuid()::text")).value(0).value(0));
        // Written with a decimal point whatever the locale, and read back the same way at the end
        // of this function. Like the others it stays as the first run stored it, so setting the
        // server up again does not change the time of its enrolment.
        keep(QStringLiteral("$enrolled"), FloatToStrDot(10, Now()));
        // app_record() passes this value and the next on to each program that connects, before any
        // user has logged in, as the connect role may call that function. A program that finds a
        // key absent gets NULL for it, so each of them is stored here even where it holds only the
        // default.
        keep(QStringLiteral("$default-app-table"), cAppServerDefaultAppTable);
        keep(QStringLiteral("$working-rect"), WorkingRectToText(SjtskCountryRect));
        // Every account has its role. The engine's provisioning gave the
        // administrator a first password when it made him: his role gets
        // it. An administrator whose role a stopped run did not make gets
        // a first password now, as a new one would.
        const TPgAppRows users = link.Query(QStringLiteral("SELECT u.loginname FROM %1.users u "
                                                           "WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles r "
                                                           "WHERE r.rolname = u.loginname)")
                                                .arg(SqlQuotedIdent(cfg)));
        // Walks the accounts that have no role yet. In a first run that includes the
        // administrator; later it finds accounts whose role is gone or was not made, and in a
        // finished installation none. Accounts added through user_add got their role together with
        // their row and do not appear here.
        for (const QStringList& row : users) {
            // The role takes the login name letter for letter, and the functions rely on it:
            // login() and my_user() look for the row whose loginname equals session_user. The name
            // is therefore quoted wherever it becomes an identifier, which keeps its capitals.
            // PostgreSQL cuts identifiers after 63 bytes, so a longer login would give a role that
            // no longer matches its row.
            const QString login = row.value(0);
            // Stays empty for everybody but the administrator, and three steps below go by that:
            // no password is given to the role, and the account's digest is stored as ''. The
            // digest must be the lower-case hexadecimal SHA-256 of the verifier's UTF-8 bytes, as
            // karbo_srv.verifier_digest computes it; any other form would differ from the role's
            // real one, and login() would answer code 10, a password set outside the program.
            QString verifier;
            if (login == cAdminLoginName) {
                // A password is still lacking when AppServerProvisionTables found the
                // administrator already there while his role is not. One that the engine's step
                // did supply must be used and not replaced: it is the one the notifier will
                // report.
                if (password.isEmpty()) {
                    // qgetenv gives an empty array both for a variable that is not set and for one
                    // set to nothing, so either case leads to a drawn password and an
                    // administrator cannot come out without one.
                    const QByteArray env = qgetenv(cAdminPasswordEnv);
                    // Set together with the password, as the two are read as a pair at the end:
                    // true lets the notifier have the drawn password, which nobody could learn
                    // otherwise; false makes it report an empty string, since whoever set the
                    // variable knows its value.
                    random = env.isEmpty();
                    password = random ? RandomPassword(16) : QString::fromLocal8Bit(env);
                }
                // From here on only the verifier travels to the database; the plain password stays
                // in this function until the notifier is called. The login goes in as well as the
                // password because a verifier is made for one account, and the result must begin
                // with SCRAM-SHA-256 for the server to store it as it is instead of treating it as
                // a plain password.
                verifier = link.Verifier(login, password);
            }
            // The name is quoted, so a login with capitals or spaces works, and membership in
            // karbolinex_user comes in the same statement: there is no moment in which the login
            // exists without the role its rights come from. No password is given here. PostgreSQL
            // refuses password logins to a role that has none, so an account other than the
            // administrator's stays closed until one is set for it.
            link.Exec(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE karbolinex_user").arg(SqlQuotedIdent(login)));
            // Must follow CREATE ROLE: the function grants the new role to the definer and alters
            // the default privileges that belong to it. The grant to the definer is used again
            // later, when drop_dead_stores removes the memory schemas of users whose programs have
            // died, and when user_remove reassigns what a user owns.
            link.Query(QStringLiteral("SELECT karbo_srv.share_defaults($1)"), {login});
            // Skipped for accounts without a verifier, as ALTER ROLE with an empty string would
            // not give them a usable password anyway. The call runs inside the transaction opened
            // above, which the lambda needs.
            if (!verifier.isEmpty())
                setVerifier(login, verifier);
            // The first password is good for one purpose, to choose another: login() answers code
            // 2 while changepassword is set and no new password comes along. password_rule then
            // treats the change as a forced one and asks for at least 8 characters, or the
            // account's own minimum if that is greater: 0 gives 8, 12 stays 12. password_set
            // clears the mark. An account without a password also needs an administrator's
            // password_delete first, as only that sets password_deleted.
            link.Query(QStringLiteral("UPDATE %1.users SET changepassword = 1 WHERE loginname = $1")
                           .arg(SqlQuotedIdent(cfg)),
                       {login});
            // The row holds what the login keeps for itself: the time of the last wrong password,
            // the forms of earlier ones and the digest. A row left by an earlier run is not
            // touched, so its history survives. The UPDATE of the digest that follows needs the
            // row to exist, whichever way it came about.
            link.Query(QStringLiteral("INSERT INTO karbo_srv.accounts (login) VALUES ($1) ON CONFLICT DO NOTHING"),
                       {login});
            // The verifier the program gave the role, known by its digest.
            link.Query(QStringLiteral("UPDATE karbo_srv.accounts SET verifier_digest = $2 WHERE login = $1"),
                       {login, verifier.isEmpty() ? QStringLiteral("")
                                                  : QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(),
                                                                                                 QCryptographicHash::Sha256)
                                                                            .toHex())});
        }
        // What every user makes is shared as this run shares it, the users
        // of a former run's too.
        link.Exec(QStringLiteral("SELECT karbo_srv.share_defaults(u.loginname) FROM %1.users u WHERE EXISTS "
                                 "(SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = u.loginname)")
                      .arg(SqlQuotedIdent(cfg)));
        // No password material in our tables: the server keeps verifiers.
        link.Exec(QStringLiteral("UPDATE %1.users SET hpassword = '' WHERE coalesce(hpassword, '') <> ''")
                      .arg(SqlQuotedIdent(cfg)));
        // The roles of the groups follow the membership rows that exist.
        link.Exec(QStringLiteral("DO $$ DECLARE r record; BEGIN FOR r IN SELECT u.loginname AS login, "
                                 "CASE m.groupid %2 END AS grp FROM %1.membership m JOIN %1.users u "
                                 "ON u.userid = m.userid LOOP IF r.grp IS NOT NULL AND NOT "
                                 "pg_catalog.pg_has_role(r.login, r.grp, 'MEMBER') THEN EXECUTE format('GRANT %I TO %I', "
                                 "r.grp, r.login); END IF; END LOOP; END $$")
                      .arg(SqlQuotedIdent(cfg), groupCase));
        // Inside the transaction, so a new connect role appears to others together with its
        // password and grants. For a role that existed before, the password is left alone here:
        // whether it needs a change is found out by trying it after the COMMIT.
        if (!Setup.ConnectPassword.isEmpty() && newConnectRole)
            setVerifier(Setup.ConnectRole, link.Verifier(Setup.ConnectRole, Setup.ConnectPassword));
        // Makes roles, functions, grants and accounts visible at one stroke and releases their
        // locks. What follows needs this, because it works through other connections, which see
        // committed data only: the trial login of the connect role and the engine's second
        // session. From here on a failure no longer undoes the transaction, and the next run
        // repeats only the steps below.
        link.Exec(QStringLiteral("COMMIT"));
        // A connect role of a former run keeps its password unless the
        // installation's is another one now.
        if (!Setup.ConnectPassword.isEmpty() && !newConnectRole) {
            // The owner's settings lend the host, the port and the database; only the login is
            // exchanged, so the trial goes to the same server and database that the clients will
            // use.
            TPgConnectInfo asConnect = Setup.Owner;
            asConnect.User = Setup.ConnectRole;
            asConnect.Password = Setup.ConnectPassword;
            try {
                // Opening the link is the whole test. If it succeeds, the role's verifier is not
                // replaced, which keeps a second run from changing anything: a new verifier has a
                // new salt and would differ even for the same password.
                TPgAppLink probe(asConnect);
            } catch (const EPgAppError& e) {
                // Only a refused login means that the stored password is another one. Any other
                // failure, such as a lost server or too many connections, says nothing about the
                // password, so it is thrown on to the catch at the end, and the set-up fails
                // instead of changing a password that may be right.
                if (!e.LoginRefused())
                    throw;
                // The earlier transaction is over, and setVerifier passes the verifier through a
                // setting that lives until the end of a transaction, so it needs one of its own.
                // Leaving out this pair would lose the setting between its two statements.
                link.Exec(QStringLiteral("BEGIN"));
                setVerifier(Setup.ConnectRole, link.Verifier(Setup.ConnectRole, Setup.ConnectPassword));
                link.Exec(QStringLiteral("COMMIT"));
            }
        }
        // Every screen names the administrator, the system groups, the
        // server and the owner from the first login: their records of the
        // users' information, under the server's identifier its clients get.
        {
            // Reads the values back from the table instead of using those computed above. In a
            // repeated run the two differ: keep() has dropped this run's identifier and time in
            // favour of the first run's, and the records below must be stored under the identifier
            // that the clients receive. An absent key gives an empty string.
            const auto value = [&](const QString& Key) {
                return link.Query(QStringLiteral("SELECT k.value FROM karbo_srv.key_values k WHERE k.key = $1"), {Key})
                    .value(0)
                    .value(0);
            };
            // A new manager and session, as those of the first part are closed. They have to be
            // opened after the COMMIT, or they would see neither the two values nor the users'
            // table as the transaction left it.
            TidaManager ida;
            TidaSessionConfig sc;
            // The server's number is the ELF hash of the installation's identifier; the text is a
            // UUID, all ASCII, so toLatin1 loses nothing. The time of enrolment falls back on 0 if
            // its text cannot be read. Both calls put their reason into Error. A failure here
            // leaves a provisioned server without these records, which the next run writes again.
            if (!OpenOwnerSession(ida, Setup.Owner, sc, Error) ||
                !AppServerProvisionUserInfo(ida, sc.Name, ElfHash(value(QStringLiteral("$installation")).toLatin1()),
                                            StrToFloatDefDot(value(QStringLiteral("$enrolled")), 0), Error))
                return false;
            // Closed by name, as the session was opened by it. The link of the transaction is
            // still open beside it; it has nothing pending by now and ends with the try block.
            ida.SessionClose(sc.Name);
        }
        // An empty password means that the administrator already had one and there is nothing to
        // report, so a second run is silent. The environment's password is not repeated to the
        // notifier, who gets an empty string for it. The call stands after the last step that can
        // return false, so a notice goes out only for a set-up that has been completed. A notifier
        // that is not set is skipped.
        if (!password.isEmpty() && Notifier)
            Notifier(cAdminLoginName, random ? password : QString());
        // Overwrites each character with zero and keeps the length, so it has to stay behind the
        // last use of the password, the call of the notifier.
        password.fill(QLatin1Char('\0'));
    } catch (const Exception& e) {
        // Collects what the links and HideBoundValuesFromLog throw and puts the name of the
        // operation before it. Failures reported by a return above carry their own wording and do
        // not pass through here. If the exception came between BEGIN and COMMIT, the link has
        // already been destroyed on the way to this point, and the server has dropped its
        // unfinished transaction.
        Error = QStringLiteral("Zřízení serveru PostgreSQL: ") + e.Message();
        return false;
    }
    return true;
}
