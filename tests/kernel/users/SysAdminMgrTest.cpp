#include "kernel/server/AscFixture.h"

#include "kernel/base/Messages.h"
#include "kernel/server/StandInServer.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"
#include "support/EmptyRegistry.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"
#include "support/StandInGrfCache.h"

namespace sysadminmgrtest {

using namespace asctest;

class SysAdmin : public AscFixture
{
protected:
    void SetUp() override
    {
        AscFixture::SetUp();
        TAsc& asc = NewClient();
        Asc = Clients[0].Asc;
        AdminId = LoginAdmin(asc);
        ASSERT_NE(AdminId, 0u);
        Users = MakeGroupID(asc.GetAppOwner(), asc.GetAppName(), QStringLiteral("Uživatelé"));
        Admins = MakeGroupID(asc.GetAppOwner(), asc.GetAppName(), QStringLiteral("Správci"));
        // A user of the group "Uživatelé" only, with an empty set of own rights.
        AddRow(cUsersTable, {{"UserID", PepaId}, {"LoginName", "PEPA"}, {"LastName", "Novák"}});
        AddRow(cMembershipTable, {{"UserID", PepaId}, {"GroupID", Users}});
        AddRow(cRightsTable, {{"ID", PepaId}});
        Sys = std::make_shared<TSysAdminMgr>(Clients[0].Ida, Asc);
        Sys->RightsMgr()->OnRegister = [](IRightsReg& Reg) {
            Reg.RegisterRight(QStringLiteral("Test\\Guest"), QStringLiteral("Zkouška\\Host"), sgGuests);
            Reg.RegisterRight(QStringLiteral("Test\\User"), QStringLiteral("Zkouška\\Uživatel"), sgUsers);
            Reg.RegisterRight(QStringLiteral("Test\\Admin"), QStringLiteral("Zkouška\\Správce"), sgAdministrators);
        };
    }
    void AddRow(const QString& Table, std::initializer_list<std::pair<const char*, QVariant>> Values)
    {
        IidaTablePtr t = Ida(0).TableOpen(QStringLiteral("applic"), Asc->GetCfgDbName(), Table, QString());
        ASSERT_TRUE(t) << Table.toStdString();
        TTableRecord r(t);
        for (const auto& v : Values)
            r.Set(QLatin1String(v.first), v.second);
        ASSERT_TRUE(t->RecordAdd(r.Data())) << t->GetLastErrorText().toStdString();
    }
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
    EXPECT_EQ(Sys->GetUserName(AdminId), QStringLiteral("ADMIN"));
    EXPECT_EQ(Sys->GetUserName(PepaId), QStringLiteral("PEPA"));
    EXPECT_TRUE(Sys->GetUserName(0).isEmpty());
    EXPECT_TRUE(Sys->GetUserName(12345).isEmpty());
    EXPECT_EQ(Sys->GetGroupName(Admins), QStringLiteral("Správci"));
    EXPECT_TRUE(Sys->GetGroupName(0).isEmpty());
    QList<uint32_t> groups;
    ASSERT_TRUE(Sys->ReadGroups(AdminId, groups));
    EXPECT_EQ(groups, QList<uint32_t>{Admins});
    ASSERT_TRUE(Sys->ReadGroups(PepaId, groups));
    EXPECT_EQ(groups, QList<uint32_t>{Users});

    EXPECT_EQ(Sys->ActiveUser(), 0u);
    Sys->Activate(AdminId);
    EXPECT_EQ(Sys->ActiveUser(), AdminId);
    EXPECT_EQ(Sys->GetActiveUserRec().Common.LoginName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(Sys->GetActiveUserRec().Common.Properties.Administrator);
    EXPECT_TRUE(Sys->GetActiveUserRec().Common.HPassword.isEmpty()) << "the password form stays at the server";
    Sys->Deactivate();
    EXPECT_EQ(Sys->ActiveUser(), 0u);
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
    QList<QPair<QString, uint32_t>> list{{QStringLiteral("stale"), 1}};
    ASSERT_TRUE(Sys->GetUsersList(list));
    // The administrator's account is listed once, wherever its name sorts;
    // the others in the Czech order of last names ("ch" after "h", case aside).
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [this](const auto& u) { return u.second == AdminId; }), 1);
    list.removeIf([this](const auto& u) { return u.second == AdminId; });
    const QList<QPair<QString, uint32_t>> expected{{QStringLiteral("Ing. Jan Čermák, Ph.D."), 62},
                                                   {QStringLiteral("Karel hrubý"), 63},
                                                   {QStringLiteral("Eva Chalupa"), 61},
                                                   {QStringLiteral("Novák"), PepaId}};
    EXPECT_EQ(list, expected);
}

TEST(SysAdminWithoutStore, TheUsersListOfAnAdministrationWithoutTablesIsEmptyAndFails)
{
    TSysAdminMgr sys(nullptr, nullptr);
    QList<QPair<QString, uint32_t>> list{{QStringLiteral("stale"), 1}};
    EXPECT_FALSE(sys.GetUsersList(list));
    EXPECT_TRUE(list.isEmpty());
}

struct RightCase
{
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
    Sys->Activate(c.admin ? AdminId : PepaId);
    Sys->RightsMgr()->DoRegisterRights();
    EXPECT_EQ(Sys->Rights()->HasRight(QString::fromUtf8(c.right)), c.held);
}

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
    EXPECT_FALSE(Sys->Rights()->HasRight(QStringLiteral("Test\\Guest")));
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral("Předčasné použítí metody HasRight")));
}

TEST_F(SysAdmin, ADifferentDepthOfNameAndCaptionIsRefused)
{
    TShownMessages shown;
    Sys->Activate(AdminId);
    Sys->RightsMgr()->OnRegister = [](IRightsReg& Reg) {
        Reg.RegisterRight(QStringLiteral("Test\\Deep\\Right"), QStringLiteral("Zkouška\\Právo"), sgGuests);
    };
    Sys->RightsMgr()->DoRegisterRights();
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Registrované právo má různou délku vnoření v názvu a v popisu"
                                                      "<br>RightAction: Test\\Deep\\Right<br>RightDesc: Zkouška\\Právo")});
    EXPECT_FALSE(Sys->Rights()->HasRight(QStringLiteral("Test\\Deep\\Right")));
}

TEST_F(SysAdmin, AStoredSetOverridesTheDefault)
{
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
    EXPECT_FALSE(rights.HasRight(QStringList{QStringLiteral("Test"), QStringLiteral("Admin")}, cache));
    SetStoredRights(PepaId, QStringLiteral("Test\\Admin=True\r\n"));
    EXPECT_FALSE(rights.HasRight(QStringLiteral("Test\\Admin"), cache)) << "answered from the cache";
    const TDateTime before = rights.GetUpdateTime();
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
    Clients[0].Asc->PollMessages();
    EXPECT_TRUE(Sys->Rights()->HasRight(QStringLiteral("Test\\Admin")));
}

// ---- every service registers its rights ----------------------------------------------------

namespace {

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
        Rights->RegisterRight(QStringLiteral("Svc\\") + FName, QStringLiteral("Služba\\") + FName, sgUsers);
    }

private:
    QString FName;
};
class RightsOfLayers : public RightsOf<ILayerMgr>
{
public:
    using RightsOf::RightsOf;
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
    Map = registry;
    Sys->Activate(PepaId);
    Sys->RightsMgr()->DoRegisterRights();
    Map.reset();
    Turns = nullptr;
    EXPECT_EQ(turns, (QStringList{"Layers", "Cfg", "DbTools", "Localization", "Paint", "Ident", "GRFCache", "Archive",
                                  "ViewControl", "Print", "GUI", "Sound", "Snap"}));
    // A user of the users' group holds what the services registered for
    // users, beside what the hook registered.
    EXPECT_TRUE(Sys->Rights()->HasRight(QStringLiteral("Svc\\Cfg")));
    EXPECT_TRUE(Sys->Rights()->HasRight(QStringLiteral("Svc\\Snap")));
    EXPECT_TRUE(Sys->Rights()->HasRight(QStringLiteral("Test\\User")));
}

} // namespace sysadminmgrtest
