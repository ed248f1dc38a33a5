/*
 * Holds a line as a list of elements, each an array of points, together with a traffic direction
 * and an optional stationing. Point access checks its indexes and answers a bad one with a log
 * entry and a default result. The clean-up methods rewrite whole elements in FDescription, which
 * measuring, saving and conversion to pile lines then read. The binary and the XML form carry the
 * same data but number their versions separately. StationingPresent decides alike for saving, for
 * the information text and for whether a description exists.
 */
#include "kernel/objects/ObjLine.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/objects/ObjSectionIO.h"
#include "kernel/objects/ObjectCast.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/PileElement.h"

#include <bit>
#include <cmath>

namespace {

// The loader accepts versions up to this one; the traffic direction and the stationing are read
// from version 2 on.
constexpr uint8_t LineDescriptionVersion = 2;
// What one stored count can hold: longer elements are split into pile
// lines of this many points.
constexpr int MaxStoredCount = 65535;

} // namespace

bool StationingPresent(const TStationing& S)
{
    // Comparisons with NaN are false, so NaN needs its own tests or such a stationing would be
    // lost on saving. From 100 to 250 is present, while 100 to 100 and 250 to 100 are not; the
    // opposite direction is expressed by Swap.
    return S.Stat2 > S.Stat1 || std::isnan(S.Stat1) || std::isnan(S.Stat2);
}

void TObjLine::Clear()
{
    TObjElements::Clear();
    FIdt.Kind = 2;
    FTrafficDirection = tdTwoWay;
    FStationing = TStationing();
    FStatDraw = true;
}

void TObjLine::Assign(const IMapObject& Source)
{
    TObjElements::Assign(Source);
    // Works through the interface, so any object offering IObjLine can be the source, not just
    // this class.
    const IObjLine& src = ObjectAs<IObjLine>(Source, "the source is no line");
    FDescription = src.GetElements();
    FTrafficDirection = src.GetTrafficDirection();
    FStationing = src.GetStationing();
    FStatDraw = src.GetStatDraw();
}

bool TObjLine::ExistDescription()
{
    // A line without elements still has a description when it carries a direction or a stationing,
    // so that these are not taken for absent.
    return !FDescription.isEmpty() || FTrafficDirection != tdTwoWay || StationingPresent(FStationing);
}

// ---- index checks ---------------------------------------------------------------------

TMapCoordF TObjLine::GetCoord(int ElmInd, int CoordInd) const
{
    if (!CoordOk(ElmInd, CoordInd)) {
        IndexError("GetCoord", ElmInd, CoordInd);
        return TMapCoordF();
    }
    return FDescription[ElmInd][CoordInd];
}

void TObjLine::SetCoord(int ElmInd, int CoordInd, const TMapCoordF& MapCoord)
{
    if (!CoordOk(ElmInd, CoordInd))
        return IndexError("SetCoord", ElmInd, CoordInd);
    FDescription[ElmInd][CoordInd] = MapCoord;
}

TMapCoordF TObjLine::ElementPoint(const char* Operation, int ElmInd, int Needed, int FromEnd) const
{
    // Needed is the number of points the element must have and has to exceed FromEnd, or the index
    // below would become negative.
    const int n = GetCoordCount(ElmInd);
    if (n < Needed) {
        EmptyError(Operation, ElmInd);
        return TMapCoordF();
    }
    // A negative FromEnd asks for the first point, otherwise it counts back from the last. With
    // five points, 0 gives index 4 and 1 gives index 3.
    return FromEnd < 0 ? FDescription[ElmInd].first() : FDescription[ElmInd][n - 1 - FromEnd];
}

TMapCoordF TObjLine::GetElementFirstCoord(int ElmInd) const
{
    return ElementPoint("GetElementFirstCoord", ElmInd, 1, -1);
}

TMapCoordF TObjLine::GetElementLastCoord(int ElmInd) const
{
    return ElementPoint("GetElementLastCoord", ElmInd, 1, 0);
}

TMapCoordF TObjLine::GetElementPrelastCoord(int ElmInd) const
{
    return ElementPoint("GetElementPrelastCoord", ElmInd, 2, 1);
}

void TObjLine::CoordsSwapAll()
{
    // Reverses the points inside each element; the order of the elements, the traffic direction
    // and the stationing stay as they are.
    for (TDynCoordFArray& e : FDescription)
        e = ReverseCoords(e);
}

void TObjLine::ElementsCombine()
{
    const TDynCoordFArray chain = ChainLines(FDescription);
    // The list always ends up with exactly one element, whatever number it had before.
    FDescription = TLines{chain};
}

int TObjLine::CoordAdd(int ElmInd, const TMapCoordF& Coord)
{
    if (!ElementOk(ElmInd)) {
        IndexError("CoordAdd", ElmInd);
        return -1;
    }
    FDescription[ElmInd].append(Coord);
    return int(FDescription[ElmInd].size()) - 1;
}

void TObjLine::CoordDelete(int ElmInd, int CoordInd)
{
    if (!CoordOk(ElmInd, CoordInd))
        return IndexError("CoordDelete", ElmInd, CoordInd);
    // The element stays in the list even when it gets too short to be a line; Correct removes such
    // elements.
    FDescription[ElmInd].removeAt(CoordInd);
}

// ---- measures and clean-up ------------------------------------------------------------

double TObjLine::LineLength() { return LinesLength(FDescription); }

double TObjLine::ElementLength(int ElmInd)
{
    // Unlike the point methods, a bad index gives 0 here without a log entry.
    if (!ElementOk(ElmInd))
        return 0;
    return PolylineLength(FDescription[ElmInd]);
}

void TObjLine::Reduce(bool ElementsConstruct, double MaxSize)
{
    // Joining comes first, so that the reduction works on the joined elements rather than on the
    // separate pieces. A MaxSize of 0 turns the reduction off and leaves just the joining.
    if (ElementsConstruct)
        FDescription = JoinLines(FDescription);
    if (MaxSize != 0)
        for (TDynCoordFArray& e : FDescription)
            e = ReduceLine(e, MaxSize);
}

bool TObjLine::Correct()
{
    // Goes from the end because removeAt shifts the later elements down; counting upwards would
    // skip the one after each removal.
    for (qsizetype i = FDescription.size() - 1; i >= 0; --i) {
        FDescription[i] = RemoveDuplicateCoords(FDescription[i]);
        // Tested after duplicates are gone: an element of two equal points shrinks to one point
        // and is dropped. The method returns false when no element survives.
        if (FDescription[i].size() < 2)
            FDescription.removeAt(i);
    }
    return !FDescription.isEmpty();
}

double TObjLine::InArea(const TLines& Area)
{
    const double length = LineLength();
    // Guards the division below against a line of practically no length. The result is the share
    // of the length inside: 50 of 200 gives 0.25.
    if (length <= 1e-4)
        return 0;
    return LinesLength(IntersectLinesWithAreas(FDescription, Area, iloIntersection)) / length;
}

double TObjLine::Overlap(IGrfObject& GrfObj)
{
    const double length = LineLength();
    if (length <= 1e-4)
        return 0;
    // The share refers to this line's length, so the two directions differ: 50 in common is 0.25
    // for a line of 200, but 1 for the other line if it is just 50 long.
    return LinesOverlapLength(FDescription, ObjectAs<IObjLine>(GrfObj, "the object is no line").GetElements()) /
           length;
}

TPileElements TObjLine::AsPileElements()
{
    TPileElements result;
    // Every piece gets the level and the pen of the whole line, so a split element looks the same
    // as an unsplit one.
    const auto add = [&](const TDynCoordFArray& Points) {
        auto pile = std::make_shared<TPileLine>();
        pile->SetLevel(GetLevel());
        pile->SetDescription(Points);
        pile->SetDashStyle(FDisplay.LineDashStyle);
        pile->SetWidth(FDisplay.LineWidth);
        pile->SetColor(FDisplay.LineColor);
        pile->SetOpacity(FDisplay.LineOpacity);
        result.append(pile);
    };
    for (const TDynCoordFArray& e : FDescription) {
        // Up to the limit an element stays whole. One of 100000 points becomes two pieces: points
        // 0 to 65534, then 65534 to 99999, which is 34466 points. Stopping before the last point
        // keeps a piece from consisting of that point alone.
        if (e.size() <= MaxStoredCount) {
            add(e);
            continue;
        }
        // Pieces of MaxStoredCount points, each starting at the last point of
        // the one before, so that the drawn line stays unbroken.
        for (qsizetype start = 0; start < e.size() - 1; start += MaxStoredCount - 1)
            add(e.mid(start, std::min<qsizetype>(MaxStoredCount, e.size() - start)));
    }
    return result;
}

// ---- stored forms ---------------------------------------------------------------------

void TObjLine::SaveDescription(IStream& Data)
{
    // Runs before the first byte is written, so that an element list it rejects leaves no partial
    // description in the stream.
    CheckStorableElements(FDescription, ClassName());
    TStreamWriter W = DynWriter(Data);
    W.U8(LineDescriptionVersion);
    WriteElementList(W, FDescription);
    W.U8(uint8_t(FTrafficDirection));
    const bool present = StationingPresent(FStationing);
    // This byte tells the reader whether the stationing fields follow; without it the reader could
    // not know where the description ends.
    W.U8(present ? 1 : 0);
    if (present) {
        W.U8(FStationing.Swap ? 1 : 0);
        // The bit pattern of the float is stored, so the value comes back exactly, NaN included.
        W.U32(std::bit_cast<uint32_t>(FStationing.Stat1));
        W.U32(std::bit_cast<uint32_t>(FStationing.Stat2));
    }
}

void TObjLine::LoadDescription(IStream& Data)
{
    TSectionReader R(Data, *this);
    // Data with a null FVersion has no version byte and counts as version 0, which the element
    // reader is told as well.
    const uint8_t version = FVersion.IsNull() ? 0 : R.U8();
    if (version > LineDescriptionVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze popisu tvaru (%1)").arg(version));
    ReadElements(R, version == 0);
    // Older data ends after the elements; direction and stationing then keep the values the object
    // already had.
    if (version < 2)
        return;
    FTrafficDirection = TTrafficDirection(R.Enum(tdBackward, tdTwoWay, "TrafficDirection"));
    if (R.U8() != 0) {
        // Filled as a local value and assigned at the end, so a read that fails halfway does not
        // leave a half-changed stationing.
        TStationing s;
        s.Swap = R.Bool();
        s.Stat1 = R.F32();
        s.Stat2 = R.F32();
        FStationing = s;
    } else {
        FStationing = TStationing();
    }
}

void TObjLine::SaveDescription(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr desc = ObjNode->Write(QStringLiteral("description"), QVariant(), QStringLiteral("grafický popis"));
    // This is the version of the XML form, independent of LineDescriptionVersion; the XML loader
    // accepts just this number.
    desc->WriteInteger(QStringLiteral("ver"), 1);
    XmlWriteElements(desc, FDescription);
    desc->WriteInteger(QStringLiteral("traffic-direction"), int(FTrafficDirection), QStringLiteral("směr provozu"),
                       TrafficDirectionNames[FTrafficDirection]);
    if (StationingPresent(FStationing)) {
        const IXmlNodePtr stat = desc->Write(QStringLiteral("stationing"), QVariant(), QStringLiteral("staničení"));
        stat->WriteFloat(QStringLiteral("stat1"), FStationing.Stat1, QStringLiteral("od"));
        stat->WriteFloat(QStringLiteral("stat2"), FStationing.Stat2, QStringLiteral("do"));
        stat->WriteBoolean(QStringLiteral("swap"), FStationing.Swap, QStringLiteral("opačně"));
    }
}

void TObjLine::LoadDescription(const IXmlNodePtr& ObjNode)
{
    const IXmlNodePtr desc = ObjNode ? ObjNode->Find(QStringLiteral("description")) : nullptr;
    // A missing description or another version is skipped without an error and leaves the line
    // unchanged.
    if (!desc || desc->ReadInteger(QStringLiteral("ver"), 0, 0) != 1)
        return;
    FDescription = XmlReadElements(desc, ClassName());
    const qint64 dir = desc->ReadInteger(QStringLiteral("traffic-direction"), 0, 0);
    // An unknown number falls back to two-way traffic, since the value later serves as an index
    // into TrafficDirectionNames.
    FTrafficDirection = dir >= tdTwoWay && dir <= tdBackward ? TTrafficDirection(dir) : tdTwoWay;
    // The node exists only when a stationing was saved; without it the current stationing is kept.
    if (const IXmlNodePtr stat = desc->Find(QStringLiteral("stationing"))) {
        FStationing.Stat1 = float(stat->ReadFloat(QStringLiteral("stat1"), 0, 0));
        FStationing.Stat2 = float(stat->ReadFloat(QStringLiteral("stat2"), 0, 0));
        FStationing.Swap = stat->ReadBoolean(QStringLiteral("swap"), 0, false);
    }
}

void TObjLine::InfoDescription(QStringList& Info)
{
    Info << QStringLiteral("Počet prvků: ") + QString::number(FDescription.size())
         << QStringLiteral("Celková délka: ") + FloatToStrGrouped(3, false, LineLength()) + QStringLiteral(" m");
    for (qsizetype i = 0; i < FDescription.size(); ++i) {
        const TDynCoordFArray& e = FDescription[i];
        Info << QString() << QStringLiteral("Prvek č. ") + QString::number(i + 1);
        // With a single element its length would merely repeat the total shown above.
        if (FDescription.size() > 1)
            Info << QStringLiteral("Délka: ") + FloatToStrGrouped(3, false, PolylineLength(e)) + QStringLiteral(" m");
        Info << QStringLiteral("Počet vrcholů: ") + QString::number(e.size()) << QStringLiteral("Vrcholy: ");
        for (const TMapCoordF& p : e)
            Info << QStringLiteral("  ") + CoordText(p);
    }
    if (FTrafficDirection != tdTwoWay)
        Info << QStringLiteral("Směr provozu: ") + TrafficDirectionNames[FTrafficDirection];
    if (StationingPresent(FStationing))
        Info << QStringLiteral("Staničení: ") + FloatToStr(FStationing.Stat1) + QStringLiteral(" m - ")
                    + FloatToStr(FStationing.Stat2) + QStringLiteral(" m")
                    + (FStationing.Swap ? QStringLiteral(" obráceně") : QString());
}

// The kind must match the one Clear sets; groups create their stored line members through the same
// registration.
void RegisterObjLine() { RegisterMapObjectClass<TObjLine>(2); }
