/*
 * Offers two dialogs about the application server as commands of the system menu and registers the
 * rights that belong to them. The constructor ties each action to its dialog and to a live server
 * connection, and Activate places both in the menu. RegisterRights declares the rights under the
 * same keys that RefreshRights later asks for, and UpdateActions builds on the visibility
 * RefreshRights has set.
 */
#include "kernel/app/AscActions.h"

#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/ServerDialogs.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"

#include <QAction>

// Used for registering as well as for asking; a key changed in one place only would leave the
// command hidden.
const QStringList TASCActions::ShowClientsRight = {QStringLiteral("SystemMnu"), QStringLiteral("ConnectedClients"),
                                                   QStringLiteral("Show")};
const QStringList TASCActions::PluginInfoRight = {QStringLiteral("SystemMnu"), QStringLiteral("PluginInfo")};

namespace {

const QString cCategory = QStringLiteral("Systém");

} // namespace

TASCActions::TASCActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(QStringLiteral("ASCActions"));
    actConnectedClients = AddAction(QStringLiteral("actConnectedClients"), cCategory,
                                    QStringLiteral("Aktivní relace ..."), QStringLiteral("Aktivní relace"), -1, 0);
    actPluginInfo = AddAction(QStringLiteral("actPluginInfo"), cCategory, QStringLiteral("Moduly serveru ..."),
                              QStringLiteral("Informace o zásuvných modulech běžících na serveru"), -1, 0);
    connect(actConnectedClients, &QAction::triggered, this, [] { TfrmConnectedClients::Execute(); });
    connect(actPluginInfo, &QAction::triggered, this, [] { TPluginInfoDlg::Execute(); });
    // Evaluated as a function, so a connection made or lost after construction can still be taken
    // into account.
    const auto connected = [] { return Map && Map->GetAsc(); };
    RequirePiece(actConnectedClients, connected, QStringLiteral("Spojení se serverem nenavázáno"));
    RequirePiece(actPluginInfo, connected, QStringLiteral("Spojení se serverem nenavázáno"));
}

void TASCActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr system = menu ? menu->GetItem(QStringLiteral("SystemMnu")) : nullptr;
    // Without the system menu the commands are simply not placed.
    if (!system)
        return;
    system->Add(mikItem, QString(), 2)->SetAction(actConnectedClients);
    system->Add(mikItem, QString(), 2.5)->SetAction(actPluginInfo);
}

void TASCActions::RegisterRights(const IRightsRegPtr& Rights)
{
    if (!Rights)
        return;
    const QString system = QStringLiteral("Systém");
    const QString sessions = QStringLiteral("Aktivní relace");
    Rights->RegisterRight(ShowClientsRight, sgAdministrators, {system, sessions, QStringLiteral("Zobrazit")});
    // Sending a message and ending a session are registered beside the right to see the sessions,
    // but no command of this module asks for them. The first list is the key, the last one the
    // Czech path of captions.
    Rights->RegisterRight({QStringLiteral("SystemMnu"), QStringLiteral("ConnectedClients"),
                           QStringLiteral("SendMessage")},
                          sgAdministrators, {system, sessions, QStringLiteral("Poslat zprávu")});
    Rights->RegisterRight({QStringLiteral("SystemMnu"), QStringLiteral("ConnectedClients"),
                           QStringLiteral("HaltRelation")},
                          sgAdministrators, {system, sessions, QStringLiteral("Ukončit relace")});
    Rights->RegisterRight(PluginInfoRight, sgAdministrators, {system, QStringLiteral("Moduly serveru")});
}

// Without a rights manager both commands are hidden.
void TASCActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    actConnectedClients->setVisible(Rights && Rights->HasRight(ShowClientsRight));
    actPluginInfo->setVisible(Rights && Rights->HasRight(PluginInfoRight));
}

void TASCActions::UpdateActions()
{
    const bool free = !IsAppState(asProcess);
    // A command hidden by RefreshRights stays disabled too, even when no long process runs.
    for (QAction* a : Actions)
        a->setEnabled(free && a->isVisible());
}

// Registers a maker, not the module itself, and the maker does nothing without a GUI.
void RegisterAscActions()
{
    RegisterLoginGuiPiece(QStringLiteral("TASCActions"), [] {
        if (TMapGUI* gui = MapGUI())
            gui->RegisterActionModule<TASCActions>();
    });
}
