/*
 * Shows a network table in a grid whose check boxes mirror a second table, the user's selection.
 * SetTables keeps both files and the key fields that link them; RunBrowser calls it before the
 * form is shown and releases the tables afterwards. Single marks and the menu commands change the
 * selection table by SQL statements, the inversion by blocks of records, and the grid, boxes,
 * status bar and buttons are then brought in line with it. SelectBtn holds the state of the view:
 * checked means that the grid shows the selection instead of the whole table, and many methods
 * read it. Seeks and counts share one cursor, so whoever puts a filter on it must take it off
 * again.
 */
#include "kernel/layers/streets/gui/SelectionBrowserDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/browsers/gui/FilterWizardDlg.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/BrowserSourceSwitch.h"
#include "kernel/layers/networks/NetBrowser.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/layers/streets/gui/StnDialogRoutines.h"
#include "platform/engine/SqlLiterals.h"

#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>

#include <algorithm>
#include <vector>

namespace {

using namespace netnames;

// Records read and turned over per step of the inversion.
constexpr int cInvertBlock = 200;
// The images of the tool bar's switch while all records are shown and
// while only the selection is.
constexpr int cAllRecordsImage = 23;
constexpr int cSelectedOnlyImage = 330;
// The name of the filter on the inversion's own cursor.
const QString cInvertFilter = QStringLiteral("Filter");
// The name of a right is this prefix followed by the part from the texts or a fixed name, as in
// UpdateControls.
const QString cRightsPrefix = QStringLiteral("Tools\\Stn\\");
// FormHide writes the state of SelectBtn under this key and FormShow reads it.
const QString cSelectedKey = QStringLiteral("Selected");

// The pressed state counts as checked too, so a box held down by the mouse is judged by its mark.
bool isChecked(TCheckState State) { return State == csCheckedNormal || State == csCheckedPressed; }

QString grouped(int Value) { return FloatToStrGrouped(3, false, Value); }

} // namespace

TSelectionBrowserDlg::TSelectionBrowserDlg(const TSelectionBrowserTexts& Texts, QWidget* Owner)
    : TBrowserDlg(Owner), FTexts(Texts)
{
    // Each new action goes directly before the first one of the base form, so the new ones stand
    // in the order of the calls, ahead of the old ones. On an empty tool bar the null pointer
    // makes Qt append them.
    QAction* first = Toolbar->actions().isEmpty() ? nullptr : Toolbar->actions().constFirst();
    const auto tool = [&](const char* Name, const QString& Hint, int Image) {
        auto* a = new QAction(Hint, this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Hint);
        SetActionImage(a, Image);
        Toolbar->insertAction(first, a);
        return a;
    };
    SelectBtn = tool("SelectBtn", FTexts.SelectHint, cAllRecordsImage);
    SelectBtn->setCheckable(true);
    Toolbar->insertSeparator(first);
    ShowBtn = tool("ShowBtn", QStringLiteral("Prohlížení databáze"), ShowImage);
    EditBtn = tool("EditBtn", QStringLiteral("Editace databáze"), EditImage);
    Toolbar->insertSeparator(first);
    DocumentsShowBtn = tool("DocumentsShowBtn", QStringLiteral("Prohlížení dokumentace"), DocumentsShowImage);
    DocumentsEditBtn = tool("DocumentsEditBtn", QStringLiteral("Editace dokumentace"), DocumentsEditImage);
    Toolbar->insertSeparator(first);
    // The signal triggered comes after the button has toggled, so SelectBtnClick reads the new
    // state. A call of setChecked does not emit it: code that changes the button itself must also
    // call SwitchDataSource.
    connect(SelectBtn, &QAction::triggered, this, [this] { SelectBtnClick(); });
    connect(ShowBtn, &QAction::triggered, this, [this] { ShowBtnClick(); });
    connect(EditBtn, &QAction::triggered, this, [this] { EditBtnClick(); });
    connect(DocumentsShowBtn, &QAction::triggered, this, [this] { DocumentsShowBtnClick(); });
    connect(DocumentsEditBtn, &QAction::triggered, this, [this] { DocumentsEditBtnClick(); });

    SelectMnu = new QMenu(this);
    SelectMnu->setObjectName(QStringLiteral("SelectMnu"));
    const auto item = [&](const char* Name, const QString& Text, const QKeySequence& Key) {
        QAction* a = SelectMnu->addAction(Text);
        a->setObjectName(QString::fromLatin1(Name));
        a->setShortcut(Key);
        // This context lets a key work while the focus is in the widget that holds the action or
        // in a child of it, which is why the action must be added to the form as well.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The keys work on the form as in the menu.
        addAction(a);
        return a;
    };
    SelectAllMnu = item("SelectAllMnu", QStringLiteral("Vybrat vše"), QKeySequence(Qt::CTRL | Qt::Key_A));
    InvertAllMnu = item("InvertAllMnu", QStringLiteral("Invertovat výběr"), QKeySequence(Qt::CTRL | Qt::Key_B));
    DeselectAllMnu = item("DeselectAllMnu", QStringLiteral("Vyprázdnit výběr"), QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(SelectAllMnu, &QAction::triggered, this, [this] { SelectAllMnuClick(); });
    connect(InvertAllMnu, &QAction::triggered, this, [this] { InvertAllMnuClick(); });
    connect(DeselectAllMnu, &QAction::triggered, this, [this] { DeselectAllMnuClick(); });
    IdaBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(IdaBrowser, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        // A scroll area reports the position in the coordinates of its viewport, so the viewport
        // and not the grid has to map it to the screen.
        if (!SelectMnu->isEmpty())
            SelectMnu->popup(IdaBrowser->viewport()->mapToGlobal(At));
    });

    // The base form's double click chooses; here it also opens the record.
    disconnect(IdaBrowser, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { IdaBrowserDblClick(); });
    // The box gets its state when a row is first prepared and again whenever the text of the main
    // column is asked for, so a row drawn later still follows the selection.
    IdaBrowser->OnInitNode = [this](TCustomVirtualStringTree*, PVirtualNode, PVirtualNode Node,
                                    TVirtualNodeInitStates&) { setNodeCheck(Node); };
    IdaBrowser->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                   QString& CellText) {
        if (Column != IdaBrowser->Header().MainColumn())
            return;
        setNodeCheck(Node);
        // The marks are the column's check boxes; its stored value says nothing.
        const TWizardFields& wizards = IdaBrowser->Wizards();
        if (Column >= 0 && Column < wizards.size() && wizards[Column].DataType == wtSelect)
            CellText.clear();
    };
    IdaBrowser->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { IdaBrowserChecked(Node); };
    netbrowser::ShowDocumentMarks(*IdaBrowser, FDocumentsColumn, DocumentsShowImage);
    // UpdateControls has to run first: it sets whether DocumentsShowBtn is visible, and
    // IdaBrowserChange returns early when it is not.
    IdaBrowser->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) {
        UpdateControls();
        IdaBrowserChange();
    };
    TStringTreeOptions& options = IdaBrowser->TreeOptions();
    // Check support is added to the options already set; the others stay as they are.
    options.SetMiscOptions(options.MiscOptions() + toCheckSupport);
}

TSelectionBrowserDlg::~TSelectionBrowserDlg() = default;

// --- tables ---------------------------------------------------------------------------------

void TSelectionBrowserDlg::SetTables(const IidaFilePtr& Table, const IidaFilePtr& Selection)
{
    // The cursor belongs to the previous selection file and must not outlive the change;
    // selectCursor makes a new one when it is next needed.
    FTableFile = Table;
    FSelectFile = Selection;
    FSelectCursor.reset();
    FKeyFields.clear();
    const IidaDataSourcePtr source = Table ? Table->GetDataSource() : nullptr;
    // The texts may name the key index; without a name the primary index of the table is taken.
    // When there is no source or no such index, FKeyFields stays empty and IsSelected answers
    // false for every row.
    const QString key = FTexts.KeyIndex.isEmpty() && source ? source->GetPrimaryIndexName() : FTexts.KeyIndex;
    const int index = source ? source->IndexIndex(key) : -1;
    // The fields are kept in the order of the index. keyValues hands their values over in the same
    // order, and selectCursor activates the same index, so that SeekF compares each value with its
    // own field.
    for (int i = 0; index >= 0 && i < source->GetIndexFieldCount(index); ++i)
        FKeyFields << source->GetIndexFields(index, i);
}

bool TSelectionBrowserDlg::RunBrowser(const IidaFilePtr& Table, const IidaFilePtr& Selection,
                                      const IidaDataSourcePtr& Source, const TWizardFields& Wizards,
                                      const QString& BrowserName, const QString& ConfigName, const QString& Caption,
                                      void* Rec)
{
    if (!Source)
        return false;
    SetTables(Table, Selection);
    // The guard releases the tables on both returns below, and also if the form throws.
    const auto done = qScopeGuard([this] { ReleaseTables(); });
    // Without a record to fill there is nothing to choose: the form is only browsed, and the
    // result is false even though it was shown.
    if (!Rec) {
        InternalExecute(Source, Wizards, BrowserName, ConfigName, Caption);
        return false;
    }
    return InternalSelect(Source, Wizards, BrowserName, ConfigName, Caption, Rec);
}

bool TSelectionBrowserDlg::RunOrChoose(const IidaFilePtr& Table, const IidaFilePtr& Selection,
                                       const TWizardFields& Wizards, const QString& BrowserName,
                                       const QString& Caption, bool Choose,
                                       const std::function<void(IidaDataSource&, void*)>& Place,
                                       const std::function<bool(IidaDataSource&, const void*)>& Chosen)
{
    // Without a selection file the table is not touched at all. When there is one, Table must not
    // be null.
    const IidaDataSourcePtr source = Selection ? Table->GetDataSource() : nullptr;
    if (!source)
        return false;
    if (!Choose)
        return RunBrowser(Table, Selection, source, Wizards, BrowserName, QString(), Caption, nullptr);
    // One buffer carries the record both ways: Place fills it before the form is shown, and Chosen
    // reads it afterwards. Chosen is called only when the form returned a choice.
    TidaRecordBuffer rec(source);
    Place(*source, rec.Data());
    return RunBrowser(Table, Selection, source, Wizards, BrowserName, QString(), Caption, rec.Data()) &&
           Chosen(*source, rec.Data());
}

bool TSelectionBrowserDlg::LayersReady()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers && layers->GetLayer(ltGrf) && layers->GetStn();
}

void TSelectionBrowserDlg::ReleaseTables()
{
    // The cursor goes before the file it was made from.
    FSelectCursor.reset();
    FSelectFile.reset();
    FTableFile.reset();
}

IidaDataSourcePtr TSelectionBrowserDlg::selectCursor()
{
    // The cursor is made at the first need and kept until the tables change. It is a duplicate, so
    // its seeks and the filter of UpdateSelectionStatus are not made on the source from which the
    // grid may be showing the selection.
    if (!FSelectCursor && FSelectFile)
        if (const IidaDataSourcePtr source = FSelectFile->GetDataSource()) {
            FSelectCursor = source->Duplicate();
            if (FSelectCursor && FTexts.KeyIndex.isEmpty())
                FSelectCursor->ActivatePrimaryIndex();
            else if (FSelectCursor)
                FSelectCursor->SetActiveIndex(FTexts.KeyIndex);
        }
    return FSelectCursor;
}

// The values follow the order of FKeyFields, which is that of the index being sought in.
QVariantList TSelectionBrowserDlg::keyValues(const IidaDataSourcePtr& Source, const void* Rec) const
{
    QVariantList values;
    for (const QString& field : FKeyFields)
        values << Source->GetTrueValue(Rec, field);
    return values;
}

// For the key fields A and B with the values 12 and 3 the result is (A=12)and(B=3). With no key
// fields it is empty, so callers that put it after WHERE rely on SetTables having found the index.
QString TSelectionBrowserDlg::KeyCondition(const void* Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    QStringList parts;
    // Key values are the table's own integers, written as numbers.
    for (const QString& field : FKeyFields)
        parts << QStringLiteral("(%1=%2)").arg(field).arg(source->GetTrueValue(Rec, field).toLongLong());
    return parts.join(QStringLiteral("and"));
}

// The browsed table is joined with the selection itself under the alias sel. This lets a condition
// such as "sel.A is null" leave out rows that are selected already; the method does not add that
// test, so the caller has to put it into Condition. Join is appended right after the ON part and
// must bring its own leading blank.
QString TSelectionBrowserDlg::SelectionInsert(const QString& Alias, const QString& Join, const QString& Condition) const
{
    QStringList on;
    for (const QString& field : FKeyFields)
        on << QStringLiteral("(%1.%2=sel.%2)").arg(Alias, field);
    return QStringLiteral("INSERT INTO %1 SELECT %3.* FROM %2 as %3 LEFT JOIN %1 as sel ON %4%5 WHERE %6")
        .arg(SelectIdent(), TableIdent(), Alias, on.join(QStringLiteral("and ")), Join, Condition);
}

void TSelectionBrowserDlg::AddJoined(const QString& Alias, const QString& Table, const QString& JoinAlias,
                                     const QString& On, const QString& Condition)
{
    // The joined table may match one record several times, and each match would be inserted as a
    // row of its own. Grouping by all fields of the browsed table folds them into one: a record
    // with three matches goes in once.
    const IidaDataSourcePtr source = FTableFile ? FTableFile->GetDataSource() : nullptr;
    const QString fields = source ? AliasedFieldList(source->GetFieldList(), Alias) : QString();
    AddToSelection(
        SelectionInsert(Alias, QStringLiteral(" LEFT JOIN %1 as %2 ON %3").arg(SqlQuotedIdent(Table), JoinAlias, On),
                        Condition + QStringLiteral(" GROUP BY ") + fields));
}

QAction* TSelectionBrowserDlg::AddSelectItem(const char* Name, const QString& Text, const std::function<void()>& Click)
{
    QAction* a = SelectMnu->addAction(Text);
    a->setObjectName(QString::fromLatin1(Name));
    connect(a, &QAction::triggered, this, Click);
    return a;
}

// Items added here are enabled and disabled together by UpdateControls according to PickersFree;
// those from AddSelectItem alone are not.
QAction* TSelectionBrowserDlg::AddPickerItem(const char* Name, const QString& Text, const std::function<void()>& Click)
{
    QAction* a = AddSelectItem(Name, Text, Click);
    FPickerItems.append(a);
    return a;
}

// The alias is captured by value because the items are clicked long after this call. Both items
// must be created together: UpdateControls tests only the first and then uses both.
void TSelectionBrowserDlg::AddAreaItems(const QString& Alias)
{
    SelectMnu->addSeparator();
    SelectDistrictMnu = AddSelectItem("SelectDistrictMnu", QStringLiteral("Vybrat podle městské části"),
                                      [this, Alias] { AddByArea(Alias, false); });
    SelectCadasterMnu = AddSelectItem("SelectCadasterMnu", QStringLiteral("Vybrat podle katastru"),
                                      [this, Alias] { AddByArea(Alias, true); });
}

// The pickers are free only while exactly one browser of the network is counted and no filter is
// set.
bool TSelectionBrowserDlg::PickersFree() const
{
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    return stn && stn->GetBrowserCount() == 1 && !FilterSet();
}

void TSelectionBrowserDlg::AddByArea(const QString& Alias, bool Cadastre)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    int32_t number = 0;
    bool picked = false;
    if (Cadastre) {
        const std::shared_ptr<ILayerCad> cadastres = layers ? layers->GetCad() : nullptr;
        picked = cadastres && cadastres->Select(number);
    } else {
        const std::shared_ptr<ILayerDst> districts = layers ? layers->GetDst() : nullptr;
        picked = districts && districts->Select(number);
    }
    // A cancelled pick changes nothing. For a cadastre 12, the alias T and the first key field A
    // the condition is (T.Cadaster=12)AND(sel.A is null): the left join gives null there for rows
    // not yet selected, so no row is inserted a second time.
    if (picked && !FKeyFields.isEmpty())
        AddToSelection(SelectionInsert(Alias, QString(),
                                       QStringLiteral("(%1.%2=%3)AND(sel.%4 is null)")
                                           .arg(Alias, Cadastre ? QStringLiteral("Cadaster") : QStringLiteral("District"))
                                           .arg(number)
                                           .arg(FKeyFields.constFirst())));
}

// The seek moves the shared cursor. InvertAllMnuClick uses the same effect on purpose: after a hit
// the cursor stands on the record to delete.
bool TSelectionBrowserDlg::IsSelected(const void* Rec)
{
    const IidaDataSourcePtr cursor = selectCursor();
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    return cursor && source && !FKeyFields.isEmpty() && cursor->SeekF(keyValues(source, Rec), true);
}

int TSelectionBrowserDlg::SelectionCount()
{
    const IidaDataSourcePtr cursor = selectCursor();
    return cursor ? cursor->GetRecordCount() : 0;
}

QString TSelectionBrowserDlg::TableIdent() const
{
    return SqlQuotedIdent(FTableFile ? FTableFile->GetTableName() : QString());
}

QString TSelectionBrowserDlg::SelectIdent() const
{
    return SqlQuotedIdent(FSelectFile ? FSelectFile->GetTableName() : QString());
}

bool TSelectionBrowserDlg::ShowsSelection() const { return SelectBtn->isChecked(); }

TWizardFields TSelectionBrowserDlg::wizardsFor(const IidaDataSourcePtr& Source) const
{
    // The selection may carry a calculated column the browsed table lacks:
    // the columns are matched by name, one the grid does not know stays hidden.
    const TWizardFields& current = IdaBrowser->Wizards();
    // There is one entry for each field of the source, in the order of its fields. If the source
    // has A, X and B and the grid knows A and B, the result is A, a hidden X, and B.
    TWizardFields wizards;
    for (int i = 0; i < Source->GetFieldCount(); ++i) {
        const QString name = Source->GetFields(i).Name;
        const auto found = std::find_if(current.begin(), current.end(), [&](const TWizardField& w) {
            return w.Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found != current.end()) {
            wizards << *found;
            continue;
        }
        TWizardField hidden;
        hidden.Name = name;
        hidden.Visible = wvNever;
        wizards << hidden;
    }
    return wizards;
}

// --- statements -------------------------------------------------------------------------------

bool TSelectionBrowserDlg::ExecSql(const QString& Sql, QString& Reason)
{
    // A false with an empty Reason means that there is no database manager or no selection file;
    // showError then shows its main text alone. The statement runs in the session and database of
    // the selection file, so both tables have to be reachable there by their bare names.
    Reason.clear();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida || !FSelectFile)
        return false;
    const IidaQueryPtr query =
        ida->ExecQuery(FSelectFile->GetSessionName(), FSelectFile->GetDatabaseName(), QString(), Sql, SqlTimeout);
    if (query && ida->GetLastError().Number == idaNone)
        return true;
    Reason = ida->GetLastErrorText();
    return false;
}

bool TSelectionBrowserDlg::FilterCondition(QString& Condition, QString& Reason)
{
    // True with an empty Condition means that no filter is set, so the callers work on all
    // records. False means that the filter cannot be used; the callers then run no statement,
    // because without the condition it would reach records the user does not see.
    Condition.clear();
    Reason.clear();
    if (!FilterSet())
        return true;
    QString compiled;
    if (!TFilterWizardDlg::FilterPrecompile(Filter(), compiled, Reason))
        return false;
    // The engine takes a filter only as one read-only condition over the
    // table's fields; put between parentheses after WHERE, such a text
    // cannot change what the rest of a statement does.
    const IidaDataSourcePtr probe = FTableFile ? FTableFile->GetDataSource() : nullptr;
    // The trial filter is applied to a duplicate that is dropped on return, so it stays off the
    // source taken from the table file.
    const IidaDataSourcePtr cursor = probe ? probe->Duplicate() : nullptr;
    if (!cursor)
        return false;
    if (!cursor->FilterApply(cInvertFilter, compiled)) {
        Reason = cursor->GetLastErrorText();
        return false;
    }
    Condition = compiled;
    return true;
}

void TSelectionBrowserDlg::showError(const QString& Text, const QString& Reason)
{
    MessageError(Reason.isEmpty() ? Text : Text + QStringLiteral("<br>") + Reason);
}

void TSelectionBrowserDlg::AddToSelection(const QString& Sql)
{
    {
        TScreenCursorScope wait(crSQLWait);
        QString reason;
        if (!ExecSql(Sql, reason))
            showError(QStringLiteral("Chyba při dotazu SQL"), reason);
    }
    // This also runs after an error, so the grid shows what the selection really holds.
    SelectionChanged(false);
}

void TSelectionBrowserDlg::SelectionChanged(bool Reread)
{
    if (Reread)
        IdaBrowser->RereadRecords();
    else
        IdaBrowser->RefreshRecords();
    // The boxes are set only once the grid has its records again, as they are judged row by row.
    refreshChecks();
    UpdateSelectionStatus();
    UpdateControls();
}

// --- showing ----------------------------------------------------------------------------------

void TSelectionBrowserDlg::FindMarkColumns()
{
    // The columns are looked up by name again after each switch of the source, since the other
    // table may have them elsewhere. The reset to -1 covers a table without a column of documents.
    FDocumentsColumn = -1;
    const TWizardFields& wizards = IdaBrowser->Wizards();
    for (int i = 0; i < wizards.size(); ++i) {
        if (wizards[i].Name.compare(QStringLiteral("Select"), Qt::CaseInsensitive) == 0)
            IdaBrowser->Header().SetMainColumn(i);
        else if (wizards[i].Name.compare(QStringLiteral("Documents"), Qt::CaseInsensitive) == 0)
            FDocumentsColumn = i;
    }
}

void TSelectionBrowserDlg::FormShow()
{
    TBrowserDlg::FormShow();
    FindMarkColumns();
    const IMapCfgStoragePtr store = BrowserUserStore();
    // The view of the selection is restored only if something is selected, so the form does not
    // open on an empty list. The button must be checked before the switch, because the steps after
    // the switch read it to set the boxes, the counter and the menu.
    if (store && store->ReadBoolean(CfgSection(), cSelectedKey, false) && SelectionCount() > 0) {
        SelectBtn->setChecked(true);
        SwitchDataSource(FSelectFile->GetDataSource());
    }
    refreshChecks();
    UpdateControls();
    IdaBrowserChange();
}

void TSelectionBrowserDlg::FormHide()
{
    TBrowserDlg::FormHide();
    if (const IMapCfgStoragePtr store = BrowserUserStore())
        store->WriteBoolean(CfgSection(), cSelectedKey, SelectBtn->isChecked());
}

void TSelectionBrowserDlg::SwitchDataSource(const IidaDataSourcePtr& Source)
{
    // The first function gives the columns for the new source, the second brings everything that
    // depends on the shown records up to date. While FSwitching is set, IdaBrowserChecked ignores
    // changes of the boxes, so a switch cannot alter the selection.
    SwitchBrowserSource(
        *this, FSwitching, Source,
        [&] {
            const TWizardFields wizards = wizardsFor(Source);
            // The source left behind keeps no filter of this browser.
            if (const IidaDataSourcePtr old = IdaBrowser->DataSource(); old && old != Source)
                old->FilterRemove(BrowserUserFilterName());
            return wizards;
        },
        [this] {
            // The columns come first: the steps below work on a grid whose main column is already
            // right.
            FindMarkColumns();
            RestartRecordCounter();
            refreshChecks();
            UpdateSelectionStatus();
            UpdateControls();
        });
}

void TSelectionBrowserDlg::RestartRecordCounter()
{
    // For texts that ask for no count, a counter that is still running is stopped while the
    // selection is shown. Otherwise it could go on writing the number of the other table into the
    // panel just cleared.
    if (!FTexts.NoCountOfSelection || !SelectBtn->isChecked()) {
        TBrowserDlg::RestartRecordCounter();
        return;
    }
    BrowserCounterStop(FRecordCounterId);
    FRecordCounterId = 0;
    stbBaseBrowser->Panels().Items(0)->SetText(QString());
}

void TSelectionBrowserDlg::UpdateSelectionStatus()
{
    TStatusPanelPro* panel = stbBaseBrowser->Panels().Items(1);
    const IidaDataSourcePtr cursor = selectCursor();
    const int n = cursor ? cursor->GetRecordCount() : 0;
    // An empty selection, or one without a cursor, leaves the panel blank instead of showing a
    // zero.
    if (n < 1) {
        panel->SetText(QString());
        return;
    }
    QString compiled;
    QString error;
    // With a filter set, the panel shows both numbers: 12 selected records of which 5 pass the
    // filter give 5/12. If the filter cannot be compiled or applied, only the 12 are shown.
    if (FilterSet() && TFilterWizardDlg::FilterPrecompile(Filter(), compiled, error) &&
        cursor->FilterApply(BrowserUserFilterName(), compiled)) {
        const int m = cursor->GetRecordCount();
        // The filter must come off the shared cursor at once. Left on, it would make IsSelected
        // and SelectionCount miss selected records outside the filter.
        cursor->FilterRemove(BrowserUserFilterName());
        panel->SetText(QStringLiteral(" Vybrané: %1/%2  ").arg(grouped(m), grouped(n)));
        return;
    }
    panel->SetText(QStringLiteral(" Vybrané: %1  ").arg(grouped(n)));
}

void TSelectionBrowserDlg::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    const bool only = SelectBtn->isChecked();
    // This must precede the line for DeselectAllMnu, which takes over the state set here.
    SelectBtn->setEnabled(SelectionCount() > 0);
    SetActionImage(SelectBtn, only ? cSelectedOnlyImage : cAllRecordsImage);
    // Selecting all and inverting refer to the whole table, so they are off while only the
    // selection is shown.
    SelectAllMnu->setEnabled(!only);
    InvertAllMnu->setEnabled(!only);
    DeselectAllMnu->setEnabled(SelectBtn->isEnabled());
    ShowBtn->setVisible(BrowserHasRight(cRightsPrefix + FTexts.ShowRight));
    // Editing is hidden while a record is being chosen, even from a user who has the right to it.
    EditBtn->setVisible(BrowserHasRight(cRightsPrefix + FTexts.EditRight) && !FSelectMode);
    DocumentsShowBtn->setVisible(BrowserHasRight(cRightsPrefix + QStringLiteral("DocumentsShow")));
    DocumentsEditBtn->setVisible(BrowserHasRight(cRightsPrefix + QStringLiteral("DocumentsEdit")) && !FSelectMode);
    const bool selected = IdaBrowser->IsSelected();
    // The visibility has to be set before this point, as it is part of the condition.
    // DocumentsShowBtn is missing here because it also depends on the focused record;
    // IdaBrowserChange handles it.
    ShowBtn->setEnabled(ShowBtn->isVisible() && selected);
    EditBtn->setEnabled(EditBtn->isVisible() && selected);
    DocumentsEditBtn->setEnabled(DocumentsEditBtn->isVisible() && selected);
    // The area items exist only in forms that called AddAreaItems.
    if (SelectDistrictMnu) {
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        SelectDistrictMnu->setEnabled(layers && layers->GetDst() && !FilterSet());
        SelectCadasterMnu->setEnabled(layers && layers->GetCad() && !FilterSet());
    }
    const bool pickers = !FPickerItems.isEmpty() && PickersFree();
    for (QAction* item : FPickerItems)
        item->setEnabled(pickers);
}

void TSelectionBrowserDlg::IdaBrowserChange()
{
    if (!DocumentsShowBtn->isVisible())
        return;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    void* rec = nullptr;
    // The order of the tests matters: rec is read only after GetSelectedPointer has succeeded. The
    // button is on only when the record has at least one document.
    DocumentsShowBtn->setEnabled(source && IdaBrowser->GetSelectedPointer(rec) &&
                                 source->GetValue(rec, QStringLiteral("Documents")).toInt() > 0);
}

// --- check marks ------------------------------------------------------------------------------

void TSelectionBrowserDlg::setNodeCheck(TVirtualNode* Node)
{
    SetRowCheck(Node, SelectBtn->isChecked(), [this](const void* Rec) { return IsSelected(Rec); });
}

void TSelectionBrowserDlg::refreshChecks()
{
    SetRowChecks(SelectBtn->isChecked(), [this](const void* Rec) { return IsSelected(Rec); });
}

void TSelectionBrowserDlg::IdaBrowserChecked(TVirtualNode* Node)
{
    // Changes of the boxes made while the source is being switched are not clicks of the user and
    // must not reach the table.
    if (FSwitching || !IdaBrowser->DataSource())
        return;
    // The buffer is shared because the queued call at the end still needs the record after this
    // method has returned.
    auto rec = std::make_shared<TidaRecordBuffer>(IdaBrowser->DataSource());
    if (!IdaBrowser->GetRecord(Node, rec->Data())) {
        UpdateControls();
        UpdateSelectionStatus();
        return;
    }
    const QString key = KeyCondition(rec->Data());
    QString reason;
    if (isChecked(Node->CheckState)) {
        // The record is copied whole from the browsed table by its key, so the values in the
        // selection come from the table and not from the grid.
        if (!ExecSql(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE %3;").arg(SelectIdent(), TableIdent(), key),
                     reason))
            showError(QStringLiteral("Chyba SQL při přidávání do výběru"), reason);
        // The mark shows what the selection holds, also after a failure.
        setNodeCheck(Node);
        UpdateControls();
        UpdateSelectionStatus();
        return;
    }
    // When the deletion fails, the row is still selected, so its box has to be ticked again.
    if (!ExecSql(QStringLiteral("DELETE FROM %1 WHERE %2;").arg(SelectIdent(), key), reason)) {
        showError(QStringLiteral("Chyba SQL při mazání z výběru"), reason);
        setNodeCheck(Node);
        UpdateControls();
        UpdateSelectionStatus();
        return;
    }
    // With all records shown the row stays in place, and its box is already right.
    if (!SelectBtn->isChecked()) {
        UpdateControls();
        UpdateSelectionStatus();
        return;
    }
    // The row leaves the view of the selection. The grid is still inside
    // the click that toggled the box: it is rebuilt once control is back in
    // the event loop.
    const bool last = IdaBrowser->RecordCount() == 1;
    // The form is the context of the queued call, so Qt drops the call if the form is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this, rec, last] {
            // Before the call is carried out, the user may have left the view of the selection;
            // then there is no row to take out.
            if (!SelectBtn->isChecked())
                return;
            // The count was taken while the row was still in the grid, so 1 means that it was the
            // only one. The view would now be empty, and the form goes back to all records
            // instead.
            if (last) {
                SelectBtn->setChecked(false);
                SwitchDataSource(FDataSource);
                return;
            }
            IdaBrowser->RereadFromRecord(rec->Data());
            refreshChecks();
            UpdateSelectionStatus();
            UpdateControls();
        },
        Qt::QueuedConnection);
}

// --- commands ---------------------------------------------------------------------------------

void TSelectionBrowserDlg::SelectBtnClick()
{
    if (!SelectBtn->isChecked())
        SwitchDataSource(FDataSource);
    else if (FSelectFile)
        SwitchDataSource(FSelectFile->GetDataSource());
}

void TSelectionBrowserDlg::SelectAllMnuClick()
{
    {
        TScreenCursorScope wait(crSQLWait);
        QString condition;
        QString reason;
        // The filter is checked before anything is deleted, so an unusable one leaves the
        // selection as it was.
        if (!FilterCondition(condition, reason)) {
            // A filter that is no single condition never reaches a statement.
            showError(QStringLiteral("Chyba při mazacím dotazu SQL"), reason);
        } else {
            // The same condition serves both statements. Deleting first keeps rows selected
            // earlier from being inserted twice, while selected rows outside the filter stay. With
            // 1, 2 and 9 selected and a filter passing 1, 2 and 3, the deletion leaves 9 and the
            // insertion gives 1, 2, 3 and 9.
            const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE (%1)").arg(condition);
            // The rows are inserted only if the deletion succeeded; otherwise those already
            // selected would still be there.
            if (!ExecSql(QStringLiteral("DELETE FROM %1").arg(SelectIdent()) + where, reason))
                showError(QStringLiteral("Chyba při mazacím dotazu SQL"), reason);
            else if (!ExecSql(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(SelectIdent(), TableIdent()) + where,
                              reason))
                showError(QStringLiteral("Chyba při plnícím dotazu SQL"), reason);
        }
    }
    SelectionChanged(true);
}

void TSelectionBrowserDlg::DeselectAllMnuClick()
{
    {
        TScreenCursorScope wait(crSQLWait);
        QString condition;
        QString reason;
        // With a filter set, only the selected records that pass it are removed; the others stay
        // selected.
        if (!FilterCondition(condition, reason))
            showError(QStringLiteral("Chyba při mazacím dotazu SQL"), reason);
        else if (!ExecSql(QStringLiteral("DELETE FROM %1").arg(SelectIdent()) +
                              (condition.isEmpty() ? QString() : QStringLiteral(" WHERE (%1)").arg(condition)),
                          reason))
            showError(QStringLiteral("Chyba při mazacím dotazu SQL"), reason);
    }
    // The view of the selection is left in any case. The switch itself refreshes the boxes, the
    // status and the buttons, so SelectionChanged is not needed on this way.
    if (SelectBtn->isChecked()) {
        SelectBtn->setChecked(false);
        SwitchDataSource(FDataSource);
        return;
    }
    SelectionChanged(false);
}

void TSelectionBrowserDlg::InvertAllMnuClick()
{
    const IidaDataSourcePtr table = FTableFile ? FTableFile->GetDataSource() : nullptr;
    // The pass over the table uses a duplicate, because it moves through all the records and may
    // carry a filter.
    const IidaDataSourcePtr source = table ? table->Duplicate() : nullptr;
    const IidaDataSourcePtr cursor = selectCursor();
    // This is the same object as cursor under another interface, not a second cursor. The deletion
    // below depends on it: a seek by cursor places the record that selection deletes.
    auto* selection = dynamic_cast<IidaTable*>(cursor.get());
    if (!source || !selection)
        return;
    QString condition;
    QString reason;
    if (!FilterCondition(condition, reason) ||
        (!condition.isEmpty() && !source->FilterApply(cInvertFilter, condition))) {
        // Inverting all records while the user sees a filter would be wrong.
        showError(QStringLiteral("Chyba při dotazu SQL"), reason.isEmpty() ? source->GetLastErrorText() : reason);
        return;
    }
    const IidaTablePtr selectTable = std::dynamic_pointer_cast<IidaTable>(cursor);
    // Records lie one after another in the buffers. With a record size of 100 bytes a block takes
    // 20000 bytes, and record 3 starts at byte 300.
    const size_t size = size_t(source->GetRecordSize());
    std::vector<char> block(size * cInvertBlock, 0);
    std::vector<char> adds(size * cInvertBlock, 0);
    QString failure;
    {
        ProgressInit(pmProgress, source->GetRecordCount(), FTexts.InvertCaption,
                     QStringLiteral("Chcete skutečně přerušit průběh?"));
        TProgressDoneGuard progress;
        // False for an empty table, or a filter that passes nothing, and the loop is skipped.
        bool more = source->First();
        while (more && failure.isEmpty() && !ProgressInterrupted()) {
            int read = 0;
            // The last block is usually short: 450 records come as 200, 200 and 50. Even when more
            // turns false, the records just read are still turned over, and the loop ends after
            // them.
            more = source->RecordsRead(block.data(), cInvertBlock, read, true, rdForward) && read > 0;
            if (read <= 0)
                break;
            // A block is turned over whole or not at all; blocks before an
            // interruption stay turned.
            TWriteTransaction step(selectTable);
            // Selected records go at once; the others are added together.
            int added = 0;
            // Unselected records are packed at the front of adds: if rows 0, 2 and 3 of a block
            // are unselected, they take the places 0, 1 and 2, and added ends at 3. The first
            // failed deletion stops the loop.
            for (int i = 0; i < read && failure.isEmpty(); ++i) {
                const void* rec = block.data() + size * size_t(i);
                if (!cursor->SeekF(keyValues(source, rec), true))
                    source->RecordCopy(rec, adds.data() + size * size_t(added++), true);
                else if (!selection->RecordDelete())
                    failure = selection->GetLastErrorText();
            }
            if (failure.isEmpty() && added > 0 && !selection->RecordsAdd(adds.data(), added))
                failure = selection->GetLastErrorText();
            // The copies are given to RecordNullDynFields while their contents are intact, and
            // only then are the bytes zeroed for the next block. The cleaning also runs after a
            // failure, since nothing leaves the loop body before it.
            for (int i = 0; i < added; ++i)
                source->RecordNullDynFields(adds.data() + size * size_t(i));
            std::fill(adds.begin(), adds.end(), 0);
            // After a failure the commit is left out, and step goes out of scope without it. A
            // failed commit counts as a failure too and ends the outer loop.
            if (failure.isEmpty() && step.Started() && !step.Commit())
                failure = selectTable->GetDatabase()->GetLastErrorText();
            for (int i = 0; i < read; ++i)
                source->RecordNullDynFields(block.data() + size * size_t(i));
            std::fill(block.begin(), block.end(), 0);
            // The step is the number of records actually read, in the same unit as the total given
            // to ProgressInit.
            ProgressIncrement(read);
        }
    }
    // The message waits until the block with the progress guard has ended.
    if (!failure.isEmpty())
        showError(QStringLiteral("Chyba při dotazu SQL"), failure);
    // Needed also after a failure or an interruption, because earlier blocks may have been turned
    // over already.
    SelectionChanged(true);
}

void TSelectionBrowserDlg::IdaBrowserDblClick() { netbrowser::DoubleClick(*this, [this] { OkBtnClick(); }); }

void TSelectionBrowserDlg::ShowBtnClick()
{
    if (!IdaBrowser->DataSource() || !IdaBrowser->IsSelected())
        return;
    // The dialog works on a copy of the record in a buffer of its own, not on the row of the grid.
    TidaRecordBuffer rec(IdaBrowser->DataSource());
    if (IdaBrowser->GetSelected(rec.Data()))
        RecordDialog(rec.Data(), false);
}

void TSelectionBrowserDlg::EditBtnClick()
{
    if (!IdaBrowser->DataSource() || !IdaBrowser->IsSelected())
        return;
    TidaRecordBuffer rec(IdaBrowser->DataSource());
    if (!IdaBrowser->GetSelected(rec.Data()))
        return;
    RecordDialog(rec.Data(), true);
    // The grid is read again however the dialog ended, starting from the record in the buffer. The
    // boxes are then set anew, and the button for documents follows the record now focused.
    IdaBrowser->RereadFromRecord(rec.Data());
    refreshChecks();
    IdaBrowserChange();
}

// The source of the grid is used without a test, so callers must have checked it, as openDocuments
// does.
TGrfIdt TSelectionBrowserDlg::RecordIdt(const void* Rec) { return netbrowser::StoredIdt(*IdaBrowser->DataSource(), Rec); }

void TSelectionBrowserDlg::DocumentsShowBtnClick() { openDocuments(false); }

void TSelectionBrowserDlg::DocumentsEditBtnClick() { openDocuments(true); }

// Showing and editing differ only in the flag passed on. Without the network layer, a source or a
// selected row nothing happens.
void TSelectionBrowserDlg::openDocuments(bool Edit)
{
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    if (!stn || !IdaBrowser->DataSource() || !IdaBrowser->IsSelected())
        return;
    TidaRecordBuffer rec(IdaBrowser->DataSource());
    if (IdaBrowser->GetSelected(rec.Data()))
        stn->DocumentsEdit(RecordIdt(rec.Data()), Edit);
}
