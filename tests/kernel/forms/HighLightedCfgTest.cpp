/*
 * Checks a highlight look of five settings (use flag, dash style, outline width and two colours),
 * first as an object and then as a settings page. The object keeps its current values apart from
 * the defaults given to Create; loading falls back to those defaults for missing keys and for a
 * dash style out of range. The page tests register a look with a recorder, open the recorded page
 * in a host, edit its controls and merge the result into a store. A look loaded from that store
 * then proves that page and object agree on the stored form.
 */
#include "kernel/forms/HighLightedCfg.h"

#include "CfgPageHost.h"
#include "kernel/controls/ColorPickerButton.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/ValueState.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/CfgRegRecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace highlightedcfgtest {

namespace {

// Selected and Other differ in every field, the unit of the width included, so a field that a load
// or an assignment leaves behind shows up in the comparison.
const THighLightedCfgRec Selected{true, dsDash, {2, muPixel}, 0xFFFF00FF, 0x40FF00FF};
const THighLightedCfgRec Other{false, dsThinDot, {0.5, muMeter}, 0xFF00FF00, 0x2000FF00};
const QString Section = QStringLiteral("Paint\\Select");

// Compares the whole record and each getter separately: a getter that returned a neighbouring
// field, say the outline colour for the filling, would fail here even though GetCfg is right.
void ExpectReads(const IHighLightedCfg& Cfg, const THighLightedCfgRec& Rec)
{
    EXPECT_EQ(Cfg.GetUse(), Rec.Use);
    EXPECT_EQ(Cfg.GetCfg(), Rec);
    EXPECT_EQ(Cfg.GetFillingColor(), Rec.FillingColor);
    EXPECT_EQ(Cfg.GetOutlineDashStyle(), Rec.OutlineDashStyle);
    EXPECT_EQ(Cfg.GetOutlineColor(), Rec.OutlineColor);
    EXPECT_EQ(Cfg.GetOutlineWidth(), Rec.OutlineWidth);
}

TEST(HighLightedCfg, ANewObjectReadsItsDefaults)
{
    const IHighLightedCfgPtr cfg = THighLightedCfg::Create(Selected);
    ExpectReads(*cfg, Selected);
}

TEST(HighLightedCfg, WritesChangeOnlyTheCurrentSettings)
{
    const auto cfg = THighLightedCfg::Create(Selected);
    cfg->SetUse(false);
    cfg->SetOutlineDashStyle(dsDashDot);
    cfg->SetOutlineWidth({4, muPoint});
    cfg->SetOutlineColor(1);
    cfg->SetFillingColor(2);
    ExpectReads(*cfg, {false, dsDashDot, {4, muPoint}, 1, 2});
    // The five setters have replaced every current value by now, yet the defaults must still be
    // those given to Create, because a later load falls back to them.
    EXPECT_EQ(cfg->Default(), Selected);
    cfg->SetCfg(Other);
    ExpectReads(*cfg, Other);
}

TEST(HighLightedCfg, ASectionWithoutKeysPutsTheDefaultsBack)
{
    const auto cfg = THighLightedCfg::Create(Selected);
    cfg->SetCfg(Other);
    const auto store = TMapCfgStorage::Create();
    // The store is not empty: a sibling section holds "Use" as 0. Selected.Use is true, so a load
    // that looked outside its own section would show as false.
    store->WriteString(QStringLiteral("Paint\\Ident"), QStringLiteral("Use"), QStringLiteral("0"));
    cfg->LoadConfiguration(store, Section);
    ExpectReads(*cfg, Selected);
}

TEST(HighLightedCfg, SavedValuesLoadIntoAnObjectWithOtherDefaults)
{
    const auto store = TMapCfgStorage::Create();
    const auto first = THighLightedCfg::Create(Selected);
    // Edge values: 0x80123456 has its top bit set and would be negative as a signed 32-bit number,
    // 0x00FFFFFF has a zero top byte, and dsThinestDashDotDot is 16, the highest style a load
    // accepts.
    const THighLightedCfgRec current{false, dsThinestDashDotDot, {2.5, muPoint}, 0x80123456, 0x00FFFFFF};
    first->SetCfg(current);
    first->SaveConfiguration(store, Section);

    // The stored forms of the five keys.
    EXPECT_TRUE(store->KeyExists(Section, QStringLiteral("Use")));
    // The fallback passed to each read differs from the expected value, here true against false,
    // so a key that was not written cannot pass by accident.
    EXPECT_FALSE(store->ReadBoolean(Section, QStringLiteral("Use"), true));
    EXPECT_EQ(store->ReadInteger(Section, QStringLiteral("OutlineDashStyle"), -1), int(dsThinestDashDotDot));
    EXPECT_EQ(store->ReadString(Section, QStringLiteral("OutlineWidth"), {}), QStringLiteral("2.5 pt"));
    EXPECT_EQ(store->ReadLongWord(Section, QStringLiteral("OutlineColor"), 0), 0x80123456u);
    EXPECT_EQ(store->ReadLongWord(Section, QStringLiteral("FillingColor"), 0), 0x00FFFFFFu);

    // The second look starts from Other, whose style, width and colours all differ from the saved
    // ones, so those values can come from the store alone. Loading must not touch its defaults.
    const auto second = THighLightedCfg::Create(Other);
    second->LoadConfiguration(store, Section);
    ExpectReads(*second, current);
    EXPECT_EQ(second->Default(), Other);
}

TEST(HighLightedCfg, AStoredDashStyleOutsideTheStylesReadsAsTheDefault)
{
    const auto store = TMapCfgStorage::Create();
    const auto cfg = THighLightedCfg::Create(Selected);
    // 17 is the first number past the last style, -1 lies below the first and 1000 far outside.
    for (const int bad : {17, -1, 1000}) {
        store->WriteInteger(Section, QStringLiteral("OutlineDashStyle"), bad);
        // Moves the current style away from the default before each load. Without it the test
        // could not tell a fallback to the default (dsDash) from a load that leaves the current
        // style alone.
        cfg->SetOutlineDashStyle(dsDot);
        cfg->LoadConfiguration(store, Section);
        EXPECT_EQ(cfg->GetOutlineDashStyle(), Selected.OutlineDashStyle) << bad;
    }
    // The upper bound itself is valid: 16 loads as dsThinestDashDotDot, so the range check must
    // include it.
    store->WriteInteger(Section, QStringLiteral("OutlineDashStyle"), 16);
    cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(cfg->GetOutlineDashStyle(), dsThinestDashDotDot);
}

// ---- the page -----------------------------------------------------------------

const QString PageCaption = QStringLiteral("Vybrané objekty");
const QString PageDescription = QStringLiteral("Zobrazení\\Vybrané objekty");

// Finds a control on the host's page by its name and casts it to the wanted class; a control of
// another class gives null.
template <class T>
T* Ctl(const TCfgPageHost& Host, const char* Name)
{
    return dynamic_cast<T*>(Host.Page->FindControl(QString::fromLatin1(Name)));
}

// A registry holding the page of a look made with the defaults Selected.
std::shared_ptr<TCfgRegRecorder> Registered()
{
    auto reg = std::make_shared<TCfgRegRecorder>();
    // No reference to the look is kept here, so the tests using this helper work from what the
    // registration left in the recorder.
    THighLightedCfg::Create(Selected)->RegisterConfiguration(reg, Section, PageCaption, PageDescription);
    return reg;
}

TEST(HighLightedCfgPage, RegistersFiveEditorsDeclaredWithTheObjectsDefaults)
{
    auto reg = std::make_shared<TCfgRegRecorder>();
    {
        const auto cfg = THighLightedCfg::Create(Selected);
        cfg->SetCfg(Other); // the current values are not the page's defaults
        cfg->RegisterConfiguration(reg, Section, PageCaption, PageDescription);
    }
    // The registry outlives the object; its page still opens.
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].Section, Section);
    EXPECT_EQ(frames[0].Description, PageDescription);
    EXPECT_EQ(frames[0].Caption, PageCaption);
    EXPECT_EQ(frames[0].FrameType, cftUni);
    // Each recorded line starts with the kind of editor and its row and column, goes on with the
    // stored key and the label, and ends with the default. The defaults are those of Selected: the
    // width reads 2 px, not the 0.5 m that was current at registration.
    EXPECT_EQ(RecordPage(frames[0]),
              QStringList({QStringLiteral("Check 0,0 | Use | Použít |  | true"),
                           QStringLiteral("DashStyle 1,0 | OutlineDashStyle | Styl obrysu |  | %1").arg(int(dsDash)),
                           QStringLiteral("MapSize 2,0 | OutlineWidth | Šířka obrysu |  | positive | 2 px"),
                           QStringLiteral("McColor 3,0 | OutlineColor | Barva obrysu |  | opacity | 0xFFFF00FF"),
                           QStringLiteral("McColor 4,0 | FillingColor | Barva výplně |  | opacity | 0x40FF00FF")}));
}

TEST(HighLightedCfgPage, WithoutARegistryNothingHappens)
{
    // A null registry is a valid argument and turns the registration into a no-op.
    EXPECT_NO_THROW(THighLightedCfg::Create(Selected)->RegisterConfiguration(nullptr, Section, PageCaption, {}));
}

TEST(HighLightedCfgPage, ShowsTheStoredLookAndSavesOnlyWhatTheUserChanged)
{
    const auto reg = Registered();
    const auto stored = TMapCfgStorage::Create();
    const THighLightedCfgRec current{false, dsThinestDashDotDot, {2.5, muPoint}, 0x80123456, 0x00FFFFFF};
    const auto first = THighLightedCfg::Create(Selected);
    first->SetCfg(current);
    first->SaveConfiguration(stored, Section);

    TCfgPageHost host(reg->GetRegFrames()[0]);
    host.Load(stored);
    EXPECT_FALSE(Ctl<QCheckBox>(host, "ED0")->isChecked());
    EXPECT_EQ(Ctl<QComboBox>(host, "ED2")->currentIndex(), int(dsThinestDashDotDot));
    EXPECT_EQ(Ctl<QComboBox>(host, "ED4b")->currentIndex(), int(muPoint));
    EXPECT_DOUBLE_EQ(Ctl<TcrNumericEdit>(host, "ED4")->Value().toDouble(), 2.5);
    // The stored colour 0x80123456 is split over two controls: the low three bytes give red 0x12,
    // green 0x34 and blue 0x56, the top byte the opacity in percent, 128 / 255 = 50.2, shown as
    // 50. The filling's top byte 0 gives 0 percent.
    EXPECT_EQ(Ctl<TColorPickerButton>(host, "ED6")->Color(), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(Ctl<TcrNumericEdit>(host, "ED6b")->AsInteger(), 50);
    EXPECT_EQ(Ctl<TcrNumericEdit>(host, "ED8b")->AsInteger(), 0);
    // Filling the controls from the store must not count as an edit, so nothing is there to save
    // yet.
    EXPECT_EQ(host.SaveMerged(nullptr)->GetCount(), 0);

    QTest::mouseClick(Ctl<QCheckBox>(host, "ED0"), Qt::LeftButton);
    // The result holds just the changed key, while the store passed in receives it on top of its
    // old content; the load below relies on both.
    const auto saved = host.SaveMerged(stored);
    ASSERT_EQ(saved->GetCount(), 1);
    EXPECT_TRUE(saved->ReadBoolean(Section, QStringLiteral("Use"), false));

    // What the page stored is what another look loads.
    const auto second = THighLightedCfg::Create(Other);
    second->LoadConfiguration(stored, Section);
    THighLightedCfgRec expected = current;
    // The click turned the stored false into true; the other four values still come from the first
    // save.
    expected.Use = true;
    EXPECT_EQ(second->GetCfg(), expected);
}

TEST(HighLightedCfgPage, FactorySettingsOnThePageLoadBackAsTheDefaults)
{
    const auto reg = Registered();
    const auto stored = TMapCfgStorage::Create();
    const auto first = THighLightedCfg::Create(Selected);
    first->SetCfg(Other);
    first->SaveConfiguration(stored, Section);

    TCfgPageHost host(reg->GetRegFrames()[0]);
    host.Load(stored);
    // An empty store of standard settings leaves the page with the defaults declared at
    // registration, those of Selected.
    host.StandardSettings(TMapCfgStorage::Create());
    // Other differs from Selected in all five values, so going back to the defaults changes all
    // five. They are written out as values, not left out: the second look has other defaults and
    // still reads Selected.
    EXPECT_EQ(host.SaveMerged(stored)->GetCount(), 5);
    const auto second = THighLightedCfg::Create(Other);
    second->LoadConfiguration(stored, Section);
    EXPECT_EQ(second->GetCfg(), Selected);
}

struct WidthCase
{
    const char* name;
    const char* stored; // the width before the edit
    const char* typed;
    const char* saved;
};
// GoogleTest finds this overload by argument lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class HighLightedCfgWidth : public ::testing::TestWithParam<WidthCase>
{
};

// The outline must stay visible: a typed width below the unit's smallest step
// is taken as that step.
TEST_P(HighLightedCfgWidth, AWidthBelowTheSmallestStepOfItsUnitIsRaisedToIt)
{
    const WidthCase& c = GetParam();
    const auto reg = Registered();
    const auto stored = TMapCfgStorage::Create();
    // The width alone is stored; its unit decides which smallest step applies to the typed number.
    stored->WriteString(Section, QStringLiteral("OutlineWidth"), QString::fromLatin1(c.stored));
    TCfgPageHost host(reg->GetRegFrames()[0]);
    host.Load(stored);
    auto* edit = Ctl<TcrNumericEdit>(host, "ED4");
    edit->setFocus();
    // Selecting the old text first makes the typed characters replace it; otherwise "0" would be
    // added to the stored number.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    // Row 2, column 0 is the cell of the width editor. Its indicator must show the change before
    // the save, as unchanged values are not written.
    EXPECT_TRUE(host.Page->Indicator(2, 0)->Changed());
    host.SaveMerged(stored);
    EXPECT_EQ(stored->ReadString(Section, QStringLiteral("OutlineWidth"), {}), QString::fromLatin1(c.saved));
    const auto cfg = THighLightedCfg::Create(Selected);
    cfg->LoadConfiguration(stored, Section);
    EXPECT_GT(cfg->GetOutlineWidth().Size, 0);
}

// Typing 0 over "2.5 pt" is saved as "0.1 pt": the unit stays, the number rises to that unit's
// step. The steps are 1 for pixels, 0.1 for points and 0.01 for metres.
INSTANTIATE_TEST_SUITE_P(Cases, HighLightedCfgWidth,
                         ::testing::Values(WidthCase{"Pixels", "3 px", "0", "1 px"},
                                           WidthCase{"Points", "2.5 pt", "0", "0.1 pt"},
                                           WidthCase{"Metres", "1 m", "0", "0.01 m"}));

} // namespace

} // namespace highlightedcfgtest
