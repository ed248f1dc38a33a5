#pragma once
// The system administration of the logged-in user and the rights manager.
// Both read the users, groups, membership and rights tables of the
// configuration database that the application-server client names, through
// the application session of the database manager.
//
// A right is held when the user's own stored set or the stored set of one of
// the user's groups grants it. A set that does not name a registered right
// gives its default: for a system group, the right's default group reached
// by that group (guests < users < administrators); for a user, the setting
// "AutoGainRights"; for any other group, nothing. The administrator's flag of
// an account grants nothing by itself.
#include "kernel/base/MapServices.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/RightsFile.h"
#include "kernel/users/UsersFile.h"
#include "kernel/users/UsersInfoFile.h"
#include "kernel/users/UsersLogFile.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

class TSysAdminMgr;

// The hook of DoRegisterRights that registers rights beside the services'.
using TOnRegisterRights = std::function<void(IRightsReg& Reg)>;

class TRightsMgr : public IRightsMgr, public IRightsReg
{
public:
    explicit TRightsMgr(TSysAdminMgr& SysAdmin);
    ~TRightsMgr() override;

    // The rights table, attached by Activate; null before and after.
    const IRightsFilePtr& RightsFile() const { return FFile; }
    // Every registered right with its caption and default group, in name order.
    IRegRightsObjectPtr RegRights() const { return FRegistry; }
    const TRegRightsObject& Registry() const { return *FRegistry; }
    // What a user's set gives a right that nothing was stored for. Writing
    // it stores "Ano" or "Ne" under the application's key value; sets read
    // afterwards use the new default, those already read stay.
    bool AutoGainRights() const { return FAutoGainRights; }
    void SetAutoGainRights(bool Value);

    // Refuses, with an error message, a right whose name and caption differ
    // in their depth; a name registered twice is in the registry twice.
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override;
    using IRightsReg::RegisterRight;
    // False, with a log line, before the rights are read, and, with an error
    // message, for a name that nobody registered; never raises.
    bool HasRight(const QString& RightName) override;
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return FUpdateTime; }

    // Empties the registry, lets OnRegister and then every service of the
    // thread's registry (the layer manager and the GUI registry passing it on
    // to their modules) fill it, sorts it once, then reads the logged-in
    // user's rights. Raises EMsg "Chyba inicializace práv!<br>Zpráva: ..."
    // when they cannot be read.
    void DoRegisterRights() override;
    TOnRegisterRights OnRegister;
    // Reads the rights of the logged-in user anew (UserID 0 or the user) and
    // tells the clients concerned: all of them for 0, the client of another
    // user. Raises EMsg when the user's set or groups cannot be read.
    void Update(uint32_t UserID);
    // At login: attaches the rights table, reads AutoGainRights and listens
    // for changed rights. At logout: stops listening and closes the table.
    void Activate();
    void Deactivate();
    // The registration of rights has completed since the last Activate.
    bool Initialized() const { return FInitialized; }
    // The default group of a registered right; sgGuests for another name.
    TSystemGroup GetGroup(const QString& RightName) const;

    // Right sets of the administration, each normalised: exactly the
    // registered rights in registry order, a stored value where the stored
    // set names the right, else the default of the set's kind.
    // ObjectRead of 0 gives the defaults; false for an identifier without a
    // stored set.
    bool ObjectRead(uint32_t ID, TRightKind Kind, IRightsObjectPtr& Obj) override;
    // Stamps Obj's update time (the server's) and updater (the logged-in
    // user), then stores a normalised copy; Obj keeps its own items.
    bool ObjectWrite(const IRightsObjectPtr& Obj);
    bool ObjectDelete(uint32_t ID);
    // Entry i belongs to IDs[i]; an identifier without a stored set gets the
    // defaults.
    bool ObjectsRead(const TCardinalDynArray& IDs, TRightKind Kind, TRightsArray& Objs);
    // Grants / withdraws one right in the stored sets of the users and
    // groups: all or nothing, in one transaction of the configuration
    // database. Other clients learn of it at the caller's next Update(0).
    bool AddJustification(const QString& RightAction, const TCardinalDynArray& Users, const TCardinalDynArray& Groups);
    bool DeleteJustification(const QString& RightAction, const TCardinalDynArray& Users,
                             const TCardinalDynArray& Groups);
    // The users / groups whose own stored set grants the right, in table
    // order (group rights of a user are not looked at).
    bool GetUsersJustification(const QString& RightAction, TCardinalDynArray& Users);
    bool GetGroupsJustification(const QString& RightAction, TCardinalDynArray& Groups);

private:
    // The set with the registered rights only, in registry order.
    void NormalizeRights(IRightsObjectPtr& Obj);
    bool DefaultRight(const IRightsObject& Set, TSystemGroup DefaultGroup) const;
    static void MergeRights(const IRightsObject& Group, IRightsObject& User);
    void RegisterServicesRights();
    void RightsUpdateReceived();
    bool SetJustification(const QString& RightAction, const TCardinalDynArray& Users, const TCardinalDynArray& Groups,
                          bool Value);
    bool GetJustification(const QString& RightAction, TRightKind Kind, TCardinalDynArray& IDs);
    [[noreturn]] void RaiseReadError(uint32_t ID, const IidaFilePtr& File, const QString& Table);

    TSysAdminMgr& FSysAdmin;
    IRightsFilePtr FFile;
    TRegRightsObjectPtr FRegistry = std::make_shared<TRegRightsObject>();
    // The effective rights of the logged-in user; null until read.
    IRightsObjectPtr FUserRights;
    bool FInitialized = false;
    TDateTime FUpdateTime = 0;
    bool FAutoGainRights = false;
};
using TRightsMgrPtr = std::shared_ptr<TRightsMgr>;

// The browser form's single choice over a data source: positioned at Rec's
// key, true with the chosen record in Rec (a buffer of the source's record
// size). The users' dialogs install it (InstallUsersBrowser); without it
// nothing can be chosen.
using TUsersBrowserSelect =
    std::function<bool(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards, const QString& BrowserName,
                       const QString& ConfigName, const QString& BrowserCaption, void* Rec)>;
extern TUsersBrowserSelect UsersBrowserSelect;

// The system administration: the tables of users, user information, users
// log, groups and membership of the logged-in user's session, his record,
// the names of users and groups as the shared user information knows them,
// and the exchange of that information with the server and with files.
class TSysAdminMgr : public ISysAdminMgr, public std::enable_shared_from_this<TSysAdminMgr>
{
public:
    // Session: the database manager's application session.
    TSysAdminMgr(const IidaManagerPtr& Ida, const IAscPtr& Asc, const QString& Session = QStringLiteral("applic"));
    ~TSysAdminMgr() override;

    // The logged-in user; 0 before the first Activate and when his record
    // could not be read. Deactivate keeps the last one.
    uint32_t ActiveUser() override { return FActiveUser.Common.UserID; }
    QString ActiveUserName() override { return FActiveUser.Common.Name.FullName(); }
    // Without the password form and the password history.
    TUserRec GetActiveUserRec() override { return FActiveUser; }
    TUserRec ActiveUserRec() { return FActiveUser; }
    // Rereads the logged-in user's record by his identifier; a record that
    // cannot be read leaves the one held.
    void UpdateActiveUser() override;

    // The entry of that kind and number of the shared user information; a
    // user absent there is looked for among the operators. Never fails: Id 0
    // gives the empty record, an unknown entry "neznámý " and its number.
    TUserInfoRec GetInfo(TUserInfoKind Kind, uint32_t Id) override;
    // Display names: the name of the shared user information, followed by
    // the owner's name in parentheses for another owner's user or group.
    QString GetUserName(uint32_t UserID) override;
    QString GetGroupName(uint32_t GroupID) override;
    // Read in the users table's index "LastName".
    bool GetUsersList(QList<QPair<QString, uint32_t>>& List) override;
    bool GetUserLogins(QList<QPair<uint32_t, QString>>& List) override;
    IRightsMgrPtr Rights() override { return FRights; }
    const TRightsMgrPtr& RightsMgr() const { return FRights; }
    // At login: attaches the users, user-information, users-log, groups and
    // membership tables, activates the rights manager and reads the user's
    // record; the rights themselves are read by DoRegisterRights. Shows
    // nothing: a table that cannot be attached stays null.
    void Activate(uint32_t UserID) override;
    // At logout: releases the tables in the same order, then deactivates the
    // rights manager. The user's record stays.
    void Deactivate() override;

    // The groups of a user in ascending order; false when the membership
    // table cannot be read or is not attached.
    bool ReadGroups(uint32_t UserID, QList<uint32_t>& GroupIDs) override;

    // Writes the local users and groups, this server and the owner into the
    // shared user information, each only when it differs there (name,
    // description, server, owner, application without regard to case,
    // creation time). An interruption keeps what was written.
    void UploadInfo() override;
    // The shared information record of one user, as UploadInfo writes it;
    // false when it cannot be written.
    bool StoreUserInfo(const TUserRec& User);
    // A user-info file: every record of the shared user information in its
    // primary order. False, with nothing written and an older file kept,
    // when the records cannot be read or the file cannot be saved.
    bool ExportInfoFile(const QString& FileName) override;
    // Reads a user-info file of version 2.0 into the shared user
    // information; an entry of an unknown kind or one that the table
    // refuses is passed over with a warning of the progress run. False, with
    // an error shown, for another file or version.
    bool ImportInfoFile(const QString& FileName) override;
    // The users list for a single choice, at UserID; true with the chosen
    // user's identifier in UserID, false (UserID kept) when cancelled or when
    // the users table cannot be opened.
    bool SelectUser(uint32_t& UserID) override;

    // The tables attached by Activate, all in the session of the
    // administration (the users log in the default session), so that one
    // transaction of the configuration database covers writes through any
    // of the first ones; null before Activate and after Deactivate.
    IUsersFilePtr UsersFile() const { return FUsersFile; }
    IUsersInfoFilePtr InfoFile() const { return FInfoFile; }
    IUsersLogFilePtr UsersLogFile() const { return FUsersLogFile; }
    IGroupsFilePtr GroupsFile() const { return FGroupsFile; }
    IMembershipFilePtr MembershipFile() const { return FMembershipFile; }
    // The configuration database in that session.
    IidaDatabasePtr CfgDatabase();

    const IAscPtr& Asc() const { return FAsc; }
    const IidaManagerPtr& Ida() const { return FIda; }
    const QString& Session() const { return FSession; }
    IidaTablePtr OpenTable(const QString& Table);

private:
    // Writes Rec unless the stored record of its kind and identifier equals
    // it; false when the write fails.
    bool StoreInfo(const TUserInfoRec& Rec);
    static TUserInfoRec UserInfo(const TUserInfoRec& Common, const TUserRec& User);
    // What every record of this server's users and groups shares.
    TUserInfoRec CommonInfo() const;
    QString DisplayName(TUserInfoKind Kind, uint32_t ID);
    QString ReadDisplayName(TUserInfoKind Kind, uint32_t ID);

    IidaManagerPtr FIda;
    IAscPtr FAsc;
    QString FSession;
    TUserRec FActiveUser;
    bool FActive = false;
    TRightsMgrPtr FRights;
    IUsersFilePtr FUsersFile;
    IUsersInfoFilePtr FInfoFile;
    IUsersLogFilePtr FUsersLogFile;
    IGroupsFilePtr FGroupsFile;
    IMembershipFilePtr FMembershipFile;
    // The names shown until the program's event loop next runs or this
    // program changes user information: a run that names the same users at
    // every record (the archive's entries of an import) asks for each once.
    // Another program's change is seen at the next turn of the loop.
    QHash<quint64, QString> FNamesKept;
    uint64_t FNamesKeptAt = 0;
    std::unique_ptr<QObject> FNamesTurn;
};
using TSysAdminMgrPtr = std::shared_ptr<TSysAdminMgr>;
