// The saved views dialog offscreen over a real map window, the GUI
// registry's tools, a real layer display tree and the real template store:
// the XML of a list of views, new captions, views taken from a window,
// deleting, reordering, the caption, the visibility switches and the
// modified flag.
#include "SavedViewsWorld.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CoordText.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/display/TbViewManager.h"
#include "kernel/display/ViewManagerDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <ostream>

namespace viewmanagerdlgtest {

using namespace karbo::test;

QString u(const char* Text) { return QString::fromUtf8(Text); }

// The views dialog with its template identity reachable.
class TProbeDlg : public TViewManagerDlg
{
public:
    using TViewManagerDlg::FTemplateAccess;
    using TViewManagerDlg::FTemplateName;
};

// Leaves Visibility, Tools and Picture unset, so a test adds just the parts it needs.
TSavedViewPtr MakeView(const QString& Caption, TViewUses Use, TMapCoordF Center, double Scale, float Rotation)
{
    auto v = std::make_shared<TSavedView>();
    v->Caption = Caption;
    v->Use = Use;
    v->Center = Center;
    v->Scale = Scale;
    v->Rotation = Rotation;
    return v;
}

QStringList Captions(const QList<TSavedViewPtr>& Views)
{
    QStringList r;
    for (const TSavedViewPtr& v : Views)
        r << v->Caption;
    return r;
}

// ---- the XML of a list ---------------------------------------------------------------------

TEST(SavedViewsXml, TwoViewsAreWrittenByteExactAndReadBackEqual)
{
    // The first view has tools and no visibility, the second the reverse. Between them they show
    // each tree written and each one left out.
    const TSavedViewPtr a = MakeView(u("Centrum"), {vuClip, vuTools}, {-740000.25, -1045000.5}, 1000, 0.5f);
    a->Tools = TXmlDocument::Create(u("tools"));
    // WriteStr returns the node it wrote, so the second call puts the name inside the ld-item and
    // not beside it.
    a->Tools->DocumentElement()->WriteStr(u("ld-item"), QString())->WriteStr(u("name"), u("ToolBars"));
    // Scale and rotation are written with three decimals, so 2500.1236 becomes 2500.124.
    const TSavedViewPtr b = MakeView(u("Okolí"), {vuVisibility}, {-741000, -1046000}, 2500.1236, -1.25f);
    b->Visibility = TXmlDocument::Create(u("Visibility"));
    b->Visibility->DocumentElement()->WriteStr(u("name"), u("root"));
    const QString text = SavedViewsToXml({a, b});
    const QString expected = u(
        "<?xml version=\"1.0\"?>\r\n"
        "<ViewManager>\r\n"
        "  <view caption=\"pohled č. 1\">\r\n"
        "    <caption caption=\"nadpis\">Centrum</caption>\r\n"
        "    <use-clip caption=\"použít výřez\" desc=\"Ano\">true</use-clip>\r\n"
        "    <use-visibility caption=\"použít viditelnost\" desc=\"Ne\">false</use-visibility>\r\n"
        "    <use-tools caption=\"použít nástroje\" desc=\"Ano\">true</use-tools>\r\n"
        "    <center caption=\"střed\" desc=\"%1\" ver=\"1\" format=\"JTSK\">\r\n"
        "      <y>-740000.25</y>\r\n"
        "      <x>-1045000.5</x>\r\n"
        "    </center>\r\n"
        "    <scale caption=\"měřítko\">1000.000</scale>\r\n"
        "    <rotation caption=\"natočení\">0.500</rotation>\r\n"
        "    <tools>\r\n"
        "      <ld-item>\r\n"
        "        <name>ToolBars</name>\r\n"
        "      </ld-item>\r\n"
        "    </tools>\r\n"
        "  </view>\r\n"
        "  <view caption=\"pohled č. 2\">\r\n"
        "    <caption caption=\"nadpis\">Okolí</caption>\r\n"
        "    <use-clip caption=\"použít výřez\" desc=\"Ne\">false</use-clip>\r\n"
        "    <use-visibility caption=\"použít viditelnost\" desc=\"Ano\">true</use-visibility>\r\n"
        "    <use-tools caption=\"použít nástroje\" desc=\"Ne\">false</use-tools>\r\n"
        "    <center caption=\"střed\" desc=\"%2\" ver=\"1\" format=\"JTSK\">\r\n"
        "      <y>-741000</y>\r\n"
        "      <x>-1046000</x>\r\n"
        "    </center>\r\n"
        "    <scale caption=\"měřítko\">2500.124</scale>\r\n"
        "    <rotation caption=\"natočení\">-1.250</rotation>\r\n"
        "    <Visibility>\r\n"
        "      <name>root</name>\r\n"
        "    </Visibility>\r\n"
        "  </view>\r\n"
        "</ViewManager>\r\n")
                               // The centre's description is the kernel's coordinate text.
                               .arg(FormatCoord(a->Center, cfJTSKmm, u("[%s, %s]")),
                                    FormatCoord(b->Center, cfJTSKmm, u("[%s, %s]")));
    // The text is the document's stored bytes as the system's 8-bit text.
    EXPECT_EQ(AnsiEncode(text), expected.toUtf8()) << AnsiEncode(text).toStdString();

    // Reading must restore the views from the text alone. The scale therefore comes back as the
    // rounded 2500.124, while 0.5 and -1.25 survive three decimals unchanged and can be compared
    // exactly.
    const QList<TSavedViewPtr> back = SavedViewsFromXml(text);
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(Captions(back), (QStringList{u("Centrum"), u("Okolí")}));
    EXPECT_EQ(back[0]->Use, (TViewUses{vuClip, vuTools}));
    EXPECT_EQ(back[1]->Use, (TViewUses{vuVisibility}));
    EXPECT_EQ(back[0]->Center, (TMapCoordF{-740000.25, -1045000.5}));
    EXPECT_EQ(back[1]->Scale, 2500.124);
    EXPECT_EQ(back[0]->Rotation, 0.5f);
    EXPECT_EQ(back[1]->Rotation, -1.25f);
    // An element that is absent from the text gives a null document, not an empty one.
    EXPECT_EQ(back[0]->Visibility, nullptr);
    ASSERT_NE(back[0]->Tools, nullptr);
    EXPECT_EQ(back[0]->Tools->DocumentElement()->Find(u("ld-item"))->ReadStr(u("name"), 0, {}), u("ToolBars"));
    ASSERT_NE(back[1]->Visibility, nullptr);
    EXPECT_EQ(back[1]->Visibility->DocumentElement()->ReadStr(u("name"), 0, {}), u("root"));
    // Written again, the list gives the same text.
    EXPECT_EQ(SavedViewsToXml(back), text);
}

TEST(SavedViewsXml, MissingValuesTakeTheirDefaultsAndBadTextGivesNoViews)
{
    // The element names are in other cases than the writer uses and must still be found. The
    // second view is an empty element, which counts as a view and not as damage.
    const QList<TSavedViewPtr> views = SavedViewsFromXml(
        u("<?xml version=\"1.0\"?><VIEWMANAGER><View><Caption>Bez</Caption></View><view/></VIEWMANAGER>"));
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views[0]->Caption, u("Bez"));
    // Without "use-" values: the cut-out and the visibility, not the tools.
    EXPECT_EQ(views[0]->Use, DefaultViewUse);
    EXPECT_FALSE(views[0]->Use.Contains(vuTools));
    EXPECT_EQ(views[1]->Caption, QString());
    EXPECT_EQ(views[1]->Scale, 0);
    EXPECT_EQ(views[1]->Center, TMapCoordF());
    EXPECT_EQ(views[1]->Picture, nullptr);
    EXPECT_EQ(views[1]->Visibility, nullptr);
    // A shared template whose text is damaged gives an empty list.
    EXPECT_TRUE(SavedViewsFromXml(u("<ViewManager><view><caption>x</view>")).isEmpty());
    EXPECT_TRUE(SavedViewsFromXml(QString()).isEmpty());
    EXPECT_TRUE(SavedViewsFromXml(u("<view")).isEmpty());
    // A picture that is no picture gives none.
    EXPECT_EQ(PictureFromBase64(u("bm90IGEgcGljdHVyZQ==")), nullptr);
}

// A shared template may carry any bytes as a view's picture: a bitmap whose
// header claims 60000 × 60000 pixels (14 GB) is refused by the picture
// limits, and the view reads without it.
TEST(SavedViewsXml, APictureBeyondThePictureLimitsIsLeftOut)
{
    // Built by hand because the header has to claim far more than the data holds: 60000 * 60000 *
    // 4 bytes against 64.
    QByteArray bmp;
    // Bitmap headers store numbers with the lowest byte first, so 60000, or 0xEA60, goes in as 60
    // EA 00 00.
    auto u32 = [&bmp](quint32 V) {
        for (int i = 0; i < 4; ++i)
            bmp.append(char((V >> (8 * i)) & 0xFF));
    };
    auto u16 = [&bmp](quint16 V) {
        bmp.append(char(V & 0xFF));
        bmp.append(char(V >> 8));
    };
    bmp.append("BM");
    // The file header is 14 bytes: the two letters, the file size, a reserved field and the offset
    // of the pixels. That offset is 14 + 40 = 54, as the information header that follows takes 40
    // bytes.
    u32(54 + 64);
    u32(0);
    u32(54);
    u32(40);
    u32(60000);
    u32(60000);
    // One plane and 32 bits per pixel; the remaining six fields of the header stay zero.
    u16(1);
    u16(32);
    for (int i = 0; i < 6; ++i)
        u32(0);
    bmp.append(QByteArray(64, char(0x7F)));
    // Guards the hand-made layout: a field of the wrong width would shift the rest, and the
    // picture could then be refused for another reason than its size.
    ASSERT_EQ(bmp.size(), 54 + 64);
    const QString text = u("<ViewManager><view><caption>Velky</caption><picture>") +
                         QString::fromLatin1(bmp.toBase64()) + u("</picture></view></ViewManager>");
    const QList<TSavedViewPtr> views = SavedViewsFromXml(text);
    // The refused picture costs the view nothing else: it is still listed and has its caption.
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views[0]->Caption, u("Velky"));
    EXPECT_EQ(views[0]->Picture, nullptr);
}

// ---- the dialog ----------------------------------------------------------------------------

class ViewDlg : public TSavedViewsWorld
{
protected:
    void SetUp() override
    {
        // The world comes first, since the registry and the window belong to it. The GUI is
        // activated before a view is added, so that there are tool windows for the view to record.
        // The empty template text starts the dialog without views.
        TSavedViewsWorld::SetUp();
        Gui->LoadConfiguration(TMapCfgStorage::Create());
        Gui->Activate();
        Dlg = std::make_unique<TProbeDlg>();
        Dlg->LoadTemplateData(QString());
    }
    void TearDown() override
    {
        // The dialog goes before the world whose window and registry it works with.
        Dlg.reset();
        TSavedViewsWorld::TearDown();
    }
    // Moves the window's view to another place, scale and rotation.
    void MoveWindow(TMapCoordF Center, double Scale, float Rotation)
    {
        // The projection alone wouldn't change the picture, so the map is redrawn as well and a
        // view taken next gets a preview of the new place.
        Window->GetProjection()->SetProjection(96, Center, Scale, Rotation);
        Window->RedrawMap();
    }
    std::unique_ptr<TProbeDlg> Dlg;
};

TEST_F(ViewDlg, NewViewsAreNumberedByTheSmallestFreeNumber)
{
    EXPECT_EQ(Dlg->FocusedIndex(), -1);
    EXPECT_FALSE(Dlg->CaptionEdit->isEnabled());
    Dlg->AddView(0);
    Dlg->AddView(0);
    EXPECT_EQ(Captions(Dlg->Views()), (QStringList{u("Pohled č.1"), u("Pohled č.2")}));
    EXPECT_EQ(Dlg->FocusedIndex(), 1);
    // Deleting the first view frees number 1, though a view with number 2 stays. The new view
    // takes the 1 and goes to the end of the list.
    Dlg->FocusView(0);
    Dlg->DeleteView();
    Dlg->AddView(0);
    EXPECT_EQ(Captions(Dlg->Views()), (QStringList{u("Pohled č.2"), u("Pohled č.1")}));
    // Compared without regard to case.
    Dlg->CaptionEdit->setText(u("POHLED Č.3"));
    // The text went to the focused view, the one just added at index 1, which gave up number 1 by
    // it. Numbers 2 and 3 are in use, so the next view is number 1 again.
    Dlg->AddView(0);
    EXPECT_EQ(Dlg->Views().last()->Caption, u("Pohled č.1"));
    EXPECT_EQ(Dlg->Views()[1]->Caption, u("POHLED Č.3"));
}

TEST_F(ViewDlg, AViewTakesTheWindowsCutOutPreviewLayersAndTools)
{
    MoveWindow({-741234.5, -1044321.25}, 2000, 0.25f);
    Dlg->AddView(0);
    ASSERT_EQ(Dlg->Views().size(), 1);
    // Points to the dialog's own view and not to a copy, so the checks after OverwriteView see the
    // new values through the same pointer.
    const TSavedViewPtr v = Dlg->Views()[0];
    EXPECT_EQ(v->Use, DefaultViewUse);
    // Y is the first coordinate of a TMapCoordF and X the second.
    EXPECT_NEAR(v->Center.Y, -741234.5, 1e-6);
    EXPECT_NEAR(v->Center.X, -1044321.25, 1e-6);
    EXPECT_DOUBLE_EQ(v->Scale, Window->GetProjection()->Scale());
    EXPECT_EQ(v->Rotation, 0.25f);
    // The preview: the window's 400 × 300 picture as JPEG, its larger side
    // the preview control's width.
    ASSERT_NE(v->Picture, nullptr);
    EXPECT_EQ(v->Picture->ImageType(), itJpeg);
    // The larger side fills the control's width, and 300 / 400 gives the height as three quarters
    // of that.
    EXPECT_EQ(v->Picture->Width(), Dlg->PreviewImg->width());
    EXPECT_EQ(v->Picture->Height(), Dlg->PreviewImg->width() * 3 / 4);
    // The layer display tree of the window, with its switches.
    ASSERT_NE(v->Visibility, nullptr);
    const IXmlNodePtr root = v->Visibility->DocumentElement();
    EXPECT_EQ(root->Name(), u("Visibility"));
    const IXmlNodePtr grf = root->Find(u("ld-item"));
    ASSERT_NE(grf, nullptr);
    EXPECT_EQ(grf->ReadStr(u("caption"), 0, {}), u("Aplikační soubory"));
    EXPECT_TRUE(grf->ReadBoolean(u("draw"), 0, false));
    // The tools as the GUI registry shows them: the layer display window.
    ASSERT_NE(v->Tools, nullptr);
    EXPECT_EQ(v->Tools->DocumentElement()->Name(), u("tools"));
    EXPECT_TRUE(v->Tools->Text().contains(u("TTwLayerDisplay")));
    // Shown: the cut-out texts and the trees.
    EXPECT_EQ(Dlg->CenterLbl->text(),
              FormatCoord(v->Center, Cfg->GetCoordFormat(), u("[%s, %s]")));
    // The layer tree has the application files and the grid at its top, the tools tree the tool
    // bars and the tool windows.
    EXPECT_EQ(Dlg->vstVisibility->RootNodeCount(), 2);
    EXPECT_EQ(Dlg->vstTools->RootNodeCount(), 2);
    EXPECT_TRUE(Dlg->TemplateModified());

    // Overwriting keeps caption and use and takes the window anew.
    Dlg->UseChecks[2]->setChecked(true);
    Dlg->CaptionEdit->setText(u("Můj"));
    MoveWindow({-742000, -1046000}, 500, 0);
    // The caption and the ticked tools were edited beforehand, so overwriting has something it
    // could lose. Centre and rotation must follow the window's second place.
    Dlg->OverwriteView(0);
    EXPECT_EQ(v->Caption, u("Můj"));
    EXPECT_EQ(v->Use, (TViewUses{vuClip, vuVisibility, vuTools}));
    EXPECT_NEAR(v->Center.Y, -742000, 1e-6);
    EXPECT_EQ(v->Rotation, 0.f);
}

TEST_F(ViewDlg, OnlyExistingWindowsAreOffered)
{
    // The items form two runs of eight, and the first and last text of each run is checked. ASSERT
    // is used because the lines below index the list.
    ASSERT_EQ(Dlg->WindowItems.size(), 16);
    EXPECT_EQ(Dlg->WindowItems[0]->text(), u("Mopové okno č. 1"));
    EXPECT_EQ(Dlg->WindowItems[7]->text(), u("Mopové okno č. 4"));
    EXPECT_EQ(Dlg->WindowItems[8]->text(), u("Mapové okno č. 1"));
    EXPECT_EQ(Dlg->WindowItems[15]->text(), u("Mapové okno č. 4"));
    Dlg->UpdateControls();
    // An item's data is the index of its window. The world has just window 0, so the items for
    // other windows must be disabled.
    for (QAction* a : Dlg->WindowItems)
        EXPECT_EQ(a->isEnabled(), a->data().toInt() == 0) << a->text().toStdString();
    EXPECT_FALSE(Dlg->DeleteBtn->isEnabled());
    EXPECT_FALSE(Dlg->OverwriteMnu->isEnabled());
    // A window that is not there adds nothing.
    Dlg->AddView(2);
    EXPECT_TRUE(Dlg->Views().isEmpty());
    Dlg->AddView(0);
    EXPECT_TRUE(Dlg->DeleteBtn->isEnabled());
    EXPECT_TRUE(Dlg->OverwriteBtn->isEnabled());
    EXPECT_EQ(Dlg->AddBtn->toolTip(), u("Přidat nový pohled"));
    EXPECT_EQ(Dlg->OverwriteBtn->toolTip(), u("Přepsat uložený pohled"));
    EXPECT_EQ(Dlg->DeleteMnu->statusTip(), u("Odstranit uložený pohled"));
    EXPECT_EQ(Dlg->OverwriteMnu->menuAction()->statusTip(), u("Přepsat stávající pohled"));
}

TEST_F(ViewDlg, DeletingFocusesTheNextViewOrTheLast)
{
    for (int i = 0; i < 4; ++i)
        Dlg->AddView(0);
    // From 1234 the second view goes, and index 1 now holds number 3. Deleting at the end of the
    // list finds no next view, so the focus steps back from index 2 to 1, again number 3.
    Dlg->FocusView(1);
    Dlg->DeleteView();
    EXPECT_EQ(Captions(Dlg->Views()), (QStringList{u("Pohled č.1"), u("Pohled č.3"), u("Pohled č.4")}));
    EXPECT_EQ(Dlg->FocusedIndex(), 1);
    EXPECT_EQ(Dlg->CaptionEdit->text(), u("Pohled č.3"));
    Dlg->FocusView(2);
    Dlg->DeleteView();
    EXPECT_EQ(Dlg->FocusedIndex(), 1);
    EXPECT_EQ(Dlg->CaptionEdit->text(), u("Pohled č.3"));
    // Removes the last two views. The dialog must then report -1 and have its caption field empty
    // and disabled, as it was before a view was added.
    Dlg->DeleteView();
    Dlg->DeleteView();
    EXPECT_EQ(Dlg->FocusedIndex(), -1);
    EXPECT_TRUE(Dlg->CaptionEdit->text().isEmpty());
    EXPECT_FALSE(Dlg->CaptionEdit->isEnabled());
}

// One move in a list of four views. Source and Target are indexes from 0, while Order lists the
// views' numbers from 1 as they stand after the move.
struct TDropCase
{
    const char* Name;
    int Source;
    int Target;
    int Mode;
    const char* Order;
};

// GoogleTest finds this overload by the type of its argument and shows the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const TDropCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class ViewDlgDrop : public ViewDlg, public testing::WithParamInterface<TDropCase>
{
};

TEST_P(ViewDlgDrop, ADroppedViewLandsWhereTheDropSays)
{
    const TDropCase& c = GetParam();
    for (int i = 0; i < 4; ++i)
        Dlg->AddView(0);
    // Adding views sets the flag, so it is cleared here to let the check below see the move
    // itself.
    Dlg->SetTemplateModified(false);
    Dlg->DropView(c.Source, c.Target, c.Mode);
    QString order;
    // Captions end in their number, so the last character tells which view it is as long as there
    // are fewer than ten.
    for (const TSavedViewPtr& v : Dlg->Views())
        order += v->Caption.right(1);
    EXPECT_EQ(order, QString::fromLatin1(c.Order));
    EXPECT_TRUE(Dlg->TemplateModified());
    // The focus goes with the moved view: the one from index 0 has a caption ending in 1, wherever
    // it has landed.
    EXPECT_EQ(Dlg->Views()[Dlg->FocusedIndex()]->Caption.right(1), QString::number(c.Source + 1));
}

// Dropping onto a view takes its place. With 1 taken out of 1234, 234 remains: above 3 gives 2134
// and below it 2314, and onto 3 is the same as below. Coming from further down it is the same as
// above: 4 onto 2 gives 1423.
const TDropCase DropCases[] = {{"aboveLater", 0, 2, dmAbove, "2134"},     {"belowLater", 0, 2, dmBelow, "2314"},
                               {"ontoLater", 0, 2, dmOnNode, "2314"},     {"aboveEarlier", 3, 1, dmAbove, "1423"},
                               {"belowEarlier", 3, 1, dmBelow, "1243"}, {"ontoEarlier", 3, 1, dmOnNode, "1423"}};

// The case's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Moves, ViewDlgDrop, testing::ValuesIn(DropCases),
                         [](const testing::TestParamInfo<TDropCase>& I) { return std::string(I.param.Name); });

// A fixture of its own lets the same table of moves run as a second suite beside the direct calls
// of DropView.
class ViewDlgMouseDrop : public ViewDlgDrop
{
};

// The same moves made with the mouse: pressed on a view, released in the
// upper edge of another (above), its lower edge (below) or its middle (onto).
TEST_P(ViewDlgMouseDrop, AViewDraggedWithTheMouseLandsWhereItIsDropped)
{
    const TDropCase& c = GetParam();
    // The dialog is shown before views are added, because showing it loads the template and would
    // replace them.
    Dlg->show();
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i)
        Dlg->AddView(0);
    Dlg->SetTemplateModified(false);
    // Lets the tree lay out the new rows, since the rectangles below are taken from its layout.
    QApplication::processEvents();
    // Walks from the first node to the wanted row. The views have no children, so counting
    // siblings is enough.
    auto rowRect = [this](int Row) {
        PVirtualNode n = Dlg->vstViews->GetFirstNoInit();
        for (int i = 0; n && i < Row; ++i)
            n = Dlg->vstViews->GetNextNoInit(n);
        return Dlg->vstViews->visualRect(Dlg->vstViews->IndexOf(n));
    };
    const QRect from = rowRect(c.Source);
    const QRect to = rowRect(c.Target);
    // The drop points for the edges lie one pixel inside the row. The row must be high enough for
    // its middle to be clearly apart from them.
    ASSERT_GT(to.height(), 8);
    const QPoint drop(to.center().x(), c.Mode == dmAbove   ? to.top() + 1
                                       : c.Mode == dmBelow ? to.bottom() - 1
                                                           : to.center().y());
    // There is no mouse move in between: the node under the press and the point of the release are
    // what decide the drop.
    QTest::mousePress(Dlg->vstViews->viewport(), Qt::LeftButton, {}, from.center());
    QTest::mouseRelease(Dlg->vstViews->viewport(), Qt::LeftButton, {}, drop);
    QString order;
    for (const TSavedViewPtr& v : Dlg->Views())
        order += v->Caption.right(1);
    EXPECT_EQ(order, QString::fromLatin1(c.Order));
    EXPECT_TRUE(Dlg->TemplateModified());
}

INSTANTIATE_TEST_SUITE_P(Moves, ViewDlgMouseDrop, testing::ValuesIn(DropCases),
                         [](const testing::TestParamInfo<TDropCase>& I) { return std::string(I.param.Name); });

TEST_F(ViewDlg, TheCaptionNamesTheTemplate)
{
    // Without a template name the title is the general one. The name and the access are set
    // directly, which TProbeDlg makes possible, and the title follows at the next UpdateCaption.
    Dlg->UpdateCaption();
    EXPECT_EQ(Dlg->windowTitle(), u("Nastavení uložených pohledů"));
    Dlg->FTemplateName = u("Porada");
    Dlg->FTemplateAccess = tacCommon;
    Dlg->UpdateCaption();
    EXPECT_EQ(Dlg->windowTitle(), u("Editace uložených pohledů - společné nastavení Porada"));
    Dlg->FTemplateAccess = tacPrivate;
    Dlg->UpdateCaption();
    EXPECT_EQ(Dlg->windowTitle(), u("Editace uložených pohledů - soukromé nastavení Porada"));
}

TEST_F(ViewDlg, SwitchingALayerOffGreysItsAncestors)
{
    Dlg->AddView(0);
    Dlg->SetTemplateModified(false);
    TcrTreeView* tree = Dlg->vstVisibility;
    // The tree starts with the application files, which contain the layer silnice, and the grid
    // follows as a sibling without being an ancestor of it.
    const PVirtualNode grf = tree->GetFirstChild(tree->RootNode());
    ASSERT_NE(grf, nullptr);
    const PVirtualNode silnice = tree->GetFirstChild(grf);
    ASSERT_NE(silnice, nullptr);
    const PVirtualNode grid = tree->GetNextSibling(grf);
    // The images tell the state: drawing shows 17 when on, 21 when off and 195 when something
    // below is off. For identification these are 9, 13 and 196, and -1 where there is no such
    // switch.
    EXPECT_EQ(TViewManagerDlg::DrawImage(*TViewManagerDlg::TreeItem(tree, grf)), 17);
    EXPECT_EQ(TViewManagerDlg::IdentImage(*TViewManagerDlg::TreeItem(tree, silnice)), 9);
    // The grid has no identification switch.
    EXPECT_EQ(TViewManagerDlg::IdentImage(*TViewManagerDlg::TreeItem(tree, grid)), -1);

    Dlg->DrawClick(tree, silnice);
    EXPECT_EQ(TViewManagerDlg::DrawImage(*TViewManagerDlg::TreeItem(tree, silnice)), 21);
    // Drawing off switches the identification off too.
    EXPECT_EQ(TViewManagerDlg::IdentImage(*TViewManagerDlg::TreeItem(tree, silnice)), 13);
    EXPECT_EQ(TViewManagerDlg::DrawImage(*TViewManagerDlg::TreeItem(tree, grf)), 195);
    EXPECT_EQ(TViewManagerDlg::IdentImage(*TViewManagerDlg::TreeItem(tree, grf)), 196);
    EXPECT_EQ(TViewManagerDlg::DrawImage(*TViewManagerDlg::TreeItem(tree, grid)), 17);
    EXPECT_TRUE(Dlg->TemplateModified());
    // Written into the view's document.
    const IXmlNodePtr item = Dlg->Views()[0]->Visibility->DocumentElement()->Find(u("ld-item"))->Find(u("ld-item"));
    EXPECT_EQ(item->ReadStr(u("tag"), 0, {}), u("silnice"));
    // The default passed in is the opposite of what is expected, so a value that was not written
    // at all would fail the check too.
    EXPECT_FALSE(item->ReadBoolean(u("draw"), 0, true));
    EXPECT_FALSE(item->ReadBoolean(u("ident"), 0, true));

    // Identification on switches drawing on, and the ancestor is whole again.
    Dlg->IdentClick(tree, silnice);
    EXPECT_EQ(TViewManagerDlg::DrawImage(*TViewManagerDlg::TreeItem(tree, silnice)), 17);
    EXPECT_EQ(TViewManagerDlg::DrawImage(*TViewManagerDlg::TreeItem(tree, grf)), 17);
    // The node was found before the click and shows the new value, so the dialog changes the
    // view's document in place.
    EXPECT_TRUE(item->ReadBoolean(u("draw"), 0, false));
}

// A press of the mouse on a layer's drawing image switches it; a press on
// the branch arrow beside it only folds the layer.
TEST_F(ViewDlg, APressOnTheDrawingImageSwitchesTheLayer)
{
    // Shown first: showing loads the dialog's template.
    Dlg->show();
    QApplication::processEvents();
    Dlg->AddView(0);
    Dlg->SetTemplateModified(false);
    // The tree sits on a page of its own. It has to be the current one and laid out before its
    // cells can be measured and pressed.
    Dlg->PageControl->setCurrentWidget(Dlg->vstVisibility);
    QApplication::processEvents();
    TcrTreeView* tree = Dlg->vstVisibility;
    const PVirtualNode grf = tree->GetFirstChild(tree->RootNode());
    const PVirtualNode silnice = tree->GetFirstChild(grf);
    ASSERT_NE(silnice, nullptr);
    // The layer has a cell on the screen just while its parent is unfolded.
    ASSERT_TRUE(tree->Expanded(grf));
    const QRect cell = tree->visualRect(tree->IndexOf(silnice));
    ASSERT_TRUE(cell.isValid());
    // Four pixels into the cell fall on the drawing image, so the results are the same as with
    // DrawClick.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 4, cell.center().y()));
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 4, cell.center().y()));
    EXPECT_EQ(TViewManagerDlg::DrawImage(*TViewManagerDlg::TreeItem(tree, silnice)), 21);
    EXPECT_EQ(TViewManagerDlg::DrawImage(*TViewManagerDlg::TreeItem(tree, grf)), 195);
    EXPECT_TRUE(Dlg->TemplateModified());

    // Cleared so that the next check shows whether folding alone counts as a change of the
    // template, which it must not.
    Dlg->SetTemplateModified(false);
    const QRect grfCell = tree->visualRect(tree->IndexOf(grf));
    // The arrow lies to the left of the cell, so there must be room there for a click 4 pixels
    // before its edge.
    ASSERT_GT(grfCell.left(), 4);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(grfCell.left() - 4, grfCell.center().y()));
    EXPECT_EQ(TViewManagerDlg::DrawImage(*TViewManagerDlg::TreeItem(tree, grf)), 195);
    EXPECT_FALSE(Dlg->TemplateModified());
}

// The tools tree's group of the tool windows (the layer display window).
PVirtualNode ToolWins(TcrTreeView* Tools)
{
    // Takes the second node at the top of the tree. The checks are EXPECT and the null cases are
    // handled by hand, because ASSERT can't be used in a function that returns a value.
    const PVirtualNode bars = Tools->GetFirstChild(Tools->RootNode());
    const PVirtualNode wins = bars ? Tools->GetNextSibling(bars) : nullptr;
    EXPECT_NE(wins, nullptr);
    EXPECT_GT(wins ? wins->ChildCount() : 0, 0);
    return wins;
}

// The folding of the trees goes from view to view, and with the dialog's
// placement from one run of the dialog to the next.
TEST_F(ViewDlg, TheTreesKeepTheirLayoutFromViewToViewAndFromRunToRun)
{
    // The second view has the focus after this, so the folding below is made there and looked for
    // in the first.
    Dlg->AddView(0);
    Dlg->AddView(0);
    TcrTreeView* tree = Dlg->vstVisibility;
    PVirtualNode grf = tree->GetFirstChild(tree->RootNode());
    ASSERT_NE(grf, nullptr);
    // A tree shown for the first time is unfolded.
    EXPECT_TRUE(tree->Expanded(grf));
    tree->SetExpanded(grf, false);
    EXPECT_TRUE(Dlg->vstTools->Expanded(ToolWins(Dlg->vstTools)));
    Dlg->FocusView(0);
    // The tree now shows another view's document, so the node is looked up again instead of using
    // the earlier pointer.
    grf = tree->GetFirstChild(tree->RootNode());
    EXPECT_FALSE(tree->Expanded(grf));
    EXPECT_TRUE(Dlg->vstTools->Expanded(ToolWins(Dlg->vstTools)));
    // A view without trees leaves the layouts as they were.
    Dlg->LoadTemplateData(SavedViewsToXml({MakeView(u("Prázdný"), {vuClip}, {}, 1000, 0), Dlg->Views()[0]}));
    // Loading puts the focus on the first view, which has no trees, so both trees were empty for a
    // while. The folding must still be there for the view after it.
    Dlg->FocusView(1);
    grf = tree->GetFirstChild(tree->RootNode());
    ASSERT_NE(grf, nullptr);
    EXPECT_FALSE(tree->Expanded(grf));

    // Kept in the placement section when the dialog closes, found by the next run.
    TTemplateCfg cfg;
    cfg.Make(tacPrivate, QString(), QString());
    // Execute doesn't return until the dialog closes. The timer fires inside its event loop, finds
    // the dialog as the active modal window and works it from there, so it has to be set before
    // the call.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TViewManagerDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->AddView(0);
        TcrTreeView* t = dlg->vstVisibility;
        t->SetExpanded(t->GetFirstChild(t->RootNode()), false);
        dlg->OKBtn->click();
    });
    ASSERT_TRUE(TViewManagerDlg::Execute(cfg));
    bool folded = false, toolsOpen = false;
    QString file, section;
    // The second run has an empty template again, so a folded tree can just come from the stored
    // layout. The lambda writes to locals by reference, which are still there because Execute
    // returns before this test ends.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TViewManagerDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        TcrTreeView* t = dlg->vstVisibility;
        folded = !t->Expanded(t->GetFirstChild(t->RootNode()));
        toolsOpen = dlg->vstTools->Expanded(ToolWins(dlg->vstTools));
        // The file and the section are asked for while the dialog exists; after Execute they are
        // needed to look into the settings.
        file = dlg->FormStorage.FileName();
        section = dlg->LayoutSection();
        dlg->reject();
    });
    EXPECT_FALSE(TViewManagerDlg::Execute(cfg));
    EXPECT_TRUE(folded);
    EXPECT_TRUE(toolsOpen);
    ASSERT_FALSE(section.isEmpty());
    QSettings settings(file, QSettings::IniFormat);
    EXPECT_TRUE(settings.contains(section + u("/vstVisibility/ExpandedNodes"))) << file.toStdString() << " " << settings.allKeys().join(u(";")).toStdString();
    // The layout is kept in a file outside the test, so it is removed here to let later dialogs
    // start unfolded.
    settings.remove(section);
}

TEST_F(ViewDlg, AViewWithoutVisibilityShowsAnEmptyTree)
{
    const TSavedViewPtr v = MakeView(u("Prázdný"), {vuClip}, {-740000, -1045000}, 1000, 0);
    // The view goes through its XML form, the way the dialog gets views from a template, and the
    // first view loaded takes the focus.
    Dlg->LoadTemplateData(SavedViewsToXml({v}));
    EXPECT_EQ(Dlg->FocusedIndex(), 0);
    EXPECT_EQ(Dlg->CaptionEdit->text(), u("Prázdný"));
    // The boxes follow the order cut-out, visibility, tools.
    EXPECT_TRUE(Dlg->UseChecks[0]->isChecked());
    EXPECT_FALSE(Dlg->UseChecks[1]->isChecked());
    EXPECT_EQ(Dlg->vstVisibility->RootNodeCount(), 0);
    EXPECT_EQ(Dlg->vstTools->RootNodeCount(), 0);
    EXPECT_FALSE(Dlg->TemplateModified());
    // Loading fills the controls without counting as a change; the user's
    // edits do.
    Dlg->UseChecks[1]->setChecked(true);
    EXPECT_TRUE(Dlg->TemplateModified());
    EXPECT_EQ(Dlg->Views()[0]->Use, (TViewUses{vuClip, vuVisibility}));
    // Loading the same text again drops the edit made above and clears the flag, so the caption
    // can be tested on its own.
    Dlg->LoadTemplateData(SavedViewsToXml({v}));
    EXPECT_FALSE(Dlg->TemplateModified());
    Dlg->CaptionEdit->setText(u("Jiný"));
    EXPECT_TRUE(Dlg->TemplateModified());
    EXPECT_EQ(Dlg->Views()[0]->Caption, u("Jiný"));
}

TEST_F(ViewDlg, ConfirmedViewsReachTheCommonTemplateInTheStore)
{
    TTemplateCfg cfg;
    cfg.Make(tacCommon, u("Porada"), QString());
    // Runs once the dialog is open: it adds a view, renames it and confirms. Execute returns true
    // just because OK was pressed.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TViewManagerDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->AddView(0);
        dlg->CaptionEdit->setText(u("Sdílený"));
        dlg->OKBtn->click();
    });
    // The confirmed views come back in cfg as XML text, while the access and the name given at the
    // start must stay the same.
    ASSERT_TRUE(TViewManagerDlg::Execute(cfg));
    EXPECT_EQ(cfg.Access, tacCommon);
    EXPECT_EQ(cfg.Name, u("Porada"));
    EXPECT_EQ(Captions(SavedViewsFromXml(cfg.Data)), QStringList{u("Sdílený")});
    // The store holds the same text: the tool bar of another session reads it.
    const IMapCfgStoragePtr store = TMapCfgStorage::Create();
    // Writes the configuration under a section and reads it back from the same store. The name and
    // the text of the views must both survive.
    TTemplateDlg::SaveCfg(store, u("Bar"), cfg);
    const TTemplateCfg read = TTemplateDlg::LoadCfg(store, u("Bar"), tmViewManager, QString());
    EXPECT_EQ(read.Name, u("Porada"));
    EXPECT_EQ(read.Data, cfg.Data);
}

} // namespace viewmanagerdlgtest
