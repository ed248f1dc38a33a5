/*
 * Runs one filter over the tables that the graphic file's application binds to single levels and
 * turns the matching rows into a selection. Execute creates the dialog, Prepare fills it with the
 * merged fields, and DoExecuteParts shows it; only an accepted run stores the filter. OKBtnClick
 * works while the dialog is still open: it tries the filter on each level's table, inserts the
 * identifiers found into a new set and passes the set to SelectResultStep, whose answer decides
 * whether the dialog closes. Prepare has to come before the show, because the level checks read
 * the list it stores.
 */
#include "kernel/attributes/SelectInternalDb.h"

#include "kernel/attributes/SelectCombine.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "platform/engine/SqlLiterals.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString TemplateGroup = QStringLiteral("SelectInternalDb");
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
constexpr int QueryTimeout = 60000;

// Null when the map or its configuration manager is missing.
IMapCfgStoragePtr DynCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// Ignores case just as the merge does, so a field offered in the first database's spelling is also
// found in a database that spells it differently.
bool HasField(const TidaFields& Fields, const QString& Name)
{
    for (const TidaField& f : Fields)
        if (SameText(f.Name, Name))
            return true;
    return false;
}

} // namespace

// Fields and Wizards stay parallel: each append adds to both, so index i in one belongs to index i
// in the other. A merged field keeps the type, spelling and wizard column of the first database
// that has it.
void MergeInternalDbFields(const TGrfAppDatabaseRecs& Databases,
                           const std::function<bool(uint16_t Level, const TidaField& Field)>& Use, TidaFields& Fields,
                           TWizardFields& Wizards)
{
    Fields.clear();
    Wizards.clear();
    for (const TGrfAppDatabaseRec& db : Databases)
        for (int i = 0; i < db.FieldDef.size(); ++i) {
            const TidaField& field = db.FieldDef[i];
            // WizardDef may be shorter than FieldDef; a field past its end gets a default wizard
            // column.
            const TWizardField wizard = i < db.WizardDef.size() ? db.WizardDef[i] : TWizardField();
            // An empty Use accepts every field. It is asked last, so it sees only stored fields
            // that can be shown.
            if (field.Mode != fmData || wizard.Visible == wvNever || (Use && !Use(db.LevelNumber, field)))
                continue;
            int found = -1;
            for (int j = 0; j < Fields.size() && found < 0; ++j)
                if (SameText(Fields[j].Name, field.Name))
                    found = j;
            if (found >= 0) {
                QString& caption = Fields[found].Caption;
                // A caption in Fields ends in the bracket added below, so cutting one character
                // reopens the list: "Rychlost (12)" becomes "Rychlost (12", then "Rychlost
                // (12,15)". Without the bracket the cut would eat into the caption itself.
                caption.chop(1);
                caption += u',' + QString::number(db.LevelNumber) + u')';
                continue;
            }
            TidaField copy = field;
            copy.Caption += QStringLiteral(" (") + QString::number(db.LevelNumber) + u')';
            Fields << copy;
            Wizards << wizard;
        }
}

TSelectInternalDbDlg::TSelectInternalDbDlg(QWidget* Owner) : TFilterWizardDlg(Owner)
{
    setObjectName(QStringLiteral("SelectInternalDbDlg"));
    FormStorage.Section = QStringLiteral("TSelectInternalDbDlg");
    FCombine = NewSelectCombineRadios(ClientArea(), QStringLiteral("Panel2"), QString(), QStringLiteral("Rad"), Panel2,
                                      NewRad, DisjunctionRad, ConjunctionRad);
    if (auto* box = qobject_cast<QBoxLayout*>(ClientArea()->layout()))
        box->addWidget(Panel2);
    // OK runs the selection; the dialog closes only when it is accepted.
    disconnect(OKBtn, &QPushButton::clicked, this, nullptr);
    // Has to follow the disconnect, which drops every link from this signal to the dialog and
    // would take this one with it.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

TSelectInternalDbDlg::~TSelectInternalDbDlg() = default;

QString TSelectInternalDbDlg::FilterSection() const
{
    return FormStorage.Section + QStringLiteral("\\Filter");
}

// An empty list means no restriction. Both Prepare and OKBtnClick ask here, so a level outside the
// list neither offers fields nor is queried.
bool TSelectInternalDbDlg::IsLevelAllowed(uint16_t Level) const
{
    return FRequiredLevels.isEmpty() || FRequiredLevels.contains(Level);
}

// A hook for derived dialogs to narrow the offered fields; here it accepts all. Only Prepare asks
// it, so it does not limit which tables OKBtnClick queries.
bool TSelectInternalDbDlg::IsFieldAllowed(uint16_t, const TidaField&) const
{
    return true;
}

void TSelectInternalDbDlg::UpdateCaption()
{
    // An empty template name stands for a filter not yet saved. A common filter named "Domy" gives
    // "Editace společného filtru Domy pro výběr objektů".
    if (FTemplateName.isEmpty()) {
        setWindowTitle(QStringLiteral("Vytváření nového filtru pro výběr objektů"));
        return;
    }
    QString caption = QStringLiteral("Editace ");
    caption += FTemplateAccess == tacCommon ? QStringLiteral("společného ") : QStringLiteral("soukromého ");
    caption += QStringLiteral("filtru ");
    caption += FTemplateName;
    caption += QStringLiteral(" pro výběr objektů");
    setWindowTitle(caption);
}

// Read anew at each call; empty when there is no layer or no application interface.
TGrfAppDatabaseRecs TSelectInternalDbDlg::Databases()
{
    TGrfAppDatabaseRecs out;
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    for (int i = 0, n = app ? app->GetDatabaseCount() : 0; i < n; ++i)
        out << app->GetDatabaseRec(i);
    return out;
}

void TSelectInternalDbDlg::Prepare(const QList<uint16_t>& RequiredLevels)
{
    // Stored before the merge, whose callback reaches this list through IsLevelAllowed.
    FRequiredLevels = RequiredLevels;
    const ILayerGRFPtr layer = GrfLayer();
    const ISelectFilePtr current = layer ? layer->SelectFile() : nullptr;
    // Combining needs something to combine with, so the choices depend on the current selection
    // holding at least one object.
    EnableSelectCombine(FCombine, current && current->Count() > 0);

    const TGrfAppDatabaseRecs databases = Databases();
    const IObjLevelsPtr levels = layer ? layer->ActiveLevelObj() : nullptr;
    ProgressInit(pmProgress, int(databases.size()), QStringLiteral("Připravuji strukturu"), AbortQuestion);
    TidaFields fields;
    TWizardFields wizards;
    MergeInternalDbFields(
        databases,
        [&](uint16_t Level, const TidaField& Field) {
            // Without a level list every field is refused and the wizard gets none. The levels
            // here are those of the active file; OKBtnClick checks again against the work file,
            // which it queries.
            return levels && levels->GetLevelExists(Level) && IsLevelAllowed(Level) && IsFieldAllowed(Level, Field);
        },
        fields, wizards);
    ProgressDone();
    SetFields(fields, wizards);
}

// An exception from any step is shown and reported as false, so the caller sees it like a
// cancelled dialog.
bool TSelectInternalDbDlg::Execute(const QList<uint16_t>& RequiredLevels)
{
    try {
        TSelectInternalDbDlg dlg;
        dlg.Prepare(RequiredLevels);
        const IMapCfgStoragePtr cfg = DynCfg();
        // The last filter in the mode the wizard runs and stores it in: a
        // missing one starts from the group's default filter.
        TTemplateCfg last = TTemplateDlg::LoadCfg(cfg, dlg.FilterSection(), tmFilter, TemplateGroup);
        // Copies that the wizard gets for editing. On cancel they are dropped and the stored
        // filter stays as it was; on OK they are put back into the record that is saved.
        QString data = last.Data;
        QString name = last.Name;
        TTemplateAccess access = last.Access;
        if (!dlg.DoExecuteParts(tmFilter, TemplateGroup, data, name, access))
            return false;
        last.Make(access, name, data);
        TTemplateDlg::SaveCfg(cfg, dlg.FilterSection(), last);
        return true;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TSelectInternalDbDlg"));
        return false;
    }
}

// Goes through the nodes without descending into them and skips inactive ones. A field used twice
// is listed twice, which does not matter to the test that all names are present.
QStringList TSelectInternalDbDlg::usedFields()
{
    QStringList out;
    for (const TFilterNode& node : Model().Nodes())
        if (node.Data.Active)
            out << node.Data.FieldName;
    return out;
}

void TSelectInternalDbDlg::OKBtnClick()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida)
        return;
    const QString session = ida->GetDefaultSession();
    const QString database = layer->WorkDatabaseName();
    const QString workTable = layer->WorkTableName();
    const QString password = layer->WorkPassword();
    const TSelectFilePtr set = TSelectFile::Create();
    set->Assign(session, database, workTable, password, true);
    const IObjLevelsPtr levels = layer->WorkLevelObj();
    // With Original() set no field names are collected, so the field test below passes for every
    // table and the typed text alone decides.
    const QStringList used = Original() ? QStringList() : usedFields();
    const QString typed = FilterEdi->toPlainText();
    const IidaSessionPtr sess = ida->SessionOpen(session);
    const IidaDatabasePtr db = sess ? sess->DatabaseOpen(database) : nullptr;
    const TGrfAppDatabaseRecs databases = Databases();

    ProgressInit(pmProgress, int(databases.size()), QStringLiteral("Dotazování na interní aplikace"), AbortQuestion);
    for (const TGrfAppDatabaseRec& rec : databases) {
        if (!levels || !levels->GetLevelExists(rec.LevelNumber) || !IsLevelAllowed(rec.LevelNumber))
            continue;
        // Each level's table is named by the work table's name followed directly by the database's
        // suffix.
        const QString table = workTable + rec.SuffixName;
        if (!ida->TableExists(session, database, table))
            continue;
        // A table lacking a used field is passed over without a warning, since the filter would
        // name an unknown column there. With conditions on A and B, a table that has only A is
        // skipped.
        const bool fits = std::all_of(used.begin(), used.end(),
                                      [&](const QString& f) { return HasField(rec.FieldDef, f); });
        if (fits) {
            // Names the level and lets the loop go on, so a failure on one level does not stop the
            // others.
            const auto warn = [&](const QString& Text) {
                ProgressWarning(QStringLiteral("Chyba při vykonávání SQL dotazu u vrstvy ") +
                                QString::number(rec.LevelNumber) + QStringLiteral(" - ") + Text);
            };
            QString filter, error;
            TidaQueryTest test;
            // The typed text is the same for all levels, so a mistake in it is reported for each
            // level that gets this far.
            if (!TFilterWizard::FilterPrecompile(typed, filter, error)) {
                warn(error);
            } else if (!db || !db->QueryTest(password,
                                             QStringLiteral("SELECT 1 FROM ") + SqlQuotedIdent(table) +
                                                 QStringLiteral(" WHERE (") + filter + u')',
                                             test) ||
                       !test.ReadOnly) {
                // The filter goes into the statement only as one condition
                // that reads: anything else would change what the statement does.
                warn(db ? db->GetLastErrorText() : ida->GetLastErrorText());
            } else {
                // There is no column list, so the values land by position and their order must
                // match the columns of the set's table. The condition is the very text that
                // QueryTest has just accepted.
                const QString sql = QStringLiteral("INSERT INTO ") + SqlQuotedIdent(set->GetTableName()) +
                                    QStringLiteral(" SELECT 0, Kind, Level, Specif, Number, 1.0 FROM ") +
                                    SqlQuotedIdent(table) + QStringLiteral(" WHERE (") + filter + u')';
                const IidaQueryPtr q = ida->ExecQuery(session, database, password, sql, QueryTimeout);
                // A returned query alone does not prove success; the manager's error number must
                // be clear as well.
                if (!q || ida->GetLastError().Number != idaNone)
                    warn(ida->GetLastErrorText());
            }
        }
        ProgressIncrement();
        // An interruption leaves only the loop: objects inserted so far still go to the result
        // step.
        if (ProgressInterrupted())
            break;
    }
    ProgressDone();

    TSelectResultStyle style;
    // Accepting the dialog is what makes Execute store the filter, hence this question when
    // nothing was found.
    style.EmptyQuestion = QStringLiteral("Nenalezen žádný objekt!<br>Přesto uložit filtr?");
    // On srKeepOpen the dialog stays, so the user can change the filter and press OK again.
    if (SelectResultStep(*layer, set, SelectCombineOf(DisjunctionRad, ConjunctionRad), style) != srKeepOpen)
        accept();
}

void TSelectInternalDbDlg::Register()
{
    RegisterClassCreator(QStringLiteral("TSelectInternalDbDlg"), [](QVariantMap& Params) {
        QList<uint16_t> levels;
        // A missing parameter gives an empty list and so no restriction. Values are cut to 16
        // bits: 65537 would become level 1, and text that is no number becomes 0.
        for (const QVariant& v : Params.value(QStringLiteral("RequiredLevels")).toList())
            levels << uint16_t(v.toUInt());
        return Execute(levels);
    });
}
