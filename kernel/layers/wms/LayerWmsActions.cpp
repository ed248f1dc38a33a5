/*
 * Adds the WMS configuration command to the tools menu and runs it. The constructor ties the
 * action to the method that opens the dialog, and the creator registered at the bottom lets the
 * module be made by its class name.
 */
#include "kernel/layers/wms/LayerWmsActions.h"
#include "kernel/layers/LayerMenus.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/gui/ActionModuleCreator.h"
#include "kernel/layers/wms/WmsConfigDlg.h"

#include <QAction>

TLayerWmsActions::TLayerWmsActions(QObject* Owner) : TToolsCommandModule(Owner, RightName, MenuPosition)
{
    setObjectName(QStringLiteral("LayerWmsActions"));
    actWmsConfig = Command(AddAction(QStringLiteral("actWmsConfig"), QStringLiteral("Nástroje"),
                                     QStringLiteral("WMS ..."), QStringLiteral("Konfigurace webových mapových služeb"),
                                     -1, 0),
                           [this] { actWmsConfigExecute(); });
}

void TLayerWmsActions::RegisterRights(const IRightsRegPtr& Rights)
{
    // RightName is the same string the constructor hands to the base class, so the command and its
    // right stay tied together.
    if (Rights)
        Rights->RegisterRight(RightName, QStringLiteral("Nástroje\\WMS\\Konfigurace"), sgUsers);
}

void TLayerWmsActions::actWmsConfigExecute()
{
    const bool saved = TfrmWmsConfig::Execute();
    // Runs even when the dialog was cancelled, because the dialog's own settings button can have
    // saved changed services before that.
    TTwLayerDisplay::Redefine();
    // The services or their levels may have changed: the maps show them now.
    if (saved)
        RedrawMapWindows();
}

void RegisterLayerWmsActions()
{
    RegisterActionModuleCreator<TLayerWmsActions>(TLayerWmsActions::ClassName, QStringLiteral("LayerWmsActions"));
}
