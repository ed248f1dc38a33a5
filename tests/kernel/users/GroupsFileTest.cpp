#include "kernel/server/AscFixture.h"

#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/UsersTables.h"
#include "support/EmptyRegistry.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"
#include "support/StoreFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace groupsfiletest {

using namespace asctest;

namespace {

class TTablesRegistry : public TEmptyRegistry
{
public:
    std::shared_ptr<IidaManager> Ida;
    IAscPtr Asc;
    ISysAdminMgrPtr SysAdmin;
    std::shared_ptr<IidaManager> GetIda() const override { return Ida; }
    IAscPtr GetAsc() const override { return Asc; }
    ISysAdminMgrPtr GetSysAdmin() const override { return SysAdmin; }
};

} // namespace

class GroupsTables : public AscFixture
{
protected:
    void SetUp() override
    {
        AscFixture::SetUp();
        TAsc& asc = NewClient();
        ASSERT_NE(LoginAdmin(asc), 0u);
        Owner = asc.GetAppOwner();
        App = asc.GetAppName();
        const IidaSessionPtr session = Ida(0).GetSession(QStringLiteral("applic"));
        Groups = TGroupsFile::Attach(session, asc.GetCfgDbName(), Owner, App);
        Members = TMembershipFile::Attach(session, asc.GetCfgDbName(), Owner, App);
        ASSERT_TRUE(Groups && Members);
    }
    uint32_t Id(const char* Name) const { return MakeGroupID(Owner, App, QString::fromUtf8(Name)); }
    // Adds a group of that name under its derived identifier.
    uint32_t AddGroup(const char* Name, const char* Description = "")
    {
        TGroupRec r;
        r.GroupID = Id(Name);
        r.Name = QString::fromUtf8(Name);
        r.Description = QString::fromUtf8(Description);
        EXPECT_TRUE(Groups->RecordWrite(r)) << Name << ": " << Groups->GetLastErrorStr().toStdString();
        return r.GroupID;
    }
    TCardinalDynArray GroupsOf(uint32_t User)
    {
        TCardinalDynArray ids{12345};
        EXPECT_TRUE(Members->ReadGroups(User, ids));
        return ids;
    }
    TCardinalDynArray UsersOf(uint32_t Group)
    {
        TCardinalDynArray ids{12345};
        EXPECT_TRUE(Members->ReadUsers(Group, ids));
        return ids;
    }
    // Makes the store refuse every new pair of that group, as a full disk or
    // a broken file would, beside the engine.
    void RefusePairsOfGroup(uint32_t Group)
    {
        karbo::test::StoreFileExec(Dir.file(QStringLiteral("data/cfg")),
                                   QStringLiteral("CREATE TRIGGER \"NoPair\" BEFORE INSERT ON \"Membership\" "
                                                  "WHEN NEW.\"GroupID\" = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                       .arg(Group));
    }

    uint32_t Owner = 0;
    QString App;
    IGroupsFilePtr Groups;
    IMembershipFilePtr Members;
};

TEST_F(GroupsTables, AGroupIsFoundByItsNameInAnyCase)
{
    TGroupRec r;
    ASSERT_TRUE(Groups->RecordRead(QStringLiteral("uživatelé"), r));
    EXPECT_EQ(r.Name, QStringLiteral("Uživatelé"));
    EXPECT_EQ(r.GroupID, Id("Uživatelé"));
    EXPECT_EQ(Groups->GetGroupID(QStringLiteral("SPRÁVCI")), Id("Správci"));
    EXPECT_TRUE(Groups->RecordExists(QStringLiteral("hosté")));
    EXPECT_FALSE(Groups->RecordExists(QStringLiteral("Hosté ")));
    EXPECT_EQ(Groups->GetGroupID(QStringLiteral("Nikdo")), 0u);
    EXPECT_FALSE(Groups->RecordRead(QStringLiteral("Nikdo"), r));
    EXPECT_EQ(r, TGroupRec()) << "a failed read leaves an empty record";
}

TEST_F(GroupsTables, ANameThatAnotherGroupHasInAnotherCaseIsRefused)
{
    TGroupRec r;
    r.GroupID = 77;
    r.Name = QStringLiteral("SPRÁVCI");
    EXPECT_FALSE(Groups->RecordWrite(r));
    EXPECT_FALSE(Groups->RecordExists(77u));
    EXPECT_EQ(Groups->GetName(Id("Správci")), QStringLiteral("Správci"));
}

TEST_F(GroupsTables, AGroupIsWrittenChangedReadAndDeleted)
{
    const uint32_t drafters = AddGroup("Kreslíři", "Kreslí mapy");
    EXPECT_EQ(Groups->GetName(drafters), QStringLiteral("Kreslíři"));
    EXPECT_EQ(Groups->GetDescription(drafters), QStringLiteral("Kreslí mapy"));

    TGroupRec r;
    ASSERT_TRUE(Groups->RecordRead(drafters, r));
    r.Description = QStringLiteral("Kreslí a tisknou");
    r.History.UpdateUser = 7;
    r.History.UpdateTime = 46000.5;
    ASSERT_TRUE(Groups->RecordWrite(r)) << "the same identifier modifies";
    TGroupRec back;
    ASSERT_TRUE(Groups->RecordRead(drafters, back));
    EXPECT_EQ(back, r);

    TGroupRecArray all;
    ASSERT_TRUE(Groups->RecordsRead(all));
    TCardinalDynArray ids;
    ASSERT_TRUE(Groups->GetGroups(ids));
    TCardinalDynArray expected{Id("Hosté"), Id("Uživatelé"), Id("Správci"), drafters};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected) << "identifier order";
    ASSERT_EQ(all.size(), expected.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].GroupID, expected[i]);

    EXPECT_TRUE(Groups->RecordDelete(drafters));
    EXPECT_FALSE(Groups->RecordDelete(drafters));
    EXPECT_FALSE(Groups->RecordExists(drafters));
    EXPECT_TRUE(Groups->GetName(drafters).isEmpty());
    EXPECT_TRUE(Groups->GetDescription(drafters).isEmpty());
}

TEST_F(GroupsTables, TheListHasEveryGroupInCzechNameOrder)
{
    const uint32_t last = AddGroup("Žžžal");
    const uint32_t archivists = AddGroup("Archiváři");
    const uint32_t walkers = AddGroup("Chodci");
    QStringList list{QStringLiteral("stale")};
    ASSERT_TRUE(Groups->GetGroupsList(&list));
    const auto line = [](const char* Name, uint32_t ID) -> QString {
        return QString::fromUtf8(Name) + u'=' + QString::number(ID);
    };
    EXPECT_EQ(list, (QStringList{line("Archiváři", archivists), line("Hosté", Id("Hosté")), line("Chodci", walkers),
                                 line("Správci", Id("Správci")), line("Uživatelé", Id("Uživatelé")),
                                 line("Žžžal", last)}));
    EXPECT_FALSE(Groups->GetGroupsList(nullptr));
}

TEST_F(GroupsTables, PairsAreAddedOnceAndAnsweredByUserAndByGroup)
{
    const uint32_t a = 10, b = 20;
    EXPECT_TRUE(Members->AddMember(5, b));
    EXPECT_TRUE(Members->AddMember(5, a));
    EXPECT_TRUE(Members->AddMember(6, a));
    EXPECT_FALSE(Members->AddMember(5, a)) << "the pair exists";
    EXPECT_EQ(GroupsOf(5), (TCardinalDynArray{a, b}));
    EXPECT_EQ(UsersOf(a), (TCardinalDynArray{5, 6}));
    EXPECT_TRUE(Members->IsMember(5u));
    EXPECT_TRUE(Members->IsMember(6u, a));
    EXPECT_FALSE(Members->IsMember(6u, b));
    EXPECT_FALSE(Members->IsMember(7u));
    EXPECT_TRUE(Members->HasMembers(b));
    EXPECT_FALSE(Members->HasMembers(30));
    EXPECT_TRUE(GroupsOf(7).isEmpty()) << "a user without groups is read, with none";

    EXPECT_TRUE(Members->RemoveMember(5, b));
    EXPECT_FALSE(Members->RemoveMember(5, b));
    EXPECT_FALSE(Members->HasMembers(b));
    EXPECT_TRUE(Members->RemoveUsers(a));
    EXPECT_TRUE(UsersOf(a).isEmpty());
    EXPECT_FALSE(Members->IsMember(5u));
}

TEST_F(GroupsTables, AReplacementKeepsEachPairOnceAndTouchesNoOtherUser)
{
    ASSERT_TRUE(Members->WriteGroups(5, {30, 10, 20}));
    ASSERT_TRUE(Members->AddMember(6, 10));
    EXPECT_TRUE(Members->WriteGroups(5, {20, 30, 10})) << "the same groups in another order";
    EXPECT_EQ(GroupsOf(5), (TCardinalDynArray{10, 20, 30}));
    EXPECT_EQ(UsersOf(10), (TCardinalDynArray{5, 6}));
    EXPECT_TRUE(Members->WriteGroups(5, {}));
    EXPECT_TRUE(GroupsOf(5).isEmpty());
    EXPECT_EQ(GroupsOf(6), TCardinalDynArray{10});

    EXPECT_TRUE(Members->WriteUsers(10, {9, 8}));
    EXPECT_EQ(UsersOf(10), (TCardinalDynArray{8, 9}));
    EXPECT_TRUE(GroupsOf(6).isEmpty());
    EXPECT_TRUE(Members->RemoveGroups(9));
    EXPECT_EQ(UsersOf(10), TCardinalDynArray{8});
}

struct FailedReplacement
{
    const char* name;
    bool byUser; // WriteGroups, else WriteUsers
};
void PrintTo(const FailedReplacement& c, std::ostream* os) { *os << c.name; }

class GroupsTablesFailing : public GroupsTables, public testing::WithParamInterface<FailedReplacement>
{
};

TEST_P(GroupsTablesFailing, AReplacementThatFailsAfterTheRemovalKeepsTheOldPairs)
{
    constexpr uint32_t refused = 999;
    ASSERT_TRUE(Members->WriteGroups(5, {10, 20}));
    ASSERT_TRUE(Members->WriteUsers(refused, {4}));
    RefusePairsOfGroup(refused);
    if (GetParam().byUser) {
        EXPECT_FALSE(Members->WriteGroups(5, {30, refused}));
        EXPECT_EQ(GroupsOf(5), (TCardinalDynArray{10, 20}));
    } else {
        EXPECT_FALSE(Members->WriteUsers(refused, {5, 6}));
        EXPECT_EQ(UsersOf(refused), TCardinalDynArray{4});
    }
    EXPECT_FALSE(Members->IsMember(5u, 30u));
    // The table goes on working after the rolled-back replacement.
    EXPECT_TRUE(Members->WriteGroups(5, {30}));
    EXPECT_EQ(GroupsOf(5), TCardinalDynArray{30});
}

INSTANTIATE_TEST_SUITE_P(Table, GroupsTablesFailing,
                         testing::Values(FailedReplacement{"groups_of_user", true},
                                         FailedReplacement{"users_of_group", false}),
                         [](const testing::TestParamInfo<FailedReplacement>& i) { return std::string(i.param.name); });

TEST_F(GroupsTables, TheRegistrysServerClientNamesTheTables)
{
    auto registry = std::make_shared<TTablesRegistry>();
    registry->Ida = Clients[0].Ida;
    registry->Asc = Clients[0].Asc;
    Map = registry;
    const IGroupsFilePtr groups = TGroupsFile::Attach();
    const IMembershipFilePtr members = TMembershipFile::Open(true);
    Map.reset();
    ASSERT_TRUE(groups && members);
    EXPECT_EQ(groups->GetGroupID(QStringLiteral("Správci")), Id("Správci"));
    EXPECT_EQ(groups->GetTableInfo().FileType, ftGroups);
    EXPECT_EQ(members->GetTableName(), QStringLiteral("Membership"));
    TCardinalDynArray ids;
    ASSERT_TRUE(members->ReadUsers(Id("Správci"), ids));
    EXPECT_EQ(ids.size(), 1) << "the administrator";
}

TEST_F(GroupsTables, TheCreatorAndTheUpdaterAreShownByTheirNames)
{
    auto registry = std::make_shared<TTablesRegistry>();
    const auto sys = std::make_shared<TSysAdminMgr>(Clients[0].Ida, Clients[0].Asc);
    registry->SysAdmin = sys;
    TCardinalDynArray admins;
    ASSERT_TRUE(Members->ReadUsers(Id("Správci"), admins));
    ASSERT_EQ(admins.size(), 1);
    // The names come from the shared user information, which the upload
    // fills with the installation's users.
    sys->Activate(admins[0]);
    sys->UploadInfo();
    TGroupRec r;
    r.GroupID = Id("Kreslíři");
    r.Name = QStringLiteral("Kreslíři");
    r.History = {45000, admins[0], 45001, 0};
    ASSERT_TRUE(Groups->RecordWrite(r));
    Map = registry;
    IidaDataSourcePtr ds = Groups->GetDataSource();
    ASSERT_TRUE(ds);
    ds->SetActiveIndex(QStringLiteral("GroupID"));
    TidaRecordBuffer rec(ds);
    ASSERT_TRUE(ds->RecordFindF({r.GroupID}, rec.Data(), false));
    const QVariant creator = ds->GetValue(rec.Data(), QStringLiteral("creationuser"));
    const QVariant updater = ds->GetValue(rec.Data(), QStringLiteral("UpdateUser"));
    const QVariant name = ds->GetValue(rec.Data(), QStringLiteral("Name"));
    Map.reset();
    EXPECT_EQ(creator.toString(), QStringLiteral("Správce"));
    EXPECT_EQ(updater.toString(), QString());
    EXPECT_EQ(name.toString(), QStringLiteral("Kreslíři"));
}

TEST(GroupsTablesWithoutRegistry, NeitherFileIsMadeWithoutADatabaseManager)
{
    TShownMessages shown;
    karbo::test::LogCapture log;
    Map = std::make_shared<TEmptyRegistry>();
    EXPECT_FALSE(TGroupsFile::Attach());
    EXPECT_FALSE(TMembershipFile::Open(true));
    Map.reset();
    EXPECT_TRUE(shown.Texts.isEmpty()) << "no message, only the log";
    ASSERT_EQ(log.Lines().size(), 2);
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral("TGroupsFile.Attach: není naalokováno rozhraní Map.Ida!")));
    EXPECT_TRUE(log.Lines()[1].contains(QStringLiteral("TMembershipFile.Open: není naalokováno rozhraní Map.Ida!")));
}

} // namespace groupsfiletest
