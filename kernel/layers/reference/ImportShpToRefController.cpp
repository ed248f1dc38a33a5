/*
 * Turns the shapes of a shapefile into graphic objects of a reference file, and optionally their
 * ".dbf" records into a linked external table, all inside one transaction. Import drives the run:
 * OpenFiles checks the sources and then opens the destination, WriteDefinitions puts in the level,
 * palette and link tables, and the reader hands shapes one by one to ImportElement. Finished
 * objects and their records gather in a batch that WritePending stores, once when it is full and
 * once more after the last shape. The ".dbf" has a cursor of its own that must keep step with the
 * shapes, since position is all that pairs a record with its shape. ReleaseFiles ends the run on
 * every path, exceptions included.
 */
#include "kernel/layers/reference/ImportShpToRefController.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/dgn/import/ImportFromDgnController.h"
#include "kernel/exchange/import/ActiveFileImport.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/exchange/import/ImportTypes.h"
#include "kernel/exchange/shp/DgnLinkDbFile.h"
#include "kernel/exchange/shp/ExportShpController.h"
#include "kernel/exchange/shp/import/ImportShpToGrfController.h"
#include "kernel/grffiles/GrfSpatialIndex.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaBulkFill.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/reference/RefImportDest.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjectFactory.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {

// LoadConfiguration and SaveConfiguration share these key names. Changing one makes settings saved
// under the old name read as their defaults.
const QString keyObjLinkTable = QStringLiteral("ObjLinkTable");
const QString keyGrfLevelNumber = QStringLiteral("GrfLevelNumber");
const QString keyGrfLevelName = QStringLiteral("GrfLevelName");
const QString keyImportDb = QStringLiteral("ImportDb");
const QString keyCopyObjDef = QStringLiteral("CopyObjDef");
const QString keyCoordType = QStringLiteral("CoordType");
const QString keyUoM = QStringLiteral("UnitOfMeasureType");

// The graphic kinds of the templates: point, line, area.
constexpr uint8_t templateKinds[3] = {1, 2, 3};

// Takes the definition the shapefile export uses for "Gid", so both sides agree on its type and
// width; the field built by hand serves only when that list has no such entry.
TidaField gidField()
{
    for (const TidaField& f : ShpAttrFields())
        if (f.Name == QLatin1String("Gid"))
            return f;
    return TidaField::Make(QStringLiteral("Gid"), QString(), idaDouble, 14, fmData, QString());
}

} // namespace

TImportShpToRefController::TImportShpToRefController() : FObjLinkTable(NewMapObject<tObjLinkTable>())
{
    // The slots follow templateKinds, so index 0 holds kind 1, index 1 kind 2 and index 2 kind 3.
    // The cast leaves a slot null when the created object is not a graphic one.
    for (int i = 0; i < 3; ++i)
        FGrfAttrObjects[i] = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(templateKinds[i]));
}

TImportShpToRefController::~TImportShpToRefController() = default;

// An index outside 0 to 2 gives null rather than reading past the array.
IGrfObjectPtr TImportShpToRefController::GetGrfAttrObjects(int Index) const
{
    return Index >= 0 && Index < 3 ? FGrfAttrObjects[size_t(Index)] : nullptr;
}

// An index outside 0 to 2 is ignored. A null Value is stored as it is and empties the slot.
void TImportShpToRefController::SetGrfAttrObjects(int Index, const IGrfObjectPtr& Value)
{
    if (Index >= 0 && Index < 3)
        FGrfAttrObjects[size_t(Index)] = Value;
}

// ---- the run ---------------------------------------------------------------------------------

bool TImportShpToRefController::OpenFiles()
{
    // A coordinate system the import cannot convert is refused before the
    // reference file is touched; S-JTSK or WGS84 is read as the .prj says.
    TCoordType coord = FCoordType;
    // coord is a local copy, so what the ".prj" says holds for this run alone; FCoordType, which
    // SaveConfiguration writes, keeps the user's choice. The source opening and the extent check
    // below must both use coord, not the field.
    if (!TImportShpToGrfController::CoordTypeOfPrj(FSourceFileName, coord))
        return false;
    FSourceFile = TImportShpToGrfController::OpenShpSource(FSourceFileName, coord, FUoM);
    if (!FSourceFile)
        return false;
    // Coordinates the reference file cannot hold are refused before it is
    // touched, not entity by entity.
    if (TImportShpToGrfController::RefuseExtent(*FSourceFile, coord, FUoM))
        return false;
    TIdaError error;
    if (FImportDb) {
        // An exception from the session becomes a message and a plain false, so the run ends
        // before the destination is opened.
        try {
            FBDESessionName = TExportShpController::OpenBDESession();
        } catch (const Exception& e) {
            MessageError(e.Message());
            return false;
        }
        const QFileInfo info(FSourceFileName);
        // completeBaseName cuts only the last suffix: "roads.v2.shp" looks for "roads.v2.dbf".
        const QString table = info.completeBaseName() + QStringLiteral(".dbf");
        // Only a table that is there is read: the attribute table of the
        // user's shapefile is never created beside it.
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        // A missing map, manager, session or database each leaves db null, and all of them end in
        // the same idaTblUnknown message below.
        const IidaSessionPtr session = ida ? ida->SessionOpen(FBDESessionName) : nullptr;
        const IidaDatabasePtr db = session ? session->DatabaseOpen(info.path()) : nullptr;
        if (db && db->TableExists(table))
            FSourceDbFile = TShpDbFile::Open(FBDESessionName, info.path(), table, {}, false, false, error,
                                             tCodePageShp::cpLatin2);
        else
            error = TIdaError(idaTblUnknown, 0, table);
        if (!FSourceDbFile) {
            MessageErrorFmt(MsgOpenFailed, {QStringLiteral("databázový soubor"), info.path(), table,
                                            IdaErrorToStr(error)});
            return false;
        }
        // The records go with the shapes by their order: a table of another
        // count (a copy stopped halfway, another shapefile's table) would
        // give the later objects no record, or another object's, without a
        // word.
        const int records = FSourceDbFile->GetDataSource()->GetRecordCount();
        // For example, 120 records against 118 shapes are refused here, while the destination is
        // still unopened.
        if (records != FSourceFile->GetElementCount()) {
            MessageErrorFmt(MsgRecordCount, {info.path(), table, records, FSourceFile->GetElementCount()});
            return false;
        }
    }
    // The destination is opened only after every check of the sources has passed, so a refused
    // shapefile leaves it alone.
    if (!OpenDest(error)) {
        MessageErrorFmt(MsgOpenFailed, {QStringLiteral("grafický soubor"), DestDatabaseName(), FDestTableName,
                                        IdaErrorToStr(error)});
        return false;
    }
    if (FImportDb) {
        // The external table takes the ".dbf" fields under names the
        // database accepts, and the object's global identifier.
        TidaFields fields;
        // Each field is taken by value because its name is changed. TakeDbRecord finds the
        // destination fields by passing the source names through the same StrToSafeAscii; if only
        // one of the two places changed, the lookup would miss and the values would be left out.
        for (TidaField f : FSourceDbFile->GetDataSource()->GetFieldList()) {
            f.Name = StrToSafeAscii(f.Name);
            fields.append(f);
        }
        fields.append(gidField());
        // A destination "Roads" gets the external table "Roads_Dat". WriteDefinitions and
        // WritePending ask the opened table for its name instead of building it again.
        const QString name = FDestTableName + DatSuffix;
        FDestDbFile = TDgnLinkDbFile::Open(DestSessionName(), DestDatabaseName(), name, fields, true, error);
        if (!FDestDbFile) {
            MessageErrorFmt(MsgOpenFailed,
                            {QStringLiteral("databázový soubor"), DestDatabaseName(), name, IdaErrorToStr(error)});
            return false;
        }
    }
    return true;
}

// Runs inside the transaction, before the first object. Failures of the levels, the palette and
// the definition links are shown and the import goes on; only the link table of external databases
// raises, since the records could not be found through the objects without it.
void TImportShpToRefController::WriteDefinitions()
{
    const QString database = FDestFile->GetDatabaseName();
    const QString table = FDestFile->GetTableName();
    const auto failed = [&](const char* What) {
        MessageErrorFmt(MsgWriteFailed, {QString::fromUtf8(What), database, table});
    };
    if (!MergeImportLevels(*FDestFile, {FGrfLevel}, ltRef))
        failed("Grafické vrstvy");

    auto palette = NewMapObject<TObjPalette>();
    palette->LoadDefault();
    palette->SetLayerType(ltRef);
    if (!FDestFile->ObjectWrite(palette, false))
        failed("Paleta barev");

    // Needed only when definitions are not copied: the objects then keep the link names their
    // templates brought, and the destination must be able to resolve them. With copying on,
    // CopyDefinition empties the links instead.
    if (!FCopyObjDef && FObjLinkTable) {
        auto links = NewMapObject<tObjLinkTable>();
        // After a failed read a new table is made, so the merge starts from an empty one and not
        // from whatever the read left behind.
        if (!FDestFile->ObjectRead(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0), links))
            links = NewMapObject<tObjLinkTable>();
        for (int i = 0; i < FObjLinkTable->GetLinkCount(); ++i) {
            const TLinkRow row = FObjLinkTable->GetLinks(i);
            // A name known to both tables is pointed at the imported table; the destination's
            // other links stay as they are.
            if (links->LinkExists(row.Name))
                links->LinkUpdate(row.Name, row.Table);
            else
                links->LinkAdd(row.Name, row.Table);
        }
        links->SetLayerType(ltRef);
        if (!FDestFile->ObjectWrite(links, false))
            failed("Tabulka připojených souborů");
    }

    if (FImportDb) {
        const QString name = FDestDbFile->GetTableName();
        // Only the table name is filled in. The row's remaining fields keep their defaults, so the
        // link carries no database name of its own.
        TLinkRow row;
        row.Name = name;
        row.Table.TableName = name;
        if (!MergeImportDbLinks(*FDestFile, {row}, QString(), ltRef))
            RaiseMsgFmt(MsgWriteFailed, {QStringLiteral("Tabulka externích databází"), database, table});
    }
}

// The pending records go before FDestDbFile, because their buffer was made from that table's data
// source.
void TImportShpToRefController::ReleaseFiles()
{
    FPending.clear();
    FPendingRecords.reset();
    FPendingRecordCount = 0;
    FSourceFile.reset();
    FSourceDbFile.reset();
    FDestDbFile.reset();
    ReleaseDest();
}

void TImportShpToRefController::Import()
{
    // Declared before the run and the deferrals, so it is destroyed after them: they work on the
    // destination's data source and need it open until they are done. It also covers the early
    // returns and an exception from WriteDefinitions.
    struct TRelease
    {
        TImportShpToRefController& C;
        ~TRelease() { C.ReleaseFiles(); }
    } release{*this};
    FDestCount = 0;
    FBadRecords.clear();
    FFailures.Clear();
    FNextNumbers.clear();
    FPending.clear();
    FPendingRecords.reset();
    FPendingRecordCount = 0;
    // The field positions belong to one pair of tables. Emptying the list makes TakeDbRecord look
    // them up again for this run.
    FDestFields.clear();
    // Failure is the starting state, so an early return or an exception leaves the run marked as
    // failed.
    FLastResult = lrError;
    if (!OpenFiles())
        return;

    // Emptying the file empties its external table with it: its records
    // are keyed by the numbers the new objects get again.
    const auto clear = [this](const IGrfFilePtr& Dest) {
        try {
            TImportRun::ClearGrfFile(Dest);
            if (FDestDbFile && !FDestDbFile->Clear())
                MessageErrorFmt(MsgNotCleared, {Dest->GetDatabaseName(), FDestDbFile->GetTableName()});
        } catch (const Exception&) {
            MessageErrorFmt(MsgNotCleared, {Dest->GetDatabaseName(), Dest->GetTableName()});
        }
    };
    TImportRun run(FDestFile, FClearDestFile ? TImportRun::TClearProc(clear) : TImportRun::TClearProc());
    WriteDefinitions();
    // The objects go into the spatial index together at the end. Into a
    // file that holds fewer rows than the shapefile brings, the rows' other
    // indexes that admit duplicates are made once at the end as well:
    // sorting all the rows once costs less than adding each new one to them.
    TGrfRectIndexDeferral rectIndex(FDestFile->GetDataSource());
    IidaDataSource& destRows = *FDestFile->GetDataSource();
    IidaBulkFillTarget* const bulk = IdaBulkFillTarget(destRows);
    // A destination with 500 rows and a shapefile of 800 shapes defers the indexes; one with 10000
    // rows does not, as rebuilding them would sort far more than is added. IndexesDefer comes last
    // in the condition so that it is called only when the rest holds, and its result decides
    // whether IndexesRebuild is due below.
    const bool indexesDeferred =
        bulk && destRows.GetRecordCount() <= FSourceFile->GetElementCount() && bulk->IndexesDefer();
    // The change times of the file and of its external table are stamped
    // once each at the end, instead of a look-up for every row written.
    TidaChangeTimeDeferral objectStamps(&destRows);
    TidaChangeTimeDeferral recordStamps(FImportDb && FDestDbFile ? FDestDbFile->GetDataSource().get() : nullptr);

    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // One user and one time are taken for the whole run, so all its objects carry the same stamp.
    // Without a server clock the local time is used, without an administration service user 0.
    FDestUser = admin ? admin->ActiveUser() : 0;
    FDestTime = asc ? asc->ServerTime() : Now();
    // First gives false for an empty table, and the objects are then made without records.
    FDbfOnRecord = FSourceDbFile && FSourceDbFile->GetDataSource()->First();
    // Asked once, before the first batch. It still holds for later batches: the rows added
    // meanwhile are the run's own, and each object has a number of its own within its kind.
    FDestDbEmpty = FDestDbFile && FDestDbFile->RecordCount() == 0;
    FLastResult = FSourceFile->ReadElements(
        [this](const IShpElementPtr& Element, void*, bool& Abort, QString&) { ImportElement(Element, Abort); },
        nullptr, pmProgress, TImportShpToGrfController::ProgressCaption);
    // Stores the last, incomplete batch: of 2500 shapes that all convert, 2000 went in during the
    // read and 500 go in here. It must come before the indexes are rebuilt and the result is
    // judged, as both depend on the rows and on FDestCount.
    WritePending();
    // Without its server the run's commit tells, and nothing else is tried.
    const bool indexFailed =
        FLastResult != lrError && !FFailures.ConnectionLost() && (!objectStamps.Restore() || !recordStamps.Restore() ||
                                   (indexesDeferred && !bulk->IndexesRebuild()) || !rectIndex.Restore());
    if (indexFailed) {
        MessageErrorFmt(MsgWriteFailed,
                        {QStringLiteral("Prostorový index"), FDestFile->GetDatabaseName(), FDestFile->GetTableName()});
        FLastResult = lrError;
    }
    // Read to its end with nothing written is no success: the levels and
    // definitions written for it go back with the run.
    const bool nothing = FLastResult == lrOK && FDestCount == 0;
    if (nothing)
        FLastResult = lrError;
    FinishRun(run, FLastResult);
    if (FLastResult == lrError)
        FDestCount = 0; // rolled back: the count tells what lasted
    const QString bad = TImportShpToGrfController::BadRecordsText(FBadRecords);
    if (nothing) {
        MessageError(QStringLiteral("Import neproběhl: do referenčního souboru nebyl zapsán žádný objekt.<br>"
                                    "Důvody uvádí hlášení importu.") + bad);
        return;
    }

    // A failed index has already shown its message, so the read error is reported only for the
    // other failures. The file is entered in the layer's table only when the run was kept.
    if (!ReportKept(bad)) {
        if (!indexFailed)
            MessageError(QStringLiteral("Chyba při čtení zdrojového souboru!"));
        return;
    }
    AttachDest();
}

// Does nothing without a ".dbf" or once its end is passed. After the last record FDbfOnRecord
// turns false, and TakeDbRecord then refuses to read.
void TImportShpToRefController::AdvanceDbf()
{
    if (FSourceDbFile && FDbfOnRecord)
        FDbfOnRecord = FSourceDbFile->GetDataSource()->Next();
}

void TImportShpToRefController::ImportElement(const IShpElementPtr& Element, bool& Abort)
{
    // A null shape makes no object but uses up its record: if shape 3 is null, record 3 is passed
    // over and shape 4 still meets record 4.
    if (!Element) {
        AdvanceDbf();
        return;
    }
    const IGrfObjectPtr obj = Element->SaveToGrf();
    if (!obj) {
        FBadRecords << Element->GetNumber();
        ProgressWarning(Format(TImportShpToGrfController::MsgBadRecord,
                               {Element->GetNumber(), FSourceFile->GetFileName()}));
        AdvanceDbf();
        return;
    }
    obj->SetLayerType(ltRef);
    TGrfIdt idt = TGrfIdt::Make(obj->GetKind(), FGrfLevel.Number, 0, 0);
    // The file's next free number is asked once per kind; the run's
    // transaction keeps other writers of the file out until it ends, so the
    // numbers after it are free as well.
    int32_t& next = FNextNumbers[idt.Kind];
    if (next <= 0)
        next = FDestFile->FreeIdtNumber(idt);
    // If the file's first free number for a kind is 41, its objects get 41, 42, 43 and so on,
    // without asking the file again. A number whose object later fails to be written is not given
    // out a second time.
    idt.Number = next;
    obj->SetIdt(idt);
    obj->SetTableExtDbCount(0);
    obj->SetCreationTime(FDestTime);
    obj->SetUpdateTime(FDestTime);
    obj->SetCreationUser(FDestUser);
    obj->SetUpdateUser(FDestUser);
    // An object of kind 2 takes its display from slot 1. A kind outside templateKinds keeps the
    // display the shape was converted with.
    for (int i = 0; i < 3; ++i)
        if (templateKinds[i] == obj->GetKind())
            CopyTemplateDisplay(FGrfAttrObjects[size_t(i)], *obj);
    // Comes after the template's display is copied, because that display brings the definition
    // references to be resolved here.
    if (FCopyObjDef) {
        obj->ChangeDefs([this](uint8_t Kind, QString& DefLink, int32_t& DefNumber, void*,
                               bool& Stop) { CopyDefinition(Kind, DefLink, DefNumber, Stop); },
                        nullptr, Abort);
        // Leaves before the number is used up and before the object joins the batch, so an aborted
        // object is dropped whole.
        if (Abort)
            return;
    }
    obj->SetTableExtDbCount(0);
    ++next;
    int record = -1;
    if (FImportDb && FDestDbFile) {
        // The buffer has as many places as a batch has objects. An object takes at most one and a
        // full batch is written at once, so FPendingRecordCount stays a valid index.
        if (!FPendingRecords)
            FPendingRecords = std::make_unique<TidaRecordArray>(FDestDbFile->GetDataSource(), int(PendingObjects));
        // The place is counted only on success; after a refusal the next object uses the same
        // place again. The identity must be set on the object by now, since it is copied into the
        // record.
        if (TakeDbRecord(*obj, FPendingRecords->At(FPendingRecordCount)))
            record = FPendingRecordCount++;
    }
    FPending.push_back({obj, record});
    if (FPending.size() >= PendingObjects)
        WritePending();
}

void TImportShpToRefController::WritePending()
{
    // Empties the batch on every way out, so objects whose writing was given up are not tried
    // again with the next batch.
    const auto done = qScopeGuard([this] {
        FPendingRecords.reset();
        FPendingRecordCount = 0;
        FPending.clear();
    });
    if (FFailures.ConnectionLost())
        return;
    // Records go first because an object must carry its link to the external table before it is
    // stored itself; a link added afterwards would stay in memory only.
    if (FPendingRecordCount > 0) {
        // Into a table that began empty the records go together; one that
        // fails goes back whole, and each is then written alone.
        const bool together = FDestDbEmpty && FDestDbFile->RecordsAdd(FPendingRecords->Data(), FPendingRecordCount);
        for (const TPending& p : FPending) {
            if (p.Record < 0)
                continue;
            // When the group insert succeeded, the single write is skipped and the object is just
            // linked. An object whose own record fails is still written, without a link, unless
            // WriteFailed tells to stop.
            if (together || FDestDbFile->RecordWrite(FPendingRecords->At(p.Record)))
                p.Obj->TableExtDbAdd(FDestDbFile->GetTableName());
            else if (FFailures.WriteFailed(*FDestDbFile, Format(MsgWriteFailed, {GrfIdtToStr(p.Obj->GetIdt()),
                                                                                 FDestDbFile->GetDatabaseName(),
                                                                                 FDestDbFile->GetTableName()})))
                return;
        }
    }
    FPendingRecords.reset();
    FPendingRecordCount = 0;
    std::vector<IMapObjectPtr> objects;
    objects.reserve(FPending.size());
    for (const TPending& p : FPending)
        objects.push_back(p.Obj);
    std::vector<bool> written;
    // The flags in written follow the order of objects, so index i finds the identity to report
    // for an object that was not stored.
    FDestCount += FDestFile->ObjectsInsertEach(objects, written);
    for (size_t i = 0; i < objects.size(); ++i)
        if (!written[i] && FFailures.WriteFailed(*FDestFile, Format(MsgWriteFailed, {GrfIdtToStr(objects[i]->GetIdt()),
                                                                                     FDestFile->GetDatabaseName(),
                                                                                     FDestFile->GetTableName()})))
            return;
}

QVariant TImportShpToRefController::GetSourceValue(const void* Rec, int Field)
{
    return FSourceDbFile->GetDataSource()->GetValue(Rec, Field);
}

bool TImportShpToRefController::TakeDbRecord(const IGrfObject& Obj, void* To)
{
    if (!FSourceDbFile || !FDestDbFile || !FDbfOnRecord)
        return false;
    const IidaDataSourcePtr source = FSourceDbFile->GetDataSource();
    const IidaDataSourcePtr dest = FDestDbFile->GetDataSource();
    // The ".dbf" driver gives its values from the record it stands on: read
    // without a copy into a record of the caller's, as each value is taken.
    if (!source->RecordRead(nullptr, true))
        return false;
    // Where each field goes, found by name once for the run.
    if (FDestFields.isEmpty()) {
        for (const TidaField& f : source->GetFieldList())
            FDestFields << dest->FieldIndex(StrToSafeAscii(f.Name));
        const char* const names[] = {"Kind", "Level", "Specif", "Number", "Gid"};
        for (size_t i = 0; i < FDestIdtFields.size(); ++i)
            FDestIdtFields[i] = dest->FieldIndex(QString::fromLatin1(names[i]));
    }
    // The place may hold values from an attempt that was refused, and fields without a source must
    // end up null.
    dest->RecordNull(To);
    for (int i = 0; i < FDestFields.size(); ++i)
        if (FDestFields[i] >= 0)
            dest->SetValue(To, FDestFields[i], GetSourceValue(nullptr, i));
    // The identity is set after the copied columns, so a ".dbf" column landing on one of these
    // fields cannot replace the key that ties the record to its object.
    const TGrfIdt idt = Obj.GetIdt();
    const QVariant values[] = {idt.Kind, idt.Level, idt.Specif, idt.Number, double(Obj.GetGid())};
    for (size_t i = 0; i < FDestIdtFields.size(); ++i)
        if (FDestIdtFields[i] >= 0)
            dest->SetValue(To, FDestIdtFields[i], values[i]);
    // The cursor moves only now, because the values above were read straight from the record it
    // stood on.
    AdvanceDbf();
    return true;
}

// Called for each definition reference of an object. An empty link or one the link table does not
// know is left as it is. Failures are only reported to the progress and the abort flag is not
// touched, so a missing definition does not stop the import.
void TImportShpToRefController::CopyDefinition(uint8_t Kind, QString& DefLink, int32_t& DefNumber, bool&)
{
    if (DefLink.isEmpty() || !FObjLinkTable)
        return;
    const int index = FObjLinkTable->LinkIndex(DefLink);
    if (index < 0)
        return;
    const TLinkRow row = FObjLinkTable->GetLinks(index);
    // A link without a database name means the database of the reference files.
    const QString database = row.Table.DatabaseName.isEmpty() ? RefImportDestDatabaseName() : row.Table.DatabaseName;
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::PublicOpen(ltRef, database, row.Table.TableName, row.Table.Password, error);
    if (!file) {
        ProgressError(Format(MsgOpenFailed, {QStringLiteral("definiční soubor"), database, row.Table.TableName,
                                             IdaErrorToStr(error)}));
        return;
    }
    // Definitions are found by kind and number alone, with level and specification 0. The number
    // is kept in the destination, so DefNumber needs no change.
    const TGrfIdt idt = TGrfIdt::Make(Kind, 0, 0, DefNumber);
    const IMapObjectPtr def = file->ObjectRead(idt);
    if (!def) {
        ProgressWarning(Format(MsgReadFailed, {GrfIdtToStr(idt), database, row.Table.TableName}));
        return;
    }
    def->SetLayerType(ltRef);
    // The link is emptied only once the definition is stored; an empty link makes the reference
    // point into the object's own file. After a failure it keeps naming the definition file.
    if (FDestFile->ObjectWrite(def, false))
        DefLink.clear();
    else
        ProgressError(Format(MsgWriteFailed, {GrfIdtToStr(idt), FDestFile->GetDatabaseName(), FDestFile->GetTableName()}));
}

// ---- configuration ---------------------------------------------------------------------------

void TImportShpToRefController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    LoadSourceSettings(*Cfg, section);
    // The table in use is replaced in any case: when the key is absent or its XML cannot be read,
    // the controller gets an empty one and not the links of an earlier load.
    auto links = NewMapObject<tObjLinkTable>();
    if (Cfg->KeyExists(section, keyObjLinkTable))
        if (const IXmlDocumentPtr xml = Cfg->ReadXml(section, keyObjLinkTable, QStringLiteral("nv-object")))
            if (const IXmlNodePtr node = xml->DocumentElement())
                links->LoadFromXML(node);
    FObjLinkTable = links;
    FGrfLevel.Number = Cfg->ReadWord(section, keyGrfLevelNumber, 1);
    FGrfLevel.Name = Cfg->ReadString(section, keyGrfLevelName, QStringLiteral("Shp1"));
    FImportDb = Cfg->ReadBoolean(section, keyImportDb, true);
    FCopyObjDef = Cfg->ReadBoolean(section, keyCopyObjDef, true);
    const uint8_t coord = Cfg->ReadByte(section, keyCoordType, ctJTSK);
    // A stored byte beyond the last known value falls back to the default, so the cast cannot
    // yield a value outside the enumeration. The unit below is treated the same way.
    FCoordType = coord <= ctWGS ? TCoordType(coord) : ctJTSK;
    const uint8_t uom = Cfg->ReadByte(section, keyUoM, uomtMetre);
    FUoM = uom <= uomtMillimetre ? TUnitOfMeasureType(uom) : uomtMetre;
    TImportShpToGrfController::LoadTemplates(*Cfg, section, FGrfAttrObjects);
    LoadDestSettings(*Cfg, section);
}

// Mirrors LoadConfiguration key by key, with the section name made by the same ControllerSection.
// A setting added to one must be added to the other to last.
void TImportShpToRefController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    SaveSourceSettings(*Cfg, section);
    // SetObjLinkTable accepts null, and then there is no table to turn into XML.
    if (FObjLinkTable)
        Cfg->WriteXml(section, keyObjLinkTable, FObjLinkTable->SaveToXMLDoc());
    Cfg->WriteWord(section, keyGrfLevelNumber, FGrfLevel.Number);
    Cfg->WriteString(section, keyGrfLevelName, FGrfLevel.Name);
    Cfg->WriteBoolean(section, keyImportDb, FImportDb);
    Cfg->WriteBoolean(section, keyCopyObjDef, FCopyObjDef);
    Cfg->WriteByte(section, keyCoordType, FCoordType);
    Cfg->WriteByte(section, keyUoM, FUoM);
    TImportShpToGrfController::SaveTemplates(*Cfg, section, FGrfAttrObjects);
    SaveDestSettings(*Cfg, section);
}
