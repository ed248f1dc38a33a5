/*
 * Gives the shared analysis browser its accident table, its kind and a refresh flag, and ties the
 * double click to an action of the program. Execute hands Run a function that makes the form; Run
 * then reaches CreateTable and PreparationFailed as virtual calls.
 */
#include "accidents/browsers/GrfAnalNeh.h"

#include "accidents/browsers/AnalNehTable.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QAction>

TfrmBrwAnalNeh::TfrmBrwAnalNeh(QWidget* Owner) : TGrfAnalBrw(FormKind(), RefreshFlag(), Owner)
{
    setObjectName(QStringLiteral("frmBrwAnalNeh"));
    // The double click of this browser is its own, not the inherited one.
    disconnect(IdaBrowser, &QAbstractItemView::doubleClicked, this, nullptr);
    // Has to follow the disconnect, which would remove this connection too.
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { IdaBrowserDblClick(); });
}

void TfrmBrwAnalNeh::Execute()
{
    Run([] { return std::make_unique<TfrmBrwAnalNeh>(); });
}

const TGrfAnalBrw::TKind& TfrmBrwAnalNeh::FormKind()
{
    // The net is not used: the form has no accident item.
    static const TKind kind{TAnalNet::Usek, QStringLiteral("Analýza dat nad nehodami"), QStringLiteral("BrwAnalNeh"),
                            QString(), QString(), QString()};
    return kind;
}

bool& TfrmBrwAnalNeh::RefreshFlag()
{
    // Static, so the value set by one form is still there when Run prepares the next.
    static bool refresh = false;
    return refresh;
}

std::unique_ptr<TAnalTable> TfrmBrwAnalNeh::CreateTable(const TAnalPlace& Place) const
{
    return std::make_unique<TAnalNehTable>(Place);
}

void TfrmBrwAnalNeh::PreparationFailed(const TAnalPlace& Place)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    // Without a map or a layer this step is skipped, and Run still shows the error.
    if (const std::shared_ptr<ILayerGRF> layer = layers ? layers->GetGrf() : nullptr)
        layer->WorkActivate(TGrfBrw::WorkName, Place.GrfTable, Place.Password, TGrfIdt());
}

void TfrmBrwAnalNeh::IdaBrowserDblClick()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    IMapActions* actions = gui ? gui->GetActions() : nullptr;
    // Looked up at each double click, so an action that is absent simply leaves the click without
    // effect.
    QAction* show = actions ? actions->Find(QStringLiteral("A_DbShow")) : nullptr;
    if (show && show->isEnabled())
        show->trigger();
}
