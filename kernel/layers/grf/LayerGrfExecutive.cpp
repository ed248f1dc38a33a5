/*
 * Turns the records of a graphic file into objects and decides what of them is displayed. LoadSlot
 * takes the object of the record's kind from GetObj and loads the data into it, so a later record
 * of that kind overwrites it unless ReleaseObj emptied the slot in between. LabelShown,
 * ExpiryFilter and BeginVertices answer from the configuration given to SetCfg; without one they
 * yield no label, no filter and no vertex marks.
 */
#include "kernel/layers/grf/LayerGrfExecutive.h"
#include "kernel/layers/ScaleRange.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/layers/LayerReadReport.h"

#include "kernel/objects/ObjectFactory.h"
#include "platform/engine/SqlLiterals.h"

using layerscale::InScaleRange;


const IGrfObjectPtr& TGrfExecutive::GetObj(uint8_t Kind)
{
    // The result is a reference, so the null answer needs storage that outlives the call.
    static const IGrfObjectPtr None;
    if (Kind < 1 || Kind > 9)
        return None;
    // Kind 9 uses index 8. A creation that throws or gives another type leaves the slot null, and
    // the next call tries again.
    IGrfObjectPtr& obj = FObj[Kind - 1];
    if (!obj) {
        try {
            obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
        } catch (const std::exception& e) {
            WriteLogLineFmt(mtErr, QStringLiteral("TGrfExecutive.GetObj(%d): %s"), {int(Kind), LayerExceptionText(e)});
        }
    }
    return obj;
}

bool TGrfExecutive::ReleaseObj(const IGrfObjectPtr& Obj)
{
    // Testing Obj keeps a null argument from matching an empty slot.
    for (IGrfObjectPtr& slot : FObj)
        if (Obj && slot == Obj) {
            slot.reset();
            return true;
        }
    return false;
}

bool TGrfExecutive::LoadSlot(const TGrfFileRec& Data, IGrfObjectPtr& Obj)
{
    const IGrfObjectPtr& slot = GetObj(Data.Idt.Kind);
    if (Obj != slot)
        Obj = slot;
    if (!Obj) {
        AddToDrawingReport(FileTableName() + QStringLiteral(": ") + GrfIdtToStr(Data.Idt) +
                      QStringLiteral(" neznámý druh objektu %1").arg(int(Data.Idt.Kind)));
        return false;
    }
    QString problem;
    // A failed load still returns true: false means only that no object exists for the kind.
    if (!Obj->LoadFromData(Data, problem))
        AddToDrawingReport(FileTableName() + QStringLiteral(": ") + GrfIdtToStr(Data.Idt) + QLatin1Char(' ') + problem);
    return true;
}

bool TGrfExecutive::LabelShown(TTargetID TargetId, int32_t Level)
{
    const TWinID winId = TargetId.WinID;
    const IMapCanvas* canvas = MapCanvas();
    static const IMapProjectionPtr None;
    const IMapProjectionPtr& projection = canvas ? canvas->Projection() : None;
    const TLabelAsked asked{Level, winId, canvas, projection ? projection->Scale() : 0};
    if (FLabelKnown && FLabelAsked == asked)
        return FLabelShown;
    // Without a canvas the scale is not tested; a canvas without a projection hides the label.
    if (!FCfg || !FCfg->GetLabelDraw(winId) || !FCfg->GetLevelCfg(Level, winId, lcLabelDraw))
        FLabelShown = false;
    else
        FLabelShown = !canvas || (projection && InScaleRange(FCfg->GetLabelScaleRange(), asked.Scale));
    FLabelKnown = true;
    FLabelAsked = asked;
    return FLabelShown;
}

QString TGrfExecutive::ExpiryFilter() const
{
    if (!FCfg || FCfg->GetAcceptExpiried())
        return QString();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // The local clock stands in when the service is absent.
    return QStringLiteral("ExpireTime > ") + DateTimeToSqlStr(asc ? asc->ServerTime() : Now());
}

void TGrfExecutive::BeginVertices(IMapCanvasWindow* Window, IMapCanvas& MapCanvas, TWinID WinID, double Scale) const
{
    if (!Window || !FCfg || !FCfg->GetVerticesDraw(WinID))
        return;
    const TGrfVerticesCfgRec vertices = FCfg->GetVertices();
    if (!InScaleRange(vertices.ScaleRange, Scale))
        return;
    const TGrfDrawCfg& drawCfg = DrawCfg();
    const TPalette palette = drawCfg.Palette ? drawCfg.Palette->GetPalette() : TPalette();
    Window->VerticesBegin(vertices.Symbol, vertices.Size,
                          PaletteIndexToColor(MapCanvas, palette, vertices.Color, vertices.Opacity));
}
