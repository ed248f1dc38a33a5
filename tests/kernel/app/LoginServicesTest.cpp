// The login and the logout against a registry of recording services: which
// service each step calls, in which order, and what a failing service or a
// pending exception changes.
#include "support/StandInGrfCache.h"
#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapLogin.h"

#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/ida/IdaIntf.h"
#include "support/LogCapture.h"
#include "support/ShownMessages.h"
#include "support/SysAdminDouble.h"

#include <gtest/gtest.h>
#include <ostream>

namespace loginservicestest {

namespace {

// The shared record of the recording classes below. Entries are appended as the calls happen, so
// comparing it with a list checks both which calls were made and their order. It lives outside the
// fixture, so SetUp clears it for each test, and a test that looks at one phase clears it again
// after the phase before.
QStringList Journal;

// Stands for the map's layer manager. Besides the journal entry, CreateLayers keeps what it saw of
// the requested set, since the entry holds the number of kinds but not which ones they were.
class TRecLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        // The condition covers both parts: the kind must be ltGrf and the layer must be there. Any
        // other kind gets null, so the caller meets a manager without further layers.
        return Layer == ltGrf && FGrf ? FGrf : nullptr;
    }
    std::shared_ptr<ILayerGRF> GetGrf() override { return FGrf; }
    void CreateLayers(const TLayerSet& ValidLayers, const std::shared_ptr<ILayerMgr>& MainMap) override
    {
        // The count and the presence of a main map become part of the entry, so the exact
        // comparison in the login test checks the arguments too: 24 kinds and no map give
        // "Layers.CreateLayers(24,nil)".
        Journal << QStringLiteral("Layers.CreateLayers(%1,%2)")
                       .arg(ValidLayers.Count())
                       .arg(MainMap ? QStringLiteral("main") : QStringLiteral("nil"));
        // The two ends of the expected range and the one kind outside it. Together with the count
        // of 24 they pin the set down more closely than the count alone.
        FirstKind = ValidLayers.Contains(ltDig);
        LastKind = ValidLayers.Contains(ltSap);
        NoneKind = ValidLayers.Contains(ltNone);
    }
    void InitLayers() override { Journal << QStringLiteral("Layers.InitLayers"); }
    void FreeLayers() override { Journal << QStringLiteral("Layers.FreeLayers"); }
    std::shared_ptr<ILayerGRF> FGrf;
    // NoneKind starts as true and the other two as false, the opposite of what the login test
    // expects, so the checks fail if CreateLayers never ran.
    bool FirstKind = false, LastKind = false, NoneKind = true;
};

class TRecGrf : public ILayerGRF
{
public:
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    void ActivateApp() override { Journal << QStringLiteral("Grf.ActivateApp"); }
};

class TRecDbTools : public IDbToolsMgr
{
public:
    void Activate() override { Journal << QStringLiteral("DbTools.Activate"); }
    void Deactivate() override { Journal << QStringLiteral("DbTools.Deactivate"); }
};

// Journals its activation and deactivation. The other methods are empty because the interface
// demands them, and a call to them leaves no trace in the journal.
class TRecArchive : public IArchiveMgr
{
public:
    void Activate() override { Journal << QStringLiteral("Archive.Activate"); }
    void Deactivate() override { Journal << QStringLiteral("Archive.Deactivate"); }
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString&, const QString&) override {}
    void MemoryBegin(const QString&, const QStringList&, uint32_t, TDateTime) override {}
    void MemoryDb(const std::shared_ptr<IidaDataSource>&, const TGrfIdt&, const void*, const void*) override {}
    void MemoryEnd() override {}
    void MemoryObj(const std::shared_ptr<IidaDataSource>&, const TGrfIdt&, const QString&, const void*,
                   const void*) override
    {
    }
};

class TRecCache : public TStandInGrfCache
{
public:
    void Activate() override { Journal << QStringLiteral("Cache.Activate"); }
    void Deactivate() override { Journal << QStringLiteral("Cache.Deactivate"); }
    void EmptyFiles() override { Journal << QStringLiteral("Cache.EmptyFiles"); }
};

class TRecCfg : public ICfgMgr
{
public:
    void Activate() override { Journal << QStringLiteral("Cfg.Activate"); }
    void Deactivate() override { Journal << QStringLiteral("Cfg.Deactivate"); }
    // The flag is written as a number, so a call with true reads "Cfg.Load(1)"; the expected lists
    // depend on that form, and so do those for Cfg.Save.
    void LoadConfiguration(bool Dyn) override { Journal << QStringLiteral("Cfg.Load(%1)").arg(Dyn); }
    void SaveConfiguration(bool Dyn) override { Journal << QStringLiteral("Cfg.Save(%1)").arg(Dyn); }
};

class TRecGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    void Activate() override { Journal << QStringLiteral("GUI.Activate"); }
    void Deactivate() override
    {
        // The entry is made before the exception, so the journal shows the call even when it
        // fails.
        Journal << QStringLiteral("GUI.Deactivate");
        if (Raise)
            throw Exception(QStringLiteral("panel nejde uvolnit"));
    }
    void CloseMapWindows() override { Journal << QStringLiteral("GUI.CloseMapWindows"); }
    // Set by a test after the login, to make the next Deactivate throw.
    bool Raise = false;
};

// The logged-in user's rights, and a system administration that hands them
// out; the user parts of the login are not under test here.
class TRecRights : public IRightsMgr
{
public:
    bool HasRight(const QString&) override { return true; }
    TDateTime GetUpdateTime() override { return 0; }
    void DoRegisterRights() override { Journal << QStringLiteral("Rights.DoRegisterRights"); }
};

// User 1 with the recording rights; logging in and out goes to the journal.
class TRecSysAdmin : public karbo::test::TSysAdminDouble
{
public:
    TRecSysAdmin() : TSysAdminDouble(1)
    {
        // FRights has its initializer at its declaration, and member initializers run before the
        // constructor's body, so the pointer handed to the base here is already filled.
        UserRights = FRights;
        // The expected lists of the two order tests hold no SysAdmin entry, so with the user steps
        // emptied in TServiceSteps a call to either handler would make their exact comparison
        // fail.
        OnActivate = [](uint32_t) { Journal << QStringLiteral("SysAdmin.Activate"); };
        OnDeactivate = [] { Journal << QStringLiteral("SysAdmin.Deactivate"); };
    }
    std::shared_ptr<TRecRights> FRights = std::make_shared<TRecRights>();
};

// The kernel's steps without the connection and the user, which need a
// server (the login loop's tests run them against one).
class TServiceSteps : public TMapLogin
{
protected:
    void Init_Connection() override {}
    void Init_User() override {}
    void Done_User() override {}
    void Done_Connection() override {}
    // Emptied as well, though it needs no server: the removal of temporary files stays out of
    // these tests.
    void Done_TempFiles() override {}
};

// Puts a fresh map with a recording service in each place the tests watch, and replaces the global
// hooks of the login. The globals outlive a test, so whatever SetUp replaces is saved or cleared
// and TearDown puts it back.
class LoginServices : public testing::Test
{
protected:
    void SetUp() override
    {
        Journal.clear();
        FSavedMap = Map;
        FSavedClass = MapLoginClass;
        // TMapLogin::Login and Logout are static and get their steps from this factory, so
        // replacing it is how the tests bring in TServiceSteps or a class derived from it.
        MapLoginClass = [] { return std::make_unique<TServiceSteps>(); };
        // Pieces registered by name before this test would otherwise run in its login and could
        // add to what it does.
        ClearLoginPieces();
        Map = std::make_shared<TMapInterface>();
        Layers = std::make_shared<TRecLayers>();
        Layers->FGrf = std::make_shared<TRecGrf>();
        Map->SetLayers(Layers);
        Map->SetDbTools(std::make_shared<TRecDbTools>());
        Map->SetArchive(std::make_shared<TRecArchive>());
        Map->SetGRFCache(std::make_shared<TRecCache>());
        Map->SetCfg(std::make_shared<TRecCfg>());
        Map->SetSysAdmin(std::make_shared<TRecSysAdmin>());
        Gui = std::make_shared<TRecGui>();
        // Hands out the fixture's own object, so a test can set Raise on the interface that the
        // login uses. The lambda holds the fixture's address and must be gone before the fixture
        // is, which TearDown sees to.
        LoginGuiCreator = [this] { return Gui; };
        // The news remember what was shown in the desktop storage; the
        // reports shown go to the journal.
        FSavedIni = std::exchange(DesktopIniFile, &Desktop);
        // The replacement reads ReportFails at the moment of the call, so a test can set it after
        // SetUp. The text goes in as the argument of "%s", which keeps a percent sign in it from
        // being read as a format.
        FSavedShow = std::exchange(THtmlReport::ShowWindow, [this](const QString& Title, const QString&, const QStringList&) {
            if (!ReportFails.isEmpty())
                throw EMsg(QStringLiteral("%s"), {ReportFails});
            Journal << QStringLiteral("Report(%1)").arg(Title);
        });
    }
    void TearDown() override
    {
        // The hooks point into this fixture (the lambda at the object, DesktopIniFile at its
        // Desktop member), so they have to be put back before the members are destroyed.
        THtmlReport::ShowWindow = FSavedShow;
        DesktopIniFile = FSavedIni;
        ClearLoginPieces();
        LoginGuiCreator = nullptr;
        MapLoginClass = FSavedClass;
        Map = FSavedMap;
        // The program state is global too; what a login or a logout left in it must not reach the
        // next test.
        AppState = 0;
    }
    std::shared_ptr<TRecLayers> Layers;
    std::shared_ptr<TRecGui> Gui;
    TShownMessages Messages;
    TMemIniFile Desktop;
    // Not empty: showing a report raises this message.
    QString ReportFails;

private:
    TCustomIniFile* FSavedIni = nullptr;
    std::function<void(const QString&, const QString&, const QStringList&)> FSavedShow;
    IMapInterfacePtr FSavedMap;
    TMapLoginFactory FSavedClass;
};

} // namespace

TEST_F(LoginServices, TheLoginCallsEachServiceInTheOrderOfItsSteps)
{
    ASSERT_TRUE(TMapLogin::Login());
    const QStringList expected = {
        // 4: every layer kind from ltDig to ltSap, no main map.
        "Layers.CreateLayers(24,nil)",
        // 6
        "DbTools.Activate", "Archive.Activate", "Cache.Activate", "Layers.InitLayers",
        // 9, then 8
        "Rights.DoRegisterRights", "Cfg.Activate", "Cfg.Load(1)",
        // 10 with the news at the end of the activation, 11
        "GUI.Activate", "Report(Novinky)", "Grf.ActivateApp"};
    // Compares the whole journal, so an extra call, a missing one or a changed order fails. A new
    // service call in the login has to be added to the list at its place.
    EXPECT_EQ(Journal, expected);
    EXPECT_TRUE(Layers->FirstKind);
    EXPECT_TRUE(Layers->LastKind);
    EXPECT_FALSE(Layers->NoneKind);
}

TEST_F(LoginServices, TheLogoutCallsEachServiceInTheOrderOfItsSteps)
{
    ASSERT_TRUE(TMapLogin::Login());
    // A weak pointer watches the interface without keeping it alive. The fixture's own reference
    // is dropped on the next line, so the object expires only if the logout lets go of the map's
    // reference as well.
    std::weak_ptr<IMapGUI> gui = Map->GetGUI();
    Gui.reset();
    // Drops the entries of the login, so the list below holds the logout alone.
    Journal.clear();
    TMapLogin::Logout();
    const QStringList expected = {// 12, 13
                                  "GUI.Deactivate", "Cfg.Save(1)", "Cfg.Deactivate",
                                  // 15
                                  "GUI.CloseMapWindows",
                                  // 17
                                  "Layers.FreeLayers", "Archive.Deactivate", "DbTools.Deactivate", "Cache.Deactivate",
                                  // 21
                                  "Cache.EmptyFiles"};
    EXPECT_EQ(Journal, expected);
    EXPECT_TRUE(gui.expired());
    EXPECT_EQ(Map->GetCfg(), nullptr);
    EXPECT_TRUE(Messages.Texts.isEmpty());
}

TEST_F(LoginServices, AFailingLoginStoresNoConfiguration)
{
    // The rights fail: the logout runs while the exception is handled, and
    // the configuration that was never loaded is not written over.
    class TRaisingRights : public TServiceSteps
    {
    protected:
        // Step 9 runs before step 8, as the order test above shows, so failing here stops the
        // login before Cfg.Activate and Cfg.Load.
        void Init_Rights() override { throw EMsg(QStringLiteral("práva nejdou načíst")); }
    };
    MapLoginClass = [] { return std::make_unique<TRaisingRights>(); };
    // The exception still reaches the caller after the logout has run. The journal is not cleared
    // in between, so it holds the entries of both the login and the logout.
    EXPECT_THROW(TMapLogin::Login(), EMsg);
    EXPECT_FALSE(Journal.contains(QStringLiteral("Cfg.Save(1)")));
    EXPECT_FALSE(Journal.contains(QStringLiteral("Cfg.Deactivate")));
    // The rest of the logout ran.
    EXPECT_TRUE(Journal.contains(QStringLiteral("Layers.FreeLayers")));
    // This is the last entry of a full logout, so finding it shows that the steps ran to the end.
    EXPECT_TRUE(Journal.contains(QStringLiteral("Cache.EmptyFiles")));
}

TEST_F(LoginServices, AUserInterfaceThatFailsToEndIsLoggedAndTheLogoutGoesOn)
{
    karbo::test::LogCapture log;
    ASSERT_TRUE(TMapLogin::Login());
    // Set after the login, so the failure falls into the logout's GUI.Deactivate, its first call.
    Gui->Raise = true;
    Journal.clear();
    TMapLogin::Logout();
    // The error goes to the log with its bare text, and no message box appears, as the last check
    // states. The configuration is still stored here, unlike after a failed login.
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral("panel nejde uvolnit")});
    EXPECT_TRUE(Journal.contains(QStringLiteral("Cfg.Save(1)")));
    EXPECT_TRUE(Journal.contains(QStringLiteral("Cache.EmptyFiles")));
    EXPECT_TRUE(Messages.Texts.isEmpty());
}

TEST_F(LoginServices, WithoutServicesEveryStepFindsNothingToDo)
{
    // Replaces the map that SetUp filled with an empty one. The recording services are still built
    // but not reachable through the map, so an entry in the journal would mean that a step got at
    // them some other way.
    Map = std::make_shared<TMapInterface>();
    LoginGuiCreator = nullptr;
    EXPECT_TRUE(TMapLogin::Login());
    TMapLogin::Logout();
    EXPECT_TRUE(Journal.isEmpty());
    EXPECT_TRUE(Messages.Texts.isEmpty());
}

TEST_F(LoginServices, TheNewsComeUpAtTheFirstLoginAndNotAtTheNext)
{
    ASSERT_TRUE(TMapLogin::Login());
    EXPECT_EQ(Journal.count(QStringLiteral("Report(Novinky)")), 1);
    // Desktop belongs to the fixture, so what it remembers of the shown news lasts over the logout
    // to the second login.
    TMapLogin::Logout();
    Journal.clear();
    ASSERT_TRUE(TMapLogin::Login());
    // The news come at the end of the activation. This check shows that the second login got that
    // far, so the missing report is not caused by an earlier stop.
    EXPECT_TRUE(Journal.contains(QStringLiteral("GUI.Activate")));
    EXPECT_FALSE(Journal.contains(QStringLiteral("Report(Novinky)"))) << Journal.join(u' ').toStdString();
}

TEST_F(LoginServices, NewsThatFailToShowAreLoggedAndTheLoginGoesOn)
{
    karbo::test::LogCapture log;
    ReportFails = QStringLiteral("stránku nejde zapsat");
    ASSERT_TRUE(TMapLogin::Login());
    // The line names the place of the failure before the message, so it comes from a handler
    // around the news and not from the login as a whole.
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral("TNewsDlg.Execute: stránku nejde zapsat")});
    EXPECT_TRUE(Journal.contains(QStringLiteral("Grf.ActivateApp")));
    // The starting state has to be cleared even though a step failed on the way.
    EXPECT_FALSE(IsAppState(asStarting));
    EXPECT_TRUE(Messages.Texts.isEmpty());
}

TEST_F(LoginServices, TheKernelsApplicationPiecesAreRegisteredWithTheUserInterface)
{
    for (const char* name : LoginAppPieces)
        RegisterLoginGuiPiece(QLatin1String(name), [name] {
            // Runs inside the login: the registry must already be set in the map when a piece is
            // called, since pieces register themselves with it.
            EXPECT_NE(Map->GetGUI(), nullptr);
            Journal << QLatin1String(name);
        });
    ASSERT_TRUE(TMapLogin::Login());
    const qsizetype at = Journal.indexOf(QStringLiteral("TPEActions"));
    ASSERT_GE(at, 0);
    // Takes three entries from the first piece on, so the pieces must run in this order with no
    // service call between them.
    EXPECT_EQ(Journal.mid(at, 3), (QStringList{"TPEActions", "TReminderActions", "TTbReminder"}));
    // Step 7 follows the activation of step 6 and precedes the rights of step 9.
    EXPECT_LT(Journal.indexOf(QStringLiteral("Layers.InitLayers")), at);
    EXPECT_GT(Journal.indexOf(QStringLiteral("Rights.DoRegisterRights")), at);
}

TEST_F(LoginServices, TheHandlersOfTheMainWindowAreConnectedForTheLoggedInTime)
{
    LoginEventsHook = [](bool Start) { Journal << (Start ? QStringLiteral("events on") : QStringLiteral("events off")); };
    ASSERT_TRUE(TMapLogin::Login());
    TMapLogin::Logout();
    // The hook is global and TearDown does not touch it, so the test takes it back itself.
    LoginEventsHook = nullptr;
    // Adjacent positions, not just an order: the handlers are connected directly before the
    // interface is activated and disconnected directly before it is deactivated.
    EXPECT_EQ(Journal.indexOf(QStringLiteral("events on")) + 1, Journal.indexOf(QStringLiteral("GUI.Activate")));
    EXPECT_EQ(Journal.indexOf(QStringLiteral("events off")) + 1, Journal.indexOf(QStringLiteral("GUI.Deactivate")));
}

} // namespace loginservicestest
