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
#include "kernel/users/UsersInfoFile.h"
#include "kernel/users/UsersTables.h"
#include "platform/appserver/AppServerWorkingRect.h"
#include "platform/appserver/PgAppLink.h"
#include "platform/engine/SqlLiterals.h"

#include <QAtomicInt>

const QString cPgAppDefinerRole = QStringLiteral("karbolinex_definer");
const QString cPgAppUserRole = QStringLiteral("karbolinex_user");
const QString cPgAppConnectRole = QStringLiteral("karbolinex_connect");
const QString cPgAppDatabase = QStringLiteral("karbolinex");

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
  DELETE FROM karbo_srv.clients c WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = c.conn_pid);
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

-- Whether a new password passes the account's rules: the code and its
-- argument. The password itself is looked at, never a length the client
-- tells; p_old is the one it replaces (NULL when none is known).
CREATE OR REPLACE FUNCTION karbo_srv.password_rule(p_login text, p_old text, p_new text,
                                                   OUT o_code integer, OUT o_arg integer)
  LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE minlen integer; keep integer; h text[];
BEGIN
  SELECT coalesce(x.forcedpasswordlength, 0), coalesce(x.passwordscount, 0) INTO minlen, keep
    FROM {CFG}.users x WHERE x.loginname = p_login;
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
      AND EXISTS (SELECT 1 FROM karbo_srv.clients c WHERE c.cid = l.owner);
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
        OR NOT EXISTS (SELECT 1 FROM karbo_srv.clients c WHERE c.cid = l.owner)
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
           OR NOT EXISTS (SELECT 1 FROM karbo_srv.clients c WHERE c.cid = l.owner));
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
  UPDATE {CFG}.users x SET changepassword = 1 WHERE x.loginname = p_new;
  UPDATE karbo_srv.accounts a SET login = p_new, password_deleted = true WHERE a.login = p_login;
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
  karbo_srv.login_failed(bigint, uuid, text), karbo_srv.server_time() TO {CONNECT};
GRANT EXECUTE ON FUNCTION karbo_srv.login(bigint, uuid, text, text, text), karbo_srv.logout(),
  karbo_srv.post_message(bigint, integer, text), karbo_srv.key_value(text), karbo_srv.set_key_value(text, text),
  karbo_srv.server_time(), karbo_srv.table_time(text, text), karbo_srv.table_size(text, text),
  karbo_srv.clients(), karbo_srv.poll(bigint, uuid), karbo_srv.disconnect(bigint, uuid),
  karbo_srv.temp_lock_find(text, text, integer, integer, integer, integer),
  karbo_srv.temp_lock_put(text, text, integer, integer, integer, integer, double precision, text),
  karbo_srv.temp_lock_remove(text, text, integer, integer, integer, integer),
  karbo_srv.temp_lock_clear(text, text, integer[], integer[]) TO karbolinex_user;
GRANT EXECUTE ON FUNCTION karbo_srv.my_user() TO karbolinex_user;
GRANT EXECUTE ON FUNCTION karbo_srv.user_add(bigint, text, text, boolean), karbo_srv.user_rename(text, text),
  karbo_srv.user_remove(text), karbo_srv.password_delete(text), karbo_srv.password_remove(text)
  TO karbolinex_spravci;
GRANT karbolinex_hoste, karbolinex_uzivatele, karbolinex_spravci TO karbolinex_definer WITH ADMIN OPTION;
GRANT karbolinex_user TO karbolinex_definer WITH ADMIN OPTION;
GRANT CONNECT, TEMPORARY, CREATE ON DATABASE {DB} TO karbolinex_user;
GRANT USAGE, CREATE ON SCHEMA nx_shared TO karbolinex_user;
-- The engine notes every connection's backend in this table of its own; the
-- users only use it (the engine makes it only where it is missing).
CREATE TABLE IF NOT EXISTS public."nx$clients" (token text NOT NULL, pid integer NOT NULL);
GRANT SELECT, INSERT, DELETE ON public."nx$clients" TO karbolinex_user;
GRANT USAGE ON SCHEMA public TO karbolinex_user;
REVOKE CREATE ON SCHEMA public FROM karbolinex_user;
GRANT USAGE ON SCHEMA {CFG}, {GRF}, {APP} TO karbolinex_user, karbolinex_definer;
GRANT CREATE ON SCHEMA {GRF}, {APP} TO karbolinex_user;
GRANT CREATE ON SCHEMA {CFG} TO karbolinex_spravci;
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
-- The users' own SQL (and every filter a user may have written): the data
-- of the shared databases, the configuration to read, never the engine's
-- dictionary.
GRANT USAGE ON SCHEMA {CFG}, {GRF}, {APP}, nx_shared TO {DATAROLE};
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
  -- everybody's to read) and the private templates. Each policy is made
  -- when missing, as a run that stopped half-way may leave some.
  FOREACH t IN ARRAY ARRAY['config', 'privatetemplate'] LOOP
    c := CASE t WHEN 'config' THEN 'userid' ELSE 'user' END;
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON {CFGTEXT}.%I TO karbolinex_user', t);
    EXECUTE format('ALTER TABLE {CFGTEXT}.%I ENABLE ROW LEVEL SECURITY', t);
    FOR pol IN SELECT * FROM (VALUES
        ('karbo_own', format('FOR ALL TO karbolinex_user USING (%I = karbo_srv.my_user()) '
                             'WITH CHECK (%I = karbo_srv.my_user())', c, c)),
        ('karbo_admin', 'FOR ALL TO karbolinex_spravci USING (true) WITH CHECK (true)'),
        ('karbo_server', 'FOR ALL TO karbolinex_definer USING (true) WITH CHECK (true)'),
        ('karbo_default', CASE WHEN t = 'config' THEN format('FOR SELECT TO karbolinex_user USING (%I = 0)', c) END))
        AS v(name, def) LOOP
      IF pol.def IS NOT NULL AND NOT EXISTS (SELECT 1 FROM pg_policies x WHERE x.schemaname = {CFGLIT}
                                             AND x.tablename = t AND x.policyname = pol.name) THEN
        EXECUTE format('CREATE POLICY %I ON {CFGTEXT}.%I ', pol.name, t) || pol.def;
      END IF;
    END LOOP;
    EXECUTE format('ALTER POLICY karbo_admin ON {CFGTEXT}.%I ', t) || cAdminOnly;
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
)SQL";

QString Fill(const char* Sql, const QHash<QString, QString>& Values)
{
    QString s = QString::fromUtf8(Sql);
    for (auto it = Values.cbegin(); it != Values.cend(); ++it)
        s.replace(it.key(), it.value());
    return s;
}

std::atomic<int> SetupSessions{0};

// The installation's database, made by its owner when the server has none
// of that name; a missing right is named with what the database
// administrator does about it.
bool PgAppProvideDatabase(const TPgConnectInfo& Owner, QString& Error)
{
    try {
        TPgAppLink probe(Owner);
        return true;
    } catch (const EPgAppError& e) {
        if (e.State() != "3D000") {
            Error = QStringLiteral("Zřízení serveru PostgreSQL: ") + e.Message();
            return false;
        }
    }
    // The database the server has always, to make the missing one from.
    TPgConnectInfo maintenance = Owner;
    maintenance.Database = QStringLiteral("postgres");
    try {
        TPgAppLink link(maintenance);
        const TPgAppRows may = link.Query(QStringLiteral("SELECT r.rolsuper OR r.rolcreatedb FROM pg_catalog.pg_roles r "
                                                         "WHERE r.rolname = current_user"));
        if (may.value(0).value(0) != QStringLiteral("t")) {
            Error = QStringLiteral("Databáze %1 na serveru neexistuje a uživatel %2 ji nesmí založit (nemá právo "
                                   "CREATEDB). Správce databáze ji založí příkazem: createdb -O %2 %1")
                        .arg(Owner.Database, Owner.User);
            return false;
        }
        link.Exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0")
                      .arg(SqlQuotedIdent(Owner.Database)));
    } catch (const Exception& e) {
        Error = QStringLiteral("Databázi %1 nelze založit: %2").arg(Owner.Database, e.Message());
        return false;
    }
    return true;
}

// A session of the engine layer as the installation's owner.
bool OpenOwnerSession(TidaManager& Ida, const TPgConnectInfo& Owner, TidaSessionConfig& Sc, QString& Error)
{
    TidaNexusSession::RegisterDriver();
    Sc.Name = QStringLiteral("pgsetup%1").arg(++SetupSessions);
    Sc.DBType = stNexus4;
    Sc.ConnType = ctTCP;
    Sc.Host = Owner.Host;
    Sc.Port = uint16_t(Owner.Port);
    Sc.User = Owner.User;
    Sc.Password = Owner.Password;
    Sc.Params = QStringLiteral("Database=") + Owner.Database;
    if (!Ida.SessionAdd(Sc) || !Ida.SessionOpen(Sc.Name)) {
        Error = Ida.GetLastErrorText();
        return false;
    }
    return true;
}

} // namespace

bool PgAppServerProvision(const TPgAppSetup& Setup, const TAdminPasswordNotifier& Notifier, QString& Error)
{
    Error.clear();
    const QString cfg = cAppServerCfgDb.toLower(), grf = cAppServerGrfDb.toLower(), app = cAppServerAppDb.toLower();
    try {
        // The aliases' schemas and tables, through the engine layer, as
        // the owner: what the data folder gets, the same rules.
        QString password;
        bool random = false;
        if (Setup.Owner.User.isEmpty()) {
            Error = QStringLiteral("Zřízení serveru potřebuje přihlášení vlastníka databáze");
            return false;
        }
        if (!PgAppProvideDatabase(Setup.Owner, Error))
            return false;
        {
            TidaManager ida;
            TidaSessionConfig sc;
            if (!OpenOwnerSession(ida, Setup.Owner, sc, Error))
                return false;
            IidaSessionPtr s = ida.SessionOpen(sc.Name);
            for (const QString& alias : {cAppServerCfgDb, cAppServerGrfDb, cAppServerAppDb})
                if (!s->DatabaseExists(alias) && !s->DatabaseCreate(alias, {alias.toLower()})) {
                    Error = QStringLiteral("Databázi %1 nelze vytvořit: %2").arg(alias, s->GetLastErrorText());
                    return false;
                }
            if (!AppServerProvisionTables(ida, sc.Name, password, random, Error))
                return false;
            // The tables that every client shares, made here so that the
            // server guards them from the start: the permanent locks and
            // the archive of each database of objects.
            for (const QString& alias : {cAppServerGrfDb, cAppServerAppDb}) {
                const struct
                {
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
                for (const auto& t : shared) {
                    const IidaTablePtr table = ida.TableOpen(sc.Name, alias, t.Name, QString(), t.Fields, t.Indices,
                                                             t.Info, {ooCanCreate}, nullptr, nullptr);
                    if (!table) {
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
                const struct
                {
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
                    // The users' information, which the administration
                    // writes: made before the grants, which give it to them.
                    {cUsersInfoTable, UsersInfoFields(), UsersInfoIndices(),
                     UsersInfoTableInfo(cAppServerOwner, cAppServerAppName)},
                };
                for (const auto& t : own) {
                    const IidaTablePtr table = ida.TableOpen(sc.Name, cAppServerCfgDb, t.Name, QString(), t.Fields,
                                                             t.Indices, t.Info, {ooCanCreate}, nullptr, nullptr);
                    if (!table) {
                        Error = QStringLiteral("Tabulku %1 nelze otevřít: %2").arg(t.Name, ida.GetLastErrorText());
                        return false;
                    }
                    table->Close();
                }
            }
            for (const QString& variable : Setup.Variables) {
                QString name, value;
                if (!AppServerSplitVariable(variable, name, value, Error) ||
                    !AppServerWriteAppVar(ida, sc.Name, name, value, Error))
                    return false;
            }
            ida.SessionClose(sc.Name);
        }

        TPgAppLink link(Setup.Owner);
        const QString connect = SqlQuotedIdent(Setup.ConnectRole);
        QString groupCase;
        for (int g = 0; g < SystemGroupCount; ++g)
            groupCase += QStringLiteral(" WHEN %1 THEN '%2'")
                             .arg(MakeGroupID(cAppServerOwner, cAppServerAppName, SystemGroupNames[size_t(g)]))
                             .arg(PgAppGroupRole(g));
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
        };
        // A verifier reaches the server as a bound value, never in a
        // statement's text (the server's log keeps those).
        const auto setVerifier = [&](const QString& Role, const QString& Verifier) {
            link.Query(QStringLiteral("SELECT pg_catalog.set_config('karbo.v', $1, true)"), {Verifier});
            link.Exec(QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER ROLE %I PASSWORD %L', %1, "
                                     "current_setting('karbo.v')); END $$")
                          .arg(SqlQuotedStr(Role)));
            link.Query(QStringLiteral("SELECT pg_catalog.set_config('karbo.v', '', true)"));
        };
        link.Exec(QStringLiteral("BEGIN"));
        link.Exec(Fill(cRolesSql, values));
        const bool newConnectRole =
            link.Query(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = $1"), {Setup.ConnectRole})
                .isEmpty();
        if (newConnectRole)
            link.Exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(connect));
        link.Exec(Fill(cFunctionsSql, values));
        link.Exec(Fill(cGrantsSql, values));
        // The server's own values, once.
        const auto keep = [&](const QString& Key, const QString& Value) {
            link.Query(QStringLiteral("INSERT INTO karbo_srv.key_values (key, value) VALUES ($1, $2) "
                                      "ON CONFLICT ((lower(key))) DO NOTHING"),
                       {Key, Value});
        };
        keep(QStringLiteral("$installation"),
             link.Query(QStringLiteral("SELECT gen_random_uuid()::text")).value(0).value(0));
        keep(QStringLiteral("$enrolled"), FloatToStrDot(10, Now()));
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
        for (const QStringList& row : users) {
            const QString login = row.value(0);
            QString verifier;
            if (login == cAdminLoginName) {
                if (password.isEmpty()) {
                    const QByteArray env = qgetenv(cAdminPasswordEnv);
                    random = env.isEmpty();
                    password = random ? RandomPassword(16) : QString::fromLocal8Bit(env);
                }
                verifier = link.Verifier(login, password);
            }
            link.Exec(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE karbolinex_user").arg(SqlQuotedIdent(login)));
            link.Query(QStringLiteral("SELECT karbo_srv.share_defaults($1)"), {login});
            if (!verifier.isEmpty())
                setVerifier(login, verifier);
            link.Query(QStringLiteral("UPDATE %1.users SET changepassword = 1 WHERE loginname = $1")
                           .arg(SqlQuotedIdent(cfg)),
                       {login});
            link.Query(QStringLiteral("INSERT INTO karbo_srv.accounts (login) VALUES ($1) ON CONFLICT DO NOTHING"),
                       {login});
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
        if (!Setup.ConnectPassword.isEmpty() && newConnectRole)
            setVerifier(Setup.ConnectRole, link.Verifier(Setup.ConnectRole, Setup.ConnectPassword));
        link.Exec(QStringLiteral("COMMIT"));
        // A connect role of a former run keeps its password unless the
        // installation's is another one now.
        if (!Setup.ConnectPassword.isEmpty() && !newConnectRole) {
            TPgConnectInfo asConnect = Setup.Owner;
            asConnect.User = Setup.ConnectRole;
            asConnect.Password = Setup.ConnectPassword;
            try {
                TPgAppLink probe(asConnect);
            } catch (const EPgAppError& e) {
                if (!e.LoginRefused())
                    throw;
                link.Exec(QStringLiteral("BEGIN"));
                setVerifier(Setup.ConnectRole, link.Verifier(Setup.ConnectRole, Setup.ConnectPassword));
                link.Exec(QStringLiteral("COMMIT"));
            }
        }
        // Every screen names the administrator, the system groups, the
        // server and the owner from the first login: their records of the
        // users' information, under the server's identifier its clients get.
        {
            const auto value = [&](const QString& Key) {
                return link.Query(QStringLiteral("SELECT k.value FROM karbo_srv.key_values k WHERE k.key = $1"), {Key})
                    .value(0)
                    .value(0);
            };
            TidaManager ida;
            TidaSessionConfig sc;
            if (!OpenOwnerSession(ida, Setup.Owner, sc, Error) ||
                !AppServerProvisionUserInfo(ida, sc.Name, ElfHash(value(QStringLiteral("$installation")).toLatin1()),
                                            StrToFloatDefDot(value(QStringLiteral("$enrolled")), 0), Error))
                return false;
            ida.SessionClose(sc.Name);
        }
        if (!password.isEmpty() && Notifier)
            Notifier(cAdminLoginName, random ? password : QString());
        password.fill(QLatin1Char('\0'));
    } catch (const Exception& e) {
        Error = QStringLiteral("Zřízení serveru PostgreSQL: ") + e.Message();
        return false;
    }
    return true;
}
