#pragma once
// A system administration for the tests of the services that ask it who is
// logged in: the logged-in user's number, user names from a table, the rights
// the test gives it, and hooks on logging in and out. By default logging in
// makes that user the logged-in one and logging out leaves nobody.
#include "kernel/base/MapServices.h"

#include <QHash>

#include <functional>
#include <memory>

namespace karbo::test {

class TSysAdminDouble : public ISysAdminMgr
{
public:
    explicit TSysAdminDouble(uint32_t ActiveUserID = 1) : User(ActiveUserID) {}

    uint32_t ActiveUser() override { return User; }
    QString GetUserName(uint32_t UserID) override
    {
        return UserName ? UserName(UserID) : UserNames.value(UserID);
    }
    TUserRec GetActiveUserRec() override { return TUserRec(); }
    std::shared_ptr<IRightsMgr> Rights() override { return UserRights; }
    void Activate(uint32_t UserID) override
    {
        if (OnActivate)
            OnActivate(UserID);
        else
            User = UserID;
    }
    void Deactivate() override
    {
        if (OnDeactivate)
            OnDeactivate();
        else
            User = 0;
    }
    QString GetGroupName(uint32_t) override { return QString(); }

    uint32_t User;
    // Names by user number; UserName, when set, answers instead.
    QHash<uint32_t, QString> UserNames;
    std::function<QString(uint32_t)> UserName;
    std::shared_ptr<IRightsMgr> UserRights;
    // Set, they replace the default change of the logged-in user.
    std::function<void(uint32_t)> OnActivate;
    std::function<void()> OnDeactivate;
};

} // namespace karbo::test
