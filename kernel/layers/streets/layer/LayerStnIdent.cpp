// Which part of the street network lies at a place: the laps and crossings
// under a clicked rectangle (with the whole streets of the laps), the nearest
// lap or crossing to a point, the lap along which an object runs, the lap or
// crossing area holding most of an object, every area an object passes with
// its stationing, and the text search over the network's tables.
//
// The near searches convert the lap numbers of the objects strictly and let
// the conversion error through to their callers; localisation and topology
// take an invalid number as 0. Every search sets up the scratch fields it
// uses itself.
#include "kernel/layers/streets/layer/LayerStn.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/layers/networks/NetLayer.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"

#include <exception>

namespace {

using namespace netnames;

constexpr uint16_t LapAreaLevel = 10;
constexpr uint16_t CrossingAreaLevel = 13;
// Distances below this count as none.
constexpr double SamePlace = 0.0001;

const QString NoLocationFile = QStringLiteral("Soubor lokalizačních oblastí není k dispozici!");

// A whole number written in Text; EConvertError for anything else.
int32_t StrictNumber(const QString& Text)
{
    // Two different fallbacks agree only when the text held a number.
    const int32_t a = StrToIntDefDec(Text, 0);
    if (a != StrToIntDefDec(Text, 1))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
    return a;
}

// The lap values of a lap line or lap area; Convert reads one number.
template <class F>
TStreetLapInfo LapValues(const IGrfObject& Obj, F&& Convert)
{
    TStreetLapInfo info;
    info.StreetNumber = Convert(Obj.GetAppData(AdStreetNumber));
    info.StreetLap = {Convert(Obj.GetAppData(AdCrossing1)), Convert(Obj.GetAppData(AdCrossing2))};
    return info;
}

// The crossing values of a crossing point or crossing area: no first
// crossing, the crossing as the second, its main street.
template <class F>
TStreetLapInfo CrossingValues(const IGrfObject& Obj, F&& Convert)
{
    TStreetLapInfo info;
    info.StreetNumber = Convert(Obj.GetAppData(AdMainStreetNumber));
    info.StreetLap = {0, Convert(Obj.GetAppData(AdCrossingNumber))};
    return info;
}

int32_t LenientNumber(const QString& Text)
{
    return StrToIntDefDec(Text, 0);
}

// The values an area of the localisation file stands for.
TStreetLapInfo AreaValues(const IGrfObject& Area)
{
    return Area.GetLevel() == CrossingAreaLevel ? CrossingValues(Area, LenientNumber)
                                                : LapValues(Area, LenientNumber);
}

TMapRectF PointRect(const TMapCoordF& P, double Dist)
{
    return InflateRectF(TMapRectF{P, P, 0}, Dist, Dist);
}

// The length along Lines, polyline by polyline, up to the foot of P on the
// first polyline where P's station is positive; 0 when there is none.
double StationAlong(const TLines& Lines, const TMapCoordF& P)
{
    double before = 0;
    for (const TDynCoordFArray& line : Lines) {
        const double s = StationOnLine(P, line);
        if (s > 0)
            return before + s;
        before += PolylineLength(line);
    }
    return 0;
}

// The stationing of the middle of the first part of Lines inside Area:
// the first positive mean of a part's two ends, else the last mean.
double PartStationing(const TLines& Lines, const TLines& Area)
{
    double mean = 0;
    for (const TDynCoordFArray& part : IntersectLinesWithAreas(Lines, Area, iloIntersection)) {
        if (part.isEmpty())
            continue;
        mean = (StationAlong(Lines, part.first()) + StationAlong(Lines, part.last())) / 2;
        if (mean > 0)
            return mean;
    }
    return mean;
}

// Proc for each object read; the first exception it raises is kept in
// Failure (the file's read would swallow it) and the rest of the read skipped,
// so that the caller can raise it.
template <class F>
TGrfReadProc KeepFailure(std::exception_ptr& Failure, F&& Proc)
{
    return [&Failure, Proc = std::forward<F>(Proc)](const IGrfObjectPtr& Obj) {
        if (Failure)
            return;
        try {
            Proc(Obj);
        } catch (...) {
            Failure = std::current_exception();
        }
    };
}

bool Found(const TStreetLapInfo& Info)
{
    return Info.StreetLap.Crossing1 != 0 || Info.StreetLap.Crossing2 != 0;
}

} // namespace

TReadResult TLayerStn::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    const ILayerStnCfgPtr cfg = GetCfg();
    if (!cfg || !cfg->GetIdent(WinID))
        return lrOK;
    QList<uint16_t> levels;
    if (cfg->GetCrossingIdent(WinID))
        levels << CrossingLevel;
    if (cfg->GetStreetlapIdent(WinID))
        levels << StreetLapLevel;
    QList<int32_t> streets;
    const TReadResult result = Paint(
        WinID, MapCanvas,
        [&](const IPileElementPtr& E) {
            if (!IdentHit(*E, MapCanvas, Rect, Objects))
                return;
            if (E->GetLevel() == StreetLapLevel && !streets.contains(E->GetSpecif()))
                streets << E->GetSpecif();
        },
        levels);
    for (const int32_t street : streets) {
        IGrfObjectPtr obj;
        if (StreetObj(street, obj) && obj)
            Objects.Add(obj);
    }
    if (result == lrError)
        ReportPileError();
    return result;
}

bool TLayerStn::IsIdent(TWinID WinID, const TSnapInfo& Info)
{
    const ILayerStnCfgPtr cfg = GetCfg();
    if (!cfg || !cfg->GetIdent(WinID))
        return false;
    switch (Info.Idt.Level) {
    case StreetLapLevel:
    case StreetLevel:
        return cfg->GetStreetlapIdent(WinID);
    case CrossingLevel:
        return cfg->GetCrossingIdent(WinID);
    default:
        return false;
    }
}

TReadResult TLayerStn::FindText(const QString& Text, IMapObjects& Objects)
{
    if (!Usable(FObjFile))
        return lrOK;
    const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr;
    const int most = location ? location->GetFindTextMax() : 0;
    if (auto* crossings = dynamic_cast<TCrossingFile*>(FCrossingFile.get()); crossings && Usable(FCrossingFile))
        netlayer::AddFound<TCrossingRec>(*crossings, Text, CrossingWizards(), most, Objects,
                                         [this](const TCrossingRec& Rec) { return GetObject(Rec.Idt); });
    if (auto* laps = dynamic_cast<TStreetLapFile*>(FStreetLapFile.get()); laps && Usable(FStreetLapFile))
        netlayer::AddFound<TStreetLapRec>(*laps, Text, StreetLapWizards(), most, Objects,
                                          [this](const TStreetLapRec& Rec) { return GetObject(Rec.Idt); });
    if (auto* streets = dynamic_cast<TStreetFile*>(FStreetFile.get()); streets && Usable(FStreetFile))
        netlayer::AddFound<TStreetRec>(*streets, Text, StreetWizards(), most, Objects, [this](const TStreetRec& Rec) {
            IGrfObjectPtr obj;
            return StreetObj(Rec.StreetNumber, obj) ? obj : nullptr;
        });
    // The found objects are the answer; the search never asks to stop.
    return lrOK;
}

bool TLayerStn::NearestLap(const TMapRectF& Rect, const TLapMeasure& Better, TStreetLapInfo& Info)
{
    if (!Usable(FObjFile))
        return false;
    std::exception_ptr failure;
    const TReadResult read = FObjFile->ReadObjectsRect(
        pmNone, QString(), TGrfKinds{LineKind}, {StreetLapLevel}, roLevel, Rect, QString(), TMapSpread(),
        KeepFailure(failure, [&](const IGrfObjectPtr& Lap) {
            const auto* line = dynamic_cast<const IObjLine*>(Lap.get());
            double measure = LSize;
            if (!line || !Better(*line, measure))
                return;
            LResult = LapValues(*Lap, StrictNumber);
            LResult.Idt = Lap->GetIdt();
            LResult.GID = Lap->GetGid();
            LSize = measure;
        }));
    if (failure)
        std::rethrow_exception(failure);
    if (read != lrOK)
        return false;
    Info = LResult;
    return Found(Info);
}

bool TLayerStn::NearStreetLap(const TMapCoordF& Coord, double Dist, TStreetLapInfo& Info)
{
    Info = TStreetLapInfo();
    LCoord = Coord;
    LResult = TStreetLapInfo();
    LSize = Dist;
    // Strictly nearer: on equal distances the lap read first stays.
    return NearestLap(
        PointRect(Coord, Dist),
        [this](const IObjLine& Line, double& Measure) {
            Measure = DistanceToLines(LCoord, Line.GetElements());
            return Measure < LSize;
        },
        Info);
}

bool TLayerStn::NearStreetLapObj(const IGrfObjectPtr& Obj, double Dist, TStreetLapInfo& Info)
{
    Info = TStreetLapInfo();
    LObj = Obj;
    LResult = TStreetLapInfo();
    LSize = 0;
    LDist = Dist;
    if (!Obj)
        return false;
    return NearestLap(
        InflateRectF(Obj->Rect(0), Dist, Dist),
        [this](const IObjLine& Line, double& Measure) {
            if (Line.GetElementCount() == 0)
                return false;
            const TDynCoordFArray band = OffsetBand(Line.GetElementCoords(0), -LDist, LDist);
            if (band.isEmpty())
                return false;
            Measure = LObj->InArea(TLines{band});
            return Measure > LSize;
        },
        Info);
}

bool TLayerStn::NearCrossing(const TMapCoordF& Coord, double Dist, TStreetLapInfo& Info)
{
    Info = TStreetLapInfo();
    if (!Usable(FObjFile))
        return false;
    LCoord = Coord;
    LResult = TStreetLapInfo();
    LSize = Dist;
    FObjFile->ReadObjectsRect(pmNone, QString(), TGrfKinds{PointKind}, {CrossingLevel}, roLevel,
                              PointRect(Coord, Dist), QString(), TMapSpread(), [this](const IGrfObjectPtr& Point) {
                                  double d = CoordDistance(LCoord, Point->GetOrigin());
                                  if (d < SamePlace)
                                      d = 0;
                                  if (d < LSize) {
                                      LResult = CrossingValues(*Point, LenientNumber);
                                      LResult.Idt = Point->GetIdt();
                                      LResult.GID = Point->GetGid();
                                      LSize = d;
                                  }
                              });
    // What was found before an abort still counts.
    Info = LResult;
    return Found(Info);
}

bool TLayerStn::FindLocation(const IGrfObjectPtr& Obj, bool Crossings, TStreetLapInfo& Info)
{
    Info = TStreetLapInfo();
    if (!Obj || !Usable(FLocationFile))
        return false;
    QList<uint16_t> levels{LapAreaLevel};
    if (Crossings)
        levels << CrossingAreaLevel;
    LObj = Obj;
    LResult = TStreetLapInfo();
    LSize = 0;
    FLocationFile->ReadObjectsRect(pmNone, QString(), TGrfKinds{AreaKind}, levels, roLevel, Obj->Rect(0), QString(),
                                   TMapSpread(), [this](const IGrfObjectPtr& Area) {
                                       const double share = LObj->InArea(Area->BasicContour());
                                       if (share > LSize) {
                                           LResult = AreaValues(*Area);
                                           LSize = share;
                                       }
                                   });
    if (LResult.StreetLap.Crossing1 != 0) {
        TStreetLapRec rec;
        StreetLapRec(LResult.StreetLap, rec);
        Info.StreetNumber = rec.StreetNumber;
        Info.StreetLap = LResult.StreetLap;
        Info.Idt = rec.Idt;
    } else if (LResult.StreetLap.Crossing2 != 0) {
        Info.StreetNumber = LResult.StreetNumber;
        Info.StreetLap = LResult.StreetLap;
    }
    return Found(Info);
}

void TLayerStn::FindTopo(const IGrfObjectPtr& Obj, bool Crossings, TLapsTopo& Topo)
{
    Topo.clear();
    if (!Obj || !Usable(FLocationFile))
        return;
    QList<uint16_t> levels{LapAreaLevel};
    if (Crossings)
        levels << CrossingAreaLevel;
    FTopo.clear();
    LObj = Obj;
    const auto* line = dynamic_cast<const IObjLine*>(Obj.get());
    const bool area = dynamic_cast<const IObjArea*>(Obj.get()) != nullptr;
    FLocationFile->ReadObjectsRect(
        pmNone, QString(), TGrfKinds{AreaKind}, levels, roLevel, Obj->Rect(0), QString(), TMapSpread(),
        [&](const IGrfObjectPtr& Area) {
            const TLines contour = Area->BasicContour();
            const double share = LObj->InArea(contour);
            if (!(share > 0) && !std::isnan(share))
                return;
            const TStreetLapInfo values = AreaValues(*Area);
            TLapTopo topo;
            topo.StreetNumber = values.StreetNumber;
            topo.Lap = values.StreetLap;
            topo.LapGID = Area->GetGid();
            if (area)
                topo.Size = LObj->AreaSize() * share;
            else if (line) {
                topo.Size = LObj->LineLength() * share;
                topo.Stationing = PartStationing(line->GetElements(), contour);
            }
            FTopo << topo;
        });
    // An exchange sort keeps equal stationings in the order they were found.
    for (qsizetype i = 1; i < FTopo.size(); ++i)
        for (qsizetype j = i; j > 0 && FTopo[j].Stationing < FTopo[j - 1].Stationing; --j)
            FTopo.swapItemsAt(j, j - 1);
    Topo = FTopo;
}

bool TLayerStn::LocationObject(const TGrfIdt& Idt, IGrfObjectPtr& Obj)
{
    Obj.reset();
    if (!Usable(FLocationFile)) {
        MessageWarning(NoLocationFile);
        return false;
    }
    IGrfObjectPtr read = FLocationFile->ObjectReadGrf(Idt);
    if (!dynamic_cast<IObjArea*>(read.get()))
        return false;
    Obj = std::move(read);
    return true;
}
