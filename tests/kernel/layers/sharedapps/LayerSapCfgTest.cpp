// The configuration of the shared-application-files layer over graphic
// files of a real store: the file list, the stored form with its
// enciphered passwords, the window orders, the pages and the layer's
// branch of the layer display tree.
#include "../LayerGrfFixture.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/sharedapps/LayerSapCfg.h"
#include "support/CfgRegRecorder.h"

namespace layersapcfgtest {

using namespace grftest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const QString Section = QStringLiteral("Layers\\SAP");

class LayerSapCfg : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        MakeFile(u("A"), {{1, u("Silnice")},
                          {2, u("Doprava\\Most\\Lávka")},
                          {3, u("doprava\\Most\\Pilíř")},
                          {4, u("Doprava\\Tunel")}});
        MakeFile(u("B"), {{5, u("Budovy")}});
        MakeFile(u("NOLEVELS"), {});
        TIdaError error;
        const IGrfFilePtr locked = TGrfFile::Open(Db, u("LOCKED"), u("tajné"), true, error);
        ASSERT_TRUE(locked) << IdaErrorToStr(error).toStdString();
        locked->Close();
        Sap = TLayerConfig::Create<TLayerSapCfg>();
    }
    void TearDown() override
    {
        Sap.reset();
        LayerGrfFixture::TearDown();
    }
    IldItemPtr Define()
    {
        Root = TldItem::CreateRoot();
        Sap->WDADefine(Root);
        return Root->ItemCount() ? Root->Items(0) : nullptr;
    }
    static IldItemPtr Child(const IldItemPtr& Parent, const char* Name)
    {
        for (int i = 0; Parent && i < Parent->ItemCount(); ++i)
            if (Parent->Items(i)->Name() == QString::fromLatin1(Name))
                return Parent->Items(i);
        return nullptr;
    }
    static QStringList Texts(const IldItemPtr& Item)
    {
        QStringList r;
        for (int i = 0; i < Item->ItemCount(); ++i)
            r << Item->Items(i)->Text();
        return r;
    }
    static QStringList Names(const IldItemPtr& Item)
    {
        QStringList r;
        for (int i = 0; i < Item->ItemCount(); ++i)
            r << Item->Items(i)->Name();
        return r;
    }
    // Whether a file of that password opens.
    bool Opens(const QString& Table, const QString& Password)
    {
        TIdaError error;
        const IGrfFilePtr f = TGrfFile::PublicOpen(ltSap, Db, Table, Password, error);
        if (f)
            f->Close();
        return bool(f);
    }

    TLayerSapCfgPtr Sap;
    IldItemPtr Root;
};

TEST_F(LayerSapCfg, AnEmptyStorageGivesTheDefaults)
{
    Sap->LoadConfiguration(TMapCfgStorage::Create(), Section);
    EXPECT_EQ(Sap->GetScaleRange().Min, 0);
    EXPECT_EQ(Sap->GetScaleRange().Max, 20000);
    for (TWinID w = 0; w < WinIDCount; ++w) {
        EXPECT_TRUE(Sap->GetDraw(w));
        EXPECT_TRUE(Sap->GetIdent(w));
        EXPECT_TRUE(Sap->GetWindowFileOrder(w).isEmpty());
    }
    EXPECT_EQ(Sap->GetRenderQuality(), lrqCommon);
    EXPECT_EQ(Sap->GetFilesCount(), 0);
    EXPECT_EQ(Sap->GetFileReadCache(-1), nullptr);
    const IldItemPtr layer = Define();
    ASSERT_EQ(Root->ItemCount(), 1);
    EXPECT_EQ(layer->Name(), u("Layer"));
    EXPECT_EQ(layer->Text(), u("Sdílené aplikace"));
    EXPECT_EQ(layer->Tag().toString(), u("SAP"));
    EXPECT_EQ(layer->ItemCount(), 0);
}

TEST_F(LayerSapCfg, TwelveFilesComeBackAtTheirPositionsWithTheirSettings)
{
    for (int i = 0; i < 12; ++i)
        Sap->FileAdd(i % 4 != 1, Db, u("T%1").arg(i), i % 2 ? u("heslo%1").arg(i) : QString());
    Sap->GetFileCfg(10)->SetVerticesDraw(3, true);
    Sap->GetFileCfg(2)->SetVerticesDraw(3, false);
    Sap->SetWindowFileOrder(1, {11, 10, 2});
    Sap->SetScaleRange({100, 5000});
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    Sap->SaveConfiguration(store, Section);

    const TLayerSapCfgPtr back = TLayerConfig::Create<TLayerSapCfg>();
    back->LoadConfiguration(store, Section);
    ASSERT_EQ(back->GetFilesCount(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back->GetFileCfg(i)->GetTableName(), u("T%1").arg(i));
        EXPECT_EQ(back->GetFileCfg(i)->GetDatabaseName(), Db);
        EXPECT_EQ(back->GetFileUse(i), i % 4 != 1);
        EXPECT_EQ(back->GetFileCfg(i)->GetPassword(), i % 2 ? u("heslo%1").arg(i) : QString());
        EXPECT_EQ(back->GetFileCfg(i)->GetStyleTableName(), u("Styles"));
    }
    EXPECT_TRUE(back->GetFileCfg(10)->GetVerticesDraw(3));
    EXPECT_FALSE(back->GetFileCfg(2)->GetVerticesDraw(3));
    EXPECT_EQ(back->GetScaleRange().Min, 100);
    const TIntegerDynArray order = back->GetWindowFileOrder(1);
    ASSERT_GE(order.size(), 3);
    EXPECT_EQ(back->GetFileCfg(order[0])->GetTableName(), u("T11"));
    EXPECT_EQ(back->GetFileCfg(order[1])->GetTableName(), u("T10"));
    EXPECT_EQ(back->GetFileCfg(order[2])->GetTableName(), u("T2"));

    // A file removed before the next save does not come back.
    back->FileDelete(11);
    const IMapCfgStoragePtr again = TMapCfgStorage::Create();
    back->SaveConfiguration(again, Section);
    const TLayerSapCfgPtr third = TLayerConfig::Create<TLayerSapCfg>();
    third->LoadConfiguration(again, Section);
    EXPECT_EQ(third->GetFilesCount(), 11);
    EXPECT_EQ(third->GetFileIndex(Db, u("T11")), -1);
}

TEST_F(LayerSapCfg, ThePasswordIsStoredEncipheredForOneUserDatabaseAndTable)
{
    Sap->FileAdd(true, Db, u("LOCKED"), u("tajné"));
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    Sap->SaveConfiguration(store, Section);
    const QString sub = Section + u("\\File-0");
    const QString stored = store->ReadString(sub, u("BPassword"), QString());
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, u("tajné"));
    EXPECT_FALSE(stored.contains(u("tajné")));
    EXPECT_EQ(TLayerSapCfg::DecipherPassword(Db, u("LOCKED"), u("NOVAK"), stored), u("tajné"));
    EXPECT_NE(TLayerSapCfg::DecipherPassword(Db, u("LOCKED"), u("DVORAK"), stored), u("tajné"));
    EXPECT_NE(TLayerSapCfg::DecipherPassword(u("Jiná"), u("LOCKED"), u("NOVAK"), stored), u("tajné"));
    EXPECT_NE(TLayerSapCfg::DecipherPassword(Db, u("OTHER"), u("NOVAK"), stored), u("tajné"));
    for (const QString& key : {u("Password"), u("DatabaseName"), u("TableName"), u("Use")})
        EXPECT_NE(store->ReadString(sub, key, QString()), u("tajné")) << key.toStdString();

    const TLayerSapCfgPtr same = TLayerConfig::Create<TLayerSapCfg>();
    same->LoadConfiguration(store, Section);
    EXPECT_EQ(same->GetFileCfg(0)->GetPassword(), u("tajné"));
    EXPECT_TRUE(Opens(u("LOCKED"), same->GetFileCfg(0)->GetPassword()));

    Admin->Name = u("DVORAK");
    const TLayerSapCfgPtr other = TLayerConfig::Create<TLayerSapCfg>();
    other->LoadConfiguration(store, Section);
    EXPECT_FALSE(Opens(u("LOCKED"), other->GetFileCfg(0)->GetPassword()));
}

// A stored window order and the use of three files against the order the
// window draws.
struct TOrderCase
{
    const char* Name;
    TIntegerDynArray Stored;
    std::array<bool, 3> Use;
    TIntegerDynArray Expected;
};

void PrintTo(const TOrderCase& c, std::ostream* os) { *os << c.Name; }

class LayerSapOrders : public LayerSapCfg, public ::testing::WithParamInterface<TOrderCase>
{
};

TEST_P(LayerSapOrders, TheWindowOrderHoldsEveryUsedFileOnce)
{
    const TOrderCase& c = GetParam();
    for (int i = 0; i < 3; ++i)
        Sap->FileAdd(c.Use[size_t(i)], Db, u("F%1").arg(i), QString());
    Sap->SetWindowFileOrder(2, c.Stored);
    EXPECT_EQ(Sap->GetWindowFileOrder(2), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayerSapOrders,
    ::testing::Values(TOrderCase{"StaleAndUnusedDropped", {2, 0, 0, 7}, {true, false, true}, {2, 0}},
                      TOrderCase{"MissingAppended", {2, 0, 0, 7}, {true, true, true}, {2, 0, 1}},
                      TOrderCase{"EmptyStoredListOrder", {}, {true, true, true}, {0, 1, 2}},
                      TOrderCase{"NegativeDropped", {-1, 1}, {true, true, false}, {1, 0}},
                      TOrderCase{"NoneInUse", {0, 1, 2}, {false, false, false}, {}}),
    [](const ::testing::TestParamInfo<TOrderCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerSapCfg, SwitchingAFileOffAndOnMovesItOutOfTheOrdersAndPagesAndBackAtTheEnd)
{
    Sap->FileAdd(true, Db, u("A"), QString());
    Sap->FileAdd(true, Db, u("B"), QString());
    Sap->FileAdd(true, Db, u("NOLEVELS"), QString());
    Sap->SetWindowFileOrder(0, {0, 1, 2});
    Sap->SetFileUse(0, false);
    EXPECT_EQ(Sap->GetUsedFilesCount(), 2);
    for (TWinID w = 0; w < WinIDCount; ++w)
        EXPECT_FALSE(Sap->GetWindowFileOrder(w).contains(0)) << int(w);
    auto reg = std::make_shared<TCfgRegRecorder>();
    Sap->RegisterConfiguration(reg, Section, u("Mapové vrstvy\\Sdílené aplikace"));
    for (const TRegisterFrame& f : reg->GetRegFrames())
        EXPECT_FALSE(f.Description.contains(u("Soubor A"))) << f.Description.toStdString();
    Sap->SetFileUse(0, true);
    EXPECT_EQ(Sap->GetWindowFileOrder(0), TIntegerDynArray({0, 1, 2}));
    Sap->SetWindowFileOrder(3, {2, 1});
    EXPECT_EQ(Sap->GetWindowFileOrder(3), TIntegerDynArray({2, 1, 0}));
}

TEST_F(LayerSapCfg, FilesAreFoundWithoutRegardToCaseAddedBoundAndDeleted)
{
    Sap->FileAdd(false, Db, u("A"), QString());
    Sap->FileAdd(true, Db, u("B"), QString());
    Sap->FileAdd(true, u("Jiná"), u("A"), QString());
    EXPECT_EQ(Sap->GetFileIndex(Db.toLower(), u("b")), 1);
    EXPECT_EQ(Sap->GetFileIndex(u("JINÁ"), u("a")), 2);
    EXPECT_EQ(Sap->GetFileIndex(Db, u("X")), -1);
    // A file added in use is bound to its levels; one not in use is not,
    // until it is switched on.
    EXPECT_EQ(Sap->GetFileCfg(1)->GetCfg().Levels.size(), 1);
    EXPECT_TRUE(Sap->GetFileCfg(0)->GetCfg().Levels.isEmpty());
    Sap->SetFileUse(0, true);
    // Four levels and the groups "Doprava" and "Doprava\Most".
    EXPECT_EQ(Sap->GetFileCfg(0)->GetCfg().Levels.size(), 6);
    ASSERT_TRUE(Sap->GetFileReadCache(1));
    EXPECT_TRUE(Sap->GetFileReadCache(1)->GetTableExists());
    Sap->FileDelete(0);
    ASSERT_EQ(Sap->GetFilesCount(), 2);
    EXPECT_EQ(Sap->GetFileCfg(0)->GetTableName(), u("B"));
    EXPECT_EQ(Sap->GetFileCfg(1)->GetDatabaseName(), u("Jiná"));
    Sap->FileClear();
    EXPECT_EQ(Sap->GetFilesCount(), 0);
}

TEST_F(LayerSapCfg, TheUniversalPageAndThePagesOfTheFilesInUse)
{
    Sap->FileAdd(true, Db, u("A"), QString());
    Sap->FileAdd(false, Db, u("B"), QString());
    auto reg = std::make_shared<TCfgRegRecorder>();
    Sap->RegisterConfiguration(reg, Section, u("Mapové vrstvy\\Sdílené aplikace"));
    const TRegisterFrame* layer = reg->Find(Section);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Caption, u("Sdílené aplikace"));
    bool aPages = false;
    for (const TRegisterFrame& f : reg->GetRegFrames()) {
        if (f.Section.startsWith(Section + u("\\File-0")))
            aPages |= f.Description.startsWith(u("Mapové vrstvy\\Sdílené aplikace\\Soubor A"));
        EXPECT_FALSE(f.Section.startsWith(Section + u("\\File-1"))) << f.Section.toStdString();
    }
    EXPECT_TRUE(aPages);
    TCfgRecordingFrame page;
    layer->OnActivate(page);
    EXPECT_EQ(page.Lines,
              QStringList({u("WindowCheck 0,0 | Draw | Kreslení |  | true"),
                           u("WindowCheck 0,1 | Ident | Identifikace |  | true"),
                           u("ScaleRange 1,0 | ScaleRange | Zobrazovat v rozsahu |  | ") +
                               ScaleRangeToStr(TMapScaleRange{0, 20000}),
                           u("Combo 2,0 | RenderQuality | Kvalita kresby |  | společná/standardní/vysoká | w80 | 0")}));
}

TEST_F(LayerSapCfg, TheDisplayTreeShowsOpenErrorsMissingLevelsAndNestedGroups)
{
    Sap->FileAdd(true, Db, u("A"), QString());
    Sap->FileAdd(false, Db, u("B"), QString());
    Sap->FileAdd(true, Db, u("LOCKED"), u("špatné"));
    Sap->FileAdd(true, Db, u("NOLEVELS"), QString());
    const IldItemPtr layer = Define();
    ASSERT_TRUE(layer);
    EXPECT_EQ(Texts(layer), QStringList({u("A"), u("LOCKED"), u("NOLEVELS")}));
    const IldItemPtr locked = layer->Items(1);
    EXPECT_EQ(locked->Tag().toString(), Db + u("\\LOCKED"));
    EXPECT_EQ(locked->StaticText(), IdaErrorMessage(idaTblInvalidPassword));
    EXPECT_EQ(locked->StaticTextColor(), 0xFFFF0000u);
    EXPECT_EQ(locked->ItemCount(), 0);
    const IldItemPtr nolevels = layer->Items(2);
    EXPECT_EQ(nolevels->StaticText(), u("chybí vrstvy!"));
    EXPECT_EQ(nolevels->StaticTextColor(), 0xFFFF0000u);
    EXPECT_EQ(nolevels->ItemCount(), 0);

    const IldItemPtr a = layer->Items(0);
    EXPECT_TRUE(a->StaticText().isEmpty());
    // No style table: neither themes item.
    EXPECT_EQ(Names(a), QStringList({u("Vertices"), u("Labels"), u("Levels"), u("Kinds")}));
    for (const char* container : {"Labels", "Levels"}) {
        SCOPED_TRACE(container);
        const IldItemPtr c = Child(a, container);
        // "doprava" reuses the group of "Doprava".
        EXPECT_EQ(Texts(c), QStringList({u("1 Silnice"), u("Doprava")}));
        const IldItemPtr doprava = c->Items(1);
        // Levels come sorted by group: the one of "Doprava" before those of "Doprava\Most".
        EXPECT_EQ(Texts(doprava), QStringList({u("4 Tunel"), u("Most")}));
        EXPECT_GT(doprava->Tag().toInt(), 100000);
        EXPECT_GT(doprava->Items(1)->Tag().toInt(), 100000);
        EXPECT_NE(doprava->Items(1)->Tag(), doprava->Tag());
        EXPECT_EQ(Texts(doprava->Items(1)), QStringList({u("2 Lávka"), u("3 Pilíř")}));
    }
    EXPECT_EQ(Child(Child(a, "Levels"), "Groupe")->Name(), u("Groupe"));
    EXPECT_EQ(Child(Child(a, "Labels"), "LabelGroupe")->Name(), u("LabelGroupe"));
    EXPECT_EQ(Texts(Child(a, "Kinds")),
              QStringList({u("Bod"), u("Linie"), u("Plocha"), u("Text"), u("Elipsa"), u("Kóta"), u("Obrázek"),
                           u("Skupina"), u("Oblouk")}));
}

TEST_F(LayerSapCfg, ThemesAppearOnlyWhereTheStyleTableHoldsMoreThanOne)
{
    // The style table of the database: two label themes, and only the
    // theme every style-themes definition holds.
    const IGrfFilePtr styles = OpenFile(u("Styles"));
    ASSERT_TRUE(styles);
    auto labels = NewMapObject<TObjLabelThemes>();
    labels->AddTheme(2, u("Popisy ulic"));
    labels->AddTheme(6, u("Čísla domů"));
    ASSERT_TRUE(styles->ObjectInsert(labels, false));
    styles->Close();
    Sap->FileAdd(true, Db, u("A"), QString());
    const IldItemPtr a = Define()->Items(0);
    EXPECT_EQ(Names(a), QStringList({u("Vertices"), u("LabelThemes"), u("Labels"), u("Levels"), u("Kinds")}));
    const IldItemPtr themes = Child(a, "LabelThemes");
    EXPECT_EQ(themes->Text(), u("Témata popisek"));
    ASSERT_GE(themes->ItemCount(), 2);
    EXPECT_TRUE(Texts(themes).contains(u("6 Čísla domů")));
    const IldItemPtr six = themes->Items(int(Texts(themes).indexOf(u("6 Čísla domů"))));
    EXPECT_EQ(six->Name(), u("LabelTheme"));
    EXPECT_EQ(six->Tag().toInt(), 6);
    Sap->WDASaveValue(atActive, six, 0, false);
    EXPECT_EQ(Sap->GetFileCfg(0)->GetActiveLabelTheme(), 6);
    EXPECT_TRUE(Sap->WDALoadValue(atActive, six, 3));
}

TEST_F(LayerSapCfg, TheDrawingConfigurationTakesTheAttachedFilesThemesAndAFreshStylesObject)
{
    Sap->FileAdd(true, Db, u("A"), QString());
    Sap->GetFileCfg(0)->SetActiveLabelTheme(6);
    TGrfDrawCfg cfg;
    const TIdaFullName a = MakeIdaFullName(Db, u("a"), QString());
    Sap->GetDrawCfg(QString(), a, cfg);
    EXPECT_EQ(cfg.Table.TableName, u("a"));
    EXPECT_EQ(cfg.LabelTheme, 6);
    ASSERT_TRUE(cfg.Styles);
    EXPECT_EQ(cfg.Styles->GetTable().DatabaseName, Db);
    EXPECT_EQ(cfg.Styles->GetTable().TableName, u("Styles"));
    EXPECT_EQ(cfg.Styles->GetStyleCount(), 0);
    // Each call gets its own styles object.
    TGrfDrawCfg again;
    Sap->GetDrawCfg(QString(), a, again);
    EXPECT_NE(again.Styles, cfg.Styles);
    // A table that is not attached gets theme 0.
    TGrfDrawCfg other;
    Sap->GetDrawCfg(QString(), MakeIdaFullName(Db, u("B"), QString()), other);
    EXPECT_EQ(other.LabelTheme, 0);
    EXPECT_EQ(other.StyleTheme, 0);
}

TEST_F(LayerSapCfg, ValuesOfTheTreeReachTheLayerAndTheFile)
{
    Sap->FileAdd(true, Db, u("A"), QString());
    const IldItemPtr layer = Define();
    const IldItemPtr a = layer->Items(0);
    IGrfFileCfg& f = *Sap->GetFileCfg(0);
    Sap->WDASaveValue(atDraw, layer, 1, false);
    EXPECT_FALSE(Sap->GetDraw(1));
    EXPECT_FALSE(Sap->WDALoadValue(atDraw, layer, 1));
    EXPECT_TRUE(Sap->WDALoadValue(atDraw, layer, 0));
    Sap->WDASaveValue(atIdent, a, 2, false);
    EXPECT_FALSE(f.GetIdent(2));
    EXPECT_FALSE(Sap->WDALoadValue(atActive, a, 2));
    const IldItemPtr vertices = Child(a, "Vertices");
    Sap->WDASaveValue(atDraw, vertices, 0, !f.GetVerticesDraw(0));
    EXPECT_EQ(Sap->WDALoadValue(atDraw, vertices, 0), f.GetVerticesDraw(0));
    const IldItemPtr labels = Child(a, "Labels");
    Sap->WDASaveValue(atDraw, labels, 0, false);
    EXPECT_FALSE(f.GetLabelDraw(0));
    const IldItemPtr silnice = Child(Child(a, "Levels"), "Level");
    Sap->WDASaveValue(atIdent, silnice, 3, false);
    EXPECT_FALSE(f.GetGroupeCfg(1, 3, lcIdent));
    EXPECT_FALSE(Sap->WDALoadValue(atIdent, silnice, 3));
    const IldItemPtr label = Child(labels, "Label");
    Sap->WDASaveValue(atDraw, label, 3, false);
    EXPECT_FALSE(f.GetGroupeCfg(1, 3, lcLabelDraw));
    const IldItemPtr plocha = Child(a, "Kinds")->Items(2);
    Sap->WDASaveValue(atDraw, plocha, 1, false);
    EXPECT_FALSE(f.GetKindDraw(3, 1));
    EXPECT_FALSE(Sap->WDALoadValue(atDraw, plocha, 1));
    // The active mark is not offered on levels or kinds: it reads false.
    EXPECT_FALSE(Sap->WDALoadValue(atActive, plocha, 1));
}

TEST_F(LayerSapCfg, SavingTheLayerOrderKeepsEachFileInUseOnce)
{
    Sap->FileAdd(true, Db, u("A"), QString());
    Sap->FileAdd(true, Db, u("B"), QString());
    const IldItemPtr layer = Define();
    Sap->WDASaveOrder(layer, 0, TWdaOrder{QString(Db.toLower() + u("\\b")), u("Jinde\\X"), QString(Db + u("\\A"))});
    Sap->WDASaveOrder(layer, 1, TWdaOrder());
    EXPECT_EQ(Sap->GetWindowFileOrder(0), TIntegerDynArray({1, 0}));
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    Sap->SaveConfiguration(store, Section);
    EXPECT_EQ(store->ReadLongintArray(Section, u("FileOrder0"), {}), TIntegerDynArray({1, -1, 0}));
    const TWdaOrder loaded = Sap->WDALoadOrder(layer, 0);
    EXPECT_EQ(loaded, TWdaOrder({QString(Db + u("\\B")), QString(Db + u("\\A"))}));
}

TEST_F(LayerSapCfg, SavingALevelOrderCollectsTheTreeFromTheTopmostGroup)
{
    Sap->FileAdd(true, Db, u("A"), QString());
    const IldItemPtr a = Define()->Items(0);
    const IldItemPtr levels = Child(a, "Levels");
    const IldItemPtr doprava = levels->Items(1);
    const IldItemPtr most = doprava->Items(1);
    ASSERT_EQ(most->Text(), u("Most"));
    const IGrfFileCfgPtr f = Sap->GetFileCfg(0);
    // The new list asks for 3 before 2; what is stored is the tree's order.
    Sap->WDASaveOrder(most, 0, TWdaOrder{3, 2});
    const TIntegerDynArray order = f->GetLevelOrder(0);
    ASSERT_TRUE(order.contains(2) && order.contains(3));
    EXPECT_LT(order.indexOf(2), order.indexOf(3));
    EXPECT_LT(order.indexOf(most->Tag().toInt()), order.indexOf(2));
    EXPECT_LT(order.indexOf(4), order.indexOf(most->Tag().toInt()));
}

} // namespace

} // namespace layersapcfgtest
