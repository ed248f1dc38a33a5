#pragma once
// Stand-ins of the system administration and the rights, behind their
// interfaces, for the program and its tests until the users, groups and
// rights of the system come. The users are given by whoever creates the
// stand-in; a right is held exactly by the users whose group reaches the
// right's default group (guests < users < administrators). Nothing is stored.
//
// Used on one thread, like the services of a registry.
#include "kernel/base/MapServices.h"

#include <QHash>
#include <QList>
#include <memory>
#include <optional>

class TStandInRights : public IRightsMgr, public IRightsReg
{
public:
    // Refuses, with an error line in the log, a right whose name and caption
    // differ in their number of levels; a second registration replaces the first.
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override;
    // False for a right nobody registered and while nobody is logged in.
    bool HasRight(const QString& RightName) override;
    using IRightsMgr::HasRight;
    // Changes with every change of the logged-in user's group.
    TDateTime GetUpdateTime() override { return FUpdateTime; }

    // The group of the logged-in user; none while nobody is logged in.
    void SetActiveGroup(std::optional<TSystemGroup> Group)
    {
        FActiveGroup = Group;
        FUpdateTime += 1;
    }
    // The caption under which the right was registered; empty when it was not.
    QString RightCaption(const QString& RightName) const;

private:
    struct TRight
    {
        TSystemGroup DefaultGroups = sgAdministrators;
        QString Caption;
    };
    QHash<QString, TRight> FRights; // by the case-folded name
    std::optional<TSystemGroup> FActiveGroup;
    TDateTime FUpdateTime = 0;
};

class TStandInSysAdminMgr : public ISysAdminMgr
{
public:
    TStandInSysAdminMgr();

    // Adds a user, or replaces the one with the same identifier.
    void AddUser(const TUserRec& User, TSystemGroup Group);
    // Logs the user in; 0 logs out. False, nothing changed, for an unknown user.
    bool SetActiveUser(uint32_t UserID);
    // The registry of rights that the services register theirs in.
    IRightsRegPtr RightsReg() const { return FRights; }

    uint32_t ActiveUser() override { return FActiveUser; }
    QString GetUserName(uint32_t UserID) override;
    // The users given, by last name, first name and titles (Czech collation).
    bool GetUsersList(QList<QPair<QString, uint32_t>>& List) override;
    TUserRec GetActiveUserRec() override;
    IRightsMgrPtr Rights() override { return FRights; }
    void Activate(uint32_t UserID) override { SetActiveUser(UserID); }
    void Deactivate() override { SetActiveUser(0); }
    // The stand-in's users carry their system group only: no named groups.
    QString GetGroupName(uint32_t) override { return {}; }

private:
    struct TUser
    {
        TUserRec Rec;
        TSystemGroup Group = sgUsers;
    };
    const TUser* find(uint32_t UserID) const;

    std::shared_ptr<TStandInRights> FRights;
    QList<TUser> FUsers;
    uint32_t FActiveUser = 0;
};
