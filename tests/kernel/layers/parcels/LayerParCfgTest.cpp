// The parcel layer's settings on a real map configuration store and a
// parcel-layer double: the defaults of a first login, save and load of every
// field, the per-category "Show" lists, the search menu after a later load,
// the eleven pages and what they declare, the pile attribute sets, the
// layer's branch of the display tree, and indexes out of range.
#include "ParLayerDouble.h"

#include "kernel/base/MapInterface.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/parcels/LayerParCfg.h"
#include "kernel/layers/parcels/PileAttribCfg.h"
#include "support/CfgRegRecorder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace layerparcfgtest {

using namespace par_layer_double;

// Every load, save and page registration here starts from this section, and deeper sections are
// built by appending to it, as in S + "\\AreaAttr\\Show". The doubled backslash in the literal is
// a single separator in the string.
const QString S = QStringLiteral("Layers\\PAR");
// One switch for each of the four map windows, addressed by window indexes 0 to 3. The stored
// "Show" texts number the same windows from 1, so All is written as 1234 and None would be 0000.
constexpr TWindowCheck All = {true, true, true, true};
constexpr TWindowCheck None = {false, false, false, false};

// Gives each test its own layer double, hung on a freshly created global Map, and an empty store.
// The tests reach the settings through the layer, as Layers->Par->Config, so state set on the
// double, such as its palette or levels, is what the configuration sees.
class LayerParCfgTest : public testing::Test
{
protected:
    // The current Map is kept before it is replaced, since TearDown has to put that one back.
    // Layers already exists at this point because member initialisers run before SetUp.
    void SetUp() override
    {
        FSaved = Map;
        Map = TMapInterface::Create();
        Map->SetLayers(Layers);
    }
    // Runs even when an ASSERT has ended the test early. Map and the asStarting flag are global,
    // so leaving either one changed would carry over into the next test; the flag matters because
    // a load behaves differently while it is set.
    void TearDown() override
    {
        Map = FSaved;
        ResetAppState(asStarting);
    }
    // Hands out the same configuration object on each call, so a change made through one call is
    // seen by the next.
    std::shared_ptr<TLayerParCfg> Cfg() const { return Layers->Par->Config; }
    // googletest builds a new fixture object for every test, so a store filled by one test is
    // never seen by another, and a first load finds nothing saved.
    IMapCfgStoragePtr Store = TMapCfgStorage::Create();
    std::shared_ptr<TParLayers> Layers = std::make_shared<TParLayers>();

private:
    IMapInterfacePtr FSaved;
};

// Loads from a store with no keys and compares the record, then the four separate attribute
// objects for numbers, lines, buildings and the selection, which are not part of the record and
// have to be read through their own getters.
TEST_F(LayerParCfgTest, AFirstLoadOfAnEmptySectionGivesTheDefaults)
{
    EXPECT_EQ(Cfg()->GetSele()->GetMaxSelePlots(), 0u) << "nothing may be selected before the first load";
    Cfg()->LoadConfiguration(Store, S);
    const tLayerParCfgRec& r = Cfg()->Rec();
    EXPECT_EQ(r.ScaleRange, (TMapScaleRange{0, 8000}));
    EXPECT_EQ(r.RenderQuality, lrqCommon);
    EXPECT_EQ(r.InfoPar.SourceInfoPar, siINTERNET);
    // Just the scheme and the tail of the address are compared, so the host between them can
    // change without touching this test. The tail includes the %s placeholder, which has to
    // survive the load unexpanded.
    EXPECT_TRUE(r.InfoPar.InfoParURL.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(r.InfoPar.InfoParURL.endsWith(QStringLiteral("/ZobrazObjekt.aspx?typ=parcela&id=%s")));
    EXPECT_EQ(r.InfoPar.OwnerLen, 500);
    EXPECT_FALSE(r.InfoPar.ShowLstBrw);
    EXPECT_EQ(r.Draw, All);
    // The identify switch of the layer as a whole is the exception: it starts off in all windows,
    // while the identify switches of the single classes below start on.
    EXPECT_EQ(r.Ident, None);
    for (const TWindowCheck* c : {&r.PlotNumDraw, &r.PlotNumIdent, &r.PlotLineDraw, &r.PlotLineIdent, &r.BuildingDraw,
                                  &r.BuildingIdent, &r.PlotAreaDraw, &r.PlotSeleAreaDraw, &r.PlotAreaIdent})
        EXPECT_EQ(*c, All);
    EXPECT_EQ(r.PercentPlot, ppAll);
    for (const TWindowCheck& c : r.PlotAreaTypeDraw)
        EXPECT_EQ(c, All);
    EXPECT_EQ(r.NumScaleRange, (TMapScaleRange{0, 1000}));
    EXPECT_EQ(r.LineScaleRange, (TMapScaleRange{0, 8000}));
    EXPECT_EQ(r.BuildingScaleRange, (TMapScaleRange{0, 8000}));
    EXPECT_EQ(r.AreaScaleRange, (TMapScaleRange{0, 8000}));
    // Indexed by land-use category, so the order is part of the expectation. A missing entry would
    // be filled with 0 by the language and show up as a colour mismatch, while one too many would
    // not compile.
    const TPaletteColor colors[ParLandUseCount] = {15, 38, 67, 52, 70, 81, 21, 40, 9, 36, 14, 106, 12, 33, 22, 46, 23, 47};
    for (int n = 0; n < ParLandUseCount; ++n) {
        const TPileAttr& s = r.PlotUtilizationStyle[size_t(n)];
        EXPECT_TRUE(s.FillingUse) << n;
        EXPECT_EQ(s.FillingFgColor, colors[n]) << n;
        EXPECT_EQ(s.LineWidth, (TMapSize{0.6, muPoint})) << n;
        EXPECT_EQ(s.LineOpacity, 38) << n;
        EXPECT_EQ(s.FillingSize, (TMapSize{8.0, muPoint})) << n;
        EXPECT_EQ(r.ShowArea[size_t(n)].Draw, All) << n;
        EXPECT_EQ(r.ShowArea[size_t(n)].Ident, All) << n;
    }
    const TTextCfg num = Cfg()->GetNumAttr()->GetDisplay();
    EXPECT_EQ(num.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(num.Height, (TMapSize{2.5, muDynamic}));
    EXPECT_EQ(num.Rotation, srNonZeroAngle);
    EXPECT_EQ(num.Color, 2);
    EXPECT_EQ(num.Opacity, 255);
    EXPECT_EQ(Cfg()->GetLineAttr()->GetDisplay(), (TLineCfg{dsSolid, TMapSize{0.6, muPoint}, 0, 38}));
    const TPileAttr building = Cfg()->GetBuildingAttr()->GetCfg();
    EXPECT_EQ(building.LineWidth, (TMapSize{1.0, muPoint}));
    EXPECT_EQ(building.LineOpacity, 76);
    EXPECT_TRUE(building.FillingUse);
    EXPECT_EQ(building.FillingFgOpacity, 38);
    const TPileAttr sele = Cfg()->GetSele()->GetCfg();
    EXPECT_EQ(sele.LineWidth, (TMapSize{1.5, muPoint}));
    EXPECT_EQ(sele.LineColor, 12);
    EXPECT_EQ(sele.FillingStyle, hsSimpleCross);
    // The value is pi/4 to six places, and the float comparison allows for rounding in the last
    // digits, where an exact comparison could fail.
    EXPECT_FLOAT_EQ(sele.FillingAngle, 0.785398f);
    EXPECT_EQ(sele.FillingFgOpacity, 64);
    // Together with the zero read before the load, this shows that the limit of 10000 comes from
    // loading and not from construction.
    EXPECT_EQ(Cfg()->GetSele()->GetMaxSelePlots(), 10000u);
}

// Moves the switches, scale ranges and colours away from their defaults, saves them and loads them
// into a second object. A key that was not written, or was read under another name, would come
// back as its default and differ from the first object.
TEST_F(LayerParCfgTest, SaveThenLoadGivesBackEveryField)
{
    Cfg()->LoadConfiguration(Store, S);
    const auto c = Cfg();
    c->SetScaleRange({10, 5000});
    c->SetDraw(1, false);
    c->SetIdent(3, true);
    c->SetSourceInfoPar(siDATA);
    // Neighbouring switches are turned off in different windows, 0, 1, 2, 3 and round again. If
    // the keys of two of them were exchanged, the hole would appear in the wrong window, which one
    // common window would hide.
    c->SetPlotNumDraw(0, false);
    c->SetPlotNumIdent(1, false);
    c->SetPlotLineDraw(2, false);
    c->SetPlotLineIdent(3, false);
    c->SetBuildingDraw(0, false);
    c->SetBuildingIdent(1, false);
    c->SetPlotAreaDraw(2, false);
    c->SetPlotSeleAreaDraw(3, false);
    c->SetPlotAreaIdent(0, false);
    c->SetPercentPlot(pp90A);
    // The first index is the area type: 0 is the fill and 1 the outline, in the order the display
    // tree lists them, and 2 is the label. The second index is the window.
    c->SetPlotAreaTypeDraw(0, 1, false);
    c->SetPlotAreaTypeDraw(2, 3, false); // the label type no page edits
    c->SetNumScaleRange({1, 900});
    c->SetLineScaleRange({2, 7000});
    c->SetBuildingScaleRange({3, 6000});
    c->SetAreaScaleRange({4, 5000});
    for (int n = 0; n < ParLandUseCount; ++n) {
        // s is a copy, so nothing changes until it is handed back through the setter. Each
        // category gets its own pattern so that mixed-up categories show: for n = 7 the colour is
        // 207, filling is off, the line style is 2, drawing is off in window 3 and identifying is
        // off in window 0.
        TPileAttr s = c->GetPlotUtilizationStyle(n);
        s.FillingFgColor = TPaletteColor(200 + n);
        s.FillingUse = n % 2 == 0;
        s.LineStyle = TMCDashStyle(n % 5);
        c->SetPlotUtilizationStyle(n, s);
        c->SetShowAreaDraw(n, TWinID(n % 4), false);
        c->SetShowAreaIdent(n, TWinID((n + 1) % 4), false);
    }
    c->GetSele()->SetMaxSelePlots(250);
    c->GetBuildingAttr()->SetLineColor(77);
    c->GetLineAttr()->SetColor(5);
    c->GetNumAttr()->SetColor(9);
    c->SaveConfiguration(Store, S);

    // Fixes where keys live in the store. The switch for selected parcels belongs to the area
    // section beside the other area switches, not to the section holding the selection's
    // attributes. PlotAreaP has no row on the area page, yet it still has to be written.
    EXPECT_TRUE(Store->KeyExists(S + QStringLiteral("\\AreaAttr"), QStringLiteral("SeleDraw")));
    EXPECT_FALSE(Store->KeyExists(S + QStringLiteral("\\AreaAttr\\SeleAttrib"), QStringLiteral("SeleDraw")));
    EXPECT_TRUE(Store->KeyExists(S + QStringLiteral("\\AreaAttr"), QStringLiteral("PlotAreaP")));

    // A separate object is used so that no compared value can be left over from the one that was
    // saved.
    const auto back = TLayerParCfg::Create();
    back->LoadConfiguration(Store, S);
    const tLayerParCfgRec& a = c->Rec();
    const tLayerParCfgRec& b = back->Rec();
    EXPECT_EQ(b.ScaleRange, a.ScaleRange);
    EXPECT_EQ(b.InfoPar.SourceInfoPar, siDATA);
    EXPECT_EQ(b.InfoPar.InfoParURL, a.InfoPar.InfoParURL);
    EXPECT_EQ(b.Draw, a.Draw);
    EXPECT_EQ(b.Ident, a.Ident);
    EXPECT_EQ(b.PlotNumDraw, a.PlotNumDraw);
    EXPECT_EQ(b.PlotNumIdent, a.PlotNumIdent);
    EXPECT_EQ(b.PlotLineDraw, a.PlotLineDraw);
    EXPECT_EQ(b.PlotLineIdent, a.PlotLineIdent);
    EXPECT_EQ(b.BuildingDraw, a.BuildingDraw);
    EXPECT_EQ(b.BuildingIdent, a.BuildingIdent);
    EXPECT_EQ(b.PlotAreaDraw, a.PlotAreaDraw);
    EXPECT_EQ(b.PlotSeleAreaDraw, a.PlotSeleAreaDraw);
    EXPECT_EQ(b.PlotAreaIdent, a.PlotAreaIdent);
    EXPECT_EQ(b.PercentPlot, pp90A);
    EXPECT_EQ(b.PlotAreaTypeDraw, a.PlotAreaTypeDraw);
    // Checked against a fixed value as well, because comparing the two objects alone would also
    // pass if the setter had done nothing and both held the default.
    EXPECT_FALSE(back->GetPlotAreaTypeDraw(2, 3));
    EXPECT_EQ(b.NumScaleRange, a.NumScaleRange);
    EXPECT_EQ(b.LineScaleRange, a.LineScaleRange);
    EXPECT_EQ(b.BuildingScaleRange, a.BuildingScaleRange);
    EXPECT_EQ(b.AreaScaleRange, a.AreaScaleRange);
    for (int n = 0; n < ParLandUseCount; ++n) {
        EXPECT_EQ(b.PlotUtilizationStyle[size_t(n)], a.PlotUtilizationStyle[size_t(n)]) << n;
        EXPECT_EQ(b.ShowArea[size_t(n)].Draw, a.ShowArea[size_t(n)].Draw) << n;
        EXPECT_EQ(b.ShowArea[size_t(n)].Ident, a.ShowArea[size_t(n)].Ident) << n;
    }
    EXPECT_EQ(back->GetSele()->GetMaxSelePlots(), 250u);
    EXPECT_EQ(back->GetBuildingAttr()->GetLineColor(), 77);
    EXPECT_EQ(back->GetLineAttr()->GetColor(), 5);
    EXPECT_EQ(back->GetNumAttr()->GetColor(), 9);
}

// ---- the "Show" lists ----------------------------------------------------------------------

struct TShowCase
{
    // Becomes the last part of the test's name, so it must be unique within the suite and consist
    // of characters googletest accepts there, that is letters, digits and underscores.
    const char* Name;
    // After a leading "0," come entries of a six-digit category, an equals sign and four digits,
    // one per window. A window that is on holds its own number counted from 1, one that is off
    // holds 0: 000005=1030 turns category 5 on in windows 0 and 2 and off in 1 and 3.
    const char* Text;
    // With -1 no category matches in the loop, so all of them are expected to stay on All.
    int Category;           // the category whose switches the text sets
    TWindowCheck Expected;  // ... to these
    bool Logged;            // the parser complained
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TShowCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const TShowCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class ShowLists : public LayerParCfgTest, public testing::WithParamInterface<TShowCase>
{
};

// Writes the list for drawing alone and leaves out the one for identifying, so the check that
// Ident stays on All also shows that the two lists are read independently.
TEST_P(ShowLists, SetTheNamedCategoriesAndLeaveTheOthersOnAllWindows)
{
    const TShowCase& c = GetParam();
    Store->WriteString(S + QStringLiteral("\\AreaAttr\\Show"), QStringLiteral("Draw"), QString::fromLatin1(c.Text));
    // Has to exist before the load, since the parser reports a malformed text while the
    // configuration is being read.
    karbo::test::LogCapture log;
    Cfg()->LoadConfiguration(Store, S);
    for (int n = 0; n < ParLandUseCount; ++n) {
        const TWindowCheck want = n == c.Category ? c.Expected : All;
        EXPECT_EQ(Cfg()->Rec().ShowArea[size_t(n)].Draw, want) << n;
        EXPECT_EQ(Cfg()->Rec().ShowArea[size_t(n)].Ident, All) << n;
    }
    const QStringList errors = log.Lines(mtErr);
    if (c.Logged) {
        // An ASSERT, because the next lines read errors[0], which must not be touched when the
        // list is empty. Just the start of the message and the quoted text at its end are fixed;
        // the wording between them is free.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("StrToWindowChecks: "))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].endsWith(QStringLiteral("(") + QString::fromLatin1(c.Text) + QStringLiteral(")")))
            << errors[0].toStdString();
    } else
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// In the second case category 11 is given as 1234, which equals the default, so naming category 9
// alone describes the whole result. In the third, 18 and 40 lie past the last category, 17, and
// must be skipped without stopping the parser from reaching category 3. The malformed text must
// leave all categories on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowLists,
    testing::Values(TShowCase{"Category5InWindows0And2", "0,000005=1030", 5, {true, false, true, false}, false},
                    TShowCase{"OnlySomeCategories", "0,000009=0204,000011=1234", 9, {false, true, false, true},
                              false},
                    TShowCase{"NumbersAbove17Ignored", "0,000018=0000,000040=0000,000003=1000", 3,
                              {true, false, false, false}, false},
                    TShowCase{"MalformedText", "0,00x005=1030", -1, All, true}),
    [](const testing::TestParamInfo<TShowCase>& I) { return std::string(I.param.Name); });

// Turning off windows 1 and 3 of category 5 must give 1030. The commas on both sides of the
// searched entry make sure that it stands whole between its neighbours, and counting the equals
// signs shows that untouched categories are written out too.
TEST_F(LayerParCfgTest, TheSavedShowListNamesEveryCategoryWithItsWindows)
{
    Cfg()->LoadConfiguration(Store, S);
    Cfg()->SetShowAreaDraw(5, 1, false);
    Cfg()->SetShowAreaDraw(5, 3, false);
    Cfg()->SaveConfiguration(Store, S);
    const QString text = Store->ReadString(S + QStringLiteral("\\AreaAttr\\Show"), QStringLiteral("Draw"), QString());
    EXPECT_TRUE(text.startsWith(QStringLiteral("0,000000=1234,")));
    EXPECT_TRUE(text.contains(QStringLiteral(",000005=1030,")));
    EXPECT_EQ(text.count(QLatin1Char('=')), ParLandUseCount);
}

// ---- the search menu -----------------------------------------------------------------------

class TPlotActionsDouble : public TMapActionModule, public ILayerPlotMenu
{
public:
    // Action modules are looked up by object name, and this is the string the next test passes to
    // FindActionModule. The name therefore has to agree with the one the configuration asks for.
    TPlotActionsDouble() { setObjectName(QStringLiteral("LayerPlotActions")); }
    void SetMenuPlot() override { ++Calls; }
    int Calls = 0;
};

// Loads the same data twice with nothing changed but the start-up flag, so the flag alone accounts
// for the count going from 0 to 1. Exactly one call is expected from a load that happens after
// start-up.
TEST_F(LayerParCfgTest, ALoadAfterStartUpMakesTheSearchMenuFollow)
{
    const auto gui = std::make_shared<TMapGUI>(nullptr);
    Map->SetGUI(gui);
    // The plain pointer is kept so that Calls can be read after the module has been handed to the
    // GUI; the test does not delete it itself.
    auto* module = new TPlotActionsDouble;
    gui->RegisterActionModule(module);
    SetAppState(asStarting);
    Cfg()->LoadConfiguration(Store, S);
    EXPECT_EQ(module->Calls, 0) << "the menus are left alone during start-up";
    ResetAppState(asStarting);
    Cfg()->LoadConfiguration(Store, S);
    EXPECT_EQ(module->Calls, 1);
    // The GUI is local to this test, so it is detached from Map before the test ends.
    Map->SetGUI(nullptr);
}

// Here a GUI exists but holds no module of that name, so the lookup gives null and the load has to
// carry on. OwnerLen at 500 shows that the load still filled the settings, and the lookup
// afterwards shows that it did not create the module.
TEST_F(LayerParCfgTest, ALoadWithoutTheActionModuleTouchesNothing)
{
    const auto gui = std::make_shared<TMapGUI>(nullptr);
    Map->SetGUI(gui);
    Cfg()->LoadConfiguration(Store, S);
    EXPECT_EQ(gui->FindActionModule(QStringLiteral("LayerPlotActions")), nullptr);
    EXPECT_EQ(Cfg()->GetOwnerLen(), 500);
    Map->SetGUI(nullptr);
}

// ---- the pages -----------------------------------------------------------------------------

TEST_F(LayerParCfgTest, RegistersElevenPagesInOrder)
{
    const auto reg = std::make_shared<TCfgRegRecorder>();
    Cfg()->RegisterConfiguration(reg, S, QStringLiteral("Mapové vrstvy\\Parcely"));
    QStringList pages;
    // Each page is flattened into one string of section, tree path and caption, so a single list
    // comparison covers the texts, the number of pages and their order. The order is not simply by
    // depth of section: the attribute pages of numbers, lines and buildings follow all three
    // parent pages, and the area pages come last.
    for (const TRegisterFrame& f : reg->GetRegFrames())
        pages << f.Section + QStringLiteral(" | ") + f.Description + QStringLiteral(" | ") + f.Caption;
    const QString D = QStringLiteral("Mapové vrstvy\\Parcely");
    const QStringList expected{
        S + " | " + D + " | Parcely",
        S + "\\NumAttr | " + D + "\\Parcelní čísla | Nastavení parcelních čísel",
        S + "\\LineAttr | " + D + "\\Liniové hranice | Nastavení liniových hranic parcel",
        S + "\\Building | " + D + "\\Budovy | Nastavení zobrazení budov",
        S + "\\NumAttr\\Attrib | " + D + "\\Parcelní čísla\\Atributy | Atributy parcelních čísel",
        S + "\\LineAttr\\Attrib | " + D + "\\Liniové hranice\\Atributy | Atributy zobrazení čar",
        S + "\\Building\\Attrib | " + D + "\\Budovy\\Atributy | Atributy zobrazení ploch",
        S + "\\AreaAttr | " + D + "\\Plošné hranice | Nastavení plošných hranic parcel",
        S + "\\AreaAttr\\Attrib | " + D + "\\Plošné hranice\\Atributy využití | Atributy plošné hranice",
        S + "\\AreaAttr\\Show | " + D + "\\Plošné hranice\\Zobrazení | Zobrazení stylů plošné hranice",
        S + "\\AreaAttr\\SeleAttrib | " + D + "\\Plošné hranice\\Vybrané parcely | Atributy zobrazení ploch",
    };
    EXPECT_EQ(pages, expected);
    // These two pages need frames of their own kind, a list of attribute sets and a tree of draw
    // and identify switches, so their type is checked besides their texts.
    EXPECT_EQ(reg->Find(S + "\\AreaAttr\\Attrib")->FrameType, cftAttrList);
    EXPECT_EQ(reg->Find(S + "\\AreaAttr\\Show")->FrameType, cftDrawIdentTree);
}

struct TPageCase
{
    const char* Name;
    // Appended to S as it stands, so a subsection starts with its own backslash and the empty text
    // means the layer's main page.
    const char* Section; // below S
    // One string per declared control, in order of declaration: kind with row and column, key,
    // caption, hint, then details that depend on the kind, with the default last. "WindowCheck 0,1
    // | Ident | Identifikovat |  | false" is thus row 0, column 1, with no hint and off by
    // default.
    QStringList Lines;
};

void PrintTo(const TPageCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class Pages : public LayerParCfgTest, public testing::WithParamInterface<TPageCase>
{
};

// No configuration is loaded first, so the recorded defaults are those the pages declare and not
// current values. MaxSelePlots shows this: its row gives 10000 although the object still holds 0.
// Whole lists are compared, so a missing, extra or moved row fails.
TEST_P(Pages, DeclareTheirRowsKeysCaptionsAndDefaults)
{
    const auto reg = std::make_shared<TCfgRegRecorder>();
    Cfg()->RegisterConfiguration(reg, S, QStringLiteral("D"));
    const TRegisterFrame* f = reg->Find(S + QString::fromUtf8(GetParam().Section));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(RecordPage(*f), GetParam().Lines);
}

// Texts that the code itself defines, such as the quality names, the hit criteria and the data
// address, are taken from there, while keys and most captions are spelled out. The radio default 1
// counts from 0 and so means "internet", which agrees with siINTERNET after a first load.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pages,
    testing::Values(
        TPageCase{"Layer", "",
                  {"WindowCheck 0,0 | Draw | Zobrazovat |  | true", "WindowCheck 0,1 | Ident | Identifikovat |  | false",
                   "ScaleRange 1,0 | ScaleRange | Zobrazovat v rozsahu |  | " + ScaleRangeToStr({0, 8000}),
                   "Combo 2,0 | RenderQuality | Kvalita kresby |  | " + LayerRenderQualityNames[0] + "/" +
                       LayerRenderQualityNames[1] + "/" + LayerRenderQualityNames[2] + " | w95 | 0",
                   "Radio 4,0 | SourceInfoPar | Zdroj dat parcel |  | žádný/internet/databáze | 1",
                   "Text 5,0 | InfoParURL | Adresa dat | Internetová adresa, na níž se nacházejí data ISKN | 100 | "
                   "w390 | false | " +
                       TLayerParCfg::DefaultInfoParURL,
                   "Numeric 6,0 | OwnerLen | Počet znaků vlastníků | Max. počet znaků pro výstup vlastníků v "
                   "seznamech a tiskových výstupech | 100..3000 | step 100 | w70 | [] | 500",
                   "Check 8,0 | ShowLstBrw | Seznam definičních bodů | Povolení/zakázání zobrazování seznamu "
                   "definičních bodů parcel | false"}},
        TPageCase{"Numbers", "\\NumAttr",
                  {"WindowCheck 0,0 | Draw | Zobrazovat |  | true", "WindowCheck 0,1 | Ident | Identifikovat |  | true",
                   "ScaleRange 1,0 | NumScaleRange | Rozsah zobrazení |  | " + ScaleRangeToStr({0, 1000})}},
        TPageCase{"Lines", "\\LineAttr",
                  {"WindowCheck 0,0 | Draw | Zobrazovat |  | true", "WindowCheck 0,1 | Ident | Identifikovat |  | true",
                   "ScaleRange 1,0 | LineScaleRange | Zobrazovat v rozsahu |  | " + ScaleRangeToStr({0, 8000})}},
        TPageCase{"Buildings", "\\Building",
                  {"WindowCheck 0,0 | Draw | Zobrazovat |  | true", "WindowCheck 0,1 | Ident | Identifikovat |  | true",
                   "ScaleRange 1,0 | BuildingScaleRange | Zobrazovat v rozsahu |  | " + ScaleRangeToStr({0, 8000})}},
        TPageCase{"Areas", "\\AreaAttr",
                  {"WindowCheck 0,0 | Draw | Zobrazovat |  | true", "WindowCheck 0,1 | Ident | Identifikovat |  | true",
                   "WindowCheck 1,0 | SeleDraw | Zobrazovat selektivní parcely |  | true",
                   "WindowCheck 2,0 | PlotAreaO | Povolit obrys parcel | Povolí se obtahování parcel dle nastavených "
                   "atributů | true",
                   "WindowCheck 3,0 | PlotAreaV | Povolit vyplňování parcel | Povolí se vyplňování parcel dle "
                   "nastavených atributů | true",
                   "ScaleRange 4,0 | AreaScaleRange | Zobrazovat v rozsahu |  | " + ScaleRangeToStr({0, 8000}),
                   "Combo 6,0 | PercentPlot | Vyhledání zasažených parcel | Kritérium pro posouzení zasažení parcely "
                   "objektem | " +
                       QStringList(PercentPlotCaptions.begin(), PercentPlotCaptions.end()).join('/') + " | w250 | 0"}},
        TPageCase{"SelectedParcels", "\\AreaAttr\\SeleAttrib",
                  {"DashStyle 0,0 | LineStyle | Styl obrysu |  | 0",
                   "MapSize 1,0 | LineWidth | Šířka obrysu |  | zero or more | 1.5 pt",
                   "PaletteColor 2,0 | LineColor | Barva obrysu |  | 0 | 12",
                   "Opacity 2,1 | LineOpacity | Krytí obrysu |  | 255",
                   "Check 4,0 | FillingUse | Vyplňovat |  | true",
                   "HatchStyle 5,0 | FillingStyle | Styl vzorku |  | 5",
                   "MapSize 6,0 | FillingSize | Šířka vzorku |  | positive | 8 pt",
                   "MapAngle 7,0 | FillingAngle | Natočení vzorku |  | 0.785398",
                   "PaletteColor 8,0 | FillingFgColor | Barva vzorku |  | 0 | 12",
                   "Opacity 8,1 | FillingFgOpacity | Krytí vzorku |  | 64",
                   "PaletteColor 9,0 | FillingBgColor | Barva pozadí |  | 0 | 0",
                   "Opacity 9,1 | FillingBgOpacity | Krytí pozadí |  | 0",
                   "Numeric 10,0 | MaxSelePlots | Max.počet parcel výběru | Max. počet parcel zahrnutých do výběru | "
                   "1..100000 | step 100 | w80 | [] | 10000"}}),
    [](const testing::TestParamInfo<TPageCase>& I) { return std::string(I.param.Name); });

TEST_F(LayerParCfgTest, TheAttributeListPageListsTheCategoriesAndItsDefaultsFillAllButTwo)
{
    // The size of three has no meaning of its own; it lets the check below recognise that the page
    // received the palette of the layer.
    Layers->Par->Palette = TPalette(3);
    TCfgRecordingAttrList page;
    Cfg()->AreaAttrUtilizationConfigurationActivated(page);
    ASSERT_EQ(page.Items.size(), ParLandUseCount);
    EXPECT_EQ(page.Items.first(), QStringLiteral("0=neurčeno"));
    EXPECT_EQ(page.Items.last(), QStringLiteral("17=mosty a lávky"));
    EXPECT_EQ(page.Types, (TPileTypes{ptFill, ptDraw}));
    EXPECT_EQ(page.Palette.size(), 3);
    // Must stop the test when no handler is set, because the loop below calls it.
    ASSERT_TRUE(bool(page.OnDefault));
    for (int n = 0; n < ParLandUseCount; ++n) {
        TPileAttr a;
        page.OnDefault(n, a);
        // The defaults offered by the page are not those of a first load: the page leaves
        // categories 0 and 12 unfilled, while loading an empty section turns filling on for all of
        // them. A change to one set of defaults must not be assumed to reach the other.
        EXPECT_EQ(a.FillingUse, n != 0 && n != 12) << n;
        EXPECT_EQ(a.FillingFgColor, TLayerParCfg::LandUseColors[size_t(n)]) << n;
    }
}

// ---- the pile attribute sets ---------------------------------------------------------------

TEST_F(LayerParCfgTest, ASetOfFillAndOutlineNeverWritesTextKeysNorShowsTextEditors)
{
    // The list of types decides which attributes the set handles. Text is left out, so neither the
    // store nor the page may mention it.
    const auto set = TPileAttribCfg::Create(TLayerParCfg::BuildingAttrDefault(), QString(), ltPar, {ptFill, ptDraw});
    set->SaveConfiguration(Store, QStringLiteral("B"));
    for (const char* key : {"TextZoom", "TextColor", "TextOpacity"})
        EXPECT_FALSE(Store->KeyExists(QStringLiteral("B"), QLatin1String(key))) << key;
    // Shows that the save did write into this section, without which the missing text keys would
    // prove nothing.
    EXPECT_TRUE(Store->KeyExists(QStringLiteral("B"), QStringLiteral("FillingUse")));
    TCfgRecordingFrame page;
    set->ConfigurationActivated(page);
    ASSERT_EQ(page.Lines.size(), 12);
    for (const QString& l : page.Lines) {
        EXPECT_FALSE(l.contains(QStringLiteral("Text"))) << l.toStdString();
        // The second word of a line is its position, for example "4,0" in "Check 4,0 |
        // FillingUse", so a leading "3," would mean a control on row 3. That row separates the
        // outline editors from the fill editors.
        EXPECT_FALSE(l.section(QLatin1Char(' '), 1, 1).startsWith(QStringLiteral("3,")))
            << "row 3 stays empty: " << l.toStdString();
    }
    // Rows 0 to 2 hold four controls, because colour and opacity share row 2, so the first fill
    // control is the fifth line, at index 4.
    EXPECT_TRUE(page.Lines[4].startsWith(QStringLiteral("Check 4,0 | FillingUse")));
}

TEST_F(LayerParCfgTest, AStoredTextZoomBelowTheSmallestLoadsAsOne)
{
    TPileAttr def;
    // Chosen to differ from 1, so that the results below cannot be mistaken for a fallback to the
    // set's own default.
    def.TextZoom = 2;
    const auto set = TPileAttribCfg::Create(def, QString(), ltPar, {ptText});
    // Covers zero, a number under the lower limit of 0.01 and a text that is no number. All three
    // must end at 1, and the stored 3.5 afterwards shows that a value in range passes unchanged.
    for (const char* stored : {"0", "0.005", "abc"}) {
        Store->WriteString(QStringLiteral("T"), QStringLiteral("TextZoom"), QLatin1String(stored));
        set->LoadConfiguration(Store, QStringLiteral("T"));
        EXPECT_FLOAT_EQ(set->GetTextZoom(), 1.0f) << stored;
    }
    Store->WriteFloat(QStringLiteral("T"), QStringLiteral("TextZoom"), 3.5);
    set->LoadConfiguration(Store, QStringLiteral("T"));
    EXPECT_FLOAT_EQ(set->GetTextZoom(), 3.5f);
    TCfgRecordingFrame page;
    set->ConfigurationActivated(page);
    ASSERT_EQ(page.Lines.size(), 3);
    // The default at the end of the row is still the 2 given at creation, not the 3.5 just loaded.
    EXPECT_EQ(page.Lines[0], QStringLiteral("Float 0,0 | TextZoom | Zvětšení textů |  | 0.01..100 | step 0.1 | 2 dec | "
                                            "w100 | [x] | 2"));
}

// ---- the display tree ----------------------------------------------------------------------

QStringList Names(const IldItemPtr& Item)
{
    QStringList names;
    for (int i = 0; i < Item->ItemCount(); ++i)
        names << Item->Items(i)->Name();
    return names;
}

TEST_F(LayerParCfgTest, TheDisplayTreeShowsTheClassesOfThePile)
{
    // Both fields have to be set before WDADefine, which builds the branch from them: without the
    // pile there is only an error line, and without level 3 there is no area item.
    Layers->Par->PilePresent = true;
    Layers->Par->Levels = {1, 2, 3, 4};
    Cfg()->LoadConfiguration(Store, S);
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg()->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    const IldItemPtr layer = root->Items(0);
    EXPECT_EQ(layer->Name(), QStringLiteral("Layer"));
    EXPECT_EQ(layer->Tag().toString(), QStringLiteral("PAR"));
    EXPECT_EQ(layer->Text(), QStringLiteral("Parcely"));
    EXPECT_EQ(layer->CfgFrame(), S);
    EXPECT_EQ(Names(layer), (QStringList{"NumPar", "LinePar", "Building", "AreaPar"}));
    EXPECT_EQ(layer->Items(0)->Text(), QStringLiteral("parcelní číslo"));
    const IldItemPtr area = layer->Items(3);
    EXPECT_EQ(area->Text(), QStringLiteral("plošná hranice"));
    // The first three children are the fill, the outline and the selected parcels, followed by the
    // categories in order. Category n is therefore found at index 3 + n, and the last one, 17, at
    // 20.
    ASSERT_EQ(area->ItemCount(), 3 + ParLandUseCount);
    EXPECT_EQ(area->Items(0)->Text(), QStringLiteral("výplň"));
    EXPECT_EQ(area->Items(1)->Text(), QStringLiteral("obrys"));
    EXPECT_EQ(area->Items(2)->Name(), QStringLiteral("Sele"));
    EXPECT_FALSE(area->Items(2)->IdentVisible());
    EXPECT_EQ(area->Items(3 + 17)->Text(), QStringLiteral("mosty a lávky"));
    EXPECT_TRUE(area->Items(3 + 17)->IdentVisible());

    // Every item reads and writes its own switch.
    const IldItemPtr util5 = area->Items(3 + 5);
    Cfg()->WDASaveValue(atDraw, util5, 2, false);
    EXPECT_FALSE(Cfg()->GetShowAreaDraw(5, 2));
    EXPECT_TRUE(Cfg()->GetShowAreaIdent(5, 2));
    Cfg()->WDASaveValue(atIdent, util5, 1, false);
    EXPECT_FALSE(Cfg()->WDALoadValue(atIdent, util5, 1));
    Cfg()->WDASaveValue(atDraw, area->Items(1), 0, false);
    EXPECT_FALSE(Cfg()->GetPlotAreaTypeDraw(1, 0));
    EXPECT_TRUE(Cfg()->GetPlotAreaTypeDraw(0, 0));
    Cfg()->WDASaveValue(atDraw, area->Items(2), 3, false);
    EXPECT_FALSE(Cfg()->GetPlotSeleAreaDraw(3));
    Cfg()->WDASaveValue(atIdent, layer->Items(2), 1, false);
    EXPECT_FALSE(Cfg()->GetBuildingIdent(1));
    EXPECT_TRUE(Cfg()->GetBuildingDraw(1));
    EXPECT_TRUE(Cfg()->WDALoadValue(atDraw, layer, 0));
    EXPECT_FALSE(Cfg()->WDALoadValue(atIdent, layer, 0));
    // Drawing and identifying are the only actions this branch answers; a query for the active
    // state gives false for the layer and for a category alike.
    EXPECT_FALSE(Cfg()->WDALoadValue(atActive, layer, 0)) << "the branch has no active item";
    EXPECT_FALSE(Cfg()->WDALoadValue(atActive, util5, 0));
}

// The category is switched off beforehand so that a changed value would be noticed. With no items
// for the area class, updating the tree must leave the hidden switches alone: category 4 stays off
// and the area itself stays on.
TEST_F(LayerParCfgTest, WithoutLevel3TheTreeHasNoAreaItemsAndTheirValuesStay)
{
    Layers->Par->PilePresent = true;
    Layers->Par->Levels = {1, 2, 4};
    Cfg()->LoadConfiguration(Store, S);
    Cfg()->SetShowAreaDraw(4, 0, false);
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg()->WDADefine(root);
    EXPECT_EQ(Names(root->Items(0)), (QStringList{"NumPar", "LinePar", "Building"}));
    root->UpdateData(0, true, true, false);
    EXPECT_FALSE(Cfg()->GetShowAreaDraw(4, 0));
    EXPECT_TRUE(Cfg()->GetPlotAreaDraw(0));
}

TEST_F(LayerParCfgTest, WithoutThePileTheTreeShowsOneRedItalicLine)
{
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg()->WDADefine(root);
    const IldItemPtr layer = root->Items(0);
    ASSERT_EQ(layer->ItemCount(), 1);
    const IldItemPtr missing = layer->Items(0);
    EXPECT_EQ(missing->Text(), QStringLiteral("Plot_Pile: soubor nenalezen"));
    // The colour is in Qt's order of alpha, red, green and blue, so FF FF 00 00 is opaque red.
    EXPECT_EQ(missing->TextColor(), 0xFFFF0000u);
    EXPECT_TRUE(missing->TextStyle().Contains(fsItalic));
}

// ---- indexes out of range ------------------------------------------------------------------

TEST_F(LayerParCfgTest, IndexesOutOfRangeChangeNothingAndAnswerFalse)
{
    Cfg()->LoadConfiguration(Store, S);
    // Has to be a copy. Rec() gives access to the live record, so a reference would follow each
    // change and the comparison at the end could never fail.
    const tLayerParCfgRec before = Cfg()->Rec();
    TPileAttr odd;
    odd.FillingFgColor = 999;
    EXPECT_FALSE(Cfg()->SetPlotUtilizationStyle(18, odd));
    EXPECT_FALSE(Cfg()->SetPlotUtilizationStyle(-1, odd));
    // A getter with a bad index returns a default-constructed attribute instead of reading past
    // the array.
    EXPECT_EQ(Cfg()->GetPlotUtilizationStyle(18), TPileAttr());
    EXPECT_FALSE(Cfg()->SetShowAreaDraw(18, 0, false));
    // Category 0 is valid here, so it is the window that is refused: 4 is the first index past the
    // windows 0 to 3.
    EXPECT_FALSE(Cfg()->SetShowAreaIdent(0, 4, false));
    EXPECT_FALSE(Cfg()->GetShowAreaDraw(0, 4));
    EXPECT_FALSE(Cfg()->SetPlotAreaTypeDraw(3, 0, false));
    EXPECT_FALSE(Cfg()->GetPlotAreaTypeDraw(-1, 0));
    EXPECT_FALSE(Cfg()->SetPlotNumDraw(4, false));
    EXPECT_FALSE(Cfg()->GetPlotNumDraw(7));
    Cfg()->SetDraw(9, false);
    EXPECT_FALSE(Cfg()->GetDraw(9));
    const tLayerParCfgRec& after = Cfg()->Rec();
    for (int n = 0; n < ParLandUseCount; ++n) {
        EXPECT_EQ(after.PlotUtilizationStyle[size_t(n)], before.PlotUtilizationStyle[size_t(n)]);
        EXPECT_EQ(after.ShowArea[size_t(n)].Draw, before.ShowArea[size_t(n)].Draw);
        EXPECT_EQ(after.ShowArea[size_t(n)].Ident, before.ShowArea[size_t(n)].Ident);
    }
    EXPECT_EQ(after.PlotAreaTypeDraw, before.PlotAreaTypeDraw);
    EXPECT_EQ(after.PlotNumDraw, before.PlotNumDraw);
    EXPECT_EQ(after.Draw, before.Draw);
}


// ---- the switches of the tree's items, one case per item and action ------------------------

struct TWdaCase
{
    const char* Name;
    // The item's name selects the group of switches, and the tag below picks one within it where
    // there are several: the area type for TypeDraw and the category for Util. Items without an
    // index carry an empty QVariant.
    const char* Item;
    int Tag; // -1: none
    TWdaActionType Action;
    // The field the item's switch of window 2 is.
    bool (*Field)(const TLayerParCfg& Cfg);
};

void PrintTo(const TWdaCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class WdaItems : public LayerParCfgTest, public testing::WithParamInterface<TWdaCase>
{
};

TEST_P(WdaItems, SaveWritesTheItemsOwnFieldAndLoadReadsIt)
{
    const TWdaCase& c = GetParam();
    Cfg()->LoadConfiguration(Store, S);
    const IldItemPtr root = TldItem::CreateRoot();
    // The item is hung straight under the root without calling WDADefine, so the field can be
    // found from name and tag alone and not from the position in the tree.
    const IldItemPtr item = root->AddItem(QLatin1String(c.Item), c.Tag < 0 ? QVariant() : QVariant(c.Tag));
    EXPECT_TRUE(Cfg()->WDALoadValue(c.Action, item, 2));
    EXPECT_TRUE(c.Field(*Cfg()));
    Cfg()->WDASaveValue(c.Action, item, 2, false);
    EXPECT_FALSE(c.Field(*Cfg()));
    EXPECT_FALSE(Cfg()->WDALoadValue(c.Action, item, 2));
    EXPECT_TRUE(Cfg()->WDALoadValue(c.Action, item, 1)) << "the other windows keep theirs";
    EXPECT_FALSE(Cfg()->WDALoadValue(atActive, item, 1));
}

// Each case must start from a switch that is on after a first load, since the test begins by
// expecting true. That rules out the identify switch of the layer, which starts off.
INSTANTIATE_TEST_SUITE_P(
    Cases, WdaItems,
    testing::Values(
        TWdaCase{"LayerDraw", "Layer", -1, atDraw, [](const TLayerParCfg& C) { return C.Rec().Draw[2]; }},
        TWdaCase{"NumDraw", "NumPar", -1, atDraw, [](const TLayerParCfg& C) { return C.GetPlotNumDraw(2); }},
        TWdaCase{"NumIdent", "NumPar", -1, atIdent, [](const TLayerParCfg& C) { return C.GetPlotNumIdent(2); }},
        TWdaCase{"LineDraw", "LinePar", -1, atDraw, [](const TLayerParCfg& C) { return C.GetPlotLineDraw(2); }},
        TWdaCase{"LineIdent", "LinePar", -1, atIdent, [](const TLayerParCfg& C) { return C.GetPlotLineIdent(2); }},
        TWdaCase{"AreaDraw", "AreaPar", -1, atDraw, [](const TLayerParCfg& C) { return C.GetPlotAreaDraw(2); }},
        TWdaCase{"AreaIdent", "AreaPar", -1, atIdent, [](const TLayerParCfg& C) { return C.GetPlotAreaIdent(2); }},
        TWdaCase{"BuildingDraw", "Building", -1, atDraw, [](const TLayerParCfg& C) { return C.GetBuildingDraw(2); }},
        TWdaCase{"BuildingIdent", "Building", -1, atIdent,
                 [](const TLayerParCfg& C) { return C.GetBuildingIdent(2); }},
        TWdaCase{"FillDraw", "TypeDraw", 0, atDraw, [](const TLayerParCfg& C) { return C.GetPlotAreaTypeDraw(0, 2); }},
        TWdaCase{"OutlineDraw", "TypeDraw", 1, atDraw,
                 [](const TLayerParCfg& C) { return C.GetPlotAreaTypeDraw(1, 2); }},
        TWdaCase{"SeleDraw", "Sele", 0, atDraw, [](const TLayerParCfg& C) { return C.GetPlotSeleAreaDraw(2); }},
        TWdaCase{"Util7Draw", "Util", 7, atDraw, [](const TLayerParCfg& C) { return C.GetShowAreaDraw(7, 2); }},
        TWdaCase{"Util17Ident", "Util", 17, atIdent,
                 [](const TLayerParCfg& C) { return C.GetShowAreaIdent(17, 2); }}),
    [](const testing::TestParamInfo<TWdaCase>& I) { return std::string(I.param.Name); });

TEST_F(LayerParCfgTest, ItemsWithoutAnIdentSwitchOrOutOfRangeAnswerFalseAndChangeNothing)
{
    Cfg()->LoadConfiguration(Store, S);
    const IldItemPtr root = TldItem::CreateRoot();
    // A copy for the same reason as in the range test above: the live record would change along
    // with the writes.
    const tLayerParCfgRec before = Cfg()->Rec();
    // Draw-only items: no ident switch to read or write.
    for (const auto& [name, tag] : QList<std::pair<const char*, int>>{{"Sele", 0}, {"TypeDraw", 0}}) {
        const IldItemPtr item = root->AddItem(QLatin1String(name), tag);
        EXPECT_FALSE(Cfg()->WDALoadValue(atIdent, item, 0)) << name;
        Cfg()->WDASaveValue(atIdent, item, 0, false);
        // Reading the draw switch after the refused identify write shows that the value did not
        // land there instead.
        EXPECT_TRUE(Cfg()->WDALoadValue(atDraw, item, 0)) << name;
    }
    // Tags beyond their arrays and unknown items: nothing at all.
    for (const auto& [name, tag] : QList<std::pair<const char*, int>>{{"Util", 18}, {"TypeDraw", 3}, {"Other", 0}}) {
        // Tag 18 is the first past the categories 0 to 17, and 3 the first past the area types 0
        // to 2. "Other" names no item of this layer, so its tag is of no account.
        const IldItemPtr item = root->AddItem(QLatin1String(name), tag);
        for (const TWdaActionType a : {atDraw, atIdent}) {
            EXPECT_FALSE(Cfg()->WDALoadValue(a, item, 0)) << name;
            Cfg()->WDASaveValue(a, item, 0, false);
        }
    }
    const tLayerParCfgRec& after = Cfg()->Rec();
    EXPECT_EQ(after.PlotSeleAreaDraw, before.PlotSeleAreaDraw);
    EXPECT_EQ(after.PlotAreaTypeDraw, before.PlotAreaTypeDraw);
    for (int n = 0; n < ParLandUseCount; ++n) {
        EXPECT_EQ(after.ShowArea[size_t(n)].Draw, before.ShowArea[size_t(n)].Draw);
        EXPECT_EQ(after.ShowArea[size_t(n)].Ident, before.ShowArea[size_t(n)].Ident);
    }
}

// ---- the remaining pages and the draw configuration ----------------------------------------

TEST_F(LayerParCfgTest, TheShowPageListsTheCategoriesDrawnAndIdentifiedByDefault)
{
    // The page is filled without a load beforehand, so the list and its options do not depend on
    // stored settings. Entries have the form number=name, and the page offers the draw and
    // identify columns but neither activation nor reordering.
    TCfgRecordingDrawIdentTree page;
    Cfg()->ShowUtilizationConfigurationActivated(page);
    ASSERT_EQ(page.Items.size(), ParLandUseCount);
    EXPECT_EQ(page.Items[5], QStringLiteral("5=vodní plochy, močály"));
    EXPECT_TRUE(page.LongName);
    EXPECT_FALSE(page.ActiveEnabled);
    EXPECT_FALSE(page.OrderEnabled);
    EXPECT_TRUE(page.DefaultDraw);
    EXPECT_TRUE(page.DefaultIdent);
    EXPECT_EQ(page.SortBy, sbNumber);
    EXPECT_TRUE(page.DrawEnabled);
    EXPECT_TRUE(page.IdentEnabled);
}

TEST_F(LayerParCfgTest, TheDrawConfigurationNamesTheTableAndTurnsSymbolsAsTheNumbers)
{
    Cfg()->LoadConfiguration(Store, S);
    const TIdaFullName table = TIdaFullName::Make(QStringLiteral("D"), QStringLiteral("Plot_Obj"), QString());
    TGrfDrawCfg draw;
    Cfg()->GetDrawCfg(QString(), table, draw);
    EXPECT_EQ(draw.Table.TableName, table.TableName);
    EXPECT_EQ(draw.Table.DatabaseName, table.DatabaseName);
    EXPECT_EQ(draw.Obj.SymbolRotation, srNonZeroAngle);
    EXPECT_EQ(draw.Palette, nullptr) << "the layer double draws without a palette";
    // The rotation is changed after the first call and the same structure is filled again. Symbols
    // take the rotation that the numbers have at the moment of the call, so a caller must ask
    // again after a change to the number attributes.
    Cfg()->GetNumAttr()->SetRotation(srObject);
    Cfg()->GetDrawCfg(QString(), table, draw);
    EXPECT_EQ(draw.Obj.SymbolRotation, srObject);
}

} // namespace layerparcfgtest
