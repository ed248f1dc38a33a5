// Identification and text search of the graphic-file layer.
//
// Ident reads the files of a window the way drawing does (the same record
// handler and executive), but from the file drawn on top down to the first,
// within a file the rows stored last first, and hands each loaded object to
// the executive's hit test against the search rectangle. Expiry counts by
// the server's clock there, so that every client identifies the same
// objects; drawing uses the local one.
//
// FindText finds objects of the files in window 0's order by their number
// and through the searchable columns of the application's databases bound
// to each file. Every object comes once, however many searches find it.
#include "kernel/layers/grf/LayerGrf.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <algorithm>

namespace {

constexpr uint8_t FirstKind = 1, LastKind = 9;
// The definition kind of a file's levels.
constexpr uint8_t LevelsDefinition = 128;

// The number a text asks for: it starts with a digit and reads as a whole
// decimal number from 1 to the greatest identifier number; 0 otherwise.
int32_t SearchedNumber(const QString& Text)
{
    if (Text.isEmpty() || Text.at(0) < QLatin1Char('0') || Text.at(0) > QLatin1Char('9'))
        return 0;
    return std::max(StrToIntDefDec(Text, 0), 0);
}

// Whether the list holds the object of that file and identifier already.
// The table counts too: files number their objects each on their own, so
// two files may well hold different objects under one identifier.
bool Listed(const IMapObjects& Objects, const QString& TableName, const TGrfIdt& Idt)
{
    for (int i = 0; i < Objects.GetCount(); ++i) {
        const IMapObjectPtr obj = Objects.GetObject(i);
        if (obj && obj->GetIdt() == Idt && obj->GetLayerType() == ltGrf &&
            obj->GetTable().TableName.compare(TableName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Appends the file's object of that identifier when it exists and is not
// listed yet.
void AddOnce(IGrfFile& Reader, const TGrfIdt& Idt, IMapObjects& Objects)
{
    if (Listed(Objects, Reader.GetTableName(), Idt))
        return;
    QString logText;
    if (const IGrfObjectPtr obj = Reader.ObjectReadGrf(Idt, logText))
        Objects.Add(obj);
}

bool Searchable(const TGrfAppDatabaseRec& Rec)
{
    return std::any_of(Rec.WizardDef.begin(), Rec.WizardDef.end(),
                       [](const TWizardField& w) { return w.Find != wfNone; });
}

} // namespace

TReadResult TLayerGRF::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    if (!cfg || !projection || !LayerReadable(*cfg, WinID, projection->Scale(), stIdent))
        return lrOK;
    const double scale = projection->Scale();

    TGrfExecutive executive;
    BindExecutive(executive, twIdent, WinID, MapCanvas);
    executive.SetRect(Rect);
    // The executive appends to the caller's list, which it does not own.
    executive.SetObjects(IMapObjectsPtr(std::shared_ptr<void>(), &Objects));
    // The index reads axis-parallel rectangles: a turned search rectangle
    // is read by its bounds and the hit test takes its true outline.
    const TMapRectF readRect = GetRectBounds(Rect);
    const TIntegerDynArray order = cfg->GetWindowFileOrder(WinID);
    const int active = cfg->GetActiveFileIndex();
    TReadResult result = lrOK;
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        if (FSelect && *it != active)
            continue;
        const IGrfFileCfgPtr fileCfg = ReadableFileCfg(*cfg, *it, WinID, scale, stIdent);
        if (!fileCfg)
            continue;
        result = ReadFile(executive, *cfg, *it, fileCfg, WinID, stIdent, readRect, rdBackward);
        if (result == lrAbort)
            break;
    }
    return result;
}

TReadResult TLayerGRF::FindText(const QString& Text, IMapObjects& Objects)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    if (Text.isEmpty() || !cfg || !IsActiveFile())
        return lrOK;
    const int32_t number = SearchedNumber(Text);
    const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr;
    const int32_t most = location ? location->GetFindTextMax() : ILocalizationMgr().GetFindTextMax();
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;

    TReadResult result = lrOK;
    const TIntegerDynArray order = cfg->GetWindowFileOrder(0);
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        const IGrfFilePtr reader = cfg->GetFileReadCache(*it);
        if (!reader)
            continue;
        const QString tableName = reader->GetTableName();
        const QString password = cfg->GetFilePassword(*it);

        if (number > 0) {
            const IObjLevelsPtr levels =
                cache ? std::dynamic_pointer_cast<IObjLevels>(cache->CreateDefinition(
                            ltGrf, reader->GetDatabaseName(), tableName, password, LevelsDefinition, 0, 0, false))
                      : nullptr;
            const IGrfSystemInfoPtr info = reader->GetSystemInfo();
            if (levels && info)
                for (const uint16_t level : levels->AllLevels())
                    for (uint8_t kind = FirstKind; kind <= LastKind; ++kind)
                        if (info->GetObjCount(kind, level) > 0)
                            AddOnce(*reader, TGrfIdt::Make(kind, level, 0, number), Objects);
        }

        for (int i = 0; i < FAppInterface->GetDatabaseCount(); ++i) {
            const TGrfAppDatabaseRec rec = FAppInterface->GetDatabaseRec(i);
            if (!Searchable(rec))
                continue;
            const IDbFilePtr db = FAppInterface->PrimaryDatabase(tableName, password, rec.LevelNumber, false, false);
            if (!db)
                continue;
            IDbFile& table = *db;
            result = table.FindText(Text, rec.WizardDef, most, false,
                                    [&](void* Row) { AddOnce(*reader, table.RowIdt(Row), Objects); });
            if (result == lrAbort)
                break;
            if (result == lrError)
                DrawingReport(table.GetTableName() + QStringLiteral(": ") + table.GetLastErrorStr());
        }
    }
    return result;
}
