// The map base's configuration pages and its branch of the layer display
// tree, over the real layer and configuration.
#include "MapBaseFixture.h"

#include "kernel/display/LayerDisplayItem.h"
#include "support/CfgRegRecorder.h"

namespace layerdigpagestest {

using namespace mapbasetest;
using mapbasetest::PrintTo;

// The pages that keep what they were given; a tree page starts sorted by
// number, so that the files page is seen to ask for names.
class TTreePage : public TCfgRecordingDrawIdentTree
{
public:
    TTreePage() { SortBy = sbNumber; }
};
using TAttrListPage = TCfgRecordingAttrList;

// Each test opens a page by calling OnActivate of its registered frame with a recording page, so
// no window is needed: the recorder keeps what the callback gave it and the test compares that.
class DigPages : public MapBaseTest
{
protected:
    void SetUp() override
    {
        MapBaseTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only. Without this check
        // the steps below would go on with a world that was not set up.
        if (HasFatalFailure())
            return;
        // Codes and rows are stored before the login, because the login is what reads them into
        // the layer and its configuration. Rows added later show only after the layer reloads.
        ASSERT_TRUE(AddCodes({{12, "Silnice\\Dálnice"}, {1234, "Mosty"}}, {{3, "Silnice"}}));
        ASSERT_TRUE(AddRows({Row(u("Mapa"), 40, true, u("L"), u("12"))}));
        ASSERT_TRUE(LogIn());
        // The two strings are the prefixes of section and description. Six of the seven pages hang
        // under them; the Monostyle page goes under Layers\DIG whatever prefix is given here.
        Cfg()->RegisterConfiguration(Registry, u("Jinde\\DIG"), u("Cesta\\Mapový podklad"));
    }
    // Section is the full path with the prefix used in SetUp, for example Jinde\DIG\Files.
    const TRegisterFrame* Page(const char* Section) const { return Registry->Find(u(Section)); }

    std::shared_ptr<TCfgRegRecorder> Registry = std::make_shared<TCfgRegRecorder>();
};

TEST_F(DigPages, SevenPagesAreRegisteredInOrder)
{
    // Each frame is flattened to one string, so that a single comparison covers the order, the
    // section, the description, the caption and the frame type, and a failure prints the whole
    // list.
    QStringList lines;
    for (const TRegisterFrame& f : Registry->GetRegFrames())
        lines << f.Section + u(" | ") + f.Description + u(" | ") + f.Caption + u(" | ") +
                     QString::number(f.FrameType);
    EXPECT_EQ(lines,
              (QStringList{
                  u("Jinde\\DIG | Cesta\\Mapový podklad | Mapový podklad | ") + QString::number(cftUni),
                  u("Jinde\\DIG\\Vertices | Cesta\\Mapový podklad\\Vrcholy | Zvýraznění vrcholů | ") +
                      QString::number(cftUni),
                  u("Layers\\DIG\\Monostyle | Mapové vrstvy\\Mapový podklad\\Jednotný styl | Atributy jednotného "
                    "stylu | ") +
                      QString::number(cftUni),
                  u("Jinde\\DIG\\Files | Cesta\\Mapový podklad\\Soubory | Nastavení souborů | ") +
                      QString::number(cftDrawIdentTree),
                  u("Jinde\\DIG\\Levels | Cesta\\Mapový podklad\\Vrstvy | Nastavení vrstev | ") +
                      QString::number(cftDrawIdentTree),
                  u("Jinde\\DIG\\Types | Cesta\\Mapový podklad\\Druhy prvků | Nastavení druhů prvků | ") +
                      QString::number(cftDrawIdentTree),
                  u("Jinde\\DIG\\LevelStyle | Cesta\\Mapový podklad\\Atributy vrstev | Styl kresby vrstev | ") +
                      QString::number(cftAttrList)}));
}

TEST_F(DigPages, TheGeneralAndVertexPagesDeclareTheirItemsAndDefaults)
{
    // A recorded line holds the kind of control with its position, the item's name, its caption
    // and, at the end, its default. A combo's default is recorded as a number, not as one of its
    // texts: Symbol offers eight names and its default is 7.
    TCfgRecordingFrame general, vertices;
    Page("Jinde\\DIG")->OnActivate(general);
    Page("Jinde\\DIG\\Vertices")->OnActivate(vertices);
    EXPECT_EQ(general.Lines,
              (QStringList{u("WindowCheck 0,0 | Draw | Zobrazovat |  | true"),
                           u("WindowCheck 0,1 | Ident | Identifikovat |  | false"),
                           u("ScaleRange 1,0 | ScaleRange | Zobrazovat v rozsahu |  | ") +
                               ScaleRangeToStr(TMapScaleRange{0, 8000}),
                           u("Combo 2,0 | RenderQuality | Kvalita kresby |  | společná/standardní/vysoká | w100 | 0")}));
    // The colour count is taken from the live layer, so the expected PaletteColor line follows the
    // palette in use and not a fixed size.
    const QString colours = QString::number(Layers->GetDig()->Palette().size());
    EXPECT_EQ(vertices.Lines,
              (QStringList{u("WindowCheck 0,0 | Draw | Zvýrazňovat vrcholy |  | false"),
                           u("ScaleRange 1,0 | ScaleRange | Rozsah |  | ") + ScaleRangeToStr(TMapScaleRange{0, 500}),
                           u("Combo 2,0 | Symbol | Symbol |  | "
                             "čtverec/kostka/křížek/hvězda/kosočtverec/diamant/kruh/kolečko | w120 | 7"),
                           u("Combo 3,0 | Size | Velikost |  | 1/3/5/7/9/11/13/15/17/19 | w120 | 1"),
                           u("PaletteColor 4,0 | Color | Barva |  | ") + colours + u(" | 15"),
                           u("Opacity 4,1 | Opacity | Krytí |  | 255")}));
}

TEST_F(DigPages, TheTreePagesListTheEntriesAsTheyAreWhenOpened)
{
    TTreePage files, levels, types;
    Page("Jinde\\DIG\\Files")->OnActivate(files);
    Page("Jinde\\DIG\\Levels")->OnActivate(levels);
    Page("Jinde\\DIG\\Types")->OnActivate(types);
    EXPECT_EQ(files.Items, QStringList{u("40=Mapa")});
    EXPECT_FALSE(files.LongName);
    EXPECT_EQ(files.SortBy, sbName);
    // Groups share this list with levels, under 100000 plus their number: group 3 is 100003. Level
    // numbers are 16-bit, at most 65535, so the two ranges cannot meet.
    EXPECT_EQ(levels.Items, (QStringList{u("12=Silnice\\Dálnice"), u("1234=Mosty"), u("100003=Silnice")}));
    EXPECT_TRUE(levels.LongName);
    // The levels page ends with the order that TTreePage began with, while the files page above
    // had to change it to sbName.
    EXPECT_EQ(levels.SortBy, sbNumber);
    EXPECT_EQ(types.Items, (QStringList{u("0=Výplň"), u("1=Obrys"), u("2=Popis")}));
    for (const TTreePage* p : {&files, &levels, &types}) {
        EXPECT_TRUE(p->DefaultDraw);
        EXPECT_TRUE(p->DefaultIdent);
        EXPECT_FALSE(p->ActiveEnabled);
        EXPECT_FALSE(p->OrderEnabled);
    }
    // The new row is only in the stored table at this point. OnUpdateInfo makes the layer read the
    // table again, and the page is then opened a second time without a new registration, which
    // shows that the callback lists the entries at opening and not at registration. The files page
    // is the same object as before, so its list must be replaced: two items, not three.
    ASSERT_TRUE(AddRows({Row(u("Vody"), 41, true, u("L"), u("12"))}));
    Layers->GetDig()->OnUpdateInfo(0, QString());
    Page("Jinde\\DIG\\Files")->OnActivate(files);
    EXPECT_EQ(files.Items, (QStringList{u("40=Mapa"), u("41=Vody")}));
}

TEST_F(DigPages, TheLevelStylePageOffersEveryAttributeAndRestoresTheDefault)
{
    TAttrListPage page;
    Page("Jinde\\DIG\\LevelStyle")->OnActivate(page);
    // SetUp stores three entries as well: levels 12 and 1234 and group 3.
    EXPECT_EQ(page.Items.size(), 3);
    EXPECT_EQ(page.Types, (TPileTypes{ptFill, ptDraw, ptText}));
    EXPECT_EQ(page.Palette, Layers->GetDig()->Palette());
    // This has to be an ASSERT, since the handler is called two lines further on and an empty one
    // must not be.
    ASSERT_TRUE(page.OnDefault);
    TPileAttr attr;
    page.OnDefault(12, attr);
    EXPECT_EQ(attr, TLayerDigCfg::LevelStyleDefault());
}

// ---- the display branch ----------------------------------------------------------------

class DigBranch : public MapBaseTest
{
protected:
    // Looks among the direct children only and compares Name, the fixed key such as "Types", not
    // the Czech Text on display. The first match wins, and null means that there is none.
    IldItemPtr Child(const IldItemPtr& Parent, const QString& Name) const
    {
        for (int i = 0; i < Parent->ItemCount(); ++i)
            if (Parent->Items(i)->Name() == Name)
                return Parent->Items(i);
        return nullptr;
    }
    // Each call builds a new tree from the configuration as it is at that moment, so changes to
    // the record must come before it. Root stays in the fixture to keep the tree alive while a
    // test works with the returned child. The result is null when WDADefine added nothing.
    IldItemPtr Build()
    {
        Root = TldItem::CreateRoot();
        Cfg()->WDADefine(Root);
        return Root->ItemCount() > 0 ? Root->Items(0) : nullptr;
    }
    static QStringList Texts(const IldItemPtr& Item)
    {
        QStringList texts;
        for (int i = 0; i < Item->ItemCount(); ++i)
            texts << Item->Items(i)->Text();
        return texts;
    }
    IldItemPtr Root;
};

TEST_F(DigBranch, WithoutFilesTheLayerItemShowsNoSwitchesButHasItsChildren)
{
    ASSERT_TRUE(LogIn());
    const IldItemPtr layer = Build();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->Name(), u("Layer"));
    EXPECT_EQ(layer->Tag().toString(), u("DIG"));
    EXPECT_EQ(layer->Text(), u("Mapový podklad"));
    // No row was stored, so no file is attached and the switches are hidden. The next test stores
    // one row and expects DrawVisible to be true.
    EXPECT_FALSE(layer->DrawVisible());
    EXPECT_FALSE(layer->IdentVisible());
    EXPECT_EQ(Texts(layer), (QStringList{u("Vrcholy"), u("Soubory"), u("Vrstvy"), u("Druh prvku")}));
    // The element types are listed even with no file attached, so they do not depend on the rows.
    EXPECT_EQ(Texts(Child(layer, u("Types"))), (QStringList{u("Výplň"), u("Obrys"), u("Popis")}));
}

TEST_F(DigBranch, LevelsFormATreeWithGroupsFirst)
{
    // Group 5 comes after the level of its path.
    ASSERT_TRUE(AddCodes({{12, "Silnice\\Řeka"}, {14, "Silnice\\Potok"}, {1234, "Mosty"}, {20, "Vody\\Řeky"}},
                         {{3, "Silnice"}, {5, "Vody"}}));
    ASSERT_TRUE(AddRows({Row(u("Mapa"), 40, true, u("L"), u("12"))}));
    ASSERT_TRUE(LogIn());
    // Levels 12 and 14 share their last name in group 3, which the code
    // list's unique names keep out of the store.
    Cfg()->Rec().Levels[Cfg()->LevelIndex(14)].Name = u("Silnice\\řeka");
    const IldItemPtr layer = Build();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->DrawVisible());
    const IldItemPtr levels = Child(layer, u("Levels"));
    ASSERT_TRUE(levels);
    // By tag the order is 100003, 100005, 1234: groups go first although their tags are the larger
    // ones. Level 1234 has no path in its name, so it stands at the top beside the groups, and its
    // number is shown with a thousands gap.
    EXPECT_EQ(Texts(levels), (QStringList{u("Silnice"), u("Vody"), u("1 234 Mosty")}));
    const IldItemPtr roads = levels->Items(0);
    EXPECT_EQ(roads->Tag().toInt(), 100003);
    ASSERT_EQ(roads->ItemCount(), 1) << "two levels of one last name share an item";
    // The shared item carries the tag and text of level 14, the later of the two, and nothing of
    // level 12.
    EXPECT_EQ(roads->Items(0)->Tag().toInt(), 14);
    EXPECT_EQ(roads->Items(0)->Text(), u("14 řeka"));
    const IldItemPtr waters = levels->Items(1);
    // Level 20 needs the item Vody for its path before group 5 is reached. The group then has to
    // take over that item and give it its own tag; otherwise Vody would stand in the list twice.
    EXPECT_EQ(waters->Tag().toInt(), 100005) << "the group reuses the item of its level's path";
    EXPECT_TRUE(waters->DrawVisible());
    EXPECT_EQ(Texts(waters), QStringList{u("20 Řeky")});

    // The level's switches act on its entry.
    const int entry = Cfg()->LevelIndex(20);
    // The arguments are the kind of switch, the item, the zero-based window and the new value.
    // Only window 1 may change, which is why window 0 is checked too.
    waters->Items(0)->OnSaveValue()(atDraw, waters->Items(0), 1, false);
    EXPECT_FALSE(Cfg()->Rec().Levels[entry].Draw[1]);
    EXPECT_TRUE(Cfg()->Rec().Levels[entry].Draw[0]);
}

TEST_F(DigBranch, TheVertexItemSetsTheWindowsDrawFlagOnlyAndHasNoIdent)
{
    ASSERT_TRUE(LogIn());
    const IldItemPtr vertex = Child(Build(), u("Vertex"));
    ASSERT_TRUE(vertex);
    EXPECT_TRUE(vertex->DrawVisible());
    EXPECT_FALSE(vertex->IdentVisible());
    vertex->OnSaveValue()(atDraw, vertex, 2, true);
    EXPECT_EQ(Cfg()->Rec().Vertices.Draw, (TWindowCheck{false, false, true, false}));
    // Saving an identify switch on this item has no effect, and loading it gives false even after
    // true was saved.
    vertex->OnSaveValue()(atIdent, vertex, 1, true);
    EXPECT_FALSE(vertex->OnLoadValue()(atIdent, vertex, 1));
    EXPECT_TRUE(vertex->OnLoadValue()(atDraw, vertex, 2));
    EXPECT_FALSE(vertex->OnLoadValue()(atDraw, vertex, 1));
}

TEST_F(DigBranch, FileAndTypeItemsActOnTheirEntries)
{
    ASSERT_TRUE(AddRows({Row(u("A"), 40), Row(u("B"), 41)}));
    ASSERT_TRUE(LogIn());
    const IldItemPtr layer = Build();
    const IldItemPtr files = Child(layer, u("Files"));
    ASSERT_EQ(Texts(files), (QStringList{u("A"), u("B")}));
    const IldItemPtr b = files->Items(1);
    EXPECT_EQ(b->Tag().toInt(), 41);
    b->OnSaveValue()(atIdent, b, 3, false);
    // The second item leads to the second entry, and of its four windows only the last one is
    // cleared.
    EXPECT_EQ(Cfg()->Rec().Files[1].Ident, (TWindowCheck{true, true, true, false}));
    EXPECT_FALSE(b->OnLoadValue()(atIdent, b, 3));
    const IldItemPtr text = Child(layer, u("Types"))->Items(2);
    text->OnSaveValue()(atDraw, text, 0, false);
    EXPECT_FALSE(Cfg()->GetTypeDraw(ptText, 0));
    // The layer's own item writes the general switch. Identify is off by default, so reading true
    // for window 1 shows that the save arrived.
    layer->OnSaveValue()(atIdent, layer, 1, true);
    EXPECT_TRUE(Cfg()->GetIdent(1));
}

// A plain TEST is enough, because the comparison is static and looks only at the two items it is
// given; no store or login is involved.
TEST(DigWdaCompare, GroupsComeFirstThenAscendingTags)
{
    const IldItemPtr root = TldItem::CreateRoot();
    const auto item = [&](const QVariant& Tag) { return root->AddItem(QStringLiteral("Level"), Tag); };
    // The tags are chosen so that plain numeric order would fail: 100002 is larger than 7 and must
    // still come first. The item with an empty tag comes before level 7, as it would with a tag of
    // 0.
    const IldItemPtr group = item(100002), level = item(7), other = item(12), none = item(QVariant());
    EXPECT_LT(TLayerDigCfg::OnWdaCompare(group, level), 0);
    EXPECT_GT(TLayerDigCfg::OnWdaCompare(level, group), 0);
    EXPECT_LT(TLayerDigCfg::OnWdaCompare(level, other), 0);
    EXPECT_LT(TLayerDigCfg::OnWdaCompare(none, level), 0);
    EXPECT_EQ(TLayerDigCfg::OnWdaCompare(level, level), 0);
}

} // namespace layerdigpagestest
