// The configuration of the reference layer over reference files of a real
// store: the stored form with its enciphered passwords, the window orders,
// the file list and the layer display tree.
#include "RefFixture.h"

#include "kernel/base/StoredPassword.h"
#include "kernel/display/LayerDisplayItem.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFileCfg.h"

namespace layerrefcfgtest {

using namespace reftest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Each file has a sub-section below this one, named File- and its table name, as Store and Sub
// build it.
const QString Section = QStringLiteral("Layers\\REF");

// Flattens the whole store into text, so that one search can show whether a password stands
// readable under any key.
QStringList storedLines(const IMapCfgStoragePtr& Store)
{
    QStringList lines;
    Store->GetStrings(lines);
    return lines;
}

class LayerRefCfg : public RefFixture
{
public:
    // Makes three tables without listing any of them in Cfg; each test adds or loads the ones it
    // needs. Only plan has a password, so binding or reading it depends on the right one being
    // given.
    void SetUp() override
    {
        RefFixture::SetUp();
        MakeFile(QStringLiteral("plan"), {{1, u("Silnice")}}, u("tajné"));
        MakeFile(QStringLiteral("mosty"), {{7, u("Mosty")}});
        MakeFile(QStringLiteral("budovy"), {{3, u("Budovy")}});
    }
    // Builds a section as it would be found stored, with nothing but the Use switch for each file.
    // Tests add the password keys themselves.
    IMapCfgStoragePtr Store(const QList<std::pair<const char*, bool>>& Files)
    {
        const IMapCfgStoragePtr store = TMapCfgStorage::Create();
        for (const auto& [table, use] : Files)
            store->WriteBoolean(Section + QStringLiteral("\\File-") + QString::fromLatin1(table), QStringLiteral("Use"),
                                use);
        return store;
    }
    QString Sub(const char* Table) const { return Section + QStringLiteral("\\File-") + QString::fromLatin1(Table); }
};

TEST_F(LayerRefCfg, ANewConfigurationHoldsNothingUntilItLoads)
{
    EXPECT_EQ(Cfg->GetFileCount(), 0);
    // Before a load every window reads as switched off and the scale range is 0 to 0. Loading even
    // an empty section turns the switches on and gives the range its upper limit of 20000.
    for (TWinID w = 0; w < WinIDCount; ++w) {
        EXPECT_FALSE(Cfg->GetDraw(w));
        EXPECT_FALSE(Cfg->GetIdent(w));
    }
    EXPECT_EQ(Cfg->GetScaleRange().Min, 0);
    EXPECT_EQ(Cfg->GetScaleRange().Max, 0);
    EXPECT_EQ(Cfg->GetRenderQuality(), lrqCommon);
    EXPECT_EQ(Cfg->GetCfgSection(), Section);
    // An empty section gives the defaults.
    Cfg->LoadConfiguration(TMapCfgStorage::Create(), Section);
    EXPECT_TRUE(Cfg->GetDraw(2));
    EXPECT_TRUE(Cfg->GetIdent(3));
    EXPECT_EQ(Cfg->GetScaleRange().Max, 20000);
}

TEST_F(LayerRefCfg, ARoundTripKeepsTheFilesOrdersAndSwitchesWithTheirKeysAndNoPlainPassword)
{
    Cfg->LoadConfiguration(TMapCfgStorage::Create(), Section);
    Cfg->FileAdd(true, QStringLiteral("plan"), u("tajné"));
    Cfg->FileAdd(false, QStringLiteral("mosty"), QString());
    Cfg->FileAdd(true, QStringLiteral("budovy"), QString());
    // Orders hold positions in the file list, not names: {2, 0} is budovy, then plan. The order of
    // window 3 includes mosty, index 1, although that file is hidden, and it must still survive
    // the round trip.
    Cfg->SetWindowFileOrder(0, {2, 0});
    Cfg->SetWindowFileOrder(3, {1, 2});
    Cfg->SetScaleRange(TMapScaleRange{500, 10000});
    Cfg->SetDraw(1, false);
    Cfg->SetIdent(2, false);
    const IMapCfgStoragePtr out = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(out, Section);
    // Written after the save, so it replaces whatever quality was stored; the value 2 has to come
    // back as lrqBest below.
    out->WriteByte(Section, QStringLiteral("RenderQuality"), 2);

    const QStringList lines = storedLines(out);
    // Orders were set for windows 0 and 3 alone, yet the keys for 1 and 2 are expected too: saving
    // writes one for each of the four windows.
    for (const char* key : {"ScaleRange", "Draw", "Ident", "FileOrder0", "FileOrder1", "FileOrder2", "FileOrder3",
                            "RenderQuality"})
        EXPECT_TRUE(out->KeyExists(Section, QString::fromLatin1(key))) << key;
    // BPassword is written even for mosty and budovy, which have no password. The plain Password
    // key must not appear for any file.
    for (const char* table : {"plan", "mosty", "budovy"}) {
        EXPECT_TRUE(out->KeyExists(Sub(table), QStringLiteral("Use"))) << table;
        EXPECT_TRUE(out->KeyExists(Sub(table), QStringLiteral("BPassword"))) << table;
        EXPECT_FALSE(out->KeyExists(Sub(table), QStringLiteral("Password"))) << table;
    }
    // The file's own display keys stand in its sub-section.
    QStringList planSection;
    out->GetSection(Sub("plan"), planSection);
    // Use and BPassword already make two keys, so more than two means that the file's display
    // settings were saved here as well.
    EXPECT_GT(planSection.size(), 2);
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(u("tajné")));
    // The cipher is bound to the table name and the user, so both are needed to get the password
    // back.
    EXPECT_EQ(DecipherStoredPassword(u("plan"), u("NOVAK"), out->ReadString(Sub("plan"), QStringLiteral("BPassword"), QString())),
              u("tajné"));

    // A fresh configuration, so that nothing checked below can be left over from Cfg.
    const TLayerRefCfgPtr back = TLayerConfig::Create<TLayerRefCfg>();
    back->LoadConfiguration(out, Section);
    ASSERT_EQ(back->GetFileCount(), 3);
    // Sub-sections come in the store's order; look them up by name.
    const int plan = back->GetFileIndex(QStringLiteral("plan"));
    const int mosty = back->GetFileIndex(QStringLiteral("mosty"));
    ASSERT_GE(plan, 0);
    ASSERT_GE(mosty, 0);
    EXPECT_TRUE(back->GetFileUse(plan));
    EXPECT_FALSE(back->GetFileUse(mosty));
    // The lookup ignores ASCII case: PLAN finds the entry stored as plan.
    EXPECT_EQ(back->FilePassword(QStringLiteral("PLAN")), u("tajné"));
    // The stored order is the raw list. GetWindowFileOrder is the method that drops hidden files
    // and adds those left out.
    EXPECT_EQ(back->GetStoredFileOrder(0), TIntegerDynArray({2, 0}));
    EXPECT_EQ(back->GetStoredFileOrder(3), TIntegerDynArray({1, 2}));
    EXPECT_EQ(back->GetScaleRange().Min, 500);
    EXPECT_EQ(back->GetScaleRange().Max, 10000);
    EXPECT_FALSE(back->GetDraw(1));
    EXPECT_TRUE(back->GetDraw(0));
    EXPECT_FALSE(back->GetIdent(2));
    EXPECT_EQ(back->GetRenderQuality(), lrqBest);
    // The shown file was bound to its levels, the hidden one not.
    EXPECT_EQ(back->GetFileCfg(plan)->GetCfg().Levels.size(), 1);
    EXPECT_TRUE(back->GetFileCfg(mosty)->GetCfg().Levels.isEmpty());
    // Its read handle reaches the table under the password.
    ASSERT_TRUE(back->GetFileReadCache(plan));
    EXPECT_TRUE(back->GetFileReadCache(plan)->GetTableExists());
    // This configuration was made here and has opened a read handle of its own, so the test shuts
    // it down itself.
    back->Deactivate();
}

// One row of the password table. Rows two and three each change one of the two things the cipher
// depends on, the user or the table name, so a failure tells which of them is no longer checked.
struct TPasswordCase
{
    const char* Name;
    const char* Saver;     // the user who stored the password
    const char* StoredAs;  // the table name the sub-section carries
    bool Opens;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const TPasswordCase& c, std::ostream* os) { *os << c.Name; }

class RefPasswords : public LayerRefCfg, public testing::WithParamInterface<TPasswordCase>
{
};

TEST_P(RefPasswords, AStoredPasswordOpensOnlyForTheSameUserAndTable)
{
    const TPasswordCase& c = GetParam();
    // The section as it is stored: the file's table renamed in the store
    // stands under the name the file now has.
    const IMapCfgStoragePtr store = Store({{"plan", true}});
    // The key always stands under plan, but the cipher is made for StoredAs and Saver. With
    // plan2020 or SVOBODA, loading cannot recover the password and the table stays shut.
    store->WriteString(Sub("plan"), QStringLiteral("BPassword"),
                       EncipherStoredPassword(u(c.StoredAs), u(c.Saver), u("tajné")));
    Cfg->LoadConfiguration(store, Section);
    ASSERT_EQ(Cfg->GetFileCount(), 1);
    const IGrfFilePtr file = Cfg->GetFileReadCache(0);
    ASSERT_TRUE(file);
    // The handle itself is not null even with a wrong password. The failure shows as a null data
    // source, and GetOpenResult then gives the reason, so the source is asked for first.
    const IidaDataSourcePtr source = file->GetDataSource();
    if (c.Opens) {
        EXPECT_TRUE(source);
        EXPECT_EQ(Cfg->FilePassword(QStringLiteral("plan")), u("tajné"));
    } else {
        EXPECT_FALSE(source);
        EXPECT_EQ(file->GetOpenResult().Number, idaTblInvalidPassword) << IdaErrorToStr(file->GetOpenResult()).toStdString();
    }
}

// The last argument turns the row name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, RefPasswords,
                         testing::Values(TPasswordCase{"SameUserAndTable", "NOVAK", "plan", true},
                                         TPasswordCase{"AnotherUser", "SVOBODA", "plan", false},
                                         TPasswordCase{"TableRenamedInTheStore", "NOVAK", "plan2020", false}),
                         [](const testing::TestParamInfo<TPasswordCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerRefCfg, APlainPasswordWinsOverTheEncipheredOneAndIsMovedAtOnce)
{
    const IMapCfgStoragePtr store = Store({{"plan", true}});
    store->WriteString(Sub("plan"), QStringLiteral("Password"), u("tajné"));
    // The two keys hold different passwords on purpose, so the result tells which one was read.
    store->WriteString(Sub("plan"), QStringLiteral("BPassword"), EncipherStoredPassword(u("plan"), u("NOVAK"), u("jiné")));
    // Loading also writes: it removes the plain key from the very store it reads, so the store
    // handed in is changed by the call.
    Cfg->LoadConfiguration(store, Section);
    EXPECT_EQ(Cfg->FilePassword(QStringLiteral("plan")), u("tajné"));
    // Read once, it never stays readable in the store.
    EXPECT_FALSE(store->KeyExists(Sub("plan"), QStringLiteral("Password")));
    const IMapCfgStoragePtr out = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(out, Section);
    EXPECT_FALSE(out->KeyExists(Sub("plan"), QStringLiteral("Password")));
    EXPECT_EQ(DecipherStoredPassword(u("plan"), u("NOVAK"), out->ReadString(Sub("plan"), QStringLiteral("BPassword"), QString())),
              u("tajné"));
    // An empty password stays empty.
    Cfg->FileAdd(true, QStringLiteral("mosty"), QString());
    // Saves again into the same store. The default "x" in the read below tells a missing key from
    // one holding an empty string.
    Cfg->SaveConfiguration(out, Section);
    EXPECT_EQ(out->ReadString(Sub("mosty"), QStringLiteral("BPassword"), u("x")), QString());
}

TEST_F(LayerRefCfg, AWindowsOrderIsTheStoredShownFilesOnceThenTheRestInListOrder)
{
    Cfg->LoadConfiguration(TMapCfgStorage::Create(), Section);
    // The second plan is taken as an entry of its own, so the list is plan, mosty, budovy, plan
    // with indices 0 to 3. The last one is then switched off.
    for (const char* t : {"plan", "mosty", "budovy", "plan"})
        Cfg->FileAdd(true, QString::fromLatin1(t), QString());
    Cfg->SetFileUse(3, false);
    // Index 3 is hidden and falls out, 0 stays, and the shown files not mentioned, 1 and 2, follow
    // in list order: {0, 1, 2}.
    Cfg->SetWindowFileOrder(1, {3, 0});
    EXPECT_EQ(Cfg->GetWindowFileOrder(1), TIntegerDynArray({0, 1, 2}));
    // From {2, 9, -1, 2, 1} the first 2 stays, 9 and -1 are out of range, the second 2 is a repeat
    // and 1 stays. File 0 was not mentioned and is added at the end: {2, 1, 0}.
    Cfg->SetWindowFileOrder(2, {2, 9, -1, 2, 1});
    EXPECT_EQ(Cfg->GetWindowFileOrder(2), TIntegerDynArray({2, 1, 0}));
    // Bit 128 of a window number marks something else.
    EXPECT_EQ(Cfg->GetWindowFileOrder(TWinID(128 | 2)), TIntegerDynArray({2, 1, 0}));
    // Windows are numbered 0 to 3 here; a number past them gives an empty order, not the list
    // order.
    EXPECT_TRUE(Cfg->GetWindowFileOrder(4).isEmpty());
    // The setter drops bit 128 as well, so 129 switches window 1.
    Cfg->SetDraw(TWinID(128 | 1), false);
    EXPECT_FALSE(Cfg->GetDraw(1));
}

TEST_F(LayerRefCfg, DeletingTheFirstFileMovesTheOthersDownAndKeepsTheStoredOrders)
{
    Cfg->LoadConfiguration(TMapCfgStorage::Create(), Section);
    for (const char* t : {"plan", "mosty", "budovy"})
        Cfg->FileAdd(true, QString::fromLatin1(t), QString());
    Cfg->SetWindowFileOrder(0, {2, 1, 0});
    // Deletion shifts mosty to 0 and budovy to 1 but leaves the stored orders alone. Of {2, 1, 0}
    // the index 2 is now out of range and is skipped when the order is read, which leaves {1, 0}.
    Cfg->FileDelete(0);
    ASSERT_EQ(Cfg->GetFileCount(), 2);
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetTableName(), u("mosty"));
    EXPECT_EQ(Cfg->GetFileCfg(1)->GetTableName(), u("budovy"));
    EXPECT_EQ(Cfg->GetStoredFileOrder(0), TIntegerDynArray({2, 1, 0}));
    EXPECT_EQ(Cfg->GetWindowFileOrder(0), TIntegerDynArray({1, 0}));
    // An index outside the list deletes nothing, and the getters below answer such an index with
    // null, so callers must test the result.
    Cfg->FileDelete(5);
    Cfg->FileDelete(-1);
    EXPECT_EQ(Cfg->GetFileCount(), 2);
    EXPECT_EQ(Cfg->GetFileReadCache(-1), nullptr);
    EXPECT_EQ(Cfg->GetFileReadCache(2), nullptr);
    EXPECT_EQ(Cfg->GetFileCfg(2), nullptr);
}

TEST_F(LayerRefCfg, TableNamesCompareWithoutRegardToTheCaseOfAsciiLettersOnly)
{
    // The password is wrong for this table and the file is to be shown, yet the entry is still
    // added: a file that cannot be opened stays in the list.
    Cfg->FileAdd(true, QStringLiteral("PLAN"), u("x"));
    Cfg->FileAdd(true, u("ŘEKY"), QString());
    EXPECT_EQ(Cfg->GetFileIndex(QStringLiteral("plan")), 0);
    // An accented letter is a different letter, and Ř and ř are not folded together either. A
    // Unicode comparison without case would find the entry and break the third check.
    EXPECT_EQ(Cfg->GetFileIndex(u("plán")), -1);
    EXPECT_EQ(Cfg->GetFileIndex(u("řeky")), -1);
    EXPECT_EQ(Cfg->GetFileIndex(u("ŘEKY")), 1);
    EXPECT_EQ(Cfg->FilePassword(QStringLiteral("Plan")), u("x"));
    // An unlisted table gives an empty string, the same answer as a listed file without a
    // password.
    EXPECT_EQ(Cfg->FilePassword(QStringLiteral("jiny")), QString());
}

TEST_F(LayerRefCfg, SwitchingAFileOnBindsItsLevels)
{
    // A hidden file is listed without reading its levels. Switching it on does the reading, and
    // plan then shows its single level.
    Cfg->FileAdd(false, QStringLiteral("plan"), u("tajné"));
    EXPECT_TRUE(Cfg->GetFileCfg(0)->GetCfg().Levels.isEmpty());
    Cfg->SetFileUse(0, true);
    EXPECT_TRUE(Cfg->GetFileUse(0));
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetCfg().Levels.size(), 1);
    Cfg->FileClear();
    EXPECT_EQ(Cfg->GetFileCount(), 0);
}

TEST_F(LayerRefCfg, TheDrawingConfigurationOfAnAttachedTableIsItsFilesOfAnotherTheDefault)
{
    Cfg->FileAdd(true, QStringLiteral("plan"), u("tajné"));
    TGrfObjectCfg own = Cfg->GetFileCfg(0)->GetObjectCfg();
    // The switch is flipped, not set to a fixed value, so the file's setting is sure to differ
    // from the one it started with.
    own.Monostyle.Use = !own.Monostyle.Use;
    Cfg->GetFileCfg(0)->SetObjectCfg(own);
    TGrfDrawCfg draw;
    // The name is in capitals to show that the entry is found regardless of case, while draw.Table
    // keeps the name as it was asked for.
    const TIdaFullName plan = MakeIdaFullName(Db, QStringLiteral("PLAN"), u("tajné"));
    Cfg->GetDrawCfg(QString(), plan, draw);
    EXPECT_EQ(draw.Table, plan);
    EXPECT_EQ(draw.Obj.Monostyle.Use, own.Monostyle.Use);
    EXPECT_EQ(draw.Styles, nullptr);
    EXPECT_EQ(draw.DefaultStyles, nullptr);
    EXPECT_EQ(draw.StylesPalette, nullptr);
    TGrfDrawCfg other;
    Cfg->GetDrawCfg(QString(), MakeIdaFullName(Db, QStringLiteral("jiny"), QString()), other);
    // A table that is not in the list gets the common default instead of an error.
    EXPECT_EQ(other.Obj.Monostyle.Use, TGrfFileCfg::DefaultObjectCfg().Monostyle.Use);
}

// ---- the layer display tree -------------------------------------------------------

IldItemPtr child(const IldItemPtr& Parent, const char* Name, int Index = 0)
{
    // Counts just the children whose name matches, because the second operand runs only after the
    // first holds: Index 2 of "File" is the third file node. Null when there are too few; Parent
    // itself must not be null, so nested calls need every outer node to exist.
    int seen = 0;
    for (int i = 0; i < Parent->ItemCount(); ++i)
        if (Parent->Items(i)->Name() == QString::fromLatin1(Name) && seen++ == Index)
            return Parent->Items(i);
    return nullptr;
}

QStringList names(const IldItemPtr& Item)
{
    QStringList r;
    for (int i = 0; i < Item->ItemCount(); ++i)
        r << Item->Items(i)->Name();
    return r;
}

class RefTree : public LayerRefCfg
{
public:
    // Sets up four files: 0 silnice with grouped levels, 1 prazdny without levels, 2 plan with a
    // wrong password and 3 mosty hidden. The tree is built from the configuration as it stands, so
    // the files are added before WDADefine.
    void SetUp() override
    {
        LayerRefCfg::SetUp();
        MakeFile(QStringLiteral("silnice"),
                 {{1, u("Silnice\\Hlavní\\Dálnice")}, {2, u("silnice\\Vedlejší")}, {3, u("Potoky")}});
        MakeFile(QStringLiteral("prazdny"), {});
        Cfg->FileAdd(true, QStringLiteral("silnice"), QString());
        Cfg->FileAdd(true, QStringLiteral("prazdny"), QString());
        Cfg->FileAdd(true, QStringLiteral("plan"), u("špatné"));
        Cfg->FileAdd(false, QStringLiteral("mosty"), QString());
        Root = TldItem::CreateRoot();
        Cfg->WDADefine(Root);
        ASSERT_EQ(Root->ItemCount(), 1);
        Layer = Root->Items(0);
    }
    IldItemPtr Root, Layer;
};

TEST_F(RefTree, TheLayerListsItsShownFilesWithTheirLevelsOrTheirFault)
{
    EXPECT_EQ(Layer->Name(), u("Layer"));
    EXPECT_EQ(Layer->Tag().toString(), u("REF"));
    EXPECT_EQ(Layer->Text(), u("Referenční soubory"));
    EXPECT_EQ(Layer->CfgFrame(), Section);
    EXPECT_TRUE(Layer->ChangeOrderEnabled());
    // Three nodes for four files: hidden mosty is left out, while the empty and the unreadable
    // file stay and show their fault.
    ASSERT_EQ(names(Layer), QStringList({u("File"), u("File"), u("File")}));

    const IldItemPtr file = child(Layer, "File", 0);
    EXPECT_EQ(file->Tag().toString(), u("silnice"));
    EXPECT_EQ(file->CfgFrame(), Section + u("\\file-silnice"));
    EXPECT_TRUE(file->DrawVisible());
    EXPECT_TRUE(file->IdentVisible());
    EXPECT_FALSE(file->ActiveVisible());
    EXPECT_EQ(names(file), QStringList({u("Vertices"), u("Labels"), u("Levels"), u("Kinds")}));

    // One group for "Silnice" and "silnice", the nested "Hlavní" below it.
    const IldItemPtr levels = child(file, "Levels");
    // The label sequence orders by groups: the ungrouped "Potoky" comes first.
    ASSERT_EQ(names(levels), QStringList({u("Level"), u("Groupe")}));
    EXPECT_EQ(child(levels, "Level")->Text(), u("3 Potoky"));
    const IldItemPtr road = child(levels, "Groupe");
    // Group tags start at GrfGroupIdBase, which keeps them apart from level numbers; both kinds
    // appear together in one saved order.
    EXPECT_GE(road->Tag().toInt(), GrfGroupIdBase);
    // The two children are the nested group and level 2, although level 2 was written under the
    // lower-case group name.
    EXPECT_EQ(road->ItemCount(), 2);
    const IldItemPtr main = child(road, "Groupe");
    EXPECT_EQ(main->Text(), u("Hlavní"));
    EXPECT_GT(main->Tag().toInt(), GrfGroupIdBase);
    ASSERT_EQ(names(main), QStringList({u("Level")}));
    EXPECT_EQ(child(main, "Level")->Text(), u("1 Dálnice"));
    EXPECT_EQ(child(main, "Level")->Tag().toInt(), 1);
    EXPECT_EQ(child(road, "Level")->Text(), u("2 Vedlejší"));
    EXPECT_FALSE(child(main, "Level")->ActiveVisible());

    const IldItemPtr labels = child(file, "Labels");
    const IldItemPtr labelRoad = child(labels, "LabelGroupe");
    ASSERT_TRUE(labelRoad);
    // The label tree repeats the groups under the same tags, so a group can be matched between the
    // two trees.
    EXPECT_EQ(labelRoad->Tag().toInt(), road->Tag().toInt());
    EXPECT_FALSE(labelRoad->IdentVisible());
    EXPECT_TRUE(child(child(labelRoad, "LabelGroupe"), "Label"));

    const IldItemPtr kinds = child(file, "Kinds");
    // The kinds are a fixed list of nine, offered although this file was made with levels alone.
    ASSERT_EQ(kinds->ItemCount(), 9);
    QStringList kindNames;
    for (int i = 0; i < 9; ++i)
        kindNames << kinds->Items(i)->Text();
    EXPECT_EQ(kindNames, QStringList({u("Bod"), u("Linie"), u("Plocha"), u("Text"), u("Elipsa"), u("Kóta"),
                                      u("Obrázek"), u("Skupina"), u("Oblouk")}));

    // The empty and the unreadable file both have no children and share one colour; the text alone
    // tells them apart.
    const IldItemPtr empty = child(Layer, "File", 1);
    EXPECT_EQ(empty->ItemCount(), 0);
    EXPECT_EQ(empty->StaticText(), u("chybí vrstvy!"));
    EXPECT_EQ(empty->StaticTextColor(), 0xFFFF0000u);
    const IldItemPtr failing = child(Layer, "File", 2);
    EXPECT_EQ(failing->ItemCount(), 0);
    // Node 2 and file index 2 coincide because the one hidden file comes last in the list.
    EXPECT_EQ(failing->StaticText(), IdaErrorToStr(Cfg->GetFileReadCache(2)->GetOpenResult()));
    EXPECT_NE(failing->StaticText(), u("chybí vrstvy!"));
    EXPECT_EQ(failing->StaticTextColor(), 0xFFFF0000u);
}

// One switch of the tree. Item finds its node starting from the file node, and Read asks the
// configuration directly, so a saved value is checked without relying on WDALoadValue.
struct TValueCase
{
    const char* Name;
    std::function<IldItemPtr(const IldItemPtr& File)> Item;
    TWdaActionType Action;
    std::function<bool(TLayerRefCfg& Cfg, IGrfFileCfg& File)> Read;
};

void PrintTo(const TValueCase& c, std::ostream* os) { *os << c.Name; }

class RefTreeValues : public RefTree, public testing::WithParamInterface<TValueCase>
{
};

TEST_P(RefTreeValues, ASwitchOfTheTreeIsTheConfigurationsForWindowOne)
{
    const TValueCase& c = GetParam();
    const IldItemPtr file = child(Layer, "File", 0);
    const IldItemPtr item = c.Item(file);
    ASSERT_TRUE(item);
    IGrfFileCfg& f = *Cfg->GetFileCfg(0);
    // Going false, true, false forces a real change in both directions, whatever value the switch
    // had at the start.
    for (const bool value : {false, true, false}) {
        Cfg->WDASaveValue(c.Action, item, 1, value);
        EXPECT_EQ(c.Read(*Cfg, f), value);
        EXPECT_EQ(Cfg->WDALoadValue(c.Action, item, 1), value);
    }
    // The active marker reads false and stores nothing.
    Cfg->WDASaveValue(c.Action, item, 1, true);
    // The switch was just set to true, so a false leaking through the active marker would be seen
    // in the next check.
    Cfg->WDASaveValue(atActive, item, 1, false);
    EXPECT_TRUE(c.Read(*Cfg, f));
    EXPECT_FALSE(Cfg->WDALoadValue(atActive, item, 1));
}

// The numbers in the readers follow from the tree: the first Level or Label node not in a group is
// 3 Potoky, and Items(1) under Kinds is the second kind, Linie, number 2. The layer rows climb
// from the file node to its parent.
INSTANTIATE_TEST_SUITE_P(
    Table, RefTreeValues,
    testing::Values(
        TValueCase{"LayerDraw", [](const IldItemPtr& F) { return F->Parent(); }, atDraw,
                   [](TLayerRefCfg& C, IGrfFileCfg&) { return C.GetDraw(1); }},
        TValueCase{"LayerIdent", [](const IldItemPtr& F) { return F->Parent(); }, atIdent,
                   [](TLayerRefCfg& C, IGrfFileCfg&) { return C.GetIdent(1); }},
        TValueCase{"FileDraw", [](const IldItemPtr& F) { return F; }, atDraw,
                   [](TLayerRefCfg&, IGrfFileCfg& F) { return F.GetDraw(1); }},
        TValueCase{"FileIdent", [](const IldItemPtr& F) { return F; }, atIdent,
                   [](TLayerRefCfg&, IGrfFileCfg& F) { return F.GetIdent(1); }},
        TValueCase{"Labels", [](const IldItemPtr& F) { return child(F, "Labels"); }, atDraw,
                   [](TLayerRefCfg&, IGrfFileCfg& F) { return F.GetLabelDraw(1); }},
        TValueCase{"Vertices", [](const IldItemPtr& F) { return child(F, "Vertices"); }, atDraw,
                   [](TLayerRefCfg&, IGrfFileCfg& F) { return F.GetVerticesDraw(1); }},
        TValueCase{"LevelDraw", [](const IldItemPtr& F) { return child(child(F, "Levels"), "Level"); }, atDraw,
                   [](TLayerRefCfg&, IGrfFileCfg& F) { return F.GetGroupeCfg(3, 1, lcDraw); }},
        TValueCase{"LevelIdent", [](const IldItemPtr& F) { return child(child(F, "Levels"), "Level"); }, atIdent,
                   [](TLayerRefCfg&, IGrfFileCfg& F) { return F.GetGroupeCfg(3, 1, lcIdent); }},
        TValueCase{"LabelOfLevel", [](const IldItemPtr& F) { return child(child(F, "Labels"), "Label"); }, atDraw,
                   [](TLayerRefCfg&, IGrfFileCfg& F) { return F.GetGroupeCfg(3, 1, lcLabelDraw); }},
        TValueCase{"KindDraw", [](const IldItemPtr& F) { return child(F, "Kinds")->Items(1); }, atDraw,
                   [](TLayerRefCfg&, IGrfFileCfg& F) { return F.GetKindDraw(2, 1); }},
        TValueCase{"KindIdent", [](const IldItemPtr& F) { return child(F, "Kinds")->Items(1); }, atIdent,
                   [](TLayerRefCfg&, IGrfFileCfg& F) { return F.GetKindIdent(2, 1); }}),
    [](const testing::TestParamInfo<TValueCase>& i) { return std::string(i.param.Name); });

TEST_F(RefTree, OrdersOfTheLayerKindsLevelsAndGroupsGoThroughTheConfiguration)
{
    // The tree names files by table, the configuration stores indices: plan is 2 and silnice 0.
    // Reading back adds prazdny, which was not mentioned, and leaves out hidden mosty.
    Cfg->WDASaveOrder(Layer, 1, {u("plan"), u("silnice")});
    EXPECT_EQ(Cfg->GetStoredFileOrder(1), TIntegerDynArray({2, 0}));
    EXPECT_EQ(Cfg->WDALoadOrder(Layer, 1), TWdaOrder({u("plan"), u("silnice"), u("prazdny")}));

    const IldItemPtr file = child(Layer, "File", 0);
    const IldItemPtr kinds = child(file, "Kinds");
    Cfg->WDASaveOrder(kinds, 1, {3, 1, 2, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(Cfg->WDALoadOrder(kinds, 1).first().toInt(), 3);
    EXPECT_EQ(Cfg->GetFileCfg(0)->GetKindOrder(1).first(), 3);

    const IldItemPtr levels = child(file, "Levels");
    const int road = child(levels, "Groupe")->Tag().toInt();
    // The order mixes a level number, 3, with a group tag, which works because the two ranges do
    // not meet.
    Cfg->WDASaveOrder(levels, 1, {3, road});
    const TWdaOrder back = Cfg->WDALoadOrder(levels, 1);
    ASSERT_FALSE(back.isEmpty());
    EXPECT_EQ(back.first().toInt(), 3);
    EXPECT_TRUE(back.contains(road));
    const IldItemPtr group = child(levels, "Groupe");
    // The order of a group lists its own members: level 2 belongs to it, while level 3 stands
    // outside and must not turn up.
    const TWdaOrder inGroup = Cfg->WDALoadOrder(group, 1);
    EXPECT_FALSE(inGroup.contains(3));
    EXPECT_TRUE(inGroup.contains(2));
}

} // namespace

} // namespace layerrefcfgtest
