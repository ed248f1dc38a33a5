/*
 * Keeps a region as a list of rings in FDescription and gives it point access, measures, clean-up,
 * two stored forms and conversion to pile elements. The rings stay open or closed as the caller
 * left them; the measures work on closed copies made by CloseLines or CloseCoords, so measuring
 * never changes the object. Clean-up, in contrast, rewrites the rings in place. The binary and the
 * XML form each carry a version of their own and are checked separately on loading.
 */
#include "kernel/objects/ObjArea.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/ObjSectionIO.h"
#include "kernel/objects/ObjectCast.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/PileElement.h"

#include <cmath>

namespace {
// Written ahead of the rings and also the highest version the loader accepts. Version 0 is not
// written any more; it stands for sections that have no version byte.
constexpr uint8_t AreaDescriptionVersion = 1;
} // namespace

void tObjArea::Clear()
{
    TObjElements::Clear();
    // Set after the base has cleared, so that 3 is what remains in the identification whatever the
    // base put there.
    FIdt.Kind = 3;
}

void tObjArea::Assign(const IMapObject& Source)
{
    TObjElements::Assign(Source);
    // The rings are read through the IObjArea interface, so any class that implements it can be
    // the source, not tObjArea alone.
    FDescription = ObjectAs<IObjArea>(Source, "the source is no area").GetElements();
}

// ---- index checks ---------------------------------------------------------------------

int tObjArea::Cyclic(int CoordInd, int Count)
{
    // The C++ remainder takes the sign of the dividend, so a negative one needs Count added: with
    // 4 points, -1 gives -1 and then 3, while 5 gives 1. Count must not be 0; both callers rule
    // out an empty ring first.
    const int r = CoordInd % Count;
    return r < 0 ? r + Count : r;
}

TMapCoordF tObjArea::GetCoord(int ElmInd, int CoordInd) const
{
    if (!ElementOk(ElmInd) || FDescription[ElmInd].isEmpty()) {
        IndexError("GetCoord", ElmInd, CoordInd);
        return TMapCoordF();
    }
    const TDynCoordFArray& e = FDescription[ElmInd];
    return e[Cyclic(CoordInd, int(e.size()))];
}

void tObjArea::SetCoord(int ElmInd, int CoordInd, const TMapCoordF& Value)
{
    // In a ring closed by repeating its first point, that point is stored twice, and only the
    // addressed copy changes here.
    if (!ElementOk(ElmInd) || FDescription[ElmInd].isEmpty())
        return IndexError("SetCoord", ElmInd, CoordInd);
    TDynCoordFArray& e = FDescription[ElmInd];
    e[Cyclic(CoordInd, int(e.size()))] = Value;
}

TMapCoordF tObjArea::GetElementFirstCoord(int ElmInd) const
{
    if (GetCoordCount(ElmInd) < 1) {
        EmptyError("GetElementFirstCoord", ElmInd);
        return TMapCoordF();
    }
    return FDescription[ElmInd].first();
}

TMapCoordF tObjArea::GetElementLastCoord(int ElmInd) const
{
    if (GetCoordCount(ElmInd) < 1) {
        EmptyError("GetElementLastCoord", ElmInd);
        return TMapCoordF();
    }
    return FDescription[ElmInd].last();
}

void tObjArea::SetElementLastCoord(int ElmInd, const TMapCoordF& Value)
{
    if (GetCoordCount(ElmInd) < 1)
        return EmptyError("SetElementLastCoord", ElmInd);
    FDescription[ElmInd].last() = Value;
}

void tObjArea::ElementSwap(int ElmInd1, int ElmInd2)
{
    // A bad index is passed over without a message, unlike in the point operations around it.
    if (ElementOk(ElmInd1) && ElementOk(ElmInd2))
        FDescription.swapItemsAt(ElmInd1, ElmInd2);
}

int tObjArea::CoordAdd(int ElmInd, const TMapCoordF& Coord)
{
    if (!ElementOk(ElmInd)) {
        IndexError("CoordAdd", ElmInd);
        return -1;
    }
    FDescription[ElmInd].append(Coord);
    // This is a count, so the index of the new point is one less.
    return int(FDescription[ElmInd].size());
}

// The index is not wrapped as in GetCoord: -1 is refused instead of deleting the last point. The
// ring itself stays in the list even when its last point goes.
void tObjArea::CoordDelete(int ElmInd, int CoordInd)
{
    // The message names the operation by its older name.
    if (!ElementOk(ElmInd) || CoordInd < 0 || CoordInd >= FDescription[ElmInd].size())
        return IndexError("DeleteCoord", ElmInd, CoordInd);
    FDescription[ElmInd].removeAt(CoordInd);
}

// ---- measures and clean-up ------------------------------------------------------------

TLines tObjArea::BasicContour() { return CloseLines(FDescription); }

// Measures all rings together. An outer ring of 100 with a hole of 20 gives 80 here, while
// ElementSize gives 100 and 20 for the two rings.
double tObjArea::AreaSize() { return GetAreasSize(BasicContour()); }

double tObjArea::AreaLength()
{
    double l = 0;
    // The boundary of a hole adds to the length like any other. Closing each ring first brings in
    // the side from its last point back to the first.
    for (const TDynCoordFArray& e : FDescription)
        l += PolylineLength(CloseCoords(e));
    return l;
}

double tObjArea::ElementSize(int ElmInd)
{
    return ElementOk(ElmInd) ? GetAreaSize(CloseCoords(FDescription[ElmInd])) : 0;
}

double tObjArea::ElementLength(int ElmInd)
{
    return ElementOk(ElmInd) ? PolylineLength(CloseCoords(FDescription[ElmInd])) : 0;
}

void tObjArea::RemDuplPoints()
{
    // Runs from the back, because removeAt shifts the later rings down and a forward loop would
    // skip the ring after each removal.
    for (qsizetype i = FDescription.size() - 1; i >= 0; --i) {
        FDescription[i] = RemoveDuplicateCoordsRing(FDescription[i]);
        // Counted after the duplicates are gone: a ring of three points, two of them equal, can
        // fall to two and then bounds no area.
        if (FDescription[i].size() < 3)
            FDescription.removeAt(i);
    }
}

void tObjArea::Reduce(bool ElementsConstruct, double MaxResize)
{
    // Merging comes before the thinning, so that MaxResize is applied to the rings that will
    // really stay.
    if (ElementsConstruct)
        FDescription = MergeAreas(FDescription);
    // Zero switches the thinning off; the merged rings are then kept as they are, whatever their
    // point count.
    if (MaxResize == 0)
        return;
    for (qsizetype i = FDescription.size() - 1; i >= 0; --i) {
        FDescription[i] = ReduceArea(FDescription[i], MaxResize);
        if (FDescription[i].size() < 3)
            FDescription.removeAt(i);
    }
}

void tObjArea::ClockwiseOrder()
{
    for (TDynCoordFArray& e : FDescription) {
        // A NaN compares false with 0, so it has a test of its own and counts as a ring to be
        // turned. A ring of area 0 is left alone.
        const double s = AreaSignedSize(e);
        if (s < 0 || std::isnan(s))
            e = ReverseCoords(e);
    }
}

// ---- stored forms ---------------------------------------------------------------------

void tObjArea::SaveDescription(IStream& Data)
{
    // Checked before anything is written, so an area over the limits fails with the stream
    // untouched.
    CheckStorableElements(FDescription, ClassName());
    TStreamWriter W = DynWriter(Data);
    W.U8(AreaDescriptionVersion);
    WriteElementList(W, FDescription);
}

void tObjArea::LoadDescription(IStream& Data)
{
    TSectionReader R(Data, *this);
    // With a null FVersion there is no version byte, and reading one would swallow the first byte
    // of the ring data.
    const uint8_t version = FVersion.IsNull() ? 0 : R.U8();
    if (version > AreaDescriptionVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze popisu tvaru (%1)").arg(version));
    ReadElements(R, version == 0);
}

void tObjArea::SaveDescription(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr desc = ObjNode->Write(QStringLiteral("description"), QVariant(), QStringLiteral("grafický popis"));
    desc->WriteInteger(QStringLiteral("ver"), 1);
    XmlWriteElements(desc, FDescription);
}

void tObjArea::LoadDescription(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr desc = ObjNode ? ObjNode->Find(QStringLiteral("description")) : nullptr;
    if (!desc)
        return;
    const qint64 version = desc->ReadInteger(QStringLiteral("ver"), 0, 0);
    if (version == 0)
        return;
    // The binary loader throws on a version it does not know; this one logs it and leaves the
    // present rings in place.
    if (version != 1) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: LoadDescription - unknown XML version"), {ClassName()});
        return;
    }
    FDescription = XmlReadElements(desc, ClassName());
}

void tObjArea::InfoDescription(QStringList& Info)
{
    const auto add = [&Info](const char* Head, const QString& Value) { Info.append(QString::fromUtf8(Head) + Value); };
    const auto num = [](double v) { return FloatToStrGrouped(3, false, v); };
    add("   Počet prvků: ", QString::number(FDescription.size()));
    add("   Celková výměra: ", num(AreaSize()) + QStringLiteral(" m2"));
    add("   Celkový obvod: ", num(AreaLength()) + QStringLiteral(" m"));
    for (int i = 0; i < FDescription.size(); ++i) {
        add("", QString());
        add("   Prvek č. ", QString::number(i + 1));
        // With a single ring the totals above are already its own figures.
        if (FDescription.size() > 1) {
            add("   Výměra: ", num(ElementSize(i)) + QStringLiteral(" m2"));
            add("   Obvod: ", num(ElementLength(i)) + QStringLiteral(" m"));
        }
        add("   Počet vrcholů: ", QString::number(FDescription[i].size()));
        add("   Vrcholy: ", QString());
        for (const TMapCoordF& p : FDescription[i])
            add("      ", CoordText(p));
    }
}

// ---- geometry -------------------------------------------------------------------------

double tObjArea::InArea(const TLines& Area)
{
    const double size = AreaSize();
    // The result is the share of this area covered by Area, so 25 out of 100 gives 0.25. The limit
    // also keeps the division away from zero.
    if (size <= 1e-4)
        return 0;
    return GetAreasSize(IntersectAreas(FDescription, Area, iaoIntersection)) / size;
}

double tObjArea::Overlap(IGrfObject& GrfObj)
{
    // The share is one-sided: an area of 100 lying inside one of 400 gives 1 here, and 0.25 when
    // asked the other way round.
    if (AreaSize() <= 1e-4)
        return 0;
    return InArea(ObjectAs<IObjArea>(GrfObj, "the object is no area").GetElements());
}

TPileElements tObjArea::AsPileElements()
{
    TPileElements result;
    const TAreaDisplay& d = FDisplay;
    // A pile area is one record and cannot be split: an area beyond the
    // stored limits is refused whole.
    try {
        CheckStorableElements(FDescription, ClassName());
    } catch (const EObjectWriteError& E) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: AsPileElements - %s"), {ClassName(), E.Message()});
        return result;
    }
    // dmCustom passes this test too, so an area with a user hatch goes out with its plain hatch
    // attributes.
    if (d.FillingMode != dmNone) {
        auto area = std::make_shared<TPileArea>();
        area->SetLevel(GetLevel());
        area->SetDescription(FDescription);
        area->SetHatchStyle(d.FillingHatchStyle);
        area->SetHatchSize(d.FillingHatchSize);
        area->SetHatchAngle(d.FillingHatchAngle);
        area->SetFgColor(d.FillingFgColor);
        area->SetFgOpacity(d.FillingFgOpacity);
        area->SetBgColor(d.FillingBgColor);
        area->SetBgOpacity(d.FillingBgOpacity);
        result.append(area);
    }
    // Holes get an outline as well. Each line is closed here, as a ring stored open would
    // otherwise lack its last side.
    if (d.OutlineMode != dmNone)
        for (const TDynCoordFArray& e : FDescription) {
            auto line = std::make_shared<TPileLine>();
            line->SetLevel(GetLevel());
            line->SetDescription(CloseCoords(e));
            line->SetDashStyle(d.OutlineDashStyle);
            line->SetWidth(d.OutlineWidth);
            line->SetColor(d.OutlineColor);
            line->SetOpacity(d.OutlineOpacity);
            result.append(line);
        }
    return result;
}

// The number must agree with the kind that Clear sets.
void RegisterObjArea() { RegisterMapObjectClass<tObjArea>(3); }
