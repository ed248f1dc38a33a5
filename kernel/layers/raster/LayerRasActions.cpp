/*
 * Adds the raster layer's command to the tools menu, registers the right that governs it and, when
 * it is chosen, opens the file table and then has the layer display set up again.
 */
#include "kernel/layers/raster/LayerRasActions.h"
#include "kernel/layers/LayerMenus.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/gui/ActionModuleCreator.h"
#include "kernel/layers/raster/RasFilesDlg.h"

#include <QAction>

TLayerRasActions::TLayerRasActions(QObject* Owner)
    : TToolsCommandModule(Owner, TRasFilesDlg::RightName, MenuPosition)
{
    setObjectName(QStringLiteral("LayerRasActions"));
    A_RasTable = Command(AddAction(QStringLiteral("A_RasTable"), QStringLiteral("Nástroje"),
                                   QStringLiteral("Rastrové snímky ..."),
                                   QStringLiteral("Tabulka připojených referenčních souborů"), 204, 0),
                         [this] { A_RasTableExecute(); });
}

void TLayerRasActions::RegisterRights(const IRightsRegPtr& Rights)
{
    if (Rights)
        Rights->RegisterRight(TRasFilesDlg::RightName,
                              QStringLiteral("Nástroje\\Rastrové snímky\\Tabulka připojených souborů"), sgUsers);
}

void TLayerRasActions::A_RasTableExecute()
{
    TRasFilesDlg::Execute();
    // The dialog can change which files are attached, so the layer display is redefined after it
    // closes, whatever way it was left.
    TTwLayerDisplay::Redefine();
}

void RegisterLayerRasActions()
{
    // The class name must equal TLayerRAS::ActionModuleClass, the text by which the layer's
    // activation asks for this module.
    RegisterActionModuleCreator<TLayerRasActions>(TLayerRasActions::ClassName, QStringLiteral("LayerRasActions"));
}
