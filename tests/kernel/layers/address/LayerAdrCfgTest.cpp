// The address layer's settings on a real configuration store: defaults,
// the window checks' stored form, every key back as written, the pages'
// registrations and rows, and the layer's branch of the layer-display tree
// with and without the pile.
#include "AdrLayerWorld.h"

#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/base/DisplayTexts.h"
#include "support/CfgRegRecorder.h"

#include <gtest/gtest.h>

namespace layeradrcfgtest {
namespace {

using namespace adrlayerworld;
// The same section that LogIn loads the layer's settings from.
const QString Section = QStringLiteral("Layers\\ADR");

// Checks a newly created configuration that has not been near a store, so the values come from the
// object itself.
TEST(AdrCfg, DefaultsAreThoseOfTheDescription)
{
    const auto cfg = TLayerAdrCfg::Create();
    EXPECT_EQ(cfg->GetScaleRange().Min, 0);
    EXPECT_EQ(cfg->GetScaleRange().Max, 5000);
    // The window checks cover the four windows 0 to 3 and all start switched on.
    for (TWinID w = 0; w < 4; ++w) {
        EXPECT_TRUE(cfg->GetDraw(w));
        EXPECT_TRUE(cfg->GetIdent(w));
        EXPECT_TRUE(cfg->GetSymbolDraw(w));
        EXPECT_TRUE(cfg->GetNumberDraw(w));
    }
    EXPECT_EQ(cfg->GetDisplayFormat(), adfBoth);
    EXPECT_EQ(cfg->GetRenderQuality(), lrqCommon);
    EXPECT_FALSE(cfg->GetAutoConnect());
    ASSERT_TRUE(cfg->Symbol());
    EXPECT_EQ(cfg->Symbol()->GetRotation(), srNonZeroAngle);
    EXPECT_EQ(cfg->Symbol()->GetHeight(), (TMapSize{3.0, muDynamic}));
    EXPECT_EQ(cfg->Symbol()->GetColor(), 1);
    EXPECT_EQ(cfg->Symbol()->GetOpacity(), 255);
    ASSERT_TRUE(cfg->Number());
    const TTextCfg t = cfg->Number()->GetDisplay();
    EXPECT_EQ(t.FontName, u("Arial"));
    EXPECT_EQ(t.Height, (TMapSize{3.0, muDynamic}));
    EXPECT_TRUE(t.FontStyles.IsEmpty());
    EXPECT_EQ(t.Justification.Horz, jhCenter);
    EXPECT_EQ(t.Justification.Vert, jvTop);
    EXPECT_EQ(t.Rotation, srNonZeroAngle);
    EXPECT_EQ(t.MoveY, 0.0);
    EXPECT_EQ(t.MoveX, 1.0);
    EXPECT_EQ(t.Color, 1);
    EXPECT_EQ(t.Opacity, 255);
}

// A window check is stored as a string of the digits of the windows where it is on.
TEST(AdrCfg, TheWindowChecksStoreTheirWindowsDigits)
{
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    const auto cfg = TLayerAdrCfg::Create();
    // Nothing stored: every window.
    cfg->LoadConfiguration(store, Section);
    EXPECT_TRUE(cfg->GetDraw(3));
    cfg->SetDraw(2, false);
    cfg->SaveConfiguration(store, Section);
    // Switching off window 2 takes its digit out of "0123" and leaves "013". Ident was not touched
    // and is written in full.
    EXPECT_EQ(store->ReadString(Section, u("Draw"), QString()), u("013"));
    EXPECT_EQ(store->ReadString(Section, u("Ident"), QString()), u("0123"));
}

// Every value written here differs from its default, so a key that was not saved or not read would
// show up as the default.
TEST(AdrCfg, EveryKeyComesBackAsWritten)
{
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    const auto cfg = TLayerAdrCfg::Create();
    cfg->SetScaleRange(TMapScaleRange{100, 2500});
    // The four checks are switched off in four different windows, so two keys swapped with each
    // other would be noticed.
    cfg->SetDraw(0, false);
    cfg->SetIdent(1, false);
    cfg->SetSymbolDraw(2, false);
    cfg->SetNumberDraw(3, false);
    cfg->SetDisplayFormat(adfON);
    cfg->SetAutoConnect(true);
    // The symbol and number settings are changed through their own objects, but only the parent is
    // saved; they have to travel with it.
    cfg->Symbol()->SetColor(7);
    cfg->Number()->SetFontName(u("Tahoma"));
    cfg->SaveConfiguration(store, Section);
    // The fallback -1 tells a missing key from a stored zero.
    EXPECT_EQ(store->ReadInteger(Section, u("DisplayFormat"), -1), 1);
    // A second object does the reading, so nothing can survive from the one that was saved.
    const auto back = TLayerAdrCfg::Create();
    back->LoadConfiguration(store, Section);
    EXPECT_EQ(back->GetScaleRange().Min, 100);
    EXPECT_EQ(back->GetScaleRange().Max, 2500);
    EXPECT_FALSE(back->GetDraw(0));
    // The neighbouring window shows that only the chosen digit was dropped.
    EXPECT_TRUE(back->GetDraw(1));
    EXPECT_FALSE(back->GetIdent(1));
    EXPECT_FALSE(back->GetSymbolDraw(2));
    EXPECT_FALSE(back->GetNumberDraw(3));
    EXPECT_TRUE(back->GetNumberDraw(2));
    EXPECT_EQ(back->GetDisplayFormat(), adfON);
    EXPECT_TRUE(back->GetAutoConnect());
    EXPECT_EQ(back->Symbol()->GetColor(), 7);
    EXPECT_EQ(back->Number()->GetFontName(), u("Tahoma"));
}

TEST(AdrCfg, TheDrawConfigurationCarriesTheLabelAndTheSymbolsRotation)
{
    const auto cfg = TLayerAdrCfg::Create();
    // srObject is not the default rotation, so finding it in the result proves that it was copied
    // from the symbol's settings.
    cfg->Symbol()->SetRotation(srObject);
    TGrfDrawCfg draw;
    cfg->GetDrawCfg(u("sdílení"), TIdaFullName::Make(u("Db"), u("Tab"), QString()), draw);
    EXPECT_EQ(draw.Table.TableName, u("Tab"));
    // The label is compared as a whole structure, so font, height, placement and colour are
    // covered together.
    EXPECT_EQ(draw.Obj.LabelCfg, cfg->Number()->GetDisplay());
    EXPECT_EQ(draw.Obj.SymbolRotation, srObject);
}

TEST(AdrCfg, RegistrationAndTheFramesRows)
{
    const auto cfg = TLayerAdrCfg::Create();
    auto reg = std::make_shared<TCfgRegRecorder>();
    // The last argument is a path in the settings tree. The layer's own page comes first, and the
    // two subpages extend both its section and its path.
    cfg->RegisterConfiguration(reg, Section, u("Mapové vrstvy\\Adresní body"));
    const TRegisterFrames frames = reg->GetRegFrames();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].Section, Section);
    EXPECT_EQ(frames[0].Caption, u("Adresní body"));
    EXPECT_EQ(frames[1].Section, Section + u("\\Symbol"));
    EXPECT_EQ(frames[1].Description, u("Mapové vrstvy\\Adresní body\\Atributy symbolu"));
    EXPECT_EQ(frames[2].Section, Section + u("\\Number"));
    EXPECT_EQ(frames[2].Description, u("Mapové vrstvy\\Adresní body\\Atributy čísla adresy"));
    // The caption is the last part of the path: "Mapové vrstvy\\Adresní body\\Atributy čísla
    // adresy" shows as "Atributy čísla adresy".
    EXPECT_EQ(frames[2].Caption, u("Atributy čísla adresy"));
    TCfgRecordingFrame frame;
    cfg->ConfigurationActivated(frame);
    // One line per control, with its kind, its row and column, its key, its texts and its current
    // value. The list is compared in order, so moving a row breaks the test. Radio and combo
    // values count from zero: 2 selects "Oboje", the default adfBoth, and 0 selects "společná".
    EXPECT_EQ(frame.Lines,
              (QStringList{
                  u("WindowCheck 0,0 | Draw | Kreslení |  | true"),
                  u("WindowCheck 0,1 | Ident | Identifikace |  | true"),
                  u("WindowCheck 1,0 | SymbolDraw | Kreslení symbolu |  | true"),
                  u("WindowCheck 2,0 | NumberDraw | Kreslení čísla adresy |  | true"),
                  u("ScaleRange 3,0 | ScaleRange | Zobrazovat v rozsahu |  | ") +
                      ScaleRangeToStr(TMapScaleRange{0, 5000}),
                  u("Radio 4,0 | DisplayFormat | Popis čísla adresy tvoří |  | Číslo popisné/Číslo orientační/Oboje | 2"),
                  u("Combo 5,0 | RenderQuality | Kvalita kresby |  | společná/standardní | w80 | 0"),
                  u("Check 6,0 | AutoConnect | Automatické připojení | Nevyžadovat potvrzení pro zadání adresy při "
                    "tvorbě nebo editaci objektu | false"),
              }));
}

// Does not log in by itself, so a test can still alter the store before the layers look at it.
class AdrCfgTree : public AdrLayerWorld
{
};

TEST_F(AdrCfgTree, TheLayersBranchWithThePile)
{
    LogIn();
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg()->WDADefine(root);
    // The count is asserted because Items(0) is used right after it.
    ASSERT_EQ(root->ItemCount(), 1);
    const IldItemPtr layer = root->Items(0);
    EXPECT_EQ(layer->Name(), u("Layer"));
    EXPECT_EQ(layer->Text(), u("Adresní body"));
    EXPECT_TRUE(layer->TextStyle().Contains(fsBold));
    ASSERT_EQ(layer->ItemCount(), 2);
    EXPECT_EQ(layer->Items(0)->Name(), u("AdrSymbol"));
    EXPECT_EQ(layer->Items(0)->Text(), u("symbol"));
    EXPECT_EQ(layer->Items(1)->Name(), u("AdrNumber"));
    EXPECT_EQ(layer->Items(1)->Text(), u("číslo adresy"));
    // The checks map onto the fields by item.
    Cfg()->WDASaveValue(atDraw, layer->Items(0), 1, false);
    // The symbol item writes to SymbolDraw for window 1 only; the Draw check of the whole layer
    // keeps its value.
    EXPECT_FALSE(Cfg()->GetSymbolDraw(1));
    EXPECT_TRUE(Cfg()->GetDraw(1));
    // Identification is kept once for the layer, so saving it on the number item changes Ident,
    // and the layer item reads the same false for window 2 below.
    Cfg()->WDASaveValue(atIdent, layer->Items(1), 2, false);
    EXPECT_FALSE(Cfg()->GetIdent(2));
    EXPECT_FALSE(Cfg()->WDALoadValue(atIdent, layer, 2));
    // Drawing is kept separately for the items, so the number is still on although the symbol was
    // switched off.
    EXPECT_TRUE(Cfg()->WDALoadValue(atDraw, layer->Items(1), 2));
    // atActive has no field behind it here: it loads as false, and saving it leaves Draw as it
    // was.
    EXPECT_FALSE(Cfg()->WDALoadValue(atActive, layer, 0));
    Cfg()->WDASaveValue(atActive, layer, 0, false);
    EXPECT_TRUE(Cfg()->GetDraw(0));
}

TEST_F(AdrCfgTree, WithoutThePileOnlyTheRedItalicLine)
{
    // SetUp has already written the pile, so its table is deleted before LogIn creates the layer.
    ASSERT_TRUE(Net.World.Ida->TableDelete(Net.World.Session, TStreetNetWorld::Db, TLayerAdr::PileTableName));
    LogIn();
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg()->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    const IldItemPtr layer = root->Items(0);
    // The notice replaces both the symbol and the number line, so a single child is left.
    ASSERT_EQ(layer->ItemCount(), 1);
    const IldItemPtr missing = layer->Items(0);
    EXPECT_EQ(missing->Text(), u("Address_Pile: soubor nenalezen"));
    // The colour is written as alpha, red, green, blue, which makes this an opaque red.
    EXPECT_EQ(missing->TextColor(), 0xFFFF0000u);
    EXPECT_TRUE(missing->TextStyle().Contains(fsItalic));
}

} // namespace
} // namespace layeradrcfgtest
