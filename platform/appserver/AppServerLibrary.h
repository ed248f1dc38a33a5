#pragma once
// The in-process server as the client's library: start-up registers the
// server's request handler under a transport text, the finalisation removes
// it. The executable installs it with InstallAppServerLibrary; the data
// folder and the notifier of a first random administrator password are set
// before the first connect.
#include "kernel/server/AscServerLibrary.h"
#include "platform/appserver/AppServerData.h"

void AppServerConfigure(const QString& DataPath, const TAdminPasswordNotifier& Notifier);
// The library of the server, for SetAscServerLibrary.
TAscServerLibrary AppServerLibrary();
void InstallAppServerLibrary();
// The last start-up's error text (empty after a successful one).
QString AppServerLastError();
// True while the server runs.
bool AppServerRunning();

// Provisioning alone (start-up's "/setup"): the configured data folder is
// created and provisioned, then the server ends. False with Error.
// Provisions the data folder; each of Variables ("name=value", an empty
// value removes the variable) sets an application variable of the
// application record; "/unlock" followed by a login name unlocks that
// account (its lock, its wrong passwords and its wait), as the owner of the
// data folder may. False with Error, nothing done past a bad one.
bool AppServerSetup(const QStringList& Variables, QString& Error);
// The text that hands the administrator's first password to the person who
// installs the program; without a password, the text that names the
// environment variable it came from.
QString AdminPasswordNotice(const QString& LoginName, const QString& Password);
