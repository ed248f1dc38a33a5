/*
 * Browses the records of a graphic file in a grid with check boxes tied to the layer's selection,
 * and can join the accidents it lists with their detail rows into one wide table. The button's
 * click opens the three detail tables, BuildSpojTable walks the source and has SpojNehodaPol make
 * one row per accident, and the in-memory result is shown in a second browser and then dropped.
 * The browser's name and the level of its records decide whether that button appears. Editing a
 * record that has no object in the work file goes through a temporary point object instead of the
 * inherited action.
 */
#include "accidents/browsers/BrGrf.h"

#include "accidents/data/AppVariants.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPolDefs.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjectFactory.h"

#include <QScopeGuard>
#include <QToolBar>

// Besides naming the browser, this switches behaviour: FormShow offers the joined table under this
// name alone, and SetRowCheckBox takes the check box away from unplaced rows under it.
const QString TfrmBrGrf::NehPolBrowserName = QStringLiteral("Db_NehPol");

namespace {

// Compared in FormShow with the level in the first row's identifier.
constexpr uint16_t cNehodaPolLevel = 10;
const QString cSpojCaption = QStringLiteral("Spojený seznam darad");
const QString cSpojBrowserName = QStringLiteral("BRW_FULLDEF");

bool IsNehPolBrowser(const QString& Name)
{
    return Name.compare(TfrmBrGrf::NehPolBrowserName, Qt::CaseInsensitive) == 0;
}

// The joined row's columns. Its table has the accident's indexes alone: a
// detail's column keeps no link to an index, which there would be the
// accident's, and the quick filter over it would search the last such
// column, a consequence's slot that most rows leave empty.
TWizardFields SpojColumns()
{
    TWizardFields columns = TSpojNehodaPolRec::GetWizardDef();
    // The loop relies on the accident's own columns coming first in the joined definition: if they
    // were 40, columns 0 to 39 would keep their links and those from 40 on would lose them.
    for (qsizetype i = tNehodaPolDef::Wizards().size(); i < columns.size(); ++i)
        columns[i].LinkIndex.clear();
    return columns;
}

// Opens the detail table Kind of the layer's work table; reported with its
// name when it cannot be opened.
INehodaPolPtr OpenDetail(tSouboryPol Kind, const QString& What, const QString& Suffix)
{
    TIdaError error;
    if (INehodaPolPtr file = TNehodaPol::Open(Kind, false, error))
        return file;
    // The layer may be missing here; the message then carries an empty database name and the bare
    // suffix as the table.
    const ILayerGRFPtr layer = GrfLayer();
    MessageOpenError(What, layer ? layer->WorkDatabaseName() : QString(),
                     (layer ? layer->WorkTableName() : QString()) + Suffix, error);
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- the joined row

TSpojNehodaPolRec SpojNehodaPol(const TNehodaPolRec& Nehoda, const TSouborPolRows& Chodci,
                                const TSouborPolRows& Nasledky, const TSouborPolRows& Vozidla)
{
    // The joined record has a fixed number of slots per kind of detail. Rows beyond them are left
    // out without a message, and slots that get no row stay as the record's constructor leaves
    // them.
    TSpojNehodaPolRec out;
    out.NehodaZakl = Nehoda;
    size_t chod = 0;
    for (const TSouborPolRow& row : Chodci)
        if (const auto* c = std::get_if<TChodciNeh>(&row); c && chod < out.Chod.size())
            out.Chod[chod++] = *c;
    // Counts the slots filled, not the rows seen, so a row of another kind leaves no gap between
    // vehicles.
    size_t voz = 0;
    for (const TSouborPolRow& row : Vozidla) {
        const auto* v = std::get_if<TVozidloNeh>(&row);
        if (!v || voz >= out.Voz_Nasl.size())
            continue;
        // A vehicle's consequences sit inside its own slot, matched by ID_Vozidla in the order of
        // Nasledky. With vehicles 1 and 2 and consequences of vehicles 2, 1, 2, the first slot
        // gets one and the second gets two. Consequences whose vehicle got no slot do not appear
        // in the row.
        TVozNaslNeh& slot = out.Voz_Nasl[voz++];
        slot.Voz = *v;
        size_t nasl = 0;
        for (const TSouborPolRow& r : Nasledky)
            if (const auto* n = std::get_if<TNasledkyNeh>(&r);
                n && n->ID_Vozidla == v->ID_Vozidla && nasl < slot.Nasl.size())
                slot.Nasl[nasl++] = *n;
    }
    return out;
}

// Closes and deletes a joined table and empties the caller's pointer, so a second call on the same
// pointer does nothing.
void DropSpojTable(IidaTablePtr& Table)
{
    if (!Table)
        return;
    // The database and the name are taken first, because the table can no longer be asked for them
    // once it is closed and released.
    const IidaDatabasePtr db = Table->GetDatabase();
    const QString name = Table->GetName();
    Table->Close();
    Table.reset();
    // The name is looked up again after closing, so a table that has gone by then is not deleted
    // twice.
    if (db && db->TableExists(name))
        db->TableDelete(name);
}

// Returns a new table that the caller owns and must give to DropSpojTable, or null when there is
// no manager or session or the table cannot be created; only the failed creation shows a message.
// An interrupted run still returns the rows joined so far, with Interrupted set. The run moves the
// cursor of Source.
IidaTablePtr BuildSpojTable(const IidaDataSourcePtr& Source, INehodaPol& Chodci, INehodaPol& Nasledky,
                            INehodaPol& Vozidla, bool* Interrupted)
{
    // Set before the early returns, so the caller reads false after them too.
    if (Interrupted)
        *Interrupted = false;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaDatabasePtr db = Source ? Source->GetDatabase() : nullptr;
    const IidaSessionPtr session = db ? db->GetSession() : nullptr;
    if (!ida || !session)
        return nullptr;
    // Map needs no test here: ida is non-null only when Map is set.
    const IAscPtr asc = Map->GetAsc();
    const TidaTableInfo info = TidaTableInfo::Make(ftAppDatabase, TVersion(1, 0), cSpojNehodaPolRecordSize, 0,
                                                   asc ? asc->GetAppName() : QString());
    // The table is made in the database of Source under a name not yet used there, so several
    // joined tables can exist side by side.
    const QString name = db->GetUniqueTableName(QStringLiteral("<_POL"), QStringLiteral(">"));
    IidaTablePtr table = ida->TableOpen(session->GetName(), db->GetName(), name, QString(),
                                        TSpojNehodaPolRec::GetFieldDef(), TSpojNehodaPolRec::GetIndexDef(), info,
                                        {ooInMemory, ooCanCreate, ooTemporary}, nullptr, nullptr);
    if (!table) {
        MessageError(QStringLiteral("Chyba vytvoření paměťové tabulky !<br>%1").arg(ida->GetLastErrorText()));
        return nullptr;
    }
    // Drops the half-filled table if an exception leaves the loop; dismissed below once the table
    // is to be handed over.
    auto drop = qScopeGuard([&table] { DropSpojTable(table); });

    const TidaFields fields = table->GetFieldList();
    // One buffer for each side serves the whole run, which is why both are nulled before every
    // record.
    TidaRecordBuffer row(Source);
    TidaRecordBuffer joined(table);
    ProgressInit(pmProgress, Source->GetRecordCount(), QStringLiteral("Zpracování úplné tabulky darad"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    {
        TProgressDoneGuard done;
        // An empty source skips the loop and gives an empty table, not null.
        for (bool more = Source->First(); more; more = Source->Next()) {
            Source->RecordNull(row.Data());
            TNehodaPolRec nehoda;
            // A record that cannot be read adds no row but still counts in the progress.
            if (Source->RecordRead(row.Data(), false) && ReadRow(Source->GetFieldList(), row.Data(), nehoda)) {
                // The details are looked up by the accident's Id, one query to each of the three
                // tables per accident.
                const TSpojNehodaPolRec spoj =
                    SpojNehodaPol(nehoda, Chodci.GetRecords(spChodci, nehoda.Id, 0),
                                  Nasledky.GetRecords(spNasledky, nehoda.Id, 0),
                                  Vozidla.GetRecords(spVozidla, nehoda.Id, 0));
                table->RecordNull(joined.Data());
                // A refused row is told in the progress list and the run goes on, so the table may
                // hold fewer rows than were read.
                if (!WriteRow(fields, spoj, joined.Data()) || !table->RecordAdd(joined.Data()))
                    ProgressError(QStringLiteral("Chyba uložení záznamu nehody: ") + nehoda.Id);
            }
            ProgressIncrement(1);
            // Asked after the row is added, so an interruption never leaves an accident joined in
            // part.
            if (ProgressInterrupted()) {
                if (Interrupted)
                    *Interrupted = true;
                break;
            }
        }
    }
    // Reached after an interruption as well: the break leaves the loop, not the function, and the
    // partial table is kept.
    drop.dismiss();
    return table;
}

// ---------------------------------------------------------------- the joined browser

void TBrwSpojPol::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    // The inherited value comes first; the accident's columns are then given their turn on the
    // same Value.
    TBrowserDlg::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    // The accident's fields lead the joined row under their own names.
    if (FDataSource && Rec)
        TDaradDbFile::AccidentColumnValue(*FDataSource, FDataSource->GetName(), Rec, FieldIndex, FieldName, Value,
                                          FAccidentFields);
}

// ---------------------------------------------------------------- the browser

TfrmBrGrf::TfrmBrGrf(QWidget* Owner) : TGrfBrw(Owner)
{
    // The button starts hidden and disabled. FormShow decides whether it is seen, UpdateControls
    // whether it can be pressed.
    Toolbar->addSeparator()->setObjectName(QStringLiteral("FullPolSep"));
    tbxFullPolTbl = Toolbar->addAction(QStringLiteral("Spojená tabulka darad"));
    tbxFullPolTbl->setObjectName(QStringLiteral("tbxFullPolTbl"));
    tbxFullPolTbl->setToolTip(QStringLiteral("Spojená tabulka darad"));
    tbxFullPolTbl->setVisible(false);
    tbxFullPolTbl->setEnabled(false);
    connect(tbxFullPolTbl, &QAction::triggered, this, [this] { tbxFullPolTblClick(); });
}

// The form lives for the length of this call. An Exception from it ends here as a dialog and does
// not reach the caller.
void TfrmBrGrf::Execute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                        const QString& BrowserName, const QString& BrowserCaption, bool CanEdit, bool MakeSelect)
{
    try {
        TfrmBrGrf form;
        form.InternalGrfExecute(DataSource, Wizards, BrowserName, BrowserCaption, CanEdit, MakeSelect);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmBrGrf"));
    }
}

// Returns false after an exception too, so the caller cannot tell a failure from a selection not
// made.
bool TfrmBrGrf::Select(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                       const QString& BrowserName, const QString& BrowserCaption, void* Rec)
{
    try {
        TfrmBrGrf form;
        return form.InternalGrfSelect(DataSource, Wizards, BrowserName, BrowserCaption, Rec);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmBrGrf"));
        return false;
    }
}

// Registers the creator that opens this browser from named parameters, either over a ready data
// source or over a graphic file.
void TfrmBrGrf::Register()
{
    RegisterClassCreator(QStringLiteral("TfrmBrGrf"), [](QVariantMap& Params) {
        const QString name = Params.value(QStringLiteral("Name"), QStringLiteral("GRF")).toString();
        const QString caption = Params.value(QStringLiteral("Caption"), QStringLiteral("Grafický soubor")).toString();
        // A data source without Select means browsing, and Execute wins when both are set:
        // DataSource alone browses, DataSource with Select selects, DataSource with Select and
        // Execute browses.
        const bool execute = Params.value(QStringLiteral("Execute")).toBool() ||
                             (Params.contains(QStringLiteral("DataSource")) &&
                              !Params.value(QStringLiteral("Select")).toBool());
        if (Params.contains(QStringLiteral("DataSource"))) {
            const auto source = Params.value(QStringLiteral("DataSource")).value<IidaDataSourcePtr>();
            const auto wizards = Params.value(QStringLiteral("Wizards")).value<TWizardFields>();
            // A DataSource that is present but null fails here and does not fall through to
            // opening a file.
            if (!source)
                return false;
            if (execute) {
                Execute(source, wizards, name, caption, Params.value(QStringLiteral("CanEdit"), true).toBool(),
                        Params.value(QStringLiteral("MakeSelect")).toBool());
                return true;
            }
            void* rec = Params.value(QStringLiteral("Rec")).value<void*>();
            if (rec)
                return Select(source, wizards, name, caption, rec);
            // Without a buffer from the caller the selection still needs one to write to; the
            // chosen record is then lost and just the yes or no comes back.
            TidaRecordBuffer own(source);
            return Select(source, wizards, name, caption, own.Data());
        }
        // A graphic file named by its database and table.
        return RunFileParams(Params, &TfrmBrGrf::Execute, &TfrmBrGrf::Select);
    });
}

void TfrmBrGrf::FormShow()
{
    TGrfBrw::FormShow();
    bool level10 = false;
    if (FDataSource) {
        TidaRecordBuffer rec(FDataSource);
        // The level of the browsed records: that of the first one, or the
        // accident table's by its name when there is none yet.
        level10 = FDataSource->GetName().endsWith(cNehPolSuffix, Qt::CaseInsensitive);
        // A readable first record overrides the guess from the name: a table with the accident
        // suffix whose first row has another level does not get the button.
        if (FDataSource->First() && FDataSource->RecordRead(rec.Data(), false))
            level10 = TGrfFile::RowIdt(*FDataSource, rec.Data()).Level == cNehodaPolLevel;
    }
    tbxFullPolTbl->setVisible(level10 && AppVariantZefu() && IsNehPolBrowser(FBrowserName));
    UpdateRowChecks();
    UpdateControls();
}

// Enables the joined table's button while the grid has a selected record; the record read here
// serves that test alone.
void TfrmBrGrf::UpdateControls()
{
    TGrfBrw::UpdateControls();
    if (!tbxFullPolTbl)
        return;
    const IidaDataSourcePtr source = IdaBrowser ? IdaBrowser->DataSource() : nullptr;
    bool selected = false;
    if (source) {
        TidaRecordBuffer rec(source);
        selected = IdaBrowser->GetSelected(rec.Data());
    }
    tbxFullPolTbl->setEnabled(selected);
}

// Sets one row's check box: checked when the selection holds its identifier, otherwise unchecked.
// Among the accidents, an unselected row with no object in the active file gets no box at all,
// while a selected one keeps its box even without an object.
void TfrmBrGrf::SetRowCheckBox(TVirtualNode* Node, const IGrfFilePtr& Active)
{
    void* rec = nullptr;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source || !IdaBrowser->GetRecordPointer(Node, rec) || !rec) {
        Node->CheckType = ctCheckBox;
        Node->CheckState = csUncheckedNormal;
        return;
    }
    const TGrfIdt idt = TGrfFile::RowIdt(*source, rec);
    const ILayerGRFPtr layer = GrfLayer();
    const ISelectFilePtr sel = layer ? layer->SelectFile() : nullptr;
    Node->CheckType = ctCheckBox;
    if (sel && sel->Exists(idt))
        Node->CheckState = csCheckedNormal;
    else {
        Node->CheckState = csUncheckedNormal;
        // With no active file every unselected accident counts as unplaced.
        if (IsNehPolBrowser(FBrowserName) && !(Active && Active->ObjectExists(idt)))
            Node->CheckType = ctNone;
    }
}

// Recomputes the boxes of the root's direct children and repaints. Nothing is done in select mode.
void TfrmBrGrf::UpdateRowChecks()
{
    if (FSelectMode || !IdaBrowser || !IdaBrowser->RootNode())
        return;
    const ILayerGRFPtr layer = GrfLayer();
    // Fetched once for the whole pass and handed to each row.
    IGrfFilePtr active = layer ? layer->ActiveFile(false) : nullptr;
    for (const auto& node : IdaBrowser->RootNode()->Children)
        SetRowCheckBox(node.get(), active);
    IdaBrowser->viewport()->update();
}

// Takes over editing and showing for records without an object in the work file; other actions and
// placed records go to the inherited handler.
void TfrmBrGrf::DbActionExecute(QObject* Sender)
{
    auto* action = qobject_cast<QAction*>(Sender);
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    const ILayerGRFPtr layer = GrfLayer();
    if (!action || !source || !layer) {
        TGrfBrw::DbActionExecute(Sender);
        return;
    }
    const TDBAction v = TDBAction(action->data().toInt());
    if (v != dbaDbEdit && v != dbaDbShow) {
        TGrfBrw::DbActionExecute(Sender);
        return;
    }
    // Without a work file the action ends here, not even passed to the inherited handler.
    IGrfFilePtr work = layer->WorkFile(false);
    if (!work)
        return;
    TidaRecordBuffer rec(source);
    if (!IdaBrowser->GetSelected(rec.Data()))
        return;
    const TGrfIdt idt = TGrfFile::RowIdt(*source, rec.Data());
    // The work file decides here, whereas the check boxes ask the active file.
    if (work->ObjectExists(idt)) {
        TGrfBrw::DbActionExecute(Sender);
        return;
    }
    // A record not yet placed on the map: the application administers it
    // through a point object of its identifier that exists only meanwhile.
    auto point = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(1));
    const IGrfAppInterfacePtr app = layer->GetApp();
    if (!point || !app)
        return;
    // Must precede both calls below: the identifier is what ties the new point to the selected
    // record.
    point->SetIdt(idt);
    QString text;
    // Acceptance is asked for showing, whichever of the two actions was chosen; the action itself
    // goes to DbAdmin.
    if (!app->AcceptObject(dbaDbShow, *point, text)) {
        MessageWarning(text);
        return;
    }
    if (!app->DbAdmin(v, point, text)) {
        MessageWarning(text);
        return;
    }
    // The administration may have changed the record, so the grid reads it again from the
    // database.
    IdaBrowser->RereadFromRecord(rec.Data());
    UpdateControls();
}

// Joins the browsed accidents with their details and shows the result.
void TfrmBrGrf::tbxFullPolTblClick()
{
    const IidaDataSourcePtr source = IdaBrowser ? IdaBrowser->DataSource() : nullptr;
    if (!source)
        return;
    const INehodaPolPtr chodci = OpenDetail(spChodci, QStringLiteral("chodci nehody"), cNehChodSuffix);
    if (!chodci)
        return;
    // Each detail gets its closing guard as soon as it is open, so a failure to open the next one
    // still closes those before it.
    const auto closeChodci = qScopeGuard([&chodci] { chodci->Close(); });
    const INehodaPolPtr nasledky = OpenDetail(spNasledky, QStringLiteral("následky nehody"), cNehNaslSuffix);
    if (!nasledky)
        return;
    const auto closeNasledky = qScopeGuard([&nasledky] { nasledky->Close(); });
    const INehodaPolPtr vozidla = OpenDetail(spVozidla, QStringLiteral("vozidla nehody"), cNehVozSuffix);
    if (!vozidla)
        return;
    const auto closeVozidla = qScopeGuard([&vozidla] { vozidla->Close(); });

    // The grid keeps its cursor: the run reads an independent one.
    const IidaDataSourcePtr copy = GetDataSourceCopy();
    // Without a copy the run reads the grid's own source and moves its cursor.
    const IidaDataSourcePtr read = copy ? copy : source;
    IidaTablePtr table;
    bool interrupted = false;
    {
        // The grid stays frozen during the run alone; the guard thaws it at the end of this block,
        // also after an exception, before the joined list appears.
        IdaBrowser->BeginUpdate();
        const auto thaw = qScopeGuard([this] { IdaBrowser->EndUpdate(); });
        table = BuildSpojTable(read, *chodci, *nasledky, *vozidla, &interrupted);
    }
    if (!table)
        return;
    // Declared after the detail guards and before the browser, so on leaving the browser goes
    // first, then the table it shows, then the details are closed.
    const auto drop = qScopeGuard([&table] { DropSpojTable(table); });
    // Nothing joined means no browser; the guard above still removes the empty table.
    if (table->GetRecordCount() < 1)
        return;
    // A run the user stopped shows what it joined, and its caption says
    // that the list holds only the first of the accidents.
    const QString caption =
        interrupted ? cSpojCaption + QStringLiteral(" (přerušeno: jen prvních %1 z %2 darad)")
                                         .arg(table->GetRecordCount())
                                         .arg(read->GetRecordCount())
                    : cSpojCaption;
    TBrwSpojPol browser;
    browser.InternalExecute(table, SpojColumns(), cSpojBrowserName, QString(), caption);
}
