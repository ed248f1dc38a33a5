/*
 * Adds a mode with check marks to the browser dialog, where each marked record is a row in a
 * separate selection table. prepareMulti opens the form's own cursor of that table, FSelectTable,
 * and the marking code looks up, adds and deletes rows through it, while FSelectDataSource is what
 * the grid and the reports show when only marks are wanted. A change of marks is followed by a
 * refresh of the row boxes where needed and by afterChange for the status bar and the commands.
 * prepareMulti must succeed before the form runs, and releaseMulti gives the caller's selection
 * back its own procedure and drops the browser's filter.
 */
#include "kernel/browsers/gui/BrwMulti.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/browsers/gui/FilterWizardDlg.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRecordsCopy.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "platform/engine/EngineTypes.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QToolBar>

#include <algorithm>
#include <cstring>

namespace {

// Records read and written per step of "Vybrat vše" and "Invertovat výběr":
// each step is one transaction of the selection.
constexpr int cMarkBlock = 500;
// The images of the switch: only the marked records shown, and all.
constexpr int cSelectedOnlyImage = 330;
constexpr int cAllRecordsImage = 23;
// Checked rows without the focus: a light blue, written white on.
const QColor cMarkedRowColor(0xB9, 0xDC, 0xFF);

// A box counts as checked also while it is held down, so painting and marking do not flicker
// between press and release; every other state reads as unchecked.
bool isCheckedState(TCheckState State) { return State == csCheckedNormal || State == csCheckedPressed; }

// The hourglass for the time of an operation, restored on every way out.
class TWaitCursor
{
public:
    // Qt keeps override cursors on a stack, so this push needs exactly one restore, which the
    // destructor gives even when an exception leaves the block.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time in its own destructor and pop an override that
    // belongs to somebody else.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Removes the browser's filter from a source that carries it.
void removeUserFilter(const IidaDataSourcePtr& Source)
{
    // Returns right after the removal, because going on would walk a list that FilterRemove may
    // just have changed.
    for (const TidaFilter& f : Source->GetFilterList())
        if (f.Name == BrowserUserFilterName()) {
            Source->FilterRemove(f.Name);
            return;
        }
}

} // namespace

// Builds the switch, the context menu and the grid's handlers for both modes. The handlers test
// FMultiMode when they run, since the mode is set later by prepareMulti; in the ordinary mode they
// do nothing.
TbrwMulti::TbrwMulti(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("brwMulti"));
    mniSelect = new QAction(this);
    mniSelect->setObjectName(QStringLiteral("mniSelect"));
    mniSelect->setCheckable(true);
    mniSelect->setToolTip(QStringLiteral("Zobrazovat jen vybrané záznamy"));
    mniSelect->setText(QStringLiteral("Zobrazovat jen vybrané záznamy"));
    mniSelect->setVisible(false);
    // Both insertions go before the action that was first, so the bar starts with the switch, then
    // the separator, then the old actions. With an empty bar the null pointer makes Qt append
    // instead.
    QAction* first = Toolbar->actions().isEmpty() ? nullptr : Toolbar->actions().constFirst();
    Toolbar->insertAction(first, mniSelect);
    SeparatorMulti1 = Toolbar->insertSeparator(first);
    SeparatorMulti1->setObjectName(QStringLiteral("SeparatorMulti1"));
    SeparatorMulti1->setVisible(false);
    connect(mniSelect, &QAction::triggered, this, [this] { mniSelectClick(); });

    pmnSelect = new QMenu(this);
    pmnSelect->setObjectName(QStringLiteral("pmnSelect"));
    mniSelectAll = pmnSelect->addAction(QStringLiteral("Vybrat vše"));
    mniSelectAll->setObjectName(QStringLiteral("mniSelectAll"));
    mniInvertAll = pmnSelect->addAction(QStringLiteral("Invertovat výběr"));
    mniInvertAll->setObjectName(QStringLiteral("mniInvertAll"));
    mniDeselectAll = pmnSelect->addAction(QStringLiteral("Vyprázdnit výběr"));
    mniDeselectAll->setObjectName(QStringLiteral("mniDeselectAll"));
    connect(mniSelectAll, &QAction::triggered, this, [this] { mniSelectAllClick(); });
    connect(mniInvertAll, &QAction::triggered, this, [this] { mniInvertAllClick(); });
    connect(mniDeselectAll, &QAction::triggered, this, [this] { mniDeselectAllClick(); });
    connect(IdaBrowser, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        if (FMultiMode)
            pmnSelect->popup(IdaBrowser->viewport()->mapToGlobal(At));
    });

    // Row boxes are filled when the grid initialises a node, by a lookup in the selection, so the
    // state of a node is only a picture of the table and never the source of the marks.
    IdaBrowser->OnInitNode = [this](TCustomVirtualStringTree*, PVirtualNode, PVirtualNode Node,
                                    TVirtualNodeInitStates&) { updateRowCheck(Node); };
    IdaBrowser->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { rowChecked(Node); };
    IdaBrowser->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode, int Column, TVSTTextType,
                                   QString& CellText) {
        // The marks are the column's check boxes; the stored value says nothing.
        if (FMultiMode && Column == FSelectFieldColumn)
            CellText.clear();
    };
    // The header box runs the menu's actions instead of calling markAll or the clearing directly,
    // so the enabling done in UpdateControls applies here as well: with only the marked records
    // shown, marking all is disabled.
    IdaBrowser->OnColumnChecked = [this](TCustomVirtualStringTree*, int Column) {
        if (!FMultiMode || Column != FSelectFieldColumn)
            return;
        TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(Column);
        if (c && isCheckedState(c->CheckState()))
            mniSelectAll->trigger();
        else
            mniDeselectAll->trigger();
    };
    // The focused row is left out of the fill, as it is told apart by the frame drawn in
    // OnAfterItemPaint.
    IdaBrowser->OnBeforeCellPaint = [this](TCustomVirtualStringTree* Sender, QPainter& Canvas, PVirtualNode Node,
                                           int, const QRect& CellRect) {
        if (FMultiMode && isCheckedState(Node->CheckState) && Node != Sender->FocusedNode())
            Canvas.fillRect(CellRect, cMarkedRowColor);
    };
    IdaBrowser->OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int,
                                     TVSTTextType) {
        if (FMultiMode && isCheckedState(Node->CheckState))
            Canvas.setPen(Qt::white);
    };
    IdaBrowser->OnAfterItemPaint = [this](TCustomVirtualStringTree* Sender, QPainter& Canvas, PVirtualNode Node,
                                          const QRect& ItemRect) {
        if (!FMultiMode || Node != Sender->FocusedNode())
            return;
        Canvas.setBrush(Qt::NoBrush);
        Canvas.setPen(Sender->palette().color(QPalette::Text));
        // A one pixel pen draws the right and bottom edges just outside the rectangle's size, so
        // it is shrunk by one: a row of 100 by 20 is drawn as 99 by 19 and covers exactly its own
        // pixels.
        Canvas.drawRect(ItemRect.adjusted(0, 0, -1, -1));
    };
    // The filter sees a mouse press before the grid does, which mouseDown needs to find the row
    // focused before the click.
    IdaBrowser->viewport()->installEventFilter(this);
}

// The release is repeated here for a form that goes without passing the guards of the multi
// methods; after them it finds the pointers empty and does nothing.
TbrwMulti::~TbrwMulti()
{
    IdaBrowser->viewport()->removeEventFilter(this);
    releaseMulti();
}

// Runs a form of its own for the call. An Exception ends here in a message and does not reach the
// caller.
void TbrwMulti::MultiExecute(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                             const TWizardFields& Wizards, const QString& BrowserName, const QString& ConfigName,
                             const QString& BrowserCaption)
{
    try {
        TbrwMulti dialog;
        dialog.InternalMultiExecute(DataSource, SelectDataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TbrwMulti"));
    }
}

// As MultiExecute, but an Exception also counts as a cancelled choice: the caller gets false.
bool TbrwMulti::MultiSelect(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                            const TWizardFields& Wizards, const QString& BrowserName, const QString& ConfigName,
                            const QString& BrowserCaption)
{
    try {
        TbrwMulti dialog;
        return dialog.InternalMultiSelect(DataSource, SelectDataSource, Wizards, BrowserName, ConfigName,
                                          BrowserCaption);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TbrwMulti"));
        return false;
    }
}

// --- the multi mode -------------------------------------------------------------------

bool TbrwMulti::prepareMulti(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource)
{
    // A missing source is refused silently; a selection that cannot be duplicated into a table is
    // refused with a message. No member has been changed at either point, so a failed call leaves
    // the form in its former mode.
    if (!DataSource || !SelectDataSource)
        return false;
    // The duplicate has its own position, so looking up marks does not move the caller's source,
    // which the grid may be showing at the same time.
    IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(SelectDataSource->Duplicate());
    if (!table) {
        MessageError(QStringLiteral("Tabulku výběru nelze otevřít: %1").arg(SelectDataSource->GetLastErrorText()));
        return false;
    }
    // isMarked seeks with a whole record as the key, which finds the right mark only while the
    // primary index is the active one.
    table->ActivatePrimaryIndex();
    FDataSource = DataSource;
    FSelectDataSource = SelectDataSource;
    FSelectTable = table;
    FMultiMode = true;
    // Collects the fields of the source's primary index in key order. Names that do not resolve to
    // a field are left out, and a source without a known primary index gives an empty list.
    FIndexFields.clear();
    const QString primary = DataSource->GetPrimaryIndexName();
    const int index = DataSource->IndexIndex(primary);
    for (int i = 0; index >= 0 && i < DataSource->GetIndexFieldCount(index); ++i) {
        const int field = DataSource->FieldIndex(DataSource->GetIndexFields(index, i));
        if (field >= 0)
            FIndexFields << DataSource->GetFields(field);
    }
    TStringTreeOptions& options = IdaBrowser->TreeOptions();
    options.SetMiscOptions(options.MiscOptions() + toCheckSupport);
    IdaBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
    return true;
}

// Undoes what FormShow hooked and lets the selection go. The procedure is put back only if it was
// really replaced; otherwise an empty FOldSelectProc would overwrite the caller's own. The second
// call finds nothing left to do.
void TbrwMulti::releaseMulti()
{
    if (FSelectHooked && FSelectDataSource) {
        FSelectDataSource->SetStoredProc(FOldSelectProc);
        // The caller's selection is left without the browser's filter.
        removeUserFilter(FSelectDataSource);
    }
    FSelectHooked = false;
    FOldSelectProc = nullptr;
    FSelectTable.reset();
    FSelectDataSource.reset();
}

void TbrwMulti::InternalMultiExecute(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                                     const TWizardFields& Wizards, const QString& BrowserName,
                                     const QString& ConfigName, const QString& BrowserCaption)
{
    if (!prepareMulti(DataSource, SelectDataSource))
        return;
    // Set up before the form runs, so that the caller's selection is released also when the base
    // method throws; the hooked procedure captures this form and must not outlive it.
    const auto done = qScopeGuard([this] { releaseMulti(); });
    TBrowserDlg::InternalExecute(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
}

// Returns true when the user confirmed and the selection holds at least one record. The marks
// themselves are the result and stay in the caller's selection table.
bool TbrwMulti::InternalMultiSelect(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                                    const TWizardFields& Wizards, const QString& BrowserName,
                                    const QString& ConfigName, const QString& BrowserCaption)
{
    if (!prepareMulti(DataSource, SelectDataSource))
        return false;
    const auto done = qScopeGuard([this] { releaseMulti(); });
    TidaRecordBuffer rec(DataSource);
    if (!TBrowserDlg::InternalSelect(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption, rec.Data()))
        return false;
    // Confirming without any mark takes the row chosen in the grid as the only one: with 0 marks
    // the selection ends with 1 record, with 3 marks the chosen row is not added to them.
    if (FSelectTable->GetRecordCount() == 0 && !addMark(rec.Data())) {
        // A choice that did not reach the selection is no choice.
        showWriteError();
        return false;
    }
    return true;
}

// Requires both the switch and the grid's source to agree. They differ for a while, for instance
// when the switch has been clicked or restored from the settings but SwitchDataSource has not yet
// run.
bool TbrwMulti::SelectedOnly() const
{
    return FMultiMode && mniSelect->isChecked() && FSelectDataSource && IdaBrowser->DataSource() == FSelectDataSource;
}

void TbrwMulti::FormShow()
{
    // Done before the base method shows the form, and only once, because a second pass would save
    // the form's own procedure as the old one and releaseMulti would then put that back.
    if (FSelectDataSource && !FSelectHooked) {
        // Calculated and decoded columns show the same in the selection.
        FOldSelectProc = FSelectDataSource->GetStoredProc();
        FSelectDataSource->SetStoredProc([this](const void* Rec, int Field, const QString& FieldName, QVariant& Value) {
            StoredProcedure(Rec, Field, FieldName, Value);
        });
        FSelectHooked = true;
    }
    TBrowserDlg::FormShow();
    if (!FMultiMode) {
        mniSelect->setVisible(false);
        SeparatorMulti1->setVisible(false);
        IdaBrowser->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    SetupSelectColumn();
    mniSelect->setVisible(true);
    SeparatorMulti1->setVisible(true);
    if (mniSelect->isChecked()) {
        // The switch may come back checked although no mark passes the current filter. It is then
        // turned off, as the grid would open empty; setChecked does not emit triggered, so
        // mniSelectClick does not run.
        if (selectionCount(true) <= 0) {
            mniSelect->setChecked(false);
            refreshChecks();
            RestartRecordCounter();
            UpdateControls();
        } else {
            SwitchDataSource(FSelectDataSource);
        }
    }
    IdaBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
}

// Finds the mark column again after the grid's fields were activated. Grid columns are addressed
// by the index of their wizard field, and -1 means there is none, which the handlers compare with
// and the null test below covers.
void TbrwMulti::SetupSelectColumn()
{
    FSelectFieldColumn = -1;
    const TWizardFields& wizards = IdaBrowser->Wizards();
    for (int i = 0; i < wizards.size(); ++i)
        if (wizards[i].DataType == wtSelect) {
            FSelectFieldColumn = i;
            break;
        }
    TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(FSelectFieldColumn);
    if (!c)
        return;
    c->SetCheckBox(true);
    c->SetOptions(c->Options() + TVTColumnOptions{coAllowClick});
    IdaBrowser->Header().SetMainColumn(FSelectFieldColumn);
}

// Makes the first selection field visible in the multi mode and hides it for good in the ordinary
// one. Only the multi mode insists on such a field; without it the check fails with a message, as
// there would be no column for the boxes.
bool TbrwMulti::CheckWizardFields(const IidaDataSourcePtr& DataSource, TWizardFields& Wizards)
{
    if (!TBrowserDlg::CheckWizardFields(DataSource, Wizards))
        return false;
    for (TWizardField& w : Wizards)
        if (w.DataType == wtSelect) {
            w.Visible = FMultiMode ? wvShow : wvNever;
            return true;
        }
    if (!FMultiMode)
        return true;
    MessageError(QStringLiteral("Definice položek tabulky neobsahuje povinnou položku \"výběr\"!"));
    return false;
}

// --- configuration ----------------------------------------------------------------------

void TbrwMulti::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TBrowserDlg::LoadConfiguration(Cfg, Section);
    // The switch is kept in the user's store under CfgSection(), not in Cfg. With no store, or no
    // value in it, the present state stays.
    if (const IMapCfgStoragePtr store = BrowserUserStore())
        mniSelect->setChecked(store->ReadBoolean(CfgSection(), QStringLiteral("Select"), mniSelect->isChecked()));
}

void TbrwMulti::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TBrowserDlg::SaveConfiguration(Cfg, Section);
    if (const IMapCfgStoragePtr store = BrowserUserStore())
        store->WriteBoolean(CfgSection(), QStringLiteral("Select"), mniSelect->isChecked());
}

// --- switching, counting, controls ---------------------------------------------------------

void TbrwMulti::SwitchDataSource(const IidaDataSourcePtr& Source)
{
    // Callers set mniSelect before the call: the configuration saved below contains the switch's
    // state and the load afterwards reads it back, so a state set too late would be at odds with
    // the source shown.
    if (!Source)
        return;
    // While this is set rowChecked ignores the grid, so that box changes caused by the rebuild are
    // not written into the selection as the user's marks.
    FSwitching = true;
    const auto done = qScopeGuard([this] { FSwitching = false; });
    const IMapCfgStoragePtr temp = TMapCfgStorage::Create();
    const QString section = QStringLiteral("Temp");
    // Activate sets the grid up anew, so the layout makes a round trip through a store in memory:
    // saved from the old view, loaded into the new one.
    SaveConfiguration(temp, section);
    // The source left behind keeps no filter of this browser.
    if (const IidaDataSourcePtr old = IdaBrowser->DataSource(); old && old != Source)
        removeUserFilter(old);
    // Held as a copy, so that the argument does not depend on what Activate does with the grid's
    // own fields.
    const TWizardFields wizards = IdaBrowser->Wizards();
    IdaBrowser->Activate(Source, wizards, true);
    LoadConfiguration(temp, section);
    SetupSelectColumn();
    RestartRecordCounter();
    UpdateSelectionStatus();
    UpdateControls();
}

// The background count runs only for the full view. With the marked records shown it is stopped,
// its number set to 0, which UpdateSelectionStatus takes as no count running, and the first panel
// emptied.
void TbrwMulti::RestartRecordCounter()
{
    if (SelectedOnly()) {
        BrowserCounterStop(FRecordCounterId);
        FRecordCounterId = 0;
        stbBaseBrowser->Panels().Items(0)->SetText(QString());
        return;
    }
    TBrowserDlg::RestartRecordCounter();
}

// Counts all marks, or those that pass the grid's filter. If there is no filter, or it cannot be
// compiled or applied, the full count comes back and FilterApplied stays false. With 10 marks of
// which 3 pass, the result is 3 and true; with an unusable filter it is 10 and false.
int TbrwMulti::selectionCount(bool Filtered, bool* FilterApplied)
{
    if (FilterApplied)
        *FilterApplied = false;
    if (!FSelectTable)
        return 0;
    QString compiled;
    QString error;
    // The form's own cursor of the selection is counted, so that a filter
    // of the grid on the selection stays as it is.
    if (Filtered && !Filter().isEmpty() && TFilterWizardDlg::FilterPrecompile(Filter(), compiled, error) &&
        FSelectTable->FilterApply(BrowserUserFilterName(), compiled)) {
        const int count = FSelectTable->GetRecordCount();
        // Must go before returning: isMarked uses the same cursor, and a filter left on it would
        // hide marks that exist.
        FSelectTable->FilterRemove(BrowserUserFilterName());
        if (FilterApplied)
            *FilterApplied = true;
        return count;
    }
    return FSelectTable->GetRecordCount();
}

// Shows the count of marks in the second panel and sets the header box from it. With no marks at
// all the base method writes the status.
void TbrwMulti::UpdateSelectionStatus()
{
    if (!FMultiMode) {
        TBrowserDlg::UpdateSelectionStatus();
        return;
    }
    TVirtualTreeColumn* header = IdaBrowser->Header().Columns().Items(FSelectFieldColumn);
    const auto setHeader = [header](TCheckState State) {
        if (header && header->CheckState() != State)
            header->SetCheckState(State);
    };
    const int n = selectionCount(false);
    if (n < 1) {
        setHeader(csUncheckedNormal);
        TBrowserDlg::UpdateSelectionStatus();
        return;
    }
    bool filtered = false;
    // With 12 marks of which 5 pass the filter, the panel shows 5/12 and compared becomes 5;
    // without a usable filter it shows just 12 and compared stays 12.
    const int m = selectionCount(true, &filtered);
    const auto grouped = [](int Value) { return FloatToStrGrouped(3, false, Value); };
    int compared = n;
    if (filtered) {
        stbBaseBrowser->Panels().Items(1)->SetText(QStringLiteral(" Vybrané: %1/%2  ").arg(grouped(m), grouped(n)));
        compared = m;
    } else {
        stbBaseBrowser->Panels().Items(1)->SetText(QStringLiteral(" Vybrané: %1  ").arg(grouped(n)));
    }
    if (compared < 1) {
        setHeader(csUncheckedNormal);
    } else if (FRecordCounterId > 0) {
        QString total;
        QString filteredTotal;
        BrowserCounterResult(FRecordCounterId, total, filteredTotal);
        // Like is compared with like: marks that pass the filter against the filtered total where
        // the counter has one, else against the total. With 5 passing marks and a filtered total
        // of 5 every offered record is marked, so the header is checked.
        if (compared == BrowserCountValue(filteredTotal.isEmpty() ? total : filteredTotal))
            setHeader(csCheckedNormal);
    } else if (SelectedOnly()) {
        setHeader(csCheckedNormal);
    }
}

void TbrwMulti::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    if (!FMultiMode)
        return;
    const int n = selectionCount(false);
    const bool only = mniSelect->isChecked();
    // Not read back from mniSelect: an action reads as disabled while it is
    // hidden, as it still is when the form first updates its controls.
    const bool any = only || n > 0;
    mniSelect->setEnabled(any);
    SetActionImage(mniSelect, only ? cSelectedOnlyImage : cAllRecordsImage);
    // Marking all or inverting walks the grid's source, which in the view of the marked records is
    // the selection itself, so both are off there.
    mniSelectAll->setEnabled(!only);
    mniInvertAll->setEnabled(!only);
    mniDeselectAll->setEnabled(any);
}

// Renames the last entry that the base method leaves in the report menu, since with marks present
// a report is made from the selection.
void TbrwMulti::mniFastReportPopup()
{
    TBrowserDlg::mniFastReportPopup();
    if (!FMultiMode || mniFastReport->actions().isEmpty() || selectionCount(false) <= 0)
        return;
    mniFastReport->actions().constLast()->setText(QStringLiteral("Pouze vybrané záznamy"));
}

// Decides for both report methods whether the selection replaces the grid's source. At least one
// mark is needed; filters are not considered in this count.
bool TbrwMulti::reportsSelection()
{
    return FMultiMode && FCurrentRecord && FSelectDataSource && selectionCount(false) > 0;
}

void TbrwMulti::ReportPreview()
{
    if (!reportsSelection()) {
        TBrowserDlg::ReportPreview();
        return;
    }
    const IFastReportPtr service = FastReport();
    if (!service || !BeforeReport(FSelectDataSource))
        return;
    // The guard keeps its own reference, so AfterReport gets the source that BeforeReport was
    // given even if the member changes while the report is open. It is created only after
    // BeforeReport agreed, which keeps the two calls paired.
    const IidaDataSourcePtr source = FSelectDataSource;
    const auto after = qScopeGuard([this, source] { AfterReport(source); });
    source->First();
    service->Preview(ReportGroup(), FFastReport, ReportArgs(source, false));
}

bool TbrwMulti::ReportDesign()
{
    if (!reportsSelection())
        return TBrowserDlg::ReportDesign();
    const IFastReportPtr service = FastReport();
    if (!service || !BeforeReport(FSelectDataSource))
        return false;
    const IidaDataSourcePtr source = FSelectDataSource;
    const auto after = qScopeGuard([this, source] { AfterReport(source); });
    source->First();
    if (!service->Design(ReportGroup(), FFastReport, ReportArgs(source, false)))
        return false;
    // The designer may have read through the source, so it is set back to the first record before
    // the preview.
    source->First();
    service->Preview(ReportGroup(), FFastReport, ReportArgs(source, false));
    return true;
}

void TbrwMulti::afterChange()
{
    UpdateSelectionStatus();
    UpdateControls();
}

// --- marks --------------------------------------------------------------------------------

bool TbrwMulti::isMarked(const void* Rec) { return FSelectTable && FSelectTable->Seek(Rec, true, 0, rdForward); }

// Returns true when the record is marked afterwards, whether it was added now or was there
// already. Callers can therefore mark a range without first testing each row.
bool TbrwMulti::addMark(const void* Rec)
{
    if (!FSelectTable)
        return false;
    if (FSelectTable->RecordAdd(Rec))
        return true;
    // A record that is marked already stays marked; a key taken in another
    // unique index of the selection is a refusal. The table's error is kept
    // for the message.
    if (FSelectTable->GetLastError().DbResult != nxeKeyViolation)
        return false;
    // Saved before isMarked, because its seek on the same table can replace the last error.
    const QString text = FSelectTable->GetLastErrorText();
    if (isMarked(Rec))
        return true;
    FRefusal = text;
    return false;
}

// Removing a mark that is not there succeeds. Otherwise the seek in isMarked has placed the cursor
// on the mark, and RecordDelete deletes the record at the cursor, so nothing may use FSelectTable
// between the two.
bool TbrwMulti::removeMark(const void* Rec)
{
    if (!isMarked(Rec))
        return true;
    return FSelectTable->RecordDelete();
}

bool TbrwMulti::toggleMark(const void* Rec) { return isMarked(Rec) ? FSelectTable->RecordDelete() : addMark(Rec); }

// A refusal saved by addMark is preferred to the table's last error, which a later seek may have
// changed. It is cleared at once so that it cannot explain a later, different failure.
void TbrwMulti::showWriteError()
{
    QString reason = FRefusal;
    FRefusal.clear();
    if (reason.isEmpty() && FSelectTable)
        reason = FSelectTable->GetLastErrorText();
    MessageError(QStringLiteral("Výběr nelze změnit: %1").arg(reason));
}

// The test may seek in FSelectTable, so a refresh of the grid can move that cursor; code must not
// count on its position across calls into the grid.
void TbrwMulti::updateRowCheck(TVirtualNode* Node)
{
    if (FMultiMode)
        SetRowCheck(Node, SelectedOnly(), [this](const void* Rec) { return isMarked(Rec); });
}

void TbrwMulti::refreshChecks()
{
    SetRowChecks(SelectedOnly(), [this](const void* Rec) { return isMarked(Rec); });
}

// Writes a toggled box into the selection. The node already has its new state here, so a refused
// write sets it back to the opposite one to keep the box true to the table.
void TbrwMulti::rowChecked(TVirtualNode* Node)
{
    if (!FMultiMode || FSwitching || !IdaBrowser->DataSource())
        return;
    // Shared, because the queued call below reads the record after this method has returned and
    // the row may be gone.
    auto rec = std::make_shared<TidaRecordBuffer>(IdaBrowser->DataSource());
    if (!IdaBrowser->GetRecord(Node, rec->Data()))
        return;
    const bool checked = isCheckedState(Node->CheckState);
    if (!(checked ? addMark(rec->Data()) : removeMark(rec->Data()))) {
        showWriteError();
        Node->CheckState = checked ? csUncheckedNormal : csCheckedNormal;
        IdaBrowser->viewport()->update();
        afterChange();
        return;
    }
    if (!SelectedOnly() || checked) {
        afterChange();
        return;
    }
    // The row goes from the view of the marked records. The grid is still
    // inside the click (or key) that toggled the box, so it is rebuilt once
    // control is back in the event loop.
    const bool last = IdaBrowser->RecordCount() == 1;
    // The form is the context object, so Qt drops the queued call if the form is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, rec, last] {
            // The user may have switched to the full view before the queued call came up; there
            // the row stays and nothing has to be reread.
            if (!SelectedOnly())
                return;
            // Taking the mark from the only row shown would leave an empty view, so the form goes
            // back to all records.
            if (last) {
                mniSelect->setChecked(false);
                SwitchDataSource(FDataSource);
                return;
            }
            IdaBrowser->RereadFromRecord(rec->Data());
            afterChange();
        },
        Qt::QueuedConnection);
}

void TbrwMulti::mniSelectClick() { SwitchDataSource(mniSelect->isChecked() ? FSelectDataSource : FDataSource); }

void TbrwMulti::mniSelectAllClick() { markAll(false); }

void TbrwMulti::mniInvertAllClick() { markAll(true); }

// Marks each record of the grid's source, or flips its mark, in steps of cMarkBlock. A filter on
// the source limits the records reached, and marks outside it are not touched. An interruption or
// a failure ends the loop but keeps the steps already committed.
void TbrwMulti::markAll(bool Invert)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!FMultiMode || !source || !FSelectTable)
        return;
    const size_t size = size_t(source->GetRecordSize());
    // One buffer serves all steps: with records of 200 bytes it takes 200 times 500, or 100000
    // bytes, and record i starts at byte 200 times i.
    std::vector<char> block(size * cMarkBlock, 0);
    // Dynamic fields are held outside the fixed record, so they are released per record before the
    // bytes are zeroed; zeroing first would lose the pointers. The next read then finds a clean
    // block.
    const auto release = [&](int Count) {
        for (int i = 0; i < Count; ++i)
            source->RecordNullDynFields(block.data() + size * size_t(i));
        std::fill(block.begin(), block.end(), 0);
    };
    bool failed = false;
    {
        ProgressInit(pmProgress, source->GetRecordCount(), QStringLiteral("Výběr"),
                     QStringLiteral("Chcete skutečně přerušit průběh?"));
        TProgressDoneGuard progress;
        source->First();
        while (!ProgressInterrupted()) {
            // A step is kept whole or not at all: a refused write takes back
            // the marks of its step, the steps before stay.
            TWriteTransaction step(FSelectTable);
            int read = 0;
            // Marking all copies the step inside the store where it can; when
            // it cannot, or some of the step is marked already (or refused),
            // nothing has moved and the records are read here.
            const bool copied = !Invert && IdaRecordsAddFrom(*FSelectTable, *source, cMarkBlock, read);
            if (!copied)
                source->RecordsRead(block.data(), cMarkBlock, read, true, rdForward);
            // The end of the source: 1200 records go as 500, 500 and 200, and the next step reads
            // nothing and leaves with an empty transaction.
            if (read <= 0)
                break;
            // Marking all adds the step in one go; when some of it is marked
            // already (or refused), the batch leaves nothing behind and the
            // records go one by one.
            const bool added = copied || (!Invert && FSelectTable->RecordsAdd(block.data(), read));
            // Skipped when the step has gone in as a whole, and always used for inverting, where
            // each record needs its own decision. The first failure stops it.
            for (int i = 0; i < read && !failed && !added; ++i) {
                const void* rec = block.data() + size * size_t(i);
                failed = !(Invert ? toggleMark(rec) : addMark(rec));
            }
            if (failed) {
                showWriteError();
            } else if (step.Started() && !step.Commit()) {
                failed = true;
                MessageError(QStringLiteral("Výběr nelze změnit: %1")
                                 .arg(FSelectTable->GetDatabase()->GetLastErrorText()));
            }
            // A copied step never filled the block. This comes before the exit on failure, so the
            // records read are released on that way too.
            if (!copied)
                release(read);
            if (failed)
                break;
            ProgressIncrement(read);
        }
    }
    // Run after a failure or an interruption as well, since earlier steps may have changed marks
    // that the grid still shows in their old state.
    IdaBrowser->RefreshRecords();
    refreshChecks();
    afterChange();
}

// Without a filter the whole selection is emptied at once; with one, only the marks that pass it
// go. A filter that cannot be compiled or applied deletes nothing and shows a message.
void TbrwMulti::mniDeselectAllClick()
{
    if (!FMultiMode || !FSelectTable)
        return;
    const bool wasSelectedOnly = SelectedOnly();
    {
        TWaitCursor wait;
        QString compiled;
        QString error;
        const QString name = QStringLiteral("Filter");
        if (Filter().isEmpty()) {
            if (!FSelectTable->Clear())
                showWriteError();
        } else if (!TFilterWizardDlg::FilterPrecompile(Filter(), compiled, error) ||
                   !FSelectTable->FilterApply(name, compiled)) {
            FSelectTable->FilterRemove(name);
            MessageError(QStringLiteral("Chybný filtr: %1").arg(error.isEmpty() ? FSelectTable->GetLastErrorText()
                                                                                : error));
        } else {
            // Only the marks that pass the filter go: the records the filter
            // lets through are read first and then deleted by key.
            const size_t size = size_t(FSelectTable->GetRecordSize());
            // Collected before anything is deleted, because removeMark seeks and deletes on the
            // same cursor that walks the filtered records.
            std::vector<std::vector<char>> passing;
            std::vector<char> rec(size, 0);
            bool more = FSelectTable->First();
            while (more && FSelectTable->RecordRead(rec.data(), false)) {
                passing.push_back(rec);
                // The copy in passing has taken over the pointers to the dynamic fields. The bytes
                // are zeroed without releasing them, so that the next read does not work on fields
                // the copy still needs.
                std::fill(rec.begin(), rec.end(), 0);
                more = FSelectTable->Next();
            }
            FSelectTable->FilterRemove(name);
            TWriteTransaction step(FSelectTable);
            bool failed = false;
            for (std::vector<char>& r : passing) {
                if (!failed && !removeMark(r.data())) {
                    failed = true;
                    showWriteError();
                }
                // Runs for each collected record, also after a failure, because these copies own
                // their dynamic fields.
                FSelectTable->RecordNullDynFields(r.data());
            }
            // After a refused deletion the step is left uncommitted, so the marks deleted before
            // it come back.
            if (!failed && step.Started())
                step.Commit();
        }
    }
    // The marks just shown are the ones that went, so the form returns to all records; the switch
    // is set first, as SwitchDataSource expects.
    if (wasSelectedOnly) {
        mniSelect->setChecked(false);
        SwitchDataSource(FDataSource);
        return;
    }
    IdaBrowser->RefreshRecords();
    refreshChecks();
    afterChange();
}

// --- the mouse ----------------------------------------------------------------------------

bool TbrwMulti::eventFilter(QObject* Watched, QEvent* Event)
{
    // The press goes on to the base filter whatever mouseDown did, so marking with Shift or Ctrl
    // does not replace the grid's usual handling of the click.
    if (Watched == IdaBrowser->viewport() && Event->type() == QEvent::MouseButtonPress && FMultiMode)
        IdaBrowser->Guarded([&] { mouseDown(static_cast<QMouseEvent*>(Event)); });
    return TBrowserDlg::eventFilter(Watched, Event);
}

// Ctrl flips the mark of the row hit, Shift marks the rows from the focused one to it, and both
// together flip each row of that range. Without either key, a row under the mouse or a focused
// row, nothing is done and the result is false.
bool TbrwMulti::mouseDown(QMouseEvent* Event)
{
    const Qt::KeyboardModifiers mods = Event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    if (!(shift || ctrl) || !IdaBrowser->DataSource())
        return false;
    PVirtualNode hit = IdaBrowser->NodeOf(IdaBrowser->indexAt(Event->position().toPoint()));
    PVirtualNode focused = IdaBrowser->FocusedNode();
    if (!hit || !focused)
        return false;
    bool failed = false;
    // Does nothing after the first failure, and passes over a row whose record the grid cannot
    // give.
    const auto visit = [&](PVirtualNode Node, bool Toggle) {
        void* rec = nullptr;
        if (failed || !IdaBrowser->GetRecordPointer(Node, rec))
            return;
        failed = !(Toggle ? toggleMark(rec) : addMark(rec));
    };
    {
        TWriteTransaction step(FSelectTable);
        if (shift) {
            // The range works in both directions and includes both ends: focus on row 7 and a
            // click on row 3 visit rows 3 to 7, five in all.
            const int from = std::min(focused->Index, hit->Index);
            const int to = std::max(focused->Index, hit->Index);
            for (int i = from; i <= to && i < IdaBrowser->RootNode()->ChildCount(); ++i)
                visit(IdaBrowser->RootNode()->Children[size_t(i)].get(), ctrl);
        } else {
            visit(hit, true);
        }
        // On failure the step is not committed, so a range is marked whole or left as it was; the
        // refresh below then shows the boxes as the table has them.
        if (failed)
            showWriteError();
        else if (step.Started())
            step.Commit();
    }
    IdaBrowser->RefreshRecords();
    refreshChecks();
    afterChange();
    return true;
}
