// The web map service layer's pages in the configuration registry and on the
// real universal page, and its branch of the layer display tree.
#include "WmsFixture.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/CfgPageHost.h"
#include "support/CfgRegRecorder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace wmspagestest {

using namespace wmsfixture;

namespace {

// Leading part of the descriptions that the registered pages carry. Sections use their own path,
// so these Czech texts are shown and are not part of a page's key.
const QString cCaptionPath = u("Vrstvy\\WMS");

// Registers the pages of the sample configuration with a recorder. The tests then look a page up
// by its section and either replay its declaration as text or open it on the real page.
class WmsPages : public testing::Test
{
protected:
    void SetUp() override
    {
        Cfg = TLayerConfig::Create<TLayerWmsCfg>();
        // The sample has to be in place before registration, because the set of service pages
        // follows from the services the configuration holds.
        fillSample(*Cfg);
        Registry = std::make_shared<TCfgRegRecorder>();
        Cfg->RegisterConfiguration(Registry, Section, cCaptionPath);
    }
    // Replays the page's declaration into a recorder and returns one text for each declared
    // control, in order of declaration. A section without a page gives the single line "no page",
    // so a failed comparison prints that text and no null frame is used.
    QStringList Lines(const QString& PageSection) const
    {
        const TRegisterFrame* frame = Registry->Find(PageSection);
        if (!frame)
            return {u("no page")};
        TCfgRecordingFrame recorder;
        frame->OnActivate(recorder);
        return recorder.Lines;
    }
    TLayerWmsCfgPtr Cfg;
    std::shared_ptr<TCfgRegRecorder> Registry;
};

} // namespace

TEST_F(WmsPages, LayerConnectionAndEachSwitchedOnServiceHaveAPage)
{
    // The sample holds two services but only the first is switched on, so Wms0002 must be absent
    // here. The section of a service page is built from the service's tag, Wms0001, while its
    // description and caption show Ortofoto.
    QStringList pages;
    for (const TRegisterFrame& f : Registry->GetRegFrames())
        pages << f.Section + u(" | ") + f.Description + u(" | ") + f.Caption + u(" | ") + QString::number(f.FrameType);
    EXPECT_EQ(pages, (QStringList{u("Layers\\WMS | Vrstvy\\WMS | WMS | 0"),
                                  u("Layers\\WMS\\Connection | Vrstvy\\WMS\\Připojení | Nastavení připojení | 0"),
                                  u("Layers\\WMS\\Service-Wms0001 | Vrstvy\\WMS\\Ortofoto | Ortofoto | 0")}));
}

TEST_F(WmsPages, LayerPageDeclaresItsSwitchesAndRange)
{
    // The text of the default range comes from the same conversion function, so the test does not
    // depend on how a range is written out.
    const QString range = ScaleRangeToStr(TMapScaleRange());
    // A line starts with the kind of control, its row and column, the key it is stored under and
    // its caption. The last field is the value the page declares for the control.
    EXPECT_EQ(Lines(Section), (QStringList{u("WindowCheck 0,0 | Draw | Kreslení |  | false"),
                                           u("WindowCheck 0,1 | Ident | Identifikace |  | false"),
                                           u("ScaleRange 1,0 | ScaleRange | Zobrazovat v rozsahu |  | ") + range}));
}

TEST_F(WmsPages, ConnectionPageShowsTheCurrentValues)
{
    // Unlike the service page, this one declares the configuration's own values, such as 2500 for
    // the timeout. ProxyType 2 counts from zero and so picks the third choice, "Vlastní
    // konfigurace". The flag before the value is true for the password alone and stands for masked
    // input.
    EXPECT_EQ(Lines(Section + u("\\Connection")),
              (QStringList{u("Numeric 0,0 | Timeout | Timeout | Časový interval, do kterého musí WMS server vrátit "
                             "příslušný výřez mapy | 100..1000000 | step 100 | w100 | [ms] | 2500"),
                           u("Radio 1,0 | ProxyType | Nastavení proxy |  | Bez proxy serveru/Použít nastavení "
                             "systému/Vlastní konfigurace | 2"),
                           u("Text 2,0 | ProxyServer | Proxy server |  | 255 | w150 | false | proxy.local"),
                           u("Numeric 3,0 | ProxyPort | Port |  | 0..2147483647 | step 1 | w50 | [] | 3128"),
                           u("Text 4,0 | ProxyUserName | Uživatelské jméno |  | 255 | w150 | false | pu"),
                           u("Text 5,0 | ProxyPassword | Heslo |  | 255 | w150 | true | ") + ProxyPassword,
            u("Numeric 6,0 | RequestTimeout | Limit celého požadavku | Nejdelší doba, po kterou se čeká na celou "
              "odpověď WMS serveru | 1..3600 | step 1 | w50 | [s] | 45")}));
}

TEST_F(WmsPages, ServicePageDeclaresItsImageAdjustments)
{
    const QString range = ScaleRangeToStr(TMapScaleRange());
    const QStringList lines = Lines(Section + u("\\Service-Wms0001"));
    // The last fields are fixed defaults here, not the sample's values: brightness is declared as
    // 0, although the same sample stores -20, as the test on the real page shows.
    EXPECT_EQ(lines,
              (QStringList{u("WindowCheck 0,0 | Draw | Kreslení |  | true"),
                           u("WindowCheck 0,1 | Ident | Identifikace |  | true"),
                           u("ScaleRange 1,0 | ScaleRange | Zobrazovat v rozsahu |  | ") + range,
                           u("Check 2,0 | MonochromeUse | Jednobarevně |  | false"),
                           u("McColor 2,1 | MonochromeColor | Barva |  | opaque | 0xFF000000"),
                           u("Numeric 3,0 | Brightness | Jas | Posun intenzity barev | -100..100 | step 10 | w60 | [%] | 0"),
                           u("Numeric 4,0 | Contrast | Kontrast | Zvýraznění intenzity barev | -100..100 | step 10 | w60 "
                             "| [%] | 0"),
                           u("Float 5,0 | Gamma | Gamma | Exponenciální korekce barev - zvýrazňuje tmavé detaily | "
                             "0.1..10 | step 0.1 | 1 dec | w60 | [x] | 1"),
                           u("Opacity 6,0 | Opacity | Sytost |  | 255"),
                           u("Check 7,0 | Transparent | Kreslit průhledně |  | true")}));
}

// Takes one value all the way round: configuration to store, store to page, edited page to store,
// store to a new configuration.
TEST_F(WmsPages, ServicePageEditsTheStoredServiceOnTheRealPage)
{
    const auto store = TMapCfgStorage::Create();
    // The page works on the store and not on Cfg, so the sample has to be saved before the host
    // can load anything.
    Cfg->SaveConfiguration(store, Section);
    const TRegisterFrame* frame = Registry->Find(Section + u("\\Service-Wms0001"));
    ASSERT_TRUE(frame);
    TCfgPageHost host(*frame);
    host.Load(store);
    // Row 3, column 0: the brightness.
    auto* brightness = dynamic_cast<TcrNumericEdit*>(host.Page->FindControl(u("ED6")));
    // The cast gives null both for a missing control and for one of another type, so the test has
    // to stop here before using it.
    ASSERT_TRUE(brightness);
    // The stored -20 differs from the declared default 0, which proves that the value was read
    // from the store.
    EXPECT_EQ(brightness->Value().toInt(), -20);
    brightness->SetValue(40);
    // Writes into the store that already holds the whole layer. Values the page does not show,
    // such as the service's password, have to survive this.
    host.SaveMerged(store);
    // A new object, so what it holds after loading can only come from the store and not from the
    // sample.
    const TLayerWmsCfgPtr loaded = TLayerConfig::Create<TLayerWmsCfg>();
    loaded->LoadConfiguration(store, Section);
    // The switched off service has no page, yet it is stored and must still be there after the
    // merge.
    ASSERT_EQ(loaded->ServiceCount(), 2);
    EXPECT_EQ(loaded->GetServices(0)->Brightness(), 40);
    // The rest of the service stays as it was.
    EXPECT_EQ(loaded->GetServices(0)->Contrast(), 30);
    EXPECT_EQ(loaded->GetServices(0)->Password(), ServicePassword);
}

// If the differing case of the key made two separate entries, the page would write one and loading
// would read the other, and the old name "pu" would come back.
TEST_F(WmsPages, ConnectionPageUserNameIsTheKeyLoadingReads)
{
    const auto store = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(store, Section);
    const TRegisterFrame* frame = Registry->Find(Section + u("\\Connection"));
    ASSERT_TRUE(frame);
    TCfgPageHost host(*frame);
    host.Load(store);
    // Row 4, column 0: the proxy's user name; the page's key differs from
    // the stored one only in the case of one letter.
    auto* user = dynamic_cast<QLineEdit*>(host.Page->FindControl(u("ED8")));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->text(), u("pu"));
    user->setText(u("novák"));
    host.SaveMerged(store);
    const TLayerWmsCfgPtr loaded = TLayerConfig::Create<TLayerWmsCfg>();
    loaded->LoadConfiguration(store, Section);
    EXPECT_EQ(loaded->ManualConnectionInfo().UserName, u("novák"));
    // The password is on the same page and was saved along with the name, so it must come through
    // the merge unchanged.
    EXPECT_EQ(loaded->ManualConnectionInfo().Password, ProxyPassword);
}

TEST_F(WmsPages, ConnectionPageEditsTheProxyPasswordMaskedAndKeepsItEnciphered)
{
    const auto store = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(store, Section);
    const TRegisterFrame* frame = Registry->Find(Section + u("\\Connection"));
    ASSERT_TRUE(frame);
    TCfgPageHost host(*frame);
    host.Load(store);
    // Row 5, column 0: the proxy's password, shown deciphered and masked.
    auto* password = dynamic_cast<QLineEdit*>(host.Page->FindControl(u("ED10")));
    ASSERT_TRUE(password);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->text(), ProxyPassword);
    password->setText(u("nové Heslo 2"));
    host.SaveMerged(store);
    // Reads the raw text from the store, past the configuration's loading, to see the form in
    // which the password is kept.
    const QString stored = store->ReadString(Section + u("\\Connection"), u("ProxyPassword"), QString());
    // Needed beside the next check, which an empty string would pass as well.
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(u("Heslo")));
    const TLayerWmsCfgPtr loaded = TLayerConfig::Create<TLayerWmsCfg>();
    loaded->LoadConfiguration(store, Section);
    EXPECT_EQ(loaded->ManualConnectionInfo().Password, u("nové Heslo 2"));
    // Left as it was, the stored form reads back the same password.
    host.Load(store);
    // The control found after the first load is used again, so the second load has to refill the
    // same page. The text must be the plain password, not its stored form.
    EXPECT_EQ(password->text(), u("nové Heslo 2"));
    // Saves without an edit. A page that enciphered an already enciphered text would give a
    // different password at the next loading.
    host.SaveMerged(store);
    loaded->LoadConfiguration(store, Section);
    EXPECT_EQ(loaded->ManualConnectionInfo().Password, u("nové Heslo 2"));
}

// ---- the display branch --------------------------------------------------------------

namespace {

// Builds the display tree of the sample with both services switched on. The tests reach its items
// by child indexes from the root.
class WmsBranch : public testing::Test
{
protected:
    void SetUp() override
    {
        Cfg = TLayerConfig::Create<TLayerWmsCfg>();
        fillSample(*Cfg);
        // Both services switched on; the second one without levels.
        Cfg->GetServices(1)->SetUse(true);
        Root = TldItem::CreateRoot();
        Cfg->WDADefine(Root);
    }
    // Gives null for a null parent or an index past the end, so calls can be chained and checked
    // once at the end. Index must not be negative.
    static IldItemPtr child(const IldItemPtr& Parent, int Index)
    {
        return Parent && Index < Parent->ItemCount() ? Parent->Items(Index) : nullptr;
    }
    static QStringList describe(const IldItemPtr& Item, int Depth = 0)
    {
        QStringList lines;
        lines << QString(Depth * 2, QLatin1Char(' ')) + Item->Name() + u(" [") + Item->Tag().toString() + u("] ") +
                     Item->Text() + (Item->DrawVisible() ? u(" D") : u("")) + (Item->IdentVisible() ? u(" I") : u("")) +
                     (Item->OnLoadOrder() ? u(" O") : u(""));
        for (int i = 0; i < Item->ItemCount(); ++i)
            lines << describe(Item->Items(i), Depth + 1);
        return lines;
    }
    TLayerWmsCfgPtr Cfg;
    IldItemPtr Root;
};

} // namespace

TEST_F(WmsBranch, TreeOfLayerServicesAndLevels)
{
    const IldItemPtr layer = child(Root, 0);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->TextStyle(), TMapFontStyles({fsBold}));
    EXPECT_EQ(layer->CfgFrame(), Section);
    // Identification is offered on Mapa\Budovy and on Silnice, and also on the layer and the
    // service above them, but not on the groups between. Katastr has no levels and so offers
    // drawing only.
    EXPECT_EQ(describe(layer), (QStringList{
                                   u("Layer [WMS] WMS D I O"),
                                   u("  Service [Wms0001] Ortofoto D I"),
                                   u("    Levels [] Vrstvy"),
                                   u("      Level [Mapa] Mapa Mapa ČR D O"),
                                   u("        Level [Mapa\\Budovy] Budovy Budovy D I"),
                                   u("        Level [Mapa\\Doprava] Doprava D O"),
                                   u("          Level [Mapa\\Doprava\\Silnice] Silnice Silnice a dálnice D I"),
                                   u("          Level [Mapa\\Doprava\\Železnice] Železnice Železnice D"),
                                   u("  Service [Wms0002] Katastr D"),
                                   u("    Levels [] Vrstvy"),
                               }));
}

TEST_F(WmsBranch, SwitchedOffServicesAndUnidentifiableLayersShowLess)
{
    Cfg->GetServices(0)->SetUse(false);
    // Root was filled in SetUp while both services were on, so the changed configuration needs a
    // new root to describe itself.
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg->WDADefine(root);
    // With Ortofoto gone nothing identifiable is left, so the layer loses its I. It keeps its O
    // even with a single service to order.
    EXPECT_EQ(describe(child(root, 0)),
              (QStringList{u("Layer [WMS] WMS D O"), u("  Service [Wms0002] Katastr D"), u("    Levels [] Vrstvy")}));
}

// One item of the tree and the action tried on it. An empty path is the layer itself; {0, 0, 0, 1,
// 0} goes through Wms0001, Levels, Mapa and Doprava to Silnice.
struct ValueCase
{
    const char* Name;
    std::vector<int> Path; // child indexes from the layer item
    TWdaActionType Action;
};

// GoogleTest finds this by the namespace of the argument, so it has to stay beside ValueCase.
// Failures then show the name of the case instead of its raw bytes.
void PrintTo(const ValueCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// WmsBranch already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class WmsBranchValues : public WmsBranch, public testing::WithParamInterface<ValueCase>
{
};

TEST_P(WmsBranchValues, ReadAndWriteTheirOwnFlagOfTheWindow)
{
    const ValueCase& c = GetParam();
    IldItemPtr item = child(Root, 0);
    for (const int i : c.Path)
        item = child(item, i);
    ASSERT_TRUE(item);
    const auto stored = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(stored, Section);
    // Read from the configuration and written through the item's handler, so both ways have to
    // reach the same flag. Writing the opposite value makes sure there is a change to find.
    const bool before = Cfg->WDALoadValue(c.Action, item, 2);
    item->OnSaveValue()(c.Action, item, 2, !before);
    if (c.Action == atActive) {
        // Nothing but draw and identification is kept.
        EXPECT_FALSE(before);
        EXPECT_FALSE(item->OnLoadValue()(c.Action, item, 2));
    } else {
        EXPECT_EQ(item->OnLoadValue()(c.Action, item, 2), !before);
        // Compares the two ways of reading for another window. That nothing else was written is
        // shown by the count of changed keys below.
        EXPECT_EQ(item->OnLoadValue()(c.Action, item, 1), Cfg->WDALoadValue(c.Action, item, 1));
    }
    // Exactly one key of the stored form changed, or none for atActive.
    const auto after = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(after, Section);
    QStringList a, b;
    stored->GetStrings(a);
    after->GetStrings(b);
    int changed = 0;
    // Both lists are compared by position, which makes sense only when they are equally long. The
    // smaller size keeps the loop in range, and a difference in length is reported by the check
    // after it.
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        changed += a[i] != b[i];
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(changed, c.Action == atActive ? 0 : 1);
}

// The names become part of the test names, so they have to be unique and made of ASCII letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Items, WmsBranchValues,
    testing::Values(ValueCase{"LayerDraw", {}, atDraw}, ValueCase{"LayerIdent", {}, atIdent},
                    ValueCase{"ServiceDraw", {0}, atDraw}, ValueCase{"ServiceIdent", {0}, atIdent},
                    ValueCase{"TopLevelDraw", {0, 0, 0}, atDraw}, ValueCase{"LeafIdent", {0, 0, 0, 1, 0}, atIdent},
                    ValueCase{"LeafDraw", {0, 0, 0, 1, 1}, atDraw}, ValueCase{"ActiveOfService", {0}, atActive},
                    ValueCase{"ActiveOfLevel", {0, 0, 0, 0}, atActive}),
    [](const testing::TestParamInfo<ValueCase>& Info) { return std::string(Info.param.Name); });

TEST_F(WmsBranch, OrdersTurnNamesIntoIndexesAndTagsBack)
{
    const IldItemPtr layer = child(Root, 0);
    EXPECT_EQ(layer->OnLoadOrder()(layer, 0), TWdaOrder({u("Wms0002"), u("Wms0001")}));
    // The tags are given in another case on purpose: they must still be matched. Wms0002 is
    // service 1 and Wms0001 is service 0, hence {1, 0}.
    layer->OnSaveOrder()(layer, 2, {u("WMS0002"), u("wms0001")});
    EXPECT_EQ(Cfg->GetServiceOrder(2), QList<int32_t>({1, 0}));
    const IldItemPtr top = child(child(child(layer, 0), 0), 0);
    EXPECT_EQ(top->OnLoadOrder()(top, 0), TWdaOrder({u("Mapa\\Doprava"), u("Mapa\\Budovy")}));
    // Only one of the two children is named. The one left out must not be lost; it follows after
    // those that were given.
    top->OnSaveOrder()(top, 3, {u("Mapa\\Doprava")});
    EXPECT_EQ(Cfg->GetServices(0)->Levels()->GetOrder(3), QStringList({u("Mapa\\Doprava"), u("Mapa\\Budovy")}));
    // The group Doprava stands before Budovy, so its leaf Silnice is named first. The groups
    // themselves are not in the list.
    EXPECT_EQ(Cfg->GetServices(0)->Levels()->DrawNames(3, false), u("Silnice,Budovy"));
}

} // namespace wmspagestest
