#pragma once
// The remote application server on the test cluster: its database "karbo"
// provisioned once per test program, the handler registered under the
// cluster's socket folder, the administrator logged in once with his first
// password so that he has a known one, and clients that are TAsc objects
// with database managers of their own, as two programs would be.
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/display/MapInterface.h"
#include "kernel/server/Asc.h"
#include "kernel/server/LockMgr.h"
#include "platform/appserver/PgAppLink.h"
#include "platform/appserver/PgAppServer.h"
#include "kernel/users/StandInUsers.h"
#include "kernel/users/UsersTables.h"
#include "support/PgCluster.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace karbo::test::pgapp {

inline const QString cConnectPassword = QStringLiteral("spojovací-heslo-7f3a");
inline const QString cAdminPassword = QStringLiteral("Správné heslo 1");

class TPgAppWorld
{
public:
    static TPgAppWorld& Get()
    {
        static TPgAppWorld w;
        return w;
    }
    bool Ok() const { return FOk; }
    const QString& Error() const { return FError; }
    // The cluster's socket folder: the connection file's "address".
    QString Host() const { return TPgCluster::Get().Info().Host; }
    int Port() const { return TPgCluster::Get().Info().Port; }
    TPgAppSetup Setup() const
    {
        TPgAppSetup s;
        s.Owner = TPgCluster::Get().Info();
        s.ConnectPassword = cConnectPassword;
        return s;
    }
    TPgConnectInfo As(const QString& User, const QString& Password) const
    {
        TPgConnectInfo i = TPgCluster::Get().Info();
        i.User = User;
        i.Password = Password;
        return i;
    }
    // Provisions again; the passwords handed out, "login=password".
    bool Provision(QStringList& Notified, QString& Error)
    {
        return PgAppServerProvision(Setup(), [&](const QString& L, const QString& P) { Notified << L + u'=' + P; },
                                    Error);
    }
    // After a provisioning that gave the administrator a first password:
    // his known one again.
    bool ResetAdmin(const QString& First, QString& Error)
    {
        auto ida = std::make_shared<TidaManager>();
        TAsc asc(ida);
        if (!asc.Connect(apMap, QStringLiteral("applic"), QString(), Host(), uint16_t(Port()),
                         QStringLiteral("Karbolinex"), QStringLiteral("Karbolinex"), QStringLiteral("127.0.0.1"), Error))
            return false;
        uint32_t id = 0;
        TMsgType type = mtDbg;
        bool change = false;
        const bool ok = asc.Login(QStringLiteral("ADMIN"), First, cAdminPassword, id, type, Error, change);
        asc.Disconnect();
        return ok;
    }
    // A new account of the administration, with a password or (empty) as
    // the directory brings one; Admins: in "Správci", else in "Uživatelé".
    bool AddUser(uint32_t Id, const QString& Login, const QString& Password, bool Admins, QString& Error)
    {
        return AddUserTo(Id, Login, Password, Admins ? sgAdministrators : sgUsers, Error);
    }
    bool AddUserTo(uint32_t Id, const QString& Login, const QString& Password, TSystemGroup Group, QString& Error)
    {
        try {
            TPgAppLink admin(As(QStringLiteral("ADMIN"), cAdminPassword));
            admin.Query(QStringLiteral("SELECT karbo_srv.user_add($1, $2, $3, false)"),
                        {QString::number(Id), Login, Password.isEmpty() ? QString() : admin.Verifier(Login, Password)});
            const uint32_t group = MakeGroupID(cAppServerOwner, cAppServerAppName, SystemGroupNames[size_t(Group)]);
            admin.Query(QStringLiteral("INSERT INTO karbolinexcfg.membership (userid, groupid) VALUES ($1, $2)"),
                        {QString::number(Id), QString::number(group)});
        } catch (const Exception& e) {
            Error = e.Message();
            return false;
        }
        return true;
    }

    // A new account of a name not used before in the cluster: Prefix and a
    // drawn number, which is the user's identifier.
    QString NewUser(const QString& Prefix, const QString& Password, uint32_t& Id, bool Admins)
    {
        return NewUserIn(Prefix, Password, Id, Admins ? sgAdministrators : sgUsers);
    }
    QString NewUserIn(const QString& Prefix, const QString& Password, uint32_t& Id, TSystemGroup Group)
    {
        Id = 1000 + uint32_t(QRandomGenerator::global()->bounded(4000000));
        const QString login = Prefix + QString::number(Id);
        QString error;
        EXPECT_TRUE(AddUserTo(Id, login, Password, Group, error)) << error.toStdString();
        return login;
    }

private:
    TPgAppWorld()
    {
        if (!TPgCluster::Get().Ok()) {
            FError = TPgCluster::Get().Error();
            return;
        }
        TidaNexusSession::RegisterDriver();
        qunsetenv(cAdminPasswordEnv);
        QStringList notified;
        if (!Provision(notified, FError))
            return;
        if (notified.size() != 1) {
            FError = QStringLiteral("the first provisioning handed out %1 passwords").arg(notified.size());
            return;
        }
        TPgConnectInfo connect = TPgCluster::Get().Info();
        connect.User = cPgAppConnectRole;
        connect.Password = cConnectPassword;
        InstallPgAppServer(Host(), connect);
        FOk = ResetAdmin(notified.first().section(u'=', 1), FError);
    }

    bool FOk = false;
    QString FError;
};

#define KARBO_REQUIRE_PG_APP()                                                                          \
    do {                                                                                                \
        KARBO_REQUIRE_PG();                                                                             \
        ASSERT_TRUE(karbo::test::pgapp::TPgAppWorld::Get().Ok())                                        \
            << karbo::test::pgapp::TPgAppWorld::Get().Error().toStdString();                            \
    } while (0)

// A client program: its database manager and its application-server client.
struct TPgClient
{
    std::shared_ptr<TidaManager> Ida = std::make_shared<TidaManager>();
    TAscPtr Asc = std::make_shared<TAsc>(Ida);

    bool Connect(QString& Error)
    {
        const TPgAppWorld& w = TPgAppWorld::Get();
        return Asc->Connect(apMap, QStringLiteral("applic"), QString(), w.Host(), uint16_t(w.Port()),
                            QStringLiteral("Karbolinex"), QStringLiteral("Karbolinex"), QStringLiteral("127.0.0.1"),
                            Error);
    }
    // The login's user identifier, 0 when refused (Msg: the server's text).
    uint32_t Login(const QString& Name, const QString& Password, QString& Msg, const QString& NewPassword = {})
    {
        uint32_t id = 0;
        TMsgType type = mtDbg;
        bool change = false;
        return Asc->Login(Name, Password, NewPassword, id, type, Msg, change) ? id : 0;
    }
    ~TPgClient()
    {
        if (Asc->OwnCID() != 0)
            Asc->Disconnect();
    }
};

// A client program logged in as a new account of Group.
struct TPgLoggedIn
{
    TPgClient C;
    QString Login;
    uint32_t Id = 0;
    QString Password;

    void LogIn(const QString& Prefix, TSystemGroup Group)
    {
        Password = QStringLiteral("heslo-%1-5").arg(Prefix);
        Login = TPgAppWorld::Get().NewUserIn(Prefix, Password, Id, Group);
        QString error;
        ASSERT_TRUE(C.Connect(error)) << error.toStdString();
        ASSERT_EQ(C.Login(Login, Password, error), Id) << error.toStdString();
    }
};

// A program logged in as a new account of Group: its own database manager,
// server client and users, its registry the thread's while it has its turn.
struct TPgProgram : TPgLoggedIn
{
    std::shared_ptr<TStandInSysAdminMgr> Admin = std::make_shared<TStandInSysAdminMgr>();
    IMapInterfacePtr Registry = std::make_shared<TMapInterface>();

    void Start(const QString& Prefix, TSystemGroup Group)
    {
        LogIn(Prefix, Group);
        if (::testing::Test::HasFatalFailure())
            return;
        TUserRec rec;
        rec.Common.UserID = Id;
        rec.Common.LoginName = Login;
        rec.Common.Properties.Administrator = Group == sgAdministrators;
        Admin->AddUser(rec, Group);
        ASSERT_TRUE(Admin->SetActiveUser(Id));
        Registry->SetAsc(C.Asc);
        Registry->SetIda(C.Ida);
        Registry->SetSysAdmin(Admin);
    }
    // The program's turn: the thread's registry is its.
    void Use() const { Map = Registry; }
};

// Who holds table Table (schema-qualified) and how: its owner, the rights
// on it of every role but the owner and Others ("role:PRIVILEGE", in byte
// order) and whether its rows are guarded, joined by '/'.
inline QString TableRights(const QString& Table, const QString& Others)
{
    return TPgCluster::Get().Psql(
        QStringLiteral("SELECT pg_get_userbyid(c.relowner) || '/' || (SELECT string_agg(pg_get_userbyid(x.grantee) || "
                       "':' || x.privilege_type, ',' ORDER BY pg_get_userbyid(x.grantee) COLLATE \"C\", "
                       "x.privilege_type COLLATE \"C\") FROM aclexplode(c.relacl) x WHERE x.grantee <> c.relowner AND "
                       "pg_get_userbyid(x.grantee) <> ALL (string_to_array('%2', ','))) || '/' || c.relrowsecurity "
                       "FROM pg_class c WHERE c.oid = '%1'::regclass")
            .arg(Table, Others));
}

// The lock manager of a client's program, activated while the client is
// the registry's, so that it keeps its temporary locks where the client's
// server does; the users' names are those of the server's client table.
inline std::shared_ptr<TLockMgr> ClientLockManager(const TAscPtr& Asc, uint32_t UserID)
{
    Map = std::make_shared<TMapInterface>();
    Map->SetAsc(Asc);
    TAsc* asc = Asc.get();
    auto mgr = std::make_shared<TLockMgr>(
        TLockStorePtr{}, [UserID] { return UserID; },
        [asc](uint32_t Id) {
            asc->UpdateClients();
            return asc->FindClient(Id).UserName;
        },
        [asc] { return asc->OwnCID(); });
    mgr->Activate();
    Map.reset();
    return mgr;
}

} // namespace karbo::test::pgapp
