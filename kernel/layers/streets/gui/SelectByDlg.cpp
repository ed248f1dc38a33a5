/*
 * Turns the rows marked in a street, section or crossing browser into a selection of objects of
 * the active graphic file. Each dialog class supplies the text of its join condition and the form
 * to run; TSelectByOperation does the rest. Its constructor puts the radio buttons on the form and
 * takes over the OK button, FormShow settles which buttons may be used, and Run reads them when OK
 * is clicked. Run gathers the objects of all matching application databases in one new result file
 * and hands it to SelectResultStep together with the chosen way of combining.
 */
#include "kernel/layers/streets/gui/SelectByDlg.h"

#include "kernel/attributes/SelectResult.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "platform/engine/SqlLiterals.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using namespace netnames;

const QString cStreetCaption = QStringLiteral("Výběr objektů podle příslušnosti k úsekům uliční sítě");
// The crossings' caption has two blanks before "uliční".
const QString cCrossingCaption = QStringLiteral("Výběr objektů podle příslušnosti ke křižovatkám  uliční sítě");

// The prefix is the alias that Run gives the application table in its statement; the two must stay
// the same.
QString Column(const QString& Name) { return QStringLiteral("Prim.") + SqlQuotedIdent(Name); }

// The section's join: both crossing columns needed.
QString LapJoin(const TWizardFields& Wizards, const QString& Format)
{
    // An empty result makes Run pass over the database, so a database with just one of the two
    // crossing columns gives no objects. The first column goes to %1 and the second to %2 of
    // Format.
    const QString first = TSelectByOperation::LastColumn(Wizards, {wtCrossing1});
    const QString second = TSelectByOperation::LastColumn(Wizards, {wtCrossing2});
    return first.isEmpty() || second.isEmpty() ? QString() : Format.arg(Column(first), Column(second));
}

} // namespace

// ================================================================ TSelectByOperation

TSelectByOperation::TSelectByOperation(TSelectionBrowserDlg& Form, const QString& OkHint, TJoin Join,
                                       const std::function<void()>& OkClick)
    : FJoin(std::move(Join))
{
    // The panels are children of the form, so Qt deletes them with it and the plain pointers kept
    // here are valid just as long as the form.
    pnlMain = new QWidget(&Form);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(4, 0, 4, 0);
    pnlOperation = new QWidget(pnlMain);
    pnlOperation->setObjectName(QStringLiteral("pnlOperation"));
    auto* radios = new QHBoxLayout(pnlOperation);
    radios->setContentsMargins(0, 0, 0, 0);
    // The buttons share the parent pnlOperation, and radio buttons of one parent exclude each
    // other; no button group is needed.
    const auto radio = [&](const char* Name, const QString& Caption, const QString& Hint) {
        auto* r = new QRadioButton(Caption, pnlOperation);
        r->setObjectName(QString::fromLatin1(Name));
        r->setToolTip(Hint);
        radios->addWidget(r);
        return r;
    };
    NewRad = radio("NewRad", QStringLiteral("Vytvořit nový výběr"),
                   QStringLiteral("Vytvoří se nový výběr podle zadaných kriterií a původní výběr zanikne"));
    DisjunctionRad = radio("DisjunctionRad", QStringLiteral("Přidat k výběru"),
                           QStringLiteral("Nově vybrané objekty se přidají k původnímu výběru (sjednocení)"));
    ConjunctionRad = radio("ConjunctionRad", QStringLiteral("Průnik s výběrem"),
                           QStringLiteral("Do nového výběru se dostanou pouze ty objekty, které byly již v původním "
                                          "výběru (průnik)"));
    radios->addStretch(1);
    NewRad->setChecked(true);
    main->addWidget(pnlOperation);
    // Between the grid and the buttons.
    if (auto* layout = qobject_cast<QVBoxLayout*>(Form.layout()))
        layout->insertWidget(1, pnlMain);

    if (!OkHint.isEmpty())
        Form.OkBtn->setToolTip(OkHint);
    // The old connections from OK to the form go first. With the order reversed, this call would
    // also remove the connection to OkClick, because its receiver is the form too.
    QObject::disconnect(Form.OkBtn, &QPushButton::clicked, &Form, nullptr);
    QObject::connect(Form.OkBtn, &QPushButton::clicked, &Form, OkClick);
    // The marks are what counts: a double click chooses nothing here.
    QObject::disconnect(Form.IdaBrowser, &QAbstractItemView::doubleClicked, &Form, nullptr);
}

// The search runs from the end, so the first hit is the last column. With columns A (wtStreet), B
// (wtStreetNumber) and C of another type, asking for both street types gives B.
QString TSelectByOperation::LastColumn(const TWizardFields& Wizards, std::initializer_list<TWizardDataType> Types)
{
    for (auto it = Wizards.crbegin(); it != Wizards.crend(); ++it)
        if (std::find(Types.begin(), Types.end(), it->DataType) != Types.end())
            return it->Name;
    return QString();
}

// Run asks which button is checked, not whether it is enabled. A button left checked while being
// disabled would still take effect, hence the return to NewRad when there is nothing to combine
// with.
void TSelectByOperation::FormShow()
{
    const ILayerGRFPtr layer = GrfLayer();
    const ISelectFilePtr current = layer ? layer->SelectFile() : nullptr;
    const bool any = current && current->Count() > 0;
    DisjunctionRad->setEnabled(any);
    ConjunctionRad->setEnabled(any);
    if (!any)
        NewRad->setChecked(true);
}

// False leaves the dialog open, since OkBtnClick accepts it only on true; the user can change the
// marks and try again.
bool TSelectByOperation::Run(const IidaFilePtr& Marked)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida || !Marked)
        return false;
    const ISelectFilePtr current = layer->SelectFile();
    const QList<uint16_t> levels = current ? current->GetIncludedLevels() : QList<uint16_t>();
    const IGRFCachePtr cache = Map->GetGRFCache();
    const IObjLevelsPtr fileLevels =
        cache ? std::dynamic_pointer_cast<IObjLevels>(cache->CreateDefinition(
                    ltGrf, layer->ActiveDatabaseName(), layer->ActiveTableName(), layer->ActivePassword(),
                    TObjLevels::Kind, 0, 0, true))
              : nullptr;
    const IGrfAppInterfacePtr app = layer->GetApp();
    const QString session = ida->GetDefaultSession();
    const QString database = layer->ActiveDatabaseName();
    const QString password = layer->ActivePassword();
    // All the statements below insert into this one table, so the objects of several databases add
    // up in it. Combining them with the current selection is left to SelectResultStep.
    const TSelectFilePtr result = TSelectFile::Create();
    result->Assign(session, database, layer->ActiveTableName(), password, true);
    const bool conjunction = ConjunctionRad->isChecked();
    {
        // The scope object ends with the block, before SelectResultStep is called, so the wait
        // cursor covers the queries and not that step.
        TScreenCursorScope wait(crSQLWait);
        for (int i = 0; app && fileLevels && i < app->GetDatabaseCount(); ++i) {
            const TGrfAppDatabaseRec rec = app->GetDatabaseRec(i);
            if (!fileLevels->GetLevelExists(rec.LevelNumber))
                continue;
            // The application table is named after the graphic one: an active table Plan and the
            // suffix _A give Plan_A.
            const QString table = layer->ActiveTableName() + rec.SuffixName;
            if (!ida->TableExists(session, database, table))
                continue;
            const QString join = FJoin(rec.WizardDef);
            if (join.isEmpty())
                continue;
            // An intersection can keep nothing on a level that the current selection lacks, so the
            // query is spared. With levels 3 and 5 in the selection, a database of level 7 is
            // skipped.
            if (conjunction && !ArrayContainsWord(levels, rec.LevelNumber))
                continue;
            // Every object found is selected whole.
            const QString sql =
                QStringLiteral("INSERT INTO %1 (Kind, Level, Specif, Number, Clip) SELECT Prim.Kind, Prim.Level, "
                               "Prim.Specif, Prim.Number, 1 FROM %2 as Prim JOIN %3.%4 AS Sel ON %5")
                    .arg(SqlQuotedIdent(result->GetTableName()), SqlQuotedIdent(table),
                         SqlQuotedIdent(Marked->GetDatabaseName()), SqlQuotedIdent(Marked->GetTableName()), join);
            // One failed statement ends the whole run. What earlier databases have put into the
            // result is not offered, so the user never gets a selection from only a part of them.
            const IidaQueryPtr query = ida->ExecQuery(session, database, password, sql, SqlTimeout);
            if (!query || ida->GetLastError().Number != idaNone) {
                MessageError(QStringLiteral("Chyba při vykonávání SQL dotazu!"));
                return false;
            }
        }
    }
    // Whatever is neither adding nor intersecting counts as a new selection, which matches the
    // default button.
    const TSelectCombine combine = DisjunctionRad->isChecked() ? scDisjunction
                                   : conjunction               ? scConjunction
                                                               : scNew;
    return SelectResultStep(*layer, result, combine) == srEstablished;
}

// ================================================================ the dialogs

TSelectByStreetDlg::TSelectByStreetDlg(QWidget* Owner)
    : TSelectByDlg(QStringLiteral("Vybrat objekty podle vybraných ulic"),
                   [](const TWizardFields& Wizards) {
                       // Both street types are compared with the same StreetNumber of the marked
                       // row, so whichever of them stands last in the database is used.
                       const QString street = TSelectByOperation::LastColumn(Wizards, {wtStreet, wtStreetNumber});
                       return street.isEmpty() ? QString()
                                               : QStringLiteral("(%1 = Sel.StreetNumber)").arg(Column(street));
                   },
                   Owner)
{
    setObjectName(QStringLiteral("SelectByStreetDlg"));
}

TSelectByStreetDlg::~TSelectByStreetDlg() = default;

void TSelectByStreetDlg::Execute()
{
    // The record serves only the call of RunForm and is not read afterwards: the selection is made
    // in OkBtnClick while the dialog is open.
    TStreetRec rec;
    RunForm<TSelectByStreetDlg>(QStringLiteral("TSelectByStreetDlg"), &TSelectByStreetDlg::Run, &rec, cStreetCaption);
}

TSelectByLapDlg::TSelectByLapDlg(QWidget* Owner)
    : TSelectByDlg(QStringLiteral("Vybrat objekty podle vybraných úseků uliční sítě"),
                   [](const TWizardFields& Wizards) {
                       // Both ends must match in the same order: a record with crossings 4 and 9
                       // joins a marked section 4, 9 but not one stored as 9, 4.
                       return LapJoin(Wizards, QStringLiteral("(%1 = Sel.Crossing1)AND(%2 = Sel.Crossing2)"));
                   },
                   Owner)
{
    setObjectName(QStringLiteral("SelectByLapDlg"));
}

TSelectByLapDlg::~TSelectByLapDlg() = default;

void TSelectByLapDlg::Execute()
{
    TStreetLapRec rec;
    RunForm<TSelectByLapDlg>(QStringLiteral("TSelectByLapDlg"), &TSelectByLapDlg::RunLaps, &rec, cStreetCaption);
}

// With an empty hint the constructor of TSelectByOperation leaves the tool tip of OK as the base
// form has it.
TSelectByCrossingDlg::TSelectByCrossingDlg(QWidget* Owner)
    : TSelectByDlg(QString(),
                   [](const TWizardFields& Wizards) {
                       // A crossing alone is the section (0, crossing).
                       return LapJoin(Wizards, QStringLiteral("(%1 = 0)AND(%2 = Sel.CrossingNumber)"));
                   },
                   Owner)
{
    setObjectName(QStringLiteral("SelectByCrossingDlg"));
}

TSelectByCrossingDlg::~TSelectByCrossingDlg() = default;

void TSelectByCrossingDlg::Execute()
{
    // As with the streets, the number is only a place for RunForm and is dropped on return.
    int32_t crossing = 0;
    RunForm<TSelectByCrossingDlg>(QStringLiteral("TSelectByCrossingDlg"), &TSelectByCrossingDlg::Run, &crossing,
                                  cCrossingCaption);
}
