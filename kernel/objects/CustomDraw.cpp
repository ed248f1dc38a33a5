/*
 * Gives the drawing of user definitions its helpers: the lookup of a definition, the callback that
 * draws each placed object, and a bracket around a custom drawing on a window canvas.
 */
#include "kernel/base/MapInterface.h"
#include "kernel/objects/CustomPatterns.h"

INVObjectPtr FindUserDefinition(TLayerType Layer, const TIdaFullName& Table, uint8_t Kind, int32_t Number)
{
    if (Table.DatabaseName.isEmpty() || Table.TableName.isEmpty() || Number == 0 || !Map)
        return nullptr;
    const IGRFCachePtr Cache = Map->GetGRFCache();
    return Cache ? Cache->CreateDefinition(Layer, Table, Kind, 0, Number, false) : nullptr;
}

TCustomCallback DefinitionObjectPainter(IMapCanvas& MC, const TGrfDrawCfg& DC, TDrawMode Mode, TLayerType Layer,
                                        const TOwnAttribs& OwnAttribs)
{
    const IProcessControlMgrPtr Process = Map ? Map->GetProcessControl() : nullptr;
    // MC and DC are held by reference and must outlive the callback; the process manager is held
    // as a pointer copy.
    return [&MC, &DC, Mode, Layer, OwnAttribs, Process](const IGrfObjectPtr& Obj, bool& Abort) {
        Obj->SetLayerType(Layer);
        Obj->SetOwnAttribs(OwnAttribs);
        Obj->Draw(MC, DC, Mode);
        if (Process) {
            Process->Increment(0);
            Abort = Process->Aborted();
        }
    };
}

TCustomBracket::TCustomBracket(IMapCanvas& MC, uint8_t Kind) : FWindow(dynamic_cast<IMapCanvasWindow*>(&MC))
{
    // FWindow is null for any other canvas, and both ends then do nothing.
    if (FWindow)
        FWindow->CustomBegin(Kind);
}

TCustomBracket::~TCustomBracket()
{
    if (FWindow)
        FWindow->CustomEnd();
}
