// The water and green configurations on the map configuration store: the
// defaults, every key saved and loaded, the old "SymbolScale" sections, the
// pages and the display branch over a layer double.
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/thematic/ThemCfg.h"
#include "support/CfgRegRecorder.h"

#include <gtest/gtest.h>

namespace themcfgtest {

// Builds water and green layer configurations in memory and checks what they hold, store and show.
// The storage tests save a configuration from Make into a TMapCfgStorage section and load that
// section into a second object, so a value cannot pass merely by staying in the first. The page
// tests hand a recorder to RegisterConfiguration and read back the frames it kept. The branch
// tests use a fixture that puts layer doubles into the map before WDADefine runs, because the
// branch depends on which tables the layer reports.
template <class TCfg>
std::shared_ptr<TCfg> Make()
{
    return TLayerConfig::Create<TCfg>();
}

TEST(WtrCfg, AUserWithoutStoredConfigurationGetsTheDefaults)
{
    // The store is created empty, so every value checked below has to come from the configuration
    // itself and not from a key.
    const auto cfg = Make<TLayerWtrCfg>();
    cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\WTR"));
    for (TWinID w = 0; w < WinIDCount; ++w) {
        EXPECT_TRUE(cfg->GetDraw(w));
        EXPECT_TRUE(cfg->GetIdent(w));
        EXPECT_TRUE(cfg->GetLabelDraw(w));
        for (int t = 0; t < 3; ++t)
            EXPECT_TRUE(cfg->GetLevelDraw(w, t)) << int(w) << " " << t;
    }
    EXPECT_EQ(cfg->GetScaleRange(), (TMapScaleRange{0, 0}));
    EXPECT_EQ(cfg->GetRenderQuality(), lrqCommon);
    const TAreaCfg ground = cfg->GetDisplay(wlsGround)->GetDisplay();
    EXPECT_EQ(ground.HatchStyle, hsSolid);
    EXPECT_EQ(ground.HatchSize, (TMapSize{6.0, muPoint}));
    EXPECT_EQ(ground.FgColor, 84);
    EXPECT_EQ(ground.FgOpacity, 128);
    EXPECT_EQ(ground.BgOpacity, 0);
    const TAreaCfg covered = cfg->GetDisplay(wlsUnderground)->GetDisplay();
    EXPECT_EQ(covered.FgColor, 86);
    EXPECT_EQ(covered.FgOpacity, 64);
    // Indexed by level type: river 15, brook 7, lake 10. The old-section test expects the same
    // three heights after its reset.
    const double heights[] = {15, 7, 10};
    for (int t = 0; t < 3; ++t) {
        const TTextCfg l = cfg->GetLabelDisplay(t)->GetDisplay();
        EXPECT_EQ(l.FontName, QStringLiteral("Arial"));
        EXPECT_EQ(l.FontStyles, TMapFontStyles{fsItalic});
        EXPECT_EQ(l.Justification.Horz, jhCenter);
        EXPECT_EQ(l.Justification.Vert, jvCenter);
        EXPECT_EQ(l.Rotation, srNonZeroAngle);
        EXPECT_EQ(l.Color, 84);
        EXPECT_EQ(l.Opacity, 255);
        EXPECT_EQ(l.Height, (TMapSize{heights[t], muDynamic}));
    }
    // There are two area styles and three labels, so 2 and 3 are the first indices past the end.
    // They give an empty pointer, which callers can test for.
    EXPECT_FALSE(cfg->GetDisplay(2));
    EXPECT_FALSE(cfg->GetLabelDisplay(3));
}

TEST(WtrCfg, TheWindowNumberLosesItsTopBit)
{
    const auto cfg = Make<TLayerWtrCfg>();
    cfg->SetLevelDraw(1, wltLake, false);
    // 0x81 without its top bit is 1, the window just cleared. 0x80 becomes window 0, which nobody
    // touched, so the next line still reads true.
    EXPECT_FALSE(cfg->GetLevelDraw(0x81, wltLake));
    EXPECT_TRUE(cfg->GetLevelDraw(0x80, wltLake));
    // The setter drops the bit as well: writing through 0x82 has to clear the flag that is read
    // back as window 2.
    cfg->SetDraw(0x82, false);
    EXPECT_FALSE(cfg->GetDraw(2));
    // A window beyond the four is nobody's.
    EXPECT_FALSE(cfg->GetDraw(5));
}

TEST(WtrCfg, EveryKeyRoundTripsUnderItsName)
{
    const QString section = QStringLiteral("Layers\\WTR");
    const auto cfg = Make<TLayerWtrCfg>();
    // Every value set here differs from its default, so a key that is not saved or not loaded
    // shows up as a difference. The three level flags are cleared in windows 0, 1 and 2, and Draw,
    // Ident and LabelDraw in 1, 2 and 3, so keys mixed up within either group would not compare
    // equal.
    cfg->SetScaleRange({500, 20000});
    cfg->SetDraw(1, false);
    cfg->SetIdent(2, false);
    cfg->SetLabelDraw(3, false);
    cfg->SetLevelDraw(0, wltRiver, false);
    cfg->SetLevelDraw(1, wltBrook, false);
    cfg->SetLevelDraw(2, wltLake, false);
    cfg->Rec().RenderQuality = lrqBest;
    cfg->GetDisplay(wlsUnderground)->SetFgColor(12);
    cfg->GetLabelDisplay(wltBrook)->SetHeight({9.5, muDynamic});
    cfg->GetLabelDisplay(wltLake)->SetFontName(QStringLiteral("Verdana"));
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, section);
    for (const char* key : {"ScaleRange", "Draw", "Ident", "LabelDraw", "RenderQuality", "DrawRiver", "DrawBrook",
                            "DrawLake"})
        EXPECT_TRUE(store->KeyExists(section, QString::fromLatin1(key))) << key;
    // The key marks a section as old. If a normal save wrote it, the next load would throw away
    // the user's label heights.
    EXPECT_FALSE(store->KeyExists(section, QStringLiteral("SymbolScale")));
    bool sub[5] = {};
    const QStringList subs = {"AttribG", "AttribU", "LabelRiver", "LabelBrook", "LabelLake"};
    // Styles and labels are stored in sub-sections below the layer's section. An entry counts for
    // a sub-section when its GetItems text begins with the path followed by a backslash, or its
    // GetNames text begins with the path, in either case without regard to case. One matching
    // entry per sub-section is enough.
    for (int i = 0; i < store->GetCount(); ++i)
        for (int s = 0; s < subs.size(); ++s)
            if (store->GetItems(i).startsWith(section + QLatin1Char('\\') + subs[s] + QLatin1Char('\\'), Qt::CaseInsensitive) ||
                store->GetNames(i).startsWith(section + QLatin1Char('\\') + subs[s], Qt::CaseInsensitive))
                sub[s] = true;
    for (int s = 0; s < subs.size(); ++s)
        EXPECT_TRUE(sub[s]) << subs[s].toStdString();

    const auto copy = Make<TLayerWtrCfg>();
    copy->LoadConfiguration(store, section);
    // Rec compares the plain settings in one go. The styles and labels are reached through their
    // own display objects, so the changed ones are checked separately below.
    EXPECT_EQ(copy->Rec(), cfg->Rec());
    EXPECT_EQ(copy->GetDisplay(wlsUnderground)->GetFgColor(), 12);
    EXPECT_EQ(copy->GetLabelDisplay(wltBrook)->GetHeight(), (TMapSize{9.5, muDynamic}));
    EXPECT_EQ(copy->GetLabelDisplay(wltLake)->GetFontName(), QStringLiteral("Verdana"));
}

TEST(WtrCfg, AnOldSectionGetsTheDefaultLabelHeightsAndKeepsTheRest)
{
    const QString section = QStringLiteral("Layers\\WTR");
    const auto cfg = Make<TLayerWtrCfg>();
    // 2 points is none of the defaults, in value or in unit, so the heights expected after the
    // load can only come from the reset.
    for (int t = 0; t < 3; ++t)
        cfg->GetLabelDisplay(t)->SetHeight({2.0, muPoint});
    cfg->GetLabelDisplay(wltRiver)->SetColor(5);
    cfg->SetDraw(0, false);
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, section);
    // Written by hand after the save, since saving no longer produces this key. Its presence alone
    // turns the section into an old one for this test.
    store->WriteString(section, QStringLiteral("SymbolScale"), QStringLiteral("1"));
    const auto copy = Make<TLayerWtrCfg>();
    copy->LoadConfiguration(store, section);
    // The stored 2 points are ignored in all three labels and replaced by the defaults in dynamic
    // units: 15, 7 and 10.
    EXPECT_EQ(copy->GetLabelDisplay(wltRiver)->GetHeight(), (TMapSize{15.0, muDynamic}));
    EXPECT_EQ(copy->GetLabelDisplay(wltBrook)->GetHeight(), (TMapSize{7.0, muDynamic}));
    EXPECT_EQ(copy->GetLabelDisplay(wltLake)->GetHeight(), (TMapSize{10.0, muDynamic}));
    // Only the height is reset. The colour 5 and the cleared Draw flag come from the same old
    // section and must survive.
    EXPECT_EQ(copy->GetLabelDisplay(wltRiver)->GetColor(), 5);
    EXPECT_FALSE(copy->GetDraw(0));
    // A second, empty store is used, so the missing key proves that the save does not write it.
    // Removing it from a store that already has it is the subject of the next test.
    const IMapCfgStoragePtr again = TMapCfgStorage::Create();
    copy->SaveConfiguration(again, section);
    EXPECT_FALSE(again->KeyExists(section, QStringLiteral("SymbolScale")));
}

TEST(WtrCfg, HeightsChosenAfterAnOldSectionWasLoadedHoldAtTheNextLoad)
{
    const QString section = QStringLiteral("Layers\\WTR");
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    Make<TLayerWtrCfg>()->SaveConfiguration(store, section);
    store->WriteString(section, QStringLiteral("SymbolScale"), QStringLiteral("1"));
    {
        // Loading the old section resets the brook height to 7 dynamic, then the user picks 22
        // points and saves into the same store. That save has to delete the old mark.
        const auto cfg = Make<TLayerWtrCfg>();
        cfg->LoadConfiguration(store, section);
        cfg->GetLabelDisplay(wltBrook)->SetHeight({22.0, muPoint});
        cfg->SaveConfiguration(store, section);
    }
    EXPECT_FALSE(store->KeyExists(section, QStringLiteral("SymbolScale")));
    const auto cfg = Make<TLayerWtrCfg>();
    cfg->LoadConfiguration(store, section);
    // With the mark still in place this load would reset the height to 7 dynamic again, and the
    // user's choice would be lost at every start.
    EXPECT_EQ(cfg->GetLabelDisplay(wltBrook)->GetHeight(), (TMapSize{22.0, muPoint}));
}

TEST(WtrCfg, ThePagesOfTheLayerItsStylesAndLabels)
{
    const auto cfg = Make<TLayerWtrCfg>();
    auto reg = std::make_shared<TCfgRegRecorder>();
    const QString section = QStringLiteral("Layers\\WTR");
    const QString description = QStringLiteral("Mapové vrstvy\\Vodní plochy a toky");
    cfg->RegisterConfiguration(reg, section, description);
    const TRegisterFrames frames = reg->GetRegFrames();
    // One page for the layer, two for the area styles and three for the labels. The assertion
    // stops the test here because the lines below index into the list.
    ASSERT_EQ(frames.size(), 6);
    EXPECT_EQ(frames[0].Section, section);
    // The caption is the last part of the description, the text after its final backslash.
    EXPECT_EQ(frames[0].Caption, QStringLiteral("Vodní plochy a toky"));
    EXPECT_EQ(frames[1].Section, section + QStringLiteral("\\AttribG"));
    EXPECT_EQ(frames[1].Description, description + QStringLiteral("\\Povrchové vedení"));
    EXPECT_EQ(frames[2].Section, section + QStringLiteral("\\AttribU"));
    EXPECT_EQ(frames[2].Description, description + QStringLiteral("\\Zakryté vedení"));
    const char* labels[] = {"Popisky říčních toků", "Popisky říček, potoků", "Popisky jezer, rybníků"};
    const char* keys[] = {"River", "Brook", "Lake"};
    // The label pages follow the two style pages, so label t is frame 3 + t, in the order river,
    // brook, lake.
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(frames[3 + t].Section, section + QStringLiteral("\\Label") + QString::fromLatin1(keys[t]));
        EXPECT_EQ(frames[3 + t].Caption, QString::fromUtf8(labels[t]));
        EXPECT_EQ(frames[3 + t].Description, description + QLatin1Char('\\') + QString::fromUtf8(labels[t]));
    }

    TCfgRecordingFrame page;
    // Activating the page makes it create its controls, and the recording frame keeps one line for
    // each. The keys in these lines are the names that the round-trip test looks for in the store,
    // so renaming one breaks both tests.
    frames[0].OnActivate(page);
    EXPECT_EQ(page.Lines, (QStringList{
                              "WindowCheck 0,0 | Draw | Kreslení |  | true",
                              "WindowCheck 0,1 | Ident | Identifikace |  | true",
                              "WindowCheck 1,0 | DrawRiver | Říční toky |  | true",
                              "WindowCheck 2,0 | DrawBrook | Říčky, potoky |  | true",
                              "WindowCheck 3,0 | DrawLake | Jezera, rybníky |  | true",
                              "WindowCheck 4,0 | LabelDraw | Kreslení popisek |  | true",
                              "ScaleRange 5,0 | ScaleRange | Zobrazovat v rozsahu |  | 0—0",
                              "Combo 6,0 | RenderQuality | Kvalita kresby |  | společná/standardní/vysoká | w80 | 0",
                          }));
    // The label pages offer the rotation but no shifts.
    EXPECT_TRUE(std::dynamic_pointer_cast<TObjTextCfg>(cfg->GetLabelDisplay(0))->Hidden().Contains(thHideMove));
    EXPECT_FALSE(std::dynamic_pointer_cast<TObjTextCfg>(cfg->GetLabelDisplay(0))->Hidden().Contains(thHideRotation));
}

// A layer whose tables exist or not as the test says.
class TPileLayerDouble : public ILayerWtr, public ILayerGrn
{
public:
    // Answers ExistsPileFile. When false, the layer's branch holds nothing but the item about the
    // missing file.
    bool Pile = true;
    // Answers ExistsDataFile. When false, the layer item loses its identification switch but keeps
    // the drawing one.
    bool Data = true;
    bool ExistsPileFile() override { return Pile; }
    bool ExistsObjFile() override { return true; }
    bool ExistsDataFile() override { return Data; }
    std::shared_ptr<IGrfObject> GetObject(int32_t) override { return nullptr; }
    QString GetName(int32_t, const QString& Default) override { return Default; }
    bool Select(int32_t&) override { return false; }
};

// Hands out one and the same double for the water and the green layer, so a test sets Pile and
// Data in a single place for both. Other layer types get null.
class TLayersDouble : public ILayerMgr
{
public:
    std::shared_ptr<TPileLayerDouble> Layer = std::make_shared<TPileLayerDouble>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override
    {
        // The double implements both layer interfaces, so the cast names the one through which it
        // is turned into ILayerComm.
        if (Type == ltWtr)
            return std::static_pointer_cast<ILayerWtr>(Layer);
        if (Type == ltGrn)
            return std::static_pointer_cast<ILayerGrn>(Layer);
        return nullptr;
    }
};

class ThemCfgTree : public testing::Test
{
protected:
    void SetUp() override
    {
        Map = TMapInterface::Create();
        // The map is not a member of this fixture, so it would outlive the test. TearDown resets
        // it to keep one test's layers out of the next.
        Map->SetLayers(Layers);
    }
    void TearDown() override { Map.reset(); }

    // Describes the direct children only, one line each as name/tag/text/switches, without going
    // deeper. "River//Říční toky/D-" is an item with an empty tag that can be drawn but not
    // identified.
    static QStringList Branch(const IldItemPtr& Item)
    {
        QStringList lines;
        for (int i = 0; i < Item->ItemCount(); ++i) {
            const IldItemPtr c = Item->Items(i);
            lines << QStringLiteral("%1/%2/%3/%4%5")
                         .arg(c->Name(), c->Tag().toString(), c->Text(), c->DrawVisible() ? "D" : "-",
                              c->IdentVisible() ? "I" : "-");
        }
        return lines;
    }

    // Created with the fixture and kept as a member, so a test can change the double's flags
    // before it calls WDADefine.
    std::shared_ptr<TLayersDouble> Layers = std::make_shared<TLayersDouble>();
};

TEST_F(ThemCfgTree, TheLevelTypesAndTheLabelsUnderTheLayer)
{
    const auto cfg = Make<TLayerWtrCfg>();
    const IldItemPtr root = TldItem::CreateRoot();
    cfg->WDADefine(root);
    EXPECT_EQ(Branch(root), (QStringList{"Layer/WTR/Vodní plochy a toky/DI"}));
    const IldItemPtr layer = root->Items(0);
    EXPECT_TRUE(layer->TextStyle().Contains(fsBold));
    EXPECT_TRUE(layer->ChangeOrderEnabled());
    EXPECT_EQ(layer->CfgFrame(), QStringLiteral("Layers\\WTR"));
    EXPECT_EQ(Branch(layer), (QStringList{"River//Říční toky/D-", "Brook//Říčky, potoky/D-",
                                          "Lake//Jezera, rybníky/D-", "Label//Popisky/D-"}));
    // Each switch reaches its flag through the branch's callbacks.
    const IldItemPtr brook = layer->Items(1);
    // The callback takes the switch, the item, the window and the new value. Clearing window 2
    // must leave window 1 of the same level alone, which the check after next confirms.
    brook->OnSaveValue()(atDraw, brook, 2, false);
    EXPECT_FALSE(cfg->GetLevelDraw(2, wltBrook));
    EXPECT_TRUE(cfg->GetLevelDraw(1, wltBrook));
    layer->OnSaveValue()(atIdent, layer, 3, false);
    EXPECT_FALSE(cfg->GetIdent(3));
    // Reads the flag back through the load callback, so that both directions are seen to use the
    // same switch and window.
    EXPECT_FALSE(layer->OnLoadValue()(atIdent, layer, 3));
    const IldItemPtr labels = layer->Items(3);
    labels->OnSaveValue()(atDraw, labels, 0, false);
    EXPECT_FALSE(cfg->GetLabelDraw(0));
    // The labels are not identified: the switch reads off and writes nothing.
    EXPECT_FALSE(cfg->WDALoadValue(atIdent, labels, 1));
    // If the label item fell through to the layer's own flag, this would clear Ident in window 1.
    // Neither that flag nor LabelDraw has been touched in window 1 so far, so both must still read
    // true.
    cfg->WDASaveValue(atIdent, labels, 1, false);
    EXPECT_TRUE(cfg->GetIdent(1));
    EXPECT_TRUE(cfg->GetLabelDraw(1));
}

TEST_F(ThemCfgTree, AMissingPileLeavesOnlyTheRedItemAndNoDataHidesIdentification)
{
    // Both flags have to be set before WDADefine, which builds the branch from what the layer
    // reports at that moment.
    Layers->Layer->Pile = false;
    Layers->Layer->Data = false;
    const auto cfg = Make<TLayerWtrCfg>();
    const IldItemPtr root = TldItem::CreateRoot();
    cfg->WDADefine(root);
    const IldItemPtr layer = root->Items(0);
    // The layer item itself stays drawable without its pile. Only its children are replaced, and
    // the missing data table takes away identification.
    EXPECT_TRUE(layer->DrawVisible());
    EXPECT_FALSE(layer->IdentVisible());
    ASSERT_EQ(layer->ItemCount(), 1);
    const IldItemPtr missing = layer->Items(0);
    EXPECT_EQ(missing->Name(), QString());
    EXPECT_EQ(missing->Tag().toString(), QString());
    EXPECT_EQ(missing->Text(), QStringLiteral("Water_Pile: soubor nenalezen"));
    EXPECT_EQ(missing->TextColor(), 0xFFFF0000u);
    EXPECT_TRUE(missing->TextStyle().Contains(fsItalic));
    EXPECT_FALSE(missing->DrawVisible());
}

TEST_F(ThemCfgTree, WithoutTheLayerThePileCountsAsMissing)
{
    // Undoes what SetUp installed, so there is no layer manager to ask. The result must be the
    // same single item as for a layer that reports no pile.
    Map->SetLayers(nullptr);
    const auto cfg = Make<TLayerWtrCfg>();
    const IldItemPtr root = TldItem::CreateRoot();
    cfg->WDADefine(root);
    EXPECT_EQ(Branch(root->Items(0)), (QStringList{"//Water_Pile: soubor nenalezen/--"}));
}

TEST(GrnCfg, DefaultsKeysAndOldSections)
{
    const QString section = QStringLiteral("Layers\\GRN");
    const auto cfg = Make<TLayerGrnCfg>();
    // Fill and label colours are separate defaults: they agree for the first level, 71, and differ
    // for the other two.
    const TPaletteColor fills[] = {71, 54, 40};
    const TPaletteColor labels[] = {71, 63, 46};
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(cfg->GetDisplay(t)->GetFgColor(), fills[t]);
        EXPECT_EQ(cfg->GetDisplay(t)->GetFgOpacity(), 128);
        EXPECT_EQ(cfg->GetLabelDisplay(t)->GetColor(), labels[t]);
        EXPECT_EQ(cfg->GetLabelDisplay(t)->GetHeight(), (TMapSize{10.0, muDynamic}));
        // Set only after the defaults of this level were checked. The 3 points are what the first
        // load must bring back and the second must discard.
        cfg->GetLabelDisplay(t)->SetHeight({3.0, muPoint});
    }
    // Green has an area style for each of its three levels, unlike water with two, so 3 is the
    // first index without one.
    EXPECT_FALSE(cfg->GetDisplay(3));
    cfg->SetLevelDraw(1, gltGreenery, false);
    cfg->GetDisplay(gltSoil)->SetFgColor(7);
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, section);
    // The stored names differ from the enumerators: forest is kept as Wood and soil as Field.
    // Existing sections depend on the stored spelling.
    for (const char* key : {"DrawWood", "DrawGreenery", "DrawField"})
        EXPECT_TRUE(store->KeyExists(section, QString::fromLatin1(key))) << key;
    const auto copy = Make<TLayerGrnCfg>();
    copy->LoadConfiguration(store, section);
    EXPECT_EQ(copy->Rec(), cfg->Rec());
    EXPECT_EQ(copy->GetDisplay(gltSoil)->GetFgColor(), 7);
    EXPECT_EQ(copy->GetLabelDisplay(gltForest)->GetHeight(), (TMapSize{3.0, muPoint}));
    store->WriteString(section, QStringLiteral("SymbolScale"), QStringLiteral("1"));
    // The same object loads again, now with the mark in the section. Its heights were 3 points a
    // moment ago, so the load has to overwrite them and not just leave unset ones at their
    // defaults.
    copy->LoadConfiguration(store, section);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(copy->GetLabelDisplay(t)->GetHeight(), (TMapSize{10.0, muDynamic}));
    EXPECT_EQ(copy->GetDisplay(gltSoil)->GetFgColor(), 7);
}

TEST(GrnCfg, ThePagesNameTheirAreas)
{
    const auto cfg = Make<TLayerGrnCfg>();
    auto reg = std::make_shared<TCfgRegRecorder>();
    const QString section = QStringLiteral("Layers\\GRN");
    cfg->RegisterConfiguration(reg, section, QStringLiteral("V\\Plochy zeleně"));
    const TRegisterFrames frames = reg->GetRegFrames();
    // One page for the layer, then three for the area styles and three for the labels, so frames 1
    // to 3 are styles and 4 to 6 are labels.
    ASSERT_EQ(frames.size(), 7);
    EXPECT_EQ(frames[0].Caption, QStringLiteral("Plochy zeleně"));
    EXPECT_EQ(frames[1].Section, section + QStringLiteral("\\AttribWood"));
    EXPECT_EQ(frames[1].Description, QStringLiteral("V\\Plochy zeleně\\Atributy lesů"));
    EXPECT_EQ(frames[3].Description, QStringLiteral("V\\Plochy zeleně\\Atributy hospodářské půdy"));
    EXPECT_EQ(frames[4].Section, section + QStringLiteral("\\LabelWood"));
    EXPECT_EQ(frames[4].Caption, QStringLiteral("Popisky lesů"));
    EXPECT_EQ(frames[5].Caption, QStringLiteral("Popisky luk, sadů, zahrad"));
    TCfgRecordingFrame page;
    frames[0].OnActivate(page);
    ASSERT_EQ(page.Lines.size(), 8);
    EXPECT_EQ(page.Lines[2], QStringLiteral("WindowCheck 1,0 | DrawWood | Les |  | true"));
    EXPECT_EQ(page.Lines[4], QStringLiteral("WindowCheck 3,0 | DrawField | Hospodářská půda |  | true"));
}

TEST_F(ThemCfgTree, TheGreenBranchAndItsMissingPile)
{
    const auto cfg = Make<TLayerGrnCfg>();
    IldItemPtr root = TldItem::CreateRoot();
    cfg->WDADefine(root);
    EXPECT_EQ(Branch(root), (QStringList{"Layer/GRN/Plochy zeleně/DI"}));
    EXPECT_EQ(Branch(root->Items(0)), (QStringList{"Wood//Les/D-", "Greenery//Louky, sady, zahrady/D-",
                                                   "Field//Hospodářská půda/D-", "Label//Popisky/D-"}));
    // Item 2 is "Field", whose switch must reach the gltSoil flag.
    root->Items(0)->Items(2)->OnSaveValue()(atDraw, root->Items(0)->Items(2), 1, false);
    EXPECT_FALSE(cfg->GetLevelDraw(1, gltSoil));
    Layers->Layer->Pile = false;
    // The branch is built into a fresh root, because the old one still holds the items made while
    // the pile existed.
    root = TldItem::CreateRoot();
    cfg->WDADefine(root);
    EXPECT_EQ(Branch(root->Items(0)), (QStringList{"//Green_Pile: soubor nenlezen/--"}));
}

} // namespace themcfgtest
