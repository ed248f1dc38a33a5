/*
 * Hit-tests the map for the attribute dropper and passes the found object on to the graphic-file
 * layer. FindDropperObject answers with the kind of object and leaves a hint in FHint; the base
 * class turns that answer into a cursor or the start of a gesture. The picked attributes
 * themselves are not held here. Layers are looked up afresh when needed, so the mode keeps no
 * pointer to them between events.
 */
#include "kernel/modes/OmDropper.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/layers/grf/LayerGrfTranModes.h"
#include "kernel/modes/EditMode.h"
#include "kernel/objects/ObjLevelsIntf.h"

namespace {

// Republishes App from TOMEdit, so that code outside that class's descendants can call it, and
// without an instance.
class TDropperServices : public TOMEdit
{
public:
    using TOMEdit::App;
};

const QString PlainHint = QString::fromUtf8("Vybrat objekt pro naplnění (shift/pravé tl. přenesení) atributů");

// Null when there is no layer or it is of another class, so callers test it. The raw pointer does
// not own the layer: use it within the call and do not store it.
TLayerGRF* GrfFileLayer()
{
    return dynamic_cast<TLayerGRF*>(GrfLayer().get());
}

std::shared_ptr<ILayerComm> LayerOf(TLayerType Type)
{
    const auto layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetLayer(Type) : nullptr;
}

bool Names(const TSnapInfo& Info)
{
    return Info.Layer != ltNone && !Info.TableName.isEmpty();
}

} // namespace

TOmDropper::TOmDropper(TOperatingModeType ModeType, TDBAction Action) : TOmDropperBase(ModeType, Action) {}

void TOmDropper::SignalActivate(bool Started)
{
    TOmDropperBase::SignalActivate(Started);
    if (Started)
        RedrawAllSelect();
}

void TOmDropper::SignalDeactivate(bool Finished)
{
    TOmDropperBase::SignalDeactivate(Finished);
    if (Finished)
        RedrawAllSelect();
}

TOmDropperBase::TFound TOmDropper::FindDropperObject(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                                     bool Shift, TSnapInfo& Info)
{
    FHint.clear();
    if (MapWin) {
        const TWinID win = MapWin->GetWinID();
        if (Shift) {
            Info = ObjectAt(MapWin, RP, true);
            TLayerGRF* layer = GrfFileLayer();
            if (Names(Info) && layer && layer->IsIdent(win, Info)) {
                const IGrfAppInterfacePtr app = TDropperServices::App();
                const TGrfAppLevelRec level = app ? app->GetLevel(Info.Idt.Level) : TGrfAppLevelRec();
                if (level.PermitActions.Contains(dbaDropper)) {
                    FHint = QString::fromUtf8("Přenést atributy do ") + layer->ObjectName(Info.TableName, Info.Idt);
                    return dfTarget;
                }
                // The object was found but its level refuses the dropper. The hint names the
                // level, and Info stays filled although the answer is dfNothing, so callers must
                // go by the answer.
                const IObjLevelsPtr levels = layer->ActiveLevelObj();
                FHint = QString::fromUtf8("Nelze přenést atributy do vrstvy ") +
                        (levels ? levels->GetLevelLongName(Info.Idt.Level, QStringLiteral("???"), false,
                                                           QStringLiteral("\\"))
                                : QStringLiteral("???"));
                return dfNothing;
            }
        } else {
            Info = ObjectAt(MapWin, RP, false);
            const std::shared_ptr<ILayerComm> layer = Names(Info) ? LayerOf(Info.Layer) : nullptr;
            if (layer && layer->IsIdent(win, Info)) {
                FHint = QString::fromUtf8("Naplnit atributy z ") + layer->ObjectName(Info.TableName, Info.Idt);
                return dfSource;
            }
        }
    }
    // Reached without a window or a usable object. Info is reset because ObjectAt may have left a
    // result in it that failed the tests above.
    Info = TSnapInfo();
    FHint = PlainHint;
    return dfNothing;
}

void TOmDropper::DropperPick(const TSnapInfo& Info)
{
    if (TLayerGRF* layer = GrfFileLayer())
        layer->DropperDrop(Info);
}

void TOmDropper::DropperFill(const TSnapInfo& Info)
{
    if (TLayerGRF* layer = GrfFileLayer())
        layer->DropperFill(Info);
}

void RegisterDropperModeClass()
{
    RegisterEditModeClass<TOmDropper>(QStringLiteral("TOmDropper"));
}
