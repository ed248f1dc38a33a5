#include "kernel/layers/LayerComm.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/ObjectFactory.h"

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

} // namespace

QString LayerExceptionText(const std::exception& e)
{
    return ExceptionText(e);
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
    if (const IProcessControlMgrPtr process = Map ? Map->GetProcessControl() : nullptr) {
        process->Increment(1);
        if (process->GetAbort())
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
        bool hit = FGrfObj->InArea(FRectArea) > kNothing;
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
