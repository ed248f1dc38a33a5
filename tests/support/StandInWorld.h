// A classic guard rather than #pragma once, as in TestSupport.h: test
// headers of several folders include this one.
#ifndef KARBO_TESTS_SUPPORT_STANDINWORLD_H
#define KARBO_TESTS_SUPPORT_STANDINWORLD_H
// The database-backed services as the program reaches them, for the tests of
// those services: the stand-in application server for one application with
// its sessions on the embedded engine, a client connected to it over the
// in-process transport, databases of the client's session in temporary
// folders, the stand-in system administration with a logged-in user, and the
// thread's registry holding all three. The client and the administration may
// be subclasses of the stand-ins (a client whose synchronisation refuses, an
// administration that denies rights). Header only: the including test binary
// links the server, users and display libraries.
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/server/StandInServer.h"
#include "kernel/users/StandInUsers.h"
#include "support/StandInConnection.h"
#include "support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace karbo::test {

// TIda may be a subclass of the database manager that watches its calls.
template <class TClient = TStandInAsc, class TAdmin = TStandInSysAdminMgr, class TIda = TidaManager>
class TStandInWorld
{
public:
    // The client's session on the server, where its databases live.
    static inline const QString Session = QStringLiteral("applic");

    // The application the server serves, owner 7, its sessions on the
    // embedded engine; the module databases are added to App before Start.
    TStandInWorld(const QString& AppName, const QString& CfgDbName)
    {
        App.AppName = AppName;
        App.AppOwner = 7;
        App.CfgDbName = CfgDbName;
        App.Session.DBType = stNexus4;
        App.Session.ConnType = ctLocalServer;
        App.Session.Params = QStringLiteral("MaxRAM=64");
    }
    ~TStandInWorld() { Stop(); }
    TStandInWorld(const TStandInWorld&) = delete;
    TStandInWorld& operator=(const TStandInWorld&) = delete;

    // Starts a server for App, connects a fresh client to it and creates the
    // databases; false, with the test failed, when a step fails.
    bool Start(const QStringList& Databases)
    {
        Stop();
        TidaNexusSession::RegisterDriver();
        Ida = std::make_shared<TIda>();
        Server = std::make_shared<TStandInServer>(App);
        Asc = std::make_shared<TClient>(Ida, Server);
        QString error;
        if (!ConnectStandInAsc(*Asc, App.AppName, error)) {
            ADD_FAILURE() << "the stand-in server refused the client: " << error.toStdString();
            return false;
        }
        for (const QString& name : Databases)
            if (!CreateDatabase(name))
                return false;
        return true;
    }

    // A database of the session in a temporary folder of its own, deleted
    // at the end; one the session has already (names compare without regard
    // to case) is left as it is.
    bool CreateDatabase(const QString& Name)
    {
        const IidaSessionPtr session = Ida ? Ida->GetSession(Session) : nullptr;
        if (!session) {
            ADD_FAILURE() << "no session " << Session.toStdString() << " to create " << Name.toStdString() << " in";
            return false;
        }
        if (session->DatabaseExists(Name))
            return true;
        auto dir = std::make_unique<TempDir>();
        if (!session->DatabaseCreate(Name, {dir->path()})) {
            ADD_FAILURE() << "cannot create the database " << Name.toStdString();
            return false;
        }
        FDatabases.emplace_back(Name, std::move(dir));
        return true;
    }

    // The folder of a database this world created; empty for any other.
    QString DatabaseDir(const QString& Name) const
    {
        for (const auto& [name, dir] : FDatabases)
            if (name == Name)
                return dir->path();
        return {};
    }

    // A fresh administration with these users in the group of users (those
    // numbered in Administrators in the administrators' group) and the one
    // numbered Active logged in.
    bool LogIn(const std::vector<std::pair<uint32_t, QString>>& Users, uint32_t Active,
               const std::vector<uint32_t>& Administrators = {})
    {
        SysAdmin = std::make_shared<TAdmin>();
        for (const auto& [id, login] : Users) {
            TUserRec user;
            user.Common.UserID = id;
            user.Common.LoginName = login;
            const bool admin = std::find(Administrators.begin(), Administrators.end(), id) != Administrators.end();
            SysAdmin->AddUser(user, admin ? sgAdministrators : sgUsers);
        }
        if (!SysAdmin->SetActiveUser(Active)) {
            ADD_FAILURE() << "user " << Active << " cannot log in";
            return false;
        }
        return true;
    }

    // Accounts "userN" with the password "pwd" on the server for the numbers
    // given, and the client logged in to the server as user Active, which
    // the server's messages between clients need.
    bool ServerLogIn(const std::vector<uint32_t>& Accounts, uint32_t Active)
    {
        for (uint32_t id : Accounts)
            Server->AddAccount({QStringLiteral("user%1").arg(id), QStringLiteral("pwd"), id});
        uint32_t id = 0;
        TMsgType type;
        QString message;
        bool change = false;
        if (!Asc->Login(QStringLiteral("user%1").arg(Active), QStringLiteral("pwd"), QString(), id, type, message,
                        change)) {
            ADD_FAILURE() << "the stand-in server refused user " << Active << ": " << message.toStdString();
            return false;
        }
        return true;
    }

    // A fresh registry of the thread with the database manager, the client
    // and the administration, if there is one.
    void Install()
    {
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        Map->SetAsc(Asc);
        if (SysAdmin)
            Map->SetSysAdmin(SysAdmin);
    }

    // Empties the thread's registry, deletes the databases made and
    // disconnects the client. Services of the test that use them go first.
    void Stop()
    {
        if (!Ida)
            return;
        Map.reset();
        if (const IidaSessionPtr s = Ida->GetSession(Session))
            for (const auto& [name, dir] : FDatabases)
                s->DatabaseDelete(name);
        FDatabases.clear();
        if (Asc)
            Asc->Disconnect();
        Asc.reset();
        SysAdmin.reset();
        Server.reset();
        Ida.reset();
    }

    TStandInApplication App;
    std::shared_ptr<TidaManager> Ida;
    TStandInServerPtr Server;
    std::shared_ptr<TClient> Asc;
    std::shared_ptr<TAdmin> SysAdmin;

private:
    std::vector<std::pair<QString, std::unique_ptr<TempDir>>> FDatabases;
};

} // namespace karbo::test

#endif // KARBO_TESTS_SUPPORT_STANDINWORLD_H
