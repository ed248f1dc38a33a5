/*
 * Checks the order in which a map login and logout run their steps, and what happens when a step
 * raises. The first fixture swaps the global factory MapLoginClass for one that builds a recording
 * subclass, so the static entry points of TMapLogin drive overrides that log numbers into globals
 * the tests then compare. The second fixture leaves the factory alone and replaces the global Map,
 * to see whether a logout keeps or releases the configuration manager. Both fixtures change
 * process-wide state and put it back in TearDown.
 */
#include "kernel/app/MapLogin.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace maplogintest {

namespace {

// Global because the login object is created through the factory, out of the tests' reach. Steps
// and Starting grow in pairs, so Starting[i] is the flag seen by Steps[i].
std::vector<int> Steps;
std::vector<bool> Starting;
// Step numbers begin at 1, so 0 lets every step pass.
int RaiseAt = 0;

// Records the number of every step it runs and raises at RaiseAt.
class TRecordingLogin : public TMapLogin
{
public:
    QString ClassName() const override { return QStringLiteral("TRecordingLogin"); }

protected:
    void Step(int N)
    {
        // Recorded before the possible throw, so a failing step still appears in the list.
        Steps.push_back(N);
        Starting.push_back(IsAppState(0));
        if (N == RaiseAt)
            throw EMsg(QStringLiteral("krok %1 selhal").arg(N));
    }
    void Init_Connection() override { Step(1); }
    void Init_User() override { Step(2); }
    void Init_SyncCheck() override { Step(3); }
    void Init_Layers() override { Step(4); }
    void Init_MapGUI() override { Step(5); }
    void Init_Activate() override { Step(6); }
    void Init_AppSpecifics() override { Step(7); }
    void Init_Configuration() override { Step(8); }
    void Init_Rights() override { Step(9); }
    void Init_Events() override { Step(10); }
    void Init_Finish() override { Step(11); }
    void Done_Events() override { Step(12); }
    void Done_Configuration() override { Step(13); }
    void Done_AppSpecifics() override { Step(14); }
    void Done_MapGUI() override { Step(15); }
    void Done_CfgMgr() override { Step(16); }
    void Done_Activate() override { Step(17); }
    void Done_Rights() override { Step(18); }
    void Done_User() override { Step(19); }
    void Done_Connection() override { Step(20); }
    void Done_Cache() override { Step(21); }
    void Done_TempFiles() override { Step(22); }
};

// The numbers follow the overrides above, not the running order: step 3 comes after 8 here, and 20
// closes the logout after 21 and 22.
const std::vector<int> cLoginOrder = {1, 2, 4, 5, 6, 7, 9, 8, 3, 10, 11};
const std::vector<int> cLogoutOrder = {12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 20};

class MapLoginOrder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Steps.clear();
        Starting.clear();
        RaiseAt = 0;
        FSaved = MapLoginClass;
        MapLoginClass = [] { return std::make_unique<TRecordingLogin>(); };
    }
    void TearDown() override
    {
        MapLoginClass = FSaved;
        // Flags left set would carry over into the next test.
        AppState = 0;
    }
    TShownMessages Messages;
    // Bound to a member of Messages, so it must stay declared after it.
    QStringList& Shown = Messages.Texts;

private:
    TMapLoginFactory FSaved;
};

// A is taken by value, so the caller's list is left unchanged.
std::vector<int> Concat(std::vector<int> A, const std::vector<int>& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

} // namespace

TEST_F(MapLoginOrder, LoginRunsItsStepsInOrderWithTheStartingFlagSet)
{
    EXPECT_TRUE(TMapLogin::Login());
    EXPECT_EQ(Steps, cLoginOrder);
    for (size_t i = 0; i < Starting.size(); ++i)
        EXPECT_TRUE(Starting[i]) << "step " << Steps[i];
    EXPECT_FALSE(IsAppState(0));
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(MapLoginOrder, LogoutRunsItsStepsInOrderWithoutTheStartingFlag)
{
    TMapLogin::Logout();
    EXPECT_EQ(Steps, cLogoutOrder);
    for (size_t i = 0; i < Starting.size(); ++i)
        EXPECT_FALSE(Starting[i]) << "step " << Steps[i];
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(MapLoginOrder, ARaisingLoginStepRunsTheLogoutAndRaisesAgain)
{
    // Step 5 is fourth in the login order, so 1, 2, 4, 5 are recorded. RaiseAt stays 5 during the
    // logout, which has no step 5 and therefore runs to its end.
    RaiseAt = 5;
    try {
        TMapLogin::Login();
        ADD_FAILURE() << "no exception";
    } catch (const EMsg& e) {
        EXPECT_EQ(e.Msg(), QStringLiteral("krok 5 selhal"));
    }
    EXPECT_EQ(Steps, Concat({1, 2, 4, 5}, cLogoutOrder));
    // The logout after a failed login runs with the starting flag cleared.
    EXPECT_FALSE(Starting.back());
    EXPECT_FALSE(IsAppState(0));
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(MapLoginOrder, ARaisingLogoutStepIsShownAndEndsTheLogout)
{
    // Step 16 is fifth in the logout order, so 17 to 20 never run. The exception becomes a message
    // instead of leaving Logout.
    RaiseAt = 16;
    TMapLogin::Logout();
    EXPECT_EQ(Steps, (std::vector<int>{12, 13, 14, 15, 16}));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0], QStringLiteral("<B>Neočekávaná chyba v modulu TRecordingLogin!</B><BR>Zpráva : krok 16 selhal"));
}

TEST_F(MapLoginOrder, AbortFromTheLoginDialogPassesThroughTheLogout)
{
    MapLoginClass = [] {
        struct TCancelled : TRecordingLogin
        {
            void Init_User() override
            {
                // Recorded first, because Abort leaves the method by exception.
                Step(2);
                Abort();
            }
        };
        return std::make_unique<TCancelled>();
    };
    EXPECT_THROW(TMapLogin::Login(), EAbort);
    EXPECT_EQ(Steps, Concat({1, 2}, cLogoutOrder));
}

TEST_F(MapLoginOrder, ShareLogoutRunsItsFourSteps)
{
    TMapLogin::ShareLogout();
    EXPECT_EQ(Steps, (std::vector<int>{13, 14, 17, 20}));
}

namespace {

class TEmptyCfg : public ICfgMgr
{
};

// A registry with a configuration manager and the kernel's own steps.
class MapLoginRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSaved = Map;
        Map = std::make_shared<TMapInterface>();
        Map->SetCfg(std::make_shared<TEmptyCfg>());
    }
    void TearDown() override
    {
        Map = FSaved;
        AppState = 0;
    }

private:
    IMapInterfacePtr FSaved;
};

} // namespace

TEST_F(MapLoginRegistry, LoggingInAgainKeepsTheConfigurationManager)
{
    // With this flag set the logout must keep the manager; the next test runs without it and
    // expects the release.
    SetAppState(4);
    TMapLogin::Logout();
    EXPECT_NE(Map->GetCfg(), nullptr);
}

TEST_F(MapLoginRegistry, AFinalLogoutReleasesTheConfigurationManager)
{
    // A weak pointer adds no owner, so expiry proves that nothing else still holds the manager.
    std::weak_ptr<ICfgMgr> cfg = Map->GetCfg();
    TMapLogin::Logout();
    EXPECT_EQ(Map->GetCfg(), nullptr);
    EXPECT_TRUE(cfg.expired());
}

} // namespace maplogintest
