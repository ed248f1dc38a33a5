// Selection of graphic objects: which objects a click or a drag of the
// selection mode means, the selection drawn over the map, and the picks of
// one record or object through the browsers.
//
// A drag takes every object of the active file in its rectangle. A click
// takes the object the window shows under the pointer; clicking again at
// the same place (within the pick tolerance and 30 seconds of the first
// click) walks through all objects around that place, so that an object
// hidden under another can still be reached. With the layer's automatic
// change of the active file, a pick that finds objects only in other files
// offers to make their file the active one.
//
// The browsers are pieces of a higher library, run by class name
// ("TGrfBrw") with these parameters: "Select" (true: a select dialog),
// "DataSource" (IidaDataSourcePtr), "Wizards" (TWizardFields), "Name",
// "Caption" and "Rec" (void*, a record buffer of the data source: the row
// to preselect on the way in, the picked row on the way out).
// Main thread only.
#include "kernel/layers/grf/LayerGrf.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfColumns.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/objects/ObjectFactory.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

// A diagonal shorter than this is no drag at all, whatever the tolerance.
constexpr double NoLength = 0.0001;
// The time after the first click of a series within which further clicks
// at the same place continue it (30 seconds, in days).
constexpr double SeriesDays = 30.0 / 86400.0;
// Up to this many selected objects are drawn whole; a larger selection only
// within the view, where the store's spatial reads pay off.
constexpr int DrawWholeMost = 100;
// The order of kinds in which a large selection is drawn: groups, pictures
// and areas below the lines, texts and points on top.
const TGrfKinds SelectDrawKinds = {8, 7, 3, 5, 2, 9, 6, 4, 1};
constexpr uint8_t FirstKind = 1, LastKind = 9;

const QString ActiveFileChangeId = QStringLiteral("Automatická změna aktivního souboru");
const QString ShareDbSelectName = QStringLiteral("ShareDbSelect");
const QString ShareGrfSelectName = QStringLiteral("ShareGrfSelect");
const QString GrfBrowserClass = QStringLiteral("TGrfBrw");

// Runs the record browser as a select dialog; True when the user picked a
// row, which the browser left in Rec.
bool BrowserSelect(const IidaDataSourcePtr& Source, const TWizardFields& Wizards, const QString& Name,
                   const QString& Caption, void* Rec, const QString& Caller)
{
    QVariantMap params{{QStringLiteral("Select"), true},
                       {QStringLiteral("DataSource"), QVariant::fromValue(Source)},
                       {QStringLiteral("Wizards"), QVariant::fromValue(Wizards)},
                       {QStringLiteral("Name"), Name},
                       {QStringLiteral("Caption"), Caption},
                       {QStringLiteral("Rec"), QVariant::fromValue(Rec)}};
    return RunClassCreator(GrfBrowserClass, params, Caller);
}

// A record buffer of Source, emptied, that releases what its row holds
// when it goes.
class TRowBuffer
{
public:
    explicit TRowBuffer(const IidaDataSourcePtr& Source)
        : FSource(Source), FData(size_t(Source->GetRecordSize()), '\0')
    {
        FSource->RecordNull(Data());
    }
    ~TRowBuffer() { FSource->RecordNull(Data()); }
    TRowBuffer(const TRowBuffer&) = delete;
    TRowBuffer& operator=(const TRowBuffer&) = delete;
    void* Data() { return FData.data(); }

private:
    IidaDataSourcePtr FSource;
    std::vector<char> FData;
};

IMapWindowPtr WindowOf(TWinID WinID)
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetWindow(WinID) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- picking

TGrfIdts TLayerGRF::SelectSearch(TWinID WinID, const IMapProjectionPtr& Pr, const TMapRectF& Rect)
{
    const IIdentMgrPtr ident = Map ? Map->GetIdent() : nullptr;
    if (!ident)
        return {};
    TLayerSet kinds;
    kinds.Include(ltGrf);
    QList<IMapObjectPtr> found;
    auto identify = [&] {
        found.clear();
        if (const std::shared_ptr<IMapObjects> objects = ident->Ident(WinID, Pr, Rect, kinds))
            for (int i = 0; i < objects->GetCount(); ++i)
                if (const IMapObjectPtr obj = objects->GetObject(i))
                    found << obj;
    };
    {
        // While raised, identification considers the active file only.
        FSelect = true;
        const auto lower = qScopeGuard([this] { FSelect = false; });
        identify();
    }
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    if (found.isEmpty() && cfg && cfg->GetAutoActiveFileChange()) {
        identify();
        QString asked;
        bool changed = false;
        for (const IMapObjectPtr& obj : std::as_const(found)) {
            const QString table = obj->GetTable().TableName;
            if (table.compare(asked, Qt::CaseInsensitive) == 0)
                continue;
            asked = table;
            if (ShowOptionalQuestion(ActiveFileChangeId,
                                     QStringLiteral("Nalezeny objekty ze souboru ") + table +
                                         QStringLiteral(".<br>Změnit aktivní soubor?"),
                                     true)) {
                cfg->SetActiveFileIndex(cfg->GetFileIndex(table));
                for (qsizetype i = found.size() - 1; i >= 0; --i)
                    if (found.at(i)->GetTable().TableName.compare(table, Qt::CaseInsensitive) != 0)
                        found.removeAt(i);
                changed = true;
                break;
            }
        }
        if (!changed)
            found.clear();
    }
    TGrfIdts result;
    result.reserve(found.size());
    for (const IMapObjectPtr& obj : std::as_const(found))
        result << obj->GetIdt();
    return result;
}

TGrfIdts TLayerGRF::SelectObj(TWinID WinID, const IMapProjectionPtr& Pr, const TMapRectF& M)
{
    TGrfIdts result;
    double diagonal = std::hypot(M.P1.X - M.P2.X, M.P1.Y - M.P2.Y);
    if (diagonal < NoLength)
        diagonal = 0;
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const double tolerance =
        SensitivityGridPixels(omd ? omd->Sensitivity() : isNormal) * (Pr ? Pr->OnePixelSize() : 0.0);

    if (diagonal >= tolerance) {
        TMapRectF r = RotateRectToAngle(M, 0);
        r = TMapRectF{{std::min(r.P1.Y, r.P2.Y), std::min(r.P1.X, r.P2.X)},
                      {std::max(r.P1.Y, r.P2.Y), std::max(r.P1.X, r.P2.X)},
                      0};
        result = SelectSearch(WinID, Pr, RotateRectToAngle(r, M.Angle));
        FSelectIndex = 0;
        return result;
    }

    if (std::hypot(FSelectPos.X - M.P1.X, FSelectPos.Y - M.P1.Y) >= tolerance || Now() - FSelectTime > SeriesDays)
        FSelectIndex = 0;

    if (FSelectIndex == 0) {
        FSelectPos = M.P1;
        FSelectIndex = 1;
        FSelectTime = Now();
        const IMapWindowPtr window = WindowOf(WinID);
        const TSnapInfo info = window ? window->QuickInfo(M.P1, {ltGrf}) : TSnapInfo();
        if (info.Layer != ltGrf || !IsIdent(WinID, info))
            return result;
        ILayerGrfFiles* files = Files();
        const IGrfFilePtr reader = files ? files->GetFileReadCache(files->GetFileIndex(info.TableName)) : nullptr;
        QString logText;
        const IGrfObjectPtr obj = reader ? reader->ObjectReadGrf(info.Idt, logText) : nullptr;
        if (!obj || !FAppInterface->GetDrawIdentObject(obj, WinID, stIdent))
            return result;
        if (info.TableName.compare(ActiveTableName(), Qt::CaseInsensitive) != 0) {
            const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
            if (!cfg || !cfg->GetAutoActiveFileChange())
                return result;
            if (!ShowOptionalQuestion(ActiveFileChangeId,
                                      QStringLiteral("Nalezen objekt ze souboru ") + info.TableName +
                                          QStringLiteral(".<br>Změnit aktivní soubor?"),
                                      true))
                return result;
            cfg->SetActiveFileIndex(cfg->GetFileIndex(info.TableName));
        }
        result << info.Idt;
        return result;
    }

    if (FSelectIndex == 1) {
        FSelectPos = M.P1;
        FSelectCache = SelectSearch(WinID, Pr, InflateRectF(MakeRectF(M.P1, 0), tolerance, tolerance));
    }
    if (!FSelectCache.isEmpty()) {
        result << FSelectCache.at(FSelectIndex % FSelectCache.size());
        ++FSelectIndex;
    }
    return result;
}

// ---------------------------------------------------------------- drawing

void TLayerGRF::DrawSelectRecord(const TGrfFileRec& Rec, const TIdaFullName& Table)
{
    if (Rec.Idt.Kind < FirstKind || Rec.Idt.Kind > LastKind)
        return;
    const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Rec.Idt.Kind));
    if (!obj)
        return;
    // A record that does not load whole is reported and still drawn: the
    // user sees what of it there is, and where the damage is.
    QString problem;
    if (!obj->LoadFromData(Rec, problem))
        DrawingReport(QStringLiteral("Select: ") + GrfIdtToStr(Rec.Idt) + QLatin1Char(' ') + problem);
    obj->SetLayerType(ltGrf);
    obj->SetTable(Table);
    obj->SetLabelDraw(FSelectedCfg && FSelectedCfg->GetLabelDraw(FSelWinId) &&
                      FSelectedCfg->GetLevelCfg(Rec.Idt.Level, FSelWinId, lcLabelDraw));
    obj->Draw(*FSelMC, FSelectedObjectCfg, dmSelect);
    if (const IProcessControlMgrPtr process = Map ? Map->GetProcessControl() : nullptr) {
        process->Increment(1);
        if (process->GetAbort())
            ProgressInterrupt();
    }
}

TReadResult TLayerGRF::DrawSelection(TWinID WinID, IMapCanvas& MapCanvas)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    const ISelectFilePtr select = SelectFile();
    if (!cfg || !select)
        return lrOK;
    const auto clear = qScopeGuard([this] {
        FSelMC = nullptr;
        FSelWinId = 0;
        FSelectedCfg.reset();
        FSelectedObjectCfg = TGrfDrawCfg();
    });
    FSelMC = &MapCanvas;
    FSelWinId = WinID;
    FSelectedCfg = cfg->GetActiveFileCfg();
    cfg->GetDrawCfg(QString(), ActiveTable(), FSelectedObjectCfg);

    const TIdaFullName table =
        MakeIdaFullName(select->GetDatabaseName(), select->GetGrfTableName(), select->GetGrfPassword());
    const TSelectRecProc draw = [this, &table](const TGrfFileRec& Rec) { DrawSelectRecord(Rec, table); };
    if (select->Count() <= DrawWholeMost)
        return select->ReadFileRecs(pmNone, QString(), draw);

    const IMapProjectionPtr projection = MapCanvas.Projection();
    if (!projection)
        return lrOK;
    const TMapSpread spread =
        FSelectedCfg ? SpreadToMapUnits(FSelectedCfg->GetSpread(), *projection) : TMapSpread();
    const std::shared_ptr<IObjLevels> levels =
        GrfCachedLevels(ltGrf, ActiveDatabaseName(), ActiveTableName(), ActivePassword());
    const TWordDynArray order = levels ? levels->AllLevels() : TWordDynArray();
    return select->ReadFileRecsRect(pmNone, QString(), SelectDrawKinds, QList<uint16_t>(order.begin(), order.end()),
                                    projection->BoundingRect(), spread, draw);
}

// ---------------------------------------------------------------- browsers

bool TLayerGRF::SelectDb(uint16_t Level, void* Rec)
{
    const IDbFilePtr db = FAppInterface->PrimaryActiveDatabase(Level, false, true);
    if (!db)
        return false;
    const TGrfAppDatabaseRec rec = FAppInterface->GetDatabaseRec(FAppInterface->GetPrimaryDatabaseIndex(Level));
    const std::shared_ptr<IObjLevels> levels =
        GrfCachedLevels(ltGrf, ActiveDatabaseName(), ActiveTableName(), ActivePassword());
    const QString caption = levels ? levels->GetLevelShortName(Level, QString(), false) : QString();
    return BrowserSelect(db->GetDataSource(), rec.WizardDef, QStringLiteral("Db") + rec.SuffixName, caption, Rec,
                         QStringLiteral("TLayerGRF.SelectDb"));
}

bool TLayerGRF::ShareDbSelect(const QString& GrfTableName, const QString& Password, uint16_t Level, TGrfIdt& Idt)
{
    const IDbFilePtr db = FAppInterface->PrimaryDatabase(GrfTableName, Password, Level, false, true);
    const IidaDataSourcePtr source = db ? db->GetDataSource() : nullptr;
    if (!source)
        return false;
    TRowBuffer row(source);
    db->Read(Idt, row.Data(), true);
    db->BeforeCallingDbBrowser(Level);
    const TGrfAppDatabaseRec rec = FAppInterface->GetDatabaseRec(FAppInterface->GetPrimaryDatabaseIndex(Level));
    const std::shared_ptr<IObjLevels> levels = GrfCachedLevels(ltGrf, GrfDatabaseName(), GrfTableName, Password);
    const QString caption = levels ? levels->GetLevelShortName(Level, QString(), false) : QString();

    bool picked = false;
    {
        WorkActivate(ShareDbSelectName, GrfTableName, Password, TGrfIdt());
        const auto pop = qScopeGuard([this] { WorkDeactivate(ShareDbSelectName); });
        picked = BrowserSelect(source, rec.WizardDef, QStringLiteral("Db") + rec.SuffixName, caption, row.Data(),
                               QStringLiteral("TLayerGRF.ShareDbSelect"));
    }
    if (picked)
        Idt = db->RowIdt(row.Data());
    return picked;
}

bool TLayerGRF::ShareGrfSelect(const QString& GrfTableName, const QString& Password, TGrfIdt& Idt)
{
    const QString database = GrfDatabaseName();
    TIdaError error;
    const IGrfFilePtr file = TGrfFile::Open(database, GrfTableName, Password, false, error);
    const IidaDataSourcePtr source = file ? file->GetDataSource() : nullptr;
    if (!source) {
        MessageOpenTableError(database, GrfTableName, error);
        return false;
    }
    TRowBuffer row(source);
    TGrfFileRec preselected;
    preselected.Idt = Idt;
    TGrfFile::RecToRow(*source, preselected, row.Data());

    bool picked = false;
    {
        WorkActivate(ShareGrfSelectName, GrfTableName, Password, TGrfIdt());
        const auto pop = qScopeGuard([this] { WorkDeactivate(ShareGrfSelectName); });
        picked = BrowserSelect(source, TGrfFile::WizardFields(), QStringLiteral("GRF"),
                               QStringLiteral("Grafický soubor"), row.Data(), QStringLiteral("TLayerGRF.ShareGrfSelect"));
    }
    if (picked)
        Idt = TGrfFile::RowToRec(*source, row.Data()).Idt;
    return picked;
}
