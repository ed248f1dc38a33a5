/*
 * Ties the graphic selection mode to a checkable action and registers the module and the dialogs
 * by class name. RegisterAttributesClasses stores creators; the one for TGrfSelectActions later
 * adds the module to the map GUI. From then on Activate places the action in the menu, and
 * UpdateActions derives its state from the mode dispatcher and starts a resting mode when none is
 * active. The module keeps no mode state of its own, so each update asks the dispatcher again.
 */
#include "kernel/attributes/GrfSelectActions.h"
#include "kernel/attributes/BrwSql.h"
#include "kernel/attributes/SqlWizard.h"

#include "kernel/attributes/GrfAttributesDlg.h"
#include "kernel/attributes/SelectBasic.h"
#include "kernel/attributes/SelectByGrfAttr.h"
#include "kernel/attributes/SelectBySize.h"
#include "kernel/attributes/SelectByDocuments.h"
#include "kernel/attributes/SelectByPlot.h"
#include "kernel/attributes/SelectGraphic.h"
#include "kernel/attributes/SelectInternalDb.h"
#include "kernel/attributes/SelectLoad.h"
#include "kernel/attributes/TbActiveDrawMask.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"

#include <QAction>

namespace {

bool ActiveFileExists()
{
    const ILayerGRFPtr layer = GrfLayer();
    return layer && layer->IsActiveFile();
}

} // namespace

// UpdateActions intersects this set with the running modes; a single common mode is enough to
// disable the action.
const TOperatingModeTypes TGrfSelectActions::BlockingModes{
    omEditPoint,  omEditLine,    omEditArea,   omEditText,     omEditArc,       omEditEllipse,     omEditDimension,
    omEditPicture, omEditGroup,  omEquidistantLine, omIntersection, omInterpolation, omDropper,     omPrint,
    omCutOut,     omGrfTran,     omGrfAlign,   omStnConnect,   omAdrConnect,    omRdnConnect,      omLgtConnect,
    omGrfLabel,   omCreateByStn, omConnect,    omJumper,       omContent,       omMonitoring,      omQxuLap,
    omCollision,  omSelectArea,  omDbUpdate};

const TOperatingModeTypes TGrfSelectActions::ViewModes{omZoom,        omMoveView, omRotateView,     omScaleView,
                                                       omSkewView,    omMeasureDistance, omIdent, omGeodetic,
                                                       omVideo,       omStreetView};

TGrfSelectActions::TGrfSelectActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(QStringLiteral("GrfSelectActions"));
    A_GrfSelectMode = AddAction(QStringLiteral("A_GrfSelectMode"), QStringLiteral("Výběr grafických objektů"));
    A_GrfSelectMode->setToolTip(QStringLiteral("Výběr grafických objektů"));
    A_GrfSelectMode->setStatusTip(QStringLiteral("Výběr grafických objektů"));
    A_GrfSelectMode->setProperty("Category", QStringLiteral("Režimy\\Výběr"));
    // Qt flips the check mark by itself on a click. UpdateActions sets it again from the running
    // modes, so the mark does not stay on when the switch was refused.
    A_GrfSelectMode->setCheckable(true);
    SetActionImage(A_GrfSelectMode, Image);
    connect(A_GrfSelectMode, &QAction::triggered, this, [this] { A_GrfSelectModeExecute(); });
}

void TGrfSelectActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    if (const IMapMenuItemPtr modes = menu ? menu->GetItem(QStringLiteral("OperatingModesMnu")) : nullptr)
        modes->Add(mikItem, QStringLiteral("GrfSelectMode"), 0)->SetAction(A_GrfSelectMode);
}

void TGrfSelectActions::UpdateActions()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    // Without a dispatcher the set is empty and selectable below is false, so the action is
    // unchecked and disabled.
    const TOperatingModeTypes running = omd ? omd->RunningModes() : TOperatingModeTypes();
    const bool process = IsAppState(asProcess);
    const bool file = ActiveFileExists();
    // Until a module registers the graphic selection, the map rests in
    // identification: asking for a mode nobody registered is an error the
    // user would see at every idle.
    const bool selectable = omd && omd->IsModeRegistered(omGrfSelect);
    A_GrfSelectMode->setChecked(running.Contains(omGrfSelect));
    // With only omZoom running the intersection is empty and the action can be enabled; with
    // omZoom and omPrint it contains omPrint and the action is disabled.
    A_GrfSelectMode->setEnabled(!process && file && selectable && (running * BlockingModes).IsEmpty());
    // The resting mode: the map is never left without a mode. A dispatcher
    // without identification (the definition editor's) rests in none.
    const IProcessControlMgrPtr processes = Map ? Map->GetProcessControl() : nullptr;
    const TOperatingModeType resting = file && selectable ? omGrfSelect : omIdent;
    // Acts only while the active mode is omNone, so repeated updates leave a started mode alone. A
    // running process also holds it back.
    if (omd && omd->ActiveMode() == omNone && !(processes && processes->GetRunning()) &&
        omd->IsModeRegistered(resting))
        omd->ModeActivate(resting, dbaNone);
}

void TGrfSelectActions::A_GrfSelectModeExecute()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd)
        return;
    // The order matters: the view modes end first, and if that fails the && stops before the
    // selection mode is started. The active mode is read after they have ended, since the
    // selection mode may then be on top again.
    if (omd->ModesDeactivate(ViewModes) && omd->ActiveMode() != omGrfSelect)
        omd->ModeActivate(omGrfSelect, dbaNone);
}

void RegisterAttributesClasses()
{
    RegisterClassCreator(QStringLiteral("TGrfSelectActions"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        // False tells the caller that no module could be provided, as there is no GUI to hold it.
        if (!gui)
            return false;
        // One module however often the layer is activated.
        if (!gui->FindActionModule(QStringLiteral("GrfSelectActions")))
            gui->RegisterActionModule<TGrfSelectActions>();
        return true;
    });
    // The dialog opens when the class is requested by name; registering it only stores the lambda.
    RegisterClassCreator(QStringLiteral("TSelectBasicDlg"), [](QVariantMap&) { return TSelectBasicDlg::Execute(); });
    RegisterGrfAttributesDialogs();
    TSelectLoadDlg::Register();
    TSelectBySizeDlg::Register();
    TSelectGraphicDlg::Register();
    TSelectByPlotDlg::Register();
    TSelectByDocuments::Register();
    TSelectByDocLinks::Register();
    TSelectInternalDbDlg::Register();
    TfrmSelectByGrfAttr::Register();
    TTbActiveDrawMask::Register();
    TbrwSql::Register();
    TfrmSqlWizard::Register();
}
