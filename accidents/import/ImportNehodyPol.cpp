#include "accidents/import/ImportNehodyPol.h"

#include "accidents/import/ImportNehodyPolDlg.h"

#include "accidents/data/AppVariants.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/import/PolConversion.h"
#include "accidents/import/PolLocalisation.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/base/RotatedRect.h"
#include "accidents/import/ImportArchiveBlock.h"
#include "accidents/import/ImportStoreFailure.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>

const QString TImportNehodyPol::ClassName = QStringLiteral("TImportNehodyPol");
const QString TImportNehodyPol::RightName = QStringLiteral("Tools\\Grf\\Import\\NehodyPol");
const QString TImportNehodyPol::MsgNoRight = QStringLiteral("Nemáte oprávnění importovat nehody z policejního prezidia!");
const QString TImportNehodyPol::MsgUnsupported = QStringLiteral("Nepodporovaný formát vstupního souboru !");
const QString TImportNehodyPol::MsgOpenSingle = QStringLiteral("Chyba při otevření souboru ");
const QString TImportNehodyPol::MsgOpenTable = QStringLiteral("Chyba otevření souboru: %s (%s)");
const QString TImportNehodyPol::ProgressCaption = QStringLiteral("Import dopravních darad");
const QString TImportNehodyPol::ProgressQuestion =
    QStringLiteral("Chcete skutečně přerušit průběh?<BR>Nehody importované do přerušení v databázi darad zůstanou; "
                   "odstraní je „Úpravy → Zpět“.");
const QString TImportNehodyPol::ClearCaption = QStringLiteral("Vyprazdňování databáze darad");
const QString TImportNehodyPol::ArchiveCaption = QStringLiteral("import z pol. prezidia");
const QString TImportNehodyPol::MsgInterrupted = QStringLiteral("Přerušeno uživatelem");
const QString TImportNehodyPol::ProgressQuestionClear =
    QStringLiteral("Chcete skutečně přerušit průběh?<BR>Import bude celý vrácen: databáze darad zůstane, jak byla "
                   "před vyprázdněním.");
const QString TImportNehodyPol::MsgRolledBack =
    QStringLiteral("Import byl vrácen: databáze darad nebyla vyprázdněna a nic nebylo importováno.");
const QString TImportNehodyPol::MsgNoId = QStringLiteral(": Id nezadáno");
const QString TImportNehodyPol::MsgWorkNotActive =
    QStringLiteral("<B>Import darad nelze provést!</B><BR>Pracovní soubor <I>%s</I> není aktivním souborem "
                   "<I>%s</I>.<BR>Aktivujte prosím soubor, do kterého se má importovat.");
const QString TImportNehodyPol::MsgStoreFailed =
    QStringLiteral("<B>Zápis do databáze se nezdařil, import byl vrácen!</B><BR>Tabulka: <I>%s</I><BR>"
                   "Popis chyby: <I>%s</I>");
const QString TImportNehodyPol::MsgNothingImported = QStringLiteral("Nic nebylo importováno.");
const QString TImportNehodyPol::RepSkipped = QStringLiteral("Přeskočeno záznamů: ");
const QString TImportNehodyPol::RepNewRecords = QStringLiteral("Nových záznamů: ");
const QString TImportNehodyPol::RepOverwritten = QStringLiteral("Přepsáno záznamů: ");
const QString TImportNehodyPol::RepNewObjects = QStringLiteral("Nových objektů: ");
const QString TImportNehodyPol::RepOverwrittenObjects = QStringLiteral("Přepsáno objektů: ");

namespace {

const QString keyChodFile = QStringLiteral("ChodFile");
const QString keyVozFile = QStringLiteral("VozFile");
const QString keyNaslFile = QStringLiteral("NaslFile");
const QString keyUzemi = QStringLiteral("Uzemi");
const QString keyImpFormat = QStringLiteral("ImpFormat");

const QString msgNoRecordWrite = QStringLiteral(" nejde zapsat");
const QString msgNoRecordRewrite = QStringLiteral(" nejde přepsat");
const QString msgItem = QStringLiteral("Položka ");
const QString msgItemMissing = QStringLiteral(" není nalezena");
const QString msgClearFailed = QStringLiteral("<B>Databázi darad se nepodařilo vyprázdnit!</B><BR>Tabulka: <I>%s</I>");

const QString colId = QStringLiteral("p1");
const QString colDate = QStringLiteral("p2a");

// The detail kinds with their tables' suffixes, in the order in which the
// clear option empties them.
struct TDetailKind
{
    tSouboryPol Kind;
    const QString* Suffix;
};
const TDetailKind clearOrder[] = {{spNasledky, &cNehNaslSuffix}, {spChodci, &cNehChodSuffix}, {spVozidla, &cNehVozSuffix}};
const TDetailKind openOrder[] = {{spChodci, &cNehChodSuffix}, {spVozidla, &cNehVozSuffix}, {spNasledky, &cNehNaslSuffix}};

bool sameName(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace

TImportNehodyPol::TImportNehodyPol(TLayerType aLayerType) : TImportController(aLayerType) {}

TImportNehodyPol::~TImportNehodyPol() = default;

// ---------------------------------------------------------------- configuration

void TImportNehodyPol::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TImportController::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    FChodFile = Cfg->ReadString(section, keyChodFile, FChodFile);
    FVozFile = Cfg->ReadString(section, keyVozFile, FVozFile);
    FNaslFile = Cfg->ReadString(section, keyNaslFile, FNaslFile);
    FUzemi = Cfg->ReadBoolean(section, keyUzemi, FUzemi);
    const int format = Cfg->ReadInteger(section, keyImpFormat, int(FImpFormat));
    if (format == ifXml || format == ifCvs)
        FImpFormat = tImportFormat(format);
}

void TImportNehodyPol::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TImportController::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    Cfg->WriteString(section, keyChodFile, FChodFile);
    Cfg->WriteString(section, keyVozFile, FVozFile);
    Cfg->WriteString(section, keyNaslFile, FNaslFile);
    Cfg->WriteBoolean(section, keyUzemi, FUzemi);
    Cfg->WriteInteger(section, keyImpFormat, int(FImpFormat));
}

// ---------------------------------------------------------------- dispatch

void TImportNehodyPol::PerformProcessing_Internal()
{
    FInputRefused = false;
    const QString ext = QFileInfo(FSourceFileName).suffix();
    if (sameName(ext, QStringLiteral("csv"))) {
        if (AppVarIs(cAppVarZefu, QStringLiteral("true")))
            ReadCSVFiles();
        else
            ReadCSV();
    } else if (sameName(ext, QStringLiteral("xml"))) {
        ReadXML();
    } else {
        FCompleted = false;
        FInputRefused = true;
        MessageWarning(MsgUnsupported);
    }
}

void TImportNehodyPol::ReadCSV()
{
    RunRoad(TRoad::Single);
}

void TImportNehodyPol::ReadCSVFiles()
{
    RunRoad(TRoad::TextFiles);
}

void TImportNehodyPol::ReadXML()
{
    RunRoad(TRoad::Xml);
}

// ---------------------------------------------------------------- inputs

namespace {

// Reads an input and checks it; false with the fault in Error when it is
// refused, its grid left empty.
bool loadInput(const QString& FileName, TPolInput Input, TPolGrid& Grid, const TImportNehodyPol::TGridReader& Read,
               TPolInputError& Error)
{
    if (!Read(FileName, Grid, Error) || !CheckPolGrid(FileName, Grid, Input, Error)) {
        Grid = TPolGrid();
        return false;
    }
    return true;
}

} // namespace

bool TImportNehodyPol::LoadSingleGrid(TPolInputError& Error)
{
    FDataVoz = FDataChod = FDataNasl = TPolGrid();
    if (!ReadPolSingleFile(FSourceFileName, FData, Error)) {
        // The file that cannot be opened keeps its own message.
        if (Error.Message.startsWith(cPolErrOpen))
            Error.Message = MsgOpenSingle + FSourceFileName;
        return false;
    }
    return CheckPolGrid(FSourceFileName, FData, TPolInput::Single, Error);
}

bool TImportNehodyPol::LoadGrids(const TGridReader& Read, TPolInputError& Error)
{
    FDataVoz = FDataChod = FDataNasl = TPolGrid();
    // A detail input that is not named leaves its grid empty. Every input is
    // checked, and the refusal lists the faults of all of them.
    QStringList faults;
    const auto load = [&](const QString& File, TPolInput Input, TPolGrid& Grid) {
        TPolInputError e;
        if ((Input == TPolInput::Accidents || !File.isEmpty()) && !loadInput(File, Input, Grid, Read, e))
            faults << e.Message;
    };
    load(FSourceFileName, TPolInput::Accidents, FData);
    load(FChodFile, TPolInput::Pedestrians, FDataChod);
    load(FVozFile, TPolInput::Vehicles, FDataVoz);
    load(FNaslFile, TPolInput::Consequences, FDataNasl);
    if (faults.isEmpty())
        return true;
    Error = {faults.join(QStringLiteral("<BR><BR>"))};
    return false;
}

bool TImportNehodyPol::LoadCSVGrids(TPolInputError& Error)
{
    return LoadGrids(ReadPolTextGrid, Error);
}

bool TImportNehodyPol::OpenXMLFiles(TPolInputError& Error)
{
    return LoadGrids(
        [](const QString& File, TPolGrid& Grid, TPolInputError& E) {
            int nodes = 0;
            return ReadPolXmlGrid(File, Grid, nodes, E);
        },
        Error);
}

// ---------------------------------------------------------------- the run

void TImportNehodyPol::RunRoad(TRoad Road)
{
    FCounts = TPolImportCounts();
    FInterrupted = false;
    FMissingWarned.clear();
    FSingleFile = Road == TRoad::Single;
    // The run completes only when it reaches its commit uninterrupted.
    FCompleted = false;

    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return;
    FActiveFile = layer->ActiveFile(true);
    if (!FActiveFile)
        return;
    // The table of the run's points, asked once: the layer asks the server.
    FPointTable = layer->ActiveTable();
    // What the run opened it closes: a table only let go would be released
    // unclosed by its last owner.
    const auto release = qScopeGuard([this] {
        CloseDetailTables();
        if (FDb)
            FDb->Close();
        FDb.reset();
        FActiveFile->Close();
        FActiveFile.reset();
        G.reset();
    });
    // The detail tables follow the working file, the accident table the
    // active one: both must be the same file.
    if (!sameName(layer->WorkDatabaseName(), FActiveFile->GetDatabaseName()) ||
        !sameName(layer->WorkTableName(), FActiveFile->GetTableName())) {
        const QString work = layer->WorkDatabaseName() + QStringLiteral("->") + layer->WorkTableName();
        const QString active = FActiveFile->GetDatabaseName() + QStringLiteral("->") + FActiveFile->GetTableName();
        MessageErrorFmt(MsgWorkNotActive, {work, active});
        return;
    }

    // Every input is read and checked before anything is opened for writing,
    // under the hourglass when there is a screen to show it on; a refusal is
    // shown once the hourglass is gone.
    const bool screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (screen)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TPolInputError refused;
    bool loaded = false;
    {
        const auto cursor = qScopeGuard([screen] {
            if (screen)
                QGuiApplication::restoreOverrideCursor();
        });
        loaded = Road == TRoad::Single      ? LoadSingleGrid(refused)
                 : Road == TRoad::TextFiles ? LoadCSVGrids(refused)
                                            : OpenXMLFiles(refused);
    }
    if (!loaded) {
        FData = FDataChod = FDataVoz = FDataNasl = TPolGrid();
        FInputRefused = true;
        MessageError(refused.Message);
        return;
    }
    FColumns = TPolColumns(FData.Header());
    FItemColumns.clear();
    FNehodaFields = tNehodaPolDef::Fields();
    FChodIndex = TPolDetailIndex(FDataChod);
    FVozIndex = TPolDetailIndex(FDataVoz);
    FNaslIndex = TPolDetailIndex(FDataNasl);
    FChodColumns = TPolColumns(FDataChod.Header());
    FVozColumns = TPolColumns(FDataVoz.Header());
    FNaslColumns = TPolColumns(FDataNasl.Header());

    const IGrfAppInterfacePtr app = layer->GetApp();
    FDb = app ? std::dynamic_pointer_cast<IDaradDbFile>(app->PrimaryActiveDatabase(AccidentLevel, true, true))
              : nullptr;
    if (!FDb)
        return;

    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    FServerTime = asc ? asc->ServerTime() : Now();
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    FUser = admin ? admin->ActiveUser() : 0;
    FWorkingRect = asc ? asc->GetWorkingRect() : TMapRectF();
    // The configuration lives in a database of its own: read before the run
    // holds the transaction of the active file's database.
    FLocDist = Road == TRoad::Single ? 0 : LocalizeDistance();

    // An emptied database is given back whole when the run is stopped: the
    // question says so before the user decides.
    ProgressInit(pmProgress, std::max(FData.Count() - 1, 0), ProgressCaption,
                 FClearDb ? ProgressQuestionClear : ProgressQuestion);
    TProgressDoneGuard done;
    QString failure;
    bool committed = false;
    try {
        TImportRun run(FActiveFile);
        ClearDbNeh();
        FTableWasEmpty = FDb->RecordCount() == 0;
        FNextNumber = 0;
        FWritten = 0;
        FFailures.Clear();
        if (Road != TRoad::Single) {
            OpenDetailTables();
            for (QSet<QString>& s : FDelDN)
                s.clear();
            for (size_t k = 0; k < FDetail.size(); ++k) {
                FDetailWasEmpty[k] = FDetail[k] && FDetail[k]->RecordCount() == 0;
                // Only rows added without a look-up wait in a batch.
                FBatch[k].Reset(FDetailWasEmpty[k] ? FDetail[k] : nullptr);
            }
        }
        {
            TImportArchiveBlock block(ArchiveCaption, {FActiveFile->GetDatabaseName()}, FUser, FServerTime);
            switch (Road) {
            case TRoad::Single:
                ImportCSVLines();
                break;
            case TRoad::TextFiles:
                ImportGridRows();
                break;
            case TRoad::Xml:
                ImportXMLRows();
                break;
            }
            // The rows of the accidents converted, an interrupted run's too.
            FlushAccidents();
            FlushDetails();
        }
        // Close the tables before the commit, so that nothing of them is
        // written after it.
        CloseDetailTables();
        // A stop after the database was emptied would keep part of the new
        // accidents and none of the old: it rolls back to where it began.
        const TReadResult read = FInterrupted ? (FClearDb ? lrError : lrAbort) : lrOK;
        // Accidents given whose every record the table refused are no
        // import: nothing of the run lasts, and the error says so.
        const bool nothingWritten = FFailures.NothingWritten(read, FWritten);
        committed = run.Finish(nothingWritten ? lrError : read);
        if (nothingWritten)
            failure = FFailures.Message(FSourceFileName);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& E) {
        failure = E.Message();
    }
    for (QSet<QString>& s : FDelDN)
        s.clear();
    if (!committed && failure.isEmpty() && FInterrupted && FClearDb) {
        FClearedIdts.clear();
        FCounts = TPolImportCounts();
        ProgressInfo(MsgInterrupted);
        ProgressInfo(MsgRolledBack);
        return;
    }
    if (!committed) {
        FClearedIdts.clear();
        FCounts = TPolImportCounts();
        if (failure.isEmpty())
            failure = Format(MsgStoreFailed, {FActiveFile->GetTableName(), QString()});
        MessageError(failure);
        ProgressError(failure);
        ProgressInfo(MsgNothingImported);
        return;
    }
    // The selection forgets the file's objects only once their deletion
    // lasted: those still in the file by the file, the deleted ones one by
    // one, as the file no longer names them.
    if (FClearDb)
        if (const ISelectFilePtr select = layer->SelectFile()) {
            select->DeleteAll(FActiveFile->GetFullName(), QString());
            for (const TGrfIdt& idt : FClearedIdts)
                select->Delete(idt);
        }
    FClearedIdts.clear();
    if (FInterrupted)
        ProgressInfo(MsgInterrupted);
    ReportCounts(FCounts);
    FCompleted = !FInterrupted;
}

void TImportNehodyPol::ClearDbNeh()
{
    if (!FClearDb || !FActiveFile)
        return;
    TGrfIdts& idts = FClearedIdts;
    idts.clear();
    const TReadResult read = FActiveFile->ReadObjects(
        pmProgress, ClearCaption, TGrfIdt::Make(1, AccidentLevel, 0, 0),
        TGrfIdt::Make(1, AccidentLevel, std::numeric_limits<int32_t>::max(), 0), QString(),
        [&idts](const IGrfObjectPtr& O) { idts.append(O->GetIdt()); });
    if (read == lrError)
        throw EMsg(msgClearFailed, {FActiveFile->GetTableName()});
    for (const TGrfIdt& idt : idts)
        if (!FActiveFile->ObjectDelete(idt))
            throw EMsg(msgClearFailed, {FActiveFile->GetTableName()});
    if (!FDb->Clear())
        throw EMsg(msgClearFailed, {FDb->GetTableName()});

    const ILayerGRFPtr layer = GrfLayer();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida)
        return;
    for (const TDetailKind& d : clearOrder) {
        const QString table = layer->WorkTableName() + *d.Suffix;
        if (!ida->TableExists(ida->GetDefaultSession(), layer->WorkDatabaseName(), table))
            continue;
        TIdaError error;
        const INehodaPolPtr file = TNehodaPol::Open(d.Kind, false, error);
        const auto close = qScopeGuard([&file] {
            if (file)
                file->Close();
        });
        if (!file || !file->Clear())
            throw EMsg(msgClearFailed, {table});
    }
}

void TImportNehodyPol::CloseDetailTables()
{
    // What a failed run still held goes with its transaction.
    for (TPolDetailBatch& batch : FBatch)
        batch.Reset(nullptr);
    FPending.clear();
    for (INehodaPolPtr& table : FDetail) {
        if (table)
            table->Close();
        table.reset();
    }
}

void TImportNehodyPol::OpenDetailTables()
{
    const ILayerGRFPtr layer = GrfLayer();
    for (const TDetailKind& d : openOrder) {
        TIdaError error;
        FDetail[d.Kind] = TNehodaPol::Open(d.Kind, true, error);
        if (!FDetail[d.Kind])
        {
            const QString table = (layer ? layer->WorkTableName() : QString()) + *d.Suffix;
            ProgressError(Format(MsgOpenTable, {table, error.Info}));
        }
    }
}

void TImportNehodyPol::ReportCounts(const TPolImportCounts& Counts)
{
    const QList<QPair<const QString*, int>> lines = {{&RepSkipped, Counts.Skipped},
                                                     {&RepNewRecords, Counts.NewRecords},
                                                     {&RepOverwritten, Counts.Overwritten},
                                                     {&RepNewObjects, Counts.NewObjects},
                                                     {&RepOverwrittenObjects, Counts.OverwrittenObjects}};
    for (const auto& [text, count] : lines)
        if (count > 0)
            ProgressInfo(*text + QString::number(count));
}

// ---------------------------------------------------------------- rows

void TImportNehodyPol::ImportRows(TPolDateForm DateForm)
{
    for (int row = 1; row < FData.Count(); ++row) {
        if (ProgressInterrupted()) {
            FInterrupted = true;
            break;
        }
        // Every form names the line of its file (the row of an XML table).
        ImportAccidentRow(row, FData.Lines.value(row), DateForm);
        ProgressIncrement(1);
    }
}

void TImportNehodyPol::ImportCSVLines()
{
    ImportRows(TPolDateForm::Text);
}

void TImportNehodyPol::ImportGridRows()
{
    ImportRows(TPolDateForm::Text);
}

void TImportNehodyPol::ImportXMLRows()
{
    ImportRows(TPolDateForm::Xml);
}

QString TImportNehodyPol::FieldValue(int Row, const QString& Name)
{
    const int column = FColumns.ColumnIndex(Name);
    if (column < 0) {
        if (FSingleFile && !FMissingWarned.contains(Name.toCaseFolded())) {
            FMissingWarned.insert(Name.toCaseFolded());
            ProgressWarning(msgItem + Name + msgItemMissing);
        }
        return QString();
    }
    return FData.Cell(Row, column).trimmed();
}

namespace {

// The whole-number items of the accident that both roads read.
struct TAccidentItem
{
    const char* Column;
    int16_t TNehodaPolRec::*Field;
};
const TAccidentItem accidentItems[] = {
    {"p6", &TNehodaPolRec::DruhNehody},
    {"p7", &TNehodaPolRec::DruhSrazky},
    {"p8", &TNehodaPolRec::DruhPrekazky},
    {"p9", &TNehodaPolRec::Charakter},
    {"p10", &TNehodaPolRec::Zavineni},
    {"p11", &TNehodaPolRec::Alkohol},
    {"p12", &TNehodaPolRec::HlavniPriciny},
    {"p13a", &TNehodaPolRec::Usmrceno},
    {"p13b", &TNehodaPolRec::TezceZraneno},
    {"p13c", &TNehodaPolRec::LehceZraneno},
    {"p15", &TNehodaPolRec::DruhPovrchu},
    {"p16", &TNehodaPolRec::StavPovrchu},
    {"p17", &TNehodaPolRec::StavKomunikace},
    {"p18", &TNehodaPolRec::PovetrnostniPodminky},
    {"p19", &TNehodaPolRec::Viditelnost},
    {"p20", &TNehodaPolRec::RozhledovePomery},
    {"p21", &TNehodaPolRec::DeleniKomunikace},
    {"p22", &TNehodaPolRec::SituovaniNehody},
    {"p23", &TNehodaPolRec::RizeniProvozu},
    {"p24", &TNehodaPolRec::MistniUprava},
    {"p27", &TNehodaPolRec::SpecifickaMista},
    {"p28", &TNehodaPolRec::SmerovePomery},
    {"p34", &TNehodaPolRec::PocetVozidel},
    {"p35", &TNehodaPolRec::MistoNehody},
    {"p36", &TNehodaPolRec::DruhKomunikace},
};

// The whole-number items of a vehicle: the single file's accident row
// carries one, the vehicles file one per row.
struct TVehicleItem
{
    const char* Column;
    int16_t TDataVozidlo::*Field;
};
const TVehicleItem vehicleItems[] = {
    {"p44", &TDataVozidlo::DruhVozidla},
    {"p45a", &TDataVozidlo::VyrobniZnacka},
    {"p48a", &TDataVozidlo::Charakteristika},
    {"p49", &TDataVozidlo::Smyk},
    {"p50a", &TDataVozidlo::PoNehode},
    {"p50b", &TDataVozidlo::UnikHmot},
    {"p51", &TDataVozidlo::ZpusobVyprosteni},
    {"p52", &TDataVozidlo::SmerJizdy},
    {"p55a", &TDataVozidlo::KategorieRidice},
    {"p57", &TDataVozidlo::StavRidice},
    {"p58", &TDataVozidlo::VnejsiOvlivneni},
};

// The personal items of a pedestrian ("p33") or of a person in a vehicle
// ("p59"), by the letter after the prefix.
void readPerson(TOsobaNeh& O, const std::function<QString(const QString&)>& Value, const QString& Prefix)
{
    O.Pohlavi = ParseInt16(Value(Prefix + QLatin1Char('c')));
    O.RokNarozeni = PolYear(Value(Prefix + QLatin1Char('d')), true);
    O.StatniPrislus = ParseInt16(Value(Prefix + QLatin1Char('e')));
    O.PoskytnutiPomoci = ParseInt16(Value(Prefix + QLatin1Char('f')));
    O.Nasledky = ParseInt16(Value(Prefix + QLatin1Char('g')));
}

void readVehicle(TDataVozidlo& V, const std::function<QString(const QString&)>& Value)
{
    for (const TVehicleItem& item : vehicleItems)
        V.*item.Field = ParseInt16(Value(QString::fromLatin1(item.Column)));
    V.RokVyroby = PolYear(Value(QStringLiteral("p47")), false);
    V.SkodaNaVozidle = ParseHundredths(Value(QStringLiteral("p53")));
}

// A cell of a detail grid by its column's name; empty when the grid has no
// such column.
QString detailValue(const TPolGrid& Grid, const TPolColumns& Columns, int Row, const QString& Name)
{
    return Grid.Cell(Row, Columns.ColumnIndex(Name)).trimmed();
}

const QString colTime = QStringLiteral("p2b");
const QString colSingleTime = QString::fromUtf8("čas");
const QString colVehicleId = QStringLiteral("id_vozidla");
const QString colLocality = QStringLiteral("p5a");

const QString msgChodWrite = QStringLiteral("Chyba zápisu záznamu CHODCI: ");
const QString msgVozWrite = QStringLiteral("Chyba zápisu záznamu VOZIDLA: ");
const QString msgNaslWrite = QString::fromUtf8("Chyba zápisu záznamu NÁSLEDKY: ");
const QString msgNoCoordinates = QString::fromUtf8("Nehoda %s nemá souřadnice ani není zařazena k úzlu či úseku");
const QString msgNotNumbered =
    QString::fromUtf8("Záznam %s nehody %s (%s) nedostal vlastní číslo a nebyl zapsán");
const QString msgObject = QStringLiteral("Objekt ");

// The largest number a detail record can carry.
constexpr int32_t cMaxDetailNumber = 255;

// The number after Written rows numbered from 1, as the table gives it: 0
// when the largest is taken.
uint8_t nextDetailNumber(int Written)
{
    return Written + 1 > cMaxDetailNumber ? 0 : uint8_t(Written + 1);
}

// The group of an accident's detail rows in a batch: the rows numbered one
// after another (an accident's pedestrians, the persons of its Vehicle).
int64_t detailGroup(int64_t Accident, uint8_t Vehicle)
{
    return Accident * (cMaxDetailNumber + 1) + Vehicle;
}

// The warning about a detail row that its table refused, naming its key.
QString detailWriteText(const TSouborPolRow& Row)
{
    if (const auto* c = std::get_if<TChodciNeh>(&Row))
        return msgChodWrite + c->Id + QLatin1Char('/') + QString::number(c->Id_Chod);
    if (const auto* v = std::get_if<TVozidloNeh>(&Row))
        return msgVozWrite + v->Id + QLatin1Char('/') + QString::number(v->ID_Vozidla);
    const TNasledkyNeh& n = std::get<TNasledkyNeh>(Row);
    return msgNaslWrite + n.Id + QLatin1Char('/') + QString::number(n.ID_Vozidla) + QLatin1Char('/') +
           QString::number(n.ID_Nasl);
}

} // namespace

QStringList TImportNehodyPol::SingleFileColumns()
{
    QStringList columns{colId, colDate, colSingleTime};
    for (const TAccidentItem& item : accidentItems)
        columns << QString::fromLatin1(item.Column);
    columns << QStringLiteral("p14") << QStringLiteral("p39");
    for (const TVehicleItem& item : vehicleItems)
        columns << QString::fromLatin1(item.Column);
    columns << QStringLiteral("p47") << QStringLiteral("p53") << QStringLiteral("x") << QStringLiteral("y");
    return columns;
}

void TImportNehodyPol::ImportAccidentRow(int Row, int Line, TPolDateForm DateForm)
{
    G.reset();
    // A full batch goes in before the row may take a number: an accident
    // refused in it leaves its number to the rows after it.
    if (FPending.size() >= size_t(TPolDetailBatch::Capacity))
        FlushAccidents();
    R = TNehodaPolRec();
    R.Id = FieldValue(Row, colId);
    if (R.Id.isEmpty()) {
        ProgressInfo(QString::number(Line) + MsgNoId);
        return;
    }
    const bool exists = !FTableWasEmpty && FDb->NehodaExists(R.Id);
    FRowExists = exists;
    if (exists && FSkip) {
        ++FCounts.Skipped;
        return;
    }
    THistoryRec stored;
    FNumberUsed = false;
    if (exists) {
        const TNehodaPolRec old = FDb->Nehoda(R.Id);
        R.Idt = old.Idt;
        stored = old.History;
    } else {
        // Accidents without a point object leave the file's free number as
        // it was: the table's free number keeps every new record apart.
        if (FNextNumber == 0) {
            const TGrfIdt idt = TGrfIdt::Make(1, AccidentLevel, 0, 0);
            FNextNumber = std::max(FActiveFile->FreeIdtNumber(idt), FDb->FreeIdtNumber());
        }
        R.Idt = TGrfIdt::Make(1, AccidentLevel, 0, FNextNumber);
    }
    // The next new accident gets the number after this one's once this one
    // is written, the same number otherwise.
    const auto numbered = qScopeGuard([this, exists] {
        if (!exists && FNumberUsed && FNextNumber > 0)
            ++FNextNumber;
    });
    ReadItems(Row, DateForm);

    if (FSingleFile) {
        const TMapCoordF p(std::fabs(ParseFloat(FieldValue(Row, QStringLiteral("y")))),
                           std::fabs(ParseFloat(FieldValue(Row, QStringLiteral("x")))));
        if (!PolNoPoint(p)) {
            // An accident outside the territory is neither written nor counted.
            if (!FUzemi && !InTerritory(p))
                return;
            PlaceAccident(p, true);
        }
        WriteAccident(exists, stored);
        return;
    }

    const TMapCoordF p = PolDetailPoint([&](const char* c) { return FieldValue(Row, QString::fromLatin1(c)); },
                                        [&](const char* c) { return FColumns.Has(QString::fromLatin1(c)); });
    // The details go first, whether the accident itself is written or not.
    ++FDetailGroup;
    if (FDetail[spChodci])
        ImportChodci();
    if (FDetail[spNasledky])
        ImportNasledky();
    if (FDetail[spVozidla])
        ImportVozidla();
    bool write = true;
    if (PolNoPoint(p)) {
        if (R.Red1 == 0 && R.Red2 == 0)
            ProgressInfo(Format(msgNoCoordinates, {R.Id}));
    } else if (FUzemi || InTerritory(p)) {
        PlaceAccident(p, false);
    } else {
        write = false;
    }
    ApplyLocalityRule(R, FColumns.Has(colLocality), ParseInt16(FieldValue(Row, colLocality)));
    if (write && !WriteAccident(exists, stored))
        // A record that is not there keeps no details either.
        DropDetails(R.Id);
}

void TImportNehodyPol::ReadItems(int Row, TPolDateForm DateForm)
{
    const auto value = [&](const QString& Name) { return FieldValue(Row, Name); };
    // The check pass refused every date that is no date.
    R.Cas = ParsePolDate(value(colDate), DateForm).value_or(0);
    if (FSingleFile) {
        R.Cas = SingleFileTime(R.Cas, value(colSingleTime));
    } else {
        ParseTime(value(colTime), R.Cas, R.CasPresnost);
        R.KodObce = ParseInt(value(QStringLiteral("p5b")));
    }
    // The items' columns are looked up once per run, not on every row.
    if (FItemColumns.empty())
        for (const TAccidentItem& item : accidentItems)
            FItemColumns.push_back(FColumns.ColumnIndex(QString::fromLatin1(item.Column)));
    for (size_t k = 0; k < std::size(accidentItems); ++k) {
        const int column = FItemColumns[k];
        // A missing column goes the way that warns about it.
        R.*accidentItems[k].Field = ParseInt16(column >= 0 ? FData.Cell(Row, column).trimmed()
                                                           : value(QString::fromLatin1(accidentItems[k].Column)));
    }
    R.CelkovaSkoda = ParseHundredths(value(QStringLiteral("p14")));
    R.DruhKrizKomunikace = ParseInt16(value(QStringLiteral("p39")));
    if (FSingleFile) {
        readVehicle(R.Vozidlo, value);
        return;
    }
    R.CisloKomunikace = ParseInt16(value(QStringLiteral("p37")));
    R.KilometrNehody = float(ParseFloat(value(QStringLiteral("p38"))));
    R.Red1 = ParseInt(value(QStringLiteral("p40")));
    R.Red2 = ParseInt(value(QStringLiteral("p41")));
    ApplyNodeRule(R);
}

bool TImportNehodyPol::InTerritory(const TMapCoordF& P) const
{
    return CoordInRect(P, FWorkingRect);
}

void TImportNehodyPol::PlaceAccident(const TMapCoordF& P, bool Single)
{
    const ILayerGRFPtr layer = GrfLayer();
    auto point = NewMapObject<TObjPoint>();
    point->SetLayerType(ltGrf);
    point->SetIdt(R.Idt);
    point->SetOrigin(P);
    point->SetTable(FPointTable);
    G = point;

    if (Single)
        FindSingleLocalisation(R, P, *FActiveFile);
    else
        FindLocalisation(R, P, *FActiveFile, FLocDist);
    LocateInLayers(R, G);
    R.GrfObj = true;
    if (!Single && R.Cadaster == 0)
        R.Lokalita = 2;

    if (Single) {
        G->SetLabelText(0, R.Id);
        G->SetStyle(0, QString::number(R.Idt.Level) + QLatin1Char('\\') + QString::number(R.DruhNehody) +
                           QLatin1Char('\\') + QString::number(R.Charakter) + QLatin1Char('\\') +
                           QString::number(R.DruhSrazky));
    } else {
        const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
        TidaRecordBuffer buffer(FDb->GetDataSource());
        if (app && WriteRow(FNehodaFields, R, buffer.Data())) {
            G->SetLabelText(0, app->LabelFromDb(R.Idt, 0, buffer.Data()));
            G->SetStyle(0, app->StyleFromDb(R.Idt, 0, buffer.Data()));
        }
        G->SetAppData(QStringLiteral("Id_Nehody"), R.Id);
    }

    // A new accident's number is above every number of the file: its point
    // waits with its record (WriteAccident). The file is looked up only for
    // a stored accident, after the accidents held went in.
    if (!FRowExists) {
        ++FCounts.NewObjects;
        FNumberUsed = true;
        return;
    }
    FlushAccidents();
    const bool replace = FActiveFile->ObjectExists(R.Idt);
    if (replace)
        ++FCounts.OverwrittenObjects;
    else
        ++FCounts.NewObjects;
    if (replace ? FActiveFile->ObjectReplace(G, true) : FActiveFile->ObjectInsert(G, true)) {
        FNumberUsed = true;
        return;
    }
    PointWriteFailed(G, replace ? msgNoRecordRewrite : msgNoRecordWrite);
}

void TImportNehodyPol::PointWriteFailed(const IGrfObjectPtr& Point, const QString& Text)
{
    const TIdaError error = FActiveFile->GetLastError();
    if (IsStoreFailure(error.DbResult))
        throw EMsg(MsgStoreFailed, {FActiveFile->GetTableName(), FActiveFile->GetLastErrorStr()});
    const ILayerGRFPtr layer = GrfLayer();
    const QString name = layer ? layer->ObjectName(*Point) : GrfIdtToStr(Point->GetIdt());
    ProgressWarning(msgObject + name + Text);
}

void TImportNehodyPol::FlushAccidents()
{
    if (FPending.empty())
        return;
    std::vector<TPendingAccident> held = std::exchange(FPending, {});
    FPending.reserve(size_t(TPolDetailBatch::Capacity));
    const int count = int(held.size());
    bool together = false;
    {
        TidaRecordArray rows(FDb->GetDataSource(), count);
        bool formed = true;
        for (int k = 0; k < count && formed; ++k)
            formed = WriteRow(FNehodaFields, held[size_t(k)].Rec, rows.At(k));
        together = formed && FDb->InsertMany(rows.Data(), count);
        if (formed && !together && IsStoreFailure(FDb->GetLastError().DbResult))
            throw EMsg(MsgStoreFailed, {FDb->GetTableName(), FDb->GetLastErrorStr()});
    }
    if (together) {
        FWritten += count;
        QList<IMapObjectPtr> points;
        for (const TPendingAccident& a : held)
            if (a.Point)
                points << a.Point;
        if (points.isEmpty() || FActiveFile->ObjectsInsert(points, true))
            return;
        // Refused together: each goes in alone, as it would have.
        for (const TPendingAccident& a : held)
            if (a.Point && !FActiveFile->ObjectInsert(a.Point, true))
                PointWriteFailed(a.Point, msgNoRecordWrite);
        return;
    }
    // The held accidents were numbered one after another, each as if it
    // went in.
    int32_t number = held.front().Rec.Idt.Number;
    for (TPendingAccident& a : held) {
        a.Rec.Idt.Number = number;
        bool placed = false;
        if (a.Point) {
            a.Point->SetIdt(a.Rec.Idt);
            placed = FActiveFile->ObjectInsert(a.Point, true);
            if (!placed)
                PointWriteFailed(a.Point, msgNoRecordWrite);
        }
        TidaRecordBuffer buffer(FDb->GetDataSource());
        const bool written = WriteRow(FNehodaFields, a.Rec, buffer.Data()) && FDb->Insert(buffer.Data());
        if (written) {
            ++FWritten;
        } else {
            AccidentWriteFailed(a.Rec, false);
            DropDetails(a.Rec.Id);
        }
        if (placed || written)
            ++number;
    }
    if (FNextNumber > 0)
        FNextNumber = number;
}

void TImportNehodyPol::AccidentWriteFailed(const TNehodaPolRec& Rec, bool Existed)
{
    const TIdaError error = FDb->GetLastError();
    if (IsStoreFailure(error.DbResult))
        throw EMsg(MsgStoreFailed, {FDb->GetTableName(), FDb->GetLastErrorStr()});
    FFailures.Add(FDb->GetLastErrorStr());
    ProgressWarning(QStringLiteral("Záznam ") + GrfIdtToStr(Rec.Idt) + (Existed ? msgNoRecordRewrite : msgNoRecordWrite));
}

void TImportNehodyPol::DropDetails(const QString& Id)
{
    for (const tSouboryPol kind : {spVozidla, spNasledky, spChodci})
        if (FDetail[kind]) {
            FlushDetail(kind);
            FDetail[kind]->DeleteDN(kind, Id);
        }
}

// ---------------------------------------------------------------- details

void TImportNehodyPol::ReplaceOldDetails(tSouboryPol Kind)
{
    // Every row of a table that began empty is one this run wrote after
    // it came here first for the accident.
    if (FClearDb || FDetailWasEmpty[size_t(Kind)])
        return;
    const QString key = R.Id.toCaseFolded();
    if (FDelDN[Kind].contains(key))
        return;
    FDetail[Kind]->DeleteDN(Kind, R.Id);
    FDelDN[Kind].insert(key);
}

void TImportNehodyPol::DetailWriteFailed(const INehodaPolPtr& Table, const QString& Text)
{
    const TIdaError error = Table->GetLastError();
    if (IsStoreFailure(error.DbResult))
        throw EMsg(MsgStoreFailed, {Table->GetTableName(), Table->GetLastErrorStr()});
    ProgressWarning(Text);
}

void TImportNehodyPol::DetailNotNumbered(const QString& Kind, const TPolGrid& Grid, int Row)
{
    ProgressWarning(Format(msgNotNumbered, {Kind, R.Id, Grid.Where(Row)}));
}

void TImportNehodyPol::AddDetail(tSouboryPol Kind, TSouborPolRow&& Row, int64_t Group,
                                 const TPolDetailBatch::TRefused& Refused)
{
    TPolDetailBatch& batch = FBatch[Kind];
    batch.Add(std::move(Row), Group);
    if (batch.Full())
        FlushDetail(Kind, Refused);
}

void TImportNehodyPol::FlushDetail(tSouboryPol Kind, const TPolDetailBatch::TRefused& Refused)
{
    TPolDetailBatch& batch = FBatch[Kind];
    const INehodaPolPtr& table = FDetail[Kind];
    if (!table || batch.Empty())
        return;
    const bool written = batch.Flush([&](const TSouborPolRow& Row, int64_t Group) {
        DetailWriteFailed(table, detailWriteText(Row));
        if (Refused)
            Refused(Row, Group);
    });
    if (!written)
        throw EMsg(MsgStoreFailed, {table->GetTableName(), table->GetLastErrorStr()});
}

void TImportNehodyPol::FlushDetails()
{
    for (const tSouboryPol kind : {spChodci, spNasledky, spVozidla})
        FlushDetail(kind);
}

void TImportNehodyPol::ImportChodci()
{
    const INehodaPolPtr& table = FDetail[spChodci];
    // In a table that began empty the accident's rows are those written
    // here: its next number is counted, not looked up.
    const bool fresh = FDetailWasEmpty[spChodci];
    const int64_t group = detailGroup(FDetailGroup, 0);
    int written = 0;
    // A row of the accident that its batch could not write leaves its
    // number to the next one.
    const TPolDetailBatch::TRefused refused = [&](const TSouborPolRow&, int64_t Group) {
        if (Group == group)
            --written;
    };
    for (const int row : FChodIndex.FindDetailRows(R.Id)) {
        TChodciNeh c;
        c.Id = R.Id;
        ReplaceOldDetails(spChodci);
        // The last number is given only once the rows waiting are known written.
        if (fresh && nextDetailNumber(written) == 0)
            FlushDetail(spChodci, refused);
        c.Id_Chod = fresh ? nextDetailNumber(written) : table->GetFreeId(spChodci, R.Id, 0);
        if (c.Id_Chod == 0) {
            DetailNotNumbered(QStringLiteral("CHODCI"), FDataChod, row);
            continue;
        }
        const auto value = [&](const QString& Name) { return detailValue(FDataChod, FChodColumns, row, Name); };
        c.KategorieChod = ParseInt16(value(QStringLiteral("p29")));
        c.StavChodce = ParseInt16(value(QStringLiteral("p30")));
        c.ChovaniChodce = ParseInt16(value(QStringLiteral("p31")));
        c.SituaceNeh = ParseInt16(value(QStringLiteral("p32")));
        readPerson(c.Osoba, value, QStringLiteral("p33"));
        if (fresh) {
            ++written;
            AddDetail(spChodci, std::move(c), group, refused);
        } else if (table->WriteRec(c)) {
            ++written;
        } else {
            DetailWriteFailed(table, detailWriteText(c));
        }
    }
}

void TImportNehodyPol::ImportVozidla()
{
    const INehodaPolPtr& table = FDetail[spVozidla];
    // In a table that began empty a vehicle is there only when this
    // accident wrote its number before ("1" and "01" are the same vehicle).
    const bool fresh = FDetailWasEmpty[spVozidla];
    const int64_t group = detailGroup(FDetailGroup, 0);
    std::bitset<cMaxDetailNumber + 1> written;
    const TPolDetailBatch::TRefused refused = [&](const TSouborPolRow& Row, int64_t Group) {
        if (Group == group)
            written.reset(std::get<TVozidloNeh>(Row).ID_Vozidla);
    };
    for (const int row : FVozIndex.FindDetailRows(R.Id)) {
        TVozidloNeh v;
        v.Id = R.Id;
        ReplaceOldDetails(spVozidla);
        const auto value = [&](const QString& Name) { return detailValue(FDataVoz, FVozColumns, row, Name); };
        const int32_t number = ParseInt(value(colVehicleId));
        if (number == 0)
            continue;
        if (number < 0 || number > cMaxDetailNumber) {
            DetailNotNumbered(QStringLiteral("VOZIDLA"), FDataVoz, row);
            continue;
        }
        v.ID_Vozidla = uint8_t(number);
        readVehicle(v.DataVozidlo, value);
        // A vehicle given again is written over the one its batch holds,
        // which goes in first.
        if (fresh && written.test(v.ID_Vozidla))
            FlushDetail(spVozidla, refused);
        if (fresh && !written.test(v.ID_Vozidla)) {
            written.set(v.ID_Vozidla);
            AddDetail(spVozidla, std::move(v), group, refused);
        } else if (table->WriteRec(v)) {
            written.set(v.ID_Vozidla);
        } else {
            DetailWriteFailed(table, detailWriteText(v));
        }
    }
}

void TImportNehodyPol::ImportNasledky()
{
    const INehodaPolPtr& table = FDetail[spNasledky];
    // Counted by vehicle as the pedestrians are.
    const bool fresh = FDetailWasEmpty[spNasledky];
    std::array<int, cMaxDetailNumber + 1> written{};
    const TPolDetailBatch::TRefused refused = [&](const TSouborPolRow& Row, int64_t Group) {
        const uint8_t vehicle = std::get<TNasledkyNeh>(Row).ID_Vozidla;
        if (Group == detailGroup(FDetailGroup, vehicle))
            --written[vehicle];
    };
    for (const int row : FNaslIndex.FindDetailRows(R.Id)) {
        TNasledkyNeh n;
        const auto value = [&](const QString& Name) { return detailValue(FDataNasl, FNaslColumns, row, Name); };
        const int32_t vehicle = ParseInt(value(colVehicleId));
        if (vehicle == 0)
            continue;
        if (vehicle < 0 || vehicle > cMaxDetailNumber) {
            DetailNotNumbered(QString::fromUtf8("NÁSLEDKY"), FDataNasl, row);
            continue;
        }
        n.ID_Vozidla = uint8_t(vehicle);
        n.Id = R.Id;
        ReplaceOldDetails(spNasledky);
        if (fresh && nextDetailNumber(written[n.ID_Vozidla]) == 0)
            FlushDetail(spNasledky, refused);
        n.ID_Nasl = fresh ? nextDetailNumber(written[n.ID_Vozidla]) : table->GetFreeId(spNasledky, R.Id, n.ID_Vozidla);
        if (n.ID_Nasl == 0) {
            DetailNotNumbered(QString::fromUtf8("NÁSLEDKY"), FDataNasl, row);
            continue;
        }
        n.OznacOsoby = ParseInt16(value(QStringLiteral("p59a")));
        n.BlizsiOznacOsoby = ParseInt16(value(QStringLiteral("p59b")));
        readPerson(n.Osoba, value, QStringLiteral("p59"));
        if (fresh) {
            ++written[n.ID_Vozidla];
            const int64_t group = detailGroup(FDetailGroup, n.ID_Vozidla);
            AddDetail(spNasledky, std::move(n), group, refused);
        } else if (table->WriteRec(n)) {
            ++written[n.ID_Vozidla];
        } else {
            DetailWriteFailed(table, detailWriteText(n));
        }
    }
}

bool TImportNehodyPol::WriteAccident(bool Existed, const THistoryRec& Stored)
{
    R.History.UpdateTime = FServerTime;
    R.History.UpdateUser = FUser;
    if (Existed) {
        R.History.CreationTime = Stored.CreationTime;
        R.History.CreationUser = Stored.CreationUser;
        ++FCounts.Overwritten;
    } else {
        R.History.CreationTime = FServerTime;
        R.History.CreationUser = FUser;
        ++FCounts.NewRecords;
    }
    // A new accident's number is above every number of the table and the
    // file: it waits with its point and goes in with the accidents held.
    if (!Existed) {
        FPending.push_back({R, G});
        FNumberUsed = true;
        return true;
    }
    // A stored one goes in after those held, so that the warnings keep the
    // order of the rows.
    FlushAccidents();
    TidaRecordBuffer buffer(FDb->GetDataSource());
    if (WriteRow(FNehodaFields, R, buffer.Data()) && FDb->Write(buffer.Data())) {
        FNumberUsed = true;
        ++FWritten;
        return true;
    }
    AccidentWriteFailed(R, true);
    return false;
}

// ---------------------------------------------------------------- registration

void RegisterImportNehodyPol()
{
    TImportNehodyPolDlg::Register();
    RegisterClassCreator(TImportNehodyPol::ClassName, [](QVariantMap& Params) {
        // Whoever asks by the class name needs the right the menu asks for.
        const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
        const std::shared_ptr<IRightsMgr> rights = admin ? admin->Rights() : nullptr;
        if (!rights || !rights->HasRight(TImportNehodyPol::RightName)) {
            MessageWarning(TImportNehodyPol::MsgNoRight);
            return false;
        }
        auto controller = std::make_shared<TImportNehodyPol>(ltGrf);
        controller->SetSourceFileName(Params.value(QStringLiteral("SourceFileName")).toString());
        controller->SetChodciFile(Params.value(QStringLiteral("ChodFile")).toString());
        controller->SetVozidlaFile(Params.value(QStringLiteral("VozFile")).toString());
        controller->SetNasledkyFile(Params.value(QStringLiteral("NaslFile")).toString());
        controller->SetSkip(Params.value(QStringLiteral("Skip")).toBool());
        controller->SetUzemi(Params.value(QStringLiteral("Uzemi")).toBool());
        controller->SetClearDb(Params.value(QStringLiteral("ClearDb")).toBool());
        controller->SetImpFormat(Params.value(QStringLiteral("ImpFormat"), int(ifCvs)).toInt() == ifXml ? ifXml : ifCvs);
        controller->PerformProcessing(pmProgress);
        return controller->Completed();
    });
}
