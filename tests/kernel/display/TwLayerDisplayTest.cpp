// The layer display tool window over a layer manager double whose display
// tree keeps every switch and order per window, offscreen.
#include "kernel/display/TwLayerDisplay.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Variants.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/OverlayDoubles.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/SysAdminDouble.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

namespace twlayerdisplaytest {

namespace {

using namespace karbo::test;

QString u(const char* s) { return QString::fromUtf8(s); }

// Gives the words used in the Loads and Saves records; whatever is neither atDraw nor atIdent
// reads as "active".
const char* ActionName(TWdaActionType a) { return a == atDraw ? "draw" : (a == atIdent ? "ident" : "active"); }

// The owners of the items: every switch and order per item text and window,
// with a record of what the tree asked and wrote.
struct TOwner
{
    // Keyed by item text, switch and window, so each text may occur only once in the tree, and
    // values survive when the tree is built anew.
    QMap<std::tuple<QString, int, int>, bool> Values;
    // Holds only orders set for one window. An item without an entry here gets its order from
    // DefaultOrders.
    QMap<std::pair<QString, int>, TWdaOrder> Orders;
    QMap<QString, TWdaOrder> DefaultOrders;
    QStringList Loads;      // "draw silnice 1"
    QStringList Saves;      // "draw silnice 1 0"
    QStringList OrderSaves; // "root 2 STN, GRF, Grid"

    bool Value(TWdaActionType a, const QString& Text, TWinID w) const
    {
        // A switch nobody has set reads as on for drawing and identification and as off for the
        // active marker.
        return Values.value({Text, a, w}, a != atActive);
    }
    // The handlers capture this owner, so it has to outlive the items and stay at its address.
    // Reads and writes go through the maps, not the items, which lets a test change a value behind
    // the window's back.
    void Attach(const IldItemPtr& Item, bool WithOrders)
    {
        Item->SetOnLoadValue([this](TWdaActionType a, const IldItemPtr& i, TWinID w) {
            Loads << QStringLiteral("%1 %2 %3").arg(ActionName(a), i->Text()).arg(w);
            return Value(a, i->Text(), w);
        });
        Item->SetOnSaveValue([this](TWdaActionType a, const IldItemPtr& i, TWinID w, bool v) {
            Saves << QStringLiteral("%1 %2 %3 %4").arg(ActionName(a), i->Text()).arg(w).arg(int(v));
            if (a == atActive) {
                // One active item per parent.
                const IldItemPtr parent = i->Parent();
                // The siblings are cleared before the new value is stored below; in the other
                // order the loop would wipe the value just set. An item without a parent skips the
                // loop.
                for (int k = 0; parent && k < parent->ItemCount(); ++k)
                    Values[{parent->Items(k)->Text(), atActive, w}] = false;
            }
            Values[{i->Text(), a, w}] = v;
        });
        if (!WithOrders)
            return;
        Item->SetOnLoadOrder([this](const IldItemPtr& i, TWinID w) {
            return Orders.value({i->Text(), w}, DefaultOrders.value(i->Text()));
        });
        Item->SetOnSaveOrder([this](const IldItemPtr& i, TWinID w, const TWdaOrder& o) {
            OrderSaves << QStringLiteral("%1 %2 %3").arg(i->Text()).arg(w).arg(WdaOrderToStr(o));
            // An empty order stands for the default. The entry has to be removed, since a stored
            // empty list would be found by the load handler and hide DefaultOrders.
            if (o.isEmpty())
                Orders.remove({i->Text(), w});
            else
                Orders[{i->Text(), w}] = o;
        });
    }
};

// Builds the tree of a window anew at each request, as the layer manager does:
// root
//  +- Layer GRF "Aplikační soubory" (draw, ident, movable, orders its files, frame Layers\GRF)
//  |   +- File silnice (draw, ident, active, movable)
//  |   |   +- Groupe "Doprava" (draw, ident, movable, no frame)
//  |   |       +- Level 12 "12 most" (draw, ident, active, movable)
//  |   |       +- Level 13 "13 lávka" (draw, ident, active, movable)
//  |   +- File reky (draw, ident, active, movable)
//  +- Layer STN "Uliční síť" (draw, ident, movable)
//  +- Grid "Souřadnicová síť" (draw only, fixed, frame Paint\Grid)
class TLayerMgrDouble : public ILayerMgr
{
public:
    TLayerMgrDouble()
    {
        // Orders list the tags of the children, not their texts, and in the type given to add():
        // strings for layers and files, integers for levels.
        Owner.DefaultOrders[u("root")] = {u("GRF"), u("STN"), u("Grid")};
        Owner.DefaultOrders[u("Aplikační soubory")] = {u("silnice"), u("reky")};
        Owner.DefaultOrders[u("Doprava")] = {12, 13};
    }
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    // Null until the first BuildDisplaySettings(), and afterwards the tree of the latest build,
    // whichever window that was for.
    std::shared_ptr<IldItem> GetDisplaySettings() override { return Root; }
    void BuildDisplaySettings(TWinID WinID) override
    {
        // The recorded window numbers let the tests tell a rebuild from a plain reload of values.
        Builds << WinID;
        // A new root is made every time, so an earlier tree lives on only as long as someone else
        // still holds it.
        Root = TldItem::CreateRoot();
        Root->SetText(u("root"));
        Owner.Attach(Root, true);
        // The root has an order but no switches of its own. These two handlers are removed after
        // Attach(), which would otherwise set them again.
        Root->SetOnLoadValue(nullptr);
        Root->SetOnSaveValue(nullptr);
        const IldItemPtr grf = add(Root, "Layer", u("GRF"), "Aplikační soubory", true, true, false, true, true);
        // The levels, the group and the files below carry no frame, so this is the one that a
        // search upwards from them finds.
        grf->SetCfgFrame(u("Layers\\GRF"));
        grf->SetTextStyle({fsBold});
        const IldItemPtr silnice = add(grf, "File", u("silnice"), "silnice", true, true, true, true, false);
        const IldItemPtr group = add(silnice, "Groupe", 100001, "Doprava", true, true, false, true, true);
        add(group, "Level", 12, "12 most", true, true, true, true, false);
        add(group, "Level", 13, "13 lávka", true, true, true, true, false);
        const IldItemPtr reky = add(grf, "File", u("reky"), "reky", true, true, true, true, false);
        reky->SetStaticText(u("chybí vrstvy!"));
        reky->SetStaticTextColor(0xFFFF0000);
        add(Root, "Layer", u("STN"), "Uliční síť", true, true, false, true, false);
        const IldItemPtr grid = add(Root, "Grid", u("Grid"), "Souřadnicová síť", true, false, false, false, false);
        grid->SetCfgFrame(u("Paint\\Grid"));
    }

    TOwner Owner;
    IldItemPtr Root;
    QList<int> Builds;

private:
    // The flags say which switches the item shows and whether it may be moved; Orders says whether
    // it keeps an order of its children. Name and Tag together form the item's step in the node
    // path.
    IldItemPtr add(const IldItemPtr& Parent, const char* Name, const QVariant& Tag, const char* Text, bool Draw,
                   bool Ident, bool Active, bool Movable, bool Orders)
    {
        IldItemPtr item = Parent->AddItem(QString::fromLatin1(Name), Tag);
        item->SetText(u(Text));
        item->SetDrawVisible(Draw);
        item->SetIdentVisible(Ident);
        item->SetActiveVisible(Active);
        item->SetChangeOrderEnabled(Movable);
        Owner.Attach(item, Orders);
        return item;
    }
};

class TLayerGuiDouble : public TGuiDouble
{
public:
    QObject* FindToolWindow(const QMetaObject& Class) const override
    {
        // Compares the exact class by its meta object, so a derived or different window is not
        // returned, and neither is one that has been deleted.
        return Window && Window->metaObject() == &Class ? Window.data() : nullptr;
    }
    // Becomes null by itself when the window is deleted, which the tests do both in TearDown() and
    // in mid-test.
    QPointer<QObject> Window;
};

class TProcessDouble : public IProcessControlMgr
{
public:
    bool GetRunning() override { return Running; }
    bool Running = false;
};

class TCfgDouble : public ICfgMgr
{
public:
    int32_t GetControlSize() override { return Size; }
    bool EditCfg(uint32_t UserID, const QString& StartFrame) override
    {
        Edits << QStringLiteral("%1 %2").arg(UserID).arg(StartFrame);
        return true;
    }
    // Scales the active column: 16 pixels wide at 100, and 24 at 150.
    int32_t Size = 100;
    QStringList Edits;
};

class TRightsDouble : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override
    {
        // Each question is recorded, so a test can check the name of the right even when the
        // answer is no.
        Asked << RightName;
        return Granted.contains(RightName);
    }
    TDateTime GetUpdateTime() override { return 1; }
    QStringList Granted;
    QStringList Asked;
};

// User 7, who is "NOVAK" as any user, with the rights the test grants.
class TAdminDouble : public karbo::test::TSysAdminDouble
{
public:
    // The number 7 comes back in the record of TCfgDouble::EditCfg as "7 Layers\GRF".
    TAdminDouble() : TSysAdminDouble(7)
    {
        UserName = [](uint32_t) { return u("NOVAK"); };
        UserRights = RightsMgr;
    }
    // Member initialisers run before the constructor body, so the pointer is already set when the
    // constructor hands it to UserRights.
    std::shared_ptr<TRightsDouble> RightsMgr = std::make_shared<TRightsDouble>();
};

class TwLayerDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSavedGui = MapGuiAvailable;
        // Has to be on before MakeWindow(), because Redefine() builds nothing while it is off.
        MapGuiAvailable = true;
        Map = TMapInterface::Create();
        Map->SetGUI(Gui);
        Map->SetLayers(Layers);
        Map->SetProcessControl(Process);
        Map->SetCfg(Cfg);
        Map->SetSysAdmin(Admin);
        Gui->Windows->Place(0);
        Gui->Windows->Place(1);
        // Without an active map window the tree would be disabled by UpdateControls().
        Gui->Windows->Active = Gui->Windows->Windows[0];
        // Comes last, since the window gets its tree through Map and the doubles have to be in
        // place by then.
        MakeWindow();
    }
    // A shown window with the tree of window 0, every row expanded.
    void MakeWindow()
    {
        Window = TMapToolWindow::Create<TTwLayerDisplay>(&Main);
        // Set before Redefine(), a static call that is given no window, so that the GUI double can
        // already answer with this one.
        Gui->Window = Window;
        Tree = Window->vstLayers;
        Window->ToolWin()->resize(300, 400);
        Window->ToolWin()->show();
        TTwLayerDisplay::Redefine();
        // Collapsed rows have no rectangle on the screen, and the clicks and pointer moves of the
        // tests need one.
        Tree->expandAll();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while Map still holds the doubles it worked with; only then are
        // the saved globals put back.
        delete Window;
        Map = FSavedMap;
        MapGuiAvailable = FSavedGui;
        // Keys clicked with Ctrl or Shift leave the application believing
        // they are still held; the pointer tests that follow in the process
        // would get them with every move.
        QWidget released;
        QTest::keyRelease(&released, Qt::Key_Control);
        QTest::keyRelease(&released, Qt::Key_Shift);
    }

    // Searches the whole tree, expanded or not, and returns the first row with that text, or null
    // when there is none.
    PVirtualNode Node(const QString& Text)
    {
        for (PVirtualNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n))
            if (Window->ItemOf(n) && Window->ItemOf(n)->Text() == Text)
                return n;
        return nullptr;
    }
    // The text has to exist in the tree, as a null node would be passed on unchecked.
    IldItemPtr Item(const char* Text) { return Window->ItemOf(Node(u(Text))); }
    // Lists the direct children only, in the order the tree holds them, which is how the tests
    // observe sorting.
    QStringList Texts(PVirtualNode Parent)
    {
        QStringList r;
        for (const auto& c : Parent->Children)
            r << Window->ItemOf(c.get())->Text();
        return r;
    }
    void Click(const char* Text, int Slot, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        const QRect r = Tree->StateImageRect(Node(u(Text)), Slot);
        // An empty rectangle means that the row shows no picture in this slot. The fatal assertion
        // leaves only this helper; the calling test runs on.
        ASSERT_FALSE(r.isEmpty()) << Text << " slot " << Slot;
        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Modifiers, r.center());
    }
    void Select(std::initializer_list<const char*> Texts)
    {
        // Cleared first, because rows of different levels cannot be selected together and a
        // leftover row would distort the result.
        Tree->ClearSelection();
        for (const char* t : Texts)
            Tree->SetSelected(Node(u(t)), true);
        // The first text also gets the focus, so the list must not be empty.
        Tree->SetFocusedNode(Node(u(*Texts.begin())));
    }
    void MoveOver(const char* Text)
    {
        const QRect r = Tree->visualRect(Tree->IndexOf(Node(u(Text)), 0));
        // A real pointer move is sent because the window takes its active sort item and
        // configuration frame from the row under the pointer.
        QTest::mouseMove(Tree->viewport(), r.center());
        QApplication::processEvents();
    }

    // Initialised when the fixture is constructed, before SetUp() replaces Map, so this is the
    // value from outside the test.
    IMapInterfacePtr FSavedMap = Map;
    bool FSavedGui = true;
    std::shared_ptr<TLayerGuiDouble> Gui = std::make_shared<TLayerGuiDouble>();
    std::shared_ptr<TLayerMgrDouble> Layers = std::make_shared<TLayerMgrDouble>();
    std::shared_ptr<TProcessDouble> Process = std::make_shared<TProcessDouble>();
    std::shared_ptr<TCfgDouble> Cfg = std::make_shared<TCfgDouble>();
    std::shared_ptr<TAdminDouble> Admin = std::make_shared<TAdminDouble>();
    QMainWindow Main;
    TTwLayerDisplay* Window = nullptr;
    TldTreeView* Tree = nullptr;
};

// ---- the images of a row -------------------------------------------------------

struct TImageCase
{
    const char* Name;
    // Chooses the item looked at: the child of the root when true, otherwise its child one level
    // further down. The two levels use different pictures.
    bool Top;
    // 0 is the drawing switch and 1 the identification switch.
    int Slot;
    bool Enabled;
    bool Checked;
    // Switches off the child of the item looked at, which is what should make a switched-on item
    // grey.
    bool SomethingOffBelow;
    int Image;
};

void PrintTo(const TImageCase& c, std::ostream* os) { *os << c.Name; }

class StateImages : public ::testing::TestWithParam<TImageCase>
{
};

// root -> Top -> Middle -> Leaf; the item looked at is Top or Middle.
TEST_P(StateImages, FollowTheSwitchLevelAndState)
{
    const TImageCase& c = GetParam();
    const TWdaActionType a = c.Slot == 0 ? atDraw : atIdent;
    QMap<QString, bool> values;
    const auto attach = [&](const IldItemPtr& Item) {
        Item->SetDrawVisible(true);
        Item->SetIdentVisible(true);
        Item->SetOnLoadValue([&](TWdaActionType Action, const IldItemPtr& I, TWinID) {
            // The switch that is not under test always reads as on, so that it cannot influence
            // the picture.
            return Action == a ? values.value(I->Text(), true) : true;
        });
    };
    const IldItemPtr root = TldItem::CreateRoot();
    const IldItemPtr top = root->AddItem(u("Layer"), u("GRF"));
    top->SetText(u("top"));
    const IldItemPtr middle = top->AddItem(u("File"), u("a"));
    middle->SetText(u("middle"));
    const IldItemPtr leaf = middle->AddItem(u("Level"), 1);
    leaf->SetText(u("leaf"));
    for (const IldItemPtr& i : {top, middle, leaf})
        attach(i);
    const IldItemPtr item = c.Top ? top : middle;
    const IldItemPtr below = c.Top ? middle : leaf;
    values[item->Text()] = c.Checked;
    values[below->Text()] = !c.SomethingOffBelow;
    // The enabled state of the middle item comes from a top item switched on.
    root->UpdateData(0, c.Top ? c.Enabled : true, c.Top ? c.Enabled : true, true);
    // Follows the update of the root, which has to load the top item first; this call then gives
    // the middle item the enabled state of the case.
    if (!c.Top)
        middle->UpdateData(0, c.Enabled, c.Enabled, true);
    // Greying is derived from the values below an item, so it is worked out after all of them have
    // been loaded.
    root->UpdateGrayed();
    EXPECT_EQ(TTwLayerDisplay::StateImageIndex(item, c.Slot), c.Image);
}

// The numbers follow a pattern. Drawing starts at 15 and identification at 7; a top item adds 2,
// off adds 4 and disabled adds 1, so a disabled, switched-off top drawing switch is 15 + 2 + 4 + 1
// = 22. The grey pictures start at 195, with 1 more for identification and 2 more for a top item.
INSTANTIATE_TEST_SUITE_P(
    Table, StateImages,
    ::testing::Values(TImageCase{"DrawTopOffDisabled", true, 0, false, false, false, 22},
                      TImageCase{"DrawTopOnDisabled", true, 0, false, true, false, 18},
                      TImageCase{"DrawTopOffEnabled", true, 0, true, false, false, 21},
                      TImageCase{"DrawTopOnEnabled", true, 0, true, true, false, 17},
                      TImageCase{"DrawTopGreyed", true, 0, true, true, true, 197},
                      TImageCase{"DrawBelowOffDisabled", false, 0, false, false, false, 20},
                      TImageCase{"DrawBelowOnDisabled", false, 0, false, true, false, 16},
                      TImageCase{"DrawBelowOffEnabled", false, 0, true, false, false, 19},
                      TImageCase{"DrawBelowOnEnabled", false, 0, true, true, false, 15},
                      TImageCase{"DrawBelowGreyed", false, 0, true, true, true, 195},
                      TImageCase{"IdentTopOffDisabled", true, 1, false, false, false, 14},
                      TImageCase{"IdentTopOnDisabled", true, 1, false, true, false, 10},
                      TImageCase{"IdentTopOffEnabled", true, 1, true, false, false, 13},
                      TImageCase{"IdentTopOnEnabled", true, 1, true, true, false, 9},
                      TImageCase{"IdentTopGreyed", true, 1, true, true, true, 198},
                      TImageCase{"IdentBelowOffDisabled", false, 1, false, false, false, 12},
                      TImageCase{"IdentBelowOnDisabled", false, 1, false, true, false, 8},
                      TImageCase{"IdentBelowOffEnabled", false, 1, true, false, false, 11},
                      TImageCase{"IdentBelowOnEnabled", false, 1, true, true, false, 7},
                      TImageCase{"IdentBelowGreyed", false, 1, true, true, true, 196},
                      // A greyed switch that is off or disabled shows as off or disabled.
                      TImageCase{"DrawTopOffGreyedBelow", true, 0, true, false, true, 21},
                      TImageCase{"IdentBelowDisabledGreyed", false, 1, false, true, true, 8}),
    [](const ::testing::TestParamInfo<TImageCase>& i) { return std::string(i.param.Name); });

TEST_F(TwLayerDisplay, ItemsWithoutASwitchTakeNoRoomAtTheTopAndAnEmptyPictureBelow)
{
    // The grid has no identification: no picture at the top level.
    EXPECT_EQ(TTwLayerDisplay::StateImageIndex(Item("Souřadnicová síť"), 1), -1);
    // Image -1 gives an empty rectangle, so nothing can be clicked there, while image 0 below the
    // top level still has a rectangle.
    EXPECT_TRUE(Tree->StateImageRect(Node(u("Souřadnicová síť")), 1).isEmpty());
    EXPECT_FALSE(Tree->StateImageRect(Node(u("Souřadnicová síť")), 0).isEmpty());
    // Below the top level a missing switch keeps its place with image 0.
    Item("reky")->SetIdentVisible(false);
    EXPECT_EQ(TTwLayerDisplay::StateImageIndex(Item("reky"), 1), 0);
    EXPECT_FALSE(Tree->StateImageRect(Node(u("reky")), 1).isEmpty());
}

TEST(TwLayerDisplayImages, EveryPictureTheWindowShowsIsDrawnAndTheStatesDiffer)
{
    TBtnImageList list;
    list.SetDllName(u("XarnComm3.dll"));
    list.SetId(u("BMPIMGLIST"));
    ASSERT_TRUE(list.Loaded());
    // 7 to 22 and 195 to 198 are the pictures of the StateImages table, 70 and 71 the active
    // markers, and 521 the mark of a checked menu item.
    const QList<int> shown = {7,  8,  9,  10, 11, 12, 13, 14, 15,  16,  17,  18,  19, 20,
                              21, 22, 195, 196, 197, 198, 70, 71, 52, 53, 54, 55, 72, 521};
    QMap<QByteArray, int> seen;
    for (int i : shown) {
        // Converted to one format so that pictures can be compared byte by byte.
        const QImage picture = list.GetPicture(i).convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                opaque += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(opaque, 10) << "image " << i;
        const QByteArray bytes(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
        // The map leads from the bytes to the first image number that had them, so a failure names
        // both pictures that look alike.
        EXPECT_FALSE(seen.contains(bytes)) << "image " << i << " looks like image " << seen.value(bytes);
        seen.insert(bytes, i);
    }
}

TEST_F(TwLayerDisplay, TheActiveMarkerIsGreenOnlyForADrawnActiveItem)
{
    Layers->Owner.Values[{u("reky"), atActive, 0}] = true;
    // Items keep the values they last loaded, so a change made directly in the owner shows only
    // after an update.
    Window->DoUpdateData();
    EXPECT_EQ(TTwLayerDisplay::ActiveImageIndex(Item("reky")), 70);
    EXPECT_EQ(TTwLayerDisplay::ActiveImageIndex(Item("silnice")), -1);
    // The item stays active and only its drawing goes off, which changes the marker from 70 to 71
    // instead of removing it.
    Layers->Owner.Values[{u("reky"), atDraw, 0}] = false;
    Window->DoUpdateData();
    EXPECT_EQ(TTwLayerDisplay::ActiveImageIndex(Item("reky")), 71);
    // Column 1 asks the same through the tree.
    bool ghosted = false;
    // The marker belongs to column 1 alone; column 0 reports no image because its switches are
    // state images.
    EXPECT_EQ(Tree->DoGetImageIndex(Node(u("reky")), ikNormal, 1, ghosted), 71);
    EXPECT_EQ(Tree->DoGetImageIndex(Node(u("reky")), ikNormal, 0, ghosted), -1);
}

// ---- the tree ----------------------------------------------------------------------

TEST_F(TwLayerDisplay, RedefineBuildsTheShownWindowsTreeWithItsTextsAndLayoutNames)
{
    EXPECT_EQ(Layers->Builds, QList<int>({0}));
    EXPECT_EQ(Texts(Tree->RootNode()), QStringList({u("Aplikační soubory"), u("Uliční síť"), u("Souřadnicová síť")}));
    EXPECT_EQ(Texts(Node(u("Aplikační soubory"))), QStringList({u("silnice"), u("reky")}));
    EXPECT_EQ(Tree->Text(Node(u("reky")), 0), u("reky"));
    // The static text is asked for separately and is not part of the normal text of the cell.
    EXPECT_EQ(Tree->DoGetText(Node(u("reky")), 0, ttStatic), u("chybí vrstvy!"));
    EXPECT_EQ(Tree->Text(Node(u("reky")), 1), QString());
    // The path alternates the name and tag of each item from the top level down, so it does not
    // depend on the shown texts.
    EXPECT_EQ(Tree->GetNodePath(Node(u("12 most"))), u("Layer\\GRF\\File\\silnice\\Groupe\\100001\\Level\\12"));
    // Column 1, the active marker, is displayed to the left of the main column 0.
    EXPECT_EQ(Tree->Header().Columns().Items(1)->Position(), 0);
    EXPECT_EQ(Tree->Header().Columns().Items(0)->Position(), 1);
    EXPECT_EQ(Tree->Header().Columns().Items(1)->Width(), 16);
    EXPECT_FALSE(Tree->header()->isVisible());
    EXPECT_EQ(Tree->DefaultNodeHeight(), 19);
}

TEST_F(TwLayerDisplay, ARebuildKeepsTheExpandedRowsAndWithoutTheStoreFlagNothingIsRebuilt)
{
    // One row is collapsed beforehand, so the test can tell expansion that was kept from a tree
    // that simply opens everything after a rebuild.
    Tree->SetExpanded(Node(u("Doprava")), false);
    TTwLayerDisplay::Redefine();
    EXPECT_EQ(Layers->Builds, QList<int>({0, 0}));
    EXPECT_TRUE(Tree->Expanded(Node(u("Aplikační soubory"))));
    EXPECT_TRUE(Tree->Expanded(Node(u("silnice"))));
    EXPECT_FALSE(Tree->Expanded(Node(u("Doprava"))));
    // With the flag off Redefine() returns without asking the manager, so the list of builds stays
    // at two.
    MapGuiAvailable = false;
    TTwLayerDisplay::Redefine();
    EXPECT_EQ(Layers->Builds, QList<int>({0, 0}));
}

TEST_F(TwLayerDisplay, TheRowsKeepTheirItemsWhenTheManagerReplacesItsTree)
{
    const IldItemPtr reky = Item("reky");
    // Replaces the manager's tree without telling the window, so the rows now depend on the old
    // tree being kept alive on the window's side.
    Layers->BuildDisplaySettings(1);
    // The shown tree is no longer the manager's; its items still answer.
    Window->DoUpdateData();
    EXPECT_EQ(Item("reky"), reky);
    EXPECT_EQ(reky->Parent()->Text(), u("Aplikační soubory"));
    Click("reky", 0);
    // The click is written for window 0, the one shown, although the manager last built for window
    // 1.
    EXPECT_TRUE(Layers->Owner.Saves.contains(u("draw reky 0 0")));
}

TEST_F(TwLayerDisplay, SetWinIdShowsAnotherWindowWithoutRebuildingAndUpdateDataSortsByTheOwnersOrder)
{
    Layers->Owner.Values[{u("silnice"), atDraw, 1}] = false;
    Layers->Owner.Orders[{u("Aplikační soubory"), 1}] = {u("reky"), u("silnice")};
    TTwLayerDisplay::SetWinId(1);
    EXPECT_EQ(Window->WinID(), 1);
    // Changing the window reloads values and orders into the existing items, so no second build is
    // recorded.
    EXPECT_EQ(Layers->Builds, QList<int>({0}));
    EXPECT_FALSE(Item("silnice")->DrawChecked());
    EXPECT_EQ(Texts(Node(u("Aplikační soubory"))), QStringList({u("reky"), u("silnice")}));
    Layers->Owner.Loads.clear();
    // Choosing the window that is already shown must not load anything again, hence the record was
    // emptied just before.
    TTwLayerDisplay::SetWinId(1);
    EXPECT_TRUE(Layers->Owner.Loads.isEmpty());
    // Without an entry of its own the window falls back to the default order, and the next update
    // sorts the rows accordingly.
    Layers->Owner.Orders.remove({u("Aplikační soubory"), 1});
    TTwLayerDisplay::UpdateData();
    EXPECT_EQ(Texts(Node(u("Aplikační soubory"))), QStringList({u("silnice"), u("reky")}));
}

// ---- clicks and keys ---------------------------------------------------------------

TEST_F(TwLayerDisplay, AClickOnASwitchWritesTheShownWindowAndGreysTheParent)
{
    Click("12 most", 0);
    // What is no longer drawn is no longer identified either.
    EXPECT_EQ(Layers->Owner.Saves, QStringList({u("draw 12 most 0 0"), u("ident 12 most 0 0")}));
    EXPECT_FALSE(Item("12 most")->DrawChecked());
    // The group is still switched on itself but has something off below it, which gives the grey
    // picture 195.
    EXPECT_TRUE(Item("Doprava")->DrawGrayed());
    EXPECT_EQ(TTwLayerDisplay::StateImageIndex(Item("Doprava"), 0), 195);
    Layers->Owner.Saves.clear();
    Click("reky", 1);
    // The coupling works one way here: switching identification off leaves drawing as it is.
    EXPECT_EQ(Layers->Owner.Saves, QStringList({u("ident reky 0 0")}));
    // A click on a switch is used up by the switch and does not select the row.
    EXPECT_FALSE(Tree->Selected(Node(u("reky"))));
}

TEST_F(TwLayerDisplay, AShiftClickChangesTheWholeSubtree)
{
    Click("silnice", 0, Qt::ShiftModifier);
    // The clicked item and everything below it go off, while the sibling "reky" and the same item
    // in window 1 stay on.
    for (const char* t : {"silnice", "Doprava", "12 most", "13 lávka"})
        EXPECT_FALSE(Layers->Owner.Value(atDraw, u(t), 0)) << t;
    EXPECT_TRUE(Layers->Owner.Value(atDraw, u("reky"), 0));
    EXPECT_TRUE(Layers->Owner.Value(atDraw, u("silnice"), 1));
}

TEST_F(TwLayerDisplay, ApplyToAllWindowsWritesFourWindowsAndReadsBackOnlyTheShownOne)
{
    TTwLayerDisplay::SetWinId(1);
    // Triggering toggles the checkable action, so one call switches the mode on.
    Window->A_LDApplyToAllWnd->trigger();
    ASSERT_TRUE(Window->A_LDApplyToAllWnd->isChecked());
    Layers->Owner.Loads.clear();
    Click("reky", 0);
    for (int w = 0; w < 4; ++w)
        EXPECT_FALSE(Layers->Owner.Value(atDraw, u("reky"), TWinID(w))) << w;
    EXPECT_FALSE(Layers->Owner.Loads.isEmpty());
    // Each record ends with its window number, so the check shows that values were written to
    // windows 0 to 3 but read again only for window 1.
    for (const QString& load : Layers->Owner.Loads)
        EXPECT_TRUE(load.endsWith(u(" 1"))) << load.toStdString();
}

TEST_F(TwLayerDisplay, AClickInTheActiveColumnMakesTheItemActive)
{
    const QRect r = Tree->visualRect(Tree->IndexOf(Node(u("reky")), 1));
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    // Only the newly active item is written; clearing its siblings is left to the owner's save
    // handler.
    EXPECT_EQ(Layers->Owner.Saves, QStringList({u("active reky 0 1")}));
    EXPECT_TRUE(Item("reky")->ActiveChecked());
    // The layer item shows no active marker: a click there does nothing.
    Layers->Owner.Saves.clear();
    // This item was added without an active switch, so its cell in column 1 exists but must ignore
    // clicks.
    const QRect l = Tree->visualRect(Tree->IndexOf(Node(u("Aplikační soubory")), 1));
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, l.center());
    EXPECT_TRUE(Layers->Owner.Saves.isEmpty());
}

TEST_F(TwLayerDisplay, SpaceSwitchesDrawingAndCtrlSpaceIdentificationOfTheSelectedRows)
{
    Select({"silnice", "reky"});
    // Space takes both selected rows in tree order, and for each one switching drawing off
    // switches identification off as well.
    QTest::keyClick(Tree, Qt::Key_Space);
    EXPECT_EQ(Layers->Owner.Saves, QStringList({u("draw silnice 0 0"), u("ident silnice 0 0"), u("draw reky 0 0"),
                                                u("ident reky 0 0")}));
    EXPECT_FALSE(Item("silnice")->DrawChecked());
    // Identification back on draws the rows again.
    Layers->Owner.Saves.clear();
    // The coupling in the other direction: an item cannot be identified without being drawn, so
    // identification is written first and drawing follows.
    QTest::keyClick(Tree, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Layers->Owner.Saves, QStringList({u("ident silnice 0 1"), u("draw silnice 0 1"), u("ident reky 0 1"),
                                                u("draw reky 0 1")}));
    EXPECT_TRUE(Item("reky")->IdentChecked());
    // Shift with Space takes the subtrees.
    Layers->Owner.Saves.clear();
    Select({"silnice"});
    QTest::keyClick(Tree, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_FALSE(Layers->Owner.Value(atDraw, u("13 lávka"), 0));
    EXPECT_TRUE(Layers->Owner.Value(atDraw, u("reky"), 0));
    // The grid has no identification: Ctrl+Space leaves it alone.
    Select({"Souřadnicová síť"});
    Layers->Owner.Saves.clear();
    QTest::keyClick(Tree, Qt::Key_Space, Qt::ControlModifier);
    // No write at all is expected, not even for drawing, because the missing switch ends the
    // action for this row.
    EXPECT_TRUE(Layers->Owner.Saves.isEmpty());
}

TEST_F(TwLayerDisplay, RowsOfOneLevelOnlyCanBeSelectedTogether)
{
    Tree->SetSelected(Node(u("silnice")), true);
    Tree->SetSelected(Node(u("reky")), true);
    Tree->SetSelected(Node(u("Uliční síť")), true);
    // The first two rows share a parent level and stand together; the third lies on another level,
    // so it replaces them and leaves a count of 1.
    EXPECT_EQ(Tree->SelectedCount(), 1);
    EXPECT_TRUE(Tree->Selected(Node(u("Uliční síť"))));
}

// ---- reordering ------------------------------------------------------------------------

TEST_F(TwLayerDisplay, DraggingALayerChangesTheWindowsDrawOrderAndFurnitureStaysPut)
{
    // Whether a row can be dragged comes from the movable flag given in add(), which is set for
    // this layer and not for the grid.
    EXPECT_TRUE(Window->DragAllowed(Node(u("Uliční síť"))));
    EXPECT_FALSE(Window->DragAllowed(Node(u("Souřadnicová síť"))));
    // DragOver() judges the target against the selected rows, so the dragged row has to be
    // selected first.
    Select({"Uliční síť"});
    // Not onto itself, not onto the grid, not onto a row of another parent.
    EXPECT_FALSE(Window->DragOver(Node(u("Uliční síť"))));
    EXPECT_FALSE(Window->DragOver(Node(u("Souřadnicová síť"))));
    EXPECT_FALSE(Window->DragOver(Node(u("silnice"))));
    EXPECT_TRUE(Window->DragOver(Node(u("Aplikační soubory"))));

    // A real drag with the mouse from the street network above the files.
    const QRect from = Tree->visualRect(Tree->IndexOf(Node(u("Uliční síť")), 0));
    const QRect to = Tree->visualRect(Tree->IndexOf(Node(u("Aplikační soubory")), 0));
    QTest::mousePress(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, from.center());
    QTest::mouseMove(Tree->viewport(), from.center() + QPoint(0, -8));
    // One pixel below the top edge of the target row lies in its upper part, so the drop lands
    // above that row and not on it.
    QTest::mouseMove(Tree->viewport(), QPoint(to.center().x(), to.top() + 1));
    QTest::mouseRelease(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(to.center().x(), to.top() + 1));
    EXPECT_EQ(Texts(Tree->RootNode()), QStringList({u("Uliční síť"), u("Aplikační soubory"), u("Souřadnicová síť")}));
    // A single record is expected: the root's children by tag, for window 0 only, with the grid
    // still last.
    EXPECT_EQ(Layers->Owner.OrderSaves, QStringList({u("root 0 STN, GRF, Grid")}));
}

TEST_F(TwLayerDisplay, DroppingOntoASiblingInsertsBeforeOneAboveAndAfterOneBelow)
{
    Select({"reky"});
    // "reky" lies below its target here and is inserted before it. The same call is made again a
    // few lines on, when "reky" lies above, and then puts it after the target, which restores the
    // first order.
    Window->DragDrop(Node(u("silnice")), dmOnNode);
    EXPECT_EQ(Texts(Node(u("Aplikační soubory"))), QStringList({u("reky"), u("silnice")}));
    EXPECT_EQ(Layers->Owner.OrderSaves.last(), u("Aplikační soubory 0 reky, silnice"));
    Select({"reky"});
    Window->DragDrop(Node(u("silnice")), dmOnNode);
    EXPECT_EQ(Texts(Node(u("Aplikační soubory"))), QStringList({u("silnice"), u("reky")}));
    // Two selected rows keep their order.
    Select({"Aplikační soubory", "Uliční síť"});
    Window->A_LDApplyToAllWnd->setChecked(true);
    Layers->Owner.OrderSaves.clear();
    // The grid cannot be dragged itself, but other rows may be dropped below it.
    Window->DragDrop(Node(u("Souřadnicová síť")), dmBelow);
    EXPECT_EQ(Texts(Tree->RootNode()), QStringList({u("Souřadnicová síť"), u("Aplikační soubory"), u("Uliční síť")}));
    // With the option for all windows on, one move saves the same order four times, for windows 0
    // to 3.
    EXPECT_EQ(Layers->Owner.OrderSaves,
              QStringList({u("root 0 Grid, GRF, STN"), u("root 1 Grid, GRF, STN"), u("root 2 Grid, GRF, STN"),
                           u("root 3 Grid, GRF, STN")}));
}

TEST_F(TwLayerDisplay, TheDefaultOrderSendsAnEmptyOrderForTheShownWindowAndRebuilds)
{
    Layers->Owner.Orders[{u("Doprava"), 0}] = {13, 12};
    // A second window gets the same order so that the end of the test can show it was left alone.
    Layers->Owner.Orders[{u("Doprava"), 2}] = {13, 12};
    Window->DoUpdateData();
    EXPECT_EQ(Texts(Node(u("Doprava"))), QStringList({u("13 lávka"), u("12 most")}));
    // The item under the pointer decides whose order is reset: the parent of the hovered row, here
    // "Doprava".
    MoveOver("12 most");
    ASSERT_EQ(Window->ActiveSortItem(), Item("12 most"));
    // The menu is really opened because the visibility of its items is settled for the row hovered
    // at that time.
    Window->PopupMenu()->popup(QPoint(0, 0));
    EXPECT_TRUE(Window->SortDefaultBtn->isVisible());
    Window->PopupMenu()->hide();
    Window->SortDefaultBtn->trigger();
    // The record ends with a blank because the order sent is empty, which the owner takes as a
    // return to the default.
    EXPECT_EQ(Layers->Owner.OrderSaves, QStringList({u("Doprava 0 ")}));
    EXPECT_EQ(Layers->Builds, QList<int>({0, 0}));
    EXPECT_EQ(Texts(Node(u("Doprava"))), QStringList({u("12 most"), u("13 lávka")}));
    EXPECT_EQ(Layers->Owner.Orders.value({u("Doprava"), 2}), TWdaOrder({13, 12}));
    // Over the grid there is nothing to reorder.
    MoveOver("Souřadnicová síť");
    Window->PopupMenu()->popup(QPoint(0, 0));
    // The grid is not movable, so the menu offers no default order for it.
    EXPECT_FALSE(Window->SortDefaultBtn->isVisible());
    Window->PopupMenu()->hide();
}

// ---- copying between windows ------------------------------------------------------------

TEST_F(TwLayerDisplay, LoadingFromTheShownWindowIsNotOfferedAndCopiesGoBothWays)
{
    Window->UpdateControls();
    // The shown window is neither a source nor a target for itself.
    EXPECT_FALSE(Window->A_LDLoadFromW[0]->isEnabled());
    EXPECT_FALSE(Window->A_LDSaveToW[0]->isEnabled());
    for (int n = 1; n < 4; ++n) {
        EXPECT_TRUE(Window->A_LDLoadFromW[n]->isEnabled()) << n;
        EXPECT_TRUE(Window->A_LDSaveToW[n]->isEnabled()) << n;
    }
    // Texts count windows from 1 and data from 0, so the action at index 2 reads "č. 3" and
    // carries 2.
    EXPECT_EQ(Window->A_LDLoadFromW[2]->text(), u("Okna č. 3"));
    EXPECT_EQ(Window->A_LDLoadFromW[2]->toolTip(), u("Nahrát konfiguraci vybraných mapových vrstev z okna č. 3"));
    EXPECT_EQ(Window->A_LDLoadFromW[2]->data().toInt(), 2);

    Layers->Owner.Values[{u("silnice"), atDraw, 2}] = false;
    Layers->Owner.Values[{u("12 most"), atIdent, 2}] = false;
    Select({"silnice"});
    Window->A_LDLoadFromW[2]->trigger();
    EXPECT_FALSE(Layers->Owner.Value(atDraw, u("silnice"), 0));
    // Only "silnice" was selected, but the copy takes its whole subtree, including the
    // identification of a level two steps below.
    EXPECT_FALSE(Layers->Owner.Value(atIdent, u("12 most"), 0));
    EXPECT_FALSE(Item("silnice")->DrawChecked());
    EXPECT_TRUE(Layers->Owner.Value(atDraw, u("reky"), 0));

    Select({"reky"});
    Layers->Owner.Values[{u("reky"), atIdent, 0}] = false;
    // Saving copies from the shown window 0 to window 3, for the selected "reky" alone.
    Window->A_LDSaveToW[3]->trigger();
    EXPECT_FALSE(Layers->Owner.Value(atIdent, u("reky"), 3));
    EXPECT_TRUE(Layers->Owner.Value(atIdent, u("silnice"), 3));

    TTwLayerDisplay::SetWinId(2);
    Window->UpdateControls();
    // After the change to window 2 that entry is closed and the one for window 0 opens; the states
    // are brought up to date by UpdateControls().
    EXPECT_FALSE(Window->A_LDLoadFromW[2]->isEnabled());
    EXPECT_TRUE(Window->A_LDLoadFromW[0]->isEnabled());
}

TEST_F(TwLayerDisplay, SelectAllTakesTheTopLevelRows)
{
    // A row deep in the tree is selected first, to show that the action drops it and takes the
    // three top rows instead of adding to it.
    Select({"12 most"});
    Window->A_LDSelectAll->trigger();
    EXPECT_EQ(Tree->SelectedCount(), 3);
    for (const char* t : {"Aplikační soubory", "Uliční síť", "Souřadnicová síť"})
        EXPECT_TRUE(Tree->Selected(Node(u(t)))) << t;
}

// ---- state of the controls ----------------------------------------------------------------

TEST_F(TwLayerDisplay, TheTreeIsDisabledWhileAProcessRunsOrNoMapWindowIsActive)
{
    Window->UpdateControls();
    EXPECT_TRUE(Tree->isEnabled());
    // The tree and all four load actions are closed while a process runs, even those for windows
    // that are not shown.
    Process->Running = true;
    Window->UpdateControls();
    EXPECT_FALSE(Tree->isEnabled());
    for (int n = 0; n < 4; ++n)
        EXPECT_FALSE(Window->A_LDLoadFromW[n]->isEnabled());
    Process->Running = false;
    // The process has ended by now, so the missing active window is the only reason left for a
    // disabled tree.
    Gui->Windows->Active = nullptr;
    Window->UpdateControls();
    EXPECT_FALSE(Tree->isEnabled());
}

TEST_F(TwLayerDisplay, ThePropertiesItemNeedsAFrameAndTheRightToEditTheConfiguration)
{
    MoveOver("12 most");
    // The nearest ancestor with a frame names the page.
    EXPECT_EQ(Window->ActiveCfgFrame(), u("Layers\\GRF"));
    EXPECT_EQ(Window->ActiveCfgNode(), u("Aplikační soubory"));
    Window->PopupMenu()->popup(QPoint(0, 0));
    // The frame is known but the right has not been granted yet, and the item needs both.
    EXPECT_FALSE(Window->CfgBtn->isVisible());
    Window->PopupMenu()->hide();
    EXPECT_TRUE(Admin->RightsMgr->Asked.contains(u("Settings\\Cfg\\Edit")));
    Admin->RightsMgr->Granted << u("Settings\\Cfg\\Edit");
    // The menu is opened again because the right is asked for at each opening.
    Window->PopupMenu()->popup(QPoint(0, 0));
    EXPECT_TRUE(Window->CfgBtn->isVisible());
    EXPECT_EQ(Window->CfgBtn->text(), u("Vlastnosti Aplikační soubory"));
    Window->PopupMenu()->hide();
    Window->CfgBtn->trigger();
    EXPECT_EQ(Cfg->Edits, QStringList({u("7 Layers\\GRF")}));
    // Over empty space no frame is offered.
    QTest::mouseMove(Tree->viewport(), QPoint(5, Tree->viewport()->height() - 2));
    QApplication::processEvents();
    EXPECT_TRUE(Window->ActiveCfgFrame().isEmpty());
    Window->PopupMenu()->popup(QPoint(0, 0));
    EXPECT_FALSE(Window->CfgBtn->isVisible());
    Window->PopupMenu()->hide();
}

TEST_F(TwLayerDisplay, TheActiveColumnFollowsTheControlSize)
{
    Cfg->Size = 150;
    // A row height set by hand must be dropped on a refresh, so it is given a value that the
    // refresh has to reset to 0.
    Node(u("reky"))->NodeHeight = 40;
    Window->RefreshCfg();
    EXPECT_EQ(Tree->Header().Columns().Items(1)->Width(), 24);
    EXPECT_EQ(Node(u("reky"))->NodeHeight, 0);
}

TEST_F(TwLayerDisplay, ItsCaptionPlaceAndSettings)
{
    EXPECT_EQ(Window->ToolWin()->windowTitle(), u("Zobrazení a identifikace"));
    // Called before the dock places and the other window properties are read, since it is what
    // sets them.
    Window->SetProperties();
    EXPECT_EQ(Window->DockPlaces(), int(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea));
    EXPECT_EQ(Window->CurrentDock(), 3);
    EXPECT_TRUE(Window->DefaultVisible);
    EXPECT_TRUE(Window->ToolWin()->Resizeable);
    EXPECT_TRUE(Window->ToolWin()->Stretch);
    EXPECT_EQ(Window->ImageIndex, 15);
    EXPECT_EQ(Window->A_LDSelectAll->text(), u("Vybrat všechny vrstvy"));
    EXPECT_EQ(Window->A_LDSelectAll->toolTip(), u("Vybrat všechny mapové vrstvy"));
    EXPECT_EQ(Window->A_LDApplyToAllWnd->toolTip(), u("Aplikovat nastavení konfigurace na všechna mapová okna"));
    EXPECT_EQ(Window->A_LDSaveToW[1]->property("Category").toString(),
              u("Režimy\\Zobrazení a identifikace\\Zapsat do"));
    EXPECT_EQ(Window->SortDefaultBtn->text(), u("Nastavit výchozí pořadí"));
    EXPECT_EQ(Window->CfgBtn->toolTip(), u("Přejít do konfigurece k tomuto uzlu"));
    EXPECT_EQ(Window->mniLoadFrom->title(), u("Nahrát z"));
    EXPECT_EQ(Window->mniSaveTo->title(), u("Zapsat do"));

    const auto cfg = TMapCfgStorage::Create();
    const QString section = u("ToolWins\\Map\\TTwLayerDisplay");
    Window->A_LDApplyToAllWnd->setChecked(true);
    // One row is collapsed so that the saved state differs from a fully expanded tree.
    Tree->SetExpanded(Node(u("silnice")), false);
    Window->SaveConfiguration(cfg, section);
    EXPECT_TRUE(cfg->ReadBoolean(section, u("ApplyToAll"), false));
    // The option and the expansion are both turned round after saving, so only a working load can
    // bring them back.
    Window->A_LDApplyToAllWnd->setChecked(false);
    Tree->expandAll();
    Window->LoadConfiguration(cfg, section);
    EXPECT_TRUE(Window->A_LDApplyToAllWnd->isChecked());
    EXPECT_FALSE(Tree->Expanded(Node(u("silnice"))));
    EXPECT_TRUE(Tree->Expanded(Node(u("Aplikační soubory"))));
    // The checked item shows its mark in the menu.
    Window->PopupMenu()->popup(QPoint(0, 0));
    // The mark is checked while the menu is open and the action is checked.
    EXPECT_EQ(Window->A_LDApplyToAllWnd->property("ImageIndex").toInt(), 521);
    Window->PopupMenu()->hide();
}

TEST_F(TwLayerDisplay, TheRowsPaintTheirSwitchesAndTheRedStaticText)
{
    // A window made while the resource module exists takes its pictures.
    TAplikRes res;
    // The fixture's first window was made before the resource module existed, so it is replaced by
    // one made after it.
    delete Window;
    MakeWindow();
    const QImage shot = Tree->viewport()->grab().toImage();
    const QRect icon = Tree->StateImageRect(Node(u("silnice")), 0);
    // The reference colour is taken three pixels from the right edge of the same row, where
    // neither switches nor text reach.
    const QColor background = shot.pixelColor(Tree->viewport()->width() - 3, icon.center().y());
    int drawn = 0;
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x)
            drawn += shot.pixelColor(x, y) != background;
    EXPECT_GT(drawn, 10);
    const QRect row = Tree->visualRect(Tree->IndexOf(Node(u("reky")), 0));
    int red = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The limits accept the antialiased edges of the red letters and not only the pure
            // 0xFFFF0000 set as the static text colour.
            red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    EXPECT_GT(red, 5);
}

} // namespace

} // namespace twlayerdisplaytest
