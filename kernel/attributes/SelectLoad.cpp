/*
 * Saves the current selection as a table of the active file's database and loads such tables back.
 * Load shows the dialog; its OK joins the picked table with the graphic table into a new set and
 * passes that set to the result step. Save shows no TSelectLoadDlg: it describes the place, the
 * copying and the failure message to SaveSelectionAs. Both sides build table names from
 * SavePrefix, which depends on the active graphic table, so a selection is found again only under
 * the table it was saved for.
 */
#include "kernel/attributes/SelectLoad.h"

#include "kernel/attributes/SelectCombine.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/SavedSelections.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"
#include "platform/engine/SqlLiterals.h"

#include <QRadioButton>

#include <optional>

namespace {

const QString OverwriteKey = QStringLiteral("Uložení výběru");
const QString QueryErrorText = QStringLiteral("Chyba při vykonávání dotazu - %s");
constexpr int QueryTimeout = 60000;
// Where a table waits while a saved selection is replaced; the name never
// begins with the save prefix, so no list shows it.
const QString ReplacePrefix = QStringLiteral("_SAVING_");

// Empty when there is no manager.
QString DefaultSession(const IidaManagerPtr& Ida)
{
    return Ida ? Ida->GetDefaultSession() : QString();
}

// The store's text of the manager's last error.
void ShowQueryError(const IidaManagerPtr& Ida)
{
    // Takes the error text at the moment of the call, so it should follow the failed operation
    // before the manager is used for anything else.
    MessageErrorFmt(QueryErrorText, {Ida ? Ida->GetLastErrorText() : QString()});
}

// Puts the current selection of Layer into the new table Target of the
// active database: a temporary set is copied, a stored one duplicated.
bool CopySelection(ILayerGRF& Layer, const IidaManagerPtr& Ida, const QString& Target)
{
    const ISelectFilePtr current = Layer.SelectFile();
    const QString session = DefaultSession(Ida);
    const QString database = Layer.ActiveDatabaseName();
    const QString table = current ? current->GetTableName() : QString();
    // No current selection ends here too, as its table name is left empty.
    if (table.isEmpty())
        return false;
    // Angle brackets around the name mark the temporary set. It is read through its own data
    // source and gets the owner and application name of a selection table; a stored set is
    // duplicated by name within the active database.
    if (table.startsWith(u'<') && table.endsWith(u'>')) {
        const TidaTableInfo info = TSelectFile::TableInfo();
        return Ida->TableCopy(current->DataSource(), session, database, Target, QString(), info.Owner, info.AppName,
                              false, nullptr, nullptr) == lrOK;
    }
    return Ida->TableDuplicate(session, database, table, Target, QString(), QString());
}

} // namespace

QString SavedSelectionLoadSql(const QString& SetTable, const QString& SavedTable, const QString& GrfTable)
{
    return QStringLiteral("INSERT INTO ") + SqlQuotedIdent(SetTable) + QStringLiteral(" SELECT A.* FROM ") +
           SqlQuotedIdent(SavedTable) + QStringLiteral(" as A LEFT JOIN ") + SqlQuotedIdent(GrfTable) +
           QStringLiteral(" as B ON (A.Kind=B.Kind)and(A.Level=B.Level)and(A.Specif=B.Specif)"
                          "and(A.Number=B.Number) WHERE not (B.Kind is NULL)");
}

TSelectLoadDlg::TSelectLoadDlg(QWidget* Owner)
    : TSavedSelectionDlg(Owner, QStringLiteral("SelectLoadDlg"),
                         QStringLiteral("Nahrání uložených výběrů  uživatelských objektů"),
                         QStringLiteral("TSelectLoadDlg"), true)
{
}

TSelectLoadDlg::~TSelectLoadDlg() = default;

// Follows the active graphic table at each call; without a layer the prefix is built from an empty
// name.
QString TSelectLoadDlg::SavePrefix()
{
    const ILayerGRFPtr layer = GrfLayer();
    return SavedSelectionPrefix(layer ? layer->ActiveTableName() : QString());
}

bool TSelectLoadDlg::Load()
{
    const ILayerGRFPtr layer = GrfLayer();
    // Without an active file there is no table to load for, so the dialog is not shown.
    if (!layer || !layer->ActiveFile(true))
        return false;
    return TxForm::Execute<TSelectLoadDlg>();
}

// Name goes in as the proposal and is passed on by reference, so the caller can read back what
// SaveSelectionAs left in it.
bool TSelectLoadDlg::Save(QString& Name)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida || !layer->ActiveFile(true))
        return false;
    TSavedSelectionSave save;
    save.Place = {DefaultSession(ida), layer->ActiveDatabaseName(), SavePrefix()};
    save.CfgSection = QStringLiteral("Forms\\TSelectLoadDlg");
    save.OverwriteMsgId = OverwriteKey;
    save.OverwriteDisableNo = true;
    save.FreshPrefix = ReplacePrefix;
    // Holds references to this method's locals, so it may run only while SaveSelectionAs is
    // working, not be kept for later.
    save.Copy = [&](const QString& Target) {
        if (!CopySelection(*layer, ida, Target))
            return false;
        // The graphic table's name in the comment tells this saved selection
        // from those of a table whose name extends this one.
        if (const IidaTablePtr copy = ida->TableOpen(save.Place.Session, save.Place.Database, Target, QString())) {
            copy->SetComment(layer->ActiveTableName());
            copy->Close();
        }
        return true;
    };
    save.ShowFailure = [](const QString& Error) { MessageErrorFmt(QueryErrorText, {Error}); };
    return SaveSelectionAs(save, Name);
}

const TSelectLoadDlg::TRow* TSelectLoadDlg::Row(const TcrTreeView* Tree, TVirtualNode* Node)
{
    return Tree ? Tree->GetNodeData<TRow>(Node) : nullptr;
}

// The same session, database and prefix that Save uses; the two must agree or saved tables would
// not be found.
TSavedSelectionPlace TSelectLoadDlg::Place() const
{
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    return {DefaultSession(ida), layer ? layer->ActiveDatabaseName() : QString(), SavePrefix()};
}

QStringList TSelectLoadDlg::SavedTables() const
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return {};
    const TSavedSelectionPlace place = Place();
    // Passes the graphic table's full name, the same text that Save writes into the table's
    // comment.
    return SavedSelectionTables(place.Session, place.Database, layer->ActiveTableName());
}

IidaTablePtr TSelectLoadDlg::OpenSaved(const QString& Table) const
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return nullptr;
    const TSavedSelectionPlace place = Place();
    // Opens the table with the fields, indices and table information of a selection file, the
    // structure a saved selection shares with the current one.
    return ida->TableOpen(place.Session, place.Database, Table, QString(), TSelectFile::Fields(),
                          TSelectFile::Indices(), TSelectFile::TableInfo(), IdaTableChecks(), nullptr, nullptr);
}

bool TSelectLoadDlg::SelectionHoldsObjects() const
{
    const ILayerGRFPtr layer = GrfLayer();
    const ISelectFilePtr current = layer ? layer->SelectFile() : nullptr;
    return current && current->Count() > 0;
}

void TSelectLoadDlg::OkBtnClick()
{
    // This only records the result code and does not close the dialog; the early return below
    // leaves it open.
    setResult(QDialog::Accepted);
    const TRow* row = Row(Tree, Tree->FocusedNode());
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!row || !layer || !ida)
        return;
    const QString session = DefaultSession(ida);
    const QString database = layer->ActiveDatabaseName();
    const QString grfTable = layer->ActiveTableName();
    const TSelectFilePtr set = TSelectFile::Create();
    // The set is tied to the active database and graphic table, the same ones the saved table is
    // read from, so a single statement can fill it.
    set->Assign(session, database, grfTable, layer->ActivePassword(), true);
    {
        // Optional so that the wait cursor can be dropped before the error message, which waits
        // for the user; otherwise it goes at the end of the block.
        std::optional<TScreenCursorScope> wait(std::in_place, crSQLWait);
        // Rows hold the name without the prefix, so it is put back to get the table's name.
        const QString sql = SavedSelectionLoadSql(set->GetTableName(), SavePrefix() + row->Name, grfTable);
        const IidaQueryPtr q = ida->ExecQuery(session, database, layer->ActivePassword(), sql, QueryTimeout);
        if (!q || ida->GetLastError().Number != idaNone) {
            wait.reset();
            ShowQueryError(ida);
        }
    }
    TSelectResultStyle style;
    style.Grouped = false;
    // The answer is not used here: the dialog closes after the step whatever the user chose.
    SelectResultStep(*layer, set, SelectCombineOf(DisjunctionRad, ConjunctionRad), style);
    accept();
}

void TSelectLoadDlg::Register()
{
    RegisterClassCreator(QStringLiteral("TSelectLoadDlg.Load"), [](QVariantMap&) { return Load(); });
    RegisterClassCreator(QStringLiteral("TSelectLoadDlg.Save"), [](QVariantMap& Params) {
        QString name = Params.value(QStringLiteral("Name")).toString();
        const bool ok = Save(name);
        // Written back whether or not the saving succeeded; the return value alone tells which.
        Params.insert(QStringLiteral("Name"), name);
        return ok;
    });
    RegisterClassCreator(QStringLiteral("TSelectLoadDlg.SavePrefix"), [](QVariantMap& Params) {
        // The prefix travels back in the parameters, as the return value can say only that the
        // call was handled.
        Params.insert(QStringLiteral("Prefix"), SavePrefix());
        return true;
    });
}
