/*
 * Turns the raw records of the users' table into TUserRec and back, and finds, lists, changes and
 * upgrades them. A look-up takes a work scope, checks FTable, switches the index and reads into a
 * buffer; the end of the scope sets an index again. Changes of a login or password state ask
 * Accounts first: where the server keeps accounts of its own, it acts on the account, and
 * RecordWrite leaves a note in FPasswordStateSet for the password step that follows.
 * StoredProcedure makes the display text from stored values. BeforeRestructure and
 * TableRestructured work as a pair and hand long names over in FQuery2_7.
 */
#include "kernel/users/UsersFile.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/ida/IdaDataSource.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/base/PasswordHash.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersColumns.h"
#include "kernel/users/ServerMakers.h"
#include "kernel/users/UsersTables.h"
#include "platform/engine/SqlLiterals.h"


// StoredProcedure indexes this array by the number of a TAppPlatform, so the order is part of the
// meaning: a moved caption would label another platform. An entry missing at the end would compile
// and show as an empty name.
const std::array<QString, AppPlatformCount> AppPlatformCaptions = {
    QStringLiteral("mapa"),    QStringLiteral("i-mapa"), QStringLiteral("přenosný"),
    QStringLiteral("nástroj"), QStringLiteral("sdílení"), QStringLiteral("servisní")};

// Empty until someone installs a question. TableRestructured tests it before the call, since
// calling an empty std::function throws.
std::function<bool()> UsersNameOrderQuestion;

using namespace userscolumns;

namespace {

// The largest 32-bit value, 2^32 - 1. With 0 as the lower bound it makes a range that takes in
// every possible identifier.
constexpr uint32_t MaxUserID = 4294967295u;
// The upgrade's statements may wait for a busy database this long (ms).
constexpr int UpgradeTimeout = 60000;
// The width of the last and first names since version 2.7.
constexpr int NameWidth = 20;

const QString cApplicSession = QStringLiteral("applic");
// Serves both as the name of the index and as the name of the column: NameExists,
// FindByPersonalNumber and StoredProcedure pass it to GetTrueValue to read the identifier out of a
// record.
const QString IndexUserID = QStringLiteral("UserID");
const QString IndexLoginName = QStringLiteral("LoginName");
const QString IndexLastName = QStringLiteral("LastName");
const QString IndexPersonalNumber = QStringLiteral("PersonalNumber");
const QString FHPassword = QStringLiteral("HPassword");
const QString FPasswordHistory = QStringLiteral("PasswordHistory");

// Null without a Map, so callers test the result before each use and fall back to an empty or zero
// display value.
ISysAdminMgrPtr SysAdmin()
{
    return Map ? Map->GetSysAdmin() : nullptr;
}

// The configuration database and the table information of the registry's
// server client; empty owner and name without one.
QString CfgDbName()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetCfgDbName() : QString();
}

TidaTableInfo CurrentTableInfo()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? UsersTableInfo(asc->GetAppOwner(), asc->GetAppName()) : UsersTableInfo(0, QString());
}

// The one registry behind RegisterUserAccounts and UserAccountsOf. As a static inside a function
// it is built at the first call, so a registration made during the start-up of another source file
// finds it ready.
TServerMakers<IUserAccounts>& AccountMakers()
{
    static TServerMakers<IUserAccounts> makers;
    return makers;
}

} // namespace

void RegisterUserAccounts(const QString& ServerAddress, TUserAccountsMaker Maker)
{
    AccountMakers().Register(ServerAddress, std::move(Maker));
}

IUserAccountsPtr UserAccountsOf(const QString& ServerAddress, int32_t Cid)
{
    return AccountMakers().Find(ServerAddress, Cid);
}

QString PasswordHash(uint32_t UserID, const QString& Password)
{
    (void)UserID;
    return PasswordHashMake(Password);
}

// The number comes from the same function as a group's, so equal owner, application and name give
// equal numbers for a user and a group. It is a hash and nothing here looks for a collision:
// RecordWrite modifies the record that already has the identifier, so a caller adding a user has
// to ask RecordExists first.
uint32_t MakeUserID(uint32_t AppOwner, const QString& AppName, const QString& LoginName)
{
    return MakeGroupID(AppOwner, AppName, LoginName);
}

// Built once and then shared by reference. The calculated columns have no stored value behind
// them; StoredProcedure recognises them by these names, so a renamed column has to be renamed
// there too.
const TidaFields& UsersFileFields()
{
    static const TidaFields f = [] {
        TidaFields all;
        all.append(Calc("ActiveUser", idaBoolean, "Aktivní uživatel"));
        for (const TidaField& d : UsersFields()) {
            // The two calculated columns are placed just before Administrator, and the place is
            // found by name, so it follows that column if the stored fields are reordered.
            if (d.Name == QLatin1String("Administrator")) {
                all.append(Calc("IsMember", idaAnsiString, "Členství ve skupině"));
                all.append(Calc("IndividualRights", idaWord32, "Individuální práva"));
            }
            all.append(d);
        }
        all.append(Calc("Select", idaBoolean, "Výběr"));
        all.append(Calc("FullName", idaAnsiString, "Celé jméno"));
        return all;
    }();
    return f;
}

// The browser's settings for each column, tied to the columns by name. HPassword and
// PasswordHistory are set to wvNever here, in addition to being concealed in AfterOpen and blanked
// in StoredProcedure.
const TWizardFields& UsersWizards()
{
    static const TWizardFields w = {
        W("ActiveUser", wvShow, 21, wtUnchanged, "", false, waCenter, 2),
        W("UserID", wvNever, 0, wtUnchanged, "", false, waDefault, 0, true),
        W("LoginName", wvShow, 105, wtUnchanged, "LoginName", true, waDefault, 3),
        W("HPassword", wvNever, 0, wtUnchanged, "", false, waDefault, 0, true),
        W("NamePrefix", wvShow, 70),
        W("FirstName", wvShow, 100, wtUnchanged, "FirstName"),
        W("LastName", wvShow, 100, wtUnchanged, "LastName", true),
        W("NameSuffix", wvShow, 70),
        W("PersonalNumber", wvShow, 75, wtUnchanged, "PersonalNumber"),
        W("Description", wvShow, 150),
        W("DepartmentNumber", wvHide, 80),
        W("DepartmentName", wvHide, 150),
        W("Phone", wvHide, 100),
        W("Email", wvHide, 130),
        W("IsMember", wvHide, 21),
        W("IndividualRights", wvHide, 21),
        W("Administrator", wvHide, 0),
        W("SystemLogin", wvHide, 0),
        W("ForcedPasswordLength", wvHide, 0),
        W("PasswordsCount", wvHide, 0),
        W("ChangePassword", wvHide, 0),
        W("DaysCount", wvHide, 0),
        W("AccountLocks", wvHide, 95, wtItems, "", false, waLeftJustify, 0, false,
          QStringLiteral("\"0=Dočasná blokace\",\"1=Stálá blokace\"")),
        W("LockTime", wvHide, 0),
        W("WrongLoginCount", wvHide, 0),
        W("LastLoginTime", wvHide, 130),
        W("MapPlatforms", wvHide, 125, wtSet, "", false, waLeftJustify, 0, false,
          QStringLiteral("\"0=GIS\",\"1=WEB\"")),
        W("PasswordHistory", wvNever, 0, wtUnchanged, "", false, waDefault, 0, true),
        W("CreationDate", wvHide, 130, wtCreationTime, "", false, waDefault, 0, false, QString(), agInterval),
        W("CreationUser", wvHide, 110, wtCreationUser, "", false, waLeftJustify),
        W("LastUpdate", wvHide, 130, wtUpdateTime, "", false, waDefault, 0, false, QString(), agInterval),
        W("UpdateUser", wvHide, 110, wtUpdateUser, "", false, waLeftJustify),
        W("Select", wvNever, 20, wtSelect, "", false, waDefault, 1, true),
        W("FullName", wvShow, 200, wtUnchanged, "", false, waDefault, 4, true),
    };
    return w;
}

TidaTableOpenOptions UsersOpenOptions()
{
    return IdaTableChecks({ooCanRestructure, ooTestApp});
}

// ---------------------------------------------------------------- creation

IUsersFilePtr TUsersFile::Attatch()
{
    // Map and its database manager are dereferenced right below, so this check has to come first.
    if (!CheckMapInterfaces(QStringLiteral("TUsersFile.Attach"), cmiIda))
        return nullptr;
    // Uses the session named by cApplicSession, while Open takes the manager's default session.
    return TIdaFile::Attach<TUsersFile>(Map->GetIda()->GetSession(cApplicSession), CfgDbName(), cUsersTable,
                                        QString(), UsersFileFields(), UsersIndices(), CurrentTableInfo(),
                                        UsersOpenOptions());
}

IUsersFilePtr TUsersFile::Attach(const IidaSessionPtr& Session, const QString& Database, uint32_t Owner,
                                 const QString& AppName)
{
    return TIdaFile::Attach<TUsersFile>(Session, Database, cUsersTable, QString(), UsersFileFields(), UsersIndices(),
                                        UsersTableInfo(Owner, AppName), UsersOpenOptions());
}

IUsersFilePtr TUsersFile::Open(bool ShowMsg)
{
    TIdaError error;
    IUsersFilePtr file = Open(cUsersTable, UsersOpenOptions(), error);
    if (!file && ShowMsg)
        MessageOpenTableError(CfgDbName(), cUsersTable, error);
    return file;
}

IUsersFilePtr TUsersFile::Open(const QString& aTableName, TidaTableOpenOptions aOpenOptions, TIdaError& aError)
{
    // Set before the check, so that the early return also leaves a reason with the caller.
    aError = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TUsersFile.Open"), cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return TIdaFile::Open<TUsersFile>(ida->GetSession(ida->GetDefaultSession()), CfgDbName(), aTableName, QString(),
                                      UsersFileFields(), UsersIndices(), CurrentTableInfo(), aOpenOptions, aError);
}

void TUsersFile::AfterOpen()
{
    // The password form and the history are the server's: no read through
    // this table's cursor gives them.
    auto* source = dynamic_cast<TidaDataSource*>(FTable.get());
    if (!source) {
        // The table is closed before the throw, so a source that cannot conceal the two password
        // fields does not stay open with them readable.
        Close();
        throw EidaException(idaNotSupported);
    }
    source->SetConcealedFields({FHPassword, FPasswordHistory});
}

// ---------------------------------------------------------------- record memory

void TUsersFile::RecToRecord(const TUserRec& Rec, void* Record) const
{
    // Dereferenced without a test: the callers check FTable first. Only the columns named below
    // are set, so a buffer filled from a stored record keeps its HPassword and PasswordHistory,
    // and that is how a modify preserves them.
    IidaDataSource& t = *FTable;
    const TCommonRec& c = Rec.Common;
    const TPropertiesRec& p = c.Properties;
    auto set = [&](const char* Field, const QVariant& Value) { t.SetValue(Record, QLatin1String(Field), Value); };
    set("UserID", QVariant::fromValue(c.UserID));
    set("LoginName", c.LoginName);
    set("NamePrefix", c.Name.Prefix);
    set("FirstName", c.Name.First);
    set("LastName", c.Name.Last);
    set("NameSuffix", c.Name.Suffix);
    set("PersonalNumber", QVariant::fromValue(c.PersonalNumber));
    set("Description", c.Description);
    set("DepartmentNumber", QVariant::fromValue(uint(c.Department.Number)));
    set("DepartmentName", c.Department.Name);
    set("Phone", c.Contact.Phone);
    set("Email", c.Contact.Email);
    set("Administrator", p.Administrator);
    set("SystemLogin", p.SystemLogin);
    set("ForcedPasswordLength", uint(p.ForcedPasswordLength));
    set("PasswordsCount", uint(p.PasswordsCount));
    set("ChangePassword", p.ChangePassword);
    set("DaysCount", uint(p.DaysCount));
    set("AccountLocks", uint(p.AccountLock ? 1 : 0));
    set("LockTime", p.LastChangePassword);
    set("WrongLoginCount", uint(p.WrongLoginCount));
    set("LastLoginTime", p.LastLoginTime);
    set("MapPlatforms", uint(p.AppPlatforms.ToMask()));
    set("CreationDate", Rec.History.CreationTime);
    set("CreationUser", QVariant::fromValue(Rec.History.CreationUser));
    set("LastUpdate", Rec.History.UpdateTime);
    set("UpdateUser", QVariant::fromValue(Rec.History.UpdateUser));
}

void TUsersFile::RecordToRec(const void* Record, TUserRec& Rec) const
{
    IidaDataSource& t = *FTable;
    // The stored value is needed here and not the display text: for a locked account
    // StoredProcedure shows "Ano", and toUInt() of that would give 0, which means unlocked.
    auto get = [&](const char* Field) { return t.GetTrueValue(Record, QLatin1String(Field)); };
    // Starts from a default record, so nothing of an earlier user survives in a reused Rec.
    Rec = TUserRec();
    TCommonRec& c = Rec.Common;
    TPropertiesRec& p = c.Properties;
    c.UserID = get("UserID").toUInt();
    c.LoginName = get("LoginName").toString();
    c.Name.Prefix = get("NamePrefix").toString();
    c.Name.First = get("FirstName").toString();
    c.Name.Last = get("LastName").toString();
    c.Name.Suffix = get("NameSuffix").toString();
    c.PersonalNumber = get("PersonalNumber").toUInt();
    c.Description = get("Description").toString();
    c.Department.Number = uint16_t(get("DepartmentNumber").toUInt());
    c.Department.Name = get("DepartmentName").toString();
    c.Contact.Phone = get("Phone").toString();
    c.Contact.Email = get("Email").toString();
    p.Administrator = get("Administrator").toBool();
    p.SystemLogin = get("SystemLogin").toBool();
    p.ForcedPasswordLength = uint8_t(get("ForcedPasswordLength").toUInt());
    p.PasswordsCount = uint16_t(get("PasswordsCount").toUInt());
    p.ChangePassword = get("ChangePassword").toBool();
    p.DaysCount = uint16_t(get("DaysCount").toUInt());
    // Any code other than 0 counts as locked, and RecToRecord writes it back as 1.
    p.AccountLock = get("AccountLocks").toUInt() != 0;
    // The column LockTime carries LastChangePassword, here and in RecToRecord alike. Both sides
    // have to change together.
    p.LastChangePassword = get("LockTime").toDouble();
    p.WrongLoginCount = uint8_t(get("WrongLoginCount").toUInt());
    p.LastLoginTime = get("LastLoginTime").toDouble();
    p.AppPlatforms = TAppPlatforms::FromMask(get("MapPlatforms").toUInt());
    Rec.History.CreationTime = get("CreationDate").toDouble();
    Rec.History.CreationUser = get("CreationUser").toUInt();
    Rec.History.UpdateTime = get("LastUpdate").toDouble();
    Rec.History.UpdateUser = get("UpdateUser").toUInt();
}

// ---------------------------------------------------------------- records

void TUsersFile::TPutIndexBack::operator()() const
{
    // The table may be gone by the time the scope ends; then there is nothing to put back.
    if (!File->FTable)
        return;
    // The range goes first, while the index it was applied on is still the active one; only then
    // is the earlier index set again.
    if (ClearRange)
        File->FTable->RangeClear();
    // An empty Index means that none was noted when the scope began, and the current one then
    // stays. The comparison spares a needless switch.
    if (!Index.isEmpty() && File->FTable->GetActiveIndex() != Index)
        File->FTable->SetActiveIndex(Index);
}

// The active index is noted before Work is entered, because the argument is evaluated before the
// call. Scopes may nest, as when RecordWrite of a raw record calls the typed one: each puts back
// the index it found itself. The result has to be kept in a variable, or the scope would end at
// once.
TIdaFile::TWorkScope<TUsersFile::TPutIndexBack> TUsersFile::WorkKeepingIndex(bool ClearRange)
{
    return Work(TPutIndexBack{this, FTable ? FTable->GetActiveIndex() : QString(), ClearRange});
}

bool TUsersFile::ReadBy(const QString& Index, const QVariant& Key, TUserRec& Rec)
{
    // Work may still leave FTable null, so every method that takes the scope tests the pointer
    // afterwards.
    const auto work = WorkKeepingIndex();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF({Key}, rec.Data(), false))
        return false;
    RecordToRec(rec.Data(), Rec);
    return true;
}

bool TUsersFile::RecordRead(uint32_t UserID, TUserRec& Rec)
{
    // Emptied before the search, so a false result leaves a default record and not the caller's
    // old data.
    Rec = TUserRec();
    return ReadBy(IndexUserID, QVariant::fromValue(UserID), Rec);
}

bool TUsersFile::RecordRead(const QString& LoginName, TUserRec& Rec)
{
    Rec = TUserRec();
    return ReadBy(IndexLoginName, LoginName, Rec);
}

// Leaves the UserID index active and the cursor on the found record, which RecordModify and
// RecordDelete then act on. It restores nothing itself, so the caller has to hold a
// WorkKeepingIndex scope. WithBlobs has to be true when the record is to be written back.
bool TUsersFile::FindStored(uint32_t UserID, void* Rec, bool WithBlobs)
{
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexUserID);
    return FTable->RecordFindF({QVariant::fromValue(UserID)}, Rec, WithBlobs);
}

// Clears the last refusal at each call, so GetLastErrorStr does not report an old server message
// after a later failure of the table. Null means that the users' table alone holds everything.
IUserAccountsPtr TUsersFile::Accounts()
{
    FAccountsError.clear();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? UserAccountsOf(asc->ServerAddress(), asc->OwnCID()) : nullptr;
}

QString TUsersFile::GetLastErrorStr() const
{
    return FAccountsError.isEmpty() ? TIdaFile::GetLastErrorStr() : FAccountsError;
}

// A note is good for one question. Example: RecordWrite made user 7 with SystemLogin false and
// noted 7 as false. PasswordReset asks with System false, gets true and skips the server. Had
// PasswordRemove asked with true, the answer would be false, the note would be gone all the same,
// and the server would be called.
bool TUsersFile::PasswordStateDone(uint32_t UserID, bool System)
{
    const auto it = FPasswordStateSet.constFind(UserID);
    if (it == FPasswordStateSet.cend())
        return false;
    const bool done = *it == System;
    FPasswordStateSet.erase(it);
    return done;
}

QString TUsersFile::StoredLogin(uint32_t UserID)
{
    // The buffer is built on FTable, so the caller has to have tested the table and to hold the
    // scope. An empty result also stands for a failed read.
    TidaRecordBuffer rec(FTable);
    if (!FindStored(UserID, rec.Data(), false))
        return QString();
    TUserRec r;
    RecordToRec(rec.Data(), r);
    return r.Common.LoginName;
}

bool TUsersFile::RecordWrite(const TUserRec& Rec)
{
    const auto work = WorkKeepingIndex();
    if (!FTable)
        return false;
    // A server with accounts of its own makes or renames the account and
    // its row together first; the rest of the record is written below.
    TUserRec written = Rec;
    // The server's steps come before any write to the table, so a refusal returns with the row
    // untouched by this method and with the server's text in FAccountsError.
    if (const IUserAccountsPtr accounts = Accounts()) {
        const QString stored = StoredLogin(Rec.Common.UserID);
        // No stored login is taken as a new user; a stored one that differs is taken as a rename.
        if (stored.isEmpty()) {
            if (!accounts->Add(Rec.Common.UserID, Rec.Common.LoginName, FAccountsError))
                return false;
            // The new account's password state is set now, before this
            // write takes the row in the caller's transaction: the server
            // sets it on a connection of its own, which would wait for that
            // transaction. The password step that follows finds it done.
            const bool system = Rec.Common.Properties.SystemLogin;
            if (!(system ? accounts->RemovePassword(Rec.Common.LoginName, FAccountsError)
                         : accounts->DeletePassword(Rec.Common.LoginName, FAccountsError)))
                return false;
            FPasswordStateSet.insert(Rec.Common.UserID, system);
            // The row has to agree with the state just set: an account with a deleted password
            // must set a new one, and one of the operating-system login must not be asked to.
            written.Common.Properties.ChangePassword = !system;
        } else if (stored != Rec.Common.LoginName) {
            // The comparison above minds upper and lower case, so a change of case alone is a
            // rename as well.
            if (!accounts->Rename(stored, Rec.Common.LoginName, FAccountsError))
                return false;
            // The server's password was salted with the old name: the
            // renamed user sets a new one at the next login.
            written.Common.Properties.ChangePassword = true;
        }
    }
    // The stored record is read whole, blobs included, so that a modify
    // writes the password form and the history back as they were.
    TidaRecordBuffer rec(FTable);
    // A row that the server has just made together with its account is found here too, so a new
    // user may take the modify branch.
    if (FindStored(Rec.Common.UserID, rec.Data(), true)) {
        RecToRecord(written, rec.Data());
        return FTable->RecordModify(rec.Data(), true);
    }
    TidaRecordBuffer added(FTable);
    // Reached when no row has the identifier. The password columns are not set, so the password
    // step has to follow before the user has a form.
    RecToRecord(Rec, added.Data());
    return FTable->RecordAdd(added.Data());
}

bool TUsersFile::RecordWrite(const void* Rec)
{
    const auto work = WorkKeepingIndex();
    if (!FTable || !Rec)
        return false;
    // The detour through TUserRec drops whatever the caller's buffer holds in the password
    // columns; the typed write keeps the stored ones.
    TUserRec r;
    RecordToRec(Rec, r);
    return RecordWrite(r);
}

bool TUsersFile::RecordDelete(uint32_t UserID)
{
    const auto work = WorkKeepingIndex();
    if (!FTable)
        return false;
    // The server removes the row together with the account, so the table's own delete is not
    // called on this path. The account is addressed by login, which therefore has to be read
    // before the row goes.
    if (const IUserAccountsPtr accounts = Accounts()) {
        const QString login = StoredLogin(UserID);
        return !login.isEmpty() && accounts->Remove(login, FAccountsError);
    }
    TidaRecordBuffer rec(FTable);
    // RecordDelete without an argument deletes the record under the cursor, so it may run only
    // after FindStored has succeeded.
    return FindStored(UserID, rec.Data(), false) && FTable->RecordDelete();
}

bool TUsersFile::RecordExists(uint32_t UserID)
{
    const auto work = WorkKeepingIndex();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexUserID);
    return FTable->SeekF({QVariant::fromValue(UserID)}, true);
}

bool TUsersFile::RecordExists(const QString& LoginName)
{
    const auto work = WorkKeepingIndex();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexLoginName);
    return FTable->SeekF({LoginName}, true);
}

bool TUsersFile::NameExists(const TUserName& aName, uint32_t& aUserID)
{
    aUserID = 0;
    const auto work = WorkKeepingIndex();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexLastName);
    TidaRecordBuffer rec(FTable);
    // The four values are the key of the LastName index in its order, last name first.
    if (!FTable->RecordFindF({aName.Last, aName.First, aName.Prefix, aName.Suffix}, rec.Data(), false))
        return false;
    aUserID = FTable->GetTrueValue(rec.Data(), IndexUserID).toUInt();
    return true;
}

bool TUsersFile::ReadAll(TUserRecArray& Recs)
{
    Recs.clear();
    // This method applies a range, so the scope is asked to clear it at the end; otherwise a list
    // sharing the table would stay limited.
    const auto work = WorkKeepingIndex(true);
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexUserID);
    if (!FTable->RangeApplyF({0u}, {MaxUserID}))
        return false;
    const int count = FTable->GetRecordCount();
    // A negative count is a failure to count and not an empty table; 0 goes on and gives true with
    // no records.
    if (count < 0)
        return false;
    const bool ok = ReadCountedRecords(count, [&](const void* Rec) {
        TUserRec r;
        RecordToRec(Rec, r);
        Recs.append(r);
    });
    // A read broken off half-way leaves no partial list, which could be mistaken for all the
    // users.
    if (!ok)
        Recs.clear();
    return ok;
}

bool TUsersFile::RecordsRead(TUserRecArray& Recs)
{
    return ReadAll(Recs);
}

// Answers 0 for an unknown login, so 0 cannot serve as the identifier of a real user.
uint32_t TUsersFile::GetUserID(const QString& LoginName)
{
    TUserRec r;
    return RecordRead(LoginName, r) ? r.Common.UserID : 0;
}

// Every accessor below reads the whole record and keeps one part, so a caller that needs several
// parts does better with one RecordRead. The type of Absent fixes T, and Pick's result is
// converted to it. The template is defined in this source file, so it can be used only here.
template <class T, class TPick>
T TUsersFile::ReadPart(uint32_t UserID, TPick Pick, T Absent)
{
    TUserRec r;
    return RecordRead(UserID, r) ? T(Pick(r)) : Absent;
}

QString TUsersFile::GetLoginName(uint32_t UserID)
{
    return ReadPart(UserID, [](const TUserRec& R) { return R.Common.LoginName; }, QString());
}

QString TUsersFile::GetUserFullName(uint32_t UserID)
{
    return ReadPart(UserID, [](const TUserRec& R) { return R.Common.Name.FullName(); }, QString());
}

TUserName TUsersFile::GetName(uint32_t UserID)
{
    return ReadPart(UserID, [](const TUserRec& R) { return R.Common.Name; }, TUserName());
}

int32_t TUsersFile::GetPersonalNumber(uint32_t UserID)
{
    // The unknown user gives -1 because 0 can be the personal number of an existing one.
    return ReadPart(UserID, [](const TUserRec& R) { return R.Common.PersonalNumber; }, int32_t(-1));
}

QString TUsersFile::GetDescription(uint32_t UserID)
{
    return ReadPart(UserID, [](const TUserRec& R) { return R.Common.Description; }, QString());
}

TUserDepartmentRec TUsersFile::GetDepartment(uint32_t UserID)
{
    return ReadPart(UserID, [](const TUserRec& R) { return R.Common.Department; }, TUserDepartmentRec());
}

TUserContactRec TUsersFile::GetContact(uint32_t UserID)
{
    return ReadPart(UserID, [](const TUserRec& R) { return R.Common.Contact; }, TUserContactRec());
}

TPropertiesRec TUsersFile::GetProperties(uint32_t UserID)
{
    return ReadPart(UserID, [](const TUserRec& R) { return R.Common.Properties; }, TPropertiesRec());
}

bool TUsersFile::GetUsers(QList<uint32_t>& UserIDArray)
{
    UserIDArray.clear();
    TUserRecArray recs;
    if (!ReadAll(recs))
        return false;
    for (const TUserRec& r : recs)
        UserIDArray.append(r.Common.UserID);
    return true;
}

// A failed read and an empty table look the same here; the overload with a bool result tells them
// apart.
QList<uint32_t> TUsersFile::GetUsers()
{
    QList<uint32_t> ids;
    GetUsers(ids);
    return ids;
}

bool TUsersFile::GetUsersList(QStringList* List)
{
    if (!List)
        return false;
    List->clear();
    const auto work = WorkKeepingIndex();
    if (!FTable)
        return false;
    const bool ok = ReadInIndexOrder(FTable, IndexLastName, [&](TTableRecord& Rec) {
        TUserRec r;
        RecordToRec(Rec.Data(), r);
        // A name may itself contain an equals sign, so the identifier is what follows the last
        // one.
        List->append(r.Common.Name.FullName() + u'=' + QString::number(r.Common.UserID));
    });
    if (!ok)
        List->clear();
    return ok;
}

int TUsersFile::GetUsersCount()
{
    const auto work = WorkKeepingIndex(true);
    if (!FTable)
        return 0;
    FTable->SetActiveIndex(IndexUserID);
    if (!FTable->RangeApplyF({0u}, {MaxUserID}))
        return -1;
    return FTable->GetRecordCount();
}

uint32_t TUsersFile::FindByPersonalNumber(int32_t PersonalNumber)
{
    const auto work = Work([this] {
        if (FTable)
            FTable->ActivatePrimaryIndex();
    });
    if (!FTable)
        return 0;
    FTable->SetActiveIndex(IndexPersonalNumber);
    TidaRecordBuffer rec(FTable);
    // The column is searched as unsigned, so the signed argument is converted first: -1 would be
    // looked up as 4294967295.
    if (!FTable->RecordFindF({QVariant::fromValue(uint32_t(PersonalNumber))}, rec.Data(), false))
        return 0;
    return FTable->GetTrueValue(rec.Data(), IndexUserID).toUInt();
}

// ---------------------------------------------------------------- password

bool TUsersFile::ModifyStored(uint32_t UserID, const std::function<void(void* Record)>& Change)
{
    const auto work = WorkKeepingIndex();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    if (!FindStored(UserID, rec.Data(), true))
        return false;
    Change(rec.Data());
    return FTable->RecordModify(rec.Data(), true);
}

bool TUsersFile::PasswordReset(uint32_t UserID)
{
    // The server keeps the passwords: no form of ours, its deleted one.
    if (const IUserAccountsPtr accounts = Accounts()) {
        if (PasswordStateDone(UserID, false))
            return true;
        // The scope is needed for StoredLogin, which switches the index. Without a table the login
        // stays empty and the result is false.
        const auto work = WorkKeepingIndex();
        const QString login = FTable ? StoredLogin(UserID) : QString();
        return !login.isEmpty() && accounts->DeletePassword(login, FAccountsError);
    }
    return ModifyStored(UserID, [&](void* Record) {
        FTable->SetValue(Record, FHPassword, PasswordHash(UserID, QString()));
        FTable->SetValue(Record, QStringLiteral("ChangePassword"), true);
    });
}

bool TUsersFile::PasswordRemove(uint32_t UserID)
{
    if (const IUserAccountsPtr accounts = Accounts()) {
        if (PasswordStateDone(UserID, true))
            return true;
        const auto work = WorkKeepingIndex();
        const QString login = FTable ? StoredLogin(UserID) : QString();
        return !login.isEmpty() && accounts->RemovePassword(login, FAccountsError);
    }
    // An empty form is stored here and not the hash of an empty password, which is what
    // PasswordReset stores. The two differ: the hash goes with a demand for a new password, the
    // empty form with none.
    return ModifyStored(UserID, [&](void* Record) {
        FTable->SetValue(Record, FHPassword, QString());
        FTable->SetValue(Record, QStringLiteral("ChangePassword"), false);
    });
}

bool TUsersFile::PasswordHistoryClear(uint32_t UserID)
{
    // The column is set to null, which PasswordHistoryExists then reads as no history. The
    // password form and ChangePassword stay as they are.
    return ModifyStored(UserID, [&](void* Record) { FTable->RecordNullField(Record, FPasswordHistory); });
}

bool TUsersFile::PasswordHistoryExists(uint32_t UserID)
{
    const auto work = WorkKeepingIndex();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    if (!FindStored(UserID, rec.Data(), true))
        return false;
    // The concealed value is looked at here, in the record's memory, and
    // only its emptiness leaves.
    const int i = FTable->FieldIndex(FPasswordHistory);
    const TidaFieldInfo& f = FTable->GetFieldsInfo()[i];
    // Read straight from the buffer at the field's offset, because AfterOpen has the data source
    // give this field out empty. The record has to be read with blobs for this.
    const QVariant v = GetIdaFieldValue(f.Def, static_cast<const char*>(rec.Data()) + f.LogOffset);
    const IStreamPtr history = v.value<IStreamPtr>();
    // A null stream and a stream without content both mean that there is no history.
    return history && !IdaStreamContent(history).isEmpty();
}

// ---------------------------------------------------------------- display values

uint32_t TUsersFile::ReadIndividualRights(uint32_t UserID)
{
    const ISysAdminMgrPtr sys = SysAdmin();
    const std::shared_ptr<IRightsMgr> rights = sys ? sys->Rights() : nullptr;
    IRightsObjectPtr obj;
    if (!rights || !rights->ObjectRead(UserID, rkUser, obj) || !obj)
        return 0;
    return obj->IndividualRights();
}

uint32_t TUsersFile::IndividualRightsCount(uint32_t UserID)
{
    for (const TIndividualRights& r : std::as_const(FIndividualRights))
        if (r.UserID == UserID)
            return r.Count;
    // The entry is added with 0 before the rights are read, so a request for the same user that
    // arrives during the read finds it and does not start another read. Zero is also a remembered
    // answer: a user without rights is not read again until UpdateIndividualRights.
    FIndividualRights.append(TIndividualRights{UserID, 0});
    const uint32_t count = ReadIndividualRights(UserID);
    FIndividualRights.last().Count = count;
    return count;
}

// Only users already in the cache are read anew. One that is not there needs nothing, since
// IndividualRightsCount reads it at its first display.
void TUsersFile::UpdateIndividualRights(uint32_t aUserID)
{
    for (TIndividualRights& r : FIndividualRights) {
        if (aUserID != 0 && r.UserID != aUserID)
            continue;
        r.Count = 0;
        r.Count = ReadIndividualRights(r.UserID);
        if (aUserID != 0)
            break;
    }
}

// Replaces Value for display, choosing by column name; a column not named here keeps the value it
// came with. Text goes in place of numbers, so code that needs the stored value has to use
// GetTrueValue.
void TUsersFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    // Comes before the test of the table and record, so the two fields are blanked even when
    // either is missing.
    if (Same(FieldName, "HPassword") || Same(FieldName, "PasswordHistory")) {
        Value = QVariant();
        return;
    }
    if (!FTable || !Rec)
        return;
    // A function and not a value, so the identifier is read only for the columns that need it.
    auto id = [&] { return FTable->GetTrueValue(Rec, IndexUserID).toUInt(); };
    if (Same(FieldName, "ActiveUser")) {
        const ISysAdminMgrPtr sys = SysAdmin();
        Value = sys && sys->ActiveUser() == id();
    } else if (Same(FieldName, "IsMember")) {
        QStringList names;
        QList<uint32_t> groups;
        if (const ISysAdminMgrPtr sys = SysAdmin(); sys && sys->ReadGroups(id(), groups))
            for (uint32_t g : std::as_const(groups))
                names << sys->GetGroupName(g);
        Value = names.join(QStringLiteral(", "));
    } else if (Same(FieldName, "IndividualRights")) {
        Value = QVariant::fromValue(IndividualRightsCount(id()));
    } else if (Same(FieldName, "AccountLocks")) {
        // Codes 0 and 1 become "Ne" and "Ano"; a higher one stays visible as its number.
        const uint lock = Value.toUInt();
        if (lock <= 1)
            Value = lock == 0 ? QStringLiteral("Ne") : QStringLiteral("Ano");
    } else if (Same(FieldName, "MapPlatforms")) {
        const TAppPlatforms set = TAppPlatforms::FromMask(Value.toUInt());
        QStringList names;
        for (int p = 0; p < AppPlatformCount; ++p)
            if (set.Contains(TAppPlatform(p)))
                names << AppPlatformCaptions[size_t(p)];
        Value = names.join(QStringLiteral(", "));
    } else if (Same(FieldName, "LastLoginTime")) {
        // A time of 0 means that the user has never logged in, and would otherwise be shown as a
        // date.
        if (Value.toDouble() == 0)
            Value = QStringLiteral("Dosud nepřihlášen");
    } else if (Same(FieldName, "CreationUser") || Same(FieldName, "UpdateUser")) {
        const ISysAdminMgrPtr sys = SysAdmin();
        Value = sys ? sys->GetUserName(Value.toUInt()) : QString();
    } else if (Same(FieldName, "FullName")) {
        TUserRec r;
        RecordToRec(Rec, r);
        Value = r.Common.Name.FullName();
    }
}

// ---------------------------------------------------------------- upgrade

bool TUsersFile::BeforeRestructure(const QString& SessionName, const QString& DatabaseName,
                                   const QString& TableName, const QString& Password, TVersion OldVersion)
{
    (void)Password;
    // Names left from an earlier upgrade attempt must not be written into this table.
    FQuery2_7.clear();
    // Up to 2.6 the whole name was one column of more than 20 characters,
    // which becomes the last name: the longer names are kept whole for the
    // split after the restructure and cut to fit before it.
    if (OldVersion.ToWord() > TVersion::Make(2, 6).ToWord() || !Map || !Map->GetIda())
        return true;
    const IidaManagerPtr ida = Map->GetIda();
    const QString table = SqlQuotedIdent(TableName);
    // The same condition chooses the names to keep and the names to cut, so the two statements
    // have to share it. A name of exactly 20 characters fits and is in neither.
    const QString longer = QStringLiteral(" WHERE CHAR_LENGTH(Name) > ") + QString::number(NameWidth);
    if (const IidaQueryPtr q = ida->ExecQuery(SessionName, DatabaseName, QString(),
                                              QStringLiteral("SELECT UserID, Name FROM ") + table + longer,
                                              UpgradeTimeout)) {
        TidaRecordBuffer rec(q);
        for (bool more = q->First(); more; more = q->Next())
            if (q->RecordRead(rec.Data(), false))
                FQuery2_7.append({q->GetTrueValue(rec.Data(), 0).toUInt(), q->GetTrueValue(rec.Data(), 1).toString()});
    } else {
        // A failed read is logged and the upgrade goes on, as the result is true in any case.
        WriteLogLine(mtErr, QStringLiteral("TUsersFile.BeforeRestructure: ") + ida->GetLastErrorText());
    }
    // The cut runs only when whole names have been kept. Example: "Maximiliana Novotná-Svobodová"
    // has 29 characters; it is kept whole in FQuery2_7 and becomes "Maximiliana Novotná-" in the
    // table.
    if (!FQuery2_7.isEmpty())
        ida->ExecQuery(SessionName, DatabaseName, QString(),
                       QStringLiteral("UPDATE ") + table + QStringLiteral(" SET Name = SUBSTRING(Name FROM 1 FOR ") +
                           QString::number(NameWidth) + u')' + longer,
                       UpgradeTimeout);
    return true;
}

void TUsersFile::TableRestructured(IidaTablePtr& Table)
{
    // The split serves the tables whose single name became the last name.
    if (!Table || Table->GetAuthenticVersion().ToWord() > TVersion::Make(2, 6).ToWord() || !Map || !Map->GetIda())
        return;
    // Asked only after the version test, so the user meets the question just for a table whose
    // names need the split.
    const bool firstLast = UsersNameOrderQuestion ? UsersNameOrderQuestion() : true;
    const IidaManagerPtr ida = Map->GetIda();
    const QString session = FSession ? FSession->GetName() : ida->GetDefaultSession();
    const QString table = SqlQuotedIdent(FTableName);
    auto exec = [&](const QString& Sql) {
        ida->ExecQuery(session, FDatabaseName, QString(), Sql, UpgradeTimeout);
        // Success is judged by the manager's last error, as an update gives no rows to look at.
        // KeepRepairPending leaves the repair open for another attempt.
        if (ida->GetLastError().Number != idaNone) {
            WriteLogLine(mtErr, QStringLiteral("TUsersFile.TableRestructured: ") + ida->GetLastErrorText());
            KeepRepairPending();
        }
    };
    // Only names with a blank and no first name yet: a repeated repair
    // leaves a split name as it is.
    const QString before = QStringLiteral("SUBSTRING(LastName FROM 1 FOR POSITION(' ' IN LastName) - 1)");
    // The split is at the first blank, and SQL positions start at 1. For "Jan Karel Novák"
    // POSITION gives 4: the part before is 3 characters from 1, "Jan", and the part after starts
    // at 5, "Karel Novák". With firstLast those are the first and last name, otherwise the other
    // way round. Both assignments of one UPDATE read the old LastName, so neither disturbs the
    // other.
    const QString after = QStringLiteral("SUBSTRING(LastName FROM POSITION(' ' IN LastName) + 1)");
    const QString which =
        QStringLiteral(" WHERE POSITION(' ' IN LastName) > 0 AND (FirstName IS NULL OR FirstName = '')");
    if (firstLast)
        exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET FirstName = ") + before +
             QStringLiteral(", LastName = ") + after + which);
    else
        exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET FirstName = ") + after +
             QStringLiteral(", LastName = ") + before + which);
    // The names cut before the restructure get their whole parts back.
    for (const auto& [id, name] : std::as_const(FQuery2_7)) {
        const int blank = name.indexOf(u' ');
        // A long name without a blank cannot be split and stays as its first 20 characters in
        // LastName.
        if (blank < 0)
            continue;
        const QString head = name.left(blank);
        // Each part is cut to the column width on its own, since one part of a long name can still
        // exceed 20 characters.
        const QString tail = name.mid(blank + 1).left(NameWidth);
        const QString first = firstLast ? head.left(NameWidth) : tail;
        const QString last = firstLast ? tail : head.left(NameWidth);
        exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET FirstName = ") + SqlQuotedStr(first) +
             QStringLiteral(", LastName = ") + SqlQuotedStr(last) + QStringLiteral(" WHERE UserID = ") +
             QString::number(id));
    }
    FQuery2_7.clear();
}
