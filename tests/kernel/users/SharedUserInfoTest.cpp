/*
 * Drives TSysAdminMgr against a client and server that AscFixture sets up, from login to logout.
 * The SharedInfo fixture builds the manager over a database with an administrator and one more
 * user. Most tests then call Activate, which attaches the tables, and check what the manager
 * answers, what lies in the shared information table and which requests reached the server. Hooks
 * that outlive a test, such as the sync handler, the clock, the registry and the dialog runner,
 * are swapped by scope objects or by a fixture, and the previous value is put back at the end. Two
 * tables of cases cover names and the choice of a user.
 */
#include "kernel/server/AscFixture.h"

#include "kernel/base/DateTime.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"
#include "kernel/users/gui/UsersBrowser.h"
#include "platform/appserver/AppServer.h"
#include "kernel/forms/cfg/Progress.h"
#include "support/EmptyRegistry.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>

namespace shareduserinfotest {

using namespace asctest;

// Every request 4169 that reaches the server, answered as Refuse says, for
// the life of the object.
class SyncRecorder
{
public:
    // One request as it arrived. The defaulted comparison lets a test check a whole list of calls,
    // order included, with one EXPECT_EQ.
    struct TCall
    {
        TSyncTableAction Action;
        TUserInfoKind Kind;
        uint32_t ID;
        bool operator==(const TCall&) const = default;
    };
    // The handler captures this, so the object must not move while it is installed; that is why
    // copying is deleted. Calls and Refusal are declared before FPrevious and so exist before the
    // handler can be called.
    SyncRecorder()
        : FPrevious(SetAppServerUserInfoSync([this](TSyncTableAction Action, TUserInfoKind Kind, uint32_t ID,
                                                    QString& Msg) {
              Calls.push_back({Action, Kind, ID});
              // The text is handed over in both cases. An empty Refusal gives an empty message and
              // the answer true, anything else gives its text and false.
              Msg = Refusal;
              return Refusal.isEmpty();
          }))
    {
    }
    // Puts the earlier handler back before Calls and Refusal are destroyed. Nested recorders must
    // end in reverse order, otherwise the handler of a dead one would be installed again.
    ~SyncRecorder() { SetAppServerUserInfoSync(FPrevious); }
    SyncRecorder(const SyncRecorder&) = delete;
    SyncRecorder& operator=(const SyncRecorder&) = delete;

    std::vector<TCall> Calls;
    QString Refusal; // empty: accept

private:
    TUserInfoSyncHandler FPrevious;
};

// The clock pinned at an instant for the life of the object.
class PinnedClock
{
public:
    // Members are initialised in the order of their declaration, so FClock has to stay declared
    // before FPrevious: SetClock would otherwise be given a pointer that is not yet built.
    explicit PinnedClock(const QDateTime& At)
        : FClock(std::make_shared<TFixedClock>(At)), FPrevious(SetClock(FClock))
    {
    }
    ~PinnedClock() { SetClock(FPrevious); }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;
    // The installed clock and FClock are the same object, so code that reads the clock sees the
    // new time at once, without another SetClock.
    void Advance(qint64 MSecs) { FClock->Advance(MSecs); }

private:
    std::shared_ptr<TFixedClock> FClock;
    std::shared_ptr<IClock> FPrevious;
};

// The user added beside the administrator.
constexpr uint32_t PepaId = 50;

// The common ground of the tests: a logged in client, a second user and a manager on which
// Activate has not yet been called. Each test activates it for the user it needs.
class SharedInfo : public AscFixture
{
protected:
    // The order matters: the client must be logged in before rows can be added through its
    // session, and the manager comes last because it is built from that client.
    void SetUp() override
    {
        AscFixture::SetUp();
        TAsc& asc = NewClient();
        // NewClient returns only a reference, while the manager and the tests need shared
        // ownership of the same client.
        Asc = Clients[0].Asc;
        AdminId = LoginAdmin(asc);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // administrator number of 0.
        ASSERT_NE(AdminId, 0u);
        // The upload test compares the whole shared information table and another test expects it
        // to read as empty, so entries from the preparation must not remain.
        EmptyUsersInfo();
        // The creation date 45000.25 has an exact binary form, so it can be compared with
        // EXPECT_EQ after its way through the table.
        AddRow(cUsersTable, {{"UserID", PepaId},
                             {"LoginName", "PEPA"},
                             {"FirstName", "Josef"},
                             {"LastName", "Novák"},
                             {"Description", "Dispečer směny"},
                             {"CreationDate", 45000.25}});
        Sys = std::make_shared<TSysAdminMgr>(Clients[0].Ida, Asc);
    }
    // The manager holds the client and its tables, so it is let go before the base fixture takes
    // these down.
    void TearDown() override
    {
        Sys.reset();
        AscFixture::TearDown();
    }
    // Writes one row straight into the table, past the manager. ASSERT leaves only this function:
    // a caller carries on after a failure, which is recorded all the same. Columns not listed keep
    // what a new TTableRecord holds.
    void AddRow(const QString& Table, std::initializer_list<std::pair<const char*, QVariant>> Values)
    {
        IidaTablePtr t = Ida(0).TableOpen(QStringLiteral("applic"), Asc->GetCfgDbName(), Table, QString());
        ASSERT_TRUE(t) << Table.toStdString();
        TTableRecord r(t);
        for (const auto& v : Values)
            r.Set(QLatin1String(v.first), v.second);
        ASSERT_TRUE(t->RecordAdd(r.Data())) << t->GetLastErrorText().toStdString();
    }
    // Builds an entry with only the identifying fields set; the others keep their defaults, so
    // Server stays 0 unless the test sets it. Owner 0 means that no owner is given.
    static TUserInfoRec Info(TUserInfoKind Kind, uint32_t ID, const char* Name, uint32_t Owner = 0)
    {
        TUserInfoRec r;
        r.Kind = Kind;
        r.ID = ID;
        r.Name = QString::fromUtf8(Name);
        r.Owner = Owner;
        return r;
    }
    // Reads the whole shared information table. It returns a value, so EXPECT stands here instead
    // of ASSERT, and the check of InfoFile comes first to avoid a call through a null pointer
    // before activation.
    TUserInfoRecArray Stored()
    {
        TUserInfoRecArray recs;
        EXPECT_TRUE(Sys->InfoFile() && Sys->InfoFile()->RecordsRead(recs));
        return recs;
    }

    TAscPtr Asc;
    uint32_t AdminId = 0;
    TSysAdminMgrPtr Sys;
};

// ---------------------------------------------------------------- login and logout

TEST_F(SharedInfo, BeforeActivateOnlyTheRightsManagerIsThere)
{
    EXPECT_TRUE(Sys->Rights());
    EXPECT_FALSE(Sys->UsersFile());
    EXPECT_FALSE(Sys->InfoFile());
    EXPECT_FALSE(Sys->UsersLogFile());
    EXPECT_FALSE(Sys->GroupsFile());
    EXPECT_FALSE(Sys->MembershipFile());
    EXPECT_EQ(Sys->ActiveUser(), 0u);
    // A default record is the expected answer here, so callers can ask for the active user before
    // any login without testing a pointer.
    EXPECT_EQ(Sys->GetActiveUserRec(), TUserRec());
    EXPECT_TRUE(Sys->ActiveUserName().isEmpty());
}

TEST_F(SharedInfo, ActivateAttachesTheTablesAndReadsTheUserDeactivateReleasesThemAndKeepsHim)
{
    Sys->Activate(PepaId);
    EXPECT_TRUE(Sys->UsersFile());
    EXPECT_TRUE(Sys->InfoFile());
    EXPECT_TRUE(Sys->UsersLogFile());
    EXPECT_TRUE(Sys->GroupsFile());
    EXPECT_TRUE(Sys->MembershipFile());
    EXPECT_TRUE(Sys->RightsMgr()->RightsFile()) << "the rights manager is active";
    EXPECT_EQ(Sys->UsersLogFile()->GetSessionName(), Ida(0).GetDefaultSession());
    EXPECT_EQ(Sys->InfoFile()->GetDatabaseName(), Asc->GetCfgDbName())
        << "the shared information lives where the record names it";
    EXPECT_EQ(Sys->ActiveUser(), PepaId);
    // The name is put together from FirstName and LastName of the added row, here Josef and Novák.
    EXPECT_EQ(Sys->ActiveUserName(), QStringLiteral("Josef Novák"));
    const TUserRec rec = Sys->GetActiveUserRec();
    EXPECT_EQ(rec.Common.LoginName, QStringLiteral("PEPA"));
    EXPECT_EQ(rec.Common.Description, QStringLiteral("Dispečer směny"));
    EXPECT_EQ(rec.History.CreationTime, 45000.25);

    Sys->Deactivate();
    EXPECT_FALSE(Sys->UsersFile());
    EXPECT_FALSE(Sys->InfoFile());
    EXPECT_FALSE(Sys->UsersLogFile());
    EXPECT_FALSE(Sys->GroupsFile());
    EXPECT_FALSE(Sys->MembershipFile());
    // RightsMgr still answers after Deactivate; only its table is gone. The manager of the rights
    // lives as long as Sys, its tables as long as the activation.
    EXPECT_FALSE(Sys->RightsMgr()->RightsFile()) << "the rights manager is inactive";
    EXPECT_EQ(Sys->ActiveUser(), PepaId) << "the last user stays";
    EXPECT_EQ(Sys->GetActiveUserRec(), rec);
}

TEST_F(SharedInfo, TheActiveUsersRecordCarriesNoPasswordFormNorHistory)
{
    Sys->Activate(AdminId);
    const TUserRec rec = Sys->GetActiveUserRec();
    // The login name and the administrator flag show that a record was really read. Without them
    // an empty default record would pass the two checks for empty fields below.
    EXPECT_EQ(rec.Common.LoginName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(rec.Common.Properties.Administrator);
    EXPECT_TRUE(rec.Common.HPassword.isEmpty());
    EXPECT_TRUE(rec.PasswordHistory.isEmpty());
}

TEST_F(SharedInfo, AUserWithoutARecordLeavesAnEmptyActiveUserWithTheTablesAttached)
{
    Sys->Activate(PepaId);
    // Activating a known user first makes the check meaningful: the unknown number must displace
    // him and leave 0, not keep the user who was active before.
    Sys->Activate(987654);
    EXPECT_TRUE(Sys->UsersFile());
    EXPECT_TRUE(Sys->InfoFile());
    EXPECT_EQ(Sys->ActiveUser(), 0u);
    EXPECT_EQ(Sys->GetActiveUserRec(), TUserRec());
}

TEST_F(SharedInfo, UpdateActiveUserRereadsTheRecord)
{
    Sys->Activate(PepaId);
    TUserRec changed = Sys->GetActiveUserRec();
    changed.Common.Name.First = QStringLiteral("Pepa");
    ASSERT_TRUE(Sys->UsersFile()->RecordWrite(changed));
    // The active user's record is a copy taken by Activate. Writing to the table does not reach
    // it, so the old name stays until UpdateActiveUser reads again.
    EXPECT_EQ(Sys->ActiveUserName(), QStringLiteral("Josef Novák"));
    Sys->UpdateActiveUser();
    EXPECT_EQ(Sys->ActiveUserName(), QStringLiteral("Pepa Novák"));
}

// ---------------------------------------------------------------- names

struct NameCase
{
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    // Chooses between GetGroupName and GetUserName for the same number.
    bool group;
    uint32_t id;
    const char* expected;
};
// GoogleTest finds this by the type of the argument and prints the case's name in a failure
// instead of the bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class SharedInfoNames : public SharedInfo, public testing::WithParamInterface<NameCase>
{
};

TEST_P(SharedInfoNames, ShowTheNameWithTheOwnerOfAnotherInstallation)
{
    const NameCase& c = GetParam();
    Sys->Activate(AdminId);
    // The number of this installation's owner is known only at run time, so the entries are
    // written in the test and the table of cases refers to them by their identifiers.
    const uint32_t own = Asc->GetAppOwner();
    IUsersInfoFilePtr info = Sys->InfoFile();
    ASSERT_TRUE(info);
    // The entries cover each branch of the owner's display. Owner 77 has an entry of its own and
    // adds its name in brackets, 12345 has none and adds the text for an unknown number, while the
    // installation's own owner and owner 0 add nothing.
    for (const TUserInfoRec& r : {Info(uikOperator, 300, "Operátor Jan"), Info(uikUser, 301, "Jana Malá", own),
                                  Info(uikUser, 302, "Petr Cizí", 77), Info(uikOwner, 77, "Firma Jiná"),
                                  Info(uikUser, 303, "Eva Daleká", 12345), Info(uikGroup, 304, "Dispečink", 77),
                                  Info(uikGroup, 305, "Správa sítě", own), Info(uikUser, 306, "Bez firmy")})
        ASSERT_TRUE(info->RecordWrite(r));
    const QString name = c.group ? Sys->GetGroupName(c.id) : Sys->GetUserName(c.id);
    EXPECT_EQ(name, QString::fromUtf8(c.expected));
}

// An unknown number is shown with its digits in groups of three, so 1234567 becomes 1 234 567.
// Entry 300 is stored as an operator: the lookup of a user finds it, the lookup of a group does
// not.
INSTANTIATE_TEST_SUITE_P(
    Table, SharedInfoNames,
    testing::Values(NameCase{"zero", false, 0, ""}, NameCase{"unknown_user", false, 4711, "neznámý 4 711"},
                    NameCase{"unknown_group", true, 1234567, "neznámý 1 234 567"},
                    NameCase{"operator_only", false, 300, "Operátor Jan"},
                    NameCase{"own_owner", false, 301, "Jana Malá"}, NameCase{"no_owner", false, 306, "Bez firmy"},
                    NameCase{"other_owner", false, 302, "Petr Cizí (Firma Jiná)"},
                    NameCase{"other_owner_unknown", false, 303, "Eva Daleká (neznámý 12 345)"},
                    NameCase{"group_other_owner", true, 304, "Dispečink (Firma Jiná)"},
                    NameCase{"group_own_owner", true, 305, "Správa sítě"},
                    NameCase{"operator_is_no_group", true, 300, "neznámý 300"}),
    [](const testing::TestParamInfo<NameCase>& I) { return std::string(I.param.name); });

// A run that names the same users at every record asks the table once a turn
// of the event loop; what this program changes is shown at once, what another
// program changes at the loop's next turn.
TEST_F(SharedInfo, ANameChangedHereShowsAtOnceAndOneChangedElsewhereAtTheNextTurnOfTheLoop)
{
    Sys->Activate(AdminId);
    IUsersInfoFilePtr info = Sys->InfoFile();
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->RecordWrite(Info(uikUser, 310, "Jan Starý")));
    // This first question lets the manager remember the name; the write that follows must then
    // replace what is remembered, not only the row.
    EXPECT_EQ(Sys->GetUserName(310), QStringLiteral("Jan Starý"));
    ASSERT_TRUE(info->RecordWrite(Info(uikUser, 310, "Jan Nový")));
    EXPECT_EQ(Sys->GetUserName(310), QStringLiteral("Jan Nový")) << "changed by this program";

    // Another program writes the table itself.
    IidaTablePtr raw = Ida(0).TableOpen(QStringLiteral("applic"), Asc->GetAppModuleProxy(amCommonUserInfo),
                                        cUsersInfoTable, QString());
    ASSERT_TRUE(raw);
    bool renamed = false;
    TTableRecord row(raw);
    // Walks through the whole table, as the row is wanted by two columns: the same ID may occur
    // under several kinds. The walk ends after the first match.
    for (bool more = raw->First(); more && !renamed; more = raw->Next()) {
        ASSERT_TRUE(raw->RecordRead(row.Data(), false));
        if (row.Get(QStringLiteral("ID")).toUInt() != 310 || row.Get(QStringLiteral("Kind")).toUInt() != uikUser)
            continue;
        row.Set(QStringLiteral("Name"), QStringLiteral("Jan Jiný"));
        ASSERT_TRUE(raw->RecordModify(row.Data(), false)) << raw->GetLastErrorText().toStdString();
        renamed = true;
    }
    // Had no row matched, the old name would be expected below for the wrong reason.
    ASSERT_TRUE(renamed);
    // The row was changed past InfoFile and no event has been processed since, so the remembered
    // name must still be given.
    EXPECT_EQ(Sys->GetUserName(310), QStringLiteral("Jan Nový")) << "within the same turn";
    // Lets the event loop turn once, after which the name is asked from the table again.
    QCoreApplication::processEvents();
    EXPECT_EQ(Sys->GetUserName(310), QStringLiteral("Jan Jiný")) << "at the next turn";

    // A name is kept for this installation's tables only.
    Sys->Deactivate();
    EXPECT_EQ(Sys->GetUserName(310), QStringLiteral("neznámý 310"));
}

TEST_F(SharedInfo, GetInfoNeverFails)
{
    // For 0 the whole record is empty, Kind included. An unknown number other than 0 keeps the
    // Kind and ID that were asked for and gets a substitute name.
    EXPECT_EQ(Sys->GetInfo(uikUser, 0), TUserInfoRec()) << "identifier 0 is nobody";
    const TUserInfoRec before = Sys->GetInfo(uikGroup, 4711);
    EXPECT_EQ(before.Kind, uikGroup);
    EXPECT_EQ(before.ID, 4711u);
    EXPECT_EQ(before.Name, QStringLiteral("neznámý 4 711")) << "no table before the login";
    Sys->Activate(AdminId);
    ASSERT_TRUE(Sys->InfoFile()->RecordWrite(Info(uikServer, 9, "Server Brno")));
    EXPECT_EQ(Sys->GetInfo(uikServer, 9).Name, QStringLiteral("Server Brno"));
    // Number 9 exists as a server only. Kind is part of the key, so the same number asked as an
    // owner is unknown.
    EXPECT_EQ(Sys->GetInfo(uikOwner, 9).Name, QStringLiteral("neznámý 9"));
}

// ---------------------------------------------------------------- display values

// The registry of the thread with the administration under test in its slot,
// the previous registry back at the end.
class AdminRegistry : public TEmptyRegistry
{
public:
    ISysAdminMgrPtr SysAdmin;
    ISysAdminMgrPtr GetSysAdmin() const override { return SysAdmin; }
};

class RegistryScope
{
public:
    // FPrevious copies Map in the initialiser list, before the body overwrites it; taken later it
    // would keep the new registry and the destructor would restore nothing.
    explicit RegistryScope(const ISysAdminMgrPtr& SysAdmin) : FPrevious(Map)
    {
        auto registry = std::make_shared<AdminRegistry>();
        registry->SysAdmin = SysAdmin;
        Map = registry;
    }
    ~RegistryScope() { Map = FPrevious; }
    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;

private:
    IMapInterfacePtr FPrevious;
};

TEST_F(SharedInfo, TheTablesShowKindsServersOwnersAndUsersByName)
{
    // Declared first and so destroyed last: the registry stays in place until the data sources and
    // record buffers below are gone.
    RegistryScope scope(Sys);
    Sys->Activate(AdminId);
    TUserInfoRec owner = Info(uikOwner, 77, "Firma Jiná");
    owner.Server = 9;
    ASSERT_TRUE(Sys->InfoFile()->RecordWrite(owner));
    ASSERT_TRUE(Sys->InfoFile()->RecordWrite(Info(uikServer, 9, "Server Brno")));
    const IidaDataSourcePtr ds = Sys->InfoFile()->GetDataSource();
    ASSERT_TRUE(ds);
    TidaRecordBuffer rec(ds);
    ds->SetActiveIndex(QStringLiteral("ID"));
    // The index is searched by Kind and then ID, so both values are given in that order.
    ASSERT_TRUE(ds->RecordFindF({uint(uikOwner), 77u}, rec.Data(), false));
    EXPECT_EQ(ds->GetValue(rec.Data(), QStringLiteral("Kind")).toString(), QStringLiteral("Firma"));
    EXPECT_EQ(ds->GetValue(rec.Data(), QStringLiteral("Server")).toString(), QStringLiteral("Server Brno"));
    EXPECT_EQ(ds->GetValue(rec.Data(), QStringLiteral("Owner")).toString(), QString())
        << "owner 0 is the empty record";
    ASSERT_TRUE(ds->RecordFindF({uint(uikServer), 9u}, rec.Data(), false));
    EXPECT_EQ(ds->GetValue(rec.Data(), QStringLiteral("Kind")).toString(), QStringLiteral("Server"));
    EXPECT_EQ(ds->GetValue(rec.Data(), QStringLiteral("Server")).toString(), QString());

    // The text differs from the name Správce that the upload test expects for the administrator,
    // so the log's column can show it only if it comes from the shared information.
    ASSERT_TRUE(Sys->InfoFile()->RecordWrite(Info(uikUser, AdminId, "Správce systému")));
    ASSERT_TRUE(Sys->UsersLogFile()->WriteLog(QStringLiteral("změna hesla")));
    const IidaDataSourcePtr log = Sys->UsersLogFile()->GetDataSource();
    ASSERT_TRUE(log);
    TidaRecordBuffer line(log);
    log->SetActiveIndex(QStringLiteral("DateTime"));
    ASSERT_TRUE(log->First());
    ASSERT_TRUE(log->RecordRead(line.Data(), false));
    EXPECT_EQ(log->GetValue(line.Data(), QStringLiteral("UserID")).toString(), QStringLiteral("Správce systému"));
    // GetValue gives the text for display, GetTrueValue the stored number. Code that needs the
    // identifier has to use the latter.
    EXPECT_EQ(log->GetTrueValue(line.Data(), QStringLiteral("UserID")).toUInt(), AdminId);
}

// ---------------------------------------------------------------- upload

TEST_F(SharedInfo, UploadWritesUsersGroupsServerAndOwnerWithTheServersValuesOnce)
{
    // With the clock standing still, the server's time read below is the very value written into
    // each entry, so the times can be compared exactly.
    PinnedClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 15), QTimeZone::utc()));
    SyncRecorder sync;
    Sys->Activate(AdminId);
    const double serverTime = Asc->ServerTime();
    ASSERT_GT(serverTime, 0);
    TUserRecArray users;
    TGroupRecArray groups;
    ASSERT_TRUE(Sys->UsersFile()->RecordsRead(users));
    ASSERT_TRUE(Sys->GroupsFile()->RecordsRead(groups));
    // The counts fix what the upload has to produce: two users and three groups.
    ASSERT_EQ(users.size(), 2);
    ASSERT_EQ(groups.size(), 3);

    Sys->UploadInfo();

    // Holds what the entries have in common. Each kind starts from a copy and changes only where
    // it differs, as the server and the owner do with an empty AppName.
    TUserInfoRec common;
    common.Server = Asc->ServerId();
    common.Owner = Asc->GetAppOwner();
    common.AppName = QStringLiteral("Karbolinex");
    common.UpdateTime = serverTime;
    ASSERT_NE(common.Server, 0u);
    TUserInfoRecArray expected;
    for (const TUserRec& u : users) {
        TUserInfoRec r = common;
        r.Kind = uikUser;
        r.ID = u.Common.UserID;
        r.Name = u.Common.UserID == PepaId ? QStringLiteral("Josef Novák") : QStringLiteral("Správce");
        r.Description = u.Common.UserID == PepaId ? QStringLiteral("Dispečer směny") : u.Common.Description;
        r.CreateTime = u.History.CreationTime;
        expected << r;
    }
    for (const TGroupRec& g : groups) {
        TUserInfoRec r = common;
        r.Kind = uikGroup;
        r.ID = g.GroupID;
        r.Name = g.Name;
        r.Description = g.Description;
        r.CreateTime = g.History.CreationTime;
        expected << r;
    }
    TUserInfoRec server = common;
    server.Kind = uikServer;
    server.ID = Asc->ServerId();
    server.Name = Asc->ServerName();
    server.AppName.clear();
    // A server has no creation record of its own; the time of the enrolment stands in its place.
    server.CreateTime = Asc->EnrollDate();
    expected << server;
    TUserInfoRec owner = common;
    owner.Kind = uikOwner;
    owner.ID = Asc->GetAppOwner();
    owner.Name = Asc->GetAppOwnerName();
    owner.AppName.clear();
    // An owner has no owner above it, so the number copied from the common part is cleared.
    owner.Owner = 0;
    expected << owner;
    // The table is read back by Kind and then ID, while the expected list was filled kind by kind
    // as written above. Sorting makes it independent of the values of the kinds.
    std::sort(expected.begin(), expected.end(),
              [](const TUserInfoRec& A, const TUserInfoRec& B) { return std::pair(A.Kind, A.ID) < std::pair(B.Kind, B.ID); });
    EXPECT_EQ(Stored(), expected);
    EXPECT_FALSE(server.Name.isEmpty());
    EXPECT_GT(server.CreateTime, 0) << "the installation's enrolment";
    EXPECT_EQ(owner.Name, QStringLiteral("Karbolinex"));
    // Two users, three groups, the server and the owner make seven entries and therefore seven
    // requests.
    EXPECT_EQ(sync.Calls.size(), size_t(expected.size())) << "every new entry is told to the server";
    EXPECT_EQ(Sys->GetUserName(PepaId), QStringLiteral("Josef Novák"));
    EXPECT_EQ(Sys->GetGroupName(MakeGroupID(Asc->GetAppOwner(), Asc->GetAppName(), QStringLiteral("Správci"))),
              QStringLiteral("Správci"));

    // Unchanged: nothing is written, whatever the time.
    clock.Advance(5000);
    // The clock is now five seconds on. A rewritten entry would carry a later UpdateTime and
    // differ from the expected one, so this also shows that the time alone does not count as a
    // change.
    sync.Calls.clear();
    Sys->UploadInfo();
    EXPECT_TRUE(sync.Calls.empty());
    EXPECT_EQ(Stored(), expected);

    // A changed description writes that user alone.
    TUserRec pepa;
    ASSERT_TRUE(Sys->UsersFile()->RecordRead(PepaId, pepa));
    pepa.Common.Description = QStringLiteral("Vedoucí směny");
    ASSERT_TRUE(Sys->UsersFile()->RecordWrite(pepa));
    Sys->UploadInfo();
    ASSERT_EQ(sync.Calls.size(), 1u);
    // The extra brackets keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(sync.Calls[0], (SyncRecorder::TCall{taModify, uikUser, PepaId}));
}

// Interrupts the run at its n-th step, as the user's button does.
class InterruptingPresenter : public TProgressPresenter
{
public:
    // The dialog keeps no state: it records into the presenter by reference, so the results can
    // still be read after the run has destroyed the dialog. The presenter must outlive it.
    class TDialog : public IProgressDialog
    {
    public:
        explicit TDialog(InterruptingPresenter& Owner) : FOwner(Owner) {}
        void ProgressInit(TProgressMode, int, const QString& Caption, const QString& Question) override
        {
            FOwner.Captions << Caption + QLatin1Char('|') + Question;
        }
        void ProgressDone() override {}
        void ProgressMessage(const QString& LogText) override { FOwner.Lines << LogText; }
        bool ProgressMessagesExists() const override { return !FOwner.Lines.isEmpty(); }
        void ProgressMessagesClear() override { FOwner.Lines.clear(); }
        void ProgressIncrement(int) override
        {
            // Compares for equality, so the interruption is raised once, at the given step. With
            // InterruptAt at 0 it does not come, because the first step already counts as 1.
            if (++FOwner.Steps == FOwner.InterruptAt)
                ::ProgressInterrupt();
        }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}

    private:
        InterruptingPresenter& FOwner;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(*this); }
    int InterruptAt = 0;
    int Steps = 0;
    QStringList Captions;
    QStringList Lines;
};

TEST_F(SharedInfo, AnInterruptedUploadKeepsWhatItStored)
{
    auto presenter = std::make_shared<InterruptingPresenter>();
    // Users are uploaded first, so step 2 falls on the second of the two users. His entry is kept,
    // and the groups, the server and the owner are not reached.
    presenter->InterruptAt = 2;
    TProgressPresenterScope scope(presenter);
    Sys->Activate(AdminId);
    Sys->UploadInfo();
    EXPECT_EQ(presenter->Captions,
              QStringList{QStringLiteral("Aktualizuji informace|Chcete skutečně přerušit průběh?")});
    const TUserInfoRecArray stored = Stored();
    ASSERT_EQ(stored.size(), 2) << "the two users before the interruption, nothing after";
    EXPECT_EQ(stored[0].Kind, uikUser);
    EXPECT_EQ(stored[1].Kind, uikUser);
    // An interrupted run must still close its progress, otherwise the next run would start nested
    // in this one.
    EXPECT_EQ(ProgressDepth(), 0) << "the run is closed";
}

// ---------------------------------------------------------------- synchronisation

TEST_F(SharedInfo, WritesAndDeletesAreToldToTheServer)
{
    SyncRecorder sync;
    TShownMessages shown;
    Sys->Activate(AdminId);
    IUsersInfoFilePtr info = Sys->InfoFile();
    ASSERT_TRUE(info->RecordWrite(Info(uikGroup, 44, "Dispečink")));
    ASSERT_TRUE(info->RecordDelete(uikGroup, 44));
    // Deleting an absent entry returns false and sends no request, which is why the list below
    // holds two calls and not three.
    EXPECT_FALSE(info->RecordDelete(uikGroup, 44)) << "absent";
    EXPECT_EQ(sync.Calls,
              (std::vector<SyncRecorder::TCall>{{taModify, uikGroup, 44}, {taRemove, uikGroup, 44}}));
    EXPECT_TRUE(shown.Texts.isEmpty());
}

TEST_F(SharedInfo, ARefusedSynchronisationIsShownAndTheLocalChangeStays)
{
    SyncRecorder sync;
    sync.Refusal = QStringLiteral("Synchronizační projekt je uzamčen");
    TShownMessages shown;
    Sys->Activate(AdminId);
    IUsersInfoFilePtr info = Sys->InfoFile();
    // The result tells of the local table only. A refusal by the server is shown to the user and
    // does not turn the answer into false or undo the write.
    EXPECT_TRUE(info->RecordWrite(Info(uikUser, 4711, "Jana Malá")));
    EXPECT_EQ(shown.Texts,
              QStringList{QStringLiteral("<b>Synchronizace</b><br>Synchronizační projekt je uzamčen")});
    EXPECT_TRUE(info->RecordExists(uikUser, 4711));
    EXPECT_TRUE(info->RecordDelete(uikUser, 4711));
    // The delete is refused as well and adds a second message, yet the entry is gone.
    EXPECT_EQ(shown.Texts.size(), 2);
    EXPECT_FALSE(info->RecordExists(uikUser, 4711));
}

TEST_F(SharedInfo, WithoutAServerClientNothingIsToldAndNothingShown)
{
    SyncRecorder sync;
    TShownMessages shown;
    // Attaches the table without a client. Local writes and deletes work as before, but there is
    // nobody to tell, so neither a request nor a message may appear.
    IUsersInfoFilePtr info = TUsersInfoFile::Attach(Ida(0).GetSession(QStringLiteral("applic")),
                                                    Asc->GetAppModuleProxy(amCommonUserInfo), nullptr);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->RecordWrite(Info(uikUser, 4711, "Jana Malá")));
    EXPECT_TRUE(info->RecordDelete(uikUser, 4711));
    // The array starts with an old element to show that RecordsRead replaces the content instead
    // of adding to it.
    TUserInfoRecArray recs{Info(uikUser, 1, "stale")};
    EXPECT_TRUE(info->RecordsRead(recs));
    EXPECT_TRUE(recs.isEmpty()) << "an empty table reads as nothing";
    EXPECT_TRUE(sync.Calls.empty());
    EXPECT_TRUE(shown.Texts.isEmpty());
}

TEST_F(SharedInfo, AClientWithoutASessionCannotSynchronise)
{
    TAsc& idle = NewClient(QStringLiteral("<dll>"), false);
    QString error;
    EXPECT_FALSE(idle.SyncUserInfoUpdate(taModify, uikUser, 5, error));
    EXPECT_EQ(error, QStringLiteral("Spojení se servrem nenavázáno"));
    // The same call through the logged in client succeeds, so the refusal above comes from the
    // missing session and not from the arguments.
    EXPECT_TRUE(Asc->SyncUserInfoUpdate(taModify, uikUser, 5, error)) << error.toStdString();
}

TEST_F(SharedInfo, TheServerKeepsTheSharedInformationWithTheUsersAndItsEnrolmentInTheDataFolder)
{
    EXPECT_EQ(Asc->GetAppModuleProxy(amCommonUserInfo), Asc->GetCfgDbName());
    EXPECT_EQ(Asc->GetAppOwnerName(), QStringLiteral("Karbolinex"));
    const double enrolled = Asc->EnrollDate();
    const uint32_t server = Asc->ServerId();
    EXPECT_NE(server, 0u);
    EXPECT_GT(enrolled, 0);
    // Kept to a few microseconds: within one millisecond of the present, never beyond it.
    EXPECT_LE(enrolled, Now() + 1.0 / 86400000.0);
    // The server starts again over the same folder: the same enrolment.
    Sys.reset();
    Asc->Disconnect();
    // Asc still points to the disconnected client, so the values are read through the new one and
    // compared with those kept above.
    TAsc& again = NewClient();
    EXPECT_EQ(again.EnrollDate(), enrolled);
    EXPECT_EQ(again.ServerId(), server);
}

// ---------------------------------------------------------------- users log

TEST_F(SharedInfo, AnEntryOfTheUsersLogCarriesTheServersTimeTheUserAndThisComputer)
{
    PinnedClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 15), QTimeZone::utc()));
    Sys->Activate(PepaId);
    const double first = Asc->ServerTime();
    ASSERT_TRUE(Sys->UsersLogFile()->WriteLog(QStringLiteral("změna hesla")));
    // Two entries of the same time cannot both be stored, so the clock has to move before the
    // second one.
    clock.Advance(2000);
    ASSERT_TRUE(Sys->UsersLogFile()->WriteLog(QStringLiteral("druhá událost")));

    IidaTablePtr t = Ida(0).TableOpen(Ida(0).GetDefaultSession(), Asc->GetCfgDbName(), cUsersLogTable, QString());
    ASSERT_TRUE(t);
    t->SetActiveIndex(QStringLiteral("DateTime"));
    TTableRecord r(t);
    QStringList order;
    for (bool more = t->First(); more; more = t->Next()) {
        ASSERT_TRUE(t->RecordRead(r.Data(), false));
        order << r.Get(QStringLiteral("Msg")).toString();
        EXPECT_EQ(r.Get(QStringLiteral("UserID")).toUInt(), PepaId);
        EXPECT_EQ(r.Get(QStringLiteral("IPAddress")).toString(), Asc->GetClientIPAddress());
        EXPECT_EQ(r.Get(QStringLiteral("ComputerName")).toString(), QSysInfo::machineHostName());
    }
    // The DateTime index runs downwards: First gives the latest entry and Last the oldest, which
    // is the one checked against the time noted before the first write.
    EXPECT_EQ(order, (QStringList{QStringLiteral("druhá událost"), QStringLiteral("změna hesla")}))
        << "newest first";
    t->SetActiveIndex(QStringLiteral("DateTime"));
    ASSERT_TRUE(t->Last());
    ASSERT_TRUE(t->RecordRead(r.Data(), false));
    EXPECT_EQ(r.Get(QStringLiteral("DateTime")).toDouble(), first)
        << "the older entry, at the pinned server time";
    const QString ip = Asc->GetClientIPAddress();
    if (!ip.isEmpty()) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$")).match(ip).hasMatch())
            << ip.toStdString();
    }
    EXPECT_FALSE(QSysInfo::machineHostName().isEmpty());
}

TEST_F(SharedInfo, AnEntryAtTheTimeOfAnotherIsRefusedAndGoesToTheProgramsLog)
{
    karbo::test::LogCapture log;
    PinnedClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 15), QTimeZone::utc()));
    Sys->Activate(PepaId);
    ASSERT_TRUE(Sys->UsersLogFile()->WriteLog(QStringLiteral("změna hesla")));
    // The clock has not moved, so this entry has the time of the first one and is refused. The
    // text and the user's number must then appear in one warning, or the event would leave no
    // trace.
    EXPECT_FALSE(Sys->UsersLogFile()->WriteLog(QStringLiteral("ztracená událost")));
    const QStringList warnings = log.Lines(mtWrn);
    ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("ztracená událost"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QString::number(PepaId))) << warnings[0].toStdString();
}

// ---------------------------------------------------------------- choosing a user

struct SelectCase
{
    const char* name;
    // The number SelectUser is given to start with. No user has 777, so it stands for one who is
    // no longer in the list.
    uint32_t start;
    bool chooseAdmin; // else cancel
};
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class SharedInfoSelect : public SharedInfo, public testing::WithParamInterface<SelectCase>
{
protected:
    void SetUp() override
    {
        SharedInfo::SetUp();
        InstallUsersBrowser();
    }
    // The dialog hook set by the test refers to local variables of the test body, which are gone
    // by now, so it must be replaced before anything else can open a dialog.
    void TearDown() override
    {
        UsersBrowserSelect = FSavedSelect;
        TAplikRes::ExecDialog = FSavedExec;
        SharedInfo::TearDown();
    }
    // Answers the UserID of the selected row, or 0 when no row is selected. It reads the true
    // value because the displayed one may be a text.
    static uint32_t Focused(TBrowserDlg& Form)
    {
        TidaRecordBuffer rec(Form.IdaBrowser->DataSource());
        if (!Form.IdaBrowser->GetSelected(rec.Data()))
            return 0;
        return Form.IdaBrowser->DataSource()->GetTrueValue(rec.Data(), QStringLiteral("UserID")).toUInt();
    }

    // Both members are initialised when the fixture object is built, before SetUp installs the
    // browser, so they hold the earlier hooks.
    TUsersBrowserSelect FSavedSelect = UsersBrowserSelect;
    std::function<int(QDialog&)> FSavedExec = TAplikRes::ExecDialog;
};

TEST_P(SharedInfoSelect, TheUsersListAnswersTheChosenUser)
{
    const SelectCase& c = GetParam();
    Sys->Activate(AdminId);
    QString caption;
    QString section;
    // Starts at a value that is neither PepaId nor the 0 of an empty selection, so a hook that was
    // not called cannot pass for a result.
    uint32_t focusedAtStart = 1;
    // Takes the place of the modal run, which would wait for a user. It shows the form, lets
    // pending events run so that the list settles, notes what is to be checked and presses a
    // button itself.
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto* form = dynamic_cast<TBrowserDlg*>(&d);
        // Another kind of dialog is answered as cancelled; the caption then stays empty and the
        // test fails instead of hanging.
        if (!form)
            return int(QDialog::Rejected);
        form->show();
        QApplication::processEvents();
        caption = form->windowTitle();
        section = form->CfgSection();
        focusedAtStart = Focused(*form);
        if (!c.chooseAdmin) {
            form->CancelBtn->click();
            return form->result();
        }
        // Looks for the administrator's row among the direct children of the root and focuses it,
        // since OK answers the focused row.
        for (const auto& node : form->IdaBrowser->RootNode()->Children) {
            TidaBrowserRow* row = form->IdaBrowser->Row(node.get());
            if (form->IdaBrowser->DataSource()->GetTrueValue(row->Record.data(), QStringLiteral("UserID")).toUInt() ==
                AdminId)
                form->IdaBrowser->SetFocusedNode(node.get());
        }
        form->OkBtn->click();
        return form->result();
    };
    // The argument serves both ways: on OK it receives the chosen number, on cancel it keeps the
    // starting one. Started at 777 and cancelled, it is still 777.
    uint32_t id = c.start;
    EXPECT_EQ(Sys->SelectUser(id), c.chooseAdmin);
    EXPECT_EQ(id, c.chooseAdmin ? AdminId : c.start);
    EXPECT_EQ(caption, QStringLiteral("Seznam uživatelů"));
    EXPECT_TRUE(section.endsWith(QStringLiteral("-Users"))) << section.toStdString();
    // Only an existing user can be found at the start. For 777 the test leaves open which row has
    // the focus.
    if (c.start == PepaId) {
        EXPECT_EQ(focusedAtStart, PepaId) << "the list opens at the user";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SharedInfoSelect,
                         testing::Values(SelectCase{"chosen", PepaId, true},
                                         SelectCase{"cancelled", PepaId, false},
                                         SelectCase{"gone_cancelled", 777, false},
                                         SelectCase{"gone_chosen", 777, true}),
                         [](const testing::TestParamInfo<SelectCase>& I) { return std::string(I.param.name); });

} // namespace shareduserinfotest
