// The sharing layer's configuration over real sharings of SfgInfo: the
// stored keys, the flags and orders that follow each sharing by its name,
// the file settings taken from the definitions, the drawing configuration,
// the pages and the display tree's items.
#include "SharingFixture.h"

#include "kernel/base/WindowChecks.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/layers/sharing/LayerSgf.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/CfgRegRecorder.h"
#include "support/StandInGrfCache.h"

using namespace sharingtest;

namespace layersgfcfgtest {

// Records what the drawing configuration asks of the cache and answers with
// a fresh definition object of the kind.
class TRecordingCache : public TStandInGrfCache
{
public:
    // Entries read layer:table:kind:specif in call order, so a comparison checks both which
    // definitions were asked for and in what sequence.
    QStringList Asked;
    std::shared_ptr<INVObject> CreateDefinition(TLayerType Layer, const TIdaFullName& Name, uint8_t Kind,
                                                int32_t Specif, int32_t, bool) override
    {
        Asked << QStringLiteral("%1:%2:%3:%4").arg(int(Layer)).arg(Name.TableName).arg(Kind).arg(Specif);
        // The request is recorded before this point, so it stays in Asked even when the created
        // object is no INVObject and the cast gives null.
        return std::dynamic_pointer_cast<INVObject>(CreateMapObjectByKind(Kind));
    }
    using TStandInGrfCache::CreateDefinition;
};

// The style table is written just when its name is filled in, so the default argument gives a
// definition without one. An empty file list still states its count, as 0.
IMapCfgStoragePtr Definition(const QList<Sgf::TSgfTableRef>& Files, const Sgf::TSgfTableRef& Style = {})
{
    auto def = TMapCfgStorage::Create();
    def->WriteInteger(Sgf::GrfSection, Sgf::CountKey, int(Files.size()));
    for (int i = 0; i < Files.size(); ++i)
        Sgf::WriteGraphicFile(*def, i, Files[i]);
    if (!Style.TableName.isEmpty())
        Sgf::WriteSupportTable(*def, Sgf::skStyle, Style);
    return def;
}

const QString Section = QStringLiteral("Layers\\SGF");

} // namespace layersgfcfgtest

using namespace layersgfcfgtest;

class LayerSgfCfgTest : public SharingTest
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
    }
    // The layer over the rows, its configuration loaded from Storage.
    std::shared_ptr<TLayerSgf> Layer(const TSgfInfoArray& Rows, const IMapCfgStoragePtr& Storage = nullptr)
    {
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot stand
        // in a function that returns the layer.
        EXPECT_TRUE(WriteRows(Rows));
        auto layer = std::make_shared<TLayerSgf>();
        // The order matters: the configuration is attached first, then the sharings are read, and
        // then the settings are loaded, so that stored keys meet sharings that are already known.
        // The last test of this file takes the opposite order.
        layer->SetCfg(layer->CreateLayerConfig());
        layer->LoadInfoTable();
        // Without a storage an empty one is loaded, so whatever a test reads afterwards is a
        // default or comes from the definitions.
        Cfg(*layer)->LoadConfiguration(Storage ? Storage : TMapCfgStorage::Create(), Section);
        return layer;
    }
    static std::shared_ptr<TLayerSgfCfg> Cfg(TLayerSgf& Layer)
    {
        return std::dynamic_pointer_cast<TLayerSgfCfg>(Layer.Cfg());
    }
};

TEST_F(LayerSgfCfgTest, SavedKeysUseTheSharingKeys)
{
    const auto layer = Layer({Row(u("Alfa"), true, Definition({{u("Db"), u("A1"), u("")}})),
                              Row(u("Beta"), true, Definition({{u("Db"), u("B1"), u("")}}))});
    const auto cfg = Cfg(*layer);
    // The layer's own flags take a window number. The sharing setters take the sharing's index
    // first and the window second, so Beta is drawn in window 0 and Alfa identified in window 3.
    cfg->SetDraw(0, true);
    cfg->SetIdent(2, true);
    cfg->SetSharingDraw(1, 0, true);
    cfg->SetSharingIdent(0, 3, true);
    cfg->SetSharingOrder(1, {1, 0});
    const auto stored = TMapCfgStorage::Create();
    cfg->SaveConfiguration(stored, Section);
    // The layer's flags are stored as text listing the window numbers: on in window 0 alone gives
    // "0", on in window 2 alone gives "2".
    EXPECT_EQ(stored->ReadString(Section, u("Draw"), QString()), u("0"));
    EXPECT_EQ(stored->ReadString(Section, u("Ident"), QString()), u("2"));
    EXPECT_TRUE(stored->KeyExists(Section, u("ScaleRange")));
    EXPECT_TRUE(stored->KeyExists(Section, u("RenderQuality")));
    // Nothing in the subsection is stored by index. The flags go under the key modulo 1000000 and
    // the orders hold the whole key, so a sharing keeps its settings when its index changes.
    const uint32_t a = Sgf::SharingKey(u("Alfa")), b = Sgf::SharingKey(u("Beta"));
    const QString sub = Section + u("\\Sharing");
    TWindowCheckArray draw;
    StrToWindowChecks(stored->ReadString(sub, u("Draw"), QString()), true, draw);
    EXPECT_EQ(FindWindowCheck(draw, int32_t(b % 1000000), false), (TWindowCheck{true, false, false, false}));
    // Alfa was never switched on. It is looked up with true as the last argument and must still
    // come back off in all four windows.
    EXPECT_EQ(FindWindowCheck(draw, int32_t(a % 1000000), true), (TWindowCheck{false, false, false, false}));
    TWindowCheckArray ident;
    StrToWindowChecks(stored->ReadString(sub, u("Ident"), QString()), true, ident);
    EXPECT_EQ(FindWindowCheck(ident, int32_t(a % 1000000), false), (TWindowCheck{false, false, false, true}));
    // The index order {1, 0} is stored as the keys of Beta and Alfa. The order of window 0 was
    // never set, yet it is saved too, in plain index order.
    EXPECT_EQ(stored->ReadLongintArray(sub, u("Order1"), {}), (TIntegerDynArray{int32_t(b), int32_t(a)}));
    EXPECT_EQ(stored->ReadLongintArray(sub, u("Order0"), {}), (TIntegerDynArray{int32_t(a), int32_t(b)}));
    // Read back by another configuration of the same sharings.
    const auto again = Layer({Row(u("Alfa"), true, Definition({{u("Db"), u("A1"), u("")}})),
                              Row(u("Beta"), true, Definition({{u("Db"), u("B1"), u("")}}))},
                             stored);
    // A second layer object has loaded the saved storage, so each key had to find its way back to
    // an index: Beta's to 1, Alfa's to 0. Alfa's drawing stays off, which shows that the flags are
    // not mixed up between the two.
    const auto cfg2 = Cfg(*again);
    EXPECT_TRUE(cfg2->GetDraw(0));
    EXPECT_TRUE(cfg2->GetSharingDraw(1, 0));
    EXPECT_FALSE(cfg2->GetSharingDraw(0, 0));
    EXPECT_TRUE(cfg2->GetSharingIdent(0, 3));
    EXPECT_EQ(cfg2->GetSharingOrder(1), (QList<int>{1, 0}));
}

TEST_F(LayerSgfCfgTest, NewSharingIsDrawnAndIdentifiedNowhere)
{
    // The storage is empty and the definition names no file, so the flags read below are pure
    // defaults.
    const auto layer = Layer({Row(u("Nová"), true, Definition({}))});
    const auto cfg = Cfg(*layer);
    for (TWinID w = 0; w < 4; ++w) {
        EXPECT_FALSE(cfg->GetSharingDraw(0, w));
        EXPECT_FALSE(cfg->GetSharingIdent(0, w));
    }
    // Only the sharings in use are the layer's.
    EXPECT_EQ(layer->GetInfoCount(), 1);
}

// The stored order holds a key that no row has, followed by Gama's. The unknown key is dropped,
// Gama leads with index 2, and the sharings the order does not mention follow in index order,
// which gives {2, 0, 1}.
TEST_F(LayerSgfCfgTest, StoredOrderOfARemovedSharingIsDropped)
{
    const auto stored = TMapCfgStorage::Create();
    const QString sub = Section + u("\\Sharing");
    stored->WriteLongintArray(sub, u("Order0"),
                              {int32_t(Sgf::SharingKey(u("Pryč"))), int32_t(Sgf::SharingKey(u("Gama")))});
    const auto layer = Layer({Row(u("Alfa"), true), Row(u("Beta"), true), Row(u("Gama"), true)}, stored);
    EXPECT_EQ(Cfg(*layer)->GetSharingOrder(0), (QList<int>{2, 0, 1}));
    // Bad stored indexes: out of range and repeated ones are ignored.
    Cfg(*layer)->SetSharingOrder(1, {5, 1, 1, -1});
    // Of {5, 1, 1, -1} just the first 1 survives, since valid indexes are 0 to 2. The missing 0
    // and 2 are appended, so an order always names every sharing exactly once.
    EXPECT_EQ(Cfg(*layer)->GetSharingOrder(1), (QList<int>{1, 0, 2}));
}

TEST_F(LayerSgfCfgTest, SharingAndFileIndexesByName)
{
    // Files 0 and 1 differ in letter case alone, which makes the lookup by table name ambiguous on
    // purpose; file 2 starts with a letter outside ASCII.
    const auto layer = Layer({Row(u("Řeky"), true, Definition({{u("Db"), u("Voda"), u("")}, {u("Db"), u("VODA"), u("")},
                                                                {u("Db"), u("Čáry"), u("")}}))});
    const auto cfg = Cfg(*layer);
    // Sharing names are compared without regard to case, accented letters included, but the accent
    // itself counts: "Reky" is another name.
    EXPECT_EQ(cfg->GetSharingIndex(u("ŘEKY")), 0);
    EXPECT_EQ(cfg->GetSharingIndex(u("Reky")), -1);
    // ASCII letters only, the last match.
    EXPECT_EQ(cfg->GetSharingFileIndex(0, u("voda")), 1);
    // Table names follow a narrower rule than sharing names: the case of an accented letter is not
    // folded, so "čáry" finds nothing while the exact spelling finds file 2.
    EXPECT_EQ(cfg->GetSharingFileIndex(0, u("čáry")), -1);
    EXPECT_EQ(cfg->GetSharingFileIndex(0, u("Čáry")), 2);
    // Both results start at -1, a value no successful search gives, so the 2 and 0 checked below
    // must have been written by FindFile.
    int file = -1, sharing = -1;
    EXPECT_TRUE(cfg->FindFile(u("řeky"), u("Čáry"), file, sharing));
    EXPECT_EQ(file, 2);
    EXPECT_EQ(sharing, 0);
    // The table exists under "Řeky", but the sharing must match as well, so a known table under an
    // unknown sharing is not found.
    EXPECT_FALSE(cfg->FindFile(u("Jiné"), u("Voda"), file, sharing));
}

TEST_F(LayerSgfCfgTest, FileSettingsComeFromTheDefinition)
{
    auto def = Definition({{u("Db"), u("Silnice"), u("tajné")}}, {u("StyleDb"), u("Styly"), u("s")});
    def->WriteString(u("Grf\\File0"), u("Draw"), u("13"));
    // No user settings are passed, so the names and passwords read below can come from nothing but
    // the definition. The passwords are enciphered in it and must arrive here in plain form.
    const auto layer = Layer({Row(u("S"), true, def)});
    const IGrfFileCfgPtr file = Cfg(*layer)->GetSharingFileCfg(0, 0);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetDatabaseName(), u("Db"));
    EXPECT_EQ(file->GetTableName(), u("Silnice"));
    EXPECT_EQ(file->GetPassword(), u("tajné"));
    EXPECT_EQ(file->GetStyleTableName(), u("Styly"));
    EXPECT_EQ(file->GetStylePassword(), u("s"));
    // An index past the last file gives null rather than failing, so callers may probe indexes but
    // must test the result.
    EXPECT_FALSE(Cfg(*layer)->GetSharingFileCfg(0, 1));
}

TEST_F(LayerSgfCfgTest, DrawCfgWithAndWithoutAStyleTable)
{
    const auto cache = std::make_shared<TRecordingCache>();
    // The cache has to be in place before the layer is built, because loading the file settings
    // already sends requests to it.
    Map->SetGRFCache(cache);
    const auto layer = Layer({Row(u("Se styly"), true, Definition({{u("Db"), u("F1"), u("")}}, {u("Db"), u("St"), u("")})),
                              Row(u("Bez"), true, Definition({{u("Db"), u("F2"), u("")}}))});
    const auto cfg = Cfg(*layer);
    // The file settings ask for their levels while they load.
    cache->Asked.clear();
    TGrfDrawCfg styled;
    cfg->GetDrawCfg(u("Bez"), MakeIdaFullName(u("Db"), u("F2"), QString()), styled);
    EXPECT_TRUE(styled.Palette);
    EXPECT_TRUE(styled.LinkTable);
    EXPECT_FALSE(styled.Styles);
    EXPECT_FALSE(styled.StylesPalette);
    // A file without a style table costs two requests, both to its own table, and leaves the style
    // members empty.
    EXPECT_EQ(cache->Asked, QStringList({u("6:F2:130:0"), u("6:F2:133:0")}));
    cache->Asked.clear();
    TGrfDrawCfg withStyles;
    // The sharing is given in another letter case and is still found. Its style table adds three
    // requests to the two for the file, and they come after them; the comparison depends on that
    // order.
    cfg->GetDrawCfg(u("se STYLY"), MakeIdaFullName(u("Db"), u("F1"), QString()), withStyles);
    EXPECT_EQ(cache->Asked, QStringList({u("6:F1:130:0"), u("6:F1:133:0"), u("6:St:130:0"), u("6:St:133:0"),
                                         u("6:St:132:0")}));
    EXPECT_TRUE(withStyles.Styles);
    EXPECT_TRUE(withStyles.StylesPalette);
    EXPECT_TRUE(withStyles.DefaultStyles);
    EXPECT_EQ(withStyles.Table.TableName, u("F1"));
    // An unknown file keeps the empty configuration with its table.
    cache->Asked.clear();
    TGrfDrawCfg none;
    cfg->GetDrawCfg(u("Bez"), MakeIdaFullName(u("Db"), u("Jiný"), QString()), none);
    EXPECT_TRUE(cache->Asked.isEmpty());
    EXPECT_EQ(none.Table.TableName, u("Jiný"));
    Map->SetGRFCache(nullptr);
}

TEST_F(LayerSgfCfgTest, ReloadKeepsEachSharingsFlagsAndPlace)
{
    // Alfa is missing at first, so Beta has index 0 and Gama index 1. After the reload they are 1
    // and 2.
    const auto layer = Layer({Row(u("Beta"), true, Definition({{u("Db"), u("B"), u("")}})),
                              Row(u("Gama"), true, Definition({{u("Db"), u("G"), u("")}}))});
    const auto cfg = Cfg(*layer);
    cfg->SetSharingDraw(1, 0, true); // Gama
    cfg->SetSharingOrder(0, {1, 0});  // Gama first
    // A sharing sorting in front of the others shifts their indexes.
    ASSERT_TRUE(WriteRows({Row(u("Alfa"), true, Definition({{u("Db"), u("A"), u("")}})),
                           Row(u("Beta"), true, Definition({{u("Db"), u("B"), u("")}})),
                           Row(u("Gama"), true, Definition({{u("Db"), u("G2"), u("")}}))}));
    // The same configuration object lives through the reload, so its flags and orders have to be
    // moved from the old indexes to the new ones by sharing name.
    layer->OnUpdateInfo(0, QString());
    EXPECT_EQ(layer->GetInfoName(2), u("Gama"));
    EXPECT_TRUE(cfg->GetSharingDraw(2, 0));
    // Index 1 was Gama's before the reload and had its flag on. It is Beta's now and must be off;
    // a flag left at its old index would show here.
    EXPECT_FALSE(cfg->GetSharingDraw(1, 0));
    EXPECT_FALSE(cfg->GetSharingDraw(0, 0));
    // The old order, Gama then Beta, becomes {2, 1} under the new indexes, and the newcomer Alfa
    // goes to the end.
    EXPECT_EQ(cfg->GetSharingOrder(0), (QList<int>{2, 1, 0}));
    // The file settings are rebuilt from the new definitions.
    EXPECT_EQ(cfg->GetSharingFileCfg(2, 0)->GetTableName(), u("G2"));
}

TEST_F(LayerSgfCfgTest, PagesAndDisplayItems)
{
    const auto layer = Layer({Row(u("Alfa"), true), Row(u("Beta"), true)});
    const auto cfg = Cfg(*layer);
    const auto reg = std::make_shared<TCfgRegRecorder>();
    // One call registers two pages: the layer's own under Section and the one for the single
    // sharings under its subsection. The last part of the path given here becomes the caption of
    // the first page.
    cfg->RegisterConfiguration(reg, Section, u("Mapové vrstvy\\Sdílené soubory"));
    ASSERT_EQ(reg->GetRegFrames().size(), 2);
    const TRegisterFrame* layerPage = reg->Find(Section);
    ASSERT_TRUE(layerPage);
    EXPECT_EQ(layerPage->Caption, u("Sdílené soubory"));
    TCfgRecordingFrame uni;
    // The page's content does not exist until the page is activated: the handler fills whatever
    // frame it is handed, here one that records the lines.
    layerPage->OnActivate(uni);
    ASSERT_EQ(uni.Lines.size(), 4);
    EXPECT_TRUE(uni.Lines[0].contains(u("Kreslení")));
    EXPECT_TRUE(uni.Lines[1].contains(u("Identifikace")));
    EXPECT_TRUE(uni.Lines[2].contains(u("Zobrazovat v rozsahu")));
    EXPECT_TRUE(uni.Lines[3].contains(u("Kvalita kresby")));
    const TRegisterFrame* sharings = reg->Find(Section + u("\\Sharing"));
    ASSERT_TRUE(sharings);
    EXPECT_EQ(sharings->Description, u("Mapové vrstvy\\Sdílené soubory\\Jednotlivá sdílení"));
    EXPECT_EQ(sharings->Caption, u("Nastavení jednotlivých sdílení"));
    TCfgRecordingDrawIdentTree page;
    // Both are set to true beforehand so that the checks for false after the activation prove that
    // the handler changed them. They match the rule that a new sharing is off everywhere.
    page.DefaultDraw = page.DefaultIdent = true;
    sharings->OnActivate(page);
    // The item numbers are the same key modulo 1000000 that the stored flags use, so the page and
    // the storage speak of the same sharing.
    EXPECT_EQ(page.Items, QStringList({QString::number(Sgf::SharingKey(u("Alfa")) % 1000000) + u("=Alfa"),
                                       QString::number(Sgf::SharingKey(u("Beta")) % 1000000) + u("=Beta")}));
    EXPECT_FALSE(page.DefaultDraw);
    EXPECT_FALSE(page.DefaultIdent);

    const IldItemPtr root = TldItem::CreateRoot();
    // The tree gets one item for the layer with a child for each sharing. The child's tag is the
    // sharing's name, not its index.
    cfg->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    const IldItemPtr top = root->Items(0);
    EXPECT_EQ(top->Name(), u("Layer"));
    EXPECT_EQ(top->Tag().toString(), u("SGF"));
    EXPECT_EQ(top->Text(), u("Sdílené soubory"));
    ASSERT_EQ(top->ItemCount(), 2);
    EXPECT_EQ(top->Items(1)->Name(), u("Sharing"));
    EXPECT_EQ(top->Items(1)->Tag().toString(), u("Beta"));
    // The value and order handlers work on the configuration.
    cfg->WDASaveValue(atDraw, top->Items(1), 2, true);
    EXPECT_TRUE(cfg->GetSharingDraw(1, 2));
    EXPECT_TRUE(cfg->WDALoadValue(atDraw, top->Items(1), 2));
    // The item decides what a value belongs to: the top item sets the layer's own flag, a child
    // item sets that of its sharing.
    cfg->WDASaveValue(atIdent, top, 3, true);
    EXPECT_TRUE(cfg->GetIdent(3));
    // Orders pass through the tree as names, whereas SetSharingOrder takes indexes and the storage
    // holds keys.
    cfg->WDASaveOrder(top, 0, {u("Beta"), u("Alfa")});
    EXPECT_EQ(cfg->WDALoadOrder(top, 0), (TWdaOrder{u("Beta"), u("Alfa")}));
}

TEST_F(LayerSgfCfgTest, SettingsLoadedBeforeTheSharingsFollowThemAtActivation)
{
    ASSERT_TRUE(WriteRows({Row(u("Alfa"), true), Row(u("Beta"), true)}));
    const auto stored = TMapCfgStorage::Create();
    const QString sub = Section + u("\\Sharing");
    stored->WriteString(sub, u("Draw"),
                        WindowChecksToStr({TWindowCheckRec{int32_t(Sgf::SharingKey(u("Beta")) % 1000000),
                                                           TWindowCheck{false, true, false, false}}}));
    // The stored order names Beta alone, so Alfa has to be added when the sharings become known.
    stored->WriteLongintArray(sub, u("Order1"), {int32_t(Sgf::SharingKey(u("Beta")))});
    auto layer = std::make_shared<TLayerSgf>();
    layer->SetCfg(layer->CreateLayerConfig());
    // The program loads the user's settings, then activates the layers.
    Cfg(*layer)->LoadConfiguration(stored, Section);
    // Loading the settings does not read the sharings. With none known yet, the stored keys match
    // no index and must be kept until the activation.
    EXPECT_EQ(layer->GetInfoCount(), 0);
    layer->Activate();
    ASSERT_EQ(layer->GetInfoCount(), 2);
    EXPECT_TRUE(Cfg(*layer)->GetSharingDraw(1, 1));
    EXPECT_FALSE(Cfg(*layer)->GetSharingDraw(0, 1));
    // The stored {Beta} has become {1, 0}: Beta keeps its first place and Alfa is appended.
    EXPECT_EQ(Cfg(*layer)->GetSharingOrder(1), (QList<int>{1, 0}));
    layer->Deactivate();
}
