/*
 * Imports the graphics of a design file into the active graphic file, with its settings kept in a
 * configuration store. The pre-read fills the level counts, kinds, palette and quadrant; the
 * import then opens an archive action, holds the level table, starts a run and writes the levels
 * before the drawing is read again element by element. Definitions and objects share one cache of
 * decided numbers, so a definition renumbered on collision is found under its new number by the
 * objects that use it. The destination, the counters and the cache belong to a single import and
 * are set up anew at its start.
 */
#include "kernel/exchange/dgn/import/ImportDgnToGrfController.h"

#include "kernel/exchange/dgn/DgnTextElements.h"
#include "kernel/exchange/dgn/import/DgnPreread.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/DbActions.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/dgn/DgnCellElements.h"
#include "kernel/exchange/dgn/DgnReader.h"
#include "kernel/exchange/import/ActiveFileImport.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjPointDefIntf.h"
#include "kernel/objects/ObjTextIntf.h"

#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <cmath>

const QString TImportDgnToGrfController::ArchiveCaption = QStringLiteral("Import grafiky z DGN");
const QString TImportDgnToGrfController::PrereadCaption = QStringLiteral("Čtení vrstev, druhů, palety:  ");
const QString TImportDgnToGrfController::TerminateQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
const QString TImportDgnToGrfController::CollisionCaption = QStringLiteral("Import z DGN");
const QString TImportDgnToGrfController::MsgCollision = QStringLiteral("%s již v existuje.");
const QString TImportDgnToGrfController::MsgLevelFailed = QStringLiteral("Chyba při přidávání vrstvy ");
const QString TImportDgnToGrfController::MsgWriteFailed = QStringLiteral(
    "<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>%s</I><BR>Databáze: <I>%s</I><BR>Soubor: <I>%s</I>");
const QString TImportDgnToGrfController::MsgDefWriteFailed = QStringLiteral(" chyba při zápisu");
const QString TImportDgnToGrfController::AppDataNewIdtMethod = QStringLiteral("NewIdtMethod");

namespace {

// These names are the stored format: a renamed key would make configurations saved before fall
// back to the default.
const QString keySourceFileName = QStringLiteral("SourceFileName");
const QString keyLevelLinks = QStringLiteral("LevelLinks");
const QString keySelectedLevels = QStringLiteral("SelectedLevels");
const QString keySelectedKinds = QStringLiteral("SelectedKinds");
const QString keyTestWorkingRect = QStringLiteral("TestWorkingRect");
const QString keyTextEncoding = QStringLiteral("TextEncoding");
const QString keyImportDefs = QStringLiteral("ImportDefs");
const QString keyMove = QStringLiteral("Move");
const QString keyZoom = QStringLiteral("Zoom");
const QString keyHeightKoefTxt = QStringLiteral("HeightKoefTxt");
const QString keyWidthKoefTxt = QStringLiteral("WidthKoefTxt");
const QString keyMoveYKoefTxt = QStringLiteral("MoveYKoefTxt");
const QString keyMoveXKoefTxt = QStringLiteral("MoveXKoefTxt");
const QString keyGlobalCollisionDef = QStringLiteral("GlobalCollisionDef");
const QString keyNewIdtMethod = QStringLiteral("NewIdtMethod");

// Null when there is no Map or no layer manager; the caller then stamps objects with an empty
// password.
std::shared_ptr<ILayerGRF> grfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

TByteSet allLevels()
{
    TByteSet s;
    // Level 0 is in the set too, but DgnSelectedObject refuses its elements whatever the set says.
    for (int l = 0; l <= 63; ++l)
        s.Include(uint8_t(l));
    return s;
}

} // namespace

TImportDgnToGrfController::TImportDgnToGrfController() = default;
TImportDgnToGrfController::~TImportDgnToGrfController() = default;

// ---- pre-read ----

bool TImportDgnToGrfController::Preread()
{
    // The count belongs to the last import and would be out of date once another drawing is read.
    FDestCount = 0;
    TDgnPreread read;
    const TReadResult result = read.Read(FSourceFileName, PrereadCaption, TerminateQuestion, ElementClasses);
    FKinds = read.Kinds;
    FDefCount = read.DefCount;
    FDgnPalette = read.Palette;
    FRect = read.Rect;
    FLevels.clear();
    // After an error or an interruption the kinds and levels are left empty, so a partial list
    // cannot be taken for the drawing's content. The quadrant keeps its earlier value.
    if (result != lrOK) {
        FKinds.Clear();
        return false;
    }
    // The quadrant is not among the stored settings; it is derived from the extent here.
    FCoordKind = read.CoordKind();
    FLevels = read.Levels(false);
    return true;
}

// ---- import ----

void TImportDgnToGrfController::Import()
{
    // The destination is let go only once the action and the archive's
    // memory have ended.
    const auto release = qScopeGuard([this] { FDestFile.reset(); });
    const TActiveFileImport bracket(ArchiveCaption, dbaGrfImport);
    FDestFile = bracket.DestFile();
    if (!FDestFile)
        return;
    // Counter, failures, cache and number source start afresh, because decisions made for one
    // destination file do not hold for another.
    FDestCount = 0;
    FFailures.Clear();
    FDestIdtCache.clear();
    // The free numbers are asked of the file once per kind and level, then
    // counted on: inside the run's transaction no one else writes it.
    FNewNumbers = std::make_unique<TNewIdtNumbers>(FNewIdtMethod);
    // This is a working copy: answers to the collision question change it during the run, while
    // the preset in FGlobalCollisionDef stays as configured.
    FDestCollision = CollisionOfPreset(FGlobalCollisionDef);
    FDestUser = bracket.User();
    FDestTime = bracket.Time();
    FDestPalette = FDestFile->GetPalette();
    // Without a palette from a pre-read, the drawing's colour numbers are read as the standard DGN
    // colours.
    if (!FDgnPalette) {
        auto palette = NewMapObject<TObjPalette>();
        FillStandardDgnPalette(*palette);
        FDgnPalette = palette;
    }

    // The result is an error until the pass has proved otherwise, so the early return below and a
    // thrown exception both leave it at lrError and nothing is offered for showing.
    FLastResult = lrError;
    // The progress is read before anything else is asked.
    {
        ProgressInit(pmProgress, 100, QFileInfo(FSourceFileName).fileName(), TerminateQuestion);
        TProgressDoneGuard done;
        try {
            // The hold is taken before the run starts and, being declared first, is let go after
            // the run has ended. A refusal leaves before anything is written.
            const TLevelTableHold levels(FDestFile, ArchiveCaption);
            if (!levels.Held()) {
                ProgressError(levels.Refusal());
                return;
            }
            // The level table, the definitions and the objects last together or
            // not at all.
            TImportRun run(FDestFile);
            // The levels go in first, so that the objects written afterwards refer to levels the
            // file already has.
            importLevels();
            // What is not handed out goes back inside the run, so a run
            // rolled back takes its numbers back with it.
            auto reserved = qScopeGuard([this] { FDestFile->ReleaseIdtNumbers(); });
            reserveNumbers();
            FLastResult = DgnImportPass(FSourceFileName, ElementClasses,
                                        [this](tDgnElement* E, float Progress, bool& Abort, tDgnSettings& S) {
                                            importElement(E, Progress, Abort, S);
                                        });
            // This must be settled before Finish, which is handed the result: a pass that read to
            // its end but wrote nothing because of failures is then finished as an error.
            const bool nothingWritten = FFailures.NothingWritten(FLastResult, FDestCount);
            if (nothingWritten)
                FLastResult = lrError;
            // On the normal path the numbers have to go back before Finish closes the run, so the
            // guard is dismissed and the release done by hand. When something throws, the guard,
            // declared after the run, still acts before the run is destroyed.
            reserved.dismiss();
            FDestFile->ReleaseIdtNumbers();
            run.Finish(FLastResult);
            if (nothingWritten)
                ProgressError(FFailures.Message(FSourceFileName));
            // The reasons are already in the progress list, so the closing line with the count is
            // left out. An interrupted import does get that line.
            if (FLastResult == lrError)
                return;
            ProgressInfo(QStringLiteral("Import ") +
                         (FLastResult == lrAbort ? QStringLiteral("přerušen uživatelem") : QStringLiteral("úspěšně dokončen")) +
                         QStringLiteral(".<br>Naimportováno ") + FloatToStrGrouped(3, false, FDestCount) +
                         QStringLiteral(" objektů"));
        } catch (const std::exception& e) {
            FLastResult = lrError;
            ProgressError(ExceptionText(e));
        }
    }
    // This stands outside the block above, so the progress run has ended before the user is asked
    // anything. An interrupted import with written objects is offered as well.
    if (FLastResult != lrError && FDestCount > 0)
        bracket.OfferToShowImported();
}

void TImportDgnToGrfController::reserveNumbers()
{
    // The other numbering methods reserve nothing; their numbers are found object by object in
    // importObject.
    if (FNewIdtMethod != nimUnique)
        return;
    // Unique numbers for the whole drawing at once: one write of the number
    // lock instead of one per object. A level's elements become objects of
    // whichever kinds their conversion gives, so every kind the conversion
    // makes is reserved for all of the level's elements; the series a run
    // leaves untouched go back as they were.
    static constexpr uint8_t ObjectKinds[] = {1, 2, 3, 4, 5, 8, 9};
    // The counts are summed by destination level, since several drawing levels may lead to one.
    // With levels 3 (10 elements) and 5 (4 elements) both linked to 20, level 20 gets 14, and the
    // seven kinds make 98 identifiers to reserve. The counts come from the pre-read's FLevels.
    QMap<uint16_t, int> perLevel;
    for (const TDgnLevelRec& level : FLevels)
        if (FSelectedLevels.Contains(level.Number))
            perLevel[DgnDestLevelOf(FLevelLinks, level.Number)] += level.Count;
    TGrfIdts idts;
    // The inner constructor repeats one identifier as often as the level has elements. Its number
    // stays 0, as the number is what is being asked for.
    for (auto it = perLevel.cbegin(); it != perLevel.cend(); ++it)
        for (const uint8_t kind : ObjectKinds)
            idts.append(TGrfIdts(it.value(), TGrfIdt::Make(kind, it.key(), 0, 0)));
    FDestFile->ReserveIdtNumbers(idts);
}

void TImportDgnToGrfController::importLevels()
{
    auto levels = NewMapObject<TObjLevels>();
    // The destination's table is read, extended and written back as a whole, so the levels it
    // already has are kept.
    FDestFile->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels);
    for (const TDgnLevelLinkRec& link : FLevelLinks) {
        // A level that already exists keeps its name; the link's GrfName is used just for a new
        // one. When two links lead to the same new level, the first one names it.
        if (!FSelectedLevels.Contains(link.DGNLevel) || levels->GetLevelExists(link.GrfLevel))
            continue;
        if (!levels->AddLevel(link.GrfLevel, link.GrfName))
            ProgressWarning(MsgLevelFailed + QString::number(link.GrfLevel) + u' ' + link.GrfName);
    }
    levels->SetLayerType(ltGrf);
    if (!FDestFile->ObjectWrite(levels, false))
        ProgressError(Format(MsgWriteFailed, {QStringLiteral("Grafické vrstvy"), FDestFile->GetDatabaseName(),
                                              FDestFile->GetTableName()}));
}

void TImportDgnToGrfController::importElement(tDgnElement* Element, float Progress, bool& Abort,
                                              tDgnSettings& Settings)
{
    // The reader may call without an element. DgnImportStep sets Abort itself once the user has
    // stopped the run, so returning is enough.
    if (!Element || !DgnImportStep(Progress, Abort))
        return;
    // The geometry has to be in Settings before either branch below converts the element.
    DgnSetImportGeometry(Settings, FMove, FZoom, FCoordKind, FHeightKoefTxt, FWidthKoefTxt, FMoveYKoefTxt,
                         FMoveXKoefTxt);

    auto* display = dynamic_cast<tDgnDisplayElement*>(Element);
    if (!display)
        return;
    const uint8_t kind = display->GetElementType();
    if (kind == 34) {
        if (!FImportDefs)
            return;
        const std::shared_ptr<IObjPointDef> def = DgnCellDefinition(*display, Settings);
        if (!def)
            return;
        // The collision is decided under the drawing's own number, which may come back changed.
        // The definition must take the new number before it is written, as the objects that use it
        // are redirected to that number.
        int32_t number = def->GetNumber();
        decideDef(def->GetKind(), number, Abort);
        def->SetNumber(number);
        // Colours are translated only when both palettes are known; otherwise the numbers stay as
        // the drawing has them.
        if (FDgnPalette && !FDestPalette.isEmpty())
            def->ChangePalette(FDgnPalette->GetPalette(), FDestPalette);
        // LSave is the second answer of decideDef, given through the member, so it has to be read
        // before another call changes it. It is false after a skip or an abort.
        if (LSave && !FDestFile->ObjectWrite(def, true)) {
            ProgressError(GrfIdtToStr(def->GetIdt()) + MsgDefWriteFailed);
            FFailures.StopWithoutServer(FDestFile.get());
        }
        return;
    }
    IGrfObjectPtr obj = DgnSelectedObject(*display, FSelectedKinds, FSelectedLevels, FTestWorkingRect);
    if (!obj)
        return;
    const auto layer = grfLayer();
    // The object is stamped with number 0, which makes importObject find it a number unless a hook
    // has set one. The level is the linked destination level, not the drawing's.
    DgnStampImported(*obj, ltGrf,
                     TIdaFullName::Make(FDestFile->GetDatabaseName(), FDestFile->GetTableName(),
                                        layer ? layer->ActivePassword() : QString()),
                     TGrfIdt::Make(obj->GetKind(), DgnDestLevelOf(FLevelLinks, display->Level()), 0, 0), FDestTime,
                     FDestUser);
    if (FDgnPalette && !FDestPalette.isEmpty())
        obj->ChangePalette(FDgnPalette->GetPalette(), FDestPalette);
    // The code table conversion applies to text objects alone, and the other setting, 2, leaves
    // the text as converted.
    if (FTextEncoding == 4)
        if (auto* text = dynamic_cast<IObjText*>(obj.get()))
            text->SetText(DgnTextFromCodeTable4(text->GetText()));
    importObject(obj, Abort);
}

void TImportDgnToGrfController::importObject(IGrfObjectPtr Obj, bool& Abort)
{
    QString logText;
    // A refusal by the hooks drops the object without counting it as a failure.
    if (!PassImportHooks(dbaGrfImport, Obj, AppDataNewIdtMethod, FNewIdtMethod, logText))
        return;
    bool counted = false;
    // A number already set is kept as long as it is free in the destination; zero or a taken one
    // is replaced.
    if (Obj->GetNumber() == 0 || FDestFile->ObjectExists(Obj->GetIdt())) {
        const int32_t number = FNewNumbers->Next(*FDestFile, Obj->GetIdt(), logText);
        // Zero means that no number could be had. The object is left out with the reason reported,
        // and the pass goes on to the next element.
        if (number == 0) {
            FFailures.Report(logText, logText);
            return;
        }
        Obj->SetNumber(number);
        counted = true;
    }
    if (FImportDefs) {
        bool abort = false;
        // Each definition the object refers to goes through the same decision as the definitions
        // themselves. If definition 12 was inserted as 857, a reference to 12 becomes 857 here.
        // This must happen before the write below.
        Obj->ChangeDefs([this](uint8_t Kind, QString&, int32_t& DefNumber, void*,
                               bool& A) { decideDef(Kind, DefNumber, A); },
                        nullptr, abort);
        // The user chose to abort in the collision question, so this object is not written and the
        // flag is passed on to the reader.
        if (abort) {
            Abort = true;
            return;
        }
    }
    if (FDestFile->ObjectWrite(Obj, true)) {
        ++FDestCount;
        // The number source is told of a written object only when it supplied the number; a number
        // the object brought along is not its concern.
        if (counted)
            FNewNumbers->Written(Obj->GetIdt());
    } else
        FFailures.WriteFailed(*FDestFile, Format(MsgWriteFailed, {GrfIdtToStr(Obj->GetIdt()), FDestFile->GetDatabaseName(),
                                                                  FDestFile->GetTableName()}));
}

// Decides once per definition whether it is written and under which number. The number is returned
// in Number and the permission to write in LSave; later calls for the same kind and number are
// answered from the cache, so the user is not asked twice about one definition.
void TImportDgnToGrfController::decideDef(uint8_t Kind, int32_t& Number, bool& Abort)
{
    LSave = false;
    // Number 0 refers to no definition, so there is nothing to look up or to ask.
    if (Number == 0)
        return;
    const TGrfIdt idt = TGrfIdt::Make(Kind, 0, 0, Number);
    bool save = false;
    if (const uint32_t cached = IdtCacheFind(FDestIdtCache, idt, save)) {
        Number = int32_t(cached);
        LSave = save;
        return;
    }
    // The entry is made before the decision; the branches below then fill in what differs from its
    // initial state. Its index stays good because nothing else is added until this call returns.
    const int at = IdtCacheAdd(FDestIdtCache, idt);
    if (!FDestFile->ObjectExists(idt)) {
        LSave = true;
        return;
    }
    // The answers for a single case, and no answer yet, lead to a new question at each new
    // collision. The answers for all cases stay in FDestCollision and are applied without asking.
    if (FDestCollision == csNone || FDestCollision == csOverwrite || FDestCollision == csSkip ||
        FDestCollision == csInsert)
        FDestCollision = CollisionQuestion(
            CollisionCaption, FDestFile->GetTableName(), Format(MsgCollision, {GrfIdtToStr(idt)}),
            TCollisionSolutions{csAbort, csOverwrite, csSkip, csInsert, csOverwriteAll, csSkipAll, csInsertAll}, {},
            gcsRequest);
    switch (FDestCollision) {
    case csAbort:
        Abort = true;
        break;
    case csOverwrite:
    case csOverwriteAll:
        FDestIdtCache[at].Save = true;
        LSave = true;
        break;
    // Number is left as it was, so the objects use the definition the destination already has
    // under it.
    case csSkip:
    case csSkipAll:
        break;
    case csInsert:
    case csInsertAll: {
        // The new number goes into the cache as well as to the caller; otherwise objects read
        // later would still point to the destination's old definition.
        const int32_t number = FDestFile->RandomIdtNumber(idt, true);
        FDestIdtCache[at].NewNumber = uint32_t(number);
        FDestIdtCache[at].Save = true;
        Number = number;
        LSave = true;
        break;
    }
    default:
        LSave = true;
        break;
    }
}

// ---- configuration ----

void TImportDgnToGrfController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without a store the settings stay as they are, and no defaults are put in.
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    FSourceFileName = Cfg->ReadString(section, keySourceFileName, QString());
    // The list is emptied first, since the links are appended and a second load would otherwise
    // double them.
    FLevelLinks.clear();
    for (const QString& text : Cfg->ReadstringArray(section, keyLevelLinks, {}))
        FLevelLinks.append(DgnLevelLinkFromText(text));
    // With nothing stored, every level and every importable kind is selected, so a first import
    // takes the whole drawing.
    FSelectedLevels = Cfg->ReadByteSet(section, keySelectedLevels, allLevels());
    FSelectedKinds = Cfg->ReadByteSet(section, keySelectedKinds, DgnImportableKinds());
    FTestWorkingRect = Cfg->ReadBoolean(section, keyTestWorkingRect, true);
    FTextEncoding = Cfg->ReadInteger(section, keyTextEncoding, 2);
    FImportDefs = Cfg->ReadBoolean(section, keyImportDefs, true);
    FMove = Cfg->ReadMapCoord(section, keyMove, TMapCoordF(0, 0));
    FZoom = Cfg->ReadFloat(section, keyZoom, 1.0);
    // The text factors are stored as fractions: 0.75 here is the 75 percent shown on the wizard's
    // page.
    FHeightKoefTxt = Cfg->ReadFloat(section, keyHeightKoefTxt, 0.75);
    FWidthKoefTxt = Cfg->ReadFloat(section, keyWidthKoefTxt, 0.5);
    FMoveYKoefTxt = Cfg->ReadFloat(section, keyMoveYKoefTxt, 0.1);
    FMoveXKoefTxt = Cfg->ReadFloat(section, keyMoveXKoefTxt, 0.1);
    const uint8_t collision = Cfg->ReadByte(section, keyGlobalCollisionDef, gcsRequest);
    // The stored byte is checked before it is cast, so a value above the last known choice falls
    // back to asking the user instead of becoming an undefined choice. The numbering method below
    // is handled alike and falls back to nimUnique.
    FGlobalCollisionDef = collision <= gcsInsertAll ? TTriStateCollision(collision) : gcsRequest;
    const uint8_t method = Cfg->ReadByte(section, keyNewIdtMethod, nimUnique);
    FNewIdtMethod = method <= nimFree ? TNewIdtMethod(method) : nimUnique;
}

void TImportDgnToGrfController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    // The section and the keys must match those in LoadConfiguration, and a new setting has to be
    // added to both.
    const QString section = TExportController::ControllerSection(Section);
    Cfg->WriteString(section, keySourceFileName, FSourceFileName);
    // Each link becomes one text by DgnLevelLinkToText, the counterpart of DgnLevelLinkFromText
    // used on loading; the two must agree on the format.
    TStringDynArray links;
    for (const TDgnLevelLinkRec& link : FLevelLinks)
        links.append(DgnLevelLinkToText(link));
    Cfg->WritestringArray(section, keyLevelLinks, links);
    Cfg->WriteByteSet(section, keySelectedLevels, FSelectedLevels);
    Cfg->WriteByteSet(section, keySelectedKinds, FSelectedKinds);
    Cfg->WriteBoolean(section, keyTestWorkingRect, FTestWorkingRect);
    Cfg->WriteInteger(section, keyTextEncoding, FTextEncoding);
    Cfg->WriteBoolean(section, keyImportDefs, FImportDefs);
    Cfg->WriteMapCoord(section, keyMove, FMove);
    Cfg->WriteFloat(section, keyZoom, FZoom);
    Cfg->WriteFloat(section, keyHeightKoefTxt, FHeightKoefTxt);
    Cfg->WriteFloat(section, keyWidthKoefTxt, FWidthKoefTxt);
    Cfg->WriteFloat(section, keyMoveYKoefTxt, FMoveYKoefTxt);
    Cfg->WriteFloat(section, keyMoveXKoefTxt, FMoveXKoefTxt);
    Cfg->WriteByte(section, keyGlobalCollisionDef, uint8_t(FGlobalCollisionDef));
    Cfg->WriteByte(section, keyNewIdtMethod, uint8_t(FNewIdtMethod));
}
