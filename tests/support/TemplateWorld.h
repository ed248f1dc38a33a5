#pragma once
// The settings templates as the program reaches them, for the tests of the
// forms that use them: the real template manager over store files of the
// embedded engine (the common table in the template module's database, the
// private one in the configuration database), the thread's registry with the
// database manager, a stand-in application-server client whose
// synchronisation can forbid writing the template table, and a stand-in
// system administration whose rights can be denied one by one. User 5
// ("user5") is logged in. Header only: the including test binary links the
// template, server and users libraries.
#include "kernel/display/MapInterface.h"
#include "kernel/forms/templates/Template.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/server/StandInServer.h"
#include "kernel/users/StandInUsers.h"
#include "support/StandInConnection.h"
#include "support/TestSupport.h"

#include <QSet>

#include <gtest/gtest.h>

namespace karbo::test {

// Rights of the logged-in user: everything but the denied names.
class TDenyingRights : public IRightsMgr
{
public:
    QSet<QString> Denied;
    TDateTime Update = 1;
    bool HasRight(const QString& RightName) override { return !Denied.contains(RightName); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return Update; }
    void Deny(const QString& RightName)
    {
        Denied << RightName;
        Update += 1;
    }
};

class TDenyingSysAdmin : public TStandInSysAdminMgr
{
public:
    std::shared_ptr<TDenyingRights> Granted = std::make_shared<TDenyingRights>();
    IRightsMgrPtr Rights() override { return Granted; }
};

// A client whose synchronisation may forbid writing a table.
class TSyncAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;
    bool Writable = true;
    QStringList Asked;
    bool SyncTableAccess(const QString& DatabaseName, const QString& TableName, bool Check, QString& Msg) override
    {
        Asked << DatabaseName + u'/' + TableName + (Check ? u'+' : u'-');
        Msg.clear();
        return Writable;
    }
};

class TTemplateTools : public IDbToolsMgr
{
public:
    ITemplateMgrPtr Templates;
    std::shared_ptr<ITemplateMgr> GetTemplate() override { return Templates; }
};

class TTemplateWorld
{
public:
    static inline const QString AppName = QStringLiteral("Karbolinex");
    static inline const QString CfgDb = QStringLiteral("CfgData");
    static inline const QString TplDb = QStringLiteral("TplData");
    static inline const QString Session = QStringLiteral("applic");

    TTemplateWorld()
    {
        TidaNexusSession::RegisterDriver();
        Ida = std::make_shared<TidaManager>();
        TStandInApplication app;
        app.AppName = AppName;
        app.AppOwner = 7;
        app.CfgDbName = CfgDb;
        app.AppDbName = QStringLiteral("AppData");
        app.ModuleDbNames.insert(amTemplate, TplDb);
        app.Session.DBType = stNexus4;
        app.Session.ConnType = ctLocalServer;
        app.Session.Params = QStringLiteral("MaxRAM=64");
        Server = std::make_shared<TStandInServer>(app);
        Asc = std::make_shared<TSyncAsc>(Ida, Server);
        QString error;
        EXPECT_TRUE(ConnectStandInAsc(*Asc, AppName, error)) << error.toStdString();
        const IidaSessionPtr session = Ida->GetSession(Session);
        EXPECT_TRUE(session && session->DatabaseCreate(CfgDb, {CfgDir.path()}));
        EXPECT_TRUE(session && session->DatabaseCreate(TplDb, {TplDir.path()}));
        SysAdmin = std::make_shared<TDenyingSysAdmin>();
        TUserRec user;
        user.Common.UserID = 5;
        user.Common.LoginName = QStringLiteral("user5");
        SysAdmin->AddUser(user, sgUsers);
        EXPECT_TRUE(SysAdmin->SetActiveUser(5));
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        Map->SetAsc(Asc);
        Map->SetSysAdmin(SysAdmin);
        Mgr = std::make_shared<TTemplate>();
        Mgr->Activate();
        Tools = std::make_shared<TTemplateTools>();
        Tools->Templates = Mgr;
        Map->SetDbTools(Tools);
    }

    ~TTemplateWorld()
    {
        Mgr->Deactivate();
        Tools.reset();
        Mgr.reset();
        Map.reset();
        if (const IidaSessionPtr s = Ida->GetSession(Session)) {
            s->DatabaseDelete(CfgDb);
            s->DatabaseDelete(TplDb);
        }
        Asc->Disconnect();
    }
    TTemplateWorld(const TTemplateWorld&) = delete;
    TTemplateWorld& operator=(const TTemplateWorld&) = delete;

    TempDir CfgDir;
    TempDir TplDir;
    std::shared_ptr<TidaManager> Ida;
    TStandInServerPtr Server;
    std::shared_ptr<TSyncAsc> Asc;
    std::shared_ptr<TDenyingSysAdmin> SysAdmin;
    std::shared_ptr<TTemplate> Mgr;
    std::shared_ptr<TTemplateTools> Tools;
};

} // namespace karbo::test
