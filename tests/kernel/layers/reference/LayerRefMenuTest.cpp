// The reference entries of the localisation menu, built in the program's own
// main menu from the attached files and their external-database links.
#include "RefFixture.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/reference/LayerRef.h"

#include <QAction>

namespace layerrefmenutest {

using namespace reftest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Builds the menu from three files with indexes 0, 1 and 2: bez without links, skryty attached but
// not shown, and s_odkazy with eleven links. The hidden one sits in the middle so that menu
// positions and file indexes differ.
class LayerRefMenu : public RefFixture
{
public:
    void SetUp() override
    {
        RefFixture::SetUp();
        Main = std::make_unique<TMapMainForm>();
        Gui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(Gui);
        Gui->RegisterToolBar<TTbMainMenu>();
        const IMapMenuItemPtr find = Gui->MainMenu()->GetItem(QStringLiteral("LocalizationMnu"));
        ASSERT_TRUE(find);
        Ref = find->Add(mikItem, QStringLiteral("REF"), 2);
        Layer = std::make_shared<TLayerRef>();
        Layer->SetCfg(Cfg);
        Cfg->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Layers\\REF"));
        MakeFile(u("bez"), {{1, u("Osy")}});
        MakeFile(u("skryty"), {{1, u("Osy")}});
        MakeFile(u("s_odkazy"), {{1, u("Osy")}});
        const IGrfFilePtr file = OpenFile(u("s_odkazy"));
        ASSERT_TRUE(file);
        const auto links = std::dynamic_pointer_cast<IObjLinkTable>(CreateMapObjectByKind(137));
        ASSERT_TRUE(links);
        links->SetIdt(TGrfIdt::Make(137, 0, 0, 0));
        // Eleven links make the last index 10, so the test also covers a link number of two
        // digits.
        for (int i = 0; i < 11; ++i)
            links->LinkAdd(QStringLiteral("L%1").arg(i), QString(), QStringLiteral("s_odkazy_T%1").arg(i), QString());
        ASSERT_TRUE(file->ObjectInsert(links, false));
        file->Close();
        Cfg->FileAdd(true, u("bez"), QString());
        Cfg->FileAdd(false, u("skryty"), QString());
        Cfg->FileAdd(true, u("s_odkazy"), QString());
    }
    // The GUI object holds a plain pointer to the main form, so the form is destroyed after it,
    // and the map is detached from the GUI before that. The menu item is released while its menu
    // still exists.
    void TearDown() override
    {
        Layer.reset();
        Ref.reset();
        Map->SetGUI(nullptr);
        Gui.reset();
        Main.reset();
        RefFixture::TearDown();
    }
    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> Gui;
    IMapMenuItemPtr Ref;
    std::shared_ptr<TLayerRef> Layer;
};

// An item's tag carries the file index, 0 for bez and 2 for s_odkazy even though that is the
// second entry. A link's tag is the file index times 1000 plus the link index, so link 0 of file 2
// gives 2000. The submenu has 13 entries: the graphic objects, a separator and 11 links.
TEST_F(LayerRefMenu, EachShownFileIsAnItemOrASubmenuOfItsLinks)
{
    Layer->UpdateLocalizationActions();
    EXPECT_EQ(Ref->Caption(), u("Referenční soubory"));
    EXPECT_EQ(Ref->Action(), nullptr);
    ASSERT_EQ(Ref->ItemCount(), 2);
    const IMapMenuItemPtr plain = Ref->GetItem(0);
    ASSERT_TRUE(plain->Action());
    EXPECT_EQ(plain->Action()->text(), u("bez"));
    EXPECT_EQ(plain->Action()->data().toInt(), 0);

    const IMapMenuItemPtr sub = Ref->GetItem(1);
    EXPECT_EQ(sub->Caption(), u("s_odkazy"));
    ASSERT_EQ(sub->ItemCount(), 13);
    EXPECT_EQ(sub->GetItem(0)->Action()->text(), u("Grafické objekty"));
    EXPECT_EQ(sub->GetItem(0)->Action()->data().toInt(), 2);
    EXPECT_EQ(sub->GetItem(1)->Kind(), mikSeparator);
    const QAction* first = sub->GetItem(2)->Action();
    EXPECT_EQ(first->text(), u("s_odkazy_T0"));
    EXPECT_EQ(first->toolTip(), u("Externí databáze s_odkazy_T0"));
    EXPECT_EQ(first->data().toInt(), 2000);
    // The eleventh link of file 2.
    EXPECT_EQ(sub->GetItem(12)->Action()->data().toInt(), 2010);
    EXPECT_EQ(sub->GetItem(12)->Action()->text(), u("s_odkazy_T10"));
}

// Selection sets follow attachment, not visibility. Both sets are created first, then files 0 and
// 2 are hidden; file 1 was hidden from the start, so the menu is empty while both sets remain.
TEST_F(LayerRefMenu, WithoutShownFilesTheReferenceItemIsEmptyAndTheSetsOfDetachedTablesGo)
{
    Layer->GetSeleRefFile(u("bez"), QString(), true);
    Layer->GetSeleRefFile(u("skryty"), QString(), true);
    Cfg->SetFileUse(0, false);
    Cfg->SetFileUse(2, false);
    Layer->UpdateLocalizationActions();
    EXPECT_EQ(Ref->ItemCount(), 0);
    // A hidden file keeps its set; a detached one loses it.
    EXPECT_EQ(Layer->SeleRefFiles().size(), 2);
    // Deleting the configuration entry does not touch the set by itself here; the check comes
    // after the menu has been rebuilt. Index 1 is skryty, so the set of bez is the one left.
    Cfg->FileDelete(1);
    Layer->UpdateLocalizationActions();
    ASSERT_EQ(Layer->SeleRefFiles().size(), 1);
    EXPECT_EQ(Layer->SeleRefFiles()[0]->GetGrfTableName(), u("bez"));
}

// A tag of -1 names no file, so the call must end quietly: no file is opened for browsing and no
// message appears.
TEST_F(LayerRefMenu, ATagOfMinusOneOpensNothing)
{
    QAction none;
    none.setData(-1);
    Layer->LocalizeFileExecute(&none);
    EXPECT_EQ(Layer->GetBrwGrfFile(), nullptr);
    EXPECT_TRUE(Shown.isEmpty());
}

} // namespace

} // namespace layerrefmenutest
