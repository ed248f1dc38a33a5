/*
 * Builds a tool bar that starts the omCreateByStn mode and edits three of its settings: two
 * switches and a separation type. The settings live in the mode; when it becomes active they are
 * copied into the controls, and a user's change is written straight back to the running mode.
 * FUpdating keeps the code's own changes to the combo box from being taken for the user's. What is
 * enabled or visible is worked out afresh in UpdateControls from the running modes, the graphic
 * work file and the application interface.
 */
#include "kernel/modes/TbCreateByStn.h"

#include "kernel/base/DbActionTable.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"
#include "kernel/gui/MainFrame.h"
#include "kernel/modes/OmCreateByStn.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>

namespace {

QString u(const char* Text) { return QString::fromUtf8(Text); }

IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }

// The modes during which the bar stays unusable.
const TOperatingModeTypes& BlockingModes()
{
    static const TOperatingModeTypes modes{
        omEditPoint,     omEditLine,    omEditArea,  omEditText,        omEditArc,      omEditEllipse,
        omEditDimension, omEditPicture, omEditGroup, omEquidistantLine, omIntersection, omInterpolation,
        omPrint,         omCutOut,      omGrfTran,   omGrfAlign,        omStnConnect,   omAdrConnect,
        omRdnConnect,    omLgtConnect,  omGrfLabel,  omConnect,         omJumper,       omContent,
        omMonitoring,    omQxuLap,      omCollision, omSelectArea,      omDbUpdate};
    return modes;
}

} // namespace

TTbCreateByStn::TTbCreateByStn(QWidget* Owner) : TMapToolBar(Owner)
{
    actStreetAtOnce =
        NewItem(this, "actStreetAtOnce", u("Celá komunikace najednou"), u("Celá komunikace najednou"), -1);
    actStreetAtOnce->setCheckable(true);
    actInversionStreetLaps =
        NewItem(this, "actInversionStreetLaps", u("Inverze úseků komunikace"), u("Inverze úseků komunikace"), -1);
    actInversionStreetLaps->setCheckable(true);
    mniCreateByStn =
        NewItem(this, "mniCreateByStn", u("Tvorba podle uliční sítě"), u("Tvorba podle uliční sítě"), Image);
    // FBound is tested when the item is triggered, not here, because Activate sets it only later.
    connect(mniCreateByStn, &QAction::triggered, this, [this] {
        if (FBound)
            FBound->trigger();
    });
    connect(actStreetAtOnce, &QAction::triggered, this, [this] { actStreetAtOnceExecute(); });
    connect(actInversionStreetLaps, &QAction::triggered, this, [this] { actInversionStreetLapsExecute(); });

    QToolBar* bar = ToolBar();
    bar->addAction(mniCreateByStn);
    bar->addAction(actStreetAtOnce);
    bar->addAction(actInversionStreetLaps);
    bar->addSeparator();
    lbiSeparationType = new QLabel(u("Rozdělovat na hranici"), bar);
    lbiSeparationType->setObjectName(QStringLiteral("lbiSeparationType"));
    // The action returned by addWidget is kept because a widget placed in a QToolBar is shown and
    // hidden through that action, as UpdateControls does.
    lbiSeparationTypeItem = bar->addWidget(lbiSeparationType);
    bar->addSeparator();
    cbiSeparationType = new QComboBox(bar);
    cbiSeparationType->setObjectName(QStringLiteral("cbiSeparationType"));
    cbiSeparationTypeItem = bar->addWidget(cbiSeparationType);
    // Clearing, filling and setting the index all emit this signal as well, hence the guard.
    connect(cbiSeparationType, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (!FUpdating)
            cbiSeparationTypeChange(Index);
    });
    FillSeparationTypes();
}

void TTbCreateByStn::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(u("Grafická tvorba podle uliční sítě"));
    SetCurrentDock(int(dkpBottom));
    SetDockPlaces(int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    FDockPos = 1;
    FDockRow = 0;
    ImageIndex = Image;
    DefaultVisible = false;
    DependentModes = TOperatingModeTypes{omCreateByStn};
    SetShrinkable(true);
}

void TTbCreateByStn::FillSeparationTypes()
{
    // Without a map or layers only "Nerozdělovat" is offered. The position of an item depends on
    // which layers exist: with GetDst and GetSec but no GetCad, stSector sits at index 2, so the
    // type must be read from the item's data and never from its index.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    FUpdating = true;
    cbiSeparationType->clear();
    // Each item's data is the number of its separation type.
    cbiSeparationType->addItem(u("Nerozdělovat"), int(stNone));
    if (layers && layers->GetDst())
        cbiSeparationType->addItem(u("Městské části"), int(stDistrict));
    if (layers && layers->GetCad())
        cbiSeparationType->addItem(u("Katastru"), int(stCadaster));
    if (layers && layers->GetSec())
        cbiSeparationType->addItem(u("Oblasti vlivu"), int(stSector));
    cbiSeparationType->setCurrentIndex(0);
    FUpdating = false;
}

void TTbCreateByStn::Activate()
{
    TMapToolBar::Activate();
    FBound = BindAppAction(mniCreateByStn, DbActionName(dbaCreateByStn), u("Tvorba podle uliční sítě"),
                           u("Tvorba podle uliční sítě"));
    // The list is built again here because the layers may differ from those present at
    // construction.
    FillSeparationTypes();
}

IOmCreateByStn* TTbCreateByStn::Running()
{
    const IMapOMDPtr omd = Omd();
    const IOperatingModePtr mode = omd ? omd->GetRunningMode(omCreateByStn) : nullptr;
    // Gives null when the mode is not running or lacks the interface. The pointer does not own the
    // mode, so callers use it at once and do not store it.
    return dynamic_cast<IOmCreateByStn*>(mode.get());
}

void TTbCreateByStn::ActivateDependentMode()
{
    TMapToolBar::ActivateDependentMode();
    IOmCreateByStn* mode = Running();
    if (!mode)
        return;
    // setChecked emits toggled but not triggered, so the two Execute handlers do not run and
    // nothing is written back to the mode.
    actStreetAtOnce->setChecked(mode->GetStreetAtOnce());
    actInversionStreetLaps->setChecked(mode->GetInversionStreetLaps());
    // findData gives -1 when the mode's type is not among the items; the selection then stays as
    // it is and the mode is adjusted below.
    const int index = cbiSeparationType->findData(int(mode->GetSeparationType()));
    FUpdating = true;
    if (index >= 0)
        cbiSeparationType->setCurrentIndex(index);
    FUpdating = false;
    // A configured type whose layer is missing gives way to the item shown.
    if (index < 0)
        mode->SetSeparationType(TSeparationType(cbiSeparationType->currentData().toInt()));
}

bool TTbCreateByStn::Usable()
{
    const IMapOMDPtr omd = Omd();
    const ILayerGRFPtr grf = GrfLayer();
    if (!HasActiveMapWindow() || IsAppState(asProcess) || !omd || !grf)
        return false;
    const TOperatingModeTypes running = omd->RunningModes();
    // Walks the mode numbers from 0 up to and including omDbUpdate, and one blocking mode that is
    // running is enough to refuse. A mode added to BlockingModes with a higher number would not be
    // noticed unless this bound is raised too.
    for (int m = 0; m <= int(omDbUpdate); ++m)
        if (BlockingModes().Contains(TOperatingModeType(m)) && running.Contains(TOperatingModeType(m)))
            return false;
    return grf->IsWorkFile() && grf->WorkFileIsActive();
}

void TTbCreateByStn::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const IMapOMDPtr omd = Omd();
    const ILayerGRFPtr grf = GrfLayer();
    const IGrfFileCfgPtr fileCfg = grf ? grf->WorkFileCfg() : nullptr;
    const bool usable = Usable();
    // It is not enough that the mode is running: it must be the active one, and the work file's
    // active kind must be 2.
    const bool lines = usable && omd && omd->ActiveMode() == omCreateByStn && fileCfg && fileCfg->GetActiveKind() == 2;
    actStreetAtOnce->setEnabled(lines);
    cbiSeparationType->setEnabled(lines);
    // The inversion also needs the first switch checked, which is why toggling that switch ends
    // with another UpdateControls.
    actInversionStreetLaps->setEnabled(lines && actStreetAtOnce->isChecked());
    // Follows the bound application action alone, so the start item can be enabled while the
    // settings are not.
    mniCreateByStn->setEnabled(FBound && FBound->isEnabled());
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    // The choice is shown only if there is something to choose: at least one type besides
    // "Nerozdělovat", at least two objects reported by the application, and no separation of its
    // own in use. With no such layers the count is 1 and both items are hidden. Visibility does
    // not depend on the active mode, so the box can be visible but disabled.
    const bool separation =
        cbiSeparationType->count() >= 2 && app && app->GetObjectCountForCBS() >= 2 && !app->GetUseAppSeparationForCBS();
    lbiSeparationTypeItem->setVisible(separation);
    cbiSeparationTypeItem->setVisible(separation);
}

void TTbCreateByStn::actStreetAtOnceExecute()
{
    if (IOmCreateByStn* mode = Running())
        mode->SetStreetAtOnce(actStreetAtOnce->isChecked());
    UpdateControls();
}

void TTbCreateByStn::actInversionStreetLapsExecute()
{
    if (IOmCreateByStn* mode = Running())
        mode->SetInversionStreetLaps(actInversionStreetLaps->isChecked());
    UpdateControls();
}

void TTbCreateByStn::cbiSeparationTypeChange(int Index)
{
    // An emptied combo box reports index -1, which carries no type and is ignored.
    if (IOmCreateByStn* mode = Running(); mode && Index >= 0)
        mode->SetSeparationType(TSeparationType(cbiSeparationType->itemData(Index).toInt()));
}

void RegisterCreateByStnToolBarClass()
{
    RegisterClassCreator(QStringLiteral("TTbCreateByStn"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // An existing bar is kept and still counts as success, so running the creator twice does
        // not register a second one; only a missing GUI gives false.
        if (!gui->FindToolBar(TTbCreateByStn::staticMetaObject))
            gui->RegisterToolBar<TTbCreateByStn>();
        return true;
    });
}
