/*
 * Supplies the address-specific parts of the point connect mode: keys are 32-bit address numbers
 * with 0 for none, and points come from the address layer. The layer is fetched through Map at the
 * time of use and may be missing, in which case nothing is found under the pointer and PointOf
 * gives null. SetCreation has to come before SetGrfObject, because the latter decides by FCreation
 * whether to collect the run's other objects into FEdited. PaintEditedObjects then only draws that
 * list.
 */
#include "kernel/layers/address/OmAdrConnect.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/layers/ConnectModeParts.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/layers/grf/LayerGrfPending.h"
#include "kernel/modes/EditMode.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjPoint.h"

namespace {

const TPointConnectTexts& Texts()
{
    // A local static is built on the first call, and the returned reference stays valid
    // afterwards.
    static const TPointConnectTexts t{omAdrConnect, QStringLiteral("AddressId"), TOMAdrConnect::BreakQuestionKey,
                                      TOMAdrConnect::BreakQuestionText};
    return t;
}

// A refusal of the application (mark-up): in the open progress list, else
// in a box.
void ReportRefusal(const QString& Text)
{
    if (ProgressDepth() > 0)
        ProgressWarning(Text);
    else
        grfedit::ShowWarning(Text);
}

} // namespace

TOMAdrConnect::TOMAdrConnect(TOperatingModeType ModeType, TDBAction Action)
    : TPointConnectMode(ModeType, Action, Texts())
{
}

std::shared_ptr<ILayerAdr> TOMAdrConnect::Adr()
{
    return AdrLayerOf(Map ? Map->GetLayers() : nullptr);
}

void TOMAdrConnect::SetCreation(bool Value)
{
    // Turning creation on drops objects already taken; turning it off does not fetch them, so only
    // a later SetGrfObject fills the list.
    FCreation = Value;
    if (FCreation)
        FEdited.clear();
}

void TOMAdrConnect::SetGrfObject(const std::shared_ptr<IGrfObject>& Value)
{
    FObj = Value ? std::dynamic_pointer_cast<IGrfObject>(Value->Duplicate()) : nullptr;
    UpdateAbscissa();
    // The old list goes before the new one is taken; otherwise a second call would append to the
    // objects of the first.
    FEdited.clear();
    if (FObj && !FCreation)
        TakeEditedObjects();
}

void TOMAdrConnect::TakeEditedObjects()
{
    // Refusal texts are gathered during the walk and shown after it, so no message box opens while
    // the layer's objects are being visited. An object refused without a text is left out
    // silently.
    QStringList refusals;
    connectmode::EachModeObject(dbaAdrConnect, [&](const IGrfObjectPtr& Obj, bool Allowed, const QString& Refusal) {
        if (Allowed) {
            Obj->SetLabelDraw(false);
            FEdited.append(Obj);
        } else if (!Refusal.isEmpty()) {
            refusals.append(Refusal);
        }
    });
    for (const QString& text : refusals)
        ReportRefusal(text);
}

std::shared_ptr<IObjPoint> TOMAdrConnect::PointOf(const int32_t& AddressId) const
{
    const std::shared_ptr<ILayerAdr> adr = Adr();
    return adr ? adr->GetAddressObject(AddressId) : nullptr;
}

void TOMAdrConnect::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    // Starts from 0 so that a move away from an address does not keep the previous one.
    FMove = 0;
    const std::shared_ptr<ILayerAdr> adr = Adr();
    int32_t found = 0;
    if (adr && adr->Locate(RP, connectmode::PickDistance(MapWin), found))
        FMove = found;
    // FMove is nonzero only if adr was not null above, which is why adr can be used here and in
    // the hint without another test.
    const std::shared_ptr<IObjPoint> point = FMove != 0 ? adr->GetAddressObject(FMove) : nullptr;
    if (point) {
        SetWindowsCursor(MapCursor(CursorName), false);
        FHint = HintText + adr->ObjectName(*point);
    } else {
        SetWindowsCursor(crCross, false);
        FHint = HintText;
    }
}

void TOMAdrConnect::PaintEditedObjects(IMapCanvas& MC)
{
    for (const std::shared_ptr<IGrfObject>& obj : FEdited)
        obj->Draw(MC, dmLocated);
}

void RegisterAdrConnectModeClass()
{
    RegisterEditModeClass<TOMAdrConnect>(TOMAdrConnect::ClassName);
}
