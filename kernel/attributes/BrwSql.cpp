/*
 * Shows the rows of a query result and, in selection mode, turns the marked rows into a selection
 * of graphic objects. RunMultiSelect opens an in-memory marking table shaped like the result, lets
 * the inherited browser fill it, and hands over to EstablishSelection, which copies the distinct
 * objects into a selection set and combines it with the current one. FMarkingTable carries the
 * table's name between these steps and is empty outside them. In both modes FColumns must be set
 * before the browser runs, since StoredProcedure looks up there how to decode a value.
 */
#include "kernel/attributes/BrwSql.h"

#include "kernel/forms/ClassCreators.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/browsers/WizardDecoder.h"
#include "kernel/grffiles/SelectFile.h"
#include "platform/engine/SqlLiterals.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

constexpr int cCopyTimeout = 60000;

const QStringList cObjectColumns = {QStringLiteral("Kind"), QStringLiteral("Level"), QStringLiteral("Specif"),
                                    QStringLiteral("Number")};

} // namespace

TbrwSql::TbrwSql(QWidget* Owner) : TbrwMulti(Owner)
{
    setObjectName(QStringLiteral("brwSql"));
    setWindowTitle(QStringLiteral("brwSql"));
    pnlSelect = new QFrame(this);
    pnlSelect->setObjectName(QStringLiteral("pnlSelect"));
    auto* row = new QHBoxLayout(pnlSelect);
    // The buttons share pnlSelect as parent, which makes Qt treat them as one exclusive group:
    // checking one unchecks the others.
    const auto radio = [this, row](const char* Name, const QString& Caption, const QString& Hint) {
        auto* r = new QRadioButton(Caption, pnlSelect);
        r->setObjectName(QLatin1String(Name));
        r->setToolTip(Hint);
        row->addWidget(r);
        return r;
    };
    rbtNew = radio("rbtNew", QStringLiteral("Vytvořit nový výběr"),
                   QStringLiteral("Vytvoří se nový výběr a původní výběr zanikne"));
    rbtDisjunction = radio("rbtDisjunction", QStringLiteral("Přidat k výběru"),
                           QStringLiteral("Nově vybrané objekty se přidají k původnímu výběru (sjednocení)"));
    rbtConjunction =
        radio("rbtConjunction", QStringLiteral("Průnik s výběrem"),
              QStringLiteral("Do nového výběru se dostanou pouze ty objekty, které byly již v původním výběru (průnik)"));
    row->addStretch(1);
    rbtNew->setChecked(true);
    // Above the buttons, below the grid.
    if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout()))
        layout->insertWidget(1, pnlSelect);
    // The plain view keeps the panel hidden; RunMultiSelect shows it.
    pnlSelect->hide();
}

TbrwSql::~TbrwSql() = default;

TSelectCombine TbrwSql::Combine() const
{
    // A new selection is the fallback, so rbtNew itself need not be asked.
    return rbtDisjunction->isChecked() ? scDisjunction : rbtConjunction->isChecked() ? scConjunction : scNew;
}

void TbrwSql::Execute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                      const QString& BrowserCaption, const QString& BrowserName)
{
    try {
        TbrwSql form;
        // Set before the browser runs, because its rows are decoded through this list.
        form.FColumns = Wizards;
        form.InternalExecute(DataSource, Wizards, BrowserName, QString(), BrowserCaption);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TbrwSql"));
    }
}

// Name comes before caption here, while Execute takes the caption first. Both are strings, so the
// compiler does not notice a swap.
bool TbrwSql::MultiSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                          const QString& BrowserName, const QString& BrowserCaption)
{
    try {
        TbrwSql form;
        return form.RunMultiSelect(DataSource, Wizards, BrowserName, BrowserCaption);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TbrwSql"));
        return false;
    }
}

bool TbrwSql::RunMultiSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                             const QString& BrowserName, const QString& BrowserCaption)
{
    FColumns = Wizards;
    pnlSelect->show();
    // Marking needs a real table, as its fields, indices and database are reused below. Another
    // kind of data source ends with a message and false.
    const auto table = std::dynamic_pointer_cast<IidaTable>(DataSource);
    const IidaDatabasePtr db = table ? table->GetDatabase() : nullptr;
    if (!db) {
        MessageError(QStringLiteral("Výsledek dotazu není tabulka databáze"));
        return false;
    }
    // The marks live in memory and go with the browser: nothing of them
    // stays in the database.
    FMarkingTable = db->GetUniqueTableName(QStringLiteral("<SqlSelect"), QStringLiteral(">"));
    // The marking table gets the same fields and indices as the result, so a marked row fits in
    // unchanged, including the four columns that identify its object.
    TidaIndices indices;
    for (int i = 0; i < table->GetIndexCount(); ++i)
        indices << table->GetIndices(i);
    const IidaTablePtr marks =
        db->TableOpen(FMarkingTable, QString(), table->GetFieldList(), indices, TidaTableInfo(),
                      {ooInMemory, ooCanCreate, ooTemporary}, nullptr, nullptr);
    if (!marks) {
        MessageOpenError(QStringLiteral("dočasnou tabulku"), db->GetName(), FMarkingTable, db->GetLastError());
        FMarkingTable.clear();
        return false;
    }
    // Runs on cancel, on success and when an exception passes through. The table must stay open
    // until EstablishSelection has read from it, so it must not be closed earlier.
    const auto closeMarks = qScopeGuard([this, &marks] {
        marks->Close();
        FMarkingTable.clear();
    });
    if (!InternalMultiSelect(DataSource, marks, Wizards, BrowserName, QString(), BrowserCaption))
        return false;
    // The step returns nothing: true from here on means that the user confirmed the browser, not
    // that the selection changed.
    EstablishSelection();
    return true;
}

// Works inside RunMultiSelect, while FMarkingTable still names an open table. Without a layer or a
// data manager it leaves the selection alone. The INSERT lists no target columns, so its six
// values go in by position and must keep the order of the selection table's columns.
void TbrwSql::EstablishSelection()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida)
        return;
    TScreenCursorScope wait(crSQLWait);
    const TSelectFilePtr set = TSelectFile::Create();
    const QString session = ida->GetDefaultSession();
    const QString database = layer->ActiveDatabaseName();
    // The set is bound to the layer's active database and table, so the copied identifiers are
    // taken as objects of that table.
    set->Assign(session, database, layer->ActiveTableName(), layer->ActivePassword(), true);
    // The marking table holds whole rows; an object marked in several rows
    // goes in once.
    const QString sql = QStringLiteral("INSERT INTO %1 SELECT 0, Kind, Level, Specif, Number, 1.0 FROM %2 "
                                       "GROUP BY Kind, Level, Specif, Number")
                            .arg(SqlQuotedIdent(set->GetTableName()), SqlQuotedIdent(FMarkingTable));
    // The statement returns no rows to read; the query object is closed as soon as it has run.
    if (const IidaQueryPtr q = ida->ExecQuery(session, database, layer->ActivePassword(), sql, cCopyTimeout))
        q->Close();
    else
        MessageError(QStringLiteral("Chyba při vykonavání sql dotazu"));
    TSelectResultStyle style;
    style.CountPrefix = QStringLiteral("Vybráno ");
    style.AskAtZero = true;
    // The radio buttons are read only now, after the browser has ended, so the user's last choice
    // counts. The form still exists because MultiSelect holds it on its stack.
    SelectResultStep(*layer, set, Combine(), style);
}

// StoredProcedure asks this before decoding. A type not listed keeps its stored value in the grid,
// so a new coded type has to be added here to be shown as text.
bool TbrwSql::DecodedType(TWizardDataType Type)
{
    switch (Type) {
    case wtItems:
    case wtSet:
    case wtCodeBook:
    case wtCodeSet:
    case wtCodeText:
    case wtWard:
    case wtStreet:
    case wtCadaster:
    case wtDistrict:
    case wtSector:
    case wtCreationUser:
    case wtUpdateUser:
    case wtGrfKind:
    case wtGrfSpecif:
    case wtLgtCodeFile:
    case wtTrafficDirection:
    case wtStnCommunicationClass:
    case wtStnStreetState:
    case wtStnFunctionalClass:
    case wtStnProvider:
    case wtStnCommunicationType:
    case wtStnStreetNetType:
    case wtStnAuthority:
    case wtStnDivision:
    case wtRdnRoadClass:
    case wtRdnJunctionCharacter:
    case wtSpecial:
    case wtCompany:
    case wtRegion:
    case wtTownship:
    case wtVillage:
    case wtUser:
    case wtStnBuildingType: return true;
    default: return false;
    }
}

// Changes Value in place, after the inherited hook has had its turn. A column that is not in the
// list, or whose type is not decoded, keeps what that hook left.
void TbrwSql::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    TbrwMulti::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    if (FColumns.isEmpty())
        return;
    // Field names are compared without regard to case, so "KIND" finds a column described as
    // "Kind"; the first match wins.
    const auto column = std::find_if(FColumns.cbegin(), FColumns.cend(), [&FieldName](const TWizardField& W) {
        return W.Name.compare(FieldName, Qt::CaseInsensitive) == 0;
    });
    if (column == FColumns.cend() || !DecodedType(column->DataType))
        return;
    try {
        // This call throws on a value it cannot convert. The handler puts a marker in that cell
        // and logs the reason, so one bad value does not stop the other rows from showing.
        DecodeStoredValueRaising(*column, Value);
    } catch (const std::exception& e) {
        Value = QStringLiteral("Error!");
        WriteLogLine(mtErr, QStringLiteral("TDbFile.StoredProcedure: Chyba při konverzi položky ") + FieldName +
                                QStringLiteral(" v souboru ") + QStringLiteral(" - ") + ExceptionText(e));
    }
}

void TbrwSql::Register()
{
    // A missing parameter reads as an empty value: without "MultiSelect" the plain view opens, and
    // without "DataSource" the creator returns false. Execute returns nothing, so the plain view
    // gives true once it was called.
    RegisterClassCreator(QStringLiteral("TbrwSql"), [](QVariantMap& Params) {
        const auto source = Params.value(QStringLiteral("DataSource")).value<IidaDataSourcePtr>();
        const auto wizards = Params.value(QStringLiteral("Wizards")).value<TWizardFields>();
        const QString caption = Params.value(QStringLiteral("Caption")).toString();
        const QString name = Params.value(QStringLiteral("Name")).toString();
        if (!source)
            return false;
        if (Params.value(QStringLiteral("MultiSelect")).toBool())
            return MultiSelect(source, wizards, name, caption);
        Execute(source, wizards, caption, name);
        return true;
    });
}
