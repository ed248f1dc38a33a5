// The browser of graphic objects: the form, the selection check boxes, the
// status of the selection, the selected-only mode with its in-memory copy
// and the clipped columns. The database actions, the images and hints and
// the registration are in GrfBrwActions.cpp.
#include "kernel/browsers/grf/GrfBrw.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/browsers/gui/FilterWizardDlg.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "platform/engine/SqlLiterals.h"

#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>

#include <cmath>
#include <limits>

namespace {

// The images of the selected-only switch: on and off.
constexpr int cSelectedOnlyImage = 330;
constexpr int cAllRecordsImage = 23;
// The image of the clipping item of the header menu.
constexpr int cClipImage = 116;
// A statement of this browser may run for a minute.
constexpr int cSqlTimeout = 60000;
// Section that switchSource writes and reads back within one call, in a storage object created for
// that call alone.
const QString cTempSection = QStringLiteral("Temp");

// The condition that names one object by its identifier.
QString idtCondition(const TGrfIdt& Idt)
{
    // All four parts are put in as numbers, so nothing needs quoting. Kind 2, Level 5, Specif -1,
    // Number 40 gives "(Kind=2)and(Level=5)and(Specif=-1)and(Number=40)".
    return QStringLiteral("(Kind=%1)and(Level=%2)and(Specif=%3)and(Number=%4)")
        .arg(int(Idt.Kind))
        .arg(int(Idt.Level))
        .arg(Idt.Specif)
        .arg(Idt.Number);
}

} // namespace

// The key of this browser's work in the layer: activation in FormShow and UpdateControls and
// deactivation in the destructor must pass the same name.
const QString TGrfBrw::WorkName = QStringLiteral("Br_Grf");

// Only builds the controls and hooks up the handlers. No work file or copy exists yet, so the
// handlers look up the layer and the selection when they run and cope with null.
TGrfBrw::TGrfBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("GrfBrw"));
    setWindowTitle(QStringLiteral("Grafické objekty"));

    // The action at the front before anything is added. Button and separator are both inserted
    // ahead of it, which keeps them in that order; with an empty toolbar it is null and both are
    // appended.
    QAction* first = Toolbar->actions().isEmpty() ? nullptr : Toolbar->actions().constFirst();
    SelectBtn = new QAction(this);
    SelectBtn->setObjectName(QStringLiteral("SelectBtn"));
    SelectBtn->setCheckable(true);
    SelectBtn->setText(QStringLiteral("Zobrazovat jen vybrané"));
    SelectBtn->setToolTip(QStringLiteral("Zobrazovat jen vybrané"));
    SetActionImage(SelectBtn, cAllRecordsImage);
    Toolbar->insertAction(first, SelectBtn);
    TBXSeparatorItem5 = Toolbar->insertSeparator(first);
    TBXSeparatorItem5->setObjectName(QStringLiteral("TBXSeparatorItem5"));
    Grf2Sep = Toolbar->addSeparator();
    Grf2Sep->setObjectName(QStringLiteral("Grf2Sep"));
    ViewBtn = Toolbar->addAction(QStringLiteral("Vyhledání objektu v mapě"));
    ViewBtn->setObjectName(QStringLiteral("ViewBtn"));
    ViewBtn->setToolTip(QStringLiteral("Vyhledání objektu v mapě"));
    GrfNextSep = Toolbar->addSeparator();
    GrfNextSep->setObjectName(QStringLiteral("GrfNextSep"));
    // The toggle of the switch runs the click, which sets the switch again
    // from the mode it reached.
    connect(SelectBtn, &QAction::triggered, this, [this] { SelectBtnClick(); });
    connect(ViewBtn, &QAction::triggered, this, [this] { ViewBtnClick(); });

    SelectMnu = new QMenu(this);
    SelectMnu->setObjectName(QStringLiteral("SelectMnu"));
    SelectAllMnu = SelectMnu->addAction(QStringLiteral("Vybrat vše"));
    SelectAllMnu->setObjectName(QStringLiteral("SelectAllMnu"));
    InvertAllMnu = SelectMnu->addAction(QStringLiteral("Invertovat výběr"));
    InvertAllMnu->setObjectName(QStringLiteral("InvertAllMnu"));
    DeselectAllMnu = SelectMnu->addAction(QStringLiteral("Vyprázdnit výběr "));
    DeselectAllMnu->setObjectName(QStringLiteral("DeselectAllMnu"));
    connect(SelectAllMnu, &QAction::triggered, this, [this] { SelectAllMnuClick(); });
    connect(InvertAllMnu, &QAction::triggered, this, [this] { InvertAllMnuClick(); });
    connect(DeselectAllMnu, &QAction::triggered, this, [this] { DeselectAllMnuClick(); });
    IdaBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in viewport coordinates, so it is mapped through the viewport and not
    // through the browser widget. A form opened for choosing a record shows no selection menu.
    connect(IdaBrowser, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        if (!FSelectMode)
            SelectMnu->popup(IdaBrowser->viewport()->mapToGlobal(At));
    });

    TBActions = new QObject(this);
    TBActions->setObjectName(QStringLiteral("TBActions"));

    // A double click runs the browser's own choice instead of the base's OK.
    disconnect(IdaBrowser, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { IdaBrowserDblClick(); });

    // Asks for the selection at each call instead of capturing it, so the grid never holds on to
    // the file. Without a selection a row counts as not selected.
    const auto selected = [this](const void* Rec) {
        const ISelectFilePtr sel = selection();
        return sel && sel->Exists(recordIdt(Rec));
    };
    BindRowChecks(selected);
    IdaBrowser->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { rowChecked(Node); };
    IdaBrowser->OnColumnChecked = [this](TCustomVirtualStringTree*, int Column) {
        TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(Column);
        if (FSelectMode || !c || Column != FSelectFieldColumn)
            return;
        // The state is the one after the click: a cleared header box empties the selection, a
        // ticked one selects everything. Other states do nothing. The work goes through the menu
        // actions, so both routes share the same code.
        if (c->CheckState() == csUncheckedNormal)
            DeselectAllMnu->trigger();
        else if (c->CheckState() == csCheckedNormal)
            SelectAllMnu->trigger();
    };
    IdaBrowser->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, int Column,
                                         bool&, int& ImageIndex) {
        // For the other image kinds the index passed in stays as it is.
        if (Kind == ikNormal || Kind == ikSelected)
            ImageIndex = IdaBrowserGetImageIndex(Node, Column, ImageIndex);
    };
    InstallImages();
}

// The order matters: first the counter that calls back into the form, then the copy, then the
// layer's work, and the work file last.
TGrfBrw::~TGrfBrw()
{
    // The count's worker calls this form's range: it ends before the form does.
    BrowserCounterStop(FRecordCounterId);
    FRecordCounterId = 0;
    // The copy goes with the form: its calculated values call the form.
    CloseAndNil(FSelect);
    // Only a form that FormShow activated is withdrawn from the layer, and the layer is looked up
    // again because it may be missing by now.
    if (FWorkActivated)
        if (const std::shared_ptr<ILayerGRF> l = layer())
            l->WorkDeactivate(WorkName);
    FWorkActivated = false;
    closeWorkFile();
}

// --- runs ---------------------------------------------------------------------------------

void TGrfBrw::Execute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                      const QString& BrowserName, const QString& BrowserCaption, bool CanEdit, bool MakeSelect)
{
    try {
        // The form lives inside the try block, so an exception destroys it, with its counter, copy
        // and work file, before the message is shown.
        TGrfBrw form;
        form.InternalGrfExecute(DataSource, Wizards, BrowserName, BrowserCaption, CanEdit, MakeSelect);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TGrfBrw"));
    }
}

bool TGrfBrw::Select(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards, const QString& BrowserName,
                     const QString& BrowserCaption, void* Rec)
{
    // A reported exception gives false, the same result as a missing data source or a work file
    // that cannot be opened.
    try {
        TGrfBrw form;
        return form.InternalGrfSelect(DataSource, Wizards, BrowserName, BrowserCaption, Rec);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TGrfBrw"));
        return false;
    }
}

// Sets up what the form reads while it is shown: FormShow needs FGrfFile and FTableName for the
// layer's work and FMakeSelect to start in the selected-only mode. These must therefore be set
// before InternalExecute.
void TGrfBrw::InternalGrfExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                 const QString& BrowserName, const QString& BrowserCaption, bool CanEdit,
                                 bool MakeSelect)
{
    if (!DataSource)
        return;
    TStringTreeOptions& options = IdaBrowser->TreeOptions();
    // Adds check support to the options already set. InternalGrfSelect leaves this out, as a
    // choice has no selection column to tick.
    options.SetMiscOptions(options.MiscOptions() + toCheckSupport);
    FCanEdit = CanEdit;
    if (!openWorkFile())
        return;
    // Closes the work file on every way out, an exception included.
    const auto done = qScopeGuard([this] { closeWorkFile(); });
    FMakeSelect = MakeSelect;
    InternalExecute(DataSource, Wizards, BrowserName, DataSource->GetName(), BrowserCaption);
}

bool TGrfBrw::InternalGrfSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                const QString& BrowserName, const QString& BrowserCaption, void* Rec)
{
    if (!DataSource)
        return false;
    IdaBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    if (!openWorkFile())
        return false;
    const auto done = qScopeGuard([this] { closeWorkFile(); });
    // A choice shows neither the selection nor the locks.
    TWizardFields wizards = Wizards;
    // The caller's descriptions are const and stay as they were; the lock and selection columns
    // are hidden in a copy of the list.
    for (TWizardField& w : wizards)
        if (w.DataType == wtLock || w.DataType == wtSelect)
            w.Visible = wvNever;
    return InternalSelect(DataSource, wizards, BrowserName, DataSource->GetName(), BrowserCaption, Rec);
}

// Takes the work file from the layer and remembers its table name. On failure FGrfFile is null and
// the caller must not go on to show the form. The name outlives closeWorkFile, which resets only
// the file.
bool TGrfBrw::openWorkFile()
{
    const std::shared_ptr<ILayerGRF> l = layer();
    FGrfFile = l ? l->WorkFile(true) : nullptr;
    if (!FGrfFile)
        return false;
    FTableName = FGrfFile->GetTableName();
    return true;
}

void TGrfBrw::closeWorkFile() { CloseAndNil(FGrfFile); }

// Gives the form a work file opened elsewhere; null clears the table name too. The destructor
// closes whatever file is set at that time.
void TGrfBrw::SetGrfFile(const std::shared_ptr<IGrfFile>& File)
{
    FGrfFile = File;
    FTableName = File ? File->GetTableName() : QString();
}

// Looked up from Map at every call and null as soon as one link is missing, so each caller has to
// test the result.
std::shared_ptr<ILayerGRF> TGrfBrw::layer() const
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

std::shared_ptr<ISelectFile> TGrfBrw::selection() const
{
    const std::shared_ptr<ILayerGRF> l = layer();
    return l ? l->SelectFile() : nullptr;
}

// Relies on fields 0 to 3 being Kind, Level, Specif and Number, in that order. The record is read
// through FDataSource even when the grid shows the copy, which works because ShowSelected creates
// the copy with the same field list. A null record or source gives a default identifier.
TGrfIdt TGrfBrw::recordIdt(const void* Rec) const
{
    if (!Rec || !FDataSource)
        return TGrfIdt();
    IidaDataSource& s = *FDataSource;
    return TGrfIdt::Make(uint8_t(s.GetTrueValue(Rec, 0).toUInt()), uint16_t(s.GetTrueValue(Rec, 1).toUInt()),
                         s.GetTrueValue(Rec, 2).toInt(), s.GetTrueValue(Rec, 3).toInt());
}

// --- showing ------------------------------------------------------------------------------

void TGrfBrw::FormShow()
{
    TBrowserDlg::FormShow();
    // Runs once per form, with an empty identifier. FWorkActivated then lets UpdateControls pass
    // on the focused row and tells the destructor to deactivate.
    if (const std::shared_ptr<ILayerGRF> l = layer(); l && FGrfFile && !FWorkActivated) {
        l->WorkActivate(WorkName, FTableName, FGrfFile->GetPassword(), TGrfIdt());
        FWorkActivated = true;
    }
    CreateDbActions();
    SetupSelectColumn();
    refreshChecks();
    UpdateControls();
    // UpdateControls has just enabled the button according to the selection count, so this test
    // must come after it. With nothing selected the form opens with all records.
    if (FMakeSelect && SelectBtn->isEnabled() && !FSelect)
        ShowSelected();
    UpdateClipMarks();
}

bool TGrfBrw::CheckWizardFields(const IidaDataSourcePtr& DataSource, TWizardFields& Wizards)
{
    return TBrowserDlg::CheckWizardFields(DataSource, Wizards);
}

void TGrfBrw::SetupSelectColumn()
{
    // Stays -1 in a form for choosing and when no column shows the selection; the header handler
    // then ignores every click.
    FSelectFieldColumn = -1;
    if (FSelectMode)
        return;
    const TWizardFields& wizards = IdaBrowser->Wizards();
    // The position in the descriptions is used as the column index. If several columns have the
    // selection type, the last one is taken.
    for (int i = 0; i < wizards.size(); ++i)
        if (wizards[i].DataType == wtSelect)
            FSelectFieldColumn = i;
    TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(FSelectFieldColumn);
    if (!c)
        return;
    c->SetCheckBox(true);
    c->SetOptions(c->Options() + TVTColumnOptions{coAllowClick});
    IdaBrowser->Header().SetMainColumn(FSelectFieldColumn);
}

// The selection file decides and the boxes only mirror it, so this must be called after every
// change that did not go through a row's own box.
void TGrfBrw::refreshChecks()
{
    if (FSelectMode)
        return;
    SetRowChecks(false, [this](const void* Rec) {
        const ISelectFilePtr sel = selection();
        return sel && sel->Exists(recordIdt(Rec));
    });
}

// Derives the state of all buttons and menu items from the mode, the selection and the focused
// row. It must run again after a change to any of them; FormShow and ShowSelected rely on the
// state it leaves on SelectBtn.
void TGrfBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    const std::shared_ptr<ILayerGRF> l = layer();
    Toolbar->setUpdatesEnabled(false);
    // Painting is turned on again on every exit, so an exception cannot leave the toolbar frozen.
    const auto resume = qScopeGuard([this] { Toolbar->setUpdatesEnabled(true); });
    SelectBtn->setEnabled(l && l->SelectCount() > 0);
    // setChecked does not emit triggered, so setting the state from code does not run
    // SelectBtnClick again.
    SelectBtn->setChecked(FSelect != nullptr);
    SetActionImage(SelectBtn, FSelect ? cSelectedOnlyImage : cAllRecordsImage);
    setWindowTitle(FBrowserCaption + (FSelect ? QStringLiteral(" - výběr - ") : QStringLiteral(" - ")) + FTableName);
    ViewBtn->setVisible(!FSelectMode);
    // The copy holds nothing but selected objects, so selecting all or inverting is offered only
    // while all records are shown.
    SelectAllMnu->setEnabled(!FSelect);
    InvertAllMnu->setEnabled(!FSelect);
    DeselectAllMnu->setEnabled(SelectBtn->isEnabled());

    // The work follows the focused row; the map can show only a graphic
    // object that the work file holds.
    TGrfIdt idt;
    bool focused = false;
    if (const IidaDataSourcePtr source = IdaBrowser->DataSource()) {
        // The buffer belongs to the source the grid shows now, which is the copy in the
        // selected-only mode.
        TidaRecordBuffer rec(source);
        focused = IdaBrowser->GetSelected(rec.Data());
        if (focused)
            idt = recordIdt(rec.Data());
    }
    if (l && FWorkActivated)
        l->WorkActivate(WorkName, FTableName, FGrfFile ? FGrfFile->GetPassword() : QString(), idt);
    // The tests run from cheap to costly: the work file is asked only for a focused row of kind 1
    // to 9, the same kinds that RangeApply lets through.
    ViewBtn->setEnabled(focused && idt.Kind >= 1 && idt.Kind <= 9 && FGrfFile && FGrfFile->ObjectExists(idt));

    const IGrfAppInterfacePtr app = l ? l->GetApp() : nullptr;
    for (unsigned v = 0; v < DBActionCount; ++v) {
        QAction* a = FDbActions[v];
        if (!a)
            continue;
        QString reason;
        // The application is asked only about visible actions. For a hidden one, or without an
        // application, the action is disabled and the reason stays empty.
        const bool enabled = a->isVisible() && app && app->AcceptAction(TDBAction(v), reason);
        a->setEnabled(enabled);
        // The picture hint shows the caption with the reason in red.
        SetHintMarkup(*a, QStringLiteral("%LOGTEXT:") + reason + u'\\' + DbActionRec(TDBAction(v)).Caption);
    }
}

// --- the selection ----------------------------------------------------------------------------

void TGrfBrw::IdaBrowserSetCheckRow(const void* Rec, bool Value)
{
    // Changes only the selection file. Boxes, status panel and buttons are left to the caller.
    const ISelectFilePtr sel = selection();
    if (!sel)
        return;
    if (Value)
        sel->Insert(recordIdt(Rec), 1.0);
    else
        sel->Delete(recordIdt(Rec));
}

void TGrfBrw::rowChecked(TVirtualNode* Node)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    const ISelectFilePtr sel = selection();
    // FSwitching is set while switchSource rebuilds the grid; check events raised meanwhile must
    // not alter the selection.
    if (FSelectMode || FSwitching || !source || !sel)
        return;
    // Held by a shared pointer because the queued call below still needs the record after this
    // method has returned.
    auto rec = std::make_shared<TidaRecordBuffer>(source);
    if (!IdaBrowser->GetRecord(Node, rec->Data()))
        return;
    const TGrfIdt idt = recordIdt(rec->Data());
    // The box is set from what the file holds after the inversion, not from the click, so the two
    // cannot drift apart.
    sel->Invert(idt);
    Node->CheckState = sel->Exists(idt) ? csCheckedNormal : csUncheckedNormal;
    IdaBrowser->RefreshNode(Node);
    if (!FSelect) {
        UpdateSelectionStatus();
        UpdateControls();
        return;
    }
    // The row leaves the copy. The grid is still inside the click (or key)
    // that toggled the box, so it is read again once control is back in the
    // event loop.
    deleteCopiedRow(idt);
    // Taken at the click, before the grid is read again: one record means that the row just
    // cleared was the last one shown.
    const bool last = IdaBrowser->RecordCount() == 1;
    // With the form as context object, Qt drops the queued call if the form is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, rec, last] {
            // The mode may have been left between the click and this call; there is then no copy
            // to read again.
            if (!FSelect)
                return;
            if (last) {
                ShowAll();
                return;
            }
            IdaBrowser->RereadFromRecord(rec->Data());
            UpdateSelectionStatus();
            UpdateControls();
        },
        Qt::QueuedConnection);
}

QString TGrfBrw::allCondition() const
{
    // Definitions (kinds from 128) are never selected.
    if (FFilterIda.isEmpty())
        return QStringLiteral("Kind<128");
    // The parentheses keep an "or" in the user's filter from letting definitions in: "Level=1 or
    // Level=2" becomes "(Kind<128)and(Level=1 or Level=2)".
    return QStringLiteral("(Kind<128)and(") + FFilterIda + u')';
}

void TGrfBrw::SelectAllMnuClick()
{
    // Adds every object that meets the condition, not just the rows loaded in the grid, so the
    // records and their boxes are read again afterwards.
    if (const ISelectFilePtr sel = selection())
        sel->InsertAll(FDataSource->GetFullName(), allCondition());
    IdaBrowser->RefreshRecords();
    refreshChecks();
    UpdateControls();
    UpdateSelectionStatus();
}

void TGrfBrw::InvertAllMnuClick()
{
    if (const ISelectFilePtr sel = selection())
        sel->InvertAll(FDataSource->GetFullName(), allCondition());
    IdaBrowser->RefreshRecords();
    refreshChecks();
    UpdateControls();
    UpdateSelectionStatus();
}

void TGrfBrw::DeselectAllMnuClick()
{
    // Removes only what passes the user's filter; selected objects outside it stay selected, also
    // when the selected-only mode ends below.
    if (const ISelectFilePtr sel = selection())
        sel->DeleteAll(FDataSource->GetFullName(), allCondition());
    if (FSelect) {
        // clipActive reads this button, so clearing it first stops the clipping of values before
        // ShowAll fills the grid from the full table.
        SelectBtn->setChecked(false);
        ShowAll();
        return;
    }
    IdaBrowser->RefreshRecords();
    refreshChecks();
    UpdateControls();
    UpdateSelectionStatus();
}

void TGrfBrw::UpdateSelectionStatus()
{
    TBrowserDlg::UpdateSelectionStatus();
    TVirtualTreeColumn* header = IdaBrowser->Header().Columns().Items(FSelectFieldColumn);
    // Sets the header box only when its state differs, and does nothing when there is no selection
    // column.
    const auto setHeader = [header](TCheckState State) {
        if (header && header->CheckState() != State)
            header->SetCheckState(State);
    };
    const auto grouped = [](int Value) { return FloatToStrGrouped(3, false, Value); };
    TStatusPanelPro* panel = stbBaseBrowser->Panels().Items(1);
    int m = 0;
    if (FSelect) {
        // Counted on a cursor of the form's own, so that the grid keeps its
        // filter and position.
        const IidaDataSourcePtr copy = FSelect->Duplicate();
        if (!copy)
            return;
        // The total n is counted without the user's filter, then the filter is applied for m. With
        // 350 objects copied and 35 passing, the panel shows 35/350; without a filter, or with one
        // that fails to compile or apply, it shows the total alone.
        copy->FilterRemove(BrowserUserFilterName());
        const int n = copy->GetRecordCount();
        if (n <= 0)
            return;
        QString compiled;
        QString error;
        if (!FFilterIda.isEmpty() && TFilterWizardDlg::FilterPrecompile(FFilterIda, compiled, error) &&
            copy->FilterApply(BrowserUserFilterName(), compiled)) {
            m = copy->GetRecordCount();
            panel->SetText(QStringLiteral(" Vybrané: ") + grouped(m) + u'/' + grouped(n) + QStringLiteral("  "));
        } else {
            m = n;
            panel->SetText(QStringLiteral(" Vybrané: ") + grouped(n) + QStringLiteral("  "));
        }
    } else {
        const ISelectFilePtr sel = selection();
        const int n = sel ? sel->Count() : 0;
        if (n <= 0) {
            setHeader(csUncheckedNormal);
            return;
        }
        panel->SetText(QStringLiteral(" Vybrané: ") + grouped(n) + QStringLiteral("  "));
        m = n;
    }
    if (m <= 0) {
        setHeader(csUncheckedNormal);
    } else if (FRecordCounterId > 0) {
        // The box is ticked when the selection is as large as the records counted, the filtered
        // count being preferred over the total. With 40 selected, a count of 40 ticks it and a
        // finished count of 55 clears it.
        QString total;
        QString filtered;
        BrowserCounterResult(FRecordCounterId, total, filtered);
        bool known = false;
        const int counted = BrowserCountValue(filtered.isEmpty() ? total : filtered, &known);
        // A finished count that differs clears the box; one still running
        // leaves it as it is.
        if (counted == m)
            setHeader(csCheckedNormal);
        else if (known)
            setHeader(csUncheckedNormal);
    } else if (SelectBtn->isChecked()) {
        // RestartRecordCounter has stopped the counter in the selected-only mode, and every row
        // there is selected.
        setHeader(csCheckedNormal);
    }
}

void TGrfBrw::RestartRecordCounter()
{
    // The copy needs no background count, as UpdateSelectionStatus counts it directly. The zero id
    // is what leads that method past the comparison with the counter.
    if (FSelect) {
        BrowserCounterStop(FRecordCounterId);
        FRecordCounterId = 0;
        stbBaseBrowser->Panels().Items(0)->SetText(QString());
        return;
    }
    TBrowserDlg::RestartRecordCounter();
}

void TGrfBrw::RangeApply(const IidaDataSourcePtr& DataSource)
{
    // The graphic objects, whatever their Specif and number: the
    // ends of the range are the extreme keys of kinds 1 and 9.
    if (!DataSource || DataSource->GetActiveIndex().compare(QStringLiteral("Idt"), Qt::CaseInsensitive) != 0)
        return;
    // Specif and Number are signed, so the range has to start at the lowest negative value and not
    // at 0.
    constexpr int lowest = std::numeric_limits<int32_t>::min();
    constexpr int highest = std::numeric_limits<int32_t>::max();
    // The values follow the key order Kind, Level, Specif, Number; under another index they would
    // fall on other fields, hence the test of the active index.
    DataSource->RangeApplyF({1, 0, lowest, lowest}, {9, 65535, highest, highest});
}

// --- the selected-only mode -------------------------------------------------------------------

bool TGrfBrw::execSql(const QString& Sql)
{
    // Runs a statement in the session and database of FDataSource, where ShowSelected also creates
    // the copy. A missing manager or session gives false just as a failed statement does; telling
    // the user is left to the caller.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaDatabasePtr db = FDataSource ? FDataSource->GetDatabase() : nullptr;
    const IidaSessionPtr session = db ? db->GetSession() : nullptr;
    if (!ida || !session)
        return false;
    const IidaQueryPtr q = ida->ExecQuery(session->GetName(), db->GetName(), FDataSource->GetPassword(), Sql,
                                          cSqlTimeout);
    return q && ida->GetLastError().Number == idaNone;
}

bool TGrfBrw::deleteCopiedRow(const TGrfIdt& Idt)
{
    // Without a copy the result is false and no message appears.
    if (!FSelect)
        return false;
    if (execSql(QStringLiteral("DELETE FROM ") + SqlQuotedIdent(FSelect->GetName()) + QStringLiteral(" WHERE ") +
                idtCondition(Idt)))
        return true;
    MessageError(QStringLiteral("Chyba SQL při mazání záznamu"));
    return false;
}

// Replaces the copied record by deleting it and inserting it afresh from the source table, which
// avoids a duplicate. A record no longer in the source selects nothing, so it just disappears from
// the copy. SELECT * fits because both tables have the same fields.
bool TGrfBrw::refreshCopiedRow(const TGrfIdt& Idt)
{
    if (!deleteCopiedRow(Idt))
        return false;
    if (execSql(QStringLiteral("INSERT INTO ") + SqlQuotedIdent(FSelect->GetName()) + QStringLiteral(" SELECT * FROM ") +
                SqlQuotedIdent(FDataSource->GetName()) + QStringLiteral(" WHERE ") + idtCondition(Idt)))
        return true;
    MessageError(QStringLiteral("Chyba SQL při aktualizaci"));
    return false;
}

// Puts the grid on another source and keeps its set-up: the configuration is saved before Activate
// and loaded back after it. FSelect is not touched, so the caller has to set or close it.
void TGrfBrw::switchSource(const IidaDataSourcePtr& Source)
{
    FSwitching = true;
    const auto done = qScopeGuard([this] { FSwitching = false; });
    const IMapCfgStoragePtr temp = TMapCfgStorage::Create();
    SaveConfiguration(temp, cTempSection);
    // A copy of the descriptions, because Activate replaces what the grid itself holds.
    const TWizardFields wizards = IdaBrowser->Wizards();
    IdaBrowser->Activate(Source, wizards, true);
    LoadConfiguration(temp, cTempSection);
}

// To be called once FSelect matches the source shown. The selection column is found before the
// status sets its header box, and UpdateControls and the counter restart come first because the
// status reads the button and the counter's id.
void TGrfBrw::afterSwitch()
{
    UpdateClipMarks();
    SetupSelectColumn();
    UpdateControls();
    RestartRecordCounter();
    UpdateSelectionStatus();
    refreshChecks();
}

void TGrfBrw::SelectBtnClick()
{
    // The click has already toggled the button, so the mode is read from FSelect and not from the
    // button.
    if (FSelect)
        ShowAll();
    else
        ShowSelected();
    // The switch shows the mode reached, also when the mode stayed.
    SelectBtn->setChecked(FSelect != nullptr);
}

void TGrfBrw::ShowSelected()
{
    const ISelectFilePtr sel = selection();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaDatabasePtr db = FDataSource ? FDataSource->GetDatabase() : nullptr;
    const IidaSessionPtr session = db ? db->GetSession() : nullptr;
    if (FSelect || !sel || !ida || !session)
        return;
    // Angle brackets are taken out of the source's name before new ones are put around it:
    // "<Objects>" and "Objects" both give the prefix "<Objects" with the ending ">".
    QString prefix = FDataSource->GetName();
    prefix.remove(u'<');
    prefix.remove(u'>');
    const QString name = db->GetUniqueTableName(u'<' + prefix, QStringLiteral(">"));
    // The copy is a temporary in-memory table with the fields, indexes, password and calculated
    // values of the source, so the same columns and the same record layout serve both.
    FSelect = ida->TableOpen(session->GetName(), db->GetName(), name, FDataSource->GetPassword(),
                             FDataSource->GetFieldList(), FDataSource->GetIndexList(), TidaTableInfo(),
                             {ooInMemory, ooCanCreate, ooTemporary}, FDataSource->GetStoredProc(), nullptr);
    if (!FSelect) {
        MessageOpenError(QStringLiteral("soubor výběru"), db->GetName(), name, ida->GetLastError());
        return;
    }
    // An empty selection has no table yet: there is nothing to copy.
    const QString selTable = sel->GetTableName();
    if (!selTable.isEmpty()) {
        TScreenCursorScope wait(crSQLWait);
        // Starts from the selection and joins the records to it; the WHERE drops identifiers that
        // have no record in this table. If three objects are selected and two of them are in the
        // table, two rows are copied.
        const QString sql =
            QStringLiteral("INSERT INTO ") + SqlQuotedIdent(FSelect->GetName()) + QStringLiteral(" SELECT source.* FROM ") +
            SqlQuotedIdent(selTable) + QStringLiteral(" AS sel LEFT JOIN ") + SqlQuotedIdent(FDataSource->GetName()) +
            QStringLiteral(" AS source ON (source.Kind = sel.Kind) AND (source.Level = sel.Level) AND "
                           "(source.Specif = sel.Specif) AND (source.Number = sel.Number) "
                           "WHERE (not source.Kind is null)");
        if (!execSql(sql))
            MessageError(QStringLiteral("Chyba při vykonávání SQL"));
    }
    // Also reached when nothing was copied because the selection has no table or the statement
    // failed. The grid still shows the full source, so closing the copy and setting the button
    // back is enough.
    if (FSelect->GetRecordCount() <= 0) {
        MessageInfo(QStringLiteral("Není vybrán žádný objekt!"));
        CloseAndNil(FSelect);
        UpdateControls();
        return;
    }
    switchSource(FSelect);
    afterSwitch();
}

void TGrfBrw::ShowAll()
{
    if (!FSelect)
        return;
    // The grid must leave the copy before the copy is closed, and FSelect must be null before
    // afterSwitch, which derives the mode from it.
    switchSource(FDataSource);
    CloseAndNil(FSelect);
    afterSwitch();
}

// --- clipped columns ----------------------------------------------------------------------------

void TGrfBrw::HeaderMnuPopup()
{
    TBrowserDlg::HeaderMnuPopup();
    const int column = FHeaderSelectColumn;
    const TWizardFields& wizards = IdaBrowser->Wizards();
    // The two clipping items appear only for a column whose description allows clipping.
    if (column < 0 || column >= wizards.size() || !wizards[column].Clip)
        return;
    QAction* clip = HeaderMnu->addAction(QStringLiteral("Ořezávat"));
    clip->setObjectName(QStringLiteral("SetupClipMnu"));
    clip->setToolTip(QStringLiteral("Přepočítat hodnotu podle velikosti průniku grafického výběru"));
    SetActionImage(clip, cClipImage);
    clip->setCheckable(true);
    clip->setChecked(Clip(column));
    QAction* unclip = HeaderMnu->addAction(QStringLiteral("Neořezávat"));
    unclip->setObjectName(QStringLiteral("SetupUnclipMnu"));
    unclip->setToolTip(QStringLiteral("Hodnota podle databáze"));
    unclip->setCheckable(true);
    unclip->setChecked(!Clip(column));
    // The column under the menu when it popped up, wherever the mouse went since.
    connect(clip, &QAction::triggered, this, [this, column] {
        // setClip works on FHeaderSelectColumn, so the remembered column is put back before the
        // call.
        FHeaderSelectColumn = column;
        SetupClipField();
    });
    connect(unclip, &QAction::triggered, this, [this, column] {
        FHeaderSelectColumn = column;
        SetupUnclipField();
    });
}

void TGrfBrw::setClip(bool Value)
{
    if (FHeaderSelectColumn < 0 || FHeaderSelectColumn >= FClip.size())
        return;
    // Values are clipped as they are read, so the records must be refreshed for the change to
    // show. The setting is then stored with the template.
    FClip[FHeaderSelectColumn] = Value;
    UpdateClipMarks();
    IdaBrowser->RefreshRecords();
    StoreSetupTemplate();
}

void TGrfBrw::SetupClipField() { setClip(true); }

void TGrfBrw::SetupUnclipField() { setClip(false); }

void TGrfBrw::UpdateClipMarks()
{
    const ISelectFilePtr sel = selection();
    // The mark shows clipping that is in effect, not just switched on: it needs the selected-only
    // mode and a clipped selection. All columns are gone through, so marks that no longer apply
    // are taken off.
    const bool clipped = FSelect && sel && sel->GetClipped();
    TVirtualTreeColumns& columns = IdaBrowser->Header().Columns();
    for (int i = 0; i < columns.Count(); ++i)
        if (TVirtualTreeColumn* c = columns.Items(i))
            c->SetText(SetModifiedMark(c->Text(), clipped && Clip(i)));
}

bool TGrfBrw::clipActive(int FieldIndex) const { return SelectBtn->isChecked() && Clip(FieldIndex); }

void TGrfBrw::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    TBrowserDlg::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    // The base has already filled Value, which stays as it is for columns without clipping and for
    // those beyond the fields of the source.
    if (!clipActive(FieldIndex) || !FDataSource || FieldIndex >= FDataSource->GetFieldCount())
        return;
    const ISelectFilePtr sel = selection();
    if (!sel)
        return;
    // The share by which this object's values are multiplied.
    const double c = sel->Clip(recordIdt(Rec));
    switch (FDataSource->GetFields(FieldIndex).DataType) {
    case idaWord16:
    case idaWord32:
    case idaInt8:
    case idaInt16:
    case idaInt32:
    case idaInt64: {
        // The share of a whole number rounds to the nearest, halves to even.
        const double product = std::nearbyint(Value.toDouble() * c);
        // With a share of 0.25, 10 gives 2.5 and becomes 2, while 14 gives 3.5 and becomes 4. The
        // limit lies just under the largest 64-bit integer; a product beyond it, or one that is
        // not finite, leaves the value unclipped.
        if (std::isfinite(product) && std::fabs(product) < 9.2e18)
            Value = qlonglong(product);
        break;
    }
    case idaSingle:
    case idaDouble:
    case idaExtended:
        // Fractions keep the exact product: 10.0 with a share of 0.25 gives 2.5.
        Value = Value.toDouble() * c;
        break;
    default:
        break;
    }
}
