// The administration of the graphic files that the graphic-file layer
// attaches: create (from a template), delete, rename, duplicate, change the
// password, adopt, check the application's internal databases, pack, and
// report the statistics. Each operation checks the user's right and its
// preconditions first, tells the user in Czech what went wrong, keeps the
// layer's configuration in step with the attachment, and carries the file's
// internal tables (GrfFileNames.cpp) along with the file.
//
// The file and its internal tables live in one database: rename, delete,
// password change, adoption and duplication run as one transaction of it:
// either the file and all its tables changed, or nothing did (a failure or
// the user's interrupt undoes the whole), so that no internal table is ever
// left behind under the old name and no copy half made. The packing of tables cannot run inside a transaction and
// stays a run of single steps. Messages are mark-up: names and texts from
// the database are escaped before they are joined. Main thread only.
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/layers/grf/GrfFileInfoReport.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/LayerGrfCfg.h"

#include <QScopeGuard>

#include <optional>

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// The session of the application's internal databases.
const QString ApplicSession = QStringLiteral("applic");

QString Html(const QString& Text)
{
    return Text.toHtmlEscaped();
}

bool HasFilesRight(const QString& Last)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights &&
           rights->HasRight(JoinPath({QStringLiteral("Tools"), QStringLiteral("Grf"), QStringLiteral("Files"), Last}));
}

// A finished text as a warning: never read as a format.
void Warning(const QString& Text)
{
    MessageWarningFmt(QStringLiteral("%s"), {Text});
}

QString NotAttached(const QString& Name)
{
    return QStringLiteral("Aplikační soubor ") + Html(Name) +
           QStringLiteral(" není v tabulce připojených aplikačních souborů!");
}

QString Missing(const QString& Name)
{
    return QStringLiteral("Soubor ") + Html(Name) + QStringLiteral(" neexistuje!");
}

// Warns and answers false unless the user has the files' right Last and
// the file is attached, and unless Database is empty its table is there.
bool AttachedFileAllowed(const QString& Last, const QString& Refusal, const ILayerGrfCfg* Cfg, const QString& Table,
                         const QString& Database = QString())
{
    if (!HasFilesRight(Last)) {
        Warning(Refusal);
        return false;
    }
    if (!Cfg || !Cfg->FileExists(Table)) {
        Warning(NotAttached(Table));
        return false;
    }
    if (!Database.isEmpty() && !TGrfFile::Exists(Database, Table)) {
        Warning(Missing(Table));
        return false;
    }
    return true;
}

QString AlreadyAttached(const QString& Name)
{
    return QStringLiteral("Aplikační soubor ") + Html(Name) +
           QStringLiteral(" již v tabulce připojených aplikačních souborů existuje!");
}

QString NameTaken(const QString& Name)
{
    return QStringLiteral("Jméno souboru ") + Html(Name) + QStringLiteral(" je již použito!");
}

// "Grafický soubor <name> se nepodařilo <verb>!<br>" and the error text.
QString FileFailed(const QString& Name, const QString& Verb, const QString& ErrorText)
{
    return QStringLiteral("Grafický soubor ") + Html(Name) + QStringLiteral(" se nepodařilo ") + Verb +
           QStringLiteral("!<br>") + Html(ErrorText);
}

// Renaming and copying both need the user's files' right Last, the old file
// attached and present and a valid new name that no attached file nor table
// holds; warns (Refusal without the right) and answers false at the first
// refusal.
bool NewNameAccepted(const QString& Last, const QString& Refusal, const ILayerGrfCfg* Cfg, const QString& Database,
                     const QString& OldTableName, const QString& NewTableName)
{
    if (!AttachedFileAllowed(Last, Refusal, Cfg, OldTableName))
        return false;
    QString logText;
    if (!TLayerGRF::ValidGrfTableName(NewTableName, logText)) {
        Warning(logText);
        return false;
    }
    if (Cfg->FileExists(NewTableName)) {
        Warning(AlreadyAttached(NewTableName));
        return false;
    }
    if (!TGrfFile::Exists(Database, OldTableName)) {
        Warning(Missing(OldTableName));
        return false;
    }
    if (TGrfFile::Exists(Database, NewTableName)) {
        Warning(NameTaken(NewTableName));
        return false;
    }
    return true;
}

// The name an internal table takes when its file is named NewTableName:
// OLD_ABC of the file OLD becomes NEW_ABC.
QString InternalTableName(const QString& NewTableName, const QString& Table)
{
    return NewTableName + NamePartFromUnderscore(Table);
}

// How a run over the internal tables ended.
enum TRunEnd { reDone, reFailed, reInterrupted };

// One progress run over the internal tables of a file. Steps runs Op per
// table, reports a failure with the table's name and Ending and goes on with
// the next table; it stops early when the user interrupts the run. The
// operations undo a run that did not end reDone as a whole. The run closes
// with the object.
class TTablesRun
{
public:
    TTablesRun(int Count, const QString& Caption) { ProgressInit(pmProgress, Count, Caption, AbortQuestion); }
    ~TTablesRun() { ProgressDone(); }
    TTablesRun(const TTablesRun&) = delete;
    TTablesRun& operator=(const TTablesRun&) = delete;

    TRunEnd Steps(const QStringList& Tables, const std::function<bool(const QString&)>& Op, const QString& Ending)
    {
        TRunEnd end = reDone;
        for (const QString& table : Tables) {
            if (ProgressInterrupted())
                return reInterrupted;
            if (!Op(table)) {
                ProgressError(Html(table) + Ending);
                end = reFailed;
            }
            ProgressIncrement(1);
        }
        return ProgressInterrupted() ? reInterrupted : end;
    }
};

// The end of a run whose transaction must still commit.
TRunEnd Committed(TRunEnd End, TWriteTransaction& Transaction)
{
    if (End == reDone && Transaction.Started() && !Transaction.Commit())
        return reFailed;
    return End;
}

// A file's work database and its internal tables, the layer's read handles
// of the file closed first when Release; no database when there is none.
struct TFileTables
{
    IidaDatabasePtr Db;
    QStringList Tables;
};
TFileTables FileTables(TLayerGRF& Layer, const QString& TableName, bool Release)
{
    if (Release)
        Layer.ReleaseFileHandles(TableName);
    TFileTables file{Layer.WorkDatabase(), {}};
    if (file.Db)
        Layer.InternalDbTables(TableName, file.Tables);
    return file;
}

// What one operation does to a file's table and to each of its internal
// tables, and how it is told.
struct TFileTablesOp
{
    QString Caption; // of the progress run, before the file's name
    QString Verb;    // "Grafický soubor … se nepodařilo <Verb>"
    // After an internal table's name that failed; " se nepodařilo <Verb>!"
    // when empty.
    QString Ending = {};
    std::function<bool(IidaDatabase&)> Main;
    std::function<bool(IidaDatabase&, const QString&)> Step;
    // The text a failure is told with; the database's last error when unset.
    std::function<QString()> LastError = {};
    // The layer's read handles of the file close first.
    bool Release = true;
    // The file's table is a step of the progress run too.
    bool MainCounted = false;
};

// Runs Op over the file's table and then its internal tables as one
// transaction of the layer's work database, so that either all of them
// changed or none did; answers whether all did.
bool RunFileTables(TLayerGRF& Layer, const QString& TableName, const TFileTablesOp& Op)
{
    const auto [db, tables] = FileTables(Layer, TableName, Op.Release);
    if (!db)
        return false;
    const auto lastError = [&] { return Op.LastError ? Op.LastError() : db->GetLastErrorText(); };
    TWriteTransaction transaction(db);
    std::optional<TTablesRun> run;
    const QString caption = Op.Caption + TableName;
    if (Op.MainCounted)
        run.emplace(int(tables.size()) + 1, caption);
    if (!Op.Main(*db)) {
        MessageError(FileFailed(TableName, Op.Verb, lastError()));
        return false;
    }
    if (Op.MainCounted)
        ProgressIncrement(1);
    else
        run.emplace(int(tables.size()), caption);
    const QString ending =
        Op.Ending.isEmpty() ? QStringLiteral(" se nepodařilo ") + Op.Verb + QLatin1Char('!') : Op.Ending;
    TRunEnd end = run->Steps(tables, [&](const QString& Table) { return Op.Step(*db, Table); }, ending);
    run.reset();
    end = Committed(end, transaction);
    if (end == reFailed)
        MessageError(FileFailed(TableName, Op.Verb, lastError()));
    return end == reDone;
}

// Adopts one table: the application's name and owner into its information.
bool AdoptTable(const QString& Database, const QString& Table, const QString& Password)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!ida || !asc)
        return false;
    const IidaTablePtr table = ida->TableOpen(ida->GetDefaultSession(), Database, Table, Password);
    if (!table)
        return false;
    const auto close = qScopeGuard([&] { table->Close(); });
    TidaTableInfo info = table->GetTableInfo();
    info.AppName = asc->GetAppName();
    info.Owner = asc->GetAppOwner();
    return table->SetTableInfo(info);
}

QString VersionText(TVersion Version)
{
    return QString::number(Version.Major) + QLatin1Char('.') + QString::number(Version.Minor);
}

} // namespace

// --- create ------------------------------------------------------------------

void TLayerGRF::FileCreate(const QString& OldTableName, const QString& NewTableName, const QString& NewPassword,
                           const QStringList& LevelSections, bool CopyLevels, bool CopyPalette, bool CopyLinkTable,
                           bool CopyPointDefs)
{
    if (!HasFilesRight(QStringLiteral("New"))) {
        Warning(QStringLiteral("Nemáte oprávnění zakládat nový aplikační soubor!"));
        return;
    }
    QString logText;
    if (!ValidGrfTableName(NewTableName, logText)) {
        Warning(logText);
        return;
    }
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    if (!cfg)
        return;
    if (cfg->FileExists(NewTableName)) {
        Warning(AlreadyAttached(NewTableName));
        return;
    }
    const QString database = GrfDatabaseName();
    if (TGrfFile::Exists(database, NewTableName)) {
        Warning(QStringLiteral("Soubor ") + Html(NewTableName) + QStringLiteral(" již existuje!"));
        return;
    }
    const IGrfFilePtr file = CreateAppFile(NewTableName, NewPassword, LevelSections);
    if (!file)
        return;
    const auto closeFile = qScopeGuard([&] { file->Close(); });
    if (!OldTableName.isEmpty()) {
        // A template that is missing is not made here: the copy is skipped.
        TIdaError error;
        const IGrfFilePtr source = TGrfFile::Exists(database, OldTableName)
                                       ? TGrfFile::Open(database, OldTableName, cfg->FilePassword(OldTableName), false,
                                                        error)
                                       : nullptr;
        if (source) {
            const auto closeSource = qScopeGuard([&] { source->Close(); });
            const auto copy = [&](bool Wanted, uint8_t Kind, bool Replace) {
                const TGrfIdt idt = TGrfIdt::Make(Kind, 0, 0, 0);
                if (!Wanted || !source->ObjectExists(idt))
                    return;
                if (const IMapObjectPtr obj = source->ObjectRead(idt))
                    Replace ? file->ObjectReplace(obj, true) : file->ObjectInsert(obj, true);
            };
            copy(CopyLevels, 128, true);
            copy(CopyPalette, 130, true);
            copy(CopyLinkTable, 133, false);
            if (CopyPointDefs)
                source->ReadObjects(pmNone, QString(), TGrfIdt::Make(134, 0, 0, 0), TGrfIdt::Make(134, 255, 0, 0),
                                    QString(), [&](const IMapObjectPtr& Obj) { file->ObjectInsert(Obj, true); });
            if (const IGRFCachePtr cache = Map->GetGRFCache())
                cache->Clear();
        }
    }
    cfg->FileAdd(true, NewTableName, NewPassword);
}

// --- delete ------------------------------------------------------------------

void TLayerGRF::FileDelete(const QString& TableName)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    const QString database = GrfDatabaseName();
    if (!AttachedFileAllowed(QStringLiteral("Delete"), QStringLiteral("Nemáte oprávnění mazat aplikační soubor!"),
                             cfg.get(), TableName, database))
        return;
    // Detached before the table is touched: the entry's read handle closes.
    cfg->FileDelete(TableName);
    cfg->UpdateActiveFile();
    // All or nothing: else the file and its tables stay, detached.
    if (!RunFileTables(*this, TableName,
                       {.Caption = QStringLiteral("Mazaní připojených databází k "),
                        .Verb = QStringLiteral("smazat"),
                        .Main = [&](IidaDatabase& Db) { return Db.TableDelete(TableName); },
                        .Step = [&](IidaDatabase& Db, const QString& Table) { return Db.TableDelete(Table); }}))
        return;
    if (const ILockMgrPtr locks = LockMgr())
        locks->Clear(database, TableName, TGrfIdt::Make(0, 0, INT32_MIN, INT32_MIN),
                     TGrfIdt::Make(255, 65535, INT32_MAX, INT32_MAX));
}

// --- rename ------------------------------------------------------------------

void TLayerGRF::FileRename(const QString& OldTableName, const QString& NewTableName)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    if (!NewNameAccepted(QStringLiteral("Rename"), QStringLiteral("Nemáte oprávnění přejmenovat aplikační soubor!"),
                         cfg.get(), GrfDatabaseName(), OldTableName, NewTableName))
        return;
    if (!RunFileTables(
            *this, OldTableName,
            {.Caption = QStringLiteral("Přejmenování připojených databází k "),
             .Verb = QStringLiteral("přejmenovat"),
             .Main = [&](IidaDatabase& Db) { return Db.TableRename(OldTableName, NewTableName); },
             .Step = [&](IidaDatabase& Db, const QString& Table) {
                 return Db.TableRename(Table, InternalTableName(NewTableName, Table));
             }}))
        return;
    const int index = cfg->GetFileIndex(OldTableName);
    cfg->FileSetTable(index, NewTableName, cfg->GetFilePassword(index));
    cfg->UpdateActiveFile();
}

// --- duplicate ---------------------------------------------------------------

void TLayerGRF::FileDuplicate(const QString& OldTableName, const QString& OldPassword, const QString& NewTableName,
                              const QString& NewPassword)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    if (!NewNameAccepted(QStringLiteral("Duplicate"), QStringLiteral("Nemáte oprávnění kopírovat aplikační soubor!"),
                         cfg.get(), GrfDatabaseName(), OldTableName, NewTableName))
        return;
    // The internal tables carry the password stored for the file.
    const QString internalPassword = cfg->FilePassword(OldTableName);
    // An interrupted or failed copy leaves nothing of itself behind.
    if (!RunFileTables(*this, OldTableName,
                       {.Caption = QStringLiteral("Duplikování připojených databází k "),
                        .Verb = QStringLiteral("zkopírovat"),
                        .Main =
                            [&](IidaDatabase& Db) {
                                return Db.TableDuplicate(OldTableName, NewTableName, OldPassword, NewPassword);
                            },
                        .Step =
                            [&](IidaDatabase& Db, const QString& Table) {
                                // A table of that name that the file does not
                                // own yet is never overwritten.
                                const QString target = InternalTableName(NewTableName, Table);
                                return !Db.TableExists(target) &&
                                       Db.TableDuplicate(Table, target, internalPassword, NewPassword);
                            },
                        .Release = false,
                        .MainCounted = true}))
        return;
    cfg->FileAdd(true, NewTableName, NewPassword);
    cfg->UpdateActiveFile();
}

// --- password ----------------------------------------------------------------

void TLayerGRF::FileChangePassword(const QString& TableName, const QString& OldPassword, const QString& NewPassword)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    if (!AttachedFileAllowed(QStringLiteral("ChangePassword"),
                             QStringLiteral("Nemáte oprávnění měnit heslo aplikačního souboru!"), cfg.get(),
                             TableName))
        return;
    if (!RunFileTables(
            *this, TableName,
            {.Caption = QStringLiteral("Změna hesla připojených databází k "),
             .Verb = QStringLiteral("zaheslovat"),
             .Main = [&](IidaDatabase& Db) { return Db.TableChangePassword(TableName, OldPassword, NewPassword); },
             .Step = [&](IidaDatabase& Db, const QString& Table) {
                 return Db.TableChangePassword(Table, OldPassword, NewPassword);
             }}))
        return;
    const int index = cfg->GetFileIndex(TableName);
    cfg->FileSetTable(index, cfg->GetFileTableName(index), NewPassword);
    cfg->UpdateActiveFile();
}

// --- adopt -------------------------------------------------------------------

void TLayerGRF::FileAdopt(const QString& TableName)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    if (!AttachedFileAllowed(QStringLiteral("Adopt"),
                             QStringLiteral("Nemáte oprávnění adoptovat cizí aplikační soubor!"), cfg.get(),
                             TableName))
        return;
    const QString password = cfg->FilePassword(TableName);
    const QString database = GrfDatabaseName();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const auto lastError = [&] { return ida ? ida->GetLastErrorText() : QString(); };
    if (!RunFileTables(*this, TableName,
                       {.Caption = QStringLiteral("Adopce připojených databází k "),
                        .Verb = QStringLiteral("adoptovat"),
                        .Ending = QStringLiteral(" se nepodařilo adoptopvat!"),
                        .Main = [&](IidaDatabase&) { return AdoptTable(database, TableName, password); },
                        .Step = [&](IidaDatabase&, const QString& Table) {
                            return AdoptTable(database, Table, password);
                        },
                        .LastError = lastError}))
        return;
    cfg->UpdateActiveFile();
}

// --- primary databases -------------------------------------------------------

void TLayerGRF::PrimaryDbRun(const QString& TableName, const QString& Password, bool CanCreate, bool CanRestructure,
                             const TPrimaryDbReport& Report)
{
    TidaTableOpenOptions options =
        IdaTableChecks({ooTestApp}); // type, version, application, record size, fields, indices
    if (CanCreate)
        options.Include(ooCanCreate);
    if (CanRestructure)
        options.Include(ooCanRestructure);
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(ApplicSession) : nullptr;
    const QString database = GrfDatabaseName();
    const int count = FAppInterface->GetDatabaseCount();
    for (int i = 0; i < count; ++i) {
        const TGrfAppDatabaseRec rec = FAppInterface->GetDatabaseRec(i);
        const QString table = TableName + rec.SuffixName;
        TidaTableInfo info = TidaTableInfo::Make(ftAppDatabase, rec.Version, rec.RecordSize);
        if (asc) {
            info.Owner = asc->GetAppOwner();
            info.AppName = asc->GetAppName();
        }
        TIdaError error(idaNotImplemented);
        const std::shared_ptr<TIdaFile> file =
            session ? TIdaFile::Open(session, database, table, Password, rec.FieldDef, rec.IndexDef, info, options,
                                     error)
                    : nullptr;
        Report(table, error, file.get());
        if (file)
            file->Close();
    }
}

void TLayerGRF::FilePrimaryDb(const QString& TableName, bool CanCreate, bool CanRestructure)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    if (!AttachedFileAllowed(QStringLiteral("Db"),
                             QStringLiteral("Nemáte oprávnění spravovat primární databáze!"), cfg.get(),
                             TableName))
        return;
    const int count = FAppInterface->GetDatabaseCount();
    TTablesRun run(count, QStringLiteral("Primární databáze souboru ") + TableName);
    PrimaryDbRun(TableName, cfg->FilePassword(TableName), CanCreate, CanRestructure,
                 [](const QString& Table, const TIdaError& Error, TIdaFile* File) {
                     if (!File)
                         ProgressError(Html(Table) + QStringLiteral(": ") + Html(IdaErrorToStr(Error)));
                     else {
                         const TidaTableStateOptions state = File->GetStateOptions();
                         if (state.Contains(soCreated))
                             ProgressInfo(Html(Table) + QStringLiteral(": založeno"));
                         else if (state.Contains(soRestructured))
                             ProgressInfo(Html(Table) + QStringLiteral(": restrukturalizováno z verze ") +
                                          VersionText(File->GetAuthenticVersion()) + QStringLiteral(" na verzi ") +
                                          VersionText(File->GetTableInfo().Version));
                     }
                     ProgressIncrement(1);
                 });
    ProgressMessage(QStringLiteral("Zkontrolováno ") + QString::number(count) + QStringLiteral(" databází"));
}

// --- information -------------------------------------------------------------

void TLayerGRF::FileInfo(const QString& TableName)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    if (!cfg || !cfg->FileExists(TableName)) {
        Warning(NotAttached(TableName));
        return;
    }
    const QString database = GrfDatabaseName();
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(database, TableName, cfg->FilePassword(TableName), false, error);
    if (!file) {
        MessageError(FileFailed(TableName, QStringLiteral("otevřít"), IdaErrorToStr(error)));
        return;
    }
    const auto close = qScopeGuard([&] { file->Close(); });
    QString logText;
    const IObjLevelsPtr levels =
        std::dynamic_pointer_cast<IObjLevels>(file->ObjectRead(TGrfIdt::Make(128, 0, 0, 0), logText));
    if (!levels) {
        MessageError(Html(logText));
        return;
    }
    const IGrfSystemInfoPtr info = file->GetSystemInfo();
    THtmlReport report(QStringLiteral("Informace o souboru ") + TableName);
    AddGrfFileInfo(report, database, TableName, *levels, info);
    if (info) {
        report.Add(QStringLiteral("<p>Min. verze obj.: ") + VersionText(info->GetGlobalMinVersion()) +
                   QStringLiteral("</p>"));
        report.Add(QStringLiteral("<p>Max. verze obj.: ") + VersionText(info->GetGlobalMaxVersion()) +
                   QStringLiteral("</p>"));
    }
    report.Show();
}

// --- pack --------------------------------------------------------------------

void TLayerGRF::FilePack(const QString& TableName)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    if (!AttachedFileAllowed(QStringLiteral("Pack"), QStringLiteral("Nemáte oprávnění ztlačit aplikační soubor!"),
                             cfg.get(), TableName, GrfDatabaseName()))
        return;
    const QString password = cfg->FilePassword(TableName);
    const auto [db, tables] = FileTables(*this, TableName, true);
    if (!db)
        return;
    TTablesRun run(int(tables.size()) + 1, QStringLiteral("Stlačení připojených databází k ") + TableName);
    if (!db->TablePack(TableName, password))
        ProgressError(QStringLiteral("Grafický soubor ") + Html(TableName) + QStringLiteral(" se nepodařilo stlačit"));
    ProgressIncrement(1);
    if (!ProgressInterrupted())
        run.Steps(tables, [&](const QString& Table) { return db->TablePack(Table, password); },
                  QStringLiteral(" se nepodařilo stlačit"));
}

// --- open handles ------------------------------------------------------------

void TLayerGRF::ReleaseFileHandles(const QString& TableName)
{
    // The engine renames, deletes and restructures no table that is open:
    // the attached file's read handle and the cache's open files close (they
    // reopen by themselves at their next use).
    if (ILayerGrfFiles* files = Files())
        if (const IGrfFilePtr cache = files->GetFileReadCache(files->GetFileIndex(TableName)))
            cache->Close();
    if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
        cache->EmptyFiles();
}
