#pragma once
// The data folder of the server inside the program: one folder and one engine
// alias per database (configuration, graphic files, application), readable by
// their owner only, and the first provisioning of the configuration database
// with the users, groups, membership and rights tables, the three system
// groups and the administrator "ADMIN" in the group "Správci".
#include "kernel/ida/IdaIntf.h"

#include <QString>
#include <functional>

extern const QString cAppServerAppName; // "Karbolinex"
extern const uint32_t cAppServerOwner;
extern const QString cAppServerCfgDb;   // alias of the configuration database
extern const QString cAppServerGrfDb;   // alias of the graphic-file database
extern const QString cAppServerAppDb;   // alias of the application database
// The graphic file that the server names to users who have none attached,
// unless its store names another.
extern const QString cAppServerDefaultAppTable; // "Nehody"
// The list of the other applications that the server serves beside its
// own, in its data folder: an INI file with one group per entry name and the
// values "AppName", "Title", "Databases" (joined by ",") and "Proxy-<layer
// kind number>" (a database). A folder without the file serves its own only.
extern const QString cAppServerAppsFile; // "applications.ini"

// The environment variable whose value becomes the administrator's first
// password; without it the password is drawn at random and handed to the
// notifier once, with a change demanded at the first login.
extern const char* const cAdminPasswordEnv; // "KARBOLINEX_ADMIN_PASSWORD"

// Receives the administrator's first password once, after it is stored: the
// password drawn at random, or an empty text when it came from the
// environment (the person who set it knows it; it is never repeated). Never
// log what it gets.
using TAdminPasswordNotifier = std::function<void(const QString& LoginName, const QString& Password)>;

// The program's data folder when the connection file names none: "karbolinex"
// in the user's XDG data folder.
QString AppServerDefaultDataPath();
// The data folder that the connection file names under "Connection",
// "data-path"; the default folder when the file or the key is missing.
QString AppServerDataPath(const QString& ConnectionFile);
// The program's connection file (ConnectionFileName).
QString AppServerConnectionFile();

// Creates what is missing of the data folder and its aliases in Session of
// Mgr, then provisions the configuration database: each database in one
// transaction, so that an interrupted run leaves either nothing or a whole
// step, and a later run completes it. A provisioned folder is left as it is.
// False with Error on failure.
bool AppServerProvision(IidaManager& Mgr, const QString& Session, const QString& DataPath,
                        const TAdminPasswordNotifier& Notifier, QString& Error);

// The tables of the configuration and application databases, the system
// groups and the administrator, in a session whose aliases exist: the part
// of the provisioning that a database server shares with a data folder.
// Password gets the administrator's first password when he was made here
// (Random: drawn, not from the environment); the caller hands it on.
bool AppServerProvisionTables(IidaManager& Mgr, const QString& Session, QString& Password, bool& Random,
                              QString& Error);

// The application variables of the data folder: a table of names and values
// in the application database, made empty by the provisioning. The server
// puts them into the application record it sends at connect; names compare
// without regard to case. Nothing in the program sets them yet: the
// administrator's tools will.
extern const QString cAppVarsTable; // "AppVars"
// Every variable as "name=value", in the order of the names; false with
// Error when the table cannot be read.
bool AppServerReadAppVars(IidaManager& Mgr, const QString& Session, QStringList& Vars, QString& Error);
// One "name=value" argument of the provisioning; false with Error when it
// has no name.
bool AppServerSplitVariable(const QString& Argument, QString& Name, QString& Value, QString& Error);
// Sets a variable (a name that differs only in case is the same one); an
// empty value removes it. False with Error when it cannot be written.
bool AppServerWriteAppVar(IidaManager& Mgr, const QString& Session, const QString& Name, const QString& Value,
                          QString& Error);

// The rules a new password of an account must obey, whether it is set at a
// login that demands it or changed later: not empty, at least the account's
// "ForcedPasswordLength" characters, and not the password it replaces
// (CurrentHash, the stored form). Empty when the password passes; else the
// user's message.
QString NewPasswordRuleBroken(const QString& NewPassword, int MinLength, const QString& CurrentHash);

// The shared user information of the installation: a record of each user
// and group of the configuration database, of the server (ServerId,
// enrolled at EnrollDate) and of the owner, where the table has none, so
// that every screen shows them by name from the first login. What the
// administration wrote is kept. False with Error when the table cannot be
// written.
bool AppServerProvisionUserInfo(IidaManager& Mgr, const QString& Session, uint32_t ServerId, double EnrollDate,
                                QString& Error);
