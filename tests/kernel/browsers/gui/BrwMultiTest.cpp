// The multi-selection browser offscreen over real tables of the embedded
// engine: the browsed table and an in-memory selection of the same layout,
// with the program's background record counter and a user store.
#include "kernel/browsers/gui/BrwMulti.h"

#include "BrowserFormSupport.h"
#include "BrowserWorld.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "support/RecordingReport.h"
#include "support/ShownMessages.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace brwmultitest {

using karbo::test::WaitFor;

namespace {

using karbo::test::Column;

// The mark column is last on purpose: its zero-based position 3 is what the tests expect from
// SelectFieldColumn, and one test strips its wtSelect type through index 3. Column 1, Name, is the
// one ClickRow aims at.
TWizardFields ItemWizards() { return {Column("Id"), Column("Name"), Column("Kind"), Column("Select", wtSelect)}; }

// The Id values of a table in key order (read through a cursor of its own).
QList<int> IdsOf(const IidaTablePtr& Table)
{
    // An empty table gives an empty list, because First already returns false. The loop also stops
    // at a failed read, so a short list can mean a read error as well as the end of the table.
    QList<int> ids;
    const IidaDataSourcePtr cursor = Table->Duplicate();
    std::vector<char> rec(size_t(cursor->GetRecordSize()), 0);
    for (bool more = cursor->First(); more && cursor->RecordRead(rec.data(), false); more = cursor->Next()) {
        ids << cursor->GetValue(rec.data(), QStringLiteral("Id")).toInt();
        // One buffer serves the whole walk, so it is reset after its value has been taken and
        // before the next record is read into it.
        cursor->RecordNull(rec.data());
    }
    return ids;
}

// Writes straight into the table and not through the form, so the tests call it before the form
// opens to prepare marks that are already there. A refused add is reported with the engine's text,
// but the loop goes on with the remaining ids.
void AddIds(const IidaTablePtr& Table, const QList<int>& Ids)
{
    std::vector<char> rec(size_t(Table->GetRecordSize()), 0);
    for (int id : Ids) {
        Table->SetValue(rec.data(), QStringLiteral("Id"), id);
        Table->SetValue(rec.data(), QStringLiteral("Name"), QStringLiteral("Položka %1").arg(id));
        // Kind repeats after five ids: 1 and 6 both give 1, while 1 to 5 give 1, 2, 3, 4, 0.
        Table->SetValue(rec.data(), QStringLiteral("Kind"), id % 5);
        EXPECT_TRUE(Table->RecordAdd(rec.data())) << Table->GetLastErrorText().toStdString();
        Table->RecordNull(rec.data());
    }
}

// Each test gets a fresh world with ten items in T and an empty selection Sel built from T's
// layout. Tests compare three views of the same marks: the records in Sel, the boxes in the grid
// and the status panel.
class BrwMultiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World = std::make_unique<BrowserWorld>();
        T = World->Items(QStringLiteral("Items"), 10);
        // A fatal failure here leaves SetUp and keeps the test body from running, so the tests can
        // use T and Sel without checking them.
        ASSERT_TRUE(T);
        Sel = World->Selection(QStringLiteral("<Sel>"), T);
        ASSERT_TRUE(Sel);
    }
    void TearDown() override
    {
        // The tables are let go before the world that made them. Keep this order if further tables
        // are added to the fixture.
        Sel.reset();
        T.reset();
        World.reset();
    }

    // Has to be called before the call that opens the form, since that call is modal and returns
    // only once the form is closed. The body receives the open form, which is the only way to
    // reach it when a static method such as MultiSelect creates it.
    static void WhileOpen(const std::function<void(TbrwMulti&)>& Body) { karbo::test::WhileModal<TbrwMulti>(Body); }

    // Opens the form large enough for every row of the small table.
    void Execute(TbrwMulti& Form, const QString& ConfigName = QString())
    {
        Form.resize(640, 560);
        Form.InternalMultiExecute(T, Sel, ItemWizards(), QStringLiteral("Items"), ConfigName,
                                  QStringLiteral("Položky"));
    }

    // Takes the id from the record buffer held by the row, field 0 being Id, so the result does
    // not depend on what the cells display.
    static int RowId(TbrwMulti& Form, PVirtualNode Node)
    {
        return Form.IdaBrowser->DataSource()->GetValue(Form.IdaBrowser->Row(Node)->Record.data(), 0).toInt();
    }
    // Searches only the rows now under the grid's root, so an id hidden by a filter or by showing
    // only the marks is not found. That is reported as a test failure and the caller gets null.
    static PVirtualNode Node(TbrwMulti& Form, int Id)
    {
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            if (RowId(Form, node.get()) == Id)
                return node.get();
        ADD_FAILURE() << "no row " << Id;
        return nullptr;
    }
    static QList<int> RowIds(TbrwMulti& Form)
    {
        QList<int> ids;
        for (const auto& node : Form.IdaBrowser->RootNode()->Children)
            ids << RowId(Form, node.get());
        return ids;
    }
    // The rows whose box the grid shows checked (every row made first).
    static QList<int> CheckedRows(TbrwMulti& Form)
    {
        QList<int> ids;
        // The check state is asked of the model, not of Sel. Comparing this list with IdsOf(Sel)
        // therefore shows whether the grid and the stored selection agree.
        QAbstractItemModel* model = Form.IdaBrowser->model();
        for (const auto& node : Form.IdaBrowser->RootNode()->Children) {
            const QModelIndex cell = Form.IdaBrowser->IndexOf(node.get(), Form.SelectFieldColumn());
            if (model->data(cell, Qt::CheckStateRole).toInt() == Qt::Checked)
                ids << RowId(Form, node.get());
        }
        return ids;
    }
    // Toggles the row's box as a click on it does.
    static void ClickBox(TbrwMulti& Form, int Id, bool Checked)
    {
        const QModelIndex cell = Form.IdaBrowser->IndexOf(Node(Form, Id), Form.SelectFieldColumn());
        EXPECT_TRUE(Form.IdaBrowser->model()->flags(cell).testFlag(Qt::ItemIsUserCheckable));
        // The result of setData is ignored, so the helper also serves for writes the selection
        // refuses; the tests judge the outcome by the selection, the grid and the messages.
        Form.IdaBrowser->model()->setData(cell, Checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    static void ClickRow(TbrwMulti& Form, int Id, Qt::KeyboardModifiers Modifiers)
    {
        // The click goes to the middle of the Name cell, away from the box, so a mark can only
        // come from the row click and its modifiers. The point must lie inside the viewport, which
        // is why Execute enlarges the form first.
        const QRect r = Form.IdaBrowser->visualRect(Form.IdaBrowser->IndexOf(Node(Form, Id), 1));
        QTest::mouseClick(Form.IdaBrowser->viewport(), Qt::LeftButton, Modifiers, r.center());
    }
    // Panel 0 carries the record count and panel 1 the number of marked records. Panel 1 is empty
    // when nothing is marked.
    static QString Panel(TbrwMulti& Form, int Index) { return Form.stbBaseBrowser->Panels().Items(Index)->Text(); }
    static TCheckState HeaderBox(TbrwMulti& Form)
    {
        return Form.IdaBrowser->Header().Columns().Items(Form.SelectFieldColumn())->CheckState();
    }

    std::unique_ptr<BrowserWorld> World;
    IidaTablePtr T;
    IidaTablePtr Sel;
};

TEST_F(BrwMultiTest, ChecksShowTheSelectionAndBoxesWriteIt)
{
    AddIds(Sel, {2, 5});
    TbrwMulti form;
    // The flag shows that the body really ran. Without it the test would pass with none of the
    // checks in the lambda executed.
    bool ran = false;
    WhileOpen([&](TbrwMulti& f) {
        ran = true;
        EXPECT_TRUE(f.MultiMode());
        EXPECT_EQ(f.SelectFieldColumn(), 3);
        EXPECT_EQ(f.IdaBrowser->Header().MainColumn(), 3);
        EXPECT_TRUE(f.IdaBrowser->Header().Columns().Items(3)->CheckBox());
        EXPECT_TRUE(f.mniSelect->isVisible());
        EXPECT_FALSE(f.mniSelect->isChecked());
        EXPECT_EQ(f.mniSelect->toolTip(), QStringLiteral("Zobrazovat jen vybrané záznamy"));
        EXPECT_EQ(f.mniSelect->property("ImageIndex").toInt(), 23);
        EXPECT_EQ(RowIds(f).size(), 10);
        EXPECT_EQ(CheckedRows(f), (QList<int>{2, 5}));
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 2  "));
        // The check column shows the box, not the stored value.
        EXPECT_EQ(f.IdaBrowser->Text(Node(f, 2), 3), QString());

        ClickBox(f, 7, true);
        ClickBox(f, 2, false);
        // Starting from 2 and 5, adding 7 and removing 2 leaves 5 and 7. The count is 2 before and
        // after, so the panel alone would not reveal a missed write; the ids do.
        EXPECT_EQ(IdsOf(Sel), (QList<int>{5, 7}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{5, 7}));
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 2  "));

        // Checked rows without the focus are filled light blue.
        f.IdaBrowser->SetFocusedNode(Node(f, 1));
        const QImage image = f.IdaBrowser->viewport()->grab().toImage();
        const QRect marked = f.IdaBrowser->visualRect(f.IdaBrowser->IndexOf(Node(f, 7), 1));
        const QRect plain = f.IdaBrowser->visualRect(f.IdaBrowser->IndexOf(Node(f, 8), 1));
        // visualRect gives logical coordinates while the grabbed image is in device pixels. At a
        // ratio of 2 the point (100, 50) is read at (200, 100).
        const qreal ratio = image.devicePixelRatio();
        // The sample is taken two pixels inside the right edge of the Name cell, where the short
        // text does not reach, so it is the fill that is compared.
        EXPECT_EQ(image.pixelColor((QPoint(marked.right() - 2, marked.center().y())) * ratio),
                  QColor(0xB9, 0xDC, 0xFF));
        EXPECT_NE(image.pixelColor((QPoint(plain.right() - 2, plain.center().y())) * ratio),
                  QColor(0xB9, 0xDC, 0xFF));

        // The report switch speaks of the marked records.
        f.mniFastReportPopup();
        EXPECT_EQ(f.mniFastReport->actions().constLast()->text(), QStringLiteral("Pouze vybrané záznamy"));
    });
    Execute(form);
    EXPECT_TRUE(ran);
}

// Reports over the marked records: with the switch on and marks, the
// selection is the report's main source; otherwise the grid's.
TEST_F(BrwMultiTest, ReportsRunOverTheMarkedRecordsWhenTheSwitchIsOn)
{
    AddIds(Sel, {2, 5, 9});
    karbo::test::TRecordingReportScope reports;
    // The recorded design run answers as confirmed, which is what makes DesignFastReport go on to
    // a preview below.
    reports.Report->DesignAnswer = true;
    TbrwMulti form;
    bool ran = false;
    WhileOpen([&](TbrwMulti& f) {
        ran = true;
        f.mniFastReportPopup();
        QAction* only = f.mniFastReport->actions().constLast();
        ASSERT_EQ(only->text(), QStringLiteral("Pouze vybrané záznamy"));
        only->trigger();
        ASSERT_TRUE(f.CurrentRecordOnly());
        f.ReportPreview();
        // The number of runs is asserted before indexing. A fatal check in the lambda leaves only
        // the lambda, so the form still closes and the outer test continues.
        ASSERT_EQ(reports.Report->Runs.size(), 1);
        EXPECT_EQ(reports.Report->Runs[0].MainRecords, 3);
        // Three records and a source other than the grid's together show that the marks are
        // reported, as the grid's table has ten.
        EXPECT_NE(reports.Report->Runs[0].Args.DataSource, f.IdaBrowser->DataSource());
        EXPECT_FALSE(reports.Report->Runs[0].Args.CurrentRecord);
        // The list's variables come along.
        EXPECT_EQ(reports.Report->Variable(QStringLiteral("Název seznamu")).toString(), QStringLiteral("Položky"));

        // A confirmed design is previewed over the marks afterwards.
        f.DesignFastReport();
        // One earlier preview plus the design and its following preview make three runs, at
        // indices 0, 1 and 2.
        ASSERT_EQ(reports.Report->Runs.size(), 3);
        EXPECT_TRUE(reports.Report->Runs[1].Design);
        EXPECT_FALSE(reports.Report->Runs[2].Design);
        EXPECT_EQ(reports.Report->Runs[2].MainRecords, 3);

        // Switched off: the grid's source at its record.
        only->trigger();
        ASSERT_FALSE(f.CurrentRecordOnly());
        f.ReportPreview();
        ASSERT_EQ(reports.Report->Runs.size(), 4);
        EXPECT_EQ(reports.Report->Runs[3].Args.DataSource, f.IdaBrowser->DataSource());
        EXPECT_EQ(reports.Report->Runs[3].MainRecords, 10);

        // On again, but no marks: the base's run with the current record.
        only->trigger();
        // The switch stays on while the marks go, which separates the two conditions: the report
        // falls back to the grid's source because nothing is marked.
        f.mniDeselectAllClick();
        f.ReportPreview();
        ASSERT_EQ(reports.Report->Runs.size(), 5);
        EXPECT_EQ(reports.Report->Runs[4].Args.DataSource, f.IdaBrowser->DataSource());
        EXPECT_TRUE(reports.Report->Runs[4].Args.CurrentRecord);
    });
    Execute(form);
    EXPECT_TRUE(ran);
}

TEST_F(BrwMultiTest, WithoutTheSelectionDescriptionTheFormDoesNotOpen)
{
    TShownMessages shown;
    TWizardFields wizards = ItemWizards();
    // Taking the select type from the fourth column leaves a description without any mark column,
    // which both multi entry points must refuse.
    wizards[3].DataType = wtUnchanged;
    TbrwMulti::MultiExecute(T, Sel, wizards, QStringLiteral("Items"), QString(), QString());
    EXPECT_FALSE(TbrwMulti::MultiSelect(T, Sel, wizards, QStringLiteral("Items"), QString(), QString()));
    // The same text is expected twice, once from MultiExecute and once from MultiSelect.
    EXPECT_EQ(shown.Texts, (QStringList{2, QStringLiteral("Definice položek tabulky neobsahuje povinnou položku "
                                                          "\"výběr\"!")}));
    // Outside the multi mode the same description is accepted and never shown.
    TbrwMulti plain;
    bool hidden = false;
    WhileOpen([&](TbrwMulti& f) {
        hidden = !f.mniSelect->isVisible() && !f.MultiMode();
        f.reject();
    });
    plain.InternalExecute(T, ItemWizards(), QStringLiteral("Items"), QString(), QString());
    EXPECT_TRUE(hidden);
    // Still two messages: the plain run has added none.
    EXPECT_EQ(shown.Texts.size(), 2);
}

TEST_F(BrwMultiTest, UncheckingTheLastShownMarkReturnsToTheWholeTable)
{
    AddIds(Sel, {3});
    // The switch is stored before the form is created, so the form finds it while opening and
    // starts with only the marked records.
    World->UserStore()->WriteBoolean(QStringLiteral("Browser\\Items"), QStringLiteral("Select"), true);
    TbrwMulti form;
    WhileOpen([&](TbrwMulti& f) {
        ASSERT_TRUE(f.mniSelect->isChecked());
        EXPECT_TRUE(f.SelectedOnly());
        EXPECT_EQ(f.mniSelect->property("ImageIndex").toInt(), 330);
        EXPECT_EQ(RowIds(f), (QList<int>{3}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{3}));
        // No count runs over the marked records, and the whole choice is marked.
        EXPECT_EQ(f.RecordCounterId(), 0);
        EXPECT_EQ(Panel(f, 0), QString());
        EXPECT_EQ(HeaderBox(f), csCheckedNormal);
        EXPECT_FALSE(f.mniSelectAll->isEnabled());
        EXPECT_FALSE(f.mniInvertAll->isEnabled());

        ClickBox(f, 3, false);
        // The return to the whole table is waited for, as it need not be finished when the box's
        // write returns. The checks after this line rely on it.
        EXPECT_TRUE(WaitFor([&] { return !f.mniSelect->isChecked(); }));
        EXPECT_FALSE(f.SelectedOnly());
        EXPECT_EQ(RowIds(f).size(), 10);
        EXPECT_EQ(CheckedRows(f), QList<int>());
        EXPECT_TRUE(IdsOf(Sel).isEmpty());
        EXPECT_FALSE(f.mniSelect->isEnabled());
        EXPECT_GT(f.RecordCounterId(), 0);
        EXPECT_EQ(HeaderBox(f), csUncheckedNormal);
    });
    Execute(form);
    // The default passed is true, so false can only come from a stored value: the automatic return
    // has also rewritten the setting.
    EXPECT_FALSE(World->UserStore()->ReadBoolean(QStringLiteral("Browser\\Items"), QStringLiteral("Select"), true));
}

TEST_F(BrwMultiTest, ShowingOnlyTheMarksIsStoredUnderTheFormsSection)
{
    AddIds(Sel, {4, 6});
    TbrwMulti form;
    WhileOpen([&](TbrwMulti& f) {
        f.mniSelect->trigger();
        EXPECT_TRUE(f.SelectedOnly());
        EXPECT_EQ(RowIds(f), (QList<int>{4, 6}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{4, 6}));
        // The shown selection passes through the form's value hook.
        EXPECT_TRUE(Sel->GetStoredProc() != nullptr);
    });
    Execute(form, QStringLiteral("A"));
    // The config name A is appended to the table's section, giving Items-A. The default is false
    // here, so true proves that the value was written.
    EXPECT_TRUE(World->UserStore()->ReadBoolean(QStringLiteral("Browser\\Items-A"), QStringLiteral("Select"), false));
    // The caller's selection is left as it was given: no hook, no filter.
    EXPECT_FALSE(Sel->GetStoredProc() != nullptr);
    EXPECT_FALSE(Sel->GetFiltered());
}

TEST_F(BrwMultiTest, StoredSwitchWithAnEmptySelectionOpensOnTheWholeTable)
{
    // The stored switch asks for marks only, yet Sel is empty. The form then opens with the switch
    // off instead of showing a grid without rows.
    World->UserStore()->WriteBoolean(QStringLiteral("Browser\\Items"), QStringLiteral("Select"), true);
    TbrwMulti form;
    WhileOpen([&](TbrwMulti& f) {
        EXPECT_FALSE(f.mniSelect->isChecked());
        EXPECT_FALSE(f.SelectedOnly());
        EXPECT_EQ(RowIds(f).size(), 10);
        EXPECT_EQ(CheckedRows(f), QList<int>());
        EXPECT_GT(f.RecordCounterId(), 0);
    });
    Execute(form);
}

TEST_F(BrwMultiTest, ShiftAndCtrlClicksMarkRanges)
{
    TbrwMulti form;
    WhileOpen([&](TbrwMulti& f) {
        // A range runs from the focused row to the clicked one, so the focus has to be set before
        // the click.
        f.IdaBrowser->SetFocusedNode(Node(f, 6));
        // From the focused row to a row three above: all four.
        ClickRow(f, 3, Qt::ShiftModifier);
        EXPECT_EQ(IdsOf(Sel), (QList<int>{3, 4, 5, 6}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{3, 4, 5, 6}));
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 4  "));
        // Ctrl+Shift over the same rows takes them back.
        f.IdaBrowser->SetFocusedNode(Node(f, 6));
        ClickRow(f, 3, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(IdsOf(Sel), QList<int>());
        EXPECT_EQ(CheckedRows(f), QList<int>());
        // Ctrl alone toggles the hit row only.
        ClickRow(f, 8, Qt::ControlModifier);
        EXPECT_EQ(IdsOf(Sel), (QList<int>{8}));
        ClickRow(f, 9, Qt::ControlModifier);
        ClickRow(f, 8, Qt::ControlModifier);
        // Row 8 was marked, then 9, then 8 was clicked again and dropped out, leaving 9 alone.
        EXPECT_EQ(IdsOf(Sel), (QList<int>{9}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{9}));
        // A plain click marks nothing.
        ClickRow(f, 2, Qt::NoModifier);
        EXPECT_EQ(IdsOf(Sel), (QList<int>{9}));
    });
    Execute(form);
}

TEST_F(BrwMultiTest, UnderAFilterTheStatusCountsBothAndClearingTakesOnlyThePassingMarks)
{
    AddIds(Sel, {1, 2, 3, 4, 5});
    TbrwMulti form;
    WhileOpen([&](TbrwMulti& f) {
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 5  "));
        ASSERT_TRUE(f.ApplyFilter(QStringLiteral("\"Id\" > 3")));
        // Marks 1 to 5 exist and the filter passes ids 4 to 10, so two of the five marks are in
        // view. Without a filter the panel shows the single number.
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 2/5  "));
        EXPECT_EQ(RowIds(f), (QList<int>{4, 5, 6, 7, 8, 9, 10}));
        f.mniDeselectAll->trigger();
        EXPECT_EQ(IdsOf(Sel), (QList<int>{1, 2, 3}));
        EXPECT_EQ(CheckedRows(f), QList<int>());
        // Clearing took 4 and 5 only. Marks 1, 2 and 3 remain outside the filter, hence none in
        // view out of three.
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 0/3  "));
        // Without the filter the rest goes too.
        ASSERT_TRUE(f.ApplyFilter(QString()));
        EXPECT_EQ(CheckedRows(f), (QList<int>{1, 2, 3}));
        f.mniDeselectAll->trigger();
        EXPECT_EQ(IdsOf(Sel), QList<int>());
        EXPECT_EQ(Panel(f, 1), QString());
    });
    Execute(form);
}

TEST_F(BrwMultiTest, InvertingAndTheHeaderBoxMarkTheWholeTable)
{
    AddIds(Sel, {1, 2});
    TbrwMulti form;
    WhileOpen([&](TbrwMulti& f) {
        f.mniInvertAll->trigger();
        // With 1 and 2 marked out of ten, inverting drops those two and marks the other eight.
        EXPECT_EQ(IdsOf(Sel), (QList<int>{3, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{3, 4, 5, 6, 7, 8, 9, 10}));
        // A press on the header's box marks all, a second one clears.
        QHeaderView* header = f.IdaBrowser->header();
        // The position comes from the header itself, so it follows the column wherever it stands;
        // four pixels in from the section's left edge lands on the box.
        const int x = header->sectionViewportPosition(f.SelectFieldColumn()) + 4;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        // Eight of ten were marked before the press. A partly marked table is thus completed by
        // the first press and emptied only by the second.
        EXPECT_EQ(IdsOf(Sel).size(), 10);
        EXPECT_EQ(CheckedRows(f).size(), 10);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        EXPECT_EQ(IdsOf(Sel), QList<int>());
        EXPECT_EQ(HeaderBox(f), csUncheckedNormal);
    });
    Execute(form);
}

TEST_F(BrwMultiTest, MultiSelectWithAnEmptySelectionTakesTheConfirmedRecord)
{
    WhileOpen([&](TbrwMulti& f) {
        // No box is touched: the focused record becomes the choice only because Sel is empty when
        // the form is confirmed.
        f.IdaBrowser->SetFocusedNode(Node(f, 4));
        f.OkBtn->click();
    });
    EXPECT_TRUE(TbrwMulti::MultiSelect(T, Sel, ItemWizards(), QStringLiteral("Items"), QString(),
                                       QStringLiteral("Položky")));
    EXPECT_EQ(IdsOf(Sel), (QList<int>{4}));
    std::vector<char> rec(size_t(Sel->GetRecordSize()), 0);
    ASSERT_TRUE(Sel->First() && Sel->RecordRead(rec.data(), true));
    // Name is checked besides the id, so the whole record must have been carried into the
    // selection and not just its key.
    EXPECT_EQ(Sel->GetValue(rec.data(), QStringLiteral("Name")).toString(), QStringLiteral("Položka 4"));
    Sel->RecordNull(rec.data());

    // With marks, the confirmation keeps them as they are.
    WhileOpen([&](TbrwMulti& f) {
        ClickBox(f, 6, true);
        // The focus is on 9 while 4 and 6 are marked. The result has no 9, so the focused record
        // does not join existing marks.
        f.IdaBrowser->SetFocusedNode(Node(f, 9));
        f.OkBtn->click();
    });
    EXPECT_TRUE(TbrwMulti::MultiSelect(T, Sel, ItemWizards(), QStringLiteral("Items"), QString(), QString()));
    EXPECT_EQ(IdsOf(Sel), (QList<int>{4, 6}));
    // Cancelled: false, and the marks made stay.
    WhileOpen([&](TbrwMulti& f) {
        ClickBox(f, 1, true);
        f.CancelBtn->click();
    });
    EXPECT_FALSE(TbrwMulti::MultiSelect(T, Sel, ItemWizards(), QStringLiteral("Items"), QString(), QString()));
    // Cancelling affects only the returned value. Record 1 was written when its box was checked
    // and is not taken back, giving 1, 4 and 6 in key order.
    EXPECT_EQ(IdsOf(Sel), (QList<int>{1, 4, 6}));
}

// Has 1500 records so that marking all takes more than one step of 500. SetUp replaces the base's
// version and does not call it, while TearDown is inherited.
class BrwMultiLargeTest : public BrwMultiTest
{
protected:
    void SetUp() override
    {
        World = std::make_unique<BrowserWorld>();
        T = World->Items(QStringLiteral("Big"), 1500);
        ASSERT_TRUE(T);
        Sel = World->Selection(QStringLiteral("<BigSel>"), T);
        ASSERT_TRUE(Sel);
    }
};

TEST_F(BrwMultiLargeTest, EveryRecordMarkedChecksTheHeaderBox)
{
    TbrwMulti form;
    WhileOpen([&](TbrwMulti& f) {
        // The count text carries a group blank.
        EXPECT_TRUE(WaitFor([&] { return Panel(f, 0) == QStringLiteral(" Počet záznamů: 1 500"); }))
            << Panel(f, 0).toStdString();
        EXPECT_EQ(HeaderBox(f), csUncheckedNormal);
        f.mniSelectAll->trigger();
        EXPECT_EQ(Sel->GetRecordCount(), 1500);
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 1 500  "));
        EXPECT_EQ(HeaderBox(f), csCheckedNormal);
        // Compared with the rows the grid holds, not with a fixed list of 1500 ids, so the check
        // does not depend on how many rows have been created.
        EXPECT_EQ(CheckedRows(f), RowIds(f));
        // Marking all again adds nothing and fails nothing.
        TShownMessages shown;
        f.mniSelectAll->trigger();
        EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Sel->GetRecordCount(), 1500);
    });
    Execute(form);
}

// The user interrupts as soon as the first step is reported.
class TInterruptingDialog : public IProgressDialog
{
public:
    void ProgressInit(TProgressMode, int, const QString& Caption, const QString& TerminateMsg) override
    {
        Captions << Caption << TerminateMsg;
    }
    void ProgressDone() override {}
    void ProgressMessage(const QString&) override {}
    bool ProgressMessagesExists() const override { return false; }
    void ProgressMessagesClear() override {}
    void ProgressIncrement(int Step) override
    {
        Steps << Step;
        // Called from within the first reported step, so the interruption is already requested
        // when the marking gets control back.
        ProgressInterrupt();
    }
    void ProgressSetTo(int) override {}
    void ProgressUpdate() override {}
    // Static because the dialog belongs to whoever asked the presenter for it, and the test reads
    // these lists after the action is over. The test clears them first, so nothing from an earlier
    // run remains.
    static inline QStringList Captions;
    static inline QList<int> Steps;
};

class TInterruptingPresenter : public TProgressPresenter
{
public:
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TInterruptingDialog>(); }
};

TEST_F(BrwMultiLargeTest, SelectAllInterruptedKeepsTheWholeStepsDone)
{
    TbrwMulti form;
    WhileOpen([&](TbrwMulti& f) {
        TInterruptingDialog::Captions.clear();
        TInterruptingDialog::Steps.clear();
        {
            TProgressPresenterScope scope(std::make_shared<TInterruptingPresenter>());
            f.mniSelectAll->trigger();
        }
        EXPECT_EQ(TInterruptingDialog::Captions,
                  (QStringList{QStringLiteral("Výběr"), QStringLiteral("Chcete skutečně přerušit průběh?")}));
        // Just one entry: after the interruption in the first step no second step was reported.
        EXPECT_EQ(TInterruptingDialog::Steps, (QList<int>{500}));
        const QList<int> marked = IdsOf(Sel);
        // Asserted before constFirst and constLast, which need a list that is not empty. Ids 1 to
        // 500 show that the finished step was kept whole.
        ASSERT_EQ(marked.size(), 500);
        EXPECT_EQ(marked.constFirst(), 1);
        EXPECT_EQ(marked.constLast(), 500);
        // The grid and the status say the same.
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 500  "));
        // Built from the rows the grid holds, keeping ids up to 500, because CheckedRows can
        // return only those rows.
        QList<int> expected;
        for (int id : RowIds(f))
            if (id <= 500)
                expected << id;
        EXPECT_EQ(CheckedRows(f), expected);
        EXPECT_EQ(HeaderBox(f), csUncheckedNormal);
    });
    Execute(form);
}

TEST_F(BrwMultiTest, ARefusedWriteLeavesGridAndStatusAsTheSelectionIs)
{
    // This selection also keeps one record per kind: the sixth item is
    // refused by its second unique index.
    Sel = World->Selection(QStringLiteral("<OnePerKind>"), T,
                           MakeIdaIndices({TidaIndex::Make("ByKind", "Kind", "Podle druhu", false, true, false, false)}));
    ASSERT_TRUE(Sel);
    TbrwMulti form;
    WhileOpen([&](TbrwMulti& f) {
        TShownMessages shown;
        // Select all: the refusal in the first step takes back the whole step.
        f.mniSelectAll->trigger();
        // One message for the whole action, not one for each refused record.
        ASSERT_EQ(shown.Texts.size(), 1);
        EXPECT_TRUE(shown.Texts[0].startsWith(QStringLiteral("Výběr nelze změnit: "))) << shown.Texts[0].toStdString();
        EXPECT_EQ(IdsOf(Sel), QList<int>());
        EXPECT_EQ(CheckedRows(f), QList<int>());
        EXPECT_EQ(Panel(f, 1), QString());
        EXPECT_EQ(HeaderBox(f), csUncheckedNormal);
        // A box: the refused row stays unchecked, the other is kept.
        ClickBox(f, 1, true);
        ClickBox(f, 6, true);
        // The second message comes from box 6 alone, as box 1 was accepted. Now that 1 is stored,
        // 6 stays impossible to mark.
        EXPECT_EQ(shown.Texts.size(), 2);
        EXPECT_EQ(IdsOf(Sel), (QList<int>{1}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{1}));
        EXPECT_EQ(Panel(f, 1), QStringLiteral(" Vybrané: 1  "));
        // A Shift range over a refused row keeps nothing of the range.
        f.IdaBrowser->SetFocusedNode(Node(f, 2));
        // The range covers 2 to 7 and meets the refusal at 6. Rows 2 to 5 could be marked by
        // themselves but are not kept, while the earlier mark on 1 is untouched.
        ClickRow(f, 7, Qt::ShiftModifier);
        EXPECT_EQ(shown.Texts.size(), 3);
        EXPECT_EQ(IdsOf(Sel), (QList<int>{1}));
        EXPECT_EQ(CheckedRows(f), (QList<int>{1}));
    });
    Execute(form);
}

} // namespace

} // namespace brwmultitest
