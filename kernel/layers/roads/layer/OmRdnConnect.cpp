/*
 * Lets the user choose a road lap or junction on the map and writes the choice into a private
 * duplicate of the edited object. A pointer move stores what is near in FMove, a click loads that
 * object as the candidate FConObj, and accepting copies the candidate's items into FObj. FAbs, the
 * line joining the two objects, is recomputed whenever either of them changes. FOk must be set
 * before the mode is deactivated, because CanFinish and SignalDeactivate read it.
 */
#include "kernel/layers/roads/layer/OmRdnConnect.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/layers/ConnectModeParts.h"
#include "kernel/layers/networks/NetConnectMode.h"
#include "kernel/layers/networks/NetLayers.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/objects/GrfObject.h"

namespace {

using namespace netnames;

// The pick distance of a lap: five pixels of the window.
constexpr int LapPickPixels = 5;

IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

int32_t Number(const IGrfObject& Obj, const QString& Name)
{
    return StrToIntDefDec(Obj.GetAppData(Name), 0);
}

// Gives 0 without a window or projection. The lap's pick distance is then 0 too, and the layer's
// strict comparison finds no lap.
double OnePixel(const std::shared_ptr<IMapWindow>& MapWin)
{
    const IMapProjectionPtr projection = MapWin ? MapWin->GetProjection() : nullptr;
    return projection ? projection->OnePixelSize() : 0;
}

} // namespace

TOmRdnConnect::TOmRdnConnect(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

std::shared_ptr<ILayerRdn> TOmRdnConnect::Rdn()
{
    return netlayers::RdnLayer();
}

// Working on a duplicate keeps the caller's object unchanged until the callback hands over the
// result. Null clears the object and, through UpdateAbscissa, the joining line.
void TOmRdnConnect::SetGrfObject(const std::shared_ptr<IGrfObject>& Value)
{
    FObj = Value ? std::dynamic_pointer_cast<IGrfObject>(Value->Duplicate()) : nullptr;
    UpdateAbscissa();
}

// Rebuilds the key from the candidate's application data on every call, so there is no second copy
// to keep in step. Without a candidate it returns the default info, and Idt is not filled in
// either case.
TRoadLapInfo TOmRdnConnect::RoadLapInfo() const
{
    TRoadLapInfo info;
    if (!FConObj)
        return info;
    info.RoadNumber = FConObj->GetAppData(AdRoadNumber);
    // Lines and points keep their road class under different item names, so the object's kind
    // decides which one is read.
    const int32_t cls = Number(*FConObj, FConObj->GetKind() == LineKind ? AdRoadClass : AdMainRoadClass);
    info.RoadClass = cls >= 0 && cls < RdnRoadClassCount ? TRoadClass(cls) : rcUnknown;
    if (FConObj->GetKind() == LineKind || !FConObj->GetAppData(AdJunction2).isEmpty()) {
        info.RoadLap = MakeRoadLap(Number(*FConObj, AdJunction1), Number(*FConObj, AdJunction2));
    } else {
        // The network's junction points carry their number only: a junction
        // is the lap (0, number), as the mode's keys write it.
        info.RoadLap = MakeRoadLap(0, Number(*FConObj, AdJunctionNumber));
    }
    return info;
}

void TOmRdnConnect::GetRoadLapInfo(TRoadLapInfo& Info) const
{
    Info = RoadLapInfo();
}

TRoadLap TOmRdnConnect::RoadLap() const
{
    return RoadLapInfo().RoadLap;
}

void TOmRdnConnect::GetRoadLap(TRoadLap& Lap) const
{
    Lap = RoadLap();
}

// Changes of the candidate should go through here, as assigning FConObj directly would leave FAbs
// pointing at the previous one.
void TOmRdnConnect::SetCandidate(const std::shared_ptr<IGrfObject>& Obj)
{
    FConObj = Obj;
    UpdateAbscissa();
}

void TOmRdnConnect::UpdateAbscissa()
{
    // Cleared first, so that when either object is missing no old line remains.
    FAbs = TAbscissa{};
    if (!FObj || !FConObj)
        return;
    FAbs.P1 = FObj->GetOrigin();
    // Runs from the object's origin to the nearest place on the candidate's contour, which need
    // not be one of its vertices.
    FAbs.P2 = NearestCoordOnLines(FConObj->BasicContour(), FAbs.P1);
}

void TOmRdnConnect::SetRoadLap(const TRoadLap& Value)
{
    FOldLap = Value;
    std::shared_ptr<IGrfObject> candidate;
    // The first number decides the lookup: (12, 15) asks for the lap, (0, 15) for junction 15.
    // Without the layer the candidate becomes null.
    if (const std::shared_ptr<ILayerRdn> rdn = Rdn())
        candidate = Value.Junction1 != 0 ? rdn->RoadlapObj(Value) : rdn->JunctionObj(Value.Junction2);
    SetCandidate(candidate);
    RedrawModesAndControls();
}

bool TOmRdnConnect::CanAcceptRoadLap()
{
    const IMapOMDPtr omd = Omd();
    return omd && omd->ActiveMode() == omRdnConnect && (FAllowEmpty || FConObj);
}

void TOmRdnConnect::AcceptRoadLap()
{
    FOk = true;
    // The items are written before the mode is deactivated, so the finishing call receives the
    // object already changed.
    if (FObj)
        for (const QString& item : {AdRoadNumber, AdRoadClass, AdJunction1, AdJunction2})
            FObj->SetAppData(item, FConObj ? FConObj->GetAppData(item) : QString());
    if (const IMapOMDPtr omd = Omd())
        omd->ModeDeactivate(omRdnConnect);
}

void TOmRdnConnect::RejectRoadLap()
{
    FOk = false;
    if (const IMapOMDPtr omd = Omd())
        omd->ModeDeactivate(omRdnConnect);
}

bool TOmRdnConnect::CanFinish()
{
    // The comparison is by junction numbers, so clicking the same lap again raises no question.
    if (FOk || RoadLap() == FOldLap)
        return true;
    return ShowOptionalQuestion(BreakQuestionKey, BreakQuestionText, true);
}

void TOmRdnConnect::SignalDeactivate(bool Finished)
{
    // A rejection that finishes the mode also reaches the callback, with FOk false; the receiver
    // has to test that flag before storing the object.
    if (Finished && FCallBack)
        FCallBack(FAction, FOk, FObj);
}

TMapRectF TOmRdnConnect::ActiveRect(float Angle)
{
    return connectmode::ObjectsRect({FObj, FConObj}, Angle);
}

void TOmRdnConnect::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    const std::shared_ptr<ILayerRdn> rdn = Rdn();
    TRoadLapInfo near;
    // Junctions are tried before laps: laps end in them, so near a junction a lap is usually
    // within reach as well and would hide it.
    if (rdn && FAllowJunction && rdn->NearJunction(RP, near, connectmode::PickDistance(MapWin))) {
        FMove = near;
        SetWindowsCursor(MapCursor(CursorName), false);
        FHint = QStringLiteral("Vybrat silniční kžižovatku ") + rdn->JunctionName(near.RoadLap.Junction2, true);
        return;
    }
    // With one pixel worth 2 map units the lap must be closer than 10 units. The search resets
    // near first, so nothing of a failed junction search remains.
    if (rdn && rdn->NearRoadLap(RP, near, LapPickPixels * OnePixel(MapWin))) {
        FMove = near;
        SetWindowsCursor(MapCursor(CursorName), false);
        FHint = QStringLiteral("Vybrat silniční úsek ") + rdn->RoadlapName(near.RoadLap, true);
        return;
    }
    // Emptying FMove tells the next click that nothing is near.
    FMove = TRoadLapInfo();
    SetWindowsCursor(crCross, false);
    FHint = QStringLiteral("Vybrat silniční úsek ") + (FAllowJunction ? QStringLiteral("nebo křižovatku") : QString());
}

void TOmRdnConnect::PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin, (void)RP;
    if (Shift) {
        RejectRoadLap();
        return;
    }
    const std::shared_ptr<ILayerRdn> rdn = Rdn();
    // The click uses what the last move found, not its own position, so it picks exactly what the
    // hint named.
    if (FMove.Idt.Kind != 0 && rdn) {
        SetCandidate(rdn->GetObject(FMove.Idt));
        connectmode::Beep(btInsertPoint);
    } else {
        connectmode::Beep(btDeletePoint);
        // A click on an empty place drops the candidate only where an empty connection is allowed;
        // otherwise the earlier candidate stays.
        if (FAllowEmpty)
            SetCandidate(nullptr);
    }
    RedrawModesAndControls();
}

void TOmRdnConnect::PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                           bool Shift)
{
    (void)MapWin, (void)RP;
    if (!Shift)
        AcceptRoadLap();
}

void TOmRdnConnect::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    if (!FObj)
        return;
    // The joining line is painted first and the edited object last, so the object stays visible
    // where they overlap.
    if (FConObj) {
        connectmode::PaintLine(MC, FAbs);
        FConObj->Draw(MC, dmSelect);
    }
    // The graphic-file layer does not offer its set of edited objects to
    // the modes; the object stands for it.
    FObj->Draw(MC, dmLocated);
}

void RegisterRdnConnectModeClass()
{
    RegisterNetConnectMode<TOmRdnConnect>(TOmRdnConnect::ClassName);
}
