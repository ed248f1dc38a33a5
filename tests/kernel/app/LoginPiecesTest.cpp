/*
 * Checks which pieces the login registers by class name, in what order and under what conditions.
 * The fixture gives each name a creator that appends to one shared list, so the list shows both
 * the choice and the sequence once Init_MapGUI has run. Creators must therefore be registered
 * before that call. The names, the two registry creators and Map are global, so each fixture test
 * starts from cleared ones and clears them again. The last test runs no login and checks that
 * login pieces and class creators share one registry.
 */
#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapLogin.h"

#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/ClassCreators.h"

#include <gtest/gtest.h>

namespace loginpiecestest {

namespace {

// Does nothing; the tests need no more than a registry that exists, and so does the GUI double
// below.
class TFakeOMD : public IMapOMD
{
public:
    void RefreshCfg() override {}
};
class TFakeGUI : public IMapGUI
{
public:
    void RefreshCfg() override {}
};

// Lets a test call the two GUI steps of the login alone, without a connection or a user.
class TMapGUIOnly : public TMapLogin
{
public:
    using TMapLogin::Done_MapGUI;
    using TMapLogin::Init_MapGUI;
};

// Registers a recording creator for every name of both tables but the
// skipped ones.
class LoginPieces : public testing::Test
{
protected:
    void SetUp() override
    {
        FSavedMap = Map;
        // A fresh registry without services, so what the checks find in it was put there by the
        // login step.
        Map = std::make_shared<TMapInterface>();
        // Drops names that earlier code in the same program may have registered and that would run
        // beside the recording ones.
        ClearLoginPieces();
        LoginOmdCreator = [] { return std::make_shared<TFakeOMD>(); };
        LoginGuiCreator = [] { return std::make_shared<TFakeGUI>(); };
    }
    void TearDown() override
    {
        // The recording creators capture this fixture, so they must be gone before it is
        // destroyed.
        ClearLoginPieces();
        LoginOmdCreator = nullptr;
        LoginGuiCreator = nullptr;
        Map = FSavedMap;
    }
    void RegisterAll(const QStringList& Skipped = {})
    {
        for (const TLoginModeEntry& m : LoginModes) {
            const QString name = QLatin1String(m.ClassName);
            if (!Skipped.contains(name))
                RegisterLoginMode(name, [this, name](int Number) {
                    // Runs inside the creator, at the moment of registration: the mode registry
                    // must already be in Map when the first mode arrives.
                    EXPECT_NE(Map->GetOMD(), nullptr);
                    // Gives entries such as "2=TOMZoom", so the number passed by the login is
                    // checked along with the name.
                    Seen << QStringLiteral("%1=%2").arg(Number).arg(name);
                });
        }
        for (const char* p : LoginGuiPieces) {
            const QString name = QLatin1String(p);
            if (!Skipped.contains(name))
                RegisterLoginGuiPiece(name, [this, name] {
                    // In the same way, the GUI registry has to be in Map before a GUI piece runs.
                    EXPECT_NE(Map->GetGUI(), nullptr);
                    Seen << name;
                });
        }
    }
    // Modes and GUI pieces write into the same list, which makes their order relative to each
    // other visible.
    QStringList Seen;

private:
    IMapInterfacePtr FSavedMap;
};

// The 16 modes in the order they are registered, which is not ascending: 5 comes before 4, and 48
// before 25.
const QStringList cModes = {"2=TOMZoom",          "3=TOMMoveView",      "5=TOMScaleView",     "4=TOMRotateView",
                            "6=TOMSkewView",      "7=TOmMeasureDistance", "23=TOMGeodetic",   "20=TOMIntersection",
                            "21=TOMInterpolation", "19=TOMFollowContour", "24=TOmPrint",      "8=TOMIdent",
                            "18=TOmEquidistantLine", "48=TOMEditArea",  "25=TOmCutOut",       "36=TOmStreetView"};

} // namespace

TEST_F(LoginPieces, ModesByNumberThenTheGuiPiecesInOrderWithoutThePhotoBar)
{
    RegisterAll();
    TMapGUIOnly().Init_MapGUI();
    QStringList expected = cModes;
    expected << "TTbMainMenu" << "TTbMain" << "TTBView" << "TTBViewManager" << "TtbGeodetic" << "TtbMeasureDistance"
             << "TtbPrint" << "TTbSnap" << "TTbFollowContour" << "TTBWinSwitch" << "TTwProcessControl" << "TTbGrid"
             << "TTbFind" << "TtbCutOut" << "TTwPrecissionInput" << "TTwLayerDisplay" << "TTWIdent" << "TTwPreview"
             << "TTwSync" << "TTwStreetView" << "TASCActions" << "TMapKernelActions" << "TGuiActions"
             << "TSysAdminActions" << "TCfgActions" << "TArchiveActions" << "TLocalizationActions";
    // Without an application server client there is no "MgrDoc" variable,
    // so the photo tool bar stays out.
    EXPECT_EQ(Seen, expected);
    EXPECT_NE(Map->GetOMD(), nullptr);
    EXPECT_NE(Map->GetGUI(), nullptr);
    // A new login object undoes what another one set up, which works because both registries are
    // kept in Map and not in the object.
    TMapGUIOnly().Done_MapGUI();
    EXPECT_EQ(Map->GetOMD(), nullptr);
    EXPECT_EQ(Map->GetGUI(), nullptr);
}

TEST_F(LoginPieces, UnregisteredNamesAreSkipped)
{
    RegisterAll({"TOMEditArea", "TTbMain", "TTwSync"});
    TMapGUIOnly().Init_MapGUI();
    EXPECT_FALSE(Seen.contains("48=TOMEditArea"));
    EXPECT_FALSE(Seen.contains("TTbMain"));
    EXPECT_FALSE(Seen.contains("TTwSync"));
    // One of the 16 modes and two of the 27 GUI pieces are skipped, which leaves 15 + 25 = 40
    // entries.
    EXPECT_EQ(Seen.size(), 15 + 27 - 2);
}

TEST_F(LoginPieces, WithoutAGuiRegistryOnlyTheModesAreRegistered)
{
    // With no creator for the GUI registry, the pieces are registered by name but must not run, as
    // they would find no registry to enter.
    LoginGuiCreator = nullptr;
    RegisterAll();
    TMapGUIOnly().Init_MapGUI();
    EXPECT_EQ(Seen, cModes);
    EXPECT_EQ(Map->GetGUI(), nullptr);
}

namespace {

// The login's pieces and the pieces the layers run by class name are one
// registry: what one side registers, the other finds.
TEST(LoginPiecesRegistry, ModesAndGuiPiecesAreThePiecesByClassName)
{
    ClearLoginPieces();
    QStringList seen;
    RegisterLoginMode(QStringLiteral("TOMEditArea"), [&seen](int Number) { seen << QString::number(Number); });
    RegisterLoginGuiPiece(QStringLiteral("TTbMain"), [&seen] { seen << QStringLiteral("gui"); });
    // A class creator receives its arguments as a map; the entry "Mode" becomes the Number of the
    // login mode, here 48.
    QVariantMap mode{{QStringLiteral("Mode"), 48}};
    EXPECT_TRUE(RunClassCreator(QStringLiteral("TOMEditArea"), mode, QStringLiteral("test")));
    // Creators take the map by non-const reference, so even an empty one has to be a named
    // variable.
    QVariantMap none;
    EXPECT_TRUE(RunClassCreator(QStringLiteral("TTbMain"), none, QStringLiteral("test")));
    // The opposite direction: registered as a class creator, fetched as a login mode. The 30
    // passed to the registrar arrives in Params as "Mode".
    RegisterClassCreator(QStringLiteral("TOmDropper"), [&seen](QVariantMap& Params) {
        seen << QStringLiteral("dropper %1").arg(Params.value(QStringLiteral("Mode")).toInt());
        return true;
    });
    const TLoginModeRegistrar dropper = FindLoginMode(QStringLiteral("TOmDropper"));
    ASSERT_TRUE(dropper);
    dropper(30);
    EXPECT_EQ(seen, (QStringList{"48", "gui", "dropper 30"}));
    // An empty registrar removes the name; clearing forgets all of them.
    RegisterLoginMode(QStringLiteral("TOMEditArea"), {});
    EXPECT_FALSE(FindLoginMode(QStringLiteral("TOMEditArea")));
    // Also removes TOmDropper, which came in through the other side, and ends the creators'
    // references to the local list.
    ClearLoginPieces();
    EXPECT_FALSE(FindClassCreator(QStringLiteral("TOmDropper")));
    EXPECT_FALSE(FindLoginGuiPiece(QStringLiteral("TTbMain")));
}

} // namespace

} // namespace loginpiecestest
