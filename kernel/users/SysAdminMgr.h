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

class TSysAdminMgr : public ISysAdminMgr
{
public:
    // Session: the database manager's application session.
    TSysAdminMgr(const IidaManagerPtr& Ida, const IAscPtr& Asc, const QString& Session = QStringLiteral("applic"));
    ~TSysAdminMgr() override;

    uint32_t ActiveUser() override { return FActiveUser; }
    QString GetUserName(uint32_t UserID) override;
    // Read in the users table's index "LastName".
    bool GetUsersList(QList<QPair<QString, uint32_t>>& List) override;
    QString GetGroupName(uint32_t GroupID) override;
    TUserRec GetActiveUserRec() override { return FActiveUserRec; }
    IRightsMgrPtr Rights() override { return FRights; }
    const TRightsMgrPtr& RightsMgr() const { return FRights; }
    // Reads the user's record and starts listening for changed rights; the
    // rights themselves are read by DoRegisterRights. An unknown user leaves
    // nobody logged in.
    void Activate(uint32_t UserID) override;
    void Deactivate() override;

    // The groups of a user in ascending order; false when the membership
    // table cannot be read.
    bool ReadGroups(uint32_t UserID, QList<uint32_t>& GroupIDs) override;

    // The table files of the configuration database, all in the session of
    // the administration, so that one transaction of that database covers
    // writes through any of them; bound at first use, null without a
    // database manager or a server client.
    IUsersFilePtr UsersFile();
    IGroupsFilePtr GroupsFile();
    IMembershipFilePtr MembershipFile();
    // The configuration database in that session.
    IidaDatabasePtr CfgDatabase();

    const IAscPtr& Asc() const { return FAsc; }
    const IidaManagerPtr& Ida() const { return FIda; }
    const QString& Session() const { return FSession; }
    IidaTablePtr OpenTable(const QString& Table);

private:
    template <class TFile, class TPtr>
    TPtr& Attached(TPtr& File);

    IidaManagerPtr FIda;
    IAscPtr FAsc;
    QString FSession;
    uint32_t FActiveUser = 0;
    TUserRec FActiveUserRec;
    TRightsMgrPtr FRights;
    IUsersFilePtr FUsersFile;
    IGroupsFilePtr FGroupsFile;
    IMembershipFilePtr FMembershipFile;
};
using TSysAdminMgrPtr = std::shared_ptr<TSysAdminMgr>;
