/*
 * Copies the chosen kinds and levels of graphic objects from a source file into a reference file,
 * with the levels, palette, definitions, styles and documents that belong to them. Import checks
 * the choice, opens the files and works inside a TImportRun: levels, palette and link tables come
 * first, then readObjects hands the objects one by one to importObject, which brings their
 * definitions over before writing them. The steps share their state through members: the open
 * files, link tables, definition caches, current style and collision answer. Import resets the
 * counts, tables and caches at its start, and release lets the run's files go at its end.
 */
#include "kernel/layers/reference/ImportGrfToRefController.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/dgn/import/ImportFromDgnController.h"
#include "kernel/exchange/import/ImportGrfToGrfController.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/reference/RefImportDest.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjectFactory.h"

#include <QFileInfo>

namespace {

using TSource = TImportGrfToGrfController;

const QString msgOpenFailed = QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>"
                                             "Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");
const QString msgDocFailed = QStringLiteral("<B>Záznam se nepodařilo zkopírovat!</B><BR>%s: <I>%s</I><BR>"
                                            "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString msgLinkTableFailed = QStringLiteral("Chyba při zápisu tabulky definičnch souborů");
const QString collisionCaption = QStringLiteral("Import grafických objektů");
const QString progressCaption = QStringLiteral("Importuji");
const QString defFileText = QStringLiteral("definiční soubor");

// Loading and saving share these key names. Renaming one makes settings already stored under the
// old name fall back to their defaults.
const QString keySourceConnectionType = QStringLiteral("SourceConnectionType");
const QString keyImportDocuments = QStringLiteral("ImportDocuments");
const QString keyApplyStyle = QStringLiteral("ApplyStyle");
const QString keyTheme = QStringLiteral("Theme");
const QString keySelectedKinds = QStringLiteral("SelectedKinds");
const QString keySelectedLevels = QStringLiteral("SelectedLevels");
const QString keyGlobalCollision = QStringLiteral("GlobalCollision");

// Kinds 1 to 9, the same range Import tests before it opens anything. A new controller starts with
// all of them chosen.
TByteSet graphicKinds()
{
    TByteSet kinds;
    for (uint8_t k = 1; k <= 9; ++k)
        kinds.Include(k);
    return kinds;
}

// The source, its styles and its definition files are read, never created.
TidaTableOpenOptions readOptions() { return IdaTableChecks(); }

// The two ends of the identifier range clearDest hands to ClearLinks, so that the links of the
// whole file are covered and not those of one kind. The first part is the kind, as in importLevels
// and importDef.
TGrfIdt wholeMin() { return TGrfIdt::Make(0, 0, 0, 0); }
TGrfIdt wholeMax() { return TGrfIdt::Make(255, 65535, -1, -1); }

// An empty palette is replaced by the default one, so a file written here gets a palette in either
// case. A caller that wants nothing written for an empty palette has to test for it first, as
// importPalette does. False means the write failed; reporting it is left to the caller.
bool writePalette(IGrfFile& File, const TPalette& Colours)
{
    auto palette = NewMapObject<TObjPalette>();
    if (Colours.isEmpty())
        palette->LoadDefault();
    else
        palette->SetPalette(Colours);
    // Whatever is written to the reference side is switched to ltRef first: the levels, link
    // table, objects and definitions follow the same rule.
    palette->SetLayerType(ltRef);
    return File.ObjectWrite(palette, false);
}

} // namespace

TImportGrfToRefController::TImportGrfToRefController() : FSelectedKinds(graphicKinds()) {}

TImportGrfToRefController::~TImportGrfToRefController() = default;

// The choice is held as a byte set, the form in which it is stored in the configuration and passed
// to ObjectFilterOf; it is converted only here and in the setter.
TDroKinds TImportGrfToRefController::GetSelectedKinds() const { return TSource::DroKindsOf(FSelectedKinds); }

void TImportGrfToRefController::SetSelectedKinds(const TDroKinds& Value) { FSelectedKinds = TSource::ByteSetOf(Value); }

// Session, database and table are worked out from the connection type and file name at each call
// and not kept, so a changed source setting takes effect with the next call.
QString TImportGrfToRefController::SourceSessionName() const { return TSource::SourceSessionOf(FSourceConnectionType); }

QString TImportGrfToRefController::SourceDatabaseName() const
{
    return TSource::SourceDatabaseOf(FSourceConnectionType, FSourceFileName);
}

QString TImportGrfToRefController::SourceTableName() const
{
    return TSource::SourceTableOf(FSourceConnectionType, FSourceFileName);
}

// The outcome is told by File: when it comes back empty the open failed and Error holds the reason
// for the caller's message.
void TImportGrfToRefController::SourceFile(TIdaError& Error, IGrfFilePtr& File)
{
    File = TSource::OpenSourceAsking(ltRef, SourceSessionName(), SourceDatabaseName(), SourceTableName(),
                                     FSourcePassword, readOptions(), Error);
}

QString TImportGrfToRefController::ObjectFilter() const
{
    return TSource::ObjectFilterOf(FSelectedKinds, FSelectedLevels);
}

// Runs on each way out of Import through TRelease. After a successful import it runs twice, once
// before AttachDest and again when Import returns, so everything done here, ReleaseDest included,
// has to bear a second call after the destination is attached.
void TImportGrfToRefController::release()
{
    FSourceFile.reset();
    FStylesFile.reset();
    FSourceDocumentFile.reset();
    FDestDocumentFile.reset();
    FSourceObjStyles.reset();
    LOldStyle.clear();
    ReleaseDest();
}

// Opens the source side before the destination, so a missing source, styles or document table ends
// the run while the destination is still untouched. The first failure is reported and returns
// false; files opened up to then are left to TRelease in Import.
bool TImportGrfToRefController::openRunFiles()
{
    TIdaError error;
    SourceFile(error, FSourceFile);
    if (!FSourceFile) {
        MessageOpenTableError(SourceDatabaseName(), SourceTableName(), error);
        return false;
    }
    // Import later takes a non-null FStylesFile as the sign to load the styles, so it stays empty
    // when styles are not wanted.
    if (FApplyStyle) {
        FStylesFile = TGrfFile::FreeOpen(ltGrf, SourceSessionName(), SourceDatabaseName(), TSource::StylesTable,
                                         QString(), 0, QString(), readOptions(), error);
        if (!FStylesFile) {
            MessageOpenTableError(SourceDatabaseName(), TSource::StylesTable, error);
            return false;
        }
    }
    if (FImportDocuments) {
        const QString table = SourceTableName() + QStringLiteral("_Doc");
        FSourceDocumentFile = TDocumentLinkFile::Open(SourceSessionName(), SourceDatabaseName(), table,
                                                      FSourcePassword, false, error);
        if (!FSourceDocumentFile) {
            MessageOpenTableError(SourceDatabaseName(), table, error);
            return false;
        }
    }
    if (!OpenDest(error)) {
        MessageOpenTableError(DestDatabaseName(), FDestTableName, error);
        return false;
    }
    // Document links lie in a table beside the objects' own: for a destination table "Ref" it is
    // "Ref_Doc". The source table follows the same pattern.
    if (FImportDocuments) {
        const QString table = FDestTableName + QStringLiteral("_Doc");
        FDestDocumentFile =
            TDocumentLinkFile::Open(DestSessionName(), DestDatabaseName(), table, FDestPassword, true, error);
        if (!FDestDocumentFile) {
            MessageOpenTableError(DestDatabaseName(), table, error);
            return false;
        }
    }
    return true;
}

void TImportGrfToRefController::clearDest(const IGrfFilePtr& Dest)
{
    // A failed emptying is told and the import goes on: what it writes is
    // wanted all the same.
    if (!Dest->DeleteObjects())
        MessageErrorFmt(MsgNotCleared, {Dest->GetDatabaseName(), Dest->GetTableName()});
    // The link file is open only when documents are imported; otherwise the pointer is null and
    // the links are left alone.
    if (FDestDocumentFile)
        FDestDocumentFile->ClearLinks(wholeMin(), wholeMax());
}

// Takes over the user file lying beside a local source: for "data/plan.old.xyz" it looks for
// "data/plan.old.uif", as only the last extension is cut off. Other connections and a missing file
// are passed over in silence. If the file is there but cannot be imported, the user is warned and
// the object import goes on.
void TImportGrfToRefController::importUsers()
{
    if (FSourceConnectionType != ctLocalServer || FSourceFileName.isEmpty())
        return;
    const QFileInfo source(FSourceFileName);
    const QString users = source.path() + u'/' + source.completeBaseName() + QStringLiteral(".uif");
    if (!QFileInfo(users).isFile())
        return;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    if (!admin || !admin->ImportInfoFile(users))
        MessageWarning(MsgUsersFailed);
}

// Merges the source's level list into the destination's. The whole list is merged, not just the
// levels chosen for objects. A source without a list changes nothing, and a failed write is
// reported without stopping the import.
void TImportGrfToRefController::importLevels()
{
    const TGrfIdt idt = TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0);
    auto source = NewMapObject<TObjLevels>();
    if (!FSourceFile->ObjectRead(idt, source))
        return;
    auto dest = NewMapObject<TObjLevels>();
    if (FDestFile->ObjectRead(idt, dest)) {
        for (int i = 0; i < source->SectionCount(); ++i)
            if (!dest->SectionExists(source->GetSection(i)))
                dest->SectionAdd(source->GetSection(i));
        // Levels are matched by number and the source's name wins. With 5 "Roads" in the source
        // and 5 "Streets" and 7 "Water" in the destination, the result is 5 "Roads" and 7 "Water".
        for (int i = 0; i < source->LevelCount(); ++i) {
            const tGrfLevelRec rec = source->GetLevelRec(i);
            if (dest->GetLevelExists(rec.Number))
                dest->SetLevelName(rec.Number, rec.Name);
            else
                dest->AddLevel(rec.Number, rec.Name);
        }
    } else {
        // With no list to merge into, the source object itself is written; the layer type set
        // below is then changed on that same object.
        dest = source;
    }
    dest->SetLayerType(ltRef);
    if (!FDestFile->ObjectWrite(dest, false))
        MessageErrorFmt(MsgWriteFailed,
                        {QStringLiteral("Grafické vrstvy"), FDestFile->GetDatabaseName(), FDestFile->GetTableName()});
}

// The test for an empty palette has to come before writePalette, which would otherwise write the
// default colours.
void TImportGrfToRefController::importPalette()
{
    const TPalette colours = FSourceFile->GetPalette();
    if (!colours.isEmpty() && !writePalette(*FDestFile, colours))
        MessageErrorFmt(MsgWriteFailed,
                        {QStringLiteral("Paleta barev"), FDestFile->GetDatabaseName(), FDestFile->GetTableName()});
}

void TImportGrfToRefController::Import()
{
    FDestCount = 0;
    FFailures.Clear();
    // Set to failure at the start, so that the early returns below leave an error behind and not
    // the result of the previous run.
    FLastResult = lrError;
    FSourceDefFiles.clear();
    FDestDefFiles.clear();
    FSourceObjLinkTable.reset();
    FStyleObjLinkTable.reset();
    FDestObjLinkTable.reset();
    // An empty list would make a filter the engine refuses, and only after
    // the destination was emptied: nothing is opened without a choice.
    bool anyKind = false;
    for (uint8_t k = 1; k <= 9; ++k)
        anyKind = anyKind || FSelectedKinds.Contains(k);
    if (!anyKind) {
        MessageWarning(MsgNoKinds);
        return;
    }
    if (FSelectedLevels.isEmpty()) {
        MessageWarning(MsgNoLevels);
        return;
    }
    // Releases the files on early returns and exceptions alike. It is declared outside the try
    // block, so the TImportRun inside is destroyed first, while the files are still held.
    struct TRelease
    {
        TImportGrfToRefController& C;
        ~TRelease() { C.release(); }
    } releaseFiles{*this};
    if (!openRunFiles())
        return;

    try {
        // The clearing is handed over as a procedure for the run to call; an empty one means the
        // destination keeps its objects.
        TImportRun run(FDestFile, FClearDestFile ? TImportRun::TClearProc([this](const IGrfFilePtr& Dest) {
            clearDest(Dest);
        })
                                                 : TImportRun::TClearProc());
        importUsers();
        TReadResult result = lrError;
        {
            // The block limits the life of the progress guard: its destructor runs before
            // FinishRun and before the messages after it.
            ProgressInit(pmProgress, 0, progressCaption);
            TProgressDoneGuard done;
            importLevels();
            importPalette();
            FSourceObjLinkTable = TSource::ReadLinkTable(FSourceFile);
            if (FStylesFile) {
                FStyleObjLinkTable = TSource::ReadLinkTable(FStylesFile);
                // The theme is set before GetIdt is asked which object to read; keep this order.
                // The styles must be ready before readObjects, since importObject applies them to
                // each object.
                auto styles = NewMapObject<TObjStyles>();
                styles->SetTheme(FTheme);
                FStylesFile->ObjectRead(styles->GetIdt(), styles);
                FSourceObjStyles = styles;
            }
            // A destination to be cleared starts with the table made for a null file, so links of
            // its former contents are not carried over. The table must exist either way, because
            // importDef and the write below dereference it.
            FDestObjLinkTable = FClearDestFile ? TSource::ReadLinkTable(nullptr) : TSource::ReadLinkTable(FDestFile);
            // The choice made for the whole run becomes the starting answer. Anything but the
            // three "all" choices starts as csNone, which makes importObject ask at the first
            // collision.
            if (FGlobalCollision == gcsOverwriteAll)
                FCollision = csOverwriteAll;
            else if (FGlobalCollision == gcsSkipAll)
                FCollision = csSkipAll;
            else if (FGlobalCollision == gcsInsertAll)
                FCollision = csInsertAll;
            else
                FCollision = csNone;
            result = readObjects();
            // The link table is written after the objects because importDef adds to it while they
            // are read. After a read error or a lost connection it is not written at all.
            if (result != lrError && !FFailures.ConnectionLost()) {
                FDestObjLinkTable->SetLayerType(ltRef);
                if (!FDestFile->ObjectWrite(FDestObjLinkTable, false))
                    ProgressError(msgLinkTableFailed);
            }
        }
        // Read whole with every object failed is no import.
        if (FFailures.NothingWritten(result, FDestCount))
            result = lrError;
        FinishRun(run, result);
    } catch (const std::exception& e) {
        // By now unwinding has already destroyed the run object. The count is zeroed so that no
        // objects are reported as imported after an exception.
        FLastResult = lrError;
        FDestCount = 0;
        MessageError(ExceptionText(e));
        return;
    }
    if (!ReportKept()) {
        // Rolled back: nothing of the run lasted.
        MessageError(FFailures.NothingWritten(lrOK, FDestCount) ? FFailures.Message(FSourceFileName)
                                                                : QStringLiteral("Chyba při čtení zdrojového souboru!"));
        FDestCount = 0;
        return;
    }
    // The files of the run are let go before the destination is attached.
    release();
    AttachDest();
}

// Both identifier bounds are left at their default, so the choice of objects rests on the filter.
// The callback handles one object at a time, and the result returned tells how the reading ended,
// not whether each object was written.
TReadResult TImportGrfToRefController::readObjects()
{
    return FSourceFile->ReadObjects(pmProgress, progressCaption, TGrfIdt(), TGrfIdt(), ObjectFilter(),
                                    [this](const IGrfObjectPtr& Obj) { importObject(Obj); });
}

// Brings one object over: style, definitions, collision, write, documents. The order matters,
// since applying a style can change which definitions the object uses, and these must be copied
// and relinked before the object is written.
void TImportGrfToRefController::importObject(const IGrfObjectPtr& Obj)
{
    // Kept from the start because the documents in the source are found under this identifier,
    // whatever Obj carries after the write.
    const TGrfIdt old = Obj->GetIdt();
    if (FApplyStyle) {
        // LOldStyle also tells importDef where the object's links come from: empty means the
        // source's link table, otherwise that of the styles file. It must therefore be set anew
        // for each object before ChangeDefs.
        LOldStyle = Obj->GetStyle(FTheme);
        if (FSourceObjStyles && !LOldStyle.isEmpty())
            FSourceObjStyles->StyleApply(LOldStyle, *Obj);
        // The look of the style has been applied to the object itself, so its reference to the
        // style is dropped.
        Obj->StylesClear();
    } else {
        LOldStyle.clear();
    }
    Obj->SetLayerType(ltRef);
    bool abort = false;
    // Calls importDef for the object's definition references; the link it changes is the one the
    // object is written with.
    Obj->ChangeDefs([this](uint8_t Kind, QString& DefLink, int32_t& DefNumber, void*,
                           bool& Abort) { importDef(Kind, DefLink, DefNumber, Abort); },
                    nullptr, abort);
    if (abort) {
        ProgressInterrupt();
        return;
    }
    const bool exists = FDestFile->ObjectExists(old);
    // A single answer holds for one object, an "all" answer for the rest of the run. After csSkip
    // the next collision asks again; after csSkipAll the condition is false and no question comes
    // up.
    if (exists && (FCollision == csNone || FCollision == csOverwrite || FCollision == csSkip || FCollision == csInsert))
        FCollision = CollisionDialogAnswer(
            collisionCaption, FDestTableName, Format(MsgCollision, {GrfIdtToStr(old)}),
            TCollisionSolutions{csAbort, csOverwrite, csSkip, csInsert, csOverwriteAll, csSkipAll, csInsertAll}, {});
    bool written = false;
    if (!exists) {
        written = FDestFile->ObjectInsert(Obj, false);
    } else {
        switch (FCollision) {
        case csAbort:
            ProgressInterrupt();
            return;
        case csOverwrite:
        case csOverwriteAll:
            written = FDestFile->ObjectReplace(Obj, false);
            break;
        case csInsert:
        case csInsertAll:
            written = FDestFile->ObjectAdd(Obj, false);
            break;
        default:
            // Skipped, or the question closed without an answer: the
            // existing object is never replaced unasked.
            return;
        }
    }
    // A failed write is recorded and the reading goes on with the next object. The failed object
    // is not counted and its documents are not copied.
    if (!written) {
        FFailures.WriteFailed(*FDestFile, Format(MsgWriteFailed, {GrfIdtToStr(Obj->GetIdt()), FDestFile->GetDatabaseName(),
                                                                  FDestFile->GetTableName()}));
        return;
    }
    ++FDestCount;
    copyDocuments(old, Obj);
}

// Takes the links found under the source identifier and stores them under the one the object has
// after the write, as the two may differ. A failure is reported but the object stays written and
// counted.
void TImportGrfToRefController::copyDocuments(const TGrfIdt& OldIdt, const IGrfObjectPtr& Obj)
{
    if (!FImportDocuments || !FSourceDocumentFile || !FDestDocumentFile)
        return;
    if (!FSourceDocumentFile->AnyDoc(OldIdt))
        return;
    if (FSourceDocumentFile->ExportTo(FDestDocumentFile, OldIdt, Obj->GetIdt(), pmProgress, Obj->GetObjectName()) ==
        lrError)
        ProgressError(Format(msgDocFailed, {QStringLiteral("Dokumentace objektu"), GrfIdtToStr(Obj->GetIdt()),
                                            DestDatabaseName(), QString(FDestTableName + QStringLiteral("_Doc"))}));
}

// Finds or opens a definition table of the source. The cache compares table names alone, which is
// enough because importDef turns away other databases before calling. The pointer returned is good
// only until the list grows.
TCacheGrfFileRec* TImportGrfToRefController::sourceDefFile(const QString& Database, const QString& Table)
{
    for (TCacheGrfFileRec& rec : FSourceDefFiles)
        if (AnsiSameText(rec.TableName, Table))
            return &rec;
    TIdaError error;
    TCacheGrfFileRec rec;
    rec.TableName = Table;
    rec.GrfFile = TGrfFile::FreeOpen(ltGrf, SourceSessionName(), Database, Table, FSourcePassword, 0, QString(),
                                         readOptions(), error);
    // A failed open is cached too, with a null GrfFile, so the warning comes once per table and
    // not with each object that uses it.
    FSourceDefFiles.append(rec);
    if (!rec.GrfFile)
        ProgressWarning(Format(msgOpenFailed, {defFileText, Database, Table, IdaErrorToStr(error)}));
    return &FSourceDefFiles.last();
}

// Finds or opens the table that takes the definitions of one link: with destination "Ref", the
// link "Signs" gives "Ref_Signs" and an empty link gives "Ref" itself. Source.GrfFile must not be
// null, as its palette is read here; importDef checks that first.
TCacheGrfFileRec* TImportGrfToRefController::destDefFile(const QString& LinkName, const TCacheGrfFileRec& Source)
{
    const QString table = LinkName.isEmpty() ? FDestTableName : FDestTableName + u'_' + LinkName;
    for (TCacheGrfFileRec& rec : FDestDefFiles)
        if (AnsiSameText(rec.TableName, table))
            return &rec;
    TCacheGrfFileRec rec;
    rec.TableName = table;
    TIdaError error;
    const QString database = DestDatabaseName();
    // The reference file's own definitions go through the file the objects
    // go to, which the run emptied already.
    if (LinkName.isEmpty())
        rec.GrfFile = FDestFile;
    else
        rec.GrfFile = TGrfFile::Open(database, table, FDestPassword, true, error);
    if (!rec.GrfFile) {
        ProgressWarning(Format(msgOpenFailed, {defFileText, database, table, IdaErrorToStr(error)}));
    } else {
        // Emptying happens only when the table is first opened in a run. Later calls return from
        // the cache above, so definitions already copied are not deleted again.
        if (FClearDestFile && !LinkName.isEmpty() && !rec.GrfFile->DeleteObjects())
            ProgressError(Format(MsgNotCleared, {database, table}));
        if (!writePalette(*rec.GrfFile, Source.GrfFile->GetPalette()))
            ProgressError(Format(MsgWriteFailed, {QStringLiteral("Paleta barev"), database, table}));
    }
    FDestDefFiles.append(rec);
    return &FDestDefFiles.last();
}

// Copies one definition to the destination and rewrites DefLink so that the object finds it there.
// DefNumber stays as it is. Failures are reported and leave the object to be written all the same.
void TImportGrfToRefController::importDef(uint8_t Kind, QString& DefLink, int32_t& DefNumber, bool& Abort)
{
    (void)Abort;
    // Number 0 means there is no definition to bring over.
    if (DefNumber == 0)
        return;
    const QString sourceDb = SourceDatabaseName();
    QString database;
    QString table;
    if (!DefLink.isEmpty()) {
        // After a style was applied the links are looked up in the styles file's table, as the
        // style put them there. A link without a database means the source's own.
        const std::shared_ptr<IObjLinkTable>& links = LOldStyle.isEmpty() ? FSourceObjLinkTable : FStyleObjLinkTable;
        const TIdaFullName link = links ? links->Link(DefLink) : TIdaFullName();
        database = link.DatabaseName.isEmpty() ? sourceDb : link.DatabaseName;
        table = link.TableName;
    } else {
        database = sourceDb;
        // An empty link points into the file it was read from: the styles table when a style was
        // applied, otherwise the source table.
        table = LOldStyle.isEmpty() ? SourceTableName() : TSource::StylesTable;
    }
    if (!AnsiSameText(database, sourceDb)) {
        // Definitions of other databases stay where they lie.
        DefLink = database + u'_' + table;
        // Only the link is recorded, under a name joined from both parts: database "Lib" and table
        // "Signs" give "Lib_Signs". No definition is copied.
        TSource::PutLink(*FDestObjLinkTable, DefLink, TIdaFullName::Make(database, table, QString()));
        return;
    }
    // Definitions from the source table itself go into the reference file, whose link is empty.
    // Those of another table, say "Signs", keep that name as their link.
    DefLink = AnsiSameText(table, SourceTableName()) ? QString() : table;
    TCacheGrfFileRec* source = sourceDefFile(database, table);
    if (!source->GrfFile)
        return;
    // The caches are lists that grow: find the destination before holding
    // the source's address any longer.
    const int sourceIndex = int(source - FSourceDefFiles.data());
    TCacheGrfFileRec* dest = destDefFile(DefLink, *source);
    source = &FSourceDefFiles[sourceIndex];
    if (!dest->GrfFile)
        return;
    // The definition keeps its number in the destination, so the object's reference needs no
    // renumbering.
    const TGrfIdt idt = TGrfIdt::Make(Kind, 0, 0, DefNumber);
    // Each definition is copied once per run, however many objects use it.
    bool save = false;
    if (!IdtCacheFind(dest->Idts, idt, save)) {
        const IMapObjectPtr def = CreateMapObjectByKind(Kind);
        if (!def || !source->GrfFile->ObjectRead(idt, def)) {
            ProgressWarning(Format(MsgReadFailed, {GrfIdtToStr(idt), database, table}));
            return;
        }
        def->SetLayerType(ltRef);
        if (!dest->GrfFile->ObjectWrite(def, false)) {
            ProgressError(Format(MsgWriteFailed, {GrfIdtToStr(idt), dest->GrfFile->GetDatabaseName(),
                                                  dest->GrfFile->GetTableName()}));
            return;
        }
        // Noted only after a successful write: a definition that could not be read or written is
        // tried again with the next object that uses it.
        const int at = IdtCacheAdd(dest->Idts, idt);
        dest->Idts[at].NewNumber = uint32_t(DefNumber);
    }
    // Runs for a cached definition as well. An empty link means the reference file itself and
    // needs no entry.
    if (!DefLink.isEmpty())
        TSource::PutLink(*FDestObjLinkTable, DefLink,
                         TIdaFullName::Make(dest->GrfFile->GetDatabaseName(), dest->GrfFile->GetTableName(),
                                            FDestPassword));
}

// Without a store the settings stay as they are. Kinds and levels pass their current values as the
// default, the other keys read here pass fixed ones.
void TImportGrfToRefController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    const uint8_t connection = Cfg->ReadByte(section, keySourceConnectionType, ctTCP);
    // The stored byte is checked before the cast, so a value above ctSharedMemory becomes ctTCP
    // and not an unknown connection type.
    FSourceConnectionType = connection <= ctSharedMemory ? TidaConnectionType(connection) : ctTCP;
    LoadSourceSettings(*Cfg, section);
    FImportDocuments = Cfg->ReadBoolean(section, keyImportDocuments, true);
    FApplyStyle = Cfg->ReadBoolean(section, keyApplyStyle, true);
    FTheme = Cfg->ReadInteger(section, keyTheme, 0);
    FSelectedKinds = Cfg->ReadByteSet(section, keySelectedKinds, FSelectedKinds);
    FSelectedLevels = Cfg->ReadWordArray(section, keySelectedLevels, FSelectedLevels);
    LoadDestSettings(*Cfg, section);
    const uint8_t collision = Cfg->ReadByte(section, keyGlobalCollision, gcsRequest);
    // A value out of range falls back to asking, the choice that overwrites nothing without an
    // answer.
    FGlobalCollision = collision <= gcsInsertAll ? TTriStateCollision(collision) : gcsRequest;
}

// The counterpart of LoadConfiguration, with the same section and keys. A setting added to one has
// to be added to the other, or it is lost between sessions.
void TImportGrfToRefController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    Cfg->WriteByte(section, keySourceConnectionType, FSourceConnectionType);
    SaveSourceSettings(*Cfg, section);
    Cfg->WriteBoolean(section, keyImportDocuments, FImportDocuments);
    Cfg->WriteBoolean(section, keyApplyStyle, FApplyStyle);
    Cfg->WriteInteger(section, keyTheme, FTheme);
    Cfg->WriteByteSet(section, keySelectedKinds, FSelectedKinds);
    Cfg->WriteWordArray(section, keySelectedLevels, FSelectedLevels);
    SaveDestSettings(*Cfg, section);
    Cfg->WriteByte(section, keyGlobalCollision, FGlobalCollision);
}
