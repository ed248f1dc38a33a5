// The graphic-file layer's branch of the layer display tree over files of a
// real store and their real display configurations.
#include "LayerGrfFixture.h"

#include "kernel/base/AnsiText.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/LogCapture.h"

namespace layergrfitemstest {

using namespace grftest;

namespace {

// The level, theme and caption texts hold Czech letters, which need two bytes each in UTF-8.
// Decoding them here makes a literal such as "Řeky" compare equal to the same text in a tree item.
QString u(const char* s) { return QString::fromUtf8(s); }

// Backslashes part the levels of a configuration path, so file A's own section below this one is
// "Layers\GRF\File-A". The same string serves loading, saving and the expected CfgFrame values.
const QString Section = QStringLiteral("Layers\\GRF");

// Builds the tree that the tests read. Four files get their levels, a store says which are used,
// the configuration loads that store, and WDADefine hangs the layer's items under Root. The files
// take the indices 0 to 3 in the order A, B, C, D, which the stored orders rely on. Cfg, Layers,
// Omd, Shown and HookCalls come from the base fixture.
class LayerGrfItems : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        // The backslashes in level names make the groups. Level 1 stays at the top, level 4 lies
        // directly in Doprava, and levels 2 and 3 lie one group deeper, in Doprava\Most.
        MakeFile(QStringLiteral("A"), {{1, u("Silnice")},
                                       {2, u("Doprava\\Most\\Lávka")},
                                       {3, u("Doprava\\Most\\Pilíř")},
                                       {4, u("Doprava\\Tunel")}});
        MakeFile(QStringLiteral("B"), {{5, u("Budovy")}});
        // A file without a single level stays in the tree but gets a warning in place of its
        // children.
        MakeFile(QStringLiteral("C"), {});
        MakeFile(QStringLiteral("D"), {{9, u("Řeky")}});
        // The Use flags must be in the store before LoadConfiguration reads it. B is the one file
        // switched off, so it keeps index 1 in the configuration but has no item in the tree.
        const IMapCfgStoragePtr store = TMapCfgStorage::Create();
        for (const auto& [table, use] : QList<std::pair<const char*, bool>>{{"A", true}, {"B", false}, {"C", true},
                                                                           {"D", true}})
            store->WriteBoolean(Section + QStringLiteral("\\File-") + QString::fromLatin1(table),
                                QStringLiteral("Use"), use);
        store->WriteString(Section, QStringLiteral("ActiveFile"), QStringLiteral("A"));
        Cfg->LoadConfiguration(store, Section);
        // One style theme: only the "bez tématu" (0) every themes table holds.
        Layers->Grf->StyleThemes = NewMapObject<TObjStyleThemes>();
        // Themes 2 and 6 leave a gap on purpose: an item's tag must be the theme number and not
        // its position. With theme 0, which is there without being added, the file gets three
        // label theme items.
        auto labels = NewMapObject<TObjLabelThemes>();
        labels->AddTheme(2, u("Popisy ulic"));
        labels->AddTheme(6, u("Čísla domů"));
        Layers->Grf->LabelThemes = labels;
        // These names become the mask items of a file, after the one that clears the mask. Like
        // the themes they must be set before WDADefine, which builds the items from them.
        Layers->Grf->Saved = {u("Výběr 1"), u("Výběr 2")};
        Root = TldItem::CreateRoot();
        Cfg->WDADefine(Root);
        // A fatal failure in SetUp keeps googletest from running the test body, so a test that
        // runs can count on Layer being set.
        ASSERT_EQ(Root->ItemCount(), 1);
        Layer = Root->Items(0);
    }

    // A file item carries the table name as its tag, so name and tag together pick out one file
    // among siblings that are all named "File".
    IldItemPtr File(const char* Table) { return Layer->Find(QStringLiteral("File"), u(Table)); }
    // Looks at direct children only and compares the item name, not the shown text. A null Parent
    // gives null, so the result of File or of another Child can be passed on unchecked and the
    // caller asserts once at the end.
    IldItemPtr Child(const IldItemPtr& Parent, const char* Name)
    {
        for (int i = 0; Parent && i < Parent->ItemCount(); ++i)
            if (Parent->Items(i)->Name() == QString::fromLatin1(Name))
                return Parent->Items(i);
        return nullptr;
    }
    // The first item below Parent with that text.
    IldItemPtr Text(const IldItemPtr& Parent, const QString& Text)
    {
        // Searches depth first and tests an item before its children, so the first match in tree
        // order wins. Below file A "2 Lávka" therefore means the one under Labels, since Labels
        // stands before Levels; to reach the level itself, start from the Levels item. Parent must
        // not be null.
        for (int i = 0; i < Parent->ItemCount(); ++i) {
            const IldItemPtr c = Parent->Items(i);
            if (c->Text() == Text)
                return c;
            // The parameter Text hides the method of the same name, so the recursive call has to
            // go through this.
            if (const IldItemPtr d = this->Text(c, Text))
                return d;
        }
        return nullptr;
    }
    // Names and Texts list the direct children in their current order, so comparing the whole list
    // checks count and order in one step.
    static QStringList Names(const IldItemPtr& Item)
    {
        QStringList r;
        for (int i = 0; i < Item->ItemCount(); ++i)
            r << Item->Items(i)->Name();
        return r;
    }
    static QStringList Texts(const IldItemPtr& Item)
    {
        QStringList r;
        for (int i = 0; i < Item->ItemCount(); ++i)
            r << Item->Items(i)->Text();
        return r;
    }
    // "dia" for the draw, ident and active boxes shown, "-" for none.
    static QString Boxes(const IldItemPtr& Item)
    {
        QString r;
        if (Item->DrawVisible())
            r += QLatin1Char('d');
        if (Item->IdentVisible())
            r += QLatin1Char('i');
        if (Item->ActiveVisible())
            r += QLatin1Char('a');
        return r.isEmpty() ? QStringLiteral("-") : r;
    }
    // Looks the file up by name each time, so it also finds files by the index they have now. The
    // name must be one the configuration knows, as the index is passed on unchecked.
    IGrfFileCfgPtr FileCfg(const char* Table) { return Cfg->GetFileCfg(Cfg->GetFileIndex(u(Table))); }
    int32_t Group(const char* Path)
    {
        // Reads the levels object from file index 0, which is A, so the paths must be groups of A.
        // The number found is raised by GrfGroupIdBase, the form in which item tags and level
        // orders hold a group beside plain level numbers. If no levels object can be read the
        // result is -1.
        const auto levels = std::dynamic_pointer_cast<IObjLevels>(
            Cfg->GetFileReadCache(0)->ObjectRead(TGrfIdt{128, 0, 0, 0}));
        return levels ? int32_t(levels->GetGroupNumber(u(Path))) + GrfGroupIdBase : -1;
    }

    IldItemPtr Root;
    IldItemPtr Layer;
};

TEST_F(LayerGrfItems, TheLayerItemAndItsUsedFilesInListOrder)
{
    EXPECT_EQ(Layer->Name(), u("Layer"));
    EXPECT_EQ(Layer->Tag().toString(), u("GRF"));
    EXPECT_EQ(Layer->Text(), u("Aplikační soubory"));
    EXPECT_TRUE(Layer->TextStyle().Contains(fsBold));
    // The layer can be drawn and identified but has no active box; only a file below it can be the
    // active one.
    EXPECT_EQ(Boxes(Layer), u("di"));
    EXPECT_TRUE(Layer->ChangeOrderEnabled());
    EXPECT_EQ(Layer->CfgFrame(), u("Layers\\GRF"));
    EXPECT_TRUE(Layer->OnLoadValue() && Layer->OnSaveValue() && Layer->OnLoadOrder() && Layer->OnSaveOrder());
    // B is left out because its Use flag is false. C is listed although it has no levels.
    EXPECT_EQ(Texts(Layer), QStringList({u("A"), u("C"), u("D")}));
    EXPECT_EQ(Names(Layer), QStringList({u("File"), u("File"), u("File")}));
    const IldItemPtr a = File("A");
    EXPECT_EQ(a->CfgFrame(), u("Layers\\GRF\\File-A"));
    EXPECT_EQ(Boxes(a), u("dia"));
    EXPECT_TRUE(a->ChangeOrderEnabled());
    EXPECT_TRUE(a->OnLoadValue() && a->OnSaveValue());
    // A file can be moved within the layer, yet its own children keep a fixed sequence, so it has
    // no order handler. Orders begin again one step deeper, at Levels and Kinds.
    EXPECT_FALSE(a->OnLoadOrder());
    // One style theme: no themes item; two label themes: one; saved selections: the mask.
    EXPECT_EQ(Names(a), QStringList({u("Vertices"), u("LabelThemes"), u("DrawMask"), u("Labels"), u("Levels"),
                                     u("Kinds")}));
    EXPECT_EQ(Texts(a), QStringList({u("Vrcholy"), u("Témata popisek"), u("Maska kresby"), u("Popisky"), u("Vrstvy"),
                                     u("Druhy")}));
    EXPECT_EQ(Boxes(Child(a, "Vertices")), u("d"));
    EXPECT_FALSE(Child(a, "Vertices")->Tag().isValid());
    // The application adds its own items last.
    EXPECT_EQ(Layers->Grf->App->Calls.last(), u("define 1"));
}

TEST_F(LayerGrfItems, AFileWithoutLevelsShowsWhyInRedAndOffersNothing)
{
    const IldItemPtr c = File("C");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->StaticText(), u("chybí vrstvy!"));
    // The colour is written as alpha, red, green and blue, one byte each: FF alpha and FF red make
    // an opaque red.
    EXPECT_EQ(c->StaticTextColor(), 0xFFFF0000u);
    EXPECT_EQ(c->ItemCount(), 0);
    EXPECT_EQ(Boxes(c), u("-"));
    // Without levels there is nothing to switch or sort, so the item has neither boxes nor
    // handlers, and a click can't reach the configuration.
    EXPECT_FALSE(c->ChangeOrderEnabled());
    EXPECT_FALSE(c->OnLoadValue());
    EXPECT_FALSE(c->OnSaveValue());
    // A file that cannot be opened shows the database layer's message.
    Cfg->FileAdd(true, QStringLiteral("Chybi"), QString());
    // The tree from SetUp was defined before the file was added, so a new root has to be defined
    // to show it.
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg->WDADefine(root);
    const IldItemPtr missing = root->Items(0)->Find(QStringLiteral("File"), QStringLiteral("Chybi"));
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->StaticText().isEmpty());
    EXPECT_EQ(missing->ItemCount(), 0);
}

TEST_F(LayerGrfItems, ThemesAndMasksOfAFile)
{
    const IldItemPtr themes = Child(File("A"), "LabelThemes");
    EXPECT_EQ(Names(themes), QStringList({u("LabelTheme"), u("LabelTheme"), u("LabelTheme")}));
    EXPECT_EQ(Texts(themes), QStringList({u("0 bez tématu"), u("2 Popisy ulic"), u("6 Čísla domů")}));
    // The third item carries tag 6, the theme number, and not its position 2.
    EXPECT_EQ(themes->Items(2)->Tag().toInt(), 6);
    EXPECT_EQ(Boxes(themes->Items(2)), u("a"));
    const IldItemPtr masks = Child(File("A"), "DrawMask");
    EXPECT_EQ(Names(masks), QStringList({u("ClearMask"), u("Mask"), u("Mask")}));
    EXPECT_EQ(Texts(masks), QStringList({u("vypnuto"), u("Výběr 1"), u("Výběr 2")}));
    // The clearing item is marked by tag 1 and a mask by 0. A theme is chosen by its number,
    // whereas a mask is chosen by its name.
    EXPECT_EQ(masks->Items(0)->Tag().toInt(), 1);
    EXPECT_EQ(masks->Items(2)->Tag().toInt(), 0);
    EXPECT_EQ(Boxes(masks->Items(2)), u("a"));
    // Two style themes give their item too.
    auto styles = NewMapObject<TObjStyleThemes>();
    styles->AddTheme(1, u("Zima"));
    styles->AddTheme(4, u("Léto"));
    Layers->Grf->StyleThemes = styles;
    // Defining a second tree is what makes the new theme list visible. The themes item appears now
    // because there is something to choose between; with theme 0 alone it was left out.
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg->WDADefine(root);
    const IldItemPtr a = root->Items(0)->Find(QStringLiteral("File"), QStringLiteral("A"));
    EXPECT_EQ(Texts(Child(a, "StyleThemes")), QStringList({u("0 bez tématu"), u("1 Zima"), u("4 Léto")}));
    EXPECT_EQ(Child(a, "StyleThemes")->Text(), u("Témata stylů"));
}

TEST_F(LayerGrfItems, ALevelWithTwoBackslashesSitsInTwoNestedGroupsOfBothTrees)
{
    // The same groups and levels stand twice below a file, once for the drawing and once for the
    // labels, with different item names. The checks run for both, and SCOPED_TRACE tells which one
    // failed.
    for (const auto& [container, group, level] :
         QList<std::tuple<const char*, const char*, const char*>>{{"Levels", "Groupe", "Level"},
                                                                   {"Labels", "LabelGroupe", "Label"}}) {
        SCOPED_TRACE(container);
        const IldItemPtr tree = Child(File("A"), container);
        const IldItemPtr doprava = tree->Find(QString::fromLatin1(group), Group("Doprava"));
        ASSERT_TRUE(doprava);
        EXPECT_EQ(doprava->Text(), u("Doprava"));
        // Searching from Doprava and not from the container shows that Most really hangs below it.
        // The group is looked up by the id of its whole path, while its text is the last part
        // alone.
        const IldItemPtr most = doprava->Find(QString::fromLatin1(group), Group("Doprava\\Most"));
        ASSERT_TRUE(most);
        EXPECT_EQ(most->Text(), u("Most"));
        // Group ids lie above GrfGroupIdBase, so the tag of a group can't be taken for a level
        // number in an order that mixes both.
        EXPECT_GT(most->Tag().toInt(), GrfGroupIdBase);
        EXPECT_NE(most->Tag(), doprava->Tag());
        // A level's text is its number and the last part of its name: level 2,
        // "Doprava\Most\Lávka", reads "2 Lávka".
        EXPECT_EQ(Texts(most), QStringList({u("2 Lávka"), u("3 Pilíř")}));
        EXPECT_EQ(Names(most), QStringList({QString::fromLatin1(level), QString::fromLatin1(level)}));
        EXPECT_EQ(most->Items(1)->Tag().toInt(), 3);
        EXPECT_TRUE(doprava->Find(QString::fromLatin1(level), 4));
        EXPECT_TRUE(tree->Find(QString::fromLatin1(level), 1));
    }
    const IldItemPtr levels = Child(File("A"), "Levels");
    const IldItemPtr most = Text(levels, u("Most"));
    // A group has no active box, since only a single level can be active; the levels below it have
    // all three.
    EXPECT_EQ(Boxes(most), u("di"));
    EXPECT_TRUE(most->ChangeOrderEnabled());
    EXPECT_TRUE(most->OnLoadOrder() && most->OnSaveValue());
    EXPECT_EQ(Boxes(most->Items(0)), u("dia"));
    EXPECT_TRUE(most->Items(0)->ChangeOrderEnabled());
    EXPECT_TRUE(levels->OnLoadOrder());
    // The Levels item only keeps the order of its children and has no switch of its own. The
    // Labels item is the reverse: it has a draw box for all labels, while its groups can't be
    // reordered.
    EXPECT_EQ(Boxes(levels), u("-"));
    const IldItemPtr labelMost = Text(Child(File("A"), "Labels"), u("Most"));
    EXPECT_EQ(Boxes(labelMost), u("d"));
    EXPECT_EQ(Boxes(labelMost->Items(0)), u("d"));
    EXPECT_FALSE(labelMost->ChangeOrderEnabled());
    EXPECT_EQ(Boxes(Child(File("A"), "Labels")), u("d"));
}

TEST_F(LayerGrfItems, TheKindsOneToNine)
{
    const IldItemPtr kinds = Child(File("A"), "Kinds");
    EXPECT_EQ(Texts(kinds), QStringList({u("Bod"), u("Linie"), u("Plocha"), u("Text"), u("Elipsa"), u("Kóta"),
                                         u("Obrázek"), u("Skupina"), u("Oblouk")}));
    // Kinds are numbered from 1, so the item at position 8 has tag 9. The numbers passed to
    // GetKindDraw and GetKindIdent below count the same way.
    EXPECT_EQ(kinds->Items(8)->Tag().toInt(), 9);
    EXPECT_EQ(Boxes(kinds->Items(0)), u("dia"));
    EXPECT_TRUE(kinds->Items(0)->ChangeOrderEnabled());
    EXPECT_TRUE(kinds->OnLoadOrder() && kinds->OnSaveOrder());
}

// ---- switches -------------------------------------------------------------------------

struct TValueCase
{
    const char* Name;
    const char* Item; // text of the item under file A (or the layer, "Aplikační soubory")
    // Says which of the three boxes is switched. For atActive the test can only turn the value on.
    TWdaActionType Action;
    // What the configuration holds afterwards, read straight from it.
    std::function<bool(TLayerGrfCfg& Cfg, IGrfFileCfg& A)> Read;
    // The child of file A to look in; the whole file when null.
    const char* Container = nullptr;
};

// Googletest finds this overload by its name and prints the case name on a failure in place of the
// raw bytes of the struct.
void PrintTo(const TValueCase& c, std::ostream* os) { *os << c.Name; }

// Each case runs on its own fixture object, so a switch changed by one case can't reach the next.
class LayerGrfValues : public LayerGrfItems, public ::testing::WithParamInterface<TValueCase>
{
};

// The switch goes to the configuration the table names, reads back through
// the tree, and the application hears of it.
TEST_P(LayerGrfValues, ReachTheirPlaceInTheConfiguration)
{
    const TValueCase& c = GetParam();
    // The layer item lies above file A and is taken directly. The other items are found by text,
    // below the named container when the same text occurs in both Labels and Levels. So "2 Lávka"
    // without a container is the label, and "3 Pilíř" with "Levels" is the level.
    const IldItemPtr item = u(c.Item) == LayerGrfCaption ? Layer
                            : c.Container                ? Text(Child(File("A"), c.Container), u(c.Item))
                                                         : Text(File("A"), u(c.Item));
    ASSERT_TRUE(item) << c.Item;
    IGrfFileCfg& a = *FileCfg("A");
    // The value is read once through the tree and once straight from the configuration before
    // anything changes; otherwise a handler tied to the wrong flag could still look right after
    // the switch.
    const bool before = Cfg->WDALoadValue(c.Action, item, 2);
    EXPECT_EQ(before, c.Read(*Cfg, a));
    // Building the tree has already left entries in the list. Emptying it makes the positions 0
    // and 1 below those of the save and of the load that follows.
    Layers->Grf->App->Calls.clear();
    // An active box works like a radio button: it is turned on, and choosing another one turns it
    // off. Draw and ident boxes are simply reversed.
    const bool wanted = c.Action == atActive ? true : !before;
    Cfg->WDASaveValue(c.Action, item, 2, wanted);
    EXPECT_EQ(c.Read(*Cfg, a), wanted);
    EXPECT_EQ(Cfg->WDALoadValue(c.Action, item, 2), wanted);
    ASSERT_GE(Layers->Grf->App->Calls.size(), 2);
    // The entry holds the action, the item's text, the new value as 0 or 1 and the window, here 2.
    // The second entry comes from the WDALoadValue call just above and has no value.
    EXPECT_EQ(Layers->Grf->App->Calls[0],
              QStringLiteral("savevalue %1 %2 %3 2").arg(int(c.Action)).arg(item->Text()).arg(int(wanted)));
    EXPECT_EQ(Layers->Grf->App->Calls[1], QStringLiteral("loadvalue %1 %2 2").arg(int(c.Action)).arg(item->Text()));
    // Other windows keep theirs.
    if (c.Action != atActive) {
        // Draw and ident flags are kept per window, so window 1 must still read as before. Active
        // values are left out because their getters take no window: one value holds for all of
        // them.
        EXPECT_EQ(Cfg->WDALoadValue(c.Action, item, 1), before);
    }
}

// Each row names an item, an action and the getter that must show the change. Kind rows use the
// kind's number, so "Plocha" is read with 3 and "Text" with 4. Row names become test names and
// must be unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Table, LayerGrfValues,
    ::testing::Values(
        TValueCase{"LayerDraw", "Aplikační soubory", atDraw, [](TLayerGrfCfg& C, IGrfFileCfg&) { return C.GetDraw(2); }},
        TValueCase{"LayerIdent", "Aplikační soubory", atIdent,
                   [](TLayerGrfCfg& C, IGrfFileCfg&) { return C.GetIdent(2); }},
        TValueCase{"VerticesDraw", "Vrcholy", atDraw, [](TLayerGrfCfg&, IGrfFileCfg& A) { return A.GetVerticesDraw(2); }},
        TValueCase{"LabelThemeActive", "6 Čísla domů", atActive,
                   [](TLayerGrfCfg&, IGrfFileCfg& A) { return A.GetActiveLabelTheme() == 6; }},
        TValueCase{"MaskActive", "Výběr 2", atActive,
                   [](TLayerGrfCfg&, IGrfFileCfg& A) { return A.GetActiveDrawMask() == QString::fromUtf8("Výběr 2"); }},
        TValueCase{"LabelsDraw", "Popisky", atDraw, [](TLayerGrfCfg&, IGrfFileCfg& A) { return A.GetLabelDraw(2); }},
        TValueCase{"LabelDraw", "2 Lávka", atDraw,
                   [](TLayerGrfCfg&, IGrfFileCfg& A) { return A.GetGroupeCfg(2, 2, lcLabelDraw); }},
        TValueCase{"LevelIdent", "3 Pilíř", atIdent,
                   [](TLayerGrfCfg&, IGrfFileCfg& A) { return A.GetGroupeCfg(3, 2, lcIdent); }, "Levels"},
        TValueCase{"LevelActive", "4 Tunel", atActive,
                   [](TLayerGrfCfg&, IGrfFileCfg& A) { return A.GetActiveLevel() == 4; }, "Levels"},
        TValueCase{"KindDraw", "Plocha", atDraw, [](TLayerGrfCfg&, IGrfFileCfg& A) { return A.GetKindDraw(3, 2); }},
        TValueCase{"KindIdent", "Text", atIdent, [](TLayerGrfCfg&, IGrfFileCfg& A) { return A.GetKindIdent(4, 2); }}),
    [](const ::testing::TestParamInfo<TValueCase>& i) { return std::string(i.param.Name); });

TEST_F(LayerGrfItems, FilesAreSwitchedAndMadeActiveThroughTheLayer)
{
    const IldItemPtr d = File("D");
    // A starts as the active file because SetUp stores it as ActiveFile.
    EXPECT_TRUE(Cfg->WDALoadValue(atActive, File("A"), 0));
    EXPECT_FALSE(Cfg->WDALoadValue(atActive, d, 0));
    Cfg->WDASaveValue(atDraw, d, 1, false);
    EXPECT_FALSE(FileCfg("D")->GetDraw(1));
    EXPECT_FALSE(Cfg->WDALoadValue(atDraw, d, 1));
    Cfg->WDASaveValue(atActive, d, 1, true);
    // The active file is kept for the whole layer and not per window, so window 1 in the call has
    // no part in the result.
    EXPECT_EQ(Cfg->GetActiveFileIndex(), Cfg->GetFileIndex(u("D")));
    EXPECT_TRUE(Layers->Grf->App->Calls.contains(u("accept D")));
    // While a line is edited the active file stays and the box shows it.
    Omd->Running = {omEditLine};
    Cfg->WDASaveValue(atActive, File("A"), 1, true);
    // The box reads the configuration again instead of keeping what was clicked. As the change was
    // refused, D stays active, A reads false, and the user sees one message.
    EXPECT_FALSE(Cfg->WDALoadValue(atActive, File("A"), 1));
    EXPECT_EQ(Shown.size(), 1);
}

TEST_F(LayerGrfItems, ALevelsBoxChangesItsOwnFlagOnly)
{
    const IldItemPtr lavka = Text(Child(File("A"), "Levels"), u("2 Lávka"));
    const IldItemPtr most = lavka->Parent();
    Cfg->WDASaveValue(atDraw, most, 0, false);
    // GetGroupeCfg gives the flag of the level or group itself, while GetLevelCfg also takes the
    // groups above into account. With Most off, level 2 still has its own flag on but counts as
    // not drawn.
    EXPECT_FALSE(FileCfg("A")->GetGroupeCfg(Group("Doprava\\Most"), 0, lcDraw));
    // The level's own flag stays on and reads so; it is not drawn while its group is off.
    EXPECT_TRUE(Cfg->WDALoadValue(atDraw, lavka, 0));
    EXPECT_FALSE(FileCfg("A")->GetLevelCfg(2, 0, lcDraw));
    Cfg->WDASaveValue(atDraw, lavka, 0, false);
    Cfg->WDASaveValue(atDraw, most, 0, true);
    // Switching Most never touched Doprava above it. Turning Most on again leaves the levels below
    // as they were: 2 stays off because it was switched off itself, and 3 stays on.
    EXPECT_TRUE(FileCfg("A")->GetGroupeCfg(Group("Doprava"), 0, lcDraw));
    EXPECT_FALSE(FileCfg("A")->GetGroupeCfg(2, 0, lcDraw));
    EXPECT_TRUE(FileCfg("A")->GetGroupeCfg(3, 0, lcDraw));
}

TEST_F(LayerGrfItems, ActiveValuesOfAnotherFileGoStraightToIt)
{
    // A is the active file here, so D stands for any other file, whose active level and kind can
    // be set while a line is edited.
    const IldItemPtr d = File("D");
    const IldItemPtr reky = Text(Child(d, "Levels"), u("9 Řeky"));
    ASSERT_TRUE(reky);
    Omd->Running = {omEditLine};
    // Not the active file: no mode check, no notice.
    Cfg->WDASaveValue(atActive, reky, 0, true);
    EXPECT_EQ(FileCfg("D")->GetActiveLevel(), 9);
    Cfg->WDASaveValue(atActive, Text(Child(d, "Kinds"), u("Linie")), 0, true);
    EXPECT_EQ(FileCfg("D")->GetCfg().ActiveKind, 2);
    EXPECT_TRUE(Shown.isEmpty());
    // The active file's level goes through the layer and its check.
    Cfg->WDASaveValue(atActive, Text(Child(File("A"), "Levels"), u("4 Tunel")), 0, true);
    // The same running mode that did not matter for D refuses the change for A, and the one
    // message comes from this attempt alone.
    EXPECT_NE(FileCfg("A")->GetActiveLevel(), 4);
    EXPECT_EQ(Shown.size(), 1);
}

TEST_F(LayerGrfItems, ClearMaskEmptiesTheMaskAndAMaskSetsItsName)
{
    const IldItemPtr masks = Child(File("A"), "DrawMask");
    const IldItemPtr clear = masks->Items(0);
    const IldItemPtr second = masks->Items(2);
    // No mask is set at the start, and the clearing item shows that state as its own active box.
    EXPECT_TRUE(Cfg->WDALoadValue(atActive, clear, 0));
    Cfg->WDASaveValue(atActive, second, 0, true);
    EXPECT_EQ(FileCfg("A")->GetActiveDrawMask(), u("Výběr 2"));
    EXPECT_TRUE(Cfg->WDALoadValue(atActive, second, 0));
    EXPECT_FALSE(Cfg->WDALoadValue(atActive, clear, 0));
    EXPECT_FALSE(Cfg->WDALoadValue(atActive, masks->Items(1), 0));
    // Setting the mask gave exactly one notice, and the three reads after it gave none.
    EXPECT_EQ(HookCalls, QStringList({u("mask controls")}));
    // The name compares without regard to the case of A to Z.
    FileCfg("A")->SetActiveDrawMask(u("VýBěR 2"));
    // The new spelling differs from the saved name only in B and R, both plain letters. The
    // accented ý and ě have the same case in both, as the comparison doesn't fold them.
    EXPECT_TRUE(Cfg->WDALoadValue(atActive, second, 0));
    Cfg->WDASaveValue(atActive, clear, 0, true);
    EXPECT_EQ(FileCfg("A")->GetActiveDrawMask(), QString());
    EXPECT_TRUE(Cfg->WDALoadValue(atActive, clear, 0));
}

// ---- orders ------------------------------------------------------------------------------

TEST_F(LayerGrfItems, TheLayersOrderStoresFileIndicesAndMinusOneForAnUnknownName)
{
    // X is no file of the configuration, and "a" differs from the table name in case only. The
    // three names are stored as 3, -1 and 0, so each keeps its place.
    Cfg->WDASaveOrder(Layer, 1, {u("D"), u("X"), u("a")});
    const IMapCfgStoragePtr out = TMapCfgStorage::Create();
    Cfg->SaveConfiguration(out, Section);
    EXPECT_EQ(out->ReadLongintArray(Section, QStringLiteral("FileOrder1"), {}), TIntegerDynArray({3, -1, 0}));
    // Reading the order drops the -1 and adds the used files that were not named: 3 and 0 were
    // given and C with index 2 follows. B is not used and stays out.
    EXPECT_EQ(Cfg->GetWindowFileOrder(1), TIntegerDynArray({3, 0, 2}));
    EXPECT_EQ(Cfg->WDALoadOrder(Layer, 1), TWdaOrder({u("D"), u("A"), u("C")}));
    // Orders are kept per window, so window 0 still has the files in list order.
    EXPECT_EQ(Cfg->WDALoadOrder(Layer, 0), TWdaOrder({u("A"), u("C"), u("D")}));
    // The tree reads it back in that order.
    Root->UpdateData(1, true, true, true);
    EXPECT_EQ(Texts(Layer), QStringList({u("D"), u("A"), u("C")}));
}

TEST_F(LayerGrfItems, TheKindsOrderGoesToTheFile)
{
    const IldItemPtr kinds = Child(File("A"), "Kinds");
    // Only two of the nine kinds are given. The file completes the order, so a caller gets all
    // nine, with 3 and 1 in front.
    Cfg->WDASaveOrder(kinds, 3, {3, 1});
    const TGrfKinds order = FileCfg("A")->GetKindOrder(3);
    ASSERT_EQ(order.size(), 9);
    EXPECT_EQ(order[0], 3);
    EXPECT_EQ(order[1], 1);
    const TWdaOrder loaded = Cfg->WDALoadOrder(kinds, 3);
    ASSERT_EQ(loaded.size(), 9);
    EXPECT_EQ(loaded[0].toInt(), 3);
}

TEST_F(LayerGrfItems, ADragInsideAGroupStoresACompleteLevelOrderAndAnEmptyOneTheHierarchy)
{
    const IldItemPtr levels = Child(File("A"), "Levels");
    const IldItemPtr most = Text(levels, u("Most"));
    // Window 2 has no order of its own yet, so this is the sequence that follows from the file's
    // groups. It serves below as the list of ids that must all survive the drag.
    const TIntegerDynArray hierarchy = FileCfg("A")->GetLevelOrder(2);
    Cfg->WDASaveOrder(most, 2, {3, 2});
    // The children of the item follow the new order at once, without a call to UpdateData.
    EXPECT_EQ(Texts(most), QStringList({u("3 Pilíř"), u("2 Lávka")}));
    const TIntegerDynArray stored = FileCfg("A")->GetLevelOrder(2);
    // Every level and group once, the group's levels in the new order.
    EXPECT_EQ(stored.size(), hierarchy.size());
    for (int32_t id : hierarchy)
        EXPECT_EQ(stored.count(id), 1) << id;
    EXPECT_LT(stored.indexOf(3), stored.indexOf(2));
    // The file keeps a single list for the window, with levels and groups together. Each item
    // reads its own part back, so Most gets 3 and 2, and the Levels item gets level 1 and the
    // group Doprava.
    EXPECT_EQ(Cfg->WDALoadOrder(most, 2), TWdaOrder({3, 2}));
    // Only the group's own children are in its order.
    const TWdaOrder top = Cfg->WDALoadOrder(levels, 2);
    EXPECT_TRUE(top.contains(QVariant(1)));
    EXPECT_TRUE(top.contains(QVariant(Group("Doprava"))));
    EXPECT_FALSE(top.contains(QVariant(3)));
    // Window 0 kept its order; an empty order restores the hierarchy.
    EXPECT_EQ(FileCfg("A")->GetLevelOrder(0), hierarchy);
    // The empty order is given to one group, but it drops the whole stored order of window 2, as
    // there is one list per window.
    Cfg->WDASaveOrder(most, 2, {});
    EXPECT_EQ(FileCfg("A")->GetLevelOrder(2), hierarchy);
}

TEST_F(LayerGrfItems, ALevelAnotherProgramAddedSitsAfterTheOrderedOnesWithoutAnError)
{
    const IldItemPtr levels = Child(File("A"), "Levels");
    // The hierarchy would not need this order to show; putting Doprava before level 1 gives window
    // 1 a stored list that doesn't know the level added later.
    Cfg->WDASaveOrder(levels, 1, {Group("Doprava"), 1});
    Root->UpdateData(1, true, true, true);
    const QStringList ordered = Texts(levels);
    ASSERT_EQ(ordered, QStringList({u("Doprava"), u("1 Silnice")}));
    // Another program adds a level to the file; the display configuration
    // still holds the levels it knew.
    {
        // The block lets go of the file before the tree is built again, so the change is finished
        // by the time the levels are read.
        const IGrfFilePtr file = OpenFile(QStringLiteral("A"));
        ASSERT_TRUE(file);
        // The object is replaced as a whole, so the four old levels must be listed again beside
        // the new number 7.
        auto more = NewMapObject<TObjLevels>();
        for (const auto& [number, name] : QList<std::pair<uint16_t, QString>>{{1, u("Silnice")},
                                                                             {2, u("Doprava\\Most\\Lávka")},
                                                                             {3, u("Doprava\\Most\\Pilíř")},
                                                                             {4, u("Doprava\\Tunel")},
                                                                             {7, u("Chodníky")}})
            ASSERT_TRUE(more->AddLevel(number, name));
        ASSERT_TRUE(file->ObjectReplace(more, false));
    }
    // The tree built again lists it.
    const IldItemPtr root = TldItem::CreateRoot();
    Cfg->WDADefine(root);
    const IldItemPtr again = Child(root->Items(0)->Find(QStringLiteral("File"), u("A")), "Levels");
    ASSERT_TRUE(again);
    ASSERT_TRUE(Text(again, u("7 Chodníky")));
    // The capture begins only here, so the error lines checked below come from ordering and
    // reading the tree and not from the preparation.
    const karbo::test::LogCapture log;
    root->UpdateData(1, true, true, true);
    // The stored order holds Doprava and 1 but not 7. An item that the order doesn't name goes
    // behind the named ones.
    EXPECT_EQ(Texts(again), QStringList({u("Doprava"), u("1 Silnice"), u("7 Chodníky")}));
    EXPECT_EQ(log.Lines(mtErr), QStringList());
    // The other windows keep the file's own order, the new level last.
    root->UpdateData(0, true, true, true);
    EXPECT_EQ(Texts(again).last(), u("7 Chodníky"));
    // The file's display configuration knows it too: it is drawn.
    EXPECT_TRUE(FileCfg("A")->GetLevelSequence(stDraw, 1).contains(uint16_t(7)));
    // The configuration was loaded before level 7 existed, yet its order for window 1 now holds
    // the level, which agrees with what the tree shows.
    EXPECT_TRUE(FileCfg("A")->GetLevelOrder(1).contains(7));
    EXPECT_EQ(log.Lines(mtErr), QStringList());
}

} // namespace

} // namespace layergrfitemstest
