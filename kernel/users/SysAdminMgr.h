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
#include "kernel/users/RightsFile.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

class TSysAdminMgr;

class TRightsMgr : public IRightsMgr, public IRightsReg
{
public:
    explicit TRightsMgr(TSysAdminMgr& SysAdmin);
    ~TRightsMgr() override;

    // Refuses, with an error message, a right whose name and caption differ
    // in their depth; a name registered twice is in the registry twice.
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override;
    using IRightsReg::RegisterRight;
    // False, with a log line, before the rights are read, and, with an error
    // message, for a name that nobody registered.
    bool HasRight(const QString& RightName) override;
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return FUpdateTime; }

    // Empties the registry, lets OnRegister and then every service of the
    // thread's registry (the layer manager and the GUI registry passing it on
    // to their modules) fill it, then reads the logged-in user's rights. Raises EMsg "Chyba inicializace práv!<br>Zpráva: ..."
    // when they cannot be read.
    void DoRegisterRights() override;
    std::function<void(IRightsReg& Reg)> OnRegister;
    // Reads the rights of the logged-in user anew (UserID 0 or the user) and
    // tells the clients concerned: all of them for 0, the client of another
    // user. Raises EMsg when the user's set or groups cannot be read.
    void Update(uint32_t UserID);
    // Listens for changed rights / stops listening.
    void Activate();
    void Deactivate();
    bool Initialized() const { return FUserRights.has_value(); }
    // The default group of a registered right; sgGuests for another name.
    TSystemGroup GetGroup(const QString& RightName) const;
    // Every registered right with its caption and default group.
    const TRegRightsObject& Registry() const { return *FRegistry; }

private:
    // The stored set of a user or group; null when it has none or the rights
    // table cannot be read.
    IRightsObjectPtr ReadSet(uint32_t ID);
    IRightsFilePtr RightsFile();
    void RegisterServicesRights();
    [[noreturn]] void RaiseReadError(const QString& Caption, uint32_t ID, const QString& Table);

    TSysAdminMgr& FSysAdmin;
    TRegRightsObjectPtr FRegistry = std::make_shared<TRegRightsObject>();
    IRightsFilePtr FRightsFile;
    // Whether the user holds each right of the registry, in its order.
    std::optional<QList<bool>> FUserRights;
    TDateTime FUpdateTime = 0;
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

    const IAscPtr& Asc() const { return FAsc; }
    const IidaManagerPtr& Ida() const { return FIda; }
    const QString& Session() const { return FSession; }
    IidaTablePtr OpenTable(const QString& Table);

private:
    IidaManagerPtr FIda;
    IAscPtr FAsc;
    QString FSession;
    uint32_t FActiveUser = 0;
    TUserRec FActiveUserRec;
    TRightsMgrPtr FRights;
};
using TSysAdminMgrPtr = std::shared_ptr<TSysAdminMgr>;
