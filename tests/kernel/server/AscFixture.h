#pragma once
// Clients of the application server inside the program, each with a
// database manager of its own, over a data folder in a temporary folder.
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/server/Asc.h"
#include "kernel/users/UsersInfoFile.h"
#include "platform/appserver/AppServerLibrary.h"
#include "support/EngineSession.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace asctest {

// The administrator's first password, set in the environment, and the one
// the fixture changes it to at the first login (the server demands a change).
inline const char* const cFirstAdminPassword = "První heslo 0";
inline const char* const cAdminPassword = "Správné heslo 1";

class AscFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        TidaNexusSession::RegisterDriver();
        if (SetPasswordEnv)
            qputenv(cAdminPasswordEnv, cFirstAdminPassword);
        else
            qunsetenv(cAdminPasswordEnv);
        AppServerConfigure(Dir.file(QStringLiteral("data")),
                           [this](const QString& Login, const QString& Pwd) { Notified << Login + '=' + Pwd; });
        InstallAppServerLibrary();
    }
    void TearDown() override
    {
        for (auto& c : Clients)
            if (c.Asc->OwnCID() != 0)
                c.Asc->Disconnect();
        Clients.clear();
        qunsetenv(cAdminPasswordEnv);
        SetAscServerLibrary({});
    }
    // A new client; connected to Address unless told not.
    TAsc& NewClient(const QString& Address = QStringLiteral("<dll>"), bool DoConnect = true)
    {
        TClientEntry e;
        e.Ida = std::make_shared<TidaManager>();
        e.Asc = std::make_shared<TAsc>(e.Ida);
        Clients.push_back(e);
        if (DoConnect) {
            QString error;
            const bool ok = e.Asc->Connect(apMap, QStringLiteral("applic"), QString(), Address, 0,
                                           QStringLiteral("Karbolinex"), QStringLiteral("Karbolinex"),
                                           QStringLiteral("127.0.0.1"), error);
            EXPECT_TRUE(ok) << error.toStdString();
            if (ok && SetPasswordEnv && ChangeFirstPassword) {
                ChangeFirstPassword = false;
                ChangeFirstAdminPassword(*e.Asc);
            }
        }
        return *e.Asc;
    }
    IidaManager& Ida(int Index) { return *Clients[size_t(Index)].Ida; }
    // The shared user information emptied through the client Index, for
    // tests that start from a table without the installation's own names.
    void EmptyUsersInfo(int Index = 0)
    {
        TAsc& asc = *Clients[size_t(Index)].Asc;
        const IUsersInfoFilePtr info =
            TUsersInfoFile::Attach(Ida(Index).GetSession(QStringLiteral("applic")), asc.GetCfgDbName(), nullptr);
        ASSERT_TRUE(info);
        TUserInfoRecArray recs;
        ASSERT_TRUE(info->RecordsRead(recs));
        for (const TUserInfoRec& r : recs)
            ASSERT_TRUE(info->RecordDelete(r.Kind, r.ID));
    }
    // Logs the client in as the administrator of the new installation;
    // the administrator's identifier, 0 when the server refuses.
    static uint32_t LoginAdmin(TAsc& Asc)
    {
        uint32_t id = 0;
        TMsgType type = mtDbg;
        QString msg;
        bool change = false;
        const bool ok = Asc.Login(QStringLiteral("ADMIN"), QString::fromUtf8(cAdminPassword), QString(), id, type,
                                  msg, change);
        EXPECT_TRUE(ok) << msg.toStdString();
        return ok ? id : 0;
    }

    // The first login of the installation, which gives the administrator
    // cAdminPassword in place of the first password.
    static void ChangeFirstAdminPassword(TAsc& Asc)
    {
        uint32_t id = 0;
        TMsgType type = mtDbg;
        QString msg;
        bool change = false;
        const bool ok = Asc.Login(QStringLiteral("ADMIN"), QString::fromUtf8(cFirstAdminPassword),
                                  QString::fromUtf8(cAdminPassword), id, type, msg, change);
        EXPECT_TRUE(ok) << msg.toStdString();
        if (ok)
            Asc.Logout();
    }

    // The data folder's store as an administrator's tool reaches it: a
    // database manager of its own on the same folder, session "tool"; null
    // (with the failure added) when the folder cannot be opened.
    std::shared_ptr<TidaManager> ToolStore()
    {
        if (!FToolStore) {
            auto store = std::make_shared<TidaManager>();
            QString error;
            if (!AddEngineSession(*store, QStringLiteral("tool"))
                || !AppServerProvision(*store, QStringLiteral("tool"), Dir.file(QStringLiteral("data")), {}, error)) {
                ADD_FAILURE() << error.toStdString();
                return nullptr;
            }
            FToolStore = store;
        }
        return FToolStore;
    }

    struct TClientEntry
    {
        std::shared_ptr<TidaManager> Ida;
        TAscPtr Asc;
    };
    bool SetPasswordEnv = true;
    // Whether the first connected client changes the first password (set
    // false by tests of the first login itself).
    bool ChangeFirstPassword = true;
    karbo::test::TempDir Dir;
    std::vector<TClientEntry> Clients;
    QStringList Notified;

private:
    std::shared_ptr<TidaManager> FToolStore;
};

} // namespace asctest
