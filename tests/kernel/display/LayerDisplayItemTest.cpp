/*
 * Checks the tree of display items that switches layers on and off for each window, and the
 * printing of a map picture. The items keep no settings of their own: closures ask an owner for
 * switches and orders and hand changes back to it. A fake owner records these calls, so the tests
 * can compare both the stored values and the exact sequence. A refresh reads one window into the
 * tree, and later clicks act on that window. Saving, loading, copying and restoring are checked by
 * comparing what the owner holds afterwards.
 */
#include "kernel/display/LayerDisplayItem.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Variants.h"
#include "kernel/display/MapInterface.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRect>
#include "kernel/base/gui/ScreenCursor.h"
#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>
#include <tuple>

namespace layerdisplayitemtest {

namespace {

// The error lines written to the log while the object lives.
class LogCapture
{
public:
    // FDir is already built here and still exists while the destructor body runs, since members
    // are destroyed after it. The log name is therefore changed back before the folder goes.
    LogCapture() { SetLogFileName(FDir.file(QStringLiteral("t.log"))); }
    ~LogCapture() { SetLogFileName(QString()); }
    QStringList Errors() const
    {
        // Each call reads the whole log again, so the list keeps growing and tests pick the new
        // lines with mid(). A log that cannot be opened gives an empty list.
        QFile f(FDir.file(QStringLiteral("t.log")));
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QString text = AnsiDecode(line).trimmed();
            const qsizetype at = text.indexOf(QStringLiteral(" ERR: "));
            if (at >= 0)
                out.append(text.mid(at + 6));
        }
        return out;
    }

private:
    karbo::test::TempDir FDir;
};

const char* ActionName(TWdaActionType a)
{
    return a == atDraw ? "draw" : (a == atIdent ? "ident" : "active");
}

// An owner that keeps every switch and order per item and window and records
// what the tree asks of it. Items are known by their captions.
struct Owner
{
    // Keyed by caption, action and window. Two items with the same caption would share an entry,
    // so captions within a tree must differ.
    QMap<std::tuple<QString, int, int>, bool> Values;
    QMap<std::pair<QString, int>, TWdaOrder> Orders;
    QMap<QString, TWdaOrder> DefaultOrders;
    QStringList Saves;      // "draw reky 1 0"
    QStringList Loads;      // "draw reky 1"
    QStringList OrderSaves; // "silnice 2 reky, silnice"
    int OrderLoads = 0;

    bool Value(TWdaActionType a, const QString& item, TWinID w) const
    {
        // A switch that was never set counts as on for drawing and off for identification and the
        // active marker.
        return Values.value({item, a, w}, a == atDraw);
    }
    // The closures hold a bare pointer to this owner, so it must live as long as an item may call
    // them. Each load and save is noted when it arrives, which lets tests compare the exact
    // sequence of calls.
    void Attach(const IldItemPtr& item, bool orders = false)
    {
        item->SetOnLoadValue([this](TWdaActionType a, const IldItemPtr& i, TWinID w) {
            Loads.append(QStringLiteral("%1 %2 %3").arg(ActionName(a), i->Text()).arg(w));
            return Value(a, i->Text(), w);
        });
        item->SetOnSaveValue([this](TWdaActionType a, const IldItemPtr& i, TWinID w, bool v) {
            Saves.append(QStringLiteral("%1 %2 %3 %4").arg(ActionName(a), i->Text()).arg(w).arg(int(v)));
            Values[{i->Text(), a, w}] = v;
        });
        if (!orders)
            return;
        item->SetOnLoadOrder([this](const IldItemPtr& i, TWinID w) {
            ++OrderLoads;
            // The order of the window itself wins, then the default of the item, then an empty
            // order.
            return Orders.value({i->Text(), w}, DefaultOrders.value(i->Text()));
        });
        item->SetOnSaveOrder([this](const IldItemPtr& i, TWinID w, const TWdaOrder& o) {
            OrderSaves.append(QStringLiteral("%1 %2 %3").arg(i->Text()).arg(w).arg(WdaOrderToStr(o)));
            // An empty order means a return to the default, and the default itself is then stored
            // for the window.
            Orders[{i->Text(), w}] = o.isEmpty() ? DefaultOrders.value(i->Text()) : o;
        });
    }
};

IldItemPtr Child(const IldItemPtr& parent, const char* name, const QVariant& tag, const char* text, bool draw,
                 bool ident)
{
    // A new item shows no switch, so both are set here. The active switch has to be turned on
    // separately, as SetUp does for Level.
    IldItemPtr item = parent->AddItem(QString::fromLatin1(name), tag);
    item->SetText(QString::fromUtf8(text));
    item->SetDrawVisible(draw);
    item->SetIdentVisible(ident);
    return item;
}

// root (orders the layers)
//  +- Layer GRF "GRF" (draw, ident; orders its files)
//  |   +- File silnice "silnice" (draw, ident)
//  |   |   +- Groupe (no switches, no closures)
//  |   |       +- Level 12 "L12" (draw, active)
//  |   +- File reky "reky" (draw, ident)
//  +- Layer Grid "Grid" (draw only)
class Tree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Root = TldItem::CreateRoot();
        Root->SetText(QStringLiteral("root"));
        // The elements of an order are tags, while the owner looks the order up by the caption of
        // the parent.
        O.DefaultOrders[QStringLiteral("root")] = {QStringLiteral("GRF"), QStringLiteral("Grid")};
        O.DefaultOrders[QStringLiteral("GRF")] = {QStringLiteral("silnice"), QStringLiteral("reky")};
        O.Attach(Root, true);
        // The root keeps its order closures but has no switches, so its value closures are taken
        // away again.
        Root->SetOnLoadValue(nullptr);
        Root->SetOnSaveValue(nullptr);
        Grf = Child(Root, "Layer", QStringLiteral("GRF"), "GRF", true, true);
        O.Attach(Grf, true);
        Silnice = Child(Grf, "File", QStringLiteral("silnice"), "silnice", true, true);
        O.Attach(Silnice);
        Groupe = Child(Silnice, "Groupe", QVariant(), "grp", false, false);
        Level = Child(Groupe, "Level", 12, "L12", true, false);
        Level->SetActiveVisible(true);
        O.Attach(Level);
        Reky = Child(Grf, "File", QStringLiteral("reky"), "reky", true, true);
        O.Attach(Reky);
        Grid = Child(Root, "Layer", QStringLiteral("Grid"), "Grid", true, false);
        O.Attach(Grid);
    }
    void Refresh(TWinID w)
    {
        // UpdateData reads the switches and orders of window w from the owners and makes w the
        // window that later clicks act on. UpdateGrayed works on the states just read and so has
        // to follow.
        Root->UpdateData(w, true, true, true);
        Root->UpdateGrayed();
    }
    QStringList ChildTexts(const IldItemPtr& item)
    {
        QStringList out;
        for (int i = 0; i < item->ItemCount(); ++i)
            out.append(item->Items(i)->Text());
        return out;
    }

    // Declared before the items and so destroyed after them, since their closures point to it.
    Owner O;
    IldItemPtr Root, Grf, Silnice, Groupe, Level, Reky, Grid;
};

TEST(LayerDisplayIID, PathsHashToTheElfHashOfTheirAnsiBytes)
{
    IldItemPtr root = TldItem::CreateRoot();
    // The root has the identifier 0 rather than a hash, which lets callers pass 0 for the whole
    // tree.
    EXPECT_EQ(root->IID(), 0u);
    IldItemPtr grf = root->AddItem(QStringLiteral("Layer"), QStringLiteral("GRF"));
    IldItemPtr grid = root->AddItem(QStringLiteral("Layer"), QStringLiteral("Grid"));
    IldItemPtr file = grf->AddItem(QStringLiteral("File"), QStringLiteral("silnice"));
    IldItemPtr level = grf->AddItem(QStringLiteral("Groupe"), QVariant())->AddItem(QStringLiteral("Level"), 12);
    IldItemPtr czech = grf->AddItem(QStringLiteral("File"), QStringLiteral("Řeky a jezera"));
    // These numbers are written to saved views as id nodes and looked up again on loading, so a
    // changed hash would leave stored views without matches.
    EXPECT_EQ(grf->IID(), 0x09AA9786u);
    EXPECT_EQ(grid->IID(), 0x0AA95664u);
    EXPECT_EQ(file->IID(), 0x00A62FF5u);
    EXPECT_EQ(level->IID(), 0x08853272u);
    EXPECT_EQ(czech->IID(), 0x02EADA31u);
    // The path has one /Name-Tag step for each level, beginning with /Root-, and gives the same
    // value as the item that was built step by step.
    EXPECT_EQ(TldItem::PathIID(QStringLiteral("/Root-/Layer-GRF/File-Řeky a jezera")), 0x02EADA31u);

    // A second build of the same paths gives the same identifiers.
    IldItemPtr again = TldItem::CreateRoot()->AddItem(QStringLiteral("Layer"), QStringLiteral("GRF"));
    // The handle of the second root ended with the statement above, so the identifier has to be
    // available without the parent.
    EXPECT_EQ(again->IID(), grf->IID());
    EXPECT_EQ(root->Find(0x00A62FF5u), file);
    EXPECT_EQ(root->Find(0u), root);
    EXPECT_EQ(root->Find(0x12345678u), nullptr);
}

TEST(LayerDisplayItem, NewItemsAndTheirDefaults)
{
    IldItemPtr root = TldItem::CreateRoot();
    EXPECT_EQ(root->Name(), QStringLiteral("Root"));
    EXPECT_EQ(root->TextColor(), 0u);
    IldItemPtr item = root->AddItem(QStringLiteral("Layer"), QStringLiteral("GRF"));
    EXPECT_EQ(item->TextColor(), 0xFF000000u);
    EXPECT_EQ(item->StaticTextColor(), 0xFF0000FFu);
    EXPECT_FALSE(item->DrawVisible());
    EXPECT_FALSE(item->IdentVisible());
    EXPECT_EQ(item->Parent(), root);
    EXPECT_EQ(item->GetRootItem(), root);
    // GRF holds index 0, so the new items take 1 to 20 and tag 7 is found at index 8.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(root->AddItem(QStringLiteral("File"), i)->ParentIndex(), i + 1);
    EXPECT_EQ(root->ItemCount(), 21);
    // Names match without regard to case, and a number tag matches its text form. The text of a
    // tag is case-sensitive: grf does not find GRF.
    EXPECT_EQ(root->Find(QStringLiteral("file"), QStringLiteral("7")), root->Items(8));
    EXPECT_EQ(root->Find(QStringLiteral("layer"), QStringLiteral("grf")), nullptr);
    EXPECT_THROW(root->Items(21), Exception);
    root->Clear();
    EXPECT_EQ(root->ItemCount(), 0);
}

TEST(LayerDisplayItem, ReleasingTheRootFreesEveryItem)
{
    const int before = TldItem::LiveCount();
    {
        IldItemPtr root = TldItem::CreateRoot();
        IldItemPtr grf = root->AddItem(QStringLiteral("Layer"), QStringLiteral("GRF"));
        grf->AddItem(QStringLiteral("File"), 1)->AddItem(QStringLiteral("Level"), 2);
        // Root, GRF, File and Level make four. The last two are held only by their parents. A
        // child that in turn owned its parent would form a cycle, and the count would not fall
        // back.
        EXPECT_EQ(TldItem::LiveCount(), before + 4);
    }
    EXPECT_EQ(TldItem::LiveCount(), before);
}

TEST_F(Tree, UpdateDataGivesCheckedAndEnabledStates)
{
    // The draw switch of reky stays unset and reads as on, which separates two states below: it is
    // checked, yet it cannot be switched while GRF is off.
    O.Values[{QStringLiteral("GRF"), atDraw, 1}] = false;
    O.Values[{QStringLiteral("GRF"), atIdent, 1}] = true;
    O.Values[{QStringLiteral("reky"), atIdent, 1}] = true;
    Refresh(1);
    EXPECT_FALSE(Grf->DrawChecked());
    EXPECT_TRUE(Grf->DrawEnabled());
    EXPECT_TRUE(Grf->IdentChecked());
    // The children of an item that is not drawn cannot be switched.
    EXPECT_TRUE(Reky->DrawChecked());
    EXPECT_FALSE(Reky->DrawEnabled());
    EXPECT_TRUE(Reky->IdentEnabled());
    EXPECT_FALSE(Silnice->IdentChecked());
    // The group has no switch of its own: it counts as checked.
    EXPECT_TRUE(Groupe->DrawChecked());
    EXPECT_FALSE(Level->DrawEnabled());
    EXPECT_FALSE(Level->IdentEnabled());
    // Grid has no identification switch: checked, and its children would stay enabled.
    EXPECT_TRUE(Grid->IdentChecked());
    EXPECT_TRUE(Grid->DrawEnabled());

    // An item is greyed when its own switch or one below it is off. The draw switch of GRF
    // therefore greys GRF and the root, but not the neighbour Grid.
    EXPECT_TRUE(Grf->DrawGrayed());
    EXPECT_TRUE(Root->DrawGrayed());
    EXPECT_FALSE(Grid->DrawGrayed());
    // Silnice's identification is off: it, its layer and the root are greyed.
    EXPECT_TRUE(Silnice->IdentGrayed());
    EXPECT_FALSE(Reky->IdentGrayed());
    EXPECT_TRUE(Grf->IdentGrayed());
    EXPECT_FALSE(Grid->IdentGrayed());

    // Only window 1 was read.
    for (const QString& l : O.Loads)
        EXPECT_TRUE(l.endsWith(QStringLiteral(" 1"))) << l.toStdString();
}

struct ClickCase
{
    const char* name;
    int state; // 1 drawing, 2 identification
    const char* item;
    bool recursive;
    bool allWnd;
    QStringList saves;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

// Tree already brings the test base class, so only the parameter interface is added; TestWithParam
// would bring a second one.
class Clicks : public Tree, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(Clicks, WriteOwnersAndRefreshTheOwnWindow)
{
    const ClickCase& c = GetParam();
    // In window 1 everything is drawn, GRF and silnice are identified, reky is not drawn.
    O.Values[{QStringLiteral("GRF"), atIdent, 1}] = true;
    O.Values[{QStringLiteral("silnice"), atIdent, 1}] = true;
    O.Values[{QStringLiteral("reky"), atDraw, 1}] = false;
    Refresh(1);
    // The refresh has filled the records, so they are emptied to leave only what the click itself
    // causes.
    O.Saves.clear();
    O.Loads.clear();
    IldItemPtr item = Root->Find(TldItem::PathIID(QString::fromLatin1(c.item)));
    ASSERT_NE(item, nullptr);
    if (c.state == 1)
        item->DoState1Click(c.recursive, c.allWnd);
    else
        item->DoState2Click(c.recursive, c.allWnd);
    EXPECT_EQ(O.Saves, c.saves);
    // Even a click for all windows reads back window 1 only, the one the tree shows.
    for (const QString& l : O.Loads)
        EXPECT_TRUE(l.endsWith(QStringLiteral(" 1"))) << l.toStdString();
    // The tree shows what the owners now hold for window 1.
    for (const IldItemPtr& i : {Grf, Silnice, Reky, Level}) {
        if (i->DrawVisible()) {
            EXPECT_EQ(i->DrawChecked(), O.Value(atDraw, i->Text(), 1)) << i->Text().toStdString();
        }
        if (i->IdentVisible()) {
            EXPECT_EQ(i->IdentChecked(), O.Value(atIdent, i->Text(), 1)) << i->Text().toStdString();
        }
    }
    // GRF is greyed as soon as one of the four draw switches in its subtree is off, so a click on
    // a child has to renew the greyed state of its ancestors too.
    EXPECT_EQ(Grf->DrawGrayed(), !O.Value(atDraw, QStringLiteral("reky"), 1) ||
                                     !O.Value(atDraw, QStringLiteral("silnice"), 1) ||
                                     !O.Value(atDraw, QStringLiteral("L12"), 1) ||
                                     !O.Value(atDraw, QStringLiteral("GRF"), 1));
}

// The rows fix the order of the writes. Switching drawing off takes identification with it and
// switching identification on brings drawing along, while the opposite directions leave the other
// switch alone. A recursive click goes depth first, so L12 comes before reky, and the group
// without closures gets no call. For all windows, the four windows of one item are finished before
// the next item. In DrawOffRecursive reky is not identified to begin with and gets its draw write
// only.
INSTANTIATE_TEST_SUITE_P(
    LayerDisplayItem, Clicks,
    ::testing::Values(
        ClickCase{"DrawOffSwitchesIdentOff", 1, "/Root-/Layer-GRF", false, false,
                  {"draw GRF 1 0", "ident GRF 1 0"}},
        ClickCase{"DrawOffRecursive", 1, "/Root-/Layer-GRF", true, false,
                  {"draw GRF 1 0", "ident GRF 1 0", "draw silnice 1 0", "ident silnice 1 0", "draw L12 1 0",
                   "draw reky 1 0"}},
        ClickCase{"DrawOffAllWindows", 1, "/Root-/Layer-GRF/File-silnice", false, true,
                  {"draw silnice 0 0", "ident silnice 0 0", "draw silnice 1 0", "ident silnice 1 0",
                   "draw silnice 2 0", "ident silnice 2 0", "draw silnice 3 0", "ident silnice 3 0"}},
        ClickCase{"DrawOnLeavesIdent", 1, "/Root-/Layer-GRF/File-reky", false, false, {"draw reky 1 1"}},
        ClickCase{"IdentOnSwitchesDrawOn", 2, "/Root-/Layer-GRF/File-reky", false, false,
                  {"ident reky 1 1", "draw reky 1 1"}},
        ClickCase{"IdentOffRecursiveAllWindows", 2, "/Root-/Layer-GRF", true, true,
                  {"ident GRF 0 0", "ident GRF 1 0", "ident GRF 2 0", "ident GRF 3 0", "ident silnice 0 0",
                   "ident silnice 1 0", "ident silnice 2 0", "ident silnice 3 0", "ident L12 0 0",
                   "ident L12 1 0", "ident L12 2 0", "ident L12 3 0", "ident reky 0 0", "ident reky 1 0",
                   "ident reky 2 0", "ident reky 3 0"}}));

TEST_F(Tree, ClickOnADisabledSwitchDoesNothing)
{
    // With GRF not drawn, the draw switch of reky is disabled. Its identification switch is
    // disabled too, because GRF is not identified by default.
    O.Values[{QStringLiteral("GRF"), atDraw, 0}] = false;
    Refresh(0);
    O.Saves.clear();
    Reky->DoState1Click(true, true);
    Reky->DoState2Click(true, true);
    EXPECT_TRUE(O.Saves.isEmpty());
}

TEST_F(Tree, ActiveClickRefreshesFromTheFirstAncestorThatIsNoGroup)
{
    Refresh(2);
    EXPECT_FALSE(Level->ActiveChecked());
    O.Loads.clear();
    // The click stores the opposite of the shown state, here off to on, for window 2 of the last
    // refresh. Reading back starts at silnice, since the direct parent is a group, and does not go
    // up to GRF.
    Level->DoActiveClick();
    EXPECT_EQ(O.Saves, QStringList{QStringLiteral("active L12 2 1")});
    ASSERT_FALSE(O.Loads.isEmpty());
    EXPECT_EQ(O.Loads.first(), QStringLiteral("draw silnice 2"));
    EXPECT_FALSE(O.Loads.contains(QStringLiteral("draw GRF 2")));
    EXPECT_TRUE(Level->ActiveChecked());
}

TEST_F(Tree, ChangedOrderIsReadBackByTheNextUpdate)
{
    Refresh(0);
    EXPECT_EQ(ChildTexts(Grf), (QStringList{QStringLiteral("silnice"), QStringLiteral("reky")}));
    Grf->DoChangeOrder({QStringLiteral("reky"), QStringLiteral("silnice")}, false);
    EXPECT_EQ(O.OrderSaves, QStringList{QStringLiteral("GRF 0 reky, silnice")});
    // The tree is not re-sorted until it reads the order back.
    EXPECT_EQ(ChildTexts(Grf), (QStringList{QStringLiteral("silnice"), QStringLiteral("reky")}));
    Refresh(0);
    EXPECT_EQ(ChildTexts(Grf), (QStringList{QStringLiteral("reky"), QStringLiteral("silnice")}));
    EXPECT_EQ(Reky->ParentIndex(), 0);
    EXPECT_EQ(Silnice->ParentIndex(), 1);
    // Other windows keep theirs.
    Refresh(3);
    EXPECT_EQ(ChildTexts(Grf), (QStringList{QStringLiteral("silnice"), QStringLiteral("reky")}));
    Grf->DoChangeOrder({QStringLiteral("reky")}, true);
    // The first change wrote one order; the second, for all windows, adds four.
    EXPECT_EQ(O.OrderSaves.size(), 5);
}

TEST_F(Tree, ChildrenMissingFromTheOrderComeFirstAndAreLogged)
{
    LogCapture log;
    Root->AddItem(QStringLiteral("Layer"), QStringLiteral("RAS"))->SetText(QStringLiteral("RAS"));
    // silnice is now missing from the order of GRF, and RAS, added above, from that of the root.
    O.DefaultOrders[QStringLiteral("GRF")] = {QStringLiteral("reky")};
    const int loadsBefore = O.OrderLoads;
    Refresh(0);
    EXPECT_EQ(ChildTexts(Grf), (QStringList{QStringLiteral("silnice"), QStringLiteral("reky")}));
    EXPECT_EQ(ChildTexts(Root), (QStringList{QStringLiteral("RAS"), QStringLiteral("GRF"), QStringLiteral("Grid")}));
    EXPECT_EQ(log.Errors(), (QStringList{QStringLiteral("TldItem: UpdateData - Order RAS not found error (Root)"),
                                         QStringLiteral("TldItem: UpdateData - Order silnice not found error (Layer)")}));
    // Each miss asks the owner for its order again.
    EXPECT_EQ(O.OrderLoads - loadsBefore, 4);
}

TEST(LayerDisplayItem, SortIsStableAndRenumbers)
{
    IldItemPtr root = TldItem::CreateRoot();
    // The ids run 0, 1, 2, 0, 1, 2 and so on, so four items share each id and their tags show
    // whether equal items keep their first order.
    for (int i = 0; i < 12; ++i)
        root->AddItem(QStringLiteral("Level"), i)->SetId(i % 3);
    root->Items(0)->AddItem(QStringLiteral("Level"), 2)->SetId(2);
    root->Items(0)->AddItem(QStringLiteral("Level"), 1)->SetId(1);
    // The final true carries the sort into the children: under tag 0 the tags 2, 1 become 1, 2.
    root->Sort([](const IldItemPtr& a, const IldItemPtr& b) { return a->Id() < b->Id() ? -1 : (a->Id() > b->Id()); },
               true);
    QList<int> tags;
    for (int i = 0; i < root->ItemCount(); ++i) {
        tags.append(root->Items(i)->Tag().toInt());
        EXPECT_EQ(root->Items(i)->ParentIndex(), i);
    }
    EXPECT_EQ(tags, (QList<int>{0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11}));
    EXPECT_EQ(root->Items(0)->Items(0)->Tag().toInt(), 1);

    // Mixed kinds: a text order element cannot be compared with a number tag.
    root->SortByOrder({11, 5});
    EXPECT_EQ(root->Items(10)->Tag().toInt(), 11);
    EXPECT_EQ(root->Items(11)->Tag().toInt(), 5);
    root->SortByOrder({QStringLiteral("x"), 0});
    // Had the order been applied, 0 would now stand last, as 5 did before.
    EXPECT_NE(root->Items(11)->Tag().toInt(), 0);
}

TEST(LayerDisplayOrderText, ReadsAndWrites)
{
    const TWdaOrder order = StrToWdaOrder(QStringLiteral("GRF, 12, -1, , x"));
    // 12 becomes a number, while -1 stays text and the gap between two commas stays as an empty
    // element. A gap at the very end is dropped, as the single element from "a, " shows below.
    ASSERT_EQ(order.size(), 5);
    EXPECT_EQ(order[0], QVariant(QStringLiteral("GRF")));
    EXPECT_EQ(order[1].typeId(), QMetaType::Int);
    EXPECT_EQ(order[1].toInt(), 12);
    EXPECT_EQ(order[2], QVariant(QStringLiteral("-1")));
    EXPECT_EQ(order[3], QVariant(QString()));
    EXPECT_EQ(order[4], QVariant(QStringLiteral("x")));
    EXPECT_EQ(WdaOrderToStr(order), QStringLiteral("GRF, 12, -1, , x"));
    EXPECT_TRUE(StrToWdaOrder(QStringLiteral("  ")).isEmpty());
    EXPECT_EQ(StrToWdaOrder(QStringLiteral("a, ")).size(), 1);
    EXPECT_EQ(StrToWdaOrder(QStringLiteral("-7")).first().toInt(), -7);
    EXPECT_EQ(WdaOrderToStr({}), QString());
}

QStringList NodeNames(const IXmlNodePtr& node)
{
    QStringList out;
    for (int i = 0; i < node->ChildCount(); ++i)
        out.append(node->GetChildNodes(i)->Name());
    return out;
}

// The node of the saved text read back, as a saved view holds it.
IXmlNodePtr SaveAndReread(const IldItemPtr& item, TWinID w, const TLayerSet* layers = nullptr)
{
    // Going through the text form shows what survives writing and parsing, not just what the nodes
    // held in memory.
    IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("ld-item"));
    if (layers)
        item->SaveToXml(w, doc->DocumentElement(), *layers);
    else
        item->SaveToXml(w, doc->DocumentElement());
    return TXmlDocument::CreateFromXml(doc->Text())->DocumentElement();
}

TEST_F(Tree, SaveToXmlWritesTheNodesInOrder)
{
    Grf->SetStaticText(QStringLiteral("(3)"));
    O.Values[{QStringLiteral("GRF"), atIdent, 1}] = true;
    const IXmlNodePtr root = SaveAndReread(Root, 1);
    ASSERT_NE(root, nullptr);
    // The root: no identifier, no switches, its order and two children.
    EXPECT_EQ(NodeNames(root), (QStringList{QStringLiteral("name"), QStringLiteral("tag"), QStringLiteral("caption"),
                                            QStringLiteral("order"), QStringLiteral("ld-item"),
                                            QStringLiteral("ld-item")}));
    EXPECT_EQ(root->ReadStr(QStringLiteral("order"), 0, {}), QStringLiteral("GRF, Grid"));
    const IXmlNodePtr grf = root->Find(QStringLiteral("ld-item"), 0);
    EXPECT_EQ(NodeNames(grf),
              (QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("tag"), QStringLiteral("caption"),
                           QStringLiteral("caption2"), QStringLiteral("draw"), QStringLiteral("ident"),
                           QStringLiteral("order"), QStringLiteral("ld-item"), QStringLiteral("ld-item")}));
    QStringList captions;
    // The first eight nodes are the fields of GRF itself; the two child items that follow are left
    // out.
    for (int i = 0; i < 8; ++i)
        captions.append(grf->GetChildNodes(i)->Caption());
    EXPECT_EQ(captions, (QStringList{QString(), QStringLiteral("Druh"), QStringLiteral("Jméno"), QStringLiteral("Popis"),
                                     QStringLiteral("Popis2"), QStringLiteral("zobrazit"),
                                     QStringLiteral("identifikovat"), QStringLiteral("pořadí")}));
    EXPECT_EQ(grf->ReadInteger(QStringLiteral("id"), 0, 0), 0x09AA9786);
    EXPECT_EQ(grf->ReadStr(QStringLiteral("tag"), 0, {}), QStringLiteral("GRF"));
    EXPECT_EQ(grf->ReadStr(QStringLiteral("caption2"), 0, {}), QStringLiteral("(3)"));
    EXPECT_TRUE(grf->ReadBoolean(QStringLiteral("draw"), 0, false));
    EXPECT_TRUE(grf->ReadBoolean(QStringLiteral("ident"), 0, false));
    EXPECT_EQ(grf->ReadStr(QStringLiteral("order"), 0, {}), QStringLiteral("silnice, reky"));
    // The grid has a drawing switch only; the group has none and no identifier node is missing.
    const IXmlNodePtr grid = root->Find(QStringLiteral("ld-item"), 1);
    EXPECT_EQ(grid->NameCount(QStringLiteral("ident")), 0);
    EXPECT_EQ(grid->NameCount(QStringLiteral("draw")), 1);
    const IXmlNodePtr group = grf->Find(QStringLiteral("ld-item"), 0)->Find(QStringLiteral("ld-item"), 0);
    EXPECT_EQ(group->ReadStr(QStringLiteral("name"), 0, {}), QStringLiteral("Groupe"));
    EXPECT_EQ(group->NameCount(QStringLiteral("draw")), 0);
    EXPECT_EQ(group->Find(QStringLiteral("ld-item"), 0)->ReadInteger(QStringLiteral("tag"), 0, 0), 12);
}

TEST_F(Tree, SaveWithALayerSetLeavesOtherLayersOut)
{
    for (const char* key : {"Rose", "Scale", "Location", "DrawingReport"})
        Child(Root, "Layer", QString::fromLatin1(key), key, true, false);
    Child(Root, "Layer", QStringLiteral("ras"), "RAS", true, false);
    // The added layers have to be in the order of the root, since a child missing from it is
    // logged and put in front.
    O.DefaultOrders[QStringLiteral("root")] = {QStringLiteral("GRF"), QStringLiteral("Grid"), QStringLiteral("Rose"),
                                               QStringLiteral("Scale"), QStringLiteral("Location"),
                                               QStringLiteral("DrawingReport"), QStringLiteral("ras")};
    TLayerSet layers;
    layers.Include(ltRas);
    layers.Include(ltDig);
    const IXmlNodePtr root = SaveAndReread(Root, 0, &layers);
    QStringList tags;
    for (int i = 0; i < root->NameCount(QStringLiteral("ld-item")); ++i)
        tags.append(root->Find(QStringLiteral("ld-item"), i)->ReadStr(QStringLiteral("tag"), 0, {}));
    // GRF is dropped because its type is not in the set. Grid, Rose, Scale, Location and
    // DrawingReport stay although the set names none of them, the lower-case tag ras still matches
    // ltRas, and ltDig has no item here and adds nothing.
    EXPECT_EQ(tags, (QStringList{QStringLiteral("Grid"), QStringLiteral("Rose"), QStringLiteral("Scale"),
                                 QStringLiteral("Location"), QStringLiteral("DrawingReport"), QStringLiteral("ras")}));
    layers.Include(ltGrf);
    // With GRF let in, all seven children are saved: GRF, Grid, the four from the loop and ras.
    EXPECT_EQ(SaveAndReread(Root, 0, &layers)->NameCount(QStringLiteral("ld-item")), 7);
}

TEST_F(Tree, SavedWindowLoadsIntoAnotherByName)
{
    O.Values[{QStringLiteral("GRF"), atIdent, 0}] = true;
    O.Values[{QStringLiteral("reky"), atDraw, 0}] = false;
    O.Values[{QStringLiteral("L12"), atDraw, 0}] = false;
    // Window 2 starts with a switch that is off in window 0, so the load has to clear switches as
    // well as set them.
    O.Values[{QStringLiteral("silnice"), atIdent, 2}] = true;
    O.Orders[{QStringLiteral("GRF"), 0}] = {QStringLiteral("reky"), QStringLiteral("silnice")};
    O.Orders[{QStringLiteral("root"), 0}] = {QStringLiteral("Grid"), QStringLiteral("GRF")};
    const IXmlNodePtr xml = SaveAndReread(Root, 0);
    // A node that matches no item is skipped.
    xml->Write(QStringLiteral("ld-item"), QString())->Write(QStringLiteral("name"), QStringLiteral("Layer"));
    // Nodes are matched to items level by level, and this also passes through the group, which has
    // no switches of its own; otherwise the value of L12 would not arrive in window 2.
    Root->LoadFromXmlByName(xml, 2);
    for (const char* item : {"GRF", "silnice", "reky", "L12", "Grid"})
        for (TWdaActionType a : {atDraw, atIdent})
            EXPECT_EQ(O.Value(a, QString::fromLatin1(item), 2), O.Value(a, QString::fromLatin1(item), 0))
                << item << ActionName(a);
    EXPECT_EQ(O.Orders.value({QStringLiteral("GRF"), 2}), O.Orders.value({QStringLiteral("GRF"), 0}));
    EXPECT_EQ(O.Orders.value({QStringLiteral("root"), 2}).size(), 2);
    EXPECT_EQ(WdaOrderToStr(O.Orders.value({QStringLiteral("root"), 2})), QStringLiteral("Grid, GRF"));
    Refresh(2);
    EXPECT_EQ(ChildTexts(Root), (QStringList{QStringLiteral("Grid"), QStringLiteral("GRF")}));

    // A node without "draw" switches the drawing off; without "order" the owner's default returns.
    const IXmlNodePtr grf = xml->Find(QStringLiteral("ld-item"), 0);
    grf->Delete(QStringLiteral("draw"));
    grf->Delete(QStringLiteral("order"));
    Grf->LoadFromXmlByName(grf, 3);
    // An unset draw switch counts as on in the owner, so false proves that the load wrote it.
    EXPECT_FALSE(O.Value(atDraw, QStringLiteral("GRF"), 3));
    EXPECT_TRUE(O.OrderSaves.last().startsWith(QStringLiteral("GRF 3 ")));
    EXPECT_EQ(WdaOrderToStr(O.Orders.value({QStringLiteral("GRF"), 3})), QStringLiteral("silnice, reky"));
    Root->LoadFromXmlByName(nullptr, 1);
}

TEST_F(Tree, LoadByIdFindsItemsAnywhereBelow)
{
    IXmlNodePtr xml = TXmlNode::Create(QStringLiteral("ld-item"));
    IXmlNodePtr level = xml->Write(QStringLiteral("ld-item"), QString());
    // This node sits directly under the top node, while Level lies four levels below the root: the
    // identifier decides the match, not the place in the document.
    level->Write(QStringLiteral("id"), QVariant::fromValue<uint>(Level->IID()));
    level->Write(QStringLiteral("draw"), false);
    IXmlNodePtr unknown = xml->Write(QStringLiteral("ld-item"), QString());
    unknown->Write(QStringLiteral("id"), 0x12345);
    unknown->Write(QStringLiteral("draw"), false);
    IXmlNodePtr noId = xml->Write(QStringLiteral("ld-item"), QString());
    noId->Write(QStringLiteral("draw"), false);
    O.Saves.clear();
    Root->LoadFromXmlById(TXmlDocument::CreateFromXml([&] {
                              IXmlDocumentPtr d = TXmlDocument::Create(QStringLiteral("x"));
                              d->SetDocumentElement(xml);
                              return d->Text();
                          }())->DocumentElement(),
                          1);
    // The unknown and the missing identifier switch nothing, and items without a node are left as
    // they are, so the write for L12 is the whole result.
    EXPECT_EQ(O.Saves, QStringList{QStringLiteral("draw L12 1 0")});
}

struct FakeLayerMgr : ILayerMgr
{
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    std::shared_ptr<IldItem> GetDisplaySettings() override { return Tree; }
    // Null until a test fills it, which stands for a manager that has no tree yet.
    IldItemPtr Tree;
};

TEST_F(Tree, SaveToXmlByIdTakesTheTreeOfTheLayerManager)
{
    IXmlNodePtr xml = TXmlNode::Create(QStringLiteral("x"));
    TldItem::SaveToXmlById(0, 0, xml); // no registry
    EXPECT_EQ(xml->ChildCount(), 0);
    // Map outlives the test, so it is reset at the end to leave no manager behind for later tests.
    // The checks in between are EXPECT ones, which do not return early, so the reset is reached.
    Map = TMapInterface::Create();
    auto layers = std::make_shared<FakeLayerMgr>();
    Map->SetLayers(layers);
    TldItem::SaveToXmlById(0, 0, xml); // no tree yet
    EXPECT_EQ(xml->ChildCount(), 0);
    layers->Tree = Root;
    TldItem::SaveToXmlById(Reky->IID(), 0, xml);
    EXPECT_EQ(xml->ReadStr(QStringLiteral("tag"), 0, {}), QStringLiteral("reky"));
    IXmlNodePtr whole = TXmlNode::Create(QStringLiteral("x"));
    // Identifier 0 is that of the root and saves the whole tree, while an identifier found nowhere
    // leaves the node empty.
    TldItem::SaveToXmlById(0, 0, whole);
    EXPECT_EQ(whole->ReadStr(QStringLiteral("name"), 0, {}), QStringLiteral("Root"));
    IXmlNodePtr none = TXmlNode::Create(QStringLiteral("x"));
    TldItem::SaveToXmlById(0x12345, 0, none);
    EXPECT_EQ(none->ChildCount(), 0);
    Map.reset();
}

TEST_F(Tree, CopyDataCopiesSwitchesAndOrdersButNotTheActiveMarker)
{
    O.Values[{QStringLiteral("GRF"), atIdent, 0}] = true;
    O.Values[{QStringLiteral("reky"), atDraw, 0}] = false;
    O.Values[{QStringLiteral("L12"), atActive, 0}] = true;
    O.Orders[{QStringLiteral("GRF"), 0}] = {QStringLiteral("reky"), QStringLiteral("silnice")};
    // No refresh comes before this call, so the copy has to fetch the values of window 0 from the
    // owners itself.
    Root->CopyData(0, 3);
    for (const char* item : {"GRF", "silnice", "reky", "L12", "Grid"})
        for (TWdaActionType a : {atDraw, atIdent})
            EXPECT_EQ(O.Value(a, QString::fromLatin1(item), 3), O.Value(a, QString::fromLatin1(item), 0))
                << item << ActionName(a);
    // L12 is active in window 0, so a copied marker would show up as true here.
    EXPECT_FALSE(O.Value(atActive, QStringLiteral("L12"), 3));
    EXPECT_EQ(O.Orders.value({QStringLiteral("GRF"), 3}), O.Orders.value({QStringLiteral("GRF"), 0}));
}

TEST_F(Tree, SaveAndRestoreStateRoundTrip)
{
    O.Values[{QStringLiteral("GRF"), atIdent, 1}] = true;
    O.Values[{QStringLiteral("reky"), atDraw, 1}] = false;
    Refresh(1);
    // The array starts with one stray element, so the size of 5 shows that SaveState replaces the
    // contents instead of appending to them.
    TldItemStateArray state{TldItemState{}};
    Grf->SaveState(state);
    ASSERT_EQ(state.size(), 5u);
    // The states run depth first: GRF, silnice, the group, L12, reky.
    EXPECT_EQ(state[0].IID, Grf->IID());
    EXPECT_TRUE(state[0].Ident);
    EXPECT_EQ(state[4].IID, Reky->IID());
    EXPECT_FALSE(state[4].Draw);
    EXPECT_EQ(state[2].IID, Groupe->IID()); // the group has no closures: both off
    EXPECT_FALSE(state[2].Draw);
    // This copy keeps the values from before the changes. An absent key is read below with the
    // same default as in Owner::Value, drawing on and the rest off.
    const auto before = O.Values;
    O.Values[{QStringLiteral("GRF"), atIdent, 1}] = false;
    O.Values[{QStringLiteral("reky"), atDraw, 1}] = true;
    O.Values[{QStringLiteral("silnice"), atDraw, 1}] = false;
    // No window is passed: the states go back to window 1, the one last refreshed.
    Grf->RestoreState(state);
    for (const char* item : {"GRF", "silnice", "reky", "L12"})
        for (TWdaActionType a : {atDraw, atIdent})
            EXPECT_EQ(O.Value(a, QString::fromLatin1(item), 1),
                      before.value({QString::fromLatin1(item), a, 1}, a == atDraw))
                << item << ActionName(a);
}

TEST(LayerDisplayItem, MissingClosuresAreLoggedAndNothingIsRaised)
{
    LogCapture log;
    IldItemPtr root = TldItem::CreateRoot();
    IldItemPtr item = root->AddItem(QStringLiteral("Layer"), QStringLiteral("GRF"));
    item->SetDrawVisible(true);
    // Only the order loader is set, so the calls below each have to report the closure they lack
    // and carry on.
    item->SetOnLoadOrder([](const IldItemPtr&, TWinID) { return TWdaOrder{}; });
    root->UpdateData(0, true, true, true);
    EXPECT_EQ(log.Errors(), QStringList{QStringLiteral("TldItem: UpdateData - OnLoadValue is null (Layer)")});
    item->DoActiveClick();
    // A single line is expected for this call, although it asks for all windows.
    item->DoChangeOrder({}, true);
    // The active click reads the parent's subtree again, which logs the missing load once more.
    EXPECT_EQ(log.Errors().mid(1), (QStringList{QStringLiteral("TldItem: UpdateData - OnSaveValue is null (Layer)"),
                                                QStringLiteral("TldItem: UpdateData - OnLoadValue is null (Layer)"),
                                                QStringLiteral("TldItem: UpdateData - OnSaveOrder is null (Layer)")}));
    root->CopyData(0, 1);
    EXPECT_EQ(log.Errors().mid(4), (QStringList{QStringLiteral("TldItem: CopyData - OnLoadValue is null (Layer)"),
                                                QStringLiteral("TldItem: CopyData - OnSaveValue is null (Layer)"),
                                                QStringLiteral("TldItem: CopyData - OnSaveOrder is null (Layer)")}));
}

TEST(LayerDisplayPrint, TargetRectangleKeepsTheProportionAndIsCentred)
{
    // Twice as wide as high on a portrait page: nine tenths of the width.
    EXPECT_EQ(PrintBitmapRect(QSize(200, 100), QSize(1000, 1400)), QRect(50, 475, 900, 450));
    // Twice as high as wide: nine tenths of the height.
    EXPECT_EQ(PrintBitmapRect(QSize(100, 200), QSize(1000, 1400)), QRect(185, 70, 630, 1260));
    // The height of 900 gives a width of 900 * 3 / 7 = 385.7, rounded to 386, and the left edge is
    // (1000 - 386) / 2 = 307.
    EXPECT_EQ(PrintBitmapRect(QSize(3, 7), QSize(1000, 1000)), QRect(307, 50, 386, 900));
}

TEST(LayerDisplayPrint, PrintsToAPdfAndRestoresTheCursor)
{
    karbo::test::TempDir dir;
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setOutputFileName(dir.file(QStringLiteral("map.pdf")));
    // A cursor other than the default shows whether PrintBitmap puts back the one it found or
    // merely resets it.
    SetScreenCursor(crCross);
    PrintBitmap(QStringLiteral("Mapa 1"), image, &printer);
    EXPECT_EQ(Screen::Cursor(), crCross);
    EXPECT_EQ(printer.docName(), QStringLiteral("Mapa 1"));
    QFile pdf(dir.file(QStringLiteral("map.pdf")));
    // The bytes are read while the printer object still exists, so PrintBitmap must have finished
    // the document before returning.
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Subtype /Image"));

    // A document that cannot begin raises; the cursor comes back all the same.
    printer.setOutputFileName(dir.file(QStringLiteral("no/such/folder/map.pdf")));
    EXPECT_THROW(PrintBitmap(QStringLiteral("x"), image, &printer), Exception);
    EXPECT_EQ(Screen::Cursor(), crCross);
    // The cursor is shared by the whole program and would otherwise carry over into later tests.
    SetScreenCursor(-1);
}

TEST(LayerDisplayPrint, AFailedPrintLeavesThePrinterForTheNextOne)
{
    karbo::test::TempDir dir;
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // A printer that is not there, then a file in a folder that is not there.
    printer.setPrinterName(QStringLiteral("Tiskarna-ktera-neni"));
    // Where the printer is not in native format this part is skipped. Whether the call raises is
    // left open; only the state afterwards counts, because an active QPrinter refuses changes to
    // its format and file name, and the steps below depend on those.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        try {
            PrintBitmap(QStringLiteral("Mapa"), image, &printer);
        } catch (const Exception&) {
        }
        EXPECT_NE(printer.printerState(), QPrinter::Active);
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.file(QStringLiteral("no/such/folder/map.pdf")));
    EXPECT_THROW(PrintBitmap(QStringLiteral("x"), image, &printer), Exception);
    EXPECT_NE(printer.printerState(), QPrinter::Active);
    // The same printer then writes a whole A4 document.
    printer.setOutputFileName(dir.file(QStringLiteral("map.pdf")));
    PrintBitmap(QStringLiteral("Mapa 2"), image, &printer);
    EXPECT_EQ(printer.docName(), QStringLiteral("Mapa 2"));
    QFile pdf(dir.file(QStringLiteral("map.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The page size was set before both failed attempts, so finding it here shows that the
    // settings of the printer outlived them.
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 595")) << "A4 is 595 by 842 points";
    SetScreenCursor(-1);
}

} // namespace

} // namespace layerdisplayitemtest
