/*
 * Exports the graphic objects of a source table to a design file, with optional database link
 * tables beside it. LoadGrfLevels collects the levels, LoadMsCatlog derives the catalogue rows
 * from them, and LoadConfiguration lays stored values over both lists, so the calls belong in that
 * order. PerformProcessing sets up the writer, writes the header, palette and level names, then
 * starts the reading, which hands the objects to SaveObjectCallBack. The writer in turn calls back
 * into FillLinkRecord for the data of a linked element. FDgnWriter is shared by these steps and is
 * released when the run ends.
 */
#include "kernel/exchange/dgn/export/ExportDGNController.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>

const QString TExportDGNController::MsgNoObjects = QStringLiteral("Nenalezeny žádné objekty pro export");
// Shown below the writer's own reason when the database side could not be prepared; a refusal ends
// the run without a new file.
const QString TExportDGNController::MsgContinue = QStringLiteral("Chcete pokračovat bez propojení na data ?");
// This text and the next two are prefixes: the reason returned by the writer is appended directly,
// hence the trailing dash and space.
const QString TExportDGNController::MsgHeader = QStringLiteral("Hlavička DGN - ");
const QString TExportDGNController::MsgPalette = QStringLiteral("Paleta - ");
const QString TExportDGNController::MsgLevels = QStringLiteral("Vrstvy - ");
// A read by window passes this fixed rectangle, 800000 by 500000 units, and not the extent the
// window shows. The window contributes only its visibility settings and its order of kinds and
// levels.
const TMapRectF TExportDGNController::DrawByWindowRect{TMapCoordF(140000, 900000), TMapCoordF(940000, 1400000)};

namespace {

// Loading and saving share these names. Changing one makes the values already stored under it
// unreachable, and the default in LoadConfiguration takes their place.
const QString keyCoordKind = QStringLiteral("CoordKind");
const QString keyBackgroundColor = QStringLiteral("BackgroundColor");
const QString keyDrawByWindow = QStringLiteral("DrawByWindow");
const QString keyObjToCell = QStringLiteral("ObjToCell");
const QString keyPointToCell = QStringLiteral("PointToCell");
const QString keyDashToCell = QStringLiteral("DashToCell");
const QString keyHatchToCell = QStringLiteral("HatchToCell");
const QString keyWireframe = QStringLiteral("Wireframe");
const QString keyExportLabel = QStringLiteral("ExportLabel");
const QString keyScale = QStringLiteral("Scale");
const QString keyHeightKoefTxt = QStringLiteral("HeightKoefTxt");
const QString keyWidthKoefTxt = QStringLiteral("WidthKoefTxt");
const QString keyMoveYKoefTxt = QStringLiteral("MoveYKoefTxt");
const QString keyMoveXKoefTxt = QStringLiteral("MoveXKoefTxt");
const QString keyFontTxt = QStringLiteral("FontTxt");
const QString keySubDirDb = QStringLiteral("SubDirDb");
const QString keyMakeDBLink = QStringLiteral("MakeDBLink");
const QString keyMakeIdxFile = QStringLiteral("MakeIdxFile");

// Serves both as the initial background and as the default when the configuration holds none;
// without a map or a painter it falls back to a fixed value.
uint32_t PaintBackground()
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    return paint ? paint->GetBackgroundColor() : 0xFFFFFFFF;
}

// Passes a missing layer on as a null application, so callers need to test only the result.
IGrfAppInterfacePtr AppOf(const std::shared_ptr<ILayerGRF>& Grf) { return Grf ? Grf->GetApp() : nullptr; }

// Null when the map, its GUI, its window list or an active window is missing.
IMapWindowPtr ActiveWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const std::shared_ptr<IMapWindows> windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetActiveWindow() : nullptr;
}

IGrfFileCfgPtr ActiveFileCfg(const std::shared_ptr<ILayerGRF>& Grf)
{
    // A layer configuration of another type fails the cast and is treated like a missing one.
    const auto cfg = Grf ? std::dynamic_pointer_cast<ILayerGrfCfg>(Grf->GetCfg()) : nullptr;
    return cfg ? cfg->GetActiveFileCfg() : nullptr;
}

// Used by FillLinkRecord to keep string values out of columns that are not textual.
bool IsText(TidaFieldType T)
{
    return T == idaUniChar || T == idaUniString || T == idaUniText || T == idaAnsiChar || T == idaAnsiString ||
           T == idaAnsiText;
}

// The action announced for the life of the guard.
class TActionGuard
{
public:
    // A null application is accepted and makes the guard do nothing at both ends.
    TActionGuard(IGrfAppInterfacePtr App, TDBAction Action) : FApp(std::move(App)), FAction(Action)
    {
        if (FApp)
            FApp->BeginAction(FAction);
    }
    // Runs also when an exception leaves the reading, so a begun action is still ended.
    ~TActionGuard()
    {
        if (FApp)
            FApp->EndAction(FAction);
    }
    // A copy would end the same action a second time.
    TActionGuard(const TActionGuard&) = delete;
    TActionGuard& operator=(const TActionGuard&) = delete;

private:
    IGrfAppInterfacePtr FApp;
    TDBAction FAction;
};

} // namespace

TExportDGNController::TExportDGNController(const QString& aDatabaseName, const QString& aTableName,
                                           const QString& aPassword)
    : TExportController(aDatabaseName, aTableName, aPassword)
{
    FAction = dbaDgnExport;
    // Only a starting value: LoadConfiguration replaces it with the stored colour when there is
    // one.
    FBackgroundColor = PaintBackground();
    // Defaults first, so that the configuration is defined even when there is no layer to fill it
    // in. It is taken here and not at the start of the run.
    FDrawCfg = TGrfDrawCfg();
    if (const std::shared_ptr<ILayerGRF> grf = GrfLayer())
        if (const ILayerGRFCfgPtr cfg = grf->GetCfg())
            cfg->GetDrawCfg(QString(), TIdaFullName::Make(aDatabaseName, aTableName, aPassword), FDrawCfg);
    FSourceDbFiles.clear();
}

TExportDGNController::~TExportDGNController() = default;

// ---- levels and catalogue ---------------------------------------------------------

bool TExportDGNController::LoadGrfLevels()
{
    // Stays null without a map or cache, or when the definition is not a level table. The levels
    // then have no names, and without a selection there are no candidates either.
    std::shared_ptr<IObjLevels> table;
    if (Map)
        if (const IGRFCachePtr cache = Map->GetGRFCache())
            table = std::dynamic_pointer_cast<IObjLevels>(cache->CreateDefinition(
                ltGrf, FSourceDatabaseName, FSourceTableName, FSourcePassword, 128, 0, 0, false));
    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    const ISelectFilePtr selection = FSelectFileUse && grf ? grf->SelectFile() : nullptr;
    QList<uint16_t> candidates;
    // With the selection switched on but none present the list stays empty; it does not fall back
    // to the levels of the whole table.
    if (FSelectFileUse)
        candidates = selection ? selection->GetIncludedLevels() : QList<uint16_t>();
    else if (table)
        candidates = table->AllLevels();
    // Keeps only levels that exist in the table and are switched on for drawing in the active
    // window. If the table, the window or the file configuration is missing, nothing passes and
    // the method ends in the warning below.
    if (FDrawByWindow) {
        const IMapWindowPtr window = ActiveWindow();
        const IGrfFileCfgPtr fileCfg = ActiveFileCfg(grf);
        QList<uint16_t> shown;
        for (uint16_t l : candidates)
            if (table && table->GetLevelExists(l) && window && fileCfg &&
                fileCfg->GetLevelCfg(l, window->GetWinID(), lcDraw))
                shown.append(l);
        candidates = shown;
    }
    // Returns before FLevelLinks is cleared, so a failed load keeps the previous links.
    if (candidates.isEmpty()) {
        MessageWarning(MsgNoObjects);
        return false;
    }
    // std::unique removes only adjacent equal values, so the sort must come first: 5, 2, 5 becomes
    // 2, 5, 5 and then 2, 5. The links therefore hold a level once, in ascending order.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    const IGrfSystemInfoPtr info = FSourceFile ? FSourceFile->GetSystemInfo() : nullptr;
    FLevelLinks.clear();
    for (uint16_t l : candidates) {
        TLevelLinkRec link;
        link.GrfLevel.Number = l;
        link.GrfLevel.Name = table ? table->GetLevelName(l) : QString();
        // The count comes from the selection if one is used, otherwise from the source file's
        // system information, and is 0 when neither is available.
        link.Count = selection ? selection->LevelCount(l) : info ? int(info->GetLevelCount(l)) : 0;
        // 0 means that no design-file level has been assigned; the writer puts such a level on
        // design level 1. LoadConfiguration may replace it.
        link.DGNLevelNumber = 0;
        FLevelLinks.append(link);
    }
    return true;
}

// Builds one row per exportable level from FLevelLinks, so LoadGrfLevels has to run first. The old
// rows are dropped, together with names and numbers loaded from the configuration.
bool TExportDGNController::LoadMsCatlog()
{
    const IGrfAppInterfacePtr app = AppOf(GrfLayer());
    FMSCatlog.clear();
    for (const TLevelLinkRec& link : FLevelLinks) {
        const uint16_t level = link.GrfLevel.Number;
        // A negative index means that the level has no primary database; the suffix is then made
        // from the level number, for example "_Lv7" for level 7.
        const int index = app ? app->GetPrimaryDatabaseIndex(level) : -1;
        const QString suffix =
            index >= 0 ? app->GetDatabaseRec(index).SuffixName : QStringLiteral("_Lv") + QString::number(level);
        // The application may refuse a level, which then gets no row. Without an application no
        // level is refused.
        if (app && !app->ValidExportLevel(level, suffix))
            continue;
        TMSCatlogRec row;
        row.LevelNumber = level;
        row.LevelName = link.GrfLevel.Name;
        row.DbFileName = FSourceTableName + suffix;
        // Numbered by rows and not by levels, starting at 1: if levels 2, 5 and 9 are linked and 5
        // is refused, level 2 gets 1 and level 9 gets 2.
        row.DbLink = int32_t(FMSCatlog.size() + 1);
        FMSCatlog.append(row);
    }
    return true;
}

// ---- the run ------------------------------------------------------------------------

bool TExportDGNController::PerformProcessing()
{
    QCoreApplication::processEvents();
    ResetOutput();
    // The link tables beside the file are of the same output: they go or
    // stay with it, so that a run whose file is not put in place takes
    // them back, earlier ones included.
    bool kept = false;
    // Declared before freeWriter and therefore run after it, since locals are destroyed in reverse
    // order. The writer has closed its tables and settled kept by the time the files are cleared
    // from the list or undone.
    const auto takeBack = qScopeGuard([&] {
        if (kept)
            FOutputFiles.Clear();
        else
            FOutputFiles.Undo();
    });
    // MakeWriter, when set, supplies the writer in place of the standard one. If creating it
    // throws, kept is still false and the output is undone.
    FDgnWriter = MakeWriter ? MakeWriter(FDestFileName) : std::make_unique<tDgnWriter>(FDestFileName);
    // Covers the ways out of the run that skip the regular Close, such as an exception during
    // reading. The result of the late Close goes into kept, so a file that did commit keeps its
    // link tables.
    struct TFree
    {
        std::unique_ptr<tDgnWriter>& W;
        bool& Kept;
        ~TFree()
        {
            // An unfinished file is closed with what it holds whole.
            if (W && W->FileIsOpen())
                Kept = W->Close();
            // From here SaveObjectCallBack finds no writer and ignores further objects.
            W.reset();
        }
    } freeWriter{FDgnWriter, kept};

    tDgnWriter& w = *FDgnWriter;
    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    const IGrfAppInterfacePtr app = AppOf(grf);
    w.SetMakeIdxFile(FMakeIdxFile);
    // Must precede SetMakeDbLink, which prepares the database side at once and needs to know where
    // to register its files.
    w.SetOutputFiles(&FOutputFiles);
    // Switched on this early so that a failure shows in ErrMsg, and the user can still decline,
    // before the header is written.
    w.SetMakeDbLink(FMakeDbLink);
    if (!w.ErrMsg().isEmpty() && !MessageQuestion(w.ErrMsg() + QStringLiteral("<br>") + MsgContinue)) {
        // No new file: an earlier one of that name stays.
        w.Discard();
        return false;
    }
    w.SetLevelLinks(FLevelLinks);
    w.SetCoordKind(FCoordKind);
    // The linkage now also depends on the application: without one, or when its GetMakeDbLink says
    // no, it is switched off whatever the setting.
    w.SetMakeDbLink(FMakeDbLink && app && app->GetMakeDbLink());
    w.SetSubDirDb(FSubDirDb);
    if (app) {
        w.SetEntityNum(app->GetEntityNum());
        w.SetGetTblName(app->GetTblDgnName());
        w.SetAddStructTbl(app->GetAddStructTbl());
        w.SetGetNameCell(app->GetNameCell());
    }
    // The callback holds this controller by pointer; the writer is released at the end of the run,
    // so it does not outlive that pointer through FDgnWriter.
    w.SetAddDbData([this](const IidaTablePtr& Tbl, const IGrfObjectPtr& GrfObj, void* Rec) {
        FillLinkRecord(Tbl, GrfObj, Rec);
    });
    w.SetMSCatlog(FMSCatlog);
    w.ExportLabel = FExportLabel;
    w.ObjToCell = FObjToCell;
    w.PointToCell = FPointToCell;
    w.DashToCell = FDashToCell;
    w.HatchToCell = FHatchToCell;
    w.WireFrame = FWireframe;
    w.SetScale(FScale);
    w.HeightKoefTxt = FHeightKoefTxt;
    w.WidthKoefTxt = FWidthKoefTxt;
    w.MoveYKoefTxt = FMoveYKoefTxt;
    w.MoveXKoefTxt = FMoveXKoefTxt;
    w.FontTxt = FFontTxt;

    QString error;
    // The header is indispensable, so its failure drops the file. A failed palette or level table
    // below only warns, and the export goes on without it.
    if (!w.WriteFileHdr(error)) {
        MessageError(MsgHeader + error);
        w.Discard();
        return false;
    }
    IObjPalettePtr palette;
    if (Map)
        if (const IGRFCachePtr cache = Map->GetGRFCache())
            palette = std::dynamic_pointer_cast<IObjPalette>(cache->CreateDefinition(
                ltGrf, FSourceDatabaseName, FSourceTableName, FSourcePassword, 130, 0, 0, false));
    if (palette && !w.WritePalette(palette, FBackgroundColor, error))
        MessageWarning(MsgPalette + error);
    if (!w.WriteLevels(error))
        MessageWarning(MsgLevels + error);

    // Starts as an error, so only a completed read can change the outcome.
    TReadResult result = lrError;
    {
        // The inner block ends the action as soon as the reading is over, before the file is
        // closed and messages appear.
        const TActionGuard action(app, FAction);
        result = FDrawByWindow ? ReadByWindow()
                               : ReadSourceObjects([this](const IGrfObjectPtr& GrfObj) { SaveObjectCallBack(GrfObj); });
    }
    // The run is reported once its file is in place: a file that does not
    // commit is no export, whatever was read.
    if (!w.Close()) {
        // The file is written under a name of its own and put in place at
        // the close: one that failed leaves the earlier file as it was.
        const QString file = w.FailedFile().isEmpty() ? FDestFileName : w.FailedFile();
        // An empty FailedFile means that the design file itself failed, so the destination is
        // named; otherwise the message names the link table.
        MessageError(DgnErrWrite + QStringLiteral(": ") + file + QStringLiteral(" (") + w.FailureCause() +
                     QStringLiteral(")"));
        return false;
    }
    // Set only after a successful commit, and regardless of how the reading ended: an interrupted
    // run keeps the file with the elements written so far, while ReportResult decides what is
    // reported and returned.
    kept = true;
    return ReportResult(result);
}

TReadResult TExportDGNController::ReadByWindow()
{
    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    const IMapWindowPtr window = ActiveWindow();
    // FRunFileCfg and FRunWinID are read by SaveObjectCallBack to decide on labels, so they must
    // be set before the first object arrives.
    FRunFileCfg = ActiveFileCfg(grf);
    FRunWinID = window ? window->GetWinID() : 0;
    // Without a file configuration the kinds and levels stay empty and the order keeps its
    // zero-initialised value.
    TGrfKinds kinds;
    QList<uint16_t> levels;
    TGrfReadingOrder order{};
    if (FRunFileCfg) {
        kinds = FRunFileCfg->GetKindSequence(stDraw, FRunWinID);
        levels = FRunFileCfg->GetLevelSequence(stDraw, FRunWinID);
        order = FRunFileCfg->GetReadingOrder();
    }
    TReadResult result = lrError;
    try {
        // The reader has to be given Guarded, the procedure supplied by ReadGuarded, and not
        // SaveObjectCallBack directly; otherwise objects would bypass ReadGuarded.
        result = ReadGuarded(
            [&](const TGrfReadProc& Guarded) {
                if (FSelectFileUse) {
                    const ISelectFilePtr selection = grf ? grf->SelectFile() : nullptr;
                    // The read runs on a duplicate, so the layer's own selection object is not the
                    // one being iterated. A missing selection gives lrError.
                    const ISelectFilePtr copy = selection ? selection->Duplicate() : nullptr;
                    return copy ? copy->ReadObjectsRect(pmProgress, ProgressCaption, kinds, levels, DrawByWindowRect,
                                                        TMapSpread(), Guarded)
                                : lrError;
                }
                return FSourceFile ? FSourceFile->ReadObjectsRect(pmProgress, ProgressCaption, kinds, levels, order,
                                                                  DrawByWindowRect, QString(), TMapSpread(), Guarded)
                                   : lrError;
            },
            [this](const IGrfObjectPtr& GrfObj) { SaveObjectCallBack(GrfObj); });
    } catch (...) {
        // Released on this path too, so that the configuration of a failed read does not linger
        // and influence the labels of a later run.
        FRunFileCfg.reset();
        throw;
    }
    FRunFileCfg.reset();
    // An interrupted or unreadable run must not look like a success: it is
    // reported with the same endings as the plain run.
    return result;
}

void TExportDGNController::SaveObjectCallBack(const IGrfObjectPtr& GrfObj)
{
    // Without an object or a running export there is nothing to write.
    if (!GrfObj || !FDgnWriter)
        return;
    try {
        if (FExportLabel) {
            // In a plain run labels are switched on for the object whatever its own setting. In a
            // run by window both the window's general label switch and that of the object's level
            // must be on.
            bool draw = true;
            if (FDrawByWindow && FRunFileCfg)
                draw = FRunFileCfg->GetLabelDraw(FRunWinID) &&
                       FRunFileCfg->GetLevelCfg(GrfObj->GetLevel(), FRunWinID, lcLabelDraw);
            GrfObj->SetLabelDraw(draw);
        }
        QString error;
        // A failed write is logged with the object's identifier and interrupts the run; the writer
        // has already removed the partial element, so the file remains usable up to that point.
        if (!FDgnWriter->WriteObject(GrfObj, FDrawCfg, error)) {
            ProgressError(GrfIdtToStr(GrfObj->GetIdt()) + QStringLiteral(" - ") + error);
            ProgressInterrupt();
        } else if (FDgnWriter->LinkWriteFailed()) {
            // Said once at the close, with the table and the cause.
            ProgressBreak();
        }
    } catch (const EAbort&) {
        // Caught ahead of the general handler so that an abort travels on to the reader and is not
        // logged as an error of this object.
        throw;
    } catch (const std::exception& e) {
        ProgressError(GrfIdtToStr(GrfObj->GetIdt()) + QStringLiteral(" - ") + ExceptionText(e));
        ProgressInterrupt();
    }
}

// ---- the link records -----------------------------------------------------------------

std::shared_ptr<IDbFile> TExportDGNController::SourceDbFileFor(uint16_t Level)
{
    // A linear search over one entry per level met so far. An entry may hold null, which is
    // returned like any other.
    for (const TCacheDbFileRec& r : FSourceDbFiles)
        if (r.Level == Level)
            return r.DbFile;
    const IGrfAppInterfacePtr app = AppOf(GrfLayer());
    std::shared_ptr<IDbFile> file;
    if (app && app->GetLevelExists(Level) && app->GetPrimaryDatabaseExists(Level))
        file = app->PrimaryDatabase(FSourceTableName, FSourcePassword, Level, false, false);
    // A missing database is stored as well, so the application is asked only once per level and
    // not again for each object on it.
    FSourceDbFiles.append({Level, file});
    return file;
}

// Fills one link-table record from the source database row of the object. If the linkage is off,
// or the database or row is missing, it returns without touching Rec.
void TExportDGNController::FillLinkRecord(const IidaTablePtr& Tbl, const IGrfObjectPtr& GrfObj, void* Rec)
{
    if (!FMakeDbLink || !Tbl || !GrfObj || !Rec)
        return;
    const IGrfAppInterfacePtr app = AppOf(GrfLayer());
    const std::shared_ptr<IDbFile> source = SourceDbFileFor(GrfObj->GetLevel());
    if (!source || !app)
        return;
    const IidaDataSourcePtr ds = source->GetDataSource();
    if (!ds)
        return;
    // The buffer is laid out for this data source, so it can only take rows read from the same
    // source.
    TidaRecordBuffer record(ds);
    if (!source->Read(GrfObj->GetIdt(), record.Data(), false))
        return;
    // Value is the lambda's own copy: the application may replace it for this field without
    // affecting the caller.
    auto store = [&](const QString& Name, QVariant Value) {
        const int index = Tbl->FieldIndex(Name);
        if (index < 0)
            return;
        try {
            app->DgnFieldValue(GrfObj, source, Value, Name);
            // Tested after the application had its say, so an empty source value can still be
            // filled in. If it is still empty, the field in the record stays as it was.
            if (!Value.isValid() || Value.isNull() || Value.toString().isEmpty())
                return;
            const bool text = Value.typeId() == QMetaType::QString;
            // A string is stored only in a textual column; for a numeric or date column it is
            // skipped and no conversion is attempted.
            if (text && !IsText(Tbl->GetFields(index).DataType))
                return;
            Tbl->SetValue(Rec, Name, Value);
        } catch (const std::exception&) {
            // One value that does not fit leaves the others.
        }
    };
    // Highest table position reached from a source field. It starts at -1 so that the loop at the
    // end begins at field 0 when nothing matched.
    int highest = -1;
    const TidaFields fields = ds->GetFieldList();
    for (int i = 0; i < fields.size(); ++i) {
        // The table knows the field under its dBase name, formed from the source name and its
        // one-based position, so the lookup has to use that name and not the original.
        const QString name = MakeDbfName(fields[i].Name, i + 1);
        const int index = Tbl->FieldIndex(name);
        if (index < 0)
            continue;
        QVariant value;
        try {
            // A source field that cannot be read is skipped, and the remaining ones are still
            // copied.
            value = record.Get(fields[i].Name);
        } catch (const std::exception&) {
            continue;
        }
        store(name, value);
        // Table positions need not follow the source order, hence the maximum: matches at 1, 4 and
        // 2 give 4, and the final loop starts at 5.
        highest = std::max(highest, index);
    }
    // The fields the application added to the table get its values by name.
    for (int i = highest + 1; i < Tbl->GetFieldCount(); ++i)
        store(Tbl->GetFields(i).Name, QVariant());
}

// ---- configuration ----------------------------------------------------------------------

void TExportDGNController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // The base class goes first, and it is called even when there is no storage.
    TExportController::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString section = ControllerSection(Section);
    const QString source = FormatIdaName(FSourceDatabaseName, FSourceTableName);
    // Entries are keyed by source table and level, so different sources keep separate links. Only
    // levels already in FLevelLinks are looked up, and a level without an entry keeps its current
    // number.
    for (TLevelLinkRec& l : FLevelLinks)
        l.DGNLevelNumber = Cfg->ReadByte(section,
                                         QStringLiteral("LevelLinks\\%1\\%2").arg(source).arg(l.GrfLevel.Number),
                                         uint8_t(l.DGNLevelNumber));
    // Only a stored 1 selects the negative kind; other values, including unknown ones, give the
    // positive kind.
    FCoordKind = Cfg->ReadByte(section, keyCoordKind, 0) == 1 ? ckNegative : ckPositive;
    FBackgroundColor = Cfg->ReadColor(section, keyBackgroundColor, PaintBackground());
    FDrawByWindow = Cfg->ReadBoolean(section, keyDrawByWindow, false);
    FObjToCell = Cfg->ReadBoolean(section, keyObjToCell, false);
    FPointToCell = Cfg->ReadBoolean(section, keyPointToCell, false);
    FDashToCell = Cfg->ReadBoolean(section, keyDashToCell, false);
    FHatchToCell = Cfg->ReadBoolean(section, keyHatchToCell, false);
    FWireframe = Cfg->ReadBoolean(section, keyWireframe, false);
    FExportLabel = Cfg->ReadBoolean(section, keyExportLabel, false);
    FScale = Cfg->ReadFloat(section, keyScale, 200);
    FHeightKoefTxt = Cfg->ReadFloat(section, keyHeightKoefTxt, 0.75);
    FWidthKoefTxt = Cfg->ReadFloat(section, keyWidthKoefTxt, 0.5);
    FMoveYKoefTxt = Cfg->ReadFloat(section, keyMoveYKoefTxt, 0.1);
    FMoveXKoefTxt = Cfg->ReadFloat(section, keyMoveXKoefTxt, 0.1);
    const uint8_t font = Cfg->ReadByte(section, keyFontTxt, 0);
    // A number beyond the last known font falls back to the standard font, so the cast cannot
    // yield a value above dfENGINEERING.
    FFontTxt = font <= dfENGINEERING ? tDgnFont(font) : dfSTANDARD;
    FSubDirDb = Cfg->ReadString(section, keySubDirDb, QStringLiteral("Database"));
    // The rows from LoadMsCatlog supply the defaults, so stored values override the derived file
    // name and number only where they exist.
    for (TMSCatlogRec& r : FMSCatlog) {
        const QString key = QStringLiteral("MSCatlog\\%1\\%2\\").arg(source).arg(r.LevelNumber);
        r.DbFileName = Cfg->ReadString(section, key + QStringLiteral("DbFileName"), r.DbFileName);
        // Kept as a whole number: entity numbers go beyond a byte.
        r.DbLink = Cfg->ReadInteger(section, key + QStringLiteral("DbLink"), r.DbLink);
    }
    FMakeDbLink = Cfg->ReadBoolean(section, keyMakeDBLink, true);
    FMakeIdxFile = Cfg->ReadBoolean(section, keyMakeIdxFile, true);
}

// Mirrors LoadConfiguration key by key and type by type; a setting added to one needs its
// counterpart in the other, or it will not survive a reload.
void TExportDGNController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TExportController::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString section = ControllerSection(Section);
    const QString source = FormatIdaName(FSourceDatabaseName, FSourceTableName);
    // Writes only the levels currently in the list; entries stored earlier for other levels are
    // not touched here.
    for (const TLevelLinkRec& l : FLevelLinks)
        Cfg->WriteByte(section, QStringLiteral("LevelLinks\\%1\\%2").arg(source).arg(l.GrfLevel.Number),
                       uint8_t(l.DGNLevelNumber));
    Cfg->WriteByte(section, keyCoordKind, uint8_t(FCoordKind));
    Cfg->WriteColor(section, keyBackgroundColor, FBackgroundColor);
    Cfg->WriteBoolean(section, keyDrawByWindow, FDrawByWindow);
    Cfg->WriteBoolean(section, keyObjToCell, FObjToCell);
    Cfg->WriteBoolean(section, keyPointToCell, FPointToCell);
    Cfg->WriteBoolean(section, keyDashToCell, FDashToCell);
    Cfg->WriteBoolean(section, keyHatchToCell, FHatchToCell);
    Cfg->WriteBoolean(section, keyWireframe, FWireframe);
    Cfg->WriteBoolean(section, keyExportLabel, FExportLabel);
    Cfg->WriteFloat(section, keyScale, FScale);
    Cfg->WriteFloat(section, keyHeightKoefTxt, FHeightKoefTxt);
    Cfg->WriteFloat(section, keyWidthKoefTxt, FWidthKoefTxt);
    Cfg->WriteFloat(section, keyMoveYKoefTxt, FMoveYKoefTxt);
    Cfg->WriteFloat(section, keyMoveXKoefTxt, FMoveXKoefTxt);
    // Stored as the font's number, so the order of the tDgnFont values is part of the stored
    // format.
    Cfg->WriteByte(section, keyFontTxt, uint8_t(FFontTxt));
    Cfg->WriteString(section, keySubDirDb, FSubDirDb);
    for (const TMSCatlogRec& r : FMSCatlog) {
        // The key must be built exactly as in LoadConfiguration, with the trailing separator,
        // because the field name is appended to it.
        const QString key = QStringLiteral("MSCatlog\\%1\\%2\\").arg(source).arg(r.LevelNumber);
        Cfg->WriteString(section, key + QStringLiteral("DbFileName"), r.DbFileName);
        Cfg->WriteInteger(section, key + QStringLiteral("DbLink"), r.DbLink);
    }
    Cfg->WriteBoolean(section, keyMakeDBLink, FMakeDbLink);
    Cfg->WriteBoolean(section, keyMakeIdxFile, FMakeIdxFile);
}
