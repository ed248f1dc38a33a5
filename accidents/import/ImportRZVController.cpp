/*
 * Fetches accident archives from an FTP server and stores them in the active map database, either
 * as collision places with graphic objects or as accident descriptions. PerformProcessing_Internal
 * decides what to fetch, DownloadAndImport walks one list of archive names, and Actual_Internal
 * unpacks one archive and runs ImportCollisionPlaces or ImportDescriptions inside a write bracket.
 * Places go before descriptions, because a description records whether its place exists. What
 * belongs to one archive travels in a TArchiveRun, while FInter (user break), FCleared (target
 * already emptied) and FFailures (rejected rows) are members shared by the steps.
 */
#include "accidents/import/ImportRZVController.h"

#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RzvPackage.h"
#include "accidents/import/ImportArchiveBlock.h"
#include "accidents/import/ImportStoreFailure.h"
#include "accidents/import/PolLocalisation.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/StoredPassword.h"
#include "kernel/base/UserSettings.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/gui/ProgressService.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/GrfObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <limits>

const QString TImportRZVController::ClassName = QStringLiteral("TImportRZVController");
const QString TImportRZVController::FtpDir = QStringLiteral("nehody");
// The old place prefix "STRET" is also the beginning of "STRET2010_QVM", so a bare prefix test on
// it matches both forms. FileSessionType therefore looks for "2010" in the name instead.
const QString TImportRZVController::PrefixAcc = QStringLiteral("NEHODY2010_QVM");
const QString TImportRZVController::PrefixAccOld = QStringLiteral("NEHODY_QVM");
const QString TImportRZVController::PrefixCol = QStringLiteral("STRET2010_QVM");
const QString TImportRZVController::PrefixColOld = QStringLiteral("STRET");
const QString TImportRZVController::FFSessionName = QStringLiteral("FFSession");
// Name under which the unpacked folder is attached as a database. It is the same for each archive,
// so a leftover of an earlier run is deleted before the next one is created.
const QString TImportRZVController::ImportDbName = QStringLiteral("IMPNEH");
const QString TImportRZVController::LocalSession = QStringLiteral("local");

// Texts with %s or %d go through a formatter and need their arguments in the order of the
// placeholders. Those ending in an open parenthesis are completed by the code, which appends a
// value and the closing parenthesis.
const QString TImportRZVController::MsgNoNewData = QStringLiteral("Na internetu se nenachází novější data.");
const QString TImportRZVController::MsgAccNotNewer =
    QStringLiteral("Data <b>darad</b> na internetu nejsou novější.<br>Chcete přesto provést aktualizaci ?");
const QString TImportRZVController::MsgColNotNewer =
    QStringLiteral("Data <b>míst střetu</b> na internetu nejsou novější.<br>Chcete přesto provést aktualizaci ?");
const QString TImportRZVController::MsgConnect = QStringLiteral("Chyba spojení s FTP serverem !");
const QString TImportRZVController::MsgDownload = QStringLiteral("Chyba stažení dat !");
const QString TImportRZVController::MsgDownloadFile = QStringLiteral("Chyba stažení dat (%s) !");
const QString TImportRZVController::MsgFFSession = QStringLiteral("Chyba inicializace FF session !");
const QString TImportRZVController::MsgImportDb = QStringLiteral("Chyba vytvoření inmportní databáze !<br>(");
const QString TImportRZVController::MsgOpenImportTable = QStringLiteral("Chyba otevření importní tabulky ( %s ) !");
const QString TImportRZVController::MsgOpenColTable = QStringLiteral("Chyba otevření informační tabulky MS ( %s ) !");
const QString TImportRZVController::MsgOpenGrf = QStringLiteral("Chyba otevření gr. souboru ( %s ) !");
const QString TImportRZVController::MsgOpenGrfFF = QStringLiteral("Chyba otevření gr. souboru FF ( %s ) !");
const QString TImportRZVController::MsgClearGrf = QStringLiteral("Chyba při vyprazdňování grafických dat !");
const QString TImportRZVController::MsgRecordMS = QStringLiteral("chyba zápisu záznamu MS (");
const QString TImportRZVController::MsgPlacesWithoutObject =
    QStringLiteral("Přeskočeno míst střetu bez grafického objektu (druh 0): %d");
const QString TImportRZVController::MsgObject = QStringLiteral("chyba zápisu gr.objektu (");
const QString TImportRZVController::MsgUnpack = QStringLiteral("Archiv %s nelze rozbalit: %s");
const QString TImportRZVController::MsgStoreFailed =
    QStringLiteral("Zápis do databáze se nezdařil, archiv %s nebyl importován.<br>%s");
const QString TImportRZVController::MsgNoIdNeh = QStringLiteral("Popis na pozici %d nemá číslo nehody a byl přeskočen.");

// Factories for the FTP connection and the progress display. DownloadAndImport calls them anew for
// each list, so replacing them takes effect from the next list on.
std::function<IFTPMgrPtr()> TImportRZVController::MakeFtp = [] { return std::make_shared<tFTPMgr>(); };
std::function<IProgressPtr()> TImportRZVController::MakeProgress = [] { return CreateProgress(); };

namespace {

// Keys of the stored configuration. LoadConfiguration and SaveConfiguration share them; renaming
// one makes existing configurations fall back to the default for that value.
const QString keyTimeOut = QStringLiteral("TimeOut");
const QString keyPasiv = QStringLiteral("Pasiv");
const QString keyProxy = QStringLiteral("Proxy");
const QString keyProxyServer = QStringLiteral("ProxyServer");
const QString keyProxyPort = QStringLiteral("ProxyPort");
const QString keyClearDestFile = QStringLiteral("ClearDestFile");
const QString keyLastActAcc = QStringLiteral("LastActAcc");
const QString keyLastActCol = QStringLiteral("LastActCol");

const QString stepCaption = QStringLiteral("Průběh operace");
const QString stepConnect = QStringLiteral("připojení k FTP serveru");
const QString stepDownload = QStringLiteral("stahování dat z internetu");
const QString stepUnpack = QStringLiteral("dekomprese souborů");
const QString stepClear = QStringLiteral("vyprazdňování dat");
const QString stepDescriptions = QStringLiteral("Probíhá čtení dat darad");
const QString stepPlaces = QStringLiteral("Probíhá čtení míst střetu");
const QString archiveDescriptions = QStringLiteral("Import popisu darad");
const QString archivePlaces = QStringLiteral("Import míst střetu");
const QString whatGrf = QStringLiteral("Grafický soubor");
const QString whatDescriptions = QStringLiteral("Soubor popisu darad");
const QString msgDescriptionWrite = QStringLiteral("chyba zápisu popisu (");

// Settings group and cipher table of the account. Reading and writing must use the same table,
// otherwise a stored password no longer deciphers.
const QString accountGroup = QStringLiteral("RzvFtp");
const QString accountCipherTable = QStringLiteral("RzvFtp");

// Table and graphic file names inside an archive. The session type found from the archive's name
// chooses between the new and the old set.
const QString tablePopNew = QStringLiteral("NEHODY_PopRzv");
const QString tablePopOld = QStringLiteral("NEHODY_QVM");
const QString tableColNew = QStringLiteral("NEHODY_NehRzv");
const QString tableColOld = QStringLiteral("STRETDN");
const QString grfNew = QStringLiteral("NEHODY");
const QString grfOld = QStringLiteral("NEHODYDATA");
const QString ffDriver = QStringLiteral("ida_ff3_single.dll");

// Recognises the mark that DownloadAndImport puts before the name of an imported archive on the
// server, so that an archive imported again does not collect a second underscore.
bool startsWithUnderscore(const QString& Name)
{
    return Name.startsWith(QLatin1Char('_'));
}

// One row of an import table, its columns found by name without regard to
// case; a column the table lacks reads as null.
class TRow
{
public:
    // The record buffer is laid out from the table, so the table must be open and not null when
    // the row is made. Declaring FTable before FRec also keeps the table alive until the buffer is
    // gone.
    explicit TRow(const IidaTablePtr& Table) : FTable(Table), FRec(Table) {}
    // Loads the record the table currently stands on; the accessors below return values of this
    // last read. Call it after First or Next and before asking for a column.
    bool Read() { return FTable->RecordRead(FRec.Data(), true); }
    bool Has(const QString& Column) const { return FTable->FieldIndex(Column) >= 0; }
    QVariant Value(const QString& Column) const
    {
        const int i = FTable->FieldIndex(Column);
        return i < 0 ? QVariant() : FTable->GetValue(FRec.Data(), i);
    }
    // Missing column and null value both give an empty string, so the import loops need no test
    // for columns that some archives lack.
    QString Text(const QString& Column) const
    {
        const QVariant v = Value(Column);
        return v.isValid() && !v.isNull() ? v.toString() : QString();
    }
    // Missing column and null value both give 0. A place without a Kind column thus gets kind 0
    // and is counted as having no graphic object.
    double Number(const QString& Column) const
    {
        const QVariant v = Value(Column);
        return v.isValid() && !v.isNull() ? v.toDouble() : 0;
    }

private:
    IidaTablePtr FTable;
    // Mutable because the const accessors hand its data pointer to GetValue.
    mutable TidaRecordBuffer FRec;
};

} // namespace

// ---------------------------------------------------------------- the account

TRzvFtpAccount ReadRzvFtpAccount()
{
    const std::unique_ptr<QSettings> s = OpenUserSettings();
    TRzvFtpAccount a;
    s->beginGroup(accountGroup);
    a.Host = s->value(QStringLiteral("Host")).toString();
    a.Port = s->value(QStringLiteral("Port"), 0).toInt();
    a.User = s->value(QStringLiteral("User")).toString();
    // The user name takes part in deciphering, so it must have been read before this line. A user
    // name changed in the settings alone would no longer match the stored password.
    a.Password = DecipherStoredPassword(accountCipherTable, a.User, s->value(QStringLiteral("Password")).toString());
    s->endGroup();
    return a;
}

void WriteRzvFtpAccount(const TRzvFtpAccount& Account)
{
    const std::unique_ptr<QSettings> s = OpenUserSettings();
    s->beginGroup(accountGroup);
    s->setValue(QStringLiteral("Host"), Account.Host);
    // A port of 0 or less is stored as no key at all, and reading then returns the default 0.
    // Removing the key also clears a port left by an earlier account.
    if (Account.Port > 0)
        s->setValue(QStringLiteral("Port"), Account.Port);
    else
        s->remove(QStringLiteral("Port"));
    s->setValue(QStringLiteral("User"), Account.User);
    // Enciphered with the same table and user name that ReadRzvFtpAccount passes back, so both
    // values have to be written together.
    s->setValue(QStringLiteral("Password"), EncipherStoredPassword(accountCipherTable, Account.User, Account.Password));
    s->endGroup();
}

// ---------------------------------------------------------------- the state of one archive

struct TImportRZVController::TArchiveRun
{
    QString FileName;
    TidaSessionType SessionType = stNexus4;
    // Session holding the import database: the local one for newer archives, or the one found by
    // InitFFSession for older ones. Cleanup needs it to find the database again.
    QString SessionName;
    QString Folder;
    // Tells the cleanup that the import database exists and has to be closed and deleted.
    bool DbCreated = false;
    ILayerGRFPtr Layer;
    IGrfFilePtr Active;
    // Target table of places. It is required for a place import but optional for descriptions,
    // where null means that no place is known.
    INehodaRZVPtr Col;
    INehodaPopisPtr Pop;
    // Table and graphic file read from the import database. Both must be released before that
    // database is closed and its folder removed.
    IidaTablePtr Source;
    IGrfFilePtr SourceGrf;
    // User and time are taken once per archive, so all its rows and its archive block carry the
    // same stamp.
    uint32_t User = 0;
    TDateTime Time = 0;
};

// ---------------------------------------------------------------- the controller

TImportRZVController::TImportRZVController(TLayerType aLayerType) : TImportController(aLayerType) {}

TImportRZVController::~TImportRZVController() = default;

// Without a storage the current values stay as they are. The section name is derived exactly as in
// SaveConfiguration, so the two must change together.
void TImportRZVController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    FTimeOut = Cfg->ReadCardinal(section, keyTimeOut, 5000);
    FPasiv = Cfg->ReadBoolean(section, keyPasiv, true);
    FProxy = Cfg->ReadBoolean(section, keyProxy, false);
    FProxyServer = Cfg->ReadString(section, keyProxyServer, QString());
    FProxyPort = Cfg->ReadCardinal(section, keyProxyPort, 0);
    // The default is the present value, so a configuration without this key keeps what was set
    // before loading. The other settings fall back to fixed defaults.
    FClearDestFile = Cfg->ReadBoolean(section, keyClearDestFile, FClearDestFile);
    // A date of 0 means that nothing was imported yet. No positive archive date is then less than
    // or equal to it, so the first import starts without the question about data that is not
    // newer.
    FLastActAcc = Cfg->ReadDateTime(section, keyLastActAcc, 0);
    FLastActCol = Cfg->ReadDateTime(section, keyLastActCol, 0);
}

void TImportRZVController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    Cfg->Write(section, keyTimeOut, QVariant::fromValue(FTimeOut));
    Cfg->WriteBoolean(section, keyPasiv, FPasiv);
    Cfg->WriteBoolean(section, keyProxy, FProxy);
    Cfg->WriteString(section, keyProxyServer, FProxyServer);
    Cfg->Write(section, keyProxyPort, QVariant::fromValue(FProxyPort));
    Cfg->WriteBoolean(section, keyClearDestFile, FClearDestFile);
    Cfg->WriteDateTime(section, keyLastActAcc, FLastActAcc);
    Cfg->WriteDateTime(section, keyLastActCol, FLastActCol);
}

void TImportRZVController::FillFtpParam(tFtpParam& Param) const
{
    FillFtpParam(Param, FProxy, FProxyServer, int(FProxyPort), FPasiv);
}

// Starts from a fresh parameter block, so nothing of an earlier connection remains, and reads the
// account from the user settings on each call. An account changed meanwhile is used from the next
// connection on.
void TImportRZVController::FillFtpParam(tFtpParam& Param, bool Proxy, const QString& ProxyServer, int ProxyPort,
                                        bool Passive)
{
    Param = tFtpParam();
    const TRzvFtpAccount account = ReadRzvFtpAccount();
    Param.Host = account.Host;
    Param.Port = account.Port;
    Param.User = account.User;
    Param.Password = account.Password;
    // With the proxy off its host and port are blanked even if configured: server "p" and port
    // 8080 become an empty host and 0, while the configuration itself keeps them.
    Param.ProxyPort = Proxy ? ProxyPort : 0;
    Param.ProxyHost = Proxy ? ProxyServer : QString();
    // A proxy of the administration's network is an HTTP proxy: the
    // connection goes through it as a tunnel.
    Param.ProxyType = Proxy ? fpcmHttpProxyWithFtp : fpcmNone;
    Param.PassivMode = Passive;
}

// The search starts at the second character. "NEHODY2010_QVM" has "2010" at index 6 and gives
// stNexus4, and so does the same name with a leading underscore, at index 7. "NEHODY_QVM" gives -1
// and so stFF1; a name that merely begins with "2010" gives stFF1 too.
TidaSessionType TImportRZVController::FileSessionType(const QString& Name)
{
    return Name.indexOf(QStringLiteral("2010"), 1) >= 1 ? stNexus4 : stFF1;
}

// One newer name is enough for stNexus4; an empty list gives stFF1.
TidaSessionType TImportRZVController::ListSessionType(const QStringList& Names)
{
    for (const QString& n : Names)
        if (FileSessionType(n) == stNexus4)
            return stNexus4;
    return stFF1;
}

// The name is appended to the local temporary directory, so separators and ".." are refused
// because they could lead out of it. The test is deliberately coarse: "a..b" is refused as well.
bool TImportRZVController::SafeRemoteName(const QString& Name)
{
    return !Name.isEmpty() && !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\')) &&
           !Name.contains(QStringLiteral(".."));
}

bool TImportRZVController::InitFFSession()
{
    // Only an archive of the older form is read in that engine's session;
    // an empty list needs none.
    bool older = false;
    // Both lists are examined, even if the user agreed to import just one of them.
    for (const QStringList* list : {&FAccInt, &FColInt})
        for (const QString& name : *list)
            older = older || FileSessionType(name) == stFF1;
    if (!older)
        return true;
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    bool ok = false;
    if (ida) {
        // An existing session of this engine is reused under its own name, which is why
        // CreateImportDatabase takes FFFSesName and not the constant. A new session is registered
        // only if none is found.
        FFFSesName = ida->SessionFindByType(stFF1);
        if (!FFFSesName.isEmpty()) {
            ok = ida->SessionOpen(FFFSesName) != nullptr;
        } else {
            FFFSesName = FFSessionName;
            TidaSessionConfig cfg;
            cfg.Name = FFSessionName;
            cfg.DBType = stFF1;
            cfg.ConnType = ctLocalServer;
            cfg.DriverDll = ffDriver;
            cfg.AutoStart = true;
            ok = ida->SessionAdd(cfg);
        }
    }
    if (!ok)
        MessageError(MsgFFSession);
    return ok;
}

// Decides separately for places and descriptions, prepares the older engine's session if needed
// and runs the chosen lists. Without data on either side it reports that and leaves FCompleted
// untouched.
void TImportRZVController::PerformProcessing_Internal()
{
    if (DAcc == 0 && DCol == 0) {
        MessageInfo(MsgNoNewData);
        return;
    }
    // A date of 0 means no data and a date up to the last import asks the user. With a last import
    // of 45000, an archive date of 44990 or 45000 asks and 45001 goes ahead at once. The places
    // below follow the same rule.
    if (DAcc > 0 && DAcc <= FLastActAcc)
        FActAcc = MessageQuestion(MsgAccNotNewer);
    else
        FActAcc = DAcc != 0;
    if (DCol > 0 && DCol <= FLastActCol)
        FActCol = MessageQuestion(MsgColNotNewer);
    else
        FActCol = DCol != 0;
    // Done before any download, so a missing engine costs no transfer. If the user declined
    // everything, no session is needed and the run ends as completed.
    if ((FActCol || FActAcc) && !InitFFSession()) {
        FCompleted = false;
        return;
    }
    FInter = false;
    bool all = true;
    // Places come first: ImportDescriptions looks up each accident number among the stored places
    // to set GrfObj. In the reverse order descriptions would be marked as having no object
    // although their place arrives in the same run.
    if (FActCol) {
        if (DownloadAndImport(FColInt, true))
            FLastActCol = Date();
        else
            all = false;
    }
    // A break during the places also cancels the descriptions.
    if (FActAcc && !FInter) {
        if (DownloadAndImport(FAccInt, false))
            FLastActAcc = Date();
        else
            all = false;
    }
    FCompleted = all && !FInter;
}

// Imports the named archives over one connection. One that fails does not stop the rest, but makes
// the result false; a user break ends the list after the current archive.
bool TImportRZVController::DownloadAndImport(const QStringList& Names, bool IsCol)
{
    FProg = MakeProgress();
    // Runs on each return and also when an exception leaves the loop. FTP may still be null at
    // that point, hence the tests.
    const auto release = qScopeGuard([this] {
        if (FProg)
            FProg->Terminate();
        if (FTP)
            FTP->Disconnect();
        FTP.reset();
        FProg.reset();
    });
    FProg->Execute(stepCaption, stepConnect, false);
    FTP = MakeFtp();
    tFtpParam param;
    FillFtpParam(param);
    FTP->SetParam(param);
    if (!FTP->Connect(int(FTimeOut))) {
        MessageError(MsgConnect);
        return false;
    }
    if (!FTP->ChangeDir(FtpDir)) {
        MessageError(MsgDownload);
        return false;
    }
    // Reset per list and not per archive: with two archives the first empties the target and the
    // second adds to it. Resetting it inside the loop would make each archive wipe out the one
    // before.
    FCleared = false;
    bool result = true;
    const QString temp = GetAppTempDir();
    for (const QString& name : Names) {
        if (!SafeRemoteName(name)) {
            result = false;
            continue;
        }
        FProg->Terminate();
        FProg->Execute(stepCaption, stepDownload, false);
        if (!FTP->Get(name, temp)) {
            MessageErrorFmt(MsgDownloadFile, {name});
            // A broken transfer can leave part of the file behind. It is removed here because
            // Actual_Internal, which otherwise deletes the download, is not reached.
            QFile::remove(temp + name);
            result = false;
            continue;
        }
        // An archive that the user interrupted is only partly imported: it
        // keeps its name and the date stays, so that the next run offers it
        // again (its places already imported are then passed over).
        if (Actual_Internal(name, IsCol) && !FInter) {
            if (!startsWithUnderscore(name))
                FTP->Rename(name, QStringLiteral("_") + name);
        } else {
            result = false;
        }
        if (FInter)
            break;
    }
    return result;
}

// ---------------------------------------------------------------- progress

void TImportRZVController::StepStart(const QString& Text, bool CanBreak, int Count)
{
    if (!FProg)
        return;
    FProg->Terminate();
    if (Count >= 0)
        FProg->Execute(Count, Text, CanBreak);
    else
        FProg->Execute(stepCaption, Text, CanBreak);
}

void TImportRZVController::StepIncrement()
{
    if (FProg)
        FProg->Increment(1);
}

// Without a progress display nobody can interrupt, so the answer is false.
bool TImportRZVController::StepInterrupted() const
{
    return FProg && FProg->Interrupted();
}

void TImportRZVController::Log(const QString& Text)
{
    if (FProg)
        FProg->AddMsgToLog(Text);
}

// ---------------------------------------------------------------- one archive

bool TImportRZVController::Actual_Internal(const QString& FileName, bool IsCol)
{
    if (!SafeRemoteName(FileName))
        return false;
    const QString temp = GetAppTempDir();
    const QString downloaded = temp + FileName;
    const QString copy = temp + QStringLiteral("_") + FileName;
    // QFile::copy does not overwrite an existing file, so a copy left by an earlier run would make
    // the next line fail.
    QFile::remove(copy);
    {
        QFile source(downloaded);
        if (!source.copy(copy))
            throw EInOutError(source.errorString());
    }
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    TArchiveRun R;
    FFailures.Clear();
    R.FileName = FileName;
    R.SessionType = FileSessionType(FileName);
    // Whatever happens, the downloaded file, its copy, the import database
    // and everything unpacked go.
    QTemporaryDir folder(temp + QStringLiteral("rzv-") + QFileInfo(FileName).completeBaseName() +
                         QStringLiteral("-XXXXXX"));
    // Declared after the temporary folder and therefore run before the folder's destructor.
    // Inside, the order matters too: first the graphic file and table are released, then the
    // database is closed and deleted, so that no file in the folder is still in use when it is
    // removed.
    const auto cleanup = qScopeGuard([&] {
        R.SourceGrf.reset();
        if (R.Source)
            R.Source->Close();
        R.Source.reset();
        if (R.DbCreated && ida)
            if (const IidaSessionPtr s = ida->GetSession(R.SessionName)) {
                s->DatabaseClose(ImportDbName);
                s->DatabaseDelete(ImportDbName);
            }
        QFile::remove(downloaded);
        QFile::remove(copy);
    });
    if (!folder.isValid())
        throw EInOutError(folder.errorString());
    R.Folder = folder.path();

    StepStart(stepUnpack, false);
    QString unpackError;
    if (!RzvUnpack(copy, R.Folder, unpackError)) {
        MessageErrorFmt(MsgUnpack, {FileName, unpackError});
        return false;
    }

    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    R.User = admin ? admin->ActiveUser() : 0;
    R.Time = Now();
    R.Layer = GrfLayer();
    const IGrfAppInterfacePtr app = R.Layer ? R.Layer->GetApp() : nullptr;
    const QString database = R.Layer ? R.Layer->ActiveDatabaseName() : QString();
    const QString table = R.Layer ? R.Layer->ActiveTableName() : QString();
    const QString session = ida ? ida->GetDefaultSession() : QString();
    const IidaSessionPtr defaultSession = ida ? ida->GetSession(session) : nullptr;

    bool result = false;
    if (IsCol) {
        // Without an active file there is no table of its collision places
        // to ask for either: the file is what the user must open.
        R.Active = R.Layer ? R.Layer->ActiveFile(false) : nullptr;
        if (!R.Active) {
            MessageOpenError(whatGrf, database, table, TIdaError());
            return false;
        }
        if (!app || !app->PrimaryActiveDatabase(ColLevel, true, true))
            return false;
        TIdaError error;
        // The places lie in a table named after the active graphic table plus a suffix, in the
        // same database, so objects and records belong to one bracket.
        R.Col = TNehodaRZV::Open(defaultSession, database, table + cNehRzvSuffix, false, error);
        if (!R.Col) {
            MessageOpenError(whatGrf, database, table + cNehRzvSuffix, error);
            return false;
        }
        try {
            TImportRun run(R.Active);
            // Kept local until the run has ended well. If the run is taken back the old data is
            // there again, and the next archive of the list must still empty it.
            bool cleared = false;
            if (FClearDestFile && !FCleared) {
                StepStart(stepClear, false);
                if (!R.Col->Clear() ||
                    // Only the collision places' own points (specif 0): points of
                    // other specifs on the level are the user's and stay.
                    !R.Active->DeleteObjects(TGrfIdt::Make(1, ColLevel, 0, 0),
                                             TGrfIdt::Make(1, ColLevel, 0, std::numeric_limits<int32_t>::max()),
                                             QString())) {
                    MessageError(MsgClearGrf);
                    return false;
                }
                cleared = true;
            }
            result = ImportCollisionPlaces(R);
            R.Col.reset();
            // Places given whose every row failed are no import: nothing of
            // the archive lasts, its emptying included.
            const bool nothingWritten = FFailures.NothingWritten(FInter ? lrAbort : lrOK, result ? 1 : 0);
            if (!run.Finish(nothingWritten ? lrError : lrOK)) {
                if (nothingWritten)
                    MessageError(FFailures.Message(FileName));
                return false;
            }
            if (cleared)
                FCleared = true;
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& E) {
            MessageErrorFmt(MsgStoreFailed, {FileName, E.Message()});
            return false;
        }
    } else {
        TIdaError error;
        const QString popTable = table + cPopRzvSuffix;
        R.Pop = defaultSession ? TNehodaPopis::Open(defaultSession, database, popTable, true, error) : nullptr;
        if (!R.Pop) {
            MessageOpenError(whatDescriptions, database, popTable, error);
            return false;
        }
        try {
            // The descriptions lie in the active file's database: with the
            // file open the run's bracket also keeps the undo steps right.
            R.Active = R.Layer ? R.Layer->ActiveFile(false) : nullptr;
            // Exactly one of the two is created, depending on whether a graphic file is active.
            // The end of the block relies on that when it chooses between Finish and Commit.
            std::unique_ptr<TImportRun> run;
            std::unique_ptr<TWriteTransaction> transaction;
            if (R.Active)
                run = std::make_unique<TImportRun>(R.Active);
            else
                transaction = std::make_unique<TWriteTransaction>(R.Pop->GetDataSource()->GetDatabase());
            bool cleared = false;
            if (FClearDestFile && !FCleared) {
                // The exception leaves before Finish or Commit is reached, and the handler below
                // reports the table's own error text with the archive name.
                if (!R.Pop->Clear())
                    throw EMsg(R.Pop->GetLastErrorStr());
                cleared = true;
            }
            result = ImportDescriptions(R);
            R.Pop.reset();
            R.Col.reset();
            // Descriptions given whose every row failed are no import: the
            // transaction's end takes the emptying back.
            if (FFailures.NothingWritten(FInter ? lrAbort : lrOK, result ? 1 : 0)) {
                // Without a run there is nothing to call: the transaction is simply left
                // uncommitted when the method returns.
                if (run)
                    run->Finish(lrError);
                MessageError(FFailures.Message(FileName));
                return false;
            }
            const bool kept = run ? run->Finish(lrOK) : transaction->Commit();
            if (!kept)
                return false;
            if (cleared)
                FCleared = true;
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& E) {
            MessageErrorFmt(MsgStoreFailed, {FileName, E.Message()});
            return false;
        }
    }
    return result;
}

// Attaches the unpacked folder as a database, so the archive's tables can be opened by name. An
// empty session name, as when no older engine was set up, ends in the same error message as a
// failed creation.
bool TImportRZVController::CreateImportDatabase(TArchiveRun& R, TidaSessionType SessionType)
{
    R.SessionName = SessionType == stFF1 ? FFFSesName : LocalSession;
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida && !R.SessionName.isEmpty() ? ida->SessionOpen(R.SessionName) : nullptr;
    bool ok = false;
    if (session) {
        // A database of this name can remain from a run that did not reach its cleanup, and it
        // would point to another folder.
        if (session->DatabaseExists(ImportDbName))
            session->DatabaseDelete(ImportDbName);
        ok = session->DatabaseCreate(ImportDbName, QVariantList{R.Folder}) && session->DatabaseOpen(ImportDbName);
        R.DbCreated = ok;
    }
    if (!ok)
        MessageError(MsgImportDb + R.Folder + QLatin1Char(')'));
    return ok;
}

// Copies the description rows into R.Pop, which the caller has opened and bracketed. Returns true
// once at least one row was written; rows that are refused are logged and the reading goes on.
bool TImportRZVController::ImportDescriptions(TArchiveRun& R)
{
    const IGrfAppInterfacePtr app = R.Layer ? R.Layer->GetApp() : nullptr;
    // The table of places is optional here. Without it R.Col stays null and every description gets
    // GrfObj false.
    const bool colExists = app && app->PrimaryActiveDatabase(ColLevel, true, false);
    if (colExists) {
        const IidaManagerPtr ida = Map->GetIda();
        TIdaError error;
        R.Col = TNehodaRZV::Open(ida->GetSession(ida->GetDefaultSession()), R.Layer->ActiveDatabaseName(),
                                 R.Layer->ActiveTableName() + cNehRzvSuffix, false, error);
    }
    if (!CreateImportDatabase(R, R.SessionType))
        return false;
    const QString tableName = R.SessionType == stFF1 ? tablePopOld : tablePopNew;
    // Map can be used without a test from here on: CreateImportDatabase succeeds only when Map
    // delivered a manager.
    const IidaManagerPtr ida = Map->GetIda();
    R.Source = ida->TableOpen(R.SessionName, ImportDbName, tableName, QString());
    if (!R.Source) {
        MessageErrorFmt(MsgOpenImportTable, {tableName});
        return false;
    }
    StepStart(stepDescriptions, false, R.Source->GetRecordCount());
    // Opened after the source table, so an archive whose table cannot be read does not begin a
    // block.
    TImportArchiveBlock block(archiveDescriptions, {R.Pop->GetDatabaseName()}, R.User, R.Time);

    // With this index the rows come in its order, which also settles which of several rows with
    // the same accident number is written last.
    if (R.Source->IndexIndex(QStringLiteral("DATUMNEH")) >= 0)
        R.Source->SetActiveIndex(QStringLiteral("DATUMNEH"));
    TRow row(R.Source);
    // Archives name the number column in one of two ways; if the first is absent the second is
    // taken. If neither exists, every number reads as empty and all rows are skipped with a log
    // line.
    const QString idColumn = row.Has(QStringLiteral("IDNEH")) ? QStringLiteral("IDNEH") : QStringLiteral("ID_NEH");
    bool result = false;
    int position = 0;
    for (bool more = R.Source->First(); more; more = R.Source->Next()) {
        // Counted from 1 and also for skipped rows, so the logged position is the row's place in
        // reading order: a third row without a number is reported as 3.
        ++position;
        if (!row.Read())
            break;
        tNehodaPopisRec rec;
        rec.IdNeh = row.Text(idColumn);
        if (rec.IdNeh.isEmpty()) {
            // Rows without a number would all be stored under the empty key
            // and replace one another.
            Log(Format(MsgNoIdNeh, {position}));
        } else {
            rec.GrfObj = R.Col && R.Col->ExistsMS(rec.IdNeh);
            rec.DatumNeh = row.Number(QStringLiteral("DATUMNEH"));
            rec.SpecMista = row.Text(QStringLiteral("SPECMISTA"));
            rec.Pricina = row.Text(QStringLiteral("PRICINA"));
            rec.Podezrely = row.Text(QStringLiteral("PODEZRELY"));
            rec.Vozidlo = row.Text(QStringLiteral("VOZIDLO"));
            rec.SPZ = row.Text(QStringLiteral("SPZ"));
            rec.Vlastnik = row.Text(QStringLiteral("VLASTNIK"));
            rec.Skoda = row.Text(QStringLiteral("SKODA"));
            rec.Majitel = row.Text(QStringLiteral("MAJITEL"));
            rec.VztahVoz = row.Text(QStringLiteral("VZTAHVOZ"));
            rec.Vyrizeno = row.Text(QStringLiteral("VYRIZENO"));
            // The step through int gives values outside a byte a defined result, the remainder
            // modulo 256: 257 becomes 1. A missing value gives 0.
            rec.StavNeh = uint8_t(int(row.Number(QStringLiteral("STAVNEH"))));
            rec.AdresaRidic = row.Text(QStringLiteral("ADRESARIDIC"));
            rec.Popis = row.Text(QStringLiteral("POPIS"));
            if (R.Pop->RecordWrite(rec)) {
                result = true;
            } else {
                if (IsStoreFailure(R.Pop->GetLastError().DbResult))
                    throw EMsg(R.Pop->GetLastErrorStr());
                FFailures.Add(R.Pop->GetLastErrorStr());
                Log(msgDescriptionWrite + rec.IdNeh + QLatin1Char(')'));
            }
        }
        // Checked after the row has been handled, so a break does not lose the current row.
        if (StepInterrupted()) {
            FInter = true;
            break;
        }
        StepIncrement();
    }
    block.End();
    R.Source->Close();
    R.Source.reset();
    ida->TableDelete(R.SessionName, ImportDbName, tableName);
    return result;
}

// Copies places and their graphic objects into the active file. The table row and the object share
// one identifier, and a place is kept only if both could be stored. Returns true once at least one
// pair was written.
bool TImportRZVController::ImportCollisionPlaces(TArchiveRun& R)
{
    if (!CreateImportDatabase(R, R.SessionType))
        return false;
    const bool newer = R.SessionType == stNexus4;
    const QString tableName = newer ? tableColNew : tableColOld;
    const IidaManagerPtr ida = Map->GetIda();
    R.Source = ida->TableOpen(R.SessionName, ImportDbName, tableName, QString());
    if (!R.Source) {
        MessageErrorFmt(MsgOpenColTable, {tableName});
        return false;
    }
    if (!newer) {
        // The older engine's graphic files are converted, never read in
        // place; without that engine's session nothing gets here.
        MessageErrorFmt(MsgOpenGrfFF, {grfOld});
        return false;
    }
    const IAscPtr asc = Map->GetAsc();
    TIdaError error;
    R.SourceGrf = TGrfFile::FreeOpen(ltGrf, R.SessionName, ImportDbName, grfNew, QString(),
                                     asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString(),
                                     TidaTableOpenOptions(), error);
    if (!R.SourceGrf) {
        MessageErrorFmt(MsgOpenGrf, {grfNew});
        return false;
    }
    TImportArchiveBlock block(archivePlaces, {R.Active->GetDatabaseName()}, R.User, R.Time);
    StepStart(stepPlaces, true, R.Source->GetRecordCount());

    TRow row(R.Source);
    bool result = false;
    // Places without a graphic object (kind 0, as damaged or foreign
    // archives hold them) are skipped and counted: one line says how many.
    int withoutObject = 0;
    for (bool more = R.Source->First(); more; more = R.Source->Next()) {
        if (!row.Read())
            break;
        // Ends the handling of a row. Each way through the loop body that does not throw must call
        // it, skipped rows included; otherwise the progress would lag behind and a long stretch of
        // known places could not be interrupted.
        const auto next = [&] {
            if (StepInterrupted()) {
                FInter = true;
                return false;
            }
            StepIncrement();
            return true;
        };
        const QString idNeh = row.Text(QStringLiteral("IDNeh"));
        // Numbers already stored are passed over, which lets an interrupted archive be imported
        // again without doubling its places. The existing record is left as it is, not updated.
        if (idNeh.isEmpty() || R.Col->ExistsMS(idNeh)) {
            if (!next())
                break;
            continue;
        }
        TNehodaRzvRec rec;
        rec.IdNeh = idNeh;
        const TGrfIdt sourceIdt =
            TGrfIdt::Make(uint8_t(row.Number(QStringLiteral("Kind"))), uint16_t(row.Number(QStringLiteral("Level"))),
                          int32_t(row.Number(QStringLiteral("Specif"))), int32_t(row.Number(QStringLiteral("Number"))));
        // Checked before the graphic file is asked. Accepted kinds are 1 to 9, so 0, which a
        // missing or null column also yields, and 10 are both counted as without an object.
        if (sourceIdt.Kind < 1 || sourceIdt.Kind > 9) {
            ++withoutObject;
            if (!next())
                break;
            continue;
        }
        const IGrfObjectPtr obj = R.SourceGrf->ObjectReadGrf(sourceIdt);
        // An object that cannot be read is passed over as well, but it is not part of the
        // withoutObject count.
        if (!obj) {
            if (!next())
                break;
            continue;
        }
        // The object moves to the level of the collision places whatever level it had in the
        // archive. Its number is kept if free there; if an object with number 12 already exists, a
        // free number replaces it, so nothing in the active file is overwritten.
        TGrfIdt idt = obj->GetIdt();
        idt.Level = ColLevel;
        obj->SetIdt(idt);
        if (R.Active->ObjectExists(idt)) {
            idt.Number = R.Active->FreeIdtNumber(idt);
            obj->SetIdt(idt);
        }
        // Must follow the last change of the identifier, since it is what links the record to its
        // object and what RecordDelete uses below.
        rec.Idt = idt;
        LocateInLayers(rec.StreetLap, rec.Street, rec.District, rec.Cadaster, obj);
        LokalizaceQxu(R, obj, rec.Red1, rec.Red2);
        // The step through a 64-bit integer keeps the full unsigned range and gives a negative
        // value a defined result: -1 becomes 4294967295.
        rec.PorCisNeh = uint32_t(qint64(row.Number(QStringLiteral("PorCisNeh"))));
        rec.StavPovrch = row.Text(QStringLiteral("STAVPOVRCH"));
        rec.DruhPovrch = row.Text(QStringLiteral("DRUHPOVRCH"));
        rec.Vina = row.Text(QStringLiteral("VINA"));
        rec.StavVozov = row.Text(QStringLiteral("STAVVOZOV"));
        rec.Rozhled = row.Text(QStringLiteral("ROZHLED"));
        rec.ObjNeh = row.Text(QStringLiteral("OBJNEH"));
        rec.Prekazka = row.Text(QStringLiteral("PREKAZKA"));
        rec.SpecSrazky = row.Text(QStringLiteral("SPECSRAZKY"));
        rec.DruhSrazky = row.Text(QStringLiteral("DRUHSRAZKY"));
        rec.Skoda = row.Text(QStringLiteral("SKODA"));
        rec.SpecMista = row.Text(QStringLiteral("SPECMISTA"));
        rec.DatumNeh = row.Number(QStringLiteral("DATUMNEH"));
        rec.History.CreationTime = R.Time;
        rec.History.CreationUser = R.User;
        obj->SetStyle(0, QString::number(idt.Level));
        // The record goes first and the object second. If the object is refused, the record is
        // deleted again; otherwise a place without an object would stay, and ExistsMS would pass
        // it over in the next import.
        if (R.Col->RecordAdd(rec)) {
            obj->SetLabelText(0, idNeh.trimmed());
            obj->SetLayerType(ltGrf);
            if (R.Active->ObjectInsert(obj, true)) {
                result = true;
            } else {
                if (IsStoreFailure(R.Active->GetLastError().DbResult))
                    throw EMsg(R.Active->GetLastErrorStr());
                FFailures.Add(R.Active->GetLastErrorStr());
                R.Col->RecordDelete(rec.Idt);
                Log(MsgObject + rec.ObjNeh + QLatin1Char(')'));
            }
        } else {
            if (IsStoreFailure(R.Col->GetLastError().DbResult))
                throw EMsg(R.Col->GetLastErrorStr());
            FFailures.Add(R.Col->GetLastErrorStr());
            Log(MsgRecordMS + rec.ObjNeh + QLatin1Char(')'));
        }
        if (!next())
            break;
    }
    if (withoutObject > 0)
        Log(Format(MsgPlacesWithoutObject, {withoutObject}));
    block.End();
    return result;
}

// Finds the node and section areas that hold the object's origin and returns their two numbers.
// The callback delivers them through FQxu1 and FQxu2, which are zeroed first so that values of the
// previous place cannot carry over.
void TImportRZVController::LokalizaceQxu(TArchiveRun& R, const IGrfObjectPtr& Obj, int32_t& Red1, int32_t& Red2)
{
    FQxu1 = 0;
    FQxu2 = 0;
    // Without an active file the output arguments are left as the caller set them.
    if (!R.Active)
        return;
    const TReadResult read =
        AreasHolding(*R.Active, Obj->GetOrigin(), {cLevelNodeAreas, cLevelSectionAreas}, [this](int32_t S1, int32_t S2) {
            FQxu1 = S1;
            FQxu2 = S2;
        });
    // Both numbers are taken only from a search that ended well. Otherwise both are set to 0, even
    // if the callback had already delivered values. A search that ends well without finding an
    // area gives 0 and 0 too.
    if (read == lrOK) {
        Red1 = FQxu1;
        Red2 = FQxu2;
    } else {
        Red1 = 0;
        Red2 = 0;
    }
}
