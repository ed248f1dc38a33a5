// The road network's records as the layer answers for them: roads, laps and
// junctions read by key, their names, the lengths of a road summed over its
// laps, and the lap or junction nearest to a point or a line. A missing
// record or table answers the empty record, an empty name or 0; nothing
// here shows a message.
#include "kernel/layers/roads/layer/LayerRdn.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Xml.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/objects/ObjLine.h"

namespace {

using namespace netnames;

// Distances below this count as none.
constexpr double SamePlace = 0.0001;

// The number is kept as text in the object's application data; text that is missing or no number
// reads as 0, which the searches below take as no junction.
int32_t AppNumber(const IGrfObject& Obj, const QString& Name)
{
    return StrToIntDefDec(Obj.GetAppData(Name), 0);
}

// A junction number as names show it: grouped by three, no padding.
QString GroupedNumber(int32_t Number)
{
    return FloatToStrGrouped(3, false, Number);
}

} // namespace

// Rec is reset and given the asked number before the file is tested, so with an unusable file the
// caller still gets the key back and nothing left from an earlier read.
bool TLayerRdn::RoadRec(const QString& RoadNumber, TRoadRec& Rec)
{
    Rec = TRoadRec();
    Rec.RoadNumber = RoadNumber;
    return Usable(FRoadFile) && FRoadFile->ReadRoad(RoadNumber, Rec);
}

// The document exists before the file is tested, so a caller can walk it without a null test; with
// an unusable file it holds no matches.
std::shared_ptr<IXmlDocument> TLayerRdn::FindRoadNames(const QString& Pattern, TMatchMode FindMode)
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("road-list"));
    if (Usable(FRoadFile))
        FRoadFile->FindNames(Pattern, FindMode, QStringLiteral("road"), doc->DocumentElement());
    return doc;
}

bool TLayerRdn::RoadLapExists(const TRoadLap& Lap)
{
    TRoadLapRec rec;
    return RoadlapRec(Lap, rec);
}

// The reset comes first, so a record reused by the caller cannot show the previous lap's values.
// Usable guards the pointer and must stay on the left of the &&. RoadLength, RoadlapName and
// RoadLapExists all read through here.
bool TLayerRdn::RoadlapRec(const TRoadLap& Lap, TRoadLapRec& Rec)
{
    Rec = TRoadLapRec();
    Rec.RoadLap = Lap;
    return Usable(FRoadLapFile) && FRoadLapFile->ReadRoadLap(Lap, Rec);
}

bool TLayerRdn::JunctionExists(int32_t Junction)
{
    TJunctionRec rec;
    return JunctionRec(Junction, rec);
}

bool TLayerRdn::JunctionRec(int32_t Junction, TJunctionRec& Rec)
{
    Rec = TJunctionRec();
    Rec.JunctionNumber = Junction;
    return Usable(FJunctionFile) && FJunctionFile->ReadJunction(Junction, Rec);
}

// The list is emptied even when the file cannot be used, so a caller's loop over it then runs zero
// times and RoadLength gives 0.
void TLayerRdn::RoadLaps(const QString& RoadNumber, TRoadLapsInfo& Laps)
{
    Laps.clear();
    if (Usable(FRoadLapFile))
        FRoadLapFile->RoadLaps(RoadNumber, Laps);
}

void TLayerRdn::JunctionShoulder(int32_t Junction, TRoadLapsInfo& Laps)
{
    Laps.clear();
    if (Usable(FRoadLapFile))
        FRoadLapFile->JunctionShoulder(Junction, Laps);
}

// --- names -----------------------------------------------------------------------------

QString TLayerRdn::JunctionName(int32_t Junction, bool WithRoads)
{
    TJunctionRec rec;
    JunctionRec(Junction, rec);
    // Junction 12 with main road 35 and second road 11 gives "12 (35 x 11)"; with no second road
    // it gives "12 (35)", and without WithRoads plain "12".
    QString name = GroupedNumber(Junction);
    if (WithRoads) {
        name += QStringLiteral(" (") + rec.MainRoadNumber;
        if (!rec.SecondRoadNumber.isEmpty())
            name += QStringLiteral(" x ") + rec.SecondRoadNumber;
        name += u')';
    }
    return name;
}

// Names one end of a lap for RoadlapName. For road 35 a junction of roads 35 and 11 gives "11",
// whichever of the two is the main one. If the junction has no second road, or no record, the name
// stays "uzel 12". Junction 0 skips the lookup.
QString TLayerRdn::TailName(const QString& RoadNumber, int32_t Junction)
{
    QString name = QStringLiteral("uzel ") + GroupedNumber(Junction);
    TJunctionRec rec;
    if (Junction == 0 || !JunctionRec(Junction, rec))
        return name;
    // An end is named by the road that crosses there.
    const QString& crossing = rec.MainRoadNumber == RoadNumber ? rec.SecondRoadNumber : rec.MainRoadNumber;
    return crossing.isEmpty() ? name : crossing;
}

QString TLayerRdn::RoadlapName(const TRoadLap& Lap, bool WithRoads)
{
    TRoadLapRec rec;
    // A record whose object identity is still the default one is treated like a missing record and
    // gets no name.
    if (!RoadlapRec(Lap, rec) || SameGrfIdt(rec.Idt, TGrfIdt()))
        return QString();
    if (!WithRoads)
        return rec.RoadNumber;
    // Road 35 between a crossing with road 11 and the plain junction 12 reads "35 (11 - uzel 12)".
    return rec.RoadNumber + QStringLiteral(" (") + TailName(rec.RoadNumber, rec.RoadLap.Junction1) +
           QStringLiteral(" - ") + TailName(rec.RoadNumber, rec.RoadLap.Junction2) + u')';
}

// --- lengths --------------------------------------------------------------------------

double TLayerRdn::RoadLength(const QString& RoadNumber, TRoadLengthType LengthType)
{
    TRoadLapsInfo laps;
    RoadLaps(RoadNumber, laps);
    double sum = 0;
    for (const TRoadLapInfo& lap : laps) {
        TRoadLapRec rec;
        RoadlapRec(lap.RoadLap, rec);
        switch (LengthType) {
        case rlStationing:
            if (rec.StatInclude)
                sum += rec.Length;
            break;
        case rlTotal:
            sum += rec.Length;
            break;
        case rlMap:
            sum += rec.MapLength;
            break;
        default:
            return 0;
        }
    }
    return sum;
}

// --- near searches --------------------------------------------------------------------

bool TLayerRdn::NearestLap(const TDynCoordFArray& Line, double Dist, TRoadLapInfo& Info)
{
    Info = TRoadLapInfo();
    if (Line.isEmpty() || !ObjTableThere())
        return false;
    // The rectangle is a coarse filter that lets the file skip distant objects; the distance
    // itself is measured in the callback.
    const TMapRectF rect = InflateRectF(CoordsRect(Line, 0), Dist, Dist);
    double best = Dist;
    IGrfObjectPtr candidate;
    FObjFile->ReadObjectsRect(pmNone, QString(), TGrfKinds{LineKind}, {RoadLapLevel}, roLevel, rect, QString(),
                              TMapSpread(), [&](const IGrfObjectPtr& Lap) {
                                  const auto* line = dynamic_cast<const IObjLine*>(Lap.get());
                                  if (!line)
                                      return;
                                  // The lap must be near every point of the line.
                                  double farthest = 0;
                                  for (const TMapCoordF& p : Line)
                                      farthest = std::max(farthest, DistanceToLines(p, line->GetElements()));
                                  // The comparison is strict: a lap exactly Dist away is not
                                  // taken, a Dist of 0 finds nothing, and of two equal laps the
                                  // first one read stays.
                                  if (farthest < best) {
                                      best = farthest;
                                      candidate = Lap;
                                  }
                              });
    if (candidate) {
        Info.RoadLap = MakeRoadLap(AppNumber(*candidate, QStringLiteral("Junction1")),
                                   AppNumber(*candidate, QStringLiteral("Junction2")));
        const int32_t cls = AppNumber(*candidate, QStringLiteral("RoadClass"));
        // The class is range-checked before the cast, because the text in the object can hold a
        // number outside the enumeration.
        Info.RoadClass = cls >= 0 && cls < RdnRoadClassCount ? TRoadClass(cls) : rcUnknown;
        Info.RoadNumber = candidate->GetAppData(QStringLiteral("RoadNumber"));
        Info.Idt = candidate->GetIdt();
    }
    // The drawn object alone is not enough: the lap must also have a record. Info can therefore be
    // filled although the answer is false, so callers must go by the result.
    return RoadLapExists(Info.RoadLap);
}

bool TLayerRdn::NearRoadLap(const TMapCoordF& Coord, TRoadLapInfo& Info, double Dist)
{
    return NearestLap(TDynCoordFArray{Coord}, Dist, Info);
}

bool TLayerRdn::NearRoadLap(const TDynCoordFArray& Line, TRoadLapInfo& Info, double Dist)
{
    return NearestLap(Line, Dist, Info);
}

// Finds the nearest junction point and returns it as the lap (0, number), leaving the road number
// and class at their defaults. Like NearestLap it needs a distance strictly below Dist.
bool TLayerRdn::NearJunction(const TMapCoordF& Coord, TRoadLapInfo& Info, double Dist)
{
    Info = TRoadLapInfo();
    if (!ObjTableThere())
        return false;
    double best = Dist;
    FObjFile->ReadObjectsRect(pmNone, QString(), TGrfKinds{PointKind}, {JunctionLevel}, roLevel,
                              InflateRectF(TMapRectF{Coord, Coord, 0}, Dist, Dist), QString(), TMapSpread(),
                              [&](const IGrfObjectPtr& Point) {
                                  double d = CoordDistance(Coord, Point->GetOrigin());
                                  // Rounding noise is cut to an exact 0, so once a point at the
                                  // same place is found, no later one can replace it.
                                  if (d < SamePlace)
                                      d = 0;
                                  if (d < best) {
                                      best = d;
                                      Info.RoadLap = MakeRoadLap(0, AppNumber(*Point, QStringLiteral("JunctionNumber")));
                                      Info.Idt = Point->GetIdt();
                                  }
                              });
    // Success is judged by the number, so a nearest point whose number reads 0 counts as nothing
    // found.
    return Info.RoadLap.Junction2 != 0;
}
