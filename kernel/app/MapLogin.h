#pragma once
// The login and the logout of the program: connection to the application
// server, the user's login, the start of the services and, in reverse, their
// release. Each sequence is a row of numbered step methods run in a fixed
// order that differs from the numbering, so that an application replaces
// single steps in a subclass and installs its class through MapLoginClass.
//
// An instance lives for one run of a sequence only. Main thread only.
#include "kernel/base/UserRecords.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class TMapLogin
{
public:
    TMapLogin();
    virtual ~TMapLogin() = default;
    TMapLogin(const TMapLogin&) = delete;
    TMapLogin& operator=(const TMapLogin&) = delete;

    // The name shown in the message about a failed logout step.
    virtual QString ClassName() const { return QStringLiteral("TMapLogin"); }

    // Runs steps 1, 2, 4, 5, 6, 7, 9, 8, 3, 10, 11 with the starting flag set.
    // True when all ran; when one raises, the logout runs and the exception
    // goes on.
    static bool Login();
    // Runs steps 12 to 19, 21, 22, 20. A step that raises ends the logout with
    // an error message; nothing is raised.
    static void Logout();
    // The reduced login of a sharing host: connects as that user, then steps
    // 4, 6, 7, 8. Raises EMsg with the server's text when the connection fails.
    static void ShareLogin(const QString& Address, uint32_t User, int Port);
    // Steps 13, 14, 17, 20.
    static void ShareLogout();

    // The fields the steps use.
    QString FAddress;
    int FPort = 8403;
    QString FAscFileName;
    QString FAppName;
    QString FClientIp;

protected:
    virtual void Init_Connection();
    virtual void Init_User();
    virtual void Init_SyncCheck();
    virtual void Init_Layers();
    virtual void Init_MapGUI();
    virtual void Init_Activate();
    virtual void Init_AppSpecifics();
    virtual void Init_Configuration();
    virtual void Init_Rights();
    virtual void Init_Events();
    virtual void Init_Finish();
    virtual void Done_Events();
    virtual void Done_Configuration();
    virtual void Done_AppSpecifics();
    virtual void Done_MapGUI();
    virtual void Done_CfgMgr();
    virtual void Done_Activate();
    virtual void Done_Rights();
    virtual void Done_User();
    virtual void Done_Connection();
    virtual void Done_Cache();
    virtual void Done_TempFiles();

    // The login name that the first login of the process starts with: the
    // first command-line argument; empty when there is none.
    virtual QString CommandLineLoginName() const;

    // Connects the registry's application-server client; raises EMsg with the
    // server's text when it refuses.
    void ConnectServer(int Platform, const QString& LocSessionName);

private:
    // Tells how the previous run ended, when it left that in the registry.
    static void ReportPreviousRunsEnd();
};

// Creates the instance that every sequence runs on; an application replaces
// it with the factory of its subclass.
using TMapLoginFactory = std::function<std::unique_ptr<TMapLogin>()>;
extern TMapLoginFactory MapLoginClass;

// Set until the first login of the process has taken the login name from the
// first command-line argument.
extern bool LoginNameFromCommandLine;

// The program's command line as the entry received it; empty: the
// application's arguments.
extern QStringList ProgramArguments;

// The application name given to the server; the executable's name when empty.
extern QString MapAppName;

// The entries of the connection dialog.
struct TConnectionEntries
{
    QString Address;
    int Port = 8403;
    QString LogFileName;
    QString ShareDllPath;
};
// Shows the connection dialog with the proposed entries; false when the user
// cancels. The default is ConnectionInputDialog; tests replace it.
using TConnectionDialog = std::function<bool(TConnectionEntries& Entries)>;
extern TConnectionDialog ConnectionDialog;
// The input dialog "Připojení ke VAD avozodu" with its four rows.
bool ConnectionInputDialog(TConnectionEntries& Entries);

// Where the default session's table restructures report their progress:
// the main window's progress display. Abort set on return stops the waiting.
using TLoginRestructProcess =
    std::function<void(bool& Abort, const QString& Caption, int32_t Total, int32_t Count)>;
extern TLoginRestructProcess LoginRestructProcess;

// Connects (Start) and disconnects the main window's hint and idle handlers
// around the logged-in time; empty without a main window.
extern std::function<void(bool Start)> LoginEventsHook;

// The folders, separated by ";", in which the layer of another application's
// shared files looks for that application's sharing library.
extern QString ShareDllPath;

// Chooses the state code list of street sections by the application
// variable "ZEFU": "stav" in any case gives the three construction states,
// anything else the six condition grades.
void SelectStreetLapStates(const QString& Zefu);

// This computer's first IPv4 address in dotted form; empty when the host
// name does not resolve to one.
QString LocalClientIp();
