/*
 * Shows the records of the DSPS action table in a grid, either as a working list with commands or
 * as a picker that hands one record back. Execute and Select open the table first, give the form
 * the file and its data source, and then run the base dialog. Commands take the focused row
 * through SelectedRecord, work on it through the layer or a dialog, and reread the grid where the
 * table has changed. Drawn flags live in the layer's configuration, so boxes and the status count
 * are set again from there after each change made here.
 */
#include "kernel/layers/dsps/BrDsps.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/dsps/DspsDatFile.h"
#include "kernel/layers/dsps/EdDspsAction.h"
#include "kernel/layers/dsps/ImportDspsDlg.h"
#include "kernel/layers/dsps/LayerDspActions.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjGroup.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

using namespace dspstables;

namespace {

// The values of setAll's argument, which the header declares as a plain int because this enum is
// local to the source file.
enum TSetAll { saAll, saInvert, saNone };

// The right is looked up under the path joined from four parts; hasRight("EditDat") asks for
// Tools, Dsp, Action, EditDat. Without a map, an administration service or a rights manager the
// answer is false, so the command stays disabled.
bool hasRight(const char* Operation)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(JoinPath({QStringLiteral("Tools"), QStringLiteral("Dsp"),
                                                QStringLiteral("Action"), QString::fromLatin1(Operation)}));
}

// The table of the actions, created when missing; the open error shown.
IDspsDatFilePtr openTable()
{
    TIdaError error;
    const QString database = DspsDatabase();
    IDspsDatFilePtr file = TDspsDatFile::Open(database, DatTable, error, true);
    // A file without a data source counts as not opened, because both forms bind their grid to
    // that source. Callers only need to test for null; the user has already been told.
    if (!file || !file->GetDataSource()) {
        MessageOpenTableError(database, DatTable, error);
        return nullptr;
    }
    return file;
}

} // namespace

// The grid and the toolbar come from the base constructor; this one adds the commands, the
// selection menu and the grid's callbacks. The columns are not known yet, so everything that
// depends on them waits for FormShow.
TfrmBrDsps::TfrmBrDsps(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("frmBrDsps"));
    // Taken before anything is inserted. Each command goes in front of this action, so the
    // commands stand in the order of the calls below and ahead of the base's own buttons. On an
    // empty toolbar it is null and Qt appends instead.
    QAction* first = Toolbar->actions().isEmpty() ? nullptr : Toolbar->actions().constFirst();
    const auto item = [&](const char* Name, const QString& Caption, const QString& Hint, void (TfrmBrDsps::*Slot)()) {
        Toolbar->insertSeparator(first);
        auto* a = new QAction(Caption, this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Hint);
        a->setStatusTip(Hint);
        Toolbar->insertAction(first, a);
        connect(a, &QAction::triggered, this, Slot);
        return a;
    };
    ShowDatMnu = item("ShowDatMnu", QStringLiteral("Prohlížení záznamu"), QStringLiteral("Prohlížení záznamu akce"),
                      &TfrmBrDsps::ShowDatMnuClick);
    NewMnu = item("NewMnu", QStringLiteral("Nová akce"), QStringLiteral("Tvorba nové akce"), &TfrmBrDsps::NewMnuClick);
    EditDatMnu = item("EditDatMnu", QStringLiteral("Editace záznamu"), QStringLiteral("Editace záznamu akce"),
                      &TfrmBrDsps::EditDatMnuClick);
    DeleteMnu = item("DeleteMnu", QStringLiteral("Smazání akce"), QStringLiteral("Smazání akce"),
                     &TfrmBrDsps::DeleteMnuClick);
    ShowDocMnu = item("ShowDocMnu", QStringLiteral("Prohlížení dokumentace"), QStringLiteral("Prohlížení dokumentace"),
                      &TfrmBrDsps::ShowDocMnuClick);
    EditDocMnu = item("EditDocMnu", QStringLiteral("Editace dokumentace"), QStringLiteral("Editace dokumentace"),
                      &TfrmBrDsps::EditDocMnuClick);
    const QString cleanup = QStringLiteral("Mazání elementů bez příslušnosti k akci DSPS");
    mniDeleteElementsNonexistentAction = item("mniDeleteElementsNonexistentAction", cleanup, cleanup,
                                              &TfrmBrDsps::mniDeleteElementsNonexistentActionClick);
    RecalcMnu = item("RecalcMnu", QStringLiteral("Přepočet informací"),
                     QStringLiteral("Přepočet informací o druzích a vrstvách"), &TfrmBrDsps::RecalcMnuClick);
    ViewMnu = item("ViewMnu", QStringLiteral("Vyhledat akci"), QStringLiteral("Vyhledat akci v mapě"),
                   &TfrmBrDsps::ViewMnuClick);

    // The menu is opened by right click on the grid, and its three commands act on the whole list,
    // not on the row under the pointer.
    SelectMnu = new QMenu(this);
    SelectMnu->setObjectName(QStringLiteral("SelectMnu"));
    SelectAllMnu = SelectMnu->addAction(QStringLiteral("Vybrat všechny akce"));
    SelectAllMnu->setObjectName(QStringLiteral("SelectAllMnu"));
    InvertAllMnu = SelectMnu->addAction(QStringLiteral("Invertovat výběr"));
    InvertAllMnu->setObjectName(QStringLiteral("InvertAllMnu"));
    DeselectAllMnu = SelectMnu->addAction(QStringLiteral("Vyprázdnit výběr"));
    DeselectAllMnu->setObjectName(QStringLiteral("DeselectAllMnu"));
    connect(SelectAllMnu, &QAction::triggered, this, &TfrmBrDsps::SelectAllMnuClick);
    connect(InvertAllMnu, &QAction::triggered, this, &TfrmBrDsps::InvertAllMnuClick);
    connect(DeselectAllMnu, &QAction::triggered, this, &TfrmBrDsps::DeselectAllMnuClick);
    connect(SelectMnu, &QMenu::aboutToShow, this, [this] { HeaderMnuPopup(); });
    // With this policy Qt emits customContextMenuRequested instead of handling the menu itself;
    // without it the connection below would never fire.
    IdaBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the signal gives the position in viewport coordinates, so it is mapped
    // through the viewport; mapping through the grid itself would shift the menu by the header and
    // frame.
    connect(IdaBrowser, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { SelectMnu->popup(IdaBrowser->viewport()->mapToGlobal(At)); });

    BindRowChecks([this](const void* Rec) { return drawn(Rec); });
    IdaBrowser->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { IdaBrowserChecked(Node); };
    IdaBrowser->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind, int Column, bool&,
                                         int& ImageIndex) {
        // ImageIndex is left as it came for the other columns. FDocumentsColumn stays -1 until
        // FormShow has found the column.
        if (Column != FDocumentsColumn)
            return;
        void* rec = nullptr;
        const IidaDataSourcePtr source = IdaBrowser->DataSource();
        if (!source || !IdaBrowser->GetRecordPointer(Node, rec) || !rec)
            return;
        // The cell's value is a number of documents: 3 gives image 137, 0 gives image 0.
        ImageIndex = source->GetValue(rec, Column).toInt() > 0 ? ImageDocuments : 0;
    };
    // A change of the focused row updates the commands through the base's
    // focus event.
    // In the selection form the base's double click confirms the row.
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] {
        if (!SelectMode())
            IdaBrowserDblClick();
    });
}

// The form's hold on the source is dropped before the file that supplied it is closed. FFile is
// null when the form was constructed without Execute or Select.
TfrmBrDsps::~TfrmBrDsps()
{
    FTableSource.reset();
    if (FFile)
        FFile->Close();
}

TWizardFields TfrmBrDsps::Wizards()
{
    // Names only the arguments that differ between the columns; the remaining ones of Make are the
    // same for the whole list.
    const auto f = [](const char* Name, TWizardDataType Type, TWizardVisible Visible, const char* Link, int32_t Width,
                      TWizardAlignment Align = waDefault, TAgregationType Agregation = agList, int32_t Position = 0,
                      bool ReadOnly = false) {
        return TWizardField::Make(QString::fromLatin1(Name), Type, QString(), Visible, QString::fromLatin1(Link),
                                  false, QString(), Width, Align, Agregation, Position, ReadOnly, wfNone, false,
                                  QString());
    };
    // FormShow finds the Select and Documents columns by their data type, so they may be moved,
    // but their types must stay. The lower corner of the rectangle aggregates by minimum and the
    // upper by maximum: X1 of 10 and 20 with X2 of 30 and 50 gives 10 to 50.
    return {
        f("Select", wtSelect, wvShow, "", 20, waDefault, agCase, 1, true),
        f("Documents", wtDocuments, wvShow, "", 20, waDefault, agSum, 2, true),
        f("Id", wtUnchanged, wvHide, "Id", 0),
        f("RectY1", wtRectY1, wvHide, "", 100, waDefault, agMin),
        f("RectX1", wtRectX1, wvHide, "", 100, waDefault, agMin),
        f("RectY2", wtRectY2, wvHide, "", 100, waDefault, agMax),
        f("RectX2", wtRectX2, wvHide, "", 100, waDefault, agMax),
        f("Count", wtUnchanged, wvShow, "", 0),
        f("Ec", wtUnchanged, wvShow, "EC", 0, waDefault, agList, 3),
        f("Rok", wtUnchanged, wvShow, "Rok", 0),
        f("PorCis", wtUnchanged, wvShow, "PorCis", 0),
        f("ArchCis", wtUnchanged, wvHide, "", 0),
        f("Nazev", wtUnchanged, wvShow, "Nazev", 0),
        f("Stav", wtUnchanged, wvNever, "", 0),
        f("DatumPrevzeti", wtUnchanged, wvShow, "", 0),
        f("DatumRealizace", wtUnchanged, wvShow, "", 0),
        f("Katastr", wtCadaster, wvHide, "", 0),
        f("Katastr_Nazev", wtCadaster, wvShow, "", 100, waLeftJustify),
        f("Investor", wtUnchanged, wvShow, "Investor", 0),
        f("DruhZamereni", wtDSPSKindLocation, wvShow, "", 100, waLeftJustify, agCase),
        f("Poznamka", wtUnchanged, wvHide, "", 0),
        f("CreationTime", wtCreationTime, wvHide, "", 0),
        f("CreationUser", wtCreationUser, wvHide, "", 100, waLeftJustify, agCase),
        f("UpdateTime", wtUpdateTime, wvHide, "", 0),
        f("UpdateUser", wtUpdateUser, wvHide, "", 100, waLeftJustify, agCase),
    };
}

// For Ec "15" and Nazev "Most" the text is "Smazat akci 15 Most?".
QString TfrmBrDsps::DeleteQuestion(const TDspsDatRec& Rec)
{
    return QStringLiteral("Smazat akci ") + Rec.Ec + u' ' + Rec.Nazev + u'?';
}

// Zero gives an empty text, which clears the panel instead of showing a zero count.
QString TfrmBrDsps::SelectedStatusText(int32_t Count)
{
    return Count > 0 ? QStringLiteral(" Vybrané: ") + FloatToStrGrouped(3, false, Count) + QStringLiteral("  ")
                     : QString();
}

// ---- opening ----

void TfrmBrDsps::Execute()
{
    const IDspsDatFilePtr file = openTable();
    if (!file)
        return;
    TfrmBrDsps form(DialogOwner());
    form.FFile = file;
    form.FTableSource = file->GetDataSource();
    TStringTreeOptions& options = form.IdaBrowser->TreeOptions();
    // Check boxes are switched on for the list alone and before the form runs; Select leaves the
    // option as it is.
    options.SetMiscOptions(options.MiscOptions() + toCheckSupport);
    // The grid works on its own duplicate of the table's source. If none can be made, it takes the
    // table's source itself.
    const IidaDataSourcePtr cursor = form.FTableSource->Duplicate();
    form.InternalExecute(cursor ? cursor : form.FTableSource, Wizards(), BrowserName, QString(), ListCaption);
}

// Rec is emptied first, so after a cancelled choice or a failed opening the caller finds a default
// record and not its old content.
bool TfrmBrDsps::Select(TDspsDatRec& Rec)
{
    Rec = TDspsDatRec();
    const IDspsDatFilePtr file = openTable();
    if (!file)
        return false;
    TfrmBrDsps form(DialogOwner());
    form.setWindowTitle(SelectCaption);
    form.FFile = file;
    form.FTableSource = file->GetDataSource();
    // The buffer is laid out for the same source that the form runs on and that FromRecord reads
    // it with; all three must stay the same source.
    TidaRecordBuffer buffer(form.FTableSource);
    if (!form.InternalSelect(form.FTableSource, Wizards(), BrowserName, QString(), SelectCaption, buffer.Data()))
        return false;
    Rec = TDspsDatFile::FromRecord(*form.FTableSource, buffer.Data());
    return true;
}

void TfrmBrDsps::Register()
{
    RegisterClassCreator(QString::fromLatin1(ClassName), [](QVariantMap&) {
        Execute();
        return true;
    });
    // Id is put in the parameters after a cancelled choice too, then with the default record's
    // value, so the caller must go by the returned flag.
    RegisterClassCreator(QString::fromLatin1(ClassName) + QStringLiteral(".Select"), [](QVariantMap& Params) {
        TDspsDatRec rec;
        const bool chosen = Select(rec);
        Params.insert(QStringLiteral("Id"), rec.Id);
        return chosen;
    });
}

// A null creator is stored under each name, so the names here must match those in Register
// exactly.
void TfrmBrDsps::Unregister()
{
    RegisterClassCreator(QString::fromLatin1(ClassName), nullptr);
    RegisterClassCreator(QString::fromLatin1(ClassName) + QStringLiteral(".Select"), nullptr);
}

// Finds the two special columns once the base has shown the form, then sets up the check boxes and
// refreshes commands and status. The column index is reset first, so a repeated show cannot keep
// an old one.
void TfrmBrDsps::FormShow()
{
    TBrowserDlg::FormShow();
    FDocumentsColumn = -1;
    int select = -1;
    const TWizardFields& wizards = IdaBrowser->Wizards();
    // The first column of each type wins. With the columns in the order of Wizards(), select
    // becomes 0 and FDocumentsColumn becomes 1.
    for (int i = 0; i < wizards.size(); ++i) {
        if (wizards[i].DataType == wtDocuments && FDocumentsColumn < 0)
            FDocumentsColumn = i;
        if (wizards[i].DataType == wtSelect && select < 0)
            select = i;
    }
    // The picker gets no check boxes, since there the row is confirmed and drawn flags are not
    // changed.
    if (!SelectMode() && select >= 0) {
        if (TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(select))
            c->SetCheckBox(true);
        IdaBrowser->Header().SetMainColumn(select);
        SetRowChecks(false, [this](const void* Rec) { return drawn(Rec); });
    }
    // Must come after the loop, because UpdateControls reads FDocumentsColumn to decide about the
    // documentation command.
    UpdateControls();
    UpdateSelectionStatus();
}

// ---- the layer ----

std::shared_ptr<ILayerDsps> TfrmBrDsps::layer()
{
    // Asked anew on each call and never kept, so callers must be ready for null each time, as when
    // no map is open.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetDsp() : nullptr;
}

std::shared_ptr<ILayerDspCfg> TfrmBrDsps::cfg()
{
    const std::shared_ptr<ILayerDsps> l = layer();
    return l ? l->GetCfg() : nullptr;
}

// Reads the record through the grid's current source. On false, Out is left untouched.
bool TfrmBrDsps::recordOf(const void* Rec, TDspsDatRec& Out) const
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source || !Rec)
        return false;
    Out = TDspsDatFile::FromRecord(*source, Rec);
    return true;
}

// An action counts as not drawn when the configuration or the record cannot be had, so its box
// appears empty.
bool TfrmBrDsps::drawn(const void* Rec) const
{
    TDspsDatRec r;
    const std::shared_ptr<ILayerDspCfg> c = cfg();
    return c && recordOf(Rec, r) && c->GetActionDraw(r.Id);
}

bool TfrmBrDsps::SelectedRecord(TDspsDatRec& Rec)
{
    void* rec = nullptr;
    // The order matters: the pointer is asked for only when a row is selected, and it is converted
    // only when it was obtained.
    return IdaBrowser->IsSelected() && IdaBrowser->GetSelectedPointer(rec) && recordOf(rec, Rec);
}

// ---- check boxes ----

void TfrmBrDsps::IdaBrowserChecked(TVirtualNode* Node)
{
    const std::shared_ptr<ILayerDspCfg> c = cfg();
    void* rec = nullptr;
    TDspsDatRec r;
    // Nothing happens in the picker, without a configuration, or for a node that has no record.
    if (SelectMode() || !c || !IdaBrowser->GetRecordPointer(Node, rec) || !recordOf(rec, r))
        return;
    // The flag decides, not the box the user saw.
    c->SetActionDraw(r.Id, !c->GetActionDraw(r.Id));
    // Set after the flag has changed, because the callback reads the flag back. If the flag was
    // on, the click turns it off and the box ends up empty, even if it had been shown empty
    // before.
    SetRowCheck(Node, false, [this](const void* R) { return drawn(R); });
    IdaBrowser->RefreshNode(Node);
    UpdateSelectionStatus();
    UpdateControls();
}

// Walks a duplicate of the grid's source, so the position of the grid's own cursor is not moved.
// Without a source or a duplicate the list is empty.
QList<int32_t> TfrmBrDsps::allActions()
{
    QList<int32_t> ids;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    const IidaDataSourcePtr cursor = source ? source->Duplicate() : nullptr;
    if (!cursor)
        return ids;
    TidaRecordBuffer rec(cursor);
    // The walk ends at the last record or at the first one that cannot be read; the numbers
    // gathered so far are returned.
    for (bool more = cursor->First(); more && cursor->RecordRead(rec.Data(), false); more = cursor->Next())
        ids << cursor->GetTrueValue(rec.Data(), QStringLiteral("Id")).toInt();
    return ids;
}

void TfrmBrDsps::setAll(int How)
{
    const std::shared_ptr<ILayerDspCfg> c = cfg();
    if (!c)
        return;
    // Inverting goes by each action's own flag: on, off, on becomes off, on, off. The numbers are
    // collected in full before the first flag changes.
    for (const int32_t id : allActions())
        c->SetActionDraw(id, How == saAll ? true : How == saNone ? false : !c->GetActionDraw(id));
    IdaBrowser->RefreshRecords();
    // The boxes do not follow the configuration by themselves, so they are set again once all the
    // flags are final.
    SetRowChecks(false, [this](const void* Rec) { return drawn(Rec); });
    UpdateSelectionStatus();
}

void TfrmBrDsps::SelectAllMnuClick() { setAll(saAll); }
void TfrmBrDsps::InvertAllMnuClick() { setAll(saInvert); }
void TfrmBrDsps::DeselectAllMnuClick() { setAll(saNone); }

// ---- status and controls ----

void TfrmBrDsps::UpdateSelectionStatus()
{
    const std::shared_ptr<ILayerDspCfg> c = cfg();
    // The number comes from the configuration and not from counting ticked rows; without a
    // configuration it is 0 and the panel is cleared.
    stbBaseBrowser->Panels().Items(1)->SetText(SelectedStatusText(c ? c->ActionDrawCount() : 0));
}

// Visibility depends on the mode alone, while enabling also weighs the selected row, the user's
// rights and the documents. Run it again after anything that changes one of these.
void TfrmBrDsps::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    const bool list = !SelectMode();
    // The two viewing commands are not in this list, so they remain available in the picker.
    for (QAction* a : {EditDatMnu, NewMnu, DeleteMnu, EditDocMnu, mniDeleteElementsNonexistentAction, RecalcMnu, ViewMnu})
        a->setVisible(list);
    TDspsDatRec r;
    const bool selected = SelectedRecord(r);
    bool documents = false;
    // Before FormShow has found the column, or without a row, the action counts as having no
    // documents.
    if (selected && FDocumentsColumn >= 0) {
        void* rec = nullptr;
        documents = IdaBrowser->GetSelectedPointer(rec) && rec &&
                    IdaBrowser->DataSource()->GetValue(rec, FDocumentsColumn).toInt() > 0;
    }
    ShowDatMnu->setEnabled(selected && hasRight("ShowDat"));
    NewMnu->setEnabled(list && hasRight("New"));
    EditDatMnu->setEnabled(selected && list && hasRight("EditDat"));
    DeleteMnu->setEnabled(selected && list && hasRight("Delete"));
    ShowDocMnu->setEnabled(selected && hasRight("ShowDoc") && documents);
    EditDocMnu->setEnabled(selected && list && hasRight("EditDoc"));
    // Cleaning up shares the right to delete and has none of its own.
    mniDeleteElementsNonexistentAction->setEnabled(selected && list && hasRight("Delete"));
    RecalcMnu->setEnabled(list);
    ViewMnu->setEnabled(selected && list);
}

// ---- commands ----

void TfrmBrDsps::IdaBrowserDblClick()
{
    if (!IdaBrowser->IsSelected())
        return;
    // The command's enabled state already holds mode and right, so they are not tested again: a
    // user without EditDat gets the record for viewing.
    if (EditDatMnu->isEnabled())
        EditDatMnuClick();
    else
        ShowDatMnuClick();
}

void TfrmBrDsps::ShowDatMnuClick()
{
    TDspsDatRec r;
    if (!SelectedRecord(r))
        return;
    TfrmDsps::Execute(r, false);
    IdaBrowser->setFocus();
}

// Turns the record into a buffer of the grid's source and has the grid reread from it, which is
// why a plain record copy is enough to come back to a row.
void TfrmBrDsps::rereadAt(const TDspsDatRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    TidaRecordBuffer buffer(source);
    TDspsDatFile::ToRecord(*source, Rec, buffer.Data());
    IdaBrowser->RereadFromRecord(buffer.Data());
}

void TfrmBrDsps::EditDatMnuClick()
{
    TDspsDatRec r;
    // The dialog works on the local copy r. The grid is reread only after the layer has written
    // it; if the write fails or there is no layer, the row is left as it was.
    if (SelectedRecord(r) && TfrmDsps::Execute(r, true)) {
        const std::shared_ptr<ILayerDsps> l = layer();
        if (l && l->ActionDatWrite(r))
            rereadAt(r);
        else
            MessageError(MsgWriteFailed);
    }
    IdaBrowser->setFocus();
}

// Shared ending of creation and deletion; an edit does not come through here. A missing layer or
// message service skips only its own step, and the form is refreshed regardless.
void TfrmBrDsps::announce()
{
    if (const std::shared_ptr<ILayerDsps> l = layer())
        l->ReloadInfo();
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        asc->PostMessage(0, mtUpdateDsps, QString());
    UpdateControls();
    RestartRecordCounter();
    UpdateSelectionStatus();
}

void TfrmBrDsps::NewMnuClick()
{
    int32_t id = 0;
    if (!TfrmImportDSPS::Execute(id))
        return;
    TDspsDatRec r;
    const std::shared_ptr<ILayerDsps> l = layer();
    // The import gives back only a number, so the record is read through the layer to find its
    // place in the grid. If that fails, the whole grid is reread instead.
    if (l && l->ActionDatRead(id, r))
        rereadAt(r);
    else
        IdaBrowser->RereadRecords();
    announce();
}

void TfrmBrDsps::DeleteMnuClick()
{
    TDspsDatRec r;
    if (SelectedRecord(r) && MessageQuestion(DeleteQuestion(r))) {
        if (const std::shared_ptr<ILayerDsps> l = layer())
            l->DeleteAction(r.Id);
        // r was copied before the deletion, so its values can still serve as the place to reread
        // from.
        rereadAt(r);
        announce();
    }
    IdaBrowser->setFocus();
}

// Viewing and editing differ only in Editable. The documents are tied to the action through the
// key that ActionDocIdt makes from its Id.
void TfrmBrDsps::documents(bool Editable)
{
    TDspsDatRec r;
    if (!SelectedRecord(r))
        return;
    ExecuteBrwDocumentLink(ActionDocIdt(r.Id), DspsDatabase(), DocumentSiteLocalBit, AllDocumentTypes, ltDsp, Editable,
                           QString(), DocTable);
    IdaBrowser->setFocus();
}

void TfrmBrDsps::ShowDocMnuClick() { documents(false); }

void TfrmBrDsps::EditDocMnuClick()
{
    documents(true);
    // The number of documents may have changed.
    IdaBrowser->RefreshRecords();
    UpdateControls();
}

// Works on the whole layer and not on the selected row, so the question names no action.
void TfrmBrDsps::mniDeleteElementsNonexistentActionClick()
{
    if (!MessageQuestion(MsgCleanupQuestion))
        return;
    if (const std::shared_ptr<ILayerDsps> l = layer())
        l->DeleteElementsNonexistentAction();
}

void TfrmBrDsps::RecalcMnuClick()
{
    if (const std::shared_ptr<ILayerDsps> l = layer())
        l->RecalcGlobalInfo();
}

void TfrmBrDsps::ViewMnuClick()
{
    TDspsDatRec r;
    if (!SelectedRecord(r))
        return;
    const std::shared_ptr<ILayerDsps> l = layer();
    const std::shared_ptr<IGrfObject> found = l ? l->FindAction(r.Id, FindLimit) : nullptr;
    // The search may give a single object or a group. The cast is null for a single object, which
    // counts as found; only a null result or a group of 0 objects is reported as nothing found.
    const auto* group = dynamic_cast<const IObjGroup*>(found.get());
    if (!found || (group && group->GetObjectCount() == 0)) {
        MessageError(QStringLiteral("K akci ") + r.Ec + QStringLiteral(" nenalezeny žádné objekty"));
        // The form stays open here, so the user can try another action.
        return;
    }
    if (const ILocalizationMgrPtr loc = Map ? Map->GetLocalization() : nullptr)
        loc->Localize(QStringLiteral("objekty akce DSPS (") + r.Ec + u')', found);
    // Closes the list once the objects have been handed over, and also when there is no
    // localization service.
    reject();
}
