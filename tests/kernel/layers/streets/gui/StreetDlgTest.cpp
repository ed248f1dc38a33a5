// The street browser offscreen over the network's real street, section and
// crossing tables and the user's real in-memory selections: check marks by
// street number, the count dropped while only the selection is shown, the
// additions from selected sections and crossings, the rights, the record and
// document buttons, the choice of a street, and the jump from a street's
// section or crossing to the map while choosing.
#include "StreetNetWorld.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/layers/streets/gui/CrossingStreetDlg.h"
#include "kernel/layers/streets/gui/StreetDlg.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <ostream>

namespace streetdlgtest {

namespace {

// Name of the selection table that PreselectStreets fills. The check marks expected by the tests
// appear only if the browser reads this same table.
const QString SelStreet = QStringLiteral("<Street42>");
const QString SelLap = QStringLiteral("<StreetLap42>");
const QString SelCrossing = QStringLiteral("<Crossing42>");

class StreetDlgTest : public StreetNetWorld
{
protected:
    // The row helpers find a row by the column named in KeyField, so Focus(f, 6) means street
    // number 6 and not the sixth row. StreetDlgJump switches it for a moment while it works on a
    // list of sections.
    StreetDlgTest() { KeyField = QStringLiteral("StreetNumber"); }

    // Registers what to do with the dialog once it is up and returns at once, so it has to come
    // before Execute. Locals captured by reference in the body must live until Execute has
    // returned.
    static void WhileOpen(const std::function<void(TStreetDlg&)>& Body)
    {
        // Body is copied into the handler. The std::function built from the caller's lambda is a
        // temporary that is gone when WhileOpen returns, before the dialog opens, so a reference
        // to it would dangle.
        karbo::test::WhileModal<TStreetDlg>([Body](TStreetDlg& f) {
            f.resize(900, 700);
            // Delivers the pending resize and layout events, so that the body reads rows laid out
            // for the new size.
            QApplication::processEvents();
            Body(f);
        });
    }
    // The selection is keyed by StreetNumber here. The call Preselect with a bare list, used
    // further down, selects sections instead.
    void PreselectStreets(const QList<int>& Streets)
    {
        Preselect(SelStreet, StreetTableName, QStringLiteral("StreetNumber"), Streets);
    }
};

} // namespace

// Starts from {5}, ticks 3 and unticks 5, which gives {3, 5} and then {3}. The selection is
// compared in ascending order, whatever the order of the clicks.
TEST_F(StreetDlgTest, ChecksFollowTheSelectionByStreetNumber)
{
    PreselectStreets({5});
    WhileOpen([&](TStreetDlg& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Seznam ulic"));
        EXPECT_EQ(f.IdaBrowser->Wizards().size(), 13);
        // The column positions are asked of the form and then checked by column name, so moving a
        // column does not break this, while adding or removing one changes the count of 13 above.
        EXPECT_EQ(f.IdaBrowser->Wizards()[MarkColumn(f)].Name, QStringLiteral("Select"));
        EXPECT_EQ(f.IdaBrowser->Wizards()[f.DocumentsColumn()].Name, QStringLiteral("Documents"));
        EXPECT_EQ(f.SelectBtn->toolTip(), QStringLiteral("Zobrazovat jen vybrané úseky"));
        EXPECT_EQ(CheckedRows(f), (QList<int>{5}));
        ClickBox(f, 3, true);
        EXPECT_EQ(SelectedStreets(), (QList<int>{3, 5}));
        ClickBox(f, 5, false);
        EXPECT_EQ(SelectedStreets(), (QList<int>{3}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{3}));
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 1  "));
    });
    // The body registered above runs inside this call. What follows sees the state after the
    // dialog has closed.
    TStreetDlg::Execute();
    EXPECT_EQ(Texts(), QStringList());
    // The streets themselves are never touched.
    EXPECT_EQ(NetStn->Streets->RecordCount(), StreetCount);
}

// The switch is triggered twice: the first time turns counting off and empties panel 0, the second
// time has to start it again.
TEST_F(StreetDlgTest, WhileOnlyTheSelectionIsShownNothingIsCounted)
{
    PreselectStreets({4, 9});
    WhileOpen([&](TStreetDlg& f) {
        EXPECT_GT(f.RecordCounterId(), 0);
        f.SelectBtn->trigger();
        // A failed ASSERT leaves only the lambda, not the test, so Execute and anything after it
        // still run.
        ASSERT_TRUE(f.SelectBtn->isChecked());
        EXPECT_EQ(RowLaps(f), (QList<int>{4, 9}));
        EXPECT_EQ(f.RecordCounterId(), 0);
        EXPECT_EQ(Panel(f, 0), QString());
        // The panel stays empty while time passes.
        QApplication::processEvents();
        EXPECT_EQ(Panel(f, 0), QString());
        f.SelectBtn->trigger();
        EXPECT_GT(f.RecordCounterId(), 0);
        // The count arrives some time after the switch, so the panel is polled. Only the digits
        // 100 are looked for, which leaves the wording around them free.
        EXPECT_TRUE(karbo::test::WaitFor([&] { return Panel(f, 0).contains(QStringLiteral("100")); }))
            << Panel(f, 0).toStdString();
    });
    TStreetDlg::Execute();
}

// ---- additions from sections and crossings ---------------------------------------------------

struct ByCase
{
    const char* Name;
    // Chooses the route: the crossing menu item and picker when true, the section item and picker
    // when false.
    bool ByCrossing;
    // The picker's answer: a section's first crossing or a crossing; 0 cancels.
    int Pick;
    // Sections already selected before the form opens. When the picker is confirmed they are
    // expected to supply the streets in place of the single picked section.
    QList<int> Laps;
    QList<int> Crossings;
    QList<int> Before;
    // The complete street selection afterwards in ascending order, including the streets from
    // Before.
    QList<int> Expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct. It has to stay in the namespace of ByCase.
void PrintTo(const ByCase& c, std::ostream* os) { *os << c.Name; }

class StreetDlgBy : public StreetDlgTest, public testing::WithParamInterface<ByCase>
{
};

// Fills up to three selections, sets the picker's answer and triggers one addition. The marks are
// compared while the form is open, the stored selection once it has closed.
TEST_P(StreetDlgBy, AddsEachStreetOnce)
{
    const ByCase& c = GetParam();
    PreselectStreets(c.Before);
    Preselect(c.Laps);
    Preselect(SelCrossing, CrossingTableName, QStringLiteral("CrossingNumber"), c.Crossings);
    // A section is named by its two crossings, so Pick 120 becomes the pair 120 and 121. The
    // picker that the case does not use gets the empty answer, so taking the wrong route cannot
    // bring in the picked street.
    NetStn->PickLap = !c.ByCrossing && c.Pick ? TStreetLap{c.Pick, c.Pick + 1} : TStreetLap{};
    NetStn->PickCrossing = c.ByCrossing ? c.Pick : 0;
    WhileOpen([&](TStreetDlg& f) {
        QAction* item = c.ByCrossing ? f.SelectCrossingMnu : f.SelectLapMnu;
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        // Looks only at the rows the browser shows. Streets outside them are covered by comparing
        // the whole selection after Execute.
        for (int street : RowLaps(f))
            EXPECT_EQ(CheckedRows(f).contains(street), c.Expected.contains(street)) << "row " << street;
    });
    TStreetDlg::Execute();
    EXPECT_EQ(SelectedStreets(), c.Expected);
    EXPECT_EQ(Texts(), QStringList());
}

// Sections 51 and 101 lie in streets 2 and 3, so with street 2 already selected the result is {2,
// 3}; the picked section 1 adds nothing, because a selection exists. Cancelling adds nothing
// either, even though section 1 is selected. Crossings 60 and 70 both lead to street 2 and 101
// leads to street 3, which again gives {2, 3} without a repeat.
INSTANTIATE_TEST_SUITE_P(
    Pickers, StreetDlgBy,
    testing::Values(ByCase{"SelectedLapsOnce", false, 1, {1, 2, 51, 52}, {}, {}, {1, 2}},
                    ByCase{"SelectedLapsBesideSelectedStreet", false, 1, {51, 101}, {}, {2}, {2, 3}},
                    ByCase{"OneConfirmedLap", false, 120, {}, {}, {7}, {3, 7}},
                    ByCase{"LapPickCancelled", false, 0, {1}, {}, {7}, {7}},
                    ByCase{"CrossingsMainStreetOnly", true, 51, {}, {51}, {}, {2}},
                    ByCase{"CrossingsSelectedMainAddsNothing", true, 51, {}, {51, 52}, {2}, {2}},
                    ByCase{"TwoCrossingsOneStreet", true, 51, {}, {60, 70, 101}, {}, {2, 3}},
                    ByCase{"OneConfirmedCrossing", true, 101, {}, {}, {}, {3}},
                    ByCase{"CrossingPickCancelled", true, 0, {}, {51}, {}, {}}));

struct OfferCase
{
    const char* Name;
    const char* Filter;
    // The number of open browsers the station reports. At 2 both additions are expected to be
    // disabled.
    int BrowserCount;
    bool Enabled;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.Name; }

class StreetDlgOffer : public StreetDlgTest, public testing::WithParamInterface<OfferCase>
{
};

TEST_P(StreetDlgOffer, EnablesTheAdditions)
{
    const OfferCase& c = GetParam();
    Stn().Count = c.BrowserCount;
    // The filter is stored before the form opens, because the form takes it over while opening. An
    // empty text stores nothing.
    if (*c.Filter)
        StoreFilter(QStringLiteral("Browser\\Street"), QString::fromUtf8(c.Filter));
    WhileOpen([&](TStreetDlg& f) {
        EXPECT_EQ(f.SelectLapMnu->isEnabled(), c.Enabled);
        EXPECT_EQ(f.SelectCrossingMnu->isEnabled(), c.Enabled);
        // No additions by district or cadastre here.
        QStringList items;
        // A separator is an action too and has an empty text. It accounts for the empty string in
        // the expected list, which also fixes the order of the items.
        for (QAction* a : f.SelectMnu->actions())
            items << a->text();
        EXPECT_EQ(items, (QStringList{QStringLiteral("Vybrat vše"), QStringLiteral("Invertovat výběr"),
                                      QStringLiteral("Vyprázdnit výběr"), QString(),
                                      QStringLiteral("Vybrat podle úseků"), QStringLiteral("Vybrat podle křižovatek")}));
    });
    TStreetDlg::Execute();
}

// Each of the last two cases changes one condition of the first: a filter alone or a second
// browser alone is enough to disable both additions.
INSTANTIATE_TEST_SUITE_P(States, StreetDlgOffer,
                         testing::Values(OfferCase{"Free", "", 1, true},
                                         OfferCase{"Filtered", "StreetNumber<10", 1, false},
                                         OfferCase{"SecondBrowser", "", 2, false}));

// ---- rights, buttons, choice ---------------------------------------------------------------------

struct RightsCase
{
    const char* Name;
    // Replaces the whole list of granted rights, so a right that is not named here is missing
    // during the case.
    QStringList Granted;
    bool Show;
    bool Edit;
    // What a double click opens: 0 view, 1 edit.
    int DoubleClick;
};
void PrintTo(const RightsCase& c, std::ostream* os) { *os << c.Name; }

class StreetDlgRights : public StreetDlgTest, public testing::WithParamInterface<RightsCase>
{
};

TEST_P(StreetDlgRights, ShowTheButtonsAndChooseWhatADoubleClickOpens)
{
    const RightsCase& c = GetParam();
    Rights().Granted = c.Granted;
    WhileOpen([&](TStreetDlg& f) {
        Focus(f, 2);
        EXPECT_EQ(f.ShowBtn->isVisible(), c.Show);
        EXPECT_EQ(f.EditBtn->isVisible(), c.Edit);
        EXPECT_EQ(f.ShowBtn->isEnabled(), c.Show);
        EXPECT_EQ(f.EditBtn->isEnabled(), c.Edit);
        // Passes the index of street 2 straight to the browser, so no mouse position or scrolling
        // is involved.
        f.IdaBrowser->doubleClicked(f.IdaBrowser->IndexOf(Node(f, 2), 1));
    });
    TStreetDlg::Execute();
    // Comparing the whole list also proves that the double click opened one record only. The
    // second value is true for editing and false for viewing.
    EXPECT_EQ(NetStn->StreetsEdited, (QList<std::pair<int32_t, bool>>{{2, c.DoubleClick == 1}}));
}

// The last case grants the rights for sections only. They do not carry over to streets, so both
// buttons stay hidden.
INSTANTIATE_TEST_SUITE_P(
    Users, StreetDlgRights,
    testing::Values(RightsCase{"All", {QStringLiteral("Tools\\Stn\\ShowStreet"), QStringLiteral("Tools\\Stn\\EditStreet")},
                               true, true, 1},
                    RightsCase{"NoEdit", {QStringLiteral("Tools\\Stn\\ShowStreet")}, true, false, 0},
                    RightsCase{"LapRightsOnly", {ShowRight, EditRight}, false, false, 0}));

TEST_F(StreetDlgTest, ButtonsActOnTheFocusedStreet)
{
    // Appends to the rights the fixture has already granted, unlike the rights cases above, which
    // replace them.
    Rights().Granted << QStringLiteral("Tools\\Stn\\ShowStreet") << QStringLiteral("Tools\\Stn\\EditStreet");
    // The street's documents are counted by the identifier's Specif and Number.
    Docs->Counts[6] = 1;
    WhileOpen([&](TStreetDlg& f) {
        Focus(f, 6);
        EXPECT_TRUE(f.DocumentsShowBtn->isEnabled());
        f.ShowBtn->trigger();
        f.EditBtn->trigger();
        f.DocumentsShowBtn->trigger();
        f.DocumentsEditBtn->trigger();
    });
    TStreetDlg::Execute();
    EXPECT_EQ(NetStn->StreetsEdited, (QList<std::pair<int32_t, bool>>{{6, false}, {6, true}}));
    // The same street that was given a document count above: Specif 0 and Number 6 make up the key
    // 6.
    const TGrfIdt idt = TGrfIdt::Make(2, 2, 0, 6);
    EXPECT_EQ(Stn().Documents, (QList<std::pair<TGrfIdt, bool>>{{idt, false}, {idt, true}}));
}

// The record works both ways. Its street number 7 decides which row has the focus at opening, and
// after OK it holds the street confirmed, 9, with its name.
TEST_F(StreetDlgTest, SelectReturnsTheConfirmedStreet)
{
    TStreetRec rec;
    rec.StreetNumber = 7;
    Answer<TStreetDlg>([&](TStreetDlg& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vyhledat vybrané ulice"));
        EXPECT_EQ(RowLap(f, f.IdaBrowser->FocusedNode()), 7);
        EXPECT_TRUE(f.OkBtn->isVisible());
        EXPECT_FALSE(f.EditBtn->isVisible());
        Focus(f, 9);
        f.OkBtn->click();
    });
    EXPECT_TRUE(TStreetDlg::Select(rec));
    EXPECT_EQ(rec.StreetNumber, 9);
    EXPECT_EQ(rec.Name, QStringLiteral("Ulice 009"));
}

// ---- the street's sections and crossings -----------------------------------------------------------

TEST_F(StreetDlgTest, BrowsingListsTheStreetsSectionsAndCrossings)
{
    QStringList captions;
    // The next modal window is noted and closed once it is up.
    const auto closeNext = [&] {
        // The timer has to be set before the action is triggered. The trigger does not return
        // while the list is open, so the zero-delay callback runs in the event loop of that list
        // and closes it.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            // Without a modal window an empty caption is noted, so the comparison at the end fails
            // instead of the callback using a null pointer.
            captions << (w ? w->windowTitle() : QString());
            if (w)
                w->close();
        });
    };
    WhileOpen([&](TStreetDlg& f) {
        Focus(f, 3);
        closeNext();
        f.tbxListLaps->trigger();
        closeNext();
        f.TBXListCrossing->trigger();
        EXPECT_TRUE(f.isVisible());
    });
    TStreetDlg::Execute();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Seznam uličních úseků ulice: Třetí"),
                                     QStringLiteral("Křižovatky ulice : Třetí")}));
    // Closing a list without choosing anything leaves the map alone.
    EXPECT_EQ(ShownOnMap->Objects.size(), 0);
}

enum TJump { jpLap, jpCrossing };

struct JumpCase
{
    const char* Name;
    TJump Jump;
    // Whether the picked section or crossing has an object to show on the map. Without one a
    // warning is expected and the browser stays open.
    bool WithObject;
    const char* Warning;
};
void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.Name; }

class StreetDlgJump : public StreetDlgTest, public testing::WithParamInterface<JumpCase>
{
};

// Three windows' worth of steps in one call: Select opens the browser, the browser opens the list,
// and the pick in the list goes to the map. The browser has to be hidden before the map shows the
// object.
TEST_P(StreetDlgJump, ChoosingShowsThePickOnTheMapAndCloses)
{
    const JumpCase& c = GetParam();
    std::shared_ptr<IGrfObject> object;
    if (c.WithObject && c.Jump == jpLap) {
        object = NewMapObject<TObjPoint>();
        NetStn->LapObjects[102] = object;
    } else if (c.WithObject) {
        object = PointOf(102, 10, 20);
    }
    // Both flags start at the opposite of what a successful jump gives for the first and a failed
    // jump for the second, so a callback that never runs is noticed.
    bool visibleWhenShown = true;
    bool openAfter = false;
    TStreetRec rec;
    rec.StreetNumber = 3;
    AnswerNested<TStreetDlg, QDialog>(
        [&](TStreetDlg& f) {
            // Notes the visibility at the very moment the map is asked to show the object. A check
            // after the trigger could not tell which came first.
            ShownOnMap->OnLocalize = [&] { visibleWhenShown = f.isVisible(); };
            Focus(f, 3);
            (c.Jump == jpLap ? f.tbxListLaps : f.TBXListCrossing)->trigger();
            openAfter = f.isVisible();
        },
        [&](QDialog& d) {
            // The street's second section or crossing: 102 either way.
            if (auto* laps = dynamic_cast<TStreetLapStreetDlg*>(&d)) {
                // Its rows are sections, found by their first crossing.
                KeyField = QStringLiteral("Crossing1");
                Focus(*laps, 102);
                KeyField = QStringLiteral("StreetNumber");
                laps->OkBtn->click();
            } else if (auto* crossings = dynamic_cast<TCrossingStreetDlg*>(&d)) {
                // List rows count from zero, so row 1 is the second crossing of the street.
                crossings->KrizList->setCurrentRow(1);
                crossings->OkBtn->click();
            }
        });
    // A jump to the map does not confirm a street, so Select reports false whether or not there
    // was an object.
    EXPECT_FALSE(TStreetDlg::Select(rec));
    EXPECT_EQ(Runs, 2);
    if (c.WithObject) {
        EXPECT_EQ(ShownOnMap->Objects, (QList<std::shared_ptr<IGrfObject>>{object}));
        EXPECT_FALSE(visibleWhenShown);
        EXPECT_FALSE(openAfter);
        EXPECT_EQ(Texts(), QStringList());
    } else {
        EXPECT_EQ(ShownOnMap->Objects.size(), 0);
        EXPECT_TRUE(openAfter);
        EXPECT_EQ(Texts(), QStringList{QString::fromUtf8(c.Warning)});
    }
}

// An empty warning stands for the cases with an object, where no message at all is expected.
INSTANTIATE_TEST_SUITE_P(Picks, StreetDlgJump,
                         testing::Values(JumpCase{"Lap", jpLap, true, ""},
                                         JumpCase{"LapWithoutObject", jpLap, false,
                                                  "Grafický objekt úseku nebyl nalezen!"},
                                         JumpCase{"Crossing", jpCrossing, true, ""},
                                         JumpCase{"CrossingWithoutObject", jpCrossing, false,
                                                  "Grafický objekt křižovatky nebyl nalezen!"}));

// Both entry points are tried, choosing and browsing. The handler fails the test if a window
// appears, and Runs at 0 confirms that it was never called.
TEST_F(StreetDlgTest, NothingOpensWithoutTheGraphicFileLayer)
{
    LapLayers->Grf.reset();
    TStreetRec rec;
    Answer<TStreetDlg>([&](TStreetDlg&) { ADD_FAILURE() << "the browser opened"; });
    EXPECT_FALSE(TStreetDlg::Select(rec));
    TStreetDlg::Execute();
    EXPECT_EQ(Runs, 0);
}

} // namespace streetdlgtest
