#include "kernel/layers/lighting/OmLgtConnect.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/layers/ConnectModeParts.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/EditMode.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjPoint.h"

const QString TOMLgtConnect::ClassName = QStringLiteral("TOMLgtConnect");
const QString TOMLgtConnect::BreakQuestionKey =
    QStringLiteral("Tvorba/editace\\Přerušení přesměrování světelného zařízení");
const QString TOMLgtConnect::BreakQuestionText = QStringLiteral("Přerušit přesměrování světelného zařízení?");
const QString TOMLgtConnect::CursorName = QStringLiteral("CUR_CROSSSELECT");
const QString TOMLgtConnect::HintText = QStringLiteral("Připojit k světelnému zařízení");

namespace {

const QString AdInventoryNumber = QStringLiteral("InventoryNumber");

IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

} // namespace

TOMLgtConnect::TOMLgtConnect(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

std::shared_ptr<ILayerLgt> TOMLgtConnect::Lgt()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetLgt() : nullptr;
}

void TOMLgtConnect::SetGrfObject(const std::shared_ptr<IGrfObject>& Value)
{
    FObj = Value ? std::dynamic_pointer_cast<IGrfObject>(Value->Duplicate()) : nullptr;
}

void TOMLgtConnect::Connect(const QString& InventoryNumber)
{
    const std::shared_ptr<ILayerLgt> lgt = InventoryNumber.isEmpty() ? nullptr : Lgt();
    FConObj = lgt ? lgt->GetObject(InventoryNumber) : nullptr;
    FAbs = TAbscissa{};
    if (FObj && FConObj) {
        FAbs.P1 = FObj->GetOrigin();
        FAbs.P2 = FConObj->GetOrigin();
    }
}

QString TOMLgtConnect::GetInventoryNumber() const
{
    return FConObj ? FConObj->GetLabelText(0) : QString();
}

void TOMLgtConnect::SetInventoryNumber(const QString& Value)
{
    FOldId = Value;
    Connect(Value);
    RedrawModesAndControls();
}

bool TOMLgtConnect::CanAccept()
{
    const IMapOMDPtr omd = Omd();
    return omd && omd->ActiveMode() == omLgtConnect && (FAllowEmpty || FConObj);
}

void TOMLgtConnect::Accept()
{
    FOk = true;
    if (FObj)
        FObj->SetAppData(AdInventoryNumber, GetInventoryNumber());
}

void TOMLgtConnect::Clear()
{
    SetInventoryNumber(QString());
}

bool TOMLgtConnect::CanFinish()
{
    if (FOk || GetInventoryNumber() == FOldId)
        return true;
    return ShowOptionalQuestion(BreakQuestionKey, BreakQuestionText, true);
}

void TOMLgtConnect::SignalDeactivate(bool Finished)
{
    if (Finished && FCallBack)
        FCallBack(FAction, FOk, FObj);
}

TMapRectF TOMLgtConnect::ActiveRect(float Angle)
{
    return connectmode::ObjectsRect({FObj, std::shared_ptr<IGrfObject>(FConObj)}, Angle);
}

void TOMLgtConnect::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    FMove.clear();
    if (const std::shared_ptr<ILayerLgt> lgt = Lgt())
        lgt->Locate(RP, 0, FMove, connectmode::PickDistance(MapWin));
    if (!FMove.isEmpty()) {
        SetWindowsCursor(MapCursor(CursorName), false);
        FHint = HintText + u' ' + FMove;
    } else {
        SetWindowsCursor(crCross, false);
        FHint = HintText;
    }
}

void TOMLgtConnect::Finish()
{
    if (const IMapOMDPtr omd = Omd())
        omd->ModeDeactivate(omLgtConnect);
}

void TOMLgtConnect::PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin, (void)RP;
    if (Shift) {
        Finish();
        return;
    }
    if (!FMove.isEmpty()) {
        Connect(FMove);
        connectmode::Beep(btInsertPoint);
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        const auto stn = layers ? layers->GetStn() : nullptr;
        const auto cfg = std::dynamic_pointer_cast<IStnAutoConnectCfg>(stn ? stn->Cfg() : nullptr);
        if (FConObj && cfg && cfg->GetAutoConnect()) {
            Accept();
            Finish();
            return;
        }
    } else {
        connectmode::Beep(btDeletePoint);
        if (FAllowEmpty)
            Connect(QString());
    }
    RedrawModesAndControls();
}

void TOMLgtConnect::PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                           bool Shift)
{
    (void)MapWin, (void)RP;
    if (Shift)
        return;
    Accept();
    Finish();
}

void TOMLgtConnect::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    if (!FObj)
        return;
    if (FConObj) {
        connectmode::PaintLine(MC, FAbs);
        FConObj->Draw(MC, dmSelect);
    }
    if (FCreation) {
        FObj->Draw(MC, dmLocated);
        return;
    }
    // The objects being connected that the application lets be connected.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const auto grf = std::dynamic_pointer_cast<TLayerGRF>(layers ? layers->GetGrf() : nullptr);
    const ISelectFilePtr objects = grf ? grf->ModeObjects() : nullptr;
    if (!objects)
        return;
    const IGrfAppInterfacePtr app = grf->GetApp();
    const QString table = grf->WorkTableName();
    objects->ReadObjects(pmNone, QString(), QString(), [&](const IGrfObjectPtr& Obj) {
        QString refusal;
        if (!Obj || (app && !app->FileAccessAction(table, Obj->GetIdt().Level, dbaLgtConnect, refusal)))
            return;
        Obj->SetLabelDraw(false);
        Obj->Draw(MC, dmLocated);
    });
}

void RegisterLgtConnectModeClass()
{
    RegisterEditModeClass<TOMLgtConnect>(TOMLgtConnect::ClassName);
}
