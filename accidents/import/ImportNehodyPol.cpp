#include "accidents/import/ImportNehodyPol.h"

#include "accidents/data/AppVariants.h"
#include "accidents/data/NehodaPolDefs.h"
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
#include "platform/engine/EngineTypes.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <algorithm>
#include <limits>

const QString TImportNehodyPol::ClassName = QStringLiteral("TImportNehodyPol");
const QString TImportNehodyPol::RightName = QStringLiteral("Tools\\Grf\\Import\\NehodyPol");
const QString TImportNehodyPol::MsgNoRight = QStringLiteral("Nemáte oprávnění importovat nehody z policejního prezidia!");
const QString TImportNehodyPol::MsgUnsupported = QStringLiteral("Nepodporovaný formát vstupního souboru !");
const QString TImportNehodyPol::MsgOpenSingle = QStringLiteral("Chyba při otevření souboru ");
const QString TImportNehodyPol::MsgOpenTable = QStringLiteral("Chyba otevření souboru: %s (%s)");
const QString TImportNehodyPol::ProgressCaption = QStringLiteral("Import dopravních darad");
const QString TImportNehodyPol::ProgressQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
const QString TImportNehodyPol::ClearCaption = QStringLiteral("Vyprazdňování databáze darad");
const QString TImportNehodyPol::ArchiveCaption = QStringLiteral("import z pol. prezidia");
const QString TImportNehodyPol::MsgInterrupted = QStringLiteral("Přerušeno uživatelem");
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

// Results of the store by which a write failed for a reason that is no
// refusal of the record: the store itself cannot go on with the run.
bool storeFailure(int32_t DbResult)
{
    switch (DbResult) {
    case nxeDiskFull:
    case nxeIoError:
    case nxeCorruptFile:
    case nxeReadOnly:
    case nxeTimeout:
    case nxeRecordLocked:
    case nxeTableLocked:
    case nxeNoTransaction:
    case nxeTransactionCorrupted:
    case nxeAborted:
        return true;
    default:
        return false;
    }
}

// Opens and closes the run's undo block when the archive service exists.
class TArchiveBlock
{
public:
    TArchiveBlock(const QString& Caption, const QStringList& Databases, uint32_t User, TDateTime Time)
        : FArchive(Map ? Map->GetArchive() : nullptr)
    {
        if (FArchive)
            FArchive->MemoryBegin(Caption, Databases, User, Time);
    }
    ~TArchiveBlock() { End(); }
    TArchiveBlock(const TArchiveBlock&) = delete;
    TArchiveBlock& operator=(const TArchiveBlock&) = delete;
    void End()
    {
        if (FArchive)
            FArchive->MemoryEnd();
        FArchive.reset();
    }

private:
    IArchiveMgrPtr FArchive;
};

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
    // A detail input that is not named leaves its grid empty.
    return loadInput(FSourceFileName, TPolInput::Accidents, FData, Read, Error) &&
           (FChodFile.isEmpty() || loadInput(FChodFile, TPolInput::Pedestrians, FDataChod, Read, Error)) &&
           (FVozFile.isEmpty() || loadInput(FVozFile, TPolInput::Vehicles, FDataVoz, Read, Error)) &&
           (FNaslFile.isEmpty() || loadInput(FNaslFile, TPolInput::Consequences, FDataNasl, Read, Error));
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
    const auto release = qScopeGuard([this] {
        FDetail = {};
        FDb.reset();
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
        MessageError(refused.Message);
        return;
    }
    FColumns = TPolColumns(FData.Header());
    FChodIndex = TPolDetailIndex(FDataChod);
    FVozIndex = TPolDetailIndex(FDataVoz);
    FNaslIndex = TPolDetailIndex(FDataNasl);

    const IGrfAppInterfacePtr app = layer->GetApp();
    FDb = app ? std::dynamic_pointer_cast<IDaradDbFile>(app->PrimaryActiveDatabase(AccidentLevel, true, true))
              : nullptr;
    if (!FDb)
        return;

    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    FServerTime = asc ? asc->ServerTime() : Now();
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    FUser = admin ? admin->ActiveUser() : 0;

    ProgressInit(pmProgress, std::max(FData.Count() - 1, 0), ProgressCaption, ProgressQuestion);
    TProgressDoneGuard done;
    QString failure;
    bool committed = false;
    try {
        TImportRun run(FActiveFile);
        ClearDbNeh();
        if (Road != TRoad::Single) {
            OpenDetailTables();
            for (QSet<QString>& s : FDelDN)
                s.clear();
        }
        {
            TArchiveBlock block(ArchiveCaption, {FActiveFile->GetDatabaseName()}, FUser, FServerTime);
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
        }
        // Close the tables before the commit, so that nothing of them is
        // written after it.
        FDetail = {};
        committed = run.Finish(FInterrupted ? lrAbort : lrOK);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& E) {
        failure = E.Message();
    }
    for (QSet<QString>& s : FDelDN)
        s.clear();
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
        if (!file || !file->Clear())
            throw EMsg(msgClearFailed, {table});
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

void TImportNehodyPol::ImportRows(bool FileLines, TPolDateForm DateForm)
{
    for (int row = 1; row < FData.Count(); ++row) {
        if (ProgressInterrupted()) {
            FInterrupted = true;
            break;
        }
        ImportAccidentRow(row, FileLines ? FData.Lines.value(row) : row + 1, DateForm);
        ProgressIncrement(1);
    }
}

void TImportNehodyPol::ImportCSVLines()
{
    ImportRows(true, TPolDateForm::Text);
}

void TImportNehodyPol::ImportGridRows()
{
    ImportRows(false, TPolDateForm::Text);
}

void TImportNehodyPol::ImportXMLRows()
{
    ImportRows(false, TPolDateForm::Xml);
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

void TImportNehodyPol::ImportAccidentRow(int Row, int Line, TPolDateForm DateForm)
{
    G.reset();
    R = TNehodaPolRec();
    R.Id = FieldValue(Row, colId);
    if (R.Id.isEmpty()) {
        ProgressInfo(QString::number(Line) + MsgNoId);
        return;
    }
    const bool exists = FDb->NehodaExists(R.Id);
    if (exists && FSkip) {
        ++FCounts.Skipped;
        return;
    }
    THistoryRec stored;
    if (exists) {
        const TNehodaPolRec old = FDb->Nehoda(R.Id);
        R.Idt = old.Idt;
        stored = old.History;
    } else {
        // Accidents without a point object leave the file's free number as
        // it was: the table's free number keeps every new record apart.
        const TGrfIdt idt = TGrfIdt::Make(1, AccidentLevel, 0, 0);
        const int32_t inFile = FActiveFile->FreeIdtNumber(idt);
        const int32_t inTable = FDb->FreeIdtNumber();
        R.Idt = TGrfIdt::Make(1, AccidentLevel, 0, std::max(inFile, inTable));
    }
    // The check pass refused every date that is no date.
    R.Cas = ParsePolDate(FieldValue(Row, colDate), DateForm).value_or(0);
    WriteAccident(exists, stored);
}

void TImportNehodyPol::WriteAccident(bool Existed, const THistoryRec& Stored)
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
    TidaRecordBuffer buffer(FDb->GetDataSource());
    if (WriteRow(tNehodaPolDef::Fields(), R, buffer.Data()) && FDb->Write(buffer.Data()))
        return;
    const TIdaError error = FDb->GetLastError();
    if (storeFailure(error.DbResult))
        throw EMsg(MsgStoreFailed, {FDb->GetTableName(), FDb->GetLastErrorStr()});
    ProgressWarning(QStringLiteral("Záznam ") + GrfIdtToStr(R.Idt) + (Existed ? msgNoRecordRewrite : msgNoRecordWrite));
}

// ---------------------------------------------------------------- registration

void RegisterImportNehodyPol()
{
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
