/*
 * Gives the settings menu one command that edits the configuration of the active user.
 * RefreshRights shows or hides it, UpdateActions blocks it during a long process, and
 * aEditCfgExecute runs the editor and then refreshes the interface.
 */
#include "kernel/app/CfgActions.h"

#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/SysAdminMgr.h"

#include <QAction>

const QStringList TCfgActions::EditRight = {QStringLiteral("Settings"), QStringLiteral("Cfg"), QStringLiteral("Edit")};

namespace {

constexpr TShortCut cF10 = 0x79;

} // namespace

TCfgActions::TCfgActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(QStringLiteral("CfgActions"));
    aEditCfg = AddAction(QStringLiteral("aEditCfg"), QStringLiteral("Nastavení"), QStringLiteral("Konfigurace ..."),
                         QStringLiteral("Nastavení konfigurace aktivního uživatele"), 72, cF10);
    connect(aEditCfg, &QAction::triggered, this, &TCfgActions::aEditCfgExecute);
    // Both services are needed: one supplies the editor, the other tells which user is active.
    RequirePiece(
        aEditCfg, [] { return Map && Map->GetCfg() && Map->GetSysAdmin(); },
        QStringLiteral("Konfigurace není k dispozici"));
}

void TCfgActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr settings = menu ? menu->GetItem(QStringLiteral("SettingsMnu")) : nullptr;
    if (settings)
        settings->Add(mikItem, QString(), 0)->SetAction(aEditCfg);
}

void TCfgActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    aEditCfg->setVisible(Rights && Rights->HasRight(EditRight));
}

void TCfgActions::UpdateActions()
{
    // Hidden means disabled as well, so RefreshRights has to run first.
    aEditCfg->setEnabled(aEditCfg->isVisible() && !IsAppState(asProcess));
}

void TCfgActions::aEditCfgExecute()
{
    // The services are tested again at execution, because both are dereferenced below.
    if (!Map || !Map->GetCfg() || !Map->GetSysAdmin())
        return;
    // The editor takes a list of users; here it holds just the active one. The controls are
    // refreshed after the call returns, whether or not anything was changed.
    Map->GetCfg()->EditCfg(TCardinalDynArray{Map->GetSysAdmin()->ActiveUser()}, QString());
    if (TMapGUI* gui = MapGUI())
        gui->RefreshControls();
}

void RegisterCfgActions()
{
    RegisterLoginGuiPiece(QStringLiteral("TCfgActions"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterActionModule<TCfgActions>();
    });
}
