/*
 * Prepares a data folder for the server and gives access to the values kept in it. Provisioning
 * makes three owner-only folders, binds a database alias to each, and then creates the tables, the
 * system groups and the administrator through those aliases. Records are looked up before they are
 * added, so a repeated start keeps what is already stored and fills in only what is absent. The
 * functions for application variables and for the shared user information open their tables by
 * alias and therefore need the aliases to exist first. Failures come back as false with a text for
 * the user in Error.
 */
#include "platform/appserver/AppServerData.h"

#include "platform/appserver/AccountRules.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/base/PasswordHash.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersInfoFile.h"
#include "kernel/users/UsersTables.h"
#include "platform/engine/Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <climits>

// This name and the owner number below are both inputs of MakeGroupID, by whose result the system
// groups are looked up at each provisioning, and both go into the table infos. They must stay the
// same for the life of a data folder, or its groups may no longer be found.
const QString cAppServerAppName = QStringLiteral("Karbolinex");
const uint32_t cAppServerOwner = 1;
const QString cAppServerCfgDb = QStringLiteral("KarbolinexCfg");
const QString cAppServerGrfDb = QStringLiteral("KarbolinexGrf");
const QString cAppServerAppDb = QStringLiteral("KarbolinexApp");
const QString cAppServerDefaultAppTable = QStringLiteral("Nehody");
const QString cAppServerAppsFile = QStringLiteral("applications.ini");
// Read only while the administrator's account is being created; once the account exists, the
// variable has no effect on it.
const char* const cAdminPasswordEnv = "KARBOLINEX_ADMIN_PASSWORD";
const QString cAppVarsTable = QStringLiteral("AppVars");

namespace {

// The execute bit is needed because on a folder it grants entry; with reading and writing alone
// the owner could not open the files inside.
constexpr QFile::Permissions cOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// mkpath also succeeds for a folder that already exists, so the permissions are set again at each
// start and a folder that was opened to others becomes private again. Only the last folder of Path
// gets them, not the parents that mkpath may have made on the way.
bool MakeOwnerFolder(const QString& Path, QString& Error)
{
    if (!QDir().mkpath(Path) || !QFile::setPermissions(Path, cOwnerOnly)) {
        Error = QStringLiteral("Nelze vytvořit složku dat %1").arg(QDir::toNativeSeparators(Path));
        return false;
    }
    return true;
}

// Existed: the folder's store file was there before this start; then it is
// named, as what could not be opened (a damaged file, one of another kind,
// one the user may not read), not as a database that could not be made.
bool OpenAlias(IidaSession& Session, const QString& Alias, const QString& Path, bool Existed, QString& Error)
{
    if (!MakeOwnerFolder(Path, Error))
        return false;
    // An alias may already be known to the session. It is kept only if its information holds
    // exactly "PATH=" and this folder; the comparison is textual, which works because
    // AppServerProvision builds Path from an absolute path without "." or ".." parts.
    if (Session.DatabaseExists(Alias)) {
        QStringList info;
        Session.DatabaseInfo(Alias, info);
        if (info.contains(QStringLiteral("PATH=") + Path))
            return true;
        // The alias of another data folder: this run's folder replaces it.
        Session.DatabaseDelete(Alias);
    }
    if (!Session.DatabaseCreate(Alias, {Path})) {
        if (Existed)
            Error = QStringLiteral("Databázi %1 (soubor %2) nelze otevřít: %3")
                        .arg(Alias,
                             QDir::toNativeSeparators(Path + QLatin1Char('/') + EngineStoreFileName),
                             Session.GetLastErrorText());
        else
            Error = QStringLiteral("Databázi %1 nelze vytvořit: %2").arg(Alias, Session.GetLastErrorText());
        return false;
    }
    return true;
}

// A store file of no length opens as a new, empty store and is provisioned
// anew; what it held (the users, their settings) is gone, and the user and
// the log are told so, as for a damaged store. The empty file goes, so that
// the store is made anew when first used and the next start says nothing
// again. A journal that still holds the store's pages is no loss: the store
// reads them back.
void ReportEmptyStore(const QString& Folder, const QString& What)
{
    // Three cases stay silent: no store file (a first start), a store with any content, and an
    // empty store beside a journal with content. Only an empty file whose journal is absent or
    // empty as well is reported and removed.
    const QString file = Folder + QLatin1Char('/') + EngineStoreFileName;
    const QFileInfo store(file), journal(file + QStringLiteral("-wal"));
    if (!store.isFile() || store.size() != 0 || (journal.exists() && journal.size() != 0))
        return;
    MessageWarningFmt(QStringLiteral("%s bylo prázdné (soubor %s má nulovou délku) a je založeno znovu. "
                                     "Co v něm bylo uloženo, je ztraceno."),
                      {What, QDir::toNativeSeparators(file)});
    QFile::remove(file);
}

// Returns null with Error set, so that ProvisionCfg can chain the openings with && and stop at the
// first table that fails.
IidaTablePtr OpenTable(IidaDatabase& Db, const QString& Name, const TidaFields& Fields, const TidaIndices& Indices,
                       const TidaTableInfo& Info, QString& Error)
{
    // A table of another layout is an error here, never restructured: the
    // administrator decides what becomes of data that is not ours.
    IidaTablePtr t = Db.TableOpen(Name, QString(), Fields, Indices, Info,
                                  {ooCanCreate, ooTestType, ooTestVersion, ooTestApp, ooTestRecordSize, ooTestFields,
                                   ooTestIndices},
                                  nullptr, nullptr);
    if (!t)
        Error = QStringLiteral("Tabulku %1 nelze otevřít: %2").arg(Name, Db.GetLastErrorText());
    return t;
}

bool AddGroupIfMissing(const IidaTablePtr& Groups, uint32_t Id, const QString& Name, TDateTime Time, QString& Error)
{
    // The key values given to RecordFindF are those of the active index, so the index is chosen
    // before the search. A group that is found is left as it is, including a name or a description
    // changed since.
    Groups->SetActiveIndex(QStringLiteral("GroupID"));
    TTableRecord r(Groups);
    if (Groups->RecordFindF({Id}, r.Data(), false))
        return true;
    TTableRecord n(Groups);
    n.Set(QStringLiteral("GroupID"), Id);
    n.Set(QStringLiteral("Name"), Name);
    n.Set(QStringLiteral("CreationDate"), Time);
    n.Set(QStringLiteral("LastUpdate"), Time);
    if (!Groups->RecordAdd(n.Data())) {
        Error = QStringLiteral("Skupinu %1 nelze založit: %2").arg(Name, Groups->GetLastErrorText());
        return false;
    }
    return true;
}

// The administrator's identifier: ADMIN's when the account exists, else a new
// one; Password is set when the account was created here.
bool EnsureAdmin(const IidaTablePtr& Users, TDateTime Time, uint32_t& AdminId, QString& Password, bool& Random,
                 QString& Error)
{
    // The account is sought by its login name, not by a fixed identifier, so AdminId can be any
    // number. When it is found, Password stays empty, which later tells AppServerProvision that
    // there is no first password to announce.
    Users->SetActiveIndex(QStringLiteral("LoginName"));
    {
        TTableRecord r(Users);
        if (Users->RecordFindF({cAdminLoginName}, r.Data(), false)) {
            AdminId = Users->GetValue(r.Data(), QStringLiteral("UserID")).toUInt();
            return true;
        }
    }
    // The last record in the order of UserID holds the highest identifier, and the new account
    // takes the next one: with users 3 and 7 it becomes 8, and in an empty table maxId stays 0 and
    // the administrator becomes 1.
    uint32_t maxId = 0;
    Users->SetActiveIndex(QStringLiteral("UserID"));
    if (Users->Last()) {
        TTableRecord r(Users);
        if (Users->RecordRead(r.Data(), false))
            maxId = Users->GetValue(r.Data(), QStringLiteral("UserID")).toUInt();
    }
    AdminId = maxId + 1;
    const QByteArray env = qgetenv(cAdminPasswordEnv);
    // qgetenv gives an empty array both for a variable that is not set and for one set to nothing,
    // so in either case a password is drawn. Random records which way was taken, since only a
    // drawn password has to be shown to somebody.
    Random = env.isEmpty();
    Password = Random ? RandomPassword(16) : QString::fromLocal8Bit(env);
    TTableRecord n(Users);
    n.Set(QStringLiteral("UserID"), AdminId);
    n.Set(QStringLiteral("LoginName"), cAdminLoginName);
    // The record receives only the hash; the readable password leaves this function through
    // Password and has to be overwritten by the callers.
    n.Set(QStringLiteral("HPassword"), PasswordHashMake(Password));
    n.Set(QStringLiteral("LastName"), QStringLiteral("Správce"));
    n.Set(QStringLiteral("Administrator"), true);
    // A first password, drawn or taken from the environment, is known outside
    // the account (a terminal, a script, a process list): it opens the account
    // once, together with the administrator's own new password.
    n.Set(QStringLiteral("ChangePassword"), true);
    // The forced change obeys the length every forced change has.
    n.Set(QStringLiteral("ForcedPasswordLength"), cForcedPasswordLength);
    n.Set(QStringLiteral("MapPlatforms"), 3);
    n.Set(QStringLiteral("CreationDate"), Time);
    n.Set(QStringLiteral("LastUpdate"), Time);
    if (!Users->RecordAdd(n.Data())) {
        Error = QStringLiteral("Účet %1 nelze založit: %2").arg(cAdminLoginName, Users->GetLastErrorText());
        return false;
    }
    return true;
}

// Runs at each provisioning, not only when the account is new: an ADMIN account that was taken out
// of the administrators' group is put back into it at the next start.
bool EnsureMember(const IidaTablePtr& Membership, uint32_t UserId, uint32_t GroupId, QString& Error)
{
    Membership->SetActiveIndex(QStringLiteral("MembershipUser"));
    TTableRecord r(Membership);
    if (Membership->RecordFindF({UserId, GroupId}, r.Data(), false))
        return true;
    TTableRecord n(Membership);
    n.Set(QStringLiteral("UserID"), UserId);
    n.Set(QStringLiteral("GroupID"), GroupId);
    if (!Membership->RecordAdd(n.Data())) {
        Error = QStringLiteral("Členství nelze založit: %1").arg(Membership->GetLastErrorText());
        return false;
    }
    return true;
}

// An empty stored right set: the holder gets every right by its default.
bool EnsureRightSet(const IidaTablePtr& Rights, uint32_t Id, TDateTime Time, QString& Error)
{
    // Users and groups share this table and its one index: ProvisionCfg passes the identifiers of
    // the system groups here as well as the administrator's. A set that is already stored is never
    // reset.
    Rights->SetActiveIndex(QStringLiteral("ID"));
    TTableRecord r(Rights);
    if (Rights->RecordFindF({Id}, r.Data(), false))
        return true;
    TTableRecord n(Rights);
    n.Set(QStringLiteral("ID"), Id);
    n.Set(QStringLiteral("CreationTime"), Time);
    n.Set(QStringLiteral("UpdateTime"), Time);
    if (!Rights->RecordAdd(n.Data())) {
        Error = QStringLiteral("Práva nelze založit: %1").arg(Rights->GetLastErrorText());
        return false;
    }
    return true;
}

// The configuration database's tables, groups and administrator, all in one
// transaction.
bool ProvisionCfg(IidaDatabase& Db, QString& Password, bool& Random, QString& Error)
{
    const uint32_t o = cAppServerOwner;
    const QString& a = cAppServerAppName;
    // With everything in one transaction, a failure halfway leaves no administrator without a
    // group or a right set, and the next start can begin again from the same state.
    if (!Db.TransactionStart(false)) {
        Error = Db.GetLastErrorText();
        return false;
    }
    // Declared outside the try block because the code after it decides by this value between
    // commit and rollback; an exception sets it to false and supplies the message.
    bool ok = false;
    try {
        const TDateTime now = Now();
        IidaTablePtr users, groups, members, rights;
        uint32_t admin = 0;
        // The && chain stops at the first table that cannot be opened, so Error names that table
        // and the pointers after it stay null. That is why the closing loop below tests each
        // pointer.
        ok = (users = OpenTable(Db, cUsersTable, UsersFields(), UsersIndices(), UsersTableInfo(o, a), Error))
             && (groups = OpenTable(Db, cGroupsTable, GroupsFields(), GroupsIndices(), GroupsTableInfo(o, a), Error))
             && (members = OpenTable(Db, cMembershipTable, MembershipFields(), MembershipIndices(),
                                     MembershipTableInfo(o, a), Error))
             && (rights = OpenTable(Db, cRightsTable, RightsFields(), RightsIndices(), RightsTableInfo(o, a), Error));
        // Each system group gets its record and then its right set. The loop condition tests ok
        // first, so the first failure ends the loop with its own message in Error.
        for (int g = 0; ok && g < SystemGroupCount; ++g) {
            const uint32_t id = MakeGroupID(o, a, SystemGroupNames[size_t(g)]);
            ok = AddGroupIfMissing(groups, id, SystemGroupNames[size_t(g)], now, Error)
                 && EnsureRightSet(rights, id, now, Error);
        }
        // The order matters: EnsureAdmin fills in admin, and the two calls after it use that
        // identifier. && evaluates from left to right and skips them when the account could not be
        // found or created.
        ok = ok && EnsureAdmin(users, now, admin, Password, Random, Error)
             && EnsureMember(members, admin, MakeGroupID(o, a, SystemGroupNames[sgAdministrators]), Error)
             && EnsureRightSet(rights, admin, now, Error);
        for (const IidaTablePtr& t : {users, groups, members, rights})
            if (t)
                t->Close();
    } catch (const Exception& e) {
        ok = false;
        Error = e.Message();
    }
    if (ok && Db.TransactionCommit())
        return true;
    // Here ok is still true only if the commit itself failed, and then the database has the
    // reason. In the other cases Error was already set by the step that failed and must not be
    // overwritten.
    if (ok)
        Error = Db.GetLastErrorText();
    Db.TransactionRollback();
    // The rollback took back the account that this password belonged to, so the password must not
    // be announced. fill overwrites the characters before clear gives up the buffer; clear alone
    // would leave them in memory.
    Password.fill(QLatin1Char('\0'));
    Password.clear();
    return false;
}

// The application variables' table: a name (one variable whatever its
// letter case) and its value.
const TidaFields& AppVarsFields()
{
    // Built at the first call and then shared by reference. Name is limited to 255 characters,
    // while Value is a text without a fixed length, which a reader has to request explicitly.
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("Name", "", idaAnsiString, 255, fmData, "Proměnná"),
        TidaField::Make("Value", "", idaAnsiText, 0, fmData, "Hodnota"),
    });
    return f;
}

const TidaIndices& AppVarsIndices()
{
    static const TidaIndices i =
        MakeIdaIndices({TidaIndex::Make("Name", "Name", "Proměnná", true, true, false, false)});
    return i;
}

// Creates the table when it does not exist, so neither reading nor writing variables depends on
// the other having run before. A caller that gets a table must close it; null comes with Error
// set.
IidaTablePtr OpenAppVars(IidaManager& Mgr, const QString& Session, QString& Error)
{
    IidaTablePtr t = Mgr.TableOpen(Session, cAppServerAppDb, cAppVarsTable, QString(), AppVarsFields(),
                                   AppVarsIndices(), TidaTableInfo::Make(ftAppDatabase, TVersion::Make(1, 0), 0),
                                   {ooCanCreate, ooTestFields, ooTestIndices}, nullptr, nullptr);
    if (!t)
        Error = QStringLiteral("Tabulku %1 nelze otevřít: %2").arg(cAppVarsTable, Mgr.GetLastErrorText());
    return t;
}

} // namespace

// On Linux this is usually .local/share/karbolinex in the user's home folder.
QString AppServerDefaultDataPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/karbolinex");
}

QString AppServerDataPath(const QString& ConnectionFile)
{
    // A connection file that cannot be loaded, one without the data-path key and one whose value
    // is only spaces all lead to the default folder, because path ends up empty in each case.
    auto cfg = TCfgStorage::Create();
    QString path;
    if (cfg->LoadFromFile(ConnectionFile))
        path = cfg->ReadString(QStringLiteral("Connection"), QStringLiteral("data-path"), QString()).trimmed();
    return path.isEmpty() ? AppServerDefaultDataPath() : path;
}

QString AppServerConnectionFile()
{
    return ConnectionFileName();
}

// The steps build on each other: the path is checked, the session opened, the three stores are
// bound to their aliases, the tables are filled, and only then is the password announced. A
// failure returns at once and does not remove folders or stores that earlier steps completed.
bool AppServerProvision(IidaManager& Mgr, const QString& SessionName, const QString& DataPath,
                        const TAdminPasswordNotifier& Notifier, QString& Error)
{
    Error.clear();
    // A path that the system cannot open is refused before anything tries
    // it, and the message shows only its beginning: a dialog would lay out a
    // text of a million characters for minutes.
    if (const qsizetype length = QFile::encodeName(DataPath).size(); length >= PATH_MAX) {
        constexpr int shown = 60;
        Error = QStringLiteral("Cesta ke složce dat je delší, než systém dovoluje (%1 bajtů, nejvýše %2): %3…")
                    .arg(length)
                    .arg(PATH_MAX - 1)
                    .arg(QDir::toNativeSeparators(DataPath.left(shown)));
        return false;
    }
    IidaSessionPtr session = Mgr.SessionOpen(SessionName);
    if (!session) {
        Error = Mgr.GetLastErrorText();
        return false;
    }
    // The absolute form gives one spelling for a folder however it was entered, which the
    // comparison of alias paths in OpenAlias relies on.
    const QString root = QDir(DataPath).absolutePath();
    if (!MakeOwnerFolder(root, Error))
        return false;
    const struct
    {
        const QString& Alias;
        const char* Folder;
        const char* What;
    } dbs[] = {{cAppServerCfgDb, "cfg", "Úložiště uživatelů a jejich nastavení"},
               {cAppServerGrfDb, "grf", "Úložiště grafických dat"},
               {cAppServerAppDb, "app", "Úložiště hodnot serveru"}};
    for (const auto& d : dbs) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(d.Folder);
        // Has to run before OpenAlias, which would take the empty file for a new store without a
        // word.
        ReportEmptyStore(folder, QString::fromUtf8(d.What));
        const QString store = folder + QLatin1Char('/') + EngineStoreFileName;
        // Taken after ReportEmptyStore and before OpenAlias: an empty file that was just removed
        // counts as not existing, and a file that OpenAlias makes is not mistaken for an older
        // one. The value chooses the error text and decides whether a leftover empty file may be
        // deleted.
        const bool existed = QFileInfo::exists(store);
        if (!OpenAlias(*session, d.Alias, folder, existed, Error)) {
            // A store that this start made and could not write into (a full
            // disk) held nothing: the next start makes it as new, instead of
            // telling the user that its data were lost.
            if (!existed && QFileInfo(store).size() == 0)
                QFile::remove(store);
            return false;
        }
    }
    QString password;
    bool random = false;
    if (!AppServerProvisionTables(Mgr, SessionName, password, random, Error))
        return false;
    // The password is not empty only when this run created the account, and the tables are already
    // committed by now. For a password from the environment the notifier gets the login name with
    // an empty text, so the password itself is not repeated.
    if (!password.isEmpty() && Notifier)
        Notifier(cAdminLoginName, random ? password : QString());
    password.fill(QLatin1Char('\0'));
    return true;
}

// Expects the aliases of the configuration and application databases to exist already. On success,
// an empty Password means that the administrator was there before; otherwise the caller holds the
// readable password and has to overwrite it after use.
bool AppServerProvisionTables(IidaManager& Mgr, const QString& SessionName, QString& Password, bool& Random,
                              QString& Error)
{
    // Both results are reset first, since EnsureAdmin leaves them untouched when it finds the
    // account; a value left by the caller would look like a newly made password.
    Password.clear();
    Random = false;
    IidaSessionPtr session = Mgr.SessionOpen(SessionName);
    IidaDatabasePtr cfg = session ? session->DatabaseOpen(cAppServerCfgDb) : nullptr;
    if (!cfg) {
        Error = session ? session->GetLastErrorText() : Mgr.GetLastErrorText();
        return false;
    }
    // The application variables start empty.
    if (const IidaTablePtr vars = OpenAppVars(Mgr, SessionName, Error))
        vars->Close();
    else
        return false;
    // Covers only the configuration database. The variables' table was made before this and
    // outside its transaction, so it stays even if this call fails, and the next run simply opens
    // it.
    return ProvisionCfg(*cfg, Password, Random, Error);
}

// Gives one "Name=Value" text for each variable, in the order of the Name index. An empty table is
// a success with an empty list.
bool AppServerReadAppVars(IidaManager& Mgr, const QString& Session, QStringList& Vars, QString& Error)
{
    Vars.clear();
    const IidaTablePtr t = OpenAppVars(Mgr, Session, Error);
    if (!t)
        return false;
    // Values are texts of any length: read with them.
    t->SetActiveIndex(QStringLiteral("Name"));
    bool read = true;
    if (t->GetRecordCount() > 0) {
        TTableRecord rec(t);
        // The first record that cannot be read ends the loop. Vars then holds the variables read
        // up to that point, so the list counts as complete only when the function returns true.
        for (bool more = t->First(); more && read; more = t->Next()) {
            read = t->RecordRead(rec.Data(), true);
            if (read)
                Vars << rec.Get(QStringLiteral("Name")).toString() + QLatin1Char('=')
                            + rec.Get(QStringLiteral("Value")).toString();
        }
    }
    if (!read)
        Error = t->GetLastErrorText();
    t->Close();
    return read;
}

// Splits at the first "=", so "a=b=c" gives the name "a" and the value "b=c". "a=" gives an empty
// value, which AppServerWriteAppVar takes as a removal. Both "=x" (position 0) and "x" (position
// -1) are refused, having no name or no separator.
bool AppServerSplitVariable(const QString& Argument, QString& Name, QString& Value, QString& Error)
{
    const qsizetype at = Argument.indexOf(QLatin1Char('='));
    if (at <= 0) {
        Error = QStringLiteral("Neplatná proměnná aplikace „%1“: očekává se jméno=hodnota").arg(Argument);
        return false;
    }
    Name = Argument.left(at);
    Value = Argument.mid(at + 1);
    return true;
}

// Adds, changes or, with an empty Value, removes a variable. A Value may contain "=", because the
// first one in the joined text ends the name; a ";" would cut the list of variables apart and is
// refused in both.
bool AppServerWriteAppVar(IidaManager& Mgr, const QString& Session, const QString& Name, const QString& Value,
                          QString& Error)
{
    // The record joins name and value by "=" and the variables by ";".
    if (Name.isEmpty() || Name.contains(QLatin1Char('=')) || Name.contains(QLatin1Char(';'))
        || Value.contains(QLatin1Char(';'))) {
        Error = QStringLiteral("Neplatný název nebo hodnota proměnné aplikace: %1").arg(Name);
        return false;
    }
    const IidaTablePtr t = OpenAppVars(Mgr, Session, Error);
    if (!t)
        return false;
    t->SetActiveIndex(QStringLiteral("Name"));
    TTableRecord rec(t);
    const bool exists = t->RecordFindF({Name}, rec.Data(), true);
    bool written;
    if (Value.isEmpty()) {
        // RecordDelete acts on the record that RecordFindF has just found. Removing a variable
        // that does not exist counts as done.
        written = !exists || t->RecordDelete();
    } else if (exists) {
        // The name is written again because the search ignores letter case: if "Mapa" is stored
        // and "MAPA" is set, the one record remains and now bears the name "MAPA".
        rec.Set(QStringLiteral("Name"), Name);
        rec.Set(QStringLiteral("Value"), Value);
        written = t->RecordModify(rec.Data(), true);
    } else {
        TTableRecord n(t);
        n.Set(QStringLiteral("Name"), Name);
        n.Set(QStringLiteral("Value"), Value);
        written = t->RecordAdd(n.Data());
    }
    if (!written)
        Error = t->GetLastErrorText();
    t->Close();
    return written;
}

// An empty result means that the password is accepted; otherwise it is the text to show. The
// number passed to LoginRuleAnswer is the required length for a password that is too short, and 1
// for the other rules.
QString NewPasswordRuleBroken(const QString& NewPassword, int MinLength, const QString& CurrentHash)
{
    const TLoginRule rule = NewPasswordRule(NewPassword, MinLength, CurrentHash, {});
    return rule == TLoginRule::Accepted ? QString() : LoginRuleAnswer(rule, rule == TLoginRule::TooShort ? MinLength : 1).Text;
}

// Needs AppServerProvisionTables to have run: the users' and groups' tables are opened here
// without a layout, so they are not created, while the information table brings its own
// definition.
bool AppServerProvisionUserInfo(IidaManager& Mgr, const QString& Session, uint32_t ServerId, double EnrollDate,
                                QString& Error)
{
    const uint32_t o = cAppServerOwner;
    const QString& a = cAppServerAppName;
    IidaTablePtr info = Mgr.TableOpen(Session, cAppServerCfgDb, cUsersInfoTable, QString(), UsersInfoFields(),
                                      UsersInfoIndices(), UsersInfoTableInfo(o, a), UsersInfoOpenOptions(), nullptr,
                                      nullptr);
    IidaTablePtr users = Mgr.TableOpen(Session, cAppServerCfgDb, cUsersTable, QString());
    IidaTablePtr groups = Mgr.TableOpen(Session, cAppServerCfgDb, cGroupsTable, QString());
    if (!info || !users || !groups) {
        Error = QStringLiteral("Tabulku %1 nelze otevřít: %2").arg(cUsersInfoTable, Mgr.GetLastErrorText());
        return false;
    }
    const double now = Now();
    bool ok = true;
    // Adds the record when the table has none of that kind and identifier:
    // what the administration wrote stays.
    const auto add = [&](TUserInfoKind Kind, uint32_t Id, const QString& Name, const QString& Description,
                         const QString& AppName, uint32_t Owner, double Created) {
        // An identifier of 0 stands for no record, so for example a ServerId of 0 adds no server
        // entry.
        if (!ok || Id == 0)
            return;
        info->SetActiveIndex(QStringLiteral("ID"));
        TTableRecord r(info);
        // The key is the pair of kind and identifier, so equal numbers of different kinds do not
        // clash: the first administrator of a new folder is user 1, and the owner is also 1, yet
        // both get a record.
        if (info->RecordFindF({uint32_t(Kind), Id}, r.Data(), false))
            return;
        TTableRecord n(info);
        n.Set(QStringLiteral("Kind"), uint32_t(Kind));
        n.Set(QStringLiteral("ID"), Id);
        n.Set(QStringLiteral("Name"), Name);
        n.Set(QStringLiteral("Description"), Description);
        n.Set(QStringLiteral("Server"), ServerId);
        n.Set(QStringLiteral("Owner"), Owner);
        n.Set(QStringLiteral("AppName"), AppName);
        n.Set(QStringLiteral("CreateTime"), Created);
        n.Set(QStringLiteral("UpdateTime"), now);
        ok = info->RecordAdd(n.Data());
    };
    ok = ReadInIndexOrder(users, QStringLiteral("UserID"), [&](TTableRecord& u) {
        TUserName name;
        name.Prefix = u.Get(QStringLiteral("NamePrefix")).toString();
        name.First = u.Get(QStringLiteral("FirstName")).toString();
        name.Last = u.Get(QStringLiteral("LastName")).toString();
        name.Suffix = u.Get(QStringLiteral("NameSuffix")).toString();
        const QString full = name.FullName();
        // A user without any part of a name, as opposed to a login name, is listed under the login
        // name, so the entry is not blank.
        add(uikUser, u.Get(QStringLiteral("UserID")).toUInt(),
            full.isEmpty() ? u.Get(QStringLiteral("LoginName")).toString() : full,
            u.Get(QStringLiteral("Description")).toString(), a, o, u.Get(QStringLiteral("CreationDate")).toDouble());
    }) && ok;
    ok = ok && ReadInIndexOrder(groups, QStringLiteral("GroupID"), [&](TTableRecord& g) {
        add(uikGroup, g.Get(QStringLiteral("GroupID")).toUInt(), g.Get(QStringLiteral("Name")).toString(),
            g.Get(QStringLiteral("Description")).toString(), a, o, g.Get(QStringLiteral("CreationDate")).toDouble());
    });
    // The server's creation time is the EnrollDate handed in, not the time of this start; only
    // UpdateTime takes the present time. The owner's entry is the top one and has neither an owner
    // of its own nor a creation time.
    add(uikServer, ServerId, cAppServerAppName, QString(), QString(), o, EnrollDate);
    add(uikOwner, o, cAppServerAppName, QString(), QString(), 0, 0);
    if (!ok)
        Error = QStringLiteral("Tabulku %1 nelze zapsat: %2").arg(cUsersInfoTable, info->GetLastErrorText());
    for (const IidaTablePtr& t : {info, users, groups})
        t->Close();
    return ok;
}
