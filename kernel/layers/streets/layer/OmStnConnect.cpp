/*
 * Runs the map mode that ties a held copy of a graphic object to a street lap or crossing. Pointer
 * moves record a candidate in FMove, a click turns that candidate into FTarget, and accepting
 * writes the target's numbers into the copy. SetTarget keeps FTarget, FTargetInfo and the
 * connecting segment FAbs in step. SignalDeactivate hands the copy to the callback, so Accept has
 * to run before the deactivation if the copy is to carry the new items.
 */
#include "kernel/layers/streets/layer/OmStnConnect.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/layers/ConnectModeParts.h"
#include "kernel/layers/networks/NetConnectMode.h"
#include "kernel/layers/networks/NetLayers.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/layers/streets/cfg/LayerStnCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"

namespace {

using namespace netnames;

// Gives null while there is no Map, so callers test the result before using it.
IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

// A decimal number of the application data; false when it is none.
bool DecimalItem(const IGrfObject& Obj, const QString& Name, int32_t& Value)
{
    bool ok = false;
    Value = Obj.GetAppData(Name).toInt(&ok, 10);
    // Text such as "12a" fails as a whole and yields 0 rather than 12.
    if (!ok)
        Value = 0;
    return ok;
}

} // namespace

TOmStnConnect::TOmStnConnect(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

std::shared_ptr<ILayerStn> TOmStnConnect::Stn()
{
    return netlayers::StnLayer();
}

bool TOmStnConnect::ReadTarget(const IGrfObject& Target, TStreetLapInfo& Info)
{
    Info = TStreetLapInfo();
    bool ok = true;
    if (Target.GetKind() == PointKind) {
        int32_t crossing = 0;
        // A crossing without a main street belongs to street 0.
        DecimalItem(Target, AdMainStreetNumber, Info.StreetNumber);
        ok = DecimalItem(Target, AdCrossingNumber, crossing);
        // Crossing 17 becomes the pair {0, 17}; the zero in Crossing1 is what marks a crossing.
        Info.StreetLap = TStreetLap{0, crossing};
    } else {
        // Reading stops at the first bad number, so Info may be half filled here; the reset before
        // returning false clears it.
        ok = DecimalItem(Target, AdStreetNumber, Info.StreetNumber) &&
             DecimalItem(Target, AdCrossing1, Info.StreetLap.Crossing1) &&
             DecimalItem(Target, AdCrossing2, Info.StreetLap.Crossing2);
    }
    Info.GID = Target.GetGid();
    if (ok)
        return true;
    LogOnce(QStringLiteral("the object %1 of the street network has numbers that are no numbers and cannot be "
                           "connected to")
                .arg(GrfIdtToStr(Target.GetIdt())));
    Info = TStreetLapInfo();
    return false;
}

void TOmStnConnect::LogOnce(const QString& Text)
{
    // Pointer moves can meet the same damaged object again and again, and the set keeps that to
    // one line. The object's identity in the text keeps messages for different objects apart.
    if (FLogged.contains(Text))
        return;
    FLogged.insert(Text);
    WriteLogLineFmt(mtErr, QStringLiteral("TOmStnConnect: %s"), {Text});
}

void TOmStnConnect::SetGrfObject(const std::shared_ptr<IGrfObject>& Value)
{
    // Accept writes into this duplicate, so the caller's own object is not changed by the mode.
    FObj = Value ? std::dynamic_pointer_cast<IGrfObject>(Value->Duplicate()) : nullptr;
    UpdateAbscissa();
}

void TOmStnConnect::SetTarget(const std::shared_ptr<IGrfObject>& Obj)
{
    TStreetLapInfo info;
    // The numbers go into a local first; the members change only once it is known whether the
    // object is usable.
    if (Obj && ReadTarget(*Obj, info)) {
        FTarget = Obj;
        FTargetInfo = info;
    } else {
        FTarget.reset();
        FTargetInfo = TStreetLapInfo();
    }
    UpdateAbscissa();
}

void TOmStnConnect::UpdateAbscissa()
{
    FAbs = TAbscissa{};
    // The segment needs both ends, so it stays zeroed until object and target are set, in
    // whichever order they arrive.
    if (!FObj || !FTarget)
        return;
    FAbs.P1 = FObj->GetOrigin();
    // Runs from the object's origin to the closest point on the target's contour.
    FAbs.P2 = NearestCoordOnLines(FTarget->BasicContour(), FAbs.P1);
}

void TOmStnConnect::SetStreetLap(const TStreetLap& Value)
{
    // Kept as the reference that CanFinish compares with, even when no object is found for it.
    FoldLap = Value;
    std::shared_ptr<IGrfObject> target;
    if (const std::shared_ptr<ILayerStn> stn = Stn()) {
        // {5, 8} looks up a lap, {0, 8} looks up crossing 8, and {0, 0} leaves the mode without a
        // target.
        if (Value.Crossing1 != 0)
            stn->StreetLapObj(Value, target);
        else if (Value.Crossing2 != 0)
            stn->CrossingObj(Value.Crossing2, target);
    }
    SetTarget(target);
    RedrawModesAndControls();
}

bool TOmStnConnect::CanAccept()
{
    const IMapOMDPtr omd = Omd();
    return omd && omd->ActiveMode() == omStnConnect && (FTarget || FAllowEmpty);
}

void TOmStnConnect::Accept()
{
    // Set before the object test, so CanFinish asks nothing after an accept even when no object is
    // held.
    FOk = true;
    if (!FObj)
        return;
    // Without a target this is all zeros, so accepting an empty connection writes "0" into the
    // four items instead of leaving the old numbers.
    const TStreetLapInfo info = GetLapInfo();
    FObj->SetAppData(AdStreetNumber, QString::number(info.StreetNumber));
    FObj->SetAppData(AdCrossing1, QString::number(info.StreetLap.Crossing1));
    FObj->SetAppData(AdCrossing2, QString::number(info.StreetLap.Crossing2));
    FObj->SetAppData(AdGid, QString::number(info.GID));
}

void TOmStnConnect::Clear()
{
    // FoldLap stays as it was, so clearing a mode that began with a lap counts as a change in
    // CanFinish.
    SetTarget(nullptr);
    RedrawModesAndControls();
}

bool TOmStnConnect::CanFinish()
{
    // Begun with {5, 8} and now at {5, 9} without an accept, the user is asked; back at {5, 8} the
    // mode ends silently.
    if (FOk || GetStreetLap() == FoldLap)
        return true;
    return ShowOptionalQuestion(BreakQuestionKey, BreakQuestionText, true);
}

void TOmStnConnect::SignalDeactivate(bool Finished)
{
    // The callback also runs when the mode finished without an accept; FOk tells it which case it
    // has.
    if (Finished && FCallBack)
        FCallBack(FAction, FOk, FObj);
}

TMapRectF TOmStnConnect::ActiveRect(float Angle)
{
    return connectmode::ObjectsRect({FObj, FTarget}, Angle);
}

void TOmStnConnect::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    // Emptied on every move, otherwise a click over empty ground would still take the last
    // candidate.
    FMove = TStreetLapInfo();
    const std::shared_ptr<ILayerStn> stn = Stn();
    const double tolerance = connectmode::PickDistance(MapWin);
    TStreetLapInfo near;
    // Uses stn unchecked, so each call below must come after the test of stn.
    const auto found = [&](bool Crossing) {
        try {
            return Crossing ? stn->NearCrossing(RP, tolerance, near) : stn->NearStreetLap(RP, tolerance, near);
        } catch (const std::exception& e) {
            // A lap line whose numbers are no numbers: nothing is offered.
            LogOnce(QString::fromUtf8(e.what()));
            near = TStreetLapInfo();
            return false;
        }
    };
    QString name;
    // Crossings are tried first, since a lap close to the same point could otherwise win; laps
    // follow when no crossing is near or its search failed.
    if (stn && FAllowCrossings && found(true)) {
        FMove = near;
        stn->CrossingName(FMove.StreetLap.Crossing2, cncBoth, name);
        SetWindowsCursor(MapCursor(CursorName), false);
        FHint = QStringLiteral("Vybrat uliční křižovatku ") + name;
    } else if (stn && found(false)) {
        FMove = near;
        stn->StreetLapName(FMove.StreetLap, true, name);
        SetWindowsCursor(MapCursor(CursorName), false);
        FHint = QStringLiteral("Vybrat uliční úsek ") + name;
    } else {
        SetWindowsCursor(crCross, false);
        FHint = QStringLiteral("Vybrat uliční úsek ") + (FAllowCrossings ? QStringLiteral("nebo křižovatku") : QString());
    }
}

void TOmStnConnect::AcceptAndFinish()
{
    // CanFinish and SignalDeactivate both read FOk, so the accept must precede the deactivation.
    Accept();
    if (const IMapOMDPtr omd = Omd())
        omd->ModeDeactivate(omStnConnect);
}

void TOmStnConnect::PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin, (void)RP;
    // Ends the mode without accepting, so a changed target is still subject to the question in
    // CanFinish.
    if (Shift) {
        if (const IMapOMDPtr omd = Omd())
            omd->ModeDeactivate(omStnConnect);
        return;
    }
    const std::shared_ptr<ILayerStn> stn = Stn();
    // The click takes the candidate of the last move and does not search at RP.
    if (FMove.Idt.Kind != 0 && stn) {
        SetTarget(stn->GetObject(FMove.Idt));
        connectmode::Beep(btInsertPoint);
        const ILayerStnCfgPtr cfg = std::dynamic_pointer_cast<ILayerStnCfg>(stn->GetCfg());
        // SetTarget may have refused the object, so automatic connection goes ahead only with a
        // target in place.
        if (FTarget && cfg && cfg->GetAutoConnect()) {
            AcceptAndFinish();
            return;
        }
    } else {
        connectmode::Beep(btDeletePoint);
        // Where an empty connection is not allowed, a click beside the network keeps the present
        // target.
        if (FAllowEmpty)
            SetTarget(nullptr);
    }
    RedrawModesAndControls();
}

void TOmStnConnect::PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                           bool Shift)
{
    (void)MapWin, (void)RP;
    if (!Shift)
        AcceptAndFinish();
}

void TOmStnConnect::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    if (!FObj)
        return;
    // Object and target are both set here, so FAbs holds a computed segment.
    if (FTarget) {
        connectmode::PaintLine(MC, FAbs);
        FTarget->Draw(MC, dmSelect);
    }
    // The graphic-file layer's set of edited objects is not offered to the
    // modes; the object stands for it.
    if (FAllowModeObjects)
        FObj->Draw(MC, dmLocated);
}

void RegisterStnConnectModeClass()
{
    RegisterNetConnectMode<TOmStnConnect>(TOmStnConnect::ClassName);
}
