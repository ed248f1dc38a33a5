/*
 * Browses and chooses sections, either of the whole network or of one street, and adds sections to
 * the selection by street or crossing. Both kinds of browser end in Run, which binds the tables,
 * places the grid and reads the chosen section back. The network browser gives Run the layer's own
 * table. The one for a street first copies that street's sections into a temporary in-memory table
 * and gives Run that copy, while the selection remains the layer's. RunStreet owns the order of
 * creating, opening, running and releasing that table.
 */
#include "kernel/layers/streets/gui/StreetLapDlg.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/networks/NetBrowser.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/layers/streets/gui/StnDialogRoutines.h"
#include "platform/engine/SqlLiterals.h"

#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

namespace {

using namespace netnames;

const TSelectionBrowserTexts& LapTexts()
{
    static const TSelectionBrowserTexts texts{QStringLiteral("Zobrazovat jen vybrané úseky"),
                                              QStringLiteral("Invertuji úseky"), QStringLiteral("ShowStreetlap"),
                                              QStringLiteral("EditStreetlap"), false, QString()};
    return texts;
}

// The fields of the record that place the grid at a section under any of
// the table's indexes but the communication number's and the road lap's.
void PlaceRecord(const IidaDataSourcePtr& Source, const TStreetLapRec& Rec, void* Record)
{
    netbrowser::PlaceIdt(*Source, Record, Rec.Idt);
    Source->SetValue(Record, QStringLiteral("StreetNumber"), Rec.StreetNumber);
    Source->SetValue(Record, QStringLiteral("Crossing1"), Rec.StreetLap.Crossing1);
    Source->SetValue(Record, QStringLiteral("Crossing2"), Rec.StreetLap.Crossing2);
}

// A section is identified by its pair of crossings, so these two fields are enough to find its
// record again. TStreetLapDlg uses this for editing and for reading the chosen row.
TStreetLap LapOf(const IidaDataSourcePtr& Source, const void* Record)
{
    return TStreetLap{Source->GetTrueValue(Record, QStringLiteral("Crossing1")).toInt(),
                      Source->GetTrueValue(Record, QStringLiteral("Crossing2")).toInt()};
}

} // namespace

// ================================================================ TStreetLapDlg

TStreetLapDlg::TStreetLapDlg(QWidget* Owner) : TSelectionBrowserDlg(LapTexts(), Owner)
{
    setObjectName(QStringLiteral("StreetLapDlg"));
    setWindowTitle(QStringLiteral("Seznam úseků uliční sítě"));
    OkBtn->setToolTip(QStringLiteral("Vybrat objekty podle vybraných úseků uliční sítě"));
    AddAreaItems(QStringLiteral("Streetlap"));
    SelectStreetMnu =
        AddPickerItem("SelectStreetMnu", QStringLiteral("Vybrat podle ulic"), [this] { SelectStreetMnuClick(); });
    SelectCrossingMnu = AddPickerItem("SelectCrossingMnu", QStringLiteral("Vybrat podle křižovatek"),
                                      [this] { SelectCrossingMnuClick(); });
}

TStreetLapDlg::~TStreetLapDlg() = default;

void TStreetLapDlg::Execute()
{
    RunForm<TStreetLapDlg>(QStringLiteral("TStreetLapDlg"), &TStreetLapDlg::RunLaps, nullptr,
                           QStringLiteral("Seznam úseků uliční sítě"));
}

bool TStreetLapDlg::Select(TStreetLapRec& Rec)
{
    return RunForm<TStreetLapDlg>(QStringLiteral("TStreetLapDlg"), &TStreetLapDlg::RunLaps, &Rec,
                                  QStringLiteral("Vyhledat vybrané úseky uliční sítě"));
}

// The result is false when the layer, its table or the selection is missing, the same as when the
// user cancels or only browses.
bool TStreetLapDlg::RunLaps(TStreetLapRec* Rec, const QString& Caption)
{
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    const IStreetLapFilePtr laps = stn ? stn->StreetLapFile(true) : nullptr;
    const IStreetLapFilePtr selection = laps ? stn->SelectStreetLapFile(true) : nullptr;
    return selection && Run(laps, laps->GetDataSource(), selection, StreetLapWizards(), QStringLiteral("Streetlap"),
                            QString(), Caption, Rec);
}

// The common end of both browsers. Rec decides the mode: null browses and returns false, otherwise
// the grid starts at Rec's section and the chosen one is written to Rec. Laps must be the file
// behind Source, because the row picked in the grid is looked up in Laps by its key.
bool TStreetLapDlg::Run(const IStreetLapFilePtr& Laps, const IidaDataSourcePtr& Source,
                        const IStreetLapFilePtr& Selection, const TWizardFields& Wizards, const QString& BrowserName,
                        const QString& ConfigName, const QString& Caption, TStreetLapRec* Rec)
{
    if (!Source)
        return false;
    SetTables(Laps, Selection);
    // Set right after SetTables, so the tables are released on each way out, including an
    // exception thrown by the browser.
    const auto done = qScopeGuard([this] { ReleaseTables(); });
    if (!Rec) {
        InternalExecute(Source, Wizards, BrowserName, ConfigName, Caption);
        return false;
    }
    TidaRecordBuffer rec(Source);
    // A default section means that the caller has no starting point; the buffer then goes to the
    // browser without being placed.
    if (!(Rec->StreetLap == TStreetLap{})) {
        // The grid is placed by the section's stored record, whatever index
        // the user sorts by.
        TStreetLapRec stored;
        PlaceRecord(Source, Laps->ReadStreetlap(Rec->StreetLap, stored) ? stored : *Rec, rec.Data());
    }
    if (!InternalSelect(Source, Wizards, BrowserName, ConfigName, Caption, rec.Data()))
        return false;
    // The same buffer carried the start in and now holds the chosen row. Only its key is used: the
    // full record is read from Laps, and the result is false when that fails, even though the user
    // confirmed.
    return Laps->ReadStreetlap(LapOf(Source, rec.Data()), *Rec);
}

void TStreetLapDlg::RecordDialog(const void* Rec, bool Edit)
{
    if (const std::shared_ptr<ILayerStn> stn = StnLayer())
        stn->EditStreetLap(LapOf(IdaBrowser->DataSource(), Rec), Edit);
}

QString TStreetLapDlg::addStatement(const QString& Join, const QString& Condition) const
{
    return SelectionInsert(QStringLiteral("Streetlap"), Join, Condition);
}

void TStreetLapDlg::SelectStreetMnuClick()
{
    PickFromNetwork(
        &ILayerStn::SelectStreet, &ILayerStn::SelectStreetFile,
        [this](IStreetFile& Streets) {
            // The LEFT JOIN leaves street.StreetNumber null for sections of streets that aren't
            // selected, and the condition drops them. A section holds one street number, so it
            // can't match two different streets and needs no grouping as the crossings do.
            AddToSelection(
                addStatement(QStringLiteral(" LEFT JOIN %1 as street ON (Streetlap.StreetNumber=street.StreetNumber)")
                                 .arg(SqlQuotedIdent(Streets.GetTableName())),
                             QStringLiteral("(not(street.StreetNumber is null))AND(sel.Crossing1 is null)")));
        },
        [this](ILayerStn&, int32_t Street) {
            // For street 12 the condition is (Streetlap.StreetNumber=12), and sections already in
            // the selection are left out by the test of sel.Crossing1.
            AddToSelection(addStatement(
                QString(), QStringLiteral("(Streetlap.StreetNumber=%1)AND(sel.Crossing1 is null)").arg(Street)));
        });
}

void TStreetLapDlg::SelectCrossingMnuClick()
{
    PickFromNetwork(
        &ILayerStn::SelectCrossing, &ILayerStn::SelectCrossingFile,
        [this](ICrossingFile& Crossings) {
            // A section between two selected crossings joins twice: the
            // group adds it once.
            const IidaDataSourcePtr source = FTableFile ? FTableFile->GetDataSource() : nullptr;
            // The grouping names the section's fields, not those of the crossing, so rows that
            // differ only in the crossing fall together. With crossings 5 and 9 both selected, the
            // section 5-9 comes out of the join as two rows and is inserted once.
            const QString fields =
                source ? AliasedFieldList(source->GetFieldList(), QStringLiteral("Streetlap")) : QString();
            AddToSelection(addStatement(QStringLiteral(" LEFT JOIN %1 as crossing ON "
                                                       "(Streetlap.Crossing1=crossing.CrossingNumber)or"
                                                       "(Streetlap.Crossing2=crossing.CrossingNumber)")
                                            .arg(SqlQuotedIdent(Crossings.GetTableName())),
                                        QStringLiteral("(not(crossing.CrossingNumber is null))AND(sel.Crossing1 is null) "
                                                       "GROUP BY %1")
                                            .arg(fields)));
        },
        [this](ILayerStn&, int32_t Crossing) {
            // Both places marked %1 get the same number, so crossing 7 finds sections that start
            // or end there. Without a join a section gives one row, and no grouping is needed.
            AddToSelection(addStatement(
                QString(),
                QStringLiteral("((Streetlap.Crossing1=%1)OR(Streetlap.Crossing2=%1))AND(sel.Crossing1 is null)")
                    .arg(Crossing)));
        });
}

// ================================================================ TStreetLapStreetDlg

TStreetLapStreetDlg::TStreetLapStreetDlg(int32_t StrNum, QWidget* Owner) : TStreetLapDlg(Owner), FStrNum(StrNum)
{
    setObjectName(QStringLiteral("StreetLapStreetDlg"));
    // The sections of one street are marked one by one only.
    IdaBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    SelectAllMnu->setVisible(false);
    InvertAllMnu->setVisible(false);
    DeselectAllMnu->setVisible(false);
}

// After RunStreet the members are already empty. This call matters for a table made by
// CreateLapTable outside a run.
TStreetLapStreetDlg::~TStreetLapStreetDlg() { releaseLapTable(); }

// The temporary table has no field "Select". The same list is used to create the table and to open
// it as a file, and LapTableWizards leaves the field out too, so the three must be changed
// together.
TidaFields TStreetLapStreetDlg::LapTableFields()
{
    TidaFields fields;
    for (const TidaField& f : StreetLapFields())
        if (f.Name != QStringLiteral("Select"))
            fields << f;
    return fields;
}

TWizardFields TStreetLapStreetDlg::LapTableWizards()
{
    TWizardFields wizards;
    for (const TWizardField& w : StreetLapWizards())
        if (w.Name != QStringLiteral("Select"))
            wizards << w;
    return wizards;
}

// Without a map or its Asc service the owner is 0 and the name empty. Creating and opening the
// table both take their info from here, so they agree.
TidaTableInfo TStreetLapStreetDlg::LapTableInfo()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return TStreetLapFile::TableInfo(asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString());
}

QString TStreetLapStreetDlg::LapTableName() const { return FLapTbl ? FLapTbl->GetName() : QString(); }

// Makes a uniquely named table in the database of Laps and fills it with the rows of street
// FStrNum. On false FLapTbl may already hold a table, when only the filling failed; the caller has
// to release it, as RunStreet does.
bool TStreetLapStreetDlg::CreateLapTable(const IStreetLapFilePtr& Laps)
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida || !Laps)
        return false;
    const QString session = ida->GetDefaultSession();
    const QString database = Laps->GetDatabaseName();
    const IidaSessionPtr s = ida->GetSession(session);
    const IidaDatabasePtr db = s ? s->DatabaseOpen(database) : nullptr;
    if (!db)
        return false;
    const QString name = db->GetUniqueTableName(QStringLiteral("<_LAPSTREET"), QStringLiteral(">"));
    FLapTbl = ida->TableOpen(session, database, name, QString(), LapTableFields(), StreetLapIndices(), LapTableInfo(),
                             {ooInMemory, ooCanCreate, ooTemporary}, nullptr, nullptr);
    if (!FLapTbl)
        return false;
    // For street 12 this copies the rows with streetnumber=12. No columns are listed, so values
    // are matched by position, and the order of LapTableFields has to fit the columns of the
    // source table. The browser then shows the rows as they were at this moment.
    const IidaQueryPtr filled =
        ida->ExecQuery(session, database, QString(),
                       QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE streetnumber=%3")
                           .arg(SqlQuotedIdent(name), SqlQuotedIdent(Laps->GetTableName()))
                           .arg(FStrNum),
                       SqlTimeout);
    return filled != nullptr;
}

// The order runs from the users of the table to the table itself: the data sources, the file
// opened over it, then the table reference. It may be called again, since it leaves the members
// empty.
void TStreetLapStreetDlg::releaseLapTable()
{
    // No cursor may stay open on the table when it is dropped.
    FDataSource.reset();
    FLapSource.reset();
    CloseAndNil(FLapFile);
    // The last reference drops the temporary table.
    FLapTbl.reset();
}

void TStreetLapStreetDlg::Execute(int32_t StrNum)
{
    if (!LayersReady())
        return;
    // The form lives inside the try block, so an exception destroys it, and with it the temporary
    // table, before the message is shown. Select does the same and returns false.
    try {
        TStreetLapStreetDlg form(StrNum);
        form.RunStreet(nullptr);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TStreetLapStreetDlg"));
    }
}

bool TStreetLapStreetDlg::Select(int32_t StrNum, TStreetLapRec& Rec)
{
    if (!LayersReady())
        return false;
    try {
        TStreetLapStreetDlg form(StrNum);
        return form.RunStreet(&Rec);
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TStreetLapStreetDlg"));
        return false;
    }
}

// Prepares the copy, opens it as a section file and runs the common browser on it. The guard
// stands before CreateLapTable so that a table created but not filled is dropped too. Run releases
// its own tables before this guard acts, because its guard belongs to the inner call.
bool TStreetLapStreetDlg::RunStreet(TStreetLapRec* Rec)
{
    // The temporary table goes with the run, however it ends.
    const auto done = qScopeGuard([this] { releaseLapTable(); });
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    if (!stn || !CreateLapTable(stn->StreetLapFile(true))) {
        MessageError(QStringLiteral("Chyba vytvoření dočasné tabulky !"));
        return false;
    }
    TIdaError error;
    // FLapTbl stays referenced while the file is opened by the table's name; letting it go earlier
    // could drop the temporary table.
    FLapFile = TStreetLapFile::OpenFields(Map->GetIda()->GetDefaultSession(), FLapTbl->GetDatabase()->GetName(),
                                          FLapTbl->GetName(), LapTableFields(), LapTableInfo(), {ooInMemory}, error);
    const IStreetLapFilePtr selection = FLapFile ? stn->SelectStreetLapFile(true) : nullptr;
    const IidaDataSourcePtr laps = FLapFile ? FLapFile->GetDataSource() : nullptr;
    // The browser gets a duplicate, and FLapFile keeps its own source, through which Run looks up
    // sections.
    FLapSource = laps ? laps->Duplicate() : nullptr;
    if (!selection || !FLapSource)
        return false;
    QString name;
    name = stn->StreetName(FStrNum, QString());
    // The street's name goes into the caption only; the rows were already limited to the street
    // when the table was filled.
    return Run(FLapFile, FLapSource, selection, LapTableWizards(), QStringLiteral("StreetLap"), QStringLiteral("Street"),
               QStringLiteral("Seznam uličních úseků ulice: ") + name, Rec);
}
