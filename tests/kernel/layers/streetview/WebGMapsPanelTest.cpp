// The web-map panel: its address template as a table, and the real web
// engine offscreen on the stand-in of the service's script, whose panorama
// reports through the real web channel.
#include "kernel/base/UserSettings.h"
#include "kernel/layers/streetview/WebGMapsPanel.h"
#include "tests/kernel/layers/streetview/WebEngineStandIn.h"

#include <QLabel>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace webgmapspaneltest {

namespace {

using namespace streetviewtest;

// Decodes as UTF-8 because expected texts such as the Czech status line hold letters that Latin-1
// lacks.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// One row of the address table. Pitch and language have no field here: the test passes 0 and "cs"
// with each row. Template and Key stay C strings and are decoded in the test body.
struct TAddressCase
{
    const char* Name;
    const char* Template;
    const char* Key;
    double Latitude, Longitude;
    int Heading;
    const char* Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TAddressCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class PanelAddress : public ::testing::TestWithParam<TAddressCase>
{
};

} // namespace

TEST_P(PanelAddress, FillsTheTemplate)
{
    const TAddressCase& c = GetParam();
    const QUrl url = TWebGMapsPanel::BuildAddress(QString::fromUtf8(c.Template), QString::fromUtf8(c.Key),
                                                  c.Latitude, c.Longitude, c.Heading, 0, u("cs"));
    // The fully encoded form is compared because the default form of toString may decode escapes.
    // The key "a&b=c d" must read a%26b%3Dc%20d here, or the ampersand would begin a second
    // parameter.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.Expected));
}

// The places are expected with seven decimals, so 50.0875 becomes 50.0875000. The last row has a
// template of two blanks, which has to count as empty. The names become parts of the test names,
// so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Templates, PanelAddress,
    ::testing::Values(
        TAddressCase{"place_with_seven_decimals_and_a_point", "http://h/?p={lat},{lng}&h={heading}&t={pitch}&l={language}",
                     "", 50.0875, 14.4213125, 90, "http://h/?p=50.0875000,14.4213125&h=90&t=0&l=cs"},
        TAddressCase{"a_key_with_ampersand_and_equals_stays_one_value", "http://h/js?key={key}&language={language}",
                     "a&b=c d", 0, 0, 0, "http://h/js?key=a%26b%3Dc%20d&language=cs"},
        TAddressCase{"a_template_without_the_keys_place_gets_no_key", "http://h/js?language={language}", "SECRET",
                     0, 0, 0, "http://h/js?language=cs"},
        TAddressCase{"negative_places", "http://h/?p={lat},{lng}", "", -0.5, -179.25, 0,
                     "http://h/?p=-0.5000000,-179.2500000"},
        TAddressCase{"empty_template_gives_no_address", "  ", "k", 50, 14, 0, ""}),
    [](const ::testing::TestParamInfo<TAddressCase>& Info) { return std::string(Info.param.Name); });

TEST(PanelAddressDefault, IsTheServicesScriptWithTheKeyAndLanguage)
{
    // A value left in the settings would hide the default, so the setting is removed before the
    // template is asked for.
    OpenUserSettings()->remove(TWebGMapsPanel::ApiUrlSetting);
    EXPECT_EQ(TWebGMapsPanel::ApiUrlTemplate(), TWebGMapsPanel::DefaultApiUrl);
    EXPECT_TRUE(TWebGMapsPanel::DefaultApiUrl.contains(u("{key}")));
    EXPECT_TRUE(TWebGMapsPanel::DefaultApiUrl.startsWith(u("https://")));
}

TEST(PanelWithoutAddress, OpensNothingAndSaysSo)
{
    // Held for its destructor, which removes the address setting again; otherwise the empty
    // template stored next would stay for later tests.
    TStandInScript script;
    // An empty template is stored, not removed: a removed setting gives the default address, as
    // the test above expects.
    TStandInScript::Use(QString());
    TWebGMapsPanel panel;
    EXPECT_FALSE(panel.Launch());
    EXPECT_FALSE(panel.View()) << "no web engine started for nothing";
    EXPECT_EQ(panel.StatusText(), TWebGMapsPanel::TextNoAddress);
}

namespace {

// A visible panel whose reports are collected in lists. Script is declared before Panel, so the
// panel is destroyed while the folder with the script still exists.
class PanelOnTheStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine reads these flags from the environment when it starts, so they are set before
        // a test calls Launch.
        AllowWebEngineInTests();
        Panel.resize(400, 300);
        Panel.show();
        // The page reports asynchronously, so the lists fill while WaitFor runs the event loop; a
        // test has to wait before it reads them.
        QObject::connect(&Panel, &TWebGMapsPanel::PageEvent, [this](const QString& Name) { Events << Name; });
        Panel.OnStreetViewMove = [this](double Lat, double Lng, int, int) { Moves << qMakePair(Lat, Lng); };
        Panel.OnStreetViewChange = [this](int Heading, int, int) { Headings << Heading; };
        // The ampersand, the equals sign and the space would break the query if the key were put
        // into the address unescaped.
        Panel.APIKey = u("KEY&with=odd chars");
        Panel.StreetViewDefaultLatitude = 50.0875;
        Panel.StreetViewDefaultLongitude = 14.4213125;
        Panel.StreetViewHeading = 92;
        Panel.StreetViewVisible = true;
    }
    // Searches the events heard since SetUp, and the list is not cleared. It returns at once for a
    // name that has already come, so it cannot wait for a second event of the same name.
    bool Heard(const char* Name)
    {
        return WaitFor([&] { return Events.contains(QString::fromLatin1(Name)); });
    }

    TStandInScript Script;
    TWebGMapsPanel Panel;
    QStringList Events;
    QList<QPair<double, double>> Moves;
    QList<int> Headings;
};

} // namespace

TEST_F(PanelOnTheStandIn, ThePageGetsThePlaceAndTheKeyAndItsEventsComeBack)
{
    // The place in the extra parameter differs from the panel's default of 50.0875, 14.4213125, so
    // CurrentLocation below cannot pass by returning the default.
    TStandInScript::Use(Script.Template(u("&here=50.1000000,14.5000000")));
    ASSERT_TRUE(Panel.Launch());
    ASSERT_TRUE(Panel.View());
    ASSERT_TRUE(Heard("DownloadFinish")) << Events.join(u(",")).toStdString();
    EXPECT_TRUE(Panel.StatusText().isEmpty());
    double lat = 0, lng = 0;
    ASSERT_TRUE(Panel.CurrentLocation(lat, lng));
    EXPECT_DOUBLE_EQ(lat, 50.1);
    EXPECT_DOUBLE_EQ(lng, 14.5);

    // What the page gave the panorama, and the key as one value.
    EXPECT_EQ(RunScript(Panel, u("karboOptions.position.lat")).toDouble(), 50.0875);
    EXPECT_EQ(RunScript(Panel, u("karboOptions.position.lng")).toDouble(), 14.4213125);
    EXPECT_EQ(RunScript(Panel, u("karboOptions.pov.heading")).toInt(), 92);
    EXPECT_EQ(RunScript(Panel, u("karboOptions.pov.pitch")).toInt(), 0);
    EXPECT_EQ(RunScript(Panel, u("karboOptions.visible")).toBool(), true);
    // The key comes back decoded and whole, which shows that its ampersand did not cut it in two.
    EXPECT_EQ(RunScript(Panel, u("karboKey")).toString(), u("KEY&with=odd chars"));
    EXPECT_TRUE(RunScript(Panel, u("karboScriptAddress")).toString().contains(u("language=cs")));

    // RunScript returns when the script has given its value. The report travels separately through
    // the web channel, hence the wait for the event afterwards.
    RunScript(Panel, u("karboTurn(90)"));
    ASSERT_TRUE(Heard("StreetViewChange"));
    EXPECT_EQ(Headings, QList<int>{90});
    RunScript(Panel, u("karboWalk(50.2, 14.3)"));
    ASSERT_TRUE(Heard("StreetViewMove"));
    ASSERT_EQ(Moves.size(), 1);
    EXPECT_DOUBLE_EQ(Moves.first().first, 50.2);
    EXPECT_DOUBLE_EQ(Moves.first().second, 14.3);
    // The key is in no text of the panel.
    for (const QLabel* label : Panel.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(u("KEY&with")));
}

TEST_F(PanelOnTheStandIn, WithoutTheServiceThePanelSaysSo)
{
    // Nothing answers on port 9 of this machine.
    TStandInScript::Use(u("http://127.0.0.1:9/maps/api/js?key={key}"));
    // Launch succeeds even here, because the script loads later; the failure arrives as the
    // Unavailable event.
    ASSERT_TRUE(Panel.Launch());
    ASSERT_TRUE(Heard("Unavailable")) << Events.join(u(",")).toStdString();
    EXPECT_EQ(Panel.StatusText(), u("Služba Street View není dostupná."));
    EXPECT_FALSE(Events.contains(u("DownloadFinish")));
    double lat = 1, lng = 1;
    EXPECT_FALSE(Panel.CurrentLocation(lat, lng));
}

TEST_F(PanelOnTheStandIn, WithoutTheWebEngineTheBrowserOpensThePlace)
{
    QList<QUrl> opened;
    // This hook and OpenUrl are static and outlive the test, and the OpenUrl lambda refers to the
    // local list.
    TWebGMapsPanel::WebEngineUsable = [] { return false; };
    TWebGMapsPanel::OpenUrl = [&](const QUrl& Url) {
        opened << Url;
        return true;
    };
    EXPECT_TRUE(Panel.Launch());
    // Both hooks are reset before the first ASSERT, which would leave the function early and keep
    // a lambda pointing at a list that is gone.
    TWebGMapsPanel::WebEngineUsable = nullptr;
    TWebGMapsPanel::OpenUrl = nullptr;
    ASSERT_EQ(opened.size(), 1);
    const QUrlQuery query(opened.first());
    EXPECT_EQ(query.queryItemValue(u("viewpoint")), u("50.0875000,14.4213125"));
    EXPECT_EQ(query.queryItemValue(u("heading")), u("92"));
    EXPECT_EQ(query.queryItemValue(u("pitch")), u("0"));
    EXPECT_FALSE(opened.first().toString().contains(u("KEY"))) << "a browser needs no key";
    EXPECT_FALSE(Panel.View());
    EXPECT_EQ(Panel.StatusText(), TWebGMapsPanel::TextInBrowser);
}

TEST_F(PanelOnTheStandIn, WhereTheEnginesHelperIsMissingTheBrowserOpensThePlace)
{
    QList<QUrl> opened;
    // WebEngineUsable is not replaced this time, so the panel has to notice the missing helper by
    // itself.
    TWebGMapsPanel::OpenUrl = [&](const QUrl& Url) {
        opened << Url;
        return true;
    };
    const QByteArray before = qgetenv("QTWEBENGINEPROCESS_PATH");
    qputenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
    const bool launched = Panel.Launch();
    // The environment belongs to the whole process, so it is put back before the checks. An empty
    // old value is treated as unset.
    if (before.isEmpty())
        qunsetenv("QTWEBENGINEPROCESS_PATH");
    else
        qputenv("QTWEBENGINEPROCESS_PATH", before);
    TWebGMapsPanel::OpenUrl = nullptr;
    EXPECT_TRUE(launched);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(Panel.InBrowser());
    EXPECT_FALSE(Panel.View());
}

} // namespace webgmapspaneltest
