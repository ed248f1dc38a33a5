/*
 * Exports graphic objects from a source file into a destination graphic file, together with the
 * definitions, styles, database records and documents they depend on. PerformProcessing opens and
 * prepares the destination first: it is emptied on request, then given the levels, palette and
 * link table, while the styles are loaded into memory. After that SaveObjectCallBack copies one
 * object at a time, settles collisions and brings along what the object refers to. The used styles
 * gather in memory until GetProcessingError writes them out at the end. Whatever opening the
 * destination created is remembered in the FMade fields, and RemoveMade deletes it unless the run
 * succeeds.
 */
#include "kernel/exchange/grf/ExportGrfController.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjectFactory.h"
#include "platform/engine/Engine.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QFileInfo>
#include <QGuiApplication>

// Session under which everything on the destination side is opened, tested and deleted.
const QString TExportGrfController::LocalSession = QStringLiteral("local");
const QString TExportGrfController::StylesTable = QStringLiteral("Styles");
// Appended to a graphic table's name to get its documents table: "town" gives "town_Doc".
const QString TExportGrfController::DocSuffix = QStringLiteral("_Doc");
const QString TExportGrfController::CollisionCaption = QStringLiteral("Export grafických objektů");
const QString TExportGrfController::MsgSameAsSource =
    QStringLiteral("Cílový soubor je totožný se zdrojovým souborem!<BR>Zadejte prosím jiný cílový soubor.");

namespace {

// Takes four values in this order: what was being opened, database, table, error text.
const QString msgOpen = QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>"
                                       "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");
// Added to an opening error to turn it into a question; a yes ends the export, a no goes on
// without the documents.
const QString msgAbortQuestion = QStringLiteral("<BR><B>Přerušit export?<B>");
const QString msgNotDeleted = QStringLiteral("<B>Záznamy se nepodařilo odstranit!</B><BR>Databáze: <I>%s</I><BR>"
                                             "Soubor: <I>%s</I>");
const QString msgUserFile = QStringLiteral("Chyba při exportu souboru uživatelů!");
// The object messages take three values (object, database, table), while the record messages below
// take four, with the sort of record in front.
const QString msgObjWrite = QStringLiteral("<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>%s</I><BR>"
                                           "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgObjRead = QStringLiteral("<B>Objekt se nepodařilo přečíst!</B><BR>Objekt: <I>%s</I><BR>"
                                          "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgRecRead = QStringLiteral("<B>Záznam se nepodařilo přečíst!</B><BR>%s: <I>%s</I><BR>"
                                          "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgRecWrite = QStringLiteral("<B>Záznam se nepodařilo zapsat!</B><BR>%s: <I>%s</I><BR>"
                                           "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgRecDelete = QStringLiteral("<B>Záznam se nepodařilo smazat!</B><BR>%s: <I>%s</I><BR>"
                                            "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgRecCopy = QStringLiteral("<B>Záznam se nepodařilo zkopírovat!</B><BR>%s: <I>%s</I><BR>"
                                          "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgCollision = QStringLiteral("Objekt %s již v cílovém souboru existuje.");
const QString dbRecord = QStringLiteral("Databázový záznam objektu");
const QString docRecord = QStringLiteral("Dokumentace objektu");

const QString keyExportDefFiles = QStringLiteral("ExportDefFiles");
const QString keyExportInternalDB = QStringLiteral("ExportInternalDB");
const QString keyExportDocuments = QStringLiteral("ExportDocuments");
const QString keyExportUserInfoFile = QStringLiteral("ExportUserInfoFile");

// Used for the destination graphic file and the definition files beside it, which may be created
// or have their structure adapted. The styles file is opened with creation alone.
TidaTableOpenOptions destOptions()
{
    return IdaTableChecks({ooCanCreate, ooCanRestructure});
}

// Null while no map is set, so callers test the result before using it.
std::shared_ptr<IidaManager> ida()
{
    return Map ? Map->GetIda() : nullptr;
}

// The names in a folder, hidden ones too.
QStringList FolderEntries(const QString& Folder)
{
    // A folder that does not exist yet lists as empty. Were "." and ".." not left out, they would
    // look like new entries once the folder appeared, and RemoveMade deletes new entries with all
    // they contain.
    return QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Answers false without a manager too, so a true result also proves that ida() gave one;
// OpenDocuments relies on this.
bool tableExists(const QString& Session, const QString& Database, const QString& Table)
{
    const auto manager = ida();
    return manager && manager->TableExists(Session, Database, Table);
}

// The result of the read is ignored on purpose: with no file, or no stored table, the caller still
// gets a link table object to search or add to, not null.
std::shared_ptr<tObjLinkTable> readLinks(const IGrfFilePtr& File)
{
    auto links = NewMapObject<tObjLinkTable>();
    if (File)
        File->ObjectRead(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0), links);
    return links;
}

// Walks from the map to the application behind the graphic layer and gives null as soon as one
// step is absent. Callers then go without its identifier changes and level databases.
IGrfAppInterfacePtr grfApp()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr layer = layers ? layers->GetGrf() : nullptr;
    return layer ? layer->GetApp() : nullptr;
}

// The wait cursor for the life of the object.
class TWaitCursor
{
public:
    // Override cursors form a stack in Qt, so each set here needs the one restore in the
    // destructor. Under a plain QCoreApplication there is no cursor to set, hence the cast.
    TWaitCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~TWaitCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and take off an override that belongs to
    // someone else.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

TExportGrfController::TExportGrfController(const QString& aDatabaseName, const QString& aTableName,
                                           const QString& aPassword)
    : TExportController(aDatabaseName, aTableName, aPassword)
{
    FAction = dbaGrfExport;
}

// A destination accepted but never exported into (the wizard cancelled)
// goes with what it made.
TExportGrfController::~TExportGrfController() { RemoveMade(); }

// The folder with its closing slash serves as the database name: "D:/maps/town.x" gives
// "D:/maps/". A root such as "/" already ends in a slash and gets no second one.
QString TExportGrfController::DatabaseOfPath(const QString& FileName)
{
    if (FileName.isEmpty())
        return QString();
    const QString path = QFileInfo(FileName).path();
    return path.endsWith(u'/') ? path : path + u'/';
}

// The empty name is refused first, because QDir would take it for the current folder and could
// find a store there.
bool TExportGrfController::HoldsStore(const QString& Folder)
{
    return !Folder.isEmpty() && QFileInfo::exists(QDir(Folder).filePath(EngineStoreFileName));
}

// Cuts only the last extension, so "D:/maps/town.v2.x" gives the table "town.v2".
QString TExportGrfController::TableOfPath(const QString& FileName)
{
    return FileName.isEmpty() ? QString() : QFileInfo(FileName).completeBaseName();
}

// True when the path leads to the very table being exported. The table names are compared first,
// without regard to case; the folders matter only when those agree.
bool TExportGrfController::IsSourcePath(const QString& FileName) const
{
    if (!AnsiSameText(TableOfPath(FileName), FSourceTableName))
        return false;
    // The source is named by an alias or by its folder; both lead to a folder.
    QString sourceFolder = FSourceDatabaseName;
    // The session's description of the database may hold a line like "PATH=D:/maps"; dropping its
    // first five characters leaves the folder. Without such a line the database name itself is
    // taken as the folder.
    if (const auto manager = ida()) {
        if (const IidaSessionPtr session = manager->SessionOpen(manager->GetDefaultSession())) {
            QStringList info;
            session->DatabaseInfo(FSourceDatabaseName, info);
            for (const QString& line : info)
                if (line.startsWith(QStringLiteral("PATH=")))
                    sourceFolder = line.mid(5);
        }
    }
    // Both sides are made absolute and cleaned, so "D:/maps" and "D:/maps/" compare as equal.
    const QString a = QFileInfo(sourceFolder).absoluteFilePath();
    const QString b = QFileInfo(DatabaseOfPath(FileName)).absoluteFilePath();
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// Opens the destination once and returns the same file while the two names stay the same, so it
// can be called repeatedly. With either name empty it returns whatever is open, perhaps null. On
// failure the reason is in Error and anything the attempt left behind is removed.
IGrfFilePtr TExportGrfController::GetDestFile(TIdaError& Error)
{
    const QString database = GetDestDatabaseName();
    const QString table = GetDestTableName();
    if (database.isEmpty() || table.isEmpty())
        return FDestFile;
    if (FDestFile && FDestFile->GetDatabaseName() == database && FDestFile->GetTableName() == table)
        return FDestFile;
    // A destination given up for another one goes with what it made.
    RemoveMade();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // The state of the folder has to be recorded before the open below, which may itself create
    // the store and the table. Asked afterwards, both would seem to have been there already.
    const bool storeWas = HoldsStore(database);
    const QStringList before = FolderEntries(database);
    const auto manager = ida();
    const bool tableWas = storeWas && manager && manager->TableExists(LocalSession, database, table);
    FDestFile = TGrfFile::FreeOpen(ltGrf, LocalSession, database, table, FDestPassword, asc ? asc->GetAppOwner() : 0,
                                   asc ? asc->GetAppName() : QString(), destOptions(), Error);
    FMadeFolder = database;
    // Without an earlier store, all entries that have appeared in the folder count as made here.
    // In a store that was already there only the new table does, so the user's other tables are
    // never candidates for deletion.
    if (!storeWas) {
        for (const QString& e : FolderEntries(database))
            if (!before.contains(e))
                FMadeEntries << e;
    } else if (!tableWas && FDestFile) {
        FMadeTable = table;
    }
    if (!FDestFile)
        RemoveMade();
    return FDestFile;
}

// Undoes what GetDestFile created. It is reached from the guard in PerformProcessing, from the
// destructor and from GetDestFile on a change of destination or a failed open, so it has to bear
// being called with nothing to undo.
void TExportGrfController::RemoveMade()
{
    // The record is emptied as it is taken over, so a further call finds no folder and returns at
    // once instead of deleting twice.
    const QString folder = std::exchange(FMadeFolder, QString());
    const QStringList entries = std::exchange(FMadeEntries, {});
    const QString table = std::exchange(FMadeTable, QString());
    if (folder.isEmpty() || (entries.isEmpty() && table.isEmpty()))
        return;
    // The files and style sets of the destination are let go before the deletion, so that nothing
    // here still holds a table about to vanish.
    FDestDocumentFile.reset();
    FDestDefFiles.clear();
    FDestDbFiles.clear();
    FDestObjStyles.clear();
    if (FDestFile)
        FDestFile->Close();
    FDestFile.reset();
    const auto manager = ida();
    // A made table means the store was there before: only that table goes, and the store and its
    // folder stay.
    if (!table.isEmpty()) {
        if (manager)
            manager->TableDelete(LocalSession, folder, table);
        return;
    }
    // The store goes closed: the engine keeps no connection to a file gone.
    if (const IidaSessionPtr session = manager ? manager->SessionOpen(LocalSession) : nullptr)
        session->DatabaseClose(folder);
    // These are just the names that were absent before the open, so files the user already had in
    // the folder are left alone.
    for (const QString& e : entries) {
        const QString path = QDir(folder).filePath(e);
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

// Each switch hands over its present value as the default for its key.
void TExportGrfController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TExportController::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString section = ControllerSection(Section);
    FExportDefFiles = Cfg->ReadBoolean(section, keyExportDefFiles, FExportDefFiles);
    FExportInternalDB = Cfg->ReadBoolean(section, keyExportInternalDB, FExportInternalDB);
    FExportDocuments = Cfg->ReadBoolean(section, keyExportDocuments, FExportDocuments);
    FExportUserInfoFile = Cfg->ReadBoolean(section, keyExportUserInfoFile, FExportUserInfoFile);
}

void TExportGrfController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TExportController::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString section = ControllerSection(Section);
    Cfg->WriteBoolean(section, keyExportDefFiles, FExportDefFiles);
    Cfg->WriteBoolean(section, keyExportInternalDB, FExportInternalDB);
    Cfg->WriteBoolean(section, keyExportDocuments, FExportDocuments);
    Cfg->WriteBoolean(section, keyExportUserInfoFile, FExportUserInfoFile);
}

// Opens the source's documents when they are to be exported. A missing documents table quietly
// turns the switch off; a table that will not open asks the user. False comes back only when the
// user chooses to abort.
bool TExportGrfController::OpenDocuments()
{
    const auto manager = ida();
    const QString sourceDocTable = FSourceTableName + DocSuffix;
    if (FExportDocuments) {
        if (!tableExists(manager ? manager->GetDefaultSession() : QString(), FSourceDatabaseName, sourceDocTable)) {
            // Turning the switch off also changes what CopyDocuments does later: it then clears
            // documents of overwritten objects instead of copying.
            FExportDocuments = false;
        } else {
            TIdaError error;
            FSourceDocumentFile = TDocumentLinkFile::Open(manager->GetDefaultSession(), FSourceDatabaseName,
                                                          sourceDocTable, FSourcePassword, false, error);
            if (!FSourceDocumentFile) {
                const QString text = Format(msgOpen, {QStringLiteral("soubor dokumentace"), FSourceDatabaseName,
                                                      sourceDocTable, IdaErrorToStr(error)});
                if (MessageQuestion(text + msgAbortQuestion))
                    return false;
                FExportDocuments = false;
            }
        }
    }
    return true;
}

// Runs the whole export. False means the user or the base class broke it off; errors in the
// preparation are thrown. The order of the steps matters, since the per-object copying relies on
// the open files, link tables and style lists set up here.
bool TExportGrfController::PerformProcessing()
{
    // A run that fails or is broken off takes away what it made.
    const auto undo = qScopeGuard([this] { RemoveMade(); });
    // Stays false until the preparation is complete, which keeps GetProcessingError from writing
    // styles for a run that never reached its objects.
    FProcessingStarted = false;
    // Has to come before anything is opened or emptied: with the source as its own destination,
    // the emptying would delete the objects to be exported.
    if (IsSourcePath(FDestFileName))
        throw EMsg(MsgSameAsSource);
    const TWaitCursor wait;
    if (!OpenDocuments())
        return false;
    TIdaError error;
    if (!GetDestFile(error))
        throw EMsg(msgOpen, {QStringLiteral("grafický soubor"), GetDestDatabaseName(), GetDestTableName(),
                             IdaErrorToStr(error)});
    const QString destDocTable = GetDestTableName() + DocSuffix;
    // An existing documents table is opened even when documents are not exported, because
    // documents of objects that get overwritten must then be deleted from it.
    if (FExportDocuments || tableExists(LocalSession, GetDestDatabaseName(), destDocTable)) {
        FDestDocumentFile =
            TDocumentLinkFile::Open(LocalSession, GetDestDatabaseName(), destDocTable, FDestPassword, true, error);
        if (!FDestDocumentFile) {
            const QString text = Format(msgOpen, {QStringLiteral("soubor dokumentace"), GetDestDatabaseName(),
                                                  destDocTable, IdaErrorToStr(error)});
            if (MessageQuestion(text + msgAbortQuestion))
                return false;
            // The run goes on without documents. The file pointer is null, so CopyDocuments
            // neither copies nor deletes.
            FExportDocuments = false;
        }
    }
    // The documents file must be open by now, as its links are emptied here too.
    ClearDestination();
    if (FExportUserInfoFile) {
        const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
        const QFileInfo dest(FDestFileName);
        // The user file lies beside the destination under the same name: "D:/maps/town.x" gives
        // "D:/maps/town.uif".
        const QString uif = dest.path() + u'/' + dest.completeBaseName() + QStringLiteral(".uif");
        if (!admin || !admin->ExportInfoFile(uif))
            throw EMsg(msgUserFile);
    }
    ExportLevels();
    ExportPalette();
    ExportLinkTable();
    CollectStyles();
    // Taken afresh from the preset for each run, since the answers to collision questions
    // overwrite FCollision.
    FCollision = CollisionOfPreset(FGlobalCollision);
    // Definitions noted as copied in an earlier run may be absent from this destination, so the
    // list starts empty.
    FCopiedDefs.clear();
    FProcessingStarted = true;
    if (!TExportController::PerformProcessing())
        return false;
    // The destination is the user's now.
    FMadeFolder.clear();
    // With the record empty, the guard above and later the destructor find nothing to remove, and
    // the finished export stays.
    FMadeEntries.clear();
    FMadeTable.clear();
    return true;
}

// Does nothing unless emptying was asked for. FDestFile is used untested, so this may be called
// only after GetDestFile has succeeded. Definition files and level databases are emptied later,
// when each is first opened.
void TExportGrfController::ClearDestination()
{
    if (!FClearDestFile)
        return;
    if (!FDestFile->DeleteDroObjects())
        throw EMsg(msgNotDeleted, {GetDestDatabaseName(), GetDestTableName()});
    if (FExportDocuments && FDestDocumentFile)
        FDestDocumentFile->ClearLinks(TGrfIdt::Make(0, 0, 0, 0), TGrfIdt::Make(255, 65535, -1, -1));
}

// Merges by level number, with the source's names winning. If the source has 3 "Roads" and the
// destination 3 "Streets" and 7 "Rivers", the result is 3 "Roads" and 7 "Rivers". A source without
// stored levels leaves the destination as it is.
void TExportGrfController::ExportLevels()
{
    auto source = NewMapObject<TObjLevels>();
    if (!FSourceFile->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), source))
        return;
    auto dest = NewMapObject<TObjLevels>();
    if (FDestFile->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), dest)) {
        for (int i = 0; i < source->SectionCount(); ++i)
            if (!dest->SectionExists(source->GetSection(i)))
                dest->SectionAdd(source->GetSection(i));
        for (int i = 0; i < source->LevelCount(); ++i) {
            const tGrfLevelRec rec = source->GetLevelRec(i);
            const QString name = source->GetLevelName(rec.Number);
            if (dest->GetLevelExists(rec.Number))
                dest->SetLevelName(rec.Number, name);
            else
                dest->AddLevel(rec.Number, name);
        }
    } else {
        // The destination has no levels of its own yet, so the source's are taken whole.
        dest->Assign(*source);
    }
    // Set after both branches, so the object is written with the destination's layer type however
    // it was filled.
    dest->SetLayerType(ltGrf);
    if (!FDestFile->ObjectWrite(dest, false))
        throw EMsg(msgObjWrite, {QStringLiteral("Grafické vrstvy"), GetDestDatabaseName(), GetDestTableName()});
}

// Unlike the levels, the palette is not merged: the source's is written as a whole. Without one in
// the source the destination keeps its own.
void TExportGrfController::ExportPalette()
{
    auto palette = NewMapObject<TObjPalette>();
    if (!FSourceFile->ObjectRead(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0), palette))
        return;
    palette->SetLayerType(ltGrf);
    if (!FDestFile->ObjectWrite(palette, false))
        throw EMsg(msgObjWrite, {QStringLiteral("Paleta barev"), GetDestDatabaseName(), GetDestTableName()});
}

// Merges the links by name: a name known to the destination is redirected, others are added, and
// links found only there remain. The source's table is also kept for CopyDefinition, which
// resolves the objects' links through it.
void TExportGrfController::ExportLinkTable()
{
    auto source = NewMapObject<tObjLinkTable>();
    const bool any = FSourceFile->ObjectRead(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0), source);
    // Kept even when nothing was read, before the early return, so links are never resolved
    // through a table left from another run.
    FSourceLinks = source;
    if (!any)
        return;
    const std::shared_ptr<tObjLinkTable> dest = readLinks(FDestFile);
    for (int i = 0; i < source->GetLinkCount(); ++i) {
        // No database: in the destination each definition file lies beside it.
        const TIdaFullName table =
            TIdaFullName::Make(QString(), source->GetLinkTableName(i), source->GetLinkPassword(i));
        const QString name = source->GetLinkName(i);
        if (dest->LinkExists(name))
            dest->LinkUpdate(name, table);
        else
            dest->LinkAdd(name, table);
    }
    dest->SetLayerType(ltGrf);
    if (!FDestFile->ObjectWrite(dest, false))
        throw EMsg(msgObjWrite,
                   {QStringLiteral("Tabulka definičních souborů"), GetDestDatabaseName(), GetDestTableName()});
}

// Loads all styles of the source and prepares an empty destination set for each theme. The theme
// numbers, FSourceObjStyles and FDestObjStyles run in parallel: one index means the same theme in
// all three. Without a styles file or themes FSourceObjThemes stays null, which switches off the
// style copying.
void TExportGrfController::CollectStyles()
{
    FSourceObjThemes.reset();
    FSourceObjStyles.clear();
    FDestObjStyles.clear();
    const auto layer = GrfLayer();
    FStylesFile = layer ? layer->StylesFile(false) : nullptr;
    if (!FStylesFile)
        return;
    FStylesLinks = readLinks(FStylesFile);
    auto themes = NewMapObject<TObjStyleThemes>();
    if (!FStylesFile->ObjectRead(TGrfIdt::Make(TObjStyleThemes::Kind, 0, 0, 0), themes))
        return;
    FSourceObjThemes = themes;
    for (int32_t number : themes->ThemeNumbers()) {
        auto styles = NewMapObject<TObjStyles>();
        styles->SetTheme(number);
        // The result is not tested: a theme whose styles cannot be read still gets its set, or the
        // indexes of the themes after it would shift.
        FStylesFile->ObjectRead(styles->GetIdt(), styles);
        FSourceObjStyles.append(styles);
        // Starts without styles and receives only those that exported objects use.
        auto dest = NewMapObject<TObjStyles>();
        dest->SetTheme(number);
        FDestObjStyles.append(dest);
    }
}

// Writes one object, then what belongs to it. Problems with the extras do not stop the object;
// they are collected and shown as a single warning. An object that could not be written, was
// skipped or was aborted brings nothing along.
void TExportGrfController::SaveObjectCallBack(const IGrfObjectPtr& GrfObj)
{
    if (!GrfObj)
        return;
    // The identifier and layer type are changed below, so the work is done on a copy and the
    // caller's object stays as it was.
    const IGrfObjectPtr obj = GrfObj->DuplicateGrf();
    if (!obj)
        return;
    // The source's record and documents are filed under this identifier, so it is kept before the
    // application may change it.
    const TGrfIdt oldIdt = obj->GetIdt();
    const IGrfAppInterfacePtr app = grfApp();
    obj->SetIdt(app ? app->ExportGrfModifyIdt(oldIdt) : oldIdt);
    obj->SetLayerType(ltGrf);
    QStringList msgs;
    const auto failed = [&] {
        return Format(msgObjWrite, {GrfIdtToStr(obj->GetIdt()), GetDestDatabaseName(), GetDestTableName()});
    };
    const auto finish = [&] {
        if (!msgs.isEmpty())
            ProgressWarning(msgs.join(QStringLiteral("<BR>")) + QStringLiteral("<BR>"));
    };
    if (!FDestFile->ObjectExists(obj->GetIdt())) {
        if (!FDestFile->ObjectInsert(obj, false)) {
            msgs << failed();
            finish();
            return;
        }
    } else {
        // Single answers count for one object only and lead to a new question at the next
        // collision, whereas the "All" answers last. After csOverwrite the second collision asks
        // again; after csOverwriteAll it does not.
        if (FCollision == csNone || FCollision == csOverwrite || FCollision == csSkip || FCollision == csInsert)
            FCollision = CollisionQuestion(
                CollisionCaption, GetDestTableName(), Format(msgCollision, {GrfIdtToStr(obj->GetIdt())}),
                TCollisionSolutions{csAbort, csOverwrite, csSkip, csInsert, csOverwriteAll, csSkipAll, csInsertAll},
                {}, gcsRequest);
        switch (FCollision) {
        case csOverwrite:
        case csOverwriteAll:
            if (!FDestFile->ObjectReplace(obj, false)) {
                msgs << failed();
                finish();
                return;
            }
            break;
        case csInsert:
        case csInsertAll: {
            // ObjectAdd can change the identifier of the object it stores, so the old one is saved
            // to tell the application about the change.
            const TGrfIdt before = obj->GetIdt();
            if (!FDestFile->ObjectAdd(obj, false)) {
                msgs << failed();
                finish();
                return;
            }
            if (app)
                app->ExportGrfChangedIdt(before, obj->GetIdt());
            break;
        }
        case csAbort:
            ProgressInterrupt();
            return;
        default:
            // Skipped, or the question closed unanswered: the destination's
            // object stays as it is.
            return;
        }
    }
    // From here on the object is stored and its identifier final, so the record and documents
    // below can be filed under it.
    CopyUsedStyles(obj);
    CopyDefinitions(obj, msgs);
    CopyLevelRecord(oldIdt, obj, msgs);
    CopyDocuments(oldIdt, obj->GetIdt(), msgs);
    finish();
}

// Puts the styles named by the object into the destination sets in memory; nothing reaches a file
// yet. With themes 1, 4 and 9, an entry of theme 4 is found at index 1, and that index picks both
// the source and the destination set. Unknown themes and styles are passed over.
void TExportGrfController::CopyUsedStyles(const IGrfObjectPtr& Obj)
{
    if (!FSourceObjThemes)
        return;
    for (const TGrfStyle& entry : Obj->GetStyles()) {
        const int at = FSourceObjThemes->ThemeNumbers().indexOf(entry.Theme);
        if (at < 0 || at >= FSourceObjStyles.size())
            continue;
        const TStyleRec rec = FSourceObjStyles[at]->StyleFind(entry.Style, Obj->GetKind());
        if (!FSourceObjStyles[at]->StyleExists(entry.Style, Obj->GetKind()) || !rec.StyleObj)
            continue;
        // A duplicate is stored, so the destination set does not share the style object with the
        // source set.
        FDestObjStyles[at]->StyleWrite(rec.Name, rec.Description, rec.StyleObj->Duplicate());
    }
}

// Finds the definitions the object refers to directly, then those it would refer to under each of
// its styles. The references are only read here, although ChangeDefs would let them be changed.
void TExportGrfController::CopyDefinitions(const IGrfObjectPtr& Obj, QStringList& Msgs)
{
    const auto pass = [&](const IGrfObjectPtr& O, bool StylePass) {
        bool abort = false;
        O->ChangeDefs(
            [&](uint8_t Kind, QString& DefLink, int32_t& DefNumber, void*, bool&) {
                // Number 0 stands for no definition.
                if (DefNumber != 0)
                    CopyDefinition(Kind, DefLink, DefNumber, StylePass, Msgs);
            },
            nullptr, abort);
    };
    pass(Obj, false);
    const QList<int32_t> themes = FSourceObjThemes ? FSourceObjThemes->ThemeNumbers() : QList<int32_t>();
    for (const TGrfStyle& entry : Obj->GetStyles()) {
        // Each style is applied to a fresh duplicate; on a shared one the settings of one style
        // would carry over into the next.
        const IGrfObjectPtr styled = Obj->DuplicateGrf();
        const int at = themes.indexOf(entry.Theme);
        const bool named = !entry.Style.isEmpty();
        if (at >= 0 && at < FSourceObjStyles.size() && named)
            FSourceObjStyles[at]->StyleApply(entry.Style, *styled);
        // A named style takes its references from the styles file, so they are looked up there; an
        // entry without a name leaves the object's own references, which belong to the source
        // file.
        pass(styled, named);
    }
}

// Copies one definition into the destination, at most once per run. A filled link leads through
// the link table to a separate definition file; without one the definition lies in the file the
// reference came from. Failures go to Msgs and do not stop the export.
void TExportGrfController::CopyDefinition(uint8_t Kind, const QString& DefLink, int32_t DefNumber, bool StylePass,
                                          QStringList& Msgs)
{
    const IGrfFilePtr home = StylePass ? FStylesFile : FSourceFile;
    if (!home)
        return;
    QString database = home->GetDatabaseName();
    QString table = home->GetTableName();
    QString password = home->GetPassword();
    QString destTable;
    if (!DefLink.isEmpty()) {
        const std::shared_ptr<IObjLinkTable>& links = StylePass ? FStylesLinks : FSourceLinks;
        const int index = links ? links->LinkIndex(DefLink) : -1;
        if (index < 0)
            return;
        // A link that names no database means a table in the same database as the file holding the
        // link.
        if (!links->GetLinkDatabaseName(index).isEmpty())
            database = links->GetLinkDatabaseName(index);
        table = links->GetLinkTableName(index);
        password = links->GetLinkPassword(index);
        destTable = table;
    } else {
        // An object without a link finds its definitions in its own file, so
        // the copy's definitions go into the destination file itself (or,
        // in a style pass, into the destination's styles file).
        destTable = StylePass ? StylesTable : FDestFile->GetTableName();
    }
    const TGrfIdt idt = TGrfIdt::Make(Kind, 0, 0, DefNumber);
    // The key names the destination table in lower case, a line break as separator and the
    // definition. The first definition to reach a given table and number is therefore the one
    // copied.
    const QString key = destTable.toLower() + u'\n' + GrfIdtToStr(idt);
    if (FCopiedDefs.contains(key))
        return;
    // Noted before the attempt, so a definition that cannot be read is reported once and not again
    // for each object using it.
    FCopiedDefs.insert(key);

    IGrfFilePtr source;
    const QString sourceKey = database + u'\n' + table;
    for (const TCacheGrfFileRec& rec : FSourceDefFiles)
        if (rec.TableName == sourceKey)
            source = rec.GrfFile;
    if (!source) {
        // The file itself is used when the definition lies in it, instead of opening the same
        // table a second time.
        if (AnsiSameText(database, home->GetDatabaseName()) && AnsiSameText(table, home->GetTableName())) {
            source = home;
        } else {
            TIdaError error;
            source = TGrfFile::Open(database, table, password, false, error);
        }
        TCacheGrfFileRec rec;
        rec.TableName = sourceKey;
        rec.GrfFile = source;
        // A failed open is cached as well, but the search above treats a null file as not found,
        // so the next definition tries the open again.
        FSourceDefFiles.append(rec);
    }
    const IMapObjectPtr def = CreateMapObjectByKind(Kind);
    if (!source || !def || !source->ObjectRead(idt, def)) {
        Msgs << Format(msgObjRead, {GrfIdtToStr(idt), database, table});
        return;
    }
    bool created = false;
    const IGrfFilePtr dest = GetDestDefFile(destTable, created, Msgs);
    if (!dest)
        return;
    // Only a definition file just created takes over the palette of the source file; one that was
    // there before keeps its own.
    if (created) {
        auto palette = NewMapObject<TObjPalette>();
        if (source->ObjectRead(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0), palette)) {
            palette->SetLayerType(ltGrf);
            if (!dest->ObjectWrite(palette, false))
                Msgs << Format(msgObjWrite,
                               {QStringLiteral("Paleta barev"), dest->GetDatabaseName(), dest->GetTableName()});
        }
    }
    def->SetLayerType(ltGrf);
    if (!dest->ObjectWrite(def, false))
        Msgs << Format(msgObjWrite, {GrfIdtToStr(idt), dest->GetDatabaseName(), dest->GetTableName()});
}

// Opens each definition file of the destination once and keeps it. Created is true only on the
// call that made the table, so the caller writes the palette a single time. The destination
// graphic file itself is handed back directly and never counts as created, its palette being the
// work of ExportPalette.
IGrfFilePtr TExportGrfController::GetDestDefFile(const QString& TableName, bool& Created, QStringList& Msgs)
{
    Created = false;
    if (AnsiSameText(TableName, FDestFile->GetTableName()))
        return FDestFile;
    for (const TCacheGrfFileRec& rec : FDestDefFiles)
        if (AnsiSameText(rec.TableName, TableName))
            return rec.GrfFile;
    const QString database = GetDestDatabaseName();
    // Has to be asked before the open, which creates a missing table.
    const bool existed = tableExists(LocalSession, database, TableName);
    TIdaError error;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    IGrfFilePtr file = TGrfFile::FreeOpen(ltGrf, LocalSession, database, TableName, FDestPassword,
                                          asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString(),
                                          destOptions(), error);
    TCacheGrfFileRec rec;
    rec.TableName = TableName;
    rec.GrfFile = file;
    // Cached even when null: later definitions for this table then get null at once, and the
    // opening error is reported only here.
    FDestDefFiles.append(rec);
    if (!file) {
        Msgs << Format(msgOpen, {QStringLiteral("definiční soubor"), database, TableName, IdaErrorToStr(error)});
        return nullptr;
    }
    Created = !existed;
    // Happens on the first open only, before any definition is written; repeated later, it would
    // delete definitions this run has just copied. Only kinds 134 to 136 are removed.
    if (FClearDestFile && !file->DeleteObjects(TGrfIdt::Make(134, 0, 0, 0), TGrfIdt::Make(136, 0, 0, 2147483647),
                                               QString()))
        Msgs << Format(msgNotDeleted, {database, TableName});
    return file;
}

// Gives the database table of a level in the source or the destination, opened on first use and
// cached by level for each side. Null means the level has no primary database or the table would
// not open. The destination's table is emptied on that first open alone, so records already
// exported are not lost.
std::shared_ptr<IDbFile> TExportGrfController::LevelDbFile(uint16_t Level, bool Dest, QStringList& Msgs)
{
    QList<TLevelDbRec>& cache = Dest ? FDestDbFiles : FSourceDbFiles;
    for (const TLevelDbRec& rec : cache)
        if (rec.Level == Level)
            return rec.DbFile;
    const IGrfAppInterfacePtr app = grfApp();
    const int index = app ? app->GetPrimaryDatabaseIndex(Level) : -1;
    if (index < 0)
        return nullptr;
    const TGrfAppDatabaseRec db = app->GetDatabaseRec(index);
    const QString session = Dest ? LocalSession : QString();
    const QString database = Dest ? GetDestDatabaseName() : FSourceDatabaseName;
    const QString grfTable = Dest ? GetDestTableName() : FSourceTableName;
    // The level's table is named after the graphic table: "town" with the suffix "_A" gives
    // "town_A".
    const QString table = grfTable + db.SuffixName;
    TIdaError error;
    // The destination's table is made when missing; the source's only read.
    IDbFilePtr file = TDbFile::Open(session, database, grfTable, table, Dest ? FDestPassword : FSourcePassword,
                                    db.FieldDef, db.IndexDef, db.WizardDef, db.Version, db.RecordSize,
                                    TDbFile::OpenOptions(Dest), error);
    // A null file is cached too, so a level that fails to open is reported once, not for each of
    // its objects.
    cache.append({Level, file});
    if (!file) {
        Msgs << Format(msgOpen, {QStringLiteral("databázi vrstvy"), database, table, IdaErrorToStr(error)});
        return nullptr;
    }
    // Rows of objects that the emptying removed would describe nothing.
    if (Dest && FClearDestFile &&
        !file->Clear(TGrfIdt::Make(0, 0, INT32_MIN, INT32_MIN), TGrfIdt::Make(255, 65535, INT32_MAX, INT32_MAX)))
        throw EMsg(msgNotDeleted, {database, table});
    return file;
}

// Carries the object's database record over under its new identifier. When records are not
// exported and overwriting is in force, a record already in the destination is deleted instead,
// since it described the object that was replaced.
void TExportGrfController::CopyLevelRecord(const TGrfIdt& OldIdt, const IGrfObjectPtr& Obj, QStringList& Msgs)
{
    const IGrfAppInterfacePtr app = grfApp();
    const uint16_t level = Obj->GetLevel();
    if (!app || !app->GetLevelExists(level) || !app->GetPrimaryDatabaseExists(level))
        return;
    const IDbFilePtr source = LevelDbFile(level, false, Msgs);
    const IDbFilePtr dest = LevelDbFile(level, true, Msgs);
    if (!source || !dest)
        return;
    const TGrfIdt newIdt = Obj->GetIdt();
    if (FExportInternalDB) {
        // An object without a record has nothing to take along.
        if (!source->Exists(OldIdt))
            return;
        TidaRecordBuffer rec(source->GetDataSource());
        if (!source->Read(OldIdt, rec.Data(), true)) {
            Msgs << Format(msgRecRead, {dbRecord, GrfIdtToStr(OldIdt), dest->GetDatabaseName(), dest->GetTableName()});
            return;
        }
        // The record was read under the old identifier; without these two changes it would be
        // written under it as well and not be found for the exported object.
        rec.Set(QStringLiteral("Specif"), newIdt.Specif);
        rec.Set(QStringLiteral("Number"), newIdt.Number);
        // The application may adjust the record or turn it down; a refusal skips the write without
        // a message.
        if (app->ExportGrfModifyDbRec(OldIdt, rec.Data()) && !dest->Write(rec.Data()))
            Msgs << Format(msgRecWrite, {dbRecord, GrfIdtToStr(newIdt), dest->GetDatabaseName(), dest->GetTableName()});
    } else if (OverwriteInForce() && dest->Exists(newIdt) && !dest->Delete(newIdt)) {
        Msgs << Format(msgRecDelete, {dbRecord, GrfIdtToStr(newIdt), dest->GetDatabaseName(), dest->GetTableName()});
    }
}

// Follows the same pattern as CopyLevelRecord: copies the documents from the old identifier to the
// new one, or, when documents are not exported, deletes those left from an overwritten object.
// Having no documents is not an error.
void TExportGrfController::CopyDocuments(const TGrfIdt& OldIdt, const TGrfIdt& NewIdt, QStringList& Msgs)
{
    if (FExportDocuments && FSourceDocumentFile && FDestDocumentFile) {
        if (!FSourceDocumentFile->AnyDoc(OldIdt))
            return;
        if (FSourceDocumentFile->CopyTo(FDestDocumentFile, OldIdt, NewIdt, pmNone, QString()) == lrError)
            Msgs << Format(msgRecCopy, {docRecord, GrfIdtToStr(NewIdt), GetDestDatabaseName(),
                                        QString(GetDestTableName() + DocSuffix)});
    } else if (!FExportDocuments && FDestDocumentFile && OverwriteInForce() && FDestDocumentFile->AnyDoc(NewIdt) &&
               FDestDocumentFile->Delete(NewIdt, pmNone, QString()) == lrError) {
        Msgs << Format(msgRecDelete,
                       {docRecord, GrfIdtToStr(NewIdt), GetDestDatabaseName(), QString(GetDestTableName() + DocSuffix)});
    }
}

// Despite returning an error text, this is where the styles are written, which has to wait until
// all objects have added theirs. An empty Text means success or nothing to write. The list of
// themes goes first, then one set for each theme, including sets no object used.
void TExportGrfController::GetProcessingError(QString& Text)
{
    Text.clear();
    if (!FProcessingStarted || !FSourceObjThemes)
        return;
    const QString database = GetDestDatabaseName();
    TIdaError error;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const IGrfFilePtr styles = TGrfFile::FreeOpen(
        ltGrf, LocalSession, database, StylesTable, FStylesFile ? FStylesFile->GetPassword() : QString(),
        asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString(), IdaTableChecks({ooCanCreate}), error);
    if (!styles) {
        Text = Format(msgOpen, {QStringLiteral("Soubor stylů"), database, StylesTable, IdaErrorToStr(error)});
        return;
    }
    // The field holds only the themes interface; CollectStyles filled it with a TObjStyleThemes,
    // which is also a map object, and writing needs that side of it.
    auto themes = std::dynamic_pointer_cast<IMapObject>(FSourceObjThemes);
    themes->SetLayerType(ltGrf);
    if (!styles->ObjectWrite(themes, false)) {
        Text = Format(msgObjWrite, {QStringLiteral("Témata"), database, StylesTable});
        return;
    }
    for (const std::shared_ptr<IObjStyles>& s : FDestObjStyles) {
        auto obj = std::dynamic_pointer_cast<IMapObject>(s);
        obj->SetLayerType(ltGrf);
        if (styles->ObjectWrite(obj, false))
            continue;
        const QString text = Format(msgObjWrite, {QStringLiteral("Styly"), database, StylesTable});
        // Text has room for one error, so the first failed set is returned to the caller and
        // further ones are shown at once. A failure does not keep the remaining sets from being
        // written.
        if (Text.isEmpty())
            Text = text;
        else
            MessageError(text);
    }
}
