// The karbolinex executable: opens the main window of the program.
#include "kernel/controls/AniMessageDlg.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ProgressDlg.h"
#include "platform/appserver/AppServerLibrary.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

bool displayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return true;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

// The administrator's first password, drawn at random, goes to the person at
// the terminal and, with a window system, to a dialog; never to the log.
void AnnounceAdminPassword(const QString& LoginName, const QString& Password, bool Dialog)
{
    const QString text = AdminPasswordNotice(LoginName, Password);
    std::fprintf(stderr, "karbolinex: %s\n", text.toLocal8Bit().constData());
    if (Dialog) {
        bool checked = false;
        PresentMessage(dtINF, maLeft, QStringLiteral("Karbolinex"), text, 0, false, false, checked);
    }
}

// "/setup": provisions the data folder without a window and ends.
int RunSetup(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Xarn"));
    QCoreApplication::setApplicationName(QStringLiteral("karbolinex"));
    AppServerConfigure(AppServerDataPath(AppServerConnectionFile()),
                       [](const QString& Login, const QString& Pwd) { AnnounceAdminPassword(Login, Pwd, false); });
    QString error;
    if (!AppServerSetup(error)) {
        std::fprintf(stderr, "karbolinex: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).compare("/setup", Qt::CaseInsensitive) == 0)
            return RunSetup(argc, argv);
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "karbolinex: no display found; start it under X (for example: "
                     "xvfb-run -a ./build/app/karbolinex) or set QT_QPA_PLATFORM=offscreen\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Xarn"));
    QApplication::setApplicationName(QStringLiteral("karbolinex"));

    // The shared images and dialogs, the map cursors, and the message dialog
    // that every error, warning and question of the program goes through.
    TAplikRes aplikRes;
    LoadMapCursors();
    InstallAniMessageDlg();
    // Long operations show their progress in the progress dialog.
    RegisterProgressDialog();
    // The application server inside the program, for the address "<dll>".
    AppServerConfigure(AppServerDataPath(AppServerConnectionFile()),
                       [](const QString& Login, const QString& Pwd) { AnnounceAdminPassword(Login, Pwd, true); });
    InstallAppServerLibrary();

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Karbolinex"));
    auto* mdi = new QMdiArea(&main);
    main.setCentralWidget(mdi);
    main.resize(1024, 768);
    main.show();

    // "--quit-after MS" lets scripts check that the window comes up and closes cleanly.
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--quit-after"));
    if (at >= 0 && at + 1 < args.size())
        QTimer::singleShot(args.at(at + 1).toInt(), &app, &QApplication::quit);
    return app.exec();
}
