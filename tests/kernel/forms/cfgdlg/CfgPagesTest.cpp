// The three special configuration pages as the dialog drives them: made,
// activated through their registration's handler, loaded from and saved
// into real configuration storages.
#include "kernel/base/WindowChecks.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/ValueState.h"
#include "kernel/forms/cfgdlg/CfgAttrListFrm.h"
#include "kernel/forms/cfgdlg/CfgDlg.h"
#include "kernel/forms/cfgdlg/CfgDrawIdentTreeFrm.h"
#include "kernel/forms/cfgdlg/CfgReg.h"
#include "kernel/forms/cfgdlg/CfgResolution.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace cfgpagestest {

namespace {

// Tests the draw and identification tree, the resolution page and the attribute list by
// themselves, with no dialog around them. MakePage creates a page and activates it, which runs the
// handler that fills it; Load or Default then sets its values, commands or simulated input change
// them, and Save writes the marked ones. Results are read from a fresh storage, so a key that is
// absent there was not written by that save. The section below is shared by the pages and the
// storages, and the two must agree for a page to find its keys.
const QString Section = QStringLiteral("Layers\\Test");

// A page of class T, activated by Fill as its registration would.
template <class T, class I>
T* MakePage(QWidget* Owner, const std::function<void(I&)>& Fill)
{
    T* page = TxFrame::Create<T>(Owner);
    page->SetSection(Section);
    page->SetDescription(QStringLiteral("Vrstvy\\Test"));
    // The handler keeps its own copy of Fill because it outlives this call: a page may be
    // activated again later, and one test does so. The cast to a reference throws if the page does
    // not offer the interface I.
    page->SetOnActivate([Fill](ICfgFrame& Frame) { Fill(dynamic_cast<I&>(Frame)); });
    // Runs the handler just set, so it has to come last; the items must exist before a test loads
    // values for them.
    page->Activate();
    return page;
}

IMapCfgStoragePtr Storage(std::initializer_list<std::pair<const char*, const char*>> Keys)
{
    // Puts the keys under the shared Section; an empty list would give a storage that holds
    // nothing for the page.
    auto cfg = TMapCfgStorage::Create();
    for (const auto& [key, value] : Keys)
        cfg->WriteString(Section, QString::fromUtf8(key), QString::fromUtf8(value));
    return cfg;
}

TWindowCheck Flags(const char* Four)
{
    // Flags("1010") sets windows 0 and 2. The text must have at least WinIDCount characters, as
    // its length is not checked.
    TWindowCheck f{};
    for (int i = 0; i < WinIDCount; ++i)
        f[i] = Four[i] == '1';
    return f;
}

// ---- the draw and identification tree ------------------------------------------------------

class DrawIdentTree : public testing::Test
{
protected:
    // Items 1 "Silnice", 2 "Chodník", 3 "Budova", group 100001 "Stavby"
    // with its member 4 "Most".
    TCfgDrawIdentTreeFrm* Make(const std::function<void(ICfgDrawIdentTreeFrame&)>& More = {})
    {
        // More is captured by value for the same reason as in MakePage: the handler can run after
        // Make has returned.
        return MakePage<TCfgDrawIdentTreeFrm, ICfgDrawIdentTreeFrame>(&Owner, [More](ICfgDrawIdentTreeFrame& F) {
            // Each line is number=path, and a backslash puts the item below the group named before
            // it. Some tests check this order of the lines, so keep it when adding items.
            F.SetItems({QStringLiteral("1=Silnice"), QStringLiteral("2=Chodník"), QStringLiteral("3=Budova"),
                        QStringLiteral("100001=Stavby"), QStringLiteral("4=Stavby\\Most")});
            // These defaults go to items that a stored list does not mention. More runs after them
            // and can override each one.
            F.SetDefaultDraw(true);
            F.SetDefaultIdent(false);
            if (More)
                More(F);
        });
    }
    // The states are 0 for no window, 1 for all windows and 2 for some: stored flags 1030 give 2,
    // 0000 gives 0 and 1234 gives 1.
    static int Draw(TCfgDrawIdentTreeFrm* P, int32_t N) { return P->Item(P->FindItem(N))->DrawState; }
    static int Ident(TCfgDrawIdentTreeFrm* P, int32_t N) { return P->Item(P->FindItem(N))->IdentState; }
    static QString Saved(TCfgDrawIdentTreeFrm* P, const char* Key)
    {
        // A new storage for each call keeps one save from seeing keys of an earlier one. Saving
        // leaves the page usable, so a test may call this repeatedly.
        auto out = TMapCfgStorage::Create();
        P->Save(out);
        return out->ReadString(Section, QString::fromUtf8(Key), QStringLiteral("absent"));
    }
    QWidget Owner;
};

TEST_F(DrawIdentTree, StoredListsGiveStatesAndMissingItemsTakeTheDefaults)
{
    TCfgDrawIdentTreeFrm* page = Make();
    // After the leading 0 each entry is a six-digit number with one digit per window, where 0
    // means off. So 1030 is on in windows 0 and 2, which is compared below with Flags("1010").
    page->Load(Storage({{"Draw", "0,000001=1030,000002=0000"}, {"Ident", "0,000001=1000"}}));
    EXPECT_EQ(Draw(page, 1), 2);
    EXPECT_EQ(Draw(page, 2), 0);
    // Not in "Draw": drawn in all windows (the default); not in "Ident":
    // identified in none.
    EXPECT_EQ(Draw(page, 3), 1);
    EXPECT_EQ(Ident(page, 3), 0);
    EXPECT_EQ(Ident(page, 1), 2);
    EXPECT_FALSE(page->DrawChk->Changed());
    EXPECT_TRUE(page->DrawChk->Equivalent());
    // Nothing marked, nothing written; marked, item 1 keeps exactly its windows.
    EXPECT_EQ(Saved(page, "Draw"), QStringLiteral("absent"));
    // Marks the page's values without changing them, which is what makes the next save write them.
    page->Select();
    TWindowCheckArray saved;
    StrToWindowChecks(Saved(page, "Draw"), true, saved);
    // The last argument is picked opposite to the expected flags, false for 1010 and 1111 and true
    // for 0000, so a fallback value could not pass for a saved one.
    EXPECT_EQ(FindWindowCheck(saved, 1, false), Flags("1010"));
    EXPECT_EQ(FindWindowCheck(saved, 2, true), Flags("0000"));
    EXPECT_EQ(FindWindowCheck(saved, 3, false), Flags("1111"));
    // The group was not in the stored list either; it takes the default and is saved like an item.
    EXPECT_EQ(FindWindowCheck(saved, 100001, false), Flags("1111"));
}

TEST_F(DrawIdentTree, ImagesFollowTheStates)
{
    TCfgDrawIdentTreeFrm* page = Make();
    page->Load(Storage({{"Draw", "0,000001=1030,000002=0000"}, {"Ident", "0,000001=1234,000003=0030"}}));
    // Column 1 shows drawing and column 2 identification. For drawing, item 1 is on in some
    // windows (197), item 2 in none (21), and item 3 is not stored and takes the default of all
    // (17).
    EXPECT_EQ(page->ImageIndex(page->FindItem(1), 1), 197);
    EXPECT_EQ(page->ImageIndex(page->FindItem(2), 1), 21);
    EXPECT_EQ(page->ImageIndex(page->FindItem(3), 1), 17);
    // For identification, item 1 is on in all windows (9), item 2 is not stored and defaults to
    // none (13), and item 3 has just one window (198).
    EXPECT_EQ(page->ImageIndex(page->FindItem(1), 2), 9);
    EXPECT_EQ(page->ImageIndex(page->FindItem(2), 2), 13);
    EXPECT_EQ(page->ImageIndex(page->FindItem(3), 2), 198);
}

// One toggle from a starting pair of states.
struct ToggleCase
{
    const char* Name;
    const char* Draw; // stored flags of item 1
    const char* Ident;
    bool OnIdent; // the identification column, else drawing
    // Expected states of item 1 in the numbers returned by the Draw and Ident helpers.
    int DrawAfter;
    int IdentAfter;
    // A marked part is one the next save would write, so these two flags tell whether a toggle
    // also touched the other column.
    bool DrawMarked;
    bool IdentMarked;
};
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.Name; }

class DrawIdentToggle : public DrawIdentTree, public testing::WithParamInterface<ToggleCase>
{
};

TEST_P(DrawIdentToggle, FollowsTheRules)
{
    const ToggleCase& c = GetParam();
    TCfgDrawIdentTreeFrm* page = Make();
    // The joined strings are temporaries that live to the end of this statement; that is long
    // enough, because Storage turns them into its own texts during the call.
    page->Load(Storage({{"Draw", (std::string("0,000001=") + c.Draw).c_str()},
                        {"Ident", (std::string("0,000001=") + c.Ident).c_str()}}));
    const PVirtualNode node = page->FindItem(1);
    if (c.OnIdent)
        page->ToggleIdent(node);
    else
        page->ToggleDraw(node);
    EXPECT_EQ(Draw(page, 1), c.DrawAfter);
    EXPECT_EQ(Ident(page, 1), c.IdentAfter);
    EXPECT_EQ(page->DrawChk->Changed(), c.DrawMarked);
    EXPECT_EQ(page->IdentChk->Changed(), c.IdentMarked);
}

// A toggle turns none or some into all, and all into none. An item cannot be identified without
// being drawn, so clearing drawing clears identification and setting identification sets drawing.
// The other column is marked only when its state really changes: IdentSomeToAll starts from 1234
// in Draw, already all, and leaves that marker alone.
INSTANTIATE_TEST_SUITE_P(Rules, DrawIdentToggle,
                         testing::Values(ToggleCase{"DrawNoneToAll", "0000", "0000", false, 1, 0, true, false},
                                         ToggleCase{"DrawSomeToAll", "1030", "0000", false, 1, 0, true, false},
                                         ToggleCase{"DrawAllClearsIdent", "1234", "1234", false, 0, 0, true, true},
                                         ToggleCase{"DrawAllNotIdentified", "1234", "0000", false, 0, 0, true, false},
                                         ToggleCase{"IdentSetsDraw", "0000", "0000", true, 1, 1, true, true},
                                         ToggleCase{"IdentSomeToAll", "1234", "0030", true, 1, 1, false, true},
                                         ToggleCase{"IdentAllToNone", "1234", "1234", true, 1, 0, false, true}),
                         [](const testing::TestParamInfo<ToggleCase>& Info) { return std::string(Info.param.Name); });

TEST_F(DrawIdentTree, ClearingDrawingOfAnIdentifiedItemSavesBoth)
{
    TCfgDrawIdentTreeFrm* page = Make();
    page->Load(Storage({{"Draw", "0,000002=1234"}, {"Ident", "0,000002=1234"}}));
    // Only the drawing is toggled. Flags 1234 mean all windows, so it goes to none and takes the
    // identification along, and both keys must then appear in the save.
    page->ToggleDraw(page->FindItem(2));
    TWindowCheckArray draw, ident;
    StrToWindowChecks(Saved(page, "Draw"), true, draw);
    StrToWindowChecks(Saved(page, "Ident"), true, ident);
    EXPECT_EQ(FindWindowCheck(draw, 2, true), Flags("0000"));
    EXPECT_EQ(FindWindowCheck(ident, 2, true), Flags("0000"));
}

TEST_F(DrawIdentTree, CommandsActOnTheSelectedItems)
{
    TCfgDrawIdentTreeFrm* page = Make();
    page->Load(Storage({{"Draw", "0,000001=1234,000002=1030"}, {"Ident", "0,000001=1234"}}));
    page->SelectItems({page->FindItem(1), page->FindItem(2)});
    // Acts on the two selected items; item 3 keeps the default state 1. Item 1 was identified and
    // loses that together with its drawing.
    page->ClearDrawAct->trigger();
    EXPECT_EQ(Draw(page, 1), 0);
    EXPECT_EQ(Ident(page, 1), 0);
    EXPECT_EQ(Draw(page, 2), 0);
    EXPECT_EQ(Draw(page, 3), 1);
    // Both items are undrawn at this point, so setting the identification has to bring the drawing
    // back as well.
    page->SetIdentAct->trigger();
    EXPECT_EQ(Draw(page, 2), 1);
    EXPECT_EQ(Ident(page, 2), 1);
    // Goes one way only: taking the identification away leaves the items drawn.
    page->ClearIdentAct->trigger();
    EXPECT_EQ(Ident(page, 1), 0);
    EXPECT_EQ(Draw(page, 1), 1);
    // Both selected items are drawn in all windows now, so the change command takes them to none.
    page->ChangeDrawAct->trigger();
    EXPECT_EQ(Draw(page, 1), 0);
    page->SetDrawAct->trigger();
    EXPECT_EQ(Draw(page, 2), 1);
    // Neither item is identified after the commands above, so the change takes both to all
    // windows.
    page->ChangeIdentAct->trigger();
    EXPECT_EQ(Ident(page, 2), 1);
    EXPECT_EQ(page->ClearDrawAct->text(), QStringLiteral("Odstranit viditelnost "));
}

TEST_F(DrawIdentTree, ClicksAndKeysOnTheColumnsToggle)
{
    TCfgDrawIdentTreeFrm* page = Make();
    Owner.resize(500, 450);
    // The column rectangles used below exist only once the tree has a size and is laid out on a
    // shown widget.
    Owner.show();
    page->Load(Storage({{"Draw", "0,000002=0000"}}));
    const PVirtualNode node = page->FindItem(2);
    const QRect draw = page->Tree->visualRect(page->Tree->IndexOf(node, 1));
    // The rectangle from visualRect is in viewport coordinates, so the click has to be sent to the
    // viewport and not to the tree itself.
    QTest::mouseClick(page->Tree->viewport(), Qt::LeftButton, {}, draw.center());
    EXPECT_EQ(Draw(page, 2), 1);
    const QRect ident = page->Tree->visualRect(page->Tree->IndexOf(node, 2));
    QTest::mouseClick(page->Tree->viewport(), Qt::LeftButton, {}, ident.center());
    EXPECT_EQ(Ident(page, 2), 1);
    page->SelectItems({node});
    // Space with Shift toggles the identification column and plain Space the drawing column. Both
    // clicks left the item fully on, so each key turns its column off.
    QTest::keyClick(page->Tree, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(Ident(page, 2), 0);
    QTest::keyClick(page->Tree, Qt::Key_Space);
    EXPECT_EQ(Draw(page, 2), 0);
}

TEST_F(DrawIdentTree, SortedByNumberOrNameWithGroupsFirst)
{
    TCfgDrawIdentTreeFrm* page = Make();
    page->Load(TMapCfgStorage::Create());
    // The order lists each node followed by its children. Group 100001 comes first with its member
    // 4, and the loose items follow by number.
    EXPECT_EQ(page->TreeOrder(), (QList<int32_t>{100001, 4, 1, 2, 3}));
    TCfgDrawIdentTreeFrm* byName = Make([](ICfgDrawIdentTreeFrame& F) { F.SetDefaultSortBy(sbName); });
    byName->Load(TMapCfgStorage::Create());
    // "Budova", "Chodník" (ch after h), "Silnice".
    EXPECT_EQ(byName->TreeOrder(), (QList<int32_t>{100001, 4, 3, 2, 1}));
    EXPECT_EQ(byName->ItemText(byName->FindItem(3)), QStringLiteral("Budova"));
    // The long name puts the number in front of an item's name but not of a group's. The texts are
    // ready after activation, so this page is never loaded.
    TCfgDrawIdentTreeFrm* longName = Make([](ICfgDrawIdentTreeFrame& F) { F.SetLongName(true); });
    EXPECT_EQ(longName->ItemText(longName->FindItem(3)), QStringLiteral("3 Budova"));
    EXPECT_EQ(longName->ItemText(longName->FindItem(100001)), QStringLiteral("Stavby"));
}

TEST_F(DrawIdentTree, OrderKeysAreWrittenInTreeOrderAndTheActiveFallsBack)
{
    TCfgDrawIdentTreeFrm* page = Make([](ICfgDrawIdentTreeFrame& F) {
        F.SetOrderEnabled(true);
        F.SetActiveEnabled(true);
    });
    // No map window is active: the items' own order.
    page->Load(Storage({{"Active", "77"}}));
    EXPECT_EQ(page->TreeOrder(), (QList<int32_t>{1, 2, 3, 100001, 4}));
    // 77 is no item: the first item with a number becomes active.
    EXPECT_EQ(page->Active(), 1);
    // Image 70 in column 0 marks the active item; the other nodes have none there, which is -1.
    EXPECT_EQ(page->ImageIndex(page->FindItem(1), 0), 70);
    EXPECT_EQ(page->ImageIndex(page->FindItem(2), 0), -1);
    EXPECT_EQ(page->ImageIndex(page->FindItem(100001), 0), -1);
    // Sorting changes the page's one order, and that order is then written for each of the four
    // windows.
    page->SortByNameAct->trigger();
    page->SetActive(page->FindItem(3));
    auto out = TMapCfgStorage::Create();
    page->Save(out);
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(out->ReadLongintArray(Section, QStringLiteral("Order%1").arg(w), {}),
                  (TIntegerDynArray{100001, 4, 3, 2, 1}))
            << w;
    EXPECT_EQ(out->ReadInteger(Section, QStringLiteral("Active"), 0), 3);
    // Groups cannot be active.
    page->SetActive(page->FindItem(100001));
    // The attempt to activate the group is ignored and does not clear the choice, so item 3 stays
    // active.
    EXPECT_EQ(page->Active(), 3);
}

// Dropping the selected items 2 and 4 of the siblings 1..5.
struct DropCase
{
    const char* Name;
    int32_t Target;
    // On means dropped onto the target itself, where the page chooses the side; Above and Below
    // name the side outright.
    TDrawIdentDrop Place;
    QList<int32_t> Order;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.Name; }

class DrawIdentDrop : public DrawIdentTree, public testing::WithParamInterface<DropCase>
{
};

TEST_P(DrawIdentDrop, MovesTheSelectionKeepingItsOrder)
{
    const DropCase& c = GetParam();
    TCfgDrawIdentTreeFrm* page =
        MakePage<TCfgDrawIdentTreeFrm, ICfgDrawIdentTreeFrame>(&Owner, [](ICfgDrawIdentTreeFrame& F) {
            F.SetItems({QStringLiteral("1=A"), QStringLiteral("2=B"), QStringLiteral("3=C"), QStringLiteral("4=D"),
                        QStringLiteral("5=E")});
            F.SetOrderEnabled(true);
        });
    page->Load(TMapCfgStorage::Create());
    // Selected in the order 4, 2, yet every expected result has 2 before 4: the moved items keep
    // the order they have in the tree, not the order of selecting.
    page->SelectItems({page->FindItem(4), page->FindItem(2)});
    page->DropSelected(page->FindItem(c.Target), c.Place);
    EXPECT_EQ(page->TreeOrder(), c.Order);
    EXPECT_TRUE(page->OrderChg->Changed());
}

// Taking 2 and 4 out leaves 1, 3, 5, and the pair goes in beside the target, so Above 3 gives 1,
// 2, 4, 3, 5. With On the direction decides: item 1 lies above the selection and the pair lands
// before it, item 5 lies below and the pair lands after it.
INSTANTIATE_TEST_SUITE_P(Places, DrawIdentDrop,
                         testing::Values(DropCase{"OnAboveGoesBefore", 1, TDrawIdentDrop::On, {2, 4, 1, 3, 5}},
                                         DropCase{"OnBelowGoesAfter", 5, TDrawIdentDrop::On, {1, 3, 5, 2, 4}},
                                         DropCase{"Above", 3, TDrawIdentDrop::Above, {1, 2, 4, 3, 5}},
                                         DropCase{"Below", 3, TDrawIdentDrop::Below, {1, 3, 2, 4, 5}}),
                         [](const testing::TestParamInfo<DropCase>& Info) { return std::string(Info.param.Name); });

TEST_F(DrawIdentTree, FilterCommandsSelectByLetter)
{
    TCfgDrawIdentTreeFrm* page = Make([](ICfgDrawIdentTreeFrame& F) {
        // Each definition line is letter=caption and makes one menu command.
        F.SetFilterDef({QStringLiteral("a=Silniční"), QStringLiteral("b=Pěší")});
        // Each line lists the letters of one item. Item 1 carries both, so both commands select
        // it.
        F.SetFilter({QStringLiteral("1=ab"), QStringLiteral("2=b"), QStringLiteral("3=a")});
    });
    page->Load(TMapCfgStorage::Create());
    ASSERT_EQ(page->FilterActs.size(), 2);
    // After the menu's first entry.
    const QList<QAction*> actions = page->TreeMnu->actions();
    EXPECT_EQ(actions.indexOf(page->FilterActs[0]), 1);
    EXPECT_EQ(actions.indexOf(page->FilterActs[1]), 2);
    EXPECT_EQ(page->FilterActs[0]->text(), QStringLiteral("Silniční"));
    page->SelectItems({page->FindItem(2)});
    page->FilterActs[0]->trigger();
    // Item 2 was selected before and lacks the letter a, so its absence shows that the command
    // replaces the selection and does not add to it.
    EXPECT_EQ(page->SelectedItems(), (QList<PVirtualNode>{page->FindItem(1), page->FindItem(3)}));
    page->FilterActs[1]->trigger();
    EXPECT_EQ(page->SelectedItems(), (QList<PVirtualNode>{page->FindItem(1), page->FindItem(2)}));
}

TEST_F(DrawIdentTree, AMissingGroupIsLogged)
{
    karbo::test::LogCapture log;
    TCfgDrawIdentTreeFrm* page = MakePage<TCfgDrawIdentTreeFrm,
                                          ICfgDrawIdentTreeFrame>(&Owner, [](ICfgDrawIdentTreeFrame& F) {
        // No line describes Vodstvo, so item 1 has no group to go under. Budovy is an ordinary
        // line with number 2, and it serves as the group of Dům because the path matches its name.
        F.SetItems({QStringLiteral("1=Vodstvo\\Potok"), QStringLiteral("2=Budovy"), QStringLiteral("3=Budovy\\Dům")});
    });
    EXPECT_EQ(log.Lines(mtErr), QStringList{QStringLiteral("TCfgDrawIdentTreeFrm.Activate missing groupe Vodstvo")});
    // The member of an existing group lies under it.
    const PVirtualNode house = page->FindItem(3);
    EXPECT_EQ(house->Parent, page->FindItem(2));
}

TEST_F(DrawIdentTree, OnlyTheOfferedPartsShowAndSave)
{
    TCfgDrawIdentTreeFrm* page = Make([](ICfgDrawIdentTreeFrame& F) { F.SetIdentEnabled(false); });
    // Unlike Load, Default marks the values as changed, so a save after it writes them.
    page->Default(TMapCfgStorage::Create());
    EXPECT_FALSE(page->IdentChk->Visible());
    EXPECT_FALSE(page->ChangeIdentAct->isVisible());
    EXPECT_FALSE(page->SortByNameAct->isVisible());
    EXPECT_TRUE(page->DrawChk->Changed());
    // With identification not offered, the toggle must do nothing at all, neither to the state nor
    // to the save.
    page->ToggleIdent(page->FindItem(1));
    EXPECT_EQ(Ident(page, 1), 0);
    EXPECT_EQ(Saved(page, "Ident"), QStringLiteral("absent"));
    EXPECT_NE(Saved(page, "Draw"), QStringLiteral("absent"));
    // Activation offers both again before the handler runs.
    page->Activate();
    EXPECT_TRUE(page->GetDrawEnabled());
    EXPECT_FALSE(page->GetIdentEnabled());
}

// ---- the resolution --------------------------------------------------------------------------

class Resolution : public testing::Test
{
protected:
    Resolution()
    {
        Owner.resize(600, 450);
        Page = MakePage<TCfgResolution, ICfgFrame>(&Owner, [](ICfgFrame&) {});
        // Shown so that the page has its size and the paint area holds a preview, which the tests
        // below compare.
        Owner.show();
    }
    QString Saved()
    {
        auto out = TMapCfgStorage::Create();
        Page->Save(out);
        return out->ReadString(Section, QStringLiteral("Value"), QStringLiteral("absent"));
    }
    void Mouse(QEvent::Type Type, int X, Qt::MouseButtons Buttons)
    {
        // Only the horizontal position differs between events, since dragging up or down is not
        // tested.
        const QPointF p(X, 10);
        // For a move Qt reports no button as the cause and gives the held ones separately, so
        // Buttons alone tells the page whether a drag is going on.
        QMouseEvent e(Type, p, Page->Paint->mapToGlobal(p), Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Buttons, Qt::NoModifier);
        // Delivered at once and without the event queue, so a test can check the value right after
        // the call.
        QCoreApplication::sendEvent(Page->Paint, &e);
    }
    QWidget Owner;
    TCfgResolution* Page = nullptr;
};

TEST_F(Resolution, LoadsDefaultsAndSavesOnlyWhenMarked)
{
    // The stored text has a decimal comma. It is read as 120 and is later written back as plain
    // 120.
    Page->Load(Storage({{"Value", "120,0"}}));
    EXPECT_EQ(Page->ResolutionEdi->value(), 120);
    EXPECT_FALSE(Page->ResolutionChg->Changed());
    EXPECT_TRUE(Page->ResolutionChg->Equivalent());
    EXPECT_EQ(Saved(), QStringLiteral("absent"));
    Page->Select();
    EXPECT_EQ(Saved(), QStringLiteral("120"));

    Page->Load(TMapCfgStorage::Create());
    // An empty storage shows the default 96 but leaves it unmarked and not equivalent, so a plain
    // save writes nothing. Default below shows the same number and marks it.
    EXPECT_EQ(Page->ResolutionEdi->value(), 96);
    EXPECT_FALSE(Page->ResolutionChg->Equivalent());
    EXPECT_EQ(Saved(), QStringLiteral("absent"));
    Page->Default(TMapCfgStorage::Create());
    EXPECT_TRUE(Page->ResolutionChg->Changed());
    EXPECT_EQ(Saved(), QStringLiteral("96"));

    Page->Load(TMapCfgStorage::Create());
    // Changing the number is enough to mark it; no separate selection is needed.
    Page->ResolutionEdi->setValue(110);
    EXPECT_TRUE(Page->ResolutionChg->Changed());
    EXPECT_EQ(Saved(), QStringLiteral("110"));
}

TEST_F(Resolution, ValuesOutsideTheRangeDisableTheMarkerAndKeepThePreview)
{
    Page->Load(TMapCfgStorage::Create());
    // A copy of the image, which keeps its content even when the page draws a new preview.
    const QImage before = Page->Paint->Preview;
    ASSERT_FALSE(before.isNull());
    // Both values can be entered in the box although the page does not accept them; 9 is one below
    // the lowest accepted value, checked at the end of the test.
    for (int value : {9, 501}) {
        Page->ResolutionEdi->setValue(value);
        EXPECT_FALSE(Page->ResolutionChg->Enabled()) << value;
        EXPECT_EQ(Page->Paint->Preview, before) << value;
        EXPECT_EQ(Saved(), QStringLiteral("absent")) << value;
        QWidget* focus = nullptr;
        QString msg;
        // Validate also hands back the widget to focus, which the dialog needs in order to lead
        // the user to the wrong field.
        EXPECT_FALSE(Page->Validate(focus, msg)) << value;
        EXPECT_EQ(focus, Page->ResolutionEdi);
    }
    Page->ResolutionEdi->setValue(10);
    EXPECT_TRUE(Page->ResolutionChg->Enabled());
    EXPECT_NE(Page->Paint->Preview, before);
}

TEST_F(Resolution, DraggingFiftyPixelsAddsTenDotsPerInch)
{
    Page->Load(TMapCfgStorage::Create());
    Mouse(QEvent::MouseButtonPress, 100, Qt::LeftButton);
    // Five pixels make one step, so the 3 pixels here change nothing yet but have to be
    // remembered.
    Mouse(QEvent::MouseMove, 103, Qt::LeftButton);
    EXPECT_EQ(Page->ResolutionEdi->value(), 96);
    // Fractions add up: 3 + 4 pixels make one step, 2 left over.
    Mouse(QEvent::MouseMove, 107, Qt::LeftButton);
    EXPECT_EQ(Page->ResolutionEdi->value(), 97);
    // From 107 to 150 are 43 pixels, and with the 2 left over that is 45, or 9 steps: 97 + 9 =
    // 106. Dropping the remainder would give 8 steps and 105.
    Mouse(QEvent::MouseMove, 150, Qt::LeftButton);
    EXPECT_EQ(Page->ResolutionEdi->value(), 106);
    Mouse(QEvent::MouseButtonRelease, 150, Qt::NoButton);
    // Without a button nothing changes; leftwards decreases.
    Mouse(QEvent::MouseMove, 250, Qt::NoButton);
    EXPECT_EQ(Page->ResolutionEdi->value(), 106);
    Mouse(QEvent::MouseButtonPress, 100, Qt::LeftButton);
    // Fifty pixels to the left are ten steps down, from 106 back to 96. The number equals the
    // default again, but the item stays marked.
    Mouse(QEvent::MouseMove, 50, Qt::LeftButton);
    EXPECT_EQ(Page->ResolutionEdi->value(), 96);
    EXPECT_TRUE(Page->ResolutionChg->Changed());
}

// Whether a pixel near (X, Y) is dark (a tick).
bool DarkNear(const QImage& Image, int X, int Y)
{
    // Looks one pixel to each side, since rounding may put a tick in the neighbouring column. The
    // row is not varied.
    for (int dx = -1; dx <= 1; ++dx)
        if (qGray(Image.pixel(X + dx, Y)) < 128)
            return true;
    return false;
}

TEST(ResolutionPreview, RulersAreDrawnForTheResolution)
{
    const QSize size(490, 90);
    for (const double dpi : {96.0, 192.0}) {
        const QImage image = TCfgResolution::RenderPreview(size, dpi);
        ASSERT_EQ(image.size(), size);
        // The corner and the left edge between the rulers keep the button colour, so the preview
        // blends into its surroundings there.
        EXPECT_EQ(image.pixel(1, 1), QApplication::palette().color(QPalette::Button).rgba()) << dpi;
        EXPECT_EQ(image.pixel(2, 45), QApplication::palette().color(QPalette::Button).rgba()) << dpi;
        const int right = size.width() - 5;
        // The millimetre ruler: ticks at the band's right end and every
        // centimetre leftwards, none half-way between two 5 mm ticks.
        const double cm = dpi / 2.54;
        // At 96 dpi a centimetre is 37.8 pixels, so with the right end at 485 the ticks are
        // expected near 447 and 409. A quarter of a centimetre gives 476, where no tick may reach
        // this row.
        EXPECT_TRUE(DarkNear(image, right, 15)) << dpi;
        EXPECT_TRUE(DarkNear(image, int(std::lround(right - cm)), 15)) << dpi;
        EXPECT_TRUE(DarkNear(image, int(std::lround(right - 2 * cm)), 15)) << dpi;
        EXPECT_FALSE(DarkNear(image, int(std::lround(right - cm / 4)), 15)) << dpi;
        // The points ruler: a tick every 36 points from the right end.
        const double half = dpi / 2;
        // Half an inch is 36 points, or 48 pixels at 96 dpi, so a tick stands near 437. A quarter
        // of an inch, at 461, must stay empty.
        EXPECT_TRUE(DarkNear(image, int(std::lround(right - half)), size.height() - 15)) << dpi;
        EXPECT_FALSE(DarkNear(image, int(std::lround(right - half / 2)), size.height() - 15)) << dpi;
    }
}

// ---- the attribute list ----------------------------------------------------------------------

// Pile-attribute services that store a display as a short text, and a
// dialog that records what it got and answers with preset values.
class TestPileAttrServices : public IPileAttrServices
{
public:
    void ReadPileAttrFromCfg(const IMapCfgStoragePtr& Cfg, const QString& Sect, const QString& Name,
                             TPileAttr& Attr, const TPileAttr& Default) override
    {
        const QStringList parts = Cfg->ReadString(Sect, Name, QString()).split(QLatin1Char(';'));
        // Starts from the default, so a missing or malformed text leaves the item with its own
        // default display.
        Attr = Default;
        if (parts.size() != 3)
            return;
        Attr.LineColor = TPaletteColor(parts[0].toInt());
        Attr.LineWidth = TMapSize{parts[1].toDouble(), muPoint};
        Attr.TextZoom = parts[2].toFloat();
    }
    void WritePileAttrToCfg(const IMapCfgStoragePtr& Cfg, const QString& Sect, const QString& Name,
                            const TPileAttr& Attr) override
    {
        // Writes the three parts in the order they are read above: line colour, line width in
        // points and text zoom.
        Cfg->WriteString(Sect, Name,
                         QStringLiteral("%1;%2;%3").arg(Attr.LineColor).arg(Attr.LineWidth.Size).arg(Attr.TextZoom));
    }
    bool ExecutePileAttrDlg(const QString& Description, TPileAttr& Attr, TXPileAttr& XAttr, const TPalette&,
                            const TPileTypes& Types, const TPileAttr&) override
    {
        // What came in is recorded before the answer is looked at, so a cancelled call can be
        // checked too.
        GotDescription = Description;
        GotAttr = Attr;
        GotFlags = XAttr;
        GotTypes = Types;
        if (!Answer)
            return false;
        Attr = AnswerAttr;
        XAttr = AnswerFlags;
        return true;
    }
    QString GotDescription;
    TPileAttr GotAttr;
    TXPileAttr GotFlags{};
    TPileTypes GotTypes;
    bool Answer = true;
    TPileAttr AnswerAttr;
    // Tells which fields of AnswerAttr are meant to be applied; a field without its flag must be
    // ignored by the page.
    TXPileAttr AnswerFlags{};
};

class AttrList : public testing::Test
{
protected:
    void SetUp() override
    {
        Services = std::make_shared<TestPileAttrServices>();
        // A global that the page uses for its styles, set before a page is made. The test keeps
        // its own typed pointer to reach the recorded values.
        PileAttrServices = Services;
    }
    void TearDown() override { PileAttrServices.reset(); }
    // Items 5 and 7 in the group 100000 "Komunikace", item 250000 another group.
    TCfgAttrListFrm* Make()
    {
        return MakePage<TCfgAttrListFrm, ICfgAttrListFrame>(&Owner, [](ICfgAttrListFrame& F) {
            F.SetTypes(TPileTypes{ptDraw, ptText});
            // The lines are mixed on purpose: item 7 comes before its group and item 5 after it,
            // so the tree may not depend on their order.
            F.SetItems({QStringLiteral("7=Komunikace\\Chodník"), QStringLiteral("100000=Komunikace"),
                        QStringLiteral("5=Komunikace\\Silnice"), QStringLiteral("1234567=Ostatní\\Velké")});
            // Each item's default line colour is its number.
            F.SetOnDefault([](int32_t Number, TPileAttr& Attr) { Attr.LineColor = TPaletteColor(Number % 1000); });
        });
    }
    std::shared_ptr<TestPileAttrServices> Services;
    QWidget Owner;
};

TEST_F(AttrList, BuildsGroupsAndItemsWithTheirTexts)
{
    // In the order checked next, 0 is the group made up for Ostatní, followed by its member
    // 1234567; then comes 100000 with 5 and 7.
    TCfgAttrListFrm* page = Make();
    // Groups first, then by number; "Ostatní" is named by no line.
    EXPECT_EQ(page->TreeOrder(), (QList<int32_t>{0, 1234567, 100000, 5, 7}));
    const PVirtualNode group = page->FindItem(100000);
    EXPECT_EQ(page->Node(group)->Kind, 0);
    // Groups are disabled nodes of kind 0: they carry no style of their own and give no mark
    // image.
    EXPECT_TRUE(group->Disabled);
    EXPECT_EQ(page->ItemText(group), QStringLiteral("Komunikace"));
    EXPECT_EQ(page->ItemText(page->FindItem(5)), QStringLiteral("5 Silnice"));
    // Item 5 shows its number in front of the name, but an item with a number as large as this one
    // shows the name alone.
    EXPECT_EQ(page->ItemText(page->FindItem(1234567)), QStringLiteral("Velké"));
    EXPECT_EQ(TCfgAttrListFrm::GroupedNumber(100000), QStringLiteral("100 000"));
    EXPECT_EQ(TCfgAttrListFrm::GroupedNumber(1234567), QStringLiteral("1 234 567"));
    EXPECT_EQ(TCfgAttrListFrm::GroupedNumber(999), QStringLiteral("999"));
    EXPECT_EQ(TCfgAttrListFrm::GroupedNumber(5), QStringLiteral("5"));
}

TEST_F(AttrList, StylesLoadWithTheItemsDefaultsAndShowTheirMarks)
{
    TCfgAttrListFrm* page = Make();
    page->Load(Storage({{"Style7", "42;0.5;2"}}));
    const TAttrListNode* stored = page->Node(page->FindItem(7));
    EXPECT_TRUE(stored->Stored);
    EXPECT_EQ(stored->Attr.LineColor, 42);
    EXPECT_FLOAT_EQ(stored->Attr.TextZoom, 2);
    const TAttrListNode* plain = page->Node(page->FindItem(5));
    EXPECT_FALSE(plain->Stored);
    // No Style5 is stored, so the item takes the colour that the default handler gives it, 5 %
    // 1000.
    EXPECT_EQ(plain->Attr.LineColor, 5);
    // The images are 82 for a stored style, 83 for one that is not stored, 81 for a marked item
    // whatever is stored, and -1 for a group.
    EXPECT_EQ(page->MarkImage(page->FindItem(7)), 82);
    EXPECT_EQ(page->MarkImage(page->FindItem(5)), 83);
    EXPECT_EQ(page->MarkImage(page->FindItem(100000)), -1);
    page->ToggleMark(page->FindItem(5));
    EXPECT_EQ(page->MarkImage(page->FindItem(5)), 81);

    // Only marked items are written.
    auto out = TMapCfgStorage::Create();
    page->Save(out);
    // Colour 5 comes from the default handler, and the width and zoom it leaves alone stay at 0.
    EXPECT_EQ(out->ReadString(Section, QStringLiteral("Style5"), QString()), QStringLiteral("5;0;0"));
    EXPECT_FALSE(out->KeyExists(Section, QStringLiteral("Style7")));
    // Default keeps the stored flags.
    page->Default(TMapCfgStorage::Create());
    EXPECT_TRUE(page->Node(page->FindItem(7))->Stored);
    // The colour goes from the stored 42 back to the item's default 7, although the item still
    // counts as stored.
    EXPECT_EQ(page->Node(page->FindItem(7))->Attr.LineColor, 7);
    page->Select();
    EXPECT_EQ(page->MarkImage(page->FindItem(7)), 81);
}

TEST_F(AttrList, EditingChangesOnlyTheFlaggedFieldsOfEverySelectedItem)
{
    TCfgAttrListFrm* page = Make();
    page->Load(Storage({{"Style5", "42;0.5;1"}, {"Style7", "42;0.7;3"}}));
    // The group is selected along with the items to show that it does not disturb the comparison
    // of their fields.
    page->SelectItems({page->FindItem(5), page->FindItem(7), page->FindItem(100000)});
    Services->AnswerAttr.TextZoom = 4;
    Services->AnswerAttr.LineColor = 99;
    // The answer sets both zoom and colour, but just the zoom is flagged, so colour 99 must not
    // reach the items.
    Services->AnswerFlags[pafTextZoom] = true;
    page->EditAct->trigger();
    EXPECT_EQ(Services->GotDescription, QStringLiteral("Vrstvy\\Test"));
    EXPECT_EQ(Services->GotAttr.LineColor, 42);
    // A flag passed in means that the selected items agree in that field. Both have colour 42; the
    // widths 0.5 and 0.7 and the zooms 1 and 3 differ, so those two are off.
    EXPECT_TRUE(Services->GotFlags[pafLineColor]);
    EXPECT_FALSE(Services->GotFlags[pafLineWidth]);
    EXPECT_FALSE(Services->GotFlags[pafTextZoom]);
    EXPECT_TRUE(Services->GotFlags[pafFillingStyle]);
    EXPECT_EQ(Services->GotTypes, (TPileTypes{ptDraw, ptText}));
    for (int32_t n : {5, 7}) {
        const TAttrListNode* d = page->Node(page->FindItem(n));
        EXPECT_FLOAT_EQ(d->Attr.TextZoom, 4) << n;
        EXPECT_EQ(d->Attr.LineColor, 42) << n;
        EXPECT_TRUE(d->Marked) << n;
    }
    // Item 7 keeps its own width, so the items did not simply receive one common display.
    EXPECT_DOUBLE_EQ(page->Node(page->FindItem(7))->Attr.LineWidth.Size, 0.7);
    // Cancelled: nothing changes.
    Services->Answer = false;
    // Flags the colour as well, so if a cancelled dialog were applied after all, item 5 would turn
    // to 99.
    Services->AnswerFlags[pafLineColor] = true;
    page->EditAct->trigger();
    EXPECT_EQ(page->Node(page->FindItem(5))->Attr.LineColor, 42);
    EXPECT_EQ(page->EditAct->toolTip(), QStringLiteral("Editovat atributy všech vybraných  položek"));
}

} // namespace

} // namespace cfgpagestest
