#pragma once
// An action module of one command of the Tools menu (the reference files,
// the raster images, the map services): the command placed at its position
// in the menu however often the module is activated, shown to the users who
// hold its right and enabled while no tracked long process runs. The
// module's class makes the command and tells what it does. Main thread only.
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/LayerMenus.h"

#include <QAction>
#include <QString>
#include <functional>

class TToolsCommandModule : public TMapActionModule
{
public:
    void Activate() override
    {
        if (IMapMainMenu* menu = MapMainMenu())
            layermenus::PlaceInToolsMenu(*menu, FCommand, FPosition);
    }
    void UpdateActions() override { FCommand->setEnabled(FCommand->isVisible() && !IsAppState(asProcess)); }
    void RefreshRights(const IRightsMgrPtr& Rights) override
    {
        FCommand->setVisible(Rights && Rights->HasRight(FRight));
    }

protected:
    TToolsCommandModule(QObject* Owner, const QString& Right, double Position)
        : TMapActionModule(Owner), FRight(Right), FPosition(Position)
    {
    }

    // Action (made by AddAction) as the module's command, running Execute.
    QAction* Command(QAction* Action, const std::function<void()>& Execute)
    {
        FCommand = Action;
        connect(Action, &QAction::triggered, this, Execute);
        return Action;
    }

private:
    QAction* FCommand = nullptr;
    QString FRight;
    double FPosition;
};
