#pragma once
// System administration: users, groups and the logged-in user.
#include "kernel/base/UserRecords.h"

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <memory>

class IRightsReg;
class IRightsMgr;

// System administration: users, groups and the logged-in user.
class ISysAdminMgr
{
public:
    virtual ~ISysAdminMgr() = default;
    // The identifier of the logged-in user; 0 while nobody is logged in.
    virtual uint32_t ActiveUser() = 0;
    // The display name of a user: his name in the shared user information
    // (the owner's name in parentheses for another owner's user), "neznámý "
    // and the number for an unknown one, empty for 0.
    virtual QString GetUserName(uint32_t UserID) = 0;
    // Every user as its full name ("Prefix First Last, Suffix" without the
    // empty parts) and number, ordered by last name, first name and titles;
    // false, with the list empty, when the users cannot be read. None here:
    // a registry without users.
    virtual bool GetUsersList(QList<QPair<QString, uint32_t>>& List)
    {
        List.clear();
        return false;
    }
    // The record of the logged-in user (empty while nobody is logged in).
    virtual TUserRec GetActiveUserRec() = 0;
    // The name of the logged-in user from his record: his full name, or his
    // login name when the record holds no name; empty while nobody is
    // logged in.
    virtual QString GetActiveUserName()
    {
        const TUserRec rec = GetActiveUserRec();
        const QString full = rec.Common.Name.FullName();
        return full.isEmpty() ? rec.Common.LoginName : full;
    }
    // Every user of the users file as his number and login name, in the
    // order of the numbers; false, with the list empty, when the users cannot
    // be read. None here: a registry without users.
    virtual bool GetUserLogins(QList<QPair<uint32_t, QString>>& List)
    {
        List.clear();
        return false;
    }
    // The rights of the logged-in user.
    virtual std::shared_ptr<IRightsMgr> Rights() = 0;
    // The user logs in (the rights are read anew) and out.
    virtual void Activate(uint32_t UserID) = 0;
    virtual void Deactivate() = 0;
    // The display name of a group, as GetUserName names a user.
    virtual QString GetGroupName(uint32_t GroupID) = 0;
    // The groups of a user in the membership table's order; false when they
    // cannot be read. None here: a registry without groups.
    virtual bool ReadGroups(uint32_t UserID, QList<uint32_t>& GroupIDs)
    {
        (void)UserID;
        GroupIDs.clear();
        return false;
    }
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }

    // The entry of the shared user information of that kind and number;
    // never fails: UnknownUserInfo for what nobody knows. None here.
    virtual TUserInfoRec GetInfo(TUserInfoKind Kind, uint32_t ID) { return UnknownUserInfo(Kind, ID); }
    // The full name of the logged-in user.
    virtual QString ActiveUserName() { return GetActiveUserRec().Common.Name.FullName(); }
    // Reads the logged-in user's record anew. Nothing to read here.
    virtual void UpdateActiveUser() {}
    // Brings the shared user information up to date with the users and
    // groups of this installation. Nothing to bring here.
    virtual void UploadInfo() {}
    // A user-info file in and out; false when it cannot be read or written.
    // No tables here.
    virtual bool ImportInfoFile(const QString& FileName)
    {
        (void)FileName;
        return false;
    }
    virtual bool ExportInfoFile(const QString& FileName)
    {
        (void)FileName;
        return false;
    }
    // Lets the user choose one user from the users list, starting at UserID;
    // true with the chosen one in UserID. No list here.
    virtual bool SelectUser(uint32_t& UserID)
    {
        (void)UserID;
        return false;
    }
};
using ISysAdminMgrPtr = std::shared_ptr<ISysAdminMgr>;
