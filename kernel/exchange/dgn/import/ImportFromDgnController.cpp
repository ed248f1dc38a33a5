/*
 * Reads a DGN drawing in two separate passes: ReadLevels collects its level names, element types,
 * extent and coordinate sign, and PerformProcessing_Internal converts the elements and writes them
 * to the destination file. During the import each element goes through importElement, which
 * filters, converts and writes it, then copies its linked dBase records through linkExternal,
 * copyRecord and linkTable. The levels and link tables used on the way are gathered in
 * FUsedGrfLevels and FUsedLinks and merged into the destination after the objects. FDest,
 * FExternal and the table caches live for one run only and are released on success and on an
 * exception alike.
 */
#include "kernel/exchange/dgn/import/ImportFromDgnController.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/exchange/dgn/DgnTextElements.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/Records.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerRef.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/exchange/import/ImportTypes.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/dgn/DgnDbLink.h"
#include "kernel/exchange/dgn/import/DgnExternalDbs.h"
#include "kernel/exchange/dgn/import/DgnPreread.h"
#include "kernel/exchange/shp/DgnLinkDbFile.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/dbf/DbfFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjPointDefIntf.h"
#include "kernel/objects/ObjText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

const QString TImportDGNController::ReadLevelsCaption = QStringLiteral("Čtení vrstev:  ");
const QString TImportDGNController::TerminateQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
const QString TImportDGNController::MsgPrepareFailed =
    QStringLiteral("chyba při přípravě externích databází DBF pro import DGN");
// The three places take the object, the database and the table, in that order. The steps that
// write levels, links and the palette reuse the text with a description in place of the object
// identifier.
const QString TImportDGNController::MsgWriteFailed = QStringLiteral(
    "<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString TImportDGNController::MsgCountEnt = QStringLiteral("Počet importovaných entit : %d");
const QString TImportDGNController::RefQuestion =
    QStringLiteral("Chcete importovaný soubor připojit do tabulky referenčních souborů?");
const QString TImportDGNController::RefQuestionId =
    QStringLiteral("Import referenčních souborů\\Připojení souboru do tabulky");
const QString TImportDGNController::MsgTableUnreadable = QStringLiteral("Tabulku %s externí databáze nelze přečíst: %s");
const QString TImportDGNController::CatalogueTable = QStringLiteral("MSCATLOG.DBF");

namespace {

// These texts are the names under which settings are stored, so changing one makes values saved
// earlier unreachable.
const QString keyImportExternalDb = QStringLiteral("ImportExternalDb");
const QString keyMimoUzemi = QStringLiteral("MimoUzemi");
const QString keyTextEncoding = QStringLiteral("TextEncoding");
const QString keyExternalDefFile = QStringLiteral("ExternalDefFile");
const QString keyStandardPalette = QStringLiteral("StandardPalette");
const QString keySelectedLevels = QStringLiteral("SelectedLevels");
const QString keyElementKinds = QStringLiteral("ElementKinds");

// Builds the storage key for one level, for example LevelLinks\12\Name for level 12 and the part
// Name.
QString levelKey(int DgnLevel, const QString& What)
{
    return QStringLiteral("LevelLinks\\") + QString::number(DgnLevel) + u'\\' + What;
}

// Level 0 is left out, so elements on it are not imported unless the selection is extended.
TByteSet levelsOneTo63()
{
    TByteSet s;
    for (int l = 1; l <= 63; ++l)
        s.Include(uint8_t(l));
    return s;
}

// The types that become graphic objects: text nodes (7) and point strings
// (22) are read but not imported.
bool converted(uint8_t Kind)
{
    // Types 34 and 5 are missing because importElement deals with cell definitions and the colour
    // table before it asks here.
    switch (Kind) {
    case 2: case 3: case 4: case 6: case 11: case 12: case 14: case 15: case 16: case 17: case 21: case 35: case 36:
        return true;
    default:
        return false;
    }
}

// Null when there is no map; linkTable checks for that.
std::shared_ptr<IidaManager> ida()
{
    return Map ? Map->GetIda() : nullptr;
}

} // namespace

// ---- the controller ----

TImportDGNController::TImportDGNController(TLayerType aLayerType)
    : TImportController(aLayerType), FLevelLinks(DefaultLevelLinks()), FSelectedLevels(levelsOneTo63()),
      FElementKinds(DgnImportableKinds())
{
}

TImportDGNController::~TImportDGNController() = default;

// Links each level from 1 to 63 to a graphic level of the same number, so level 12 goes to graphic
// level 12 named Vrstva12. ReadLevels replaces the whole list when the drawing brings its own
// names.
TLevelLinks TImportDGNController::DefaultLevelLinks()
{
    TLevelLinks links;
    for (int n = 1; n <= 63; ++n) {
        TLevelLinkRec l;
        l.DGNLevelNumber = uint16_t(n);
        l.GrfLevel = tGrfLevelRec{uint16_t(n), QStringLiteral("Vrstva") + QString::number(n)};
        links << l;
    }
    return links;
}

// ---- the levels ----

bool TImportDGNController::ReadLevels()
{
    FSrcLevelLinks.clear();
    FKinds.Clear();
    FRect = TMapRectF();
    FRectSet = false;
    TReadResult result;
    {
        ProgressInit(pmProgress, 100, ReadLevelsCaption + QFileInfo(FSourceFileName).fileName(), TerminateQuestion);
        TProgressDoneGuard done;
        QString log;
        tDgnReadHooks hooks;
        hooks.Classes = ElementClasses;
        result = tDgnReader::Execute(
            FSourceFileName, rmReadOnly,
            [this](tDgnElement* E, float Progress, bool& Abort, tDgnSettings& S) {
                // The reader's callback copes with a null element by skipping it, before any
                // progress or abort handling.
                if (!E)
                    return;
                if (ProgressInterrupted()) {
                    Abort = true;
                    return;
                }
                ProgressSetTo(int(std::lround(Progress)));
                const uint8_t kind = E->GetElementType();
                const tElementHdr hdr = E->ElementHdr();
                // Only importable types count towards the type set and the extent, so other
                // elements cannot stretch the rectangle. FRectSet makes the first range the
                // starting value; a union with the default rectangle could draw its coordinates
                // into the result.
                if (DgnImportableKinds().Contains(kind)) {
                    FKinds.Include(kind);
                    const TMapRectF r = S.ConvertToMapRect(hdr.Range);
                    FRect = FRectSet ? UnionRectF(FRect, r) : r;
                    FRectSet = true;
                }
                // The level names come from an element of type 66 on level 6, and only when its
                // conversion yields a level object. The links are collected aside and taken over
                // after the read.
                if (kind == 66 && hdr.Level == 6)
                    if (const auto levels = std::dynamic_pointer_cast<IObjLevels>(E->ConvertNV2000()))
                        for (int i = 0; i < levels->LevelCount(); ++i) {
                            const tGrfLevelRec rec = levels->GetLevelRec(i);
                            TLevelLinkRec l;
                            l.DGNLevelNumber = rec.Number;
                            l.DGNSrcLevelName = rec.Name;
                            FSrcLevelLinks << l;
                        }
            },
            log, false, hooks);
        // Reported inside this block, while the progress is still open; the guard closes it at the
        // closing brace.
        if (result == lrError)
            ProgressError(log);
    }
    // Negative coordinates are assumed only when both corners are at or below zero on both axes.
    // An extent from (-500, -400) to (-10, -20) gives ckNegative, while one reaching X = 5 gives
    // ckPositive. importElement hands this value to the conversion.
    FCoordKind = FRect.P1.Y <= 0 && FRect.P1.X <= 0 && FRect.P2.Y <= 0 && FRect.P2.X <= 0 ? ckNegative : ckPositive;
    // An interrupted read takes nothing of what it saw: its level names may
    // be a part of the drawing's only.
    if (result == lrOK && !FSrcLevelLinks.isEmpty()) {
        TLevelLinks links;
        for (const TLevelLinkRec& src : FSrcLevelLinks) {
            TLevelLinkRec l = src;
            l.GrfLevel = tGrfLevelRec{src.DGNLevelNumber, src.DGNSrcLevelName};
            links << l;
            // Levels are only added to the selection; those chosen before stay chosen. The set
            // holds bytes, so without the limit a level 300 would wrap round and select level 44.
            if (src.DGNLevelNumber <= 255)
                FSelectedLevels.Include(uint8_t(src.DGNLevelNumber));
        }
        FLevelLinks = links;
    }
    FSrcLevelLinks.clear();
    return result == lrOK;
}

// ---- the import ----

void TImportDGNController::PerformProcessing_Internal()
{
    const TScreenCursorScope hourglass(crHourGlass);
    // A run counts only its own objects, levels and links.
    FUsedGrfLevels.clear();
    FUsedLinks.clear();
    FSavedPalette = false;
    FCountEnt = 0;
    FFailures.Clear();
    FListClearDBTables.clear();
    FLinkTables.clear();
    FBrokenLinkTables.clear();
    FExternal.reset();
    // Set before anything can throw, so that a run that ends early does not show the result of the
    // previous one.
    FLastResult = lrError;
    if (FImportExternalDb) {
        // Databases that cannot be opened do not stop the import. The reason is logged, FExternal
        // stays empty, and linkExternal then leaves the objects without records.
        try {
            TDgnExternalDbs::TFailure failure = TDgnExternalDbs::efNone;
            QString why;
            FExternal = TDgnExternalDbs::Open(FSourceFileName, TDgnExternalDbs::ImportDbName(), failure, why);
            if (!FExternal)
                WriteLogLine(mtErr, MsgPrepareFailed + QStringLiteral(": ") + why);
        } catch (const std::exception& e) {
            WriteLogLine(mtErr, MsgPrepareFailed + QStringLiteral(": ") + ExceptionText(e));
            FExternal.reset();
        }
    }
    // Shared by the normal and the exception path, so that no link table, source database or
    // destination stays held after the run.
    const auto release = [this] {
        FLinkTables.clear();
        FExternal.reset();
        FDest.reset();
    };
    try {
        ProgressInit(FProgressType, 100, QFileInfo(FSourceFileName).fileName(), TerminateQuestion);
        TProgressDoneGuard done;
        FLastResult = RunOnDestFile([this](const IGrfFilePtr& Dest) { return importRun(Dest); });
    } catch (...) {
        FLastResult = lrError;
        release();
        throw;
    }
    release();
    FListClearDBTables.clear();
    // The reference table is offered only after a complete read; a run the user stopped does not
    // attach its partial file.
    if (FLastResult == lrOK && FLayerType == ltRef)
        AttachReferenceFile(FDestTableName, FDestPassword);
    // A stopped run also gets the count, since its objects were kept. An error is shown here only
    // when write failures left nothing written.
    if (FLastResult != lrError)
        MessageInfo(Format(MsgCountEnt, {FCountEnt}));
    else if (FFailures.NothingWritten(lrOK, FCountEnt))
        MessageError(FFailures.Message(FSourceFileName));
}

// Reads the drawing into the destination and then adds what the objects depend on. The objects go
// first because writing them is what fills the lists of used levels and links.
TReadResult TImportDGNController::importRun(const IGrfFilePtr& Dest)
{
    FDest = Dest;
    const TReadResult result = DgnImportPass(
        FSourceFileName, ElementClasses,
        [this](tDgnElement* E, float Progress, bool& Abort, tDgnSettings& S) { importElement(E, Progress, Abort, S); });
    if (result == lrError)
        return lrError;
    // A file read whole whose every element failed to be written did not
    // import: nothing of the run lasts.
    if (FFailures.NothingWritten(result, FCountEnt))
        return lrError;
    // Without its server nothing more is written, and the commit tells.
    if (FFailures.ConnectionLost())
        return result;
    // The objects kept after the user's stop need their levels, links and
    // colours as much as those of a whole read.
    writeLevels();
    writeLinks();
    writePalette();
    return result;
}

void TImportDGNController::importElement(tDgnElement* Element, float Progress, bool& Abort, tDgnSettings& Settings)
{
    if (!Element || !DgnImportStep(Progress, Abort))
        return;
    // Must be set before any conversion below, as the coordinate sign found by ReadLevels belongs
    // to the settings the conversion works with.
    Settings.CoordKind = FCoordKind;
    const uint8_t kind = Element->GetElementType();
    const tElementHdr hdr = Element->ElementHdr();
    if (kind == 5 && hdr.Level == 1) {
        // With the standard palette chosen, or one already saved from this drawing, the colour
        // table is skipped. In the first case writePalette supplies the standard colours at the
        // end.
        if (FStandardPalette || FSavedPalette)
            return;
        if (const auto palette = std::dynamic_pointer_cast<TObjPalette>(Element->ConvertNV2000())) {
            palette->SetLayerType(FLayerType);
            // A palette already in the destination is kept. The flag turns true only when this one
            // was really inserted.
            FSavedPalette = !FDest->ObjectExists(palette->GetIdt()) && FDest->ObjectInsert(palette, false);
        }
        return;
    }
    auto* display = dynamic_cast<tDgnDisplayElement*>(Element);
    if (!display)
        return;
    if (kind == 34) {
        auto* cell = dynamic_cast<tDgnCellHdr2d*>(display);
        // Definitions have no check box value of their own here: type 34 follows the choice for
        // type 35, and the level selection is not applied to it.
        if (!FElementKinds.Contains(35) || !cell)
            return;
        // Definitions are drawn about their own origin; the conversion
        // leaves that mode on every path.
        Settings.IsDefineCell = true;
        const std::shared_ptr<IObjPointDef> def = cell->ConvertToObjPointDef();
        // A definition with the same kind and number in the destination is left as it is, so
        // repeated definitions in one drawing add nothing either.
        if (def && !FDest->ObjectExists(TGrfIdt::Make(def->GetKind(), 0, 0, def->GetNumber())))
            FDest->ObjectInsert(def, true);
        return;
    }
    if (!FElementKinds.Contains(kind))
        return;
    int level = -1;
    // A cell takes the level of its first component on a selected level. With components on levels
    // 5, 9 and 12 and only 9 and 12 selected, it goes by level 9; with none selected the cell is
    // skipped.
    if (kind == 2) {
        const auto* cell = dynamic_cast<tDgnComplexElement*>(display);
        for (int i = 0; cell && i < cell->ComponentCount(); ++i)
            if (const tDgnDisplayElement* c = cell->GetComponent(i); c && FSelectedLevels.Contains(c->Level())) {
                level = c->Level();
                break;
            }
        if (level < 0)
            return;
    } else {
        level = display->Level();
        if (!FSelectedLevels.Contains(uint8_t(level)))
            return;
    }
    if (!converted(kind))
        return;
    const IGrfObjectPtr obj = display->Convert2000();
    if (!obj)
        return;
    obj->SetLayerType(FLayerType);
    obj->SetTable(TIdaFullName::Make(FDest->GetDatabaseName(), FDest->GetTableName(), FDestPassword));
    const int link = IndexOfDgnLevelLink(FLevelLinks, level);
    // The identifier carries the destination level, not the drawing's. If level 12 is linked to
    // graphic level 40, the object gets 40; a level without a link falls back to 1.
    obj->SetIdt(TGrfIdt::Make(obj->GetKind(), link >= 0 ? FLevelLinks[link].GrfLevel.Number : 1, 0, 0));
    // With the test on, objects whose rectangle does not meet the working rectangle are dropped
    // without a message or a count. If no working territory is available, they all pass.
    if (FMimoUzemi) {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        if (asc && !RectIntersect(obj->Rect(0), asc->GetWorkingRect()))
            return;
    }
    // A cell without components, or one whose conversion left an empty group, is not written.
    if (kind == 2) {
        const auto* cell = dynamic_cast<tDgnComplexElement*>(display);
        const auto* group = dynamic_cast<IObjGroup*>(obj.get());
        if (!cell || cell->ComponentCount() == 0 || !group || group->GetObjectCount() == 0)
            return;
    }
    if (kind == 17) {
        if (auto* text = dynamic_cast<IObjTextEx*>(obj.get())) {
            // The text is recoded before it is written, and only for encoding 4; other values
            // leave it as the conversion gave it.
            if (FTextEncoding == 4)
                text->SetText(DgnTextFromCodeTable4(text->GetText()));
            QString font = text->GetFontName();
            TextFontName(*text, font);
            text->SetFontName(font);
        }
    }
    // A failed write is noted and the import goes on with the next element. Such an object is not
    // counted, gets no linked records and does not bring its level into the destination.
    if (!WriteObject(obj)) {
        FFailures.WriteFailed(*FDest, Format(MsgWriteFailed,
                                             {GrfIdtToStr(obj->GetIdt()), FDest->GetDatabaseName(), FDest->GetTableName()}));
        return;
    }
    // Has to follow the write: the copied records are stored with the object's identifier, and the
    // object is replaced in the file once its links are known.
    linkExternal(*display, obj);
    ++FCountEnt;
    if (link >= 0)
        AddGrfLevelRec(FLevelLinks[link].GrfLevel, FUsedGrfLevels);
}

// FontName is both input and result: it becomes the text's own font name, or stays as passed when
// the object is not an IObjTextEx.
void TImportDGNController::TextFontName(IObjText& Text, QString& FontName)
{
    if (const auto* text = dynamic_cast<IObjTextEx*>(&Text))
        FontName = text->GetFontName();
}

bool TImportDGNController::WriteObject(const IGrfObjectPtr& Obj)
{
    return FDest && FDest->ObjectAdd(Obj, true);
}

// ---- the linked records ----

void TImportDGNController::linkExternal(const tDgnDisplayElement& Element, const IGrfObjectPtr& Obj)
{
    if (!FImportExternalDb || !FExternal || !Obj)
        return;
    const TDataBase* db = Element.LinkDataBase();
    if (!db)
        return;
    // The stored count is limited by the array's size, so a count of 8 over 4 entries reads 4.
    const int count = std::min(db->IDDataBaseCount, int(db->IDDataBase.size()));
    for (int i = 0; i < count; ++i) {
        const QString table = FExternal->TableOfEntity(db->IDDataBase[size_t(i)].Entity);
        if (!table.isEmpty())
            copyRecord(Obj, table, db->IDDataBase[size_t(i)].Link);
    }
    // copyRecord adds table names to the object in memory after it was written, so it is stored
    // again, once for all its links. A failed replacement is reported but the object stays
    // counted.
    if (Obj->GetTableExtDbCount() > 0 && FDest->ObjectExists(Obj->GetIdt()) && !FDest->ObjectReplace(Obj, true))
        ProgressError(Format(MsgWriteFailed, {GrfIdtToStr(Obj->GetIdt()), FDest->GetDatabaseName(),
                                              FDest->GetTableName()}));
}

// Copies the one record whose key is MsLink and returns whether it was copied. A table that cannot
// be read, a missing key or a failed copy gives false, and the graphic object remains.
bool TImportDGNController::copyRecord(const IGrfObjectPtr& Obj, const QString& DbfTable, int32_t MsLink)
{
    QString why;
    const TDgnEntityTable& source = FExternal->Table(DbfTable, why);
    if (!why.isEmpty())
        ProgressWarning(Format(MsgTableUnreadable, {DbfTable, why}));
    if (!source.Readable)
        return false;
    const auto record = source.Records.constFind(MsLink);
    if (record == source.Records.constEnd())
        return false;
    TLinkRow row;
    // The destination table's name goes in front, so drawings imported into different tables do
    // not share link tables. For destination PLAN and source ROADS the name is PLAN_ROADS.
    row.Name = FDest->GetTableName() + u'_' + TDgnExternalDbs::WithoutDbf(DbfTable);
    row.Table.TableName = row.Name;
    const std::shared_ptr<IDgnLinkDbFile> file = linkTable(row.Name, source.Fields);
    if (!file)
        return false;
    try {
        if (!TDgnExternalDbs::CopyRecord(*file, source, *record, Obj->GetIdt()))
            return false;
    } catch (const std::exception& e) {
        ProgressError(ExceptionText(e));
        return false;
    }
    // Reached only after the record is in place, so neither the object nor FUsedLinks refers to a
    // table that did not take the record.
    Obj->TableExtDbAdd(row.Name);
    AddLinkRow(row, FUsedLinks);
    return true;
}

// Returns the open link table of that name, opening it at first use and keeping it for the run.
// Both caches use the upper-case name, so spellings that differ in case share one entry.
std::shared_ptr<IDgnLinkDbFile> TImportDGNController::linkTable(const QString& Name, const TidaFields& Fields)
{
    if (const auto it = FLinkTables.constFind(Name.toUpper()); it != FLinkTables.constEnd())
        return *it;
    // A table that failed once is not tried again, which also limits the warning to one per table
    // instead of one per record.
    if (FBrokenLinkTables.contains(Name.toUpper()))
        return nullptr;
    const std::shared_ptr<IidaManager> m = ida();
    TIdaError error;
    const IidaSessionPtr session = m ? m->GetSession(m->GetDefaultSession()) : nullptr;
    std::shared_ptr<IDgnLinkDbFile> file;
    if (session && session->ValidTableName(Name))
        file = TDgnLinkDbFile::Open(m->GetDefaultSession(), FDest->GetDatabaseName(), Name, Fields, true, error);
    else
        error = TIdaError(idaTblInvalidName, 0, Name);
    // The table is emptied before its first record of the run, and the list keeps it from being
    // emptied again. A failure throws, and copyRecord does not catch it because its try block
    // starts after this call.
    if (file && FClearDestFile && !FListClearDBTables.contains(Name, Qt::CaseInsensitive)) {
        if (!file->Clear())
            throw EMsg(TImportRun::MsgClearFailed, {FDest->GetDatabaseName(), Name});
        FListClearDBTables << Name;
    }
    if (!file) {
        FBrokenLinkTables << Name.toUpper();
        ProgressWarning(Format(MsgTableUnreadable, {Name, IdaErrorToStr(error)}));
        return nullptr;
    }
    FLinkTables.insert(Name.toUpper(), file);
    return file;
}

// ---- what the destination gets besides its objects ----

void TImportDGNController::writeLevels()
{
    if (FUsedGrfLevels.isEmpty())
        return;
    if (!MergeImportLevels(*FDest, FUsedGrfLevels, FLayerType))
        throw EMsg(MsgWriteFailed, {QStringLiteral("Grafické vrstvy"), FDest->GetDatabaseName(), FDest->GetTableName()});
}

void TImportDGNController::writeLinks()
{
    if (!FImportExternalDb || FUsedLinks.isEmpty())
        return;
    if (!MergeImportDbLinks(*FDest, FUsedLinks, FDestPassword, FLayerType))
        throw EMsg(MsgWriteFailed,
                   {QStringLiteral("Tabulka externích databází"), FDest->GetDatabaseName(), FDest->GetTableName()});
}

// Makes sure the destination has a palette. The standard one is inserted only when the drawing's
// was not saved in this run and the file has none, so existing colours are not overwritten.
void TImportDGNController::writePalette()
{
    if (FSavedPalette || FDest->ObjectExists(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0)))
        return;
    auto palette = NewMapObject<TObjPalette>();
    FillStandardDgnPalette(*palette);
    palette->SetLayerType(FLayerType);
    if (!FDest->ObjectInsert(palette, false))
        throw EMsg(MsgWriteFailed, {QStringLiteral("Paleta barev"), FDest->GetDatabaseName(), FDest->GetTableName()});
}

void TImportDGNController::AttachReferenceFile(const QString& TableName, const QString& Password)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerRefPtr ref = layers ? layers->GetRef() : nullptr;
    if (!ref)
        return;
    // A file already in the reference table is refreshed without asking; only a new one needs the
    // user's consent.
    if (ref->FileExists(TableName))
        ref->FileUpdate(TableName);
    else if (ShowOptionalQuestion(RefQuestionId, RefQuestion, false))
        ref->FileAdd(true, TableName, Password);
}

// ---- configuration ----

void TImportDGNController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TImportController::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    FImportExternalDb = Cfg->ReadBoolean(section, keyImportExternalDb, FImportExternalDb);
    FMimoUzemi = Cfg->ReadBoolean(section, keyMimoUzemi, FMimoUzemi);
    FTextEncoding = Cfg->ReadInteger(section, keyTextEncoding, FTextEncoding);
    FExternalDefFile = Cfg->ReadBoolean(section, keyExternalDefFile, FExternalDefFile);
    FStandardPalette = Cfg->ReadBoolean(section, keyStandardPalette, FStandardPalette);
    // Runs over the links held now, so stored entries for levels outside that list are not read. A
    // later ReadLevels that finds level names replaces these destinations.
    for (TLevelLinkRec& l : FLevelLinks) {
        l.GrfLevel.Number = Cfg->ReadWord(section, levelKey(l.DGNLevelNumber, QStringLiteral("Number")), l.GrfLevel.Number);
        l.GrfLevel.Name = Cfg->ReadString(section, levelKey(l.DGNLevelNumber, QStringLiteral("Name")), l.GrfLevel.Name);
    }
    FSelectedLevels = Cfg->ReadByteSet(section, keySelectedLevels, FSelectedLevels);
    FElementKinds = Cfg->ReadByteSet(section, keyElementKinds, FElementKinds);
}

// Writes under the same section and keys as LoadConfiguration reads; a setting added to one has to
// be added to the other with the same type.
void TImportDGNController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TImportController::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    Cfg->WriteBoolean(section, keyImportExternalDb, FImportExternalDb);
    Cfg->WriteBoolean(section, keyMimoUzemi, FMimoUzemi);
    Cfg->WriteInteger(section, keyTextEncoding, FTextEncoding);
    Cfg->WriteBoolean(section, keyExternalDefFile, FExternalDefFile);
    Cfg->WriteBoolean(section, keyStandardPalette, FStandardPalette);
    for (const TLevelLinkRec& l : FLevelLinks) {
        Cfg->WriteWord(section, levelKey(l.DGNLevelNumber, QStringLiteral("Number")), l.GrfLevel.Number);
        Cfg->WriteString(section, levelKey(l.DGNLevelNumber, QStringLiteral("Name")), l.GrfLevel.Name);
    }
    Cfg->WriteByteSet(section, keySelectedLevels, FSelectedLevels);
    Cfg->WriteByteSet(section, keyElementKinds, FElementKinds);
}
