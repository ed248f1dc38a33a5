/*
 * Serves the tool bars of the edit modes: queries the dispatcher for the active or running mode,
 * cycles and displays how edited objects are drawn, and ties bar items to the kernel's mode
 * commands. The drawing choice is kept in the graphic-file layer's configuration, so a tool bar
 * and a mode's painting read the same setting. TModeCommandItems forwards clicks through the
 * pointers that Bind stores, and Enable reads those same pointers.
 */
#include "kernel/modes/EditToolBars.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/MapGUITool.h"
#include "kernel/forms/MapToolBar.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/LayerGrfCfg.h"

#include <QAction>
#include <QKeyEvent>

namespace {

// Null both without the layer and when its configuration is of another type, so callers need one
// check only.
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
    // The new drawing is stored before the windows are repainted, because the overlays may read it
    // while painting.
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
    // The images follow the enum's order: a look with the value 1 takes image 640.
    TMapGUITool::SetItemImage(Item, FirstDrawImage + int(look));
    Item->setToolTip(DrawEditedObjectNames[look]);
    Item->setStatusTip(DrawEditedObjectNames[look]);
}


bool ModeOnTop(TOperatingModeType Mode)
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd && omd->ActiveMode() == Mode;
}

std::shared_ptr<IOperatingMode> RunningModeOf(TOperatingModeType Mode)
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? omd->GetRunningMode(Mode) : nullptr;
}

void SetItemHint(QAction* Item, const QString& Hint)
{
    Item->setToolTip(Hint);
    Item->setStatusTip(Hint);
}

void RegisterModeToolBarClass(const QString& ClassName, const QMetaObject& Class,
                              const std::function<void(TMapGUI&)>& Register)
{
    // Class is captured by reference and must outlive the registration, as a static meta object
    // does; Register is copied.
    RegisterClassCreator(ClassName, [&Class, Register](QVariantMap&) {
        auto* gui = dynamic_cast<TMapGUI*>(Map ? Map->GetGUI().get() : nullptr);
        if (!gui)
            return false;
        // A repeated call finds the bar and still reports success.
        if (!gui->FindToolBar(Class))
            Register(*gui);
        return true;
    });
}

void TModeCommandItems::Connect(QObject* Bar, QAction* ClearItem, QAction* AcceptItem, QAction* CancelItem)
{
    FItems = {ClearItem, AcceptItem, CancelItem};
    // The index is captured by value and FBound is read at the click, so Connect may run before
    // Bind. The connection ends with Bar, but the lambda holds this, which must live as long as
    // Bar.
    for (size_t k = 0; k < FItems.size(); ++k)
        if (FItems[k])
            QObject::connect(FItems[k], &QAction::triggered, Bar, [this, k] {
                if (FBound[k])
                    FBound[k]->trigger();
            });
}

void TModeCommandItems::Bind()
{
    const std::array<QString, 3> names = {QStringLiteral("A_ClearMode"), QStringLiteral("A_AcceptMode"),
                                          QStringLiteral("A_CancelMode")};
    for (size_t k = 0; k < FItems.size(); ++k) {
        // The QPointer turns null when the command is destroyed, which is why each use tests it.
        FBound[k] = TMapToolBar::AppAction(names[k]);
        if (FItems[k] && FBound[k])
            FItems[k]->setIcon(FBound[k]->icon());
    }
}

void TModeCommandItems::Enable(bool Active)
{
    // An item without a bound command follows Active alone; with one, both must be true.
    for (size_t k = 0; k < FItems.size(); ++k)
        if (FItems[k])
            FItems[k]->setEnabled(Active && (!FBound[k] || FBound[k]->isEnabled()));
}
