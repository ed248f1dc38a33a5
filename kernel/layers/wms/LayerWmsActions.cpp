#include "kernel/layers/wms/LayerWmsActions.h"
#include "kernel/layers/LayerMenus.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/wms/WmsConfigDlg.h"

#include <QAction>

const QString TLayerWmsActions::ClassName = QStringLiteral("TLayerWmsActions");
const QString TLayerWmsActions::RightName = QStringLiteral("Tools\\WMS\\Config");

TLayerWmsActions::TLayerWmsActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(QStringLiteral("LayerWmsActions"));
    actWmsConfig = AddAction(QStringLiteral("actWmsConfig"), QStringLiteral("Nástroje"), QStringLiteral("WMS ..."),
                             QStringLiteral("Konfigurace webových mapových služeb"), -1, 0);
    connect(actWmsConfig, &QAction::triggered, this, [this] { actWmsConfigExecute(); });
}

void TLayerWmsActions::Activate()
{
    if (IMapMainMenu* menu = MapMainMenu())
        layermenus::PlaceInToolsMenu(*menu, actWmsConfig, MenuPosition);
}

void TLayerWmsActions::UpdateActions()
{
    actWmsConfig->setEnabled(actWmsConfig->isVisible() && !IsAppState(asProcess));
}

void TLayerWmsActions::RegisterRights(const IRightsRegPtr& Rights)
{
    if (Rights)
        Rights->RegisterRight(RightName, QStringLiteral("Nástroje\\WMS\\Konfigurace"), sgUsers);
}

void TLayerWmsActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    actWmsConfig->setVisible(Rights && Rights->HasRight(RightName));
}

void TLayerWmsActions::actWmsConfigExecute()
{
    const bool saved = TfrmWmsConfig::Execute();
    TTwLayerDisplay::Redefine();
    // The services or their levels may have changed: the maps show them now.
    if (saved)
        RedrawMapWindows();
}

void RegisterLayerWmsActions()
{
    layermenus::RegisterModuleCreator<TLayerWmsActions>(TLayerWmsActions::ClassName, QStringLiteral("LayerWmsActions"));
}
