/*
 * Exercises the administration of users, groups and rights on tables of a test server. The base
 * fixture logs an administrator in on the first client, writes users, memberships and right sets
 * straight into the tables and hooks up three rights, one for each system group. A test then
 * activates a user, runs DoRegisterRights and asks HasRight; changes written past the rights
 * manager count only after an Update, a polled message or a new login. Later fixtures add helpers
 * for stored sets and a second client. Map, the global registry, is shared state: whoever sets it
 * must reset it.
 */
#include "kernel/server/AscFixture.h"

#include "kernel/base/Messages.h"
#include "kernel/base/PasswordHash.h"
#include "kernel/server/StandInServer.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"
#include "support/EmptyRegistry.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"
#include "support/StandInGrfCache.h"

#include <algorithm>

namespace sysadminmgrtest {

using namespace asctest;

class SysAdmin : public AscFixture
{
protected:
    void SetUp() override
    {
        AscFixture::SetUp();
        TAsc& asc = NewClient();
        // The same connection as asc, but held by shared pointer, as the administration under test
        // needs it.
        Asc = Clients[0].Asc;
        AdminId = LoginAdmin(asc);
        ASSERT_NE(AdminId, 0u);
        // The number of a group is computed from the application's owner, its name and the group's
        // name, so the fixture gets it without reading the table of groups.
        Users = MakeGroupID(asc.GetAppOwner(), asc.GetAppName(), QStringLiteral("Uživatelé"));
        Admins = MakeGroupID(asc.GetAppOwner(), asc.GetAppName(), QStringLiteral("Správci"));
        // A user of the group "Uživatelé" only, with an empty set of own rights.
        AddRow(cUsersTable, {{"UserID", PepaId}, {"LoginName", "PEPA"}, {"LastName", "Novák"}});
        AddRow(cMembershipTable, {{"UserID", PepaId}, {"GroupID", Users}});
        // The row has no Data and stands for an empty set, which is not the same as no row:
        // without one DoRegisterRights throws, as a later test shows.
        AddRow(cRightsTable, {{"ID", PepaId}});
        Sys = std::make_shared<TSysAdminMgr>(Clients[0].Ida, Asc);
        // The hook only stores what to register; it runs when DoRegisterRights is called. A test
        // can therefore still replace it after SetUp, as long as it does so before that call.
        Sys->RightsMgr()->OnRegister = [](IRightsReg& Reg) {
            Reg.RegisterRight(QStringLiteral("Test\\Guest"), QStringLiteral("Zkouška\\Host"), sgGuests);
            Reg.RegisterRight(QStringLiteral("Test\\User"), QStringLiteral("Zkouška\\Uživatel"), sgUsers);
            Reg.RegisterRight(QStringLiteral("Test\\Admin"), QStringLiteral("Zkouška\\Správce"), sgAdministrators);
        };
    }
    // Writes one record past the administration, as if it had been there before. A failed ASSERT
    // ends only this helper and marks the test as failed; the calling test runs on.
    void AddRow(const QString& Table, std::initializer_list<std::pair<const char*, QVariant>> Values)
    {
        IidaTablePtr t = Ida(0).TableOpen(QStringLiteral("applic"), Asc->GetCfgDbName(), Table, QString());
        ASSERT_TRUE(t) << Table.toStdString();
        TTableRecord r(t);
        for (const auto& v : Values)
            r.Set(QLatin1String(v.first), v.second);
        ASSERT_TRUE(t->RecordAdd(r.Data())) << t->GetLastErrorText().toStdString();
    }
    // Overwrites the text of an existing set, so the row must have been added before. The rights
    // manager is not told: what it has already read stays in force until it reads again.
    void SetStoredRights(uint32_t Id, const QString& Data)
    {
        IidaTablePtr t = Ida(0).TableOpen(QStringLiteral("applic"), Asc->GetCfgDbName(), cRightsTable, QString());
        ASSERT_TRUE(t);
        TTableRecord r(t);
        ASSERT_TRUE(t->RecordFindF({Id}, r.Data(), true));
        r.Set(QStringLiteral("Data"), Data);
        ASSERT_TRUE(t->RecordModify(r.Data(), true));
    }

    static constexpr uint32_t PepaId = 50;
    TAscPtr Asc;
    uint32_t AdminId = 0;
    uint32_t Users = 0;
    uint32_t Admins = 0;
    TSysAdminMgrPtr Sys;
};

TEST_F(SysAdmin, NamesGroupsAndTheLoggedInUser)
{
    // Before the login nothing is attached: names are unknown, groups
    // cannot be read.
    EXPECT_EQ(Sys->GetUserName(PepaId), QStringLiteral("neznámý 50"));
    EXPECT_TRUE(Sys->GetUserName(0).isEmpty());
    EXPECT_TRUE(Sys->GetGroupName(0).isEmpty());
    // Filled with a value beforehand to show that a failed read empties the list and does not
    // leave old groups in it.
    QList<uint32_t> groups{1};
    EXPECT_FALSE(Sys->ReadGroups(AdminId, groups));
    EXPECT_TRUE(groups.isEmpty());

    EXPECT_EQ(Sys->ActiveUser(), 0u);
    Sys->Activate(AdminId);
    EXPECT_EQ(Sys->ActiveUser(), AdminId);
    EXPECT_EQ(Sys->GetActiveUserRec().Common.LoginName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(Sys->GetActiveUserRec().Common.Properties.Administrator);
    EXPECT_TRUE(Sys->GetActiveUserRec().Common.HPassword.isEmpty()) << "the password form stays at the server";
    ASSERT_TRUE(Sys->ReadGroups(AdminId, groups));
    EXPECT_EQ(groups, QList<uint32_t>{Admins});
    ASSERT_TRUE(Sys->ReadGroups(PepaId, groups));
    EXPECT_EQ(groups, QList<uint32_t>{Users});
    // The uploaded users and groups are named by the shared information.
    Sys->UploadInfo();
    EXPECT_EQ(Sys->GetUserName(AdminId), QStringLiteral("Správce"));
    // The record has a last name only, so the full name is that name without stray spaces. PEPA,
    // the login name, is not used while there is a name.
    EXPECT_EQ(Sys->GetUserName(PepaId), QStringLiteral("Novák"));
    // An unknown number is given with its thousands grouped, 12345 as "12 345".
    EXPECT_EQ(Sys->GetUserName(12345), QStringLiteral("neznámý 12 345"));
    EXPECT_EQ(Sys->GetGroupName(Admins), QStringLiteral("Správci"));
    Sys->Deactivate();
    EXPECT_EQ(Sys->ActiveUser(), AdminId) << "the last user stays after the logout";
    // This replaces the login rather than keeping it: the active user goes from the administrator
    // to 0.
    Sys->Activate(12345);
    EXPECT_EQ(Sys->ActiveUser(), 0u) << "an unknown user logs nobody in";
}

TEST_F(SysAdmin, TheUsersListGivesFullNamesAndNumbersInTheOrderOfLastNames)
{
    AddRow(cUsersTable, {{"UserID", 61}, {"LoginName", "CHAL"}, {"LastName", "Chalupa"}, {"FirstName", "Eva"}});
    AddRow(cUsersTable, {{"UserID", 62},
                         {"LoginName", "CERM"},
                         {"NamePrefix", "Ing."},
                         {"FirstName", "Jan"},
                         {"LastName", "Čermák"},
                         {"NameSuffix", "Ph.D."}});
    AddRow(cUsersTable, {{"UserID", 63}, {"LoginName", "HRUB"}, {"LastName", "hrubý"}, {"FirstName", "Karel"}});
    // The stale entry has to vanish, since the call replaces the list and does not append to it.
    QList<QPair<QString, uint32_t>> list{{QStringLiteral("stale"), 1}};
    ASSERT_TRUE(Sys->GetUsersList(list));
    // The administrator's account is listed once, wherever its name sorts;
    // the others in the Czech order of last names ("ch" after "h", case aside).
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [this](const auto& u) { return u.second == AdminId; }), 1);
    // His place depends on the name he was set up with, which is not the subject here, so he is
    // taken out before the order is compared.
    list.removeIf([this](const auto& u) { return u.second == AdminId; });
    // A name is put together as prefix, first name, last name, and then the suffix after a comma.
    // Parts that are empty leave no gap, as in "Novák".
    const QList<QPair<QString, uint32_t>> expected{{QStringLiteral("Ing. Jan Čermák, Ph.D."), 62},
                                                   {QStringLiteral("Karel hrubý"), 63},
                                                   {QStringLiteral("Eva Chalupa"), 61},
                                                   {QStringLiteral("Novák"), PepaId}};
    EXPECT_EQ(list, expected);
}

TEST_F(SysAdmin, TheUserLoginsGiveEveryNumberWithItsLoginNameInTheOrderOfNumbers)
{
    // Number 63 is added before 61, so the sorted result cannot come from the order of adding.
    AddRow(cUsersTable, {{"UserID", 63}, {"LoginName", "HRUB"}, {"LastName", "Hrubý"}});
    AddRow(cUsersTable, {{"UserID", 61}, {"LoginName", "CHAL"}, {"LastName", "Chalupa"}});
    QList<QPair<uint32_t, QString>> logins{{1, QStringLiteral("stale")}};
    ASSERT_TRUE(Sys->GetUserLogins(logins));
    QList<uint32_t> ids;
    for (const auto& l : logins)
        ids << l.first;
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_TRUE(logins.contains(qMakePair(uint32_t(61), QStringLiteral("CHAL"))));
    EXPECT_TRUE(logins.contains(qMakePair(uint32_t(63), QStringLiteral("HRUB"))));
    EXPECT_TRUE(logins.contains(qMakePair(uint32_t(PepaId), QStringLiteral("PEPA"))));
    EXPECT_TRUE(logins.contains(qMakePair(AdminId, QStringLiteral("ADMIN"))));
    EXPECT_FALSE(logins.contains(qMakePair(uint32_t(1), QStringLiteral("stale"))));
}

TEST_F(SysAdmin, TheActiveUserNameIsTheLoggedInUsersNameAndEmptyBeforeAnyLogin)
{
    EXPECT_EQ(Sys->GetActiveUserName(), QString());
    Sys->Activate(PepaId);
    EXPECT_EQ(Sys->GetActiveUserName(), QStringLiteral("Novák"));
    // A record without a name: the login name stands in.
    AddRow(cUsersTable, {{"UserID", 64}, {"LoginName", "BEZJ"}});
    AddRow(cMembershipTable, {{"UserID", 64}, {"GroupID", Users}});
    AddRow(cRightsTable, {{"ID", 64}});
    Sys->Activate(64);
    // Stops here if the login was refused: the name would then be empty and the next line would
    // fail for a misleading reason.
    ASSERT_EQ(Sys->ActiveUser(), 64u);
    EXPECT_EQ(Sys->GetActiveUserName(), QStringLiteral("BEZJ"));
}

TEST(SysAdminWithoutStore, TheUsersListOfAnAdministrationWithoutTablesIsEmptyAndFails)
{
    // With neither tables nor a connection, both listings have to return false and still empty the
    // caller's list, so old entries can't pass for a result.
    TSysAdminMgr sys(nullptr, nullptr);
    QList<QPair<QString, uint32_t>> list{{QStringLiteral("stale"), 1}};
    EXPECT_FALSE(sys.GetUsersList(list));
    EXPECT_TRUE(list.isEmpty());
    QList<QPair<uint32_t, QString>> logins{{1, QStringLiteral("stale")}};
    EXPECT_FALSE(sys.GetUserLogins(logins));
    EXPECT_TRUE(logins.isEmpty());
}

struct RightCase
{
    // Also the suffix of the generated test's name, so it must be unique within the table and
    // consist of letters, digits and underscores.
    const char* name;
    bool admin; // else the user of "Uživatelé"
    const char* right;
    bool held;
};
void PrintTo(const RightCase& c, std::ostream* os) { *os << c.name; }

class SysAdminRights : public SysAdmin, public testing::WithParamInterface<RightCase>
{
};

TEST_P(SysAdminRights, FromTheDefaultGroupsOfTheUsersSystemGroups)
{
    const RightCase& c = GetParam();
    // The login comes first, because DoRegisterRights also reads the stored set of the active
    // user.
    Sys->Activate(c.admin ? AdminId : PepaId);
    Sys->RightsMgr()->DoRegisterRights();
    EXPECT_EQ(Sys->Rights()->HasRight(QString::fromUtf8(c.right)), c.held);
}

// The administrator holds the rights of all three default groups. PEPA, in the users' group only,
// holds those of users and of guests below them but not the administrators' one. The spelling
// "TEST\admin" shows that case does not count.
INSTANTIATE_TEST_SUITE_P(
    Table, SysAdminRights,
    testing::Values(RightCase{"admin_guest", true, "Test\\Guest", true},
                    RightCase{"admin_user", true, "Test\\User", true},
                    RightCase{"admin_admin", true, "TEST\\admin", true},
                    RightCase{"user_guest", false, "Test\\Guest", true},
                    RightCase{"user_user", false, "Test\\User", true},
                    RightCase{"user_admin", false, "Test\\Admin", false}),
    [](const testing::TestParamInfo<RightCase>& i) { return std::string(i.param.name); });

TEST_F(SysAdmin, AnUnregisteredRightIsHeldByNobody)
{
    // Catches the message that the question below shows. The refusal applies to the administrator
    // too: membership in the highest group does not replace a registration.
    TShownMessages shown;
    Sys->Activate(AdminId);
    Sys->RightsMgr()->DoRegisterRights();
    EXPECT_FALSE(Sys->Rights()->HasRight(QStringLiteral("Test\\Nothing")));
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Právo \"Test\\Nothing \" není definováno!")});
}

TEST_F(SysAdmin, RightsBeforeTheyAreReadAreHeldByNobody)
{
    karbo::test::LogCapture log;
    Sys->Activate(AdminId);
    // A login alone is not enough. Until DoRegisterRights has run, even a guests' right is
    // refused, and the question is logged as premature instead of raising an error.
    EXPECT_FALSE(Sys->Rights()->HasRight(QStringLiteral("Test\\Guest")));
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral("Předčasné použítí metody HasRight")));
}

TEST_F(SysAdmin, ADifferentDepthOfNameAndCaptionIsRefused)
{
    TShownMessages shown;
    Sys->Activate(AdminId);
    // Replaces the fixture's hook, so this one right is all that gets registered by it: three
    // parts in the name against two in the caption.
    Sys->RightsMgr()->OnRegister = [](IRightsReg& Reg) {
        Reg.RegisterRight(QStringLiteral("Test\\Deep\\Right"), QStringLiteral("Zkouška\\Právo"), sgGuests);
    };
    Sys->RightsMgr()->DoRegisterRights();
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Registrované právo má různou délku vnoření v názvu a v popisu"
                                                      "<br>RightAction: Test\\Deep\\Right<br>RightDesc: Zkouška\\Právo")});
    // Asked only after the messages were compared, since asking for a right that is not registered
    // shows a message of its own.
    EXPECT_FALSE(Sys->Rights()->HasRight(QStringLiteral("Test\\Deep\\Right")));
}

TEST_F(SysAdmin, AStoredSetOverridesTheDefault)
{
    // The own set grants what the default denies to a user, and the group's set takes back what
    // the default grants. Test\Guest is in neither text, so its default still holds.
    SetStoredRights(PepaId, QStringLiteral("Test\\Admin=True\r\n"));
    SetStoredRights(Users, QStringLiteral("Test\\User=False\r\n"));
    Sys->Activate(PepaId);
    Sys->RightsMgr()->DoRegisterRights();
    EXPECT_TRUE(Sys->Rights()->HasRight(QStringLiteral("Test\\Admin")));
    EXPECT_FALSE(Sys->Rights()->HasRight(QStringLiteral("Test\\User")));
    EXPECT_TRUE(Sys->Rights()->HasRight(QStringLiteral("Test\\Guest")));
}

TEST_F(SysAdmin, TheCacheAsksAgainAfterAnUpdate)
{
    Sys->Activate(PepaId);
    TRightsMgr& rights = *Sys->RightsMgr();
    rights.DoRegisterRights();
    TRightCache cache;
    // The first question fills the cache, which keeps the name and the answer. The name may be
    // given in parts or joined; the next question finds the same entry by the joined form.
    EXPECT_FALSE(rights.HasRight(QStringList{QStringLiteral("Test"), QStringLiteral("Admin")}, cache));
    SetStoredRights(PepaId, QStringLiteral("Test\\Admin=True\r\n"));
    EXPECT_FALSE(rights.HasRight(QStringLiteral("Test\\Admin"), cache)) << "answered from the cache";
    // A cached answer is held against the time of the last update. That time has to grow with
    // every update, even if the server's clock shows the same second, or the cache would go on
    // giving the old answer.
    const TDateTime before = rights.GetUpdateTime();
    // Zero stands for all users, the logged-in one included, so the stored set is read again here.
    rights.Update(0);
    EXPECT_GT(rights.GetUpdateTime(), before) << "also within one second of the server's clock";
    EXPECT_TRUE(rights.HasRight(QStringLiteral("Test\\Admin"), cache));
    // Another name through the same cache is asked at once.
    EXPECT_TRUE(rights.HasRight(QStringLiteral("Test\\Guest"), cache));
    EXPECT_EQ(cache.ActionName, QStringLiteral("Test\\Guest"));
}

TEST_F(SysAdmin, AChangeOfRightsReachesTheClientsAtTheirPoll)
{
    Sys->Activate(PepaId);
    Sys->RightsMgr()->DoRegisterRights();
    EXPECT_FALSE(Sys->Rights()->HasRight(QStringLiteral("Test\\Admin")));
    SetStoredRights(PepaId, QStringLiteral("Test\\Admin=True\r\n"));
    // Another user's client asks everybody to read their rights again.
    Asc->PostMessage(0, mtUpdateRights, QString());
    // The test calls no Update itself: handling the message during the poll is what reads the
    // rights again.
    Clients[0].Asc->PollMessages();
    EXPECT_TRUE(Sys->Rights()->HasRight(QStringLiteral("Test\\Admin")));
}

// ---- every service registers its rights ----------------------------------------------------

namespace {

// Points to the list of the running test, which lives on that test's stack, and is null otherwise.
// It must be set back to null before the list goes out of scope, and the services skip the note
// while it is null.
QStringList* Turns = nullptr;

// A service that registers the right "Svc\<name>" for users and notes its turn.
template <class Base>
class RightsOf : public Base
{
public:
    explicit RightsOf(QString Name) : FName(std::move(Name)) {}
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override
    {
        if (Turns)
            *Turns << FName;
        // Every service gets its own name below "Svc", so a right found later tells which service
        // was asked. sgUsers makes PEPA a holder by default.
        Rights->RegisterRight(QStringLiteral("Svc\\") + FName, QStringLiteral("Služba\\") + FName, sgUsers);
    }

private:
    QString FName;
};
class RightsOfLayers : public RightsOf<ILayerMgr>
{
public:
    using RightsOf::RightsOf;
    // No layer is given, since registering rights does not need one.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
};
class RightsOfGUI : public RightsOf<IMapGUI>
{
public:
    using RightsOf::RightsOf;
    void RefreshCfg() override {}
};

// A registry of the services that have rights, the system administration
// under test among them.
class RightsRegistry : public TEmptyRegistry
{
public:
    ILayerMgrPtr Layers = std::make_shared<RightsOfLayers>(QStringLiteral("Layers"));
    ICfgMgrPtr Cfg = std::make_shared<RightsOf<ICfgMgr>>(QStringLiteral("Cfg"));
    IDbToolsMgrPtr DbTools = std::make_shared<RightsOf<IDbToolsMgr>>(QStringLiteral("DbTools"));
    // Left null until the test puts the administration under test here. It is not a RightsOf, so
    // it never shows up in the list of turns.
    ISysAdminMgrPtr SysAdmin;
    ILocalizationMgrPtr Localization = std::make_shared<RightsOf<ILocalizationMgr>>(QStringLiteral("Localization"));
    IPaintMgrPtr Paint = std::make_shared<RightsOf<IPaintMgr>>(QStringLiteral("Paint"));
    IIdentMgrPtr Ident = std::make_shared<RightsOf<IIdentMgr>>(QStringLiteral("Ident"));
    IGRFCachePtr GRFCache = std::make_shared<RightsOf<TStandInGrfCache>>(QStringLiteral("GRFCache"));
    IArchiveMgrPtr Archive = std::make_shared<RightsOf<TStandInArchiveMgr>>(QStringLiteral("Archive"));
    IViewControlMgrPtr ViewControl = std::make_shared<RightsOf<IViewControlMgr>>(QStringLiteral("ViewControl"));
    IPrintMgrPtr Print = std::make_shared<RightsOf<IPrintMgr>>(QStringLiteral("Print"));
    IMapGUIPtr GUI = std::make_shared<RightsOfGUI>(QStringLiteral("GUI"));
    ISoundMgrPtr Sound = std::make_shared<RightsOf<ISoundMgr>>(QStringLiteral("Sound"));
    ISnapMgrPtr Snap = std::make_shared<RightsOf<ISnapMgr>>(QStringLiteral("Snap"));

    ILayerMgrPtr GetLayers() const override { return Layers; }
    ICfgMgrPtr GetCfg() const override { return Cfg; }
    IDbToolsMgrPtr GetDbTools() const override { return DbTools; }
    ISysAdminMgrPtr GetSysAdmin() const override { return SysAdmin; }
    ILocalizationMgrPtr GetLocalization() const override { return Localization; }
    IPaintMgrPtr GetPaint() const override { return Paint; }
    IIdentMgrPtr GetIdent() const override { return Ident; }
    IGRFCachePtr GetGRFCache() const override { return GRFCache; }
    IArchiveMgrPtr GetArchive() const override { return Archive; }
    IViewControlMgrPtr GetViewControl() const override { return ViewControl; }
    IPrintMgrPtr GetPrint() const override { return Print; }
    IMapGUIPtr GetGUI() const override { return GUI; }
    ISoundMgrPtr GetSound() const override { return Sound; }
    ISnapMgrPtr GetSnap() const override { return Snap; }
};

} // namespace

TEST_F(SysAdmin, EveryServiceOfTheRegistryRegistersItsRightsInItsTurn)
{
    QStringList turns;
    Turns = &turns;
    auto registry = std::make_shared<RightsRegistry>();
    registry->SysAdmin = Sys;
    // Must be set before DoRegisterRights, which finds the services through this global registry.
    Map = registry;
    Sys->Activate(PepaId);
    Sys->RightsMgr()->DoRegisterRights();
    // Releases the global registry before Turns is cleared, so that neither refers to this test's
    // objects any longer.
    Map.reset();
    Turns = nullptr;
    // Thirteen turns, each service once and in a fixed order. The comparison is of the whole list,
    // so a service added to the registration or moved within it has to be changed here too.
    EXPECT_EQ(turns, (QStringList{"Layers", "Cfg", "DbTools", "Localization", "Paint", "Ident", "GRFCache", "Archive",
                                  "ViewControl", "Print", "GUI", "Sound", "Snap"}));
    // A user of the users' group holds what the services registered for
    // users, beside what the hook registered.
    EXPECT_TRUE(Sys->Rights()->HasRight(QStringLiteral("Svc\\Cfg")));
    EXPECT_TRUE(Sys->Rights()->HasRight(QStringLiteral("Svc\\Snap")));
    EXPECT_TRUE(Sys->Rights()->HasRight(QStringLiteral("Test\\User")));
}

// ---- right sets of the administration ------------------------------------------------------

class SysAdminSets : public SysAdmin
{
protected:
    // The text stored for that identifier; "<none>" without a record.
    QString StoredText(uint32_t Id)
    {
        IidaTablePtr t = Ida(0).TableOpen(QStringLiteral("applic"), Asc->GetCfgDbName(), cRightsTable, QString());
        EXPECT_TRUE(t);
        TTableRecord r(t);
        return t && t->RecordFindF({Id}, r.Data(), true) ? r.Get(QStringLiteral("Data")).toString()
                                                         : QStringLiteral("<none>");
    }
    // Both steps in the order they need: the login reads the setting for gained rights, and the
    // registration then reads the user's set against the registered rights.
    void Login(uint32_t Id)
    {
        Sys->Activate(Id);
        Sys->RightsMgr()->DoRegisterRights();
    }
    TRightsMgr& Rights() { return *Sys->RightsMgr(); }
    // A group that is none of the system groups. Its number can be computed before the group
    // exists, which is why AddDrafters is separate.
    uint32_t Drafters() const
    {
        return MakeGroupID(Asc->GetAppOwner(), Asc->GetAppName(), QStringLiteral("Kreslíři"));
    }
    uint32_t AddDrafters()
    {
        // The group gets an empty stored set along with its record, so that its rights can be read
        // and later overwritten by SetStoredRights.
        AddRow(cGroupsTable, {{"GroupID", Drafters()}, {"Name", "Kreslíři"}});
        AddRow(cRightsTable, {{"ID", Drafters()}});
        return Drafters();
    }
};

struct DefaultCase
{
    const char* name;
    const char* group;
    const char* right;
    bool held;
};
void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

class SysAdminDefaults : public SysAdminSets, public testing::WithParamInterface<DefaultCase>
{
};

TEST_P(SysAdminDefaults, AGroupWithNothingStoredHoldsTheRightsOfItsSystemGroup)
{
    const DefaultCase& c = GetParam();
    AddDrafters();
    // The administrator logs in only so that the rights get registered; the set examined is that
    // of the group and does not depend on who is logged in.
    Login(AdminId);
    const uint32_t group = MakeGroupID(Asc->GetAppOwner(), Asc->GetAppName(), QString::fromUtf8(c.group));
    // Makes sure that the answer comes from the defaults and not from a stored text.
    ASSERT_EQ(StoredText(group), QString()) << "an empty stored set";
    IRightsObjectPtr set;
    ASSERT_TRUE(Rights().ObjectRead(group, rkGroup, set));
    EXPECT_EQ(set->GetRight(QString::fromUtf8(c.right)), c.held);
}

// Each system group holds its own rights and those below it. "Kreslíři" is no system group, so it
// gets nothing by default, not even the guests' right.
INSTANTIATE_TEST_SUITE_P(Table, SysAdminDefaults,
                         testing::Values(DefaultCase{"admins_guest", "Správci", "Test\\Guest", true},
                                         DefaultCase{"admins_user", "Správci", "Test\\User", true},
                                         DefaultCase{"admins_admin", "Správci", "Test\\Admin", true},
                                         DefaultCase{"users_guest", "Uživatelé", "Test\\Guest", true},
                                         DefaultCase{"users_user", "Uživatelé", "Test\\User", true},
                                         DefaultCase{"users_admin", "Uživatelé", "Test\\Admin", false},
                                         DefaultCase{"guests_guest", "Hosté", "Test\\Guest", true},
                                         DefaultCase{"guests_user", "Hosté", "Test\\User", false},
                                         DefaultCase{"guests_admin", "Hosté", "Test\\Admin", false},
                                         DefaultCase{"other_guest", "Kreslíři", "Test\\Guest", false},
                                         DefaultCase{"other_user", "Kreslíři", "Test\\User", false},
                                         DefaultCase{"other_admin", "Kreslíři", "Test\\Admin", false}),
                         [](const testing::TestParamInfo<DefaultCase>& i) { return std::string(i.param.name); });

TEST_F(SysAdminSets, AStoredFalseOfTheAdministratorsYieldsToTheOwnSetAndToAnotherGroup)
{
    // A stored False beats the default even for administrators: nothing grants the right to them
    // merely because they are administrators.
    SetStoredRights(Admins, QStringLiteral("Test\\Admin=False\r\n"));
    Login(AdminId);
    EXPECT_FALSE(Rights().HasRight(QStringLiteral("Test\\Admin")));
    EXPECT_TRUE(Rights().HasRight(QStringLiteral("Test\\User"))) << "the other defaults stay";

    SetStoredRights(AdminId, QStringLiteral("Test\\Admin=True\r\n"));
    Rights().Update(AdminId);
    EXPECT_TRUE(Rights().HasRight(QStringLiteral("Test\\Admin"))) << "by the own set";

    // The own set is emptied again, so the next two answers can come from the groups only.
    SetStoredRights(AdminId, QString());
    AddRow(cMembershipTable, {{"UserID", AdminId}, {"GroupID", AddDrafters()}});
    Rights().Update(AdminId);
    EXPECT_FALSE(Rights().HasRight(QStringLiteral("Test\\Admin"))) << "an ordinary group grants nothing by default";
    SetStoredRights(Drafters(), QStringLiteral("Test\\Admin=True\r\n"));
    Rights().Update(AdminId);
    // A grant by one group is enough: the False stored for the administrators does not outweigh
    // the True of the drafters.
    EXPECT_TRUE(Rights().HasRight(QStringLiteral("Test\\Admin"))) << "by another group";
}

struct AutoGainCase
{
    const char* name;
    // With this setting on, a user gains a right that his own stored set does not mention, even if
    // his groups do not grant it.
    bool autoGain;
    const char* stored;
    bool held;
};
void PrintTo(const AutoGainCase& c, std::ostream* os) { *os << c.name; }

class SysAdminAutoGain : public SysAdminSets, public testing::WithParamInterface<AutoGainCase>
{
};

TEST_P(SysAdminAutoGain, ARightThatTheUsersSetLacksFollowsTheSetting)
{
    const AutoGainCase& c = GetParam();
    // The stored text and the setting both have to be in place before the login, because that is
    // when they are read.
    SetStoredRights(PepaId, QString::fromUtf8(c.stored));
    Rights().SetAutoGainRights(c.autoGain);
    Login(PepaId);
    EXPECT_EQ(Rights().AutoGainRights(), c.autoGain) << "read back at login";
    // The users' group does not grant the administrators' right.
    EXPECT_EQ(Rights().HasRight(QStringLiteral("Test\\Admin")), c.held);
}

// "off" and "on" store the same text, which lacks Test\Admin, and differ in the setting alone. The
// other two show that a value stored for the right itself decides, whatever the setting: False
// denies with it on and True grants with it off.
INSTANTIATE_TEST_SUITE_P(Table, SysAdminAutoGain,
                         testing::Values(AutoGainCase{"off", false, "Test\\Guest=True\r\n", false},
                                         AutoGainCase{"on", true, "Test\\Guest=True\r\n", true},
                                         AutoGainCase{"on_stored_false", true, "Test\\Admin=False\r\n", false},
                                         AutoGainCase{"off_stored_true", false, "Test\\Admin=True\r\n", true}),
                         [](const testing::TestParamInfo<AutoGainCase>& i) { return std::string(i.param.name); });

TEST_F(SysAdminSets, TheSettingIsKeptByTheServerForItsOtherClients)
{
    Rights().SetAutoGainRights(true);
    TAsc& other = NewClient();
    ASSERT_NE(LoginAdmin(other), 0u);
    // The setting is a value kept at the server below the application's name, written as "Ano" or
    // "Ne". The second client sees it without any message being passed.
    EXPECT_EQ(other.GetKeyValue(other.GetAppName() + QStringLiteral("\\AutoGainRights")), QStringLiteral("Ano"));
    TSysAdminMgr second(Clients[1].Ida, Clients[1].Asc);
    second.Activate(AdminId);
    EXPECT_TRUE(second.RightsMgr()->AutoGainRights());
    second.RightsMgr()->SetAutoGainRights(false);
    EXPECT_EQ(Asc->GetKeyValue(Asc->GetAppName() + QStringLiteral("\\AutoGainRights")), QStringLiteral("Ne"));
    EXPECT_TRUE(Rights().AutoGainRights()) << "a loaded setting stays until the next login";
    // Any login reads the setting again, here the value "Ne" that the second administration wrote.
    Sys->Activate(PepaId);
    EXPECT_FALSE(Rights().AutoGainRights());
}

TEST_F(SysAdminSets, ASetReadHoldsExactlyTheRegisteredRightsAndWritingDropsTheOthers)
{
    // Test\Gone is not registered, as if left from a right that no longer exists, and the other
    // two registered rights are missing from the text.
    SetStoredRights(PepaId, QStringLiteral("Test\\Gone=True\r\nTest\\User=True\r\n"));
    Login(PepaId);
    IRightsObjectPtr set;
    ASSERT_TRUE(Rights().ObjectRead(PepaId, rkUser, set));
    EXPECT_EQ(set->GetID(), PepaId);
    EXPECT_EQ(set->GetKind(), rkUser);
    // Reading lines the set up with the registry: Test\Gone is dropped, missing rights come in as
    // False and the items stand in the order of their names.
    EXPECT_EQ(set->GetText(), QStringLiteral("Test\\Admin=False\r\nTest\\Guest=False\r\nTest\\User=True\r\n"));
    EXPECT_EQ(StoredText(PepaId), QStringLiteral("Test\\Gone=True\r\nTest\\User=True\r\n")) << "reading stores nothing";
    ASSERT_TRUE(Rights().ObjectWrite(set));
    EXPECT_EQ(StoredText(PepaId), QStringLiteral("Test\\Admin=False\r\nTest\\Guest=False\r\nTest\\User=True\r\n"));

    // Nobody has this number, so the read fails and also clears the pointer, which held PEPA's set
    // until now.
    EXPECT_FALSE(Rights().ObjectRead(4242, rkUser, set));
    EXPECT_FALSE(set);
}

TEST_F(SysAdminSets, TheSetOfNobodyGivesTheDefaultsOfItsKind)
{
    // Set before the login that reads it. It makes the two kinds differ below: the set of number 0
    // is all False for a group and all True for a user.
    Rights().SetAutoGainRights(true);
    Login(AdminId);
    IRightsObjectPtr set;
    ASSERT_TRUE(Rights().ObjectRead(0, rkGroup, set));
    EXPECT_EQ(set->GetText(), QStringLiteral("Test\\Admin=False\r\nTest\\Guest=False\r\nTest\\User=False\r\n"));
    EXPECT_EQ(set->GetKind(), rkGroup);
    ASSERT_TRUE(Rights().ObjectRead(0, rkUser, set));
    EXPECT_EQ(set->GetText(), QStringLiteral("Test\\Admin=True\r\nTest\\Guest=True\r\nTest\\User=True\r\n"));

    TRightsArray sets;
    // Reading several sets does not fail on the unknown 4242. Its place is kept by a set with
    // number 0 and the defaults of its kind, so the results still match the requested numbers by
    // position.
    ASSERT_TRUE(Rights().ObjectsRead({Users, 4242}, rkGroup, sets));
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(sets[0]->GetID(), Users);
    EXPECT_EQ(sets[0]->GetText(), QStringLiteral("Test\\Admin=False\r\nTest\\Guest=True\r\nTest\\User=True\r\n"));
    EXPECT_EQ(sets[1]->GetID(), 0u);
    EXPECT_EQ(sets[1]->GetText(), QStringLiteral("Test\\Admin=False\r\nTest\\Guest=False\r\nTest\\User=False\r\n"));
}

TEST_F(SysAdminSets, WritingStampsTheServersTimeAndTheUserAndLeavesTheCallersItems)
{
    Login(PepaId);
    auto mine = TRightsObject::Create();
    mine->SetID(PepaId);
    mine->SetText(QStringLiteral("Test\\Gone=True\r\nTest\\Guest=True\r\n"));
    THistoryRec created;
    created.CreationTime = 40000.25;
    created.CreationUser = 3;
    mine->SetHistory(created);
    // The stamp must lie between the two readings of the server's clock. Its exact value cannot be
    // known, and the client's clock is no measure for it.
    const TDateTime before = Asc->ServerTime();
    ASSERT_TRUE(Rights().ObjectWrite(mine));
    const TDateTime after = Asc->ServerTime();
    // Dropping Test\Gone and adding the missing rights happens only in what is stored. The
    // caller's object keeps its text and receives nothing but the new history.
    EXPECT_EQ(mine->GetText(), QStringLiteral("Test\\Gone=True\r\nTest\\Guest=True\r\n"));
    const THistoryRec h = mine->GetHistory();
    EXPECT_EQ(h.UpdateUser, PepaId);
    EXPECT_GE(h.UpdateTime, before);
    EXPECT_LE(h.UpdateTime, after);
    // Writing sets the time and user of the update only; the creation data given by the caller
    // pass through unchanged.
    EXPECT_EQ(h.CreationTime, 40000.25);
    EXPECT_EQ(h.CreationUser, 3u);
    EXPECT_EQ(StoredText(PepaId), QStringLiteral("Test\\Admin=False\r\nTest\\Guest=True\r\nTest\\User=False\r\n"));
    IRightsObjectPtr back;
    ASSERT_TRUE(Rights().ObjectRead(PepaId, rkUser, back));
    // Compares the whole history, so its times must survive the storing and reading without loss.
    EXPECT_EQ(back->GetHistory(), h);
    EXPECT_FALSE(Rights().ObjectWrite(nullptr));
}

TEST_F(SysAdminSets, TheRegistryIsSortedOnceFilledAndTheRightsAreAskedByParts)
{
    // Registered out of order on purpose. The expected order is the Czech one, with Ch after H, so
    // "Hrad" comes before "Chata".
    Sys->RightsMgr()->OnRegister = [](IRightsReg& Reg) {
        Reg.RegisterRight(QStringLiteral("Zkouška\\Poslední"), QStringLiteral("Zkouška\\Poslední"), sgGuests);
        Reg.RegisterRight(QStringLiteral("Test\\User"), QStringLiteral("Zkouška\\Uživatel"), sgUsers);
        Reg.RegisterRight(QStringLiteral("Chata\\Klíč"), QStringLiteral("Chata\\Klíč"), sgAdministrators);
        Reg.RegisterRight(QStringLiteral("Hrad\\Brána"), QStringLiteral("Hrad\\Brána"), sgGuests);
    };
    Sys->Activate(PepaId);
    // The login opens the administration, but the registry counts as filled only once
    // DoRegisterRights has run. The logout further down takes this back.
    EXPECT_FALSE(Rights().Initialized());
    Rights().DoRegisterRights();
    EXPECT_TRUE(Rights().Initialized());
    QStringList names;
    for (int i = 0; i < Rights().RegRights()->GetCount(); ++i)
        names << Rights().RegRights()->GetActionIdx(i);
    EXPECT_EQ(names, (QStringList{"Hrad\\Brána", "Chata\\Klíč", "Test\\User", "Zkouška\\Poslední"}));
    EXPECT_TRUE(Rights().HasRight(QStringList{"Test", "User"}));
    // The comparison ignores case for accented letters as well, so "BRÁNA" finds "Brána".
    EXPECT_TRUE(Rights().HasRight(QStringList{"hrad", "BRÁNA"}));
    EXPECT_FALSE(Rights().HasRight(QStringList{"Chata", "Klíč"}));
    Sys->Deactivate();
    EXPECT_FALSE(Rights().Initialized());
    EXPECT_FALSE(Rights().RightsFile()) << "the table is closed at logout";
}

TEST_F(SysAdminSets, AUserWithoutAStoredSetCannotStart)
{
    Sys->Activate(PepaId);
    // Deletes the record between the login and the registration, so that the reading in
    // DoRegisterRights is what fails. The second delete returns false because nothing is left.
    ASSERT_TRUE(Rights().ObjectDelete(PepaId));
    EXPECT_FALSE(Rights().ObjectDelete(PepaId));
    try {
        Rights().DoRegisterRights();
        FAIL() << "no exception";
    } catch (const EMsg& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Chyba inicializace práv!<br>Zpráva: <B>Záznam se nepodařilo přečíst!</B>"
                                              "<BR>Identifikátor uživatele: <I>50</I><BR>Databáze: <I>%1</I><BR>"
                                              "Soubor: <I>Rights</I>")
                                   .arg(Asc->GetCfgDbName()));
    }
    EXPECT_FALSE(Rights().Initialized());
    // Starts to catch only now, so the single line counted below is the one of the premature
    // question. After the failed start the rights are refused to the user.
    karbo::test::LogCapture log;
    EXPECT_FALSE(Rights().HasRight(QStringLiteral("Test\\Guest")));
    EXPECT_EQ(log.Lines().size(), 1);
}

TEST_F(SysAdminSets, AGrantToSeveralUsersIsAllOrNothing)
{
    // This user has a record but no stored set, so granting him a right must fail.
    AddRow(cUsersTable, {{"UserID", 61}, {"LoginName", "BEZPRAV"}});
    Login(PepaId);
    const QString before = StoredText(AdminId);
    // The users are written in the given order: the administrator's set is changed first, then 61
    // fails and that change has to be undone. The failure also creates no record for 61.
    EXPECT_FALSE(Rights().AddJustification(QStringLiteral("Test\\Admin"), {AdminId, 61, PepaId}, {}));
    EXPECT_EQ(StoredText(AdminId), before) << "the first write is rolled back";
    EXPECT_EQ(StoredText(61), QStringLiteral("<none>"));
    EXPECT_EQ(StoredText(PepaId), QString());
    // PEPA's set can be written and the unknown group fails after it, so one transaction has to
    // span users and groups alike.
    EXPECT_FALSE(Rights().AddJustification(QStringLiteral("Test\\Admin"), {PepaId}, {4242}));
    EXPECT_EQ(StoredText(PepaId), QString()) << "a failing group undoes the users";
    EXPECT_FALSE(Rights().HasRight(QStringLiteral("Test\\Admin")));

    ASSERT_TRUE(Rights().AddJustification(QStringLiteral("Test\\Admin"), {PepaId}, {Users}));
    EXPECT_TRUE(Rights().HasRight(QStringLiteral("Test\\Admin"))) << "the logged-in user's rights follow";
    // PEPA's set was empty before the grant. Writing stores every registered right, so the other
    // two appear as False.
    EXPECT_EQ(StoredText(PepaId), QStringLiteral("Test\\Admin=True\r\nTest\\Guest=False\r\nTest\\User=False\r\n"));
    // A user without a stored set fails the listing as a whole.
    TCardinalDynArray holders{1};
    // User 61 is the one without a set. The listing reports failure rather than leaving him out.
    EXPECT_FALSE(Rights().GetUsersJustification(QStringLiteral("Test\\Admin"), holders));
}

TEST_F(SysAdminSets, TheHoldersOfARightAreListedInTableOrder)
{
    Login(PepaId);
    ASSERT_TRUE(Rights().AddJustification(QStringLiteral("Test\\Admin"), {PepaId}, {Users}));
    SetStoredRights(AdminId, QStringLiteral("Test\\Admin=True\r\n"));
    // The numbers of the administrator and of the groups are not written in the test, so the
    // expected lists are sorted to match the ascending order of the result.
    const auto sorted = [](TCardinalDynArray Ids) {
        std::sort(Ids.begin(), Ids.end());
        return Ids;
    };
    TCardinalDynArray holders;
    ASSERT_TRUE(Rights().GetUsersJustification(QStringLiteral("Test\\Admin"), holders));
    EXPECT_EQ(holders, sorted({PepaId, AdminId}));
    ASSERT_TRUE(Rights().GetGroupsJustification(QStringLiteral("Test\\Admin"), holders));
    // Nothing was stored for the administrators' group: it is listed because an empty set takes
    // the defaults of its system group.
    EXPECT_EQ(holders, sorted({Users, Admins})) << "the administrators by default, the users as stored";
    ASSERT_TRUE(Rights().GetUsersJustification(QStringLiteral("Test\\Guest"), holders));
    EXPECT_TRUE(holders.isEmpty()) << "the own sets only, not the groups";

    ASSERT_TRUE(Rights().DeleteJustification(QStringLiteral("Test\\Admin"), {PepaId}, {Users}));
    EXPECT_FALSE(Rights().HasRight(QStringLiteral("Test\\Admin")));
    // Taking the right back does not touch the administrators, who were not named in the call and
    // hold it by default.
    ASSERT_TRUE(Rights().GetGroupsJustification(QStringLiteral("Test\\Admin"), holders));
    EXPECT_EQ(holders, TCardinalDynArray{Admins});
}

// ---- changed rights reach the other clients ------------------------------------------------

namespace {

// A registry that counts the refreshes of the configuration.
class RefreshRegistry : public TEmptyRegistry
{
public:
    int Refreshes = 0;
    void RefreshCfg() override { ++Refreshes; }
};

// Used twice in SetUp: hashed into the stored record and then given in plain text to the login.
const char* const cPepaPassword = "Pepovo heslo 7";

} // namespace

// The administrator on the first client, PEPA on a second client of the
// same server, both with their rights read.
class SysAdminClients : public SysAdminSets
{
protected:
    void SetUp() override
    {
        // The base part comes first, since it creates the first client and PEPA's record, which is
        // changed below.
        SysAdminSets::SetUp();
        IidaTablePtr t = Ida(0).TableOpen(QStringLiteral("applic"), Asc->GetCfgDbName(), cUsersTable, QString());
        ASSERT_TRUE(t);
        // The search that follows is by user number, so the index over that field has to be the
        // active one.
        t->SetActiveIndex(QStringLiteral("UserID"));
        TTableRecord r(t);
        ASSERT_TRUE(t->RecordFindF({PepaId}, r.Data(), true));
        r.Set(QStringLiteral("HPassword"), PasswordHashMake(QString::fromUtf8(cPepaPassword)));
        ASSERT_TRUE(t->RecordModify(r.Data(), true));
        // Lets go of the table before the second client logs in and needs the changed record.
        t.reset();

        TAsc& second = NewClient();
        uint32_t id = 0;
        TMsgType type = mtDbg;
        QString msg;
        bool change = false;
        ASSERT_TRUE(second.Login(QStringLiteral("PEPA"), QString::fromUtf8(cPepaPassword), QString(), id, type, msg,
                                 change))
            << msg.toStdString();
        ASSERT_EQ(id, PepaId);
        Pepa = std::make_shared<TSysAdminMgr>(Clients[1].Ida, Clients[1].Asc);
        // Both administrations register the same rights, so their answers differ only by user and
        // by the time of reading.
        Pepa->RightsMgr()->OnRegister = Sys->RightsMgr()->OnRegister;
        Registry = std::make_shared<RefreshRegistry>();
        Map = Registry;
        Login(AdminId);
        Pepa->Activate(PepaId);
        Pepa->RightsMgr()->DoRegisterRights();
        Asc->UpdateClients();
        PollBoth();
        // Polling first takes in whatever the logins left waiting. Zeroed after that, the counter
        // shows only the refreshes that the test itself causes.
        Registry->Refreshes = 0;
    }
    void TearDown() override
    {
        // Map is released before the base fixture is taken down, so the global registry does not
        // outlive the test.
        Map.reset();
        SysAdminSets::TearDown();
    }
    void PollBoth()
    {
        Clients[0].Asc->PollMessages();
        Clients[1].Asc->PollMessages();
    }
    TRightsMgr& PepaRights() { return *Pepa->RightsMgr(); }

    TSysAdminMgrPtr Pepa;
    std::shared_ptr<RefreshRegistry> Registry;
};

TEST_F(SysAdminClients, AChangeForAllReachesTheOtherClientAtItsPoll)
{
    // Both changes are written past the managers, so each client still answers from what it read
    // in SetUp until it is told.
    SetStoredRights(PepaId, QStringLiteral("Test\\Admin=True\r\n"));
    SetStoredRights(Admins, QStringLiteral("Test\\Admin=False\r\n"));
    EXPECT_FALSE(PepaRights().HasRight(QStringLiteral("Test\\Admin")));
    Rights().Update(0);
    EXPECT_FALSE(Rights().HasRight(QStringLiteral("Test\\Admin"))) << "the own rights are read at once";
    EXPECT_FALSE(PepaRights().HasRight(QStringLiteral("Test\\Admin"))) << "not before the poll";
    Clients[1].Asc->PollMessages();
    EXPECT_TRUE(PepaRights().HasRight(QStringLiteral("Test\\Admin")));
    // Both administrations share this registry, so a count of 1 covers them together: the poll of
    // the second client refreshed, and the sender's own Update did not.
    EXPECT_EQ(Registry->Refreshes, 1);
}

TEST_F(SysAdminClients, AChangeForAnotherUserReachesOnlyHisClient)
{
    const TDateTime pepaBefore = PepaRights().GetUpdateTime();
    Rights().Update(PepaId);
    // Taken after the sender's Update and before the poll, so any further reading on his side
    // would show as a later time.
    const TDateTime adminAfter = Rights().GetUpdateTime();
    PollBoth();
    EXPECT_EQ(Rights().GetUpdateTime(), adminAfter) << "the sender's client is not asked";
    // The update time is the trace of a reading: PEPA's client read again although her stored
    // rights are the same as before.
    EXPECT_GT(PepaRights().GetUpdateTime(), pepaBefore);
    EXPECT_EQ(Registry->Refreshes, 1);
}

struct SilentCase
{
    const char* name;
    bool own; // else a user without a client
};
void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

class SysAdminSilent : public SysAdminClients, public testing::WithParamInterface<SilentCase>
{
};

TEST_P(SysAdminSilent, AChangeThatNoOtherClientNeedsPostsNothing)
{
    // Known to the administration but logged in on no client, so a change of his rights has nobody
    // to be sent to.
    AddRow(cUsersTable, {{"UserID", 61}, {"LoginName", "DOMA"}});
    const TDateTime pepaBefore = PepaRights().GetUpdateTime();
    Rights().Update(GetParam().own ? AdminId : 61u);
    const TDateTime adminAfter = Rights().GetUpdateTime();
    PollBoth();
    // The times are compared for equality, as each new reading would move them on. After both
    // polls neither client may have read again.
    EXPECT_EQ(PepaRights().GetUpdateTime(), pepaBefore);
    EXPECT_EQ(Rights().GetUpdateTime(), adminAfter);
    EXPECT_EQ(Registry->Refreshes, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SysAdminSilent,
                         testing::Values(SilentCase{"own", true}, SilentCase{"not_connected", false}),
                         [](const testing::TestParamInfo<SilentCase>& i) { return std::string(i.param.name); });

TEST_F(SysAdminClients, AfterLogoutAChangeTouchesNothing)
{
    Pepa->Deactivate();
    // Taken after the logout, so it can be moved only by a reading that the message for all should
    // not cause here.
    const TDateTime pepaBefore = PepaRights().GetUpdateTime();
    SetStoredRights(PepaId, QStringLiteral("Test\\Admin=True\r\n"));
    Rights().Update(0);
    Clients[1].Asc->PollMessages();
    EXPECT_EQ(PepaRights().GetUpdateTime(), pepaBefore);
    EXPECT_EQ(Registry->Refreshes, 0);
    EXPECT_FALSE(PepaRights().RightsFile());
    // The rights in memory still answer after the logout, although the table is closed. The answer
    // is the old one: the True stored above was never read.
    EXPECT_FALSE(PepaRights().HasRight(QStringLiteral("Test\\Admin"))) << "the rights read at login stay";
}

} // namespace sysadminmgrtest
