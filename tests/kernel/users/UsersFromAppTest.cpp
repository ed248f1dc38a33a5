// The takeover of users from an earlier installation on the users page, over
// real stores: a source store made here with the tables of users, rights,
// memberships and groups under another owner and application, imported into
// the running application's tables of the embedded server.
#include "kernel/users/gui/UsersAdminFrame.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Paths.h"
#include "kernel/base/services/Asc.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/RightsFile.h"
#include "kernel/users/RightsObj.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersFile.h"
#include "kernel/users/UsersTables.h"
#include "UsersStoreFixture.h"
#include "support/EngineSession.h"
#include "support/ProgressLines.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace usersfromapptest {

using karbo::test::TProgressLines;

constexpr uint32_t OldOwner = 7;
const QString cOldApp = QStringLiteral("Stara");
const QString cLocal = QStringLiteral("local");
constexpr uint32_t OldPepa = 5;
constexpr uint32_t OldJana = 6;
constexpr uint32_t OldGroup = 77;
constexpr uint32_t LostGroup = 999;

// One user of the source table.
struct TOldUser
{
    uint32_t ID;
    const char* Login;
    const char* Name; // the whole name, or the last name with separate parts
    bool SystemLogin = false;
};

class UsersFromApp : public karbo::test::UsersStore
{
protected:
    void SetUp() override
    {
        UsersStore::SetUp();
        ASSERT_TRUE(AddEngineSession(*Clients[0].Ida, cLocal));
        Source = Old.filePath(QStringLiteral("konfigurace"));
        ASSERT_TRUE(QDir().mkpath(Source));
        FProgress = std::make_unique<TProgressPresenterScope>(Progress);
        Frame = ShowFrame<TUsersAdminFrame>(Host, 700, 400);
        ASSERT_TRUE(Frame);
    }
    void TearDown() override
    {
        Host.reset();
        FProgress.reset();
        UsersStore::TearDown();
    }
    IidaManagerPtr Ida() const { return Clients[0].Ida; }
    uint32_t Owner() const { return Clients[0].Asc->GetAppOwner(); }
    QString App() const { return Clients[0].Asc->GetAppName(); }
    QString StoreFile() const { return QDir(Source).filePath(EngineStoreFileName); }

    // The earlier installation's users table; SingleName gives it the one
    // column "Name" in place of the four parts, NoLogin leaves out the login.
    void OldUsers(std::initializer_list<TOldUser> Users, bool SingleName = false, bool NoLogin = false)
    {
        QList<TidaField> fields{TidaField::Make("UserID", "", idaWord32, 0, fmData, "")};
        if (!NoLogin)
            fields << TidaField::Make("LoginName", "", idaAnsiString, 30, fmData, "");
        if (SingleName)
            fields << TidaField::Make("Name", "", idaAnsiString, 60, fmData, "");
        else
            fields << TidaField::Make("FirstName", "", idaAnsiString, 30, fmData, "")
                   << TidaField::Make("LastName", "", idaAnsiString, 30, fmData, "");
        fields << TidaField::Make("HPassword", "", idaAnsiString, 100, fmData, "")
               << TidaField::Make("PersonalNumber", "", idaInt64, 0, fmData, "")
               << TidaField::Make("Description", "", idaAnsiString, 60, fmData, "")
               << TidaField::Make("Administrator", "", idaBoolean, 0, fmData, "")
               << TidaField::Make("SystemLogin", "", idaBoolean, 0, fmData, "")
               << TidaField::Make("PasswordsCount", "", idaWord16, 0, fmData, "")
               << TidaField::Make("MapPlatforms", "", idaWord32, 0, fmData, "");
        const TidaIndices indices = MakeIdaIndices({TidaIndex::Make("UserID", "UserID", "", true, true, false, false)});
        ASSERT_TRUE(Ida()->TableCreate(cLocal, Source, cUsersTable, QString(), fields, indices,
                                       UsersTableInfo(OldOwner, cOldApp), true, QString()));
        IidaTablePtr t = Ida()->TableOpen(cLocal, Source, cUsersTable, QString());
        ASSERT_TRUE(t);
        for (const TOldUser& u : Users) {
            TTableRecord r(t);
            r.Set(QStringLiteral("UserID"), u.ID);
            if (!NoLogin)
                r.Set(QStringLiteral("LoginName"), QString::fromUtf8(u.Login));
            r.Set(SingleName ? QStringLiteral("Name") : QStringLiteral("LastName"), QString::fromUtf8(u.Name));
            if (!SingleName)
                r.Set(QStringLiteral("FirstName"), QStringLiteral("Josef"));
            r.Set(QStringLiteral("HPassword"), PasswordHash(u.ID, QStringLiteral("stare heslo")));
            r.Set(QStringLiteral("PersonalNumber"), qlonglong(0x100000000LL + u.ID * 10));
            r.Set(QStringLiteral("Description"), QStringLiteral("Z dřívějška"));
            r.Set(QStringLiteral("Administrator"), false);
            r.Set(QStringLiteral("SystemLogin"), u.SystemLogin);
            r.Set(QStringLiteral("PasswordsCount"), 3);
            r.Set(QStringLiteral("MapPlatforms"), 1);
            ASSERT_TRUE(t->RecordAdd(r.Data()));
        }
    }
    // The earlier installation's groups, memberships and rights.
    void OldGroupsAndRights(bool Groups = true, bool Membership = true, bool Rights = true)
    {
        const IidaSessionPtr session = Ida()->GetSession(cLocal);
        if (Groups) {
            ASSERT_TRUE(Ida()->TableCreate(cLocal, Source, cGroupsTable, QString(), GroupsFields(), GroupsIndices(),
                                           GroupsTableInfo(OldOwner, cOldApp), true, QString()));
            const IGroupsFilePtr groups = TGroupsFile::Attach(session, Source, OldOwner, cOldApp);
            TGroupRec g;
            g.GroupID = OldGroup;
            g.Name = QStringLiteral("Dispečink");
            g.Description = QStringLiteral("Stará skupina");
            ASSERT_TRUE(groups->RecordWrite(g));
        }
        if (Membership) {
            ASSERT_TRUE(Ida()->TableCreate(cLocal, Source, cMembershipTable, QString(), MembershipFields(),
                                           MembershipIndices(), MembershipTableInfo(OldOwner, cOldApp), true,
                                           QString()));
            const IMembershipFilePtr membership = TMembershipFile::Attach(session, Source, OldOwner, cOldApp);
            ASSERT_TRUE(membership->WriteGroups(OldPepa, {OldGroup}));
            ASSERT_TRUE(membership->WriteGroups(OldJana, {OldGroup, LostGroup}));
        }
        if (Rights) {
            ASSERT_TRUE(Ida()->TableCreate(cLocal, Source, cRightsTable, QString(), RightsFields(), RightsIndices(),
                                           RightsTableInfo(OldOwner, cOldApp), true, QString()));
            const IRightsFilePtr rights = TRightsFile::Attach(session, Source, OldOwner, cOldApp);
            const auto store = [&](uint32_t Id, const char* Text) {
                auto set = TRightsObject::Create();
                set->SetID(Id);
                set->SetText(QString::fromLatin1(Text));
                ASSERT_TRUE(rights->ObjectWrite(set));
            };
            store(OldPepa, "Mapa\\Tisk=True\r\n");
            store(OldJana, "Mapa\\Tisk=False\r\n");
            store(OldGroup, "Mapa\\Export=True\r\n");
        }
    }
    uint32_t NewUser(const char* Login) const { return MakeUserID(Owner(), App(), QString::fromUtf8(Login)); }
    uint32_t NewGroup() const { return MakeGroupID(Owner(), App(), QStringLiteral("Dispečink")); }
    int UserCount() const
    {
        TUserRecArray all;
        EXPECT_TRUE(Sys->UsersFile()->RecordsRead(all));
        return int(all.size());
    }
    IRightsObjectPtr StoredSet(uint32_t Id) const
    {
        IRightsObjectPtr set;
        if (!Sys->RightsMgr()->RightsFile()->ObjectRead(Id, set))
            return nullptr;
        return set;
    }
    // A user's groups in ascending order.
    TCardinalDynArray GroupsOf(uint32_t UserId) const
    {
        TCardinalDynArray list;
        EXPECT_TRUE(Sys->MembershipFile()->ReadGroups(UserId, list));
        std::sort(list.begin(), list.end());
        return list;
    }
    static TCardinalDynArray Sorted(TCardinalDynArray List)
    {
        std::sort(List.begin(), List.end());
        return List;
    }
    bool CopiesLeft() const
    {
        const QString temp = GetAppTempDir();
        for (const QString& t : {cUsersTable, cRightsTable, cMembershipTable, cGroupsTable})
            if (Ida()->TableExists(cLocal, temp, t))
                return true;
        return false;
    }

    QTemporaryDir Old;
    QString Source;
    std::shared_ptr<TProgressLines> Progress = std::make_shared<TProgressLines>();
    TAplikRes Res;
    std::unique_ptr<QWidget> Host;
    TUsersAdminFrame* Frame = nullptr;

private:
    std::unique_ptr<TProgressPresenterScope> FProgress;
};

TEST_F(UsersFromApp, UsersGroupsMembershipsAndRightsArriveUnderTheNewIdentifiers)
{
    OldUsers({{OldPepa, "PEPA", "Novák"}, {OldJana, "JANA", "Dvořáková"}});
    OldGroupsAndRights();
    const int before = UserCount();
    TScriptedMessages messages;
    Frame->ImportFromAppFile(StoreFile());
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(Progress->Lines, QStringList{QStringLiteral("<icon=40> Import uživatelů úspěšně dokončen.")});
    EXPECT_EQ(UserCount(), before + 2);

    TUserRec pepa;
    ASSERT_TRUE(Sys->UsersFile()->RecordRead(NewUser("PEPA"), pepa));
    EXPECT_NE(pepa.Common.UserID, OldPepa);
    EXPECT_EQ(pepa.Common.Name.First, QStringLiteral("Josef"));
    EXPECT_EQ(pepa.Common.Name.Last, QStringLiteral("Novák"));
    EXPECT_EQ(pepa.Common.PersonalNumber, OldPepa * 10) << "the low 32 bits";
    EXPECT_EQ(pepa.Common.Description, QStringLiteral("Z dřívějška"));
    EXPECT_EQ(pepa.Common.Properties.PasswordsCount, 3);
    EXPECT_TRUE(pepa.Common.Properties.ChangePassword);
    EXPECT_EQ(pepa.History.CreationUser, AdminId);
    EXPECT_GT(pepa.History.CreationTime, 0);

    TGroupRec group;
    ASSERT_TRUE(Sys->GroupsFile()->RecordRead(NewGroup(), group));
    EXPECT_EQ(group.Name, QStringLiteral("Dispečink"));
    EXPECT_EQ(group.Description, QStringLiteral("Stará skupina"));
    EXPECT_FALSE(Sys->GroupsFile()->RecordExists(OldGroup));
    EXPECT_EQ(GroupsOf(NewUser("PEPA")), TCardinalDynArray{NewGroup()});
    EXPECT_EQ(GroupsOf(NewUser("JANA")), Sorted({NewGroup(), LostGroup}))
        << "a group that is not found keeps its identifier";
    ASSERT_TRUE(StoredSet(NewUser("PEPA")));
    EXPECT_TRUE(StoredSet(NewUser("PEPA"))->GetRight(QStringLiteral("Mapa\\Tisk")));
    ASSERT_TRUE(StoredSet(NewGroup()));
    EXPECT_TRUE(StoredSet(NewGroup())->GetRight(QStringLiteral("Mapa\\Export")));
    EXPECT_TRUE(Frame->Changed());
    EXPECT_FALSE(CopiesLeft());
    EXPECT_EQ(Sys->GetInfo(uikUser, NewUser("PEPA")).Name, pepa.Common.Name.FullName()) << "the information updated";

    // The earlier forms are never taken over: the empty password together
    // with a new one opens the account, the old one does not.
    bool change = false;
    EXPECT_FALSE(ServerLogin(QStringLiteral("PEPA"), QStringLiteral("stare heslo"), QString(), change));
    EXPECT_FALSE(ServerLogin(QStringLiteral("PEPA"), QString(), QString(), change));
    EXPECT_TRUE(ServerLogin(QStringLiteral("PEPA"), QString(), QStringLiteral("Nove Pepovo heslo 9"), change));

    // The same import again adds nothing.
    Progress->Lines.clear();
    Frame->ImportFromAppFile(StoreFile());
    EXPECT_EQ(UserCount(), before + 2);
    EXPECT_EQ(Progress->Lines, QStringList{QStringLiteral("<icon=40> Import uživatelů úspěšně dokončen.")});
}

TEST_F(UsersFromApp, LoginsDifferingInCaseGiveOneUserAndASingleNameIsSplit)
{
    OldUsers({{OldPepa, "pepa", "Ing. Josef Novák"}, {OldJana, "PEPA", "Jana Dvořáková"}}, true);
    OldGroupsAndRights();
    const int before = UserCount();
    Frame->ImportFromAppFile(StoreFile());
    EXPECT_EQ(UserCount(), before + 1);
    TUserRec pepa;
    ASSERT_TRUE(Sys->UsersFile()->RecordRead(NewUser("PEPA"), pepa));
    EXPECT_EQ(pepa.Common.LoginName, QStringLiteral("pepa")) << "the first of the two";
    EXPECT_EQ(pepa.Common.Name.Last, QStringLiteral("Novák"));
    EXPECT_FALSE(pepa.Common.Name.First.isEmpty());
}

struct TMissingCase
{
    const char* name;
    bool groups, membership, rights;
    const char* question; // the table's words in the question
    char answer;
};
void PrintTo(const TMissingCase& c, std::ostream* os) { *os << c.name; }

class UsersFromAppMissing : public UsersFromApp, public testing::WithParamInterface<TMissingCase>
{
};

TEST_P(UsersFromAppMissing, AsksAndGoesOnWithoutTheTableOrStopsBeforeAnyWrite)
{
    const TMissingCase& c = GetParam();
    OldUsers({{OldPepa, "PEPA", "Novák"}, {OldJana, "JANA", "Dvořáková"}});
    OldGroupsAndRights(c.groups, c.membership, c.rights);
    const int before = UserCount();
    TScriptedMessages messages;
    messages.Script = {c.answer};
    Frame->ImportFromAppFile(StoreFile());
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.first().contains(QString::fromUtf8(c.question))) << messages.Texts.first().toStdString();
    EXPECT_TRUE(messages.Texts.first().endsWith(QStringLiteral("<BR>Chcete přerušit import uživatelů?")));
    EXPECT_FALSE(CopiesLeft());
    if (c.answer == 'Y') {
        EXPECT_EQ(UserCount(), before);
        return;
    }
    ASSERT_EQ(UserCount(), before + 2);
    const uint32_t jana = NewUser("JANA");
    if (!c.groups) {
        EXPECT_EQ(GroupsOf(jana), Sorted({OldGroup, LostGroup})) << "the old identifiers stay";
        EXPECT_FALSE(Sys->GroupsFile()->RecordExists(NewGroup()));
    } else if (!c.membership) {
        EXPECT_TRUE(GroupsOf(jana).isEmpty());
        EXPECT_FALSE(Sys->GroupsFile()->RecordExists(NewGroup()));
    }
    if (!c.rights) {
        for (uint32_t id : {NewUser("PEPA"), jana}) {
            const IRightsObjectPtr set = StoredSet(id);
            ASSERT_TRUE(set) << id;
            EXPECT_EQ(set->GetCount(), 0) << "an empty set";
        }
        ASSERT_TRUE(StoredSet(NewGroup()));
        EXPECT_EQ(StoredSet(NewGroup())->GetCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsersFromAppMissing,
    testing::Values(TMissingCase{"NoGroupsGoOn", false, true, true, "tabulku skupin uživatelů", 'N'},
                    TMissingCase{"NoMembershipGoOn", true, false, true, "tabulku členství ve skupinách", 'N'},
                    TMissingCase{"NoRightsGoOn", true, true, false, "tabulku práv", 'N'},
                    TMissingCase{"NoRightsStop", true, true, false, "tabulku práv", 'Y'}),
    [](const testing::TestParamInfo<TMissingCase>& i) { return std::string(i.param.name); });

TEST_F(UsersFromApp, ATableWithoutLoginsIsNoUsersTableAndNothingIsWritten)
{
    OldUsers({{OldPepa, "PEPA", "Novák"}}, false, true);
    OldGroupsAndRights();
    const int before = UserCount();
    TScriptedMessages messages;
    Frame->ImportFromAppFile(StoreFile());
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts.first(), QStringLiteral("Soubor \"") + StoreFile() + QStringLiteral("\" není číselník uživatelů!"));
    EXPECT_EQ(UserCount(), before);
    EXPECT_FALSE(Sys->GroupsFile()->RecordExists(NewGroup()));
    EXPECT_FALSE(CopiesLeft());
}

TEST_F(UsersFromApp, AUserWhoseRecordCannotBeWrittenLeavesNothingOfHimAndTheNextOneComes)
{
    OldUsers({{OldPepa, "PEPA", "Novák"}, {OldJana, "JANA", "Dvořáková"}});
    OldGroupsAndRights();
    RefuseInserts(cUsersTable, QStringLiteral("NEW.\"LoginName\" = 'PEPA'"));
    Frame->ImportFromAppFile(StoreFile());
    EXPECT_TRUE(Progress->Lines.contains(QStringLiteral("<icon=157> Uživatele \"PEPA\" se nepodařilo importovat !")))
        << Progress->Lines.join(u'\n').toStdString();
    EXPECT_FALSE(Progress->Lines.join(u'\n').contains(QStringLiteral("úspěšně")));
    const uint32_t pepa = NewUser("PEPA");
    EXPECT_FALSE(Sys->UsersFile()->RecordExists(pepa));
    EXPECT_TRUE(GroupsOf(pepa).isEmpty());
    EXPECT_FALSE(StoredSet(pepa)) << "his rights were taken back";
    // Jana comes next and brings the group that Pepa's run had written.
    ASSERT_TRUE(Sys->UsersFile()->RecordExists(NewUser("JANA")));
    EXPECT_EQ(GroupsOf(NewUser("JANA")), Sorted({NewGroup(), LostGroup}));
    EXPECT_TRUE(Sys->GroupsFile()->RecordExists(NewGroup()));
}

TEST_F(UsersFromApp, AnOperatingSystemAccountArrivesWithoutAUsablePassword)
{
    OldUsers({{OldPepa, "PEPA", "Novák", true}});
    OldGroupsAndRights();
    Frame->ImportFromAppFile(StoreFile());
    TUserRec pepa;
    ASSERT_TRUE(Sys->UsersFile()->RecordRead(NewUser("PEPA"), pepa));
    EXPECT_TRUE(pepa.Common.Properties.SystemLogin);
    bool change = false;
    EXPECT_FALSE(ServerLogin(QStringLiteral("PEPA"), QString(), QString(), change));
    EXPECT_FALSE(ServerLogin(QStringLiteral("PEPA"), QString(), QStringLiteral("Nove Pepovo heslo 9"), change));
    EXPECT_FALSE(ServerLogin(QStringLiteral("PEPA"), QStringLiteral("stare heslo"), QString(), change));
}

TEST_F(UsersFromApp, TheMenuItemRefusesAnExtensionInCapitalsAndImportsAChosenStore)
{
    EXPECT_TRUE(Frame->actImportFromApp->isEnabled());
    EXPECT_EQ(Frame->actImportFromApp->toolTip(), QStringLiteral("Importování uživatelů z předchozích verzí systému"));
    OldUsers({{OldPepa, "PEPA", "Novák"}});
    OldGroupsAndRights();
    const QString capitals = Old.filePath(QStringLiteral("USERS.NX1"));
    {
        QFile f(capitals);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString chosen = capitals;
    QString filter;
    TAplikRes::ExecDialog = [&](QDialog& d) {
        if (auto* f = dynamic_cast<TFileDialog*>(&d)) {
            filter = f->Filter();
            f->selectFile(chosen);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    const int before = UserCount();
    {
        TScriptedMessages messages;
        Frame->actImportFromApp->trigger();
        ASSERT_EQ(messages.Texts.size(), 1);
        EXPECT_EQ(messages.Texts.first(), QStringLiteral("Nepodporovaný formát souboru *.NX1!"));
        EXPECT_EQ(UserCount(), before);
    }
    EXPECT_TRUE(filter.startsWith(QStringLiteral("NexusDB database files (*.nx3;*.nx1)|"))) << filter.toStdString();
    chosen = StoreFile();
    Frame->actImportFromApp->trigger();
    EXPECT_EQ(UserCount(), before + 1);
}

} // namespace usersfromapptest
