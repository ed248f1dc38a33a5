/*
 * Imports a whole graphic file, with its application records and documents, into the active file.
 * Import opens both sides, then takes over users, levels and palette, and only then reads the
 * source's objects, handing them one by one to ImportAppObject. That method settles hooks,
 * collisions and definitions, writes the object, and lets its database record and documents follow
 * under the identity it ended up with. The collision answer, the number supply, the link tables
 * and the opened level databases are members shared by all objects of a run; EndAppRun releases
 * the opened files. The settings are loaded and saved separately from a run.
 */
#include "kernel/exchange/import/ImportAppController.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjectFactory.h"

#include <QFileInfo>
#include <QScopeGuard>

const QString TImportAppController::AppArchiveCaption = QStringLiteral("Import aplikačních dat a grafiky");
// Appended to the name of the graphic table on both sides: the documents of a table ABC are looked
// for in ABC_Doc.
const QString TImportAppController::DocSuffix = QStringLiteral("_Doc");
const QString TImportAppController::UsersFileExt = QStringLiteral(".uif");

namespace {

// Format fills the placeholders in order: the part that failed, the database, the table and the
// error's text. The record messages below take the record's description and the object's identity
// before the database and the table.
const QString msgOpenFailed = QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>"
                                             "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");
const QString msgAbortQuestion = QStringLiteral("<BR><B>Přerušit import?<B>");
const QString msgWriteFailed = QStringLiteral("<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>%s</I><BR>"
                                              "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgRecWrite = QStringLiteral("<B>Záznam se nepodařilo zapsat!</B><BR>%s: <I>%s</I><BR>"
                                           "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgRecRead = QStringLiteral("<B>Záznam se nepodařilo přečíst!</B><BR>%s: <I>%s</I><BR>"
                                          "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgRecCopy = QStringLiteral("<B>Záznam se nepodařilo zkopírovat!</B><BR>%s: <I>%s</I><BR>"
                                          "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgCollision = QStringLiteral("%s již v cílovém souboru existuje.");
const QString msgUsersFailed = QStringLiteral("Chyba při importu souboru uživatelů!");
const QString msgLinkTableFailed = QStringLiteral("Chyba při zápisu tabulky definičnch souborů");
const QString dbRecord = QStringLiteral("Databázový záznam objektu");
const QString docRecord = QStringLiteral("Dokumentace objektu");

// LoadConfiguration and SaveConfiguration share these keys. Renaming one makes settings already
// stored under the old name unreadable, and the default is used in their place.
const QString keySourceConnectionType = QStringLiteral("SourceConnectionType");
const QString keySourceFileName = QStringLiteral("SourceFileName");
const QString keyImportDocuments = QStringLiteral("ImportDocuments");
const QString keyImportDefs = QStringLiteral("ImportDefs");
const QString keySelectedKinds = QStringLiteral("SelectedKinds");
const QString keySelectedLevels = QStringLiteral("SelectedLevels");
const QString keyGlobalCollision = QStringLiteral("GlobalCollision");
const QString keyGlobalCollisionDef = QStringLiteral("GlobalCollisionDef");
const QString keyNewIdtMethod = QStringLiteral("NewIdtMethod");

IGrfAppInterfacePtr appOf(const std::shared_ptr<ILayerGRF>& Layer) { return Layer ? Layer->GetApp() : nullptr; }

std::shared_ptr<tObjLinkTable> linkTableOf(const IGrfFilePtr& File)
{
    // The result of the read is not consulted: for a file without a stored link table the newly
    // made one serves, so a run can start from it.
    auto links = NewMapObject<tObjLinkTable>();
    File->ObjectRead(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0), links);
    return links;
}

TByteSet allGraphicKinds()
{
    // The graphic kinds run from 1 to 9, both included; they are the selection used when the
    // configuration holds none.
    TByteSet kinds;
    for (uint8_t k = 1; k <= 9; ++k)
        kinds.Include(k);
    return kinds;
}

// The open question of a part that failed to open; true when the user
// stops the import.
bool stopAfter(const QString& What, const QString& Database, const QString& Table, const TIdaError& Error)
{
    return MessageQuestion(Format(msgOpenFailed, {What, Database, Table, IdaErrorToStr(Error)}) + msgAbortQuestion);
}

} // namespace

TImportAppController::TImportAppController()
{
    // These values hold until LoadConfiguration runs, whose own default for the connection is
    // ctTCP.
    FSourceConnectionType = ctLocalServer;
    FImportDefs = true;
    FSelectedKinds = allGraphicKinds();
}

TImportAppController::~TImportAppController() = default;

TidaTableOpenOptions TImportAppController::SourceOpenOptions() const
{
    return IdaTableChecks({ooTestApp});
}

void TImportAppController::Import()
{
    const auto layer = GrfLayer();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const std::function<void()> endRun = BeginRun(AppArchiveCaption, dbaAppImport);
    // The guard covers each return below. It is declared before the level hold and the run object,
    // so both of those are destroyed before it closes the files and ends the run.
    const auto end = qScopeGuard([&] {
        EndAppRun();
        endRun();
    });

    TIdaError error;
    if (!OpenRunFiles())
        return;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // The source's styles are only checked: none of them is taken over.
    if (ida && ida->TableExists(SourceSessionName(), SourceDatabaseName(), StylesTable)) {
        const IGrfFilePtr styles =
            TGrfFile::FreeOpen(ltGrf, SourceSessionName(), SourceDatabaseName(), StylesTable, QString(),
                               asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString(),
                               SourceOpenOptions(), error);
        // A failed open does not end the import by itself: the user is asked, and unless the
        // answer is to stop, the run goes on without the styles.
        if (!styles && stopAfter(QStringLiteral("soubor stylů"), SourceDatabaseName(), StylesTable, error))
            return;
    }
    if (!OpenDocuments())
        return;
    // Every level of the source joins the file's level table: refused
    // before anything, the users' file included, is taken over.
    const TLevelTableHold levels(FDestFile, AppArchiveCaption);
    if (!levels.Held()) {
        FLastResult = lrError;
        MessageError(levels.Refusal());
        return;
    }
    ImportUsers();

    FDestCount = 0;
    FFailures.Clear();
    // The permitted method has to be settled first, because the number supply on the next line is
    // built for it.
    FNewIdtMethod = PermittedNewIdtMethod(FNewIdtMethod);
    FNewNumbers = TNewIdtNumbers(FNewIdtMethod);
    TImportRun run(FDestFile);
    ProgressInit(pmProgress, 0, ProgressCaption);
    TReadResult result = lrError;
    {
        // The block bounds the life of this guard, so it is destroyed before FinishRun is called.
        TProgressDoneGuard done;
        ImportAppLevels();
        ImportPalette();
        // The destination's palette is fetched after ImportPalette, which may just have written
        // one. Fetched earlier, it could miss the palette the copied objects are to be matched to.
        FSourceObjPalette = FSourceFile->GetPalette();
        FDestPalette = FDestFile->GetPalette();
        // Both link tables stay in memory for the whole reading. The destination's is written back
        // once, after the objects, and not at all when the reading ended with lrError.
        FSourceObjLinkTable = linkTableOf(FSourceFile);
        FDestObjLinkTable = linkTableOf(FDestFile);
        // The preset gives the starting answer for this run; ImportAppObject then replaces it with
        // what the user chooses.
        FCollision = CollisionOfPreset(FGlobalCollision);
        result = FSourceFile->ReadObjects(pmProgress, ProgressCaption, TGrfIdt(), TGrfIdt(), ObjectFilter(),
                                          [this](const IGrfObjectPtr& Obj) { ImportAppObject(Obj); });
        if (result != lrError) {
            FDestObjLinkTable->SetLayerType(ltGrf);
            if (!FDestFile->ObjectWrite(FDestObjLinkTable, false))
                MessageError(msgLinkTableFailed);
        }
    }
    FinishRun(run, result);
}

bool TImportAppController::OpenDocuments()
{
    // Returns false only when the user stops the import. A source table that is missing or failed
    // to open just switches the documents off, and the objects are still imported.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    TIdaError error;
    if (FImportDocuments) {
        const QString table = SourceTableName() + DocSuffix;
        if (ida && ida->TableExists(SourceSessionName(), SourceDatabaseName(), table)) {
            FSourceDocumentFile =
                TDocumentLinkFile::Open(SourceSessionName(), SourceDatabaseName(), table, FSourcePassword, false, error);
            if (!FSourceDocumentFile) {
                if (stopAfter(QStringLiteral("soubor dokumentace"), SourceDatabaseName(), table, error))
                    return false;
                FImportDocuments = false;
            }
        } else {
            FImportDocuments = false;
        }
    }
    const auto layer = GrfLayer();
    const QString destDb = FDestFile->GetDatabaseName();
    const QString destTable = FDestFile->GetTableName() + DocSuffix;
    const QString session = ida ? ida->GetDefaultSession() : QString();
    // An existing documents table of the destination is opened even when no documents are
    // imported. When they are, it is opened whether it exists or not.
    if (FImportDocuments || (ida && ida->TableExists(session, destDb, destTable))) {
        FDestDocumentFile = TDocumentLinkFile::Open(session, destDb, destTable,
                                                    layer ? layer->ActivePassword() : QString(), true, error);
        if (!FDestDocumentFile) {
            if (stopAfter(QStringLiteral("soubor dokumentace"), destDb, destTable, error))
                return false;
            // Without a destination to write to, the copying in ImportAppObject must be skipped,
            // even though the source's documents opened.
            FImportDocuments = false;
        }
    }
    return true;
}

void TImportAppController::ImportUsers()
{
    // A network source's name is no path: it has no users file.
    if (FSourceConnectionType != ctLocalServer || FSourceFileName.isEmpty())
        return;
    const QFileInfo source(FSourceFileName);
    // The users file lies beside the source under the same name. Only the last extension is
    // replaced: data/town.old.grf leads to data/town.old.uif.
    const QString users = source.path() + u'/' + source.completeBaseName() + UsersFileExt;
    // Having no users file is normal and passes silently. One that exists but cannot be taken over
    // gives a warning, and the import continues.
    if (!QFileInfo(users).isFile())
        return;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    if (!admin || !admin->ImportInfoFile(users))
        MessageWarning(msgUsersFailed);
}

void TImportAppController::ImportAppLevels()
{
    auto source = NewMapObject<TObjLevels>();
    // A source without a level table leaves the destination's levels untouched.
    if (!FSourceFile->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), source))
        return;
    auto dest = NewMapObject<TObjLevels>();
    if (FDestFile->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), dest)) {
        // The tables are merged: sections the destination lacks are added, and none of its own is
        // removed.
        for (int i = 0; i < source->SectionCount(); ++i)
            if (!dest->SectionExists(source->GetSection(i)))
                dest->SectionAdd(source->GetSection(i));
        // Every level comes, selected or not: the objects' records and
        // documents name them.
        for (int i = 0; i < source->LevelCount(); ++i) {
            const tGrfLevelRec level = source->GetLevelRec(i);
            // The source's name wins for a shared number: if the destination has level 5 as Roads
            // and the source has 5 as Paths, the level is called Paths afterwards. Levels known
            // only to the destination keep their names.
            if (dest->GetLevelExists(level.Number))
                dest->SetLevelName(level.Number, level.Name);
            else
                dest->AddLevel(level.Number, level.Name);
        }
    } else {
        dest->Assign(*source);
    }
    dest->SetLayerType(ltGrf);
    if (!FDestFile->ObjectWrite(dest, false))
        MessageError(Format(msgWriteFailed, {QStringLiteral("Grafické vrstvy"), FDestFile->GetDatabaseName(),
                                             FDestFile->GetTableName()}));
}

void TImportAppController::ImportPalette()
{
    auto palette = NewMapObject<TObjPalette>();
    if (!FSourceFile->ObjectRead(palette->GetIdt(), palette))
        return;
    // The destination's own palette has precedence and is never overwritten; the source's is
    // stored only where there is none.
    if (FDestFile->ObjectExists(palette->GetIdt()))
        return;
    palette->SetLayerType(ltGrf);
    if (!FDestFile->ObjectWrite(palette, false))
        MessageError(Format(msgWriteFailed,
                            {QStringLiteral("Paleta barev"), FDestFile->GetDatabaseName(), FDestFile->GetTableName()}));
}

void TImportAppController::ImportAppObject(const IGrfObjectPtr& Source)
{
    // The identity in the source is kept before the hooks and the renumbering can change the copy.
    // The record and the documents are later looked up by it.
    const TGrfIdt old = Source->GetIdt();
    IGrfObjectPtr copy = Source->DuplicateGrf();
    if (!copy)
        return;
    copy->SetLayerType(ltGrf);
    copy->ChangePalette(FSourceObjPalette, FDestPalette);
    const IGrfAppInterfacePtr app = appOf(GrfLayer());
    if (app) {
        QString logText;
        // The hooks run in the same order as in PassImportHooks, but the object carries no mark of
        // the numbering method. DbAdmin may replace or drop the copy, so the null test must stand
        // before AcceptChanges.
        if (!app->AcceptObject(dbaAppImport, *copy, logText) || !app->DbAdmin(dbaAppImport, copy, logText) || !copy ||
            !app->AcceptChanges(dbaAppImport, *copy, logText)) {
            ProgressWarning(logText);
            return;
        }
    }
    bool inserted = false;
    // The test uses the identity the hooks left, which may differ from the source's.
    if (FDestFile->ObjectExists(copy->GetIdt())) {
        // FCollision outlives the call. An answer for a single object is asked for again at the
        // next collision, while the answers for all objects are not in this list and so apply
        // without a question.
        if (FCollision == csNone || FCollision == csOverwrite || FCollision == csSkip || FCollision == csInsert)
            FCollision = CollisionQuestion(
                CollisionCaption, FDestFile->GetTableName(), Format(msgCollision, {GrfIdtToStr(copy->GetIdt())}),
                TCollisionSolutions{csAbort, csOverwrite, csSkip, csInsert, csOverwriteAll, csSkipAll, csInsertAll},
                {}, gcsRequest);
        switch (FCollision) {
        case csAbort:
            ProgressInterrupt();
            return;
        case csNone:
            // A question closed without an answer overwrites nothing.
        case csSkip:
        case csSkipAll:
            return;
        case csInsert:
        case csInsertAll: {
            QString logText;
            // A returned 0 means that no number was found, with the reason in logText; the object
            // is then reported and left out.
            const int32_t number = FNewNumbers.Next(*FDestFile, copy->GetIdt(), logText);
            if (number == 0) {
                FFailures.Report(logText, logText);
                return;
            }
            copy->SetNumber(number);
            inserted = true;
            // The application learns of the change of identity before the object's record is
            // handed to its ImportDbRec, which gets the old identity.
            if (app)
                app->ImportChangedIdt(old, copy->GetIdt());
            break;
        }
        default:
            // What remains are the overwriting answers: the copy keeps its identity and
            // ObjectWrite puts it in place of the existing object.
            break;
        }
    }
    if (FImportDefs) {
        bool abort = false;
        // The definitions are settled before the write because ImportDef receives the link and
        // number by reference and can change them in the copy. An abort leaves this object
        // unwritten.
        copy->ChangeDefs([this](uint8_t Kind, QString& DefLink, int32_t& DefNumber, void*,
                                bool& Abort) { ImportDef(Kind, DefLink, DefNumber, Abort); },
                         nullptr, abort);
        if (abort) {
            ProgressInterrupt();
            return;
        }
    }
    const bool written = inserted ? FDestFile->ObjectInsert(copy, true) : FDestFile->ObjectWrite(copy, true);
    if (!written) {
        FFailures.WriteFailed(*FDestFile, Format(msgWriteFailed, {GrfIdtToStr(copy->GetIdt()), FDestFile->GetDatabaseName(),
                                                                  FDestFile->GetTableName()}));
        return;
    }
    ++FDestCount;
    // The number supply is told only after a successful write, so a failed insert is not reported
    // to it as used.
    if (inserted)
        FNewNumbers.Written(copy->GetIdt());
    // From here on the object is written and counted. Trouble with its record or documents is
    // collected into one warning and does not take the object back.
    QStringList msgs;
    CopyRecord(old, copy, msgs);
    if (FImportDocuments && FSourceDocumentFile && FDestDocumentFile &&
        FSourceDocumentFile->CopyTo(FDestDocumentFile, old, copy->GetIdt(), pmProgress, copy->GetObjectName()) ==
            lrError)
        msgs << Format(msgRecCopy, {docRecord, GrfIdtToStr(copy->GetIdt()), FDestFile->GetDatabaseName(),
                                    QString(FDestFile->GetTableName() + DocSuffix)});
    if (!msgs.isEmpty())
        ProgressWarning(msgs.join(QStringLiteral("<BR>")));
}

std::shared_ptr<IDbFile> TImportAppController::LevelDbFile(uint16_t Level, bool Dest, QStringList& Msgs)
{
    QList<TLevelDbRec>& cache = Dest ? FDestDbFiles : FSourceDbFiles;
    // An entry may hold a null file, left by an open that failed. It is returned as such without a
    // new attempt or message, so a broken table is reported once per side and level and not for
    // every object.
    for (const TLevelDbRec& rec : cache)
        if (rec.Level == Level)
            return rec.DbFile;
    const IGrfAppInterfacePtr app = appOf(GrfLayer());
    // A level without a primary database gives null without a message, as this is not an error.
    const int index = app ? app->GetPrimaryDatabaseIndex(Level) : -1;
    if (index < 0)
        return nullptr;
    // The application's description of the level's database is used for both sides; only the
    // session, the database, the table name, the password and the open options differ.
    const TGrfAppDatabaseRec db = app->GetDatabaseRec(index);
    const auto layer = GrfLayer();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString session = Dest ? (ida ? ida->GetDefaultSession() : QString()) : SourceSessionName();
    const QString database = Dest ? FDestFile->GetDatabaseName() : SourceDatabaseName();
    const QString grfTable = Dest ? FDestFile->GetTableName() : SourceTableName();
    const QString password = Dest ? (layer ? layer->ActivePassword() : QString()) : FSourcePassword;
    const QString table = grfTable + db.SuffixName;
    TIdaError error;
    TidaTableOpenOptions options = SourceOpenOptions();
    if (Dest)
        options = TDbFile::OpenOptions(true);
    const IDbFilePtr file = TDbFile::Open(session, database, grfTable, table, password, db.FieldDef, db.IndexDef,
                                          db.WizardDef, db.Version, db.RecordSize, options, error);
    // A table that failed is not asked again in this run.
    cache.append({Level, file});
    if (!file)
        Msgs << Format(msgOpenFailed, {QStringLiteral("grafický soubor"), database, table, IdaErrorToStr(error)});
    return file;
}

void TImportAppController::CopyRecord(const TGrfIdt& OldIdt, const IGrfObjectPtr& Copy, QStringList& Msgs)
{
    const IGrfAppInterfacePtr app = appOf(GrfLayer());
    if (!app || !app->GetLevelExists(OldIdt.Level) || !app->GetPrimaryDatabaseExists(OldIdt.Level))
        return;
    const IDbFilePtr source = LevelDbFile(OldIdt.Level, false, Msgs);
    // The destination's file is chosen by the copy's level, not the source's, since the hooks may
    // have moved the object to another level.
    const IDbFilePtr dest = LevelDbFile(Copy->GetLevel(), true, Msgs);
    if (!source || !dest)
        return;
    const TGrfIdt idt = Copy->GetIdt();
    TidaRecordBuffer rec(source->GetDataSource());
    if (!source->Read(OldIdt, rec.Data(), true)) {
        ProgressWarning(
            Format(msgRecRead, {dbRecord, GrfIdtToStr(OldIdt), FDestFile->GetDatabaseName(), FDestFile->GetTableName()}));
        return;
    }
    // The record was read under the old identity and must carry the new one, or it would not
    // belong to the written object. If number 12 was inserted as 57, its Number field becomes 57
    // here.
    rec.Set(QStringLiteral("Kind"), uint(idt.Kind));
    rec.Set(QStringLiteral("Level"), uint(idt.Level));
    rec.Set(QStringLiteral("Specif"), idt.Specif);
    rec.Set(QStringLiteral("Number"), idt.Number);
    // The application can adjust the record or hold it back: when ImportDbRec returns false,
    // nothing is written and nothing is reported.
    if (app->ImportDbRec(OldIdt, rec.Data()) && !dest->Write(rec.Data()))
        ProgressError(
            Format(msgRecWrite, {dbRecord, GrfIdtToStr(idt), FDestFile->GetDatabaseName(), FDestFile->GetTableName()}));
}

void TImportAppController::EndAppRun()
{
    // Clearing the caches also drops the remembered failures, so the next run tries those tables
    // again. It is called on every way out of Import, also when nothing was opened.
    EndRun();
    FSourceDbFiles.clear();
    FDestDbFiles.clear();
    FSourceDocumentFile.reset();
    FDestDocumentFile.reset();
}

void TImportAppController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    const uint8_t connection = Cfg->ReadByte(section, keySourceConnectionType, ctTCP);
    // The stored byte is checked before the cast, so a value beyond the last known type becomes
    // ctTCP instead of an invalid enumerator. The collision answers and the numbering method below
    // are guarded in the same way.
    FSourceConnectionType = connection <= ctSharedMemory ? TidaConnectionType(connection) : ctTCP;
    FSourceFileName = Cfg->ReadString(section, keySourceFileName, QString());
    FImportDocuments = Cfg->ReadBoolean(section, keyImportDocuments, true);
    FImportDefs = Cfg->ReadBoolean(section, keyImportDefs, true);
    FSelectedKinds = Cfg->ReadByteSet(section, keySelectedKinds, allGraphicKinds());
    // With no stored selection, all levels of the active file are selected; without a layer or its
    // level table the default is an empty list.
    QList<uint16_t> all;
    if (const auto layer = GrfLayer())
        if (const auto levels = layer->ActiveLevelObj())
            for (int i = 0; i < levels->LevelCount(); ++i)
                all << levels->GetLevelRec(i).Number;
    FSelectedLevels = Cfg->ReadWordArray(section, keySelectedLevels, all);
    const uint8_t collision = Cfg->ReadByte(section, keyGlobalCollision, gcsRequest);
    FGlobalCollision = collision <= gcsInsertAll ? TTriStateCollision(collision) : gcsRequest;
    const uint8_t collisionDef = Cfg->ReadByte(section, keyGlobalCollisionDef, gcsRequest);
    FGlobalCollisionDef = collisionDef <= gcsInsertAll ? TTriStateCollision(collisionDef) : gcsRequest;
    const uint8_t method = Cfg->ReadByte(section, keyNewIdtMethod, nimUnique);
    FNewIdtMethod = method <= nimFree ? TNewIdtMethod(method) : nimUnique;
}

void TImportAppController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // The section name is derived exactly as in LoadConfiguration, which has to stay so for the
    // settings to be found again.
    const QString section = TExportController::ControllerSection(Section);
    Cfg->WriteByte(section, keySourceConnectionType, FSourceConnectionType);
    Cfg->WriteString(section, keySourceFileName, FSourceFileName);
    Cfg->WriteBoolean(section, keyImportDocuments, FImportDocuments);
    Cfg->WriteBoolean(section, keyImportDefs, FImportDefs);
    Cfg->WriteByteSet(section, keySelectedKinds, FSelectedKinds);
    Cfg->WriteWordArray(section, keySelectedLevels, FSelectedLevels);
    Cfg->WriteByte(section, keyGlobalCollision, FGlobalCollision);
    Cfg->WriteByte(section, keyGlobalCollisionDef, FGlobalCollisionDef);
    Cfg->WriteByte(section, keyNewIdtMethod, FNewIdtMethod);
}
