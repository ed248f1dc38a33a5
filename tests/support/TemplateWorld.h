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
#include "kernel/forms/templates/Template.h"
#include "support/StandInWorld.h"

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

class TTemplateWorld : public TStandInWorld<TSyncAsc, TDenyingSysAdmin>
{
public:
    static inline const QString AppName = QStringLiteral("Karbolinex");
    static inline const QString CfgDb = QStringLiteral("CfgData");
    static inline const QString TplDb = QStringLiteral("TplData");

    TTemplateWorld() : TStandInWorld(AppName, CfgDb)
    {
        App.AppDbName = QStringLiteral("AppData");
        App.ModuleDbNames.insert(amTemplate, TplDb);
        EXPECT_TRUE(Start({CfgDb, TplDb}));
        EXPECT_TRUE(LogIn({{5, QStringLiteral("user5")}}, 5));
        Install();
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
    }
    TTemplateWorld(const TTemplateWorld&) = delete;
    TTemplateWorld& operator=(const TTemplateWorld&) = delete;

    std::shared_ptr<TTemplate> Mgr;
    std::shared_ptr<TTemplateTools> Tools;
};

} // namespace karbo::test
