// The street-section browser offscreen over the stand-in server's network
// database: 5 000 real sections and the user's real in-memory selection.
// Check marks, showing only the selection, select all, invert and clear
// with and without a filter (and with a filter that is no single condition),
// the additions by district, cadastre, streets and crossings, the status,
// the remembered switch, the rights, the record and document buttons and
// the choice of one section.
#include "StreetLapWorld.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <ostream>

namespace streetlapdlgtest {

using karbo::test::WaitFor;

namespace {

class StreetLapDlgTest : public StreetLapWorld
{
protected:
    // Call it before Execute, which runs the body. The function object is copied for the same
    // reason as in any deferred call: the caller's temporary ends with this statement.
    static void WhileOpen(const std::function<void(TStreetLapDlg&)>& Body)
    {
        karbo::test::WhileModal<TStreetLapDlg>([Body](TStreetLapDlg& f) {
            f.resize(900, 700);
            QApplication::processEvents();
            Body(f);
        });
    }
    // The configuration section in which the tests store the form's filter and read back its
    // switch named Selected.
    static const QString& Section()
    {
        static const QString section = QStringLiteral("Browser\\Streetlap");
        return section;
    }
};

} // namespace

// Goes from {5} by way of {3, 5} to {3}, checking the stored selection and the visible marks after
// each click, since either could change without the other.
TEST_F(StreetLapDlgTest, ChecksInsertAndDeleteAndFollowTheSelection)
{
    Preselect({5});
    WhileOpen([&](TStreetLapDlg& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Seznam úseků uliční sítě"));
        EXPECT_EQ(f.IdaBrowser->Wizards()[MarkColumn(f)].Name, QStringLiteral("Select"));
        EXPECT_EQ(f.IdaBrowser->Wizards()[f.DocumentsColumn()].Name, QStringLiteral("Documents"));
        // CheckedRows covers shown rows only. Sections up to 7 are used below, so with fewer rows
        // in view the later comparisons would mean nothing.
        ASSERT_GE(RowLaps(f).size(), 8);
        EXPECT_EQ(CheckedRows(f), (QList<int>{5}));
        ClickBox(f, 3, true);
        EXPECT_EQ(Selected(), (QList<int>{3, 5}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{3, 5}));
        ClickBox(f, 5, false);
        EXPECT_EQ(Selected(), (QList<int>{3}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{3}));
        // A change made outside the form shows at the next refresh.
        Preselect({7});
        // Preselect adds to the table without telling the form, so the mark of 7 needs this
        // refresh. Section 3 stays selected, which gives {3, 7}.
        f.IdaBrowser->RefreshRecords();
        EXPECT_EQ(CheckedRows(f), (QList<int>{3, 7}));
    });
    TStreetLapDlg::Execute();
    EXPECT_EQ(Texts(), QStringList());
    EXPECT_EQ(Selected(), (QList<int>{3, 7}));
}

// With only the selection shown, unticking a row removes it from the list. Once 4 and then 9 are
// gone the list would be empty, so the form has to switch itself back to all sections.
TEST_F(StreetLapDlgTest, UncheckingTheLastShownSelectedRowShowsAllSections)
{
    Preselect({4, 9});
    WhileOpen([&](TStreetLapDlg& f) {
        ASSERT_TRUE(f.SelectBtn->isEnabled());
        f.SelectBtn->trigger();
        ASSERT_TRUE(f.SelectBtn->isChecked());
        EXPECT_EQ(RowLaps(f), (QList<int>{4, 9}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{4, 9}));
        // Select all and invert are not offered while only selected sections are listed; clearing
        // still is.
        EXPECT_FALSE(f.SelectAllMnu->isEnabled());
        EXPECT_FALSE(f.InvertAllMnu->isEnabled());
        EXPECT_TRUE(f.DeselectAllMnu->isEnabled());
        ClickBox(f, 4, false);
        // The list is reloaded after the click has been handled, so the new rows are waited for
        // and not read at once.
        EXPECT_TRUE(WaitFor([&] { return RowLaps(f) == QList<int>{9}; }));
        EXPECT_TRUE(f.SelectBtn->isChecked());
        ClickBox(f, 9, false);
        EXPECT_TRUE(WaitFor([&] { return !f.SelectBtn->isChecked(); }));
        EXPECT_GT(RowLaps(f).size(), 2);
        EXPECT_EQ(RowLaps(f).first(), 1);
        EXPECT_EQ(CheckedRows(f), QList<int>());
        // With nothing selected there is nothing to show, so the switch itself is disabled.
        EXPECT_FALSE(f.SelectBtn->isEnabled());
    });
    TStreetLapDlg::Execute();
    EXPECT_EQ(Selected(), QList<int>());
}

// --- select all, invert, clear ----------------------------------------------------------------

enum TBulk { bkAll, bkInvert, bkClear };

struct BulkCase
{
    const char* Name;
    const char* Filter;
    QList<int> Before;
    // Run one after another in the same open form, which lets a case invert twice and arrive back
    // at the start.
    QList<TBulk> Actions;
    // Tells for a section number whether it has to be selected at the end. It is asked for the
    // shown rows and, through LapsWhere, for the whole table.
    std::function<bool(int)> Expected;
    // The beginning of the expected error message, or empty when no message may appear.
    const char* Error;
};
void PrintTo(const BulkCase& c, std::ostream* os) { *os << c.Name; }

class StreetLapDlgBulk : public StreetLapDlgTest, public testing::WithParamInterface<BulkCase>
{
};

// Runs bulk actions under a stored filter and compares the entire selection. This shows both that
// the matching sections changed and that those outside the filter kept their state.
TEST_P(StreetLapDlgBulk, ChangesTheSelectionAsOneTable)
{
    const BulkCase& c = GetParam();
    Preselect(c.Before);
    const QString filter = QString::fromUtf8(c.Filter);
    if (!filter.isEmpty())
        StoreFilter(Section(), filter);
    WhileOpen([&](TStreetLapDlg& f) {
        // Makes sure the form really opened with the stored filter. Otherwise a case could pass or
        // fail for the wrong reason.
        EXPECT_EQ(f.Filter(), filter);
        for (TBulk action : c.Actions) {
            QAction* item = action == bkAll ? f.SelectAllMnu : action == bkInvert ? f.InvertAllMnu : f.DeselectAllMnu;
            // Clearing is enabled only if something is selected. The check looks at Before and not
            // at the present selection, which holds because bkClear is the only action in its
            // cases; a case that clears after another action would need a different check.
            EXPECT_EQ(item->isEnabled(), action != bkClear || !c.Before.isEmpty()) << item->text().toStdString();
            item->trigger();
        }
        // The marks of the shown rows follow.
        for (int lap : RowLaps(f))
            EXPECT_EQ(CheckedRows(f).contains(lap), c.Expected(lap)) << "row " << lap;
    });
    TStreetLapDlg::Execute();
    EXPECT_EQ(Selected(), LapsWhere(c.Expected));
    if (*c.Error) {
        // Stops here if the number of messages is wrong, because the next lines read the first
        // one. Only its beginning is compared, so the text after it may vary.
        ASSERT_EQ(Shown.size(), 1);
        EXPECT_TRUE(Shown[0].Msg.startsWith(QString::fromUtf8(c.Error))) << Shown[0].Msg.toStdString();
        EXPECT_EQ(Shown[0].Kind, dtERR);
    } else {
        EXPECT_EQ(Texts(), QStringList());
    }
    // The sections themselves are never touched.
    EXPECT_EQ(Stn().Laps->RecordCount(), LapCount);
}

const char* const District1 = "District=1";
// Texts that would reach beyond one condition.
const char* const Semicolon = "District=1); DELETE FROM \"StreetNet_Lap\"; SELECT (1";
// Set between one pair of parentheses this would read (1=0) OR (1=1), which holds for every
// section. The cases using it expect an error and an unchanged selection.
const char* const Unbalanced = "1=0) OR (1=1";

// States the test data's rule on its own: sections 4, 8, 12 and so on lie in district 1. The
// expectations below and the count of 375 in the status test rest on it.
bool InDistrict1(int i) { return i % 4 == 0; }

// With the filter on district 1 and {2, 4} selected, section 2 is outside the filter and keeps its
// mark in each case. Select all adds 8, 12 and the rest, invert does the same but drops 4, and
// clear leaves just 2. When the filter is no single condition, {2, 4} has to survive whole; select
// all and clear then report the delete query, invert the plain query.
INSTANTIATE_TEST_SUITE_P(
    Filters, StreetLapDlgBulk,
    testing::Values(
        BulkCase{"AllNoFilter", "", {7}, {bkAll}, [](int) { return true; }, ""},
        BulkCase{"AllFilterKeepsOthers", District1, {2, 4}, {bkAll}, [](int i) { return InDistrict1(i) || i == 2; },
                 ""},
        BulkCase{"InvertEmptyNoFilter", "", {}, {bkInvert}, [](int) { return true; }, ""},
        BulkCase{"InvertEmptyFilter", District1, {}, {bkInvert}, InDistrict1, ""},
        BulkCase{"InvertFilter", District1, {2, 4}, {bkInvert},
                 [](int i) { return i == 2 || (InDistrict1(i) && i != 4); }, ""},
        BulkCase{"InvertTwiceRestores", District1, {2, 4, 8}, {bkInvert, bkInvert},
                 [](int i) { return i == 2 || i == 4 || i == 8; }, ""},
        BulkCase{"InvertTwiceNoFilter", "", {2, 4999}, {bkInvert, bkInvert}, [](int i) { return i == 2 || i == 4999; },
                 ""},
        BulkCase{"ClearNoFilter", "", {2, 4}, {bkClear}, [](int) { return false; }, ""},
        BulkCase{"ClearFilter", District1, {2, 4}, {bkClear}, [](int i) { return i == 2; }, ""},
        BulkCase{"SemicolonAll", Semicolon, {2, 4}, {bkAll}, [](int i) { return i == 2 || i == 4; },
                 "Chyba při mazacím dotazu SQL"},
        BulkCase{"SemicolonClear", Semicolon, {2, 4}, {bkClear}, [](int i) { return i == 2 || i == 4; },
                 "Chyba při mazacím dotazu SQL"},
        BulkCase{"UnbalancedAll", Unbalanced, {2, 4}, {bkAll}, [](int i) { return i == 2 || i == 4; },
                 "Chyba při mazacím dotazu SQL"},
        BulkCase{"UnbalancedClear", Unbalanced, {2, 4}, {bkClear}, [](int i) { return i == 2 || i == 4; },
                 "Chyba při mazacím dotazu SQL"},
        BulkCase{"UnbalancedInvert", Unbalanced, {2, 4}, {bkInvert}, [](int i) { return i == 2 || i == 4; },
                 "Chyba při dotazu SQL"}));

// --- additions by district, cadastre, streets, crossings --------------------------------------------

enum TBy { byDistrict, byCadaster, byStreet, byCrossing };

// A separate type from the ByCase in streetdlgtest. The namespaces keep the two apart if both
// files are linked into one program.
struct ByCase
{
    const char* Name;
    TBy By;
    // A district, cadastre, street or crossing number, depending on By. Zero stands for a
    // cancelled choice.
    int32_t Pick;
    // Streets already selected before the form opens; they take the place of the single picked
    // street.
    QList<int> Streets;
    QList<int> Crossings;
    QList<int> Before;
    std::function<bool(int)> Expected;
};
void PrintTo(const ByCase& c, std::ostream* os) { *os << c.Name; }

class StreetLapDlgBy : public StreetLapDlgTest, public testing::WithParamInterface<ByCase>
{
};

// Prepares the one source the case names, triggers its menu item and compares the whole selection.
// A section that is already selected or is reached by two ways has to end up in it once.
TEST_P(StreetLapDlgBy, AddsOnlySectionsNotYetSelected)
{
    const ByCase& c = GetParam();
    Preselect(c.Before);
    // Only the picker belonging to By answers with the number and the other three answer 0, so
    // asking the wrong one adds nothing.
    LapLayers->Dst->Answer = c.By == byDistrict ? c.Pick : 0;
    LapLayers->Cad->Answer = c.By == byCadaster ? c.Pick : 0;
    Stn().PickStreet = c.By == byStreet ? c.Pick : 0;
    Stn().PickCrossing = c.By == byCrossing ? c.Pick : 0;
    // The rows carry the key column only, so the addition has to look up the sections of each
    // street in the network itself.
    for (int street : c.Streets)
        Sql(QStringLiteral("INSERT INTO \"%1\" (StreetNumber) VALUES (%2)").arg(SelectStreetName).arg(street));
    for (int crossing : c.Crossings)
        Sql(QStringLiteral("INSERT INTO \"%1\" (CrossingNumber) VALUES (%2)").arg(SelectCrossingName).arg(crossing));
    WhileOpen([&](TStreetLapDlg& f) {
        QAction* item = c.By == byDistrict   ? f.SelectDistrictMnu
                        : c.By == byCadaster ? f.SelectCadasterMnu
                        : c.By == byStreet   ? f.SelectStreetMnu
                                             : f.SelectCrossingMnu;
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        for (int lap : RowLaps(f))
            EXPECT_EQ(CheckedRows(f).contains(lap), c.Expected(lap)) << "row " << lap;
    });
    TStreetLapDlg::Execute();
    EXPECT_EQ(Selected(), LapsWhere(c.Expected));
    EXPECT_EQ(Texts(), QStringList());
}

// Section n runs from crossing n to n+1, so crossing 10 brings sections 9 and 10. Crossings 10 and
// 11 together bring 9, 10 and 11, although 10 is reached twice and 9 was selected before. In the
// cadastre and single-street cases the section selected beforehand already belongs to the pick,
// which tests the same rule.
INSTANTIATE_TEST_SUITE_P(
    Pickers, StreetLapDlgBy,
    testing::Values(
        ByCase{"District", byDistrict, 2, {}, {}, {1, 2}, [](int i) { return DistrictOf(i) == 2 || i == 2; }},
        ByCase{"DistrictCancelled", byDistrict, 0, {}, {}, {5}, [](int i) { return i == 5; }},
        ByCase{"Cadaster", byCadaster, 11, {}, {}, {4}, [](int i) { return CadasterOf(i) == 11; }},
        ByCase{"OneStreet", byStreet, 3, {}, {}, {101}, [](int i) { return StreetOf(i) == 3; }},
        ByCase{"SelectedStreets", byStreet, 3, {3, 5}, {}, {}, [](int i) { return StreetOf(i) == 3 || StreetOf(i) == 5; }},
        ByCase{"OneCrossing", byCrossing, 10, {}, {}, {}, [](int i) { return i == 9 || i == 10; }},
        ByCase{"SelectedCrossingsOnce", byCrossing, 10, {}, {10, 11}, {9}, [](int i) { return i >= 9 && i <= 11; }}));

// Which of the four additions the form offers.
struct OfferCase
{
    const char* Name;
    const char* Filter;
    int BrowserCount;
    // Whether the district and cadastre layers exist at all. Without them their two items have
    // nothing to ask.
    bool AreaLayers;
    // Expected state of the district and cadastre items; Network below is the same for streets and
    // crossings.
    bool Areas;
    bool Network;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.Name; }

class StreetLapDlgOffer : public StreetLapDlgTest, public testing::WithParamInterface<OfferCase>
{
};

TEST_P(StreetLapDlgOffer, EnablesTheAdditions)
{
    const OfferCase& c = GetParam();
    Stn().Count = c.BrowserCount;
    if (!c.AreaLayers) {
        // Has to happen before the form opens, as the test only looks at the items of a newly
        // opened form.
        LapLayers->Dst.reset();
        LapLayers->Cad.reset();
    }
    if (*c.Filter)
        StoreFilter(Section(), QString::fromUtf8(c.Filter));
    WhileOpen([&](TStreetLapDlg& f) {
        EXPECT_EQ(f.SelectDistrictMnu->isEnabled(), c.Areas);
        EXPECT_EQ(f.SelectCadasterMnu->isEnabled(), c.Areas);
        EXPECT_EQ(f.SelectStreetMnu->isEnabled(), c.Network);
        EXPECT_EQ(f.SelectCrossingMnu->isEnabled(), c.Network);
    });
    TStreetLapDlg::Execute();
}

// A filter disables all four additions. A second browser affects only streets and crossings, and
// missing area layers only district and cadastre, so the two pairs must not share one condition.
INSTANTIATE_TEST_SUITE_P(States, StreetLapDlgOffer,
                         testing::Values(OfferCase{"Free", "", 1, true, true, true},
                                         OfferCase{"Filtered", District1, 1, true, false, false},
                                         OfferCase{"SecondBrowser", "", 2, true, true, false},
                                         OfferCase{"NoAreaLayers", "", 1, false, false, true}));

// --- status, remembered switch ------------------------------------------------------------------

TEST_F(StreetLapDlgTest, StatusCountsTheSelectionWithDigitsGrouped)
{
    WhileOpen([&](TStreetLapDlg& f) {
        EXPECT_EQ(Panel(f, 1), QString());
        // Fills the table behind the form's back, so the status has to be updated by hand in the
        // next step.
        Preselect(LapsWhere([](int i) { return i <= 1500; }));
        f.UpdateSelectionStatus();
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 1 500  "));
        ASSERT_TRUE(f.ApplyFilter(QString::fromUtf8(District1)));
        // Selected sections within the filter, then all selected ones. Every fourth of the
        // sections 1 to 1500 lies in district 1, and 1500 / 4 = 375.
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 375/1 500  "));
        // Clearing under the filter leaves the others.
        f.DeselectAllMnu->trigger();
        // The 375 matching sections are gone and 1500 - 375 = 1125 remain, all of them outside the
        // filter.
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 0/1 125  "));
        ASSERT_TRUE(f.ApplyFilter(QString()));
        f.DeselectAllMnu->trigger();
        // With nothing selected the panel is empty and does not show a zero.
        EXPECT_EQ(Panel(f, 1), QString());
    });
    TStreetLapDlg::Execute();
}

// Opens the form three times in a row, because the switch is saved by one run and read by the
// next. The order of the runs matters: each relies on the selection and the setting left by the
// one before.
TEST_F(StreetLapDlgTest, ShowingTheSelectionIsRememberedWhileItHoldsSections)
{
    Preselect({6, 12});
    WhileOpen([&](TStreetLapDlg& f) {
        EXPECT_FALSE(f.SelectBtn->isChecked());
        f.SelectBtn->trigger();
    });
    TStreetLapDlg::Execute();
    // The default is the opposite of the expected value, so a missing entry fails the check. The
    // last check of this test uses true as its default for the same reason.
    EXPECT_TRUE(Cfg->Dyn->ReadBoolean(Section(), QStringLiteral("Selected"), false));
    WhileOpen([&](TStreetLapDlg& f) {
        EXPECT_TRUE(f.SelectBtn->isChecked());
        EXPECT_EQ(RowLaps(f), (QList<int>{6, 12}));
        // Clearing while only the selection is shown goes back to all sections.
        f.DeselectAllMnu->trigger();
        EXPECT_FALSE(f.SelectBtn->isChecked());
        EXPECT_EQ(RowLaps(f).first(), 1);
        // The selection is empty at this point, so the switch is set directly. This leaves the
        // remembered value true with nothing to show, which is what the third run needs.
        f.SelectBtn->setChecked(true);
    });
    TStreetLapDlg::Execute();
    EXPECT_TRUE(Cfg->Dyn->ReadBoolean(Section(), QStringLiteral("Selected"), false));
    // Remembered, but with an empty selection the form opens on all sections.
    WhileOpen([&](TStreetLapDlg& f) {
        EXPECT_FALSE(f.SelectBtn->isChecked());
        EXPECT_EQ(RowLaps(f).first(), 1);
    });
    TStreetLapDlg::Execute();
    EXPECT_FALSE(Cfg->Dyn->ReadBoolean(Section(), QStringLiteral("Selected"), true));
}

// --- rights, buttons, choice ------------------------------------------------------------------------

struct RightsCase
{
    const char* Name;
    QStringList Granted;
    bool Show;
    bool Edit;
    // Expected visibility of the document buttons. The constants of the same name further down are
    // the rights that bring them about.
    bool DocsShow;
    bool DocsEdit;
    // What a double click opens: -1 nothing, 0 view, 1 edit.
    int DoubleClick;
};
void PrintTo(const RightsCase& c, std::ostream* os) { *os << c.Name; }

class StreetLapDlgRights : public StreetLapDlgTest, public testing::WithParamInterface<RightsCase>
{
};

// Visibility and the effect of a double click both follow from the granted rights, so one case
// covers the two together.
TEST_P(StreetLapDlgRights, ShowTheButtonsAndChooseWhatADoubleClickOpens)
{
    const RightsCase& c = GetParam();
    Rights().Granted = c.Granted;
    WhileOpen([&](TStreetLapDlg& f) {
        Focus(f, 2);
        EXPECT_EQ(f.ShowBtn->isVisible(), c.Show);
        EXPECT_EQ(f.EditBtn->isVisible(), c.Edit);
        EXPECT_EQ(f.DocumentsShowBtn->isVisible(), c.DocsShow);
        EXPECT_EQ(f.DocumentsEditBtn->isVisible(), c.DocsEdit);
        EXPECT_EQ(f.ShowBtn->isEnabled(), c.Show);
        EXPECT_EQ(f.EditBtn->isEnabled(), c.Edit);
        f.IdaBrowser->doubleClicked(f.IdaBrowser->IndexOf(Node(f, 2), 3));
    });
    TStreetLapDlg::Execute();
    // One double click opens one record. The ASSERT also protects the two lines below, which read
    // the first entry.
    ASSERT_EQ(Stn().Edited.size(), 1);
    // Section 2 is the pair of crossings 2 and 3.
    EXPECT_EQ(Stn().Edited[0].first, (TStreetLap{2, 3}));
    EXPECT_EQ(Stn().Edited[0].second, c.DoubleClick == 1);
}

const QString ShowLap = QStringLiteral("Tools\\Stn\\ShowStreetlap");
const QString EditLap = QStringLiteral("Tools\\Stn\\EditStreetlap");
const QString DocsShow = QStringLiteral("Tools\\Stn\\DocumentsShow");
const QString DocsEdit = QStringLiteral("Tools\\Stn\\DocumentsEdit");

// The second case grants the two viewing rights and neither editing right, so each pair of buttons
// has to be split.
INSTANTIATE_TEST_SUITE_P(Users, StreetLapDlgRights,
                         testing::Values(RightsCase{"All", {ShowLap, EditLap, DocsShow, DocsEdit}, true, true, true,
                                                    true, 1},
                                         RightsCase{"NoEdit", {ShowLap, DocsShow}, true, false, true, false, 0},
                                         RightsCase{"None", {}, false, false, false, false, 0}));

TEST_F(StreetLapDlgTest, ButtonsActOnTheFocusedSection)
{
    // The key is Specif times 1000 plus Number: 4 * 1000 + 3 = 4003 belongs to section 3.
    Docs->Counts[4 * 1000 + 3] = 1;
    // Stands in for the record window and changes the row in the database, so that there is
    // something new for the browser to reload.
    Stn().OnEdit = [&](const TStreetLap& Lap) {
        Sql(QStringLiteral("UPDATE \"StreetNet_Lap\" SET Comment='upraveno' WHERE Crossing1=%1").arg(Lap.Crossing1));
    };
    WhileOpen([&](TStreetLapDlg& f) {
        Focus(f, 3);
        f.ShowBtn->trigger();
        f.EditBtn->trigger();
        const IidaDataSourcePtr source = f.IdaBrowser->DataSource();
        // Reads the value from the browser's own row and not from the database. The new text is
        // there only if the form reloaded the row after editing.
        EXPECT_EQ(source->GetTrueValue(f.IdaBrowser->Row(Node(f, 3))->Record.data(), QStringLiteral("Comment")).toString(),
                  QStringLiteral("upraveno"));
        f.DocumentsShowBtn->trigger();
        f.DocumentsEditBtn->trigger();
    });
    TStreetLapDlg::Execute();
    // The order matches the triggers: first viewing, then editing, both for the focused section 3.
    EXPECT_EQ(Stn().Edited, (QList<std::pair<TStreetLap, bool>>{{{3, 4}, false}, {{3, 4}, true}}));
    const TGrfIdt idt = TGrfIdt::Make(2, 30, 4, 3);
    EXPECT_EQ(Stn().Documents, (QList<std::pair<TGrfIdt, bool>>{{idt, false}, {idt, true}}));
}

TEST_F(StreetLapDlgTest, DocumentsShowFollowsTheSectionsDocuments)
{
    // The test's documents are counted by the identifier's Specif and Number fields.
    Docs->Counts[4 * 1000 + 3] = 2;
    WhileOpen([&](TStreetLapDlg& f) {
        Focus(f, 3);
        EXPECT_TRUE(f.DocumentsShowBtn->isEnabled());
        Focus(f, 2);
        EXPECT_FALSE(f.DocumentsShowBtn->isEnabled());
        // Asks the browser's image callback directly. The index starts at -1, so a column for
        // which the callback sets no image returns -1, as column 3 does below.
        const auto image = [&](int Lap, int Column) {
            bool ghosted = false;
            int index = -1;
            f.IdaBrowser->OnGetImageIndex(f.IdaBrowser, Node(f, Lap), ikNormal, Column, ghosted, index);
            return index;
        };
        // Sections with and without documents get different images in the documents column, 137
        // for section 3 and 0 for section 2.
        EXPECT_EQ(image(3, f.DocumentsColumn()), 137);
        EXPECT_EQ(image(2, f.DocumentsColumn()), 0);
        EXPECT_EQ(image(3, 3), -1);
    });
    TStreetLapDlg::Execute();
}

TEST_F(StreetLapDlgTest, SelectReturnsTheConfirmedSection)
{
    TStreetLapRec rec;
    // Decides which row has the focus when the form opens.
    rec.StreetLap = TStreetLap{7, 8};
    Answer<TStreetLapDlg>([&](TStreetLapDlg& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vyhledat vybrané úseky uliční sítě"));
        EXPECT_EQ(RowLap(f, f.IdaBrowser->FocusedNode()), 7);
        EXPECT_TRUE(f.OkBtn->isVisible());
        EXPECT_EQ(f.OkBtn->toolTip(), QStringLiteral("Vybrat objekty podle vybraných úseků uliční sítě"));
        // No editing while choosing.
        EXPECT_FALSE(f.EditBtn->isVisible());
        EXPECT_FALSE(f.DocumentsEditBtn->isVisible());
        Focus(f, 9);
        // A double click chooses.
        f.IdaBrowser->doubleClicked(f.IdaBrowser->IndexOf(Node(f, 9), 3));
    });
    EXPECT_TRUE(TStreetLapDlg::Select(rec));
    EXPECT_EQ(rec.StreetLap, (TStreetLap{9, 10}));
    // The confirmed row fills the whole record, not just the pair of crossings that was passed in.
    EXPECT_EQ(rec.StreetNumber, StreetOf(9));
    EXPECT_EQ(rec.District, DistrictOf(9));
    EXPECT_EQ(rec.Idt, TGrfIdt::Make(2, 30, 4, 9));
    EXPECT_EQ(Stn().Edited.size(), 0);

    Answer<TStreetLapDlg>([&](TStreetLapDlg& f) { f.CancelBtn->click(); });
    EXPECT_FALSE(TStreetLapDlg::Select(rec));
    // A cancelled choice must leave the caller's record as it was, here still at the section
    // chosen before.
    EXPECT_EQ(rec.StreetLap, (TStreetLap{9, 10}));
}

// The layer is removed before Select is called. Select has to return false without a window, and
// Runs at 0 shows that the handler, which would fail the test, was never reached.
TEST_F(StreetLapDlgTest, NothingOpensWithoutTheGraphicFileLayer)
{
    LapLayers->Grf.reset();
    TStreetLapRec rec;
    Answer<TStreetLapDlg>([&](TStreetLapDlg&) { ADD_FAILURE() << "the browser opened"; });
    EXPECT_FALSE(TStreetLapDlg::Select(rec));
    EXPECT_EQ(Runs, 0);
}

} // namespace streetlapdlgtest
