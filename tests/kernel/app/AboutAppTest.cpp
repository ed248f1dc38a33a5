// The about dialog: the application's name with and without a connection,
// the application variables' names and values, the monitors, the database
// interface, and the web address that beeps when it cannot be opened.
#include "kernel/app/AboutApp.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/Paths.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/display/MapInterface.h"
#include "support/AscDouble.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

namespace aboutapptest {

namespace {

// Checks what the about dialog says: mostly the TAboutNode lists and texts that TfrmAboutApp
// builds in static functions, which can be compared without a window, and in the last two tests
// the form itself. The About fixture puts an empty TMapInterface into the global Map before each
// of its tests and restores the former one afterwards, so a test sets only the services it needs.
// Small doubles stand in for those services: one feeds the application variables, one fixes the
// coordinate form, one records beeps. The OpenUrl hook is static and outlives a test, so whoever
// replaces it has to put it back.
class TBeeps : public ISoundMgr
{
public:
    void Beep(TBeepType BT) override { Beeps << BT; }
    QList<TBeepType> Beeps;
};

class TAppVarsAsc : public karbo::test::TAscDouble
{
public:
    QString Vars;
    QString AppVars() override { return Vars; }
};

class TMetresCfg : public ICfgMgr
{
public:
    TCoordFormat GetCoordFormat() override { return cfJTSKm; }
};

class About : public testing::Test
{
protected:
    void SetUp() override
    {
        // Map is global to the test program; the old pointer has to be kept before it is
        // overwritten, or TearDown would have nothing to restore for later tests.
        FSaved = Map;
        Map = std::make_shared<TMapInterface>();
    }
    void TearDown() override { Map = FSaved; }

private:
    IMapInterfacePtr FSaved;
};

struct TVarCase
{
    const char* name;
    const char* Item;
    const char* Name;
    const char* Value;
};

void PrintTo(const TVarCase& c, std::ostream* os) { *os << c.name; }

class AboutAppVar : public testing::TestWithParam<TVarCase>
{
};

// The name ends at the first equals sign and the value starts after the last, so "a=b=c" gives a
// and c and the middle b is dropped. Without an equals sign the whole text serves as both.
const TVarCase cVarCases[] = {
    {"OneEquals", "a=b", "a", "b"},
    {"TwoEquals", "a=b=c", "a", "c"},
    {"NoEquals", "DataProvider", "DataProvider", "DataProvider"},
    {"EmptyValue", "x=", "x", ""},
};

} // namespace

TEST_P(AboutAppVar, NameBeforeTheFirstEqualsValueAfterTheLast)
{
    const TAboutNode n = TfrmAboutApp::AppVarNode(QString::fromUtf8(GetParam().Item));
    EXPECT_EQ(n.Name, QString::fromUtf8(GetParam().Name));
    EXPECT_EQ(n.Value, QString::fromUtf8(GetParam().Value));
    EXPECT_EQ(n.Level, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AboutAppVar, testing::ValuesIn(cVarCases), karbo::test::CaseName());

TEST_F(About, WithoutAConnectionTheNameIsTheExecutables)
{
    // No Asc is set yet, which is the state without a connection; the same call gives the
    // connection's name once SetAsc has run.
    EXPECT_EQ(TfrmAboutApp::AppNameText(), QFileInfo(GetExeFileName()).completeBaseName());
    auto asc = std::make_shared<karbo::test::TAscDouble>();
    asc->AppName = QStringLiteral("Karbolinex Praha");
    Map->SetAsc(asc);
    EXPECT_EQ(TfrmAboutApp::AppNameText(), QStringLiteral("Karbolinex Praha"));
}

TEST_F(About, TwoMonitorsGiveOneNamedAndOneUnnamedNode)
{
    const QList<TAboutNode> nodes =
        TfrmAboutApp::ScreenNodes({{true, 1920, 1080, 96}, {false, 1280, 1024, 120}});
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes[0], (TAboutNode{0, QStringLiteral("Monitory"), QStringLiteral("Primární [1920 x 1080] 96 DPI")}));
    // The secondary monitor's empty name lets both lines read as one group under "Monitory".
    EXPECT_EQ(nodes[1], (TAboutNode{0, QString(), QStringLiteral("Sekundární [1280 x 1024] 120 DPI")}));
}

TEST_F(About, TheTreeNamesTheEngineTheVariablesAndTheMemory)
{
    auto asc = std::make_shared<TAppVarsAsc>();
    asc->Vars = QStringLiteral("DataProvider=true;a=b=c");
    Map->SetAsc(asc);
    const QList<TAboutNode> nodes = TfrmAboutApp::Nodes();
    const auto find = [&](const QString& Name) {
        for (const TAboutNode& n : nodes)
            if (n.Name == Name)
                return n;
        // Level -1 marks a name that is not in the list. Its empty Value also makes the checks
        // below fail instead of reading a node that isn't there.
        return TAboutNode{-1, {}, {}};
    };
    EXPECT_TRUE(find(QStringLiteral("Databázové rozhraní")).Value.startsWith(QStringLiteral("SQLite: 3.")));
    EXPECT_EQ(find(QStringLiteral("Platforma")).Level, 1);
    EXPECT_EQ(find(QStringLiteral("DataProvider")).Value, QStringLiteral("true"));
    // The semicolon separates variables, so "a=b=c" arrives here as one item and loses its middle
    // part as in the cases above.
    EXPECT_EQ(find(QStringLiteral("a")).Value, QStringLiteral("c"));
    EXPECT_TRUE(find(QStringLiteral("Fyzická pamět")).Value.startsWith(QStringLiteral("celková ")));
    EXPECT_TRUE(find(QStringLiteral("Využití paměti")).Value.endsWith(QStringLiteral(" B")));
    EXPECT_EQ(find(QStringLiteral("Licence třetích stran")).Level, 0);
    // The sentence of a missing connection is no installation list.
    EXPECT_EQ(find(QStringLiteral("Aktuální instalace")).Level, -1);
}

TEST_F(About, TheWorkingLimitsAreInTheUsersCoordinateForm)
{
    auto asc = std::make_shared<TAppVarsAsc>();
    asc->Working = TMapRectF(TMapCoordF(-905000.25, -1230000.5), TMapCoordF(-431000.75, -935000));
    Map->SetAsc(asc);
    Map->SetCfg(std::make_shared<TMetresCfg>());
    const QList<TAboutNode> nodes = TfrmAboutApp::Nodes();
    int at = -1;
    for (int i = 0; i < nodes.size() && at < 0; ++i)
        if (nodes[i].Name == QStringLiteral("Pracovní meze"))
            at = i;
    ASSERT_GE(at, 0);
    // The second corner is expected in the node right after the named one, so that index has to
    // exist before it is read.
    ASSERT_LT(at + 1, nodes.size());
    EXPECT_EQ(nodes[at].Value, FormatCoord(asc->Working.P1, cfJTSKm, QStringLiteral("[%s, %s]")));
    EXPECT_EQ(nodes[at + 1].Value, FormatCoord(asc->Working.P2, cfJTSKm, QStringLiteral("[%s, %s]")));
    // Not the raw numbers.
    EXPECT_NE(nodes[at].Value, QStringLiteral("[-905000,25, -1230000,5]"));
}

TEST_F(About, TheDialogShowsTheProgramsLogo)
{
    TfrmAboutApp dlg;
    dlg.show();
    // Lets the events posted by show() run before the label's picture is read.
    QCoreApplication::processEvents();
    const QImage logo = dlg.imgLogo->pixmap().toImage();
    ASSERT_FALSE(logo.isNull());
    EXPECT_GE(logo.width(), 32);
    // A drawn picture, not an empty frame.
    int opaque = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            opaque += qAlpha(logo.pixel(x, y)) > 0;
    // More than half of the pixels must have some opacity; an image of the right size that is
    // fully transparent would pass the size check above but fail here.
    EXPECT_GT(opaque, logo.width() * logo.height() / 2);
}

TEST_F(About, AnAddressThatCannotBeOpenedBeeps)
{
    auto sound = std::make_shared<TBeeps>();
    Map->SetSound(sound);
    // The exchange installs a hook that reports failure and hands back the former one for the last
    // line of the test.
    const auto saved = std::exchange(TfrmAboutApp::OpenUrl, [](const QString&) { return false; });
    TfrmAboutApp dlg;
    dlg.lblHomePage->setText(TfrmAboutApp::HomePage);
    dlg.lblHomePageClick();
    EXPECT_EQ(sound->Beeps, QList<TBeepType>{btError});
    QString opened;
    TfrmAboutApp::OpenUrl = [&opened](const QString& Url) {
        opened = Url;
        return true;
    };
    dlg.lblHomePageClick();
    EXPECT_EQ(opened, TfrmAboutApp::HomePage);
    // Still the one beep of the failed attempt: a successful opening adds none.
    EXPECT_EQ(sound->Beeps.size(), 1);
    // The hook holds a reference to the local variable opened, so it must not stay installed after
    // the test returns.
    TfrmAboutApp::OpenUrl = saved;
}

} // namespace aboutapptest
