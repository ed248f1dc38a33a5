#include "kernel/layers/raster/LayerRasActions.h"
#include "kernel/layers/LayerMenus.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/raster/RasFilesDlg.h"

#include <QAction>

const QString TLayerRasActions::ClassName = QStringLiteral("TLayerRasActions");

TLayerRasActions::TLayerRasActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(QStringLiteral("LayerRasActions"));
    A_RasTable = AddAction(QStringLiteral("A_RasTable"), QStringLiteral("Nástroje"),
                           QStringLiteral("Rastrové snímky ..."),
                           QStringLiteral("Tabulka připojených referenčních souborů"), 204, 0);
    connect(A_RasTable, &QAction::triggered, this, [this] { A_RasTableExecute(); });
}

void TLayerRasActions::Activate()
{
    if (IMapMainMenu* menu = MapMainMenu())
        layermenus::PlaceInToolsMenu(*menu, A_RasTable, MenuPosition);
}

void TLayerRasActions::UpdateActions()
{
    A_RasTable->setEnabled(A_RasTable->isVisible() && !IsAppState(asProcess));
}

void TLayerRasActions::RegisterRights(const IRightsRegPtr& Rights)
{
    if (Rights)
        Rights->RegisterRight(TRasFilesDlg::RightName,
                              QStringLiteral("Nástroje\\Rastrové snímky\\Tabulka připojených souborů"), sgUsers);
}

void TLayerRasActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    A_RasTable->setVisible(Rights && Rights->HasRight(TRasFilesDlg::RightName));
}

void TLayerRasActions::A_RasTableExecute()
{
    TRasFilesDlg::Execute();
    TTwLayerDisplay::Redefine();
}

void RegisterLayerRasActions()
{
    layermenus::RegisterModuleCreator<TLayerRasActions>(TLayerRasActions::ClassName, QStringLiteral("LayerRasActions"));
}
