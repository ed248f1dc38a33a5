// The stand-ins of the system administration and the rights: users and the
// logged-in one, rights by their default groups.
#include "kernel/users/StandInUsers.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace standinuserstest {

namespace {

// Fields not set here keep the defaults of TUserRec. The system group is no part of the record:
// AddUser takes it as its second argument, so the Administrator flag and the group are chosen
// independently of each other.
TUserRec User(uint32_t Id, const char* Login, bool Administrator = false)
{
    TUserRec user;
    user.Common.UserID = Id;
    user.Common.LoginName = QString::fromUtf8(Login);
    user.Common.Properties.Administrator = Administrator;
    return user;
}

struct RightCase
{
    // The default group given at the registration. A user holds the right when his own group is
    // this one or a higher one, in the order guests, users, administrators.
    TSystemGroup registered;
    TSystemGroup user;
    bool holds;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of RightCase. A failing case is then printed with the codes of its two groups.
void PrintTo(const RightCase& c, std::ostream* os)
{
    *os << "right " << SystemGroupCodes[c.registered].toStdString() << " user "
        << SystemGroupCodes[c.user].toStdString();
}

class StandInRights : public testing::TestWithParam<RightCase>
{
};

TEST_P(StandInRights, AGroupHoldsTheRightsOfItsOwnAndOfLowerDefaultGroups)
{
    const RightCase& c = GetParam();
    TStandInSysAdminMgr admin;
    admin.AddUser(User(1, "someone"), c.user);
    // The parts are joined by backslashes into the name asked for below, Settings\Cfg\Edit. The
    // caption needs as many parts as the name, or the right is refused.
    admin.RightsReg()->RegisterRight({"Settings", "Cfg", "Edit"}, c.registered,
                                     {"Nastavení", "Konfigurace", "Editace"});
    ASSERT_TRUE(admin.SetActiveUser(1));
    EXPECT_EQ(admin.Rights()->HasRight(QStringLiteral("Settings\\Cfg\\Edit")), c.holds);
}

// All nine pairs of the three groups. For a right registered with sgUsers, a guest is refused
// while users and administrators hold it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandInRights,
    testing::Values(RightCase{sgGuests, sgGuests, true}, RightCase{sgGuests, sgUsers, true},
                    RightCase{sgGuests, sgAdministrators, true}, RightCase{sgUsers, sgGuests, false},
                    RightCase{sgUsers, sgUsers, true}, RightCase{sgUsers, sgAdministrators, true},
                    RightCase{sgAdministrators, sgGuests, false}, RightCase{sgAdministrators, sgUsers, false},
                    RightCase{sgAdministrators, sgAdministrators, true}));

TEST(StandInSysAdmin, NoRightWithoutRegistrationOrLogin)
{
    TStandInSysAdminMgr admin;
    admin.AddUser(User(1, "root", true), sgAdministrators);
    admin.RightsReg()->RegisterRight({"Tools", "Grf"}, sgGuests, {"Nástroje", "Grafika"});
    // The right is registered for guests, the lowest group, so the refusal can come only from
    // nobody being logged in.
    EXPECT_FALSE(admin.Rights()->HasRight(QStringLiteral("Tools\\Grf"))) << "nobody logged in";
    ASSERT_TRUE(admin.SetActiveUser(1));
    EXPECT_TRUE(admin.Rights()->HasRight(QStringLiteral("tools\\GRF")));
    // Only a whole name matches, case aside: neither a longer name below the registered one nor
    // its first part alone counts as the right.
    EXPECT_FALSE(admin.Rights()->HasRight(QStringLiteral("Tools\\Grf\\Edit")));
    EXPECT_FALSE(admin.Rights()->HasRight(QStringLiteral("Tools")));
    // Zero logs the user out and succeeds, while an unknown number such as 99 in a later test
    // fails.
    ASSERT_TRUE(admin.SetActiveUser(0));
    EXPECT_FALSE(admin.Rights()->HasRight(QStringLiteral("Tools\\Grf")));
}

TEST(StandInSysAdmin, ARightWhoseNameAndCaptionDifferInDepthIsRefusedWithALogLine)
{
    // Created before the registration, so that it catches the line logged there.
    karbo::test::LogCapture log;
    TStandInSysAdminMgr admin;
    admin.AddUser(User(1, "root"), sgAdministrators);
    ASSERT_TRUE(admin.SetActiveUser(1));
    admin.RightsReg()->RegisterRight({"Settings", "Cfg", "SaveDefault"}, sgGuests, {"Nastavení", "Ulož standard"});
    EXPECT_FALSE(admin.Rights()->HasRight(QStringLiteral("Settings\\Cfg\\SaveDefault")));
    EXPECT_EQ(log.Lines(mtErr),
              QStringList{QStringLiteral("Registrované právo má různou délku vnoření v názvu a v popisu<br>"
                                         "RightAction: Settings\\Cfg\\SaveDefault<br>RightDesc: Nastavení\\Ulož "
                                         "standard")});
}

TEST(StandInSysAdmin, TheLoggedInUserAndTheNamesOfUsers)
{
    TStandInSysAdminMgr admin;
    admin.AddUser(User(5, "novak"), sgUsers);
    admin.AddUser(User(6, "spravce", true), sgAdministrators);
    EXPECT_EQ(admin.ActiveUser(), 0u);
    EXPECT_EQ(admin.GetActiveUserRec(), TUserRec());
    // Nobody was added with this number, so the call fails and the active user stays what it was,
    // here 0.
    EXPECT_FALSE(admin.SetActiveUser(99));
    EXPECT_EQ(admin.ActiveUser(), 0u);

    ASSERT_TRUE(admin.SetActiveUser(6));
    EXPECT_EQ(admin.ActiveUser(), 6u);
    EXPECT_TRUE(admin.GetActiveUserRec().Common.Properties.Administrator);
    EXPECT_EQ(admin.GetUserName(5), QStringLiteral("novak"));
    EXPECT_EQ(admin.GetUserName(99), QString());

    // A changed group takes effect for the logged-in user at once.
    admin.RightsReg()->RegisterRight({"Brw", "GrfLock"}, sgAdministrators, {"Prohlížeče", "Zámky"});
    EXPECT_TRUE(admin.Rights()->HasRight(QStringLiteral("Brw\\GrfLock")));
    // Adding a number that is already there replaces both the record and the group. User 6 stays
    // logged in but falls from administrators to users, and so loses the right without another
    // login.
    admin.AddUser(User(6, "spravce"), sgUsers);
    EXPECT_FALSE(admin.Rights()->HasRight(QStringLiteral("Brw\\GrfLock")));
    EXPECT_FALSE(admin.GetActiveUserRec().Common.Properties.Administrator);
}

TEST(StandInSysAdmin, TheUsersListIsInTheOrderOfLastNamesWithFullNames)
{
    TStandInSysAdminMgr admin;
    auto named = [](uint32_t Id, const char* First, const char* Last, const char* Prefix = "") {
        TUserRec u = User(Id, "x");
        u.Common.Name.First = QString::fromUtf8(First);
        u.Common.Name.Last = QString::fromUtf8(Last);
        u.Common.Name.Prefix = QString::fromUtf8(Prefix);
        return u;
    };
    admin.AddUser(named(1, "Eva", "Chalupa"), sgUsers);
    admin.AddUser(named(2, "Jan", "Čermák", "Ing."), sgUsers);
    admin.AddUser(named(3, "Karel", "hrubý"), sgUsers);
    admin.AddUser(named(4, "Adam", "Hrubý"), sgUsers);
    QList<QPair<QString, uint32_t>> list;
    ASSERT_TRUE(admin.GetUsersList(list));
    // Čermák, Hrubý, Chalupa is the Czech order, in which Ch follows H. The two Hrubý differ in
    // case only, and Adam comes first although he was added after Karel and has a higher number,
    // so neither of these decides.
    const QList<QPair<QString, uint32_t>> expected{{QStringLiteral("Ing. Jan Čermák"), 2},
                                                   {QStringLiteral("Adam Hrubý"), 4},
                                                   {QStringLiteral("Karel hrubý"), 3},
                                                   {QStringLiteral("Eva Chalupa"), 1}};
    EXPECT_EQ(list, expected);
}

} // namespace

} // namespace standinuserstest
