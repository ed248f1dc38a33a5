/*
 * Supplies the lighting side of a point-connecting mode whose general course lies in the base
 * template: finding a device by inventory number, reading the number back from the connected
 * device, and showing which device is under the pointer. The lighting layer is fetched through the
 * map at each use and never kept, so these steps cope with a layer that is absent.
 */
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

namespace {

const TPointConnectTexts& Texts()
{
    // Built at the first call and kept until the program ends, so the reference handed to the base
    // class stays valid for every mode object.
    static const TPointConnectTexts t{omLgtConnect, QStringLiteral("InventoryNumber"),
                                      TOMLgtConnect::BreakQuestionKey, TOMLgtConnect::BreakQuestionText};
    return t;
}

} // namespace

TOMLgtConnect::TOMLgtConnect(TOperatingModeType ModeType, TDBAction Action)
    : TPointConnectMode(ModeType, Action, Texts())
{
}

std::shared_ptr<ILayerLgt> TOMLgtConnect::Lgt()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetLgt() : nullptr;
}

void TOMLgtConnect::SetGrfObject(const std::shared_ptr<IGrfObject>& Value)
{
    // Working on the duplicate leaves the caller's object untouched. FObj becomes null for a null
    // Value, and also if the duplicate does not offer IGrfObject.
    FObj = Value ? std::dynamic_pointer_cast<IGrfObject>(Value->Duplicate()) : nullptr;
}

std::shared_ptr<IObjPoint> TOMLgtConnect::PointOf(const QString& InventoryNumber) const
{
    const std::shared_ptr<ILayerLgt> lgt = Lgt();
    return lgt ? lgt->GetObject(InventoryNumber) : nullptr;
}

QString TOMLgtConnect::ConnectedKey() const
{
    return FConObj ? FConObj->GetLabelText(0) : QString();
}

void TOMLgtConnect::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    // Cleared before the search, so a missing layer or an unsuccessful Locate cannot leave the
    // number of a device the pointer has already left.
    FMove.clear();
    if (const std::shared_ptr<ILayerLgt> lgt = Lgt())
        lgt->Locate(RP, 0, FMove, connectmode::PickDistance(MapWin));
    // FMove decides both the cursor and the hint: with "L15" near, the hint is HintText, a space
    // and "L15"; with nothing near it is HintText alone.
    if (!FMove.isEmpty()) {
        SetWindowsCursor(MapCursor(CursorName), false);
        FHint = HintText + u' ' + FMove;
    } else {
        SetWindowsCursor(crCross, false);
        FHint = HintText;
    }
}

void TOMLgtConnect::PaintEditedObjects(IMapCanvas& MC)
{
    connectmode::EachModeObject(dbaLgtConnect, [&MC](const IGrfObjectPtr& Obj, bool Allowed, const QString&) {
        if (!Allowed)
            return;
        // Labels are switched off before drawing, so the highlight covers just the object's own
        // graphics.
        Obj->SetLabelDraw(false);
        Obj->Draw(MC, dmLocated);
    });
}

void RegisterLgtConnectModeClass()
{
    RegisterEditModeClass<TOMLgtConnect>(TOMLgtConnect::ClassName);
}
