// The browser of graphic objects offscreen over a real graphic file of the
// real graphic-file layer: the choice through the layer's Browser, the
// work it holds, the selection check boxes and commands, the status of the
// selection and the range of the count.
#include "GrfBrwWorld.h"

#include "kernel/controls/StatusBar.h"
#include "kernel/forms/ClassCreators.h"

#include <QAbstractItemView>

namespace grfbrwtest_main {

using namespace grfbrwtest;

namespace {

// Registers the form's class for each test, because the layer's Browser reaches the form through
// the class creators and not through a direct call as the other tests do.
class GrfBrw : public GrfBrwWorld
{
protected:
    void SetUp() override
    {
        // The world is set up first and the registration comes second; TearDown goes the opposite
        // way, so the creator is gone before the world it works in.
        GrfBrwWorld::SetUp();
        TGrfBrw::Register();
    }
    void TearDown() override
    {
        // A null creator takes the registration back. It is global, and would otherwise remain for
        // tests that do not expect it.
        RegisterClassCreator(QStringLiteral("TGrfBrw"), nullptr);
        GrfBrwWorld::TearDown();
    }
};

// --- the choice -------------------------------------------------------------------------------

TEST_F(GrfBrw, LayerBrowserChoosesTheDoubleClickedRow)
{
    MakeFile(3);
    // The expectations in the body count only if the form really opened, so the flag is checked
    // after the choice.
    bool checked = false;
    WhileOpen([&](TGrfBrw& f) {
        checked = true;
        EXPECT_TRUE(f.SelectMode());
        // Neither the selection nor the locks are shown in a choice.
        const TWizardFields& w = f.IdaBrowser->Wizards();
        // Column and wizard field share one index, which lets the type of the field decide which
        // columns must be hidden.
        for (int i = 0; i < w.size(); ++i) {
            if (w[i].DataType == wtSelect || w[i].DataType == wtLock) {
                EXPECT_FALSE(f.IdaBrowser->Header().Columns().Items(i)->Visible()) << w[i].Name.toStdString();
            }
        }
        EXPECT_EQ(f.IdaBrowser->contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_FALSE(f.ViewBtn->isVisible());
        // A choice must not change data, so each action made has to be a read-only one. The check
        // of dbaDbShow below keeps this loop from passing on a form without actions.
        for (unsigned v = 0; v < DBActionCount; ++v) {
            if (QAction* a = f.DbAction(TDBAction(v))) {
                EXPECT_EQ(DbActionRec(TDBAction(v)).FileAcces, dafReadOnly) << a->objectName().toStdString();
            }
        }
        EXPECT_TRUE(f.DbAction(dbaDbShow));
        Focus(f, P(2));
        // In a choice the double click accepts the row and ends the form, after which Browser
        // returns true with the object of that row.
        Q_EMIT f.IdaBrowser->doubleClicked(f.IdaBrowser->currentIndex());
    });
    IGrfObjectPtr obj;
    EXPECT_TRUE(Layers->Grf->Browser(obj));
    EXPECT_TRUE(checked);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetIdt(), P(2));
}

TEST_F(GrfBrw, WithoutWorkFileNothingIsShown)
{
    TIdaError error;
    // The file is opened without being attached to the layer; that is the only difference from a
    // usable state, as the table itself exists.
    File = TGrfFile::Open(GrfDb, Tbl, QString(), true, error);
    ASSERT_TRUE(File);
    // No attached file: the layer has no work file.
    int shown = 0;
    // If a form did open, Execute would wait in it for ever. The timer counts such a window and
    // closes it, so a failure ends the test instead of hanging it.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ++shown;
            w->close();
        }
    });
    TGrfBrw::Execute(File->GetDataSource(), TGrfFile::WizardFields(), u("GRF"), u("Grafický soubor"), true, false);
    TidaRecordBuffer rec(File->GetDataSource());
    EXPECT_FALSE(TGrfBrw::Select(File->GetDataSource(), TGrfFile::WizardFields(), u("GRF"), u("Grafický soubor"),
                                 rec.Data()));
    // Nothing has run an event loop if no form opened, so the timer is given its turn here, before
    // the counter is read and while the variable it refers to still exists.
    Settle();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Layers->Grf->WorkCount(), 0);
}

TEST_F(GrfBrw, WorkFollowsTheFocusedRowAndEndsWithTheForm)
{
    MakeFile(3);
    Browse(true, false, [&](TGrfBrw& f) {
        EXPECT_EQ(f.windowTitle(), u("Grafický soubor - Mapa"));
        // The work is expected to change with the focus alone, without any action: it holds
        // exactly the focused object and the name of the browsed table.
        Focus(f, P(3));
        EXPECT_EQ(Layers->Grf->WorkFirstIdt(), P(3));
        EXPECT_EQ(Layers->Grf->WorkTableName(), Tbl);
        EXPECT_EQ(Layers->Grf->WorkCount(), 1);
    });
    // Back on the base work: the (empty) selection of the active file.
    EXPECT_EQ(Layers->Grf->WorkCount(), 0);
    EXPECT_TRUE(Texts(dtERR).isEmpty()) << Texts(dtERR).join(u"|").toStdString();
}

// --- the selection --------------------------------------------------------------------------

TEST_F(GrfBrw, RowCheckInvertsMembership)
{
    MakeFile(3);
    Sel()->Insert(P(2), 1);
    // Goes from {2} over {1, 2} to {1}: the click on row 1 adds it and the click on row 2 removes
    // it. Selection, boxes and panel must agree afterwards.
    Browse(true, false, [&](TGrfBrw& f) {
        EXPECT_EQ(Checked(f), QList<TGrfIdt>{P(2)});
        ClickBox(f, P(1));
        ClickBox(f, P(2));
        EXPECT_EQ(Selected(), QList<TGrfIdt>{P(1)});
        EXPECT_EQ(Checked(f), QList<TGrfIdt>{P(1)});
        EXPECT_EQ(f.stbBaseBrowser->Panels().Items(1)->Text(), u(" Vybrané: 1  "));
    });
}

// A command of the selection: which rows exist, which are selected first,
// the filter, and the selection afterwards.
struct TCommandCase
{
    const char* Name;
    QList<TGrfIdt> Before;
    QString Filter;
    // The command as a function of the open form, so that menu items and the header's box can
    // share one test.
    std::function<void(TGrfBrw&)> Run;
    QList<TGrfIdt> After;
};
void PrintTo(const TCommandCase& c, std::ostream* os) { *os << c.Name; }

class SelectionCommand : public GrfBrw, public testing::WithParamInterface<TCommandCase>
{
};

TEST_P(SelectionCommand, Case)
{
    MakeFile(4);
    // A definition row, never selected by the commands.
    PutRow(TGrfIdt::Make(130, 0, 0, 0));
    for (const TGrfIdt& idt : GetParam().Before)
        Sel()->Insert(idt, 1);
    Browse(true, false, [&](TGrfBrw& f) {
        // The filter is set before the command runs, because the commands are expected to act only
        // on rows that pass it.
        if (!GetParam().Filter.isEmpty()) {
            ASSERT_TRUE(f.ApplyFilter(GetParam().Filter));
        }
        GetParam().Run(f);
        EXPECT_EQ(Selected(), GetParam().After);
        // The boxes follow the selection.
        QList<TGrfIdt> shownSelected;
        // Selected objects may be hidden by the filter and then have no box to compare. With
        // "Number > 1" and the result {1, 2, 4} the grid shows 2, 3 and 4, so boxes are expected
        // at 2 and 4.
        for (const TGrfIdt& idt : GetParam().After) {
            if (Rows(f).contains(idt))
                shownSelected << idt;
        }
        EXPECT_EQ(Checked(f), shownSelected);
    });
}

const auto cSelectAll = [](TGrfBrw& f) { f.SelectAllMnu->trigger(); };
const auto cInvert = [](TGrfBrw& f) { f.InvertAllMnu->trigger(); };
const auto cClear = [](TGrfBrw& f) { f.DeselectAllMnu->trigger(); };
// The header's box as a click leaves it before the form hears of it.
const auto cHeader = [](TCheckState State) {
    // The state is captured by value, since the returned function runs long after the call that
    // made it has ended.
    return [State](TGrfBrw& f) {
        TVirtualTreeColumn* c = f.IdaBrowser->Header().Columns().Items(f.SelectFieldColumn());
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->CheckBox());
        // The state is set before the handler is called, as the form reads it from the column to
        // choose between selecting all, clearing and doing nothing.
        c->SetCheckState(State);
        f.IdaBrowser->OnColumnChecked(f.IdaBrowser, f.SelectFieldColumn());
    };
};

// The inversion by filter starts from {1, 3}: rows 2, 3 and 4 pass "Number > 1", so 2 and 4 are
// added, 3 is removed and 1 keeps its place, which gives {1, 2, 4}. Clearing by filter likewise
// spares object 1.
INSTANTIATE_TEST_SUITE_P(
    GrfBrw, SelectionCommand,
    testing::Values(
        TCommandCase{"select_all_skips_definitions", {P(2)}, QString(), cSelectAll, {P(1), P(2), P(3), P(4)}},
        TCommandCase{"select_all_by_filter", {}, u("Number >= 3"), cSelectAll, {P(3), P(4)}},
        TCommandCase{"invert_skips_definitions", {P(1), P(3)}, QString(), cInvert, {P(2), P(4)}},
        TCommandCase{"invert_by_filter", {P(1), P(3)}, u("Number > 1"), cInvert, {P(1), P(2), P(4)}},
        TCommandCase{"clear", {P(1), P(3)}, QString(), cClear, {}},
        TCommandCase{"clear_by_filter", {P(1), P(3)}, u("Number = 3"), cClear, {P(1)}},
        TCommandCase{"header_checked_selects_all", {}, QString(), cHeader(csCheckedNormal),
                     {P(1), P(2), P(3), P(4)}},
        TCommandCase{"header_unchecked_clears", {P(2), P(4)}, QString(), cHeader(csUncheckedNormal), {}},
        TCommandCase{"header_mixed_does_nothing", {P(2)}, QString(), cHeader(csMixedNormal), {P(2)}}),
    testing::PrintToStringParamName());

// --- the status of the selection ---------------------------------------------------------------

TEST_F(GrfBrw, SelectedCountIsGroupedByThousands)
{
    // Two rows face 1234 selected identifiers, so the number in the panel must come from the
    // selection and not from the rows.
    MakeFile(2);
    TGrfIdts idts;
    for (int i = 1; i <= 1234; ++i)
        idts << P(i, 7);
    Sel()->Make(idts);
    Browse(true, false, [&](TGrfBrw& f) {
        EXPECT_EQ(f.stbBaseBrowser->Panels().Items(1)->Text(), u(" Vybrané: 1 234  "));
    });
}

TEST_F(GrfBrw, HeaderBoxFollowsTheBackgroundCount)
{
    MakeFile(3);
    Sel()->Insert(P(1), 1);
    Sel()->Insert(P(2), 1);
    Browse(true, false, [&](TGrfBrw& f) {
        TVirtualTreeColumn* header = f.IdaBrowser->Header().Columns().Items(f.SelectFieldColumn());
        ASSERT_TRUE(header);
        // The total arrives from the background, and without it the form cannot tell whether all
        // rows are selected. The test waits until it reads 3 and only then asks for a new status.
        ASSERT_TRUE(WaitFor([&] {
            QString total, filtered;
            RecordCounterResult(f.RecordCounterId(), total, filtered);
            return total == u("3");
        }));
        f.UpdateSelectionStatus();
        // Two of three rows are selected, and the box is plainly unchecked, not mixed. It becomes
        // checked at 3 of 3 and falls back as soon as one row leaves.
        EXPECT_EQ(header->CheckState(), csUncheckedNormal);
        ClickBox(f, P(3));
        EXPECT_EQ(header->CheckState(), csCheckedNormal);
        ClickBox(f, P(3));
        EXPECT_EQ(header->CheckState(), csUncheckedNormal);
    });
}

// --- the range of the count ----------------------------------------------------------------------

TEST_F(GrfBrw, CountUnderIdtCoversTheGraphicKinds)
{
    MakeFile(0);
    // The rows probe the edges of the range: negative specification and number under the lowest
    // kind, the highest level and the highest 32-bit number under kind 9. A lower bound of zero or
    // a bound one too small would lose one of them.
    PutRow(TGrfIdt::Make(1, 0, -5, -7));
    PutRow(TGrfIdt::Make(4, 3, 0, 1));
    PutRow(TGrfIdt::Make(9, 65535, 5, 1));
    PutRow(TGrfIdt::Make(9, 65535, 0, 2147483647));
    PutRow(TGrfIdt::Make(128, 0, 0, 0));
    PutRow(TGrfIdt::Make(130, 0, 0, 0));
    // The form is only constructed, not shown; RangeApply works on the data source it is given.
    TGrfBrw form;
    const IidaDataSourcePtr counted = File->GetDataSource()->Duplicate();
    counted->SetActiveIndex(QStringLiteral("Idt"));
    form.RangeApply(counted);
    // Kinds 1, 4 and twice 9 are counted; the rows of kinds 128 and 130 lie above the range.
    EXPECT_EQ(counted->GetRecordCount(), 4);
    // Another index is left without a range.
    const IidaDataSourcePtr other = File->GetDataSource()->Duplicate();
    // The bounds are values of the key of Idt and would mean something else under another key, so
    // all six rows must remain.
    other->SetActiveIndex(QStringLiteral("Specif"));
    form.RangeApply(other);
    EXPECT_EQ(other->GetRecordCount(), 6);
}

TEST_F(GrfBrw, BackgroundCountShowsTheGraphicObjects)
{
    MakeFile(2);
    PutRow(TGrfIdt::Make(9, 65535, 5, 1));
    PutRow(TGrfIdt::Make(131, 0, 0, 0));
    Browse(true, false, [&](TGrfBrw& f) {
        // The range applies only under the index Idt, so it is activated first and the counter is
        // started again to count with it.
        f.IdaBrowser->ChangeIndex(QStringLiteral("Idt"));
        f.RestartRecordCounter();
        // The counter runs in the background, so the panel is polled. Two points and the arc give
        // 3; the row of kind 131 is left out.
        EXPECT_TRUE(WaitFor([&] {
            return f.stbBaseBrowser->Panels().Items(0)->Text() == u(" Počet záznamů: 3");
        })) << f.stbBaseBrowser->Panels().Items(0)->Text().toStdString();
    });
}

} // namespace

} // namespace grfbrwtest_main
