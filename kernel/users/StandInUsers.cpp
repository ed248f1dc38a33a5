/*
 * Answers questions about users and rights from lists in memory. Rights are registered in a hash
 * under a case-folded name; logging a user in hands his group to the rights object, and HasRight
 * compares it with the group registered for the right. The manager and its callers share that one
 * rights object, so a change of user shows in the next question. Until a group is set there,
 * HasRight answers no.
 */
#include "kernel/users/StandInUsers.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"

#include <algorithm>

namespace {

const QChar LevelSeparator = QLatin1Char('\\');

QString RightKey(const QString& RightName)
{
    return RightName.toCaseFolded();
}

} // namespace

void TStandInRights::RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups,
                                   const QStringList& Description)
{
    const QString name = Name.join(LevelSeparator);
    const QString caption = Description.join(LevelSeparator);
    // The separators are counted in the joined texts, so one inside a part adds a level too.
    // {"Cfg", "Edit"} has one, and a caption of a single part without any is refused.
    if (name.count(LevelSeparator) != caption.count(LevelSeparator)) {
        WriteLogLine(mtErr, QStringLiteral("Registrované právo má různou délku vnoření v názvu a v popisu<br>"
                                           "RightAction: ")
                                + name + QStringLiteral("<br>RightDesc: ") + caption);
        return;
    }
    FRights.insert(RightKey(name), TRight{DefaultGroups, caption});
}

bool TStandInRights::HasRight(const QString& RightName)
{
    if (!FActiveGroup)
        return false;
    const auto right = FRights.constFind(RightKey(RightName));
    return right != FRights.constEnd() && *FActiveGroup >= right->DefaultGroups;
}

QString TStandInRights::RightCaption(const QString& RightName) const
{
    return FRights.value(RightKey(RightName)).Caption;
}

TStandInSysAdminMgr::TStandInSysAdminMgr() : FRights(std::make_shared<TStandInRights>()) {}

const TStandInSysAdminMgr::TUser* TStandInSysAdminMgr::find(uint32_t UserID) const
{
    // The pointer returned aims into FUsers and holds only until that list changes.
    for (const TUser& user : FUsers) {
        if (user.Rec.Common.UserID == UserID)
            return &user;
    }
    return nullptr;
}

void TStandInSysAdminMgr::AddUser(const TUserRec& User, TSystemGroup Group)
{
    for (TUser& user : FUsers) {
        if (user.Rec.Common.UserID == User.Common.UserID) {
            user = TUser{User, Group};
            // Replacing the logged-in user passes the new group on at once; otherwise HasRight
            // would go on with the old one.
            if (User.Common.UserID == FActiveUser)
                FRights->SetActiveGroup(Group);
            return;
        }
    }
    FUsers.append(TUser{User, Group});
}

bool TStandInSysAdminMgr::SetActiveUser(uint32_t UserID)
{
    if (UserID == 0) {
        FActiveUser = 0;
        FRights->SetActiveGroup(std::nullopt);
        return true;
    }
    const TUser* user = find(UserID);
    if (!user)
        return false;
    FActiveUser = UserID;
    FRights->SetActiveGroup(user->Group);
    return true;
}

QString TStandInSysAdminMgr::GetUserName(uint32_t UserID)
{
    const TUser* user = find(UserID);
    return user ? user->Rec.Common.LoginName : QString();
}

bool TStandInSysAdminMgr::GetUsersList(QList<QPair<QString, uint32_t>>& List)
{
    // Indices are sorted instead of users, so FUsers keeps its order; users with equal names stay
    // in the order they were added.
    QList<int> order;
    for (int i = 0; i < FUsers.size(); ++i)
        order << i;
    // The order of the users table's index "LastName", without regard to case.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const TUserName& x = FUsers[a].Rec.Common.Name;
        const TUserName& y = FUsers[b].Rec.Common.Name;
        // The first part that differs decides: first names count only when the last names compare
        // equal.
        for (const auto& [p, q] : {std::pair{&x.Last, &y.Last}, std::pair{&x.First, &y.First},
                                   std::pair{&x.Prefix, &y.Prefix}, std::pair{&x.Suffix, &y.Suffix}})
            if (const int c = CzechCompare(*p, *q, Qt::CaseInsensitive))
                return c < 0;
        return false;
    });
    List.clear();
    for (int i : order)
        List.append({FUsers[i].Rec.Common.Name.FullName(), FUsers[i].Rec.Common.UserID});
    return true;
}

TUserRec TStandInSysAdminMgr::GetActiveUserRec()
{
    const TUser* user = find(FActiveUser);
    return user ? user->Rec : TUserRec();
}
