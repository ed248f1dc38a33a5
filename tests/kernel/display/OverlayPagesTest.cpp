// The settings pages of the map overlays as the configuration dialog shows
// them: what each registers, and that what a page stores is what its overlay
// loads.
#include "kernel/base/DisplayTexts.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/ValueState.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/GridMgr.h"
#include "kernel/display/LocationMgr.h"
#include "kernel/display/NavigationMgr.h"
#include "kernel/forms/CfgPageHost.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "OverlayDoubles.h"
#include "support/CfgRegRecorder.h"

#include <QTest>
#include <gtest/gtest.h>
#include <numbers>

namespace overlaypagestest {

namespace {

using namespace karbo::test;

QString u(const char* s) { return QString::fromUtf8(s); }

// The sections and tree paths under which the paint manager registers them.
const QString Report = QStringLiteral("Paint\\DrawingReport");
const QString Grid = QStringLiteral("Paint\\Grid");
const QString Location = QStringLiteral("Paint\\Location");
const QString Paint = QStringLiteral("Paint");

// Each call of make builds a new manager, so a test can hold a changed one and a factory one side
// by side without shared settings.
struct TOverlayCase
{
    const char* name;
    std::function<std::shared_ptr<IOverlayMgr>()> make;
    QString section;
    QString description;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const TOverlayCase& c, std::ostream* os) { *os << c.name; }

// The section constants must stay above this array, because objects at namespace scope in one
// source file are initialised in the order they are defined. Navigation gets the plain Paint
// section, since it adds the sub-sections Rose and Scale itself.
const TOverlayCase OverlayCases[] = {
    {"DrawingReport", [] { return std::make_shared<TDrawingReportMgr>(); }, Report, u("Zobrazení\\Zprávy")},
    {"Grid", [] { return std::make_shared<TGridMgr>(); }, Grid, u("Zobrazení\\Mřížka")},
    {"Location", [] { return TLocationMgr::Create(std::make_shared<TFedSource>()); }, Location,
     u("Zobrazení\\Moje poloha")},
    {"Navigation", [] { return std::make_shared<TNavigationMgr>(); }, Paint, u("Zobrazení")},
};

std::shared_ptr<TCfgRegRecorder> Register(const TOverlayCase& c, const std::shared_ptr<IOverlayMgr>& Mgr)
{
    auto reg = std::make_shared<TCfgRegRecorder>();
    Mgr->RegisterConfiguration(reg, c.section, c.description);
    return reg;
}

// ---- what each overlay registers ------------------------------------------------

struct TExpectedFrame
{
    QString section;
    QString description;
    QString caption;
    QStringList lines;
};

// A line gives the kind of control, its place on the page, the key, the caption and the hint, then
// whatever that kind adds, with the default value last. In the first line below, the hint is empty
// and the default is true.
QList<TExpectedFrame> ExpectedFrames(const QString& Name)
{
    const QString positions = u("vlevo nahoře/vpravo nahoře/vlevo dole/vpravo dole");
    if (Name == QLatin1String("DrawingReport"))
        return {{Report, u("Zobrazení\\Zprávy"), u("Zprávy"),
                 {u("WindowCheck 0,0 | Draw | Kreslení |  | true"),
                  u("McColor 1,0 | Color | Barva |  | opacity | 0xFFFF0000"),
                  u("MapSize 2,0 | Height | Velikost |  | positive | 10 pt"),
                  u("Check 3,0 | Shade | Podbílení |  | true")}}};
    if (Name == QLatin1String("Grid"))
        return {{Grid, u("Zobrazení\\Mřížka"), u("Mřížka"),
                 {u("WindowCheck 0,0 | Draw | Zobrazit |  | false"),
                  u("WindowCheck 0,1 | Snap | Použít |  | false"),
                  u("Float 1,0 | Width | Šířka mřížky |  | 0.001..1000 | step 0.1 | 3 dec | w80 | [m] | 2"),
                  u("Float 1,1 | Height | Výška mřížky |  | 0.001..1000 | step 0.1 | 3 dec | w80 | [m] | 2"),
                  u("Float 2,0 | Origin\\Y | Počátek Y |  | -1000..1000 | step 0 | 3 dec | w80 | [m] | 0"),
                  u("Float 2,1 | Origin\\X | Počátek X |  | -1000..1000 | step 0 | 3 dec | w80 | [m] | 0"),
                  u("MapAngle 3,0 | Rotation | Natočení |  | 0"),
                  u("McColor 4,0 | Color | Barva |  | opacity | 0xFF808080"),
                  u("Radio 5,0 | Style | Styl |  | body/čáry | 0")}}};
    if (Name == QLatin1String("Location"))
        return {{Location, u("Zobrazení\\Moje poloha"), u("Moje poloha"),
                 {u("WindowCheck 0,0 | Draw | Zobrazit |  | false"),
                  u("Check 1,0 | AutoFollow | Centrovat | Automaticky vycentrovat mapové okno podle polohy, když se "
                    "nalézá mimo výřez | false"),
                  u("MapSize 2,0 | Size | Velikost značky |  | positive | 16 pt"),
                  u("McColor 3,0 | Color | Barva |  | opacity | 0xFF0080FF"),
                  u("Check 4,0 | ShowDistance | Zobrazit text |  | true"),
                  u("ScaleRange 5,0 | ViewScaleRange | Rozsah měřítek | Rozsah měřítek při vyhledání mojí polohy | ") +
                      ScaleRangeToStr({100, 2000})}}};
    // Any name not matched above ends here, so a new entry in OverlayCases needs its own branch
    // before this return. Navigation is one overlay with two pages. The default of a Combo is an
    // index from 0 into the listed texts: position 1 is top right for the rose, position 3 bottom
    // right for the scale.
    return {{QStringLiteral("Paint\\Rose"), u("Zobrazení\\Mapová růžice"), u("Mapová růžice"),
             {u("WindowCheck 0,0 | Draw | Kreslení |  | true"),
              u("Combo 1,0 | Position | Umístění |  | ") + positions + u(" | w140 | 1"),
              u("Combo 2,0 | North | Mapový sever |  | Osa JTSK/Astronomický sever | w140 | 0"),
              u("MapSize 3,0 | Size | Velikost |  | positive | 60 pt"),
              u("MapSize 4,0 | PenWidth | Šířka čáry |  | positive | 1 pt"),
              u("Opacity 5,0 | ShadeOpacity | Podbílení |  | 128")}},
            {QStringLiteral("Paint\\Scale"), u("Zobrazení\\Měřítko"), u("Měřítko"),
             {u("WindowCheck 0,0 | Draw | Kreslení |  | true"),
              u("Combo 1,0 | Position | Umístění |  | ") + positions + u(" | w140 | 3"),
              u("MapSize 2,0 | Width | Šířka |  | positive | 120 pt"),
              u("MapSize 3,0 | Height | Výška |  | positive | 30 pt"),
              u("MapSize 4,0 | PenWidth | Šířka čáry |  | positive | 1 pt"),
              u("MapSize 5,0 | FontSize | Velikost písma |  | positive | 8 pt"),
              u("Opacity 6,0 | ShadeOpacity | Podbílení |  | 128")}}};
}

class OverlayPages : public ::testing::TestWithParam<TOverlayCase>
{
};

TEST_P(OverlayPages, RegisterTheirPagesWithTheFactoryValuesAsDefaults)
{
    const TOverlayCase& c = GetParam();
    std::shared_ptr<TCfgRegRecorder> reg;
    {
        const auto mgr = c.make();
        // Settings that differ from the factory values must not become the
        // page's defaults.
        mgr->LoadConfiguration(TMapCfgStorage::Create(), c.section);
        reg = Register(c, mgr);
    } // the registry outlives the overlay: its pages still open
    const TRegisterFrames frames = reg->GetRegFrames();
    const QList<TExpectedFrame> expected = ExpectedFrames(QString::fromLatin1(c.name));
    // Stops the test when the counts differ, because the loop below uses the index of frames to
    // read expected.
    ASSERT_EQ(frames.size(), expected.size());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].Section, expected[i].section);
        EXPECT_EQ(frames[i].Description, expected[i].description);
        EXPECT_EQ(frames[i].Caption, expected[i].caption);
        EXPECT_EQ(frames[i].FrameType, cftUni);
        // The page is built at this point, after the manager has been destroyed, so building it
        // must not need anything that died with the manager.
        EXPECT_EQ(RecordPage(frames[i]), expected[i].lines) << frames[i].Section.toStdString();
    }
}

TEST_P(OverlayPages, WithoutARegistryNothingHappens)
{
    const TOverlayCase& c = GetParam();
    // The manager is a temporary that lives to the end of the statement, which is long enough as
    // registration with a null registry has to return at once without an exception.
    EXPECT_NO_THROW(c.make()->RegisterConfiguration(nullptr, c.section, c.description));
}

// The display tree opens a page by the item's frame path, without regard to
// case: every item must find its overlay's page.
TEST_P(OverlayPages, EveryTreeItemFindsItsPage)
{
    const TOverlayCase& c = GetParam();
    const auto mgr = c.make();
    const auto reg = Register(c, mgr);
    const IldItemPtr root = TldItem::CreateRoot();
    mgr->WDADefine(root);
    // Without this check an overlay that adds no items would pass, since the loop would have
    // nothing to test.
    ASSERT_GT(root->ItemCount(), 0);
    for (int i = 0; i < root->ItemCount(); ++i) {
        const QString frame = root->Items(i)->CfgFrame();
        EXPECT_NE(reg->Find(frame), nullptr) << frame.toStdString();
    }
}

// Non-factory settings written as the overlays write them.
void WriteChanged(const QString& Name, const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (Name == QLatin1String("DrawingReport")) {
        TDrawingReportMgr mgr;
        // These values all differ from the defaults in ExpectedFrames: drawing is on in windows 0
        // and 2 instead of everywhere, the size is 2.5 m instead of 10 pt, the colour is another
        // one and the shade is off.
        mgr.SetCfg({{true, false, true, false}, 0x8000FF00, {2.5, muMeter}, false});
        mgr.SaveConfiguration(Cfg, Section);
    } else if (Name == QLatin1String("Grid")) {
        TGridMgr mgr;
        // The callers pass a store that is still empty, so this load gives the manager its factory
        // values before the setters change some of them.
        mgr.LoadConfiguration(Cfg, Section);
        mgr.SetWindowDraw(1, true);
        mgr.SetWindowSnap(3, true);
        mgr.SetWidth(2.5);
        mgr.SetHeight(0.125);
        mgr.SetOrigin({-12.5, 250});
        // In radians pi / 6 is 30 degrees, against a default rotation of 0.
        mgr.SetRotation(float(std::numbers::pi / 6));
        mgr.SetColor(0x40102030);
        mgr.SaveConfiguration(Cfg, Section);
        // Written after SaveConfiguration, because the save would otherwise replace it with the
        // style the manager holds, which was not changed above.
        Cfg->WriteByte(Section, QStringLiteral("Style"), gsLine);
    } else if (Name == QLatin1String("Location")) {
        // The keys go straight into the store, without a manager. Their names must match the keys
        // in ExpectedFrames; a misspelt one would leave that setting at its factory value and the
        // round trip would no longer test it.
        Cfg->WriteMapWindowCheck(Section, QStringLiteral("Draw"), {false, true, false, true});
        Cfg->WriteBoolean(Section, QStringLiteral("AutoFollow"), true);
        Cfg->WriteMapSize(Section, QStringLiteral("Size"), {5, muPixel});
        Cfg->WriteLongWord(Section, QStringLiteral("Color"), 0x40FF0000);
        Cfg->WriteBoolean(Section, QStringLiteral("ShowDistance"), false);
        Cfg->WriteMapScaleRange(Section, QStringLiteral("ViewScaleRange"), {500, 5000});
    } else {
        TNavigationMgr mgr;
        // The values up to the first opacity, 0, belong to the rose and the rest to the scale, in
        // the order in which ExpectedFrames lists the keys of the two pages. The opacities 0 and
        // 255 sit at the two ends of the range.
        mgr.SetCfg({{false, true, true, true}, npLeftBottom, rnAstronomical, {3, muMeter}, {2, muPixel}, 0,
                    {true, false, false, false}, npLeftTop, {80, muPixel}, {1.5, muMeter}, {0.5, muPoint},
                    {12, muPixel}, 255});
        mgr.SaveConfiguration(Cfg, Section);
    }
}

// Saves into a fresh store and returns its lines, so two managers can be compared by everything
// they save without a getter for each setting.
QStringList Saved(IOverlayMgr& Mgr, const QString& Section)
{
    const auto cfg = TMapCfgStorage::Create();
    Mgr.SaveConfiguration(cfg, Section);
    return TCfgPageHost::Lines(cfg);
}

TEST_P(OverlayPages, ShowEveryStoredSettingAndStoreWhatTheOverlayLoads)
{
    const TOverlayCase& c = GetParam();
    const auto stored = TMapCfgStorage::Create();
    WriteChanged(QString::fromLatin1(c.name), stored, c.section);
    const auto first = c.make();
    first->LoadConfiguration(stored, c.section);
    const QStringList expected = Saved(*first, c.section);
    const auto factory = c.make();
    factory->LoadConfiguration(TMapCfgStorage::Create(), c.section);
    // Keeps the test from passing for nothing: if the changed settings were equal to the factory
    // ones, a page that lost them would go unnoticed.
    ASSERT_NE(expected, Saved(*factory, c.section));

    const auto reg = Register(c, first);
    const auto out = TMapCfgStorage::Create();
    for (const TRegisterFrame& frame : reg->GetRegFrames()) {
        TCfgPageHost host(frame);
        host.Load(stored);
        // A page that has been loaded but not selected has nothing to save, so pages the user
        // never opens leave the store alone. After Select the same page writes its settings to
        // out. As out starts empty, a key that no page writes would come back as a factory value
        // in second and fail the last comparison.
        EXPECT_EQ(host.SaveMerged(nullptr)->GetCount(), 0) << frame.Section.toStdString();
        host.Page->Select();
        host.SaveMerged(out);
    }
    const auto second = c.make();
    second->LoadConfiguration(out, c.section);
    EXPECT_EQ(Saved(*second, c.section), expected);
}

TEST_P(OverlayPages, FactorySettingsOnThePagesGiveTheFactoryValues)
{
    const TOverlayCase& c = GetParam();
    const auto stored = TMapCfgStorage::Create();
    // The store starts with changed values, so the pages have to overwrite them. A key that no
    // page covers would keep its changed value and show up in the final comparison.
    WriteChanged(QString::fromLatin1(c.name), stored, c.section);
    const auto reg = Register(c, c.make());
    for (const TRegisterFrame& frame : reg->GetRegFrames()) {
        TCfgPageHost host(frame);
        host.Load(stored);
        // An empty store stands for the factory settings, as it does for LoadConfiguration.
        host.StandardSettings(TMapCfgStorage::Create());
        host.SaveMerged(stored);
    }
    const auto loaded = c.make();
    loaded->LoadConfiguration(stored, c.section);
    const auto factory = c.make();
    factory->LoadConfiguration(TMapCfgStorage::Create(), c.section);
    EXPECT_EQ(Saved(*loaded, c.section), Saved(*factory, c.section));
}

// No name generator is given, so the tests are numbered 0 to 3 in the order of OverlayCases, and
// PrintTo tells which overlay a number means.
INSTANTIATE_TEST_SUITE_P(Overlays, OverlayPages, ::testing::ValuesIn(OverlayCases));

TEST(LocationPage, WithoutASensorNoPageIsRegistered)
{
    TCfgRegRecorder reg;
    const auto mgr = TLocationMgr::Create(nullptr);
    // The recorder lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would call delete on it.
    mgr->RegisterConfiguration(std::shared_ptr<ICfgReg>(&reg, [](ICfgReg*) {}), Location, u("Moje poloha"));
    EXPECT_TRUE(reg.GetRegFrames().isEmpty());
}

// ---- input the pages refuse -------------------------------------------------------

struct TTypedCase
{
    const char* name;
    QString section; // the page's
    const char* control;
    const char* typed;
    const char* key;
    // The text stored after the editor has held the input to its range, including the unit where
    // there is one, as in 0.1 pt.
    const char* saved;
};
void PrintTo(const TTypedCase& c, std::ostream* os) { *os << c.name; }

class OverlayPageInput : public ::testing::TestWithParam<TTypedCase>
{
};

// A registry of every overlay's pages at the paint manager's sections.
std::shared_ptr<TCfgRegRecorder> AllPages()
{
    // The managers are temporaries, released after they register, and the pages of all four
    // overlays end up in one recorder where a test finds them by section.
    auto reg = std::make_shared<TCfgRegRecorder>();
    for (const TOverlayCase& c : OverlayCases)
        c.make()->RegisterConfiguration(reg, c.section, c.description);
    return reg;
}

TEST_P(OverlayPageInput, AValueOutsideTheEditorsRangeIsHeldToIt)
{
    const TTypedCase& c = GetParam();
    const auto reg = AllPages();
    const TRegisterFrame* frame = reg->Find(c.section);
    ASSERT_NE(frame, nullptr);
    TCfgPageHost host(*frame);
    host.Load(TMapCfgStorage::Create());
    // The cast gives null both when no control has this name and when it is of another class, so
    // the check below covers the two cases.
    auto* edit = dynamic_cast<TcrNumericEdit*>(host.Page->FindControl(QString::fromLatin1(c.control)));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Selecting everything first makes the typed digits replace the old value instead of being
    // added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    const auto saved = host.SaveMerged(nullptr);
    // Expecting exactly one line also proves that typing into one editor changes no other setting
    // of the page.
    EXPECT_EQ(TCfgPageHost::Lines(saved),
              QStringList{c.section + QLatin1Char('|') + QString::fromLatin1(c.key) + QLatin1Char('=') +
                          QString::fromLatin1(c.saved)});
}

// The first two cases follow from the limits in ExpectedFrames: width 0 lies below 0.001 and is
// stored as 0.001, and origin 5000 lies above 1000 and is stored as 1000. In the last one the
// typed 150 is stored as 255, so the editor counts in another unit than the store: its upper limit
// is below 150 and corresponds to 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayPageInput,
    ::testing::Values(TTypedCase{"GridWidthZero", Grid, "ED2", "0", "Width", "0.001"},
                      TTypedCase{"GridOriginFar", Grid, "ED4", "5000", "Origin\\Y", "1000"},
                      TTypedCase{"ReportHeightZero", Report, "ED4", "0", "Height", "0.1 pt"},
                      TTypedCase{"LocationMarkZero", Location, "ED4", "0", "Size", "0.1 pt"},
                      TTypedCase{"RoseSizeZero", QStringLiteral("Paint\\Rose"), "ED6", "0", "Size", "0.1 pt"},
                      TTypedCase{"ScaleShadeAbove", QStringLiteral("Paint\\Scale"), "ED12", "150", "ShadeOpacity",
                                 "255"}));

// The page starts with the factory range of 100 to 2000. A lower limit of 5000 is above 2000, so
// Validate fails and hands back the editor to focus and the message; 500 passes.
TEST(LocationPage, AScaleRangeWhoseLowerLimitIsNotBelowTheUpperIsRefused)
{
    const auto reg = AllPages();
    TCfgPageHost host(*reg->Find(Location));
    host.Load(TMapCfgStorage::Create());
    auto* lower = dynamic_cast<TcrNumericEdit*>(host.Page->FindControl(QStringLiteral("ED10")));
    ASSERT_NE(lower, nullptr);
    lower->setFocus();
    lower->selectAll();
    QTest::keyClicks(lower, QStringLiteral("5000"));
    QWidget* focus = nullptr;
    QString msg;
    EXPECT_FALSE(host.Page->Validate(focus, msg));
    EXPECT_EQ(focus, lower);
    EXPECT_EQ(msg, u("Minimální hodnota rozsahu měřítka musí být menší než maximální hodnota"));

    lower->selectAll();
    QTest::keyClicks(lower, QStringLiteral("500"));
    focus = nullptr;
    EXPECT_TRUE(host.Page->Validate(focus, msg));
    const auto stored = TMapCfgStorage::Create();
    host.SaveMerged(stored);
    const auto mgr = TLocationMgr::Create(std::make_shared<TFedSource>());
    mgr->LoadConfiguration(stored, Location);
    // The test typed the lower limit alone; the upper 2000 is the factory value that the page was
    // loaded with.
    EXPECT_EQ(mgr->GetViewScaleRange(), (TMapScaleRange{500, 2000}));
}

} // namespace

} // namespace overlaypagestest
