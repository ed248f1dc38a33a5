// The lighting layer's settings: defaults, the stored forms of its keys
// through the per-user configuration table, the page's registrations and
// rows, the drawing configuration, and the layer's branch of the
// layer-display tree with and without the pile.
#include "LgtLayerWorld.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "support/CfgRegRecorder.h"
#include "support/StandInWorld.h"

#include <gtest/gtest.h>

namespace layerlgtcfgtest {
namespace {

using namespace lgtlayerworld;
// The same section string goes into loading, saving and registration, and the tree item must
// report it as its frame. The symbol and label subsections are this string plus "\\Symbol" and
// "\\InventoryNumber".
const QString Section = QStringLiteral("Layers\\LGT");

// Loads from an empty storage, so each value checked here is what LoadConfiguration leaves when a
// key is absent. A changed default changes the drawing for every user who never stored that key.
TEST(LgtCfg, AFreshConfigurationDrawsAndIdentifiesEverywhereWithSymbolsAndLabels)
{
    const auto cfg = TLayerLgtCfg::Create();
    cfg->LoadConfiguration(TMapCfgStorage::Create(), Section);
    EXPECT_EQ(cfg->GetScaleRange().Min, 0);
    EXPECT_EQ(cfg->GetScaleRange().Max, 5000);
    for (TWinID w = 0; w < 4; ++w) {
        EXPECT_TRUE(cfg->GetDraw(w));
        EXPECT_TRUE(cfg->GetIdent(w));
        EXPECT_TRUE(cfg->GetSymbolDraw(w));
        EXPECT_TRUE(cfg->GetInventoryNumberDraw(w));
    }
    // The high bit of a secondary map's window is not a window of its own.
    EXPECT_TRUE(cfg->GetDraw(128 + 2));
    EXPECT_EQ(cfg->GetRenderQuality(), lrqCommon);
    EXPECT_EQ(cfg->GetSymbolColorMode(), lcmCommon);
    ASSERT_TRUE(cfg->Symbol());
    EXPECT_EQ(cfg->Symbol()->GetRotation(), srNonZeroAngle);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(cfg->Symbol()->GetHeight(), (TMapSize{3.0, muDynamic}));
    EXPECT_EQ(cfg->Symbol()->GetColor(), 4);
    EXPECT_EQ(cfg->Symbol()->GetOpacity(), 255);
    ASSERT_TRUE(cfg->InventoryNumber());
    const TTextCfg t = cfg->InventoryNumber()->GetDisplay();
    EXPECT_EQ(t.FontName, u("Arial"));
    EXPECT_EQ(t.Height, (TMapSize{3.0, muDynamic}));
    EXPECT_TRUE(t.FontStyles.IsEmpty());
    EXPECT_EQ(t.Justification.Horz, jhCenter);
    EXPECT_EQ(t.Justification.Vert, jvTop);
    EXPECT_EQ(t.Rotation, srNonZeroAngle);
    EXPECT_EQ(t.MoveY, 0.0);
    EXPECT_EQ(t.MoveX, 1.0);
    EXPECT_EQ(t.Color, 4);
    EXPECT_EQ(t.Opacity, 255);
}

// A window flag is stored as a string of the window digits that are on: "02" means windows 0 and
// 2, "13" means windows 1 and 3. A key that is absent leaves its flag on in all four windows, as
// the label and identification flags show.
TEST(LgtCfg, AStoredDrawOfTwoWindowsDrawsOnlyThereAndTheOtherFlagsStayIndependent)
{
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    store->WriteString(Section, u("Draw"), u("02"));
    store->WriteString(Section, u("SymbolDraw"), u("13"));
    const auto cfg = TLayerLgtCfg::Create();
    cfg->LoadConfiguration(store, Section);
    // Comparing the four windows as one array shows the whole pattern when the test fails, not
    // just the first wrong window.
    EXPECT_EQ((std::array{cfg->GetDraw(0), cfg->GetDraw(1), cfg->GetDraw(2), cfg->GetDraw(3)}),
              (std::array{true, false, true, false}));
    EXPECT_EQ((std::array{cfg->GetSymbolDraw(0), cfg->GetSymbolDraw(1), cfg->GetSymbolDraw(2), cfg->GetSymbolDraw(3)}),
              (std::array{false, true, false, true}));
    for (TWinID w = 0; w < 4; ++w) {
        EXPECT_TRUE(cfg->GetInventoryNumberDraw(w));
        EXPECT_TRUE(cfg->GetIdent(w));
    }
}

// A zero bound means no limit on that side, so {0, 0} accepts 1e7. The upper bound is inclusive:
// with {0, 5000} a scale of 5000 passes and 5001 does not. With {1000, 0} the lower bound alone
// rejects 999.
TEST(LgtCfg, TheScaleRuleOfTheLayer)
{
    EXPECT_TRUE(TLayerLgt::InScaleRange(TMapScaleRange{0, 0}, 1e7));
    EXPECT_TRUE(TLayerLgt::InScaleRange(TMapScaleRange{0, 5000}, 5000));
    EXPECT_FALSE(TLayerLgt::InScaleRange(TMapScaleRange{0, 5000}, 5001));
    EXPECT_FALSE(TLayerLgt::InScaleRange(TMapScaleRange{1000, 0}, 999));
}

TEST(LgtCfg, TheDrawConfigurationCarriesTheTableTheLabelAndTheSymbolsRotation)
{
    const auto cfg = TLayerLgtCfg::Create();
    // Both values differ from the defaults srNonZeroAngle and Arial, so finding them in the
    // drawing configuration proves they came from these settings.
    cfg->Symbol()->SetRotation(srObject);
    cfg->InventoryNumber()->SetFontName(u("Tahoma"));
    TGrfDrawCfg draw;
    cfg->GetDrawCfg(u("sdílení"), TIdaFullName::Make(u("Db"), u("Lighting_Def"), QString()), draw);
    EXPECT_EQ(draw.Table.TableName, u("Lighting_Def"));
    EXPECT_EQ(draw.Obj.LabelCfg, cfg->InventoryNumber()->GetDisplay());
    EXPECT_EQ(draw.Obj.LabelCfg.FontName, u("Tahoma"));
    EXPECT_EQ(draw.Obj.SymbolRotation, srObject);
}

TEST(LgtCfg, RegistrationAndThePagesRows)
{
    const auto cfg = TLayerLgtCfg::Create();
    auto reg = std::make_shared<TCfgRegRecorder>();
    cfg->RegisterConfiguration(reg, Section, u("Mapové vrstvy\\Světelná zařízení"));
    const TRegisterFrames frames = reg->GetRegFrames();
    // A wrong count stops the test here, before the frames are indexed. The order matters too: the
    // layer's own page first, then the symbol's, then the label's.
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].Section, Section);
    // The caption is the last part of the backslash-separated description, so "Mapové
    // vrstvy\\Světelná zařízení" gives "Světelná zařízení".
    EXPECT_EQ(frames[0].Caption, u("Světelná zařízení"));
    EXPECT_EQ(frames[1].Section, Section + u("\\Symbol"));
    EXPECT_EQ(frames[1].Description, u("Mapové vrstvy\\Světelná zařízení\\Atributy symbolické značky"));
    EXPECT_EQ(frames[2].Section, Section + u("\\InventoryNumber"));
    EXPECT_EQ(frames[2].Description, u("Mapové vrstvy\\Světelná zařízení\\Atributy inventárního čísla"));
    EXPECT_EQ(frames[2].Caption, u("Atributy inventárního čísla"));
    // The recording frame turns each control the page adds into one line with its kind, row and
    // column, key, caption and current value. Comparing the whole list fixes the order and
    // position of the controls as well as their defaults. Draw and Ident share row 0, and the
    // other settings have a row each.
    TCfgRecordingFrame frame;
    cfg->ConfigurationActivated(frame);
    EXPECT_EQ(frame.Lines, (QStringList{
                               u("WindowCheck 0,0 | Draw | Kreslení |  | true"),
                               u("WindowCheck 0,1 | Ident | Identifikace |  | true"),
                               u("WindowCheck 1,0 | SymbolDraw | Kreslení symbolických značek |  | true"),
                               u("WindowCheck 2,0 | InventoryNumberDraw | Kreslení inventárních čísel |  | true"),
                               u("ScaleRange 3,0 | ScaleRange | Zobrazovat v rozsahu |  | ") +
                                   ScaleRangeToStr(TMapScaleRange{0, 5000}),
                               u("Combo 4,0 | RenderQuality | Kvalita kresby |  | společná/standardní/vysoká | w100 | 0"),
                               u("Combo 5,0 | SymbolColorMode | Barva symbolických značek |  | společná/vlastní | w100 | 0"),
                           }));
}

// ---- the per-user configuration table -----------------------------------------------

class LgtCfgTable : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    LgtCfgTable() : TStandInWorld(QStringLiteral("Karbolinex"), QStringLiteral("CfgData")) {}
    void SetUp() override
    {
        // ASSERT_TRUE returns from SetUp at the first failure, so Install runs only after both the
        // start and the login have succeeded.
        ASSERT_TRUE(Start({QStringLiteral("CfgData")}));
        // User 5 is the number the test later passes to Write and Read.
        ASSERT_TRUE(LogIn({{5, QStringLiteral("user5")}}, 5));
        Install();
    }
    // GoogleTest calls TearDown even when SetUp failed part way, so Stop also has to cope with a
    // world that did not start fully.
    void TearDown() override { Stop(); }
};

// The settings travel from one object into a storage, from there into the table, then into a
// second storage and a second object. Nothing is shared between the two ends, so a value that
// arrives must have passed through the table.
TEST_F(LgtCfgTable, EveryKeyAndSubsectionComesBackFromTheUsersTable)
{
    const auto cfg = TLayerLgtCfg::Create();
    cfg->SetScaleRange(TMapScaleRange{100, 2500});
    // Each flag is switched off in a different window, so two flags mixed up under each other's
    // key would show in the checks below.
    cfg->SetDraw(0, false);
    cfg->SetIdent(1, false);
    cfg->SetSymbolDraw(2, false);
    cfg->SetInventoryNumberDraw(3, false);
    cfg->SetSymbolColorMode(lcmSelf);
    cfg->Symbol()->SetColor(7);
    cfg->InventoryNumber()->SetFontName(u("Tahoma"));
    const auto store = TMapCfgStorage::Create();
    cfg->SaveConfiguration(store, Section);
    // Window 0 was switched off, so the digits of the remaining windows are stored: "123".
    EXPECT_EQ(store->ReadString(Section, u("Draw"), QString()), u("123"));
    // The fallback 9 is neither expected value, so a key that was not written cannot pass for a
    // stored 1 or 0. RenderQuality was never set and is still written with its default.
    EXPECT_EQ(store->ReadByte(Section, u("SymbolColorMode"), 9), 1);
    EXPECT_EQ(store->ReadByte(Section, u("RenderQuality"), 9), 0);

    IMapCfgFilePtr file;
    TMapCfgFile::Open(false, file);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write(5, store, nullptr)) << file->GetLastErrorStr().toStdString();
    // A fresh storage makes sure the values read come from the table and not from what was saved
    // above.
    const auto read = TMapCfgStorage::Create();
    ASSERT_TRUE(file->Read(5, read, nullptr));
    const auto back = TLayerLgtCfg::Create();
    back->LoadConfiguration(read, Section);
    EXPECT_EQ(back->GetScaleRange().Min, 100);
    EXPECT_EQ(back->GetScaleRange().Max, 2500);
    EXPECT_FALSE(back->GetDraw(0));
    // A neighbouring window must stay on, otherwise a flag that came back as off everywhere would
    // go unnoticed.
    EXPECT_TRUE(back->GetDraw(1));
    EXPECT_FALSE(back->GetIdent(1));
    EXPECT_FALSE(back->GetSymbolDraw(2));
    EXPECT_FALSE(back->GetInventoryNumberDraw(3));
    EXPECT_TRUE(back->GetInventoryNumberDraw(2));
    EXPECT_EQ(back->GetSymbolColorMode(), lcmSelf);
    EXPECT_EQ(back->Symbol()->GetColor(), 7);
    EXPECT_EQ(back->InventoryNumber()->GetFontName(), u("Tahoma"));
}

// ---- the layer-display tree ------------------------------------------------------------

TEST(LgtCfgTreeAlone, WithoutTheLayerTheThreeItemsShow)
{
    // No world is started and nobody logs in, so the settings have no running layer behind them.
    // The branch then appears in full: one layer item with two children, three items in all.
    const auto cfg = TLayerLgtCfg::Create();
    const IldItemPtr root = TldItem::CreateRoot();
    cfg->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    EXPECT_EQ(root->Items(0)->ItemCount(), 2);
}

// Adds nothing to the world; it only gives the tree tests a suite of their own.
class LgtCfgTree : public LgtLayerWorld
{
};

TEST_F(LgtCfgTree, TheLayersBranchWithThePile)
{
    LogIn();
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg()->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    const IldItemPtr layer = root->Items(0);
    EXPECT_EQ(layer->Name(), u("Layer"));
    EXPECT_EQ(layer->Tag().toString(), u("LGT"));
    EXPECT_EQ(layer->Text(), u("Světelná zařízení"));
    EXPECT_TRUE(layer->TextStyle().Contains(fsBold));
    EXPECT_TRUE(layer->DrawVisible());
    EXPECT_TRUE(layer->IdentVisible());
    // The item names the section under which the layer's settings page is registered, which ties
    // the branch to that page.
    EXPECT_EQ(layer->CfgFrame(), Section);
    ASSERT_EQ(layer->ItemCount(), 2);
    EXPECT_EQ(layer->Items(0)->Name(), u("Symbol"));
    EXPECT_EQ(layer->Items(0)->Text(), u("symbolická značka"));
    EXPECT_EQ(layer->Items(1)->Name(), u("InventoryNumber"));
    EXPECT_EQ(layer->Items(1)->Text(), u("inventární číslo"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(layer->Items(i)->DrawVisible());
        EXPECT_FALSE(layer->Items(i)->IdentVisible());
    }
    // The checks map onto the fields by item; identification is the layer's.
    Cfg()->WDASaveValue(atDraw, layer->Items(0), 1, false);
    // Only the symbol flag of window 1 falls. The layer's own flag and the label flag of the same
    // window stay on.
    EXPECT_FALSE(Cfg()->GetSymbolDraw(1));
    EXPECT_TRUE(Cfg()->GetDraw(1));
    EXPECT_TRUE(Cfg()->GetInventoryNumberDraw(1));
    // Asking a child for identification yields the layer's flag: window 2 is now off and reads
    // false, window 3 is still on and reads true.
    Cfg()->SetIdent(2, false);
    EXPECT_FALSE(Cfg()->WDALoadValue(atIdent, layer->Items(0), 2));
    EXPECT_TRUE(Cfg()->WDALoadValue(atIdent, layer->Items(0), 3));
    EXPECT_TRUE(Cfg()->WDALoadValue(atDraw, layer->Items(1), 2));
    // The layer keeps no value for atActive. Loading it gives false, and saving false through it
    // must not reach the draw flag, which stays on in window 0.
    EXPECT_FALSE(Cfg()->WDALoadValue(atActive, layer, 0));
    Cfg()->WDASaveValue(atActive, layer, 0, false);
    EXPECT_TRUE(Cfg()->GetDraw(0));
}

TEST_F(LgtCfgTree, WithoutThePileOnlyTheRedItalicLine)
{
    // The pile goes before the login, so the layer starts without it. The single line about the
    // missing file then stands in place of the two children.
    ASSERT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, TLayerLgt::PileTableName));
    LogIn();
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg()->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    const IldItemPtr layer = root->Items(0);
    ASSERT_EQ(layer->ItemCount(), 1);
    const IldItemPtr missing = layer->Items(0);
    // The line has no name because it stands for no setting.
    EXPECT_TRUE(missing->Name().isEmpty());
    EXPECT_EQ(missing->Text(), u("Lighting_Pile: soubor nenalezen"));
    EXPECT_EQ(missing->TextColor(), 0xFFFF0000u);
    EXPECT_TRUE(missing->TextStyle().Contains(fsItalic));
}

} // namespace
} // namespace layerlgtcfgtest
