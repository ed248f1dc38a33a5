#include "kernel/modes/EditToolBars.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/forms/MapGUITool.h"
#include "kernel/layers/LayerGrfCfg.h"

#include <QAction>
#include <QKeyEvent>

namespace {

std::shared_ptr<ILayerGrfCfg> LayerCfg()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf ? std::dynamic_pointer_cast<ILayerGrfCfg>(grf->Cfg()) : nullptr;
}

// The image of the first drawing (deoBasic); the others follow it.
constexpr int FirstDrawImage = 639;

} // namespace

TOperatingModeTypes TranBreakableModes()
{
    TOperatingModeTypes modes;
    for (const TOperatingModeType mode : {omGrfSelect, omZoom, omMoveView, omRotateView, omScaleView, omSkewView,
                                          omMeasureDistance, omIdent, omGeodetic, omPrint, omCutOut})
        modes.Include(mode);
    return modes;
}

void NextDrawEditedObject()
{
    const std::shared_ptr<ILayerGrfCfg> cfg = LayerCfg();
    if (!cfg)
        return;
    cfg->SetDrawEditedObject(NextDrawObjectMode(cfg->GetDrawEditedObject()));
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    if (const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr)
        for (int id = 0; id < WinIDCount; ++id)
            if (const IMapWindowPtr window = windows->GetWindow(TWinID(id)))
                window->RedrawModes();
}

void ShowDrawEditedObject(QAction* Item)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = LayerCfg();
    const TDrawEditedObject look = cfg ? cfg->GetDrawEditedObject() : deoBasic;
    TMapGUITool::SetItemImage(Item, FirstDrawImage + int(look));
    Item->setToolTip(DrawEditedObjectNames[look]);
    Item->setStatusTip(DrawEditedObjectNames[look]);
}

