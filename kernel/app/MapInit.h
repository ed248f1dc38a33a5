#pragma once
// The start-up and the finalisation of the program: the ordered steps that
// create the resource module, the service registry with its services and the
// main window (whose first showing runs the login), and the steps that free
// them again. Like the login, each sequence is a row of step methods that an
// application replaces in a subclass installed through MapInitClass.
//
// The program's entry (MapProgramEntry) adds the command-line switches, the
// single-instance check and the message loop around the two sequences.
// Main thread only.
#include "kernel/base/MapInterface.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

class TMapInit
{
public:
    TMapInit() = default;
    virtual ~TMapInit() = default;
    TMapInit(const TMapInit&) = delete;
    TMapInit& operator=(const TMapInit&) = delete;

    // The name that the message about a failed finalisation step shows.
    virtual QString ClassName() const { return QStringLiteral("TMapInit"); }

    // Steps 1 to 3, then with the starting flag set and the splash window
    // shown, steps 4 to 6. Returns when the main window is shown and the user
    // logged in. On failure the splash window goes, the flag is cleared, an
    // EMsg is shown once, and the exception goes on.
    static void MapInitialization();
    // Runs Finalization on an instance of MapInitClass; never raises.
    static void MapFinalization();

    // Shows the splash window that Factory makes, and hides and frees it.
    static void ShowSplash(const std::function<QWidget*()>& Factory);
    static void HideSplash();
    // The splash window while it is shown.
    static QWidget* Splash();

protected:
    virtual void Init_Randomize();
    virtual void Init_Libraries();
    virtual void Init_Resources();
    virtual void Init_Interfaces();
    virtual void Init_MainForm();
    virtual void Init_Cursors();
    virtual void Done_MainForm();
    virtual void Done_Interfaces();
    virtual void Done_Resources();
    // Steps 7, 8 and 9; the first that raises ends the run with an ERR line.
    virtual void Finalization();

private:
    static QPointer<QWidget> FSplash;
};

// Creates the instance that the start-up and the finalisation run on; an
// application replaces it with the factory of its subclass.
using TMapInitFactory = std::function<std::unique_ptr<TMapInit>()>;
extern TMapInitFactory MapInitClass;
// Makes the splash window; empty: no splash window.
extern std::function<QWidget*()> SplashFormClass;

// Creates a service and stores it in its slot of the registry. Each library
// that provides a service registers its creator under the service's class
// name; the start-up asks for the names in its fixed order and skips a name
// nobody registered, leaving that slot empty.
using TServiceCreator = std::function<void(IMapInterface& Registry)>;
void RegisterServiceCreator(const QString& ClassName, const TServiceCreator& Creator);
TServiceCreator FindServiceCreator(const QString& ClassName);
// The services in the order of their creation.
extern const char* const StartupServices[16];

// What the executable adds to the start-up from a library that the kernel
// does not link: the application server inside the program, and its
// provisioning alone.
struct TStartupHooks
{
    // Installs the application server's library; Dialog: the
    // administrator's first password is also shown in a dialog.
    std::function<void(bool Dialog)> InstallServer;
    // "/setup": provisions the data folder; false with Error.
    std::function<bool(const QStringList& Arguments, QString& Error)> Setup;
    // "/ExportVIRud": the application's batch export, run without a window;
    // false when it stopped before its end. Empty: the program has none.
    std::function<bool()> BatchExport;
};
extern TStartupHooks StartupHooks;

// The fonts that the dialogs are drawn with.
extern const QString cStartupFonts; // "Tahoma,Verdana"

// The program's default log file, in the account's own state folder (only its
// owner may enter it); the folder is made when missing.
QString DefaultLogFileName();
// The log file that the start-up sets; DefaultLogFileName when empty.
extern QString StartupLogFileName;
// Makes the message routines show the program's message dialog, unless
// another presenter (a test's) is installed already.
void InstallMessageDialog();
