// The web map service configuration in a configuration store: its stored
// form, defaults, orders, level names and the system proxy.
#include "WmsFixture.h"

#include "kernel/forms/cfg/MapCfgStorage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace wmsconfigtest {

using namespace wmsfixture;

namespace {

TLayerWmsCfgPtr newCfg()
{
    return TLayerConfig::Create<TLayerWmsCfg>();
}

// "Section|Key=Value" of every stored key, sorted, the passwords left out.
QStringList flatten(const QStringList& Lines)
{
    QStringList result;
    QString section;
    for (const QString& line : Lines) {
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.size() - 2);
        else if (!line.isEmpty() && !line.startsWith(QStringLiteral("Password=")) &&
                 !line.startsWith(QStringLiteral("ProxyPassword=")))
            result << section + QLatin1Char('|') + line;
    }
    result.sort();
    return result;
}

QStringList stored(const IMapCfgStoragePtr& Store)
{
    QStringList list;
    Store->GetStrings(list);
    return list;
}

// The stored form of the sample, key by key as the layer's key table has
// them; the passwords are checked on their own.
const char* const cSampleForm = R"([Layers\WMS]
Draw=02
Ident=1
ScaleRange=500—50000
ServiceOrder0=1;0
ServiceOrder1=0
ServiceOrder2=
ServiceOrder3=1
ServiceNames=Wms0001,Wms0002
[Layers\WMS\Connection]
Timeout=2500
RequestTimeout=45
ProxyType=2
ProxyServer=proxy.local
ProxyPort=3128
ProxyUsername=pu
[Layers\WMS\Service-Wms0001]
Use=True
Name=Wms0001
Caption=Ortofoto
Description=Letecké snímky
Version=1.1.1
Url=http://wms.example/ows
UserName=jan
CRSCode=6
MapFormat=2
InfoFormat=1
MaxWidth=2048
MaxHeight=1536
DrawNodeLevel=True
MonochromeUse=True
Transparent=False
ScaleRange=100—20000
Draw=01
Ident=0
MonochromeColor=4281558681
Brightness=-20
Contrast=30
Opacity=200
Gamma=1.5
LevelsExist=True
[Layers\WMS\Service-Wms0001\Levels]
Name=Mapa
Caption=Mapa ČR
Description=Mapa ČR – popis
Group=False
Identifiable=False
Draw=0123
Ident=0123
Order0=Mapa\Doprava;Mapa\Budovy
Order1=
Order2=
Order3=
Count=2
[Layers\WMS\Service-Wms0001\Levels\0]
Name=Budovy
Caption=Budovy
Description=Budovy – popis
Group=False
Identifiable=True
Draw=0123
Ident=0123
[Layers\WMS\Service-Wms0001\Levels\1]
Name=Doprava
Caption=Doprava
Description=Doprava – popis
Group=True
Identifiable=False
Draw=0123
Ident=0123
Order0=
Order1=Mapa\Doprava\Železnice
Order2=
Order3=
Count=2
[Layers\WMS\Service-Wms0001\Levels\1\0]
Name=Silnice
Caption=Silnice a dálnice
Description=Silnice a dálnice – popis
Group=False
Identifiable=True
Draw=0123
Ident=0123
[Layers\WMS\Service-Wms0001\Levels\1\1]
Name=Železnice
Caption=Železnice
Description=Železnice – popis
Group=False
Identifiable=False
Draw=012
Ident=0123
[Layers\WMS\Service-Wms0002]
Use=False
Name=Wms0002
Caption=Katastr
Description=
Version=1.3.0
Url=https://katastr.example/wms
UserName=
CRSCode=0
MapFormat=0
InfoFormat=0
MaxWidth=0
MaxHeight=0
DrawNodeLevel=False
MonochromeUse=False
Transparent=False
ScaleRange=0—0
Draw=
Ident=
MonochromeColor=0
Brightness=0
Contrast=0
Opacity=255
Gamma=1
LevelsExist=False
)";

} // namespace

TEST(WmsStoredForm, EveryKeyIsWrittenUnderItsSection)
{
    const TLayerWmsCfgPtr cfg = newCfg();
    fillSample(*cfg);
    const auto store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, Section);
    EXPECT_EQ(flatten(stored(store)), flatten(QString::fromUtf8(cSampleForm).split(QLatin1Char('\n'))));
}

TEST(WmsStoredForm, PasswordsAreStoredEncipheredAndLoadedPlain)
{
    const TLayerWmsCfgPtr cfg = newCfg();
    fillSample(*cfg);
    const auto store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, Section);
    const QString servicePassword = store->ReadString(Section + u("\\Service-Wms0001"), u("Password"), {});
    const QString proxyPassword = store->ReadString(Section + u("\\Connection"), u("ProxyPassword"), {});
    EXPECT_FALSE(servicePassword.isEmpty());
    EXPECT_FALSE(proxyPassword.isEmpty());
    EXPECT_FALSE(stored(store).join(QLatin1Char('\n')).contains(ServicePassword));
    EXPECT_FALSE(stored(store).join(QLatin1Char('\n')).contains(ProxyPassword));
    // The service holds it enciphered as stored; the getter deciphers.
    EXPECT_EQ(DecipherStoredPassword(servicePassword), ServicePassword);
    // An empty password stays empty.
    EXPECT_EQ(store->ReadString(Section + u("\\Service-Wms0002"), u("Password"), u("x")), QString());

    const TLayerWmsCfgPtr loaded = newCfg();
    loaded->LoadConfiguration(store, Section);
    ASSERT_EQ(loaded->ServiceCount(), 2);
    EXPECT_EQ(loaded->GetServices(0)->Password(), ServicePassword);
    EXPECT_EQ(loaded->GetServices(1)->Password(), QString());
    EXPECT_EQ(loaded->ManualConnectionInfo().Password, ProxyPassword);
}

TEST(WmsStoredForm, LoadingGivesBackWhatWasSaved)
{
    const TLayerWmsCfgPtr cfg = newCfg();
    fillSample(*cfg);
    const auto store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, Section);
    const TLayerWmsCfgPtr loaded = newCfg();
    loaded->LoadConfiguration(store, Section);
    const auto again = TMapCfgStorage::Create();
    loaded->SaveConfiguration(again, Section);
    EXPECT_EQ(flatten(stored(again)), flatten(stored(store)));

    EXPECT_EQ(loaded->ConnectionTimeout(), 2500);
    EXPECT_EQ(loaded->RequestTimeout(), 45);
    EXPECT_EQ(loaded->ProxyConnectionType(), pctManual);
    EXPECT_EQ(loaded->ProxyConnectionInfo().Server, u("proxy.local"));
    EXPECT_EQ(loaded->ProxyConnectionInfo().Port, 3128);
    const TWmsServiceCfgPtr a = loaded->GetServices(0);
    EXPECT_EQ(a->Gamma(), 1.5f);
    EXPECT_EQ(a->MonochromeColor(), 0xFF336699u);
    ASSERT_TRUE(a->Levels());
    EXPECT_EQ(a->Levels()->FindByTag(u("Mapa\\Doprava\\Silnice"))->Caption(), u("Silnice a dálnice"));
    EXPECT_FALSE(a->Levels()->FindByTag(u("Mapa\\Doprava\\Železnice"))->GetDraw(3));
    EXPECT_FALSE(loaded->GetServices(1)->Levels());
    EXPECT_EQ(loaded->GetServiceOrder(0), QList<int32_t>({1, 0}));
}

struct TTimeoutCase
{
    const char* Name;
    int Timeout, RequestTimeout;
    int LoadedTimeout, LoadedRequestTimeout;
};
void PrintTo(const TTimeoutCase& c, std::ostream* os) { *os << c.Name; }

class WmsTimeouts : public testing::TestWithParam<TTimeoutCase>
{};

// Values edited by hand into the configuration keep to the page's ranges,
// so that the milliseconds of a whole request never overflow.
TEST_P(WmsTimeouts, FromAHandEditedConfigurationKeepToThePagesRanges)
{
    const TTimeoutCase& c = GetParam();
    const auto store = TMapCfgStorage::Create();
    store->WriteInteger(Section + u("\\Connection"), u("Timeout"), c.Timeout);
    store->WriteInteger(Section + u("\\Connection"), u("RequestTimeout"), c.RequestTimeout);
    const TLayerWmsCfgPtr loaded = newCfg();
    loaded->LoadConfiguration(store, Section);
    EXPECT_EQ(loaded->ConnectionTimeout(), c.LoadedTimeout);
    EXPECT_EQ(loaded->RequestTimeout(), c.LoadedRequestTimeout);
}

INSTANTIATE_TEST_SUITE_P(Values, WmsTimeouts,
                         testing::Values(TTimeoutCase{"inRange", 2500, 45, 2500, 45},
                                         TTimeoutCase{"tooLarge", 2147483647, 2147483647, 1000000, 3600},
                                         TTimeoutCase{"tooSmall", 1, -5, 100, 30},
                                         TTimeoutCase{"zero", 0, 0, 100, 30}),
                         [](const testing::TestParamInfo<TTimeoutCase>& i) { return std::string(i.param.Name); });

// ---- defaults of missing keys ------------------------------------------------

struct DefaultCase
{
    const char* Name;
    std::function<QString(const TLayerWmsCfg&)> Read;
    const char* Expected;
};

void PrintTo(const DefaultCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class WmsMissingKeys : public testing::TestWithParam<DefaultCase>
{
};

QString flags(bool (TWmsServiceCfg::*Get)(TWinID) const, const TWmsServiceCfg& S)
{
    QString r;
    for (TWinID w = 0; w < WinIDCount; ++w)
        r += (S.*Get)(w) ? QLatin1Char('1') : QLatin1Char('0');
    return r;
}

TEST_P(WmsMissingKeys, TakeTheirDefaults)
{
    // One service and one level of each kind, with nothing stored but their names.
    const auto store = TMapCfgStorage::Create();
    store->WriteList(Section, u("ServiceNames"), {u("S")});
    store->WriteBoolean(Section + u("\\Service-S"), u("LevelsExist"), true);
    store->WriteInteger(Section + u("\\Service-S\\Levels"), u("Count"), 1);
    const TLayerWmsCfgPtr cfg = newCfg();
    cfg->LoadConfiguration(store, Section);
    ASSERT_EQ(cfg->ServiceCount(), 1);
    EXPECT_EQ(GetParam().Read(*cfg), QString::fromUtf8(GetParam().Expected));
}

TWmsServiceCfg& s0(const TLayerWmsCfg& C)
{
    return *C.GetServices(0);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, WmsMissingKeys,
    testing::Values(
        DefaultCase{"LayerDraw", [](const TLayerWmsCfg& C) -> QString {
                        auto& c = const_cast<TLayerWmsCfg&>(C);
                        return QString::number(c.GetDraw(0) + c.GetDraw(1) + c.GetDraw(2) + c.GetDraw(3));
                    }, "0"},
        DefaultCase{"LayerIdent", [](const TLayerWmsCfg& C) -> QString {
                        auto& c = const_cast<TLayerWmsCfg&>(C);
                        return QString::number(c.GetIdent(0) + c.GetIdent(1) + c.GetIdent(2) + c.GetIdent(3));
                    }, "0"},
        DefaultCase{"LayerScaleRange", [](const TLayerWmsCfg& C) -> QString {
                        return QString::number(C.ScaleRange().Min) + u("/") + QString::number(C.ScaleRange().Max);
                    }, "0/0"},
        DefaultCase{"Timeout", [](const TLayerWmsCfg& C) -> QString { return QString::number(C.ConnectionTimeout()); }, "1000"},
        DefaultCase{"ProxyType", [](const TLayerWmsCfg& C) -> QString { return QString::number(C.ProxyConnectionType()); }, "1"},
        DefaultCase{"ProxyPort", [](const TLayerWmsCfg& C) -> QString {
                        return QString::number(const_cast<TLayerWmsCfg&>(C).ManualConnectionInfo().Port);
                    }, "0"},
        DefaultCase{"ServiceUse", [](const TLayerWmsCfg& C) -> QString { return QString::number(s0(C).Use()); }, "1"},
        DefaultCase{"ServiceDraw", [](const TLayerWmsCfg& C) -> QString { return flags(&TWmsServiceCfg::GetDraw, s0(C)); }, "1111"},
        DefaultCase{"ServiceIdent", [](const TLayerWmsCfg& C) -> QString { return flags(&TWmsServiceCfg::GetIdent, s0(C)); }, "1111"},
        DefaultCase{"CRSCode", [](const TLayerWmsCfg& C) -> QString { return QString::number(s0(C).CRSCode()); }, "0"},
        DefaultCase{"MapFormat", [](const TLayerWmsCfg& C) -> QString { return QString::number(s0(C).MapFormat()); }, "0"},
        DefaultCase{"InfoFormat", [](const TLayerWmsCfg& C) -> QString { return QString::number(s0(C).InfoFormat()); }, "0"},
        DefaultCase{"MaxSize", [](const TLayerWmsCfg& C) -> QString {
                        return QString::number(s0(C).MaxWidth()) + u("x") + QString::number(s0(C).MaxHeight());
                    }, "0x0"},
        DefaultCase{"DrawNodeLevel", [](const TLayerWmsCfg& C) -> QString { return QString::number(s0(C).DrawNodeLevel()); }, "0"},
        DefaultCase{"MonochromeUse", [](const TLayerWmsCfg& C) -> QString { return QString::number(s0(C).MonochromeUse()); }, "0"},
        DefaultCase{"MonochromeColor", [](const TLayerWmsCfg& C) -> QString {
                        return QString::number(s0(C).MonochromeColor(), 16);
                    }, "ff000000"},
        DefaultCase{"BrightnessContrast", [](const TLayerWmsCfg& C) -> QString {
                        return QString::number(s0(C).Brightness()) + u("/") + QString::number(s0(C).Contrast());
                    }, "0/0"},
        DefaultCase{"Gamma", [](const TLayerWmsCfg& C) -> QString { return QString::number(s0(C).Gamma()); }, "1"},
        DefaultCase{"Opacity", [](const TLayerWmsCfg& C) -> QString { return QString::number(s0(C).Opacity()); }, "255"},
        DefaultCase{"Transparent", [](const TLayerWmsCfg& C) -> QString { return QString::number(s0(C).Transparent()); }, "1"},
        DefaultCase{"ServiceScaleRange", [](const TLayerWmsCfg& C) -> QString {
                        return QString::number(s0(C).ScaleRange().Min) + u("/") +
                               QString::number(s0(C).ScaleRange().Max);
                    }, "0/0"},
        DefaultCase{"LevelGroup", [](const TLayerWmsCfg& C) -> QString {
                        return QString::number(s0(C).Levels()->Group()) +
                               QString::number(s0(C).Levels()->GetChildLevel(0)->Group());
                    }, "11"},
        DefaultCase{"LevelIdentifiable", [](const TLayerWmsCfg& C) -> QString {
                        return QString::number(s0(C).Levels()->GetChildLevel(0)->Identifiable());
                    }, "0"},
        DefaultCase{"LevelDrawIdent", [](const TLayerWmsCfg& C) -> QString {
                        const TWmsLevelPtr l = s0(C).Levels()->GetChildLevel(0);
                        QString r;
                        for (TWinID w = 0; w < WinIDCount; ++w)
                            r += QString::number(l->GetDraw(w)) + QString::number(l->GetIdent(w));
                        return r;
                    }, "11111111"}),
    [](const testing::TestParamInfo<DefaultCase>& Info) { return std::string(Info.param.Name); });

TEST(WmsStoredForm, ServiceWithoutLevelsLoadsWithoutATree)
{
    const auto store = TMapCfgStorage::Create();
    store->WriteList(Section, u("ServiceNames"), {u("S")});
    store->WriteBoolean(Section + u("\\Service-S"), u("LevelsExist"), false);
    store->WriteString(Section + u("\\Service-S\\Levels"), u("Name"), u("stale"));
    const TLayerWmsCfgPtr cfg = newCfg();
    cfg->LoadConfiguration(store, Section);
    ASSERT_EQ(cfg->ServiceCount(), 1);
    EXPECT_EQ(cfg->GetServices(0)->Levels(), nullptr);
}

// ---- the system proxy ------------------------------------------------------------

struct ProxyCase
{
    const char* Name;
    bool Enabled;
    const char* Setting;
    const char* Server;
    int Port;
};

void PrintTo(const ProxyCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class WmsSystemProxy : public testing::TestWithParam<ProxyCase>
{
};

TEST_P(WmsSystemProxy, IsReadFromTheSettingText)
{
    const ProxyCase& c = GetParam();
    const THttpProxy proxy = ParseSystemProxy({c.Enabled, QString::fromUtf8(c.Setting)});
    EXPECT_EQ(proxy.Server, QString::fromUtf8(c.Server));
    EXPECT_EQ(proxy.Port, c.Port);
    EXPECT_TRUE(proxy.UserName.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, WmsSystemProxy,
    testing::Values(ProxyCase{"HostAndPort", true, "proxy.firma.cz:8080", "proxy.firma.cz", 8080},
                    ProxyCase{"OnePartWithoutColon", true, "3128", "", 3128},
                    ProxyCase{"OnePartNoNumber", true, "proxyhost", "", 0},
                    ProxyCase{"PortNoNumber", true, "host:abc", "host", 0},
                    ProxyCase{"Disabled", false, "proxy:8080", "", 0},
                    ProxyCase{"PartsFirstWithHttp", true, "ftp=f:21; http=h:80 ;https=s:443", "http=h", 80},
                    ProxyCase{"PartsNoneWithHttp", true, "ftp=f:21;socks=s:1080", "", 0}),
    [](const testing::TestParamInfo<ProxyCase>& Info) { return std::string(Info.param.Name); });

TEST(WmsSystemProxyLoad, EveryLoadReadsTheSystemSettingAgain)
{
    const auto saved = TLayerWmsCfg::SystemProxySource;
    TSystemProxySetting setting{true, u("sys.proxy:8080")};
    TLayerWmsCfg::SystemProxySource = [&setting] { return setting; };
    const TLayerWmsCfgPtr cfg = newCfg();
    const auto store = TMapCfgStorage::Create();
    cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(cfg->ProxyConnectionType(), pctSystem);
    EXPECT_EQ(cfg->ProxyConnectionInfo().Server, u("sys.proxy"));
    EXPECT_EQ(cfg->ProxyConnectionInfo().Port, 8080);
    setting.Enabled = false;
    cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(cfg->ProxyConnectionInfo().Server, QString());
    EXPECT_EQ(cfg->ProxyConnectionInfo().Port, 0);
    // Saving writes only the user's own proxy.
    cfg->ManualConnectionInfo().Server = u("mine");
    setting.Enabled = true;
    cfg->LoadConfiguration(store, Section);
    const auto out = TMapCfgStorage::Create();
    cfg->SaveConfiguration(out, Section);
    EXPECT_EQ(out->ReadString(Section + u("\\Connection"), u("ProxyServer"), u("?")), QString());
    cfg->SetProxyConnectionType(pctNone);
    EXPECT_EQ(cfg->ProxyConnectionInfo().Server, QString());
    TLayerWmsCfg::SystemProxySource = saved;
}

TEST(WmsSystemProxyLoad, EnvironmentVariableLosesSchemeUserAndPath)
{
    const QByteArray lower = qgetenv("http_proxy");
    const QByteArray upper = qgetenv("HTTP_PROXY");
    qputenv("http_proxy", "http://user:secret@cache.local:3128/");
    TSystemProxySetting s = ReadEnvironmentProxy();
    EXPECT_TRUE(s.Enabled);
    EXPECT_EQ(s.ProxyServer, u("cache.local:3128"));
    qunsetenv("http_proxy");
    qputenv("HTTP_PROXY", "upper.local:8000");
    s = ReadEnvironmentProxy();
    EXPECT_EQ(s.ProxyServer, u("upper.local:8000"));
    qunsetenv("HTTP_PROXY");
    EXPECT_FALSE(ReadEnvironmentProxy().Enabled);
    if (!lower.isNull())
        qputenv("http_proxy", lower);
    if (!upper.isNull())
        qputenv("HTTP_PROXY", upper);
}

// ---- services and their orders -----------------------------------------------------

TEST(WmsServices, StoredOrderKeepsValidIndexesOnceThenTheRest)
{
    const TLayerWmsCfgPtr cfg = newCfg();
    for (int i = 0; i < 3; ++i)
        cfg->ServiceAdd()->SetName(QStringLiteral("S%1").arg(i));
    cfg->SetServiceOrder(1, {2, 0, 2, 7});
    EXPECT_EQ(cfg->GetServiceOrder(1), QList<int32_t>({2, 0, 1}));
    EXPECT_EQ(cfg->GetServiceOrder(0), QList<int32_t>({0, 1, 2}));
    // Window numbers carry no target mark in their flags.
    EXPECT_EQ(cfg->GetServiceOrder(TWinID(1 | 128)), QList<int32_t>({2, 0, 1}));
    // A service that goes leaves the stored order as it is; what no longer
    // exists is skipped.
    ASSERT_TRUE(cfg->ServiceDelete(2));
    EXPECT_EQ(cfg->GetServiceOrder(1), QList<int32_t>({0, 1}));
}

TEST(WmsServices, IndexOutsideTheListChangesNothing)
{
    const TLayerWmsCfgPtr cfg = newCfg();
    cfg->ServiceAdd()->SetName(u("A"));
    cfg->ServiceAdd()->SetName(u("B"));
    EXPECT_FALSE(cfg->ServiceDelete(2));
    EXPECT_FALSE(cfg->ServiceDelete(-1));
    EXPECT_EQ(cfg->ServiceCount(), 2);
    EXPECT_EQ(cfg->GetServices(2), nullptr);
    EXPECT_EQ(cfg->GetServices(-1), nullptr);
    const auto other = std::make_shared<TWmsServiceCfg>();
    cfg->SetServices(5, other);
    EXPECT_EQ(cfg->GetServices(0)->Name(), u("A"));
    EXPECT_EQ(cfg->GetServices(1)->Name(), u("B"));
    cfg->SetServices(1, other);
    EXPECT_EQ(cfg->GetServices(1), other);
    EXPECT_TRUE(cfg->ServiceDelete(0));
    EXPECT_EQ(cfg->ServiceCount(), 1);
    cfg->ServiceClear();
    EXPECT_EQ(cfg->ServiceCount(), 0);
}

TEST(WmsServices, NamesAreFoundWithoutRegardToCase)
{
    const TLayerWmsCfgPtr cfg = newCfg();
    cfg->ServiceAdd()->SetName(u("Wms0001"));
    cfg->ServiceAdd()->SetName(u("Ortofoto"));
    EXPECT_EQ(cfg->GetServiceIndex(u("ORTOFOTO")), 1);
    EXPECT_EQ(cfg->GetServiceIndex(u("wms0001")), 0);
    EXPECT_EQ(cfg->GetServiceIndex(u("Ortofot")), -1);
}

TEST(WmsServices, NewServiceHasEveryFieldEmpty)
{
    const TLayerWmsCfgPtr cfg = newCfg();
    const TWmsServiceCfgPtr s = cfg->ServiceAdd();
    EXPECT_FALSE(s->Use());
    EXPECT_TRUE(s->Name().isEmpty());
    EXPECT_EQ(s->Opacity(), 0);
    EXPECT_EQ(s->Gamma(), 0.0f);
    EXPECT_FALSE(s->Transparent());
    EXPECT_FALSE(s->MonochromeUse());
    EXPECT_EQ(s->Levels(), nullptr);
    EXPECT_EQ(cfg->ServiceCount(), 1);
}

TEST(WmsServices, IdentifiableLevelsCountOnlyInSwitchedOnServices)
{
    const TLayerWmsCfgPtr cfg = newCfg();
    fillSample(*cfg);
    EXPECT_TRUE(cfg->HasAnyIdentifiableLevels());
    cfg->GetServices(0)->SetUse(false);
    cfg->GetServices(1)->SetLevels(sampleTree());
    EXPECT_FALSE(cfg->HasAnyIdentifiableLevels());
    cfg->GetServices(1)->SetUse(true);
    EXPECT_TRUE(cfg->HasAnyIdentifiableLevels());
}

// ---- levels ------------------------------------------------------------------------

TEST(WmsLevels, StoredOrderComesFirstThenTheOthersInTheirOrder)
{
    const TWmsLevelPtr top = TWmsLevel::Create();
    top->SetName(u("T"));
    for (const char* n : {"A", "B", "C"})
        top->AddLevel()->SetName(u(n));
    top->SetOrder(2, {u("T\\C"), u("T\\X"), u("T\\C")});
    EXPECT_EQ(top->GetOrder(2), QStringList({u("T\\C"), u("T\\A"), u("T\\B")}));
    EXPECT_EQ(top->GetOrder(0), QStringList({u("T\\A"), u("T\\B"), u("T\\C")}));
}

TEST(WmsLevels, TagIsTheParentsTagAndTheNameAlsoAfterRenaming)
{
    const TWmsLevelPtr top = sampleTree();
    const TWmsLevelPtr rail = top->GetChildLevel(1)->GetChildLevel(1);
    EXPECT_EQ(top->Tag(), u("Mapa"));
    EXPECT_EQ(rail->Tag(), u("Mapa\\Doprava\\Železnice"));
    top->GetChildLevel(1)->SetName(u("Sítě"));
    EXPECT_EQ(rail->Tag(), u("Mapa\\Sítě\\Železnice"));
    rail->SetName(u("Dráhy"));
    EXPECT_EQ(rail->Tag(), u("Mapa\\Sítě\\Dráhy"));
    EXPECT_EQ(top->FindByTag(u("Mapa\\Sítě\\Dráhy")), rail);
    EXPECT_EQ(top->FindByTag(u("Mapa\\Doprava\\Železnice")), nullptr);
}

TEST(WmsLevels, NamedNodeStandsForItselfOnlyWithDrawNodeLevel)
{
    const TWmsLevelPtr a = TWmsLevel::Create();
    setLevel(a, u("A"), u("A"), false, false);
    setLevel(a->AddLevel(), u("B"), u("B"), false, false);
    setLevel(a->AddLevel(), u("C"), u("C"), false, false);
    EXPECT_EQ(a->DrawNames(0, false), u("B,C"));
    a->GetChildLevel(0)->SetDraw(0, false);
    a->GetChildLevel(1)->SetDraw(0, false);
    EXPECT_EQ(a->DrawNames(0, true), u("A"));
    EXPECT_TRUE(a->HasAnyDraw(0, true));
    EXPECT_EQ(a->DrawNames(0, false), QString());
    EXPECT_FALSE(a->HasAnyDraw(0, false));
    // A group has no name of its own to ask for.
    a->SetGroup(true);
    EXPECT_EQ(a->DrawNames(0, true), QString());
    EXPECT_FALSE(a->HasAnyDraw(0, true));
}

struct NamesCase
{
    const char* Name;
    std::function<void(const TWmsLevelPtr&)> Change;
    TWinID Window;
    const char* DrawNames;     // with DrawNodeLevel off
    const char* DrawNamesNode; // with it on
    const char* IdentNames;
    bool HasAnyIdent;
    bool HasAnyIdentifiable;
};

void PrintTo(const NamesCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class WmsLevelNames : public testing::TestWithParam<NamesCase>
{
};

TEST_P(WmsLevelNames, FollowFlagsAndOrders)
{
    const NamesCase& c = GetParam();
    const TWmsLevelPtr top = sampleTree();
    if (c.Change)
        c.Change(top);
    EXPECT_EQ(top->DrawNames(c.Window, false), QString::fromUtf8(c.DrawNames));
    EXPECT_EQ(top->DrawNames(c.Window, true), QString::fromUtf8(c.DrawNamesNode));
    EXPECT_EQ(top->HasAnyDraw(c.Window, false), *c.DrawNames != 0);
    EXPECT_EQ(top->IdentNames(c.Window), QString::fromUtf8(c.IdentNames));
    EXPECT_EQ(top->HasAnyIdent(c.Window), c.HasAnyIdent);
    EXPECT_EQ(top->HasAnyIdentifiable(), c.HasAnyIdentifiable);
}

INSTANTIATE_TEST_SUITE_P(
    Tree, WmsLevelNames,
    testing::Values(
        NamesCase{"AllOn", nullptr, 0, "Budovy,Silnice,Železnice", "Budovy,Silnice,Železnice", "Budovy,Silnice",
                  true, true},
        NamesCase{"WindowOrder",
                  [](const TWmsLevelPtr& T) {
                      T->SetOrder(1, {u("Mapa\\Doprava")});
                      T->GetChildLevel(1)->SetOrder(1, {u("Mapa\\Doprava\\Železnice")});
                  },
                  1, "Železnice,Silnice,Budovy", "Železnice,Silnice,Budovy", "Silnice,Budovy", true, true},
        NamesCase{"GroupOffHidesItsLeaves",
                  [](const TWmsLevelPtr& T) { T->GetChildLevel(1)->SetDraw(2, false); }, 2, "Budovy", "Budovy",
                  "Budovy,Silnice", true, true},
        NamesCase{"TopOffHidesAll", [](const TWmsLevelPtr& T) { T->SetDraw(3, false); }, 3, "", "", "Budovy,Silnice",
                  true, true},
        NamesCase{"LeavesOffNodeNamesItself",
                  [](const TWmsLevelPtr& T) {
                      T->GetChildLevel(0)->SetDraw(0, false);
                      T->GetChildLevel(1)->GetChildLevel(0)->SetDraw(0, false);
                      T->GetChildLevel(1)->GetChildLevel(1)->SetDraw(0, false);
                  },
                  0, "", "Mapa", "Budovy,Silnice", true, true},
        NamesCase{"IdentOffInWindow",
                  [](const TWmsLevelPtr& T) {
                      T->GetChildLevel(0)->SetIdent(1, false);
                      T->GetChildLevel(1)->GetChildLevel(0)->SetIdent(1, false);
                  },
                  1, "Budovy,Silnice,Železnice", "Budovy,Silnice,Železnice", "", false, true},
        NamesCase{"NodeIdentFlagNotConsulted", [](const TWmsLevelPtr& T) { T->SetIdent(0, false); }, 0,
                  "Budovy,Silnice,Železnice", "Budovy,Silnice,Železnice", "Budovy,Silnice", true, true},
        NamesCase{"NothingIdentifiable",
                  [](const TWmsLevelPtr& T) {
                      T->GetChildLevel(0)->SetIdentifiable(false);
                      T->GetChildLevel(1)->GetChildLevel(0)->SetIdentifiable(false);
                  },
                  0, "Budovy,Silnice,Železnice", "Budovy,Silnice,Železnice", "", false, false},
        NamesCase{"WindowMarkBitIgnored", [](const TWmsLevelPtr& T) { T->GetChildLevel(0)->SetDraw(1, false); },
                  TWinID(1 | 128), "Silnice,Železnice", "Silnice,Železnice", "Budovy,Silnice", true, true},
        NamesCase{"NoSuchWindow", nullptr, 4, "", "", "", false, true}),
    [](const testing::TestParamInfo<NamesCase>& Info) { return std::string(Info.param.Name); });

TEST(WmsLevels, ChildIndexByTagOnlyAmongDirectSubLevels)
{
    const TWmsLevelPtr top = sampleTree();
    EXPECT_EQ(top->GetChildLevelIndex(u("Mapa\\Doprava")), 1);
    EXPECT_EQ(top->GetChildLevelIndex(u("Mapa\\Budovy")), 0);
    EXPECT_EQ(top->GetChildLevelIndex(u("Mapa\\Doprava\\Silnice")), -1);
    EXPECT_EQ(top->FindByTag(u("Mapa")), top);
    EXPECT_EQ(top->FindByTag(u("Mapa\\Doprava\\Silnice"))->Name(), u("Silnice"));
    EXPECT_EQ(top->GetChildLevel(2), nullptr);
}

} // namespace wmsconfigtest
