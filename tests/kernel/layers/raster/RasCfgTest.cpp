// The display settings of a raster file and the raster layer's configuration
// over the map configuration store and real raster tables: defaults, round
// trips and clamping, the pages, the file list with its passwords and read
// stores, the window orders and the layer's branch of the display tree.
#include "RasterFixture.h"

#include "kernel/base/StoredPassword.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/raster/LayerRasCfg.h"
#include "support/CfgRegRecorder.h"
#include "support/LogCapture.h"

namespace rascfgtest {

using namespace rastertest;
using rastertest::PrintTo;

// Parent section for every configuration in these tests. A file's keys sit one level below it, in
// "File-" plus the table name, so the table "Mapa" is read from Layers\RAS\File-Mapa.
const QString Section = QStringLiteral("Layers\\RAS");

// ---- one file's settings ------------------------------------------------------------------------

TEST(RasFileSettings, ASectionWithoutKeysGivesTheDefaults)
{
    TRasFileCfg cfg(u("Db"), u("Snimek"), u("heslo"));
    // Window 2 is switched off before the load, so the check of four true flags proves that
    // loading from an empty section overwrites earlier state with the defaults.
    cfg.SetDraw(2, false);
    cfg.LoadConfiguration(TMapCfgStorage::Create(), u("Prazdna"));
    const TRasFileCfgRec r = cfg.GetCfg();
    EXPECT_EQ(r.Draw, (TWindowCheck{true, true, true, true}));
    EXPECT_EQ(r.ScaleRange, (TMapScaleRange{0, 0}));
    EXPECT_FALSE(r.MonochromeUse);
    EXPECT_EQ(r.MonochromeColor, 0xFF000000u);
    EXPECT_EQ(r.Brightness, 0);
    EXPECT_EQ(r.Contrast, 0);
    EXPECT_FLOAT_EQ(r.Gamma, 1.0f);
    EXPECT_EQ(r.Opacity, 255);
    // The table and the password come from the constructor. Loading a section that holds neither
    // must leave them as they were.
    EXPECT_EQ(cfg.GetTable().TableName, u("Snimek"));
    EXPECT_EQ(cfg.GetPassword(), u("heslo"));
}

TEST(RasFileSettings, SaveAndLoadRoundTrip)
{
    // Values go from hand-written keys in "S" through one object into another store under "T",
    // then into a fresh object. Each value differs from its default, so a key that saving or
    // loading drops would come back as the default and fail.
    TRasFileCfg cfg(u("Db"), u("Snimek"), QString());
    const auto store = TMapCfgStorage::Create();
    store->WriteMapWindowCheck(u("S"), u("Draw"), {true, false, true, false});
    store->WriteMapScaleRange(u("S"), u("ScaleRange"), {500, 20000});
    store->WriteBoolean(u("S"), u("MonochromeUse"), true);
    // As an unsigned number 0xFF336699 is 4281558681, above the signed 32-bit maximum of
    // 2147483647, so the colour takes a 64-bit write.
    store->WriteInt64(u("S"), u("MonochromeColor"), 0xFF336699);
    store->WriteInteger(u("S"), u("Brightness"), -40);
    store->WriteInteger(u("S"), u("Contrast"), 30);
    store->WriteFloat(u("S"), u("Gamma"), 2.5);
    store->WriteInteger(u("S"), u("Opacity"), 128);
    cfg.LoadConfiguration(store, u("S"));
    const auto other = TMapCfgStorage::Create();
    cfg.SaveConfiguration(other, u("T"));
    TRasFileCfg back(u("Db"), u("Snimek"), QString());
    back.LoadConfiguration(other, u("T"));
    const TRasFileCfgRec r = back.GetCfg();
    EXPECT_EQ(r.Draw, (TWindowCheck{true, false, true, false}));
    EXPECT_EQ(r.ScaleRange, (TMapScaleRange{500, 20000}));
    EXPECT_TRUE(r.MonochromeUse);
    EXPECT_EQ(r.MonochromeColor, 0xFF336699u);
    EXPECT_EQ(r.Brightness, -40);
    EXPECT_EQ(r.Contrast, 30);
    EXPECT_FLOAT_EQ(r.Gamma, 2.5f);
    EXPECT_EQ(r.Opacity, 128);
}

// One out-of-range or kept value: Key names the setting, Stored is what the configuration holds
// and Read what the getter must return. Both are doubles so that one table serves the integer
// settings and Gamma.
struct TClampCase
{
    const char* Name;
    const char* Key;
    double Stored;
    double Read;
};

class RasFileClamp : public testing::TestWithParam<TClampCase>
{
};

TEST_P(RasFileClamp, OutOfRangeValuesAreBroughtIntoTheirRangeWithOneLogLine)
{
    const TClampCase& c = GetParam();
    const auto store = TMapCfgStorage::Create();
    // The key has to be written with the type the setting is stored in: Gamma as a float, the
    // other three as 32-bit integers.
    if (QString::fromLatin1(c.Key) == u("Gamma"))
        store->WriteFloat(u("S"), u(c.Key), c.Stored);
    else
        store->WriteInteger(u("S"), u(c.Key), int32_t(c.Stored));
    // Capture starts after the keys are written and before the load, so the warnings counted below
    // come from creating and loading the settings.
    karbo::test::LogCapture log;
    TRasFileCfg cfg(u("Db"), u("T"), QString());
    cfg.LoadConfiguration(store, u("S"));
    const QString key = u(c.Key);
    // A key that matches none of the three names falls through to Gamma. A case for another
    // setting needs its own branch here, or it would be compared with the wrong getter.
    const double read = key == u("Opacity")      ? cfg.GetOpacity()
                        : key == u("Brightness") ? cfg.GetBrightness()
                        : key == u("Contrast")   ? cfg.GetContrast()
                                                 : double(cfg.GetGamma());
    // Gamma comes back as a float, and 0.1f widened to double is about 1.5e-9 away from 0.1, so an
    // exact comparison would fail for gamma_0.
    EXPECT_NEAR(read, c.Read, 1e-6);
    // The exact comparison works because a kept case repeats the same literal in both fields.
    // Opacity 300 read as 255 must log one warning; contrast -100 read as -100 must log none.
    const bool outside = c.Stored != c.Read;
    EXPECT_EQ(log.Lines(mtWrn).size(), outside ? 1 : 0);
}

// Together the cases fix the ranges: opacity 0 to 255, brightness and contrast -100 to 100, gamma
// 0.1 to 10. contrast_kept stores the bound -100 itself, which shows that the lower limit is
// inclusive.
INSTANTIATE_TEST_SUITE_P(Values, RasFileClamp,
                         testing::Values(TClampCase{"opacity_300", "Opacity", 300, 255},
                                         TClampCase{"opacity_negative", "Opacity", -1, 0},
                                         TClampCase{"opacity_kept", "Opacity", 44, 44},
                                         TClampCase{"brightness_150", "Brightness", 150, 100},
                                         TClampCase{"brightness_minus_300", "Brightness", -300, -100},
                                         TClampCase{"contrast_101", "Contrast", 101, 100},
                                         TClampCase{"contrast_kept", "Contrast", -100, -100},
                                         TClampCase{"gamma_0", "Gamma", 0, 0.1},
                                         TClampCase{"gamma_50", "Gamma", 50, 10},
                                         TClampCase{"gamma_kept", "Gamma", 0.5, 0.5}),
                         CaseName<TClampCase>);

// The recorder turns the registered page into one text line per control, so a change to a
// control's place, key, label, hint or range shows up as a changed string.
TEST(RasFileSettings, ThePageDeclaresItsRows)
{
    const auto reg = std::make_shared<TCfgRegRecorder>();
    TRasFileCfg cfg(u("Db"), u("Snimek"), QString());
    cfg.RegisterConfiguration(reg, u("RasFile"), u("Soubor Snimek"));
    ASSERT_EQ(reg->GetRegFrames().size(), 1);
    const TRegisterFrame f = reg->GetRegFrames()[0];
    EXPECT_EQ(f.Section, u("RasFile"));
    EXPECT_EQ(f.Description, u("Soubor Snimek"));
    EXPECT_EQ(f.Caption, u("Rastrové snímky"));
    const QStringList lines = RecordPage(f);
    // This must be an assertion that stops the test, since the lines below index up to lines[7].
    ASSERT_EQ(lines.size(), 8) << lines.join(u("\n")).toStdString();
    EXPECT_EQ(lines[0], u("WindowCheck 0,0 | Draw | Zobrazovat |  | true"));
    EXPECT_TRUE(lines[1].startsWith(u("ScaleRange 1,0 | ScaleRange | Zobrazovat v rozsahu |  | ")));
    EXPECT_EQ(lines[2], u("Check 2,0 | MonochromeUse | Jednobarevně |  | false"));
    // The colour control shares the leading 2 of its position with the check box before it, and
    // the next control starts at 3.
    EXPECT_TRUE(lines[3].startsWith(u("McColor 2,1 | MonochromeColor | Barva |  | "))) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains(u("0xFF000000"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith(u("Numeric 3,0 | Brightness | Jas | Posun intenzity barev | -100..100")))
        << lines[4].toStdString();
    EXPECT_TRUE(lines[4].contains(u("[%]")) && lines[4].contains(u("w60")));
    EXPECT_TRUE(lines[5].startsWith(u("Numeric 4,0 | Contrast | Kontrast | Zvýraznění intenzity barev | -100..100")))
        << lines[5].toStdString();
    EXPECT_TRUE(lines[6].startsWith(u("Float 5,0 | Gamma | Gamma | Exponenciální korekce barev - zvýrazňuje tmavé "
                                      "detaily | 0.1..10 | step 0.1 | 1 dec | w60 | [x] | 1")))
        << lines[6].toStdString();
    // The hint speaks of 0 to 100, while the setting itself is held as 0 to 255, as the clamping
    // cases show.
    EXPECT_TRUE(lines[7].startsWith(u("Opacity 6,0 | Opacity | Sytost | 0 - průhledné, 100 neprůhledné")))
        << lines[7].toStdString();
}

struct TToneCase
{
    const char* Name;
    TRasFileCfgRec Cfg;
    TRasDrawTone Tone;
};

class RasDrawTone : public testing::TestWithParam<TToneCase>
{
};

// DrawTone is called without an object: it computes the drawing arguments from the settings record
// alone, so no store or table is needed here.
TEST_P(RasDrawTone, TheSettingsBecomeTheArgumentsOfDrawImage)
{
    const TToneCase& c = GetParam();
    const TRasDrawTone t = TRasFileCfg::DrawTone(c.Cfg);
    EXPECT_EQ(t.MonoColor, c.Tone.MonoColor);
    EXPECT_FLOAT_EQ(t.Brightness, c.Tone.Brightness);
    EXPECT_FLOAT_EQ(t.Contrast, c.Tone.Contrast);
    EXPECT_FLOAT_EQ(t.Gamma, c.Tone.Gamma);
    EXPECT_EQ(t.Alpha, c.Tone.Alpha);
}

// Brightness and contrast are divided by 100, so 25 becomes 0.25 and -50 becomes -0.5, while gamma
// and opacity pass unchanged. With MonochromeUse false the set colour 0xFF112233 is ignored and
// opaque white 0xFFFFFFFF comes out; with it true the colour itself does.
INSTANTIATE_TEST_SUITE_P(
    Tones, RasDrawTone,
    testing::Values(TToneCase{"untinted", {{true, true, true, true}, {}, false, 0xFF112233u, 25, -50, 2.0f, 200},
                              {0xFFFFFFFFu, 0.25f, -0.5f, 2.0f, 200}},
                    TToneCase{"tinted", {{true, true, true, true}, {}, true, 0xFF112233u, -100, 100, 0.1f, 0},
                              {0xFF112233u, -1.0f, 1.0f, 0.1f, 0}}),
    CaseName<TToneCase>);

// ---- the layer configuration -------------------------------------------------------------------------

class RasLayerCfg : public RasterWorld
{
protected:
    // Loads a new configuration object from Section of the given store. Loading may also write to
    // that store: a plain password found there is replaced at once, so a test that inspects the
    // store afterwards sees the changed keys.
    TLayerRasCfgPtr Load(const IMapCfgStoragePtr& Store)
    {
        const TLayerRasCfgPtr cfg = TLayerConfig::Create<TLayerRasCfg>();
        cfg->LoadConfiguration(Store, Section);
        return cfg;
    }
    // Writes a file's subsection by hand, without going through the configuration's own saving.
    // The password goes under the older plain key "Password", and an empty one writes no key at
    // all.
    static void AddFile(const IMapCfgStoragePtr& Store, const QString& Table, bool Use,
                        const QString& PlainPassword = QString())
    {
        const QString sub = Section + u("\\File-") + Table;
        Store->WriteBoolean(sub, u("Use"), Use);
        if (!PlainPassword.isEmpty())
            Store->WriteString(sub, u("Password"), PlainPassword);
    }
    // Joins the whole store into one text, so a search can prove that a password appears nowhere
    // in it. The store must be a TMapCfgStorage, since the result of the cast is used without a
    // check.
    static QString StoreText(const IMapCfgStoragePtr& Store)
    {
        QStringList lines;
        std::dynamic_pointer_cast<TMapCfgStorage>(Store)->GetStrings(lines);
        return lines.join(u("\n"));
    }
    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // store. The helpers' parameter of the same name hides this member, so they work on the store
    // passed to them.
    IMapCfgStoragePtr Store = TMapCfgStorage::Create();
};

TEST_F(RasLayerCfg, OneFilePerSubSectionWithItsPasswordUseSettingsAndStore)
{
    AddFile(Store, u("Ortofoto"), true, u("tajne"));
    Store->WriteInteger(Section + u("\\File-Ortofoto"), u("Opacity"), 100);
    AddFile(Store, u("Mapa"), false);
    Store->WriteByte(Section, u("Quality"), rqHigh);
    Store->WriteMapWindowCheck(Section, u("Draw"), {false, true, false, false});
    const TLayerRasCfgPtr cfg = Load(Store);
    ASSERT_EQ(cfg->GetFileCount(), 2);
    // Files are found by name without regard to case, and the test assumes nothing about the order
    // in which the subsections were read.
    const int ortho = cfg->GetFileIndex(u("ORTOFOTO"));
    const int map = cfg->GetFileIndex(u("mapa"));
    ASSERT_GE(ortho, 0);
    ASSERT_GE(map, 0);
    EXPECT_TRUE(cfg->GetFileUse(ortho));
    EXPECT_FALSE(cfg->GetFileUse(map));
    EXPECT_EQ(cfg->FilePassword(u("Ortofoto")), u("tajne"));
    EXPECT_EQ(cfg->FilePassword(u("Zadny")), QString());
    EXPECT_EQ(cfg->GetFileCfg(ortho)->GetOpacity(), 100);
    // None of the keys written above names a database, yet the file's table lies in RasDb.
    EXPECT_EQ(cfg->GetFileCfg(ortho)->GetTable().DatabaseName, RasDb);
    ASSERT_TRUE(cfg->GetFileReadCache(ortho));
    EXPECT_EQ(cfg->GetFileReadCache(ortho)->GetTableName(), u("Ortofoto"));
    EXPECT_EQ(cfg->GetFileReadCache(ortho)->GetPassword(), u("tajne"));
    // An index that belongs to no file gives a null read store.
    EXPECT_FALSE(cfg->GetFileReadCache(-1));
    EXPECT_EQ(cfg->GetQuality(), rqHigh);
    // Drawing and identification are separate flags per window: window 1 is drawn here, but its
    // identification stays off.
    EXPECT_TRUE(cfg->GetDraw(1));
    EXPECT_FALSE(cfg->GetDraw(0));
    EXPECT_FALSE(cfg->GetIdent(1));
}

TEST_F(RasLayerCfg, WithoutConfigurationTheTableRasDataIsAttached)
{
    // The table must exist before the load, because it is attached only when found. It is then in
    // use and has an empty password.
    Create(u("RasData"));
    const TLayerRasCfgPtr cfg = Load(Store);
    ASSERT_EQ(cfg->GetFileCount(), 1);
    EXPECT_EQ(cfg->GetFileCfg(0)->GetTable().TableName, u("RasData"));
    EXPECT_TRUE(cfg->GetFileUse(0));
    EXPECT_EQ(cfg->FilePassword(u("RasData")), QString());
}

TEST_F(RasLayerCfg, WithoutConfigurationOrRasDataTheListStaysEmpty)
{
    // A table of another name is not picked up in place of RasData, so the fallback depends on
    // that exact table.
    Create(u("Jina"));
    EXPECT_EQ(Load(Store)->GetFileCount(), 0);
}

TEST_F(RasLayerCfg, ThePasswordIsNeverStoredInPlainAndAnOlderPlainOneStillOpens)
{
    // The table is protected by the same password that the configuration then holds in plain, so
    // reading its levels below succeeds only if the password survived the move to the new key.
    Create(u("Chranena"), {{0, 0.1, 100}}, {{0, 0}, {100, 100}, 0}, u("Kl1c-tajny"));
    AddFile(Store, u("Chranena"), true, u("Kl1c-tajny"));
    const TLayerRasCfgPtr cfg = Load(Store);
    EXPECT_FALSE(StoreText(Store).contains(u("Kl1c-tajny"))) << "the older plain key moves at once";
    ASSERT_EQ(cfg->GetFileCount(), 1);
    EXPECT_EQ(cfg->GetFileReadCache(0)->GetLevels(), (TRasLevels{{0, 0.1, 100}}));
    EXPECT_EQ(cfg->GetFileReadCache(0)->GetOpenResult().Number, idaNone);

    // Saving into an empty store means that the text searched below holds only what
    // SaveConfiguration wrote.
    const IMapCfgStoragePtr saved = TMapCfgStorage::Create();
    cfg->SaveConfiguration(saved, Section);
    const QString text = StoreText(saved);
    EXPECT_FALSE(text.contains(u("Kl1c-tajny"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("BPassword")));
    // The leading bar ties the search to the start of the key name. Without it the text
    // "Password=" would also match inside "BPassword=".
    EXPECT_FALSE(text.contains(u("|Password="))) << text.toStdString();
    EXPECT_EQ(Load(saved)->FilePassword(u("Chranena")), u("Kl1c-tajny"));
}

TEST_F(RasLayerCfg, AFileNotInUseKeepsItsKeysWhenSaved)
{
    AddFile(Store, u("Mapa"), false);
    // A value other than the default is needed here: if saving dropped the keys of an unused file,
    // contrast would come back as 0 instead of 20.
    Store->WriteInteger(Section + u("\\File-Mapa"), u("Contrast"), 20);
    const TLayerRasCfgPtr cfg = Load(Store);
    const IMapCfgStoragePtr saved = TMapCfgStorage::Create();
    cfg->SaveConfiguration(saved, Section);
    const TLayerRasCfgPtr back = Load(saved);
    ASSERT_EQ(back->GetFileCount(), 1);
    EXPECT_FALSE(back->GetFileUse(0));
    EXPECT_EQ(back->GetFileCfg(0)->GetContrast(), 20);
}

// Use holds one flag per file, added as A, B, C and D in turn. Stored is the order set for window
// 1, Deleted names files removed after that, and Order is the result as file indices.
struct TOrderCase
{
    const char* Name;
    QList<bool> Use;
    TIntegerDynArray Stored;
    QStringList Deleted;
    TIntegerDynArray Order;
};

class RasWindowOrder : public RasLayerCfg, public testing::WithParamInterface<TOrderCase>
{
};

TEST_P(RasWindowOrder, StoredOrderFilesInUseThenTheRest)
{
    const TOrderCase& c = GetParam();
    const TLayerRasCfgPtr cfg = Load(Store);
    const QStringList names{u("A"), u("B"), u("C"), u("D")};
    // Files are added in list order to an empty configuration, so index i is names[i]. A case can
    // have at most four files.
    for (int i = 0; i < c.Use.size(); ++i)
        cfg->FileAdd(c.Use[i], names[i], QString());
    // The order is set before the deletions, so the deletion case shows how positions stored
    // earlier are read against the shortened list.
    cfg->SetWindowFileOrder(1, c.Stored);
    for (const QString& name : c.Deleted)
        cfg->FileDelete(name);
    EXPECT_EQ(cfg->GetWindowFileOrder(1), c.Order);
    // Window 0 never gets an order of its own, so it must list the files in use by rising index.
    // The expected list is computed after the deletions, from the files that remain.
    EXPECT_EQ(cfg->GetWindowFileOrder(0), [&] {
        TIntegerDynArray all;
        for (int i = 0; i < cfg->GetFileCount(); ++i)
            if (cfg->GetFileUse(i))
                all << i;
        return all;
    }());
}

// Reading walks the stored positions, skips those that are negative, repeated, past the end or not
// in use, then appends the remaining files in use. For {2, 0, 7} that gives 2, 0, then the missing
// 1. Deleting does not renumber the stored positions: in {3, 1, 0} the 3 is skipped, 1 now means
// C, 0 is still A, and D follows as 2.
INSTANTIATE_TEST_SUITE_P(
    Orders, RasWindowOrder,
    testing::Values(TOrderCase{"stored_2_0_7", {true, true, true}, {2, 0, 7}, {}, {2, 0, 1}},
                    TOrderCase{"repeated_and_negative", {true, true, true}, {1, 1, -1, 0}, {}, {1, 0, 2}},
                    TOrderCase{"not_in_use_left_out", {true, false, true}, {1, 2}, {}, {2, 0}},
                    TOrderCase{"none_in_use", {false, false}, {0, 1}, {}, {}},
                    // After B goes, C and D move to 1 and 2; position 3 is gone.
                    TOrderCase{"after_delete", {true, true, true, true}, {3, 1, 0}, {u("b")}, {1, 0, 2}}),
    CaseName<TOrderCase>);

TEST_F(RasLayerCfg, DeletingAnUnknownFileChangesNothing)
{
    const TLayerRasCfgPtr cfg = Load(Store);
    cfg->FileAdd(true, u("A"), QString());
    cfg->FileDelete(u("Zadny"));
    EXPECT_EQ(cfg->GetFileCount(), 1);
    // The name is matched without regard to case, as it is when the order case deletes "b" to
    // remove B.
    EXPECT_TRUE(cfg->FileExists(u("a")));
}

TEST_F(RasLayerCfg, TheLayerPageAndOnePagePerFileInUse)
{
    AddFile(Store, u("Ortofoto"), true);
    AddFile(Store, u("Mapa"), false);
    const TLayerRasCfgPtr cfg = Load(Store);
    const auto reg = std::make_shared<TCfgRegRecorder>();
    reg->FCfg = Store;
    cfg->RegisterConfiguration(reg, Section, u("Vrstvy\\Rastrové snímky"));
    const TRegisterFrames frames = reg->GetRegFrames();
    // One page for the layer and one for Ortofoto. Mapa is not in use and gets none.
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].Section, Section);
    EXPECT_EQ(frames[0].Caption, u("Rastrové snímky"));
    // The second row is compared with itself, so this check fixes the number of rows and the text
    // of the other two. The beginning of the second row is checked on its own just below.
    EXPECT_EQ(RecordPage(frames[0]),
              (QStringList{u("WindowCheck 0,0 | Draw | Zobrazovat |  | false"),
                           RecordPage(frames[0]).value(1),
                           u("Radio 2,0 | Quality | Typ zobrazení |  | rychlé/normální/kvalitní | 1")}));
    EXPECT_TRUE(RecordPage(frames[0]).value(1).startsWith(u("ScaleRange 1,0 | ScaleRange | Zobrazovat v rozsahu")));
    // The page's section is the same subsection that AddFile writes, so the page edits the keys
    // the file is loaded from.
    EXPECT_EQ(frames[1].Section, Section + u("\\File-Ortofoto"));
    EXPECT_EQ(frames[1].Description, u("Vrstvy\\Rastrové snímky\\Soubor Ortofoto"));
    EXPECT_EQ(frames[1].Caption, u("Rastrové snímky"));
    EXPECT_EQ(RecordPage(frames[1]).size(), 8);
}

class RasLayerTree : public RasLayerCfg
{
protected:
    // Lets the configuration add its branch below a new root and returns the first item, or null
    // if nothing was added, so the caller must check it.
    IldItemPtr Build(const TLayerRasCfgPtr& Cfg)
    {
        Root = TldItem::CreateRoot();
        Cfg->WDADefine(Root);
        return Root->ItemCount() > 0 ? Root->Items(0) : nullptr;
    }
    // Kept in the fixture so that the root lives on after Build returns one of its children.
    IldItemPtr Root;
};

TEST_F(RasLayerTree, TheLayerItemAndTheFilesInUse)
{
    const TLayerRasCfgPtr cfg = Load(Store);
    cfg->FileAdd(true, u("A"), QString());
    cfg->FileAdd(false, u("B"), QString());
    cfg->FileAdd(true, u("C"), QString());
    const IldItemPtr layer = Build(cfg);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->Name(), u("Layer"));
    EXPECT_EQ(layer->Tag().toString(), u("RAS"));
    EXPECT_EQ(layer->Text(), u("Rastrové snímky"));
    EXPECT_TRUE(layer->TextStyle().Contains(fsBold));
    EXPECT_TRUE(layer->DrawVisible());
    EXPECT_FALSE(layer->IdentVisible());
    EXPECT_EQ(layer->CfgFrame(), Section);
    ASSERT_EQ(layer->ItemCount(), 2);
    // B is not in use and has no item, so C is the second item of the branch while its file index
    // stays 2. Code that starts from an item must therefore go through ItemFileIndex and not use
    // the item's position.
    const IldItemPtr c = layer->Items(1);
    EXPECT_EQ(c->Name(), u("File"));
    EXPECT_EQ(c->Tag().toString(), u("C"));
    EXPECT_EQ(c->Text(), u("C"));
    EXPECT_EQ(c->CfgFrame(), Section + u("\\file-C"));
    EXPECT_EQ(cfg->ItemFileIndex(c), 2);
    // The layer's own item stands for no file, which -1 reports.
    EXPECT_EQ(cfg->ItemFileIndex(layer), -1);

    // Draw flags of the layer and of a file, other actions ignored.
    layer->OnSaveValue()(atDraw, layer, 2, true);
    EXPECT_TRUE(cfg->GetDraw(2));
    EXPECT_TRUE(layer->OnLoadValue()(atDraw, layer, 2));
    c->OnSaveValue()(atDraw, c, 3, false);
    EXPECT_FALSE(cfg->GetFileCfg(2)->GetDraw(3));
    EXPECT_FALSE(c->OnLoadValue()(atDraw, c, 3));
    EXPECT_TRUE(c->OnLoadValue()(atDraw, c, 0));
    // Window 0 of this file is drawn, so false here shows that the draw flag is not returned for
    // another action.
    EXPECT_FALSE(c->OnLoadValue()(atIdent, c, 0));
    c->OnSaveValue()(atIdent, c, 0, false);
    // The save with atIdent and false just before must leave the draw flag on.
    EXPECT_TRUE(cfg->GetFileCfg(2)->GetDraw(0));

    // Orders by table name; unknown names become -1.
    cfg->SetWindowFileOrder(0, {2, 0});
    EXPECT_EQ(layer->OnLoadOrder()(layer, 0), (TWdaOrder{u("C"), u("A")}));
    // "c" finds C at 2, "X" finds nothing and becomes -1, and "A" gives 0. The -1 is skipped when
    // the order is read, which leaves {2, 0}.
    layer->OnSaveOrder()(layer, 1, TWdaOrder{u("c"), u("X"), u("A")});
    EXPECT_EQ(cfg->GetWindowFileOrder(1), (TIntegerDynArray{2, 0}));
    cfg->SetFileUse(1, true);
    // The order is completed when it is read, not when it is saved: B, put into use afterwards,
    // appears at the end without a new save.
    EXPECT_EQ(cfg->GetWindowFileOrder(1), (TIntegerDynArray{2, 0, 1}));
}

} // namespace rascfgtest
