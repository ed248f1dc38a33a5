#include "accidents/import/PolLocalisation.h"

#include "accidents/data/NehodaPolRecords.h"
#include "kernel/base/AreaOps.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjArea.h"

#include <QList>
#include <cmath>
#include <limits>

const QString cLocNodeByPolice = QStringLiteral("Nehoda %s zařazena k uzlu <b>%d</b> policií (graficky nezařazena)");
const QString cLocNodeOther =
    QStringLiteral("Nehoda %s graficky zařazena k uzlu <b>%d</b>. Policií připojena k uzlu: <b>%d</b>");
const QString cLocSectionByPolice =
    QStringLiteral("Nehoda %s zařazena k úseku <b>%d-%d</b> policií (graficky nezařazena)");
const QString cLocNearestNode = QStringLiteral("Nehoda mimo uzlovou síť %s zařazena graficky k nejbližšímu uzlu <b>%d</b>");
const QString cLocNoNearestNode =
    QStringLiteral("Nehodu mimo uzlovou síť %s se nepodařilo graficky zařadit k nejbližšímu uzlu");

namespace {

// The margin of the search rectangle for the areas that may hold a point.
constexpr double cAreaMargin = 5;
// Points nearer than this count as lying at the same place.
constexpr double cSamePlace = 0.0001;
// Where the cross-test dialog keeps the search distance, and its default.
const QString sectionCrossTest = QStringLiteral("Forms\\TFrmCrossTest");
const QString keyLocDist = QStringLiteral("DbLocalizeObject\\LocDist");
constexpr int32_t cDefaultLocDist = 1000;

// The road kinds of an accident at a node and on a section of the network.
constexpr int16_t cRoadNode = 4;
constexpr int16_t cRoadSection = 5;
// An accident off the network on a road of a lower kind.
constexpr int16_t cRoadOffNetwork = 6;

struct TRed
{
    int32_t Red1 = 0;
    int32_t Red2 = 0;
};

TMapRectF around(const TMapCoordF& P, double Margin)
{
    TMapRectF r;
    r.P1 = P;
    r.P2 = P;
    return InflateRectF(r, Margin, Margin);
}

// Every area of Levels (read level by level in the order given) whose
// contour holds P, in reading order.
QList<TRed> areasAt(IGrfFile& File, const TMapCoordF& P, const QList<uint16_t>& Levels)
{
    QList<TRed> found;
    AreasHolding(File, P, Levels, [&](int32_t Store1, int32_t Store2) { found.append({Store1, Store2}); });
    return found;
}

void info(const QString& Fmt, const TVarRecs& Args)
{
    ProgressInfo(Format(Fmt, Args));
}

} // namespace

int32_t LocalizeDistance()
{
    // The running session keeps what the cross-test dialog set since the
    // login; the user's record is written only at the logout, so a first
    // session has none yet and searches with the default as any later one.
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    if (const IMapCfgStoragePtr live = cfg ? cfg->GetDyn() : nullptr)
        return live->ReadInteger(sectionCrossTest, keyLocDist, cDefaultLocDist);
    // Read only: a missing table is no settings, and the import's run
    // writes nothing outside its transaction.
    IMapCfgFilePtr file;
    TMapCfgFile::Open(false, file, false);
    if (!file)
        return cDefaultLocDist;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IMapCfgStoragePtr dyn = TMapCfgStorage::Create();
    const bool read = admin && file->Read(admin->ActiveUser(), nullptr, dyn);
    file->Close();
    return read ? dyn->ReadInteger(sectionCrossTest, keyLocDist, cDefaultLocDist) : cDefaultLocDist;
}

void FindLocalisation(TNehodaPolRec& R, const TMapCoordF& P, IGrfFile& File, int32_t Distance)
{
    TRed l;
    if (R.DruhKomunikace == cRoadNode) {
        // The last node area that holds the point.
        for (const TRed& a : areasAt(File, P, {cLevelNodeAreas}))
            l = a;
        if (l.Red2 <= 0 || l.Red1 != 0) {
            info(cLocNodeByPolice, {R.Id, R.Red2});
        } else {
            if (l.Red2 != R.Red2)
                info(cLocNodeOther, {R.Id, l.Red2, R.Red2});
            R.Red1 = l.Red1;
            R.Red2 = l.Red2;
        }
    } else {
        const QList<TRed> found = areasAt(File, P, {cLevelNodeAreas, cLevelSectionAreas});
        if (!found.isEmpty())
            l = found.last();
        // Among several areas at the point the one the police named wins.
        if (found.size() >= 2)
            for (const TRed& a : found)
                if ((a.Red1 == R.Red1 && a.Red2 == R.Red2) || (a.Red1 == R.Red2 && a.Red2 == R.Red1)) {
                    l = {R.Red1, R.Red2};
                    break;
                }
        if (l.Red1 > 0 || l.Red2 > 0) {
            R.Red1 = l.Red1;
            R.Red2 = l.Red2;
        } else if (R.DruhKomunikace == cRoadSection) {
            info(cLocSectionByPolice, {R.Id, R.Red1, R.Red2});
        } else {
            R.Red1 = 0;
            R.Red2 = 0;
        }
        if (R.Red2 > 0 && R.Red1 == 0)
            R.DruhKomunikace = cRoadNode;
        else if (R.Red1 > 0 && R.Red2 > 0)
            R.DruhKomunikace = cRoadSection;
    }

    if (R.Red1 != 0 || R.Red2 != 0 || R.DruhKomunikace == cRoadNode || R.DruhKomunikace == cRoadSection)
        return;
    // Off the network: the nearest node within the search distance.
    if (R.DruhKomunikace < cRoadNode)
        R.DruhKomunikace = cRoadOffNetwork;
    TRed nearest;
    double best = std::numeric_limits<int32_t>::max();
    File.ReadObjectsRect(pmNone, QString(), TGrfKinds{1}, {cLevelNodes}, roLevel, around(P, Distance), QString(),
                         TMapSpread(), [&](const IGrfObjectPtr& O) {
                             const TMapCoordF o = O->GetOrigin();
                             double d = std::hypot(o.X - P.X, o.Y - P.Y);
                             if (d < cSamePlace)
                                 d = 0;
                             if (d < best) {
                                 nearest = {O->GetStore1(), O->GetStore2()};
                                 best = d;
                             }
                         });
    // An accident off the network carries its nearest node as Red1.
    R.Red1 = nearest.Red2;
    R.Red2 = nearest.Red1;
    if (R.Red1 > 0)
        info(cLocNearestNode, {R.Id, R.Red1});
    else
        info(cLocNoNearestNode, {R.Id});
}

void FindSingleLocalisation(TNehodaPolRec& R, const TMapCoordF& P, IGrfFile& File)
{
    const QList<TRed> found = areasAt(File, P, {cLevelNodeAreas, cLevelSectionAreas});
    if (found.isEmpty())
        return;
    R.Red1 = found.first().Red1;
    R.Red2 = found.first().Red2;
}

TReadResult AreasHolding(IGrfFile& File, const TMapCoordF& P, const QList<uint16_t>& Levels,
                         const std::function<void(int32_t Store1, int32_t Store2)>& Found)
{
    return File.ReadObjectsRect(pmNone, QString(), TGrfKinds{3}, Levels, roLevel, around(P, cAreaMargin), QString(),
                                TMapSpread(), [&](const IGrfObjectPtr& O) {
                                    const auto area = std::dynamic_pointer_cast<IObjArea>(O);
                                    if (area && CoordInAreas(P, area->GetElements()))
                                        Found(O->GetStore1(), O->GetStore2());
                                });
}

void LocateInLayers(TStreetLap& Lap, int32_t& Street, int32_t& District, int32_t& Cadaster, const IGrfObjectPtr& G)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (!layers)
        return;
    if (const auto stn = layers->GetStn()) {
        TStreetLapInfo lap;
        if (stn->FindLocation(G, true, lap)) {
            Lap = lap.StreetLap;
            Street = lap.StreetNumber;
        }
    }
    if (const auto dst = layers->GetDst())
        District = dst->Locate(G, 0.5);
    if (const auto cad = layers->GetCad())
        Cadaster = cad->Locate(G, 0.5);
}

void LocateInLayers(TNehodaPolRec& R, const IGrfObjectPtr& G)
{
    LocateInLayers(R.StreetLap, R.Street, R.District, R.Cadaster, G);
}
