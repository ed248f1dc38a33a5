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
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/PileElement.h"

#include <bit>
#include <cmath>

namespace {

constexpr uint8_t LineDescriptionVersion = 2;
// What one stored count can hold.
constexpr int MaxStoredCount = 65535;
// Smallest stored sizes: an element is its point count, a point two
// 32-bit values.
constexpr int64_t MinElementSize = 2;
constexpr int64_t PointSize = 8;

QString Fmt(const char* Text) { return QString::fromUtf8(Text); }

} // namespace

bool StationingPresent(const TStationing& S)
{
    return S.Stat2 > S.Stat1 || std::isnan(S.Stat1) || std::isnan(S.Stat2);
}

void TObjLine::Clear()
{
    TObjLineDisplay::Clear();
    FIdt.Kind = 2;
    FTrafficDirection = tdTwoWay;
    FStationing = TStationing();
    FStatDraw = true;
}

void TObjLine::ClearDescription()
{
    TObjLineDisplay::ClearDescription();
    FDescription.clear();
}

void TObjLine::Assign(const IMapObject& Source)
{
    TObjLineDisplay::Assign(Source);
    const auto* src = dynamic_cast<const IObjLine*>(&Source);
    if (!src)
        throw EIntfCastError(QStringLiteral("%1: the source is no line").arg(Source.ClassName()));
    FDescription = src->GetElements();
    FTrafficDirection = src->GetTrafficDirection();
    FStationing = src->GetStationing();
    FStatDraw = src->GetStatDraw();
}

bool TObjLine::ExistDescription()
{
    return !FDescription.isEmpty() || FTrafficDirection != tdTwoWay || StationingPresent(FStationing);
}

// ---- index checks ---------------------------------------------------------------------

void TObjLine::IndexError(const char* Operation, int ElmInd) const
{
    MessageErrorFmt(QStringLiteral("%s: Index out of bounds in ") + Fmt(Operation) + QStringLiteral(" (%d)"),
                    {ClassName(), ElmInd});
}

void TObjLine::IndexError(const char* Operation, int ElmInd, int Second) const
{
    MessageErrorFmt(QStringLiteral("%s: Index out of bounds in ") + Fmt(Operation) + QStringLiteral(" (%d/%d)"),
                    {ClassName(), ElmInd, Second});
}

void TObjLine::SetElementCount(int Value)
{
    if (Value < 0)
        return IndexError("SetElementCount", Value);
    FDescription.resize(Value);
}

int TObjLine::GetCoordCount(int ElmInd) const
{
    if (!ElementOk(ElmInd)) {
        IndexError("GetCoordCount", ElmInd);
        return 0;
    }
    return int(FDescription[ElmInd].size());
}

void TObjLine::SetCoordCount(int ElmInd, int Count)
{
    if (!ElementOk(ElmInd) || Count < 0)
        return IndexError("SetCoordCount", ElmInd, Count);
    FDescription[ElmInd].resize(Count);
}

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

TDynCoordFArray TObjLine::GetElementCoords(int ElmInd) const
{
    if (!ElementOk(ElmInd)) {
        IndexError("GetElementCoords", ElmInd);
        return {};
    }
    return FDescription[ElmInd];
}

void TObjLine::SetElementCoords(int ElmInd, const TDynCoordFArray& Value)
{
    if (!ElementOk(ElmInd))
        return IndexError("SetElementCoords", ElmInd);
    FDescription[ElmInd] = Value;
}

TDynCoordFArray TObjLine::GetElement(int ElmInd) const
{
    if (!ElementOk(ElmInd)) {
        IndexError("GetElement", ElmInd);
        return {};
    }
    return FDescription[ElmInd];
}

void TObjLine::SetElement(int ElmInd, const TDynCoordFArray& Value)
{
    if (!ElementOk(ElmInd))
        return IndexError("SetElement", ElmInd);
    FDescription[ElmInd] = Value;
}

TMapCoordF TObjLine::ElementPoint(const char* Operation, int ElmInd, int Needed, int FromEnd) const
{
    const int n = GetCoordCount(ElmInd);
    if (n < Needed) {
        MessageErrorFmt(QStringLiteral("%s: Element is empty in ") + Fmt(Operation) + QStringLiteral(" (%d)"),
                        {ClassName(), ElmInd});
        return TMapCoordF();
    }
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

int TObjLine::GetTotalCoordCount() const
{
    int n = 0;
    for (const TDynCoordFArray& e : FDescription)
        n += int(e.size());
    return n;
}

void TObjLine::CoordsSwapAll()
{
    for (TDynCoordFArray& e : FDescription)
        e = ReverseCoords(e);
}

int TObjLine::ElementAdd(const TDynCoordFArray& Coords)
{
    FDescription.append(Coords);
    return int(FDescription.size()) - 1;
}

void TObjLine::ElementsAdd(const TLines& Elements) { FDescription = ConcatLines(FDescription, Elements); }

void TObjLine::ElementInsert(int ElmInd, const TDynCoordFArray& Coords)
{
    if (!ElementOk(ElmInd))
        return IndexError("ElementInsert", ElmInd);
    FDescription.insert(ElmInd, Coords);
}

void TObjLine::ElementDelete(int ElmInd)
{
    if (!ElementOk(ElmInd))
        return IndexError("ElementDelete", ElmInd);
    FDescription.removeAt(ElmInd);
}

void TObjLine::ElementsCombine()
{
    const TDynCoordFArray chain = ChainLines(FDescription);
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

void TObjLine::CoordInsert(int ElmInd, int CoordInd, const TMapCoordF& Coord)
{
    if (!ElementOk(ElmInd) || CoordInd < 0 || CoordInd > FDescription[ElmInd].size())
        return IndexError("CoordInsert", ElmInd, CoordInd);
    FDescription[ElmInd].insert(CoordInd, Coord);
}

void TObjLine::CoordDelete(int ElmInd, int CoordInd)
{
    if (!CoordOk(ElmInd, CoordInd))
        return IndexError("CoordDelete", ElmInd, CoordInd);
    FDescription[ElmInd].removeAt(CoordInd);
}

void TObjLine::CoordSwapAll(int ElmInd)
{
    if (!ElementOk(ElmInd))
        return IndexError("CoordSwapAll", ElmInd);
    FDescription[ElmInd] = ReverseCoords(FDescription[ElmInd]);
}

// ---- measures and clean-up ------------------------------------------------------------

double TObjLine::LineLength() { return LinesLength(FDescription); }

double TObjLine::ElementLength(int ElmInd)
{
    if (!ElementOk(ElmInd))
        return 0;
    return PolylineLength(FDescription[ElmInd]);
}

void TObjLine::Reduce(bool ElementsConstruct, double MaxSize)
{
    if (ElementsConstruct)
        FDescription = JoinLines(FDescription);
    if (MaxSize != 0)
        for (TDynCoordFArray& e : FDescription)
            e = ReduceLine(e, MaxSize);
}

bool TObjLine::Correct()
{
    for (qsizetype i = FDescription.size() - 1; i >= 0; --i) {
        FDescription[i] = RemoveDuplicateCoords(FDescription[i]);
        if (FDescription[i].size() < 2)
            FDescription.removeAt(i);
    }
    return !FDescription.isEmpty();
}

TMapRectF TObjLine::Rect(float Angle)
{
    TMapRectF r;
    r.Angle = Angle;
    bool first = true;
    for (const TDynCoordFArray& e : FDescription) {
        if (e.isEmpty())
            continue;
        const TMapRectF er = CoordsRect(e, Angle);
        r = first ? er : UnionRectF(r, er);
        first = false;
    }
    return r;
}

double TObjLine::InArea(const TLines& Area)
{
    const double length = LineLength();
    if (length <= 1e-4)
        return 0;
    return LinesLength(IntersectLinesWithAreas(FDescription, Area, iloIntersection)) / length;
}

double TObjLine::Overlap(IGrfObject& GrfObj)
{
    const double length = LineLength();
    if (length <= 1e-4)
        return 0;
    auto* other = dynamic_cast<IObjLine*>(&GrfObj);
    if (!other)
        throw EIntfCastError(QStringLiteral("%1: the object is no line").arg(GrfObj.ClassName()));
    return LinesOverlapLength(FDescription, other->GetElements()) / length;
}

void TObjLine::Transformation(const TTransformation& Tran)
{
    TObjLineDisplay::Transformation(Tran);
    for (TDynCoordFArray& e : FDescription)
        for (TMapCoordF& p : e)
            p = Tran.T(p);
}

TPileElements TObjLine::AsPileElements()
{
    TPileElements result;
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
    if (FDescription.size() > MaxStoredCount)
        throw EObjectWriteError(QStringLiteral("%1: příliš mnoho prvků (%2)").arg(ClassName()).arg(FDescription.size()));
    for (const TDynCoordFArray& e : FDescription)
        if (e.size() > MaxStoredCount)
            throw EObjectWriteError(QStringLiteral("%1: příliš mnoho vrcholů prvku (%2)").arg(ClassName()).arg(e.size()));
    TStreamWriter W = DynWriter(Data);
    W.U8(LineDescriptionVersion);
    W.U16(uint16_t(FDescription.size()));
    for (const TDynCoordFArray& e : FDescription) {
        W.U16(uint16_t(e.size()));
        for (const TMapCoordF& p : e)
            WriteCoord(W, p);
    }
    W.U8(uint8_t(FTrafficDirection));
    const bool present = StationingPresent(FStationing);
    W.U8(present ? 1 : 0);
    if (present) {
        W.U8(FStationing.Swap ? 1 : 0);
        W.U32(std::bit_cast<uint32_t>(FStationing.Stat1));
        W.U32(std::bit_cast<uint32_t>(FStationing.Stat2));
    }
}

void TObjLine::LoadDescription(IStream& Data)
{
    TSectionReader R(Data, *this);
    const uint8_t version = FVersion.IsNull() ? 0 : R.U8();
    if (version > LineDescriptionVersion)
        throw EObjectReadError(QStringLiteral("neznámá verze popisu tvaru (%1)").arg(version));
    const int64_t elementSize = MinElementSize + (version == 0 ? 1 : 0);
    TLines elements;
    const int n = R.Count(R.U16(), elementSize);
    elements.reserve(n);
    for (int i = 0; i < n; ++i) {
        if (version == 0)
            R.Skip(1);
        const int m = R.Count(R.U16(), PointSize);
        TDynCoordFArray e;
        e.reserve(m);
        for (int j = 0; j < m; ++j)
            e.append(R.Coord());
        elements.append(e);
    }
    FDescription = elements;
    if (version < 2)
        return;
    FTrafficDirection = TTrafficDirection(R.Enum(tdBackward, tdTwoWay, "TrafficDirection"));
    if (R.U8() != 0) {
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
    desc->WriteInteger(QStringLiteral("ver"), 1);
    desc->WriteInteger(QStringLiteral("element-count"), FDescription.size(), QStringLiteral("počet prvků"));
    for (qsizetype i = 0; i < FDescription.size(); ++i) {
        const TDynCoordFArray& e = FDescription[i];
        const IXmlNodePtr elm =
            desc->Write(QStringLiteral("element"), QVariant(), QStringLiteral("prvek č. ") + QString::number(i + 1));
        elm->WriteInteger(QStringLiteral("coord-count"), e.size(), QStringLiteral("počet vrcholů"));
        for (qsizetype j = 0; j < e.size(); ++j)
            XmlWriteCoord(elm, QStringLiteral("coord"), e[j], QStringLiteral("vrchol č. ") + QString::number(j + 1));
    }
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
    if (!desc || desc->ReadInteger(QStringLiteral("ver"), 0, 0) != 1)
        return;
    const qint64 count = desc->ReadInteger(QStringLiteral("element-count"), 0, 0);
    const int present = desc->NameCount(QStringLiteral("element"));
    if (count > present)
        WriteLogLineFmt(mtWrn, QStringLiteral("%s: the description announces %d elements and holds %d"),
                        {ClassName(), count, present});
    TLines elements;
    const int n = int(std::clamp<qint64>(count, 0, present));
    for (int i = 0; i < n; ++i) {
        const IXmlNodePtr elm = desc->Find(QStringLiteral("element"), i);
        const qint64 points = elm->ReadInteger(QStringLiteral("coord-count"), 0, 0);
        const int stored = elm->NameCount(QStringLiteral("coord"));
        if (points > stored)
            WriteLogLineFmt(mtWrn, QStringLiteral("%s: element %d announces %d points and holds %d"),
                            {ClassName(), i + 1, points, stored});
        const int m = int(std::clamp<qint64>(points, 0, stored));
        TDynCoordFArray e;
        e.reserve(m);
        for (int j = 0; j < m; ++j)
            e.append(XmlReadCoord(elm, QStringLiteral("coord"), j, TMapCoordF()));
        elements.append(e);
    }
    FDescription = elements;
    const qint64 dir = desc->ReadInteger(QStringLiteral("traffic-direction"), 0, 0);
    FTrafficDirection = dir >= tdTwoWay && dir <= tdBackward ? TTrafficDirection(dir) : tdTwoWay;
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

void RegisterObjLine() { RegisterMapObjectClass<TObjLine>(2); }
