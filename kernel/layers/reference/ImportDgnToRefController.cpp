/*
 * Imports a DGN drawing into a reference table. Preread scans the drawing for its kinds, levels,
 * palette, extent and coordinate kind; Import then opens the destination and makes one pass over
 * the elements inside a TImportRun. Each selected element becomes an object with a new number,
 * with successes counted in FDestCount and failures gathered in FFailures, and the two together
 * decide whether the run counts as an import. Linked database records are copied as their elements
 * are met, into tables opened on first use. Levels, database links and the palette are written
 * after the pass, and the files are released when Import ends.
 */
#include "kernel/layers/reference/ImportDgnToRefController.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/dgn/DgnTextElements.h"
#include "kernel/exchange/dgn/DgnCellElements.h"
#include "kernel/exchange/dgn/DgnDbLink.h"
#include "kernel/exchange/dgn/import/DgnExternalDbs.h"
#include "kernel/exchange/dgn/import/DgnPreread.h"
#include "kernel/exchange/dgn/import/ImportFromDgnController.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/exchange/import/ImportTypes.h"
#include "kernel/exchange/shp/DgnLinkDbFile.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/reference/RefImportDest.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjPointDefIntf.h"
#include "kernel/objects/ObjTextIntf.h"

#include <QFileInfo>
#include <cmath>

namespace {

// LoadConfiguration and SaveConfiguration meet through these names; if one is changed, values
// already stored under the old name are no longer read.
const QString keyImportExternalDb = QStringLiteral("ImportExternalDb");
const QString keyImportPalette = QStringLiteral("ImportPalette");
const QString keyImportDefs = QStringLiteral("ImportDefs");
const QString keyLevelLinks = QStringLiteral("LevelLinks");
const QString keySelectedKinds = QStringLiteral("SelectedKinds");
const QString keySelectedLevels = QStringLiteral("SelectedLevels");
const QString keyTestWorkingRect = QStringLiteral("TestWorkingRect");
const QString keyTextEncoding = QStringLiteral("TextEncoding");
const QString keyMove = QStringLiteral("Move");
const QString keyZoom = QStringLiteral("Zoom");
const QString keyHeightKoefTxt = QStringLiteral("HeightKoefTxt");
const QString keyWidthKoefTxt = QStringLiteral("WidthKoefTxt");
const QString keyMoveYKoefTxt = QStringLiteral("MoveYKoefTxt");
const QString keyMoveXKoefTxt = QStringLiteral("MoveXKoefTxt");

// The DGN session the import adds when the database manager has none.
const QString bdeSessionName = QStringLiteral("BDE");

// Every level a header can name: drawings written by other programs put
// elements on level 0 as well.
TByteSet allLevels()
{
    TByteSet s;
    for (int l = 0; l <= 63; ++l)
        s.Include(uint8_t(l));
    return s;
}

} // namespace

// Until a configuration is loaded, all levels and all importable kinds are selected and nothing is
// moved.
TImportDgnToRefController::TImportDgnToRefController()
    : FSelectedLevels(allLevels()), FSelectedKinds(DgnImportableKinds()), FMove(0, 0)
{
}

TImportDgnToRefController::~TImportDgnToRefController() = default;

// ---- pre-read ----

bool TImportDgnToRefController::Preread()
{
    FDestCount = 0;
    TDgnPreread read;
    const TReadResult result = read.Read(FSourceFileName, PrereadCaption, TerminateQuestion, ElementClasses);
    FDefCount = read.DefCount;
    if (result != lrOK) {
        // An interrupted read keeps nothing: its levels and kinds would be
        // those of a part of the drawing only.
        FKinds.Clear();
        FLevels.clear();
        // With no source palette left, Import falls back to the standard DGN one.
        FSrcPalette.reset();
        FRect = TMapRectF();
        return false;
    }
    FKinds = read.Kinds;
    FRect = read.Rect;
    FSrcPalette = read.Palette;
    // importElement uses this value and Import does not work it out again, so the pre-read of the
    // same drawing has to come first.
    FCoordKind = read.CoordKind();
    FLevels = read.Levels(true);
    return true;
}

// ---- import ----

void TImportDgnToRefController::release()
{
    // The linked tables were opened in the destination's database, so they are let go before the
    // destination itself.
    FLinkTables.clear();
    FExternal.reset();
    FNumbers.reset();
    ReleaseDest();
}

void TImportDgnToRefController::Import()
{
    FDestCount = 0;
    FFailures.Clear();
    FLinks.clear();
    FListClearDBTables.clear();
    FLinkTables.clear();
    FRefusedTables.clear();
    FWarned.clear();
    // Starts as an error, so an early return for a destination that cannot be opened already
    // leaves the right result.
    FLastResult = lrError;
    // Declared before the destination is opened, so release runs on every way out of Import. The
    // run lives in an inner block and is destroyed earlier, while the destination file is still
    // held.
    struct TRelease
    {
        TImportDgnToRefController& C;
        ~TRelease() { C.release(); }
    } releaseFiles{*this};
    TIdaError error;
    if (!OpenDest(error)) {
        MessageOpenTableError(DestDatabaseName(), FDestTableName, error);
        return;
    }

    const QString database = FDestFile->GetDatabaseName();
    const QString table = FDestFile->GetTableName();
    // A failed emptying is told and the import goes on: what it writes is
    // wanted all the same.
    const auto clear = [&](const IGrfFilePtr& Dest) {
        try {
            TImportRun::ClearGrfFile(Dest);
        } catch (const Exception&) {
            MessageWarningFmt(MsgNotCleared, {database, table});
        }
    };
    try {
        // The run is handed the emptying procedure instead of the file being emptied here; an
        // empty procedure means that the old content stays.
        TImportRun run(FDestFile, FClearDestFile ? TImportRun::TClearProc(clear) : TImportRun::TClearProc());
        // Has to precede the pass, because copyExternal does nothing while FExternal is null.
        if (FImportExternalDb)
            prepareDbAccess();
        if (!FSrcPalette) {
            auto standard = NewMapObject<TObjPalette>();
            FillStandardDgnPalette(*standard);
            FSrcPalette = standard;
        }
        // When the palette is imported, source and destination are the same object and colours
        // stay as read. Otherwise the default palette is the target and objects and definitions
        // are converted to it one by one.
        if (FImportPalette) {
            FDestPalette = FSrcPalette;
        } else {
            auto palette = NewMapObject<TObjPalette>();
            palette->LoadDefault();
            FDestPalette = palette;
        }
        {
            // The guard ends the progress display when this block is left, also by an exception.
            ProgressInit(pmProgress, 100, QFileInfo(FSourceFileName).fileName(), TerminateQuestion);
            TProgressDoneGuard done;
            try {
                const TReadResult read = importRun();
                // Read whole with every element failed is no import.
                const bool nothingWritten = FFailures.NothingWritten(read, FDestCount);
                // The run is finished with this adjusted result and not with the reader's own.
                // Example: a drawing read to its end whose 50 objects all failed to write ends as
                // lrError.
                const TReadResult result = nothingWritten ? lrError : read;
                FinishRun(run, result);
                if (nothingWritten)
                    ProgressError(FFailures.Message(FSourceFileName));
                // An import stopped by the user is no error: it reports the number of objects
                // written, just as a complete one does.
                if (result != lrError)
                    ProgressInfo(QStringLiteral("Import ") +
                                 (result == lrAbort ? QStringLiteral("přerušen uživatelem")
                                                    : QStringLiteral("úspěšně dokončen")) +
                                 QStringLiteral(".<br>Naimportováno ") + FloatToStrGrouped(0, false, FDestCount) +
                                 QStringLiteral(" objektů"));
            } catch (const std::exception& e) {
                // Caught while the progress display is still up, so the text appears there. The
                // outer handler serves failures outside that display, such as those in creating
                // the run or the palettes.
                FLastResult = lrError;
                ProgressError(ExceptionText(e));
            }
        }
    } catch (const std::exception& e) {
        FLastResult = lrError;
        MessageError(ExceptionText(e));
    }
    if (FLastResult == lrError) {
        // Rolled back: the count tells what lasted.
        FDestCount = 0;
        return;
    }
    // Called while the destination is still open, since the release guard acts only after this
    // returns.
    AttachDest();
}

TReadResult TImportDgnToRefController::importRun()
{
    // Inside the run's transaction no one else writes the file: the free
    // numbers are asked once per kind and level and counted on.
    FNumbers = std::make_unique<TNewIdtNumbers>(nimFree);
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // User and time are taken once, so all objects of one import carry the same stamp. Without the
    // services the user is 0 and the time comes from the local clock.
    FDestUser = admin ? admin->ActiveUser() : 0;
    FDestTime = asc ? asc->ServerTime() : Now();
    const TReadResult result = DgnImportPass(
        FSourceFileName, ElementClasses,
        [this](tDgnElement* E, float Progress, bool& Abort, tDgnSettings& S) { importElement(E, Progress, Abort, S); });
    // Runs after an interrupted pass as well, because the objects written so far need their levels
    // and palette. It is skipped after an error or once the connection is lost, when further
    // writes would fail too.
    if (result != lrError && !FFailures.ConnectionLost())
        writeDefinitions();
    return result;
}

void TImportDgnToRefController::prepareDbAccess()
{
    // Access left from an earlier run is dropped before the databases are opened anew.
    FExternal.reset();
    FListClearDBTables.clear();
    FDbName = TDgnExternalDbs::ImportDbName();
    TDgnExternalDbs::TFailure failure = TDgnExternalDbs::efNone;
    QString why;
    FExternal = TDgnExternalDbs::Open(FSourceFileName, FDbName, failure, why);
    FBDESess = FExternal ? FExternal->SessionName() : QString();
    // No failure here stops the import; with FExternal null the objects are written without their
    // database records. A drawing need not have a catalogue, so that case passes without a
    // message.
    switch (failure) {
    case TDgnExternalDbs::efSession:
        MessageErrorFmt(MsgSessionFailed, {bdeSessionName, why});
        break;
    case TDgnExternalDbs::efDatabaseDelete:
        MessageWarning(MsgDbDeleteFailed);
        break;
    case TDgnExternalDbs::efDatabaseCreate:
        MessageWarning(MsgDbCreateFailed);
        break;
    case TDgnExternalDbs::efCatalogue:
        MessageWarning(MsgCatalogueFailed);
        break;
    case TDgnExternalDbs::efNoCatalogue:
    case TDgnExternalDbs::efNone:
        break;
    }
}

void TImportDgnToRefController::importElement(tDgnElement* Element, float Progress, bool& Abort,
                                              tDgnSettings& Settings)
{
    if (!Element || !DgnImportStep(Progress, Abort))
        return;
    // Set before the branch on the element type, because importDef builds its definition from
    // Settings too.
    DgnSetImportGeometry(Settings, FMove, FZoom, FCoordKind, FHeightKoefTxt, FWidthKoefTxt, FMoveYKoefTxt,
                         FMoveXKoefTxt);
    auto* display = dynamic_cast<tDgnDisplayElement*>(Element);
    if (!display)
        return;
    const uint8_t kind = display->GetElementType();
    // Definitions leave here, so the choice of kinds, levels and working area does not apply to
    // them and they are not counted in FDestCount.
    if (kind == 34) {
        importDef(*display, Settings);
        return;
    }
    // The level choice is tested on the drawing's own levels, before they are mapped. An element
    // left out here is not a failure.
    const IGrfObjectPtr obj = DgnSelectedObject(*display, FSelectedKinds, FSelectedLevels, FTestWorkingRect);
    if (!obj)
        return;
    // The level goes through the user's links, and the number is asked for that target level: with
    // a link from 5 to 12, numbers are sought on level 12. Next answers 0 when it finds none and
    // puts the reason in logText.
    TGrfIdt idt = TGrfIdt::Make(obj->GetKind(), DgnDestLevelOf(FLevelLinks, display->Level()), 0, 0);
    QString logText;
    idt.Number = FNumbers->Next(*FDestFile, idt, logText);
    // The object gets its identity before copyExternal runs, which stores that identity with each
    // copied record.
    DgnStampImported(*obj, ltRef,
                     TIdaFullName::Make(FDestFile->GetDatabaseName(), FDestFile->GetTableName(), FDestPassword), idt,
                     FDestTime, FDestUser);
    // Colours are converted only between two different palettes; with an imported palette both
    // pointers name the same object.
    if (!FImportPalette)
        obj->ChangePalette(FSrcPalette->GetPalette(), FDestPalette->GetPalette());
    if (FTextEncoding == 4 && obj->GetKind() == 4)
        if (auto* text = dynamic_cast<IObjText*>(obj.get()))
            text->SetText(DgnTextFromCodeTable4(text->GetText()));
    // Done before the object is written, since copying adds the names of the external tables to
    // the object itself.
    if (FImportExternalDb)
        copyExternal(*display, *obj);
    // A lambda, so the message is put together only for an element that fails.
    const auto line = [&] {
        return Format(MsgWriteFailed, {GrfIdtToStr(obj->GetIdt()), FDestFile->GetDatabaseName(), FDestFile->GetTableName()});
    };
    // With no number nothing is written, and the failure is reported with the reason from Next.
    if (idt.Number == 0)
        FFailures.Report(line(), logText);
    else if (WriteObject(obj)) {
        ++FDestCount;
        // FNumbers hears only of inserts that succeeded, in step with FDestCount.
        FNumbers->Written(idt);
    } else
        FFailures.WriteFailed(*FDestFile, line());
}

void TImportDgnToRefController::importDef(tDgnDisplayElement& Element, tDgnSettings& Settings)
{
    if (!FImportDefs)
        return;
    const std::shared_ptr<IObjPointDef> def = DgnCellDefinition(Element, Settings);
    if (!def)
        return;
    if (!FImportPalette)
        def->ChangePalette(FSrcPalette->GetPalette(), FDestPalette->GetPalette());
    def->SetLayerType(ltRef);
    // A definition that cannot be written is shown to the user but not entered as a failed object,
    // so it does not count towards the test for an import that wrote nothing.
    if (!FDestFile->ObjectWrite(def, false)) {
        ProgressError(GrfIdtToStr(def->GetIdt()) + MsgDefWriteFailed);
        FFailures.StopWithoutServer(FDestFile.get());
    }
}

bool TImportDgnToRefController::WriteObject(const IGrfObjectPtr& Obj)
{
    return FDestFile->ObjectInsert(Obj, false);
}

void TImportDgnToRefController::warnOnce(const QString& Text)
{
    // The whole text is the key, so a table that fails for thousands of elements is named once.
    // Import empties the set, and the next run warns again.
    if (FWarned.contains(Text))
        return;
    FWarned.insert(Text);
    ProgressWarning(Text);
}

void TImportDgnToRefController::copyExternal(const tDgnDisplayElement& Element, IGrfObject& Obj)
{
    // Null when the external databases could not be opened or the element carries no links.
    const TDataBase* db = FExternal ? Element.LinkDataBase() : nullptr;
    if (!db)
        return;
    // The smaller of the stated and the actual count: a link block that states 5 but holds 3
    // entries is read 3 times.
    const int count = std::min(db->IDDataBaseCount, int(db->IDDataBase.size()));
    for (int i = 0; i < count; ++i) {
        const QString name = FExternal->TableOfEntity(db->IDDataBase[size_t(i)].Entity);
        if (name.isEmpty())
            continue;
        // The catalogue is the drawing's: a name reaching out of its folder
        // is never opened.
        const QString plain = TDgnExternalDbs::WithoutDbf(name);
        if (!DgnPlainTableName(plain)) {
            warnOnce(name + MsgBadTableName);
            continue;
        }
        QString why;
        const TDgnEntityTable& source = FExternal->Table(name, why);
        // The message and the Readable flag are tested apart, so a table that comes with a warning
        // can still be used.
        if (!why.isEmpty())
            warnOnce(Format(TImportDGNController::MsgTableUnreadable, {name, why}));
        if (!source.Readable)
            continue;
        // The link value is the key of the record; a link to a record that is not there is passed
        // over without a message.
        const auto record = source.Records.constFind(db->IDDataBase[size_t(i)].Link);
        if (record == source.Records.constEnd())
            continue;
        // The destination's name comes first, which keeps the linked tables of two destinations in
        // one database apart: PLAN and PARCELS give PLAN_PARCELS.
        const QString extName = FDestFile->GetTableName() + u'_' + plain;
        const std::shared_ptr<IDgnLinkDbFile> file = linkTable(extName, source.Fields);
        if (!file)
            continue;
        bool written = false;
        // An exception costs this one record only; the remaining links and the object itself still
        // go on.
        try {
            written = TDgnExternalDbs::CopyRecord(*file, source, *record, Obj.GetIdt());
        } catch (const std::exception& e) {
            ProgressError(ExceptionText(e));
        }
        if (!written) {
            ProgressError(Format(MsgWriteFailed, {GrfIdtToStr(Obj.GetIdt()), FDestFile->GetDatabaseName(), extName}));
            continue;
        }
        // The object and the list of links learn of the table only after its record is stored, so
        // neither names a table for a copy that failed.
        Obj.TableExtDbAdd(extName);
        TLinkRow row;
        row.Name = extName;
        row.Table.TableName = extName;
        AddLinkRow(row, FLinks);
    }
}

std::shared_ptr<IDgnLinkDbFile> TImportDgnToRefController::linkTable(const QString& Name, const TidaFields& Fields)
{
    // Names that differ only in case share one open file and one refusal.
    const QString key = Name.toUpper();
    if (const auto it = FLinkTables.constFind(key); it != FLinkTables.constEnd())
        return *it;
    // A refused table is remembered, so it is not tried again for every element that links to it.
    if (FRefusedTables.contains(key))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(DestSessionName()) : nullptr;
    // The name is checked by the session that will hold the table, not by the default one.
    if (!session || !session->ValidTableName(Name)) {
        FRefusedTables.insert(key);
        warnOnce(Name + MsgBadTableName);
        return nullptr;
    }
    TIdaError error;
    const std::shared_ptr<IDgnLinkDbFile> file =
        TDgnLinkDbFile::Open(DestSessionName(), FDestFile->GetDatabaseName(), Name, Fields, true, error);
    if (!file) {
        FRefusedTables.insert(key);
        warnOnce(Format(TImportDGNController::MsgTableUnreadable, {Name, IdaErrorToStr(error)}));
        return nullptr;
    }
    // Emptied once, before its first record of this run.
    if (FClearDestFile && !FListClearDBTables.contains(Name, Qt::CaseInsensitive)) {
        // Noted before the attempt, so a failed emptying is not repeated. The user is warned and
        // the new records join the old ones.
        FListClearDBTables << Name;
        if (!file->Clear())
            ProgressWarning(Format(MsgNotCleared, {FDestFile->GetDatabaseName(), Name}));
    }
    // Kept open for the rest of the run; later elements find it at the top of this method.
    FLinkTables.insert(key, file);
    return file;
}

void TImportDgnToRefController::writeDefinitions()
{
    const QString database = FDestFile->GetDatabaseName();
    const QString table = FDestFile->GetTableName();
    // Each part below is written whether or not the one before it succeeded, and a failure is
    // reported by the name of that part.
    const auto failed = [&](const QString& What) { ProgressError(Format(MsgWriteFailed, {What, database, table})); };
    tGrfLevelRecs levels;
    // Selection goes by the drawing's level, but the record is stored under the linked one: a link
    // from 5 to 12 is written as level 12 if 5 is selected.
    for (const TDgnLevelLinkRec& link : FLevelLinks)
        if (FSelectedLevels.Contains(link.DGNLevel))
            levels.append(tGrfLevelRec{link.GrfLevel, link.GrfName});
    if (!MergeImportLevels(*FDestFile, levels, ltRef))
        failed(QStringLiteral("Grafické vrstvy"));
    // With no links collected there is nothing to merge, and that is no failure.
    if (FImportExternalDb && !FLinks.isEmpty() && !MergeImportDbLinks(*FDestFile, FLinks, FDestPassword, ltRef))
        failed(QStringLiteral("Tabulka externích databází"));
    // Written in both palette modes, because the colours of the stored objects refer to
    // FDestPalette, be it the imported or the default one.
    FDestPalette->SetLayerType(ltRef);
    if (!FDestFile->ObjectWrite(FDestPalette, false))
        failed(QStringLiteral("Paleta barev"));
}

// ---- configuration ----

void TImportDgnToRefController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // Saving derives its section in the same way; the two must stay alike or the settings would
    // not be found again.
    const QString section = TExportController::ControllerSection(Section);
    LoadSourceSettings(*Cfg, section);
    FImportExternalDb = Cfg->ReadBoolean(section, keyImportExternalDb, true);
    FImportPalette = Cfg->ReadBoolean(section, keyImportPalette, true);
    FImportDefs = Cfg->ReadBoolean(section, keyImportDefs, true);
    // Emptied first, so that a repeated load replaces the links and does not add to them.
    FLevelLinks.clear();
    for (const QString& text : Cfg->ReadstringArray(section, keyLevelLinks, {}))
        FLevelLinks.append(DgnNamedLevelLinkFromText(text));
    FSelectedKinds = Cfg->ReadByteSet(section, keySelectedKinds, DgnImportableKinds());
    // The default is the present selection, unlike the kinds above: without a stored value the
    // levels stay as they are.
    FSelectedLevels = Cfg->ReadByteSet(section, keySelectedLevels, FSelectedLevels);
    FTestWorkingRect = Cfg->ReadBoolean(section, keyTestWorkingRect, true);
    // With the default of 2 texts are kept as read, since importElement recodes them only at 4.
    FTextEncoding = Cfg->ReadInteger(section, keyTextEncoding, 2);
    FMove = Cfg->ReadMapCoord(section, keyMove, TMapCoordF(0, 0));
    FZoom = Cfg->ReadFloat(section, keyZoom, 1.0);
    FHeightKoefTxt = Cfg->ReadFloat(section, keyHeightKoefTxt, 0.75);
    FWidthKoefTxt = Cfg->ReadFloat(section, keyWidthKoefTxt, 0.5);
    FMoveYKoefTxt = Cfg->ReadFloat(section, keyMoveYKoefTxt, 0.1);
    FMoveXKoefTxt = Cfg->ReadFloat(section, keyMoveXKoefTxt, 0.1);
    LoadDestSettings(*Cfg, section);
}

void TImportDgnToRefController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    SaveSourceSettings(*Cfg, section);
    Cfg->WriteBoolean(section, keyImportExternalDb, FImportExternalDb);
    Cfg->WriteBoolean(section, keyImportPalette, FImportPalette);
    Cfg->WriteBoolean(section, keyImportDefs, FImportDefs);
    // Each link becomes one string in the form that DgnNamedLevelLinkFromText reads back on
    // loading, so the two conversions must change together.
    TStringDynArray links;
    for (const TDgnLevelLinkRec& link : FLevelLinks)
        links.append(DgnNamedLevelLinkToText(link));
    Cfg->WritestringArray(section, keyLevelLinks, links);
    Cfg->WriteByteSet(section, keySelectedKinds, FSelectedKinds);
    Cfg->WriteByteSet(section, keySelectedLevels, FSelectedLevels);
    Cfg->WriteBoolean(section, keyTestWorkingRect, FTestWorkingRect);
    Cfg->WriteInteger(section, keyTextEncoding, FTextEncoding);
    Cfg->WriteMapCoord(section, keyMove, FMove);
    Cfg->WriteFloat(section, keyZoom, FZoom);
    Cfg->WriteFloat(section, keyHeightKoefTxt, FHeightKoefTxt);
    Cfg->WriteFloat(section, keyWidthKoefTxt, FWidthKoefTxt);
    Cfg->WriteFloat(section, keyMoveYKoefTxt, FMoveYKoefTxt);
    Cfg->WriteFloat(section, keyMoveXKoefTxt, FMoveXKoefTxt);
    SaveDestSettings(*Cfg, section);
}
