/*
 * Draws, identifies and names objects kept in the tables of shared applications, and passes
 * application calls on to FLibs, which works with their libraries. Each such call first refreshes
 * the search path. Draw and Ident follow one pattern: test the layer's settings, bind a local
 * executive, then go through the files in window order and let the executive handle each record,
 * which LoadRecord turns into an object. Activate starts the timer that releases unused libraries
 * and Deactivate stops it.
 */
#include "kernel/layers/sharedapps/LayerSap.h"
#include "kernel/layers/LayerReadReport.h"
#include "kernel/layers/ScaleRange.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/objects/GrfRoutines.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>
#include <QThread>

namespace {

using layerscale::InScaleRange;
constexpr auto DrawingReport = &AddToDrawingReport;

// How often unused libraries are looked for.
constexpr uint32_t ReleaseInterval = 10000;

} // namespace

TLayerSap::TLayerSap() : TLayerComm(ltSap)
{
    // The callbacks are set here, so FLibs can ask for its surroundings from the first call on,
    // even before Activate.
    WireLibs();
}

TLayerSap::~TLayerSap() = default;

// Gives the library store its access to the application as callbacks, so it need not know Map
// itself. Every callback looks its service up when called, which lets services appear or vanish
// after this layer is built.
void TLayerSap::WireLibs()
{
    FLibs.AppNameOf = [](const QString& AppEntry) {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        return asc ? asc->AppEntryAppName(AppEntry) : QString();
    };
    FLibs.InitArgs = [] {
        // Arguments whose service is missing keep the defaults of TInitArgs; the two services are
        // tested separately, so one can be absent without losing the values of the other.
        TSapShareLibs::TInitArgs args;
        if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr) {
            args.ServerAddress = asc->ServerAddress();
            args.ServerPort = asc->ServerPort();
            args.AppName = asc->GetAppName();
        }
        if (const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr)
            args.UserID = int32_t(admin->ActiveUser());
        return args;
    };
    FLibs.Status = [](const QString& Text) {
        if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
            if (IMapMainForm* form = gui->GetMainForm())
                form->StatusMessage(Text);
    };
    // Blocks the calling thread for the given time; no events are handled meanwhile.
    FLibs.Wait = [](int Milliseconds) { QThread::msleep(unsigned(Milliseconds)); };
}

ILayerConfigPtr TLayerSap::CreateLayerConfig()
{
    return TLayerConfig::Create<TLayerSapCfg>();
}

void TLayerSap::Activate()
{
    RunModuleAndFrameCreators(QStringLiteral("TLayerSap.Activate"), ActionModuleClass, IdentFrameClass, ltSap);
    // The timer is created after the module and frame creators have run. Its callback captures
    // this layer, so it must not outlive it; Deactivate drops it, and the unique pointer does so
    // at destruction.
    FTimer = std::make_unique<TTimerEx>(ReleaseInterval, [this](TTimerEx*) { FLibs.ReleaseUnused(); }, true);
}

void TLayerSap::Deactivate()
{
    // The timer goes first, so no release of libraries can start while the cache is being cleared.
    FTimer.reset();
    ClearCache();
}

// Asks the source for the path before each library call, so a changed setting takes effect without
// a restart. With no source set, FLibs keeps the path it has.
void TLayerSap::SyncSearchPath()
{
    if (SearchPathSource)
        FLibs.SearchPath = SearchPathSource();
}

bool TLayerSap::ExistsShareDll(const QString& AppEntry, QString& ErrorMsg)
{
    SyncSearchPath();
    return FLibs.ExistsShareDll(AppEntry, ErrorMsg);
}

bool TLayerSap::FindShareDll(const QString& AppEntry, QLibrary*& Handle, QString& ErrorMsg)
{
    SyncSearchPath();
    return FLibs.FindShareDll(AppEntry, Handle, ErrorMsg);
}

QString TLayerSap::AppVersion(const QString& AppEntry)
{
    SyncSearchPath();
    return FLibs.AppVersion(AppEntry);
}

bool TLayerSap::AllowLevel(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                           uint16_t Level, bool& Allow, QString& ErrorMsg)
{
    SyncSearchPath();
    return FLibs.AllowLevel(AppEntry, GrfTableName, Password, Level, Allow, ErrorMsg);
}

void TLayerSap::DbShow(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                       const TGrfIdt& Idt)
{
    SyncSearchPath();
    FLibs.DbShow(AppEntry, GrfTableName, Password, Idt);
}

bool TLayerSap::DbSelect(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                         uint16_t Level, TGrfIdt& Idt)
{
    SyncSearchPath();
    return FLibs.DbSelect(AppEntry, GrfTableName, Password, Level, Idt);
}

bool TLayerSap::GrfSelect(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                          TGrfIdt& Idt)
{
    SyncSearchPath();
    return FLibs.GrfSelect(AppEntry, GrfTableName, Password, Idt);
}

QString TLayerSap::AllowLocalize(const QString& AppEntry, const QString& GrfTableName, const QString& Password)
{
    SyncSearchPath();
    return FLibs.AllowLocalize(AppEntry, GrfTableName, Password);
}

IGrfObjectPtr TLayerSap::Localize(const QString& AppEntry, const QString& GrfTableName, const QString& Password,
                                  int Index)
{
    SyncSearchPath();
    return FLibs.Localize(AppEntry, GrfTableName, Password, Index);
}

// ---- drawing and identification ------------------------------------------------------

QString TLayerSap::AppEntryOf(const QString& Database)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->FindAppEntryByDatabase(Database) : QString();
}

void TLayerSap::SplitTableName(const QString& Name, QString& Database, QString& Table)
{
    // "Db\Dir\Tab" gives the database "Db" and the table "Tab": the first backslash ends the one
    // and the last begins the other, and what lies between is dropped. Without a backslash both
    // get the whole name.
    const qsizetype first = Name.indexOf(QLatin1Char('\\'));
    Database = first < 0 ? Name : Name.left(first);
    Table = first < 0 ? Name : Name.mid(Name.lastIndexOf(QLatin1Char('\\')) + 1);
}

// Turns one record into an object for the executive. When LoadSlot refuses it, Obj gets none of
// the settings below; otherwise it learns its layer, its table and whether its label is drawn,
// which depends on the target and the record's level.
void TLayerSap::LoadRecord(TSapExecutive& Executive, TTargetID TargetId, const TGrfFileRec& Data, IGrfObjectPtr& Obj)
{
    const IGrfFileCfgPtr& fileCfg = Executive.Cfg();
    if (!Executive.LoadSlot(Data, Obj))
        return;
    Obj->SetLayerType(ltSap);
    if (fileCfg)
        Obj->SetTable(fileCfg->GetTable());
    Obj->SetLabelDraw(Executive.LabelShown(TargetId, Data.Idt.Level));
}

// SetCfg must have been called with a valid configuration before this, as the table is taken from
// it. The drawing settings belong to a single table, so they are replaced for every file that is
// read.
IGrfFilePtr TLayerSap::FileToRead(TSapExecutive& Executive, ILayerSapCfg& Cfg, int Index)
{
    IGrfFilePtr file = Cfg.GetFileReadCache(Index);
    if (!file)
        return nullptr;
    TGrfDrawCfg drawCfg;
    Cfg.GetDrawCfg(QString(), Executive.Cfg()->GetTable(), drawCfg);
    Executive.SetDrawCfg(drawCfg);
    return file;
}

void TLayerSap::Bind(TSapExecutive& Executive, TTargetID TargetId, IMapCanvas& MapCanvas)
{
    Executive.SetTargetId(TargetId);
    Executive.SetMapCanvas(&MapCanvas);
    // The cast is sound because the callback is installed on this very TSapExecutive. It captures
    // the layer, which is fine while the executive is a local of Draw or Ident and ends with the
    // call.
    Executive.SetOnLoadData([this](TCommExecutive& Sender, TTargetID Target, const TGrfFileRec& Data,
                                   IGrfObjectPtr& Obj) { LoadRecord(static_cast<TSapExecutive&>(Sender), Target, Data, Obj); });
}

TReadResult TLayerSap::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    const ILayerSapCfgPtr cfg = GetCfg();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    // A layer switched off for this window or outside its scale range is a normal result and not
    // an error, hence lrOK.
    if (!cfg || !projection || !cfg->GetDraw(WinID) || !InScaleRange(cfg->GetScaleRange(), projection->Scale()))
        return lrOK;
    const double scale = projection->Scale();
    const TIntegerDynArray order = cfg->GetWindowFileOrder(WinID);
    if (order.isEmpty())
        return lrOK;
    TSapExecutive executive;
    Bind(executive, TTargetID{Target, WinID}, MapCanvas);
    // Null when the canvas is not a window; the vertex marks are then skipped, while the drawing
    // itself goes on.
    auto* window = dynamic_cast<IMapCanvasWindow*>(&MapCanvas);
    const TMapRectF view = projection->BoundingRect();
    TReadResult result = lrOK;
    for (const int index : order) {
        const IGrfFileCfgPtr fileCfg = cfg->GetFileCfg(index);
        // Set before the tests, since FileToRead and LoadRecord later take the configuration from
        // the executive and must see that of the current file.
        executive.SetCfg(fileCfg);
        if (!fileCfg || !cfg->GetFileUse(index) || !fileCfg->GetDraw(WinID) ||
            !InScaleRange(fileCfg->GetScaleRange(), scale))
            continue;
        // A database no application claims is noted in the drawing report and skipped, so the
        // remaining files are still drawn.
        if (AppEntryOf(fileCfg->GetDatabaseName()).isEmpty()) {
            DrawingReport(fileCfg->GetTableName() + QStringLiteral(": na serveru nenalezena aplikace pro databázi ") +
                          fileCfg->GetDatabaseName());
            continue;
        }
        const IGrfFilePtr file = FileToRead(executive, *cfg, index);
        if (!file)
            continue;
        const QString filter = executive.ExpiryFilter();
        executive.BeginVertices(window, MapCanvas, WinID, scale);
        {
            // The guard closes the vertex marks at the end of this block, also when the read
            // throws, so each BeginVertices is matched before the next file begins.
            const auto endMarks = qScopeGuard([window] {
                if (window)
                    window->VerticesEnd();
            });
            result = file->ReadFileRecsRectToDraw(
                fileCfg->GetKindSequence(stDraw, WinID), fileCfg->GetLevelSequence(stDraw, WinID),
                fileCfg->GetReadingOrder(), view, QString(filter), SpreadToMapUnits(fileCfg->GetSpread(), *projection),
                [&executive](const TGrfFileRec& Rec) { executive.RecExecute(Rec); });
        }
        // An abort ends the whole layer, whereas an error is only reported and the next file gets
        // its turn.
        if (result == lrAbort)
            break;
        if (result == lrError)
            DrawingReport(fileCfg->GetTableName() + QStringLiteral(": ") + file->GetLastErrorStr());
    }
    return result;
}

TReadResult TLayerSap::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    const ILayerSapCfgPtr cfg = GetCfg();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    if (!cfg || !projection || !cfg->GetIdent(WinID) || !InScaleRange(cfg->GetScaleRange(), projection->Scale()))
        return lrOK;
    const double scale = projection->Scale();
    const TIntegerDynArray order = cfg->GetWindowFileOrder(WinID);
    TSapExecutive executive;
    Bind(executive, TTargetID{twIdent, WinID}, MapCanvas);
    executive.SetRect(Rect);
    // The executive appends to the caller's list, which it does not own.
    executive.SetObjects(IMapObjectsPtr(std::shared_ptr<void>(), &Objects));
    // The files are searched by the bounds of the rectangle, while the executive was given the
    // rectangle itself for its own work on the records.
    const TMapRectF readRect = GetRectBounds(Rect);
    TReadResult result = lrOK;
    // The file drawn on top is asked first.
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
        const int index = order[i];
        const IGrfFileCfgPtr fileCfg = cfg->GetFileCfg(index);
        executive.SetCfg(fileCfg);
        if (!fileCfg || !cfg->GetFileUse(index) || !fileCfg->GetIdent(WinID) ||
            !InScaleRange(fileCfg->GetScaleRange(), scale))
            continue;
        const IGrfFilePtr file = FileToRead(executive, *cfg, index);
        if (!file)
            continue;
        const QString filter = executive.ExpiryFilter();
        // Records are read backwards here, in keeping with the reversed order of the files, so
        // what was drawn last is met first.
        result = file->ReadIdentRecsRect(fileCfg->GetKindSequence(stIdent, WinID),
                                         fileCfg->GetLevelSequence(stIdent, WinID), fileCfg->GetReadingOrder(),
                                         readRect, filter, SpreadToMapUnits(fileCfg->GetSpread(), *projection),
                                         rdBackward, [&executive](const TGrfFileRec& Rec) { executive.RecExecute(Rec); });
        if (result == lrAbort)
            break;
        if (result == lrError)
            DrawingReport(fileCfg->GetTableName() + QStringLiteral(": ") + file->GetLastErrorStr());
    }
    return result;
}

// Tells whether a snapped object may be identified in this window. The layer, its file, the
// object's kind and its level must all allow it; a table that is not configured gives false.
bool TLayerSap::IsIdent(TWinID WinID, const TSnapInfo& Info)
{
    const ILayerSapCfgPtr cfg = GetCfg();
    if (!cfg || !cfg->GetIdent(WinID))
        return false;
    QString database, table;
    SplitTableName(Info.TableName, database, table);
    const int index = cfg->GetFileIndex(database, table);
    if (index < 0)
        return false;
    const IGrfFileCfgPtr fileCfg = cfg->GetFileCfg(index);
    return fileCfg && fileCfg->GetIdent(WinID) && fileCfg->GetKindIdent(Info.Idt.Kind, WinID) &&
           fileCfg->GetLevelCfg(Info.Idt.Level, WinID, lcIdent);
}

// The text of the identifier is the fallback: it stands when the database or its application
// cannot be found, and otherwise goes into FLibs.ObjectName as the starting value.
QString TLayerSap::ObjectName(const IMapObject& MapObject)
{
    const TGrfIdt idt = MapObject.GetIdt();
    QString name = GrfIdtToStr(idt);
    const QString full = MapObject.GetTable().DatabaseName;
    const qsizetype first = full.indexOf(QLatin1Char('\\'));
    const QString database = first < 0 ? full : full.left(first);
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString entry = asc && !database.isEmpty() ? asc->FindAppEntryByDatabase(database) : QString();
    if (entry.isEmpty())
        return name;
    SyncSearchPath();
    FLibs.ObjectName(entry, idt, name);
    return name;
}

// Remembers the last answer, so asking repeatedly for the same object does not read the file
// again. Table names are compared without regard to case, the identifier by SameGrfIdt.
QString TLayerSap::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    if (FLastValid && SameGrfIdt(aIdt, FLastIdtToName) && AnsiSameText(TableName, FLastTableToName))
        return FLastName;
    FLastValid = true;
    FLastTableToName = TableName;
    FLastIdtToName = aIdt;
    QString database, table;
    SplitTableName(TableName, database, table);
    const ILayerSapCfgPtr cfg = GetCfg();
    const int index = cfg ? cfg->GetFileIndex(database, table) : -1;
    const IGrfFilePtr file = cfg ? cfg->GetFileReadCache(index) : nullptr;
    QString name;
    if (file && file->ObjectExists(aIdt)) {
        QString log;
        const IMapObjectPtr obj = file->ObjectRead(aIdt, log);
        // An object read without a table gets the one from the configuration, because the other
        // ObjectName finds the application by the database name and would otherwise fall back to
        // the identifier. A configuration exists here, since the file came from it.
        if (obj && obj->GetTable().DatabaseName.isEmpty())
            obj->SetTable(cfg->GetFileCfg(index)->GetTable());
        // If the object exists but cannot be read, the log of the read is shown in place of a
        // name.
        name = obj ? ObjectName(*obj) : log;
    } else {
        name = GrfIdtToStr(aIdt);
    }
    FLastName = name;
    return name;
}

// Registers a factory and not an instance, so the layer is built when its type is asked for.
void RegisterLayerSapClass()
{
    RegisterLayerClass(ltSap, [] { return std::make_shared<TLayerSap>(); });
}
