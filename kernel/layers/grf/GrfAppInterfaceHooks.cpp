// The hooks of the application interface whose kernel answers do work: the
// object a creation starts from, the names of objects, the label text, the
// road section of a connection, and the database record of an object that
// an action created or changed.
#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjectFactory.h"

namespace {

// Where the user's creation attributes are kept: the section of a kind is
// this followed by "\" and the kind's name.
const QString CreationAttribsSection = QStringLiteral("GrfCreationAttribs\\Map");

// Null when there is no layer or it does not offer these actions. The pointer does not own the
// layer, so callers use it at once and do not keep it.
ILayerGRFActions* LayerActions()
{
    return dynamic_cast<ILayerGRFActions*>(GrfLayer().get());
}

} // namespace

// Builds the object in layers, later steps overriding earlier ones: the bare object of the kind,
// its table and level, the user's stored attributes, and finally the style of the level. The
// result is null when the kind does not yield a graphic object.
std::shared_ptr<IGrfObject> TGrfAppInterface::ObjectForCreation(TDBAction Action, uint8_t Kind, uint16_t Level)
{
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
    if (!obj)
        return nullptr;
    const ILayerGRFPtr layer = GrfLayer();
    obj->SetLayerType(ltGrf);
    if (layer)
        obj->SetTable(layer->WorkTable());
    obj->SetLevel(Level);
    const ICfgMgrPtr cfgMgr = Map ? Map->GetCfg() : nullptr;
    const IMapCfgStoragePtr storage = cfgMgr ? cfgMgr->GetDyn() : nullptr;
    if (storage) {
        TGrfAttrFamilies all;
        for (const TGrfAttrFamily family :
             {afNone, afStyle, afDisplay, afDescription, afCrossOut, afLabelDisplay, afStyleDisplay})
            all.Include(family);
        obj->LoadAttributes(*storage, CreationAttribsSection + QLatin1Char('\\') + GrfKindNames[Kind], all);
    }
    // Comes after the loading, so that no label set up to this point stays on the new object.
    obj->LabelsClear();
    // A creation from a preset also carries the caption of the last preset used, decoded from its
    // stored form; other actions leave this application data unset.
    if (Action == dbaPresetCreate && storage)
        obj->SetAppData(QStringLiteral("PresetCreation"),
                        DecodeTextToUniStr(storage->ReadString(CreationAttribsSection,
                                                               QStringLiteral("LastPresetCaption"), QString())));
    // Set last so that the style of a known level wins over the one loaded from the user's
    // attributes. For an unknown level the loaded style stays. Without a configuration the style
    // goes to theme 0.
    if (GetLevelExists(Level)) {
        const ILayerGRFCfgPtr cfg = layer ? layer->GetCfg() : nullptr;
        obj->SetStyle(cfg ? cfg->GetActiveStyleTheme() : 0, GetLevel(Level).Style);
    }
    return obj;
}

QString TGrfAppInterface::ObjectName(const std::shared_ptr<IMapObject>& MapObject)
{
    return MapObject ? GrfIdtToStr(MapObject->GetIdt()) : QString();
}

QString TGrfAppInterface::ObjectNameFictive(const TGrfIdt& aIdt)
{
    return GrfIdtToStr(aIdt);
}

void TGrfAppInterface::BeforeLabelPaint(IGrfObject& GrfObj, const TGrfDrawCfg& Cfg, QString& Text)
{
    const TGrfIdt idt = GrfObj.GetIdt();
    switch (Cfg.Obj.LabelMode) {
    case lmObject:
        Text = GrfObj.GetLabelText(Cfg.LabelTheme);
        return;
    case lmObjectName:
        Text = GrfObj.GetObjectName();
        return;
    case lmGrfIdt:
        Text = GrfIdtToStr(idt);
        return;
    case lmGrfIdtObject:
        // Kind 3, level 12, specif 0 and number 45 give "3/12/0/45 .. " before the label text. The
        // text is joined with + and not through arg, so a percent sign in it cannot be taken for a
        // placeholder.
        Text = QStringLiteral("%1/%2/%3/%4 .. ").arg(idt.Kind).arg(idt.Level).arg(idt.Specif).arg(idt.Number) +
               GrfObj.GetLabelText(Cfg.LabelTheme);
        return;
    }
    // Reached by the label modes not handled above, which paint no text.
    Text.clear();
}

bool TGrfAppInterface::BeforeRdnConnect(const std::shared_ptr<IGrfObject>& GrfObj, TRoadLap& Lap)
{
    (void)GrfObj;
    // The kernel has no section of its own to offer: it hands back a default one, clearing what
    // the caller passed in, and lets the connection go on.
    Lap = TRoadLap();
    return true;
}

void TGrfAppInterface::BeforeDatabaseCreation(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj)
{
    if (ILayerGRFActions* layer = LayerActions())
        layer->DatabaseCreation(Action, true, Obj);
}

void TGrfAppInterface::BeforeDatabaseUpdate(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj)
{
    if (ILayerGRFActions* layer = LayerActions())
        layer->DatabaseUpdate(Action, true, Obj);
}

bool TGrfAppInterface::FilterStoredProc(const QString& FieldName, QString& Filter, QString& Text)
{
    (void)FieldName;
    // Both results are emptied before the error is reported, so a caller that ignores the false
    // finds no leftover filter.
    Filter.clear();
    Text.clear();
    MessageError(QStringLiteral("Aplikace neimplementovala funkci FilterStoredProc!"));
    return false;
}
