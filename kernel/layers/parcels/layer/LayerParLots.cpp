// The parcels a map object of another layer hits: candidates by the
// object's bounding rectangle from the parcel objects or the pile's parcel
// areas, the exact share only for those whose rectangle meets the object's.
#include "kernel/layers/parcels/layer/LayerPar.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/FloatPicture.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPicture.h"

#include <cmath>

namespace {

// In squared map units. A parcel of this size or smaller gets share 0 instead of a division by
// almost nothing.
constexpr double TinyPlot = 1e-4;
// Tested against each pile area by itself, before the shares of one parcel are summed.
constexpr double PileShareMin = 1e-4;

// Missing, empty or non-numeric text gives 0, so a caller cannot tell it from a stored "0".
uint32_t dataNumber(const IGrfObject& Obj, const QString& Name)
{
    bool ok = false;
    const uint32_t n = Obj.GetAppData(Name).trimmed().toUInt(&ok);
    return ok ? n : 0;
}

// Builds the list entry from the texts stored on the parcel object. ISKNID is not filled here;
// TestPlotHit adds it when a parcel table is at hand.
tSelPlotID entryOf(const IGrfObject& Plot)
{
    tSelPlotID e;
    e.Number = Plot.GetNumber();
    e.PlotID.CadNumber = int32_t(dataNumber(Plot, QStringLiteral("CadNumber")));
    e.PlotID.PlotNumber.Tribe = dataNumber(Plot, QStringLiteral("Tribe"));
    e.PlotID.PlotNumber.Sap = uint16_t(dataNumber(Plot, QStringLiteral("Sap")));
    e.PlotID.PlotNumber.Part = uint8_t(dataNumber(Plot, QStringLiteral("Part")));
    return e;
}

// An object that is no area gives an empty outline, which PlotHitShare turns into -1.
TLines plotArea(IGrfObject& Plot)
{
    const auto* area = dynamic_cast<IObjArea*>(&Plot);
    return area ? area->GetElements() : TLines();
}

// Reads back the "Percent" text that GetObjectLotsByPile keeps on the object. The current decimal
// separator is used, and text that does not parse counts as 0, so a sum simply starts again from
// there.
double readShare(const QString& Text)
{
    double v = 0;
    return TryTextToFloat(Text, v, FormatSettings().DecimalSeparator) ? v : 0;
}

// The length of the pieces of a line cut by the parcel that run through its
// inside: the cut keeps the pieces lying on the boundary, which only touch
// the parcel.
double InsideLength(const TLines& Pieces, const TLines& Parcel)
{
    constexpr double OnBoundary = 1e-6;
    double length = 0;
    for (const TDynCoordFArray& piece : Pieces)
        for (qsizetype i = 1; i < piece.size(); ++i) {
            const TMapCoordF& a = piece[i - 1];
            const TMapCoordF& b = piece[i];
            // The pieces are already cut at the parcel's boundary, so the midpoint of a segment
            // decides for the whole segment. The constructor takes Y before X.
            const TMapCoordF mid((a.Y + b.Y) / 2, (a.X + b.X) / 2);
            // A midpoint on the boundary may count as inside in CoordInAreas, so the distance is
            // tested as well. A line running along the edge shared by two parcels thus adds
            // nothing to either.
            if (DistanceToLines(mid, Parcel) <= OnBoundary || !CoordInAreas(mid, Parcel))
                continue;
            length += std::hypot(b.Y - a.Y, b.X - a.X);
        }
    return length;
}

} // namespace

// Share runs from 0 to 1. The two outer cases allow for rounding: ppAll wants more than 1e-9, so a
// mere touch fails, and ppArea wants practically the whole. A share of 0.25 passes ppAll, pp1A and
// pp10A and fails from pp50A on.
bool TLayerPar::AcceptsHit(tPercentPlot Percent, double Share)
{
    switch (Percent) {
    case ppAll:
        return Share > 1e-9;
    case pp1A:
        return Share >= 0.01;
    case pp10A:
        return Share >= 0.1;
    case pp50A:
        return Share >= 0.5;
    case pp90A:
        return Share >= 0.9;
    case pp99A:
        return Share >= 0.99;
    case ppArea:
        return Share > 0.999999999;
    }
    return false;
}

// The share is measured against different wholes: for areas it is the covered part of the parcel,
// for lines the part of the line inside the parcel, for points 1 or 0. The result -1 means that it
// cannot be measured, and TestPlotHit then drops the parcel.
double TLayerPar::PlotHitShare(IGrfObject& Obj, IGrfObject& Plot)
{
    const TLines parcel = plotArea(Plot);
    if (parcel.isEmpty())
        return -1;
    // A parcel of 200 with 50 of it under the outline gives 0.25. An empty outline, such as that
    // of a failed picture cast, gives 0.
    const auto areaShare = [&parcel](const TLines& Outline) {
        const double size = GetAreasSize(parcel);
        if (size <= TinyPlot || Outline.isEmpty())
            return 0.0;
        return GetAreasSize(IntersectAreas(parcel, Outline, iaoIntersection)) / size;
    };
    switch (Obj.GetKind()) {
    case 1:
    case 4:
        // Here the origin alone decides, so the share is 1 or 0 and each threshold of AcceptsHit
        // gives the same answer.
        return CoordInAreas(Obj.GetOrigin(), parcel) ? 1.0 : 0.0;
    case 2: {
        const auto* line = dynamic_cast<IObjLine*>(&Obj);
        const TLines lines = line ? line->GetElements() : TLines();
        const double length = LinesLength(lines);
        // Guards the division below against a line without length, which hits nothing.
        if (length <= 0)
            return 0;
        return InsideLength(IntersectLinesWithAreas(lines, parcel, iloIntersection), parcel) / length;
    }
    case 3:
    case 5:
    case 6:
    case 9:
        return areaShare(Obj.BasicContour());
    case 7: {
        auto* picture = dynamic_cast<IObjPicture*>(&Obj);
        return areaShare(picture ? TLines{picture->Border()} : TLines());
    }
    default:
        return -1;
    }
}

// Tests the candidate in Cookie.Ob and appends it to the results when it is hit. The caller must
// set Cookie.Ob before each call.
void TLayerPar::TestPlotHit(IGrfObject& Obj, TCookieLots& Cookie)
{
    // The cheap rectangle test comes first, so that the exact intersection is computed for near
    // candidates only.
    if (!Cookie.Ob || !RectIntersect(Cookie.Ob->Rect(0), Obj.Rect(0)))
        return;
    const double share = PlotHitShare(Obj, *Cookie.Ob);
    if (share < 0)
        return;
    const std::shared_ptr<ILayerParCfg> cfg = GetCfg();
    // Without a configuration the most lenient choice applies.
    if (!AcceptsHit(cfg ? cfg->GetPercentPlot() : ppAll, share))
        return;
    tSelPlotID entry = entryOf(*Cookie.Ob);
    // A parcel already listed is dropped before the table lookup, so it reaches neither Lots nor
    // ObjLots a second time.
    for (const tSelPlotID& e : Cookie.Lots)
        if (e.PlotID == entry.PlotID)
            return;
    if (Cookie.ParTbl) {
        tPar rec;
        // The second kind is looked up only when the first finds no record. If neither does, the
        // entry is still listed, with ISKNID as it was.
        if (Cookie.ParTbl->GetParRec(entry.PlotID, rec, dcPozemkova, false) ||
            Cookie.ParTbl->GetParRec(entry.PlotID, rec, dcStavebni, false))
            entry.ISKNID = rec.ID;
    }
    Cookie.Lots << entry;
    if (Cookie.ObjLots)
        if (const auto obj = std::dynamic_pointer_cast<IMapObject>(Cookie.Ob))
            Cookie.ObjLots->Add(obj);
}

// Shared by both GetObjectLots. The candidates are gathered first and tested after the read has
// ended, so a failed or aborted read returns false with the cookie's results untouched.
bool TLayerPar::CollectObjectLots(const std::shared_ptr<IGrfObject>& Obj, TCookieLots& Cookie,
                                  TProgressMode aProgress, const QString& aProgressCaption)
{
    if (!Obj || !ObjExists())
        return false;
    TGrfObjects plots;
    const TReadResult result = FParObjFile->ReadObjectsRect(
        aProgress, aProgressCaption, {3}, {LevelAreas}, roLevel, Obj->Rect(0), QString(), TMapSpread(),
        [&plots](const IGrfObjectPtr& Plot) { plots << Plot; });
    if (result != lrOK)
        return false;
    for (const IGrfObjectPtr& plot : plots) {
        plot->SetLayerType(ltPar);
        Cookie.Ob = plot;
        TestPlotHit(*Obj, Cookie);
    }
    // Lets go of the last candidate, which the cookie would otherwise keep alive.
    Cookie.Ob.reset();
    return true;
}

bool TLayerPar::GetObjectLots(const std::shared_ptr<IMapObject>& Ob, tSelPlotIds& Lots, TProgressMode aProgress,
                              const QString& aProgressCaption)
{
    // Cleared before anything can fail, so the caller finds an empty list after false.
    Lots.clear();
    TCookieLots cookie;
    if (!CollectObjectLots(std::dynamic_pointer_cast<IGrfObject>(Ob), cookie, aProgress, aProgressCaption))
        return false;
    Lots = cookie.Lots;
    return true;
}

bool TLayerPar::GetObjectLots(const std::shared_ptr<IGrfObject>& aObj, IMapObjects& aPlotObjs,
                              TProgressMode aProgress, const QString& aProgressCaption)
{
    aPlotObjs.Clear();
    TCookieLots cookie;
    // TestPlotHit adds the parcel objects straight to the caller's collection.
    cookie.ObjLots = &aPlotObjs;
    return CollectObjectLots(aObj, cookie, aProgress, aProgressCaption);
}

// Unlike GetObjectLots, this ignores the configured threshold and takes an area of kind 3 only.
// Each parcel is given its covered percentage.
bool TLayerPar::GetObjectLotsAll(const std::shared_ptr<IGrfObject>& aObj, IMapObjects& aPlotObjs,
                                 TProgressMode aProgress, const QString& aProgressCaption)
{
    const auto area = std::dynamic_pointer_cast<IObjArea>(aObj);
    if (!aObj || aObj->GetKind() != 3 || !area || !ObjExists())
        return false;
    TGrfObjects plots;
    const TMapRectF rect = aObj->Rect(0);
    if (FParObjFile->ReadObjectsRect(aProgress, aProgressCaption, {3}, {LevelAreas}, roLevel, rect, QString(),
                                     TMapSpread(), [&plots](const IGrfObjectPtr& Plot) { plots << Plot; }) != lrOK)
        return false;
    // Cleared only after a successful read, so on false the caller's collection keeps its
    // contents.
    aPlotObjs.Clear();
    const TLines outline = area->GetElements();
    for (const IGrfObjectPtr& plot : plots) {
        if (!RectIntersect(plot->Rect(0), rect))
            continue;
        const TLines parcel = plotArea(*plot);
        const TLines common = IntersectAreas(outline, parcel, iaoIntersection);
        const double size = GetAreasSize(parcel);
        if (common.isEmpty() || size <= 0)
            continue;
        plot->SetLayerType(ltPar);
        // A percentage with at most three decimals: 50 covered out of 200 is stored as 25.
        plot->SetAppData(QStringLiteral("PlotPercent"),
                         FormatFloat(QStringLiteral("0.###"), GetAreasSize(common) / size * 100));
        if (const auto obj = std::dynamic_pointer_cast<IMapObject>(plot))
            aPlotObjs.Add(obj);
    }
    return true;
}

// One parcel may have several areas in the pile. Their shares are summed in the object's "Percent"
// text, as InArea returns them and without a factor of 100.
bool TLayerPar::GetObjectLotsByPile(const std::shared_ptr<IGrfObject>& GrfObj, TGrfObjects& Plots,
                                    TProgressMode aProgress, const QString& aProgressCaption)
{
    if (!GrfObj || !GetExistsPileFile())
        return false;
    // Room for 8 at first, doubled when full; Plots gets exactly the
    // collected ones in the order they first appeared.
    TGrfObjects collected;
    collected.reserve(8);
    QList<TGrfIdt> idts;
    const TReadResult result = FParPileFile->ReadRect(
        aProgress, aProgressCaption, {LevelAreas}, MakePileKindArray({1}), 0, GrfObj->Rect(0), nullptr,
        [&](const IPileElementPtr& E) {
            const auto* area = dynamic_cast<const IPileArea*>(E.get());
            if (!area)
                return;
            const double x = GrfObj->InArea(area->GetDescription());
            if (x < PileShareMin)
                return;
            const TGrfIdt idt = E->GetIdt();
            // idts and collected grow together, so an index in one is valid in the other. Areas of
            // 0.25 and 0.5 with the same identifier end as 0.75 on a single object.
            if (const int i = int(idts.indexOf(idt)); i >= 0) {
                const IGrfObjectPtr& obj = collected[i];
                obj->SetAppData(QStringLiteral("Percent"),
                                FloatToStr(readShare(obj->GetAppData(QStringLiteral("Percent"))) + x));
                return;
            }
            const IGrfObjectPtr obj = GetObject(idt);
            // Nothing is noted for an identifier without an object, so a later area with the same
            // identifier asks again.
            if (!obj)
                return;
            if (collected.size() == collected.capacity())
                collected.reserve(collected.capacity() * 2);
            obj->SetAppData(QStringLiteral("Percent"), FloatToStr(x));
            collected << obj;
            idts << idt;
        },
        nullptr, true);
    // Assigned also when the read failed or was aborted; the return value tells whether the list
    // is complete.
    Plots = collected;
    return result == lrOK;
}
