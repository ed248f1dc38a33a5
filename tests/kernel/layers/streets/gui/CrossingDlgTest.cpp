// The crossing browser offscreen over the network's real crossing, street
// and section tables and the user's real in-memory selections: check marks
// by crossing number, the count dropped while only the selection is shown,
// the additions by district, cadastre, streets and sections, the rights and
// buttons, and the choice of a crossing.
#include "StreetNetWorld.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/layers/streets/gui/CrossingDlg.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <ostream>

namespace crossingdlgtest {

namespace {

// The marks live in selections stored under these names, which carry the number of the user.
// Preselect has to use the same names as the browser, or the rows would come up unchecked.
const QString SelStreet = QStringLiteral("<Street42>");
const QString SelCrossing = QStringLiteral("<Crossing42>");

class CrossingDlgTest : public StreetNetWorld
{
protected:
    // Set in the constructor, so it holds before SetUp and the test body run. With it the row
    // helpers such as RowLaps and CheckedRows give crossing numbers.
    CrossingDlgTest() { KeyField = QStringLiteral("CrossingNumber"); }

    // Only prepares Body; the test must call Execute afterwards to open the browser. The form gets
    // a fixed size and its pending events are handled first, so that clicks meet a finished
    // layout.
    static void WhileOpen(const std::function<void(TCrossingDlg&)>& Body)
    {
        karbo::test::WhileModal<TCrossingDlg>([Body](TCrossingDlg& f) {
            f.resize(900, 700);
            QApplication::processEvents();
            Body(f);
        });
    }
    // Turns a condition into the full ascending list of crossings from 1 to CrossingCount.
    // Comparing the selection with it finds surplus crossings as well as missing ones.
    static QList<int> CrossingsWhere(const std::function<bool(int)>& Pass)
    {
        QList<int> crossings;
        for (int i = 1; i <= CrossingCount; ++i)
            if (Pass(i))
                crossings << i;
        return crossings;
    }
};

} // namespace

TEST_F(CrossingDlgTest, ChecksFollowTheSelectionByCrossingNumber)
{
    Preselect(SelCrossing, CrossingTableName, QStringLiteral("CrossingNumber"), {5, 8});
    WhileOpen([&](TCrossingDlg& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Křižovatky uliční sítě"));
        EXPECT_EQ(f.IdaBrowser->Wizards().size(), 19);
        EXPECT_EQ(f.IdaBrowser->Wizards()[MarkColumn(f)].Name, QStringLiteral("Select"));
        EXPECT_EQ(f.SelectBtn->toolTip(), QStringLiteral("Zobrazit vybrané křižovatky"));
        EXPECT_FALSE(f.OkBtn->isVisible());
        EXPECT_EQ(CheckedRows(f), (QList<int>{5, 8}));
        ClickBox(f, 3, true);
        ClickBox(f, 8, false);
        // Starting from 5 and 8, checking 3 and unchecking 8 leaves 3 and 5. The stored selection
        // is read while the browser is still open, so each click has to be saved at once.
        EXPECT_EQ(SelectedCrossings(), (QList<int>{3, 5}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{3, 5}));
        // Only the selection: no background count, panel 0 empty.
        f.SelectBtn->trigger();
        EXPECT_EQ(RowLaps(f), (QList<int>{3, 5}));
        EXPECT_EQ(f.RecordCounterId(), 0);
        EXPECT_EQ(Panel(f, 0), QString());
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 2  "));
    });
    TCrossingDlg::Execute();
    EXPECT_EQ(Texts(), QStringList());
    // Unchecking a crossing and narrowing the view to the selection must not remove anything from
    // the table itself.
    EXPECT_EQ(NetStn->Crossings->RecordCount(), CrossingCount);
}

// ---- additions -------------------------------------------------------------------------------------

enum TBy { byDistrict, byCadaster, byStreet, byLap };

struct ByCase
{
    const char* Name;
    // Decides which menu item is triggered and which picker gets an answer.
    TBy By;
    // The picker's answer (a section by its first crossing); 0 cancels.
    int Pick;
    // Streets and sections selected before the browser opens. When there are any, the addition
    // works from them, and the picker's answer merely confirms.
    QList<int> Streets;
    QList<int> Laps;
    // Crossings selected beforehand. Additions must keep them, so Expected has to accept these
    // numbers too.
    QList<int> Before;
    std::function<bool(int)> Expected;
};
// Lets GoogleTest print the case by its name in place of a dump of the struct's bytes.
void PrintTo(const ByCase& c, std::ostream* os) { *os << c.Name; }

class CrossingDlgBy : public CrossingDlgTest, public testing::WithParamInterface<ByCase>
{
};

TEST_P(CrossingDlgBy, AddsEachCrossingOnce)
{
    const ByCase& c = GetParam();
    Preselect(SelCrossing, CrossingTableName, QStringLiteral("CrossingNumber"), c.Before);
    Preselect(SelStreet, StreetTableName, QStringLiteral("StreetNumber"), c.Streets);
    Preselect(c.Laps);
    // The pickers not under test answer 0 or an empty section, so a menu item wired to the wrong
    // one would add nothing and the case would fail.
    LapLayers->Dst->Answer = c.By == byDistrict ? c.Pick : 0;
    LapLayers->Cad->Answer = c.By == byCadaster ? c.Pick : 0;
    Stn().PickStreet = c.By == byStreet ? c.Pick : 0;
    // A section is given by its two crossings, which follow each other in number: a pick of 50
    // stands for the section from 50 to 51.
    NetStn->PickLap = c.By == byLap && c.Pick ? TStreetLap{c.Pick, c.Pick + 1} : TStreetLap{};
    WhileOpen([&](TCrossingDlg& f) {
        QAction* item = c.By == byDistrict   ? f.SelectDistrictMnu
                        : c.By == byCadaster ? f.SelectCadasterMnu
                        : c.By == byStreet   ? f.SelectStreetMnu
                                             : f.SelectStreetLapMnu;
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        // The marks of the open browser must already match after the addition, without reopening
        // it. The stored selection is compared separately once it has closed.
        for (int crossing : RowLaps(f))
            EXPECT_EQ(CheckedRows(f).contains(crossing), c.Expected(crossing)) << "row " << crossing;
    });
    TCrossingDlg::Execute();
    EXPECT_EQ(SelectedCrossings(), CrossingsWhere(c.Expected));
    EXPECT_EQ(Texts(), QStringList());
}

// A preselected street or section outranks the pick: with sections 50 and 100 selected and pick 1,
// crossing 1 is not expected. With nothing selected the picked section gives both its ends, 50 and
// 51. A cancelled pick adds nothing even if a section is preselected, so just the earlier crossing
// 9 remains.
INSTANTIATE_TEST_SUITE_P(
    Pickers, CrossingDlgBy,
    testing::Values(
        ByCase{"District", byDistrict, 2, {}, {}, {4}, [](int i) { return CrossingDistrictOf(i) == 2 || i == 4; }},
        ByCase{"DistrictCancelled", byDistrict, 0, {}, {}, {4}, [](int i) { return i == 4; }},
        ByCase{"Cadaster", byCadaster, 11, {}, {}, {}, [](int i) { return CrossingCadasterOf(i) == 11; }},
        // Crossing 51 joins the two selected streets; 101 has street 2 second.
        ByCase{"TwoStreetsMeetOnce", byStreet, 1, {1, 2}, {}, {}, [](int i) { return i <= 101; }},
        ByCase{"OneConfirmedStreet", byStreet, 3, {}, {}, {7}, [](int i) { return (i >= 101 && i <= 151) || i == 7; }},
        // Section 50 ends at 51, whose main street is 2, not the section's 1.
        ByCase{"SelectedLapsOwnStreetsEnds", byLap, 1, {}, {50, 100}, {}, [](int i) { return i == 50 || i == 100; }},
        ByCase{"OneConfirmedLapBothEnds", byLap, 50, {}, {}, {}, [](int i) { return i == 50 || i == 51; }},
        ByCase{"LapPickCancelled", byLap, 0, {}, {50}, {9}, [](int i) { return i == 9; }}));

// ---- rights, buttons, choice ---------------------------------------------------------------------

struct RightsCase
{
    const char* Name;
    QStringList Granted;
    // Whether the show and edit buttons are expected to be visible under the granted rights.
    bool Show;
    bool Edit;
    // 1 when a double click is to open the crossing for editing, 0 when just for viewing.
    int DoubleClick;
};
void PrintTo(const RightsCase& c, std::ostream* os) { *os << c.Name; }

class CrossingDlgRights : public CrossingDlgTest, public testing::WithParamInterface<RightsCase>
{
};

TEST_P(CrossingDlgRights, ShowTheButtonsAndChooseWhatADoubleClickOpens)
{
    const RightsCase& c = GetParam();
    Rights().Granted = c.Granted;
    WhileOpen([&](TCrossingDlg& f) {
        Focus(f, 2);
        EXPECT_EQ(f.ShowBtn->isVisible(), c.Show);
        EXPECT_EQ(f.EditBtn->isVisible(), c.Edit);
        // Emits the view's signal directly for the row's index, so the test does not depend on the
        // mouse or on where the row is drawn.
        f.IdaBrowser->doubleClicked(f.IdaBrowser->IndexOf(Node(f, 2), 1));
    });
    TCrossingDlg::Execute();
    // The list must hold exactly one entry, so the double click opens the crossing once. The flag
    // in the pair is true for editing.
    EXPECT_EQ(NetStn->CrossingsEdited, (QList<std::pair<int32_t, bool>>{{2, c.DoubleClick == 1}}));
}

// The last case has section rights but no crossing rights: both buttons are hidden, yet a double
// click still opens the crossing for viewing.
INSTANTIATE_TEST_SUITE_P(
    Users, CrossingDlgRights,
    testing::Values(
        RightsCase{"All", {QStringLiteral("Tools\\Stn\\ShowCrossing"), QStringLiteral("Tools\\Stn\\EditCrossing")}, true,
                   true, 1},
        RightsCase{"NoEdit", {QStringLiteral("Tools\\Stn\\ShowCrossing")}, true, false, 0},
        RightsCase{"LapRightsOnly", {ShowRight, EditRight}, false, false, 0}));

TEST_F(CrossingDlgTest, ButtonsActOnTheFocusedCrossing)
{
    // Adds the crossing rights to those already granted instead of replacing them, unlike the
    // cases above.
    Rights().Granted << QStringLiteral("Tools\\Stn\\ShowCrossing") << QStringLiteral("Tools\\Stn\\EditCrossing");
    WhileOpen([&](TCrossingDlg& f) {
        Focus(f, 6);
        f.ShowBtn->trigger();
        f.EditBtn->trigger();
        f.DocumentsEditBtn->trigger();
    });
    TCrossingDlg::Execute();
    EXPECT_EQ(NetStn->CrossingsEdited, (QList<std::pair<int32_t, bool>>{{6, false}, {6, true}}));
    // The record's own identifier.
    EXPECT_EQ(Stn().Documents, (QList<std::pair<TGrfIdt, bool>>{{TGrfIdt::Make(1, 20, 0, 6), true}}));
}

TEST_F(CrossingDlgTest, SelectReturnsTheRowTheUserChose)
{
    // Goes in as the crossing to focus and comes back as the choice: the browser opens on 7 and
    // returns 9.
    int32_t crossing = 7;
    Answer<TCrossingDlg>([&](TCrossingDlg& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vybrat křižovatky uliční sítě"));
        EXPECT_EQ(RowLap(f, f.IdaBrowser->FocusedNode()), 7);
        EXPECT_TRUE(f.OkBtn->isVisible());
        EXPECT_FALSE(f.EditBtn->isVisible());
        Focus(f, 9);
        f.OkBtn->click();
    });
    EXPECT_TRUE(TCrossingDlg::Select(crossing));
    EXPECT_EQ(crossing, 9);

    // Replaces the previous answer. The cancelled run focuses 12, but Select must return false and
    // leave the variable at 9.
    Answer<TCrossingDlg>([&](TCrossingDlg& f) {
        Focus(f, 12);
        f.CancelBtn->click();
    });
    EXPECT_FALSE(TCrossingDlg::Select(crossing));
    EXPECT_EQ(crossing, 9);
}

TEST_F(CrossingDlgTest, NothingOpensWithoutTheStreetNetworkLayer)
{
    // Drops the layer before anything opens. Select then has to report false with the number
    // untouched, and Execute has to return quietly.
    LapLayers->Stn.reset();
    int32_t crossing = 7;
    Answer<TCrossingDlg>([&](TCrossingDlg&) { ADD_FAILURE() << "the browser opened"; });
    EXPECT_FALSE(TCrossingDlg::Select(crossing));
    TCrossingDlg::Execute();
    // Answer counts each run of the browser it shows, so 0 confirms that neither call got that
    // far.
    EXPECT_EQ(Runs, 0);
    EXPECT_EQ(crossing, 7);
}

} // namespace crossingdlgtest
