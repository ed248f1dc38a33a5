/*
 * Shows the graphic objects of one reference file in a grid and lets the user mark them. The marks
 * live in FSelectFile, keyed by Kind, Level, Specif and Number; the check boxes only mirror it.
 * The grid shows either FOrigFile, the full table, or FSelect, a temporary table filled by SQL
 * with the marked records. Moving between the two goes through switchDataSource(), which finds the
 * columns again and refreshes controls and status. Information, external records and documents
 * start from focusedObject(), which reads the object of the focused row.
 */
#include "kernel/layers/reference/RefBrw.h"

#include "kernel/forms/BaseForm.h"
#include "kernel/layers/BrowserSourceSwitch.h"
#include "kernel/layers/reference/LayerRef.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "platform/engine/SqlLiterals.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>

// When set, runSql() hands the statement to this function in place of the database manager. It is
// static, so it applies to every browser of this class.
std::function<bool(const QString& Sql)> TRefBrw::ExecSql;

namespace {

constexpr int SqlTimeout = 60000;
constexpr int FirstKind = 1, LastKind = 9;

enum TMarkAll { maInsert, maInvert, maDelete };

// Inserts the action ahead of Before; with null, Qt appends it at the end of the bar.
QAction* toolButton(QToolBar* Bar, QAction* Before, const char* Name, const QString& Hint, QObject* Owner)
{
    auto* a = new QAction(Owner);
    a->setObjectName(QString::fromLatin1(Name));
    a->setToolTip(Hint);
    a->setText(Hint);
    Bar->insertAction(Before, a);
    return a;
}

// The pressed state counts as checked too, as the box may still be held down by the mouse when the
// row is examined.
bool isChecked(const TVirtualNode* Node)
{
    return Node && (Node->CheckState == csCheckedNormal || Node->CheckState == csCheckedPressed);
}

} // namespace

TRefBrw::TRefBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("RefBrw"));
    setWindowTitle(QStringLiteral("Grafické objekty"));
    // Taken before anything is added. Each new button goes in front of this same action, so the
    // buttons stand in the order of the calls, ahead of those the base class made.
    QAction* first = Toolbar->actions().isEmpty() ? nullptr : Toolbar->actions().constFirst();
    tbxSeleRec = toolButton(Toolbar, first, "tbxSeleRec", QStringLiteral("Zobrazovat jen vybrané záznamy"), this);
    tbxSeleRec->setCheckable(true);
    tbxSeleRec->setProperty("ImageIndex", 23);
    Toolbar->insertSeparator(first);
    InfoBtn = toolButton(Toolbar, first, "InfoBtn", QStringLiteral("Informace o grafickém objektu"), this);
    ShowExternalMenu = new QMenu(this);
    ShowExternalMenu->setObjectName(QStringLiteral("ShowExternalMenu"));
    ShowExternalMnu = toolButton(Toolbar, first, "ShowExternalMnu", QStringLiteral("Prohlížení externí databáze"), this);
    ShowExternalMnu->setMenu(ShowExternalMenu);
    DocumentsShowBtn = toolButton(Toolbar, first, "DocumentsShowBtn", QStringLiteral("Prohlížení dokumentace"), this);
    Toolbar->insertSeparator(first);
    // These connections use triggered, which Qt emits on a user's action but not on setChecked().
    // The handlers can therefore reset the button without calling themselves again.
    connect(tbxSeleRec, &QAction::triggered, this, [this] { tbxSeleRecClick(); });
    connect(InfoBtn, &QAction::triggered, this, [this] { InfoBtnClick(); });
    connect(ShowExternalMenu, &QMenu::aboutToShow, this, [this] { ShowExternalMnuPopup(); });
    connect(DocumentsShowBtn, &QAction::triggered, this, [this] { DocumentsShowBtnClick(); });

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
    // For a scroll area Qt reports the position in viewport coordinates, hence the mapping through
    // viewport() below.
    IdaBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(IdaBrowser, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { SelectMnu->popup(IdaBrowser->viewport()->mapToGlobal(At)); });

    // Boxes are set as nodes are initialised, so rows that first come into view on scrolling also
    // show their marks.
    IdaBrowser->OnInitNode = [this](TCustomVirtualStringTree*, PVirtualNode, PVirtualNode Node,
                                    TVirtualNodeInitStates&) { updateRowCheck(Node); };
    IdaBrowser->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { rowChecked(Node); };
    IdaBrowser->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode, int Column, TVSTTextType,
                                   QString& CellText) {
        // The select column shows just its check box; the stored value behind it is blanked.
        if (Column == FSelectColumn)
            CellText.clear();
    };
    IdaBrowser->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind, int Column,
                                         bool&, int& ImageIndex) {
        if (Column != FKindColumn && Column != FDocumentsColumn)
            return;
        void* rec = nullptr;
        if (!IdaBrowser->GetRecordPointer(Node, rec) || !rec)
            return;
        const IidaDataSourcePtr source = IdaBrowser->DataSource();
        if (Column == FKindColumn)
            ImageIndex = KindImage(source->GetTrueValue(rec, Column).toInt());
        else
            ImageIndex = DocumentsImage(source->GetValue(rec, Column).toString());
    };
}

// Covers a form destroyed without being hidden. After FormHide() the call finds FSelect empty and
// returns.
TRefBrw::~TRefBrw() { dropSelect(); }

std::shared_ptr<TLayerRef> TRefBrw::layer() const
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<TLayerRef>(layers->GetLayer(ltRef)) : nullptr;
}

// The table name and password have to be set before InternalSelect(), because FormShow() uses them
// to get the marks.
bool TRefBrw::Select(const TRefBrowseArgs& Args)
{
    TRefBrw form(DialogOwner());
    form.FGrfTableName = Args.GrfTableName;
    form.FGrfPassword = Args.GrfPassword;
    return form.InternalSelect(Args.DataSource, Args.Columns, Args.BrowserName, QString(), Args.Caption, Args.Record);
}

// The four fields together identify one object, so all of them are compared. For kind 2, level 5,
// specification 0 and number 17 the condition reads
// (Kind=2)and(Level=5)and(Specif=0)and(Number=17).
QString TRefBrw::DeleteMarkedSql(const QString& Table, const TGrfIdt& Idt)
{
    return QStringLiteral("DELETE FROM %1 WHERE (Kind=%2)and(Level=%3)and(Specif=%4)and(Number=%5)")
        .arg(SqlQuotedIdent(Table))
        .arg(int(Idt.Kind))
        .arg(int(Idt.Level))
        .arg(Idt.Specif)
        .arg(Idt.Number);
}

// Copies whole records with source.*, which requires the temporary table to have the same fields
// in the same order as the browsed one; tbxSeleRecClick() creates it from that table's field list.
// Marks with no matching record in the browsed table drop out of the join.
QString TRefBrw::InsertMarkedSql(const QString& Temp, const QString& Browsed, const QString& Selection)
{
    return QStringLiteral("INSERT INTO %1 SELECT source.* FROM %2 AS source, %3 AS sel WHERE (source.Kind = "
                          "sel.Kind) AND (source.Level = sel.Level) AND (source.Specif = sel.Specif) AND "
                          "(source.Number = sel.Number) ORDER BY sel.Kind, sel.Level, sel.Specif, sel.Number")
        .arg(SqlQuotedIdent(Temp), SqlQuotedIdent(Browsed), SqlQuotedIdent(Selection));
}

// Limits a bulk operation to kinds below 128 and to the rows the filter lets through. The brackets
// around the filter matter: "Level=1 or Level=2" becomes (Kind<128)and(Level=1 or Level=2),
// whereas without them the "or" would let rows past the kind limit.
QString TRefBrw::MarkCondition(const QString& Filter)
{
    return Filter.isEmpty() ? QStringLiteral("Kind<128") : QStringLiteral("(Kind<128)and(") + Filter + u')';
}

// Kinds without a picture, such as 5, give -1. The image numbers do not follow the kinds in
// sequence (8 gives 270, 9 gives 169), so they cannot be computed from the kind.
int TRefBrw::KindImage(int Kind)
{
    switch (Kind) {
    case 1: return 165;
    case 2: return 166;
    case 3: return 167;
    case 4: return 168;
    case 6: return 170;
    case 7: return 171;
    case 8: return 270;
    case 9: return 169;
    default: return -1;
    }
}

// Just the exact text "0" counts as no documents; an empty text gets the same image as a number
// above zero.
int TRefBrw::DocumentsImage(const QString& Text) { return Text == QStringLiteral("0") ? 0 : 137; }

// ---- showing ---------------------------------------------------------------------------------

void TRefBrw::FormShow()
{
    // The marks are fetched before the base class shows the form, since updateRowCheck() consults
    // them as nodes are initialised.
    if (const auto l = layer())
        FSelectFile = l->GetSeleRefFile(FGrfTableName, FGrfPassword, true);
    // Remembers the full table, the source to which the form returns after each marking view.
    FOrigFile = IdaBrowser->DataSource() ? IdaBrowser->DataSource() : FDataSource;
    TBrowserDlg::FormShow();
    findColumns();
    UpdateControls();
    UpdateSelectionStatus();
}

void TRefBrw::FormHide()
{
    // The temporary table is deleted while the form still has its sources, before the base class
    // does its own hiding.
    dropSelect();
    TBrowserDlg::FormHide();
}

void TRefBrw::findColumns()
{
    // Run again after each change of source, because column positions may differ. The first column
    // of each type wins: for the types kind, select, documents, kind the indexes are 0, 1 and 2,
    // and the second kind column is ignored. A type not found stays at -1.
    FKindColumn = FDocumentsColumn = FSelectColumn = -1;
    const TWizardFields& wizards = IdaBrowser->Wizards();
    for (int i = 0; i < wizards.size(); ++i) {
        if (wizards[i].DataType == wtGrfKind && FKindColumn < 0)
            FKindColumn = i;
        else if (wizards[i].DataType == wtDocuments && FDocumentsColumn < 0)
            FDocumentsColumn = i;
        else if (wizards[i].DataType == wtSelect && FSelectColumn < 0)
            FSelectColumn = i;
    }
    // Without a select column the check boxes go to column 0, so rows can still be marked.
    const int main = FSelectColumn >= 0 ? FSelectColumn : 0;
    if (TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(main))
        c->SetCheckBox(true);
    IdaBrowser->Header().SetMainColumn(main);
    SetRowChecks(MarkedOnly(), [this](const void* Rec) { return FSelectFile && FSelectFile->Exists(recordIdt(Rec)); });
}

// Builds the key under which a record is marked. Kind is narrowed to 8 bits and Level to 16; a
// missing source or record gives a default identity.
TGrfIdt TRefBrw::recordIdt(const void* Rec) const
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source || !Rec)
        return TGrfIdt();
    return TGrfIdt::Make(uint8_t(source->GetTrueValue(Rec, QStringLiteral("Kind")).toUInt()),
                         uint16_t(source->GetTrueValue(Rec, QStringLiteral("Level")).toUInt()),
                         source->GetTrueValue(Rec, QStringLiteral("Specif")).toInt(),
                         source->GetTrueValue(Rec, QStringLiteral("Number")).toInt());
}

void TRefBrw::updateRowCheck(TVirtualNode* Node)
{
    SetRowCheck(Node, MarkedOnly(), [this](const void* Rec) { return FSelectFile && FSelectFile->Exists(recordIdt(Rec)); });
}

// ---- marks -----------------------------------------------------------------------------------

bool TRefBrw::runSql(const QString& Sql, const QString& ErrorText)
{
    bool ok = false;
    QString reason;
    {
        // The inner block ends the wait cursor before the error message opens.
        const TScreenCursorScope wait(crSQLWait);
        if (ExecSql) {
            ok = ExecSql(Sql);
        } else if (const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr) {
            // The statement runs in the database of the full table, with its password, even while
            // the grid shows the temporary one: both tables live in the same database.
            const IidaDataSourcePtr source = FOrigFile ? FOrigFile : IdaBrowser->DataSource();
            const TIdaFullName table = source ? source->GetFullName() : TIdaFullName();
            const IidaQueryPtr q =
                ida->ExecQuery(ida->GetDefaultSession(), table.DatabaseName, table.Password, Sql, SqlTimeout);
            // A returned query alone is not success; the manager's last error must be clear as
            // well.
            ok = q && ida->GetLastError().Number == idaNone;
            reason = ida->GetLastErrorText();
        }
    }
    if (!ok)
        MessageError(reason.isEmpty() ? ErrorText : ErrorText + QStringLiteral("<br>") + reason);
    return ok;
}

// Carries one click on a check box over to the marks. In the full view that is all; in the marking
// view an unchecked row must also leave the temporary table and then the grid.
void TRefBrw::rowChecked(TVirtualNode* Node)
{
    // While the source is being swapped, changes of the boxes do not come from the user and must
    // not alter the marks.
    if (!FSelectFile || FSwitching || !IdaBrowser->DataSource())
        return;
    // Shared ownership lets the queued block below use the record after this method has returned.
    auto rec = std::make_shared<TidaRecordBuffer>(IdaBrowser->DataSource());
    if (!IdaBrowser->GetRecord(Node, rec->Data()))
        return;
    const TGrfIdt idt = recordIdt(rec->Data());
    if (isChecked(Node)) {
        FSelectFile->Insert(idt, 1.0);
        UpdateControls();
        UpdateSelectionStatus();
        return;
    }
    FSelectFile->Delete(idt);
    // If the statement fails, the grid is left as it is and just the controls and the status
    // follow the changed marks.
    if (MarkedOnly() && !runSql(DeleteMarkedSql(FSelectName, idt), QStringLiteral("Chyba SQL při mazání záznamu"))) {
        UpdateControls();
        UpdateSelectionStatus();
        return;
    }
    if (!MarkedOnly()) {
        UpdateControls();
        UpdateSelectionStatus();
        return;
    }
    // The grid is still inside the click that toggled the box: the view is
    // rebuilt once control is back in the event loop.
    const bool last = IdaBrowser->RecordCount() <= 1;
    QMetaObject::invokeMethod(
        this,
        [this, rec, last] {
            // The view may have been left between posting and running this block, for instance
            // through the toolbar button.
            if (!MarkedOnly())
                return;
            // With one record shown at the time of the click, unchecking it leaves the grid
            // nothing to show, so the form goes back to the full table.
            if (last) {
                tbxSeleRec->setChecked(false);
                dropSelect();
                switchDataSource(FOrigFile);
            } else {
                IdaBrowser->RereadFromRecord(rec->Data());
            }
            UpdateControls();
            UpdateSelectionStatus();
        },
        Qt::QueuedConnection);
}

void TRefBrw::markAll(int How)
{
    if (!FSelectFile || !FOrigFile)
        return;
    // Built before any switch of the source, so it reflects the filter the user sees when choosing
    // the command.
    const QString condition = MarkCondition(Filter());
    const TIdaFullName table = FOrigFile->GetFullName();
    if (How == maDelete) {
        const TScreenCursorScope wait(crHourGlass);
        // Runs pending events, repaints among them, before DeleteAll() occupies the thread. A
        // block queued by rowChecked() can run here too, so FSelect may already be empty
        // afterwards; dropSelect() allows for that.
        QApplication::processEvents();
        // The condition applies to clearing as well: with a filter set, marks of objects outside
        // it are not covered by the call.
        FSelectFile->DeleteAll(table, condition);
        dropSelect();
        switchDataSource(FOrigFile);
        tbxSeleRec->setChecked(false);
        IdaBrowser->setFocus();
    } else {
        How == maInsert ? FSelectFile->InsertAll(table, condition) : FSelectFile->InvertAll(table, condition);
        IdaBrowser->RefreshRecords();
    }
    // The marks changed in bulk without any box being clicked, so all the boxes are set anew from
    // FSelectFile.
    SetRowChecks(MarkedOnly(), [this](const void* Rec) { return FSelectFile && FSelectFile->Exists(recordIdt(Rec)); });
    UpdateSelectionStatus();
    UpdateControls();
}

void TRefBrw::SelectAllMnuClick() { markAll(maInsert); }
void TRefBrw::InvertAllMnuClick() { markAll(maInvert); }
void TRefBrw::DeselectAllMnuClick() { markAll(maDelete); }

// ---- the marking view --------------------------------------------------------------------------

void TRefBrw::dropSelect()
{
    if (!FSelect)
        return;
    // The database is taken from the table before the reference is given up, and the table is
    // released before it is deleted by name. Clearing the name as well makes a repeated call
    // harmless.
    const IidaDatabasePtr db = FSelect->GetDatabase();
    FSelect.reset();
    if (db && !FSelectName.isEmpty())
        db->TableDelete(FSelectName);
    FSelectName.clear();
}

// FSwitching is lent to the helper for the swap, and rowChecked() checks it. In the final callback
// findColumns() comes first, because UpdateControls() relies on the new column indexes.
void TRefBrw::switchDataSource(const IidaDataSourcePtr& Source)
{
    SwitchBrowserSource(
        *this, FSwitching, Source, [this] { return IdaBrowser->Wizards(); },
        [this] {
            findColumns();
            UpdateControls();
            RestartRecordCounter();
            UpdateSelectionStatus();
        });
}

// Enters or leaves the view of marked records. Qt has already toggled the button when this runs,
// so isChecked() tells what the user wants.
void TRefBrw::tbxSeleRecClick()
{
    if (!tbxSeleRec->isChecked()) {
        // The temporary table goes before the switch, so the refresh at the end of the switch
        // already works in the state of the full view.
        dropSelect();
        switchDataSource(FOrigFile);
        return;
    }
    // Shown only when the view could be built.
    tbxSeleRec->setChecked(false);
    if (!FSelectFile || !FOrigFile)
        return;
    if (FSelectFile->Count() == 0) {
        MessageInfo(QStringLiteral("Není vybrán žádný objekt!"));
        return;
    }
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const TIdaFullName browsed = FOrigFile->GetFullName();
    const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
    const IidaDatabasePtr db = session ? session->DatabaseOpen(browsed.DatabaseName) : nullptr;
    // A database here also proves that ida is not null, which the code below depends on.
    if (!db)
        return;
    // The unique name keeps several browsers of the same table from sharing one temporary table.
    const QString name = db->GetUniqueTableName(QStringLiteral("<") + browsed.TableName, QStringLiteral(">"));
    const IidaTablePtr temp = ida->TableOpen(ida->GetDefaultSession(), browsed.DatabaseName, name, QString(),
                                             FOrigFile->GetFieldList(), FOrigFile->GetIndexList(), TidaTableInfo(),
                                             TidaTableOpenOptions{ooInMemory, ooCanCreate, ooTemporary},
                                             FOrigFile->GetStoredProc(), nullptr);
    if (!temp) {
        MessageOpenError(QStringLiteral("soubor výběru"), browsed.DatabaseName, name, ida->GetLastError());
        return;
    }
    // Both members are set before the insert so that dropSelect() can remove the table if filling
    // it fails.
    FSelect = temp;
    FSelectName = name;
    if (!runSql(InsertMarkedSql(name, browsed.TableName, FSelectFile->GetTableName()),
                QStringLiteral("Chyba při vykonávání SQL"))) {
        dropSelect();
        return;
    }
    temp->SetActiveIndex(FOrigFile->GetActiveIndex());
    // Marks may exist while none of their objects is in the browsed table any longer; the join
    // then gives no rows and the view is not opened.
    if (temp->GetRecordCount() == 0) {
        MessageInfo(QStringLiteral("Není vybrán žádný objekt!"));
        dropSelect();
        return;
    }
    // Checked before the switch, because UpdateControls(), called at its end, picks the button's
    // image from this state.
    tbxSeleRec->setChecked(true);
    switchDataSource(temp);
}

// ---- the browser's hooks ---------------------------------------------------------------------------

void TRefBrw::RestartRecordCounter()
{
    // The marked records are counted by UpdateSelectionStatus() in panel 1, so the background
    // counter is stopped and its panel 0 emptied.
    if (MarkedOnly()) {
        BrowserCounterStop(FRecordCounterId);
        FRecordCounterId = 0;
        stbBaseBrowser->Panels().Items(0)->SetText(QString());
        return;
    }
    TBrowserDlg::RestartRecordCounter();
}

void TRefBrw::UpdateSelectionStatus()
{
    QString text;
    if (MarkedOnly()) {
        // FSelect is used without a test, so MarkedOnly() may be true only while the temporary
        // table exists.
        const int total = FSelect->GetRecordCount();
        const IidaDataSourcePtr shown = IdaBrowser->DataSource();
        // The filter set in the browser is recognised by the name "BrBase". With 3 of 12 marked
        // records passing it the panel shows 3/12, without it just 12.
        bool filtered = false;
        if (shown)
            for (int i = 0; i < shown->GetFilterCount(); ++i)
                filtered = filtered || shown->GetFilters(i).Name == QStringLiteral("BrBase");
        if (total > 0)
            text = filtered ? QStringLiteral(" Vybrané: %1/%2  ")
                                  .arg(FloatToStrGrouped(0, false, IdaBrowser->RecordCount()),
                                       FloatToStrGrouped(0, false, total))
                            : QStringLiteral(" Vybrané: %1  ").arg(FloatToStrGrouped(0, false, total));
    } else if (FSelectFile) {
        const int count = FSelectFile->Count();
        if (count > 0)
            text = QStringLiteral(" Vybrané: %1  ").arg(FloatToStrGrouped(0, false, count));
    }
    stbBaseBrowser->Panels().Items(1)->SetText(text);
}

// Reads the object afresh from the layer's file by the identity of the focused row. The result is
// null without a focused row, a readable record or an open file, and callers test for that.
IGrfObjectPtr TRefBrw::focusedObject()
{
    const auto l = layer();
    const IGrfFilePtr file = l ? l->GetBrwGrfFile() : nullptr;
    const PVirtualNode node = IdaBrowser->FocusedNode();
    if (!file || !node || !IdaBrowser->DataSource())
        return nullptr;
    TidaRecordBuffer rec(IdaBrowser->DataSource());
    if (!IdaBrowser->GetRecord(node, rec.Data()))
        return nullptr;
    return std::dynamic_pointer_cast<IGrfObject>(file->ObjectRead(recordIdt(rec.Data())));
}

void TRefBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    // Without the marks just the base class's controls are updated; the ones added here keep their
    // state.
    if (!FSelectFile)
        return;
    const PVirtualNode node = IdaBrowser->FocusedNode();
    QString documents;
    if (node) {
        InfoBtn->setEnabled(true);
        void* rec = nullptr;
        if (FDocumentsColumn >= 0 && IdaBrowser->GetRecordPointer(node, rec) && rec)
            documents = IdaBrowser->DataSource()->GetValue(rec, FDocumentsColumn).toString();
        DocumentsShowBtn->setVisible(FDocumentsColumn >= 0);
        // A text of "0" disables the button, "3" enables it. If the object itself cannot be read,
        // the button is disabled further down regardless of the text.
        DocumentsShowBtn->setEnabled(FDocumentsColumn >= 0 && documents != QStringLiteral("0"));
        const IGrfObjectPtr obj = focusedObject();
        const bool links = obj && obj->GetTableExtDbCount() > 0;
        ShowExternalMnu->setVisible(links);
        ShowExternalMnu->setEnabled(links);
        if (!obj)
            DocumentsShowBtn->setEnabled(false);
    } else {
        InfoBtn->setEnabled(false);
        ShowExternalMnu->setEnabled(false);
        DocumentsShowBtn->setEnabled(false);
    }
    stbBaseBrowser->Panels().Items(3)->SetText(
        node && FDocumentsColumn >= 0 ? QStringLiteral(" Připojené dokumenty: ") + documents + QStringLiteral("  ")
                                      : QString());
    // In the marking view the button stays enabled whatever the number of marks, otherwise the
    // user could not return to the full table.
    tbxSeleRec->setEnabled(MarkedOnly() || FSelectFile->Count() > 0);
    tbxSeleRec->setProperty("ImageIndex", tbxSeleRec->isChecked() ? 330 : 23);
    // Marking all and inverting work on the full table, so they are offered only there; clearing
    // is possible in both views.
    SelectAllMnu->setEnabled(!MarkedOnly());
    InvertAllMnu->setEnabled(!MarkedOnly());
    DeselectAllMnu->setEnabled(tbxSeleRec->isEnabled());
}

void TRefBrw::RangeApply(const IidaDataSourcePtr& DataSource)
{
    // Restricts the records to kinds 1 to 9, which works only on the index "Idt", whose leading
    // fields the bounds describe. Under another index no range is set.
    if (DataSource && DataSource->GetActiveIndex().compare(QStringLiteral("Idt"), Qt::CaseInsensitive) == 0)
        DataSource->RangeApplyF({FirstKind, 0}, {LastKind, 65535});
}

// ---- the object's information, records and documents ----------------------------------------------

void TRefBrw::InfoBtnClick()
{
    const IGrfObjectPtr obj = focusedObject();
    const auto l = layer();
    if (!obj || !l)
        return;
    const QString name = l->ObjectName(*obj);
    QStringList info;
    obj->Info(info, true);
    THtmlReport report(QStringLiteral("Objekt ") + name);
    report.Add(QStringLiteral("<h1>Objekt ") + name + QStringLiteral("</h1>"));
    // Empty lines become a paragraph with a non-breaking space, since a browser gives an empty
    // paragraph no height.
    for (const QString& line : info)
        report.Add(line.isEmpty() ? QStringLiteral("<p>&nbsp;</p>") : QStringLiteral("<p>") + line + QStringLiteral("</p>"));
    report.Show();
}

void TRefBrw::ShowExternalMnuPopup()
{
    ShowExternalMenu->clear();
    // Kept in a member until an entry is chosen, so the link indexes of the menu refer to the very
    // object it was built from, even if the focus moves.
    FGrfObj = focusedObject();
    if (!FGrfObj || FGrfObj->GetTableExtDbCount() <= 0) {
        FGrfObj.reset();
        return;
    }
    for (int i = 0; i < FGrfObj->GetTableExtDbCount(); ++i) {
        QAction* a = ShowExternalMenu->addAction(FGrfObj->GetTableExtDbLink(i));
        a->setData(i);
        // The index is captured by value; the loop variable no longer exists when the entry is
        // triggered.
        connect(a, &QAction::triggered, this, [this, i] { showExternalMnuClick(i); });
    }
}

void TRefBrw::showExternalMnuClick(int LinkIndex)
{
    // The member is released at once and the local pointer keeps the object alive for the rest of
    // the call.
    const IGrfObjectPtr obj = FGrfObj;
    FGrfObj.reset();
    const auto l = layer();
    if (!obj || !l)
        return;
    // DbShow() receives just the object, so the chosen link travels with it as application data
    // and must be set before the call.
    obj->SetAppData(QStringLiteral("ExtDbLinkIndex"), QString::number(LinkIndex));
    l->DbShow(obj);
}

void TRefBrw::DocumentsShowBtnClick()
{
    const auto l = layer();
    if (const IGrfObjectPtr obj = focusedObject(); obj && l)
        l->DocumentsShow(obj);
}
