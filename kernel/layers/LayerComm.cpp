#include "kernel/layers/LayerComm.h"
#include "kernel/layers/LayerReadReport.h"
#include "kernel/forms/ClassCreators.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/ObjectFactory.h"

#include <algorithm>

namespace {

// Shares of an object or lengths below this count as nothing.
constexpr double kNothing = 1e-4;

// The area of the level read from a graphic file within Rect, one by one.
template <class F>
void ForEachArea(IGrfFile& GrfFile, uint16_t Level, const TMapRectF& Rect, F&& Proc)
{
    GrfFile.ReadObjectsRect(pmNone, QString(), TGrfKinds{3}, QList<uint16_t>{Level}, roLevel, Rect, QString(),
                            TMapSpread(), [&](const IGrfObjectPtr& Area) { Proc(*Area); });
}

// The intersection of geometry with an area works on points rounded to
// thousandths; a point farther than this from the rectangle's edge stays
// inside it after the rounding of both.
constexpr double kInsideMargin = 0.002;
// An area of at least this size (a square decimetre) wholly inside keeps far
// more than kNothing of itself through the rounding of the intersection.
constexpr double kSureArea = 0.01;

// Whether Coord lies inside the upright rectangle Low-High by more than the
// margin on every side.
bool WellInside(const TMapCoordF& Coord, const TMapCoordF& Low, const TMapCoordF& High)
{
    return Coord.Y > Low.Y + kInsideMargin && Coord.Y < High.Y - kInsideMargin && Coord.X > Low.X + kInsideMargin &&
           Coord.X < High.X - kInsideMargin;
}

// Whether every point of Lines lies well inside Low-High; Longest gets the
// length of the longest segment between rounded points.
bool LinesWellInside(const TLines& Lines, const TMapCoordF& Low, const TMapCoordF& High, double& Longest)
{
    Longest = 0;
    for (const TDynCoordFArray& line : Lines)
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (!WellInside(line[i], Low, High))
                return false;
            if (i > 0)
                Longest = std::max(Longest, CoordDistance(RoundCoord(line[i - 1]), RoundCoord(line[i])));
        }
    return true;
}

// The rings of at most this many points are tried as simple figures.
constexpr qsizetype kSimpleRingMost = 16;

// Twice the signed size of the triangle A, B, C: positive when C lies left
// of A-B, zero on its line.
double Turn(const TMapCoordF& A, const TMapCoordF& B, const TMapCoordF& C)
{
    return (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
}

// Whether the segments A-B and C-D have any point in common, ends included.
bool SegmentsMeet(const TMapCoordF& A, const TMapCoordF& B, const TMapCoordF& C, const TMapCoordF& D)
{
    const double d1 = Turn(C, D, A), d2 = Turn(C, D, B), d3 = Turn(A, B, C), d4 = Turn(A, B, D);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    const auto on = [](const TMapCoordF& P, const TMapCoordF& Q, const TMapCoordF& R) {
        return std::min(P.X, Q.X) <= R.X && R.X <= std::max(P.X, Q.X) && std::min(P.Y, Q.Y) <= R.Y &&
               R.Y <= std::max(P.Y, Q.Y);
    };
    return (d1 == 0 && on(C, D, A)) || (d2 == 0 && on(C, D, B)) || (d3 == 0 && on(A, B, C)) ||
           (d4 == 0 && on(A, B, D));
}

// The size of a ring of a few points that neither crosses nor touches
// itself, taken on its points rounded as the sweep rounds them: then its
// outline's signed sum is the size the sweep finds. -1 for any other ring
// (the sweep decides then).
double SimpleRingSize(const TDynCoordFArray& Ring)
{
    TDynCoordFArray p;
    p.reserve(Ring.size());
    for (const TMapCoordF& c : Ring)
        p.append(RoundCoord(c));
    // The closing point repeats the first.
    if (p.size() > 1 && p.first() == p.last())
        p.removeLast();
    const qsizetype n = p.size();
    if (n < 3 || n > kSimpleRingMost)
        return -1;
    for (qsizetype i = 0; i < n; ++i) {
        const TMapCoordF &a = p[i], &b = p[(i + 1) % n];
        if (a == b)
            return -1;
        // An edge turning straight back along the one before it.
        const TMapCoordF& before = p[(i + n - 1) % n];
        if (Turn(before, a, b) == 0 && (a.X - before.X) * (b.X - a.X) + (a.Y - before.Y) * (b.Y - a.Y) <= 0)
            return -1;
        // Edges that are not neighbours meet nowhere.
        for (qsizetype j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (SegmentsMeet(a, b, p[j], p[(j + 1) % n]))
                return -1;
        }
    }
    double twice = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const TMapCoordF &a = p[i], &b = p[(i + 1) % n];
        twice += (a.X - b.X) * (a.Y + b.Y);
    }
    return std::abs(twice) / 2;
}

} // namespace

bool SurelyInRect(IGrfObject& GrfObj, const TMapRectF& Rect)
{
    // A turned rectangle is no box of the map's axes: the full test decides.
    if (!AngleIsNull(Rect.Angle))
        return false;
    const TMapCoordF low(std::min(Rect.P1.Y, Rect.P2.Y), std::min(Rect.P1.X, Rect.P2.X));
    const TMapCoordF high(std::max(Rect.P1.Y, Rect.P2.Y), std::max(Rect.P1.X, Rect.P2.X));
    // Only the kinds whose share inside is known once they lie wholly
    // inside; groups, arcs and the rest take the full test.
    if (dynamic_cast<TObjPoint*>(&GrfObj) || dynamic_cast<TObjText*>(&GrfObj))
        return WellInside(GrfObj.Rect(0).P1, low, high);
    double longest = 0;
    if (auto* line = dynamic_cast<TObjLine*>(&GrfObj)) {
        // Wholly inside, the share is at least the longest segment's part of
        // the whole; a line that is all rounding dust takes the full test.
        if (!LinesWellInside(line->GetElements(), low, high, longest))
            return false;
        const double length = line->LineLength();
        return length > kNothing && longest > 2 * kNothing * length;
    }
    if (auto* area = dynamic_cast<tObjArea*>(&GrfObj)) {
        // The outline's size still needs its one sweep (rings that cancel
        // each other have none), but the intersection and its size do not;
        // a single simple ring well above the size shows it without one.
        const TLines& rings = area->GetElements();
        if (!LinesWellInside(rings, low, high, longest))
            return false;
        if (rings.size() == 1 && SimpleRingSize(rings.first()) >= 2 * kSureArea)
            return true;
        return area->AreaSize() >= kSureArea;
    }
    return false;
}

QString LayerExceptionText(const std::exception& e)
{
    return ExceptionText(e);
}

void RunModuleAndFrameCreators(const QString& Caller, const QString& ModuleClass, const QString& FrameClass,
                               TLayerType LayerType)
{
    QVariantMap module;
    RunClassCreator(ModuleClass, module, Caller);
    QVariantMap frame{{QStringLiteral("LayerType"), int(LayerType)}};
    RunClassCreator(FrameClass, frame, Caller);
}

TWinID ActiveWinID()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr;
    return window ? window->GetWinID() : 0;
}

bool TLayerComm::IdentHit(const IPileElement& E, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects,
                          bool* Known)
{
    if (!E.TestDescription(MapCanvas, Rect))
        return false;
    const TGrfIdt idt = E.GetIdt();
    const bool known = Objects.IndexOf(idt) >= 0;
    if (Known)
        *Known = known;
    if (!known)
        if (const IGrfObjectPtr obj = GetObject(idt))
            Objects.Add(obj);
    return true;
}

QString TLayerComm::ObjectName(const TGrfIdt& Idt)
{
    (void)Idt;
    // Empty: callers show the identifier's own text.
    return QString();
}

QString TLayerComm::ObjectName(const IMapObject& MapObject)
{
    return GrfIdtToStr(MapObject.GetIdt());
}

QString TLayerComm::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    (void)TableName;
    return GrfIdtToStr(aIdt);
}

int32_t TLayerComm::LocateArea1(IGrfFile& GrfFile, uint16_t Level, IGrfObject& GrfObj, double Sum)
{
    double total = 0;
    double best = 0;
    int32_t number = 0;
    ForEachArea(GrfFile, Level, GrfObj.Rect(0), [&](IGrfObject& Area) {
        const double overlap = GrfObj.InArea(Area.BasicContour());
        total += overlap;
        // Strictly greater: on equal overlaps the area read first stays.
        if (overlap > best) {
            best = overlap;
            number = Area.GetNumber();
        }
    });
    return total > Sum ? number : 0;
}

TIntersections TLayerComm::LineIntersectionInternall(IGrfFile& GrfFile, uint16_t Level, const TLines& Line)
{
    TIntersections result;
    if (Line.isEmpty())
        return result;
    ForEachArea(GrfFile, Level, LinesRect(Line, 0), [&](IGrfObject& Area) {
        TLines parts = IntersectLinesWithAreas(Line, Area.BasicContour(), iloIntersection);
        const double size = LinesLength(parts);
        if (size >= kNothing)
            result.append(TIntersection{Area.GetNumber(), size, std::move(parts)});
    });
    return result;
}

int32_t TLayerComm::LocateArea2(IPileFile& PileFile, uint16_t Level, const TMapCoordF& Coord)
{
    int32_t number = 0;
    // Full detail: the point is tested against the outlines as drawn at
    // the largest scales.
    PileFile.ReadRect(
        pmNone, QString(), {Level}, MakePileKindArray({pkArea}), 0, TMapRectF{Coord, Coord, 0}, nullptr,
        [&](const IPileElementPtr& Element) {
            const auto area = std::dynamic_pointer_cast<IPileArea>(Element);
            if (area && CoordInAreas(Coord, area->GetDescription()))
                number = Element->GetNumber();
        },
        nullptr, true);
    return number;
}

TCommExecutive::TCommExecutive(TLayerType Layer, uint8_t ObjKind) : FLayer(Layer)
{
    if (ObjKind != 0) {
        FGrfObj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(ObjKind));
        if (!FGrfObj)
            throw Exception(QStringLiteral("TCommExecutive: no graphic object of kind %1").arg(ObjKind));
        FGrfObj->SetLayerType(Layer);
    }
}

void TCommExecutive::SetRect(const TMapRectF& Value)
{
    FRect = Value;
    const auto corners = MapRectToCoords(Value);
    TDynCoordFArray outline(corners.begin(), corners.end());
    outline.append(corners[0]);
    FRectArea = TLines{outline};
}

bool TCommExecutive::ReleaseObj(const IGrfObjectPtr&)
{
    return false;
}

void TCommExecutive::AddObject(const IMapObjectPtr& Obj)
{
    if (FObject && Obj)
        FObject->Add(Obj);
}

void TCommExecutive::RecExecute(const TGrfFileRec& Data)
{
    try {
        if (FOnLoadData) {
            FOnLoadData(*this, FTargetId, Data, FGrfObj);
        } else if (FGrfObj) {
            // One object is loaded again and again; a record of another kind
            // gets an object of its own kind, kept for the records after it.
            if (FGrfObj->GetKind() != Data.Idt.Kind) {
                if (auto other = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Data.Idt.Kind))) {
                    other->SetLayerType(FLayer);
                    FGrfObj = std::move(other);
                }
            }
            QString logText;
            if (!FGrfObj->LoadFromData(Data, logText)) {
                const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
                if (const auto report = paint ? paint->GetDrawingReport() : nullptr)
                    report->Add(FDrawCfg.Table.TableName + QStringLiteral(": ") + GrfIdtToStr(Data.Idt) +
                                QLatin1Char(' ') + logText);
            }
            FGrfObj->SetLayerType(FLayer);
        }
        if (FGrfObj)
            TreatObject();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TDrawExcecutive.InternalTreatProc: Object drawing failed (%s, %s)"),
                        {FGrfObj ? GrfKindNames[FGrfObj->GetKind()] : GrfKindNames[Data.Idt.Kind], LayerExceptionText(e)});
    }
    CountRecord();
}

void TCommExecutive::CountRecord()
{
    // Asked for once per read, which lasts no longer than the process it
    // counts in: every row drawn passes here.
    if (!FProcessAsked) {
        FProcess = Map ? Map->GetProcessControl() : nullptr;
        FProcessAsked = true;
    }
    if (FProcess) {
        FProcess->Increment(1);
        if (FProcess->GetAbort())
            ProgressInterrupt();
    }
}

void TCommExecutive::TreatObject()
{
    switch (FTargetId.Target) {
    case twPaint:
    case twPreview:
        if (FMapCanvas)
            FGrfObj->Draw(*FMapCanvas, FDrawCfg, dmNormal);
        break;
    case twPrint:
        if (FMapCanvas)
            FGrfObj->Draw(*FMapCanvas, FDrawCfg, dmPrint);
        break;
    case twIdent: {
        bool hit = SurelyInRect(*FGrfObj, FRect) || FGrfObj->InArea(FRectArea) > kNothing;
        if (!hit && FMapCanvas) {
            FGrfObj->Draw(*FMapCanvas, FDrawCfg, dmIdent);
            hit = FMapCanvas->TestIdent(FRect);
        }
        if (hit) {
            if (ReleaseObj(FGrfObj))
                AddObject(std::exchange(FGrfObj, nullptr));
            else
                AddObject(FGrfObj->Duplicate());
        }
        break;
    }
    case twFind: {
        const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr;
        const int32_t most = location ? location->GetFindTextMax() : ILocalizationMgr().GetFindTextMax();
        if (FFindCount < most) {
            AddObject(FGrfObj->Duplicate());
            ++FFindCount;
        }
        break;
    }
    }
}

TRecReadProc TCommExecutive::RowReader(IidaDataSource& Table)
{
    return [this, &Table](void* Row) { RecExecute(TGrfFile::RowToRec(Table, Row)); };
}

bool TLayerComm::TableMade(const IidaFile& File)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida && ida->TableExists(File.GetSessionName(), File.GetDatabaseName(), File.GetTableName());
}

void ReportLayerReadError(const QString& Table, const IidaFile* File, const QString& Missing, bool Listed)
{
    if (!Listed && File && !File->GetTableExists() && !TLayerComm::TableMade(*File))
        return;
    AddToDrawingReport(Table + QStringLiteral(": ") + (File ? File->GetLastErrorStr() : Missing));
}

void AddToDrawingReport(const QString& Line)
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    if (const auto report = paint ? paint->GetDrawingReport() : nullptr)
        report->Add(Line);
}
