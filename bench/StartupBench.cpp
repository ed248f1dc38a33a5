// The program's start: the entry from its call to the shown main window with
// a logged-in user (the embedded server on a provisioned folder, the login
// dialog answered through its seam, offscreen), against an empty QMainWindow
// shown by a bare QApplication, in the same run. Each makes its own
// QApplication, as a process would.
//
// Counters: "ratio" warm start over the baseline; "first_ms" and
// "first_ratio" the first start, which provisions the data folder;
// "password_ms" one password check (PBKDF2, the floor of every login);
// "checks" the checks a warm start runs; "rest_ms" the warm start without them.
#include "kernel/app/MapInit.h"
#include "kernel/app/MapLogin.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/ProgramEntry.h"
#include "kernel/app/StartupPieces.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/forms/UserLogin.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/base/PasswordHash.h"
#include "platform/appserver/AppServerLibrary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

const char* const cPassword = "Heslo-správce-42";
// The first password opens the account only with a new one: the first start
// gives this one when asked, and every later start logs in with it.
const char* const cNewPassword = "Nove-heslo-spravce-43";
// The password the account has now.
QString gPassword;

// Every start and every baseline makes its own QApplication, as a process
// would; the offscreen platform stands in for the display.
int gArgc = 1;
char gName[] = "StartupBench";
char* gArgv[] = {gName, nullptr};

// Set by the start-up's server hook, which runs inside the entry once its
// QApplication exists: watches for the main window with a logged-in user.
std::function<void()> gWatchMainWindow;

// Milliseconds from the call of the entry (which makes the QApplication) to
// its main window shown with the user logged in; the window is then closed
// and the entry ends in order. Negative when the window never came.
double StartToShownWindow()
{
    LoginNameFromCommandLine = true;
    TAplikRes::ExecDialog = [](QDialog& d) {
        auto* login = dynamic_cast<TfrmAppLogin*>(&d);
        if (!login)
            return int(QDialog::Rejected);
        login->edtPassword->setText(gPassword);
        // The dialog asks for the new password only when the server wants
        // a change; a plain login leaves these fields unread.
        login->edtNewPassword->setText(QString::fromUtf8(cNewPassword));
        login->edtConfirmNewPassword->setText(QString::fromUtf8(cNewPassword));
        login->sbtOK->click();
        if (login->isVisible())
            login->reject();
        return login->result();
    };
    Clock::time_point shown{};
    bool seen = false;
    gWatchMainWindow = [&] {
        auto* poll = new QTimer(qApp);
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, [&seen, &shown, poll] {
            TMapMainForm* main = MapMainForm();
            if (seen || !main || !main->LoggedIn() || !main->isVisible())
                return;
            shown = Clock::now();
            seen = true;
            poll->stop();
            main->close();
        });
        poll->start();
    };
    QByteArray program("karbolinex"), login("admin");
    char* argv[] = {program.data(), login.data(), nullptr};
    const Clock::time_point start = Clock::now();
    const int code = MapProgramEntry(2, argv);
    return seen && code == 0 ? Ms(start, shown) : -1;
}

// Milliseconds from nothing to an empty main window shown and exposed.
double EmptyWindowShown()
{
    const Clock::time_point start = Clock::now();
    double ms = -1;
    {
        QApplication app(gArgc, gArgv);
        QMainWindow window;
        window.show();
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        ms = Ms(start, Clock::now());
    }
    return ms;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_Startup(benchmark::State& st)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("run")));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("run")).toLocal8Bit());
    qputenv("KARBOLINEX_ADMIN_PASSWORD", QByteArray(cPassword));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    ConnectionFileOverride = dir.filePath(QStringLiteral("karbolinex.asc"));
    {
        QFile f(ConnectionFileOverride);
        if (!f.open(QIODevice::WriteOnly)) {
            st.SkipWithError("no connection file");
            return;
        }
        f.write("[Connection]\naddress=<dll>\nport=8403\ndata-path=" + dir.filePath(QStringLiteral("data")).toUtf8()
                + "\n");
    }
    StartupLogFileName = dir.filePath(QStringLiteral("karbolinex.log"));
    StartupHooks.InstallServer = [](bool) {
        AppServerConfigure(AppServerDataPath(AppServerConnectionFile()), [](const QString&, const QString&) {});
        InstallAppServerLibrary();
        if (gWatchMainWindow)
            gWatchMainWindow();
    };
    RegisterKernelStartupPieces();
    RegisterGrfObjectClasses();
    RegisterDefinitionClasses();
    MapAppName = QStringLiteral("Karbolinex");
    // Every question (the exit question too) answered yes, nothing shown.
    TMessagePresenterScope answers([](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool,
                                      bool&) { return true; });

    gPassword = QString::fromUtf8(cPassword);
    const double first = StartToShownWindow();
    const double firstBase = EmptyWindowShown();
    if (first < 0) {
        st.SkipWithError("the first start did not show its main window");
        return;
    }
    // The first start changed the first password.
    gPassword = QString::fromUtf8(cNewPassword);

    // One password check as the login runs it.
    const QString stored = PasswordHashMake(QString::fromUtf8(cPassword));
    std::vector<double> checks;
    for (int i = 0; i < 3; ++i) {
        const Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(PasswordHashCheck(QString::fromUtf8(cPassword), stored));
        checks.push_back(Ms(t0, Clock::now()));
    }
    const double check = Median(checks);

    std::vector<double> warm, base;
    for (auto _ : st) {
        const double b = EmptyWindowShown();
        const double w = StartToShownWindow();
        if (w < 0) {
            st.SkipWithError("a warm start did not show its main window");
            return;
        }
        base.push_back(b);
        warm.push_back(w);
        st.SetIterationTime(w / 1000);
    }
    const double warmMs = Median(warm), baseMs = Median(base);
    // A warm login checks the password once: the silent attempt without a
    // password is refused before any check.
    const int checksPerStart = 1;
    st.counters["ratio"] = warmMs / baseMs;
    st.counters["warm_ms"] = warmMs;
    st.counters["baseline_ms"] = baseMs;
    st.counters["first_ms"] = first;
    st.counters["first_ratio"] = first / firstBase;
    st.counters["password_ms"] = check;
    st.counters["checks"] = checksPerStart;
    st.counters["rest_ms"] = warmMs - checksPerStart * check;
    st.counters["rest_ratio"] = (warmMs - checksPerStart * check) / baseMs;

    ConnectionFileOverride.clear();
    StartupLogFileName.clear();
    ProgramArguments.clear();
}
BENCHMARK(BM_Startup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
