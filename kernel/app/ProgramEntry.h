#pragma once
// The program's entry: the command-line switches that run something else and
// end ("/ExportVIRud", "/kill N", "/setup"), the check for another instance of
// the program of the same user, then the start-up, the message loop until the
// main window closes, and the finalisation. SIGTERM closes the program in
// order, without the exit question.
//
// Returns the process exit code: 0 after a normal end or a cancelled login,
// 1 when the start-up failed or a switch failed (the batch export among
// them), 2 without a display or when the program has no batch export.
#include <QApplication>
#include <QString>
#include <functional>

int MapProgramEntry(int argc, char** argv);

// The program's application object: an exception that an event handler,
// a timer or a queued call lets through reaches no caller; it is shown and
// logged, and the program goes on.
class TProgramApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* Receiver, QEvent* Event) override;
    // Runs Deliver (the delivery of one event); an exception it lets
    // through is shown and logged and the answer is false.
    static bool Guarded(const std::function<bool()>& Deliver);
};

// Whether a SIGTERM has reached a run of the entry in this process: a host that
// runs the entry in-process (a test driver) ends the process as well.
bool TerminationSignalled();

// Whether a window system is there; the entry ends with exit code 2 and one
// line on stderr when not. Replaced by the executable; the default looks at
// QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY.
extern std::function<bool()> DisplayAvailable;

// The single instance of the program per user: a lock file and a local
// socket in the user's runtime folder, through which a later start asks this
// one to close in order.
class TSingleInstance
{
public:
    TSingleInstance();
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // Takes the lock and listens; false when another instance holds it.
    bool Acquire();
    // Asks the instance that holds the lock to close and waits up to
    // TimeoutMs for the lock to be free; true when it then is ours.
    bool CloseOther(int TimeoutMs);
    // Called on the request of a later start to close.
    std::function<void()> OnCloseRequest;

    // The folder of the lock and the socket.
    static QString Folder();

private:
    struct TData;
    TData* F;
};
