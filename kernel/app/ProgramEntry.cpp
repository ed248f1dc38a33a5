#include "kernel/app/ProgramEntry.h"

#include "kernel/app/MapInit.h"
#include "kernel/app/MapLogin.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/AniMessageDlg.h"
#include "kernel/controls/SystemRoutines.h"
#include "kernel/display/PictureHint.h"

#include <optional>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QIcon>
#include <QDir>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

std::function<bool()> DisplayAvailable = [] {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
};

namespace {

// The names of the lock and the socket are the program's own, not the
// executable's, so that every start of the program finds the others.
const QString cInstanceName = QStringLiteral("karbolinex");
// How long a later start waits for this one to close in order.
constexpr int cCloseWaitMs = 15000;
const QByteArray cCloseRequest = "close\n";

void StdErr(const QString& Text) { std::fprintf(stderr, "karbolinex: %s\n", Text.toLocal8Bit().constData()); }

bool IsSwitch(const char* Arg, const char* Name) { return QByteArray(Arg).compare(Name, Qt::CaseInsensitive) == 0; }

// "/kill N": ends another instance of this program of the same user.
int RunKill(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool ok = false;
    const uint32_t pid = argc > 2 ? QByteArray(argv[2]).toUInt(&ok) : 0;
    if (!ok || pid == 0 || pid == uint32_t(::getpid())) {
        StdErr(QStringLiteral("/kill: %1 is no other instance of the program")
                   .arg(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString()));
        return 1;
    }
    if (!TerminateProcessById(pid)) {
        StdErr(QStringLiteral("/kill: process %1 is no other instance of the program of this user").arg(pid));
        return 1;
    }
    return 0;
}

// "/setup": provisions the data folder of the server inside the program;
// the arguments after it (name=value) set the application's variables.
int RunSetup(int argc, char** argv)
{
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Xarn"));
    QString error;
    if (!StartupHooks.Setup) {
        StdErr(QStringLiteral("/setup: this program has no server inside"));
        return 1;
    }
    QStringList arguments;
    for (int i = 2; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!StartupHooks.Setup(arguments, error)) {
        StdErr(error);
        return 1;
    }
    return 0;
}

// The batch export runs before the display check: it needs no window. Its
// messages go to stderr, one line each, without mark-up.
int RunBatchExport(int argc, char** argv)
{
    if (!StartupHooks.BatchExport) {
        StdErr(QStringLiteral("the batch export of accident places comes with the accident application; "
                              "this program does not have it"));
        return 2;
    }
    // The application's commands are actions, which need the GUI library's
    // application object; the platform that draws nowhere serves it.
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Xarn"));
    TMessagePresenterScope presenter([](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool,
                                        bool, bool&) {
        QString text = Msg;
        text.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral(" "));
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        StdErr(text);
        return true;
    });
    if (StartupHooks.InstallServer)
        StartupHooks.InstallServer(false);
    return StartupHooks.BatchExport() ? 0 : 1;
}

// SIGTERM reaches the main thread through a socket pair: the handler only
// writes a byte.
int gSignalFds[2] = {-1, -1};

// Qt's own dialogs and buttons speak the program's language: its Czech
// translations, once per application object.
void InstallQtTranslations()
{
    static QPointer<QTranslator> installed;
    if (installed)
        return;
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator))
        installed = translator;
    else
        delete translator;
}

volatile std::sig_atomic_t gTerminationSignalled = 0;

void OnSigTerm(int)
{
    gTerminationSignalled = 1;
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalFds[0], &b, 1);
}

// Closes the program in order: the main window logs out without asking;
// before it is up, the open dialogs are cancelled, which ends the start-up.
void CloseInOrder(int Waited = 0)
{
    TMapMainForm* main = MapMainForm();
    if (main && main->LoggedIn()) {
        // A command may be running inside a menu's handler or under its own
        // dialog: the dialog is cancelled and the close waits until the
        // command has returned, so that nothing is freed under it (for five
        // seconds at most: a command that does not give way is closed over).
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal || MainMenuBusy()) && Waited < 5000) {
            if (auto* dlg = qobject_cast<QDialog*>(modal))
                dlg->reject();
            QTimer::singleShot(100, qApp, [Waited] { CloseInOrder(Waited + 100); });
            return;
        }
        main->CloseWithoutQuestion();
        return;
    }
    if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dlg->reject();
    // A dialog may follow the cancelled one, and an end asked for before the
    // first dialog or the main window is up must not be lost: the start-up
    // is looked at again until one of them takes the end.
    QTimer::singleShot(200, qApp, [] {
        CloseInOrder();
    });
}

// SIGTERM closes in order from the moment the application object exists,
// through the single-instance question, the start-up and the main window;
// the previous handling comes back at the end of the run, on every path.
class TSigTermCloses
{
public:
    TSigTermCloses()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalFds) != 0)
            return;
        FNotifier = std::make_unique<QSocketNotifier>(gSignalFds[1], QSocketNotifier::Read);
        QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [] {
            char b;
            [[maybe_unused]] const ssize_t n = ::read(gSignalFds[1], &b, 1);
            CloseInOrder();
        });
        struct sigaction sa = {};
        sa.sa_handler = OnSigTerm;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &sa, &FOldTerm);
    }
    ~TSigTermCloses()
    {
        if (!FNotifier)
            return;
        ::sigaction(SIGTERM, &FOldTerm, nullptr);
        FNotifier.reset();
        ::close(gSignalFds[0]);
        ::close(gSignalFds[1]);
        gSignalFds[0] = gSignalFds[1] = -1;
    }
    TSigTermCloses(const TSigTermCloses&) = delete;
    TSigTermCloses& operator=(const TSigTermCloses&) = delete;

private:
    std::unique_ptr<QSocketNotifier> FNotifier;
    struct sigaction FOldTerm = {};
};

} // namespace

bool TerminationSignalled()
{
    return gTerminationSignalled != 0;
}

struct TSingleInstance::TData
{
    QLockFile Lock{Folder() + QLatin1Char('/') + cInstanceName + QStringLiteral(".lock")};
    QLocalServer Server;
};

TSingleInstance::TSingleInstance() : F(new TData)
{
    F->Lock.setStaleLockTime(0);
    QObject::connect(&F->Server, &QLocalServer::newConnection, [this] {
        while (QLocalSocket* s = F->Server.nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (s->readAll().contains(cCloseRequest) && OnCloseRequest)
                    OnCloseRequest();
            });
        }
    });
}

TSingleInstance::~TSingleInstance()
{
    F->Server.close();
    F->Lock.unlock();
    delete F;
}

QString TSingleInstance::Folder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/karbolinex-") + QString::number(::getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

bool TSingleInstance::Acquire()
{
    if (!F->Lock.tryLock(0))
        return false;
    const QString name = Folder() + QLatin1Char('/') + cInstanceName + QStringLiteral(".socket");
    QLocalServer::removeServer(name);
    F->Server.setSocketOptions(QLocalServer::UserAccessOption);
    F->Server.listen(name);
    return true;
}

bool TSingleInstance::CloseOther(int TimeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(Folder() + QLatin1Char('/') + cInstanceName + QStringLiteral(".socket"));
    if (socket.waitForConnected(1000)) {
        socket.write(cCloseRequest);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
    const QDeadlineTimer deadline(TimeoutMs);
    while (!deadline.hasExpired()) {
        if (Acquire())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    return Acquire();
}

bool TProgramApplication::Guarded(const std::function<bool()>& Deliver)
{
    try {
        return Deliver();
    } catch (...) {
        ShowUnhandledException(std::current_exception());
        return false;
    }
}

bool TProgramApplication::notify(QObject* Receiver, QEvent* Event)
{
    return Guarded([&] { return QApplication::notify(Receiver, Event); });
}

int MapProgramEntry(int argc, char** argv)
{
    if (argc > 1 && IsSwitch(argv[1], "/ExportVIRud"))
        return RunBatchExport(argc, argv);
    if (argc > 1 && IsSwitch(argv[1], "/kill"))
        return RunKill(argc, argv);
    if (argc > 1 && IsSwitch(argv[1], "/setup"))
        return RunSetup(argc, argv);
    if (DisplayAvailable && !DisplayAvailable()) {
        StdErr(QStringLiteral("no display found; start it under X (for example: xvfb-run -a ./build/app/karbolinex) "
                              "or set QT_QPA_PLATFORM=offscreen"));
        return 2;
    }

    ProgramArguments.clear();
    for (int i = 0; i < argc; ++i)
        ProgramArguments << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QApplication> ownApp;
    if (!qApp)
        ownApp = std::make_unique<TProgramApplication>(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Xarn"));
    // The program's own picture on its windows and the map windows.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/XarnComm3/RCDATA/APPICON")));
    // Until the login names the application, its messages carry the program's name.
    if (!MapAppName.isEmpty())
        QApplication::setApplicationDisplayName(MapAppName);
    InstallQtTranslations();
    InstallMessageDialog();
    // Hints with pictures for the program's own application only.
    if (ownApp)
        InstallPictureHint();
    const TSigTermCloses sigTerm;

    TSingleInstance instance;
    if (!instance.Acquire()) {
        bool yes = false;
        if (!MessageQuestionCancel(QStringLiteral("Byla nalezena další instance aplikace.<br>Zrušit ji?<br>"
                                                  "(prováděné změny mohou být ztraceny)"),
                                   yes))
            return 0;
        if (yes && !instance.CloseOther(cCloseWaitMs) &&
            !(TerminateOtherInstances() && instance.Acquire())) {
            MessageWarningFmt(QStringLiteral("Chyba při rušení procedů instancí.<br>Doporučujeme provést "
                                             "odhlášení a přihlášení uživatele."),
                              TVarRecs());
            return 1;
        }
    }
    instance.OnCloseRequest = [] { CloseInOrder(); };

    int code = 0;
    bool started = false;
    try {
        TMapInit::MapInitialization();
        started = true;
        QApplication::exec();
    } catch (const EAbort&) {
    } catch (...) {
        // The start-up tells its own failures; what ends the running program
        // is never silent: it is shown and logged.
        if (started)
            ShowUnhandledException(std::current_exception());
        else
            WriteLogLine(mtErr, QStringLiteral("Spuštění programu se nezdařilo."));
        code = 1;
    }
    TMapInit::MapFinalization();
    // An end asked for twice leaves a quit behind; it belongs to this run.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);

    SetLogFileName(QString());
    return code;
}
