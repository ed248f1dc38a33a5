/*
 * Offers the settings commands as one action module: the constructor builds the actions and
 * connects them, Activate hangs them into the settings menu, RefreshRights decides which are
 * visible, and UpdateActions which of the visible ones are enabled. The work itself is done
 * elsewhere, by the TMapGUI for the two editors and by a dialog found by its class name for the
 * key.
 */
#include "kernel/app/GuiActions.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"

#include <QAction>

// The same list serves to register the right and to check it, so the two cannot drift apart. The
// captions shown for it are passed separately in RegisterRights.
const QStringList TGuiActions::CustomToolBarsRight = {QStringLiteral("Settings"), QStringLiteral("CustomToolBars"),
                                                      QStringLiteral("Edit")};
const QString TGuiActions::ApiKeyDialogClass = QStringLiteral("TfrmStreetViewApiKey");
const QStringList TGuiActions::ShortCutsRight = {QStringLiteral("Settings"), QStringLiteral("ShortCuts"),
                                                 QStringLiteral("Edit")};

namespace {

const QString cCategory = QStringLiteral("Nastavení");

} // namespace

TGuiActions::TGuiActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(QStringLiteral("GuiActions"));
    A_CustomToolBarsEdit = AddAction(QStringLiteral("A_CustomToolBarsEdit"), QStringLiteral("Vlastní nástrojové panely"));
    A_CustomToolBarsEdit->setStatusTip(QStringLiteral("Dialog pro nastavení vlastních nástrojových panelů"));
    // The tool tip repeats the status tip, so it has to be set after it.
    A_CustomToolBarsEdit->setToolTip(A_CustomToolBarsEdit->statusTip());
    SetActionImage(A_CustomToolBarsEdit, 523);
    A_ShortCuts = AddAction(QStringLiteral("A_ShortCuts"), QStringLiteral("Horké klávesy"));
    SetActionImage(A_ShortCuts, 532);
    actStreetViewApiKey = AddAction(QStringLiteral("actStreetViewApiKey"), QStringLiteral("Nastavení Google API Key ..."));
    SetActionImage(actStreetViewApiKey, 616);
    // Hidden until RefreshRights has found an administrator and a registered dialog.
    actStreetViewApiKey->setVisible(false);
    // Has to follow the last AddAction, as it reaches just the actions already in the list.
    for (QAction* a : Actions)
        a->setProperty("Category", cCategory);
    // The editors belong to the registry that runs this module.
    connect(A_CustomToolBarsEdit, &QAction::triggered, this, [] {
        if (TMapGUI* gui = MapGUI())
            gui->CustomToolBarsEdit();
    });
    connect(A_ShortCuts, &QAction::triggered, this, [] {
        if (TMapGUI* gui = MapGUI())
            gui->ShortCutsEdit();
    });
    // The dialog asks for the key and stores it; this module never reads it.
    connect(actStreetViewApiKey, &QAction::triggered, this, [] {
        // The dialog is run by name, so this module does not depend on its class. The map is a
        // named variable because it is passed on as the parameters; nothing is read back from it.
        QVariantMap params;
        RunClassCreator(ApiKeyDialogClass, params, QStringLiteral("TGuiActions"));
    });
}

void TGuiActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    // Without a main menu or its settings entry nothing is added; the actions still exist and keep
    // their shortcuts.
    const IMapMenuItemPtr settings = menu ? menu->GetItem(QStringLiteral("SettingsMnu")) : nullptr;
    if (!settings)
        return;
    settings->Add(mikSeparator);
    settings->Add(mikItem)->SetAction(A_CustomToolBarsEdit);
    settings->Add(mikItem)->SetAction(A_ShortCuts);
    settings->Add(mikItem)->SetAction(actStreetViewApiKey);
    settings->Add(mikSeparator);
}

void TGuiActions::RegisterRights(const IRightsRegPtr& Rights)
{
    if (!Rights)
        return;
    // The key command has no right here: it depends on the administrator flag instead.
    Rights->RegisterRight(CustomToolBarsRight, sgUsers,
                          {cCategory, QStringLiteral("Uživatelské nástrojové panely"), QStringLiteral("Editace")});
    Rights->RegisterRight(ShortCutsRight, sgUsers,
                          {cCategory, QStringLiteral("Horké klávesy"), QStringLiteral("Editace")});
}

void TGuiActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    // With no rights manager both editors are hidden, not shown.
    A_CustomToolBarsEdit->setVisible(Rights && Rights->HasRight(CustomToolBarsRight));
    A_ShortCuts->setVisible(Rights && Rights->HasRight(ShortCutsRight));
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    // All three conditions have to hold: a system administration service, an active user who is an
    // administrator, and a registered dialog. The service is tested first because the user record
    // is read through it.
    actStreetViewApiKey->setVisible(admin && admin->GetActiveUserRec().Common.Properties.Administrator &&
                                    IsClassRegistered(ApiKeyDialogClass));
}

void TGuiActions::UpdateActions()
{
    const bool free = !IsAppState(asProcess);
    // Builds on the visibility that RefreshRights has set: a hidden command is disabled as well.
    for (QAction* a : Actions)
        a->setEnabled(free && a->isVisible());
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    // Has to come after the loop, which would otherwise enable the command again.
    if (omd && omd->RunningModes().Contains(omStreetView))
        actStreetViewApiKey->setEnabled(false);
}
